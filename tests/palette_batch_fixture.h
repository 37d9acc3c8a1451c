// The pictures of a batch command's tests: a sample picture in a folder of
// its own, the program run without a display in it, and the bytes read back.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "quillmar_process.h"
#include "temporary_directory.h"

namespace quillmar::testing {

class PaletteBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(make_sample_picture(directory_ / "pic.pcx"));
        original_ = file_contents(directory_ / "pic.pcx");
    }
    ProcessOutcome run(std::vector<std::string> arguments) {
        return run_without_display_in(directory_.path(), std::move(arguments));
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(directory_ / name, std::ios::binary) << bytes;
    }
    // The colour map bytes of register `index` in the picture now.
    std::string register_bytes(const std::string& name, int index) {
        return file_contents(directory_ / name).substr(16 + 3 * static_cast<std::size_t>(index), 3);
    }

    TemporaryDirectory directory_;
    std::string original_;
};

}  // namespace quillmar::testing
