// Save games: a saved and reloaded game runs on tic for tic like the game
// that was never saved; every kind of mover, light effect and switch, and
// every number of the player, the map objects and the map comes back; the file keeps its layout (header, padding, preview at the end);
// other versions and damaged tags are refused without touching the game;
// the slot file is replaced only by a complete save and a failed save
// keeps the old one; the recovery file and the WAD question; damaged
// files (cut, flipped bytes, impossible numbers) are refused with the
// reason shown, the game in progress going on exactly as before (from the
// title, the title loop starts again), never a crash or an exit; and a
// load during a demo checks the player the loaded game will have.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <csignal>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "am_map.h"
#include "ct_chat.h"
#include "d_display.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_zarnloop.h"
#include "g_controls.h"
#include "g_ticcmd.h"
#include "g_game.h"
#include "g_rewind.h"
#include "g_save.h"
#include "info.h"
#include "m_atomic.h"
#include "m_config.h"
#include "m_menu.h"
#include "m_misc.h"
#include "m_random.h"
#include "memio.h"
#include "p_lights.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_movers.h"
#include "p_saveg.h"
#include "p_setup.h"
#include "p_spec.h"
#include "p_user.h"
#include "planted_link.h"
#include "play_state.h"
#include "render_fixture.h"
#include "process.h"
#include "r_data.h"
#include "special_level.h"
#include "test_args.h"
#include "test_tmpdir.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "world_checksum.h"
#include "z_zone.h"

namespace
{

// ---- The test level ----

// Sectors of the row of small rooms north of the main room, west to east.
struct row_sector_t
{
    // Heights are whole map units and go into the WAD as they stand; a tag of 0 leaves the room
    // out of reach of StartAllMovers, which works by the tags 1 to 6.
    int16_t floor, ceiling, special, tag;
};
// The entry at index c becomes sector c + 1, because the main room is sector 0. The numbers in the
// entries' comments are those sector numbers, not tags: the crusher has tag 3 but is sectors[4],
// and the stairs have tag 4 but are sectors[5]. Tests index sectors by these numbers, so a new
// room belongs at the end.
const row_sector_t row_sectors[] = {
    {0, 128, 0, 0},   // 1 plain
    {0, 0, 0, 1},     // 2 door
    {64, 128, 0, 2},  // 3 lift
    {0, 128, 0, 3},   // 4 crusher
    {0, 128, 0, 4},   // 5 stairs (quarter-unit steps)
    {0, 128, 1, 0},   // 6 random flicker
    {0, 128, 2, 0},   // 7 strobe
    {0, 128, 8, 0},   // 8 glow
    {0, 128, 17, 0},  // 9 fire flicker
    {0, 128, 10, 0},  // 10 door closing after 30 seconds
    {0, 128, 12, 0},  // 11 synchronised strobe
    {0, 96, 0, 5},    // 12 crushing floor
    {32, 128, 0, 6},  // 13 perpetual lift
};
// Counts the table, so a room added there gets its walls and sector without any other change in
// TestMap.
constexpr int ROW = static_cast<int>(std::size(row_sectors));

// A 512-unit room with the player facing a barrel, monsters in three
// corners and a stimpack; north of it a row of 64-unit rooms whose
// sectors carry every mover and light effect.
wad_map_t TestMap()
{
    // The big room comes first and gives sector 0; everything after this line is appended, so its
    // numbers stay as MakeSquareRoom made them.
    wad_map_t map = MakeSquareRoom(512);
    map.things.push_back({450, 450, 0, 3004, 7});
    map.things.push_back({60, 450, 0, 3001, 7});
    map.things.push_back({450, 60, 0, 3001, 7});
    map.things.push_back({360, 256, 0, 2035, 7});
    map.things.push_back({120, 256, 0, 2011, 7});

    // The row starts at y 1024, well clear of the big room's 512 units, so the two share no vertex
    // or line and a moving row sector does not touch the room where the player and monsters are.
    const int16_t y0 = 1024, y1 = 1088;
    // Taken before the row's vertexes are added. Vertexes then come in pairs, so the west edge of
    // room c is base + 2c at the bottom and base + 2c + 1 at the top; for c = 3 that is base + 6
    // and base + 7.
    const uint16_t base = static_cast<uint16_t>(map.vertexes.size());
    // Runs to ROW inclusive: 13 rooms in a line need 14 edges.
    for (int c = 0; c <= ROW; ++c)
    {
        map.vertexes.push_back({static_cast<int16_t>(64 * c), y0});
        map.vertexes.push_back({static_cast<int16_t>(64 * c), y1});
    }
    auto bottom = [&](int c) { return static_cast<uint16_t>(base + 2 * c); };
    auto top = [&](int c) { return static_cast<uint16_t>(base + 2 * c + 1); };
    // Appends a side and returns its index. Each linedef gets sides of its own, so the number of
    // side records in a save follows directly from the lines.
    auto side = [&](uint16_t sector, const char *mid) {
        map.sidedefs.push_back({0, 0, "-", "-", mid, sector});
        return static_cast<uint16_t>(map.sidedefs.size() - 1);
    };
    for (int c = 0; c < ROW; ++c)
    {
        const row_sector_t &s = row_sectors[c];
        map.sectors.push_back({s.floor, s.ceiling, "FLOOR", "CEIL", 160, s.special, s.tag});
        // The main room holds sector 0, hence the 1; room c = 3, the crusher, is sector 4.
        const auto sector = static_cast<uint16_t>(1 + c);
        // A line's front is on its right as one goes from its first vertex to its second. The
        // bottom wall therefore runs west and the top wall east, so both face into the room;
        // swapping the two vertexes would turn the wall outwards.
        map.linedefs.push_back({bottom(c + 1), bottom(c), 1, 0, 0, side(sector, "WALL"), NO_SIDE});
        map.linedefs.push_back({top(c), top(c + 1), 1, 0, 0, side(sector, "WALL"), NO_SIDE});
        if (c == 0)
        {
            // The west end of the row is closed once, by a wall running north so that its right
            // side faces east into the first room.
            map.linedefs.push_back({bottom(0), top(0), 1, 0, 0, side(sector, "WALL"), NO_SIDE});
        }
        else
        {
            // Neighbouring rooms share one two-sided line (flag 4) with no middle texture. It runs
            // north, so the front is this room, to the east, and the back is the room before it.
            // These openings give the doors, lifts and lights neighbours to take their heights and
            // light levels from.
            const uint16_t front = side(sector, "-");
            const uint16_t back = side(static_cast<uint16_t>(sector - 1), "-");
            map.linedefs.push_back({bottom(c), top(c), 4, 0, 0, front, back});
        }
        if (c == ROW - 1)
        {
            // The east end runs south, so its front faces back into the last room.
            map.linedefs.push_back({top(ROW), bottom(ROW), 1, 0, 0, side(sector, "WALL"), NO_SIDE});
        }
    }
    // Built from the finished lists: a line or vertex added after this would be missing from the
    // blockmap.
    map.blockmap = MakeBlockmap(map.vertexes, map.linedefs);
    return map;
}

// The command of tic t: walking back and forth, turning now and then,
// firing every few tics.
ticcmd_t Command(int t)
{
    // Depends on t alone and on no state or random number. Replaying tics 150 to 599 after a load
    // therefore gives the very commands of the first run, and a differing checksum can only come
    // from the game.
    ticcmd_t cmd{};
    // Back for 24 tics, then forward for 24: t = 0 to 23 gives -20 and t = 24 to 47 gives 20, so
    // the player stays in the room.
    cmd.forwardmove = static_cast<int8_t>(((t / 24) % 2) != 0 ? 20 : -20);
    // Steps through -10, 0 and 10, each for 40 tics.
    cmd.sidemove = static_cast<int8_t>(((t / 40) % 3) - 1) * 10;
    // Six tics of turning one way are followed by six of turning back, so the view returns to
    // where it was before the next 90 tics begin.
    cmd.angleturn = static_cast<int16_t>((t % 90) < 6 ? 640 : ((t % 90) < 12 ? -640 : 0));
    cmd.buttons = (t % 9) == 0 ? BT_ATTACK : 0;
    return cmd;
}

// Puts the globals these tests touch back to a known state. It runs both before and after each
// test, so one that stops half-way leaves nothing for the next.
void ResetGame()
{
    ResetGameSession();
    coop_spawns = 0;
    precache = 0;
    ultimatemsg = 0;
    msg_show = 1;
    mouse_look = 0;
    compat_pistol_start = 0;
    gp_death_use_action = 0;
    // -1 means that no load was asked for on the command line; with a slot number here
    // G_DoLoadGame refuses instead of asking about the WAD.
    startloadgame = -1;
    savepage = 0;
    force_loadgame = 0;
    rewind_enable = 0;
    // Drops any preview picture left by an earlier test, which would otherwise be able to end up
    // in this test's files.
    saveg_preview_cache = saveg_preview_t{};
    savedescription[0] = '\0';
    savename[0] = '\0';
    advancedemo = 0;
    demosequence = -1;
}

// Fixture with a temporary save folder, a small WAD and a running game per test. Tests drive the
// game by Tic and Run, write it with Save, alter the bytes, and read it back with Load or, to see
// the refusal, with LoadShowing or ExpectRefused. Engine state is global, so whatever a test
// changes outside SetUp's reach it has to put back itself.
class SaveTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        ResetGame();
        old_savegamedir_ = savegamedir;
        // The engine puts the file name directly behind this text, so the slash at the end is
        // needed.
        folder_ = dir.path() + "/";
        // The engine keeps a bare pointer into folder_, so folder_ must not be reassigned or grown
        // while a test runs.
        savegamedir = folder_.data();
        LoadWad();
        NewGame();
    }

    // Runs while the members still live, so savegamedir is turned away from folder_ before that
    // string is destroyed.
    void TearDown() override
    {
        savegamedir = old_savegamedir_;
        loadgame_prompt = saved_prompt_;
        loadgame_refused = saved_refused_;
        W_Shutdown();
        R_ShutdownData();
        ResetGame();
    }

    // The file name is part of what is tested: it is written into each save's header and shown in
    // the WAD question.
    void LoadWad(const char *name = "game.wad")
    {
        WadWriter wad(true);
        wad.Add("PLAYPAL", MakePlaypal()).Add("COLORMAP", MakeColormap());
        // Three textures are the least the world test can do with, because it moves some texture
        // numbers on by two.
        AddLevelPictures(wad, {{"NOTEX", 64, 64}, {"WALL", 64, 128}, {"SKY1", 64, 128}});
        AddMap(wad, "E1M1", TestMap());
        AddMap(wad, "E1M2", TestMap());
        ASSERT_TRUE(LoadTestWad(wad, dir.file(name)));
    }

    // Besides starting a test, this is called between Save and Load to wipe the state, so that a
    // number which was not restored cannot pass by simply having stayed. The skill of 2, episode 1
    // and map 1 are the values the layout test expects in the header.
    void NewGame()
    {
        Quiet([] { G_InitNew(2, 1, 1); });
    }

    // Runs f with the console output captured and dropped.
    static void Quiet(const std::function<void()> &f)
    {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        f();
        ::testing::internal::GetCapturedStdout();
        // Each call overwrites the text of the one before, so a test that needs an error message
        // copies it before its next Save, Load or Tic.
        last_err_ = ::testing::internal::GetCapturedStderr();
    }

    // One tic through the tic function with the command of tic t.
    void Tic(int t)
    {
        // Players who are not in the game get empty commands; the whole array is zeroed because
        // RunTic is handed all NET_MAXPLAYERS entries.
        ticcmd_t cmds[NET_MAXPLAYERS] = {};
        int32_t ingame[NET_MAXPLAYERS] = {};
        cmds[0] = Command(t);
        ingame[0] = 1;
        Quiet([&] { RunTic(cmds, ingame); });
        // RunTic is called directly here, so the tic counter is moved on by hand once the tic has
        // run.
        ++gametic;
    }

    // Checksums after each of the tics from..to-1.
    std::vector<uint64_t> Run(int from, int to)
    {
        std::vector<uint64_t> sums;
        for (int t = from; t < to; ++t)
        {
            Tic(t);
            // One checksum per tic rather than one at the end: the first entry that differs shows
            // the tic where two runs part, and a difference that later cancels out is caught as
            // well.
            sums.push_back(WorldChecksum());
        }
        return sums;
    }

    // Saves through the same function the game uses and returns the slot's path, worked out from
    // slot and savepage. The path comes back even when the save failed, so tests of failures look
    // at last_err_ and the file itself.
    std::string Save(int slot = 0, const char *description = "TEST")
    {
        savegameslot = slot;
        // Has to be set before each save, since a finished save clears it.
        M_StringCopy(savedescription, description, sizeof(savedescription));
        Quiet([] { G_DoSaveGame(); });
        return P_SaveGameFile(slot);
    }

    // Drops the result of the load. A refusal shows only in last_err_, so tests that need the
    // outcome or the on-screen reason use LoadShowing.
    void Load(const std::string &path)
    {
        Quiet([&] { LoadLoud(path); });
    }

    // Without capturing the output: death tests read the error stream.
    static void LoadLoud(const std::string &path)
    {
        // G_DoLoadGame takes its file from savename, not from an argument.
        M_StringCopy(savename, path.c_str(), sizeof(savename));
        G_DoLoadGame();
    }

    static void SaveLoud()
    {
        savegameslot = 0;
        G_DoSaveGame();
    }

    std::string Bytes(const std::string &path) { return ReadWholeFile(path); }

    // Replaces the whole file, so a shorter damaged copy leaves no tail of the longer one written
    // before it.
    void Write(const std::string &path, const std::string &bytes)
    {
        FILE *f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }

    // Offset of the first map object record in a file of the current level.
    size_t FirstMobjRecord() { return (MobjClassByte() + 1 + 3) & ~static_cast<size_t>(3); }

    // Walks the file's layout to the class byte of the first map object: header, one player,
    // sectors, then lines with their sides. It counts from the level that is loaded, so call it
    // while the saved map is in play. FirstMobjRecord steps over this byte and rounds up to a
    // multiple of 4: a class byte at 1001 gives a record at 1004.
    size_t MobjClassByte()
    {
        // The header is padded to 320 bytes. With a second player in the save every offset after
        // this would be too small.
        size_t pos = 320 + PLAYER_RECORD_SIZE;  // one player
        // 14 sectors at 14 bytes each make 196 bytes.
        pos += static_cast<size_t>(numsectors) * 14;
        for (int i = 0; i < numlines; ++i)
        {
            pos += 6;
            for (uint16_t s : lines[i].side_num)
            {
                // A missing back side takes no room in the file, so a one-sided line is 16 bytes
                // and a two-sided one 26. The row's 40 lines with their 52 sides take 240 + 520 =
                // 760 bytes.
                pos += s != NO_SIDE_NUM ? 10 : 0;
            }
        }
        return pos;
    }

    // Starts one mover in each tagged room through the functions that a walked or pressed line
    // would call. They find their sectors by tag, so a line on the stack is enough. A test calls
    // this right after a new game, so the movers start from the heights in row_sectors.
    void StartAllMovers()
    {
        line_t trigger{};
        // The tags are those of row_sectors: 1 door, 2 lift, 3 crusher, 4 stairs, 5 crushing
        // floor, 6 perpetual lift. The lambdas hold trigger by reference and so see the tag set in
        // the loop below.
        const std::pair<int, std::function<void()>> starts[] = {
            {1, [&] { EV_DoDoor(&trigger, DOOR_NORMAL); }},
            {2, [&] { EV_DoPlat(&trigger, PLAT_DOWN_WAIT_UP_STAY, 0); }},
            {3, [&] { EV_DoCeiling(&trigger, CEILING_CRUSH_AND_RAISE); }},
            {4, [&] { EV_BuildStairs(&trigger, 0); }},
            {5, [&] { EV_DoFloor(&trigger, FLOOR_RAISE_CRUSH); }},
            {6, [&] { EV_DoPlat(&trigger, PLAT_PERPETUAL_RAISE, 0); }},
        };
        for (const auto &[tag, start] : starts)
        {
            trigger.tag = static_cast<int16_t>(tag);
            // Some kinds of mover read the line's front sector, so it has to point at a real one.
            trigger.front_sector = &sectors[0];
            Quiet(start);
        }
    }

    // Loads path, which must be refused with a reason that holds message,
    // leaving the game in progress exactly as it was.
    void ExpectRefused(const std::string &path, const std::string &message)
    {
        // Checksum and time are taken before the attempt; comparing them afterwards catches a
        // refusal that had already begun to overwrite the world.
        const uint64_t sum = WorldChecksum();
        const int32_t time = leveltime;
        std::string err;
        const loadresult_t result = LoadShowing(path, &err);
        EXPECT_EQ(result, LOAD_REFUSED) << message << err;
        EXPECT_NE(shown_.find(message), std::string::npos) << shown_;
        // The player sees the bare file name in brackets, while the error stream below gives the
        // full path.
        EXPECT_NE(shown_.find("(" + path.substr(path.rfind('/') + 1) + ")"), std::string::npos) << shown_;
        EXPECT_NE(err.find(message), std::string::npos) << err;
        EXPECT_NE(err.find(path), std::string::npos) << err;
        EXPECT_EQ(WorldChecksum(), sum) << message;
        EXPECT_EQ(leveltime, time) << message;
        // A refusal must not drop back to the title when a game was in progress.
        EXPECT_EQ(gamestate, GS_LEVEL) << message;
    }

    // Loads path with the reason of a refusal kept in shown_ ("" when none
    // was shown) and the error stream in err.
    loadresult_t LoadShowing(const std::string &path, std::string *err, bool load_action = false)
    {
        // Emptied first, so that an empty text afterwards means this load showed nothing, not that
        // an older reason was lost.
        shown_.clear();
        // The hook is a plain function pointer, so the lambda cannot capture anything and shown_
        // has to be static. The hook stays in place until TearDown restores the old one.
        loadgame_refused = [](const char *reason) { shown_ = reason; };
        M_StringCopy(savename, path.c_str(), sizeof(savename));
        loadresult_t result = LOAD_DONE;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        result = G_DoLoadGame(load_action);
        ::testing::internal::GetCapturedStdout();
        *err = ::testing::internal::GetCapturedStderr();
        return result;
    }

    TempDir dir;
    // Owns the text that savegamedir points to.
    std::string folder_;
    char *old_savegamedir_ = nullptr;
    // Both hooks are read when the fixture is built, before a test body can replace them.
    loadgame_prompt_t saved_prompt_ = loadgame_prompt;
    loadgame_refused_t saved_refused_ = loadgame_refused;
    // Static because Quiet, which fills it, is static too.
    static std::string last_err_;
    static std::string shown_;
};

std::string SaveTest::shown_;

std::string SaveTest::last_err_;

// ---- Round trips ----

TEST_F(SaveTest, LoadedGameRunsOnExactlyLikeTheGameThatWasNotSaved)
{
    // With every mover under way, a lost speed, direction or countdown shows within the 450 tics
    // compared.
    StartAllMovers();
    Run(0, 150);
    const std::string path = Save();
    // The saving game itself runs on to give the expected sums, so this also covers a save that
    // disturbs the game it is taken from.
    const std::vector<uint64_t> expected = Run(150, 600);

    // The world stands at tic 600 here, so the load has to bring everything back by 450 tics
    // before the same commands are replayed.
    Load(path);
    EXPECT_EQ(Run(150, 600), expected);
}

TEST_F(SaveTest, ClassicFileWithoutResumeBlockStillLoads)
{
    StartAllMovers();
    // Thirteen steps of a quarter unit put the stairs at 3.25. After 12 or 16 tics they would be
    // on a whole unit and the rounding below would prove nothing.
    Run(0, 13);  // the stairs stand between whole units
    const std::string path = Save();
    const fixed_t stairs = sectors[5].floor_height;
    // Guards the choice of 13 tics: without a fraction the check after the load would hold even if
    // nothing were rounded.
    ASSERT_NE(stairs & (FRACUNIT - 1), 0);
    const int32_t things = CountThings(MT_BARREL) + CountThings(MT_POSSESSED);

    std::string bytes = Bytes(path);
    // Searches backwards from where the preview begins, so picture bytes that happen to spell the
    // mark are not taken for it.
    const size_t magic = bytes.rfind("MKRS", bytes.size() - SAVEPREVIEW_TOTAL);
    ASSERT_NE(magic, std::string::npos);
    // Cuts out just the resume block and leaves the preview, which has to stay at the very end of
    // the file.
    bytes.erase(magic, bytes.size() - SAVEPREVIEW_TOTAL - magic);
    Write(path, bytes);

    Load(path);
    EXPECT_EQ(gamestate, GS_LEVEL);
    // Clearing the low 16 bits turns 3.25 into 3.
    EXPECT_EQ(sectors[5].floor_height, stairs & ~(FRACUNIT - 1)) << "files keep whole units";
    EXPECT_EQ(CountThings(MT_BARREL) + CountThings(MT_POSSESSED), things);
    Run(13, 200);  // and the game goes on
}

// Every map object, in thinker order.
std::vector<mobj_t *> MapObjects()
{
    // A thinker is a map object if its routine is P_MobjThinker; the cast relies on the thinker
    // being the first member of mobj_t. The pointers are good until the next load or new game,
    // which replaces the objects.
    std::vector<mobj_t *> found;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        if (t->think_fn == P_MobjThinker)
        {
            found.push_back(reinterpret_cast<mobj_t *>(t));
        }
    }
    return found;
}

// Corpses face the way they did when saved (the mirroring is drawn from
// the cosmetic generator, not from anything the classic records keep);
// a file without it loads with a steady mirroring from the health.
TEST_F(SaveTest, CorpseMirroringComesBackAndFilesWithoutItStillLoad)
{
    Run(0, 5);
    std::vector<int32_t> mirrors;
    for (mobj_t *mo : MapObjects())
    {
        // Health 20 would give 0, so 1 is stored; health 35 would give 1, so 0 is stored. A loader
        // that ignored the file and used the fallback would get every object wrong.
        mo->mirror = !(mo->health & 1);  // never what the health gives
        mirrors.push_back(mo->mirror);
    }
    ASSERT_GT(mirrors.size(), 2u);
    const std::string path = Save();
    for (mobj_t *mo : MapObjects())
    {
        // Wiped after saving, so the right values can come from nowhere but the file.
        mo->mirror = 0;
    }
    Load(path);
    std::vector<int32_t> loaded;
    for (const mobj_t *mo : MapObjects())
    {
        loaded.push_back(mo->mirror);
    }
    EXPECT_EQ(loaded, mirrors);

    // The file as builds that kept no mirroring wrote it: the block ends
    // after the players' fields, its length four bytes and one per object
    // shorter.
    std::string bytes = Bytes(path);
    const size_t magic = bytes.rfind("MKRS", bytes.size() - SAVEPREVIEW_TOTAL);
    ASSERT_NE(magic, std::string::npos);
    // The mirroring is the last part of the block: four bytes and then one byte per object. With 6
    // objects that is 10 bytes.
    const size_t extra = 4 + mirrors.size();
    const size_t end = bytes.size() - SAVEPREVIEW_TOTAL;
    // These bytes end where the preview starts, so erasing them joins the shortened block straight
    // to the preview.
    bytes.erase(end - extra, extra);
    uint32_t payload;
    // The block's length follows its four-letter mark. It is copied with memcpy because the
    // position need not be aligned for a 32-bit read.
    memcpy(&payload, &bytes[magic + 4], 4);
    // The length has to shrink by the same amount, or the block would claim bytes that now belong
    // to the preview.
    payload -= static_cast<uint32_t>(extra);
    memcpy(&bytes[magic + 4], &payload, 4);
    Write(path, bytes);
    Load(path);
    ASSERT_EQ(gamestate, GS_LEVEL);
    for (const mobj_t *mo : MapObjects())
    {
        // Without stored mirroring the lowest bit of the health decides, so the same file gives
        // the same picture on each load.
        EXPECT_EQ(mo->mirror, mo->health & 1);
    }
    EXPECT_EQ(last_err_.find("Bad savegame"), std::string::npos) << last_err_;
}

// A comparable description of every thinker and switch.
std::vector<std::string> Snapshot()
{
    // Turns the world into text lines that can be compared across a load. Pointers are written as
    // indexes or types, because every object has a new address afterwards. The order of the lines
    // is the thinker order, so a thinker restored at another place in the list is a difference
    // too.
    std::vector<std::string> out;
    char line[200];
    auto sec = [](const sector_t *s) { return static_cast<int>(s - sectors); };
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        const think_t fn = t->think_fn;
        if (fn == P_MobjThinker)
        {
            const auto *m = reinterpret_cast<const mobj_t *>(t);
            // The target is given by type only; whether it is the very same object is tested
            // separately by list position.
            snprintf(line, sizeof(line), "mobj %d %d %d %d %d %d %d tgt=%d", m->type, m->x, m->y,
                     m->z, static_cast<int>(m->state - states), m->health, m->flags,
                     m->target != nullptr ? m->target->type : -1);
        }
        else if (fn == T_MoveCeiling || (fn == nullptr && reinterpret_cast<ceiling_t *>(t)->sector == &sectors[4]))
        {
            // A paused mover has a null routine, which does not tell its kind. The null case is
            // therefore accepted only for the crusher's room, sectors[4]; reading any other such
            // thinker as a ceiling would give meaningless fields.
            const auto *c = reinterpret_cast<const ceiling_t *>(t);
            snprintf(line, sizeof(line), "ceiling %s %d %d %d %d %d %d %d", fn ? "run" : "paused",
                     c->kind, sec(c->sector), c->bottom_height, c->top_height, c->speed,
                     c->direction, c->old_direction);
        }
        else if (fn == T_VerticalDoor)
        {
            const auto *d = reinterpret_cast<const vldoor_t *>(t);
            snprintf(line, sizeof(line), "door %d %d %d %d %d %d", d->kind, sec(d->sector),
                     d->top_height, d->direction, d->top_wait, d->top_countdown);
        }
        else if (fn == T_MoveFloor)
        {
            const auto *f = reinterpret_cast<const floormove_t *>(t);
            snprintf(line, sizeof(line), "floor %d %d %d %d %d %d %d", f->kind, f->crush,
                     sec(f->sector), f->direction, f->texture, f->dest_height, f->speed);
        }
        else if (fn == T_PlatRaise)
        {
            const auto *p = reinterpret_cast<const plat_t *>(t);
            snprintf(line, sizeof(line), "plat %d %d %d %d %d %d %d", sec(p->sector), p->low,
                     p->high, p->wait, p->count, p->status, p->kind);
        }
        else if (fn == T_LightFlash)
        {
            const auto *l = reinterpret_cast<const lightflash_t *>(t);
            snprintf(line, sizeof(line), "flash %d %d %d %d %d %d", sec(l->sector), l->count,
                     l->max_light, l->min_light, l->max_time, l->min_time);
        }
        else if (fn == T_StrobeFlash)
        {
            const auto *s = reinterpret_cast<const strobe_t *>(t);
            snprintf(line, sizeof(line), "strobe %d %d %d %d %d %d", sec(s->sector), s->count,
                     s->min_light, s->max_light, s->dark_time, s->bright_time);
        }
        else if (fn == T_Glow)
        {
            const auto *g = reinterpret_cast<const glow_t *>(t);
            snprintf(line, sizeof(line), "glow %d %d %d %d", sec(g->sector), g->min_light,
                     g->max_light, g->direction);
        }
        else if (fn == T_FireFlicker)
        {
            const auto *f = reinterpret_cast<const fireflicker_t *>(t);
            snprintf(line, sizeof(line), "fire %d %d %d %d", sec(f->sector), f->count, f->min_light,
                     f->max_light);
        }
        else
        {
            // A thinker of no known kind still takes a line, so one too many or too few changes
            // the result.
            snprintf(line, sizeof(line), "other thinker");
        }
        out.push_back(line);
    }
    // Pressed switches are not thinkers. They sit in a fixed list where a timer of 0 marks a free
    // entry, so only running ones are described.
    for (int32_t i = 0; i < maxbuttons; ++i)
    {
        if (buttonlist[i].timer != 0)
        {
            snprintf(line, sizeof(line), "button %d %d %d %d",
                     static_cast<int>(buttonlist[i].line - lines), buttonlist[i].position,
                     buttonlist[i].texture, buttonlist[i].timer);
            out.push_back(line);
        }
    }
    for (int i = 0; i < numsectors; ++i)
    {
        // For the mover only its presence is compared, not its address. It matters since a sector
        // that lost this link could be given a second mover.
        snprintf(line, sizeof(line), "sector %d %d %d %d %d %d mover=%d", i, sectors[i].floor_height,
                 sectors[i].ceiling_height, sectors[i].light_level, sectors[i].special,
                 sectors[i].old_special, sectors[i].special_data != nullptr);
        out.push_back(line);
    }
    return out;
}

// Covers what a checksum could miss: each field of each mover and light, a crusher that stands
// still, and a pressed switch.
TEST_F(SaveTest, EveryThinkerKindAndSwitchComesBack)
{
    StartAllMovers();
    // Forty tics bring the movers into the middle of their work, and both lifts are still active
    // then.
    Run(0, 40);
    line_t trigger{};
    trigger.tag = 3;
    EV_PauseCrushers(&trigger);  // a suspended crusher: think routine null
    // A timer of 30 tics is still running at the save, which follows with no tic in between.
    P_StartButton(&lines[0], SWITCH_MIDDLE, 1, 30);
    // Nothing in the map gives this field a value of its own, so it is set by hand to see it
    // restored.
    sectors[1].old_special = 9;
    const std::vector<std::string> before = Snapshot();
    const std::string path = Save();

    // Checks the fixture first: if a kind were absent, the comparison after the load would pass
    // without having tested it. rfind with position 0 asks whether the line starts with the kind.
    for (const char *kind : {"ceiling paused", "door", "floor", "plat", "flash", "strobe", "glow",
                             "fire", "button", "mobj"})
    {
        EXPECT_TRUE(std::any_of(before.begin(), before.end(),
                                [&](const std::string &s) { return s.rfind(kind, 0) == 0; }))
            << "the fixture lacks " << kind;
    }

    // Clears the paused crusher, the switch and the movers, so the load starts from a world
    // without them.
    NewGame();
    Load(path);
    EXPECT_EQ(Snapshot(), before);

    // The paused crusher is listed again, so its line can restart it.
    ceiling_t *paused_ceiling = nullptr;
    // Being in the thinker list is not enough: a stopped crusher is started again by way of
    // activeceilings.
    for (ceiling_t *c : activeceilings)
    {
        if (c != nullptr && c->sector == &sectors[4])
        {
            paused_ceiling = c;
        }
    }
    ASSERT_NE(paused_ceiling, nullptr);
    EXPECT_EQ(paused_ceiling->thinker.think_fn, nullptr);
    int plats = 0;
    for (plat_t *p : activeplats)
    {
        plats += p != nullptr;
    }
    // The two are the lift of tag 2 and the perpetual lift of tag 6.
    EXPECT_EQ(plats, 2);
}

TEST_F(SaveTest, ObjectLinksPointAtTheSameObjectsAfterALoad)
{
    // Gives the monsters time to notice the player or be hit, so that some have a target.
    Run(0, 200);
    // Addresses change with a load, but the thinker order does not, so a link is compared as a
    // pair of list positions.
    std::vector<std::pair<int32_t, int32_t>> before;  // (object, target) list positions
    auto collect = [] {
        std::vector<mobj_t *> objects;
        for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
        {
            if (t->think_fn == P_MobjThinker)
            {
                objects.push_back(reinterpret_cast<mobj_t *>(t));
            }
        }
        std::vector<std::pair<int32_t, int32_t>> links;
        for (size_t i = 0; i < objects.size(); ++i)
        {
            // A null target is not in the list and comes out as -1, as does a target that is not a
            // map object in play.
            const auto found = std::find(objects.begin(), objects.end(), objects[i]->target);
            links.emplace_back(static_cast<int32_t>(i),
                               found != objects.end() ? static_cast<int32_t>(found - objects.begin()) : -1);
        }
        return links;
    };
    before = collect();
    // Without a single link both lists would hold nothing but -1 and the test would be empty.
    ASSERT_TRUE(std::any_of(before.begin(), before.end(), [](auto p) { return p.second >= 0; }))
        << "no monster has a target yet";
    const std::string path = Save();
    Load(path);
    EXPECT_EQ(collect(), before);
}

// Every saved number of player 0, named, so a field lost on the way shows
// by name.
std::vector<std::string> PlayerRecord()
{
    // Gives one "name=value" text per number, so a failed comparison names the field instead of an
    // offset.
    const player_t &p = players[0];
    std::vector<std::string> out;
    auto add = [&out](const std::string &name, int32_t value) { out.push_back(name + "=" + std::to_string(value)); };
    auto add_all = [&add](const std::string &name, const int32_t *values, size_t count) {
        for (size_t i = 0; i < count; ++i)
        {
            add(name + std::to_string(i), values[i]);
        }
    };
    add("state", p.player_state);
    add("view_z", p.view_z);
    add("view_height", p.view_height);
    add("delta_view_height", p.delta_view_height);
    add("bob", p.bob);
    add("health", p.health);
    add("armor_points", p.armor_points);
    add("armor_type", p.armor_type);
    add_all("power", p.powers, NUMPOWERS);
    add_all("card", p.cards, NUMCARDS);
    add("backpack", p.backpack);
    add_all("frags", p.frags, MAXPLAYERS);
    add("ready_weapon", p.ready_weapon);
    add("pending_weapon", p.pending_weapon);
    add_all("owned", p.weapons_owned, NUMWEAPONS);
    add_all("ammo", p.ammo, NUMAMMO);
    add_all("max_ammo", p.max_ammo, NUMAMMO);
    add("attack_held", p.attack_held);
    add("use_held", p.use_held);
    add("cheat_flags", p.cheat_flags);
    add("refire_count", p.refire_count);
    add("kill_count", p.kill_count);
    // A global, not a member of the player, but it goes with the player's counts and is compared
    // with them.
    add("total_killed", totalkilled);
    add("item_count", p.item_count);
    add("secret_count", p.secret_count);
    add("damage_count", p.damage_count);
    add("bonus_count", p.bonus_count);
    add("extra_light", p.extra_light);
    add("fixed_colormap", p.fixed_colormap);
    add("colormap", p.colormap);
    for (int i = 0; i < NUMPSPRITES; ++i)
    {
        const pspdef_t &psp = p.weapon_sprites[i];
        // The state is a pointer into the states table and becomes its index; a weapon sprite
        // without a state counts as 0.
        add("sprite_state" + std::to_string(i), psp.state != nullptr ? static_cast<int32_t>(psp.state - states) : 0);
        add("sprite_tics" + std::to_string(i), psp.tics);
        add("sprite_x" + std::to_string(i), psp.x_offset);
        add("sprite_y" + std::to_string(i), psp.y_offset);
    }
    add("did_secret", p.did_secret);
    add("look_dir", p.look_dir);
    return out;
}

TEST_F(SaveTest, EveryNumberOfThePlayerComesBack)
{
    Run(0, 20);
    // Each field gets a value of its own, none of them what a new game
    // starts with.
    player_t &p = players[0];
    // The counter runs on from array to array: the powers start at 2 and the cards go on where the
    // powers end. No two entries are equal, so values swapped within an array or read from a
    // neighbouring one are noticed.
    int32_t next = 1;
    auto fill = [&next](int32_t *values, size_t count) {
        for (size_t i = 0; i < count; ++i)
        {
            values[i] = ++next;
        }
    };
    // The small additions set the lowest bits, so a view height cut to whole units on the way
    // would differ.
    p.view_z = 41 * FRACUNIT + 3;
    p.view_height = 37 * FRACUNIT + 5;
    p.delta_view_height = FRACUNIT / 3;
    p.bob = 7 * FRACUNIT + 9;
    p.health = 57;
    p.armor_points = 123;
    p.armor_type = 2;
    fill(p.powers, NUMPOWERS);
    fill(p.cards, NUMCARDS);
    p.backpack = 1;
    fill(p.frags, MAXPLAYERS);
    // The ready and the pending weapon differ, so one read in the place of the other shows.
    p.ready_weapon = wp_shotgun;
    p.pending_weapon = wp_plasma;
    fill(p.weapons_owned, NUMWEAPONS);
    fill(p.ammo, NUMAMMO);
    fill(p.max_ammo, NUMAMMO);
    p.attack_held = 1;
    p.use_held = 1;
    p.cheat_flags = 5;
    p.refire_count = 3;
    p.kill_count = 11;
    totalkilled = 13;
    p.item_count = 17;
    p.secret_count = 19;
    p.damage_count = 23;
    p.bonus_count = 29;
    p.extra_light = 2;
    p.fixed_colormap = 1;
    p.colormap = 3;
    for (int i = 0; i < NUMPSPRITES; ++i)
    {
        // Two neighbouring states that exist: the loader refuses a state number outside the table.
        p.weapon_sprites[i].state = &states[S_SGUN + i];
        p.weapon_sprites[i].tics = 4 + i;
        p.weapon_sprites[i].x_offset = (i + 1) * FRACUNIT;
        p.weapon_sprites[i].y_offset = (40 + i) * FRACUNIT;
    }
    p.did_secret = 1;
    // Negative, to see the sign survive, and within the range the loader accepts.
    p.look_dir = -300;
    const std::vector<std::string> before = PlayerRecord();
    const std::string path = Save();

    NewGame();
    // Makes sure the new game really removed the values; otherwise a load that did nothing would
    // pass.
    ASSERT_NE(PlayerRecord(), before);
    Load(path);
    EXPECT_EQ(PlayerRecord(), before);
}

// Every saved number of each map object, in thinker order.
std::vector<std::string> MobjRecords()
{
    std::vector<std::string> out;
    for (const mobj_t *m : MapObjects())
    {
        // State and player are pointers, so they are compared as a table index and as whether
        // there is a player. The target is left out here because the link test covers it.
        const int32_t values[] = {
            m->x, m->y, m->z, static_cast<int32_t>(m->angle), m->sprite, m->frame, m->floor_z, m->ceiling_z,
            m->radius, m->height, m->mom_x, m->mom_y, m->mom_z, m->type, m->tics,
            static_cast<int32_t>(m->state - states), m->flags, m->health, m->movedir, m->move_count,
            m->reaction_time, m->target_hold, m->last_look, m->spawn_point.x, m->spawn_point.y,
            m->spawn_point.angle, m->spawn_point.type, m->spawn_point.options, m->player != nullptr};
        std::string line;
        for (int32_t v : values)
        {
            line += std::to_string(v) + " ";
        }
        out.push_back(line);
    }
    return out;
}

TEST_F(SaveTest, EveryNumberOfEachMapObjectComesBack)
{
    Run(0, 20);
    // Numbers a fresh level does not give, each object its own.
    int32_t n = 0;
    for (mobj_t *m : MapObjects())
    {
        // Counted up before use, so even the first object is changed by at least 1.
        ++n;
        // The remainder keeps the number inside the sprite table, since a load refuses a sprite
        // outside it.
        m->sprite = (m->sprite + n) % NUMSPRITES;
        m->frame += n;
        // Floor down and ceiling up: the gap the object stands in grows and is never turned inside
        // out.
        m->floor_z -= n * FRACUNIT;
        m->ceiling_z += n * FRACUNIT;
        m->mom_z += n;
        m->move_count += n;
        m->reaction_time += n;
        m->target_hold += n;
        // Has to stay below MAXPLAYERS; a value of 4 is refused when loading.
        m->last_look = n % MAXPLAYERS;
        m->spawn_point.x = static_cast<int16_t>(m->spawn_point.x + n);
        m->spawn_point.y = static_cast<int16_t>(m->spawn_point.y - n);
        m->spawn_point.angle = static_cast<int16_t>(45 * n);
        m->spawn_point.options = static_cast<int16_t>(n);
    }
    // With too few objects, numbers mixed up between objects might go unseen.
    ASSERT_GT(n, 2) << "the fixture has too few objects";
    const std::vector<std::string> before = MobjRecords();
    const std::string path = Save();

    NewGame();
    Load(path);
    EXPECT_EQ(MobjRecords(), before);
}

// Every saved number of the sectors, lines and sides.
std::vector<std::string> WorldRecords()
{
    std::vector<std::string> out;
    for (int i = 0; i < numsectors; ++i)
    {
        // Heights are compared as full fixed-point numbers, so a lost fraction would show here as
        // well.
        const sector_t &sec = sectors[i];
        out.push_back("sector " + std::to_string(i) + ": " + std::to_string(sec.floor_height) + " " +
                      std::to_string(sec.ceiling_height) + " " + std::to_string(sec.floor_pic) + " " +
                      std::to_string(sec.ceiling_pic) + " " + std::to_string(sec.light_level) + " " +
                      std::to_string(sec.special) + " " + std::to_string(sec.tag));
    }
    for (int i = 0; i < numlines; ++i)
    {
        const line_t &line = lines[i];
        out.push_back("line " + std::to_string(i) + ": " + std::to_string(line.flags) + " " +
                      std::to_string(line.special) + " " + std::to_string(line.tag));
    }
    for (int i = 0; i < numsides; ++i)
    {
        const side_t &side = sides[i];
        out.push_back("side " + std::to_string(i) + ": " + std::to_string(side.texture_offset) + " " +
                      std::to_string(side.row_offset) + " " + std::to_string(side.top_texture) + " " +
                      std::to_string(side.bottom_texture) + " " + std::to_string(side.mid_texture));
    }
    return out;
}

TEST_F(SaveTest, EveryNumberOfTheWorldComesBack)
{
    Run(0, 5);
    // Whole units (files without the resume block keep no more), and
    // flats and textures that exist, none as the map has them.
    ASSERT_GT(numflats, 1);
    // More than two are needed because the bottom texture moves on by 2: with three textures, 0
    // becomes 2, but with two it would come back to 0 and be unchanged.
    ASSERT_GT(numtextures, 2);
    for (int i = 0; i < numsectors; ++i)
    {
        sector_t &sec = sectors[i];
        // Floors go down by i + 1 and ceilings up by i + 2, so every sector gets its own change,
        // and no floor rises above its ceiling.
        sec.floor_height -= (i + 1) * FRACUNIT;
        sec.ceiling_height += (i + 2) * FRACUNIT;
        sec.floor_pic = static_cast<int16_t>((sec.floor_pic + 1) % numflats);
        sec.ceiling_pic = static_cast<int16_t>((sec.ceiling_pic + 1) % numflats);
        sec.light_level = static_cast<int16_t>(100 + i);
        sec.special = static_cast<int16_t>(i % 2 ? 9 : 7);  // a secret, a damaging floor
        sec.tag = static_cast<int16_t>(40 + i);
    }
    for (int i = 0; i < numlines; ++i)
    {
        // Exclusive or changes the flag whatever the map had there, so the new value differs from
        // a fresh level's.
        lines[i].flags ^= 0x20;  // ML_SECRET
        // Runs from 1 to 100 and so is never 0, the value of a line without a special.
        lines[i].special = static_cast<int16_t>(1 + i % 100);
        lines[i].tag = static_cast<int16_t>(60 + i);
    }
    for (int i = 0; i < numsides; ++i)
    {
        side_t &side = sides[i];
        side.texture_offset = (i + 3) * FRACUNIT;
        // Negative offsets, while the texture offsets above are positive, test the sign and tell
        // the two fields apart.
        side.row_offset = -(i + 1) * FRACUNIT;
        side.top_texture = static_cast<int16_t>((side.top_texture + 1) % numtextures);
        side.bottom_texture = static_cast<int16_t>((side.bottom_texture + 2) % numtextures);
        side.mid_texture = static_cast<int16_t>((side.mid_texture + 1) % numtextures);
    }
    const std::vector<std::string> before = WorldRecords();
    const std::string path = Save();

    NewGame();
    Load(path);
    EXPECT_EQ(WorldRecords(), before);
}

// ---- Layout ----

TEST_F(SaveTest, FileLayoutHeaderPaddingAndPreview)
{
    // A picture of one known byte makes the preview part of the file predictable.
    saveg_preview_cache.valid = 1;
    memset(saveg_preview_cache.pixels, 7, sizeof(saveg_preview_cache.pixels));
    // Three different bytes show the order in the file, highest first: 12, 34, 56.
    leveltime = 0x123456;
    // Twenty-six letters are more than the field holds, so the cut is tested as well.
    const std::string bytes = Bytes(Save(0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"));

    // The field is 24 bytes: 23 letters are kept and the last byte is zero, so it can be read as a
    // string.
    EXPECT_EQ(bytes.substr(0, 24), std::string("ABCDEFGHIJKLMNOPQRSTUVW") + '\0');
    EXPECT_EQ(bytes.substr(24, 16), std::string("version 109") + std::string(5, '\0'));
    EXPECT_EQ(bytes[40], 2);    // skill
    EXPECT_EQ(bytes[41], 1);    // episode
    EXPECT_EQ(bytes[42], 1);    // map
    EXPECT_EQ(static_cast<uint8_t>(bytes[43]), 255);  // no music override
    // One byte per player, with only player 1 in the game. The length is passed because the text
    // contains zero bytes, at which a plain literal would end.
    EXPECT_EQ(bytes.substr(44, 4), std::string("\1\0\0\0", 4));
    EXPECT_EQ(bytes.substr(48, 3), "\x12\x34\x56");
    EXPECT_EQ(bytes.substr(51, 4), "PWAD");
    // The name field starts at 55 and is read as a string up to its first zero; 260 bytes on, at
    // 315, it ends.
    EXPECT_EQ(std::string(bytes.c_str() + 55), "game.wad");
    EXPECT_EQ(bytes.substr(315, 5), std::string(5, '\0')) << "options and padding to 320";
    // The first map object: its class byte, then zeros up to a multiple of 4.
    const size_t mobj = FirstMobjRecord();
    EXPECT_EQ(bytes[MobjClassByte()], 1);
    // The records are aligned in the file itself, so this is counted from the start of the file,
    // not from the class byte.
    EXPECT_EQ(mobj % 4, 0u);
    EXPECT_EQ(bytes.substr(MobjClassByte() + 1, mobj - MobjClassByte() - 1),
              std::string(mobj - MobjClassByte() - 1, '\0'));
    int32_t type;
    // The object's type is at offset 88 of its record, the same place the test of impossible
    // numbers writes to. The player's body is the first object in the list.
    memcpy(&type, bytes.data() + mobj + 88, 4);
    EXPECT_EQ(type, MT_PLAYER);

    const std::string trailer = bytes.substr(bytes.size() - 12);
    EXPECT_EQ(trailer, std::string("MSVP\x01\x48\x2d\x00\xa8\x0c\x00\x00", 12));
    // The picture comes first in the closing part and the 12-byte trailer last, so a reader can
    // find both from the end of the file without parsing the rest.
    EXPECT_EQ(bytes.substr(bytes.size() - SAVEPREVIEW_TOTAL, SAVEPREVIEW_BYTES),
              std::string(SAVEPREVIEW_BYTES, '\7'));
}

TEST_F(SaveTest, VersionTextFollowsTheEmulatedVersion)
{
    // The text does not follow the version number in every case: 1.2 and the last entry write the
    // same text as 1.9.
    const std::pair<gameversion_t, const char *> cases[] = {
        {version_zarn_1_2, "version 109"},   {version_zarn_1_666, "version 106"},
        {version_zarn_1_7, "version 107"},   {version_zarn_1_8, "version 108"},
        {version_zarn_1_9, "version 109"},   {version_frux, "version 109"},
    };
    for (const auto &[version, text] : cases)
    {
        gameversion = version;
        char out[VERSIONSIZE];
        P_SaveGameVersionText(out);
        EXPECT_STREQ(out, text) << version;
    }
}

TEST_F(SaveTest, EmptyDescriptionIsAllZeros)
{
    const std::string bytes = Bytes(Save(1, ""));
    // The whole field is compared, so leftover bytes behind an empty description would be found.
    EXPECT_EQ(bytes.substr(0, 24), std::string(24, '\0'));
}

// ---- Refusals that leave the game alone ----

TEST_F(SaveTest, OtherVersionOrDamagedTagIsIgnored)
{
    Run(0, 30);
    const std::string path = Save();
    const std::string good = Bytes(path);
    // The game moves on to tic 60 so that it differs from the file, which holds tic 30. If part of
    // the file were loaded, checksum or time would change.
    Run(30, 60);
    const uint64_t sum = WorldChecksum();
    const int32_t time = leveltime;

    struct damage_t
    {
        const char *what;
        std::function<void(std::string &)> apply;
        gameversion_t version;
    };
    // Each case spoils one check alone. The first leaves the file whole and changes the running
    // version instead; byte 33 lies in the version text, which starts at 24; byte 51 is the first
    // letter of the tag; a length of 53 leaves just two of the tag's four letters.
    const damage_t cases[] = {
        {"other version", [](std::string &) {}, version_zarn_1_8},
        {"version text", [](std::string &b) { b[33] = '8'; }, version_zarn_1_9},
        {"tag", [](std::string &b) { b[51] = 'I'; }, version_zarn_1_9},
        {"cut in the tag", [](std::string &b) { b.resize(53); }, version_zarn_1_9},
    };
    for (const damage_t &c : cases)
    {
        // Starts again from the good bytes, so damage does not add up from case to case.
        std::string bytes = good;
        c.apply(bytes);
        Write(path, bytes);
        gameversion = c.version;
        Load(path);
        // Put back at once, so the next case and its file are again judged by the version that
        // wrote them.
        gameversion = version_zarn_1_9;
        EXPECT_EQ(WorldChecksum(), sum) << c.what;
        EXPECT_EQ(leveltime, time) << c.what;
        EXPECT_EQ(playeringame[1], 0) << c.what;
    }
}

// A file that is missing, empty, short or of another version loads
// nothing, and the reason is given with the file's name.
TEST_F(SaveTest, RefusedFilesLoadNothingAndSayWhy)
{
    const std::string good = Bytes(Save());
    std::string other = good;
    // Changes "version 109" into "version 189": the text starts at byte 24 and this is its tenth
    // character.
    other[33] = '8';
    const struct
    {
        const char *name;
        std::string bytes;  // "-": no file at all
        std::string reason;
    } cases[] = {
        {"nothing.sav", "-", "cannot open " + dir.file("nothing.sav") + ": No such file or directory"},
        {"empty.sav", "", dir.file("empty.sav") + " is too short to be a saved game; not loaded."},
        {"short.sav", good.substr(0, 40), dir.file("short.sav") + " is too short to be a saved game; not loaded."},
        // Cut inside the name of the map's WAD: no name made of the bytes
        // past the end is asked for.
        {"cutname.sav", good.substr(0, 60),
         dir.file("cutname.sav") + " is too short to be a saved game; not loaded."},
        {"other.sav", other,
         dir.file("other.sav") + " was saved by another version of the game, or is damaged; not loaded."},
    };
    const uint64_t sum = WorldChecksum();
    for (const auto &c : cases)
    {
        const std::string path = dir.file(c.name);
        if (c.bytes != "-")
        {
            Write(path, c.bytes);
        }
        ::testing::internal::CaptureStderr();
        // Called without Quiet, which would start a capture of its own and take the text away from
        // this one.
        LoadLoud(path);
        // Compares the whole output, so a second message or an extra line is a failure as well.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "G_DoLoadGame: " + c.reason + "\n");
        EXPECT_EQ(WorldChecksum(), sum) << c.name;
    }

}

// ---- Slot files ----

// Names in the save folder that look like leftover temporary files.
std::vector<std::string> TemporaryFiles(const TempDir &dir)
{
    // A folder that cannot be opened gives an empty list, the same as one without leftovers.
    std::vector<std::string> found;
    if (DIR *d = opendir(dir.path().c_str()))
    {
        while (const dirent *entry = readdir(d))
        {
            // Asks the engine's own test for such names, so the check follows if the naming
            // changes.
            if (M_IsAtomicTempName(entry->d_name))
            {
                found.emplace_back(entry->d_name);
            }
        }
        closedir(d);
    }
    return found;
}

TEST_F(SaveTest, SaveReplacesTheSlotFileThroughATemporaryFile)
{
    savepage = 2;
    const std::string path = Save(3);
    // Page 2 and slot 3 are written one after the other as 23; on page 0 the name has the slot
    // alone, as in zarnsav0.sav.
    EXPECT_EQ(path, dir.file("zarnsav23.sav"));
    // A successful save makes its file the one that a later load would take.
    EXPECT_STREQ(savename, path.c_str());
    EXPECT_EQ(savedescription[0], '\0');
    EXPECT_STREQ(players[0].message, "game saved.");
    EXPECT_NE(access(path.c_str(), F_OK), -1);
    // The finished file has been moved into the slot, so nothing temporary is left beside it.
    EXPECT_TRUE(TemporaryFiles(dir).empty());
}

TEST_F(SaveTest, FailedSaveKeepsTheOldSlotFileAndSaysSo)
{
    // Stands for an earlier save; its three letters must still be there at the end.
    const std::string slot = dir.write("zarnsav0.sav", "OLD");
    savename[0] = '\0';

    // A file-size limit makes the write fail half-way, as a full disk would.
    rlimit old_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    rlimit small = old_limit;
    // Less than a save needs, so writing starts and then fails. Only the soft limit is lowered,
    // because an ordinary process may raise it again afterwards but not the hard one.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Going over the limit sends SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with "File too large", which is the error to be tested.
    void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
    // The recovery file would go to the per-user folder, where the limit
    // stops it too: it is tried, and both reasons are given.
    TempDir user;
    char *saved_configdir = configdir;
    const std::string user_folder = user.path() + "/";
    configdir = const_cast<char *>(user_folder.c_str());
    Save(0);
    // Copied at once, because the second Save replaces last_err_.
    const std::string err = last_err_;
    // A second try fails alike and says the same.
    Save(0);
    const std::string again = last_err_;
    // Folder, signal and limit are restored before the checks, so that a failed check can write
    // its report without running into the limit.
    configdir = saved_configdir;
    signal(SIGXFSZ, old_handler);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old_limit), 0);

    EXPECT_EQ(Bytes(slot), "OLD");
    EXPECT_STREQ(players[0].message, "game not saved.");
    // A failed save must not offer its path for a later load.
    EXPECT_EQ(savename[0], '\0');
    EXPECT_TRUE(TemporaryFiles(dir).empty()) << "the temporary file is removed";
    EXPECT_EQ(err, "G_DoSaveGame: could not write " + slot +
                       ": writing failed: File too large; the slot keeps its old file, and no recovery file could "
                       "be written in " +
                       user_folder + ": File too large.\n");
    // An equal message shows that the first failure left nothing behind that changes the second.
    EXPECT_EQ(again, err);
    EXPECT_TRUE(std::filesystem::is_empty(user.path())) << "no cut recovery file is left";
}

// A save folder shared by everyone, where another user planted a link as
// the slot's file: what it points at is left alone, and the game is kept
// in the recovery file.
TEST_F(SaveTest, SlotThatIsALinkPlantedInASharedFolderIsNotFollowed)
{
    // Planting a link as another user is not possible everywhere. The helper then gives the reason
    // and the test is skipped rather than failed.
    const std::string unavailable = PlantedLinksUnavailable();
    if (!unavailable.empty())
    {
        GTEST_SKIP() << unavailable;
    }
    // The file the link points to. If the save followed the link, these four letters would be
    // overwritten.
    const std::string victim = dir.write("victim.txt", "MINE");
    const std::string shared = dir.file("shared") + "/";
    ASSERT_TRUE(MakeSharedFolder(shared));
    ASSERT_TRUE(PlantLink(victim, shared + "zarnsav0.sav"));
    savegamedir = const_cast<char *>(shared.c_str());
    TempDir user;
    char *saved_configdir = configdir;
    const std::string user_folder = user.path() + "/";
    configdir = const_cast<char *>(user_folder.c_str());
    Save(0);
    const std::string err = last_err_;
    configdir = saved_configdir;
    // Set back before shared goes out of scope, since savegamedir points into that string.
    savegamedir = folder_.data();

    EXPECT_EQ(Bytes(victim), "MINE");
    EXPECT_STREQ(players[0].message, "game not saved.");
    const std::string told = "G_DoSaveGame: could not write " + shared + "zarnsav0.sav: its symbolic link " + shared +
                             "zarnsav0.sav belongs to another user in a sticky folder that anyone may write, so it "
                             "is not followed; the slot keeps its old file, and the game was saved to " +
                             user_folder + "recovery-";
    // Only the beginning is compared, because the rest of the recovery file's name is chosen when
    // it is made.
    EXPECT_EQ(err.rfind(told, 0), 0u) << err;
    // The first line break is also the last character, so the message is exactly one line.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    EXPECT_FALSE(std::filesystem::is_empty(user.path()));
}

// A save folder that cannot be written: the game goes on and says so, and
// the game is kept in a new private file of the per-user folder, never in
// a shared place nor over an existing file; it loads like a slot file.
TEST_F(SaveTest, UnwritableSaveFolderKeepsTheGameGoingAndAPrivateRecoveryFile)
{
    TempDir tmp;
    TempDir user;
    Run(0, 30);
    const uint64_t sum = WorldChecksum();
    // The folder is named but not made, so the save fails before a byte is written. This works for
    // a superuser too, whom missing write permission would not stop.
    const std::string missing = dir.file("no-such-folder") + "/";
    savegamedir = const_cast<char *>(missing.c_str());
    char *saved_configdir = configdir;
    const std::string user_folder = user.path() + "/";
    configdir = const_cast<char *>(user_folder.c_str());
    // An empty folder takes the place of the system's temporary one; if it is still empty at the
    // end, nothing was put in a shared place.
    setenv("TMPDIR", tmp.path().c_str(), 1);
    // Has the shape of a recovery file's name, to show that an existing one is left as it is.
    const std::string other = user.write("recovery-AAAAAA.sav", "ANOTHER");

    ::testing::internal::CaptureStderr();
    savegameslot = 0;
    G_DoSaveGame();
    const std::string err = ::testing::internal::GetCapturedStderr();
    TestTmpdirRestore();
    configdir = saved_configdir;

    // The save request is cleared although it failed; otherwise it would be tried again on the
    // next tic.
    EXPECT_EQ(gameaction, ga_nothing);
    EXPECT_STREQ(players[0].message, "game not saved.");
    const std::string told = "G_DoSaveGame: could not write " + missing +
                             "zarnsav0.sav: cannot create a temporary file in " + dir.file("no-such-folder") +
                             ": No such file or directory; the game was saved to " + user_folder + "recovery-";
    ASSERT_EQ(err.rfind(told, 0), 0u) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    const size_t at = err.find("the game was saved to ");
    // Cuts the path out of the message: from the user folder, searched for after "the game was
    // saved to ", up to " for recovery".
    const std::string recovery = err.substr(err.find(user_folder, at), err.find(" for recovery") - err.find(user_folder, at));
    struct stat info;
    ASSERT_EQ(stat(recovery.c_str(), &info), 0) << recovery;
    // Readable and writable by the owner and by nobody else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(Bytes(other), "ANOTHER");
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));

    // Ten more tics make the game differ from the recovery file, so the load has to bring back tic
    // 30.
    Run(30, 40);
    Load(recovery);
    EXPECT_EQ(leveltime, 30);
    EXPECT_EQ(WorldChecksum(), sum);
}

// ---- The WAD question ----

TEST_F(SaveTest, SaveFromAnotherWadAsksAndTheAnswerLoadsIt)
{
    // Static because the hook below is a plain function pointer and its lambda can capture
    // nothing; static also means it outlives the test, hence the clearing.
    static std::vector<std::pair<std::string, int>> prompts;
    prompts.clear();
    loadgame_prompt = [](const char *text, int yes_no) { prompts.emplace_back(text, yes_no); };

    Run(0, 20);
    const std::string path = Save();
    std::string bytes = Bytes(path);
    // Blanks the whole 260-byte name field first, so the new name ends in zeros whatever the
    // length of the old one.
    memset(bytes.data() + 55, 0, 260);
    memcpy(bytes.data() + 55, "other.wad", 9);
    Write(path, bytes);
    Run(20, 40);
    const int32_t time = leveltime;

    Load(path);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].first, "this savegame requires the file\nother.wad\nto restore E1M1.\n\n"
                                "continue to restore from\ngame.wad?\n\npress y or n.");
    EXPECT_EQ(prompts[0].second, 1);
    EXPECT_EQ(leveltime, time) << "nothing loaded before the answer";

    // This is what a "yes" to the question sets: the next load goes ahead despite the other WAD
    // name.
    force_loadgame = 1;
    Load(path);
    EXPECT_EQ(prompts.size(), 1u);
    EXPECT_EQ(leveltime, 20);
    // Used up by one load, so the next file from another WAD asks again.
    EXPECT_EQ(force_loadgame, 0);

    // A map that no loaded file has.
    bytes[42] = 7;
    // Byte 42 is the map number, so the file now wants E1M7, while the WAD has E1M1 and E1M2.
    // There is nothing to continue with, and the message asks for a key instead of yes or no.
    Write(path, bytes);
    Load(path);
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[1].first, "this savegame requires the file\nother.wad\nto restore a map that "
                                "is\ncurrently not available!\n\npress a key.");

    // From "-loadgame" at start-up nobody can answer: no question, the
    // refusal on screen and, for a run without a window, on the error
    // stream, each map case alike.
    startloadgame = 5;
    // Map 7 is missing and map 1 exists; in play these lead to two different messages, but at
    // start-up to the same refusal.
    for (const char map : {char(7), char(1)})
    {
        bytes[42] = map;
        Write(path, bytes);
        const std::string lump = map == 1 ? "E1M1" : "E1M7";
        SCOPED_TRACE(lump);
        std::string err;
        EXPECT_EQ(LoadShowing(path, &err), LOAD_REFUSED);
        // Still the two from before: no question was asked in this mode.
        EXPECT_EQ(prompts.size(), 2u);
        const std::string told = path.substr(path.rfind('/') + 1) + " needs " + lump + " of other.wad";
        EXPECT_EQ(shown_, told);
        EXPECT_EQ(err, "G_DoLoadGame: " + path + " needs " + lump + " of other.wad; not loaded.\n");
    }
}

TEST_F(SaveTest, DeadPlayersSaveIsNotOfferedAgain)
{
    // Both copies are set, since the player and the player's body each keep a health of their own.
    players[0].health = 0;
    players[0].mobj->health = 0;
    const std::string path = Save();
    Load(path);
    // Without this, restarting after death could load the same dead player again and again.
    EXPECT_EQ(savename[0], '\0');
}

// A load from the menus while a demo plays ends the demo, so the save is
// checked against player 1, who plays the loaded game, not against the
// player the demo was seen through; a refused one leaves the demo as it
// was and says why on screen.
TEST_F(SaveTest, LoadDuringADemoChecksThePlayerOfTheLoadedGame)
{
    Run(0, 10);
    const std::string path = Save();
    std::string bytes = Bytes(path);
    // Sets by hand what a four-player deathmatch demo leaves in the globals, seen through the
    // third player, who is not in the save.
    auto deathmatch_demo = [] {
        demoplayback = 1;
        netgame = 1;
        netdemo = 1;
        deathmatch = 1;
        consoleplayer = displayplayer = 2;
        for (int32_t &in : playeringame)
        {
            in = 1;
        }
    };
    auto end_demo = [] {
        demoplayback = netgame = netdemo = deathmatch = 0;
        consoleplayer = displayplayer = 0;
    };

    deathmatch_demo();
    std::string err;
    // The last argument marks the load as asked for by the player from the menus, the case in
    // which a running demo gives way.
    EXPECT_EQ(LoadShowing(path, &err, true), LOAD_DONE) << err;
    EXPECT_EQ(shown_, "");
    EXPECT_EQ(consoleplayer, 0);
    EXPECT_EQ(displayplayer, 0);
    EXPECT_EQ(demoplayback, 0);
    EXPECT_EQ(netgame, 0);
    EXPECT_EQ(deathmatch, 0);
    // The players now come from the file, not from the demo.
    EXPECT_EQ(playeringame[2], 0);
    EXPECT_NE(players[0].mobj, nullptr);
    EXPECT_EQ(leveltime, 10);

    // Player 2 alone in the file: refused, the demo untouched.
    bytes[44] = 0;
    // Bytes 44 to 47 say which players are in the game; this makes player 1 absent and player 2
    // present.
    bytes[45] = 1;
    Write(path, bytes);
    deathmatch_demo();
    EXPECT_EQ(LoadShowing(path, &err, true), LOAD_REFUSED);
    EXPECT_EQ(shown_, "zarnsav0.sav has no player 1");
    EXPECT_NE(err.find("has no player 1; not loaded."), std::string::npos) << err;
    // The demo's flags were not cleared in advance: the file is checked before the demo is ended.
    EXPECT_EQ(demoplayback, 1);
    EXPECT_EQ(netgame, 1);
    EXPECT_EQ(deathmatch, 1);
    EXPECT_EQ(consoleplayer, 2);
    // The refused load left the made-up demo in place, so the test takes it down itself.
    end_demo();
    for (int i = 1; i < MAXPLAYERS; ++i)
    {
        playeringame[i] = 0;
    }
}

// ---- Damaged files ----

// Cut and flipped files made by the engine itself: every one is either
// loaded or refused with the reason shown, and a refused one leaves the
// game in progress to go on tic for tic as if no load had been tried. From
// the title (no game in progress) a file damaged past its checks starts
// the title loop again.
TEST_F(SaveTest, DamagedFilesAreRefusedAndTheGameInProgressGoesOn)
{
    StartAllMovers();
    Run(0, 60);
    const std::string good_path = Save(1);
    const std::string good = Bytes(good_path);
    // Loads the good file before recording, so the reference run starts just as each case below
    // does, from a loaded game at tic 60.
    Load(good_path);
    const std::vector<uint64_t> never_loaded = Run(60, 90);

    const size_t object = FirstMobjRecord();
    const size_t magic = good.rfind("MKRS", good.size() - SAVEPREVIEW_TOTAL);
    ASSERT_NE(magic, std::string::npos);
    struct damage_t
    {
        // Goes into the trace, so a failure names the cut or the byte that caused it.
        std::string what;
        std::string bytes;
        const char *reason;  // shown on a refusal; null: the sweep, where loading is fine too
    };
    std::vector<damage_t> cases;
    auto cut = [&](size_t length, const char *reason) {
        cases.push_back({"cut at " + std::to_string(length), good.substr(0, length), reason});
    };
    auto flip = [&](size_t at, const char *reason) {
        std::string bytes = good;
        // Inverts all eight bits, so the byte is certain to change: 1 becomes 254.
        bytes[at] = static_cast<char>(bytes[at] ^ 0xff);
        cases.push_back({"byte " + std::to_string(at) + " flipped", bytes, reason});
    };
    // The named cases come first, each at a place chosen to reach one check. The title part at the
    // end picks three of them by index, so new ones have to be added behind these.
    cut(40, "is too short to be a saved game");
    // Twenty bytes into the sector records, so the players have already been read when the file
    // ends.
    cut(320 + PLAYER_RECORD_SIZE + 20, "Bad savegame:");
    cut(object + 40, "Bad savegame:");
    cut(magic - 6, "Bad savegame: the file ends too early");
    flip(30, "was saved by another version of the game, or is damaged");
    // The sprite number takes bytes 36 to 39 of the record. Flipping the third of them adds
    // 0xff0000 to a small number, far beyond the sprite table.
    flip(object + 38, "Bad savegame: object 1 has sprite");
    // The class byte of the first object: a 1 that turns into 254, the number in the message.
    flip(object - 4, "Unknown tclass 254 in savegame");
    // Lands on the end mark: 37 bytes of automap data and total time and two bytes per sector lie
    // before the block, and the mark is 4 bytes further back.
    flip(magic - static_cast<size_t>(numsectors) * 2 - 41, "Bad savegame: no end mark after the specials");
    // An odd step, so cuts and flips fall on all four positions within a 32-bit number as the
    // sweep goes through the file.
    for (size_t at = 320; at < good.size(); at += 97)
    {
        cut(at, nullptr);
        flip(at, nullptr);
    }

    const std::string path = dir.file("damaged.sav");
    for (const damage_t &c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case starts from the good game at tic 60, since the one before may have loaded a
        // damaged file or run on.
        Load(good_path);
        const uint64_t sum = WorldChecksum();
        Write(path, c.bytes);
        std::string err;
        const loadresult_t result = LoadShowing(path, &err);
        if (c.reason == nullptr && result == LOAD_DONE)
        {
            // A flipped byte can give another valid number, a height for example. Such a file may
            // load, and nothing more is asked of it.
            continue;
        }
        ASSERT_EQ(result, LOAD_REFUSED) << err;
        EXPECT_NE(shown_.find(c.reason != nullptr ? c.reason : ""), std::string::npos) << shown_;
        EXPECT_NE(shown_.find("damaged.sav"), std::string::npos) << shown_;
        EXPECT_NE(err.find("; not loaded."), std::string::npos) << err;
        // Also holds where the damage lies deep in the file and was met after reading had begun,
        // so the old game has to come back complete.
        EXPECT_EQ(WorldChecksum(), sum);
        EXPECT_EQ(leveltime, 60);
        if (c.reason != nullptr)
        {
            // Thirty further tics reveal what a checksum alone might not: a lost link, random
            // index or countdown would make the runs part. The sweep cases are not run on.
            EXPECT_EQ(Run(60, 90), never_loaded);
        }
    }

    // From the title: refused before anything changes, or, damaged past the
    // checks, back to the start of the title loop.
    const std::pair<size_t, loadresult_t> from_title[] = {{0, LOAD_REFUSED}, {2, LOAD_LOST}, {6, LOAD_LOST}};
    // The indexes are those of the named cases: 0 is the cut at 40, found by the first checks; 2
    // is the cut inside the first object and 6 the flipped class byte, both met when reading has
    // begun and there is no game to go back to.
    for (const auto &[index, expected] : from_title)
    {
        SCOPED_TRACE(cases[index].what);
        // Sets up the title screen by hand, with a demo number of 3 so that a restart of the loop
        // can be told from no change.
        gamestate = GS_DEMOSCREEN;
        usergame = 0;
        advancedemo = 0;
        demosequence = 3;
        Write(path, cases[index].bytes);
        std::string err;
        EXPECT_EQ(LoadShowing(path, &err), expected) << err;
        EXPECT_NE(shown_.find(cases[index].reason), std::string::npos) << shown_;
        EXPECT_EQ(gamestate, GS_DEMOSCREEN);
        EXPECT_EQ(usergame, 0);
        // Lost means the title loop is asked to advance from -1, its start; refused leaves both
        // values as they were.
        EXPECT_EQ(advancedemo, expected == LOAD_LOST ? 1 : 0);
        EXPECT_EQ(demosequence, expected == LOAD_LOST ? -1 : 3);
    }
}

TEST_F(SaveTest, ImpossibleNumbersInMapObjectsAreRefused)
{
    Run(0, 10);
    const std::string path = Save();
    const std::string good = Bytes(path);
    const size_t mobj = FirstMobjRecord();
    struct patch_t
    {
        // Counted from the start of the first object's record, not from the start of the file.
        size_t offset;
        int32_t value;
        const char *message;
    };
    // Most values lie just past a limit or just below zero. Offset 132 is tried twice: 3 names a
    // player who is not in the game, and 0 takes the body away from player 1, who is.
    const patch_t cases[] = {
        {88, NUMMOBJTYPES, "Bad savegame: object 1 has type 250"},
        {88, -1, "Bad savegame: object 1 has type -1"},
        {100, NUMSTATES, "Bad savegame: object state 4000"},
        {36, NUMSPRITES + 3, "Bad savegame: object 1 has sprite"},
        {132, 3, "Bad savegame: object 1 is the body of player 3"},
        {132, 0, "Bad savegame: player 1 has no body"},
        {112, 9, "Bad savegame: object 1 moves in direction 9"},
        {136, 4, "Bad savegame: object 1 looks for player 4"},
    };
    for (const patch_t &c : cases)
    {
        std::string bytes = good;
        // One number is changed in an otherwise good file, so the message has to come from the
        // check for that number.
        memcpy(bytes.data() + mobj + c.offset, &c.value, 4);
        Write(path, bytes);
        ExpectRefused(path, c.message);
    }
}

TEST_F(SaveTest, ImpossibleNumbersInPlayersAndSidesAreRefused)
{
    const std::string path = Save();
    const std::string good = Bytes(path);
    struct patch_t
    {
        // Counted from the start of the file, unlike the offsets of the map objects above.
        size_t offset;
        int32_t value;
        const char *message;
    };
    const size_t player = 320;
    const size_t first_side = 320 + PLAYER_RECORD_SIZE + static_cast<size_t>(numsectors) * 14 + 6;
    const patch_t cases[] = {
        {player + 4, 7, "Bad savegame: player 1 has state 7"},
        {player + 112, 9, "Bad savegame: player 1 holds weapon 9"},
        {player + 116, 11, "Bad savegame: player 1 changes to weapon 11"},
        {player + 248 - 4, 4, "Bad savegame: player 1 has colour 4"},
        {player + 248 - 8, 40, "Bad savegame: player 1 has colour map 40"},
        {player + 248, NUMSTATES + 1, "Bad savegame: weapon sprite state"},
        {player + 284, 5000, "Bad savegame: player 1 looks at 5000"},
        {first_side + 4, 0x7fff, "Bad savegame: side 0 has texture 32767"},
    };
    for (const patch_t &c : cases)
    {
        std::string bytes = good;
        // A side's numbers are 16 bits wide, so two bytes are written there; four would spoil the
        // next texture as well and blur which check answered.
        memcpy(bytes.data() + c.offset, &c.value, c.offset == first_side + 4 ? 2 : 4);
        Write(path, bytes);
        ExpectRefused(path, c.message);
    }
}

// Runs the specials reader over hand-made bytes (memory form).
void ReadSpecials(const std::string &bytes)
{
    // Gives the reader a stream in memory, so a record can be tested without building a whole save
    // around it. The bytes have to outlive the read, as the caller's string does.
    save_memstream = mem_open_read(bytes.data(), bytes.size());
    P_UnArchiveSpecials();
    mem_close(save_memstream);
    // Cleared so that later saves and loads do not find a closed stream.
    save_memstream = nullptr;
}

// Builds one record: the class byte, padding, the thinker words, the given values, and a last byte
// where the reader looks for the next class. Fire flickers and switches are stored without thinker
// words, so they pass false.
std::string Special(uint8_t tclass, std::initializer_list<int32_t> values, bool words = true)
{
    std::string bytes(1, static_cast<char>(tclass));
    // The class byte and three more make 4, so the numbers that follow are aligned as the reader
    // expects.
    bytes.append(3, '\0');
    if (words)
    {
        AppendInt32(bytes, 0);
        AppendInt32(bytes, 0);
        AppendInt32(bytes, 1);
    }
    for (int32_t v : values)
    {
        AppendInt32(bytes, v);
    }
    bytes.push_back(9);
    return bytes;
}

TEST_F(SaveTest, ImpossibleNumbersInSpecialsAreRefused)
{
    struct case_t
    {
        std::string bytes;
        const char *message;
    };
    // Where the sector stands depends on the record: second for ceilings and doors, first for
    // lifts and lights. The lift uses numsectors itself, the first number past the end. The
    // remaining values are harmless zeros.
    const case_t cases[] = {
        {Special(0, {0, 999, 0, 0, 0, 0, 0, 0, 0}), "Bad savegame: a ceiling acts on sector 999"},
        {Special(1, {0, -1, 0, 0, 0, 0, 0}), "Bad savegame: a door acts on sector -1"},
        {Special(3, {numsectors, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), "Bad savegame: a lift acts on sector"},
        {Special(4, {1000, 0, 0, 0, 0, 0}), "Bad savegame: a light flash acts on sector 1000"},
        {Special(5, {-5, 0, 0, 0, 0, 0}), "Bad savegame: a strobe acts on sector -5"},
        {Special(6, {77, 0, 0, 0}), "Bad savegame: a glow acts on sector 77"},
        {Special(7, {77, 0, 0, 0}, false), "Bad savegame: a fire flicker acts on sector 77"},
        {Special(8, {99999, 1, 1, 10}, false), "Bad savegame: a switch is on line 99999"},
        {Special(8, {0, 3, 1, 10}, false), "Bad savegame: a switch is at position 3"},
        {Special(8, {0, 1, 500, 10}, false), "Bad savegame: a switch puts back texture 500"},
        {Special(11, {}), "P_UnarchiveSpecials:Unknown tclass 11 in savegame"},
    };
    for (const case_t &c : cases)
    {
        // Here the reader is called directly, without G_DoLoadGame around it to turn the error
        // into a refusal, so the error ends the process. The macro runs it in a child, and the
        // test itself goes on.
        EXPECT_EXIT(ReadSpecials(c.bytes), ::testing::ExitedWithCode(255), c.message);
    }
    // The floor record's flat is 16 bits wide.
    std::string floor(1, '\2');
    floor.append(3, '\0');
    // Everything before the flat is in range, the sector being 1, so the reader gets as far as the
    // flat before it complains.
    for (int32_t v : {0, 0, 1, 0, 0, 1, 0, 0})  // thinker words, kind .. new special
    {
        AppendInt32(floor, v);
    }
    // Written as 16 bits, which is why the helper with its 32-bit values cannot build this record.
    AppendInt16(floor, 300);
    AppendInt32(floor, 0);
    AppendInt32(floor, 0);
    floor.push_back(9);
    EXPECT_EXIT(ReadSpecials(floor), ::testing::ExitedWithCode(255), "Bad savegame: a floor takes flat 300");
}

TEST_F(SaveTest, AutomapViewMarksAndGridComeBack)
{
    SetScreenSize(1, false);
    AM_Start();
    // Following has to be off, or the view would go back to the player and the centre set below
    // would be lost.
    am_followplayer = 0;
    AM_SetMapCenter(100 * FRACUNIT, 300 * FRACUNIT);
    for (int i = 0; i < 3; ++i)
    {
        event_t mark{};
        mark.type = ev_keydown;
        mark.data1 = key_map_mark;
        Quiet([&] { AM_HandleEvent(&mark); });
        // Moves on after each mark, so the three lie apart: at 100,300, then 200,100, then
        // 250,100. The view ends at 300,100.
        AM_SetMapCenter((200 + 50 * i) * FRACUNIT, 100 * FRACUNIT);
    }
    scale_mtof = 600000;
    // Works out the values that depend on the scale, which setting scale_mtof alone would leave at
    // the old zoom.
    AM_RestoreScale();
    am_grid = 1;
    mapangle = 0x12345678;
    const int64_t x = m_x, y = m_y;
    // A copy, because resizing the marks to 0 further down gives up the engine's own list.
    const std::vector<mappoint_t> marks(markpoints, markpoints + markpointnum);
    const std::string path = Save();

    // From here on every saved value is changed to something else, so nothing can pass by having
    // stayed.
    AM_Close();
    am_followplayer = 1;
    am_grid = 0;
    AM_ResizeMarks(0);
    m_x = m_y = 0;
    scale_mtof = 13107;
    mapangle = 0;
    Load(path);
    EXPECT_EQ(automapactive, 1);
    EXPECT_EQ(am_followplayer, 0);
    EXPECT_EQ(m_x, x);
    EXPECT_EQ(m_y, y);
    EXPECT_EQ(scale_mtof, 600000);
    // Not a number to be trusted from the old view but the inverse of the scale: 65536 * 65536 /
    // 600000 = 7158.
    EXPECT_EQ(scale_ftom, FixedDiv(FRACUNIT, 600000));
    // Width and right edge follow from the restored scale and the present frame, so they have to
    // be worked out again after the load.
    EXPECT_EQ(m_w, FTOM(f_w));
    EXPECT_EQ(m_x2, m_x + m_w);
    EXPECT_EQ(mapangle, 0x12345678u);
    EXPECT_EQ(am_grid, 1);
    ASSERT_EQ(markpointnum, 3);
    // The list is made to fit the marks in the file, with no spare places.
    EXPECT_EQ(markpointnum_max, 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(markpoints[i].x, marks[static_cast<size_t>(i)].x);
        EXPECT_EQ(markpoints[i].y, marks[static_cast<size_t>(i)].y);
    }
    // A closed map stays closed, with no marks.
    AM_Close();
    AM_ResizeMarks(0);
    // Saves with the map closed and no marks, the other half of what the file can say.
    Load(Save());
    EXPECT_EQ(automapactive, 0);
    EXPECT_EQ(markpointnum, 0);
    // These are globals that the fixture does not reset, so the test leaves them as a later one
    // expects.
    AM_ResizeMarks(0);
    am_followplayer = 1;
    am_grid = 0;
}

TEST_F(SaveTest, MissingEndMarkerAndHugeMarkCountAreRefused)
{
    const std::string path = Save();
    std::string bytes = Bytes(path);
    const size_t magic = bytes.rfind("MKRS", bytes.size() - SAVEPREVIEW_TOTAL);
    ASSERT_NE(magic, std::string::npos);
    // Before the resume block: secret marks, automap (37 bytes), total time.
    const size_t automap = magic - static_cast<size_t>(numsectors) * 2 - 37;
    const size_t eof = automap - 4;
    // Checks the arithmetic above: if the layout changed, the test would stop here rather than
    // damage some other byte.
    ASSERT_EQ(bytes[eof], SAVEGAME_EOF);

    std::string no_eof = bytes;
    no_eof[eof] = 0x1c;
    Write(path, no_eof);
    ExpectRefused(path, "Bad savegame: no end mark after the specials");

    std::string marks = bytes;
    const int32_t huge = 0x10000000;
    // 1 + 4 + 16 + 8 = 29 bytes into the automap data is the mark count. 0x10000000 is 268435456,
    // a number of marks the file has no bytes for, so it must be refused before room is made for
    // them.
    memcpy(marks.data() + automap + 1 + 4 + 16 + 8, &huge, 4);
    Write(path, marks);
    ExpectRefused(path, "Bad savegame: 268435456 automap marks");
}

TEST_F(SaveTest, ResumeBlockThatDoesNotMatchIsRefused)
{
    const std::string path = Save();
    std::string bytes = Bytes(path);
    const size_t magic = bytes.rfind("MKRS", bytes.size() - SAVEPREVIEW_TOTAL);
    ASSERT_NE(magic, std::string::npos);
    std::string index = bytes;
    // Lowest byte first, 00 01 reads as 256, one past the last valid index of 255.
    index[magic + 8] = '\x00';
    index[magic + 9] = '\x01';  // random index 256
    Write(path, index);
    ExpectRefused(path, "Bad savegame: random index 256");

    std::string sectors_count = bytes;
    // The sector count starts at byte 24 of the block. Raising it by one, from 14 to 15, makes a
    // block that is sound in itself but does not belong to this level.
    sectors_count[magic + 24] = static_cast<char>(numsectors + 1);
    Write(path, sectors_count);
    ExpectRefused(path, "Bad savegame: the resume block describes another level");
}

}  // namespace
