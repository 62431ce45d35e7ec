// Noise and the model ray caster of the sample's pictures.

#include "sample_art.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

// Makes repeatable noise for surfaces and turns models built from balls, limbs and boxes into
// palette pictures by casting one ray per pixel. A model collects solids, which can then be
// shifted or turned as a group. ModelCanvas views it with parallel rays and crops the result,
// while ModelPerspective views it from an eye point into a picture of fixed size. Both give each
// pixel to the nearest solid Intersect finds, light it through Shade, and then use the recorded
// owner and depth of neighbouring pixels to darken edges. ModelPatch wraps the parallel view as a
// column-post picture anchored at the model's origin.
uint32_t Hash(int x, int y, int seed)
{
    // The casts make negative coordinates and overflowing products wrap modulo 2^32, which is well
    // defined for unsigned values, so the same inputs give the same result everywhere.
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
                 static_cast<uint32_t>(seed) * 0xcb1ab31fu;
    // The low bits of a product depend only on the low bits of its factors. The shifts fold high
    // bits down, which matters because Noise keeps just the low 24 bits.
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

double Noise(int x, int y, int seed)
{
    // 24 bits divided by 2^24 gives a value from 0 up to but not including 1.
    return (Hash(x, y, seed) & 0xffffff) / static_cast<double>(0x1000000);
}

// Blends the noise at the four corners of the grid cell round the point, and repeats every period
// units when period is a multiple of cell. With cell 16 and period 64 there are 4 cells, so x = 64
// falls on grid column 4, which wraps to column 0 and matches x = 0. The cell size must not be
// zero.
double Smooth(double x, double y, int cell, int seed, int period)
{
    // At least one cell is kept, since a cell larger than the period would otherwise make the
    // remainders below divide by zero.
    const int cells = std::max(1, period / cell);
    const double gx = x / cell, gy = y / cell;
    const int x0 = static_cast<int>(std::floor(gx)), y0 = static_cast<int>(std::floor(gy));
    const double fx = gx - x0, fy = gy - y0;
    auto at = [&](int cx, int cy) {
        // The remainder of a negative number is negative in C++, hence the added cells: with 4
        // cells, column -1 gives -1, then 3.
        return Noise(((cx % cells) + cells) % cells, ((cy % cells) + cells) % cells, seed);
    };
    // This curve has zero slope at 0 and 1, so neighbouring cells join without a visible crease. A
    // fraction of 0.25 becomes 0.0625 * 2.5 = 0.15625.
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double top = at(x0, y0) * (1 - sx) + at(x0 + 1, y0) * sx;
    const double bottom = at(x0, y0 + 1) * (1 - sx) + at(x0 + 1, y0 + 1) * sx;
    return top * (1 - sy) + bottom * sy;
}

// Accepts steps outside the ramp, so callers can add shadow without checking: 13 + 6 = 19 ends as
// 15. Grey starts at step 1, which keeps index 0 out of the results.
uint8_t Shade(int ramp, int step)
{
    step = std::clamp(step, ramp == GREY ? 1 : 0, 15);
    // Index 255 marks transparency in the pictures; its neighbour stands in.
    return ramp == CYAN && step == 15 ? C(CYAN, 14) : C(ramp, step);
}

// ---- Vectors ----

vec3_t operator+(vec3_t a, vec3_t b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

vec3_t operator-(vec3_t a, vec3_t b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

vec3_t operator*(vec3_t a, double s)
{
    return {a.x * s, a.y * s, a.z * s};
}

double Dot(vec3_t a, vec3_t b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The order of the arguments matters: swapping them flips the result, and the views below rely on
// this for their right and up directions.
vec3_t Cross3(vec3_t a, vec3_t b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Length(vec3_t a)
{
    return std::sqrt(Dot(a, a));
}

vec3_t Normalised(vec3_t a)
{
    const double l = Length(a);
    // A vector of zero length has no direction, so straight up is returned instead of dividing by
    // zero.
    return l > 0 ? a * (1 / l) : vec3_t{0, 0, 1};
}

// ---- Models ----

solid_t &model_t::Ball(vec3_t at, vec3_t radii, int ramp, int step, bool glow)
{
    solids.push_back({solid_t::BALL, at, at, radii});
    solids.back().ramp = ramp;
    solids.back().step = step;
    solids.back().glow = glow;
    return solids.back();
}

solid_t &model_t::Limb(vec3_t from, vec3_t to, double radius, int ramp, int step, bool glow)
{
    // The one radius fills all three components, but Intersect reads only r.x for a limb.
    solids.push_back({solid_t::LIMB, from, to, {radius, radius, radius}});
    solids.back().ramp = ramp;
    solids.back().step = step;
    solids.back().glow = glow;
    return solids.back();
}

solid_t &model_t::Box(vec3_t at, vec3_t half, int ramp, int step, bool glow)
{
    // The third vector holds half sizes along the box's own axes, so a half size of 2 makes a box
    // 4 units wide.
    solids.push_back({solid_t::BOX, at, at, half});
    solids.back().ramp = ramp;
    solids.back().step = step;
    solids.back().glow = glow;
    return solids.back();
}

void model_t::Move(vec3_t by)
{
    // The axes u, v and w are directions, so a shift leaves them as they are.
    for (solid_t &s : solids)
    {
        s.a = s.a + by;
        s.b = s.b + by;
    }
}

// Turns every solid by the rotation that takes the axes e1, e2 into
// (cos, sin) combinations of themselves.
static void Turn(std::vector<solid_t> &solids, double degrees, vec3_t at, int axis)
{
    const double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
    auto rotate = [&](vec3_t p) -> vec3_t {
        switch (axis)
        {
        case 2:  // about z
            return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
        case 1:  // about y: positive pitches the top backwards (towards -x)
            return {p.x * c - p.z * s, p.y, p.x * s + p.z * c};
        default:  // about x: positive rolls the top to the left (towards +y)
            return {p.x, p.y * c - p.z * s, p.y * s + p.z * c};
        }
    };
    for (solid_t &sd : solids)
    {
        // Positions turn about the pivot, so it is taken off first and put back afterwards. The
        // axes below are directions and turn without it.
        sd.a = rotate(sd.a - at) + at;
        sd.b = rotate(sd.b - at) + at;
        sd.u = rotate(sd.u);
        sd.v = rotate(sd.v);
        sd.w = rotate(sd.w);
    }
}

void model_t::Yaw(double degrees, vec3_t at)
{
    Turn(solids, degrees, at, 2);
}

void model_t::Pitch(double degrees, vec3_t at)
{
    // The sign is reversed here, so a positive pitch tips the top towards +x: at 90 degrees about
    // the origin, (0, 0, 1) goes to (1, 0, 0).
    Turn(solids, -degrees, at, 1);
}

void model_t::Roll(double degrees, vec3_t at)
{
    Turn(solids, degrees, at, 0);
}

void model_t::Add(const model_t &other)
{
    // The solids are copied as they stand, so later turns of this model carry them along and leave
    // the other model unchanged.
    solids.insert(solids.end(), other.solids.begin(), other.solids.end());
}

// ---- Ray casting ----

namespace
{

struct hit_t
{
    // Infinity lets the first real hit win any comparison, and a solid of -1 tells the callers
    // that the ray met nothing.
    double t = std::numeric_limits<double>::infinity();
    vec3_t normal{0, 0, 1};
    int solid = -1;
};

// Ray o + t d against the solid; keeps the nearer hit.
void Intersect(const solid_t &s, int index, vec3_t o, vec3_t d, hit_t &best)
{
    // The direction d must have unit length, because the limb's cylinder formula assumes it. Only
    // the entry point of a solid counts, and hits at or behind the ray's start are dropped, so a
    // ray starting inside a solid does not see it.
    switch (s.kind)
    {
    case solid_t::BALL:
    {
        // Into the unit sphere's space.
        const vec3_t p = o - s.a;
        const vec3_t lo = {Dot(p, s.u) / s.r.x, Dot(p, s.v) / s.r.y, Dot(p, s.w) / s.r.z};
        const vec3_t ld = {Dot(d, s.u) / s.r.x, Dot(d, s.v) / s.r.y, Dot(d, s.w) / s.r.z};
        // These are the terms of a*t^2 + 2*b*t + c = 0, which is why no factors of 2 or 4 appear
        // below. The scaled direction is left unnormalised so that t still measures distance along
        // the original ray. For a unit ball seen from 5 units away, a = 1, b = -5 and c = 24, so t
        // = 5 - 1 = 4.
        const double a = Dot(ld, ld), b = Dot(lo, ld), c = Dot(lo, lo) - 1;
        const double disc = b * b - a * c;
        if (disc < 0)
        {
            return;
        }
        const double t = (-b - std::sqrt(disc)) / a;
        if (t <= 0 || t >= best.t)
        {
            return;
        }
        const vec3_t q = lo + ld * t;
        // The normal of an ellipsoid: the unit normal scaled back by the radii.
        const vec3_t n = s.u * (q.x / s.r.x) + s.v * (q.y / s.r.y) + s.w * (q.z / s.r.z);
        best = {t, Normalised(n), index};
        return;
    }
    case solid_t::LIMB:
    {
        const double r = s.r.x;
        const vec3_t ab = s.b - s.a;
        const vec3_t ao = o - s.a;
        const double abab = Dot(ab, ab);
        double t_hit = std::numeric_limits<double>::infinity();
        vec3_t n{0, 0, 1};
        // A limb whose ends coincide has no axis to divide by, so it is drawn by its caps alone,
        // as a ball.
        if (abab > 1e-9)
        {
            // The cylinder part.
            const double abd = Dot(ab, d), abao = Dot(ab, ao);
            const double a = abab - abd * abd;
            const double b = abab * Dot(ao, d) - abao * abd;
            const double c = abab * Dot(ao, ao) - abao * abao - r * r * abab;
            const double h = b * b - a * c;
            // When the ray runs along the axis, a approaches zero and the cylinder's side cannot
            // be entered, so the caps decide.
            if (a > 1e-12 && h >= 0)
            {
                const double t = (-b - std::sqrt(h)) / a;
                // y is the position along the axis multiplied by the axis length, so the range 0
                // to abab covers exactly the stretch between the two ends.
                const double y = abao + t * abd;
                if (t > 0 && y > 0 && y < abab)
                {
                    t_hit = t;
                    const vec3_t p = o + d * t;
                    n = Normalised(p - (s.a + ab * (y / abab)));
                }
            }
        }
        // The two caps.
        for (const vec3_t &centre : {s.a, s.b})
        {
            // Whole spheres are tested. Seen from outside, their inner halves lie behind the
            // cylinder's surface, so keeping the smaller t picks the true outer surface.
            const vec3_t oc = o - centre;
            const double b = Dot(oc, d), c = Dot(oc, oc) - r * r;
            const double h = b * b - c * Dot(d, d);
            if (h < 0)
            {
                continue;
            }
            const double t = (-b - std::sqrt(h)) / Dot(d, d);
            if (t > 0 && t < t_hit)
            {
                t_hit = t;
                n = Normalised(o + d * t - centre);
            }
        }
        if (t_hit < best.t)
        {
            best = {t_hit, n, index};
        }
        return;
    }
    case solid_t::BOX:
    {
        const vec3_t p = o - s.a;
        const vec3_t axes[3] = {s.u, s.v, s.w};
        const double half[3] = {s.r.x, s.r.y, s.r.z};
        // The box is the overlap of three slabs: near becomes the latest entry and far the
        // earliest exit, and the ray misses if it leaves one slab before entering another.
        double near = -std::numeric_limits<double>::infinity();
        double far = std::numeric_limits<double>::infinity();
        int near_axis = 0;
        double near_sign = 1;
        for (int i = 0; i < 3; ++i)
        {
            const double e = Dot(axes[i], p), f = Dot(axes[i], d);
            // A ray parallel to a slab never crosses its faces, so it either misses the box or is
            // not limited by this axis.
            if (std::fabs(f) < 1e-12)
            {
                if (std::fabs(e) > half[i])
                {
                    return;
                }
                continue;
            }
            double t1 = (-half[i] - e) / f, t2 = (half[i] - e) / f;
            // The normal must face the ray. With half size 2, e = 10 and f = -1, the crossings are
            // 12 and 8; after the swap the ray enters at 8 through the positive face, so the sign
            // becomes 1.
            double sign = -1;
            if (t1 > t2)
            {
                std::swap(t1, t2);
                sign = 1;
            }
            if (t1 > near)
            {
                near = t1;
                near_axis = i;
                near_sign = sign;
            }
            far = std::min(far, t2);
            if (near > far)
            {
                return;
            }
        }
        if (near <= 0 || near >= best.t)
        {
            return;
        }
        best = {near, axes[near_axis] * near_sign, index};
        return;
    }
    }
}

}  // namespace

// Both origin pointers are written without a check and must be valid. They receive the model
// origin's pixel position in the cropped picture, which can lie outside it if nothing was drawn
// there.
canvas_t ModelCanvas(const model_t &model, const view_t &view, int *origin_x, int *origin_y)
{
    const double yaw = view.angle * M_PI / 180, pitch = view.elevation * M_PI / 180;
    // The eye sits round the model at the view angle, raised by the
    // elevation; it looks at the model along -eye.
    const vec3_t eye = {std::cos(yaw) * std::cos(pitch), std::sin(yaw) * std::cos(pitch),
                        std::sin(pitch)};
    const vec3_t forward = eye * -1;
    const vec3_t right = Normalised(Cross3(forward, {0, 0, 1}));
    const vec3_t up = Cross3(right, forward);
    // Light from above, over the viewer's left shoulder.
    const vec3_t light = Normalised(eye * 0.6 + up * 0.9 - right * 0.5);

    // The screen extent of every solid, from a sphere round it.
    double min_u = 1e9, max_u = -1e9, min_v = 1e9, max_v = -1e9;
    std::vector<double> su0, su1, sv0, sv1;
    for (const solid_t &s : model.solids)
    {
        vec3_t centre = s.a;
        // The sphere only has to enclose the solid, since the crop removes any excess. A box uses
        // its half diagonal: half sizes 2, 3 and 6 give a radius of 7.
        double radius = std::max({s.r.x, s.r.y, s.r.z});
        if (s.kind == solid_t::LIMB)
        {
            centre = (s.a + s.b) * 0.5;
            radius = Length(s.b - s.a) / 2 + s.r.x;
        }
        else if (s.kind == solid_t::BOX)
        {
            radius = Length(s.r);
        }
        const double u = Dot(centre, right), v = Dot(centre, up);
        su0.push_back(u - radius);
        su1.push_back(u + radius);
        sv0.push_back(v - radius);
        sv1.push_back(v + radius);
        min_u = std::min(min_u, u - radius);
        max_u = std::max(max_u, u + radius);
        min_v = std::min(min_v, v - radius);
        max_v = std::max(max_v, v + radius);
    }
    // This must come before the picture is sized, because without solids the extents still hold
    // their starting values of plus and minus 1e9.
    if (model.solids.empty())
    {
        throw std::logic_error("an empty model");
    }
    // Pixel (px, py) looks through the point u = (px + 0.5) / scale + left,
    // v = top - (py + 0.5) / scale.
    const double s = view.scale;
    // left and top are in pixels, with one spare pixel on each side. At scale 2, extents of -2.3
    // to 2.3 give left = -6 and width = 5 + 1 + 6 = 12.
    const int left = static_cast<int>(std::floor(min_u * s)) - 1;
    const int top = static_cast<int>(std::ceil(max_v * s)) + 1;
    const int width = static_cast<int>(std::ceil(max_u * s)) + 1 - left;
    const int height = top - (static_cast<int>(std::floor(min_v * s)) - 1);
    const double distance = 1000;

    std::vector<double> depth(static_cast<size_t>(width * height),
                              std::numeric_limits<double>::infinity());
    std::vector<int> owner(static_cast<size_t>(width * height), -1);
    canvas_t c(width, height);
    for (int py = 0; py < height; ++py)
    {
        for (int px = 0; px < width; ++px)
        {
            const double u = (left + px + 0.5) / s;
            const double v = (top - py - 0.5) / s;
            // Each ray starts 1000 units towards the viewer and runs parallel to the others, so
            // distance does not change size. Parts of a model further out than that would lie
            // behind the start and not be seen.
            const vec3_t o = right * u + up * v + eye * distance;
            hit_t best;
            for (size_t i = 0; i < model.solids.size(); ++i)
            {
                // Skipping solids whose extent does not cover this pixel saves work without
                // changing the picture.
                if (u < su0[i] || u > su1[i] || v < sv0[i] || v > sv1[i])
                {
                    continue;
                }
                Intersect(model.solids[i], static_cast<int>(i), o, forward, best);
            }
            if (best.solid < 0)
            {
                continue;
            }
            const solid_t &sd = model.solids[static_cast<size_t>(best.solid)];
            int step = sd.step;
            if (!sd.glow)
            {
                // Lit side at the solid's step, the far side six steps darker.
                const double lambert = std::max(0.0, Dot(best.normal, light));
                step = sd.step + static_cast<int>(std::lround((1 - lambert) * 6));
            }
            c.Set(px, py, Shade(sd.ramp, step));
            depth[static_cast<size_t>(py * width + px)] = best.t;
            owner[static_cast<size_t>(py * width + px)] = best.solid;
        }
    }

    if (view.outline)
    {
        // Darken the silhouette and the edges where one solid passes in
        // front of another, so shapes read at low resolution.
        canvas_t out = c;
        for (int py = 0; py < height; ++py)
        {
            for (int px = 0; px < width; ++px)
            {
                const size_t i = static_cast<size_t>(py * width + px);
                if (owner[i] < 0 || model.solids[static_cast<size_t>(owner[i])].glow)
                {
                    continue;
                }
                bool edge = false;
                for (const auto &[dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                {
                    const int nx = px + dx, ny = py + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                    {
                        edge = true;
                        continue;
                    }
                    const size_t j = static_cast<size_t>(ny * width + nx);
                    // A different solid behind counts only when it lies more than three pixels'
                    // worth of distance further back, which is 1.5 units at scale 2. The line thus
                    // falls on the nearer solid, and solids that merely touch blend together.
                    if (owner[j] < 0 || (owner[j] != owner[i] && depth[j] > depth[i] + 3 / s))
                    {
                        edge = true;
                    }
                }
                if (edge)
                {
                    const solid_t &sd = model.solids[static_cast<size_t>(owner[i])];
                    // A colour is ramp * 16 + step, so the remainder recovers the lit step. Step 5
                    // becomes 8 and is raised to 11, 10 becomes 13, and 14 becomes 17, which Shade
                    // limits to 15.
                    const int step = c.pixels[i] % 16;
                    out.pixels[i] = Shade(sd.ramp, std::max(step + 3, 11));
                }
            }
        }
        c = out;
    }

    // Crop to what was drawn.
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int py = 0; py < height; ++py)
    {
        for (int px = 0; px < width; ++px)
        {
            if (c.pixels[static_cast<size_t>(py * width + px)] >= 0)
            {
                x0 = std::min(x0, px);
                x1 = std::max(x1, px);
                y0 = std::min(y0, py);
                y1 = std::max(y1, py);
            }
        }
    }
    // Even a model with solids can end here, if they are so small that they slip between the pixel
    // centres.
    if (x1 < 0)
    {
        throw std::logic_error("a model drew nothing");
    }
    canvas_t cropped(x1 - x0 + 1, y1 - y0 + 1);
    for (int py = y0; py <= y1; ++py)
    {
        for (int px = x0; px <= x1; ++px)
        {
            // Undrawn pixels inside the crop are copied as CLEAR and stay transparent.
            cropped.Set(px - x0, py - y0, c.pixels[static_cast<size_t>(py * width + px)]);
        }
    }
    // The model's origin (0, 0, 0) on screen.
    *origin_x = -left - x0;
    *origin_y = top - y0;
    return cropped;
}

std::string ModelPatch(const model_t &model, const view_t &view, int sink)
{
    int ox = 0, oy = 0;
    const canvas_t c = ModelCanvas(model, view, &ox, &oy);
    // Using the origin's pixel as the offsets keeps different views of a model anchored at the
    // same point, whatever size each crop has. sink is added to the top offset only.
    return c.Patch(ox, oy + sink);
}

// The model's origin lands at (origin_x, origin_y), and whatever falls outside the given size is
// cut off. The origin must lie in front of the eye, since its depth z0 is a divisor, and the view
// must not point straight up or down.
canvas_t ModelPerspective(const model_t &model, vec3_t eye, vec3_t target, double focal,
                          int width, int height, int origin_x, int origin_y)
{
    const vec3_t forward = Normalised(target - eye);
    const vec3_t right = Normalised(Cross3(forward, {0, 0, 1}));
    const vec3_t up = Cross3(right, forward);
    const vec3_t light = Normalised(forward * -0.6 + up * 0.9 - right * 0.5);
    // The origin's place on the picture plane fixes where the picture's
    // corner lies on it.
    const vec3_t d0 = vec3_t{0, 0, 0} - eye;
    const double z0 = Dot(d0, forward);
    // With focal 160, an origin 40 units right and 80 ahead projects to 80; an origin_x of 50 then
    // makes left 30, so column 50 looks at it.
    const int left = static_cast<int>(std::lround(Dot(d0, right) / z0 * focal)) - origin_x;
    const int top = static_cast<int>(std::lround(Dot(d0, up) / z0 * focal)) + origin_y;
    canvas_t c(width, height);
    std::vector<int> owner(static_cast<size_t>(width * height), -1);
    std::vector<double> depth(static_cast<size_t>(width * height), 0);
    for (int py = 0; py < height; ++py)
    {
        for (int px = 0; px < width; ++px)
        {
            const double u = left + px + 0.5, v = top - py - 0.5;
            // The picture plane lies focal pixels ahead of the eye. Normalising meets Intersect's
            // need for a unit direction and makes t a distance in model units, which the edge test
            // compares.
            const vec3_t d = Normalised(forward + right * (u / focal) + up * (v / focal));
            hit_t best;
            for (size_t i = 0; i < model.solids.size(); ++i)
            {
                Intersect(model.solids[i], static_cast<int>(i), eye, d, best);
            }
            if (best.solid < 0)
            {
                continue;
            }
            const solid_t &sd = model.solids[static_cast<size_t>(best.solid)];
            int step = sd.step;
            if (!sd.glow)
            {
                const double lambert = std::max(0.0, Dot(best.normal, light));
                step = sd.step + static_cast<int>(std::lround((1 - lambert) * 6));
            }
            c.Set(px, py, Shade(sd.ramp, step));
            owner[static_cast<size_t>(py * width + px)] = best.solid;
            depth[static_cast<size_t>(py * width + px)] = best.t;
        }
    }
    // Dark edges round each solid, as in the side views.
    canvas_t out = c;
    for (int py = 0; py < height; ++py)
    {
        for (int px = 0; px < width; ++px)
        {
            const size_t i = static_cast<size_t>(py * width + px);
            if (owner[i] < 0 || model.solids[static_cast<size_t>(owner[i])].glow)
            {
                continue;
            }
            bool edge = false;
            for (const auto &[dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            {
                const int nx = px + dx, ny = py + dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                {
                    // Unlike in ModelCanvas, the picture's border is no silhouette, because a
                    // solid may simply continue past the fixed frame.
                    continue;
                }
                const size_t j = static_cast<size_t>(ny * width + nx);
                // The owner is checked before the depth because pixels that hit nothing keep a
                // depth of 0. The gap is a fixed 2 model units, as the size of a pixel varies with
                // distance here.
                edge = edge || owner[j] < 0 || (owner[j] != owner[i] && depth[j] > depth[i] + 2);
            }
            if (edge)
            {
                const solid_t &sd = model.solids[static_cast<size_t>(owner[i])];
                out.pixels[i] = Shade(sd.ramp, std::max(c.pixels[i] % 16 + 3, 11));
            }
        }
    }
    return out;
}
