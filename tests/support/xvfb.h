// Helpers for tests that show frames in a real X window: a private Xvfb
// server for a child test process, a window manager and other X clients on
// it, a check for the X tools, the path of the running test program, a
// window's place as the X server has it and a screenshot of the whole X
// display.
#pragma once

#include <SDL.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "process.h"

// True when the shell finds the program on PATH.
bool HaveTool(const char *name);

// The first of the programs a window test needs (Xvfb, xwd, convert) that
// is not installed, or nullptr when all are.
const char *MissingXTool();

// The running test program's own path (to run it again as a child), empty
// when it cannot be read.
std::string SelfPath();

// Environment entry for a child that opens a real X window: the X, D-Bus
// and GL driver libraries keep allocations past exit that the leak check
// cannot tell from ours, so it is off in such children (on everywhere
// else).
inline constexpr const char *XWINDOW_CHILD_ASAN_OPTIONS =
    "ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1";

// Display numbers of the tests' X servers. A server of a test takes a
// number that no other X server holds and no other test has claimed:
// - no socket file /tmp/.X11-unix/XN and no lock file /tmp/.XN-lock (the
//   machine's servers, and those of runs that share this /tmp);
// - no abstract socket "/tmp/.X11-unix/XN": every mount namespace of the
//   machine shares those, so they show the servers of test runs that each
//   have a /tmp of their own, whose lock files this run cannot see;
// - no claim of another test, an abstract socket "marl-x-display-N" that
//   the test holds while its server runs, seen by every run on the machine.
// The tests' servers listen on the abstract socket alone: none of them
// ever removes or replaces a socket file that another server listens on,
// and a second server on one number fails to listen and ends.
// XDisplayFree tells whether number is free by all but the claims, with
// tmp standing for /tmp (a test's own folder in its tests).
bool XDisplayFree(int number, const std::string &tmp = "/tmp");

// A claim of the first free display number from first to last - 1 (see
// above), held until destruction.
class XDisplayClaim
{
  public:
    XDisplayClaim(int first, int last, const std::string &tmp = "/tmp");
    ~XDisplayClaim();
    XDisplayClaim(const XDisplayClaim &) = delete;
    XDisplayClaim &operator=(const XDisplayClaim &) = delete;

    // The number, or -1 when every number of the range is taken.
    int number() const { return number_; }

  private:
    int number_ = -1;
    int fd_ = -1;
};

// An X server of the test's own: argv is the server program and its own
// arguments, started on the first free display number from first to
// last - 1 that it can listen on (the name ":N", no TCP and no socket
// file are added, and -displayfd, by which it says when it answers),
// with its standard streams on /dev/null and DISPLAY at host_display when
// given (for a server shown in a window of another). Stopped on
// destruction (the terminate signal, then killed after two seconds).
class XServer
{
  public:
    XServer(const std::vector<std::string> &argv, int first, int last, const std::string &host_display = "");
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    bool running() const { return pid_ > 0; }
    // ":N", the value for DISPLAY.
    std::string display() const { return ":" + std::to_string(number_); }
    pid_t pid() const { return pid_; }

  private:
    bool Start(const std::vector<std::string> &argv, int number, const std::string &host_display);

    pid_t pid_ = -1;
    int number_ = -1;
    std::unique_ptr<XDisplayClaim> claim_;
};

// An Xvfb server with one screen of the given geometry ("1024x768x24") on
// a free display number from first_display to last_display - 1 (XServer).
// Separate ranges keep test programs that run at the same time apart.
class XvfbServer
{
  public:
    XvfbServer(const char *geometry, int first_display, int last_display);

    bool running() const { return server_.running(); }
    // ":N", the value for DISPLAY.
    std::string display() const { return server_.display(); }

  private:
    XServer server_;
};

// The tools a test with a window manager needs (openbox, xdotool, wmctrl
// and those of MissingXTool): the first one not installed, or nullptr.
const char *MissingWindowManagerTool();

// A window manager (openbox unless another program is named: fluxbox,
// icewm ...) managing the X display display (":N"), stopped on
// destruction, with a home folder of its own for the settings some write
// on their first start. running() is true once it has announced itself
// on the display.
class WindowManager
{
  public:
    explicit WindowManager(const std::string &display, const char *program = "openbox");
    ~WindowManager();
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;

    bool running() const { return pid_ > 0; }
    // The manager's process, for a test that ends it as a player would.
    pid_t pid() const { return pid_; }

  private:
    TempDir home_;
    pid_t pid_ = -1;
};

// Runs a shell command line of X tools (xdotool, wmctrl) on DISPLAY; true
// when it exits with status 0. Its output is dropped.
bool RunXTool(const std::string &command);
// The same, for what it prints (both streams, without trailing blanks).
std::string XToolOutput(const std::string &command);

// The window that has the input focus on DISPLAY (0 when none can be read).
unsigned long XFocusWindow();

// A window in words, for failure messages: its place and size as the X
// server has them, whether it has the focus, and the manager's view of it
// (its state and its entry in the manager's list).
std::string DescribeXWindow(unsigned long window);

// Another X client on the display display (":N"): the program with its
// arguments, stopped on destruction. running() is true once a window of
// the program's class (its name) is shown, so that it can take the focus.
class XProgram
{
  public:
    XProgram(const std::string &display, const std::vector<std::string> &argv);
    ~XProgram();
    XProgram(const XProgram &) = delete;
    XProgram &operator=(const XProgram &) = delete;

    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
};

// A nested Xephyr server of the size given ("1920x1080"), shown on a
// private Xvfb, on the first free display number from first to last - 1;
// stopped on destruction. Unlike Xvfb's, its screen takes another size
// from a list of sizes (xrandr -s). running() once it answers.
// With joined, two screens of that size, side by side, joined into one
// (Xinerama): one X screen of two heads, each screen's own output, as two
// graphics cards give; RandR sees only the first of them.
class NestedXServer
{
  public:
    NestedXServer(const std::string &size, int first, int last, bool joined = false);

    bool running() const { return nested_.running(); }
    std::string display() const { return nested_.display(); }

  private:
    XvfbServer host_;
    XServer nested_;
};

// Splits the screen of the X display display (":N") into two heads side by
// side (RandR monitors, which the server's Xinerama reports as its heads)
// of half its width each, as two monitors on one graphics card are; true
// once the server lists them. The first monitor takes the screen's output;
// with output_kept, neither does, and the output keeps a monitor of its own
// over both (three listed). The server must have been started with
// -noreset, or be held by a client: a server that starts over when its
// last client leaves drops the monitors the moment xrandr ends.
bool SplitIntoTwoHeads(const std::string &display, int screen_w, int screen_h, bool output_kept = false);

// Where an X window's inside lies on the screen and its size, as the X
// server has them (xwininfo on DISPLAY): the window manager's frame and
// what the program believes play no part. False when xwininfo fails.
struct x_rect_t
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};
bool XWindowGeometry(unsigned long window, x_rect_t *rect);

// A screenshot as 24-bit RGB rows, top row first.
struct x_shot_t
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    // 0xRRGGBB of pixel (x, y); both must lie inside the shot.
    uint32_t At(int x, int y) const
    {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) +
                          static_cast<size_t>(x)) * 3;
        return static_cast<uint32_t>(rgb[i]) << 16 | static_cast<uint32_t>(rgb[i + 1]) << 8 |
               rgb[i + 2];
    }
};

// The whole X display of DISPLAY, through "xwd -root" piped to convert into
// folder/root.ppm. On failure the shot is empty (width 0) and *error, when
// given, says why.
x_shot_t XScreenshot(const std::string &folder, std::string *error = nullptr);

// Faults of a shot that should show the frame buffer stretched over the
// picture rectangle pic, with black bars over the rest of the window rect
// win (both in screen pixels): a grid of points inside the picture (each
// must show its frame pixel or a neighbour, for the stretch's rounding)
// and points down both side bars. *first describes the first fault.
int PictureFaults(const x_shot_t &shot, const SDL_Rect &win, const SDL_Rect &pic, std::string *first);

// The 4:3 picture of aspect correction centred in the window rect win.
SDL_Rect CentredPicture(const SDL_Rect &win);
