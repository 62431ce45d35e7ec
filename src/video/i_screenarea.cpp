// The area a display covers now: SDL's display bounds, checked against the
// X screen's current size, the screen's heads, and the part a window may
// use (see i_screenarea.h).
// Depends on: SDL2, i_windowfit (the head a window lies on), i_xlib, i_xwm.

#include "i_screenarea.h"

#include "i_windowfit.h"
#include "i_xlib.h"
#include "i_xwm.h"

#include <cstdint>
#include <vector>

#if defined(SDL_VIDEO_DRIVER_X11)

#include <X11/Xatom.h>

// The size of the X screen the window is on, read from the server now.
static bool XScreenNow(SDL_Window *window, SDL_Rect *screen_rect)
{
    Display *display = nullptr;
    Window xwindow = 0;
    const xlib_t *x = nullptr;
    if (!I_XWindowOf(window, &display, &xwindow, &x))
    {
        return false;
    }
    // The window's own geometry names its root; the root's is the screen.
    Window root = I_XRootOf(x, display, xwindow);
    int rx = 0;
    int ry = 0;
    unsigned int w = 0;
    unsigned int h = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    if (root == 0 || x->GetGeometry(display, root, &root, &rx, &ry, &w, &h, &border, &depth) == 0 || w == 0 ||
        h == 0 || w > 0x7fffffffu || h > 0x7fffffffu)
    {
        return false;
    }
    *screen_rect = {0, 0, static_cast<int>(w), static_cast<int>(h)};
    return true;
}

// The heads of the X screen the window is on: as its Xinerama extension
// lists them, which the managers place windows by and which also knows a
// screen joined from several; where the system lacks Xinerama's library
// (SDL does not need it) or the server lists none, the screen's RandR
// monitors, which hold the same heads (outputs and monitors made with
// "xrandr --setmonitor"). A screen with neither has none.
static bool XHeadsNow(SDL_Window *window, std::vector<SDL_Rect> *heads)
{
    Display *display = nullptr;
    Window xwindow = 0;
    const xlib_t *x = nullptr;
    if (!I_XWindowOf(window, &display, &xwindow, &x))
    {
        return false;
    }
    heads->clear();
    if (const xinerama_t *xinerama = I_Xinerama())
    {
        int count = 0;
        xinerama_head_t *listed = xinerama->QueryScreens(display, &count);
        for (int i = 0; listed != nullptr && i < count; ++i)
        {
            if (listed[i].width > 0 && listed[i].height > 0)
            {
                heads->push_back({listed[i].x_org, listed[i].y_org, listed[i].width, listed[i].height});
            }
        }
        if (listed != nullptr)
        {
            x->Free(listed);
        }
    }
    const xrandr_monitors_t *randr = I_XrandrMonitors();
    const Window root = heads->empty() && randr != nullptr ? I_XRootOf(x, display, xwindow) : 0;
    if (root != 0)
    {
        int count = 0;
        xrandr_monitor_t *listed = randr->GetMonitors(display, root, True, &count);
        for (int i = 0; listed != nullptr && i < count; ++i)
        {
            if (listed[i].width > 0 && listed[i].height > 0)
            {
                heads->push_back({listed[i].x, listed[i].y, listed[i].width, listed[i].height});
            }
        }
        if (listed != nullptr)
        {
            randr->FreeMonitors(listed);
        }
    }
    return !heads->empty();
}

// The manager's work area of its current desktop (a rectangle for each of
// its desktops, in order), false where it gives none.
static bool XWorkAreaNow(SDL_Window *window, SDL_Rect *work)
{
    Display *display = nullptr;
    Window xwindow = 0;
    const xlib_t *x = nullptr;
    if (!I_XWindowOf(window, &display, &xwindow, &x))
    {
        return false;
    }
    const Window root = I_XRootOf(x, display, xwindow);
    long desktop = 0;
    if (I_XReadProperty(x, display, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL, &desktop, 1) != 1 || desktop < 0 ||
        desktop > 63)
    {
        desktop = 0;
    }
    long areas[64 * 4];
    const int count = I_XReadProperty(x, display, root, "_NET_WORKAREA", XA_CARDINAL, areas, 64 * 4);
    if (count < 4)
    {
        return false;
    }
    const long *area = count >= (desktop + 1) * 4 ? areas + desktop * 4 : areas;
    if (area[2] <= 0 || area[3] <= 0 || area[2] > 0x7fffffffL || area[3] > 0x7fffffffL || area[0] < -0x7fffffffL ||
        area[0] > 0x7fffffffL || area[1] < -0x7fffffffL || area[1] > 0x7fffffffL)
    {
        return false;
    }
    *work = {static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
             static_cast<int>(area[3])};
    return true;
}

bool I_SetXScreenSize(SDL_Window *window, int w, int h)
{
    Display *display = nullptr;
    Window xwindow = 0;
    const xlib_t *x = nullptr;
    const xrandr_t *randr = I_Xrandr();
    if (randr == nullptr || !I_XWindowOf(window, &display, &xwindow, &x))
    {
        return false;
    }
    const Window root = I_XRootOf(x, display, xwindow);
    xrandr_config_t *config = root != 0 ? randr->GetScreenInfo(display, root) : nullptr;
    if (config == nullptr)
    {
        return false;
    }
    int count = 0;
    const xrandr_size_t *sizes = randr->ConfigSizes(config, &count);
    unsigned short rotation = 0;
    randr->ConfigCurrentConfiguration(config, &rotation);
    bool set = false;
    for (int i = 0; sizes != nullptr && i < count && !set; ++i)
    {
        if (sizes[i].width == w && sizes[i].height == h)
        {
            set = randr->SetScreenConfig(display, config, root, i, rotation, CurrentTime) == Success;
        }
    }
    randr->FreeScreenConfigInfo(config);
    x->Sync(display, False);
    return set;
}

// The connection and root whose changes of size are watched.
static Display *notice_display = nullptr;
static Window notice_root = 0;

bool I_XWatchScreenNotices(SDL_Window *window)
{
    Display *display = nullptr;
    Window xwindow = 0;
    const xlib_t *x = nullptr;
    XWindowAttributes attributes = {};
    if (!I_XWindowOf(window, &display, &xwindow, &x))
    {
        return false;
    }
    const Window root = I_XRootOf(x, display, xwindow);
    if (root == 0 || x->GetWindowAttributes(display, root, &attributes) == 0)
    {
        return false;
    }
    // The root's own changes come as its structure's notices; what SDL
    // asked of the root already is kept.
    x->SelectInput(display, root, attributes.your_event_mask | StructureNotifyMask);
    x->Flush(display);
    notice_display = display;
    notice_root = root;
    return true;
}

bool I_XScreenNotice(SDL_Window *window, const SDL_SysWMmsg *message, int *w, int *h, unsigned long *serial)
{
    Display *display = nullptr;
    Window xwindow = 0;
    const xlib_t *x = nullptr;
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11 || notice_root == 0)
    {
        return false;
    }
    const XEvent &event = message->msg.x11.event;
    if (event.type != ConfigureNotify || event.xconfigure.window != notice_root || event.xconfigure.width <= 0 ||
        event.xconfigure.height <= 0 || !I_XWindowOf(window, &display, &xwindow, &x) || display != notice_display)
    {
        return false;
    }
    *w = event.xconfigure.width;
    *h = event.xconfigure.height;
    *serial = event.xconfigure.serial;
    return true;
}

unsigned long I_XSyncPoint(SDL_Window *window)
{
    Display *display = nullptr;
    Window xwindow = 0;
    const xlib_t *x = nullptr;
    if (!I_XWindowOf(window, &display, &xwindow, &x))
    {
        return 0;
    }
    const unsigned long point = NextRequest(display);
    x->Sync(display, False);
    return point;
}

#else

bool I_XWatchScreenNotices(SDL_Window *)
{
    return false;
}

bool I_XScreenNotice(SDL_Window *, const SDL_SysWMmsg *, int *, int *, unsigned long *)
{
    return false;
}

unsigned long I_XSyncPoint(SDL_Window *)
{
    return 0;
}

static bool XScreenNow(SDL_Window *, SDL_Rect *)
{
    return false;
}

static bool XHeadsNow(SDL_Window *, std::vector<SDL_Rect> *)
{
    return false;
}

bool I_SetXScreenSize(SDL_Window *, int, int)
{
    return false;
}

static bool XWorkAreaNow(SDL_Window *, SDL_Rect *)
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

bool I_XScreenSizeNow(SDL_Window *window, int *w, int *h)
{
    SDL_Rect screen_rect;
    if (!XScreenNow(window, &screen_rect))
    {
        return false;
    }
    *w = screen_rect.w;
    *h = screen_rect.h;
    return true;
}

bool I_HeadBoundsNow(SDL_Window *window, const SDL_Rect &near, SDL_Rect *bounds)
{
    std::vector<SDL_Rect> heads;
    SDL_Rect screen_rect;
    if (!XScreenNow(window, &screen_rect) || !XHeadsNow(window, &heads))
    {
        return false;
    }
    const int head = I_HeadOf(near, heads);
    SDL_Rect inside;
    if (head < 0 || SDL_IntersectRect(&heads[static_cast<size_t>(head)], &screen_rect, &inside) != SDL_TRUE)
    {
        return false;
    }
    *bounds = inside;
    return true;
}

bool I_UsableAreaNow(SDL_Window *window, int display, const SDL_Rect &near, SDL_Rect *area)
{
    SDL_Rect screen_rect;
    if (!XScreenNow(window, &screen_rect))
    {
        // SDL's displays as it read them at start-up: the one near lies on.
        std::vector<SDL_Rect> displays;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i)
        {
            SDL_Rect bounds;
            displays.push_back(SDL_GetDisplayBounds(i, &bounds) == 0 ? bounds : SDL_Rect{0, 0, 0, 0});
        }
        SDL_Rect inside;
        const int nearest = I_HeadOf(near, displays);
        if (nearest >= 0 && SDL_IntersectRect(&near, &displays[static_cast<size_t>(nearest)], &inside) == SDL_TRUE)
        {
            display = nearest;
        }
        return SDL_GetDisplayUsableBounds(display, area) == 0 && area->w > 0 && area->h > 0;
    }
    if (!I_HeadBoundsNow(window, near, area) &&
        (!I_DisplayBoundsNow(window, display, area) || area->w <= 0 || area->h <= 0))
    {
        return false;
    }
    SDL_Rect work;
    SDL_Rect inside;
    if (I_WindowManagerRuns(window) && XWorkAreaNow(window, &work) &&
        SDL_IntersectRect(area, &work, &inside) == SDL_TRUE)
    {
        *area = inside;
    }
    return true;
}
