// Game tables: the state, thing, sprite, weapon and sound tables checked
// against the facts the rest of the game relies on (counts, fixed rows,
// editor numbers, sound names), the start-up and new-game adjustments, and
// the sound-number check of the game sound interface.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "info.h"
#include "m_argv.h"
#include "m_fixed.h"
#include "p_action.h"
#include "p_mobj.h"
#include "s_sound.h"
#include "sounds.h"

namespace
{

// Sprite number of a four-letter name, -1 when unknown.
int SpriteNumber(const char *name)
{
    // The walk has no count to stop it and relies on the null entry after the last name, which the
    // SpriteNames test checks at index NUMSPRITES.
    for (int i = 0; sprnames[i] != nullptr; ++i)
    {
        if (strcmp(sprnames[i], name) == 0)
        {
            return i;
        }
    }
    // The defined states all carry a sprite number of 0 or more, so a misspelled name in a test
    // list fails its comparison instead of matching some row.
    return -1;
}

// Flag value of mnemonics separated by blanks, through the patch mnemonic
// table; unknown words fail the test.
uint32_t FlagsOf(const char *mnemonics)
{
    std::istringstream words(mnemonics);
    std::string word;
    uint32_t value = 0;
    // Extraction skips any run of blanks, and an empty string gives no words and so the value 0.
    while (words >> word)
    {
        bool found = false;
        for (const thingbit_mnemonic_t &bit : bex_thingbitstable)
        {
            if (word == bit.name)
            {
                // Words are joined by OR, so naming a bit twice, or under two names that share a
                // value, does no harm.
                value |= bit.value;
                found = true;
                break;
            }
        }
        // This does not stop the test: the remaining words are still read, and the result merely
        // lacks the unknown word's bits.
        EXPECT_TRUE(found) << word;
    }
    return value;
}

// Runs fn with copies of the state and thing tables restored afterwards,
// so that tests that change the tables leave them as the program defines
// them.
template <typename F>
void WithTablesRestored(F fn)
{
    // The copies span the whole tables, patch rows included, because P_InitStateTable and
    // P_InitThingTable write there too. Sounds, music and channels are not covered, so a test that
    // changes those must save them itself.
    std::vector<state_t> saved_states(states, states + NUMSTATES);
    std::vector<mobjinfo_t> saved_things(mobjinfo, mobjinfo + NUMMOBJTYPES);
    // A fatal assertion inside fn returns from fn alone, so the copying back below still happens.
    // An exception would skip it, so fn has to end by returning.
    fn();
    // The rows are written back in place, so pointers to them held elsewhere stay valid.
    std::copy(saved_states.begin(), saved_states.end(), states);
    std::copy(saved_things.begin(), saved_things.end(), mobjinfo);
}

}  // namespace

// ---- States ----

TEST(StateTable, CountsOfTheDefinedRows)
{
    // Row 0 is left out of the totals. It has tics -1 and next state 0, so including it would
    // raise forever to 83 and to_null to 106.
    int bright = 0, forever = 0, zero_tics = 0, to_null = 0, max_frame = 0;
    std::set<actionf_t> actions;
    for (int i = 1; i < NUMDEFINEDSTATES; ++i)
    {
        const state_t &s = states[i];
        bright += (s.frame & FF_FULLBRIGHT) != 0;
        forever += s.tics == -1;
        zero_tics += s.tics == 0;
        to_null += s.next_state == S_NULL;
        max_frame = std::max(max_frame, s.frame & FF_FRAMEMASK);
        if (s.action != nullptr)
        {
            actions.insert(s.action);
        }
        EXPECT_EQ(s.spare1, 0) << i;
        EXPECT_EQ(s.spare2, 0) << i;
        EXPECT_GE(s.tics, -1) << i;
        // The upper limit is SPR_SP00, not NUMSPRITES: the spare names SP00 to SP99 must not
        // appear in the program's own rows.
        EXPECT_TRUE(s.sprite >= 0 && s.sprite < SPR_SP00) << i;
        EXPECT_TRUE(s.next_state >= 0 && s.next_state < NUMDEFINEDSTATES) << i;
        // A frame holds a frame number and the bright flag; a bit outside both masks fails here,
        // so the maximum taken through FF_FRAMEMASK hides nothing.
        EXPECT_EQ(s.frame & ~(FF_FULLBRIGHT | FF_FRAMEMASK), 0) << i;
    }
    // The totals guard rows that no other test names: an accidental edit to one of them usually
    // shifts a total. A deliberate change to the state table has to update these numbers as well.
    EXPECT_EQ(NUMDEFINEDSTATES, 1076);
    EXPECT_EQ(bright, 254);
    EXPECT_EQ(forever, 82);
    EXPECT_EQ(zero_tics, 9);
    EXPECT_EQ(to_null, 105);
    EXPECT_EQ(max_frame, 28);
    // The set counts distinct routines, not uses. These 80 and the seven patch-only ones make up
    // the 87 expected of the mnemonic table.
    EXPECT_EQ(actions.size(), 80u);
}

// Row 0 differs from the unused rows after the defined ones in its tics: -1 there, 0 in the unused
// rows.
TEST(StateTable, NullAndEmptyRows)
{
    const state_t &null_state = states[S_NULL];
    EXPECT_EQ(null_state.sprite, 0);
    EXPECT_EQ(null_state.frame, 0);
    EXPECT_EQ(null_state.tics, -1);
    EXPECT_EQ(null_state.action, nullptr);
    EXPECT_EQ(null_state.next_state, 0);
    for (int i = NUMDEFINEDSTATES; i < FIRSTPATCHSTATE; ++i)
    {
        const state_t &s = states[i];
        EXPECT_TRUE(s.sprite == 0 && s.frame == 0 && s.tics == 0 && s.action == nullptr &&
                    s.next_state == 0 && s.spare1 == 0 && s.spare2 == 0)
            << i;
    }
}

// Zero-tic states are passed through at once; a chain of them that comes
// back to itself would never end when entered.
TEST(StateTable, ZeroTicChainsEnd)
{
    for (int i = 1; i < NUMDEFINEDSTATES; ++i)
    {
        int s = i;
        int steps = 0;
        // The bound on steps keeps the test itself from hanging: a loop of zero-tic rows leaves
        // the while at NUMDEFINEDSTATES + 1 steps and then fails the check below.
        while (s != S_NULL && states[s].tics == 0 && steps <= NUMDEFINEDSTATES)
        {
            s = states[s].next_state;
            ++steps;
        }
        // Steps counts the zero-tic rows passed through. State 1040 has 0 tics and leads to 1041
        // with 20, so it gives 1; a state that lasts at least one tic, or forever, gives 0.
        EXPECT_LE(steps, 2) << "chain from state " << i;
    }
}

// Rows that code enters by number or recognises by number.
TEST(StateTable, FixedRows)
{
    struct
    {
        // The number is the row's index in states, so inserting a row in the middle of the table
        // breaks each entry here that lies after it.
        int state;
        const char *sprite;
        int frame;  // with FF_FULLBRIGHT
        int tics;
        actionf_t action;
        int next;   // -1: not checked
    } rows[] = {
        {1, "SHTG", 4, 0, A_Light0, 0},                          // end of every flash
        {67, "SAWG", 2, 4, A_WeaponReady, 68},                   // chainsaw idle
        {84, "BFGG", 0, 20, A_BFGsound, 85},
        {87, "BFGG", 1, 20, A_ReFire, 81},
        {91, "BLUD", 1, 8, nullptr, 92},                          // blood by damage
        {92, "BLUD", 0, 8, nullptr, 0},
        {95, "PUFF", 2, 4, nullptr, 96},                          // melee puff
        {149, "PLAY", 0, -1, nullptr, 0},                         // standing player
        {150, "PLAY", 0, 4, nullptr, 151},
        {153, "PLAY", 3, 4, nullptr, 150},
        {154, "PLAY", 4, 12, nullptr, 149},                       // player attack
        {155, "PLAY", FF_FULLBRIGHT | 5, 6, nullptr, 154},
        {266, "VILE", FF_FULLBRIGHT | 26, 10, nullptr, 267},      // healing pose
        {477, "SARG", 0, 2, A_Chase, 478},                        // demon walk..pain
        {485, "SARG", 4, 8, A_FaceTarget, 486},
        {487, "SARG", 6, 8, A_SargAttack, 477},
        {489, "SARG", 7, 2, A_Pain, 477},
        {719, "PAIN", FF_FULLBRIGHT | 12, 8, nullptr, 0},         // pain elemental's end
        {799, "MISL", FF_FULLBRIGHT | 1, 10, nullptr, 800},       // brain explosion
        {895, "POL5", 0, -1, nullptr, 0},                         // crushed remains
        {967, "QRB1", 0, -1, nullptr, 967},                       // invisible marker
        {999, "BFGG", 0, 10, A_BFGsound, 1000},
        {1040, "BFGG", 1, 0, A_Light0, 1041},
        {1041, "BFGG", 1, 20, A_ReFire, 81},
        {1042, "PLS1", FF_FULLBRIGHT | 0, 6, nullptr, 1043},
        {1044, "PLS1", FF_FULLBRIGHT | 2, 4, nullptr, 1045},
        // Full-bright frames that the oldest emulated version shows dark.
        {218, "SPOS", FF_FULLBRIGHT | 5, 10, A_SPosAttack, 219},
        {615, "SPID", FF_FULLBRIGHT | 0, 20, A_FaceTarget, -1},
        {616, "SPID", FF_FULLBRIGHT | 6, 4, A_SPosAttack, -1},
        {617, "SPID", FF_FULLBRIGHT | 7, 4, A_SPosAttack, -1},
        {618, "SPID", FF_FULLBRIGHT | 7, 1, A_SpidRefire, 616},
        {852, "PSTR", FF_FULLBRIGHT | 0, -1, nullptr, 0},
        {861, "SUIT", FF_FULLBRIGHT | 0, -1, nullptr, 0},
    };
    for (const auto &r : rows)
    {
        const state_t &s = states[r.state];
        // A sprite name missing from the table gives -1, which matches no row, so a typing error
        // in the list cannot pass unnoticed.
        EXPECT_EQ(s.sprite, SpriteNumber(r.sprite)) << r.state;
        EXPECT_EQ(s.frame, r.frame) << r.state;
        EXPECT_EQ(s.tics, r.tics) << r.state;
        EXPECT_EQ(s.action, r.action) << r.state;
        // A next state of 0 is a real expectation, the null state, and is compared; the test must
        // therefore be for -1, not for zero.
        if (r.next >= 0)
        {
            EXPECT_EQ(s.next_state, r.next) << r.state;
        }
    }

    // Animated pickups whose frames are all full bright, frame by frame.
    struct
    {
        // Number of the first state; entry k of frames belongs to state first + k. For 842 the six
        // entries cover states 842 to 847.
        int first;
        std::vector<int> frames;
    } runs[] = {
        {842, {0, 1, 2, 3, 2, 1}},  // soul sphere
        {848, {0, 1, 2, 3}},        // invulnerability
        {853, {0, 1, 2, 3}},        // partial invisibility
        {862, {0, 1, 2, 3, 2, 1}},  // computer map
    };
    for (const auto &run : runs)
    {
        for (size_t k = 0; k < run.frames.size(); ++k)
        {
            // The addition binds tighter than the stream operator, so a failure prints the state
            // number itself, for example 845 for k = 3 in the first run.
            EXPECT_EQ(states[run.first + k].frame, FF_FULLBRIGHT | run.frames[k]) << run.first + k;
        }
    }

    // Forty one-tic rows, each firing once and leading to the next. State 999 enters the run at
    // 1000, and 1039 leaves it for 1040, so the chain takes 40 tics.
    for (int i = 1000; i <= 1039; ++i)
    {
        const state_t &s = states[i];
        EXPECT_TRUE(s.sprite == SPR_BFGG && s.frame == 1 && s.tics == 1 &&
                    s.action == A_FireOldBFG && s.next_state == i + 1)
            << i;
    }
    // The routine must appear nowhere outside that run, so the forty rows are its only users in
    // the program's data.
    for (int i = 1; i < NUMDEFINEDSTATES; ++i)
    {
        if (i < 1000 || i > 1039)
        {
            EXPECT_NE(states[i].action, A_FireOldBFG) << i;
        }
    }
}

// The rows name every action routine except the seven that only patches
// attach; the mnemonic table lists each routine once, then "NULL".
TEST(StateTable, ActionRoutinesAndTheirMnemonics)
{
    std::set<actionf_t> named;
    for (int i = 0; i < NUMDEFINEDSTATES; ++i)
    {
        if (states[i].action != nullptr)
        {
            named.insert(states[i].action);
        }
    }
    // These have a mnemonic but no row in the program's data uses them. Giving one of them to a
    // defined state means taking it out of this set.
    const std::set<actionf_t> patch_only = {A_Spawn, A_Turn, A_Face, A_Scratch,
                                            A_PlaySound, A_RandomJump, A_LineEffect};

    std::set<std::string> mnemonics;
    std::set<actionf_t> routines;
    // The last entry is left out because its routine is null, which the assertion below would
    // reject; it is checked separately after the loop.
    for (int i = 0; i < NUMCODEPTRS - 1; ++i)
    {
        const codeptr_mnemonic_t &row = bex_codeptrtable[i];
        ASSERT_NE(row.routine, nullptr) << row.mnemonic;
        mnemonics.insert(row.mnemonic);
        routines.insert(row.routine);
        // Comparing two truth values for inequality asks that exactly one holds. A_Light0 is used
        // by state 1 and is not in patch_only, so it passes; a routine in both sets or in neither
        // fails.
        EXPECT_NE(named.count(row.routine) != 0, patch_only.count(row.routine) != 0) << row.mnemonic;
    }
    // Sets drop repeats, so a name or routine listed twice in place of another would bring its
    // count below 87.
    EXPECT_EQ(mnemonics.size(), 87u);
    EXPECT_EQ(routines.size(), 87u);
    EXPECT_STREQ(bex_codeptrtable[NUMCODEPTRS - 1].mnemonic, "NULL");
    EXPECT_EQ(bex_codeptrtable[NUMCODEPTRS - 1].routine, nullptr);
    // The opposite direction: each routine a state uses must be reachable by name, or a patch
    // could not refer to it.
    for (actionf_t a : named)
    {
        EXPECT_EQ(routines.count(a), 1u);
    }

    struct
    {
        const char *mnemonic;
        actionf_t routine;
    } samples[] = {{"Light0", A_Light0}, {"VuskDie", A_VuskDie}, {"BFGsound", A_BFGsound},
                   {"LineEffect", A_LineEffect}};
    // The counts above would still hold if two mnemonics had swapped routines, so a few pairs are
    // checked as pairs.
    for (const auto &s : samples)
    {
        bool found = false;
        for (const codeptr_mnemonic_t &row : bex_codeptrtable)
        {
            // This loop covers the entire table, last entry included. The null test comes first
            // because strcmp must not be given a null pointer.
            if (row.mnemonic != nullptr && strcmp(row.mnemonic, s.mnemonic) == 0)
            {
                EXPECT_EQ(row.routine, s.routine) << s.mnemonic;
                found = true;
            }
        }
        // Without this check a mnemonic missing from the table would pass, since the comparison
        // inside the loop would never run.
        EXPECT_TRUE(found) << s.mnemonic;
    }
}

// ---- Sprites ----

TEST(SpriteNames, OrderAndSpareNames)
{
    // A name's position in this list is its sprite number, counted from TROO as 0. A new name must
    // go at the end, or the numbers of those behind it shift.
    static const char names[] =
        "TROO SHTG PUNG PISG PISF SHTF SHT2 CHGG CHGF MISG MISF SAWG PLSG PLSF BFGG BFGF BLUD "
        "PUFF BAL1 BAL2 PLSS PLSE MISL BFS1 BFE1 BFE2 TFOG IFOG PLAY POSS SPOS VILE FIRE FATB "
        "FBXP SKEL MANF FATT CPOS SARG HEAD BAL7 BOSS BOS2 SKUL SPID BSPI APLS APBX CYBR PAIN "
        "SSWV VUSK BBRN BOSF ARM1 ARM2 BAR1 BEXP FCAN BON1 BON2 BKEY RKEY YKEY BSKU RSKU YSKU "
        "STIM MEDI SOUL PINV PSTR PINS MEGA SUIT PMAP PVIS CLIP AMMO ROCK BROK CELL CELP SHEL "
        "SBOX BPAK BFUG MGUN CSAW LAUN PLAS SHOT SGN2 COLU SMT2 GOR1 POL2 POL5 POL4 POL3 POL1 "
        "POL6 GOR2 GOR3 GOR4 GOR5 SMIT COL1 COL2 COL3 COL4 CAND CBRA COL6 TRE1 TRE2 ELEC CEYE "
        "FSKU COL5 TBLU TGRN TRED SMBT SMGT SMRT HDB1 HDB2 HDB3 HDB4 HDB5 HDB6 POB1 POB2 BRS1 "
        "TLMP TLP2 QRB1 DOGS PLS1 PLS2 BON3 BON4 BLD2";
    std::istringstream in(names);
    std::string name;
    int i = 0;
    while (in >> name)
    {
        EXPECT_STREQ(sprnames[i], name.c_str()) << i;
        ++i;
    }
    // The list has 145 names, numbered 0 to 144, so the spare names start at 145.
    EXPECT_EQ(i, SPR_SP00);
    for (int k = 0; k < 100; ++k)
    {
        char spare[8];
        snprintf(spare, sizeof spare, "SP%02d", k);
        // Names run from SP00 to SP99; the two-digit padding keeps each of them four characters
        // long.
        EXPECT_STREQ(sprnames[SPR_SP00 + k], spare);
    }
    // 145 fixed names and 100 spare ones.
    EXPECT_EQ(NUMSPRITES, 245);
    // SpriteNumber stops at this null entry; without it a search for an unknown name would run
    // past the table.
    EXPECT_EQ(sprnames[NUMSPRITES], nullptr);
    EXPECT_EQ(SPR_QRB1, 138);
}

// ---- Thing types ----

TEST(ThingTable, EditorNumbersAndSpawnSprites)
{
    // type, sprite of its spawn state, editor number.
    static const char list[] =
        "0 PLAY -1; 1 POSS 3004; 2 SPOS 9; 3 VILE 64; 4 FIRE -1; 5 SKEL 66; 6 FATB -1; "
        "7 PUFF -1; 8 FATT 67; 9 MANF -1; 10 CPOS 65; 11 TROO 3001; 12 SARG 3002; 13 SARG 58; "
        "14 HEAD 3005; 15 BOSS 3003; 16 BAL7 -1; 17 BOS2 69; 18 SKUL 3006; 19 SPID 7; "
        "20 BSPI 68; 21 CYBR 16; 22 PAIN 71; 23 SSWV 84; 24 VUSK 72; 25 BBRN 88; 26 SSWV 89; "
        "27 TROO 87; 28 BOSF -1; 29 FIRE -1; 30 BAR1 2035; 31 BAL1 -1; 32 BAL2 -1; 33 MISL -1; "
        "34 PLSS -1; 35 BFS1 -1; 36 APLS -1; 37 PUFF -1; 38 BLUD -1; 39 TFOG -1; 40 IFOG -1; "
        "41 TROO 14; 42 BFE2 -1; 43 ARM1 2018; 44 ARM2 2019; 45 BON1 2014; 46 BON2 2015; "
        "47 BKEY 5; 48 RKEY 13; 49 YKEY 6; 50 YSKU 39; 51 RSKU 38; 52 BSKU 40; 53 STIM 2011; "
        "54 MEDI 2012; 55 SOUL 2013; 56 PINV 2022; 57 PSTR 2023; 58 PINS 2024; 59 SUIT 2025; "
        "60 PMAP 2026; 61 PVIS 2045; 62 MEGA 83; 63 CLIP 2007; 64 AMMO 2048; 65 ROCK 2010; "
        "66 BROK 2046; 67 CELL 2047; 68 CELP 17; 69 SHEL 2008; 70 SBOX 2049; 71 BPAK 8; "
        "72 BFUG 2006; 73 MGUN 2002; 74 CSAW 2005; 75 LAUN 2003; 76 PLAS 2004; 77 SHOT 2001; "
        "78 SGN2 82; 79 TLMP 85; 80 TLP2 86; 81 COLU 2028; 82 COL1 30; 83 COL2 31; 84 COL3 32; "
        "85 COL4 33; 86 COL6 37; 87 COL5 36; 88 CEYE 41; 89 FSKU 42; 90 TRE1 43; 91 TBLU 44; "
        "92 TGRN 45; 93 TRED 46; 94 SMBT 55; 95 SMGT 56; 96 SMRT 57; 97 SMIT 47; 98 ELEC 48; "
        "99 CAND 34; 100 CBRA 35; 101 GOR1 49; 102 GOR2 50; 103 GOR3 51; 104 GOR4 52; "
        "105 GOR5 53; 106 GOR2 59; 107 GOR4 60; 108 GOR3 61; 109 GOR5 62; 110 GOR1 63; "
        "111 HEAD 22; 112 PLAY 15; 113 POSS 18; 114 SARG 21; 115 SKUL 23; 116 TROO 20; "
        "117 SPOS 19; 118 PLAY 10; 119 PLAY 12; 120 POL2 28; 121 POL5 24; 122 POL4 27; "
        "123 POL3 29; 124 POL1 25; 125 POL6 26; 126 TRE2 54; 127 FCAN 70; 128 HDB1 73; "
        "129 HDB2 74; 130 HDB3 75; 131 HDB4 76; 132 HDB5 77; 133 HDB6 78; 134 POB1 79; "
        "135 POB2 80; 136 BRS1 81; 137 QRB1 5001; 138 QRB1 5002; 139 DOGS 888; 140 PLS1 -1; "
        "141 PLS2 -1; 142 BON3 2016; 143 BON4 2017; 144 QRB1 14164";
    std::istringstream in(list);
    std::string entry;
    int count = 0;
    // Splitting at semicolons leaves a leading blank on the entries after the first, which the %d
    // conversion skips.
    while (std::getline(in, entry, ';'))
    {
        int type = 0, editor = 0;
        char sprite[8] = {};
        // All three conversions must succeed, and %4s stores at most four characters and a
        // terminator, which fit the buffer. It is fatal because type is used as an index below.
        ASSERT_EQ(sscanf(entry.c_str(), "%d %4s %d", &type, sprite, &editor), 3) << entry;
        // The numbers must run 0, 1, 2 without a gap, so a forgotten or repeated type is caught at
        // its own entry and type cannot be negative.
        ASSERT_EQ(type, count);
        EXPECT_EQ(mobjinfo[type].editor_number, editor) << type;
        // The sprite is reached through the spawn state, so this also catches a wrong spawn_state.
        // A type that spawns in the null state is listed as TROO, because that row's sprite number
        // is 0.
        EXPECT_EQ(states[mobjinfo[type].spawn_state].sprite, SpriteNumber(sprite)) << type;
        ++count;
    }
    // Together with the running check on type, this proves that the list covers each defined type
    // once.
    EXPECT_EQ(count, NUMDEFINEDMOBJTYPES);

    // The invisible markers use the null state.
    for (int type : {MT_BOSSTARGET, MT_TELEPORTMAN})
    {
        EXPECT_EQ(mobjinfo[type].spawn_state, S_NULL);
        // The flags are compared whole, so any additional flag fails as well.
        EXPECT_EQ(mobjinfo[type].flags, MF_NOSECTOR | MF_NOBLOCKMAP);
    }
}

// Fields 1..23 of the rows given in full; radius and height in whole units.
TEST(ThingTable, RowsGivenInFull)
{
    struct
    {
        int type;
        // Must be in the same order as the got array below, since the two are compared by
        // position.
        int32_t f[21];  // fields 1..21: editor number .. active sound
        // The same flags as words and as a number: the number checks the thing row, the words
        // check the mnemonic table against it. Types 33 and 140 differ by BOUNCES alone, which is
        // 0x20000000.
        const char *flags;
        uint32_t flag_value;
    } rows[] = {
        {0, {-1, 149, 100, 150, 0, 0, 0, 156, 255, 25, 0, 154, 158, 165, 57, 0, 16, 56, 100, 0, 0},
         "SOLID SHOOTABLE DROPOFF PICKUP NOTDMATCH UNUSED4", 0x42000c06},
        {3, {64, 241, 700, 243, 48, 8, 0, 269, 10, 28, 0, 255, 271, 0, 71, 15, 20, 56, 500, 0, 80},
         "SOLID SHOOTABLE COUNTKILL UNUSED4", 0x40400006},
        {18, {3006, 585, 100, 587, 0, 8, 51, 593, 256, 26, 0, 589, 595, 0, 17, 8, 16, 56, 50, 3, 77},
         "SOLID SHOOTABLE NOGRAVITY FLOAT UNUSED4", 0x40004206},
        {21, {16, 674, 4000, 676, 44, 8, 0, 690, 20, 26, 0, 684, 691, 0, 68, 16, 40, 110, 1000, 0, 77},
         "SOLID SHOOTABLE COUNTKILL", 0x400006},
        {33, {-1, 114, 1000, 0, 14, 8, 0, 0, 0, 0, 0, 0, 127, 0, 82, 20 * FRACUNIT, 11, 8, 100, 20, 0},
         "NOBLOCKMAP NOGRAVITY DROPOFF MISSILE", 0x10610},
        {140, {-1, 1042, 1000, 0, 8, 8, 0, 0, 0, 0, 0, 0, 1044, 0, 17, 25 * FRACUNIT, 13, 8, 100, 4, 0},
         "NOBLOCKMAP NOGRAVITY DROPOFF MISSILE BOUNCES", 0x20010610},
    };
    for (const auto &r : rows)
    {
        const mobjinfo_t &m = mobjinfo[r.type];
        // Radius and height are divided by FRACUNIT to give whole units, but speed is compared as
        // stored: the walking types hold a plain number such as 16, the missiles a fixed-point one
        // such as 20 * FRACUNIT.
        const int32_t got[21] = {m.editor_number, m.spawn_state,   m.spawn_health, m.see_state,
                                 m.see_sound,     m.reaction_time, m.attack_sound, m.pain_state,
                                 m.pain_chance,   m.pain_sound,    m.melee_state,  m.missile_state,
                                 m.death_state,   m.xdeath_state,  m.death_sound,  m.speed,
                                 m.radius / FRACUNIT, m.height / FRACUNIT, m.mass, m.damage,
                                 m.active_sound};
        for (int k = 0; k < 21; ++k)
        {
            EXPECT_EQ(got[k], r.f[k]) << "type " << r.type << " field " << k + 1;
        }
        // Flags are field 22 and the raise state below is field 23, the last of the numbering used
        // here.
        EXPECT_EQ(static_cast<uint32_t>(m.flags), r.flag_value) << r.type;
        EXPECT_EQ(FlagsOf(r.flags), r.flag_value) << r.type;
        EXPECT_EQ(m.raise_state, 0) << r.type;
    }
}

// Guards against numbers that would index outside the state or sound tables, and against types
// without a size. Zero is allowed for states and sounds, where it means the null state and the row
// named "none".
TEST(ThingTable, RowsReferToDefinedStatesAndSounds)
{
    for (int t = 0; t < NUMDEFINEDMOBJTYPES; ++t)
    {
        const mobjinfo_t &m = mobjinfo[t];
        for (int32_t state : {m.spawn_state, m.see_state, m.pain_state, m.melee_state,
                              m.missile_state, m.death_state, m.xdeath_state, m.raise_state})
        {
            EXPECT_TRUE(state >= 0 && state < NUMDEFINEDSTATES) << t;
        }
        for (int32_t sound : {m.see_sound, m.attack_sound, m.pain_sound, m.death_sound,
                              m.active_sound})
        {
            // The limit is NUMGAMESFX, not NUMSFX, so the program's own things may not use the
            // empty or spare sound rows.
            EXPECT_TRUE(sound >= 0 && sound < NUMGAMESFX) << t;
        }
        EXPECT_GT(m.radius, 0) << t;
        EXPECT_GT(m.height, 0) << t;
        // Pickups are recognised by their sprite, within BON1..BON4.
        if (m.flags & MF_SPECIAL)
        {
            const int sprite = states[m.spawn_state].sprite;
            // In the order fixed by the SpriteNames test, 55 is ARM1 and 143 is BON4. A pickup
            // with a sprite outside these numbers needs this range reconsidered along with the
            // code that recognises pickups.
            EXPECT_TRUE(sprite >= 55 && sprite <= 143) << t;
        }
    }
    // The patch rows hold nothing in the program's data.
    for (int t = NUMDEFINEDMOBJTYPES; t < NUMMOBJTYPES; ++t)
    {
        // A sample of fields stands for the row. P_InitThingTable later writes defaults such as
        // dropped_item into these rows too, so they are zero only before it has run or after the
        // tables are restored.
        const mobjinfo_t &m = mobjinfo[t];
        EXPECT_TRUE(m.editor_number == 0 && m.spawn_state == 0 && m.flags == 0 &&
                    m.radius == 0 && m.raise_state == 0)
            << t;
    }
}

// The names are what patches write, so both the values and the two ends of the table are fixed
// here. Names that share a value must stay equal, or a patch would mean something different
// depending on the word it uses.
TEST(ThingTable, FlagMnemonics)
{
    EXPECT_EQ(NUMTHINGBITS, 35);
    EXPECT_STREQ(bex_thingbitstable[0].name, "SPECIAL");
    EXPECT_STREQ(bex_thingbitstable[NUMTHINGBITS - 1].name, "UNUSED4");
    // Names that share a value, and the flags of the map-object code.
    EXPECT_EQ(FlagsOf("TRANSLATION"), FlagsOf("TRANSLATION1"));
    EXPECT_EQ(FlagsOf("TRANSLATION2"), FlagsOf("UNUSED1"));
    EXPECT_EQ(FlagsOf("BOUNCES"), FlagsOf("UNUSED3"));
    // The two words together must give exactly the mask, with no bit missing and none left over.
    EXPECT_EQ(FlagsOf("TRANSLATION TRANSLATION2"), static_cast<uint32_t>(MF_TRANSLATIONMASK));
    EXPECT_EQ(FlagsOf("UNUSED4"), static_cast<uint32_t>(MF_MIRRORALLOWED));
    EXPECT_EQ(FlagsOf("TRANSLUCENT"), static_cast<uint32_t>(MF_TRANSLUCENT));
    EXPECT_EQ(FlagsOf("NOTDMATCH"), static_cast<uint32_t>(MF_NOTDMATCH));
}

// ---- Weapons and ammunition ----

TEST(WeaponTable, RowsAndAmmo)
{
    // Indexed by weapon number. The fourth number is the ready state: weapon 7 has 67, the
    // chainsaw idle row of the FixedRows test, and weapon 6 has 81, the state that BFG rows 87 and
    // 1041 return to.
    const weaponinfo_t expected[NUMWEAPONS] = {
        {5, 4, 3, 2, 5, 0},      {0, 12, 11, 10, 13, 17}, {1, 20, 19, 18, 21, 30},
        {0, 51, 50, 49, 52, 55}, {3, 59, 58, 57, 60, 63}, {2, 76, 75, 74, 77, 79},
        {2, 83, 82, 81, 84, 88}, {5, 70, 69, 67, 71, 0},  {1, 34, 33, 32, 35, 47},
    };
    for (int w = 0; w < NUMWEAPONS; ++w)
    {
        const weaponinfo_t &got = weaponinfo[w];
        // Comparing bytes covers all the fields in one go. It relies on the row having no padding,
        // so a member of another width would call for a comparison field by field.
        EXPECT_EQ(memcmp(&got, &expected[w], sizeof got), 0) << "weapon " << w;
        // Follows the numbers into the state table, so renumbering the states without updating the
        // weapons fails even if the list above was changed to match.
        EXPECT_EQ(states[got.raise_state].action, A_Raise) << w;
        EXPECT_EQ(states[got.lower_state].action, A_Lower) << w;
        EXPECT_EQ(states[got.ready_state].action, A_WeaponReady) << w;
    }
    // Both tables share the ammunition number as index: type 0 holds at most 200 with 10 to a
    // clip, type 3 at most 50 with 1.
    EXPECT_EQ(std::vector<int32_t>(maxammo, maxammo + NUMAMMO), (std::vector<int32_t>{200, 50, 300, 50}));
    EXPECT_EQ(std::vector<int32_t>(clipammo, clipammo + NUMAMMO), (std::vector<int32_t>{10, 4, 20, 1}));
}

// ---- Start-up and new-game adjustments ----

TEST(TableInit, PatchStateRows)
{
    WithTablesRestored([] {
        // Copied before the call, to show afterwards that the initialisation did not reach back
        // into the defined rows.
        const state_t last = states[NUMDEFINEDSTATES - 1];
        P_InitStateTable();
        for (int i = FIRSTPATCHSTATE; i < NUMSTATES; ++i)
        {
            const state_t &s = states[i];
            // A patch row starts as an endless state that names itself as its successor, so
            // next_state differs from row to row and cannot come from one shared value.
            EXPECT_TRUE(s.sprite == SPR_QRB1 && s.frame == 0 && s.tics == -1 &&
                        s.action == nullptr && s.next_state == i && s.spare1 == 0 && s.spare2 == 0)
                << i;
        }
        // The rows between the defined and the patch states must be left alone; tics of 0 tells
        // them from initialised ones, which have -1.
        for (int i = NUMDEFINEDSTATES; i < FIRSTPATCHSTATE; ++i)
        {
            EXPECT_EQ(states[i].tics, 0) << i;
        }
        EXPECT_EQ(memcmp(&states[NUMDEFINEDSTATES - 1], &last, sizeof last), 0);
    });
}

// Shows which fields P_InitThingTable overwrites and which it keeps: a gib_health set beforehand
// survives, while a dropped_item set beforehand is replaced.
TEST(TableInit, ExtraThingFields)
{
    WithTablesRestored([] {
        // Set before the call on purpose, since the order is what is being tested.
        mobjinfo[MT_TROOP].gib_health = -30;  // as a patch may have set it
        mobjinfo[MT_SHOTGUY].dropped_item = 5;
        P_InitThingTable();

        std::set<int> droppers;
        for (int t = 0; t < NUMMOBJTYPES; ++t)
        {
            // -1 stands for no drop. Zero would not do, because 0 is a valid thing type, so the
            // initialisation has to write -1 into the remaining rows, patch rows included.
            if (mobjinfo[t].dropped_item != -1)
            {
                droppers.insert(t);
            }
        }
        EXPECT_EQ(droppers, (std::set<int>{MT_POSSESSED, MT_SHOTGUY, MT_CHAINGUY, MT_SSWV}));
        // The numbers are thing types: 63 has the sprite CLIP, 77 SHOT and 73 MGUN in the
        // editor-number list above.
        EXPECT_EQ(mobjinfo[1].dropped_item, 63);
        EXPECT_EQ(mobjinfo[23].dropped_item, 63);
        // The 5 stored before the call has been replaced by 77.
        EXPECT_EQ(mobjinfo[2].dropped_item, 77);
        EXPECT_EQ(mobjinfo[10].dropped_item, 73);
        EXPECT_EQ(mobjinfo[MT_TROOP].gib_health, -30);

        for (int t = 0; t < NUMMOBJTYPES; ++t)
        {
            const mobjinfo_t &m = mobjinfo[t];
            EXPECT_EQ(m.melee_threshold, t == 5 ? 196 : 0) << t;
            EXPECT_EQ(m.max_target_range, t == 3 ? 896 : 0) << t;
            EXPECT_EQ(m.min_missile_chance, t == 21 ? 160 : 200) << t;
            // 0x8000 is half of 0x10000, so these four types get half the multiplier of the
            // others.
            const bool half = t == 5 || t == 18 || t == 19 || t == 21;
            EXPECT_EQ(m.missile_chance_mult, half ? 0x8000 : 0x10000) << t;
        }
    });
}

// Halving overwrites the tics in place, so the way back is doubling, and it is exact only for even
// values: 8 gives 4 and then 8 again, but 5 would give 2 and then 4.
TEST(TableInit, FastMonstersHalveAndRestore)
{
    WithTablesRestored([] {
        // The values are saved first because the call changes the rows they come from.
        std::vector<int32_t> tics;
        for (int i = 477; i <= 489; ++i)
        {
            tics.push_back(states[i].tics);
        }

        P_SetFastMonsters(true);
        for (int i = 477; i <= 489; ++i)
        {
            const int32_t before = tics[i - 477];
            // Values of 1 and below are kept: halving 1 would give 0, a state passed through at
            // once, and -1 means forever.
            EXPECT_EQ(states[i].tics, before > 1 ? before / 2 : before) << i;
        }
        EXPECT_EQ(states[477].tics, 1);  // walk: 2 tics
        EXPECT_EQ(states[485].tics, 4);  // attack: 8 tics
        for (int type : {16, 31, 32})
        {
            // All three end at the same fast speed, though their normal speeds differ: 15 for type
            // 16 and 10 for types 31 and 32.
            EXPECT_EQ(mobjinfo[type].speed, 20 * FRACUNIT) << type;
        }

        // Asking again changes nothing; leaving the mode doubles every one.
        P_SetFastMonsters(true);
        // Halving a second time would have given 2.
        EXPECT_EQ(states[485].tics, 4);
        P_SetFastMonsters(false);
        for (int i = 477; i <= 489; ++i)
        {
            // Equality here requires each of the thirteen rows to have tics that survive halving
            // and doubling, so none may be odd and positive.
            EXPECT_EQ(states[i].tics, tics[i - 477]) << i;
        }
        EXPECT_EQ(mobjinfo[16].speed, 15 * FRACUNIT);
        EXPECT_EQ(mobjinfo[31].speed, 10 * FRACUNIT);
        EXPECT_EQ(mobjinfo[32].speed, 10 * FRACUNIT);

        // A patched 1-tic state is not halved but is doubled on leaving.
        states[480].tics = 1;
        P_SetFastMonsters(true);
        EXPECT_EQ(states[480].tics, 1);
        P_SetFastMonsters(false);
        // 1 was left alone on entering but doubled on leaving, so the row comes back as 2, not as
        // the patch set it.
        EXPECT_EQ(states[480].tics, 2);
        // Leaving a mode that is already off must do nothing; otherwise the 2 would become 4. The
        // test also ends with the mode off, which matches the tables that are restored next.
        P_SetFastMonsters(false);
        EXPECT_EQ(states[480].tics, 2);
    });
}

// ---- Sounds and music ----

TEST(SoundTable, GameSounds)
{
    static const char list[] =
        "pistol 64 shotgn 64 sgcock 64 dshtgn 64 dbopn 64 dbcls 64 dbload 64 plasma 64 bfg 64 "
        "sawup 64 sawidl 118 sawful 64 sawhit 64 rlaunc 64 rxplod 70 firsht 70 firxpl 70 "
        "pstart 100 pstop 100 doropn 100 dorcls 100 stnmov 119 swtchn 78 swtchx 78 plpain 96 "
        "dmpain 96 popain 96 vipain 96 mnpain 96 pepain 96 slop 78 itemup 78 wpnup 78 oof 96 "
        "telept 32 posit1 98 posit2 98 posit3 98 bgsit1 98 bgsit2 98 sgtsit 98 cacsit 98 "
        "brssit 94 cybsit 92 spisit 90 bspsit 90 kntsit 90 vilsit 90 mansit 90 pesit 90 "
        "sklatk 70 sgtatk 70 skepch 70 vilatk 70 claw 70 skeswg 70 pldeth 32 pdiehi 32 "
        "podth1 70 podth2 70 podth3 70 bgdth1 70 bgdth2 70 sgtdth 70 cacdth 70 skldth 70 "
        "brsdth 32 cybdth 32 spidth 32 bspdth 32 vildth 32 kntdth 32 pedth 32 skedth 32 "
        "posact 120 bgact 120 dmact 120 bspact 100 bspwlk 100 vilact 100 noway 78 barexp 60 "
        "punch 64 hoof 70 metal 70 chgun 64 tink 60 bdopn 100 bdcls 100 itmbk 100 flame 32 "
        "flamst 32 getpow 60 bospit 70 boscub 70 bossit 70 bospn 70 bosdth 70 manatk 70 "
        "mandth 70 sssit 70 ssdth 70 vuskpn 70 vuskdt 70 skeact 70 skesit 70 skeatk 70 "
        "radio 60 dgsit 98 dgatk 70 dgact 120 dgdth 70 dgpain 96 secret 60";
    // The list holds pairs of name and priority. A pair's position, counted from 1, is its sound
    // number, which is why thing rows can give sounds as plain numbers.
    std::istringstream in(list);
    std::string name;
    int priority = 0;
    int n = 1;
    while (in >> name >> priority)
    {
        const sfxinfo_t &s = S_sfx[n];
        EXPECT_STREQ(s.name, name.c_str()) << n;
        EXPECT_EQ(s.priority, priority) << n;
        EXPECT_EQ(s.tagname, nullptr) << n;
        // The one linked sound: it borrows the pistol row and carries its own pitch and volume,
        // where unlinked rows have -1 in both. The link is an address inside S_sfx, so the row it
        // points to must stay in place.
        if (n == sfx_chgun)
        {
            EXPECT_EQ(s.link, &S_sfx[sfx_pistol]);
            EXPECT_EQ(s.pitch, 150);
            EXPECT_EQ(s.volume, 0);
        }
        else
        {
            EXPECT_EQ(s.link, nullptr) << n;
            EXPECT_EQ(s.pitch, -1) << n;
            EXPECT_EQ(s.volume, -1) << n;
        }
        ++n;
    }
    // secret is the last pair at 114, so n ends at 115, one past the last game sound.
    EXPECT_EQ(n, NUMGAMESFX);
    EXPECT_STREQ(S_sfx[0].name, "none");
    EXPECT_EQ(S_sfx[0].priority, 0);
    // Two spot checks that the sound constants agree with positions in the list; a name inserted
    // into only one of them shifts these.
    EXPECT_EQ(sfx_vuskpn, 103);
    EXPECT_EQ(sfx_secret, 114);
}

// The two groups differ in their defaults: empty rows are all zero with an empty but readable
// name, while spare rows are ready for use, with a generated name, priority 127 and -1 for pitch
// and volume.
TEST(SoundTable, EmptyAndSpareRows)
{
    for (int i = NUMGAMESFX; i < FIRSTSPARESFX; ++i)
    {
        const sfxinfo_t &s = S_sfx[i];
        EXPECT_TRUE(s.name[0] == '\0' && s.priority == 0 && s.link == nullptr && s.pitch == 0 &&
                    s.volume == 0 && s.usefulness == 0 && s.lumpnum == 0)
            << i;
    }
    for (int i = FIRSTSPARESFX; i < NUMSFX; ++i)
    {
        char name[16];
        // The precision pads the number with zeros to three digits, so the first spare row is
        // fre000.
        snprintf(name, sizeof name, "fre%.3i", i - FIRSTSPARESFX);
        const sfxinfo_t &s = S_sfx[i];
        EXPECT_STREQ(s.name, name) << i;
        EXPECT_TRUE(s.priority == 127 && s.link == nullptr && s.pitch == -1 && s.volume == -1) << i;
    }
}

// Rows are laid out as one null entry, 54 level songs, 58 named songs, a null entry and musinfo,
// 115 in all.
TEST(SoundTable, Music)
{
    static const char list[] =
        "kovint kv2int inter intro bunny victor introa runnin stalks countd betwee zarn the_da "
        "zinth gwkblu in_cit dead stlks2 theda2 zarn2 gwkbl2 runni2 dead2 stlks3 bolvek zinth2 "
        "messag count2 gwkbl3 ampie theda3 tolvar messg2 bolve2 tense zinth3 openin evil ultima "
        "read_m zn2ttl zn2int qrb01 qrb02 qrb04 qrb05 qrb06 qrb07 qrb08 qrb10 qrb11 qrb14 qrb16 "
        "qrb20 qrb22 qrb31 qrbred qrbttl";
    EXPECT_EQ(S_music[0].name, nullptr);
    for (int e = 1; e <= 6; ++e)
    {
        for (int m = 1; m <= 9; ++m)
        {
            char name[8];
            snprintf(name, sizeof name, "e%dm%d", e, m);
            // Nine songs to an episode: e1m1 is row 1, e2m1 is 9 * 1 + 1 = 10, and e6m9 is 9 * 5 +
            // 9 = 54.
            EXPECT_STREQ(S_music[9 * (e - 1) + m].name, name);
        }
    }
    std::istringstream in(list);
    std::string name;
    // The first row after the 54 level songs.
    int n = 55;
    while (in >> name)
    {
        EXPECT_STREQ(S_music[n].name, name.c_str()) << n;
        ++n;
    }
    // The 58 names fill rows 55 to 112, so n stops at 113, one past LASTPLAYABLEMUSIC.
    EXPECT_EQ(n, 113);
    EXPECT_EQ(LASTPLAYABLEMUSIC, 112);
    EXPECT_EQ(S_music[113].name, nullptr);
    EXPECT_STREQ(S_music[114].name, "musinfo");
    EXPECT_EQ(NUMMUSIC, 115);
    // No song may have been looked up or loaded yet. A test that starts music must therefore put
    // S_music back, or this result would depend on the order in which the tests run.
    for (int i = 0; i < NUMMUSIC; ++i)
    {
        EXPECT_TRUE(S_music[i].lumpnum == 0 && S_music[i].data == nullptr &&
                    S_music[i].handle == nullptr)
            << i;
    }
}

// ---- Game sound interface ----

TEST(GameSound, SoundNumbersOutsideTheTableAreFatal)
{
    // Static, because myargv keeps pointing here after the test has returned. The count is 2; the
    // null entry only ends the array.
    static char *args[] = {const_cast<char *>("test"), const_cast<char *>("-nogui"), nullptr};
    myargc = 2;
    myargv = args;
    // Zero is refused although row 0 exists, and NUMSFX is the first number past the end. The cast
    // gives the list one element type.
    for (int bad : {0, -1, static_cast<int>(NUMSFX), 100000})
    {
        const std::string message = "Bad sfx #: " + std::to_string(bad);
        // The call runs in a child process, so its exit does not end the test program. The message
        // is used as a pattern searched for in the child's error output.
        EXPECT_EXIT(S_StartSound(nullptr, bad), ::testing::ExitedWithCode(255), message) << bad;
    }
    // The first and last rows start (silently) without complaint.
    S_StartSound(nullptr, sfx_pistol);
    // The spare rows count as valid sounds, so the highest accepted number is NUMSFX - 1.
    S_StartSound(nullptr, NUMSFX - 1);
}

// Puts a small local channel table in place of the real one and checks that S_Start releases the
// channel in use. Only non-fatal checks are used, so the restoring lines at the end are reached
// even when one fails.
TEST(GameSound, StoppingAChannelFreesIt)
{
    channel_t table[2] = {};
    channel_t *const saved_channels = channels;
    const int saved_count = snd_channels;
    channels = table;
    snd_channels = 2;

    // The sound row is shared by the whole program, so its counter is remembered, both for the
    // comparison and for putting it back.
    const int32_t use = S_sfx[sfx_oof].usefulness;
    const int marker = 0;
    // Channel 1 is busy, with marker serving merely as a distinct non-null origin; channel 0 stays
    // zeroed and therefore free.
    table[1] = channel_t{&S_sfx[sfx_oof], &marker, 0, 128};
    S_StopChannel(0);  // free: left alone
    S_StopChannel(5);  // outside: ignored
    // The level's start also starts its song, which looks up its lump.
    const std::vector<music_t> saved_music(S_music, S_music + NUMMUSIC);
    S_Start();
    EXPECT_EQ(table[1].sfxinfo, nullptr);
    EXPECT_EQ(table[1].origin, nullptr);
    // Exactly one less: the calls for channels 0 and 5 must not have touched the counter, and
    // freeing channel 1 must count once.
    EXPECT_EQ(S_sfx[sfx_oof].usefulness, use - 1);

    // Has to come before S_music is put back, while the song's row still holds what was stored
    // when it started.
    S_StopMusic();
    std::copy(saved_music.begin(), saved_music.end(), S_music);
    S_sfx[sfx_oof].usefulness = use;
    // The table is a local of this test, so channels must point back to the real one before the
    // function returns.
    channels = saved_channels;
    snd_channels = saved_count;
}
