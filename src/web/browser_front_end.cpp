/*
 * Turns the program's screen frames and waits for input into calls on the page, and the page's
 * event records back into BIOS keys, clicks and wheel turns. A wait first paints its frame, then
 * blocks in page_wait_input until an event means something to the program. Painting remembers the
 * serial of the last frame sent, so repeated waits on one frame cost no new conversion. File and
 * status changes are stored and sent on together as one title.
 */
#include "web/browser_front_end.h"

#include "front_ends/window_title.h"
#include "front_ends/key_press.h"
#include "machine/printable_text.h"
#include "web/page_calls.h"
#include "web/page_help_text.h"

namespace quillmar {

namespace {

// The modifier bits of a key event from the page.
constexpr int shift_bit = 1;
constexpr int control_bit = 2;
constexpr int alternate_bit = 4;
constexpr int super_bit = 8;
constexpr int num_lock_bit = 16;

enum PageEventKind { key_event = 1, click_event = 2, wheel_event = 3 };

}  // namespace

Fault BrowserFrontEnd::entered_graphics_mode() {
    page_picture_mode(1);
    return {};
}

void BrowserFrontEnd::leaving_graphics_mode(const ScreenFrame& last) {
    // Painted while picture mode is still on, so the page has the last frame before the mode ends.
    paint(last);
    page_picture_mode(0);
}

void BrowserFrontEnd::paint(const ScreenFrame& frame) {
    // The serial alone can't decide: painted_serial_ starts at 0, so a first frame with serial 0
    // would be skipped without painted_.
    if (painted_ && frame.serial == painted_serial_) return;
    // The canvas takes RGBA; made here, where it costs a fraction of what it
    // costs in the page's script.
    std::uint8_t* out = rgba_.data();
    for (const Rgb& pixel : frame.pixels) {
        out[0] = pixel.red;
        out[1] = pixel.green;
        out[2] = pixel.blue;
        out[3] = 0xFF;
        out += 4;
    }
    page_show_frame(rgba_.data());
    painted_ = true;
    painted_serial_ = frame.serial;
}

void BrowserFrontEnd::show(const ScreenFrame& frame) { paint(frame); }

InputEvent BrowserFrontEnd::wait_input(const ScreenFrame& frame) {
    paint(frame);
    for (;;) {
        std::int32_t event[5] = {};
        page_wait_input(event);
        if (event[0] == click_event) {
            return InputEvent::click_at(static_cast<std::int16_t>(event[1]), static_cast<std::int16_t>(event[2]));
        }
        // A turn of zero notches fails this test and the key test below, so the wait goes on.
        if (event[0] == wheel_event && event[3] != 0) {
            return InputEvent::wheel_at(static_cast<std::int16_t>(event[1]), static_cast<std::int16_t>(event[2]),
                                        static_cast<std::int16_t>(event[3]), event[4] != 0);
        }
        if (event[0] != key_event) continue;
        PhysicalKey key;
        key.usage = event[1];
        key.shift = (event[2] & shift_bit) != 0;
        key.control = (event[2] & control_bit) != 0;
        key.alternate = (event[2] & alternate_bit) != 0;
        key.super = (event[2] & super_bit) != 0;
        key.num_lock = (event[2] & num_lock_bit) != 0;
        // Space, control codes and anything beyond ASCII become 0: 0x61 stays 'a', 0xE9 gives 0.
        key.layout_character = static_cast<char>(event[3] > 0x20 && event[3] < 0x7F ? event[3] : 0);
        const KeyPress press = classify_key_press(key);
        if (press.kind == KeyPressKind::bios_key) return press.key;
        // The character the layout and Shift made of the key.
        if (press.kind == KeyPressKind::text && event[4] >= 0x20 && event[4] <= 0x7E) {
            // Space is accepted here, unlike in layout_character. Any other text key yields
            // nothing and the loop waits again.
            return key_for_character(static_cast<char>(event[4]));
        }
    }
}

KeyCode BrowserFrontEnd::wait_key(const ScreenFrame& frame) {
    for (;;) {
        const InputEvent input = wait_input(frame);
        // A click is dropped; the next round finds the same serial and does not repaint.
        if (!input.click) return input.key;
    }
}

void BrowserFrontEnd::file_opened(const char* name, const OpenResult& opened) {
    file_name_ = name;
    access_ = opened.access;
    retitle();
}

void BrowserFrontEnd::status_changed(const ProgramStatus& status) {
    status_ = status;
    retitle();
}

void BrowserFrontEnd::retitle() {
    // Split around the name, so that the page can shorten a long name in
    // its middle and never the values after it.
    const std::string title = window_title(file_name_.c_str(), access_, status_);
    const std::string name = printable(file_name_);
    // A name of 7 characters found at 4 gives the parts 0 to 4, 4 to 11 and the rest. If it isn't
    // found, the whole title goes into the first part.
    const std::size_t from = title.find(name);
    const std::size_t name_start = from == std::string::npos ? title.size() : from;
    const std::size_t name_end = from == std::string::npos ? title.size() : from + name.size();
    page_status(title.substr(0, name_start).c_str(), title.substr(name_start, name_end - name_start).c_str(),
                title.substr(name_end).c_str(), status_.edited ? 1 : 0, status_.typed_digit >= 0 ? 1 : 0);
}

bool BrowserFrontEnd::tell_person(const char* text) {
    page_message(text, 1);
    return true;
}

void BrowserFrontEnd::show_help() { page_message(page_help_keys.data(), 2); }

void BrowserFrontEnd::error_reported(const char* line) { page_message(line, 0); }

bool BrowserFrontEnd::copy_text(const char* text) { return page_copy_text(text) == 1; }

bool BrowserFrontEnd::paste_text(char* text, std::size_t capacity) {
    if (capacity == 0) return false;
    // Capped at 65536 before the cast, so a huge size_t can't turn into a negative int.
    const int capped = capacity > 0x10000 ? 0x10000 : static_cast<int>(capacity);
    // Both -1, when the key brought no text, and 0, for an empty paste, count as nothing pasted.
    return page_paste_text(text, capped) > 0;
}

}  // namespace quillmar
