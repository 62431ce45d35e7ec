// The Mirel status bar: the frame with the life chain, the main bar, the
// key bar while the automap is up, the inventory bar while the inventory is
// open, the classic and second full-screen layouts, the spinning icons of
// timed powers and the number fonts. The whole bar is put on the screen
// every frame, so nothing stale survives a menu, a wipe or a resize; its
// unchanging background comes from a copy kept while the screen and palette
// stay, and a bar that repeats from a copy of the whole bar.
// Depends on: the player records and class tables, the Mirel picture
// drawing, the shared 2D drawer, the colour translations, the view size,
// the automap state, the widget settings, the lump directory.

#include "sb_bar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "am_map.h"
#include "ct_chat.h"
#include "d_loop.h"
#include "d_net.h"
#include "d_view.h"
#include "g_demo.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_system.h"
#include "i_video.h"
#include "mk_widgets.h"
#include "p_mobj.h"
#include "r_flatlump.h"
#include "r_main.h"
#include "st_start.h"
#include "v_draw.h"
#include "v_trans.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

int st_fullscreen_layout;
int st_colored_stbar;
int st_weapon_widget;
int st_armor_icon;
int st_armor_value;
int SB_state = -1;
int inv_ptr;
int curpos;
int inventory;
int ArtifactFlash;
int HealthMarker;
int PrevHealthMarker;
fixed_t ArmorValue;
int ArmorClass;
int ArmorPercent;

// Pictures by lump number, cached for good on first use.
static std::unordered_map<int, patch_t *> pictures;

// Class pictures of the display player.
static patch_t *pic_wpslot;
static patch_t *pic_wpfull;
static patch_t *pic_pieces[3];
static patch_t *pic_gem;
static patch_t *pic_chain;

// The flight icon stopped on its last frame.
static int hitCenterFrame;

static const char *const artifact_icons[NUMARTIFACTS] = {
    "ARTIBOX",  "ARTIINVU", "ARTIPTN2", "ARTISPHL", "ARTIHRAD", "ARTISUMN", "ARTITRCH",
    "ARTIPORK", "ARTISOAR", "ARTIBLST", "ARTIPSBG", "ARTITELO", "ARTISPED", "ARTIBMAN",
    "ARTIBRAC", "ARTIATLP", "ARTISKLL", "ARTIBGEM", "ARTIGEMR", "ARTIGEMG", "ARTIGMG2",
    "ARTIGEMB", "ARTIGMB2", "ARTIBOK1", "ARTIBOK2", "ARTISKL2", "ARTIFWEP", "ARTICWEP",
    "ARTIMWEP", "ARTIGEAR", "ARTIGER2", "ARTIGER3", "ARTIGER4",
};

// The 13 x 17 built-in armour picture of the full-screen layouts: a shield.
static const patch_t *ArmorIcon();

// ---- Pictures ----

static patch_t *PicNum(int lump)
{
    auto found = pictures.find(lump);
    if (found != pictures.end())
    {
        return found->second;
    }
    patch_t *patch = V_CacheOptionalPatchNum(lump, PU_STATIC);
    pictures.emplace(lump, patch);
    return patch;
}

// Data without the picture, or with a damaged one, draws nothing in its place.
static patch_t *Pic(const char *name)
{
    return PicNum(W_OptionalLump(name));
}

// Runs of pictures the bar steps through: digits, flash and spin frames,
// key and armour slots. Each picture is looked up by its own name (the
// stem and a number counted from first, or the run's own suffix letters),
// so an add-on that replaces some of a run leaves the rest to the data it
// loads over, and a missing or damaged one is only left out.
enum picture_run_id_t : int
{
    RUN_IN,       // big numbers
    RUN_SMALLIN,  // small numbers
    RUN_FONTB,    // font-B digits
    RUN_INRED,    // red numbers of low health
    RUN_USEARTI,  // artifact-use flash
    RUN_KEYSLOT,
    RUN_ARMSLOT,
    RUN_SPFLY,
    RUN_SPBOOT,
    RUN_SPSHLD,
    RUN_SPMINO,
    NUM_RUNS
};

struct picture_run_t
{
    const char *stem;
    int first;             // number of the run's first picture
    int count;
    const char *suffixes;  // null: numbered from first
};

static constexpr int MAX_RUN = 16;

// In the order of picture_run_id_t.
static const picture_run_t picture_runs[NUM_RUNS] = {
    {"IN", 0, 10, nullptr},           // IN0..IN9
    {"SMALLIN", 0, 10, nullptr},      // SMALLIN0..SMALLIN9
    {"FONTB", 16, 10, nullptr},       // FONTB16..FONTB25
    {"inred", 0, 10, nullptr},        // inred0..inred9
    {"USEARTI", 0, 4, "ABCD"},        // USEARTIA..USEARTID
    {"keyslot", 0, NUMKEYS, "123456789ab"},
    {"armslot", 1, NUMARMOR, nullptr},  // armslot1..armslot4
    {"SPFLY", 0, 16, nullptr},        // SPFLY0..SPFLY15, and so on
    {"SPBOOT", 0, 16, nullptr},
    {"SPSHLD", 0, 16, nullptr},
    {"SPMINO", 0, 16, nullptr},
};
static_assert(NUMKEYS <= MAX_RUN && NUMARMOR <= MAX_RUN);

// Lump of each run picture (-1 when the data lacks it), once looked up.
static int run_lumps[NUM_RUNS][MAX_RUN];
static bool run_looked_up[NUM_RUNS][MAX_RUN];

static void ForgetRunLumps()
{
    for (auto &run : run_looked_up)
    {
        std::fill(std::begin(run), std::end(run), false);
    }
}

// The n-th picture of the run (n clamped to the run).
static patch_t *RunPic(picture_run_id_t id, int n)
{
    const picture_run_t &run = picture_runs[id];
    n = std::clamp(n, 0, run.count - 1);
    int &lump = run_lumps[id][n];
    if (!run_looked_up[id][n])
    {
        char name[16];
        if (run.suffixes != nullptr)
        {
            snprintf(name, sizeof(name), "%s%c", run.stem, run.suffixes[n]);
        }
        else
        {
            snprintf(name, sizeof(name), "%s%d", run.stem, run.first + n);
        }
        lump = W_OptionalLump(name);
        run_looked_up[id][n] = true;
    }
    return PicNum(lump);
}

void SB_SetClassData()
{
    const int cls = std::clamp<int>(PlayerClass[displayplayer], 0, NUMCLASSES_PLAYABLE - 1);
    char name[24];
    snprintf(name, sizeof(name), "wpslot%d", cls);
    pic_wpslot = Pic(name);
    snprintf(name, sizeof(name), "wpfull%d", cls);
    pic_wpfull = Pic(name);
    static const char class_letter[NUMCLASSES_PLAYABLE] = {'f', 'c', 'm'};
    for (int i = 0; i < 3; ++i)
    {
        snprintf(name, sizeof(name), "wpiece%c%d", class_letter[cls], i + 1);
        pic_pieces[i] = Pic(name);
    }
    const int p = std::clamp<int>(consoleplayer, 0, MAXPLAYERS - 1);
    if (cls == PCLASS_FIGHTER)
    {
        if (netgame && p == 0)
        {
            snprintf(name, sizeof(name), "lifegem");
        }
        else
        {
            snprintf(name, sizeof(name), "lifegmf%d", netgame ? p + 1 : 2);
        }
    }
    else
    {
        snprintf(name, sizeof(name), "lifegm%c%d", class_letter[cls], netgame ? p + 1 : 2);
    }
    pic_gem = Pic(name);
    snprintf(name, sizeof(name), "chain%d", cls);
    pic_chain = Pic(name);
    SB_state = -1;
}

void SB_Init()
{
    static const char *const names[] = {
        "QXBAR",    "QXTOP",    "INVBAR",   "LFEDGE",   "RTEDGE",   "STATBAR",  "KEYBAR",
        "SELECTBOX", "ARTICLS", "ARMCLS",   "MANACLS",  "MANAVL1",  "MANAVL2",  "MANAVL1D",
        "MANAVL2D", "MANADIM1", "MANADIM2", "MANABRT1", "MANABRT2", "invgeml1", "invgeml2",
        "invgemr1", "invgemr2", "NEGNUM",
    };
    for (const char *name : names)
    {
        Pic(name);
    }
    ForgetRunLumps();
    for (int i = 0; i < 10; ++i)
    {
        RunPic(RUN_IN, i);
        RunPic(RUN_SMALLIN, i);
        RunPic(RUN_FONTB, i);
    }
    if (deathmatch)
    {
        Pic("KILLS");
    }
    SB_SetClassData();
    ST_Done();
}

// ---- Drawing steps ----
// The bar's drawing goes through these. While the bar is being recorded
// they keep each step (what, where, with which translation) instead of
// drawing it; otherwise they draw.

enum bar_op_kind_t : int32_t
{
    OP_PATCH,       // V_DrawPatch: opaque unless translucent
    OP_SHADOWED,    // blends a shadow
    OP_ALTTL,       // blends
    OP_FADE,        // blends by alpha (in w)
    OP_BOX,         // V_DrawFilledBox: opaque
    OP_BACKGROUND,  // the bar's background (DrawFrame's first part)
};

struct bar_op_t
{
    const patch_t *patch;
    const uint8_t *translation;
    int32_t kind;
    int32_t translucent;
    int32_t x, y, w, h;
    pixel_t colour;

    bool operator==(const bar_op_t &) const = default;
};

static bool bar_recording;
static std::vector<bar_op_t> bar_ops;

static bool Record(int32_t kind, const patch_t *patch, int x, int y, int w = 0, int h = 0, pixel_t colour = 0)
{
    if (!bar_recording)
    {
        return false;
    }
    bar_ops.push_back({patch, dp_translation, kind, dp_translucent, x, y, w, h, colour});
    return true;
}

static void BarPatch(int x, int y, const patch_t *patch)
{
    if (!Record(OP_PATCH, patch, x, y))
    {
        V_DrawPatch(x, y, patch);
    }
}

static void BarShadowed(int x, int y, const patch_t *patch)
{
    if (!Record(OP_SHADOWED, patch, x, y))
    {
        V_DrawShadowedPatch(x, y, patch);
    }
}

static void BarAltTL(int x, int y, const patch_t *patch)
{
    if (!Record(OP_ALTTL, patch, x, y))
    {
        V_DrawAltTLPatch(x, y, patch);
    }
}

static void BarFade(int x, int y, const patch_t *patch, int alpha)
{
    if (!Record(OP_FADE, patch, x, y, alpha))
    {
        V_DrawFadePatch(x, y, patch, alpha);
    }
}

static void BarBox(int x, int y, int width, int height, pixel_t colour)
{
    if (!Record(OP_BOX, nullptr, x, y, width, height, colour))
    {
        V_DrawFilledBox(x, y, width, height, colour);
    }
}

// ---- Numbers ----

static void DrINumber(int val, int x, int y)
{
    val = std::min(val, 999);
    if (val < 0)
    {
        if (val < -9)
        {
            val = std::max(val, -99);
            BarPatch(x + 8, y, RunPic(RUN_IN, -val / 10));
            BarPatch(x, y, Pic("NEGNUM"));
        }
        else
        {
            BarPatch(x + 8, y, Pic("NEGNUM"));
        }
        BarPatch(x + 16, y, RunPic(RUN_IN, -val % 10));
        return;
    }
    if (val > 99)
    {
        BarPatch(x, y, RunPic(RUN_IN, val / 100));
        BarPatch(x + 8, y, RunPic(RUN_IN, val % 100 / 10));
    }
    else if (val > 9)
    {
        BarPatch(x + 8, y, RunPic(RUN_IN, val / 10));
    }
    BarPatch(x + 16, y, RunPic(RUN_IN, val % 10));
}

static void DrBDigit(int digit, int x, int y)
{
    const patch_t *patch = RunPic(RUN_FONTB, digit);
    BarShadowed(x - patch->width / 2, y, patch);
}

static void DrBNumber(int val, int x, int y)
{
    val = std::clamp(val, 0, 999);
    if (val > 99)
    {
        DrBDigit(val / 100, x + 6, y);
    }
    if (val > 9)
    {
        DrBDigit(val % 100 / 10, x + 18, y);
    }
    DrBDigit(val % 10, x + 30, y);
}

static void DrSmallNumber(int val, int x, int y)
{
    if (val <= 0)
    {
        return;
    }
    val %= 1000;
    if (val > 99)
    {
        BarPatch(x, y, RunPic(RUN_SMALLIN, val / 100));
    }
    if (val > 9)
    {
        BarPatch(x + 4, y, RunPic(RUN_SMALLIN, val % 100 / 10));
    }
    BarPatch(x + 8, y, RunPic(RUN_SMALLIN, val % 10));
}

// ---- Colours ----

static const uint8_t *Translation(int range)
{
    return st_colored_stbar ? V_Cr(range) : nullptr;
}

static bool Protected(const player_t *p)
{
    return (p->cheats & CF_GODMODE) || p->powers[pw_invulnerability];
}

const uint8_t *SB_NumberColor(int kind)
{
    const player_t *p = &players[displayplayer];
    if (kind != 1)
    {
        const int health = p->health;
        return Translation(Protected(p)    ? CR_LIGHTGRAY
                           : health > 66 ? CR_GREEN_MR
                           : health > 33 ? CR_YELLOW
                                         : CR_RED);
    }
    if (Protected(p))
    {
        return Translation(CR_LIGHTGRAY);
    }
    if (st_armor_value)
    {
        return Translation(ArmorPercent > 100  ? CR_PURPLE
                           : ArmorPercent >= 50 ? CR_GREEN_MR
                           : ArmorPercent > 24  ? CR_YELLOW
                                                : CR_RED);
    }
    static constexpr int green_from[NUMCLASSES_PLAYABLE] = {8, 7, 6};
    static constexpr int yellow_above[NUMCLASSES_PLAYABLE] = {3, 2, 1};
    if (p->player_class == PCLASS_PIG)
    {
        return Translation(CR_GREEN_MR);
    }
    const int cls = std::clamp<int>(p->player_class, 0, NUMCLASSES_PLAYABLE - 1);
    return Translation(ArmorClass >= green_from[cls]   ? CR_GREEN_MR
                       : ArmorClass > yellow_above[cls] ? CR_YELLOW
                                                        : CR_RED);
}

static const uint8_t *ManaColor(int mana)
{
    return Translation(mana > 99 ? CR_GREEN_MR : mana >= 50 ? CR_YELLOW : CR_RED);
}

static int FragTotal(const player_t *p, bool only_in_game)
{
    int total = 0;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (!only_in_game || playeringame[i])
        {
            total += p->frags[i];
        }
    }
    return total;
}

// ---- Ticker ----

void SB_Ticker()
{
    const player_t *p = &players[displayplayer];
    PrevHealthMarker = HealthMarker;
    const int target = p->mo != nullptr ? std::max(p->mo->health, 0) : std::max(p->health, 0);
    const int distance = std::abs(target - HealthMarker);
    const int step = distance < 4 ? 1 : distance < 28 ? distance / 4 : 6;
    if (HealthMarker < target)
    {
        HealthMarker = std::min(HealthMarker + step, target);
    }
    else if (HealthMarker > target)
    {
        HealthMarker = std::max(HealthMarker - step, target);
    }
    if (ArtifactFlash > 0)
    {
        --ArtifactFlash;
    }
    if (automapactive)
    {
        SB_state = -1;
    }

    // A morphed player's armour counts by the class it was.
    const int number = static_cast<int>(p - players);
    const int cls = std::clamp<int>(p->player_class == PCLASS_PIG ? PlayerClass[number] : p->player_class,
                                    0, NUMCLASSES_PLAYABLE - 1);
    ArmorValue = AutoArmorSave[cls];
    for (fixed_t points : p->armor_points)
    {
        ArmorValue = WrapAdd(ArmorValue, points);

    }
    ArmorClass = (ArmorValue / 5) >> FRACBITS;
    if (st_armor_value)
    {
        static constexpr fixed_t divisor[NUMCLASSES_PLAYABLE] = {52429, 45875, 39322};  // 0.8 0.7 0.6
        ArmorPercent = FixedDiv(ArmorValue, divisor[cls]) >> FRACBITS;
    }
}

// ---- The bar ----

static int SelectedCount(const player_t *p)
{
    return inv_ptr >= 0 && inv_ptr < p->inventory_slots ? p->inventory[inv_ptr].count : 0;
}

static void DrawArtifactIcon(int type, int x, int y, bool shadowed)
{
    if (type >= 0 && type < NUMARTIFACTS)
    {
        const patch_t *icon = Pic(artifact_icons[type]);
        shadowed ? BarShadowed(x, y, icon) : BarPatch(x, y, icon);
    }
}

static void PaintVial(int x, int mana)
{
    if (mana >= 200)
    {
        return;
    }
    const int res = std::max(vid_resolution, 1);
    const int bottom = 186 - std::max(mana, 0) * 22 / 200;
    const int grey = std::clamp(static_cast<int>((1.0f - vid_contrast) * 128), 0, 255);
    const int left = (x + WIDESCREENDELTA) * res;
    if (bottom > 165 && left >= 0 && left + 3 * res <= SCREENWIDTH)
    {
        BarBox(left, 165 * res, 3 * res, (bottom - 165) * res, V_MakeColor(grey, grey, grey));
    }
}

static void DrawMainBar(const player_t *p)
{
    if (ArtifactFlash > 0)
    {
        BarPatch(144, 160, Pic("ARTICLS"));
        BarPatch(148, 164, RunPic(RUN_USEARTI, ArtifactFlash - 1));
    }
    else
    {
        BarPatch(144, 160, Pic("ARTICLS"));
        if (p->ready_artifact > 0)
        {
            DrawArtifactIcon(p->ready_artifact, 143, 163, false);
            const int count = SelectedCount(p);
            if (count > 1)
            {
                DrSmallNumber(count, 162, 184);
            }
        }
    }

    if (deathmatch)
    {
        const int frags = FragTotal(p, false);
        const int own = p->frags[displayplayer];
        BarPatch(38, 162, Pic("KILLS"));
        dp_translation = Translation(own < 0 ? CR_RED : own > 0 ? CR_GREEN : CR_YELLOW);
        DrINumber(frags, 40, 176);
        dp_translation = nullptr;
    }
    else
    {
        const int health = std::clamp(HealthMarker, 0, 100);
        BarPatch(41, 178, Pic("ARMCLS"));
        if (health > 24)
        {
            dp_translation = SB_NumberColor(0);
            DrINumber(health, 40, 176);
            dp_translation = nullptr;
        }
        else
        {
            if (health > 9)
            {
                BarPatch(48, 176, RunPic(RUN_INRED, health / 10));
            }
            BarPatch(56, 176, RunPic(RUN_INRED, health % 10));
        }
    }

    const int mana1 = p->mana[0];
    const int mana2 = p->mana[1];
    BarPatch(77, 178, Pic("MANACLS"));
    dp_translation = ManaColor(mana1);
    DrSmallNumber(mana1, 79, 181);
    BarPatch(109, 178, Pic("MANACLS"));
    dp_translation = ManaColor(mana2);
    DrSmallNumber(mana2, 111, 181);
    dp_translation = nullptr;

    const int weapon = p->ready_weapon;
    const bool use1 = weapon == 1 || weapon == 3;
    const bool use2 = weapon == 2 || weapon == 3;
    BarPatch(77, 164, Pic(use1 && mana1 > 0 ? "MANABRT1" : "MANADIM1"));
    BarPatch(110, 164, Pic(use2 && mana2 > 0 ? "MANABRT2" : "MANADIM2"));
    BarPatch(94, 164, Pic(use1 ? "MANAVL1" : "MANAVL1D"));
    BarPatch(102, 164, Pic(use2 ? "MANAVL2" : "MANAVL2D"));
    PaintVial(95, mana1);
    PaintVial(103, mana2);

    BarPatch(255, 178, Pic("ARMCLS"));
    dp_translation = SB_NumberColor(1);
    if (st_armor_value)
    {
        DrINumber(ArmorPercent, 254, 176);
    }
    else
    {
        DrINumber(ArmorClass, 250, 176);
    }
    dp_translation = nullptr;

    if ((p->pieces & 7) == 7)
    {
        BarPatch(190, 162, pic_wpfull);
    }
    else
    {
        static constexpr int piece_x[NUMCLASSES_PLAYABLE][3] = {
            {190, 225, 234}, {190, 212, 225}, {190, 205, 224}};
        const int cls = std::clamp<int>(PlayerClass[displayplayer], 0, NUMCLASSES_PLAYABLE - 1);
        BarPatch(190, 162, pic_wpslot);
        for (int i = 0; i < 3; ++i)
        {
            if (p->pieces & (1 << i))
            {
                BarPatch(piece_x[cls][i], 162, pic_pieces[i]);
            }
        }
    }
}

// A picture at a quarter of its strength over the screen.
static void DrawQuarter(int x, int y, const patch_t *patch)
{
    BarFade(x, y, patch, 64);
}

static void DrawKeyBar(const player_t *p)
{
    int x = 46;
    for (int k = 0; k < NUMKEYS && x <= 126; ++k)
    {
        if (p->keys & (1 << k))
        {
            BarPatch(x, 164, RunPic(RUN_KEYSLOT, k));
            x += 20;
        }
    }
    const int cls = std::clamp<int>(PlayerClass[displayplayer], 0, NUMCLASSES_PLAYABLE - 1);
    for (int i = 0; i < NUMARMOR; ++i)
    {
        const fixed_t points = p->armor_points[i];
        if (points <= 0)
        {
            continue;
        }
        const patch_t *pic = RunPic(RUN_ARMSLOT, i);
        const int ax = 150 + 31 * i;
        if (points > ArmorIncrement[cls][i] >> 1)
        {
            BarPatch(ax, 164, pic);
        }
        else if (points > ArmorIncrement[cls][i] >> 2)
        {
            BarAltTL(ax, 164, pic);
        }
        else
        {
            DrawQuarter(ax, 164, pic);
        }
    }
}

static patch_t *Gem(bool left)
{
    const bool second = (leveltime & 4) != 0;
    return Pic(left ? (second ? "invgeml2" : "invgeml1") : (second ? "invgemr2" : "invgemr1"));
}

// The seven visible inventory slots: boxes (full-screen only), icons, the
// selection, counts and the gems. The counts come after the selection,
// whose lower corner reaches into the selected slot's count.
static void DrawInventory(const player_t *p, int box_y, int icon_y, int count_y, bool boxes)
{
    const int first = inv_ptr - curpos;
    const auto shown = [p, first](int k) { return first + k >= 0 && first + k < p->inventory_slots; };
    for (int k = 0; k < 7; ++k)
    {
        const int x = 50 + 31 * k;
        if (boxes)
        {
            BarAltTL(x, box_y, Pic("ARTIBOX"));
        }
        if (shown(k))
        {
            DrawArtifactIcon(p->inventory[first + k].type, boxes ? x - 1 : x, icon_y, false);
        }
    }
    BarPatch(50 + 31 * curpos, icon_y, Pic("SELECTBOX"));
    for (int k = 0; k < 7; ++k)
    {
        if (shown(k) && p->inventory[first + k].count > 1)
        {
            DrSmallNumber(p->inventory[first + k].count, 50 + 31 * k + (boxes ? 16 : 18), count_y);
        }
    }
    if (first > 0)
    {
        BarPatch(boxes ? 40 : 42, icon_y, Gem(true));
    }
    if (p->inventory_slots - first > 7)
    {
        BarPatch(boxes ? 268 : 269, icon_y, Gem(false));
    }
}

// The chain's position this frame: between tics at an uncapped frame rate
// it slides from last tic's place toward this tic's.
static int ChainValue()
{
    if (vid_uncapped_fps && oldleveltime < realleveltime && HealthMarker != PrevHealthMarker)
    {
        return PrevHealthMarker +
               static_cast<int>((static_cast<int64_t>(HealthMarker - PrevHealthMarker) * fractionaltic) >> 16);
    }
    return HealthMarker;
}

static void DrawLifeChain()
{
    const int v = std::clamp(ChainValue(), 0, 100);
    const int d = v * 22 / 10;
    static constexpr int bias[NUMCLASSES_PLAYABLE] = {3, 3, 12};
    static constexpr int period[NUMCLASSES_PLAYABLE] = {8, 8, 15};
    const int cls = std::clamp<int>(PlayerClass[displayplayer], 0, NUMCLASSES_PLAYABLE - 1);
    BarPatch((bias[cls] + d) % period[cls] + 28, 193, pic_chain);
    BarPatch(d + 7, 193, pic_gem);
    BarPatch(0, 193, Pic("LFEDGE"));
    BarPatch(277, 193, Pic("RTEDGE"));
}

// The bar's background: the wide sides' flat, the bar and its top edge.
static void DrawBackground()
{
    const int res = std::max(vid_resolution, 1);
    if (SCREENWIDTH > NONWIDEWIDTH && I_VideoBuffer != nullptr)
    {
        const int lump = W_OptionalLump("F_022");
        if (lump >= 0)
        {
            // A short flat is padded, as the view border's is.
            uint8_t flat[R_FLAT_BYTES];
            R_CopyFlat(lump, W_CacheLumpNum(lump, PU_CACHE), flat);
            // The fill writes from the row it is given: the bar's first row.
            const int top = SCREENHEIGHT - SBARHEIGHT * res;
            V_FillFlat(top, SCREENHEIGHT, SCREENWIDTH, flat, dest_screen + top);
        }
        // A view as wide as the frame has its bottom bevel along the top
        // of the bar's band (row 161, where the border puts it over the
        // view); the side strips get the same bevel over the flat.
        if (scaledviewwidth == SCREENWIDTH)
        {
            const patch_t *bevel = Pic("bordb");
            for (int k = 0; k < WIDESCREENDELTA; k += 16)
            {
                V_DrawPatch(k - WIDESCREENDELTA, 161, bevel);
                V_DrawPatch(WIDESCREENDELTA - k + 304, 161, bevel);
            }
        }
    }
    const patch_t *bar = Pic("QXBAR");
    const int x = bar->width > 320 && bar->leftoffset == 0 ? (320 - bar->width) / 2 : 0;
    V_DrawPatch(x, 134, bar);
    V_DrawPatch(0, 134, Pic("QXTOP"));
}

// The background is the same picture every frame while the screen size,
// the scaling and the palette stay, and it covers what lies under it
// without blending (no translation or translucency is in force): it is
// drawn once over a fill that is no palette colour, kept as runs of the
// pixels it covered, and copied in afterwards. Only the rows the drawing
// can reach are set aside and put back: the flat's rows (the bar's) and
// the rows from the highest of the pictures' first rows down.
struct bar_run_t
{
    int32_t column;
    int32_t row;
    int32_t length;
    uint32_t offset;  // into bar_cache_t::pixels
};

struct bar_cache_t
{
    bool valid = false;
    int width = 0, height = 0, nonwide = 0, delta = 0, resolution = 0;
    int sx = 0, sy = 0, sxi = 0, syi = 0;
    bool full_view = false;  // the view's bevel runs along the wide strips
    uint32_t serial = 0;     // which making of a copy this is
    int top = 0;             // the highest row of the runs
    pixel_t palette[256] = {};
    std::vector<bar_run_t> runs;
    std::vector<pixel_t> pixels;
};

static bar_cache_t bar_cache;

// Whether a cache was made for the present screen size, scaling, view
// width and palette.
static bool ScreenKeyMatches(const bar_cache_t &c)
{
    return c.valid && c.width == SCREENWIDTH && c.height == SCREENHEIGHT && c.nonwide == NONWIDEWIDTH &&
           c.delta == WIDESCREENDELTA && c.resolution == vid_resolution && c.sx == dx && c.sy == dy &&
           c.sxi == dxi && c.syi == dyi && c.full_view == (scaledviewwidth == SCREENWIDTH) &&
           memcmp(c.palette, pal_color, sizeof(c.palette)) == 0;
}

static uint32_t caches_made = 0;

static void SetScreenKey(bar_cache_t &c)
{
    c.serial = ++caches_made;
    c.width = SCREENWIDTH;
    c.full_view = scaledviewwidth == SCREENWIDTH;
    c.height = SCREENHEIGHT;
    c.nonwide = NONWIDEWIDTH;
    c.delta = WIDESCREENDELTA;
    c.resolution = vid_resolution;
    c.sx = dx;
    c.sy = dy;
    c.sxi = dxi;
    c.syi = dyi;
    memcpy(c.palette, pal_color, sizeof(c.palette));
    c.top = SCREENHEIGHT;
    for (const bar_run_t &run : c.runs)
    {
        c.top = std::min(c.top, static_cast<int>(run.row));
    }
    c.valid = true;
}

static bool BarCacheMatches()
{
    return ScreenKeyMatches(bar_cache);
}

// A colour no palette entry has.
static pixel_t UnusedColour()
{
    for (pixel_t candidate = 0;; ++candidate)
    {
        if (std::find(pal_color, pal_color + 256, candidate) == pal_color + 256)
        {
            return candidate;
        }
    }
}

static void BuildBarCache()
{
    bar_cache_t &c = bar_cache;
    c = bar_cache_t{};
    const int res = std::max(vid_resolution, 1);
    const int height = SCREENHEIGHT;
    // Rows the drawing can reach, as flags.
    std::vector<uint8_t> reach(static_cast<size_t>(height), 0);
    const auto mark = [&](int64_t from, int64_t to) {
        for (int64_t y = std::max<int64_t>(from, 0); y < std::min<int64_t>(to, height); ++y)
        {
            reach[static_cast<size_t>(y)] = 1;
        }
    };
    mark(height - SBARHEIGHT * res, height);
    for (const patch_t *pic : {Pic("QXBAR"), Pic("QXTOP")})
    {
        mark((static_cast<int64_t>(dy) * (134 - pic->topoffset)) >> 16, height);
    }
    if (scaledviewwidth == SCREENWIDTH)
    {
        const patch_t *pic = Pic("bordb");
        mark((static_cast<int64_t>(dy) * (161 - pic->topoffset)) >> 16, height);
    }
    std::vector<int> rows;
    for (int y = 0; y < height; ++y)
    {
        if (reach[static_cast<size_t>(y)])
        {
            rows.push_back(y);
        }
    }

    const size_t stride = static_cast<size_t>(height);
    std::vector<pixel_t> saved(static_cast<size_t>(SCREENWIDTH) * rows.size());
    const pixel_t fill = UnusedColour();
    V_MarkWritten(height);
    size_t at = 0;
    for (size_t x = 0; x < static_cast<size_t>(SCREENWIDTH); ++x)
    {
        pixel_t *column = dest_screen + x * stride;
        for (const int y : rows)
        {
            saved[at++] = column[y];
            column[y] = fill;
        }
    }
    DrawBackground();
    // The pictures must be on the screen before it is read back.
    V_FlushPictures();
    at = 0;
    for (size_t x = 0; x < static_cast<size_t>(SCREENWIDTH); ++x)
    {
        pixel_t *column = dest_screen + x * stride;
        for (size_t i = 0; i < rows.size();)
        {
            if (column[rows[i]] == fill)
            {
                ++i;
                continue;
            }
            const int start = rows[i];
            int end = start;
            while (i < rows.size() && rows[i] == end && column[end] != fill)
            {
                ++i;
                ++end;
            }
            c.runs.push_back({static_cast<int32_t>(x), start, end - start, static_cast<uint32_t>(c.pixels.size())});
            c.pixels.insert(c.pixels.end(), column + start, column + end);
        }
        for (const int y : rows)
        {
            column[y] = saved[at++];
        }
    }
    SetScreenKey(c);
}

struct bar_copy_t
{
    const std::vector<bar_run_t> *runs;  // in column order
    const pixel_t *pixels;
    pixel_t *screen;
    int limit;  // rows from here down are left as they are
};

// Copies n pixels, leaving alone each piece of 16 that the screen already
// shows: most frames show the same bar as the frame before (the view
// changes only under the bar's top edge), and at 6x the bar is millions of
// bytes, which cost more to write than to read.
static void CopyChangedPixels(pixel_t *to, const pixel_t *from, size_t n)
{
    constexpr size_t PIECE = 16;
    size_t i = 0;
    for (; i + PIECE <= n; i += PIECE)
    {
        pixel_t diff = 0;
        for (size_t k = 0; k < PIECE; ++k)
        {
            diff |= to[i + k] ^ from[i + k];
        }
        if (diff != 0)
        {
            memcpy(to + i, from + i, PIECE * sizeof(pixel_t));
        }
    }
    for (; i < n; ++i)
    {
        to[i] = from[i];
    }
}

// Copies the runs of screen columns lo .. hi - 1 into the screen.
static void CopyBarRuns(int lo, int hi, void *ctx)
{
    const bar_copy_t &job = *static_cast<const bar_copy_t *>(ctx);
    const std::vector<bar_run_t> &runs = *job.runs;
    const pixel_t *const pixels = job.pixels;
    auto run = std::lower_bound(runs.begin(), runs.end(), lo,
                                [](const bar_run_t &r, int column) { return r.column < column; });
    for (; run != runs.end() && run->column < hi; ++run)
    {
        const int length = std::min(run->length, job.limit - run->row);
        if (length > 0)
        {
            CopyChangedPixels(job.screen + static_cast<size_t>(run->column) * static_cast<size_t>(SCREENHEIGHT) +
                                  run->row,
                              pixels + run->offset, static_cast<size_t>(length));
        }
    }
}

// The copy the screen shows in full since the last CopyCache: the rows
// below the view keep it until something marks them written.
struct bar_shown_t
{
    const bar_cache_t *cache = nullptr;
    uint32_t serial = 0;
    const pixel_t *screen = nullptr;
    int view_top = 0, view_bottom = 0;  // the view's rows then
};
static bar_shown_t bar_shown;

// The copy the view's bands put back over the view in this frame, if any.
static bar_shown_t view_put_back;

// The pixels copy a sets over rows 0 .. bottom - 1, as runs into its
// pixels, for the view's bands to put back; false when the background's
// copy does not set one of them too. Every drawing of the bar starts with
// its background, so whatever this frame's bar turns out to be, it sets
// each pixel put back again.
static bool BackgroundRowsOf(const bar_cache_t &a, int bottom, std::vector<bar_run_t> &out)
{
    out.clear();
    const int top = std::min(a.top, bar_cache.top);
    if (top >= bottom)
    {
        return true;
    }
    const size_t rows = static_cast<size_t>(bottom - top);
    std::vector<uint8_t> background(static_cast<size_t>(SCREENWIDTH) * rows, 0);
    for (const bar_run_t &run : bar_cache.runs)
    {
        for (int y = run.row; y < std::min(run.row + run.length, bottom); ++y)
        {
            background[static_cast<size_t>(run.column) * rows + static_cast<size_t>(y - top)] = 1;
        }
    }
    for (const bar_run_t &run : a.runs)
    {
        const int end = std::min(run.row + run.length, bottom);
        for (int y = run.row; y < end; ++y)
        {
            if (background[static_cast<size_t>(run.column) * rows + static_cast<size_t>(y - top)] == 0)
            {
                out.clear();
                return false;
            }
            const uint32_t offset = run.offset + static_cast<uint32_t>(y - run.row);
            if (!out.empty() && out.back().column == run.column && out.back().row + out.back().length == y &&
                out.back().offset + static_cast<uint32_t>(out.back().length) == offset)
            {
                ++out.back().length;
            }
            else
            {
                out.push_back({run.column, y, 1, offset});
            }
        }
    }
    return true;
}

// What the view's bands put back: runs into the pixels of the copy the
// screen showed last, found once per pair of copies and view.
static struct
{
    const bar_cache_t *cache;
    uint32_t serial, background;
    int bottom;
    bool usable;
    std::vector<bar_run_t> runs;
} view_runs;

bool SB_PrepareViewPutBack(bool wanted)
{
    view_put_back = {};
    const bar_cache_t *c = bar_shown.cache;
    const int view_bottom = viewwindowy + viewheight;
    // The bar is drawn after this view (its band lies below the view, with
    // only its raised edge over it), the view spans the screen (no border
    // beside it), and the copy the screen showed last is still the bar's
    // for this screen and view.
    if (!wanted || dp_screen_size > 12 || view_bottom > SCREENHEIGHT - SBARHEIGHT * std::max(vid_resolution, 1) ||
        scaledviewwidth != SCREENWIDTH || c == nullptr || bar_shown.serial != c->serial ||
        bar_shown.screen != I_VideoBuffer || dest_screen != I_VideoBuffer || !ScreenKeyMatches(*c) ||
        bar_shown.view_top != viewwindowy || bar_shown.view_bottom != view_bottom || c->top >= view_bottom ||
        !BarCacheMatches())
    {
        return false;
    }
    if (view_runs.cache != c || view_runs.serial != c->serial || view_runs.background != bar_cache.serial ||
        view_runs.bottom != view_bottom)
    {
        view_runs.cache = c;
        view_runs.serial = c->serial;
        view_runs.background = bar_cache.serial;
        view_runs.bottom = view_bottom;
        view_runs.usable = BackgroundRowsOf(*c, view_bottom, view_runs.runs);
    }
    if (!view_runs.usable)
    {
        return false;
    }
    view_put_back = bar_shown;
    return true;
}

void SB_PutBackOverView(int x0, int x1)
{
    bar_copy_t job{&view_runs.runs, view_put_back.cache->pixels.data(), I_VideoBuffer, view_runs.bottom};
    CopyBarRuns(x0, x1 + 1, &job);
}

// The first row from which the screen still shows the copy c as last put
// in: below both the view's window (which the renderer draws without
// marking) and everything marked since; SCREENHEIGHT when nothing is known.
static int KeptFrom(const bar_cache_t &c)
{
    if (bar_shown.cache != &c || bar_shown.serial != c.serial || bar_shown.screen != dest_screen ||
        dest_screen != I_VideoBuffer)
    {
        return SCREENHEIGHT;
    }
    // Put back over the view by the view's own bands: the view's rows show
    // the copy as well.
    const bool put_back = view_put_back.cache == &c && view_put_back.serial == c.serial &&
                          view_put_back.screen == dest_screen;
    const int64_t view_bottom = put_back ? viewwindowy : static_cast<int64_t>(viewwindowy) + viewheight;
    return static_cast<int>(std::clamp<int64_t>(std::max(view_bottom, V_WrittenBottom()), 0, SCREENHEIGHT));
}

#ifndef NDEBUG
// Checking builds: the rows left alone must show the copy, or a writer of
// the frame buffer did not mark its rows.
static void CheckKeptRows(const bar_cache_t &c, int limit)
{
    for (const bar_run_t &run : c.runs)
    {
        const int from = std::max(limit, run.row);
        for (int y = from; y < run.row + run.length; ++y)
        {
            if (dest_screen[static_cast<size_t>(run.column) * static_cast<size_t>(SCREENHEIGHT) + y] !=
                c.pixels[run.offset + static_cast<size_t>(y - run.row)])
            {
                I_Error("SB_Drawer: column %d row %d changed without being marked", run.column, y);
            }
        }
    }
}
#endif

static void CopyCache(const bar_cache_t &c)
{
    bar_copy_t job{&c.runs, c.pixels.data(), dest_screen, KeptFrom(c)};
    view_put_back = {};
#ifndef NDEBUG
    V_FlushPictures();
    CheckKeptRows(c, job.limit);
#endif
    if (job.limit > c.top)
    {
        V_ColumnBands(0, SCREENWIDTH, static_cast<int64_t>(c.pixels.size()), CopyBarRuns, &job);
    }
    // The rows above the limit were put back; the rest held the copy, and
    // below the view only marking writers reach them.
    V_MarkWritten(job.limit);
    if (dest_screen == I_VideoBuffer)
    {
        V_KeepRowsFrom(static_cast<int64_t>(viewwindowy) + viewheight);
    }
    bar_shown = {&c, c.serial, dest_screen, viewwindowy, viewwindowy + viewheight};
    V_ForgetWritten();
}

// The screen size, scaling and palette of the last background drawn
// without a copy (its runs stay empty).
static bar_cache_t backdrop_drawn;

// The background, from its copy when there is one. The copy costs more to
// take than one drawing, so it is taken only when the background comes a
// second time with the same screen and palette: a first frame, or a
// palette shown for one frame, is drawn directly.
static void DrawBackdrop()
{
    if (dest_screen == nullptr || dp_translation != nullptr || dp_translucent != 0)
    {
        DrawBackground();
        return;
    }
    if (!BarCacheMatches())
    {
        if (!ScreenKeyMatches(backdrop_drawn))
        {
            SetScreenKey(backdrop_drawn);
            DrawBackground();
            return;
        }
        BuildBarCache();
    }
    CopyCache(bar_cache);
}

static void DrawFrame()
{
    if (!Record(OP_BACKGROUND, nullptr, 0, 0))
    {
        DrawBackdrop();
    }
    DrawLifeChain();
}

// ---- The whole bar from a copy ----
// Most frames draw the same bar as the one before: the frame and the
// main, key or inventory bar are first recorded as steps; when the steps
// are those of the kept copy, the copy is put in instead of drawing them.
// The copy is taken when the same steps come twice in a row, and only of
// steps that cover what lies under them (no blending): they are drawn
// twice, over two different fills, and a pixel that shows its fill in
// neither drawing is one the steps set (a pixel showing two other values
// would be a blend, and then no copy is kept).

static bar_cache_t whole_cache;
static std::vector<bar_op_t> whole_ops;    // the steps of whole_cache
static std::vector<bar_op_t> last_ops;     // the steps of the frame before
static std::vector<bar_op_t> refused_ops;  // steps found to blend

static void Replay(const std::vector<bar_op_t> &ops)
{
    const uint8_t *const translation = dp_translation;
    const int translucent = dp_translucent;
    for (const bar_op_t &op : ops)
    {
        dp_translation = op.translation;
        dp_translucent = op.translucent;
        switch (op.kind)
        {
        case OP_PATCH:
            V_DrawPatch(op.x, op.y, op.patch);
            break;
        case OP_SHADOWED:
            V_DrawShadowedPatch(op.x, op.y, op.patch);
            break;
        case OP_ALTTL:
            V_DrawAltTLPatch(op.x, op.y, op.patch);
            break;
        case OP_FADE:
            V_DrawFadePatch(op.x, op.y, op.patch, op.w);
            break;
        case OP_BOX:
            V_DrawFilledBox(op.x, op.y, op.w, op.h, op.colour);
            break;
        default:
            DrawBackdrop();
            break;
        }
    }
    dp_translation = translation;
    dp_translucent = translucent;
}

static bool OpaqueSteps(const std::vector<bar_op_t> &ops)
{
    if (dest_screen == nullptr || dest_screen != I_VideoBuffer)
    {
        return false;
    }
    for (const bar_op_t &op : ops)
    {
        const bool opaque = op.translucent == 0 && (op.kind == OP_PATCH || op.kind == OP_BOX ||
                                                   (op.kind == OP_BACKGROUND && op.translation == nullptr));
        if (!opaque)
        {
            return false;
        }
    }
    return true;
}

// The highest screen row the steps can reach.
static int TopRow(const std::vector<bar_op_t> &ops)
{
    const int res = std::max(vid_resolution, 1);
    int64_t top = SCREENHEIGHT - SBARHEIGHT * res;
    const auto reach = [&](int y, const patch_t *pic) {
        top = std::min<int64_t>(top, (static_cast<int64_t>(dy) * (y - pic->topoffset)) >> 16);
    };
    for (const bar_op_t &op : ops)
    {
        if (op.kind == OP_PATCH)
        {
            reach(op.y, op.patch);
        }
        else if (op.kind == OP_BOX)
        {
            top = std::min<int64_t>(top, op.y);
        }
        else
        {
            reach(134, Pic("QXBAR"));
            reach(134, Pic("QXTOP"));
            reach(161, Pic("bordb"));
        }
    }
    // A row of slack above for the rounding of the scaling.
    return static_cast<int>(std::clamp<int64_t>(top - res, 0, SCREENHEIGHT));
}

// Taking the copy: the rows top .. SCREENHEIGHT - 1 of every column go
// through the drawing threads, a band of columns each (V_ColumnBands), in
// steps that each read and write only their own columns. At 6x wide the
// rows hold about 700,000 pixels: on one thread a copy took 8 to 10 ms, a
// stall at every change of the bar.
struct whole_build_t
{
    int top;
    size_t rows;
    pixel_t fill;
    pixel_t *saved;       // the screen's rows, put back at the end
    pixel_t *first;       // the steps drawn over FILL1
    uint32_t *pixels;     // per column: pixels the steps set
    uint32_t *runs;       // per column: runs of them
    uint8_t *blends;      // per column: a pixel showed a blend
    bar_cache_t *cache;   // written by the last step
    const uint32_t *pixel_at;  // per column: where its pixels go
    const uint32_t *run_at;    // per column: where its runs go
};

static constexpr pixel_t FILL1 = 0x00000000u;
static constexpr pixel_t FILL2 = 0xFFFFFFFFu;

static pixel_t *ColumnRows(int x, int top)
{
    return dest_screen + static_cast<size_t>(x) * static_cast<size_t>(SCREENHEIGHT) + static_cast<size_t>(top);
}

// Copies the columns' rows into to, then fills them.
static void KeepAndFill(int lo, int hi, void *ctx, pixel_t *to)
{
    const whole_build_t &b = *static_cast<const whole_build_t *>(ctx);
    for (int x = lo; x < hi; ++x)
    {
        pixel_t *const screen = ColumnRows(x, b.top);
        memcpy(to + static_cast<size_t>(x) * b.rows, screen, b.rows * sizeof(pixel_t));
        std::fill_n(screen, b.rows, b.fill);
    }
}

static void SaveAndFillColumns(int lo, int hi, void *ctx)
{
    KeepAndFill(lo, hi, ctx, static_cast<whole_build_t *>(ctx)->saved);
}

static void KeepFirstAndFillColumns(int lo, int hi, void *ctx)
{
    KeepAndFill(lo, hi, ctx, static_cast<whole_build_t *>(ctx)->first);
}

// Walks column x's two drawings (a: over FILL1, d: over FILL2, on the
// screen): a pixel that shows its fill in both is one no step sets; one
// that shows two other values is a blend. put(start, count, a, d) gets each
// run of set pixels, start counted from the first row; false at a blend.
template <typename Put>
static bool ColumnRuns(const whole_build_t &b, int x, Put put)
{
    const pixel_t *a = b.first + static_cast<size_t>(x) * b.rows;
    const pixel_t *d = ColumnRows(x, b.top);
    size_t i = 0;
    while (i < b.rows)
    {
        if (a[i] == FILL1 && d[i] == FILL2)
        {
            ++i;
            continue;
        }
        const size_t start = i;
        for (; i < b.rows && (a[i] != FILL1 || d[i] != FILL2); ++i)
        {
            if (a[i] != FILL1 && d[i] != FILL2 && a[i] != d[i])
            {
                return false;
            }
        }
        put(start, i - start, a, d);
    }
    return true;
}

// Counts each column's runs and pixels (and finds blends).
static void CountColumns(int lo, int hi, void *ctx)
{
    whole_build_t &b = *static_cast<whole_build_t *>(ctx);
    for (int x = lo; x < hi; ++x)
    {
        uint32_t pixels = 0;
        uint32_t runs = 0;
        b.blends[x] = ColumnRuns(b, x, [&](size_t, size_t n, const pixel_t *, const pixel_t *) {
            pixels += static_cast<uint32_t>(n);
            ++runs;
        }) ? 0 : 1;
        b.pixels[x] = pixels;
        b.runs[x] = runs;
    }
}

// Writes each column's runs and pixels where the counts put them.
static void WriteColumns(int lo, int hi, void *ctx)
{
    whole_build_t &b = *static_cast<whole_build_t *>(ctx);
    for (int x = lo; x < hi; ++x)
    {
        pixel_t *out = b.cache->pixels.data() + b.pixel_at[x];
        bar_run_t *run = b.cache->runs.data() + b.run_at[x];
        ColumnRuns(b, x, [&](size_t start, size_t n, const pixel_t *a, const pixel_t *d) {
            *run++ = {static_cast<int32_t>(x), static_cast<int32_t>(b.top + static_cast<int>(start)),
                      static_cast<int32_t>(n), static_cast<uint32_t>(out - b.cache->pixels.data())};
            for (size_t i = start; i < start + n; ++i)
            {
                *out++ = a[i] != FILL1 ? a[i] : d[i];
            }
        });
    }
}

static void PutBackColumns(int lo, int hi, void *ctx)
{
    const whole_build_t &b = *static_cast<const whole_build_t *>(ctx);
    for (int x = lo; x < hi; ++x)
    {
        memcpy(ColumnRows(x, b.top), b.saved + static_cast<size_t>(x) * b.rows, b.rows * sizeof(pixel_t));
    }
}

// Takes the copy of the steps; false when they turn out to blend. The
// second drawing is compared on the screen itself, before the screen's
// rows are put back.
static bool BuildWholeCache(const std::vector<bar_op_t> &ops)
{
    bar_cache_t &c = whole_cache;
    c.valid = false;
    c.runs.clear();
    c.pixels.clear();
    V_FlushPictures();
    const int top = TopRow(ops);
    const size_t rows = static_cast<size_t>(SCREENHEIGHT - top);
    const size_t area = static_cast<size_t>(SCREENWIDTH) * rows;
    const int64_t work = static_cast<int64_t>(area);
    // Kept between builds: at 6x each holds about two million bytes, and
    // fresh memory for them cost more than the rest of the build.
    static std::vector<pixel_t> saved, first;
    static std::vector<uint32_t> pixels, runs, pixel_at, run_at;
    static std::vector<uint8_t> blends;
    saved.resize(area);
    first.resize(area);
    for (std::vector<uint32_t> *v : {&pixels, &runs, &pixel_at, &run_at})
    {
        v->resize(static_cast<size_t>(SCREENWIDTH));
    }
    blends.resize(static_cast<size_t>(SCREENWIDTH));
    whole_build_t b{top, rows, FILL1, saved.data(), first.data(), pixels.data(), runs.data(),
                    blends.data(), &c, pixel_at.data(), run_at.data()};

    // The fills, the drawings and the rows put back are all marked: a step
    // drawing the backdrop from its own copy forgets what was marked.
    V_MarkWritten(SCREENHEIGHT);
    V_ColumnBands(0, SCREENWIDTH, work, SaveAndFillColumns, &b);
    Replay(ops);
    b.fill = FILL2;
    V_MarkWritten(SCREENHEIGHT);
    V_ColumnBands(0, SCREENWIDTH, work, KeepFirstAndFillColumns, &b);
    Replay(ops);
    V_ColumnBands(0, SCREENWIDTH, work, CountColumns, &b);

    bool opaque = true;
    uint32_t pixel_total = 0;
    uint32_t run_total = 0;
    for (size_t x = 0; x < static_cast<size_t>(SCREENWIDTH); ++x)
    {
        opaque = opaque && blends[x] == 0;
        pixel_at[x] = pixel_total;
        run_at[x] = run_total;
        pixel_total += pixels[x];
        run_total += runs[x];
    }
    if (opaque)
    {
        c.pixels.resize(pixel_total);
        c.runs.resize(run_total);
        V_ColumnBands(0, SCREENWIDTH, work, WriteColumns, &b);
    }
    V_ColumnBands(0, SCREENWIDTH, work, PutBackColumns, &b);
    V_MarkWritten(SCREENHEIGHT);
    if (!opaque)
    {
        c.runs.clear();
        c.pixels.clear();
        return false;
    }
    SetScreenKey(c);
    whole_ops = ops;
    return true;
}

// Puts the recorded steps on the screen: from the copy, by a new copy, or
// drawn one by one.
static void PlayBar()
{
    if (OpaqueSteps(bar_ops))
    {
        if (ScreenKeyMatches(whole_cache) && bar_ops == whole_ops)
        {
            CopyCache(whole_cache);
            return;
        }
        if (bar_ops == last_ops && bar_ops != refused_ops)
        {
            if (BuildWholeCache(bar_ops))
            {
                CopyCache(whole_cache);
                return;
            }
            refused_ops = bar_ops;
        }
    }
    Replay(bar_ops);
    last_ops.swap(bar_ops);
}

// ---- Full-screen layouts ----

static void DrawAssembledWeapon(const player_t *p, int yshift)
{
    static const char *const names[NUMCLASSES_PLAYABLE][3] = {
        {"WFR1A0", "WFR2A0", "WFR3A0"}, {"WCH1A0", "WCH2A0", "WCH3A0"}, {"WMS1A0", "WMS2A0", "WMS3A0"}};
    static constexpr int base_x[NUMCLASSES_PLAYABLE] = {307, 301, 311};
    static constexpr int piece_y[NUMCLASSES_PLAYABLE][3] = {
        {133, 157, 169}, {135, 151, 167}, {125, 143, 165}};
    const int cls = std::clamp<int>(PlayerClass[displayplayer], 0, NUMCLASSES_PLAYABLE - 1);
    const int old_translucent = dp_translucent;
    dp_translucent = st_weapon_widget == 2;
    for (int i = 0; i < 3; ++i)
    {
        const int lump = W_CheckNumForName(names[cls][i]);
        if (!(p->pieces & (1 << i)) || lump < 0)
        {
            continue;
        }
        const int x = base_x[cls] - (cls == PCLASS_MAGE && i == 0 ? 1 : 0);
        BarPatch(WIDESCREENDELTA + x, piece_y[cls][i] - yshift, PicNum(lump));
    }
    dp_translucent = old_translucent;
}

static patch_t *ClassArmorIcon(int cls)
{
    static const char *const names[NUMCLASSES_PLAYABLE] = {"ARM1A0", "ARM2A0", "ARM4A0"};
    patch_t *icon = Pic(names[cls]);
    icon->leftoffset = 0;
    icon->topoffset = 0;
    return icon;
}

// The classic full-screen HUD's armour, frags and ready artifact, or the
// second layout's artifact box: what the open inventory covers.
static void DrawFullScreenItems(const player_t *p, bool second, int s, int cls)
{
    const int shown = st_armor_value ? ArmorPercent : ArmorClass;
    const int wide = st_armor_value && ArmorPercent >= 100 ? 12 : 0;
    dp_translation = SB_NumberColor(1);
    DrBNumber(shown, (second ? 54 : 41) - s + wide, second ? 172 : 175);
    dp_translation = nullptr;
    static constexpr int icon_xy[NUMCLASSES_PLAYABLE][2] = {{81, 172}, {83, 170}, {82, 168}};
    if (st_armor_icon)
    {
        BarShadowed((second ? 97 : 81) - s + wide, second ? 173 : 176, ArmorIcon());
    }
    else
    {
        const int x = icon_xy[cls][0] + (second ? 16 : 0) - s + wide;
        BarPatch(x, icon_xy[cls][1] - (second ? 3 : 0), ClassArmorIcon(cls));
    }

    if (deathmatch && !second)
    {
        DrINumber(FragTotal(p, true), 111 - s, 178);
    }

    if (!second)
    {
        if (p->ready_artifact > 0)
        {
            BarAltTL(232 + s, 170, Pic("ARTIBOX"));
            if (ArtifactFlash > 0)
            {
                BarPatch(232 + s, 170, RunPic(RUN_USEARTI, ArtifactFlash - 1));
            }
            else
            {
                DrawArtifactIcon(p->ready_artifact, 230 + s, 169, false);
                DrSmallNumber(SelectedCount(p), 248 + s, 192);
            }
        }
    }
    else
    {
        BarAltTL(286 + s, 166, Pic("ARTIBOX"));
        if (p->ready_artifact > 0)
        {
            if (ArtifactFlash > 0)
            {
                BarPatch(285 + s, 166, RunPic(RUN_USEARTI, ArtifactFlash - 1));
            }
            else
            {
                DrawArtifactIcon(p->ready_artifact, 283 + s, 166, true);
                for (int i = 0; i < p->inventory_slots; ++i)
                {
                    if (p->inventory[i].type == p->ready_artifact)
                    {
                        DrSmallNumber(p->inventory[i].count, 302 + s, 188);
                        break;
                    }
                }
            }
        }
    }
}

static void DrawFullScreenStuff(const player_t *p, bool second)
{
    const int s = dp_screen_size == 12 ? WIDESCREENDELTA : 0;
    const int cls = std::clamp<int>(PlayerClass[displayplayer], 0, NUMCLASSES_PLAYABLE - 1);
    patch_t *potion = Pic("PTN1A0");
    potion->leftoffset = 0;
    potion->topoffset = 0;

    dp_translation = SB_NumberColor(0);
    DrBNumber(p->health, (second ? 5 : -1) - s, second ? 172 : 175);
    dp_translation = nullptr;
    BarShadowed((second ? 48 : 39) - s, second ? 173 : 176, potion);

    // The open inventory takes the place of the armour, frags and ready
    // artifact only; the mana and the weapon pieces stay.
    if (inventory)
    {
        DrawInventory(p, second ? 166 : 168, second ? 165 : 167, second ? 186 : 188, true);
    }
    else
    {
        DrawFullScreenItems(p, second, s, cls);
    }

    const int w = p->ready_weapon;
    const int mx = second ? 268 + s : 302 + s;
    BarShadowed(mx, second ? 166 : 170, Pic(w == 1 || w == 3 ? "MANABRT1" : "MANADIM1"));
    BarShadowed(mx, second ? 181 : 184, Pic(w == 2 || w == 3 ? "MANABRT2" : "MANADIM2"));
    const int nx = second ? 240 + s : 274 + s;
    dp_translation = ManaColor(p->mana[0]);
    DrINumber(std::max(p->mana[0], 0), nx, second ? 167 : 170);
    dp_translation = ManaColor(p->mana[1]);
    DrINumber(std::max(p->mana[1], 0), nx, second ? 182 : 184);
    dp_translation = nullptr;

    if (st_weapon_widget)
    {
        DrawAssembledWeapon(p, second ? 5 : 0);
    }
}

static void DrawAnimatedIcons(const player_t *p)
{
    const bool aligned = widget_alignment == 1 || (widget_alignment == 2 && dp_screen_size < 12);
    const int shift = aligned ? 0 : WIDESCREENDELTA;
    const int frame = (leveltime / 3) & 15;
    auto shows = [](int tics) { return tics > 140 || (tics > 0 && !(tics & 16)); };
    const bool left_moved = widget_location == 1 && widget_kis == 1;
    // The demo timer moves them only while it is shown, as for the clock.
    const bool demo_timer_shown = (demoplayback && (demo_timer == 1 || demo_timer == 3)) ||
                                  (demorecording && (demo_timer == 2 || demo_timer == 3));
    const bool right_moved = vid_showfps || msg_local_time || demo_timer_shown;

    const int flight = p->powers[pw_flight];
    if (flight && shows(flight))
    {
        const bool flying = p->mo != nullptr && (p->mo->flags2 & MF2_FLY);
        int f = frame;
        if (!flying && (hitCenterFrame || f == 0 || f == 15))
        {
            f = 15;
            hitCenterFrame = 1;
        }
        else if (hitCenterFrame && f != 0 && f != 15)
        {
            f = 15;
        }
        else
        {
            hitCenterFrame = 0;
        }
        BarPatch((left_moved ? 90 : 20) - shift, 19, RunPic(RUN_SPFLY, f));
    }
    const int speed = p->powers[pw_speed];
    if (speed && shows(speed))
    {
        BarPatch((left_moved ? 130 : 60) - shift, 19, RunPic(RUN_SPBOOT, frame));
    }
    const int invulnerable = p->powers[pw_invulnerability];
    if (invulnerable && shows(invulnerable))
    {
        BarPatch((right_moved ? 190 : 260) + shift, 19, RunPic(RUN_SPSHLD, frame));
    }
    const int minotaur = p->powers[pw_minotaur];
    if (minotaur && shows(minotaur))
    {
        BarPatch((right_moved ? 230 : 300) + shift, 19, RunPic(RUN_SPMINO, frame));
    }
}

static void DrawBar()
{
    const player_t *p = &players[displayplayer];
    if (dp_screen_size < 13 && viewheight == SCREENHEIGHT && (!automapactive || automap_overlay))
    {
        DrawFullScreenStuff(p, st_fullscreen_layout == 1);
        SB_state = -1;
        DrawAnimatedIcons(p);
        return;
    }
    if (dp_screen_size >= 13 && !(automapactive && !automap_overlay))
    {
        return;
    }
    // A full redraw (a new level, class, screen or data) forgets the copy:
    // the pictures it was made of may have changed.
    if (SB_state == -1)
    {
        whole_cache.valid = false;
        last_ops.clear();
    }
    bar_ops.clear();
    bar_recording = true;
    DrawFrame();
    if (inventory)
    {
        BarPatch(38, 162, Pic("INVBAR"));
        DrawInventory(p, 0, 163, 185, false);
        SB_state = 1;
    }
    else
    {
        BarPatch(38, 162, Pic(automapactive ? "KEYBAR" : "STATBAR"));
        if (automapactive)
        {
            DrawKeyBar(p);
        }
        else
        {
            DrawMainBar(p);
        }
        SB_state = 0;
    }
    bar_recording = false;
    PlayBar();
    DrawAnimatedIcons(p);
}

// The bar's many small pictures (all kept in memory by PicNum) are drawn
// as one job on the drawing threads.
void SB_Drawer()
{
    V_StartPictureBatch();
    DrawBar();
    V_FinishPictureBatch();
}

// ---- The built-in armour icon ----

static const patch_t *ArmorIcon()
{
    // 13 x 17: a shield outline (index 0x6f) filled with a lighter grey.
    static uint64_t storage[(8 + 13 * 4 + 13 * (4 + 17 + 1)) / 8 + 2];
    static bool built;
    if (!built)
    {
        uint8_t *bytes = reinterpret_cast<uint8_t *>(storage);
        bytes[0] = 13;
        bytes[2] = 17;
        size_t at = 8 + 13 * 4;
        for (int c = 0; c < 13; ++c)
        {
            const int32_t offset = static_cast<int32_t>(at);
            memcpy(bytes + 8 + 4 * c, &offset, 4);
            const int edge = std::min(c, 12 - c);
            const int height = edge < 3 ? 11 + 2 * edge : 17;
            bytes[at++] = 0;
            bytes[at++] = static_cast<uint8_t>(height);
            bytes[at++] = 0;
            for (int r = 0; r < height; ++r)
            {
                const bool outline = c == 0 || c == 12 || r == 0 || r == height - 1;
                bytes[at++] = outline ? 0x6f : 0x5c;
            }
            bytes[at++] = 0;
            bytes[at++] = POST_END;
        }
        built = true;
    }
    return reinterpret_cast<const patch_t *>(storage);
}
