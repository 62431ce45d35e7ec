// Mirel rewind: key framing each level tic and the rewind action.
// Depends on: the hub saves' in-memory images, the game flow, the tic
// driver, the rewind settings, sound, the player message slot, the menus.

#include "g_rewind.h"

#include <cstdlib>
#include <cstring>

#include "ct_message.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_net.h"
#include "d_player.h"
#include "d_refused.h"
#include "d_settings.h"
#include "g_demo.h"
#include "g_game.h"
#include "i_system.h"
#include "i_timer.h"
#include "m_random.h"
#include "mn_menu.h"
#include "p_tick.h"
#include "s_sound.h"
#include "sn_sonix.h"
#include "sv_save.h"

keyframe_t *queue_top;
keyframe_t *queue_tail;
int32_t queue_count;

int32_t disable_rewind;
int32_t rewind_save_cooldown_tics;
int32_t rewind_frames_since_full;
int32_t rewind_restoring;

ticcmd_t *rewind_cmd_history;
int32_t rewind_cmd_history_size;
int32_t rewind_cmd_history_head;
int32_t rewind_cmd_history_count;

static constexpr int MAX_COMMAND_FRAMES = 3;

// Key-frame interval in tics.
static int32_t Interval()
{
    int32_t seconds = rewind_interval;
    seconds = seconds < 1 ? 1 : seconds > 600 ? 600 : seconds;
    return seconds * TICRATE;
}

static int32_t KeptLimit()
{
    const int32_t depth = rewind_depth < 600 ? rewind_depth : 600;
    return depth > 10 ? depth : 10;
}

static void FreeNode(keyframe_t *node)
{
    if (node->kind == KEYFRAME_FULL)
    {
        free(node->data);
    }
    free(node);
}

static void Unlink(keyframe_t *node)
{
    if (node->older != nullptr)
    {
        node->older->newer = node->newer;
    }
    else
    {
        queue_tail = node->newer;
    }
    if (node->newer != nullptr)
    {
        node->newer->older = node->older;
    }
    else
    {
        queue_top = node->older;
    }
    --queue_count;
}

void G_RewindDiscard()
{
    if (rewind_restoring)
    {
        return;
    }
    while (queue_top != nullptr)
    {
        keyframe_t *node = queue_top;
        Unlink(node);
        FreeNode(node);
    }
    queue_count = 0;
    rewind_frames_since_full = 0;
    rewind_cmd_history_count = 0;
    rewind_cmd_history_head = 0;
}

void G_RewindEnable()
{
    disable_rewind = 0;
    rewind_save_cooldown_tics = 0;
    // Commands of another map or game are never replayed over this one.
    rewind_cmd_history_count = 0;
    rewind_cmd_history_head = 0;
}

keyframe_t *SaveFullKeyframe()
{
    keyframe_t *node = static_cast<keyframe_t *>(calloc(1, sizeof(keyframe_t)));
    if (node == nullptr)
    {
        return nullptr;
    }
    void *data = nullptr;
    size_t length = 0;
    if (!SV_SaveRewind(&data, &length))
    {
        free(node);
        return nullptr;
    }
    node->kind = KEYFRAME_FULL;
    node->data = data;
    node->length = static_cast<int64_t>(length);
    node->gametic = gametic;
    node->rndindex = p_rndindex;
    return node;
}

static keyframe_t *CommandKeyframe()
{
    const size_t bytes = static_cast<size_t>(rewind_cmd_history_size) * sizeof(ticcmd_t);
    keyframe_t *node = static_cast<keyframe_t *>(calloc(1, sizeof(keyframe_t) + bytes));
    if (node == nullptr)
    {
        return nullptr;
    }
    ticcmd_t *commands = reinterpret_cast<ticcmd_t *>(node + 1);
    for (int32_t i = 0; i < rewind_cmd_history_size; ++i)
    {
        // Oldest first: the ring is full, so the oldest sits at the head.
        commands[i] = rewind_cmd_history[(rewind_cmd_history_head + i) % rewind_cmd_history_size];
    }
    node->kind = KEYFRAME_COMMANDS;
    node->data = commands;
    node->length = static_cast<int64_t>(bytes);
    node->gametic = gametic;
    node->count = rewind_cmd_history_size;
    return node;
}

static void Disable(const char *message)
{
    disable_rewind = 1;
    CT_SetMessage(&players[consoleplayer], message);
}

void G_RewindTicker()
{
    const uint64_t start = I_GetTimeUS();
    if (!rewind_enable || disable_rewind || gamestate != GS_LEVEL || netgame || demoplayback || demorecording ||
        MenuActive || askforquit || paused || rewind_restoring)
    {
        return;
    }
    const int32_t interval = Interval();
    if (rewind_cmd_history_size != interval)
    {
        free(rewind_cmd_history);
        rewind_cmd_history = static_cast<ticcmd_t *>(calloc(static_cast<size_t>(interval), sizeof(ticcmd_t)));
        rewind_cmd_history_count = rewind_cmd_history_head = 0;
        if (rewind_cmd_history == nullptr)
        {
            rewind_cmd_history_size = 0;
            Disable("REWIND DISABLED");
            return;
        }
        rewind_cmd_history_size = interval;
    }
    rewind_cmd_history[rewind_cmd_history_head] = players[consoleplayer].cmd;
    rewind_cmd_history_head = (rewind_cmd_history_head + 1) % rewind_cmd_history_size;
    if (rewind_cmd_history_count < rewind_cmd_history_size)
    {
        ++rewind_cmd_history_count;
    }

    if (rewind_save_cooldown_tics > 0)
    {
        --rewind_save_cooldown_tics;
        return;
    }
    if (queue_count > 0 && leveltime % interval != 0)
    {
        return;
    }
    keyframe_t *node = nullptr;
    if (queue_count > 0 && rewind_frames_since_full < MAX_COMMAND_FRAMES &&
        rewind_cmd_history_count == rewind_cmd_history_size)
    {
        node = CommandKeyframe();
    }
    if (node == nullptr)
    {
        node = SaveFullKeyframe();
        if (node == nullptr)
        {
            Disable("REWIND DISABLED");
            return;
        }
    }
    // The ring starts again with each frame, so that a full ring holds
    // exactly the commands since the last frame (the first frame of a
    // level is not on the interval's beat).
    rewind_cmd_history_count = 0;
    rewind_cmd_history_head = 0;
    if (node->kind == KEYFRAME_FULL)
    {
        rewind_frames_since_full = 0;
    }
    else
    {
        ++rewind_frames_since_full;
    }

    while (queue_count >= KeptLimit() && queue_tail != nullptr)
    {
        keyframe_t *oldest = queue_tail;
        Unlink(oldest);
        FreeNode(oldest);
    }
    node->older = queue_top;
    node->newer = nullptr;
    if (queue_top != nullptr)
    {
        queue_top->newer = node;
    }
    else
    {
        queue_tail = node;
    }
    queue_top = node;
    ++queue_count;
    // Command frames without a full frame below them cannot be replayed.
    while (queue_tail != nullptr && queue_tail->kind != KEYFRAME_FULL)
    {
        keyframe_t *oldest = queue_tail;
        Unlink(oldest);
        FreeNode(oldest);
    }

    if (node->kind == KEYFRAME_FULL && rewind_timeout > 0)
    {
        const uint64_t limit = static_cast<uint64_t>(rewind_timeout < 25 ? rewind_timeout : 25) * 1000;
        if (I_GetTimeUS() - start > limit)
        {
            Disable("SLOW KEY FRAMING: REWIND DISABLED");
        }
    }
}

static void StopAllSound()
{
    S_StopAllSound();
    SN_StopAllSequences();
}

// The frame being loaded, for LoadImage.
static const keyframe_t *loading;
static bool image_loaded;

static void LoadImage()
{
    image_loaded = SV_LoadRewind(loading->data, static_cast<size_t>(loading->length));
}

// A map the data refuses now (a file changed under the game) ends the
// restore: the game in progress comes back as it was, the frame stays and
// the player is told; without it (its own map refused now too) the
// refusal goes to the title as any other.
static void RestoreRefused(const char *text, const sv_kept_game_t &kept)
{
    SV_AbortStream();
    SV_FreeTargetPlayers();
    if (!SV_PutBackGame(kept))
    {
        D_LevelRefused(text, false);
        return;
    }
    I_WarnOnce(text);
    D_ShowRefusal(text);
}

static bool LoadFull(const keyframe_t *node, const sv_kept_game_t &kept)
{
    StopAllSound();
    char text[4096];
    bool refused = false;
    {
        const d_held_t<int32_t> restoring(rewind_restoring, 1);
        loading = node;
        image_loaded = false;
        refused = !I_TryRecoverable(LoadImage, text, sizeof(text));
    }
    if (refused)
    {
        RestoreRefused(text, kept);
        return false;
    }
    if (image_loaded)
    {
        // The level restart zeroed the random index; the frame's own index
        // makes the replay and the game after it draw what they drew.
        p_rndindex = node->rndindex;
    }
    S_StopAllSound();
    return image_loaded;
}

static void Replay(const keyframe_t *node)
{
    const ticcmd_t *commands = static_cast<const ticcmd_t *>(node->data);
    player_t *console = &players[consoleplayer];
    const ticcmd_t own = console->cmd;
    const int menu = MenuActive;
    const int32_t was_paused = paused;
    const int32_t was_restoring = rewind_restoring;
    MenuActive = 0;
    paused = 0;
    rewind_restoring = 1;
    for (int32_t i = 0; i < node->count; ++i)
    {
        console->cmd = commands[i];
        P_Ticker();
    }
    console->cmd = own;
    S_StopAllSound();
    MenuActive = menu;
    paused = was_paused;
    rewind_restoring = was_restoring;
}

void G_DoRewind()
{
    gameaction = ga_nothing;
    if (queue_top == nullptr)
    {
        CT_SetMessage(&players[consoleplayer], "NO REWIND KEY FRAMES");
        return;
    }
    keyframe_t *newest = queue_top;
    sv_kept_game_t kept;
    SV_KeepGame(&kept);
    if (newest->kind == KEYFRAME_FULL)
    {
        if (!LoadFull(newest, kept))
        {
            return;
        }
    }
    else
    {
        keyframe_t *full = newest->older;
        while (full != nullptr && full->kind != KEYFRAME_FULL)
        {
            full = full->older;
        }
        if (full == nullptr || !LoadFull(full, kept))
        {
            return;
        }
        StopAllSound();
        for (keyframe_t *node = full->newer; node != nullptr; node = node->newer)
        {
            if (node->kind == KEYFRAME_COMMANDS && node->count > 0)
            {
                Replay(node);
            }
        }
    }
    Unlink(newest);
    FreeNode(newest);
    rewind_frames_since_full = MAX_COMMAND_FRAMES;
    rewind_cmd_history_count = 0;
    rewind_cmd_history_head = 0;
    rewind_save_cooldown_tics = Interval();
    CT_SetMessage(&players[consoleplayer], "RESTORED KEY FRAME");
}
