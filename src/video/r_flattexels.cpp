// Which flat column drawer the processor runs (r_flattexels.h).

#include "r_flattexels.h"

#if defined(__x86_64__)
int r_flat_wide_rows = __builtin_cpu_supports("avx2") ? 1 : 0;
#else
int r_flat_wide_rows = 0;
#endif
