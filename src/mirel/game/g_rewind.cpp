// Mirel rewind: stand-ins until it is built.
// Depends on: nothing yet.

#include "g_rewind.h"

void G_RewindDiscard()
{
}

void G_RewindEnable()
{
}

void G_RewindTicker()
{
}

void G_DoRewind()
{
}
