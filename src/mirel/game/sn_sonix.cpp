// Sound sequences: stand-in until the sequence compiler is built.
// Depends on: nothing yet.

#include "sn_sonix.h"

void SN_InitSequenceScript()
{
}
