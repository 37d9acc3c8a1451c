// The run from the command tail to the end: the usage banner, or the picture
// mode, the file, the stages in their order, and the display put back.
#include <cerrno>
#include <cstring>

#include "display/palette_loading.h"
#include "display/picture_renderer.h"
#include "driver/error_line.h"
#include "driver/file_name.h"
#include "driver/picture_opening.h"
#include "driver/program.h"
#include "driver/usage_banner.h"
#include "editor/editor_loop.h"
#include "editor/palette_grid.h"
#include "picture/first_read.h"
#include "picture/picture_view.h"
#include "picture/picture_header.h"

namespace quillmar {

namespace {

constexpr int exit_success = 0;
constexpr int exit_failure = 1;

// Said when a name joined from several arguments opens nothing: most likely
// they were meant as several pictures (a shell's *.pcx).
constexpr const char several_words_note[] =
    " (the words are taken as one name; QUILLMAR opens one picture at a time)";

bool name_of_several_words(const Program& program) { return program.dos.command_tail().argument_count > 1; }

// The picture read and shown, and the editing until it ends.
EditorEnd read_and_edit(Program& program, ErrorLine& error, bool& failed) {
    failed = true;
    if (!open_picture_file(program, error)) {
        if (name_of_several_words(program)) error.append(several_words_note);
        return {};
    }
    const char* name = program.file_name.data();

    PictureFile& file = program.file;
    PictureStream& stream = program.stream;
    if (!first_read_editable(program, read_first_block(file, stream), error)) {
        (void)close_picture_file(file);
        return {};
    }
    const PictureHeader header(stream.read_buffer);

    program.editor.no_palette_in_file = load_palette(header, program.editor.palette_table, program.video);
    program.editor.picture_bounds = picture_bounds(header);
    program.editor.rows_taken = draw_picture(stream, file, program.video);
    // A picture cut short by a failing disk is not the file's picture: it is
    // neither shown for editing nor saved into.
    if (stream.read_fault) {
        error.set_fault("could not read", name, stream.read_fault);
        (void)close_picture_file(file);
        return {};
    }
    failed = false;
    return run_editor(program.editor, stream, file, program.video);
}

// The picture is read, shown and edited, and read again as often as the
// person asks for the file as another program left it; gives the exit code.
int show_and_edit(Program& program, ErrorLine& error) {
    for (;;) {
        bool failed = false;
        EditorEnd end = read_and_edit(program, error, failed);
        if (failed) return exit_failure;
        // A close that fails after a save may have lost what was written;
        // after Esc nothing was.
        const Fault closed = close_picture_file(program.file);
        if (end.reload) {
            // The screen cleared as the mode's start clears it, for a
            // picture of another size; the edits and their history go.
            std::uint8_t mode_while_editing = 0;
            (void)program.video.enter_picture_mode(mode_while_editing);
            PictureStream& stream = program.stream;
            stream.data_cursor = stream.data_end = header_size;
            stream.eof_flag = false;
            stream.read_fault = {};
            stream.run_decoder = {};
            const GridCursor cursor = program.editor.grid_cursor;
            program.editor = {};
            program.editor.grid_cursor = cursor;
            program.file.saved = false;
            continue;
        }
        if (end.saving && !end.save_fault) end.save_fault = closed;
        if (end.save_fault) {
            error.set_fault("could not save the palette to", program.file_name.data(), end.save_fault);
            return exit_failure;
        }
        return exit_success;
    }
}

}  // namespace

int run_program(Program& program) {
    const CommandTail& tail = program.dos.command_tail();
    // Only a command with no argument at all shows the banner: an empty
    // argument is a name, and names no file.
    if (tail.length == 0) {
        // A banner nobody could read is no reason to wait for a key.
        if (const Fault fault = program.dos.print_text(usage_banner)) {
            ErrorLine error;
            error.set_plain("cannot write to standard output: ");
            error.append_outside(fault.text());
            program.dos.report_error(error.text());
            return exit_failure;
        }
        (void)program.dos.wait_key();
        return exit_success;
    }
    const bool name_fits = build_file_name(tail, program.file_name);

    ErrorLine error;
    if (name_of_several_words(program)) error.quote_names();
    int exit_code = exit_success;
    const Fault screen = program.video.enter_picture_mode(program.saved_video_mode);
    if (screen) {
        error.set_no_screen(screen);
        exit_code = exit_failure;
    } else if (!name_fits) {
        // Refused as the system refuses a name longer than it opens.
        error.set_fault("cannot open", program.file_name.data(), Fault::from_errno(ENAMETOOLONG),
                        name_of_several_words(program) ? several_words_note : "");
        exit_code = exit_failure;
    } else {
        exit_code = show_and_edit(program, error);
    }
    program.video.restore_video_mode(program.saved_video_mode);
    if (!error.empty()) program.dos.report_error(error.text());
    return exit_code;
}

}  // namespace quillmar
