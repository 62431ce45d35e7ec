// The desktop.
// Depends on: windows, clipped drawing, the text screen (presentation,
// input, key names, mouse position), SDL (the window title).

#include "txt_desktop.h"

#include <SDL.h>

#include <cstring>
#include <vector>

#include "txt_gui.h"
#include "txt_io.h"
#include "txt_main.h"
#include "txt_window.h"

// Bottom first; the last is the top window. The stack grows as needed, so
// no number of open windows can overrun it.
static std::vector<txt_window_t *> all_windows;
static char *desktop_title = nullptr;

txt_window_t *TXT_GetActiveWindow()
{
    return all_windows.empty() ? nullptr : all_windows.back();
}

int TXT_NumDesktopWindows()
{
    return static_cast<int>(all_windows.size());
}

void TXT_AddDesktopWindow(txt_window_t *window)
{
    if (!all_windows.empty())
    {
        TXT_SetWindowFocus(all_windows.back(), 0);
    }
    all_windows.push_back(window);
    TXT_SetWindowFocus(window, 1);
}

void TXT_RemoveDesktopWindow(txt_window_t *window)
{
    TXT_SetWindowFocus(window, 0);
    for (size_t i = 0; i < all_windows.size(); ++i)
    {
        if (all_windows[i] == window)
        {
            all_windows.erase(all_windows.begin() + static_cast<long>(i));
            break;
        }
    }
    if (!all_windows.empty())
    {
        TXT_SetWindowFocus(all_windows.back(), 1);
    }
}

void TXT_LowerWindow(txt_window_t *window)
{
    for (size_t i = 1; i < all_windows.size(); ++i)
    {
        if (all_windows[i] == window)
        {
            const bool was_top = i == all_windows.size() - 1;
            all_windows[i] = all_windows[i - 1];
            all_windows[i - 1] = window;
            if (was_top)
            {
                TXT_SetWindowFocus(window, 0);
                TXT_SetWindowFocus(all_windows.back(), 1);
            }
            return;
        }
    }
}

void TXT_SetDesktopTitle(const char *title)
{
    free(desktop_title);
    desktop_title = title != nullptr ? strdup(title) : nullptr;
    if (title != nullptr && desktop_title == nullptr)
    {
        TXT_OutOfMemory();
    }
    if (TXT_SDLWindow != nullptr)
    {
        SDL_SetWindowTitle(TXT_SDLWindow, title != nullptr ? title : "");
    }
}

// Column where the help hint starts on the title bar.
static constexpr int HELP_HINT_X = TXT_SCREEN_W - 9;

static void DrawHelpIndicator()
{
    char key_name[10];
    TXT_GetKeyDescription(TXT_KEY_F1, key_name, sizeof(key_name));
    int x, y;
    TXT_GetMousePosition(&x, &y);
    const bool hovering = y == 0 && x >= HELP_HINT_X;

    TXT_GotoXY(HELP_HINT_X, 0);
    TXT_BGColor(hovering ? TXT_COLOR_BLACK : TXT_COLOR_GREY);
    TXT_DrawString(" ");
    TXT_FGColor(TXT_COLOR_BRIGHT_WHITE);
    TXT_DrawString(key_name);
    TXT_FGColor(hovering ? TXT_COLOR_GREY : TXT_COLOR_BLACK);
    TXT_DrawString("=Help ");
}

void TXT_RenderDesktop()
{
    TXT_InitClipArea();
    TXT_DrawDesktopBackground(desktop_title);

    txt_window_t *top = TXT_GetActiveWindow();
    if (top != nullptr && top->help_url != nullptr)
    {
        DrawHelpIndicator();
    }
    for (txt_window_t *window : all_windows)
    {
        TXT_DrawWindow(window);
    }
    TXT_UpdateScreenArea();
}

// Input that no window used: F1, or a left click on the hint at the right
// of the title bar, opens the top window's help.
static void DesktopInputEvent(int key)
{
    txt_window_t *top = TXT_GetActiveWindow();
    if (top == nullptr || top->help_url == nullptr)
    {
        return;
    }
    if (key == TXT_MOUSE_LEFT)
    {
        int x, y;
        TXT_GetMousePosition(&x, &y);
        if (y == 0 && x >= HELP_HINT_X)
        {
            key = TXT_KEY_F1;
        }
    }
    if (key == TXT_KEY_F1)
    {
        TXT_OpenURL(top->help_url);
    }
}

void TXT_PumpEvents()
{
    for (;;)
    {
        const int c = TXT_GetChar();
        if (c <= 0)
        {
            return;
        }
        txt_window_t *top = TXT_GetActiveWindow();
        if (top == nullptr)
        {
            continue;
        }
        const bool used = TXT_IsMouseCode(c) ? TXT_WindowMousePress(top, c)
                                              : TXT_WindowKeyPress(top, c);
        if (!used)
        {
            DesktopInputEvent(c);
        }
    }
}
