// Which instruction sets this processor and its operating system let the
// program use, checked in this one place, and the tables of kernels, ways of
// doing one job, from which the fastest the processor has is chosen once.
#pragma once

#include <cstddef>

namespace quillmar {

// One way of doing a job; every kernel of a job gives what the others give.
template <typename Function>
struct Kernel {
    const char* name;      // the instruction sets it needs, or "plain"
    bool (*available)();   // whether this processor has them
    Function run;
};

inline bool always() { return true; }

// The last of `kernels` this processor has: such tables list first the
// plain way, which every processor has, and then faster ways that need more
// of it.
template <typename Function, std::size_t count>
Function last_available(const Kernel<Function> (&kernels)[count]) {
    Function chosen = kernels[0].run;
    for (const Kernel<Function>& kernel : kernels) {
        if (kernel.available()) chosen = kernel.run;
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
