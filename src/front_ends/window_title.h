// The window's title once DOS has opened the file.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

#include "machine/file_layer.h"
#include "machine/printable_text.h"
#include "machine/program_status.h"
#include "machine/rgb.h"

namespace quillmar {

// The program and the file (printable, so that the desktop is handed valid
// UTF-8 and no control), marked with the desktop's usual * while the palette
// differs from the file's; why the save cannot write to it, if it cannot;
// that the file has no palette and the default one is shown;
// the register under the cursor with its EGA colour number and its colour,
// the first digit of a value being typed for it, whether only its pixels are
// shown, whether the grid is hidden, a word about the last key;
// and, when the screen shows only part of the picture, how much and from
// which column and row:
// "QUILLMAR - *pic.pcx (read-only) - c 14h #AA5500 - 640x350 at 0,130 of 640x480".
inline std::string window_title(const char* file_name, WriteAccess access, const ProgramStatus& status = {}) {
    std::string title = "QUILLMAR - ";
    if (status.edited) title += '*';
    title += printable(file_name);
    if (access == WriteAccess::read_only || access == WriteAccess::write_protected) title += " (read-only)";
    if (access == WriteAccess::in_use) title += " (in use)";
    if (status.no_palette_in_file) title += " - no palette in the file: the default shown";
    if (status.comparing) title += " - comparing with the file";
    char text[64];
    if (status.cursor_on_register) {
        const Rgb colour = palette_rgb(status.register_value);
        std::snprintf(text, sizeof text, " - %c %02Xh #%02X%02X%02X", 'a' + (status.register_index & 0x0F),
                      status.register_value & 0x3F, colour.red, colour.green, colour.blue);
        title += text;
    }
    if (status.typed_digit >= 0) {
        std::snprintf(text, sizeof text, " - %c := %X_", 'a' + (status.register_index & 0x0F),
                      static_cast<unsigned>(status.typed_digit & 0x0F));
        title += text;
    }
    if (status.showing_register) {
        std::snprintf(text, sizeof text, " - only %c's pixels shown, in white", 'a' + (status.register_index & 0x0F));
        title += text;
    }
    if (status.grid_hidden) title += " - grid hidden";
    if (status.note[0] != '\0') {
        title += " - ";
        title += printable(std::string(status.note.data(), strnlen(status.note.data(), status.note.size())).c_str());
    }
    if (status.partly_shown()) {
        std::snprintf(text, sizeof text, " - %dx%d at %d,%d of %dx%d", static_cast<int>(status.shown_width),
                      static_cast<int>(status.shown_height), static_cast<int>(status.view_column),
                      static_cast<int>(status.view_row), static_cast<int>(status.picture_width),
                      static_cast<int>(status.picture_height));
        title += text;
    }
    return title;
}

}  // namespace quillmar
