/*
 * Builds a playable grid level in memory, writes it as a WAD and loads it through the engine's own
 * lump code. GridMap fills one string per map lump in its constructor: lines add their sides and
 * segs as they go, segs are gathered by room, and Split then writes the BSP nodes over those
 * rooms. LoadBenchGridWad adds the pictures and colour tables, passes the finished bytes to
 * LoadBenchWad, and only then sets up the texture data, which needs the lumps loaded. The
 * arguments, zone and game settings it changes are globals that remain set for the benchmark that
 * follows.
 */
#include "bench_grid_wad.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "d_iwad.h"
#include "g_game.h"
#include "m_argv.h"
#include "process.h"
#include "r_data.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

constexpr int GRID = BENCH_GRID;
constexpr int CELL = BENCH_CELL;
// Marks a node's child as a subsector rather than a node. Room and node numbers stay below 1600,
// so they never reach this bit.
constexpr uint32_t LEAF = 0x8000;

void Put16(std::string &out, int v)
{
    AppendInt16(out, v);
}

void PutName(std::string &out, const char *name)
{
    AppendName8(out, name);
}

// The grid level's map lumps in classic node format, without a blockmap.
class GridMap
{
  public:
    explicit GridMap(const bench_grid_t &grid) : between_rooms_(grid.between_rooms)
    {
        // Row by row from the south-west corner, the order that Vertex() computes; 41 x 41
        // corners.
        for (int y = 0; y <= GRID; ++y)
        {
            for (int x = 0; x <= GRID; ++x)
            {
                Put16(vertexes, x * CELL);
                Put16(vertexes, y * CELL);
            }
        }
        // Sector i is the room that Cell() numbers i, so sides and subsectors can use cell numbers
        // directly: i = 41 is column 1, row 1.
        for (int i = 0; i < GRID * GRID; ++i)
        {
            const bench_room_t room = grid.room(i % GRID, i / GRID);
            Put16(sectors, room.floor);
            Put16(sectors, room.ceiling);
            PutName(sectors, "FLOOR");
            PutName(sectors, room.ceiling_flat);
            Put16(sectors, room.light);
            Put16(sectors, 0);
            Put16(sectors, 0);
        }
        // Must be sized before the first AddLine, whose segs are appended to these strings by room
        // number.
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
                    // Heading west puts north on the right, which is where room (i, 0) lies.
                    // Angles count a full turn as 0x10000, so west is 0x8000.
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
        // A seg is six 16-bit values, 12 bytes, so each room's 48 bytes make 4 segs. Room 41
        // starts at seg 164. Writing the runs in cell order makes subsector numbers equal room
        // numbers.
        for (const std::string &run : cell_segs)
        {
            segs += run;
            Put16(ssectors, static_cast<int>(run.size() / 12));
            Put16(ssectors, first);
            first += static_cast<int>(run.size() / 12);
        }
        // The returned root number isn't needed: the root is written last, and the last node is
        // where the engine starts.
        Split(0, 0, GRID, GRID);

        for (int v : {CELL / 2, CELL / 2, 0, 1, 7})
        {
            Put16(things, v);
        }
        // One bit per pair of rooms, 1600 * 1600 / 8 = 320,000 bytes; zero bits rule out no line
        // of sight.
        reject.assign((GRID * GRID * GRID * GRID + 7) / 8, '\0');
    }

    void AddTo(WadWriter &wad, const char *marker) const
    {
        // The engine finds map lumps by their position after the marker, so this order matters and
        // BLOCKMAP keeps its place though it has no data.
        wad.Add(marker)
            .Add("THINGS", things)
            .Add("LINEDEFS", lines)
            .Add("SIDEDEFS", sides)
            .Add("VERTEXES", vertexes)
            .Add("SEGS", segs)
            .Add("SSECTORS", ssectors)
            .Add("NODES", nodes)
            .Add("SECTORS", sectors)
            .Add("REJECT", reject)
            .Add("BLOCKMAP");
    }

  private:
    static int Vertex(int x, int y) { return y * (GRID + 1) + x; }
    static int Cell(int x, int y) { return y * GRID + x; }

    int AddSide(int sector, bool two_sided)
    {
        Put16(sides, 0);
        Put16(sides, 0);
        // Upper, lower and middle texture. An open side has no middle, so rooms can be seen
        // through it; a border side has only the middle.
        PutName(sides, two_sided ? between_rooms_ : "-");
        PutName(sides, two_sided ? between_rooms_ : "-");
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
        // 0xFFFF means no left side. The right side is added first, so it has the lower number.
        const int left = back >= 0 ? AddSide(back, true) : 0xFFFF;
        for (int v : {v1, v2, back >= 0 ? 4 : 1, 0, 0, right, left})
        {
            Put16(lines, v);
        }
        AddSeg(front, v1, v2, angle, line, 0);
        if (back >= 0)
        {
            // The same line seen from the other room: ends swapped and angle turned by half, so
            // 0x4000 becomes 0xC000.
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
        // A single room ends the recursion. Otherwise the longer side is at least 2, so both
        // halves below hold at least one room.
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
            // Both halves are finished before this node writes anything, so their records are
            // never mixed into its own.
            left = Split(x0, y0, xm, y1);
            right = Split(xm, y0, x1, y1);
            // The line starts at the south end and runs the height of the area. For the whole grid
            // that is x = 20 * 64 = 1280, from y = 0 to 2560.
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
        // Children follow in the same order as their boxes, right then left.
        Put16(nodes, static_cast<int>(right));
        Put16(nodes, static_cast<int>(left));
        // Numbered after its children, so a child's number is always lower. 1600 rooms give 1599
        // nodes, the root being 1598.
        return static_cast<uint32_t>(numnodes++);
    }

    // Kept as a pointer and read only during construction, so the caller's string need not live
    // longer.
    const char *between_rooms_;
    std::string things, lines, sides, vertexes, segs, ssectors, nodes, sectors, reject;
    std::vector<std::string> cell_segs;
    int numlines = 0;
    int numsides = 0;
    int numnodes = 0;
};

}  // namespace

void LoadBenchWad(const std::string &bytes)
{
    // Static because myargv still points here after the return; the closing null is not counted in
    // myargc.
    static char *args[] = {const_cast<char *>("bench"), const_cast<char *>("-nogui"), nullptr};
    myargc = 2;
    myargv = args;

    // A folder of the program's own (under TMPDIR), removed at its end.
    static const TempDir dir;
    const std::string path = dir.file("bench.wad");
    if (!WriteWholeFile(path, bytes))
    {
        abort();
    }

    // Another benchmark in the same program may have started the zone already.
    if (mainzone == nullptr)
    {
        Z_Init();
    }
    if (W_AddFile(path.c_str()) == nullptr)
    {
        abort();
    }
    unlink(path.c_str());
    // Built after the file is added, so that its lumps are found by name.
    W_GenerateHashTable();
}

void LoadBenchGridWad(const bench_grid_t &grid)
{
    std::vector<WadWriter::lump_t> sprites;
    for (const char *sprite : grid.sprites)
    {
        sprites.push_back({sprite, ""});
    }
    std::vector<wad_texture_t> textures;
    for (const bench_texture_t &t : grid.textures)
    {
        textures.push_back({t.name, t.width, t.height});
    }
    WadWriter wad;
    AddLevelPictures(wad, textures, sprites, MakePatch(1, 1, {5}));
    // 256 colours of three equal bytes, and 34 tables of 256 entries that all map to colour 0.
    wad.Add("PLAYPAL", std::string(768, '\x40')).Add("COLORMAP", std::string(34 * 256, '\0'));
    GridMap(grid).AddTo(wad, "E1M1");
    LoadBenchWad(wad.Build());
    R_InitData();

    gamemode = mode_retail;
    gamemission = mission_zarn;
    gameversion = version_zarn_1_9;
    gameskill = 2;
    playeringame[0] = 1;
    precache = 0;
}
