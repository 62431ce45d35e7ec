// Scenes for the Mirel 3D view tests: small worlds put together record by
// record (vertexes, sectors, sides, lines, segs, subsectors, nodes and map
// objects) and installed as the level's tables, a fixture WAD made of the
// sample IWAD with a masked grating texture and a few sprites added, and a
// viewing player.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "d_player.h"
#include "p_mobj.h"
#include "p_world.h"
#include "wad_writer.h"

// The sample IWAD plus a first texture NOTEX (texture 0 stands for "no
// texture" and is never drawn), and: patch GRATEP and texture GRATE (64 x 64, a grating
// with transparent holes), and the sprites STATA0 (a figure 32 x 64),
// GLOWA0 (a 24 x 24 glow) and ROTA A1..A8 (eight rotations).
WadWriter MirelSceneWad();
// The sprite names of that WAD, in sprite-number order, null-terminated.
extern const char *const scene_sprnames[];
enum
{
    SPR_STAT,
    SPR_GLOW,
    SPR_ROTA
};

struct scene_t
{
    std::deque<vertex_t> vertexes;
    std::deque<sector_t> sectors;
    std::deque<side_t> sides;
    std::deque<line_t> lines;
    std::vector<seg_t> segs;
    std::vector<subsector_t> subsectors;
    std::vector<node_t> nodes;
    std::deque<mobj_t> things;
    std::vector<std::vector<line_t *>> sector_lines;
    player_t *player = nullptr;

    int Vertex(int x, int y);
    int Sector(int floor, int ceiling, const char *floorpic, const char *ceilingpic, int light);
    int Side(int sector, const char *top, const char *mid, const char *bottom);
    // A line from v1 to v2 with its front side (and back side, -1 none).
    int Line(int v1, int v2, int front, int back, uint16_t flags = 0);
    // The seg of line's front (side 0) or back (side 1).
    void Seg(int line, int side);
    // A subsector of the segs added since the last one.
    int Subsector(int sector);
    // A node splitting at the vertical line x (dy > 0): points at or west
    // of it go to child 1.
    int Node(int x, int32_t east_child, int32_t west_child, const fixed_t east_box[4], const fixed_t west_box[4]);
    // A thing standing in a sector (its floor when z is ONFLOORZ).
    mobj_t *Thing(int x, int y, int subsector, int sprite, int frame = 0, uint32_t flags = 0);
    // Installs the tables as the level's (and the sectors' thing and line
    // lists). Call after every record is in.
    void Install();
    // players[0] stands at (x, y) with its eyes at height view_z, facing
    // angle (degrees), in the given subsector.
    void View(int x, int y, int subsector, int view_z, int degrees);
};

// The two-room scene: a lit room with plain walls (west) and a higher,
// darker room under the sky (east), joined by a two-sided line with a
// lower wall and the masked grating; a figure in each room, a translucent
// glow and a coloured figure in the east room. The player stands in the
// west room looking east.
void BuildTwoRooms(scene_t &scene);
