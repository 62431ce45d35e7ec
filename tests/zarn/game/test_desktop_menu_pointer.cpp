// marl-zarn's menu pointer in a real window on Xvfb, with no window manager
// and under openbox and fluxbox, the mouse in use and grabbed in play: the
// game puts the pointer back in the window as it lets it go, over a lower
// slot, and the save and load pages opened by real F2 and F3 presses start
// on the first slot with the pointer driving nothing until the player moves
// it, so F2, Enter, Enter writes slot 0; a real pointer move onto a row
// afterwards selects it. The same with the mouse not grabbed and the
// pointer resting over a lower slot as the pages open. Without the tools
// the tests skip.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine_script.h"
#include "g_game.h"
#include "i_input.h"
#include "i_video.h"
#include "m_local.h"
#include "process.h"
#include "xvfb.h"

namespace
{

unsigned long XWindowId()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(screen, &info) == SDL_TRUE ? info.info.x11.window : 0;
}

void XTool(const std::string &command)
{
    SCRIPT_CHECK(RunXTool(command));
}

// With a manager, keys go to the window it gave the focus; without one, to
// the window under the pointer, which the grab keeps there.
bool HasFocus()
{
    const char *manager = getenv("MARL_TEST_WINDOW_MANAGER");
    return window_focused && (manager == nullptr || manager[0] == '\0' || XFocusWindow() == XWindowId());
}

bool SlotExists(int slot)
{
    struct stat info;
    const std::string path = ScriptFolder() + "/saves/zarnsav" + std::to_string(slot) + ".sav";
    return stat(path.c_str(), &info) == 0;
}

int SlotsWritten()
{
    int written = 0;
    for (int slot = 0; slot < 8; ++slot)
    {
        written += SlotExists(slot);
    }
    return written;
}

// The window pixel over the middle of row `row` of page (the picture is
// stretched over the window without aspect correction).
void RowInWindow(menu_t *page, int row, int *x, int *y)
{
    menu_t *const shown = currentMenu;
    currentMenu = page;
    const int saved_x = menu_mouse_x;
    const int saved_y = menu_mouse_y;
    int first = -1;
    int last = -1;
    menu_mouse_x = SCREENWIDTH / 2;
    for (int py = 0; py < SCREENHEIGHT; ++py)
    {
        menu_mouse_y = py;
        if (M_PointerRow() == row)
        {
            first = first < 0 ? py : first;
            last = py;
        }
    }
    menu_mouse_x = saved_x;
    menu_mouse_y = saved_y;
    currentMenu = shown;
    SCRIPT_CHECK(first >= 0);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(screen, &w, &h);
    *x = w / 2;
    *y = (first + last) / 2 * h / SCREENHEIGHT;
}

// A page that opens with the pointer where the game put it, once the
// pointer's own events have come in: on its first row, and the pointer
// does not drive the highlight.
std::vector<script_step_t> PageOpensOnItsFirstRow(const char *what, menu_t *page)
{
    return {
        {what, [page] { return menuactive && currentMenu == page && !SDL_GetRelativeMouseMode(); }, nullptr, 35},
        {"still on the first row", nullptr,
         [what] {
             printf("%s: row %d, pointer at %d,%d\n", what, itemOn, menu_mouse_x, menu_mouse_y);
             SCRIPT_CHECK_EQ(itemOn, 0);
             SCRIPT_CHECK_EQ(menu_mouse_allow, 0);
         },
         1},
    };
}

// resting: the mouse is not grabbed, so the game puts the pointer nowhere;
// it rests over a lower slot as the pages open.
void RunPointerScript(bool resting)
{
    std::vector<script_step_t> steps = {
        {"the level runs, the window shown", [] { return gamestate == GS_LEVEL && leveltime > 35 && XWindowId() != 0; },
         [] { XTool("xdotool mousemove --window " + std::to_string(XWindowId()) + " 320 240"); }, 2},
        {"the focus, the mouse grabbed", [resting] { return HasFocus() && (resting || SDL_GetRelativeMouseMode()); },
         [resting] {
             if (resting)
             {
                 int x = 0;
                 int y = 0;
                 RowInWindow(&SaveDef, 4, &x, &y);
                 XTool("xdotool mousemove --window " + std::to_string(XWindowId()) + " " + std::to_string(x) + " " +
                       std::to_string(y));
             }
         },
         10},
        {"F2", nullptr, [] { XTool("xdotool key F2"); }, 1},
    };
    for (script_step_t &step : PageOpensOnItsFirstRow("save page", &SaveDef))
    {
        steps.push_back(std::move(step));
    }
    std::vector<script_step_t> more = {
        {"enter starts the description", nullptr, [] { XTool("xdotool key Return"); }, 1},
        {"typing", [] { return saveStringEnter != 0; }, [] { XTool("xdotool key Return"); }, 1},
        {"a slot is written", [] { return !menuactive && SlotsWritten() > 0; },
         [] {
             SCRIPT_CHECK(SlotExists(0));
             SCRIPT_CHECK_EQ(SlotsWritten(), 1);
         },
         10},
        {"the mouse grabbed again", [resting] { return HasFocus() && (resting || SDL_GetRelativeMouseMode()); },
         [] { XTool("xdotool key F3"); }, 1},
    };
    for (script_step_t &step : more)
    {
        steps.push_back(std::move(step));
    }
    for (script_step_t &step : PageOpensOnItsFirstRow("load page", &LoadDef))
    {
        steps.push_back(std::move(step));
    }
    steps.push_back({"a real move onto the fourth slot", nullptr,
                     [] {
                         int x = 0;
                         int y = 0;
                         RowInWindow(currentMenu, 3, &x, &y);
                         XTool("xdotool mousemove --window " + std::to_string(XWindowId()) + " " +
                               std::to_string(x) + " " + std::to_string(y));
                     },
                     1});
    steps.push_back({"the fourth slot is selected", [] { return itemOn == 3; }, [] { PostKey(KEY_ESCAPE); }, 2});
    std::vector<std::string> args = {"-window", "-warp", "1", "-skill", "3"};
    if (resting)
    {
        args.push_back("-nograbmouse");
    }
    RunEngineScript(args, steps,
                    "vid_graphical_startup 0\nvid_window_width 640\nvid_window_height 480\nmouse_enable 1\n"
                    "mouse_grab 1\n");
}

TEST(DesktopMenuPointerChild, Grabbed)
{
    if (!IsScriptChild())
        GTEST_SKIP() << "runs only as the child of DesktopMenuPointer";
    RunPointerScript(false);
}

TEST(DesktopMenuPointerChild, Resting)
{
    if (!IsScriptChild())
        GTEST_SKIP() << "runs only as the child of DesktopMenuPointer";
    RunPointerScript(true);
}

class DesktopMenuPointer : public testing::TestWithParam<const char *>
{
};

TEST_P(DesktopMenuPointer, PagesOpenedByKeysStartOnTheirFirstRow)
{
    if (IsScriptChild())
        GTEST_SKIP() << "inside the child";
    if (MissingXTool() != nullptr || !HaveTool("xdotool"))
        GTEST_SKIP() << "the X tools are not installed";
    const std::string manager = GetParam();
    if (!manager.empty() && !HaveTool(manager.c_str()))
        GTEST_SKIP() << manager << " is not installed";
    for (const char *kind : {"Grabbed", "Resting"})
    {
        SCOPED_TRACE(kind);
        TempDir dir;
        const process_result_t r =
            RunScriptChildOnDesktop(std::string("DesktopMenuPointerChild.") + kind, dir, 1670, 1770, manager.c_str());
        EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Managers, DesktopMenuPointer, testing::Values("", "openbox", "fluxbox"),
                         [](const testing::TestParamInfo<const char *> &info) {
                             return std::string(*info.param != '\0' ? info.param : "none");
                         });

}  // namespace
