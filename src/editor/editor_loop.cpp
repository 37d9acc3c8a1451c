#include "editor/editor_loop.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "display/palette_loading.h"
#include "display/picture_renderer.h"
#include "editor/palette_grid.h"
#include "editor/view_scrolling.h"
#include "picture/file_unchanged.h"
#include "picture/colour_text.h"
#include "picture/palette.h"
#include "picture/picture_extent.h"

namespace quillmar {

namespace {

// Control characters of the editor's keys, as the keyboard gives them.
constexpr std::uint8_t ctrl_c = 0x03;
constexpr std::uint8_t ctrl_s = 0x13;
constexpr std::uint8_t ctrl_v = 0x16;
constexpr std::uint8_t ctrl_y = 0x19;
constexpr std::uint8_t ctrl_z = 0x1A;

void move_cursor(GridCursor& cursor, std::uint8_t scan) {
    switch (scan) {
    case keys::up.scan: cursor.row = cursor.row == 0 ? grid_bit_rows - 1 : cursor.row - 1; break;
    case keys::down.scan: cursor.row = cursor.row == grid_bit_rows - 1 ? 0 : cursor.row + 1; break;
    case keys::left.scan: cursor.column = cursor.column == 0 ? grid_registers - 1 : cursor.column - 1; break;
    case keys::right.scan: cursor.column = cursor.column == grid_registers - 1 ? 0 : cursor.column + 1; break;
    default: break;
    }
}

// Records an edit of the cursor's register to `value` for undo, and makes
// it; what could be redone is gone. An edit ends H's showing of a register:
// the person sees what they changed.
void edit_register(EditorState& editor, PaletteValue value) {
    FlipHistory& history = editor.flip_history;
    if (history.done == FlipHistory::capacity) {
        std::copy(history.flips.begin() + 1, history.flips.end(), history.flips.begin());
        --history.done;
    }
    PaletteValue& edited = editor.palette_table[editor.grid_cursor.column];
    history.flips[history.done++] = {editor.grid_cursor, edited, value};
    history.recorded = history.done;
    edited = value;
    editor.showing_register = false;
}

// Space: the bit under the cursor flipped.
void flip_under_cursor(EditorState& editor) {
    const PaletteValue value = editor.palette_table[editor.grid_cursor.column];
    edit_register(editor, static_cast<PaletteValue>(value ^ bit_of_grid_row(editor.grid_cursor.row)));
}

// Undo and redo put the recorded register back and bring the cursor to it.
void undo(EditorState& editor) {
    FlipHistory& history = editor.flip_history;
    if (history.done == 0) return;
    const PaletteEdit& edit = history.flips[--history.done];
    editor.grid_cursor = edit.cursor;
    editor.palette_table[edit.cursor.column] = edit.before;
    editor.showing_register = false;
}

void redo(EditorState& editor) {
    FlipHistory& history = editor.flip_history;
    if (history.done == history.recorded) return;
    const PaletteEdit& edit = history.flips[history.done++];
    editor.grid_cursor = edit.cursor;
    editor.palette_table[edit.cursor.column] = edit.after;
    editor.showing_register = false;
}

// During a compare, a key or click that would flip a bit (Space, a click on
// a bit, undo, redo) only ends it: the person sees the edited palette again,
// and flips nothing they could not see. True when it ended one.
bool end_compare(EditorState& editor) {
    if (!editor.comparing) return false;
    editor.comparing = false;
    return true;
}

// What the file now holds is where undo, compare and the edited mark start:
// no undo goes back past a save. A save of the palette the file held already
// changed nothing, and what could be redone is kept.
void saved(EditorState& editor) {
    FlipHistory& history = editor.flip_history;
    if (editor.palette_table == editor.file_palette) {
        const auto first = history.flips.begin();
        std::copy(first + static_cast<std::ptrdiff_t>(history.done),
                  first + static_cast<std::ptrdiff_t>(history.recorded), first);
        history.recorded -= history.done;
        history.done = 0;
    } else {
        history = {};
    }
    editor.file_palette = editor.palette_table;
    editor.comparing = false;
    editor.no_palette_in_file = false;
}

// The BIOS's text cells of the picture mode, which the grid is drawn in.
constexpr int cell_width = screen_width / text_columns;

// The grid's whole corner, labels included: text rows 1 to 8, columns 61
// to 78.
bool in_grid_corner(std::int16_t x, std::int16_t y) {
    const int column = x / cell_width, row = y / cell_height;
    return column >= grid_left_column - 1 && column < grid_left_column + grid_registers + 1 &&
           row >= grid_top_row - 2 && row < grid_top_row + grid_bit_rows;
}

// Where a click lands on the grid: a bit cell moves the cursor there and
// flips the bit (during a compare it only ends the compare); a register's
// letter moves the cursor to that register; the rest of the grid's corner
// does nothing. A click on the picture (anywhere, while the grid is hidden)
// moves the cursor to the register of the pixel clicked, flipping nothing.
// False when nothing changed.
bool take_click(EditorState& editor, VideoAdapter& video, std::int16_t x, std::int16_t y) {
    if (editor.grid_hidden || !in_grid_corner(x, y)) {
        editor.grid_cursor.column = video.pixel_colour(x, y);
        return true;
    }
    const int column = x / cell_width - grid_left_column;
    const int row = y / cell_height - grid_top_row;
    if (column < 0 || column >= grid_registers || row < -1 || row >= grid_bit_rows) return false;
    if (row != -1 && end_compare(editor)) return true;
    editor.grid_cursor.column = static_cast<std::uint16_t>(column);
    if (row == -1) return true;   // the letter row, just above the bits
    editor.grid_cursor.row = static_cast<std::uint16_t>(row);
    flip_under_cursor(editor);
    return true;
}

// The value of a hex digit's character, or -1.
int hex_digit(std::uint8_t character) {
    if (character >= '0' && character <= '9') return character - '0';
    if (character >= 'a' && character <= 'f') return character - 'a' + 10;
    if (character >= 'A' && character <= 'F') return character - 'A' + 10;
    return -1;
}

template <typename... Values>
void set_note(EditorState& editor, const char* format, Values... values) {
    std::snprintf(editor.note.data(), editor.note.size(), format, values...);
}

// A second hex digit after the first: the cursor's register set to the
// EGA colour number they make, as one edit; a number over 3Fh sets nothing
// and says why. During a compare it only ends the compare, as a flip would.
void take_second_digit(EditorState& editor, int first, int second) {
    const int value = first * 16 + second;
    if (value > 0x3F) {
        set_note(editor, "%02Xh is no EGA colour (00h to 3Fh): nothing set", value);
        return;
    }
    if (end_compare(editor)) return;
    if (editor.palette_table[editor.grid_cursor.column] != value) {
        edit_register(editor, static_cast<PaletteValue>(value));
    }
}

// Ctrl+C: the colour the grid shows for the cursor's register, as #RRGGBB,
// which other programs take.
void copy_colour(EditorState& editor, DosServices& dos) {
    const Rgb colour = palette_rgb(editor.shown_palette()[editor.grid_cursor.column]);
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.red, colour.green, colour.blue);
    if (dos.copy_text(text)) {
        set_note(editor, "%s copied", text);
    } else {
        set_note(editor, "%s", "could not copy to the clipboard");
    }
}

// Ctrl+V: the cursor's register set from the clipboard's EGA colour number
// or colour, as one edit, a colour off the EGA's taken to the nearest and
// told; other text sets nothing, and says so. During a compare it only ends
// the compare, as any edit.
void paste_colour(EditorState& editor, DosServices& dos) {
    std::array<char, 64> text{};
    if (!dos.paste_text(text.data(), text.size())) {
        set_note(editor, "%s", "nothing to paste");
        return;
    }
    const std::optional<NearestEga> pasted = ega_colour_of_text(text.data());
    if (!pasted) {
        set_note(editor, "no colour to paste: %.30s", text.data());
        return;
    }
    if (end_compare(editor)) return;
    if (pasted->moved) {
        const Rgb taken = palette_rgb(pasted->value);
        set_note(editor, "taken to the nearest EGA colour, #%02X%02X%02X", taken.red, taken.green, taken.blue);
    }
    if (editor.palette_table[editor.grid_cursor.column] != pasted->value) edit_register(editor, pasted->value);
}

// Enter's and Ctrl+S's save. It seeks and writes in the file, so the next
// drawing cannot go on reading the data from where the last one stopped.
Fault save_palette(EditorState& editor, ReadBuffer& read_buffer, PictureFile& file) {
    editor.rows_taken = -1;
    return write_back_palette(editor.palette_table, read_buffer, file);
}

// Tells the person why the save could not write. A file that another
// program changed may be read again, as it is now: the person is offered
// that, with the words that say the edits go with it.
PersonAnswer tell_refused_save(DosServices& dos, const Fault& fault) {
    std::array<char, 160 + Fault::reason_capacity> text{};
    if (changed_by_another_program(fault)) {
        std::snprintf(text.data(), text.size(),
                      "The palette could not be saved: %s.\n\nReload reads the file as it is now, and the edits\n"
                      "made here are dropped; OK goes back to them.",
                      fault.text());
        return dos.offer_reload(text.data());
    }
    std::snprintf(text.data(), text.size(), "The palette could not be saved: %s.", fault.text());
    return dos.tell_person(text.data()) ? PersonAnswer::go_on : PersonAnswer::nobody_there;
}

// What the title shows: the edited mark, whether the file's palette is shown
// for comparing, the register under the cursor with the value shown for it,
// and how much of the picture is on the screen.
void report_status(const EditorState& editor, DosServices& dos) {
    ProgramStatus status;
    status.edited = editor.palette_table != editor.file_palette;
    status.comparing = editor.comparing;
    status.no_palette_in_file = editor.no_palette_in_file;
    status.cursor_on_register = true;
    status.register_index = static_cast<std::uint8_t>(editor.grid_cursor.column);
    status.register_value = editor.shown_palette()[editor.grid_cursor.column];
    const PictureExtent extent = picture_extent(editor.picture_bounds, editor.view);
    status.picture_width = extent.width;
    status.picture_height = extent.height;
    status.shown_width = extent.shown_width;
    status.shown_height = extent.shown_height;
    status.view_column = editor.view.column;
    status.view_row = editor.view.row;
    status.grid_hidden = editor.grid_hidden;
    status.showing_register = editor.showing_register;
    status.typed_digit = static_cast<std::int8_t>(editor.typed_digit);
    status.note = editor.note;
    dos.report_status(status);
}

// The picture drawn from `view`, under the grid drawn at the next wait. A picture
// that cannot be read again is told, and the editing goes on over what was
// read of it: the palette and its edits are all in memory.
void redraw(EditorState& editor, PictureStream& stream, PictureFile& file, VideoAdapter& video) {
    const RedrawResult drawn = redraw_picture(stream, file, video, editor.view, editor.rows_taken);
    editor.rows_taken = drawn.rows_taken;
    if (const Fault& fault = drawn.fault) {
        std::array<char, 64 + Fault::reason_capacity> text{};
        std::snprintf(text.data(), text.size(), "The picture could not be read again: %s.", fault.text());
        (void)file.dos.tell_person(text.data());
    }
}

void show_view(EditorState& editor, PictureView view, PictureStream& stream, PictureFile& file,
               VideoAdapter& video) {
    if (view == editor.view) return;
    editor.view = view;
    redraw(editor, stream, file, video);
}

}  // namespace

EditorEnd run_editor(EditorState& editor, PictureStream& stream, PictureFile& file, VideoAdapter& video) {
    ReadBuffer& read_buffer = stream.read_buffer;
    editor.file_palette = editor.palette_table;
    // A Ctrl+S that could not save, with no save since that could: the run
    // ends by telling it.
    Fault unsaved;
    for (;;) {
        if (!editor.grid_hidden) draw_grid(editor, video);
        report_status(editor, file.dos);
        const InputEvent input = file.dos.wait_input();
        // A word in the title is for the key that made it.
        editor.note = {};
        if (input.wheel != 0) {
            show_view(editor, view_after_wheel(input, editor.view, editor.picture_bounds), stream, file, video);
            continue;
        }
        if (input.click) {
            editor.typed_digit = -1;
            if (!take_click(editor, video, input.x, input.y)) continue;
            program_palette(editor.screen_palette(), video);
            continue;
        }
        const KeyCode key = input.key;
        const std::uint8_t character = key.character;
        const int digit = hex_digit(character);
        if (editor.typed_digit >= 0) {
            const int first = editor.typed_digit;
            editor.typed_digit = -1;
            if (digit >= 0) {
                take_second_digit(editor, first, digit);
                program_palette(editor.screen_palette(), video);
                continue;
            }
            // Esc only takes the first digit back; any other key does what
            // it does.
            if (character == keys::esc.character) {
                set_note(editor, "%s", "typing of a value cancelled");
                continue;
            }
        } else if (digit >= 0) {
            editor.typed_digit = digit;
            continue;
        }
        if (character == keys::esc.character) return {false, unsaved};
        if (character == keys::enter.character) {
            const Fault fault = save_palette(editor, read_buffer, file);
            // With a person at the screen, a refused save ends nothing: they
            // are told, and no edit is lost unless they ask to read the file
            // again.
            const PersonAnswer answer = fault ? tell_refused_save(file.dos, fault) : PersonAnswer::nobody_there;
            if (answer == PersonAnswer::reload) return {false, {}, true};
            if (answer == PersonAnswer::go_on) {
                unsaved = fault;
                continue;
            }
            return {true, fault};
        }
        if (character == keys::space.character) {
            if (!end_compare(editor)) flip_under_cursor(editor);
        } else if (character == ctrl_z || character == keys::backspace.character) {
            if (!end_compare(editor)) undo(editor);
        } else if (character == ctrl_y) {
            if (!end_compare(editor)) redo(editor);
        } else if (character == keys::tab.character) {
            editor.comparing = !editor.comparing;
        } else if (character == ctrl_c) {
            copy_colour(editor, file.dos);
        } else if (character == ctrl_v) {
            paste_colour(editor, file.dos);
        } else if (character == 'g' || character == 'G') {
            editor.grid_hidden = !editor.grid_hidden;
            if (editor.grid_hidden) redraw(editor, stream, file, video);
        } else if (character == 'h' || character == 'H') {
            editor.showing_register = !editor.showing_register;
        } else if (character == ctrl_s) {
            unsaved = save_palette(editor, read_buffer, file);
            if (unsaved) {
                if (tell_refused_save(file.dos, unsaved) == PersonAnswer::reload) return {false, {}, true};
            } else {
                saved(editor);
            }
        } else if (character != 0) {
            continue;
        } else if (key.scan == keys::function_key(1).scan) {
            file.dos.request_help();
        } else if (const auto view = view_after_key(key, editor.view, editor.picture_bounds)) {
            show_view(editor, *view, stream, file, video);
            continue;
        } else {
            move_cursor(editor.grid_cursor, key.scan);
        }
        program_palette(editor.screen_palette(), video);
    }
}

}  // namespace quillmar
