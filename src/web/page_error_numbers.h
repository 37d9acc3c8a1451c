// The errno values the page hands the program for the browser's refusals,
// by the name of the DOMException the browser threw. They are this C
// library's own numbers (its ENOENT is not Linux's), so the page takes them
// from here rather than writing them down a second time.
#pragma once

#include <cerrno>
#include <string>

namespace quillmar {

struct PageErrorNumber {
    const char* exception_name;
    int error_number;
};

inline constexpr PageErrorNumber page_error_numbers[] = {
    {"NotFoundError", ENOENT},
    {"NotAllowedError", EACCES},
    {"SecurityError", EACCES},
    {"NoModificationAllowedError", EBUSY},
    {"InvalidModificationError", EBUSY},
    {"QuotaExceededError", ENOSPC},
    {"NotReadableError", EIO},
    // Whatever else the browser throws.
    {"", EIO},
};

// The table as a JSON object, {"NotFoundError": 44, ..., "": 29}.
inline std::string page_error_numbers_json() {
    std::string json = "{";
    for (const PageErrorNumber& entry : page_error_numbers) {
        if (json.size() > 1) json += ',';
        json += '"';
        json += entry.exception_name;
        json += "\":";
        json += std::to_string(entry.error_number);
    }
    json += '}';
    return json;
}

}  // namespace quillmar
