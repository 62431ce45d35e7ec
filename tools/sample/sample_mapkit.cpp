// The map kit: lines from sector outlines, sides with world-aligned
// texture offsets, and a node builder that splits the segs along their own
// lines until every leaf is a convex subsector of one sector.

#include "sample_mapkit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Twice the signed area of the triangle o, a, b: positive when b lies left of the way from o to a,
// negative on the right, 0 when all three are in line. With o (0, 0), a (10, 0) and b (0, 10) it
// gives 100.
int64_t Cross(point_t o, point_t a, point_t b)
{
    // The differences are widened before they are multiplied, so the products are formed in 64
    // bits.
    return static_cast<int64_t>(a.x - o.x) * (b.y - o.y) -
           static_cast<int64_t>(a.y - o.y) * (b.x - o.x);
}

// True when p lies on the segment a-b (end points included).
bool OnSegment(point_t p, point_t a, point_t b)
{
    // The zero cross product only says that p is on the endless line through a and b; the range
    // checks keep it between the end points.
    return Cross(a, b, p) == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
           std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

// Shoelace sum over the closed outline: positive for anticlockwise points, negative for clockwise
// ones, with y up. The clockwise rectangle (0, 0), (0, 32), (64, 32), (64, 0) gives -4096, twice
// its area of 2048.
int64_t TwiceArea(const std::vector<point_t> &points)
{
    int64_t sum = 0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const point_t &a = points[i];
        const point_t &b = points[(i + 1) % points.size()];
        sum += static_cast<int64_t>(a.x) * b.y - static_cast<int64_t>(b.x) * a.y;
    }
    return sum;
}

// Texture offset that lines up a side starting at a and running along d
// with every other side of the same direction.
int16_t AlignedOffset(point_t a, double dx, double dy)
{
    // Projects a onto the direction, which must not be zero. Walls running east from x = 0 and x =
    // 64 get offsets 0 and 64, so the texture carries on from one to the next.
    const double length = std::sqrt(dx * dx + dy * dy);
    return static_cast<int16_t>(std::lround((a.x * dx + a.y * dy) / length));
}

// ---- Node builder ----

struct vec_t
{
    double x, y;
};

// A piece of one side of a line, running so that its sector is on its right; a back side therefore
// runs from the line's v2 towards its v1.
struct bseg_t
{
    int v1, v2;   // vertex numbers
    int line;
    int side;     // 0 front, 1 back
    int sector;
};

// Turns the segs of all lines into packed seg, subsector and node records. Split does the
// recursion, Emit writes the leaves, and cuts append to the caller's vertex list. The records and
// counts add up over the builder's life, so one builder serves one map.
class NodeBuilder
{
  public:
    NodeBuilder(std::vector<wad_vertex_t> &vertexes, const std::vector<wad_linedef_t> &lines)
        : vertexes_(vertexes), lines_(lines)
    {
    }

    void Run(std::vector<bseg_t> segs, wad_map_t &map)
    {
        Box box;
        Split(std::move(segs), box);
        // Only the three record strings are stored here; new vertexes have already gone into the
        // list the builder refers to.
        map.segs = segs_;
        map.ssectors = ssectors_;
        map.nodes = nodes_;
    }

  private:
    struct Box
    {
        // Starts inside out, so that the first point Grow meets sets all four edges.
        int top = -32768, bottom = 32767, left = 32767, right = -32768;
    };

    // Gives a copy in doubles, which stays good when AddVertex makes the vertex list grow.
    vec_t V(int i) const
    {
        return {static_cast<double>(vertexes_[static_cast<size_t>(i)].x),
                static_cast<double>(vertexes_[static_cast<size_t>(i)].y)};
    }

    // Signed distance of p from the line through a along d: negative on
    // the right (the front of a node), positive on the left.
    static double Side(vec_t a, vec_t d, vec_t p)
    {
        const double len = std::sqrt(d.x * d.x + d.y * d.y);
        const double s = (d.x * (p.y - a.y) - d.y * (p.x - a.x)) / len;
        // Cut points are rounded to whole units and can lie slightly off their line. Distances
        // under half a unit count as on it, so such segs are not cut again for a sliver.
        return std::fabs(s) < 0.5 ? 0.0 : s;
    }

    // 0 right, 1 left, 2 split.
    int Classify(const bseg_t &part, const bseg_t &s) const
    {
        const vec_t a = V(part.v1);
        const vec_t d = {V(part.v2).x - a.x, V(part.v2).y - a.y};
        const double sa = Side(a, d, V(s.v1));
        const double sb = Side(a, d, V(s.v2));
        if (sa == 0 && sb == 0)
        {
            // A seg along the partition goes by its direction: the same way, its sector is on the
            // right too; the opposite way, its sector is on the left.
            const vec_t e = {V(s.v2).x - V(s.v1).x, V(s.v2).y - V(s.v1).y};
            return e.x * d.x + e.y * d.y > 0 ? 0 : 1;
        }
        // An end that touches the partition counts for either side, so only a seg with ends
        // strictly on both sides is split.
        if (sa <= 0 && sb <= 0)
        {
            return 0;
        }
        if (sa >= 0 && sb >= 0)
        {
            return 1;
        }
        return 2;
    }

    // True when every seg has all the others on its right or along its own line in the same
    // direction. It doesn't look at sectors; Emit checks those.
    bool Convex(const std::vector<bseg_t> &segs) const
    {
        for (const bseg_t &p : segs)
        {
            for (const bseg_t &s : segs)
            {
                if (&p != &s && Classify(p, s) != 0)
                {
                    return false;
                }
            }
        }
        return true;
    }

    // Returns the number of the vertex at the rounded point, adding it only when there is none.
    // The two sides of a line cut at one place thus share a vertex, and numbers already given out
    // stay valid because new ones go at the end.
    int AddVertex(double x, double y)
    {
        const int16_t ix = static_cast<int16_t>(std::lround(x));
        const int16_t iy = static_cast<int16_t>(std::lround(y));
        for (size_t i = 0; i < vertexes_.size(); ++i)
        {
            if (vertexes_[i].x == ix && vertexes_[i].y == iy)
            {
                return static_cast<int>(i);
            }
        }
        vertexes_.push_back({ix, iy});
        return static_cast<int>(vertexes_.size() - 1);
    }

    // Writes one subsector: its segs one after another, then a record of their count and the first
    // one's number.
    void Emit(const std::vector<bseg_t> &segs)
    {
        const int first = seg_count_;
        for (const bseg_t &s : segs)
        {
            // Convexity alone doesn't prove that the segs bound a single sector, so a mixed leaf
            // stops the build.
            if (s.sector != segs[0].sector)
            {
                throw std::logic_error("a convex subsector holds two sectors");
            }
            const vec_t a = V(s.v1);
            const vec_t b = V(s.v2);
            double angle = std::atan2(b.y - a.y, b.x - a.x);
            if (angle < 0)
            {
                angle += 2 * M_PI;
            }
            // A full circle is 65536: east is 0, north 16384, west 32768. The mask brings an angle
            // that rounds up to 65536 back to 0.
            const int bam = static_cast<int>(std::lround(angle / (2 * M_PI) * 65536.0)) & 0xffff;
            // Offset: distance along the line from the side's own start.
            const wad_linedef_t &line = lines_[static_cast<size_t>(s.line)];
            // A back side starts at the line's v2. On a line from x = 0 to x = 128, a seg starting
            // at x = 48 has offset 48 on the front and 80 on the back.
            const vec_t start = V(s.side == 0 ? line.v1 : line.v2);
            const int offset =
                static_cast<int>(std::lround(std::hypot(a.x - start.x, a.y - start.y)));
            AppendInt16(segs_, static_cast<int16_t>(s.v1));
            AppendInt16(segs_, static_cast<int16_t>(s.v2));
            AppendInt16(segs_, static_cast<int16_t>(bam));
            AppendInt16(segs_, static_cast<int16_t>(s.line));
            AppendInt16(segs_, static_cast<int16_t>(s.side));
            AppendInt16(segs_, static_cast<int16_t>(offset));
            ++seg_count_;
        }
        AppendInt16(ssectors_, static_cast<int16_t>(seg_count_ - first));
        AppendInt16(ssectors_, static_cast<int16_t>(first));
    }

    void Grow(Box &box, const std::vector<bseg_t> &segs) const
    {
        for (const bseg_t &s : segs)
        {
            for (int v : {s.v1, s.v2})
            {
                const wad_vertex_t &p = vertexes_[static_cast<size_t>(v)];
                box.top = std::max<int>(box.top, p.y);
                box.bottom = std::min<int>(box.bottom, p.y);
                box.left = std::min<int>(box.left, p.x);
                box.right = std::max<int>(box.right, p.x);
            }
        }
    }

    // Returns the child number: a node, or 0x8000 | subsector.
    int Split(std::vector<bseg_t> segs, Box &box)
    {
        // The box goes back to the caller, which stores it in the parent node as the bounds of
        // this child.
        Grow(box, segs);
        if (Convex(segs))
        {
            // The number is taken just before Emit appends the record, so it matches the record's
            // place. Bit 15 marks a leaf: subsector 5 becomes 0x8005.
            const int number = subsector_count_++;
            Emit(segs);
            return number | 0x8000;
        }

        // The partition that splits fewest segs and balances the sides
        // best, preferring lines along the axes.
        const bseg_t *best = nullptr;
        long best_cost = 0;
        // Every seg is tried as the partition against the whole set, itself included; it counts
        // itself on the right.
        for (const bseg_t &p : segs)
        {
            int right = 0, left = 0, splits = 0;
            for (const bseg_t &s : segs)
            {
                switch (Classify(p, s))
                {
                case 0:
                    ++right;
                    break;
                case 1:
                    ++left;
                    break;
                default:
                    ++splits;
                    break;
                }
            }
            // With nothing on one side the set would come back whole and the recursion would make
            // no headway.
            if (left + splits == 0 || right + splits == 0)
            {
                continue;
            }
            const vec_t d = {V(p.v2).x - V(p.v1).x, V(p.v2).y - V(p.v1).y};
            // One split weighs as much as an imbalance of 16 segs, and a slanted line as much as
            // 8. A slanted line with 5 right, 3 left and 1 split costs 16 + 2 + 8 = 26; an axis
            // line with 9 right and 1 left costs 8 and wins.
            const long cost = splits * 16L + std::abs(right - left) + (d.x != 0 && d.y != 0 ? 8 : 0);
            // On equal cost the earlier seg stays, so the same input gives the same tree.
            if (best == nullptr || cost < best_cost)
            {
                best = &p;
                best_cost = cost;
            }
        }
        if (best == nullptr)
        {
            throw std::logic_error("no partition line splits a set that is not convex");
        }
        const bseg_t part = *best;
        const vec_t a = V(part.v1);
        const vec_t d = {V(part.v2).x - a.x, V(part.v2).y - a.y};

        std::vector<bseg_t> right, left;
        for (const bseg_t &s : segs)
        {
            const int side = Classify(part, s);
            if (side == 0)
            {
                right.push_back(s);
            }
            else if (side == 1)
            {
                left.push_back(s);
            }
            else
            {
                // Cut the seg where it crosses the partition.
                const vec_t p = V(s.v1);
                const vec_t q = V(s.v2);
                // Distances as in Side but not divided by the length, which cancels out in t.
                const double sp = d.x * (p.y - a.y) - d.y * (p.x - a.x);
                const double sq = d.x * (q.y - a.y) - d.y * (q.x - a.x);
                // The ends are on opposite sides, so the divisor isn't zero. From 30 on the right
                // to 10 on the left, t is -30 / -40 = 0.75 of the way along.
                const double t = sp / (sp - sq);
                const int mid = AddVertex(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t);
                // Both halves keep the line, side and sector; the half holding v1 goes to the side
                // v1 is on, the other half across.
                bseg_t first = s, second = s;
                first.v2 = mid;
                second.v1 = mid;
                (sp < 0 ? right : left).push_back(first);
                (sp < 0 ? left : right).push_back(second);
            }
        }

        Box right_box, left_box;
        // Both children are finished before this node is written, so a node's number is higher
        // than those of its child nodes and the root comes last, where the engine starts its walk.
        const int right_child = Split(std::move(right), right_box);
        const int left_child = Split(std::move(left), left_box);
        std::string node;
        AppendInt16(node, static_cast<int16_t>(a.x));
        AppendInt16(node, static_cast<int16_t>(a.y));
        AppendInt16(node, static_cast<int16_t>(d.x));
        AppendInt16(node, static_cast<int16_t>(d.y));
        // The boxes and the child numbers below must be in the same order, right before left.
        for (const Box &b : {right_box, left_box})
        {
            AppendInt16(node, b.top);
            AppendInt16(node, b.bottom);
            AppendInt16(node, b.left);
            AppendInt16(node, b.right);
        }
        AppendInt16(node, static_cast<int16_t>(right_child));
        AppendInt16(node, static_cast<int16_t>(left_child));
        nodes_ += node;
        return node_count_++;
    }

    // The caller's lists, held by reference: they must outlive the builder, and cuts add to the
    // vertexes.
    std::vector<wad_vertex_t> &vertexes_;
    const std::vector<wad_linedef_t> &lines_;
    std::string segs_, ssectors_, nodes_;
    // Counted in records, as the strings above hold bytes.
    int seg_count_ = 0, subsector_count_ = 0, node_count_ = 0;
};

}  // namespace

// Corners in clockwise order when x0 < x1 and y0 < y1.
std::vector<point_t> Rect(int x0, int y0, int x1, int y1)
{
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

// A rectangle with its corners cut off by c along both edges. c must be above 0 and less than half
// the shorter side, or neighbouring corners fall together or cross over.
std::vector<point_t> CutRect(int x0, int y0, int x1, int y1, int c)
{
    return {{x0, y0 + c}, {x0, y1 - c}, {x0 + c, y1}, {x1 - c, y1},
            {x1, y1 - c}, {x1, y0 + c}, {x1 - c, y0}, {x0 + c, y0}};
}

// The returned index is also the sector's number in the map, because Build copies the sectors in
// this order.
int MapKit::Sector(const sector_def_t &def)
{
    sectors_.push_back(def);
    return static_cast<int>(sectors_.size() - 1);
}

void MapKit::Area(int sector, std::vector<point_t> outline)
{
    // Clockwise (y up) keeps the inside on the right of every edge.
    if (TwiceArea(outline) > 0)
    {
        std::reverse(outline.begin(), outline.end());
    }
    outlines_.push_back({sector, std::move(outline)});
}

// Runs the outline anticlockwise, which puts the sector on its right, outside the outline. An Area
// over the same points runs the other way, and Build joins the two into two-sided lines; without
// one, the hole gets solid walls.
void MapKit::Hole(int sector, std::vector<point_t> outline)
{
    if (TwiceArea(outline) < 0)
    {
        std::reverse(outline.begin(), outline.end());
    }
    outlines_.push_back({sector, std::move(outline)});
}

// Hands back the stored entry for the caller to fill in. Build applies it to every line lying
// wholly on a-b, whichever way that line runs, and later entries override earlier ones.
line_change_t &MapKit::Line(point_t a, point_t b)
{
    changes_.push_back({{a, b}, line_change_t{}});
    return changes_.back().second;
}

void MapKit::Thing(int x, int y, int angle, int type, int options)
{
    things_.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y),
                       static_cast<int16_t>(angle), static_cast<int16_t>(type),
                       static_cast<int16_t>(options)});
}

// Cuts the outlines into edges that match their neighbours', pairs opposite edges into lines,
// dresses their sides, and then has the nodes and blockmap made from the result. Outlines that
// claim the same side of an edge make it throw.
wad_map_t MapKit::Build() const
{
    // Every corner of every outline, to split the edges that pass through
    // another outline's corner.
    std::vector<point_t> corners;
    for (const outline_t &o : outlines_)
    {
        corners.insert(corners.end(), o.points.begin(), o.points.end());
    }
    // Marks cut the edges they lie on, as corners do, though they belong to no outline.
    corners.insert(corners.end(), marks_.begin(), marks_.end());
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());

    struct edge_t
    {
        point_t a, b;
        int sector;
    };
    // Each edge has its sector on the right, so the sector across it is found by looking up the
    // same two points reversed.
    std::map<std::pair<point_t, point_t>, int> directed;  // -> sector
    std::vector<edge_t> edges;
    for (const outline_t &o : outlines_)
    {
        for (size_t i = 0; i < o.points.size(); ++i)
        {
            const point_t a = o.points[i];
            const point_t b = o.points[(i + 1) % o.points.size()];
            std::vector<point_t> cuts;
            for (const point_t &p : corners)
            {
                // The edge's own ends are left out, as they would make pieces of no length. An
                // edge from (0, 0) to (0, 128) beside a corner at (0, 64) becomes two pieces, each
                // able to match a neighbour's.
                if (!(p == a) && !(p == b) && OnSegment(p, a, b))
                {
                    cuts.push_back(p);
                }
            }
            // The cuts all lie on one straight segment, so the sum of the x and y distances orders
            // them along it as well as the true distance would.
            std::sort(cuts.begin(), cuts.end(), [&](const point_t &p, const point_t &q) {
                return std::abs(p.x - a.x) + std::abs(p.y - a.y) <
                       std::abs(q.x - a.x) + std::abs(q.y - a.y);
            });
            cuts.push_back(b);
            point_t from = a;
            for (const point_t &to : cuts)
            {
                // The same directed edge twice means that two outlines claim the same side of it.
                if (!directed.emplace(std::make_pair(from, to), o.sector).second)
                {
                    throw std::logic_error("two outlines run along the same edge the same way");
                }
                edges.push_back({from, to, o.sector});
                from = to;
            }
        }
    }

    wad_map_t map;
    map.things = things_;
    for (const sector_def_t &s : sectors_)
    {
        map.sectors.push_back({static_cast<int16_t>(s.floor), static_cast<int16_t>(s.ceiling),
                               s.floor_flat, s.ceiling_flat, static_cast<int16_t>(s.light),
                               static_cast<int16_t>(s.special), static_cast<int16_t>(s.tag)});
    }

    std::map<point_t, uint16_t> vertex_number;
    // Numbers a point when a line first uses it, so edges dropped between outlines of one sector
    // leave no vertexes of their own.
    auto vertex = [&](point_t p) {
        auto found = vertex_number.find(p);
        if (found != vertex_number.end())
        {
            return found->second;
        }
        if (p.x < -32768 || p.x > 32767 || p.y < -32768 || p.y > 32767)
        {
            throw std::logic_error("vertex outside the 16-bit map space");
        }
        const uint16_t n = static_cast<uint16_t>(map.vertexes.size());
        map.vertexes.push_back({static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)});
        vertex_number[p] = n;
        return n;
    };

    std::vector<bseg_t> segs;
    std::map<std::pair<point_t, point_t>, bool> done;
    for (const edge_t &e : edges)
    {
        if (done.count({e.a, e.b}) != 0)
        {
            continue;
        }
        done[{e.a, e.b}] = true;
        auto reverse = directed.find({e.b, e.a});
        // -1 stands for no sector across the edge: a solid wall.
        const int other = reverse != directed.end() ? reverse->second : -1;
        if (other == e.sector)
        {
            done[{e.b, e.a}] = true;  // two outlines of one sector join here
            continue;
        }

        wad_linedef_t line{};
        line.left = NO_SIDE;
        int front = e.sector;
        int back = other;
        point_t a = e.a, b = e.b;
        if (other >= 0)
        {
            done[{e.b, e.a}] = true;
            const sector_def_t &s = sectors_[static_cast<size_t>(e.sector)];
            const sector_def_t &t = sectors_[static_cast<size_t>(other)];
            // The sector with the lower order is the front, and on a tie the one with the lower
            // number. Swapping the ends along with the sectors keeps the front on the line's
            // right.
            if (t.order < s.order || (t.order == s.order && other < e.sector))
            {
                std::swap(front, back);
                std::swap(a, b);
            }
        }
        const sector_def_t &fs = sectors_[static_cast<size_t>(front)];
        line.v1 = vertex(a);
        line.v2 = vertex(b);
        const double dx = b.x - a.x, dy = b.y - a.y;

        wad_sidedef_t fside{AlignedOffset(a, dx, dy), 0, "-", "-", "-", static_cast<uint16_t>(front)};
        // The back side starts at b and runs the other way, so its offset is worked out from
        // there. With no sector behind, this side is never added to the map.
        wad_sidedef_t bside{AlignedOffset(b, -dx, -dy), 0, "-", "-", "-", static_cast<uint16_t>(back)};
        if (back < 0)
        {
            line.flags = static_cast<int16_t>(ML_BLOCKING | fs.wall_flags);
            fside.middle = fs.wall;
        }
        else
        {
            // The face settings of the sector across dress the side looking at it, with the side's
            // own wall texture where they are empty. Flags, special and tag come from the back
            // sector alone, so the order that picks the front decides them too.
            const sector_def_t &bs = sectors_[static_cast<size_t>(back)];
            line.flags = ML_TWOSIDED | static_cast<int16_t>(bs.face_flags);
            fside.upper = bs.face_upper.empty() ? fs.wall : bs.face_upper;
            fside.lower = bs.face_lower.empty() ? fs.wall : bs.face_lower;
            bside.upper = fs.face_upper.empty() ? bs.wall : fs.face_upper;
            bside.lower = fs.face_lower.empty() ? bs.wall : fs.face_lower;
            line.special = static_cast<int16_t>(bs.face_special);
            line.tag = static_cast<int16_t>(bs.face_tag);
        }

        // Changes asked for on a segment that holds this line.
        for (const auto &change : changes_)
        {
            const point_t &p = change.first.first;
            const point_t &q = change.first.second;
            if (!OnSegment(a, p, q) || !OnSegment(b, p, q))
            {
                continue;
            }
            const line_change_t &c = change.second;
            // A negative value leaves the special as it is, while 0 removes it; the tag works the
            // same way.
            if (c.special >= 0)
            {
                line.special = static_cast<int16_t>(c.special);
            }
            if (c.tag >= 0)
            {
                line.tag = static_cast<int16_t>(c.tag);
            }
            // Clearing comes last, so a flag in both sets ends up off.
            line.flags = static_cast<int16_t>((line.flags | c.flags_set) & ~c.flags_clear);
            // An empty name keeps the texture; "-" takes it away.
            auto take = [](std::string &to, const std::string &from) {
                if (!from.empty())
                {
                    to = from;
                }
            };
            take(fside.upper, c.front_upper);
            take(fside.middle, c.front_middle);
            take(fside.lower, c.front_lower);
            take(bside.upper, c.back_upper);
            take(bside.middle, c.back_middle);
            take(bside.lower, c.back_lower);
            // 0x7fff marks an offset that was not asked for, since 0 is a real one.
            if (c.front_y_offset != 0x7fff)
            {
                fside.y_offset = static_cast<int16_t>(c.front_y_offset);
            }
        }

        const int number = static_cast<int>(map.linedefs.size());
        line.right = static_cast<uint16_t>(map.sidedefs.size());
        map.sidedefs.push_back(fside);
        // Each side gives one seg with its sector on the right, so the back one below has its ends
        // exchanged.
        segs.push_back({line.v1, line.v2, number, 0, front});
        if (back >= 0)
        {
            line.left = static_cast<uint16_t>(map.sidedefs.size());
            map.sidedefs.push_back(bside);
            segs.push_back({line.v2, line.v1, number, 1, back});
        }
        map.linedefs.push_back(line);
    }

    // Needs the finished lines, which seg offsets are measured from, and appends the vertexes of
    // its cuts after those of the lines.
    NodeBuilder(map.vertexes, map.linedefs).Run(std::move(segs), map);
    const size_t n = sectors_.size();
    // One bit for each pair of sectors, rounded up to whole bytes: 10 sectors need 100 bits, 13
    // bytes. A clear bit rules nothing out, so the engine checks the line of sight for every pair.
    map.reject = std::string((n * n + 7) / 8, '\0');
    map.blockmap = MakeBlockmap(map.vertexes, map.linedefs);
    return map;
}
