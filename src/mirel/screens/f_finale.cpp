// The Mirel finale: the stage timeline (fade in, two typed texts with the
// total time, fade out, fade in on the last picture with the class
// picture, the last text), its pictures and its music.
// Depends on: the game flow, the player records, the automap, the
// intermission's story-text buffer, sound and music, the lump directory,
// font-A text, the picture drawer, the palette tables.

#include "f_finale.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "am_map.h"
#include "d_net.h"
#include "d_player.h"
#include "g_game.h"
#include "hu_fonta.h"
#include "i_pal.h"
#include "i_system.h"
#include "i_video.h"
#include "in_lude.h"
#include "s_sound.h"
#include "v_trans.h"
#include "v_draw.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

int FinaleStage;
int FinaleCount;
int FinaleEndCount;
int BlendTic;

static const char *FinaleText;
static int FinaleLumpNum;
static int FontABase;

static const char *const winMsgLumpNames[] = {"win1msg", "win2msg", "win3msg"};

static const char *GetFinaleText(int index)
{
    IN_ReadStoryText(winMsgLumpNames[index]);
    return ClusterMessage;
}

void F_StartFinale()
{
    gameaction = ga_nothing;
    gamestate = GS_FINALE;
    AM_Stop();
    FinaleStage = 0;
    FinaleCount = 0;
    players[consoleplayer].message_tics = 0;

    FinaleText = GetFinaleText(0);
    FinaleEndCount = 70;
    FinaleLumpNum = W_OptionalLump("FINALE1");
    FontABase = HU_FontABase();
    BlendTic = 0;
    S_StartSongName("hall", false);
}

bool F_Responder()
{
    return false;
}

void F_Ticker()
{
    ++FinaleCount;
    if (FinaleStage >= 5)
    {
        return;
    }
    if (FinaleCount >= FinaleEndCount)
    {
        FinaleCount = 0;
        ++FinaleStage;
        switch (FinaleStage)
        {
        case 1:
            FinaleEndCount = static_cast<int>(3 * strlen(FinaleText) + 250);
            break;
        case 2:
            FinaleText = GetFinaleText(1);
            FinaleEndCount = static_cast<int>(3 * strlen(FinaleText) + 250);
            FinaleLumpNum = W_OptionalLump("FINALE2");
            S_StartSongName("orb", false);
            break;
        case 3:
            FinaleEndCount = 70;
            BlendTic = 255;
            break;
        case 4:
            FinaleLumpNum = W_OptionalLump("FINALE3");
            FinaleEndCount = 71;
            BlendTic = 0;
            S_StartSongName("chess", true);
            break;
        case 5:
            FinaleText = GetFinaleText(2);
            break;
        }
        return;
    }
    if (FinaleStage == 0 || FinaleStage == 4)
    {
        BlendTic = BlendTic + 4 > 255 ? 255 : BlendTic + 4;
    }
    else if (FinaleStage == 3)
    {
        BlendTic = BlendTic - 4 < 0 ? 0 : BlendTic - 4;
    }
}

// The class picture over "FINALE3": the group picture in a network game,
// else the console player's class from the second class on.
static void DrawClassPicture()
{
    if (netgame)
    {
        V_DrawPatch(20, 0, V_CacheOptionalPatchName("chessall", PU_CACHE));
        return;
    }
    const int cls = PlayerClass[consoleplayer];
    if (cls >= 1)
    {
        // Each class's picture by its own name.
        static const char *const pictures[] = {"chessc", "chessm"};
        V_DrawPatch(60, 0, V_CacheOptionalPatchName(pictures[std::min(cls, 2) - 1], PU_CACHE));
    }
}

// Darkens the whole frame by BlendTic out of 256.
static void ShadeFrame()
{
    const size_t count = static_cast<size_t>(SCREENWIDTH) * static_cast<size_t>(SCREENHEIGHT);
    const uint32_t f = static_cast<uint32_t>(BlendTic);
    const uint8_t *to_pal = vid_truecolor ? nullptr : I_PALTransMap();
    V_MarkWritten(V_EVERY_ROW);
    for (size_t i = 0; i < count; ++i)
    {
        const pixel_t p = I_VideoBuffer[i];
        uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        if (vid_truecolor)
        {
            I_VideoBuffer[i] = 0xff000000u | ((r * f) >> 8) << 16 | ((g * f) >> 8) << 8 | ((b * f) >> 8);
            continue;
        }
        const auto five = [f](uint32_t c) -> uint32_t {
            const uint32_t v = (c * f + 255) >> 8;
            return v == 0 ? 0 : v >= 255 ? 31 : (v + 1) >> 3;
        };
        I_VideoBuffer[i] = pal_color[to_pal[five(r) << 10 | five(g) << 5 | five(b)]];
    }
}

static void DrawPic()
{
    V_DrawFullscreenRawOrPatch(FinaleLumpNum);
    if (FinaleStage == 4 || FinaleStage == 5)
    {
        DrawClassPicture();
    }
    ShadeFrame();
}

static void TextWrite()
{
    V_DrawFullscreenRawOrPatch(FinaleLumpNum);
    int y = 5;
    if (FinaleStage == 5)
    {
        DrawClassPicture();
        y = 135;
    }
    const int count = (FinaleCount - 10) / 3;
    if (count >= 1)
    {
        HU_TypeText(FontABase, FinaleText, count, 20, y);
    }
}

void F_TotalTimeText(int tics, char *out, int size)
{
    // Whole numbers only (hundredths rounded to nearest, as the two-decimal
    // print of tics / 35 would), so every field's width is known and the
    // text always fits.
    tics = std::max(tics, 0);
    const int hours = tics / 126000;
    const int minutes = (tics / 2100) % 60;
    const int hundredths = ((tics % 2100) * 20 + 3) / 7;
    if (hours != 0)
    {
        snprintf(out, static_cast<size_t>(size), "TOTAL TIME: %02i:%02i:%02i.%02i", hours, minutes,
                 hundredths / 100, hundredths % 100);
    }
    else
    {
        snprintf(out, static_cast<size_t>(size), "TOTAL TIME: %02i:%02i.%02i", minutes,
                 hundredths / 100, hundredths % 100);
    }
}

void F_Drawer()
{
    switch (FinaleStage)
    {
    case 0:
    case 3:
    case 4:
        DrawPic();
        break;
    case 1:
    case 2:
    {
        TextWrite();
        char text[32];
        F_TotalTimeText(players[consoleplayer].world_timer, text, sizeof(text));
        dp_translucent = 1;
        dp_translation = V_Cr(CR_MENU_DARK4);
        HU_DrawTextA(FontABase, text, 160 - HU_TextAWidth(FontABase, text) / 2, 188);
        dp_translation = nullptr;
        dp_translucent = 0;
        break;
    }
    default:
        TextWrite();
        break;
    }
}
