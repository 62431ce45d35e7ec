// Mirel demos: recording, playback, timing runs and the end of a demo.
// Depends on: the game flow, hub travel (new games), the tic commands, the
// lump directory, the status bar's class pictures, rewind.

#include "g_demo.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>

#include "d_args.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_net.h"
#include "d_player.h"
#include "d_refused.h"
#include "d_timedemo.h"
#include "g_controls.h"
#include "g_game.h"
#include "g_hub.h"
#include "g_rewind.h"
#include "g_ticcmd.h"
#include "i_system.h"
#include "i_timer.h"
#include "i_video.h"
#include "m_atomic.h"
#include "m_argv.h"
#include "m_recordfile.h"
#include "sb_bar.h"
#include "w_wad.h"
#include "z_zone.h"

int32_t demorecording;
int32_t demoplayback;
int32_t singledemo;
int32_t timingdemo;
int32_t nodrawers;
int32_t starttime;
const char *defdemoname;
const char *demoshownname;
const char *demomissingtext;
int32_t defdemolump = -1;
int32_t defdemotics;
int32_t deftotaldemotics;
int32_t netdemo;
int32_t longtics;
int32_t demo_gotonextlvl;

// The demo bytes (a cached lump while playing, a heap buffer while
// recording), the position, and the end of the recording buffer.
static uint8_t *demobuffer;
static uint8_t *demo_p;
static uint8_t *demoend;
static const uint8_t *playend;  // end of the whole tics of the lump being played
// The demo being played stops inside a tic or lacks its end marker.
static bool demo_cut;
static lumpindex_t demolump = -1;
static std::string demoname;
static std::string orig_demoname;
// The numbering of recordings that would overwrite a file, across the run.
static int demo_counter;
// The file of the recording, written as the recording grows.
static record_file_t demo_file;
// The line of a recording that ended to start over, said with the new
// file's name once that is known (empty: none); false when it failed.
static std::string restart_line;
static bool restart_written;
// The new game a restart asked for (not the menus' pending game, which a
// rebirth starts and which the playback keeps as it was).
static int restart_skill;
static int restart_episode;
static int restart_map;

static constexpr int MAXDEMO_DEFAULT = 0x20000;

const char *G_DemoFileName()
{
    return demoname.c_str();
}

void G_DeferedPlayDemo(const char *lump)
{
    defdemoname = lump;
    demoshownname = nullptr;
    demomissingtext = nullptr;
    defdemolump = -1;
    gameaction = ga_playdemo;
}

static int RecordSize()
{
    return longtics ? 7 : 6;
}

// ---- Recording ----

// Says how the recording that started over ended, with the file of the
// new game (null: none), which the series numbers beyond the player's
// guess; nothing when no recording started over.
static void SayRestart(const char *new_file)
{
    if (restart_line.empty())
    {
        return;
    }
    if (new_file != nullptr)
    {
        restart_line += std::string("; the new game is recorded into ") + new_file;
    }
    fprintf(restart_written ? stdout : stderr, "%s\n", restart_line.c_str());
    restart_line.clear();
}

// Any file of the name, a named pipe too (looked at, not opened, so that
// it cannot hold up the recording).
static bool FileExists(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

bool G_RecordDemo(int skill, int episode, int map, const char *name)
{
    if (orig_demoname.empty())
    {
        orig_demoname = name;
    }

    demoname = std::string(name) + ".lmp";
    while (FileExists(demoname) && demo_counter <= 99999)
    {
        char numbered[32];
        snprintf(numbered, sizeof(numbered), "-%05d.lmp", demo_counter);
        demoname = std::string(name) + numbered;
        ++demo_counter;
    }
    // Past the five-digit series every further name would overwrite a file
    // of the series, so the recording is refused instead.
    if (FileExists(demoname))
    {
        I_Error("G_RecordDemo: no free demo file name for %s", name);
    }
    // The file is started first: a folder that cannot take it is known
    // before the game is set up.
    if (!M_RecordStart(&demo_file, demoname.c_str(), "G_RecordDemo"))
    {
        SayRestart(nullptr);
        return false;
    }
    // A map refused as the game is set up drops the file with the attempt
    // (the refusal then says how the demo that ended ended).
    struct abandon_on_refusal_t
    {
        bool armed = true;
        ~abandon_on_refusal_t()
        {
            if (armed)
            {
                M_RecordAbandon(&demo_file);
            }
        }
    } abandon_on_refusal;

    longtics = D_NonStandardRecord(M_ParmExists("-longtics"), "vvVelmoor longtics demo") ? 1 : 0;
    lowres_turn = !longtics;
    shortticfix = !M_ParmExists("-noshortticfix");

    G_RewindEnable();
    G_RewindDiscard();

    G_InitNew(skill, episode, map);
    usergame = 0;
    abandon_on_refusal.armed = false;
    SayRestart(demoname.c_str());

    size_t size = MAXDEMO_DEFAULT;
    const int p = M_CheckParmWithArgs("-maxdemo", 1);
    if (p > 0)
    {
        const long kib = atol(myargv[p + 1]);
        if (kib > 0 && kib <= 1024 * 1024)
        {
            size = static_cast<size_t>(kib) * 1024;
        }
    }
    free(demobuffer);
    demobuffer = static_cast<uint8_t *>(malloc(size));
    if (demobuffer == nullptr)
    {
        I_Error("G_RecordDemo: no memory for a demo of %zu bytes", size);
    }
    demoend = demobuffer + size;
    demo_p = demobuffer;

    *demo_p++ = static_cast<uint8_t>(skill);
    *demo_p++ = static_cast<uint8_t>(episode);
    *demo_p++ = static_cast<uint8_t>(map);
    uint8_t first = 1;
    if (D_NonStandardRecord(respawnparm != 0, "vvVelmoor -respawn header flag"))
    {
        first |= 0x20;
    }
    if (D_NonStandardRecord(nomonsters != 0, "vvVelmoor -nomonsters header flag"))
    {
        first |= 0x02;
    }
    if (longtics)
    {
        first |= 0x10;
    }
    *demo_p++ = first;
    *demo_p++ = static_cast<uint8_t>(PlayerClass[0]);
    for (int i = 1; i < MAXPLAYERS; ++i)
    {
        *demo_p++ = static_cast<uint8_t>(playeringame[i] != 0);
        *demo_p++ = static_cast<uint8_t>(PlayerClass[i]);
    }
    demorecording = 1;
    // The demo timer counts this recording's tics, also after a restart.
    defdemotics = 0;
    // A fatal error ends the program without the orderly end of a demo;
    // the recording so far is written then as well.
    static bool written_at_exit;
    if (!written_at_exit)
    {
        I_AtExit(G_FinishRecording, true);
        written_at_exit = true;
    }
    return M_RecordBegin(&demo_file, demobuffer, static_cast<size_t>(demo_p - demobuffer));
}

void G_RefuseRecording()
{
    const std::string why = demo_file.why;
    M_RecordAbandon(&demo_file);
    free(demobuffer);
    demobuffer = demo_p = demoend = nullptr;
    demorecording = 0;
    I_Error("G_RecordDemo: cannot record demo %s: %s", demoname.c_str(), why.c_str());
}

void G_WriteDemoTiccmd(ticcmd_t *cmd)
{
    if ((key_demo_quit >= 0 && key_demo_quit < NUMGAMEKEYS && gamekeydown[key_demo_quit]) ||
        (key_demo_quit2 >= 0 && key_demo_quit2 < NUMGAMEKEYS && gamekeydown[key_demo_quit2]))
    {
        G_CheckDemoStatus();
    }
    uint8_t *start = demo_p;
    *demo_p++ = static_cast<uint8_t>(cmd->forwardmove);
    *demo_p++ = static_cast<uint8_t>(cmd->sidemove);
    if (longtics)
    {
        *demo_p++ = static_cast<uint8_t>(cmd->angleturn & 0xFF);
        *demo_p++ = static_cast<uint8_t>((cmd->angleturn >> 8) & 0xFF);
    }
    else
    {
        *demo_p++ = static_cast<uint8_t>((cmd->angleturn >> 8) & 0xFF);
    }
    *demo_p++ = cmd->buttons;
    *demo_p++ = cmd->lookfly;
    *demo_p++ = cmd->arti;
    if (start > demoend - 16)
    {
        // Double the buffer, keeping the position.
        const size_t used = static_cast<size_t>(demo_p - demobuffer);
        const size_t size = static_cast<size_t>(demoend - demobuffer) * 2;
        uint8_t *grown = static_cast<uint8_t *>(malloc(size));
        if (grown == nullptr)
        {
            I_Error("G_WriteDemoTiccmd: no memory for a demo of %zu bytes", size);
        }
        memcpy(grown, demobuffer, used);
        const ptrdiff_t offset = start - demobuffer;
        free(demobuffer);
        start = grown + offset;
        demobuffer = grown;
        demoend = grown + size;
        demo_p = grown + used;
    }
    demo_p = start;
    G_ReadDemoTiccmd(cmd);
    if (demorecording && demobuffer != nullptr)
    {
        M_RecordWrite(&demo_file, demobuffer, static_cast<size_t>(demo_p - demobuffer));
    }
}

// ---- Playback ----

// A demo that cannot be played: a demo asked for on the command line ends
// the run with the reason; one of the title sequence is reported and
// skipped.
static void RefuseDemo(const char *format, ...) __attribute__((format(printf, 1, 2)));

static void RefuseDemo(const char *format, ...)
{
    char message[512];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    if (singledemo || timingdemo)
    {
        timingdemo = 0;
        I_Error("%s", message);
    }
    fprintf(stderr, "%s\nThe title sequence passes over demo %s.\n", message, defdemoname);
    demoplayback = 1;
    G_CheckDemoStatus();
}

// A demo lump that cannot be played (fault: what is wrong with it): a demo
// asked for on the command line ends the run; in the title sequence the
// lump is named once, with the fault, and passed over.
static void RefuseDemoLump(const char *fault)
{
    if (singledemo || timingdemo)
    {
        timingdemo = 0;
        I_Error("G_DoPlayDemo: demo %s %s", defdemoname, fault);
    }
    W_WarnLump(demolump, "demo", "%s; the title sequence passes over it.", fault);
    demoplayback = 1;
    G_CheckDemoStatus();
}

// The reason a demo's header cannot be played, or null. Everything is
// checked before anything of the game changes.
// The title sequence plays a lump of 13 bytes or more, the player slots
// it lacks absent.
static const char *DemoHeaderFault(const uint8_t *data, int32_t length, bool strict, char *detail, size_t size)
{
    if (length < (strict ? DEMO_HEADER_SIZE : 13))
    {
        snprintf(detail, size, "is too short to play (%d bytes)", length);
        return detail;
    }
    // A demo of the other engine starts with its version byte, far above
    // any skill.
    if (data[0] > 4 || data[2] < 1 || data[2] > 99)
    {
        snprintf(detail, size, "is not a demo of this game (skill %d, map %d)", data[0], data[2]);
        return detail;
    }
    int in_game = 0;
    for (int i = 0; i < MAXPLAYERS && 3 + 2 * i < length; ++i)
    {
        const uint8_t present = data[3 + 2 * i];
        const uint8_t player_class = 4 + 2 * i < length ? data[4 + 2 * i] : 0;
        if (present != 0 && player_class >= NUMCLASSES_PLAYABLE)
        {
            snprintf(detail, size, "gives player %d the unknown class %d", i + 1, player_class);
            return detail;
        }
        in_game += present != 0;
    }
    if (in_game == 0)
    {
        snprintf(detail, size, "has no player in the game");
        return detail;
    }
    return nullptr;
}

// The end of the whole tics from body on: the end marker, or where the
// data stops holding a whole tic (a demo cut short).
static const uint8_t *WholeTicsEnd(const uint8_t *body, const uint8_t *end, int tic_size, int32_t *tics)
{
    *tics = 0;
    while (tic_size > 0 && end - body >= tic_size && *body != DEMOMARKER)
    {
        body += tic_size;
        ++*tics;
    }
    return body;
}

void G_DoPlayDemo()
{
    // A recording still running ended with the game it recorded (the
    // title sequence or a lost load took over); the played demo must not
    // be written into.
    G_FinishRecording();
    gameaction = ga_nothing;
    demo_cut = false;
    demolump = defdemolump >= 0 ? defdemolump : W_CheckNumForName(defdemoname);
    if (demolump < 0)
    {
        if (demomissingtext != nullptr)
        {
            RefuseDemo("%s", demomissingtext);
        }
        else
        {
            RefuseDemo("G_DoPlayDemo: no demo file or lump named %s", defdemoname);
        }
        return;
    }
    const int32_t length = W_LumpLength(demolump);
    demobuffer = static_cast<uint8_t *>(W_CacheLumpNum(demolump, PU_STATIC));
    playend = demobuffer + length;
    demo_p = demobuffer;
    char detail[128];
    const bool strict = singledemo || timingdemo;
    if (const char *fault = DemoHeaderFault(demobuffer, length, strict, detail, sizeof(detail)))
    {
        RefuseDemoLump(fault);
        return;
    }
    const int skill = *demo_p++;
    const int episode = *demo_p++;
    const int map = *demo_p++;
    const uint8_t first = demo_p[0];
    longtics = D_NonVanillaPlayback((first & 0x10) != 0, demolump, "vvVelmoor longtics demo") ? 1 : 0;
    if (D_NonVanillaPlayback((first & 0x20) != 0, demolump, "vvVelmoor -respawn header flag"))
    {
        respawnparm = 1;
    }
    if (D_NonVanillaPlayback((first & 0x02) != 0, demolump, "vvVelmoor -nomonsters header flag"))
    {
        nomonsters = 1;
    }
    // A short lump holds fewer than eight player slots; the missing ones
    // are absent.
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        playeringame[i] = demo_p < playend && *demo_p != 0;
        ++demo_p;
        PlayerClass[i] = demo_p < playend && *demo_p < NUMCLASSES_PLAYABLE ? static_cast<playerclass_t>(*demo_p)
                                                                             : PCLASS_FIGHTER;
        ++demo_p;
    }
    if (playeringame[1] || M_ParmExists("-solo-net") || M_ParmExists("-netdemo"))
    {
        netgame = 1;
        solonet = 1;
    }

    G_StartNewInit();
    {
        // A map refused as the demo starts puts the setting back too.
        const d_held_t<int32_t> no_precache(precache, 0);
        G_InitNew(skill, episode, map);
    }
    usergame = 0;
    demoplayback = 1;
    netdemo = netgame ? 1 : 0;
    SB_SetClassData();

    defdemotics = 0;
    int in_game = 0;
    for (int32_t in : playeringame)
    {
        in_game += in != 0;
    }
    // Playback stops where the whole tics stop: a demo cut inside a tic
    // plays what it holds and then says so.
    const uint8_t *body = length >= DEMO_HEADER_SIZE ? demobuffer + DEMO_HEADER_SIZE : playend;
    const uint8_t *whole_end = WholeTicsEnd(body, playend, RecordSize() * in_game, &deftotaldemotics);
    demo_cut = whole_end == playend || *whole_end != DEMOMARKER;
    playend = whole_end;
    // A run of nothing is not reported as a finished run.
    if ((singledemo || timingdemo) && deftotaldemotics == 0)
    {
        I_Error("G_DoPlayDemo: demo %s in %s holds no tics", defdemoname, W_LumpFilePath(demolump));
    }
}

void G_ReadDemoTiccmd(ticcmd_t *cmd)
{
    if (!demorecording && (playend - demo_p < RecordSize() || *demo_p == DEMOMARKER))
    {
        if (demo_cut)
        {
            // A demo of a file is named by its file; one of a WAD by its
            // lump, once.
            if (demoshownname != nullptr || demolump < 0)
            {
                fprintf(stderr, "Demo %s is cut short: %d whole tics played\n",
                        demoshownname != nullptr ? demoshownname : defdemoname, deftotaldemotics);
            }
            else
            {
                W_WarnLump(demolump, "demo", "is cut short: %d whole tics played.", deftotaldemotics);
            }
            demo_cut = false;
        }
        G_CheckDemoStatus();
        return;
    }
    cmd->forwardmove = static_cast<int8_t>(*demo_p++);
    cmd->sidemove = static_cast<int8_t>(*demo_p++);
    if (longtics)
    {
        const uint16_t low = *demo_p++;
        const uint16_t high = *demo_p++;
        cmd->angleturn = static_cast<int16_t>(low | (high << 8));
    }
    else
    {
        cmd->angleturn = static_cast<int16_t>(static_cast<uint16_t>(*demo_p++) << 8);
    }
    cmd->buttons = *demo_p++;
    cmd->lookfly = *demo_p++;
    cmd->arti = *demo_p++;
}

// ---- The end ----

// Ends the recording: the marker, then the rest of the bytes to the demo's
// file, which replaces the target at once. The outcome in words: "Demo x
// recorded", or the failure with its reason and the recovery file that
// kept the demo. False when the target could not be written.
static bool WriteRecording(std::string *message)
{
    *demo_p++ = DEMOMARKER;
    std::string kept;
    const bool written =
        M_RecordFinish(&demo_file, demobuffer, static_cast<size_t>(demo_p - demobuffer), &kept);
    free(demobuffer);
    demobuffer = demo_p = demoend = nullptr;
    demorecording = 0;
    if (written)
    {
        *message = "Demo " + demoname + " recorded";
    }
    else
    {
        *message = "Failed to record Demo " + demoname + ": " + demo_file.why +
                   (kept.empty() ? "; no copy of it could be kept" : "; it was kept in " + kept);
    }
    return written;
}

// The recording ended while the program goes on, said in one line, with
// why it ended (cause, after the name) and what follows when the player
// may not expect the end (null: nothing).
static void FinishRecording(const char *after, const char *cause = nullptr)
{
    if (!demorecording)
    {
        return;
    }
    std::string message;
    const bool written = WriteRecording(&message);
    if (cause != nullptr)
    {
        message += std::string(written ? ": " : "; ") + cause;
    }
    if (after != nullptr)
    {
        message += std::string("; ") + after;
    }
    fprintf(written ? stdout : stderr, "%s\n", message.c_str());
}

void G_FinishRecording()
{
    FinishRecording(nullptr);
}

void G_FinishRecordingAtLoad()
{
    FinishRecording("the loaded game goes on unrecorded");
}

bool G_EndDemoByRule(const char *cause)
{
    // A program that ends with its demo would end the game of every other
    // player too (the host's server goes with it), and a joiner would
    // leave: in a network game only the recording ends, and the game goes
    // on for everyone. Alone ("-solo-net" too), or while a demo plays, the
    // demo ends as it always has.
    if (demorecording && !demoplayback && netgame && !solonet)
    {
        FinishRecording("the game goes on unrecorded", cause);
        return false;
    }
    return G_CheckDemoStatus();
}

void G_CheckRecordableTic(const ticcmd_t *cmds)
{
    if (!demorecording)
    {
        return;
    }
    for (int i = 0; i < maxplayers && i < MAXPLAYERS; ++i)
    {
        // A record that begins with the end marker would end the demo's
        // playback there, short of everything recorded after it.
        if (playeringame[i] && static_cast<uint8_t>(cmds[i].forwardmove) == DEMOMARKER)
        {
            char cause[64];
            snprintf(cause, sizeof(cause), "player %d made a move that no demo can hold", i + 1);
            G_EndDemoByRule(cause);
            return;
        }
    }
}

void G_FinishRecordingAtRefusal()
{
    // A recording that started over with the refused game has already
    // ended; it is said now, with what follows.
    if (!restart_line.empty())
    {
        restart_line += "; the game goes back to the title";
        SayRestart(nullptr);
        return;
    }
    FinishRecording("the game goes back to the title");
}

void G_RestartRecording(int skill, int episode, int map)
{
    if (!demorecording || orig_demoname.empty())
    {
        return;
    }
    restart_skill = skill;
    restart_episode = episode;
    restart_map = map;
    gameaction = ga_recordnew;
}

void G_DoRecordNew()
{
    if (!demorecording || orig_demoname.empty())
    {
        return;
    }
    restart_written = WriteRecording(&restart_line);
    demoname.clear();
    // The new recording starts as its playback will: from a new game's
    // empty hub, world variables and reborn slot.
    G_StartNewInit();
    if (G_RecordDemo(restart_skill, restart_episode, restart_map, orig_demoname.c_str()))
    {
        return;
    }
    if (demorecording)
    {
        // The header did not fit: the recording goes on in memory.
        fprintf(stderr, "G_RecordDemo: could not write %s: %s; the recording goes on and is written at its end.\n",
                demoname.c_str(), demo_file.why.c_str());
        return;
    }
    // No file can be made for the next recording: the new game starts
    // unrecorded.
    fprintf(stderr, "G_RecordDemo: cannot record demo %s: %s; the new game is not recorded.\n", demoname.c_str(),
            demo_file.why.c_str());
    G_InitNew(restart_skill, restart_episode, restart_map);
}

bool G_CheckDemoStatus()
{
    if (timingdemo)
    {
        char result[160];
        D_TimeDemoResult(result, sizeof(result), gametic, I_GetTime() - starttime);
        timingdemo = 0;
        demoplayback = 0;
        i_error_safe = 1;
        i_error_success = 1;
        I_Error("%s", result);
    }
    if (demoplayback)
    {
        if (singledemo)
        {
            // The playback ran without drawing towards its warp, which it
            // never reached: nothing was shown, and the run has failed.
            if (demowarp)
            {
                char map[16];
                snprintf(map, sizeof(map), "MAP%02d", demowarp);
                D_RefuseUnreachedWarp(map);
            }
            I_Quit();
        }
        if (demolump >= 0)
        {
            W_ReleaseLumpNum(demolump);
            demolump = -1;
        }
        demobuffer = demo_p = nullptr;
        playend = nullptr;
        demo_cut = false;
        demoplayback = 0;
        netdemo = 0;
        netgame = 0;
        advancedemo = 1;
        return true;
    }
    if (demorecording)
    {
        // Only a written demo is an orderly end.
        std::string message;
        const bool written = WriteRecording(&message);
        i_error_safe = written ? 1 : 0;
        i_error_success = written ? 1 : 0;
        I_Error("%s", message.c_str());
    }
    return false;
}
