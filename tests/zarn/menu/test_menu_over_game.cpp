// The game's overlays give way to the menu, in the running engine on the
// sample IWAD's first map: every menu page, message box and help page is
// drawn by the frame display over the view with the status bar, the
// full-screen HUD, the view alone and in its border, the automap (full and
// over the view), the title page and the intermission, with every overlay
// on (each widget of the widgets pages, at the bottom and at the top, the
// frame rate and the clock, the minimap, the crosshair, the pause sign,
// the message and centre lines, the chat line, the demo bar and timer).
// Each frame must be the game picture as it is drawn with the overlays
// off, with the page drawn over it as it draws with those settings; that
// picture is the one drawn with the menu closed, less the automap's level
// name. With the menu closed again every overlay shows. Only the menus' own answer
// stays on the message line over a page.
//
// MARL_OVERLAY_DUMP=<dir> writes each frame that differs, and what it
// should have been, as PNG files to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "am_map.h"
#include "ct_chat.h"
#include "d_display.h"
#include "d_loop.h"
#include "d_zarnloop.h"
#include "engine_script.h"
#include "frame_png.h"
#include "g_game.h"
#include "i_video.h"
#include "m_bindings.h"
#include "m_local.h"
#include "m_options.h"
#include "m_optpages.h"
#include "mk_widgets.h"
#include "process.h"
#include "r_main.h"
#include "st_stuff.h"
#include "v_video.h"

namespace
{

void Script();

TEST(MenuOverGame, NoOverlayIsDrawnOverAnyPage)
{
    if (IsScriptChild())
    {
        Script();
    }
    TempDir dir;
    std::vector<std::string> env;
    if (const char *dump = getenv("MARL_OVERLAY_DUMP"))
    {
        env.push_back(std::string("MARL_OVERLAY_DUMP=") + dump);
    }
    const process_result_t r = RunScriptChild("MenuOverGame.*", dir, env);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
}

using frame_t = std::vector<pixel_t>;

frame_t Grab()
{
    return frame_t(I_VideoBuffer, I_VideoBuffer + SCREENAREA);
}

void Put(const frame_t &frame)
{
    std::copy(frame.begin(), frame.end(), I_VideoBuffer);
    V_MarkWritten(V_EVERY_ROW);
}

// ---- Overlays ----

struct overlay_t
{
    const char *name;
    void (*set)(bool on);
};

void Statistics(bool on)
{
    widget_kis = on;
    widget_kis_items = on;
}

void TargetHealth(bool on)
{
    widget_health = on ? 4 : 0;
    player_t &p = players[displayplayer];
    p.aim_target_name = "TARGET";
    p.aim_target_health = 50;
    p.aim_target_max_health = 100;
    p.aim_target_tics = on ? 20 : 0;
}

void DemoBarAndTimer(bool on)
{
    demoplayback = on;
    demo_bar = on;
    demo_timer = on ? 3 : 0;
    defdemotics = 700;
    deftotaldemotics = 1000;
}

void Message(bool on)
{
    player_t &p = players[displayplayer];
    p.message = on ? "A MESSAGE OF THE GAME" : nullptr;
    p.message_tics = on ? 100 : 0;
}

void CentreMessage(bool on)
{
    player_t &p = players[displayplayer];
    p.center_message = on ? "A SECRET IS REVEALED!" : nullptr;
    p.center_message_tics = on ? 60 : 0;
}

const overlay_t kOverlays[] = {
    {"statistics", Statistics},
    {"level time", [](bool on) { widget_time = on ? 3 : 0; }},
    {"total time", [](bool on) { widget_totaltime = on; }},
    {"level name", [](bool on) { widget_levelname = on; }},
    {"coordinates", [](bool on) { widget_coords = on; }},
    {"render counters", [](bool on) { widget_render = on; }},
    {"speed", [](bool on) { widget_speed = on; }},
    {"target health", TargetHealth},
    {"frame rate", [](bool on) { vid_showfps = on; }},
    {"local time", [](bool on) { msg_local_time = on; }},
    {"demo bar and timer", DemoBarAndTimer},
    {"minimap", [](bool on) { automap_mini = on; }},
    {"crosshair", [](bool on) { xhair_draw = on; }},
    {"pause sign", [](bool on) { paused = on; }},
    {"message", Message},
    {"centre message", CentreMessage},
    {"chat line", [](bool on) { chatmodeon = on; }},
};

void AllOverlays(bool on)
{
    widget_enable = on;
    for (const overlay_t &o : kOverlays)
    {
        o.set(on);
    }
}

// ---- Scenes behind the menu ----

struct scene_t
{
    const char *name;
    int state;  // the game state drawn
    int size;   // dp_screen_size
    bool automap;
    bool overlay;  // the automap over the view
    bool network;  // the status bar and the chat line of a network game
    int shading;   // dp_menu_shading
};

const scene_t kLevelScenes[] = {
    {"view and status bar", GS_LEVEL, 10, false, false, false, 5},
    {"full-screen HUD in a network game", GS_LEVEL, 11, false, false, true, 0},
    {"view alone", GS_LEVEL, 15, false, false, false, 0},
    {"view in its border", GS_LEVEL, 7, false, false, false, 0},
    {"automap", GS_LEVEL, 10, true, false, false, 0},
    {"automap over the view", GS_LEVEL, 11, true, true, false, 0},
    {"title page", GS_DEMOSCREEN, 10, false, false, false, 0},
};

const scene_t kIntermissionScenes[] = {
    {"intermission", GS_INTERMISSION, 10, false, false, false, 0},
};

void SetScene(const scene_t &s)
{
    dp_screen_size = s.size;
    R_SetViewSize(s.size, dp_detail_level);
    gamestate = s.state;
    automap_overlay = s.overlay;
    if (s.automap && !automapactive)
    {
        AM_Start();
    }
    else if (!s.automap && automapactive)
    {
        AM_Close();
    }
    netgame = s.network;
    dp_menu_shading = s.shading;
}

void CloseMenu()
{
    menuactive = 0;
    messageToPrint = 0;
    messageFillBG = 0;
    saveStringEnter = 0;
    currentMenu = &MainDef;
}

// A page that draws nothing.
menu_t kEmptyPage = {0, nullptr, nullptr, nullptr, 0, 0, -1, 1, 0, 0};

// The game picture, drawn by the frame display (twice, so that the view
// size and border have settled) with the status bar drawn whole, the menu
// closed or open on a page that draws nothing (and leaves it undarkened).
frame_t GamePicture(bool under_page)
{
    CloseMenu();
    if (under_page)
    {
        menuactive = 1;
        currentMenu = &kEmptyPage;
        itemOn = -1;
    }
    const int shading = dp_menu_shading;
    dp_menu_shading = 0;
    for (int i = 0; i < 2; ++i)
    {
        st_fullupdate = 1;
        D_Display();
    }
    dp_menu_shading = shading;
    CloseMenu();
    return Grab();
}

// ---- Pages ----

struct page_t
{
    std::string name;
    void (*open)(menu_t *page);
    menu_t *page;
};

void OpenPage(menu_t *page)
{
    menuactive = 1;
    messageToPrint = 0;
    saveStringEnter = 0;
    currentMenu = page;
    itemOn = 0;
    while (itemOn < page->numitems - 1 && page->menuitems[itemOn].kind == ITEM_SPACER)
    {
        ++itemOn;
    }
}

void OpenSaveNameEntry(menu_t *page)
{
    OpenPage(page);
    saveStringEnter = 1;
    saveSlot = 0;
    saveCharIndex = 0;
}

void OpenBox(const char *text, bool needs_input, bool fill)
{
    menuactive = 1;
    messageToPrint = 1;
    messageString = text;
    messageRoutine = nullptr;
    messageNeedsInput = needs_input;
    messageFillBG = fill;
}

std::vector<page_t> Pages()
{
    std::vector<page_t> pages;
    const auto add = [&pages](const char *name, menu_t *page) { pages.push_back({name, OpenPage, page}); };
    add("main", &MainDef);
    add("episode", &EpiDef);
    add("skill", &NewDef);
    add("help 1", &ReadDef1);
    add("help 2", &ReadDef2);
    add("volume", &SoundDef);
    add("load", &LoadDef);
    add("save", &SaveDef);
    pages.push_back({"save name entry", OpenSaveNameEntry, &SaveDef});
    add("options", &MK_Def_Main);
    add("video 1", &MK_Def_Video_1);
    add("video 2", &MK_Def_Video_2);
    add("display", &MK_Def_Display);
    add("sound", &MK_Def_Sound);
    add("controls", &MK_Def_Controls);
    add("mouse bindings", &MK_Def_MouseBinds);
    add("widgets", &MK_Def_Widgets);
    add("automap", &MK_Def_Automap);
    for (int i = 0; i < NUM_KEYBIND_PAGES; ++i)
    {
        pages.push_back({"key bindings " + std::to_string(i + 1), OpenPage, KeybindsMenus[i]});
    }
    for (int i = 0; i < NUM_GAMEPAD_PAGES; ++i)
    {
        pages.push_back({"gamepad " + std::to_string(i + 1), OpenPage, GamepadMenus[i]});
    }
    for (int i = 0; i < NUM_GAMEPLAY_PAGES; ++i)
    {
        pages.push_back({"gameplay " + std::to_string(i + 1), OpenPage, GameplayMenus[i]});
    }
    for (int i = 0; i < NUM_MISC_PAGES; ++i)
    {
        pages.push_back({"misc " + std::to_string(i + 1), OpenPage, MiscMenus[i]});
    }
    for (int i = 0; i < NUM_LEVEL_PAGES; ++i)
    {
        pages.push_back({"level select " + std::to_string(i + 1), OpenPage, LevelMenus[i]});
    }
    pages.push_back({"notice", [](menu_t *) { OpenBox("A NOTICE OF THE MENU", false, false); }, nullptr});
    pages.push_back({"prompt", [](menu_t *) { OpenBox("ARE YOU SURE?\n\nPRESS Y OR N.", true, false); }, nullptr});
    pages.push_back({"prompt over its flat", [](menu_t *) { OpenBox("A SAVE NEEDS OTHER FILES", true, true); },
                     nullptr});
    return pages;
}

// ---- The sweep ----

int Differences(const frame_t &a, const frame_t &b, int *first_x, int *first_y)
{
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (a[i] != b[i])
        {
            if (n++ == 0)
            {
                *first_x = static_cast<int>(i / SCREENHEIGHT);
                *first_y = static_cast<int>(i % SCREENHEIGHT);
            }
        }
    }
    return n;
}

int dumps;

void Compare(const frame_t &got, const frame_t &want, const std::string &where)
{
    int x = 0, y = 0;
    const int n = Differences(got, want, &x, &y);
    if (n == 0)
    {
        return;
    }
    ScriptCheck(false,
                where + ": " + std::to_string(n) + " pixels differ, the first at " + std::to_string(x) + "," +
                    std::to_string(y),
                __FILE__, __LINE__);
    if (dumps < 12)
    {
        std::string name = "zarn_" + std::to_string(dumps++);
        DumpFramePNG("MARL_OVERLAY_DUMP", name + "_drawn", got);
        DumpFramePNG("MARL_OVERLAY_DUMP", name + "_wanted", want);
        printf("%s: %s\n", name.c_str(), where.c_str());
    }
}

// With the menu closed, each overlay alone changes the game picture: the
// sweep turns on what it means to.
void EachOverlayShows(const frame_t &picture, const std::string &where)
{
    for (const overlay_t &o : kOverlays)
    {
        widget_enable = 1;
        o.set(true);
        Put(picture);
        st_fullupdate = 1;
        D_Display();
        int x = 0, y = 0;
        ScriptCheck(Differences(Grab(), picture, &x, &y) > 0, where + ": the " + o.name + " shows",
                    __FILE__, __LINE__);
        o.set(false);
        widget_enable = 0;
    }
}

template <size_t N>
void Sweep(const scene_t (&scenes)[N])
{
    // No network step between frames, no wipe, nothing that changes
    // between two frames of the same tic.
    const int32_t was_singletics = singletics;
    singletics = 1;
    vid_screenwipe = 0;
    snprintf(MK_Local_Time, sizeof(MK_Local_Time), "%s", "9:17 PM");
    snprintf(MK_Level_Time, sizeof(MK_Level_Time), "%s", "01:23.45");
    snprintf(MK_Total_Time, sizeof(MK_Total_Time), "%s", "12:34");
    const std::vector<page_t> pages = Pages();
    int frames = 0;
    for (const scene_t &scene : scenes)
    {
        SetScene(scene);
        for (int location : {0, 1})
        {
            widget_location = location;
            const std::string at = std::string(scene.name) + (location ? ", widgets at the top" : "");
            AllOverlays(false);
            // Opening a page takes nothing of the game picture away but the
            // automap's own lines of text.
            const frame_t closed = GamePicture(false);
            const frame_t picture = GamePicture(true);
            ScriptCheck((closed == picture) != scene.automap, at + ": the picture under a page", __FILE__,
                        __LINE__);
            if (scene.network && location == 0)
            {
                EachOverlayShows(closed, at);
            }
            for (const page_t &page : pages)
            {
                page.open(page.page);
                AllOverlays(true);
                Put(picture);
                M_Drawer();
                const frame_t want = Grab();
                Put(picture);
                D_Display();
                Compare(Grab(), want, at + ", " + page.name);
                ++frames;
                AllOverlays(false);
                CloseMenu();
            }
        }
    }
    printf("%d frames compared\n", frames);
    SetScene(scenes[0]);
    CloseMenu();
    paused = 0;
    singletics = was_singletics;
}

// The menus' own answer on the message line ("Messages OFF" from the
// options page) stays over a page, but not over the main and save pages,
// whose title and heading take that line; a message of the game does not.
void Answers()
{
    singletics = 1;
    SetScene(kLevelScenes[0]);
    AllOverlays(false);
    const frame_t picture = GamePicture(true);
    const auto page = [&picture](menu_t *shown) {
        OpenPage(shown);
        Put(picture);
        D_Display();
        return Grab();
    };
    const frame_t options = page(&MK_Def_Main);
    const frame_t save = page(&SaveDef);
    const frame_t main = page(&MainDef);
    Message(true);
    SCRIPT_CHECK(page(&MK_Def_Main) == options);
    M_ChangeMessages(0);
    SCRIPT_CHECK(page(&MK_Def_Main) != options);
    SCRIPT_CHECK(page(&SaveDef) == save);
    SCRIPT_CHECK(page(&MainDef) == main);
    M_ChangeMessages(0);
    Message(true);  // the game's again
    SCRIPT_CHECK(page(&MK_Def_Main) == options);
    Message(false);
    CloseMenu();
    singletics = 0;
}

void Script()
{
    RunEngineScript({"-warp", "1"},
                    {
                        {"the first map", [] { return gamestate == GS_LEVEL && !menuactive && gametic > 10; },
                         [] { Sweep(kLevelScenes); }, 2},
                        {"the menus' answers", nullptr, Answers, 2},
                        {"the map is left", nullptr, [] { gameaction = ga_completed; }, 2},
                        {"the intermission", [] { return gamestate == GS_INTERMISSION; },
                         [] { Sweep(kIntermissionScenes); }, 2},
                    },
                    "vid_diskicon 0\n");
}

}  // namespace
