// Video output: the window, the SDL renderer and its textures, and the
// 32-bit frame buffer every drawing module paints into. The frame buffer is
// stored column by column (pixel x, y at x * SCREENHEIGHT + y), which suits
// the renderers' vertical wall and sprite columns; presenting a frame turns
// it upright into one streaming texture, which the renderer stretches into
// the window with the palette-effect pane laid over it.
// Depends on: SDL2, the command line, the timer, the lump reader's byte
// counter, the 2D drawer (loading-disk icon) and the palette module (panes).
#pragma once

#include <cstdint>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
union SDL_Event;

// One frame-buffer pixel: 0xAARRGGBB, alpha always 0xFF for drawn pixels.
using pixel_t = uint32_t;

// ---- Screen size (written only by I_GetScreenDimensions; 0 before) ----

extern int SCREENWIDTH;      // frame-buffer width, widened in wide-screen mode
extern int SCREENHEIGHT;     // 200 * vid_resolution
extern int NONWIDEWIDTH;     // 320 * vid_resolution: the width without wide screen
extern int SCREENAREA;       // SCREENWIDTH * SCREENHEIGHT
extern int WIDESCREENDELTA;  // extra width each side of the 4:3 area, in 320x200 units
extern int actualheight;     // displayed picture height (6/5 taller with aspect correction)

// Widest frame buffer ever made.
constexpr int MAXWIDTH = 5136;

// ---- The frame buffer ----

// SDL surface SCREENHEIGHT wide and SCREENWIDTH tall (the screen transposed),
// ARGB8888; I_VideoBuffer points at its pixels. Null before the start-up.
extern SDL_Surface *argbbuffer;
extern pixel_t *I_VideoBuffer;

// ---- SDL objects and presentation state ----

extern SDL_Window *screen;
extern SDL_Renderer *renderer;
// Streaming, SCREENWIDTH x SCREENHEIGHT, upright. The software renderer
// presenting by itself makes it only when first wanted (null until then:
// I_RefreshFrameTexture makes and fills it).
extern SDL_Texture *texture;
// Render target for smooth scaling; made only while smooth scaling is on
// and the renderer is not the software one, else null.
extern SDL_Texture *texture_upscaled;
// The colour pane laid over the frame (null: none) and its alpha 0..255;
// chosen by I_SetPalette (i_pal.h).
extern SDL_Texture *curpane;
extern int pane_alpha;

extern int initialized;           // window and renderer exist
extern int noblit;                // "-noblit": frames are never presented
extern int nomouse;               // "-nomouse": no mouse input at all
extern int nograbmouse_override;  // "-nograbmouse": never grab the mouse
// Set by the game's start-up when "XSCREENSAVER_WINDOW" is in the
// environment: full screen, no mouse grab, quit on a quit event.
extern int screensaver_mode;
extern int window_focused;   // window has input focus (1 at start)
extern int screenvisible;    // window is not minimised (1 at start)
extern int need_resize;      // a window resize waits to be applied
extern uint32_t last_resize_time;  // SDL milliseconds of the latest resize event
// The latest resize event came while the window manager held the window's
// size (maximised or full screen): the size SDL reports for
// it is not the plain window's own, however the window's state reads later.
extern bool resize_by_manager;
// A screenshot without overlays is pending: the next frame is uploaded but
// not shown.
extern int cleanshot_pending;
// Base of the window title (a copy of the game description).
extern char *window_title;

// Window icon: icon_w x icon_h pixels, red in the top byte, alpha in the
// lowest; set from the engine's settings record, else I_InitGraphics
// picks the built-in picture of the engine's kind.
extern const uint32_t *icon_data;
extern int icon_w;
extern int icon_h;
extern const uint32_t *const zarn_data;   // 128 x 128, blue lettering
extern const uint32_t *const mirel_data;  // 128 x 128, orange-red lettering

// The game's wish to have the mouse grabbed (non-zero: grab); null = always.
using grabmouse_callback_t = int (*)();
extern grabmouse_callback_t mouse_grab_callback;
void I_SetGrabMouseCallback(grabmouse_callback_t callback);

// Loading-disk icon: picture and position in 320x200 units (x counted in
// the 4:3 area, as V_DrawPatch takes it).
extern const char *disk_lump_name;
extern int loading_disk_xoffs;
extern int loading_disk_yoffs;
// Set by the game's start-up once the icon may be shown.
extern int diskicon_enabled;

extern int mk_fps_value;  // frames per second, measured while vid_showfps is on
// Last pointer position in window pixels; the pointer returns there when the
// mouse grab is released.
extern int menu_mouse_x_sdl;
extern int menu_mouse_y_sdl;
// Where the game itself last put the pointer (window pixels) as it let it
// go, and when (SDL_GetTicks). The input pump keeps the motion of that warp
// from counting as the player's: arrived once the pointer is seen there,
// held no more once the player moves it away.
struct pointer_place_t
{
    bool held;
    bool arrived;
    int x;
    int y;
    uint32_t at;
};
extern pointer_place_t menu_mouse_placed;

// ---- What the shared layer needs to know of the game (the game sets these) ----

// Mirel engine: no loading disk, no end-of-game text screen, the Mirel icon.
extern int video_mirel_engine;
// Program name and version shown after the game description in a long
// window title ("Marlune Zarn 9.1" unless the game sets its own).
extern const char *video_package_string;
// The game fast-forwards a demo: no palette effects, no loading disk.
extern int demowarp;
// The end-of-game text screen is showing; a window resize then redraws it
// through the hook (the text screen's update) instead of presenting a frame.
extern int enzarn_screen_active;
extern void (*video_textscreen_update)();

// ---- Configuration (bound by the games' binding functions) ----

extern int vid_resolution;            // 1..6: frame buffer is 320x200 times this
extern int vid_widescreen;            // 0 off, 1 display ratio, 2 16:10, 3 16:9, 4 21:9, 5 32:9
extern int vid_aspect_ratio_correct;  // 1: show 320x200 as 4:3
extern int vid_integer_scaling;
extern int vid_smooth_scaling;
extern int vid_fullscreen;
extern int vid_fullscreen_exclusive;
extern int vid_video_display;
extern int vid_window_width;
extern int vid_window_height;
extern int vid_window_position_x;  // 0 with vid_window_position_y 0: not set
extern int vid_window_position_y;
extern int vid_window_title_short;
extern char *vid_video_driver;     // SDL video driver name, empty: SDL's choice
extern int vid_force_software_renderer;
extern int vid_vsync;
extern int vid_fpslimit;           // below 35: no cap
extern int vid_showfps;
extern int vid_diskicon;           // 0 off, 1 bottom right, 2 top right
extern int vid_startup_delay;      // ms to wait after going full screen
extern int vid_resize_delay;       // ms without resize events before adapting
extern int vid_max_scaling_buffer_pixels;
// Mouse settings that decide the grab; the input modules read them too.
extern int mouse_grab;
extern int usemouse;  // configuration key "mouse_enable"

// ---- Operations ----

// Computes the screen-size globals from the configuration and the display.
void I_GetScreenDimensions();
// The frame-buffer width the settings give on a display_w x display_h
// display (0 x 0: unknown, taken as 16:9). Clamps vid_resolution and
// vid_widescreen into their ranges.
int I_ScreenWidthFor(int display_w, int display_h);
// Integer factors of the smooth-scaling texture for a renderer output of
// out_w x out_h and a maximum texture size (0: no limit), limited by
// vid_max_scaling_buffer_pixels; fatal when no factor fits.
void I_UpscaleFactors(int out_w, int out_h, int max_w, int max_h, int *wf, int *hf);
// Computes the 2D scale steps dx, dy, dxi, dyi from NONWIDEWIDTH and
// SCREENHEIGHT; leaves them unchanged while either is 0. Defined with the
// scale steps in the 2D drawer.
void V_Init();
// Opens the window and renderer and creates the frame buffer; the main loop
// runs it once before its first pass.
void I_InitGraphics();
// Applies a changed resolution, wide-screen or scaling setting in place.
void I_ReInitGraphics();
// Presents the frame buffer; call only while initialized and not noblit.
void I_FinishUpdate();
// Writes the column-major frame (pixel x, y at x * height + y) upright into
// dest, pixel x, y at y * dest_pitch + x (dest_pitch >= width); pixels of
// dest past width in each row are left as they are.
void I_TransposeFrame(const pixel_t *frame, int width, int height, pixel_t *dest, int dest_pitch);
// The same with red and blue exchanged in every pixel (ARGB -> ABGR).
void I_TransposeFrameSwapped(const pixel_t *frame, int width, int height, pixel_t *dest,
                             int dest_pitch);
// The streaming frame texture's pixel format: SDL_PIXELFORMAT_ARGB8888, or
// SDL_PIXELFORMAT_ABGR8888 where the renderer took that in clearly faster
// when it was made.
uint32_t I_FrameTextureFormat();
// That choice's rule (times in microseconds of one frame's upload).
bool I_SwappedUploadFaster(double argb_us, double abgr_us);
// 0 (default): the frame texture's format is chosen by timing the uploads;
// 1: always ARGB8888; 2: ABGR8888 wherever the renderer takes it. Both show
// the same pixels; tests compare them.
extern int vid_frame_texture_format;
// Brings the streaming texture up to date with the frame buffer when the
// last frame went straight into the window (the software renderer's own
// stretch) and left the texture behind, making it first where it was not
// made yet.
void I_RefreshFrameTexture();
// Something other than the own stretch drew into the window (SDL's copy, a
// start-up screen, a screenshot's redraw): the next stretch clears the bars
// around the picture again instead of trusting what they hold.
void I_ForgetWindowBars();
// 1 (default): on the software renderer frames are stretched into the window
// surface by our own code; 0: by SDL's clear and scaled copy. Both show the
// same pixels; tests compare them.
extern int vid_direct_present;
// 1 (default): where SDL's first choice of renderer is not forced (by
// SDL_RENDER_DRIVER or vid_force_software_renderer) and neither smooth
// scaling nor vsync needs it, the start-up shows a few frames on it and on
// the software renderer and keeps the faster, at most once for each driver
// and display (the outcome is kept in vid_presentation_probe); 0: SDL's
// choice, untimed.
extern int vid_probe_presentation;
// The probe's rule: the software renderer is kept only when it showed a
// frame in clearly less time than the other (times in microseconds).
bool I_SoftwarePresentsFaster(double software_us, double other_us);
// Whether the probe's outcome is kept for later starts: always when the
// probe ran to its end; when its time budget cut it short (making an
// OpenGL context in software alone can outlast the budget), only when the
// software renderer won by so much that more frames could not change it.
bool I_ProbeOutcomeKept(bool cut, double software_us, double other_us);
// The probe chose the software renderer (turning on smooth scaling or
// vsync returns to the other).
bool I_ProbeChoseSoftware();
// The last start timed the renderers (false when it took the outcome kept
// in vid_presentation_probe, or did not probe).
bool I_PresentationProbed();
// The last frame presented went through that own stretch.
bool I_PresentedDirectly();
// And the colour pane over it was laid by that stretch too (or had alpha 0).
bool I_PaneBlendedDirectly();
// Lays the colour pane (color 0xAARRGGBB, alpha 0xFF) at alpha 0..255 over n
// window pixels in place, as SDL's software renderer blends it: pixels of
// ARGB8888 with window_alpha, else of RGB888 (top byte 0). The own stretch
// blends the pane this way on the fly.
void I_BlendPane(uint32_t *pixels, int n, pixel_t color, int alpha, bool window_alpha);
// Exit routine (also on fatal errors): tears everything down.
void I_ShutdownGraphics();
// SDL event watch for window events: forgets the window's bars when its
// size changes and redraws the end-of-game text screen on a resize; never
// presents the game's frame (the next frame shows the new size). Always
// returns 0.
int HandleWindowResize(void *userdata, SDL_Event *event);
void I_InitWindowIcon();
void I_InitWindowTitle();
// Top-left corner that centres a width x height window on vid_video_display;
// the outputs stay unchanged when the display bounds cannot be read.
void CenterWindow(int *x, int *y, int width, int height);
// Adapts vid_window_width so the window keeps its rendered height when the
// picture's aspect changes.
void AdjustWindowSize();
// (Re)creates texture_upscaled; without force only when the factors changed.
// Frees it instead when smooth scaling is off or the renderer is software.
void CreateUpscaledTexture(bool force);
// Grabs or releases the mouse as the game and the settings want.
void UpdateGrab();
// Puts the window into the full-screen kind vid_fullscreen and
// vid_fullscreen_exclusive select, or back into a window as it was before:
// maximised again, or at its size and, once the window manager has settled
// it, at its place from before.
void I_ApplyFullscreen();
// True while the window is a plain window at a place of its own, not on
// its way back from full screen: only then is its place worth saving.
bool I_WindowPlaceSettled();
// Whether the window is plain (neither maximised nor full screen), so that
// its size is its own.
bool I_WindowSizePlain();
// Whether the window is maximised as the window manager has it now (SDL
// takes the way back from a minimise for the end of that state).
bool I_WindowStillMaximised();
// The SDL full-screen flag the settings select now: exclusive full screen
// only while the screen keeps the size SDL read at start-up.
uint32_t I_FullscreenFlag();
// Sets the window's SDL full-screen flags (0: a window), keeping the
// screen's size as the player set it when it enters or leaves exclusive
// full screen.
void I_SetFullscreenFlags(uint32_t flags);
// The window was minimised or hidden (another desktop): a screen size SDL
// set on the way is given back, and a window in exclusive full screen
// waits in desktop full screen, which sets no display mode as it comes
// back (the focus coming back returns it to exclusive full screen).
void I_WindowGoneAway();
// Applies vid_vsync to the running renderer.
void I_SetVSync();
// Chooses the loading-disk picture and its position.
void I_SetLoadingDiskIcon();

// Frame-buffer surface management, shared with the palette module.
void I_CreateFrameBuffer();
void I_FreeFrameBuffer();
