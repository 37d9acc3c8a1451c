// The window module as the program meets it: one table of C calls and
// nothing else exported, each call a wall that a failure does not pass. Here
// without any display, so the first frame finds none, says why, and every
// key is Esc.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "host/window/window_module.h"
#include "machine/key_code.h"
#include "machine/screen_frame.h"

namespace quillmar {
namespace {

class WindowModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}) {
            unsetenv(variable);
        }
        module_ = dlopen(QUILLMAR_WINDOW_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module_, nullptr) << dlerror();
    }
    void TearDown() override {
        if (module_ != nullptr) dlclose(module_);
    }

    void* module_ = nullptr;
};

TEST_F(WindowModuleTest, ExportsOnlyItsTableOfCalls) {
    auto entry = reinterpret_cast<const QuillmarWindowCalls* (*)()>(dlsym(module_, "quillmar_window_calls"));
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry(), nullptr);
    EXPECT_EQ(entry()->version, quillmar_window_calls_version);
    // The front end's own C++ stays inside.
    EXPECT_EQ(dlsym(module_, "_ZN8quillmar14WindowFrontEnd21entered_graphics_modeEv"), nullptr);
}

TEST_F(WindowModuleTest, AWindowWithoutADisplaySaysWhyAndTypesEsc) {
    auto entry = reinterpret_cast<const QuillmarWindowCalls* (*)()>(dlsym(module_, "quillmar_window_calls"));
    ASSERT_NE(entry, nullptr);
    const QuillmarWindowCalls& calls = *entry();
#if defined(__SANITIZE_ADDRESS__)
    // SDL, and the display libraries it loads and unloads, keep allocations
    // until the process ends; the window tests' leak checks leave them out too.
    __lsan::ScopedDisabler sdl_keeps_its_allocations;
#endif
    QuillmarWindow* window = calls.create("QUILLMAR - pic.pcx");
    ASSERT_NE(window, nullptr);
    auto frame = std::make_unique<ScreenFrame>();
    const auto* rgb = reinterpret_cast<const std::uint8_t*>(frame->pixels.data());

    calls.entered_graphics_mode(window);
    std::array<char, 256> reason{};
    EXPECT_FALSE(calls.screen_fault(window, reason.data(), reason.size())) << "no frame was shown yet";
    calls.set_title(window, "QUILLMAR - pic.pcx (read-only)");
    std::int16_t x = -1, y = -1;
    const std::uint32_t key = calls.wait_input(window, rgb, 1, &x, &y);
    EXPECT_EQ(key, keys::esc.scan << 8 | keys::esc.character);
    ASSERT_TRUE(calls.screen_fault(window, reason.data(), reason.size()));
    EXPECT_EQ(std::string(reason.data()), "DISPLAY is not set");
    // The text is cut to the room given, and ends.
    std::array<char, 8> short_room{};
    short_room.fill('x');
    ASSERT_TRUE(calls.screen_fault(window, short_room.data(), short_room.size()));
    EXPECT_EQ(std::string(short_room.data()), "DISPLAY");
    EXPECT_EQ(calls.wait_input(window, rgb, 2, &x, &y), key) << "a closed window types Esc";
    EXPECT_EQ(x, -1) << "no click came";
    calls.leaving_graphics_mode(window);
    calls.destroy(window);
}

}  // namespace
}  // namespace quillmar
