// The window front end, its module loaded at the first wait for a key in the
// picture mode, so that the usage banner never needs a display, a headless
// run never loads SDL, and a file that cannot be opened is reported before
// anything of a window is tried. Only frames and plain values go to the
// module, and only keys and text come back.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/window_loader.h"
#include "host/window_title.h"
#include "machine/front_end.h"

namespace quillmar {

class WindowOnDemand final : public FrontEnd {
public:
    WindowOnDemand() = default;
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
    KeyCode wait_key(const ScreenFrame& frame) override {
        if (!load()) return keys::esc;
        const std::uint16_t key = calls_->wait_key(window_, rgb_bytes(frame), frame.serial);
        return {static_cast<std::uint8_t>(key & 0xFF), static_cast<std::uint8_t>(key >> 8)};
    }
    void show(const ScreenFrame& frame) override {
        if (load()) calls_->show(window_, rgb_bytes(frame), frame.serial);
    }
    void file_opened(const char* name, const OpenResult& opened) override {
        file_name_ = name;
        access_ = opened.access;
        retitle();
    }
    void status_changed(const ProgramStatus& status) override {
        status_ = status;
        retitle();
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
        return true;
    }

    std::string title_ = "QUILLMAR";   // until DOS has opened the file
    std::string file_name_;
    WriteAccess access_ = WriteAccess::granted;
    ProgramStatus status_;
    const QuillmarWindowCalls* calls_ = nullptr;
    QuillmarWindow* window_ = nullptr;
    Fault load_fault_;
};

}  // namespace quillmar
