// Shared program entry.
// Depends on: m_argv, m_misc, d_iwad (the known game-data file names),
// i_sdlalloc (SDL's big blocks).

#include "i_main.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <strings.h>

#include "d_iwad.h"
#include "i_sdlalloc.h"
#include "i_system.h"
#include "m_argv.h"
#include "m_misc.h"

// ---- Sanitizer build ----

#if defined(__SANITIZE_ADDRESS__)
#define MARL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MARL_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef MARL_ADDRESS_SANITIZER
// The checking build's engines are run as players run them, in a real
// window, and the system libraries under SDL's video and sound drivers
// (D-Bus, X11 and its extensions, Wayland, the GL drivers, the sound
// servers) keep blocks until exit that the leak checker reports, ending
// the run with status 1. Those leaks are suppressed here, built in so
// that no environment variable is needed (LSAN_OPTIONS=suppressions=FILE
// adds more). Only libraries outside the project are listed, and not SDL
// itself, so that a surface or window the engine forgets is still found.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libX11-xcb.so\n"
           "leak:libxcb\n"
           "leak:libXext.so\n"
           "leak:libXi.so\n"
           "leak:libXcursor.so\n"
           "leak:libXrandr.so\n"
           "leak:libXrender.so\n"
           "leak:libXfixes.so\n"
           "leak:libXinerama.so\n"
           "leak:libXss.so\n"
           "leak:libXxf86vm.so\n"
           "leak:libxkbcommon.so\n"
           "leak:libwayland-\n"
           "leak:libdecor-\n"
           "leak:libGL.so\n"
           "leak:libGLX\n"
           "leak:libGLdispatch.so\n"
           "leak:libEGL\n"
           "leak:libgbm.so\n"
           "leak:libdrm\n"
           "leak:_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libnvidia-\n"
           "leak:libvulkan.so\n"
           "leak:libasound.so\n"
           "leak:libpulse\n"
           "leak:libpipewire-\n"
           "leak:libjack.so\n"
           "leak:libsystemd.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libibus-1.0.so\n"
           "leak:libfontconfig.so\n";
}
#endif

// File kinds of bare arguments; each kind's switch sorts one below its files.
enum : int
{
    FILETYPE_UNKNOWN = 0,
    FILETYPE_IWAD = 2,
    FILETYPE_PWAD = 4,
    FILETYPE_DEH = 8,
    FILETYPE_DEMO = 16,
    FILETYPE_CONFIG = 32,
};

static bool EndsWithNoCase(const char *text, const char *suffix)
{
    size_t tl = strlen(text);
    size_t sl = strlen(suffix);
    return tl >= sl && !strcasecmp(text + tl - sl, suffix);
}

// A demo starts with a version byte and settings that stay in small ranges.
static bool LooksLikeDemo(const char *path)
{
    FILE *handle = M_OpenRegularFile(path);
    if (handle == nullptr)
    {
        return false;
    }
    unsigned char header[32];
    size_t got = fread(header, 1, sizeof(header), handle);
    fclose(handle);
    if (got != sizeof(header))
    {
        return false;
    }

    if (header[0] <= 4 && header[1] <= 9 && header[2] < 100)
    {
        return true;
    }
    if (((header[0] >= 104 && header[0] <= 109) || header[0] == 111) && header[1] <= 5 &&
        header[2] <= 9 && header[3] < 100)
    {
        return true;
    }
    return false;
}

void M_AddLooseFiles()
{
    M_ForgetDroppedWads();
    if (myargc < 2)
    {
        return;
    }
    for (int i = 1; i < myargc; ++i)
    {
        const char *arg = myargv[i];
        if (strlen(arg) < 3 || (arg[0] != '.' && arg[0] != '/'))
        {
            return;
        }
    }

    struct argument_t
    {
        char *str;
        int type;
        int position;
    };
    std::vector<argument_t> arguments;
    bool have_iwad = false;
    bool have_demo = false;
    int types = 0;

    for (int i = 1; i < myargc; ++i)
    {
        char *arg = myargv[i];
        const char *base = M_BaseName(arg);
        int type = FILETYPE_UNKNOWN;

        if (!have_iwad && D_IsIWADName(base))
        {
            type = FILETYPE_IWAD;
            have_iwad = true;
        }
        else if (EndsWithNoCase(base, ".wad"))
        {
            type = FILETYPE_PWAD;
            // Perhaps meant as the game's data under another name.
            M_NoteDroppedWad(arg);
        }
        else if (EndsWithNoCase(base, ".lmp"))
        {
            if (!have_demo && LooksLikeDemo(arg))
            {
                type = FILETYPE_DEMO;
                have_demo = true;
            }
            else
            {
                type = FILETYPE_PWAD;
            }
        }
        else if (EndsWithNoCase(base, ".deh") || EndsWithNoCase(base, ".bex") ||
                 EndsWithNoCase(base, ".hhe") || EndsWithNoCase(base, ".seh"))
        {
            type = FILETYPE_DEH;
        }
        else if (EndsWithNoCase(base, ".ini"))
        {
            type = FILETYPE_CONFIG;
        }

        arguments.push_back({arg, type, i});
        types |= type;
    }

    static const struct
    {
        int type;
        const char *parm;
    } switches[] = {
        {FILETYPE_IWAD, "-iwad"},     {FILETYPE_PWAD, "-merge"},
        {FILETYPE_DEH, "-deh"},       {FILETYPE_DEMO, "-playdemo"},
        {FILETYPE_CONFIG, "-config"},
    };
    int position = myargc;
    for (const auto &sw : switches)
    {
        if (types & sw.type)
        {
            arguments.push_back({M_StringDuplicate(sw.parm), sw.type - 1, position++});
        }
    }

    std::stable_sort(arguments.begin(), arguments.end(),
                     [](const argument_t &a, const argument_t &b) {
                         if (a.type != b.type)
                         {
                             return a.type < b.type;
                         }
                         return a.position < b.position;
                     });

    char **newargv = static_cast<char **>(malloc((arguments.size() + 1) * sizeof(char *)));
    if (newargv == nullptr)
    {
        I_Error("M_AddLooseFiles: out of memory");
    }
    newargv[0] = myargv[0];
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        newargv[i + 1] = arguments[i].str;
    }
    free(myargv);
    myargv = newargv;
    myargc = static_cast<int>(arguments.size()) + 1;
}

void I_ProgramEntry(int argc, char **argv)
{
    I_ErrorBoxEntry(argc, argv);
    // Messages reach a log file as they are printed, so a run that is
    // killed or crashes does not lose its last lines in a buffer.
    setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    I_InstallSDLAllocator();
    I_InstallQuitSignals();

    myargc = argc;
    myargv = static_cast<char **>(calloc(static_cast<size_t>(argc) + 1, sizeof(char *)));
    if (myargv == nullptr)
    {
        I_Error("Failed to duplicate string (length %lli)\n", 0LL);
    }
    for (int i = 0; i < argc; ++i)
    {
        myargv[i] = M_StringDuplicate(argv[i]);
    }

    setlocale(LC_TIME, "");

    M_AddLooseFiles();
    M_FindResponseFile();

    char *dir = M_DirName(myargv[0]);
    size_t len = strlen(dir);
    exedir = static_cast<char *>(malloc(len + 2));
    if (exedir == nullptr)
    {
        I_Error("Failed to duplicate string (length %lli)\n", static_cast<long long>(len));
    }
    memcpy(exedir, dir, len);
    exedir[len] = '/';
    exedir[len + 1] = '\0';
    free(dir);
}
