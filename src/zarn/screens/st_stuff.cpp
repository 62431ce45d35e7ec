// The status bar's per-tic state: see st_stuff.h.
// Depends on: the player record and game state, the palette panes, the
// cosmetic random stream, the renderer's angle service, the widgets, game
// sound, the automap state.

#include "st_stuff.h"

#include <algorithm>

#include "am_map.h"
#include "d_iwad.h"
#include "d_player.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_timer.h"
#include "info.h"
#include "m_random.h"
#include "mk_widgets.h"
#include "p_geom.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "r_main.h"
#include "s_sound.h"
#include "sounds.h"

int st_fullscreen_layout = 0;
int st_colored_stbar = 0;
int st_negative_health = 0;
int st_blinking_keys = 0;

player_t *st_plyr;
int32_t st_faceindex;
int32_t st_palette;
int32_t st_fullupdate = 1;
int32_t st_keyorskull[3];

const int32_t st_red_alpha_cap[4] = {226, 113, 56, 0};
const int32_t st_yellow_alpha_cap[4] = {127, 64, 32, 0};

// ---- Face state ----

static int32_t faceindex;         // chosen face without the pain offset
static int32_t st_facecount;      // tics the face stays before it may change
static int32_t priority;          // 0 idle .. 10 dead
static int32_t lastattackdown = -1;
static int32_t oldhealth = -1;    // health (capped at 100) lastcalc is for
static int32_t lastcalc;          // pain offset: 8 x pain level
static int32_t st_oldhealth = -1; // health at the end of the previous tic
static int32_t st_randomnumber;   // drawn each tic for the next idle face
static int32_t oldweaponsowned[NUMWEAPONSLOTS];

// Tics a chosen face stays.
static constexpr int32_t EVILGRIN_TICS = 2 * TICRATE;
static constexpr int32_t TURN_TICS = TICRATE;
static constexpr int32_t STRAIGHT_TICS = TICRATE / 2;
static constexpr int32_t RAMPAGE_DELAY = 2 * TICRATE;
// Health lost in one tic that shows the ouch face.
static constexpr int32_t MUCHPAIN = 20;

static player_t *Player()
{
    if (st_plyr == nullptr)
    {
        st_plyr = &players[displayplayer];
    }
    return st_plyr;
}

void ST_ResetForPlayer()
{
    I_SetPalette(0);
    faceindex = 1;
    st_faceindex = 1;
    st_palette = -1;
    st_oldhealth = -1;
    st_plyr = &players[displayplayer];
    std::copy(std::begin(st_plyr->weapons_owned), std::end(st_plyr->weapons_owned),
              oldweaponsowned);
}

void ST_ForgetFace()
{
    faceindex = 0;
    st_facecount = 0;
    priority = 0;
    lastattackdown = -1;
    oldhealth = -1;
    lastcalc = 0;
    st_oldhealth = -1;
    st_randomnumber = 0;
}

// ---- Face ----

static void SetFace(int32_t new_priority, int32_t face, int32_t count)
{
    priority = new_priority;
    faceindex = face;
    st_facecount = count;
}

// The face turned toward whoever hurt the player: head-on within 45
// degrees, else to the attacker's side (swapped in mirrored levels).
static int32_t FaceTowardAttacker(const player_t *p)
{
    viewx = p->mobj->x;
    viewy = p->mobj->y;
    const angle_t badguy = R_PointToAngleSlope(p->attacker->x, p->attacker->y);
    const angle_t facing = p->mobj->angle;
    angle_t diff;
    bool right;
    if (badguy > facing)
    {
        diff = badguy - facing;
        right = diff > ANG180;
    }
    else
    {
        diff = facing - badguy;
        right = diff <= ANG180;
    }
    if (diff < ANG45)
    {
        return ST_RAMPAGEFACE;
    }
    return ST_TURNFACE + (right == (gp_flip_levels != 0) ? 1 : 0);
}

static void ChooseFace(player_t *p)
{
    const bool god = (p->cheat_flags & CF_GODMODE) || p->powers[PW_INVULNERABILITY];

    if (p->health == 0)
    {
        SetFace(10, ST_DEADFACE, 1);
        return;
    }
    if (priority <= 9 && god)
    {
        SetFace(9, ST_GODFACE, 1);
        return;
    }
    if (priority <= 8 && p->bonus_count)
    {
        bool new_weapon = false;
        for (int w = 0; w < NUMWEAPONSLOTS; ++w)
        {
            if (oldweaponsowned[w] != p->weapons_owned[w])
            {
                new_weapon = true;
                oldweaponsowned[w] = p->weapons_owned[w];
            }
        }
        if (new_weapon)
        {
            SetFace(8, ST_EVILGRINFACE, EVILGRIN_TICS);
            return;
        }
    }
    if (priority <= 7 && p->damage_count)
    {
        const int64_t lost = static_cast<int64_t>(st_oldhealth) - p->health;
        if (p->attacker != nullptr && p->attacker != p->mobj && p->mobj != nullptr)
        {
            if (lost > MUCHPAIN)
            {
                SetFace(8, ST_OUCHFACE, TURN_TICS);
            }
            else
            {
                SetFace(7, FaceTowardAttacker(p), TURN_TICS);
            }
        }
        else if (priority != 7)
        {
            if (lost > MUCHPAIN)
            {
                SetFace(7, ST_OUCHFACE, TURN_TICS);
            }
            else
            {
                SetFace(6, ST_RAMPAGEFACE, TURN_TICS);
            }
        }
        return;
    }
    if (priority <= 5 && !p->damage_count)
    {
        if (p->attack_held)
        {
            if (lastattackdown == -1)
            {
                lastattackdown = RAMPAGE_DELAY;
            }
            else if (--lastattackdown == 0)
            {
                // Held after the count step, which takes the 1 away.
                SetFace(5, ST_RAMPAGEFACE, 1);
                lastattackdown = 1;
            }
        }
        else
        {
            lastattackdown = -1;
        }
    }
}

static void UpdateFace(player_t *p)
{
    const int32_t h = std::min(p->health, 100);
    if (h != oldhealth)
    {
        oldhealth = h;
        lastcalc = ST_FACESTRIDE * ((100 - h) * ST_NUMPAINFACES / 101);
    }

    ChooseFace(p);

    if (st_facecount > 0)
    {
        --st_facecount;
    }
    else
    {
        priority = 0;
        faceindex = st_randomnumber % 3;
        st_facecount = STRAIGHT_TICS;
    }
    // The god and dead faces have no pain levels; the others follow the
    // health while they are held.
    const int32_t offset = faceindex >= ST_GODFACE ? 0 : lastcalc;
    st_faceindex = std::clamp(faceindex + offset, 0, ST_NUMFACES - 1);
}

// ---- Widget counters ----

static void UpdateWidgetCounters(const player_t *p)
{
    if (p->mobj != nullptr)
    {
        MKWidget.x = p->mobj->x >> 16;
        MKWidget.y = p->mobj->y >> 16;
        MKWidget.ang = static_cast<int32_t>(p->mobj->angle / 11930464u);
    }
    MKWidget.kills = totalkilled;
    MKWidget.totalkills = totalkills;
    MKWidget.items = p->item_count;
    MKWidget.totalitems = totalitems;
    MKWidget.secrets = p->secret_count;
    MKWidget.totalsecrets = totalsecret;
    if (!deathmatch)
    {
        return;
    }
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (!playeringame[i])
        {
            continue;
        }
        // Frags against the others minus the player's own deaths by his
        // hand, summed without signed overflow.
        uint32_t sum = 0;
        for (int j = 0; j < MAXPLAYERS; ++j)
        {
            if (j != i)
            {
                sum += static_cast<uint32_t>(players[i].frags[j]);
            }
        }
        sum -= static_cast<uint32_t>(players[i].frags[i]);
        MKWidget.frags[i] = static_cast<int32_t>(sum);
    }
}

// ---- Key blinks ----

// Whether the bar or a full-screen layout is on screen, which is when a
// blinking key is seen and heard.
static bool StatusBarShown()
{
    return dp_screen_size <= 14 || (automapactive && !automap_overlay);
}

static void UpdateKeyBlinks(player_t *p)
{
    bool chime = false;
    for (int k = 0; k < 3; ++k)
    {
        if (p->key_blink_tics[k] != 0)
        {
            --p->key_blink_tics[k];
            chime = chime || (p->key_blink_tics[k] != 0 && (p->key_blink_tics[k] & 15) == 0);
        }
    }
    // Started here, once per tic, rather than by every drawn frame.
    if (chime && st_blinking_keys && StatusBarShown())
    {
        S_StartSound(nullptr, sfx_itemup);
    }
}

// ---- Palette ----

static void SetPaletteIfChanged(int32_t pane)
{
    if (pane != st_palette)
    {
        st_palette = pane;
        I_SetPalette(pane);
    }
}

static void UpdatePalette(const player_t *p)
{
    const int32_t strength = p->powers[PW_STRENGTH];
    const int32_t suit = p->powers[PW_IRONFEET];
    const int32_t bonus = p->bonus_count;
    const int pf = std::clamp(a11y_pal_flash, 0, 3);
    const bool suit_tint = suit > 4 * 32 || (suit & 8);
    const bool frux = gameversion == version_frux;
    int32_t red = p->damage_count;

    if (!vis_smooth_palette)
    {
        if (strength)
        {
            red = std::max(red, 12 - (strength >> 6));
        }
        int32_t pane;
        if (red)
        {
            const int32_t k = (red + 7) >> 3;
            static constexpr int32_t red_max[4] = {7, 4, 2, 0};
            pane = pf == 0 ? std::min(k, 7) + 1 : pf == 3 ? 0 : std::min(k, red_max[pf]);
            if (frux && pane >= 1 && pane <= 8)
            {
                pane = 13;
            }
        }
        else if (bonus)
        {
            const int32_t k = std::min((bonus + 7) >> 3, 4) + 8;
            pane = pf == 0 ? k : pf == 1 ? std::min(k, 10) : pf == 2 ? 9 : 0;
        }
        else
        {
            pane = suit_tint ? 13 : 0;
        }
        SetPaletteIfChanged(pane);
        return;
    }

    if (strength)
    {
        const int32_t q = strength >> 6;
        int32_t v = (q < 12 || q > 23) ? 24 - q : (suit ? 0 : 780 - strength);
        v >>= pf == 1 ? 1 : pf == 2 ? 2 : 0;
        red = std::max(red, v);
    }
    if (red)
    {
        red_pane_alpha = static_cast<int>(std::min<int64_t>(int64_t{red} * 4, st_red_alpha_cap[pf]));
        st_palette = frux ? 13 : 1;
        I_SetPalette(st_palette);
    }
    else if (bonus)
    {
        yel_pane_alpha =
            static_cast<int>(std::min<int64_t>(int64_t{bonus} * 6, st_yellow_alpha_cap[pf]));
        st_palette = 9;
        I_SetPalette(st_palette);
    }
    else
    {
        SetPaletteIfChanged(suit_tint ? 13 : 0);
    }
}

void ST_RestorePalette()
{
    I_SetPalette(xom_spectating || st_palette < 0 ? 0 : st_palette);
}

// ---- The tic ----

void ST_Ticker()
{
    player_t *p = Player();

    UpdateFace(p);
    st_randomnumber = M_Random();
    UpdateWidgetCounters(p);
    st_oldhealth = p->health;
    UpdateKeyBlinks(p);
    if (!xom_spectating)
    {
        UpdatePalette(p);
    }
}
