// The game's overlays give way to the menu, in the running Mirel engine on
// its sample IWAD's first map: every menu page, prompt and help page is
// drawn by the frame display over the view with the status bar, the
// full-screen status display, the view alone and in its border, the
// automap (full and over the view), the title page and the finale, with
// every overlay on (each widget of the widgets page, at the bottom and at
// the top, the frame rate and the clock, the minimap, the crosshair, the
// pause sign, the message line, the chat line, the demo bar and timer).
// Each frame must be the game picture as it is drawn with the overlays
// off, with the page drawn over it as it draws with those settings; that
// picture is the one drawn with the menu closed, less the automap's clock
// and level name. With the menu closed again every overlay shows. Only
// the menus' own answer stays on the message line over a page.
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
#include "d_player.h"
#include "engine_script.h"
#include "frame_png.h"
#include "g_demo.h"
#include "g_game.h"
#include "i_video.h"
#include "m_misc.h"
#include "mk_widgets.h"
#include "mn_local.h"
#include "mn_menu.h"
#include "process.h"
#include "r_main.h"
#include "v_video.h"

namespace
{

void Script();

TEST(MirelMenuOverGame, NoOverlayIsDrawnOverAnyPage)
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
    const process_result_t r = RunScriptChild("MirelMenuOverGame.*", dir, env);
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

void TargetHealth(bool on)
{
    widget_health = on ? 4 : 0;
    player_t &p = players[displayplayer];
    p.aimed_target.name = "TARGET";
    p.aimed_target.health = 50;
    p.aimed_target.max_health = 100;
    p.aimed_target.tics = on ? 20 : 0;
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
    M_StringCopy(p.message, "A MESSAGE OF THE GAME", sizeof(p.message));
    p.message_tics = on ? 100 : 0;
}

const overlay_t kOverlays[] = {
    {"kills", [](bool on) { widget_kis = on; }},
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
    bool network;  // the chat line of a network game
    int shading;   // dp_menu_shading
};

const scene_t kLevelScenes[] = {
    {"view and status bar", GS_LEVEL, 10, false, false, false, 5},
    {"full-screen status in a network game", GS_LEVEL, 11, false, false, true, 0},
    {"view alone", GS_LEVEL, 13, false, false, false, 0},
    {"view in its border", GS_LEVEL, 7, false, false, false, 0},
    {"automap", GS_LEVEL, 10, true, false, false, 0},
    {"automap over the view", GS_LEVEL, 11, true, true, false, 0},
    {"title page", GS_DEMOSCREEN, 10, false, false, false, 0},
};

const scene_t kFinaleScenes[] = {
    {"finale", GS_FINALE, 10, false, false, false, 0},
};

void SetScene(const scene_t &s)
{
    dp_screen_size = s.size;
    setsizeneeded = 1;
    setblocks = s.size;
    setdetail = dp_detail_level;
    gamestate = static_cast<gamestate_t>(s.state);
    automap_overlay = s.overlay;
    if (s.automap && !automapactive)
    {
        AM_Start();
    }
    else if (!s.automap && automapactive)
    {
        AM_Stop();
    }
    netgame = s.network;
    dp_menu_shading = s.shading;
}

void CloseMenu()
{
    MenuActive = 0;
    askforquit = 0;
    typeofask = 0;
    InfoType = 0;
    FileMenuKeySteal = 0;
    CurrentMenu = Menus[MENU_MAIN];
}

// A page that draws nothing.
menu_t kEmptyPage = {0, 0, nullptr, 0, nullptr, -1, MENU_FONT_A, 0, 0, MENU_NONE};

// The game picture, drawn by the frame display (twice, so that the view
// size and border have settled) with the status bar drawn whole, the menu
// closed or open on a page that draws nothing (and leaves it undarkened).
frame_t GamePicture(bool under_page)
{
    CloseMenu();
    if (under_page)
    {
        MenuActive = 1;
        CurrentMenu = &kEmptyPage;
        CurrentItPos = -1;
    }
    const int shading = dp_menu_shading;
    dp_menu_shading = 0;
    for (int i = 0; i < 2; ++i)
    {
        SB_state = -1;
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
    void (*open)(int which);
    int which;
};

void OpenPage(int index)
{
    CloseMenu();
    MenuActive = 1;
    CurrentMenu = Menus[index];
    CurrentItPos = 0;
    while (CurrentItPos < CurrentMenu->itemCount - 1 && CurrentMenu->items[CurrentItPos].kind == MIK_SPACER)
    {
        ++CurrentItPos;
    }
}

void OpenHelp(int page)
{
    OpenPage(MENU_MAIN);
    InfoType = page;
}

void OpenNameEntry(int index)
{
    OpenPage(index);
    FileMenuKeySteal = 1;
}

void OpenPrompt(int kind)
{
    CloseMenu();
    CurrentMenu = Menus[MENU_SAVE];
    CurrentItPos = 0;
    if (kind == 10)
    {
        MN_ForceLoadGame("OTHER.WAD", "MIREL.WAD", "MAP01");
    }
    else if (kind == 12)
    {
        MN_ShowNotice("A notice of the menu");
    }
    else
    {
        MN_Ask(kind, false);
    }
}

std::vector<page_t> Pages()
{
    std::vector<page_t> pages;
    for (int i = 0; i < MENU_COUNT; ++i)
    {
        pages.push_back({"page " + std::to_string(i), OpenPage, i});
    }
    pages.push_back({"save name entry", OpenNameEntry, MENU_SAVE});
    for (int i = 1; i <= 3; ++i)
    {
        pages.push_back({"help " + std::to_string(i), OpenHelp, i});
    }
    for (int kind = 1; kind <= 12; ++kind)
    {
        pages.push_back({"prompt " + std::to_string(kind), OpenPrompt, kind});
    }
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
        std::string name = "mirel_" + std::to_string(dumps++);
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
        SB_state = -1;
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
                page.open(page.which);
                AllOverlays(true);
                Put(picture);
                MN_Drawer();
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

// The menus' own answer on the message line (the refusal to save outside
// a game, told while the page stays) stays over a page, but not over the
// pages whose heading takes that line (the main page's logo, the class
// page's picture box, the save page's heading); a message of the game
// does not.
void Answers()
{
    const int32_t was_singletics = singletics;
    singletics = 1;
    SetScene(kLevelScenes[0]);
    AllOverlays(false);
    const frame_t picture = GamePicture(true);
    const auto page = [&picture](int index) {
        OpenPage(index);
        Put(picture);
        D_Display();
        return Grab();
    };
    const frame_t files = page(MENU_FILES);
    const frame_t save = page(MENU_SAVE);
    const frame_t main = page(MENU_MAIN);
    const frame_t classes = page(MENU_CLASS);
    Message(true);
    SCRIPT_CHECK(page(MENU_FILES) == files);
    const int32_t was_usergame = usergame;
    usergame = 0;
    OpenPage(MENU_FILES);
    SCSaveCheck(0);
    usergame = was_usergame;
    SCRIPT_CHECK(page(MENU_FILES) != files);
    SCRIPT_CHECK(page(MENU_SAVE) == save);
    SCRIPT_CHECK(page(MENU_MAIN) == main);
    SCRIPT_CHECK(page(MENU_CLASS) == classes);
    players[consoleplayer].message_lock = 0;
    Message(true);  // the game's again
    SCRIPT_CHECK(page(MENU_FILES) == files);
    Message(false);
    CloseMenu();
    singletics = was_singletics;
}

void Script()
{
    RunEngineScript({"-warp", "1"},
                    {
                        {"the first map",
                         [] { return gamestate == GS_LEVEL && !MenuActive && !askforquit && gametic > 10; },
                         [] { Sweep(kLevelScenes); }, 2},
                        {"the menus' answers", nullptr, Answers, 2},
                        {"the game is won", nullptr, [] { gameaction = ga_victory; }, 2},
                        {"the finale", [] { return gamestate == GS_FINALE; }, [] { Sweep(kFinaleScenes); }, 2},
                    });
}

}  // namespace
