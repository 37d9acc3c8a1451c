#include "host/window/window_front_end.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <strings.h>

#include "host/window/sdl_keys.h"
#include "host/window/window_geometry.h"
#include "host/window/window_icon.h"
#include "host/window/window_screenshot.h"
#include "machine/printable_text.h"
#include "machine/screen_size.h"

namespace quillmar {

namespace {

// Room for the window manager's frame, in the desktop's units. SDL learns
// the frame only once the window is on the screen, too late for its first
// size; the tallest common title bars with their borders take under 48, side
// borders under 8 each.
constexpr PixelSize frame_allowance{16, 48};

// Long enough to read a path, short enough not to stand in for the title.
constexpr std::uint64_t note_milliseconds = 3000;

constexpr const char* quit_question = "QUILLMAR - unsaved: Esc again quits without saving, Enter saves";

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

SDL_Rect sdl_rect(PixelRect rect) { return {rect.x, rect.y, rect.width, rect.height}; }

int scaled(int length, double factor) { return static_cast<int>(std::lround(length * factor)); }

int SDLCALL keep_unless_close_request(void*, SDL_Event* event) {
    return event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_CLOSE ? 0 : 1;
}

}  // namespace

void WindowFrontEnd::entered_graphics_mode() {
    closed_ = false;
    asking_to_quit_ = false;
    typed_.clear();
    drop_text_ = false;
}

WindowFrontEnd::Input WindowFrontEnd::wait_input(const std::uint8_t* rgb, std::uint64_t serial) {
    if (closed_) return {false, keys::esc};
    if (!typed_.empty()) {
        const KeyCode key = typed_.front();
        typed_.pop_front();
        return {false, key};
    }

    if (!show_frame(rgb, serial)) return {false, keys::esc};
    SDL_Event event;
    while (next_event(event)) {
        if (quit_signal_event_ != 0 && event.type == quit_signal_event_) {
            // Ends as Esc, asking nothing: whoever sent it wants the program
            // gone, and the program says afterwards what was lost.
            quit_signal_ = event.user.code;
            closed_ = true;
            return {false, keys::esc};
        }
        switch (event.type) {
        case SDL_QUIT:   // SIGINT or SIGTERM by SDL's own handling of them
            closed_ = true;
            return {false, keys::esc};
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                if (const std::optional<Input> input = close_requested()) return *input;
                break;
            }
            // Any change to the window is shown with a new frame: besides
            // exposure and size, a Wayland compositor takes a change of the
            // decorations (to show focus, say) only with the window's next
            // frame, and shows nothing of a window whose decorations wait.
            present();
            break;
        case SDL_RENDER_DEVICE_RESET:
            // The device lost every texture.
            if (!make_textures()) {
                screen_fault_ = fail();
                closed_ = true;
                return {false, keys::esc};
            }
            present();
            break;
        case SDL_RENDER_TARGETS_RESET:
            present();
            break;
        case SDL_MOUSEBUTTONDOWN: {
            Input click{true, {}, 0, 0};
            if (event.button.button == SDL_BUTTON_LEFT &&
                clicked_pixel(event.button.x, event.button.y, click.x, click.y)) {
                stop_asking_to_quit();
                return click;
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            Input turn{false, {}, 0, 0, 0, false};
            const int flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            const int up = event.wheel.y * flip, right = event.wheel.x * flip;
            // A wheel that turns sideways goes right for x above 0, which
            // is towards the person for the view's columns.
            const bool sideways = up == 0 || (SDL_GetModState() & KMOD_SHIFT) != 0;
            const int notches = up != 0 ? up : -right;
            int mouse_x = 0, mouse_y = 0;
            (void)SDL_GetMouseState(&mouse_x, &mouse_y);
            if (notches != 0 && clicked_pixel(mouse_x, mouse_y, turn.x, turn.y)) {
                turn.wheel = static_cast<std::int16_t>(std::clamp(notches, -1000, 1000));
                turn.sideways = sideways;
                return turn;
            }
            break;
        }
        case SDL_KEYDOWN: {
            const KeyPress press = classify_key_press(event.key.keysym);
            drop_text_ = press.kind != KeyPressKind::text;
            if (asks_to_close(event.key.keysym)) {
                // A key held down asks once.
                if (event.key.repeat != 0) break;
                if (const std::optional<Input> input = close_requested()) return *input;
                break;
            }
            // Ctrl+[ too: the program takes any key of Esc's character as Esc.
            if (press.kind == KeyPressKind::bios_key && press.key.character == keys::esc.character && unsaved_ &&
                !typing_value_) {
                // Esc held down asks once; quitting takes a press of its own.
                if (event.key.repeat != 0) break;
                if (asking_to_quit_) return {false, keys::esc};
                ask_to_quit();
                break;
            }
            // Any other key that does something answers the question by
            // going on editing, and does what it always does. Shift, Ctrl
            // or Alt alone does nothing, and leaves the question up.
            if (press.kind != KeyPressKind::nothing) stop_asking_to_quit();
            if (press.kind == KeyPressKind::bios_key) return {false, press.key};
            if (press.kind == KeyPressKind::toggle_fullscreen && event.key.repeat == 0) toggle_fullscreen();
            if (press.kind == KeyPressKind::screenshot && event.key.repeat == 0) take_screenshot();
            break;
        }
        case SDL_TEXTINPUT:
            if (drop_text_) break;
            append_keys_for_text(event.text.text, typed_);
            if (!typed_.empty()) {
                const KeyCode key = typed_.front();
                typed_.pop_front();
                return {false, key};
            }
            break;
        default:
            break;
        }
    }
    // The wait fails only when SDL's events are gone; nobody can type now.
    screen_fault_ = fail();
    closed_ = true;
    return {false, keys::esc};
}

bool WindowFrontEnd::copy_text(const char* text) { return SDL_SetClipboardText(text) == 0; }

bool WindowFrontEnd::paste_text(char* text, std::size_t capacity) {
    if (capacity == 0 || SDL_HasClipboardText() != SDL_TRUE) return false;
    char* held = SDL_GetClipboardText();
    if (held == nullptr) return false;
    const bool some = held[0] != '\0';
    std::snprintf(text, capacity, "%s", held);
    SDL_free(held);
    return some;
}

// The pixel of the 640x350 screen under a point of the window, which shows
// it letterboxed in its 4:3 area; false for a point on the bars.
bool WindowFrontEnd::clicked_pixel(int window_x, int window_y, std::int16_t& x, std::int16_t& y) {
    int window_width = 0, window_height = 0, width = 0, height = 0;
    SDL_GetWindowSize(window_, &window_width, &window_height);
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    if (window_width <= 0 || window_height <= 0) return false;
    // The renderer's pixels, which a desktop that scales may make more than
    // the window's points.
    const double across = static_cast<double>(width) / window_width;
    const double down = static_cast<double>(height) / window_height;
    const PixelRect area = letterbox({width, height});
    if (area.width <= 0 || area.height <= 0) return false;
    const double at_x = (window_x + 0.5) * across - area.x;
    const double at_y = (window_y + 0.5) * down - area.y;
    if (at_x < 0 || at_y < 0 || at_x >= area.width || at_y >= area.height) return false;
    x = static_cast<std::int16_t>(at_x * screen_width / area.width);
    y = static_cast<std::int16_t>(at_y * screen_height / area.height);
    return true;
}

// Closed by its button, the desktop's key, Ctrl+Q or Ctrl+W: an edit is not
// lost without a word. Saving ends as Enter does, discarding as Esc; nothing
// when the person cancels.
std::optional<WindowFrontEnd::Input> WindowFrontEnd::close_requested() {
    stop_asking_to_quit();
    const CloseAnswer answer = unsaved_ ? ask_before_closing() : CloseAnswer::discard;
    if (answer == CloseAnswer::save) return Input{false, keys::enter};
    if (answer == CloseAnswer::discard) {
        closed_ = true;
        return Input{false, keys::esc};
    }
    return std::nullopt;
}

WindowFrontEnd::CloseAnswer WindowFrontEnd::ask_before_closing() {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, static_cast<int>(CloseAnswer::cancel), "Cancel"},
        {0, static_cast<int>(CloseAnswer::discard), "Discard"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, static_cast<int>(CloseAnswer::save), "Save"},
    };
    const std::string text = "The palette of " + (picture_name_.empty() ? std::string("the picture") : picture_name_) +
                             " was edited. Save it into the file before closing?";
    const SDL_MessageBoxData box = {SDL_MESSAGEBOX_WARNING, window_, "QUILLMAR: save the palette?", text.c_str(),
                                    static_cast<int>(std::size(buttons)), buttons, nullptr};
    int chosen = static_cast<int>(CloseAnswer::cancel);
    const int shown = SDL_ShowMessageBox(&box, &chosen);
    // The box answered the close requests that came while it was up: a
    // person who clicked the close button twice meant one question.
    SDL_PumpEvents();
    SDL_FilterEvents(keep_unless_close_request, nullptr);
    // A box that cannot be shown keeps the window: nothing is lost that way.
    if (shown != 0 || chosen < 0) return CloseAnswer::cancel;
    return static_cast<CloseAnswer>(chosen);
}

void WindowFrontEnd::show_message(const char* title, const char* text) {
    (void)SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title, text, window_);
}

bool WindowFrontEnd::offer_reload(const char* text) {
    enum Choice { keep_editing, reload };
    // Enter and Esc keep the edits: only a deliberate choice drops them.
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, keep_editing, "OK"},
        {0, reload, "Reload"},
    };
    const SDL_MessageBoxData box = {SDL_MESSAGEBOX_WARNING, window_, "QUILLMAR: the file was changed", text,
                                    static_cast<int>(std::size(buttons)), buttons, nullptr};
    int chosen = keep_editing;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) return false;
    return chosen == reload;
}

void WindowFrontEnd::show(const std::uint8_t* rgb, std::uint64_t serial) {
    if (!closed_) (void)show_frame(rgb, serial);
}

// The frame in the window, opened first if it is not yet; false when it
// cannot be, which then is the screen's fault. The frame stays the PC's: it
// holds these pixels until it is handed over again.
bool WindowFrontEnd::show_frame(const std::uint8_t* rgb, std::uint64_t serial) {
    frame_ = rgb;
    frame_serial_ = serial;
    if (note_until_ != 0 && SDL_GetTicks64() >= note_until_) end_note();
    if (window_ == nullptr) {
        screen_fault_ = open_window();
        if (screen_fault_) {
            closed_ = true;
            return false;
        }
    }
    present();
    return true;
}

void WindowFrontEnd::set_title(const char* title) {
    title_ = title;
    show_title();
}

// The question while Esc waits for its answer, else the note while it lasts,
// else the program's title. The program's name stays in front of the note,
// so that the window is still found by it in the desktop's list of windows.
void WindowFrontEnd::show_title() {
    if (window_ == nullptr) return;
    if (asking_to_quit_) {
        SDL_SetWindowTitle(window_, quit_question);
    } else if (note_until_ != 0) {
        SDL_SetWindowTitle(window_, ("QUILLMAR - " + note_).c_str());
    } else {
        SDL_SetWindowTitle(window_, title_.c_str());
    }
}

// Esc with the palette edited asks in the title, by keyboard, with no
// dialog to wait for; fullscreen is left, as Esc is the key people press to
// leave it, and the title is not seen there.
void WindowFrontEnd::ask_to_quit() {
    asking_to_quit_ = true;
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) {
        SDL_SetWindowFullscreen(window_, 0);
        present();
    }
    show_title();
}

void WindowFrontEnd::stop_asking_to_quit() {
    if (!asking_to_quit_) return;
    asking_to_quit_ = false;
    show_title();
}

// The screen as the person sees it: the frame last handed over. A
// screenshot that finds no memory is told like any other that fails; it is
// no reason to close the window.
void WindowFrontEnd::take_screenshot() {
    if (frame_ == nullptr) return;
    std::string note;
    try {
        note = save_window_screenshot(frame_, picture_name_);
    } catch (const std::bad_alloc&) {
        note = "screenshot not saved: out of memory";
    }
    // The path holds whatever bytes the folder's name has.
    note_ = printable(note);
    note_until_ = SDL_GetTicks64() + note_milliseconds;
    show_title();
}

// The wait for the next event, which gives way when a note's time is up to
// put the title back. A wait that ends early without an event is one that
// failed; the note goes then too, and the plain wait reports the failure.
bool WindowFrontEnd::next_event(SDL_Event& event) {
    if (note_until_ != 0) {
        const std::uint64_t now = SDL_GetTicks64();
        if (now < note_until_ && SDL_WaitEventTimeout(&event, static_cast<int>(note_until_ - now)) != 0) return true;
        end_note();
    }
    return SDL_WaitEvent(&event) != 0;
}

void WindowFrontEnd::end_note() {
    note_until_ = 0;
    show_title();
}

Fault WindowFrontEnd::open_window() {
    // A program that sits waiting for keys has no business keeping the screen
    // saver away.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Closing the window is a question for the program to ask, not an end.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    const std::string drivers = display_drivers();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    if (drivers.empty()) return Fault::because(no_display_reason().c_str());
    // Before SDL starts, so that its threads hold the signals back too.
    quit_signals_.emplace();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, quit_signals_->held() ? "1" : "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        quit_signals_.reset();
        return Fault::because(no_display_reason().c_str());
    }
    video_started_ = true;
    if (quit_signals_->held()) {
        quit_signal_event_ = SDL_RegisterEvents(1);
        // Without a thread to read them the signals go through again, and
        // end the program at once, as they would any other.
        if (quit_signal_event_ == static_cast<Uint32>(-1) || !quit_signals_->start_reading(quit_signal_event_)) {
            quit_signal_event_ = 0;
            quit_signals_.reset();
        }
    }

    // Hidden until it has its size, which needs the renderer's pixels.
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               shown_screen.width, shown_screen.height,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) return fail();
    set_window_icon(window_);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr || !make_textures()) return fail();
    place_window();
    SDL_ShowWindow(window_);
    return {};
}

// Sizes are worked out in the display's real pixels; SDL places and sizes
// windows, and gives the desktop's bounds, in the desktop's units, which a
// HiDPI desktop makes larger than a pixel.
void WindowFrontEnd::place_window() {
    int units_wide = 0, units_high = 0, pixels_wide = 0, pixels_high = 0;
    SDL_GetWindowSize(window_, &units_wide, &units_high);
    SDL_GetRendererOutputSize(renderer_, &pixels_wide, &pixels_high);
    const double scale = units_wide > 0 && pixels_wide > 0 ? double(pixels_wide) / units_wide : 1.0;
    SDL_SetWindowMinimumSize(window_, static_cast<int>(std::ceil(minimum_window.width / scale)),
                             static_cast<int>(std::ceil(minimum_window.height / scale)));

    SDL_Rect usable;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return;   // it stays 640x480
    const PixelSize size = first_window_size({scaled(usable.w, scale), scaled(usable.h, scale)},
                                             {scaled(frame_allowance.width, scale), scaled(frame_allowance.height, scale)});
    const int width = scaled(size.width, 1 / scale);
    const int height = scaled(size.height, 1 / scale);
    SDL_SetWindowSize(window_, width, height);
    // In the middle of the usable area, frame and all; where the desktop
    // places windows itself (Wayland), it does so instead.
    const int left = usable.x + std::max(0, (usable.w - width - frame_allowance.width) / 2);
    const int top = usable.y + std::max(0, (usable.h - height - frame_allowance.height) / 2);
    SDL_SetWindowPosition(window_, left, top);
}

Fault WindowFrontEnd::fail() {
    const char* error = SDL_GetError();
    const Fault fault = Fault::because(*error != '\0' ? error : "SDL gave no reason");
    close_window();
    return fault;
}

bool WindowFrontEnd::make_textures() {
    if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
    enlarged_ = nullptr;
    enlarged_width_ = enlarged_height_ = 0;
    if (picture_ != nullptr) SDL_DestroyTexture(picture_);
    picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                 screen_width, screen_height);
    if (picture_ == nullptr) return false;
    SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
    uploaded_ = false;
    return true;
}

// The enlargement is made again only when the screen's size calls for
// other whole multiples.
bool WindowFrontEnd::make_enlarged(int width, int height) {
    if (enlarged_ != nullptr && enlarged_width_ == width && enlarged_height_ == height) return true;
    if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
    enlarged_width_ = enlarged_height_ = 0;
    enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (enlarged_ == nullptr) return false;
    SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
    enlarged_width_ = width;
    enlarged_height_ = height;
    return true;
}

void WindowFrontEnd::present() {
    // A frame already in the texture is not sent again: a redraw of the
    // window after a key that changed nothing, or after an exposure.
    if (frame_ != nullptr && (!uploaded_ || frame_serial_ != uploaded_serial_)) {
        SDL_UpdateTexture(picture_, nullptr, frame_, screen_width * 3);
        uploaded_ = true;
        uploaded_serial_ = frame_serial_;
    }
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const SDL_Rect screen = sdl_rect(letterbox({width, height}));
    SDL_Texture* shown = picture_;
    if (scaling_ == WindowScaling::even) {
        const PixelSize enlarged = enlarged_picture_size({screen.w, screen.h});
        // Without the enlargement (too large for the device, or a renderer
        // that cannot draw into a texture) the picture is still shown, as
        // nearest scaling shows it.
        if (make_enlarged(enlarged.width, enlarged.height) && SDL_SetRenderTarget(renderer_, enlarged_) == 0) {
            SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
            shown = enlarged_;
        }
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, shown, nullptr, &screen);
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
    if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
    if (picture_ != nullptr) SDL_DestroyTexture(picture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    enlarged_ = nullptr;
    enlarged_width_ = enlarged_height_ = 0;
    picture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    note_until_ = 0;
    asking_to_quit_ = false;
    if (quit_signals_) quit_signals_->stop_reading();
    if (video_started_) SDL_Quit();
    video_started_ = false;
    quit_signal_event_ = 0;
    quit_signals_.reset();
}

}  // namespace quillmar
