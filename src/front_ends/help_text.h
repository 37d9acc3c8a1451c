// What `quillmar --help` or `quillmar -h` prints, in three parts: the
// command's use, its keys and the environment settings it reads.
#pragma once

#include "front_ends/joined_text.h"

namespace quillmar {

// The compiler joins these literals into one string, so each line needs its own line feed. The
// last literal is an empty line, which sets this part off from the "Keys:" heading that starts the
// next. The sample values agree with each other and should be changed together: 14h is 1 * 16 + 4
// = 20, the same number as 0x14, and its bits 10h and 04h are the weak green and the strong red,
// which make #AA5500. The sample list has eight entries, so it sets registers 0 to 7 and leaves 8
// to 15 as they were. Both ends of A-B count: 1-16 is sixteen entries.
inline constexpr const char help_usage[] =
    "Usage: quillmar [--] FILE[.pcx]\n"
    "       quillmar --palette [--format=text|gpl|pal|hex|json] FILE...\n"
    "       quillmar --set-palette=SOURCE [--colours=A-B] [-n|--dry-run] FILE...\n"
    "       quillmar -h | --help | --version\n"
    "\n"
    "--palette prints each picture's 16 registers as the EGA shows them, with\n"
    "no window and nothing written: e.g. quillmar --palette --format=gpl\n"
    "title.pcx > title.gpl makes a GIMP palette of it. --set-palette writes\n"
    "SOURCE's palette into each FILE with the editor's save. SOURCE is the\n"
    "colours themselves when it is a list of EGA colour numbers (20, 14h or\n"
    "0x14) and colours (#AA5500 or AA5500) split by commas or blanks, as in\n"
    "--set-palette=0,1,2,3,4,5,20,7; anything else names a file (./7 for a\n"
    "file named 7): a picture, a .gpl, .pal or colour list, or what --palette\n"
    "printed. Colours off the EGA's are taken to the nearest (CIEDE2000) and\n"
    "told; fewer than 16 set the first registers. --colours=A-B takes entries\n"
    "A to B of a longer palette (--colours=1-16 of a 240-colour one). --dry-run\n"
    "shows each register it would change, from what to what, and writes\n"
    "nothing. e.g. quillmar --set-palette=title.pcx level*.pcx gives every\n"
    "level the title's palette. Their options may stand before or after the\n"
    "names; -- ends them.\n"
    "\n"
    "Edits the 16-colour palette of an EGA picture in a ZSoft PCX file: the\n"
    "picture is shown as an EGA showed it (640x350) with a grid of its 16\n"
    "palette registers, and Enter writes the palette back into the file's\n"
    "header, in place, unless the file was changed, replaced or is being\n"
    "edited by another QUILLMAR since it was opened. The name is taken as\n"
    "the shell hands it over, blanks included, and several words make one\n"
    "name: one picture is opened at a time. When no such file can be opened\n"
    "and the name has no dot, .pcx is added. Only a first argument that\n"
    "starts with - is an option here: a picture whose name starts with - opens\n"
    "as ./-name or after --. With no name, a short help text is shown until a\n"
    "key is pressed.\n"
    "\n";

// The keys of the scrolling and the register tools, which the window and
// the page take alike.
inline constexpr const char help_tool_keys[] =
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
    "  Mouse wheel         scroll by 3 text rows a notch; with Shift, sideways\n";

// The keys, also shown in the window by F1.
inline constexpr auto help_keys_text = joined_text(
    "Keys:\n"
    "  Up Down Left Right  move the cursor over the grid\n"
    "  Space               flip the bit under the cursor\n"
    "  Ctrl+Z, Backspace   undo the last flip\n"
    "  Ctrl+Y              redo it\n"
    "  Tab                 show the file's palette until Tab again; Space, undo,\n"
    "                      redo or a click on a bit then only end the compare\n"
    "  Ctrl+S              save the palette into the file and go on\n"
    "  Enter               save the palette into the file and quit\n"
    "  Esc                 quit without saving; with an edit, the title asks\n"
    "                      first: Esc again quits, Enter saves, other keys go on\n"
    "  Ctrl+Q, Ctrl+W      close the window (with an edit, asks whether to save)\n"
    "  F1                  these keys, in the window\n"
    "  Click on a bit      move the cursor there and flip the bit\n",
    help_tool_keys,
    "  Alt+Enter, F11      fullscreen on and off\n"
    "  Ctrl+F5             save a PNG of the screen into the pictures folder\n"
    "Headless, Ctrl+V pastes what Ctrl+C copied in the same run.\n");
// Points into help_keys_text, which has static storage, so the pointer holds for the whole run and
// can itself be a constant. Being a pointer, it gives its own size to sizeof, not the text's
// length. The text takes in help_tool_keys between its own two pieces, so a line changed there
// changes here as well. The figures in these lines are typed by hand, not built from the
// constants: the 14 pixels, 80 pixels and 3 text rows a notch repeat the steps in
// view_scrolling.cpp, and the 00 to 3F repeats the limit in take_second_digit, so a change to
// either has to be made in both places.
inline constexpr const char* help_keys = help_keys_text.data();

// Opens with a line feed because the keys' text ends without an empty line. The %d is meant to be
// read as it stands, so this text must be printed as data and not as a printf format. The sample
// keys, from a cursor at column 0 and row 0, move it to register 3, flip that register's bit 20h
// (a value of 03h becomes 23h), then save and end. Without Enter or Ctrl+S among the keys, the
// closing Esc leaves the file untouched. A failed save counts even when Esc ends the run:
// run_editor returns the fault of a Ctrl+S that no later one made good.
inline constexpr const char help_settings[] =
    "\n"
    "Environment:\n"
    "  QUILLMAR_DISPLAY=headless     no window: the keys come from QUILLMAR_KEYS,\n"
    "                                then Esc (window, the default, opens one)\n"
    "  QUILLMAR_KEYS=\"Right*3 Space Enter\"\n"
    "                                keys typed before the keyboard's, split by\n"
    "                                blanks: key names, Ctrl+ and a letter\n"
    "                                (Ctrl+Z) or an arrow, Home, End, PgUp or\n"
    "                                PgDn, a character, Click@X,Y, a click on\n"
    "                                screen pixel X,Y (0-639, 0-349), or\n"
    "                                Wheel@X,Y,+N or -N, the wheel turned N\n"
    "                                notches up (+) or down (-) over it\n"
    "                                (Shift+Wheel@ sideways);\n"
    "                                *N repeats one N times, N at most 100000\n"
    "  QUILLMAR_SCREENSHOT=shot.png  a PNG of the screen as the picture closes;\n"
    "                                with %d in the name, one numbered PNG at\n"
    "                                every wait for a key; one that would\n"
    "                                overwrite the picture is refused first\n"
    "  QUILLMAR_ERRORS=dialog        error lines in a dialog too, as the desktop\n"
    "                                entry starts it (stderr, the default: there\n"
    "                                only)\n"
    "  QUILLMAR_SCALING=nearest      hard nearest-pixel scaling in the window\n"
    "                                (the default is sharp even pixels)\n"
    "\n"
    "Exit status: 0, or 1 with one line on standard error when an option is\n"
    "refused, the file cannot be opened or read, the palette could not be\n"
    "saved, a setting is refused (and then nothing is written), no window\n"
    "can be opened, a screenshot failed, standard output is closed or cannot\n"
    "be written, or memory ran out.\n";

}  // namespace quillmar
