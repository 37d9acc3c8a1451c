// The folder that screenshots taken in the window go into: the user's
// pictures folder as the desktop names it, else the home folder. The names
// are read where xdg-user-dir reads them (XDG_PICTURES_DIR, then the
// user-dirs.dirs file in the configuration folder) rather than by running
// it: a command started from inside a window library would inherit the
// program's descriptors and signal dispositions, and a missing or slow one
// would hold up the window.
#pragma once

#include <string>

namespace quillmar {

// Empty only when not even a home folder is known.
std::string pictures_folder();

}  // namespace quillmar
