// The head a rectangle lies on, and a window fitted into an area (see
// i_windowfit.h).
// Depends on: SDL2.

#include "i_windowfit.h"

#include <algorithm>
#include <cstdint>

// The squared distance from the rectangle's centre to the head: 0 inside.
static int64_t DistanceToHead(const SDL_Rect &near, const SDL_Rect &head)
{
    // The centre is taken in 64 bits, so adding half the size to a large coordinate cannot
    // overflow.
    const int64_t cx = static_cast<int64_t>(near.x) + near.w / 2;
    const int64_t cy = static_cast<int64_t>(near.y) + near.h / 2;
    // A head covers head.x up to but not including head.x + head.w, hence the + 1: with x 0 and w
    // 1920, a centre at 1919 gives 0 and one at 1920 gives 1.
    const int64_t dx = cx < head.x ? head.x - cx : cx >= static_cast<int64_t>(head.x) + head.w ? cx - head.x - head.w + 1 : 0;
    const int64_t dy = cy < head.y ? head.y - cy : cy >= static_cast<int64_t>(head.y) + head.h ? cy - head.y - head.h + 1 : 0;
    return dx * dx + dy * dy;
}

// Returns the index of the head sharing the largest area with the rectangle, or of the one nearest
// its centre when none overlaps; the earlier head wins a tie, and an empty list gives -1.
int I_HeadOf(const SDL_Rect &near, const std::vector<SDL_Rect> &heads)
{
    int best = -1;
    int64_t best_overlap = 0;
    int64_t best_distance = 0;
    for (size_t i = 0; i < heads.size(); ++i)
    {
        SDL_Rect inside;
        const int64_t overlap = SDL_IntersectRect(&near, &heads[i], &inside) == SDL_TRUE
                                    ? static_cast<int64_t>(inside.w) * inside.h
                                    : 0;
        const int64_t distance = DistanceToHead(near, heads[i]);
        if (best < 0 || overlap > best_overlap || (overlap == best_overlap && overlap == 0 && distance < best_distance))
        {
            best = static_cast<int>(i);
            best_overlap = overlap;
            best_distance = distance;
        }
    }
    return best;
}

void I_FitIntoArea(const SDL_Rect &area, const window_frame_t &frame, SDL_Rect *rect)
{
    // At least 1, so the clamps and divisions below hold even when the frame is larger than the
    // area.
    const int room_w = std::max(1, area.w - frame.left - frame.right);
    const int room_h = std::max(1, area.h - frame.top - frame.bottom);
    if (rect->w > room_w || rect->h > room_h)
    {
        // The larger of the two reductions, so both sides fit.
        if (static_cast<int64_t>(rect->w) * room_h > static_cast<int64_t>(rect->h) * room_w)
        {
            // Height first, since it needs the old width: 1600x1200 in a 1000x900 room becomes 750
            // high, then 1000 wide.
            rect->h = std::max(1, static_cast<int>(static_cast<int64_t>(rect->h) * room_w / rect->w));
            rect->w = room_w;
        }
        else
        {
            rect->w = std::max(1, static_cast<int>(static_cast<int64_t>(rect->w) * room_h / rect->h));
            rect->h = room_h;
        }
    }
    const int left = area.x + frame.left;
    const int top = area.y + frame.top;
    if (rect->x == WINDOW_NO_PLACE || rect->y == WINDOW_NO_PLACE)
    {
        rect->x = left + (room_w - rect->w) / 2;
        rect->y = top + (room_h - rect->h) / 2;
        return;
    }
    // The size fits the room by now, so the upper bound is never below the lower one, as
    // std::clamp requires.
    rect->x = std::clamp(rect->x, left, left + room_w - rect->w);
    rect->y = std::clamp(rect->y, top, top + room_h - rect->h);
}

bool I_SettingsHavePlace(int x, int y)
{
    // A window saved exactly at 0, 0 therefore counts as having no place, while 0, 50 is kept.
    return x != 0 || y != 0;
}

SDL_Rect I_SavedWindowRect(int x, int y, int w, int h)
{
    if (!I_SettingsHavePlace(x, y))
    {
        // I_FitIntoArea centres a rectangle marked this way.
        return {WINDOW_NO_PLACE, WINDOW_NO_PLACE, w, h};
    }
    return {x, y, w, h};
}
