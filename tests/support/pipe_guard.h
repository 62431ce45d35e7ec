// A named pipe for tests of code that must refuse pipes without waiting.
// Should the code under test open the pipe and wait for a writer after
// all, a watcher thread lets it go after a few seconds (it opens the pipe
// for writing and closes it again, which gives the reader an end of file)
// and remembers that it had to, so such a fault fails the test instead of
// hanging it.

#pragma once

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class PipeGuard
{
  public:
    explicit PipeGuard(const std::string &path) : path_(path)
    {
        made_ = mkfifo(path.c_str(), 0644) == 0;
        watcher_ = std::thread([this] { Watch(); });
    }
    ~PipeGuard()
    {
        stop_ = true;
        watcher_.join();
    }
    PipeGuard(const PipeGuard &) = delete;
    PipeGuard &operator=(const PipeGuard &) = delete;

    bool made() const { return made_; }
    // True when something opened the pipe for reading and had to be let go.
    bool released() const { return released_; }

  private:
    void Watch()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!stop_)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (std::chrono::steady_clock::now() < deadline)
            {
                continue;
            }
            // Succeeds only while a reader has the pipe open.
            const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
            {
                released_ = true;
                close(fd);
            }
        }
    }

    std::string path_;
    bool made_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> released_{false};
    std::thread watcher_;
};
