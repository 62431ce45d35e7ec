// The finale and the cast call: the story text and flat chosen by mission,
// episode and map (and what a patch or a map without a story gives); the
// interactive rules (presses ignored at first, the first showing the whole
// text and the next ending it, held buttons, menus, pause) and the fixed
// rules of demos and network games; the art screens, the end scroll with
// its letters and their sounds, and replacement pictures of odd sizes;
// the typed text with its line breaks; and the cast call's walk, attacks,
// deaths, sounds, keys and its checked sprite frames. Frames are compared
// with recorded checksums; SCREENS_TEST_DUMP=<dir> writes them as PNGs.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "am_map.h"
#include "ct_chat.h"
#include "d_display.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "deh_str.h"
#include "f_finale.h"
#include "f_local.h"
#include "f_texts.h"
#include "g_game.h"
#include "i_pal.h"
#include "info.h"
#include "play_state.h"
#include "process.h"
#include "r_data.h"
#include "r_things.h"
#include "s_sound.h"
#include "screen_fixture.h"
#include "sounds.h"
#include "test_args.h"
#include "v_video.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

constexpr uint8_t C_GLYPH = 40;    // font glyph of character c: C_GLYPH + (c - 33) % 60
constexpr uint8_t C_FLAT = 7;
constexpr uint8_t C_ART = 150;     // art pictures
constexpr uint8_t C_PFUB1 = 160;   // + column / 40: stripes show the scroll
constexpr uint8_t C_PFUB2 = 170;
constexpr uint8_t C_END = 180;     // END0..END6: C_END + n
constexpr uint8_t C_BOSSBACK = 190;
constexpr uint8_t C_SPRITE = 200;

// A picture of vertical stripes 40 columns wide from colour base.
std::string Stripes(int width, int height, uint8_t base)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x] =
                static_cast<uint8_t>(base + x / 40 + (y >= 100 ? 1 : 0));
        }
    }
    return MakePatch(width, height, pixels);
}

WadWriter Pictures()
{
    WadWriter wad(true);
    for (int c = 33; c <= 95; ++c)
    {
        char name[32];
        snprintf(name, sizeof(name), "STCFN%.3d", c);
        wad.Add(name, MakeSolidPatch(7, 8, static_cast<uint8_t>(C_GLYPH + (c - 33) % 60)));
    }
    for (const char *flat : {finale_flat_e1, finale_flat_e2, finale_flat_e3, finale_flat_e4,
                             finale_flat_kovas, finale_flat_06, finale_flat_11, finale_flat_20,
                             finale_flat_30, finale_flat_15, finale_flat_31})
    {
        std::vector<uint8_t> pixels(64 * 64);
        for (size_t i = 0; i < pixels.size(); ++i)
        {
            pixels[i] = static_cast<uint8_t>(C_FLAT + (i / 64 + i % 64) % 4);
        }
        wad.Add(flat, MakeFlat(pixels));
    }
    const char *art[] = {"CREDIT", "HELP2", "VICTORY2", "ENDPIC"};
    for (int i = 0; i < 4; ++i)
    {
        wad.Add(art[i], MakeSolidPatch(320, 200, static_cast<uint8_t>(C_ART + i)));
    }
    wad.Add("PFUB1", Stripes(320, 200, C_PFUB1)).Add("PFUB2", Stripes(320, 200, C_PFUB2));
    for (int i = 0; i < 7; ++i)
    {
        wad.Add("END" + std::to_string(i), MakeSolidPatch(13 * (i + 1), 16, static_cast<uint8_t>(C_END + i)));
    }
    wad.Add("BOSSBACK", MakeSolidPatch(320, 200, C_BOSSBACK));
    wad.Add("SPRITE", MakeSolidPatch(20, 30, C_SPRITE, 10, 30));
    std::vector<uint8_t> half(20 * 30, C_SPRITE);
    for (int y = 0; y < 30; ++y)
    {
        for (int x = 10; x < 20; ++x)
        {
            half[static_cast<size_t>(y) * 20 + x] = C_SPRITE + 1;  // the right half lighter
        }
    }
    wad.Add("SPRITEH", MakePatch(20, 30, half, 255, 10, 30));
    return wad;
}

class FinaleTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        ResetGameSession();
        gamemode = mode_retail;
        gamemission = mission_zarn;
        gameversion = version_zarn_1_9;
        gameepisode = 1;
        gamemap = 8;
        vexhold = false;
        remaster_ost = false;
        snd_remaster_ost = 0;
        current_mus_num = 0;
        vid_uncapped_fps = 0;
        wipegamestate = GS_LEVEL;
        automapactive = 1;
        finale.finaletext = nullptr;
        finale.finaleflat = nullptr;
        for (player_t &p : players)
        {
            p = player_t{};
        }
        std::vector<std::string> paths = {Pictures().Write(dir.file("finale.wad"))};
        ASSERT_TRUE(LoadLumps(paths));
        for (int i = 0; i < HU_FONTSIZE; ++i)
        {
            char name[9];
            snprintf(name, sizeof(name), "STCFN%.3d", i + HU_FONTSTART);
            hu_font[i] = V_CachePatchName(name, PU_STATIC);
        }
        InstallSoundRecorder();
    }

    void TearDown() override
    {
        S_StopMusic();
        RemoveSoundRecorder();
        for (patch_t *&glyph : hu_font)
        {
            glyph = nullptr;
        }
        sprites = nullptr;
        numsprites = 0;
        W_Shutdown();
        ResetGameSession();
        gamemode = mode_indetermined;
        gamemission = mission_none;
    }

    void Tic(uint8_t buttons = 0)
    {
        players[0].cmd.buttons = buttons;
        F_TickFinale();
    }

    // Tics without a press until finalecount is count.
    void RunTo(int count)
    {
        while (finale.finalecount < count)
        {
            Tic();
        }
    }

    TempDir dir;
};

// ---- The start ----

TEST_F(FinaleTest, TextAndFlatFollowTheMissionEpisodeAndMap)
{
    struct case_t
    {
        gamemission_t mission;
        gameversion_t version;
        int episode, map;
        bool vexhold;
        const char *text;
        const char *flat;
    } cases[] = {
        {mission_zarn, version_zarn_1_9, 1, 8, false, finale_e1text, finale_flat_e1},
        {mission_zarn, version_zarn_1_9, 4, 8, false, finale_e4text, finale_flat_e4},
        {mission_zarn, version_sovrane, 6, 8, false, finale_e6text, finale_flat_kovas},
        {mission_frux, version_frux, 1, 5, false, finale_e1text, finale_flat_e1},
        {mission_zarn2, version_zarn_1_9, 1, 6, false, finale_c1text, finale_flat_06},
        {mission_zolt, version_zolt, 1, 30, false, finale_c4text, finale_flat_30},
        {mission_zarn2, version_zarn_1_9, 1, 8, true, finale_vexholdtext, finale_flat_06},
        {mission_qrb, version_vendrix, 1, 15, false, finale_t5text, finale_flat_15},
        {mission_gravelon, version_vendrix, 1, 31, false, finale_p6text, finale_flat_31},
        // No row: the previous finale's text and flat stay.
        {mission_gravelon, version_vendrix, 1, 12, false, finale_p6text, finale_flat_31},
    };
    for (const case_t &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mission) + " E" + std::to_string(c.episode) + "M" +
                     std::to_string(c.map));
        gamemission = c.mission;
        gamemode = c.mission == mission_zarn || c.mission == mission_frux ? mode_retail : mode_commercial;
        gameversion = c.version;
        gameepisode = c.episode;
        gamemap = c.map;
        vexhold = c.vexhold;
        F_StartFinale();
        EXPECT_STREQ(finale.finaletext, c.text);
        EXPECT_STREQ(finale.finaleflat, c.flat);
        EXPECT_EQ(finale.finaleendcount, static_cast<int>(strlen(c.text)) * 3 + 25);
        EXPECT_EQ(finale.finaletext_rw, c.text);
    }
}

TEST_F(FinaleTest, AFinaleWithoutAnyStoryShowsAnEmptyTextOnBlack)
{
    gamemode = mode_commercial;
    gamemission = mission_zarn2;
    gamemap = 12;
    F_StartFinale();
    EXPECT_STREQ(finale.finaletext, "");
    EXPECT_EQ(finale.finaleflat, nullptr);
    EXPECT_EQ(finale.finaleendcount, 25);
    ScreenBuffer screen;
    screen.Clear(0xff123456u);
    finale.finalecount = 100;
    F_Drawer();
    EXPECT_EQ(screen.frame.front(), 0xff000000u);
    EXPECT_EQ(screen.frame.back(), 0xff000000u);
}

TEST_F(FinaleTest, StartingClosesTheMapClearsMessagesAndPlaysTheFinaleMusic)
{
    struct case_t
    {
        gamemode_t mode;
        gamemission_t mission;
        bool remix;
        int music;
    } cases[] = {
        {mode_retail, mission_zarn, false, mus_victor},
        {mode_commercial, mission_zarn2, false, mus_read_m},
        {mode_commercial, mission_qrb, true, mus_qrbred},
        {mode_commercial, mission_gravelon, true, mus_read_m},
    };
    for (const case_t &c : cases)
    {
        gamemode = c.mode;
        gamemission = c.mission;
        gamemap = 6;
        remaster_ost = c.remix;
        snd_remaster_ost = c.remix ? 1 : 0;
        gameaction = ga_worlddone;
        gamestate = GS_INTERMISSION;
        automapactive = 1;
        players[0].message = "hello";
        players[0].message_tics = 100;
        players[0].center_message = "centre";
        players[0].center_message_tics = 100;
        F_StartFinale();
        EXPECT_EQ(current_mus_num, c.music);
        EXPECT_EQ(gamestate, GS_FINALE);
        EXPECT_EQ(gameaction, ga_nothing);
        EXPECT_EQ(automapactive, 0);
        EXPECT_EQ(players[0].message, nullptr);
        EXPECT_EQ(players[0].message_tics, 1);
        EXPECT_EQ(players[0].center_message, nullptr);
        EXPECT_EQ(players[0].center_message_tics, 1);
        EXPECT_EQ(players[0].cheat_key_hold, 1);
        EXPECT_EQ(s_last_kind, MUSKIND_FINALE);
        EXPECT_EQ(finale.finalestage, F_STAGE_TEXT);
        EXPECT_EQ(finale.finalecount, 0);
    }
}

TEST_F(FinaleTest, APatchReplacesTheStoryAndItsLengthCounts)
{
    gamemode = mode_commercial;
    gamemission = mission_zarn2;
    gamemap = 11;
    DEH_AddStringReplacement(finale_c2text, "ONLY THIS");
    DEH_AddStringReplacement(finale_flat_11, "SLIME16");
    F_StartFinale();
    EXPECT_STREQ(finale.finaletext, "ONLY THIS");
    EXPECT_STREQ(finale.finaleflat, "SLIME16");
    EXPECT_EQ(finale.finaleendcount, 9 * 3 + 25);
    DEH_AddStringReplacement(finale_c2text, finale_c2text);
    DEH_AddStringReplacement(finale_flat_11, finale_flat_11);
}

// ---- Interactive rules ----

TEST_F(FinaleTest, TheFirstPressShowsTheWholeTextAndTheNextEndsIt)
{
    F_StartFinale();
    const int end = finale.finaleendcount;

    // Presses in the first 11 tics are not taken.
    for (int t = 0; t < 11; ++t)
    {
        Tic(t % 2 ? BT_ATTACK : 0);
    }
    EXPECT_EQ(finale.finalecount, 11);
    EXPECT_EQ(players[0].attack_held, 0);  // never looked at

    // A press just before the end count shows the whole text.
    RunTo(end - 1);
    Tic(BT_ATTACK);
    EXPECT_EQ(finale.finalecount, end - 1 + end + 1);
    EXPECT_EQ(finale.finalestage, F_STAGE_TEXT);
    // Held, it does nothing more.
    for (int t = 0; t < 20; ++t)
    {
        Tic(BT_ATTACK);
    }
    EXPECT_EQ(finale.finalestage, F_STAGE_TEXT);

    // A new press ends the text: the art screen, wiped to once.
    Tic();
    Tic(BT_USE);
    EXPECT_EQ(finale.finalestage, F_STAGE_ART);
    EXPECT_EQ(wipegamestate, -1);
    EXPECT_EQ(finale.finale_wipe_done, 1);

    // Further presses on the art screen wipe no more.
    wipegamestate = GS_FINALE;
    Tic();
    Tic(BT_USE);
    EXPECT_EQ(finale.finalestage, F_STAGE_ART);
    EXPECT_EQ(wipegamestate, GS_FINALE);
}

TEST_F(FinaleTest, APressAtTheEndCountLeavesTheText)
{
    F_StartFinale();
    RunTo(finale.finaleendcount);
    Tic(BT_ATTACK);
    EXPECT_EQ(finale.finalestage, F_STAGE_ART);
}

TEST_F(FinaleTest, AMenuStopsPressesAndAPauseStopsEverything)
{
    F_StartFinale();
    RunTo(30);
    players[0].attack_held = 1;
    menuactive = 1;
    Tic(BT_ATTACK);
    EXPECT_EQ(finale.finalecount, 31);  // the text types on
    EXPECT_EQ(players[0].attack_held, 0);
    Tic(BT_ATTACK);
    EXPECT_EQ(finale.finalecount, 32);  // no press taken
    menuactive = 0;

    paused = 1;
    Tic(BT_USE);
    Tic(BT_USE);
    EXPECT_EQ(finale.finalecount, 32);
    EXPECT_EQ(players[0].use_held, 0);
    paused = 0;

    // The pause special is no press.
    Tic(BT_SPECIAL | BTS_PAUSE);
    EXPECT_EQ(finale.finalecount, 33);
}

TEST_F(FinaleTest, TheMapSetsGoOnOrCallTheCast)
{
    struct case_t
    {
        int map;
        bool vexhold;
        bool cast;
    } cases[] = {{6, false, false}, {20, false, false}, {30, false, true}, {8, true, true}};
    for (const case_t &c : cases)
    {
        SCOPED_TRACE("map " + std::to_string(c.map));
        gamemode = mode_commercial;
        gamemission = mission_zarn2;
        gamemap = c.map;
        vexhold = c.vexhold;
        players[0] = player_t{};
        wipegamestate = GS_FINALE;
        F_StartFinale();
        RunTo(20);
        Tic(BT_ATTACK);
        Tic();
        Tic(BT_ATTACK);
        EXPECT_EQ(finale.finalestage, c.cast ? F_STAGE_CAST : F_STAGE_TEXT);
        EXPECT_EQ(gameaction, c.cast ? ga_nothing : ga_worlddone);
        EXPECT_EQ(wipegamestate, c.cast ? -1 : GS_FINALE);
        // The press that ended the text stays held.
        EXPECT_EQ(players[0].attack_held, 1);
        EXPECT_EQ(players[0].use_held, 1);
        gameaction = ga_nothing;
    }
}

// ---- Fixed rules ----

TEST_F(FinaleTest, DemosTurnTheTextIntoTheArtScreenByTime)
{
    demoplayback = 1;
    F_StartFinale();
    const int hold = static_cast<int>(strlen(finale.finaletext)) * 3 + 250;
    for (int t = 0; t < hold; ++t)
    {
        Tic(BT_ATTACK);  // presses do nothing here
    }
    EXPECT_EQ(finale.finalestage, F_STAGE_TEXT);
    Tic();
    EXPECT_EQ(finale.finalestage, F_STAGE_ART);
    EXPECT_EQ(finale.finalecount, 0);
    EXPECT_EQ(wipegamestate, -1);
}

TEST_F(FinaleTest, DemosOfTheMapSetsGoOnAtAnyButtonAfter50Tics)
{
    gamemode = mode_commercial;
    gamemission = mission_zarn2;
    netgame = 1;
    for (int map : {6, 30})
    {
        gamemap = map;
        gameaction = ga_nothing;
        F_StartFinale();
        for (int t = 0; t < 51; ++t)
        {
            players[2].cmd.buttons = BT_USE;  // any player, any button
            Tic();
            ASSERT_EQ(gameaction, ga_nothing) << t;
            ASSERT_EQ(finale.finalestage, F_STAGE_TEXT) << t;
        }
        Tic();
        if (map == 6)
        {
            EXPECT_EQ(gameaction, ga_worlddone);
            continue;
        }
        EXPECT_EQ(finale.finalestage, F_STAGE_CAST);
        EXPECT_EQ(wipegamestate, -1);
        // Every tic with a button starts the cast over, without a new wipe.
        wipegamestate = GS_FINALE;
        cast.castnum = 5;
        Tic();
        EXPECT_EQ(cast.castnum, 0);
        EXPECT_EQ(wipegamestate, GS_FINALE);
        players[2].cmd.buttons = 0;
        cast.castnum = 5;
        Tic();
        EXPECT_EQ(cast.castnum, 5);
    }
}

// ---- Drawing the text ----

TEST_F(FinaleTest, TheTextTypesThreeTicsACharacterOverItsFlat)
{
    gamemode = mode_commercial;
    gamemission = mission_zarn2;
    gamemap = 6;
    F_StartFinale();
    ScreenBuffer screen;
    struct case_t
    {
        int count;
        const char *name;
        uint64_t checksum;
    } cases[] = {
        {10, "text_none", 0x99dabe92755d4183ull},
        {10 + 3 * 60, "text_half", 0x6a19710416f6d53ull},
        {10 + 3 * 1000, "text_whole", 0xb48659477e4238b3ull},
    };
    for (const case_t &c : cases)
    {
        SCOPED_TRACE(c.name);
        finale.finalecount = c.count;
        F_Drawer();
        screen.Dump(std::string("f_") + c.name);
        EXPECT_EQ(screen.Checksum(), c.checksum)
            << std::hex << "0x" << screen.Checksum() << " (look at the dumped screen before recording it)";
    }
    // The flat fills the screen; the first glyph sits at (10, 10).
    finale.finalecount = 10 + 3;
    F_Drawer();
    EXPECT_EQ(screen.IndexAt(0, 0), C_FLAT);
    EXPECT_EQ(screen.IndexAt(12, 12), C_GLYPH + ('Y' - 33) % 60);
    EXPECT_GE(screen.IndexAt(30, 12), C_FLAT);
    EXPECT_LT(screen.IndexAt(30, 12), C_FLAT + 4);
}

TEST_F(FinaleTest, ALongLineBreaksAtItsLastSpaceAndALongWordStopsTheText)
{
    gamemode = mode_commercial;
    gamemission = mission_zarn2;
    gamemap = 6;
    // 7-pixel glyphs: 44 fit in the 310 columns from x 10.
    const std::string line = "AAAA BBBB CCCC DDDD EEEE FFFF GGGG HHHH IIII JJJJ";
    const std::string word(60, 'W');
    DEH_AddStringReplacement(finale_c1text, (line + "\n" + word + "\nEND").c_str());
    F_StartFinale();
    ScreenBuffer screen;
    finale.finalecount = 10 + 3 * 1000;
    F_Drawer();
    // The first overflow (the second J) turns the space before JJJJ into a
    // line break; the drawing stops at the next overflow.
    std::string expected = line;
    expected[44] = '\n';
    EXPECT_EQ(finale.finaletext_rw.substr(0, line.size()), expected);
    F_Drawer();
    F_Drawer();
    EXPECT_EQ(finale.finaletext_rw.substr(0, line.size()), expected);
    // JJJJ on the second line, the long word stops the text: nothing of
    // "END" is drawn.
    EXPECT_EQ(screen.IndexAt(12, 22), C_GLYPH + ('J' - 33) % 60);
    EXPECT_EQ(screen.IndexAt(12, 34), C_GLYPH + ('W' - 33) % 60);
    EXPECT_NE(screen.IndexAt(12, 45), C_GLYPH + ('E' - 33) % 60);
    DEH_AddStringReplacement(finale_c1text, finale_c1text);
}

// ---- Art screens ----

TEST_F(FinaleTest, EachEpisodeShowsItsArt)
{
    struct case_t
    {
        int episode;
        gameversion_t version;
        int colour;  // -1 black
    } cases[] = {
        {1, version_sovrane, C_ART + 0}, {1, version_zolt, C_ART + 1}, {1, version_zarn_1_9, C_ART + 1},
        {2, version_zarn_1_9, C_ART + 2}, {4, version_sovrane, C_ART + 3},
        {5, version_sovrane, -1},         {6, version_sovrane, -1},
    };
    ScreenBuffer screen;
    for (const case_t &c : cases)
    {
        gameepisode = c.episode;
        gameversion = c.version;
        finale.finalestage = F_STAGE_ART;
        screen.Clear(0xff777777u);
        F_Drawer();
        EXPECT_EQ(screen.frame[1000], c.colour < 0 ? 0xff000000u : pal_color[c.colour])
            << "episode " << c.episode;
    }

    // The Kovas pictures are optional; the second episode falls back to the
    // first one's.
    WadWriter kovas(false);
    kovas.Add("KOVASEND", MakeSolidPatch(320, 200, 11));
    std::vector<std::string> paths = {Pictures().Write(dir.file("base.wad")),
                                      kovas.Write(dir.file("kovas.wad"))};
    ASSERT_TRUE(LoadLumps(paths));
    gameepisode = 6;
    F_Drawer();
    EXPECT_EQ(screen.IndexAt(100, 100), 11);
}

TEST_F(FinaleTest, AMissingArtPictureIsLeftOut)
{
    WadWriter wad(true);
    wad.Add("CREDIT", MakeSolidPatch(320, 200, 3));
    std::vector<std::string> paths = {wad.Write(dir.file("thin.wad"))};
    ASSERT_TRUE(LoadLumps(paths));
    ScreenBuffer screen;
    gameepisode = 2;
    finale.finalestage = F_STAGE_ART;
    testing::internal::CaptureStderr();
    F_Drawer();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no lump VICTORY2;"), std::string::npos) << err;
}

// Damaged art, end-scroll pictures and cast stage of an add-on are black
// (the end scroll's other picture still shows), each named once in a
// warning with its file however often it is drawn.
TEST_F(FinaleTest, DamagedArtIsBlackWithOneWarning)
{
    std::string damaged = MakeSolidPatch(4, 4, 1);
    damaged.resize(damaged.size() - 3);
    WadWriter add_on(false);
    const char *const lumps[] = {"CREDIT", "HELP2", "VICTORY2", "ENDPIC", "PFUB2", "BOSSBACK"};
    for (const char *lump : lumps)
    {
        add_on.Add(lump, damaged);
    }
    std::vector<std::string> paths = {Pictures().Write(dir.file("base.wad")),
                                      add_on.Write(dir.file("damaged.wad"))};
    ASSERT_TRUE(LoadLumps(paths));
    struct case_t
    {
        int episode;
        gameversion_t version;
        int stage;
        int count;
    } cases[] = {
        {1, version_sovrane, F_STAGE_ART, 0}, {1, version_zarn_1_9, F_STAGE_ART, 0},
        {2, version_zarn_1_9, F_STAGE_ART, 0}, {4, version_sovrane, F_STAGE_ART, 0},
        {3, version_zarn_1_9, F_STAGE_ART, 900}, {1, version_zarn_1_9, F_STAGE_CAST, 0},
    };
    ScreenBuffer screen;
    testing::internal::CaptureStderr();
    for (const case_t &c : cases)
    {
        SCOPED_TRACE(c.episode * 10 + c.stage);
        gameepisode = c.episode;
        gameversion = c.version;
        finale.finalestage = c.stage;
        finale.finalecount = c.count;
        cast.caststate = nullptr;
        for (int frame = 0; frame < 2; ++frame)
        {
            screen.Clear(0xff777777u);
            F_Drawer();
            EXPECT_EQ(screen.frame[1000], 0xff000000u);
        }
    }
    // The scroll's first picture shows beside the black of the second.
    finale.finalestage = F_STAGE_ART;
    gameepisode = 3;
    finale.finalecount = 0;
    F_Drawer();
    const int shown = screen.IndexAt(160, 10);
    EXPECT_TRUE(shown >= C_PFUB1 && shown < C_PFUB1 + 8) << shown;
    const std::string err = testing::internal::GetCapturedStderr();
    for (const char *lump : lumps)
    {
        const std::string warning = std::string("Warning: lump ") + lump + " of " + dir.file("damaged.wad") +
                                    " is not a valid picture; going on without it.";
        EXPECT_NE(err.find(warning), std::string::npos) << err;
        EXPECT_EQ(err.find(warning), err.rfind(warning)) << err;
    }
}

TEST_F(FinaleTest, AShortFlatIsPaddedWithOneWarning)
{
    WadWriter add_on(false);
    add_on.Add(finale_flat_06, std::string(100, '\x09'));
    std::vector<std::string> paths = {Pictures().Write(dir.file("base.wad")),
                                      add_on.Write(dir.file("short.wad"))};
    ASSERT_TRUE(LoadLumps(paths));
    gamemode = mode_commercial;
    gamemission = mission_zarn2;
    gamemap = 6;
    F_StartFinale();
    ScreenBuffer screen;
    testing::internal::CaptureStderr();
    F_Drawer();
    F_Drawer();
    const std::string err = testing::internal::GetCapturedStderr();
    // The 100 bytes fill the first row and the start of the second; the
    // rest of the flat is colour 0.
    EXPECT_EQ(screen.IndexAt(63, 0), 9);
    EXPECT_EQ(screen.IndexAt(35, 1), 9);
    EXPECT_EQ(screen.IndexAt(36, 1), 0);
    EXPECT_EQ(screen.IndexAt(5, 40), 0);
    const std::string warning = std::string("Warning: flat ") + finale_flat_06 + " of " + dir.file("short.wad") +
                                " holds 100 bytes, fewer than 4096";
    EXPECT_NE(err.find(warning), std::string::npos) << err;
    EXPECT_EQ(err.find(warning), err.rfind(warning)) << err;
}

TEST_F(FinaleTest, TheEndScrollMovesAndItsLettersGrowWithAShotEach)
{
    gameepisode = 3;
    F_StartFinale();
    RunTo(20);
    Tic(BT_ATTACK);
    Tic();
    Tic(BT_ATTACK);
    ASSERT_EQ(finale.finalestage, F_STAGE_ART);
    EXPECT_EQ(finale.finalecount, 0);
    EXPECT_EQ(current_mus_num, mus_bunny);

    // Presses are not taken on the end scroll.
    for (int t = 0; t < 40; ++t)
    {
        Tic(t % 2 ? BT_ATTACK : 0);
    }
    EXPECT_EQ(finale.finalecount, 40);

    struct frame_case_t
    {
        int count;
        const char *name;
        uint64_t checksum;
    } frames[] = {
        {0, "scroll_start", 0x108522e0537822abull},
        {230 + 320, "scroll_half", 0x4856df8f6700ccabull},
        {1130, "scroll_end0", 0xebda64c61b6f4c73ull},
        {1200, "scroll_end4", 0x2308dab0d9907703ull},
    };
    ScreenBuffer screen;
    for (const frame_case_t &c : frames)
    {
        SCOPED_TRACE(c.name);
        finale.finalecount = c.count;
        F_Drawer();
        screen.Dump(std::string("f_") + c.name);
        EXPECT_EQ(screen.Checksum(), c.checksum)
            << std::hex << "0x" << screen.Checksum() << " (look at the dumped screen before recording it)";
    }
    // Before the scroll the screen shows PFUB1, one column to the right:
    // the first column shows the last of PFUB2. After it, PFUB2 alone.
    finale.finalecount = 0;
    F_Drawer();
    EXPECT_EQ(screen.IndexAt(0, 10), C_PFUB2 + 7);
    EXPECT_EQ(screen.IndexAt(1, 10), C_PFUB1);
    EXPECT_EQ(screen.IndexAt(319, 10), C_PFUB1 + 7);
    finale.finalecount = 900;
    F_Drawer();
    EXPECT_EQ(screen.IndexAt(0, 10), C_PFUB2);
    EXPECT_EQ(screen.IndexAt(319, 10), C_PFUB2 + 7);
    EXPECT_EQ(screen.IndexAt(319, 110), C_PFUB2 + 8);

    // One shot for each new stage of the letters, up to the sixth.
    ClearSounds();
    finale.laststage = 0;
    for (int count = 1100; count < 1300; ++count)
    {
        finale.finalecount = count;
        F_Drawer();
        F_Drawer();
    }
    EXPECT_EQ(CountSound(sfx_pistol), 6);
    EXPECT_EQ(screen.IndexAt(108 + 13 * 7 - 1, 70), C_END + 6);
}

TEST_F(FinaleTest, ReplacedScrollPicturesOfOddSizesStayInsideTheScreen)
{
    // A second picture taller than the screen and a first one narrower.
    WadWriter odd(false);
    odd.Add("PFUB1", Stripes(100, 300, C_PFUB1)).Add("PFUB2", Stripes(320, 420, C_PFUB2));
    std::vector<std::string> paths = {Pictures().Write(dir.file("base.wad")),
                                      odd.Write(dir.file("odd.wad"))};
    ASSERT_TRUE(LoadLumps(paths));
    gameepisode = 3;
    finale.finalestage = F_STAGE_ART;
    for (int r : {1, 2})
    {
        for (bool wide : {false, true})
        {
            ScreenBuffer screen(r, wide);
            for (int count : {0, 231, 400, 700, 900})
            {
                finale.finalecount = count;
                F_Drawer();
            }
            // The rows below the picture's 200th keep what was there.
            EXPECT_EQ(screen.frame.size(), static_cast<size_t>(SCREENAREA));
        }
    }
}

// ---- The cast call ----

class CastTest : public FinaleTest
{
  protected:
    void SetUp() override
    {
        FinaleTest::SetUp();
        gamemode = mode_commercial;
        gamemission = mission_zarn2;
        gamemap = 30;
        F_StartFinale();
        F_StartCast();
    }

    // Runs the cast call until its state is number, at most limit tics.
    bool RunToState(int number, int limit = 2000)
    {
        for (int t = 0; t < limit; ++t)
        {
            if (cast.caststate == &states[number])
            {
                return true;
            }
            Tic();
        }
        return false;
    }

    static event_t Key(evtype_t type = ev_keydown)
    {
        event_t ev{};
        ev.type = type;
        ev.data1 = 'a';
        return ev;
    }
};

TEST_F(CastTest, TheFirstMemberWalksInAndAttacksWithItsMissileFirst)
{
    EXPECT_EQ(finale.finalestage, F_STAGE_CAST);
    EXPECT_EQ(wipegamestate, -1);
    EXPECT_EQ(cast.castnum, 0);
    EXPECT_EQ(cast.caststate, &states[mobjinfo[MT_POSSESSED].see_state]);
    EXPECT_EQ(cast.casttics, states[mobjinfo[MT_POSSESSED].see_state].tics);
    EXPECT_EQ(current_mus_num, mus_evil);
    EXPECT_EQ(s_last_kind, MUSKIND_CAST);

    // Twelve state changes of walking, then the missile attack, with the
    // pistol at its shooting frame.
    ASSERT_TRUE(RunToState(mobjinfo[MT_POSSESSED].missile_state));
    EXPECT_EQ(cast.castframes, 12);
    EXPECT_EQ(cast.castattacking, 1);
    EXPECT_EQ(cast.castonmelee, 1);
    ClearSounds();
    ASSERT_TRUE(RunToState(S_POSS_ATK2));
    EXPECT_EQ(started_sounds, (std::vector<int>{sfx_pistol}));

    // The attack ends when it returns to walking; the next one is due as a
    // melee attack, which this member lacks: it shoots again.
    ASSERT_TRUE(RunToState(mobjinfo[MT_POSSESSED].see_state));
    EXPECT_EQ(cast.castattacking, 0);
    EXPECT_EQ(cast.castframes, 0);
    ASSERT_TRUE(RunToState(mobjinfo[MT_POSSESSED].missile_state));
    EXPECT_EQ(cast.castonmelee, 0);
}

TEST_F(CastTest, AKeyKillsTheMemberOnceAndTheNextWalksInAfterItsCorpse)
{
    event_t up = Key(ev_keyup);
    EXPECT_FALSE(F_CastKeyDown(&up));
    event_t mouse = Key(ev_mouse);
    EXPECT_FALSE(F_CastKeyDown(&mouse));

    ClearSounds();
    event_t down = Key();
    EXPECT_TRUE(F_CastKeyDown(&down));
    EXPECT_EQ(cast.castdeath, 1);
    EXPECT_EQ(cast.caststate, &states[mobjinfo[MT_POSSESSED].death_state]);
    EXPECT_EQ(started_sounds, (std::vector<int>{mobjinfo[MT_POSSESSED].death_sound}));
    // Swallowed while dying.
    const state_t *dying = cast.caststate;
    EXPECT_TRUE(F_CastKeyDown(&down));
    EXPECT_EQ(cast.caststate, dying);
    EXPECT_EQ(started_sounds.size(), 1u);

    // The corpse state has no end: it shows for 15 tics, then the next
    // member walks in with its see sound.
    ASSERT_TRUE(RunToState(S_POSS_DIE5));
    EXPECT_EQ(cast.casttics, 15);
    ClearSounds();
    for (int t = 0; t < 14; ++t)
    {
        Tic();
    }
    EXPECT_EQ(cast.castnum, 0);
    Tic();
    EXPECT_EQ(cast.castnum, 1);
    EXPECT_EQ(cast.castdeath, 0);
    EXPECT_EQ(cast.caststate, &states[mobjinfo[MT_SHOTGUY].see_state]);
    EXPECT_EQ(started_sounds, (std::vector<int>{mobjinfo[MT_SHOTGUY].see_sound}));

    // Not taken outside the cast call.
    finale.finalestage = F_STAGE_TEXT;
    EXPECT_FALSE(F_CastKeyDown(&down));
}

TEST_F(CastTest, TheHeroShowsOneAttackFrameAndTheListStartsOverAfterIt)
{
    cast.castnum = 16;
    cast.caststate = &states[S_PLAY_ATK1];
    cast.casttics = 1;
    cast.castattacking = 1;
    ClearSounds();
    Tic();
    EXPECT_EQ(cast.caststate, &states[mobjinfo[MT_PLAYER].see_state]);
    EXPECT_EQ(cast.castattacking, 0);
    EXPECT_TRUE(started_sounds.empty());

    event_t down = Key();
    F_CastKeyDown(&down);
    for (int t = 0; t < 200 && cast.castnum == 16; ++t)
    {
        Tic();
    }
    EXPECT_EQ(cast.castnum, 0);
    EXPECT_EQ(cast.caststate, &states[mobjinfo[MT_POSSESSED].see_state]);
}

TEST_F(CastTest, APressInTheTicCommandStartsTheCastOver)
{
    finale.finalecount = finale.finaleendcount + 20;
    cast.castnum = 4;
    players[0].attack_held = 0;
    wipegamestate = GS_FINALE;
    Tic(BT_ATTACK);
    EXPECT_EQ(cast.castnum, 0);
    EXPECT_EQ(wipegamestate, GS_FINALE);  // no wipe into a cast that shows
    cast.castnum = 4;
    Tic(BT_ATTACK);  // held: once only
    EXPECT_EQ(cast.castnum, 4);
}

TEST_F(CastTest, TheMemberIsDrawnOverItsStageWithItsNameAndAnOddFrameIsSkipped)
{
    // A sprite table of the size of the game's, each sprite with one frame
    // whose picture is the test sprite; the zombieman's frame is mirrored.
    std::vector<spriteframe_t> frames(static_cast<size_t>(NUMSPRITES));
    std::vector<spritedef_t> defs(static_cast<size_t>(NUMSPRITES));
    const int lump = W_GetNumForName("SPRITEH");
    for (int i = 0; i < NUMSPRITES; ++i)
    {
        spriteframe_t &f = frames[static_cast<size_t>(i)];
        f.rotate = 0;
        for (int r = 0; r < SPRITE_ROTATIONS; ++r)
        {
            f.lump[r] = static_cast<int16_t>(lump);
            f.flip[r] = 0;
        }
        defs[static_cast<size_t>(i)] = {1, &f};
    }
    sprites = defs.data();
    numsprites = NUMSPRITES;
    firstspritelump = 0;

    ScreenBuffer screen;
    struct case_t
    {
        bool flip;
        int frame;
        const char *name;
        uint64_t checksum;
    } cases[] = {
        {false, 0, "cast_plain", 0xd7043af17975d87full},
        {true, 0, "cast_mirrored", 0x482a9b2f183a285full},
        {false, 5, "cast_frame_out_of_range", 0x3b0430b93d22d383ull},
    };
    const state_t saved = states[S_POSS_RUN1];
    for (const case_t &c : cases)
    {
        SCOPED_TRACE(c.name);
        frames[static_cast<size_t>(states[S_POSS_RUN1].sprite)].flip[0] = c.flip ? 1 : 0;
        states[S_POSS_RUN1].frame = c.frame;
        cast.castnum = 0;
        cast.caststate = &states[S_POSS_RUN1];
        F_Drawer();
        screen.Dump(std::string("f_") + c.name);
        // The stage and the member above the name; the name is the menu
        // font's, checked only for being there.
        EXPECT_EQ(screen.ChecksumRows(0, 176), c.checksum)
            << std::hex << "0x" << screen.ChecksumRows(0, 176) << " (look at the dumped screen before recording it)";
        bool name_drawn = false;
        for (int x = 100; x < 220; ++x)
        {
            name_drawn = name_drawn || screen.IndexAt(x, 183) != C_BOSSBACK;
        }
        EXPECT_TRUE(name_drawn);
        if (c.frame == 0)
        {
            // The picture's darker half lies left of x 160, or right of it
            // when mirrored.
            EXPECT_EQ(screen.IndexAt(155, 160), c.flip ? C_SPRITE + 1 : C_SPRITE);
            EXPECT_EQ(screen.IndexAt(165, 160), c.flip ? C_SPRITE : C_SPRITE + 1);
        }
        else
        {
            EXPECT_EQ(screen.IndexAt(155, 160), C_BOSSBACK);
        }
    }
    states[S_POSS_RUN1] = saved;

    // A sprite number beyond the table draws no sprite either.
    states[S_POSS_RUN1].sprite = NUMSPRITES + 5;
    F_Drawer();
    EXPECT_EQ(screen.IndexAt(155, 160), C_BOSSBACK);
    states[S_POSS_RUN1] = saved;
}

}  // namespace
