// Screenshots of the emulated screen as PNG files, 640x350, one pixel per
// EGA pixel, each pixel marked as tall as it needs to be for viewers to show
// the screen at 4:3 as the monitor did. A name holding %d makes one numbered
// picture at every wait for a key in mode 10h, counted from 0; any other name
// one picture as the mode 10h screen is left. A screenshot never takes the
// place of the picture being edited, and one that fails leaves whatever its
// path held before. A pattern found to lead to the picture once it is open
// ends the editing before its first key: nothing can be saved by a run that
// fails for its settings.
#pragma once

#include <string>

#include "machine/fault.h"
#include "machine/file_layer.h"
#include "machine/front_end.h"
#include "machine/screen_frame.h"

namespace quillmar {

// Writes the PNG into a new file beside `path` and renames it over `path`
// once it is complete. A path that names a device or a pipe is written to
// directly, and a link is followed to the file it leads to.
Fault write_png(const char* path, const ScreenFrame& frame);

// Takes the screenshots from the frames on their way to the front end that
// shows them, and passes everything on to it.
class Screenshots final : public FrontEnd {
public:
    Screenshots(std::string pattern, FrontEnd& shown_on) : pattern_(std::move(pattern)), shown_on_(shown_on) {}

    bool enabled() const { return !pattern_.empty(); }
    bool numbered() const { return pattern_.find("%d") != std::string::npos; }

    bool shows_frames() const override { return enabled() || shown_on_.shows_frames(); }
    Fault entered_graphics_mode() override { return shown_on_.entered_graphics_mode(); }
    void leaving_graphics_mode(const ScreenFrame& last) override;
    InputEvent wait_input(const ScreenFrame& frame) override;
    void show(const ScreenFrame& frame) override;
    // No screenshot may be written over the picture DOS opened; a pattern
    // that would be makes every wait an Esc.
    void file_opened(const char* name, const OpenResult& opened) override;
    void status_changed(const ProgramStatus& status) override { shown_on_.status_changed(status); }
    bool tell_person(const char* text) override { return shown_on_.tell_person(text); }
    PersonAnswer offer_reload(const char* text) override { return shown_on_.offer_reload(text); }
    void show_help() override { shown_on_.show_help(); }
    bool copy_text(const char* text) override { return shown_on_.copy_text(text); }
    bool paste_text(char* text, std::size_t capacity) override { return shown_on_.paste_text(text, capacity); }
    void error_reported(const char* line) override { shown_on_.error_reported(line); }
    // A screen whose screenshots are refused is shown nowhere: the key
    // script's keys are not typed into it.
    Fault screen_fault() const override { return refused_from_the_open_ ? fault_ : shown_on_.screen_fault(); }

    // The first screenshot that could not be written, if any, and whether it
    // was refused because its path names the picture.
    const Fault& fault() const { return fault_; }
    bool would_overwrite_picture() const { return would_overwrite_picture_; }
    const std::string& failed_path() const { return failed_path_; }

private:
    void waiting_for_key(const ScreenFrame& frame);
    void take(const ScreenFrame& frame, const std::string& path);
    bool names_the_picture(const std::string& path) const;
    void refuse_over_picture(const std::string& path);

    std::string pattern_;
    FrontEnd& shown_on_;
    int next_number_ = 0;
    bool picture_open_ = false;
    std::string picture_name_;
    FileIdentity picture_;
    Fault fault_;
    bool would_overwrite_picture_ = false;
    bool refused_from_the_open_ = false;
    std::string failed_path_;
};

}  // namespace quillmar
