/*
 * Works out where a key or a wheel turn would take a copy of the view, then has clamped_view bring
 * that back to the picture, so a step past an edge needs no check of its own.
 */
#include "editor/view_scrolling.h"

#include "machine/bios_video.h"

namespace quillmar {

namespace {

constexpr std::int32_t text_row = cell_height;
constexpr std::int32_t text_column = 8;
constexpr std::int32_t byte_step = 80;
constexpr std::int32_t wheel_notch_text_cells = 3;

}  // namespace

std::optional<PictureView> view_after_key(KeyCode key, PictureView view, const PictureBounds& bounds) {
    // Scrolling keys come without a character; on nullopt the editor's loop goes on to try the key
    // as a cursor motion.
    if (key.character != 0) return std::nullopt;
    PictureView wanted = view;
    switch (key.scan) {
    case keys::page_down.scan: wanted.row += screen_height; break;
    case keys::page_up.scan: wanted.row -= screen_height; break;
    case keys::home.scan: wanted.row = 0; break;
    case keys::end.scan: wanted.row = last_view(bounds).row; break;
    case keys::ctrl_down.scan: wanted.row += text_row; break;
    case keys::ctrl_up.scan: wanted.row -= text_row; break;
    case keys::ctrl_right.scan: wanted.column += byte_step; break;
    case keys::ctrl_left.scan: wanted.column -= byte_step; break;
    case keys::ctrl_home.scan: wanted = {}; break;
    default: return std::nullopt;
    }
    return clamped_view(wanted, bounds);
}

PictureView view_after_wheel(const InputEvent& wheel, PictureView view, const PictureBounds& bounds) {
    PictureView wanted = view;
    if (wheel.sideways) {
        wanted.column -= wheel.wheel * wheel_notch_text_cells * text_column;
    } else {
        // A positive turn is upwards and lowers the row: +1 at row 100 gives 100 - 1 * 3 * 14 =
        // 58.
        wanted.row -= wheel.wheel * wheel_notch_text_cells * text_row;
    }
    return clamped_view(wanted, bounds);
}

}  // namespace quillmar
