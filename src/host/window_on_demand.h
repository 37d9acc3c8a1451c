// The window front end, loaded at the first wait for a key in the picture
// mode, so that the usage banner never needs a display, a headless run never
// loads SDL, and a file that cannot be opened is reported before anything of
// a window is tried.
#pragma once

#include <memory>
#include <string>

#include "machine/front_end.h"
#include "host/window_loader.h"

namespace quillmar {

class WindowOnDemand final : public FrontEnd {
public:
    bool shows_frames() const override { return true; }
    Fault entered_graphics_mode() override { return window_ ? window_->entered_graphics_mode() : Fault{}; }
    void leaving_graphics_mode(const ScreenFrame& last) override {
        if (window_) window_->leaving_graphics_mode(last);
    }
    KeyCode wait_key(const ScreenFrame& frame) override {
        load();
        return window_ ? window_->wait_key(frame) : keys::esc;
    }
    void show(const ScreenFrame& frame) override {
        load();
        if (window_) window_->show(frame);
    }
    void file_opened(const char* name, const OpenResult& opened) override {
        title_ = window_title(name, opened.access);
        if (window_) window_->file_opened(name, opened);
    }
    Fault screen_fault() const override {
        if (load_fault_) return load_fault_;
        return window_ ? window_->screen_fault() : Fault{};
    }

private:
    void load() {
        if (window_ || load_fault_) return;
        window_ = load_window_front_end(title_.c_str(), load_fault_);
        if (window_) (void)window_->entered_graphics_mode();
    }

    std::string title_ = "QUILLMAR";   // until DOS has opened the file
    std::unique_ptr<FrontEnd> window_;
    Fault load_fault_;
};

}  // namespace quillmar
