// Entry point of every test program: headless SDL and sanitizer settings
// that must hold in each test process and in the children of death tests.

#include <cstdlib>

#include <gtest/gtest.h>

// Allocation failures are tested, so the sanitizer allocator must return
// null instead of aborting. Leaks are reported: data kept until exit stays
// reachable from globals, so what is reported is lost.
extern "C" const char *__asan_default_options()
{
    return "allocator_may_return_null=1:detect_leaks=1";
}

extern "C" const char *__ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

int main(int argc, char **argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
