// The intermission's course: the start (record, pictures, stage of the
// game kind), the tic (music, acceleration by a new attack or use press,
// the count-up stages with their sounds, the animations of the episode
// maps, the next-location and closing stages) and the release of the
// pictures. The drawing is in wi_draw.cpp.
// Depends on: the game flow and its globals, the identified game, the lump
// directory and picture cache, patch strings, game sound and music, the
// cosmetic random stream.

#include "wi_stuff.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "d_iwad.h"
#include "deh_str.h"
#include "g_game.h"
#include "i_system.h"
#include "i_timer.h"
#include "m_misc.h"
#include "m_random.h"
#include "s_sound.h"
#include "sounds.h"
#include "v_video.h"
#include "w_wad.h"
#include "wi_local.h"
#include "z_zone.h"

// The intermission runs as a small state machine over the shared wi and wi_pics, which the drawing
// code reads as well. WI_BeginIntermission stores the record, loads the pictures and starts one of
// three count-ups; it must run before WI_TickIntermission has any effect. Each tic raises bcnt,
// looks for new presses and then steps the current stage. A first press completes the count and a
// further one leaves it through LeaveStatistics, after which the next-location map, the closing
// stage or both lead to G_WorldDone. The record is kept by pointer, so it must outlive the
// intermission.
wi_state_t wi;
wi_pictures_t wi_pics;

// Pauses between count stages, and how long the next-location map and the
// closing stage last.
static constexpr int COUNT_PAUSE = TICRATE;
// Four seconds, unless a press ends the map sooner.
static constexpr int SHOWNEXTLOC_TICS = 4 * TICRATE;
static constexpr int CLOSING_TICS = 10;

// Stages of the count-ups: odd stages are pauses.
static constexpr int SP_DONE = 10;
// Co-operative: 2 kills, 4 items, 6 secrets, 8 frags, with pauses at 1, 3, 5, 7 and 9. The
// single-player stages are numbered alike, with time and par at 8. Without a frags column stage 6
// goes to 9, so one pause still comes before the end.
static constexpr int NG_DONE = 10;
// Deathmatch has a single count: 1 pause, 2 frags, 3 pause, 4 waiting for a press.
static constexpr int DM_DONE = 4;

// Every picture cached at the start with its lump, so that the release
// gives back exactly what was taken.
struct loaded_picture_t
{
    // Points into wi_pics or wi.anims. Both have static storage, so the address is still good when
    // the release writes null through it.
    patch_t **slot;
    int lump;
};
static std::vector<loaded_picture_t> loaded;

// ---- Helpers ----

static bool EpisodeHasMap()
{
    // epsd counts from 0 and indexes the animation tables, so this test guards every access to
    // them. It reads the record, so wi.wbs must be set first.
    return gamemode != mode_commercial && wi.wbs->epsd >= 0 && wi.wbs->epsd < WI_ANIM_EPISODES;
}

int WI_NumMapNames()
{
    return gamemode == mode_commercial ? NUMCMAPS : WI_EPISODE_MAPS;
}

// The player's own entry is left out of the loop and subtracted at the end, so the result can be
// negative. For player 0 with the row 2, 5, 0, 1 and all four playing: 5 + 0 + 1 - 2 = 4.
int WI_FragSum(int player)
{
    int frags = 0;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (playeringame[i] && i != player)
        {
            frags += wi.plrs[player].frags[i];
        }
    }
    return frags - wi.plrs[player].frags[player];
}

// Share of a total in percent (totals are at least 1 by now).
static int Percent(int count, int total)
{
    // The product is formed in 64 bits so that a large count times 100 cannot overflow. The
    // division drops the fraction: 2 of 3 gives 66. Nothing caps the result, so a count above the
    // total gives more than 100.
    return static_cast<int>(static_cast<int64_t>(count) * 100 / total);
}

// ---- Pictures ----

// An optional picture: cached when the name is a lump, else left empty.
static void LoadPicture(const char *name, patch_t **slot)
{
    // The look-up comes first because a missing lump is an ordinary case here: the slot becomes
    // null and the drawing has to cope with that.
    const int lump = W_CheckNumForName(name);
    if (lump < 0)
    {
        *slot = nullptr;
        return;
    }
    // A damaged picture is left out as a missing one is.
    *slot = V_CacheOptionalPatchNum(lump, PU_STATIC);
    if (V_IsEmptyPatch(*slot))
    {
        *slot = nullptr;
        return;
    }
    // Recorded only once the slot holds a usable picture, so each entry stands for one lump to
    // give back.
    loaded.push_back({slot, lump});
}

static void LoadNumbered(const char *format, int a, patch_t **slot)
{
    // Eight characters of a lump name and the terminator.
    char name[9];
    DEH_snprintf(name, sizeof(name), format, a);
    LoadPicture(name, slot);
}

// Writes into the caller's buffer, which must hold 9 bytes, and returns that buffer. The special
// episodes are chosen only when their lump exists; otherwise they fall through to the WIMAP name,
// such as WIMAP2 for epsd 2.
static const char *BackgroundName(char *name)
{
    const wminfo_t *wbs = wi.wbs;
    if (gamemode == mode_commercial || (gameversion >= version_sovrane && wbs->epsd == 3))
    {
        M_StringCopy(name, DEH_String("INTERPIC"), 9);
    }
    else if (kovas && wbs->epsd == 4 && W_CheckNumForName(DEH_String("KOVASINT")) >= 0)
    {
        M_StringCopy(name, DEH_String("KOVASINT"), 9);
    }
    else if (kovas2 && wbs->epsd == 5 && W_CheckNumForName(DEH_String("KOVASIN2")) >= 0)
    {
        M_StringCopy(name, DEH_String("KOVASIN2"), 9);
    }
    else
    {
        DEH_snprintf(name, 9, "WIMAP%d", wbs->epsd);
    }
    // Catches episodes without a picture of their own: if WIMAP6 is no lump, INTERPIC takes its
    // place.
    if (W_CheckNumForName(name) < 0)
    {
        M_StringCopy(name, DEH_String("INTERPIC"), 9);
    }
    return name;
}

// Call only when EpisodeHasMap holds, since epsd indexes the tables unchecked. Frames a row does
// not use stay null.
static void LoadAnimationFrames()
{
    const int e = wi.wbs->epsd;
    for (int row = 0; row < wi_numanims[e]; ++row)
    {
        wianim_t &a = wi.anims[row];
        const wianiminfo_t &info = wi_animinfo[e][row];
        for (int f = 0; f < WI_MAXANIMFRAMES; ++f)
        {
            a.p[f] = nullptr;
        }
        // Only the pointers are copied, without LoadPicture, so the lumps are recorded once and
        // released once. The source rows 4 and 6 come earlier in this loop and are already filled.
        if (e == 1 && row == 8)
        {
            // The last spot of episode 2 shares its frames.
            const wianim_t &from = wi.anims[gamemap == 8 ? 6 : 4];
            for (int f = 0; f < WI_MAXANIMFRAMES; ++f)
            {
                a.p[f] = from.p[f];
            }
            continue;
        }
        for (int f = 0; f < info.nanims; ++f)
        {
            // The padded numbers fill the name exactly: episode 0, row 3, frame 1 gives WIA00301,
            // eight characters.
            char name[9];
            DEH_snprintf(name, sizeof(name), "WIA%d%.2d%.2d", e, row, f);
            LoadPicture(name, &a.p[f]);
        }
    }
}

static void WI_LoadPictures()
{
    // A second start without a release in between gives back the first
    // start's pictures before taking new ones.
    WI_ReleasePictures();
    wi_pics = wi_pictures_t{};

    if (gamemode == mode_commercial)
    {
        for (int i = 0; i < NUMCMAPS; ++i)
        {
            LoadNumbered("CWILV%2.2d", i, &wi_pics.lnames[i]);
        }
    }
    else
    {
        for (int i = 0; i < WI_EPISODE_MAPS; ++i)
        {
            char name[9];
            // Both numbers count from 0, so the third map of the first episode is WILV02.
            DEH_snprintf(name, sizeof(name), "WILV%d%d", wi.wbs->epsd, i);
            LoadPicture(name, &wi_pics.lnames[i]);
        }
        // The clearing above leaves yah[2] and splat[0 + 1] null, and these entries end the two
        // lists; only the entries before them may be filled.
        LoadPicture(DEH_String("WIURH0"), &wi_pics.yah[0]);
        LoadPicture(DEH_String("WIURH1"), &wi_pics.yah[1]);
        LoadPicture(DEH_String("WISPLAT"), &wi_pics.splat[0]);
        if (EpisodeHasMap())
        {
            LoadAnimationFrames();
        }
    }

    // A minus sign in the first lump of the directory is no minus sign.
    const int minus = W_CheckNumForName(DEH_String("WIMINUS"));
    if (minus > 0)
    {
        LoadPicture(DEH_String("WIMINUS"), &wi_pics.wiminus);
    }

    for (int i = 0; i < 10; ++i)
    {
        LoadNumbered("WINUM%d", i, &wi_pics.num[i]);
    }
    LoadPicture(DEH_String("WIPCNT"), &wi_pics.percent);
    LoadPicture(DEH_String("WIF"), &wi_pics.finished);
    LoadPicture(DEH_String("WIENTER"), &wi_pics.entering);
    LoadPicture(DEH_String("WIOSTK"), &wi_pics.kills);
    LoadPicture(DEH_String("WIOSTS"), &wi_pics.secret);
    LoadPicture(DEH_String("WISCRT2"), &wi_pics.sp_secret);
    // Co-operative play prefers the WIOBJ picture but falls back to WIOSTI when the data lacks it.
    if (netgame && !deathmatch && W_CheckNumForName(DEH_String("WIOBJ")) >= 0)
    {
        LoadPicture(DEH_String("WIOBJ"), &wi_pics.items);
    }
    else
    {
        LoadPicture(DEH_String("WIOSTI"), &wi_pics.items);
    }
    LoadPicture(DEH_String("WIFRGS"), &wi_pics.frags);
    LoadPicture(DEH_String("WICOLON"), &wi_pics.colon);
    LoadPicture(DEH_String("WITIME"), &wi_pics.timepatch);
    LoadPicture(DEH_String("WISUCKS"), &wi_pics.sucks);
    LoadPicture(DEH_String("WIPAR"), &wi_pics.par);
    LoadPicture(DEH_String("WIKILRS"), &wi_pics.killers);
    LoadPicture(DEH_String("WIVCTMS"), &wi_pics.victims);
    LoadPicture(DEH_String("WIMSTT"), &wi_pics.total);
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        LoadNumbered("STPB%d", i, &wi_pics.p[i]);
        // The two sets are numbered differently: player 0 has STPB0 and WIBP1.
        LoadNumbered("WIBP%d", i + 1, &wi_pics.bp[i]);
    }

    char background[9];
    LoadPicture(BackgroundName(background), &wi_pics.background);

    // The player markers are the only pictures the screens cannot do
    // without; they stay cached.
    wi_pics.star = V_CacheOptionalPatchName(DEH_String("STFST01"), PU_STATIC);
    wi_pics.bstar = V_CacheOptionalPatchName(DEH_String("STFDEAD0"), PU_STATIC);
}

// May be called repeatedly: the list is emptied at the end, so a second call releases no lump
// twice. The star and bstar pictures are not in the list and keep their pointers.
void WI_ReleasePictures()
{
    for (const loaded_picture_t &picture : loaded)
    {
        W_ReleaseLumpNum(picture.lump);
        *picture.slot = nullptr;
    }
    loaded.clear();
    // Clears the frame pointers that were copied from another row too; they have no entry in the
    // list and would otherwise point at released lumps.
    for (wianim_t &a : wi.anims)
    {
        for (patch_t *&p : a.p)
        {
            p = nullptr;
        }
    }
}

// ---- Animations of the episode maps ----

// A cosmetic random byte: the intermission's animations never touch the
// simulation's stream.
static int AnimRandom()
{
    return M_Random();
}

// Schedules every row's next step relative to bcnt. The statistics pass true and start with no
// frame shown; the next-location map passes false, so the frames on screen carry on while the rows
// get new times.
static void WI_initAnimatedBack(bool reset_frames)
{
    if (!EpisodeHasMap())
    {
        return;
    }
    const int e = wi.wbs->epsd;
    for (int row = 0; row < wi_numanims[e]; ++row)
    {
        const wianiminfo_t &info = wi_animinfo[e][row];
        wianim_t &a = wi.anims[row];
        if (reset_frames)
        {
            a.ctr = -1;
        }
        switch (info.kind)
        {
        case ANIM_ALWAYS:
            // At least one tic ahead, because the tic compares bcnt for equality. With bcnt 0, a
            // period of 11 and a random 25 the row first steps at 0 + 1 + 3 = 4. The random start
            // keeps rows of equal period from stepping together as a rule.
            a.nexttic = wi.bcnt + 1 + AnimRandom() % info.period;
            break;
        case ANIM_RANDOM:
            a.nexttic = wi.bcnt + 1 + info.data2 + AnimRandom() % info.data1;
            break;
        default:
            a.nexttic = wi.bcnt + 1;
            break;
        }
    }
}

static void WI_updateAnimatedBack()
{
    if (!EpisodeHasMap())
    {
        return;
    }
    const int e = wi.wbs->epsd;
    for (int row = 0; row < wi_numanims[e]; ++row)
    {
        const wianiminfo_t &info = wi_animinfo[e][row];
        wianim_t &a = wi.anims[row];
        // An exact match is needed, so a row whose time passes without a new one being set stands
        // still until WI_initAnimatedBack schedules it again.
        if (wi.bcnt != a.nexttic)
        {
            continue;
        }
        switch (info.kind)
        {
        case ANIM_ALWAYS:
            // Runs in a circle: with 3 frames ctr goes -1, 0, 1, 2, 0, 1 and so on.
            if (++a.ctr >= info.nanims)
            {
                a.ctr = 0;
            }
            a.nexttic = wi.bcnt + info.period;
            break;
        case ANIM_RANDOM:
            // Plays the frames once, then shows none during a random wait: with 3 frames ctr goes
            // 0, 1, 2, -1. The wait is data2 plus 0 to data1 - 1 tics.
            if (++a.ctr == info.nanims)
            {
                a.ctr = -1;
                a.nexttic = wi.bcnt + info.data2 + AnimRandom() % info.data1;
            }
            else
            {
                a.nexttic = wi.bcnt + info.period;
            }
            break;
        case ANIM_LEVEL:
            // The bridge of episode 2 waits for the next-location map.
            if (!(wi.state == WI_STATCOUNT && row == 7) && wi.wbs->next == info.data1)
            {
                // Stops at the last frame instead of wrapping: with 3 frames ctr stays at 2 once
                // it gets there.
                if (++a.ctr == info.nanims)
                {
                    --a.ctr;
                }
                a.nexttic = wi.bcnt + info.period;
            }
            break;
        default:
            break;
        }
    }
}

// ---- Stages ----

static void WI_initNoState()
{
    wi.state = WI_NOSTATE;
    wi.acceleratestage = 0;
    wi.cnt = CLOSING_TICS;
}

static void WI_updateNoState()
{
    WI_updateAnimatedBack();
    // The test for exactly 0 makes the call once; further tics would only take cnt below zero.
    if (--wi.cnt == 0)
    {
        G_WorldDone();
    }
}

static void WI_initShowNextLoc()
{
    // After these maps there is no next location to show, so the world is done at once, without
    // the closing stage.
    if (gamemap == 8 || (gameversion == version_frux && gamemap == 5))
    {
        G_WorldDone();
        return;
    }
    wi.state = WI_SHOWNEXTLOC;
    // Uses up the press that left the statistics; otherwise the next tic would take it as a wish
    // to skip the map.
    wi.acceleratestage = 0;
    wi.cnt = SHOWNEXTLOC_TICS;
    // Needed for level rows that let their time pass during the statistics, such as row 7, which
    // is held back there.
    WI_initAnimatedBack(false);
}

static void WI_updateShowNextLoc()
{
    WI_updateAnimatedBack();
    if (--wi.cnt == 0 || wi.acceleratestage)
    {
        WI_initNoState();
    }
    else
    {
        // The pointer blinks in a cycle of 32 tics, 20 on and 12 off: cnt 40 gives 8 and shows it,
        // cnt 60 gives 28 and hides it.
        wi.snl_pointeron = (wi.cnt & 31) < 20;
    }
}

// The statistics are done and a player pressed on: the closing stage in
// the commercial game, the next-location map otherwise.
static void LeaveStatistics()
{
    if (gamemode == mode_commercial)
    {
        WI_initNoState();
    }
    else
    {
        WI_initShowNextLoc();
    }
}

// A count that steps toward its final value in a pause-separated stage.
static void NextStageAfterPause(int *stage)
{
    // The counter is refilled as the pause ends, so the next odd stage finds a full one.
    if (--wi.cnt_pause == 0)
    {
        ++*stage;
        wi.cnt_pause = COUNT_PAUSE;
    }
}

// ---- Deathmatch ----

static void WI_initDeathmatchStats()
{
    wi.state = WI_STATCOUNT;
    wi.acceleratestage = 0;
    wi.dm_state = 1;
    wi.cnt_pause = COUNT_PAUSE;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (!playeringame[i])
        {
            continue;
        }
        for (int j = 0; j < MAXPLAYERS; ++j)
        {
            if (playeringame[j])
            {
                wi.dm_frags[i][j] = 0;
            }
        }
        wi.dm_totals[i] = 0;
    }
    WI_initAnimatedBack(true);
}

static int HoldFrag(int value)
{
    return value > 99 ? 99 : value < -99 ? -99 : value;
}

static void WI_TickDeathmatchStats()
{
    WI_updateAnimatedBack();

    // The press is used up here, so the branch for DM_DONE below does not leave in the same tic;
    // that takes another new press.
    if (wi.acceleratestage && wi.dm_state != DM_DONE)
    {
        wi.acceleratestage = 0;
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            if (!playeringame[i])
            {
                continue;
            }
            for (int j = 0; j < MAXPLAYERS; ++j)
            {
                if (playeringame[j])
                {
                    wi.dm_frags[i][j] = wi.plrs[i].frags[j];
                }
            }
            wi.dm_totals[i] = WI_FragSum(i);
        }
        S_StartSound(nullptr, sfx_barexp);
        wi.dm_state = DM_DONE;
    }

    if (wi.dm_state == 2)
    {
        if ((wi.bcnt & 3) == 0)
        {
            S_StartSound(nullptr, sfx_pistol);
        }
        bool stillticking = false;
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            if (!playeringame[i])
            {
                continue;
            }
            for (int j = 0; j < MAXPLAYERS; ++j)
            {
                if (!playeringame[j] || wi.dm_frags[i][j] == wi.plrs[i].frags[j])
                {
                    continue;
                }
                // Counts up from 0 by one a tic, or down when the final value is negative: -3 is
                // reached as -1, -2, -3.
                wi.dm_frags[i][j] += wi.plrs[i].frags[j] < 0 ? -1 : 1;
                wi.dm_frags[i][j] = HoldFrag(wi.dm_frags[i][j]);
                stillticking = true;
            }
            // Taken from the record and not from the cells counted so far, so the total shows its
            // end value from the first counting tic.
            wi.dm_totals[i] = HoldFrag(WI_FragSum(i));
        }
        if (!stillticking)
        {
            S_StartSound(nullptr, sfx_barexp);
            ++wi.dm_state;
        }
    }
    else if (wi.dm_state == DM_DONE)
    {
        if (wi.acceleratestage)
        {
            S_StartSound(nullptr, sfx_slop);
            LeaveStatistics();
        }
    }
    else if (wi.dm_state & 1)
    {
        NextStageAfterPause(&wi.dm_state);
    }
}

// ---- Co-operative ----

static void WI_initNetgameStats()
{
    wi.state = WI_STATCOUNT;
    wi.acceleratestage = 0;
    wi.ng_state = 1;
    wi.cnt_pause = COUNT_PAUSE;
    // The frags column, once shown, stays until a game whose frag sums add
    // up to nothing: the flag is added to, not reset.
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (!playeringame[i])
        {
            continue;
        }
        wi.cnt_kills[i] = wi.cnt_items[i] = wi.cnt_secret[i] = wi.cnt_frags[i] = 0;
        // The flag of an earlier intermission takes part in the sum. Already 1, it stays set when
        // the sums add up to 0, while sums adding up to -1 clear it.
        wi.dofrags += WI_FragSum(i);
    }
    wi.dofrags = wi.dofrags != 0;
    WI_initAnimatedBack(true);
}

// Steps one column of every player's co-operative figures by 2; true while
// a figure is still below its final value.
static bool StepPercents(int *counts, int wbplayerstruct_t::*field, int total)
{
    bool stillticking = false;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (!playeringame[i])
        {
            continue;
        }
        // Players already finished are stepped and cut back again each tic, so they hold their
        // value while others count. A final 7 is reached as 2, 4, 6, 7.
        counts[i] += 2;
        const int final_value = Percent(wi.plrs[i].*field, total);
        if (counts[i] >= final_value)
        {
            counts[i] = final_value;
        }
        else
        {
            stillticking = true;
        }
    }
    return stillticking;
}

static void WI_updateNetgameStats()
{
    WI_updateAnimatedBack();
    const wminfo_t *wbs = wi.wbs;

    // As in deathmatch, the first press only fills in the final figures and clears the flag. The
    // frags stay at 0 when their column is not shown.
    if (wi.acceleratestage && wi.ng_state != NG_DONE)
    {
        wi.acceleratestage = 0;
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            if (!playeringame[i])
            {
                continue;
            }
            wi.cnt_kills[i] = Percent(wi.plrs[i].skills, wbs->maxkills);
            wi.cnt_items[i] = Percent(wi.plrs[i].sitems, wbs->maxitems);
            wi.cnt_secret[i] = Percent(wi.plrs[i].ssecret, wbs->maxsecret);
            if (wi.dofrags)
            {
                wi.cnt_frags[i] = WI_FragSum(i);
            }
        }
        S_StartSound(nullptr, sfx_barexp);
        wi.ng_state = NG_DONE;
    }

    if (wi.ng_state == 2 || wi.ng_state == 4 || wi.ng_state == 6)
    {
        if ((wi.bcnt & 3) == 0)
        {
            S_StartSound(nullptr, sfx_pistol);
        }
        bool stillticking;
        if (wi.ng_state == 2)
        {
            stillticking = StepPercents(wi.cnt_kills, &wbplayerstruct_t::skills, wbs->maxkills);
        }
        else if (wi.ng_state == 4)
        {
            stillticking = StepPercents(wi.cnt_items, &wbplayerstruct_t::sitems, wbs->maxitems);
        }
        else
        {
            stillticking = StepPercents(wi.cnt_secret, &wbplayerstruct_t::ssecret, wbs->maxsecret);
        }
        if (!stillticking)
        {
            S_StartSound(nullptr, sfx_barexp);
            // Without a frags column the frags stage and its pause are skipped.
            wi.ng_state += wi.ng_state == 6 && !wi.dofrags ? 3 : 1;
        }
    }
    else if (wi.ng_state == 8)
    {
        if ((wi.bcnt & 3) == 0)
        {
            S_StartSound(nullptr, sfx_pistol);
        }
        bool stillticking = false;
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            if (!playeringame[i])
            {
                continue;
            }
            const int fsum = WI_FragSum(i);
            // A negative sum is taken over on the first tic: 0 steps to 1, which is not below -2,
            // so the figure becomes -2.
            if (++wi.cnt_frags[i] >= fsum)
            {
                wi.cnt_frags[i] = fsum;
            }
            else
            {
                stillticking = true;
            }
        }
        if (!stillticking)
        {
            S_StartSound(nullptr, sfx_pldeth);
            ++wi.ng_state;
        }
    }
    else if (wi.ng_state == NG_DONE)
    {
        if (wi.acceleratestage)
        {
            S_StartSound(nullptr, sfx_sgcock);
            LeaveStatistics();
        }
    }
    else if (wi.ng_state & 1)
    {
        NextStageAfterPause(&wi.ng_state);
    }
}

// ---- Single player ----

static void WI_initStats()
{
    wi.state = WI_STATCOUNT;
    wi.acceleratestage = 0;
    wi.sp_state = 1;
    // Single player uses slot 0 whatever the console player's number is; the figures themselves
    // are read from the line of wi.me.
    wi.cnt_kills[0] = wi.cnt_items[0] = wi.cnt_secret[0] = -1;
    wi.cnt_time = wi.cnt_par = -1;
    wi.cnt_pause = COUNT_PAUSE;
    WI_initAnimatedBack(true);
}

// One step of a single-player percentage stage: +2, a pistol every fourth
// tic, and the final value with an explosion when it is reached.
static void StepSinglePercent(int *count, int final_value)
{
    *count += 2;
    if ((wi.bcnt & 3) == 0)
    {
        S_StartSound(nullptr, sfx_pistol);
    }
    // Counting starts at -1, so a final 100 is approached as 1, 3 and on to 99, and the next step,
    // 101, is cut to 100. A final 0 ends on the first tic.
    if (*count >= final_value)
    {
        *count = final_value;
        S_StartSound(nullptr, sfx_barexp);
        ++wi.sp_state;
    }
}

static void WI_updateStats()
{
    WI_updateAnimatedBack();
    const wminfo_t *wbs = wi.wbs;
    const wbplayerstruct_t &me = wi.plrs[wi.me];

    // Jumps to the end values in whole seconds and percent. Clearing the flag first keeps the
    // SP_DONE case below from leaving on the same press.
    if (wi.acceleratestage && wi.sp_state != SP_DONE)
    {
        wi.acceleratestage = 0;
        wi.cnt_kills[0] = Percent(me.skills, wbs->maxkills);
        wi.cnt_items[0] = Percent(me.sitems, wbs->maxitems);
        wi.cnt_secret[0] = Percent(me.ssecret, wbs->maxsecret);
        wi.cnt_time = me.stime / TICRATE;
        wi.cnt_par = wbs->partime / TICRATE;
        S_StartSound(nullptr, sfx_barexp);
        wi.sp_state = SP_DONE;
    }

    switch (wi.sp_state)
    {
    case 2:
        StepSinglePercent(&wi.cnt_kills[0], Percent(me.skills, wbs->maxkills));
        break;
    case 4:
        StepSinglePercent(&wi.cnt_items[0], Percent(me.sitems, wbs->maxitems));
        break;
    case 6:
        StepSinglePercent(&wi.cnt_secret[0], Percent(me.ssecret, wbs->maxsecret));
        break;
    case 8:
    {
        if ((wi.bcnt & 3) == 0)
        {
            S_StartSound(nullptr, sfx_pistol);
        }
        const int time = me.stime / TICRATE;
        const int par = wbs->partime / TICRATE;
        // Time and par rise together by 3 seconds a tic, and the smaller one waits at its end
        // value. From -1, a time of 7 runs 2, 5, 7. The stage ends when both have arrived.
        wi.cnt_time = std::min(wi.cnt_time + 3, time);
        wi.cnt_par = std::min(wi.cnt_par + 3, par);
        if (wi.cnt_time == time && wi.cnt_par == par)
        {
            S_StartSound(nullptr, sfx_barexp);
            ++wi.sp_state;
        }
        break;
    }
    case SP_DONE:
        if (wi.acceleratestage)
        {
            S_StartSound(nullptr, sfx_sgcock);
            LeaveStatistics();
        }
        break;
    default:
        if (wi.sp_state & 1)
        {
            NextStageAfterPause(&wi.sp_state);
        }
        break;
    }
}

// ---- The tic ----

static void WI_CheckAccelerate()
{
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (!playeringame[i])
        {
            continue;
        }
        player_t *player = &players[i];
        // Only a new press counts: a held button does nothing more.
        if (player->cmd.buttons & BT_ATTACK)
        {
            // The held marks are kept in the player and are not reset at the start, so a button
            // still marked as held must be let go before it counts.
            if (!player->attack_held)
            {
                wi.acceleratestage = 1;
            }
            player->attack_held = 1;
        }
        else
        {
            player->attack_held = 0;
        }
        if (player->cmd.buttons & BT_USE)
        {
            if (!player->use_held)
            {
                wi.acceleratestage = 1;
            }
            player->use_held = 1;
        }
        else
        {
            player->use_held = 0;
        }
    }
}

static void StartMusic()
{
    const int epsd = wi.wbs->epsd;
    // The lump is checked first, so an episode whose own music is missing gets the general
    // intermission music.
    if (kovas && epsd == 4 && W_CheckNumForName(DEH_String("D_KOVINT")) >= 0)
    {
        S_ChangeMusic(mus_kovint, 1);
    }
    else if (kovas2 && epsd == 5 && W_CheckNumForName(DEH_String("D_KV2INT")) >= 0)
    {
        S_ChangeMusic(mus_kv2int, 1);
    }
    else
    {
        S_ChangeMusic(S_MK_Get_Music(MUSKIND_INTERMISSION), 1);
    }
}

void WI_TickIntermission()
{
    if (wi.wbs == nullptr)
    {
        return;  // no intermission has begun
    }
    // Counted before anything else: rows scheduled at the start, when bcnt was 0, have times from
    // 1 on and would miss their tic otherwise. The music starts in this first tic, not in
    // WI_BeginIntermission.
    if (++wi.bcnt == 1)
    {
        StartMusic();
    }

    // Ahead of the stages, so a press takes effect in the tic it is made.
    WI_CheckAccelerate();

    switch (wi.state)
    {
    case WI_STATCOUNT:
        // Deathmatch is asked before netgame, in the same order as at the start; each count-up has
        // its own stage counter, and only the chosen one was set.
        if (deathmatch)
        {
            WI_TickDeathmatchStats();
        }
        else if (netgame)
        {
            WI_updateNetgameStats();
        }
        else
        {
            WI_updateStats();
        }
        break;
    case WI_SHOWNEXTLOC:
        WI_updateShowNextLoc();
        break;
    case WI_NOSTATE:
        WI_updateNoState();
        break;
    default:
        break;
    }
}

// ---- The start ----

void WI_BeginIntermission(wminfo_t *info)
{
    // The fields are set singly and wi is not cleared as a whole, which is why dofrags carries
    // over from one intermission to the next.
    wi.me = consoleplayer;
    wi.wbs = info;
    wi.acceleratestage = 0;
    // Must be reset before the count-up starts, because the animation times are reckoned from
    // bcnt.
    wi.bcnt = 0;
    wi.cnt = 0;
    wi.plrs = info->plyr;

    // Percent divides by these totals. A level without secrets thus counts 0 of 1 and shows 0
    // percent.
    for (int32_t *total : {&info->maxkills, &info->maxitems, &info->maxsecret})
    {
        if (*total == 0)
        {
            *total = 1;
        }
    }
    // Old executables show episode 4 on the maps of episode 1.
    if (gameversion <= version_zolt && info->epsd > 2)
    {
        // Changes the caller's record, epsd 3 becoming 0. It has to come before the pictures are
        // loaded, since their names and the animation tables go by epsd.
        info->epsd -= 3;
    }

    WI_LoadPictures();

    if (deathmatch)
    {
        WI_initDeathmatchStats();
    }
    else if (netgame)
    {
        WI_initNetgameStats();
    }
    else
    {
        WI_initStats();
    }
}
