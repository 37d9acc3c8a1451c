// The keys as the page takes them, shown by F1 and by the Keys button. The
// page has its own buttons for them, lets the browser keep its own keys
// (reload, find, zoom, back), and saves without a handle as a download.
#pragma once

namespace quillmar {

inline constexpr const char page_help_keys[] =
    "Keys:\n"
    "  Up Down Left Right  move the cursor over the grid\n"
    "  Space               flip the bit under the cursor\n"
    "  Ctrl+Z, Backspace   undo the last flip (Undo)\n"
    "  Ctrl+Y              redo it (Redo)\n"
    "  Tab                 show the file's palette until Tab again; Space, undo,\n"
    "                      redo or a click on a bit then only end the compare\n"
    "                      (Compare)\n"
    "  Ctrl+S              save the palette into the file and go on (Save); a\n"
    "                      picture opened without write access is downloaded\n"
    "                      as a copy instead, the original left as it was\n"
    "  Enter               save (or download) and close the picture\n"
    "  Esc                 close the picture; with an edit, asks first (Close)\n"
    "  F1                  these keys (Keys)\n"
    "  Click or tap a bit  move the cursor there and flip the bit\n"
    "  Click on the picture  move the cursor to the register of the pixel\n"
    "  0-9 A-F, twice      set the cursor's register to that EGA colour number\n"
    "                      (00 to 3F); Esc after the first digit takes it back\n"
    "  Ctrl+C              copy the cursor register's colour, as #RRGGBB\n"
    "  Ctrl+V              set the cursor's register from the clipboard: an EGA\n"
    "                      colour number (14h, 0x14, 20) or a colour (#AA5500,\n"
    "                      AA5500, rgb(170,85,0)), taken to the nearest EGA one\n"
    "  G                   hide the grid, to see the picture under it; again\n"
    "                      to show it\n"
    "  H                   show only the cursor's register's pixels, in white,\n"
    "                      until H again or an edit\n"
    "  PgDn PgUp           show the picture a screen further down or up\n"
    "  Home End            show its first or last rows\n"
    "  Ctrl+Up Ctrl+Down   scroll up or down by a text row (14 pixels)\n"
    "  Ctrl+Left Ctrl+Right  scroll left or right by 80 pixels\n"
    "  Ctrl+Home           back to the picture's top left\n"
    "  Mouse wheel         scroll by 3 text rows a notch; with Shift, sideways;\n"
    "                      on a touch screen, drag two fingers over the picture\n"
    "  Alt+Enter, F11      fullscreen on and off (Fullscreen)\n";

}  // namespace quillmar
