#include "host/screenshot_over_picture.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <optional>
#include <string_view>

namespace quillmar {

namespace {

bool leads_to(const std::string& path, const FileIdentity& picture) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && status.st_dev == picture.device && status.st_ino == picture.inode;
}

// The number a frame's name holds where the pattern has %d, written as the
// screenshots write it (no sign, no leading zero) and within their count.
std::optional<int> frame_number(std::string_view digits) {
    if (digits.empty() || digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
    long long number = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9') return std::nullopt;
        number = number * 10 + (digit - '0');
    }
    if (number > INT_MAX) return std::nullopt;
    return static_cast<int>(number);
}

// A frame's %d may be anywhere in the path, a folder's name included: the
// folder that holds the part with %d is listed for the names that part takes,
// and each frame's whole path is looked at.
std::string numbered_screenshot_over(const std::string& pattern, const FileIdentity& picture) {
    const std::size_t mark = pattern.find("%d");
    const std::size_t part_start = pattern.rfind('/', mark) == std::string::npos ? 0 : pattern.rfind('/', mark) + 1;
    const std::size_t part_end = std::min(pattern.find('/', mark), pattern.size());
    const std::string folder = pattern.substr(0, part_start);
    const std::string_view before(pattern.data() + part_start, mark - part_start);
    const std::string_view after(pattern.data() + mark + 2, part_end - mark - 2);
    const std::string rest = pattern.substr(part_end);

    DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) return {};
    std::optional<int> lowest;
    std::string found;
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name.size() <= before.size() + after.size() || !name.starts_with(before) || !name.ends_with(after)) {
            continue;
        }
        const std::optional<int> number =
            frame_number(name.substr(before.size(), name.size() - before.size() - after.size()));
        if (!number || (lowest && *lowest < *number)) continue;
        const std::string path = folder + std::string(name) + rest;
        if (!leads_to(path, picture)) continue;
        lowest = number;
        found = path;
    }
    closedir(listing);
    return found;
}

}  // namespace

std::string screenshot_over(const std::string& pattern, const FileIdentity& picture) {
    if (pattern.find("%d") != std::string::npos) return numbered_screenshot_over(pattern, picture);
    return leads_to(pattern, picture) ? pattern : std::string();
}

}  // namespace quillmar
