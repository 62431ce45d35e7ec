// The whole engine driven by a script (see engine_script.h).

#include "engine_script.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MARL_SCRIPT_LEAK_CHECK 1
#include <sanitizer/lsan_interface.h>
#endif
#endif

#include "d_loop.h"
#include "i_input.h"
#include "i_timer.h"
#include "test_args.h"
#include "v_frame.h"
#include "xvfb.h"

namespace
{

constexpr const char *CHILD_ENV = SCRIPT_CHILD_VARIABLE;
// The game clock runs this many times faster than real time.
constexpr uint64_t CLOCK_SPEED = 4;
// Built tics a step may wait for its condition, and the least real time:
// a loaded machine, or a network game waiting for a slow peer, makes many
// attempts without the game moving on.
constexpr int STEP_TIMEOUT = 35 * 30;
constexpr auto STEP_TIMEOUT_REAL = std::chrono::seconds(60);

std::vector<script_step_t> script;
size_t next_step;
int step_wait;
int step_waited;
std::chrono::steady_clock::time_point step_wait_began;
int failures;
int32_t built_tics;
const script_engine_t *engine;
// The engine's own loop interface, and the one the loop runs: the same
// with the script's steps and hooks around it.
loop_interface_t original;
loop_interface_t wrapped;

[[noreturn]] void Finish(int status, const char *text)
{
#ifdef MARL_SCRIPT_LEAK_CHECK
    // The child ends without running the exit routines, so the leak checker
    // would never look: it looks now, when asked.
    if (script_leak_check && __lsan_do_recoverable_leak_check() != 0)
    {
        ++failures;
        printf("the leak checker found memory that nothing holds\n");
        status = status == 0 ? 1 : status;
    }
#endif
    printf("%s (%d failed checks)\n", text, failures);
    fflush(stdout);
    fflush(stderr);
    _exit(status);
}

void RunSteps()
{
    if (step_wait > 0)
    {
        --step_wait;
        return;
    }
    while (next_step < script.size())
    {
        script_step_t &step = script[next_step];
        if (step.ready && !step.ready())
        {
            if (step_waited++ == 0)
            {
                step_wait_began = std::chrono::steady_clock::now();
            }
            if (step_waited > STEP_TIMEOUT &&
                std::chrono::steady_clock::now() - step_wait_began > STEP_TIMEOUT_REAL)
            {
                printf("step not ready in time: %s\n", step.what.c_str());
                Finish(2, "script stopped");
            }
            return;
        }
        step_waited = 0;
        printf("step: %s\n", step.what.c_str());
        fflush(stdout);
        ++next_step;
        if (step.act)
        {
            step.act();
        }
        step_wait = step.wait_tics;
        if (step_wait > 0)
        {
            return;
        }
    }
    Finish(failures == 0 ? 0 : 1, "script done");
}

void ScriptEvents()
{
    ++built_tics;
    if (V_DrawingFrame())
    {
        if (script_in_frame_hook)
        {
            script_in_frame_hook();
        }
    }
    else
    {
        RunSteps();
    }
    original.ProcessEvents();
}

void ScriptBuildTiccmd(ticcmd_t *cmd, int maketic)
{
    original.BuildTiccmd(cmd, maketic);
    if (script_build_hook)
    {
        script_build_hook(cmd, maketic);
    }
}

void ScriptRunTic(ticcmd_t *cmds, int32_t *ingame)
{
    if (script_command_hook)
    {
        script_command_hook(&cmds[engine->console_player()]);
    }
    original.RunTic(cmds, ingame);
    if (script_after_tic_hook)
    {
        script_after_tic_hook();
    }
}

// The clock: SDL's counter, sped up. Every reading also checks that the
// registered loop interface is the wrapped one, and wraps it again when
// the engine has registered its own since.
// What script_tics_in_frames has added to the clock.
uint64_t clock_leaps;

uint64_t ScriptCounter()
{
    if (loop_interface->ProcessEvents != ScriptEvents)
    {
        original = *loop_interface;
        wrapped = original;
        wrapped.ProcessEvents = ScriptEvents;
        wrapped.BuildTiccmd = ScriptBuildTiccmd;
        wrapped.RunTic = ScriptRunTic;
        D_RegisterLoopCallbacks(&wrapped);
    }
    if (script_tics_in_frames && V_DrawingFrame())
    {
        // A tic and a little more than a millisecond: the game's clock
        // rounds down to whole milliseconds before it counts tics, so a
        // leap of one tic alone (28.57 ms) can read as 28 ms and leave the
        // tic count where it was.
        clock_leaps += SDL_GetPerformanceFrequency() / TICRATE + SDL_GetPerformanceFrequency() * 3 / 2000;
    }
    return SDL_GetPerformanceCounter() * CLOCK_SPEED + clock_leaps;
}

uint64_t ScriptFrequency()
{
    return SDL_GetPerformanceFrequency();
}

uint32_t ScriptTicks()
{
    return SDL_GetTicks();
}

void Post(evtype_t type, int data1, int data2, int data3)
{
    event_t ev = {type, data1, data2, data3, 0, 0};
    I_PostEvent(&ev);
}

}  // namespace

bool script_leak_check;
std::function<void(ticcmd_t *cmd)> script_command_hook;
std::function<void()> script_after_tic_hook;
std::function<void()> script_in_frame_hook;
bool script_tics_in_frames;
std::function<void(ticcmd_t *cmd, int maketic)> script_build_hook;

namespace
{

std::vector<std::string> ChildEnv(const TempDir &dir, const std::vector<std::string> &env)
{
    std::vector<std::string> full_env = {"HOME=" + dir.path(),
                                         "XDG_DATA_HOME=" + dir.file("xdg"),
                                         "XDG_CONFIG_HOME=" + dir.file("xdgconfig"),
                                         "XDG_DATA_DIRS=" + dir.file("xdgdirs"),
                                         "ZARNWADDIR=",
                                         "ZARNWADPATH=",
                                         "SDL_VIDEODRIVER=dummy",
                                         "SDL_AUDIODRIVER=dummy",
                                         std::string(CHILD_ENV) + "=" + dir.path()};
    full_env.insert(full_env.end(), env.begin(), env.end());
    return full_env;
}

}  // namespace

process_result_t RunScriptChild(const std::string &filter, const TempDir &dir,
                                const std::vector<std::string> &env, int timeout_s)
{
    const std::string self = SelfPath();
    return RunEngine(self, {self, "--gtest_filter=" + filter}, ChildEnv(dir, env), dir.path(), timeout_s);
}

std::unique_ptr<ChildProcess> StartScriptChild(const std::string &filter, const TempDir &dir,
                                               const std::vector<std::string> &env)
{
    const std::string self = SelfPath();
    auto child = std::make_unique<ChildProcess>(self, std::vector<std::string>{self, "--gtest_filter=" + filter},
                                                ChildEnv(dir, env), dir.path());
    child->WatchStart();
    return child;
}

std::vector<process_result_t> RunScriptChildrenAtOnce(const std::string &filter,
                                                      const std::vector<std::vector<std::string>> &envs,
                                                      int timeout_s)
{
    std::vector<std::unique_ptr<TempDir>> dirs;
    std::vector<std::unique_ptr<ChildProcess>> children;
    for (const std::vector<std::string> &env : envs)
    {
        dirs.push_back(std::make_unique<TempDir>());
        children.push_back(StartScriptChild(filter, *dirs.back(), env));
    }
    std::vector<process_result_t> results;
    for (const std::unique_ptr<ChildProcess> &child : children)
    {
        results.push_back(child->Wait(timeout_s));
    }
    return results;
}

bool IsScriptChild()
{
    return getenv(CHILD_ENV) != nullptr;
}

std::string ScriptFolder()
{
    const char *folder = getenv(CHILD_ENV);
    return folder != nullptr ? folder : "";
}

void RunScriptedEngine(const script_engine_t &which, const std::vector<std::string> &args,
                       std::vector<script_step_t> steps, const std::string &extra_config,
                       bool keep_config)
{
    engine = &which;
    const std::string folder = ScriptFolder();
    const std::string config = folder + "/script.ini";
    FILE *file = keep_config ? fopen(config.c_str(), "r") : nullptr;
    if (file != nullptr)
    {
        fclose(file);
    }
    else
    {
        file = fopen(config.c_str(), "w");
        if (file == nullptr)
        {
            Finish(2, "no configuration file");
        }
        // Rewind's key-frame time limit runs on the real clock: on a loaded
        // machine or under the sanitizers it could disable rewind and put
        // its notice in the player's message, which scripts check.
        fputs("vid_resolution 1\nvid_widescreen 0\nvid_fullscreen 0\nvid_startup_delay 0\n"
              "vid_vsync 0\nvid_screenwipe 0\nvid_aspect_ratio_correct 0\nmouse_enable 0\n"
              "rewind_timeout 0\n",
              file);
        fputs(extra_config.c_str(), file);
        fclose(file);
    }

    script = std::move(steps);
    static const timer_source_t clock = {ScriptCounter, ScriptFrequency, ScriptTicks};
    I_SetTimerSource(&clock);

    // A test may hand the child other data than the sample (a copy without
    // some lumps) through the environment.
    const char *iwad = getenv(SCRIPT_IWAD_VARIABLE);
    std::vector<std::string> argv = {engine->program, "-nogui", "-iwad",
                                     iwad != nullptr && iwad[0] != '\0' ? iwad : engine->sample_wad,
                                     "-config",   config,   "-savedir", folder + "/saves"};
    argv.insert(argv.end(), args.begin(), args.end());
    SetArgs(argv);
    engine->main();
    abort();
}

void ScriptCheck(bool ok, const std::string &text, const char *file, int line)
{
    if (!ok)
    {
        ++failures;
        printf("check failed at %s:%d: %s\n", file, line, text.c_str());
        fflush(stdout);
    }
}

void PostKeyDown(int key, int ch)
{
    Post(ev_keydown, key, key, ch);
}

void PostKey(int key, int ch)
{
    PostKeyDown(key, ch);
    Post(ev_keyup, key, 0, 0);
}

void PostQuit()
{
    Post(ev_quit, 0, 0, 0);
}

std::vector<script_step_t> TypeText(const std::string &text)
{
    std::vector<script_step_t> steps;
    for (char c : text)
    {
        const int lower = c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
        steps.push_back({std::string("type ") + c, nullptr, [lower, c] { PostKey(lower, c); }, 1});
    }
    return steps;
}

int32_t ScriptTic()
{
    return built_tics;
}

process_result_t RunScriptChildOnDesktop(const std::string &filter, const TempDir &dir, int first_display,
                                         int last_display, const char *manager)
{
    XvfbServer server("1280x1024x24", first_display, last_display);
    if (!server.running())
    {
        ADD_FAILURE() << "Xvfb did not start";
        return {};
    }
    std::unique_ptr<WindowManager> wm;
    if (manager[0] != '\0')
    {
        wm = std::make_unique<WindowManager>(server.display(), manager);
        if (!wm->running())
        {
            ADD_FAILURE() << manager << " did not start";
            return {};
        }
    }
    return RunScriptChild(filter, dir,
                          {"DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
                           std::string("MARL_TEST_WINDOW_MANAGER=") + manager, XWINDOW_CHILD_ASAN_OPTIONS},
                          240);
}
