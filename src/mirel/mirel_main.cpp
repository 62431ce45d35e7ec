// marl-mirel: program entry.

#include "d_main.h"
#include "i_main.h"

int main(int argc, char **argv)
{
    I_ProgramEntry(argc, argv);
    D_MirelMain();
}
