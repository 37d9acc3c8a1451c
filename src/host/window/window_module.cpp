// The module's table of calls, each a wall: whatever the window front end
// throws stays in here, where a window that failed so is a closed one.
#include "host/window/window_module.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <strings.h>

#include "host/window/window_front_end.h"

// Adapts the C++ window front end to the plain C table that the program calls through. The program
// gets one pointer from the exported function, creates a window through the table and passes that
// handle back into the other calls. Calls that may throw go through one guard, which records the
// first exception in the handle and turns later guarded calls into no-ops. Results therefore start
// from a harmless default, such as Esc or false, that stands when the front end was not reached.
struct QuillmarWindow {
    QuillmarWindow(const char* title, quillmar::WindowScaling scaling) : front_end(title, scaling) {}

    quillmar::WindowFrontEnd front_end;
    // Set when a call failed by an exception: from then on the window is
    // gone and every key is Esc.
    quillmar::Fault failed;
};

namespace {

using quillmar::KeyCode;

// Runs `call` on the window unless it failed before; an exception fails it.
template <typename Call>
void guarded(QuillmarWindow* window, Call call) noexcept {
    // Once set, the fault is not cleared here, so only a new window from create starts without
    // one.
    if (window->failed) return;
    try {
        call(window->front_end);
    } catch (const std::exception& error) {
        window->failed = quillmar::Fault::because(error.what());
    } catch (...) {
        // Catches what does not derive from std::exception; anything escaping this noexcept
        // function would end the process.
        window->failed = quillmar::Fault::because("the window failed");
    }
}

// QUILLMAR_SCALING was checked as the program started; the module is handed
// only the title.
QuillmarWindow* create(const char* title) noexcept {
    const char* scaling = std::getenv("QUILLMAR_SCALING");
    // Case does not matter, and an unset variable or any other value gives even scaling.
    const bool nearest = scaling != nullptr && strcasecmp(scaling, "nearest") == 0;
    try {
        // A null title is replaced first, because building a std::string from a null pointer is
        // undefined.
        return new QuillmarWindow(title != nullptr ? title : "QUILLMAR",
                                  nearest ? quillmar::WindowScaling::nearest : quillmar::WindowScaling::even);
    } catch (...) {
        return nullptr;
    }
}

// Deleting here keeps the allocation and its release in the module's own runtime; the front end's
// destructor closes a window still open.
void destroy(QuillmarWindow* window) noexcept { delete window; }

void set_title(QuillmarWindow* window, const char* title) noexcept {
    guarded(window, [title](quillmar::WindowFrontEnd& front_end) { front_end.set_title(title); });
}

void entered_graphics_mode(QuillmarWindow* window) noexcept {
    guarded(window, [](quillmar::WindowFrontEnd& front_end) { front_end.entered_graphics_mode(); });
}

// Closing is never skipped: a window that failed is still put away.
void leaving_graphics_mode(QuillmarWindow* window) noexcept {
    try {
        // Called directly because guarded would return early for a failed window; an exception
        // here is dropped without marking the window failed.
        window->front_end.leaving_graphics_mode();
    } catch (...) {
    }
}

void show(QuillmarWindow* window, const std::uint8_t* rgb, std::uint64_t serial) noexcept {
    guarded(window, [rgb, serial](quillmar::WindowFrontEnd& front_end) { front_end.show(rgb, serial); });
}

bool screen_fault(const QuillmarWindow* window, char* text, std::size_t capacity) noexcept {
    // A recorded exception takes precedence over the front end's own reason for not opening.
    const quillmar::Fault& fault = window->failed ? window->failed : window->front_end.screen_fault();
    // With no capacity the answer is still given but nothing is written; capacity - 1 would
    // otherwise wrap round to a huge count.
    if (!fault || capacity == 0) return static_cast<bool>(fault);
    // strncpy adds no terminator when the text fills the count, so the last byte is set
    // separately: a capacity of 8 keeps at most 7 bytes of text.
    std::strncpy(text, fault.text(), capacity - 1);
    text[capacity - 1] = '\0';
    return true;
}

std::uint32_t wait_input(QuillmarWindow* window, const std::uint8_t* rgb, std::uint64_t serial, std::int16_t* x,
                         std::int16_t* y) noexcept {
    quillmar::WindowFrontEnd::Input input{false, quillmar::keys::esc, 0, 0};
    guarded(window, [&input, rgb, serial](quillmar::WindowFrontEnd& front_end) { input = front_end.wait_input(rgb, serial); });
    if (window->failed) input = {false, quillmar::keys::esc, 0, 0};
    if (input.click) {
        *x = input.x;
        *y = input.y;
        return window_input_click;
    }
    if (input.wheel != 0) {
        *x = input.x;
        *y = input.y;
        // The cast to 16 bits stops a negative count from sign-extending into the flag bits: -1
        // sideways gives 0x6FFFF, that is 0x20000, 0x40000 and 0xFFFF together.
        return window_input_wheel | (input.sideways ? window_input_sideways : 0) |
               static_cast<std::uint16_t>(input.wheel);
    }
    // No flag bit is set for a key: scan code 0x01 with character 0x1B gives 0x011B. x and y are
    // left unwritten.
    return static_cast<std::uint32_t>(input.key.scan << 8 | input.key.character);
}

void set_picture_name(QuillmarWindow* window, const char* name) noexcept {
    guarded(window, [name](quillmar::WindowFrontEnd& front_end) { front_end.set_picture_name(name); });
}

// Only stores a bool, so it needs no guard and also works on a failed window.
void set_unsaved(QuillmarWindow* window, bool unsaved) noexcept { window->front_end.set_unsaved(unsaved); }

void show_message(QuillmarWindow* window, const char* title, const char* text) noexcept {
    guarded(window, [title, text](quillmar::WindowFrontEnd& front_end) { front_end.show_message(title, text); });
}

bool offer_reload(QuillmarWindow* window, const char* text) noexcept {
    bool reload = false;
    guarded(window, [text, &reload](quillmar::WindowFrontEnd& front_end) { reload = front_end.offer_reload(text); });
    return reload;
}

// Read without the guard, so a signal already noted can still be reported after a failure.
int quit_signal(const QuillmarWindow* window) noexcept { return window->front_end.quit_signal(); }

bool copy_text(QuillmarWindow* window, const char* text) noexcept {
    bool copied = false;
    guarded(window, [text, &copied](quillmar::WindowFrontEnd& front_end) { copied = front_end.copy_text(text); });
    return copied;
}

bool paste_text(QuillmarWindow* window, char* text, std::size_t capacity) noexcept {
    bool pasted = false;
    guarded(window, [text, capacity, &pasted](quillmar::WindowFrontEnd& front_end) {
        pasted = front_end.paste_text(text, capacity);
    });
    return pasted;
}

void set_typing_value(QuillmarWindow* window, bool typing) noexcept { window->front_end.set_typing_value(typing); }

// The entries are matched to the struct's fields by position, and some neighbours share a
// signature, so a swapped pair would still compile.
constexpr QuillmarWindowCalls calls = {
    quillmar_window_calls_version, create, destroy, set_title, entered_graphics_mode, leaving_graphics_mode,
    show, screen_fault, wait_input, set_picture_name, set_unsaved, show_message, offer_reload, quit_signal,
    copy_text, paste_text, set_typing_value,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const QuillmarWindowCalls* quillmar_window_calls(void) {
    // The table has static storage: the pointer holds while the module stays loaded, and the
    // caller must not free it.
    return &calls;
}
