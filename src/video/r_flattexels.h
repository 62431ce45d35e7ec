// Texel numbers of a 64x64 flat for four view rows at once (SSE2), from
// per-row fixed-point positions: the texel at column x of row y is
// ((ybase + x * ystep) >> 10 & 0xFC0) | ((xbase + x * xstep) >> 16 & 0x3F),
// in 32-bit wrapping arithmetic, as the plain per-pixel step gives it.
// Depends on: the SSE2 intrinsics only.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>

// The low 32 bits of step * x in each lane (no 32-bit lane multiply before
// SSE4.1: even and odd lanes by two 64-bit multiplies); xv holds x in
// every lane.
inline __m128i R_MulLow32(__m128i step, __m128i xv)
{
    const __m128i even = _mm_mul_epu32(step, xv);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(step, 32), xv);
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

// The texel numbers of four positions along the flat.
inline __m128i R_FlatTexelNumbers(__m128i xf, __m128i yf)
{
    return _mm_or_si128(_mm_and_si128(_mm_srli_epi32(yf, 10), _mm_set1_epi32(0xFC0)),
                        _mm_and_si128(_mm_srli_epi32(xf, 16), _mm_set1_epi32(0x3F)));
}

// Texel numbers at column x of rows y .. y + 3 into index[0 .. 3]; rows has
// arrays xbase, xstep, ybase and ystep of the view's rows.
template <typename Rows>
inline void R_FlatTexels4(const Rows &rows, int y, uint32_t x, uint32_t *index)
{
    const __m128i xv = _mm_set1_epi32(static_cast<int>(x));
    const auto load = [y](const uint32_t *a) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + y)); };
    const __m128i xf = _mm_add_epi32(load(rows.xbase), R_MulLow32(load(rows.xstep), xv));
    const __m128i yf = _mm_add_epi32(load(rows.ybase), R_MulLow32(load(rows.ystep), xv));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(index), R_FlatTexelNumbers(xf, yf));
}
#endif
