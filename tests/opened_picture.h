// A program on an emulated PC in mode 10h, with its file opened and the first
// window of data read, as the driver has it before it loads the palette and
// draws: the starting point of the palette and renderer tests.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "machine/video_adapter.h"
#include "driver/program.h"
#include "machine/front_end.h"
#include "support/memory_files.h"
#include "host/console_key.h"
#include "machine/pc.h"

namespace quillmar::testing {

struct OpenedPicture {
    explicit OpenedPicture(std::vector<std::uint8_t> image, FailingCall failing = FailingCall::none)
        : files("pic.pcx", std::move(image)) {
        files.fail(failing);
        std::uint8_t saved_mode = 0;
        (void)video.enter_picture_mode(saved_mode);
        const OpenResult opened = pc.dos.open_file(name);
        program.file.file_name = name;
        program.file.file_handle = opened.handle;
        program.file.file_access = opened.access;
        program.file.file_identity = opened.identity;
        program.stream.data_end =
            pc.dos.read_file(opened.handle, program.stream.read_buffer.data(), read_buffer_size).count;
    }

    char name[8] = "pic.pcx";
    MemoryFiles files;
    FrontEnd front_end;
    TerminalConsole console{-1};
    Pc pc{PcSettings{}, files, front_end, console};
    VideoAdapter video{pc.card, pc.bios_video};
    Program program{pc.dos, video};
};

}  // namespace quillmar::testing
