// 2D drawing into the frame buffer: pictures with translation, translucency,
// fades and drop shadows; block copies; flat tiling; filled boxes; the
// mouse-speed overlay. Picture coordinates are in the 320x200 space and are
// scaled with the 16.16 steps dx, dy (screen pixels per unit) and dxi, dyi
// (picture pixels per screen pixel).
// Large pictures, copies and flat fills are split into bands of screen
// columns drawn on the worker pool: the frame buffer is column-major, so
// bands never share a pixel, and each band keeps the order in which its own
// columns are written, which makes the result the single-threaded one.
// Depends on: i_video (frame buffer, sizes, vid_resolution), i_pal
// (pal_color, I_PALTransMap, vid_truecolor), i_input (mouse settings), w_wad
// (lump cache), i_system, m_workers (the drawing threads).

#include "v_video.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "i_input.h"
#include "i_pal.h"
#include "i_system.h"
#include "m_workers.h"
#include "w_wad.h"
#include "z_zone.h"

// ---- Drawing state ----

pixel_t *dest_screen = nullptr;
int dx = 0;
int dy = 0;
int dxi = 0;
int dyi = 0;
const uint8_t *dp_translation = nullptr;
int dp_translucent = 0;
int msg_text_shadows = 0;
uint8_t shadow_alpha = 128;
int max_seen_speed = 0;
// Handing a job to the pool cost about 15 microseconds on a busy machine;
// a picture of 150,000 pixels takes about that long on one thread.
int v_band_min_pixels = 150000;

// The frame buffer is ARGB8888: its alpha mask is opaque black.
static constexpr pixel_t ALPHA_MASK = 0xFF000000u;

void V_Init()
{
    if (NONWIDEWIDTH == 0 || SCREENHEIGHT == 0)
    {
        return;
    }
    dx = static_cast<int>((static_cast<int64_t>(NONWIDEWIDTH) << 16) / 320);
    dy = static_cast<int>((static_cast<int64_t>(SCREENHEIGHT) << 16) / 200);
    dxi = (320 << 16) / NONWIDEWIDTH + 1;
    dyi = (200 << 16) / SCREENHEIGHT + 1;
}

pixel_t V_MakeColor(int r, int g, int b)
{
    return ALPHA_MASK | (static_cast<pixel_t>(r & 0xFF) << 16) |
           (static_cast<pixel_t>(g & 0xFF) << 8) | static_cast<pixel_t>(b & 0xFF);
}

static int Resolution()
{
    return vid_resolution < 1 ? 1 : vid_resolution;
}

// ---- Bands of columns ----

// Two bands per thread: the threads do not all run at one speed (they may
// share a core, or the memory bus, with others), and a thread that is done
// early takes another band instead of waiting for the slowest.
static constexpr int MAX_BANDS = 16;

namespace
{
struct bands_t
{
    int first;
    int columns;
    int parts;
    void (*fn)(int lo, int hi, void *ctx);
    void *ctx;
};
}  // namespace

static void RunBand(int part, int /*worker*/, void *ctx)
{
    const bands_t &b = *static_cast<const bands_t *>(ctx);
    const int64_t n = b.columns;
    const int lo = b.first + static_cast<int>(n * part / b.parts);
    const int hi = b.first + static_cast<int>(n * (part + 1) / b.parts);
    if (lo < hi)
    {
        b.fn(lo, hi, b.ctx);
    }
}

static void RunBands(int first, int columns, int64_t pixels, void (*fn)(int lo, int hi, void *ctx),
                     void *ctx)
{
    if (columns <= 0)
    {
        return;
    }
    // The size test comes first: small pictures are many, and asking the
    // pool for its thread count is not free.
    if (pixels < v_band_min_pixels || columns < 2 || vid_render_threads == 1)
    {
        fn(first, first + columns, ctx);
        return;
    }
    const int threads = M_WorkerThreads();
    if (threads == 1)
    {
        fn(first, first + columns, ctx);
        return;
    }
    bands_t b{first, columns, std::min({2 * threads, columns, MAX_BANDS}), fn, ctx};
    M_RunParts(b.parts, RunBand, &b);
}

// ---- Pixel rules ----

// 50% blend of a picture colour with the screen.
static inline pixel_t BlendHalf(pixel_t screen, pixel_t colour)
{
    if (vid_truecolor)
    {
        // Per-channel floor((a + b) / 2) without carries between channels.
        return ALPHA_MASK | ((screen & colour) + (((screen ^ colour) & 0x00FEFEFEu) >> 1));
    }
    // Palette mode: the channel sums (0..510) keep their top five bits.
    const unsigned sr = ((screen >> 16) & 0xFF) + ((colour >> 16) & 0xFF);
    const unsigned sg = ((screen >> 8) & 0xFF) + ((colour >> 8) & 0xFF);
    const unsigned sb = (screen & 0xFF) + (colour & 0xFF);
    return pal_color[I_PALTransMap()[((sr >> 4) << 10) | ((sg >> 4) << 5) | (sb >> 4)]];
}

// Shadow darkening with factor a (out of 256).
static inline pixel_t Darken(pixel_t screen, unsigned a)
{
    const unsigned r = (screen >> 16) & 0xFF;
    const unsigned g = (screen >> 8) & 0xFF;
    const unsigned b = screen & 0xFF;
    if (vid_truecolor)
    {
        return ALPHA_MASK | (((r * a) >> 8) << 16) | (((g * a) >> 8) << 8) | ((b * a) >> 8);
    }
    auto level = [a](unsigned c) {
        unsigned s = (c * a + 255) >> 8;
        if (s > 0 && s < 255)
        {
            ++s;
        }
        return s >> 3;
    };
    return pal_color[I_PALTransMap()[(level(r) << 10) | (level(g) << 5) | level(b)]];
}

// The colours of the picture indexes: pal_color itself, or through the
// translation into table.
static const pixel_t *ColourTable(pixel_t table[256])
{
    if (dp_translation == nullptr)
    {
        return pal_color;
    }
    for (int i = 0; i < 256; ++i)
    {
        table[i] = pal_color[dp_translation[i]];
    }
    return table;
}

// Writes count pixels down a column, the source row stepping by dyi in
// 16.16 from frac.
static inline void CopyRun(pixel_t *dest, const uint8_t *source, int count, uint32_t frac,
                           const pixel_t *colours)
{
    const uint32_t step = static_cast<uint32_t>(dyi);
    for (; count >= 4; count -= 4, dest += 4)
    {
        dest[0] = colours[source[frac >> 16]];
        frac += step;
        dest[1] = colours[source[frac >> 16]];
        frac += step;
        dest[2] = colours[source[frac >> 16]];
        frac += step;
        dest[3] = colours[source[frac >> 16]];
        frac += step;
    }
    for (; count > 0; --count, ++dest, frac += step)
    {
        *dest = colours[source[frac >> 16]];
    }
}

static inline void BlendRun(pixel_t *dest, const uint8_t *source, int count, uint32_t frac,
                            const pixel_t *colours)
{
    const uint32_t step = static_cast<uint32_t>(dyi);
    for (; count > 0; --count, ++dest, frac += step)
    {
        *dest = BlendHalf(*dest, colours[source[frac >> 16]]);
    }
}

pixel_t V_BlendHalf(pixel_t screen, pixel_t colour)
{
    return BlendHalf(screen, colour);
}

pixel_t V_Darken(pixel_t screen, unsigned factor)
{
    return Darken(screen, factor);
}

// ---- Picture validation ----

static int16_t ReadInt16(const uint8_t *p)
{
    return static_cast<int16_t>(p[0] | (p[1] << 8));
}

static int32_t ReadInt32(const uint8_t *p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) |
                                (static_cast<uint32_t>(p[3]) << 24));
}

// The plain walk down every column's posts: 1 when each reaches its end
// byte inside the lump, 0 when one does not. Every post step moves on by at
// least 4 bytes, so pictures whose columns have posts of their own take
// fewer steps than the lump has bytes; columns that share posts walk them
// again each time, and past that many steps the walk answers -1 (not
// known) rather than go on.
static int WalkColumns(const uint8_t *bytes, size_t size, int width)
{
    size_t steps = 0;
    for (int c = 0; c < width; ++c)
    {
        const int32_t offset = ReadInt32(bytes + PATCH_HEADER_SIZE + 4 * static_cast<size_t>(c));
        if (offset < 0)
        {
            return 0;
        }
        size_t pos = static_cast<size_t>(offset);
        while (true)
        {
            if (pos >= size)
            {
                return 0;
            }
            if (bytes[pos] == POST_END)
            {
                break;
            }
            if (pos + 1 >= size)
            {
                return 0;
            }
            pos += static_cast<size_t>(bytes[pos + 1]) + 4;
            if (++steps > size)
            {
                return -1;
            }
        }
    }
    return 1;
}

bool V_ValidatePatch(const void *data, size_t size)
{
    if (data == nullptr || size < PATCH_HEADER_SIZE)
    {
        return false;
    }
    const uint8_t *bytes = static_cast<const uint8_t *>(data);
    const int width = ReadInt16(bytes);
    if (width < 0 || PATCH_HEADER_SIZE + 4 * static_cast<size_t>(width) > size)
    {
        return false;
    }
    const int plain = WalkColumns(bytes, size, width);
    if (plain >= 0)
    {
        return plain == 1;
    }

    // Columns may share posts (or start inside another column's run), so
    // remember the post starts already known to lead to a proper column end:
    // every byte is walked at most once. The marks are stamps of this call,
    // in a buffer kept from call to call (up to a size), so nothing is
    // cleared per picture.
    constexpr size_t KEPT_MARKS = 256 * 1024;
    thread_local std::vector<uint32_t> kept_marks;
    thread_local std::vector<size_t> path;
    thread_local uint32_t kept_stamp = 0;
    std::vector<uint32_t> own_marks;
    std::vector<uint32_t> *marks = &kept_marks;
    uint32_t stamp = 1;
    if (size > KEPT_MARKS)
    {
        own_marks.assign(size, 0);
        marks = &own_marks;
    }
    else
    {
        if (++kept_stamp == 0 || kept_marks.size() < size)
        {
            // A new buffer, or the stamps went round: every old mark goes.
            kept_marks.assign(std::max(size, kept_marks.size()), 0);
            kept_stamp = 1;
        }
        stamp = kept_stamp;
    }
    std::vector<uint32_t> &known_good = *marks;
    for (int c = 0; c < width; ++c)
    {
        const int32_t offset = ReadInt32(bytes + PATCH_HEADER_SIZE + 4 * static_cast<size_t>(c));
        if (offset < 0)
        {
            return false;
        }
        size_t pos = static_cast<size_t>(offset);
        path.clear();
        while (true)
        {
            if (pos >= size)
            {
                return false;
            }
            if (known_good[pos] == stamp)
            {
                break;
            }
            path.push_back(pos);
            if (bytes[pos] == POST_END)
            {
                break;
            }
            // The length byte, the pad bytes and the pixels; the next post
            // (or the end byte) must follow inside the lump as well.
            if (pos + 1 >= size)
            {
                return false;
            }
            pos += static_cast<size_t>(bytes[pos + 1]) + 4;
        }
        for (size_t p : path)
        {
            known_good[p] = stamp;
        }
    }
    return true;
}

static bool IsValidPicture(int lump, const void *data)
{
    const lumpinfo_t *info = lumpinfo[lump];
    const size_t size = static_cast<size_t>(info->png_size > 0 ? info->png_size : info->size);
    return V_ValidatePatch(data, size);
}

static patch_t *CheckedPatch(int lump, void *data)
{
    if (!IsValidPicture(lump, data))
    {
        I_Error("V_CachePatchNum: lump %.8s of %s is not a valid picture", lumpinfo[lump]->name,
                W_LumpFilePath(lump));
    }
    return static_cast<patch_t *>(data);
}

// Header, one column offset, and that column's end byte.
alignas(4) static uint8_t empty_patch[13] = {1, 0, 1, 0, 0, 0, 0, 0, 12, 0, 0, 0, 0xFF};

patch_t *V_EmptyPatch()
{
    return reinterpret_cast<patch_t *>(empty_patch);
}

bool V_IsEmptyPatch(const patch_t *patch)
{
    return patch == V_EmptyPatch();
}

patch_t *V_CachePatchNum(int lump, int32_t tag)
{
    if (lump < 0)
    {
        return V_EmptyPatch();
    }
    void *data = W_CacheLumpNum(lump, tag);
    return CheckedPatch(lump, data);
}

patch_t *V_CachePatchName(const char *name, int32_t tag)
{
    return V_CachePatchNum(W_OptionalLump(name), tag);
}

void V_WarnNotAPicture(int lump)
{
    W_WarnLump(lump, "picture", "is not a valid picture; going on without it.");
}

patch_t *V_CacheOptionalPatchNum(int lump, int32_t tag)
{
    if (lump < 0)
    {
        return V_EmptyPatch();
    }
    void *data = W_CacheLumpNum(lump, tag);
    if (IsValidPicture(lump, data))
    {
        return static_cast<patch_t *>(data);
    }
    // Left purgable: nothing of it is used.
    W_ReleaseLumpNum(lump);
    V_WarnNotAPicture(lump);
    return V_EmptyPatch();
}

patch_t *V_CacheOptionalPatchName(const char *name, int32_t tag)
{
    return V_CacheOptionalPatchNum(W_OptionalLump(name), tag);
}

// ---- Picture drawers ----

// Running top of the tall-picture rule: a later delta greater than the
// running top replaces it, one equal or below is added to it.
static inline int64_t NextTop(int64_t top, uint8_t delta, bool first)
{
    if (first || delta > top)
    {
        return delta;
    }
    return top + delta;
}

static inline const column_t *NextPost(const column_t *post)
{
    return reinterpret_cast<const column_t *>(reinterpret_cast<const uint8_t *>(post) +
                                              post->length + 4);
}

// Rows of a post that stay inside its pixels when the source row starts at
// srcy and steps by dyi (guards odd frame-buffer heights; at 200 x
// vid_resolution rows the scaled count never exceeds it).
static inline int64_t RowsInsidePost(int64_t rows, int64_t srcy, int length)
{
    const int64_t limit = ((static_cast<int64_t>(length) << 16) - srcy - 1) / dyi + 1;
    return std::min(rows, std::max<int64_t>(limit, 0));
}

enum class patch_mode_t
{
    plain,     // V_DrawPatch
    shadowed,  // V_DrawShadowedPatchOptional
    flipped,   // V_DrawPatchFlipped
};

// A picture drawer's set-up, made on the calling thread and read by the
// bands: screen column col0 shows picture column srcx0 >> 16, each next
// screen column dxi further, up to col_end.
namespace
{
struct patch_draw_t
{
    const patch_t *patch;
    pixel_t *screen;
    int64_t col0, col_end, srcx0;
    int64_t yp, row0;
    int res;
    bool shadows, translucent;
    unsigned shade;
    const pixel_t *colours;
    pixel_t translated[256];
};
}  // namespace

// Draws the picture's screen columns lo .. hi - 1. A shadow falls res
// columns to the right of the column that casts it, before that column's own
// picture pixels are drawn (its caster comes first): a band also walks the
// res columns before it, for their shadows only.
template <patch_mode_t mode>
static void DrawPatchBand(const patch_draw_t &d, int64_t lo, int64_t hi)
{
    constexpr bool flipped = mode == patch_mode_t::flipped;
    const patch_t *patch = d.patch;
    const int res = d.res;
    const int64_t first = std::max(d.col0, d.shadows ? lo - res : lo);
    const int64_t end = std::min(d.col_end, hi);
    int64_t srcx = d.srcx0 + (first - d.col0) * dxi;
    for (int64_t col = first; col < end; ++col, srcx += dxi)
    {
        const bool own = col >= lo;
        const bool shadow_own = d.shadows && col + res >= lo && col + res < hi && col + res < SCREENWIDTH;
        if (!own && !shadow_own)
        {
            continue;
        }
        pixel_t *column_base = d.screen + col * SCREENHEIGHT;
        const int picture_column = static_cast<int>(srcx >> 16);
        const column_t *post =
            V_PatchColumn(patch, flipped ? patch->width - 1 - picture_column : picture_column);
        int64_t top = 0;
        for (bool first_post = true; post->topdelta != POST_END; post = NextPost(post), first_post = false)
        {
            top = NextTop(top, post->topdelta, first_post);
            const int64_t r = (static_cast<int64_t>(dy) * (d.yp + top)) >> 16;
            if (mode == patch_mode_t::shadowed && r >= SCREENHEIGHT - res)
            {
                continue;
            }
            int64_t n = (static_cast<int64_t>(dy) * post->length) >> 16;
            if (r + n > SCREENHEIGHT)
            {
                n = SCREENHEIGHT - r;
            }
            if (n <= 0)
            {
                break;
            }
            int64_t dest_row = d.row0 + ((static_cast<int64_t>(dy) * top) >> 16);
            int64_t srcy = 0;
            if (r < 0)
            {
                if (n <= -r)
                {
                    continue;
                }
                dest_row -= r;
                n += r;
                srcy = -r * dyi;
            }
            // The two shifts above may leave the run one row higher than r
            // on frame buffers of odd heights; never write above row 0.
            if (dest_row < 0)
            {
                const int64_t skip = -dest_row;
                if (n <= skip)
                {
                    continue;
                }
                dest_row = 0;
                n -= skip;
                srcy += skip * dyi;
            }
            n = std::min(n, SCREENHEIGHT - dest_row);
            n = RowsInsidePost(n, srcy, post->length);
            if (n <= 0)
            {
                continue;
            }

            if (shadow_own)
            {
                pixel_t *shadow = d.screen + (col + res) * SCREENHEIGHT;
                const int64_t stop = std::min<int64_t>(dest_row + res + n, SCREENHEIGHT);
                for (int64_t row = dest_row + res; row < stop; ++row)
                {
                    shadow[row] = Darken(shadow[row], d.shade);
                }
            }
            if (!own)
            {
                continue;
            }

            const uint8_t *source = reinterpret_cast<const uint8_t *>(post) + 3;
            pixel_t *dest = column_base + dest_row;
            const uint32_t frac = static_cast<uint32_t>(srcy);
            if (d.translucent)
            {
                BlendRun(dest, source, static_cast<int>(n), frac, d.colours);
            }
            else
            {
                CopyRun(dest, source, static_cast<int>(n), frac, d.colours);
            }
        }
    }
}

template <patch_mode_t mode>
static void DrawPatchBandPart(int lo, int hi, void *ctx)
{
    DrawPatchBand<mode>(*static_cast<const patch_draw_t *>(ctx), lo, hi);
}

// ---- Picture batch ----

// While a batch is open, pictures are kept with their set-up instead of
// drawn, and are drawn together as one job when the batch is flushed: a
// status bar is dozens of small pictures, each too small to hand to the
// drawing threads, but together worth it. Each band draws every kept
// picture's share of its columns in the order they were given, so every
// pixel is written in the same order as when drawn one by one.
namespace
{
struct batched_patch_t
{
    patch_mode_t mode;
    bool own_colours;  // d.colours is d.translated (re-pointed when drawn)
    int lo, hi;        // screen columns the picture and its shadow cover
    patch_draw_t d;
};

struct picture_batch_t
{
    bool open = false;
    std::vector<batched_patch_t> pictures;
    int lo = 0, hi = 0;
    int64_t pixels = 0;
};

picture_batch_t batch;
}  // namespace

static void DrawBatchBand(int lo, int hi, void * /*ctx*/)
{
    for (const batched_patch_t &b : batch.pictures)
    {
        if (b.hi <= lo || b.lo >= hi)
        {
            continue;
        }
        switch (b.mode)
        {
        case patch_mode_t::plain:
            DrawPatchBand<patch_mode_t::plain>(b.d, lo, hi);
            break;
        case patch_mode_t::shadowed:
            DrawPatchBand<patch_mode_t::shadowed>(b.d, lo, hi);
            break;
        case patch_mode_t::flipped:
            DrawPatchBand<patch_mode_t::flipped>(b.d, lo, hi);
            break;
        }
    }
}

void V_StartPictureBatch()
{
    V_FlushPictures();
    batch.open = true;
}

void V_FlushPictures()
{
    if (batch.pictures.empty())
    {
        return;
    }
    for (batched_patch_t &b : batch.pictures)
    {
        if (b.own_colours)
        {
            b.d.colours = b.d.translated;
        }
    }
    RunBands(batch.lo, batch.hi - batch.lo, batch.pixels, DrawBatchBand, nullptr);
    batch.pictures.clear();
    batch.pixels = 0;
}

void V_FinishPictureBatch()
{
    V_FlushPictures();
    batch.open = false;
}

void V_ColumnBands(int first, int columns, int64_t pixels, void (*fn)(int lo, int hi, void *ctx),
                   void *ctx)
{
    V_FlushPictures();
    RunBands(first, columns, pixels, fn, ctx);
}

// ---- Rows written ----

static int64_t written_bottom = 0;
// The same since the frame was last shown, and the row a keeper named then
// (V_EVERY_ROW: none).
static int64_t shown_written_bottom = 0;
static int64_t shown_kept_from = V_EVERY_ROW;

void V_MarkWritten(int64_t bottom)
{
    written_bottom = std::max(written_bottom, bottom);
    shown_written_bottom = std::max(shown_written_bottom, bottom);
}

void V_KeepRowsFrom(int64_t row)
{
    shown_kept_from = shown_kept_from == V_EVERY_ROW ? row : std::max(shown_kept_from, row);
}

int64_t V_TakeChangedBottom()
{
    const int64_t bottom =
        shown_kept_from == V_EVERY_ROW ? V_EVERY_ROW : std::max(shown_kept_from, shown_written_bottom);
    shown_kept_from = V_EVERY_ROW;
    shown_written_bottom = 0;
    return bottom;
}

int64_t V_WrittenBottom()
{
    return written_bottom;
}

void V_ForgetWritten()
{
    written_bottom = 0;
}

// One past the lowest picture row any post of the picture reaches (posts
// may run past the header's height).
static int64_t PatchDepth(const patch_t *patch)
{
    int64_t depth = patch->height;
    for (int c = 0; c < patch->width; ++c)
    {
        int64_t top = 0;
        bool first = true;
        for (const column_t *post = V_PatchColumn(patch, c); post->topdelta != POST_END;
             post = reinterpret_cast<const column_t *>(reinterpret_cast<const uint8_t *>(post) + post->length + 4),
                            first = false)
        {
            top = first || post->topdelta > top ? post->topdelta : top + post->topdelta;
            depth = std::max(depth, top + post->length);
        }
    }
    return depth;
}

void V_MarkPatchWritten(int64_t row0, const patch_t *patch, int64_t shadow_rows)
{
    V_MarkWritten(row0 + ((static_cast<int64_t>(dy) * PatchDepth(patch)) >> 16) + shadow_rows + 1);
}

template <patch_mode_t mode>
static void DrawPatchColumns(int x, int y, const patch_t *patch)
{
    if (dest_screen == nullptr || dx <= 0 || dy <= 0 || dxi <= 0 || dyi <= 0)
    {
        return;
    }
    patch_draw_t d;
    d.patch = patch;
    d.screen = dest_screen;
    const int64_t xp = static_cast<int64_t>(x) + WIDESCREENDELTA - patch->leftoffset;
    d.yp = static_cast<int64_t>(y) - patch->topoffset;
    const int64_t width_end = static_cast<int64_t>(patch->width) << 16;

    if (xp < 0)
    {
        d.col0 = 0;
        d.srcx0 = static_cast<int64_t>(dxi) * ((static_cast<int64_t>(dx) * -xp) >> 16);
    }
    else
    {
        d.col0 = (static_cast<int64_t>(dx) * xp) >> 16;
        d.srcx0 = 0;
    }
    if (d.srcx0 >= width_end || d.col0 >= SCREENWIDTH)
    {
        return;
    }
    // Screen columns while the picture column stays below its width.
    d.col_end = std::min<int64_t>(SCREENWIDTH, d.col0 + (width_end - d.srcx0 + dxi - 1) / dxi);

    d.res = Resolution();
    d.shadows = mode == patch_mode_t::shadowed && msg_text_shadows != 0;
    d.row0 = (static_cast<int64_t>(dy) * d.yp) >> 16;
    d.translucent = mode != patch_mode_t::flipped && dp_translucent != 0;
    d.shade = shadow_alpha;
    d.colours = mode == patch_mode_t::flipped ? pal_color : ColourTable(d.translated);
    V_MarkPatchWritten(d.row0, patch, d.shadows ? d.res : 0);

    // Shadows reach res columns past the picture.
    const int64_t columns = std::min<int64_t>(d.col_end + (d.shadows ? d.res : 0), SCREENWIDTH) - d.col0;
    const int64_t rows = std::min<int64_t>((static_cast<int64_t>(dy) * std::max<int>(patch->height, 1)) >> 16,
                                           SCREENHEIGHT);
    if (batch.open)
    {
        const int lo = static_cast<int>(d.col0);
        const int hi = static_cast<int>(d.col0 + columns);
        if (batch.pictures.empty())
        {
            batch.lo = lo;
            batch.hi = hi;
        }
        batch.lo = std::min(batch.lo, lo);
        batch.hi = std::max(batch.hi, hi);
        batch.pixels += columns * rows;
        batch.pictures.push_back({mode, d.colours == d.translated, lo, hi, d});
        return;
    }
    RunBands(static_cast<int>(d.col0), static_cast<int>(columns), columns * rows,
             DrawPatchBandPart<mode>, &d);
}

void V_DrawPatch(int x, int y, const patch_t *patch)
{
    DrawPatchColumns<patch_mode_t::plain>(x, y, patch);
}

void V_DrawShadowedPatchOptional(int x, int y, const patch_t *patch)
{
    DrawPatchColumns<patch_mode_t::shadowed>(x, y, patch);
}

void V_DrawPatchFlipped(int x, int y, const patch_t *patch)
{
    DrawPatchColumns<patch_mode_t::flipped>(x, y, patch);
}

void V_DrawFadePatch(int x, int y, const patch_t *patch, int alpha)
{
    V_FlushPictures();
    if (alpha <= 0 || dest_screen == nullptr || dxi <= 0 || dyi <= 0)
    {
        return;
    }
    const int res = Resolution();
    const int64_t xp = static_cast<int64_t>(x) + WIDESCREENDELTA - patch->leftoffset;
    const int64_t yp = static_cast<int64_t>(y) - patch->topoffset;
    if (xp < 0 || xp + patch->width > SCREENWIDTH / res || yp < 0 ||
        yp + patch->height > SCREENHEIGHT / res)
    {
        return;
    }

    pixel_t translated[256];
    const pixel_t *colours = ColourTable(translated);
    const unsigned a = static_cast<unsigned>(std::min(alpha, 255));
    const int64_t row0 = (static_cast<int64_t>(dy) * yp) >> 16;
    const int64_t width_end = static_cast<int64_t>(patch->width) << 16;
    V_MarkPatchWritten(row0, patch, 0);

    int64_t col = (static_cast<int64_t>(dx) * xp) >> 16;
    for (int64_t srcx = 0; srcx < width_end && col < SCREENWIDTH; srcx += dxi, ++col)
    {
        pixel_t *column_base = dest_screen + col * SCREENHEIGHT;
        for (const column_t *post = V_PatchColumn(patch, static_cast<int>(srcx >> 16));
             post->topdelta != POST_END; post = NextPost(post))
        {
            const int64_t start = row0 + ((static_cast<int64_t>(dy) * post->topdelta) >> 16);
            int64_t n = (static_cast<int64_t>(dy) * post->length) >> 16;
            // The fit test trusts the picture's height, which need not cover
            // its posts: keep every run inside the column.
            n = std::min(n, SCREENHEIGHT - start);
            n = RowsInsidePost(n, 0, post->length);
            const uint8_t *source = reinterpret_cast<const uint8_t *>(post) + 3;
            pixel_t *dest = column_base + start;
            if (a >= 255)
            {
                CopyRun(dest, source, static_cast<int>(n), 0, colours);
                continue;
            }
            const uint32_t step = static_cast<uint32_t>(dyi);
            uint32_t frac = 0;
            for (int64_t i = 0; i < n; ++i, frac += step)
            {
                const pixel_t c = colours[source[frac >> 16]];
                const pixel_t s = dest[i];
                const unsigned r = (((s >> 16) & 0xFF) * (255 - a) + ((c >> 16) & 0xFF) * a) >> 8;
                const unsigned g = (((s >> 8) & 0xFF) * (255 - a) + ((c >> 8) & 0xFF) * a) >> 8;
                const unsigned b = ((s & 0xFF) * (255 - a) + (c & 0xFF) * a) >> 8;
                dest[i] = ALPHA_MASK | (r << 16) | (g << 8) | b;
            }
        }
    }
}

void V_DrawPatchFullScreen(patch_t *patch)
{
    // A page the data lacks, or one found damaged, leaves a black screen
    // rather than the last frame.
    if (patch == nullptr || V_IsEmptyPatch(patch))
    {
        V_DrawFilledBox(0, 0, SCREENWIDTH, SCREENHEIGHT, ALPHA_MASK);
        return;
    }
    patch->leftoffset = 0;
    patch->topoffset = 0;
    if (SCREENWIDTH != NONWIDEWIDTH)
    {
        V_DrawFilledBox(0, 0, SCREENWIDTH, SCREENHEIGHT, ALPHA_MASK);
    }
    // (320 - width) / 2, halves rounded away from zero.
    const int x = static_cast<int>(std::lround((320.0 - patch->width) / 2.0));
    V_DrawPatch(x, 0, patch);
}

// ---- Blocks, flats and boxes ----

void V_DrawBlock(int width, int height, const pixel_t *source)
{
    V_FlushPictures();
    if (height > SCREENHEIGHT || width > SCREENWIDTH)
    {
        I_Error("Bad V_DrawBlock");
    }
    if (height <= 0 || width <= 0 || source == nullptr)
    {
        return;
    }
    V_MarkWritten(height);
    if (width == SCREENWIDTH && height == SCREENHEIGHT)
    {
        std::memcpy(dest_screen, source, sizeof(pixel_t) * static_cast<size_t>(SCREENAREA));
        return;
    }
    for (int c = 0; c < width; ++c)
    {
        const size_t offset = static_cast<size_t>(c) * static_cast<size_t>(SCREENHEIGHT);
        std::memcpy(dest_screen + offset, source + offset,
                    sizeof(pixel_t) * static_cast<size_t>(height));
    }
}

namespace
{
struct copy_rect_t
{
    const pixel_t *from;  // the rectangle's top-left pixel in each buffer
    pixel_t *to;
    size_t bytes;         // of one column
};
}  // namespace

static void CopyRectColumns(int lo, int hi, void *ctx)
{
    const copy_rect_t &c = *static_cast<const copy_rect_t *>(ctx);
    const size_t stride = static_cast<size_t>(SCREENHEIGHT);
    for (int col = lo; col < hi; ++col)
    {
        std::memmove(c.to + static_cast<size_t>(col) * stride, c.from + static_cast<size_t>(col) * stride,
                     c.bytes);
    }
}

// V_CopyRect's clipping: false when nothing is copied; else *c holds the
// rectangle's first pixels and column size and *width its columns.
static bool ClipCopy(int srcx, int srcy, const pixel_t *source, int *width, int height, int destx,
                     int desty, copy_rect_t *c)
{
    if (srcx < 0 || static_cast<int64_t>(srcx) + *width > SCREENWIDTH || srcy < 0 ||
        static_cast<int64_t>(srcy) + height > SCREENHEIGHT || destx < 0 ||
        destx > SCREENWIDTH || desty < 0 || desty > SCREENHEIGHT)
    {
        return false;
    }
    *width = std::min(*width, SCREENWIDTH - destx);
    height = std::min(height, SCREENHEIGHT - desty);
    if (*width <= 0 || height <= 0 || source == nullptr || dest_screen == nullptr)
    {
        return false;
    }
    V_MarkWritten(static_cast<int64_t>(desty) + height);
    *c = {source + static_cast<size_t>(srcx) * static_cast<size_t>(SCREENHEIGHT) + srcy,
          dest_screen + static_cast<size_t>(destx) * static_cast<size_t>(SCREENHEIGHT) + desty,
          sizeof(pixel_t) * static_cast<size_t>(height)};
    return true;
}

// True when source, a screen-sized buffer, shares memory with dest_screen.
static bool SharesTarget(const pixel_t *source)
{
    const auto address = [](const pixel_t *p) { return reinterpret_cast<uintptr_t>(p); };
    const uintptr_t area = sizeof(pixel_t) * static_cast<size_t>(SCREENAREA);
    return address(source) < address(dest_screen) + area && address(dest_screen) < address(source) + area;
}

void V_CopyRect(int srcx, int srcy, const pixel_t *source, int width, int height, int destx,
                int desty)
{
    V_FlushPictures();
    copy_rect_t c;
    if (!ClipCopy(srcx, srcy, source, &width, height, destx, desty, &c))
    {
        return;
    }
    // Within one buffer, a copy to the right must start with the last column
    // so that no source column is overwritten before it is read; such a
    // copy, or any other whose source lies in the target, stays on this
    // thread, since a band would read columns another band writes.
    const bool same_buffer = SharesTarget(source);
    if (source == dest_screen && destx > srcx && destx < srcx + width)
    {
        for (int col = width - 1; col >= 0; --col)
        {
            CopyRectColumns(col, col + 1, &c);
        }
    }
    else if (same_buffer)
    {
        CopyRectColumns(0, width, &c);
    }
    else
    {
        V_ColumnBands(0, width, static_cast<int64_t>(width) * static_cast<int64_t>(c.bytes / sizeof(pixel_t)),
                      CopyRectColumns, &c);
    }
}

namespace
{
struct copy_rects_t
{
    copy_rect_t *rects;
    const int *first;  // each rectangle's first target column
    const int *width;
    int count;
};
}  // namespace

// Every rectangle's share of columns lo .. hi - 1, in the rectangles' order.
static void CopyRectsColumns(int lo, int hi, void *ctx)
{
    const copy_rects_t &j = *static_cast<const copy_rects_t *>(ctx);
    for (int i = 0; i < j.count; ++i)
    {
        const int from = std::max(lo, j.first[i]) - j.first[i];
        const int to = std::min(hi, j.first[i] + j.width[i]) - j.first[i];
        if (from < to)
        {
            CopyRectColumns(from, to, &j.rects[i]);
        }
    }
}

void V_CopyRects(const pixel_t *source, const v_rect_t *rects, int count)
{
    V_FlushPictures();
    if (source == nullptr || dest_screen == nullptr || count <= 0)
    {
        return;
    }
    if (SharesTarget(source))
    {
        for (int i = 0; i < count; ++i)
        {
            const v_rect_t &r = rects[i];
            V_CopyRect(r.srcx, r.srcy, source, r.width, r.height, r.destx, r.desty);
        }
        return;
    }
    // Kept between calls: the status bars copy theirs every frame.
    static std::vector<copy_rect_t> clipped;
    static std::vector<int> first;
    static std::vector<int> width;
    clipped.clear();
    first.clear();
    width.clear();
    int lo = SCREENWIDTH;
    int hi = 0;
    int64_t pixels = 0;
    for (int i = 0; i < count; ++i)
    {
        const v_rect_t &r = rects[i];
        int w = r.width;
        copy_rect_t c;
        if (ClipCopy(r.srcx, r.srcy, source, &w, r.height, r.destx, r.desty, &c))
        {
            clipped.push_back(c);
            first.push_back(r.destx);
            width.push_back(w);
            lo = std::min(lo, r.destx);
            hi = std::max(hi, r.destx + w);
            pixels += static_cast<int64_t>(w) * static_cast<int64_t>(c.bytes / sizeof(pixel_t));
        }
    }
    if (clipped.empty())
    {
        return;
    }
    copy_rects_t j{clipped.data(), first.data(), width.data(), static_cast<int>(clipped.size())};
    V_ColumnBands(lo, hi - lo, pixels, CopyRectsColumns, &j);
}

namespace
{
struct fill_flat_t
{
    const uint8_t *flat;
    pixel_t *dest;
    int rows, res, start_row, start_step;
};
}  // namespace

static void FillFlatColumns(int lo, int hi, void *ctx)
{
    const fill_flat_t &f = *static_cast<const fill_flat_t *>(ctx);
    for (int c = lo; c < hi; ++c)
    {
        const int flat_col = (c / f.res) & 63;
        pixel_t *out = f.dest + static_cast<size_t>(c) * static_cast<size_t>(SCREENHEIGHT);
        int flat_row = f.start_row;
        int step = f.start_step;
        for (int i = 0; i < f.rows; ++i)
        {
            out[i] = pal_color[f.flat[flat_row * 64 + flat_col]];
            if (++step == f.res)
            {
                step = 0;
                flat_row = (flat_row + 1) & 63;
            }
        }
    }
}

void V_FillFlat(int y0, int y1, int count, const uint8_t *flat, pixel_t *dest)
{
    V_FlushPictures();
    const int rows = y1 - y0;
    if (count <= 0 || rows <= 0)
    {
        return;
    }
    const int res = Resolution();
    // Flat row and the screen rows of it already taken, by floor division so
    // that a negative start stays inside the flat.
    int start_row = y0 / res;
    int start_step = y0 % res;
    if (start_step < 0)
    {
        start_step += res;
        --start_row;
    }
    start_row &= 63;

    // dest may start anywhere in the frame buffer.
    V_MarkWritten(V_EVERY_ROW);
    fill_flat_t f{flat, dest, rows, res, start_row, start_step};
    V_ColumnBands(0, count, static_cast<int64_t>(count) * rows, FillFlatColumns, &f);
}

// One channel darkened by factor in palette mode, cut to 5 bits.
static uint32_t ShadeChannel5(uint32_t c, uint32_t factor)
{
    c = (c * factor + 255) >> 8;
    return (c + (c != 0 ? 1 : 0) - (c == 255 ? 1 : 0)) >> 3;
}

void V_ShadeRect(int x, int y, int width, int height, int factor)
{
    V_FlushPictures();
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    const int x1 = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(x) + width, SCREENWIDTH));
    const int y1 = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(y) + height, SCREENHEIGHT));
    const uint32_t f = static_cast<uint32_t>(std::clamp(factor, 0, 256));
    const uint8_t *to_pal = vid_truecolor ? nullptr : I_PALTransMap();
    V_MarkWritten(y1);
    for (int c = x0; c < x1; ++c)
    {
        pixel_t *column = I_VideoBuffer + static_cast<size_t>(c) * SCREENHEIGHT;
        for (int r = y0; r < y1; ++r)
        {
            const pixel_t p = column[r];
            if (vid_truecolor)
            {
                column[r] = (((p & 0xff00u) * f >> 8) & 0xff00u) |
                            (((p & 0xff00ffu) * f >> 8) & 0xff00ffu) | 0xff000000u;
            }
            else
            {
                const uint32_t red = ShadeChannel5((p >> 16) & 0xff, f);
                const uint32_t green = ShadeChannel5((p >> 8) & 0xff, f);
                const uint32_t blue = ShadeChannel5(p & 0xff, f);
                column[r] = pal_color[to_pal[red << 10 | green << 5 | blue]];
            }
        }
    }
}

void V_DrawFilledBox(int x, int y, int width, int height, pixel_t colour)
{
    V_FlushPictures();
    if (x < 0 || y < 0 || static_cast<int64_t>(x) + width > SCREENWIDTH ||
        static_cast<int64_t>(y) + height > SCREENHEIGHT)
    {
        I_Error("Bad V_DrawFilledBox");
    }
    if (width <= 0 || height <= 0)
    {
        return;
    }
    V_MarkWritten(static_cast<int64_t>(y) + height);
    const size_t stride = static_cast<size_t>(SCREENHEIGHT);
    pixel_t *first = I_VideoBuffer + static_cast<size_t>(x) * stride + y;
    std::fill(first, first + height, colour);
    for (int c = 1; c < width; ++c)
    {
        std::memcpy(first + static_cast<size_t>(c) * stride, first,
                    sizeof(pixel_t) * static_cast<size_t>(height));
    }
}

// ---- Mouse-speed overlay ----

static void HorizontalLine(int x, int y, int length, pixel_t colour)
{
    const int end = std::min(x + length, SCREENWIDTH);
    for (int i = std::max(x, 0); i < end; ++i)
    {
        I_VideoBuffer[static_cast<size_t>(i) * static_cast<size_t>(SCREENHEIGHT) + y] = colour;
    }
}

static void VerticalLine(int x, int y, int length, pixel_t colour)
{
    if (x < 0 || x >= SCREENWIDTH)
    {
        return;
    }
    pixel_t *column = I_VideoBuffer + static_cast<size_t>(x) * static_cast<size_t>(SCREENHEIGHT);
    for (int i = y; i < y + length && i < SCREENHEIGHT; ++i)
    {
        column[i] = colour;
    }
}

void V_DrawMouseSpeedBox(int speed)
{
    V_FlushPictures();
    V_MarkWritten(V_EVERY_ROW);
    const pixel_t bgcolor = V_MakeColor(0x77, 0x77, 0x77);
    const pixel_t bordercolor = V_MakeColor(0x55, 0x55, 0x55);
    const pixel_t black = V_MakeColor(0, 0, 0);
    const pixel_t white = V_MakeColor(0xFF, 0xFF, 0xFF);
    const pixel_t yellow = V_MakeColor(0xFF, 0xFF, 0);

    const int box_x = SCREENWIDTH - 130;
    const int box_y = 15;
    const int box_w = 120;
    const int box_h = 9;

    V_DrawFilledBox(box_x, box_y, box_w, box_h, bgcolor);
    HorizontalLine(box_x, box_y, box_w, bordercolor);
    HorizontalLine(box_x, box_y + box_h - 1, box_w, bordercolor);
    VerticalLine(box_x, box_y, box_h, bordercolor);
    VerticalLine(SCREENWIDTH - 11, box_y, box_h, bordercolor);

    const int bar_y = box_y + box_h / 2;
    HorizontalLine(box_x + 1, bar_y, box_w - 2, black);

    const bool accelerated =
        mouse_threshold >= 1 && std::fabs(mouse_acceleration - 1.0f) > 0.01f;
    if (!accelerated)
    {
        int length = 0;
        if (speed > max_seen_speed)
        {
            max_seen_speed = speed;
            length = box_w - 1;
        }
        else if (max_seen_speed > 0)
        {
            // Before any motion the maximum is 0: no bar rather than a
            // division by zero.
            length = static_cast<int>(static_cast<int64_t>(speed) * (box_w - 1) / max_seen_speed);
        }
        if (length >= 1)
        {
            HorizontalLine(box_x + 1, bar_y, length, white);
        }
        return;
    }

    // Show the speed before acceleration, relative to the threshold.
    float original = static_cast<float>(speed);
    if (speed >= mouse_threshold)
    {
        original = static_cast<float>(speed - mouse_threshold) / mouse_acceleration +
                   static_cast<float>(mouse_threshold);
    }
    // Saturate before truncating: a zero or tiny acceleration gives a huge,
    // infinite or undefined value, which can only mean a full bar.
    if (!(original < 1e6f))
    {
        original = 1e6f;
    }
    if (original < -1e6f)
    {
        original = -1e6f;
    }
    const int64_t value = static_cast<int64_t>(original);
    const int64_t length = value * 40 / mouse_threshold;
    if (length < 40)
    {
        if (length >= 1)
        {
            HorizontalLine(box_x + 1, bar_y, static_cast<int>(length), white);
        }
        return;
    }
    HorizontalLine(box_x + 1, bar_y, 40, white);
    const int yellow_length = length >= 120 ? 79 : static_cast<int>(length - 40);
    HorizontalLine(SCREENWIDTH - 90, bar_y, yellow_length, yellow);
}
