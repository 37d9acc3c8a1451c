/*
 * Integer arithmetic sizes the window, the 4:3 area inside it, the enlarged picture and the
 * screenshot; the functions share no state.
 */
#include "host/window/window_geometry.h"

#include <algorithm>

#include "machine/screen_size.h"

namespace quillmar {

PixelSize first_window_size(PixelSize usable, PixelSize frame) {
    const int width = usable.width - frame.width;
    const int height = usable.height - frame.height;
    // With 1920x1040 left inside the frame this is min(3, 2) = 2, giving 1280x960.
    const int multiple = std::min(width / shown_screen.width, height / shown_screen.height);
    if (multiple >= 1) return {shown_screen.width * multiple, shown_screen.height * multiple};
    const int quarter = std::min(width / 4, height / 3);
    return {std::max(4 * quarter, minimum_window.width), std::max(3 * quarter, minimum_window.height)};
}

PixelRect letterbox(PixelSize area) {
    if (area.width * 3 >= area.height * 4) {
        // Adding half the divisor rounds to nearest: a 1000x700 area gives 933 wide, at x 33.
        const int inner = (area.height * 8 + 3) / 6;
        return {(area.width - inner) / 2, 0, inner, area.height};
    }
    const int inner = (area.width * 6 + 4) / 8;
    return {0, (area.height - inner) / 2, area.width, inner};
}

PixelSize enlarged_picture_size(PixelSize shown) {
    // Rounds up, so the later scaling never has to enlarge: 1280x960 needs 2 across and 3 down,
    // 1280x1050.
    const int across = std::max(1, (shown.width + screen_width - 1) / screen_width);
    const int down = std::max(1, (shown.height + screen_height - 1) / screen_height);
    return {screen_width * across, screen_height * down};
}

PixelSize screenshot_size() {
    constexpr int wanted_height = 1080;
    // 1255 / 350 gives 3, hence 1400x1050.
    const int row_height = std::max(1, (wanted_height + screen_height / 2) / screen_height);
    const int height = screen_height * row_height;
    return {(height * 4 + 1) / 3, height};
}

}  // namespace quillmar
