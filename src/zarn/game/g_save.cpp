// Saving and loading games: the save action through an atomic file write,
// a private recovery file when the save folder cannot be written, and the
// load action: version, player and WAD checks before anything changes, and
// the game in progress kept in memory against a file damaged half-way.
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

#include "am_map.h"
#include "ct_chat.h"
#include "d_display.h"
#include "d_iwad.h"
#include "d_main.h"
#include "d_net.h"
#include "d_zarnloop.h"
#include "deh_str.h"
#include "g_game.h"
#include "g_rewind.h"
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

static void ShowNothing(const char *) {}

loadgame_refused_t loadgame_refused = ShowNothing;

// ---- Saving ----

static void RedrawBorder()
{
    // Without a frame buffer there is no border to redraw.
    if (I_VideoBuffer != nullptr)
    {
        R_FillBackScreen();
    }
}

// Writes the game to file; 0 when every byte reached the file, else the
// system's error number (EIO when none is known).
static int WriteSaveFile(FILE *file)
{
    save_stream = file;
    save_memstream = nullptr;
    save_memwrite_active = 0;
    savegame_error = 0;
    errno = 0;

    P_ArchiveGameImage(savedescription);
    P_ArchiveTotalTime();
    P_ArchiveAutomap();
    P_ArchiveSecretMarks();
    P_ArchiveResume();
    P_ArchiveSavePreview();

    // A failed write leaves its reason in errno, and so does the flush.
    int error = 0;
    if (savegame_error || ferror(file) || fflush(file) != 0)
    {
        error = errno != 0 ? errno : EIO;
        savegame_error = 1;
    }
    save_stream = nullptr;
    return error;
}

// The game goes on and the player is told. The game is kept in a file of
// its own in the per-user folder when there is room for it, and one line
// says which slot file could not be written, why, and where the game is.
static void SaveFailed(const std::string &slot_path, const std::string &why)
{
    gameaction = ga_nothing;
    // Nothing of the slot was touched: a file there is the old one.
    struct stat info;
    const bool old_file = lstat(slot_path.c_str(), &info) == 0;
    int error = 0;
    const std::string recovery = M_WriteRecoveryFile(configdir, ".sav", WriteSaveFile, &error);
    std::string kept;
    if (!recovery.empty())
    {
        kept = "the game was saved to " + recovery + " for recovery";
    }
    else
    {
        kept = std::string("no recovery file could be written in ") +
               (configdir != nullptr && configdir[0] != '\0' ? configdir : "the per-user folder") + ": " +
               strerror(error);
    }
    fprintf(stderr, "G_DoSaveGame: could not write %s: %s; %s%s.\n", slot_path.c_str(), why.c_str(),
            old_file ? "the slot keeps its old file, and " : "", kept.c_str());
    CT_SetMessage(&players[consoleplayer], DEH_String("game not saved."));
    RedrawBorder();
}

void G_DoSaveGame()
{
    const std::string slot_path = P_SaveGameFile(savegameslot);

    // Every failure is told once, by SaveFailed.
    atomic_file_t file;
    file.quiet = true;
    if (!M_AtomicOpen(&file, slot_path.c_str(), "G_DoSaveGame"))
    {
        SaveFailed(slot_path, file.why);
        return;
    }

    // A save that could not be written completely must not replace the
    // slot's good file: the old file stays.
    const int error = WriteSaveFile(file.stream);
    if (error != 0)
    {
        M_AtomicDiscard(&file);
        SaveFailed(slot_path, std::string("writing failed: ") + strerror(error));
        return;
    }
    if (!M_AtomicCommit(&file))
    {
        SaveFailed(slot_path, file.why);
        return;
    }

    gameaction = ga_nothing;
    savedescription[0] = '\0';
    M_StringCopy(savename, slot_path.c_str(), sizeof(savename));
    CT_SetMessage(&players[consoleplayer], DEH_String("game saved."));
    RedrawBorder();
}

// ---- Loading ----

bool G_NameLoadFile(const char *path)
{
    if (strlen(path) >= sizeof(savename))
    {
        return false;
    }
    M_StringCopy(savename, path, sizeof(savename));
    return true;
}

static void CloseLoadFile()
{
    if (save_stream != nullptr)
    {
        fclose(save_stream);
        save_stream = nullptr;
    }
    save_stream_name = nullptr;
}

// The file's name without its folder, for the screen.
static const char *BaseName(const char *path)
{
    const char *slash = strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

// A load that did not happen is shown on screen with its reason (the error
// stream has it already). In a network game the start-up load is what all
// players begin from: without it the game cannot start.
static void ShowRefusal(const std::string &reason)
{
    if (startloadgame >= 0 && netgame && !solonet)
    {
        I_Error("G_DoLoadGame: %s; the network game cannot start.", reason.c_str());
    }
    // The screen names data files by their base names; the error stream
    // has the whole paths.
    loadgame_refused(W_NameFilesByBaseName(reason.c_str()).c_str());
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

// A start-up load whose map belongs to a file not loaded: said on the
// error stream as well, since a run without a window shows no screen.
static void RefuseMissingWad(const char *recorded)
{
    fprintf(stderr, "G_DoLoadGame: %s needs %s of %s; not loaded.\n", savename, save_mapname, recorded);
    ShowRefusal(std::string(BaseName(savename)) + " needs " + save_mapname + " of " + recorded);
}

// True when the load goes ahead; otherwise the question was put (or the
// start-up load was refused) and the file is closed by the caller.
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
            // Nobody is there to answer the question yet.
            RefuseMissingWad(recorded);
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
    const char *current = path != nullptr ? BaseName(path) : "";
    if (recorded[0] == '\0' || strcasecmp(recorded, current) == 0)
    {
        return true;
    }
    if (from_startup)
    {
        RefuseMissingWad(recorded);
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

// The player at this keyboard once the file is loaded: a load from the
// menus ends a demo that plays, and with it the demo's console player.
static int LoadedConsolePlayer(bool load_action)
{
    return load_action && startloadgame < 0 && demoplayback ? 0 : consoleplayer;
}

// What the load changes besides the level and what a save image holds,
// kept to be put back with the game in progress; the level's run counter
// (the view's bob follows it) and the pause are set again once the level
// is back.
struct kept_flags_t
{
    int32_t netgame, netdemo, deathmatch, nomonsters, consoleplayer, displayplayer;
    int32_t realleveltime, oldleveltime, paused;
};

static kept_flags_t KeepFlags()
{
    return {netgame,       netdemo,       deathmatch,   nomonsters, consoleplayer,
            displayplayer, realleveltime, oldleveltime, paused};
}

static void PutBackFlags(const kept_flags_t &kept)
{
    netgame = kept.netgame;
    netdemo = kept.netdemo;
    deathmatch = kept.deathmatch;
    nomonsters = kept.nomonsters;
    consoleplayer = kept.consoleplayer;
    displayplayer = kept.displayplayer;
}

// An image in memory of the level being played, to come back to when the
// file turns out to be damaged half-way; null when no level is played by
// the user (a demo, the title loop, an intermission) or none could be made.
// The image of the game in progress while a load runs. A fatal error in
// the middle of the load (trapped by a test harness that goes on) leaves it
// here, and the next load frees it.
static keyframe_t *image_in_hand = nullptr;

static void FreeImage(keyframe_t *image)
{
    if (image != nullptr)
    {
        free(image->data);
        free(image);
    }
    if (image == image_in_hand)
    {
        image_in_hand = nullptr;
    }
}

static keyframe_t *KeepGameInProgress()
{
    FreeImage(image_in_hand);
    if (gamestate != GS_LEVEL || demoplayback)
    {
        return nullptr;
    }
    FILE *file = save_stream;
    save_stream = nullptr;
    keyframe_t *image = G_RewindSaveFullKeyframe();
    save_stream = file;
    save_stream_name = savename;
    save_memstream = nullptr;
    save_memwrite_active = 0;
    savegame_error = 0;
    if (image == nullptr)
    {
        fprintf(stderr, "G_DoLoadGame: the game in progress could not be kept in memory.\n");
    }
    image_in_hand = image;
    return image;
}


// The header of the file being loaded, for ReadGame.
static savegame_header_t load_header;

static void InitNewOfLoad()
{
    G_InitNew(load_header.skill, load_header.episode, load_header.map);
}

// Reads the rest of the file into a new game of its level; a fault ends it.
static void ReadGame()
{
    fastparm = saveg_read8() != 0;
    respawnparm = saveg_read8() != 0;
    coop_spawns = saveg_read8() != 0;

    P_ApplySaveGameHeader(&load_header);
    // A map refused as it loads refuses the save: the game in progress is
    // put back as for any other fault, or the title sequence starts (a
    // start-up load has none), as for a save that cannot be read at all.
    char refused[SAVEGAME_FAULT_SIZE];
    if (!I_TryRecoverableFromStart(InitNewOfLoad, refused, sizeof(refused)))
    {
        P_SaveGameLevelRefused(refused);
    }
    leveltime = load_header.leveltime;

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
    if (savegame_error)
    {
        P_BadSaveGame("the file ends too early");
    }
}

// After a fault half-way: the game in progress comes back from its image;
// without one the title loop starts again (the half-read level is never
// run or drawn). True when the game came back.
static bool PutBackGameInProgress(keyframe_t *image, const kept_flags_t &kept)
{
    if (image != nullptr)
    {
        // The level starts again as it was first started.
        PutBackFlags(kept);
        const int back = G_RewindLoadFullKeyframe(image->data, image->size);
        FreeImage(image);
        if (back)
        {
            realleveltime = kept.realleveltime;
            oldleveltime = kept.oldleveltime;
            paused = kept.paused;
            return true;
        }
    }
    usergame = 0;
    gamestate = GS_DEMOSCREEN;
    AM_Close();
    demosequence = -1;
    advancedemo = 1;
    return false;
}

loadresult_t G_DoLoadGame(bool load_action)
{
    const bool forced = force_loadgame != 0;
    force_loadgame = 0;
    savegame_error = 0;
    save_memstream = nullptr;
    save_memwrite_active = 0;

    // Everything up to the reading of the level is checked before anything
    // of the running game changes.
    const char *open_why = nullptr;
    save_stream = M_OpenRegularFile(savename, &open_why);
    if (save_stream == nullptr)
    {
        fprintf(stderr, "G_DoLoadGame: cannot open %s: %s\n", savename, open_why);
        ShowRefusal(std::string("cannot open ") + BaseName(savename) + ": " + open_why);
        return LOAD_REFUSED;
    }
    save_stream_name = savename;

    savegame_header_t header;
    if (!P_ReadSaveGameHeader(&header))
    {
        const char *why = savegame_error ? "is too short to be a saved game"
                                         : "was saved by another version of the game, or is damaged";
        fprintf(stderr, "G_DoLoadGame: %s %s; not loaded.\n", savename, why);
        ShowRefusal(std::string(BaseName(savename)) + " " + why);
        CloseLoadFile();
        return LOAD_REFUSED;
    }
    const int console = LoadedConsolePlayer(load_action);
    if (!header.ingame[console])
    {
        fprintf(stderr, "G_DoLoadGame: '%s' has no player %d; not loaded.\n", savename, console + 1);
        ShowRefusal(std::string(BaseName(savename)) + " has no player " + std::to_string(console + 1));
        CloseLoadFile();
        return LOAD_REFUSED;
    }
    if (!forced && !CheckMapWad(&header))
    {
        CloseLoadFile();
        return LOAD_REFUSED;
    }
    if (!G_NewGameMapExists(header.episode, header.map))
    {
        const char *map = G_MapLumpName(header.episode, header.map);
        fprintf(stderr, "G_DoLoadGame: %s needs %s, which is not in the game data; not loaded.\n", savename,
                map);
        ShowRefusal(std::string(map) + " is not in the game data");
        CloseLoadFile();
        return LOAD_REFUSED;
    }

    // From here the game changes; the game in progress is kept aside.
    const kept_flags_t kept = KeepFlags();
    keyframe_t *image = KeepGameInProgress();
    if (load_action)
    {
        G_ReadGameParms();
        if (startloadgame < 0)
        {
            netdemo = 0;
            netgame = 0;
            deathmatch = 0;
        }
        consoleplayer = console;
        displayplayer = console;
    }

    load_header = header;
    char why[SAVEGAME_FAULT_SIZE];
    const bool read = P_ReadCatchingFaults(ReadGame, why);
    CloseLoadFile();
    if (!read)
    {
        fprintf(stderr, "G_DoLoadGame: %s (%s); not loaded.\n", why, savename);
        const bool back = PutBackGameInProgress(image, kept);
        ShowRefusal(std::string(why) + " (" + BaseName(savename) + ")");
        return back ? LOAD_REFUSED : LOAD_LOST;
    }
    FreeImage(image);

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
    return LOAD_DONE;
}
