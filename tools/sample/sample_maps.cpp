// Maps: axis-aligned rooms side by side, with a BSP that follows them.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "sample.h"

// ---------------------------------------------------------------------------
// Maps: axis-aligned rooms side by side, with a BSP that follows them
// ---------------------------------------------------------------------------

// One rectangular sector. Rectangles tile the map's bounding box without
// gaps; "solid" blocks are sectors whose floor and ceiling are equal.
struct rect_t
{
    int x0, y0, x1, y1;
    int floor, ceiling;
    const char *floor_flat;
    const char *ceiling_flat;
    int light;
    int tag;
    enum kind_t { ROOM, SOLID, DOOR, LIFT, EXIT } kind;
    const char *wall;  // texture of this sector's walls as seen from inside
};

struct map_builder_t
{
    std::vector<rect_t> rects;
    std::vector<wad_thing_t> things;
};

// One piece of a rectangle's boundary, in clockwise order around it.
struct edge_t
{
    int ax, ay, bx, by;
    int neighbour;  // rectangle on the other side, -1 for the map's outside
};

// The rectangle whose inside holds the point (x, y), or -1.
int Beyond(const std::vector<rect_t> &rects, double x, double y)
{
    for (size_t i = 0; i < rects.size(); ++i)
    {
        const rect_t &r = rects[i];
        if (x > r.x0 && x < r.x1 && y > r.y0 && y < r.y1)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The clockwise boundary of rectangle i, split wherever the neighbour
// changes. Clockwise (with y up) keeps the inside on the right.
std::vector<edge_t> Boundary(const std::vector<rect_t> &rects, size_t i)
{
    const rect_t &r = rects[i];
    // Corners in clockwise order: top left, top right, bottom right, bottom left.
    const int cx[4] = {r.x0, r.x1, r.x1, r.x0};
    const int cy[4] = {r.y1, r.y1, r.y0, r.y0};
    std::vector<edge_t> edges;
    for (int side = 0; side < 4; ++side)
    {
        int ax = cx[side], ay = cy[side];
        int bx = cx[(side + 1) % 4], by = cy[(side + 1) % 4];
        int dx = (bx > ax) - (bx < ax), dy = (by > ay) - (by < ay);
        // Outward normal: left of the direction of travel.
        double nx = -dy * 0.5, ny = dx * 0.5;

        // Every coordinate along this side where a neighbour may change.
        std::vector<int> cuts;
        for (const rect_t &o : rects)
        {
            for (int v : {dx != 0 ? o.x0 : o.y0, dx != 0 ? o.x1 : o.y1})
            {
                int lo = dx != 0 ? std::min(ax, bx) : std::min(ay, by);
                int hi = dx != 0 ? std::max(ax, bx) : std::max(ay, by);
                if (v > lo && v < hi)
                {
                    cuts.push_back(v);
                }
            }
        }
        std::sort(cuts.begin(), cuts.end());
        if (dx < 0 || dy < 0)
        {
            std::reverse(cuts.begin(), cuts.end());
        }
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

        int px = ax, py = ay;
        auto emit = [&](int qx, int qy) {
            double mx = (px + qx) / 2.0 + nx, my = (py + qy) / 2.0 + ny;
            int n = Beyond(rects, mx, my);
            if (!edges.empty() && edges.back().neighbour == n && edges.back().bx == px &&
                edges.back().by == py && (edges.back().bx - edges.back().ax) * dy ==
                                             (edges.back().by - edges.back().ay) * dx)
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
        };
        for (int v : cuts)
        {
            emit(dx != 0 ? v : ax, dx != 0 ? ay : v);
        }
        emit(bx, by);
    }
    return edges;
}

void AppendUInt16(std::string &out, int value)
{
    AppendInt16(out, static_cast<int16_t>(static_cast<uint16_t>(value)));
}

// Builds the lumps of a map from its rectangles and things.
wad_map_t BuildMap(const map_builder_t &builder)
{
    const std::vector<rect_t> &rects = builder.rects;
    wad_map_t map;
    map.things = builder.things;

    for (const rect_t &r : rects)
    {
        map.sectors.push_back({static_cast<int16_t>(r.floor), static_cast<int16_t>(r.ceiling),
                               r.floor_flat, r.ceiling_flat, static_cast<int16_t>(r.light),
                               0, static_cast<int16_t>(r.tag)});
    }

    std::map<std::pair<int, int>, uint16_t> vertex_index;
    auto vertex = [&](int x, int y) {
        auto key = std::make_pair(x, y);
        auto found = vertex_index.find(key);
        if (found != vertex_index.end())
        {
            return found->second;
        }
        uint16_t index = static_cast<uint16_t>(map.vertexes.size());
        map.vertexes.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
        vertex_index[key] = index;
        return index;
    };

    // Lines are made by the first rectangle (in list order) that reaches
    // them, so rooms listed before doors and lifts face those lines and
    // carry their specials: the door opens and the lift lowers when used
    // from either room.
    std::map<std::pair<uint16_t, uint16_t>, uint16_t> line_index;
    std::string segs;
    std::string ssectors;
    int seg_count = 0;

    for (size_t i = 0; i < rects.size(); ++i)
    {
        const rect_t &r = rects[i];
        std::vector<edge_t> edges = Boundary(rects, i);
        int first_seg = seg_count;
        for (const edge_t &e : edges)
        {
            uint16_t a = vertex(e.ax, e.ay), b = vertex(e.bx, e.by);
            auto found = line_index.find({b, a});
            uint16_t line;
            int side;
            if (found != line_index.end())
            {
                line = found->second;
                side = 1;
                // The back side of an existing two-sided line.
                uint16_t sidedef = static_cast<uint16_t>(map.sidedefs.size());
                map.linedefs[line].left = sidedef;
            }
            else
            {
                line = static_cast<uint16_t>(map.linedefs.size());
                line_index[{a, b}] = line;
                side = 0;
                wad_linedef_t def{a, b, 1, 0, 0, static_cast<uint16_t>(map.sidedefs.size()), NO_SIDE};
                if (e.neighbour >= 0)
                {
                    const rect_t &o = rects[static_cast<size_t>(e.neighbour)];
                    def.flags = 4;  // two-sided
                    if (o.kind == rect_t::SOLID)
                    {
                        def.flags |= 1;  // blocks even where heights would allow
                    }
                    if (o.kind == rect_t::DOOR)
                    {
                        def.special = 1;  // door opened by use, closes again
                    }
                    if (o.kind == rect_t::LIFT)
                    {
                        def.special = 62;  // lift lowered by use, repeatable
                        def.tag = static_cast<int16_t>(o.tag);
                    }
                }
                else if (r.kind == rect_t::EXIT)
                {
                    def.special = 11;  // exit switch
                }
                map.linedefs.push_back(def);
            }

            wad_sidedef_t sd{0, 0, "-", "-", "-", static_cast<uint16_t>(i)};
            if (e.neighbour < 0)
            {
                sd.middle = r.kind == rect_t::EXIT && e.ax == e.bx && e.ax == r.x1 ? "SW1BRCOM"
                                                                                    : r.wall;
            }
            else
            {
                const rect_t &o = rects[static_cast<size_t>(e.neighbour)];
                sd.upper = o.kind == rect_t::DOOR ? "MDOOR1" : r.wall;
                sd.lower = o.kind == rect_t::LIFT ? "MLIFT1" : r.wall;
            }
            map.sidedefs.push_back(sd);

            // The seg runs along the edge in this rectangle's direction.
            AppendUInt16(segs, a);
            AppendUInt16(segs, b);
            int angle = e.bx > e.ax ? 0 : e.by > e.ay ? 0x4000 : e.bx < e.ax ? 0x8000 : 0xC000;
            AppendUInt16(segs, angle);
            AppendUInt16(segs, line);
            AppendInt16(segs, static_cast<int16_t>(side));
            AppendInt16(segs, 0);
            ++seg_count;
        }
        AppendUInt16(ssectors, seg_count - first_seg);
        AppendUInt16(ssectors, first_seg);
    }

    // The BSP: split the set of rectangles by a line that crosses none of
    // them, until one is left.
    std::string nodes;
    int node_count = 0;
    struct box_t
    {
        int top, bottom, left, right;
    };
    std::function<int(const std::vector<size_t> &, box_t &)> split;
    split = [&](const std::vector<size_t> &set, box_t &box) -> int {
        box = {-32768, 32767, 32767, -32768};
        for (size_t i : set)
        {
            box.top = std::max(box.top, rects[i].y1);
            box.bottom = std::min(box.bottom, rects[i].y0);
            box.left = std::min(box.left, rects[i].x0);
            box.right = std::max(box.right, rects[i].x1);
        }
        if (set.size() == 1)
        {
            return static_cast<int>(set[0]) | 0x8000;
        }
        for (int vertical = 1; vertical >= 0; --vertical)
        {
            for (size_t c : set)
            {
                int at = vertical ? rects[c].x1 : rects[c].y1;
                std::vector<size_t> low, high;
                bool crossed = false;
                for (size_t i : set)
                {
                    int lo = vertical ? rects[i].x0 : rects[i].y0;
                    int hi = vertical ? rects[i].x1 : rects[i].y1;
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
                if (crossed || low.empty() || high.empty())
                {
                    continue;
                }
                // The partition points up (vertical) or right (horizontal):
                // its right side is x > at, or y < at.
                std::vector<size_t> &right = vertical ? high : low;
                std::vector<size_t> &left = vertical ? low : high;
                box_t right_box, left_box;
                int right_child = split(right, right_box);
                int left_child = split(left, left_box);
                std::string node;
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
                AppendUInt16(node, right_child);
                AppendUInt16(node, left_child);
                nodes += node;
                return node_count++;
            }
        }
        throw std::logic_error("rectangles cannot be split without crossing one");
    };
    std::vector<size_t> all(rects.size());
    for (size_t i = 0; i < rects.size(); ++i)
    {
        all[i] = i;
    }
    box_t root_box;
    split(all, root_box);

    map.segs = segs;
    map.ssectors = ssectors;
    map.nodes = nodes;
    size_t n = rects.size();
    map.reject = std::string((n * n + 7) / 8, '\0');
    map.blockmap = MakeBlockmap(map.vertexes, map.linedefs);
    return map;
}

// ---- Layout of one map: columns left to right over a strip 384 high ----

constexpr int STRIP = 384;

struct column_plan_t
{
    rect_t::kind_t kind;  // ROOM, DOOR, LIFT or EXIT
    int width;
    int floor, ceiling;
    bool sky;
    const char *wall;
};

void AddColumn(map_builder_t &m, int x, const column_plan_t &plan, int tag)
{
    const char *ceiling_flat = plan.sky ? "F_SKY1" : plan.kind == rect_t::ROOM ? "CEILLITE" : "CEIL1";
    const char *floor_flat = plan.kind == rect_t::LIFT ? "LIFTFLAT" : "FLOOR1";
    if (plan.kind != rect_t::EXIT)
    {
        // Rooms, doors and lifts span the whole strip, so movers only
        // border the rooms they join.
        m.rects.push_back({x, 0, x + plan.width, STRIP, plan.floor, plan.ceiling, floor_flat,
                           ceiling_flat, plan.kind == rect_t::ROOM ? 192 : 176, tag, plan.kind,
                           plan.wall});
        return;
    }
    // The exit is an alcove in the middle of the end wall, between two
    // closed blocks (floor and ceiling at the alcove's floor).
    int y0 = STRIP / 2 - 32, y1 = STRIP / 2 + 32;
    auto solid = [&](int ya, int yb) {
        m.rects.push_back({x, ya, x + plan.width, yb, plan.floor, plan.floor, "FLOOR1", "CEIL1",
                           160, 0, rect_t::SOLID, "MWALL2"});
    };
    solid(0, y0);
    solid(y1, STRIP);
    m.rects.push_back({x, y0, x + plan.width, y1, plan.floor, plan.ceiling, floor_flat,
                       ceiling_flat, 176, tag, plan.kind, plan.wall});
}

map_builder_t PlanMap(const std::vector<column_plan_t> &columns)
{
    map_builder_t m;
    // Rooms first, so that their sides are the fronts of the lines they
    // share with doors, lifts and solid blocks.
    std::vector<std::pair<int, size_t>> order;
    int x = 0;
    std::vector<int> xs;
    for (const column_plan_t &c : columns)
    {
        xs.push_back(x);
        x += c.width;
    }
    int tag = 1;
    for (int pass = 0; pass < 2; ++pass)
    {
        for (size_t i = 0; i < columns.size(); ++i)
        {
            bool room = columns[i].kind == rect_t::ROOM;
            if (room == (pass == 0))
            {
                AddColumn(m, xs[i], columns[i], columns[i].kind == rect_t::LIFT ? tag++ : 0);
            }
        }
    }
    return m;
}

wad_thing_t Thing(int x, int y, int angle, int type, int options = 7)
{
    return {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(angle),
            static_cast<int16_t>(type), static_cast<int16_t>(options)};
}

// Player starts 1 to 4 and four deathmatch starts in the first room.
void AddStarts(map_builder_t &m)
{
    for (int p = 0; p < 4; ++p)
    {
        m.things.push_back(Thing(64 + (p % 2) * 64, 160 + (p / 2) * 64, 0, p + 1));
    }
    for (int d = 0; d < 4; ++d)
    {
        m.things.push_back(Thing(96 + (d % 2) * 128, 96 + (d / 2) * 192, 90 * d, 11));
    }
}

constexpr int ZOMBIE = 3004, IMP = 3001, CLIP = 2007, SHELLS = 2008, STIMPACK = 2011,
              MEDIKIT = 2012, SHOTGUN = 2001, ARMOR = 2018;

wad_map_t Map01()
{
    map_builder_t m = PlanMap({
        {rect_t::ROOM, 384, 0, 128, false, "MWALL1"},
        {rect_t::DOOR, 16, 0, 0, false, "MDOOR1"},
        {rect_t::ROOM, 384, 0, 160, false, "MWALL1"},
        {rect_t::LIFT, 64, 64, 192, false, "MLIFT1"},
        {rect_t::ROOM, 384, 64, 224, true, "MWALL2"},
        {rect_t::EXIT, 64, 64, 136, false, "MWALL2"},
    });
    AddStarts(m);
    m.things.push_back(Thing(300, 300, 0, CLIP));
    m.things.push_back(Thing(600, 100, 0, STIMPACK));
    m.things.push_back(Thing(640, 300, 0, SHOTGUN));
    m.things.push_back(Thing(700, 200, 180, ZOMBIE));
    m.things.push_back(Thing(560, 320, 180, ZOMBIE));
    m.things.push_back(Thing(1000, 100, 0, SHELLS));
    m.things.push_back(Thing(1100, 192, 180, IMP));
    m.things.push_back(Thing(1150, 300, 0, ARMOR));
    return BuildMap(m);
}

wad_map_t Map02()
{
    map_builder_t m = PlanMap({
        {rect_t::ROOM, 320, 0, 128, false, "MWALL2"},
        {rect_t::ROOM, 256, 16, 144, false, "MWALL1"},
        {rect_t::DOOR, 16, 16, 16, false, "MDOOR1"},
        {rect_t::ROOM, 448, 16, 256, true, "MWALL1"},
        {rect_t::EXIT, 64, 16, 88, false, "MWALL2"},
    });
    AddStarts(m);
    m.things.push_back(Thing(420, 100, 180, ZOMBIE));
    m.things.push_back(Thing(480, 300, 0, MEDIKIT));
    m.things.push_back(Thing(750, 120, 180, IMP));
    m.things.push_back(Thing(820, 260, 180, IMP));
    m.things.push_back(Thing(700, 300, 0, CLIP));
    return BuildMap(m);
}

wad_map_t Map03()
{
    map_builder_t m = PlanMap({
        {rect_t::ROOM, 448, 0, 256, true, "MWALL1"},
        {rect_t::LIFT, 128, 48, 176, false, "MLIFT1"},
        {rect_t::ROOM, 256, 48, 176, false, "MWALL2"},
        {rect_t::DOOR, 16, 48, 48, false, "MDOOR1"},
        {rect_t::ROOM, 256, 48, 176, false, "MWALL2"},
        {rect_t::EXIT, 64, 48, 120, false, "MWALL2"},
    });
    AddStarts(m);
    m.things.push_back(Thing(350, 300, 180, ZOMBIE));
    m.things.push_back(Thing(300, 80, 0, SHELLS));
    m.things.push_back(Thing(700, 192, 180, IMP));
    m.things.push_back(Thing(1000, 192, 180, ZOMBIE));
    m.things.push_back(Thing(1050, 300, 0, STIMPACK));
    return BuildMap(m);
}


void AddMaps(WadWriter &wad)
{
    AddMap(wad, "MAP01", Map01());
    AddMap(wad, "MAP02", Map02());
    AddMap(wad, "MAP03", Map03());
}
