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
    // its own. Standard output and error go to files in dir. An engine's
    // start is watched as EngineStartWatch says ("Stalled starts" in
    // process.h); after a stall earlier in the same test, such a start is
    // not made: the child is as one that stalled, ended already.
    ChildProcess(const std::string &program, const std::vector<std::string> &args,
                 const std::vector<std::string> &env, const std::string &dir);
    // Kills a child still running, with its process group, and reaps it,
    // quietly.
    ~ChildProcess();
    // Watches the start of a child as an engine's whatever its program (a
    // stand-in too), awaiting the lines in awaited besides the first tic's
    // (see "Stalled starts" in process.h; those of EngineStartWatch are
    // kept): a child that has printed none of them limit_s after its start
    // (0: StartTimeLimit()) is ended and reported as stalled by the next
    // look at any child (AStartStalled). A stall earlier in the same test
    // ends it at that look already.
    void WatchStart(int limit_s = 0, const std::vector<std::string> &awaited = {});
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    pid_t pid() const { return pid_; }
    bool Running();
    // Sends the signal to a child still running. A quit signal (terminate,
    // interrupt, hang-up, quit) to a watched child is a request to quit
    // that must land within the start's limit (see "Stalled starts").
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
    engine_watch_t watch_;  // limit 0: not watched
    time_t output_looked_ = 0;  // the last look for an awaited line
    bool stalled_ = false;
    bool stalled_quitting_ = false;
    bool not_started_ = false;  // after a stall earlier in the test
    std::string backtrace_;
    std::string program_;
    friend bool AStartStalled();
    // Looks at a watched child once: ends the child when it has stalled.
    void CheckStart();
    void Reap();
    // How the reaped child ended, and what it printed.
    process_result_t Result() const;
    std::string out_path_;
    std::string err_path_;
};

// Looks at the start of every watched child still running (ending and
// reporting one that stalled, ending at once the others after a stall) and
// says whether a start of the running test has stalled (StallSeen). Every
// look at a child (Running, and so Signal, Wait and WaitForOutput) makes
// it, and so does every wait of the support that waits on something else
// (a server's answer, a packet): such a wait gives up once it is true, so
// that a test whose start stalled fails within the start's limit wherever
// it waits.
bool AStartStalled();

// Waits up to timeout_s for the child's standard output to contain text;
// false when it did not (or the child ended without printing it, or a
// start of the test stalled).
bool WaitForOutput(ChildProcess &child, const std::string &text, int timeout_s);
