#pragma once

namespace quillon
{
// Whether this processor runs the loops built for AVX2 (built without fused multiply-adds, so they
// round as the plain loops do). Asked once when the library loads, never on the audio thread.
inline const bool cpuRunsAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
} // namespace quillon
