// Mirel maps for tests and the Mirel sample IWAD.

#include "mirel_wad.h"

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>

// Writes 20 bytes for a thing: seven 16-bit fields (14), the special (1) and its five arguments
// (5). The order of the appends is the record layout.
std::string MakeMirelThings(const std::vector<mirel_thing_t> &things)
{
    std::string out;
    for (const mirel_thing_t &t : things)
    {
        AppendInt16(out, t.tid);
        AppendInt16(out, t.x);
        AppendInt16(out, t.y);
        AppendInt16(out, t.height);
        AppendInt16(out, t.angle);
        AppendInt16(out, t.type);
        AppendInt16(out, t.options);
        out.push_back(static_cast<char>(t.special));
        for (uint8_t a : t.args)
        {
            out.push_back(static_cast<char>(a));
        }
    }
    return out;
}

// Writes 16 bytes for a line: two vertexes and the flags (6), the special with its five arguments
// (6) and the two side numbers (4).
std::string MakeMirelLinedefs(const std::vector<mirel_linedef_t> &lines)
{
    std::string out;
    for (const mirel_linedef_t &l : lines)
    {
        AppendInt16(out, l.v1);
        AppendInt16(out, l.v2);
        AppendInt16(out, l.flags);
        out.push_back(static_cast<char>(l.special));
        for (uint8_t a : l.args)
        {
            out.push_back(static_cast<char>(a));
        }
        AppendInt16(out, l.right);
        AppendInt16(out, l.left);
    }
    return out;
}

std::string EmptyBehavior()
{
    // The explicit length of 4 keeps the zero byte, which building from the bare literal would cut
    // off.
    std::string out("ACS\0", 4);
    // The directory's offset: the 4-byte tag plus this 4-byte field make 8, so it points at the
    // script count that follows.
    AppendInt32(out, 8);
    AppendInt32(out, 0);  // no scripts
    AppendInt32(out, 0);  // no strings
    return out;
}

void AddMirelMap(WadWriter &wad, const std::string &marker, const mirel_map_t &map)
{
    // The blockmap builder takes classic lines, so the Mirel ones are copied with their vertexes
    // and sides and zeros between.
    std::vector<wad_linedef_t> plain;
    for (const mirel_linedef_t &l : map.linedefs)
    {
        plain.push_back({l.v1, l.v2, 0, 0, 0, l.right, l.left});
    }
    // The order of the lumps after the marker is part of the format. A blockmap that is given goes
    // in unchanged; an empty one is built here if the map has vertexes, and otherwise stays empty.
    wad.Add(marker)
        .Add("THINGS", MakeMirelThings(map.things))
        .Add("LINEDEFS", MakeMirelLinedefs(map.linedefs))
        .Add("SIDEDEFS", MakeSidedefs(map.sidedefs))
        .Add("VERTEXES", MakeVertexes(map.vertexes))
        .Add("SEGS", map.segs)
        .Add("SSECTORS", map.ssectors)
        .Add("NODES", map.nodes)
        .Add("SECTORS", MakeSectors(map.sectors))
        .Add("REJECT", map.reject)
        .Add("BLOCKMAP", map.blockmap.empty() && !map.vertexes.empty()
                             ? MakeBlockmap(map.vertexes, plain)
                             : map.blockmap)
        .Add("BEHAVIOR", map.behavior.empty() ? EmptyBehavior() : map.behavior);
}

// ---- Maps from rooms ----

namespace
{

// One piece of a room's boundary, clockwise around it (inside on the right).
struct edge_t
{
    int ax, ay, bx, by;
    int neighbour;  // room on the other side, -1 for the outside
};

// The comparisons are strict, so a point on a wall belongs to no room; Boundary therefore asks
// about points half a unit off the wall. Should rooms overlap, the first in the list wins.
int RoomAt(const std::vector<mirel_room_t> &rooms, double x, double y)
{
    for (size_t i = 0; i < rooms.size(); ++i)
    {
        const mirel_room_t &r = rooms[i];
        if (x > r.x0 && x < r.x1 && y > r.y0 && y < r.y1)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The clockwise boundary of room i, split wherever the neighbour changes.
std::vector<edge_t> Boundary(const std::vector<mirel_room_t> &rooms, size_t i)
{
    const mirel_room_t &r = rooms[i];
    // The corners run top left, top right, bottom right, bottom left, so the four sides travel
    // right, down, left and up.
    const int cx[4] = {r.x0, r.x1, r.x1, r.x0};
    const int cy[4] = {r.y1, r.y1, r.y0, r.y0};
    std::vector<edge_t> edges;
    for (int side = 0; side < 4; ++side)
    {
        const int ax = cx[side], ay = cy[side];
        const int bx = cx[(side + 1) % 4], by = cy[(side + 1) % 4];
        // One of dx and dy is 0 and the other is 1 or -1. The top side has dx = 1, dy = 0, which
        // makes the normal (0, 0.5): half a unit above the wall.
        const int dx = (bx > ax) - (bx < ax), dy = (by > ay) - (by < ay);
        // The outward normal: left of the direction of travel.
        const double nx = -dy * 0.5, ny = dx * 0.5;

        std::vector<int> cuts;
        const int lo = dx != 0 ? std::min(ax, bx) : std::min(ay, by);
        const int hi = dx != 0 ? std::max(ax, bx) : std::max(ay, by);
        // Collects the edge coordinates of all the rooms that fall strictly inside this side,
        // including those of rooms that do not touch it. Such surplus cuts do no harm, as equal
        // neighbours are merged below.
        for (const mirel_room_t &o : rooms)
        {
            for (int v : {dx != 0 ? o.x0 : o.y0, dx != 0 ? o.x1 : o.y1})
            {
                if (v > lo && v < hi)
                {
                    cuts.push_back(v);
                }
            }
        }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        // The cuts are sorted upwards, but the bottom and left sides travel downwards in their
        // coordinate.
        if (dx < 0 || dy < 0)
        {
            std::reverse(cuts.begin(), cuts.end());
        }
        // The end corner closes the last piece; the strict test above kept it out of the cuts, so
        // it comes once.
        cuts.push_back(dx != 0 ? bx : by);

        int px = ax, py = ay;
        for (int v : cuts)
        {
            const int qx = dx != 0 ? v : ax, qy = dx != 0 ? ay : v;
            // No room begins or ends between two cuts, so one sample at the middle settles the
            // neighbour of the whole piece. The top piece from (0, 128) to (64, 128) asks about
            // (32, 128.5).
            const int n = RoomAt(rooms, (px + qx) / 2.0 + nx, (py + qy) / 2.0 + ny);
            // Joins a piece to the one before it when both face the same neighbour in the same
            // direction. The cross product stops a join round a corner, where two sides can both
            // face the outside. Joining gives both rooms the same end points for a shared wall,
            // which the line lookup in BuildMirelMap needs.
            if (!edges.empty() && edges.back().neighbour == n && edges.back().bx == px &&
                edges.back().by == py &&
                (edges.back().bx - edges.back().ax) * dy == (edges.back().by - edges.back().ay) * dx)
            {
                edges.back().bx = qx;
                edges.back().by = qy;
            }
            else
            {
                edges.push_back({px, py, qx, qy, n});
            }
            px = qx;
            py = qy;
        }
    }
    return edges;
}

// The first match in the plan wins, with the rooms in either order. The reversed match needs b to
// be a real room, so -1 for the outside counts just as room_b. The pointer is into the plan.
const mirel_room_special_t *SpecialBetween(const mirel_plan_t &plan, int a, int b)
{
    for (const mirel_room_special_t &s : plan.specials)
    {
        if ((s.room_a == a && s.room_b == b) || (s.room_a == b && s.room_b == a && b >= 0))
        {
            return &s;
        }
    }
    return nullptr;
}

// Appends six 16-bit values. Going through uint16_t keeps the bit pattern of values above 32767:
// the angle 0xC000 is passed on as -16384, which has the same 16 bits.
void AppendSeg(std::string &segs, int v1, int v2, int angle, int line, int side, int offset = 0)
{
    AppendInt16(segs, static_cast<int16_t>(static_cast<uint16_t>(v1)));
    AppendInt16(segs, static_cast<int16_t>(static_cast<uint16_t>(v2)));
    AppendInt16(segs, static_cast<int16_t>(static_cast<uint16_t>(angle)));
    AppendInt16(segs, static_cast<int16_t>(static_cast<uint16_t>(line)));
    AppendInt16(segs, static_cast<int16_t>(side));
    AppendInt16(segs, static_cast<int16_t>(offset));
}

int SegAngle(int ax, int ay, int bx, int by)
{
    // A full turn is 0x10000, so right, up, left and down are quarter steps. Slanted walls have no
    // case here, as rooms and polyobjects have none.
    return bx > ax ? 0 : by > ay ? 0x4000 : bx < ax ? 0x8000 : 0xC000;
}

}  // namespace

// Room i becomes sector i and subsector i, and the sides, segs and BSP leaves all rely on that
// shared number. The rooms are walked once in list order to make vertexes, lines, sides and segs;
// the BSP, reject table and blockmap are then derived from the result.
mirel_map_t BuildMirelMap(const mirel_plan_t &plan)
{
    const std::vector<mirel_room_t> &rooms = plan.rooms;
    mirel_map_t map;
    map.things = plan.things;
    map.behavior = plan.behavior;

    for (const mirel_room_t &r : rooms)
    {
        map.sectors.push_back({static_cast<int16_t>(r.floor), static_cast<int16_t>(r.ceiling),
                               r.floor_flat, r.ceiling_flat, static_cast<int16_t>(r.light),
                               static_cast<int16_t>(r.special), static_cast<int16_t>(r.tag)});
    }

    std::map<std::pair<int, int>, uint16_t> vertex_index;
    // Gives equal coordinates one vertex number. Shared walls are recognised by their vertex
    // numbers, so a duplicate vertex would leave two one-sided lines in place of one two-sided
    // line.
    auto vertex = [&](int x, int y) {
        auto found = vertex_index.find({x, y});
        if (found != vertex_index.end())
        {
            return found->second;
        }
        const uint16_t index = static_cast<uint16_t>(map.vertexes.size());
        map.vertexes.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
        vertex_index[{x, y}] = index;
        return index;
    };

    // A line is made by the first room (in list order) that reaches it;
    // the room on the other side gets its back side.
    std::map<std::pair<uint16_t, uint16_t>, uint16_t> line_index;
    std::string segs, ssectors;
    int seg_count = 0;

    for (size_t i = 0; i < rooms.size(); ++i)
    {
        const mirel_room_t &r = rooms[i];
        const int first_seg = seg_count;
        for (const edge_t &e : Boundary(rooms, i))
        {
            const uint16_t a = vertex(e.ax, e.ay), b = vertex(e.bx, e.by);
            // Both rooms walk clockwise, so they pass a shared wall in opposite directions. With
            // rooms at x 0 to 64 and 64 to 128, the first goes down the wall at x = 64 and the
            // second goes up it, hence the lookup with the vertexes swapped.
            const auto found = line_index.find({b, a});
            uint16_t line;
            int side;
            if (found != line_index.end())
            {
                line = found->second;
                side = 1;
                // This is the number the side gets when it is appended below, so it must be read
                // before that push.
                map.linedefs[line].left = static_cast<uint16_t>(map.sidedefs.size());
            }
            else
            {
                line = static_cast<uint16_t>(map.linedefs.size());
                line_index[{a, b}] = line;
                side = 0;
                mirel_linedef_t def{a, b, LINE_BLOCKING, 0, {}, static_cast<uint16_t>(map.sidedefs.size()),
                                    NO_SIDE};
                if (e.neighbour >= 0)
                {
                    const mirel_room_t &o = rooms[static_cast<size_t>(e.neighbour)];
                    def.flags = LINE_TWOSIDED;
                    // A closed neighbour blocks unless it has a tag, since a tag lets a special
                    // open it later.
                    if (o.floor == o.ceiling && o.tag == 0)
                    {
                        def.flags |= LINE_BLOCKING;
                    }
                }
                // The special is put on when the line is made, and its flags add to the blocking
                // and two-sided bits. The second room to reach the line leaves these fields alone.
                if (const mirel_room_special_t *s = SpecialBetween(plan, static_cast<int>(i), e.neighbour))
                {
                    def.flags |= s->flags;
                    def.special = s->special;
                    def.args = s->args;
                }
                map.linedefs.push_back(def);
            }

            wad_sidedef_t sd{0, 0, "-", "-", "-", static_cast<uint16_t>(i)};
            const mirel_room_special_t *s = SpecialBetween(plan, static_cast<int>(i), e.neighbour);
            // Looked up again for the side, because room_a may be the second room to reach the
            // line. The texture goes just on the side that faces room_a.
            const bool special_face = s != nullptr && !s->texture.empty() && s->room_a == static_cast<int>(i);
            if (e.neighbour < 0)
            {
                sd.middle = special_face ? s->texture : r.wall;
            }
            else
            {
                // A two-sided line keeps "-" in the middle so that the opening stays clear. The
                // special's texture replaces the upper part alone.
                sd.upper = special_face ? s->texture : r.wall;
                sd.lower = r.wall;
            }
            map.sidedefs.push_back(sd);
            // The seg follows this room's walk from a to b, so on side 1 it runs against its line.
            // It covers the whole line, which is why the offset stays 0.
            AppendSeg(segs, a, b, SegAngle(e.ax, e.ay, e.bx, e.by), line, side);
            ++seg_count;
        }

        // Polyobjects built in this room: their walls join its subsector.
        for (const mirel_poly_t &p : plan.polys)
        {
            // The walls have to be added before the subsector record below is written, as that
            // counts one unbroken run of segs.
            if (p.host != static_cast<int>(i))
            {
                continue;
            }
            // Counter-clockwise, so the front sides face outwards.
            const int px[4] = {p.x0, p.x1, p.x1, p.x0};
            const int py[4] = {p.y0, p.y0, p.y1, p.y1};
            for (int k = 0; k < 4; ++k)
            {
                const int ax = px[k], ay = py[k], bx = px[(k + 1) % 4], by = py[(k + 1) % 4];
                const uint16_t a = vertex(ax, ay), b = vertex(bx, by);
                const uint16_t line = static_cast<uint16_t>(map.linedefs.size());
                // These lines are not entered in line_index, so a room's edge never pairs with
                // them and they stay one-sided.
                mirel_linedef_t def{a, b, LINE_BLOCKING, 0, {}, static_cast<uint16_t>(map.sidedefs.size()),
                                    NO_SIDE};
                if (k == 0)
                {
                    def.special = 1;
                    def.args = {static_cast<uint8_t>(p.number), static_cast<uint8_t>(p.mirror),
                                static_cast<uint8_t>(p.sound), 0, 0};
                }
                map.linedefs.push_back(def);
                map.sidedefs.push_back({0, 0, "-", "-", p.wall, static_cast<uint16_t>(i)});
                AppendSeg(segs, a, b, SegAngle(ax, ay, bx, by), line, 0);
                ++seg_count;
            }
            // Anchor at the centre of the walls, start spot where it goes.
            const int cx = (p.x0 + p.x1) / 2, cy = (p.y0 + p.y1) / 2;
            mirel_thing_t anchor;
            anchor.x = static_cast<int16_t>(cx);
            anchor.y = static_cast<int16_t>(cy);
            // The angle field carries the polyobject's number in both things, which ties the start
            // spot to its anchor.
            anchor.angle = static_cast<int16_t>(p.number);
            anchor.type = 3000;
            mirel_thing_t spot = anchor;
            spot.x = static_cast<int16_t>(p.spot_x);
            spot.y = static_cast<int16_t>(p.spot_y);
            spot.type = static_cast<int16_t>(p.crush ? 3002 : 3001);
            map.things.push_back(anchor);
            map.things.push_back(spot);
        }

        // A subsector is its seg count and its first seg. If the first room has 4 segs it gets (4,
        // 0), and the second room starts at seg 4.
        AppendInt16(ssectors, seg_count - first_seg);
        AppendInt16(ssectors, first_seg);
    }

    // The BSP: split the set of rooms by a line that crosses none of them,
    // until one is left.
    std::string nodes;
    int node_count = 0;
    struct box_t
    {
        int top, bottom, left, right;
    };
    std::function<int(const std::vector<size_t> &, box_t &)> split;
    split = [&](const std::vector<size_t> &set, box_t &box) -> int {
        // The box starts inside out, so the first room replaces all four limits.
        box = {-32768, 32767, 32767, -32768};
        for (size_t i : set)
        {
            box.top = std::max(box.top, rooms[i].y1);
            box.bottom = std::min(box.bottom, rooms[i].y0);
            box.left = std::min(box.left, rooms[i].x0);
            box.right = std::max(box.right, rooms[i].x1);
        }
        if (set.size() == 1)
        {
            // Bit 15 marks a child as a subsector instead of a node: room 3 gives 0x8003.
            return static_cast<int>(set[0]) | 0x8000;
        }
        for (int vertical = 1; vertical >= 0; --vertical)
        {
            for (size_t c : set)
            {
                // Right and top edges are enough as candidates: a line that parts the rooms can be
                // slid back until it touches such an edge of a room on its low side.
                const int at = vertical ? rooms[c].x1 : rooms[c].y1;
                std::vector<size_t> low, high;
                bool crossed = false;
                for (size_t i : set)
                {
                    const int lo = vertical ? rooms[i].x0 : rooms[i].y0;
                    const int hi = vertical ? rooms[i].x1 : rooms[i].y1;
                    if (hi <= at)
                    {
                        low.push_back(i);
                    }
                    else if (lo >= at)
                    {
                        high.push_back(i);
                    }
                    else
                    {
                        crossed = true;
                    }
                }
                // A line along the outermost edge has nothing beyond it. Taking it would hand the
                // same set to the recursion again, without end.
                if (crossed || low.empty() || high.empty())
                {
                    continue;
                }
                // The partition points up (vertical) or right (horizontal):
                // its right side is x > at, or y < at.
                std::vector<size_t> &right = vertical ? high : low;
                std::vector<size_t> &left = vertical ? low : high;
                box_t right_box, left_box;
                // Both halves are split first, so their nodes are written before this one and the
                // root ends up last, where the engine starts its walk.
                const int right_child = split(right, right_box);
                const int left_child = split(left, left_box);
                std::string node;
                // Start point and direction of the partition. A box from (0, 0) to (128, 64) split
                // at x = 64 gives 64, 0, 0, 64. The two boxes and the two children follow, right
                // before left in both.
                AppendInt16(node, vertical ? at : box.left);
                AppendInt16(node, vertical ? box.bottom : at);
                AppendInt16(node, vertical ? 0 : box.right - box.left);
                AppendInt16(node, vertical ? box.top - box.bottom : 0);
                for (const box_t &b : {right_box, left_box})
                {
                    AppendInt16(node, b.top);
                    AppendInt16(node, b.bottom);
                    AppendInt16(node, b.left);
                    AppendInt16(node, b.right);
                }
                AppendInt16(node, static_cast<int16_t>(static_cast<uint16_t>(right_child)));
                AppendInt16(node, static_cast<int16_t>(static_cast<uint16_t>(left_child)));
                nodes += node;
                return node_count++;
            }
        }
        // Reached when each candidate crosses a room, as with four rooms laid like a pinwheel
        // round a fifth, and also when the plan has no rooms.
        throw std::logic_error("rooms cannot be split without crossing one");
    };
    std::vector<size_t> all(rooms.size());
    for (size_t i = 0; i < rooms.size(); ++i)
    {
        all[i] = i;
    }
    box_t root_box;
    // A single room is a leaf at once, which leaves the node lump empty.
    split(all, root_box);

    map.segs = segs;
    map.ssectors = ssectors;
    map.nodes = nodes;
    const size_t n = rooms.size();
    // One bit for each pair of sectors, rounded up to whole bytes: 3 rooms need 9 bits, so 2
    // bytes. Zero bits rule out no line of sight.
    map.reject = std::string((n * n + 7) / 8, '\0');
    std::vector<wad_linedef_t> plain;
    for (const mirel_linedef_t &l : map.linedefs)
    {
        plain.push_back({l.v1, l.v2, 0, 0, 0, l.right, l.left});
    }
    // Built after the room loop, so the polyobjects' lines are in it too.
    map.blockmap = MakeBlockmap(map.vertexes, plain);
    return map;
}

mirel_plan_t MirelSquareRoomPlan(int size)
{
    mirel_plan_t plan;
    plan.rooms.push_back({0, 0, size, size, 0, 128, "FLOOR", "CEIL", 160, 0, 0, "WALL"});
    mirel_thing_t start;
    // Halving drops the fraction, so an odd size puts the start half a unit off the centre.
    start.x = static_cast<int16_t>(size / 2);
    start.y = static_cast<int16_t>(size / 2);
    start.type = 1;
    plan.things.push_back(start);
    return plan;
}
