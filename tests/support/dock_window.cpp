// A dock for the window tests (see dock_window.h).

#include "dock_window.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <string>

#include "xvfb.h"

// Creates the window hidden, sets its strut properties through xprop and only then shows it, so a
// window manager finds the reserved strip when the dock appears.
void RunDockWindow(bool top, int screen_w, int screen_h, int thickness)
{
    SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DOCK");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window *dock = SDL_CreateWindow("dock", 0, top ? 0 : screen_h - thickness, screen_w, thickness,
                                        SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    ASSERT_NE(dock, nullptr) << SDL_GetError();
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo fails unless the caller's version is filled in first.
    SDL_VERSION(&info.version);
    ASSERT_EQ(SDL_GetWindowWMInfo(dock, &info), SDL_TRUE);
    const std::string id = std::to_string(info.info.x11.window);
    const std::string size = std::to_string(thickness);
    const std::string last = std::to_string(screen_w - 1);
    // left, right, top, bottom; then the start and end of each strip.
    const std::string strut = top ? "0,0," + size + ",0" : "0,0,0," + size;
    // A bottom dock 40 thick on a 1280 wide screen gives 0,0,0,40,0,0,0,0,0,0,0,1279; ends are
    // inclusive, hence the width less one.
    const std::string partial = top ? strut + ",0,0,0,0,0," + last + ",0,0" : strut + ",0,0,0,0,0,0,0," + last;
    ASSERT_TRUE(RunXTool("xprop -id " + id + " -f _NET_WM_STRUT 32c -set _NET_WM_STRUT " + strut));
    ASSERT_TRUE(RunXTool("xprop -id " + id + " -f _NET_WM_STRUT_PARTIAL 32c -set _NET_WM_STRUT_PARTIAL " + partial));
    SDL_ShowWindow(dock);
    printf("dock shown\n");
    // The loop below never returns, so text left in a piped buffer would not reach the reader.
    fflush(stdout);
    for (;;)
    {
        SDL_PumpEvents();
        SDL_Delay(50);
    }
}
