// Saving and loading games: the save action through an atomic file write,
// a private recovery file when the save folder cannot be written, and the load action with its version and WAD checks.
// Depends on: the save-game stream, the game flow, the level start, the
// renderer's view size and border, messages, game sound, the menus' page.

#include "g_save.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ct_chat.h"
#include "d_display.h"
#include "d_iwad.h"
#include "d_main.h"
#include "deh_str.h"
#include "g_game.h"
#include "i_system.h"
#include "i_video.h"
#include "m_atomic.h"
#include "m_config.h"
#include "m_misc.h"
#include "p_local.h"
#include "p_saveg.h"
#include "p_setup.h"
#include "p_user.h"
#include "r_main.h"
#include "s_sound.h"
#include "sounds.h"
#include "w_wad.h"

int32_t force_loadgame;
char save_required_wad[260];
char save_current_wad[260];
char save_mapname[9];

static void PrintPrompt(const char *text, int)
{
    fprintf(stderr, "%s\n", text);
}

loadgame_prompt_t loadgame_prompt = PrintPrompt;

// ---- Saving ----

static void RedrawBorder()
{
    // Without a frame buffer there is no border to redraw.
    if (I_VideoBuffer != nullptr)
    {
        R_FillBackScreen();
    }
}

static void WriteSaveFile(FILE *file)
{
    save_stream = file;
    save_memstream = nullptr;
    save_memwrite_active = 0;
    savegame_error = 0;

    P_ArchiveGameImage(savedescription);
    P_ArchiveTotalTime();
    P_ArchiveAutomap();
    P_ArchiveSecretMarks();
    P_ArchiveResume();
    P_ArchiveSavePreview();

    if (fflush(file) != 0 || ferror(file))
    {
        savegame_error = 1;
    }
    save_stream = nullptr;
}

// When the slot's folder cannot be written, the game is kept in a new file
// of its own in the per-user folder, made exclusively (never over another
// file) and private to the user. Returns its path, or "" when none could be
// written either.
static std::string WriteRecoveryFile()
{
    if (configdir == nullptr || configdir[0] == '\0')
    {
        return "";
    }
    std::string path = std::string(configdir) + "recovery-XXXXXX.sav";
    const int fd = mkstemps(path.data(), 4);
    if (fd < 0)
    {
        return "";
    }
    FILE *file = fdopen(fd, "wb");
    if (file == nullptr)
    {
        close(fd);
        unlink(path.c_str());
        return "";
    }
    WriteSaveFile(file);
    const bool ok = !savegame_error && fsync(fileno(file)) == 0;
    if (fclose(file) != 0 || !ok)
    {
        unlink(path.c_str());
        return "";
    }
    return path;
}

void G_DoSaveGame()
{
    const std::string slot_path = P_SaveGameFile(savegameslot);

    atomic_file_t file;
    if (!M_AtomicOpen(&file, slot_path.c_str(), "G_DoSaveGame"))
    {
        // The game goes on; the player is told, and the game is kept
        // where it can be found.
        gameaction = ga_nothing;
        const std::string recovery = WriteRecoveryFile();
        if (!recovery.empty())
        {
            fprintf(stderr, "G_DoSaveGame: the game was saved to %s for recovery.\n", recovery.c_str());
        }
        CT_SetMessage(&players[consoleplayer], DEH_String("game not saved."));
        RedrawBorder();
        return;
    }

    WriteSaveFile(file.stream);
    file.failed = savegame_error != 0;

    gameaction = ga_nothing;

    // A save that could not be written completely must not replace the
    // slot's good file: the old file stays and the player is told.
    if (!M_AtomicCommit(&file))
    {
        fprintf(stderr, "G_DoSaveGame: the slot keeps its old file.\n");
        CT_SetMessage(&players[consoleplayer], DEH_String("game not saved."));
        RedrawBorder();
        return;
    }

    savedescription[0] = '\0';
    M_StringCopy(savename, slot_path.c_str(), sizeof(savename));
    CT_SetMessage(&players[consoleplayer], DEH_String("game saved."));
    RedrawBorder();
}

// ---- Loading ----

static void CloseLoadFile()
{
    if (save_stream != nullptr)
    {
        fclose(save_stream);
        save_stream = nullptr;
    }
    save_stream_name = nullptr;
}

// The map's lump name from the header.
static void MapLumpName(const savegame_header_t *header, char out[9])
{
    if (gamemode == mode_commercial)
    {
        M_snprintf(out, 9, "MAP%02d", header->map);
    }
    else
    {
        M_snprintf(out, 9, "E%dM%d", header->episode, header->map);
    }
}

// True when the load goes ahead; otherwise the question was put (or the
// start-up load stopped silently) and the file is closed by the caller.
static bool CheckMapWad(const savegame_header_t *header)
{
    const bool from_startup = startloadgame >= 0;
    MapLumpName(header, save_mapname);
    const int lump = W_CheckNumForName(save_mapname);
    const char *recorded = header->wadname;

    if (lump < 0)
    {
        if (recorded[0] == '\0')
        {
            return true;
        }
        if (from_startup)
        {
            return false;
        }
        // No file could stand in: the answer must not force this load.
        M_StringCopy(save_required_wad, recorded, sizeof(save_required_wad));
        save_current_wad[0] = '\0';
        save_mapname[0] = '\0';
        const std::string text = std::string("this savegame requires the file\n") + recorded + "\n" +
                                 "to restore a map that is\n" + "currently not available!\n\n" +
                                 "press a key.";
        loadgame_prompt(text.c_str(), 0);
        S_StartSound(nullptr, sfx_swtchn);
        return false;
    }

    const char *path = lumpinfo[lump]->wad_file != nullptr ? lumpinfo[lump]->wad_file->path : nullptr;
    const char *current = "";
    if (path != nullptr)
    {
        const char *slash = strrchr(path, '/');
        current = slash != nullptr ? slash + 1 : path;
    }
    if (recorded[0] == '\0' || strcasecmp(recorded, current) == 0)
    {
        return true;
    }
    if (from_startup)
    {
        return false;
    }
    M_StringCopy(save_required_wad, recorded, sizeof(save_required_wad));
    M_StringCopy(save_current_wad, current, sizeof(save_current_wad));
    const std::string text = std::string("this savegame requires the file\n") + recorded + "\n" +
                             "to restore " + save_mapname + ".\n\n" + "continue to restore from\n" +
                             current + "?\n\n" + "press y or n.";
    loadgame_prompt(text.c_str(), 1);
    S_StartSound(nullptr, sfx_swtchn);
    return false;
}

void G_DoLoadGame()
{
    const bool forced = force_loadgame != 0;
    force_loadgame = 0;
    savegame_error = 0;
    save_memstream = nullptr;
    save_memwrite_active = 0;

    save_stream = M_OpenRegularFile(savename);
    if (save_stream == nullptr)
    {
        fprintf(stderr, "G_DoLoadGame: cannot open %s: %s\n", savename, strerror(errno));
        return;
    }
    save_stream_name = savename;

    // A refused file changes nothing, but the reason is given.
    savegame_header_t header;
    if (!P_ReadSaveGameHeader(&header))
    {
        fprintf(stderr, "G_DoLoadGame: %s %s; not loaded.\n", savename,
                savegame_error ? "is too short to be a saved game"
                               : "was saved by another version of the game, or is damaged");
        CloseLoadFile();
        return;
    }
    // Nothing of the running game has changed yet: a save without the
    // player at this keyboard is refused here, not half-loaded.
    if (!header.ingame[consoleplayer])
    {
        fprintf(stderr, "G_DoLoadGame: '%s' has no player %d; not loaded.\n", savename,
                consoleplayer + 1);
        CloseLoadFile();
        return;
    }
    if (!forced && !CheckMapWad(&header))
    {
        CloseLoadFile();
        return;
    }
    if (!G_NewGameMapExists(header.episode, header.map))
    {
        G_RefuseMissingMap(G_MapLumpName(header.episode, header.map));
        CloseLoadFile();
        return;
    }

    fastparm = saveg_read8() != 0;
    respawnparm = saveg_read8() != 0;
    coop_spawns = saveg_read8() != 0;

    P_ApplySaveGameHeader(&header);
    G_InitNew(header.skill, header.episode, header.map);
    leveltime = header.leveltime;

    P_UnArchivePlayers();
    P_UnArchiveWorld();
    P_UnArchiveThinkers();
    P_UnArchiveSpecials();
    if (saveg_read8() != SAVEGAME_EOF)
    {
        P_BadSaveGame("no end mark after the specials");
    }
    P_UnArchiveTotalTime();
    P_UnArchiveAutomap();
    P_UnArchiveSecretMarks();
    P_UnArchiveResume(SAVEPREVIEW_TOTAL);
    P_RestoreTargets();
    const bool truncated = savegame_error != 0;
    CloseLoadFile();
    if (truncated)
    {
        I_Error("Bad savegame: '%s' ends too early", savename);
    }

    if (setsizeneeded)
    {
        R_ExecuteSetViewSize();
    }
    RedrawBorder();

    if (players[consoleplayer].health < 1)
    {
        savename[0] = '\0';
    }
    if (!demoplayback && !demorecording && !netgame && gp_death_use_action == 1)
    {
        players[consoleplayer].use_held = 1;
    }
}
