// Mirel picture drawing: see v_draw.h.
// Depends on: the shared 2D drawer (scaling state dx, dy, dxi, dyi, the
// pixel rules V_BlendHalf and V_Darken, the picture cache that checks every
// post), the palette tables, the lump directory, the video sizes.

#include "v_draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "i_pal.h"
#include "i_system.h"
#include "i_video.h"
#include "w_wad.h"
#include "z_zone.h"

// Opaque black of the ARGB frame buffer: its alpha mask.
static constexpr pixel_t ALPHA_MASK = 0xFF000000u;

static int Resolution()
{
    return vid_resolution < 1 ? 1 : vid_resolution;
}

static bool Ready()
{
    return dest_screen != nullptr && dx > 0 && dy > 0 && dxi > 0 && dyi > 0;
}

static inline const column_t *NextPost(const column_t *post)
{
    return reinterpret_cast<const column_t *>(reinterpret_cast<const uint8_t *>(post) +
                                              post->length + 4);
}

// Running top of the tall-picture rule.
static inline int64_t NextTop(int64_t top, uint8_t delta, bool first)
{
    return first || delta > top ? delta : top + delta;
}

// Colour of picture index p under dp_translation.
static inline pixel_t Colour(uint8_t p)
{
    return pal_color[dp_translation != nullptr ? dp_translation[p] : p];
}

// First screen column and source column (16.16) of a picture whose left
// edge lies at virtual column xp; the source advances past columns left of
// the screen.
static void StartColumn(int64_t xp, int64_t *col, int64_t *srcx)
{
    if (xp < 0)
    {
        *col = 0;
        *srcx = static_cast<int64_t>(dxi) * ((static_cast<int64_t>(dx) * -xp) >> 16);
    }
    else
    {
        *col = (static_cast<int64_t>(dx) * xp) >> 16;
        *srcx = 0;
    }
}

// Clips a run of n rows from row r to rows 0..limit-1; returns the rows
// skipped at the top (-1 when nothing is left).
static int64_t ClipRun(int64_t *r, int64_t *n, int64_t limit)
{
    if (*r + *n > limit)
    {
        *n = limit - *r;
    }
    int64_t skip = 0;
    if (*r < 0)
    {
        skip = -*r;
        *n -= skip;
        *r = 0;
    }
    return *n > 0 ? skip : -1;
}

// Rows of a post whose source row starts at srcy (16.16) and steps by dyi
// that stay inside its length pixels.
static int64_t RowsInside(int64_t n, int64_t srcy, int length)
{
    const int64_t limit = ((static_cast<int64_t>(length) << 16) - srcy - 1) / dyi + 1;
    return std::min(n, std::max<int64_t>(limit, 0));
}

void V_DrawShadowedPatch(int x, int y, const patch_t *patch)
{
    V_FlushPictures();
    if (!Ready())
    {
        return;
    }
    const int res = Resolution();
    const int64_t xp = static_cast<int64_t>(x) + WIDESCREENDELTA - patch->leftoffset;
    const int64_t yp = static_cast<int64_t>(y) - patch->topoffset;
    const int64_t width_end = static_cast<int64_t>(patch->width) << 16;

    int64_t col;
    int64_t srcx;
    StartColumn(xp, &col, &srcx);
    int64_t shadow_col = xp < 0 ? (2 * static_cast<int64_t>(dx)) >> 16
                                : ((xp + 2) * static_cast<int64_t>(dx)) >> 16;
    const int64_t row0 = (yp * dy) >> 16;
    const int64_t shadow_row0 = (yp * dy + 2 * static_cast<int64_t>(dy)) >> 16;
    const int64_t shadow_limit = SCREENHEIGHT - 2 * res;
    V_MarkPatchWritten(row0, patch, shadow_row0 - row0);

    for (; col < SCREENWIDTH && srcx < width_end; ++col, ++shadow_col, srcx += dxi)
    {
        int64_t top = 0;
        bool first = true;
        for (const column_t *post = V_PatchColumn(patch, static_cast<int>(srcx >> 16));
             post->topdelta != POST_END; post = NextPost(post), first = false)
        {
            top = NextTop(top, post->topdelta, first);
            const int64_t offset = (top * dy) >> 16;
            const int64_t length = (static_cast<int64_t>(post->length) * dy) >> 16;
            int64_t r = row0 + offset;
            int64_t n = length;
            int64_t sr = shadow_row0 + offset;
            int64_t sn = length;
            // Counts clipped at the bottom only: either empty drops the post.
            if (std::min(n, SCREENHEIGHT - r) <= 0 || std::min(sn, shadow_limit - sr) <= 0)
            {
                continue;
            }
            if (ClipRun(&sr, &sn, shadow_limit) >= 0 && shadow_col < SCREENWIDTH)
            {
                pixel_t *shadow = dest_screen + shadow_col * SCREENHEIGHT + sr;
                for (int64_t i = 0; i < sn; ++i)
                {
                    shadow[i] = V_Darken(shadow[i], shadow_alpha);
                }
            }
            const int64_t skip = ClipRun(&r, &n, SCREENHEIGHT);
            if (skip < 0)
            {
                continue;
            }
            const int64_t srcy = skip * dyi;
            n = RowsInside(n, srcy, post->length);
            const uint8_t *source = reinterpret_cast<const uint8_t *>(post) + 3;
            pixel_t *dest = dest_screen + col * SCREENHEIGHT + r;
            uint32_t frac = static_cast<uint32_t>(srcy);
            for (int64_t i = 0; i < n; ++i, frac += static_cast<uint32_t>(dyi))
            {
                const pixel_t c = Colour(source[frac >> 16]);
                dest[i] = dp_translucent ? V_BlendHalf(dest[i], c) : c;
            }
        }
    }
}

void V_DrawAltTLPatch(int x, int y, const patch_t *patch)
{
    const int res = Resolution();
    const int64_t xp = static_cast<int64_t>(x) + WIDESCREENDELTA - patch->leftoffset;
    const int64_t yp = static_cast<int64_t>(y) - patch->topoffset;
    if (xp < 0 || xp + patch->width > SCREENWIDTH / res || yp < 0 ||
        yp + patch->height > SCREENHEIGHT / res)
    {
        return;
    }
    const uint8_t *const old_translation = dp_translation;
    const int old_translucent = dp_translucent;
    dp_translation = nullptr;
    dp_translucent = 1;
    V_DrawPatch(x, y, patch);
    dp_translation = old_translation;
    dp_translucent = old_translucent;
}

// Weighted mix of the picture colour c (weight alpha) with the screen d.
static inline pixel_t Fade(pixel_t d, pixel_t c, unsigned alpha)
{
    const unsigned r = ((c >> 16) & 0xFF) * alpha + ((d >> 16) & 0xFF) * (255 - alpha);
    const unsigned g = ((c >> 8) & 0xFF) * alpha + ((d >> 8) & 0xFF) * (255 - alpha);
    const unsigned b = (c & 0xFF) * alpha + (d & 0xFF) * (255 - alpha);
    if (vid_truecolor)
    {
        return ALPHA_MASK | ((r >> 8) << 16) | ((g >> 8) << 8) | (b >> 8);
    }
    return pal_color[I_PALTransMap()[((r >> 11) << 10) | ((g >> 11) << 5) | (b >> 11)]];
}

void V_DrawShadowedPatchOptionalFade(int x, const patch_t *patch, int alpha)
{
    V_FlushPictures();
    if (alpha < 1)
    {
        return;
    }
    if (alpha > 254)
    {
        V_DrawShadowedPatchOptional(x, 1, patch);
        return;
    }
    if (!Ready())
    {
        return;
    }
    const int res = Resolution();
    const unsigned a = static_cast<unsigned>(alpha);
    const unsigned shade = 255 - (255 - shadow_alpha) * a / 255;
    const int64_t xp = static_cast<int64_t>(x) + WIDESCREENDELTA - patch->leftoffset;
    const int64_t yp = 1 - static_cast<int64_t>(patch->topoffset);
    const int64_t width_end = static_cast<int64_t>(patch->width) << 16;
    const int64_t row0 = (yp * dy) >> 16;
    V_MarkPatchWritten(row0, patch, res);

    int64_t col;
    int64_t srcx;
    StartColumn(xp, &col, &srcx);
    for (; col < SCREENWIDTH && srcx < width_end; ++col, srcx += dxi)
    {
        int64_t top = 0;
        bool first = true;
        for (const column_t *post = V_PatchColumn(patch, static_cast<int>(srcx >> 16));
             post->topdelta != POST_END; post = NextPost(post), first = false)
        {
            top = NextTop(top, post->topdelta, first);
            const int64_t length = (static_cast<int64_t>(post->length) * dy) >> 16;
            const int64_t start = row0 + ((top * dy) >> 16);
            if (msg_text_shadows && col + res < SCREENWIDTH)
            {
                int64_t sr = start + res;
                int64_t sn = length;
                if (ClipRun(&sr, &sn, SCREENHEIGHT - res) >= 0)
                {
                    pixel_t *shadow = dest_screen + (col + res) * SCREENHEIGHT + sr;
                    for (int64_t i = 0; i < sn; ++i)
                    {
                        shadow[i] = V_Darken(shadow[i], shade);
                    }
                }
            }
            int64_t r = start;
            int64_t n = length;
            const int64_t skip = ClipRun(&r, &n, SCREENHEIGHT);
            if (skip < 0)
            {
                continue;
            }
            const int64_t srcy = skip * dyi;
            n = RowsInside(n, srcy, post->length);
            const uint8_t *source = reinterpret_cast<const uint8_t *>(post) + 3;
            pixel_t *dest = dest_screen + col * SCREENHEIGHT + r;
            uint32_t frac = static_cast<uint32_t>(srcy);
            for (int64_t i = 0; i < n; ++i, frac += static_cast<uint32_t>(dyi))
            {
                dest[i] = Fade(dest[i], Colour(source[frac >> 16]), a);
            }
        }
    }
}

void V_DrawScaledBlock(int x, int y, int width, int height, const uint8_t *src)
{
    V_FlushPictures();
    if (dest_screen == nullptr || width <= 0 || height <= 0)
    {
        return;
    }
    const int res = Resolution();
    const int64_t left = (static_cast<int64_t>(x) + WIDESCREENDELTA) * res;
    const int64_t top = static_cast<int64_t>(y) * res;
    const int64_t x0 = std::max<int64_t>(left, 0);
    const int64_t x1 = std::min<int64_t>(left + static_cast<int64_t>(width) * res, SCREENWIDTH);
    const int64_t y0 = std::max<int64_t>(top, 0);
    const int64_t y1 = std::min<int64_t>(top + static_cast<int64_t>(height) * res, SCREENHEIGHT);
    V_MarkWritten(y1);
    for (int64_t sx = x0; sx < x1; ++sx)
    {
        const int64_t column = (sx - left) / res;
        pixel_t *dest = dest_screen + sx * SCREENHEIGHT;
        for (int64_t sy = y0; sy < y1; ++sy)
        {
            dest[sy] = pal_color[src[((sy - top) / res) * width + column]];
        }
    }
}

static void ClearWideScreen()
{
    if (SCREENWIDTH != NONWIDEWIDTH)
    {
        V_DrawFilledBox(0, 0, SCREENWIDTH, SCREENHEIGHT, ALPHA_MASK);
    }
}

// A lump whose length is a whole number of 200-row columns and that does
// not look like a picture is a raw block.
static bool IsRawPage(int lump)
{
    const int size = W_LumpLength(lump);
    return size > 0 && size % 200 == 0 && !V_IsPatchLump(lump);
}

// Draws the page from the lump; false, drawing nothing, when the lump is
// neither a picture nor a raw block of 200 rows, or a picture whose posts
// run outside the lump (after one warning).
static bool DrawPageLump(int lump)
{
    const int size = W_LumpLength(lump);
    if (V_IsPatchLump(lump))
    {
        // The cache checks every post before the picture is drawn.
        patch_t *patch = V_CacheOptionalPatchNum(lump, PU_CACHE);
        if (V_IsEmptyPatch(patch))
        {
            return false;
        }
        patch->leftoffset = 0;
        ClearWideScreen();
        const int x = static_cast<int>(std::lround((320.0 - patch->width) / 2.0));
        V_DrawPatch(x, 0, patch);
        return true;
    }
    if (!IsRawPage(lump))
    {
        return false;
    }
    const int width = size / 200;
    const uint8_t *data = static_cast<const uint8_t *>(W_CacheLumpNum(lump, PU_CACHE));
    ClearWideScreen();
    const int res = Resolution();
    V_DrawScaledBlock((SCREENWIDTH / res - width) / 2 - WIDESCREENDELTA, 0, width, 200, data);
    return true;
}

static void DrawBlackPage()
{
    V_DrawFilledBox(0, 0, SCREENWIDTH, SCREENHEIGHT, V_MakeColor(0, 0, 0));
}

void V_DrawFullscreenRawOrPatch(int lump)
{
    // A page the data lacks (lump -1) leaves a black screen.
    if (lump < 0)
    {
        DrawBlackPage();
        return;
    }
    if (!DrawPageLump(lump))
    {
        V_WarnNotAPicture(lump);
        DrawBlackPage();
    }
}

bool V_IsFullscreenPage(int lump)
{
    if (IsRawPage(lump))
    {
        return true;
    }
    if (!V_IsPatchLump(lump))
    {
        return false;
    }
    const lumpinfo_t *info = lumpinfo[lump];
    const void *data = W_CacheLumpNum(lump, PU_CACHE);
    return V_ValidatePatch(data, static_cast<size_t>(info->png_size > 0 ? info->png_size : info->size));
}

static int32_t ReadInt32(const uint8_t *p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) |
                                (static_cast<uint32_t>(p[3]) << 24));
}

int V_IsPatchLump(int lump)
{
    static constexpr uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (lump < 0 || lump >= numlumps)
    {
        return 0;
    }
    const lumpinfo_t *info = lumpinfo[lump];
    const int64_t size = info->png_size > 0 ? info->png_size : W_LumpLength(lump);
    if (size <= 12)
    {
        return 0;
    }
    const uint8_t *data = static_cast<const uint8_t *>(W_CacheLumpNum(lump, PU_CACHE));
    if (std::memcmp(data, png_signature, sizeof(png_signature)) == 0)
    {
        return 0;
    }
    const int height = static_cast<int16_t>(data[2] | (data[3] << 8));
    const int width = static_cast<int16_t>(data[0] | (data[1] << 8));
    if (height < 1 || height > 16384 || width <= 0 || width > 16384 || width >= size / 4)
    {
        return 0;
    }
    // The offset table itself must lie inside the lump before it is read.
    const int64_t table_end = 8 + 4 * static_cast<int64_t>(width);
    if (table_end > size)
    {
        return 0;
    }
    for (int i = 0; i < width; ++i)
    {
        const int64_t offset = ReadInt32(data + 8 + 4 * i);
        if (offset < table_end || offset > size - 1)
        {
            return 0;
        }
    }
    return 1;
}
