// Where the title page puts its frame and its words, for the page and for
// the tests that keep the menus drawn over it clear of them.
#pragma once

// The frame line round the page (its outer edge).
constexpr int MIREL_TITLE_FRAME_X = 8, MIREL_TITLE_FRAME_Y = 8;
constexpr int MIREL_TITLE_FRAME_W = 304, MIREL_TITLE_FRAME_H = 181;
// The first row of the game's name and of the first page's note, in the
// strip below the frame; the menus draw their rows above the frame's foot.
constexpr int MIREL_TITLE_NAME_TOP = 191;
// The pillars and their fires stand inside the frame's sides, from the
// frame to column MIREL_TITLE_MENU_LEFT and from column
// MIREL_TITLE_MENU_RIGHT to the frame; the option pages write between
// them, a clear column apart.
constexpr int MIREL_TITLE_MENU_LEFT = 25, MIREL_TITLE_MENU_RIGHT = 285;
