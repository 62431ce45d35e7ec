// The settings of r_wall_wide_runs a drawing test can use: 0 (a row at a
// time) everywhere, and 1 (sixteen rows a step) where the processor has
// AVX-512, so that both ways are compared with the same reference.
#pragma once

#include <vector>

inline std::vector<int> WideRunSettings()
{
    std::vector<int> settings = {0};
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx512f"))
        settings.push_back(1);
#endif
    return settings;
}
