// Mirel hub saves, hub travel and rewind on the sample IWAD: a saved and
// loaded game runs on tic for tic like the original, a loaded game saves
// to the same bytes, the game file's layout, travel within a hub keeps a
// map as it was left (without the old bodies, monsters' player targets on
// the new body), leaving the hub forgets it, network rebirth, the level
// exit, damaged files refused with their messages, a save cut short never
// loading as a mix of two, scrolling walls saved at their scroller's
// offsets, two games in one save folder keeping their own hubs, and rewind
// key frames.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ct_message.h"
#include "d_args.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_net.h"
#include "d_player.h"
#include "d_settings.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_hub.h"
#include "g_rewind.h"
#include "i_sound.h"
#include "i_timer.h"
#include "info.h"
#include "m_misc.h"
#include "m_random.h"
#include "mirel_walk.h"
#include "mirel_fixture.h"
#include "mirel_world_fixture.h"
#include "mn_menu.h"
#include "p_acs.h"
#include "p_anim.h"
#include "p_interp.h"
#include "p_lights.h"
#include "p_map.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_tick.h"
#include "p_world.h"
#include "po_move.h"
#include "r_main.h"
#include "sb_bar.h"
#include "sn_sonix.h"
#include "sv_identity.h"
#include "sv_save.h"
#include "test_args.h"

namespace
{

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Offset of the first byte where a and b differ, -1 when equal (binary
// files are not worth printing whole).
long FirstDifference(const std::string &a, const std::string &b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i)
    {
        if (a[i] != b[i])
        {
            return static_cast<long>(i);
        }
    }
    return a.size() == b.size() ? -1 : static_cast<long>(n);
}

// A slot file without the record that marks the save it belongs to.
std::string Unmarked(const std::string &file, bool game)
{
    std::vector<uint8_t> bytes(file.begin(), file.end());
    if (game)
    {
        SV_SetGameSaveIdentity(&bytes, nullptr);
    }
    else
    {
        SV_SetMapSaveIdentity(&bytes, nullptr);
    }
    return std::string(bytes.begin(), bytes.end());
}

bool Exists(const std::string &path)
{
    FILE *f = fopen(path.c_str(), "rb");
    if (f != nullptr)
    {
        fclose(f);
    }
    return f != nullptr;
}

class HubSave : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        StartMirelWorld(MirelSample(), dir.file("sample.wad"));
        old_save_path = SavePath;
        save_path = dir.file("") + "/";
        SavePath = save_path.data();
        netgame = 0;
        deathmatch = 0;
        demoplayback = demorecording = 0;
        MenuActive = 0;
        gamestate = GS_LEVEL;
        rewind_enable = 1;
        rewind_interval = 1;
        rewind_depth = 60;
        rewind_timeout = 0;
        setsizeneeded = 0;
        askforquit = 0;
    }

    void TearDown() override
    {
        G_RewindDiscard();
        SavePath = old_save_path;
        SavePathOther.clear();
        netgame = 0;
        deathmatch = 0;
    }

    // A new single-player game (or co-operative with count players).
    void NewGame(int map, int count = 1)
    {
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            playeringame[i] = i < count;
            PlayerClass[i] = static_cast<playerclass_t>(i % 3);
            players[i] = player_t{};
        }
        consoleplayer = displayplayer = 0;
        maxplayers = MAXPLAYERS;
        netgame = count > 1;
        gametic = 0;
        ::testing::internal::CaptureStdout();
        G_StartNewInit();
        G_InitNew(2, 1, map);
        ::testing::internal::GetCapturedStdout();
    }

    void Run(int tics, std::vector<uint64_t> *sums = nullptr)
    {
        for (int i = 0; i < tics; ++i)
        {
            players[0].cmd = MirelWalkCommand(tic_++);
            P_Ticker();
            ++gametic;
            if (sums != nullptr)
            {
                sums->push_back(MirelHubChecksum());
            }
        }
    }

    static void Quiet(void (*action)())
    {
        ::testing::internal::CaptureStdout();
        action();
        ::testing::internal::GetCapturedStdout();
    }

    static sector_t *Tagged(int tag)
    {
        for (int i = 0; i < numsectors; ++i)
        {
            if (sectors[i].tag == tag)
            {
                return &sectors[i];
            }
        }
        return nullptr;
    }

    static int Bodies()
    {
        int count = 0;
        for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
        {
            if (t->function == P_MobjThinker && reinterpret_cast<mobj_t *>(t)->player != nullptr)
            {
                ++count;
            }
        }
        return count;
    }

    std::string File(const std::string &name) const
    {
        return save_path + name;
    }

    // A file of the live or reborn slot, which this process keeps apart.
    static std::string Live(const std::string &name)
    {
        return SV_LiveFolder() + name;
    }

    TempDir dir;
    std::string save_path;
    char *old_save_path = nullptr;
    int tic_ = 0;
};

TEST_F(HubSave, LoadedGameRunsOnLikeTheOriginal)
{
    NewGame(1);
    ASSERT_EQ(po_NumPolyobjs, 1);
    const uint8_t turn[5] = {static_cast<uint8_t>(polyobjs[0].tag), 16, 255, 0, 0};
    ASSERT_TRUE(EV_RotatePoly(turn, 1, false));
    Run(90);  // the open script has started the gate moving
    ASSERT_NE(Tagged(1)->specialdata, nullptr);
    ASSERT_NE(polyobjs[0].angle, 0u);
    Quiet([] { SV_SaveGame(0, "SLOT1"); });
    for (const char *name : {"mrl0.sav", "mrl001.sav"})
    {
        EXPECT_TRUE(Exists(File(name))) << name;
    }
    for (const char *name : {"mrl6.sav", "mrl601.sav"})
    {
        EXPECT_TRUE(Exists(Live(name))) << name;
    }
    EXPECT_FALSE(Exists(File("mrl001.sav.tmp")));
    const int index = p_rndindex;
    const int tic = tic_;
    const int sequences = ActiveSequences;
    const int position = SequenceListHead != nullptr ? SN_PositionOf(SequenceListHead) : -1;
    std::vector<uint64_t> original;
    Run(200, &original);

    Quiet([] { SV_LoadGame(0, false); });
    // The sound sequences of the movers come back where they were.
    EXPECT_EQ(ActiveSequences, sequences);
    EXPECT_EQ(SequenceListHead != nullptr ? SN_PositionOf(SequenceListHead) : -1, position);
    EXPECT_EQ(leveltime, 90);
    EXPECT_NE(polyobjs[0].specialdata, nullptr);  // still turning
    ASSERT_NE(players[0].mo, nullptr);
    EXPECT_EQ(players[0].mo->player, &players[0]);
    EXPECT_EQ(Bodies(), 1);
    // The random index is not part of a save; the rest of the world is.
    p_rndindex = index;
    tic_ = tic;
    std::vector<uint64_t> loaded;
    Run(200, &loaded);
    EXPECT_EQ(FirstChecksumDifference(loaded, original), -1);
}

TEST_F(HubSave, SavingALoadedGameGivesTheSameBytes)
{
    NewGame(1);
    Run(100);
    // A message on screen is not carried across a load.
    players[0].message_tics = 0;
    // Numbers a new game leaves at 0, so that one lost on the way shows;
    // after the save they change, so that a load must set each again.
    auto numbers = [](int base) {
        player_t &p = players[0];
        p.keys = base;
        p.pieces = base + 1;
        for (int i = 0; i < NUMPOWERS; ++i)
        {
            p.powers[i] = base + 200 + i;
        }
        for (int i = 0; i < NUMARMOR; ++i)
        {
            p.armor_points[i] = (base + i) * FRACUNIT;
        }
        for (int i = 0; i < NUMWEAPONS; ++i)
        {
            p.weapon_owned[i] = base & 1;
        }
        p.mana[0] = base + 33;
        p.mana[1] = base + 44;
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            p.frags[i] = base + i;
        }
        p.poison_count = base + 7;
        p.damage_count = base + 9;
        p.bonus_count = base + 4;
        p.extra_light = base & 1;
        p.jump_tics = base + 5;
        p.world_timer = base + 1234;
        p.secret_count = base + 2;
        p.kill_count = base + 6;
    };
    numbers(1);
    Quiet([] { SV_SaveGame(0, "SLOT1"); });
    const std::string game = ReadFile(File("mrl0.sav"));
    const std::string map = ReadFile(File("mrl001.sav"));
    numbers(2);
    Quiet([] { SV_LoadGame(0, false); });
    Quiet([] { SV_SaveGame(1, "SLOT1"); });
    // The same bytes but for the mark of each save.
    EXPECT_EQ(FirstDifference(Unmarked(ReadFile(File("mrl1.sav")), true), Unmarked(game, true)), -1);
    EXPECT_EQ(FirstDifference(Unmarked(ReadFile(File("mrl101.sav")), false), Unmarked(map, false)), -1);
    EXPECT_NE(ReadFile(File("mrl1.sav")), game);
    // The live slot is not marked.
    EXPECT_EQ(FirstDifference(ReadFile(Live("mrl6.sav")), Unmarked(game, true)), -1);
    EXPECT_EQ(FirstDifference(ReadFile(Live("mrl601.sav")), Unmarked(map, false)), -1);

    // The in-memory image round-trips byte for byte as well.
    void *first = nullptr;
    size_t first_length = 0;
    ASSERT_TRUE(SV_SaveRewind(&first, &first_length));
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(SV_LoadRewind(first, first_length));
    ::testing::internal::GetCapturedStdout();
    void *second = nullptr;
    size_t second_length = 0;
    ASSERT_TRUE(SV_SaveRewind(&second, &second_length));
    ASSERT_EQ(second_length, first_length);
    EXPECT_EQ(memcmp(first, second, first_length), 0);
    free(first);
    free(second);
}

// An object slot that a state's action filled with a number (a damaged
// save can put any object in any state) holds no object: it is saved as
// none, without being followed.
TEST_F(HubSave, ObjectSlotHoldingANumberIsSavedAsNone)
{
    NewGame(1);
    Run(5);
    mobj_t *spike = P_SpawnMobj(300 * FRACUNIT, 200 * FRACUNIT, ONFLOORZ, MT_THRUSTFLOOR_UP);
    spike->special1 = 0x1000f0;
    Quiet([] { SV_SaveGame(0, "SLOT1"); });
    Quiet([] { SV_LoadGame(0, false); });
    int spikes = 0;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        if (t->function == P_MobjThinker && reinterpret_cast<mobj_t *>(t)->type == MT_THRUSTFLOOR_UP)
        {
            ++spikes;
            EXPECT_EQ(reinterpret_cast<mobj_t *>(t)->special1, 0);
        }
    }
    EXPECT_EQ(spikes, 1);
}

// A scrolling wall is saved at the scroller's offset, not at the offset a
// frame drew it at between tics, and a loaded game scrolls on from there.
TEST_F(HubSave, ScrollingWallsAreSavedWhereTheScrollerIs)
{
    NewGame(1);
    line_t *line = &lines[0];
    line->special = 100;
    line->args[0] = 128;  // two units a tic
    linespeciallist.push_back(line);
    ++numlinespecials;
    side_t *side = &sides[line->sidenum[0]];
    const fixed_t start = side->textureoffset;
    Run(10);
    ASSERT_EQ(side->scrollx, start + 20 * FRACUNIT);
    P_InterpolateScrollingWalls(0xC000);  // a frame draws it 1.5 units on
    ASSERT_EQ(side->textureoffset, start + 21 * FRACUNIT + FRACUNIT / 2);
    Quiet([] { SV_SaveGame(0, "SLOT1"); });

    // A memory image is exact and a file keeps whole units; both restore
    // the scroller as well as the drawn offset.
    void *image = nullptr;
    size_t length = 0;
    ASSERT_TRUE(SV_SaveRewind(&image, &length));
    Quiet([] { SV_LoadGame(0, false); });
    EXPECT_EQ(sides[lines[0].sidenum[0]].textureoffset, start + 20 * FRACUNIT);
    EXPECT_EQ(sides[lines[0].sidenum[0]].scrollx, start + 20 * FRACUNIT);
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(SV_LoadRewind(image, length));
    ::testing::internal::GetCapturedStdout();
    free(image);
    EXPECT_EQ(sides[lines[0].sidenum[0]].scrollx, start + 20 * FRACUNIT);
    EXPECT_EQ(sides[lines[0].sidenum[0]].textureoffset, start + 20 * FRACUNIT);
}

TEST_F(HubSave, GameFileLayout)
{
    NewGame(1);
    Run(10);
    WorldVars[3] = 77;
    ACSStore[0] = {2, 5, {1, 2, 3, 0}};
    SavePreviewCache.valid = 0;
    Quiet([] { SV_SaveGame(2, "A DESCRIPTION OF THIRTY CHARS"); });
    const std::string f = ReadFile(File("mrl2.sav"));
    ASSERT_GT(f.size(), 818u + 3252u);
    EXPECT_EQ(f.substr(0, 24), std::string("A DESCRIPTION OF THIRTY") + '\0');
    EXPECT_EQ(f.substr(24, 16), std::string("MLS Ver 2.37") + std::string(4, '\0'));
    EXPECT_EQ(f.substr(40, 4), std::string("\x65\0\0\0", 4));
    EXPECT_EQ(f[44], 1);  // map
    EXPECT_EQ(f[45], 2);  // skill
    EXPECT_EQ(f.substr(46, 4), "PWAD");
    EXPECT_EQ(std::string(f.c_str() + 50), "sample.wad");
    EXPECT_EQ(f[310 + 12], 77);
    EXPECT_EQ(f.substr(566, 12), std::string("\2\0\0\0\5\0\0\0\1\2\3\0", 12));
    EXPECT_EQ(f.substr(818, 5), std::string("\x6c\0\0\0\1", 5));  // players segment
    // The preview (none captured: zeros) and its trailer end the file.
    const std::string trailer = f.substr(f.size() - 12);
    EXPECT_EQ(trailer, std::string("MSVP\1\x48\x2d\0\xa8\x0c\0\0", 12));
    EXPECT_EQ(f.substr(f.size() - 3252, 3240), std::string(3240, '\0'));
    // Between the end marker and the preview, the mark of the save: its
    // map files (map 1), its identity, the tag.
    EXPECT_EQ(f.substr(f.size() - 3256, 4), "MSID");
    EXPECT_EQ(f.substr(f.size() - 3280, 16), std::string("\2", 1) + std::string(15, '\0'));
    EXPECT_EQ(f.substr(f.size() - 3284, 4), std::string("\x6f\0\0\0", 4));
    const std::string map = ReadFile(File("mrl201.sav"));
    EXPECT_EQ(map.substr(map.size() - 4), "MSID");
    EXPECT_EQ(map.substr(map.size() - 12, 8), f.substr(f.size() - 3264, 8));
    EXPECT_EQ(map.substr(map.size() - 16, 4), std::string("\x6f\0\0\0", 4));
    P_ACSInitNewGame();
}

TEST_F(HubSave, HubTravelKeepsAMapAsItWasLeft)
{
    NewGame(1);
    const uint8_t slide[5] = {static_cast<uint8_t>(polyobjs[0].tag), 8, 0, 255, 0};
    ASSERT_TRUE(EV_MovePoly(slide, false, false));
    Run(120);
    const angle_t poly_angle = polyobjs[0].angle;
    const fixed_t poly_x = polyobjs[0].startSpot.x;
    sector_t *gate = Tagged(1);
    const fixed_t gate_height = gate->ceilingheight;
    ASSERT_GT(gate_height, gate->floorheight);
    // A monster that hunts the player.
    mobj_t *hunter = P_SpawnMobj(700 * FRACUNIT, 200 * FRACUNIT, ONFLOORZ, MT_ETTIN);
    hunter->target = players[0].mo;
    const fixed_t hunter_x = hunter->x;
    const int32_t level_time = leveltime;

    Quiet([] { SV_MapTeleport(2, 0); });
    EXPECT_EQ(gamemap, 2);
    EXPECT_TRUE(Exists(Live("mrl601.sav")));
    EXPECT_TRUE(Exists(Live("mrl7.sav")));  // the reborn copy
    EXPECT_EQ(players[0].mo->x, 128 * FRACUNIT);
    EXPECT_EQ(Bodies(), 1);
    Run(30);

    Quiet([] { SV_MapTeleport(1, 1); });
    EXPECT_EQ(gamemap, 1);
    EXPECT_EQ(leveltime, level_time);
    EXPECT_EQ(Tagged(1)->ceilingheight, gate_height);
    EXPECT_EQ(polyobjs[0].angle, poly_angle);
    EXPECT_EQ(polyobjs[0].startSpot.x, poly_x);
    EXPECT_EQ(Bodies(), 1);
    // The players arrive at start group 1.
    EXPECT_EQ(players[0].mo->x, 920 * FRACUNIT);
    EXPECT_EQ(players[0].mo->y, 144 * FRACUNIT);
    mobj_t *found = nullptr;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        if (t->function == P_MobjThinker && reinterpret_cast<mobj_t *>(t)->type == MT_ETTIN)
        {
            found = reinterpret_cast<mobj_t *>(t);
        }
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->x, hunter_x);
    EXPECT_EQ(found->target, players[0].mo);
}

// Turning ORGANIZE SAVE FILES on or off in a hub game moves the folder of
// the saves made from then on only: hub travel and a death's restart go on
// from the live and reborn slots of the game in progress.
TEST_F(HubSave, MovingTheSaveFolderKeepsTheHub)
{
    // Apart from the data file, whose name the organized folder takes.
    const std::string folder = dir.file("saves") + "/";
    SetArgs({"test", "-nogui", "-savedir", dir.file("saves")});
    organize_savefiles = 0;
    Quiet(D_SetSavegameDirectory);
    NewGame(1);
    Run(120);
    const fixed_t gate_height = Tagged(1)->ceilingheight;
    const int32_t level_time = leveltime;
    Quiet([] { SV_MapTeleport(2, 0); });
    const std::string live = SV_LiveFolder();

    for (const int organize : {1, 0, 1})
    {
        organize_savefiles = organize;
        Quiet(D_SetSavegameDirectory);
        EXPECT_EQ(std::string(SavePath), folder + (organize ? "sample.wad/" : "")) << organize;
        EXPECT_EQ(SV_LiveFolder(), live) << organize;
        EXPECT_TRUE(SV_RebornSlotAvailable()) << organize;
    }
    Quiet([] { SV_MapTeleport(1, 1); });
    EXPECT_EQ(leveltime, level_time);
    EXPECT_EQ(Tagged(1)->ceilingheight, gate_height);

    // A save made now goes to the new folder.
    Quiet([] { SV_SaveGame(0, "ORGANIZED"); });
    EXPECT_TRUE(Exists(folder + "sample.wad/mrl0.sav"));
    EXPECT_FALSE(Exists(folder + "mrl0.sav"));
    organize_savefiles = 0;
}

// Saves made before ORGANIZE SAVE FILES was turned on or off are still
// found and loaded (through the game action, as -loadgame and the load
// page do) from the folder they were made in; new saves go to the folder
// in use, a slot there hides the older one, and nothing is moved.
TEST_F(HubSave, SavesMadeBeforeTheOptionChangedStillLoad)
{
    const std::string folder = dir.file("saves") + "/";
    const std::string organized = folder + "sample.wad/";
    SetArgs({"test", "-nogui", "-savedir", dir.file("saves")});
    organize_savefiles = 0;
    Quiet(D_SetSavegameDirectory);
    NewGame(1);
    Run(40);
    Quiet([] { SV_SaveGame(0, "BEFORE"); });
    const int32_t before = leveltime;
    Run(30);

    organize_savefiles = 1;
    Quiet(D_SetSavegameDirectory);
    ASSERT_EQ(std::string(SavePath), organized);
    EXPECT_EQ(SV_FoundGameFileName(0), folder + "mrl0.sav");
    const auto load = [](int slot) {
        GameLoadSlot = slot;
        savepage = 0;
        Quiet([] { G_DoLoadGame(); });
    };
    load(0);
    EXPECT_EQ(leveltime, before);
    Run(20);
    Quiet([] { SV_SaveGame(1, "AFTER"); });
    const int32_t after = leveltime;
    EXPECT_TRUE(Exists(organized + "mrl1.sav"));
    EXPECT_TRUE(Exists(organized + "mrl101.sav"));
    EXPECT_FALSE(Exists(folder + "mrl1.sav"));
    // A save into slot 0 now goes to the folder in use, and hides the
    // older one without touching it.
    Run(10);
    Quiet([] { SV_SaveGame(0, "NEWER"); });
    const int32_t newer = leveltime;
    EXPECT_EQ(SV_FoundGameFileName(0), organized + "mrl0.sav");
    EXPECT_TRUE(Exists(folder + "mrl0.sav"));
    EXPECT_TRUE(Exists(folder + "mrl001.sav"));

    // Turned off again: the save of slot 1 is found where it was made.
    organize_savefiles = 0;
    Quiet(D_SetSavegameDirectory);
    ASSERT_EQ(std::string(SavePath), folder);
    EXPECT_EQ(SV_FoundGameFileName(1), organized + "mrl1.sav");
    load(1);
    EXPECT_EQ(leveltime, after);
    load(0);
    EXPECT_EQ(leveltime, before);
    organize_savefiles = 1;
    Quiet(D_SetSavegameDirectory);
    load(0);
    EXPECT_EQ(leveltime, newer);
    // A slot empty in both folders is named in the folder in use.
    EXPECT_EQ(SV_FoundGameFileName(2), organized + "mrl2.sav");
    organize_savefiles = 0;
}

// Corpses (and every object) face the way they did: after a load and
// after a return to a hub map.
TEST_F(HubSave, MirroringComesBackWithTheObjects)
{
    NewGame(1);
    Run(30);
    auto objects = [] {
        std::vector<mobj_t *> found;
        for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
        {
            if (t->function == P_MobjThinker && reinterpret_cast<mobj_t *>(t)->player == nullptr)
            {
                found.push_back(reinterpret_cast<mobj_t *>(t));
            }
        }
        return found;
    };
    auto mirrors = [&objects] {
        std::vector<int32_t> out;
        for (const mobj_t *mo : objects())
        {
            out.push_back(mo->mirror);
        }
        return out;
    };
    for (mobj_t *mo : objects())
    {
        mo->mirror = !(mo->health & 1);  // never what the health gives
    }
    const std::vector<int32_t> expected = mirrors();
    ASSERT_GT(expected.size(), 2u);

    Quiet([] { SV_SaveGame(0, "MIRRORS"); });
    Quiet([] { SV_LoadGame(0, false); });
    EXPECT_EQ(mirrors(), expected);

    Quiet([] { SV_MapTeleport(2, 0); });
    Quiet([] { SV_MapTeleport(1, 1); });
    EXPECT_EQ(mirrors(), expected);
}

TEST_F(HubSave, LeavingTheHubForgetsIt)
{
    NewGame(1);
    Run(120);
    Quiet([] { SV_MapTeleport(2, 0); });
    ASSERT_TRUE(Exists(Live("mrl601.sav")));
    Quiet([] { SV_MapTeleport(3, 0); });  // another cluster
    EXPECT_FALSE(Exists(Live("mrl601.sav")));
    EXPECT_FALSE(Exists(Live("mrl602.sav")));
    Quiet([] { SV_MapTeleport(1, 0); });
    // Map 1 starts afresh: the gate is shut again.
    EXPECT_EQ(leveltime, 0);
    EXPECT_EQ(Tagged(1)->ceilingheight, Tagged(1)->floorheight);
}

// Clearing a slot removes every file of that slot that is there, the game
// file included, and no file of another slot.
TEST_F(HubSave, ClearingASlotRemovesOnlyItsFiles)
{
    const std::vector<std::string> live = {Live("mrl600.sav"), Live("mrl655.sav"), Live("mrl698.sav"),
                                           Live("mrl6.sav")};
    const std::vector<std::string> others = {Live("mrl700.sav"), Live("mrl7.sav"), Live("mrl6.txt"),
                                             File("mrl060.sav"), File("mrl16.sav"), File("mrl6.sav"),
                                             File("mrl601.sav")};
    for (const std::vector<std::string> *names : {&live, &others})
    {
        for (const std::string &name : *names)
        {
            FILE *f = fopen(name.c_str(), "wb");
            ASSERT_NE(f, nullptr) << name;
            fclose(f);
        }
    }
    SV_ClearSlot(SAVE_SLOT_LIVE);
    for (const std::string &name : live)
    {
        EXPECT_FALSE(Exists(name)) << name;
    }
    for (const std::string &name : others)
    {
        EXPECT_TRUE(Exists(name)) << name;
    }
}

TEST_F(HubSave, DeferredScriptsStartOnArrival)
{
    NewGame(1);
    ACSStore[0] = {2, 1, {0, 0, 0, 0}};
    Quiet([] { SV_MapTeleport(2, 0); });
    EXPECT_EQ(ACSStore[0].map, -1);  // taken
    P_ACSInitNewGame();
}

TEST_F(HubSave, NetworkRebirthUsesAFreeStartAndKeepsKeysAndWeapons)
{
    NewGame(1, 2);
    Run(5);
    player_t *p = &players[1];
    mobj_t *old_body = p->mo;
    p->keys = 5;
    p->weapon_owned[2] = 1;
    p->player_state = PST_REBORN;
    // Player 1 stands on player 2's start: player 2 takes the first free
    // start of the group.
    P_TeleportMove(players[0].mo, playerstarts[0][1].x * FRACUNIT, playerstarts[0][1].y * FRACUNIT);
    G_DoReborn(1);
    ASSERT_NE(p->mo, old_body);
    EXPECT_EQ(old_body->player, nullptr);
    EXPECT_EQ(p->mo->x, playerstarts[0][0].x * FRACUNIT);
    EXPECT_EQ(playerstarts[0][0].type, 1);  // the start keeps its own number
    EXPECT_EQ(p->keys, 5);
    EXPECT_EQ(p->weapon_owned[2], 1);
    EXPECT_EQ(p->pending_weapon, 2);
    EXPECT_EQ(p->mana[0], 25);
    EXPECT_EQ(p->mana[1], 25);
}

TEST_F(HubSave, LevelExitKeepsOnlyFlightAndUsesUpFlightBetweenHubs)
{
    NewGame(1);
    player_t *p = &players[0];
    p->powers[pw_invulnerability] = 100;
    p->powers[pw_speed] = 100;
    p->powers[pw_flight] = 300;
    p->damage_count = 5;
    p->keys = 3;
    p->inventory[0] = {ARTI_FLY, 2};
    p->inventory_slots = 1;
    p->artifact_count = 2;
    p->ready_artifact = ARTI_FLY;
    demoextend = 1;
    // Victory skips the intermission: the game action is the finale.
    G_Completed(-1, -1);
    G_DoCompleted();
    EXPECT_EQ(gameaction, ga_victory);
    EXPECT_EQ(p->powers[pw_invulnerability], 0);
    EXPECT_EQ(p->powers[pw_speed], 0);
    EXPECT_EQ(p->damage_count, 0);
    // The end of the game is another hub: keys go, the two flight
    // artifacts are used up and flight ends.
    EXPECT_EQ(p->keys, 0);
    EXPECT_EQ(p->inventory_slots, 0);
    EXPECT_EQ(p->artifact_count, 0);
    EXPECT_EQ(p->powers[pw_flight], 0);
    gameaction = ga_nothing;
}

TEST_F(HubSave, DamagedFilesAreRefused)
{
    NewGame(1);
    Run(20);
    Quiet([] { SV_SaveGame(0, "SLOT1"); });
    const std::string game = ReadFile(File("mrl0.sav"));
    const std::string map = ReadFile(File("mrl001.sav"));
    struct damage_t
    {
        const char *what;
        std::string game;
        std::string map;
        std::string message;
    };
    std::string bad_marker = game;
    bad_marker[40] = 99;
    std::string bad_type = map;
    // The first map object's type (record field 24) far out of range.
    const size_t mobjs = map.find(std::string("\x69\0\0\0", 4));
    ASSERT_NE(mobjs, std::string::npos);
    const size_t type_at = mobjs + 8 + 23 * 4;
    bad_type.replace(type_at, 4, std::string("\xff\xff\0\0", 4));
    // Its tics (field 26) below the -1 that means forever.
    std::string bad_tics = map;
    bad_tics.replace(mobjs + 8 + 25 * 4, 4, std::string("\0\0\0\x80", 4));
    const auto int32 = [](int32_t v) { return std::string(reinterpret_cast<const char *>(&v), 4); };
    // Its state (field 27) one of a weapon sprite's: the pig's snout attack.
    std::string bad_state = map;
    bad_state.replace(mobjs + 8 + 26 * 4, 4, int32(S_SNOUTATK2));
    // The weapon sprite in an object's state: the ettin's standing state.
    const pspdef_t &weapon = players[0].psprites[ps_weapon];
    const std::string weapon_record = int32(static_cast<int32_t>(weapon.state - states)) + int32(weapon.tics) +
                                      int32(weapon.sx) + int32(weapon.sy);
    const size_t weapon_at = game.find(weapon_record);
    ASSERT_NE(weapon_at, std::string::npos);
    std::string bad_weapon = game;
    const int32_t ettin_state = mobjinfo[MT_ETTIN].spawn_state;
    bad_weapon.replace(weapon_at, 4, int32(ettin_state));
    // Player 2 alone in the game: not the player at this keyboard.
    std::string no_player_1 = game;
    const size_t ingame_at = no_player_1.find(int32(ASEG_PLAYERS) + std::string("\1\0\0\0\0\0\0\0", 8));
    ASSERT_NE(ingame_at, std::string::npos);
    no_player_1[ingame_at + 4] = 0;
    no_player_1[ingame_at + 5] = 1;
    const std::vector<damage_t> cases = {
        {"truncated game", game.substr(0, 900), map, "mrl3.sav: Incomplete read in SV_Read: Expected 4, got 3 bytes"},
        {"no player 1", no_player_1, map, "mrl3.sav: it has no player 1"},
        {"truncated map", game, map.substr(0, map.size() / 2), "mrl301.sav: cut short or damaged"},
        {"game marker", bad_marker, map, "mrl3.sav: Corrupt save game: Segment [101] failed alignment check"},
        {"map object type", game, bad_type, "mrl301.sav: Corrupt save game: map object type 65535 out of range"},
        {"map object tics", game, bad_tics,
         "mrl301.sav: Corrupt save game: map object tics -2147483648 out of range"},
        {"map object state", game, bad_state, "mrl301.sav: Corrupt save game: state 1551 is not a map object state"},
        {"weapon sprite state", bad_weapon, map,
         "mrl3.sav: Corrupt save game: state " + std::to_string(ettin_state) + " is not a weapon sprite state"},
        {"empty map", game, "", "mrl301.sav: not a map file of a saved game"},
        {"no map file", game, "", "mrl3.sav: its map file " + File("mrl301.sav") + " is missing"},
    };
    // Each is refused whole: the game in progress runs on as if no load
    // had been asked for, and the live slot keeps its files.
    Run(3);
    Quiet([] { SV_SaveMap(1); });
    const std::string live_game = ReadFile(Live("mrl6.sav"));
    const std::string live_map = ReadFile(Live("mrl601.sav"));
    for (const damage_t &c : cases)
    {
        WriteFile(File("mrl3.sav"), c.game);
        if (c.what == std::string("no map file"))
        {
            remove(File("mrl301.sav").c_str());
        }
        else
        {
            WriteFile(File("mrl301.sav"), c.map);
        }
        const int32_t time = leveltime;
        const uint64_t sum = MirelHubChecksum();
        ::testing::internal::CaptureStderr();
        loadresult_t result = LOAD_DONE;
        ::testing::internal::CaptureStdout();
        result = SV_LoadGame(3, false);
        ::testing::internal::GetCapturedStdout();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, LOAD_REFUSED) << c.what;
        EXPECT_NE(said.find(c.message), std::string::npos) << c.what << ": " << said;
        EXPECT_EQ(leveltime, time) << c.what;
        EXPECT_EQ(MirelHubChecksum(), sum) << c.what;
        EXPECT_EQ(ReadFile(Live("mrl6.sav")), live_game) << c.what;
        EXPECT_EQ(ReadFile(Live("mrl601.sav")), live_map) << c.what;
        ASSERT_NE(players[0].mo, nullptr);
        Run(2);
    }
    // A foreign version, or a game of other data, is not loaded and the
    // running game goes on.
    std::string foreign = game;
    foreign[24] = 'X';
    std::string other_data = game;
    memcpy(&other_data[50], "other.wad", 10);
    for (const std::string &bytes : {foreign, other_data})
    {
        WriteFile(File("mrl3.sav"), bytes);
        WriteFile(File("mrl301.sav"), map);
        Run(5);
        const int32_t time = leveltime;
        const uint64_t sum = MirelHubChecksum();
        Quiet([] { SV_LoadGame(3, false); });
        EXPECT_EQ(leveltime, time);
        EXPECT_EQ(MirelHubChecksum(), sum);
        EXPECT_EQ(gamemap, 1);
    }
    // Forced, the game of other data loads.
    Quiet([] { SV_LoadGame(3, true); });
    EXPECT_EQ(leveltime, 20);
}

// Values that no game reaches but a damaged file can hold: a light phase
// outside its table is refused; a level clock near the end of its range
// loads and runs on (the view bob and the flying bob wrap with it).
TEST_F(HubSave, DamagedValuesAreRefusedOrRunOn)
{
    NewGame(1);
    sectors[0].special = 1;  // a phased light
    P_SpawnPhasedLights();
    mobj_t *body = players[0].mo;
    body->flags2 |= MF2_FLY;
    players[0].powers[pw_flight] = 1000;
    Run(20);
    body->z = body->floor_z + 40 * FRACUNIT;
    // An object near the top of the range moving further up: its height
    // wraps round as the classic arithmetic does.
    mobj_t *far = P_SpawnMobj(300 * FRACUNIT, 200 * FRACUNIT, ONFLOORZ, MT_THRUSTFLOOR_UP);
    far->z = far->momz = 0x46000000;
    players[0].look_dir = 0x49000000;  // far past looking straight up
    Quiet([] { SV_SaveGame(0, "SLOT1"); });
    const std::string game = ReadFile(File("mrl0.sav"));
    const std::string map = ReadFile(File("mrl001.sav"));

    // The phase record: class 8, the header, sector 0, the index, base 80.
    std::string bad_phase = map;
    const std::string base_80("\x50\0\0\0", 4);
    size_t phase = std::string::npos;
    for (size_t at = map.find('\x08'); at != std::string::npos; at = map.find('\x08', at + 1))
    {
        if (map.compare(at + 1, 16, std::string(16, '\0')) == 0 && map.compare(at + 21, 4, base_80) == 0)
        {
            phase = at + 17;
            break;
        }
    }
    ASSERT_NE(phase, std::string::npos);
    bad_phase.replace(phase, 4, std::string("\xff\xff\xff\x7f", 4));
    WriteFile(File("mrl3.sav"), game);
    WriteFile(File("mrl301.sav"), bad_phase);
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(SV_LoadGame(3, false), LOAD_REFUSED);
    ::testing::internal::GetCapturedStdout();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Corrupt save game: light phase 2147483647 out of range"),
              std::string::npos);

    std::string late = map;
    late.replace(4, 4, std::string("\x00\xff\xff\x7f", 4));
    WriteFile(File("mrl301.sav"), late);
    Quiet([] { SV_LoadGame(3, false); });
    EXPECT_EQ(leveltime, 0x7FFFFF00);
    ASSERT_NE(players[0].mo, nullptr);
    EXPECT_TRUE(players[0].mo->flags2 & MF2_FLY);
    Run(40);
    EXPECT_EQ(gamestate, GS_LEVEL);
}

// Counters that a damaged file sets to the ends of their range count on
// round the range, as the classic 32-bit arithmetic does: the frozen
// player's body and the monsters' attack delays, move counts and target
// holds at INT32_MIN, the player's screen tints and jump pause at INT32_MIN
// (a hit then adds to a tint count at INT32_MAX), the hub clock at INT32_MAX.
TEST_F(HubSave, CountersAtTheEndsOfTheirRangeWrapRound)
{
    NewGame(1);
    // Monsters that hunt the player.
    for (fixed_t x : {600, 700})
    {
        mobj_t *hunter = P_SpawnMobj(x * FRACUNIT, 200 * FRACUNIT, ONFLOORZ, MT_ETTIN);
        hunter->target = players[0].mo;
        P_SetMobjState(hunter, hunter->info->see_state);
    }
    Run(20);
    Quiet([] { SV_SaveGame(0, "SLOT1"); });
    std::string game = ReadFile(File("mrl0.sav"));
    std::string map = ReadFile(File("mrl001.sav"));
    const auto int32 = [](int32_t v) { return std::string(reinterpret_cast<const char *>(&v), 4); };
    const auto field = [](const std::string &bytes, size_t at) {
        int32_t v;
        memcpy(&v, bytes.data() + at, 4);
        return v;
    };

    // Map-object records (176 bytes) after marker 105 and their count.
    const size_t mobjs = map.find(int32(105));
    ASSERT_NE(mobjs, std::string::npos);
    const int32_t count = field(map, mobjs + 4);
    ASSERT_LE(mobjs + 8 + static_cast<size_t>(count) * 176, map.size());
    int monsters = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const size_t record = mobjs + 8 + static_cast<size_t>(i) * 176;
        const auto at = [record](int number) { return record + static_cast<size_t>(number - 1) * 4; };
        if (field(map, at(39)) == 1)
        {
            map.replace(at(37), 4, int32(INT32_MIN));
        }
        else if (static_cast<uint32_t>(field(map, at(29))) & MF_COUNTKILL)
        {
            for (int number : {35, 37, 38})
            {
                map.replace(at(number), 4, int32(INT32_MIN));
            }
            ++monsters;
        }
    }
    ASSERT_GT(monsters, 0);

    // The player record: the weapon sprites follow the tints (3 LONG), the
    // two links and the three light fields; the morph, jump and hub clocks
    // follow the sprites.
    const pspdef_t *sprites = players[0].psprites;
    std::string sprite_records;
    for (int i = 0; i < NUMPSPRITES; ++i)
    {
        sprite_records += int32(sprites[i].state ? static_cast<int32_t>(sprites[i].state - states) : 0) +
                          int32(sprites[i].tics) + int32(sprites[i].sx) + int32(sprites[i].sy);
    }
    const size_t sprites_at = game.find(sprite_records);
    ASSERT_NE(sprites_at, std::string::npos);
    game.replace(sprites_at - 32, 8, int32(INT32_MIN) + int32(INT32_MIN));  // damage, bonus
    const size_t clocks = sprites_at + sprite_records.size();
    game.replace(clocks + 4, 8, int32(INT32_MIN) + int32(INT32_MAX));  // jump pause, hub clock

    WriteFile(File("mrl3.sav"), game);
    WriteFile(File("mrl301.sav"), map);
    Quiet([] { EXPECT_EQ(SV_LoadGame(3, false), LOAD_DONE); });
    ASSERT_NE(players[0].mo, nullptr);
    EXPECT_EQ(players[0].mo->reaction_time, INT32_MIN);
    Run(1);
    EXPECT_EQ(players[0].mo->reaction_time, INT32_MAX);
    EXPECT_EQ(players[0].damage_count, INT32_MAX);
    EXPECT_EQ(players[0].bonus_count, INT32_MAX);
    EXPECT_EQ(players[0].jump_tics, INT32_MAX);
    EXPECT_EQ(players[0].world_timer, INT32_MIN);
    // A hit adds to the tint count at the top of its range.
    P_DamageMobj(players[0].mo, nullptr, nullptr, 10);
    Run(70);
    EXPECT_EQ(gamestate, GS_LEVEL);
    int moved_on = 0;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        const mobj_t *mo = reinterpret_cast<const mobj_t *>(t);
        if (t->function == P_MobjThinker && (mo->flags & MF_COUNTKILL) && mo->reaction_time > 0)
        {
            ++moved_on;
        }
    }
    EXPECT_GT(moved_on, 0);
}

// Positions, speeds, heights and view heights that a damaged file puts at
// the ends of their range move on round the range as the classic 32-bit
// arithmetic does, and the game goes on; the next player a monster looks
// for must be one of the players.
TEST_F(HubSave, PositionsAndSpeedsAtTheEndsOfTheirRangeWrapRound)
{
    NewGame(1);
    mobj_t *hunter = P_SpawnMobj(600 * FRACUNIT, 200 * FRACUNIT, ONFLOORZ, MT_ETTIN);
    hunter->target = players[0].mo;
    P_SetMobjState(hunter, hunter->info->see_state);
    Run(10);
    mobj_t *body = players[0].mo;
    body->momx = body->momy = INT32_MAX;
    body->floor_clip = INT32_MIN;
    players[0].view_height = players[0].view_height_delta = INT32_MAX;
    players[0].armor_points[0] = INT32_MAX;
    hunter->x = INT32_MAX - FRACUNIT;
    hunter->z = INT32_MAX;
    hunter->momz = INT32_MAX;
    mobj_t *missile = P_SpawnMobj(400 * FRACUNIT, 200 * FRACUNIT, 40 * FRACUNIT, MT_FIREDEMON_FX1);
    missile->target = hunter;
    missile->momx = INT32_MIN;
    missile->momz = INT32_MAX;
    Quiet([] { SV_SaveGame(0, "SLOT1"); });
    const std::string game = ReadFile(File("mrl0.sav"));
    const std::string map = ReadFile(File("mrl001.sav"));

    WriteFile(File("mrl3.sav"), game);
    WriteFile(File("mrl301.sav"), map);
    Quiet([] { EXPECT_EQ(SV_LoadGame(3, false), LOAD_DONE); });
    ASSERT_NE(players[0].mo, nullptr);
    Run(1);
    // The view height wrapped below half the standing height, which it is
    // set to; its delta wrapped on from INT32_MAX.
    EXPECT_EQ(players[0].view_height, 24 * FRACUNIT);
    EXPECT_EQ(players[0].view_height_delta, INT32_MIN + 0x3FFF);
    Run(35);
    EXPECT_EQ(gamestate, GS_LEVEL);

    // The next player to look for (field 40 of a 176-byte object record).
    const auto int32 = [](int32_t v) { return std::string(reinterpret_cast<const char *>(&v), 4); };
    const size_t mobjs = map.find(int32(105));
    ASSERT_NE(mobjs, std::string::npos);
    std::string bad_look = map;
    bad_look.replace(mobjs + 8 + 39 * 4, 4, int32(MAXPLAYERS));
    WriteFile(File("mrl301.sav"), bad_look);
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(SV_LoadGame(3, false), LOAD_REFUSED);
    ::testing::internal::GetCapturedStdout();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Corrupt save game: last look 8 out of range"),
              std::string::npos);
}

// Where the save folder will not take a file (a folder stands in its way),
// a save into a user slot fails as a whole: the slot keeps its old save, no

// temporary file stays behind, and the game goes on.
TEST_F(HubSave, FailedSaveKeepsTheOldSave)
{
    NewGame(1);
    Run(10);
    Quiet([] { ASSERT_TRUE(SV_SaveGame(0, "OLD")); });
    const std::string old_game = ReadFile(File("mrl0.sav"));
    const std::string old_map = ReadFile(File("mrl001.sav"));
    Quiet([] { SV_MapTeleport(2, 0); });
    Run(10);
    ASSERT_EQ(mkdir(File("mrl002.sav").c_str(), 0755), 0);
    ::testing::internal::CaptureStderr();
    bool saved = true;
    ::testing::internal::CaptureStdout();
    saved = SV_SaveGame(0, "NEW");
    ::testing::internal::GetCapturedStdout();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(saved);
    EXPECT_EQ(said, "SV_SaveGame: could not write " + File("mrl002.sav") +
                        ": it is not a regular file; the slot keeps its old save.\n");
    EXPECT_EQ(ReadFile(File("mrl0.sav")), old_game);
    EXPECT_EQ(ReadFile(File("mrl001.sav")), old_map);
    for (const auto &entry : std::filesystem::directory_iterator(save_path))
    {
        EXPECT_EQ(entry.path().filename().string().find(".marl-tmp-"), std::string::npos) << entry.path();
    }
    Run(5);
    EXPECT_EQ(gamemap, 2);

    // A slot that held nothing is not said to keep a save.
    ASSERT_EQ(mkdir(File("mrl102.sav").c_str(), 0755), 0);
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    saved = SV_SaveGame(1, "NEW");
    ::testing::internal::GetCapturedStdout();
    const std::string said_empty = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(saved);
    EXPECT_NE(said_empty.find("; nothing was saved in the slot.\n"), std::string::npos) << said_empty;
    EXPECT_FALSE(Exists(File("mrl1.sav")));
    rmdir(File("mrl102.sav").c_str());

    // With the way clear the same save replaces the old one whole, and a
    // slot that held a longer hub keeps none of its old map files.
    rmdir(File("mrl002.sav").c_str());
    WriteFile(File("mrl005.sav"), "left over");
    Quiet([] { ASSERT_TRUE(SV_SaveGame(0, "NEW")); });
    EXPECT_EQ(ReadFile(File("mrl0.sav")).substr(0, 3), "NEW");
    EXPECT_TRUE(Exists(File("mrl002.sav")));
    EXPECT_FALSE(Exists(File("mrl005.sav")));
}

// A save stopped after any rename or removal of its slot's files (a kill)
// leaves a slot that loads as the old save whole, as the new save whole, or
// is refused with the reason; never a mix of the two. Map files the save
// that is in place does not own are left out of the game.
int kill_at_step;

TEST_F(HubSave, ASaveStoppedAtAnyFileLeavesTheOldOrTheNewSave)
{
    const auto save = [this](int slot) {
        players[0].message_tics = 0;
        Quiet([] { SV_SaveGame(0, "SAVE"); });
        ASSERT_EQ(rename(File("mrl0.sav").c_str(), File("mrl" + std::to_string(slot) + ".sav").c_str()), 0);
        for (int map = 1; map <= 2; ++map)
        {
            rename(File("mrl00" + std::to_string(map) + ".sav").c_str(),
                   File("mrl" + std::to_string(slot) + "0" + std::to_string(map) + ".sav").c_str());
        }
    };
    // Three saves: map 1 alone (slot 1), maps 1 and 2 (slot 2), map 2
    // alone (slot 3).
    NewGame(1);
    Run(20);
    save(1);
    Quiet([] { SV_MapTeleport(2, 0); });
    Run(20);
    save(2);
    NewGame(2);
    Run(20);
    save(3);

    // The files of a slot, unmarked, by name within the slot.
    const auto slot_files = [](int slot) {
        std::map<std::string, std::string> files;
        for (int map = 0; map < SAVE_MAP_FILES; ++map)
        {
            const std::string name = (map < 10 ? "0" : "") + std::to_string(map);
            if (Exists(SV_MapFileName(slot, map)))
            {
                files[name] = Unmarked(ReadFile(SV_MapFileName(slot, map)), false);
            }
        }
        files["game"] = Unmarked(ReadFile(SV_GameFileName(slot)), true);
        return files;
    };
    // unmarked: as a save made before saves carried their identity.
    const auto put_in_slot_0 = [this](int slot, bool unmarked) {
        SV_ClearSlot(0);
        const std::string base = "mrl" + std::to_string(slot);
        for (int map = 1; map <= 2; ++map)
        {
            const std::string name = "0" + std::to_string(map) + ".sav";
            if (Exists(File(base + name)))
            {
                const std::string bytes = ReadFile(File(base + name));
                WriteFile(File("mrl0" + name), unmarked ? Unmarked(bytes, false) : bytes);
            }
        }
        const std::string bytes = ReadFile(File(base + ".sav"));
        WriteFile(File("mrl0.sav"), unmarked ? Unmarked(bytes, true) : bytes);
    };

    struct case_t
    {
        int old_slot, new_slot;
        bool old_unmarked;                  // the old save has no identity
        std::vector<std::string> outcomes;  // after step 1, 2, ...
    };
    // Map files are renamed first, the game file last, then the map files
    // the new save lacks are removed.
    const std::vector<case_t> cases = {
        // Map 1 is new to the old save, which loads whole; the new map 2
        // replaced the old one's; the new game file takes it.
        {3, 2, false, {"old", "refused", "new"}},
        // The new map 1 replaced the old one's; then the new game file
        // leaves the old map 2 out, and then it is gone.
        {2, 1, false, {"refused", "new", "new"}},
        // An old game file without identity beside a map file of the new
        // save: refused, whether that map file is new to the slot or
        // replaced the old one's.
        {3, 2, true, {"refused", "refused", "new"}},
        {2, 1, true, {"refused", "new", "new"}},
    };
    for (const case_t &c : cases)
    {
        const std::map<std::string, std::string> old_files = slot_files(c.old_slot);
        // The whole save, counting its steps; the old save loads whole,
        // with or without its identity.
        put_in_slot_0(c.old_slot, c.old_unmarked);
        Quiet([] { ASSERT_EQ(SV_LoadGame(0, false), LOAD_DONE); });
        ASSERT_EQ(slot_files(6), old_files);
        const int new_slot = c.new_slot;
        static int chosen;
        chosen = new_slot;
        Quiet([] { ASSERT_EQ(SV_LoadGame(chosen, false), LOAD_DONE); });
        static int steps;
        steps = 0;
        SV_SlotStepHook = [](int) { ++steps; };
        players[0].message_tics = 0;
        Quiet([] { SV_SaveGame(0, "SAVE"); });
        SV_SlotStepHook = nullptr;
        ASSERT_EQ(steps, static_cast<int>(c.outcomes.size())) << c.old_slot << " to " << c.new_slot;
        const std::map<std::string, std::string> new_files = slot_files(0);
        ASSERT_NE(new_files, old_files);

        for (int k = 1; k <= steps; ++k)
        {
            put_in_slot_0(c.old_slot, c.old_unmarked);
            Quiet([] { ASSERT_EQ(SV_LoadGame(chosen, false), LOAD_DONE); });
            kill_at_step = k;
            players[0].message_tics = 0;
            EXPECT_EXIT(
                {
                    SV_SlotStepHook = [](int step) {
                        if (step == kill_at_step)
                        {
                            _exit(0);
                        }
                    };
                    ::testing::internal::CaptureStdout();
                    SV_SaveGame(0, "SAVE");
                    _exit(1);
                },
                ::testing::ExitedWithCode(0), "");
            ::testing::internal::CaptureStderr();
            loadresult_t result = LOAD_DONE;
            ::testing::internal::CaptureStdout();
            result = SV_LoadGame(0, false);
            ::testing::internal::GetCapturedStdout();
            const std::string said = ::testing::internal::GetCapturedStderr();
            std::string outcome = "mixed";
            if (result == LOAD_REFUSED && said.find("of another save than " + File("mrl0.sav")) != std::string::npos)
            {
                outcome = "refused";
            }
            else if (result == LOAD_DONE)
            {
                const std::map<std::string, std::string> live = slot_files(6);
                outcome = live == old_files ? "old" : live == new_files ? "new" : "mixed";
                EXPECT_EQ(gamemap, static_cast<int>(live.at("game")[44])) << k;
            }
            EXPECT_EQ(outcome, c.outcomes[static_cast<size_t>(k - 1)])
                << c.old_slot << " to " << c.new_slot << (c.old_unmarked ? " (old unmarked)" : "")
                << ", stopped after step " << k << ": " << said;
        }
    }
}

// Hub travel where the folder will not take the map's file goes on: the
// map's state is kept in memory and comes back on return, and a save made
// later carries it into the user's slot.
TEST_F(HubSave, HubTravelWithoutRoomKeepsTheMapInMemory)
{
    NewGame(1);
    Run(40);
    const int32_t level_time = leveltime;
    const fixed_t gate_height = Tagged(1)->ceilingheight;
    ASSERT_EQ(mkdir(Live("mrl601.sav").c_str(), 0755), 0);
    ::testing::internal::CaptureStderr();
    Quiet([] { SV_MapTeleport(2, 0); });
    const std::string said = ::testing::internal::GetCapturedStderr();
    // One line, with the file and the reason.
    EXPECT_EQ(said, "Warning: the save folder does not take " + Live("mrl601.sav") +
                        " (it is not a regular file); the game in progress is kept in memory and is lost when the "
                        "program ends unless a save succeeds.\n");
    EXPECT_EQ(gamemap, 2);
    Run(10);
    Quiet([] { ASSERT_TRUE(SV_SaveGame(0, "HELD")); });
    EXPECT_TRUE(Exists(File("mrl001.sav")));

    Quiet([] { SV_MapTeleport(1, 1); });
    EXPECT_EQ(gamemap, 1);
    EXPECT_EQ(leveltime, level_time);
    EXPECT_EQ(Tagged(1)->ceilingheight, gate_height);
    EXPECT_EQ(Bodies(), 1);
    rmdir(Live("mrl601.sav").c_str());
}

// A save folder that takes no files (read-only, or gone): the game in
// progress is held in memory, and the messages name the real folder and
// the system's reason, never a folder that was not made.
TEST_F(HubSave, SaveFolderThatTakesNoFilesIsNamedWithItsReason)
{
    const std::string readonly = dir.file("readonly") + "/";
    ASSERT_EQ(mkdir(readonly.c_str(), 0555), 0);
    const struct
    {
        std::string folder;
        const char *reason;
    } cases[] = {
        {readonly, "Permission denied"},
        {dir.file("gone") + "/", "No such file or directory"},
    };
    for (const auto &c : cases)
    {
        if (c.folder == readonly && access(readonly.c_str(), W_OK) == 0)
        {
            continue;  // permissions do not bind this user
        }
        SavePath = const_cast<char *>(c.folder.c_str());
        ::testing::internal::CaptureStderr();
        NewGame(1);
        Run(20);
        Quiet([] { SV_MapTeleport(2, 0); });
        Quiet([] { SV_SaveGame(0, "NOROOM"); });
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("could not keep the game in progress in the save folder: cannot create a folder in " +
                            c.folder + ": " + c.reason),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("cannot create a temporary file in " + c.folder.substr(0, c.folder.size() - 1) + ": " +
                            c.reason),
                  std::string::npos)
            << said;
        EXPECT_EQ(said.find("-none"), std::string::npos) << said;
        // The hub goes on from memory.
        EXPECT_TRUE(SV_RebornSlotAvailable());
        Quiet([] { SV_MapTeleport(1, 1); });
        EXPECT_EQ(gamemap, 1);
    }
    chmod(readonly.c_str(), 0755);
}

// Two games of one user in one save folder each keep their own live and
// reborn slots: a second game that starts, travels its hub and saves into
// a user slot while the first plays leaves the first's hub as it was. The
// live files of a game that has ended (and those an older build shared)
// go the next time a game starts there; the user's slots stay shared.
TEST_F(HubSave, TwoGamesKeepTheirOwnHubs)
{
    const auto live_folders = [this] {
        std::set<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(save_path))
        {
            if (entry.path().filename().string().rfind("live-", 0) == 0)
            {
                names.insert(entry.path().filename().string());
            }
        }
        return names;
    };
    // Left by a game that ended (its lock is free) and by an older build.
    const std::string ended = File("live-999999-ended0/");
    ASSERT_EQ(mkdir(ended.c_str(), 0755), 0);
    WriteFile(ended + "lock", "");
    WriteFile(ended + "mrl6.sav", "ENDED");
    WriteFile(File("mrl6.sav"), "SHARED");
    WriteFile(File("mrl601.sav"), "SHARED");
    WriteFile(File("mrl60.sav"), "USER SLOT 60");

    NewGame(1);
    EXPECT_FALSE(Exists(ended + "mrl6.sav"));
    EXPECT_FALSE(Exists(File("mrl6.sav")));
    EXPECT_FALSE(Exists(File("mrl601.sav")));
    EXPECT_TRUE(Exists(File("mrl60.sav")));
    const std::set<std::string> mine = live_folders();
    ASSERT_EQ(mine.size(), 1u);
    Run(40);
    const int32_t level_time = leveltime;
    Quiet([] { SV_MapTeleport(2, 0); });
    const std::string map1 = ReadFile(Live("mrl601.sav"));
    const std::string reborn = ReadFile(Live("mrl7.sav"));
    ASSERT_FALSE(map1.empty());

    // The second game: another process, in the same folder under another
    // spelling of its name (so that it is new to the folder here too).
    std::string other = save_path + "./";
    fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        SavePath = other.data();
        NewGame(1);
        Run(10);
        SV_MapTeleport(2, 0);
        Run(10);
        const bool saved = SV_SaveGame(3, "OTHER");
        _exit(saved && Exists(SV_MapFileName(SAVE_SLOT_LIVE, 1)) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::set<std::string> both = live_folders();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_TRUE(Exists(File("mrl3.sav")));  // a user slot is shared
    EXPECT_EQ(ReadFile(Live("mrl601.sav")), map1);
    EXPECT_EQ(ReadFile(Live("mrl7.sav")), reborn);
    Quiet([] { SV_MapTeleport(1, 0); });
    EXPECT_EQ(leveltime, level_time);  // as left, not afresh

    // The second game has ended: a game starting now removes its files,
    // not the first's.
    SavePath = other.data();
    SV_LiveFolder();
    SavePath = save_path.data();
    std::set<std::string> after = live_folders();
    for (const std::string &name : mine)
    {
        EXPECT_EQ(after.erase(name), 1u) << name;
    }
    ASSERT_EQ(after.size(), 1u);  // the place just made
    for (const std::string &name : both)
    {
        EXPECT_TRUE(mine.count(name) != 0 || !std::filesystem::exists(File(name))) << name;
    }
    for (const char *name : {"mrl6.sav", "mrl601.sav", "mrl7.sav"})
    {
        EXPECT_TRUE(Exists(Live(name))) << name;
    }
}

// Save folders of any length name distinct files; a sound sequence that a
// script started without an origin is saved and comes back without one.
TEST_F(HubSave, LongFolderAndSequenceWithoutOrigin)
{
    std::string deep = save_path;
    while (deep.size() < 300)
    {
        deep += "a-rather-long-folder-name/";
        ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    }
    SavePath = deep.data();
    NewGame(1);
    Run(10);
    // The first sequence the sample defines.
    Quiet([] { SN_InitSequenceScript(); });
    for (int number = 0; number < 64 && SequenceListHead == nullptr; ++number)
    {
        SN_BeginSequence(nullptr, number);
    }
    ASSERT_NE(SequenceListHead, nullptr);
    const int sequences = ActiveSequences;
    Quiet([] { ASSERT_TRUE(SV_SaveGame(0, "DEEP")); });
    EXPECT_TRUE(Exists(deep + "mrl0.sav"));
    EXPECT_TRUE(Exists(deep + "mrl001.sav"));
    EXPECT_NE(ReadFile(deep + "mrl0.sav"), ReadFile(deep + "mrl001.sav"));
    Run(5);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(SV_LoadGame(0, false), LOAD_DONE);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(leveltime, 10);
    EXPECT_EQ(ActiveSequences, sequences);
    int without_origin = 0;
    for (const sequence_t *seq = SequenceListHead; seq != nullptr; seq = seq->next)
    {
        without_origin += seq->origin == nullptr;
    }
    EXPECT_EQ(without_origin, 1);
    SN_StopAllSequences();
    SavePath = save_path.data();
}

// A new game started from a paused one runs unpaused with its song playing
// again; one not paused leaves the song alone.
TEST_F(HubSave, NewGameUnpausesTheSong)
{
    static int resumed;
    music_module_t fake = {};
    fake.ResumeSong = [] { ++resumed; };
    music_module_t *const was = active_music_module;
    active_music_module = &fake;
    for (const int before : {1, 2, 0})
    {
        resumed = 0;
        paused = before;
        NewGame(1);
        EXPECT_EQ(paused, 0) << before;
        EXPECT_EQ(resumed, before != 0 ? 1 : 0) << before;
    }
    active_music_module = was;
}

TEST_F(HubSave, LoadMenuRequestAsksBeforeOtherData)
{
    NewGame(1);
    Run(20);
    Quiet([] { SV_SaveGame(4, "SLOT1"); });
    std::string game = ReadFile(File("mrl4.sav"));
    memcpy(&game[50], "other.wad", 10);
    WriteFile(File("mrl4.sav"), game);
    Run(10);
    GameLoadSlot = 4;
    savepage = 0;
    force_loadgame = 0;
    G_DoLoadGame();
    EXPECT_EQ(leveltime, 30);  // not loaded: the menus ask first
    force_loadgame = 1;
    Quiet([] { G_DoLoadGame(); });
    EXPECT_EQ(leveltime, 20);
    EXPECT_EQ(force_loadgame, 0);
    // The loaded game is also the reborn copy (marked as a save of its
    // own).
    EXPECT_EQ(FirstDifference(Unmarked(ReadFile(Live("mrl7.sav")), true), ReadFile(Live("mrl6.sav"))), -1);
    MenuActive = 0;
}

// A load that does not happen says so on the message line, which every
// game state draws: during play and from the title, for a slot that is
// missing, foreign or damaged.
TEST_F(HubSave, RefusedLoadsSaySoOnScreen)
{
    NewGame(1);
    Run(10);
    Quiet([] { SV_SaveGame(2, "SLOT"); });
    std::string damaged = ReadFile(File("mrl2.sav"));
    damaged.resize(900);
    WriteFile(File("mrl2.sav"), damaged);
    savepage = 0;
    force_loadgame = 0;
    for (const gamestate_t state : {GS_LEVEL, GS_DEMOSCREEN})
    {
        for (const int slot : {2, 5})  // damaged, missing
        {
            gamestate = state;
            players[consoleplayer].message[0] = '\0';
            players[consoleplayer].message_tics = 0;
            players[consoleplayer].message_lock = 0;
            GameLoadSlot = slot;
            Quiet([] { G_DoLoadGame(); });
            EXPECT_STREQ(players[consoleplayer].message, "GAME NOT LOADED") << state << " " << slot;
            EXPECT_GT(players[consoleplayer].message_tics, 0) << state << " " << slot;
            EXPECT_EQ(gamestate, state);
        }
    }
    gamestate = GS_LEVEL;
    players[consoleplayer].message_lock = 0;
}

// ---- Rewind ----

class Rewind : public HubSave
{
  protected:
    // Runs tics with key framing after each.
    void Play(int tics)
    {
        for (int i = 0; i < tics; ++i)
        {
            players[0].cmd = MirelWalkCommand(tic_++);
            P_Ticker();
            ++gametic;
            G_RewindTicker();
        }
    }

    static std::vector<int32_t> Kinds()
    {
        std::vector<int32_t> kinds;
        for (keyframe_t *k = queue_tail; k != nullptr; k = k->newer)
        {
            kinds.push_back(k->kind);
        }
        return kinds;
    }
};

TEST_F(Rewind, KeyFramesFollowTheirPattern)
{
    NewGame(1);
    Play(1);  // an empty queue takes a full frame at once
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{KEYFRAME_FULL}));
    Play(35 * 5);
    // The frame on the first beat is full again (its interval was short),
    // then three command frames and a full one.
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{0, 0, 1, 1, 1, 0}));
    // The kept limit (at least 10) drops old frames, never leaving command
    // frames at the old end.
    rewind_depth = 1;
    Play(35 * 12);
    EXPECT_LE(queue_count, 10);
    EXPECT_EQ(queue_tail->kind, KEYFRAME_FULL);
    // No frames in network games, demos, menus or pauses.
    const int count = queue_count;
    const keyframe_t *top = queue_top;
    for (int32_t *flag : {&netgame, &demoplayback, &demorecording, &paused})
    {
        *flag = 1;
        Play(40);
        *flag = 0;
        EXPECT_EQ(queue_top, top);
    }
    EXPECT_EQ(queue_count, count);
}

TEST_F(Rewind, RestoredFramesRunOnLikeTheOriginal)
{
    NewGame(1);
    Play(70);  // full frames at tics 1 and 35, a command frame at 70
    ASSERT_EQ(queue_top->kind, KEYFRAME_COMMANDS);
    ASSERT_EQ(leveltime, 70);
    const uint64_t at_frame = MirelHubChecksum();
    const int index = p_rndindex;
    const int tic = tic_;
    std::vector<uint64_t> original;
    Run(60, &original);

    players[0].message_lock = 0;
    Quiet([] { G_DoRewind(); });
    EXPECT_EQ(leveltime, 70);
    EXPECT_EQ(queue_count, 2);  // the restored frame is used up
    EXPECT_EQ(rewind_save_cooldown_tics, 35);
    EXPECT_EQ(rewind_frames_since_full, 3);
    // Replayed over the full frame: the world of the moment it was taken,
    // random index included.
    EXPECT_EQ(p_rndindex, index);
    EXPECT_EQ(MirelHubChecksum(), at_frame);
    tic_ = tic;
    std::vector<uint64_t> again;
    Run(60, &again);
    EXPECT_EQ(FirstChecksumDifference(again, original), -1);

    // After the cool-down the next frame is a full one.
    Play(70);
    EXPECT_EQ(queue_top->kind, KEYFRAME_FULL);
}

TEST_F(Rewind, EmptyQueueSaysSo)
{
    NewGame(1);
    players[0].message[0] = '\0';
    G_DoRewind();
    EXPECT_STREQ(players[0].message, "NO REWIND KEY FRAMES");
    // Rewinding every frame empties the queue again.
    Play(1 + 35 * 3);
    const int frames = queue_count;
    for (int i = 0; i < frames; ++i)
    {
        Quiet([] { G_DoRewind(); });
    }
    EXPECT_EQ(queue_count, 0);
    players[0].message_lock = 0;
    players[0].message_tics = 0;
    G_DoRewind();
    EXPECT_STREQ(players[0].message, "NO REWIND KEY FRAMES");
}

TEST_F(Rewind, SlowFullFramesSwitchRewindOff)
{
    NewGame(1);
    rewind_timeout = 1;
    // A full frame that takes longer than the budget (a crowded level):
    // the frame stays, key framing stops until rewind is allowed again.
    for (int i = 0; i < 20000; ++i)
    {
        P_SpawnMobj((100 + i % 300) * FRACUNIT, (100 + (i / 300) % 100) * FRACUNIT, ONFLOORZ, MT_TFOG);
    }
    Play(1);
    EXPECT_EQ(queue_count, 1);
    EXPECT_EQ(disable_rewind, 1);
    EXPECT_STREQ(players[0].message, "SLOW KEY FRAMING: REWIND DISABLED");
    Play(40);
    EXPECT_EQ(queue_count, 1);
    G_RewindEnable();
    EXPECT_EQ(disable_rewind, 0);
}

}  // namespace
