// Texture columns lit in advance; see r_litcolumn.h.
// Depends on: the AVX-512 intrinsics (x86-64 only).

#include "r_litcolumn.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace
{

// The last texture column a thread lit, kept for the next column. Valid
// only in the frame it was made in.
struct lit_column_t
{
    const uint8_t *source = nullptr;
    const pixel_t *cm = nullptr;
    int h = 0;
    unsigned frame = 0;
    pixel_t lit[LIT_COLUMN_MAX + 16];  // the first 16 rows repeated past the height
};
thread_local lit_column_t litcolumn;
unsigned litframe = 1;

}  // namespace

bool R_LitColumnKept(const uint8_t *source, const pixel_t *cm, int h)
{
    const lit_column_t &lc = litcolumn;
    return lc.source == source && lc.cm == cm && lc.h == h && lc.frame == litframe;
}

const pixel_t *R_LitColumn(const uint8_t *source, const pixel_t *cm, int h)
{
    lit_column_t &lc = litcolumn;
    if (!R_LitColumnKept(source, cm, h))
    {
        // Four texels a load (the first in the low byte on x86-64); the lit
        // column is no light row, which the restrict-qualified pointers
        // tell the compiler.
        pixel_t *__restrict lit = lc.lit;
        const pixel_t *__restrict row = cm;
        int i = 0;
        for (; i + 4 <= h; i += 4)
        {
            uint32_t four;
            memcpy(&four, source + i, sizeof four);
            lit[i] = row[four & 0xFF];
            lit[i + 1] = row[(four >> 8) & 0xFF];
            lit[i + 2] = row[(four >> 16) & 0xFF];
            lit[i + 3] = row[four >> 24];
        }
        for (; i < h; ++i)
            lit[i] = row[source[i]];
        // The repeated rows: a counter that wraps, not a division a row.
        for (int j = 0, k = 0; j < 16; ++j)
        {
            lit[h + j] = lit[k];
            k = k + 1 == h ? 0 : k + 1;
        }
        lc.source = source;
        lc.cm = cm;
        lc.h = h;
        lc.frame = litframe;
    }
    return lc.lit;
}

void R_ForgetLitColumns()
{
    ++litframe;
}

#if defined(__x86_64__)
int r_wall_wide_runs = __builtin_cpu_supports("avx512f") ? 1 : 0;

// GCC's AVX-512 headers fill unused lanes from a value it takes for
// uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// Sixteen rows whose fractions are in fv: their texture rows lie within
// sixteen rows from the first lane's (wrapping at the height), so they are
// picked out of the sixteen lit rows from there, which the lit column
// repeats past its end to allow.
__attribute__((target("avx512f"), always_inline)) static inline void LitSixteen(
    __m512i fv, __m512i mask, __m128i shift, const pixel_t *lit, __mmask16 keep, pixel_t *to, pixel_t *to2)
{
    const __m512i row = _mm512_and_si512(_mm512_srl_epi32(fv, shift), mask);
    const uint32_t first = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm512_castsi512_si128(row)));
    const __m512i ahead = _mm512_and_si512(_mm512_sub_epi32(row, _mm512_set1_epi32(static_cast<int>(first))), mask);
    const __m512i p = _mm512_permutexvar_epi32(ahead, _mm512_loadu_si512(lit + first));
    _mm512_mask_storeu_epi32(to, keep, p);
    if (to2 != nullptr)
        _mm512_mask_storeu_epi32(to2, keep, p);
}

// Lane k holds f + k * step, the same 32-bit sum the one-row steps reach.
__attribute__((target("avx512f"))) void R_WriteLitRunWide(pixel_t *dest, pixel_t *dest2, int count, uint32_t f,
                                                          const litrun_t &w, const pixel_t *lit)
{
    const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __m512i fv = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int>(f)),
                                  _mm512_mullo_epi32(_mm512_set1_epi32(static_cast<int>(w.step)), lane));
    const __m512i step16 = _mm512_set1_epi32(static_cast<int>(w.step * 16u));
    const __m512i mask = _mm512_set1_epi32(static_cast<int>(w.mask));
    const __m128i shift = _mm_cvtsi32_si128(w.shift);
    for (; count >= 16; count -= 16)
    {
        LitSixteen(fv, mask, shift, lit, 0xFFFF, dest, dest2);
        dest += 16;
        if (dest2 != nullptr)
            dest2 += 16;
        fv = _mm512_add_epi32(fv, step16);
    }
    if (count > 0)
        LitSixteen(fv, mask, shift, lit, static_cast<__mmask16>((1u << count) - 1), dest, dest2);
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#else
int r_wall_wide_runs = 0;

void R_WriteLitRunWide(pixel_t *, pixel_t *, int, uint32_t, const litrun_t &, const pixel_t *)
{
}
#endif
