// Orderly quit, fatal errors and the exit-routine list.
// Depends on: m_argv (the "-nogui" and "-setmem" switches), SDL (message box,
// the hint that keeps its signal handlers off), /proc/self/exe (the box is
// shown by the program run anew).

#include "i_system.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <set>
#include <string>

#include <pthread.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include "m_argv.h"

struct exit_routine_t
{
    atexit_func_t routine;
    int32_t run_on_error;
    exit_routine_t *next;
};

const char *i_error_title = "Program quit";
int i_error_safe = 0;
int i_error_success = 0;
char *exedir = nullptr;

static exit_routine_t *exit_funcs = nullptr;
static int32_t already_quitting = 0;

void I_AtExit(atexit_func_t routine, bool run_on_error)
{
    exit_routine_t *entry = static_cast<exit_routine_t *>(malloc(sizeof(*entry)));
    if (entry == nullptr)
    {
        // Registration happens early at start-up; nothing sensible remains.
        fprintf(stderr, "I_AtExit: out of memory\n");
        exit(-1);
    }
    entry->routine = routine;
    entry->run_on_error = run_on_error;
    entry->next = exit_funcs;
    exit_funcs = entry;
}

// ---- The exit routines ----

namespace
{
// Thrown by I_Error (and I_Quit) in an exit routine that the routines'
// own runner called: it ends that routine only, and the runner goes on
// with the next one.
struct exit_routine_ended_t
{
};
}  // namespace

// Set while RunExitRoutines runs, on the thread that runs it.
static bool running_routines = false;
static pthread_t routines_thread;
// The routines still to run are only those flagged to run on a fatal
// error: set by the fatal path, and by the first error that an exit
// routine of an orderly quit raises.
static bool routines_on_error_only = false;

static bool InExitRoutine()
{
    return running_routines && pthread_equal(routines_thread, pthread_self()) != 0;
}

// Calls the routines newest first. An error in one of them ends that
// routine only: the routines after it still run (once an error has been
// raised, only those that run on an error), so that a demo is still
// written, the settings saved and the screen given back.
static void RunExitRoutines(bool on_error_only)
{
    routines_on_error_only = on_error_only;
    routines_thread = pthread_self();
    running_routines = true;
    for (exit_routine_t *entry = exit_funcs; entry != nullptr; entry = entry->next)
    {
        if (routines_on_error_only && !entry->run_on_error)
        {
            continue;
        }
        try
        {
            entry->routine();
        }
        catch (const exit_routine_ended_t &)
        {
        }
    }
    running_routines = false;
}

[[noreturn]] static void FatalEnd(const char *text);

void I_Quit()
{
    // A routine that quits ends itself: the routines are running already.
    if (InExitRoutine())
    {
        throw exit_routine_ended_t{};
    }
    RunExitRoutines(false);
    // A routine raised a fatal error: the program ends as that error does.
    if (already_quitting)
    {
        FatalEnd(I_ErrorText() != nullptr ? I_ErrorText() : "");
    }
    SDL_Quit();
    exit(0);
}

// The quit and error-box handlers run on whichever thread the signal is
// delivered to (a drawing or audio thread as often as the main thread),
// so the values they share with the main thread are atomics, which are
// safe in a handler when free of locks.
static_assert(std::atomic<int>::is_always_lock_free);

// Termination signals received so far (capped, so it cannot wrap).
static std::atomic<int> quit_signals{0};

// The signals that end the program as the quit prompt's "yes" does: an
// interrupt or terminate request, the terminal that started the program
// going away, and the terminal's quit key.
static constexpr int QUIT_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

static void QuitSignalHandler(int)
{
    if (quit_signals.load() < 1000000)
    {
        quit_signals.fetch_add(1);
    }
}

static void SetQuitSignalHandler(void (*handler)(int), int flags)
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    for (const int sig : QUIT_SIGNALS)
    {
        sigaction(sig, &action, nullptr);
    }
}

void I_InstallQuitSignals()
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SetQuitSignalHandler(QuitSignalHandler, SA_RESTART);
    // A write past the file-size limit fails with EFBIG, which every writer
    // handles as it does a full disk, instead of killing the program.
    signal(SIGXFSZ, SIG_IGN);
}

// The fatal-error message box waits for a click, and whatever shows it (an
// X window, or a dialog program the SDL library starts) ignores quit
// signals. It is therefore shown by a process of its own: the program run
// anew with a private switch, in a process group of its own. A quit signal
// to the program takes the box away and ends the program at once with the
// error's exit status (the message is already on the error stream).
//
// The box process is started with exec, never as a bare fork: a fork of
// this process would copy the locks that the audio, drawing and window
// threads hold at that moment, and SDL or X11 in the copy could wait on
// them for ever.
static constexpr char ERROR_BOX_SWITCH[] = "-_error-box";

// Set by the program entry, which answers the private switch: only then
// is running the program anew known to show a box.
static bool error_box_program = false;

static std::atomic<int> error_box_status{-1};
static std::atomic<int> error_box_pid{0};

static void ErrorBoxSignalHandler(int)
{
    const pid_t pid = error_box_pid.load();
    if (pid > 0)
    {
        kill(-pid, SIGKILL);
    }
    _exit(error_box_status.load());
}

// In the box process: the engine ended, so the box and the dialog program
// it may have started (all of this process group) go.
static void BoxProcessEndHandler(int)
{
    kill(0, SIGKILL);
    _exit(0);
}

void I_ErrorBoxEntry(int argc, char **argv)
{
    if (argc != 6 || strcmp(argv[1], ERROR_BOX_SWITCH) != 0)
    {
        error_box_program = true;
        return;
    }
    const pid_t engine = static_cast<pid_t>(atol(argv[5]));
    SetQuitSignalHandler(BoxProcessEndHandler, 0);
    // However the engine ends, even killed outright, the box goes with it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != engine)
    {
        _exit(0);
    }
    const Uint32 icon = strcmp(argv[2], "information") == 0 ? SDL_MESSAGEBOX_INFORMATION
                                                             : SDL_MESSAGEBOX_ERROR;
    SDL_ShowSimpleMessageBox(icon, argv[3], argv[4], nullptr);
    _exit(0);
}

// Starts the box process with the quit signals blocked in this one and
// at their defaults in the new one. The pid, or -1.
static pid_t StartErrorBoxProcess(const char *text, const sigset_t *mask)
{
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0)
    {
        return -1;
    }
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int sig : QUIT_SIGNALS)
    {
        sigaddset(&defaults, sig);
    }
    sigaddset(&defaults, SIGXFSZ);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setsigmask(&attr, mask);
    posix_spawnattr_setsigdefault(&attr, &defaults);

    const std::string engine = std::to_string(static_cast<long>(getpid()));
    const char *args[] = {
        myargv != nullptr && myargc > 0 && myargv[0] != nullptr ? myargv[0] : "marl",
        ERROR_BOX_SWITCH,
        i_error_safe ? "information" : "error",
        i_error_title,
        text,
        engine.c_str(),
        nullptr,
    };
    pid_t pid = -1;
    const int result = posix_spawn(&pid, "/proc/self/exe", nullptr, &attr,
                                   const_cast<char *const *>(args), environ);
    posix_spawnattr_destroy(&attr);
    return result == 0 ? pid : -1;
}

static void ShowErrorBox(const char *text, int status)
{
    error_box_status = status;
    fflush(stdout);
    fflush(stderr);

    SetQuitSignalHandler(ErrorBoxSignalHandler, 0);
    // A quit asked for before this point needs no box.
    if (I_QuitSignalled())
    {
        return;
    }

    // The signals wait until the box process is known, so that the
    // handler always finds it.
    sigset_t quit_signals_set;
    sigset_t previous;
    sigemptyset(&quit_signals_set);
    for (const int sig : QUIT_SIGNALS)
    {
        sigaddset(&quit_signals_set, sig);
    }
    pthread_sigmask(SIG_BLOCK, &quit_signals_set, &previous);
    const pid_t pid = error_box_program ? StartErrorBoxProcess(text, &previous) : -1;
    if (pid < 0)
    {
        // No program to run anew (a test harness, no /proc): the box is
        // shown here; a quit signal still ends the program.
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        SDL_ShowSimpleMessageBox(i_error_safe ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_ERROR,
                                 i_error_title, text, nullptr);
        return;
    }
    error_box_pid = pid;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR)
    {
    }
    error_box_pid = 0;
}

bool I_QuitSignalled()
{
    return quit_signals.load() != 0;
}

// The text of the fatal error being handled, for exit routines that pass
// it on.
static char error_text[4096];
// Its icon and exit status, which a later error in an exit routine keeps.
static int error_safe = 0;
static int error_success = 0;

bool I_ErrorInProgress()
{
    return already_quitting != 0;
}

const char *I_ErrorText()
{
    return already_quitting != 0 && error_text[0] != '\0' ? error_text : nullptr;
}

void I_ErrorReset()
{
    already_quitting = 0;
    running_routines = false;
    routines_on_error_only = false;
    error_text[0] = '\0';
    i_error_safe = 0;
    i_error_success = 0;
}

// ---- Recoverable errors ----

namespace
{
// Thrown by I_Error in a recoverable scope; caught by I_TryRecoverable
// only, on the thread that threw it.
struct recoverable_error_t
{
    std::string text;
};
}  // namespace

static bool first_tic_run = false;
static int recoverable_depth = 0;
static int try_depth = 0;
static pthread_t try_thread;
// The innermost try recovers before the first tic as well.
static bool try_from_start = false;

void I_MarkFirstTicRun()
{
    first_tic_run = true;
}

i_recoverable_scope_t::i_recoverable_scope_t()
{
    ++recoverable_depth;
}

i_recoverable_scope_t::~i_recoverable_scope_t()
{
    --recoverable_depth;
}

static bool TryRecoverable(void (*fn)(), char *text, size_t size, bool from_start)
{
    // A scope left open by an error that was given up is closed again by
    // its destructor; these are restored for a nested call's sake.
    const int saved_try = try_depth;
    const pthread_t saved_thread = try_thread;
    const bool saved_from_start = try_from_start;
    try_thread = pthread_self();
    try_from_start = from_start;
    ++try_depth;
    bool done = true;
    try
    {
        fn();
    }
    catch (const recoverable_error_t &error)
    {
        done = false;
        if (size > 0)
        {
            snprintf(text, size, "%s", error.text.c_str());
        }
    }
    try_depth = saved_try;
    try_thread = saved_thread;
    try_from_start = saved_from_start;
    return done;
}

bool I_TryRecoverable(void (*fn)(), char *text, size_t size)
{
    return TryRecoverable(fn, text, size, false);
}

bool I_TryRecoverableFromStart(void (*fn)(), char *text, size_t size)
{
    return TryRecoverable(fn, text, size, true);
}

bool I_WarnOnce(const char *text)
{
    static std::set<std::string> said;
    if (!said.insert(text).second)
    {
        return false;
    }
    fprintf(stderr, "%s\n", text);
    fflush(stderr);
    return true;
}

static bool ErrorRecoverable()
{
    return (first_tic_run || try_from_start) && !already_quitting && !InExitRoutine() && recoverable_depth > 0 && try_depth > 0 &&
           pthread_equal(try_thread, pthread_self()) != 0;
}

// Ends the program after the exit routines of a fatal error: the box
// (unless "-nogui"), then the exit status.
[[noreturn]] static void FatalEnd(const char *text)
{
    // An orderly end reported through this path (a timing run, a written
    // demo) is a success for whoever started the program.
    const int status = i_error_success ? 0 : -1;

    if (!M_ParmExists("-nogui"))
    {
        ShowErrorBox(text, status);
    }

    SDL_Quit();
    exit(status);
}

// Prints a fatal error on the error stream, and keeps its words in text
// (at most 4095 characters, as the message box shows).
static void SayError(char (&text)[4096], const char *format, va_list args)
{
    va_list again;
    va_copy(again, args);
    vfprintf(stderr, format, args);
    fprintf(stderr, "\n\n");
    fflush(stderr);
    vsnprintf(text, sizeof(text), format, again);
    va_end(again);
}

void I_Error(const char *format, ...)
{
    if (ErrorRecoverable())
    {
        char text[4096];
        va_list args;
        va_start(args, format);
        vsnprintf(text, sizeof(text), format, args);
        va_end(args);
        // A fatal error flagged safe or successful is no refusal of data.
        i_error_safe = 0;
        i_error_success = 0;
        throw recoverable_error_t{text};
    }

    // An error inside an exit routine: said, and it ends that routine
    // only. The first error of a program that is ending stays its reason
    // (the box, the status); one raised by a routine of an orderly quit
    // becomes it.
    if (InExitRoutine())
    {
        const bool first = !already_quitting;
        char text[4096] = {};
        va_list args;
        va_start(args, format);
        SayError(text, format, args);
        va_end(args);
        if (first)
        {
            already_quitting = 1;
            memcpy(error_text, text, sizeof(error_text));
            error_safe = i_error_safe;
            error_success = i_error_success;
            routines_on_error_only = true;
        }
        else
        {
            i_error_safe = error_safe;
            i_error_success = error_success;
        }
        throw exit_routine_ended_t{};
    }

    if (already_quitting)
    {
        fprintf(stderr, "Warning: recursive call to I_Error detected.\n");
        exit(-1);
    }
    already_quitting = 1;

    char msgbuf[4096] = {};
    va_list args;
    va_start(args, format);
    SayError(msgbuf, format, args);
    va_end(args);
    memcpy(error_text, msgbuf, sizeof(error_text));
    error_safe = i_error_safe;
    error_success = i_error_success;

    RunExitRoutines(true);
    FatalEnd(msgbuf);
}

void *I_Realloc(void *block, size_t size)
{
    void *result = realloc(block, size);
    if (result == nullptr && size != 0)
    {
        I_Error("I_Realloc: failed on reallocation of %llu bytes",
                static_cast<unsigned long long>(size));
    }
    return result;
}

// Memory contents that the classic programs read past the end of arrays,
// as seen under different systems.
static unsigned char mem_dump_dos622[10] = {0x57, 0x92, 0x19, 0x00, 0xF4,
                                            0x06, 0x70, 0x00, 0x16, 0x00};
static unsigned char mem_dump_win98[10] = {0x9E, 0x0F, 0xC9, 0x00, 0x65,
                                           0x04, 0x70, 0x00, 0x16, 0x00};
static unsigned char mem_dump_dosbox[10] = {0x00, 0x00, 0x00, 0xF1, 0x00,
                                            0x00, 0x00, 0x00, 0x07, 0x00};
static unsigned char mem_dump_custom[10];
static const unsigned char *dos_mem_dump = mem_dump_dos622;

void I_ChooseMemoryDump()
{
    static bool chosen = false;
    if (chosen)
    {
        return;
    }
    chosen = true;

    int p = M_CheckParmWithArgs("-setmem", 1);
    if (p == 0)
    {
        return;
    }

    const char *choice = myargv[p + 1];
    if (!strcasecmp(choice, "dos622"))
    {
        dos_mem_dump = mem_dump_dos622;
    }
    else if (!strcasecmp(choice, "dos71"))
    {
        dos_mem_dump = mem_dump_win98;
    }
    else if (!strcasecmp(choice, "dosbox"))
    {
        dos_mem_dump = mem_dump_dosbox;
    }
    else
    {
        // Up to five values go into the even bytes; the odd ones stay 0.
        // A word that is not a number was meant as a name of a dump.
        for (int i = 0; i < 5 && p + 1 + i < myargc && myargv[p + 1 + i][0] != '-'; ++i)
        {
            int32_t val = 0;
            if (!M_StrToInt(myargv[p + 1 + i], &val))
            {
                I_Error("-setmem: '%s' is not a memory dump (dos622, dos71, dosbox, "
                        "or up to five byte values)",
                        myargv[p + 1 + i]);
            }
            mem_dump_custom[i * 2] = static_cast<unsigned char>(val & 0xff);
        }
        dos_mem_dump = mem_dump_custom;
    }
}

void I_GetMemoryValue(unsigned int offset, int32_t *value)
{
    I_ChooseMemoryDump();

    if (offset + 3 >= sizeof(mem_dump_dos622))
    {
        *value = 0;
        return;
    }
    const unsigned char *p = dos_mem_dump + offset;
    *value = static_cast<int32_t>(static_cast<uint32_t>(p[0]) |
                                  static_cast<uint32_t>(p[1]) << 8 |
                                  static_cast<uint32_t>(p[2]) << 16 |
                                  static_cast<uint32_t>(p[3]) << 24);
}
