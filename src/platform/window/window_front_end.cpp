#include "platform/window/window_front_end.h"

#include <cstdlib>
#include <string>
#include <type_traits>

#include "platform/window/sdl_keys.h"
#include "platform/window_loader.h"

namespace quillmar {

namespace {

// An EGA's 350 lines filled a 4:3 monitor, so a pixel was 48/35 as tall as it
// was wide: at scale 1 the screen is 640x480.
constexpr int shown_width = 640;
constexpr int shown_height = 480;

// The largest 4:3 rectangle in the middle of an area, rounded to whole pixels.
SDL_Rect letterbox(int width, int height) {
    if (width * 3 >= height * 4) {
        const int inner = (height * 8 + 3) / 6;
        return {(width - inner) / 2, 0, inner, height};
    }
    const int inner = (width * 6 + 4) / 8;
    return {0, (height - inner) / 2, width, inner};
}

bool is_set(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// The SDL video drivers worth trying. Only real displays: SDL would otherwise
// fall back to drawing off screen, where nobody sees the window or can type
// into it; and Wayland's library complains on the terminal when it has no
// runtime directory to look in. SDL_VIDEODRIVER, when set, decides instead.
std::string display_drivers() {
    if (is_set("SDL_VIDEODRIVER")) return std::getenv("SDL_VIDEODRIVER");
    std::string drivers;
    if (is_set("DISPLAY")) drivers = "x11";
    if (is_set("XDG_RUNTIME_DIR")) drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

// SDL says only that its drivers are not available; the variables say more.
std::string no_display_reason() {
    if (is_set("SDL_VIDEODRIVER")) {
        return std::string("SDL_VIDEODRIVER=") + std::getenv("SDL_VIDEODRIVER") + ": " + SDL_GetError();
    }
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (is_set(variable)) return std::string("cannot reach the display ") + std::getenv(variable);
    }
    return "DISPLAY is not set";
}

}  // namespace

Fault WindowFrontEnd::entered_graphics_mode(const EgaCard&) {
    closed_ = false;
    typed_.clear();
    drop_text_ = false;
    return {};
}

void WindowFrontEnd::leaving_graphics_mode(const EgaCard&) { close_window(); }

KeyCode WindowFrontEnd::wait_key(const EgaCard& card) {
    if (closed_) return keys::esc;
    if (!typed_.empty()) {
        const KeyCode key = typed_.front();
        typed_.pop_front();
        return key;
    }

    scan_out(card, frame_);
    if (window_ == nullptr) {
        screen_fault_ = open_window();
        if (screen_fault_) {
            closed_ = true;
            return keys::esc;
        }
    }
    present();
    SDL_Event event;
    while (SDL_WaitEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:   // the last window closed, or SIGINT or SIGTERM
            closed_ = true;
            return keys::esc;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                closed_ = true;
                return keys::esc;
            }
            // Any change to the window is shown with a new frame: besides
            // exposure and size, a Wayland compositor takes a change of the
            // decorations (to show focus, say) only with the window's next
            // frame, and shows nothing of a window whose decorations wait.
            present();
            break;
        case SDL_RENDER_DEVICE_RESET:
            // The device lost every texture.
            if (!make_texture()) {
                closed_ = true;
                return keys::esc;
            }
            present();
            break;
        case SDL_RENDER_TARGETS_RESET:
            present();
            break;
        case SDL_KEYDOWN: {
            const KeyPress press = classify_key_press(event.key.keysym);
            drop_text_ = press.kind != KeyPressKind::text;
            if (press.kind == KeyPressKind::bios_key) return press.key;
            if (press.kind == KeyPressKind::toggle_fullscreen && event.key.repeat == 0) toggle_fullscreen();
            break;
        }
        case SDL_TEXTINPUT:
            if (drop_text_) break;
            append_keys_for_text(event.text.text, typed_);
            if (!typed_.empty()) {
                const KeyCode key = typed_.front();
                typed_.pop_front();
                return key;
            }
            break;
        default:
            break;
        }
    }
    // The wait fails only when SDL's events are gone; nobody can type now.
    closed_ = true;
    return keys::esc;
}

Fault WindowFrontEnd::open_window() {
    // A program that sits waiting for keys has no business keeping the screen
    // saver away.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    const std::string drivers = display_drivers();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    if (drivers.empty() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = no_display_reason();
        return Fault::because(error_.c_str());
    }
    video_started_ = true;

    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               shown_width, shown_height, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) return fail();
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr || !make_texture()) return fail();
    return {};
}

Fault WindowFrontEnd::fail() {
    error_ = SDL_GetError();
    if (error_.empty()) error_ = "SDL gave no reason";
    close_window();
    return Fault::because(error_.c_str());
}

bool WindowFrontEnd::make_texture() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                 screen_width, screen_height);
    if (texture_ == nullptr) return false;
    // Sharp pixels, as on the monitor, however the window is sized.
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    return true;
}

void WindowFrontEnd::present() {
    static_assert(sizeof(Rgb) == 3, "a frame row is uploaded as RGB24 bytes");
    SDL_UpdateTexture(texture_, nullptr, frame_.pixels.data(), screen_width * sizeof(Rgb));
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const SDL_Rect screen = letterbox(width, height);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &screen);
    SDL_RenderPresent(renderer_);
}

// The desktop's own resolution, the picture letterboxed in it as in the
// window; SDL gives the window its old size back when it leaves.
void WindowFrontEnd::toggle_fullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    present();
}

void WindowFrontEnd::close_window() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    if (video_started_) SDL_Quit();
    video_started_ = false;
}

}  // namespace quillmar

extern "C" __attribute__((visibility("default"))) quillmar::FrontEnd* quillmar_create_window_front_end(
    const char* title) {
    try {
        return new quillmar::WindowFrontEnd(title != nullptr ? title : "QUILLMAR");
    } catch (...) {
        return nullptr;
    }
}

static_assert(std::is_same_v<decltype(&quillmar_create_window_front_end), quillmar::CreateWindowFrontEnd>);
