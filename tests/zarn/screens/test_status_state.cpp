// The status bar's per-tic state on a small level: the face chosen for
// health, damage and where it came from, power-ups, new weapons and rapid
// fire; the palette effect for damage, pickups, berserk and the radiation
// suit, classic and smooth, under each accessibility cap; key blinks and
// their chime; the widget counters; and re-selecting the palette before
// the status bar has chosen one.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "am_map.h"
#include "d_iwad.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_video.h"
#include "info.h"
#include "m_random.h"
#include "mk_widgets.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "play_state.h"
#include "r_main.h"
#include "s_sound.h"
#include "sounds.h"
#include "st_stuff.h"
#include "test_args.h"
#include "world_checksum.h"

namespace
{

// Fixture that puts player 0 on a small hand-built level, facing east, with the options the status
// bar reads set to known values and any chosen face run out. The tests set player fields or
// options, step ST_Ticker one tic at a time and read back the globals it leaves, such as
// st_faceindex, st_palette and pane_alpha. That state is global, so table-driven tests call SetUp
// again for each case to keep one case from leaking into the next.
class StatusState : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test_status_state", "-nogui"});
        ResetPlayState();
        P_InitThingTable();
        level_.Install();
        gameversion = version_zarn_1_9;
        gp_flip_levels = 0;
        vis_smooth_palette = 0;
        a11y_pal_flash = 0;
        st_blinking_keys = 0;
        dp_screen_size = 10;
        automapactive = 0;
        demowarp = 0;
        playeringame[0] = 1;
        G_PlayerReborn(0);
        body_ = P_SpawnMobj(IntToFixed(256), IntToFixed(256), ONFLOORZ, MT_PLAYER);
        // The link goes both ways, since code may start from the player or from the body:
        // body_->player here and players[0].mobj below.
        body_->player = &players[0];
        body_->angle = 0;  // facing east
        players[0].mobj = body_;
        // Must be set before Settle, which writes through p_; the pointer is null when the fixture
        // is constructed.
        p_ = &players[0];
        ST_ResetForPlayer();
        Settle();
    }

    // Options and st_plyr are globals that outlive the fixture, so they are put back here for
    // whichever test runs next.
    void TearDown() override
    {
        ResetPlayState();
        vis_smooth_palette = 0;
        a11y_pal_flash = 0;
        st_blinking_keys = 0;
        st_plyr = nullptr;
    }

    // Quiet tics until any chosen face has run out and the face is idle.
    void Settle()
    {
        // Clears what could start a new face, namely damage, pickup, held trigger and attacker;
        // health and owned weapons are left as the caller set them.
        p_->damage_count = p_->bonus_count = 0;
        p_->attack_held = 0;
        p_->attacker = nullptr;
        // 80 tics outlast the 70-tic grin, so a face chosen just before the call has expired by
        // the end.
        for (int i = 0; i < 80; ++i)
        {
            ST_Ticker();
        }
    }

    // Spawns a monster 128 units from the player in the given map direction. The angle is shifted
    // down to index the fine sine and cosine tables. With the player at (256, 256), ANG90 puts it
    // at about (256, 384), which is on the left of a player facing east.
    mobj_t *Attacker(angle_t direction)
    {
        const fixed_t x = body_->x + FixedMul(128 * FRACUNIT, finecosine[direction >> ANGLETOFINESHIFT]);
        const fixed_t y = body_->y + FixedMul(128 * FRACUNIT, finesine[direction >> ANGLETOFINESHIFT]);
        return P_SpawnMobj(x, y, ONFLOORZ, MT_POSSESSED);
    }

    // Installed afresh by each SetUp, so a test that loops over cases reuses this one object.
    HandLevel level_{4, 4};
    player_t *p_ = nullptr;
    // Replaced by a newly spawned body on each SetUp; a copy of this pointer taken before that
    // call must not be used after it.
    mobj_t *body_ = nullptr;
};

// ---- Faces ----

struct face_case_t
{
    const char *what;
    int health;
    int lost;          // health lost this tic
    int attacker;      // 0 none, 1 ahead, 2 from the left, 3 from the right, 4 itself
    bool god;
    bool new_weapon;   // a pickup flash with a weapon not owned before
    // Sets gp_flip_levels; with mirrored levels the two turn faces swap, so a hit from the left
    // expects ST_TURNFACE instead of ST_TURNFACE + 1.
    bool flip;
    // Includes the pain level's offset, 8 faces per level: 16 for level 2 at health 50, 32 for
    // level 4 at health 15.
    int face;          // expected st_faceindex
};

// Each case sets up the health before the hit, lets the face go idle, applies the hit, power or
// pickup, and runs a single tic. The cases where two causes meet fix the priority: death over god
// mode, and the new weapon grin over damage.
TEST_F(StatusState, FaceFollowsHealthDamageDirectionAndPowers)
{
    const face_case_t cases[] = {
        {"dead", 0, 0, 0, false, false, false, ST_DEADFACE},
        {"god mode", 100, 0, 0, true, false, false, ST_GODFACE},
        {"dead beats god", 0, 0, 0, true, false, false, ST_DEADFACE},
        {"new weapon grins", 100, 0, 0, false, true, false, ST_EVILGRINFACE},
        {"new weapon, pain level 2", 50, 0, 0, false, true, false, 16 + ST_EVILGRINFACE},
        {"hit from ahead", 100, 10, 1, false, false, false, ST_RAMPAGEFACE},
        {"hit from the left", 100, 10, 2, false, false, false, ST_TURNFACE + 1},
        {"hit from the right", 100, 10, 3, false, false, false, ST_TURNFACE},
        {"mirrored: left shows right", 100, 10, 2, false, false, true, ST_TURNFACE},
        {"mirrored: right shows left", 100, 10, 3, false, false, true, ST_TURNFACE + 1},
        {"heavy hit", 100, 25, 2, false, false, false, ST_OUCHFACE},
        {"heavy self-inflicted", 100, 25, 4, false, false, false, ST_OUCHFACE},
        {"light self-inflicted", 100, 5, 4, false, false, false, ST_RAMPAGEFACE},
        {"hit at pain level 4", 15, 10, 1, false, false, false, 32 + ST_RAMPAGEFACE},
        {"grin beats damage", 100, 10, 1, false, true, false, ST_EVILGRINFACE},
    };
    for (const face_case_t &c : cases)
    {
        SCOPED_TRACE(c.what);
        SetUp();
        // Has to follow SetUp, which turns mirroring off.
        gp_flip_levels = c.flip;
        // The face depends on how much health fell since the last tic, so the case starts from the
        // higher value. For the heavy hit that is 100 + 25 = 125, dropping to 100 in the tic under
        // test.
        const int before = c.health + c.lost;
        p_->health = body_->health = before;
        ST_Ticker();  // remembers the health before the hit
        Settle();
        p_->health = body_->health = before;
        ST_Ticker();

        p_->health = body_->health = c.health;
        if (c.lost > 0)
        {
            p_->damage_count = c.lost;
            static constexpr angle_t directions[4] = {0, ANG90, ANG180 + ANG90, 0};
            // Attackers 1 to 3 index the direction table from zero: 2 reads ANG90, the left, and 3
            // reads 270 degrees, the right. Attacker 4 is the player's own body, and 0 leaves the
            // pointer null.
            p_->attacker = c.attacker == 4 ? body_ : c.attacker > 0 ? Attacker(directions[c.attacker - 1]) : nullptr;
        }
        if (c.god)
        {
            p_->cheat_flags |= CF_GODMODE;
        }
        if (c.new_weapon)
        {
            // The grin needs both a running pickup flash and a weapon that was not owned on the
            // previous tic.
            p_->bonus_count = 6;
            p_->weapons_owned[wp_plasma] = 1;
        }
        ST_Ticker();
        EXPECT_EQ(st_faceindex, c.face);
    }
}

TEST_F(StatusState, ChosenFacesLastTheirTimeAndIdleFacesChangeEvery17Tics)
{
    // A new weapon grins for 70 tics, then the straight faces return.
    p_->bonus_count = 6;
    p_->weapons_owned[wp_bfg] = 1;
    int grin = 0;
    for (int tic = 0; tic < 100; ++tic)
    {
        ST_Ticker();
        // Cleared after the first tic so that the remaining ones show the grin running on its own
        // timer, not being chosen again.
        p_->bonus_count = 0;
        grin += st_faceindex == ST_EVILGRINFACE ? 1 : 0;
    }
    EXPECT_EQ(grin, 70);

    // A weapon already owned grins no more.
    p_->bonus_count = 6;
    ST_Ticker();
    // Indices 0 to 2 are the straight faces at pain level 0, so this also shows that health has
    // not moved the face to another level.
    EXPECT_LT(st_faceindex, 3);

    // Idle: a straight face, changing only every 17 tics.
    Settle();
    std::set<int> seen;
    int changes = 0;
    int last = st_faceindex;
    // 340 tics hold 20 periods of 17, hence at most 20 changes. A new pick may equal the old one
    // and go uncounted, so the count is an upper limit and not an exact number.
    for (int tic = 0; tic < 17 * 20; ++tic)
    {
        ST_Ticker();
        EXPECT_LT(st_faceindex, 3);
        seen.insert(st_faceindex);
        if (st_faceindex != last)
        {
            ++changes;
            last = st_faceindex;
        }
    }
    EXPECT_LE(changes, 20);
    // A face that never changed would pass the limit above, so at least two different ones must
    // have been seen.
    EXPECT_GE(seen.size(), 2u);
}

TEST_F(StatusState, HoldingTheTriggerShowsTheRampageFaceAfter70Tics)
{
    p_->attack_held = 1;
    // The face is due 70 tics after the first tic with the trigger held, which makes it tic 71;
    // tics 1 to 70 must not show it.
    for (int tic = 1; tic <= 71; ++tic)
    {
        ST_Ticker();
        if (tic < 71)
        {
            ASSERT_NE(st_faceindex, ST_RAMPAGEFACE) << "tic " << tic;
        }
    }
    EXPECT_EQ(st_faceindex, ST_RAMPAGEFACE);
    for (int tic = 0; tic < 30; ++tic)
    {
        ST_Ticker();
        EXPECT_EQ(st_faceindex, ST_RAMPAGEFACE) << "stays while held";
    }
    p_->attack_held = 0;
    // The first tic after release is left unchecked; by the second a straight face must be back.
    ST_Ticker();
    ST_Ticker();
    EXPECT_LT(st_faceindex, 3);
}

// The healths sit on both sides of each 20-point boundary, such as 80 for level 0 and 79 for level
// 1. Health above 100 stays at level 0, and 1, the lowest living value, is still level 4.
TEST_F(StatusState, PainLevelsFollowHealth)
{
    const struct
    {
        int health;
        int level;
    } cases[] = {{200, 0}, {80, 0}, {79, 1}, {60, 1}, {59, 2}, {40, 2}, {39, 3}, {20, 3}, {19, 4}, {1, 4}};
    for (const auto &c : cases)
    {
        p_->health = body_->health = c.health;
        ST_Ticker();
        // Dividing by the stride drops which face of the level was picked, so the random choice
        // among straight faces does not matter.
        EXPECT_EQ(st_faceindex / ST_FACESTRIDE, c.level) << c.health;
    }
}

// ---- Palette ----

struct palette_case_t
{
    const char *what;
    // 0 selects the classic stepped palettes; 1 keeps one palette per colour and varies the pane's
    // alpha with the strength of the effect.
    int smooth;
    // 0 is full strength, 1 halves the effect, 2 quarters it and 3 turns it off. In smooth mode
    // off still selects palette 1 for damage, but with alpha 0.
    int flash;   // a11y_pal_flash
    int damage;
    int bonus;
    int strength;
    int suit;
    // The same kind of damage is expected to select palette 13, as the radiation suit does, under
    // version_frux.
    gameversion_t version;
    int palette;    // expected st_palette
    int alpha;      // expected pane alpha (-1: not checked)
};

// Classic cases trace the step and its alpha: palette 8 gives 8 * 255 / 9 = 226. Smooth damage of
// 10 gives 40, while 100 gives 226, which the caps cut to 113 and 56. Berserk at 768 has faded out
// in classic mode but still has alpha 48 in smooth mode. For the ending suit, 100 and 104 fall in
// opposite blink phases.
TEST_F(StatusState, PalettePanesAndTheirCaps)
{
    const palette_case_t cases[] = {
        {"none", 0, 0, 0, 0, 0, 0, version_zarn_1_9, 0, 0},
        {"light damage", 0, 0, 1, 0, 0, 0, version_zarn_1_9, 2, 2 * 255 / 9},
        {"heavy damage", 0, 0, 60, 0, 0, 0, version_zarn_1_9, 8, 8 * 255 / 9},
        {"heavy damage, halved", 0, 1, 60, 0, 0, 0, version_zarn_1_9, 4, -1},
        {"heavy damage, quartered", 0, 2, 60, 0, 0, 0, version_zarn_1_9, 2, -1},
        {"heavy damage, off", 0, 3, 60, 0, 0, 0, version_zarn_1_9, 0, 0},
        {"pickup", 0, 0, 0, 6, 0, 0, version_zarn_1_9, 9, -1},
        {"big pickup", 0, 0, 0, 40, 0, 0, version_zarn_1_9, 12, -1},
        {"big pickup, halved", 0, 1, 0, 40, 0, 0, version_zarn_1_9, 10, -1},
        {"big pickup, quartered", 0, 2, 0, 40, 0, 0, version_zarn_1_9, 9, -1},
        {"pickup, off", 0, 3, 0, 40, 0, 0, version_zarn_1_9, 0, 0},
        {"fresh berserk", 0, 0, 0, 0, 1, 0, version_zarn_1_9, 3, -1},
        {"fading berserk", 0, 0, 0, 0, 64 * 11, 0, version_zarn_1_9, 2, -1},
        {"berserk faded", 0, 0, 0, 0, 64 * 12, 0, version_zarn_1_9, 0, 0},
        {"radiation suit", 0, 0, 0, 0, 0, 200, version_zarn_1_9, 13, -1},
        {"suit ending, off phase", 0, 0, 0, 0, 0, 100, version_zarn_1_9, 0, 0},
        {"suit ending, on phase", 0, 0, 0, 0, 0, 104, version_zarn_1_9, 13, -1},
                {"damage under the frux version", 0, 0, 20, 0, 0, 0, version_frux, 13, -1},
        {"smooth damage", 1, 0, 10, 0, 0, 0, version_zarn_1_9, 1, 40},
        {"smooth heavy damage", 1, 0, 100, 0, 0, 0, version_zarn_1_9, 1, 226},
        {"smooth heavy damage, halved", 1, 1, 100, 0, 0, 0, version_zarn_1_9, 1, 113},
        {"smooth heavy damage, quartered", 1, 2, 100, 0, 0, 0, version_zarn_1_9, 1, 56},
        {"smooth damage, off", 1, 3, 100, 0, 0, 0, version_zarn_1_9, 1, 0},
        {"smooth pickup", 1, 0, 0, 10, 0, 0, version_zarn_1_9, 9, 60},
        {"smooth big pickup", 1, 0, 0, 40, 0, 0, version_zarn_1_9, 9, 127},
        {"smooth big pickup, quartered", 1, 2, 0, 40, 0, 0, version_zarn_1_9, 9, 32},
        {"smooth fresh berserk", 1, 0, 0, 0, 1, 0, version_zarn_1_9, 1, 96},
        {"smooth fresh berserk, halved", 1, 1, 0, 0, 1, 0, version_zarn_1_9, 1, 48},
        {"smooth berserk at 768", 1, 0, 0, 0, 768, 0, version_zarn_1_9, 1, 48},
        {"smooth berserk at 768 in a suit", 1, 0, 0, 0, 768, 200, version_zarn_1_9, 13, -1},
    };
    for (const palette_case_t &c : cases)
    {
        SCOPED_TRACE(c.what);
        SetUp();
        // The case's options and version go in after SetUp, which would otherwise overwrite them
        // with its defaults.
        vis_smooth_palette = c.smooth;
        a11y_pal_flash = c.flash;
        gameversion = c.version;
        // SetUp has already run tics, so the palette is invalidated first; otherwise a value left
        // from them could satisfy a case.
        st_palette = -1;
        p_->damage_count = c.damage;
        p_->bonus_count = c.bonus;
        p_->powers[PW_STRENGTH] = c.strength;
        p_->powers[PW_IRONFEET] = c.suit;
        ST_Ticker();
        EXPECT_EQ(st_palette, c.palette);
        if (c.alpha >= 0)
        {
            EXPECT_EQ(pane_alpha, c.alpha);
        }
    }
}

TEST_F(StatusState, SpectatingLeavesThePaletteAndRestoringIsSafeBeforeAChoice)
{
    // A marker value: the damage set below would normally select a palette, so finding 5
    // afterwards shows that the tic left it alone.
    st_palette = 5;
    xom_spectating = 1;
    p_->damage_count = 50;
    ST_Ticker();
    EXPECT_EQ(st_palette, 5);

    // The gamma key and the colour options re-apply the choice; before the
    // first tic after a spawn there is none, and the normal palette is
    // selected instead of a fatal unknown palette.
    ST_RestorePalette();
    // While spectating, restoring gives no coloured pane even though st_palette still holds 5.
    EXPECT_EQ(curpane, nullptr);
    xom_spectating = 0;
    ST_ResetForPlayer();
    EXPECT_EQ(st_palette, -1);
    ST_RestorePalette();
    EXPECT_EQ(curpane, nullptr);
    EXPECT_EQ(pane_alpha, 0);
}

// ---- Key blinks ----

TEST_F(StatusState, KeyBlinkTimersCountDownAndChimeEvery16Tics)
{
    S_StopAllSound();
    // 56 is not a multiple of 16, so the first chime comes 8 tics in, at 48. Reaching 0 makes no
    // sound, which leaves three chimes.
    p_->key_blink_tics[1] = 56;
    st_blinking_keys = 1;
    int chimes = 0;
    for (int tic = 0; tic < 60; ++tic)
    {
        // Empties the channels before each tic, so a chime found afterwards was started by that
        // tic and is not counted again while it plays on.
        S_StopAllSound();
        ST_Ticker();
        for (int c = 0; c < MAX_CHANNELS; ++c)
        {
            chimes += channels[c].sfxinfo == &S_sfx[sfx_itemup] ? 1 : 0;
        }
    }
    EXPECT_EQ(p_->key_blink_tics[1], 0);
    EXPECT_EQ(chimes, 3) << "at 48, 32 and 16 tics left";

    // Without the option, or with nothing of the bar on screen, no chime.
    for (int setting : {0, 1})
    {
        st_blinking_keys = setting;
        // Pairs the two ways to silence the chime: option off with the bar shown at size 10, then
        // option on at size 15. The timer must still run down to 0 in both.
        dp_screen_size = setting ? 15 : 10;
        p_->key_blink_tics[0] = 56;
        chimes = 0;
        for (int tic = 0; tic < 60; ++tic)
        {
            S_StopAllSound();
            ST_Ticker();
            for (int c = 0; c < MAX_CHANNELS; ++c)
            {
                chimes += channels[c].sfxinfo == &S_sfx[sfx_itemup] ? 1 : 0;
            }
        }
        EXPECT_EQ(p_->key_blink_tics[0], 0);
        EXPECT_EQ(chimes, 0);
    }
}

TEST_F(StatusState, WidgetAngleJustBelowAFullTurnIs360)
{
    // The largest angle is one unit short of a full turn. Converted to degrees it rounds up to 360
    // and is expected to stay so, not to wrap to 0.
    body_->angle = 0xFFFFFFFFu;
    ST_Ticker();
    EXPECT_EQ(MKWidget.ang, 360);
    body_->angle = ANG90;
    ST_Ticker();
    EXPECT_EQ(MKWidget.ang, 90);
}

}  // namespace
