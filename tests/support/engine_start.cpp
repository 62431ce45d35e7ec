// A start-up run that fails the test as soon as the engine plays on without
// printing what the test waits for.

#include "process.h"

#include <gtest/gtest.h>

process_result_t RunEngineThroughStart(const std::string &program, const std::vector<std::string> &args,
                                       const std::vector<std::string> &env, const std::string &dir,
                                       const std::string &until, int timeout_s, bool own_network)
{
    if (timeout_s <= 0)
    {
        timeout_s = StartTimeLimit();
    }
    if (until.empty())
    {
        return RunEngineUntil(program, args, env, dir, until, timeout_s, own_network);
    }
    // Whether until came is decided on the whole output: the quit request
    // that the first tic's line brings on ends the run in order, with
    // everything the engine printed before it.
    const process_result_t r =
        RunEngineUntilAny(program, args, env, dir, {until, FIRST_TIC_LINE}, timeout_s, own_network, {until});
    // A stall was reported with the lines it awaited.
    if (!r.stalled && r.out.find(until) == std::string::npos && r.err.find(until) == std::string::npos)
    {
        const std::string shown = until.back() == '\n' ? until.substr(0, until.size() - 1) : until;
        ADD_FAILURE() << program << " never printed \"" << shown << "\""
                      << (r.out.find(FIRST_TIC_LINE) != std::string::npos
                              ? std::string(" in its start-up or its first tic; it was asked to quit once the "
                                            "game ran on")
                          : r.timed_out ? " in the " + std::to_string(timeout_s) +
                                              " seconds it was given to reach its first tic"
                                        : std::string())
                      << "\n" << DescribeEnd(r);
    }
    return r;
}
