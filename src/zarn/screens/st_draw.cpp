// Drawing of the status bar and the full-screen HUD: see st_draw.h.
// Depends on: the status-bar state, the player record and game state, the
// game tables, the 2D drawer and frame buffer, the colour translations,
// the HUD font, the automap and menu state, the view size, post effects,
// the lump directory, patch strings.

#include "st_draw.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "am_map.h"
#include "ct_chat.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "d_player.h"
#include "deh_str.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_system.h"
#include "i_video.h"
#include "info.h"
#include "m_menu.h"
#include "m_misc.h"
#include "r_flatlump.h"
#include "r_main.h"
#include "st_stuff.h"
#include "v_pproc.h"
#include "v_trans.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

st_element_bg_t st_elements_bg[ST_NUMELEMENTS_BG];
int32_t st_fragscount;

// ---- Pictures ----

static patch_t *sbar;
static patch_t *sbarr;  // right half when the data has no "STBAR"
static patch_t *armsbg;
static patch_t *faceback[MAXPLAYERS];
static patch_t *faces[ST_NUMFACES];
static patch_t *keys[NUMCARDS];
static patch_t *tallnum[10];
static patch_t *shortnum_y[10];
static patch_t *shortnum_g[10];
static patch_t *tallpercent;
static patch_t *tallminus;  // null when the data has no "STTMINUS"

// Icon lumps, looked up once: berserk per layout (-2 not looked up, -1
// missing), armour by kind and ammunition by type (-1 not looked up).
static int berserk_lump[3] = {-2, -2, -2};
static int armor_icon_lump[2] = {-1, -1};
static int ammo_icon_lump[NUMAMMO] = {-1, -1, -1, -1};
static constexpr const char *armor_icon_names[2] = {"ARM1A0", "ARM2A0"};
static constexpr const char *ammo_icon_names[NUMAMMO] = {"CLIPA0", "SHELA0", "CELLA0", "ROCKA0"};

// The bar's background at the frame buffer's column stride; its first
// 32 x vid_resolution rows of every column hold the bar. Allocated without
// clearing: the background is drawn over every column's bar rows before
// anything reads it (st_backing_built).
static std::unique_ptr<pixel_t[]> st_backing_screen;
static size_t st_backing_area;
static bool st_backing_built;

// gametic of the last level frame, for the classic bar's "new tic" test.
static int last_drawn_tic = -1;

constexpr int ST_Y = 168;       // top of the bar in 320x200 space
constexpr int ST_HEIGHT = 32;

// The classic bar's elements are first listed, picture by picture with the
// drawing state of each, then drawn from the list. A new tic whose list is
// the one last drawn, over the same background and palette, while the
// frame buffer still holds the element rectangles as they were left then,
// has nothing to redraw.
namespace
{
struct BarPicture
{
    int x;
    int y;
    const patch_t *patch;  // null for a cached icon lump
    int lump;
    const uint8_t *translation;
    int translucent;
    bool operator==(const BarPicture &) const = default;
};
}  // namespace

static std::vector<BarPicture> *bar_listing;  // set while the elements are listed
static std::vector<BarPicture> bar_listed;
static std::vector<BarPicture> bar_shown;  // the elements last drawn
static bool bar_shown_valid;
static bool bar_snapshot_due;  // the elements were drawn in this frame's batch
static const pixel_t *bar_shown_screen;
static int bar_shown_width;
static int bar_shown_height;
static pixel_t bar_shown_palette[256];
// The element rectangles' pixels as the bar left them, column by column.
static std::vector<pixel_t> bar_snapshot;

static void BarPatch(int x, int y, const patch_t *patch)
{
    if (bar_listing != nullptr)
    {
        bar_listing->push_back({x, y, patch, -1, dp_translation, dp_translucent});
        return;
    }
    V_DrawPatch(x, y, patch);
}

// ---- Start-up ----

static patch_t *Picture(const char *format, int a = 0, int b = 0)
{
    char name[9];
    DEH_snprintf(name, sizeof(name), format, a, b);
    return V_CacheOptionalPatchName(name, PU_STATIC);
}

void ST_Init()
{
    if (W_CheckNumForName(DEH_String("STBAR")) >= 0)
    {
        sbar = V_CachePatchName(DEH_String("STBAR"), PU_STATIC);
        sbarr = nullptr;
    }
    else
    {
        sbar = V_CachePatchName(DEH_String("STMBARL"), PU_STATIC);
        sbarr = V_CachePatchName(DEH_String("STMBARR"), PU_STATIC);
    }
    armsbg = V_CachePatchName(DEH_String("STARMS"), PU_STATIC);

    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        faceback[i] = Picture("STFB%d", i);
    }
    int f = 0;
    for (int pain = 0; pain < ST_NUMPAINFACES; ++pain)
    {
        for (int k = 0; k < 3; ++k)
        {
            faces[f++] = Picture("STFST%d%d", pain, k);
        }
        faces[f++] = Picture("STFTR%d0", pain);
        faces[f++] = Picture("STFTL%d0", pain);
        faces[f++] = Picture("STFOUCH%d", pain);
        faces[f++] = Picture("STFEVL%d", pain);
        faces[f++] = Picture("STFKILL%d", pain);
    }
    for (int i = 0; i < NUMCARDS; ++i)
    {
        keys[i] = Picture("STKEYS%d", i);
    }
    for (int i = 0; i < 10; ++i)
    {
        tallnum[i] = Picture("STTNUM%d", i);
        shortnum_y[i] = Picture("STYSNUM%d", i);
        shortnum_g[i] = Picture("STGNUM%d", i);
    }
    faces[ST_GODFACE] = V_CacheOptionalPatchName(DEH_String("STFGOD0"), PU_STATIC);
    faces[ST_DEADFACE] = V_CacheOptionalPatchName(DEH_String("STFDEAD0"), PU_STATIC);
    tallpercent = V_CacheOptionalPatchName(DEH_String("STTPRCNT"), PU_STATIC);

    const int minus = W_CheckNumForName(DEH_String("STTMINUS"));
    tallminus = minus >= 0 ? V_CacheOptionalPatchNum(minus, PU_STATIC) : nullptr;
    if (tallminus != nullptr && V_IsEmptyPatch(tallminus))
    {
        tallminus = nullptr;
    }

    // Icons are looked up on first use, in the data just loaded.
    std::fill(std::begin(berserk_lump), std::end(berserk_lump), -2);
    std::fill(std::begin(armor_icon_lump), std::end(armor_icon_lump), -1);
    std::fill(std::begin(ammo_icon_lump), std::end(ammo_icon_lump), -1);
}

// The backing screen follows the frame buffer's size; a new one is
// rebuilt on the next classic bar.
static void FitBackingScreen()
{
    const size_t area = static_cast<size_t>(std::max(SCREENAREA, 0));
    if (st_backing_screen == nullptr || st_backing_area != area)
    {
        st_backing_screen.reset(new pixel_t[std::max<size_t>(area, 1)]);
        st_backing_area = area;
        st_backing_built = false;
        st_fullupdate = 1;
    }
}

void ST_InitElementsBackground()
{
    const int r = vid_resolution;
    const int d = WIDESCREENDELTA;
    // x, source y, width, height, destination y in 320x200 units.
    static constexpr int layout[ST_NUMELEMENTS_BG][5] = {
        {0, 2, 45, 20, 170},    {48, 2, 57, 20, 170},  {105, 2, 37, 20, 170},
        {142, 0, 37, 32, 168},  {179, 2, 56, 20, 170}, {236, 0, 13, 32, 168},
        {272, 5, 16, 24, 173},  {298, 5, 16, 24, 173}, {304, 17, 16, 16, 185},
    };
    for (int i = 0; i < ST_NUMELEMENTS_BG; ++i)
    {
        // The disk icon sits at the wide screen's right edge.
        const int shift = i == ST_NUMELEMENTS_BG - 1 ? 2 * d : d;
        st_elements_bg[i] = {r * (shift + layout[i][0]), r * layout[i][1], r * layout[i][2],
                             r * layout[i][3], r * layout[i][4]};
    }
    FitBackingScreen();
    st_fullupdate = 1;
}

// ---- Colours ----

static const uint8_t *Colour(int range)
{
    return st_colored_stbar ? V_Cr(range) : nullptr;
}

static bool Invulnerable(const player_t *p)
{
    return (p->cheat_flags & CF_GODMODE) || p->powers[PW_INVULNERABILITY];
}

static const uint8_t *HealthColour(const player_t *p)
{
    if (Invulnerable(p))
    {
        return Colour(CR_WHITE);
    }
    const int h = p->health;
    return Colour(h > 100 ? CR_BLUE2 : h >= 67 ? CR_GREEN : h >= 34 ? CR_YELLOW : CR_RED);
}

static const uint8_t *ArmorColour(const player_t *p)
{
    if (Invulnerable(p))
    {
        return Colour(CR_WHITE);
    }
    if (p->armor_type < 0)
    {
        return nullptr;
    }
    return Colour(p->armor_type >= 2 ? CR_BLUE2 : p->armor_type == 1 ? CR_GREEN : CR_RED);
}

static const uint8_t *AmmoColour(int ammo, int type)
{
    if (type < 0 || type >= NUMAMMO)
    {
        return nullptr;
    }
    const int max = maxammo[type];
    return Colour(ammo < max / 4 ? CR_RED : ammo < max / 2 ? CR_YELLOW : ammo > max ? CR_BLUE2 : CR_GREEN);
}

static const uint8_t *FragColour(int64_t frags)
{
    return Colour(frags < 0 ? CR_RED : frags == 0 ? CR_YELLOW : CR_GREEN);
}

// ---- Values shown ----

static int HealthShown(const player_t *p)
{
    if (st_negative_health && p->health <= 0 && tallminus != nullptr)
    {
        return p->display_health;
    }
    return p->health;
}

// The displayed player's frags against the others less his own; the
// unclamped sum decides the colour.
static int64_t FragSum(const player_t *p)
{
    int64_t sum = 0;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (&players[i] != p)
        {
            sum += p->frags[i];
        }
    }
    sum -= p->frags[p - players];
    st_fragscount = static_cast<int32_t>(std::clamp<int64_t>(sum, -99, 99));
    return sum;
}

// The ready weapon's ammunition type, -1 when it uses none (or is not a
// weapon of the table).
static int ReadyAmmoType(const player_t *p)
{
    if (p->ready_weapon < 0 || p->ready_weapon >= NUMWEAPONS)
    {
        return -1;
    }
    const int type = weaponinfo[p->ready_weapon].ammo_type;
    return type >= 0 && type < NUMAMMO ? type : -1;
}

// Owned weapon of arms slot n (2..7): slot 3 counts either shotgun.
static bool SlotOwned(const player_t *p, int n)
{
    if (n == 3)
    {
        return p->weapons_owned[wp_shotgun] || p->weapons_owned[wp_supershotgun];
    }
    return p->weapons_owned[n - 1] != 0;
}

static bool FullAutomap()
{
    return automapactive && !automap_overlay;
}

// ---- Number drawers ----

static void Glyph(int x, int y, const patch_t *glyph)
{
    if (glyph != nullptr)
    {
        BarPatch(x, y, glyph);
    }
}

void ST_DrawBigNumber(int value, int x, int y, const uint8_t *colour)
{
    dp_translation = colour;
    if (value >= 0)
    {
        const int v = std::min(value, 999);
        if (v >= 100)
        {
            Glyph(x - 4, y, tallnum[v / 100]);
        }
        if (v >= 10)
        {
            Glyph(x + 10, y, tallnum[(v / 10) % 10]);
        }
        Glyph(x + 24, y, tallnum[v % 10]);
    }
    else
    {
        const int v = std::min(-static_cast<int64_t>(value), int64_t{99});
        Glyph(v < 10 ? x + 16 : x + 1, y, tallminus);
        if (v >= 10)
        {
            Glyph(x + 10, y, tallnum[v / 10]);
        }
        Glyph(x + 24, y, tallnum[v % 10]);
    }
    dp_translation = nullptr;
}

void ST_DrawSmallNumberY(int value, int x, int y)
{
    if (value < 0)
    {
        Glyph(x + 4, y, shortnum_y[0]);
        return;
    }
    const int v = std::min(value, 999);
    if (v >= 100)
    {
        Glyph(x - 4, y, shortnum_y[v / 100]);
    }
    if (v >= 10)
    {
        Glyph(x, y, shortnum_y[(v / 10) % 10]);
    }
    Glyph(x + 4, y, shortnum_y[v % 10]);
}

void ST_DrawBigNumberWithPercent(int value, int x, const uint8_t *colour)
{
    constexpr int y = 176;
    constexpr int step = 14;
    dp_translation = colour;
    int pen = x;
    int v = value;
    if (value < 0)
    {
        if (tallminus != nullptr)
        {
            BarPatch(pen, y, tallminus);
            pen += step;
        }
        v = static_cast<int>(std::min(-static_cast<int64_t>(value), int64_t{99}));
    }
    v = std::min(v, 999);
    if (v >= 100)
    {
        Glyph(pen, y, tallnum[v / 100]);
        pen += step;
        Glyph(pen, y, tallnum[(v / 10) % 10]);
        pen += step;
    }
    else if (v >= 10)
    {
        Glyph(pen, y, tallnum[v / 10]);
        pen += step;
    }
    Glyph(pen, y, tallnum[v % 10]);
    pen += step;
    if (dp_screen_size != 12 && dp_screen_size != 14)
    {
        Glyph(pen, y, tallpercent);
    }
    dp_translation = nullptr;
}

void ST_DrawBigNumberCentered(int value, int x, const uint8_t *colour)
{
    constexpr int y = 180;
    if (value >= 0)
    {
        const int v = std::min(value, 999);
        ST_DrawBigNumber(v, v < 10 ? x - 16 : v < 100 ? x - 8 : x, y, colour);
        return;
    }
    dp_translation = colour;
    const int v = static_cast<int>(std::min(-static_cast<int64_t>(value), int64_t{99}));
    if (v <= 9)
    {
        Glyph(x + 4, y, tallminus);
        Glyph(x + 12, y, tallnum[v]);
    }
    else
    {
        Glyph(x - 3, y, tallminus);
        Glyph(x + 6, y, tallnum[v / 10]);
        Glyph(x + 20, y, tallnum[v % 10]);
    }
    dp_translation = nullptr;
}

// ---- Shared elements ----

// Draws the picture so that its centre falls on (x, y), whatever its own
// offsets.
static void DrawCentred(int x, int y, const patch_t *patch)
{
    V_DrawPatch(x - patch->width / 2 + patch->leftoffset, y - patch->height / 2 + patch->topoffset,
                patch);
}

static void DrawIconLump(int x, int y, int lump)
{
    if (bar_listing != nullptr)
    {
        bar_listing->push_back({x, y, nullptr, lump, dp_translation, dp_translucent});
        return;
    }
    DrawCentred(x, y, V_CacheOptionalPatchNum(lump, PU_CACHE));
    // A cached picture may be purged by the next allocation: draw it now
    // rather than with the bar's batch.
    V_FlushPictures();
}

// The berserk icon of a layout, looked up once: "PSTRA0", else "MEDIA0",
// else none.
static int BerserkLump(int layout)
{
    if (berserk_lump[layout] == -2)
    {
        int lump = W_CheckNumForName(DEH_String("PSTRA0"));
        if (lump < 0)
        {
            lump = W_CheckNumForName(DEH_String("MEDIA0"));
        }
        berserk_lump[layout] = lump;
    }
    return berserk_lump[layout];
}

static void DrawBerserk(int layout, int x, int y)
{
    const int lump = BerserkLump(layout);
    if (lump >= 0)
    {
        DrawIconLump(x, y, lump);
    }
}

// A key colour's row: the missing key blinks while a door asks for it; a
// held key is drawn steadily over it.
static void DrawKey(const player_t *p, int k, int x, int y)
{
    if (st_blinking_keys && p->key_blink_tics[k] != 0 && (p->key_blink_tics[k] & 8))
    {
        const int kind = std::clamp(k + st_keyorskull[k], 0, NUMCARDS - 1);
        BarPatch(x, y, keys[kind]);
    }
    if (p->cards[k + 3])
    {
        BarPatch(x, y, keys[k + 3]);
    }
    else if (p->cards[k])
    {
        BarPatch(x, y, keys[k]);
    }
}

static void DrawArmsDigit(const player_t *p, int n, int x, int y)
{
    BarPatch(x, y, SlotOwned(p, n) ? shortnum_y[n] : shortnum_g[n]);
}

static const patch_t *FaceBack(const player_t *p)
{
    return faceback[netgame ? (p - players) & (MAXPLAYERS - 1) : 1];
}

// ---- Layouts ----

void ST_DrawElementsOriginal(int o)
{
    const player_t *p = st_plyr;
    const int S = dp_screen_size;

    if (S > 10 && !FullAutomap() && p->ready_weapon == wp_fist && p->powers[PW_STRENGTH])
    {
        DrawBerserk(0, 23 - o, 179);
    }
    const int ammo_type = ReadyAmmoType(p);
    if (ammo_type >= 0)
    {
        ST_DrawBigNumber(p->ammo[ammo_type], 6 - o, 171, AmmoColour(p->ammo[ammo_type], ammo_type));
    }

    const uint8_t *health_colour = HealthColour(p);
    ST_DrawBigNumber(HealthShown(p), 52 - o, 171, health_colour);
    dp_translation = health_colour;
    BarPatch(90 - o, 171, tallpercent);
    dp_translation = nullptr;

    if (deathmatch)
    {
        const int64_t frags = FragSum(p);
        ST_DrawBigNumber(st_fragscount, 100 - o, 171, FragColour(frags));
    }
    else
    {
        for (int n = 2; n <= 7; ++n)
        {
            const int column = (n - 2) % 3;
            const int row = (n - 2) / 3;
            DrawArmsDigit(p, n, 111 - o + 12 * column, 172 + 10 * row);
        }
    }

    if (S == 11 || S == 13)
    {
        BarPatch(143, 169, FaceBack(p));
    }
    if (S <= 11 || S == 13 || FullAutomap())
    {
        BarPatch(143, 168, faces[std::clamp(st_faceindex, 0, ST_NUMFACES - 1)]);
    }

    for (int k = 0; k < 3; ++k)
    {
        DrawKey(p, k, 239 + o, 171 + 10 * k);
    }

    const uint8_t *armor_colour = ArmorColour(p);
    ST_DrawBigNumber(p->armor_points, 183 + o, 171, armor_colour);
    dp_translation = armor_colour;
    BarPatch(221 + o, 171, tallpercent);
    dp_translation = nullptr;

    static constexpr int ammo_rows[NUMAMMO] = {173, 179, 185, 191};
    for (int a = 0; a < NUMAMMO; ++a)
    {
        ST_DrawSmallNumberY(p->ammo[a], 280 + o, ammo_rows[a]);
        ST_DrawSmallNumberY(p->max_ammo[a], 306 + o, ammo_rows[a]);
    }
}

void ST_DrawElementsRemaster(int o)
{
    const player_t *p = st_plyr;
    const int S = dp_screen_size;
    const int c = (S == 12 || S == 14) ? 14 : 0;
    const bool face = S == 11 || S == 13;

    if (face)
    {
        if (netgame)
        {
            V_DrawPatch(-o, 169, FaceBack(p));
        }
        V_DrawPatch(-o, 168, faces[std::clamp(st_faceindex, 0, ST_NUMFACES - 1)]);
    }

    ST_DrawBigNumberWithPercent(HealthShown(p), 39 - o, HealthColour(p));

    const int kind = p->armor_type < 2 ? 0 : 1;
    if (armor_icon_lump[kind] < 0)
    {
        armor_icon_lump[kind] = W_OptionalLump(DEH_String(armor_icon_names[kind]));
    }
    DrawIconLump(115 - o - c, 183, armor_icon_lump[kind]);
    ST_DrawBigNumberWithPercent(p->armor_points, 142 - o - c, ArmorColour(p));

    if (deathmatch)
    {
        const int64_t frags = FragSum(p);
        ST_DrawBigNumber(st_fragscount, 188 + o, 176, FragColour(frags));
    }

    const int ammo_type = ReadyAmmoType(p);
    if (ammo_type >= 0)
    {
        if (ammo_icon_lump[ammo_type] < 0)
        {
            ammo_icon_lump[ammo_type] = W_OptionalLump(DEH_String(ammo_icon_names[ammo_type]));
        }
        DrawIconLump(294 + o, 184, ammo_icon_lump[ammo_type]);
        ST_DrawBigNumber(p->ammo[ammo_type], 245 + o, 176,
                         AmmoColour(p->ammo[ammo_type], ammo_type));
    }
    else if (p->ready_weapon == wp_fist && p->powers[PW_STRENGTH])
    {
        DrawBerserk(1, 261 + o, 182);
    }

    if (face)
    {
        for (int n = 2; n <= 7; ++n)
        {
            DrawArmsDigit(p, n, 240 + o + 8 * (n - 2), 193);
        }
    }

    for (int k = 0; k < 3; ++k)
    {
        DrawKey(p, k, 308 + o, 171 + 10 * k);
    }
}

// A label in the HUD font, centred on x at row 171.
static void DrawLabel(const char *text, int x)
{
    int width = 0;
    for (const char *s = text; *s != '\0'; ++s)
    {
        width += CT_GlyphWidth(CT_ToUpper(static_cast<uint8_t>(*s)));
    }
    dp_translation = V_Cr(CR_LIGHTGRAY_DARK);
    int pen = x - width / 2;
    int y = 171;
    const int right_edge = 320 + WIDESCREENDELTA;
    for (const char *s = text; *s != '\0'; ++s)
    {
        if (*s == '\n')
        {
            pen = x - width / 2;
            y += 12;
            continue;
        }
        const uint8_t ch = CT_ToUpper(static_cast<uint8_t>(*s));
        const int w = CT_GlyphWidth(ch);
        if (ch >= HU_FONTSTART && ch <= HU_FONTEND && hu_font[ch - HU_FONTSTART] != nullptr)
        {
            if (pen + w > right_edge)
            {
                break;
            }
            V_DrawPatch(pen, y, hu_font[ch - HU_FONTSTART]);
        }
        pen += w;
    }
    dp_translation = nullptr;
}

void ST_DrawElementsZarn64(int o)
{
    const player_t *p = st_plyr;
    const int S = dp_screen_size;
    dp_translucent = (S == 12 || S == 14) ? 1 : 0;

    DrawLabel("HEALTH", 44 - o);
    ST_DrawBigNumberCentered(HealthShown(p), 28 - o, HealthColour(p));

    static constexpr int key_x[3] = {78, 88, 98};
    for (int k = 0; k < 3; ++k)
    {
        DrawKey(p, k, key_x[k] - o, 184);
    }

    const int ammo_type = ReadyAmmoType(p);
    if (ammo_type >= 0)
    {
        ST_DrawBigNumberCentered(p->ammo[ammo_type], 143,
                                 AmmoColour(p->ammo[ammo_type], ammo_type));
    }

    if (deathmatch)
    {
        DrawLabel("FRAGS", 223 + o);
        const int64_t frags = FragSum(p);
        ST_DrawBigNumberCentered(st_fragscount, 207 + o, FragColour(frags));
    }
    else
    {
        static constexpr int digit_x[3] = {221, 230, 239};
        for (int n = 2; n <= 7; ++n)
        {
            DrawArmsDigit(p, n, digit_x[(n - 2) % 3] + o, n <= 4 ? 181 : 189);
        }
    }

    DrawLabel("ARMOR", 275 + o);
    ST_DrawBigNumberCentered(p->armor_points, 259 + o, ArmorColour(p));

    dp_translucent = 0;
}

// ---- The classic bar ----

// Rebuilds the bar's background in the backing screen.
static void RebuildBackground()
{
    FitBackingScreen();
    pixel_t *const old_dest = dest_screen;
    dest_screen = st_backing_screen.get();
    const int r = vid_resolution;

    // The flat under the bar, tiled as if it lay at the screen's bottom.
    const char *flat_name = DEH_String(gamemode == mode_commercial ? "GRNROCK" : "FLOOR7_2");
    // Data without it leaves the area under the bar black.
    const int flat_lump = W_OptionalLump(flat_name);
    uint8_t flat[R_FLAT_BYTES] = {};
    if (flat_lump >= 0)
    {
        R_CopyFlat(flat_lump, W_CacheLumpNum(flat_lump, PU_CACHE), flat);
    }
    V_FillFlat(ST_Y * r, (ST_Y + ST_HEIGHT) * r, SCREENWIDTH, flat, dest_screen);

    // In wide screen with a full-width view, the view border's bottom edge
    // continues above the bar's sides.
    const int border = W_CheckNumForName(DEH_String("brdr_b"));
    if (scaledviewwidth == SCREENWIDTH && border >= 0)
    {
        const patch_t *edge = V_CacheOptionalPatchNum(border, PU_CACHE);
        for (int k = 0; k < WIDESCREENDELTA; k += 8)
        {
            V_DrawPatch(k - WIDESCREENDELTA, 0, edge);
            V_DrawPatch(312 + WIDESCREENDELTA - k, 0, edge);
        }
        // The edge is only cached: drawn now, before anything can purge it.
        V_FlushPictures();
    }

    const int x = sbar->width > 320 && sbar->leftoffset == 0 ? (320 - sbar->width) / 2 : 0;
    V_DrawPatch(x, 0, sbar);
    if (sbarr != nullptr)
    {
        V_DrawPatch(104, 0, sbarr);
    }
    if (!deathmatch)
    {
        V_DrawPatch(104, 0, armsbg);
    }
    if (netgame)
    {
        V_DrawPatch(143, 0, faceback[displayplayer & (MAXPLAYERS - 1)]);
    }

    dest_screen = old_dest;
    st_backing_built = true;
    V_CopyRect(0, 0, st_backing_screen.get(), SCREENWIDTH, ST_HEIGHT * r, 0, ST_Y * r);
}

// Calls f(frame column, rows) for each column of each element rectangle,
// in a fixed order, clipped to the frame.
template <typename F>
static void ForEachRectColumn(F f)
{
    for (const st_element_bg_t &bg : st_elements_bg)
    {
        const int x0 = std::max(bg.x, 0);
        const int x1 = std::min(bg.x + bg.width, SCREENWIDTH);
        const int y0 = std::max(bg.dest_y, 0);
        const int y1 = std::min(bg.dest_y + bg.height, SCREENHEIGHT);
        if (y0 >= y1)
            continue;
        for (int x = x0; x < x1; ++x)
            f(dest_screen + static_cast<size_t>(x) * SCREENHEIGHT + y0, static_cast<size_t>(y1 - y0));
    }
}

// One column piece of the snapshot: where it lies in the frame buffer and
// in the snapshot.
struct BarColumn
{
    const pixel_t *screen;
    size_t at;
    size_t rows;
};
static std::vector<BarColumn> bar_columns;
static int64_t bar_top_row;  // the snapshot's highest screen row

static void TakeBarSnapshot()
{
    bar_snapshot.clear();
    bar_columns.clear();
    bar_top_row = SCREENHEIGHT;
    for (const st_element_bg_t &bg : st_elements_bg)
    {
        bar_top_row = std::min<int64_t>(bar_top_row, std::max(bg.dest_y, 0));
    }
    ForEachRectColumn([](const pixel_t *column, size_t rows) {
        bar_columns.push_back({column, bar_snapshot.size(), rows});
        bar_snapshot.insert(bar_snapshot.end(), column, column + rows);
    });
}

// Compares columns lo .. hi - 1 of the snapshot with the frame buffer; ctx
// is the flag that any differs (set by whichever band finds one first).
static void CompareBarColumns(int lo, int hi, void *ctx)
{
    std::atomic<bool> *differs = static_cast<std::atomic<bool> *>(ctx);
    for (int i = lo; i < hi && !differs->load(std::memory_order_relaxed); ++i)
    {
        const BarColumn &c = bar_columns[static_cast<size_t>(i)];
        if (std::memcmp(c.screen, bar_snapshot.data() + c.at, c.rows * sizeof(pixel_t)) != 0)
        {
            differs->store(true, std::memory_order_relaxed);
        }
    }
}

// True when the frame buffer still shows the listed elements as last drawn.
// The snapshot was taken of the same screen at the same size, so its
// columns lie where they lay then. At 6x the bar is about a million bytes:
// the comparison runs in bands on the drawing threads.
static bool BarStillShown()
{
    if (!bar_shown_valid || bar_shown_screen != dest_screen || bar_shown_width != SCREENWIDTH ||
        bar_shown_height != SCREENHEIGHT || bar_listed != bar_shown ||
        std::memcmp(bar_shown_palette, pal_color, sizeof(bar_shown_palette)) != 0)
    {
        return false;
    }
    // Nothing marked the rows below the view since the snapshot was taken
    // or last compared, and the view never reaches them: the bar is still
    // there, unread.
    const int64_t kept_from = std::max<int64_t>(static_cast<int64_t>(viewwindowy) + viewheight, V_WrittenBottom());
    const bool kept = dest_screen == I_VideoBuffer && kept_from <= bar_top_row;
#ifdef NDEBUG
    if (kept)
    {
        V_KeepRowsFrom(bar_top_row);
        return true;
    }
#endif
    std::atomic<bool> differs{false};
    V_ColumnBands(0, static_cast<int>(bar_columns.size()), static_cast<int64_t>(bar_snapshot.size()),
                  CompareBarColumns, &differs);
    if (kept && differs.load())
    {
        // Checking builds compare anyway.
        I_Error("ST_DrawStatusBar: the bar changed without its rows being marked");
    }
    if (!differs.load())
    {
        if (kept)
        {
            V_KeepRowsFrom(bar_top_row);
        }
        V_ForgetWritten();
    }
    return !differs.load();
}

static void DrawClassicBar()
{
    bool rebuilt = false;
    if (st_fullupdate || !st_backing_built || st_backing_area != static_cast<size_t>(SCREENAREA))
    {
        RebuildBackground();
        rebuilt = true;
    }
    st_fullupdate = 0;

    bar_listed.clear();
    bar_listing = &bar_listed;
    ST_DrawElementsOriginal(0);
    bar_listing = nullptr;
    if (!rebuilt && BarStillShown())
    {
        return;
    }

    v_rect_t rects[ST_NUMELEMENTS_BG];
    for (int i = 0; i < ST_NUMELEMENTS_BG; ++i)
    {
        const st_element_bg_t &bg = st_elements_bg[i];
        rects[i] = {bg.x, bg.src_y, bg.width, bg.height, bg.x, bg.dest_y};
    }
    V_CopyRects(st_backing_screen.get(), rects, ST_NUMELEMENTS_BG);
    const int translucent = dp_translucent;
    for (const BarPicture &pic : bar_listed)
    {
        dp_translation = pic.translation;
        dp_translucent = pic.translucent;
        if (pic.patch != nullptr)
        {
            V_DrawPatch(pic.x, pic.y, pic.patch);
        }
        else
        {
            DrawIconLump(pic.x, pic.y, pic.lump);
        }
    }
    dp_translation = nullptr;
    dp_translucent = translucent;

    bar_shown.swap(bar_listed);
    bar_shown_valid = false;  // until the snapshot after the batch
    bar_snapshot_due = true;
    bar_shown_screen = dest_screen;
    bar_shown_width = SCREENWIDTH;
    bar_shown_height = SCREENHEIGHT;
    std::memcpy(bar_shown_palette, pal_color, sizeof(bar_shown_palette));
}

static void DrawStatusBar();

// The bar's pictures (kept in memory from start-up; the few only cached are
// flushed as soon as they are drawn) are drawn as one job on the drawing
// threads.
void ST_DrawStatusBar()
{
    V_StartPictureBatch();
    DrawStatusBar();
    V_FinishPictureBatch();
    if (bar_snapshot_due)
    {
        bar_snapshot_due = false;
        TakeBarSnapshot();
        bar_shown_valid = true;
        V_ForgetWritten();
    }
}

static void DrawStatusBar()
{
    const bool new_tic = gametic != last_drawn_tic;
    last_drawn_tic = gametic;
    st_plyr = &players[displayplayer];
    const int S = dp_screen_size;

    if (S > 14)
    {
        if (FullAutomap())
        {
            DrawClassicBar();
        }
        return;
    }
    if (S <= 10)
    {
        if (new_tic || st_fullupdate || setsizeneeded || (menuactive && dp_menu_shading) ||
            pproc_display_effects || pproc_plyrview_effects)
        {
            DrawClassicBar();
        }
        return;
    }
    if (FullAutomap())
    {
        DrawClassicBar();
        return;
    }
    const int o = S >= 13 ? WIDESCREENDELTA : 0;
    st_fullupdate = 0;
    switch (st_fullscreen_layout)
    {
    case 1:
        ST_DrawElementsRemaster(o);
        break;
    case 2:
        ST_DrawElementsZarn64(o);
        break;
    default:
        ST_DrawElementsOriginal(o);
        break;
    }
}
