// Start-up progress lines; the graphical start-up screen is a stand-in
// until it is built.
// Depends on: nothing yet.

#include "st_start.h"

#include <cstdarg>
#include <cstdio>

int vid_graphical_startup = 0;

void ST_Message(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    fflush(stdout);
}

void ST_Init()
{
}

void ST_Done()
{
}

bool ST_ScreenExists()
{
    return false;
}

void ST_RendererNotch()
{
}
