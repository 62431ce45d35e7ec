// Video output and palette effects under SDL's dummy video driver: screen
// sizes, window geometry from settings and switches, presentation of the
// column-major frame buffer (read back from the window surface), resizing,
// full screen, the loading disk, the colour panes, the colour adjustment and
// the nearest-colour tables.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "test_args.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "i_input.h"
#include "i_pal.h"
#include "i_probememo.h"
#include "i_timer.h"
#include "i_video.h"
#include "m_argv.h"
#include "m_config.h"
#include "process.h"
#include "v_video.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{


// Settings at their defaults, but windowed and without start-up waits.
void ResetSettings()
{
    vid_resolution = 2;
    vid_widescreen = 0;
    vid_aspect_ratio_correct = 1;
    vid_integer_scaling = 0;
    vid_smooth_scaling = 0;
    vid_fullscreen = 0;
    vid_fullscreen_exclusive = 0;
    vid_video_display = 0;
    vid_window_width = 640;
    vid_window_height = 480;
    vid_window_position_x = 0;
    vid_window_position_y = 0;
    vid_window_title_short = 1;
    vid_force_software_renderer = 0;
    vid_vsync = 1;
    vid_uncapped_fps = 0;
    vid_fpslimit = 0;
    vid_diskicon = 1;
    vid_startup_delay = 0;
    vid_resize_delay = 35;
    vid_max_scaling_buffer_pixels = 16000000;
    vis_smooth_palette = 0;
    a11y_pal_flash = 0;
    a11y_colorblind = 0;
    vid_saturation = 100;
    vid_contrast = 1.0f;
    vid_r_intensity = vid_g_intensity = vid_b_intensity = 1.0f;
    red_pane_alpha = yel_pane_alpha = grn_pane_alpha = gray_pane_alpha = orng_pane_alpha = 0;
    demowarp = 0;
    diskicon_enabled = 0;
    cleanshot_pending = 0;
    need_resize = 0;
    last_resize_time = 0;
    enzarn_screen_active = 0;
    video_textscreen_update = nullptr;
    video_mirel_engine = 0;
}

class VideoTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        ResetSettings();
        static char description[] = "Test Game";
        gamedescription = description;
    }

    void TearDown() override
    {
        I_ShutdownGraphics();
        I_SetPalette(0);
    }

    void Init(const std::vector<std::string> &extra = {})
    {
        std::vector<std::string> args = {"test", "-nogui"};
        args.insert(args.end(), extra.begin(), extra.end());
        SetArgs(args);
        I_InitGraphics();
        ASSERT_TRUE(initialized);
    }
};

// The window surface as 0xAARRGGBB, row-major, after the last present.
std::vector<uint32_t> WindowPixels(int *w, int *h)
{
    SDL_Surface *surface = SDL_GetWindowSurface(screen);
    SDL_Surface *argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    *w = argb->w;
    *h = argb->h;
    std::vector<uint32_t> pixels(static_cast<size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y)
    {
        memcpy(&pixels[static_cast<size_t>(y) * argb->w],
               static_cast<uint8_t *>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
               static_cast<size_t>(argb->w) * 4);
    }
    SDL_FreeSurface(argb);
    return pixels;
}

// A distinct colour for every screen position.
pixel_t PatternPixel(int x, int y)
{
    return 0xff000000u | (static_cast<pixel_t>(x) << 9) | static_cast<pixel_t>(y);
}

void FillPattern()
{
    for (int x = 0; x < SCREENWIDTH; ++x)
    {
        for (int y = 0; y < SCREENHEIGHT; ++y)
        {
            I_VideoBuffer[x * SCREENHEIGHT + y] = PatternPixel(x, y);
        }
    }
}

// ---- Screen size ----

struct width_case_t
{
    int resolution, widescreen, aspect, display_w, display_h;
    int width;
};

TEST_F(VideoTest, WideScreenWidthFollowsRatioAndLimits)
{
    const width_case_t cases[] = {
        {1, 3, 1, 1024, 768, 428},   // 16:9: 426 rounded up to a multiple of 4
        {2, 3, 1, 1024, 768, 852},   // low bits cleared at double size, then rounded
        {2, 3, 0, 1024, 768, 640},   // no wide screen without aspect correction
        {2, 0, 1, 2560, 1080, 640},  // wide screen off
        {2, 1, 1, 2560, 1080, 1136}, // the display's own ratio
        {2, 1, 1, 1000, 1000, 852},  // narrower than 4:3: 16:9 instead
        {2, 1, 1, 0, 0, 852},        // no display mode: 16:9
        {2, 2, 1, 2560, 1080, 768},  // 16:10 whatever the display
        {2, 4, 1, 1024, 768, 1120},  // 21:9
        {6, 5, 1, 1024, 768, 5120},  // 32:9 at the largest size
        {6, 1, 1, 7680, 1080, 5136}, // cut to the widest frame buffer
        {0, 3, 1, 1024, 768, 428},   // resolution below range counts as 1
        {9, 0, 1, 1024, 768, 1920},  // above range counts as 6
        {1, 9, 1, 1024, 768, 856},   // wide-screen mode above range counts as 5
    };
    for (const width_case_t &c : cases)
    {
        vid_resolution = c.resolution;
        vid_widescreen = c.widescreen;
        vid_aspect_ratio_correct = c.aspect;
        EXPECT_EQ(I_ScreenWidthFor(c.display_w, c.display_h), c.width)
            << "resolution " << c.resolution << " widescreen " << c.widescreen << " aspect "
            << c.aspect << " display " << c.display_w << "x" << c.display_h;
    }
}

TEST_F(VideoTest, ScreenDimensionsAndScaleSteps)
{
    struct
    {
        int resolution, widescreen, aspect;
        int width, height, delta, actual;
    } cases[] = {
        {1, 3, 1, 428, 200, 54, 240},
        {2, 3, 1, 852, 400, 53, 480},
        {2, 0, 1, 640, 400, 0, 480},
        {3, 0, 0, 960, 600, 0, 600},
        {0, 0, 1, 320, 200, 0, 240},  // 0 would divide by zero: taken as 1
    };
    for (const auto &c : cases)
    {
        vid_resolution = c.resolution;
        vid_widescreen = c.widescreen;
        vid_aspect_ratio_correct = c.aspect;
        I_GetScreenDimensions();
        V_Init();
        EXPECT_EQ(SCREENWIDTH, c.width);
        EXPECT_EQ(SCREENHEIGHT, c.height);
        EXPECT_EQ(NONWIDEWIDTH, c.height * 8 / 5);
        EXPECT_EQ(SCREENAREA, c.width * c.height);
        EXPECT_EQ(WIDESCREENDELTA, c.delta);
        EXPECT_EQ(actualheight, c.actual);
        EXPECT_EQ(dx, NONWIDEWIDTH * 65536 / 320);
        EXPECT_EQ(dyi, 200 * 65536 / SCREENHEIGHT + 1);
    }
}

// ---- Upscaled texture ----

TEST_F(VideoTest, UpscaleFactorsFitOutputAndLimits)
{
    vid_resolution = 2;
    I_GetScreenDimensions();  // 640 x 400 shown as 640 x 480
    ASSERT_EQ(SCREENWIDTH, 640);

    int wf = 0;
    int hf = 0;
    testing::internal::CaptureStdout();
    I_UpscaleFactors(7680, 4320, 16384, 16384, &wf, &hf);
    const std::string notice = testing::internal::GetCapturedStdout();
    EXPECT_EQ(wf, 8);
    EXPECT_EQ(hf, 7);
    EXPECT_NE(notice.find("Limited texture size to 5120x2800 (max 16000000 pixels, max texture "
                          "size 16384x16384)"),
              std::string::npos)
        << notice;

    // A maximum of 0 is no limit, not a limit of 0.
    testing::internal::CaptureStdout();
    I_UpscaleFactors(1280, 960, 0, 0, &wf, &hf);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(wf, 2);
    EXPECT_EQ(hf, 3);

    // A tiny output still gets factor 1.
    I_UpscaleFactors(0, 0, 0, 0, &wf, &hf);
    EXPECT_EQ(wf, 1);
    EXPECT_EQ(hf, 1);

    // Maximum texture width between one and two screens: factor 1.
    testing::internal::CaptureStdout();
    I_UpscaleFactors(2560, 1920, 1000, 0, &wf, &hf);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(wf, 1);
    EXPECT_EQ(hf, 5);
}

TEST_F(VideoTest, UpscaleFactorsFatalWhenNothingFits)
{
    vid_resolution = 2;
    I_GetScreenDimensions();
    int wf = 0;
    int hf = 0;
    EXPECT_EXIT(I_UpscaleFactors(1280, 960, 512, 4096, &wf, &hf),
                ::testing::ExitedWithCode(255),
                "Can't create a texture big enough for the whole screen! Maximum texture size "
                "512x4096");
    vid_max_scaling_buffer_pixels = 1000;
    EXPECT_EXIT(I_UpscaleFactors(1280, 960, 0, 0, &wf, &hf), ::testing::ExitedWithCode(255),
                "vid_max_scaling_buffer_pixels too small to create a texture buffer: 1000 < "
                "256000");
}

// The start-up's probe keeps SDL's renderer unless the software one showed
// frames clearly faster; a failed measure (0) never picks software.
TEST(VideoProbe, SoftwareChosenOnlyWhenClearlyFaster)
{
    struct
    {
        double software_us, other_us;
        bool software;
    } const cases[] = {
        {4500, 11000, true}, {2000, 2200, true}, {2000, 2050, false},
        {2300, 2200, false}, {0, 2000, false},   {2000, 0, false},
    };
    for (const auto &c : cases)
    {
        EXPECT_EQ(I_SoftwarePresentsFaster(c.software_us, c.other_us), c.software)
            << c.software_us << " against " << c.other_us;
    }
}

// A probe that ran to its end is kept; one cut short by its budget only
// when the software renderer won beyond doubt (an OpenGL context made in
// software outlasts the budget by itself, and its frames take a hundred
// times the software renderer's). software_us is 0 when the other won.
TEST(VideoProbe, ACutProbeIsKeptOnlyWhenItsOutcomeIsBeyondDoubt)
{
    struct
    {
        bool cut;
        double software_us, other_us;
        bool kept;
    } const cases[] = {
        {false, 2000, 2200, true}, {false, 0, 2000, true},   {true, 140, 50100, true},
        {true, 2000, 15000, false}, {true, 0, 2000, false},  {true, 2000, 0, false},
    };
    for (const auto &c : cases)
    {
        EXPECT_EQ(I_ProbeOutcomeKept(c.cut, c.software_us, c.other_us), c.kept)
            << c.cut << " " << c.software_us << " against " << c.other_us;
    }
}

// The frame texture turns ABGR only where that upload was clearly faster;
// a failed measure (0) keeps the frame buffer's own format.
TEST(VideoProbe, SwappedTextureChosenOnlyWhenClearlyFaster)
{
    struct
    {
        double argb_us, abgr_us;
        bool swapped;
    } const cases[] = {
        {107, 20, true}, {3400, 800, true}, {100, 85, false}, {100, 120, false},
        {0, 20, false},  {100, 0, false},
    };
    for (const auto &c : cases)
    {
        EXPECT_EQ(I_SwappedUploadFaster(c.argb_us, c.abgr_us), c.swapped)
            << c.argb_us << " against " << c.abgr_us;
    }
}

// The kept outcome holds only for the place it was measured; anything else
// stored (another place, a prefix of this one, an unknown outcome) is no
// outcome.
TEST(VideoProbe, KeptOutcomeHoldsOnlyForItsPlace)
{
    const char *outer = getenv("DISPLAY");
    const std::string outer_display = outer != nullptr ? outer : "";
    setenv("DISPLAY", ":7", 1);
    const std::string place = I_ProbePlace("x11", 0, "Screen=\"0\"", 1920, 1080);
    EXPECT_EQ(place, "x11,:7,0,Screen__0_,1920x1080");
    struct
    {
        std::string stored;
        bool holds, software;
    } const cases[] = {
        {place + "=software", true, true},
        {place + "=default", true, false},
        {place + "=opengl", false, false},
        {"", false, false},
        {place, false, false},
        {"x11,:7,0,Screen__0_,1920x108=software", false, false},
        {"x11,:8,0,Screen__0_,1920x1080=software", false, false},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.stored);
        M_SetStringVariable(&vid_presentation_probe, c.stored.c_str());
        bool software = !c.software;
        EXPECT_EQ(I_RecallProbe(place, &software), c.holds);
        if (c.holds)
        {
            EXPECT_EQ(software, c.software);
        }
    }
    I_RememberProbe(place, true);
    EXPECT_EQ(std::string(vid_presentation_probe), place + "=software");
    M_SetStringVariable(&vid_presentation_probe, "");
    if (outer != nullptr)
    {
        setenv("DISPLAY", outer_display.c_str(), 1);
    }
    else
    {
        unsetenv("DISPLAY");
    }
}

// ---- Start-up ----

TEST_F(VideoTest, StartUpOpensWindowAtConfiguredGeometry)
{
    Init();
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(screen, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(screen, &x, &y);
    // No saved position: centred on the display.
    SDL_Rect area;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &area), 0);
    EXPECT_EQ(x, area.x + (area.w - 640) / 2);
    EXPECT_EQ(y, area.y + (area.h - 480) / 2);
    EXPECT_EQ(argbbuffer->w, SCREENHEIGHT);
    EXPECT_EQ(argbbuffer->h, SCREENWIDTH);
    EXPECT_EQ(argbbuffer->pitch, SCREENHEIGHT * 4);
    EXPECT_EQ(I_VideoBuffer, argbbuffer->pixels);
    EXPECT_EQ(dest_screen, I_VideoBuffer);
    EXPECT_STREQ(SDL_GetWindowTitle(screen), "Test Game");
    for (int i = 0; i < SCREENAREA; ++i)
    {
        ASSERT_EQ(I_VideoBuffer[i], 0u);
    }
    EXPECT_STREQ(disk_lump_name, "STDISK");
    EXPECT_EQ(loading_disk_xoffs, 304);
    EXPECT_EQ(loading_disk_yoffs, 184);
    I_ShutdownGraphics();
    EXPECT_FALSE(initialized);
    EXPECT_EQ(screen, nullptr);
    EXPECT_EQ(I_VideoBuffer, nullptr);

    vid_window_title_short = 0;
    vid_window_position_x = 10;
    vid_window_position_y = 20;
    Init({"-cdrom"});
    SDL_GetWindowPosition(screen, &x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_STREQ(SDL_GetWindowTitle(screen), "Test Game - Marlune Zarn 9.1");
    EXPECT_STREQ(disk_lump_name, "STCDROM");
}

TEST_F(VideoTest, WindowSwitchesSetSizeAndLeaveFullScreen)
{
    // Every case starts in full screen; a switch that sets the size leaves
    // it, the others are given "-window" to compare sizes.
    struct
    {
        std::vector<std::string> args;
        int widescreen, aspect;
        int width, height;
    } cases[] = {
        {{"-window"}, 0, 1, 640, 480},
        {{"-width", "800"}, 0, 1, 800, 600},   // other side from the 4:3 picture
        {{"-height", "600"}, 0, 1, 800, 600},
        {{"-width", "800"}, 0, 0, 800, 500},   // 16:10 without aspect correction
        {{"-height", "480"}, 3, 1, 852, 480},  // wide picture
        {{"-window", "-width", "0"}, 0, 1, 640, 480},     // refused
        {{"-window", "-width", "800x"}, 0, 1, 640, 480},  // refused
        {{"-geometry", "800x600"}, 0, 1, 800, 600},
        {{"-window", "-geometry", "800"}, 0, 1, 640, 480},  // one number changes nothing
        {{"-window", "-geometry", "-5x600"}, 0, 1, 640, 480},
        {{"-3"}, 0, 1, 960, 720},
        {{"-3"}, 0, 0, 960, 600},
        {{"-2", "-5"}, 0, 1, 640, 480},             // the first of them wins
        {{"-width", "800", "-1"}, 0, 1, 320, 240},  // later rows override earlier ones
        {{"-geometry", "1000x500", "-width", "800"}, 0, 1, 1000, 500},
    };
    for (const auto &c : cases)
    {
        ResetSettings();
        vid_fullscreen = 1;
        vid_widescreen = c.widescreen;
        vid_aspect_ratio_correct = c.aspect;
        Init(c.args);
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(screen, &w, &h);
        std::string label;
        for (const std::string &a : c.args)
        {
            label += a + " ";
        }
        EXPECT_EQ(w, c.width) << label;
        EXPECT_EQ(h, c.height) << label;
        EXPECT_EQ(vid_fullscreen, 0) << label;
        EXPECT_EQ(SDL_GetWindowFlags(screen) & SDL_WINDOW_FULLSCREEN, 0u) << label;
        I_ShutdownGraphics();
    }

    // "f" after the size asks for full screen, "w" for a window.
    for (const auto &[geometry, full] : {std::pair{"800x600f", 1}, std::pair{"800x600w", 0}})
    {
        ResetSettings();
        vid_fullscreen = 1 - full;
        Init({"-geometry", geometry});
        EXPECT_EQ(vid_fullscreen, full) << geometry;
        I_ShutdownGraphics();
    }
}

// A saved display that is not connected falls back to the first one, with
// one notice, and the start goes on.
TEST_F(VideoTest, DisplayThatDoesNotExistFallsBackToTheFirst)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const int displays = SDL_GetNumVideoDisplays();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    for (const int display : {displays, -1, 2147483647})
    {
        SCOPED_TRACE(display);
        vid_video_display = display;
        ::testing::internal::CaptureStderr();
        Init();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(vid_video_display, 0);
        const std::string notice = "video display #" + std::to_string(display) + " is not connected";
        const size_t at = err.find(notice);
        EXPECT_NE(at, std::string::npos) << err;
        EXPECT_EQ(err.find("video display", at + notice.size()), std::string::npos) << err;
        I_ShutdownGraphics();
    }
    // The size computation alone falls back to 16:9.
    vid_video_display = 7;
    vid_widescreen = 1;
    I_GetScreenDimensions();
    EXPECT_EQ(SCREENWIDTH, 852);
}

// ---- Presentation ----

TEST_F(VideoTest, PresentedFrameIsUprightAndUnscaledAtOneToOne)
{
    vid_resolution = 1;
    vid_aspect_ratio_correct = 0;
    vid_window_width = 320;
    vid_window_height = 200;
    Init();
    FillPattern();
    I_FinishUpdate();
    int w = 0;
    int h = 0;
    const std::vector<uint32_t> pixels = WindowPixels(&w, &h);
    ASSERT_EQ(w, 320);
    ASSERT_EQ(h, 200);
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            ASSERT_EQ(pixels[y * w + x] & 0xffffff, PatternPixel(x, y) & 0xffffff)
                << "at " << x << "," << y;
        }
    }
}

// Block pattern: colour by 8x8 block, to check scaled pictures at block
// centres where nearest and linear sampling agree.
pixel_t BlockPixel(int x, int y)
{
    const uint32_t bx = static_cast<uint32_t>(x / 8);
    const uint32_t by = static_cast<uint32_t>(y / 8);
    return 0xff000000u | (((bx * 37) & 0xff) << 16) | (((by * 53) & 0xff) << 8) |
           (((bx + by) * 29) & 0xff);
}

void FillBlocks()
{
    for (int x = 0; x < SCREENWIDTH; ++x)
    {
        for (int y = 0; y < SCREENHEIGHT; ++y)
        {
            I_VideoBuffer[x * SCREENHEIGHT + y] = BlockPixel(x, y);
        }
    }
}

// A colour that names its position: x in bits 12..23, y in bits 0..11.
pixel_t PlacePixel(int x, int y)
{
    return 0xff000000u | static_cast<pixel_t>(x) << 12 | static_cast<pixel_t>(y);
}

TEST(FrameTranspose, EveryPixelLandsUprightAtAnySize)
{
    // The swapped form writes each pixel as SDL lays out ABGR8888.
    SDL_PixelFormat *argb = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
    SDL_PixelFormat *abgr = SDL_AllocFormat(SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(argb, nullptr);
    ASSERT_NE(abgr, nullptr);
    const auto as_abgr = [&](pixel_t pixel) {
        Uint8 r = 0;
        Uint8 g = 0;
        Uint8 b = 0;
        Uint8 a = 0;
        SDL_GetRGBA(pixel, argb, &r, &g, &b, &a);
        return static_cast<pixel_t>(SDL_MapRGBA(abgr, r, g, b, a));
    };
    // Sizes on, below and across the conversion's tiles, the 1x frame, a
    // wide one whose width is no multiple of the tile, and 6x wide.
    const struct
    {
        int width, height;
    } sizes[] = {{1, 1}, {1, 37}, {37, 1}, {15, 17}, {16, 16}, {33, 31},
                 {320, 200}, {428, 200}, {2560, 1200}};
    for (const bool swapped : {false, true})
    for (const auto &size : sizes)
    {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) +
                     (swapped ? " swapped" : ""));
        std::vector<pixel_t> frame(static_cast<size_t>(size.width) * size.height);
        for (int x = 0; x < size.width; ++x)
        {
            for (int y = 0; y < size.height; ++y)
            {
                frame[static_cast<size_t>(x) * size.height + y] = PlacePixel(x, y);
            }
        }
        // Rows longer than the picture, as a texture's may be: their ends
        // stay untouched.
        const int pitch = size.width + 5;
        std::vector<pixel_t> upright(static_cast<size_t>(pitch) * size.height, 0x12345678u);
        (swapped ? I_TransposeFrameSwapped : I_TransposeFrame)(frame.data(), size.width,
                                                               size.height, upright.data(), pitch);
        int bad = 0;
        for (int y = 0; y < size.height; ++y)
        {
            for (int x = 0; x < pitch; ++x)
            {
                const pixel_t place = swapped ? as_abgr(PlacePixel(x, y)) : PlacePixel(x, y);
                const pixel_t want = x < size.width ? place : 0x12345678u;
                if (upright[static_cast<size_t>(y) * pitch + x] != want && bad++ == 0)
                {
                    ADD_FAILURE() << "at " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(bad, 0);
    }
    SDL_FreeFormat(argb);
    SDL_FreeFormat(abgr);
}

// The window shows the upright frame stretched by whole pixels: every
// window pixel is exactly some frame pixel, one frame column for each
// window column and one frame row for each window row, in order, each
// within a pixel of where the stretch puts it, and every frame pixel is
// shown at least once when the window is not smaller than the picture.
TEST_F(VideoTest, PresentedWindowIsTheExactFrameStretched)
{
    const struct
    {
        int resolution, widescreen, aspect;
        std::vector<std::string> args;
    } cases[] = {
        {1, 0, 0, {"-geometry", "320x200"}},
        {1, 0, 1, {"-geometry", "640x480"}},
        {1, 3, 1, {"-geometry", "1000x700"}},
        {2, 0, 1, {"-geometry", "777x555"}},
        {6, 3, 1, {"-geometry", "1024x600"}},
        {6, 0, 1, {"-geometry", "1000x750"}},
        // Without aspect correction the frame is stretched over the whole
        // window, whatever its shape, larger or smaller than the frame.
        {2, 0, 0, {"-geometry", "1920x1080"}},
        {1, 3, 0, {"-geometry", "777x555"}},
        {2, 0, 0, {"-geometry", "500x300"}},
        {1, 0, 0, {"-fullscreen"}},
    };
    for (const auto &c : cases)
    for (const int direct : {1, 0})
    {
        // SDL's own copy is checked where the window's shape alone decides
        // the picture's.
        if (direct == 0 && c.aspect != 0)
        {
            continue;
        }
        vid_resolution = c.resolution;
        vid_widescreen = c.widescreen;
        vid_aspect_ratio_correct = c.aspect;
        vid_direct_present = direct;
        Init(c.args);
        SCOPED_TRACE(std::to_string(SCREENWIDTH) + "x" + std::to_string(SCREENHEIGHT) +
                     (direct ? " own stretch" : " SDL's copy"));
        for (int x = 0; x < SCREENWIDTH; ++x)
        {
            for (int y = 0; y < SCREENHEIGHT; ++y)
            {
                I_VideoBuffer[x * SCREENHEIGHT + y] = PlacePixel(x, y);
            }
        }
        I_FinishUpdate();
        EXPECT_EQ(I_PresentedDirectly(), direct == 1);
        int w = 0;
        int h = 0;
        const std::vector<uint32_t> pixels = WindowPixels(&w, &h);

        // The picture's place in the window: the logical size keeps its
        // shape and centres it.
        int vw = w;
        int vh = h;
        if (c.aspect)
        {
            // In single precision, as SDL scales the picture's rectangle.
            const float scale = std::min(static_cast<float>(w) / static_cast<float>(SCREENWIDTH),
                                         static_cast<float>(h) / static_cast<float>(actualheight));
            vw = static_cast<int>(SCREENWIDTH * scale);
            vh = static_cast<int>(actualheight * scale);
        }
        const int left = (w - vw) / 2;
        const int top = (h - vh) / 2;
        // Columns and rows a pixel from the picture's edges are left out:
        // the stretch may round the edges either way.
        std::vector<int> column_of(w, -1);
        std::vector<int> row_of(h, -1);
        int bad = 0;
        for (int wy = top + 1; wy < top + vh - 1; ++wy)
        {
            for (int wx = left + 1; wx < left + vw - 1; ++wx)
            {
                const uint32_t p = pixels[static_cast<size_t>(wy) * w + wx] & 0xffffff;
                const int x = static_cast<int>(p >> 12);
                const int y = static_cast<int>(p & 0xfff);
                const double ex = (wx - left + 0.5) * SCREENWIDTH / vw;
                const double ey = (wy - top + 0.5) * SCREENHEIGHT / vh;
                // One to one the picture is exact; stretched, SDL rounds
                // the steps its own way.
                const double slack = vw == SCREENWIDTH && vh == SCREENHEIGHT ? 0.0 : 2.0;
                const bool placed = x < SCREENWIDTH && y < SCREENHEIGHT &&
                                    std::abs(x + 0.5 - ex) <= slack && std::abs(y + 0.5 - ey) <= slack;
                if (column_of[wx] < 0)
                {
                    column_of[wx] = x;
                }
                if (row_of[wy] < 0)
                {
                    row_of[wy] = y;
                }
                if ((!placed || column_of[wx] != x || row_of[wy] != y) && bad++ == 0)
                {
                    ADD_FAILURE() << "window " << wx << "," << wy << " shows " << std::hex << p;
                }
            }
        }
        EXPECT_EQ(bad, 0);
        for (int wx = left + 2; wx < left + vw - 1; ++wx)
        {
            EXPECT_TRUE(column_of[wx] == column_of[wx - 1] || column_of[wx] == column_of[wx - 1] + 1 ||
                        (vw < SCREENWIDTH && column_of[wx] > column_of[wx - 1]))
                << "column " << wx;
        }
        for (int wy = top + 2; wy < top + vh - 1; ++wy)
        {
            EXPECT_TRUE(row_of[wy] == row_of[wy - 1] || row_of[wy] == row_of[wy - 1] + 1 ||
                        (vh < SCREENHEIGHT && row_of[wy] > row_of[wy - 1]))
                << "row " << wy;
        }
        I_ShutdownGraphics();
    }
    vid_direct_present = 1;
}

// The window surface's raw bytes, row by row, without the padding.
std::vector<uint32_t> RawWindow()
{
    SDL_Surface *surface = SDL_GetWindowSurface(screen);
    std::vector<uint32_t> pixels(static_cast<size_t>(surface->w) * surface->h);
    for (int y = 0; y < surface->h; ++y)
    {
        memcpy(&pixels[static_cast<size_t>(y) * surface->w],
               static_cast<uint8_t *>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
               static_cast<size_t>(surface->w) * 4);
    }
    return pixels;
}

// Fails at the first window pixel where our own picture differs from SDL's,
// naming it, and counts the others.
void ExpectSameWindow(const std::vector<uint32_t> &own, const std::vector<uint32_t> &by_sdl)
{
    ASSERT_EQ(own.size(), by_sdl.size());
    const int width = SDL_GetWindowSurface(screen)->w;
    int bad = 0;
    for (size_t i = 0; i < own.size(); ++i)
    {
        if (own[i] != by_sdl[i] && bad++ == 0)
        {
            ADD_FAILURE() << "window " << i % width << "," << i / width << ": own " << std::hex
                          << own[i] << " SDL " << by_sdl[i];
        }
    }
    EXPECT_EQ(bad, 0);
}

// On the software renderer the frame is stretched into the window by our
// own code; SDL's clear and scaled copy must give the very same bytes, bars
// included, at any window shape, with and without aspect correction and
// integer scaling, and for pixels that are not opaque.
TEST_F(VideoTest, OwnStretchShowsExactlyWhatSdlShows)
{
    const struct
    {
        int resolution, widescreen, aspect, integer;
    } settings[] = {
        {1, 0, 0, 0}, {1, 0, 1, 0}, {1, 3, 1, 0}, {2, 0, 1, 0},
        {2, 3, 1, 1}, {1, 0, 1, 1}, {6, 3, 1, 0}, {3, 0, 1, 0},
    };
    const struct
    {
        int w, h;
    } windows[] = {{320, 200}, {320, 240}, {640, 480}, {777, 555}, {1024, 768}, {1366, 768},
                   {1000, 700}, {500, 900}, {1920, 1080}, {401, 299}, {2560, 1440}};
    int direct = 0;
    for (const auto &s : settings)
    {
        for (const auto &win : windows)
        {
            vid_resolution = s.resolution;
            vid_widescreen = s.widescreen;
            vid_aspect_ratio_correct = s.aspect;
            vid_integer_scaling = s.integer;
            Init({"-geometry", std::to_string(win.w) + "x" + std::to_string(win.h)});
            SCOPED_TRACE(std::to_string(SCREENWIDTH) + "x" + std::to_string(SCREENHEIGHT) +
                         " aspect " + std::to_string(s.aspect) + " integer " +
                         std::to_string(s.integer) + " in " + std::to_string(win.w) + "x" +
                         std::to_string(win.h));
            for (int x = 0; x < SCREENWIDTH; ++x)
            {
                for (int y = 0; y < SCREENHEIGHT; ++y)
                {
                    // Every 7th pixel has some other alpha (0 to 254).
                    const pixel_t alpha = (x + y) % 7 == 0 ? static_cast<pixel_t>(x * 13 + y) % 255
                                                           : 0xffu;
                    I_VideoBuffer[x * SCREENHEIGHT + y] = (PlacePixel(x, y) & 0xffffffu) | alpha << 24;
                }
            }
            vid_direct_present = 0;
            I_FinishUpdate();
            ASSERT_FALSE(I_PresentedDirectly());
            const std::vector<uint32_t> by_sdl = RawWindow();
            vid_direct_present = 1;
            // Something else on the screen first, so stale pixels would show.
            SDL_Surface *surface = SDL_GetWindowSurface(screen);
            SDL_FillRect(surface, nullptr, 0x00abcdefu);
            I_FinishUpdate();
            direct += I_PresentedDirectly();
            ExpectSameWindow(RawWindow(), by_sdl);
            I_ShutdownGraphics();
        }
    }
    // Only a picture larger than its window (integer scaling, no logical
    // size) falls back to SDL's copy.
    EXPECT_GE(direct, static_cast<int>(std::size(settings) * std::size(windows)) - 8);
}

// The colour pane laid over the picture by our own stretch must give SDL's
// bytes exactly: every pane colour (also after a colour adjustment), alphas
// at and around the ends and the middle, over the picture and over the bars,
// for pictures built down the frame's columns (at least as tall as the
// frame) and gathered row by row (smaller), with and without a logical size.
TEST_F(VideoTest, OwnStretchLaysThePaneExactlyAsSdlDoes)
{
    const struct
    {
        int resolution, widescreen, aspect, integer;
    } settings[] = {{1, 0, 0, 0}, {1, 0, 1, 0}, {2, 3, 1, 1}, {6, 3, 1, 0}, {3, 0, 1, 0}};
    const struct
    {
        int w, h;
    } windows[] = {{320, 200}, {640, 480}, {777, 555}, {500, 900}, {401, 299}, {1366, 768}};
    // Palette effects showing each of the seven panes.
    const int effects[] = {1, 9, 13, 14, 21, 22, 25};
    const int alphas[] = {0, 1, 2, 127, 128, 254, 255, 37, 200, 85, 170};
    int cases = 0;
    int blended = 0;
    for (const auto &s : settings)
    {
        for (const auto &win : windows)
        {
            vid_resolution = s.resolution;
            vid_widescreen = s.widescreen;
            vid_aspect_ratio_correct = s.aspect;
            vid_integer_scaling = s.integer;
            // Every other window with panes of adjusted colours.
            const bool adjusted = cases % 2 == 1;
            vid_saturation = adjusted ? 63 : 100;
            vid_r_intensity = adjusted ? 0.77f : 1.0f;
            Init({"-geometry", std::to_string(win.w) + "x" + std::to_string(win.h)});
            SDL_SetRenderDrawColor(renderer, 0x35, 0x9a, 0xc4, 0xff);  // bars not black
            for (int x = 0; x < SCREENWIDTH; ++x)
            {
                for (int y = 0; y < SCREENHEIGHT; ++y)
                {
                    I_VideoBuffer[x * SCREENHEIGHT + y] = PlacePixel(x, y) * 2654435761u;
                }
            }
            // Three panes a window, so that every pane meets every alpha.
            for (int k = 0; k < 3; ++k, ++cases)
            {
                const int effect = effects[cases % std::size(effects)];
                const int alpha = alphas[cases % std::size(alphas)];
                SCOPED_TRACE(std::to_string(SCREENWIDTH) + "x" + std::to_string(SCREENHEIGHT) +
                             " aspect " + std::to_string(s.aspect) + " integer " +
                             std::to_string(s.integer) + " in " + std::to_string(win.w) + "x" +
                             std::to_string(win.h) + ": effect " + std::to_string(effect) +
                             " alpha " + std::to_string(alpha));
                I_SetPalette(effect);
                pane_alpha = alpha;
                vid_direct_present = 0;
                I_FinishUpdate();
                const std::vector<uint32_t> by_sdl = RawWindow();
                vid_direct_present = 1;
                SDL_Surface *surface = SDL_GetWindowSurface(screen);
                SDL_FillRect(surface, nullptr, 0x00abcdefu);
                I_FinishUpdate();
                EXPECT_EQ(I_PaneBlendedDirectly(), I_PresentedDirectly());
                blended += I_PaneBlendedDirectly();
                ExpectSameWindow(RawWindow(), by_sdl);
            }
            I_ShutdownGraphics();
        }
    }
    // Every picture fits its window (integer scaling gives way where it
    // would not), so the own stretch lays every pane.
    EXPECT_EQ(blended, cases);
}

// The own stretch clears the bars only when they may hold something else:
// the next frame of the same picture leaves them as they are, while a frame
// shown by SDL, another bar colour or a word from elsewhere
// (I_ForgetWindowBars) has them cleared again.
TEST_F(VideoTest, OwnStretchClearsTheBarsOnlyWhenTheyMayHaveChanged)
{
    vid_resolution = 1;
    vid_widescreen = 0;
    vid_aspect_ratio_correct = 1;
    vid_integer_scaling = 0;
    Init({"-geometry", "640x600"});  // bars above and below the picture
    for (int x = 0; x < SCREENWIDTH; ++x)
    {
        for (int y = 0; y < SCREENHEIGHT; ++y)
        {
            I_VideoBuffer[x * SCREENHEIGHT + y] = PlacePixel(x, y);
        }
    }
    SDL_Surface *surface = SDL_GetWindowSurface(screen);
    // Written by hand: SDL's fill keeps to the clipping the renderer left.
    const auto scribble = [surface] {
        for (int y = 0; y < surface->h; ++y)
        {
            uint32_t *row = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(surface->pixels) +
                                                         static_cast<ptrdiff_t>(y) * surface->pitch);
            std::fill(row, row + surface->w, 0x00abcdefu);
        }
    };
    const auto shown_by_sdl = [] {
        vid_direct_present = 0;
        I_FinishUpdate();
        vid_direct_present = 1;
        return RawWindow();
    };

    SDL_SetRenderDrawColor(renderer, 0x35, 0x9a, 0xc4, 0xff);
    const std::vector<uint32_t> by_sdl = shown_by_sdl();
    scribble();
    I_FinishUpdate();
    ASSERT_TRUE(I_PresentedDirectly());
    ExpectSameWindow(RawWindow(), by_sdl);

    // Kept: the top left pixel is a bar, and nobody said it changed.
    ASSERT_EQ(by_sdl[0] & 0xffffffu, 0x359ac4u) << surface->w << "x" << surface->h;
    scribble();
    I_FinishUpdate();
    EXPECT_EQ(RawWindow()[0] & 0xffffffu, 0xabcdefu);
    I_ForgetWindowBars();
    I_FinishUpdate();
    ExpectSameWindow(RawWindow(), by_sdl);

    // A frame shown through SDL's copy forgets them too.
    shown_by_sdl();
    scribble();
    I_FinishUpdate();
    ExpectSameWindow(RawWindow(), by_sdl);

    // Another bar colour is drawn at the next frame.
    SDL_SetRenderDrawColor(renderer, 0x10, 0x20, 0x30, 0xff);
    I_FinishUpdate();
    const std::vector<uint32_t> own = RawWindow();
    ExpectSameWindow(own, shown_by_sdl());
}

// A frame row's colour carrying its row number, in one of two versions.
pixel_t RowPixel(int x, int y, bool second)
{
    return 0xff000000u | (second ? 0x800000u : 0u) | (static_cast<pixel_t>(y) << 12) | static_cast<pixel_t>(x & 0xfff);
}

void FillRows(bool second)
{
    for (int x = 0; x < SCREENWIDTH; ++x)
    {
        for (int y = 0; y < SCREENHEIGHT; ++y)
        {
            I_VideoBuffer[x * SCREENHEIGHT + y] = RowPixel(x, y, second);
        }
    }
}

// Once a drawer has said that only marking writers reach the rows from some
// row down, the window rows of frame rows below both that row and every mark
// are left as the last stretch built them; everything else is built again.
// The frame is changed everywhere without marking, so the rows left alone
// show the first version. Checking builds catch such a change instead.
TEST_F(VideoTest, OwnStretchBuildsOnlyTheRowsThatMayHaveChanged)
{
    const struct
    {
        int resolution;      // 1: built down the frame's columns; 6: gathered
        int keep_from, mark; // keep_from -1: nobody keeps rows
        bool forget_window;
        int left_from;       // the first frame row left alone (-1: none)
    } cases[] = {
        {1, 150, 0, false, 152}, {1, 150, 190, false, 192}, {1, -1, 0, false, -1},
        {1, 150, 0, true, -1},   {6, 900, 1000, false, 1000}, {6, -1, 0, false, -1},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE("resolution " + std::to_string(c.resolution) + ", kept from " +
                     std::to_string(c.keep_from) + ", marked to " + std::to_string(c.mark));
        vid_resolution = c.resolution;
        vid_widescreen = 0;
        vid_aspect_ratio_correct = 1;
        Init({"-geometry", "640x480"});
        std::vector<uint32_t> by_sdl[2];
        for (int second = 0; second < 2; ++second)
        {
            FillRows(second == 1);
            vid_direct_present = 0;
            I_FinishUpdate();
            vid_direct_present = 1;
            by_sdl[second] = RawWindow();
        }
        FillRows(false);
        I_FinishUpdate();
        ASSERT_TRUE(I_PresentedDirectly());
        FillRows(true);
        if (c.keep_from >= 0)
        {
            V_KeepRowsFrom(c.keep_from);
        }
        V_MarkWritten(c.mark);
        if (c.forget_window)
        {
            I_ForgetWindowBars();
        }
#ifndef NDEBUG
        if (c.left_from >= 0)
        {
            EXPECT_EXIT(I_FinishUpdate(), ::testing::ExitedWithCode(255),
                        "frame row [0-9]+ changed without being marked");
            I_ShutdownGraphics();
            continue;
        }
#endif
        I_FinishUpdate();
        const std::vector<uint32_t> shown = RawWindow();
        SDL_Surface *surface = SDL_GetWindowSurface(screen);
        const int w = surface->w;
        int first_left = -1;
        for (int y = 0; y < surface->h; ++y)
        {
            const uint32_t p = shown[static_cast<size_t>(y) * w];
            const int frame_row = static_cast<int>(p >> 12 & 0x7ff);
            const bool second = (p & 0x800000u) != 0;
            if (!second && first_left < 0)
            {
                first_left = frame_row;
            }
            EXPECT_EQ(second, c.left_from < 0 || frame_row < c.left_from) << "window row " << y;
            const std::vector<uint32_t> &expected = by_sdl[second ? 1 : 0];
            EXPECT_TRUE(std::equal(shown.begin() + static_cast<ptrdiff_t>(y) * w,
                                   shown.begin() + static_cast<ptrdiff_t>(y + 1) * w,
                                   expected.begin() + static_cast<ptrdiff_t>(y) * w))
                << "window row " << y;
        }
        if (c.left_from >= 0)
        {
            EXPECT_GE(first_left, c.left_from);
            EXPECT_LT(first_left, c.left_from + 6);
        }
        // The count starts again at every frame shown.
        FillRows(false);
        I_FinishUpdate();
        ExpectSameWindow(RawWindow(), by_sdl[0]);
        I_ShutdownGraphics();
    }
}

// The blend itself against SDL's software renderer on a surface of each
// format the own stretch handles: every alpha, every value of every channel
// below, window alpha included, rows of any length.
TEST_F(VideoTest, PaneBlendMatchesSdlsSoftwareRenderer)
{
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888})
    {
        const bool window_alpha = format == SDL_PIXELFORMAT_ARGB8888;
        SDL_Surface *target = SDL_CreateRGBSurfaceWithFormat(0, 257, 1, 32, format);
        ASSERT_NE(target, nullptr);
        SDL_Renderer *soft = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(soft, nullptr);
        SDL_Surface *one = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
        std::vector<uint32_t> below(257);
        for (uint32_t i = 0; i < below.size(); ++i)
        {
            below[i] = (i & 0xffu) << 16 | ((i * 7) & 0xffu) << 8 | (255 - (i & 0xffu)) |
                       (window_alpha ? ((i * 13) & 0xffu) << 24 : 0u);
        }
        for (const pixel_t color : {0xffff0000u, 0xffd7ba45u, 0xff2c5c24u, 0xff828282u,
                                    0xff0000e0u, 0xff01fe80u, 0xffffffffu, 0xff000000u})
        {
            SDL_FillRect(one, nullptr, color);
            SDL_Texture *pane = SDL_CreateTextureFromSurface(soft, one);
            SDL_SetTextureBlendMode(pane, SDL_BLENDMODE_BLEND);
            for (int alpha = 0; alpha < 256; ++alpha)
            {
                auto *pixels = static_cast<uint32_t *>(target->pixels);
                std::copy(below.begin(), below.end(), pixels);
                SDL_SetTextureAlphaMod(pane, static_cast<Uint8>(alpha));
                SDL_RenderCopy(soft, pane, nullptr, nullptr);
                SDL_RenderFlush(soft);
                for (const int n : {257, 3})
                {
                    std::vector<uint32_t> own = below;
                    I_BlendPane(own.data(), n, color, alpha, window_alpha);
                    for (int i = 0; i < n; ++i)
                    {
                        ASSERT_EQ(own[static_cast<size_t>(i)], pixels[i])
                            << std::hex << "pane " << color << " alpha " << std::dec << alpha
                            << " over " << std::hex << below[static_cast<size_t>(i)];
                    }
                    ASSERT_EQ(own[256], n == 3 ? below[256] : pixels[256]);
                }
            }
            SDL_DestroyTexture(pane);
        }
        SDL_FreeSurface(one);
        SDL_DestroyRenderer(soft);
        SDL_FreeSurface(target);
    }
}

// Memory handed out through SDL's allocator, counted while installed.
int sdl_allocations = 0;
SDL_malloc_func real_malloc = nullptr;
SDL_calloc_func real_calloc = nullptr;
SDL_realloc_func real_realloc = nullptr;
SDL_free_func real_free = nullptr;

TEST_F(VideoTest, FramesAfterTheFirstAllocateNothing)
{
    vid_resolution = 2;
    Init();
    FillBlocks();
    I_SetPalette(3);  // a pane over the picture as well
    I_FinishUpdate();
    I_FinishUpdate();

    SDL_GetMemoryFunctions(&real_malloc, &real_calloc, &real_realloc, &real_free);
    sdl_allocations = 0;
    SDL_SetMemoryFunctions(
        [](size_t size) {
            ++sdl_allocations;
            return real_malloc(size);
        },
        [](size_t count, size_t size) {
            ++sdl_allocations;
            return real_calloc(count, size);
        },
        [](void *old, size_t size) {
            ++sdl_allocations;
            return real_realloc(old, size);
        },
        real_free);
    for (int frame = 0; frame < 200; ++frame)
    {
        I_VideoBuffer[frame] = 0xffffffffu;
        I_FinishUpdate();
    }
    SDL_SetMemoryFunctions(real_malloc, real_calloc, real_realloc, real_free);
    EXPECT_EQ(sdl_allocations, 0);
}

// Checks that the picture fills the area (left, top, width, height) of the
// window, stretched, by sampling the centre of every block.
void ExpectBlocksIn(const std::vector<uint32_t> &pixels, int w, int left, int top, int width,
                    int height)
{
    int bad = 0;
    for (int by = 0; by < SCREENHEIGHT / 8; ++by)
    {
        for (int bx = 0; bx < SCREENWIDTH / 8; ++bx)
        {
            const double cx = (bx * 8 + 4) * static_cast<double>(width) / SCREENWIDTH;
            const double cy = (by * 8 + 4) * static_cast<double>(height) / SCREENHEIGHT;
            const int wx = left + static_cast<int>(cx);
            const int wy = top + static_cast<int>(cy);
            const uint32_t got = pixels[static_cast<size_t>(wy) * w + wx] & 0xffffff;
            const uint32_t want = BlockPixel(bx * 8, by * 8) & 0xffffff;
            if (got != want && ++bad < 5)
            {
                ADD_FAILURE() << "block " << bx << "," << by << " at window " << wx << ","
                              << wy << ": got " << std::hex << got << " want " << want;
            }
        }
    }
    EXPECT_EQ(bad, 0);
}

TEST_F(VideoTest, AspectCorrectionAndWideScreenFillTheWindow)
{
    // 640 x 400 shown 4:3 in a 640 x 480 window.
    Init();
    FillBlocks();
    I_FinishUpdate();
    int w = 0;
    int h = 0;
    std::vector<uint32_t> pixels = WindowPixels(&w, &h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    ExpectBlocksIn(pixels, w, 0, 0, 640, 480);
    I_ShutdownGraphics();

    // A 16:9 frame buffer in a window of its own shape.
    vid_widescreen = 3;
    Init({"-height", "480"});
    ASSERT_EQ(SCREENWIDTH, 852);
    FillBlocks();
    I_FinishUpdate();
    pixels = WindowPixels(&w, &h);
    ASSERT_EQ(w, 852);
    ExpectBlocksIn(pixels, w, 0, 0, 852, 480);
}

// Integer scaling in a window smaller than the picture scales it down to
// fit rather than showing part of it at full size; in a larger window it
// keeps whole steps.
TEST_F(VideoTest, IntegerScalingNeverCutsThePictureOff)
{
    vid_integer_scaling = 1;
    vid_resolution = 2;  // 640 x 480 shown
    Init({"-geometry", "320x240"});
    EXPECT_FALSE(SDL_RenderGetIntegerScale(renderer));
    FillBlocks();
    I_FinishUpdate();
    int w = 0;
    int h = 0;
    std::vector<uint32_t> pixels = WindowPixels(&w, &h);
    ASSERT_EQ(w, 320);
    ASSERT_EQ(h, 240);
    ExpectBlocksIn(pixels, w, 0, 0, 320, 240);
    I_ShutdownGraphics();

    vid_resolution = 1;  // 320 x 240 shown twice over, centred
    Init({"-geometry", "700x500"});
    EXPECT_TRUE(SDL_RenderGetIntegerScale(renderer));
    FillBlocks();
    I_FinishUpdate();
    pixels = WindowPixels(&w, &h);
    ASSERT_EQ(w, 700);
    ExpectBlocksIn(pixels, w, 30, 10, 640, 480);
}

TEST_F(VideoTest, PaneIsBlendedOverTheFrame)
{
    vid_resolution = 1;
    vid_aspect_ratio_correct = 0;
    vid_window_width = 320;
    vid_window_height = 200;
    Init();
    for (int i = 0; i < SCREENAREA; ++i)
    {
        I_VideoBuffer[i] = 0xff0000ffu;  // blue
    }
    I_SetPalette(8);  // red at 226
    I_FinishUpdate();
    int w = 0;
    int h = 0;
    std::vector<uint32_t> pixels = WindowPixels(&w, &h);
    const uint32_t p = pixels[100 * w + 100];
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xff), 226, 2);
    EXPECT_EQ((p >> 8) & 0xff, 0u);
    EXPECT_NEAR(static_cast<int>(p & 0xff), 255 - 226, 2);

    I_SetPalette(0);
    I_FinishUpdate();
    pixels = WindowPixels(&w, &h);
    EXPECT_EQ(pixels[100 * w + 100] & 0xffffff, 0x0000ffu);
}

TEST_F(VideoTest, CleanShotUploadsWithoutPresenting)
{
    vid_resolution = 1;
    vid_aspect_ratio_correct = 0;
    vid_window_width = 320;
    vid_window_height = 200;
    Init();
    FillPattern();
    I_FinishUpdate();
    std::fill(I_VideoBuffer, I_VideoBuffer + SCREENAREA, 0xff00ff00u);
    cleanshot_pending = 1;
    I_FinishUpdate();
    int w = 0;
    int h = 0;
    std::vector<uint32_t> pixels = WindowPixels(&w, &h);
    EXPECT_EQ(pixels[10 * w + 20] & 0xffffff, PatternPixel(20, 10) & 0xffffff);
}

TEST_F(VideoTest, ResizeWaitsForQuietThenCentresThePicture)
{
    Init();
    FillBlocks();
    I_FinishUpdate();
    int w = 0;
    int h = 0;

    // Resize events keep coming: no frame is presented.
    vid_resize_delay = 100000;
    need_resize = 1;
    last_resize_time = SDL_GetTicks();
    std::fill(I_VideoBuffer, I_VideoBuffer + SCREENAREA, 0xff00ff00u);
    I_FinishUpdate();
    EXPECT_EQ(need_resize, 1);
    std::vector<uint32_t> pixels = WindowPixels(&w, &h);
    ExpectBlocksIn(pixels, w, 0, 0, 640, 480);

    // The user has dragged the window to 1000 x 600 and stopped: the window
    // keeps that size (it is remembered) and the picture is centred in it.
    SDL_SetWindowSize(screen, 1000, 600);
    vid_resize_delay = 0;
    last_resize_time = 0;
    FillBlocks();
    I_FinishUpdate();
    EXPECT_EQ(need_resize, 0);
    SDL_GetWindowSize(screen, &w, &h);
    EXPECT_EQ(w, 1000);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(vid_window_width, 1000);
    EXPECT_EQ(vid_window_height, 600);
    pixels = WindowPixels(&w, &h);
    ASSERT_EQ(w, 1000);
    ExpectBlocksIn(pixels, w, 100, 0, 800, 600);
}

// Only a plain window's own size is saved, whichever comes first from the
// manager: the resize to the maximised size or the maximised state, the
// state's end or the resize back to the plain size.
TEST_F(VideoTest, MaximisedSizeIsNeverSavedAsThePlainSize)
{
    Init();
    vid_resize_delay = 0;
    // Events stamped with the manager's time, which runs on from now.
    uint32_t clock = SDL_GetTicks() + 1000;
    auto window_event = [&clock](int what, int data1 = 0, int data2 = 0) {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.timestamp = clock;
        ev.window.windowID = SDL_GetWindowID(screen);
        ev.window.event = static_cast<uint8_t>(what);
        ev.window.data1 = data1;
        ev.window.data2 = data2;
        ASSERT_EQ(SDL_PeepEvents(&ev, 1, SDL_ADDEVENT, 0, 0), 1);
    };
    auto manager_resizes = [&window_event](int w, int h) {
        SDL_SetWindowSize(screen, w, h);
        window_event(SDL_WINDOWEVENT_RESIZED, w, h);
    };
    auto announces = [&window_event](int what) { window_event(what); };
    // Each event is taken and a frame drawn before the next comes.
    auto frame = [] {
        I_PumpEvents();
        last_resize_time = 0;
        I_FinishUpdate();
    };
    announces(SDL_WINDOWEVENT_RESTORED);
    frame();

    // The resize before the state: the size read in between is taken back.
    manager_resizes(1280, 1005);
    frame();
    announces(SDL_WINDOWEVENT_MAXIMIZED);
    frame();
    EXPECT_EQ(vid_window_width, 640);
    EXPECT_EQ(vid_window_height, 480);

    // The state's end before the resize back: the maximised size SDL still
    // reports in between is not read as the plain one.
    manager_resizes(1280, 1010);
    frame();
    announces(SDL_WINDOWEVENT_RESTORED);
    frame();
    EXPECT_EQ(vid_window_width, 640);
    EXPECT_EQ(vid_window_height, 480);
    manager_resizes(700, 500);
    frame();
    EXPECT_EQ(vid_window_width, 700);
    EXPECT_EQ(vid_window_height, 500);

    // The state before the resize, and its end before the resize back.
    clock += 2000;
    announces(SDL_WINDOWEVENT_MAXIMIZED);
    manager_resizes(1280, 1005);
    frame();
    announces(SDL_WINDOWEVENT_RESTORED);
    frame();
    EXPECT_EQ(vid_window_width, 700);
    EXPECT_EQ(vid_window_height, 500);

    // A plain resize long before a maximised state stays.
    manager_resizes(800, 600);
    frame();
    clock += 2000;
    announces(SDL_WINDOWEVENT_MAXIMIZED);
    manager_resizes(1280, 1005);
    frame();
    announces(SDL_WINDOWEVENT_RESTORED);
    manager_resizes(800, 600);
    frame();
    EXPECT_EQ(vid_window_width, 800);
    EXPECT_EQ(vid_window_height, 600);
}

TEST_F(VideoTest, ResolutionChangeRebuildsBufferAndKeepsWindowHeight)
{
    vid_resize_delay = 0;
    Init();
    vid_resolution = 3;
    vid_widescreen = 3;
    I_ReInitGraphics();
    EXPECT_EQ(SCREENWIDTH, 1280);
    EXPECT_EQ(SCREENHEIGHT, 600);
    EXPECT_EQ(argbbuffer->w, 600);
    EXPECT_EQ(argbbuffer->h, 1280);
    EXPECT_EQ(I_VideoBuffer, argbbuffer->pixels);
    EXPECT_EQ(dest_screen, I_VideoBuffer);
    EXPECT_EQ(need_resize, 1);
    FillBlocks();
    I_FinishUpdate();
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(screen, &w, &h);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(w, 480 * 1280 / 720);
    std::vector<uint32_t> pixels = WindowPixels(&w, &h);
    ExpectBlocksIn(pixels, w, 0, 0, 853, 480);

    // A resolution of 0 set behind the menu's back is taken as 1.
    vid_resolution = 0;
    vid_widescreen = 0;
    I_ReInitGraphics();
    EXPECT_EQ(SCREENWIDTH, 320);
    EXPECT_EQ(WIDESCREENDELTA, 0);
    EXPECT_EQ(dxi, 65537);
}

TEST_F(VideoTest, FrameCapWaitsOnlyWhenUncappedWithALimit)
{
    vid_resolution = 1;
    Init();
    // A clock that moves 5 ms at every reading.
    static uint64_t counter = 0;
    static int reads = 0;
    static const timer_source_t clock = {
        [] {
            ++reads;
            return counter += 5000;
        },
        [] { return static_cast<uint64_t>(1000000); },
        [] { return static_cast<uint32_t>(0); },
    };
    I_SetTimerSource(&clock);
    struct
    {
        int uncapped, limit, single;
        int reads;  // clock readings of the second of two frames
    } cases[] = {
        {1, 35, 0, 6},   // period 28571 us: readings until 30000
        {1, 500, 0, 1},  // period 2000 us: the first reading is already late
        {1, 34, 0, 0},   // below 35: no cap
        {1, 0, 0, 0},
        {0, 35, 0, 0},   // capped frame rate: the tic loop paces frames
        {1, 35, 1, 0},   // single-tic timing runs flat out
    };
    for (const auto &c : cases)
    {
        vid_uncapped_fps = c.uncapped;
        vid_fpslimit = c.limit;
        singletics = c.single;
        I_FinishUpdate();
        reads = 0;
        I_FinishUpdate();
        EXPECT_EQ(reads, c.reads) << "uncapped " << c.uncapped << " limit " << c.limit
                                  << " single " << c.single;
    }
    I_SetTimerSource(nullptr);
    singletics = 0;
    vid_uncapped_fps = 0;
}

// SDL raises resize events from inside its own window changes, where
// presenting re-enters it half-way: the event watch never presents the
// game's frame (the next frame does), and redraws only the text screen.
TEST_F(VideoTest, ResizeEventRedrawsOnlyTheTextScreen)
{
    vid_resolution = 1;
    vid_aspect_ratio_correct = 0;
    vid_window_width = 320;
    vid_window_height = 200;
    vid_resize_delay = 0;
    Init();
    std::fill(I_VideoBuffer, I_VideoBuffer + SCREENAREA, 0xff112233u);
    I_FinishUpdate();
    FillPattern();

    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_RESIZED;
    event.window.windowID = SDL_GetWindowID(screen);
    event.window.data1 = 320;
    event.window.data2 = 200;
    static int redraws = 0;
    redraws = 0;
    video_textscreen_update = [] { ++redraws; };
    for (const int text_screen : {0, 1})
    {
        enzarn_screen_active = text_screen;
        SDL_PushEvent(&event);
        EXPECT_EQ(redraws, text_screen);
        int w = 0;
        int h = 0;
        std::vector<uint32_t> pixels = WindowPixels(&w, &h);
        EXPECT_EQ(pixels[30 * w + 40] & 0xffffff, 0x112233u);
    }
    enzarn_screen_active = 0;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    need_resize = 1;
    last_resize_time = 0;
    I_FinishUpdate();
    int w = 0;
    int h = 0;
    std::vector<uint32_t> pixels = WindowPixels(&w, &h);
    EXPECT_EQ(pixels[30 * w + 40] & 0xffffff, PatternPixel(40, 30) & 0xffffff);
}

TEST_F(VideoTest, FullScreenToggleAndBack)
{
    Init();
    vid_fullscreen = 1;
    I_ApplyFullscreen();
    EXPECT_NE(SDL_GetWindowFlags(screen) & SDL_WINDOW_FULLSCREEN, 0u);
    FillBlocks();
    I_FinishUpdate();

    vid_fullscreen = 0;
    I_ApplyFullscreen();
    EXPECT_EQ(SDL_GetWindowFlags(screen) & SDL_WINDOW_FULLSCREEN, 0u);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(screen, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    FillBlocks();
    I_FinishUpdate();
    std::vector<uint32_t> pixels = WindowPixels(&w, &h);
    ExpectBlocksIn(pixels, w, 0, 0, 640, 480);
}

// ---- Loading disk ----

class DiskTest : public VideoTest
{
  protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        static bool zone_ready = false;
        if (!zone_ready)
        {
            Z_Init();
            zone_ready = true;
        }
        W_Shutdown();
        for (int i = 0; i < 256; ++i)
        {
            pal_color[i] = 0xff000000u | static_cast<pixel_t>(i) * 0x010101u;
        }
        // An 8 x 8 disk of colour 200.
        WadWriter wad;
        wad.Add("STDISK", MakePatch(8, 8, std::vector<uint8_t>(64, 200)));
        W_AddFile(wad.Write(dir.file("disk.wad")).c_str());
        W_GenerateHashTable();
    }

    void TearDown() override
    {
        VideoTest::TearDown();
        W_Shutdown();
    }

    // Screen pixel (x, y) of the 320x200 space, top-left of its block.
    pixel_t At(int x, int y)
    {
        return I_VideoBuffer[(x * vid_resolution) * SCREENHEIGHT + y * vid_resolution];
    }

    TempDir dir;
};

TEST_F(DiskTest, DiskDrawnWhereSetOnlyAfterHeavyReads)
{
    struct
    {
        int diskicon, enabled, warp;
        uint32_t bytes;
        bool drawn_bottom, drawn_top;
    } cases[] = {
        {1, 1, 0, 20481, true, false},
        {2, 1, 0, 20481, false, true},
        {0, 1, 0, 20481, false, false},
        {1, 1, 0, 20480, false, false},  // not above the threshold
        {1, 0, 0, 50000, false, false},  // the game has not enabled it
        {1, 1, 1, 50000, false, false},  // demo warp
    };
    Init();
    for (const auto &c : cases)
    {
        vid_diskicon = c.diskicon;
        diskicon_enabled = c.enabled;
        demowarp = c.warp;
        I_SetLoadingDiskIcon();
        std::fill(I_VideoBuffer, I_VideoBuffer + SCREENAREA, 0xff000000u);
        recent_bytes_read = c.bytes;
        I_FinishUpdate();
        EXPECT_EQ(At(305, 190) == pal_color[200], c.drawn_bottom) << c.diskicon << c.enabled;
        EXPECT_EQ(At(305, 5) == pal_color[200], c.drawn_top) << c.diskicon << c.enabled;
        EXPECT_EQ(At(300, 190), 0xff000000u);
        if (c.enabled && c.diskicon && !c.warp)
        {
            EXPECT_EQ(recent_bytes_read, 0u);
        }
    }
    demowarp = 0;
}

TEST_F(DiskTest, DiskMovesWithWideScreenAndMissingPictureIsHarmless)
{
    vid_widescreen = 3;
    Init();
    ASSERT_EQ(WIDESCREENDELTA, 53);
    EXPECT_EQ(loading_disk_xoffs, 357);
    diskicon_enabled = 1;
    recent_bytes_read = 30000;
    I_FinishUpdate();
    // Picture x is counted in the 4:3 area: the disk keeps its distance
    // from the right edge of the wide screen (x 357 + 53 = 410 of 426).
    EXPECT_EQ(I_VideoBuffer[(410 * 2 + 3) * SCREENHEIGHT + 370], pal_color[200]);
    EXPECT_EQ(I_VideoBuffer[(410 * 2 - 1) * SCREENHEIGHT + 370], 0u);
    I_ShutdownGraphics();

    // "-cdrom" asks for a picture this data lacks: nothing is drawn.
    Init({"-cdrom"});
    diskicon_enabled = 1;
    recent_bytes_read = 30000;
    I_FinishUpdate();
    EXPECT_EQ(recent_bytes_read, 0u);
    for (int i = 0; i < SCREENAREA; ++i)
    {
        ASSERT_EQ(I_VideoBuffer[i], 0u);
    }
}

// ---- Palette effects ----

TEST_F(VideoTest, PaletteNumbersChoosePaneAndAlpha)
{
    Init();
    struct
    {
        int palette, flash, smooth;
        SDL_Texture *const *pane;
        int alpha;
    } cases[] = {
        {0, 0, 0, nullptr, -1},
        {1, 0, 0, &redpane, 28},
        {8, 0, 0, &redpane, 226},
        {1, 0, 1, &redpane, 77},   // smooth: the status bar's red alpha
        {2, 0, 1, &redpane, 56},   // smooth applies to palette 1 only
        {9, 0, 0, &yelpane, 31},
        {12, 0, 0, &yelpane, 127},
        {9, 0, 1, &yelpane, 99},
        {13, 0, 0, &grnpane, 31},
        {13, 3, 0, &grnpane, 4},
        {13, 3, 1, &grnpane, 4},   // no smooth form
        {14, 0, 0, &grnspane, 51},
        {20, 2, 0, &grnspane, 51},
        {14, 0, 1, &grnspane, 0},  // smooth and never set: invisible
        {21, 1, 0, &bluepane, 64},
        {22, 0, 0, &graypane, 127},
        {22, 0, 1, &graypane, 0},
        {24, 1, 1, &graypane, 26},  // 23 and 24 have no smooth form
        {25, 0, 0, &orngpane, 127},
        {27, 2, 0, &orngpane, 18},
        {26, 0, 1, &orngpane, 0},
        {15, 9, 0, &grnspane, 11},  // flash setting above range counts as 3
    };
    red_pane_alpha = 77;
    yel_pane_alpha = 99;
    for (const auto &c : cases)
    {
        a11y_pal_flash = c.flash;
        vis_smooth_palette = c.smooth;
        I_SetPalette(c.palette);
        if (c.pane == nullptr)
        {
            EXPECT_EQ(curpane, nullptr);
            continue;
        }
        EXPECT_NE(*c.pane, nullptr);
        EXPECT_EQ(curpane, *c.pane) << "palette " << c.palette;
        EXPECT_EQ(pane_alpha, c.alpha) << "palette " << c.palette << " flash " << c.flash
                                       << " smooth " << c.smooth;
    }

    // A demo warp leaves the pane as it is.
    I_SetPalette(5);
    demowarp = 1;
    I_SetPalette(0);
    EXPECT_EQ(curpane, redpane);
    demowarp = 0;
}

TEST_F(VideoTest, RebuiltPanesReplaceThePaneInUse)
{
    Init();
    std::fill(I_VideoBuffer, I_VideoBuffer + SCREENAREA, 0xff102030u);
    I_SetPalette(21);
    vid_saturation = 0;
    I_SetColorPanes(false);
    EXPECT_NE(bluepane, nullptr);
    EXPECT_EQ(curpane, bluepane);
    // The picture is left as it was.
    EXPECT_EQ(I_VideoBuffer[123], 0xff102030u);
    I_FinishUpdate();  // presents through the new pane without fault

    // The panes have the new colours: an opaque one shows its own.
    float a = 0;
    float b = 0;
    I_SaturationWeights(&a, &b);
    curpane = orngpane;
    pane_alpha = 255;
    I_FinishUpdate();
    int w = 0;
    int h = 0;
    const std::vector<uint32_t> pixels = WindowPixels(&w, &h);
    EXPECT_EQ(pixels[(h / 2) * w + w / 3] & 0xffffff, I_AdjustColor(150, 110, 0, a, b) & 0xffffff);
}

TEST_F(VideoTest, UnknownPaletteIsFatal)
{
    EXPECT_EXIT(I_SetPalette(28), ::testing::ExitedWithCode(255), "Unknown palette: 28!");
    EXPECT_EXIT(I_SetPalette(-1), ::testing::ExitedWithCode(255), "Unknown palette: -1!");
}

// ---- Colour adjustment ----

TEST(ColorAdjust, SaturationWeights)
{
    struct
    {
        int saturation;
        float a;
    } cases[] = {
        {100, 0.0f}, {99, 0.0f}, {0, 0.66f}, {-5, 0.66f}, {50, 0.33f},
        {200, -0.66f}, {350, -0.66f}, {150, -0.33f},
    };
    for (const auto &c : cases)
    {
        vid_saturation = c.saturation;
        float a = 1;
        float b = 1;
        I_SaturationWeights(&a, &b);
        EXPECT_NEAR(a, c.a, 1e-6) << c.saturation;
        EXPECT_NEAR(b, c.a / 2, 1e-6) << c.saturation;
    }
    vid_saturation = 100;
    EXPECT_FLOAT_EQ(I_SaturationPercent[1], 0.0066f * 99);
    EXPECT_EQ(I_SaturationPercent[99], 0.0f);
}

TEST(ColorAdjust, ExactColours)
{
    struct
    {
        int saturation;
        float contrast, r_intensity;
        int colorblind;
        int r, g, b;
        pixel_t expected;
    } cases[] = {
        {100, 1.0f, 1.0f, 0, 12, 200, 77, 0xff0cc84d},    // unchanged
        {0, 1.0f, 1.0f, 0, 255, 0, 0, 0xff565454},        // grey: 86.7, 84.15, 84.15
        {-1, 1.0f, 1.0f, 0, 255, 0, 0, 0xff565454},
        {200, 1.0f, 1.0f, 0, 200, 100, 50, 0xffff5300},   // 282.5 -> 255, 83.5, -16 -> 0
        {100, 1.0f, 0.5f, 0, 255, 255, 255, 0xff7fffff},  // red 127.5 -> 127
        {100, 1.0f, 1e30f, 0, 1, 0, 0, 0xffff0000},       // absurd intensity: limited
        {100, 0.0f, 1.0f, 0, 10, 250, 99, 0xff808080},    // no contrast: all 128
        {100, 1.5f, 1.0f, 0, 100, 200, 10, 0xff56ec00},   // 86, 236, -49 -> 0
        {100, 1.0f, 1.0f, 7, 255, 0, 0, 0xff4c4c4c},      // monochromacy: 76.245
        {100, 1.0f, 1.0f, 1, 100, 200, 50, 0xff8f9056},   // red-blind: 143.3, 144.2, 86.25
        {100, 1.0f, 1.0f, 8, 10, 20, 200, 0xff181d6f},    // blue cone: 24.98, 29.53, 111.23
        {100, 1.0f, 1.0f, 12, 10, 20, 200, 0xff181d6f},   // above range counts as 8
        {100, 1.0f, 1.0f, 3, 200, 101, 0, 0xffa2aa1e},    // green-blind: 162.9, 170.3, 30.3
    };
    for (const auto &c : cases)
    {
        vid_saturation = c.saturation;
        vid_contrast = c.contrast;
        vid_r_intensity = c.r_intensity;
        a11y_colorblind = c.colorblind;
        float a = 0;
        float b = 0;
        I_SaturationWeights(&a, &b);
        EXPECT_EQ(I_AdjustColor(c.r, c.g, c.b, a, b), c.expected)
            << std::hex << "saturation " << std::dec << c.saturation << " contrast "
            << c.contrast << " colorblind " << c.colorblind;
    }
    vid_saturation = 100;
    vid_contrast = 1.0f;
    vid_r_intensity = 1.0f;
    a11y_colorblind = 0;
}

// ---- Nearest-colour tables ----

// Run with each column search of the table fill: 1 SSE2, 2 AVX2.
class PalTableTest : public ::testing::TestWithParam<int>
{
  protected:
    void SetUp() override
    {
        static bool zone_ready = false;
        if (!zone_ready)
        {
            Z_Init();
            zone_ready = true;
        }
        if (GetParam() == 2 && !V_HaveAvx2())
        {
            GTEST_SKIP() << "no AVX2 on this processor";
        }
        pal_trans_path = GetParam();
    }

    void TearDown() override
    {
        pal_trans_path = V_HaveAvx2() ? 2 : 1;
    }

    static void SetPalette(int index, int r, int g, int b)
    {
        pal_color[index] = 0xff000000u | static_cast<pixel_t>(r) << 16 |
                           static_cast<pixel_t>(g) << 8 | static_cast<pixel_t>(b);
    }
};

int Level(int i)
{
    return i * 255 / 31;
}

int CellDistance(int r5, int g5, int b5, pixel_t colour)
{
    return std::abs(Level(r5) - static_cast<int>((colour >> 16) & 0xff)) +
           std::abs(Level(g5) - static_cast<int>((colour >> 8) & 0xff)) +
           std::abs(Level(b5) - static_cast<int>(colour & 0xff));
}

TEST_P(PalTableTest, EveryCellGetsANearestEntry)
{
    uint32_t seed = 12345;
    for (int i = 0; i < 256; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        pal_color[i] = 0xff000000u | (seed >> 8);
    }
    SetPalette(0, 0, 0, 0);
    SetPalette(40, 0, 0, 0);       // a second black
    SetPalette(77, 8, 16, 24);     // exactly the colour of cell (1, 2, 3)
    I_InitPALTransMaps();
    ASSERT_NE(I_PALTransMap(), nullptr);

    for (int r5 = 0; r5 < 32; ++r5)
    {
        for (int g5 = 0; g5 < 32; ++g5)
        {
            for (int b5 = 0; b5 < 32; ++b5)
            {
                int best = INT32_MAX;
                for (int c = 0; c < 256; ++c)
                {
                    best = std::min(best, CellDistance(r5, g5, b5, pal_color[c]));
                }
                const int chosen = I_PALTransMap()[r5 * 1024 + g5 * 32 + b5];
                ASSERT_EQ(CellDistance(r5, g5, b5, pal_color[chosen]), best)
                    << r5 << "," << g5 << "," << b5;
            }
        }
    }
    EXPECT_EQ(I_PALTransMap()[0], 0);  // the first black, not the later one
    EXPECT_EQ(I_PALTransMap()[1 * 1024 + 2 * 32 + 3], 77);

    EXPECT_EQ(additive_lut_8[200 * 256 + 100], 255);
    EXPECT_EQ(additive_lut_8[10 * 256 + 3], 12);
    EXPECT_EQ(additive_lut_8[0], 0);
    EXPECT_EQ(additive_lut_8[255 * 256 + 255], 255);

    // A new palette refills the table in place.
    const uint8_t *table = I_PALTransMap();
    SetPalette(0, 255, 255, 255);
    I_InitPALTransMaps();
    EXPECT_EQ(I_PALTransMap(), table);
    EXPECT_EQ(I_PALTransMap()[31 * 1024 + 31 * 32 + 31], 0);
}

TEST_P(PalTableTest, TheTableIsFilledOnceAtItsFirstLookUpForThePaletteGivenBefore)
{
    for (int i = 0; i < 256; ++i)
    {
        SetPalette(i, i, 255 - i, (i * 7) & 0xff);
    }
    I_InitPALTransMaps();
    std::vector<uint8_t> expected(I_PALTransMap(), I_PALTransMap() + 32768);

    // Nothing is filled until a look-up, and a palette changed after the
    // call does not count: the table answers for the one given.
    SetPalette(0, 0, 0, 0);
    I_InitPALTransMaps();
    EXPECT_EQ(rgb_to_pal.load(), nullptr);
    for (int i = 0; i < 256; ++i)
    {
        SetPalette(i, i, 255 - i, (i * 7) & 0xff);
    }
    I_InitPALTransMaps();
    SetPalette(5, 1, 2, 3);
    EXPECT_EQ(rgb_to_pal.load(), nullptr);

    // Drawing threads may be the first to look: one fill, one table.
    std::vector<const uint8_t *> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t)
    {
        threads.emplace_back([&seen, t] { seen[t] = I_PALTransMap(); });
    }
    for (std::thread &t : threads)
    {
        t.join();
    }
    for (const uint8_t *table : seen)
    {
        ASSERT_EQ(table, rgb_to_pal.load());
    }
    EXPECT_EQ(std::vector<uint8_t>(seen[0], seen[0] + 32768), expected);
}

TEST_P(PalTableTest, TiesGoToTheCloserRedGreenEntryFirst)
{
    for (int i = 0; i < 256; ++i)
    {
        SetPalette(i, 255, 255, 255);
    }
    SetPalette(1, 8, 0, 0);  // distance 8 from black, all in red
    SetPalette(2, 0, 0, 8);  // distance 8 from black, all in blue
    I_InitPALTransMaps();
    // Equal sums: the entry nearer in red and green is met first.
    EXPECT_EQ(I_PALTransMap()[0], 2);
    // The next blue level is entry 2's own colour.
    EXPECT_EQ(I_PALTransMap()[1], 2);
    // Cell (1, 0, 0) is entry 1's colour.
    EXPECT_EQ(I_PALTransMap()[1024], 1);
}

// Which entry a cell gets among equally near ones decides blended colours
// in palette mode, so the whole table is pinned: on palettes of few levels
// (ties everywhere) and a varied one, each cell must hold the entry of the
// cell below it when that entry is as near as the nearest (entry 0 below
// the first cell), else the nearest entry of smallest red-green distance,
// the lowest index among those.
TEST_P(PalTableTest, TiesFollowTheCellBelowThenRedGreenDistanceThenIndex)
{
    uint32_t seed = 99;
    for (const uint32_t mask : {0xc0c0c0u, 0x808080u, 0xe0e0e0u, 0xffffffu})
    {
        for (int i = 0; i < 256; ++i)
        {
            seed = seed * 1103515245u + 12345u;
            pal_color[i] = 0xff000000u | ((seed >> 8) & mask);
        }
        I_InitPALTransMaps();
        for (int r5 = 0; r5 < 32; ++r5)
        {
            for (int g5 = 0; g5 < 32; ++g5)
            {
                const auto rg = [&](int c) {
                    return std::abs(Level(r5) - static_cast<int>((pal_color[c] >> 16) & 0xff)) +
                           std::abs(Level(g5) - static_cast<int>((pal_color[c] >> 8) & 0xff));
                };
                int kept = 0;
                for (int b5 = 0; b5 < 32; ++b5)
                {
                    int nearest = 0;
                    for (int c = 1; c < 256; ++c)
                    {
                        const int dc = CellDistance(r5, g5, b5, pal_color[c]);
                        const int dn = CellDistance(r5, g5, b5, pal_color[nearest]);
                        if (dc < dn || (dc == dn && rg(c) < rg(nearest)))
                        {
                            nearest = c;
                        }
                    }
                    if (CellDistance(r5, g5, b5, pal_color[kept]) !=
                        CellDistance(r5, g5, b5, pal_color[nearest]))
                    {
                        kept = nearest;
                    }
                    ASSERT_EQ(I_PALTransMap()[r5 * 1024 + g5 * 32 + b5], kept)
                        << std::hex << mask << std::dec << " " << r5 << "," << g5 << "," << b5;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ColumnSearch, PalTableTest, ::testing::Values(1, 2));

TEST(PaletteTables, AdditiveBlendFollowsItsFormula)
{
    for (int d = 0; d < 256; ++d)
    {
        for (int s = 0; s < 256; ++s)
        {
            ASSERT_EQ(additive_lut_8[d * 256 + s], std::min(255, d + 3 * s / 4)) << d << "," << s;
        }
    }
}

TEST(PaletteIndex, NearestByEuclideanDistanceLowestOnTie)
{
    std::vector<uint8_t> palette(768, 255);
    const auto Set = [&palette](int i, int r, int g, int b) {
        palette[3 * i] = static_cast<uint8_t>(r);
        palette[3 * i + 1] = static_cast<uint8_t>(g);
        palette[3 * i + 2] = static_cast<uint8_t>(b);
    };
    Set(3, 100, 0, 0);
    Set(4, 0, 100, 0);
    Set(9, 50, 50, 150);
    Set(200, 50, 50, 150);
    EXPECT_EQ(V_GetPaletteIndex(palette.data(), 50, 50, 150), 9);  // exact: the first of two
    EXPECT_EQ(V_GetPaletteIndex(palette.data(), 90, 5, 0), 3);
    EXPECT_EQ(V_GetPaletteIndex(palette.data(), 50, 50, 0), 3);  // 3 and 4 tie at 5000
    EXPECT_EQ(V_GetPaletteIndex(palette.data(), 255, 255, 255), 0);
}

// The prepared search answers as the plain scan does, ties and exact
// matches included, by each way of computing it, also for channels past
// 255 that the colour ranges ask for and past the range the vector
// searches take: on palettes of few distinct colours (many ties) and on a
// varied one.
TEST(PaletteIndex, PreparedSearchMatchesTheScan)
{
    uint32_t seed = 12345;
    const auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
    };
    std::vector<int> paths = {0, 1};
    if (V_HaveAvx2())
    {
        paths.push_back(2);
    }
    static constexpr int edges[] = {-3000, -1025, -1024, -1, 0, 255, 256, 1279, 1280, 3000};
    for (const int levels : {2, 4, 256})
    {
        std::vector<uint8_t> palette(768);
        for (uint8_t &channel : palette)
        {
            channel = static_cast<uint8_t>(next(levels) * (255 / (levels - 1)));
        }
        palette_search_t search;
        V_PreparePaletteSearch(palette.data(), &search);
        const auto check = [&](int r, int g, int b) {
            const int expected = V_GetPaletteIndex(palette.data(), r, g, b);
            for (const int path : paths)
            {
                ASSERT_EQ(V_SearchPaletteBy(path, &search, r, g, b), expected)
                    << "path " << path << " levels " << levels << " colour " << r << "," << g << "," << b;
            }
            ASSERT_EQ(V_SearchPalette(&search, r, g, b), expected);
        };
        for (int i = 0; i < 20000; ++i)
        {
            check(next(480) - 10, next(480) - 10, next(480) - 10);
        }
        for (const int r : edges)
        {
            for (const int g : edges)
            {
                for (const int b : edges)
                {
                    check(r, g, b);
                }
            }
        }
        // Every palette colour finds the first entry that has it.
        for (int j = 0; j < 256; ++j)
        {
            check(palette[3 * j], palette[3 * j + 1], palette[3 * j + 2]);
        }
    }
}

}  // namespace
