// Fixed data of the menus (see m_tables.h).
// Depends on: the sound numbers.

#include "m_tables.h"

#include "sounds.h"

// Holds the menus' constant texts and numbers, to be read by index. Each array takes its length
// from m_tables.h: an extra entry fails to compile, but a missing one quietly leaves a null
// pointer or a zero at the end.
const char *const skullName[NUM_SKULLS] = {"M_SKULL1", "M_SKULL2"};

const char *const DefSkillName[NUM_SKILLS] = {"TYTD", "HNTR", "HMP", "UV", "NM"};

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

// As many texts as zarn1_endmsg, so one index in 0..7 fits either set.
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

// The entries are sound numbers from sounds.h, not lump names.
const int quitsounds[NUM_QUIT_MESSAGES] = {sfx_pldeth, sfx_dmpain, sfx_popain, sfx_slop,
                                           sfx_telept, sfx_posit1, sfx_posit3, sfx_sgtatk};
const int quitsounds2[NUM_QUIT_MESSAGES] = {sfx_vilact, sfx_getpow, sfx_boscub, sfx_slop,
                                            sfx_skeswg, sfx_kntdth, sfx_bspact, sfx_sgtatk};

// Steps of 50 up to 200, then one of 55, so that the last step lands exactly on 255.
const int fade_opacity[NUM_FADE_STEPS] = {0, 50, 100, 150, 200, 255};
