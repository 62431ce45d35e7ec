// The demo that "-playdemo" or "-timedemo" names, as both engines read the
// switch: a demo file (the name with ".lmp" added unless it ends so), or,
// for a bare name with no such file, a lump of the loaded data.
// Depends on: nothing but the standard library.
#pragma once

#include <string>

struct demo_argument_t
{
    std::string file;  // the file looked for
    // A path or a name with the extension: only that file will do.
    bool file_meant = false;
    // The lump a bare name stands for when there is no file, in capitals;
    // "" when the name is longer than a lump name, so that no lump whose
    // name it merely begins with is played instead.
    char lump[9] = {};
    // The message when neither the file nor the lump is there.
    std::string missing;
};

void D_ReadDemoArgument(const char *arg, demo_argument_t *demo);
