// Fixed data of the menus (see m_tables.h).
// Depends on: the sound numbers.

#include "m_tables.h"

#include "sounds.h"

const char *const skullName[NUM_SKULLS] = {"M_SKULL1", "M_SKULL2"};

const char *const DefSkillName[NUM_SKILLS] = {"TYTD", "HNTR", "HMP", "UV", "NM"};

const gamma_level_t gammalvls[NUM_GAMMA_LEVELS] = {
    {"GAMMA CORRECTION LEVEL 0.50", "0.50"}, {"GAMMA CORRECTION LEVEL 0.55", "0.55"},
    {"GAMMA CORRECTION LEVEL 0.60", "0.60"}, {"GAMMA CORRECTION LEVEL 0.65", "0.65"},
    {"GAMMA CORRECTION LEVEL 0.70", "0.70"}, {"GAMMA CORRECTION LEVEL 0.75", "0.75"},
    {"GAMMA CORRECTION LEVEL 0.80", "0.80"}, {"GAMMA CORRECTION LEVEL 0.85", "0.85"},
    {"GAMMA CORRECTION LEVEL 0.90", "0.90"}, {"GAMMA CORRECTION LEVEL 0.95", "0.95"},
    {"GAMMA CORRECTION OFF", "OFF"},
    {"GAMMA CORRECTION LEVEL 1.1", "1.1"},   {"GAMMA CORRECTION LEVEL 1.2", "1.2"},
    {"GAMMA CORRECTION LEVEL 1.3", "1.3"},   {"GAMMA CORRECTION LEVEL 1.4", "1.4"},
    {"GAMMA CORRECTION LEVEL 1.5", "1.5"},   {"GAMMA CORRECTION LEVEL 1.6", "1.6"},
    {"GAMMA CORRECTION LEVEL 1.7", "1.7"},   {"GAMMA CORRECTION LEVEL 1.8", "1.8"},
    {"GAMMA CORRECTION LEVEL 1.9", "1.9"},   {"GAMMA CORRECTION LEVEL 2.0", "2.0"},
    {"GAMMA CORRECTION LEVEL 2.1", "2.1"},   {"GAMMA CORRECTION LEVEL 2.2", "2.2"},
    {"GAMMA CORRECTION LEVEL 2.3", "2.3"},   {"GAMMA CORRECTION LEVEL 2.4", "2.4"},
    {"GAMMA CORRECTION LEVEL 2.5", "2.5"},   {"GAMMA CORRECTION LEVEL 2.6", "2.6"},
    {"GAMMA CORRECTION LEVEL 2.7", "2.7"},   {"GAMMA CORRECTION LEVEL 2.8", "2.8"},
    {"GAMMA CORRECTION LEVEL 2.9", "2.9"},   {"GAMMA CORRECTION LEVEL 3.0", "3.0"},
    {"GAMMA CORRECTION LEVEL 3.2", "3.2"},   {"GAMMA CORRECTION LEVEL 3.4", "3.4"},
    {"GAMMA CORRECTION LEVEL 3.6", "3.6"},   {"GAMMA CORRECTION LEVEL 3.8", "3.8"},
    {"GAMMA CORRECTION LEVEL 4.0", "4.0"},   {"GAMMA CORRECTION LEVEL 4.2", "4.2"},
    {"GAMMA CORRECTION LEVEL 4.4", "4.4"},   {"GAMMA CORRECTION LEVEL 4.6", "4.6"},
    {"GAMMA CORRECTION LEVEL 4.8", "4.8"},   {"GAMMA CORRECTION LEVEL 5.0", "5.0"},
};

// Each text leaves room in the 160-byte prompt for the fixed suffix.
const char *const zarn1_endmsg[NUM_QUIT_MESSAGES] = {
    "are you sure you want to\nleave this great game?",
    "the marsh still needs you.\nleaving already?",
    "go on, quit. the monsters\nwill keep your seat warm.",
    "one more level won't hurt.\nor will it?",
    "leaving now? the next room\nhas a shiny key in it.",
    "you will be back.\nthey always come back.",
    "quitting is not a plan,\nbut it is a way out.",
    "the exit switch is\nover there. just saying.",
};

const char *const zarn2_endmsg[NUM_QUIT_MESSAGES] = {
    "are you sure you want to\nquit this great game?",
    "the fortress will not\nclear itself, you know.",
    "your keyboard will miss you.\nthe monsters will not.",
    "every quitter leaves a\nlittle ammo behind.",
    "the surface is calling you\nback. ignore it.",
    "go ahead. we will tell the\nothers you were brave.",
    "real heroes save first.\ndid you save?",
    "the monsters took a vote.\nthey want you to stay.",
};

const int quitsounds[NUM_QUIT_MESSAGES] = {sfx_pldeth, sfx_dmpain, sfx_popain, sfx_slop,
                                           sfx_telept, sfx_posit1, sfx_posit3, sfx_sgtatk};
const int quitsounds2[NUM_QUIT_MESSAGES] = {sfx_vilact, sfx_getpow, sfx_boscub, sfx_slop,
                                            sfx_skeswg, sfx_kntdth, sfx_bspact, sfx_sgtatk};

const int fade_opacity[NUM_FADE_STEPS] = {0, 50, 100, 150, 200, 255};
