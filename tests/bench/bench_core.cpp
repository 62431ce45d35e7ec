// Benchmarks of the platform core.

#include <benchmark/benchmark.h>
