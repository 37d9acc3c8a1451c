#include "editor/editor_loop.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "display/palette_loading.h"
#include "display/picture_renderer.h"
#include "editor/palette_grid.h"
#include "editor/view_scrolling.h"
#include "picture/file_unchanged.h"
#include "picture/palette.h"
#include "picture/picture_extent.h"

namespace quillmar {

namespace {

// Control characters of the editor's keys, as the keyboard gives them.
constexpr std::uint8_t ctrl_s = 0x13;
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

void flip(EditorState& editor, GridCursor cell) {
    editor.palette_table[cell.column] ^= bit_of_grid_row(cell.row);
}

// Space: the bit under the cursor flipped, and the flip recorded for undo;
// what could be redone is gone.
void flip_under_cursor(EditorState& editor) {
    FlipHistory& history = editor.flip_history;
    if (history.done == FlipHistory::capacity) {
        std::copy(history.flips.begin() + 1, history.flips.end(), history.flips.begin());
        --history.done;
    }
    history.flips[history.done++] = editor.grid_cursor;
    history.recorded = history.done;
    flip(editor, editor.grid_cursor);
}

// Undo and redo flip the recorded cell again and bring the cursor to it.
void undo(EditorState& editor) {
    FlipHistory& history = editor.flip_history;
    if (history.done == 0) return;
    editor.grid_cursor = history.flips[--history.done];
    flip(editor, editor.grid_cursor);
}

void redo(EditorState& editor) {
    FlipHistory& history = editor.flip_history;
    if (history.done == history.recorded) return;
    editor.grid_cursor = history.flips[history.done++];
    flip(editor, editor.grid_cursor);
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

// Where a click lands on the grid: a bit cell moves the cursor there and
// flips the bit (during a compare it only ends the compare); a register's
// letter moves the cursor to that register. False for a click anywhere else.
bool take_click(EditorState& editor, std::int16_t x, std::int16_t y) {
    // The BIOS's text cells of the picture mode, which the grid is drawn in.
    constexpr int cell_width = screen_width / text_columns;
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

// Tells the person why the save could not write. A file that another
// program changed may be read again, as it is now: the person is offered
// that, with the words that say the edits go with it.
PersonAnswer tell_refused_save(DosServices& dos, const Fault& fault) {
    std::array<char, 160 + Fault::reason_capacity> text{};
    if (changed_by_another_program(fault)) {
        std::snprintf(text.data(), text.size(),
                      "The palette could not be saved: %s. Reload reads the file as it is now, and the edits "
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
    dos.report_status(status);
}

// The picture drawn from `view`, and the grid's labels over it. A picture
// that cannot be read again is told, and the editing goes on over what was
// read of it: the palette and its edits are all in memory.
void show_view(EditorState& editor, PictureView view, PictureStream& stream, PictureFile& file,
               VideoAdapter& video) {
    if (view == editor.view) return;
    editor.view = view;
    if (const Fault fault = redraw_picture(stream, file, video, view)) {
        std::array<char, 64 + Fault::reason_capacity> text{};
        std::snprintf(text.data(), text.size(), "The picture could not be read again: %s.", fault.text());
        (void)file.dos.tell_person(text.data());
    }
    write_labels(video);
}

}  // namespace

EditorEnd run_editor(EditorState& editor, PictureStream& stream, PictureFile& file, VideoAdapter& video) {
    ReadBuffer& read_buffer = stream.read_buffer;
    editor.file_palette = editor.palette_table;
    // A Ctrl+S that could not save, with no save since that could: the run
    // ends by telling it.
    Fault unsaved;
    for (;;) {
        draw_grid(editor, video);
        report_status(editor, file.dos);
        const InputEvent input = file.dos.wait_input();
        if (input.wheel != 0) {
            show_view(editor, view_after_wheel(input, editor.view, editor.picture_bounds), stream, file, video);
            continue;
        }
        if (input.click) {
            if (!take_click(editor, input.x, input.y)) continue;
            program_palette(editor.shown_palette(), video);
            continue;
        }
        const KeyCode key = input.key;
        const std::uint8_t character = key.character;
        if (character == keys::esc.character) return {false, unsaved};
        if (character == keys::enter.character) {
            const Fault fault = write_back_palette(editor.palette_table, read_buffer, file);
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
        } else if (character == ctrl_s) {
            unsaved = write_back_palette(editor.palette_table, read_buffer, file);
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
        program_palette(editor.shown_palette(), video);
    }
}

}  // namespace quillmar
