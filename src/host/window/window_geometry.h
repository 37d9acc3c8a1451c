// Where the picture goes on the desktop, in the display's real pixels: the
// window's first size, the 4:3 screen inside it, and the size of the evenly
// enlarged picture that is smoothed down to that screen; and the size of a
// screenshot taken from the window.
#pragma once

namespace quillmar {

struct PixelSize {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(PixelSize, PixelSize) = default;
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(PixelRect, PixelRect) = default;
};

// An EGA's 350 lines filled a 4:3 monitor, so a pixel was 48/35 as tall as it
// was wide: at scale 1 the screen is 640x480.
inline constexpr PixelSize shown_screen{640, 480};
inline constexpr PixelSize minimum_window{320, 240};

// The largest whole multiple of 640x480 that fits in `usable` with the
// window's `frame` around it; when even 640x480 does not fit, the largest
// exactly 4:3 size that does; never below the minimum.
PixelSize first_window_size(PixelSize usable, PixelSize frame);

// The largest 4:3 rectangle in the middle of an area, rounded to whole pixels.
PixelRect letterbox(PixelSize area);

// The 640x350 picture with each pixel repeated a whole number of times
// across and down, the fewest that make it at least `shown` in both.
PixelSize enlarged_picture_size(PixelSize shown);

// A screenshot is as tall as a whole number of the picture's rows can come
// nearest to 1080, so that every row is as tall as every other and the
// picture is as sharp as the window shows it; 4:3, its width rounded to a
// whole pixel.
PixelSize screenshot_size();

}  // namespace quillmar
