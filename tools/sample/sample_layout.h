// Where the title picture puts its words, for the picture and for the
// tests that keep the menus drawn over it clear of them.
#pragma once

// The first row of the game's name (its dark rim) at the foot of the
// title picture; the options pages draw their rows above it.
constexpr int SAMPLE_TITLE_NAME_TOP = 163;
