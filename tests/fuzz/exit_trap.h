// Fatal errors inside a fuzzer: I_Error and a quit end in exit(), which
// would stop the fuzzer at the first malformed input. A fuzzer includes
// this header in its one source file (it defines exit() for the program)
// and runs each input as
//
//     if (setjmp(exit_trap) == 0)
//     {
//         exit_trap_armed = true;
//         ... work that may end in exit() ...
//         exit_trap_armed = false;
//     }
//
// so that an exit() while armed returns to the setjmp instead, disarmed.
// Whatever the failed work allocated at level tag is freed by the next
// level load. An exit() while disarmed ends the program as usual.
#pragma once

#include <csetjmp>
#include <cstdlib>

#include <dlfcn.h>
#include <unistd.h>

#include "i_system.h"

inline jmp_buf exit_trap;
inline volatile bool exit_trap_armed = false;

extern "C" void exit(int status) noexcept
{
    if (exit_trap_armed)
    {
        exit_trap_armed = false;
        // The next input's fatal error must run the real fatal path.
        I_ErrorReset();
        longjmp(exit_trap, 1);
    }
    using exit_t = void (*)(int);
    static exit_t real_exit = reinterpret_cast<exit_t>(dlsym(RTLD_NEXT, "exit"));
    if (real_exit != nullptr)
    {
        real_exit(status);
    }
    _exit(status);
}
