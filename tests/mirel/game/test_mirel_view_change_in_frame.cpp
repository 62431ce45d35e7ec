// A change of the view asked for in the middle of a frame, in the running
// Mirel engine on its sample IWAD with every sector's light coloured. Every
// key and options row that changes what the view's tables are built from
// (the screen-size keys with the flip-levels key, the field of view, pixel
// scaling, flipped levels, rendering mode, resolution and wide screen), the
// colour tables (the gamma key and row in each rendering mode, saturation,
// contrast and the intensities) or an option the drawers read (brightmaps,
// translucency) is pressed through the event queue from the network step
// that the renderer runs after its BSP walk, where the planes it collected
// wait to be drawn: the frame ends on the tables and options it began
// with, its sprites and flats mirrored as its walls, the request waits past
// it, and the next frame carries it out. Pressed in the middle of a view
// the renderer draws, the view's pixels are those of a view drawn without
// the change. And in a real window under Xvfb, as a player does it:
// uncapped frames, the view over the whole screen (size 12: without wide
// screen the keys pass over 11), "-" or "=" and the flip-levels key pressed
// together, many times over, and the gamma key on the coloured level.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "d_loop.h"
#include "d_player.h"
#include "d_settings.h"
#include "engine_script.h"
#include "fnv1a.h"
#include "g_game.h"
#include "i_gamma.h"
#include "i_input.h"
#include "i_pal.h"
#include "i_shot.h"
#include "i_video.h"
#include "m_controls.h"
#include "mk_widgets.h"
#include "mn_local.h"
#include "mn_menu.h"
#include "mn_options.h"
#include "p_world.h"
#include "process.h"
#include "r_collight.h"
#include "r_drawopts.h"
#include "r_light.h"
#include "r_main.h"
#include "v_frame.h"
#include "wad_writer.h"
#include "xvfb.h"

namespace
{

// ---- Parent side ----

// Every sector of the level tinted, so that sprites and planes draw
// through a coloured-light bank, which a colour rebuild reallocates.
constexpr const char *COLOURED_LIGHT = "MAP01 {\nALL C08040\n}\n";
constexpr const char *COLOURED_WAD = "coloured.wad";

void RunChild(const std::string &name)
{
    TempDir dir;
    WadWriter().Add("COLLIGHT", COLOURED_LIGHT).Write(dir.file(COLOURED_WAD));
    const process_result_t r = RunScriptChild("MirelViewChangeInFrame." + name, dir);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
}

// ---- Child helpers ----

bool InLevel()
{
    return gamestate == GS_LEVEL && leveltime > 35 && gameaction == ga_nothing;
}

// What the frame's phases read of the view, and the sizes it is built for.
struct view_t
{
    int screen_w, screen_h, window_w, window_h, window_x, window_y, columns, detail;
    fixed_t projection, centerx;
    int mirror;  // the window column drawn for column 0
    int light_levels, colormap_rows;
    int64_t colours;  // the colour tables, the palette-mode table and the colour banks
    int64_t options;  // the options the drawers read
    int64_t light;    // the rows the scale light picks, and the tables' places
    bool operator==(const view_t &) const = default;
};

int64_t Light()
{
    fnv1a_t h;
    h.Add(reinterpret_cast<intptr_t>(scalelight));
    h.Add(reinterpret_cast<intptr_t>(zlight));
    for (int i = 0; i < LIGHTLEVELS; ++i)
    {
        for (int j = 0; j < MAXLIGHTSCALE; ++j)
        {
            const lighttable_t *row = scalelight[i][j];
            h.Add(row == nullptr ? -1 : row - colormaps);
        }
    }
    return static_cast<int64_t>(h.hash);
}

int64_t Options()
{
    fnv1a_t h;
    for (const v_frame_option_t *o : {
         &frame_flip_levels, &frame_brightmaps, &frame_translucency, &frame_sprite_light, &frame_sprite_shadows,
         &frame_linear_sky, &frame_flip_corpses, &frame_uncapped_fps})
    {
        h.Add((*o)());
    }
    return static_cast<int64_t>(h.hash);
}

// The same options as they are set now (in the order above).
int64_t SetOptions()
{
    fnv1a_t h;
    for (int o : {
         gp_flip_levels, vis_brightmaps, vis_translucency, vis_sprite_light, vis_sprite_shadows, vis_linear_sky,
         vis_flip_corpses, vid_uncapped_fps})
    {
        h.Add(o);
    }
    return static_cast<int64_t>(h.hash);
}

// The sprites (and, in Mirel, the flats) are mirrored as the view's column
// table mirrors the walls.
bool MirroredAlike()
{
    return (frame_flip_levels() != 0) == (flipviewwidth[0] != 0);
}

int64_t Colours()
{
    fnv1a_t h;
    for (int i = 0; i < NUMCOLORMAPS * 256; ++i)
    {
        h.Add(colormaps[i]);
    }
    for (pixel_t c : pal_color)
    {
        h.Add(c);
    }
    const uint8_t *nearest = I_PALTransMap();
    for (int i = 0; i < 32768; ++i)
    {
        h.Add(nearest[i]);
    }
    for (int b = 1; b < collight_num_banks; ++b)
    {
        const collight_bank_t &bank = collight_banks[b];
        h.Add(reinterpret_cast<intptr_t>(bank.tables));
        for (int i = 0; i < bank.row_count * 256; ++i)
        {
            h.Add(bank.tables[i]);
        }
    }
    return static_cast<int64_t>(h.hash);
}

view_t View()
{
    return {SCREENWIDTH,  SCREENHEIGHT, scaledviewwidth, viewheight, viewwindowx, viewwindowy,
            viewwidth,    detailshift,  projection,      centerxfrac, flipviewwidth[0], LIGHTLEVELS,
            NUMCOLORMAPS, Colours(),     Options(),       Light()};
}

std::string Describe(const view_t &v)
{
    return std::to_string(v.screen_w) + "x" + std::to_string(v.screen_h) + ", window " +
           std::to_string(v.window_w) + "x" + std::to_string(v.window_h) + " at " + std::to_string(v.window_x) +
           "," + std::to_string(v.window_y) + ", detail " + std::to_string(v.detail) + ", projection " +
           std::to_string(v.projection) + ", mirror " + std::to_string(v.mirror) + ", light levels " +
           std::to_string(v.light_levels) + ", colours " + std::to_string(v.colours) +
           ", options " + std::to_string(v.options);
}

void OpenRow(menu_t *page, const char *label)
{
    MenuActive = 1;
    CurrentMenu = page;
    CurrentItPos = -1;
    for (int i = 0; i < page->itemCount; ++i)
    {
        if (page->items[i].text != nullptr && strcmp(page->items[i].text, label) == 0)
        {
            CurrentItPos = i;
        }
    }
    SCRIPT_CHECK(CurrentItPos >= 0);
}

void CloseMenu()
{
    MenuActive = 0;
    CurrentMenu = Menus[MENU_MAIN];
}

// One change: set up outside a frame, keys pressed inside one after the
// walk, and what the view is like once a frame has carried it out.
struct change_t
{
    const char *name;
    std::function<void()> prepare;
    std::vector<int> keys;
    std::function<bool(const view_t &before, const view_t &after)> changed;
    bool shows_in_view = true;  // the sample's view shows the change
};

// Names made for the rows below live as long as the program.
std::vector<std::string> names;

std::vector<change_t> Changes()
{
    names.reserve(64);
    std::vector<change_t> changes = {
        {"a smaller screen with the flip-levels key",
         [] {
             CloseMenu();
             key_flip_levels = 'j';
             dp_screen_size = 12;
             setblocks = 12;
             setsizeneeded = 1;
         },
         {KEY_MINUS, 'j'},
         [](const view_t &b, const view_t &a) {
             return dp_screen_size == 10 && a.window_h == SCREENHEIGHT - SBARHEIGHT * vid_resolution &&
                    a.mirror != b.mirror;
         }},
        {"a larger screen with the flip-levels key", [] {}, {KEY_EQUALS, 'j'},
         [](const view_t &b, const view_t &a) {
             return dp_screen_size == 12 && a.window_h == SCREENHEIGHT && a.mirror != b.mirror;
         }},
        {"the field of view",
         [] {
             vid_fov = 90;
             OpenRow(&MK_Def_Display, "FIELD OF VIEW");
         },
         {KEY_RIGHTARROW},
         [](const view_t &b, const view_t &a) { return vid_fov == 91 && a.projection != b.projection; }},
        {"pixel scaling", [] { OpenRow(&MK_Def_Video_1, "PIXEL SCALING"); }, {KEY_RIGHTARROW},
         [](const view_t &, const view_t &) { return V_WaitingRebuilds() == 0; }, false},
        {"flipped levels", [] { OpenRow(&MK_Def_Gameplay_3, "FLIP LEVELS HORIZONTALLY"); }, {KEY_RIGHTARROW},
         [](const view_t &b, const view_t &a) { return a.mirror != b.mirror; }},
        {"the rendering mode", [] { OpenRow(&MK_Def_Video_1, "RENDERING MODE"); }, {KEY_RIGHTARROW},
         [](const view_t &b, const view_t &a) { return vid_truecolor != 0 && a.light_levels != b.light_levels; }},
        {"the rendering resolution", [] { OpenRow(&MK_Def_Video_1, "RENDERING RESOLUTION"); }, {KEY_RIGHTARROW},
         [](const view_t &b, const view_t &a) {
             return a.screen_h == 200 * vid_resolution && a.screen_h != b.screen_h;
         }},
        {"wide screen", [] { OpenRow(&MK_Def_Video_1, "WIDESCREEN MODE"); }, {KEY_RIGHTARROW, KEY_RIGHTARROW},
         [](const view_t &b, const view_t &a) {
             return vid_widescreen == 2 && (a.screen_w != b.screen_w || a.projection != b.projection);
         }},
    };
    // The gamma key and row in each rendering mode, with every sector's
    // light coloured.
    for (int mode : {0, 1, 2})
    {
        const std::string in = std::string(" in rendering mode ") + std::to_string(mode);
        const auto set_mode = [mode] {
            CloseMenu();
            vid_truecolor = mode;
            mn_services.InitTrueColormaps();
            mn_services.InitLightTables();
            mn_services.ExecuteSetViewSize();
            key_menu_gamma = KEY_F11;
        };
        const auto new_colours = [](const view_t &b, const view_t &a) {
            return a.colours != b.colours && collight_num_banks > 1;
        };
        names.push_back("the gamma key" + in);
        changes.push_back({names.back().c_str(), set_mode, {KEY_F11}, new_colours});
        names.push_back("the gamma row" + in);
        changes.push_back({names.back().c_str(), [] { OpenRow(&MK_Def_Display, "GAMMA-CORRECTION"); },
                           {KEY_RIGHTARROW}, new_colours});
    }
    // The other colour settings, and options the drawers read.
    for (const char *row : {"SATURATION", "CONTRAST", "RED INTENSITY", "GREEN INTENSITY", "BLUE INTENSITY"})
    {
        names.push_back(std::string("the ") + row + " row");
        changes.push_back({names.back().c_str(), [row] { OpenRow(&MK_Def_Display, row); }, {KEY_RIGHTARROW},
                           [](const view_t &b, const view_t &a) { return a.colours != b.colours; }});
    }
    const auto new_options = [](const view_t &b, const view_t &a) { return a.options != b.options; };
    changes.push_back(
        {"brightmaps", [] { OpenRow(&MK_Def_Gameplay_1, "BRIGHTMAPS"); }, {KEY_RIGHTARROW}, new_options, false});
    changes.push_back(
        {"translucency", [] { OpenRow(&MK_Def_Gameplay_1, "EXTRA TRANSLUCENCY"); }, {KEY_RIGHTARROW}, new_options,
         false});
    return changes;
}

// The frame the keys were pressed in: what it began with, and what it
// ended with (at its last network step, after the menus).
struct pressed_t
{
    bool done = false;
    bool next_frame = false;  // a later frame has begun
    view_t began{};
    view_t ended{};
    bool waits = false;  // a request waits for the next frame
    bool mirrored_apart = false;  // the sprites were mirrored otherwise than the walls
};
pressed_t pressed;

// Called at every network step inside a frame while armed: the keys go in
// after the walk, before the planes; the next frame is known by its walk
// not having begun.
void InFrame(const change_t &c)
{
    const bool walked = MKRender.segs != 0;
    const bool planes = MKRender.planes != 0;
    if (!pressed.done)
    {
        if (walked && !planes)
        {
            pressed.done = true;
            pressed.began = View();
            for (int key : c.keys)
            {
                PostKey(key, key < 128 ? key : 0);
            }
        }
        return;
    }
    if (!walked)
    {
        pressed.next_frame = true;
    }
    if (!pressed.next_frame)
    {
        pressed.mirrored_apart = pressed.mirrored_apart || !MirroredAlike();
        pressed.ended = View();
        pressed.waits = setsizeneeded != 0 || post_rendering_hook != nullptr || V_WaitingRebuilds() > 0 ||
                        SetOptions() != Options();
    }
}

std::vector<script_step_t> Sweep()
{
    std::vector<script_step_t> steps;
    for (const change_t &c : Changes())
    {
        steps.push_back({std::string(c.name) + ": armed", nullptr,
                         [c] {
                             c.prepare();
                             pressed = {};
                             script_tics_in_frames = true;
                             script_in_frame_hook = [c] { InFrame(c); };
                         },
                         0});
        steps.push_back({std::string(c.name) + ": the frame ends as it began",
                         [] { return pressed.done && pressed.next_frame; },
                         [c] {
                             script_tics_in_frames = false;
                             script_in_frame_hook = nullptr;
                             ScriptCheck(pressed.ended == pressed.began,
                                         std::string(c.name) + ": the frame began with " + Describe(pressed.began) +
                                             " and ended with " + Describe(pressed.ended),
                                         __FILE__, __LINE__);
                             ScriptCheck(pressed.waits,
                                         std::string(c.name) + ": no change waits for the next frame", __FILE__,
                                         __LINE__);
                             ScriptCheck(!pressed.mirrored_apart,
                                         std::string(c.name) + ": the sprites were mirrored otherwise than the walls",
                                         __FILE__, __LINE__);
                         },
                         0});
        steps.push_back({std::string(c.name) + ": carried out by the next frame",
                         [] {
                             return setsizeneeded == 0 && post_rendering_hook == nullptr && V_WaitingRebuilds() == 0;
                         },
                         [c] {
                             const view_t now = View();
                             ScriptCheck(c.changed(pressed.began, now),
                                         std::string(c.name) + ": the view is still " + Describe(now), __FILE__,
                                         __LINE__);
                             ScriptCheck(MirroredAlike(),
                                         std::string(c.name) + ": the sprites are mirrored otherwise than the walls",
                                         __FILE__, __LINE__);
                             // The tables are those of the settings now.
                             R_ExecuteSetViewSize();
                             ScriptCheck(View() == now,
                                         std::string(c.name) + ": a rebuild now gives " + Describe(View()) +
                                             ", the frame drew with " + Describe(now),
                                         __FILE__, __LINE__);
                         },
                         2});
    }
    steps.push_back({"back to the game", nullptr, CloseMenu, 2});
    return steps;
}

TEST(MirelViewChangeInFrame, EveryKeyAndRowWaitsForTheNextFrame)
{
    if (IsScriptChild())
    {
        std::vector<script_step_t> steps = {{"the level runs", InLevel, nullptr, 2}};
        for (script_step_t &s : Sweep())
        {
            steps.push_back(std::move(s));
        }
        RunEngineScript({"-warp", "1", "-file", ScriptFolder() + "/" + COLOURED_WAD}, std::move(steps),
                        "vid_uncapped_fps 1\n");
    }
    RunChild("EveryKeyAndRowWaitsForTheNextFrame");
}

// ---- The frame's pixels ----

// What the rows change.
struct settings_t
{
    int gamma, truecolor, saturation, flip, brightmaps, translucency, screen_size, blocks, detail, detail_level,
        fov, smooth, resolution, widescreen;
    float contrast, red, green, blue;
    bool operator==(const settings_t &) const = default;
};

settings_t Settings()
{
    return {vid_gamma,      vid_truecolor,    vid_saturation, gp_flip_levels, vis_brightmaps,     vis_translucency,
            dp_screen_size, setblocks,        setdetail,      dp_detail_level, vid_fov,           vid_smooth_scaling,
            vid_resolution, vid_widescreen,   vid_contrast,   vid_r_intensity, vid_g_intensity,   vid_b_intensity};
}

// Sets the settings and builds every table from them, as between frames.
void Apply(const settings_t &s)
{
    vid_gamma = s.gamma;
    vid_truecolor = s.truecolor;
    vid_saturation = s.saturation;
    gp_flip_levels = s.flip;
    vis_brightmaps = s.brightmaps;
    vis_translucency = s.translucency;
    dp_screen_size = s.screen_size;
    setblocks = s.blocks;
    setdetail = s.detail;
    dp_detail_level = s.detail_level;
    vid_fov = s.fov;
    vid_smooth_scaling = s.smooth;
    vid_resolution = s.resolution;
    vid_widescreen = s.widescreen;
    vid_contrast = s.contrast;
    vid_r_intensity = s.red;
    vid_g_intensity = s.green;
    vid_b_intensity = s.blue;
    mn_services.InitTrueColormaps();
    I_InitPALTransMaps();
    R_InitLightTables();
    R_ExecuteSetViewSize();
}

// The view window of the frame buffer, drawn by the renderer alone.
std::vector<pixel_t> DrawView()
{
    R_RenderPlayerView(&players[displayplayer]);
    std::vector<pixel_t> pixels;
    for (int x = viewwindowx; x < viewwindowx + scaledviewwidth; ++x)
    {
        for (int y = viewwindowy; y < viewwindowy + viewheight; ++y)
        {
            pixels.push_back(I_VideoBuffer[static_cast<size_t>(x) * SCREENHEIGHT + y]);
        }
    }
    return pixels;
}

size_t Differing(const std::vector<pixel_t> &a, const std::vector<pixel_t> &b)
{
    if (a.size() != b.size())
    {
        return std::max(a.size(), b.size());
    }
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        n += a[i] != b[i];
    }
    return n;
}

// Each change whose frame is presented (one that asks for a one-shot
// routine ends its frame unshown) made in the middle of a view the
// renderer draws: the view's pixels are those of a view drawn wholly
// without the change, and a view drawn after it shows the change.
std::vector<script_step_t> PixelSweep()
{
    std::vector<script_step_t> steps;
    for (const change_t &c : Changes())
    {
        steps.push_back({std::string(c.name) + ": drawn in the middle of a view", nullptr,
                         [c] {
                             c.prepare();
                             // What the frame's start does.
                             if (setsizeneeded)
                             {
                                 R_ExecuteSetViewSize();
                             }
                             const settings_t before = Settings();
                             pressed = {};
                             script_tics_in_frames = true;
                             script_in_frame_hook = [c] { InFrame(c); };
                             const std::vector<pixel_t> drawn = DrawView();
                             script_tics_in_frames = false;
                             script_in_frame_hook = nullptr;
                             const settings_t after = Settings();
                             if (post_rendering_hook != nullptr)
                             {
                                 void (*hook)() = post_rendering_hook;
                                 post_rendering_hook = nullptr;
                                 hook();
                                 return;
                             }
                             ScriptCheck(pressed.done && !(after == before),
                                         std::string(c.name) + (pressed.done ? ": nothing changed"
                                                                             : ": the keys were never pressed"),
                                         __FILE__, __LINE__);
                             Apply(before);
                             const std::vector<pixel_t> unchanged = DrawView();
                             Apply(after);
                             const std::vector<pixel_t> changed = DrawView();
                             ScriptCheck(Differing(drawn, unchanged) == 0,
                                         std::string(c.name) + ": " + std::to_string(Differing(drawn, unchanged)) +
                                             " pixels differ from a view drawn without the change",
                                         __FILE__, __LINE__);
                             ScriptCheck(!c.shows_in_view || Differing(changed, unchanged) > 0,
                                         std::string(c.name) + ": the change does not show in the view", __FILE__,
                                         __LINE__);
                         },
                         1});
    }
    steps.push_back({"back to the game", nullptr, CloseMenu, 2});
    return steps;
}

TEST(MirelViewChangeInFrame, TheViewIsDrawnAsItBegan)
{
    if (IsScriptChild())
    {
        std::vector<script_step_t> steps = {{"the level runs", InLevel, nullptr, 2}};
        for (script_step_t &s : PixelSweep())
        {
            steps.push_back(std::move(s));
        }
        RunEngineScript({"-warp", "1", "-file", ScriptFolder() + "/" + COLOURED_WAD}, std::move(steps),
                        "vid_uncapped_fps 1\n");
    }
    RunChild("TheViewIsDrawnAsItBegan");
}

// ---- Real keys in a window ----

constexpr int WINDOW_TRIES = 40;
int window_tries;

bool Focused()
{
    return screen != nullptr && (SDL_GetWindowFlags(screen) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

// "-" or "=" and J in one go, sent while the game keeps drawing frames.
script_step_t Press(bool smaller)
{
    return {smaller ? "- and J" : "= and J", nullptr,
            [smaller] {
                SCRIPT_CHECK(RunXTool(std::string("(xdotool key --delay 0 ") + (smaller ? "minus" : "equal") +
                                      " j &)"));
            },
            0};
}

script_step_t Shown(bool smaller)
{
    return {smaller ? "the smaller view is drawn" : "the whole view is drawn",
            [smaller] {
                const int height = smaller ? SCREENHEIGHT - SBARHEIGHT * vid_resolution : SCREENHEIGHT;
                return dp_screen_size == (smaller ? 10 : 12) && setsizeneeded == 0 && viewheight == height;
            },
            [smaller] { window_tries += smaller; }, 3};
}

TEST(MirelViewChangeInFrame, ScreenSizeAndFlipKeysTogetherInAWindow)
{
    if (IsScriptChild())
    {
        std::vector<script_step_t> steps = {{"the level runs in the focused window",
                                             [] { return InLevel() && Focused(); }, nullptr, 10}};
        for (int i = 0; i < WINDOW_TRIES; ++i)
        {
            steps.push_back(Press(true));
            steps.push_back(Shown(true));
            steps.push_back(Press(false));
            steps.push_back(Shown(false));
        }
        steps.push_back({"every try", nullptr, [] { SCRIPT_CHECK_EQ(window_tries, WINDOW_TRIES); }, 0});
        RunEngineScript({"-warp", "1"}, std::move(steps),
                        "vid_uncapped_fps 1\ndp_screen_size 12\nkey_flip_levels 36\n");
    }
    if (MissingWindowManagerTool() != nullptr)
    {
        GTEST_SKIP() << MissingWindowManagerTool() << " is not installed";
    }
    TempDir dir;
    const process_result_t r =
        RunScriptChildOnDesktop("MirelViewChangeInFrame.ScreenSizeAndFlipKeysTogetherInAWindow", dir, 2100, 2200);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
}


// ---- The gamma key in a window ----

// The gamma key pressed through xdotool while uncapped frames are drawn on
// the coloured level, every network step of a frame running the event
// pump: presses taken in the middle of a frame wait for its end, and no
// frame changes its colours half-way.
constexpr int GAMMA_PRESSES = 40;
int gamma_presses;
int gamma_in_frame;       // network steps that found a press waiting for the frame's end
bool colours_changed;     // a frame's colours changed while it was drawn
int64_t frame_colours;    // the colours the frame being drawn began with
int32_t watched_frame = -1;

// Row 0 of the light tables and the first bank's table: cheap enough to
// take at every network step of every frame.
int64_t FirstRows()
{
    fnv1a_t h;
    for (int i = 0; i < 256; ++i)
    {
        h.Add(colormaps[i]);
    }
    if (collight_num_banks > 1)
    {
        h.Add(reinterpret_cast<intptr_t>(collight_banks[1].tables));
        for (int i = 0; i < 256; ++i)
        {
            h.Add(collight_banks[1].tables[i]);
        }
    }
    return static_cast<int64_t>(h.hash);
}

void WatchColours()
{
    // The renderer counts its frames in validcount (the game's tics count
    // too, but none runs inside a frame).
    if (validcount != watched_frame)
    {
        watched_frame = validcount;
        frame_colours = FirstRows();
        return;
    }
    colours_changed = colours_changed || FirstRows() != frame_colours;
    gamma_in_frame += V_WaitingRebuilds() > 0;
}

std::vector<script_step_t> GammaPresses()
{
    std::vector<script_step_t> steps;
    for (int i = 1; i <= GAMMA_PRESSES; ++i)
    {
        steps.push_back({"the gamma key", nullptr,
                         [] { SCRIPT_CHECK(RunXTool("(xdotool key --delay 0 F11 &)")); }, 0});
        steps.push_back({"the new gamma is drawn",
                         [i] { return vid_gamma == (10 + i) % GAMMA_LEVELS && V_WaitingRebuilds() == 0; },
                         [] { ++gamma_presses; }, 3});
    }
    return steps;
}

TEST(MirelViewChangeInFrame, GammaKeyInAWindow)
{
    if (IsScriptChild())
    {
        std::vector<script_step_t> steps = {{"the level runs in the focused window",
                                             [] { return InLevel() && Focused() && collight_num_banks > 1; },
                                             [] {
                                                 key_menu_gamma = KEY_F11;
                                                 vid_gamma = 10;
                                                 script_tics_in_frames = true;
                                                 script_in_frame_hook = WatchColours;
                                             },
                                             10}};
        for (script_step_t &s : GammaPresses())
        {
            steps.push_back(std::move(s));
        }
        steps.push_back({"every press", nullptr, [] {
                             script_tics_in_frames = false;
                             script_in_frame_hook = nullptr;
                             SCRIPT_CHECK_EQ(gamma_presses, GAMMA_PRESSES);
                             SCRIPT_CHECK(!colours_changed);
                             SCRIPT_CHECK(gamma_in_frame > 0);
                         },
                         0});
        RunEngineScript({"-warp", "1", "-file", ScriptFolder() + "/" + COLOURED_WAD}, std::move(steps),
                        "vid_uncapped_fps 1\n");
    }
    if (MissingWindowManagerTool() != nullptr)
    {
        GTEST_SKIP() << MissingWindowManagerTool() << " is not installed";
    }
    TempDir dir;
    WadWriter().Add("COLLIGHT", COLOURED_LIGHT).Write(dir.file(COLOURED_WAD));
    const process_result_t r = RunScriptChildOnDesktop("MirelViewChangeInFrame.GammaKeyInAWindow", dir, 2700, 2800);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
}
}  // namespace
