// The option pages over the Mirel sample's title page, in the running
// engine on the sample IWAD: with the title page shown (its note too),
// every option page is opened with the cursor on each of its rows in turn
// (that row fully lit, the asterisk at the height of its pulse, which
// fades to dark and back by design), and every word and glyph the page
// draws must stand out from the picture right around it by a contrast
// ratio of at least 3:1 (words in the menus' dark red: 2.5:1, or all
// that red has on black where the font's shade gives less); no page draws
// on or next to the title's name, its frame line or the pillars inside the
// frame's sides, and the note keeps off the frame line.
//
// MARL_LEGIBLE_DUMP=<dir> writes the title alone as <dir>/mirel_title.png and
// each page (cursor on its first row) as
// <dir>/mirel_<n>.png to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine_script.h"
#include "frame_png.h"
#include "g_game.h"
#include "i_video.h"
#include "mirel_layout.h"
#include "mn_local.h"
#include "mn_menu.h"
#include "mn_options.h"
#include "process.h"
#include "text_contrast.h"
#include "v_draw.h"
#include "v_trans.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

namespace
{

void Script();

TEST(MirelSampleOptionsLegible, EveryPageReadsOverTheTitle)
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
    const process_result_t r = RunScriptChild("MirelSampleOptionsLegible.*", dir, env);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
}

void Fail(const std::string &what)
{
    ScriptCheck(false, what, __FILE__, __LINE__);
}

// Whether (x, y) lies on the title's frame line or next to it.
bool OnTheFrame(int x, int y)
{
    const int x0 = MIREL_TITLE_FRAME_X, y0 = MIREL_TITLE_FRAME_Y;
    const int x1 = x0 + MIREL_TITLE_FRAME_W - 1, y1 = y0 + MIREL_TITLE_FRAME_H - 1;
    const bool across = x >= x0 - 1 && x <= x1 + 1, down = y >= y0 - 1 && y <= y1 + 1;
    return (across && (std::abs(y - y0) <= 1 || std::abs(y - y1) <= 1)) ||
           (down && (std::abs(x - x0) <= 1 || std::abs(x - x1) <= 1));
}

// The page with the cursor on row (its highlight at full strength) and
// the asterisk at the top of its pulse.
void DrawPageAt(menu_t *page, int row)
{
    for (int i = 0; i < page->itemCount; ++i)
    {
        page->items[i].fade = static_cast<int16_t>(i == row ? 5 : 0);
    }
    CurrentMenu = page;
    CurrentItPos = row;
    cursor_tics = 15;
    MN_Drawer();
}

// Whether the page hides the picture behind it under its own background.
bool CoversTheScreen(menu_t *page)
{
    std::fill(I_VideoBuffer, I_VideoBuffer + SCREENAREA, 0xFF00FF00u);
    DrawPageAt(page, -1);
    return std::count(I_VideoBuffer, I_VideoBuffer + SCREENAREA, 0xFF00FF00u) == 0;
}

void Measure()
{
    // The title page as the display draws it under the menu, and the
    // background of the pages that cover it.
    V_DrawFullscreenRawOrPatch(W_OptionalLump(pagename));
    const patch_t *note = V_CachePatchName("ADVISOR", PU_CACHE);
    V_DrawPatch(4, 160, note);
    const std::vector<pixel_t> title(I_VideoBuffer, I_VideoBuffer + SCREENAREA);
    DumpFramePNG("MARL_LEGIBLE_DUMP", "mirel_title", title);
    MN_FillBackground();
    const std::vector<pixel_t> flat(I_VideoBuffer, I_VideoBuffer + SCREENAREA);

    // The note's rows and columns, from its offsets.
    const int note_x = 4 - note->leftoffset, note_y = 160 - note->topoffset;
    for (int x = note_x; x < note_x + note->width; ++x)
    {
        for (int y = note_y; y < note_y + note->height; ++y)
        {
            if (OnTheFrame(x, y))
            {
                Fail("the note touches the frame line at " + std::to_string(x) + "," + std::to_string(y));
                y = 1000, x = 1000;
            }
        }
    }

    menu_t *const saved_page = CurrentMenu;
    const int saved_on = CurrentItPos;
    MenuActive = 1;
    int lowest = -1;
    for (int p = MENU_MK_MAIN; p < MENU_COUNT; ++p)
    {
        menu_t *page = Menus[p];
        const bool covers = CoversTheScreen(page);
        bool dumped = false;
        for (int row = 0; row < page->itemCount; ++row)
        {
            if (page->items[row].kind == MIK_SPACER)
            {
                continue;
            }
            const auto draw = [&] { DrawPageAt(page, row); };
            const auto groups = MenuTextOver(covers ? flat : title, draw);
            const std::vector<pixel_t> frame(I_VideoBuffer, I_VideoBuffer + SCREENAREA);
            // Drawn again with dark red turned green: the words whose own
            // colour changes are the dark red ones.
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
                    Fail(where + ": " + Describe(g));
                }
                if (covers)
                {
                    continue;
                }
                lowest = std::max(lowest, g.y1);
                if (g.y1 >= MIREL_TITLE_NAME_TOP - 1)
                {
                    Fail(where + " reaches the name: " + Describe(g));
                }
                bool near_frame = false;
                for (int x = g.x0; x <= g.x1 && !near_frame; ++x)
                {
                    for (int y = g.y0; y <= g.y1 && !near_frame; ++y)
                    {
                        near_frame = OnTheFrame(x, y);
                    }
                }
                if (near_frame)
                {
                    Fail(where + " meets the frame line: " + Describe(g));
                }
                // A clear column between the rows and the pillars.
                if (g.x0 <= MIREL_TITLE_MENU_LEFT + 1 || g.x1 >= MIREL_TITLE_MENU_RIGHT - 1)
                {
                    Fail(where + " reaches the pillars: " + Describe(g));
                }
            }
            if (!dumped)
            {
                dumped = true;
                DumpFramePNG("MARL_LEGIBLE_DUMP", "mirel_" + std::to_string(p), frame);
            }
        }
    }
    printf("lowest row over the title %d\n", lowest);
    MenuActive = 0;
    CurrentMenu = saved_page;
    CurrentItPos = saved_on;
    std::copy(title.begin(), title.end(), I_VideoBuffer);
}

void Script()
{
    RunEngineScript({},
                    {
                        {"the title page",
                         [] {
                             return gamestate == GS_DEMOSCREEN && demosequence == 1 && pagename != nullptr &&
                                    strcasecmp(pagename, "TITLE") == 0 && !MenuActive && ScriptTic() > 3;
                         },
                         Measure, 1},
                    });
}

}  // namespace
