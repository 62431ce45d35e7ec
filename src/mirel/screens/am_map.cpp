// The Mirel automap's state: start-up pictures, the level's bounds and
// scale limits, opening and closing, the window reset, the key pan step,
// the per-tic colour animation and the point transform. The controls and
// the drawing of the map's layers come with the rest of the automap.
// Depends on: the shared line drawers' window and scale, the world records
// (vertexes, lines), the player records, the game flow's state and map,
// the lump directory, the screen size.

#include "am_map.h"

#include <cstdint>
#include <cstdio>

#include "am_draw.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_player.h"
#include "g_game.h"
#include "i_system.h"
#include "i_video.h"
#include "p_mobj.h"
#include "p_world.h"
#include "w_wad.h"
#include "z_zone.h"

int automapactive;
int am_followplayer = 1;
int am_grid;
int frontu_cheating;
angle_t mapangle;

int64_t min_x, min_y, max_x, max_y, max_h;
int32_t min_scale_mtof, max_scale_mtof;
int qvgo_reds = 175;
int arrow_color = 16;

static int stopped = 1;
static int lastlevel = -1, lastepisode = -1;
static int32_t f_h_old;
static int32_t prev_scale_mtof = 13107;
static int64_t old_m_x, old_m_y, old_m_w, old_m_h;
static int qvgo_rising = 1;
static int arrow_rising = 1;
static player_t *plr;

int32_t loaded_scale_mtof;
int loaded_scale_mtof_pending;

// Key pan speed in map units per tic and the remainders of its steps.
static int64_t m_paninc_x, m_paninc_y;
static int64_t m_paninc_frac_x, m_paninc_frac_y;

const uint8_t *maplump;
int marknums[10];

int automap_smooth = 1;
int automap_thick;
int automap_square;
int automap_textured_bg = 1;
int automap_scroll_bg = 1;
int automap_rotate;
int automap_overlay;
int automap_shading;
int automap_mouse_pan;
int automap_mini;
int automap_mini_size = 4;
int automap_mini_thick;
int automap_mini_shading = 7;
int automap_mini_zoom;

constexpr size_t AUTOPAGE_SIZE = 320 * 158;

void AM_Init()
{
    for (int i = 0; i < 10; ++i)
    {
        char name[16];
        snprintf(name, sizeof(name), "SMALLIN%d", i);
        marknums[i] = W_GetNumForName(name);
        W_CacheLumpNum(marknums[i], PU_STATIC);
    }
    const int page = W_GetNumForName("AUTOPAGE");
    const size_t length = static_cast<size_t>(W_LumpLength(page));
    if (length < AUTOPAGE_SIZE)
    {
        I_Error("AM_Init: the AUTOPAGE lump holds %zu bytes; the automap background needs %zu.", length,
                AUTOPAGE_SIZE);
    }
    maplump = static_cast<const uint8_t *>(W_CacheLumpNum(page, PU_STATIC));
}

static void SetScale(int32_t scale)
{
    scale_mtof = scale;
    scale_ftom = FixedDiv(65536, scale_mtof);
}

void AM_LevelInit(int reinit)
{
    f_x = 0;
    f_y = 0;
    f_w = SCREENWIDTH;
    f_h = SCREENHEIGHT - 39 * vid_resolution;

    min_x = min_y = 134217727;
    max_x = max_y = -134217728;
    for (int i = 0; i < numvertexes; ++i)
    {
        const int64_t x = vertexes[i].x >> 4;
        const int64_t y = vertexes[i].y >> 4;
        min_x = x < min_x ? x : min_x;
        max_x = x > max_x ? x : max_x;
        min_y = y < min_y ? y : min_y;
        max_y = y > max_y ? y : max_y;
    }
    max_h = max_y - min_y;
    const int64_t w = max_x - min_x;
    // A level without vertexes, or one only a point wide, has no size to
    // fit: the whole-level scale is then the largest one.
    const int32_t a = w > 0 ? FixedDiv(f_w << 16, static_cast<fixed_t>(w)) : INT32_MAX;
    const int32_t b = max_h > 0 ? FixedDiv(f_h << 16, static_cast<fixed_t>(max_h)) : INT32_MAX;
    max_scale_mtof = FixedDiv(f_h << 16, 131072);
    min_scale_mtof = a < b ? a : b;
    if (min_scale_mtof > max_scale_mtof)
    {
        min_scale_mtof = max_scale_mtof;
    }

    int32_t scale;
    if (reinit && f_h_old != 0)
    {
        scale = static_cast<int32_t>(static_cast<int64_t>(scale_mtof) * f_h / f_h_old);
    }
    else
    {
        scale = FixedDiv(min_scale_mtof, 45875);
    }
    if (scale > max_scale_mtof)
    {
        scale = min_scale_mtof;
    }
    SetScale(scale);
    f_h_old = f_h;

    if (deathmatch)
    {
        for (int i = 0; i < numlines; ++i)
        {
            lines[i].flags |= ML_MAPPED;
        }
    }
}

void AM_changeWindowLoc()
{
    if (m_paninc_x || m_paninc_y)
    {
        am_followplayer = 0;
    }
    int64_t a = m_paninc_x * 65536 + m_paninc_frac_x;
    int64_t dx = a / 65536;
    m_paninc_frac_x = m_paninc_x ? a % 65536 : 0;
    a = m_paninc_y * 65536 + m_paninc_frac_y;
    int64_t dy = a / 65536;
    m_paninc_frac_y = m_paninc_y ? a % 65536 : 0;

    if (automap_rotate)
    {
        const angle_t back = 0u - mapangle;
        const int32_t c = finecosine[back >> ANGLETOFINESHIFT];
        const int32_t s = finesine[back >> ANGLETOFINESHIFT];
        const int64_t rx = ((dx * c) >> 16) - ((dy * s) >> 16);
        const int64_t ry = ((dy * c) >> 16) + ((dx * s) >> 16);
        dx = rx;
        dy = ry;
    }
    m_x += dx;
    m_y += dy;

    const int32_t cx = static_cast<int32_t>(m_x + m_w / 2);
    const int32_t cy = static_cast<int32_t>(m_y + m_h / 2);
    if (cx > max_x)
    {
        m_x = max_x - m_w / 2;
    }
    else if (cx < min_x)
    {
        m_x = min_x - m_w / 2;
    }
    if (cy > max_y)
    {
        m_y = max_y - m_h / 2;
    }
    else if (cy < min_y)
    {
        m_y = min_y - m_h / 2;
    }
    m_x2 = m_x + m_w;
    m_y2 = m_y + m_h;
}

void AM_Ticker()
{
    prev_scale_mtof = scale_mtof;
    if (gametic & 1)
    {
        if (qvgo_rising)
        {
            if (++qvgo_reds >= 182)
            {
                qvgo_rising = 0;
            }
        }
        else if (--qvgo_reds <= 175)
        {
            qvgo_rising = 1;
        }
    }
    if (arrow_rising)
    {
        if (++arrow_color >= 32)
        {
            arrow_rising = 0;
        }
    }
    else if (--arrow_color <= 16)
    {
        arrow_rising = 1;
    }
}

void AM_initVariables()
{
    m_paninc_x = m_paninc_y = 0;
    m_paninc_frac_x = m_paninc_frac_y = 0;
    automapactive = 1;
    plr = &players[displayplayer];
    m_w = FTOM(f_w);
    m_h = FTOM(f_h);
    if (plr->mo != nullptr)
    {
        m_x = (plr->mo->x >> 4) - m_w / 2;
        m_y = (plr->mo->y >> 4) - m_h / 2;
    }
    AM_Ticker();
    AM_changeWindowLoc();
    old_m_x = m_x;
    old_m_y = m_y;
    old_m_w = m_w;
    old_m_h = m_h;
    AM_ChooseAntialias();
}

void AM_Start()
{
    if (!stopped)
    {
        automapactive = 0;
    }
    stopped = 0;
    if (gamestate != GS_LEVEL)
    {
        return;
    }
    if (gamemap != lastlevel || gameepisode != lastepisode)
    {
        AM_LevelInit(0);
        lastlevel = gamemap;
        lastepisode = gameepisode;
    }
    if (loaded_scale_mtof_pending)
    {
        int32_t s = loaded_scale_mtof;
        s = s < min_scale_mtof ? min_scale_mtof : s > max_scale_mtof ? max_scale_mtof : s;
        SetScale(s);
    }
    loaded_scale_mtof_pending = 0;
    AM_initVariables();
}

void AM_Stop()
{
    automapactive = 0;
    stopped = 1;
}

bool AM_Responder(const event_t *)
{
    return false;
}

void AM_Drawer()
{
}

void AM_LevelNameDrawer()
{
}
