// The options pages over the sample's title picture, in the running engine
// on the sample IWAD: with the title page shown, every options page is
// opened with the cursor on each of its rows in turn (that row fully lit,
// the asterisk at the height of its pulse, which fades to dark and back
// by design, and the lantern of the volume page lit and unlit), and every
// word and glyph the page draws must stand out from the picture right
// around it by a contrast ratio of at least 3:1 (words in the menus' dark
// red: 2.5:1, or all that red has on black where the font's shade gives
// less); no page draws on or next to the title's name at the foot of the
// picture or the mast and moon in its margins.
//
// MARL_LEGIBLE_DUMP=<dir> writes the title alone as <dir>/zarn_title.png and
// each page (cursor on its first row) as
// <dir>/zarn_<n>.png to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "d_zarnloop.h"
#include "engine_script.h"
#include "frame_png.h"
#include "g_game.h"
#include "i_video.h"
#include "m_bindings.h"
#include "m_local.h"
#include "m_options.h"
#include "m_optpages.h"
#include "process.h"
#include "sample_layout.h"
#include "text_contrast.h"
#include "v_trans.h"
#include "v_video.h"
#include "z_zone.h"

namespace
{

void Script();

TEST(SampleOptionsLegible, EveryPageReadsOverTheTitle)
{
    if (IsScriptChild())
    {
        Script();
    }
    TempDir dir;
    std::vector<std::string> env;
    if (const char *dump = getenv("MARL_LEGIBLE_DUMP"))
    {
        env.push_back(std::string("MARL_LEGIBLE_DUMP=") + dump);
    }
    const process_result_t r = RunScriptChild("SampleOptionsLegible.*", dir, env);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
}

menu_t *const kPages[] = {
    &MK_Def_Main,       &MK_Def_Video_1,     &MK_Def_Video_2,      &MK_Def_Display,
    &MK_Def_Sound,      &SoundDef,           &MK_Def_Controls,     &MK_Def_Keybinds_1,
    &MK_Def_Keybinds_2, &MK_Def_Keybinds_3,  &MK_Def_Keybinds_4,   &MK_Def_Keybinds_5,
    &MK_Def_Keybinds_6, &MK_Def_MouseBinds,  &MK_Def_GamepadBinds, &MK_Def_GamepadSettings_1,
    &MK_Def_GamepadSettings_2, &MK_Def_Widgets, &MK_Def_Automap,   &MK_Def_Gameplay_1,
    &MK_Def_Gameplay_2, &MK_Def_Gameplay_3,  &MK_Def_Misc_1,       &MK_Def_Misc_2,
    &MK_Def_Level_1,    &MK_Def_Level_2,
};

// The page with the cursor on row (its highlight at full strength), the
// asterisk at the top of its pulse and the lantern's blink at phase.
void DrawPageAt(menu_t *page, int row, int phase)
{
    for (int i = 0; i < page->numitems; ++i)
    {
        page->menuitems[i].fade = static_cast<int16_t>(i == row ? 5 : 0);
    }
    currentMenu = page;
    itemOn = static_cast<int16_t>(row);
    cursor_tics = 15;
    whichSkull = static_cast<int16_t>(phase);
    M_Drawer();
}

// Whether the page hides the picture behind it under its own background.
bool CoversTheScreen(menu_t *page)
{
    std::fill(I_VideoBuffer, I_VideoBuffer + SCREENAREA, 0xFF00FF00u);
    DrawPageAt(page, -1, 0);
    return std::count(I_VideoBuffer, I_VideoBuffer + SCREENAREA, 0xFF00FF00u) == 0;
}

void Measure()
{
    // The title page as the display draws it under the menu.
    V_DrawPatchFullScreen(V_CachePatchName(pagename, PU_CACHE));
    const std::vector<pixel_t> title(I_VideoBuffer, I_VideoBuffer + SCREENAREA);
    DumpFramePNG("MARL_LEGIBLE_DUMP", "zarn_title", title);
    M_DrawFlatBackground();
    const std::vector<pixel_t> flat(I_VideoBuffer, I_VideoBuffer + SCREENAREA);
    const int saved_on = itemOn;
    menu_t *const saved_page = currentMenu;
    menuactive = 1;
    int lowest = -1;
    for (size_t p = 0; p < std::size(kPages); ++p)
    {
        menu_t *page = kPages[p];
        const bool covers = CoversTheScreen(page);
        bool dumped = false;
        for (int row = 0; row < page->numitems; ++row)
        {
            if (page->menuitems[row].kind == ITEM_SPACER)
            {
                continue;
            }
            for (int phase : {0, 1})
            {
                const auto draw = [&] { DrawPageAt(page, row, phase); };
                const auto groups = MenuTextOver(covers ? flat : title, draw);
                const std::vector<pixel_t> frame(I_VideoBuffer, I_VideoBuffer + SCREENAREA);
                // Drawn again with dark red turned green: the words whose
                // own colour changes are the dark red ones.
                uint8_t *const dark_red = V_Cr(CR_DARKRED);
                cr[CR_DARKRED] = V_Cr(CR_GREEN);
                MenuTextOver(covers ? flat : title, draw);
                cr[CR_DARKRED] = dark_red;
                const std::string where = "page " + std::to_string(p) + " row " + std::to_string(row);
                for (const text_group_t &g : groups)
                {
                    const size_t at = static_cast<size_t>(g.colour_x) * SCREENHEIGHT + g.colour_y;
                    // Dark red itself reaches no more than 2.7:1, even on black (less from a grey font).
                    const double on_black = ContrastRatio(RelativeLuminance(g.colour), 0);
                    const double least = frame[at] != I_VideoBuffer[at] ? std::min(2.5, on_black - 0.005) : 3.0;
                    if (g.ratio < least)
                    {
                        ScriptCheck(false, where + ": " + Describe(g), __FILE__, __LINE__);
                    }
                    if (!covers)
                    {
                        // A clear row at least between the pages and the name's rim.
                        lowest = std::max(lowest, g.y1);
                        if (g.y1 >= SAMPLE_TITLE_NAME_TOP - 1)
                        {
                            ScriptCheck(false, where + " reaches the name: " + Describe(g), __FILE__,
                                        __LINE__);
                        }
                        // And a clear column between the pages and the
                        // mast and moon in the margins.
                        if (g.x0 <= SAMPLE_TITLE_MENU_LEFT + 1 || g.x1 >= SAMPLE_TITLE_MENU_RIGHT - 1)
                        {
                            ScriptCheck(false, where + " reaches the margins: " + Describe(g), __FILE__,
                                        __LINE__);
                        }
                    }
                }
                if (!dumped)
                {
                    dumped = true;
                    DumpFramePNG("MARL_LEGIBLE_DUMP", "zarn_" + std::to_string(p), frame);
                }
            }
        }
    }
    printf("lowest row over the title %d\n", lowest);
    menuactive = 0;
    currentMenu = saved_page;
    itemOn = static_cast<int16_t>(saved_on);
    std::copy(title.begin(), title.end(), I_VideoBuffer);
}

void Script()
{
    RunEngineScript({},
                    {
                        {"the title page",
                         [] {
                             return gamestate == GS_DEMOSCREEN && strcasecmp(pagename, "TITLEPIC") == 0 &&
                                    !menuactive && ScriptTic() > 3;
                         },
                         Measure, 1},
                    },
                    "vid_diskicon 0\n");
}

}  // namespace
