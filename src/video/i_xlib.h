// The few X library routines the window code asks the X server with
// directly, where SDL keeps an old answer or none: taken from the X library
// SDL's X11 driver has loaded, through SDL's own loader, so the build links
// nothing beyond SDL. A record of function pointers, looked up once.
// Depends on: SDL2 (its loader and X11 window information).
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)

struct xlib_t
{
    Status (*GetGeometry)(Display *, Drawable, Window *, int *, int *, unsigned int *, unsigned int *,
                          unsigned int *, unsigned int *);
    Atom (*InternAtom)(Display *, const char *, Bool);
    int (*GetWindowProperty)(Display *, Window, Atom, long, long, Bool, Atom, Atom *, int *, unsigned long *,
                             unsigned long *, unsigned char **);
    int (*ChangeProperty)(Display *, Window, Atom, Atom, int, int, const unsigned char *, int);
    int (*DeleteProperty)(Display *, Window, Atom);
    int (*MoveResizeWindow)(Display *, Window, int, int, unsigned int, unsigned int);
    int (*MapRaised)(Display *, Window);
    Status (*GetWindowAttributes)(Display *, Window, XWindowAttributes *);
    Status (*SendEvent)(Display *, Window, Bool, long, XEvent *);
    Display *(*OpenDisplay)(const char *);
    int (*CloseDisplay)(Display *);
    Bool (*TranslateCoordinates)(Display *, Window, Window, int, int, int *, int *, Window *);
    int (*Free)(void *);
    int (*Flush)(Display *);
    int (*Sync)(Display *, Bool);
    int (*(*SetErrorHandler)(int (*)(Display *, XErrorEvent *)))(Display *, XErrorEvent *);
    int (*SelectInput)(Display *, Window, long);
};

// The routines, or null when the X library or one of them cannot be had.
const xlib_t *I_Xlib();

// The screen-size routines of the X RandR library (its first, screen-wide
// interface, as "xrandr -s" uses), from the library SDL's X11 driver loads;
// its types are opaque here, so the build needs none of its headers.
struct xrandr_config_t;
struct xrandr_size_t
{
    int width;
    int height;
    int mwidth;
    int mheight;
};
struct xrandr_t
{
    xrandr_config_t *(*GetScreenInfo)(Display *, Window);
    xrandr_size_t *(*ConfigSizes)(xrandr_config_t *, int *);
    unsigned short (*ConfigCurrentConfiguration)(xrandr_config_t *, unsigned short *);
    Status (*SetScreenConfig)(Display *, xrandr_config_t *, Drawable, int, unsigned short, Time);
    void (*FreeScreenConfigInfo)(xrandr_config_t *);
};

// The routines, or null when the library or one of them cannot be had.
const xrandr_t *I_Xrandr();

// The monitors of an X screen as RandR lists them: those of its outputs
// and those made with "xrandr --setmonitor" (XRRGetMonitors and its
// record, laid out as the library has it). From the same library, looked
// up apart: one older than RandR 1.5 has the routines above but not these.
struct xrandr_monitor_t
{
    Atom name;
    Bool primary;
    Bool automatic;
    int noutput;
    int x;
    int y;
    int width;
    int height;
    int mwidth;
    int mheight;
    XID *outputs;
};
struct xrandr_monitors_t
{
    xrandr_monitor_t *(*GetMonitors)(Display *, Window, Bool, int *);
    void (*FreeMonitors)(xrandr_monitor_t *);
};

// The routines, or null when the library or one of them cannot be had.
const xrandr_monitors_t *I_XrandrMonitors();

// The heads (monitors) of an X screen as the X server lists them through
// its Xinerama extension, which the window managers place windows by; the
// server answers from RandR's monitors where it has no Xinerama of its own,
// and from its screens where it joins several into one (where RandR sees
// only the first). From the X library's Xinerama part, loaded when wanted:
// SDL loads none and does not need it, so a system may well lack it.
struct xinerama_head_t
{
    int screen_number;
    short x_org;
    short y_org;
    short width;
    short height;
};
struct xinerama_t
{
    xinerama_head_t *(*QueryScreens)(Display *, int *);
};

// The routines, or null when the library or one of them cannot be had.
const xinerama_t *I_Xinerama();

// The X display and window of an SDL window on X11; false elsewhere (another
// video driver, no window) or without the routines.
bool I_XWindowOf(SDL_Window *window, Display **display, Window *xwindow, const xlib_t **xlib);

// The window's root (the screen it is on); 0 when it cannot be read.
Window I_XRootOf(const xlib_t *x, Display *display, Window xwindow);

// Reads a property of 32-bit items of the given type into items (at most
// max); the count read, 0 when the window has none or is gone. X errors
// (a window destroyed meanwhile) are taken here, not by SDL's handler,
// which would end the program.
int I_XReadProperty(const xlib_t *x, Display *display, Window xwindow, const char *property, Atom type,
                     long *items, int max);

#endif
