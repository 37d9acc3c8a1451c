// Where the scrolling keys and the mouse wheel take the view: PgDn and PgUp
// a screen of rows, Home and End to the first and last rows, Ctrl+Up and
// Ctrl+Down a text row (14 pixel rows), Ctrl+Left and Ctrl+Right ten bytes
// (80 pixels), Ctrl+Home back to the first view; a notch of the wheel three
// text rows, or with Shift three text columns. The view is then kept to the
// picture.
#pragma once

#include <optional>

#include "machine/input_event.h"
#include "picture/picture_view.h"

namespace quillmar {

// The view after `key`, or nothing when the key does not scroll.
std::optional<PictureView> view_after_key(KeyCode key, PictureView view, const PictureBounds& bounds);

// The view after a turn of the wheel.
PictureView view_after_wheel(const InputEvent& wheel, PictureView view, const PictureBounds& bounds);

}  // namespace quillmar
