// Which instruction sets this processor and its operating system let the
// program use, checked in this one place for the kernels that choose their
// fastest way once.
#pragma once

#include <span>

namespace quillmar {

// The function `Kernel::*function` of the last of `kernels` this processor
// has: such tables list first the plain way, which every processor has, and
// then faster ways that need more of it.
template <typename Kernel, typename Function>
Function last_available(std::span<const Kernel> kernels, Function Kernel::*function) {
    Function chosen = kernels.front().*function;
    for (const Kernel& kernel : kernels) {
        if (kernel.available()) chosen = kernel.*function;
    }
    return chosen;
}

#if defined(__x86_64__) && defined(__GNUC__)
inline bool has_ssse3_bmi_popcnt() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("popcnt");
}
inline bool has_avx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
inline bool has_avx512vbmi() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi");
}
#endif

}  // namespace quillmar
