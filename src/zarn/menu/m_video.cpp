// The video options: two small-font pages turned like the pages of a
// book, "VIDEO OPTIONS" (rendering mode, resolution, wide screen, full
// screen, frame rate, vertical sync, scaling, wipe, disk icon, end screen)
// and "POST-PROCESSING EFFECTS". Each row edits its setting in place. A
// change that needs the frame buffer, the window or the colour tables
// rebuilt stores the value and leaves the rebuild to a routine the display
// runs at the start of its next frame, between two frames, never while one
// is being drawn.
// Depends on: the options pages' shared rules and services, the video
// layer's settings and window, the post-processing switches, the
// renderer's view size, the status bar and automap, the run key.

#include "m_options.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "am_map.h"
#include "d_display.h"
#include "d_loop.h"
#include "d_main.h"
#include "i_pal.h"
#include "i_shot.h"
#include "i_video.h"
#include "p_game.h"
#include "r_main.h"
#include "sounds.h"
#include "v_pproc.h"
#include "v_trans.h"

// Lets the player change the video settings on two menu pages. The row tables tie each row to a
// handler, which edits a global setting, and the page's draw routine reads the same globals back
// to show them. Handlers whose change needs the display rebuilt also put a routine in
// post_rendering_hook, to be run once the current frame is done. Rows are known only by their
// position, so the tables, the row numbers in the draw routines and SCROLL_ROW have to be changed
// together.
static void M_MK_TrueColor(int choice);
static void M_MK_RenderingRes(int choice);
static void M_MK_Widescreen(int choice);
static void M_MK_ExclusiveFS(int choice);
static void M_MK_UncappedFPS(int choice);
static void M_MK_LimitFPS(int choice);
static void M_MK_VSync(int choice);
static void M_MK_ShowFPS(int choice);
static void M_MK_PixelScaling(int choice);
static void M_MK_ScreenWipe(int choice);
static void M_MK_DiskIcon(int choice);
static void M_MK_ShowENZARN(int choice);
static void M_ScrollVideo(int choice);
static void M_MK_ShimmeringHOM(int choice);
static void M_MK_SuperSmoothing(int choice);
static void M_MK_OverbrightGlow(int choice);
static void M_MK_SoftBloom(int choice);
static void M_MK_AnalogRGBDrift(int choice);
static void M_MK_VHSLineDistortion(int choice);
static void M_MK_ScreenVignette(int choice);
static void M_MK_FilmGrain(int choice);
static void M_MK_MotionBlur(int choice);
static void M_MK_DepthOfFieldBlur(int choice);
static void M_Draw_MK_Video_1();
static void M_Draw_MK_Video_2();

// ---- Pages ----

constexpr int SCROLL_ROW = 15;

// M_Draw_MK_Video_1 addresses these rows by index: a row added at the top would shift every number
// there. The spacers at 13 and 14 push the page-turning row to index 15, which SCROLL_ROW expects.
static menuitem_t MK_Menu_Video_1[] = {
    {ITEM_CHOICE, 0, "RENDERING MODE", M_MK_TrueColor, 't'},
    {ITEM_VALUE, 0, "RENDERING RESOLUTION", M_MK_RenderingRes, 'r'},
    {ITEM_VALUE, 0, "WIDESCREEN MODE", M_MK_Widescreen, 'w'},
    {ITEM_CHOICE, 0, "EXCLUSIVE FULLSCREEN", M_MK_ExclusiveFS, 'e'},
    {ITEM_CHOICE, 0, "UNCAPPED FRAMERATE", M_MK_UncappedFPS, 'u'},
    {ITEM_VALUE, 0, "FRAMERATE LIMIT", M_MK_LimitFPS, 'f'},
    {ITEM_CHOICE, 0, "ENABLE VSYNC", M_MK_VSync, 'e'},
    {ITEM_CHOICE, 0, "SHOW FPS COUNTER", M_MK_ShowFPS, 's'},
    {ITEM_CHOICE, 0, "PIXEL SCALING", M_MK_PixelScaling, 'p'},
    {ITEM_SPACER, 0, "", nullptr, 0},
    {ITEM_CHOICE, 0, "SCREEN WIPE EFFECT", M_MK_ScreenWipe, 's'},
    {ITEM_CHOICE, 0, "SHOW DISK ICON", M_MK_DiskIcon, 's'},
    {ITEM_CHOICE, 0, "SHOW ENZARN SCREEN", M_MK_ShowENZARN, 's'},
    {ITEM_SPACER, 0, "", nullptr, 0},
    {ITEM_SPACER, 0, "", nullptr, 0},
    {ITEM_VALUE, 0, "", M_ScrollVideo, 'n'},
};

// Ten effects fill rows 0 to 9; the five spacers after them keep the page-turning row at index 15,
// the same place as on the first page.
static menuitem_t MK_Menu_Video_2[] = {
    {ITEM_VALUE, 0, "SHIMMERING HOM EFFECT", M_MK_ShimmeringHOM, 's'},
    {ITEM_VALUE, 0, "SUPERSAMPLED SMOOTHING", M_MK_SuperSmoothing, 's'},
    {ITEM_CHOICE, 0, "OVERBRIGHT GLOW", M_MK_OverbrightGlow, 't'},
    {ITEM_CHOICE, 0, "SOFT BLOOM", M_MK_SoftBloom, 's'},
    {ITEM_VALUE, 0, "ANALOG RGB DRIFT", M_MK_AnalogRGBDrift, 'a'},
    {ITEM_CHOICE, 0, "VHS LINE DISTORTION", M_MK_VHSLineDistortion, 'v'},
    {ITEM_VALUE, 0, "SCREEN VIGNETTE", M_MK_ScreenVignette, 's'},
    {ITEM_VALUE, 0, "FILM GRAIN", M_MK_FilmGrain, 'f'},
    {ITEM_VALUE, 0, "MOTION BLUR", M_MK_MotionBlur, 'm'},
    {ITEM_CHOICE, 0, "DEPTH OF FIELD BLUR", M_MK_DepthOfFieldBlur, 'd'},
    {ITEM_SPACER, 0, "", nullptr, 0},
    {ITEM_SPACER, 0, "", nullptr, 0},
    {ITEM_SPACER, 0, "", nullptr, 0},
    {ITEM_SPACER, 0, "", nullptr, 0},
    {ITEM_SPACER, 0, "", nullptr, 0},
    {ITEM_VALUE, 0, "", M_ScrollVideo, 'p'},
};

// The leading 16 is the number of rows in the table, spacers included, and must follow any change
// to it.
menu_t MK_Def_Video_1 = {16, &MK_Def_Main, MK_Menu_Video_1, M_Draw_MK_Video_1, 48, 18, 0, 1, 0, 1};
menu_t MK_Def_Video_2 = {16, &MK_Def_Main, MK_Menu_Video_2, M_Draw_MK_Video_2, 48, 18, 0, 1, 0, 1};

void M_Choose_MK_Video(int)
{
    // Entering from the main options page starts at the first page, whichever page was shown last.
    M_SetupNextMenu(&MK_Def_Video_1);
}

// With only two pages, stepping either way leads to the other one, so the direction is ignored.
static void M_ScrollVideo(int)
{
    if (currentMenu == &MK_Def_Video_1)
    {
        M_SetupNextMenu(&MK_Def_Video_2);
    }
    else if (currentMenu == &MK_Def_Video_2)
    {
        M_SetupNextMenu(&MK_Def_Video_1);
    }
    // Set after the switch, so the cursor ends on the page-turning row whatever row the switch
    // selected, and the next press turns the page again.
    itemOn = SCROLL_ROW;
}

// ---- Rebuilds between frames ----

static void M_MK_TrueColorHook()
{
    // vid_truecolor already holds the new mode here. The colour tables are renewed before the view
    // is set up again, and all of it happens before the next frame draws with them.
    mk_services.InitColormaps();
    mk_services.InitLightTables();
    mk_services.ExecuteSetViewSize();
    mk_services.SegLengths();
}

// What a new frame-buffer size needs, up to the automap.
static void ScreenSizeChanged()
{
    // The graphics are set up again first, because the steps below lay out the view, border, disk
    // icon and automap for the new size.
    mk_services.ReInitGraphics();
    mk_services.ExecuteSetViewSize();
    mk_services.FillBackScreen();
    I_SetLoadingDiskIcon();
    mk_services.InitElementsBackground();
    mk_services.AutomapLevelInit(1);
    if (automapactive)
    {
        // Only a map that is open is started again; a closed one has just its level setup redone
        // above.
        mk_services.AutomapStart();
    }
}

// The window changed under the pointer: motion queued before the change
// would jump the menu pointer, so it is dropped and the position read anew.
static void ResyncPointer()
{
    // Before the video layer is up there is no window whose pointer could be read.
    if (!initialized)
    {
        return;
    }
    // Pumping first moves motion still waiting in the system into SDL's queue; the flush removes
    // only what is already queued there.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_MOUSEMOTION);
    SDL_GetMouseState(&menu_mouse_x_sdl, &menu_mouse_y_sdl);
    // SDL reports relative motion since the previous call, so this call, with its result thrown
    // away, makes the next reading start from zero.
    SDL_GetRelativeMouseState(nullptr, nullptr);
}

static void M_MK_RenderingResHook()
{
    // The size change comes first, since the pointer must be read against the finished window.
    ScreenSizeChanged();
    ResyncPointer();
}

static void M_MK_WidescreenHook()
{
    ScreenSizeChanged();
}

static void M_MK_ExclusiveFSHook()
{
    // The flag changes even in windowed mode, where nothing needs applying yet; with full screen
    // on, the new mode is applied at once.
    vid_fullscreen_exclusive ^= 1;
    if (vid_fullscreen)
    {
        mk_services.ApplyFullscreen();
    }
}

static void M_MK_VSyncHook()
{
    // Unlike the exclusive full screen flag, vid_vsync was already flipped by its handler, so only
    // the new value has to be applied.
    mk_services.SetVSync();
}

// ---- Handlers ----

static void M_MK_TrueColor(int choice)
{
    // The range 0..2 has to match the three entries of truecolor_texts.
    M_MK_Store(&vid_truecolor, M_StepWrap(vid_truecolor, choice, 0, 2));
    post_rendering_hook = M_MK_TrueColorHook;
}

static void M_MK_RenderingRes(int choice)
{
    // The old value is kept because both the change test and the pointer scaling need it after the
    // step.
    const int before = vid_resolution;
    const int after = M_StepWrap(before, choice, 1, 6);
    if (after != before)
    {
        M_StartSound(sfx_stnmov);
        // The pointer stays over the same place of the bigger or smaller
        // frame.
        if (before > 0)
        {
            // Multiplying before dividing keeps the fraction: an x of 320 going from 2X to 3X
            // becomes 320 * 3 / 2 = 480, where 3 / 2 alone would be cut to 1 in integers. The test
            // above avoids dividing by a zero setting.
            menu_mouse_x = menu_mouse_x * after / before;
            menu_mouse_y = menu_mouse_y * after / before;
        }
    }
    // From here the setting is ahead of the frame buffer, which keeps its old size until the hook
    // runs.
    vid_resolution = after;
    post_rendering_hook = M_MK_RenderingResHook;
}

static void M_MK_Widescreen(int choice)
{
    // Six values, 0..5, one for each entry of widescreen_texts.
    M_MK_Store(&vid_widescreen, M_StepWrap(vid_widescreen, choice, 0, 5));
    post_rendering_hook = M_MK_WidescreenHook;
}

// The flip happens in the hook, so two presses before the next frame flip
// it once.
static void M_MK_ExclusiveFS(int)
{
    post_rendering_hook = M_MK_ExclusiveFSHook;
}

static void M_MK_UncappedFPS(int)
{
    vid_uncapped_fps ^= 1;
}

static void M_MK_ShowFPS(int)
{
    vid_showfps ^= 1;
}

static void M_MK_LimitFPS(int choice)
{
    // At the fixed rate the row does nothing, and the stored limit is kept for when uncapped mode
    // returns.
    if (!vid_uncapped_fps)
    {
        return;
    }
    // Holding the run key changes the limit by 10 at a time.
    const int step = speedkeydown() ? 10 : 1;
    if (choice == 0)
    {
        // 0 stands for no limit and is the bottom of the range, so stepping down stops there and
        // does not wrap.
        if (vid_fpslimit != 0)
        {
            vid_fpslimit -= step;
            // No limit between 1 and 34 is left after a step down: 40 less 10 gives 30, which
            // becomes 0, and so does 35 less 1.
            if (vid_fpslimit < 35)
            {
                vid_fpslimit = 0;
            }
        }
    }
    else if (choice == 1)
    {
        // A stored limit above 500 is left alone here; clamping it would make a step up lower it.
        if (vid_fpslimit <= 500)
        {
            // The clamp also leads out of "no limit": from 0, a step of 1 or 10 gives 35. At the
            // top, 495 plus 10 gives 500.
            vid_fpslimit = std::clamp(vid_fpslimit + step, 35, 500);
        }
    }
}

static void M_MK_VSync(int)
{
    // Vertical sync cannot be switched with the software renderer; the row shows "N/A" and the
    // stored setting stays as it was.
    if (vid_force_software_renderer)
    {
        return;
    }
    vid_vsync ^= 1;
    post_rendering_hook = M_MK_VSyncHook;
}

static void M_MK_PixelScaling(int)
{
    vid_smooth_scaling ^= 1;
    mk_services.InitLightTables();
    mk_services.ExecuteSetViewSize();
}

static void M_MK_ScreenWipe(int choice)
{
    // If this range grew without a new entry in wipe_texts, DrawChoice would clamp the extra value
    // and show "FIZZLE" for it.
    M_MK_Store(&vid_screenwipe, M_StepWrap(vid_screenwipe, choice, 0, 4));
}

static void M_MK_DiskIcon(int choice)
{
    M_MK_Store(&vid_diskicon, M_StepWrap(vid_diskicon, choice, 0, 2));
    // The icon setup depends on vid_diskicon, so it is repeated after the new value is stored.
    I_SetLoadingDiskIcon();
}

static void M_MK_ShowENZARN(int choice)
{
    M_MK_Store(&vid_enzarn, M_StepWrap(vid_enzarn, choice, 0, 2));
}

// The shimmer cannot be combined with the other effects.
static bool EffectsActive()
{
    // Asked both by the shimmer's handler and by its row, so the row reads "N/A" exactly when a
    // press would do nothing.
    return pproc_display_effects != 0 || pproc_plyrview_effects != 0;
}

static void M_MK_ShimmeringHOM(int)
{
    if (!EffectsActive())
    {
        // A refused press leaves the stored value alone, so the row shows it again once the other
        // effects are off.
        post_homshimmer ^= 1;
    }
}

static void M_MK_SuperSmoothing(int choice)
{
    // 0 is off and 1..6 are the strengths, matching the seven entries of supersample_texts.
    M_MK_Store(&post_supersample, M_StepWrap(post_supersample, choice, 0, 6));
}

static void M_MK_OverbrightGlow(int)
{
    post_overglow ^= 1;
}

static void M_MK_SoftBloom(int)
{
    post_bloom ^= 1;
}

static void M_MK_AnalogRGBDrift(int choice)
{
    M_MK_Store(&post_rgbdrift, M_StepWrap(post_rgbdrift, choice, 0, 2));
}

static void M_MK_VHSLineDistortion(int)
{
    post_vhsdist ^= 1;
}

static void M_MK_ScreenVignette(int choice)
{
    M_MK_Store(&post_vignette, M_StepWrap(post_vignette, choice, 0, 4));
}

static void M_MK_FilmGrain(int choice)
{
    M_MK_Store(&post_filmgrain, M_StepWrap(post_filmgrain, choice, 0, 5));
}

static void M_MK_MotionBlur(int choice)
{
    M_MK_Store(&post_motionblur, M_StepWrap(post_motionblur, choice, 0, 5));
}

static void M_MK_DepthOfFieldBlur(int)
{
    post_dofblur ^= 1;
}

// ---- Drawing ----

struct value_text_t
{
    const char *text;
    // Points at a shared colour pair instead of copying it: an address is a constant, so the
    // tables below do not depend on when the colours themselves are initialized.
    const mk_colours_t *colours;
};

// The text of value in a table of count entries; values outside show the
// nearest end.
static void DrawChoice(int row, const value_text_t *table, int count, int value)
{
    // Needs count to be at least 1, as std::clamp requires its lower bound not to exceed the
    // upper. With three entries, -1 gives the first and 9 the last.
    const value_text_t &entry = table[std::clamp(value, 0, count - 1)];
    M_MK_DrawValue(row, entry.text, *entry.colours);
}

static void DrawOnOff(int row, int value)
{
    M_MK_DrawValue(row, value ? "ON" : "OFF", value ? MK_GREEN : MK_DARKRED);
}

// In this and the following tables the position of an entry is the setting's value, so reordering
// entries would mislabel the setting.
static const value_text_t truecolor_texts[] = {
    {"ORIGINAL", &MK_DARKRED}, {"INTERPOLATED", &MK_YELLOW}, {"TRUECOLOR", &MK_GREEN}};
// "CUSTOM" at 0 is outside the 1..6 that the row steps through; it labels values set elsewhere.
static const value_text_t resolution_texts[] = {
    {"CUSTOM", &MK_ORANGE},   {"1X (200P)", &MK_DARKRED}, {"2X (400P)", &MK_GREEN},
    {"3X (600P)", &MK_GREEN}, {"4X (800P)", &MK_YELLOW},  {"5X (1000P)", &MK_YELLOW},
    {"6X (1200P)", &MK_ORANGE}};
static const value_text_t widescreen_texts[] = {
    {"OFF", &MK_DARKRED}, {"MATCH SCREEN", &MK_GREEN}, {"16:10", &MK_GREEN},
    {"16:9", &MK_GREEN},  {"21:9", &MK_GREEN},         {"32:9", &MK_GREEN}};
static const value_text_t wipe_texts[] = {
    {"OFF", &MK_YELLOW}, {"ORIGINAL", &MK_DARKRED}, {"FAST", &MK_GREEN},
    {"CROSSFADE", &MK_GREEN}, {"FIZZLE", &MK_GREEN}};
static const value_text_t diskicon_texts[] = {
    {"OFF", &MK_GREEN}, {"BOTTOM", &MK_DARKRED}, {"TOP", &MK_GREEN}};
static const value_text_t enzarn_texts[] = {
    {"NEVER", &MK_YELLOW}, {"ALWAYS", &MK_DARKRED}, {"PWAD ONLY", &MK_GREEN}};
static const value_text_t supersample_texts[] = {
    {"OFF", &MK_DARKRED}, {"1x", &MK_GREEN}, {"2x", &MK_GREEN}, {"3x", &MK_GREEN},
    {"4x", &MK_GREEN},    {"5x", &MK_GREEN}, {"6x", &MK_GREEN}};
static const value_text_t drift_texts[] = {
    {"OFF", &MK_DARKRED}, {"SUBTLE", &MK_GREEN}, {"STRONG", &MK_GREEN}};
static const value_text_t vignette_texts[] = {
    {"OFF", &MK_DARKRED}, {"SUBTLE", &MK_GREEN}, {"SOFT", &MK_GREEN},
    {"STRONG", &MK_GREEN}, {"DARK", &MK_GREEN}};
// Shared by film grain and motion blur, which both run from 0 to 5.
static const value_text_t strength_texts[] = {
    {"OFF", &MK_DARKRED},   {"SOFT", &MK_GREEN},  {"LIGHT", &MK_GREEN},
    {"MEDIUM", &MK_GREEN}, {"HEAVY", &MK_GREEN}, {"NIGHTMARE", &MK_GREEN}};

// Takes the length from the array's type, so a table can grow without a count to update; it
// accepts real arrays only, not pointers.
template <size_t N>
static void DrawChoice(int row, const value_text_t (&table)[N], int value)
{
    // Four arguments select the plain function above, so this does not call itself. For
    // truecolor_texts N is 3 and the index is held to 0..2.
    DrawChoice(row, table, static_cast<int>(N), value);
}

static void DrawFrameRateLimit()
{
    char number[16];
    if (!vid_uncapped_fps)
    {
        // Shows the fixed rate instead of the stored limit, which has no effect until uncapped
        // mode is on.
        M_MK_DrawValue(5, "35", MK_DARKRED);
    }
    else if (vid_fpslimit == 0)
    {
        M_MK_DrawValue(5, "NONE", MK_RED);
    }
    else
    {
        snprintf(number, sizeof(number), "%d", vid_fpslimit);
        M_MK_DrawValue(5, number, vid_fpslimit >= 500 ? MK_YELLOW : MK_GREEN);
    }
}

static void M_Draw_MK_Video_1()
{
    M_MK_DrawTitle(9, "VIDEO OPTIONS");

    DrawChoice(0, truecolor_texts, vid_truecolor);
    // Everything outside 1..6 is sent to entry 0. Without this the clamp in DrawChoice would label
    // a value of 8 as "6X (1200P)".
    const int resolution = vid_resolution >= 1 && vid_resolution <= 6 ? vid_resolution : 0;
    DrawChoice(1, resolution_texts, resolution);
    DrawChoice(2, widescreen_texts, vid_widescreen);
    DrawOnOff(3, vid_fullscreen_exclusive);
    DrawOnOff(4, vid_uncapped_fps);
    DrawFrameRateLimit();
    if (vid_force_software_renderer)
    {
        M_MK_DrawValue(6, "N/A", {CR_DARKRED, CR_RED});
    }
    else
    {
        M_MK_DrawValue(6, vid_vsync ? "ON" : "OFF", vid_vsync ? MK_DARKRED : MK_YELLOW);
    }
    DrawOnOff(7, vid_showfps);
    M_MK_DrawValue(8, vid_smooth_scaling ? "SMOOTH" : "SHARP",
                   vid_smooth_scaling ? MK_GREEN : MK_DARKRED);

    M_MK_DrawTitle(99, "MISCELLANEOUS");
    DrawChoice(10, wipe_texts, vid_screenwipe);
    DrawChoice(11, diskicon_texts, vid_diskicon);
    DrawChoice(12, enzarn_texts, vid_enzarn);

    // Only for the resolution and widescreen rows, the two that change the frame's size.
    if (itemOn == 1 || itemOn == 2)
    {
        char text[64];
        // The base frame is 320x200, and WIDESCREENDELTA adds to each half of the width: at 2X
        // with a delta of 0 this gives 160 * 2 * 2 = 640 by 400.
        snprintf(text, sizeof(text), "CURRENT RESOLUTION: %dx%d",
                 (WIDESCREENDELTA + 160) * vid_resolution * 2, vid_resolution * 200);
        M_WriteTextCentered(139, text, V_Cr(CR_LIGHTGRAY_DARK));
    }

    M_DrawScrollPages(48, 153, SCROLL_ROW, "1/2");
}

static void M_Draw_MK_Video_2()
{
    M_MK_DrawTitle(9, "POST-PROCESSING EFFECTS");

    // Tested before the stored value, so a shimmer setting that is on is still shown as "N/A"
    // while other effects run.
    if (EffectsActive())
    {
        M_MK_DrawValue(0, "N/A", MK_DARKRED);
    }
    else
    {
        DrawOnOff(0, post_homshimmer);
    }
    DrawChoice(1, supersample_texts, post_supersample);
    DrawOnOff(2, post_overglow);
    DrawOnOff(3, post_bloom);
    DrawChoice(4, drift_texts, post_rgbdrift);
    DrawOnOff(5, post_vhsdist);
    DrawChoice(6, vignette_texts, post_vignette);
    DrawChoice(7, strength_texts, post_filmgrain);
    DrawChoice(8, strength_texts, post_motionblur);
    DrawOnOff(9, post_dofblur);

    M_DrawScrollPages(48, 153, SCROLL_ROW, "2/2");
}
