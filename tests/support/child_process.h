// A program started in the background, for tests that deal with it while it
// runs (a server to query, a game to send signals to): its output goes to
// files, the test signals it and waits for its end.
#pragma once

#include <sys/types.h>
#include <time.h>

#include <string>
#include <vector>

#include "process.h"

class ChildProcess
{
  public:
    // Starts program with args (argument 0 first) in dir with extra
    // environment entries as RunProcess takes them, in a process group of
    // its own. Standard output and error go to files in dir.
    ChildProcess(const std::string &program, const std::vector<std::string> &args,
                 const std::vector<std::string> &env, const std::string &dir);
    // Kills a child still running, with its process group, and reaps it,
    // quietly.
    ~ChildProcess();
    // Watches the start of a child that runs an engine's game loop (see
    // "Stalled starts" in process.h): from now on, a child that has not
    // printed the first tic's line limit_s after its start (0:
    // StartTimeLimit()) is ended and reported as stalled by the next look
    // at it (Running, and so WaitForOutput and Wait). A stall earlier in
    // the same test ends it at that look already.
    void WatchStart(int limit_s = 0);
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    pid_t pid() const { return pid_; }
    bool Running();
    void Signal(int sig);
    // True once the child has a handler installed for the signal.
    bool CatchesSignal(int sig) const;
    // What the child printed so far.
    std::string Output() const;
    std::string Errors() const;
    // Waits up to timeout_s for the end, then kills it; the exit status and
    // everything it printed. An end by a signal or by the time limit is
    // described on the test's error stream (DescribeEnd).
    process_result_t Wait(int timeout_s);

  private:
    pid_t pid_ = -1;
    int status_ = 0;
    bool reaped_ = false;
    time_t started_at_ = 0;
    int start_limit_s_ = 0;  // 0: the start is not watched
    bool started_ = false;   // the first tic's line was seen
    bool stalled_ = false;
    std::string program_;
    // True when the watched start has stalled; the child is then ended.
    bool CheckStart();
    // How the reaped child ended, and what it printed.
    process_result_t Result() const;
    std::string out_path_;
    std::string err_path_;
};

// Waits up to timeout_s for the child's standard output to contain text;
// false when it did not (or the child ended without printing it).
bool WaitForOutput(ChildProcess &child, const std::string &text, int timeout_s);
