// The display options page: field of view, menu background shading, extra
// level brightness, the colour settings of the palette (gamma, saturation,
// contrast, red, green and blue intensity) and the player messages. Colour
// changes rebuild the colour tables (gamma at once, or once the frame is
// drawn when chosen in the middle of one; the others at the start of the
// next frame) and keep the menu's darkening off for a second
// so that the new colours are seen as they are.
// Depends on: the options pages' shared rules and services, the palette
// and colour settings, the renderer's field of view, the status bar, the
// message settings, the gamma level texts, the game clock, the frame
// being drawn (v_frame).

#include "m_options.h"

#include <algorithm>
#include <cstdio>

#include "ct_chat.h"
#include "d_settings.h"
#include "i_pal.h"
#include "i_shot.h"
#include "i_timer.h"
#include "m_misc.h"
#include "m_tables.h"
#include "p_render.h"
#include "sounds.h"
#include "st_stuff.h"
#include "v_frame.h"
#include "v_video.h"

static void M_MK_FOV(int choice);
static void M_MK_MenuShading(int choice);
static void M_MK_LevelBrightness(int choice);
static void M_MK_Gamma(int choice);
static void M_MK_Saturation(int choice);
static void M_MK_Contrast(int choice);
static void M_MK_R_Intensity(int choice);
static void M_MK_G_Intensity(int choice);
static void M_MK_B_Intensity(int choice);
static void M_MK_MessagesAlignment(int choice);
static void M_MK_TextShadows(int choice);
static void M_MK_TextFade(int choice);
static void M_MK_LocalTime(int choice);
static void M_Draw_MK_Display();

static menuitem_t MK_Menu_Display[] = {
    {ITEM_VALUE, 0, "FIELD OF VIEW", M_MK_FOV, 'f'},
    {ITEM_VALUE, 0, "MENU BACKGROUND SHADING", M_MK_MenuShading, 'm'},
    {ITEM_VALUE, 0, "EXTRA LEVEL BRIGHTNESS", M_MK_LevelBrightness, 'e'},
    {ITEM_SPACER, 0, "", nullptr, 0},
    {ITEM_VALUE, 0, "GAMMA-CORRECTION", M_MK_Gamma, 'g'},
    {ITEM_VALUE, 0, "SATURATION", M_MK_Saturation, 's'},
    {ITEM_VALUE, 0, "CONTRAST", M_MK_Contrast, 'c'},
    {ITEM_VALUE, 0, "RED INTENSITY", M_MK_R_Intensity, 'r'},
    {ITEM_VALUE, 0, "GREEN INTENSITY", M_MK_G_Intensity, 'g'},
    {ITEM_VALUE, 0, "BLUE INTENSITY", M_MK_B_Intensity, 'b'},
    {ITEM_SPACER, 0, "", nullptr, 0},
    {ITEM_CHOICE, 0, "MESSAGES ENABLED", M_ChangeMessages, 'm'},
    {ITEM_CHOICE, 0, "MESSAGES ALIGNMENT", M_MK_MessagesAlignment, 'm'},
    {ITEM_CHOICE, 0, "TEXT CASTS SHADOWS", M_MK_TextShadows, 't'},
    {ITEM_VALUE, 0, "FADING EFFECT", M_MK_TextFade, 'f'},
    {ITEM_CHOICE, 0, "LOCAL TIME", M_MK_LocalTime, 'l'},
};

menu_t MK_Def_Display = {16, &MK_Def_Main, MK_Menu_Display, M_Draw_MK_Display, 48, 18, 0, 1, 0, 0};

void M_Choose_MK_Display(int)
{
    M_SetupNextMenu(&MK_Def_Display);
}

// ---- Handlers ----

static void M_MK_FOV(int choice)
{
    M_MK_Store(&vid_fov, M_StepClamp(vid_fov, choice, 45, 135));
    mk_services.InitLightTables();
    mk_services.ExecuteSetViewSize();
}

static void M_MK_MenuShading(int choice)
{
    M_MK_Store(&dp_menu_shading, M_StepClamp(dp_menu_shading, choice, 0, 12));
}

static void M_MK_LevelBrightness(int choice)
{
    M_MK_Store(&dp_level_brightness, M_StepClamp(dp_level_brightness, choice, 0, 8));
}

// The colours just chosen are shown without the menu's darkening for a
// second.
static void SuspendShading()
{
    shade_wait = I_GetTime() + 35;
}

// The colour tables for the new gamma, at once or, chosen in the middle of
// a frame, once that frame is drawn (v_frame.h).
static void ApplyGamma()
{
    if (V_WaitForFrameEnd(ApplyGamma))
    {
        return;
    }
    // The status bar's palette is -1 until its next tic after a level
    // start; it restores the tint it has chosen, or none.
    mk_services.RestorePalette();
    mk_services.InitColormaps();
    mk_services.InitPALTransMaps();
    mk_services.FillBackScreen();
    st_fullupdate = 1;
}

static void M_MK_Gamma(int choice)
{
    SuspendShading();
    M_MK_Store(&vid_gamma, M_StepClamp(vid_gamma, choice, 0, NUM_GAMMA_LEVELS - 1));
    ApplyGamma();
}

static void M_MK_ColourHook()
{
    mk_services.InitColormaps();
    mk_services.FillBackScreen();
    mk_services.AutomapInit();
    st_fullupdate = 1;
    mk_services.SetColorPanes();
    mk_services.RestorePalette();
}

// The five colour rows each install a rebuild of their own; they all do
// the same.
static void M_MK_SaturationHook()
{
    M_MK_ColourHook();
}

static void M_MK_ContrastHook()
{
    M_MK_ColourHook();
}

static void M_MK_R_IntensityHook()
{
    M_MK_ColourHook();
}

static void M_MK_G_IntensityHook()
{
    M_MK_ColourHook();
}

static void M_MK_B_IntensityHook()
{
    M_MK_ColourHook();
}

static void M_MK_Saturation(int choice)
{
    SuspendShading();
    M_MK_Store(&vid_saturation, M_StepClamp(vid_saturation, choice, 0, 200));
    post_rendering_hook = M_MK_SaturationHook;
}

static void StepColour(float *variable, int choice, float low, void (*hook)())
{
    SuspendShading();
    const float value = M_StepFloat(*variable, choice, 0.025f, low, 2.0f);
    if (value != *variable)
    {
        M_StartSound(sfx_stnmov);
    }
    *variable = value;
    post_rendering_hook = hook;
}

static void M_MK_Contrast(int choice)
{
    StepColour(&vid_contrast, choice, 0.1f, M_MK_ContrastHook);
}

static void M_MK_R_Intensity(int choice)
{
    StepColour(&vid_r_intensity, choice, 0.0f, M_MK_R_IntensityHook);
}

static void M_MK_G_Intensity(int choice)
{
    StepColour(&vid_g_intensity, choice, 0.0f, M_MK_G_IntensityHook);
}

static void M_MK_B_Intensity(int choice)
{
    StepColour(&vid_b_intensity, choice, 0.0f, M_MK_B_IntensityHook);
}

static void M_MK_MessagesAlignment(int choice)
{
    M_MK_Store(&msg_alignment, M_StepWrap(msg_alignment, choice, 0, 2));
}

static void M_MK_TextShadows(int)
{
    msg_text_shadows ^= 1;
}

static void M_MK_TextFade(int choice)
{
    M_MK_Store(&msg_fade, M_StepWrap(msg_fade, choice, 0, 3));
}

static void M_MK_LocalTime(int choice)
{
    M_MK_Store(&msg_local_time, M_StepWrap(msg_local_time, choice, 0, 2));
}

// ---- Drawing ----

static void DrawNumber(int row, int value, mk_colours_t colours)
{
    char text[16];
    snprintf(text, sizeof(text), "%d", value);
    M_MK_DrawValue(row, text, colours);
}

// A 0..top setting: "OFF" at 0, the top in yellow, the rest green.
static void DrawLevel(int row, int value, int top)
{
    if (value == 0)
    {
        M_MK_DrawValue(row, "OFF", MK_DARKRED);
    }
    else
    {
        DrawNumber(row, value, value == top ? MK_YELLOW : MK_GREEN);
    }
}

// At most five characters: 1.0 is drawn 1.000.
static void DrawFloat(int row, float value, mk_colours_t colours)
{
    char text[6];
    M_snprintf(text, sizeof(text), "%3f", static_cast<double>(value));
    M_MK_DrawValue(row, text, colours);
}

static void M_Draw_MK_Display()
{
    M_MK_DrawTitle(9, "DISPLAY OPTIONS");

    DrawNumber(0, vid_fov,
               vid_fov == 90 ? MK_DARKRED : vid_fov == 45 || vid_fov == 135 ? MK_YELLOW : MK_GREEN);
    DrawLevel(1, dp_menu_shading, 12);
    DrawLevel(2, dp_level_brightness, 8);

    M_MK_DrawTitle(45, "COLOR SETTINGS");
    M_MK_DrawValue(4, gammalvls[std::clamp(vid_gamma, 0, NUM_GAMMA_LEVELS - 1)].short_form,
                   MK_PLAIN);
    char saturation[6];
    M_snprintf(saturation, sizeof(saturation), "%d%%", vid_saturation);
    M_MK_DrawValue(5, saturation, MK_LIGHTGRAY);
    DrawFloat(6, vid_contrast, MK_YELLOW);
    DrawFloat(7, vid_r_intensity, MK_RED);
    DrawFloat(8, vid_g_intensity, MK_GREEN);
    DrawFloat(9, vid_b_intensity, MK_BLUE);

    M_MK_DrawTitle(108, "MESSAGES SETTINGS");
    M_MK_DrawValue(11, msg_show ? "ON" : "OFF", msg_show ? MK_DARKRED : MK_YELLOW);
    static const char *const alignments[] = {"LEFT", "STATUS BAR", "CENTERED"};
    const int alignment = std::clamp(msg_alignment, 0, 2);
    M_MK_DrawValue(12, alignments[alignment], alignment == 0 ? MK_DARKRED : MK_GREEN);
    M_MK_DrawValue(13, msg_text_shadows ? "ON" : "OFF", msg_text_shadows ? MK_GREEN : MK_DARKRED);
    static const char *const fades[] = {"OFF", "SLOW", "NORMAL", "FAST"};
    static const mk_colours_t *const fade_colours[] = {&MK_DARKRED, &MK_GREEN, &MK_YELLOW,
                                                       &MK_ORANGE};
    const int fade = std::clamp(msg_fade, 0, 3);
    M_MK_DrawValue(14, fades[fade], *fade_colours[fade]);
    static const char *const times[] = {"OFF", "12-HOUR FORMAT", "24-HOUR FORMAT"};
    const int time = std::clamp(msg_local_time, 0, 2);
    M_MK_DrawValue(15, times[time], time == 0 ? MK_DARKRED : MK_GREEN);
}
