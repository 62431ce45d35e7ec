// Scenes for the Mirel 3D view tests.

#include "mirel_scene.h"

#include <cmath>
#include <cstring>

#include "mirel_fixture.h"
#include "r_data.h"
#include "r_geom.h"

// Builds small worlds by hand and hands them to the engine as its level tables. Records are added
// from the bottom up, since each refers to earlier ones by index: vertexes and sectors, then
// sides, lines, segs, subsectors and nodes, then things. Install publishes the tables and links
// the lists, and View adds the player afterwards. Sector and Side look up flats and textures by
// name, so the WAD from MirelSceneWad must be loaded and the renderer's data started first. The
// engine's globals point into the scene, so it must outlive their use.
const char *const scene_sprnames[] = {"STAT", "GLOW", "ROTA", nullptr};

// Calls colour once per pixel and stores the result row by row, so (x, y) lands at y * width + x.
// The plain function pointer accepts only lambdas that capture nothing.
static std::vector<uint8_t> Pixels(int width, int height, uint8_t (*colour)(int x, int y))
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            pixels[static_cast<size_t>(y * width + x)] = colour(x, y);
        }
    }
    return pixels;
}

WadWriter MirelSceneWad()
{
    // The last number of each texture is its patch's position in the PNAMES list, counted from 0:
    // GRATE uses 7, which is GRATEP. Adding a patch anywhere but at the end shifts these numbers.
    const WadWriter sample = MirelSample(
        {}, {{"PNAMES", MakePnamesLump({"MWALLP1", "MWALLP2", "MDOORP", "MSWP1", "MSWP2", "SKYP1", "SKYP2", "GRATEP",
                                    "SKYP3"})},
             {"TEXTURE1", MakeTexturesLump({{"NOTEX", 64, 128, 0},
                                            {"MWALL1", 64, 128, 0},
                                            {"MWALL2", 64, 128, 1},
                                            {"MDOOR1", 64, 128, 2},
                                            {"SW_1_UP", 64, 128, 3},
                                            {"SW_1_DN", 64, 128, 4},
                                            {"SKY1", 256, 128, 5},
                                            {"SKY2", 256, 128, 6},
                                            {"GRATE", 64, 64, 7},
                                            {"DUSKSKY", 256, 24, 8}})}});
    WadWriter wad(true);
    for (const WadWriter::lump_t &lump : sample.lumps())
    {
        // Sprites must lie between the sprite markers, so they are written just before S_END is
        // copied.
        if (lump.name == "S_END")
        {
            // A figure: a column of colours with transparent corners.
            const auto figure = [](int x, int y) -> uint8_t {
                // Besides the corners, every pixel whose x + y is a multiple of 11 is a hole,
                // which makes diagonal gaps.
                if ((y < 8 && (x < 8 || x > 23)) || (x + y) % 11 == 0)
                {
                    return 0xFF;
                }
                // Reaches at most 40 + 15 + 48 = 103, so a solid pixel is never taken for the
                // transparent 0xFF.
                return static_cast<uint8_t>(40 + (y / 4) + (x / 8) * 16);
            };
            wad.Add("STATA0", MakePatch(32, 64, Pixels(32, 64, figure), 0xFF, 16, 60));
            const auto glow = [](int x, int y) -> uint8_t {
                const int dx = x - 12;
                const int dy = y - 12;
                // A disc of radius 12 around the centre; its colours run from 200 to 200 + 143 / 8
                // = 217, below 0xFF.
                return dx * dx + dy * dy < 144 ? static_cast<uint8_t>(200 + (dx * dx + dy * dy) / 8) : 0xFF;
            };
            wad.Add("GLOWA0", MakePatch(24, 24, Pixels(24, 24, glow), 0xFF, 12, 40));
            for (int r = 1; r <= 8; ++r)
            {
                // Each rotation has its own width and colour, so a frame shows which one was
                // drawn: rotation 1 is 18 wide in colour 20, rotation 8 is 32 wide in colour 160.
                // The left offset 8 + r is half the width and keeps them centred.
                const std::string name = "ROTAA" + std::to_string(r);
                wad.Add(name, MakeSolidPatch(16 + 2 * r, 40, static_cast<uint8_t>(20 * r), 8 + r, 40));
            }
        }
        wad.Add(lump.name, lump.data);
    }
    const auto grate = [](int x, int y) -> uint8_t {
        // Bars 4 pixels thick every 16 pixels leave holes of 12 x 12; the bars use colours 100 to
        // 107.
        return (x % 16 < 4 || y % 16 < 4) ? static_cast<uint8_t>(100 + (x + y) % 8) : 0xFF;
    };
    wad.Add("GRATEP", MakePatch(64, 64, Pixels(64, 64, grate), 0xFF));
    // The second sky: bands of colour with gaps (colour 0) through which a
    // double sky shows the first.
    const auto clouds = [](int x, int y) -> uint8_t {
        // At (0, 0) the sum is 0, a gap; at (8, 0) it is 1, which gives colour 150 + 8 / 4 = 152.
        return (x / 8 + y / 6) % 3 == 0 ? 0 : static_cast<uint8_t>(150 + (x % 32) / 4);
    };
    wad.Add("SKYP2", MakePatch(256, 128, Pixels(256, 128, clouds), 0xFF));
    // A sky whose picture (40 rows, not a power of two) is taller than its
    // texture (24 rows; only the sky names take their picture's height):
    // the rows past the texture show colour 0, and the sky repeats every
    // 40 rows.
    const auto dusk = [](int x, int y) -> uint8_t { return static_cast<uint8_t>(1 + (y * 2 + x / 16) % 200); };
    // The picture's colours run from 1 to 94, so colour 0 in a frame cannot come from the picture
    // itself.
    wad.Add("SKYP3", MakePatch(256, 40, Pixels(256, 40, dusk), 0xFF));
    return wad;
}

// Returns the index that Line expects. Lines keep pointers to vertexes, which stay valid because a
// deque does not move its elements when it grows at the end.
int scene_t::Vertex(int x, int y)
{
    vertex_t v{};
    v.x = v.rx = IntToFixed(x);
    v.y = v.ry = IntToFixed(y);
    vertexes.push_back(v);
    return static_cast<int>(vertexes.size()) - 1;
}

int scene_t::Sector(int floor, int ceiling, const char *floorpic, const char *ceilingpic, int light)
{
    sector_t s{};
    // Current, old and interpolated heights start equal, so the sector is at rest.
    s.floorheight = s.interpfloorheight = s.oldfloorheight = IntToFixed(floor);
    s.ceilingheight = s.interpceilingheight = s.oldceilingheight = IntToFixed(ceiling);
    s.floorpic = static_cast<int16_t>(R_FlatNumForName(floorpic));
    s.ceilingpic = static_cast<int16_t>(R_FlatNumForName(ceilingpic));
    s.lightlevel = s.maplightlevel = static_cast<int16_t>(light);
    s.oldgametic = -1;
    sectors.push_back(s);
    // Keeps sector_lines parallel to sectors; Line and Install index both with the same number.
    sector_lines.emplace_back();
    return static_cast<int>(sectors.size()) - 1;
}

int scene_t::Side(int sector, const char *top, const char *mid, const char *bottom)
{
    side_t s{};
    // The sector must already exist, as its index is not checked.
    s.sector = &sectors[static_cast<size_t>(sector)];
    s.toptexture = static_cast<int16_t>(R_TextureNumForName(top));
    s.midtexture = static_cast<int16_t>(R_TextureNumForName(mid));
    s.bottomtexture = static_cast<int16_t>(R_TextureNumForName(bottom));
    sides.push_back(s);
    return static_cast<int>(sides.size()) - 1;
}

int scene_t::Line(int v1, int v2, int front, int back, uint16_t flags)
{
    line_t l{};
    l.vertex1 = &vertexes[static_cast<size_t>(v1)];
    l.vertex2 = &vertexes[static_cast<size_t>(v2)];
    l.dx = l.vertex2->x - l.vertex1->x;
    l.dy = l.vertex2->y - l.vertex1->y;
    // The two-sided flag follows from back, so callers pass only other flags.
    l.flags = static_cast<uint16_t>(flags | (back >= 0 ? ML_TWOSIDED : 0));
    l.sidenum[0] = static_cast<uint16_t>(front);
    l.sidenum[1] = back >= 0 ? static_cast<uint16_t>(back) : NO_SIDE_NUM;
    l.frontsector = sides[static_cast<size_t>(front)].sector;
    l.backsector = back >= 0 ? sides[static_cast<size_t>(back)].sector : nullptr;
    l.rendertic = -1;
    lines.push_back(l);
    // The lists need the address of the stored line, not of the local copy.
    line_t *line = &lines.back();
    sector_lines[static_cast<size_t>(line->frontsector - &sectors[0])].push_back(line);
    if (line->backsector != nullptr)
    {
        sector_lines[static_cast<size_t>(line->backsector - &sectors[0])].push_back(line);
    }
    return static_cast<int>(lines.size()) - 1;
}

// Makes a seg that covers the whole line, hence the offset of 0. Side 1 needs a two-sided line,
// since it reads the back side's number and sector.
void scene_t::Seg(int line_index, int side)
{
    line_t *line = &lines[static_cast<size_t>(line_index)];
    seg_t s{};
    // The back seg runs the other way, so that its own sector lies on its right, as for a front
    // seg.
    s.vertex1 = side == 0 ? line->vertex1 : line->vertex2;
    s.vertex2 = side == 0 ? line->vertex2 : line->vertex1;
    s.linedef = line;
    s.sidedef = &sides[line->sidenum[side]];
    s.frontsector = side == 0 ? line->frontsector : line->backsector;
    s.backsector = side == 0 ? line->backsector : line->frontsector;
    s.offset = 0;
    const fixed_t savex = viewx;
    const fixed_t savey = viewy;
    // The angle function measures from viewx and viewy, so they are moved to the seg's start for
    // the call and then put back.
    viewx = s.vertex1->x;
    viewy = s.vertex1->y;
    s.angle = s.renderangle = R_PointToAngleBrisko(s.vertex2->x, s.vertex2->y);
    viewx = savex;
    viewy = savey;
    const double dx = s.vertex2->x - s.vertex1->x;
    const double dy = s.vertex2->y - s.vertex1->y;
    // Holds half the length in fixed point: a wall of 256 units gives 16777216 / 2 = 8388608. The
    // squares are taken as doubles because they would overflow 32 bits.
    s.length = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy) * 0.5);
    segs.push_back(s);
}

// Claims every seg not yet owned by an earlier subsector. With 4 segs in the first and 4 more
// added since, the second gets firstline 4 and numlines 4. It must therefore be called right after
// its own segs are added.
int scene_t::Subsector(int sector)
{
    int first = 0;
    for (const subsector_t &sub : subsectors)
    {
        first += sub.numlines;
    }
    subsector_t s{};
    s.sector = &sectors[static_cast<size_t>(sector)];
    s.firstline = first;
    s.numlines = static_cast<int32_t>(segs.size()) - first;
    subsectors.push_back(s);
    return static_cast<int>(subsectors.size()) - 1;
}

int scene_t::Node(int x, int32_t east_child, int32_t west_child, const fixed_t east_box[4], const fixed_t west_box[4])
{
    node_t n{};
    n.x = IntToFixed(x);
    n.y = 0;
    n.dx = 0;
    // The split line points north, so its right side, child 0, is the east.
    n.dy = IntToFixed(256);
    // The size comes from the destination, because an array parameter is only a pointer and its
    // sizeof would be wrong.
    memcpy(n.bbox[0], east_box, sizeof(n.bbox[0]));
    memcpy(n.bbox[1], west_box, sizeof(n.bbox[1]));
    n.children[0] = east_child;
    n.children[1] = west_child;
    nodes.push_back(n);
    return static_cast<int>(nodes.size()) - 1;
}

mobj_t *scene_t::Thing(int x, int y, int subsector, int sprite, int frame, uint32_t flags)
{
    mobj_t m{};
    m.x = m.old_x = IntToFixed(x);
    m.y = m.old_y = IntToFixed(y);
    m.sprite = sprite;
    m.frame = frame;
    m.flags = flags;
    m.radius = IntToFixed(16);
    m.height = IntToFixed(56);
    m.interp = 1;
    // Points into a vector, so all subsectors must be added before the first thing; a later one
    // could move them.
    m.subsector = &subsectors[static_cast<size_t>(subsector)];
    m.z = m.old_z = m.subsector->sector->floorheight;
    m.health = 100;
    things.push_back(m);
    return &things.back();
}

// Records added to the vectors afterwards could move them and leave the engine with stale
// pointers.
void scene_t::Install()
{
    ::numvertexes = static_cast<int32_t>(vertexes.size());
    ::vertexes = &vertexes[0];
    ::numsectors = static_cast<int32_t>(sectors.size());
    ::sectors = &sectors[0];
    ::numsides = static_cast<int32_t>(sides.size());
    ::sides = &sides[0];
    ::numlines = static_cast<int32_t>(lines.size());
    ::lines = &lines[0];
    ::numsegs = static_cast<int32_t>(segs.size());
    ::segs = segs.data();
    ::numsubsectors = static_cast<int32_t>(subsectors.size());
    ::subsectors = subsectors.data();
    ::numnodes = static_cast<int32_t>(nodes.size());
    ::nodes = nodes.data();
    ::po_NumPolyobjs = 0;
    ::polyobjs = nullptr;
    for (size_t i = 0; i < sectors.size(); ++i)
    {
        sectors[i].linecount = static_cast<int32_t>(sector_lines[i].size());
        sectors[i].lines = sector_lines[i].data();
        // Clearing the list first lets Install run again without linking things twice.
        sectors[i].thinglist = nullptr;
    }
    // Thing lists in the order the things were made.
    for (auto it = things.rbegin(); it != things.rend(); ++it)
    {
        // Each thing goes in at the head, so walking backwards restores the order: 3, 2, 1
        // inserted gives 1, 2, 3.
        mobj_t *thing = &*it;
        sector_t *sector = thing->subsector->sector;
        thing->sector_prev = nullptr;
        thing->sector_next = sector->thinglist;
        if (sector->thinglist != nullptr)
        {
            sector->thinglist->sector_prev = thing;
        }
        sector->thinglist = thing;
    }
}

void scene_t::View(int x, int y, int subsector, int view_z, int degrees)
{
    mobj_t m{};
    m.x = m.old_x = IntToFixed(x);
    m.y = m.old_y = IntToFixed(y);
    // Maps a full circle to 2^32, so 90 degrees becomes 0x40000000. The 64-bit product avoids
    // overflow; degrees must not be negative.
    m.angle = m.old_angle = static_cast<angle_t>(static_cast<uint64_t>(degrees) * 0x100000000ull / 360);
    m.subsector = &subsectors[static_cast<size_t>(subsector)];
    m.z = m.old_z = m.subsector->sector->floorheight;
    m.flags2 = MF2_DONTDRAW;
    m.interp = 1;
    // When View follows Install, the player's body is in no sector's thing list.
    things.push_back(m);
    player = &players[0];
    *player = player_t{};
    player->mo = &things.back();
    // The eye height counts from the floor of the subsector's sector: 41 over a floor at 24 gives
    // 65.
    player->view_z = player->old_view_z = m.z + IntToFixed(view_z);
    consoleplayer = 0;
    displayplayer = 0;
}

void BuildTwoRooms(scene_t &scene)
{
    const int a = scene.Vertex(0, 0);
    const int b = scene.Vertex(256, 0);
    const int c = scene.Vertex(256, 256);
    const int d = scene.Vertex(0, 256);
    const int e = scene.Vertex(512, 0);
    const int f = scene.Vertex(512, 256);

    const int west = scene.Sector(0, 128, "FLOOR1", "CEIL1", 200);
    const int east = scene.Sector(24, 160, "FLOOR2", "F_SKY", 136);

    // Walls run clockwise around their room, because a line's front is on its right: a to d goes
    // north with the west room to its east.
    const int wall_w1 = scene.Line(a, d, scene.Side(west, "-", "MWALL1", "-"), -1);
    const int wall_w2 = scene.Line(d, c, scene.Side(west, "-", "MDOOR1", "-"), -1);
    // Runs south, so its front faces west. The floors differ by 24 units and the ceilings by 32.
    const int divider = scene.Line(c, b, scene.Side(west, "MWALL2", "GRATE", "MWALL2"),
                                   scene.Side(east, "MWALL2", "GRATE", "MWALL2"));
    const int wall_w3 = scene.Line(b, a, scene.Side(west, "-", "SW_1_UP", "-"), -1);
    const int wall_e1 = scene.Line(c, f, scene.Side(east, "-", "MWALL2", "-"), -1);
    const int wall_e2 = scene.Line(f, e, scene.Side(east, "-", "SW_1_DN", "-"), -1);
    const int wall_e3 = scene.Line(e, b, scene.Side(east, "-", "MWALL2", "-"), -1);

    scene.Seg(wall_w1, 0);
    scene.Seg(wall_w2, 0);
    scene.Seg(divider, 0);
    scene.Seg(wall_w3, 0);
    const int ss_west = scene.Subsector(west);
    // The divider's back seg closes the east room's outline.
    scene.Seg(divider, 1);
    scene.Seg(wall_e1, 0);
    scene.Seg(wall_e2, 0);
    scene.Seg(wall_e3, 0);
    const int ss_east = scene.Subsector(east);

    // Box order is top, bottom, left, right.
    const fixed_t east_box[4] = {IntToFixed(256), 0, IntToFixed(256), IntToFixed(512)};
    const fixed_t west_box[4] = {IntToFixed(256), 0, 0, IntToFixed(256)};
    // NF_SUBSECTOR marks a child as a leaf rather than another node.
    scene.Node(256, static_cast<int32_t>(NF_SUBSECTOR | static_cast<uint32_t>(ss_east)),
               static_cast<int32_t>(NF_SUBSECTOR | static_cast<uint32_t>(ss_west)), east_box, west_box);

    scene.Thing(160, 200, ss_west, SPR_STAT);
    scene.Thing(400, 96, ss_east, SPR_STAT);
    mobj_t *glow = scene.Thing(330, 150, ss_east, SPR_GLOW, 0x8000, MF_SHADOW);
    glow->z += IntToFixed(40);
    // Keeps the old height equal to the raised one, so the glow does not seem to move between
    // tics.
    glow->old_z = glow->z;
    scene.Thing(440, 200, ss_east, SPR_ROTA, 0, 1u << MF_TRANSSHIFT);
    scene.Install();
    scene.View(48, 128, ss_west, 41, 0);
}
