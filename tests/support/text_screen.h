// Helpers for tests of the text screen and what is built on it: a fixture
// that starts the text screen (under the test programs' dummy video driver)
// and clears the desktop afterwards, cell readers, and synthetic SDL input.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "textscreen/textscreen.h"

class TextScreenTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        unsetenv("TEXTSCREEN_FONT");
        ASSERT_EQ(TXT_Init(), 1) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    void TearDown() override
    {
        while (TXT_GetActiveWindow() != nullptr)
        {
            TXT_DestroyWindow(TXT_GetActiveWindow());
        }
        TXT_Shutdown();
    }
};

// Character and attribute of a cell.
inline int CellChar(int x, int y)
{
    return screendata[(y * TXT_SCREEN_W + x) * 2];
}

inline int CellAttr(int x, int y)
{
    return screendata[(y * TXT_SCREEN_W + x) * 2 + 1];
}

// The characters of n cells of row y from column x.
inline std::string RowText(int x, int y, int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
    {
        text += static_cast<char>(CellChar(x + i, y));
    }
    return text;
}

inline void PushKeyDown(SDL_Scancode scancode, SDL_Keycode sym)
{
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.state = SDL_PRESSED;
    ev.key.keysym.scancode = scancode;
    ev.key.keysym.sym = sym;
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
}

inline void PushMouseButton(int button)
{
    SDL_Event ev{};
    ev.type = SDL_MOUSEBUTTONDOWN;
    ev.button.button = static_cast<Uint8>(button);
    ev.button.state = SDL_PRESSED;
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
}

// Moves the pointer to the middle of a cell of the text screen's window
// (which the test programs make 640 x 400 with the normal font).
inline void MoveMouseToCell(int x, int y)
{
    SDL_WarpMouseInWindow(TXT_SDLWindow, x * 8 + 4, y * 16 + 8);
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_MOUSEMOTION);
}
