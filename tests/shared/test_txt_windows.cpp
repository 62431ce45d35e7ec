// Text windows and the desktop: window layout at its anchor, the frame,
// title, shadow and action row as cells, the focus colours, the window
// stack (creation, lowering, closing, far more windows than a classic
// fixed stack held), input routing from SDL events to the top window, and
// opening a web address without a shell.

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "process.h"
#include "text_screen.h"

namespace
{

class TextWindows : public TextScreenTest
{
};

// A titled window with a 20-character label and the two default actions:
// the action row (11 + 14) is wider than the label, so the frame is 27
// wide; title, line, label, action line and actions make it 7 high.
TEST_F(TextWindows, DefaultWindowLayoutAndCells)
{
    txt_window_t *window = TXT_NewWindow("Title");
    TXT_AddWidget(window, TXT_CreateLabel("Twenty characters!!!"));
    TXT_SetDesktopTitle("Desk");
    TXT_RenderDesktop();

    EXPECT_EQ(window->window_w, 27u);
    EXPECT_EQ(window->window_h, 7u);
    EXPECT_EQ(window->window_x, 27);
    EXPECT_EQ(window->window_y, 9);

    // Desktop: title bar, pattern, bottom bar.
    EXPECT_EQ(RowText(0, 0, 6), " Desk ");
    EXPECT_EQ(CellAttr(3, 0), 0x70);
    EXPECT_EQ(CellChar(5, 5), 0xB1);
    EXPECT_EQ(CellAttr(5, 5), 0x17);
    EXPECT_EQ(CellAttr(40, 24), 0x70);

    // Frame corners and sides.
    EXPECT_EQ(CellChar(27, 9), 0xDA);
    EXPECT_EQ(CellChar(53, 9), 0xBF);
    EXPECT_EQ(CellChar(27, 15), 0xC0);
    EXPECT_EQ(CellChar(53, 15), 0xD9);
    EXPECT_EQ(CellChar(27, 12), 0xB3);
    EXPECT_EQ(CellAttr(27, 12), 0x1B);  // bright cyan on blue
    // Title bar: blue on grey, the title centred.
    EXPECT_EQ(RowText(28, 10, 25), "          Title          ");
    EXPECT_EQ(CellAttr(40, 10), 0x71);
    // The line under the title, the label, the action line and actions.
    EXPECT_EQ(CellChar(27, 11), 0xC3);
    EXPECT_EQ(CellChar(40, 11), 0xC4);
    EXPECT_EQ(CellChar(53, 11), 0xB4);
    EXPECT_EQ(RowText(29, 12, 20), "Twenty characters!!!");
    EXPECT_EQ(CellAttr(29, 12), 0x1F);
    EXPECT_EQ(CellChar(27, 13), 0xC3);
    EXPECT_EQ(CellChar(53, 13), 0xB4);
    EXPECT_EQ(RowText(28, 14, 25), " ESC=Close  ENTER=Select ");
    // Shadow: right two columns and the row below, characters kept.
    EXPECT_EQ(CellAttr(54, 10), 0x08);
    EXPECT_EQ(CellAttr(55, 15), 0x08);
    EXPECT_EQ(CellAttr(29, 16), 0x08);
    EXPECT_EQ(CellChar(29, 16), 0xB1);
    EXPECT_EQ(CellAttr(28, 16), 0x17);
    EXPECT_EQ(CellAttr(54, 9), 0x17);
}

TEST_F(TextWindows, AnchorsAndAlignments)
{
    txt_window_t *window = TXT_NewWindow(nullptr);
    TXT_AddWidget(window, TXT_CreateLabel("0123456789"));
    TXT_PlaceWindowAction(window, TXT_HORIZ_LEFT_ACTION, nullptr);
    TXT_PlaceWindowAction(window, TXT_HORIZ_RIGHT_ACTION, nullptr);
    const struct
    {
        txt_horiz_align_t h;
        txt_vert_align_t v;
        int x, y;
    } cases[] = {
        {TXT_HORIZ_LEFT, TXT_VERT_TOP, 5, 3},
        {TXT_HORIZ_CENTER, TXT_VERT_CENTER, 40 - 7, 12 - 1},
        {TXT_HORIZ_RIGHT, TXT_VERT_BOTTOM, 40 - 14 + 1, 16 - 3 + 1},
    };
    for (const auto &c : cases)
    {
        TXT_AnchorWindow(window, c.h, c.v, c.h == TXT_HORIZ_LEFT ? 5 : 40,
                         c.v == TXT_VERT_TOP ? 3 : c.v == TXT_VERT_CENTER ? 12 : 16);
        TXT_LayoutWindow(window);
        // No title, no actions: a 10-wide label makes a 14 x 3 frame.
        EXPECT_EQ(window->window_w, 14u);
        EXPECT_EQ(window->window_h, 3u);
        EXPECT_EQ(window->window_x, c.x);
        EXPECT_EQ(window->window_y, c.y);
    }
    // A centre action alone sits in the middle of the bottom row.
    txt_window_action_t *go = TXT_CreateWindowAction(13, "Go");
    TXT_PlaceWindowAction(window, TXT_HORIZ_CENTER_ACTION, go);
    TXT_AnchorWindow(window, TXT_HORIZ_LEFT, TXT_VERT_TOP, 0, 1);
    TXT_LayoutWindow(window);
    EXPECT_EQ(window->window_h, 5u);
    EXPECT_EQ(go->x, (14 - 10) / 2);
    EXPECT_EQ(go->y, 1 + 5 - 2);
}

// The focused window is blue inside, the others black; closing or
// lowering the top window hands the focus on.
TEST_F(TextWindows, FocusColoursFollowTheStack)
{
    txt_window_t *bottom = TXT_NewWindow("Bottom");
    TXT_AnchorWindow(bottom, TXT_HORIZ_LEFT, TXT_VERT_TOP, 2, 2);
    txt_window_t *top = TXT_NewWindow("Top");
    TXT_AnchorWindow(top, TXT_HORIZ_LEFT, TXT_VERT_TOP, 50, 2);
    EXPECT_FALSE(bottom->focused);
    EXPECT_TRUE(top->focused);
    TXT_RenderDesktop();
    EXPECT_EQ(CellAttr(3, 5) >> 4, TXT_COLOR_BLACK);
    EXPECT_EQ(CellAttr(51, 5) >> 4, TXT_COLOR_BLUE);

    // Lowered, the window still draws, below the other.
    TXT_SinkWindow(top);
    EXPECT_EQ(TXT_GetActiveWindow(), bottom);
    EXPECT_TRUE(bottom->focused);
    EXPECT_FALSE(top->focused);
    TXT_RenderDesktop();
    EXPECT_EQ(CellAttr(3, 5) >> 4, TXT_COLOR_BLUE);
    EXPECT_EQ(CellAttr(51, 5) >> 4, TXT_COLOR_BLACK);
    EXPECT_EQ(CellChar(50, 2), 0xDA);

    TXT_DestroyWindow(bottom);
    EXPECT_EQ(TXT_GetActiveWindow(), top);
    EXPECT_TRUE(top->focused);
    TXT_RenderDesktop();
    EXPECT_EQ(CellAttr(51, 5) >> 4, TXT_COLOR_BLUE);
    EXPECT_EQ(CellChar(2, 2), 0xB1);
}

// Far more windows than a fixed stack of 128 would hold: every one is
// kept, drawn, and closing from the middle keeps the order of the rest.
TEST_F(TextWindows, TheStackHoldsAnyNumberOfWindows)
{
    std::vector<txt_window_t *> windows;
    for (int i = 0; i < 300; ++i)
    {
        windows.push_back(TXT_NewWindow(nullptr));
    }
    EXPECT_EQ(TXT_NumDesktopWindows(), 300);
    TXT_RenderDesktop();
    for (int i = 0; i < 300; i += 2)
    {
        TXT_DestroyWindow(windows[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(TXT_NumDesktopWindows(), 150);
    for (int i = 299; i > 0; i -= 2)
    {
        ASSERT_EQ(TXT_GetActiveWindow(), windows[static_cast<size_t>(i)]);
        EXPECT_TRUE(windows[static_cast<size_t>(i)]->focused);
        TXT_DestroyWindow(windows[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(TXT_GetActiveWindow(), nullptr);
}

int closed_count;

void CountClosed(txt_widget_t *, void *)
{
    ++closed_count;
}

std::vector<int> listened;

int ListenForX(txt_window_t *, int key, void *)
{
    listened.push_back(key);
    return key == 'x';
}

// Keys from SDL reach the top window: its listener, its contents, its
// actions (Esc closes through the default action), in that order.
TEST_F(TextWindows, KeysGoToTheTopWindow)
{
    closed_count = 0;
    listened.clear();
    txt_window_t *under = TXT_NewWindow("Under");
    TXT_ConnectSignal(under, "closed", CountClosed, nullptr);
    txt_window_t *window = TXT_NewWindow("Keys");
    TXT_ConnectSignal(window, "closed", CountClosed, nullptr);
    txt_window_action_t *action = TXT_CreateWindowAction('g', "Go");
    TXT_AddWidget(window, action);
    int pressed = 0;
    TXT_ConnectSignal(action, "pressed", [](txt_widget_t *, void *count) { ++*static_cast<int *>(count); },
                      &pressed);
    window->key_listener = ListenForX;
    // Drawing selects the first selectable widget.
    TXT_RenderDesktop();

    PushKeyDown(SDL_SCANCODE_X, SDLK_x);
    PushKeyDown(SDL_SCANCODE_G, SDLK_g);
    // Enter goes through the "Select" action to the contents as Enter.
    PushKeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN);
    TXT_PumpEvents();
    EXPECT_EQ(listened, (std::vector<int>{'x', 'g', 13}));
    EXPECT_EQ(pressed, 1);

    PushKeyDown(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    TXT_PumpEvents();
    EXPECT_EQ(closed_count, 1);
    EXPECT_EQ(TXT_GetActiveWindow(), under);

    // An unmapped key stops the pump; what follows waits for the next one.
    PushKeyDown(SDL_SCANCODE_MUTE, SDLK_MUTE);
    PushKeyDown(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    TXT_PumpEvents();
    EXPECT_EQ(TXT_GetActiveWindow(), under);
    TXT_PumpEvents();
    EXPECT_EQ(TXT_GetActiveWindow(), nullptr);
    EXPECT_EQ(closed_count, 2);

    // With no window, input is dropped.
    PushKeyDown(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    TXT_PumpEvents();
}

// Clicks on an action press it; clicks on the frame or the shadow do
// nothing.
TEST_F(TextWindows, ClicksReachActionsButNotTheFrame)
{
    txt_window_t *window = TXT_NewWindow("Click");
    TXT_AddWidget(window, TXT_CreateLabel("Twenty characters!!!"));
    TXT_RenderDesktop();
    // Frame 27..53 x 9..15; the Close action is on row 14 from column 28.
    for (const auto &cell : {std::pair{27, 12}, {53, 9}, {54, 12}, {30, 16}, {30, 13}})
    {
        MoveMouseToCell(cell.first, cell.second);
        PushMouseButton(SDL_BUTTON_LEFT);
        TXT_PumpEvents();
        ASSERT_EQ(TXT_GetActiveWindow(), window) << cell.first << "," << cell.second;
    }
    MoveMouseToCell(30, 14);
    TXT_RenderDesktop();
    EXPECT_EQ(CellAttr(30, 14) >> 4, TXT_COLOR_CYAN);  // hovering
    PushMouseButton(SDL_BUTTON_RIGHT);
    TXT_PumpEvents();
    EXPECT_EQ(TXT_GetActiveWindow(), window);
    PushMouseButton(SDL_BUTTON_LEFT);
    TXT_PumpEvents();
    EXPECT_EQ(TXT_GetActiveWindow(), nullptr);
}

// ---- Opening a web address ----

// A stand-in opener on PATH records its arguments, one per line.
class OpenUrl : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        old_path = getenv("PATH") != nullptr ? getenv("PATH") : "";
        log = dir.file("args");
    }

    void TearDown() override
    {
        setenv("PATH", old_path.c_str(), 1);
    }

    void InstallOpener(int status)
    {
        const std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" +
                                   log + "'; done\nexit " + std::to_string(status) + "\n";
        const std::string path = dir.write("xdg-open", script);
        chmod(path.c_str(), 0755);
        setenv("PATH", (dir.path() + ":/usr/bin:/bin").c_str(), 1);
    }

    TempDir dir;
    std::string old_path;
    std::string log;
};

TEST_F(OpenUrl, AddressIsOneArgumentNeverAShellCommand)
{
    InstallOpener(0);
    const std::string marker = dir.file("pwned");
    const std::string url = "https://example.invalid/a\"; touch " + marker + "; echo \"$(id)`id`";
    testing::internal::CaptureStderr();
    TXT_OpenURL(url.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(ReadWholeFile(log), "--version\n" + url + "\n");
    struct stat st;
    EXPECT_NE(stat(marker.c_str(), &st), 0);
}

TEST_F(OpenUrl, FailuresAreReported)
{
    InstallOpener(3);
    testing::internal::CaptureStderr();
    TXT_OpenURL("https://example.invalid/");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "xdg-utils is not installed. Can't open this URL:\nhttps://example.invalid/\n");

    // An opener that answers its version check but fails to open.
    const std::string script = "#!/bin/sh\n[ \"$1\" = --version ] && exit 0\nexit 4\n";
    chmod(dir.write("xdg-open", script).c_str(), 0755);
    testing::internal::CaptureStderr();
    TXT_OpenURL("https://example.invalid/");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "TXT_OpenURL: error executing 'xdg-open \"https://example.invalid/\"'; return "
              "code 4\n");

    setenv("PATH", dir.file("nowhere").c_str(), 1);
    testing::internal::CaptureStderr();
    TXT_OpenURL("x");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "xdg-utils is not installed. Can't open this URL:\nx\n");
}

// F1, or a click on the hint at the right of the title bar, opens the top
// window's help address; without one, nothing happens.
TEST_F(TextWindows, HelpKeyOpensTheHelpAddress)
{
    TempDir dir;
    const std::string log = dir.file("args");
    const std::string path = dir.write(
        "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log + "'\n");
    chmod(path.c_str(), 0755);
    const std::string old_path = getenv("PATH");
    setenv("PATH", (dir.path() + ":/usr/bin:/bin").c_str(), 1);

    txt_window_t *window = TXT_NewWindow("Help");
    PushKeyDown(SDL_SCANCODE_F1, SDLK_F1);
    TXT_PumpEvents();
    EXPECT_EQ(ReadWholeFile(log), "");

    window->help_url = "https://example.invalid/help";
    TXT_RenderDesktop();
    EXPECT_EQ(RowText(71, 0, 9), " F1=Help ");
    PushKeyDown(SDL_SCANCODE_F1, SDLK_F1);
    TXT_PumpEvents();
    MoveMouseToCell(75, 0);
    PushMouseButton(SDL_BUTTON_LEFT);
    TXT_PumpEvents();
    EXPECT_EQ(ReadWholeFile(log),
              "--version\nhttps://example.invalid/help\n--version\nhttps://example.invalid/help\n");
    setenv("PATH", old_path.c_str(), 1);
}

}  // namespace
