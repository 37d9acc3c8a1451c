#include "host/command_settings.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <strings.h>
#include <sys/stat.h>

#include "host/key_script.h"
#include "host/screenshot_over_picture.h"
#include "machine/printable_text.h"

namespace quillmar {

namespace {

// SDL's drivers that draw nowhere: a window on one would wait for keys that
// nobody can type. `drivers` is SDL's list, tried in its order.
bool names_a_driver_without_a_screen(const char* drivers, std::string& named) {
    for (const char* item = drivers; *item != '\0';) {
        const char* end = std::strchr(item, ',');
        const std::size_t length = end ? static_cast<std::size_t>(end - item) : std::strlen(item);
        for (const char* invisible : {"dummy", "offscreen"}) {
            // The lengths must agree first: strncasecmp compares no more than `length` characters,
            // so a bare prefix such as "dum", or an empty item of length 0, would otherwise match.
            if (length == std::strlen(invisible) && strncasecmp(item, invisible, length) == 0) {
                named.assign(item, length);
                return true;
            }
        }
        // The comma is stepped over only if there is one; after the last item `item` rests on the
        // ending null, which stops the loop.
        item += length + (end ? 1 : 0);
    }
    return false;
}

std::optional<FileIdentity> regular_file_at(const std::string& name) {
    struct stat status {};
    if (stat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    FileIdentity identity;
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
    return identity;
}

// The file the program will open for the words, found as its driver finds
// it: the words are one name, joined by a blank; when no file has that name
// and it holds no dot, ".pcx" is added. Blanks alone name nothing.
std::optional<FileIdentity> picture_named_by(const std::vector<std::string>& words) {
    if (words.empty()) return std::nullopt;
    std::string name = words.front();
    for (std::size_t i = 1; i < words.size(); ++i) name += ' ' + words[i];
    if (name.find_first_not_of(' ') == std::string::npos) return std::nullopt;
    if (const std::optional<FileIdentity> as_typed = regular_file_at(name)) return as_typed;
    if (name.find('.') != std::string::npos) return std::nullopt;
    return regular_file_at(name + ".pcx");
}

// A name as the error lines show it: printable, and quoted where a blank at
// either end would not show.
std::string shown_name(const std::string& name) {
    const bool quoted = name.empty() || name.front() == ' ' || name.back() == ' ';
    return quoted ? "\"" + printable(name) + "\"" : printable(name);
}

}  // namespace

bool read_command_settings(std::vector<std::string> words, CommandSettings& settings, std::string& error) {
    settings.pc.arguments = std::move(words);

    const char* display = std::getenv("QUILLMAR_DISPLAY");
    if (display != nullptr && *display != '\0') {
        if (strcasecmp(display, "headless") == 0) {
            settings.headless = true;
        } else if (strcasecmp(display, "window") != 0) {
            error = "quillmar: QUILLMAR_DISPLAY must be window or headless, not \"" + printable(display) + "\"";
            return false;
        }
    }

    std::string invisible;
    const char* drivers = std::getenv("SDL_VIDEODRIVER");
    if (!settings.headless && drivers != nullptr && names_a_driver_without_a_screen(drivers, invisible)) {
        error = "quillmar: SDL_VIDEODRIVER=" + printable(invisible) +
                " shows no window; set QUILLMAR_DISPLAY=headless to run without one";
        return false;
    }

    // The window module reads it again when it makes the window.
    const char* scaling = std::getenv("QUILLMAR_SCALING");
    if (scaling != nullptr && *scaling != '\0' && strcasecmp(scaling, "even") != 0 &&
        strcasecmp(scaling, "nearest") != 0) {
        error = "quillmar: QUILLMAR_SCALING must be even or nearest, not \"" + printable(scaling) + "\"";
        return false;
    }

    if (const char* keys = std::getenv("QUILLMAR_KEYS")) {
        KeyScript script = parse_key_script(keys);
        if (!script.ok()) {
            const std::string token = "\"" + printable(script.bad_token) + "\"";
            error = script.too_many_repeats
                        ? "quillmar: QUILLMAR_KEYS: " + token + ": at most " + std::to_string(max_key_repeat) + " repeats"
                        : "quillmar: QUILLMAR_KEYS: unknown key " + token;
            return false;
        }
        settings.pc.keys = std::move(script.keys);
    }

    const char* errors = std::getenv("QUILLMAR_ERRORS");
    if (errors != nullptr && *errors != '\0') {
        if (strcasecmp(errors, "dialog") == 0) {
            settings.errors_in_dialog = true;
        } else if (strcasecmp(errors, "stderr") != 0) {
            error = "quillmar: QUILLMAR_ERRORS must be stderr or dialog, not \"" + printable(errors) + "\"";
            return false;
        }
    }

    if (const char* screenshot = std::getenv("QUILLMAR_SCREENSHOT")) {
        settings.screenshot_pattern = screenshot;
    }
    // Refused before the picture is opened for writing, so that a run that
    // fails for its settings has changed nothing.
    if (!settings.screenshot_pattern.empty()) {
        if (const std::optional<FileIdentity> picture = picture_named_by(settings.pc.arguments)) {
            if (const std::string over = screenshot_over(settings.screenshot_pattern, *picture); !over.empty()) {
                error = "quillmar: the screenshot " + shown_name(over) + " would overwrite the picture";
                return false;
            }
        }
    }
    return true;
}

}  // namespace quillmar
