// Stopping a window manager as a machine under full load starves one: the
// manager's process is stopped (SIGSTOP) while it holds no grab of the X
// server. One stopped while it holds the server grabbed (as it does for a
// moment while it takes a window on) would stop the server for every
// client, so it is let go and stopped again until the server answers.
// Header only: the hook library preloaded into engines uses it too.
// Depends on: the X tools (xprop, timeout).
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

// True once the manager is stopped with the server (display, ":N"; empty:
// DISPLAY's) answering; false (the manager running) when every try found
// the server held.
inline bool StopWindowManagerIdle(pid_t pid, const std::string &display = "")
{
    const std::string ask = "timeout 3 xprop " + (display.empty() ? std::string() : "-display " + display + " ") +
                            "-root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1";
    for (int attempt = 0; attempt < 10 && pid > 0; ++attempt)
    {
        kill(pid, SIGSTOP);
        if (system(ask.c_str()) == 0)
        {
            return true;
        }
        kill(pid, SIGCONT);
        usleep(300 * 1000);
    }
    return false;
}
