// Pickups with their gains, messages and sounds, ammunition and weapon
// gifts, and damage through armour with thrust, pain, infighting and death
// (corpse, counts, frags, drops), in a room built by hand with player 0 in
// it.

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "am_map.h"
#include "ct_chat.h"
#include "d_iwad.h"
#include "g_game.h"
#include "i_pal.h"
#include "info.h"
#include "m_random.h"
#include "p_inter.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "s_sound.h"
#include "sounds.h"
#include "tables.h"
#include "test_args.h"
#include "world_checksum.h"

namespace
{

// One map unit in fixed point, so U times a number is a distance and a bare + 1 is the smallest
// step a fixed_t can hold.
constexpr fixed_t U = FRACUNIT;

// Each test starts from the same room, settings and random stream. The game keeps its state in
// globals, so SetUp gives them known values and TearDown puts back the ones the tests change,
// above all the patched mobjinfo table.
class Inter : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The whole table is copied because tests patch mass, pain_chance and gib_health in place.
        // The copy comes before P_InitThingTable, so TearDown also undoes whatever that call
        // writes there.
        saved_info_.assign(mobjinfo, mobjinfo + NUMMOBJTYPES);
        P_InitThingTable();
        level_.Install();
        // Damage, death and pain draw random numbers. Starting the stream at the same place makes
        // each run of a test give the same result.
        M_ClearRandom();
        gameskill = 2;
        gameversion = version_zarn_1_9;
        gamemode = mode_registered;
        netgame = deathmatch = 0;
        demoplayback = demorecording = 0;
        displayplayer = consoleplayer = 0;
        leveltime = 0;
        totalkilled = 0;
        // Messages are let through by default, since many tests read them back. The test of the
        // message settings flips this pair.
        msg_show = 1;
        ultimatemsg = 0;
        automapactive = 0;
        vis_smooth_palette = 0;
        phys_ssg_tear_monsters = 0;
        phys_toss_drop = 0;
        // player_ points at a fixed slot and stays good through a rebirth, while body_ is one
        // particular map object. A test that spawns player 0 again must also point body_ at the
        // new body.
        player_ = &players[0];
        body_ = SpawnPlayer(0, 100, 100);
    }

    void TearDown() override
    {
        // Must cover the full table, as a patched entry left behind would change monsters in later
        // tests of the same process.
        std::copy(saved_info_.begin(), saved_info_.end(), mobjinfo);
        gameversion = version_vendrix_alt;
        gamemode = mode_indetermined;
        netgame = deathmatch = 0;
        demoplayback = 0;
        gameskill = 2;
        automapactive = 0;
        vis_smooth_palette = 0;
        phys_ssg_tear_monsters = 0;
        phys_toss_drop = 0;
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            playeringame[i] = 0;
            // The player records point at map objects of this test's room. Zeroing them keeps
            // those pointers from reaching the next test.
            memset(&players[i], 0, sizeof(players[i]));
        }
    }

    // Puts player n into the game with a fresh body, linked both ways. It may be called again for
    // a slot whose player has died: the old corpse stays in the room and the frags collected so
    // far survive, which the frag test relies on.
    static mobj_t *SpawnPlayer(int n, int32_t x, int32_t y)
    {
        playeringame[n] = 1;
        G_PlayerReborn(n);  // keeps frags and counts
        mobj_t *mo = Spawn(MT_PLAYER, x, y);
        mo->player = &players[n];
        players[n].mobj = mo;
        // Health is held twice, in the player and in the body. Both must start equal, because
        // damage and pickups are expected to keep them in step.
        mo->health = players[n].health;
        return mo;
    }

    // Takes whole map units and stands the object on the floor at that spot. It returns the object
    // so the caller can change its flags, health or height before acting on it.
    static mobj_t *Spawn(int32_t type, int32_t x, int32_t y)
    {
        return P_SpawnMobj(IntToFixed(x), IntToFixed(y), ONFLOORZ, type);
    }

    // Spawns an item under the player and touches it; true when it was
    // taken (removed).
    bool Touch(int32_t type, bool dropped = false)
    {
        // The spot is the one where SetUp put the player, so the item is within vertical reach.
        // The touch is called directly, without any movement or collision check.
        item_ = Spawn(type, 100, 100);
        if (dropped)
        {
            // The flag must be set before the touch, as it halves the ammunition and lets a weapon
            // be taken even in a net game.
            item_->flags |= MF_DROPPED;
        }
        P_TouchSpecialThing(item_, body_);
        // The item is read after it may have been removed. This relies on removal only marking the
        // thinker, with the memory staying until the thinkers next run.
        return P_ThinkerRemoved(&item_->thinker);
    }

    // Turns a null message into an empty string, because building a std::string from a null
    // pointer is undefined. A test that must tell null from empty compares the pointer itself.
    static std::string Message(const player_t *p)
    {
        return p->message != nullptr ? p->message : "";
    }

    // The state's index in the states table, found by pointer difference, so it can be compared
    // with the state numbers in mobjinfo.
    int32_t StateOf(const mobj_t *mo) const
    {
        return static_cast<int32_t>(mo->state - states);
    }

    HandLevel level_{4, 4};
    std::vector<mobjinfo_t> saved_info_;
    player_t *player_ = nullptr;
    mobj_t *body_ = nullptr;
    // The item of the latest Touch. When it was not taken it still stands in the room, and the
    // caller may remove it through this pointer.
    mobj_t *item_ = nullptr;
};

// ---- Pickups ----

// A channel table of its own while it exists, so the sounds started can
// be read back: the numbers of the sounds heard from everywhere.
class HeardSounds
{
  public:
    // The old pointer and count are saved in the initialiser list, before the body overwrites the
    // globals. From then on the sound code fills table_.
    HeardSounds() : saved_(channels), saved_count_(snd_channels)
    {
        channels = table_;
        snd_channels = COUNT;
    }
    ~HeardSounds()
    {
        // The globals must go back before table_ dies with the object, or the sound code would
        // write into dead stack memory.
        channels = saved_;
        snd_channels = saved_count_;
    }
    // A copy would restore the globals a second time, and channels would still point into the
    // table of the original, so copying is forbidden.
    HeardSounds(const HeardSounds &) = delete;
    HeardSounds &operator=(const HeardSounds &) = delete;

    // Frees all slots, so that the next Everywhere reports only what was started since. Call it
    // between cases that share one object.
    void Clear()
    {
        for (channel_t &c : table_)
        {
            c = channel_t{};
        }
    }

    std::vector<int> Everywhere() const
    {
        std::vector<int> heard;
        for (const channel_t &c : table_)
        {
            // A slot without sfxinfo is free. One with an origin belongs to an object in the room,
            // such as a monster's cry, and is left out; pickup sounds have no origin.
            if (c.sfxinfo != nullptr && c.origin == nullptr)
            {
                // The sound's number is its index in S_sfx, which makes the result comparable with
                // the sfx_ constants.
                heard.push_back(static_cast<int>(c.sfxinfo - S_sfx));
            }
        }
        return heard;
    }

  private:
    static constexpr int COUNT = 8;
    channel_t table_[COUNT] = {};
    channel_t *saved_;
    int saved_count_;
};

// One row of the pickup table. setup runs on a reborn player before the touch and check runs after
// it. Both are plain function pointers, so the lambdas in the table may not capture anything.
struct pickup_case_t
{
    const char *what;
    int32_t type;
    void (*setup)(player_t &);
    bool taken;
    const char *message;  // "" for none
    void (*check)(const player_t &);
};

// Runs each row on a reborn player, who starts with 100 health, no armour and 50 bullets. Expected
// values are totals, not gains: a clip of 10 therefore shows as 60.
TEST_F(Inter, PickupsGiveTheirGainWithTheirMessage)
{
    const pickup_case_t cases[] = {
        {"green armour", MT_GREENARMOR, [](player_t &) {}, true, "Picked up the armor.",
         [](const player_t &p) {
             EXPECT_EQ(p.armor_points, 100);
             EXPECT_EQ(p.armor_type, 1);
         }},
        {"green armour over 100 blue", MT_GREENARMOR,
         [](player_t &p) {
             p.armor_points = 100;
             p.armor_type = 2;
         },
         false, "",
         [](const player_t &p) {
             // Green armour would set 100 points, and the player already has that many, so it is
             // refused and the better type is kept.
             EXPECT_EQ(p.armor_points, 100);
             EXPECT_EQ(p.armor_type, 2);
         }},
        {"blue armour", MT_BLUEARMOR, [](player_t &p) { p.armor_points = 150; }, true,
         "Picked up the MegaArmor!",
         [](const player_t &p) {
             // Armour sets the points and does not add them: 150 becomes 200, not 350.
             EXPECT_EQ(p.armor_points, 200);
             EXPECT_EQ(p.armor_type, 2);
         }},
        {"health bonus at 200", MT_HEALTHBONUS, [](player_t &p) { p.health = 200; }, true,
         "Picked up a health bonus.", [](const player_t &p) { EXPECT_EQ(p.health, 200); }},
        {"armour bonus at 200", MT_ARMORBONUS, [](player_t &p) { p.armor_points = 200; }, true,
         "Picked up an armor bonus.",
         [](const player_t &p) {
             // At the cap the bonus is still taken though the points stay at 200. The setup gave
             // points without a type, and the bonus turns type 0 into type 1.
             EXPECT_EQ(p.armor_points, 200);
             EXPECT_EQ(p.armor_type, 1);
         }},
        {"stimpack at full health", MT_STIMPACK, [](player_t &) {}, false, "",
         [](const player_t &p) { EXPECT_EQ(p.health, 100); }},
        {"stimpack", MT_STIMPACK, [](player_t &p) { p.health = 95; }, true,
         "Picked up a stimpack.", [](const player_t &p) { EXPECT_EQ(p.health, 100); }},
        {"medikit at 24", MT_MEDIKIT, [](player_t &p) { p.health = 24; }, true,
         "Picked up a medikit that you REALLY need!",
         [](const player_t &p) { EXPECT_EQ(p.health, 49); }},
        {"medikit at 25", MT_MEDIKIT, [](player_t &p) { p.health = 25; }, true,
         "Picked up a medikit.", [](const player_t &p) { EXPECT_EQ(p.health, 50); }},
        {"soulsphere", MT_SOULSPHERE, [](player_t &p) { p.health = 150; }, true, "Supercharge!",
         [](const player_t &p) { EXPECT_EQ(p.health, 200); }},
        {"invulnerability", MT_INV, [](player_t &) {}, true, "Invulnerability!",
         [](const player_t &p) { EXPECT_EQ(p.powers[0], 1050); }},
        {"berserk", MT_BERSERK, [](player_t &p) { p.health = 40; }, true, "Berserk!",
         [](const player_t &p) {
             // Berserk heals from 40 straight to 100 and also asks for the fist, so three fields
             // of the player change with one item.
             EXPECT_EQ(p.health, 100);
             EXPECT_EQ(p.powers[1], 1);
             EXPECT_EQ(p.pending_weapon, wp_fist);
         }},
        {"invisibility", MT_INS, [](player_t &) {}, true, "Partial Invisibility",
         [](const player_t &p) {
             EXPECT_EQ(p.powers[2], 2100);
             // The power sets a flag on the body as well as a timer in the player, which is why
             // the loop clears MF_SHADOW before each row.
             EXPECT_TRUE(p.mobj->flags & MF_SHADOW);
         }},
        {"radiation suit", MT_RADSUIT, [](player_t &) {}, true, "Radiation Shielding Suit",
         [](const player_t &p) { EXPECT_EQ(p.powers[3], 2100); }},
        {"computer map", MT_ALLMAP, [](player_t &) {}, true, "Computer Area Map",
         [](const player_t &p) { EXPECT_EQ(p.powers[4], 1); }},
        {"second computer map", MT_ALLMAP, [](player_t &p) { p.powers[4] = 1; }, false, "",
         [](const player_t &) {}},
        {"visor", MT_VISOR, [](player_t &) {}, true, "Light Amplification Visor",
         [](const player_t &p) { EXPECT_EQ(p.powers[5], 4200); }},
        {"megasphere outside the commercial game", MT_MEGA, [](player_t &) {}, false, "",
         [](const player_t &p) { EXPECT_EQ(p.health, 100); }},
        {"clip", MT_CLIP, [](player_t &) {}, true, "Picked up a clip.",
         [](const player_t &p) { EXPECT_EQ(p.ammo[am_clip], 60); }},
        {"box of rockets", MT_ROCKETBOX, [](player_t &) {}, true, "Picked up a box of rockets.",
         [](const player_t &p) { EXPECT_EQ(p.ammo[am_misl], 5); }},
        {"cell pack", MT_CELLPACK, [](player_t &) {}, true, "Picked up an energy cell pack.",
         [](const player_t &p) { EXPECT_EQ(p.ammo[am_cell], 100); }},
        {"shells", MT_SHELLS, [](player_t &) {}, true, "Picked up 4 shotgun shells.",
         [](const player_t &p) { EXPECT_EQ(p.ammo[am_shell], 4); }},
        {"bullets when full", MT_AMMOBOX, [](player_t &p) { p.ammo[am_clip] = 200; }, false, "",
         [](const player_t &) {}},
        {"backpack when full", MT_BACKPACK,
         [](player_t &p) {
             // Every pouch is filled to its limit. A backpack is still worth taking then, as it
             // raises the limits first and adds ammunition afterwards.
             for (int t = 0; t < NUMAMMO; ++t)
             {
                 p.ammo[t] = p.max_ammo[t];
             }
         },
         true, "Picked up a backpack full of ammo!",
         [](const player_t &p) {
             // The limits double from 200, 50, 300 and 50.
             const int32_t max[NUMAMMO] = {400, 100, 600, 100};
             // One clip of each type goes on top of the old limits: 200 + 10, 50 + 4, 300 + 20 and
             // 50 + 1.
             const int32_t ammo[NUMAMMO] = {210, 54, 320, 51};
             for (int t = 0; t < NUMAMMO; ++t)
             {
                 EXPECT_EQ(p.max_ammo[t], max[t]);
                 EXPECT_EQ(p.ammo[t], ammo[t]);
             }
             EXPECT_EQ(p.backpack, 1);
         }},
        {"chaingun", MT_CHAINGUN, [](player_t &) {}, true, "You got the chaingun!",
         [](const player_t &p) {
             EXPECT_EQ(p.weapons_owned[wp_chaingun], 1);
             EXPECT_EQ(p.pending_weapon, wp_chaingun);
             // A new weapon brings two clips: 50 + 2 x 10.
             EXPECT_EQ(p.ammo[am_clip], 70);
         }},
        {"chaingun owned, bullets full", MT_CHAINGUN,
         [](player_t &p) {
             // With the weapon owned and the bullets full there is nothing to gain, so the
             // chaingun stays on the floor. Either one alone would leave something to give.
             p.weapons_owned[wp_chaingun] = 1;
             p.ammo[am_clip] = 200;
         },
         false, "", [](const player_t &) {}},
        {"chainsaw owned", MT_CHAINSAW, [](player_t &p) { p.weapons_owned[wp_chainsaw] = 1; },
         false, "", [](const player_t &) {}},
        {"blue card", MT_BLUECARD, [](player_t &) {}, true, "Picked up a blue keycard.",
         [](const player_t &p) { EXPECT_EQ(p.cards[0], 1); }},
        {"red skull", MT_REDSKULL, [](player_t &) {}, true, "Picked up a red skull key.",
         [](const player_t &p) { EXPECT_EQ(p.cards[5], 1); }},
        {"yellow card held", MT_YELLOWCARD, [](player_t &p) { p.cards[1] = 1; }, true, "",
         [](const player_t &) {}},
        {"sceptre", MT_SCEPTRE, [](player_t &) {}, true, "Picked up an evil sceptre.",
         [](const player_t &) {}},
    };

    HeardSounds sounds;
    for (const pickup_case_t &c : cases)
    {
        SCOPED_TRACE(c.what);
        sounds.Clear();
        // Rebirth resets health, armour, ammunition, weapons, cards and powers, so no row sees
        // what an earlier one gave.
        G_PlayerReborn(0);
        // The reborn record has lost its link to the body, and both the touch and the invisibility
        // check need it.
        player_->mobj = body_;
        // Rebirth does not touch the body, so the shadow left by the invisibility row has to be
        // cleared by hand.
        body_->flags &= ~MF_SHADOW;
        c.setup(*player_);
        // The setups change only the player's health. The body must follow before the touch, or
        // the comparison of the two afterwards would fail for rows such as the refused ones.
        body_->health = player_->health;

        EXPECT_EQ(Touch(c.type), c.taken);
        EXPECT_EQ(Message(player_), c.message);
        // What is taken sounds, once; what is left is silent.
        EXPECT_EQ(sounds.Everywhere().size(), c.taken ? 1u : 0u);
        EXPECT_EQ(body_->health, player_->health);
        c.check(*player_);
        if (!P_ThinkerRemoved(&item_->thinker))
        {
            // Items that were refused would pile up on the player's spot, so they are removed
            // before the next row.
            P_RemoveMobj(item_);
        }
    }
}

// The same item can sound different by game version: a power-up has its own sound in 1.9 but the
// common item sound in 1.2. The player is not reborn between rows, so each row is chosen to yield
// something even after the ones before it.
TEST_F(Inter, PickupSoundsByKind)
{
    const struct
    {
        gameversion_t version;
        int32_t type;
        int sound;
    } cases[] = {
        {version_zarn_1_9, MT_CLIP, sfx_itemup},
        {version_zarn_1_9, MT_INV, sfx_getpow},
        {version_zarn_1_2, MT_INV, sfx_itemup},
        {version_zarn_1_9, MT_CHAINGUN, sfx_wpnup},
    };
    HeardSounds sounds;
    for (const auto &c : cases)
    {
        sounds.Clear();
        // Must be set before the touch, because the sound is picked at that moment.
        gameversion = c.version;
        ASSERT_TRUE(Touch(c.type)) << c.type;
        EXPECT_EQ(sounds.Everywhere(), std::vector<int>{c.sound}) << c.type;
    }
}

// The counterpart to the refused row in the pickup table: the same item is taken once gamemode is
// commercial. Armour of 50 is set to 200 and its type goes from none to blue.
TEST_F(Inter, MegasphereInTheCommercialGame)
{
    gamemode = mode_commercial;
    player_->armor_points = 50;
    EXPECT_TRUE(Touch(MT_MEGA));
    EXPECT_EQ(player_->health, 200);
    EXPECT_EQ(body_->health, 200);
    EXPECT_EQ(player_->armor_points, 200);
    EXPECT_EQ(player_->armor_type, 2);
    EXPECT_EQ(Message(player_), "MegaSphere!");
}

TEST_F(Inter, PickupCountsItemsAndCapsTheFlash)
{
    // A pickup adds 6 to the flash, so 137 would reach 143 and is held at 140. A start of 134 or
    // less would not show the cap.
    player_->bonus_count = 137;
    // The count hangs on this flag in the thing table. The assertion makes a changed table show up
    // here and not as a puzzling wrong count below.
    ASSERT_TRUE(mobjinfo[MT_HEALTHBONUS].flags & MF_COUNTITEM);
    EXPECT_TRUE(Touch(MT_HEALTHBONUS));
    EXPECT_EQ(player_->item_count, 1);
    EXPECT_EQ(player_->bonus_count, 140);

    EXPECT_TRUE(Touch(MT_CLIP));
    EXPECT_EQ(player_->item_count, 1);  // clips are not counted
}

TEST_F(Inter, MessagesFollowTheMessageSettings)
{
    // The setting hides the text only; the clip is still taken.
    msg_show = 0;
    EXPECT_TRUE(Touch(MT_CLIP));
    EXPECT_EQ(player_->message, nullptr);
    // The sceptre and the bible write the line directly.
    EXPECT_TRUE(Touch(MT_BIBLE));
    EXPECT_EQ(Message(player_), "Picked up an unholy bible.");

    msg_show = 1;
    // This setting holds back ordinary messages even while msg_show is on.
    ultimatemsg = 1;
    // The bible's line is still in the record and would hide whether the clip wrote anything.
    player_->message = nullptr;
    EXPECT_TRUE(Touch(MT_CLIP));
    EXPECT_EQ(player_->message, nullptr);
    ultimatemsg = 0;
    EXPECT_TRUE(Touch(MT_CLIP));
    // With both settings open again the message appears and its timer is started.
    EXPECT_EQ(player_->message_tics, 140);
}

TEST_F(Inter, PickupNeedsALivePlayerWithinReach)
{
    mobj_t *item = Spawn(MT_MEDIKIT, 100, 100);
    // At 50 health the medikit is wanted, so a refusal below can come only from the height. Both
    // copies of the health are set together.
    player_->health = body_->health = 50;

    item->z = body_->z + body_->height + 1;  // above the head
    P_TouchSpecialThing(item, body_);
    item->z = body_->z - 8 * U - 1;          // too far below the feet
    P_TouchSpecialThing(item, body_);
    EXPECT_FALSE(P_ThinkerRemoved(&item->thinker));
    EXPECT_EQ(player_->health, 50);

    item->z = body_->z + body_->height;      // the edges of the reach take it
    P_TouchSpecialThing(item, body_);
    EXPECT_TRUE(P_ThinkerRemoved(&item->thinker));

    // A monster patched to pick things up gets nothing.
    mobj_t *monster = Spawn(MT_POSSESSED, 100, 100);
    // The flag alone is not enough: the monster has no player behind it who could receive the
    // clip.
    monster->flags |= MF_PICKUP;
    mobj_t *clip = Spawn(MT_CLIP, 100, 100);
    P_TouchSpecialThing(clip, monster);
    EXPECT_FALSE(P_ThinkerRemoved(&clip->thinker));

    // Nor does a dead player.
    body_->health = 0;
    // Only the body's health is 0 here; the player's record still holds 75 after the medikit. The
    // body is what decides. The clip is the one the monster left, so it is known to be there.
    P_TouchSpecialThing(clip, body_);
    EXPECT_FALSE(P_ThinkerRemoved(&clip->thinker));
}

// In a net game Touch returning false does not mean that nothing was given. The key or weapon goes
// to the player and the item stays for the others, so these checks look at the player's record.
TEST_F(Inter, KeysAndWeaponsStayForTheOthersInANetGame)
{
    netgame = 1;

    EXPECT_FALSE(Touch(MT_BLUECARD));
    EXPECT_EQ(player_->cards[0], 1);
    EXPECT_EQ(Message(player_), "Picked up a blue keycard.");
    // The flash rises by 6 for the first touch. The same 6 after the second touch shows that a
    // held key ends the pickup early.
    EXPECT_EQ(player_->bonus_count, 6);

    // Held already: neither taken nor announced.
    player_->message = nullptr;
    EXPECT_FALSE(Touch(MT_BLUECARD));
    EXPECT_EQ(player_->message, nullptr);
    EXPECT_EQ(player_->bonus_count, 6);

    // A weapon is given once, with two clips and its sound, and stays.
    HeardSounds sounds;
    EXPECT_FALSE(Touch(MT_SHOTGUN));
    EXPECT_EQ(player_->weapons_owned[wp_shotgun], 1);
    EXPECT_EQ(player_->pending_weapon, wp_shotgun);
    // Two clips of 4 shells, starting from none.
    EXPECT_EQ(player_->ammo[am_shell], 8);
    EXPECT_EQ(Message(player_), "You got the shotgun!");
    EXPECT_EQ(sounds.Everywhere(), std::vector<int>{sfx_wpnup});
    sounds.Clear();
    EXPECT_FALSE(Touch(MT_SHOTGUN));
    EXPECT_EQ(player_->ammo[am_shell], 8);
    EXPECT_TRUE(sounds.Everywhere().empty());

    // Deathmatch gives five clips; a dropped weapon is taken as usual.
    deathmatch = 1;
    EXPECT_FALSE(Touch(MT_CHAINGUN));
    // The 50 bullets the player began with and five clips of 10.
    EXPECT_EQ(player_->ammo[am_clip], 50 + 50);
    // The dropped flag overrides the rule that weapons stay, so this one disappears.
    EXPECT_TRUE(Touch(MT_SUPERSHOTGUN, true));

    // The second deathmatch mode takes placed weapons too.
    deathmatch = 2;
    EXPECT_TRUE(Touch(MT_LAUNCHER));
}

// Two rules combine: a drop halves the amount, and skills 0 and 4 double it. A dropped clip on
// skill 4 therefore comes back to 10, that is 10 / 2 x 2.
TEST_F(Inter, AmmoAmountsBySkillAndDrop)
{
    struct ammo_case_t
    {
        int32_t skill;
        int32_t type;
        bool dropped;
        int32_t ammo_type;
        int32_t gain;
    };
    const ammo_case_t cases[] = {
        {2, MT_CLIP, false, am_clip, 10},
        {2, MT_CLIP, true, am_clip, 5},
        {4, MT_CLIP, true, am_clip, 10},
        {0, MT_CLIP, false, am_clip, 20},
        {2, MT_SHOTGUN, true, am_shell, 4},  // two clips, halved
        {2, MT_ROCKETAMMO, true, am_misl, 1},  // half of one is still one
    };
    for (const ammo_case_t &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "skill " << c.skill << " type " << c.type);
        // A reborn player owns no shotgun and has room in every pouch, so the whole gain shows up.
        G_PlayerReborn(0);
        player_->mobj = body_;
        gameskill = c.skill;
        // Read after the rebirth, since bullets start at 50 and not at 0. Only the difference is
        // compared.
        const int32_t before = player_->ammo[c.ammo_type];
        EXPECT_TRUE(Touch(c.type, c.dropped));
        EXPECT_EQ(player_->ammo[c.ammo_type] - before, c.gain);
    }
}

// Ammunition gained for an empty pouch may bring up the weapon that uses it, if the one in hand is
// weak. Fist and pistol both give way to shotgun and plasma, but only the fist gives way to the
// chaingun, the pistol or the missile launcher.
TEST_F(Inter, EmptyPouchSwitchesAwayFromWeakWeapons)
{
    struct switch_case_t
    {
        int32_t ready;
        int32_t owned;  // besides fist and pistol
        int32_t ammo_type;
        // Anything above 0 stops the switch, since a player with ammunition is taken to have
        // chosen the weapon in hand.
        int32_t old_ammo;
        int32_t pending;
    };
    const switch_case_t cases[] = {
        {wp_fist, wp_chaingun, am_clip, 0, wp_chaingun},
        {wp_fist, wp_fist, am_clip, 0, wp_pistol},
        {wp_fist, wp_chaingun, am_clip, 5, wp_nochange},  // the pouch was not empty
        {wp_pistol, wp_chaingun, am_clip, 0, wp_nochange},
        {wp_pistol, wp_shotgun, am_shell, 0, wp_shotgun},
        {wp_chaingun, wp_shotgun, am_shell, 0, wp_nochange},
        {wp_pistol, wp_plasma, am_cell, 0, wp_plasma},
        {wp_fist, wp_missile, am_misl, 0, wp_missile},
        {wp_pistol, wp_missile, am_misl, 0, wp_nochange},
    };
    for (const switch_case_t &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "ready " << c.ready << " ammo " << c.ammo_type);
        G_PlayerReborn(0);
        player_->ready_weapon = c.ready;
        // Rebirth may leave a weapon pending. Clearing it means that a weapon found afterwards was
        // put there by P_GiveAmmo.
        player_->pending_weapon = wp_nochange;
        // In the second row this marks the fist, which is owned already, so the chaingun is absent
        // and the pistol is the best choice for bullets.
        player_->weapons_owned[c.owned] = 1;
        player_->ammo[c.ammo_type] = c.old_ammo;
        EXPECT_TRUE(P_GiveAmmo(player_, c.ammo_type, 1, 0));
        EXPECT_EQ(player_->pending_weapon, c.pending);
    }

    // The type for weapons without ammunition is refused quietly, unlike the out-of-range types,
    // which end the program.
    EXPECT_FALSE(P_GiveAmmo(player_, am_noammo, 1, 0));
}

// Each expectation runs its statement in a child process, which must exit with 255 and print the
// given text. The parent goes on with its state untouched.
TEST_F(Inter, BadPickupsAndAmmoTypesAreFatal)
{
    // Set before the expectations so that the child processes start with these arguments.
    SetArgs({"test", "-nogui"});
    EXPECT_EXIT(Touch(MT_BARREL), ::testing::ExitedWithCode(255),
                "P_SpecialThing: Unknown gettable thing");
    // 4 lies just past the last ammunition type and -1 just before the first, so both ends of the
    // range check are covered.
    EXPECT_EXIT(P_GiveAmmo(player_, 4, 1, 0), ::testing::ExitedWithCode(255),
                "P_GiveAmmo: bad type 4");
    EXPECT_EXIT(P_GiveAmmo(player_, -1, 1, 0), ::testing::ExitedWithCode(255),
                "P_GiveAmmo: bad type -1");
}

// ---- Damage ----

TEST_F(Inter, ArmourAbsorbsItsShare)
{
    // Damage and armour before the hit, then what is left. With green armour a hit of 30 loses 10
    // to the armour and 20 to the health. With 2 points against a hit of 9 the share would be 3,
    // but only 2 can be absorbed, so 7 reach the health and 93 remain.
    struct armour_case_t
    {
        int32_t type, points, damage;
        int32_t health, points_left, type_left;
    };
    const armour_case_t cases[] = {
        {0, 0, 10, 90, 0, 0},
        {1, 100, 30, 80, 90, 1},   // green takes a third
        {2, 100, 30, 85, 85, 2},   // blue takes half
        {1, 2, 9, 93, 0, 0},       // the last points go, and the armour with them
        {2, 5, 10, 95, 0, 0},      // exactly used up
    };
    for (const armour_case_t &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " points " << c.points);
        G_PlayerReborn(0);
        player_->mobj = body_;
        // The body keeps the health from the row before, since only the player's record is reborn.
        body_->health = 100;
        player_->armor_type = c.type;
        player_->armor_points = c.points;
        // Neither inflictor nor source is given, so there is no thrust and no attacker, only the
        // loss of health.
        P_DamageMobj(body_, nullptr, nullptr, c.damage);
        EXPECT_EQ(player_->health, c.health);
        EXPECT_EQ(body_->health, c.health);
        EXPECT_EQ(player_->armor_points, c.points_left);
        EXPECT_EQ(player_->armor_type, c.type_left);
    }
}

TEST_F(Inter, PlayerDamageRules)
{
    mobj_t *imp = Spawn(MT_TROOP, 300, 100);

    gameskill = 0;
    // The imp is the source but not the inflictor: it is remembered as the attacker without
    // pushing the player.
    P_DamageMobj(body_, nullptr, imp, 10);
    EXPECT_EQ(player_->health, 95);  // halved on the easiest skill
    EXPECT_EQ(player_->attacker, imp);
    gameskill = 2;

    // God mode and invulnerability stop everything below 1000.
    player_->cheat_flags = CF_GODMODE;
    // 999 is the largest damage that the two protections stop.
    P_DamageMobj(body_, nullptr, nullptr, 999);
    EXPECT_EQ(player_->health, 95);
    // The cheat goes off before the power goes on, so that each is shown to protect by itself.
    player_->cheat_flags = 0;
    player_->powers[0] = 100;
    P_DamageMobj(body_, nullptr, nullptr, 999);
    EXPECT_EQ(player_->health, 95);

    // A telefrag kills anyway.
    P_DamageMobj(body_, body_, body_, 10000);
    EXPECT_EQ(player_->health, 0);
    // Health stops at 0, while display_health keeps the full sum, here -9905.
    EXPECT_EQ(player_->display_health, 95 - 10000);
    EXPECT_EQ(player_->player_state, PST_DEAD);
    EXPECT_TRUE(body_->flags & MF_CORPSE);
}

// Two separate causes hold the health at 1: a cheat and the special of the sector under the
// player. The real loss still shows in display_health, 100 - 150 = -50.
TEST_F(Inter, UndyingAndNoKillSectorsKeepThePlayerAlive)
{
    player_->cheat_flags = CF_BUDDHA;
    P_DamageMobj(body_, nullptr, nullptr, 150);
    EXPECT_EQ(player_->health, 1);
    EXPECT_EQ(body_->health, 1);
    EXPECT_EQ(player_->display_health, -50);
    EXPECT_EQ(player_->player_state, PST_LIVE);
    EXPECT_EQ(StateOf(body_), mobjinfo[MT_PLAYER].pain_state);  // pain, not death

    // The cheat must be off for the second half, otherwise it would save the player and the sector
    // would go untested.
    player_->cheat_flags = 0;
    player_->health = body_->health = 100;
    body_->subsector->sector->special = 11;
    P_DamageMobj(body_, nullptr, nullptr, 150);
    body_->subsector->sector->special = 0;
    EXPECT_EQ(player_->health, 1);
    EXPECT_EQ(player_->player_state, PST_LIVE);
}

// The tint grows with the damage. The smooth palette gives it a lower bound of 16, and it is held
// at 100 from above.
TEST_F(Inter, DamageTintIsCapped)
{
    P_DamageMobj(body_, nullptr, nullptr, 3);
    EXPECT_EQ(player_->damage_count, 3);
    vis_smooth_palette = 1;
    player_->damage_count = 0;
    P_DamageMobj(body_, nullptr, nullptr, 3);
    EXPECT_EQ(player_->damage_count, 16);  // visible even for a scratch
    // Enough health to live through 150 damage. The tint would otherwise reach 16 + 150 = 166.
    player_->health = body_->health = 1000;
    P_DamageMobj(body_, nullptr, nullptr, 150);
    EXPECT_EQ(player_->damage_count, 100);
}

// The push is damage x 819200 / mass, where 819200 is an eighth of a map unit times 100. A hit of
// 10 on mass 100 gives 81920, or 1.25 units per tic.
TEST_F(Inter, ThrustPushesAwayFromTheInflictor)
{
    struct thrust_case_t
    {
        const char *what;
        int32_t damage;
        int32_t mass;
        bool saw;
        bool noclip;
        fixed_t thrust;  // along +x
    };
    const thrust_case_t cases[] = {
        {"a hit", 10, 100, false, false, 10 * 819200 / 100},
        // 10000 x 819200 wraps at 32 bits before the division.
        {"a telefrag", 10000, 100, false, false,
         static_cast<int32_t>(static_cast<uint32_t>(10000u * 819200u)) / 100},
        {"a patched mass of 0", 10, 0, false, false, 0},
        {"a chainsaw", 10, 100, true, false, 0},
        {"a ghost", 10, 100, false, true, 0},
    };
    // A player is needed as the source, because the chainsaw's exemption depends on the weapon
    // that the source's player holds. Standing due west of the target makes the angle 0.
    mobj_t *gunner = Spawn(MT_PLAYER, 200, 300);
    playeringame[1] = 1;
    G_PlayerReborn(1);
    gunner->player = &players[1];
    players[1].mobj = gunner;

    for (const thrust_case_t &c : cases)
    {
        SCOPED_TRACE(c.what);
        // Patched in the shared table, which TearDown restores. The row with mass 0 expects no
        // push at all, where a plain division would fail.
        mobjinfo[MT_POSSESSED].mass = c.mass;
        mobj_t *target = Spawn(MT_POSSESSED, 300, 300);
        // Far more than the 10000 of the telefrag, so the target survives and no death rule can
        // alter its momentum.
        target->health = 100000;
        if (c.noclip)
        {
            target->flags |= MF_NOCLIP;
        }
        players[1].ready_weapon = c.saw ? wp_chainsaw : wp_pistol;

        P_DamageMobj(target, gunner, gunner, c.damage);
        // The expected value goes through the same table and the same FixedMul as the game's own
        // push, so rounding cannot make the two differ.
        EXPECT_EQ(target->mom_x, FixedMul(c.thrust, finecosine[0]));
        EXPECT_EQ(target->mom_y, FixedMul(c.thrust, finesine[0]));
    }
}

TEST_F(Inter, AWeakKillFromFarBelowMayThrowTheBodyForward)
{
    // A weak hit (below 40) that kills, from more than 64 units below,
    // draws one number; an odd one throws the body toward the inflictor
    // four times as hard.
    const fixed_t thrust = 10 * 819200 / 100;
    // Kills a fresh zombie from a chosen height with the random stream set to index. It returns
    // the sideways momentum and how many numbers were drawn.
    auto kill = [&](fixed_t height, int index) {
        mobj_t *inflictor = Spawn(MT_TROOP, 200, 300);
        mobj_t *target = Spawn(MT_POSSESSED, 300, 300);
        target->z = WrapAdd(inflictor->z, height);
        // 10 damage against 5 health kills and is still far below 40, as the throw requires.
        target->health = 5;
        p_rndindex = index;
        P_DamageMobj(target, inflictor, inflictor, 10);
        EXPECT_TRUE(target->flags & MF_CORPSE);
        return std::pair<fixed_t, int>(target->mom_x, p_rndindex - index);
    };

    int odd = 0;
    // A draw moves the index on first and then reads, so the number that comes next is at index +
    // 1. The loop finds a start whose next number is odd, and the one below does the same for an
    // even number.
    while ((rndtable[(odd + 1) & 0xFF] & 1) == 0)
    {
        ++odd;
    }
    int even = 0;
    while ((rndtable[(even + 1) & 0xFF] & 1) != 0)
    {
        ++even;
    }

    // One fixed-point step above 64 units is the least height that allows the throw.
    const auto thrown = kill(64 * U + 1, odd);
    // The angle is turned half round and the push is four times 81920, or 5 units per tic toward
    // the inflictor.
    EXPECT_EQ(thrown.first, FixedMul(4 * thrust, finecosine[ANG180 >> ANGLETOFINESHIFT]));
    const auto pushed = kill(64 * U + 1, even);
    EXPECT_EQ(pushed.first, FixedMul(thrust, finecosine[0]));
    // Exactly 64 units below: no throw and no draw for it.
    const auto level = kill(64 * U, odd);
    EXPECT_EQ(level.first, FixedMul(thrust, finecosine[0]));
    EXPECT_EQ(level.second + 1, thrown.second);
}

// A hurt monster turns on the source unless it is still held to an earlier target, and a new
// target starts a hold of 100. The rows change one condition at a time.
TEST_F(Inter, PainAndInfighting)
{
    struct fight_case_t
    {
        const char *what;
        int32_t target_type;
        int32_t hold;
        int32_t source_type;  // -1: none, -2: the target itself
        gameversion_t version;
        bool retargets;
    };
    const fight_case_t cases[] = {
        {"turns on its attacker", MT_TROOP, 0, MT_POSSESSED, version_zarn_1_9, true},
        {"busy with another", MT_TROOP, 50, MT_POSSESSED, version_zarn_1_9, false},
        {"an arch-vile is never busy", MT_VILE, 50, MT_POSSESSED, version_zarn_1_9, true},
        {"never at an arch-vile", MT_TROOP, 0, MT_VILE, version_zarn_1_9, false},
        {"no source", MT_TROOP, 0, -1, version_zarn_1_9, false},
        {"its own blast", MT_TROOP, 0, -2, version_zarn_1_9, false},
        {"its own blast in 1.2", MT_TROOP, 0, -2, version_zarn_1_2, true},
    };
    for (const fight_case_t &c : cases)
    {
        SCOPED_TRACE(c.what);
        gameversion = c.version;
        // Random numbers run from 0 to 255, so a chance of 256 is above all of them.
        mobjinfo[c.target_type].pain_chance = 256;  // always
        mobj_t *target = Spawn(c.target_type, 300, 300);
        target->health = 10000;
        target->target_hold = c.hold;
        // Starts above 0, so that the check for 0 afterwards shows the hit has woken the monster.
        target->reaction_time = 8;
        // The two negative codes are resolved here because the target exists only once the row is
        // running.
        mobj_t *source = c.source_type == -1   ? nullptr
                         : c.source_type == -2 ? target
                                               : Spawn(c.source_type, 200, 300);

        P_DamageMobj(target, source, source, 1);

        EXPECT_TRUE(target->flags & MF_JUSTHIT);
        EXPECT_EQ(target->reaction_time, 0);
        if (c.retargets)
        {
            EXPECT_EQ(target->target, source);
            EXPECT_EQ(target->target_hold, 100);
        }
        else
        {
            EXPECT_EQ(target->target, nullptr);
            EXPECT_EQ(target->target_hold, c.hold);
        }
    }

    // A monster woken in its spawn state by a hit that causes no pain
    // starts chasing (its chase may at once turn into an attack).
    mobjinfo[MT_POSSESSED].pain_chance = 0;
    mobj_t *sleeper = Spawn(MT_POSSESSED, 300, 200);
    P_DamageMobj(sleeper, body_, body_, 1);
    EXPECT_NE(StateOf(sleeper), mobjinfo[MT_POSSESSED].spawn_state);
    EXPECT_EQ(sleeper->target, body_);
    EXPECT_FALSE(sleeper->flags & MF_JUSTHIT);

    // Nothing happens to what cannot be shot or is dead.
    mobj_t *barrel = Spawn(MT_BARREL, 300, 250);
    // Without this flag 100 damage would destroy the barrel, whose health is 20.
    barrel->flags &= ~MF_SHOOTABLE;
    P_DamageMobj(barrel, body_, body_, 100);
    EXPECT_EQ(barrel->health, 20);
}

// ---- Death ----

TEST_F(Inter, KillMakesACorpseCountsItAndDropsItsItem)
{
    mobj_t *zombie = Spawn(MT_POSSESSED, 300, 300);
    // 25 damage takes the zombie from 20 to -5, a plain death and not an extreme one.
    P_DamageMobj(zombie, body_, body_, 25);

    EXPECT_TRUE(zombie->flags & MF_CORPSE);
    EXPECT_TRUE(zombie->flags & MF_DROPOFF);
    EXPECT_FALSE(zombie->flags & MF_SHOOTABLE);
    // A corpse keeps a quarter of the height, 14 units.
    EXPECT_EQ(zombie->height, 56 * U / 4);
    EXPECT_EQ(zombie->torque_tics, 525);
    EXPECT_EQ(StateOf(zombie), mobjinfo[MT_POSSESSED].death_state);
    // The first death state is shortened by a random amount but must last at least one tic.
    EXPECT_GE(zombie->tics, 1);
    EXPECT_EQ(player_->kill_count, 1);
    EXPECT_EQ(totalkilled, 1);

    mobj_t *clip = nullptr;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        auto *mo = reinterpret_cast<mobj_t *>(t);
        // The list holds other thinkers too, such as moving floors. The function is compared
        // first, because type may be read only when the thinker really is a map object.
        if (t->think_fn == P_MobjThinker && mo->type == MT_CLIP)
        {
            clip = mo;
        }
    }
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->flags & MF_DROPPED);
    EXPECT_EQ(clip->x, zombie->x);
    EXPECT_EQ(clip->z, clip->floor_z);

    // A dropped clip holds half a clip.
    P_TouchSpecialThing(clip, body_);
    // The 50 bullets from the start and 5 from the halved clip.
    EXPECT_EQ(player_->ammo[am_clip], 55);
}

// Kills go to the player who made them, and a monster's kill to player 0 only when netgame is off.
// Frags are kept by killer and victim, frags[victim], so a death by the world is entered in the
// player's own row.
TEST_F(Inter, KillCountsAndFragsByCulprit)
{
    mobj_t *imp = Spawn(MT_TROOP, 300, 300);

    // A monster's kill counts for the first player outside network games.
    P_DamageMobj(Spawn(MT_POSSESSED, 300, 200), imp, imp, 100);
    EXPECT_EQ(player_->kill_count, 1);
    EXPECT_EQ(totalkilled, 1);
    // From here on a monster's kill changes neither counter.
    netgame = 1;
    P_DamageMobj(Spawn(MT_POSSESSED, 300, 220), imp, imp, 100);
    EXPECT_EQ(player_->kill_count, 1);
    EXPECT_EQ(totalkilled, 1);

    // Player 2 fragging player 1; the world killing player 1 (a suicide
    // frag); a monster killing player 1 (nothing).
    mobj_t *other = SpawnPlayer(1, 200, 100);
    P_DamageMobj(body_, other, other, 10000);
    EXPECT_EQ(players[1].frags[0], 1);

    // The old body is a corpse and cannot be killed again, so slot 0 gets a new one. The frags are
    // kept through the rebirth, which lets the later checks compare totals.
    SpawnPlayer(0, 150, 100);
    body_ = players[0].mobj;
    P_DamageMobj(body_, nullptr, nullptr, 10000);
    EXPECT_EQ(players[0].frags[0], 1);

    SpawnPlayer(0, 150, 120);
    body_ = players[0].mobj;
    P_DamageMobj(body_, imp, imp, 10000);
    // A death caused by a monster leaves both earlier frags as they were.
    EXPECT_EQ(players[0].frags[0], 1);
    EXPECT_EQ(players[1].frags[0], 1);
}

// An extreme death needs health strictly below the limit. The zombie's 20 health less 41 is -21,
// below -20, while 40 damage ends exactly at -20 and stays plain. With the limit patched to -5, 26
// damage is enough at -6.
TEST_F(Inter, DeathStateAndCorpseFlags)
{
    struct death_case_t
    {
        const char *what;
        int32_t type;
        int32_t damage;     // to a fresh monster
        int32_t gib_health; // patched; 0 keeps the table's
        bool extreme;
    };
    const death_case_t cases[] = {
        {"plain", MT_POSSESSED, 30, 0, false},
        {"below minus its spawn health", MT_POSSESSED, 41, 0, true},
        {"exactly minus its spawn health", MT_POSSESSED, 40, 0, false},
        {"below a patched gib health", MT_POSSESSED, 26, -5, true},
        {"no extreme death to pick", MT_SKULL, 1000, 0, false},
    };
    for (const death_case_t &c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.gib_health != 0)
        {
            mobjinfo[c.type].gib_health = c.gib_health;
        }
        mobj_t *mo = Spawn(c.type, 300, 300);
        P_DamageMobj(mo, nullptr, nullptr, c.damage);
        // The lost soul has no extreme death state, so even 1000 damage must end in the ordinary
        // one.
        EXPECT_EQ(StateOf(mo), c.extreme ? mobjinfo[c.type].xdeath_state
                                         : mobjinfo[c.type].death_state);
        // Put back at once, so the patch affects only its own row.
        mobjinfo[c.type].gib_health = saved_info_[static_cast<size_t>(c.type)].gib_health;
    }

    // A lost soul stays weightless; a cacodemon falls.
    mobj_t *skull = Spawn(MT_SKULL, 300, 200);
    mobj_t *head = Spawn(MT_HEAD, 300, 400);
    P_DamageMobj(skull, nullptr, nullptr, 1000);
    P_DamageMobj(head, nullptr, nullptr, 1000);
    EXPECT_TRUE(skull->flags & MF_NOGRAVITY);
    EXPECT_FALSE(head->flags & MF_NOGRAVITY);
    EXPECT_FALSE(head->flags & MF_FLOAT);
}

TEST_F(Inter, NoDropsInTheFruxGame)
{
    gameversion = version_frux;
    P_DamageMobj(Spawn(MT_SHOTGUY, 300, 300), nullptr, nullptr, 100);
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        EXPECT_NE(reinterpret_cast<mobj_t *>(t)->type, MT_SHOTGUN);
    }
}

// The thrown drop must take its random numbers from elsewhere. If it used the simulation's stream,
// turning the option on would shift all later draws.
TEST_F(Inter, TossedDropsLeaveTheSimulationStreamAlone)
{
    int32_t draws[2];
    mobj_t *gun = nullptr;
    for (int toss = 0; toss < 2; ++toss)
    {
        phys_toss_drop = toss;
        // Both kills begin at the same index, which makes the end positions comparable.
        p_rndindex = 0;
        mobj_t *guy = Spawn(MT_SHOTGUY, 300, 300 + 100 * toss);
        P_DamageMobj(guy, nullptr, nullptr, 100);
        draws[toss] = p_rndindex;
        for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
        {
            auto *mo = reinterpret_cast<mobj_t *>(t);
            if (mo->type == MT_SHOTGUN)
            {
                // New thinkers join at the end of the list, so the last match is the newest gun.
                gun = mo;
            }
        }
    }
    EXPECT_EQ(draws[0], draws[1]);
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(gun->flags & MF_DROPPED);
    EXPECT_GT(gun->z, gun->floor_z);  // thrown from the corpse's middle
    EXPECT_GE(gun->mom_z, 2 * U);

    // Recorded games keep the drop on the floor.
    demorecording = 1;
    P_DamageMobj(Spawn(MT_SHOTGUY, 200, 200), nullptr, nullptr, 100);
    // Cleared here because TearDown does not reset this flag.
    demorecording = 0;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        auto *mo = reinterpret_cast<mobj_t *>(t);
        if (mo->type == MT_SHOTGUN)
        {
            gun = mo;
        }
    }
    EXPECT_EQ(gun->z, gun->floor_z);
    EXPECT_EQ(gun->mom_z, 0);
}

TEST_F(Inter, PlayerDeath)
{
    // A running visor decides the colormap at death: 1 with it, as checked here, and 0 for the
    // second body, which has none.
    player_->powers[5] = 100;
    automapactive = 1;
    P_DamageMobj(body_, nullptr, nullptr, 200);
    EXPECT_EQ(player_->player_state, PST_DEAD);
    EXPECT_FALSE(body_->flags & MF_SOLID);
    EXPECT_EQ(player_->centering, 1);
    EXPECT_EQ(player_->bonus_count, 0);
    EXPECT_EQ(player_->fixed_colormap, 1);
    EXPECT_EQ(automapactive, 0);

    // During demo playback the automap stays.
    SpawnPlayer(0, 150, 100);
    body_ = players[0].mobj;
    automapactive = 1;
    // The second death differs in this flag, and the map that closed before now stays open.
    demoplayback = 1;
    P_DamageMobj(body_, nullptr, nullptr, 200);
    EXPECT_EQ(player_->fixed_colormap, 0);
    EXPECT_EQ(automapactive, 1);
}

// With the option on, a double-barrel kill at close range gives the extreme death whatever health
// is left. The imp's 60 less 70 is only -10, far from the -60 it would otherwise have to pass.
TEST_F(Inter, DoubleBarrelTearsApartAtPointBlank)
{
    for (const int on : {0, 1})
    {
        SCOPED_TRACE(on);
        phys_ssg_tear_monsters = on;
        player_->ready_weapon = wp_supershotgun;
        // 40 units from the player, with the second imp on the spot where the first one died.
        mobj_t *imp = Spawn(MT_TROOP, 140, 100);
        imp->target = body_;
        // 70 damage to 60 health would not be an extreme death by itself.
        P_DamageMobj(imp, body_, body_, 70);
        EXPECT_EQ(StateOf(imp), on ? mobjinfo[MT_TROOP].xdeath_state
                                   : mobjinfo[MT_TROOP].death_state);
    }

    // Not from afar.
    mobj_t *far = Spawn(MT_TROOP, 300, 300);
    far->target = body_;
    P_DamageMobj(far, body_, body_, 70);
    EXPECT_EQ(StateOf(far), mobjinfo[MT_TROOP].death_state);
}

}  // namespace
