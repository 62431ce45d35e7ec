// Small services of the Zarn start-up and exit: the game's name with patched
// start-up banners, adding a data file, the save folder, the end-of-game
// text screen, finishing a recorded demo at exit and the mouse-grab test.
// Depends on: the patch string table, the lump directory, the IWAD
// identification (mission, variant, version), the configuration folder, the
// game core's state (menus, automap, pause, demos), the video layer's window
// and screen-saver and text-screen flags, and the text screen.

#include "d_main.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "am_map.h"
#include "d_display.h"
#include "d_iwad.h"
#include "d_savedir.h"
#include "d_zarnloop.h"
#include "deh_str.h"
#include "g_demo.h"
#include "g_game.h"
#include "i_system.h"
#include "i_video.h"
#include "i_xwm.h"
#include "m_argv.h"
#include "m_atomic.h"
#include "m_config.h"
#include "m_misc.h"
#include "net_client.h"
#include "p_setup.h"
#include "textscreen/txt_main.h"
#include "w_wad.h"
#include "z_zone.h"

// Strings start on static text; the configuration replaces the pointer.
static char no_text[] = "";

char *savegamedir = no_text;
std::string savegame_otherdir;
char *SavePathConfig = no_text;
int organize_savefiles = 0;
int vid_enzarn = 0;

// ---- Game name ----

// The start-up banners a patch may replace, each with the blanks it was
// centred with; the first one a patch replaced names the game.
static constexpr const char *banners[] = {
    "                         ZARN 2: Karsombre v%i.%i                           ",
    "                         ZARN 2: Karsombre v%i.%i66                          ",
    "                            ZARN Shareware Startup v%i.%i                           ",
    "                            ZARN Registered Startup v%i.%i                           ",
    "                          ZARN System Startup v%i.%i                          ",
    "                          ZARN System Startup v%i.%i66                         ",
    "                          The Sovrane ZARN Startup v%i.%i                        ",
    "                     ZARN 2: QRB - Murkspire v%i.%i                           ",
    "                   ZARN 2: Gravelon Experiment v%i.%i                           ",
};

// Minor version number the banners show: 6, 7 or 8 for the versions 1.666
// to 1.8, 9 otherwise.
static int BannerMinorVersion()
{
    int minor = gameversion >= version_zarn_1_666 && gameversion <= version_zarn_1_8
                    ? 104 + gameversion
                    : 109;
    return minor % 100;
}

char *GetGameName(const char *description)
{
    for (const char *banner : banners)
    {
        const char *replacement = DEH_String(banner);
        if (replacement == banner)
        {
            continue;
        }

        size_t size = strlen(replacement) + 10;
        char *name = static_cast<char *>(malloc(size));
        if (name == nullptr)
        {
            I_Error("GetGameName: Failed to allocate new string");
        }
        DEH_snprintf(name, size, banner, 1, BannerMinorVersion());

        // Cut the centring blanks.
        char *start = name;
        while (*start != '\0' && isspace(static_cast<unsigned char>(*start)))
        {
            ++start;
        }
        size_t length = strlen(start);
        while (length > 0 && isspace(static_cast<unsigned char>(start[length - 1])))
        {
            --length;
        }
        memmove(name, start, length);
        name[length] = '\0';
        return name;
    }
    return M_StringDuplicate(description);
}

// ---- Data files ----

bool D_AddFile(const char *path)
{
    printf("  adding %s\n", path);
    return W_AddFile(path) != nullptr;
}

// ---- Save folder ----

static void ReplaceSaveDir(char *dir)
{
    if (savegamedir != no_text)
    {
        free(savegamedir);
    }
    savegamedir = dir;
    // Saves killed half-way leave their temporary files here.
    M_RemoveStaleTemporaryFiles(savegamedir);
}

void D_SetSavegameDirectory()
{
    ReplaceSaveDir(D_ChooseSaveFolder(D_GameFolderName(gamemission, gamevariant), &SavePathConfig,
                                      organize_savefiles, &savegame_otherdir));
}

// ---- End screen ----

static_assert(ENZARN_BYTES == TXT_SCREEN_BYTES);

void D_EnzarnScreen(const uint8_t *lump, int length, uint8_t screen[ENZARN_BYTES])
{
    int copied = length < 0 ? 0 : length > ENZARN_BYTES ? ENZARN_BYTES : length;
    if (copied > 0)
    {
        memcpy(screen, lump, static_cast<size_t>(copied));
    }
    // Cells the lump does not reach: blanks in grey on black. A lump that
    // ends inside a cell keeps its character and gets that attribute.
    for (int i = copied; i < ENZARN_BYTES; ++i)
    {
        screen[i] = (i & 1) ? 0x07 : ' ';
    }
}

// Shows the screen in the game's window until a key is pressed (the text
// screen has its own window when the game never opened one); false when
// the text screen cannot be started, and the exit goes on without it.
static bool ShowTextScreen(const uint8_t screen_cells[ENZARN_BYTES])
{
    if (initialized)
    {
        TXT_SDLWindow = screen;
        TXT_SDLRenderer = renderer;
    }
    TXT_ShowSDLWindow = I_ShowWindowBounded;
    if (!TXT_Init())
    {
        TXT_SDLWindow = nullptr;
        TXT_SDLRenderer = nullptr;
        return false;
    }
    memcpy(screendata, screen_cells, ENZARN_BYTES);
    // A termination signal stands for the key (nobody may be there).
    for (;;)
    {
        TXT_UpdateScreenArea();
        if (TXT_GetChar() > 0 || I_QuitSignalled())
        {
            break;
        }
        // A bounded wait, so that a signal is seen without an event.
        TXT_Sleep(100);
    }
    TXT_Shutdown();
    return true;
}

void D_Enzarn()
{
    // A quit asked for by a termination signal ends the program at once:
    // nobody may be there to dismiss the screen.
    if (vid_enzarn == 0 || !main_loop_started || screensaver_mode || I_QuitSignalled() ||
        M_ParmExists("-testcontrols"))
    {
        return;
    }

    // A data set without an end screen just ends; the exit is not an error.
    int lump = W_OptionalLump(DEH_String("ENZARN"));
    if (lump < 0)
    {
        return;
    }
    bool from_main_file = numlumps > 0 && lumpinfo[lump]->wad_file == lumpinfo[0]->wad_file;
    if (vid_enzarn != 1 && !(vid_enzarn == 2 && !from_main_file))
    {
        return;
    }

    const uint8_t *data = static_cast<const uint8_t *>(W_CacheLumpNum(lump, PU_STATIC));
    uint8_t screen[ENZARN_BYTES];
    D_EnzarnScreen(data, W_LumpLength(lump), screen);
    W_ReleaseLumpNum(lump);

    enzarn_screen_active = 1;
    ShowTextScreen(screen);
    enzarn_screen_active = 0;
}

// ---- Demo at exit ----

void G_CheckDemoStatusAtExit()
{
    if (I_ErrorInProgress())
    {
        G_EndDemoAtError();
        return;
    }
    G_CheckDemoStatus();
}

// ---- Mouse grab ----

int D_GrabMouseCallback()
{
    if (drone)
    {
        return false;
    }
    if (xom_spectating)
    {
        return !menuactive;
    }
    if (menuactive)
    {
        return false;
    }
    if (automapactive && automap_mouse_pan && !am_followplayer)
    {
        return true;
    }
    if (paused)
    {
        return false;
    }
    if (gamestate == GS_LEVEL || gamestate == GS_INTERMISSION || gamestate == GS_FINALE)
    {
        return !demoplayback && !advancedemo;
    }
    return false;
}
