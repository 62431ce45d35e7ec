// Column and span drawers. Each member reads its inputs from the dc_ / ds_
// globals and writes the column-major frame buffer through the view window
// tables. The blending members work on two channels at once through the
// 0x00FF00FF mask in true colour; in palette mode they reduce each channel
// of the blend to 5 bits and take the nearest palette colour, so that the
// picture keeps to the palette. From resolution 2 up they blend rows in
// pairs: one texel and one blend per pair, written to both rows.
// Depends on: r_main.h (view window tables, centery), i_video.h
// (vid_resolution), i_pal.h (pal_color, I_PALTransMap, additive_lut_8,
// vid_truecolor), r_light.h (additive_lut_32, sprite_shadow_alpha),
// d_settings.h (mirrored levels), r_litcolumn.h (magnified wall columns), the
// options as the frame being drawn sees them (r_drawopts).

#include "r_draw.h"

#include "d_settings.h"
#include "i_pal.h"
#include "i_video.h"
#include "r_drawopts.h"
#include "r_light.h"
#include "r_litcolumn.h"
#include "r_main.h"

// ---- Globals ----

const uint8_t nobrightmap[256] = {};

constinit thread_local int dc_x;
constinit thread_local int dc_yl;
constinit thread_local int dc_yh;
constinit thread_local fixed_t dc_iscale;
constinit thread_local fixed_t dc_texturemid;
constinit thread_local int dc_texheight;
constinit thread_local const uint8_t *dc_source;
constinit thread_local const lighttable_t *dc_colormap[2];
constinit thread_local const uint8_t *dc_brightmap = nobrightmap;
constinit thread_local const uint8_t *dc_translation;

int ds_y;
int ds_x1;
int ds_x2;
fixed_t ds_xfrac;
fixed_t ds_yfrac;
fixed_t ds_xstep;
fixed_t ds_ystep;
const uint8_t *ds_source;
const lighttable_t *ds_colormap;

drawfunc_t colfunc = R_DrawColumn;
drawfunc_t basecolfunc = R_DrawColumn;
drawfunc_t tlcolfunc = R_DrawTLColumn;
drawfunc_t alttlcolfunc = R_DrawAltTLColumn;
drawfunc_t transtlcolfunc = R_DrawTranslatedTLColumn;
drawfunc_t tladdcolfunc = R_DrawTLAddColumn;
drawfunc_t extratlcolfunc = R_DrawExtraTLColumn;
drawfunc_t spanfunc = R_DrawSpan;

void R_SetDrawFuncs(int lowdetail)
{
    const bool low = lowdetail != 0;
    colfunc = basecolfunc = low ? R_DrawColumnLow : R_DrawColumn;
    tlcolfunc = low ? R_DrawTLColumnLow : R_DrawTLColumn;
    alttlcolfunc = low ? R_DrawAltTLColumnLow : R_DrawAltTLColumn;
    transtlcolfunc = low ? R_DrawTranslatedTLColumnLow : R_DrawTranslatedTLColumn;
    tladdcolfunc = low ? R_DrawTLAddColumnLow : R_DrawTLAddColumn;
    extratlcolfunc = low ? R_DrawExtraTLColumnLow : R_DrawExtraTLColumn;
    spanfunc = low ? R_DrawSpanLow : R_DrawSpan;
}

// ---- Blends ----

static inline pixel_t PaletteOf5(uint32_t r5, uint32_t g5, uint32_t b5)
{
    return pal_color[I_PALTransMap()[(r5 << 10) | (g5 << 5) | b5]];
}

// source x ws + screen x wd, over 2^shift (ws + wd = 2^shift). In palette
// mode the weighted channel sums give the 5-bit channels directly.
template <uint32_t ws, uint32_t wd, int shift>
static inline pixel_t Weighted(pixel_t screen, pixel_t source)
{
    if (vid_truecolor == 0)
    {
        const uint32_t r = ((source >> 16) & 0xFF) * ws + ((screen >> 16) & 0xFF) * wd;
        const uint32_t g = ((source >> 8) & 0xFF) * ws + ((screen >> 8) & 0xFF) * wd;
        const uint32_t b = (source & 0xFF) * ws + (screen & 0xFF) * wd;
        return PaletteOf5(r >> (shift + 3), g >> (shift + 3), b >> (shift + 3));
    }
    const uint32_t rb = (((source & 0xFF00FFu) * ws + (screen & 0xFF00FFu) * wd) >> shift) & 0xFF00FFu;
    const uint32_t g = (((source & 0xFF00u) * ws + (screen & 0xFF00u) * wd) >> shift) & 0xFF00u;
    return 0xFF000000u | rb | g;
}

pixel_t R_BlendTL(pixel_t screen, pixel_t source)
{
    return Weighted<3, 5, 3>(screen, source);
}

pixel_t R_BlendAltTL(pixel_t screen, pixel_t source)
{
    return Weighted<9, 7, 4>(screen, source);
}

pixel_t R_BlendAdd(pixel_t screen, pixel_t source)
{
    const uint32_t dr = (screen >> 16) & 0xFF, dg = (screen >> 8) & 0xFF, db = screen & 0xFF;
    const uint32_t sr = (source >> 16) & 0xFF, sg = (source >> 8) & 0xFF, sb = source & 0xFF;
    if (vid_truecolor == 0)
    {
        return PaletteOf5(additive_lut_8[dr * 256 + sr] >> 3u, additive_lut_8[dg * 256 + sg] >> 3u,
                          additive_lut_8[db * 256 + sb] >> 3u);
    }
    return 0xFF000000u | (static_cast<uint32_t>(additive_lut_32[dr + sr]) << 16) |
           (static_cast<uint32_t>(additive_lut_32[dg + sg]) << 8) | additive_lut_32[db + sb];
}

// A darkened channel in 5 bits: rounded up to the next step except at the
// ends, so that black stays black and white does not wrap.
static inline uint32_t Shade5(uint32_t channel, uint32_t a)
{
    const uint32_t v = (channel * a + 255) >> 8;
    return (v + (v != 0 ? 1 : 0) - (v == 255 ? 1 : 0)) >> 3;
}

pixel_t R_BlendShadow(pixel_t screen)
{
    const uint32_t a = static_cast<uint32_t>(sprite_shadow_alpha) & 0xFF;
    if (vid_truecolor == 0)
    {
        return PaletteOf5(Shade5((screen >> 16) & 0xFF, a), Shade5((screen >> 8) & 0xFF, a),
                          Shade5(screen & 0xFF, a));
    }
    const uint32_t rb = (((screen & 0xFF00FFu) * a) >> 8) & 0xFF00FFu;
    const uint32_t g = (((screen & 0xFF00u) * a) >> 8) & 0xFF00u;
    return 0xFF000000u | rb | g;
}

// ---- Column helpers ----

static inline fixed_t AddWrap(fixed_t a, fixed_t b)
{
    return static_cast<fixed_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Texture position of row dc_yl.
static inline fixed_t StartFrac()
{
    const uint32_t rows = static_cast<uint32_t>(dc_yl - centery);
    return AddWrap(dc_texturemid, static_cast<fixed_t>(rows * static_cast<uint32_t>(dc_iscale)));
}

static inline pixel_t *ColumnTop(int screencolumn)
{
    return ylookup[dc_yl] + columnofs[flipviewwidth[screencolumn]];
}

static inline pixel_t Lit(uint8_t texel)
{
    return dc_colormap[dc_brightmap[texel] ? 1 : 0][texel];
}

static inline uint8_t Texel(fixed_t frac)
{
    return dc_source[frac >> FRACBITS];
}

// Four rows a pass, so that the loop's own work is spread over more
// pixels: the row at position at is source[row(at)], the position stepping
// by step (32-bit sums, wrapping).
template <class Row, class Colour>
static inline void FourRowRun(const uint8_t *source, pixel_t *dest, int count, uint32_t pos, uint32_t step, Row row,
                              Colour colour)
{
    const auto texel = [&](uint32_t at) { return colour(source[row(at)]); };
    for (; count >= 4; count -= 4, dest += 4, pos += 4 * step)
    {
        dest[0] = texel(pos);
        dest[1] = texel(pos + step);
        dest[2] = texel(pos + 2 * step);
        dest[3] = texel(pos + 3 * step);
    }
    while (count-- > 0)
    {
        *dest++ = texel(pos);
        pos += step;
    }
}

// Rows of a texture 2^Bits high. The position is kept shifted left so that
// its row is its top Bits bits: the 32-bit sum wraps where the mask would,
// and a single shift gives the row.
template <int Bits, class Colour>
static inline void PowerOfTwoRun(const uint8_t *source, pixel_t *dest, int count, fixed_t frac, Colour colour)
{
    constexpr int up = FRACBITS - Bits;
    constexpr int down = 32 - Bits;
    FourRowRun(source, dest, count, static_cast<uint32_t>(frac) << up, static_cast<uint32_t>(dc_iscale) << up,
               [](uint32_t at) { return at >> down; }, colour);
}

// The opaque wall column's rows with the texel colour colour(texel): the
// texture repeats every dc_texheight rows. A power-of-two height masks the
// row; another brings the position into 0 .. height - 1 once and then
// subtracts the height when a step passes it (the scale keeps a step
// below the height, the loop stays right for any step).
template <class Colour>
static inline void WrappedRun(pixel_t *dest, int count, fixed_t frac, Colour colour)
{
    const uint8_t *const source = dc_source;
    const int height = dc_texheight;
    switch (height)
    {
    case 64:
        PowerOfTwoRun<6>(source, dest, count, frac, colour);
        return;
    case 128:
        PowerOfTwoRun<7>(source, dest, count, frac, colour);
        return;
    case 256:
        PowerOfTwoRun<8>(source, dest, count, frac, colour);
        return;
    default:
        break;
    }
    if ((height & (height - 1)) == 0)
    {
        // Height 0 gives the mask -1: the row as it is, negative included.
        const int mask = height - 1;
        FourRowRun(source, dest, count, static_cast<uint32_t>(frac), static_cast<uint32_t>(dc_iscale),
                   [mask](uint32_t at) { return (static_cast<fixed_t>(at) >> FRACBITS) & mask; }, colour);
        return;
    }
    const int64_t h = static_cast<int64_t>(height) << FRACBITS;
    int64_t pos = ((static_cast<int64_t>(frac) % h) + h) % h;
    const int64_t step = dc_iscale;
    while (count-- > 0)
    {
        *dest++ = colour(source[pos >> FRACBITS]);
        pos += step;
        while (pos >= h)
        {
            pos -= h;
        }
        while (pos < 0)
        {
            pos += h;
        }
    }
}

// A magnified column of a texture whose height is a power of two, from
// its texture column lit in advance, sixteen rows a step, when the
// processor allows it and the lit column is this thread's last one or the
// column is more than twice as tall as the texture. The rows are those
// WrappedRun gives. False: not taken.
static bool WideLitRun(pixel_t *dest, int count, fixed_t frac, const lighttable_t *cm)
{
    const int h = dc_texheight;
    if (count < 16 || h <= 0 || h > LIT_COLUMN_MAX || (h & (h - 1)) != 0)
        return false;
    litrun_t w;
    uint32_t f;
    const auto shifted = [&](int bits) {
        // As PowerOfTwoRun keeps it: the row is the top bits.
        w = {32 - bits, ~0u, static_cast<uint32_t>(dc_iscale) << (FRACBITS - bits)};
        f = static_cast<uint32_t>(frac) << (FRACBITS - bits);
    };
    switch (h)
    {
    case 64:
        shifted(6);
        break;
    case 128:
        shifted(7);
        break;
    case 256:
        shifted(8);
        break;
    default:
        w = {FRACBITS, static_cast<uint32_t>(h - 1), static_cast<uint32_t>(dc_iscale)};
        f = static_cast<uint32_t>(frac);
        break;
    }
    if (!R_LitRunWide(w, count) || (count <= 2 * h && !R_LitColumnKept(dc_source, cm, h)))
        return false;
    R_WriteLitRunWide(dest, nullptr, count, f, w, R_LitColumn(dc_source, cm, h));
    return true;
}

// The opaque wall column. Without a glowing texel (no brightmap, or both
// colour maps the same row) every texel takes the first colour map: one
// lookup a pixel, with the loop's inputs in registers.
static void OpaqueColumn(pixel_t *dest, int count, fixed_t frac)
{
    const lighttable_t *const cm0 = dc_colormap[0];
    const lighttable_t *const cm1 = dc_colormap[1];
    const uint8_t *const bright = dc_brightmap;
    if (bright == nobrightmap || cm0 == cm1)
    {
        if (!WideLitRun(dest, count, frac, cm0))
            WrappedRun(dest, count, frac, [cm0](uint8_t texel) { return cm0[texel]; });
        return;
    }
    WrappedRun(dest, count, frac, [cm0, cm1, bright](uint8_t texel) { return (bright[texel] ? cm1 : cm0)[texel]; });
}

template <class Colour>
static inline void OpaqueRun(pixel_t *dest, int count, fixed_t frac, Colour colour)
{
    while (count-- > 0)
    {
        *dest++ = colour(frac);
        frac = AddWrap(frac, dc_iscale);
    }
}

// A blended run; from resolution 2 up the rows go in pairs that share one
// texel and the blend with the upper row's screen pixel.
template <class Colour, class Blend>
static inline void BlendRun(pixel_t *dest, int count, fixed_t frac, Colour colour, Blend blend)
{
    if (vid_resolution >= 2)
    {
        const fixed_t step2 = AddWrap(dc_iscale, dc_iscale);
        while (count >= 2)
        {
            const pixel_t c = blend(dest[0], colour(frac));
            dest[0] = c;
            dest[1] = c;
            dest += 2;
            count -= 2;
            frac = AddWrap(frac, step2);
        }
        if (count > 0)
        {
            dest[0] = blend(dest[0], colour(frac));
        }
        return;
    }
    while (count-- > 0)
    {
        *dest = blend(*dest, colour(frac));
        ++dest;
        frac = AddWrap(frac, dc_iscale);
    }
}

// Runs a column routine on the drawn column, or in low detail on both of
// its screen columns.
template <class Run>
static inline void Columns(bool low, Run run)
{
    const int count = dc_yh - dc_yl + 1;
    if (count <= 0)
    {
        return;
    }
    const fixed_t frac = StartFrac();
    if (low)
    {
        run(ColumnTop(2 * dc_x), count, frac);
        run(ColumnTop(2 * dc_x + 1), count, frac);
    }
    else
    {
        run(ColumnTop(dc_x), count, frac);
    }
}

// ---- Column drawers ----

static inline pixel_t LitSource(fixed_t frac)
{
    return Lit(Texel(frac));
}

static inline pixel_t TranslatedSource(fixed_t frac)
{
    const uint8_t texel = Texel(frac);
    return dc_colormap[dc_brightmap[texel] ? 1 : 0][dc_translation[texel]];
}

static inline pixel_t TranslatedPlainSource(fixed_t frac)
{
    return dc_colormap[0][dc_translation[Texel(frac)]];
}

static void DrawOpaque(bool low)
{
    const int count = dc_yh - dc_yl + 1;
    if (count <= 0)
    {
        return;
    }
    const fixed_t frac = StartFrac();
    if (!low)
    {
        OpaqueColumn(ColumnTop(dc_x), count, frac);
        return;
    }
    // Both screen columns show the same texels: draw one, copy it.
    pixel_t *left = ColumnTop(2 * dc_x);
    pixel_t *right = ColumnTop(2 * dc_x + 1);
    OpaqueColumn(left, count, frac);
    for (int i = 0; i < count; ++i)
    {
        right[i] = left[i];
    }
}

void R_DrawColumn()
{
    DrawOpaque(false);
}

void R_DrawColumnLow()
{
    DrawOpaque(true);
}

static void DrawTranslated(bool low)
{
    Columns(low, [](pixel_t *dest, int count, fixed_t frac) { OpaqueRun(dest, count, frac, TranslatedSource); });
}

void R_DrawTranslatedColumn()
{
    DrawTranslated(false);
}

void R_DrawTranslatedColumnLow()
{
    DrawTranslated(true);
}

template <class Colour, class Blend>
static void DrawBlended(bool low, Colour colour, Blend blend)
{
    Columns(low, [&](pixel_t *dest, int count, fixed_t frac) { BlendRun(dest, count, frac, colour, blend); });
}

void R_DrawTLColumn()
{
    DrawBlended(false, LitSource, R_BlendTL);
}

void R_DrawTLColumnLow()
{
    DrawBlended(true, LitSource, R_BlendTL);
}

void R_DrawAltTLColumn()
{
    DrawBlended(false, LitSource, R_BlendAltTL);
}

void R_DrawAltTLColumnLow()
{
    DrawBlended(true, LitSource, R_BlendAltTL);
}

void R_DrawExtraTLColumn()
{
    R_DrawAltTLColumn();
}

void R_DrawExtraTLColumnLow()
{
    R_DrawAltTLColumnLow();
}

void R_DrawTLAddColumn()
{
    DrawBlended(false, LitSource, R_BlendAdd);
}

void R_DrawTLAddColumnLow()
{
    DrawBlended(true, LitSource, R_BlendAdd);
}

void R_DrawTranslatedTLColumn()
{
    DrawBlended(false, TranslatedPlainSource, R_BlendTL);
}

void R_DrawTranslatedTLColumnLow()
{
    DrawBlended(true, TranslatedPlainSource, R_BlendTL);
}

static inline pixel_t NoSource(fixed_t)
{
    return 0;
}

static inline pixel_t ShadowBlend(pixel_t screen, pixel_t)
{
    return R_BlendShadow(screen);
}

void R_DrawShadowColumn()
{
    DrawBlended(false, NoSource, ShadowBlend);
}

void R_DrawShadowColumnLow()
{
    DrawBlended(true, NoSource, ShadowBlend);
}

// ---- Span drawers ----

static inline uint8_t SpanTexel(fixed_t xfrac, fixed_t yfrac)
{
    return ds_source[((yfrac >> 10) & 0xFC0) | ((xfrac >> FRACBITS) & 0x3F)];
}

void R_DrawSpan()
{
    if (ds_x2 < ds_x1)
    {
        return;
    }
    fixed_t xfrac = ds_xfrac;
    fixed_t yfrac = ds_yfrac;
    pixel_t *const row = ylookup[ds_y];
    if (frame_flip_levels())
    {
        for (int x = ds_x1; x <= ds_x2; ++x)
        {
            row[columnofs[flipviewwidth[x]]] = ds_colormap[SpanTexel(xfrac, yfrac)];
            xfrac = AddWrap(xfrac, ds_xstep);
            yfrac = AddWrap(yfrac, ds_ystep);
        }
    }
    else
    {
        // The loop's inputs in locals: a store into the frame buffer could
        // otherwise stand for a change of the screen height.
        pixel_t *dest = row + columnofs[ds_x1];
        const size_t stride = static_cast<size_t>(SCREENHEIGHT);
        const uint8_t *const source = ds_source;
        const lighttable_t *const colormap = ds_colormap;
        uint32_t ux = static_cast<uint32_t>(xfrac);
        uint32_t uy = static_cast<uint32_t>(yfrac);
        const uint32_t xstep = static_cast<uint32_t>(ds_xstep);
        const uint32_t ystep = static_cast<uint32_t>(ds_ystep);
        for (int x = ds_x1; x <= ds_x2; ++x)
        {
            *dest = colormap[source[((static_cast<fixed_t>(uy) >> 10) & 0xFC0) |
                                    ((static_cast<fixed_t>(ux) >> FRACBITS) & 0x3F)]];
            dest += stride;
            ux += xstep;
            uy += ystep;
        }
        xfrac = static_cast<fixed_t>(ux);
        yfrac = static_cast<fixed_t>(uy);
    }
    ds_xfrac = xfrac;
    ds_yfrac = yfrac;
}

void R_DrawSpanLow()
{
    if (ds_x2 < ds_x1)
    {
        return;
    }
    ds_x1 *= 2;
    ds_x2 *= 2;
    fixed_t xfrac = ds_xfrac;
    fixed_t yfrac = ds_yfrac;
    pixel_t *const row = ylookup[ds_y];
    for (int x = ds_x1; x <= ds_x2; x += 2)
    {
        const pixel_t colour = ds_colormap[SpanTexel(xfrac, yfrac)];
        row[columnofs[flipviewwidth[x]]] = colour;
        row[columnofs[flipviewwidth[x + 1]]] = colour;
        xfrac = AddWrap(xfrac, ds_xstep);
        yfrac = AddWrap(yfrac, ds_ystep);
    }
    ds_xfrac = xfrac;
    ds_yfrac = yfrac;
}
