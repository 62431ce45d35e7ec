#include "xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <chrono>
#include <cstddef>

#include "i_video.h"
#include "process.h"

namespace
{

// Colours equal within the rounding of a scaled copy.
bool Near(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 24; shift += 8)
    {
        const int d = static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff);
        if (d < -2 || d > 2)
        {
            return false;
        }
    }
    return true;
}

void SetError(std::string *error, const std::string &text)
{
    if (error != nullptr)
    {
        *error = text;
    }
}

}  // namespace

bool HaveTool(const char *name)
{
    const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return system(command.c_str()) == 0;
}

const char *MissingXTool()
{
    for (const char *tool : {"Xvfb", "xwd", "convert"})
    {
        if (!HaveTool(tool))
        {
            return tool;
        }
    }
    return nullptr;
}

const char *MissingWindowManagerTool()
{
    for (const char *tool : {"openbox", "xdotool", "wmctrl"})
    {
        if (!HaveTool(tool))
        {
            return tool;
        }
    }
    return MissingXTool();
}

bool RunXTool(const std::string &command)
{
    const std::string line = command + " >/dev/null 2>&1";
    return system(line.c_str()) == 0;
}

std::string XToolOutput(const std::string &command)
{
    FILE *out = popen((command + " 2>&1").c_str(), "r");
    if (out == nullptr)
    {
        return "(" + command + " did not start)";
    }
    std::string text;
    char buf[512];
    size_t got;
    while ((got = fread(buf, 1, sizeof(buf), out)) > 0)
    {
        text.append(buf, got);
    }
    pclose(out);
    while (!text.empty() && isspace(static_cast<unsigned char>(text.back())))
    {
        text.pop_back();
    }
    return text;
}

unsigned long XFocusWindow()
{
    return strtoul(XToolOutput("xdotool getwindowfocus").c_str(), nullptr, 10);
}

std::string DescribeXWindow(unsigned long window)
{
    const std::string id = std::to_string(window);
    x_rect_t inside;
    std::string text = "X server: ";
    text += XWindowGeometry(window, &inside) ? "inside at " + std::to_string(inside.x) + "," +
                                                   std::to_string(inside.y) + ", " + std::to_string(inside.w) +
                                                   "x" + std::to_string(inside.h)
                                             : "no geometry";
    const unsigned long focus = XFocusWindow();
    text += focus == window ? ", has the focus" : ", the focus is on window " + std::to_string(focus);
    text += "; manager: " + XToolOutput("xprop -id " + id + " _NET_WM_STATE");
    // The manager's frame as wmctrl lists it (its geometry includes the
    // frame on some managers).
    char hex[32];
    snprintf(hex, sizeof(hex), "0x%08lx", window);
    const std::string listed = XToolOutput("wmctrl -l -G | grep -i '^" + std::string(hex) + " '");
    text += "; listed: " + (listed.empty() ? std::string("not by the manager") : listed);
    return text;
}

// Starts argv on the display with its standard streams on /dev/null (and
// HOME at home, when given) and waits up to 30 seconds for the shell
// check to succeed: the process, or -1 when it could not start, ended or
// never passed the check.
static pid_t StartXClient(const std::string &display, const std::vector<std::string> &argv,
                          const std::string &check, const std::string &home = "")
{
    if (argv.empty())
    {
        return -1;
    }
    const pid_t pid = fork();
    if (pid < 0)
    {
        return -1;
    }
    if (pid == 0)
    {
        const int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0)
        {
            dup2(devnull, 0);
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        setenv("DISPLAY", display.c_str(), 1);
        if (!home.empty())
        {
            setenv("HOME", home.c_str(), 1);
        }
        // A blocked signal stays blocked across exec: this program may
        // block the quit signals, and a client that does not unblock them
        // itself (fluxbox) would then never stop.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        std::vector<char *> args;
        for (const std::string &arg : argv)
        {
            args.push_back(const_cast<char *>(arg.c_str()));
        }
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    // Counted by the clock, not by tries: on a loaded machine each check
    // (a tool of its own) can itself take a good part of a second.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until)
    {
        if (RunXTool("DISPLAY=" + display + " " + check))
        {
            return pid;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid)
        {
            return -1;
        }
        usleep(50000);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return -1;
}

// Asks the client to stop, and ends it when it has not within two seconds
// (fluxbox may not stop on a request).
static void StopXClient(pid_t pid)
{
    if (pid <= 0)
    {
        return;
    }
    kill(pid, SIGTERM);
    for (int wait = 0; wait < 40; ++wait)
    {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
        {
            return;
        }
        usleep(50000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

XProgram::XProgram(const std::string &display, const std::vector<std::string> &argv)
    : pid_(argv.empty() ? -1
                        : StartXClient(display, argv, "xdotool search --onlyvisible --class " + argv[0]))
{
}

XProgram::~XProgram()
{
    StopXClient(pid_);
}

bool XWindowGeometry(unsigned long window, x_rect_t *rect)
{
    const std::string command = "xwininfo -id " + std::to_string(window) + " 2>/dev/null";
    FILE *out = popen(command.c_str(), "r");
    if (out == nullptr)
    {
        return false;
    }
    int found = 0;
    char line[256];
    while (fgets(line, sizeof(line), out) != nullptr)
    {
        // sscanf gives -1 for a blank line: only a value read counts.
        found += sscanf(line, " Absolute upper-left X: %d", &rect->x) == 1;
        found += sscanf(line, " Absolute upper-left Y: %d", &rect->y) == 1;
        found += sscanf(line, " Width: %d", &rect->w) == 1;
        found += sscanf(line, " Height: %d", &rect->h) == 1;
    }
    return pclose(out) == 0 && found == 4;
}

// The manager's home folder, with settings that keep its desktop still:
// fluxbox otherwise sets its background through a helper that, lacking an
// image viewer, opens a message window some time after the start, and that
// window takes the focus from whatever window a test is typing into.
static std::string ManagerHome(const TempDir &home, const char *program)
{
    if (strcmp(program, "fluxbox") == 0)
    {
        home.write(".fluxbox/overlay", "background: none\n");
    }
    return home.path();
}

// wmctrl answers only once a manager has announced itself.
WindowManager::WindowManager(const std::string &display, const char *program)
    : pid_(StartXClient(display, {program}, "wmctrl -m", ManagerHome(home_, program)))
{
}

WindowManager::~WindowManager()
{
    StopXClient(pid_);
}

std::string SelfPath()
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0)
    {
        return {};
    }
    return std::string(self, static_cast<size_t>(length));
}

namespace
{

// An abstract unix socket bound to name: its descriptor, or -1 (errno
// EADDRINUSE when another socket holds the name).
int BindAbstract(const std::string &name)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        return -1;
    }
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const size_t length = std::min(name.size(), sizeof(address.sun_path) - 1);
    memcpy(address.sun_path + 1, name.data(), length);
    if (bind(fd, reinterpret_cast<const sockaddr *>(&address),
             static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length)) != 0)
    {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

bool EntryExists(const std::string &path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

}  // namespace

bool XDisplayFree(int number, const std::string &tmp)
{
    const std::string n = std::to_string(number);
    if (EntryExists(tmp + "/.X11-unix/X" + n) || EntryExists(tmp + "/.X" + n + "-lock"))
    {
        return false;
    }
    const int probe = BindAbstract("/tmp/.X11-unix/X" + n);
    if (probe < 0)
    {
        return errno != EADDRINUSE;
    }
    close(probe);
    return true;
}

XDisplayClaim::XDisplayClaim(int first, int last, const std::string &tmp)
{
    for (int number = first; number < last; ++number)
    {
        const int fd = BindAbstract("marl-x-display-" + std::to_string(number));
        if (fd < 0)
        {
            continue;
        }
        if (XDisplayFree(number, tmp))
        {
            number_ = number;
            fd_ = fd;
            return;
        }
        close(fd);
    }
}

XDisplayClaim::~XDisplayClaim()
{
    if (fd_ >= 0)
    {
        close(fd_);
    }
}

XServer::XServer(const std::vector<std::string> &argv, int first, int last, const std::string &host_display)
{
    if (argv.empty())
    {
        return;
    }
    // A number found free can be taken by a server of the machine before
    // this one listens: that one then ends, and the next number is tried.
    for (int from = first; from < last;)
    {
        auto claim = std::make_unique<XDisplayClaim>(from, last);
        if (claim->number() < 0)
        {
            return;
        }
        const int number = claim->number();
        if (Start(argv, number, host_display))
        {
            number_ = number;
            claim_ = std::move(claim);
            return;
        }
        from = number + 1;
    }
}

XServer::~XServer()
{
    StopXClient(pid_);
}

bool XServer::Start(const std::vector<std::string> &argv, int number, const std::string &host_display)
{
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
    {
        return false;
    }
    std::vector<std::string> args = {argv[0], ":" + std::to_string(number)};
    args.insert(args.end(), argv.begin() + 1, argv.end());
    for (const char *arg : {"-nolisten", "tcp", "-nolisten", "unix", "-displayfd"})
    {
        args.push_back(arg);
    }
    args.push_back(std::to_string(ready[1]));
    std::vector<char *> arg_pointers;
    for (std::string &arg : args)
    {
        arg_pointers.push_back(arg.data());
    }
    arg_pointers.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0)
    {
        close(ready[0]);
        close(ready[1]);
        return false;
    }
    if (pid == 0)
    {
        const int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0)
        {
            dup2(devnull, 0);
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        fcntl(ready[1], F_SETFD, 0);
        if (!host_display.empty())
        {
            setenv("DISPLAY", host_display.c_str(), 1);
        }
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execvp(arg_pointers[0], arg_pointers.data());
        _exit(127);
    }
    close(ready[1]);
    // The server writes its number once it answers; it ends instead when
    // it cannot listen (another server took the number).
    std::string said;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (said.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until)
    {
        pollfd p = {ready[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
        {
            continue;
        }
        char buf[32];
        const ssize_t got = read(ready[0], buf, sizeof(buf));
        if (got == 0 || (got < 0 && errno != EINTR))
        {
            break;
        }
        if (got > 0)
        {
            said.append(buf, static_cast<size_t>(got));
        }
    }
    close(ready[0]);
    if (said.find('\n') != std::string::npos && atoi(said.c_str()) == number)
    {
        pid_ = pid;
        return true;
    }
    StopXClient(pid);
    return false;
}

// Without -noreset the server starts over each time its last client
// leaves, and refuses connections meanwhile: a child that opens and closes
// the display for one test after another could find it down. Without
// auto-repeat (-r): a key press of the X tools whose release comes late on
// a loaded machine would otherwise arrive repeated.
XvfbServer::XvfbServer(const char *geometry, int first_display, int last_display)
    : server_({"Xvfb", "-screen", "0", geometry, "-noreset", "-r"}, first_display, last_display)
{
}

x_shot_t XScreenshot(const std::string &folder, std::string *error)
{
    const std::string path = folder + "/root.ppm";
    const std::string command = "xwd -root -silent | convert xwd:- ppm:" + path;
    x_shot_t shot;
    if (system(command.c_str()) != 0)
    {
        SetError(error, "screenshot failed: " + command);
        return shot;
    }
    const std::string data = ReadWholeFile(path);
    // Header: "P6", width, height, maximum value, each after white space
    // and comment lines, then one white-space byte before the pixels.
    size_t pos = 0;
    const auto Token = [&data, &pos]() {
        for (;;)
        {
            while (pos < data.size() && isspace(static_cast<unsigned char>(data[pos])))
            {
                ++pos;
            }
            if (pos < data.size() && data[pos] == '#')
            {
                pos = data.find('\n', pos);
                pos = pos == std::string::npos ? data.size() : pos;
                continue;
            }
            break;
        }
        const size_t begin = pos;
        while (pos < data.size() && !isspace(static_cast<unsigned char>(data[pos])))
        {
            ++pos;
        }
        return data.substr(begin, pos - begin);
    };
    const std::string magic = Token();
    const int width = atoi(Token().c_str());
    const int height = atoi(Token().c_str());
    const int maxval = atoi(Token().c_str());
    if (magic != "P6" || width <= 0 || height <= 0 || maxval != 255)
    {
        SetError(error, "unexpected screenshot format");
        return shot;
    }
    const size_t start = pos + 1;
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    if (data.size() < start || data.size() - start < size)
    {
        SetError(error, "short screenshot");
        return shot;
    }
    shot.width = width;
    shot.height = height;
    shot.rgb.assign(data.begin() + static_cast<std::ptrdiff_t>(start),
                    data.begin() + static_cast<std::ptrdiff_t>(start + size));
    return shot;
}

int PictureFaults(const x_shot_t &shot, const SDL_Rect &win, const SDL_Rect &pic, std::string *first)
{
    int faults = 0;
    auto fault = [&](const std::string &text) {
        if (faults++ == 0)
        {
            *first = text;
        }
    };
    for (int gy = 0; gy < 24; ++gy)
    {
        for (int gx = 0; gx < 32; ++gx)
        {
            const int sx = pic.x + (2 * gx + 1) * pic.w / 64;
            const int sy = pic.y + (2 * gy + 1) * pic.h / 48;
            if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height)
            {
                fault("picture off the screen");
                continue;
            }
            const int fx = static_cast<int>(static_cast<int64_t>(sx - pic.x) * SCREENWIDTH / pic.w);
            const int fy = static_cast<int>(static_cast<int64_t>(sy - pic.y) * SCREENHEIGHT / pic.h);
            bool found = false;
            for (int dx = -1; dx <= 1 && !found; ++dx)
            {
                for (int dy = -1; dy <= 1 && !found; ++dy)
                {
                    const int x = std::min(std::max(fx + dx, 0), SCREENWIDTH - 1);
                    const int y = std::min(std::max(fy + dy, 0), SCREENHEIGHT - 1);
                    found = Near(shot.At(sx, sy), I_VideoBuffer[x * SCREENHEIGHT + y] & 0xffffff);
                }
            }
            if (!found)
            {
                fault("frame pixel " + std::to_string(fx) + "," + std::to_string(fy) + " not at " +
                      std::to_string(sx) + "," + std::to_string(sy));
            }
        }
    }
    const int bar = pic.x - win.x;
    if (bar >= 4)
    {
        for (int y = win.y + 2; y < win.y + win.h - 2; y += 16)
        {
            for (const int x : {win.x + 1, pic.x - 2, pic.x + pic.w + 1, win.x + win.w - 2})
            {
                if (shot.At(x, y) != 0)
                {
                    fault("bar not black at " + std::to_string(x) + "," + std::to_string(y));
                }
            }
        }
    }
    return faults;
}

SDL_Rect CentredPicture(const SDL_Rect &win)
{
    int w = win.w;
    int h = win.w * 3 / 4;
    if (h > win.h)
    {
        h = win.h;
        w = win.h * 4 / 3;
    }
    return {win.x + (win.w - w) / 2, win.y + (win.h - h) / 2, w, h};
}

static std::vector<std::string> NestedArgs(const std::string &size, bool joined)
{
    if (joined)
    {
        return {"Xephyr", "+xinerama", "-screen", size, "-screen", size, "-noreset"};
    }
    return {"Xephyr", "-screen", size, "-resizeable", "-noreset"};
}

NestedXServer::NestedXServer(const std::string &size, int first, int last, bool joined)
    : host_("2000x1200x24", first, last),
      nested_(host_.running() ? NestedArgs(size, joined) : std::vector<std::string>{}, first, last, host_.display())
{
}

bool SplitIntoTwoHeads(const std::string &display, int screen_w, int screen_h, bool output_kept)
{
    // The first monitor takes the screen's output (Xvfb names its one
    // output "screen"), which would otherwise stay a third monitor over
    // both.
    const std::string half = std::to_string(screen_w / 2);
    const std::string height = std::to_string(screen_h);
    const std::string xrandr = "DISPLAY=" + display + " xrandr --setmonitor ";
    if (!RunXTool(xrandr + "left " + half + "/300x" + height + "/240+0+0 " + (output_kept ? "none" : "screen")) ||
        !RunXTool(xrandr + "right " + half + "/300x" + height + "/240+" + half + "+0 none"))
    {
        return false;
    }
    const std::string heads = XToolOutput("DISPLAY=" + display + " xrandr --listmonitors");
    return heads.find(output_kept ? "Monitors: 3" : "Monitors: 2") != std::string::npos;
}
