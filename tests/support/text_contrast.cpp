// Contrast of drawn words with what lies around them (see text_contrast.h).

#include "text_contrast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{

// Undoes the sRGB curve for one channel of 0 to 255, giving 0 to 1: 128 becomes 0.502, takes the
// power branch and ends near 0.216.
double Linear(unsigned channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

// The weights add up to 1, so the result runs from 0 for black to 1 for white; bits above the
// lower 24 are ignored.
double RelativeLuminance(pixel_t pixel)
{
    return 0.2126 * Linear((pixel >> 16) & 0xFF) + 0.7152 * Linear((pixel >> 8) & 0xFF) +
           0.0722 * Linear(pixel & 0xFF);
}

// The order of the two luminances does not matter. The 0.05 keeps the divisor above zero: white on
// black gives 1.05 / 0.05 = 21, the highest ratio.
double ContrastRatio(double l1, double l2)
{
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

// Both vectors must hold at least width x height entries. Groups come in the order the scan,
// column by column, meets their first pixel.
std::vector<text_group_t> TextGroups(const std::vector<pixel_t> &frame, const std::vector<bool> &drawn,
                                     int width, int height)
{
    // Pixels lie column after column: at height 200, the pixel 3,5 has index 605.
    auto at = [height](int x, int y) { return static_cast<size_t>(x) * height + y; };
    std::vector<bool> seen(drawn.size());
    std::vector<text_group_t> groups;
    for (int x = 0; x < width; ++x)
    {
        for (int y = 0; y < height; ++y)
        {
            if (!drawn[at(x, y)] || seen[at(x, y)])
            {
                continue;
            }
            // Flood the group, then gather the undrawn pixels round it.
            std::vector<std::pair<int, int>> stack = {{x, y}}, members;
            // Marked when pushed, not when popped, so a pixel with several drawn neighbours enters
            // the stack, and the member count, only once.
            seen[at(x, y)] = true;
            while (!stack.empty())
            {
                const auto [px, py] = stack.back();
                stack.pop_back();
                members.push_back({px, py});
                // Diagonal neighbours join a group too.
                for (int dx = -1; dx <= 1; ++dx)
                {
                    for (int dy = -1; dy <= 1; ++dy)
                    {
                        const int nx = px + dx, ny = py + dy;
                        if (nx >= 0 && ny >= 0 && nx < width && ny < height && drawn[at(nx, ny)] &&
                            !seen[at(nx, ny)])
                        {
                            seen[at(nx, ny)] = true;
                            stack.push_back({nx, ny});
                        }
                    }
                }
            }
            text_group_t g{x, y, x, y, static_cast<int>(members.size()), 0, x, y, 0};
            struct member_t
            {
                double lum;
                int x, y;
            };
            std::vector<member_t> lums;
            // Made anew for each group: an undrawn pixel touching several members counts once, yet
            // one between two groups counts for both.
            std::vector<bool> ring(drawn.size());
            std::vector<double> around;
            for (const auto &[px, py] : members)
            {
                g.x0 = std::min(g.x0, px);
                g.x1 = std::max(g.x1, px);
                g.y0 = std::min(g.y0, py);
                g.y1 = std::max(g.y1, py);
                lums.push_back({RelativeLuminance(frame[at(px, py)]), px, py});
                for (int dx = -1; dx <= 1; ++dx)
                {
                    for (int dy = -1; dy <= 1; ++dy)
                    {
                        const int nx = px + dx, ny = py + dy;
                        if (nx >= 0 && ny >= 0 && nx < width && ny < height && !drawn[at(nx, ny)] &&
                            !ring[at(nx, ny)])
                        {
                            ring[at(nx, ny)] = true;
                            around.push_back(RelativeLuminance(frame[at(nx, ny)]));
                        }
                    }
                }
            }
            // The position travels with the luminance, so the median names a real pixel whose
            // colour can be reported. With four members the third darkest is taken.
            std::nth_element(lums.begin(), lums.begin() + lums.size() / 2, lums.end(),
                             [](const member_t &a, const member_t &b) { return a.lum < b.lum; });
            const member_t &median = lums[lums.size() / 2];
            const double text = median.lum;
            g.colour = frame[at(median.x, median.y)];
            g.colour_x = median.x;
            g.colour_y = median.y;
            std::vector<double> ratios;
            for (double l : around)
            {
                ratios.push_back(ContrastRatio(text, l));
            }
            std::sort(ratios.begin(), ratios.end());
            // The tenth-lowest share, not the minimum, decides: of 50 ratios the sixth lowest
            // counts, and below ten the lowest. A group with nothing undrawn round it gets 21.
            g.ratio = ratios.empty() ? 21 : ratios[ratios.size() / 10];
            groups.push_back(g);
        }
    }
    return groups;
}

// Leaves the menu drawn over the picture in I_VideoBuffer, which must have room for all of
// picture.
std::vector<text_group_t> MenuTextOver(const std::vector<pixel_t> &picture,
                                       const std::function<void()> &draw_menu, std::vector<bool> *drawn)
{
    const size_t area = static_cast<size_t>(SCREENWIDTH) * SCREENHEIGHT;
    std::copy(picture.begin(), picture.end(), I_VideoBuffer);
    draw_menu();
    const std::vector<pixel_t> frame(I_VideoBuffer, I_VideoBuffer + area);
    std::vector<bool> mask(area);
    for (size_t i = 0; i < area && i < picture.size(); ++i)
    {
        // A menu pixel of the same colour as the picture beneath counts as undrawn; the top byte
        // is not compared.
        mask[i] = ((frame[i] ^ picture[i]) & 0xFFFFFFu) != 0;
    }
    std::vector<text_group_t> groups = TextGroups(frame, mask, SCREENWIDTH, SCREENHEIGHT);
    // The mask is given away only after TextGroups has read it.
    if (drawn != nullptr)
    {
        *drawn = std::move(mask);
    }
    return groups;
}

std::string Describe(const text_group_t &group)
{
    char text[96];
    snprintf(text, sizeof(text), "%d,%d-%d,%d #%06x ratio %.2f", group.x0, group.y0, group.x1, group.y1,
             static_cast<unsigned>(group.colour & 0xFFFFFFu), group.ratio);
    return text;
}
