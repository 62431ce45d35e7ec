// The intermission: the stages of the single-player, co-operative and
// deathmatch count-ups tic by tic with their sounds, acceleration by a new
// press (a held button counting once), the music of the first tic, the
// next-location map of the episode games and the maps that skip it, the
// animations and their cosmetic random draws; the number and time figures
// as the frame shows them; the statistics and next-location screens against
// recorded frame checksums; and data that lacks pictures or names maps
// beyond the tables.
//
// Every test picture is one solid colour, so the frame shows which picture
// lies where. SCREENS_TEST_DUMP=<dir> writes the checked screens as PNG
// files to look at when a checksum has to be recorded again.

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "d_display.h"
#include "d_iwad.h"
#include "d_player.h"
#include "g_game.h"
#include "i_pal.h"
#include "m_random.h"
#include "mk_widgets.h"
#include "play_state.h"
#include "process.h"
#include "s_sound.h"
#include "screen_fixture.h"
#include "sounds.h"
#include "test_args.h"
#include "v_video.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "wi_local.h"
#include "wi_stuff.h"
#include "z_zone.h"

namespace
{

// Palette indexes of the test pictures.
constexpr uint8_t C_BACK = 2;       // INTERPIC; WIMAPn is 3 + n
constexpr uint8_t C_DIGIT = 100;    // WINUMd is C_DIGIT + d
constexpr uint8_t C_MINUS = 120;
constexpr uint8_t C_PERCENT = 121;
constexpr uint8_t C_COLON = 122;
constexpr uint8_t C_SUCKS = 123;
constexpr uint8_t C_FINISHED = 130;
constexpr uint8_t C_ENTERING = 131;
constexpr uint8_t C_PLAYER = 150;   // STPBn is C_PLAYER + n
constexpr uint8_t C_STAR = 160;
constexpr uint8_t C_BSTAR = 161;
constexpr uint8_t C_NAME = 170;     // map names: C_NAME + map index % 8
constexpr uint8_t C_SPLAT = 190;
constexpr uint8_t C_YAH0 = 191;
constexpr uint8_t C_YAH1 = 192;
constexpr uint8_t C_ANIM = 200;     // animation frames: C_ANIM + row

constexpr int DIGIT_W = 6;
constexpr int MINUS_W = 8;
constexpr int COLON_W = 3;
constexpr int PERCENT_W = 8;
constexpr int SUCKS_W = 20;

// The pictures of the intermission, one solid colour each. Without
// `all`, only the two player markers, which the intermission needs.
WadWriter Pictures(bool all = true)
{
    WadWriter wad(true);
    // The maps the finished ones lead to, so that leaving them goes on to
    // the next level.
    wad.Add("MAP01").Add("MAP02").Add("MAP03").Add("MAP04");
    wad.Add("STFST01", MakeSolidPatch(16, 16, C_STAR)).Add("STFDEAD0", MakeSolidPatch(16, 16, C_BSTAR));
    if (!all)
    {
        return wad;
    }
    std::vector<uint8_t> back(320 * 200);
    for (size_t i = 0; i < back.size(); ++i)
    {
        back[i] = static_cast<uint8_t>(C_BACK + (i / 320) % 2 * 8);  // stripes by row
    }
    wad.Add("INTERPIC", MakePatch(320, 200, back));
    for (int e = 0; e < 3; ++e)
    {
        char name[32];
        snprintf(name, sizeof(name), "WIMAP%d", e);
        wad.Add(name, MakeSolidPatch(320, 200, static_cast<uint8_t>(3 + e)));
        for (int m = 0; m < 9; ++m)
        {
            snprintf(name, sizeof(name), "WILV%d%d", e, m);
            wad.Add(name, MakeSolidPatch(60, 10, static_cast<uint8_t>(C_NAME + m % 8)));
        }
        for (int row = 0; row < wi_numanims[e]; ++row)
        {
            for (int f = 0; f < wi_animinfo[e][row].nanims; ++f)
            {
                if (e == 1 && row == 8)
                {
                    continue;
                }
                snprintf(name, sizeof(name), "WIA%d%.2d%.2d", e, row, f);
                wad.Add(name, MakeSolidPatch(6, 6, static_cast<uint8_t>(C_ANIM + row * 3 + f)));
            }
        }
    }
    for (int i = 0; i < 32; ++i)
    {
        char name[32];
        snprintf(name, sizeof(name), "CWILV%2.2d", i);
        wad.Add(name, MakeSolidPatch(60, 10, static_cast<uint8_t>(C_NAME + i % 8)));
    }
    for (int d = 0; d < 10; ++d)
    {
        wad.Add("WINUM" + std::to_string(d), MakeSolidPatch(DIGIT_W, 8, static_cast<uint8_t>(C_DIGIT + d)));
    }
    wad.Add("WIMINUS", MakeSolidPatch(MINUS_W, 8, C_MINUS));
    wad.Add("WIPCNT", MakeSolidPatch(PERCENT_W, 8, C_PERCENT));
    wad.Add("WICOLON", MakeSolidPatch(COLON_W, 8, C_COLON));
    wad.Add("WISUCKS", MakeSolidPatch(SUCKS_W, 8, C_SUCKS));
    wad.Add("WIF", MakeSolidPatch(40, 10, C_FINISHED));
    wad.Add("WIENTER", MakeSolidPatch(40, 10, C_ENTERING));
    const char *words[] = {"WIOSTK", "WIOSTI", "WIOSTS", "WISCRT2", "WIFRGS", "WITIME",
                           "WIPAR",  "WIKILRS", "WIVCTMS", "WIMSTT", "WIOBJ"};
    for (int i = 0; i < 11; ++i)
    {
        wad.Add(words[i], MakeSolidPatch(30, 8, static_cast<uint8_t>(132 + i)));
    }
    for (int i = 0; i < 4; ++i)
    {
        wad.Add("STPB" + std::to_string(i), MakeSolidPatch(20, 20, static_cast<uint8_t>(C_PLAYER + i)));
        wad.Add("WIBP" + std::to_string(i + 1), MakeSolidPatch(20, 20, static_cast<uint8_t>(C_PLAYER + i)));
    }
    // The first pointer hangs 30 rows above its spot, so it does not fit
    // at the spots near the top of the map; the second always fits there.
    wad.Add("WIURH0", MakeSolidPatch(12, 20, C_YAH0, 0, 30));
    wad.Add("WIURH1", MakeSolidPatch(10, 10, C_YAH1));
    wad.Add("WISPLAT", MakeSolidPatch(10, 10, C_SPLAT));
    return wad;
}

// Reads the figure drawn on row y between x0 and x1 as text: digits,
// '-', ':', '%' and 'S' for the sucks picture.
std::string ReadFigure(const ScreenBuffer &screen, int y, int x0, int x1)
{
    std::string text;
    for (int x = x0; x < x1;)
    {
        const int c = screen.IndexAt(x, y);
        if (c >= C_DIGIT && c < C_DIGIT + 10)
        {
            text.push_back(static_cast<char>('0' + c - C_DIGIT));
            x += DIGIT_W;
        }
        else if (c == C_MINUS)
        {
            text.push_back('-');
            x += MINUS_W;
        }
        else if (c == C_COLON)
        {
            text.push_back(':');
            x += COLON_W;
        }
        else if (c == C_PERCENT)
        {
            text.push_back('%');
            x += PERCENT_W;
        }
        else if (c == C_SUCKS)
        {
            text.push_back('S');
            x += SUCKS_W;
        }
        else
        {
            ++x;
        }
    }
    return text;
}

class IntermissionTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        ResetGameSession();
        gamemode = mode_commercial;
        gamemission = mission_zarn2;
        gameversion = version_zarn_1_9;
        gameepisode = 1;
        gamemap = 2;
        kovas = kovas2 = vexhold = false;
        remaster_ost = false;
        snd_remaster_ost = 0;
        current_mus_num = 0;
        demo_timer = 0;
        m_rndindex = 0;
        wi = wi_state_t{};
        for (player_t &p : players)
        {
            p = player_t{};
        }
        record = wminfo_t{};
        record.last = 1;
        record.next = 2;
        record.maxkills = 10;
        record.maxitems = 3;
        record.maxsecret = 2;
        record.partime = 90 * 35;
        record.plyr[0].in = 1;
        record.plyr[0].skills = 5;
        record.plyr[0].sitems = 3;
        record.plyr[0].ssecret = 0;
        record.plyr[0].stime = 95 * 35;
        record.totaltimes = 95 * 35;
        Load(Pictures());
        InstallSoundRecorder();
    }

    void TearDown() override
    {
        WI_ReleasePictures();
        wi = wi_state_t{};
        RemoveSoundRecorder();
        W_Shutdown();
        ResetGameSession();
        gamemode = mode_indetermined;
        gamemission = mission_none;
    }

    void Load(const WadWriter &wad, const WadWriter *over = nullptr)
    {
        std::vector<std::string> paths = {wad.Write(dir.file("base.wad"))};
        if (over != nullptr)
        {
            paths.push_back(over->Write(dir.file("over.wad")));
        }
        ASSERT_TRUE(LoadLumps(paths));
    }

    void Begin() { WI_BeginIntermission(&record); }

    // One tic with player 0 holding these buttons.
    void Tic(uint8_t buttons = 0)
    {
        players[0].cmd.buttons = buttons;
        WI_TickIntermission();
    }

    // Runs tics until the stage field leaves its value or limit tics pass;
    // returns the tic count at which it changed.
    int TicsUntil(const std::function<bool()> &done, int limit = 2000)
    {
        for (int t = 1; t <= limit; ++t)
        {
            Tic();
            if (done())
            {
                return wi.bcnt;
            }
        }
        return -1;
    }

    TempDir dir;
    wminfo_t record;
};

// ---- The single-player count-up ----

TEST_F(IntermissionTest, SinglePlayerStagesRunByTicsWithTheirSounds)
{
    // 50% kills, 100% items, 0% secrets, 95 s against a par of 90 s.
    Begin();
    EXPECT_EQ(wi.state, WI_STATCOUNT);
    EXPECT_EQ(wi.sp_state, 1);
    EXPECT_EQ(wi.cnt_kills[0], -1);
    EXPECT_EQ(wi.cnt_time, -1);

    // The tic at which each stage begins: pauses of 35 tics, the kills
    // counted up by 2 a tic from -1, the secrets ending on their first tic
    // (0%), the time and par by 3 a tic until both are reached.
    const int expected_start[11] = {0, 0, 35, 61, 96, 147, 182, 183, 218, 250, 285};
    std::vector<int> explosions;
    std::vector<int> started(11, 0);
    for (int t = 1; t <= 300; ++t)
    {
        const int before = wi.sp_state;
        const size_t sounds = started_sounds.size();
        Tic();
        if (wi.sp_state != before)
        {
            started[static_cast<size_t>(wi.sp_state)] = wi.bcnt;
        }
        for (size_t i = sounds; i < started_sounds.size(); ++i)
        {
            if (started_sounds[i] == sfx_barexp)
            {
                explosions.push_back(wi.bcnt);
            }
        }
    }
    for (int stage = 2; stage <= 10; ++stage)
    {
        EXPECT_EQ(started[static_cast<size_t>(stage)], expected_start[stage]) << "stage " << stage;
    }
    EXPECT_EQ(explosions, (std::vector<int>{61, 147, 183, 250}));
    // A pistol every fourth tic of the counting stages.
    EXPECT_EQ(CountSound(sfx_pistol), 7 + 12 + 0 + 8);
    EXPECT_EQ(wi.cnt_kills[0], 50);
    EXPECT_EQ(wi.cnt_items[0], 100);
    EXPECT_EQ(wi.cnt_secret[0], 0);
    EXPECT_EQ(wi.cnt_time, 95);
    EXPECT_EQ(wi.cnt_par, 90);
    EXPECT_EQ(current_mus_num, mus_zn2int);

    // The statistics stay until a press; then the commercial game closes
    // for 10 tics and the world is done.
    ClearSounds();
    Tic(BT_ATTACK);
    EXPECT_EQ(started_sounds, (std::vector<int>{sfx_sgcock}));
    EXPECT_EQ(wi.state, WI_NOSTATE);
    for (int t = 0; t < 9; ++t)
    {
        Tic();
    }
    EXPECT_EQ(gameaction, ga_nothing);
    Tic();
    EXPECT_EQ(gameaction, ga_worlddone);
}

TEST_F(IntermissionTest, APressShowsEveryFinalValueOnceAndAHeldButtonCountsOnce)
{
    // The attack button was still down from the level: holding it on does
    // nothing.
    players[0].attack_held = 1;
    Begin();
    for (int t = 0; t < 40; ++t)
    {
        Tic(BT_ATTACK);
    }
    EXPECT_EQ(wi.sp_state, 2);
    EXPECT_EQ(CountSound(sfx_barexp), 0);

    // A new use press: every figure at its final value, one explosion.
    ClearSounds();
    Tic(BT_USE);
    EXPECT_EQ(wi.sp_state, 10);
    EXPECT_EQ(wi.cnt_kills[0], 50);
    EXPECT_EQ(wi.cnt_items[0], 100);
    EXPECT_EQ(wi.cnt_secret[0], 0);
    EXPECT_EQ(wi.cnt_time, 95);
    EXPECT_EQ(wi.cnt_par, 90);
    EXPECT_EQ(started_sounds, (std::vector<int>{sfx_barexp}));

    // Held, it does not leave the screen; released and pressed again, it
    // does.
    for (int t = 0; t < 50; ++t)
    {
        Tic(BT_USE);
    }
    EXPECT_EQ(wi.state, WI_STATCOUNT);
    Tic();
    Tic(BT_USE);
    EXPECT_EQ(wi.state, WI_NOSTATE);
    EXPECT_EQ(started_sounds.back(), sfx_sgcock);
}

TEST_F(IntermissionTest, EmptyTotalsShowZeroAndFiguresAboveAHundredCountOn)
{
    record.maxkills = 0;
    record.plyr[0].skills = 0;
    record.maxitems = 2;
    record.plyr[0].sitems = 3;  // 150%
    Begin();
    EXPECT_EQ(record.maxkills, 1);  // raised in the record itself
    EXPECT_EQ(TicsUntil([] { return wi.sp_state == 3; }), 36);  // 0% on its first tic
    EXPECT_EQ(wi.cnt_kills[0], 0);
    TicsUntil([] { return wi.sp_state == 5; });
    EXPECT_EQ(wi.cnt_items[0], 150);
}

TEST_F(IntermissionTest, EpisodeGamesShowTheNextLocationUnlessTheEpisodeEnds)
{
    struct case_t
    {
        gameversion_t version;
        int map;
        bool next_location;
    } cases[] = {
        {version_zarn_1_9, 3, true},
        {version_zarn_1_9, 8, false},
        {version_zarn_1_9, 5, true},
        {version_frux, 5, false},
    };
    for (const case_t &c : cases)
    {
        SCOPED_TRACE("map " + std::to_string(c.map) + " version " + std::to_string(c.version));
        gamemode = mode_retail;
        gamemission = mission_zarn;
        gameversion = c.version;
        gamemap = c.map;
        gameaction = ga_nothing;
        record.last = c.map - 1;
        record.next = c.map;
        players[0] = player_t{};
        Begin();
        Tic(BT_ATTACK);  // all figures
        Tic();
        Tic(BT_ATTACK);  // leave them
        if (!c.next_location)
        {
            EXPECT_EQ(gameaction, ga_victory);
            WI_ReleasePictures();
            continue;
        }
        ASSERT_EQ(wi.state, WI_SHOWNEXTLOC);
        EXPECT_EQ(wi.cnt, 140);
        // The pointer shows 20 tics of every 32.
        std::string blink;
        for (int t = 0; t < 32; ++t)
        {
            Tic();
            blink.push_back(wi.snl_pointeron ? '1' : '0');
        }
        EXPECT_EQ(blink, "11111111111100000000000011111111");
        // 140 tics in all, then 10 closing tics.
        EXPECT_EQ(TicsUntil([] { return wi.state == WI_NOSTATE; }), 3 + 140);
        EXPECT_EQ(TicsUntil([] { return gameaction != ga_nothing; }), 3 + 140 + 10);
        EXPECT_EQ(gameaction, ga_worlddone);
        WI_ReleasePictures();
    }
}

TEST_F(IntermissionTest, APressCutsTheNextLocationShort)
{
    gamemode = mode_retail;
    gamemission = mission_zarn;
    gamemap = 3;
    Begin();
    Tic(BT_ATTACK);
    Tic();
    Tic(BT_ATTACK);
    ASSERT_EQ(wi.state, WI_SHOWNEXTLOC);
    Tic();
    Tic(BT_USE);
    EXPECT_EQ(wi.state, WI_NOSTATE);
    EXPECT_EQ(wi.cnt, 10);
}

// ---- Co-operative and deathmatch ----

TEST_F(IntermissionTest, CoopCountsEveryPlayerAndKeepsItsFragsColumn)
{
    netgame = 1;
    playeringame[1] = 1;
    record.plyr[1].in = 1;
    record.plyr[1].skills = 4;
    record.plyr[1].sitems = 1;
    record.plyr[1].ssecret = 2;
    Begin();
    EXPECT_EQ(wi.dofrags, 0);
    EXPECT_EQ(wi.ng_state, 1);
    EXPECT_EQ(wi.cnt_kills[0], 0);

    // Without frags, the secrets stage leads past the frags stage and its
    // pause.
    std::vector<int> stages;
    for (int t = 0; t < 400 && wi.ng_state != 10; ++t)
    {
        const int before = wi.ng_state;
        Tic();
        if (wi.ng_state != before)
        {
            stages.push_back(wi.ng_state);
        }
    }
    EXPECT_EQ(stages, (std::vector<int>{2, 3, 4, 5, 6, 9, 10}));
    EXPECT_EQ(wi.cnt_kills[1], 40);
    EXPECT_EQ(wi.cnt_items[1], 33);
    EXPECT_EQ(wi.cnt_secret[1], 100);
    EXPECT_EQ(CountSound(sfx_pldeth), 0);
    WI_ReleasePictures();

    // Frags this time: the column appears and counts up to the frag sums
    // (frags against the others less suicides), ending with a death cry.
    record.plyr[0].frags[1] = 3;
    record.plyr[1].frags[1] = 1;
    ClearSounds();
    Begin();
    EXPECT_EQ(wi.dofrags, 1);
    while (wi.ng_state != 10)
    {
        Tic();
    }
    EXPECT_EQ(wi.cnt_frags[0], 3);
    EXPECT_EQ(wi.cnt_frags[1], -1);
    EXPECT_EQ(CountSound(sfx_pldeth), 1);
    WI_ReleasePictures();

    // The column stays in a later intermission without frags.
    record.plyr[0].frags[1] = 0;
    record.plyr[1].frags[1] = 0;
    Begin();
    EXPECT_EQ(wi.dofrags, 1);
}

TEST_F(IntermissionTest, DeathmatchHoldsFragsAt99UntilAPressShowsTheirTrueValues)
{
    netgame = 1;
    deathmatch = 1;
    playeringame[1] = 1;
    record.plyr[1].in = 1;
    record.plyr[0].frags[1] = 120;
    record.plyr[1].frags[0] = -3;
    Begin();
    EXPECT_EQ(wi.dm_state, 1);
    for (int t = 0; t < 400; ++t)
    {
        Tic();
    }
    // Still counting: 99 never reaches 120.
    EXPECT_EQ(wi.dm_state, 2);
    EXPECT_EQ(wi.dm_frags[0][1], 99);
    EXPECT_EQ(wi.dm_frags[1][0], -3);
    EXPECT_EQ(wi.dm_totals[0], 99);

    ClearSounds();
    Tic(BT_ATTACK);
    EXPECT_EQ(wi.dm_state, 4);
    EXPECT_EQ(wi.dm_frags[0][1], 120);
    EXPECT_EQ(wi.dm_totals[0], 120);
    EXPECT_EQ(wi.dm_totals[1], -3);
    EXPECT_EQ(started_sounds, (std::vector<int>{sfx_barexp}));
    Tic();
    Tic(BT_ATTACK);
    EXPECT_EQ(started_sounds.back(), sfx_slop);
    EXPECT_EQ(wi.state, WI_NOSTATE);
}

// ---- Music, versions and animations ----

TEST_F(IntermissionTest, MusicStartsOnTheFirstTicEvenWhenHurried)
{
    struct case_t
    {
        gamemode_t mode;
        int epsd;
        bool kovas;
        bool remix;
        int music;
    } cases[] = {
        {mode_commercial, 0, false, false, mus_zn2int},
        {mode_retail, 0, false, false, mus_inter},
        {mode_retail, 0, false, true, mus_e2m3},
        {mode_retail, 4, true, false, mus_kovint},
    };
    WadWriter song(false);
    song.Add("D_KOVINT", std::string("MUS\x1a", 4));
    Load(Pictures(), &song);
    for (const case_t &c : cases)
    {
        gamemode = c.mode;
        gamemission = c.mode == mode_commercial ? mission_zarn2 : mission_zarn;
        gameversion = version_sovrane;
        kovas = c.kovas;
        remaster_ost = c.remix;
        snd_remaster_ost = c.remix ? 1 : 0;
        S_StopMusic();
        current_mus_num = 0;
        record.epsd = c.epsd;
        players[0] = player_t{};
        Begin();
        Tic(BT_ATTACK);
        EXPECT_EQ(current_mus_num, c.music) << "mode " << c.mode << " episode " << c.epsd;
        EXPECT_EQ(wi.sp_state, 10);
        WI_ReleasePictures();
    }
    S_StopMusic();
}

TEST_F(IntermissionTest, OldVersionsShowEpisodeFourOnTheMapOfEpisodeOne)
{
    gamemode = mode_retail;
    gamemission = mission_zarn;
    for (gameversion_t version : {version_zarn_1_9, version_zolt, version_sovrane})
    {
        gameversion = version;
        record.epsd = 3;
        Begin();
        EXPECT_EQ(record.epsd, version <= version_zolt ? 0 : 3) << version;
        WI_ReleasePictures();
    }
}

TEST_F(IntermissionTest, AnimationsDrawCosmeticRandomsAndEpisodeTwoSharesItsLastFrames)
{
    gamemode = mode_retail;
    gamemission = mission_zarn;
    gamemap = 3;
    const int simulation_index = p_rndindex;

    // Episode 1: ten rows that always animate, one random wait each.
    record.epsd = 0;
    Begin();
    EXPECT_EQ(m_rndindex, 10);
    EXPECT_EQ(p_rndindex, simulation_index);
    for (int row = 0; row < 10; ++row)
    {
        EXPECT_EQ(wi.anims[row].ctr, -1);
        EXPECT_GE(wi.anims[row].nexttic, 1);
        EXPECT_LE(wi.anims[row].nexttic, 11);
    }
    for (int t = 0; t < 11; ++t)
    {
        Tic();
    }
    for (int row = 0; row < 10; ++row)
    {
        EXPECT_EQ(wi.anims[row].ctr, 0) << row;
    }
    WI_ReleasePictures();

    // Episode 2 draws nothing at random; its last row shows row 4's
    // frames, or row 6's after map 8.
    for (int map : {3, 8})
    {
        gamemap = map;
        record.epsd = 1;
        m_rndindex = 0;
        Begin();
        EXPECT_EQ(m_rndindex, 0);
        EXPECT_EQ(wi.anims[8].p[0], wi.anims[map == 8 ? 6 : 4].p[0]);
        EXPECT_NE(wi.anims[8].p[0], nullptr);
        WI_ReleasePictures();
    }

    // The row whose map is next lights up (once, and stays); the bridge
    // (row 7) waits for the next-location map.
    gamemap = 7;
    record.last = 6;
    record.next = 7;
    m_rndindex = 0;
    players[0] = player_t{};
    Begin();
    Tic();
    EXPECT_EQ(wi.anims[6].ctr, 0);
    EXPECT_EQ(wi.anims[7].ctr, -1);
    EXPECT_EQ(wi.anims[0].ctr, -1);
    record.next = 8;
    Tic(BT_ATTACK);
    Tic();
    Tic(BT_ATTACK);
    ASSERT_EQ(wi.state, WI_SHOWNEXTLOC);
    for (int t = 0; t < 40; ++t)
    {
        Tic();
    }
    EXPECT_EQ(wi.anims[7].ctr, 2);  // counted up to its last frame and held
}

// ---- Figures ----

TEST_F(IntermissionTest, NumbersAndTimesDrawAsTheirDigitsColonsAndSigns)
{
    Begin();
    ScreenBuffer screen;
    struct number_case_t
    {
        int n;
        int digits;
        const char *shown;
        int begins;
    } numbers[] = {
        {5, 2, "05", 188},          {-5, 2, "-05", 180},       {0, -1, "0", 194},
        {120, -1, "120", 182},      {1994, -1, "", 0},         {-1994, 2, "", 0},
        {-7, -1, "-7", 186},        {123, 2, "23", 188},
        {INT_MIN, -1, "-2147483648", 200 - 10 * DIGIT_W - MINUS_W},
    };
    for (const number_case_t &c : numbers)
    {
        screen.Clear();
        EXPECT_EQ(WI_drawNum(200, 100, c.n, c.digits), c.begins) << c.n;
        EXPECT_EQ(ReadFigure(screen, 101, 0, 320), c.shown) << c.n;
    }

    struct time_case_t
    {
        int t;
        bool suck;
        const char *shown;
    } times[] = {
        {-1, true, ""},        {0, true, ":00"},          {59, true, ":59"},
        {61, true, "01:01"},   {3599, true, "59:59"},     {3600, true, "S"},
        {3600, false, "1:00:00"}, {40000, false, "11:06:40"},
    };
    for (const time_case_t &c : times)
    {
        screen.Clear();
        WI_drawTime(200, 100, c.t, c.suck);
        EXPECT_EQ(ReadFigure(screen, 101, 0, 320), c.shown) << c.t;
    }

    screen.Clear();
    WI_DrawPercent(200, 100, -1);
    EXPECT_EQ(ReadFigure(screen, 101, 0, 320), "");
    WI_DrawPercent(200, 100, 50);
    EXPECT_EQ(ReadFigure(screen, 101, 0, 320), "50%");
}

TEST_F(IntermissionTest, WithoutAMinusPictureNegativeNumbersLoseOnlyTheirSign)
{
    WadWriter wad = Pictures();
    // A minus sign in the first lump of the directory counts as none.
    WadWriter first(true);
    first.Add("WIMINUS", MakeSolidPatch(MINUS_W, 8, C_MINUS));
    for (const auto &lump : wad.lumps())
    {
        if (lump.name != "WIMINUS")
        {
            first.Add(lump.name, lump.data);
        }
    }
    Load(first);
    Begin();
    EXPECT_EQ(wi_pics.wiminus, nullptr);
    ScreenBuffer screen;
    EXPECT_EQ(WI_drawNum(200, 100, -5, 2), 188);
    EXPECT_EQ(ReadFigure(screen, 101, 0, 320), "05");
}

// ---- Screens ----

struct screen_case_t
{
    const char *name;
    gamemode_t mode;
    int netgame, deathmatch;
    int epsd, last, next, didsecret;
    int press;  // presses before the frame (each followed by a release)
    int tics;   // tics after them
    uint64_t checksum;
};

TEST_F(IntermissionTest, ScreensMatchTheirRecordedFrames)
{
    const screen_case_t cases[] = {
        {"single_commercial", mode_commercial, 0, 0, 0, 1, 2, 0, 1, 0, 0xcef8a512368534dbull},
        {"single_counting_e1", mode_retail, 0, 0, 0, 2, 3, 0, 0, 70, 0x74e78f46ee1a02afull},
        {"coop_three", mode_commercial, 1, 0, 0, 1, 2, 0, 1, 0, 0x5090ed30e1ddfedbull},
        {"deathmatch_three", mode_commercial, 1, 1, 0, 1, 2, 0, 1, 0, 0x2c9c7249c76248dbull},
        {"nextloc_e1", mode_retail, 0, 0, 0, 2, 3, 1, 2, 1, 0x7f4dde01b9eb01bull},
        {"nextloc_e2_from_secret", mode_retail, 0, 0, 1, 8, 5, 1, 2, 1, 0x9c57848312d9e417ull},
        {"nextloc_e3_pointer_off", mode_retail, 0, 0, 2, 4, 5, 0, 2, 13, 0xc78cf89781aaae5bull},
        {"closing_before_map31", mode_commercial, 0, 0, 0, 14, 30, 1, 2, 0, 0xba4305f1fc002383ull},
    };
    for (const screen_case_t &c : cases)
    {
        SCOPED_TRACE(c.name);
        gamemode = c.mode;
        gamemission = c.mode == mode_commercial ? mission_zarn2 : mission_zarn;
        gamemap = c.last + 1;
        netgame = c.netgame;
        deathmatch = c.deathmatch;
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            playeringame[i] = i == 0 || (c.netgame && i < 3);
            players[i] = player_t{};
            record.plyr[i].in = playeringame[i];
            record.plyr[i].skills = 2 + i;
            record.plyr[i].sitems = i;
            record.plyr[i].ssecret = i % 2;
            record.plyr[i].stime = 95 * 35;
            for (int j = 0; j < MAXPLAYERS; ++j)
            {
                record.plyr[i].frags[j] = (i + 2 * j) % 5 - (i == j);
            }
        }
        consoleplayer = c.netgame ? 1 : 0;
        record.epsd = c.epsd;
        record.last = c.last;
        record.next = c.next;
        record.didsecret = c.didsecret;
        record.totaltimes = 200000;
        m_rndindex = 0;
        ScreenBuffer screen;
        Begin();
        for (int p = 0; p < c.press; ++p)
        {
            Tic(BT_ATTACK);
            Tic();
        }
        for (int t = 0; t < c.tics; ++t)
        {
            Tic();
        }
        WI_DrawIntermission();
        screen.Dump(std::string("wi_") + c.name);
        EXPECT_EQ(screen.Checksum(), c.checksum)
            << std::hex << "0x" << screen.Checksum() << " (look at the dumped screen before recording it)";
        WI_ReleasePictures();
    }
}

TEST_F(IntermissionTest, TheSingleScreenShowsItsFiguresWhereTheyBelong)
{
    record.totaltimes = 126000;  // an hour: the total moves to the right
    Begin();
    Tic(BT_ATTACK);
    ScreenBuffer screen;
    WI_DrawIntermission();
    // Kills, items and secrets end at x 270, 12 rows apart (1.5 digit
    // heights); time and par end at 144 and 304; the total at 304.
    EXPECT_EQ(ReadFigure(screen, 51, 200, 320), "50%");
    EXPECT_EQ(ReadFigure(screen, 63, 200, 320), "100%");
    EXPECT_EQ(ReadFigure(screen, 75, 200, 320), "0%");
    EXPECT_EQ(ReadFigure(screen, 169, 60, 150), "01:35");
    EXPECT_EQ(ReadFigure(screen, 169, 220, 310), "01:30");
    EXPECT_EQ(ReadFigure(screen, 185, 150, 310), "1:00:00");
    EXPECT_EQ(screen.IndexAt(160, 3), C_NAME + 1);    // the finished map's name
    EXPECT_EQ(screen.IndexAt(160, 15), C_FINISHED);   // below it, 5/4 of its height
}

// ---- Data that lacks pictures or maps ----

TEST_F(IntermissionTest, MissingPicturesAreLeftOutAndNeverReleased)
{
    Load(Pictures(false));
    for (gamemode_t mode : {mode_commercial, mode_retail})
    {
        gamemode = mode;
        gamemission = mode == mode_commercial ? mission_zarn2 : mission_zarn;
        gamemap = 3;
        record.last = 2;
        record.next = 3;
        players[0] = player_t{};
        ScreenBuffer screen;
        Begin();
        EXPECT_EQ(wi_pics.background, nullptr);
        EXPECT_NE(wi_pics.star, nullptr);
        // Without its background the screen is black, not the last frame.
        screen.Clear(0xff777777u);
        WI_DrawIntermission();
        EXPECT_EQ(screen.frame[1000], 0xff000000u);
        for (int t = 0; t < 400 && gameaction == ga_nothing; ++t)
        {
            Tic(t % 50 == 0 ? BT_ATTACK : 0);
            WI_DrawIntermission();
        }
        EXPECT_EQ(gameaction, ga_worlddone);
        WI_ReleasePictures();
        gameaction = ga_nothing;
    }

    // The pictures that are there are released: their lumps may be purged.
    W_Shutdown();
    Load(Pictures());
    gamemode = mode_commercial;
    gamemission = mission_zarn2;
    Begin();
    ASSERT_NE(wi_pics.background, nullptr);
    const zoneblock_t *block = static_cast<const zoneblock_t *>(lumpinfo[W_GetNumForName("INTERPIC")]->cache) - 1;
    EXPECT_EQ(block->tag, PU_STATIC);
    WI_ReleasePictures();
    EXPECT_EQ(wi_pics.background, nullptr);
    EXPECT_EQ(block->tag, PU_CACHE);
}

TEST_F(IntermissionTest, MapsBeyondTheNameTablesDrawWithoutTheirNames)
{
    struct case_t
    {
        gamemode_t mode;
        int epsd, last, next;
    } cases[] = {
        {mode_commercial, 0, 32, 33},  // map 33: the title without a name
        {mode_commercial, 0, 40, 45},
        {mode_commercial, 0, -3, -2},
        {mode_retail, 0, 8, 20},
        {mode_retail, 5, 3, 4},        // an episode without a map picture
    };
    for (const case_t &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.last) + " -> " + std::to_string(c.next));
        gamemode = c.mode;
        gamemission = c.mode == mode_commercial ? mission_zarn2 : mission_zarn;
        gameversion = version_sovrane;
        gamemap = 3;
        record.epsd = c.epsd;
        record.last = c.last;
        record.next = c.next;
        players[0] = player_t{};
        ScreenBuffer screen;
        Begin();
        WI_DrawIntermission();
        Tic(BT_ATTACK);
        Tic();
        Tic(BT_ATTACK);
        ::testing::internal::CaptureStdout();
        WI_DrawIntermission();
        Tic();
        WI_DrawIntermission();
        ::testing::internal::GetCapturedStdout();
        if (c.mode == mode_commercial)
        {
            EXPECT_EQ(screen.IndexAt(160, 3), C_ENTERING);
        }
        WI_ReleasePictures();
    }
}

TEST_F(IntermissionTest, ASplatThatDoesNotFitIsReportedAndLeftOut)
{
    WadWriter big(false);
    big.Add("WISPLAT", MakeSolidPatch(200, 10, C_SPLAT));
    Load(Pictures(), &big);
    gamemode = mode_retail;
    gamemission = mission_zarn;
    gamemap = 3;
    record.last = 2;
    record.next = 3;
    Begin();
    Tic(BT_ATTACK);
    Tic();
    Tic(BT_ATTACK);
    ASSERT_EQ(wi.state, WI_SHOWNEXTLOC);
    ScreenBuffer screen;
    ::testing::internal::CaptureStdout();
    WI_DrawIntermission();
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Spots 0 and 1 of episode 1 lie too far right for 200 columns.
    EXPECT_EQ(out, "Could not place patch on level 1Could not place patch on level 2");
    EXPECT_EQ(screen.IndexAt(70, 125), C_SPLAT);  // spot 2 at (69, 122)
}

TEST_F(IntermissionTest, APointerThatDoesNotFitFallsBackToTheSecond)
{
    gamemode = mode_retail;
    gamemission = mission_zarn;
    gamemap = 7;
    record.last = 6;
    record.next = 7;  // spot 7 at (135, 29): the first pointer would start above the screen
    Begin();
    Tic(BT_ATTACK);
    Tic();
    Tic(BT_ATTACK);
    wi.snl_pointeron = 1;
    ScreenBuffer screen;
    WI_DrawIntermission();
    EXPECT_EQ(screen.IndexAt(136, 30), C_YAH1);
}

TEST_F(IntermissionTest, MissingPlayerMarkersAreLeftOut)
{
    WadWriter wad(true);
    wad.Add("STFDEAD0", MakeSolidPatch(16, 16, C_BSTAR));
    Load(wad);
    testing::internal::CaptureStderr();
    Begin();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no lump STFST01;"), std::string::npos) << err;
}

}  // namespace
