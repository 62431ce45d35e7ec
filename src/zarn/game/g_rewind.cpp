// Rewind: the key-frame queue with its command history, key framing once
// per level tic and the restore action.
// Depends on: the save-game stream, the game flow and level start, the
// play tic driver, messages, game sound, the renderer's view size and
// border, the clock.

#include "g_rewind.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ct_chat.h"
#include "d_display.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_refused.h"
#include "deh_str.h"
#include "g_game.h"
#include "i_system.h"
#include "i_timer.h"
#include "i_video.h"
#include "memio.h"
#include "p_local.h"
#include "p_saveg.h"
#include "p_setup.h"
#include "p_tick.h"
#include "r_main.h"
#include "s_sound.h"

int rewind_enable = 1;
int rewind_interval = 1;
int rewind_depth = 60;
int rewind_timeout = 10;

int32_t disable_rewind;
int32_t rewind_frames_since_full;
int32_t rewind_save_cooldown_tics;
size_t save_memstream_hint;

static constexpr size_t IMAGE_START_SIZE = 131072;

static keyframe_t *rewind_top;   // newest
static keyframe_t *rewind_tail;  // oldest
static int rewind_count;

static ticcmd_t *rewind_cmd_history;
static int rewind_cmd_history_size;
static int rewind_cmd_history_head;
static int rewind_cmd_history_count;
// Commands recorded since the last frame was taken; -1 after anything
// that breaks the chain (a restore, a new level), so that the next frame
// is a full one.
static int tics_since_frame = -1;
// leveltime when the last frame was taken.
static int32_t last_frame_leveltime;

const keyframe_t *G_RewindNewest()
{
    return rewind_top;
}

int G_RewindFrameCount()
{
    return rewind_count;
}

static int IntervalTics()
{
    const int seconds = std::clamp(rewind_interval, 1, 600);
    return 35 * seconds;
}

static int DepthLimit()
{
    return std::clamp(rewind_depth, 10, 600);
}

static void Message(const char *text)
{
    CT_SetMessage(&players[consoleplayer], DEH_String(text));
}

static void FreeFrame(keyframe_t *frame)
{
    if (frame->kind == KEYFRAME_FULL)
    {
        free(frame->data);
    }
    free(frame);
}

static void DropOldest()
{
    keyframe_t *oldest = rewind_tail;
    if (oldest == nullptr)
    {
        return;
    }
    rewind_tail = oldest->newer;
    if (rewind_tail != nullptr)
    {
        rewind_tail->older = nullptr;
    }
    else
    {
        rewind_top = nullptr;
    }
    --rewind_count;
    FreeFrame(oldest);
}

static void DropNewest()
{
    keyframe_t *newest = rewind_top;
    if (newest == nullptr)
    {
        return;
    }
    rewind_top = newest->older;
    if (rewind_top != nullptr)
    {
        rewind_top->newer = nullptr;
    }
    else
    {
        rewind_tail = nullptr;
    }
    --rewind_count;
    FreeFrame(newest);
}

static void PushNewest(keyframe_t *frame)
{
    frame->older = rewind_top;
    frame->newer = nullptr;
    if (rewind_top != nullptr)
    {
        rewind_top->newer = frame;
    }
    else
    {
        rewind_tail = frame;
    }
    rewind_top = frame;
    ++rewind_count;
}

void G_RewindReenable()
{
    disable_rewind = 0;
    rewind_save_cooldown_tics = 0;
    tics_since_frame = -1;
}

void G_RewindClearQueue()
{
    if (rewind_restoring)
    {
        return;
    }
    while (rewind_tail != nullptr)
    {
        DropOldest();
    }
    rewind_frames_since_full = 0;
    rewind_cmd_history_head = 0;
    rewind_cmd_history_count = 0;
    tics_since_frame = -1;
}

static void Disable(const char *message)
{
    disable_rewind = 1;
    Message(message);
}

// ---- Full frames ----

static void StopBusyChannels()
{
    if (channels == nullptr)
    {
        return;
    }
    for (int i = 0; i < snd_channels; ++i)
    {
        if (channels[i].sfxinfo != nullptr)
        {
            S_StopChannel(i);
        }
    }
}

static void EndMemoryWrite()
{
    save_memwrite_active = 0;
    save_membuf_pos = 0;
}

keyframe_t *G_RewindSaveFullKeyframe()
{
    auto *frame = static_cast<keyframe_t *>(calloc(1, sizeof(keyframe_t)));
    if (frame == nullptr)
    {
        return nullptr;
    }

    save_stream = nullptr;
    save_stream_name = nullptr;
    save_memstream = nullptr;
    save_memwrite_active = 1;
    save_membuf_pos = 0;
    const size_t wanted = std::max(save_memstream_hint, IMAGE_START_SIZE);
    if (save_membuf == nullptr || save_membuf_size < wanted)
    {
        // A failed enlargement keeps the old buffer; writes grow it later.
        auto *bigger = static_cast<uint8_t *>(realloc(save_membuf, wanted));
        if (bigger != nullptr)
        {
            save_membuf = bigger;
            save_membuf_size = wanted;
        }
    }

    savegame_error = 0;
    P_ArchiveGameImage("REWIND");
    P_ArchiveTotalTime();
    // Unlike a save file, the secret marks come before the automap here.
    P_ArchiveSecretMarks();
    P_ArchiveAutomap();
    P_ArchiveResume();

    const size_t size = save_membuf_pos;
    if (savegame_error || size == 0)
    {
        EndMemoryWrite();
        free(frame);
        return nullptr;
    }
    void *copy = malloc(size);
    if (copy == nullptr)
    {
        savegame_error = 1;
        EndMemoryWrite();
        free(frame);
        return nullptr;
    }
    memcpy(copy, save_membuf, size);
    frame->kind = KEYFRAME_FULL;
    frame->data = copy;
    frame->size = size;
    frame->gametic = gametic;
    save_memstream_hint = size + size / 4;
    EndMemoryWrite();
    return frame;
}

static void CloseReadStream()
{
    if (save_memstream != nullptr)
    {
        mem_close(save_memstream);
        save_memstream = nullptr;
    }
}

int G_RewindLoadFullKeyframe(const void *data, size_t size)
{
    save_stream = nullptr;
    save_stream_name = nullptr;
    save_memwrite_active = 0;
    CloseReadStream();
    save_memstream = mem_open_read(data, size);
    // Also closed when a map refused as the level starts ends the restore.
    struct stream_closer_t
    {
        ~stream_closer_t() { CloseReadStream(); }
    } closer;
    savegame_error = 0;

    savegame_header_t header;
    if (!P_ReadSaveGameHeader(&header))
    {
        CloseReadStream();
        return 0;
    }
    fastparm = saveg_read8() != 0;
    respawnparm = saveg_read8() != 0;
    coop_spawns = saveg_read8() != 0;

    StopBusyChannels();

    P_ApplySaveGameHeader(&header);
    {
        // Held while the level starts; a map refused there puts it back.
        const d_held_t<int32_t> restoring(rewind_restoring, 1);
        G_InitNew(header.skill, header.episode, header.map);
    }
    leveltime = header.leveltime;
    wipegamestate = gamestate;

    P_UnArchivePlayers();
    P_UnArchiveWorld();
    P_UnArchiveThinkers();
    P_UnArchiveSpecials();
    if (saveg_read8() != SAVEGAME_EOF)
    {
        CloseReadStream();
        I_Error("Bad rewind key frame");
    }
    P_UnArchiveTotalTime();
    P_UnArchiveSecretMarks();
    P_UnArchiveAutomap();
    P_UnArchiveResume(0);
    P_RestoreTargets();
    CloseReadStream();

    if (setsizeneeded)
    {
        R_ExecuteSetViewSize();
    }
    StopBusyChannels();
    if (I_VideoBuffer != nullptr)
    {
        R_FillBackScreen();
    }
    gamestate = GS_LEVEL;
    return 1;
}

// ---- Key framing ----

static keyframe_t *NewDelta(int interval)
{
    const size_t bytes = sizeof(keyframe_t) + static_cast<size_t>(interval) * sizeof(ticcmd_t);
    auto *frame = static_cast<keyframe_t *>(calloc(1, bytes));
    if (frame == nullptr)
    {
        return nullptr;
    }
    auto *cmds = reinterpret_cast<ticcmd_t *>(frame + 1);
    // The last interval commands, oldest first.
    for (int k = 0; k < interval; ++k)
    {
        cmds[k] = rewind_cmd_history[(rewind_cmd_history_head + k) % interval];
    }
    frame->kind = KEYFRAME_DELTA;
    frame->data = cmds;
    frame->count = interval;
    frame->size = static_cast<uint64_t>(interval) * sizeof(ticcmd_t);
    frame->gametic = gametic;
    return frame;
}

void G_RewindKeyframe()
{
    const int interval = IntervalTics();
    const uint64_t t0 = I_GetTimeUS();

    if (!rewind_enable || gamestate != GS_LEVEL || disable_rewind || netgame || demoplayback ||
        demorecording || menuactive || paused || rewind_restoring)
    {
        return;
    }

    const ticcmd_t &cmd = players[consoleplayer].cmd;
    if (rewind_cmd_history_size != interval)
    {
        free(rewind_cmd_history);
        rewind_cmd_history =
            static_cast<ticcmd_t *>(calloc(static_cast<size_t>(interval), sizeof(ticcmd_t)));
        if (rewind_cmd_history == nullptr)
        {
            rewind_cmd_history_size = 0;
            rewind_cmd_history_count = 0;
            rewind_cmd_history_head = 0;
            Disable("REWIND DISABLED");
            return;
        }
        rewind_cmd_history_size = interval;
        rewind_cmd_history[0] = cmd;
        rewind_cmd_history_head = 1 % interval;
        rewind_cmd_history_count = 1;
        // Commands before this one are gone: no delta can span them.
        tics_since_frame = -1;
    }
    else
    {
        rewind_cmd_history[rewind_cmd_history_head] = cmd;
        rewind_cmd_history_head = (rewind_cmd_history_head + 1) % interval;
        rewind_cmd_history_count = std::min(rewind_cmd_history_count + 1, interval);
    }
    if (tics_since_frame >= 0)
    {
        ++tics_since_frame;
    }

    if (rewind_save_cooldown_tics > 0)
    {
        --rewind_save_cooldown_tics;
        return;
    }
    if (rewind_count > 0 && leveltime % interval != 0)
    {
        return;
    }

    // A delta replays from the previous frame, so it must hold exactly the
    // commands run since then.
    keyframe_t *frame = nullptr;
    const bool delta_due = rewind_count > 0 && rewind_frames_since_full < 3 &&
                           rewind_cmd_history_count == interval && tics_since_frame == interval &&
                           leveltime - last_frame_leveltime == interval;
    if (delta_due)
    {
        frame = NewDelta(interval);
    }
    if (frame == nullptr)
    {
        frame = G_RewindSaveFullKeyframe();
        if (frame == nullptr)
        {
            Disable("REWIND DISABLED");
            return;
        }
    }
    rewind_frames_since_full = frame->kind == KEYFRAME_DELTA ? rewind_frames_since_full + 1 : 0;
    tics_since_frame = 0;
    last_frame_leveltime = leveltime;

    const int depth = DepthLimit();
    while (rewind_count >= depth)
    {
        DropOldest();
    }
    PushNewest(frame);
    // A delta is useless without an older full frame.
    while (rewind_tail != nullptr && rewind_tail->kind == KEYFRAME_DELTA)
    {
        DropOldest();
    }

    if (frame->kind == KEYFRAME_FULL && rewind_timeout > 0)
    {
        const uint64_t limit = static_cast<uint64_t>(std::min(rewind_timeout, 25)) * 1000;
        if (I_GetTimeUS() - t0 > limit)
        {
            Disable("SLOW KEY FRAMING: REWIND DISABLED");
        }
    }
}

// ---- Restore ----

static void ReplayDelta(const keyframe_t *frame)
{
    if (frame->kind != KEYFRAME_DELTA || frame->data == nullptr || frame->count <= 0)
    {
        return;
    }
    player_t *player = &players[consoleplayer];
    const ticcmd_t saved_cmd = player->cmd;
    const int32_t saved_menu = menuactive;
    const int32_t saved_paused = paused;
    const int32_t saved_restoring = rewind_restoring;
    menuactive = 0;
    paused = 0;
    rewind_restoring = 1;

    const auto *cmds = static_cast<const ticcmd_t *>(frame->data);
    for (int32_t i = 0; i < frame->count; ++i)
    {
        player->cmd = cmds[i];
        P_Ticker();
    }

    player->cmd = saved_cmd;
    S_StopAllSound();
    menuactive = saved_menu;
    paused = saved_paused;
    rewind_restoring = saved_restoring;
}

// The frame being restored, for RestoreNewest.
static const keyframe_t *restore_full;
static bool restored;

// Restores the full frame restore_full and replays the deltas above it up
// to the newest frame; restored is false when the frame's header was
// refused.
static void RestoreNewest()
{
    restored = G_RewindLoadFullKeyframe(restore_full->data, restore_full->size) != 0;
    if (!restored || restore_full == rewind_top)
    {
        return;
    }
    S_StopAllSound();
    for (const keyframe_t *frame = restore_full->newer; frame != nullptr; frame = frame->newer)
    {
        ReplayDelta(frame);
        if (frame == rewind_top)
        {
            break;
        }
    }
}

// The game in progress while a change of level runs: a map the data
// refuses now (a file changed under the game, a damaged add-on) must not
// lose it.
static keyframe_t *kept_game;

static void FreeKeptGame()
{
    if (kept_game != nullptr)
    {
        free(kept_game->data);
        free(kept_game);
        kept_game = nullptr;
    }
}

static bool put_back;

static void PutBackKeptGame()
{
    put_back = G_RewindLoadFullKeyframe(kept_game->data, kept_game->size) != 0;
}

kept_change_t G_ChangeKeepingGame(void (*change)())
{
    // What a full frame does not hold: the pause, and the level's run
    // counter, which the view's bob follows.
    const int32_t kept_paused = paused;
    const int32_t kept_realleveltime = realleveltime;
    const int32_t kept_oldleveltime = oldleveltime;
    FreeKeptGame();
    if (gamestate == GS_LEVEL)
    {
        kept_game = G_RewindSaveFullKeyframe();
    }
    char text[4096];
    if (I_TryRecoverable(change, text, sizeof(text)))
    {
        FreeKeptGame();
        return kept_change_t::done;
    }

    char again[4096];
    put_back = false;
    if (kept_game != nullptr && I_TryRecoverable(PutBackKeptGame, again, sizeof(again)) && put_back)
    {
        paused = kept_paused;
        realleveltime = kept_realleveltime;
        oldleveltime = kept_oldleveltime;
    }
    FreeKeptGame();
    if (!put_back)
    {
        // Without it (not on a level, or its own map refused now too) the
        // refusal goes to the title as any other.
        D_LevelRefused(text, false);
        return kept_change_t::lost;
    }
    I_WarnOnce(text);
    D_ShowRefusal(text);
    return kept_change_t::kept;
}

void G_DoRewind()
{
    gameaction = ga_nothing;
    if (rewind_top == nullptr)
    {
        Message("NO REWIND KEY FRAMES");
        return;
    }

    restore_full = rewind_top;
    while (restore_full != nullptr && restore_full->kind != KEYFRAME_FULL)
    {
        restore_full = restore_full->older;
    }
    if (restore_full == nullptr)
    {
        return;
    }

    // A refused restore keeps the game in progress and the frame.
    if (G_ChangeKeepingGame(RestoreNewest) != kept_change_t::done || !restored)
    {
        return;
    }

    DropNewest();
    rewind_frames_since_full = 3;
    rewind_save_cooldown_tics = IntervalTics();
    rewind_cmd_history_head = 0;
    rewind_cmd_history_count = 0;
    tics_since_frame = -1;
    Message("RESTORED KEY FRAME");
}
