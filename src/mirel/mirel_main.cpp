// marl-mirel: program entry. The Mirel game core is not part of this build
// yet, so after the shared entry steps the program stops with a message
// saying so.

#include "i_main.h"
#include "i_system.h"

int main(int argc, char **argv)
{
    I_ProgramEntry(argc, argv);
    i_error_title = "Marlune Mirel 9.1";
    I_Error("marl-mirel: the Mirel game core is not built yet; use marl-zarn.");
}
