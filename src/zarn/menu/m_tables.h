// Fixed data of the menus: the skull cursor's pictures, the short skill
// names, the quit texts and quit sounds.
// Depends on: the gamma levels.
#pragma once

#include <cstdint>

#include "i_gamma.h"

constexpr int NUM_SKULLS = 2;
extern const char *const skullName[NUM_SKULLS];

// Short names of skills 0..4 (save and load pages, level select).
constexpr int NUM_SKILLS = 5;
extern const char *const DefSkillName[NUM_SKILLS];

// Gamma levels 0..40 and their texts: the shared table of i_gamma.h.
constexpr int NUM_GAMMA_LEVELS = GAMMA_LEVELS;

// Quit texts of the first game's missions and of the others; the first of
// each asks the question, the rest tease.
constexpr int NUM_QUIT_MESSAGES = 8;
extern const char *const zarn1_endmsg[NUM_QUIT_MESSAGES];
extern const char *const zarn2_endmsg[NUM_QUIT_MESSAGES];
// Quit sounds (sound numbers) of the episode games and of the map set.
extern const int quitsounds[NUM_QUIT_MESSAGES];
extern const int quitsounds2[NUM_QUIT_MESSAGES];

// Opacity of a row's highlight fade step 0..5.
constexpr int NUM_FADE_STEPS = 6;
extern const int fade_opacity[NUM_FADE_STEPS];
