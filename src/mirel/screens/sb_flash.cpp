// Palette flashes of the Mirel engine: the tint laid over the display
// player's frame after damage, pickups, poison, freezing and the two weapon
// flashes, stepped or smooth, scaled down by the accessibility setting.
// The tint is a coloured pane the video layer blends over the frame.
// Depends on: the palette panes (I_SetPalette and the smooth pane alphas),
// the player records, the map-object flags, the game state.

#include <algorithm>

#include "d_player.h"
#include "g_game.h"
#include "i_pal.h"
#include "p_mobj.h"
#include "sb_bar.h"

int SB_palette;

// The five tints of the smooth variant and the frozen tint.
static constexpr int TINT_NONE = 0;
static constexpr int TINT_DAMAGE = 1;
static constexpr int TINT_PICKUP = 9;
static constexpr int TINT_POISON = 14;
static constexpr int TINT_FROZEN = 21;
static constexpr int TINT_GRAY = 22;
static constexpr int TINT_ORANGE = 25;

// Smooth maxima by a11y_pal_flash 0..3.
static constexpr int max_poison[4] = {204, 102, 51, 16};
static constexpr int max_damage[4] = {226, 113, 56, 0};
static constexpr int max_pickup[4] = {127, 64, 32, 0};

static int FlashSetting()
{
    return std::clamp(a11y_pal_flash, 0, 3);
}

static bool Frozen(const player_t *player)
{
    return player->mo != nullptr && (player->mo->flags2 & MF2_ICEDAMAGE) != 0;
}

static void SetTint(int tint)
{
    SB_palette = tint;
    I_SetPalette(tint);
}

// The steps both variants share; false when the caller is done.
static bool Start(bool force)
{
    if (force)
    {
        SB_palette = -1;
        if (gamestate != GS_LEVEL)
        {
            SetTint(TINT_NONE);
            return false;
        }
    }
    else if (gamestate != GS_LEVEL)
    {
        if (SB_palette != TINT_NONE)
        {
            SetTint(TINT_NONE);
        }
        return false;
    }
    return true;
}

// Eighths of a count, rounded up; a loaded game may hold any count.
static int Eighths(int32_t count)
{
    return static_cast<int>((static_cast<int64_t>(count) + 7) / 8);
}

int SB_SteppedTint(const player_t *player)
{
    const int setting = FlashSetting();
    if (player->poison_count > 0)
    {
        return 13 + std::min(Eighths(player->poison_count), 7);
    }
    if (player->damage_count > 0)
    {
        const int c = Eighths(player->damage_count);
        static constexpr int most[4] = {7, 4, 2, 0};
        return setting == 0 ? std::min(c, 7) + 1 : std::min(c, most[setting]);
    }
    if (player->bonus_count > 0)
    {
        const int e = std::min(Eighths(player->bonus_count), 4);
        switch (setting)
        {
        case 0:
            return e + 8;
        case 1:
            return e == 1 ? 9 : 10;
        case 2:
            return 9;
        default:
            return TINT_NONE;
        }
    }
    return Frozen(player) ? TINT_FROZEN : TINT_NONE;
}

void SB_PaletteFlash(bool force)
{
    if (!Start(force))
    {
        return;
    }
    const int tint = SB_SteppedTint(&players[displayplayer]);
    if (tint != SB_palette)
    {
        SetTint(tint);
    }
}

void SB_SmoothPaletteFlash(bool force)
{
    if (!Start(force))
    {
        return;
    }
    const player_t *player = &players[displayplayer];
    const int setting = FlashSetting();
    const int shift[4] = {0, 1, 2, 31};
    int tint;
    if (player->poison_count > 0)
    {
        grn_pane_alpha = std::min(5 * player->poison_count, max_poison[setting]);
        tint = TINT_POISON;
    }
    else if (player->damage_count > 0)
    {
        red_pane_alpha = std::min(4 * player->damage_count, max_damage[setting]);
        tint = TINT_DAMAGE;
    }
    else if (player->bonus_count > 0)
    {
        yel_pane_alpha = std::min(6 * player->bonus_count, max_pickup[setting]);
        tint = TINT_PICKUP;
    }
    else if (player->holy_flash > 0)
    {
        gray_pane_alpha = setting == 3 ? 0 : player->holy_flash >> shift[setting];
        tint = TINT_GRAY;
    }
    else if (player->scourge_flash > 0)
    {
        orng_pane_alpha = setting == 3 ? 0 : player->scourge_flash >> shift[setting];
        tint = TINT_ORANGE;
    }
    else
    {
        tint = Frozen(player) ? TINT_FROZEN : TINT_NONE;
    }

    if (tint != SB_palette)
    {
        SetTint(tint);
    }
    else if (player->poison_count > 0 || player->damage_count > 0 || player->bonus_count > 0 ||
             player->holy_flash > 0 || player->scourge_flash > 0)
    {
        // Same tint: the pane follows the counter as it runs down.
        I_SetPalette(tint);
    }
}
