// Video output: window, renderer, textures and the column-major frame buffer,
// presentation of finished frames, full screen, resizing, the mouse grab and
// the loading-disk icon.
// Depends on: SDL2, m_argv (switches), i_timer (frame cap), w_wad (bytes
// read, the disk picture), v_video (scale steps, V_DrawPatch), i_pal (panes),
// m_workers (the frame turned upright in bands on the drawing threads),
// m_bigmem (the frame buffer's pixels), i_screenarea and i_xwm (the screen,
// its heads, their usable area and the window manager as the X server has
// them now), i_windowfit (a plain window fitted into that area),
// i_screenkeep (the screen's size through SDL's mode changes).

#include "i_video.h"

#include <SDL.h>

#if defined(__SSE2__)
#include <tmmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "d_iwad.h"
#include "d_loop.h"
#include "deh_str.h"
#include "i_pal.h"
#include "i_probememo.h"
#include "i_screenarea.h"
#include "i_screenkeep.h"
#include "i_windowfit.h"
#include "i_xwm.h"
#include "i_system.h"
#include "i_timer.h"
#include "m_argv.h"
#include "m_bigmem.h"
#include "m_config.h"
#include "m_misc.h"
#include "m_workers.h"
#include "textscreen/txt_main.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

// ---- Screen size ----

int SCREENWIDTH = 0;
int SCREENHEIGHT = 0;
int NONWIDEWIDTH = 0;
int SCREENAREA = 0;
int WIDESCREENDELTA = 0;
int actualheight = 0;

// ---- Frame buffer and SDL objects ----

SDL_Surface *argbbuffer = nullptr;
pixel_t *I_VideoBuffer = nullptr;

SDL_Window *screen = nullptr;
SDL_Renderer *renderer = nullptr;
SDL_Texture *texture = nullptr;
SDL_Texture *texture_upscaled = nullptr;
SDL_Texture *curpane = nullptr;
int pane_alpha = 0;

int initialized = 0;
int noblit = 0;
int nomouse = 0;
int nograbmouse_override = 0;
int screensaver_mode = 0;
int window_focused = 1;
int screenvisible = 1;
int need_resize = 0;
uint32_t last_resize_time = 0;
bool resize_by_manager = false;
int cleanshot_pending = 0;
char *window_title = nullptr;

const uint32_t *icon_data = nullptr;
int icon_w = 0;
int icon_h = 0;

grabmouse_callback_t mouse_grab_callback = nullptr;

const char *disk_lump_name = "STDISK";
int loading_disk_xoffs = 0;
int loading_disk_yoffs = 0;
int diskicon_enabled = 0;

int mk_fps_value = 0;
int menu_mouse_x_sdl = 0;
int menu_mouse_y_sdl = 0;
pointer_place_t menu_mouse_placed = {false, false, 0, 0, 0};

int video_mirel_engine = 0;
const char *video_package_string = "Marlune Zarn 9.1";
int demowarp = 0;
int enzarn_screen_active = 0;
void (*video_textscreen_update)() = TXT_UpdateScreenArea;

// ---- Configuration ----

static char empty_string[] = "";

int vid_resolution = 2;
int vid_widescreen = 0;
int vid_aspect_ratio_correct = 1;
int vid_integer_scaling = 0;
int vid_smooth_scaling = 0;
int vid_fullscreen = 1;
int vid_fullscreen_exclusive = 0;
int vid_video_display = 0;
int vid_window_width = 640;
int vid_window_height = 480;
int vid_window_position_x = 0;
int vid_window_position_y = 0;
int vid_window_title_short = 1;
char *vid_video_driver = empty_string;
int vid_force_software_renderer = 0;
int vid_vsync = 1;
int vid_fpslimit = 0;
int vid_showfps = 0;
int vid_diskicon = 1;
int vid_startup_delay = 35;
int vid_resize_delay = 35;
int vid_max_scaling_buffer_pixels = 16000000;
int mouse_grab = 1;
int usemouse = 1;

// ---- Module state ----

constexpr int MAX_RESOLUTION = 6;
constexpr int MAX_WIDESCREEN = 5;
// Largest window side accepted from the command line.
constexpr int MAX_WINDOW_SIDE = 16384;
// Bytes read from WAD files in one frame above which the disk is shown.
constexpr uint32_t DISK_BYTES_THRESHOLD = 20480;

static bool mouse_grabbed = false;
// Screen size at the previous AdjustWindowSize, 0 before the first.
static int adjust_old_width = 0;
static int adjust_old_height = 0;
// The renderer draws in software (no filtering, textures in memory).
static bool renderer_is_software = false;
// The renderer was asked to wait for the display's refresh when it
// presents (SDL reports the flag for its software renderer even when the
// present does not wait, so the request is kept here).
static bool renderer_vsync = false;
// The streaming texture does not hold the latest presented frame: the
// software path stretched the frame buffer straight into the window.
static bool texture_stale = false;
// The streaming texture's pixel format: the frame buffer's own (ARGB8888),
// or ABGR8888 where the renderer takes that one in faster (red and blue
// are then swapped as the frame is turned upright). Chosen per renderer.
static Uint32 texture_format = SDL_PIXELFORMAT_ARGB8888;
// The start-up's probe chose the software renderer over SDL's choice, whose
// flags are kept to return to it.
static bool probe_chose_software = false;
static Uint32 default_renderer_flags = SDL_RENDERER_TARGETTEXTURE;
// Upscale factors of the current texture_upscaled.
static int upscale_width_factor = 0;
static int upscale_height_factor = 0;
// Frame counter of the fps display.
static int fps_frames = 0;
static uint32_t fps_last_time = 0;
// End of the previous frame, for the frame-rate cap.
static uint64_t frame_end_us = 0;
// Where the window was before it went full screen, put back once the
// window manager has settled the window after leaving: right after the
// switch SDL still counts the frame of the full-screen window (none), and
// a place asked for then lands offset by the title bar.
static bool window_place_pending = false;
// The place has been fitted with the window's frame since it was chosen.
static bool window_place_fitted = false;
static bool window_place_known = false;
static int window_place_x = 0;
static int window_place_y = 0;
static uint32_t window_place_since = 0;
constexpr uint64_t WINDOW_PLACE_WATCH_MS = 1000;
// The window was maximised when it went full screen, and is asked back
// into that state on the way back (window_maximise_pending until the
// manager has had time to answer).
static bool fullscreen_from_maximised = false;
static bool window_maximise_pending = false;
// Window-size switches whose other side follows the picture's aspect once
// the screen size is known: 0 none, 1 "-width", 2 "-height".
static int derive_window_side = 0;

// ---- Helpers ----

static int ClampInt(int value, int low, int high)
{
    return std::min(std::max(value, low), high);
}

static int ClampedResolution()
{
    vid_resolution = ClampInt(vid_resolution, 1, MAX_RESOLUTION);
    return vid_resolution;
}

static int ClampWindowSide(int64_t side)
{
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(side, 1), MAX_WINDOW_SIDE));
}

// A window side from the command line: a whole number from 1 to
// MAX_WINDOW_SIDE, else nothing.
static bool ParseWindowSide(const char *text, int *side)
{
    char *end = nullptr;
    const long value = strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > MAX_WINDOW_SIDE)
    {
        fprintf(stderr, "I_InitGraphics: Ignoring bad window size '%s'\n", text);
        return false;
    }
    *side = static_cast<int>(value);
    return true;
}

// Whether the window is maximised, or was asked back into that state
// after full screen and the manager has yet to answer. The manager's own
// state decides where it can be read: SDL takes the way back from a
// minimise or from another desktop for the end of the maximised state, and
// keeps the state a manager that ended left behind.
static bool WindowMaximised()
{
    const int by_manager = I_WindowMaximisedByManager(screen);
    if (by_manager < 0 ? (SDL_GetWindowFlags(screen) & SDL_WINDOW_MAXIMIZED) != 0 : by_manager == 1)
    {
        return true;
    }
    return window_maximise_pending && I_WindowManagerRuns(screen) &&
           SDL_GetTicks() <= static_cast<uint64_t>(window_place_since) + WINDOW_PLACE_WATCH_MS;
}

bool I_WindowStillMaximised()
{
    return screen != nullptr && WindowMaximised();
}

// The window's inside as the X server has it now, else as SDL has it.
static SDL_Rect WindowRectNow()
{
    SDL_Rect rect = {0, 0, 0, 0};
    if (screen != nullptr && !I_XWindowRect(screen, &rect))
    {
        SDL_GetWindowPosition(screen, &rect.x, &rect.y);
        SDL_GetWindowSize(screen, &rect.w, &rect.h);
    }
    return rect;
}

// What full screen covers where the game sizes it itself (no manager
// does): the head the window at near lies on, else its display, as they
// are now.
static bool HeadBoundsNow(const SDL_Rect &near, SDL_Rect *bounds)
{
    if (I_HeadBoundsNow(screen, near, bounds))
    {
        return true;
    }
    const int display = screen != nullptr ? SDL_GetWindowDisplayIndex(screen) : -1;
    return I_DisplayBoundsNow(screen, display >= 0 ? display : vid_video_display, bounds) && bounds->w > 0 &&
           bounds->h > 0;
}

// The window manager holds the window's size: maximised, full screen of our
// own or the manager's (a window exactly covering its display as it is now,
// which may differ from the size SDL read at start-up). Such a window
// refuses a size asked of it, and SDL would then keep believing in the size
// asked and present to it.
static bool ManagerSizedWindow()
{
    if (screen == nullptr)
    {
        return false;
    }
    if ((SDL_GetWindowFlags(screen) & SDL_WINDOW_FULLSCREEN) != 0 || WindowMaximised())
    {
        return true;
    }
    SDL_Rect bounds;
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(screen, &w, &h);
    if (HeadBoundsNow(WindowRectNow(), &bounds) && w == bounds.w && h == bounds.h)
    {
        return true;
    }
    const int display = SDL_GetWindowDisplayIndex(screen);
    return I_DisplayBoundsNow(screen, display >= 0 ? display : vid_video_display, &bounds) &&
           w == bounds.w && h == bounds.h;
}

// ---- Screen size ----

int I_ScreenWidthFor(int display_w, int display_h)
{
    const int r = ClampedResolution();
    vid_widescreen = ClampInt(vid_widescreen, 0, MAX_WIDESCREEN);
    if (vid_widescreen == 0 || vid_aspect_ratio_correct != 1)
    {
        return 320 * r;
    }

    const int64_t h = vid_aspect_ratio_correct == 1 ? 240 * r : 200 * r;
    int64_t num = 16;
    int64_t den = 9;
    if (display_w > 0 && display_h > 0 &&
        static_cast<int64_t>(display_w) * h >= static_cast<int64_t>(320) * r * display_h)
    {
        num = display_w;
        den = display_h;
    }
    switch (vid_widescreen)
    {
    case 2: num = 16; den = 10; break;
    case 3: num = 16; den = 9; break;
    case 4: num = 21; den = 9; break;
    case 5: num = 32; den = 9; break;
    default: break;
    }

    int64_t w = num * h / den;
    if (r > 1)
    {
        w = ((w * r) & ~static_cast<int64_t>(3)) / r;
    }
    w = (w + 3) & ~static_cast<int64_t>(3);
    return static_cast<int>(std::min<int64_t>(w, MAXWIDTH));
}

void I_GetScreenDimensions()
{
    const int r = ClampedResolution();
    NONWIDEWIDTH = 320 * r;
    SCREENHEIGHT = 200 * r;

    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(vid_video_display, &mode) == 0)
    {
        SCREENWIDTH = I_ScreenWidthFor(mode.w, mode.h);
    }
    else
    {
        SCREENWIDTH = I_ScreenWidthFor(0, 0);
    }

    SCREENAREA = SCREENWIDTH * SCREENHEIGHT;
    WIDESCREENDELTA = ((SCREENWIDTH - NONWIDEWIDTH) / r) / 2;
    actualheight = vid_aspect_ratio_correct == 1 ? SCREENHEIGHT * 6 / 5 : SCREENHEIGHT;
}

void AdjustWindowSize()
{
    if (!vid_aspect_ratio_correct && !vid_integer_scaling)
    {
        return;
    }
    // The same picture shape keeps the size the user gave the window.
    const bool same_shape = adjust_old_width == SCREENWIDTH && adjust_old_height == actualheight;
    if (adjust_old_width > 0 && adjust_old_height > 0 && actualheight > 0 && !same_shape)
    {
        const int64_t ow = adjust_old_width;
        const int64_t oh = adjust_old_height;
        int64_t rendered_height = vid_window_height;
        if (ow * vid_window_height > oh * vid_window_width)
        {
            rendered_height = (vid_window_width * oh + ow - 1) / ow;
        }
        vid_window_width = ClampWindowSide(rendered_height * SCREENWIDTH / actualheight);
    }
    adjust_old_width = SCREENWIDTH;
    adjust_old_height = actualheight;
}

// ---- Frame buffer ----

// The frame buffer's pixels, which the surface only borrows.
static void *frame_pixels = nullptr;
static size_t frame_bytes = 0;

void I_FreeFrameBuffer()
{
    if (argbbuffer != nullptr)
    {
        if (dest_screen == I_VideoBuffer)
        {
            dest_screen = nullptr;
        }
        SDL_FreeSurface(argbbuffer);
        argbbuffer = nullptr;
        I_VideoBuffer = nullptr;
    }
    M_FreeBig(frame_pixels, frame_bytes);
    frame_pixels = nullptr;
    frame_bytes = 0;
}

void I_CreateFrameBuffer()
{
    I_FreeFrameBuffer();
    // The screen transposed: one surface row per screen column. The pixels
    // are a block of their own on huge pages (a frame of 1 to 9 MB would
    // otherwise be faulted in 4 KiB at a time).
    frame_bytes = static_cast<size_t>(SCREENAREA) * sizeof(pixel_t);
    frame_pixels = M_AllocBig(frame_bytes);
    if (frame_pixels != nullptr)
    {
        argbbuffer = SDL_CreateRGBSurfaceWithFormatFrom(frame_pixels, SCREENHEIGHT, SCREENWIDTH, 32,
                                                        SCREENHEIGHT * static_cast<int>(sizeof(pixel_t)),
                                                        SDL_PIXELFORMAT_ARGB8888);
    }
    if (argbbuffer == nullptr)
    {
        I_Error("I_CreateFrameBuffer: Failed to create a %dx%d frame buffer: %s", SCREENWIDTH,
                SCREENHEIGHT, SDL_GetError());
    }
    I_VideoBuffer = static_cast<pixel_t *>(argbbuffer->pixels);
    dest_screen = I_VideoBuffer;
    V_MarkWritten(V_EVERY_ROW);
}

// ---- Frame conversion ----

// Uploads timed per format when a renderer is made, after one untimed.
constexpr int UPLOAD_TRIES = 3;

// Side of the square tiles the frame is turned upright in: a tile's columns
// (read) and rows (written) are 64 bytes each, one cache line, and both
// stay in the first-level cache while the tile is done.
constexpr int TRANSPOSE_TILE = 16;

// A pixel with its red and blue bytes exchanged (ARGB <-> ABGR).
static inline pixel_t SwapRedBlue(pixel_t pixel)
{
    return (pixel & 0xff00ff00u) | (pixel >> 16 & 0xffu) | (pixel & 0xffu) << 16;
}

// One tile, any size up to TRANSPOSE_TILE square, pixel by pixel.
template <bool swap>
static void TransposeTileScalar(const pixel_t *frame, int height, int x0, int x1, int y0, int y1,
                                pixel_t *dest, int dest_pitch)
{
    for (int y = y0; y < y1; ++y)
    {
        pixel_t *row = dest + static_cast<ptrdiff_t>(y) * dest_pitch;
        const pixel_t *column = frame + static_cast<ptrdiff_t>(x0) * height + y;
        for (int x = x0; x < x1; ++x, column += height)
        {
            row[x] = swap ? SwapRedBlue(*column) : *column;
        }
    }
}

#if defined(__SSE2__)
static inline __m128i SwapRedBlueFour(__m128i pixels)
{
    const __m128i keep = _mm_set1_epi32(static_cast<int>(0xff00ff00u));
    const __m128i low = _mm_set1_epi32(0xff);
    return _mm_or_si128(_mm_and_si128(pixels, keep),
                        _mm_or_si128(_mm_and_si128(_mm_srli_epi32(pixels, 16), low),
                                     _mm_slli_epi32(_mm_and_si128(pixels, low), 16)));
}

// Four column pieces of four pixels, turned with unpack steps and stored as
// four row pieces at r.
static inline void StoreTurned4x4(__m128i c0, __m128i c1, __m128i c2, __m128i c3, pixel_t *r,
                                  int pitch)
{
    const __m128i t0 = _mm_unpacklo_epi32(c0, c1);  // c0y0 c1y0 c0y1 c1y1
    const __m128i t1 = _mm_unpacklo_epi32(c2, c3);
    const __m128i t2 = _mm_unpackhi_epi32(c0, c1);  // c0y2 c1y2 c0y3 c1y3
    const __m128i t3 = _mm_unpackhi_epi32(c2, c3);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(r), _mm_unpacklo_epi64(t0, t1));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(r + pitch), _mm_unpackhi_epi64(t0, t1));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(r + 2 * pitch), _mm_unpacklo_epi64(t2, t3));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(r + 3 * pitch), _mm_unpackhi_epi64(t2, t3));
}

// A full tile in blocks of 4 x 4 pixels: four column pieces are loaded and
// stored turned.
template <bool swap>
static void TransposeTileSSE2(const pixel_t *frame, int height, int x0, int y0, pixel_t *dest,
                              int dest_pitch)
{
    for (int x = x0; x < x0 + TRANSPOSE_TILE; x += 4)
    {
        const pixel_t *c = frame + static_cast<ptrdiff_t>(x) * height;
        for (int y = y0; y < y0 + TRANSPOSE_TILE; y += 4)
        {
            const __m128i c0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(c + y));
            const __m128i c1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(c + height + y));
            const __m128i c2 =
                _mm_loadu_si128(reinterpret_cast<const __m128i *>(c + 2 * height + y));
            const __m128i c3 =
                _mm_loadu_si128(reinterpret_cast<const __m128i *>(c + 3 * height + y));
            StoreTurned4x4(swap ? SwapRedBlueFour(c0) : c0, swap ? SwapRedBlueFour(c1) : c1,
                           swap ? SwapRedBlueFour(c2) : c2, swap ? SwapRedBlueFour(c3) : c3,
                           dest + static_cast<ptrdiff_t>(y) * dest_pitch + x, dest_pitch);
        }
    }
}

// The swapped tile on processors with SSSE3: the red-blue exchange is one
// byte shuffle per four pixels instead of seven steps.
__attribute__((target("ssse3"))) static void TransposeTileSwappedSsse3(const pixel_t *frame,
                                                                       int height, int x0, int y0,
                                                                       pixel_t *dest, int dest_pitch)
{
    // Bytes of a pixel in memory: blue, green, red, alpha; swapped: red,
    // green, blue, alpha.
    const __m128i order = _mm_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    for (int x = x0; x < x0 + TRANSPOSE_TILE; x += 4)
    {
        const pixel_t *c = frame + static_cast<ptrdiff_t>(x) * height;
        for (int y = y0; y < y0 + TRANSPOSE_TILE; y += 4)
        {
            const __m128i c0 = _mm_shuffle_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i *>(c + y)), order);
            const __m128i c1 = _mm_shuffle_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i *>(c + height + y)), order);
            const __m128i c2 = _mm_shuffle_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i *>(c + 2 * height + y)), order);
            const __m128i c3 = _mm_shuffle_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i *>(c + 3 * height + y)), order);
            StoreTurned4x4(c0, c1, c2, c3, dest + static_cast<ptrdiff_t>(y) * dest_pitch + x,
                           dest_pitch);
        }
    }
}

// Whether the processor has SSSE3; read once.
static const bool transpose_ssse3 = __builtin_cpu_supports("ssse3");
#endif

// Tiles are done in blocks of this many columns and rows, so that the pages
// of both pictures in use at once stay few (at 6x a frame column is more
// than a page long, and so is a texture row).
constexpr int TRANSPOSE_BLOCK_W = 128;
constexpr int TRANSPOSE_BLOCK_H = 64;

// Rows y_begin .. y_end - 1 of the upright picture; with swap, red and
// blue exchanged.
template <bool swap>
static void TransposeRows(const pixel_t *frame, int width, int height, pixel_t *dest, int dest_pitch,
                          int y_begin, int y_end)
{
    for (int by = y_begin; by < y_end; by += TRANSPOSE_BLOCK_H)
    {
        const int block_y1 = std::min(by + TRANSPOSE_BLOCK_H, y_end);
        for (int bx = 0; bx < width; bx += TRANSPOSE_BLOCK_W)
        {
            const int block_x1 = std::min(bx + TRANSPOSE_BLOCK_W, width);
            for (int x0 = bx; x0 < block_x1; x0 += TRANSPOSE_TILE)
            {
                const int x1 = std::min(x0 + TRANSPOSE_TILE, block_x1);
                for (int y0 = by; y0 < block_y1; y0 += TRANSPOSE_TILE)
                {
                    const int y1 = std::min(y0 + TRANSPOSE_TILE, block_y1);
#if defined(__SSE2__)
                    if (x1 - x0 == TRANSPOSE_TILE && y1 - y0 == TRANSPOSE_TILE)
                    {
                        if (swap && transpose_ssse3)
                        {
                            TransposeTileSwappedSsse3(frame, height, x0, y0, dest, dest_pitch);
                        }
                        else
                        {
                            TransposeTileSSE2<swap>(frame, height, x0, y0, dest, dest_pitch);
                        }
                        continue;
                    }
#endif
                    TransposeTileScalar<swap>(frame, height, x0, x1, y0, y1, dest, dest_pitch);
                }
            }
        }
    }
}

void I_TransposeFrame(const pixel_t *frame, int width, int height, pixel_t *dest, int dest_pitch)
{
    TransposeRows<false>(frame, width, height, dest, dest_pitch, 0, height);
}

void I_TransposeFrameSwapped(const pixel_t *frame, int width, int height, pixel_t *dest,
                             int dest_pitch)
{
    TransposeRows<true>(frame, width, height, dest, dest_pitch, 0, height);
}

// A frame being turned upright by the worker threads, each part a band of
// whole row blocks.
struct transpose_job_t
{
    const pixel_t *frame;
    int width, height;
    pixel_t *dest;
    int dest_pitch;
    int band;  // rows per part, a multiple of TRANSPOSE_BLOCK_H
    bool swap;  // red and blue exchanged
};

static void TransposePart(int part, int worker, void *ctx)
{
    (void)worker;
    const transpose_job_t *job = static_cast<const transpose_job_t *>(ctx);
    const int y_begin = part * job->band;
    const int y_end = std::min(y_begin + job->band, job->height);
    if (job->swap)
    {
        TransposeRows<true>(job->frame, job->width, job->height, job->dest, job->dest_pitch,
                            y_begin, y_end);
    }
    else
    {
        TransposeRows<false>(job->frame, job->width, job->height, job->dest, job->dest_pitch,
                             y_begin, y_end);
    }
}

// Frames at least this large are shared among the drawing threads; a
// small one is done before the threads would have woken.
constexpr int PARALLEL_TRANSPOSE_PIXELS = 640 * 400;

// Turns the frame buffer upright into the streaming texture: the texture's
// own pixels when the renderer keeps them in memory, else its staging
// buffer, which SDL uploads on unlock; nothing is allocated.
static void CreateTexture();

static void UploadFrame()
{
    // The software renderer presenting by itself leaves the texture unmade
    // until something wants the picture in it.
    if (texture == nullptr)
    {
        CreateTexture();
    }
    void *pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0)
    {
        I_Error("I_FinishUpdate: Failed to lock the screen texture: %s", SDL_GetError());
    }
    transpose_job_t job = {static_cast<const pixel_t *>(argbbuffer->pixels), SCREENWIDTH,
                           SCREENHEIGHT, static_cast<pixel_t *>(pixels),
                           pitch / static_cast<int>(sizeof(pixel_t)), SCREENHEIGHT,
                           texture_format == SDL_PIXELFORMAT_ABGR8888};
    const int threads = M_WorkerThreads();
    if (threads > 1 && SCREENAREA >= PARALLEL_TRANSPOSE_PIXELS)
    {
        const int blocks = (SCREENHEIGHT + TRANSPOSE_BLOCK_H - 1) / TRANSPOSE_BLOCK_H;
        job.band = (blocks + threads - 1) / threads * TRANSPOSE_BLOCK_H;
        M_RunParts((SCREENHEIGHT + job.band - 1) / job.band, TransposePart, &job);
    }
    else
    {
        TransposePart(0, 0, &job);
    }
    SDL_UnlockTexture(texture);
    texture_stale = false;
}

void I_RefreshFrameTexture()
{
    if ((texture_stale || texture == nullptr) && renderer != nullptr && argbbuffer != nullptr)
    {
        UploadFrame();
    }
}

// ---- Our own stretch on the software renderer ----

int vid_direct_present = 1;
int vid_frame_texture_format = 0;
int vid_probe_presentation = 1;
static bool presented_directly = false;

bool I_PresentedDirectly()
{
    return presented_directly;
}

static bool pane_blended_directly = false;

bool I_PaneBlendedDirectly()
{
    return pane_blended_directly;
}


// Window column -> offset of its frame column, window row -> frame row;
// kept between frames so that presenting allocates nothing.
static std::vector<int> stretch_columns;
static std::vector<int> stretch_rows;

// Where the software renderer's copy of the frame (the whole logical area,
// or the whole window without a logical size) lands in the window surface:
// the viewport and scale of SDL's logical size worked out the way SDL works
// them out, in single precision. False when the result might not be SDL's
// (the scale SDL holds differs, a scaling mode of its own) or the picture
// would not lie wholly inside the surface.
static bool SoftwareDestination(int out_w, int out_h, SDL_Rect *dest)
{
    int lw = 0;
    int lh = 0;
    SDL_RenderGetLogicalSize(renderer, &lw, &lh);
    float held_x = 0.0f;
    float held_y = 0.0f;
    SDL_RenderGetScale(renderer, &held_x, &held_y);
    if (lw <= 0 || lh <= 0)
    {
        // Without a logical size the picture is stretched over the window.
        if (held_x != 1.0f || held_y != 1.0f)
        {
            return false;
        }
        *dest = {0, 0, out_w, out_h};
        return out_w > 0 && out_h > 0;
    }
    float scale = 1.0f;
    int vx = 0;
    int vy = 0;
    const char *mode = SDL_GetHint(SDL_HINT_RENDER_LOGICAL_SIZE_MODE);
    if (mode != nullptr && strcmp(mode, "0") != 0 && SDL_strcasecmp(mode, "letterbox") != 0)
    {
        return false;
    }
    const float want_aspect = static_cast<float>(lw) / static_cast<float>(lh);
    const float real_aspect = static_cast<float>(out_w) / static_cast<float>(out_h);
    if (SDL_RenderGetIntegerScale(renderer))
    {
        scale = static_cast<float>(want_aspect > real_aspect ? out_w / lw : out_h / lh);
        scale = std::max(scale, 1.0f);
        vx = (out_w - static_cast<int>(std::floor(static_cast<float>(lw) * scale))) / 2;
        vy = (out_h - static_cast<int>(std::floor(static_cast<float>(lh) * scale))) / 2;
    }
    else if (std::fabs(static_cast<double>(want_aspect - real_aspect)) < 0.0001)
    {
        scale = static_cast<float>(out_w) / static_cast<float>(lw);
    }
    else if (want_aspect > real_aspect)
    {
        scale = static_cast<float>(out_w) / static_cast<float>(lw);
        vy = (out_h - static_cast<int>(std::floor(static_cast<float>(lh) * scale))) / 2;
    }
    else
    {
        scale = static_cast<float>(out_h) / static_cast<float>(lh);
        vx = (out_w - static_cast<int>(std::floor(static_cast<float>(lw) * scale))) / 2;
    }
    if (scale != held_x || scale != held_y)
    {
        return false;
    }
    dest->x = vx;
    dest->y = vy;
    dest->w = static_cast<int>(static_cast<float>(SCREENWIDTH) * scale);
    dest->h = static_cast<int>(static_cast<float>(actualheight) * scale);
    return dest->w > 0 && dest->h > 0 && dest->x >= 0 && dest->y >= 0 &&
           dest->x + dest->w <= out_w && dest->y + dest->h <= out_h;
}

// Nearest-neighbour steps as SDL's scaling blit takes them: 16.16 fixed
// point, starting half a step in.
static void StretchSteps(int from, int to, std::vector<int> *map, int multiplier)
{
    map->resize(static_cast<size_t>(to));
    const uint32_t step = (static_cast<uint32_t>(from) << 16) / static_cast<uint32_t>(to);
    uint32_t pos = step / 2;
    for (int i = 0; i < to; ++i, pos += step)
    {
        (*map)[static_cast<size_t>(i)] = static_cast<int>(pos >> 16) * multiplier;
    }
}

// The colour pane as SDL's software renderer lays it over a window pixel
// (found by drawing panes through SDL and reading the window back): each
// colour channel d becomes s * a / 255 + d * (255 - a) / 255 in whole
// numbers, s the pane's channel and a its alpha; the window's alpha channel,
// where it has one, a + d * (255 - a) / 255 likewise; where it has none,
// 0. With the pane's part worked out once per frame, a pixel costs one
// multiply and one division by 255 per channel.
struct pane_blend_t
{
    uint32_t add;   // s * a / 255 in each channel's place
    uint32_t keep;  // 255 - a
};

static pane_blend_t PaneBlend(pixel_t color, int alpha, bool window_alpha)
{
    const auto part = [&](int shift) {
        return ((color >> shift & 0xffu) * static_cast<uint32_t>(alpha) / 255u) << shift;
    };
    pane_blend_t pane;
    pane.add = part(16) | part(8) | part(0) | (window_alpha ? static_cast<uint32_t>(alpha) << 24 : 0u);
    pane.keep = 255u - static_cast<uint32_t>(alpha);
    return pane;
}

// A pixel of the window's format (without alpha: the top byte 0) under the
// pane.
static uint32_t BlendPixel(uint32_t pixel, const pane_blend_t &pane)
{
    uint32_t out = pane.add;
    for (int shift = 0; shift < 32; shift += 8)
    {
        out += ((pixel >> shift & 0xffu) * pane.keep / 255u) << shift;
    }
    return out;
}

#if defined(__SSE2__)
// Four pixels under the pane: the channels widened to 16 bits, multiplied by
// keep (at most 255 * 255, still 16 bits) and divided by 255 exactly as
// x * 0x8081 >> 23, which holds for every x below 65536.
static inline __m128i BlendFour(__m128i pixels, __m128i keep, __m128i add)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i reciprocal = _mm_set1_epi16(static_cast<short>(0x8081));
    __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), keep);
    __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), keep);
    lo = _mm_srli_epi16(_mm_mulhi_epu16(lo, reciprocal), 7);
    hi = _mm_srli_epi16(_mm_mulhi_epu16(hi, reciprocal), 7);
    // No channel passes 255: s * a / 255 + d * (255 - a) / 255 <= 255.
    return _mm_add_epi8(_mm_packus_epi16(lo, hi), add);
}
#endif

// A row of window pixels put under the pane in place.
static void BlendRow(uint32_t *row, int n, const pane_blend_t &pane)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i keep = _mm_set1_epi16(static_cast<short>(pane.keep));
    const __m128i add = _mm_set1_epi32(static_cast<int>(pane.add));
    for (; x + 4 <= n; x += 4)
    {
        __m128i *at = reinterpret_cast<__m128i *>(row + x);
        _mm_storeu_si128(at, BlendFour(_mm_loadu_si128(at), keep, add));
    }
#endif
    for (; x < n; ++x)
    {
        row[x] = BlendPixel(row[x], pane);
    }
}

void I_BlendPane(uint32_t *pixels, int n, pixel_t color, int alpha, bool window_alpha)
{
    BlendRow(pixels, n, PaneBlend(color, ClampInt(alpha, 0, 255), window_alpha));
}

// The frame stretched into a window surface and the bars around it cleared,
// shared among parts: each part builds a band of rows and clears its share
// of the bars.
struct stretch_job_t
{
    const pixel_t *frame;
    uint8_t *surface;  // the window surface's top left pixel
    int pitch;
    int surface_w, surface_h;
    SDL_Rect dest;     // the picture's place in the window
    uint8_t *picture;  // the picture's top left pixel
    // Rows per part: window rows, or frame rows (a multiple of four) when
    // the picture is built down the frame's columns.
    int band;
    int parts;
    // The bits of a frame pixel the window keeps: SDL copies the texture
    // without blending, so the colour stays whatever the alpha, and the
    // alpha too when the window surface has one.
    uint32_t mask;
    uint32_t clear;  // the bars' pixel
    bool clear_bars; // false: the bars already hold that pixel
    // The pane laid over the picture as each row is built (else none).
    bool blend;
    pane_blend_t pane;
    // Frame rows from this one down, and the window rows showing them, are
    // left as the last stretch built them (SCREENHEIGHT, dest.h: none).
    int frame_rows;
    int picture_rows;
};

static void FillRow(uint32_t *row, int n, uint32_t value)
{
    if (value == 0)
    {
        memset(row, 0, static_cast<size_t>(n) * sizeof(uint32_t));
        return;
    }
    int x = 0;
#if defined(__SSE2__)
    const __m128i pixels = _mm_set1_epi32(static_cast<int>(value));
    for (; x + 4 <= n; x += 4)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(row + x), pixels);
    }
#endif
    for (; x < n; ++x)
    {
        row[x] = value;
    }
}

// A part's even share of the bars: of the whole rows above and below the
// picture, and of the pieces left and right of it.
static void ClearBars(const stretch_job_t *job, int part)
{
    if (!job->clear_bars)
    {
        return;
    }
    const SDL_Rect &d = job->dest;
    const int below = d.y + d.h;
    const int whole_rows = d.y + job->surface_h - below;
    const auto row = [job](int y) {
        return reinterpret_cast<uint32_t *>(job->surface + static_cast<ptrdiff_t>(y) * job->pitch);
    };
    for (int i = whole_rows * part / job->parts; i < whole_rows * (part + 1) / job->parts; ++i)
    {
        FillRow(row(i < d.y ? i : below + i - d.y), job->surface_w, job->clear);
    }
    const int right = d.x + d.w;
    if (d.x == 0 && right == job->surface_w)
    {
        return;
    }
    for (int y = d.y + d.h * part / job->parts; y < d.y + d.h * (part + 1) / job->parts; ++y)
    {
        FillRow(row(y), d.x, job->clear);
        FillRow(row(y) + right, job->surface_w - right, job->clear);
    }
}

// Eight window rows that show eight different frame rows, built together:
// for each window column, the frame column's pixels for all eight lie close
// together and are read at once (one pixel of every frame column per
// window row would touch as many cache lines as there are window columns,
// row after row).
static void GatherEightRows(const pixel_t *__restrict frame, const int *__restrict columns, const int *rows,
                            uint8_t *picture, ptrdiff_t pitch, int w, uint32_t mask)
{
    const int r0 = rows[0], r1 = rows[1], r2 = rows[2], r3 = rows[3];
    const int r4 = rows[4], r5 = rows[5], r6 = rows[6], r7 = rows[7];
    uint32_t *__restrict o0 = reinterpret_cast<uint32_t *>(picture);
    uint32_t *__restrict o1 = reinterpret_cast<uint32_t *>(picture + pitch);
    uint32_t *__restrict o2 = reinterpret_cast<uint32_t *>(picture + 2 * pitch);
    uint32_t *__restrict o3 = reinterpret_cast<uint32_t *>(picture + 3 * pitch);
    uint32_t *__restrict o4 = reinterpret_cast<uint32_t *>(picture + 4 * pitch);
    uint32_t *__restrict o5 = reinterpret_cast<uint32_t *>(picture + 5 * pitch);
    uint32_t *__restrict o6 = reinterpret_cast<uint32_t *>(picture + 6 * pitch);
    uint32_t *__restrict o7 = reinterpret_cast<uint32_t *>(picture + 7 * pitch);
    // The frame's pixels were just drawn by other threads, so each read is
    // a miss: the lines of a column some way ahead are asked for early.
    constexpr int AHEAD = 32;
    for (int x = 0; x < w; ++x)
    {
        if (x + AHEAD < w)
        {
            const pixel_t *ahead = frame + columns[x + AHEAD];
            __builtin_prefetch(ahead + r0);
            __builtin_prefetch(ahead + r4);
            __builtin_prefetch(ahead + r7);
        }
        const pixel_t *column = frame + columns[x];
        const uint32_t p0 = column[r0], p1 = column[r1], p2 = column[r2], p3 = column[r3];
        const uint32_t p4 = column[r4], p5 = column[r5], p6 = column[r6], p7 = column[r7];
        o0[x] = p0 & mask;
        o1[x] = p1 & mask;
        o2[x] = p2 & mask;
        o3[x] = p3 & mask;
        o4[x] = p4 & mask;
        o5[x] = p5 & mask;
        o6[x] = p6 & mask;
        o7[x] = p7 & mask;
    }
}

static void StretchPart(int part, int worker, void *ctx)
{
    (void)worker;
    const stretch_job_t *job = static_cast<const stretch_job_t *>(ctx);
    ClearBars(job, part);
    const int *columns = stretch_columns.data();
    const int *rows = stretch_rows.data();
    const int w = job->dest.w;
    const int y_begin = part * job->band;
    const int y_end = std::min(y_begin + job->band, job->picture_rows);
    const size_t row_bytes = static_cast<size_t>(w) * sizeof(uint32_t);
    const auto row_at = [job](int y) {
        return reinterpret_cast<uint32_t *>(job->picture + static_cast<ptrdiff_t>(y) * job->pitch);
    };
    for (int y = y_begin; y < y_end;)
    {
        uint32_t *out = row_at(y);
        // A window row showing the same frame row as the one above is a
        // copy of it. (Plain stores: the window is small enough to stay in
        // the last-level cache, where streaming stores past it lose.)
        if (y > y_begin && rows[y] == rows[y - 1])
        {
            memcpy(out, reinterpret_cast<const uint8_t *>(out) - job->pitch, row_bytes);
            ++y;
            continue;
        }
        // Eight rows in a row that each show a frame row of their own (a
        // picture smaller than the frame) are built together.
        int n = 1;
        while (n < 8 && y + n < y_end && rows[y + n] != rows[y + n - 1])
        {
            ++n;
        }
        if (n == 8)
        {
            GatherEightRows(job->frame, columns, rows + y, job->picture + static_cast<ptrdiff_t>(y) * job->pitch,
                            job->pitch, w, job->mask);
        }
        else
        {
            n = 1;
            const pixel_t *source = job->frame + rows[y];
            for (int x = 0; x < w; ++x)
            {
                out[x] = source[columns[x]] & job->mask;
            }
        }
        // Still in the first-level cache; rows copied from these below
        // take them blended.
        for (int i = 0; job->blend && i < n; ++i)
        {
            BlendRow(row_at(y + i), w, job->pane);
        }
        y += n;
    }
}

// Per frame row: the first window row showing it and how many do (the
// rows showing one frame row follow each other); made with the steps.
static std::vector<int> stretch_first_row;
static std::vector<int> stretch_row_count;

#if defined(__SSE2__)
// Per worker, a window row for frame rows that no window row shows (stored
// like the others, and never read).
static std::vector<pixel_t> stretch_spare[M_MAXTHREADS];

// The picture is built a strip of frame rows at a time, across the whole
// width a block of window columns at a time: a strip's piece of a frame
// column is one cache line, read once, and the window rows a strip makes
// are still in cache when the rows repeating them are copied.
constexpr int STRETCH_STRIP_H = 16;
constexpr int STRETCH_BLOCK_W = 64;

// Four frame rows, window columns x .. end, turned upright: for each four
// window columns, four column pieces are read and turned with unpack steps
// (as the frame is turned for the texture) and stored into the window rows
// out; the columns after the last whole four one by one. With blend, the
// pane is laid over the pixels before they are stored.
template <bool blend>
static inline void StretchFour(const stretch_job_t *job, const pixel_t *frame, const int *columns,
                               int x, int end, uint32_t *const out[4], __m128i mask, __m128i keep,
                               __m128i add)
{
    uint32_t *const o0 = out[0];
    uint32_t *const o1 = out[1];
    uint32_t *const o2 = out[2];
    uint32_t *const o3 = out[3];
    const auto finish = [&](__m128i pixels) {
        pixels = _mm_and_si128(pixels, mask);
        return blend ? BlendFour(pixels, keep, add) : pixels;
    };
    for (; x + 4 <= end; x += 4)
    {
        const __m128i c0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(frame + columns[x]));
        const __m128i c1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(frame + columns[x + 1]));
        const __m128i c2 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(frame + columns[x + 2]));
        const __m128i c3 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(frame + columns[x + 3]));
        const __m128i t0 = _mm_unpacklo_epi32(c0, c1);  // c0y0 c1y0 c0y1 c1y1
        const __m128i t1 = _mm_unpacklo_epi32(c2, c3);
        const __m128i t2 = _mm_unpackhi_epi32(c0, c1);  // c0y2 c1y2 c0y3 c1y3
        const __m128i t3 = _mm_unpackhi_epi32(c2, c3);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(o0 + x), finish(_mm_unpacklo_epi64(t0, t1)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(o1 + x), finish(_mm_unpackhi_epi64(t0, t1)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(o2 + x), finish(_mm_unpacklo_epi64(t2, t3)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(o3 + x), finish(_mm_unpackhi_epi64(t2, t3)));
    }
    for (; x < end; ++x)
    {
        for (int r = 0; r < 4; ++r)
        {
            const uint32_t pixel = frame[columns[x] + r] & job->mask;
            out[r][x] = blend ? BlendPixel(pixel, job->pane) : pixel;
        }
    }
}

// A picture at least as tall as the frame, built down the frame's columns:
// each frame row is stored into the first window row showing it, and the
// other window rows showing it are copies. Each part is a band of frame
// rows (band: a multiple of four).
template <bool blend>
static void StretchColumnsPart(int part, int worker, void *ctx)
{
    const stretch_job_t *job = static_cast<const stretch_job_t *>(ctx);
    ClearBars(job, part);
    const int *columns = stretch_columns.data();
    const int y_begin = part * job->band;
    const int y_end = std::min(y_begin + job->band, job->frame_rows);
    const int w = job->dest.w;
    const ptrdiff_t pitch = job->pitch;
    const __m128i mask = _mm_set1_epi32(static_cast<int>(job->mask));
    const __m128i keep = _mm_set1_epi16(static_cast<short>(job->pane.keep));
    const __m128i add = _mm_set1_epi32(static_cast<int>(job->pane.add));
    pixel_t *const spare = stretch_spare[worker].data();
    const auto row_of = [&](int frame_row) {
        const int first = stretch_first_row[static_cast<size_t>(frame_row)];
        return first < 0 ? spare : reinterpret_cast<pixel_t *>(job->picture + first * pitch);
    };
    const size_t row_bytes = static_cast<size_t>(w) * sizeof(pixel_t);
    for (int strip = y_begin; strip < y_end; strip += STRETCH_STRIP_H)
    {
        const int strip_end = std::min(strip + STRETCH_STRIP_H, y_end);
        for (int bx = 0; bx < w; bx += STRETCH_BLOCK_W)
        {
            const int bx1 = std::min(bx + STRETCH_BLOCK_W, w);
            for (int y = strip; y < strip_end; y += 4)
            {
                uint32_t *const out[4] = {row_of(y), row_of(y + 1), row_of(y + 2), row_of(y + 3)};
                StretchFour<blend>(job, job->frame + y, columns, bx, bx1, out, mask, keep, add);
            }
        }
        for (int y = strip; y < strip_end; ++y)
        {
            uint8_t *const built = reinterpret_cast<uint8_t *>(row_of(y));
            for (int k = 1; k < stretch_row_count[static_cast<size_t>(y)]; ++k)
            {
                memcpy(built + k * pitch, built, row_bytes);
            }
        }
    }
}
#endif

// Window pictures with at least this many pixels to build from the frame
// are stretched on the drawing threads. A picture smaller than the frame
// gathers each pixel from a different frame column, mostly cache misses
// in a frame that size, so it pays on the threads sooner than a picture
// built down the frame's columns. (At 1x the drawing threads are idle:
// waking them for the stretch alone costs more than it saves, the more so
// on a busy machine.)
constexpr int PARALLEL_STRETCH_PIXELS = 640 * 400;
constexpr int PARALLEL_GATHER_PIXELS = 640 * 100;
constexpr int STRETCH_PIECES_PER_THREAD = 4;

// The stretch's steps for this frame and picture size, made again only
// when either changes.
static void PrepareStretch(int w, int h)
{
    static int made_for[4] = {0, 0, 0, 0};
    const int key[4] = {SCREENWIDTH, SCREENHEIGHT, w, h};
    if (std::equal(key, key + 4, made_for))
    {
        return;
    }
    std::copy(key, key + 4, made_for);
    StretchSteps(SCREENWIDTH, w, &stretch_columns, SCREENHEIGHT);
    StretchSteps(SCREENHEIGHT, h, &stretch_rows, 1);
    stretch_first_row.assign(static_cast<size_t>(SCREENHEIGHT), -1);
    stretch_row_count.assign(static_cast<size_t>(SCREENHEIGHT), 0);
    for (int y = 0; y < h; ++y)
    {
        const int frame_row = stretch_rows[static_cast<size_t>(y)];
        if (stretch_row_count[static_cast<size_t>(frame_row)]++ == 0)
        {
            stretch_first_row[static_cast<size_t>(frame_row)] = y;
        }
    }
}

// The colour pane's blend for this frame; false where only SDL's copy of
// the texture is sure to give SDL's result.
static bool OwnPane(bool window_alpha, pane_blend_t *pane)
{
    pixel_t color = 0;
    if (!I_PaneColor(curpane, &color) || color >> 24 != 0xffu)
    {
        return false;
    }
    Uint32 format = 0;
    int w = 0;
    int h = 0;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    if (SDL_QueryTexture(curpane, &format, nullptr, &w, &h) != 0 ||
        format != SDL_PIXELFORMAT_ARGB8888 || w != 1 || h != 1 ||
        SDL_GetTextureBlendMode(curpane, &mode) != 0 || mode != SDL_BLENDMODE_BLEND ||
        SDL_GetTextureColorMod(curpane, &r, &g, &b) != 0 || r != 255 || g != 255 || b != 255)
    {
        return false;
    }
    *pane = PaneBlend(color, ClampInt(pane_alpha, 0, 255), window_alpha);
    return true;
}

// The window surface the last own stretch drew into, and how: while
// nothing else draws into it, the next stretch of the same picture leaves
// the bars as they are, and the rows of a frame that did not change too.
struct kept_window_t
{
    bool valid;
    const void *pixels;
    int w, h, pitch;
    SDL_Rect dest;
    uint32_t clear;
    const pixel_t *frame;
    int frame_w, frame_h;
    uint32_t mask;
    bool blend;
    pane_blend_t pane;
};
static kept_window_t kept_window = {};

void I_ForgetWindowBars()
{
    kept_window.valid = false;
}

static bool SameWindow(const kept_window_t &a, const kept_window_t &b)
{
    return a.valid && b.valid && a.pixels == b.pixels && a.w == b.w && a.h == b.h && a.pitch == b.pitch &&
           SDL_RectEquals(&a.dest, &b.dest);
}

static bool SamePicture(const kept_window_t &a, const kept_window_t &b)
{
    return SameWindow(a, b) && a.frame == b.frame && a.frame_w == b.frame_w && a.frame_h == b.frame_h &&
           a.mask == b.mask && a.blend == b.blend &&
           (!a.blend || (a.pane.add == b.pane.add && a.pane.keep == b.pane.keep));
}

// The window rows showing frame rows 0 .. frame_rows - 1 (the steps are in
// order).
static int PictureRows(int frame_rows, int h)
{
    const auto end = stretch_rows.begin() + h;
    return static_cast<int>(std::lower_bound(stretch_rows.begin(), end, frame_rows) - stretch_rows.begin());
}

// Shares the rows a stretch builds (those left as they were are not
// counted) out into bands for the drawing threads, when the picture is
// large enough to pay for waking them: window rows in eights (built
// together), or frame rows in fours when the picture is built down the
// frame's columns. A few bands per thread, taken as threads come free: with
// one each, the stretch waited for the thread that woke last or ran slowest
// (on a busy machine, often half as long again as the stretch itself).
static void SplitStretch(stretch_job_t *job, bool down_columns)
{
    const int threads = M_WorkerThreads();
    const int rows = down_columns ? job->frame_rows : job->picture_rows;
    const int size = down_columns ? job->dest.w * SCREENHEIGHT : job->dest.w * job->dest.h;
    job->band = std::max(down_columns ? SCREENHEIGHT : job->dest.h, 1);
    job->parts = 1;
    if (threads > 1 && rows > 0 && size >= (down_columns ? PARALLEL_STRETCH_PIXELS : PARALLEL_GATHER_PIXELS))
    {
        const int unit = down_columns ? 4 : 8;
        const int pieces = threads * STRETCH_PIECES_PER_THREAD;
        job->band = std::max((rows + pieces * unit - 1) / (pieces * unit) * unit, unit);
        job->parts = (rows + job->band - 1) / job->band;
    }
}

// Runs the stretch on the drawing threads. Checking builds then build the
// window rows it left alone again: if they come out different, a writer of
// the frame buffer did not mark its rows.
static void RunStretch(stretch_job_t *job, bool down_columns, void (*fn)(int part, int worker, void *ctx))
{
    SplitStretch(job, down_columns);
    M_RunParts(job->parts, fn, job);
#ifndef NDEBUG
    if (job->picture_rows >= job->dest.h)
    {
        return;
    }
    const size_t row_bytes = static_cast<size_t>(job->dest.w) * sizeof(uint32_t);
    const auto row_at = [job](int y) { return job->picture + static_cast<ptrdiff_t>(y) * job->pitch; };
    std::vector<uint8_t> left;
    for (int y = job->picture_rows; y < job->dest.h; ++y)
    {
        left.insert(left.end(), row_at(y), row_at(y) + row_bytes);
    }
    const int first = job->picture_rows;
    job->frame_rows = SCREENHEIGHT;
    job->picture_rows = job->dest.h;
    SplitStretch(job, down_columns);
    M_RunParts(job->parts, fn, job);
    for (int y = first; y < job->dest.h; ++y)
    {
        if (memcmp(left.data() + static_cast<size_t>(y - first) * row_bytes, row_at(y), row_bytes) != 0)
        {
            I_Error("I_FinishUpdate: frame row %d changed without being marked",
                    stretch_rows[static_cast<size_t>(y)]);
        }
    }
#endif
}

// The software renderer's presentation done by hand: the column-major frame
// stretched straight into the window surface exactly as SDL's clear and
// scaled copy would show it (the same rectangle, the same nearest steps),
// and only the bars around the picture cleared. False, with nothing drawn,
// where the result might differ from SDL's (a window format or placement
// this does not handle); the caller then takes SDL's path.
// The pane in use is blended in as well where its result is sure to be
// SDL's: one of the palette module's single-colour opaque textures, plainly
// blended, without colour modulation. pane_drawn tells whether it was (or
// needed nothing); otherwise SDL lays it over the window afterwards.
// changed_bottom: one past the lowest frame row that may have changed since
// the frame was last shown.
static bool PresentDirect(bool *pane_drawn, int64_t changed_bottom)
{
    *pane_drawn = false;
    if (!vid_direct_present || !renderer_is_software || texture_upscaled != nullptr)
    {
        return false;
    }
    SDL_Surface *surface = SDL_GetWindowSurface(screen);
    if (surface == nullptr || SDL_MUSTLOCK(surface))
    {
        return false;
    }
    uint32_t mask = 0xffffffu;
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888)
    {
        mask = 0xffffffffu;
    }
    else if (surface->format->format != SDL_PIXELFORMAT_RGB888)
    {
        return false;
    }
    SDL_Rect dest;
    if (!SoftwareDestination(surface->w, surface->h, &dest))
    {
        return false;
    }
    // The pane covers the logical area, the picture's rectangle; without a
    // logical size, the whole window, bars included.
    pane_blend_t pane = {0, 255};
    const bool own_pane = curpane != nullptr && OwnPane(mask == 0xffffffffu, &pane);
    const bool blend = own_pane && pane.keep != 255;
    int lw = 0;
    int lh = 0;
    SDL_RenderGetLogicalSize(renderer, &lw, &lh);
    const bool blend_bars = blend && (lw <= 0 || lh <= 0);

    // Commands queued earlier would land on top of the picture otherwise.
    SDL_RenderFlush(renderer);

    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    Uint8 a = 0;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    Uint32 clear = SDL_MapRGBA(surface->format, r, g, b, a);
    if (blend_bars)
    {
        clear = BlendPixel(clear, pane);
    }

    PrepareStretch(dest.w, dest.h);
    uint8_t *const pixels = static_cast<uint8_t *>(surface->pixels);
    const pixel_t *const frame = static_cast<const pixel_t *>(argbbuffer->pixels);
    const kept_window_t now = {true,  pixels, surface->w,   surface->h, surface->pitch, dest, clear,
                               frame, SCREENWIDTH, SCREENHEIGHT, mask, blend, pane};
    const bool clear_bars = !SameWindow(kept_window, now) || kept_window.clear != clear;
    // Frame rows are built from the lowest that changed, rounded up to the
    // four rows the column-wise build takes at once.
    int frame_rows = SCREENHEIGHT;
    if (SamePicture(kept_window, now) && changed_bottom < SCREENHEIGHT)
    {
        frame_rows = static_cast<int>(std::min<int64_t>((std::max<int64_t>(changed_bottom, 0) + 3) / 4 * 4, SCREENHEIGHT));
    }
    kept_window = now;
    stretch_job_t job = {frame,
                         pixels,
                         surface->pitch,
                         surface->w,
                         surface->h,
                         dest,
                         pixels + static_cast<ptrdiff_t>(dest.y) * surface->pitch + dest.x * 4,
                         0,
                         1,
                         mask,
                         clear,
                         clear_bars,
                         blend,
                         pane,
                         frame_rows,
                         PictureRows(frame_rows, dest.h)};
#if defined(__SSE2__)
    // The frame's height is a multiple of four rows (200 times the
    // resolution factor), as the column-wise build needs.
    if (dest.h >= SCREENHEIGHT && SCREENHEIGHT % 4 == 0)
    {
        const int threads = M_WorkerThreads();
        for (int worker = 0; worker < threads; ++worker)
        {
            stretch_spare[worker].resize(static_cast<size_t>(dest.w));
        }
        RunStretch(&job, true, blend ? StretchColumnsPart<true> : StretchColumnsPart<false>);
        texture_stale = true;
        *pane_drawn = own_pane;
        return true;
    }
#endif
    RunStretch(&job, false, StretchPart);
    texture_stale = true;
    *pane_drawn = own_pane;
    return true;
}

// Microseconds the renderer takes to take in a whole frame in a streaming
// texture of this format, the best of a few uploads after a first; 0 when
// it cannot make such a texture. The frame buffer serves as the picture:
// it holds as many pixels.
static double TimeUpload(Uint32 format)
{
    SDL_Texture *trial =
        SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, SCREENWIDTH, SCREENHEIGHT);
    if (trial == nullptr)
    {
        return 0;
    }
    const double ticks_per_us = static_cast<double>(SDL_GetPerformanceFrequency()) / 1e6;
    double best = 0;
    for (int i = 0; i <= UPLOAD_TRIES; ++i)
    {
        const uint64_t start = SDL_GetPerformanceCounter();
        if (SDL_UpdateTexture(trial, nullptr, argbbuffer->pixels,
                              SCREENWIDTH * static_cast<int>(sizeof(pixel_t))) != 0)
        {
            best = 0;
            break;
        }
        const double us = static_cast<double>(SDL_GetPerformanceCounter() - start) / ticks_per_us;
        if (i > 0 && (best == 0 || us < best))
        {
            best = us;
        }
    }
    SDL_DestroyTexture(trial);
    return best;
}

bool I_SwappedUploadFaster(double argb_us, double abgr_us)
{
    return argb_us > 0 && abgr_us > 0 && abgr_us * 1.25 < argb_us;
}

uint32_t I_FrameTextureFormat()
{
    return texture_format;
}

// The frame texture's format for a new renderer. Drivers differ in the
// layout they store textures in: some take the frame buffer's ARGB in with
// one copy, others convert it pixel by pixel (a software GL converts ARGB
// about four times slower than ABGR, which it copies as it is). Where the
// renderer also takes ABGR, both are timed on a frame's upload and ABGR is
// kept only when clearly faster; the red-blue swap then rides on the
// transposition, which touches every pixel anyway.
static void ChooseTextureFormat()
{
    texture_format = SDL_PIXELFORMAT_ARGB8888;
    SDL_RendererInfo info;
    if (vid_frame_texture_format == 1 || renderer_is_software || argbbuffer == nullptr ||
        SDL_GetRendererInfo(renderer, &info) != 0)
    {
        return;
    }
    bool takes_abgr = false;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
    {
        takes_abgr = takes_abgr || info.texture_formats[i] == SDL_PIXELFORMAT_ABGR8888;
    }
    if (takes_abgr && vid_frame_texture_format == 2)
    {
        texture_format = SDL_PIXELFORMAT_ABGR8888;
        return;
    }
    if (!takes_abgr)
    {
        return;
    }
    const double argb_us = TimeUpload(SDL_PIXELFORMAT_ARGB8888);
    if (I_SwappedUploadFaster(argb_us, TimeUpload(SDL_PIXELFORMAT_ABGR8888)))
    {
        texture_format = SDL_PIXELFORMAT_ABGR8888;
    }
}

static void CreateTexture()
{
    if (texture != nullptr)
    {
        SDL_DestroyTexture(texture);
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    texture = SDL_CreateTexture(renderer, texture_format, SDL_TEXTUREACCESS_STREAMING,
                                SCREENWIDTH, SCREENHEIGHT);
    if (texture == nullptr)
    {
        I_Error("Error creating a %dx%d screen texture: %s", SCREENWIDTH, SCREENHEIGHT,
                SDL_GetError());
    }
    // The frame's pixels are opaque (or, never drawn, 0: black either way),
    // so copying them as they are shows the picture SDL's default blending
    // shows, without the renderer reading
    // back every window pixel it covers (a software GL spends a good part of
    // a frame's presentation on that read).
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
}

// The frame texture, except on the software renderer presenting by itself,
// which never reads it: there a frame's worth of memory would be made and
// cleared at start-up for nothing. It is made when first wanted (a frame
// shown through SDL, a screenshot).
static void CreateTextureUnlessLate()
{
    if (renderer_is_software && vid_direct_present)
    {
        if (texture != nullptr)
        {
            SDL_DestroyTexture(texture);
            texture = nullptr;
        }
        return;
    }
    CreateTexture();
}

// ---- Upscaled texture ----

void I_UpscaleFactors(int out_w, int out_h, int max_w, int max_h, int *wf, int *hf)
{
    int64_t w = out_w;
    int64_t h = out_h;
    const int64_t sw = SCREENWIDTH;
    const int64_t ah = actualheight;
    if (w * ah < h * sw)
    {
        h = w * ah / sw;
    }
    else
    {
        w = h * sw / ah;
    }

    int64_t width_factor = std::max<int64_t>((w + sw - 1) / sw, 1);
    int64_t height_factor = std::max<int64_t>((h + SCREENHEIGHT - 1) / SCREENHEIGHT, 1);
    const int64_t first_width_factor = width_factor;
    const int64_t first_height_factor = height_factor;

    // A maximum of 0 means the renderer knows no limit.
    if (max_w > 0)
    {
        while (width_factor > 0 && sw * width_factor > max_w)
        {
            --width_factor;
        }
    }
    if (max_h > 0)
    {
        while (height_factor > 0 && static_cast<int64_t>(SCREENHEIGHT) * height_factor > max_h)
        {
            --height_factor;
        }
    }
    if (width_factor <= 0 || height_factor <= 0)
    {
        I_Error("CreateUpscaledTexture: Can't create a texture big enough for the whole screen! "
                "Maximum texture size %dx%d",
                max_w, max_h);
    }

    if (vid_max_scaling_buffer_pixels < SCREENAREA)
    {
        I_Error("CreateUpscaledTexture: vid_max_scaling_buffer_pixels too small to create a "
                "texture buffer: %d < %d",
                vid_max_scaling_buffer_pixels, SCREENAREA);
    }
    while (width_factor * height_factor * SCREENAREA > vid_max_scaling_buffer_pixels)
    {
        if (width_factor > height_factor)
        {
            --width_factor;
        }
        else
        {
            --height_factor;
        }
    }

    if (width_factor != first_width_factor || height_factor != first_height_factor)
    {
        printf("CreateUpscaledTexture: Limited texture size to %dx%d (max %d pixels, max texture "
               "size %dx%d)\n",
               static_cast<int>(sw * width_factor),
               static_cast<int>(SCREENHEIGHT * height_factor), vid_max_scaling_buffer_pixels,
               max_w, max_h);
    }
    *wf = static_cast<int>(width_factor);
    *hf = static_cast<int>(height_factor);
}

// Smooth scaling draws the frame into texture_upscaled first; the software
// renderer never filters, so it draws straight into the window and the
// large target is not made at all.
static bool WantUpscaledTexture()
{
    return vid_smooth_scaling && !renderer_is_software;
}

void CreateUpscaledTexture(bool force)
{
    if (!WantUpscaledTexture())
    {
        if (texture_upscaled != nullptr)
        {
            SDL_DestroyTexture(texture_upscaled);
            texture_upscaled = nullptr;
        }
        upscale_width_factor = upscale_height_factor = 0;
        return;
    }
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0)
    {
        I_Error("Failed to get renderer output size: %s", SDL_GetError());
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0)
    {
        I_Error("CreateUpscaledTexture: SDL_GetRendererInfo() call failed: %s", SDL_GetError());
    }

    int wf = 0;
    int hf = 0;
    I_UpscaleFactors(w, h, info.max_texture_width, info.max_texture_height, &wf, &hf);
    if (!force && wf == upscale_width_factor && hf == upscale_height_factor)
    {
        return;
    }
    upscale_width_factor = wf;
    upscale_height_factor = hf;

    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Texture *upscaled = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_TARGET, SCREENWIDTH * wf,
                                              SCREENHEIGHT * hf);
    if (upscaled == nullptr)
    {
        I_Error("CreateUpscaledTexture: Failed to create a %dx%d texture: %s", SCREENWIDTH * wf,
                SCREENHEIGHT * hf, SDL_GetError());
    }
    if (texture_upscaled != nullptr)
    {
        SDL_DestroyTexture(texture_upscaled);
    }
    // Wholly covered by the opaque frame each time, so copied without
    // blending, like the frame texture.
    SDL_SetTextureBlendMode(upscaled, SDL_BLENDMODE_NONE);
    texture_upscaled = upscaled;
}

// ---- Window ----

void I_SetGrabMouseCallback(grabmouse_callback_t callback)
{
    mouse_grab_callback = callback;
}

void I_InitWindowTitle()
{
    if (screen == nullptr)
    {
        return;
    }
    const char *base = window_title != nullptr ? window_title : "";
    if (vid_window_title_short)
    {
        SDL_SetWindowTitle(screen, base);
        return;
    }
    char *title = M_StringJoin(base, " - ", video_package_string, nullptr);
    SDL_SetWindowTitle(screen, title);
    free(title);
}

void I_InitWindowIcon()
{
    if (screen == nullptr || icon_data == nullptr)
    {
        return;
    }
    SDL_Surface *surface = SDL_CreateRGBSurfaceFrom(
        const_cast<uint32_t *>(icon_data), icon_w, icon_h, 32, icon_w * 4, 0xff000000u,
        0x00ff0000u, 0x0000ff00u, 0x000000ffu);
    if (surface == nullptr)
    {
        return;
    }
    SDL_SetWindowIcon(screen, surface);
    SDL_FreeSurface(surface);
}

void CenterWindow(int *x, int *y, int width, int height)
{
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(vid_video_display, &bounds) < 0)
    {
        fprintf(stderr, "CenterWindow: Failed to read display bounds for display #%d!\n",
                vid_video_display);
        return;
    }
    const int spare_w = bounds.w - width;
    const int spare_h = bounds.h - height;
    *x = bounds.x + (spare_w < 2 ? 0 : spare_w / 2);
    *y = bounds.y + (spare_h < 2 ? 0 : spare_h / 2);
}

// The window's display, or vid_video_display where SDL cannot tell.
static int WindowDisplay()
{
    const int display = screen != nullptr ? SDL_GetWindowDisplayIndex(screen) : -1;
    return display >= 0 ? display : vid_video_display;
}

// The part of the screen a plain window at near may cover now (see
// I_UsableAreaNow); before the window exists, SDL's, read at start-up.
static bool UsableArea(const SDL_Rect &near, SDL_Rect *area)
{
    return I_UsableAreaNow(screen, WindowDisplay(), near, area) && area->w > 0 && area->h > 0;
}

// The place and size a plain window asked for at rect gets now: fitted into
// the usable area of the head it lies on, with the manager's frame as it
// is now; without an area, only centred on its display when it has no
// place yet.
static SDL_Rect FittedWindow(SDL_Rect rect)
{
    SDL_Rect area;
    if (UsableArea(rect, &area))
    {
        I_FitIntoArea(area, screen != nullptr ? I_WindowFrameNow(screen) : window_frame_t{0, 0, 0, 0}, &rect);
    }
    else if (rect.x == WINDOW_NO_PLACE || rect.y == WINDOW_NO_PLACE)
    {
        CenterWindow(&rect.x, &rect.y, rect.w, rect.h);
    }
    // Nowhere to centre it: the top left corner.
    if (rect.x == WINDOW_NO_PLACE || rect.y == WINDOW_NO_PLACE)
    {
        rect.x = rect.y = 0;
    }
    return rect;
}

// A full-screen window with no position yet is given the place that
// centres it on its display: the plain window's place for the way back.
static void PlaceFullscreenWindow(int w, int h)
{
    if (!I_SettingsHavePlace(vid_window_position_x, vid_window_position_y))
    {
        int cx = 0;
        int cy = 0;
        CenterWindow(&cx, &cy, w, h);
        vid_window_position_x = cx;
        vid_window_position_y = cy;
    }
}

void UpdateGrab()
{
    if (screensaver_mode)
    {
        mouse_grabbed = false;
        return;
    }
    const bool wanted = window_focused && usemouse && !nomouse && !nograbmouse_override &&
                        mouse_grab &&
                        (mouse_grab_callback == nullptr || mouse_grab_callback() != 0);
    if (wanted && !mouse_grabbed)
    {
        SDL_SetRelativeMouseMode(SDL_TRUE);
        SDL_GetRelativeMouseState(nullptr, nullptr);
    }
    else if (!wanted && mouse_grabbed)
    {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        SDL_GetRelativeMouseState(nullptr, nullptr);
        if (screen != nullptr)
        {
            SDL_WarpMouseInWindow(screen, menu_mouse_x_sdl, menu_mouse_y_sdl);
            menu_mouse_placed = {true, false, menu_mouse_x_sdl, menu_mouse_y_sdl, SDL_GetTicks()};
        }
        SDL_GetRelativeMouseState(nullptr, nullptr);
    }
    mouse_grabbed = wanted;
}

// Whether a window manager frames the window. With none (an X server
// alone, a kiosk) nothing sizes a full-screen window, so the game does;
// with one, a place or size asked for just before the full-screen request
// may land after it and leave the window framed, off the screen's top.
static bool WindowHasFrame()
{
    // A manager that ended leaves its frame's size on the window.
    if (!I_WindowManagerRuns(screen))
    {
        return false;
    }
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    return SDL_GetWindowBordersSize(screen, &top, &left, &bottom, &right) == 0 &&
           (top != 0 || left != 0 || bottom != 0 || right != 0);
}

// Going full screen, the window's state is kept for the way back: a
// maximised window's place and size are the manager's and are not the
// plain window's; a plain window's place is read unless it is still on
// its way back there from an earlier switch.
static void KeepWindowState()
{
    fullscreen_from_maximised = WindowMaximised();
    if (fullscreen_from_maximised || window_place_pending)
    {
        if (!window_place_known && I_SettingsHavePlace(vid_window_position_x, vid_window_position_y))
        {
            window_place_x = vid_window_position_x;
            window_place_y = vid_window_position_y;
            window_place_known = true;
        }
    }
    else
    {
        // Where the X server has the window: SDL takes a place asked for as
        // the window's own, also where the manager kept it elsewhere.
        SDL_Rect inside;
        if (I_XWindowRect(screen, &inside))
        {
            window_place_x = inside.x;
            window_place_y = inside.y;
        }
        else
        {
            SDL_GetWindowPosition(screen, &window_place_x, &window_place_y);
        }
        window_place_known = true;
    }
    window_place_pending = false;
    window_maximise_pending = false;
}

// Exclusive full screen sets the display mode SDL read when video started.
// After the screen changed its size (xrandr) SDL still holds that mode as
// the desktop's: it would set the screen back to the old size on the way
// in, and again on the way out and at quit. Exclusive full screen is then
// left out, and desktop full screen at the screen's size takes its place.
static bool ExclusiveKeepsScreenSize()
{
    SDL_DisplayMode desktop;
    SDL_Rect bounds;
    return SDL_GetDesktopDisplayMode(vid_video_display, &desktop) == 0 &&
           I_DisplayBoundsNow(screen, vid_video_display, &bounds) && bounds.w == desktop.w && bounds.h == desktop.h;
}

static bool InSdlExclusive()
{
    return (SDL_GetWindowFlags(screen) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN;
}

// Entering or leaving exclusive full screen, SDL sets a display mode: the
// screen's size as the player last set it is noted first and given back
// after (see i_screenkeep.h).
void I_SetFullscreenFlags(uint32_t flags)
{
    if (screen == nullptr)
    {
        return;
    }
    const bool exclusive_before = InSdlExclusive();
    const bool exclusive_after = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN;
    if (exclusive_before == exclusive_after)
    {
        SDL_SetWindowFullscreen(screen, flags);
        return;
    }
    // A mode SDL set since the last look is given back first.
    I_KeepScreenSize(screen);
    I_NoteScreenSize(screen);
    SDL_SetWindowFullscreen(screen, flags);
    I_KeepScreenSize(screen);
}

void I_WindowGoneAway()
{
    if (screen == nullptr)
    {
        return;
    }
    // SDL has set its desktop mode on the way (its own handling of the
    // event, before the game sees it).
    I_KeepScreenSize(screen);
    // Kept in exclusive full screen, the window would have SDL set the mode
    // it asked for when it went full screen (perhaps of a size the screen
    // no longer has) as it comes back; the desktop kind sets none. The
    // focus coming back returns it to exclusive full screen.
    if (InSdlExclusive())
    {
        I_SetFullscreenFlags(SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

uint32_t I_FullscreenFlag()
{
    return vid_fullscreen_exclusive && ExclusiveKeepsScreenSize() ? SDL_WINDOW_FULLSCREEN
                                                                   : SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// The plain window's way back from full screen: its size, and the place it
// had, fitted into the usable area of its head as it is now (the screen may
// have changed its size, a dock may have come, the place may come from a
// session on another screen); what is fitted is what is saved. The frame
// the manager puts back is taken in when the window is moved to its place
// (RestoreWindowPlace).
static void ReturnToPlainWindow(bool was_fullscreen)
{
    AdjustWindowSize();
    if (!was_fullscreen)
    {
        SDL_SetWindowSize(screen, vid_window_width, vid_window_height);
        return;
    }
    SDL_Rect rect = window_place_known
                        ? SDL_Rect{window_place_x, window_place_y, vid_window_width, vid_window_height}
                        : I_SavedWindowRect(vid_window_position_x, vid_window_position_y, vid_window_width,
                                            vid_window_height);
    SDL_Rect area;
    if (UsableArea(rect, &area))
    {
        I_FitIntoArea(area, window_frame_t{0, 0, 0, 0}, &rect);
        vid_window_width = rect.w;
        vid_window_height = rect.h;
    }
    window_place_known = rect.x != WINDOW_NO_PLACE && rect.y != WINDOW_NO_PLACE;
    window_place_x = window_place_known ? rect.x : 0;
    window_place_y = window_place_known ? rect.y : 0;
    SDL_SetWindowSize(screen, vid_window_width, vid_window_height);
}

void I_ApplyFullscreen()
{
    if (screen == nullptr)
    {
        return;
    }
    const bool was_fullscreen = (SDL_GetWindowFlags(screen) & SDL_WINDOW_FULLSCREEN) != 0;
    if (vid_fullscreen && !was_fullscreen)
    {
        KeepWindowState();
    }
    const bool framed = WindowHasFrame();
    const Uint32 fullscreen_flag = I_FullscreenFlag();
    if (vid_fullscreen_exclusive && (fullscreen_flag == SDL_WINDOW_FULLSCREEN || !vid_fullscreen))
    {
        // Exclusive full screen takes the display's current mode. It is
        // chosen as the window's full-screen mode rather than through the
        // window's size: under a manager a size asked for just before the
        // full-screen request may land after it (see WindowHasFrame).
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(vid_video_display, &mode) == 0)
        {
            SDL_SetWindowDisplayMode(screen, &mode);
            if (!framed || !vid_fullscreen)
            {
                SDL_SetWindowSize(screen, mode.w, mode.h);
            }
        }
    }
    Uint32 flags = 0;
    SDL_Rect bounds;
    if (vid_fullscreen)
    {
        flags = fullscreen_flag;
        // Placed on the head it is on (and sized to it) first when no
        // manager will, for either kind (see SetVideoMode). The screen may
        // have changed its size since video started, and SDL's bounds may
        // not know it.
        if (!was_fullscreen && !framed && HeadBoundsNow(WindowRectNow(), &bounds))
        {
            SDL_SetWindowPosition(screen, bounds.x, bounds.y);
            if (flags == SDL_WINDOW_FULLSCREEN_DESKTOP)
            {
                SDL_SetWindowSize(screen, bounds.w, bounds.h);
            }
        }
    }
    I_SetFullscreenFlags(flags);
    I_InitWindowIcon();
    // Without a manager (it may have ended since) nothing maximises.
    if (!vid_fullscreen && was_fullscreen && fullscreen_from_maximised && I_WindowManagerRuns(screen))
    {
        // SDL asks the manager to drop the maximised state with full
        // screen when its own record of that state was lost on the way.
        SDL_MaximizeWindow(screen);
        window_maximise_pending = true;
        window_place_since = SDL_GetTicks();
        return;
    }
    if (!vid_fullscreen)
    {
        if ((SDL_GetWindowFlags(screen) & SDL_WINDOW_MAXIMIZED) == 0)
        {
            ReturnToPlainWindow(was_fullscreen);
        }
        else if (was_fullscreen && !window_place_known &&
                 I_SettingsHavePlace(vid_window_position_x, vid_window_position_y))
        {
            window_place_x = vid_window_position_x;
            window_place_y = vid_window_position_y;
            window_place_known = true;
        }
        if (was_fullscreen)
        {
            window_place_pending = window_place_known;
            window_place_fitted = false;
            window_place_since = SDL_GetTicks();
        }
    }
}

bool I_WindowPlaceSettled()
{
    if (screen == nullptr || vid_fullscreen || window_place_pending || WindowMaximised())
    {
        return false;
    }
    return (SDL_GetWindowFlags(screen) & SDL_WINDOW_FULLSCREEN) == 0;
}

bool I_WindowSizePlain()
{
    if (screen == nullptr || vid_fullscreen || WindowMaximised())
    {
        return false;
    }
    return (SDL_GetWindowFlags(screen) & SDL_WINDOW_FULLSCREEN) == 0;
}

// The window, settled after its start or after leaving full screen (no
// resize for vid_resize_delay ms), goes to its place. A window manager may
// still move it there once more (to where it kept the window before the
// switch), so the place is watched for a while.
// SDL still counts the window maximised: its manager may have ended (and
// with it the maximised state) a moment ago, leaving the window at the
// maximised place and size until ManagerEnded gives it its own back.
static bool SdlCountsMaximised()
{
    return (SDL_GetWindowFlags(screen) & SDL_WINDOW_MAXIMIZED) != 0;
}

static void RestoreWindowPlace()
{
    if (!window_place_pending)
    {
        return;
    }
    const uint64_t now = SDL_GetTicks();
    if (now > static_cast<uint64_t>(window_place_since) + WINDOW_PLACE_WATCH_MS)
    {
        // What is saved is where the X server has the window once settled:
        // a manager may have kept it from the place asked for, and SDL
        // takes a place asked for as the window's own. A window SDL still
        // counts maximised is not at a place of its own either: its manager
        // may just have ended and left it at the maximised place.
        window_place_pending = false;
        SDL_Rect inside;
        if (!ManagerSizedWindow() && !SdlCountsMaximised() && I_XWindowRect(screen, &inside))
        {
            vid_window_position_x = inside.x;
            vid_window_position_y = inside.y;
        }
        return;
    }
    if (ManagerSizedWindow() || SdlCountsMaximised() ||
        now <= static_cast<uint64_t>(window_place_since) + std::max(vid_resize_delay, 0))
    {
        return;
    }
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(screen, &x, &y);
    if (!window_place_fitted || x != window_place_x || y != window_place_y)
    {
        // Fitted with the frame the manager has put around the window by
        // now (none yet when the place was chosen), so that its title bar
        // is on screen and clear of docks too. The size fitted is the
        // plain window's own: the window may still have the size a
        // manager gave it maximised, which is never to be saved as its own.
        const int w = vid_window_width;
        const int h = vid_window_height;
        const SDL_Rect rect = FittedWindow({window_place_x, window_place_y, w, h});
        window_place_fitted = true;
        window_place_x = rect.x;
        window_place_y = rect.y;
        if (rect.w != w || rect.h != h)
        {
            vid_window_width = rect.w;
            vid_window_height = rect.h;
            SDL_SetWindowSize(screen, rect.w, rect.h);
        }
    }
    if (x != window_place_x || y != window_place_y)
    {
        SDL_SetWindowPosition(screen, window_place_x, window_place_y);
    }
    // The place the window is brought back to is the plain window's place,
    // also while it is still on its way: SDL may take the move as already
    // known and report no move event, and it may take a place the manager
    // has not yet settled (the window still offset by the frame) for the
    // move's result.
    vid_window_position_x = window_place_x;
    vid_window_position_y = window_place_y;
}

// Whether a window manager ran when last looked, and when that was.
static bool manager_ran = true;
static uint32_t manager_checked_at = 0;
constexpr uint32_t MANAGER_CHECK_MS = 500;

// The manager ended and none took its place: what it left on the window
// would misplace it (see I_ForgetEndedManager), and a window it held
// maximised stays at the maximised size with nothing to restore it, so it
// goes back to the plain window's place and size.
static void ManagerEnded()
{
    const Uint32 flags = SDL_GetWindowFlags(screen);
    I_ForgetEndedManager(screen);
    window_maximise_pending = false;
    if ((flags & SDL_WINDOW_FULLSCREEN) == 0 && (flags & SDL_WINDOW_MAXIMIZED) != 0)
    {
        SDL_Rect rect =
            I_SavedWindowRect(vid_window_position_x, vid_window_position_y, vid_window_width, vid_window_height);
        SDL_Rect area;
        if (UsableArea(rect, &area))
        {
            I_FitIntoArea(area, window_frame_t{0, 0, 0, 0}, &rect);
        }
        if (rect.x == WINDOW_NO_PLACE || rect.y == WINDOW_NO_PLACE)
        {
            rect.x = rect.y = 0;
        }
        I_XPlaceWindow(screen, rect);
    }
}

// The X screen's size at the last look (0: not looked yet).
static int followed_screen_w = 0;
static int followed_screen_h = 0;

// The window goes to a place of ours once settled (RestoreWindowPlace).
static void SendWindowTo(int x, int y)
{
    window_place_x = x;
    window_place_y = y;
    window_place_known = true;
    window_place_pending = true;
    window_place_fitted = false;
    window_place_since = SDL_GetTicks();
}

// The screen changed its size (xrandr): a plain window is fitted into its
// head's usable area as it is now, as at start and on the way back from
// full screen; neither the X server nor every manager keeps it on screen.
static void FitToChangedScreen()
{
    int w = 0;
    int h = 0;
    if (!I_XScreenSizeNow(screen, &w, &h) || (w == followed_screen_w && h == followed_screen_h))
    {
        return;
    }
    const bool changed = followed_screen_w != 0;
    followed_screen_w = w;
    followed_screen_h = h;
    if (!changed || !I_WindowSizePlain())
    {
        return;
    }
    // A window still on its way to its place is fitted at that place.
    const SDL_Rect now = window_place_pending
                             ? SDL_Rect{window_place_x, window_place_y, vid_window_width, vid_window_height}
                             : WindowRectNow();
    const SDL_Rect fitted = FittedWindow(now);
    if (SDL_RectEquals(&now, &fitted) == SDL_TRUE)
    {
        return;
    }
    if (fitted.w != now.w || fitted.h != now.h)
    {
        vid_window_width = fitted.w;
        vid_window_height = fitted.h;
        SDL_SetWindowSize(screen, fitted.w, fitted.h);
    }
    SendWindowTo(fitted.x, fitted.y);
    window_place_fitted = true;
}

// A manager may move a settled plain window and have SDL report the move
// at a place the window does not have, or not at all: the place kept is
// where the X server has the window, while the window has its plain size
// (a manager maximising it moves it first).
static void KeepPlaceAsOnServer()
{
    SDL_Rect inside;
    if (I_WindowPlaceSettled() && I_XWindowRect(screen, &inside) && inside.w == vid_window_width &&
        inside.h == vid_window_height)
    {
        vid_window_position_x = inside.x;
        vid_window_position_y = inside.y;
    }
}

// A full-screen window that does not cover its head as the head is now
// (the screen changed its size) is made to: placed there directly where
// no manager runs, else, once the manager has had a look's time to do it
// itself and has not (icewm leaves full-screen windows at their size),
// the manager is asked to put it full screen anew, once for each size the
// head takes while the window does not cover it, so that a manager with
// an idea of its own is not asked without end. What decides is what the window is on the X server.
static bool fullscreen_short_seen = false;
static SDL_Rect fullscreen_asked_for = {0, 0, 0, 0};

static void FollowWithFullscreen(bool manager)
{
    SDL_Rect bounds;
    SDL_Rect inside;
    const bool short_of_head = (SDL_GetWindowFlags(screen) & SDL_WINDOW_FULLSCREEN) != 0 &&
                               I_XWindowRect(screen, &inside) && HeadBoundsNow(inside, &bounds) &&
                               SDL_RectEquals(&bounds, &inside) == SDL_FALSE;
    const bool seen_before = fullscreen_short_seen;
    fullscreen_short_seen = short_of_head;
    if (!short_of_head)
    {
        fullscreen_asked_for = {0, 0, 0, 0};
        return;
    }
    if (!manager)
    {
        I_XPlaceWindow(screen, bounds);
    }
    else if (seen_before && SDL_RectEquals(&bounds, &fullscreen_asked_for) == SDL_FALSE)
    {
        fullscreen_asked_for = bounds;
        I_XAskFullscreenAgain(screen);
    }
}

// On an X server without a window manager nothing sizes a full-screen
// window to its head when the screen changes its size (xrandr), so the
// game does; it fits a plain window into the changed screen, and it
// notices a manager that ends. Looked at twice a second.
static void FollowXServer()
{
    const uint32_t now = SDL_GetTicks();
    if (now - manager_checked_at < MANAGER_CHECK_MS)
    {
        return;
    }
    manager_checked_at = now;
    const bool manager = I_WindowManagerRuns(screen);
    if (manager_ran && !manager)
    {
        ManagerEnded();
    }
    manager_ran = manager;
    FitToChangedScreen();
    KeepPlaceAsOnServer();
    FollowWithFullscreen(manager);
}

static void LeaveProbedSoftwareRenderer(Uint32 extra_flags);

void I_SetVSync()
{
    if (renderer != nullptr && probe_chose_software && vid_vsync)
    {
        LeaveProbedSoftwareRenderer(SDL_RENDERER_PRESENTVSYNC);
        return;
    }
    if (renderer != nullptr)
    {
        SDL_RenderSetVSync(renderer, vid_vsync ? 1 : 0);
        renderer_vsync = vid_vsync != 0;
    }
}

void I_SetLoadingDiskIcon()
{
    disk_lump_name = M_CheckParm("-cdrom") > 0 ? "STCDROM" : "STDISK";
    vid_diskicon = ClampInt(vid_diskicon, 0, 2);
    loading_disk_xoffs = WIDESCREENDELTA + 304;
    loading_disk_yoffs = vid_diskicon == 2 ? 0 : 184;
}

// ---- Start-up ----

// The window-size and mode switches; a later one in this order overrides an
// earlier one.
static void ReadVideoSwitches()
{
    noblit = M_CheckParm("-noblit") > 0;
    nograbmouse_override = M_CheckParm("-nograbmouse") > 0;
    if (M_CheckParm("-window") > 0 || M_CheckParm("-nofullscreen") > 0)
    {
        vid_fullscreen = 0;
    }
    if (M_CheckParm("-fullscreen") > 0)
    {
        vid_fullscreen = 1;
    }
    nomouse = M_CheckParm("-nomouse") > 0;

    int side = 0;
    int i = M_CheckParmWithArgs("-width", 1);
    if (i > 0 && ParseWindowSide(myargv[i + 1], &side))
    {
        vid_window_width = side;
        derive_window_side = 1;
        vid_fullscreen = 0;
    }
    i = M_CheckParmWithArgs("-height", 1);
    if (i > 0 && ParseWindowSide(myargv[i + 1], &side))
    {
        vid_window_height = side;
        derive_window_side = 2;
        vid_fullscreen = 0;
    }
    i = M_CheckParmWithArgs("-geometry", 1);
    if (i > 0)
    {
        int w = 0;
        int h = 0;
        char mode = 'w';  // "f" after the size: full screen
        if (sscanf(myargv[i + 1], "%ix%i%c", &w, &h, &mode) >= 2)
        {
            if (w >= 1 && h >= 1 && w <= MAX_WINDOW_SIDE && h <= MAX_WINDOW_SIDE)
            {
                vid_window_width = w;
                vid_window_height = h;
                derive_window_side = 0;
                vid_fullscreen = mode == 'f';
            }
            else
            {
                fprintf(stderr, "I_InitGraphics: Ignoring bad window size '%s'\n", myargv[i + 1]);
            }
        }
    }
    i = M_CheckParmWithArgs("-display", 1);
    if (i > 0)
    {
        const int display = atoi(myargv[i + 1]);
        if (display >= 0)
        {
            vid_video_display = display;
        }
    }

    static const char *const scale_switches[] = {"-1", "-2", "-3", "-4", "-5", "-6"};
    for (int factor = 1; factor <= 6; ++factor)
    {
        if (M_CheckParm(scale_switches[factor - 1]) > 0)
        {
            vid_window_width = 320 * factor;
            vid_window_height = (vid_aspect_ratio_correct ? 240 : 200) * factor;
            derive_window_side = 0;
            vid_fullscreen = 0;
            break;
        }
    }
}

// "-width" or "-height" alone: the other side follows the picture's aspect.
static void DeriveWindowSide()
{
    if (derive_window_side == 1)
    {
        vid_window_height = ClampWindowSide(static_cast<int64_t>(vid_window_width) *
                                            actualheight / SCREENWIDTH);
    }
    else if (derive_window_side == 2)
    {
        vid_window_width = ClampWindowSide(static_cast<int64_t>(vid_window_height) *
                                           SCREENWIDTH / actualheight);
    }
    derive_window_side = 0;
}

// Integer scaling as set, except where the window is smaller than the
// picture: SDL would then show it at scale 1 and cut it off, so it is
// scaled down to fit instead. Checked again whenever the window's size
// changes.
static void ApplyIntegerScale()
{
    int lw = 0;
    int lh = 0;
    int ow = 0;
    int oh = 0;
    SDL_RenderGetLogicalSize(renderer, &lw, &lh);
    const bool fits = SDL_GetRendererOutputSize(renderer, &ow, &oh) == 0 && lw > 0 && lh > 0 &&
                      ow >= lw && oh >= lh;
    SDL_RenderSetIntegerScale(renderer, vid_integer_scaling && fits ? SDL_TRUE : SDL_FALSE);
}

static void SetLogicalSize(int width, int height)
{
    SDL_RenderSetLogicalSize(renderer, width, height);
    ApplyIntegerScale();
}

// The software renderer's flags (it keeps no vsync).
constexpr Uint32 SOFTWARE_RENDERER_FLAGS = SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE;

static void SetLogicalSizeFromSettings()
{
    if (vid_aspect_ratio_correct || vid_integer_scaling)
    {
        SetLogicalSize(SCREENWIDTH, actualheight);
    }
    else
    {
        SetLogicalSize(0, 0);
    }
}

// Destroying the renderer destroys every texture made with it.
static void DestroyRenderer()
{
    if (renderer == nullptr)
    {
        return;
    }
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    texture = nullptr;
    texture_upscaled = nullptr;
    curpane = nullptr;
    I_ForgetColorPanes();
}

// The OpenGL driver of SDL's that a renderer with these flags is made on
// first: the one SDL_RENDER_DRIVER names, else the first of SDL's list
// that has the flags; empty for the software renderer (or none at all).
static std::string GlDriverFor(Uint32 flags)
{
    if ((flags & SDL_RENDERER_SOFTWARE) != 0)
    {
        return {};
    }
    const char *hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    std::string name = hint != nullptr ? hint : "";
    for (int i = 0; name.empty() && i < SDL_GetNumRenderDrivers(); ++i)
    {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && (info.flags & flags) == flags)
        {
            name = info.name;
        }
    }
    return name.rfind("opengl", 0) == 0 ? name : std::string();
}

// The OpenGL driver the window was made for (its flag and context
// attributes), empty for a window made without OpenGL.
static std::string window_gl_driver;

// An OpenGL renderer made for a window that was not made for it makes the
// window anew, and SDL shows the new one waiting for the window manager
// with no limit: a manager slow to answer (or stopped) would hold the game
// there. A window made with the flag and attributes the driver asks for is
// kept as it is.
static void PrepareGlWindow(const std::string &driver)
{
    if (driver == "opengles2")
    {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
    else if (driver == "opengl")
    {
        SDL_GL_ResetAttributes();
    }
}

static bool WindowShown()
{
    return (SDL_GetWindowFlags(screen) & SDL_WINDOW_HIDDEN) == 0;
}

// Shows the window through the bounded showing; one the manager does not
// show in time is asked for again for a while (AskAgainToShow).
static void ShowWindowBounded();

// The window's renderer with these flags (any existing one is destroyed
// first), falling back to the software renderer when another cannot be
// made; then its logical size, a black window, the panes, the frame texture
// and the upscaled texture. The frame buffer is made anew only with
// new_frame_buffer, so a renderer can be swapped under a running game.
// A shown window that the renderer would make anew is hidden first, so
// that SDL makes the new one hidden, and shown again afterwards through
// the bounded showing; the screen's size is kept through the display modes
// SDL sets as an exclusive full-screen window goes and comes back.
static void CreateRenderer(Uint32 flags, bool new_frame_buffer)
{
    DestroyRenderer();
    const std::string driver = GlDriverFor(flags);
    const bool shown = WindowShown();
    const bool remade = !driver.empty() && driver != window_gl_driver;
    if (shown && remade)
    {
        I_KeepScreenSize(screen);
        I_NoteScreenSize(screen);
        SDL_HideWindow(screen);
    }
    renderer = SDL_CreateRenderer(screen, -1, flags);
    if (renderer == nullptr && (flags & SDL_RENDERER_SOFTWARE) == 0)
    {
        renderer = SDL_CreateRenderer(screen, -1, flags | SDL_RENDERER_SOFTWARE);
        if (renderer != nullptr)
        {
            vid_force_software_renderer = 1;
        }
    }
    if (renderer == nullptr)
    {
        I_Error("Error creating renderer for screen window: %s", SDL_GetError());
    }
    if ((SDL_GetWindowFlags(screen) & SDL_WINDOW_OPENGL) == 0)
    {
        window_gl_driver.clear();
    }
    else if (remade)
    {
        window_gl_driver = driver;
    }
    // Also where SDL hid the window on its way to an OpenGL driver that
    // failed and left it hidden.
    if (shown && !WindowShown())
    {
        ShowWindowBounded();
        I_KeepScreenSize(screen);
    }
    renderer_vsync = (flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_RendererInfo info;
    renderer_is_software = SDL_GetRendererInfo(renderer, &info) == 0 &&
                           (info.flags & SDL_RENDERER_SOFTWARE) != 0;

    SetLogicalSizeFromSettings();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    I_ForgetWindowBars();

    if (new_frame_buffer)
    {
        I_FreeFrameBuffer();
    }
    I_SetColorPanes(new_frame_buffer);
    ChooseTextureFormat();
    CreateTextureUnlessLate();
    upscale_width_factor = upscale_height_factor = 0;
    CreateUpscaledTexture(true);
}

// False for SDL's drivers that show nothing (dummy, offscreen): they have
// only the software renderer and no display to settle.
static bool DriverShowsWindows()
{
    const char *driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && strcmp(driver, "dummy") != 0 && strcmp(driver, "offscreen") != 0;
}

// Whether the start-up times the software renderer against SDL's first
// choice. A renderer named by SDL_RENDER_DRIVER or the configuration is kept
// as chosen; smooth scaling and vsync need an accelerated renderer; the
// dummy and off-screen drivers only have the software one.
static bool ProbeWanted(Uint32 flags)
{
    if (!vid_probe_presentation || vid_force_software_renderer || vid_smooth_scaling ||
        (flags & SDL_RENDERER_PRESENTVSYNC) != 0)
    {
        return false;
    }
    const char *hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (hint != nullptr && hint[0] != '\0')
    {
        return false;
    }
    return DriverShowsWindows();
}

static void PresentFrame();

// Frames shown on each renderer the probe tries: PROBE_WARMUP untimed
// (a software GL compiles its shaders and sets up its threads in the first
// few, which take several times a settled frame), then up to PROBE_FRAMES
// timed one by one; the fastest counts, since a busy machine only ever
// makes a frame slower.
constexpr int PROBE_WARMUP = 3;
constexpr int PROBE_FRAMES = 8;
// Timed frames shown before the probe may give up on a renderer.
constexpr int PROBE_MIN_FRAMES = 3;

// Longest the probe may add to the start-up. A machine busy enough to
// need longer cannot time the renderers fairly anyway.
constexpr double PROBE_BUDGET_MS = 250;

// Microseconds the current renderer takes to show one frame of the (black)
// frame buffer, presented exactly as the game presents its frames. Stops
// early once PROBE_MIN_FRAMES frames have been timed and none was shorter
// than give_up_us (0: never), a time that cannot win any more, or once the
// performance counter passes deadline after at least one timed frame
// (*cut set then).
static double TimePresentation(double give_up_us, uint64_t deadline, bool *cut)
{
    for (int i = 0; i < PROBE_WARMUP && SDL_GetPerformanceCounter() < deadline; ++i)
    {
        PresentFrame();
    }
    const double ticks_per_us = static_cast<double>(SDL_GetPerformanceFrequency()) / 1e6;
    double best = 0;
    for (int frame = 0; frame < PROBE_FRAMES; ++frame)
    {
        const uint64_t start = SDL_GetPerformanceCounter();
        PresentFrame();
        const uint64_t end = SDL_GetPerformanceCounter();
        const double us = static_cast<double>(end - start) / ticks_per_us;
        best = frame == 0 || us < best ? us : best;
        if (give_up_us > 0 && frame + 1 >= PROBE_MIN_FRAMES && best > give_up_us)
        {
            break;
        }
        if (end >= deadline && frame + 1 < PROBE_FRAMES)
        {
            *cut = true;
            break;
        }
    }
    return best;
}

static bool probe_ran = false;

bool I_PresentationProbed()
{
    return probe_ran;
}

// Where the probe's outcome holds: this driver on this display.
static std::string ProbePlace()
{
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(vid_video_display, &mode) != 0)
    {
        mode.w = mode.h = 0;
    }
    return I_ProbePlace(SDL_GetCurrentVideoDriver(), vid_video_display,
                        SDL_GetDisplayName(vid_video_display), mode.w, mode.h);
}

// Where SDL's own choice draws in software too (a GL driver without a
// graphics processor: virtual machines, remote desktops, X servers in
// memory), the software renderer with our own stretch straight into the
// window can show frames faster. Both are timed on a few frames and the
// faster is kept; SDL's choice unless the software renderer is clearly
// faster. The software renderer is timed first, since making it again
// costs little and an accelerated context much. The outcome is kept in the
// configuration, and later starts on the same driver and display take it
// without timing anything; a probe cut short by its time budget is kept
// only when its outcome is beyond doubt, and otherwise the next start tries
// again.
static void ChooseRendererByProbe(Uint32 flags)
{
    const std::string place = ProbePlace();
    bool remembered_software = false;
    probe_ran = false;
    if (I_RecallProbe(place, &remembered_software))
    {
        CreateRenderer(remembered_software ? SOFTWARE_RENDERER_FLAGS : flags, true);
        probe_chose_software = remembered_software;
        return;
    }
    probe_ran = true;
    CreateRenderer(SOFTWARE_RENDERER_FLAGS, true);
    // What the probe adds to the start-up: the first renderer (its window
    // shown, the frame buffer made) is needed anyway.
    const uint64_t start = SDL_GetPerformanceCounter();
    const uint64_t deadline =
        start + static_cast<uint64_t>(PROBE_BUDGET_MS / 1000.0 *
                                      static_cast<double>(SDL_GetPerformanceFrequency()));
    bool cut = false;
    const double software_us = TimePresentation(0, deadline, &cut);
    CreateRenderer(flags, false);
    if (renderer_is_software)
    {
        I_RememberProbe(place, false);
        return;
    }
    const double other_us = TimePresentation(software_us * 2, deadline, &cut);
    SDL_RendererInfo info;
    const char *name = SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "default";
    const bool software = I_SoftwarePresentsFaster(software_us, other_us);
    if (software)
    {
        CreateRenderer(SOFTWARE_RENDERER_FLAGS, false);
        probe_chose_software = true;
    }
    const bool kept = I_ProbeOutcomeKept(cut, software ? software_us : 0, other_us);
    if (kept)
    {
        I_RememberProbe(place, software);
    }
    const double probe_ms = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                            static_cast<double>(SDL_GetPerformanceFrequency());
    printf("I_InitGraphics: a frame takes %.2f ms with the %s renderer, %.2f ms with the "
           "software renderer: using the %s renderer (probe %.0f ms%s)\n",
           other_us / 1000.0, name, software_us / 1000.0, software ? "software" : name, probe_ms,
           !cut ? "" : kept ? ", cut short: kept" : ", cut short: not kept");
}

bool I_SoftwarePresentsFaster(double software_us, double other_us)
{
    return software_us > 0 && other_us > 0 && software_us * 1.05 < other_us;
}

// Software frames this many times faster than the other renderer's fastest
// timed frame (even one not warmed up) leave no doubt.
constexpr double PROBE_BEYOND_DOUBT = 10;

bool I_ProbeOutcomeKept(bool cut, double software_us, double other_us)
{
    return !cut || (software_us > 0 && other_us > software_us * PROBE_BEYOND_DOUBT);
}

bool I_ProbeChoseSoftware()
{
    return probe_chose_software;
}

// Smooth scaling and vsync, switched on in the menu, need the renderer the
// probe passed over; extra_flags adds vsync.
static void LeaveProbedSoftwareRenderer(Uint32 extra_flags)
{
    if (!probe_chose_software)
    {
        return;
    }
    probe_chose_software = false;
    CreateRenderer(default_renderer_flags | extra_flags, false);
}

// Window, renderer, textures and panes.
// A window the manager did not show in time at the start is asked for again
// once a second (a manager still starting up may have dropped the request)
// until it is shown, for a minute at the most.
constexpr Uint64 SHOW_ASKED_FOR_MS = 60000;
static Uint64 show_asked_until = 0;
static Uint64 show_asked_at = 0;

static void AskAgainToShow()
{
    const Uint64 now = SDL_GetTicks64();
    if (now < show_asked_at + 1000)
    {
        return;
    }
    show_asked_at = now;
    if (now > show_asked_until || !I_AskAgainToShow(screen))
    {
        show_asked_until = 0;
    }
}

static void ShowWindowBounded()
{
    if (!I_ShowWindowBounded(screen))
    {
        show_asked_until = SDL_GetTicks64() + SHOW_ASKED_FOR_MS;
        show_asked_at = SDL_GetTicks64();
    }
}

// The OpenGL driver the start makes its first renderer on other than the
// software one: none where the software renderer is forced, or where the
// probe's outcome kept for this place is the software renderer (a window
// made for OpenGL loads the whole OpenGL stack), or on a driver without
// windows to show.
static std::string StartGlDriver(Uint32 flags)
{
    if (!DriverShowsWindows())
    {
        return {};
    }
    bool software = false;
    if (ProbeWanted(flags) && I_RecallProbe(ProbePlace(), &software) && software)
    {
        return {};
    }
    return GlDriverFor(flags);
}

// Whether a head of the X screen is part of vid_video_display, whose mode
// exclusive full screen keeps: always where SDL sees one display (a screen
// split into monitors, or joined from several screens); where it sees one
// for each output, only that display's own head, so that no other display
// is given its mode.
static bool HeadOfVideoDisplay(const SDL_Rect &head)
{
    if (SDL_GetNumVideoDisplays() <= 1)
    {
        return true;
    }
    SDL_Rect bounds;
    const SDL_Point centre = {head.x + head.w / 2, head.y + head.h / 2};
    return SDL_GetDisplayBounds(vid_video_display, &bounds) == 0 && SDL_PointInRect(&centre, &bounds) == SDL_TRUE;
}

static void SetVideoMode(const SDL_DisplayMode &mode)
{
    const int r = ClampedResolution();
    int w = vid_window_width;
    int h = vid_window_height;
    Uint32 window_flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (vid_fullscreen)
    {
        if (vid_fullscreen_exclusive)
        {
            window_flags |= SDL_WINDOW_FULLSCREEN;
            w = mode.w;
            h = mode.h;
        }
        else
        {
            window_flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
    }
    // A plain window is made hidden, fitted into the usable area of the
    // head its saved place lies on as SDL read the displays at start-up,
    // then fitted again with the X server's view once the window can ask
    // it (the screen as it is now, and heads SDL may see as one display)
    // before it is shown. What is fitted is saved: the size the window
    // really has.
    const SDL_Rect saved = I_SavedWindowRect(vid_window_position_x, vid_window_position_y, w, h);
    int x = 0;
    int y = 0;
    if (vid_fullscreen)
    {
        PlaceFullscreenWindow(w, h);
        x = vid_window_position_x;
        y = vid_window_position_y;
    }
    else
    {
        const SDL_Rect start = FittedWindow(saved);
        x = start.x;
        y = start.y;
        w = start.w;
        h = start.h;
        window_flags |= SDL_WINDOW_HIDDEN;
    }

    // A full-screen-desktop window is made at the display's own size: with
    // no window manager (kiosks, some remote desktops, an X server alone)
    // nothing resizes it, while SDL already counts it at the display's size
    // and would fit the picture to that.
    // An exclusive one is made at the display's place for the same reason.
    SDL_Rect bounds;
    if (vid_fullscreen && SDL_GetDisplayBounds(vid_video_display, &bounds) == 0 && bounds.w > 0 &&
        bounds.h > 0)
    {
        x = bounds.x;
        y = bounds.y;
        if (!vid_fullscreen_exclusive)
        {
            w = bounds.w;
            h = bounds.h;
        }
    }

    bool manager_late = false;
    show_asked_until = 0;
    // A new window is shown only once its size hints, title and icon are
    // set: SDL sets a minimum size by moving and sizing the window too,
    // and a manager that has just put a window full screen and gets that
    // move may leave it inside a frame it no longer draws, offset by the
    // title bar it had.
    Uint32 renderer_flags = SDL_RENDERER_TARGETTEXTURE;
    if (vid_vsync && ((!singletics && mode.refresh_rate > 0) || demowarp))
    {
        renderer_flags |= SDL_RENDERER_PRESENTVSYNC;
    }
    if (vid_force_software_renderer)
    {
        vid_vsync = 0;
        renderer_flags = SOFTWARE_RENDERER_FLAGS;
    }
    bool made_now = false;
    if (screen == nullptr)
    {
        // Made for the OpenGL driver the start makes a renderer on, if it
        // makes one (see PrepareGlWindow); a system where such a window
        // cannot be made gets one without OpenGL.
        const std::string driver = StartGlDriver(renderer_flags);
        if (!driver.empty())
        {
            PrepareGlWindow(driver);
            screen = I_CreateWindowBounded("", x, y, w, h, window_flags | SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
            window_gl_driver = screen != nullptr ? driver : std::string();
        }
        if (screen == nullptr)
        {
            screen = I_CreateWindowBounded("", x, y, w, h, window_flags | SDL_WINDOW_HIDDEN);
        }
        if (screen == nullptr)
        {
            I_Error("Error creating window for video startup: %s", SDL_GetError());
        }
        made_now = true;
        I_WatchScreenSize(screen);
    }
    // Full screen covers the monitor the saved place lies on, as the X
    // server lists the screen's monitors (SDL may see several as one
    // display, whose bounds it was made at): the window, still hidden, goes
    // there first, where a manager puts it full screen and where without
    // one it stays. Exclusive full screen too (left over the whole display
    // it would be followed to the first head it covers), where that head
    // is part of the display whose mode it keeps (HeadOfVideoDisplay).
    SDL_Rect head;
    if (made_now && vid_fullscreen && I_HeadBoundsNow(screen, saved, &head) &&
        (head.x != x || head.y != y || head.w != w || head.h != h) &&
        (!vid_fullscreen_exclusive || HeadOfVideoDisplay(head)))
    {
        I_XPlaceWindow(screen, head);
    }
    // The screen's size as the window is fitted into it: a change from here
    // on, however early, is followed (FitToChangedScreen).
    if (!I_XScreenSizeNow(screen, &followed_screen_w, &followed_screen_h))
    {
        followed_screen_w = followed_screen_h = 0;
    }
    // A window manager puts its frame, not the window, at the place asked
    // for at creation, while SDL reports and takes later places as the
    // window's own: once settled, the window is moved to the place so that
    // the place saved and restored stays the same from start to start.
    if (!vid_fullscreen)
    {
        const SDL_Rect fitted = FittedWindow(saved);
        if (fitted.w != w || fitted.h != h)
        {
            SDL_SetWindowSize(screen, fitted.w, fitted.h);
        }
        if (fitted.x != x || fitted.y != y)
        {
            SDL_SetWindowPosition(screen, fitted.x, fitted.y);
        }
        vid_window_position_x = fitted.x;
        vid_window_position_y = fitted.y;
        vid_window_width = fitted.w;
        vid_window_height = fitted.h;
        SendWindowTo(fitted.x, fitted.y);
    }
    I_PassOverGoneWindows(screen);
    SDL_SetWindowMinimumSize(screen, SCREENWIDTH / r, actualheight / r);
    I_InitWindowTitle();
    I_InitWindowIcon();
    if (made_now)
    {
        manager_late = !I_ShowWindowBounded(screen);
    }
    manager_ran = I_WindowManagerRuns(screen);
    manager_checked_at = SDL_GetTicks();

    default_renderer_flags = renderer_flags;
    probe_chose_software = false;
    probe_ran = false;
    if (manager_late)
    {
        // A manager that has not shown the window in time leaves nothing
        // to time the renderers on: this run presents in software (the
        // setting is not changed), and the window is asked for again.
        CreateRenderer(SOFTWARE_RENDERER_FLAGS, true);
        show_asked_until = SDL_GetTicks64() + SHOW_ASKED_FOR_MS;
        show_asked_at = SDL_GetTicks64();
    }
    else if (ProbeWanted(renderer_flags))
    {
        ChooseRendererByProbe(renderer_flags);
    }
    else
    {
        CreateRenderer(renderer_flags, true);
    }

    int window_w = 0;
    int window_h = 0;
    SDL_GetWindowSize(screen, &window_w, &window_h);
    menu_mouse_x_sdl = static_cast<int>(window_w / 1.3);
    menu_mouse_y_sdl = static_cast<int>(window_h / 1.3);
    UpdateGrab();
}

// A saved display that is no longer connected (a laptop away from its
// external monitor) must not stop the start: the first display is used
// instead, with one notice.
static void UseConnectedDisplay()
{
    const int displays = SDL_GetNumVideoDisplays();
    if (displays < 1 || (vid_video_display >= 0 && vid_video_display < displays))
    {
        return;
    }
    fprintf(stderr, "I_InitGraphics: video display #%d is not connected; using display #0\n",
            vid_video_display);
    // For this run only: the setting keeps the display for when it is back.
    const int setting = vid_video_display;
    vid_video_display = 0;
    M_KeepSavedInt("vid_video_display", setting);
}

void I_InitGraphics()
{
    free(window_title);
    window_title = M_StringDuplicate(gamedescription != nullptr ? gamedescription : "");
    ReadVideoSwitches();

    // The engine's own icon when it registered one, else the built-in
    // picture of its kind.
    if (icon_data == nullptr)
    {
        icon_w = icon_h = 128;
        icon_data = video_mirel_engine ? mirel_data : zarn_data;
    }

    const char *saver_window = getenv("XSCREENSAVER_WINDOW");
    if (saver_window != nullptr)
    {
        unsigned int window_id = 0;
        if (sscanf(saver_window, "0x%x", &window_id) == 1)
        {
            char value[30];
            M_snprintf(value, sizeof(value), "%u", window_id);
            setenv("SDL_WINDOWID", value, 1);
        }
    }
    // The software renderer draws into the window's own framebuffer. Left
    // to itself, SDL would first make a hidden OpenGL window and context to
    // decide whether to put that framebuffer in an OpenGL texture instead,
    // loading the whole OpenGL stack (about 200 ms where it draws in
    // software) even when OpenGL is never used. The environment variable
    // SDL_FRAMEBUFFER_ACCELERATION still decides where it is set.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    // A configured driver that SDL does not have must not stop the start:
    // the driver SDL would choose on its own is tried instead.
    const char *outer_driver = getenv("SDL_VIDEODRIVER");
    const std::string saved_driver = outer_driver != nullptr ? outer_driver : "";
    const bool had_driver = outer_driver != nullptr;
    const bool configured = vid_video_driver != nullptr && vid_video_driver[0] != '\0';
    if (configured)
    {
        setenv("SDL_VIDEODRIVER", vid_video_driver, 1);
    }

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0)
    {
        if (!configured)
        {
            I_Error("Failed to initialize video: %s", SDL_GetError());
        }
        fprintf(stderr, "I_InitGraphics: vid_video_driver \"%s\" does not start (%s); using the default driver\n",
                vid_video_driver, SDL_GetError());
        if (had_driver)
        {
            setenv("SDL_VIDEODRIVER", saved_driver.c_str(), 1);
        }
        else
        {
            unsetenv("SDL_VIDEODRIVER");
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0)
        {
            I_Error("Failed to initialize video: %s", SDL_GetError());
        }
    }
    SDL_AddEventWatch(HandleWindowResize, nullptr);
    if (screensaver_mode)
    {
        vid_fullscreen = 1;
    }
    UseConnectedDisplay();

    I_GetScreenDimensions();
    V_Init();
    actualheight = vid_aspect_ratio_correct == 1 ? SCREENHEIGHT * 6 / 5 : SCREENHEIGHT;
    DeriveWindowSide();
    AdjustWindowSize();

    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(vid_video_display, &mode) != 0)
    {
        I_Error("Could not get display mode for video display #%d: %s", vid_video_display,
                SDL_GetError());
    }
    SetVideoMode(mode);

    // The wait lets a display settle into full screen; a driver without
    // one has nothing to wait for.
    if (vid_fullscreen && !screensaver_mode && vid_startup_delay > 0 && DriverShowsWindows())
    {
        I_Sleep(static_cast<uint32_t>(vid_startup_delay));
    }

    I_VideoBuffer = static_cast<pixel_t *>(argbbuffer->pixels);
    dest_screen = I_VideoBuffer;
    memset(I_VideoBuffer, 0, static_cast<size_t>(SCREENAREA) * sizeof(pixel_t));
    V_MarkWritten(V_EVERY_ROW);

    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
    }
    initialized = 1;
    I_SetLoadingDiskIcon();
}

void I_ReInitGraphics()
{
    I_GetScreenDimensions();
    V_Init();
    if (!initialized)
    {
        return;
    }
    I_CreateFrameBuffer();
    CreateTextureUnlessLate();
    CreateUpscaledTexture(true);
    actualheight = vid_aspect_ratio_correct == 1 ? SCREENHEIGHT * 6 / 5 : SCREENHEIGHT;
    if (vid_aspect_ratio_correct == 1)
    {
        SetLogicalSize(SCREENWIDTH, actualheight);
    }
    else if (vid_aspect_ratio_correct || vid_integer_scaling)
    {
        SetLogicalSize(SCREENWIDTH, SCREENHEIGHT);
    }
    else
    {
        SetLogicalSize(0, 0);
    }
    // A plain window keeps its height and takes the new picture's shape; a
    // window the manager sizes keeps its size and the picture is centred.
    if (!ManagerSizedWindow())
    {
        AdjustWindowSize();
        SDL_SetWindowSize(screen, vid_window_width, vid_window_height);
    }
    need_resize = 1;
}

void I_ShutdownGraphics()
{
    if (!initialized)
    {
        return;
    }
    if (!screensaver_mode)
    {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        SDL_GetRelativeMouseState(nullptr, nullptr);
    }
    mouse_grabbed = false;
    // Destroyed in exclusive full screen, SDL would set its desktop mode
    // with no look after: the window leaves it first, and the screen keeps
    // the size the player gave it (a signal that ends the game comes here
    // too).
    if (InSdlExclusive())
    {
        I_SetFullscreenFlags(0);
    }
    I_KeepScreenSize(screen);
    I_ForgetScreenSize();
    SDL_DelEventWatch(HandleWindowResize, nullptr);
    I_FreeFrameBuffer();
    if (texture != nullptr)
    {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (texture_upscaled != nullptr)
    {
        SDL_DestroyTexture(texture_upscaled);
        texture_upscaled = nullptr;
    }
    curpane = nullptr;
    I_ForgetColorPanes();
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    SDL_DestroyWindow(screen);
    screen = nullptr;
    window_gl_driver.clear();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    adjust_old_width = adjust_old_height = 0;
    upscale_width_factor = upscale_height_factor = 0;
    window_place_pending = window_place_known = window_place_fitted = false;
    fullscreen_from_maximised = window_maximise_pending = false;
    followed_screen_w = followed_screen_h = 0;
    fullscreen_short_seen = false;
    fullscreen_asked_for = {0, 0, 0, 0};
    initialized = 0;
}

// ---- Presentation ----

static void DrawLoadingDisk()
{
    if (!vid_diskicon || !diskicon_enabled || demowarp || video_mirel_engine)
    {
        return;
    }
    if (recent_bytes_read > DISK_BYTES_THRESHOLD)
    {
        // Data without the picture simply shows no disk.
        const lumpindex_t lump = W_CheckNumForName(DEH_String(disk_lump_name));
        if (lump >= 0)
        {
            const patch_t *patch = V_CacheOptionalPatchNum(lump, PU_STATIC);
            V_DrawPatch(loading_disk_xoffs, loading_disk_yoffs, patch);
            W_ReleaseLumpNum(lump);
        }
    }
    recent_bytes_read = 0;
}

// Draws the upright frame texture stretched over the whole of the current
// render target: the logical area of the window when it has a logical size,
// else the whole window, so that the picture always fills it.
static void DrawFrame()
{
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
}

static void CapFrameRate()
{
    if (!vid_uncapped_fps || singletics || vid_fpslimit < 35)
    {
        return;
    }
    const uint64_t period = 1000000 / static_cast<uint64_t>(vid_fpslimit);
    for (;;)
    {
        const uint64_t now = I_GetTimeUS();
        const uint64_t elapsed = now - frame_end_us;
        if (now < frame_end_us || elapsed >= period)
        {
            frame_end_us = now;
            return;
        }
        const uint64_t remaining = period - elapsed;
        if (remaining > 1000)
        {
            I_Sleep(static_cast<uint32_t>((remaining - 1000) / 1000));
        }
    }
}

// Shows the frame buffer: our own stretch on the software renderer, else
// the upload and SDL's scaled copy; then the colour pane and the present.
static void PresentFrame()
{
    bool pane_drawn = false;
    presented_directly = PresentDirect(&pane_drawn, V_TakeChangedBottom());
    pane_blended_directly = pane_drawn;
    if (!presented_directly)
    {
        I_ForgetWindowBars();
        UploadFrame();
        SDL_RenderClear(renderer);
        if (texture_upscaled == nullptr)
        {
            DrawFrame();
        }
        else
        {
            SDL_SetRenderTarget(renderer, texture_upscaled);
            DrawFrame();
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_RenderCopy(renderer, texture_upscaled, nullptr, nullptr);
        }
    }

    if (curpane != nullptr && !pane_drawn)
    {
        // SDL lays the pane over the window, bars too without a logical size.
        I_ForgetWindowBars();
        SDL_SetTextureAlphaMod(curpane, static_cast<Uint8>(ClampInt(pane_alpha, 0, 255)));
        SDL_RenderCopy(renderer, curpane, nullptr, nullptr);
    }

    SDL_RenderPresent(renderer);
}

void I_FinishUpdate()
{
    if (!initialized || renderer == nullptr || argbbuffer == nullptr)
    {
        return;
    }
    if (show_asked_until != 0)
    {
        AskAgainToShow();
    }
    if (need_resize)
    {
        const uint64_t now = SDL_GetTicks();
        if (now <= static_cast<uint64_t>(last_resize_time) + std::max(vid_resize_delay, 0))
        {
            return;
        }
        // The window keeps the size it was given (the picture is centred in
        // it); a plain window's size is remembered for the next start and
        // for the way back from full screen.
        if (!resize_by_manager && !ManagerSizedWindow())
        {
            SDL_GetWindowSize(screen, &vid_window_width, &vid_window_height);
        }
        resize_by_manager = false;
        ApplyIntegerScale();
        CreateUpscaledTexture(false);
        need_resize = 0;
    }

    FollowXServer();
    RestoreWindowPlace();
    UpdateGrab();

    if (vid_showfps)
    {
        ++fps_frames;
        const uint32_t now = SDL_GetTicks();
        const uint32_t elapsed = now - fps_last_time;
        if (elapsed > 249)
        {
            mk_fps_value = static_cast<int>(static_cast<uint64_t>(fps_frames) * 1000 / elapsed);
            fps_frames = 0;
            fps_last_time = now;
        }
    }

    DrawLoadingDisk();

    if (cleanshot_pending)
    {
        UploadFrame();
        return;
    }

    // The menu switches smooth scaling on and off between frames.
    if (vid_smooth_scaling)
    {
        LeaveProbedSoftwareRenderer(0);
    }
    if (WantUpscaledTexture() != (texture_upscaled != nullptr))
    {
        CreateUpscaledTexture(true);
    }

    // A present that waits for the display's refresh may take a whole
    // refresh: the helper threads need not linger through it. Otherwise the
    // next frame follows at once unless the game waits for a tic or the
    // frame cap, and that wait (I_Sleep) sends them to rest.
    if (renderer_vsync)
    {
        M_RestHelpers();
    }
    PresentFrame();
    CapFrameRate();
}

int HandleWindowResize(void *userdata, SDL_Event *event)
{
    (void)userdata;
    if (event->type != SDL_WINDOWEVENT)
    {
        return 0;
    }
    if (event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
    {
        I_ForgetWindowBars();
    }
    // SDL raises resize events from inside its own window changes (a switch
    // to or from full screen, a size asked for) and inside its event pump,
    // where the window's surface and the renderer's view of it may be half
    // changed: the game's frame is never presented from here. The pump
    // marks the resize, and the next frame is presented at the new size.
    if (event->window.event == SDL_WINDOWEVENT_RESIZED && enzarn_screen_active &&
        !video_mirel_engine && video_textscreen_update != nullptr)
    {
        video_textscreen_update();
    }
    return 0;
}
