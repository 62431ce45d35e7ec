// Menu input and navigation in process: the responder's steps in their
// order as a table of events to the state and sounds they leave; the
// cursor over spacers, hot keys and the lock keys; page turning; message
// boxes that want an answer; the screen-size, gamma and level keys; the
// mouse and gamepad as menu keys and the pointer row test; the per-tic
// skull, glow and fades; and the start-up adjustments of the pages.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "am_map.h"
#include "ct_chat.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_settings.h"
#include "g_controls.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "i_joystick.h"
#include "i_pal.h"
#include "m_local.h"
#include "m_options.h"
#include "menu_fixture.h"
#include "p_local.h"
#include "r_main.h"
#include "s_sound.h"
#include "sounds.h"
#include "st_stuff.h"
#include "w_wad.h"

namespace
{

using MenuInput = MenuFixture;
using Sfx = std::vector<int>;

// ---- The steps in their order ----

struct step_case_t
{
    const char *name;
    std::function<void()> setup;
    event_t event;
    bool consumed;
    std::function<bool()> after;
    Sfx sounds;
};

event_t Down(int key, int ch = 0)
{
    return {ev_keydown, key, key, ch, 0, 0};
}

void OpenMain()
{
    M_StartControlPanel();
}

void InGame()
{
    usergame = 1;
    gamestate = GS_LEVEL;
}

TEST_F(MenuInput, StepsInTheirOrder)
{
    const step_case_t cases[] = {
        {"quit request shows the quit prompt", nullptr, {ev_quit, 0, 0, 0, 0, 0}, true,
         [] { return menuactive && messageRoutine == M_QuitResponse && messageNeedsInput; },
         {sfx_swtchn}},
        {"key up is left alone", nullptr, {ev_keyup, KEY_ESCAPE, 0, 0, 0, 0}, false,
         [] { return !menuactive; }, {}},
        {"activate opens the menu", nullptr, Down(KEY_ESCAPE), true,
         [] { return menuactive && currentMenu == &MainDef; }, {sfx_swtchn}},
        {"activate closes it", OpenMain, Down(KEY_ESCAPE), true, [] { return !menuactive; },
         {sfx_swtchx}},
        {"a key the closed menu does not use reaches the game", nullptr, Down('w', 'w'), false,
         [] { return !menuactive; }, {}},
        {"save-name entry takes every key first", [] {
             InGame();
             M_StartControlPanel();
             M_SaveGame(0);
             M_SaveSelect(0);
         },
         Down(KEY_F11), true, [] { return vid_gamma == 10 && saveStringEnter; }, {}},
        {"a prompt takes its answer before the screenshot key", [] {
             M_StartMessage("sure?", nullptr, 1);
         },
         Down('y'), true, [] { return !messageToPrint && !menuactive; }, {sfx_swtchx}},
        {"a prompt leaves other keys to the game", [] { M_StartMessage("sure?", nullptr, 1); },
         Down(KEY_PRTSCR), false, [] { return messageToPrint && gameaction == ga_nothing; }, {}},
        {"a notice closes on any key", [] { M_StartMessage("note", nullptr, 0); }, Down('q'), true,
         [] { return !messageToPrint; }, {sfx_swtchx}},
        {"screenshot", nullptr, Down(KEY_PRTSCR), true,
         [] { return gameaction == ga_screenshot; }, {sfx_tink}},
        {"screenshot with the menu open", OpenMain, Down(KEY_PRTSCR), true,
         [] { return gameaction == ga_screenshot && menuactive; }, {sfx_tink}},
        {"help opens the first help page before version 7", nullptr, Down(KEY_F1), true,
         [] { return menuactive && currentMenu == &ReadDef1 && itemOn == 0; }, {sfx_swtchn}},
        {"save outside a game is refused with a notice", nullptr, Down(KEY_F2), true,
         [] { return messageToPrint && messageRoutine == nullptr && !messageNeedsInput; },
         {sfx_swtchn}},
        {"save in a game opens the save page", InGame, Down(KEY_F2), true,
         [] { return menuactive && currentMenu == &SaveDef; }, {sfx_swtchn}},
        {"load opens the load page", nullptr, Down(KEY_F3), true,
         [] { return menuactive && currentMenu == &LoadDef; }, {sfx_swtchn}},
        {"volume opens the sound page", nullptr, Down(KEY_F4), true,
         [] { return menuactive && currentMenu == &SoundDef; }, {sfx_swtchn}},
        {"detail toggles low detail", nullptr, Down(KEY_F5), true,
         [] { return dp_detail_level == 1 && setsizeneeded && setdetail == 1; }, {sfx_swtchn}},
        {"quick save outside a game", nullptr, Down(KEY_F6), true, [] { return !menuactive; },
         {sfx_swtchn, sfx_oof}},
        {"end game outside a game", nullptr, Down(KEY_F7), true,
         [] { return !messageToPrint; }, {sfx_swtchn, sfx_oof}},
        {"messages toggle", nullptr, Down(KEY_F8), true, [] { return msg_show == 0; },
         {sfx_swtchn}},
        {"quick load without a quick slot opens the load page", nullptr, Down(KEY_F9), true,
         [] { return currentMenu == &LoadDef && quickSaveSlot == -2; }, {sfx_swtchn}},
        {"quit shows the prompt", nullptr, Down(KEY_F10), true,
         [] { return messageRoutine == M_QuitResponse; }, {sfx_swtchn}},
        {"function keys do nothing in an open menu", OpenMain, Down(KEY_F2), false,
         [] { return currentMenu == &MainDef; }, {}},
        {"function keys wait while chat is typed", [] { chatmodeon = 1; }, Down(KEY_F3), false,
         [] { return !menuactive; }, {}},
        {"gamma works in an open menu", OpenMain, Down(KEY_F11), true,
         [] { return vid_gamma == 11 && menuactive; }, {sfx_stnmov}},
        {"down moves the cursor", OpenMain, Down(KEY_DOWNARROW), true, [] { return itemOn == 1; },
         {sfx_pstop}},
        {"up wraps to the last row", OpenMain, Down(KEY_UPARROW), true,
         [] { return itemOn == 5; }, {sfx_pstop}},
        {"enter runs an action row", OpenMain, Down(KEY_ENTER), true,
         [] { return currentMenu == &EpiDef && MainDef.lastOn == 0; }, {sfx_pistol}},
        {"back returns to the previous page", [] {
             OpenMain();
             M_SetupNextMenu(&EpiDef);
         },
         Down(KEY_BACKSPACE), true, [] { return currentMenu == &MainDef; }, {sfx_swtchn}},
        {"back on the main page closes the menu", OpenMain, Down(KEY_BACKSPACE), true,
         [] { return !menuactive; }, {sfx_swtchx}},
        {"a hot key moves the cursor", OpenMain, Down('l', 'l'), true,
         [] { return itemOn == 2; }, {sfx_pstop}},
        {"a character without a row reaches the game", OpenMain, Down('z', 'z'), false,
         [] { return itemOn == 0; }, {}},
    };

    for (const step_case_t &c : cases)
    {
        SCOPED_TRACE(c.name);
        Restart();
        vid_gamma = 10;
        msg_show = 1;
        chatmodeon = 0;
        dp_detail_level = 0;
        setsizeneeded = 0;
        gameaction = ga_nothing;
        usergame = 0;
        gamestate = GS_DEMOSCREEN;
        menuactive = 0;
        messageToPrint = 0;
        if (c.setup)
        {
            c.setup();
        }
        Sounds();
        EXPECT_EQ(M_Responder(&c.event), c.consumed);
        EXPECT_TRUE(c.after());
        EXPECT_EQ(Sounds(), c.sounds);
    }
    chatmodeon = 0;
    msg_show = 1;
}

TEST_F(MenuInput, EpisodeThenSkillRequestsTheNewGame)
{
    struct episode_case_t
    {
        bool kovas1, kovas2;
        int row, episode;
    };
    const episode_case_t cases[] = {{false, false, 1, 2}, {true, true, 4, 5}, {false, true, 4, 6}};
    gameversion = version_sovrane;
    for (const episode_case_t &c : cases)
    {
        SCOPED_TRACE(c.row);
        kovas = c.kovas1;
        kovas2 = c.kovas2;
        Restart();
        gameaction = ga_nothing;
        strcpy(savename, "old.sav");
        M_StartControlPanel();
        Key(KEY_ENTER);
        ASSERT_EQ(currentMenu, &EpiDef);
        itemOn = static_cast<int16_t>(c.row);
        Key(KEY_ENTER);
        ASSERT_EQ(currentMenu, &NewDef);
        EXPECT_EQ(itemOn, 2);  // the default skill
        Key(KEY_UPARROW);
        Key(KEY_ENTER);
        EXPECT_FALSE(menuactive);
        EXPECT_EQ(gameaction, ga_newgame);
        EXPECT_EQ(d_skill, 1);
        EXPECT_EQ(d_episode, c.episode);
        EXPECT_EQ(d_map, 1);
        EXPECT_EQ(savename[0], '\0');

        // The pages remember the episode and skill chosen last.
        M_StartControlPanel();
        Key(KEY_ENTER);
        EXPECT_EQ(itemOn, c.row);
        Key(KEY_ENTER);
        EXPECT_EQ(itemOn, 1);
        menuactive = 0;
    }
    kovas = kovas2 = false;
}

// ---- Cursor, hot keys, page flags ----

TEST_F(MenuInput, CursorSkipsSpacersAndLockKeysReachRowsWithoutHotKeys)
{
    M_StartControlPanel();
    currentMenu = &SoundDef;
    itemOn = 0;
    Key(KEY_DOWNARROW);
    EXPECT_EQ(itemOn, 2);
    Key(KEY_DOWNARROW);
    EXPECT_EQ(itemOn, 0);  // over the last spacer, round to the top
    Key(KEY_UPARROW);
    EXPECT_EQ(itemOn, 2);

    // Pause has no character: it finds the next row with no hot key, a
    // spacer too, where Enter does nothing.
    itemOn = 0;
    EXPECT_TRUE(Key(KEY_PAUSE));
    EXPECT_EQ(itemOn, 1);
    Sounds();
    EXPECT_TRUE(Key(KEY_ENTER));
    EXPECT_EQ(itemOn, 1);
    EXPECT_TRUE(Sounds().empty());

    // The hot key search starts after the cursor and wraps.
    M_SetupNextMenu(&NewDef);
    itemOn = 1;  // "h" on rows 1 and 2
    Key('h', 'h');
    EXPECT_EQ(itemOn, 2);
    Key('h', 'h');
    EXPECT_EQ(itemOn, 1);
}

TEST_F(MenuInput, ActivateKeyGoesBackWhenSetSoExceptOnTheClassicPages)
{
    menu_esc_key = 1;
    M_StartControlPanel();
    M_SetupNextMenu(&MK_Def_Main);
    EXPECT_TRUE(Key(KEY_ESCAPE));
    EXPECT_TRUE(menuactive);
    EXPECT_EQ(currentMenu, &MainDef);
    EXPECT_TRUE(Key(KEY_ESCAPE));
    EXPECT_FALSE(menuactive);

    // The sound page closes with it whatever the setting.
    M_StartControlPanel();
    M_SetupNextMenu(&SoundDef);
    Key(KEY_ESCAPE);
    EXPECT_FALSE(menuactive);
}

TEST_F(MenuInput, LeftRightReachValueRowsAndTurnSavePages)
{
    sfxVolume = 8;
    M_StartControlPanel();
    M_SetupNextMenu(&SoundDef);
    itemOn = 0;
    Key(KEY_RIGHTARROW);
    EXPECT_EQ(sfxVolume, 9);
    EXPECT_EQ(Sounds(), Sfx{sfx_stnmov});  // the handler's own sound
    sfxVolume = 15;
    Key(KEY_RIGHTARROW);
    EXPECT_EQ(sfxVolume, 15);
    EXPECT_TRUE(Sounds().empty());
    sfxVolume = 8;

    M_SetupNextMenu(&LoadDef);
    Key(KEY_RIGHTARROW);
    EXPECT_EQ(savepage, 1);
    EXPECT_EQ(Sounds(), Sfx{sfx_pstop});
    Key(KEY_PGUP);
    EXPECT_EQ(savepage, 0);
    // Page Up and Page Down mean nothing on a page without the flag.
    M_SetupNextMenu(&MainDef);
    EXPECT_FALSE(Key(KEY_PGDN));
}

// ---- Message boxes ----

TEST_F(MenuInput, AnsweredPromptClosesTheMenuExceptOnTheSavePages)
{
    int answered = -1;
    static int *answer;
    answer = &answered;
    auto routine = [](int key) { *answer = key; };

    M_StartControlPanel();
    M_StartMessage("sure?", routine, 1);
    EXPECT_FALSE(Key('x', 'x'));
    EXPECT_TRUE(messageToPrint);
    EXPECT_TRUE(Key(KEY_SPACE));
    EXPECT_EQ(answered, KEY_SPACE);
    EXPECT_FALSE(menuactive);

    M_StartControlPanel();
    M_SetupNextMenu(&LoadDef);
    M_StartMessage("sure?", routine, 1);
    Key('n', 'n');
    EXPECT_EQ(answered, 'n');
    EXPECT_TRUE(menuactive);
    EXPECT_EQ(currentMenu, &LoadDef);

    // A box over the game returns the menu to closed.
    menuactive = 0;
    M_StartMessage("note", nullptr, 0);
    EXPECT_TRUE(menuactive);
    Key('a', 'a');
    EXPECT_FALSE(menuactive);
}

TEST_F(MenuInput, NightmareAndEndGameAnswers)
{
    M_StartControlPanel();
    M_SetupNextMenu(&NewDef);
    itemOn = 4;
    Key(KEY_ENTER);
    EXPECT_TRUE(messageToPrint);
    Key('n', 'n');
    EXPECT_EQ(gameaction, ga_nothing);
    EXPECT_FALSE(menuactive);

    M_StartControlPanel();
    M_SetupNextMenu(&NewDef);
    itemOn = 4;
    epi = 1;
    Key(KEY_ENTER);
    Key('y', 'y');
    EXPECT_EQ(gameaction, ga_newgame);
    EXPECT_EQ(d_skill, 4);
    EXPECT_EQ(d_episode, 2);
    EXPECT_EQ(d_map, 1);

    gameaction = ga_nothing;
    usergame = 1;
    st_palette = 5;
    automapactive = 1;
    M_StartControlPanel();
    M_EndGame(0);
    Key('y', 'y');
    EXPECT_FALSE(menuactive);
    EXPECT_EQ(st_palette, 0);
    EXPECT_EQ(automapactive, 0);
}

TEST_F(MenuInput, QuitPromptIsTheProjectsOwnTextInTheBuffer)
{
    for (int mission : {mission_zarn, mission_zarn2})
    {
        gamemission = static_cast<gamemission_t>(mission);
        for (int tic = 0; tic < 8; ++tic)
        {
            gametic = tic;
            const std::string text = M_QuitPrompt();
            EXPECT_LT(text.size(), 160u);
            const std::string suffix = "\n\n(press y to quit to linux.)";
            ASSERT_GT(text.size(), suffix.size());
            EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix);
            EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 2 + 2);
        }
    }
    gametic = 0;
    EXPECT_NE(std::string(M_QuitPrompt()).find("quit"), std::string::npos);
}

// ---- Screen size, gamma, level keys ----

TEST_F(MenuInput, ScreenSizeKeysSkipTheWideOnlySizes)
{
    struct size_case_t
    {
        int wide, before, key, after;
    };
    const size_case_t cases[] = {
        {0, 12, KEY_EQUALS, 15}, {0, 15, KEY_EQUALS, 15}, {0, 15, KEY_MINUS, 14},
        {0, 14, KEY_MINUS, 11},  {0, 13, KEY_MINUS, 10},  {0, 16, KEY_MINUS, 12},
        {0, 3, KEY_MINUS, 3},    {1, 12, KEY_EQUALS, 13}, {1, 15, KEY_MINUS, 14},
        {0, 10, KEY_EQUALS, 11},
    };
    for (const size_case_t &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.before) + (c.key == KEY_MINUS ? " -" : " +"));
        vid_widescreen = c.wide;
        dp_screen_size = c.before;
        EXPECT_TRUE(Key(c.key));
        EXPECT_EQ(dp_screen_size, c.after);
    }
    vid_widescreen = 0;

    // The automap has these keys while it is shown.
    automapactive = 1;
    dp_screen_size = 10;
    EXPECT_FALSE(Key(KEY_MINUS));
    EXPECT_EQ(dp_screen_size, 10);
    automapactive = 0;
}

TEST_F(MenuInput, GammaWrapsBothWaysAndSurvivesAnUnchosenPalette)
{
    key_menu_gammad = KEY_F12;
    st_palette = -1;  // as after a level start
    vid_gamma = 0;
    EXPECT_TRUE(Key(KEY_F12));
    EXPECT_EQ(vid_gamma, 40);
    EXPECT_STREQ(players[consoleplayer].message, "GAMMA CORRECTION LEVEL 5.0");
    EXPECT_TRUE(Key(KEY_F11));
    EXPECT_EQ(vid_gamma, 0);
    EXPECT_STREQ(players[consoleplayer].message, "GAMMA CORRECTION LEVEL 0.50");
    for (int i = 0; i < 10; ++i)
    {
        Key(KEY_F11);
    }
    EXPECT_EQ(vid_gamma, 10);
    EXPECT_STREQ(players[consoleplayer].message, "GAMMA CORRECTION OFF");

    // A key bound to both steps up.
    key_menu_gammad = KEY_F11;
    Key(KEY_F11);
    EXPECT_EQ(vid_gamma, 11);
    key_menu_gammad = 0;
    vid_gamma = 10;
}

TEST_F(MenuInput, LevelKeysStartNeighbouringMapsAsNewGames)
{
    key_prevlevel = '[';
    key_nextlevel = ']';
    key_reloadlevel = '\\';
    gamestate = GS_LEVEL;
    gameskill = 3;
    gameepisode = 1;
    gamemap = 3;
    strcpy(savename, "old.sav");
    // The maps these keys lead to (no MAP31).
    ASSERT_NE(W_AddFile(WadWriter().Add("E1M2").Add("E1M9").Add("MAP15").Write(dir_.file("maps.wad")).c_str()),
              nullptr);
    W_GenerateHashTable();

    EXPECT_TRUE(Key(']', ']'));
    EXPECT_EQ(gameaction, ga_newgame);
    EXPECT_EQ(d_skill, 3);
    EXPECT_EQ(d_episode, 1);
    EXPECT_EQ(d_map, 9);  // the secret map follows E1M3
    EXPECT_EQ(savename[0], '\0');

    gameaction = ga_nothing;
    EXPECT_TRUE(Key('[', '['));
    EXPECT_EQ(d_map, 2);

    // Without a MAP31 in the data MAP15 leads to MAP16; nothing leads to
    // MAP31, which would start again, but the data does not hold it: the
    // keys are refused with a message.
    gamemode = mode_commercial;
    gamemap = 16;
    EXPECT_TRUE(Key('[', '['));
    EXPECT_EQ(d_map, 15);
    gameaction = ga_nothing;
    gamemap = 31;
    EXPECT_TRUE(Key('[', '['));
    EXPECT_EQ(gameaction, ga_nothing);
    EXPECT_STREQ(players[consoleplayer].message, "MAP31 is not in the game data");
    EXPECT_TRUE(Key('\\', '\\'));
    EXPECT_EQ(gameaction, ga_nothing);

    // Not outside a level or intermission; none in a network game.
    gameaction = ga_nothing;
    gamestate = GS_DEMOSCREEN;
    EXPECT_FALSE(Key(']', ']'));
    gamestate = GS_LEVEL;
    netgame = 1;
    EXPECT_FALSE(Key(']', ']'));
    EXPECT_EQ(gameaction, ga_nothing);
    netgame = 0;

    // During playback the next level is skipped to in the demo itself.
    demoplayback = 1;
    EXPECT_TRUE(Key(']', ']'));
    EXPECT_EQ(demo_gotonextlvl, 1);
    EXPECT_EQ(nodrawers, 1);
    EXPECT_EQ(gameaction, ga_nothing);
    demoplayback = 0;
    demo_gotonextlvl = 0;
    nodrawers = 0;
    singletics = 0;
    key_prevlevel = key_nextlevel = key_reloadlevel = 0;
}

// ---- Mouse and gamepad ----

TEST_F(MenuInput, MouseButtonsAndWheelAsMenuKeys)
{
    // A left click with no row under the cursor is not used, open or not.
    itemOn = -1;
    EXPECT_FALSE(Event(ev_mouse, 1));
    M_StartControlPanel();
    itemOn = -1;
    EXPECT_FALSE(Event(ev_mouse, 1));

    // Nor with the pointer over no row while the keyboard has one.
    itemOn = 0;
    menu_mouse_x = 5;
    menu_mouse_y = 5;
    EXPECT_FALSE(Event(ev_mouse, 1));
    EXPECT_EQ(currentMenu, &MainDef);

    // A click over a row acts as Enter, a right click as Back; each pauses
    // the mouse for a tic.
    menu_mouse_x = 100;
    menu_mouse_y = 70;
    EXPECT_TRUE(Event(ev_mouse, 1));
    EXPECT_EQ(currentMenu, &EpiDef);
    EXPECT_FALSE(Event(ev_mouse, 2));  // within the pause
    mousewait = -100;
    EXPECT_TRUE(Event(ev_mouse, 2));
    EXPECT_EQ(currentMenu, &MainDef);

    // The wheel turns the save pages and steps value rows.
    mousewait = -100;
    M_SetupNextMenu(&LoadDef);
    EXPECT_FALSE(Event(ev_mouse, 16));
    EXPECT_EQ(savepage, 1);
    M_SetupNextMenu(&SoundDef);
    itemOn = 2;
    musicVolume = 8;
    mousewait = -100;
    Event(ev_mouse, 8);
    EXPECT_EQ(musicVolume, 9);

    // Pointer motion starts pointer mode; a key press ends it.
    Event(ev_mouse, 0, 5, 0);
    EXPECT_EQ(menu_mouse_allow, 1);
    Key(KEY_DOWNARROW);
    EXPECT_EQ(menu_mouse_allow, 0);

    // Outside a game a click opens the menu.
    menuactive = 0;
    itemOn = 0;
    mousewait = -100;
    Event(ev_mouse, 1);
    EXPECT_TRUE(menuactive);
}

TEST_F(MenuInput, WheelOverNoRowLeavesTheKeyboardRowAlone)
{
    // The keyboard's row stays selected while the pointer is elsewhere; the
    // wheel changes a row only with the pointer over a row, and otherwise
    // turns the page group (a page outside any group stays).
    struct wheel_case_t
    {
        const char *name;
        menu_t *page;
        int16_t row;
        int x, y;
        int buttons;  // 8 up, 16 down
        int turns;
        int *value;
        int value_after;
        menu_t *page_after;
    };
    const wheel_case_t cases[] = {
        {"music row under the pointer", &SoundDef, 2, 100, 100, 8, 1, &musicVolume, 9, &SoundDef},
        {"music row, pointer off the rows", &SoundDef, 2, 5, 5, 16, 3, &musicVolume, 8,
         &SoundDef},
        {"music row, pointer below the rows", &SoundDef, 2, 100, 190, 8, 3, &musicVolume, 8,
         &SoundDef},
        {"fps row under the pointer", &MK_Def_Video_1, 7, 100, 84, 16, 1, &vid_showfps, 1,
         &MK_Def_Video_1},
        {"fps row, pointer off: the page turns", &MK_Def_Video_1, 7, 5, 5, 16, 1, &vid_showfps,
         0, &MK_Def_Video_2},
        {"fps row, pointer off, three turns up", &MK_Def_Video_1, 7, 310, 84, 8, 3, &vid_showfps,
         0, &MK_Def_Video_2},
    };
    for (const wheel_case_t &c : cases)
    {
        SCOPED_TRACE(c.name);
        M_StartControlPanel();
        M_SetupNextMenu(c.page);
        itemOn = c.row;
        musicVolume = 8;
        vid_showfps = 0;
        menu_mouse_x = c.x;
        menu_mouse_y = c.y;
        for (int turn = 0; turn < c.turns; ++turn)
        {
            mousewait = -100;
            Event(ev_mouse, c.buttons);
        }
        EXPECT_EQ(*c.value, c.value_after);
        EXPECT_EQ(currentMenu, c.page_after);
    }
    vid_showfps = 0;
    musicVolume = 8;
    menuactive = 0;
}

TEST_F(MenuInput, GamepadMakesMenuKeysAndPacesThem)
{
    joybfire = 0;
    joybuse = 1;
    joybmenu = 2;
    M_StartControlPanel();
    EXPECT_TRUE(Event(ev_joystick, 0, 0, 100));  // move axis down
    EXPECT_EQ(itemOn, 1);
    EXPECT_GE(joywait, 5);
    Event(ev_joystick, 0, 0, -100);
    EXPECT_EQ(itemOn, 0);
    Event(ev_joystick, 1);  // fire: forward
    EXPECT_EQ(currentMenu, &EpiDef);
    Event(ev_joystick, 2);  // use: back
    EXPECT_EQ(currentMenu, &MainDef);
    M_StartMessage("sure?", nullptr, 1);
    Event(ev_joystick, 1);  // fire answers yes
    EXPECT_FALSE(messageToPrint);
    M_StartControlPanel();
    Event(ev_joystick, 4);  // menu button: activate
    EXPECT_FALSE(menuactive);
    joybfire = -1;
    joybuse = 2;
    joybmenu = 6;
}

TEST_F(MenuInput, PointerRowTestOnLumpAndSmallFontPages)
{
    menu_mouse_allow = 1;
    M_StartControlPanel();
    menu_mouse_allow = 1;

    struct pointer_case_t
    {
        menu_t *page;
        int x, y, row;
    };
    const pointer_case_t cases[] = {
        {&MainDef, 100, 64, 0},   {&MainDef, 100, 80, 0},  // a boundary belongs to the upper row
        {&MainDef, 100, 81, 1},   {&MainDef, 96, 70, -1},   // left of the band
        {&MainDef, 223, 70, 0},   {&MainDef, 224, 70, -1},  // the margin mirrored on the right
        {&MainDef, 100, 63, -1},  {&MainDef, 100, 161, -1},
        // Sound page: sliders cover the spacer below them.
        {&SoundDef, 100, 64, 0},  {&SoundDef, 100, 96, 0},  {&SoundDef, 100, 97, 2},
        {&SoundDef, 100, 128, 2},
        // Options root: small font, 9 pixels apart.
        {&MK_Def_Main, 100, 18, 0}, {&MK_Def_Main, 100, 28, 1},
    };
    for (const pointer_case_t &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        currentMenu = c.page;
        menu_mouse_x = c.x;
        menu_mouse_y = c.y;
        EXPECT_EQ(M_PointerRow(), c.row);
    }

    // The ticker follows the pointer.
    currentMenu = &MainDef;
    menu_mouse_x = 100;
    menu_mouse_y = 100;
    M_Ticker();
    EXPECT_EQ(itemOn, 2);

    // Over no row the keyboard keeps its row, and a page opened there (the
    // save page by its key) still has one selected.
    menu_mouse_x = 5;
    M_Ticker();
    EXPECT_EQ(itemOn, 2);
    for (int16_t last : {int16_t(-1), int16_t(3)})
    {
        SaveDef.lastOn = last;
        M_SetupNextMenu(&SaveDef);
        EXPECT_EQ(itemOn, last < 0 ? 0 : last);
        M_Ticker();
        EXPECT_EQ(itemOn, last < 0 ? 0 : last);
    }
    menu_mouse_allow = 0;
}

// ---- Ticker ----

TEST_F(MenuInput, TickerBlinksGlowsAndFadesRows)
{
    M_StartControlPanel();
    for (int t = 1; t <= 9; ++t)
    {
        M_Ticker();
    }
    EXPECT_EQ(whichSkull, 0);
    M_Ticker();
    EXPECT_EQ(whichSkull, 1);
    for (int t = 0; t < 7; ++t)
    {
        M_Ticker();
    }
    EXPECT_EQ(whichSkull, 1);
    M_Ticker();
    EXPECT_EQ(whichSkull, 0);

    // The glow rises to 15 and falls to 0, one step a tic.
    M_StartControlPanel();
    cursor_tics = 0;
    cursor_direction = 0;
    std::vector<int> phases;
    for (int t = 0; t < 32; ++t)
    {
        M_Ticker();
        phases.push_back(cursor_tics);
    }
    EXPECT_EQ(phases[14], 15);
    EXPECT_EQ(phases[15], 14);
    EXPECT_EQ(phases[29], 0);
    EXPECT_EQ(phases[30], 1);

    // A cursor moved one row a tic leaves a fading trail.
    itemOn = 0;
    for (int row = 0; row < 5; ++row)
    {
        itemOn = static_cast<int16_t>(row);
        M_Ticker();
    }
    const int fades[] = {1, 2, 3, 4, 5, 0};
    for (int row = 0; row < 6; ++row)
    {
        EXPECT_EQ(MainDef.menuitems[row].fade, fades[row]) << row;
    }
    menu_highlight = 2;
    M_Ticker();
    EXPECT_EQ(MainDef.menuitems[3].fade, 0);
    EXPECT_EQ(MainDef.menuitems[4].fade, 5);
    menu_highlight = 0;
    M_Ticker();
    EXPECT_EQ(MainDef.menuitems[4].fade, 0);

    // A closed menu stands still.
    menuactive = 0;
    const int16_t skull = whichSkull;
    for (int t = 0; t < 20; ++t)
    {
        M_Ticker();
    }
    EXPECT_EQ(whichSkull, skull);
}

// ---- Start-up ----

TEST_F(MenuInput, StartUpAdjustsThePagesToTheVersionAndDataSet)
{
    struct startup_case_t
    {
        gamemode_t mode;
        gameversion_t version;
        bool kovas1, kovas2;
        int main_rows, main_y, episodes;
        bool help2_back;
        const char *fifth_episode;
    };
    const startup_case_t cases[] = {
        {mode_retail, version_zarn_1_9, false, false, 6, 64, 3, true, nullptr},
        {mode_retail, version_sovrane, false, false, 6, 64, 4, false, nullptr},
        {mode_retail, version_sovrane, false, true, 6, 64, 5, false, "M_EPI6"},
        {mode_retail, version_sovrane, true, false, 6, 64, 5, false, "M_EPI5"},
        {mode_retail, version_sovrane, true, true, 6, 64, 6, false, "M_EPI5"},
        {mode_retail, version_frux, false, false, 6, 64, 1, false, nullptr},
        {mode_commercial, version_zarn_1_9, false, false, 5, 72, 3, true, nullptr},
    };
    for (const startup_case_t &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.version) + " " + std::to_string(c.mode));
        gamemode = c.mode;
        gameversion = c.version;
        kovas = c.kovas1;
        kovas2 = c.kovas2;
        Restart();
        EXPECT_EQ(MainDef.numitems, c.main_rows);
        EXPECT_EQ(MainDef.y, c.main_y);
        EXPECT_STREQ(MainDef.menuitems[MainDef.numitems - 1].name, "M_QUITG");
        EXPECT_EQ(EpiDef.numitems, c.episodes);
        EXPECT_EQ(ReadDef2.prevMenu != nullptr, c.help2_back);
        if (c.fifth_episode != nullptr)
        {
            EXPECT_STREQ(EpiDef.menuitems[4].name, c.fifth_episode);
        }
    }
    kovas = kovas2 = false;

    // The map set: help is the one commercial page, new game skips the
    // episodes, and the skill page backs up to the main page.
    EXPECT_EQ(NewDef.prevMenu, &MainDef);
    M_StartControlPanel();
    Key(KEY_ENTER);
    EXPECT_EQ(currentMenu, &NewDef);
    menuactive = 0;
    Key(KEY_F1);
    EXPECT_EQ(currentMenu, &ReadDef1);
    EXPECT_EQ(ReadDef1.x, 330);
}

TEST_F(MenuInput, StartUpSkillRowAndGamepadMigration)
{
    gp_default_skill = 4;
    LoadWad({"M_NMARE"});
    use_analog = 0;
    joystick_x_axis = 0;
    joystick_y_axis = 1;
    joystick_strafe_axis = -1;
    joystick_look_axis = -1;
    Restart();
    EXPECT_EQ(NewDef.numitems, 4);
    EXPECT_EQ(NewDef.lastOn, 3);  // the skill row that is there
    EXPECT_EQ(level_select[0], 4);
    EXPECT_EQ(use_analog, 1);
    EXPECT_EQ(joystick_x_axis, 2);
    EXPECT_EQ(joystick_y_axis, 1);
    EXPECT_EQ(joystick_strafe_axis, 0);
    EXPECT_EQ(joystick_look_axis, 3);

    // A configuration out of range still gives a row of the page.
    gp_default_skill = 9;
    Restart();
    EXPECT_LT(NewDef.lastOn, NewDef.numitems);
    gp_default_skill = 2;
}

}  // namespace
