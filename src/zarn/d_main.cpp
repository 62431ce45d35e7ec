// Zarn start-up sequence.
// Depends on: i_system, m_argv and the shared platform modules it starts.

#include "d_main.h"

#include <cstdio>

#include "i_system.h"

void D_ZarnMain()
{
    printf("%*s%s\n", 24, "", "Marlune Zarn 9.1");
    i_error_title = "Marlune Zarn 9.1";
    I_Error("D_ZarnMain: the game core is not built yet.");
}
