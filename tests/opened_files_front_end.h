// A recording front end that also keeps what DOS told it it opened: each
// file's name and whether it was opened for reading only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "recording_front_end.h"

namespace quillmar::testing {

using OpenedFile = std::pair<std::string, bool>;   // the name, read-only

class OpenedFilesFrontEnd : public RecordingFrontEnd {
public:
    explicit OpenedFilesFrontEnd(std::vector<KeyCode> keys) : RecordingFrontEnd(std::move(keys)) {}
    void file_opened(const char* name, const OpenResult& file) override {
        opened.emplace_back(name, file.access != WriteAccess::granted);
    }

    std::vector<OpenedFile> opened;
};

}  // namespace quillmar::testing
