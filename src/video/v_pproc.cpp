// Post-processing effects on the 32-bit frame buffer. Every effect works in
// place on the column-major buffer (pixel x, y at x * SCREENHEIGHT + y) with
// integer arithmetic only, and keeps its work buffers from frame to frame.
// Depends on: i_video (frame buffer, sizes), d_loop (gametic,
// vid_uncapped_fps), m_random (mk_rand_seed).

#include "v_pproc.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "d_loop.h"
#include "i_video.h"
#include "m_random.h"
#include "v_video.h"

// ---- Configuration and flags ----

int post_homshimmer = 0;
int post_supersample = 0;
int post_bloom = 0;
int post_filmgrain = 0;
int post_motionblur = 0;
int post_dofblur = 0;
int post_vignette = 0;
int post_overglow = 0;
int post_rgbdrift = 0;
int post_vhsdist = 0;

int pproc_plyrview_effects = 0;
int pproc_display_effects = 0;

const int boost_factor[7] = {0, 1, 1, 2, 2, 2, 2};
const int Wtbl[5][2] = {{205, 51}, {179, 77}, {154, 102}, {128, 128}, {26, 230}};
const int att_tbl[5] = {0, 80, 146, 200, 255};

// ---- Pixels ----

static inline int Red(pixel_t p)
{
    return static_cast<int>((p >> 16) & 0xFF);
}

static inline int Green(pixel_t p)
{
    return static_cast<int>((p >> 8) & 0xFF);
}

static inline int Blue(pixel_t p)
{
    return static_cast<int>(p & 0xFF);
}

static inline pixel_t Opaque(int r, int g, int b)
{
    return 0xFF000000u | (static_cast<pixel_t>(r) << 16) | (static_cast<pixel_t>(g) << 8) |
           static_cast<pixel_t>(b);
}

static inline int Clamp255(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// The configured resolution limited to the range the tables cover.
static int Resolution()
{
    return std::clamp(vid_resolution, 1, 6);
}

// The frame buffer, or null when it is not a 4-byte-per-pixel surface of the
// current screen size (then no effect may touch it).
static pixel_t *Frame()
{
    if (argbbuffer == nullptr || I_VideoBuffer == nullptr || argbbuffer->format == nullptr ||
        argbbuffer->format->BytesPerPixel != 4)
    {
        return nullptr;
    }
    if (SCREENWIDTH <= 0 || SCREENHEIGHT <= 0 || argbbuffer->w != SCREENHEIGHT ||
        argbbuffer->h != SCREENWIDTH || argbbuffer->pitch != SCREENHEIGHT * 4)
    {
        return nullptr;
    }
    // Effects may change any pixel.
    V_MarkWritten(V_EVERY_ROW);
    return I_VideoBuffer;
}

// ---- Work buffers ----

// A buffer kept from frame to frame. It is made anew, zero-filled, whenever
// the number of elements needed changes; a size that could not be allocated
// is not tried again until the size changes.
template <typename T>
struct kept_buffer_t
{
    T *data = nullptr;
    size_t count = 0;
    size_t failed_count = 0;
};

// True when the buffer holds count elements; *fresh tells whether it was
// just (re)allocated.
template <typename T>
static bool Ensure(kept_buffer_t<T> &buffer, size_t count, bool *fresh = nullptr)
{
    if (fresh != nullptr)
    {
        *fresh = false;
    }
    if (buffer.data != nullptr && buffer.count == count)
    {
        return true;
    }
    if (buffer.data == nullptr && buffer.failed_count == count && count != 0)
    {
        return false;
    }
    free(buffer.data);
    buffer.data = count == 0 ? nullptr : static_cast<T *>(calloc(count, sizeof(T)));
    if (buffer.data == nullptr)
    {
        buffer.count = 0;
        buffer.failed_count = count;
        return false;
    }
    buffer.count = count;
    buffer.failed_count = 0;
    if (fresh != nullptr)
    {
        *fresh = true;
    }
    return true;
}

static size_t Area()
{
    return static_cast<size_t>(SCREENWIDTH) * static_cast<size_t>(SCREENHEIGHT);
}

// ---- Shimmer of undrawn areas ----

static kept_buffer_t<pixel_t> hom_shimmer_snap;
static int32_t hom_shimmer_last_tic = -1;

void V_PProc_HOMShimmer(int x, int y, int width, int height)
{
    pixel_t *frame = Frame();
    if (frame == nullptr || width <= 0 || height <= 0)
    {
        return;
    }
    const int W = SCREENWIDTH;
    const int H = SCREENHEIGHT;
    const int x0 = std::clamp(x, 0, W - 1);
    const int y0 = std::clamp(y, 0, H - 1);
    const int w = std::min(width, W - x0);
    const int h = std::min(height, H - y0);
    if (w <= 0 || h <= 0)
    {
        return;
    }

    // The slots start black rather than showing whatever the allocator left.
    const size_t area = Area();
    if (!Ensure(hom_shimmer_snap, 4 * area))
    {
        return;
    }
    pixel_t *snap = hom_shimmer_snap.data;
    const uint32_t tic = static_cast<uint32_t>(gametic);
    pixel_t *shown = snap + ((tic + 1) % 4) * area;
    const size_t bytes = static_cast<size_t>(h) * sizeof(pixel_t);

    if (gametic != hom_shimmer_last_tic)
    {
        if (gametic < hom_shimmer_last_tic)
        {
            memset(snap, 0, 4 * area * sizeof(pixel_t));
        }
        pixel_t *store = snap + (tic % 4) * area;
        for (int cx = x0; cx < x0 + w; ++cx)
        {
            const size_t at = static_cast<size_t>(cx) * H + y0;
            memcpy(store + at, frame + at, bytes);
            memcpy(frame + at, shown + at, bytes);
        }
        hom_shimmer_last_tic = gametic;
    }
    else
    {
        for (int cx = x0; cx < x0 + w; ++cx)
        {
            const size_t at = static_cast<size_t>(cx) * H + y0;
            memcpy(frame + at, shown + at, bytes);
        }
    }
}

// ---- Block averaging ----

void V_PProc_SuperSample(int sharp_rows)
{
    pixel_t *frame = Frame();
    if (frame == nullptr)
    {
        return;
    }
    const int W = SCREENWIDTH;
    const int H = SCREENHEIGHT;
    const int rows = H - std::max(sharp_rows, 0);
    const int n = std::clamp(post_supersample, 0, 6) + 1;
    if (rows <= 0 || n == 1)
    {
        return;
    }

    for (int bx = 0; bx < W; bx += n)
    {
        const int bw = std::min(n, W - bx);
        for (int by = 0; by < rows; by += n)
        {
            const int bh = std::min(n, rows - by);
            int r = 0, g = 0, b = 0;
            for (int x = bx; x < bx + bw; ++x)
            {
                const pixel_t *column = frame + static_cast<size_t>(x) * H + by;
                for (int y = 0; y < bh; ++y)
                {
                    r += Red(column[y]);
                    g += Green(column[y]);
                    b += Blue(column[y]);
                }
            }
            const int count = bw * bh;
            const pixel_t mean = Opaque(r / count, g / count, b / count);
            for (int x = bx; x < bx + bw; ++x)
            {
                pixel_t *column = frame + static_cast<size_t>(x) * H + by;
                std::fill(column, column + bh, mean);
            }
        }
    }
}

// ---- Bloom ----

// Block entries hold 0x00RRGGBB; block (bx, by) is at bx * block rows + by.
static kept_buffer_t<pixel_t> bloom_buf;
static kept_buffer_t<pixel_t> blur_buf;

static inline pixel_t BlurSum(const pixel_t *entry, ptrdiff_t step, int radius, int weight)
{
    int r = 0, g = 0, b = 0;
    for (int k = -radius; k <= radius; ++k)
    {
        const pixel_t p = entry[k * step];
        r += Red(p);
        g += Green(p);
        b += Blue(p);
    }
    return (static_cast<pixel_t>((r * weight) >> 16) << 16) |
           (static_cast<pixel_t>((g * weight) >> 16) << 8) | static_cast<pixel_t>((b * weight) >> 16);
}

void V_PProc_BloomGlow()
{
    pixel_t *frame = Frame();
    if (frame == nullptr)
    {
        return;
    }
    const int W = SCREENWIDTH;
    const int H = SCREENHEIGHT;
    const int bw = W / 4;
    const int bh = H / 4;
    if (bw == 0 || bh == 0)
    {
        return;
    }
    const size_t blocks = static_cast<size_t>(bw) * bh;
    if (!Ensure(bloom_buf, blocks) || !Ensure(blur_buf, blocks))
    {
        return;
    }
    pixel_t *bloom = bloom_buf.data;
    pixel_t *blur = blur_buf.data;

    // Bright pass: the mean colour of the bright pixels of each 4 x 4 block.
    for (int bx = 0; bx < bw; ++bx)
    {
        for (int by = 0; by < bh; ++by)
        {
            int r = 0, g = 0, b = 0, count = 0;
            for (int x = 4 * bx; x < 4 * bx + 4; ++x)
            {
                const pixel_t *column = frame + static_cast<size_t>(x) * H + 4 * by;
                for (int y = 0; y < 4; ++y)
                {
                    const pixel_t p = column[y];
                    if (((3 * Red(p) + 6 * Green(p) + Blue(p)) >> 3) > 200)
                    {
                        r += Red(p);
                        g += Green(p);
                        b += Blue(p);
                        ++count;
                    }
                }
            }
            bloom[static_cast<size_t>(bx) * bh + by] =
                count == 0 ? 0
                           : (static_cast<pixel_t>(r / count) << 16) |
                                 (static_cast<pixel_t>(g / count) << 8) | static_cast<pixel_t>(b / count);
        }
    }

    const int radius = Resolution() < 3 ? 1 : 2;
    const int weight = Resolution() < 3 ? 21845 : 13107;

    // Blur along y into blur_buf, then along x back into bloom_buf; the
    // entries within radius of an edge are left as they are.
    for (int bx = 0; bx < bw; ++bx)
    {
        for (int by = radius; by < bh - radius; ++by)
        {
            const size_t at = static_cast<size_t>(bx) * bh + by;
            blur[at] = BlurSum(bloom + at, 1, radius, weight);
        }
    }
    for (int by = 0; by < bh; ++by)
    {
        for (int bx = radius; bx < bw - radius; ++bx)
        {
            const size_t at = static_cast<size_t>(bx) * bh + by;
            bloom[at] = BlurSum(blur + at, bh, radius, weight);
        }
    }

    // Add the blurred bright colour back onto every pixel of its block.
    const int boost = boost_factor[Resolution()];
    for (int bx = 0; bx < bw; ++bx)
    {
        for (int by = 0; by < bh; ++by)
        {
            const pixel_t entry = bloom[static_cast<size_t>(bx) * bh + by];
            if ((entry & 0xFFFFFF) == 0)
            {
                continue;
            }
            const int ar = (boost * Red(entry)) >> 2;
            const int ag = (boost * Green(entry)) >> 2;
            const int ab = (boost * Blue(entry)) >> 2;
            for (int x = 4 * bx; x < 4 * bx + 4; ++x)
            {
                pixel_t *column = frame + static_cast<size_t>(x) * H + 4 * by;
                for (int y = 0; y < 4; ++y)
                {
                    const pixel_t p = column[y];
                    column[y] = Opaque(std::min(255, Red(p) + ar), std::min(255, Green(p) + ag),
                                       std::min(255, Blue(p) + ab));
                }
            }
        }
    }
}

// ---- Film grain ----

static kept_buffer_t<uint8_t> grain_noise_map;
static int32_t grain_tic = 0;

// One byte per pixel: 128 plus an offset in -2L..2L. The level is a
// constant here so that the remainder needs no division.
template <uint32_t L>
static void MakeGrain(uint8_t *noise, size_t area, uint32_t base, uint32_t shift)
{
    for (size_t i = 0; i < area; ++i)
    {
        const uint32_t p = static_cast<uint32_t>(i);
        const uint32_t h = (9 * p + (p >> 7)) ^ base;
        const uint32_t v = (h ^ (h >> shift)) % (4 * L + 1);
        noise[i] = static_cast<uint8_t>(v - 2 * L + 128);
    }
}

void V_PProc_FilmGrain()
{
    pixel_t *frame = Frame();
    if (frame == nullptr || post_filmgrain <= 0)
    {
        return;
    }
    const uint32_t level = static_cast<uint32_t>(std::min(post_filmgrain, 5));
    const size_t area = Area();
    bool fresh = false;
    if (!Ensure(grain_noise_map, area, &fresh))
    {
        return;
    }
    uint8_t *noise = grain_noise_map.data;

    // One pattern per tic, so that frames between tics keep the same grain.
    if (fresh || gametic != grain_tic)
    {
        const uint32_t base = MK_NextSeed() >> 17;
        const uint32_t shift = ((MK_NextSeed() >> 17) % 8) + 1;
        switch (level)
        {
        case 1:
            MakeGrain<1>(noise, area, base, shift);
            break;
        case 2:
            MakeGrain<2>(noise, area, base, shift);
            break;
        case 3:
            MakeGrain<3>(noise, area, base, shift);
            break;
        case 4:
            MakeGrain<4>(noise, area, base, shift);
            break;
        default:
            MakeGrain<5>(noise, area, base, shift);
            break;
        }
        grain_tic = gametic;
    }

    for (size_t i = 0; i < area; ++i)
    {
        const int n = noise[i] - 128;
        const pixel_t p = frame[i];
        frame[i] = Opaque(Clamp255(Red(p) + n), Clamp255(Green(p) + n), Clamp255(Blue(p) + n));
    }
}

// ---- Motion blur ----

static kept_buffer_t<pixel_t> prev_frame;
static kept_buffer_t<pixel_t> ring;
static int ring_idx = 0;

void V_PProc_MotionBlur()
{
    pixel_t *frame = Frame();
    if (frame == nullptr || post_motionblur <= 0)
    {
        return;
    }
    const int level = std::min(post_motionblur, 5);
    const int current_weight = Wtbl[level - 1][0];
    const int history_weight = Wtbl[level - 1][1];
    const size_t area = Area();

    pixel_t *history;
    if (vid_uncapped_fps)
    {
        // Two buffers in turn: each frame blends with the result of the
        // frame before the previous one.
        if (!Ensure(ring, 2 * area))
        {
            return;
        }
        ring_idx = (ring_idx + 1) % 2;
        history = ring.data + static_cast<size_t>(ring_idx) * area;
    }
    else
    {
        if (!Ensure(prev_frame, area))
        {
            return;
        }
        history = prev_frame.data;
    }

    for (size_t i = 0; i < area; ++i)
    {
        const pixel_t c = frame[i];
        const pixel_t h = history[i];
        const pixel_t out = Opaque((current_weight * Red(c) + history_weight * Red(h)) >> 8,
                                   (current_weight * Green(c) + history_weight * Green(h)) >> 8,
                                   (current_weight * Blue(c) + history_weight * Blue(h)) >> 8);
        frame[i] = out;
        history[i] = out;
    }
}

// ---- Depth-of-field blur ----

// The three channels of a pixel in 21-bit lanes, so that sums of up to 49
// pixels add and subtract in one operation (lanes never go negative because
// every subtraction follows the addition it balances).
static inline uint64_t Lanes(pixel_t p)
{
    return (static_cast<uint64_t>(Red(p)) << 42) | (static_cast<uint64_t>(Green(p)) << 21) |
           static_cast<uint64_t>(Blue(p));
}

// Blurs rows first..last of column x in place, each pixel the truncated mean
// of the side x side square around it as the buffer holds it at that
// moment. The square's sum is kept as one running vertical sum per column of
// the square; the pixel written in column x corrects its column's sum at
// once, so later squares see the blurred value.
static void BlurColumnRows(pixel_t *frame, int H, int x, int k, int first, int last)
{
    const int side = 2 * k + 1;
    const uint32_t divisor = static_cast<uint32_t>(side * side);
    constexpr uint64_t mask = (1u << 21) - 1;
    uint64_t sums[7];
    const pixel_t *columns[7];
    for (int c = 0; c < side; ++c)
    {
        columns[c] = frame + static_cast<size_t>(x - k + c) * H;
        sums[c] = 0;
        for (int y = first - k; y <= first + k; ++y)
        {
            sums[c] += Lanes(columns[c][y]);
        }
    }
    pixel_t *own = frame + static_cast<size_t>(x) * H;
    for (int y = first; y <= last; ++y)
    {
        uint64_t total = 0;
        for (int c = 0; c < side; ++c)
        {
            total += sums[c];
        }
        const pixel_t old = own[y];
        const pixel_t blurred =
            Opaque(static_cast<int>(static_cast<uint32_t>(total >> 42) / divisor),
                   static_cast<int>(static_cast<uint32_t>((total >> 21) & mask) / divisor),
                   static_cast<int>(static_cast<uint32_t>(total & mask) / divisor));
        own[y] = blurred;
        sums[k] = sums[k] + Lanes(blurred) - Lanes(old);
        if (y < last)
        {
            for (int c = 0; c < side; ++c)
            {
                sums[c] = sums[c] + Lanes(columns[c][y + k + 1]) - Lanes(columns[c][y - k]);
            }
        }
    }
}

void V_PProc_DepthOfFieldBlur()
{
    pixel_t *frame = Frame();
    if (frame == nullptr)
    {
        return;
    }
    const int W = SCREENWIDTH;
    const int H = SCREENHEIGHT;
    if (W < 7 || H < 7)
    {
        return;
    }
    const int res = Resolution();
    const int k = res <= 2 ? 1 : (res <= 4 ? 2 : 3);
    const int64_t radius = 150 * res;
    const int64_t radius2 = radius * radius;
    const int cx = W / 2;
    const int cy = H / 2;
    auto outside = [&](int x, int y) {
        const int64_t dx = x - cx;
        const int64_t dy = y - cy;
        return dx * dx + dy * dy >= radius2;
    };

    // Main pass, in place, column by column (x ascending) and down each
    // column. The blurred rows of a column are those at least a distance
    // from the centre row: a run at the top and a run at the bottom, which
    // meet when the whole column lies outside the circle. Rows between them
    // are never written, so they need no sums.
    for (int x = k; x < W - k; ++x)
    {
        int top_last = k - 1;  // last blurred row of the top run
        while (top_last + 1 <= H - k - 1 && outside(x, top_last + 1))
        {
            ++top_last;
        }
        if (top_last == H - k - 1)
        {
            BlurColumnRows(frame, H, x, k, k, H - k - 1);
            continue;
        }
        if (top_last >= k)
        {
            BlurColumnRows(frame, H, x, k, k, top_last);
        }
        int bottom_first = H - k;  // first blurred row of the bottom run
        while (bottom_first - 1 > top_last && outside(x, bottom_first - 1))
        {
            --bottom_first;
        }
        if (bottom_first <= H - k - 1)
        {
            BlurColumnRows(frame, H, x, k, bottom_first, H - k - 1);
        }
    }

    // Top and bottom rows: the mean of the six on-screen pixels of the 3 x 3
    // neighbourhood.
    for (int x = 1; x < W - 1; ++x)
    {
        for (int row : {0, H - 1})
        {
            if (!outside(x, row))
            {
                continue;
            }
            const int inner = row == 0 ? 1 : H - 2;
            int r = 0, g = 0, b = 0;
            for (int nx = x - 1; nx <= x + 1; ++nx)
            {
                for (int ny : {row, inner})
                {
                    const pixel_t p = frame[static_cast<size_t>(nx) * H + ny];
                    r += Red(p);
                    g += Green(p);
                    b += Blue(p);
                }
            }
            frame[static_cast<size_t>(x) * H + row] = Opaque(r / 6, g / 6, b / 6);
        }
    }
}

// ---- Vignette ----

// Darkening of every pixel for the size and strength it was made for.
static kept_buffer_t<uint8_t> vignette_map;
static int vignette_w = 0;
static int vignette_h = 0;
static int vignette_strength = -1;

void V_PProc_Vignette()
{
    pixel_t *frame = Frame();
    if (frame == nullptr)
    {
        return;
    }
    const int strength = att_tbl[std::clamp(post_vignette, 0, 4)];
    if (strength == 0)
    {
        return;
    }
    const int W = SCREENWIDTH;
    const int H = SCREENHEIGHT;
    const int64_t hw = W / 2;
    const int64_t hh = H / 2;
    const int64_t full2 = hw * hw + hh * hh;
    auto darkening = [&](int x, int y) {
        const int64_t dx = x - hw;
        const int64_t dy = y - hh;
        const int64_t d2 = dx * dx + dy * dy;
        return d2 < full2 ? static_cast<int>(strength * d2 / full2) : strength;
    };

    bool fresh = false;
    const bool have_map = Ensure(vignette_map, Area(), &fresh);
    if (have_map && (fresh || vignette_w != W || vignette_h != H || vignette_strength != strength))
    {
        for (int x = 0; x < W; ++x)
        {
            for (int y = 0; y < H; ++y)
            {
                vignette_map.data[static_cast<size_t>(x) * H + y] =
                    static_cast<uint8_t>(darkening(x, y));
            }
        }
        vignette_w = W;
        vignette_h = H;
        vignette_strength = strength;
    }

    for (int x = 0; x < W; ++x)
    {
        pixel_t *column = frame + static_cast<size_t>(x) * H;
        const uint8_t *map = have_map ? vignette_map.data + static_cast<size_t>(x) * H : nullptr;
        for (int y = 0; y < H; ++y)
        {
            const int keep = 256 - (map != nullptr ? map[y] : darkening(x, y));
            const pixel_t p = column[y];
            column[y] = Opaque((Red(p) * keep) >> 8, (Green(p) * keep) >> 8, (Blue(p) * keep) >> 8);
        }
    }
}

// ---- Overbright glow ----

static int glow_r = 0;
static int glow_g = 0;
static int glow_b = 0;

void V_PProc_OverbrightGlow()
{
    pixel_t *frame = Frame();
    if (frame == nullptr)
    {
        return;
    }
    const size_t area = Area();
    uint64_t sum_r = 0, sum_g = 0, sum_b = 0;
    for (size_t i = 0; i < area; ++i)
    {
        const pixel_t p = frame[i];
        const int r = Red(p), g = Green(p), b = Blue(p);
        sum_r += r;
        sum_g += g;
        sum_b += b;
        frame[i] = Opaque(std::min(255, (r * (256 + glow_r)) >> 8), std::min(255, (g * (256 + glow_g)) >> 8),
                          std::min(255, (b * (256 + glow_b)) >> 8));
    }
    // A running mean of the frames' brightness: bright scenes glow more.
    glow_r = static_cast<int>((sum_r / area + static_cast<uint64_t>(glow_r) * 12) / 13);
    glow_g = static_cast<int>((sum_g / area + static_cast<uint64_t>(glow_g) * 12) / 13);
    glow_b = static_cast<int>((sum_b / area + static_cast<uint64_t>(glow_b) * 12) / 13);
}

// ---- RGB drift ----

static kept_buffer_t<pixel_t> chromabuf;
static kept_buffer_t<int> x_src_r;
static kept_buffer_t<int> x_src_b;
static int drift_width = 0;
static int drift_shift = -1;

void V_PProc_RGBDrift()
{
    pixel_t *frame = Frame();
    if (frame == nullptr || post_rgbdrift <= 0)
    {
        return;
    }
    const int W = SCREENWIDTH;
    const int H = SCREENHEIGHT;
    const size_t area = Area();
    if (!Ensure(chromabuf, area))
    {
        return;
    }
    const int shift = std::min(post_rgbdrift, 2) + std::max(Resolution(), 2) - 2;
    bool fresh_r = false, fresh_b = false;
    if (!Ensure(x_src_r, static_cast<size_t>(W), &fresh_r) ||
        !Ensure(x_src_b, static_cast<size_t>(W), &fresh_b))
    {
        return;
    }
    if (fresh_r || fresh_b || drift_width != W || drift_shift != shift)
    {
        for (int x = 0; x < W; ++x)
        {
            x_src_r.data[x] = std::max(0, x - shift);
            x_src_b.data[x] = std::min(W - 1, x + shift);
        }
        drift_width = W;
        drift_shift = shift;
    }

    memcpy(chromabuf.data, frame, area * sizeof(pixel_t));
    for (int x = 0; x < W; ++x)
    {
        const pixel_t *red = chromabuf.data + static_cast<size_t>(x_src_r.data[x]) * H;
        const pixel_t *green = chromabuf.data + static_cast<size_t>(x) * H;
        const pixel_t *blue = chromabuf.data + static_cast<size_t>(x_src_b.data[x]) * H;
        pixel_t *column = frame + static_cast<size_t>(x) * H;
        for (int y = 0; y < H; ++y)
        {
            column[y] = Opaque(Red(red[y]), Green(green[y]), Blue(blue[y]));
        }
    }
}

// ---- VHS line distortion ----

void V_PProc_VHSDistortion()
{
    pixel_t *frame = Frame();
    if (frame == nullptr)
    {
        return;
    }
    const int W = SCREENWIDTH;
    const int H = SCREENHEIGHT;
    const uint32_t d1 = MK_NextSeed() >> 17;
    const uint32_t d2 = MK_NextSeed() >> 17;
    const uint32_t d3 = MK_NextSeed() >> 17;
    const int band = static_cast<int>((d1 % 3) + 4) * Resolution();
    const int top = band < H ? static_cast<int>(d2 % static_cast<uint32_t>(H - band)) : 0;
    const int shift = static_cast<int>(d3 % 11) - 5;
    if (shift == 0)
    {
        return;
    }
    const int bottom = std::min(top + band, H);
    const int move = std::min(shift < 0 ? -shift : shift, W);
    const pixel_t black = Opaque(0, 0, 0);

    for (int y = top; y < bottom; ++y)
    {
        if (shift > 0)
        {
            for (int x = W - 1; x >= move; --x)
            {
                frame[static_cast<size_t>(x) * H + y] =
                    frame[static_cast<size_t>(x - move) * H + y] | 0xFF000000u;
            }
            for (int x = 0; x < move; ++x)
            {
                frame[static_cast<size_t>(x) * H + y] = black;
            }
        }
        else
        {
            for (int x = 0; x < W - move; ++x)
            {
                frame[static_cast<size_t>(x) * H + y] =
                    frame[static_cast<size_t>(x + move) * H + y] | 0xFF000000u;
            }
            for (int x = W - move; x < W; ++x)
            {
                frame[static_cast<size_t>(x) * H + y] = black;
            }
        }
    }
}

// ---- The hosts' steps ----

bool V_PProc_ViewStart(int x, int y, int width, int height)
{
    if (pproc_display_effects || pproc_plyrview_effects)
    {
        // The effects of the last frame would otherwise be shown again, and
        // amplified, wherever the renderer leaves the view undrawn.
        pixel_t *frame = Frame();
        if (frame != nullptr)
        {
            const int x0 = std::clamp(x, 0, SCREENWIDTH);
            const int y0 = std::clamp(y, 0, SCREENHEIGHT);
            const int x1 = std::clamp(x + std::max(width, 0), x0, SCREENWIDTH);
            const int y1 = std::clamp(y + std::max(height, 0), y0, SCREENHEIGHT);
            for (int cx = x0; cx < x1; ++cx)
            {
                pixel_t *column = frame + static_cast<size_t>(cx) * SCREENHEIGHT;
                std::fill(column + y0, column + y1, 0u);
            }
        }
        return true;
    }
    if (post_homshimmer)
    {
        V_PProc_HOMShimmer(x, y, width, height);
    }
    return false;
}

bool V_PProc_ViewEffectsOn()
{
    return post_bloom || post_filmgrain || post_motionblur || post_dofblur || post_vignette;
}

void V_PProc_PlayerViewEffects()
{
    pproc_plyrview_effects = V_PProc_ViewEffectsOn() ? 1 : 0;
    if (cleanshot_pending && pproc_plyrview_effects)
    {
        return;
    }
    if (post_bloom)
    {
        V_PProc_BloomGlow();
    }
    if (post_filmgrain)
    {
        V_PProc_FilmGrain();
    }
    if (post_motionblur)
    {
        V_PProc_MotionBlur();
    }
    if (post_dofblur)
    {
        V_PProc_DepthOfFieldBlur();
    }
    if (post_vignette)
    {
        V_PProc_Vignette();
    }
}

bool V_PProc_DisplayEffects(bool overglow_allowed)
{
    pproc_display_effects = (post_overglow || post_rgbdrift || post_vhsdist) ? 1 : 0;
    if (cleanshot_pending)
    {
        return true;
    }
    if (post_overglow && overglow_allowed)
    {
        V_PProc_OverbrightGlow();
    }
    if (post_rgbdrift >= 1)
    {
        V_PProc_RGBDrift();
    }
    if (post_vhsdist)
    {
        V_PProc_VHSDistortion();
    }
    return pproc_display_effects || pproc_plyrview_effects;
}
