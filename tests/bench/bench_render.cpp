// Rendering speed: frames of the 3D view of a generated grid level of
// 40 x 40 rooms of varied heights and light (3280 lines) drawn from a set
// of viewpoints, wide screen, true colour, at vid_resolution 1, 2 and 6.
// Reports frames per second.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "d_iwad.h"
#include "d_loop.h"
#include "d_player.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_video.h"
#include "m_argv.h"
#include "p_bsp.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "r_data.h"
#include "r_light.h"
#include "r_main.h"
#include "tables.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

namespace
{

constexpr int GRID = 40;       // rooms per row and column
constexpr int CELL = 64;       // room size in map units
constexpr uint32_t LEAF = 0x8000;

void Put16(std::string &out, int v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string &out, int32_t v)
{
    for (int i = 0; i < 4; ++i)
    {
        out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    }
}

void PutName(std::string &out, const char *name)
{
    char padded[8] = {};
    memcpy(padded, name, strnlen(name, 8));
    out.append(padded, 8);
}

struct lump_t
{
    const char *name;
    std::string data;
};

// The grid level's map lumps in classic node format, without a blockmap.
class GridLevel
{
  public:
    GridLevel()
    {
        for (int y = 0; y <= GRID; ++y)
        {
            for (int x = 0; x <= GRID; ++x)
            {
                Put16(vertexes, x * CELL);
                Put16(vertexes, y * CELL);
            }
        }
        // Rooms of varied floor, ceiling and light, so that most lines
        // between them draw an upper or a lower wall.
        for (int i = 0; i < GRID * GRID; ++i)
        {
            const int x = i % GRID, y = i / GRID;
            Put16(sectors, ((x + 2 * y) % 3) * 8);
            Put16(sectors, 128 + (x % 2) * 24);
            PutName(sectors, "FLOOR");
            PutName(sectors, "CEIL");
            Put16(sectors, 96 + ((x * 7 + y * 3) % 10) * 16);
            Put16(sectors, 0);
            Put16(sectors, 0);
        }
        cell_segs.resize(GRID * GRID);

        // Horizontal lines at y = j: front below, back above; the bottom
        // border runs west so that its room is on the right.
        for (int j = 0; j <= GRID; ++j)
        {
            for (int i = 0; i < GRID; ++i)
            {
                const int west = Vertex(i, j), east = Vertex(i + 1, j);
                if (j == 0)
                {
                    AddLine(east, west, Cell(i, 0), -1, 0x8000);
                }
                else
                {
                    AddLine(west, east, Cell(i, j - 1), j < GRID ? Cell(i, j) : -1, 0);
                }
            }
        }
        // Vertical lines at x = i: front east, back west; the east border
        // runs south.
        for (int i = 0; i <= GRID; ++i)
        {
            for (int j = 0; j < GRID; ++j)
            {
                const int south = Vertex(i, j), north = Vertex(i, j + 1);
                if (i == GRID)
                {
                    AddLine(north, south, Cell(GRID - 1, j), -1, 0xC000);
                }
                else
                {
                    AddLine(south, north, Cell(i, j), i > 0 ? Cell(i - 1, j) : -1, 0x4000);
                }
            }
        }

        // One subsector per room, its segs in a run.
        int first = 0;
        for (const std::string &run : cell_segs)
        {
            segs += run;
            Put16(ssectors, static_cast<int>(run.size() / 12));
            Put16(ssectors, first);
            first += static_cast<int>(run.size() / 12);
        }
        Split(0, 0, GRID, GRID);

        for (int v : {CELL / 2, CELL / 2, 0, 1, 7})
        {
            Put16(things, v);
        }
        reject.assign((GRID * GRID * GRID * GRID + 7) / 8, '\0');
    }

    std::vector<lump_t> Lumps(const char *marker) const
    {
        return {{marker, ""},          {"THINGS", things}, {"LINEDEFS", lines}, {"SIDEDEFS", sides},
                {"VERTEXES", vertexes}, {"SEGS", segs},     {"SSECTORS", ssectors}, {"NODES", nodes},
                {"SECTORS", sectors},   {"REJECT", reject}, {"BLOCKMAP", ""}};
    }

  private:
    static int Vertex(int x, int y) { return y * (GRID + 1) + x; }
    static int Cell(int x, int y) { return y * GRID + x; }

    int AddSide(int sector, bool two_sided)
    {
        Put16(sides, 0);
        Put16(sides, 0);
        PutName(sides, "WALL");
        PutName(sides, "WALL");
        PutName(sides, two_sided ? "-" : "WALL");
        Put16(sides, sector);
        return numsides++;
    }

    // A line from v1 to v2 with the front room on its right; angle is the
    // direction of v1 to v2 (>> 16).
    void AddLine(int v1, int v2, int front, int back, int angle)
    {
        const int line = numlines++;
        const int right = AddSide(front, back >= 0);
        const int left = back >= 0 ? AddSide(back, true) : 0xFFFF;
        for (int v : {v1, v2, back >= 0 ? 4 : 1, 0, 0, right, left})
        {
            Put16(lines, v);
        }
        AddSeg(front, v1, v2, angle, line, 0);
        if (back >= 0)
        {
            AddSeg(back, v2, v1, (angle + 0x8000) & 0xFFFF, line, 1);
        }
    }

    void AddSeg(int cell, int v1, int v2, int angle, int line, int side)
    {
        std::string &run = cell_segs[static_cast<size_t>(cell)];
        for (int v : {v1, v2, angle, line, side, 0})
        {
            Put16(run, v);
        }
    }

    // Nodes for the rooms x0..x1-1, y0..y1-1, children first; returns the
    // child value that names the result.
    uint32_t Split(int x0, int y0, int x1, int y1)
    {
        if (x1 - x0 == 1 && y1 - y0 == 1)
        {
            return LEAF | static_cast<uint32_t>(Cell(x0, y0));
        }
        uint32_t right, left;
        int px, py, dx, dy;
        int rbox[4], lbox[4];  // top, bottom, left, right
        if (x1 - x0 >= y1 - y0)
        {
            // Vertical partition running north: east is its right.
            const int xm = (x0 + x1) / 2;
            left = Split(x0, y0, xm, y1);
            right = Split(xm, y0, x1, y1);
            px = xm * CELL, py = y0 * CELL, dx = 0, dy = (y1 - y0) * CELL;
            const int r[4] = {y1 * CELL, y0 * CELL, xm * CELL, x1 * CELL};
            const int l[4] = {y1 * CELL, y0 * CELL, x0 * CELL, xm * CELL};
            memcpy(rbox, r, sizeof(r));
            memcpy(lbox, l, sizeof(l));
        }
        else
        {
            // Horizontal partition running east: south is its right.
            const int ym = (y0 + y1) / 2;
            right = Split(x0, y0, x1, ym);
            left = Split(x0, ym, x1, y1);
            px = x0 * CELL, py = ym * CELL, dx = (x1 - x0) * CELL, dy = 0;
            const int r[4] = {ym * CELL, y0 * CELL, x0 * CELL, x1 * CELL};
            const int l[4] = {y1 * CELL, ym * CELL, x0 * CELL, x1 * CELL};
            memcpy(rbox, r, sizeof(r));
            memcpy(lbox, l, sizeof(l));
        }
        for (int v : {px, py, dx, dy})
        {
            Put16(nodes, v);
        }
        for (int v : rbox)
        {
            Put16(nodes, v);
        }
        for (int v : lbox)
        {
            Put16(nodes, v);
        }
        Put16(nodes, static_cast<int>(right));
        Put16(nodes, static_cast<int>(left));
        return static_cast<uint32_t>(numnodes++);
    }

    std::string things, lines, sides, vertexes, segs, ssectors, nodes, sectors, reject;
    std::vector<std::string> cell_segs;
    int numlines = 0;
    int numsides = 0;
    int numnodes = 0;
};

std::string BuildWad(const std::vector<lump_t> &lumps)
{
    std::string body;
    std::string directory;
    for (const lump_t &lump : lumps)
    {
        Put32(directory, static_cast<int32_t>(12 + body.size()));
        Put32(directory, static_cast<int32_t>(lump.data.size()));
        PutName(directory, lump.name);
        body += lump.data;
    }
    std::string wad = "PWAD";
    Put32(wad, static_cast<int32_t>(lumps.size()));
    Put32(wad, static_cast<int32_t>(12 + body.size()));
    return wad + body + directory;
}

std::vector<lump_t> Resources()
{
    std::string pnames;
    Put32(pnames, 1);
    PutName(pnames, "WALLP");
    std::string patch;
    for (int v : {1, 1, 0, 0})
    {
        Put16(patch, v);
    }
    Put32(patch, 12);
    patch += std::string("\x00\x01\x00\x05\x00\xFF", 6);
    std::string textures;
    Put32(textures, 1);
    Put32(textures, 8);
    PutName(textures, "WALL");
    Put32(textures, 0);
    Put16(textures, 64);
    Put16(textures, 128);
    Put32(textures, 0);
    Put16(textures, 1);
    for (int v : {0, 0, 0, 1, 0})
    {
        Put16(textures, v);
    }
    return {{"F_START", ""}, {"FLOOR", std::string(4096, '\1')}, {"CEIL", std::string(4096, '\2')},
            {"F_SKY1", std::string(4096, '\3')}, {"F_END", ""}, {"WALLP", patch},
            {"PNAMES", pnames}, {"TEXTURE1", textures}, {"S_START", ""}, {"S_END", ""},
            {"PLAYPAL", std::string(768, '\x40')}, {"COLORMAP", std::string(34 * 256, '\0')}};
}

// Loads the grid level's WAD once for the whole program.
void PrepareOnce()
{
    static bool ready = false;
    if (ready)
    {
        return;
    }
    ready = true;

    static char *args[] = {const_cast<char *>("bench"), const_cast<char *>("-nogui"), nullptr};
    myargc = 2;
    myargv = args;

    std::vector<lump_t> lumps = Resources();
    for (lump_t &lump : GridLevel().Lumps("E1M1"))
    {
        lumps.push_back(std::move(lump));
    }
    char path[] = "/tmp/bench_render_XXXXXX.wad";
    const int fd = mkstemps(path, 4);
    const std::string bytes = BuildWad(lumps);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    {
        abort();
    }
    close(fd);

    if (mainzone == nullptr)
    {
        Z_Init();
    }
    if (W_AddFile(path) == nullptr)
    {
        abort();
    }
    unlink(path);
    W_GenerateHashTable();
    R_InitData();

    gamemode = mode_retail;
    gamemission = mission_zarn;
    gameversion = version_zarn_1_9;
    gameskill = 2;
    playeringame[0] = 1;
    precache = 0;
}

// Runs body with standard output going nowhere (the load line).
template <typename F>
void Quietly(F body)
{
    fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    body();
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(null);
    close(saved);
}
void BM_RenderGridLevel(benchmark::State &state)
{
    PrepareOnce();
    const int r = static_cast<int>(state.range(0));
    vid_truecolor = 1;
    vid_resolution = r;
    vid_widescreen = 3;
    vid_aspect_ratio_correct = 1;
    NONWIDEWIDTH = 320 * r;
    SCREENHEIGHT = 200 * r;
    SCREENWIDTH = I_ScreenWidthFor(0, 0);
    SCREENAREA = SCREENWIDTH * SCREENHEIGHT;
    WIDESCREENDELTA = ((SCREENWIDTH - NONWIDEWIDTH) / r) / 2;
    std::vector<pixel_t> frame(static_cast<size_t>(SCREENAREA));
    Quietly([&] {
        P_SetupLevel(1, 1);
        R_InitColormaps();
        R_InitLightTables();
        P_SegLengths(false);
        V_Init();
        I_VideoBuffer = frame.data();
        dest_screen = I_VideoBuffer;
        R_SetViewSize(11, 0);
        R_ExecuteSetViewSize();
    });
    singletics = 1;

    mobj_t mo{};
    player_t &player = players[0];
    player = player_t{};
    player.mobj = &mo;
    player.view_z = 41 * FRACUNIT;
    // Eyes in a few rooms, looking along the grid and diagonally.
    const struct
    {
        int cx, cy;
        angle_t angle;
    } views[] = {{0, 0, ANG45}, {20, 20, 0}, {5, 30, ANG270 + ANG45}, {39, 39, ANG180 + ANG45}, {30, 2, ANG90}};
    size_t i = 0;
    for (auto _ : state)
    {
        const auto &v = views[i++ % std::size(views)];
        mo.x = (v.cx * CELL + CELL / 2) * FRACUNIT;
        mo.y = (v.cy * CELL + CELL / 2) * FRACUNIT;
        mo.angle = v.angle;
        R_RenderPlayerView(&player);
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    I_VideoBuffer = nullptr;
    dest_screen = nullptr;
    singletics = 0;
}
BENCHMARK(BM_RenderGridLevel)->Arg(1)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
