// Where the title picture puts its art and its words, for the picture and
// for the tests that keep the menus drawn over it clear of them.
#pragma once

// The top row of the scene at the foot of the title picture (the ground,
// the figures and the game's name); the options pages draw their rows
// above it, over a calm night.
constexpr int SAMPLE_TITLE_NAME_TOP = 163;
// The picture's tall pieces (a mast, the moon) stand in the margins, from
// the left edge to column SAMPLE_TITLE_MENU_LEFT and from column
// SAMPLE_TITLE_MENU_RIGHT to the right edge; the options pages write
// between them, a clear column apart.
constexpr int SAMPLE_TITLE_MENU_LEFT = 20, SAMPLE_TITLE_MENU_RIGHT = 292;
