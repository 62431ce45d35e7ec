// Line drawing of the Mirel automap: painting rules, colour choice of the
// two drawers and the line figures.
// Depends on: the shared line drawers, the automap settings, the column mirror,
// the fine trigonometric tables, the options as the frame being drawn sees them
// (r_drawopts).

#include "am_draw.h"

#include "am_map.h"
#include "d_settings.h"
#include "i_video.h"
#include "r_drawopts.h"
#include "r_main.h"

// Turns the automap settings into painting rules for the shared line drawers and picks the palette
// entry a line is painted with. AM_SetLineStyle stores the rules and installs MirelFline as
// AM_drawFline, so it has to run again whenever drawing_minimap or the overlay setting changes.
// MirelFline looks a colour number up in aa_colour_numbers and takes the entry at the same index
// from the table antialias points to, so the three tables must keep the same order.
// AM_drawLineCharacter places the arrow and triangle figures and hands their lines to
// AM_drawMline.
const uint8_t aa_colour_numbers[NUM_AA_COLOURS] = {96,  112, 80,  198, 159, 177, 40,  236, 213,
                                                   175, 176, 178, 179, 180, 181, 182, 9};
const uint8_t antialias_normal[NUM_AA_COLOURS] = {83,  96,  107, 202, 159, 177, 40,  236, 213,
                                                  175, 176, 178, 179, 180, 181, 182, 15};
const uint8_t antialias_overlay[NUM_AA_COLOURS] = {86,  93,  107, 201, 159, 177, 40,  236, 214,
                                                   175, 176, 178, 179, 180, 181, 182, 15};
const uint8_t *antialias = antialias_normal;

int drawing_minimap;
int mini_disable_edge_fade;

// The sword-shaped arrow: about 16/7 world units (9362 map units) a step.
const mapline_t player_arrow[NUM_PLAYER_ARROW_LINES] = {
    {{-56174, 0}, {0, 0}},
    {{-56174, 9362}, {74898, 0}},
    {{-56174, -9362}, {74898, 0}},
    {{-56174, -18724}, {-56174, 18724}},
    {{-65536, -18724}, {-65536, 18724}},
    {{-65536, -18724}, {-56174, -18724}},
    {{-65536, 18724}, {-56174, 18724}},
    {{-93622, 9362}, {-93622, -9362}},
    {{-93622, 9362}, {-65536, 9362}},
    {{-93622, -9362}, {-65536, -9362}},
};

const mapline_t thintriangle_guy[3] = {
    {{-32768, -45875}, {65536, 0}},
    {{65536, 0}, {-32768, 45875}},
    {{-32768, 45875}, {-32768, -45875}},
};

void AM_ChooseAntialias()
{
    antialias = !automap_overlay && automap_textured_bg ? antialias_normal : antialias_overlay;
}

// The unsmoothed colour of a colour number.
static int PlainColour(int colour)
{
    switch (colour)
    {
    // These three cases follow the first three entries of the smoothed tables: 96 becomes 83 or
    // 86, 112 becomes 96 or 93, and 80 becomes 107 either way.
    case 96:
        return automap_overlay ? 86 : 83;
    case 112:
        return automap_overlay ? 93 : 96;
    case 80:
        return 107;
    default:
        return colour;
    }
}

static void MirelFline(frameline_t fl, int colour)
{
    if (automap_smooth)
    {
        for (int i = 0; i < NUM_AA_COLOURS; ++i)
        {
            if (aa_colour_numbers[i] == colour)
            {
                AM_drawFline_Smooth(fl, antialias[i]);
                return;
            }
        }
        // Colour numbers missing from the list, such as the grid's 39, are drawn unsmoothed and
        // unchanged even with smoothing on.
        AM_drawFline_Vanilla(fl, colour);
        return;
    }
    AM_drawFline_Vanilla(fl, PlainColour(colour));
}

void AM_SetLineStyle()
{
    const int thick = drawing_minimap ? automap_mini_thick : automap_thick;
    // Thickness 6 follows the resolution: at resolution 4 the radius is 4 >> 1 = 2.
    am_line_radius = thick == 6 ? vid_resolution >> 1 : thick;
    am_edge_fade = !drawing_minimap && !mini_disable_edge_fade;
    am_dim_partial = !automap_overlay && automap_textured_bg;
    am_report_refused = 0;
    if (drawing_minimap)
    {
        // The minimap mirrors inside its own frame, so it drops the whole-screen column table and
        // sets the mirror flag instead.
        am_column_table = nullptr;
        am_mirror_in_frame = frame_flip_levels();
    }
    else
    {
        am_column_table = flipscreenwidth;
        am_mirror_in_frame = 0;
    }
    AM_drawFline = MirelFline;
}

static void Rotate(int64_t *x, int64_t *y, angle_t a)
{
    const int32_t c = finecosine[a >> ANGLETOFINESHIFT];
    const int32_t s = finesine[a >> ANGLETOFINESHIFT];
    const int32_t x32 = static_cast<int32_t>(*x);
    const int32_t y32 = static_cast<int32_t>(*y);
    const int32_t nx = static_cast<int32_t>((static_cast<int64_t>(x32) * c) >> 16) -
                       static_cast<int32_t>((static_cast<int64_t>(y32) * s) >> 16);
    const int32_t ny = static_cast<int32_t>((static_cast<int64_t>(x32) * s) >> 16) +
                       static_cast<int32_t>((static_cast<int64_t>(y32) * c) >> 16);
    *x = nx;
    *y = ny;
}

void AM_drawLineCharacter(const mapline_t *lines, int count, fixed_t scale, angle_t angle, int colour,
                          int64_t x, int64_t y)
{
    if (automap_rotate)
    {
        // The player arrow passes its body's angle, and with mapangle = ANG90 - angle the unsigned
        // sum wraps to ANG90, which points it up the screen.
        angle += mapangle;
    }
    for (int i = 0; i < count; ++i)
    {
        mapline_t l = lines[i];
        if (scale)
        {
            l.a.x = static_cast<int32_t>((static_cast<int64_t>(scale) * l.a.x) >> 16);
            l.a.y = static_cast<int32_t>((static_cast<int64_t>(scale) * l.a.y) >> 16);
            l.b.x = static_cast<int32_t>((static_cast<int64_t>(scale) * l.b.x) >> 16);
            l.b.y = static_cast<int32_t>((static_cast<int64_t>(scale) * l.b.y) >> 16);
        }
        if (angle)
        {
            Rotate(&l.a.x, &l.a.y, angle);
            Rotate(&l.b.x, &l.b.y, angle);
        }
        // Comes after the turn, so that the figure is squeezed along the screen's vertical and not
        // along its own axis; an offset of 600 becomes 500.
        if (vid_aspect_ratio_correct == 1 && automap_square)
        {
            l.a.y = l.a.y * 5 / 6;
            l.b.y = l.b.y * 5 / 6;
        }
        l.a.x += x;
        l.a.y += y;
        l.b.x += x;
        l.b.y += y;
        AM_drawMline(l, colour);
    }
}
