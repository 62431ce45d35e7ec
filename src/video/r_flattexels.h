// Texel numbers of a 64x64 flat for four view rows at once (SSE2), from
// per-row fixed-point positions: the texel at column x of row y is
// ((ybase + x * ystep) >> 10 & 0xFC0) | ((xbase + x * xstep) >> 16 & 0x3F),
// in 32-bit wrapping arithmetic, as the plain per-pixel step gives it.
// On processors with AVX2 a column run takes eight rows a step.
// Depends on: the SSE2 and AVX2 intrinsics only.
#pragma once

#include <cstdint>

// Nonzero: flat column runs work out eight rows of texel numbers a step
// (AVX2); set at start-up from what the processor has. Tests clear it to
// draw with the four-row steps every x86-64 processor has.
extern int r_flat_wide_rows;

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

#if defined(__x86_64__)
#include <immintrin.h>

// Eight row values from a (any alignment).
__attribute__((target("avx2"))) inline __m256i R_Load8(const uint32_t *a)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(a));
}

// The texel numbers of eight positions along the flat.
__attribute__((target("avx2"))) inline __m256i R_FlatTexelNumbers8(__m256i xf, __m256i yf)
{
    return _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(yf, 10), _mm256_set1_epi32(0xFC0)),
                           _mm256_and_si256(_mm256_srli_epi32(xf, 16), _mm256_set1_epi32(0x3F)));
}

// Rows y .. y + n - 1 of column x, eight rows a step: put(k, texel) gets
// the texel of row y + k. One multiply per axis gives eight rows' texel
// numbers, which stay in a register while the texels are read.
template <typename Rows, typename Put>
__attribute__((target("avx2"))) inline void R_FlatRunWide(const Rows &rows, int y, int n, uint32_t x,
                                                          const uint8_t *src, const Put &put)
{
    const __m256i xv = _mm256_set1_epi32(static_cast<int>(x));
    int k = 0;
    for (; k + 8 <= n; k += 8)
    {
        const int r = y + k;
        const __m256i xf = _mm256_add_epi32(R_Load8(rows.xbase + r), _mm256_mullo_epi32(R_Load8(rows.xstep + r), xv));
        const __m256i yf = _mm256_add_epi32(R_Load8(rows.ybase + r), _mm256_mullo_epi32(R_Load8(rows.ystep + r), xv));
        // The numbers leave the register two at a time, each pair split in
        // a general register: fewer moves than one lane at a time.
        const __m256i t = R_FlatTexelNumbers8(xf, yf);
        const __m128i lo = _mm256_castsi256_si128(t);
        const __m128i hi = _mm256_extracti128_si256(t, 1);
        const uint64_t q0 = static_cast<uint64_t>(_mm_cvtsi128_si64(lo));
        const uint64_t q1 = static_cast<uint64_t>(_mm_extract_epi64(lo, 1));
        const uint64_t q2 = static_cast<uint64_t>(_mm_cvtsi128_si64(hi));
        const uint64_t q3 = static_cast<uint64_t>(_mm_extract_epi64(hi, 1));
        put(k, src[static_cast<uint32_t>(q0)]);
        put(k + 1, src[q0 >> 32]);
        put(k + 2, src[static_cast<uint32_t>(q1)]);
        put(k + 3, src[q1 >> 32]);
        put(k + 4, src[static_cast<uint32_t>(q2)]);
        put(k + 5, src[q2 >> 32]);
        put(k + 6, src[static_cast<uint32_t>(q3)]);
        put(k + 7, src[q3 >> 32]);
    }
    for (; k < n; ++k)
    {
        const uint32_t xf = rows.xbase[y + k] + x * rows.xstep[y + k];
        const uint32_t yf = rows.ybase[y + k] + x * rows.ystep[y + k];
        put(k, src[((yf >> 10) & 0xFC0) | ((xf >> 16) & 0x3F)]);
    }
}
#endif
