// The window manager's view of the window, read from the X server (see
// i_xwm.h).
// Depends on: SDL2, i_xlib.

#include "i_xwm.h"

#include "i_xlib.h"

#if defined(SDL_VIDEO_DRIVER_X11)

#include <X11/Xatom.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

// How long a manager may take to map a new window before it is passed over.
static constexpr Uint32 MANAGER_MAP_WAIT_MS = 10000;

// Between a showing and the watch that ends its wait.
struct show_watch_t
{
    std::mutex lock;
    std::condition_variable shown;
    bool done = false;    // the showing has returned
    bool passed = false;  // the watch ended the wait
};

// Waits the manager's time, then, while the showing still waits, sends the
// window the map event SDL's showing waits for, over a connection of its own
// (SDL's is held by that wait): the wait ends at once, and the manager's own
// map event comes later like any other.
static void WatchShowing(show_watch_t *watch, const xlib_t *x, std::string display_name, Window xwindow)
{
    std::unique_lock<std::mutex> held(watch->lock);
    if (watch->shown.wait_for(held, std::chrono::milliseconds(MANAGER_MAP_WAIT_MS), [&] { return watch->done; }))
    {
        return;
    }
    // The lock is held on: the showing, and so the window, lasts until the
    // event is out.
    Display *own = x->OpenDisplay(display_name.c_str());
    if (own == nullptr)
    {
        return;
    }
    XEvent event = {};
    event.xmap.type = MapNotify;
    event.xmap.display = own;
    event.xmap.event = xwindow;
    event.xmap.window = xwindow;
    event.xmap.override_redirect = False;
    x->SendEvent(own, xwindow, False, StructureNotifyMask, &event);
    x->CloseDisplay(own);
    watch->passed = true;
}

bool I_ShowWindowBounded(SDL_Window *window)
{
    Display *display = nullptr;
    Window xwindow = 0;
    const xlib_t *x = nullptr;
    // Off X, SDL's showing is its own. On X it is SDL's too, only watched:
    // without a manager the map is at once, and a manager of any kind may
    // be slow.
    if (!I_XWindowOf(window, &display, &xwindow, &x) || DisplayString(display) == nullptr)
    {
        SDL_ShowWindow(window);
        return true;
    }
    show_watch_t watch;
    std::thread watcher(WatchShowing, &watch, x, std::string(DisplayString(display)), xwindow);
    SDL_ShowWindow(window);
    {
        std::lock_guard<std::mutex> held(watch.lock);
        watch.done = true;
    }
    watch.shown.notify_one();
    watcher.join();
    if (watch.passed)
    {
        fprintf(stderr,
                "I_ShowWindowBounded: the window manager has not shown the window in %u seconds; the game goes "
                "on, and the window appears when the manager shows it\n",
                MANAGER_MAP_WAIT_MS / 1000);
    }
    return !watch.passed;
}

bool I_AskAgainToShow(SDL_Window *window)
{
    Display *display = nullptr;
    Window xwindow = 0;
    const xlib_t *x = nullptr;
    XWindowAttributes attributes = {};
    if (!I_XWindowOf(window, &display, &xwindow, &x) || x->GetWindowAttributes(display, xwindow, &attributes) == 0 ||
        attributes.map_state != IsUnmapped)
    {
        return false;
    }
    x->MapRaised(display, xwindow);
    x->Flush(display);
    return true;
}

SDL_Window *I_CreateWindowBounded(const char *title, int x, int y, int w, int h, Uint32 flags, bool *manager_late)
{
    SDL_Window *window = SDL_CreateWindow(title, x, y, w, h, flags | SDL_WINDOW_HIDDEN);
    const bool late = window != nullptr && (flags & SDL_WINDOW_HIDDEN) == 0 && !I_ShowWindowBounded(window);
    if (manager_late != nullptr)
    {
        *manager_late = late;
    }
    return window;
}

bool I_WindowManagerRuns(SDL_Window *window)
{
    Display *display = nullptr;
    Window xwindow = 0;
    const xlib_t *x = nullptr;
    if (!I_XWindowOf(window, &display, &xwindow, &x))
    {
        return true;
    }
    const Window root = I_XRootOf(x, display, xwindow);
    long check = 0;
    if (root == 0 || I_XReadProperty(x, display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &check, 1) != 1 ||
        check == 0)
    {
        return false;
    }
    // A manager that ended leaves the root's property; its check window
    // went with it.
    long self = 0;
    return I_XReadProperty(x, display, static_cast<Window>(check), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &self,
                           1) == 1 &&
           self == check;
}

int I_WindowMaximisedByManager(SDL_Window *window)
{
    Display *display = nullptr;
    Window xwindow = 0;
    const xlib_t *x = nullptr;
    if (!I_XWindowOf(window, &display, &xwindow, &x))
    {
        return -1;
    }
    if (!I_WindowManagerRuns(window))
    {
        return 0;
    }
    long states[32];
    const int count = I_XReadProperty(x, display, xwindow, "_NET_WM_STATE", XA_ATOM, states, 32);
    const Atom vert = x->InternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", True);
    const Atom horz = x->InternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", True);
    bool has_vert = false;
    bool has_horz = false;
    for (int i = 0; i < count; ++i)
    {
        has_vert = has_vert || (vert != None && static_cast<Atom>(states[i]) == vert);
        has_horz = has_horz || (horz != None && static_cast<Atom>(states[i]) == horz);
    }
    return has_vert && has_horz ? 1 : 0;
}

void I_ForgetEndedManager(SDL_Window *window)
{
    Display *display = nullptr;
    Window xwindow = 0;
    const xlib_t *x = nullptr;
    if (!I_XWindowOf(window, &display, &xwindow, &x))
    {
        return;
    }
    // SDL takes a frame size only from a property of four items: a removed
    // one would leave it with the old frame.
    const Atom extents = x->InternAtom(display, "_NET_FRAME_EXTENTS", False);
    const long none[4] = {0, 0, 0, 0};
    x->ChangeProperty(display, xwindow, extents, XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char *>(none), 4);
    const Atom state = x->InternAtom(display, "_NET_WM_STATE", True);
    if (state != None)
    {
        x->DeleteProperty(display, xwindow, state);
    }
    x->Flush(display);
}

window_frame_t I_WindowFrameNow(SDL_Window *window)
{
    Display *display = nullptr;
    Window xwindow = 0;
    const xlib_t *x = nullptr;
    window_frame_t frame = {0, 0, 0, 0};
    if (!I_XWindowOf(window, &display, &xwindow, &x))
    {
        SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right);
        return frame;
    }
    long sides[4] = {0, 0, 0, 0};
    if (!I_WindowManagerRuns(window) ||
        I_XReadProperty(x, display, xwindow, "_NET_FRAME_EXTENTS", XA_CARDINAL, sides, 4) != 4)
    {
        return frame;
    }
    // A frame wider than any screen is no frame a manager would draw.
    for (long &side : sides)
    {
        side = side < 0 || side > 4096 ? 0 : side;
    }
    frame = {static_cast<int>(sides[0]), static_cast<int>(sides[1]), static_cast<int>(sides[2]),
             static_cast<int>(sides[3])};
    return frame;
}

bool I_XWindowRect(SDL_Window *window, SDL_Rect *rect)
{
    Display *display = nullptr;
    Window xwindow = 0;
    const xlib_t *x = nullptr;
    if (!I_XWindowOf(window, &display, &xwindow, &x))
    {
        return false;
    }
    Window root = 0;
    int wx = 0;
    int wy = 0;
    unsigned int w = 0;
    unsigned int h = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    Window child = 0;
    if (x->GetGeometry(display, xwindow, &root, &wx, &wy, &w, &h, &border, &depth) == 0 ||
        x->TranslateCoordinates(display, xwindow, root, 0, 0, &wx, &wy, &child) == False || w > 0x7fffffffu ||
        h > 0x7fffffffu)
    {
        return false;
    }
    *rect = {wx, wy, static_cast<int>(w), static_cast<int>(h)};
    return true;
}

bool I_XAskFullscreenAgain(SDL_Window *window)
{
    Display *display = nullptr;
    Window xwindow = 0;
    const xlib_t *x = nullptr;
    if (!I_XWindowOf(window, &display, &xwindow, &x))
    {
        return false;
    }
    const Window root = I_XRootOf(x, display, xwindow);
    const Atom state = x->InternAtom(display, "_NET_WM_STATE", False);
    const Atom fullscreen = x->InternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    if (root == 0 || state == None || fullscreen == None)
    {
        return false;
    }
    // _NET_WM_STATE_REMOVE, then _NET_WM_STATE_ADD, from a normal program.
    for (const long action : {0L, 1L})
    {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = xwindow;
        event.xclient.message_type = state;
        event.xclient.format = 32;
        event.xclient.data.l[0] = action;
        event.xclient.data.l[1] = static_cast<long>(fullscreen);
        event.xclient.data.l[3] = 1;
        x->SendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    }
    x->Flush(display);
    return true;
}

bool I_XPlaceWindow(SDL_Window *window, const SDL_Rect &rect)
{
    Display *display = nullptr;
    Window xwindow = 0;
    const xlib_t *x = nullptr;
    if (!I_XWindowOf(window, &display, &xwindow, &x) || rect.w <= 0 || rect.h <= 0)
    {
        return false;
    }
    x->MoveResizeWindow(display, xwindow, rect.x, rect.y, static_cast<unsigned int>(rect.w),
                        static_cast<unsigned int>(rect.h));
    x->Flush(display);
    return true;
}

static int (*outer_x_handler)(Display *, XErrorEvent *) = nullptr;
static Window own_xwindow = 0;

static int PassOverGoneWindow(Display *display, XErrorEvent *error)
{
    if (error->error_code == BadWindow && error->resourceid != own_xwindow)
    {
        return 0;
    }
    return outer_x_handler != nullptr ? outer_x_handler(display, error) : 0;
}

void I_PassOverGoneWindows(SDL_Window *window)
{
    Display *display = nullptr;
    const xlib_t *x = nullptr;
    Window xwindow = 0;
    if (!I_XWindowOf(window, &display, &xwindow, &x))
    {
        return;
    }
    own_xwindow = xwindow;
    int (*const before)(Display *, XErrorEvent *) = x->SetErrorHandler(PassOverGoneWindow);
    if (before != PassOverGoneWindow)
    {
        outer_x_handler = before;
    }
}

#else

bool I_ShowWindowBounded(SDL_Window *window)
{
    SDL_ShowWindow(window);
    return true;
}

bool I_AskAgainToShow(SDL_Window *)
{
    return false;
}

SDL_Window *I_CreateWindowBounded(const char *title, int x, int y, int w, int h, Uint32 flags, bool *manager_late)
{
    if (manager_late != nullptr)
    {
        *manager_late = false;
    }
    return SDL_CreateWindow(title, x, y, w, h, flags);
}

void I_PassOverGoneWindows(SDL_Window *) {}

bool I_WindowManagerRuns(SDL_Window *)
{
    return true;
}

int I_WindowMaximisedByManager(SDL_Window *)
{
    return -1;
}

void I_ForgetEndedManager(SDL_Window *) {}

window_frame_t I_WindowFrameNow(SDL_Window *window)
{
    window_frame_t frame = {0, 0, 0, 0};
    SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right);
    return frame;
}

bool I_XWindowRect(SDL_Window *, SDL_Rect *)
{
    return false;
}

bool I_XAskFullscreenAgain(SDL_Window *)
{
    return false;
}

bool I_XPlaceWindow(SDL_Window *, const SDL_Rect &)
{
    return false;
}

#endif
