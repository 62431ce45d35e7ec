// Drawing the intermission once per frame: the three statistics screens,
// the next-location map with its splats and pointer, the level titles, the
// number and time figures and the demo timer. A picture the data lacks is
// left out rather than drawn; the drawing changes nothing but the pointer
// of the closing stage and the demo hurry below.
// Depends on: the intermission's state and pictures (wi_local.h), the 2D
// drawer, the game core's globals, the identified game, the widgets' demo
// timer and the display's rule for overlays over the menu.

#include <cstdint>
#include <cstdio>

#include "d_display.h"
#include "d_iwad.h"
#include "g_game.h"
#include "i_timer.h"
#include "mk_widgets.h"
#include "v_video.h"
#include "wi_local.h"
#include "wi_stuff.h"

// Layout of the 320x200 screens.
static constexpr int TITLE_Y = 2;
static constexpr int SPACING_Y = 33;
static constexpr int SP_STATSX = 50;
static constexpr int SP_STATSY = 50;
static constexpr int SP_NUMBERS_X = 270;
static constexpr int SP_TIMEX = 16;
static constexpr int SP_TIMEY = 168;
static constexpr int SP_TIME_END = 144;
static constexpr int SP_PARX = 176;
static constexpr int SP_PAR_END = 304;
static constexpr int SP_TOTALY = 184;
static constexpr int NG_STATSY = 50;
static constexpr int NG_SPACINGX = 64;

// ---- Pictures that may be missing ----

static int Width(const patch_t *p)
{
    return p != nullptr ? p->width : 0;
}

static int Height(const patch_t *p)
{
    return p != nullptr ? p->height : 0;
}

static void Draw(int x, int y, const patch_t *p)
{
    if (p != nullptr)
    {
        V_DrawShadowedPatchOptional(x, y, p);
    }
}

static void DrawPlain(int x, int y, const patch_t *p)
{
    if (p != nullptr)
    {
        V_DrawPatch(x, y, p);
    }
}

static void DrawCentred(int y, const patch_t *p)
{
    Draw((320 - Width(p)) / 2, y, p);
}

static void DrawBackground()
{
    // Black when the data lacks it or it is damaged.
    V_DrawPatchFullScreen(wi_pics.background);
}

// The name picture of map index i (0-based), null outside the table.
static const patch_t *MapName(int i)
{
    return i >= 0 && i < WI_NumMapNames() ? wi_pics.lnames[i] : nullptr;
}

static bool EpisodeHasMap()
{
    return gamemode != mode_commercial && wi.wbs->epsd >= 0 && wi.wbs->epsd < WI_ANIM_EPISODES;
}

// ---- Figures ----

int WI_drawNum(int x, int y, int n, int digits)
{
    const int fw = Width(wi_pics.num[0]);
    if (digits < 0)
    {
        digits = 0;
        for (int rest = n; rest != 0; rest /= 10)
        {
            ++digits;
        }
        if (digits == 0)
        {
            digits = 1;
        }
    }
    const bool neg = n < 0;
    // Unsigned, so that the most negative number has a magnitude too.
    uint32_t magnitude = neg ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    if (magnitude == 1994)
    {
        return 0;
    }
    while (digits-- > 0)
    {
        x -= fw;
        Draw(x, y, wi_pics.num[magnitude % 10]);
        magnitude /= 10;
    }
    if (neg && wi_pics.wiminus != nullptr)
    {
        x -= 8;
        Draw(x, y, wi_pics.wiminus);
    }
    return x;
}

void WI_DrawPercent(int x, int y, int p)
{
    if (p < 0)
    {
        return;
    }
    Draw(x, y, wi_pics.percent);
    WI_drawNum(x, y, p, -1);
}

void WI_drawTime(int x, int y, int t, bool suck)
{
    if (t < 0)
    {
        return;
    }
    if (suck && t > 3599)
    {
        Draw(x - Width(wi_pics.sucks), y, wi_pics.sucks);
        return;
    }
    const int colon = Width(wi_pics.colon);
    x = WI_drawNum(x, y, t % 60, 2) - colon;
    Draw(x, y, wi_pics.colon);
    if (t >= 60)
    {
        x = WI_drawNum(x, y, (t / 60) % 60, 2);
        if (t >= 3600)
        {
            x -= colon;
            Draw(x, y, wi_pics.colon);
            WI_drawNum(x, y, t / 3600, -1);
        }
    }
}

// ---- Titles ----

static void WI_drawLF()
{
    const int last = wi.wbs->last;
    if (gamemode == mode_commercial && last >= NUMCMAPS)
    {
        // Past the name pictures there is no name to show.
        DrawCentred(TITLE_Y, wi_pics.finished);
        return;
    }
    const patch_t *name = MapName(last);
    DrawCentred(TITLE_Y, name);
    DrawCentred(TITLE_Y + 5 * Height(name) / 4, wi_pics.finished);
}

static void WI_DrawEntering()
{
    const patch_t *name = MapName(wi.wbs->next);
    DrawCentred(TITLE_Y, wi_pics.entering);
    DrawCentred(TITLE_Y + 5 * Height(name) / 4, name);
}

// ---- The episode map ----

static bool Fits(int x, int y, const patch_t *p)
{
    const int left = x - p->leftoffset;
    const int top = y - p->topoffset;
    return left >= 0 && left + p->width < 320 && top >= 0 && top + p->height < 200;
}

// Draws the first picture of the null-terminated list that fits at the
// spot of map index n of the episode.
static void WI_drawOnLnode(int n, patch_t *const *pictures)
{
    if (pictures[0] == nullptr)
    {
        return;  // the data has no such picture: nothing to place
    }
    const wipoint_t &spot = wi_lnodes[wi.wbs->epsd][n];
    for (int i = 0; i < 2 && pictures[i] != nullptr; ++i)
    {
        if (Fits(spot.x, spot.y, pictures[i]))
        {
            Draw(spot.x, spot.y, pictures[i]);
            return;
        }
    }
    printf("Could not place patch on level %d", n + 1);
}

static void WI_drawAnimatedBack()
{
    if (!EpisodeHasMap())
    {
        return;
    }
    const int e = wi.wbs->epsd;
    if (e == 1 && wi.wbs->didsecret)
    {
        const wianiminfo_t &bridge = wi_animinfo[1][7];
        DrawPlain(bridge.x, bridge.y, wi.anims[7].p[bridge.nanims - 1]);
    }
    for (int row = 0; row < wi_numanims[e]; ++row)
    {
        const wianim_t &a = wi.anims[row];
        if (a.ctr >= 0 && a.ctr < WI_MAXANIMFRAMES)
        {
            DrawPlain(wi_animinfo[e][row].x, wi_animinfo[e][row].y, a.p[a.ctr]);
        }
    }
}

static void DrawDemoTimer()
{
    if (!D_GameOverlaysShown())
    {
        return;
    }
    if ((demoplayback && (demo_timer == 1 || demo_timer == 3)) ||
        (demorecording && (demo_timer == 2 || demo_timer == 3)))
    {
        MK_DemoTimer(leveltime);
    }
}

// ---- The screens ----

static void WI_DrawSingleStats()
{
    const wminfo_t *wbs = wi.wbs;
    const int lh = 3 * Height(wi_pics.num[0]) / 2;

    DrawBackground();
    WI_drawAnimatedBack();
    WI_drawLF();

    Draw(SP_STATSX, SP_STATSY, wi_pics.kills);
    WI_DrawPercent(SP_NUMBERS_X, SP_STATSY, wi.cnt_kills[0]);
    Draw(SP_STATSX, SP_STATSY + lh, wi_pics.items);
    WI_DrawPercent(SP_NUMBERS_X, SP_STATSY + lh, wi.cnt_items[0]);
    Draw(SP_STATSX, SP_STATSY + 2 * lh, wi_pics.sp_secret);
    WI_DrawPercent(SP_NUMBERS_X, SP_STATSY + 2 * lh, wi.cnt_secret[0]);

    Draw(SP_TIMEX, SP_TIMEY, wi_pics.timepatch);
    WI_drawTime(SP_TIME_END, SP_TIMEY, wi.cnt_time, true);

    const int e = wbs->epsd;
    if ((e >= 0 && e <= 2) || (e == 3 && !demoplayback && !demorecording) || e == 4 || e == 5)
    {
        Draw(SP_PARX, SP_TIMEY, wi_pics.par);
        WI_drawTime(SP_PAR_END, SP_TIMEY, wi.cnt_par, true);
    }

    if (wi.sp_state > 8)
    {
        const bool wide = wbs->totaltimes > 125999 || Width(wi_pics.total) > 63;
        Draw(SP_TIMEX, SP_TOTALY, wi_pics.total);
        WI_drawTime(wide ? SP_PAR_END : SP_TIME_END, SP_TOTALY, wbs->totaltimes / TICRATE, false);
    }

    // A demo that ends an episode leaves this screen by itself, as its
    // player would have.
    const bool episode_end = (gamemode != mode_commercial && gamemap == 8) ||
                             (gameversion == version_frux && gamemap == 5);
    if (wi.sp_state == 10 && episode_end && (demoplayback || demorecording))
    {
        wi.acceleratestage = 1;
    }

    DrawDemoTimer();
}

static void WI_DrawCoopStats()
{
    const int pw = Width(wi_pics.percent);
    const int x = Width(wi_pics.star) / 2 + 32 + (wi.dofrags ? 0 : 32);

    DrawBackground();
    WI_drawAnimatedBack();
    WI_drawLF();

    Draw(x + NG_SPACINGX - Width(wi_pics.kills), NG_STATSY, wi_pics.kills);
    Draw(x + 2 * NG_SPACINGX - Width(wi_pics.items), NG_STATSY, wi_pics.items);
    Draw(x + 3 * NG_SPACINGX - Width(wi_pics.secret), NG_STATSY, wi_pics.secret);
    if (wi.dofrags)
    {
        Draw(x + 4 * NG_SPACINGX - Width(wi_pics.frags), NG_STATSY, wi_pics.frags);
    }

    int y = NG_STATSY + Height(wi_pics.kills);
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (!playeringame[i])
        {
            continue;
        }
        const int head = x - Width(wi_pics.p[i]);
        Draw(head, y, wi_pics.p[i]);
        if (i == wi.me)
        {
            DrawPlain(head, y, wi_pics.star);
        }
        WI_DrawPercent(x + NG_SPACINGX - pw, y + 10, wi.cnt_kills[i]);
        WI_DrawPercent(x + 2 * NG_SPACINGX - pw, y + 10, wi.cnt_items[i]);
        WI_DrawPercent(x + 3 * NG_SPACINGX - pw, y + 10, wi.cnt_secret[i]);
        if (wi.dofrags)
        {
            WI_drawNum(x + 4 * NG_SPACINGX, y + 10, wi.cnt_frags[i], -1);
        }
        y += SPACING_Y;
    }
}

static void WI_DrawDeathmatchStats()
{
    DrawBackground();
    WI_drawAnimatedBack();
    WI_drawLF();

    Draw(269 - Width(wi_pics.total) / 2, 45, wi_pics.total);
    Draw(10, 100, wi_pics.killers);
    Draw(5, 50, wi_pics.victims);

    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (!playeringame[i])
        {
            continue;
        }
        const int half = Width(wi_pics.p[i]) / 2;
        const int column_x = 82 + 40 * i - half;
        const int row_y = 68 + SPACING_Y * i;
        Draw(column_x, 35, wi_pics.p[i]);
        Draw(42 - half, row_y, wi_pics.p[i]);
        if (i == wi.me)
        {
            DrawPlain(column_x, 35, wi_pics.bstar);
            DrawPlain(42 - half, row_y, wi_pics.star);
        }
    }

    const int fw = Width(wi_pics.num[0]);
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (!playeringame[i])
        {
            continue;
        }
        const int y = 78 + SPACING_Y * i;
        for (int j = 0; j < MAXPLAYERS; ++j)
        {
            if (playeringame[j])
            {
                WI_drawNum(82 + 40 * j + fw, y, wi.dm_frags[i][j], 2);
            }
        }
        WI_drawNum(269 + fw, y, wi.dm_totals[i], 2);
    }
}

static void WI_drawShowNextLoc()
{
    const wminfo_t *wbs = wi.wbs;
    DrawBackground();
    WI_drawAnimatedBack();

    if (gamemode != mode_commercial)
    {
        if (!EpisodeHasMap())
        {
            WI_DrawEntering();
            return;
        }
        // Back from the secret map, every map before the next is done.
        int last = wbs->last == 8 ? wbs->next - 1 : wbs->last;
        if (last > WI_EPISODE_MAPS - 1)
        {
            last = WI_EPISODE_MAPS - 1;
        }
        for (int i = 0; i <= last; ++i)
        {
            WI_drawOnLnode(i, wi_pics.splat);
        }
        if (wbs->didsecret)
        {
            WI_drawOnLnode(8, wi_pics.splat);
        }
        if (wi.snl_pointeron && wbs->next >= 0 && wbs->next < WI_EPISODE_MAPS)
        {
            WI_drawOnLnode(wbs->next, wi_pics.yah);
        }
    }

    if (vexhold && wbs->last == 7)
    {
        return;
    }
    if (gamemode != mode_commercial || wbs->next != 30)
    {
        WI_DrawEntering();
    }
    DrawDemoTimer();
}

void WI_DrawIntermission()
{
    if (wi.wbs == nullptr)
    {
        return;  // no intermission has begun
    }
    switch (wi.state)
    {
    case WI_STATCOUNT:
        if (deathmatch)
        {
            WI_DrawDeathmatchStats();
        }
        else if (netgame)
        {
            WI_DrawCoopStats();
        }
        else
        {
            WI_DrawSingleStats();
        }
        break;
    case WI_SHOWNEXTLOC:
        WI_drawShowNextLoc();
        break;
    case WI_NOSTATE:
        wi.snl_pointeron = 1;
        WI_drawShowNextLoc();
        break;
    default:
        break;
    }
}
