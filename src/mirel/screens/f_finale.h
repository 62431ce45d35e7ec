// The Mirel finale (game state 2): three story texts typed out over
// full-screen pictures with fades between them, the total play time under
// the first two, and the player's class picture under the last, each part
// with its own music. It never ends by itself.
// Depends on: the game flow, the player records, the automap, the
// intermission's story-text buffer, sound and music, the lump directory,
// font-A text, the picture drawer.
#pragma once

extern int FinaleStage;     // 0..5
extern int FinaleCount;     // tics in the current stage
extern int FinaleEndCount;  // tics after which the stage advances
extern int BlendTic;        // brightness of the picture stages, 0..255

// The game flow's victory action.
void F_StartFinale();
void F_Ticker();
void F_Drawer();
// The finale takes no events.
bool F_Responder();

// The total-time line of a world-time count in tics.
void F_TotalTimeText(int tics, char *out, int size);
