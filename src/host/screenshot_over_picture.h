// Whether QUILLMAR_SCREENSHOT would write over the picture: its one file, or
// any of the numbered ones a name with %d makes, being the picture's file by
// whatever name leads there (a link, another path to the same folder).
#pragma once

#include <string>

#include "machine/file_layer.h"

namespace quillmar {

// The screenshot's path that leads to `picture`, for a numbered pattern the
// lowest numbered one; empty when none does.
std::string screenshot_over(const std::string& pattern, const FileIdentity& picture);

}  // namespace quillmar
