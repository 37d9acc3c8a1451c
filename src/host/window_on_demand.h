// The window front end, its module loaded at the first wait for a key in the
// picture mode, so that the usage banner never needs a display, a headless
// run never loads SDL, and a file that cannot be opened is reported before
// anything of a window is tried. Only frames and plain values go to the
// module, and only keys and text come back.
#pragma once

#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <pthread.h>
#include <string>
#include <unistd.h>

#include "front_ends/help_text.h"
#include "host/window_loader.h"
#include "front_ends/window_title.h"
#include "machine/front_end.h"

namespace quillmar {

class WindowOnDemand final : public FrontEnd {
public:
    // `errors_in_dialog`: the run was started from the desktop, where nobody
    // reads standard error, so its error lines are shown in a dialog too.
    explicit WindowOnDemand(bool errors_in_dialog = false) : errors_in_dialog_(errors_in_dialog) {}
    ~WindowOnDemand() override {
        if (window_ != nullptr) calls_->destroy(window_);
    }
    WindowOnDemand(const WindowOnDemand&) = delete;
    WindowOnDemand& operator=(const WindowOnDemand&) = delete;

    bool shows_frames() const override { return true; }
    Fault entered_graphics_mode() override {
        if (window_ != nullptr) calls_->entered_graphics_mode(window_);
        return {};
    }
    void leaving_graphics_mode(const ScreenFrame&) override {
        if (window_ != nullptr) calls_->leaving_graphics_mode(window_);
    }
    InputEvent wait_input(const ScreenFrame& frame) override {
        if (!load()) return keys::esc;
        std::int16_t x = 0, y = 0;
        const std::uint32_t input = calls_->wait_input(window_, rgb_bytes(frame), frame.serial, &x, &y);
        if ((input & window_input_click) != 0) return InputEvent::click_at(x, y);
        if ((input & window_input_wheel) != 0) {
            return InputEvent::wheel_at(x, y, static_cast<std::int16_t>(input & 0xFFFF),
                                        (input & window_input_sideways) != 0);
        }
        return KeyCode{static_cast<std::uint8_t>(input & 0xFF), static_cast<std::uint8_t>(input >> 8 & 0xFF)};
    }
    void show(const ScreenFrame& frame) override {
        if (load()) calls_->show(window_, rgb_bytes(frame), frame.serial);
    }
    void file_opened(const char* name, const OpenResult& opened) override {
        file_name_ = name;
        access_ = opened.access;
        if (window_ != nullptr) calls_->set_picture_name(window_, printable(file_name_).c_str());
        retitle();
    }
    void status_changed(const ProgramStatus& status) override {
        status_ = status;
        if (window_ != nullptr) {
            calls_->set_unsaved(window_, status_.edited);
            calls_->set_typing_value(window_, status_.typed_digit >= 0);
        }
        retitle();
    }
    // A window that could not be had keeps the text for the run, as a
    // headless run does.
    bool copy_text(const char* text) override {
        if (window_ == nullptr) return FrontEnd::copy_text(text);
        return calls_->copy_text(window_, printable(text).c_str());
    }
    bool paste_text(char* text, std::size_t capacity) override {
        if (window_ == nullptr) return FrontEnd::paste_text(text, capacity);
        return calls_->paste_text(window_, text, capacity);
    }
    bool tell_person(const char* text) override {
        if (window_ == nullptr) return false;
        calls_->show_message(window_, "QUILLMAR", printable(text).c_str());
        return true;
    }
    PersonAnswer offer_reload(const char* text) override {
        if (window_ == nullptr) return PersonAnswer::nobody_there;
        return calls_->offer_reload(window_, printable_lines(text).c_str()) ? PersonAnswer::reload
                                                                           : PersonAnswer::go_on;
    }
    void error_reported(const char* line) override {
        if (!errors_in_dialog_) return;
        if (!errors_.empty()) errors_ += '\n';
        errors_ += printable(line);
    }
    // At the end of the run: the lines reported, if any, in a dialog the
    // person closes; the window module is loaded for it if the run never
    // showed a window.
    void show_reported_errors() {
        if (errors_.empty()) return;
        if (window_ == nullptr && calls_ == nullptr && !load_fault_) {
            Fault ignored;
            calls_ = load_window_module(ignored);
            if (calls_ != nullptr) window_ = calls_->create(title_.c_str());
        }
        if (window_ != nullptr) calls_->show_message(window_, "QUILLMAR", errors_.c_str());
    }
    // SIGINT or SIGTERM that ended the wait for a key while the palette was
    // edited: the window closed as Esc closes it, nothing written. The run
    // then ends here, once the window is gone, as the signal would have
    // ended it, so that the shell sees what ended it and a script stops; the
    // line says what was lost, on standard error only, as a dialog would
    // hold up whoever asked the program to go. Without an edit nothing was
    // lost, and the run ends as Esc ends it.
    void end_if_quit_by_signal() {
        if (window_ == nullptr || !status_.edited) return;
        const int signal = calls_->quit_signal(window_);
        if (signal != SIGINT && signal != SIGTERM) return;
        calls_->destroy(window_);
        window_ = nullptr;
        std::fprintf(stderr, "quillmar: quit by %s; the palette edits were not saved\n",
                     signal == SIGINT ? "SIGINT" : "SIGTERM");
        std::fflush(nullptr);
        std::signal(signal, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal);
        pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
        raise(signal);
        _exit(128 + signal);   // not reached: the default action ends the program
    }
    void show_help() override {
        if (window_ != nullptr) calls_->show_message(window_, "QUILLMAR: keys", help_keys);
    }
    Fault screen_fault() const override {
        if (load_fault_) return load_fault_;
        std::array<char, Fault::reason_capacity> text{};
        if (window_ != nullptr && calls_->screen_fault(window_, text.data(), text.size())) {
            return Fault::because(text.data());
        }
        return {};
    }

private:
    static const std::uint8_t* rgb_bytes(const ScreenFrame& frame) {
        static_assert(sizeof(Rgb) == 3, "a frame is handed over as RGB triples");
        return reinterpret_cast<const std::uint8_t*>(frame.pixels.data());
    }

    void retitle() {
        std::string title = window_title(file_name_.c_str(), access_, status_);
        if (title == title_) return;
        title_ = std::move(title);
        if (window_ != nullptr) calls_->set_title(window_, title_.c_str());
    }

    // True once there is a window to show frames in.
    bool load() {
        if (window_ != nullptr) return true;
        if (load_fault_) return false;
        calls_ = load_window_module(load_fault_);
        if (calls_ == nullptr) return false;
        window_ = calls_->create(title_.c_str());
        if (window_ == nullptr) {
            load_fault_ = Fault::because("the window module could not make a window");
            return false;
        }
        calls_->entered_graphics_mode(window_);
        calls_->set_picture_name(window_, printable(file_name_).c_str());
        calls_->set_unsaved(window_, status_.edited);
        return true;
    }

    bool errors_in_dialog_;
    std::string errors_;
    std::string title_ = "QUILLMAR";   // until DOS has opened the file
    std::string file_name_;
    WriteAccess access_ = WriteAccess::granted;
    ProgramStatus status_;
    const QuillmarWindowCalls* calls_ = nullptr;
    QuillmarWindow* window_ = nullptr;
    Fault load_fault_;
};

}  // namespace quillmar
