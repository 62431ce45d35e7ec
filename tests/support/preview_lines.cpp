// What a save preview kept of the automap's lines (see preview_lines.h).

#include "preview_lines.h"

#include <algorithm>
#include <cstddef>

#include "i_video.h"

// Finds the frame pixels that the automap's lines change by drawing the map without and then with
// them, and files their palette indexes under the preview pixel each falls in. Counting then
// checks a finished preview against those sets, block by block and row by row. Both draws go to
// the shared frame buffer, so anything else that differs between them would pass for a line.
preview_lines_t FindPreviewLines(void (*draw_map)(), int32_t *line_count, int left, int top, int width, int height,
                                 int out_width, int out_height, uint8_t (*to_palette)(uint32_t argb))
{
    if (width > NONWIDEWIDTH)
    {
        left += (width - NONWIDEWIDTH) / 2;
        width = NONWIDEWIDTH;
    }
    const std::vector<pixel_t> shown(I_VideoBuffer, I_VideoBuffer + SCREENAREA);
    const int32_t lines = *line_count;
    *line_count = 0;
    draw_map();
    // Copied, since the next draw overwrites the same buffer.
    const std::vector<pixel_t> bare(I_VideoBuffer, I_VideoBuffer + SCREENAREA);
    *line_count = lines;
    draw_map();

    preview_lines_t found;
    found.width = out_width;
    found.height = out_height;
    found.colours.resize(static_cast<size_t>(out_width) * out_height);
    for (int x = std::max(left, 0); x < std::min(left + width, SCREENWIDTH); ++x)
    {
        for (int y = std::max(top, 0); y < std::min(top + height, SCREENHEIGHT); ++y)
        {
            // The frame is stored column by column, unlike the preview's rows.
            const size_t at = static_cast<size_t>(x) * SCREENHEIGHT + y;
            if (I_VideoBuffer[at] == bare[at])
            {
                continue;
            }
            // Preview pixel c covers frame columns from c * width / out_width
            // on, up to where the next one begins; rows the same.
            const int c = ((x - left + 1) * out_width - 1) / width;
            // With height 200 and out_height 80, row offset 1 gives 159 / 200 = 0 and offset 2
            // gives 239 / 200 = 1.
            const int r = ((y - top + 1) * out_height - 1) / height;
            std::vector<uint8_t> &block = found.colours[static_cast<size_t>(r) * out_width + c];
            const uint8_t index = to_palette(I_VideoBuffer[at]);
            if (std::find(block.begin(), block.end(), index) == block.end())
            {
                block.push_back(index);
            }
        }
    }
    std::copy(shown.begin(), shown.end(), I_VideoBuffer);
    return found;
}

preview_line_count_t CountPreviewLines(const preview_lines_t &lines, const uint8_t *picture)
{
    preview_line_count_t count;
    for (size_t i = 0; i < lines.colours.size(); ++i)
    {
        const std::vector<uint8_t> &block = lines.colours[i];
        if (block.empty())
        {
            continue;
        }
        ++count.blocks;
        // One matching colour is enough, however many lines cross the block.
        count.shown += std::find(block.begin(), block.end(), picture[i]) != block.end();
    }
    return count;
}
