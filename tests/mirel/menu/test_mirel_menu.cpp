// The Mirel menu framework and classic pages, driven by events on the
// Mirel sample IWAD: opening and closing, cursor moves over spacers and
// wrapping, letters, back and page keys, a new game of each class with the
// skill labels of its row, network refusals, the screen-size and volume
// handlers, gamma wrapping, help screens, the pointer's hover test and
// wheel, gamepad keys, binding captures, and drawn frames (title, cursor,
// slider, shading) with out-of-range settings.

#include <algorithm>
#include <ostream>

#include "i_gamma.h"
#include "i_pal.h"
#include "d_loop.h"
#include "in_lude.h"
#include "m_random.h"
#include "p_mapinfo.h"
#include "sv_save.h"
#include "mirel_menu_fixture.h"
#include "v_trans.h"
#include "w_wad.h"

namespace
{

using MirelMenu = MirelMenuTest;

TEST_F(MirelMenu, ActivateOpensTheMainPageAndNavigationMovesOverItsItems)
{
    EXPECT_FALSE(Key(KEY_DOWNARROW));  // closed: not the menu's
    ASSERT_TRUE(Key(KEY_ESCAPE));
    EXPECT_TRUE(MenuActive);
    EXPECT_EQ(Page(), MENU_MAIN);
    EXPECT_EQ(CurrentItPos, 0);
    EXPECT_EQ(paused, 1);  // single play pauses

    Key(KEY_UPARROW);  // wraps to the bottom
    EXPECT_EQ(CurrentItPos, 4);
    Key(KEY_DOWNARROW);
    EXPECT_EQ(CurrentItPos, 0);
    // Letters find the next item beginning with them, case-insensitively.
    EXPECT_TRUE(Key('g', 'g'));
    EXPECT_EQ(CurrentItPos, 2);
    EXPECT_TRUE(Key('q', 'q'));
    EXPECT_EQ(CurrentItPos, 4);
    EXPECT_FALSE(Key('z', 'z'));

    // Forward on a page item opens its page; back returns; the page keeps
    // its item.
    Key('g', 'g');
    Key(KEY_ENTER);
    EXPECT_EQ(Page(), MENU_FILES);
    Key(KEY_BACKSPACE);
    EXPECT_EQ(Page(), MENU_MAIN);
    EXPECT_EQ(CurrentItPos, 2);

    // Escape closes the main page whatever menu_esc_key says; elsewhere
    // menu_esc_key turns it into the back key.
    menu_esc_key = 1;
    Key(KEY_ENTER);
    Key(KEY_ESCAPE);
    EXPECT_TRUE(MenuActive);
    EXPECT_EQ(Page(), MENU_MAIN);
    Key(KEY_ESCAPE);
    EXPECT_FALSE(MenuActive);
    EXPECT_EQ(paused, 0);
}

TEST_F(MirelMenu, CursorSkipsSpacersAndStartsFromTheEndsWithoutASelection)
{
    SetMenu(MENU_OPTIONS2);
    MenuActive = 1;
    CurrentItPos = -1;
    Key(KEY_DOWNARROW);
    EXPECT_EQ(CurrentItPos, 0);
    Key(KEY_DOWNARROW);
    EXPECT_EQ(CurrentItPos, 2);
    Key(KEY_DOWNARROW);
    EXPECT_EQ(CurrentItPos, 4);
    Key(KEY_DOWNARROW);
    EXPECT_EQ(CurrentItPos, 0);
    CurrentItPos = -1;
    Key(KEY_UPARROW);
    EXPECT_EQ(CurrentItPos, 4);

    // Page keys on a page that does not turn with them: consumed, no change.
    EXPECT_TRUE(Key(KEY_PGDN));
    EXPECT_EQ(Page(), MENU_OPTIONS2);
}

struct class_case_t
{
    int item;        // on the class page
    int expected;    // class given, or -1 for the random draw
    int skill;
    const char *label;  // the skill page's label of that skill
    int skill_x;
};

void PrintTo(const class_case_t &c, std::ostream *os)
{
    static const char *const names[] = {"fighter", "cleric", "mage"};
    *os << (c.expected >= 0 ? names[c.expected] : "random");
}

class NewGame : public MirelMenuTest, public ::testing::WithParamInterface<class_case_t>
{
};

TEST_P(NewGame, ClassAndSkillStartANewGame)
{
    const class_case_t c = GetParam();
    Key(KEY_ESCAPE);
    Key(KEY_ENTER);  // NEW GAME
    ASSERT_EQ(Page(), MENU_CLASS);
    CurrentItPos = c.item;
    Key(KEY_ENTER);
    ASSERT_EQ(Page(), MENU_SKILL);
    EXPECT_EQ(SkillMenu.x, c.skill_x);
    EXPECT_STREQ(SkillMenu.items[c.skill].text, c.label);
    mk_rand_seed = 12345;
    CurrentItPos = c.skill;
    Key(KEY_ENTER);
    EXPECT_FALSE(MenuActive);
    EXPECT_EQ(gameaction, ga_newgame);
    EXPECT_EQ(TempSkill, c.skill);
    const int expected =
        c.expected >= 0 ? c.expected : static_cast<int>(((12345u * 214013u + 2531011u) >> 17) % 3);
    EXPECT_EQ(PlayerClass[consoleplayer], expected);
}

INSTANTIATE_TEST_SUITE_P(
    EachClass, NewGame,
    ::testing::Values(class_case_t{0, 0, 0, "SQUIRE", 120}, class_case_t{1, 1, 3, "CARDINAL", 116},
                      class_case_t{2, 2, 4, "ARCHIMAGE", 112},
                      class_case_t{3, -1, 1, "YELLOWBELLIES-R-US", 38}));

TEST_F(MirelMenu, NetworkGamesRefuseNewGamesLoadsAndEndingWithALockedMessage)
{
    netgame = 1;
    Key(KEY_ESCAPE);
    Key(KEY_ENTER);  // NEW GAME
    EXPECT_FALSE(MenuActive);
    EXPECT_STREQ(players[0].message, "YOU CAN'T START A NEW GAME IN NETPLAY!");
    EXPECT_EQ(players[0].message_lock, 1);
    EXPECT_EQ(players[0].message_tics, 140);

    EXPECT_TRUE(Key(KEY_F3));  // load key
    EXPECT_FALSE(MenuActive);
    EXPECT_STREQ(players[0].message, "YOU CAN'T LOAD A GAME IN NETPLAY!");

    // A locked message is written even with messages off.
    msg_show = 0;
    InGame();
    EXPECT_TRUE(Key(KEY_F7));  // end-game key
    EXPECT_STREQ(players[0].message, "YOU CAN'T END A GAME IN NETPLAY!");
    EXPECT_FALSE(askforquit);
}

TEST_F(MirelMenu, ScreenSizeStepsSkipElevenWithoutWideScreen)
{
    const struct
    {
        int from, option, widescreen, to;
    } cases[] = {{12, 0, 0, 10}, {10, 1, 0, 12}, {10, 1, 3, 11}, {3, 0, 0, 3}, {13, 1, 0, 13},
                 {4, 0, 0, 3}};
    for (const auto &c : cases)
    {
        dp_screen_size = c.from;
        vid_widescreen = c.widescreen;
        setsizeneeded = 0;
        SCScreenSize(c.option);
        EXPECT_EQ(dp_screen_size, c.to) << c.from << " " << c.option;
        EXPECT_EQ(setsizeneeded, c.from != c.to ? 1 : 0);
        if (c.from != c.to)
        {
            EXPECT_EQ(setblocks, c.to);
        }
    }
    vid_widescreen = 0;
}

TEST_F(MirelMenu, SlidersAndVolumesStayInTheirRanges)
{
    EXPECT_EQ(M_INT_Slider(40, 40, 1, false), 0);
    EXPECT_EQ(M_INT_Slider(0, 40, 0, false), 40);
    EXPECT_EQ(M_INT_Slider(15, 15, 1, true), 15);
    EXPECT_EQ(M_INT_Slider(0, 15, 0, true), 0);
    EXPECT_EQ(M_INT_Slider(7, 15, -1, true), 7);

    snd_MaxVolume = 15;
    SCSfxVolume(1);
    EXPECT_EQ(snd_MaxVolume, 15);
    SCSfxVolume(0);
    EXPECT_EQ(sfxVolume, 14);
    // A configuration value out of range comes back into it on the next step.
    snd_MusicVolume = 99;
    SCMusicVolume(1);
    EXPECT_EQ(snd_MusicVolume, 15);
    mouseSensitivity = -4;
    SCMouseSensi(0);
    EXPECT_EQ(mouseSensitivity, 0);
}

TEST_F(MirelMenu, GammaKeysWrapAndPostTheLevelsText)
{
    vid_gamma = 40;
    EXPECT_TRUE(Key(KEY_F11));
    EXPECT_EQ(vid_gamma, 0);
    EXPECT_STREQ(players[0].message, "GAMMA CORRECTION LEVEL 0.50");
    Key(KEY_F11);
    Key(KEY_F11);
    EXPECT_EQ(vid_gamma, 2);
    vid_gamma = 0;
    key_menu_gammad = 'g';
    EXPECT_TRUE(Key('g', 'g'));
    EXPECT_EQ(vid_gamma, 40);
    EXPECT_STREQ(players[0].message, gammalvls[40].message);
    // A locked message keeps the line.
    players[0].message_lock = 1;
    Key('g', 'g');
    EXPECT_EQ(vid_gamma, 39);
    EXPECT_STREQ(players[0].message, gammalvls[40].message);
    key_menu_gammad = 0;
}

TEST_F(MirelMenu, HelpScreensCycleAndEscapeLeavesThem)
{
    paused = 0;
    EXPECT_TRUE(Key(KEY_F1));
    EXPECT_TRUE(MenuActive);
    EXPECT_EQ(InfoType, 1);
    // The page covers the whole frame.
    Clear(0xFF204060u);
    MN_Drawer();
    EXPECT_NE(At(1, 1), 0xFF204060u);
    EXPECT_NE(At(318, 198), 0xFF204060u);
    Key('x', 'x');
    EXPECT_EQ(InfoType, 2);
    Key('x', 'x');
    EXPECT_EQ(InfoType, 3);
    Key('x', 'x');
    EXPECT_EQ(InfoType, 0);
    EXPECT_FALSE(MenuActive);
    EXPECT_EQ(paused, 0);

    Key(KEY_F1);
    Key(KEY_ESCAPE);
    EXPECT_EQ(InfoType, 0);
    EXPECT_FALSE(MenuActive);
}

TEST_F(MirelMenu, PointerSelectsTheItemUnderItAndNoneOutside)
{
    MN_ActivateMenu();
    // Main page: x 110, y 56, rows 20.
    const struct
    {
        int x, y, item;
    } cases[] = {{120, 60, 0}, {120, 56 + 20 * 3 + 5, 3}, {100, 60, -1}, {120, 50, -1},
                 {120, 56 + 20 * 5 + 1, -1}};
    for (const auto &c : cases)
    {
        menu_mouse_x = c.x;
        menu_mouse_y = c.y;
        EXPECT_EQ(MN_HoverItem(), c.item) << c.x << "," << c.y;
    }

    // Motion hands the selection to the pointer at the next tic; a left
    // click then acts on that item.
    menu_mouse_x = 120;
    menu_mouse_y = 56 + 20 * 2 + 3;
    EXPECT_FALSE(Mouse(0, 3, 0));
    MN_Ticker();
    EXPECT_EQ(CurrentItPos, 2);
    EXPECT_TRUE(Mouse(1 << MOUSE_BIT_LEFT));
    EXPECT_EQ(Page(), MENU_FILES);

    // Outside every item the selection stays for the keyboard, and a click
    // is not the menu's.
    const int kept = CurrentItPos;
    EXPECT_GE(kept, 0);
    menu_mouse_x = 5;
    Mouse(0, 2, 0);
    MN_Ticker();
    EXPECT_EQ(CurrentItPos, kept);
    EXPECT_FALSE(Mouse(1 << MOUSE_BIT_LEFT));
    // The right button goes back a page.
    EXPECT_TRUE(Mouse(1 << MOUSE_BIT_RIGHT));
    EXPECT_EQ(Page(), MENU_MAIN);
}

TEST_F(MirelMenu, HoverTestScalesWithResolutionAndWideScreen)
{
    frame_.reset();
    SetMirelScreen(2, true);
    frame_ = std::make_unique<test_frame_t>();
    ASSERT_GT(WIDESCREENDELTA, 0);
    MN_ActivateMenu();
    const int w = WIDESCREENDELTA;
    // Main page x 110, y 56; rows 40 screen pixels at resolution 2.
    const struct
    {
        int x, y, item;
    } cases[] = {{2 * (w + 110), 2 * 56, 0},          {2 * (w + 110), 2 * 56 + 40 * 3 + 1, 3},
                 {2 * (w + 110) - 1, 2 * 56 + 5, -1}, {2 * (w + 320 - 110) + 1, 2 * 56 + 5, -1},
                 {2 * (w + 200), 2 * 56 + 40 * 5 + 1, -1}};
    for (const auto &c : cases)
    {
        menu_mouse_x = c.x;
        menu_mouse_y = c.y;
        EXPECT_EQ(MN_HoverItem(), c.item) << c.x << "," << c.y;
    }
    frame_.reset();
    SetMirelScreen(1);
    frame_ = std::make_unique<test_frame_t>();
}

TEST_F(MirelMenu, WheelStepsSlidersAndTurnsRingPages)
{
    SetMenu(MENU_OPTIONS2);
    MenuActive = 1;
    CurrentItPos = 0;
    PointAt(0);
    snd_MaxVolume = 5;
    Mouse(1 << MOUSE_BIT_WHEELUP);
    EXPECT_EQ(snd_MaxVolume, 6);
    Mouse(1 << MOUSE_BIT_WHEELDOWN);
    EXPECT_EQ(snd_MaxVolume, 5);
    // Left and right step the slider too.
    Key(KEY_RIGHTARROW);
    EXPECT_EQ(snd_MaxVolume, 6);

    // The wheel on the load page turns the save pages.
    SetMenu(MENU_LOAD);
    CurrentItPos = 1;
    Mouse(1 << MOUSE_BIT_WHEELDOWN);
    EXPECT_EQ(savepage, 1);
    Mouse(1 << MOUSE_BIT_WHEELUP);
    EXPECT_EQ(savepage, 0);
    // The wheel with the menu closed is not the menu's.
    MenuActive = 0;
    EXPECT_FALSE(Mouse(1 << MOUSE_BIT_WHEELDOWN));
}

TEST_F(MirelMenu, WheelOverNoItemLeavesTheKeyboardItemAlone)
{
    // The keyboard's item stays selected while the pointer is elsewhere; the
    // wheel changes an item only with the pointer over one, and otherwise
    // turns the page ring (a page outside any ring stays).
    struct wheel_case_t
    {
        const char *name;
        int page;
        int item;
        bool over;
        int buttons;
        int *value;
        int value_after;
        int page_after;
    };
    const int down = 1 << MOUSE_BIT_WHEELDOWN;
    const int up = 1 << MOUSE_BIT_WHEELUP;
    const wheel_case_t cases[] = {
        {"volume slider under the pointer", MENU_OPTIONS2, 0, true, up, &snd_MaxVolume, 9,
         MENU_OPTIONS2},
        {"volume slider, pointer off", MENU_OPTIONS2, 0, false, down, &snd_MaxVolume, 8,
         MENU_OPTIONS2},
        {"fps item under the pointer", 9, 7, true, down, &vid_showfps, 1, 9},
        {"fps item, pointer off: the ring turns", 9, 7, false, down, &vid_showfps, 0, 10},
        {"fps item, pointer off, up: the ring turns", 9, 7, false, up, &vid_showfps, 0, 10},
    };
    for (const wheel_case_t &c : cases)
    {
        SCOPED_TRACE(c.name);
        SetMenu(c.page);
        MenuActive = 1;
        CurrentItPos = c.item;
        snd_MaxVolume = 8;
        vid_showfps = 0;
        if (c.over)
        {
            PointAt(c.item);
        }
        else
        {
            menu_mouse_x = menu_mouse_y = 1;
        }
        for (int turn = 0; turn < (c.over ? 1 : 3); ++turn)
        {
            Mouse(c.buttons);
        }
        EXPECT_EQ(*c.value, c.value_after);
        // (Three turns of a two-page ring end on the other page.)
        EXPECT_EQ(Page(), c.page_after);
    }
    vid_showfps = 0;
}

TEST_F(MirelMenu, GamepadMovesTheCursorAndItsMenuButtonOpens)
{
    joybmenu = 6;
    joybfire = 0;
    joybuse = 2;
    joybuttons_prev = joybuttons_blocked = 0;
    EXPECT_TRUE(Pad(1 << 6));
    EXPECT_TRUE(MenuActive);
    Pad(0);
    Pad(0, 0, 1);  // stick down
    EXPECT_EQ(CurrentItPos, 1);
    Pad(1 << 0);  // fire: forward
    EXPECT_EQ(Page(), MENU_MK_MAIN);
    Pad(0);
    Pad(1 << 2);  // use: back
    EXPECT_EQ(Page(), MENU_MAIN);
    // A held button acts once.
    Pad(1 << 2);
    EXPECT_EQ(Page(), MENU_MAIN);
    EXPECT_TRUE(MenuActive);
}

TEST_F(MirelMenu, BindingCapturesFollowTheRowsRules)
{
    int fwd1 = 'w', fwd2 = 0, back1 = 's', back2 = 'x', map1 = 'x', map2 = 0;
    keybind_t rows[] = {{100, 14, 0, &fwd1, &fwd2, 'w', 0, 0},
                        {101, 14, 1, &back1, &back2, 's', 0, 0},
                        {102, 14, 2, &map1, &map2, 'm', 0, 1}};
    keybinds = rows;
    numkeybinds = 3;
    MenuActive = 1;

    // A key bound elsewhere among the game keys moves; the automap's stays.
    KbdIsBinding = 1;
    keyToBind = 100;
    EXPECT_TRUE(Key('x', 'x'));
    EXPECT_FALSE(KbdIsBinding);
    EXPECT_EQ(fwd2, 'x');
    EXPECT_EQ(back2, 0);
    EXPECT_EQ(map1, 'x');
    // The row's first key again unbinds it; the second moves up.
    KbdIsBinding = 1;
    Key('w', 'w');
    EXPECT_EQ(fwd1, 'x');
    EXPECT_EQ(fwd2, 0);
    // Escape ends the capture without binding and goes on to the menu.
    KbdIsBinding = 1;
    EXPECT_FALSE(Key(KEY_ESCAPE) && KbdIsBinding);
    EXPECT_EQ(fwd1, 'x');

    // Gamepad: a button another action holds is taken from it.
    int button = 5;
    gamepadbind_t pad[] = {{2003, 25, 0, &button, 5}};
    gamepadbinds = pad;
    numgamepadbinds = 1;
    joybjump = 1;
    joybuttons_prev = 0;
    GamepadIsBinding = 1;
    joyToBind = 2003;
    EXPECT_TRUE(Pad(1 << 1));
    EXPECT_EQ(button, 1);
    EXPECT_EQ(joybjump, -1);
    EXPECT_FALSE(GamepadIsBinding);
    EXPECT_EQ(joybuttons_blocked & (1 << 1), 1 << 1);

    keybinds = nullptr;
    numkeybinds = 0;
    gamepadbinds = nullptr;
    numgamepadbinds = 0;
}

TEST_F(MirelMenu, DrawnPagesShowTheirPicturesCursorAndSliders)
{
    const pixel_t background = 0xFF204060u;
    Clear(background);
    MN_ActivateMenu();
    MN_Drawer();
    EXPECT_TRUE(DumpFrame("mirel_menu_main", frame_->pixels));
    // The title picture's frame at (88, 0) and the cursor left of item 0.
    EXPECT_NE(At(88, 0), background);
    bool cursor = false;
    for (int y = 55; y < 73; ++y)
    {
        cursor = cursor || At(84, y) != background;
    }
    EXPECT_TRUE(cursor);
    // The first label's glyphs lie at (110, 56) onwards.
    int drawn = 0;
    for (int x = 110; x < 200; ++x)
    {
        for (int y = 56; y < 70; ++y)
        {
            drawn += At(x, y) != background;
        }
    }
    EXPECT_GT(drawn, 100);

    // The volume page's knob sits by the volume.
    Clear(background);
    SetMenu(MENU_OPTIONS2);
    CurrentItPos = 2;
    snd_MaxVolume = 0;
    MN_Drawer();
    const pixel_t knob0 = At(72 + 28 + 3, 42 + 7 + 3);
    snd_MaxVolume = 15;
    Clear(background);
    MN_Drawer();
    EXPECT_TRUE(DumpFrame("mirel_menu_volume", frame_->pixels));
    EXPECT_NE(At(72 + 28 + 8 * 15 + 3, 42 + 7 + 3), At(72 + 28 + 8 * 15 + 3, 42 + 7 + 3 - 8));
    EXPECT_EQ(knob0, At(72 + 28 + 8 * 15 + 3, 42 + 7 + 3));

    // Shading darkens what lies under the page; out of range it is off.
    for (int shading : {4, 99})
    {
        dp_menu_shading = shading;
        shade_wait = INT_MIN;
        Clear(background);
        MN_Drawer();
        if (shading == 4)
        {
            EXPECT_NE(At(2, 199), background);
        }
        else
        {
            EXPECT_EQ(At(2, 199), background);
        }
    }
}

// The sample's big font is narrow enough for the longest labels: each
// label of every page in that font, drawn from the left edge, ends where
// the page's x leaves room for it (the random class's skills start at 38).
TEST_F(MirelMenu, EveryBigFontLabelFitsTheScreenFromItsPagesX)
{
    const pixel_t background = 0xFF204060u;
    const auto drawn_width = [&](const char *text) {
        Clear(background);
        MN_DrTextB(text, 0, 100);
        int right = 0;
        for (int x = 0; x < 320; ++x)
        {
            for (int y = 100; y < 120; ++y)
            {
                right = At(x, y) != background ? x + 1 : right;
            }
        }
        EXPECT_LT(right, 320) << text << " is wider than the screen";
        return right;
    };
    const auto check_page = [&](const menu_t &page) {
        for (int i = 0; i < page.itemCount; ++i)
        {
            if (page.items[i].text != nullptr)
            {
                EXPECT_LE(page.x + drawn_width(page.items[i].text), 320) << page.items[i].text;
            }
        }
    };
    MN_ActivateMenu();
    for (int pclass : {0, 1, 2, 4})
    {
        SCClass(pclass);
        check_page(SkillMenu);
    }
    EXPECT_GT(drawn_width("BLACK PLAGUE POSSESSES THEE"), 200);
    for (const menu_t *page : {&MainMenu, &ClassMenu, &OptionsMenu, &Options2Menu, &FilesMenu})
    {
        check_page(*page);
    }
}

TEST_F(MirelMenu, OutOfRangeSettingsDrawWithoutHarm)
{
    dp_screen_size = -20;
    menu_highlight = 9;
    snd_MusicVolume = 400;
    MN_ActivateMenu();
    SetMenu(MENU_OPTIONS2);
    for (int i = 0; i < 20; ++i)
    {
        MN_Ticker();
    }
    MN_Drawer();
    EXPECT_EQ(CurrentMenu->items[CurrentItPos].fade, 5);
    dp_screen_size = 11;
    menu_highlight = 1;
    snd_MusicVolume = 8;
}

// Third-party data may lack a picture: the menu goes on without it, and
// the lump is named once.
TEST_F(MirelMenu, AMissingMenuPictureIsLeftOut)
{
    StartMirelRenderer(MirelSample({"M_VLMR"}), dir_.file("less.wad"));
    MN_ActivateMenu();
    testing::internal::CaptureStderr();
    MN_Drawer();
    MN_Drawer();
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string warning = "no lump M_VLMR;";
    EXPECT_NE(err.find(warning), std::string::npos) << err;
    EXPECT_EQ(err.find(warning), err.rfind(warning)) << err;
}

// Maps 1 -> 2 -> 3 -> back to 1 by warp numbers 1, 2, 3 (map 3 is warp 3).
TEST_F(MirelMenu, LevelKeysTravelReloadAndRefuseWhereTheyMayNot)
{
    const int saved_count = MapCount;
    MapCount = 3;
    for (int map = 1; map <= 3; ++map)
    {
        MapInfo[map].warpTrans = static_cast<int16_t>(map);
        MapInfo[map].nextMap = static_cast<int16_t>(map == 3 ? 1 : map + 1);
    }
    key_prevlevel = 'p';
    key_reloadlevel = 0;
    key_reloadlevel2 = 'r';
    key_nextlevel = 'n';
    InGame();
    gameskill = 3;
    gameepisode = 1;

    struct
    {
        int map;
        int key;
        int action;
        int leave;  // map left for, or the new game's skill
    } cases[] = {
        {2, 'n', ga_completed, 3}, {2, 'p', ga_completed, 1}, {3, 'p', ga_completed, 2},
        {1, 'p', ga_completed, 1}, {3, 'n', ga_newgame, 3},   {2, 'r', ga_initnew, 3},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.map) + " " + static_cast<char>(c.key));
        gamemap = c.map;
        gameaction = ga_nothing;
        LeaveMap = 0;
        EXPECT_TRUE(Key(c.key, c.key));
        EXPECT_EQ(gameaction, c.action);
        EXPECT_EQ(c.action == ga_completed ? LeaveMap : TempSkill, c.leave);
    }
    EXPECT_EQ(TempMap, 2);

    // Demos allow only reload and next; network games none; nor outside a level.
    // A recording does not travel on: it starts over with a new game of
    // the next map (the demo-pause sweep plays that back).
    demorecording = 1;
    gamemap = 2;
    gameaction = ga_nothing;
    EXPECT_FALSE(Key('p', 'p'));
    EXPECT_TRUE(Key('n', 'n'));
    EXPECT_NE(gameaction, ga_completed);
    demorecording = 0;
    netgame = 1;
    gameaction = ga_nothing;
    EXPECT_FALSE(Key('n', 'n'));
    EXPECT_FALSE(Key('r', 'r'));
    // Nor a network game being recorded.
    demorecording = 1;
    EXPECT_FALSE(Key('n', 'n'));
    EXPECT_FALSE(Key('r', 'r'));
    EXPECT_EQ(gameaction, ga_nothing);
    demorecording = 0;
    netgame = 0;
    gamestate = GS_DEMOSCREEN;
    EXPECT_FALSE(Key('n', 'n'));
    EXPECT_EQ(gameaction, ga_nothing);
    MapCount = saved_count;
}

// A next map that no map of MAPINFO answers, or whose lump the data lacks,
// is told on screen and refused by the next-level key, recording or not:
// the game stays on its map.
TEST_F(MirelMenu, TheNextLevelKeyTellsANextMapThatIsMissing)
{
    const int saved_count = MapCount;
    const mapinfo_t saved[3] = {MapInfo[1], MapInfo[2], MapInfo[9]};
    MapCount = 9;
    MapInfo[1].warpTrans = 1;
    MapInfo[1].nextMap = 9;  // map 9, whose lump the data lacks
    MapInfo[2].warpTrans = 2;
    MapInfo[2].nextMap = 7;  // no map has warp number 7
    MapInfo[9].warpTrans = 9;
    key_nextlevel = 'n';
    InGame();
    struct
    {
        int map;
        const char *told;
    } cases[] = {{1, "MAP09 is not in the game data"}, {2, "no map has the warp number 7"}};
    for (const bool recording : {false, true})
    {
        for (const auto &c : cases)
        {
            SCOPED_TRACE(std::string(c.told) + (recording ? ", recording" : ""));
            demorecording = recording ? 1 : 0;
            gamemap = c.map;
            gameaction = ga_nothing;
            players[0].message[0] = '\0';
            players[0].message_lock = 0;
            testing::internal::CaptureStderr();
            EXPECT_TRUE(Key('n', 'n'));
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_STREQ(players[0].message, c.told);
            EXPECT_NE(err.find(c.told), std::string::npos) << err;
            EXPECT_EQ(gameaction, ga_nothing);
            EXPECT_EQ(gamemap, c.map);
        }
    }
    demorecording = 0;
    MapInfo[1] = saved[0];
    MapInfo[2] = saved[1];
    MapInfo[9] = saved[2];
    MapCount = saved_count;
}

// The level keys' other branches: a reborn slot makes reload a rebirth; a
// played demo skips to its next level (paused, the level is left instead)
// and restarts on reload, fast-forwarding again when it warps.
TEST_F(MirelMenu, LevelKeysInDemosAndWithARebornSlot)
{
    WadWriter wad = MirelSample();
    wad.Add("SHORTDMO", std::string(12, '\0'));
    StartMirelRenderer(wad, dir_.file("demo.wad"));
    key_reloadlevel = 'r';
    key_nextlevel = 'n';
    InGame();
    gamemap = 1;
    gameskill = 2;

    // With the reborn slot's game file the console player is reborn.
    FILE *slot = fopen(SV_GameFileName(SAVE_SLOT_REBORN).c_str(), "wb");
    ASSERT_NE(slot, nullptr);
    fclose(slot);
    EXPECT_TRUE(Key('r', 'r'));
    EXPECT_EQ(players[0].player_state, PST_REBORN);
    EXPECT_EQ(gameaction, ga_nothing);
    remove(SV_GameFileName(SAVE_SLOT_REBORN).c_str());
    players[0].player_state = PST_LIVE;

    struct
    {
        int paused, timing;
        int skip, single, action;
    } next_cases[] = {
        {0, 0, 1, 1, ga_nothing},
        {0, 1, 1, 0, ga_nothing},    // a timing run keeps its own tic mode
        {1, 0, 0, 0, ga_completed},  // paused: the level is left
    };
    for (const auto &c : next_cases)
    {
        SCOPED_TRACE(std::to_string(c.paused) + " " + std::to_string(c.timing));
        demoplayback = 1;
        paused = c.paused;
        timingdemo = c.timing;
        demo_gotonextlvl = nodrawers = singletics = 0;
        gameaction = ga_nothing;
        EXPECT_TRUE(Key('n', 'n'));
        EXPECT_EQ(demo_gotonextlvl, c.skip);
        EXPECT_EQ(nodrawers, c.skip);
        EXPECT_EQ(singletics, c.single);
        EXPECT_EQ(gameaction, c.action);
    }
    demo_gotonextlvl = nodrawers = singletics = paused = timingdemo = 0;

    // Reload restarts the demo (this one is too short and ends at once),
    // in the warp's modes while a warp is on.
    demoplayback = 1;
    demowarp = 3;
    defdemoname = "SHORTDMO";
    advancedemo = 0;
    EXPECT_TRUE(Key('r', 'r'));
    EXPECT_EQ(nodrawers, 1);
    EXPECT_EQ(singletics, 1);
    EXPECT_EQ(demoplayback, 0);
    EXPECT_EQ(advancedemo, 1);
    demowarp = nodrawers = singletics = advancedemo = 0;
    gamestate = GS_DEMOSCREEN;
}

}  // namespace
