// The Zarn patch sections: the section table and start-up defaults, every
// section's effect on the game tables (checked in the tables and in a short
// run of the simulation), the warnings with patch name and line, the checks
// of values that index tables, the extended sections, includes, digests,
// and bad input (truncated sections, out-of-range numbers, overlong texts).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "d_builtin.h"
#include "deh_str.h"
#include "deh_zarn.h"
#include "f_texts.h"
#include "g_complete.h"
#include "g_game.h"
#include "p_action.h"
#include "p_inter.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_tick.h"
#include "process.h"
#include "sounds.h"
#include "test_args.h"
#include "world_checksum.h"
#include "z_zone.h"

namespace
{

const std::string SIG = "Patch File for DeHackEd v3.0\n";

// Every table the sections write, as the program starts with it.
struct tables_t
{
    // Holds all NUMSTATES rows, those from FIRSTPATCHSTATE on included, because patches here write
    // to frames such as 1100 and 1201.
    std::vector<state_t> states_copy;
    std::vector<mobjinfo_t> mobjinfo_copy;
    std::vector<weaponinfo_t> weaponinfo_copy;
    std::vector<sfxinfo_t> sfx_copy;
    int32_t maxammo_copy[NUMAMMO];
    int32_t clipammo_copy[NUMAMMO];
    // Indexed by episode and map exactly as a par line writes them: "par 6 9 12" lands in [6][9],
    // so 7 by 10 is just enough and index 0 stands for no map.
    int32_t pars_copy[7][10];
    // Counted from 0, unlike the episode table: "par 7 300" lands in [6], and map 32 is the last
    // one accepted.
    int32_t cpars_copy[32];
    // Parallel to cheat_records: entry i here belongs to the record that entry i there points to.
    std::vector<cheatseq_t> cheats;
    // Parallel to misc_values in the same way, one number for each pointer.
    std::vector<int32_t> misc;
};

// Save and Restore both walk this list, and its order is the only link between a saved record and
// its owner. A cheat that a patch can change but that is absent here would carry its change into
// the next test.
cheatseq_t *const cheat_records[] = {
    &cheat_mus,        &cheat_choppers,   &cheat_god,        &cheat_ammo,       &cheat_ammonokey,
    &cheat_noclip,     &cheat_commercial_noclip, &cheat_powerup[0], &cheat_powerup[1],
    &cheat_powerup[2], &cheat_powerup[3], &cheat_powerup[4], &cheat_powerup[5], &cheat_powerup[6],
    &cheat_clev,       &cheat_mypos,      &cheat_amap,
};

// The single numbers behind the Misc section, held as pointers so that one loop can save them and
// another put them back. A new Misc variable needs an entry here, or a patched value outlives its
// test.
int32_t *const misc_values[] = {
    &deh_initial_health,   &deh_initial_bullets,   &deh_max_health,        &deh_max_armor,
    &deh_green_armor_class, &deh_blue_armor_class, &deh_max_soulsphere,    &deh_soulsphere_health,
    &deh_megasphere_health, &deh_god_mode_health,  &deh_qvlo_armor,        &deh_qvlo_armor_class,
    &deh_qvwex_armor,      &deh_qvwex_armor_class, &deh_bfg_cells_per_shot, &deh_species_infighting,
};

// Copies the live tables by value, so later patches cannot reach the result. It serves twice: for
// the fixture's snapshot, and for the before and after copies that show refused values changed
// nothing.
tables_t Save()
{
    tables_t t;
    t.states_copy.assign(states, states + NUMSTATES);
    t.mobjinfo_copy.assign(mobjinfo, mobjinfo + NUMMOBJTYPES);
    t.weaponinfo_copy.assign(weaponinfo, weaponinfo + NUMWEAPONS);
    t.sfx_copy.assign(S_sfx, S_sfx + NUMSFX);
    // The byte count comes from the live array, so the copy's type and dimensions in tables_t must
    // match it exactly; a larger live table would run over the next member.
    memcpy(t.maxammo_copy, maxammo, sizeof(maxammo));
    memcpy(t.clipammo_copy, clipammo, sizeof(clipammo));
    memcpy(t.pars_copy, bex_pars, sizeof(bex_pars));
    memcpy(t.cpars_copy, bex_cpars, sizeof(bex_cpars));
    for (cheatseq_t *c : cheat_records)
    {
        t.cheats.push_back(*c);
    }
    for (int32_t *v : misc_values)
    {
        t.misc.push_back(*v);
    }
    return t;
}

// Writes back into the live arrays in place, so addresses such as &states[1100] stay good. It
// covers only what tables_t holds: text replacements and codeptrs are not in it, which is why
// TearDown also clears the replacements and why callers that go on parsing run DEH_Init
// afterwards.
void Restore(const tables_t &t)
{
    std::copy(t.states_copy.begin(), t.states_copy.end(), states);
    std::copy(t.mobjinfo_copy.begin(), t.mobjinfo_copy.end(), mobjinfo);
    std::copy(t.weaponinfo_copy.begin(), t.weaponinfo_copy.end(), weaponinfo);
    std::copy(t.sfx_copy.begin(), t.sfx_copy.end(), S_sfx);
    memcpy(maxammo, t.maxammo_copy, sizeof(maxammo));
    memcpy(clipammo, t.clipammo_copy, sizeof(clipammo));
    memcpy(bex_pars, t.pars_copy, sizeof(bex_pars));
    memcpy(bex_cpars, t.cpars_copy, sizeof(bex_cpars));
    // Relies on t having been filled by Save, so that cheats has as many entries as cheat_records;
    // an empty tables_t would be read past its end.
    for (size_t i = 0; i < std::size(cheat_records); ++i)
    {
        *cheat_records[i] = t.cheats[i];
    }
    for (size_t i = 0; i < std::size(misc_values); ++i)
    {
        *misc_values[i] = t.misc[i];
    }
}

// What one parse leaves behind besides the tables. A warning shows up only in err; error is set as
// well when the parser met something it counts as a failure, such as an overlong cheat.
struct parsed_t
{
    // All that was written to stderr during the parse, each message ending in a newline, so
    // comparing the whole string also proves that no further message came.
    std::string err;
    bool error = false;
};

// Gives each test the start-up tables and permissive limits, whatever the test before it did. The
// tables are globals of the process, so the tests depend on SetUp and TearDown both running around
// each of them.
class DehZarn : public ::testing::Test
{
  protected:
    // Google Test calls this once, before the first test of the suite. The snapshot has to be
    // taken here, while no patch has touched the tables yet.
    static void SetUpTestSuite()
    {
        SetArgs({"test_deh_zarn", "-nogui"});
        Z_Init();
        // Taken before DEH_Init has run in this suite, so restoring it alone does not give the
        // state a parse expects; DEH_Init has to follow. The copy is kept until the process ends.
        pristine_ = new tables_t(Save());
    }

    // Order matters: the tables go back first, then the game's sections are registered, and only
    // then does DEH_Init run over both. The flags follow because a test, or a marker line inside a
    // patch, may have changed them; they start wide open, and a test of a limit closes the one it
    // needs.
    void SetUp() override
    {
        SetArgs({"test_deh_zarn", "-nogui"});
        Restore(*pristine_);
        DEH_ZarnSetSections();
        DEH_Init();
        deh_allow_long_strings = 1;
        deh_allow_long_cheats = 1;
        deh_allow_extended_strings = 1;
        deh_apply_cheats = 1;
        bex_notext = 0;
        bex_nested = 0;
    }

    // Leaves nothing behind for other suites in the same process: tables, replaced texts and the
    // registered sections all go back. The cheat switch is reset here because one test turns it
    // off.
    void TearDown() override
    {
        Restore(*pristine_);
        // The texts a patch replaced are themselves again for the next test.
        DEH_ClearStringReplacements();
        // Takes the Zarn section table away from the patch core again; SetUp registers it anew for
        // each test.
        DEH_SetSections(nullptr);
        deh_apply_cheats = 1;
    }

    // Parses a patch held in memory (as a built-in patch is read, but an
    // error does not end the program) and returns what it printed.
    static parsed_t Parse(const std::string &text, const char *name = "test.deh")
    {
        // Starts with error false and err empty; both are filled in before the return.
        parsed_t result;
        ::testing::internal::CaptureStderr();
        // The text is handed over as a pointer and a size, so a zero byte does not end it and an
        // empty patch is allowed. The caller's string has to live until the context is closed,
        // which holds even for a temporary argument, since it lasts for the whole call.
        deh_context_t *context = DEH_OpenMemory(text.data(), text.size(), name);
        DEH_ParseContext(context);
        // Read before DEH_CloseFile, as the flag belongs to the context.
        result.error = DEH_HadError(context);
        DEH_CloseFile(context);
        // Fetched after the close, so a message written while closing would be caught too.
        // Capturing has to end here in any case, since Google Test allows only one stderr capture
        // at a time.
        result.err = ::testing::internal::GetCapturedStderr();
        return result;
    }

    // Parses a patch file through the loader; its messages and output are
    // dropped.
    static void LoadFile(const std::string &path)
    {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        // Unlike Parse, a patch error on this path ends the whole program with status 255, so only
        // patches that give at most warnings may come through here. Tests of fatal patches call
        // the loader inside EXPECT_EXIT instead.
        DEH_LoadFile(path.c_str());
        ::testing::internal::GetCapturedStderr();
        ::testing::internal::GetCapturedStdout();
    }

    // Returns the raw digest bytes in a string so that EXPECT_EQ can compare them. The length is
    // passed explicitly because a digest may contain zero bytes, at which a plain C string would
    // stop.
    static std::string Digest()
    {
        sha1_digest_t digest;
        DEH_Checksum(digest);
        return std::string(reinterpret_cast<const char *>(digest), sizeof(digest));
    }

    // Shared by all tests of the suite and only read after SetUpTestSuite has filled it.
    static tables_t *pristine_;
};

tables_t *DehZarn::pristine_ = nullptr;

// ---------------------------------------------------------------------------
// Section table and start-up defaults
// ---------------------------------------------------------------------------

TEST_F(DehZarn, SectionTableHasTheThirteenKindsWithTextSeventh)
{
    // The order is part of the check, as each name is compared with the table entry at the same
    // index.
    const char *names[] = {"Ammo",      "Cheat",  "Frame",     "Misc",    "Pointer",
                           "Sound",     "Text",   "Thing",     "Weapon",  "[STRINGS]",
                           "[PARS]",    "[CODEPTR]", "INCLUDE"};
    // Declared outside the loop so that the count is still there afterwards: a table that ends
    // early passes the loop and fails at the comparison with 13.
    int i = 0;
    for (; zarn_deh_section_types[i] != nullptr; ++i)
    {
        // An ASSERT rather than an EXPECT: it leaves the test before names[13], which does not
        // exist, could be read from a table that is too long or lacks its null end.
        ASSERT_LT(i, 13);
        EXPECT_STREQ(zarn_deh_section_types[i]->name, names[i]);
        EXPECT_EQ(zarn_deh_section_types[i]->end, nullptr);
    }
    EXPECT_EQ(i, 13);
    // Compares addresses, so an entry that merely carries the same name would not do. Index 6 is
    // the seventh place.
    EXPECT_EQ(zarn_deh_section_types[6], &deh_section_text);
    EXPECT_NE(deh_section_pointer.init, nullptr);
    EXPECT_NE(deh_section_thing.init, nullptr);
    // The sections that feed the digest. [CODEPTR] needs no hash function to be noticed, since it
    // writes into the state table; DigestFollowsTheHashedTables shows that its change moves the
    // digest.
    for (const deh_section_t *hashed : {&deh_section_ammo, &deh_section_frame, &deh_section_misc,
                                        &deh_section_pointer, &deh_section_thing,
                                        &deh_section_weapon})
    {
        EXPECT_NE(hashed->sha1_hash, nullptr) << hashed->name;
    }
}

TEST_F(DehZarn, InitGivesTheExtendedDefaults)
{
    for (int i = 0; i < FIRSTPATCHSTATE; ++i)
    {
        // codeptrs keeps the actions as they were at start-up, apart from the states themselves,
        // so that Pointer sections can copy from it later. ASSERT stops at the first mismatch
        // instead of printing one for each state.
        ASSERT_EQ(codeptrs[i], states[i].action) << i;
    }
    // Samples of the added states: the first, one in the middle and the last, which is 3999.
    for (int i : {static_cast<int>(FIRSTPATCHSTATE), 2000, NUMSTATES - 1})
    {
        EXPECT_EQ(states[i].sprite, 138);
        EXPECT_STREQ(sprnames[states[i].sprite], "QRB1");
        EXPECT_EQ(states[i].frame, 0);
        EXPECT_EQ(states[i].tics, -1);
        EXPECT_EQ(states[i].action, nullptr);
        // Each added state follows itself, so a patch that sets only a duration gets a state that
        // repeats rather than one that jumps to state 0.
        EXPECT_EQ(states[i].next_state, i);
        EXPECT_EQ(codeptrs[i], nullptr);
    }

    // Rows by number, as the extra fields' defaults list them.
    for (int row = 0; row < NUMMOBJTYPES; ++row)
    {
        // Rows 1 and 23 drop row 63, row 2 drops row 77, row 10 drops row 73, and the rest hold -1
        // for no drop. These are table rows counted from 0, one less than the thing numbers a
        // patch uses.
        const int dropped = (row == 1 || row == 23) ? 63 : row == 2 ? 77 : row == 10 ? 73 : -1;
        EXPECT_EQ(mobjinfo[row].dropped_item, dropped) << row;
        EXPECT_EQ(mobjinfo[row].melee_threshold, row == 5 ? 196 : 0) << row;
        EXPECT_EQ(mobjinfo[row].max_target_range, row == 3 ? 896 : 0) << row;
        EXPECT_EQ(mobjinfo[row].min_missile_chance, row == 21 ? 160 : 200) << row;
        const bool half = row == 5 || row == 18 || row == 19 || row == 21;
        // The multiplier is a 16.16 fixed-point number: 0x10000 is 1.0 and 0x8000 is one half.
        EXPECT_EQ(mobjinfo[row].missile_chance_mult, half ? 0x8000 : 0x10000) << row;
    }
    // Ties the bare row numbers above to known things by their editor numbers. A row inserted into
    // or removed from the table would shift these and show that the numbers need changing.
    EXPECT_EQ(mobjinfo[1].editor_number, 3004);
    EXPECT_EQ(mobjinfo[63].editor_number, 2007);
}

// ---------------------------------------------------------------------------
// A patch takes effect
// ---------------------------------------------------------------------------

TEST_F(DehZarn, PatchChangesTablesAndTheRunningGame)
{
    // One patch through eight kinds of section. Thing 150 is row 149, as things count from 1,
    // while frames, weapons and ammo count from 0. Width and height are fixed-point: 1048576 is 16
    // times 65536 and 3670016 is 56 times 65536.
    const std::string patch = SIG +
                              "Thing 150\n"
                              "Initial frame = 1100\n"
                              "Hit points = 77\n"
                              "Bits = SOLID+SHOOTABLE\n"
                              "Width = 1048576\n"
                              "Height = 3670016\n"
                              "\n"
                              "Frame 1100\n"
                              "Duration = 2\n"
                              "Next frame = 1101\n"
                              "\n"
                              "Frame 1101\n"
                              "Duration = -1\n"
                              "\n"
                              "Weapon 1\n"
                              "Ammo type = 1\n"
                              "\n"
                              "Ammo 1\n"
                              "Max ammo = 99\n"
                              "\n"
                              "Misc 0\n"
                              "Initial Health = 150\n"
                              "\n"
                              "Cheat 0\n"
                              "God mode = zz\n"
                              "\n"
                              "[PARS]\n"
                              "par 1 2 45\n"
                              "par 7 300\n"
                              "\n"
                              "[CODEPTR]\n"
                              "FRAME 1101 = Fall\n"
                              "\n"
                              "[STRINGS]\n"
                              "GOTARMOR = Found some bark.\n";
    const parsed_t parsed = Parse(patch);
    EXPECT_FALSE(parsed.error);
    // The whole output is compared, so the other sections have to be silent. The lines follow from
    // the text: the signature is 1, the thing block with its blank line takes 2 to 8, and the two
    // frame headers stand on 9 and 13. The warning does not stop the change, as the checks below
    // show.
    EXPECT_EQ(parsed.err,
              "test.deh:9: warning: Attempt to modify frame 1100: this will cause problems in "
              "Vanilla dehacked.\n"
              "test.deh:13: warning: Attempt to modify frame 1101: this will cause problems in "
              "Vanilla dehacked.\n");

    EXPECT_EQ(mobjinfo[149].spawn_health, 77);
    EXPECT_EQ(mobjinfo[149].flags, MF_SOLID | MF_SHOOTABLE);
    EXPECT_EQ(states[1100].tics, 2);
    EXPECT_EQ(states[1101].action, A_Fall);
    EXPECT_EQ(weaponinfo[wp_pistol].ammo_type, am_shell);
    EXPECT_EQ(maxammo[am_shell], 99);
    EXPECT_STREQ(cheat_god.sequence, "zz");
    // The length field keeps the built-in five although the new text has two letters. The cheat
    // still completes after the second letter, as the last two checks of this test show.
    EXPECT_EQ(cheat_god.sequence_len, 5u);
    // The two par tables count differently: episode 1 map 2 is stored at [1][2], but map 7 of the
    // single list at [6].
    EXPECT_EQ(bex_pars[1][2], 45);
    EXPECT_EQ(bex_cpars[6], 300);
    // The patch names the text by its mnemonic, GOTARMOR, while the game asks with the original
    // English text; the string table joins the two.
    EXPECT_STREQ(DEH_String("Picked up the armor."), "Found some bark.");

    // The new thing lives by the new states: two tics in 1100, then 1101,
    // whose new action lets it fall (no longer solid).
    HandLevel level(4, 4);
    // The level has to be in place before the spawn, which puts the thing into the map, and it has
    // to outlive the thinker runs below.
    level.Install();
    // P_SpawnMobj takes the table row, so the patch's thing 150 is 149 here.
    mobj_t *thing = P_SpawnMobj(IntToFixed(100), IntToFixed(100), ONFLOORZ, 149);
    EXPECT_EQ(thing->health, 77);
    EXPECT_EQ(thing->state, &states[1100]);
    // State 1100 lasts two tics: this run takes the count from 2 to 1 and the state stays; the
    // next brings it to 0 and moves on to 1101, where A_Fall runs on entry.
    P_RunThinkers();
    EXPECT_EQ(thing->state, &states[1100]);
    P_RunThinkers();
    EXPECT_EQ(thing->state, &states[1101]);
    EXPECT_EQ(thing->flags & MF_SOLID, 0);

    // The patched start values reach a reborn player, the cheat its record.
    playeringame[0] = 1;
    // Reads the patched start values at the moment of rebirth, so it has to come after the parse.
    G_PlayerReborn(0);
    EXPECT_EQ(players[0].health, 150);
    EXPECT_EQ(players[0].max_ammo[am_shell], 99);
    // The player slot is a global that tables_t does not cover, so the test empties it by hand for
    // those that follow.
    memset(&players[0], 0, sizeof(players[0]));
    playeringame[0] = 0;
    // The check remembers its progress between calls: the first z only advances it, and the second
    // completes "zz". The two calls therefore cannot be swapped or merged.
    EXPECT_FALSE(cht_CheckCheat(&cheat_god, 'z'));
    EXPECT_TRUE(cht_CheckCheat(&cheat_god, 'z'));
}

// Two tables hold actions: states, which patches change, and codeptrs, which keeps the start-up
// ones. Pointer reads the second, so the result does not depend on which sections came earlier in
// the patch.
TEST_F(DehZarn, PointerCopiesTheOriginalAction)
{
    // State 34 first gets another action; Pointer still copies its own.
    const actionf_t original = codeptrs[34];
    // The frame to change is the one in brackets, 1200 or 1201, and "Codep frame" names the one to
    // copy from. The key is matched in any mix of case, but it has to be complete: "Codep" alone
    // is unknown.
    const parsed_t parsed = Parse(SIG +
                                  "[CODEPTR]\n"
                                  "FRAME 34 = NULL\n"
                                  "\n"
                                  "Pointer 12 (Frame 1200)\n"
                                  "Codep frame = 34\n"
                                  "\n"
                                  "Pointer 13 (Frame 1201)\n"
                                  "Codep frame = 5000\n"
                                  "codep FRAME = 1089\n"
                                  "Codep = 3\n");
    // Shows that the [CODEPTR] line did take effect, so the next check really tells the current
    // action of state 34 from its original one.
    EXPECT_EQ(states[34].action, nullptr);
    EXPECT_EQ(states[1200].action, original);
    EXPECT_EQ(states[1201].action, nullptr);
    // Searches instead of comparing the whole, since this output holds more than one message.
    EXPECT_NE(parsed.err.find("test.deh:9: warning: Invalid state '5000'"), std::string::npos)
        << parsed.err;
    EXPECT_NE(parsed.err.find("test.deh:11: warning: Unknown variable name 'Codep'"),
              std::string::npos)
        << parsed.err;
}

// ---------------------------------------------------------------------------
// The sections' rules, case by case
// ---------------------------------------------------------------------------

struct rule_case_t
{
    const char *patch;     // after the signature line
    const char *warning;   // expected message ("" none), with its line
    // A plain function pointer, so the lambdas in the table cannot capture anything and read the
    // global tables directly.
    bool (*check)();       // the tables afterwards
};

TEST_F(DehZarn, SectionRulesAndTheirWarnings)
{
    // Some values worth tracing: SOLID+SHOOTABLE is 2 + 4 = 6, and a value that starts with a
    // digit is read as a number, so "4+SOLID" gives 4. Thing 2 with dropped item 64 stores row 63,
    // and 0 stores -1. "0x10" is 16 in a frame header but 0 as hit points, where reading stops at
    // the x. "Deselect frame" sets raise_state and "Select frame" sets lower_state.
    const rule_case_t cases[] = {
        // Thing numbers count from 1, rows 0..249.
        {"Thing 0\nHit points = 5\n", "test.deh:2: warning: Invalid thing number: -1",
         [] { return mobjinfo[0].spawn_health == 100; }},
        {"Thing 251\nHit points = 5\n", "test.deh:2: warning: Invalid thing number: 250",
         [] { return true; }},
        {"Thing 150\nHit points = 5\n", "", [] { return mobjinfo[149].spawn_health == 5; }},
        {"Thing x\nHit points = 5\n", "test.deh:2: warning: Parse error on section start",
         [] { return true; }},
        {"THING 2\nHit points = 5\n", "test.deh:2: warning: Parse error on section start",
         [] { return mobjinfo[1].spawn_health == 20; }},
        {"Thing 2\nBits = SOLID+SHOOTABLE\n", "", [] { return mobjinfo[1].flags == 6; }},
        {"Thing 2\nbits = solid | shootable, foo\n", "", [] { return mobjinfo[1].flags == 6; }},
        {"Thing 2\nBits = 4+SOLID\n", "", [] { return mobjinfo[1].flags == 4; }},
        {"Thing 2\nBits = 0\n", "", [] { return mobjinfo[1].flags == 0; }},
        {"Thing 2\nBits = TRANSLUCENT\n", "",
         [] { return static_cast<uint32_t>(mobjinfo[1].flags) == 0x80000000u; }},
        {"Thing 2\nDropped item = 64\n", "", [] { return mobjinfo[1].dropped_item == 63; }},
        {"Thing 2\nDropped item = 0\n", "", [] { return mobjinfo[1].dropped_item == -1; }},
        {"Thing 2\nHit points\n", "test.deh:3: warning: Failed to parse assignment",
         [] { return true; }},
        {"Thing 2\nColour = 3\n", "test.deh:3: warning: Field named 'Colour' not found",
         [] { return true; }},
        {"Thing 2\nHit points = 0x10\n", "", [] { return mobjinfo[1].spawn_health == 0; }},
        // Frames.
        {"Frame 966\nDuration = 9\n",
         "test.deh:2: warning: Attempt to modify frame 966: this will cause problems in Vanilla "
         "dehacked.",
         [] { return states[966].tics == 9; }},
        {"Frame 4000\nDuration = 9\n", "test.deh:2: warning: Invalid frame number: 4000",
         [] { return true; }},
        {"Frame -1\nDuration = 9\n", "test.deh:2: warning: Invalid frame number: -1",
         [] { return true; }},
        {"Frame 0x10\nDuration = 9\n", "", [] { return states[16].tics == 9; }},
        {"Frame 16\nCodep frame = 3\n", "test.deh:3: warning: Field 'Codep frame' is unsupported",
         [] { return true; }},
        // Sounds.
        {"Sound 1\nValue = 99\n", "", [] { return S_sfx[1].priority == 99; }},
        {"Sound 1\nZero 1 = 0\n", "test.deh:3: warning: Field 'Zero 1' is unsupported",
         [] { return S_sfx[1].link == nullptr; }},
        {"Sound 107\nValue = 5\n",
         "test.deh:2: warning: Attempt to modify SFX 107.  This will cause problems in Vanilla "
         "dehacked.",
         [] { return S_sfx[107].priority == 5; }},
        {"Sound 700\nValue = 5\n", "test.deh:2: warning: Invalid sound number: 700",
         [] { return true; }},
        // Weapons and ammunition.
        {"Weapon 9\nAmmo type = 1\n", "test.deh:2: warning: Invalid weapon number: 9",
         [] { return true; }},
        {"Weapon 2\nDeselect frame = 10\nSelect frame = 11\n", "",
         [] { return weaponinfo[2].raise_state == 10 && weaponinfo[2].lower_state == 11; }},
        {"Ammo 4\nMax ammo = 1\n", "test.deh:2: warning: Invalid ammo number: 4",
         [] { return true; }},
        {"Ammo 3\nPer ammo = 7\nMax ammo = 70\n", "",
         [] { return clipammo[3] == 7 && maxammo[3] == 70; }},
        {"Ammo 3\nMin ammo = 7\n", "test.deh:3: warning: Field named 'Min ammo' not found",
         [] { return true; }},
        // Misc.
        {"Misc 0\nMonsters Infight = 221\n", "", [] { return deh_species_infighting == 1; }},
        {"Misc 0\nMonsters Infight = 221\nMonsters Infight = 202\n", "",
         [] { return deh_species_infighting == 0; }},
        {"Misc 0\nMonsters Infight = 1\n",
         "test.deh:3: warning: Invalid value for 'Monsters Infight': 1",
         [] { return deh_species_infighting == 0; }},
        {"Misc\nmax HEALTH = 250\nBFG Cells/Shot = 30\nQVWEX Armor Class = 1\n", "",
         [] {
             // The header stands without a number here and the keys are written in mixed case, so
             // this row covers three things at once: a bare "Misc", matching without regard to
             // case, and several assignments in one section.
             return deh_max_health == 250 && deh_bfg_cells_per_shot == 30 &&
                    deh_qvwex_armor_class == 1;
         }},
        {"Misc 0\nMax Helth = 250\n", "test.deh:3: warning: Unknown Misc variable 'Max Helth'",
         [] { return deh_max_health == 200; }},
        // [PARS]
        {"[PARS]\npar 1 10 30\n", "test.deh:3: warning: Invalid episode or map: E1M10",
         [] { return true; }},
        {"[PARS]\npar 33 100\n", "test.deh:3: warning: Invalid map: MAP33",
         [] { return true; }},
        {"[PARS]\npar 2 300\n", "", [] { return bex_cpars[1] == 300; }},
        {"[PARS]\nPAR 2 300\n", "test.deh:3: warning: Failed to parse assignment",
         [] { return bex_cpars[1] == 0; }},
        {"[PARS]\n\npar 6 9 12\n", "", [] { return bex_pars[6][9] == 12; }},
        // [CODEPTR]
        {"[CODEPTR]\nFRAME 10 = NULL\n", "", [] { return states[10].action == nullptr; }},
        {"[CODEPTR]\nframe 10 = chase\n", "", [] { return states[10].action == A_Chase; }},
        {"[CODEPTR]\nFRAME 10 = A_Chase\n", "test.deh:3: warning: Invalid mnemonic 'A_Chase'",
         [] { return true; }},
        {"[CODEPTR]\nSTATE 10 = Chase\n",
         "test.deh:3: warning: Failed to parse assignment: STATE 10", [] { return true; }},
        {"[CODEPTR]\nFRAME 10 Chase\n",
         "test.deh:3: warning: Failed to parse assignment: FRAME 10 Chase",
         [] { return true; }},
        {"[CODEPTR]\nFRAME 4000 = Chase\n", "test.deh:3: warning: Invalid frame number: 4000",
         [] { return true; }},
        {"[codeptr]\nFRAME 11 = Chase\n", "test.deh:2: warning: Parse error on section start",
         [] { return states[11].action == A_Chase; }},
        // [STRINGS]
        {"[STRINGS]\nNOSUCHTEXT = x\nggsaved = kept.\n", "",
         [] { return strcmp(DEH_String("game saved."), "kept.") == 0; }},
        {"[strings]\nggsaved = kept.\n", "test.deh:2: warning: Parse error on section start",
         [] { return strcmp(DEH_String("game saved."), "kept.") == 0; }},
        // Pointer rows name a frame.
        {"Pointer 5 (Frame 4000)\nCodep Frame = 1\n",
         "test.deh:2: warning: Invalid frame number: 4000", [] { return true; }},
        {"Pointer 5 (Frame x)\nCodep Frame = 1\n",
         "test.deh:2: warning: Parse error on section start", [] { return true; }},
    };

    for (const rule_case_t &c : cases)
    {
        SCOPED_TRACE(c.patch);
        // Puts the tables back for each case, but not the replaced texts, which last until
        // TearDown. The "[strings]" row leans on this: its header is refused, and the text it
        // finds was set by the "[STRINGS]" row before it, so those two have to stay in this order.
        Restore(*pristine_);
        DEH_Init();
        const parsed_t parsed = Parse(SIG + c.patch);
        EXPECT_FALSE(parsed.error);
        if (c.warning[0] == '\0')
        {
            // No warning expected means no output at all, not merely the absence of a certain
            // message.
            EXPECT_EQ(parsed.err, "");
        }
        else
        {
            // Equality with a single line also shows that a refused header gives one message and
            // that the lines under it are skipped without further ones.
            EXPECT_EQ(parsed.err, std::string(c.warning) + "\n");
        }
        EXPECT_TRUE(c.check());
    }
}

TEST_F(DehZarn, InvalidHeaderSkipsItsSectionUpToTheBlankLine)
{
    // "Bogus = 1" would give a warning of its own if the lines after a refused header were still
    // parsed. The blank line ends the skipping, so the second section is read as usual.
    const parsed_t parsed = Parse(SIG +
                                  "Thing 0\n"
                                  "Hit points = 5\n"
                                  "Bogus = 1\n"
                                  "\n"
                                  "Thing 1\n"
                                  "Hit points = 6\n");
    EXPECT_EQ(parsed.err, "test.deh:2: warning: Invalid thing number: -1\n");
    // Thing 1 is row 0, the row that a "Thing 0" wrongly taken as the first would have hit; the 6
    // comes from the valid section and not from the skipped 5.
    EXPECT_EQ(mobjinfo[0].spawn_health, 6);
}

// ---------------------------------------------------------------------------
// Values that index tables
// ---------------------------------------------------------------------------

TEST_F(DehZarn, ValuesThatIndexTablesAreCheckedWhenRead)
{
    struct index_case_t
    {
        const char *patch;
        const char *warning;
    };
    // The message shows the value as it would be stored. Dropped items have 1 taken off first, so
    // 251 is reported as 250, and -2147483648 wraps round to 2147483647. The upper limits are one
    // less than the table sizes: 4000 states, 245 sprites, 700 sounds and 250 things.
    const index_case_t cases[] = {
        {"Frame 5\nNext frame = 4000\n",
         "test.deh:3: warning: Value 4000 of 'Next frame' is out of range 0 to 3999"},
        {"Frame 5\nNext frame = -1\n",
         "test.deh:3: warning: Value -1 of 'Next frame' is out of range 0 to 3999"},
        {"Frame 5\nSprite number = 245\n",
         "test.deh:3: warning: Value 245 of 'Sprite number' is out of range 0 to 244"},
        {"Thing 2\nInitial frame = 99999\n",
         "test.deh:3: warning: Value 99999 of 'Initial frame' is out of range 0 to 3999"},
        {"Thing 2\nDeath frame = -5\n",
         "test.deh:3: warning: Value -5 of 'Death frame' is out of range 0 to 3999"},
        {"Thing 2\nRespawn frame = 4000\n",
         "test.deh:3: warning: Value 4000 of 'Respawn frame' is out of range 0 to 3999"},
        {"Thing 2\nPain sound = 700\n",
         "test.deh:3: warning: Value 700 of 'Pain sound' is out of range 0 to 699"},
        {"Thing 2\nAlert sound = -1\n",
         "test.deh:3: warning: Value -1 of 'Alert sound' is out of range 0 to 699"},
        {"Thing 2\nDropped item = 251\n",
         "test.deh:3: warning: Value 250 of 'Dropped item' is out of range -1 to 249"},
        {"Thing 2\nDropped item = -2147483648\n",
         "test.deh:3: warning: Value 2147483647 of 'Dropped item' is out of range -1 to 249"},
        {"Weapon 1\nAmmo type = 4\n",
         "test.deh:3: warning: Value 4 of 'Ammo type' is out of range 0 to 3"},
        {"Weapon 1\nAmmo type = -1\n",
         "test.deh:3: warning: Value -1 of 'Ammo type' is out of range 0 to 3"},
        {"Weapon 1\nFiring frame = 4000\n",
         "test.deh:3: warning: Value 4000 of 'Firing frame' is out of range 0 to 3999"},
    };
    // One copy is enough for all cases: each value is refused, so the tables may not move from the
    // first case to the last, and nothing is restored in between.
    const tables_t before = Save();
    for (const index_case_t &c : cases)
    {
        SCOPED_TRACE(c.patch);
        const parsed_t parsed = Parse(SIG + c.patch);
        EXPECT_EQ(parsed.err, std::string(c.warning) + "\n");
    }
    const tables_t after = Save();
    // Compares whole rows byte by byte, so a refused value that ended up in some other field or
    // some other row would be noticed as well.
    EXPECT_EQ(memcmp(before.states_copy.data(), after.states_copy.data(),
                     sizeof(state_t) * NUMSTATES),
              0);
    EXPECT_EQ(memcmp(before.mobjinfo_copy.data(), after.mobjinfo_copy.data(),
                     sizeof(mobjinfo_t) * NUMMOBJTYPES),
              0);
    EXPECT_EQ(memcmp(before.weaponinfo_copy.data(), after.weaponinfo_copy.data(),
                     sizeof(weaponinfo_t) * NUMWEAPONS),
              0);

    // The ends of each range are accepted, and "no ammunition" too.
    Parse(SIG + "Frame 5\nNext frame = 3999\nSprite number = 244\n\n"
                "Thing 2\nDropped item = 250\nAlert sound = 699\n\n"
                "Weapon 1\nAmmo type = 5\n");
    // The highest accepted values: state 3999, sprite 244, sound 699, and thing 250, stored as row
    // 249. For ammunition, 4 is refused as shown above although 5 is accepted, because 5 stands
    // for am_noammo and does not index the ammo tables.
    EXPECT_EQ(states[5].next_state, 3999);
    EXPECT_EQ(states[5].sprite, 244);
    EXPECT_EQ(mobjinfo[1].dropped_item, 249);
    EXPECT_EQ(mobjinfo[1].see_sound, 699);
    EXPECT_EQ(weaponinfo[1].ammo_type, am_noammo);
}

// ---------------------------------------------------------------------------
// Cheats
// ---------------------------------------------------------------------------

TEST_F(DehZarn, CheatLengthRules)
{
    // Without long cheats a value is cut to the built-in length.
    deh_allow_long_cheats = 0;
    // The built-in sequence has five letters, so of "abcdefgh" only "abcde" is kept. Cutting is a
    // warning, not an error, and the patch goes on.
    parsed_t parsed = Parse(SIG + "Cheat 0\nGod mode = abcdefgh\n");
    EXPECT_EQ(parsed.err,
              "test.deh:3: warning: Cheat sequence longer than supported by Vanilla dehacked\n");
    EXPECT_STREQ(cheat_god.sequence, "abcde");
    EXPECT_EQ(cheat_god.sequence_len, 5u);

    // With long cheats 24 characters fit, 22 with two parameters.
    deh_allow_long_cheats = 1;
    // Exactly the limit for a cheat without parameters. Level Warp takes two parameter characters
    // after its text, so its own limit is 24 - 2 = 22.
    const std::string chars24(24, 'k');
    parsed = Parse(SIG + "Cheat 0\nchainsaw = " + chars24 + "\nLevel Warp = " +
                   std::string(22, 'w') + "\n");
    EXPECT_EQ(parsed.err, "");
    EXPECT_EQ(std::string(cheat_choppers.sequence), chars24);
    EXPECT_EQ(std::string(cheat_clev.sequence), std::string(22, 'w'));

    // One more is an error, and the record stays a terminated text.
    for (const auto &[key, length, record] :
         {std::tuple{"Chainsaw", 25, &cheat_choppers}, std::tuple{"Level Warp", 23, &cheat_clev}})
    {
        // Goes one past each limit, 25 and 23 characters, on the same records that have just been
        // filled to the brim.
        parsed = Parse(SIG + "Cheat 0\n" + key + " = " + std::string(length, 'q') + "\n");
        EXPECT_TRUE(parsed.error);
        // The text has no "warning:" in it, which is how an error reads; error is set along with
        // it.
        EXPECT_EQ(parsed.err, "test.deh:3: Cheat sequence too long!\n");
        // strnlen stops at the size of the buffer, so the check itself does not read past the
        // record when the terminator is absent; a result equal to the size would mean just that.
        EXPECT_LT(strnlen(record->sequence, CHEAT_SEQUENCE_SIZE), CHEAT_SEQUENCE_SIZE);
    }

    // A byte 0xFF ends the value; unknown names are reported.
    parsed = Parse(SIG + "Cheat 0\nMap cheat = ab\xff" "cd\nNo such cheat = x\n");
    // The literal in the patch is split after \xff because a hex escape swallows all the hex
    // digits that follow, and both c and d are hex digits.
    EXPECT_STREQ(cheat_amap.sequence, "ab");
    EXPECT_EQ(parsed.err, "test.deh:4: warning: Unknown cheat 'No such cheat'\n");

    // Under "-nocheats" the checks happen but nothing changes.
    deh_apply_cheats = 0;
    // Both switches are off: the length is still checked and reported, which would not be seen if
    // a disabled cheat section were simply skipped.
    deh_allow_long_cheats = 0;
    parsed = Parse(SIG + "Cheat 0\nAmmo = abcdefgh\nChange music = zz\n");
    EXPECT_EQ(parsed.err,
              "test.deh:3: warning: Cheat sequence longer than supported by Vanilla dehacked\n");
    // Still the built-in sequences: neither the cut value nor the short valid "zz" was stored.
    EXPECT_STREQ(cheat_ammonokey.sequence, "qvlo");
    EXPECT_STREQ(cheat_mus.sequence, "qvtab");
}

// The same error that Parse only records ends the program when the patch comes from a file.
TEST_F(DehZarn, TooLongCheatInAPatchFileIsFatal)
{
    TempDir dir;
    const std::string path =
        dir.write("cheat.deh", SIG + "Cheat 0\nGod mode = " + std::string(30, 'x') + "\n");
    // The statement runs in a child process, so neither the exit nor the changed tables reach this
    // one. Should the loader return, exit(0) gives the wrong status and the test fails. The
    // "(.|\n)*" lets the pattern span the lines between the parser's message and the final one,
    // and also fixes their order.
    EXPECT_EXIT(
        {
            SetArgs({"test_deh_zarn", "-nogui"});
            DEH_LoadFile(path.c_str());
            exit(0);
        },
        ::testing::ExitedWithCode(255), "Cheat sequence too long!(.|\n)*Error parsing dehacked file");
}

// ---------------------------------------------------------------------------
// Includes
// ---------------------------------------------------------------------------

TEST_F(DehZarn, IncludeReadsFilesBesideThePatch)
{
    TempDir dir;
    // "Text 6 6" gives the two lengths, and the characters follow with nothing between them:
    // "keycar" is replaced by "ddoors". Miscounting either would shift the split.
    dir.write("more.deh", SIG + "Thing 2\nHit points = 42\n\nText 6 6\nkeycarddoors\n");
    dir.write("nested.deh", SIG + "INCLUDE more.deh\n");
    // The includes are bare names while the test runs in another directory, so they are found only
    // if they are looked up beside the including patch. The missing file comes last to show that
    // it leaves the earlier include's work in place.
    const std::string main_path = dir.write("main.deh", SIG +
                                                            "INCLUDE more.deh\n"
                                                            "\n"
                                                            "INCLUDE missing.deh\n");
    LoadFile(main_path);
    EXPECT_EQ(mobjinfo[1].spawn_health, 42);
    EXPECT_STREQ(DEH_String("keycar"), "ddoors");
    // Set while an included file is being read. It has to be 0 again afterwards, or the next
    // include at the top level would be refused as a nested one.
    EXPECT_EQ(bex_nested, 0);

    // NOTEXT drops the Text sections; included files may not include.
    dir.write("notext.deh", SIG + "Text 4 4\nabcdwxyz\n");
    // Two includes of different kinds: the first drops Text sections, and the second reads a file
    // that has an INCLUDE of its own.
    const std::string second = dir.write("second.deh", SIG +
                                                           "INCLUDE NOTEXT notext.deh\n"
                                                           "\n"
                                                           "INCLUDE nested.deh\n");
    LoadFile(second);
    // DEH_String returns its argument when there is no replacement, so this shows that the Text
    // section was left out.
    EXPECT_STREQ(DEH_String("abcd"), "abcd");
    // NOTEXT holds for its own include only; a flag left set would silently drop the Text sections
    // of later patches.
    EXPECT_EQ(bex_notext, 0);

    // The messages name the including file and line.
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // Loads the same patches again, this time without LoadFile, which throws the messages away.
    // Nothing fatal is in them, so both calls return.
    DEH_LoadFile(main_path.c_str());
    DEH_LoadFile(second.c_str());
    const std::string err = ::testing::internal::GetCapturedStderr();
    ::testing::internal::GetCapturedStdout();
    EXPECT_NE(err.find(main_path + ":4: warning: Could not include \"missing.deh\""),
              std::string::npos)
        << err;
    // The message names nested.deh, the file that holds the forbidden line, and not second.deh,
    // which was loaded.
    EXPECT_NE(err.find(dir.file("nested.deh") +
                       ":2: warning: Included files may not include other files"),
              std::string::npos)
        << err;

    // A patch that is not a file may not include.
    const parsed_t parsed = Parse(SIG + "INCLUDE " + main_path + "\n", "DEHACKED");
    // The path is a real, readable patch, so the refusal comes from where the text was read and
    // not from a file that could not be found.
    EXPECT_EQ(parsed.err, "DEHACKED:2: warning: DEHACKED lumps may not include files\n");
    // Without a file name the message is the same, so the source is checked before the rest of the
    // line is read.
    const parsed_t bare = Parse(SIG + "INCLUDE\n", "DEHACKED");
    EXPECT_EQ(bare.err, "DEHACKED:2: warning: DEHACKED lumps may not include files\n");
}

// ---------------------------------------------------------------------------
// Digest
// ---------------------------------------------------------------------------

TEST_F(DehZarn, DigestFollowsTheHashedTables)
{
    const std::string base = Digest();
    // Taking a digest twice gives the same bytes, so reading it does not alter what it measures;
    // the comparisons below depend on that.
    EXPECT_EQ(Digest(), base);

    // Each hashed table moves the digest; restoring brings it back.
    const char *changes[] = {
        "Ammo 0\nPer ammo = 11\n", "Frame 3\nUnknown 2 = 1\n",  "Misc 0\nMax Armor = 201\n",
        "[CODEPTR]\nFRAME 3 = Chase\n", "Thing 3\nMass = 1\n", "Weapon 8\nFiring frame = 1\n",
    };
    // Each change is made alone on freshly restored tables, so a table left out of the digest
    // cannot hide behind another one.
    for (const char *change : changes)
    {
        SCOPED_TRACE(change);
        Parse(SIG + change);
        EXPECT_NE(Digest(), base);
        // DEH_Init is part of going back: the base digest was taken after SetUp had run it, and
        // the snapshot is from before.
        Restore(*pristine_);
        DEH_Init();
        EXPECT_EQ(Digest(), base);
    }

    // Texts, sounds, cheats, pars and infighting are not part of it.
    Parse(SIG + "Misc 0\nMonsters Infight = 221\n\nSound 3\nValue = 1\n\nCheat 0\nAmmo = x\n\n"
                "[PARS]\npar 3 3\n[STRINGS]\nGOTSTIM = y\n");
    // The loop has left the tables at base, so a difference here could only come from this patch.
    // Misc appears on both sides: Max Armor moves the digest, Monsters Infight does not.
    EXPECT_EQ(Digest(), base);
}

// ---------------------------------------------------------------------------
// Bad input
// ---------------------------------------------------------------------------

// Every section of the format with every kind of line.
const std::string full_patch = SIG +
                               "# *allow-long-cheats*\n"
                               "Thing 12\nHit points = 61\nBits = SOLID|SHOOTABLE\n"
                               "Dropped item = 64\nDeath sound = 3\n\n"
                               "Frame 1100\nDuration = 4\nNext frame = 1101\nSprite number = 3\n\n"
                               "Pointer 5 (Frame 1101)\nCodep frame = 34\n\n"
                               "Sound 4\nValue = 12\nZero 2 = 5\n\n"
                               "Ammo 2\nMax ammo = 500\nPer ammo = 25\n\n"
                               "Weapon 3\nAmmo type = 2\nShooting frame = 1100\n\n"
                               "Misc 0\nInitial Bullets = 20\nMonsters Infight = 221\n\n"
                               "Cheat 0\nGod mode = mygod\nLevel Warp = go\n\n"
                               "Text 5 5\nE1M1:E1M9:\n\n"
                               "[STRINGS]\nGOTSTIM = a stim\\n \\\n  pack\n\n"
                               "[PARS]\npar 1 1 30\npar 5 40\n\n"
                               "[CODEPTR]\nFRAME 1100 = Look\n\n"
                               "INCLUDE whatever.deh\n";

TEST_F(DehZarn, EveryTruncationOfAPatchIsHandled)
{
    // Parsing every prefix reaches every section cut at every byte: each
    // ends in a message or a partial effect, never a crash or a read past
    // the input (the sanitizers watch).
    for (size_t length = 0; length <= full_patch.size(); ++length)
    {
        // Length 0 gives an empty patch without even the signature, and the last one is the
        // complete text. The substring is a copy of exactly that length, which lets a memory
        // checker see a read beyond its end.
        const parsed_t parsed = Parse(full_patch.substr(0, length));
        (void)parsed;
        // Keeps one prefix from building on the half-applied tables of the one before. Replaced
        // texts do stay, up to the end of the test.
        Restore(*pristine_);
        DEH_Init();
    }

    // The whole patch applies with only the messages of the frame number and
    // the include.
    const parsed_t parsed = Parse(full_patch);
    EXPECT_FALSE(parsed.error);
    // Frame 1101 gives no message, although it is also an added frame: only a Frame header warns,
    // not a Pointer header or a [CODEPTR] line.
    EXPECT_EQ(parsed.err,
              "test.deh:9: warning: Attempt to modify frame 1100: this will cause problems in "
              "Vanilla dehacked.\n"
              "test.deh:51: warning: DEHACKED lumps may not include files\n");
    EXPECT_EQ(mobjinfo[11].spawn_health, 61);
    EXPECT_EQ(states[1100].action, A_Look);
    // The mnemonic is just a name for the patch author; asking with it finds no replacement and
    // returns the argument.
    EXPECT_STREQ(DEH_String("GOTSTIM"), "GOTSTIM");
    // Traces the escapes: the typed backslash and n become a line break, the space after them is
    // kept, and a backslash at the end of the line joins the next one with its leading spaces
    // dropped.
    EXPECT_STREQ(DEH_String("Picked up a stimpack."), "a stim\n pack");
    EXPECT_STREQ(DEH_String("E1M1:"), "E1M9:");
}

TEST_F(DehZarn, OverlongTextsAndNumbers)
{
    // [STRINGS] has no length limit.
    const std::string huge(100000, 'h');
    // Long enough that any fixed buffer would be noticed; the comparison below checks the full
    // 100000 characters, not just the start.
    parsed_t parsed = Parse(SIG + "[STRINGS]\nGOTVISOR = " + huge + "\n");
    EXPECT_EQ(parsed.err, "");
    EXPECT_EQ(std::string(DEH_String("Light Amplification Visor")), huge);

    // Numbers beyond 32 bits are clamped, in values and keys alike.
    parsed = Parse(SIG + "Thing 2\nMass = 99999999999999999999\nSpeed = -99999999999999999\n");
    EXPECT_EQ(parsed.err, "");
    // The mass has 20 digits and does not fit 64 bits either, while the speed would fit 64 bits
    // but not 32, so both ways of overflowing are covered. Each ends at the nearest limit, with
    // its sign, and without a message.
    EXPECT_EQ(mobjinfo[1].mass, INT32_MAX);
    EXPECT_EQ(mobjinfo[1].speed, INT32_MIN);
    parsed = Parse(SIG + "Thing 99999999999\nMass = 1\n\nFrame 99999999999\nDuration = 1\n"
                         "\n[PARS]\npar 99999999999 99999999999 1\n");
    // A clamped key is still far beyond the tables, so it is turned down by the ordinary range
    // check with a warning and the parse goes on.
    EXPECT_FALSE(parsed.error);
    EXPECT_NE(parsed.err.find("Invalid thing number"), std::string::npos);
    EXPECT_NE(parsed.err.find("Invalid frame number"), std::string::npos);

    // Long keys and header words are only compared, never copied unbounded.
    parsed = Parse(SIG + "Misc 0\n" + std::string(5000, 'K') + " = 1\n\n[CODEPTR]\n" +
                   std::string(5000, 'F') + " 1 = Chase\n");
    // Searches for the fixed part of the message only, as the key of 5000 characters may be
    // repeated in it.
    EXPECT_NE(parsed.err.find("Unknown Misc variable"), std::string::npos);
    EXPECT_NE(parsed.err.find("Failed to parse assignment: FFFF"), std::string::npos);
}

TEST_F(DehZarn, TextLongerThanTheReplacedTextAllowsIsRefused)
{
    // SetUp allows long strings, so the limit has to be switched on here.
    deh_allow_long_strings = 0;
    // The room is that of the old text with its terminator, rounded up to a multiple of four: 4 +
    // 1 becomes 8, which leaves 7 characters. This is the longest that fits.
    parsed_t parsed = Parse(SIG + "Text 4 7\nabcdwxyzabc\n");
    EXPECT_FALSE(parsed.error);
    EXPECT_STREQ(DEH_String("abcd"), "wxyzabc");

    // One character more than fits. It uses another original text, so the replacement made above
    // cannot affect the result.
    parsed = Parse(SIG + "Text 4 8\nefghwxyzabcd\n");
    EXPECT_TRUE(parsed.error);
    EXPECT_EQ(parsed.err,
              "test.deh:2: Replacement string is longer than the maximum possible in zarn.exe\n");
    // A refused text is not stored, not even cut short; the lookup gives back its argument.
    EXPECT_STREQ(DEH_String("efgh"), "efgh");

    // A file with such a section ends the program.
    TempDir dir;
    // Three characters and a terminator fill four bytes exactly, so there is no spare room and a
    // replacement of 4 is already too long.
    const std::string path = dir.write("text.deh", SIG + "Text 3 4\nijkwxyz\n");
    // As with the cheat file, the load runs in a child process and exit(0) is reached only if it
    // wrongly returns. The limit is set inside the statement so that the child does not depend on
    // what happened before.
    EXPECT_EXIT(
        {
            SetArgs({"test_deh_zarn", "-nogui"});
            deh_allow_long_strings = 0;
            DEH_LoadFile(path.c_str());
            exit(0);
        },
        ::testing::ExitedWithCode(255), "Error parsing dehacked file");
}

TEST_F(DehZarn, BuiltInPatchesApplyCleanly)
{
    // The table ends at a row with a null name, not at a count.
    for (const d_builtin_patch_t *patch = zarn_builtin_patches; patch->name != nullptr; ++patch)
    {
        SCOPED_TRACE(patch->name);
        Restore(*pristine_);
        DEH_Init();
        // As a built-in patch is read: the classic limits unless it asks.
        deh_allow_long_strings = 0;
        // Undoes what SetUp allowed, so a built-in patch that needs more than the classic limits
        // has to carry its own marker line for it, as full_patch does with allow-long-cheats.
        deh_allow_long_cheats = 0;
        deh_allow_extended_strings = 0;
        // The length is passed along, so the text does not have to end in a zero byte. The patch's
        // name takes the place of the file name in messages.
        const parsed_t parsed = Parse(std::string(patch->text, patch->length), patch->name);
        EXPECT_FALSE(parsed.error);
        EXPECT_EQ(parsed.err, "");
        if (std::string(patch->name) == "french.deh")
        {
            // The French edition tells every story and names every member
            // of the cast in French.
            for (const char *text : {finale_c1text, finale_c2text, finale_c3text, finale_c4text,
                                     finale_c5text, finale_c6text, cast_zombie, cast_shotgun,
                                     cast_heavy, cast_imp, cast_demon, cast_lost, cast_caco,
                                     cast_hell, cast_baron, cast_arach, cast_pain, cast_reven,
                                     cast_mancu, cast_arch, cast_spider, cast_cyber, cast_hero})
            {
                // Replaced, even where French keeps the English name.
                EXPECT_NE(static_cast<const void *>(DEH_String(text)), static_cast<const void *>(text))
                    << text;
            }
            // The loop compares addresses, which differ even where the wording is the same; this
            // one requires the wording itself to differ.
            EXPECT_STRNE(DEH_String(finale_c1text), finale_c1text);
            // A piece with a quotation mark and a line break in it, so both have to come through
            // the patch intact.
            EXPECT_NE(std::string(DEH_String(finale_c2text)).find("\"ICI LE\nCOMMANDEMENT."),
                      std::string::npos);
        }
    }
}

TEST_F(DehZarn, EngineStartUpReadsPatchesWithTheGameSections)
{
    // The engine's start-up hands its sections to the patch core: a Thing
    // line is checked and a cheat line can end the start-up.
    TempDir dir;
    const std::string path = dir.write("bad.deh", SIG +
                                                      "Thing 0\n"
                                                      "\n"
                                                      "Cheat 0\n"
                                                      "God mode = " + std::string(40, 'g') + "\n");
    // Starts the real engine as a separate process, because only its own start-up shows whether
    // the sections are registered there; the fixture does that by itself. The home and data
    // folders lie in the temporary directory and the dummy SDL drivers need neither a screen nor a
    // sound device.
    const process_result_t run = RunEngine(
        MARL_ZARN_BINARY, {"marl-zarn", "-nogui", "-iwad", MARL_SAMPLE_WAD, "-deh", path},
        {"HOME=" + dir.path(), "XDG_DATA_HOME=" + dir.file("xdg"), "SDL_VIDEODRIVER=dummy",
         "SDL_AUDIODRIVER=dummy"},
        dir.path());
    EXPECT_EQ(run.exit_status, 255) << run.out << run.err;
    // The bad thing number is only a warning, so the parser has to get past it to reach the cheat
    // error three lines further down.
    EXPECT_NE(run.err.find(path + ":2: warning: Invalid thing number: -1"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(path + ":5: Cheat sequence too long!"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Error parsing dehacked file"), std::string::npos) << run.err;
}

// ---------------------------------------------------------------------------
// The mnemonic text table
// ---------------------------------------------------------------------------

TEST_F(DehZarn, StringTableHasUniqueRowsAndTheKnownTexts)
{
    for (int i = 0; i < NUMBEXSTRINGS; ++i)
    {
        // Asserted before the comparisons, which would otherwise be handed a null pointer.
        ASSERT_NE(bex_stringtable[i].mnemonic, nullptr) << i;
        ASSERT_NE(bex_stringtable[i].text, nullptr) << i;
        for (int j = 0; j < i; ++j)
        {
            // Compared without regard to case because [STRINGS] keys are matched that way:
            // "ggsaved" sets GGSAVED. Two names that differ only in case could not be told apart.
            EXPECT_STRCASENE(bex_stringtable[i].mnemonic, bex_stringtable[j].mnemonic);
            // Replacements are looked up by the original text, so two rows with the same text
            // would share one replacement and patching either would change both.
            EXPECT_STRNE(bex_stringtable[i].text, bex_stringtable[j].text);
        }
    }
    // Samples from across the table, among them a text that ends in a line break and names of
    // graphics lumps, which are replaced through the same table.
    const std::pair<const char *, const char *> known[] = {
        {"D_DEVSTR", "Development mode ON.\n"}, {"EMPTYSTRING", "empty slot"},
        {"GGSAVED", "game saved."},             {"HUSTR_E1M1", "E1M1: Hangar"},
        {"STSTR_FAADDED", "Ammo (no keys) Added"}, {"CC_HERO", "OUR HERO"},
        {"BGFLATE1", "FLOOR4_8"},               {"BGCASTCALL", "BOSSBACK"},
        {"HUSTR_31", "level 31: kastelgrau"},   {"PHUSTR_1", "level 1: congo"},
        {"STSTR_CHOPPERS", "... doesn't suck - XJ"},
    };
    for (const auto &[mnemonic, text] : known)
    {
        // Needed because the comparison sits inside the search: without it, a mnemonic that is not
        // in the table would pass unnoticed.
        bool found = false;
        for (const bex_string_t &row : bex_stringtable)
        {
            if (strcmp(row.mnemonic, mnemonic) == 0)
            {
                EXPECT_STREQ(row.text, text);
                found = true;
            }
        }
        EXPECT_TRUE(found) << mnemonic;
    }
    // Pins both ends of the table, so NUMBEXSTRINGS has to match the real number of rows and a new
    // row has to go in between.
    EXPECT_STREQ(bex_stringtable[0].mnemonic, "D_DEVSTR");
    EXPECT_STREQ(bex_stringtable[NUMBEXSTRINGS - 1].mnemonic, "BGCASTCALL");
}

}  // namespace
