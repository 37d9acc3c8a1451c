// The keys as the page takes them, shown by F1 and by the Keys button. The
// page has its own buttons for them, lets the browser keep its own keys
// (reload, find, zoom, back), and saves without a handle as a download.
#pragma once

#include "front_ends/help_text.h"

namespace quillmar {

inline constexpr auto page_help_keys = joined_text(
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
    "  Click or tap a bit  move the cursor there and flip the bit\n",
    help_tool_keys,
    "  Two fingers         drag over the picture to scroll it, on a touch screen\n"
    "  Alt+Enter, F11      fullscreen on and off (Fullscreen)\n");

}  // namespace quillmar
