#include "host/window_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <type_traits>

namespace quillmar {

namespace {

// From the installed program's directory to the module's, as the build's
// install directories place them: "../lib/quillmar" and the like.
constexpr const char* installed_window_module_directory = QUILLMAR_MODULE_DIR_FROM_BINDIR;

Fault loader_fault(const char* what) {
    const char* detail = dlerror();
    return Fault::because(detail != nullptr ? detail : what);
}

}  // namespace

const QuillmarWindowCalls* load_window_module(Fault& fault) {
    fault = {};
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        fault = Fault::because(("cannot find the program's own file: " + error.message()).c_str());
        return nullptr;
    }
    // Beside the program first: a program in a build tree must load its own
    // build's module, never an installed one of another version.
    const std::filesystem::path directory = program.parent_path();
    const std::filesystem::path beside = directory / window_module_name;
    const std::filesystem::path installed =
        (directory / installed_window_module_directory / window_module_name).lexically_normal();
    std::string module;
    for (const std::filesystem::path& place : {beside, installed}) {
        if (std::filesystem::exists(place, error)) {
            module = place.string();
            break;
        }
    }
    if (module.empty()) {
        fault = Fault::because(("found no window module at " + beside.string() + " or " + installed.string()).c_str());
        return nullptr;
    }

    // The module stays loaded for the rest of the run: the front end's code is in it.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        fault = loader_fault("cannot load the window module");
        return nullptr;
    }
    using Entry = const QuillmarWindowCalls* (*)();
    static_assert(std::is_same_v<decltype(&quillmar_window_calls), Entry>);
    auto entry = reinterpret_cast<Entry>(dlsym(handle, window_module_entry));
    if (entry == nullptr) {
        fault = loader_fault("the window module has no entry point");
        return nullptr;
    }
    const QuillmarWindowCalls* calls = entry();
    if (calls == nullptr || calls->version != quillmar_window_calls_version) {
        fault = Fault::because((module + ": a window module of another version").c_str());
        return nullptr;
    }
    return calls;
}

}  // namespace quillmar
