// A small fixed pool of helper threads for drawing work that splits into
// independent parts (bands of screen columns). The caller takes parts too,
// and M_RunParts returns only when every part is done, so work before and
// after it stays on one thread. The threads start when first needed and
// are never created per call; the simulation never uses them.
// Depends on: the standard thread library and the Linux futex.
#pragma once

// Threads that draw a frame: 0 picks the machine's count (at most
// M_MAXTHREADS), 1 draws everything on the calling thread.
extern int vid_render_threads;

constexpr int M_MAXTHREADS = 16;

// Part part of a job, run by thread worker (0 is the caller; every worker
// number is below M_WorkerThreads()).
using workpart_t = void (*)(int part, int worker, void *ctx);

// Threads that M_RunParts uses: vid_render_threads resolved (1 .. M_MAXTHREADS).
int M_WorkerThreads();

// Runs fn for parts 0 .. parts - 1 on the pool and the calling thread, in
// no fixed order, and returns when all have finished. With one thread or
// one part everything runs on the caller, in order. fn must not call
// M_RunParts, and must not end the program (a fatal error belongs on the
// calling thread, before or after).
void M_RunParts(int parts, workpart_t fn, void *ctx);

// A job the helpers start on while the caller goes on with other work:
// M_StartParts publishes parts 0 .. parts - 1 to the helpers alone and
// returns at once; M_FinishParts makes the caller take the parts no helper
// has claimed and returns when all have finished. False (and nothing
// started) with one thread, with no part, or while another started job is
// open: the caller then runs the work itself. While it is open,
// M_RunParts runs its parts on the caller alone (the started job's parts
// may wait for something the caller does later). fn follows the rules of
// M_RunParts.
bool M_StartParts(int parts, workpart_t fn, void *ctx);
void M_FinishParts();

// Tells the helpers that no job follows soon (the game is about to sleep or
// to wait for the display), so that they go to sleep after their short spin
// instead of lingering. The next M_RunParts wakes them as usual.
void M_RestHelpers();
