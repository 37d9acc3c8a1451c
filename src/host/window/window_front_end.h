// The SDL window: the emulated 640x350 screen shown as an EGA monitor showed
// it, stretched to 4:3 and letterboxed in a window of any size or on the
// whole desktop, and the keys typed into the window handed over as BIOS key
// codes. The window opens with the first frame, at the first wait for a key
// in mode 10h, and closes as the mode is left. Ctrl+F5 saves a picture of
// the screen, and the title says where for a few seconds. Ctrl+Q and Ctrl+W
// close the window as its close button does. With the palette edited, Esc
// asks in the title before it quits: Esc again quits, Enter saves, and any
// other key goes on editing.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "host/window/quit_signals.h"
#include "machine/fault.h"
#include "machine/key_code.h"

namespace quillmar {

enum class WindowScaling {
    // Each pixel repeated a whole number of times, then smoothed to the 4:3
    // screen: every row and column takes the same space.
    even,
    // Each screen pixel takes the nearest picture pixel: hard edges, but rows
    // and columns of uneven size.
    nearest,
};

// Frames come as 640x350 RGB triples, row by row, with a serial that is the
// same only for the same pixels; they stay the program's, unchanged until
// the next frame is handed over.
class WindowFrontEnd final {
public:
    WindowFrontEnd(std::string title, WindowScaling scaling) : title_(std::move(title)), scaling_(scaling) {}
    ~WindowFrontEnd() { close_window(); }

    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    void entered_graphics_mode();
    void leaving_graphics_mode() { close_window(); }
    // A key, a left click on a pixel of the 640x350 screen, or notches of
    // the wheel turned over one (above 0 away from the person; sideways
    // with Shift or for a wheel that turns sideways).
    struct Input {
        bool click = false;
        KeyCode key;
        std::int16_t x = 0;
        std::int16_t y = 0;
        std::int16_t wheel = 0;
        bool sideways = false;
    };
    Input wait_input(const std::uint8_t* rgb, std::uint64_t serial);
    void set_picture_name(const char* name) { picture_name_ = name; }
    void set_unsaved(bool unsaved) { unsaved_ = unsaved; }
    void set_typing_value(bool typing) { typing_value_ = typing; }
    // SDL's clipboard.
    bool copy_text(const char* text);
    bool paste_text(char* text, std::size_t capacity);
    void show_message(const char* title, const char* text);
    // True when the person chose to read the file again.
    bool offer_reload(const char* text);
    void show(const std::uint8_t* rgb, std::uint64_t serial);
    void set_title(const char* title);
    const Fault& screen_fault() const { return screen_fault_; }
    // SIGINT or SIGTERM, when one ended a wait; else 0.
    int quit_signal() const { return quit_signal_; }

private:
    bool show_frame(const std::uint8_t* rgb, std::uint64_t serial);
    std::optional<Input> close_requested();
    enum class CloseAnswer { save, discard, cancel };
    CloseAnswer ask_before_closing();
    bool clicked_pixel(int window_x, int window_y, std::int16_t& x, std::int16_t& y);
    Fault open_window();
    void place_window();
    Fault fail();
    bool make_textures();
    bool make_enlarged(int width, int height);
    void present();
    void toggle_fullscreen();
    void show_title();
    void ask_to_quit();
    void stop_asking_to_quit();
    void take_screenshot();
    bool next_event(SDL_Event& event);
    void end_note();
    void close_window();

    std::string title_;   // the program's, shown whenever no note is
    std::string picture_name_;
    bool unsaved_ = false;
    bool typing_value_ = false;   // Esc takes back a first digit, asking nothing
    WindowScaling scaling_;
    Fault screen_fault_;  // the window could not be opened
    bool video_started_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* picture_ = nullptr;    // 640x350, as the card sends it
    SDL_Texture* enlarged_ = nullptr;   // even scaling's whole-number enlargement
    int enlarged_width_ = 0;
    int enlarged_height_ = 0;
    // The person closed the window, the terminal sent a signal, or no window
    // could be opened: from then on every key is Esc, so that the program
    // ends by its own path.
    bool closed_ = false;
    // A text input can bring several characters at once; they are keys in turn.
    std::deque<KeyCode> typed_;
    // The last key press was decided by itself; text input it brings is not
    // a key of its own.
    bool drop_text_ = false;
    // The last frame handed over, and the serial of the one in the texture.
    const std::uint8_t* frame_ = nullptr;
    std::uint64_t frame_serial_ = 0;
    bool uploaded_ = false;
    std::uint64_t uploaded_serial_ = 0;
    // When the note in the title (where a screenshot went) is to give way to
    // the title again, in SDL's milliseconds; 0 while there is none.
    std::uint64_t note_until_ = 0;
    std::string note_;   // printable
    // Esc was pressed with the palette edited; the title asks what next.
    bool asking_to_quit_ = false;
    // While the video runs: SIGINT and SIGTERM come as events of this type.
    std::optional<QuitSignals> quit_signals_;
    Uint32 quit_signal_event_ = 0;
    int quit_signal_ = 0;
};

}  // namespace quillmar
