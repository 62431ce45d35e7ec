// The Mirel intermission: start (cluster text or tally), the per-tic rules
// for skipping and ending (single-player presses, network and demo waits,
// the deathmatch minimum), the typed text and the sliding frag tally.
// Depends on: the game flow, the player records, the map information, the
// automap, the status bar, sound and music, the lump directory, font-A
// text, the picture drawer.

#include "in_lude.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "am_map.h"
#include "d_main.h"
#include "d_net.h"
#include "d_player.h"
#include "g_demo.h"
#include "g_game.h"
#include "hu_fonta.h"
#include "i_system.h"
#include "mn_menu.h"
#include "p_mapinfo.h"
#include "s_sound.h"
#include "sn_sonix.h"
#include "sb_bar.h"
#include "v_draw.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

int intermission;
int interstate;
// Tics since the start, but a single-player press also adds HubTextCount to it, so it can jump
// ahead of real time.
int intertime = -1;
int HubAllowSkip;
int SuppressNextHubText;
// One shared buffer: HubText points into it, and the next IN_ReadStoryText call overwrites the
// text.
char ClusterMessage[CLUSTER_MESSAGE_SIZE];

int totalFrags[8];
// Bit i is set when player i shares the highest frag total; 0 means that no total blinks.
unsigned slaughterboy;

// Tics left before the level change once interstate is 1.
static int cnt;
static int skipintermission;
// A deathmatch press came before TALLY_MIN_TICS and is still to be honoured.
static int triedToSkip;
static int gametype;  // 0 co-operative or single player, 2 deathmatch
static const char *HubText;
// Tics the text needs to type out, three per character.
static int HubTextCount;
// Nonzero while a cluster text is the subject of the screen; it is used as a flag and does not
// count down.
static int HubCount;
static int showTotals;
static int FontABase;
static int FontAYellowBase;

static const char *const ClusMsgLumpNames[] = {"clus1msg", "clus2msg", "clus3msg", "clus4msg",
                                               "clus5msg"};

constexpr int TALLY_MIN_TICS = 140;  // a deathmatch tally shows at least this long

// File and lump names of overlong texts already reported.
static std::set<std::string> long_texts_reported;

int IN_ReadStoryText(const char *name)
{
    // Data without the text shows none.
    const int lump = W_OptionalLump(name);
    if (lump < 0)
    {
        ClusterMessage[0] = '\0';
        return 0;
    }
    const int length = W_LumpLength(lump);
    // Leaves one byte for the terminator, which the lump itself need not contain.
    const int kept = std::min(length, CLUSTER_MESSAGE_SIZE - 1);
    if (kept < length)
    {
        const char *file = W_LumpFilePath(lump);
        // A lump name may fill all 8 bytes without a terminator, hence the bounded length.
        const std::string lump_name(lumpinfo[lump]->name, strnlen(lumpinfo[lump]->name, 8));
        // insert reports true just for a new file and lump pair, so the warning prints once per
        // pair.
        if (long_texts_reported.insert(std::string(file) + '\n' + lump_name).second)
        {
            fprintf(stderr, "Warning: lump %s of %s holds %d bytes of text, more than %d; the rest is left out.\n",
                    lump_name.c_str(), file, length, kept);
        }
    }
    // A PU_CACHE lump may be purged by later allocations, so the text is copied out at once.
    const char *text = static_cast<const char *>(W_CacheLumpNum(lump, PU_CACHE));
    memcpy(ClusterMessage, text, static_cast<size_t>(kept));
    ClusterMessage[kept] = '\0';
    // Counts up to the first zero byte, so a lump with one inside gives a shorter length than
    // kept.
    return static_cast<int>(strlen(ClusterMessage));
}

// The lump of font-B digit i ("FONTB16".."FONTB25", each by its own name,
// so an add-on may replace some of them); -1 when the data lacks it, after
// the warning of a missing lump when warn is set.
static int FontBDigitLump(int i, bool warn)
{
    char name[16];
    snprintf(name, sizeof(name), "FONTB%d", 16 + i);
    return warn ? W_OptionalLump(name) : W_CheckNumForName(name);
}

// Caches (or releases) the ten font-B digits.
static void CacheFontB()
{
    for (int i = 0; i < 10; ++i)
    {
        const int lump = FontBDigitLump(i, true);
        if (lump >= 0)
        {
            // PU_STATIC holds the digits in memory until ReleaseLumps lets them go.
            W_CacheLumpNum(lump, PU_STATIC);
        }
    }
}

static void ReleaseLumps()
{
    W_ReleaseLumpName("INTERPIC");
    for (int i = 0; i < 10; ++i)
    {
        W_ReleaseLumpNum(FontBDigitLump(i, false));
    }
    W_ReleaseLumpName("FONTB13");
    W_ReleaseLumpName("FONTB15");
    W_ReleaseLumpName("FONTB05");
}

static void ComputeTotals()
{
    // Starts far below zero so that a negative total can still lead.
    int best = -9999;
    int leaders = 0;
    int ingame = 0;
    slaughterboy = 0;
    for (int i = 0; i < maxplayers && i < MAXPLAYERS; ++i)
    {
        totalFrags[i] = 0;
        if (playeringame[i])
        {
            ++ingame;
            for (int j = 0; j < maxplayers && j < MAXPLAYERS; ++j)
            {
                if (playeringame[j])
                {
                    totalFrags[i] += players[i].frags[j];
                }
            }
        }
        // A higher total restarts the mask and a tie adds a bit. With three players in play and
        // totals 3, 5, 5 the mask goes 1, 2, 6 and leaders ends at 2.
        if (totalFrags[i] > best)
        {
            best = totalFrags[i];
            slaughterboy = 1u << i;
            leaders = 1;
        }
        else if (totalFrags[i] == best)
        {
            slaughterboy |= 1u << i;
            ++leaders;
        }
    }
    // With as many leaders as players in play nobody stands out, so the mask is emptied.
    if (leaders == ingame)
    {
        slaughterboy = 0;
    }
}

void IN_Start()
{
    gamestate = GS_INTERMISSION;
    SN_StopAllSequences();
    HubAllowSkip = 0;
    HubCount = 0;
    HubText = nullptr;
    // The request works once: it is cleared here, and this start sets up neither text nor tally.
    if (SuppressNextHubText)
    {
        SuppressNextHubText = 0;
    }
    else if (!deathmatch)
    {
        gametype = 0;
        const int from = P_MapInfo(gamemap)->cluster;
        const int to = P_MapInfo(LeaveMap)->cluster;
        // A text belongs to the cluster being left, so moving within a cluster shows none. The
        // range check keeps from - 1 inside the five lump names.
        if (from != to && from >= 1 && from <= 5)
        {
            const int length = IN_ReadStoryText(ClusMsgLumpNames[from - 1]);
            HubText = ClusterMessage;
            // IN_Drawer types one character every three tics: 200 characters give 600 here and 740
            // in HubCount. The added 140 keeps HubCount nonzero even for an empty text.
            HubTextCount = 3 * length;
            HubAllowSkip = 1;
            HubCount = HubTextCount + 140;
            S_StartSongName("hub", true);
        }
    }
    else
    {
        gametype = 2;
        ComputeTotals();
        S_StartSongName("hub", true);
    }

    // EndIntermission tests the same condition before it releases the lumps, so the two must stay
    // in step.
    if (HubCount || gametype == 2)
    {
        CacheFontB();
        FontABase = HU_FontABase();
        FontAYellowBase = HU_FontAYellowBase();
    }

    intermission = 1;
    interstate = 0;
    skipintermission = 0;
    intertime = 0;
    showTotals = 0;
    AM_Stop();
    // Empties the message slots so that a message from the level does not linger.
    for (int i = 0; i < maxplayers && i < MAXPLAYERS; ++i)
    {
        players[i].message[0] = '\0';
        players[i].message_tics = 0;
    }
}

// Reached from IN_Ticker when the exit countdown is over; the level change itself is left to the
// game action.
static void EndIntermission()
{
    intermission = 0;
    if (HubCount || gametype == 2)
    {
        ReleaseLumps();
    }
    SB_state = -1;
    gameaction = ga_leavemap;
}

// The single-player rules: the first press completes the text, a press
// once it is complete leaves.
static void SinglePlayerTic()
{
    // A pause also stops intertime, and with it the typing.
    if (paused)
    {
        return;
    }
    // Presses count from intertime 11 on. That is also enough for one press to complete the text:
    // with 200 characters, 11 + 600 makes IN_Drawer's count (611 - 10) / 3 = 200.
    if (intertime > 10)
    {
        player_t *player = &players[consoleplayer];
        const int buttons = player->cmd.buttons;
        // A pause command is not read as attack or use, and its tic is not counted.
        if (buttons == (BT_SPECIAL | BTS_PAUSE))
        {
            return;
        }
        if (buttons & BT_ATTACK)
        {
            // With the menu open, a press belongs to the menu and must not skip the text.
            if (MenuActive)
            {
                player->attack_down = 0;
                player->use_down = 0;
            }
            else
            {
                if (!player->attack_down)
                {
                    // The test comes before the addition. With HubTextCount 600, a press at 50
                    // moves intertime to 650 and shows the whole text; the next press finds 650 >=
                    // 600 and leaves.
                    if (intertime >= HubTextCount)
                    {
                        gameaction = ga_leavemap;
                    }
                    intertime += HubTextCount;
                }
                player->attack_down = 1;
            }
        }
        else
        {
            player->attack_down = 0;
        }
        if (buttons & BT_USE)
        {
            if (MenuActive)
            {
                player->use_down = 0;
            }
            else
            {
                if (!player->use_down)
                {
                    // Sees the sum that a fresh attack press has just made, so pressing both
                    // buttons in one tic completes the text and leaves.
                    if (intertime >= HubTextCount)
                    {
                        gameaction = ga_leavemap;
                    }
                    intertime += HubTextCount;
                }
                player->use_down = 1;
            }
        }
        else
        {
            player->use_down = 0;
        }
    }
    ++intertime;
}

void IN_Ticker()
{
    if (!intermission)
    {
        return;
    }
    // Only a local game without a demo uses the single-player rules, and only with a text on
    // screen. The rest of this function works from the commands of all players in the game.
    if (!netgame && !demorecording && !demoplayback && HubAllowSkip)
    {
        SinglePlayerTic();
        return;
    }

    if (interstate == 1)
    {
        // A demo being recorded waits like its playback will, or the two
        // would part at the first level change.
        if (--cnt <= 0 || (!netgame && !demoplayback && !demorecording))
        {
            EndIntermission();
        }
        return;
    }

    // A fresh press by any one player is enough. The attack_down and use_down marks keep a held
    // button from counting again.
    skipintermission = 0;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (!playeringame[i])
        {
            continue;
        }
        player_t *player = &players[i];
        if (player->cmd.buttons & BT_ATTACK)
        {
            if (!player->attack_down)
            {
                skipintermission = 1;
            }
            player->attack_down = 1;
        }
        else
        {
            player->attack_down = 0;
        }
        if (player->cmd.buttons & BT_USE)
        {
            if (!player->use_down)
            {
                skipintermission = 1;
            }
            player->use_down = 1;
        }
        else
        {
            player->use_down = 0;
        }
    }

    if (skipintermission)
    {
        // Too early for a deathmatch tally: the press is remembered and the tally stays up.
        if (gametype == 2 && intertime < TALLY_MIN_TICS)
        {
            triedToSkip = 1;
            ++intertime;
            return;
        }
        triedToSkip = 0;
        ++intertime;
        interstate = 1;
        cnt = 10;
        return;
    }
    // Honours the early press: pressed at 60, the tally starts its exit when intertime reaches
    // 140, without another press.
    if (triedToSkip && (gametype != 2 || intertime >= TALLY_MIN_TICS))
    {
        triedToSkip = 0;
        ++intertime;
        interstate = 1;
        cnt = 10;
        return;
    }
    ++intertime;
    // With neither text nor tally there is nothing to wait for, so the exit starts on the first
    // tic. Otherwise the screen stays until somebody presses.
    if (!HubCount && gametype != 2)
    {
        interstate = 1;
        cnt = 10;
    }
}

// ---- Drawing ----

constexpr int SFX_DRAWTALLY = 36;  // the tally's totals appear

// Draws text centred on x at row y, in the yellow glyphs when yellow.
static void DrCenteredText(const char *text, int x, int y, bool yellow)
{
    const int base = yellow ? FontAYellowBase : FontABase;
    HU_DrawTextA(base, text, x - HU_TextAWidth(base, text) / 2, y);
}

static void DrDeathTally()
{
    V_DrawPatch(85, 9, V_CacheOptionalPatchName("tallytop", PU_CACHE));
    V_DrawPatch(7, 71, V_CacheOptionalPatchName("tallylft", PU_CACHE));

    // Positions and steps are 16.16 fixed point, so the table can move by fractions of a unit.
    int32_t xpos, ypos, xdelta, ydelta;
    if (intertime < 20)
    {
        // The share of the slide done, with 65536 as the whole. At intertime 10 it is 32768, which
        // puts xpos at 178 - 44 = 134; at 20 the formulas would meet the fixed 90 and 83 below.
        const int32_t scale = (intertime << 16) / 20;
        xpos = (178 << 16) - 88 * scale;
        ypos = (132 << 16) - 49 * scale;
        xdelta = 23 * scale;
        ydelta = 13 * scale;
        showTotals = 0;
    }
    else
    {
        xpos = 90 << 16;
        ypos = 83 << 16;
        xdelta = 23 << 16;
        ydelta = 13 << 16;
        // The drawer may run many times after the slide, so this flag lets the sound start once
        // per tally.
        if (!showTotals)
        {
            showTotals = 1;
            S_StartSound(nullptr, SFX_DRAWTALLY);
        }
    }

    const int count = maxplayers < MAXPLAYERS ? maxplayers : MAXPLAYERS;
    for (int i = 0; i < count; ++i)
    {
        const int y = ypos >> 16;
        int32_t x = xpos;
        for (int j = 0; j < count; ++j)
        {
            char text[16];
            if (playeringame[i] && playeringame[j])
            {
                const int frags = players[i].frags[j];
                // Cells have room for about two characters: -9 is printed, -10 becomes X, and 123
                // shows as 23.
                if (frags < -9)
                {
                    snprintf(text, sizeof(text), "X");
                }
                else
                {
                    snprintf(text, sizeof(text), "%d", frags > 99 ? frags % 100 : frags);
                }
            }
            else
            {
                snprintf(text, sizeof(text), "-");
            }
            // Yellow marks both the row and the column of the console player.
            DrCenteredText(text, x >> 16, y, i == consoleplayer || j == consoleplayer);
            x += xdelta;
        }
        // Totals wait for the end of the slide. A leader's total blinks, 16 tics shown and 16
        // hidden; the others stay steady.
        if (showTotals && playeringame[i] && (!(slaughterboy & (1u << i)) || (intertime & 16)))
        {
            char text[16];
            const int total = totalFrags[i];
            // Keeps the last three digits, so 1234 shows as 234.
            snprintf(text, sizeof(text), "%d", total > 999 ? total % 1000 : total);
            DrCenteredText(text, 291, y, false);
        }
        ypos += ydelta;
    }
}

void IN_Drawer()
{
    // Drawing stops as soon as the exit countdown begins, not when it ends.
    if (!intermission || interstate != 0)
    {
        return;
    }
    V_DrawFullscreenRawOrPatch(W_OptionalLump("INTERPIC"));
    if (gametype == 2)
    {
        DrDeathTally();
    }
    else if (HubText != nullptr)
    {
        // Typing starts after a short delay: intertime 12 gives 0 and 13 gives the first
        // character. Early tics give zero or a negative count, which the test below turns away.
        const int count = (intertime - 10) / 3;
        if (count >= 1)
        {
            HU_TypeText(FontABase, HubText, count, 10, 5);
        }
    }
}
