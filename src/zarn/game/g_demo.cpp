// Demo recording and playback. See g_demo.h.
// Depends on: the game flow and new games, the tic command, the lump
// directory, zone memory, memory streams, the command line, the timer,
// game sound, rewind, saves, fatal errors, atomic file writing.

#include "g_demo.h"

#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <string>
#include <strings.h>
#include <sys/stat.h>

#include "d_iwad.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_net.h"
#include "d_timedemo.h"
#include "d_zarnloop.h"
#include "deh_main.h"
#include "g_controls.h"
#include "g_game.h"
#include "g_rewind.h"
#include "g_save.h"
#include "g_ticcmd.h"
#include "i_system.h"
#include "i_timer.h"
#include "i_video.h"
#include "m_argv.h"
#include "m_atomic.h"
#include "m_misc.h"
#include "m_recordfile.h"
#include "memio.h"
#include "p_saveg.h"
#include "p_setup.h"
#include "r_data.h"
#include "s_sound.h"
#include "sha1.h"
#include "w_file.h"
#include "w_wad.h"
#include "z_zone.h"

int32_t longtics;
uint8_t *demobuffer;
uint8_t *demo_p;
uint8_t *demoend;
char *demoname;
char *orig_demoname;
int32_t starttime;
size_t demo_largest_buffer;

// The command being filled when playback ends; the end of playback marks
// it when a recording takes over.
static ticcmd_t *last_cmd;

// The demo being played stops inside a tic or lacks its end marker; its
// end says so.
static bool demo_cut;

// The file of the recording, written as the recording grows.
static record_file_t demo_file;

// Counter of the demo name series, kept for the whole run so that a name
// once tried is never tried again.
static int demo_name_counter;

static constexpr const char *DEMO_PORTNAME = "Marlune Zarn 9.1";
static constexpr const char *DEMO_VERSIONS_PAGE = "https://www.marlune.net/zarn/versions";
// Header with its version byte; a shorter lump holds no demo.
static constexpr int HEADER_SIZE = 13;
// The writer grows the buffer while a record could reach its last bytes.
static constexpr ptrdiff_t DEMO_GROW_MARGIN = 16;
// Smallest recording buffer: room for the header and a few records, so
// that the doubling rule always has something to double.
static constexpr size_t DEMO_MIN_BUFFER = 1024;
// "-maxdemo" in KiB is limited to 1 GiB.
static constexpr long DEMO_MAX_KIB = 1024 * 1024;

// The save the game being recorded or played started from: its slot, -1
// for a new game, and the SHA-1 of its file in hex.
static int origin_slot = -1;
static std::string origin_digest;

static int RecordSize()
{
    return longtics ? 5 : 4;
}

// ---- Recording ----

bool G_RecordDemo(const char *name)
{
    if (orig_demoname == nullptr)
    {
        orig_demoname = M_StringDuplicate(name);
    }
    usergame = 0;

    const size_t size = strlen(name) + 11;
    if (demoname != nullptr)
    {
        Z_Free(demoname);
    }
    demoname = static_cast<char *>(Z_Malloc(size, PU_STATIC, nullptr));
    M_snprintf(demoname, size, "%s.lmp", name);

    for (;;)
    {
        // Any file of the name is kept, a named pipe too (looked at, not
        // opened, so that it cannot hold up the recording).
        struct stat existing;
        if (stat(demoname, &existing) != 0)
        {
            break;
        }
        // Past the five-digit series every further name would overwrite a
        // file of the series, so the recording is refused instead.
        if (demo_name_counter > 99999)
        {
            I_Error("G_RecordDemo: no free demo file name for %s", name);
        }
        M_snprintf(demoname, size, "%s-%05d.lmp", name, demo_name_counter);
        ++demo_name_counter;
    }

    // The file is started now: a folder that cannot take it is known
    // before anything is played.
    if (!M_RecordStart(&demo_file, demoname, "G_RecordDemo"))
    {
        return false;
    }

    size_t buffer_size = DEMO_DEFAULT_BUFFER;
    const int p = M_CheckParmWithArgs("-maxdemo", 1);
    if (p > 0)
    {
        long kib = strtol(myargv[p + 1], nullptr, 10);
        kib = kib < 1 ? 1 : kib > DEMO_MAX_KIB ? DEMO_MAX_KIB : kib;
        buffer_size = static_cast<size_t>(kib) * 1024;
    }
    if (buffer_size < DEMO_MIN_BUFFER)
    {
        buffer_size = DEMO_MIN_BUFFER;
    }
    demobuffer = static_cast<uint8_t *>(Z_Malloc(buffer_size, PU_STATIC, nullptr));
    demo_p = demobuffer;
    demoend = demobuffer + buffer_size;
    demorecording = 1;
    return true;
}

bool G_BeginRecording()
{
    if (!demorecording || demobuffer == nullptr)
    {
        return false;
    }
    demo_p = demobuffer;

    if (M_ParmExists("-longtics") && !M_ParmExists("-strictdemos"))
    {
        printf("Warning: Recording a demo file with a non-vanilla extension (%s). Use "
               "-strictdemos to disable this extension.\n",
               "Zarn 1.91 demo format");
        lowres_turn = 0;
        longtics = 1;
        *demo_p++ = DEMO_VERSION_LONGTICS;
    }
    else
    {
        longtics = 0;
        lowres_turn = 1;
        if (gameversion != version_zarn_1_2)
        {
            const bool classic = gameversion >= version_zarn_1_666 && gameversion <= version_zarn_1_8;
            *demo_p++ = static_cast<uint8_t>(classic ? 104 + gameversion : 109);
        }
    }

    *demo_p++ = static_cast<uint8_t>(gameskill);
    *demo_p++ = static_cast<uint8_t>(gameepisode);
    *demo_p++ = static_cast<uint8_t>(gamemap);
    if (longtics || gameversion != version_zarn_1_2)
    {
        *demo_p++ = static_cast<uint8_t>(deathmatch);
        *demo_p++ = static_cast<uint8_t>(respawnparm);
        *demo_p++ = static_cast<uint8_t>(fastparm);
        *demo_p++ = static_cast<uint8_t>(nomonsters);
        *demo_p++ = static_cast<uint8_t>(consoleplayer);
    }
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        *demo_p++ = static_cast<uint8_t>(playeringame[i]);
    }
    // A header replaces whatever an earlier start wrote.
    return M_RecordBegin(&demo_file, demobuffer, static_cast<size_t>(demo_p - demobuffer));
}

// A restart asked for, done once its new game has started.
static bool restart_pending;

void G_RestartRecording()
{
    if (!demorecording || orig_demoname == nullptr)
    {
        return;
    }
    if (demoplayback)
    {
        // A played demo that the recording is to continue: the played part
        // becomes the recording's start now, as at a take-over.
        G_CheckDemoStatus();
    }
    restart_pending = demorecording != 0;
}

void G_DropPendingRecording()
{
    restart_pending = false;
}

static bool WriteRecording(std::string *message);

void G_StartPendingRecording()
{
    if (!restart_pending)
    {
        return;
    }
    restart_pending = false;
    if (!demorecording || demoplayback || demobuffer == nullptr)
    {
        return;
    }
    // The line goes to the error stream, as every end of a recording
    // that a new game follows.
    std::string ended;
    WriteRecording(&ended);
    // The new game is the user's, as when its recording started with it.
    const int32_t user = usergame;
    const bool started = G_RecordDemo(orig_demoname);
    usergame = user;
    if (!started)
    {
        fprintf(stderr, "%s\n", ended.c_str());
        fprintf(stderr, "G_RecordDemo: cannot record demo %s: %s; the new game is not recorded.\n", demoname,
                demo_file.why.c_str());
        return;
    }
    // The names of both files, the new one before anything of it is
    // written: the series gives it a number the player cannot guess.
    fprintf(stderr, "%s; the new game is recorded into %s\n", ended.c_str(), demoname);
    // The header names the game as the new-game action started it.
    if (!G_BeginRecording())
    {
        fprintf(stderr, "G_RecordDemo: could not write %s: %s; the recording goes on and is written at its end.\n",
                demoname, demo_file.why.c_str());
    }
}

// Ends a recording that never began: nothing of it is kept.
static void AbandonRecording()
{
    M_RecordAbandon(&demo_file);
    if (demobuffer != nullptr && !demoplayback)
    {
        Z_Free(demobuffer);
    }
    demobuffer = nullptr;
    demo_p = nullptr;
    demoend = nullptr;
    demorecording = 0;
}

void G_RefuseRecording()
{
    const std::string why = demo_file.why;
    AbandonRecording();
    I_Error("G_RecordDemo: cannot record demo %s: %s", demoname != nullptr ? demoname : "", why.c_str());
}

// ---- Demos from a saved game ----

// The SHA-1 of the file at path in hex; false with the reason in *why when
// it cannot be read.
static bool FileDigest(const char *path, std::string *hex, const char **why)
{
    FILE *file = M_OpenRegularFile(path, why);
    if (file == nullptr)
    {
        return false;
    }
    sha1_context_t context;
    SHA1_Init(&context);
    uint8_t chunk[8192];
    size_t n = 0;
    while ((n = fread(chunk, 1, sizeof(chunk), file)) > 0)
    {
        SHA1_Update(&context, chunk, n);
    }
    const bool failed = ferror(file) != 0;
    const int error = errno;
    fclose(file);
    if (failed)
    {
        *why = strerror(error);
        return false;
    }
    sha1_digest_t digest;
    SHA1_Final(digest, &context);
    hex->clear();
    for (const uint8_t byte : digest)
    {
        char two[3];
        M_snprintf(two, sizeof(two), "%02x", byte);
        *hex += two;
    }
    return true;
}

void G_RecordFromLoad(int slot, const char *path, bool loaded)
{
    const char *why = nullptr;
    std::string digest;
    if (!loaded || !FileDigest(path, &digest, &why))
    {
        AbandonRecording();
        if (!loaded)
        {
            I_Error("-record: the game in save slot %d was not loaded, so no demo is recorded", slot);
        }
        I_Error("-record: %s cannot be read back (%s), so no demo is recorded", path, why);
    }
    origin_slot = slot;
    origin_digest = digest;
    // Nothing was recorded before the load: the header now names the
    // loaded game, as far as a header can.
    if (!G_BeginRecording())
    {
        fprintf(stderr, "G_RecordDemo: could not write %s: %s; the recording goes on and is written at its end.\n",
                demoname, demo_file.why.c_str());
    }
}

void G_RecordFromNewGame()
{
    origin_slot = -1;
    origin_digest.clear();
}

// The largest recording buffer, which doubling may not pass.
static size_t DemoLargestBuffer()
{
    return demo_largest_buffer != 0 ? demo_largest_buffer : static_cast<size_t>(INT32_MAX);
}

static bool DemoBufferAtItsLargest()
{
    return static_cast<size_t>(demoend - demobuffer) > DemoLargestBuffer() / 2;
}

// Doubles the recording buffer, keeping its contents and positions.
static void GrowDemoBuffer()
{
    const size_t size = static_cast<size_t>(demoend - demobuffer);
    const size_t position = static_cast<size_t>(demo_p - demobuffer);
    if (DemoBufferAtItsLargest())
    {
        I_Error("G_WriteDemoTiccmd: demo buffer would exceed %zu bytes", DemoLargestBuffer());
    }
    uint8_t *grown = static_cast<uint8_t *>(Z_Malloc(size * 2, PU_STATIC, nullptr));
    memcpy(grown, demobuffer, size);
    Z_Free(demobuffer);
    demobuffer = grown;
    demo_p = grown + position;
    demoend = grown + size * 2;
}

void G_WriteDemoTiccmd(ticcmd_t *cmd)
{
    uint8_t *start = demo_p;
    const uint16_t turn = static_cast<uint16_t>(cmd->angleturn);
    *demo_p++ = static_cast<uint8_t>(cmd->forwardmove);
    *demo_p++ = static_cast<uint8_t>(cmd->sidemove);
    if (longtics)
    {
        *demo_p++ = static_cast<uint8_t>(turn & 0xFF);
    }
    *demo_p++ = static_cast<uint8_t>(turn >> 8);
    *demo_p++ = cmd->buttons;
    demo_p = start;

    if (demoend - demo_p < DEMO_GROW_MARGIN)
    {
        GrowDemoBuffer();
    }

    G_ReadDemoTiccmd(cmd);
    if (demorecording && demobuffer != nullptr)
    {
        M_RecordWrite(&demo_file, demobuffer, static_cast<size_t>(demo_p - demobuffer));
    }
}

// ---- Footer ----

static void PutInt32(memfile_t *stream, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                              static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    mem_fwrite(bytes, 1, 4, stream);
}

static void PutEntry(memfile_t *stream, int32_t position, int32_t size, const char *name)
{
    PutInt32(stream, position);
    PutInt32(stream, size);
    char padded[8] = {};
    memcpy(padded, name, strnlen(name, sizeof(padded)));
    mem_fwrite(padded, 1, sizeof(padded), stream);
}

static void PutQuotedBaseName(memfile_t *stream, const char *path)
{
    mem_fputs(" \"", stream);
    mem_fputs(M_BaseName(path), stream);
    mem_fputs("\"", stream);
}

// The command line that reproduces the recorded game.
static void PutCommandLine(memfile_t *stream)
{
    mem_fputs("-iwad", stream);
    if (wad_filenames != nullptr && wad_filenames[0] != nullptr)
    {
        PutQuotedBaseName(stream, wad_filenames[0]);
        if (wad_filenames[1] != nullptr)
        {
            mem_fputs(" -file", stream);
            for (int i = 1; wad_filenames[i] != nullptr; ++i)
            {
                PutQuotedBaseName(stream, wad_filenames[i]);
            }
        }
    }
    if (deh_filenames != nullptr && deh_filenames[0] != nullptr)
    {
        mem_fputs(" -deh", stream);
        for (int i = 0; deh_filenames[i] != nullptr; ++i)
        {
            PutQuotedBaseName(stream, deh_filenames[i]);
        }
    }

    switch (gameversion)
    {
    case version_zarn_1_2:
        mem_fputs(" -complevel 0", stream);
        break;
    case version_zarn_1_666:
        mem_fputs(" -complevel 1", stream);
        break;
    case version_zarn_1_9:
        mem_fputs(" -complevel 2", stream);
        break;
    case version_sovrane:
        mem_fputs(" -complevel 3", stream);
        break;
    case version_vendrix:
        mem_fputs(" -complevel 4", stream);
        break;
    default:
        break;
    }

    if (M_ParmExists("-solo-net"))
    {
        mem_fputs(" -solo-net", stream);
    }
    if (origin_slot >= 0)
    {
        char loadgame[32];
        M_snprintf(loadgame, sizeof(loadgame), " -loadgame %d", origin_slot);
        mem_fputs(loadgame, stream);
    }
}

std::string G_DemoFooter()
{
    // The command line first, to know its length.
    memfile_t *cmdline = mem_open_write(1024);
    PutCommandLine(cmdline);
    void *cmd_bytes = nullptr;
    size_t cmd_length = 0;
    mem_buffer(cmdline, &cmd_bytes, &cmd_length);

    // A game from a save adds the lump naming it; a classic demo's footer
    // has the four lumps alone.
    std::string origin;
    if (origin_slot >= 0)
    {
        origin = std::to_string(origin_slot) + " " + origin_digest;
    }

    const int32_t L = static_cast<int32_t>(strlen(DEMO_PORTNAME));
    const int32_t C = static_cast<int32_t>(cmd_length);
    const int32_t G = static_cast<int32_t>(origin.size());
    const int32_t texts = 14 + L + C + (origin.empty() ? 0 : G + 1);

    memfile_t *stream = mem_open_write(1024);
    mem_fputs("PWAD", stream);
    PutInt32(stream, origin.empty() ? 4 : 6);
    PutInt32(stream, texts);
    mem_fputs(DEMO_PORTNAME, stream);
    mem_fputs("\n", stream);
    mem_fwrite(cmd_bytes, 1, cmd_length, stream);
    mem_fputs("\n", stream);
    if (!origin.empty())
    {
        mem_fputs(origin.c_str(), stream);
        mem_fputs("\n", stream);
    }
    PutEntry(stream, 12, L, "PORTNAME");
    PutEntry(stream, 12 + L, 1, "");
    PutEntry(stream, 13 + L, C, "CMDLINE");
    PutEntry(stream, 13 + L + C, 1, "");
    if (!origin.empty())
    {
        PutEntry(stream, 14 + L + C, G, "LOADGAME");
        PutEntry(stream, 14 + L + C + G, 1, "");
    }

    void *bytes = nullptr;
    size_t length = 0;
    mem_buffer(stream, &bytes, &length);
    std::string footer(static_cast<const char *>(bytes), length);
    mem_close(stream);
    mem_close(cmdline);
    return footer;
}

static uint32_t GetUint32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// The text of a "LOADGAME" lump: the slot in decimal, one blank and 40
// lower-case hex digits.
static bool ReadOrigin(const std::string &text, int *slot, std::string *digest)
{
    const size_t blank = text.find(' ');
    if (blank == 0 || blank == std::string::npos || blank > 3 || text.size() != blank + 1 + 40)
    {
        return false;
    }
    int value = 0;
    for (size_t i = 0; i < blank; ++i)
    {
        if (text[i] < '0' || text[i] > '9')
        {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    // Sixteen pages of eight slots.
    if (value > 159 || value % 10 > 7)
    {
        return false;
    }
    const std::string hex = text.substr(blank + 1);
    if (hex.find_first_not_of("0123456789abcdef") != std::string::npos)
    {
        return false;
    }
    *slot = value;
    *digest = hex;
    return true;
}

bool G_DemoSaveOrigin(const uint8_t *footer, const uint8_t *end, int *slot, std::string *digest)
{
    *slot = -1;
    const size_t size = end > footer ? static_cast<size_t>(end - footer) : 0;
    if (size < 12 || memcmp(footer, "PWAD", 4) != 0)
    {
        return false;
    }
    const uint32_t count = GetUint32(footer + 4);
    const uint32_t directory = GetUint32(footer + 8);
    // Not a footer of this engine: the demo is read as a classic one.
    if (directory > size || count > (size - directory) / 16)
    {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t *entry = footer + directory + 16 * static_cast<size_t>(i);
        if (memcmp(entry + 8, "LOADGAME", 8) != 0)
        {
            continue;
        }
        const uint32_t position = GetUint32(entry);
        const uint32_t length = GetUint32(entry + 4);
        if (position > size || length > size - position ||
            !ReadOrigin(std::string(reinterpret_cast<const char *>(footer) + position, length), slot, digest))
        {
            *slot = -2;
            return false;
        }
        return true;
    }
    return false;
}

// ---- Playback ----

int32_t G_CountDemoTics(const uint8_t *body, const uint8_t *end, int players, bool long_turns)
{
    const ptrdiff_t step = static_cast<ptrdiff_t>(players) * (long_turns ? 5 : 4);
    if (step <= 0)
    {
        return 0;
    }
    int32_t tics = 0;
    while (end - body >= step && *body != DEMOMARKER)
    {
        ++tics;
        body += step;
    }
    return tics;
}

void G_ReadDemoTiccmd(ticcmd_t *cmd)
{
    // A demo without its end marker ends where its last whole tic ends.
    if (demoend - demo_p < RecordSize() || *demo_p == DEMOMARKER)
    {
        if (demoplayback && demo_cut)
        {
            // A demo of a file is named by its file; one of a WAD by its
            // lump, once.
            const int lump = defdemolump >= 0 ? defdemolump : W_CheckNumForName(defdemoname);
            if (demoshownname != nullptr || lump < 0)
            {
                fprintf(stderr, "Demo %s is cut short: %d whole tics played\n",
                        demoshownname != nullptr ? demoshownname : defdemoname, deftotaldemotics);
            }
            else
            {
                W_WarnLump(lump, "demo", "is cut short: %d whole tics played.", deftotaldemotics);
            }
            demo_cut = false;
        }
        last_cmd = cmd;
        G_CheckDemoStatus();
        return;
    }

    if (demoplayback && singledemo && !netgame &&
        (G_KeyDown(key_demo_quit) || G_KeyDown(key_demo_quit2)))
    {
        // Take-over: the played part becomes the start of a new recording.
        char *name = M_StringDuplicate(defdemoname);
        if (key_demo_quit >= 0 && key_demo_quit < NUMKEYS)
        {
            gamekeydown[key_demo_quit] = false;
        }
        if (key_demo_quit2 >= 0 && key_demo_quit2 < NUMKEYS)
        {
            gamekeydown[key_demo_quit2] = false;
        }
        uint8_t *played = demobuffer;
        uint8_t *played_p = demo_p;
        uint8_t *played_end = demoend;
        const bool recording = G_RecordDemo(name);
        free(name);
        if (recording)
        {
            Z_Free(demobuffer);
        }
        demobuffer = played;
        demo_p = played_p;
        demoend = played_end;

        if (recording)
        {
            last_cmd = cmd;
            G_CheckDemoStatus();
            return;
        }
        // No file can be made for the recording: the demo plays on.
        fprintf(stderr, "The demo plays on: it cannot be continued as %s: %s.\n", demoname,
                demo_file.why.c_str());
    }

    cmd->forwardmove = static_cast<int8_t>(*demo_p++);
    cmd->sidemove = static_cast<int8_t>(*demo_p++);
    if (longtics)
    {
        const uint16_t low = *demo_p++;
        const uint16_t high = *demo_p++;
        cmd->angleturn = static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
    }
    else
    {
        cmd->angleturn = static_cast<int16_t>(static_cast<uint16_t>(*demo_p++ << 8));
    }
    cmd->buttons = *demo_p++;
}

static const char *DemoVersionDescription(int version)
{
    if (version >= 0 && version <= 4)
    {
        return "v1.0/v1.1/v1.2";
    }
    switch (version)
    {
    case 104:
        return "v1.4";
    case 105:
        return "v1.5";
    case 106:
        return "v1.6/v1.666";
    case 107:
        return "v1.7/v1.7a";
    case 108:
        return "v1.8";
    case 109:
        return "v1.9";
    case 111:
        return "v1.91 hack demo?";
    default:
        break;
    }
    static char unknown[16];
    M_snprintf(unknown, sizeof(unknown), "%i.%i (unknown)", version / 100, version % 100);
    return unknown;
}

static int ExpectedDemoVersion()
{
    if (gameversion >= version_zarn_1_666 && gameversion <= version_zarn_1_8)
    {
        return 104 + gameversion;
    }
    return 109;
}

// A refused demo stops a single demo, with the message; in the title
// sequence its lump is named once, with the fault, and passed over.
static void RefuseDemo(int lump, const char *message, const char *fault)
{
    demo_cut = false;
    // Nothing was played, so a recording has nothing to continue from.
    demorecording = 0;
    // A demo named on the command line that cannot play is a failure of
    // the run, not a success.
    if (singledemo || timingdemo)
    {
        I_Error("%s", message);
    }
    W_WarnLump(lump, "demo", "%s; the title sequence passes over it.", fault);
    demoplayback = 1;
    G_CheckDemoStatus();
}

static void RefuseDemoVersion(int lump, int version)
{
    char message[512];
    M_snprintf(message, sizeof(message),
               "Demo is from a different game version!\n(read %i, should be %i)\n\n"
               "*** You may need to upgrade your version of Zarn to v1.9. ***\n"
               "    See: %s\n    This appears to be %s.",
               version, ExpectedDemoVersion(), DEMO_VERSIONS_PAGE,
               DemoVersionDescription(version));
    char fault[128];
    M_snprintf(fault, sizeof(fault), "is a demo of another game version (read %i, should be %i: %s)", version,
               ExpectedDemoVersion(), DemoVersionDescription(version));
    RefuseDemo(lump, message, fault);
}

// Whether the demo of this version byte plays with the emulated version;
// long-tic demos also set longtics.
static bool AcceptDemoVersion(int version, int lump)
{
    if (version == DEMO_VERSION_LONGTICS)
    {
        if (M_ParmExists("-strictdemos"))
        {
            return false;
        }
        const wad_file_t *file = lumpinfo[lump]->wad_file;
        const char *path = file != nullptr ? file->path : nullptr;
        const size_t length = path != nullptr ? strlen(path) : 0;
        if (length >= 4 && strcasecmp(path + length - 4, ".lmp") == 0)
        {
            printf("Warning: Playing back a demo file with a non-vanilla extension (%s). Use "
                   "-strictdemos to disable this extension.\n",
                   "Zarn 1.91 demo format");
            longtics = 1;
            return true;
        }
        printf("Warning: WAD contains demo with a non-vanilla extension (%s)\n",
               "Zarn 1.91 demo format");
        return false;
    }
    if (gameversion >= version_zarn_1_666 && gameversion <= version_zarn_1_8)
    {
        return version == 104 + gameversion;
    }
    return version == 109 || (gameversion == version_zarn_1_2 && version < 5);
}

// The file that holds the demo lump, for messages.
static const char *DemoFileName(int lump)
{
    const wad_file_t *file = lumpinfo[lump]->wad_file;
    return file != nullptr && file->path != nullptr ? file->path : "?";
}

// What DemoStartSlot gives for a demo it refused.
static constexpr int NO_START = -2;

// The demo's name in messages: its file's, else its lump's.
static const char *ShownDemoName()
{
    return demoshownname != nullptr ? demoshownname : defdemoname;
}

// The save slot whose game the demo starts from, -1 for a new game, or
// NO_START once the demo has been refused. A demo whose footer names the
// save it was recorded from plays from that save: from the slot of
// "-loadgame" when given, else from the slot it was recorded from, and
// only when the file there is that save; an older demo plays a new game,
// or the save of "-loadgame" as it always did. body: the first record.
static int DemoStartSlot(int lump, const uint8_t *body, int players)
{
    const bool asked = M_ParmExists("-loadgame") && startloadgame >= 0;
    const int32_t tics = G_CountDemoTics(body, demoend, players, longtics != 0);
    const uint8_t *marker = body + static_cast<ptrdiff_t>(tics) * players * RecordSize();
    int recorded = -1;
    std::string digest;
    if (marker < demoend && *marker == DEMOMARKER)
    {
        G_DemoSaveOrigin(marker + 1, demoend, &recorded, &digest);
    }
    origin_slot = -1;
    origin_digest.clear();

    char message[1024];
    char fault[1024];
    if (recorded == -2)
    {
        M_snprintf(message, sizeof(message), "Demo %s names the saved game it starts from in a form that cannot be read.",
                   ShownDemoName());
        RefuseDemo(lump, message, "names the saved game it starts from in a form that cannot be read");
        return NO_START;
    }
    if (recorded < 0 && !asked)
    {
        return -1;
    }

    const int slot = asked ? startloadgame : recorded;
    const char *path = P_FoundSaveGameFile(slot);
    const char *why = nullptr;
    std::string found;
    bool readable = G_NameLoadFile(path);
    if (!readable)
    {
        why = strerror(ENAMETOOLONG);
    }
    else if (recorded >= 0)
    {
        readable = FileDigest(savename, &found, &why);
    }
    else
    {
        // An older demo given "-loadgame": the file must be there at least.
        FILE *file = M_OpenRegularFile(savename, &why);
        readable = file != nullptr;
        if (file != nullptr)
        {
            fclose(file);
        }
    }

    const char *needs = "give -loadgame with the slot that holds that save";
    if (!readable || (recorded >= 0 && found != digest))
    {
        char holds[512];
        if (!readable)
        {
            M_snprintf(holds, sizeof(holds), "%s cannot be opened (%s)", path, why);
        }
        else
        {
            M_snprintf(holds, sizeof(holds), "%s holds another game", path);
        }
        if (recorded >= 0)
        {
            M_snprintf(message, sizeof(message), "Demo %s starts from the game saved in slot %d as it was recorded; %s, so the demo is not played: %s.",
                       ShownDemoName(), recorded, holds, needs);
            M_snprintf(fault, sizeof(fault), "starts from the game saved in slot %d as it was recorded; %s", recorded,
                       holds);
        }
        else
        {
            M_snprintf(message, sizeof(message), "Demo %s: -loadgame %d: %s, so the demo is not played.",
                       ShownDemoName(), slot, holds);
            M_snprintf(fault, sizeof(fault), "is given -loadgame %d, and %s", slot, holds);
        }
        RefuseDemo(lump, message, fault);
        return NO_START;
    }
    if (recorded >= 0)
    {
        if (!asked)
        {
            printf("Demo %s starts from the game saved in slot %d: %s.\n", ShownDemoName(), recorded, savename);
        }
        // A recording that takes over goes on from the same save.
        origin_slot = slot;
        origin_digest = digest;
    }
    return slot;
}

void G_DoPlayDemo()
{
    if (demorecording && demobuffer != nullptr)
    {
        // The played demo becomes the start of the recording.
        Z_Free(demobuffer);
        demobuffer = nullptr;
    }

    int lump = defdemolump;
    if (lump < 0 && demomissingtext != nullptr)
    {
        lump = W_CheckNumForName(defdemoname);
        if (lump < 0)
        {
            I_Error("%s", demomissingtext);
        }
    }
    else if (lump < 0)
    {
        lump = W_GetNumForName(defdemoname);
    }
    gameaction = ga_nothing;
    const int length = W_LumpLength(lump);
    demobuffer = static_cast<uint8_t *>(W_CacheLumpNum(lump, PU_STATIC));
    demo_p = demobuffer;
    demoend = demobuffer + length;
    demo_cut = false;

    if (length < HEADER_SIZE)
    {
        // Not even a header to continue a recording from.
        char message[512];
        M_snprintf(message, sizeof(message), "G_DoPlayDemo: demo %s in %s is too short to play (%d bytes)",
                   defdemoname, DemoFileName(lump), length);
        char fault[64];
        M_snprintf(fault, sizeof(fault), "is too short to play (%d bytes)", length);
        RefuseDemo(lump, message, fault);
        return;
    }

    longtics = 0;
    const int version = demo_p[0];
    const bool old_form = version < 5;
    if (!old_form)
    {
        ++demo_p;
    }
    if (!AcceptDemoVersion(version, lump))
    {
        RefuseDemoVersion(lump, version);
        return;
    }

    // The header is taken apart before anything of the game changes, so
    // that a refused header leaves the game as it was.
    const int skill = *demo_p++;
    const int episode = *demo_p++;
    const int map = *demo_p++;
    int header[5] = {};  // deathmatch, respawn, fast, no monsters, console player
    if (!old_form)
    {
        for (int &value : header)
        {
            value = *demo_p++;
        }
    }
    int ingame[MAXPLAYERS];
    for (int &flag : ingame)
    {
        flag = *demo_p++;
    }

    const int console = header[4];
    if (console >= MAXPLAYERS || !ingame[console])
    {
        char message[128];
        M_snprintf(message, sizeof(message),
                   "Demo %s names player %i, who is not in the game.", defdemoname, console + 1);
        char fault[64];
        M_snprintf(fault, sizeof(fault), "names player %i, who is not in the game", console + 1);
        RefuseDemo(lump, message, fault);
        return;
    }

    int players = 0;
    for (const int flag : ingame)
    {
        players += flag ? 1 : 0;
    }
    // The save the demo starts from is found before anything of the game
    // changes too.
    const int slot = DemoStartSlot(lump, demo_p, players);
    if (slot == NO_START)
    {
        return;
    }

    deathmatch = header[0];
    respawnparm = header[1];
    fastparm = header[2];
    nomonsters = header[3];
    consoleplayer = console;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        playeringame[i] = ingame[i];
    }

    if (playeringame[1] || M_ParmExists("-solo-net") || M_ParmExists("-netdemo"))
    {
        netgame = 1;
        netdemo = 1;
        solonet = 1;
        // A multi-player demo cannot be continued by a recording.
        demorecording = 0;
    }

    precache = 0;
    G_RewindReenable();
    if (!rewind_restoring)
    {
        G_RewindClearQueue();
    }
    if (slot >= 0)
    {
        gameaction = ga_nothing;
        // The demo goes on from that game only.
        if (G_DoLoadGame() != LOAD_DONE)
        {
            char message[300];
            M_snprintf(message, sizeof(message), "Demo %s starts from %s, which was not loaded.",
                       defdemoname, savename);
            char fault[300];
            M_snprintf(fault, sizeof(fault), "starts from %s, which was not loaded", savename);
            RefuseDemo(lump, message, fault);
            return;
        }
    }
    else
    {
        G_InitNew(skill, episode, map);
    }
    precache = 1;

    starttime = I_GetTime();
    usergame = 0;
    demostarttic = gametic;
    demoplayback = 1;
    defdemotics = 0;
    deftotaldemotics = G_CountDemoTics(demo_p, demoend, players, longtics != 0);
    // Playback stops where the whole tics stop: a demo cut inside a tic
    // plays what it holds and then says so.
    uint8_t *whole_end = demo_p + static_cast<ptrdiff_t>(deftotaldemotics) * players * RecordSize();
    demo_cut = whole_end == demoend || *whole_end != DEMOMARKER;
    demoend = whole_end;

    // A demo named on the command line that holds no tic would end at once
    // and report a run of nothing as done; only a recording set up to take
    // over from its start has a use for it.
    if ((singledemo || timingdemo) && deftotaldemotics == 0 && !demorecording)
    {
        I_Error("G_DoPlayDemo: demo %s in %s holds no tics", defdemoname, DemoFileName(lump));
    }
}

// ---- End of a demo ----

// Playback ends; a recording set up continues from the played part.
static void EndPlayback(ticcmd_t *cmd)
{
    // Playback may be ended with no demo lump behind it (nothing loaded).
    const int lump = defdemolump >= 0              ? defdemolump
                     : defdemoname != nullptr ? W_CheckNumForName(defdemoname)
                                              : -1;

    demoplayback = 0;
    netdemo = 0;
    netgame = 0;
    deathmatch = 0;
    for (int i = 1; i < MAXPLAYERS; ++i)
    {
        playeringame[i] = 0;
    }

    if (demorecording)
    {
        consoleplayer = 0;
        const size_t played = static_cast<size_t>(demo_p - demobuffer);
        size_t size = played * 2;
        if (size < DEMO_MIN_BUFFER)
        {
            size = DEMO_MIN_BUFFER;
        }
        uint8_t *buffer = static_cast<uint8_t *>(Z_Malloc(size, PU_STATIC, nullptr));
        memcpy(buffer, demobuffer, played);
        if (lump >= 0)
        {
            W_ReleaseLumpNum(lump);
        }
        Z_Free(demobuffer);
        demobuffer = buffer;
        demo_p = buffer + played;
        demoend = buffer + size;
        // The file now starts with the played part.
        M_RecordRestart(&demo_file);
        // The demo named on the command line is over: the run records the
        // game that goes on from it, and ends as any recording does.
        singledemo = 0;

        nodrawers = 0;
        singletics = 0;
        if (gamestate == GS_LEVEL)
        {
            S_Start();
        }
        if (cmd != nullptr)
        {
            cmd->buttons |= BT_TAKEOVER;
        }
        return;
    }

    if (lump >= 0)
    {
        W_ReleaseLumpNum(lump);
    }
    demobuffer = nullptr;
    demo_p = nullptr;
    demoend = nullptr;
    respawnparm = 0;
    fastparm = 0;
    nomonsters = 0;
    consoleplayer = 0;
    if (singledemo)
    {
        // The playback ran without drawing towards its warp, which it never
        // reached: nothing was shown, and the run has failed.
        if (demowarp)
        {
            D_RefuseUnreachedWarp(G_MapLumpName(demowarp_episode, demowarp));
        }
        I_Quit();
    }
    advancedemo = 1;
}

// How the end of a recording goes on: the program ends with it (through
// the written demo's message, unless a new game is pending), a fatal error
// is ending the program (the message goes to the error stream rather than
// through a fatal error of its own), or the program goes on without the
// game that was recorded.
enum class recording_end_t
{
    ends_program,
    during_error,
    program_goes_on,
};

// Writes the end marker, the footer and the file, and frees the buffer.
// The outcome in words: "Demo X recorded", or the failure with its reason
// and where the recording was kept. False when the file was not written.
static bool WriteRecording(std::string *message)
{
    if (demo_p >= demoend)
    {
        GrowDemoBuffer();
    }
    *demo_p++ = DEMOMARKER;

    const std::string footer = G_DemoFooter();
    while (static_cast<size_t>(demoend - demo_p) < footer.size())
    {
        GrowDemoBuffer();
    }
    memcpy(demo_p, footer.data(), footer.size());
    demo_p += footer.size();

    std::string kept;
    const bool ok = M_RecordFinish(&demo_file, demobuffer, static_cast<size_t>(demo_p - demobuffer), &kept);
    Z_Free(demobuffer);
    demobuffer = nullptr;
    demo_p = nullptr;
    demoend = nullptr;
    demorecording = 0;

    // A failure names its reason and where the recording was kept.
    *message = std::string(ok ? "Demo " : "Failed to record Demo ") + demoname;
    *message += ok ? " recorded" : ": " + demo_file.why;
    if (!ok)
    {
        *message += kept.empty() ? "; no copy of it could be kept" : "; it was kept in " + kept;
    }
    return ok;
}

// Ends the recording and writes the file. When the program goes on, the
// line says why the recording ended (cause, after the name) and what
// follows (after) where the player may not expect the end (null:
// nothing).
static void EndRecording(recording_end_t how, const char *after = nullptr, const char *cause = nullptr)
{
    if (demobuffer == nullptr)
    {
        // The buffer went to a played demo that never started.
        demorecording = 0;
        return;
    }

    std::string message;
    const bool ok = WriteRecording(&message);
    if (how == recording_end_t::program_goes_on)
    {
        if (cause != nullptr)
        {
            message += std::string(ok ? ": " : "; ") + cause;
        }
        if (after != nullptr)
        {
            message += std::string("; ") + after;
        }
        fprintf(ok ? stdout : stderr, "%s\n", message.c_str());
        return;
    }
    if (gameaction == ga_newgame || how == recording_end_t::during_error)
    {
        fprintf(stderr, "%s\n", message.c_str());
        return;
    }
    // A failed recording keeps the error icon: only a written demo is an
    // orderly end.
    i_error_safe = ok ? 1 : 0;
    i_error_success = ok ? 1 : 0;
    I_Error("%s", message.c_str());
}

void G_CheckDemoStatus()
{
    ticcmd_t *cmd = last_cmd;
    last_cmd = nullptr;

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
        EndPlayback(cmd);
        return;
    }

    if (demorecording)
    {
        EndRecording(recording_end_t::ends_program);
    }
}

void G_FinishRecording()
{
    if (demorecording)
    {
        EndRecording(recording_end_t::program_goes_on);
    }
}

void G_FinishRecordingAtLoad()
{
    if (demorecording)
    {
        EndRecording(recording_end_t::program_goes_on, "the loaded game goes on unrecorded");
    }
}

void G_EndDemoByRule(const char *cause)
{
    // A program that ends with its demo would end the game of every other
    // player too (the host's server goes with it), and a joiner would
    // leave: in a network game only the recording ends, and the game goes
    // on for everyone. Alone ("-solo-net" too), or while a demo plays, the
    // demo ends as it always has.
    if (demorecording && !demoplayback && netgame && !solonet)
    {
        EndRecording(recording_end_t::program_goes_on, "the game goes on unrecorded", cause);
        return;
    }
    G_CheckDemoStatus();
}

void G_CheckRecordableTic(const ticcmd_t *cmds)
{
    if (!demorecording || demoplayback || demobuffer == nullptr)
    {
        return;
    }
    int players = 0;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (!playeringame[i])
        {
            continue;
        }
        ++players;
        // A record that begins with the end marker ends the demo there.
        if (static_cast<uint8_t>(cmds[i].forwardmove) == DEMOMARKER)
        {
            char cause[64];
            M_snprintf(cause, sizeof(cause), "player %d made a move that no demo can hold", i + 1);
            G_EndDemoByRule(cause);
            return;
        }
    }
    // A buffer that cannot double any more ends the recording while the
    // tic, the end marker and the footer still fit.
    if (DemoBufferAtItsLargest())
    {
        const size_t tic = static_cast<size_t>(players * RecordSize() + DEMO_GROW_MARGIN);
        const size_t needed = tic + 1 + G_DemoFooter().size();
        if (static_cast<size_t>(demoend - demo_p) < needed)
        {
            G_EndDemoByRule("the demo reached its largest size");
        }
    }
}

void G_FinishRecordingAtRefusal()
{
    // The new game a restart waited for was refused.
    restart_pending = false;
    // A recording set up to continue a demo being played holds nothing of
    // its own yet: its buffer is the played demo's.
    if (demorecording && !demoplayback)
    {
        EndRecording(recording_end_t::program_goes_on, "the game goes back to the title");
    }
}

void G_EndDemoAtError()
{
    // A timing run cut short has no timing to report.
    timingdemo = 0;
    demoplayback = 0;
    if (demorecording)
    {
        EndRecording(recording_end_t::during_error);
    }
}
