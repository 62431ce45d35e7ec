// Menu drawing and the menu font, checked on the frame: glyph places,
// upper-casing, newlines and the right edge; the darkening behind the menu
// in true colour and palette mode; message boxes centred line by line;
// thermometers; faded text and its shadow; the cursors of both kinds of
// page; and the missing-lump fatal error.

#include <gtest/gtest.h>

#include <string>

#include "ct_chat.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_timer.h"
#include "m_local.h"
#include "s_sound.h"
#include "menu_fixture.h"
#include "v_trans.h"
#include "v_video.h"

namespace
{

using MenuDraw = MenuFixture;

// True when the glyph of c fills the 320x200 box at x, y (resolution r).
bool GlyphAt(const MenuFixture &f, int x, int y, char c, pixel_t colour, int r = 1)
{
    for (int dx = 0; dx < MenuFixture::GlyphWidth(c) * r; ++dx)
    {
        for (int dy = 0; dy < MenuFixture::kGlyphHeight * r; ++dy)
        {
            if (f.At((x + WIDESCREENDELTA) * r + dx, y * r + dy) != colour)
            {
                return false;
            }
        }
    }
    return true;
}

TEST_F(MenuDraw, TextGlyphsFollowEachOtherAndNewlinesGoTwelveDown)
{
    M_WriteText(10, 20, "ab c\nD", nullptr);
    const int a = GlyphWidth('A');
    EXPECT_TRUE(GlyphAt(*this, 10, 20, 'A', GlyphColour('A')));
    EXPECT_TRUE(GlyphAt(*this, 10 + a, 20, 'B', GlyphColour('B')));
    // The space has no glyph: four pixels of nothing.
    const int c = 10 + a + GlyphWidth('B') + 4;
    EXPECT_EQ(At(c - 1, 20), kBackground);
    EXPECT_TRUE(GlyphAt(*this, c, 20, 'C', GlyphColour('C')));
    EXPECT_TRUE(GlyphAt(*this, 10, 32, 'D', GlyphColour('D')));
    EXPECT_EQ(M_StringWidth("ab c\nD"), a + GlyphWidth('B') + 4 + GlyphWidth('C') + 4 + GlyphWidth('D'));
    EXPECT_EQ(M_StringWidth(""), 0);
    EXPECT_EQ(dp_translation, nullptr);

    // A translation colours every glyph; the routine leaves none behind.
    Clear();
    M_WriteText(0, 0, "A", V_Cr(CR_GREEN));
    EXPECT_TRUE(GlyphAt(*this, 0, 0, 'A', RangeColour(CR_GREEN)));
    EXPECT_EQ(dp_translation, nullptr);
}

TEST_F(MenuDraw, TextStopsBeforeTheRightEdgeOfTheFrame)
{
    // Twenty glyphs of 4..6 pixels pass 320 from x 250.
    const std::string text(20, 'M');
    M_WriteText(250, 0, text.c_str(), nullptr);
    const int w = GlyphWidth('M');
    const int last = 250 + ((320 - 250) / w - 1) * w;
    EXPECT_TRUE(GlyphAt(*this, last, 0, 'M', GlyphColour('M')));
    EXPECT_EQ(At(last + w, 0), kBackground);

    // On a wide frame the edge is the frame's, further right.
    Screen(2, 2 * 426);
    M_WriteText(250, 0, text.c_str(), nullptr);
    EXPECT_TRUE(GlyphAt(*this, last + w, 0, 'M', GlyphColour('M'), 2));

    // Centred text stops at 320 and takes a newline as a character.
    Screen(1, 320);
    M_WriteTextCentered(50, "A\nB", nullptr);
    const int width = GlyphWidth('A') + 4 + GlyphWidth('B');
    const int x = 160 - width / 2;
    EXPECT_TRUE(GlyphAt(*this, x, 50, 'A', GlyphColour('A')));
    EXPECT_TRUE(GlyphAt(*this, x + GlyphWidth('A') + 4, 50, 'B', GlyphColour('B')));
}

TEST_F(MenuDraw, GlowDrawsTheGlowOverTheBase)
{
    M_WriteTextGlow(0, 0, "A", V_Cr(CR_RED), V_Cr(CR_YELLOW), 255);
    EXPECT_TRUE(GlyphAt(*this, 0, 0, 'A', RangeColour(CR_YELLOW)));
    Clear();
    M_WriteTextGlow(0, 0, "A", V_Cr(CR_RED), V_Cr(CR_YELLOW), 0);
    EXPECT_TRUE(GlyphAt(*this, 0, 0, 'A', RangeColour(CR_RED)));
    Clear();
    M_WriteTextGlow(0, 0, "A", nullptr, V_Cr(CR_YELLOW), 100);
    const pixel_t base = GlyphColour('A');
    const pixel_t glow = RangeColour(CR_YELLOW);
    const pixel_t mixed = At(0, 0);
    EXPECT_NE(mixed, base);
    EXPECT_NE(mixed, glow);
    EXPECT_EQ(dp_translation, nullptr);
}

// The channel blend of the faded text.
unsigned Mix(pixel_t screen, pixel_t colour, int shift, unsigned a)
{
    return (((screen >> shift) & 0xFF) * (255 - a) + ((colour >> shift) & 0xFF) * a) / 256;
}

TEST_F(MenuDraw, FadedTextBlendsAndItsShadowFadesWithIt)
{
    const unsigned a = 128;
    M_WriteTextFade(0, 0, "A", static_cast<int>(a));
    const pixel_t c = GlyphColour('A');
    const pixel_t want = 0xFF000000u | Mix(kBackground, c, 16, a) << 16 | Mix(kBackground, c, 8, a) << 8 |
                         Mix(kBackground, c, 0, a);
    EXPECT_EQ(At(0, 0), want);
    EXPECT_EQ(At(GlyphWidth('A'), 0), kBackground);

    // With shadows, the pixel below right of the glyph darkens by
    // 255 - (255 - shadow_alpha) x a / 255.
    Clear();
    msg_text_shadows = 1;
    shadow_alpha = 64;
    M_WriteTextFade(0, 0, "A", static_cast<int>(a));
    const unsigned f = 255 - (255 - 64) * a / 255;
    const pixel_t shadow = At(GlyphWidth('A'), kGlyphHeight);
    EXPECT_EQ((shadow >> 16) & 0xFF, ((kBackground >> 16) & 0xFF) * f >> 8);
    EXPECT_EQ(shadow & 0xFF, (kBackground & 0xFF) * f >> 8);
    msg_text_shadows = 0;

    // Palette mode puts the blend back on the palette.
    Clear();
    vid_truecolor = 0;
    I_InitPALTransMaps();
    M_WriteTextFade(0, 0, "A", static_cast<int>(a));
    const unsigned r5 = Mix(kBackground, c, 16, a) / 8;
    const unsigned g5 = Mix(kBackground, c, 8, a) / 8;
    const unsigned b5 = Mix(kBackground, c, 0, a) / 8;
    EXPECT_EQ(At(0, 0), pal_color[I_PALTransMap()[r5 * 1024 + g5 * 32 + b5]]);
}

TEST_F(MenuDraw, BackgroundDarkensInTrueColourAndPaletteMode)
{
    menuactive = 1;
    currentMenu = &MK_Def_Main;
    itemOn = -1;
    const pixel_t scene = 0xFF8040C0u;
    const int factors[] = {240, 224, 208, 192, 176, 160, 144, 112, 96, 80, 64, 48, 32};
    for (int level : {1, 7, 8, 12})
    {
        SCOPED_TRACE(level);
        Clear(scene);
        dp_menu_shading = level;
        M_Drawer();
        const unsigned f = static_cast<unsigned>(factors[level]);
        const pixel_t want = 0xFF000000u | ((0x80 * f) >> 8) << 16 | ((0x40 * f) >> 8) << 8 | ((0xC0 * f) >> 8);
        EXPECT_EQ(At(319, 199), want);
    }

    vid_truecolor = 0;
    I_InitPALTransMaps();
    Clear(scene);
    dp_menu_shading = 12;
    M_Drawer();
    auto level = [](unsigned c) {
        const unsigned s = (32 * c + 255) / 256;
        return s == 0 ? 0u : s >= 255 ? 31u : (s + 1) / 8;
    };
    EXPECT_EQ(At(319, 199), pal_color[I_PALTransMap()[level(0x80) * 1024 + level(0x40) * 32 + level(0xC0)]]);
    vid_truecolor = 1;

    // A colour setting just changed: the scene shows as it is.
    Clear(scene);
    shade_wait = I_GetTime() + 35;
    M_Drawer();
    EXPECT_EQ(At(319, 199), scene);
    dp_menu_shading = 0;
}

TEST_F(MenuDraw, MessageLinesAreCentredAroundTheMiddle)
{
    const int h = kGlyphHeight;
    M_StartMessage("A", nullptr, 0);
    M_Drawer();
    const int y1 = 100 - h / 2;
    EXPECT_TRUE(GlyphAt(*this, 160 - GlyphWidth('A') / 2, y1, 'A', GlyphColour('A')));

    Clear();
    M_StartMessage("A\nBB\n", nullptr, 0);
    M_Drawer();
    const int y3 = 100 - h * 3 / 2;
    EXPECT_TRUE(GlyphAt(*this, 160 - GlyphWidth('A') / 2, y3, 'A', GlyphColour('A')));
    EXPECT_TRUE(GlyphAt(*this, 160 - GlyphWidth('B'), y3 + h, 'B', GlyphColour('B')));

    // A line of more than 79 characters without a newline goes on in the
    // next row; before a newline its rest is left out.
    Clear();
    const std::string long_line = std::string(79, '!') + "Z";
    M_StartMessage(long_line.c_str(), nullptr, 0);
    M_Drawer();
    EXPECT_TRUE(GlyphAt(*this, 160 - GlyphWidth('Z') / 2, y1 + h, 'Z', GlyphColour('Z')));
    Clear();
    const std::string cut = long_line + "\nC";
    M_StartMessage(cut.c_str(), nullptr, 0);
    M_Drawer();
    EXPECT_TRUE(GlyphAt(*this, 160 - GlyphWidth('C') / 2, 100 - h + h, 'C', GlyphColour('C')));
    messageToPrint = 0;
    menuactive = 0;
}

TEST_F(MenuDraw, ThermometerPiecesAndKnob)
{
    M_StartControlPanel();
    currentMenu = &SoundDef;
    itemOn = 2;
    menu_highlight = 0;
    M_DrawThermo(80, 80, 16, 20, 0);
    EXPECT_EQ(At(80, 80), IndexColour(203));
    EXPECT_EQ(At(80 + 136, 80), IndexColour(203));
    EXPECT_EQ(At(80 + 144, 80), kBackground);
    EXPECT_EQ(At(80 + 8 + 8 * 15, 80), IndexColour(204));  // knob on the last step

    // The cursor row's thermometer glows.
    Clear();
    menu_highlight = 1;
    M_DrawThermo(46, 40, 15, 3, 2);
    EXPECT_EQ(At(46, 40), RangeColour(CR_MENU_BRIGHT2));
    EXPECT_EQ(At(46 + 8 + 24, 40), RangeColour(CR_MENU_BRIGHT2));
    EXPECT_EQ(At(46 + 8 + 8 * 15, 40), RangeColour(CR_MENU_BRIGHT2));
    EXPECT_EQ(dp_translation, nullptr);
}

TEST_F(MenuDraw, SoundPageNumbersTurnDarkRedAtZero)
{
    sfxVolume = 0;
    musicVolume = 5;
    menu_highlight = 0;
    M_StartControlPanel();
    M_SetupNextMenu(&SoundDef);
    M_Drawer();
    EXPECT_TRUE(GlyphAt(*this, 226, 83, '0', RangeColour(CR_DARKRED)));
    EXPECT_TRUE(GlyphAt(*this, 226, 115, '5', GlyphColour('5')));
    // The knobs sit on the values' steps.
    EXPECT_EQ(At(80 + 8, 80), IndexColour(204));
    EXPECT_EQ(At(80 + 8 + 8 * 5, 112), IndexColour(204));
    sfxVolume = musicVolume = 8;
    menuactive = 0;
}

TEST_F(MenuDraw, CursorsOfBothKindsOfPage)
{
    // Lump page: the skull left of the cursor row.
    M_StartControlPanel();
    itemOn = 2;
    whichSkull = 1;
    M_Drawer();
    EXPECT_EQ(At(MainDef.x - 32, MainDef.y + 16 * 2 - 5), IndexColour(202));
    EXPECT_EQ(At(MainDef.x, MainDef.y), IndexColour(200));

    // Small-font page: the asterisk glows in the cursor's phase.
    Clear();
    M_SetupNextMenu(&MK_Def_Main);
    itemOn = 1;
    menu_highlight = 1;
    cursor_tics = 15;
    M_Drawer();
    EXPECT_TRUE(GlyphAt(*this, MK_Def_Main.x - 10, MK_Def_Main.y + 9, '*', RangeColour(CR_MENU_BRIGHT5)));
    EXPECT_TRUE(GlyphAt(*this, MK_Def_Main.x, MK_Def_Main.y, 'V', GlyphColour('V')));
    menuactive = 0;
}

TEST_F(MenuDraw, MissingRowPictureNamesTheLump)
{
    LoadWad({"M_NGAME"});
    M_StartControlPanel();
    testing::internal::CaptureStderr();
    M_Drawer();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no lump M_NGAME;"), std::string::npos) << err;
    menuactive = 0;
}

}  // namespace
