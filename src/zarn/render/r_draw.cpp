// Column and span drawers: the innermost loops of the 3D view. Each column
// drawer takes its inputs from a record (the At members, for columns drawn
// in bands on the drawing threads) or from the dc_ globals, which it
// copies into a record first; the span drawers read the ds_ globals. All
// write the column-major frame buffer through the view window tables.
// Depends on: r_main.h (window tables, view size), i_video.h, i_pal.h,
// v_video.h (shadow_alpha), r_light.h (fuzz_alpha, palette reverse lookup),
// d_settings.h (fuzz style), g_game.h (level tics), m_random.h, the options as
// the frame being drawn sees them (r_drawopts).

#include "r_draw.h"

#include <algorithm>
#include <type_traits>

#include "d_settings.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_video.h"
#include "m_random.h"
#include "r_data.h"
#include "r_drawopts.h"
#include "r_litcolumn.h"
#include "r_main.h"
#include "v_video.h"

// ---- Globals ----

const uint8_t no_brightmap[256] = {};

int dc_x;
int dc_yl;
int dc_yh;
fixed_t dc_iscale;
fixed_t dc_texturemid;
const uint8_t *dc_source;
int dc_texheight;
const lighttable_t *dc_colormap[2];
const uint8_t *dc_brightmap = no_brightmap;
const uint8_t *dc_translation;

const int fuzzoffset[FUZZTABLE] = {
    1, -1, 1, -1, 1, 1, -1, 1, 1, -1, 1, 1, 1, -1, 1, 1, 1, -1, -1, -1, -1, 1, -1, -1, 1,
    1, 1, 1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, -1, -1, -1, 1, 1, 1, 1, -1, 1, 1, -1, 1,
};
int fuzzpos;
int fuzzpos_tic;

void R_AdvanceFuzzTic()
{
    if (fuzzpos == fuzzpos_tic)
    {
        fuzzpos = (fuzzpos + 1) % FUZZTABLE;
    }
    fuzzpos_tic = fuzzpos;
}

int ds_y;
int ds_x1;
int ds_x2;
fixed_t ds_xfrac;
fixed_t ds_yfrac;
fixed_t ds_xstep;
fixed_t ds_ystep;
const uint8_t *ds_source;
const lighttable_t *ds_colormap[2];
const uint8_t *ds_brightmap = no_brightmap;

drawfunc_t colfunc = R_DrawColumn;
drawfunc_t basecolfunc = R_DrawColumn;
drawfunc_t fuzzcolfunc = R_DrawFuzzColumn;
drawfunc_t fuzzbwcolfunc = R_DrawFuzzBWColumn;
drawfunc_t transcolfunc = R_DrawTranslatedColumn;
drawfunc_t tlcolfunc = R_DrawTLColumn;
drawfunc_t tladdcolfunc = R_DrawTLAddColumn;
drawfunc_t fuzztlcolfunc = R_DrawFuzzTLColumn;
drawfunc_t transtlfuzzcolfunc = R_DrawFuzzTLTransColumn;
drawfunc_t shadowcolfunc = R_DrawShadowColumn;
drawfunc_t spanfunc = R_DrawSpan;

void R_SetDrawFuncs(int lowdetail)
{
    const bool low = lowdetail != 0;
    colfunc = basecolfunc = low ? R_DrawColumnLow : R_DrawColumn;
    fuzzcolfunc = low ? R_DrawFuzzColumnLow : R_DrawFuzzColumn;
    fuzzbwcolfunc = low ? R_DrawFuzzBWColumnLow : R_DrawFuzzBWColumn;
    transcolfunc = low ? R_DrawTranslatedColumnLow : R_DrawTranslatedColumn;
    tlcolfunc = low ? R_DrawTLColumnLow : R_DrawTLColumn;
    tladdcolfunc = low ? R_DrawTLAddColumnLow : R_DrawTLAddColumn;
    fuzztlcolfunc = low ? R_DrawFuzzTLColumnLow : R_DrawFuzzTLColumn;
    transtlfuzzcolfunc = low ? R_DrawFuzzTLTransColumnLow : R_DrawFuzzTLTransColumn;
    shadowcolfunc = low ? R_DrawShadowColumnLow : R_DrawShadowColumn;
    spanfunc = low ? R_DrawSpanLow : R_DrawSpan;
}

// ---- Shared helpers ----

// Wrapping 16.16 sums: the texture position may run past the int range on
// extreme scales and must wrap rather than overflow.
static inline fixed_t AddWrap(fixed_t a, fixed_t b)
{
    return static_cast<fixed_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

static inline fixed_t StartFrac(int yl, fixed_t texturemid, fixed_t iscale)
{
    const uint32_t rows = static_cast<uint32_t>(yl - centery);
    return AddWrap(texturemid, static_cast<fixed_t>(rows * static_cast<uint32_t>(iscale)));
}

static inline pixel_t Lit(const lighttable_t *const cm[2], const uint8_t *bright, uint8_t texel)
{
    return cm[bright[texel] ? 1 : 0][texel];
}

static inline pixel_t PaletteOf5(uint32_t r5, uint32_t g5, uint32_t b5)
{
    return pal_color[I_PALTransMap()[r5 * 1024 + g5 * 32 + b5]];
}

static inline pixel_t DarkenTrue(pixel_t c, uint32_t a)
{
    return ((((c & 0xFF00FFu) * a) >> 8) & 0xFF00FFu) | ((((c & 0xFF00u) * a) >> 8) & 0xFF00u) |
           0xFF000000u;
}

static inline pixel_t DarkenPalette(pixel_t c, uint32_t a)
{
    auto ch = [a](uint32_t v) {
        const uint32_t d = (v * a + 255) >> 8;
        return std::min<uint32_t>(31, (d + 1) >> 3);
    };
    return PaletteOf5(ch((c >> 16) & 0xFF), ch((c >> 8) & 0xFF), ch(c & 0xFF));
}

static inline pixel_t FuzzColour(pixel_t c)
{
    if (vid_truecolor)
        return DarkenTrue(c, fuzz_alpha);
    if (fixedcolormap || !colormaps_idx)
        return DarkenPalette(c, fuzz_alpha);
    const int index = std::max(0, R_ColormapIndexOfColor(c));
    return pal_color[colormaps_idx[6 * 256 + index]];
}

static inline pixel_t FuzzGray(pixel_t c)
{
    const uint32_t a = fuzz_alpha;
    const uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    if (vid_truecolor)
    {
        const uint32_t v = ((r + g + b) * a) / 768;
        return v * 0x010101u | 0xFF000000u;
    }
    const uint32_t wr = (a * 77) >> 8, wg = (a * 150) >> 8, wb = (a * 29) >> 8;
    const uint32_t g5 = (r * wr + g * wg + b * wb) >> 11;
    return PaletteOf5(g5, g5, g5);
}

// Frame columns written by a drawn column: one, or two in low detail.
struct FrameCols
{
    int count;
    int ofs[2];
};

static inline FrameCols ColumnsOf(bool low, int x)
{
    if (low)
        return {2, {columnofs[flipviewwidth[2 * x]], columnofs[flipviewwidth[2 * x + 1]]}};
    return {1, {columnofs[flipviewwidth[x]], 0}};
}

// ---- Plain and translated columns ----
// The inputs are copied into locals first: the frame stores could alias
// the dc_ globals, and the compiler would reload them for every pixel.
// When both light rows are the same, or the column has no brightmap, the
// brightmap cannot change a pixel and is not looked at.

// Writes count pixels down from dest (and dest2 in low detail), each made
// by pixel(frac), frac stepping by advance from frac0. Four rows a step,
// each of the four fractions stepped by advance4 (four steps at once): the
// same sums, wrapping exactly as one step a row, in four independent
// chains.
template <bool Low, typename Frac, typename PixelOf, typename Step, typename Step4>
static inline void WriteRun(pixel_t *dest, pixel_t *dest2, int count, Frac frac, PixelOf pixel, Step advance,
                            Step4 advance4)
{
    if (count >= 4)
    {
        Frac f0 = frac;
        Frac f1 = advance(f0);
        Frac f2 = advance(f1);
        Frac f3 = advance(f2);
        while (count >= 4)
        {
            const pixel_t p0 = pixel(f0);
            const pixel_t p1 = pixel(f1);
            const pixel_t p2 = pixel(f2);
            const pixel_t p3 = pixel(f3);
            dest[0] = p0;
            dest[1] = p1;
            dest[2] = p2;
            dest[3] = p3;
            dest += 4;
            if (Low)
            {
                dest2[0] = p0;
                dest2[1] = p1;
                dest2[2] = p2;
                dest2[3] = p3;
                dest2 += 4;
            }
            f0 = advance4(f0);
            f1 = advance4(f1);
            f2 = advance4(f2);
            f3 = advance4(f3);
            count -= 4;
        }
        frac = f0;
    }
    while (count-- > 0)
    {
        const pixel_t p = pixel(frac);
        frac = advance(frac);
        *dest++ = p;
        if (Low)
            *dest2++ = p;
    }
}

// Draws a column whose texel of fraction f is source[index(f)], with f
// stepped by advance: straight from the light rows, or from the texture
// column (h rows) lit in advance, when it is already lit or the column is
// more than twice as tall as the texture.
template <bool Low, typename Frac, typename Index, typename Step, typename Step4>
static inline void DrawTexels(const drawcolumn_t &c, pixel_t *dest, pixel_t *dest2, int count, int h, Frac frac,
                              Index index, Step advance, Step4 advance4, const litrun_t *wide = nullptr)
{
    const uint8_t *const source = c.source;
    const lighttable_t *const cm0 = c.colormap[0];
    const lighttable_t *const cm1 = c.colormap[1];
    const uint8_t *const bright = c.brightmap;
    if (cm0 == cm1 || bright == no_brightmap)
    {
        if (h > 0 && h <= LIT_COLUMN_MAX && (count > 2 * h || R_LitColumnKept(source, cm0, h)))
        {
            const pixel_t *const lit = R_LitColumn(source, cm0, h);
            if constexpr (std::is_same_v<Frac, uint32_t>)
            {
                if (wide != nullptr && R_LitRunWide(*wide, count))
                {
                    R_WriteLitRunWide(dest, Low ? dest2 : nullptr, count, frac, *wide, lit);
                    return;
                }
            }
            WriteRun<Low>(dest, dest2, count, frac, [lit, index](Frac f) { return lit[index(f)]; }, advance,
                          advance4);
        }
        else
        {
            WriteRun<Low>(dest, dest2, count, frac, [=](Frac f) { return cm0[source[index(f)]]; }, advance,
                          advance4);
        }
        return;
    }
    WriteRun<Low>(dest, dest2, count, frac,
                  [=](Frac f) {
                      const uint8_t texel = source[index(f)];
                      return (bright[texel] ? cm1 : cm0)[texel];
                  },
                  advance, advance4);
}

template <bool Low>
static void DrawColumnGeneric(const drawcolumn_t &c)
{
    if (c.yh < c.yl)
        return;
    const FrameCols cols = ColumnsOf(Low, c.x);
    const int count = c.yh - c.yl + 1;
    pixel_t *const row = ylookup[c.yl];
    pixel_t *const dest = row + cols.ofs[0];
    pixel_t *const dest2 = Low ? row + cols.ofs[1] : nullptr;
    const int h = c.texheight;
    const uint32_t step = static_cast<uint32_t>(c.iscale);
    const fixed_t start = StartFrac(c.yl, c.texturemid, c.iscale);
    const auto add_step = [step](uint32_t f) { return f + step; };
    const uint32_t step4 = 4 * step;
    const auto add_step4 = [step4](uint32_t f) { return f + step4; };

    if (h == 0)
    {
        // No wrap: the row is the signed integer part.
        DrawTexels<Low>(c, dest, dest2, count, 0, static_cast<uint32_t>(start),
                        [](uint32_t f) { return static_cast<int32_t>(f) >> FRACBITS; }, add_step, add_step4);
        return;
    }
    if ((h & (h - 1)) == 0)
    {
        // The usual heights: the fraction is kept shifted left so that its
        // row is its top bits, and a single shift gives the row (the
        // 32-bit sums wrap where the mask would).
        const auto shifted = [&](auto bits) {
            constexpr int up = FRACBITS - decltype(bits)::value;
            constexpr int down = 32 - decltype(bits)::value;
            const uint32_t ustep = step << up;
            const uint32_t ustep4 = step4 << up;
            const litrun_t wide = {down, ~0u, ustep};
            DrawTexels<Low>(c, dest, dest2, count, h, static_cast<uint32_t>(start) << up,
                            [](uint32_t f) { return f >> down; }, [ustep](uint32_t f) { return f + ustep; },
                            [ustep4](uint32_t f) { return f + ustep4; }, &wide);
        };
        switch (h)
        {
        case 64:
            shifted(std::integral_constant<int, 6>());
            return;
        case 128:
            shifted(std::integral_constant<int, 7>());
            return;
        case 256:
            shifted(std::integral_constant<int, 8>());
            return;
        default:
            break;
        }
        // Other powers of two: the mask keeps the low bits of the integer
        // part.
        const uint32_t mask = static_cast<uint32_t>(h - 1);
        const litrun_t wide = {FRACBITS, mask, step};
        DrawTexels<Low>(c, dest, dest2, count, h, static_cast<uint32_t>(start),
                        [mask](uint32_t f) { return (f >> FRACBITS) & mask; }, add_step, add_step4,
                        &wide);
        return;
    }

    // Other heights: the fraction is kept within [0, h) and wrapped by one
    // subtraction, since a step of a texture height or more is first taken
    // modulo that height.
    const int64_t H = static_cast<int64_t>(h) << FRACBITS;
    int64_t frac = start;
    frac = ((frac % H) + H) % H;
    const int64_t wstep = c.iscale >= 0 ? c.iscale % H : (H - ((-static_cast<int64_t>(c.iscale)) % H)) % H;
    const int64_t wstep4 = (4 * wstep) % H;
    if (h < 32768)
    {
        // Twice the height still fits 32 bits.
        const uint32_t uh = static_cast<uint32_t>(H);
        const auto wrap = [uh](uint32_t ustep) {
            return [uh, ustep](uint32_t f) {
                f += ustep;
                return f >= uh ? f - uh : f;
            };
        };
        DrawTexels<Low>(c, dest, dest2, count, h, static_cast<uint32_t>(frac),
                        [](uint32_t f) { return f >> FRACBITS; }, wrap(static_cast<uint32_t>(wstep)),
                        wrap(static_cast<uint32_t>(wstep4)));
        return;
    }
    const auto wrap = [H](int64_t s) {
        return [H, s](int64_t f) {
            f += s;
            return f >= H ? f - H : f;
        };
    };
    DrawTexels<Low>(c, dest, dest2, count, 0, frac, [](int64_t f) { return f >> FRACBITS; }, wrap(wstep), wrap(wstep4));
}

static drawcolumn_t ColumnInputs(columnfunc_t draw)
{
    return {draw,      dc_source,     {dc_colormap[0], dc_colormap[1]},
            dc_brightmap, dc_iscale, dc_texturemid, dc_texheight, dc_x, dc_yl, dc_yh, dc_translation, &fuzzpos};
}

void R_SetColumnInputs(const drawcolumn_t &c)
{
    dc_source = c.source;
    dc_colormap[0] = c.colormap[0];
    dc_colormap[1] = c.colormap[1];
    dc_brightmap = c.brightmap;
    dc_iscale = c.iscale;
    dc_texturemid = c.texturemid;
    dc_texheight = c.texheight;
    dc_x = c.x;
    dc_yl = c.yl;
    dc_yh = c.yh;
    dc_translation = c.translation;
}

void R_DrawColumnAt(const drawcolumn_t &c)
{
    DrawColumnGeneric<false>(c);
}

void R_DrawColumnLowAt(const drawcolumn_t &c)
{
    DrawColumnGeneric<true>(c);
}

void R_DrawColumn()
{
    DrawColumnGeneric<false>(ColumnInputs(R_DrawColumnAt));
}

void R_DrawColumnLow()
{
    DrawColumnGeneric<true>(ColumnInputs(R_DrawColumnLowAt));
}

template <bool Low>
static void DrawTranslatedGeneric(const drawcolumn_t &c)
{
    if (c.yh < c.yl)
        return;
    const FrameCols cols = ColumnsOf(Low, c.x);
    pixel_t *const row = ylookup[c.yl];
    const uint8_t *const source = c.source;
    const uint8_t *const translation = c.translation;
    const lighttable_t *const cm0 = c.colormap[0];
    const lighttable_t *const cm1 = c.colormap[1];
    const uint8_t *const bright = c.brightmap;
    const uint32_t step = static_cast<uint32_t>(c.iscale);
    WriteRun<Low>(row + cols.ofs[0], Low ? row + cols.ofs[1] : nullptr, c.yh - c.yl + 1,
                  static_cast<uint32_t>(StartFrac(c.yl, c.texturemid, c.iscale)),
                  [=](uint32_t f) {
                      const uint8_t texel = source[static_cast<int32_t>(f) >> FRACBITS];
                      return (bright[texel] ? cm1 : cm0)[translation[texel]];
                  },
                  [step](uint32_t f) { return f + step; }, [step](uint32_t f) { return f + 4 * step; });
}

void R_DrawTranslatedColumnAt(const drawcolumn_t &c)
{
    DrawTranslatedGeneric<false>(c);
}

void R_DrawTranslatedColumnLowAt(const drawcolumn_t &c)
{
    DrawTranslatedGeneric<true>(c);
}

void R_DrawTranslatedColumn()
{
    DrawTranslatedGeneric<false>(ColumnInputs(R_DrawTranslatedColumnAt));
}

void R_DrawTranslatedColumnLow()
{
    DrawTranslatedGeneric<true>(ColumnInputs(R_DrawTranslatedColumnLowAt));
}

// ---- Blending columns ----
// BlendPixel makes the new pixel from the frame pixel and the texture
// position. At vid_resolution 2 and above rows go in pairs: one texel and
// one blend per pair, written into both rows.

enum class Blend
{
    TL,
    TLAdd,
    FuzzTL,
    FuzzTLTrans,
    Shadow,
};

// The colour path is a template argument, chosen once per column, and the
// inputs are read into a record once: no global is read per pixel.
struct blend_inputs_t
{
    const uint8_t *source;
    const lighttable_t *cm0;
    const lighttable_t *cm1;
    const uint8_t *bright;
    const uint8_t *translation;
};

template <bool TC>
static inline pixel_t BlendQuarterT(pixel_t bg, pixel_t fg)
{
    if constexpr (!TC)
    {
        const uint32_t r = ((bg >> 16) & 0xFF) + 3 * ((fg >> 16) & 0xFF);
        const uint32_t g = ((bg >> 8) & 0xFF) + 3 * ((fg >> 8) & 0xFF);
        const uint32_t b = (bg & 0xFF) + 3 * (fg & 0xFF);
        return PaletteOf5(r >> 5, g >> 5, b >> 5);
    }
    else
    {
        const uint32_t rb = (((bg & 0xFF00FFu) + 3 * (fg & 0xFF00FFu)) >> 2) & 0xFF00FFu;
        const uint32_t g = (((bg & 0xFF00u) + 3 * (fg & 0xFF00u)) >> 2) & 0xFF00u;
        return rb | g | 0xFF000000u;
    }
}

template <bool TC>
static inline pixel_t BlendAddT(pixel_t bg, pixel_t fg)
{
    const uint32_t br = (bg >> 16) & 0xFF, bgc = (bg >> 8) & 0xFF, bb = bg & 0xFF;
    const uint32_t fr = (fg >> 16) & 0xFF, fgc = (fg >> 8) & 0xFF, fb = fg & 0xFF;
    if constexpr (!TC)
    {
        return PaletteOf5(additive_lut_8[br * 256 + fr] >> 3, additive_lut_8[bgc * 256 + fgc] >> 3,
                          additive_lut_8[bb * 256 + fb] >> 3);
    }
    else
    {
        return 0xFF000000u | (static_cast<uint32_t>(additive_lut_32[br + fr]) << 16) |
               (static_cast<uint32_t>(additive_lut_32[bgc + fgc]) << 8) | additive_lut_32[bb + fb];
    }
}

template <Blend B, bool TC>
static inline pixel_t BlendPixel(const blend_inputs_t &in, uint32_t alpha, pixel_t bg, fixed_t frac)
{
    if constexpr (B == Blend::Shadow)
    {
        (void)in;
        (void)frac;
        return TC ? DarkenTrue(bg, alpha) : DarkenPalette(bg, alpha);
    }
    else
    {
        (void)alpha;
        const uint8_t texel = in.source[frac >> FRACBITS];
        const pixel_t lit = (in.bright[texel] ? in.cm1 : in.cm0)[texel];
        if constexpr (B == Blend::TL)
            return BlendQuarterT<TC>(bg, lit);
        else if constexpr (B == Blend::TLAdd)
            return BlendAddT<TC>(bg, lit);
        else if constexpr (B == Blend::FuzzTL)
            return BlendQuarterT<TC>(lit, bg);
        else
            return BlendQuarterT<TC>(in.cm0[in.translation[texel]], bg);
    }
}

template <Blend B, bool Low, bool TC>
static void DrawBlendColumn(const drawcolumn_t &c)
{
    const FrameCols cols = ColumnsOf(Low, c.x);
    pixel_t *row = ylookup[c.yl];
    const int count = c.yh - c.yl + 1;
    fixed_t frac = StartFrac(c.yl, c.texturemid, c.iscale);
    const int pair = vid_resolution >= 2 ? 2 : 1;
    const fixed_t step = static_cast<fixed_t>(static_cast<uint32_t>(c.iscale) * static_cast<uint32_t>(pair));
    const blend_inputs_t in = {c.source, c.colormap[0], c.colormap[1], c.brightmap, c.translation};
    const uint32_t alpha = shadow_alpha;
    for (int i = 0; i < count; i += pair)
    {
        const int rows = std::min(pair, count - i);
        for (int k = 0; k < cols.count; ++k)
        {
            pixel_t *p = row + cols.ofs[k] + i;
            const pixel_t v = BlendPixel<B, TC>(in, alpha, p[0], frac);
            for (int j = 0; j < rows; ++j)
                p[j] = v;
        }
        frac = AddWrap(frac, step);
    }
}

template <Blend B, bool Low>
static void DrawBlendGeneric(const drawcolumn_t &c)
{
    if (c.yh < c.yl)
        return;
    if (vid_truecolor)
        DrawBlendColumn<B, Low, true>(c);
    else
        DrawBlendColumn<B, Low, false>(c);
}

// The record member and the dc_ member of each blending drawer.
#define BLEND_DRAWERS(name, blend, low)                                   \
    void name##At(const drawcolumn_t &c)                                  \
    {                                                                     \
        DrawBlendGeneric<blend, low>(c);                                  \
    }                                                                     \
    void name()                                                           \
    {                                                                     \
        DrawBlendGeneric<blend, low>(ColumnInputs(name##At));             \
    }

BLEND_DRAWERS(R_DrawTLColumn, Blend::TL, false)
BLEND_DRAWERS(R_DrawTLColumnLow, Blend::TL, true)
BLEND_DRAWERS(R_DrawTLAddColumn, Blend::TLAdd, false)
BLEND_DRAWERS(R_DrawTLAddColumnLow, Blend::TLAdd, true)
BLEND_DRAWERS(R_DrawFuzzTLColumn, Blend::FuzzTL, false)
BLEND_DRAWERS(R_DrawFuzzTLColumnLow, Blend::FuzzTL, true)
BLEND_DRAWERS(R_DrawFuzzTLTransColumn, Blend::FuzzTLTrans, false)
BLEND_DRAWERS(R_DrawFuzzTLTransColumnLow, Blend::FuzzTLTrans, true)
BLEND_DRAWERS(R_DrawShadowColumn, Blend::Shadow, false)
BLEND_DRAWERS(R_DrawShadowColumnLow, Blend::Shadow, true)
#undef BLEND_DRAWERS

// ---- Fuzz ----

// The pixel `rows` rows from frame index p, following the frame-buffer
// bounds rule: before the start reads SCREENHEIGHT - 1 further on instead;
// at or past the end gives -1 (leave the pixel alone).
static inline ptrdiff_t FuzzSource(ptrdiff_t p, int rows)
{
    ptrdiff_t s = p + rows;
    if (s < 0)
        s = p + SCREENHEIGHT - 1;
    if (s >= SCREENAREA)
        return -1;
    return s;
}

static inline void FuzzAdvance(int &fuzzpos, bool rerandom)
{
    if (++fuzzpos == FUZZTABLE)
        fuzzpos = rerandom ? MK_Random() % (FUZZTABLE - 1) : 0;
}

// Draw false: only advances the table position as drawing would.
template <bool Low, bool Gray, bool Draw = true>
static void DrawFuzzGeneric(const drawcolumn_t &c)
{
    const int dc_x = c.x;
    const int dc_yl = c.yl;
    int dc_yh = c.yh;
    int &fuzzpos = *c.fuzzpos;
    bool cutoff = false;
    if (dc_yh == viewheight - 1)
    {
        dc_yh = viewheight - 2;
        cutoff = true;
    }
    if (dc_yh < dc_yl)
        return;

    const int r = vid_resolution;
    const bool block = r >= 2 && (Gray || frame_improved_fuzz() <= 3);
    const bool rerandom = !Gray && frame_improved_fuzz() == 1 && realleveltime > oldleveltime;
    pixel_t *const fb = I_VideoBuffer;
    auto colour = [](pixel_t c) { return Gray ? FuzzGray(c) : FuzzColour(c); };

    // Frame columns drawn and their width.
    int x0 = 0;
    int width = 1;
    int ofs[2];
    int ncols = 1;
    if (block)
    {
        int fc;
        if (!Low)
        {
            if (dc_x % r != 0)
                return;
            fc = dc_x;
        }
        else if ((2 * dc_x) % r == 0)
            fc = 2 * dc_x;
        else if ((2 * dc_x + 1) % r == 0)
            fc = 2 * dc_x + 1;
        else
            return;
        x0 = flipviewwidth[fc];
        width = std::min(r, scaledviewwidth - x0);
        if (width <= 0)
            return;
        ofs[0] = columnofs[x0];
    }
    else
    {
        const FrameCols cols = ColumnsOf(Low, dc_x);
        ncols = cols.count;
        ofs[0] = cols.ofs[0];
        ofs[1] = cols.ofs[1];
    }

    if (block)
    {
        int y = dc_yl;
        int rows = r - (dc_yl % r);
        while (y <= dc_yh)
        {
            rows = std::min(rows, dc_yh - y + 1);
            if constexpr (Draw)
            {
                pixel_t *top = ylookup[y] + ofs[0];
                const ptrdiff_t s = FuzzSource(top - fb, fuzzoffset[fuzzpos]);
                if (s >= 0)
                {
                    const pixel_t v = colour(fb[s]);
                    for (int c = 0; c < width; ++c)
                        for (int k = 0; k < rows; ++k)
                            top[c * SCREENHEIGHT + k] = v;
                }
            }
            FuzzAdvance(fuzzpos, rerandom);
            y += rows;
            rows = r;
        }
    }
    else
    {
        for (int y = dc_yl; y <= dc_yh; ++y)
        {
            for (int c = 0; Draw && c < ncols; ++c)
            {
                pixel_t *p = ylookup[y] + ofs[c];
                const ptrdiff_t s = FuzzSource(p - fb, fuzzoffset[fuzzpos]);
                if (s >= 0)
                    *p = colour(fb[s]);
            }
            FuzzAdvance(fuzzpos, rerandom);
        }
    }

    if (Draw && cutoff)
    {
        // The last row of the view copies itself or the row above, never
        // the row below the view.
        const int y = dc_yh + 1;
        const int rows = (fuzzoffset[fuzzpos] - 1) / 2;
        const int n = block ? width : ncols;
        for (int c = 0; c < n; ++c)
        {
            pixel_t *p = ylookup[y] + (block ? ofs[0] + c * SCREENHEIGHT : ofs[c]);
            const ptrdiff_t s = FuzzSource(p - fb, rows);
            if (s >= 0)
                *p = colour(fb[s]);
        }
    }
}

// The dc_ members also lower dc_yh when it is the view's last row.
#define FUZZ_DRAWERS(name, low, gray)                                     \
    void name##At(const drawcolumn_t &c)                                  \
    {                                                                     \
        DrawFuzzGeneric<low, gray>(c);                                    \
    }                                                                     \
    void name()                                                           \
    {                                                                     \
        const drawcolumn_t c = ColumnInputs(name##At);                    \
        if (dc_yh == viewheight - 1)                                      \
            dc_yh = viewheight - 2;                                       \
        DrawFuzzGeneric<low, gray>(c);                                    \
    }

FUZZ_DRAWERS(R_DrawFuzzColumn, false, false)
FUZZ_DRAWERS(R_DrawFuzzColumnLow, true, false)
FUZZ_DRAWERS(R_DrawFuzzBWColumn, false, true)
FUZZ_DRAWERS(R_DrawFuzzBWColumnLow, true, true)
#undef FUZZ_DRAWERS

columnfunc_t R_FuzzCounter(columnfunc_t f)
{
    if (f == R_DrawFuzzColumnAt)
        return [](const drawcolumn_t &c) { DrawFuzzGeneric<false, false, false>(c); };
    if (f == R_DrawFuzzColumnLowAt)
        return [](const drawcolumn_t &c) { DrawFuzzGeneric<true, false, false>(c); };
    if (f == R_DrawFuzzBWColumnAt)
        return [](const drawcolumn_t &c) { DrawFuzzGeneric<false, true, false>(c); };
    if (f == R_DrawFuzzBWColumnLowAt)
        return [](const drawcolumn_t &c) { DrawFuzzGeneric<true, true, false>(c); };
    return nullptr;
}

int R_FuzzAnchorColumn(int x)
{
    const int r = vid_resolution;
    if (r < 2)
        return -1;
    const bool low = detailshift != 0;
    int fc;
    if (!low)
    {
        if (x % r != 0)
            return -1;
        fc = x;
    }
    else if ((2 * x) % r == 0)
        fc = 2 * x;
    else if ((2 * x + 1) % r == 0)
        fc = 2 * x + 1;
    else
        return -1;
    return flipviewwidth[fc];
}

columnfunc_t R_RecordDrawer(drawfunc_t f)
{
    static const struct
    {
        drawfunc_t f;
        columnfunc_t at;
    } pairs[] = {
        {R_DrawColumn, R_DrawColumnAt},
        {R_DrawColumnLow, R_DrawColumnLowAt},
        {R_DrawTranslatedColumn, R_DrawTranslatedColumnAt},
        {R_DrawTranslatedColumnLow, R_DrawTranslatedColumnLowAt},
        {R_DrawTLColumn, R_DrawTLColumnAt},
        {R_DrawTLColumnLow, R_DrawTLColumnLowAt},
        {R_DrawTLAddColumn, R_DrawTLAddColumnAt},
        {R_DrawTLAddColumnLow, R_DrawTLAddColumnLowAt},
        {R_DrawFuzzTLColumn, R_DrawFuzzTLColumnAt},
        {R_DrawFuzzTLColumnLow, R_DrawFuzzTLColumnLowAt},
        {R_DrawFuzzTLTransColumn, R_DrawFuzzTLTransColumnAt},
        {R_DrawFuzzTLTransColumnLow, R_DrawFuzzTLTransColumnLowAt},
        {R_DrawShadowColumn, R_DrawShadowColumnAt},
        {R_DrawShadowColumnLow, R_DrawShadowColumnLowAt},
        {R_DrawFuzzColumn, R_DrawFuzzColumnAt},
        {R_DrawFuzzColumnLow, R_DrawFuzzColumnLowAt},
        {R_DrawFuzzBWColumn, R_DrawFuzzBWColumnAt},
        {R_DrawFuzzBWColumnLow, R_DrawFuzzBWColumnLowAt},
    };
    for (const auto &p : pairs)
    {
        if (p.f == f)
            return p.at;
    }
    return nullptr;
}

bool R_IsFuzzDrawer(columnfunc_t f)
{
    return f == R_DrawFuzzColumnAt || f == R_DrawFuzzColumnLowAt || f == R_DrawFuzzBWColumnAt
           || f == R_DrawFuzzBWColumnLowAt;
}

// ---- Spans ----

template <bool Low>
static void DrawSpanGeneric()
{
    if (ds_x2 < ds_x1)
        return;
    pixel_t *row = ylookup[ds_y];
    uint32_t xfrac = static_cast<uint32_t>(ds_xfrac);
    uint32_t yfrac = static_cast<uint32_t>(ds_yfrac);
    const uint32_t xstep = static_cast<uint32_t>(ds_xstep);
    const uint32_t ystep = static_cast<uint32_t>(ds_ystep);
    for (int x = ds_x1; x <= ds_x2; ++x)
    {
        const unsigned spot = (((yfrac >> 16) & 63) << 6) | ((xfrac >> 16) & 63);
        const uint8_t texel = ds_source[spot];
        const pixel_t p = Lit(ds_colormap, ds_brightmap, texel);
        if (Low)
        {
            row[columnofs[flipviewwidth[2 * x]]] = p;
            row[columnofs[flipviewwidth[2 * x + 1]]] = p;
        }
        else
        {
            row[columnofs[flipviewwidth[x]]] = p;
        }
        xfrac += xstep;
        yfrac += ystep;
    }
}

void R_DrawSpan()
{
    DrawSpanGeneric<false>();
}

void R_DrawSpanLow()
{
    DrawSpanGeneric<true>();
}
