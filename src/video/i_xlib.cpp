// The X library routines of i_xlib.h, from the library SDL has loaded.
// Depends on: SDL2.

#include "i_xlib.h"

#if defined(SDL_VIDEO_DRIVER_X11)

#include <cstring>

// Finds routines by name in shared libraries, hands them out as records of function pointers, and
// uses the X library's record to reach an SDL window's X side: its display, its root and its
// properties. Each lookup routine searches on its first call and keeps the outcome in function
// statics; a record is handed out only when every routine in it was found, so callers test one
// pointer and not each member. A caller holding an SDL window starts with I_XWindowOf, which
// supplies the display, window and record that I_XRootOf and I_XReadProperty take.
template <typename T>
static bool Take(void *library, const char *name, T *routine)
{
    *routine = reinterpret_cast<T>(SDL_LoadFunction(library, name));
    return *routine != nullptr;
}

const xlib_t *I_Xlib()
{
    static bool looked = false;
    static bool complete = false;
    static xlib_t x = {};
    if (!looked)
    {
        // Set before the search, so a library that is missing or lacks a routine is looked for
        // once and the null answer stands for the rest of the run.
        looked = true;
        // Opening it again only counts a reference: SDL keeps it loaded.
        void *library = SDL_LoadObject("libX11.so.6");
        // The chain stops at the first name not found. Members after it stay null, but complete is
        // false then, so the half-filled record never leaves this function.
        complete = library != nullptr && Take(library, "XGetGeometry", &x.GetGeometry) &&
                   Take(library, "XInternAtom", &x.InternAtom) &&
                   Take(library, "XGetWindowProperty", &x.GetWindowProperty) &&
                   Take(library, "XChangeProperty", &x.ChangeProperty) &&
                   Take(library, "XDeleteProperty", &x.DeleteProperty) &&
                   Take(library, "XMoveResizeWindow", &x.MoveResizeWindow) &&
                   Take(library, "XMapRaised", &x.MapRaised) &&
                   Take(library, "XGetWindowAttributes", &x.GetWindowAttributes) &&
                   Take(library, "XSendEvent", &x.SendEvent) &&
                   Take(library, "XOpenDisplay", &x.OpenDisplay) &&
                   Take(library, "XCloseDisplay", &x.CloseDisplay) &&
                   Take(library, "XTranslateCoordinates", &x.TranslateCoordinates) &&
                   Take(library, "XFree", &x.Free) && Take(library, "XFlush", &x.Flush) &&
                   Take(library, "XSync", &x.Sync) && Take(library, "XSetErrorHandler", &x.SetErrorHandler) &&
                   Take(library, "XSelectInput", &x.SelectInput);
    }
    return complete ? &x : nullptr;
}

const xrandr_t *I_Xrandr()
{
    static bool looked = false;
    static bool complete = false;
    static xrandr_t r = {};
    if (!looked)
    {
        looked = true;
        void *library = SDL_LoadObject("libXrandr.so.2");
        complete = library != nullptr && Take(library, "XRRGetScreenInfo", &r.GetScreenInfo) &&
                   Take(library, "XRRConfigSizes", &r.ConfigSizes) &&
                   Take(library, "XRRConfigCurrentConfiguration", &r.ConfigCurrentConfiguration) &&
                   Take(library, "XRRSetScreenConfig", &r.SetScreenConfig) &&
                   Take(library, "XRRFreeScreenConfigInfo", &r.FreeScreenConfigInfo);
    }
    return complete ? &r : nullptr;
}

const xrandr_monitors_t *I_XrandrMonitors()
{
    static bool looked = false;
    static bool complete = false;
    static xrandr_monitors_t r = {};
    if (!looked)
    {
        looked = true;
        void *library = SDL_LoadObject("libXrandr.so.2");
        complete = library != nullptr && Take(library, "XRRGetMonitors", &r.GetMonitors) &&
                   Take(library, "XRRFreeMonitors", &r.FreeMonitors);
    }
    return complete ? &r : nullptr;
}

const xinerama_t *I_Xinerama()
{
    static bool looked = false;
    static bool complete = false;
    static xinerama_t r = {};
    if (!looked)
    {
        looked = true;
        void *library = SDL_LoadObject("libXinerama.so.1");
        complete = library != nullptr && Take(library, "XineramaQueryScreens", &r.QueryScreens);
    }
    return complete ? &r : nullptr;
}

// The outputs are to be used only after true: most failures leave them untouched, but when only
// the routines are lacking, display and xwindow are set and *xlib is null.
bool I_XWindowOf(SDL_Window *window, Display **display, Window *xwindow, const xlib_t **xlib)
{
    SDL_SysWMinfo info;
    // SDL reads the version from the record to know the layout the caller was built with, so it
    // has to be filled in before the query.
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
        info.info.x11.display == nullptr)
    {
        return false;
    }
    *xlib = I_Xlib();
    *display = info.info.x11.display;
    *xwindow = info.info.x11.window;
    return *xlib != nullptr;
}

Window I_XRootOf(const xlib_t *x, Display *display, Window xwindow)
{
    Window root = 0;
    int wx = 0;
    int wy = 0;
    unsigned int w = 0;
    unsigned int h = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    if (x->GetGeometry(display, xwindow, &root, &wx, &wy, &w, &h, &border, &depth) == 0)
    {
        return 0;
    }
    return root;
}

static int IgnoreXError(Display *, XErrorEvent *)
{
    return 0;
}

int I_XReadProperty(const xlib_t *x, Display *display, Window xwindow, const char *property, Atom type,
                    long *items, int max)
{
    // An atom that was never made names a property no window has.
    const Atom atom = x->InternAtom(display, property, True);
    if (atom == None || xwindow == 0 || max <= 0)
    {
        return 0;
    }
    // Xlib has one error handler for the whole process. Waiting for the server here lets errors of
    // earlier requests reach the handler still in place, so that IgnoreXError swallows only those
    // of the read below.
    x->Sync(display, False);
    int (*const outer)(Display *, XErrorEvent *) = x->SetErrorHandler(IgnoreXError);
    Atom got_type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char *data = nullptr;
    int read = 0;
    // The length is asked in 32-bit units, so at most max items come. A property of another type
    // still gives Success, but with no items and its real type in got_type.
    if (x->GetWindowProperty(display, xwindow, atom, 0, max, False, type, &got_type, &format, &count, &left,
                             &data) == Success &&
        data != nullptr && got_type == type && format == 32)
    {
        read = static_cast<int>(count < static_cast<unsigned long>(max) ? count : static_cast<unsigned long>(max));
        // Items of format 32 come as longs, whatever the width of a long.
        memcpy(items, data, static_cast<size_t>(read) * sizeof(long));
    }
    if (data != nullptr)
    {
        x->Free(data);
    }
    // Draws in what errors are left while IgnoreXError is still set; only then may the former
    // handler return.
    x->Sync(display, False);
    x->SetErrorHandler(outer);
    return read;
}

#endif
