// The Mirel game tables: their sizes, that every reference between them
// resolves, that no chain of zero-tic states loops, and exact rows that
// maps, scripts, saves and recorded games address by number.

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <vector>

#include "d_player.h"
#include "info.h"
#include "p_action.h"
#include "p_mobj.h"
#include "sounds.h"

namespace
{

// Pins the table sizes, the number of state rows that run an action and the number of distinct
// routines behind them. The set drops repeats, so 1033 rows with an action reduce to 226 routines.
// Adding, removing or repointing a row can shift one count and not the other, which is why both
// are checked.
TEST(MirelTables, SizesAndActionCounts)
{
    EXPECT_EQ(NUMSTATES, 2846);
    EXPECT_EQ(NUMMOBJTYPES, 398);
    EXPECT_EQ(NUMSPRITES, 300);
    int with_action = 0;
    std::set<actionf_t> routines;
    for (const state_t &s : states)
    {
        if (s.action)
        {
            with_action++;
            routines.insert(s.action);
        }
    }
    EXPECT_EQ(with_action, 1033);
    EXPECT_EQ(routines.size(), 226u);
    // The name array holds one entry more than NUMSPRITES: index 300 is the null that ends the
    // list, and the real names run from 0 to 299.
    EXPECT_EQ(sprnames[NUMSPRITES], nullptr);
    for (int i = 0; i < NUMSPRITES; i++)
    {
        // A fatal check, because strlen on a null name would crash the run instead of reporting
        // the index.
        ASSERT_NE(sprnames[i], nullptr) << i;
        // Also fatal: the loop below reads four characters without looking for the terminator.
        ASSERT_EQ(std::strlen(sprnames[i]), 4u) << i;
        for (int c = 0; c < 4; c++)
            EXPECT_TRUE(std::isupper(sprnames[i][c]) || std::isdigit(sprnames[i][c])) << sprnames[i];
    }
    EXPECT_STREQ(sprnames[0], "MAN1");
    EXPECT_STREQ(sprnames[SPR_PLAY], "PLAY");
    EXPECT_STREQ(sprnames[299], "ABAT");
}

// Checks that the fields of each row stay inside the tables they index. The checks are fatal so
// that one shifted table reports its first bad row rather than thousands.
TEST(MirelTables, EveryStateResolves)
{
    for (int i = 0; i < NUMSTATES; i++)
    {
        const state_t &s = states[i];
        ASSERT_GE(s.sprite, 0) << i;
        ASSERT_LT(s.sprite, NUMSPRITES) << i;
        // Zero passes here because it is S_NULL, the valid end of a chain; the highest valid row
        // is 2845.
        ASSERT_GE(s.next_state, 0) << i;
        ASSERT_LT(s.next_state, NUMSTATES) << i;
        // A duration of -1 is the engine's mark for a state that never times out, so it is the
        // only negative value accepted.
        ASSERT_GE(s.tics, -1) << i;
        // Sprite frames run A..] (29 letters) in the lump names.
        ASSERT_LT(s.frame & FF_FRAMEMASK, 29) << i;
        // Masking off the frame number and the fullbright bit must leave nothing. A stray bit
        // would otherwise pass the frame check above unnoticed.
        ASSERT_EQ(s.frame & ~(FF_FRAMEMASK | FF_FULLBRIGHT), 0) << i;
    }
}

// Following next states through zero-tic rows must reach a timed row or
// the null state; a loop would hang the state changer.
TEST(MirelTables, NoZeroTicCycles)
{
    // Starts at 1 because row 0 is the null state, where a chain ends by definition. The walk
    // indexes states with next_state directly, so it relies on the range that EveryStateResolves
    // checks.
    for (int i = 1; i < NUMSTATES; i++)
    {
        int s = i;
        int steps = 0;
        // A chain that never repeats can pass through at most NUMSTATES rows, so one step more
        // proves a loop. The walk then leaves with steps at 2847, and the assertion below fails
        // instead of the test hanging.
        while (s != S_NULL && states[s].tics == 0 && steps <= NUMSTATES)
        {
            s = states[s].next_state;
            steps++;
        }
        ASSERT_LE(steps, NUMSTATES) << "zero-tic loop from state " << i;
    }
}

// Checks each object type's states, sounds, pain chance and radius for range, and its map number
// for uniqueness. Zero is accepted for states and sounds, meaning none, except that a type must
// have a real spawn state.
TEST(MirelTables, EveryTypeResolves)
{
    // Kept across the whole loop, since a duplicate can only be seen against the types before it.
    // The reserved numbers are looked up in the same set afterwards.
    std::set<int> editor_numbers;
    for (int t = 0; t < NUMMOBJTYPES; t++)
    {
        const mobjinfo_t &m = mobjinfo[t];
        for (int st : {m.spawn_state, m.see_state, m.pain_state, m.melee_state, m.missile_state,
                       m.crash_state, m.death_state, m.xdeath_state})
        {
            ASSERT_GE(st, 0) << t;
            ASSERT_LT(st, NUMSTATES) << t;
        }
        EXPECT_NE(m.spawn_state, S_NULL) << t;
        for (int snd : {m.see_sound, m.attack_sound, m.pain_sound, m.death_sound, m.active_sound})
        {
            ASSERT_GE(snd, 0) << t;
            ASSERT_LT(snd, NUMSFX) << t;
        }
        EXPECT_GE(m.pain_chance, 0) << t;
        // The upper limit is 256 and not 255, so a value one above the largest random byte is
        // still a legal row.
        EXPECT_LE(m.pain_chance, 256) << t;
        EXPECT_GT(m.radius, 0) << t;
        // A number of -1 marks a type that maps cannot place. Many types share it, so it must stay
        // out of the uniqueness set.
        if (m.editor_number != -1)
        {
            EXPECT_GT(m.editor_number, 0) << t;
            // insert returns false in second when the number is already present, so the second
            // holder of a number is the one reported.
            EXPECT_TRUE(editor_numbers.insert(m.editor_number).second)
                << "editor number " << m.editor_number << " twice";
        }
    }
    // Player starts, deathmatch starts and the polyobject and sound-sequence
    // spots are handled before the type table is searched.
    for (int reserved : {1, 2, 3, 4, 11, 3000, 3001, 3002, 1400, 1409, 9100, 9103})
        EXPECT_EQ(editor_numbers.count(reserved), 0u) << reserved;
}

// One expected row of the state table. The fields are compared one by one, so a failure tells
// which column moved.
struct NamedState
{
    int number;
    int sprite;
    int frame;  // with FF_FULLBRIGHT where lit
    int tics;
    // Compared by address; nullptr states that the row must run no action.
    actionf_t action;
    int next;  // -1: not checked
};

// Rows that other parts of the game enter by number.
TEST(MirelTables, NamedStates)
{
    // Several rows name themselves as next and so hold or repeat. The pig's attack shows a chain:
    // 1550 leads to 1551, which leads to 1547, and 1547 then stays on itself as the ready frame.
    const NamedState rows[] = {
        {S_FREETARGMOBJ, SPR_ACLO, 4, 1050, A_FreeTargMobj, S_NULL},
        {60, SPR_FFSM, FF_FULLBRIGHT | 0, 3, A_UnHideThing, -1},
        {93, SPR_ACLO, 4, 1400, nullptr, -1},
        {201, SPR_TSPK, 0, 2, A_ThrustImpale, -1},
        {215, SPR_TSPK, 0, 2, A_ThrustLower, 215},
        {216, SPR_TSPK, 1, 2, A_ThrustLower, 216},
        {505, SPR_THRW, 4, 3, A_CheckThrowBomb, -1},
        {1032, SPR_FAXE, 11, 1, A_Raise, 1032},
        {1191, SPR_CSSF, 0, 1, A_Lower, 1191},
        {1547, SPR_WPIG, 0, 1, A_WeaponReady, 1547},
        {1550, SPR_WPIG, 0, 4, A_SnoutAttack, 1551},
        {1551, SPR_WPIG, 1, 8, A_SnoutAttack, 1547},
        {1582, SPR_GIBS, 0, -1, nullptr, 1582},
        {1583, SPR_PLAY, 0, -1, nullptr, 1583},
        {1708, SPR_PIGY, 0, -1, nullptr, 1708},
        {2018, SPR_MNTR, 23, 12, A_MinotaurAtk3, -1},
        {2019, SPR_MNTR, 23, 12, nullptr, 2018},
        {2215, SPR_BISH, 0, 4, A_BishopSpawnBlur, 2215},
        {2226, SPR_BISH, FF_FULLBRIGHT | 4, 5, A_BishopAttack2, 2226},
        {2468, SPR_ICEY, 0, 10, A_IceGuyLook, 2468},
        {2838, SPR_MAN1, 0, 2, A_BatSpawnInit, -1},
        {2841, SPR_MAN1, 0, -1, nullptr, 2841},
    };
    for (const NamedState &r : rows)
    {
        const state_t &s = states[r.number];
        EXPECT_EQ(s.sprite, r.sprite) << r.number;
        EXPECT_EQ(s.frame, r.frame) << r.number;
        EXPECT_EQ(s.tics, r.tics) << r.number;
        EXPECT_EQ(s.action, r.action) << r.number;
        // The test is for zero or more because S_NULL is row 0 and is a real expectation, as in
        // the S_FREETARGMOBJ row; only -1 skips the check.
        if (r.next >= 0)
        {
            EXPECT_EQ(s.next_state, r.next) << r.number;
        }
    }
    // The sprite alone of rows entered by number from other parts.
    const std::pair<int, int> sprites[] = {
        {57, SPR_FFSM},   {67, SPR_FFLG},   {72, SPR_FFLG},   {407, SPR_STWN}, {409, SPR_GMPD},
        {764, SPR_TWTR},  {772, SPR_TWTR},  {776, SPR_TLGL},  {780, SPR_WLTR}, {788, SPR_WLTR},
        {816, SPR_FBUL},  {819, SPR_FBUL},  {921, SPR_CDRN},  {928, SPR_CDRN}, {994, SPR_FPCH},
        {1016, SPR_FAXE}, {1033, SPR_FAXE}, {1178, SPR_CSSF}, {1461, SPR_MLFX}, {1609, SPR_FDTH},
        {1640, SPR_BSKL}, {1648, SPR_ICEC}, {1936, SPR_WRTH}, {2095, SPR_SSPT}, {2110, SPR_SSPT},
        {2175, SPR_SSXD}, {2214, SPR_BISH}, {2287, SPR_DRAG}, {2469, SPR_ICEY}, {2609, SPR_SORC},
        {2719, SPR_SBS3}, {2825, SPR_SPIR},
    };
    // Only the sprite is pinned for these rows; their frame, duration and action may change
    // without failing here.
    for (auto [number, sprite] : sprites)
        EXPECT_EQ(states[number].sprite, sprite) << number;
}

// One expected object type. An editor_number of -1 is compared like the others and means no map
// number, while a sprite of -1 skips the sprite check.
struct NamedType
{
    int type;
    int editor_number;
    int sprite;  // of the spawn state
};

TEST(MirelTables, NamedTypes)
{
    const NamedType rows[] = {
        {11, 10501, SPR_FFSM},  {12, 10503, SPR_FFLG},  {55, 9011, SPR_STWN},   {56, 9012, SPR_GMPD},
        {184, 116, SPR_TWTR},   {185, 117, SPR_TWTR},   {186, 118, SPR_TLGL},   {188, 54, SPR_WLTR},
        {189, 55, SPR_WLTR},    {195, 8042, SPR_FBUL},  {196, 8043, SPR_FBUL},  {205, 8069, SPR_CDRN},
        {206, 8070, SPR_CDRN},  {396, 10225, SPR_MAN1}, {371, 10080, -1},       {275, -1, SPR_PLAY},
        {279, -1, SPR_CLER},    {280, -1, SPR_MAGE},    {281, -1, SPR_PIGY},    {350, 10030, SPR_ETTN},
        {283, 107, SPR_CENT},   {284, 115, SPR_CENT},   {288, 31, SPR_DEMN},    {295, 8080, SPR_DEM2},
        {391, -1, SPR_DEMN},    {392, -1, SPR_DEM2},    {393, -1, SPR_ETTN},    {394, -1, SPR_CENT},
        {303, 34, SPR_WRTH},    {302, 10011, SPR_WRTH}, {322, 114, SPR_BISH},   {352, 10060, SPR_FDMN},
        {361, 8020, SPR_ICEY},  {315, 121, SPR_SSPT},   {316, 120, SPR_SSPT},   {327, 254, SPR_DRAG},
        {309, 9, SPR_MNTR},     {384, 10200, SPR_KORX}, {19, 10091, SPR_TSPK},  {20, 10090, SPR_TSPK},
        {201, 8065, -1},
    };
    for (const NamedType &r : rows)
    {
        EXPECT_EQ(mobjinfo[r.type].editor_number, r.editor_number) << r.type;
        // Sprite 0 is a valid picture, MAN1, which type 396 uses, so the skip value has to be
        // negative.
        if (r.sprite >= 0)
        {
            // The picture is reached in two hops, from the type to its spawn state and from there
            // to the sprite. A shifted row in either table shows up here.
            EXPECT_EQ(states[mobjinfo[r.type].spawn_state].sprite, r.sprite) << r.type;
        }
    }
    for (int t = 385; t <= 390; t++)
        EXPECT_EQ(states[mobjinfo[t].spawn_state].sprite, SPR_SPIR) << t;
    // The summoned monsters die without leaving anything.
    for (int t = 391; t <= 394; t++)
    {
        // S_NULL in both death columns means there is no death sequence to enter.
        // EveryTypeResolves accepts this, because it demands a real state only for spawning.
        EXPECT_EQ(mobjinfo[t].death_state, S_NULL) << t;
        EXPECT_EQ(mobjinfo[t].xdeath_state, S_NULL) << t;
        EXPECT_TRUE(mobjinfo[t].flags & MF_ALTTRANSLUCENT) << t;
        EXPECT_TRUE(mobjinfo[t].flags & MF_NOBLOOD) << t;
    }
    EXPECT_TRUE(mobjinfo[327].flags2 & MF2_BOSS);
    EXPECT_TRUE(mobjinfo[384].flags2 & MF2_BOSS);
    EXPECT_TRUE(mobjinfo[352].flags2 & MF2_INVULNERABLE);
    EXPECT_TRUE(mobjinfo[302].flags2 & MF2_DONTDRAW);
    for (int body : {275, 279, 280})
        EXPECT_TRUE(mobjinfo[body].flags & MF_PICKUP) << body;
}

// The spawn sprite of every type the actor code names by its sprite, so
// that a row pointing at another type's pictures shows up.
TEST(MirelTables, SpawnSpritesOfNamedTypes)
{
    struct spawn_sprite_t
    {
        int type;
        const char *sprite;
    };
    const spawn_sprite_t rows[] = {
        {17, "SUMN"}, {33, "TSPK"}, {38, "FOGS"}, {39, "FOGM"}, {40, "FOGL"}, {41, "MAN1"}, {53, "EGGM"}, {75, "PSBG"}, {78, "PSBG"},
        {79, "PSBG"}, {80, "THRW"}, {87, "SPSH"}, {89, "LVAS"}, {91, "SLDG"}, {175, "CPS5"}, {177, "CPB1"},
        {178, "BDRP"}, {179, "BDPL"}, {182, "LEF1"}, {183, "LEF2"}, {187, "TLGL"}, {234, "FHFX"}, {235, "FSFX"},
        {241, "CFFX"}, {245, "CFFX"}, {246, "SPIR"}, {249, "SPIR"}, {252, "MWND"}, {253, "MWND"}, {255, "MLFX"},
        {256, "MLFX"}, {259, "MSP2"}, {271, "SHRD"}, {276, "BSKL"}, {277, "PLAY"}, {285, "CTFX"}, {302, "WRTH"},
        {309, "MNTR"}, {310, "FX12"}, {311, "FX13"}, {313, "MNSM"}, {316, "SSPT"}, {317, "SSFX"}, {348, "TLGL"},
        {361, "ICEY"}, {362, "ICPR"}, {364, "ICPR"}, {382, "RADE"}, {397, "ABAT"},
    };
    for (const spawn_sprite_t &r : rows)
    {
        // Goes one hop further than NamedTypes, down to the name string, so a reordered name list
        // is caught even when the sprite constants still agree with the states.
        EXPECT_STREQ(sprnames[states[mobjinfo[r.type].spawn_state].sprite], r.sprite) << "type " << r.type;
    }
}

// Each array is indexed by class. The fifth column is zero throughout and has no body type, so the
// arrays must grow if NUMCLASSES ever exceeds five.
TEST(MirelTables, ClassColumns)
{
    const int normal[] = {1583, 1650, 1681, 1708, 0};
    const int run[] = {1584, 1651, 1682, 1709, 0};
    const int attack[] = {1588, 1655, 1686, 1713, 0};
    const int attack_end[] = {1589, 1657, 1687, 1713, 0};
    const int body[] = {275, 279, 280, 281};
    for (int c = 0; c < NUMCLASSES; c++)
    {
        EXPECT_EQ(PStateNormal[c], normal[c]) << c;
        EXPECT_EQ(PStateRun[c], run[c]) << c;
        EXPECT_EQ(PStateAttack[c], attack[c]) << c;
        EXPECT_EQ(PStateAttackEnd[c], attack_end[c]) << c;
        // body has only four entries; without this guard the last class would read past its end.
        if (c < 4)
        {
            EXPECT_EQ(mobjinfo[body[c]].spawn_state, normal[c]) << c;
        }
    }
    EXPECT_EQ(MaxPlayerMove[0], 60);
    EXPECT_EQ(MaxPlayerMove[3], 49);
    EXPECT_EQ(ArmorMax[2], 16);
    // This figure and the next are fixed point, so 10 * FRACUNIT is 655360, whereas ArmorMax above
    // is a plain integer.
    EXPECT_EQ(AutoArmorSave[1], 10 * FRACUNIT);
    EXPECT_EQ(ArmorIncrement[1][3], 20 * FRACUNIT);
    EXPECT_EQ(classFlags[2], 0x80);
    EXPECT_STREQ(artifactMessages[15], "CHAOS DEVICE");
    EXPECT_STREQ(artifactMessages[32], "CLOCK GEAR");
    // The running states of each body chain through four rows back to the first.
    for (int c = 0; c < 4; c++)
    {
        int s = PStateRun[c];
        // For class 0 the walk starts at 1584 and must stand on 1584 again after the fourth step.
        // A broken link would drop the running body into some other animation.
        for (int k = 0; k < 4; k++)
            s = states[s].next_state;
        EXPECT_EQ(s, PStateRun[c]) << c;
    }
}

} // namespace
