// The area a display covers now: SDL's display bounds, checked against the
// X screen's current size (see i_screenarea.h). The X library is the one
// SDL's X11 driver already uses, reached through SDL's own loader, so the
// build needs nothing beyond SDL.
// Depends on: SDL2.

#include "i_screenarea.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)

using x_get_geometry_t = Status (*)(Display *, Drawable, Window *, int *, int *, unsigned int *,
                                    unsigned int *, unsigned int *, unsigned int *);

// XGetGeometry from the X library SDL has loaded, or null where it cannot
// be had. Looked up once; the library stays loaded as long as SDL's does.
static x_get_geometry_t GetGeometryRoutine()
{
    static bool looked = false;
    static x_get_geometry_t routine = nullptr;
    if (!looked)
    {
        looked = true;
        void *library = SDL_LoadObject("libX11.so.6");
        if (library != nullptr)
        {
            routine = reinterpret_cast<x_get_geometry_t>(SDL_LoadFunction(library, "XGetGeometry"));
        }
    }
    return routine;
}

// The size of the X screen the window is on, read from the server now.
static bool XScreenNow(SDL_Window *window, SDL_Rect *screen_rect)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr)
    {
        return false;
    }
    const x_get_geometry_t get_geometry = GetGeometryRoutine();
    if (get_geometry == nullptr)
    {
        return false;
    }
    Display *display = info.info.x11.display;
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int w = 0;
    unsigned int h = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    // The window's own geometry names its root; the root's is the screen.
    if (get_geometry(display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth) == 0 ||
        root == 0 || get_geometry(display, root, &root, &x, &y, &w, &h, &border, &depth) == 0 ||
        w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu)
    {
        return false;
    }
    *screen_rect = {0, 0, static_cast<int>(w), static_cast<int>(h)};
    return true;
}

#else

static bool XScreenNow(SDL_Window *, SDL_Rect *)
{
    return false;
}

#endif

bool I_DisplayBoundsNow(SDL_Window *window, int display, SDL_Rect *bounds)
{
    if (SDL_GetDisplayBounds(display, bounds) != 0)
    {
        return false;
    }
    SDL_Rect screen_rect;
    if (!XScreenNow(window, &screen_rect))
    {
        return true;
    }
    if (SDL_GetNumVideoDisplays() == 1)
    {
        *bounds = screen_rect;
        return true;
    }
    // Several monitors share the X screen: SDL's place for this one stands,
    // but no part of it may lie past the screen's edge.
    SDL_Rect inside;
    if (SDL_IntersectRect(bounds, &screen_rect, &inside) == SDL_TRUE)
    {
        *bounds = inside;
    }
    return true;
}
