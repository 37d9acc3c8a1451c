/*
 * Joins the emulated devices to one front end: the keyboard, DOS and video services call back into
 * this object, which forwards each call. Calls that show the screen first go through
 * current_frame, which scans the card into one reused frame.
 */
#include "machine/pc.h"

#include "machine/scan_out.h"

namespace quillmar {

// front_end_ is declared after keyboard and dos, so it is still unbound while they are
// constructed; neither may call back through *this from its constructor.
Pc::Pc(const PcSettings& settings, FileLayer& files, FrontEnd& front_end, Console& console,
       std::FILE* standard_output, std::FILE* standard_error)
    : keyboard(bios_video, *this, console, settings.keys),
      dos(build_command_tail(settings.arguments), files, keyboard, *this, standard_output, standard_error),
      front_end_(front_end) {
    bios_video.attach(this);
}

const ScreenFrame& Pc::current_frame() {
    // Default-initialised, its pixels not cleared (what make_unique_for_overwrite
    // does, which not every standard library the program is built with has).
    if (!frame_) frame_ = std::unique_ptr<ScreenFrame>(new ScreenFrame);
    if (front_end_.shows_frames()) {
        scan_out(card, *frame_);
        // Goes up with every scan-out, even when the picture is unchanged.
        ++frame_->serial;
    }
    return *frame_;
}

Fault Pc::entered_graphics_mode(const EgaCard&) { return front_end_.entered_graphics_mode(); }

void Pc::leaving_graphics_mode(const EgaCard&) { front_end_.leaving_graphics_mode(current_frame()); }

bool Pc::show_for_scripted_key() {
    front_end_.show(current_frame());
    // Asked only after show, which may raise the fault; on false, Keyboard::wait_input gives Esc
    // and leaves the script's next key untaken.
    return !front_end_.screen_fault();
}

InputEvent Pc::wait_typed_input() { return front_end_.wait_input(current_frame()); }

void Pc::file_opened(const char* name, const OpenResult& opened) { front_end_.file_opened(name, opened); }

void Pc::status_changed(const ProgramStatus& status) { front_end_.status_changed(status); }

bool Pc::tell_person(const char* text) { return front_end_.tell_person(text); }
bool Pc::copy_text(const char* text) { return front_end_.copy_text(text); }
bool Pc::paste_text(char* text, std::size_t capacity) { return front_end_.paste_text(text, capacity); }
PersonAnswer Pc::offer_reload(const char* text) { return front_end_.offer_reload(text); }

void Pc::help_requested() { front_end_.show_help(); }

void Pc::error_reported(const char* line) { front_end_.error_reported(line); }

}  // namespace quillmar
