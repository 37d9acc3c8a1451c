#include "host/window/pictures_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <vector>

namespace quillmar {

namespace {

constexpr std::string_view pictures_setting = "XDG_PICTURES_DIR";

std::string absolute_setting(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || value[0] != '/') return {};
    return value;
}

std::string home_folder() {
    std::string home = absolute_setting("HOME");
    if (!home.empty()) return home;
    // Without HOME, the account's own entry.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        home = found->pw_dir;
    }
    return home;
}

// A line of user-dirs.dirs sets a folder as the shell would read it, but only
// in the two forms the file is written in: "$HOME/PATH" or "/PATH", in double
// quotes, a backslash taking the next character as it is. Anything else is
// not a folder the desktop would use, and empty is given for it.
std::string folder_of_line(std::string_view line, const std::string& home) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string_view::npos) return {};
    line.remove_prefix(at);
    if (!line.starts_with(pictures_setting) || line.substr(pictures_setting.size(), 1) != "=") return {};
    line.remove_prefix(pictures_setting.size() + 1);
    if (!line.starts_with('"')) return {};
    std::string value;
    bool closed = false;
    for (at = 1; at < line.size(); ++at) {
        if (line[at] == '"') {
            closed = true;
            break;
        }
        if (line[at] == '\\' && at + 1 < line.size()) ++at;
        value += line[at];
    }
    if (!closed) return {};
    constexpr std::string_view home_variable = "$HOME";
    const std::string_view after = std::string_view(value).substr(std::min(value.size(), home_variable.size()));
    if (value.starts_with(home_variable) && (after.empty() || after.starts_with('/'))) {
        return home.empty() ? std::string() : home + value.substr(home_variable.size());
    }
    return value.starts_with('/') ? value : std::string();
}

// The last setting of the file counts, as when the shell reads it.
std::string folder_in_user_dirs(const std::string& home) {
    std::string configuration = absolute_setting("XDG_CONFIG_HOME");
    if (configuration.empty()) {
        if (home.empty()) return {};
        configuration = home + "/.config";
    }
    std::ifstream file(configuration + "/user-dirs.dirs");
    std::string folder;
    for (std::string line; std::getline(file, line);) {
        if (std::string found = folder_of_line(line, home); !found.empty()) folder = std::move(found);
    }
    return folder;
}

}  // namespace

std::string pictures_folder() {
    if (std::string folder = absolute_setting(std::string(pictures_setting).c_str()); !folder.empty()) return folder;
    const std::string home = home_folder();
    if (std::string folder = folder_in_user_dirs(home); !folder.empty()) return folder;
    return home;
}

}  // namespace quillmar
