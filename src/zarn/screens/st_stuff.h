// The status bar's state: once per game tic it chooses the face (a small
// priority machine reacting to death, invulnerability, new weapons, pain
// and where it came from, and rapid fire), counts the key-blink timers
// down, fills the widget counters and chooses the screen tint for damage,
// pickups, berserk and the radiation suit (with the smooth-tint option and
// the accessibility caps). The drawing (st_draw.h) only reads this state.
// Depends on: the player record and game state, the palette panes, the
// cosmetic random stream, the renderer's angle service, the widgets, game
// sound.
#pragma once

#include <cstdint>

struct player_t;

// ---- Configuration ----

extern int st_fullscreen_layout;  // 1 remaster, 2 the 64-style layout, else classic
extern int st_colored_stbar;      // numbers coloured by their value
extern int st_negative_health;    // a dead player's health below 0 is shown
extern int st_blinking_keys;      // a missing key blinks when a door asks for it

// ---- Faces ----

// Five pain levels of eight faces, then the god face and the dead face.
constexpr int ST_NUMPAINFACES = 5;
constexpr int ST_FACESTRIDE = 8;
constexpr int ST_TURNFACE = 3;     // +1: turned left
constexpr int ST_OUCHFACE = 5;
constexpr int ST_EVILGRINFACE = 6;
constexpr int ST_RAMPAGEFACE = 7;
constexpr int ST_GODFACE = 40;
constexpr int ST_DEADFACE = 41;
constexpr int ST_NUMFACES = 42;

// ---- State ----

// The player shown: set when the console player spawns and by every frame
// that draws the bar or a full-screen layout.
extern player_t *st_plyr;
// Face picture to draw, 0..ST_NUMFACES - 1.
extern int32_t st_faceindex;
// Palette effect in use: 0 none, 1..8 red, 9..12 yellow, 13 green; -1 none
// chosen yet (the next tic chooses).
extern int32_t st_palette;
// The classic bar rebuilds its whole background on the next frame.
extern int32_t st_fullupdate;
// Per key colour (blue, yellow, red): 0 when the level holds the card, 3
// when it holds the skull key; set while the level's things load.
extern int32_t st_keyorskull[3];

// Opacity caps of the smooth red and yellow tints by a11y_pal_flash 0..3.
extern const int32_t st_red_alpha_cap[4];
extern const int32_t st_yellow_alpha_cap[4];

// ---- Operations ----

// The status bar starts over for the console player's new body: normal
// palette, straight face, palette and remembered health unset, and the
// owned weapons copied so that weapons kept from the last level do not
// grin.
void ST_ResetForPlayer();
// The face's choice as at the program's start: a game keeps its priority,
// count and remembered attack from level to level, as the classic bar does;
// tests that draw the bar of many games in one process start each afresh.
void ST_ForgetFace();
// One status-bar tic on st_plyr.
void ST_Ticker();
// Selects the status bar's palette effect again after the colour tables
// were rebuilt (gamma and colour settings): the normal palette while none
// is chosen yet or the spectator camera is on.
void ST_RestorePalette();
