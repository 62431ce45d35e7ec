// The shared steps of the colour translations (see v_crtable.h).
// Depends on: string helpers.

#include "v_crtable.h"

#include <initializer_list>

#include "m_misc.h"

// Supplies the arithmetic and tables for recolouring, and the gate that fills computed ranges on
// demand. The conversion takes one turn off hues from 360 up, then picks a sixth of the colour
// circle: 120 degrees at full saturation and value gives sector 2, fraction 0, so pure green.
// V_ArmRanges must come before V_FillRange has any effect, and both share the lock and the filled
// flags.
crgb_t V_HsvToRgb(float degrees, float s, float v)
{
    if (s < 0.0001f)
    {
        return {v, v, v};
    }
    if (degrees >= 360.0f)
    {
        degrees -= 360.0f;
    }
    const float h6 = degrees / 60.0f;
    const int k = static_cast<int>(h6);
    const float f = h6 - static_cast<float>(k);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (k)
    {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

void V_BuildRedTables(uint8_t red2blue[256], uint8_t red2green[256])
{
    for (int i = 0; i < 256; ++i)
    {
        red2blue[i] = static_cast<uint8_t>(i);
        red2green[i] = static_cast<uint8_t>(i);
    }
    for (int i : {44, 45, 47, 67})
    {
        red2blue[i] = 207;
        red2green[i] = 127;
    }
    // Two reds share each blue: 176 and 177 give 200, 190 and 191 give 207.
    for (int i = 176; i <= 191; ++i)
    {
        red2blue[i] = static_cast<uint8_t>(200 + (i - 176) / 2);
    }
    for (int i = 176; i <= 188; ++i)
    {
        red2green[i] = static_cast<uint8_t>(114 + (i - 176));
    }
    red2green[189] = 126;
    red2green[190] = red2green[191] = 127;
}

char *V_TranslationEscape(int number)
{
    const char escape[3] = {'~', static_cast<char>('0' + number), '\0'};
    return M_StringDuplicate(escape);
}

void V_ArmRanges(cr_fills_t *fills)
{
    std::lock_guard<std::mutex> lock(fills->lock);
    for (std::atomic<bool> &filled : fills->filled)
    {
        filled.store(false, std::memory_order_relaxed);
    }
    fills->armed = true;
}

void V_FillRange(cr_fills_t *fills, int range, void (*fill)(int range))
{
    // The acquire pairs with the release store below, so a thread that sees the flag set also sees
    // the finished range without taking the lock.
    if (range < 0 || range >= CR_MAX_COMPUTED || fills->filled[range].load(std::memory_order_acquire))
    {
        return;
    }
    std::lock_guard<std::mutex> lock(fills->lock);
    // Checked again under the lock, as another thread may have filled the range meanwhile. The
    // lock is held during fill, so fill must not ask this gate for an unfilled range.
    if (fills->armed && !fills->filled[range].load(std::memory_order_relaxed))
    {
        fill(range);
        fills->filled[range].store(true, std::memory_order_release);
    }
}
