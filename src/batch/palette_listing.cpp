#include "batch/palette_listing.h"

#include <cstring>

#include "batch/batch_output.h"
#include "driver/error_line.h"
#include "driver/picture_opening.h"
#include "machine/ega_card.h"
#include "picture/palette.h"
#include "picture/picture_header.h"

namespace quillmar {

namespace {

// Opens, reads and closes one picture, its palette into `picture`; false,
// with the line in `error`, when it is not a 16-colour picture that can be
// read.
bool read_palette_of(Program& program, const char* name, PicturePalette& picture, ErrorLine& error) {
    if (!open_named_picture(program, name, FileAccess::read_only, error)) return false;
    const bool read = read_editable_header(program, error);
    if (read) {
        const PictureHeader header(program.stream.read_buffer);
        // As the editor shows it.
        picture.no_palette = has_no_palette(header);
        if (picture.no_palette) {
            picture.palette = default_ega_palette;
        } else {
            read_palette_table(header, picture.palette);
        }
        static_assert(sizeof picture.colormap == colormap_size);
        std::memcpy(picture.colormap.data(), header.Colormap(), colormap_size);
    }
    (void)close_picture_file(program.file);
    return read;
}

}  // namespace

int list_palettes(Program& program, PaletteFormat format, std::span<const char* const> names) {
    const bool several = names.size() > 1;
    int exit_code = 0;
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
        picture.name = shown.text();
        write_palette(picture, format, several, first, out);
        first = false;
        if (several && format == PaletteFormat::text) out.append("\n");
        if (!make_room(program.dos, out)) return 1;
    }
    if (several && format == PaletteFormat::json) out.append(first ? "}\n" : "\n}\n");
    if (!send_output(program.dos, out)) return 1;
    return exit_code;
}

}  // namespace quillmar
