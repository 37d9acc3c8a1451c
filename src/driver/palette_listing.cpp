/*
 * Prints the palettes of the named pictures as text or JSON, reading only their headers. Each
 * picture is opened, read and closed before its palette is formatted into a shared output buffer,
 * which is sent on as the loop goes. A picture that fails gets an error line and the rest still
 * follow, while output that cannot be written ends the run at once.
 */
#include "driver/palette_listing.h"

#include <cerrno>
#include <cstring>

#include "driver/batch_output.h"
#include "driver/error_line.h"
#include "driver/picture_opening.h"
#include "picture/first_read.h"
#include "picture/palette.h"
#include "picture/picture_format.h"
#include "picture/picture_header.h"

namespace quillmar {

namespace {

// Opens, reads and closes one picture, its palette into `picture`; false,
// with the line in `error`, when it is not a 16-colour picture that can be
// read.
bool read_palette_of(Program& program, const char* name, PicturePalette& picture, ErrorLine& error) {
    if (std::strlen(name) >= program.file_name.size()) {
        error.set_fault("cannot open", name, Fault::from_errno(ENAMETOOLONG));
        return false;
    }
    std::strcpy(program.file_name.data(), name);
    if (!open_picture_file(program, error, FileAccess::read_only)) return false;
    // Taken after the open, which may have added the extension, so later messages name the file
    // that was really opened.
    const char* opened = program.file_name.data();
    const FirstRead first = read_header_only(program.file, program.stream);
    // Stays false on each refusal below, so that all of them reach the one close at the end.
    bool read = false;
    if (first.fault) {
        error.set_fault("could not read", opened, first.fault);
    } else if (first.shorter_than_header) {
        error.set("cannot open", opened, "the file is shorter than the 128-byte picture header");
    } else {
        const PictureHeader header(program.stream.read_buffer);
        const PictureFormat format = identify_picture(header);
        if (!format.editable()) {
            error.set("cannot open", opened, format.refusal.data());
        } else {
            read_palette_table(header, picture.palette);
            const std::uint8_t* colormap = header.Colormap();
            for (std::size_t i = 0; i < 16; ++i) {
                // The file's bytes are kept as they are beside the palette values made from them;
                // the last one, blue of entry 15, is byte 3 * 15 + 2 = 47.
                for (std::size_t c = 0; c < 3; ++c) picture.colormap[i][c] = colormap[3 * i + c];
            }
            read = true;
        }
    }
    (void)close_picture_file(program.file);
    return read;
}

}  // namespace

int list_palettes(Program& program, PaletteFormat format, std::span<const char* const> names) {
    const bool several = names.size() > 1;
    int exit_code = 0;
    // Cleared only once a palette has been written, so a picture that fails at the start of the
    // list does not count as the first.
    bool first = true;
    PaletteTextBuffer out;
    ErrorLine error;
    PaletteTextBuffer shown;   // the name as it is shown everywhere: printable
    if (several && format == PaletteFormat::json) out.append("{");
    for (const char* name : names) {
        PicturePalette picture;
        if (!read_palette_of(program, name, picture, error)) {
            // What was printed so far goes out before the line that says why.
            if (!send_output(program.dos, out)) return 1;
            program.dos.report_error(error.text());
            exit_code = 1;
            continue;
        }
        shown.clear();
        shown.append_printable(program.file_name.data());
        // The picture's name is the text held in this buffer, which must not change until the
        // palette has been written.
        picture.name = shown.text();
        write_palette(picture, format, several, first, out);
        first = false;
        if (several && format == PaletteFormat::text) out.append("\n");
        if (!make_room(program.dos, out)) return 1;
    }
    // If no picture could be read, the opening brace is closed directly and gives "{}"; otherwise
    // the brace goes on a line of its own. Either way the JSON object is closed.
    if (several && format == PaletteFormat::json) out.append(first ? "}\n" : "\n}\n");
    if (!send_output(program.dos, out)) return 1;
    return exit_code;
}

}  // namespace quillmar
