// Pictures of the automap: the mark digits "AMMNUM0" .. "AMMNUM9", 3 x 5
// pixels each, since marks are numbered with digits 4 pixels apart.

#include <string>

#include "sample.h"

// Rows of each digit from the top, bit 2 the left column.
static constexpr uint8_t digit_rows[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

void AddAutomapPictures(WadWriter &wad)
{
    for (int d = 0; d < 10; ++d)
    {
        canvas_t c(3, 5);
        for (int y = 0; y < 5; ++y)
        {
            for (int x = 0; x < 3; ++x)
            {
                if (digit_rows[d][y] & (4 >> x))
                {
                    c.Set(x, y, C(YELLOW, 1));
                }
            }
        }
        wad.Add("AMMNUM" + std::to_string(d), c.Patch());
    }
}
