// Fixed data of the menus: the skull cursor's pictures, the short skill
// names, the gamma levels with their messages, the quit texts and quit
// sounds.
// Depends on: nothing.
#pragma once

#include <cstdint>

constexpr int NUM_SKULLS = 2;
extern const char *const skullName[NUM_SKULLS];

// Short names of skills 0..4 (save and load pages, level select).
constexpr int NUM_SKILLS = 5;
extern const char *const DefSkillName[NUM_SKILLS];

// Gamma levels 0..40 (vid_gamma): the player message and the short form
// the options page shows.
constexpr int NUM_GAMMA_LEVELS = 41;
struct gamma_level_t
{
    const char *message;
    const char *short_form;
};
extern const gamma_level_t gammalvls[NUM_GAMMA_LEVELS];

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
