// The automap's tables: line shapes, the crosshair picture, the colour
// remap rows, the minimap sizes, the key and wheel steps, the line specials
// it colours and the four colour schemes.
// Depends on: the automap's private header.

#include "am_local.h"

// ---- Line shapes ----

constexpr int64_t R = 65536;  // one "radius" of the scaled shapes

const mapline_t player_arrow[NUM_PLAYER_ARROW_LINES] = {
    {{-65536, 0}, {74898, 0}},          // shaft
    {{74898, 0}, {37449, 18724}},       // head
    {{74898, 0}, {37449, -18724}},
    {{-65536, 0}, {-84260, 18724}},     // tail
    {{-65536, 0}, {-84260, -18724}},
    {{-46812, 0}, {-65536, 18724}},     // second tail
    {{-46812, 0}, {-65536, -18724}},
};

// The arrow with three small letters along its shaft, "Z", "A" and "N",
// shown while the reveal cheat is on.
constexpr int64_t LB = -13039, LT = 18724, LM = (LB + LT) / 2;
const mapline_t cheat_player_arrow[NUM_CHEAT_ARROW_LINES] = {
    {{-65536, 0}, {74898, 0}},
    {{74898, 0}, {37449, 18724}},
    {{74898, 0}, {37449, -18724}},
    {{-65536, 0}, {-84260, 18724}},
    {{-65536, 0}, {-84260, -18724}},
    {{-46812, 0}, {-65536, 18724}},
    {{-46812, 0}, {-65536, -18724}},
    // Z
    {{-37449, LT}, {-23449, LT}},
    {{-23449, LT}, {-37449, LB}},
    {{-37449, LB}, {-23449, LB}},
    // A
    {{-15749, LB}, {-8749, LT}},
    {{-8749, LT}, {-1749, LB}},
    {{-12249, LM}, {-5249, LM}},
    // N
    {{5972, LB}, {5972, LT}},
    {{5972, LT}, {19972, LB}},
    {{19972, LB}, {19972, LT}},
};

const mapline_t thintriangle_guy[3] = {
    {{-R / 2, -45875}, {R, 0}},
    {{R, 0}, {-R / 2, 45875}},
    {{-R / 2, 45875}, {-R / 2, -45875}},
};

const mapline_t keysquare[8] = {
    {{0, 0}, {R / 4, -R / 2}},
    {{R / 4, -R / 2}, {R / 2, -R / 2}},
    {{R / 2, -R / 2}, {R / 2, R / 2}},
    {{R / 2, R / 2}, {R / 4, R / 2}},
    {{R / 4, R / 2}, {0, 0}},
    {{0, 0}, {-R, 0}},
    {{-R, 0}, {-R, -R / 2}},
    {{-3 * R / 4, 0}, {-3 * R / 4, -R / 4}},
};

// A plus sign in palette colour 90: the middle column full, the side
// columns only in the middle row. Picture header, three column offsets,
// then the columns' posts.
alignas(4) const uint8_t am_xhair[] = {
    3, 0, 3, 0, 0, 0, 0, 0,                     // width, height, offsets
    20, 0, 0, 0, 26, 0, 0, 0, 34, 0, 0, 0,      // column offsets
    1, 1, 0, 90, 0, 0xFF,                       // column 0: row 1
    0, 3, 0, 90, 90, 90, 0, 0xFF,               // column 1: rows 0..2
    1, 1, 0, 90, 0, 0xFF,                       // column 2: row 1
};

// ---- Colours ----

const am_remap_t am_remap_rows[NUM_REMAP_ROWS] = {
    {0, 1, 1, 1},         {23, 211, 115, 115},  {32, 155, 51, 51},    {55, 255, 187, 147},
    {64, 191, 123, 75},   {72, 119, 79, 43},    {75, 83, 63, 31},     {81, 231, 231, 231},
    {88, 183, 183, 183},  {96, 131, 131, 131},  {99, 111, 111, 111},  {104, 79, 79, 79},
    {112, 119, 255, 111}, {119, 67, 147, 55},   {120, 63, 131, 47},   {160, 255, 255, 115},
    {163, 195, 155, 47},  {165, 155, 91, 19},   {175, 255, 31, 31},   {176, 255, 1, 1},
    {184, 155, 1, 1},     {195, 143, 143, 255}, {200, 1, 1, 255},     {204, 1, 1, 155},
    {206, 1, 1, 107},     {208, 255, 255, 255}, {209, 255, 235, 219}, {215, 255, 127, 27},
    {228, 255, 255, 107}, {231, 255, 255, 1},   {252, 255, 1, 255},   {254, 111, 1, 107},
};

// ---- Minimap sizes ----

const int mini_size_presets[NUM_MINI_SIZES][2] = {
    {48, 36}, {56, 44}, {64, 52}, {72, 60}, {80, 68}, {88, 76}, {96, 84},
};

// ---- Key and wheel steps: walking, running ----

const am_steps_t am_steps[2] = {
    {4, 8, 68157, 63015, 70778, 60681},   // 1.04 by key, 1.08 by wheel
    {8, 16, 70778, 60681, 98304, 43690},  // 1.08 by key, 1.5 by wheel
};

// ---- Line specials ----

const int16_t blue_door_specials[4] = {26, 32, 99, 133};
const int16_t yellow_door_specials[4] = {27, 34, 136, 137};
const int16_t red_door_specials[4] = {28, 33, 134, 135};
const int16_t exit_specials[4] = {11, 51, 52, 124};

// ---- Colour schemes ----

const am_scheme_t am_schemes[NUM_SCHEMES] = {
    // 0 "ORIGINAL"
    {176,
     false,
     {
         {RULE_SPECIALS, 184, 0, 0, {39}},
         {RULE_SECRET_FLAG, 176, 0, 0, {}},
         {RULE_SECRET_SECTORS, 0, 0, 0, {}},
         {RULE_FLOOR, 64, 0, 0, {}},
         {RULE_CEILING, 231, 0, 0, {}},
         {RULE_REVEALED, 96, 0, 0, {}},
     }},
    // 1 "KRAB"
    {23,
     true,
     {
         {RULE_SPECIALS, 119, 0, 0, {39, 97, 125, 126}},
         {RULE_SECRET_FLAG, 23, 0, 0, {}},
         {RULE_SECRET_SECTORS, 0, 0, 0, {}},
         {RULE_DOORS, 204, 231, 175, {}},
         {RULE_CLOSED_SECTOR, 208, 0, 0, {}},
         {RULE_FLOOR, 55, 0, 0, {}},
         {RULE_CEILING, 215, 0, 0, {}},
         {RULE_REVEALED, 88, 0, 0, {}},
     }},
    // 2 "REMASTER"
    {184,
     true,
     {
         {RULE_SECRET_FLAG, 184, 0, 0, {}},
         {RULE_SECRET_SECTORS, 0, 0, 0, {}},
         {RULE_SPECIALS, 81, 0, 0, {1, 31, 117, 118}},
         {RULE_DOORS, 200, 160, 176, {}},
         {RULE_SPECIALS, 120, 0, 0, {39, 97, 125, 126}},
         {RULE_FLOOR, 72, 0, 0, {}},
         {RULE_CEILING, 64, 0, 0, {}},
         {RULE_REVEALED, 96, 0, 0, {}},
     }},
    // 3 "TALVEN"
    {32,
     true,
     {
         {RULE_SPECIALS, 120, 0, 0, {39, 97}},
         {RULE_SECRET_FLAG, 32, 0, 0, {}},
         {RULE_DOORS, 200, 228, 176, {}},
         {RULE_SECRET_SECTORS, 0, 0, 0, {}},
         {RULE_OTHER_SPECIAL, 254, 0, 0, {}},
         {RULE_FLOOR, 163, 0, 0, {}},
         {RULE_CEILING, 75, 0, 0, {}},
         {RULE_REVEALED, 96, 0, 0, {}},
     }},
};
