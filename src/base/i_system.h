// System services: the two ways out of the program (orderly quit and fatal
// error), the exit-routine list they run, and two small helpers that many
// modules lean on.
#pragma once

#include <cstddef>
#include <cstdint>

using atexit_func_t = void (*)();

// Title of the fatal-error message box; the game's start-up sets its banner.
extern const char *i_error_title;
// Set just before an I_Error whose message is not a fault of the program:
// the message box shows the information icon.
extern int i_error_safe;
// Set just before an I_Error that reports a finished job (a timing run, a
// written demo): the exit status is 0 instead of 255.
extern int i_error_success;

// True once a fatal error ends the program (also one raised by an exit
// routine of an orderly quit): the exit routines then run as on an error.
bool I_ErrorInProgress();
// While I_Error runs the exit routines: its message; null otherwise.
const char *I_ErrorText();

// Forgets that a fatal error ran: for harnesses that trap the exit of
// I_Error and go on (the fuzzers), so that the next error takes the real
// fatal path again instead of the recursive-error one.
void I_ErrorReset();

// Folder holding the program, always ending in '/'.
extern char *exedir;

// Registers an exit routine; the newest runs first.
void I_AtExit(atexit_func_t routine, bool run_on_error);

// Orderly quit: every exit routine, then status 0. A fatal error raised by
// an exit routine (of a quit, or of a fatal error) is said and ends that
// routine only: the routines after it still run, those flagged to run on
// an error, each once; the program then ends as its first fatal error
// does (the box unless "-nogui", that error's status). I_Quit inside an
// exit routine ends that routine only.
[[noreturn]] void I_Quit();

// SIGTERM, SIGINT, SIGHUP and SIGQUIT end the program as the quit prompt's
// "yes" does: the handlers only raise a flag (SDL's own handlers, which
// would turn them into a window-close request, are turned off), and the
// loops that take events poll it and quit from a safe point. SIGXFSZ is
// ignored, so that a write past the file-size limit fails as a full disk
// does. Installed by the program entry, before SDL starts.
void I_InstallQuitSignals();
bool I_QuitSignalled();
// First thing of the program entry: when the arguments are the private
// ones of a fatal-error box (the program run anew by I_Error to show its
// box), shows the box and ends; otherwise returns, and from then on
// I_Error shows its box that way.
void I_ErrorBoxEntry(int argc, char **argv);

[[noreturn]] void I_Error(const char *format, ...)
    __attribute__((format(printf, 1, 2)));

// Refusals that need not end the game. Once the first tic has run, a map
// whose lumps are refused as it loads gives up that load instead of ending
// the program: the game goes on as for a map the data does not hold.
// The tic loop marks the first tic; before it, every I_Error is fatal.
void I_MarkFirstTicRun();
// Held by the code whose I_Error calls may be given up (a map load). Only
// errors on the thread that runs I_TryRecoverable are given up.
class i_recoverable_scope_t
{
  public:
    i_recoverable_scope_t();
    ~i_recoverable_scope_t();
    i_recoverable_scope_t(const i_recoverable_scope_t &) = delete;
    i_recoverable_scope_t &operator=(const i_recoverable_scope_t &) = delete;
};
// Runs fn. An I_Error inside a recoverable scope while it runs, once the
// first tic has run, prints nothing, runs no exit routine and ends fn
// instead of the program: the result is false and text (size bytes) holds
// the message, which the caller prints or makes fatal after all.
bool I_TryRecoverable(void (*fn)(), char *text, size_t size);
// The same also before the first tic: for code that has a way on of its
// own when the map it loads is refused (a save load, which goes to the
// title sequence when there is no game to go back to), so that the start
// is not ended by what the game would refuse later.
bool I_TryRecoverableFromStart(void (*fn)(), char *text, size_t size);
// Prints text as one line on the error stream, once per text for the life
// of the program; true when it was printed now.
bool I_WarnOnce(const char *text);

// realloc that ends the program instead of returning null (except for size 0).
void *I_Realloc(void *block, size_t size);

// Takes the memory dump that "-setmem" names, once; a word that names no
// dump and is no number is a fatal error. Called at start-up so that a
// mistyped switch is refused before the game runs.
void I_ChooseMemoryDump();
// Emulated read past the end of a classic array: 4 bytes of the chosen
// memory dump at offset (offset + 3 < 10), little-endian.
void I_GetMemoryValue(unsigned int offset, int32_t *value);
