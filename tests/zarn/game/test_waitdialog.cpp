// Real engine processes on 127.0.0.1 around the waiting-for-launch dialog:
// "-query" against a dedicated server and against a hosting engine (and
// against a port where nothing answers), "-nodes 3" launching the game
// only once the third player is in, and the dialog itself captured under
// Xvfb on the host and on a joining player, read back as screen cells.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "child_process.h"
#include "fake_net.h"
#include "netgame_peers.h"
#include "process.h"
#include "textscreen/txt_font.h"
#include "xvfb.h"

namespace
{

// A folder, environment and configuration of its own for each engine.
struct peer_home_t
{
    TempDir dir;
    std::vector<std::string> env;
    std::string config;

    explicit peer_home_t(const std::string &name, const std::string &display = "")
    {
        env = {"HOME=" + dir.path(),
               "XDG_DATA_HOME=" + dir.file("xdg"),
               "XDG_CONFIG_HOME=" + dir.file("xdgconfig"),
               "XDG_DATA_DIRS=" + dir.file("xdgdirs"),
               "ZARNWADDIR=",
               "ZARNWADPATH=",
               "SDL_AUDIODRIVER=dummy",
               "TEXTSCREEN_FONT="};
        if (display.empty())
        {
            env.push_back("SDL_VIDEODRIVER=dummy");
        }
        else
        {
            env.push_back("DISPLAY=" + display);
            env.push_back("SDL_VIDEODRIVER=x11");
        }
        config = dir.write("peer.ini", "player_name \"" + name + "\"\n");
    }
};

// A player's engine on the sample data; a dedicated server takes no data.
// The players wait in the dialog, before their first tic: the start of
// each is made once it has joined (or, for one the test does not let
// join, once it tries to: awaited).
// Another engine's program plays its own sample.
std::unique_ptr<ChildProcess> StartEngine(const peer_home_t &home,
                                          const std::vector<std::string> &switches,
                                          bool with_data = true, const char *awaited = NET_CONNECTED_LINE,
                                          const char *program = MARL_ZARN_BINARY)
{
    const bool mirel = std::string(program) == MARL_MIREL_BINARY;
    std::vector<std::string> args = {program, "-nogui", "-config", home.config};
    if (with_data)
    {
        args.insert(args.end(), {"-iwad", mirel ? MARL_MIREL_SAMPLE_WAD : MARL_SAMPLE_WAD});
    }
    args.insert(args.end(), switches.begin(), switches.end());
    auto engine = std::make_unique<ChildProcess>(program, args, home.env, home.dir.path());
    if (with_data)
    {
        engine->WatchStart(0, {awaited});
    }
    return engine;
}

// True once something listens on the UDP port (from the kernel's table);
// false when the engine ends first.
bool UdpPortBound(ChildProcess &engine, int port, int timeout_s)
{
    char hex[8];
    snprintf(hex, sizeof(hex), ":%04X", port);
    for (int i = 0; i < timeout_s * 10; ++i)
    {
        std::ifstream table("/proc/net/udp");
        std::string line;
        if (!engine.Running())
        {
            return false;
        }
        while (std::getline(table, line))
        {
            std::istringstream fields(line);
            std::string slot, local;
            fields >> slot >> local;
            if (local.size() > 5 && local.compare(local.size() - 5, 5, hex) == 0)
            {
                return true;
            }
        }
        usleep(100000);
    }
    return false;
}

process_result_t Query(int port)
{
    peer_home_t home("Asker");
    std::vector<std::string> args = {MARL_ZARN_BINARY, "-query",
                                     "127.0.0.1:" + std::to_string(port)};
    return RunProcess(MARL_ZARN_BINARY, args, home.env, home.dir.path(), 60);
}

// Queries until the listing line matches, for up to timeout_s.
bool QueryUntil(int port, const std::regex &line, int timeout_s, std::string *last)
{
    for (int i = 0; i < timeout_s; ++i)
    {
        const process_result_t r = Query(port);
        *last = r.out + r.err;
        if (r.exit_status == 0 && std::regex_search(r.out, line))
        {
            return true;
        }
        if (AStartStalled())
        {
            return false;
        }
        sleep(1);
    }
    return false;
}

// A dedicated server that nobody has joined says that its game is not
// chosen yet; the first player's game chooses it, with its player limit
// (four for marl-zarn's games, eight for marl-mirel's), and once that
// player has gone the next may choose another.
TEST(ServerQuery, ListsADedicatedServerAndGivesUpOnSilence)
{
    const int port = FreeUdpPort();
    peer_home_t home("Server");
    auto server =
        StartEngine(home, {"-dedicated", "-privateserver", "-port", std::to_string(port)}, false);
    ASSERT_TRUE(UdpPortBound(*server, port, 60)) << server->Output() << server->Errors();

    const process_result_t r = Query(port);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    const std::string address = "127.0.0.1:" + std::to_string(port);
    const std::regex listing("\nQuerying '" + address + "'\\.\\.\\.\n\n"
                             "Ping Address           Players Description\n=+\n"
                             " +[0-9]+ " + address + " +0/\\? \\(game not chosen yet\\) Unnamed server\n$");
    EXPECT_TRUE(std::regex_search(r.out, listing)) << r.out;

    const std::string not_chosen = " +0/\\? \\(game not chosen yet\\) ";
    const struct
    {
        const char *program;
        const char *in;    // with the player in
        const char *gone;  // while its slot lingers after its goodbye
    } joiners[] = {{MARL_ZARN_BINARY, " +1/4 \\(zarn2\\) Unnamed server\n", " +0/4 \\(zarn2\\) "},
                   {MARL_MIREL_BINARY, " +1/8 \\(mirel\\) Unnamed server\n", " +0/8 \\(mirel\\) "}};
    for (const auto &j : joiners)
    {
        SCOPED_TRACE(j.program);
        peer_home_t player_home("Player");
        auto player = StartEngine(player_home, {"-connect", address}, true, NET_CONNECTED_LINE, j.program);
        std::string last;
        EXPECT_TRUE(QueryUntil(port, std::regex(address + j.in), 30, &last)) << last << player->Errors();
        player->Signal(SIGTERM);
        EXPECT_EQ(player->Wait(30).exit_status, 0);
        const process_result_t gone = Query(port);
        EXPECT_TRUE(std::regex_search(gone.out, std::regex(address + "(" + j.gone + "|" + not_chosen + ")")))
            << gone.out;
        EXPECT_TRUE(QueryUntil(port, std::regex(address + not_chosen), 30, &last)) << last;
    }

    // Nothing on this port: three queries, two seconds apart, then the end.
    const int silent = FreeUdpPort();
    const process_result_t none = Query(silent);
    EXPECT_EQ(none.exit_status, 255);
    EXPECT_NE(none.err.find("No response from '127.0.0.1:" + std::to_string(silent) + "'"),
              std::string::npos)
        << none.err;
}

// The controller launches by itself with "-nodes 3" once three players are
// in, not before; the listing shows the hosting engine's game and, after
// the launch, that the game runs.
TEST(WaitingDialogProgram, NodesLaunchesOnceThreePlayersAreIn)
{
    const int port = FreeUdpPort();
    peer_home_t host_home("Host"), second_home("Second"), third_home("Third");
    const std::string address = "127.0.0.1:" + std::to_string(port);
    auto host = StartEngine(host_home, {"-privateserver", "-port", std::to_string(port), "-nodes",
                                        "3", "-warp", "1"});
    ASSERT_TRUE(UdpPortBound(*host, port, 60)) << host->Output() << host->Errors();

    std::string last;
    EXPECT_TRUE(QueryUntil(port, std::regex(address + " +1/4 \\(zarn2\\) "), 30, &last)) << last;

    auto second = StartEngine(second_home, {"-connect", address});
    ASSERT_TRUE(QueryUntil(port, std::regex(address + " +2/4 \\(zarn2\\) "), 30, &last)) << last;
    // Two players are not enough.
    sleep(2);
    const process_result_t waiting = Query(port);
    EXPECT_EQ(waiting.out.find("(game running)"), std::string::npos) << waiting.out;
    EXPECT_TRUE(host->Running());

    auto third = StartEngine(third_home, {"-connect", address});
    EXPECT_TRUE(
        QueryUntil(port, std::regex(address + " +3/4 \\(zarn2\\) \\(game running\\) "), 30, &last))
        << last << host->Errors() << second->Errors() << third->Errors();
}

// ---- The dialog on screen ----

struct cell_t
{
    int c = -1;      // code-page character, -1 when the cell matched no glyph
    uint32_t fg = 0;
    uint32_t bg = 0;
};

// Reads the 80 x 25 cells of a text screen drawn with the normal font at
// one to one from a screenshot, its top left corner at x, y.
std::vector<cell_t> ReadCells(const x_shot_t &shot, int x0, int y0)
{
    std::vector<cell_t> cells(80 * 25);
    for (int cy = 0; cy < 25; ++cy)
    {
        for (int cx = 0; cx < 80; ++cx)
        {
            cell_t &cell = cells[static_cast<size_t>(cy * 80 + cx)];
            const int px = x0 + cx * 8;
            const int py = y0 + cy * 16;
            if (px + 8 > shot.width || py + 16 > shot.height || px < 0 || py < 0)
            {
                continue;
            }
            const uint32_t first = shot.At(px, py);
            uint32_t second = first;
            for (int y = 0; y < 16 && second == first; ++y)
            {
                for (int x = 0; x < 8; ++x)
                {
                    if (shot.At(px + x, py + y) != first)
                    {
                        second = shot.At(px + x, py + y);
                        break;
                    }
                }
            }
            if (second == first)
            {
                cell.c = ' ';
                cell.fg = cell.bg = first;
                continue;
            }
            for (int c = 0; c < 256 && cell.c < 0; ++c)
            {
                for (const bool first_is_fg : {true, false})
                {
                    const uint32_t fg = first_is_fg ? first : second;
                    const uint32_t bg = first_is_fg ? second : first;
                    bool match = true;
                    for (int y = 0; y < 16 && match; ++y)
                    {
                        for (int x = 0; x < 8 && match; ++x)
                        {
                            const uint32_t want = TXT_GlyphPixel(&normal_font, c, x, y) ? fg : bg;
                            match = shot.At(px + x, py + y) == want;
                        }
                    }
                    if (match)
                    {
                        cell.c = c;
                        cell.fg = fg;
                        cell.bg = bg;
                        break;
                    }
                }
            }
        }
    }
    return cells;
}

std::string Row(const std::vector<cell_t> &cells, int y)
{
    std::string text;
    for (int x = 0; x < 80; ++x)
    {
        const int c = cells[static_cast<size_t>(y * 80 + x)].c;
        text += c >= 32 && c < 127 ? static_cast<char>(c) : '.';
    }
    return text;
}

// The screen of the text screen's window, centred on a 1024 x 768 display,
// once its title bar reads as the desktop's title.
bool ReadScreen(const std::string &display, const std::string &folder,
                std::vector<cell_t> *cells, const std::string &wanted)
{
    setenv("DISPLAY", display.c_str(), 1);
    for (int attempt = 0; attempt < 100 && !AStartStalled(); ++attempt)
    {
        const x_shot_t shot = XScreenshot(folder);
        if (shot.width > 0)
        {
            *cells = ReadCells(shot, (shot.width - 640) / 2, (shot.height - 400) / 2);
            std::string all;
            for (int y = 0; y < 25; ++y)
            {
                all += Row(*cells, y) + "\n";
            }
            if (Row(*cells, 0).rfind(" Marlune Zarn 9.1", 0) == 0 &&
                all.find(wanted) != std::string::npos)
            {
                return true;
            }
        }
        usleep(300000);
    }
    return false;
}

int FindRow(const std::vector<cell_t> &cells, const std::string &text)
{
    for (int y = 0; y < 25; ++y)
    {
        if (Row(cells, y).find(text) != std::string::npos)
        {
            return y;
        }
    }
    return -1;
}

// The foreground of the first cell of text on its row.
uint32_t TextColour(const std::vector<cell_t> &cells, const std::string &text)
{
    const int y = FindRow(cells, text);
    if (y < 0)
    {
        return 0;
    }
    const size_t x = Row(cells, y).find(text);
    return cells[static_cast<size_t>(y * 80) + x].fg;
}

std::string Screen(const std::vector<cell_t> &cells)
{
    std::string all;
    for (int y = 0; y < 25; ++y)
    {
        all += Row(cells, y) + "\n";
    }
    return all;
}

// The host (the controller) and a joining player, each on its own X
// display: both list the two players, each in yellow on its own row;
// only the host offers "Start game".
TEST(WaitingDialogProgram, DialogOnScreenShowsPlayersAndStartForTheController)
{
    if (const char *tool = MissingXTool())
    {
        GTEST_SKIP() << tool << " is not installed";
    }
    XvfbServer host_x("1024x768x24", 400, 520);
    XvfbServer join_x("1024x768x24", 400, 520);
    ASSERT_TRUE(host_x.running() && join_x.running()) << "Xvfb did not start";

    const int port = FreeUdpPort();
    const std::string address = "127.0.0.1:" + std::to_string(port);
    peer_home_t host_home("Alpha Host", host_x.display());
    peer_home_t join_home("Beta Joiner", join_x.display());
    auto host = StartEngine(host_home, {"-privateserver", "-port", std::to_string(port), "-nodes",
                                        "5"});
    ASSERT_TRUE(UdpPortBound(*host, port, 60)) << host->Output() << host->Errors();
    // The joiner gives up after five seconds without an answer; a host that
    // is still opening its window on a loaded machine answers later, so the
    // joiner starts once the host answers queries.
    std::string last;
    ASSERT_TRUE(QueryUntil(port, std::regex(address + " +1/"), 60, &last)) << last << host->Errors();
    auto joiner = StartEngine(join_home, {"-connect", address});

    TempDir shots;
    std::vector<cell_t> host_cells, join_cells;
    ASSERT_TRUE(ReadScreen(host_x.display(), shots.path(), &host_cells, "Beta Joiner"))
        << Screen(host_cells) << host->Errors();
    ASSERT_TRUE(ReadScreen(join_x.display(), shots.path(), &join_cells, "Beta Joiner"))
        << Screen(join_cells) << joiner->Errors();
    if (const char *keep = getenv("MARL_WAITDIALOG_SHOT"))
    {
        const std::string command = "convert " + shots.file("root.ppm") + " " + keep;
        EXPECT_EQ(system(command.c_str()), 0);
    }

    for (const auto *cells : {&host_cells, &join_cells})
    {
        EXPECT_GE(FindRow(*cells, "Waiting for game start..."), 0) << Screen(*cells);
        const int first = FindRow(*cells, " 1. Alpha Host");
        EXPECT_GE(first, 0) << Screen(*cells);
        EXPECT_EQ(FindRow(*cells, " 2. Beta Joiner"), first + 1) << Screen(*cells);
        EXPECT_GE(FindRow(*cells, "ESC=Cancel"), 0);
    }
    EXPECT_GE(FindRow(host_cells, "SPACE=Start game"), 0) << Screen(host_cells);
    EXPECT_EQ(FindRow(join_cells, "Start game"), -1) << Screen(join_cells);

    // Each sees its own row in yellow (255, 255, 84 on screen) and the
    // other in bright white.
    const uint32_t yellow = 0xFEFE54, white = 0xFEFEFE;
    EXPECT_EQ(TextColour(host_cells, "Alpha Host"), yellow);
    EXPECT_EQ(TextColour(host_cells, "Beta Joiner"), white);
    EXPECT_EQ(TextColour(join_cells, "Alpha Host"), white);
    EXPECT_EQ(TextColour(join_cells, "Beta Joiner"), yellow);
}

// A joiner whose server never answers shows that it is connecting, and
// Esc or the window's close button gives the attempt up at once, as a
// quit does (status 0), not when the attempt fails five seconds later.
TEST(WaitingDialogProgram, EscOrTheCloseButtonLeavesAConnectAttempt)
{
    if (const char *tool = MissingWindowManagerTool())
    {
        GTEST_SKIP() << tool << " is not installed";
    }
    struct
    {
        const char *name;
        bool managed;
        const char *action;
    } cases[] = {{"Esc", false, "xdotool mousemove 512 384 key Escape"},
                 {"the close button", true, "wmctrl -c 'Marlune Zarn'"}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        // On a loaded machine, showing the window and reading the screen can
        // take longer than the five seconds an attempt lasts. An attempt that
        // failed after the action came that late may have run out first, so
        // that try is made again; a failure after an action that came sooner
        // is the fault this test looks for.
        bool decided = false;
        for (int attempt = 1; attempt <= 3 && !decided; ++attempt)
        {
            XvfbServer x("1024x768x24", 400, 520);
            ASSERT_TRUE(x.running()) << "Xvfb did not start";
            std::unique_ptr<WindowManager> manager;
            if (c.managed)
            {
                manager = std::make_unique<WindowManager>(x.display());
                ASSERT_TRUE(manager->running()) << "openbox did not start";
            }
            // A port with no server behind it.
            const std::string address = "127.0.0.1:" + std::to_string(FreeUdpPort());
            peer_home_t home("Gamma Joiner", x.display());
            home.env.push_back(XWINDOW_CHILD_ASAN_OPTIONS);
            const auto started = std::chrono::steady_clock::now();
            auto joiner = StartEngine(home, {"-connect", address}, true, NET_INIT_LINE);
            TempDir shots;
            if (c.managed)
            {
                bool shown = false;
                for (int i = 0; i < 600 && !shown && joiner->Running(); ++i)
                {
                    shown = RunXTool("DISPLAY=" + x.display() +
                                     " xdotool search --onlyvisible --name 'Marlune Zarn'");
                    usleep(50000);
                }
                ASSERT_TRUE(shown) << joiner->Output() << joiner->Errors();
            }
            else
            {
                std::vector<cell_t> cells;
                ASSERT_TRUE(ReadScreen(x.display(), shots.path(), &cells, "Connecting to " + address + "..."))
                    << Screen(cells) << joiner->Errors();
                EXPECT_GE(FindRow(cells, "ESC=Cancel"), 0) << Screen(cells);
            }
            const bool in_time = std::chrono::steady_clock::now() - started < std::chrono::milliseconds(4500);
            ASSERT_TRUE(RunXTool("DISPLAY=" + x.display() + " " + c.action));
            const process_result_t r = joiner->Wait(20);
            const bool failed = r.err.find("Failed to connect") != std::string::npos;
            if (failed && !in_time)
            {
                printf("try %d: the action came after the attempt may have run out\n", attempt);
                continue;
            }
            decided = true;
            EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
            EXPECT_FALSE(failed) << r.err;
        }
        EXPECT_TRUE(decided) << "no try made the action while the attempt was surely still running";
    }
}

}  // namespace
