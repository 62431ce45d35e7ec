// Fitting a plain window into a usable area with its manager's frame, and
// finding the head a window lies on: the arithmetic behind the window's
// place at start, on the way back from full screen and when the screen
// changes its size.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "i_windowfit.h"

namespace
{

struct fit_case_t
{
    const char *what;
    SDL_Rect area;
    window_frame_t frame;
    SDL_Rect asked;
    SDL_Rect fitted;
};

void PrintTo(const fit_case_t &c, std::ostream *os)
{
    *os << c.what;
}

class WindowFit : public testing::TestWithParam<fit_case_t>
{
};

TEST_P(WindowFit, KeepsTheWholeFrameInTheArea)
{
    const fit_case_t &c = GetParam();
    SDL_Rect rect = c.asked;
    I_FitIntoArea(c.area, c.frame, &rect);
    EXPECT_EQ(rect.x, c.fitted.x);
    EXPECT_EQ(rect.y, c.fitted.y);
    EXPECT_EQ(rect.w, c.fitted.w);
    EXPECT_EQ(rect.h, c.fitted.h);
}

constexpr window_frame_t NO_FRAME = {0, 0, 0, 0};
// A title bar of 20 and borders of 2.
constexpr window_frame_t FRAMED = {2, 2, 20, 2};

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowFit,
    testing::Values(
        fit_case_t{"inside stays", {0, 0, 1920, 1080}, FRAMED, {300, 200, 640, 480}, {300, 200, 640, 480}},
        // The screen shrank from 1920x1080 to 1024x768 under a window at
        // 1200,500: moved back inside, not resized.
        fit_case_t{"off a shrunk screen", {0, 0, 1024, 768}, NO_FRAME, {1200, 500, 640, 480}, {384, 288, 640, 480}},
        fit_case_t{"off a shrunk screen, framed", {0, 0, 1024, 768}, FRAMED, {1200, 500, 640, 480},
                   {382, 286, 640, 480}},
        // y 5 under a dock 30 high along the top: the title bar below it.
        fit_case_t{"under a top dock", {0, 30, 1920, 1050}, FRAMED, {300, 5, 640, 480}, {300, 50, 640, 480}},
        // Too big for the screen: shrunk, shape kept, and centred.
        fit_case_t{"too big, no place", {0, 0, 1920, 1080}, NO_FRAME, {WINDOW_NO_PLACE, WINDOW_NO_PLACE, 5000, 4000},
                   {285, 0, 1350, 1080}},
        fit_case_t{"too big, framed", {0, 0, 1920, 1080}, FRAMED, {WINDOW_NO_PLACE, WINDOW_NO_PLACE, 5000, 4000},
                   {299, 20, 1322, 1058}},
        // 0 is a place: the screen's left or top edge, kept.
        fit_case_t{"at the left edge", {0, 0, 1920, 1080}, NO_FRAME, {0, 300, 640, 480}, {0, 300, 640, 480}},
        fit_case_t{"at the top left corner", {0, 0, 1920, 1080}, NO_FRAME, {0, 0, 640, 480}, {0, 0, 640, 480}},
        // A place on the second head of two side by side stays there.
        fit_case_t{"on the second head", {1280, 0, 1280, 1024}, NO_FRAME, {1500, 300, 640, 480},
                   {1500, 300, 640, 480}},
        fit_case_t{"left of the second head", {1280, 0, 1280, 1024}, NO_FRAME, {1000, 300, 640, 480},
                   {1280, 300, 640, 480}},
        // A frame wider than the area leaves a window of at least a pixel.
        fit_case_t{"frame past the area", {0, 0, 10, 10}, {8, 8, 8, 8}, {5, 5, 640, 480}, {8, 8, 1, 1}}),
    [](const testing::TestParamInfo<fit_case_t> &info) {
        std::string name;
        for (const char *c = info.param.what; *c != '\0'; ++c)
        {
            name += isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    });

// Both 0 in the settings say that no place was kept; one 0 is a place.
TEST(WindowFitSettings, BothZeroIsNoPlace)
{
    const SDL_Rect none = I_SavedWindowRect(0, 0, 640, 480);
    EXPECT_EQ(none.x, WINDOW_NO_PLACE);
    EXPECT_EQ(none.y, WINDOW_NO_PLACE);
    for (const SDL_Point place : {SDL_Point{0, 80}, SDL_Point{100, 0}, SDL_Point{-1280, 0}})
    {
        const SDL_Rect rect = I_SavedWindowRect(place.x, place.y, 640, 480);
        EXPECT_EQ(rect.x, place.x);
        EXPECT_EQ(rect.y, place.y);
    }
}

TEST(WindowHead, TheHeadOverlappedMostElseTheNearest)
{
    const std::vector<SDL_Rect> heads = {{0, 0, 1280, 1024}, {1280, 0, 1280, 1024}};
    EXPECT_EQ(I_HeadOf({1500, 300, 640, 480}, heads), 1);
    EXPECT_EQ(I_HeadOf({100, 100, 640, 480}, heads), 0);
    // Across the seam: the head with more of the window.
    EXPECT_EQ(I_HeadOf({1000, 100, 640, 480}, heads), 1);
    EXPECT_EQ(I_HeadOf({900, 100, 640, 480}, heads), 0);
    // On none: the nearest.
    EXPECT_EQ(I_HeadOf({3000, 100, 640, 480}, heads), 1);
    EXPECT_EQ(I_HeadOf({-900, 2000, 640, 480}, heads), 0);
    EXPECT_EQ(I_HeadOf({0, 0, 10, 10}, {}), -1);
}

}  // namespace
