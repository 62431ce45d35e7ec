// The automap's own state and tables, shared by its state, drawing and
// table files (and read by its tests); the rest of the engine uses am_map.h.
// Depends on: the automap interface, the line drawers.
#pragma once

#include <cstdint>
#include <vector>

#include "am_connect.h"
#include "am_map.h"
#include "st_cheat.h"

struct line_t;
struct sector_t;

// ---- Tables (am_data.cpp) ----

// Line shapes around their centre, x forward; 65536 map units = 16 units.
constexpr int NUM_PLAYER_ARROW_LINES = 7;
constexpr int NUM_CHEAT_ARROW_LINES = 16;
extern const mapline_t player_arrow[NUM_PLAYER_ARROW_LINES];
extern const mapline_t cheat_player_arrow[NUM_CHEAT_ARROW_LINES];
extern const mapline_t thintriangle_guy[3];
extern const mapline_t keysquare[8];

// The 3 x 3 crosshair marking the window centre while not following.
extern const uint8_t am_xhair[];

// Colour remap rows: entry of automap_colors and the colour it stands for.
struct am_remap_t
{
    uint8_t entry;
    uint8_t r, g, b;
};
constexpr int NUM_REMAP_ROWS = 32;
extern const am_remap_t am_remap_rows[NUM_REMAP_ROWS];

// Minimap sizes in 320x200 units by automap_mini_size - 1.
constexpr int NUM_MINI_SIZES = 7;
extern const int mini_size_presets[NUM_MINI_SIZES][2];

// Key and wheel steps, walking and running.
struct am_steps_t
{
    int32_t paninc;
    int32_t paninc_zoom;
    int32_t zoomin;
    int32_t zoomout;
    int32_t zoomin_mouse;
    int32_t zoomout_mouse;
};
extern const am_steps_t am_steps[2];

// Line specials that colour lines.
extern const int16_t blue_door_specials[4];
extern const int16_t yellow_door_specials[4];
extern const int16_t red_door_specials[4];
extern const int16_t exit_specials[4];

// One colour rule of a scheme; the first rule that matches a two-sided
// line decides its colour.
enum am_rule_kind_t : uint8_t
{
    RULE_END,
    RULE_SPECIALS,        // the special is one of specials
    RULE_SECRET_FLAG,     // the line's secret flag
    RULE_SECRET_SECTORS,  // automap_secrets: unfound 252, found 112
    RULE_DOORS,           // blue, yellow, red locked doors
    RULE_CLOSED_SECTOR,   // front or back sector with floor = ceiling
    RULE_OTHER_SPECIAL,   // any non-zero special
    RULE_FLOOR,           // the floor heights differ
    RULE_CEILING,         // the ceiling heights differ
    RULE_REVEALED,        // the reveal cheat is on
};

struct am_rule_t
{
    am_rule_kind_t kind;
    uint8_t colour;        // doors: blue
    uint8_t yellow, red;   // doors only
    int16_t specials[4];   // RULE_SPECIALS; 0 ends a shorter list
};

constexpr int MAX_SCHEME_RULES = 9;
struct am_scheme_t
{
    uint8_t one_sided;  // colour of one-sided lines that are no secret
    bool exit_lines;    // exit lines drawn again in colour 195
    am_rule_t rules[MAX_SCHEME_RULES];
};
constexpr int NUM_SCHEMES = 4;
extern const am_scheme_t am_schemes[NUM_SCHEMES];

// ---- Colours (colour n of the drawing rules is automap_colors[n]) ----

extern int32_t automap_colors[256];
extern int32_t highlightwallcolors;
extern patch_t *marknums[10];

// ---- State (am_map.cpp) ----

extern int32_t f_h_old;
extern int64_t old_m_x, old_m_y, old_m_w, old_m_h;
extern int32_t min_x, max_x, min_y, max_y, max_h;
extern int32_t min_scale_mtof, max_scale_mtof, prev_scale_mtof;

extern int32_t mtof_zoommul, ftom_zoommul, curr_mtof_zoommul;
extern int32_t m_zoomin, m_zoomout, m_zoomin_mouse, m_zoomout_mouse;
extern int32_t f_paninc, f_paninc_zoom;
extern int32_t mousewheelzoom;

extern mappoint_t m_paninc;
extern int64_t m_paninc_frac_x, m_paninc_frac_y;
extern int32_t mouse_pan_x, mouse_pan_y;
extern int64_t mouse_pan_sub_x, mouse_pan_sub_y;
extern int64_t mouse_pan_frac_x, mouse_pan_frac_y;
// fractionaltic at the previous key and mouse pan steps.
extern int32_t key_prev_frac, mouse_prev_frac;

extern mappoint_t mapcenter;
extern int32_t bigstate;
extern int32_t lastlevel, lastepisode;
extern player_t *plr;

// Colour animation.
extern int32_t qvgo_reds_inactive, qvgo_reds_direction, qvgo_reds_active;
extern int32_t arrow_color, arrow_color_direction;
extern int32_t blinking_line;

// The highlight and its connectors (world 16.16 ends).
struct am_highlight_t
{
    int32_t tag;       // 0: nothing highlighted
    mappoint_t point;  // window centre at the last highlight key
    sector_t *sector;
    line_t *line;
    am_connectors_t links;
};
extern am_highlight_t highlight;

// ---- Drawing state (am_draw.cpp) ----

extern int32_t mini_lastlevel, mini_lastepisode;
extern int32_t drawing_minimap;

// A line in map units through the transform and the window.
struct am_queued_line_t
{
    mapline_t line;
    int32_t colour;
};
extern std::vector<am_queued_line_t> lines_1S;

// Layers (am_draw.cpp).
void AM_drawGrid();
void AM_drawWalls();
void AM_drawPlayers();
void AM_drawThings();
void AM_drawMarks();

// The disc radius a thickness setting gives (6: vid_resolution / 2).
int AM_Thickness(int setting);
// A map coordinate snapped to the frame-pixel grid at resolution 1.
int64_t AM_SnapToPixel(int64_t c);
// The first part of every full-map frame: follow, zoom, key and mouse pan.
void AM_UpdateWindow();
