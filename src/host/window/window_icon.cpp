#include "host/window/window_icon.h"

#include <SDL.h>

namespace quillmar {

void set_window_icon(SDL_Window* window) {
    // SDL copies the pixels into the window's icon; the surface only lends them.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(window_icon_rgba),
                                                           window_icon_size, window_icon_size, 32,
                                                           window_icon_size * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace quillmar
