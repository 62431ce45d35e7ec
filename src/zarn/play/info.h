// Game tables of the Zarn play simulation: the animation states that map
// objects and weapon sprites run through, the thing types, the sprite names,
// the weapons and the ammunition amounts, with the flag and action-routine
// mnemonics that patch files use, and the start-up and new-game adjustments
// of these tables. The tables are program-wide globals, changed in place
// by patch files at start-up and by the new-game adjustment, and read by
// the play code every tic.
// Depends on: the action routines (p_action.h) and the sound numbers
// (sounds.h) named by the rows.
#pragma once

#include <cstdint>

// The action signature uses these types only through pointers, so forward declarations are enough
// and this header does not pull in the player or map-object records. Code that looks inside them
// needs their own headers.
struct mobj_t;
struct player_t;
struct pspdef_t;

// ---- Action routines ----

// Every action routine has this one signature. Monster actions receive the
// map object and two nulls; weapon actions receive the player's map object,
// the player and the weapon sprite.
using actionf_t = void (*)(mobj_t *mobj, player_t *player, pspdef_t *psp);

// ---- Sprites ----

enum spritenum_t : int32_t
{
    // A sprite's number is its position in this list and also its index into sprnames, so both
    // must keep the same order. A name inserted in the middle renumbers everything after it,
    // including the sprites that patches refer to by number. The named sprites take 0 to 144.
    SPR_TROO, SPR_SHTG, SPR_PUNG, SPR_PISG, SPR_PISF, SPR_SHTF, SPR_SHT2, SPR_CHGG, SPR_CHGF,
    SPR_MISG, SPR_MISF, SPR_SAWG, SPR_PLSG, SPR_PLSF, SPR_BFGG, SPR_BFGF, SPR_BLUD, SPR_PUFF,
    SPR_BAL1, SPR_BAL2, SPR_PLSS, SPR_PLSE, SPR_MISL, SPR_BFS1, SPR_BFE1, SPR_BFE2, SPR_TFOG,
    SPR_IFOG, SPR_PLAY, SPR_POSS, SPR_SPOS, SPR_VILE, SPR_FIRE, SPR_FATB, SPR_FBXP, SPR_SKEL,
    SPR_MANF, SPR_FATT, SPR_CPOS, SPR_SARG, SPR_HEAD, SPR_BAL7, SPR_BOSS, SPR_BOS2, SPR_SKUL,
    SPR_SPID, SPR_BSPI, SPR_APLS, SPR_APBX, SPR_CYBR, SPR_PAIN, SPR_SSWV, SPR_VUSK, SPR_BBRN,
    SPR_BOSF, SPR_ARM1, SPR_ARM2, SPR_BAR1, SPR_BEXP, SPR_FCAN, SPR_BON1, SPR_BON2, SPR_BKEY,
    SPR_RKEY, SPR_YKEY, SPR_BSKU, SPR_RSKU, SPR_YSKU, SPR_STIM, SPR_MEDI, SPR_SOUL, SPR_PINV,
    SPR_PSTR, SPR_PINS, SPR_MEGA, SPR_SUIT, SPR_PMAP, SPR_PVIS, SPR_CLIP, SPR_AMMO, SPR_ROCK,
    SPR_BROK, SPR_CELL, SPR_CELP, SPR_SHEL, SPR_SBOX, SPR_BPAK, SPR_BFUG, SPR_MGUN, SPR_CSAW,
    SPR_LAUN, SPR_PLAS, SPR_SHOT, SPR_SGN2, SPR_COLU, SPR_SMT2, SPR_GOR1, SPR_POL2, SPR_POL5,
    SPR_POL4, SPR_POL3, SPR_POL1, SPR_POL6, SPR_GOR2, SPR_GOR3, SPR_GOR4, SPR_GOR5, SPR_SMIT,
    SPR_COL1, SPR_COL2, SPR_COL3, SPR_COL4, SPR_CAND, SPR_CBRA, SPR_COL6, SPR_TRE1, SPR_TRE2,
    SPR_ELEC, SPR_CEYE, SPR_FSKU, SPR_COL5, SPR_TBLU, SPR_TGRN, SPR_TRED, SPR_SMBT, SPR_SMGT,
    SPR_SMRT, SPR_HDB1, SPR_HDB2, SPR_HDB3, SPR_HDB4, SPR_HDB5, SPR_HDB6, SPR_POB1, SPR_POB2,
    SPR_BRS1, SPR_TLMP, SPR_TLP2, SPR_QRB1, SPR_DOGS, SPR_PLS1, SPR_PLS2, SPR_BON3, SPR_BON4,
    SPR_BLD2,
    // SP00..SP99: spare sprite names for patches.
    SPR_SP00,
    // Only the first spare name has an enumerator; the others are reached by adding, so SP37 is
    // SPR_SP00 + 37. With SPR_SP00 at 145 the block covers 145 to 244 and NUMSPRITES is 245, which
    // gives sprnames 246 entries with its closing null.
    NUMSPRITES = SPR_SP00 + 100,
};

// ---- States ----

// frame: bits 0..14 the frame (0 = lump letter A), bit 15 full bright.
constexpr int32_t FF_FULLBRIGHT = 0x8000;
// A frame has to be masked before it serves as a number or a lump letter. For example, 0x8003
// masked gives 3, letter D, and the bit taken off says full bright; unmasked it would read as
// frame 32771.
constexpr int32_t FF_FRAMEMASK = 0x7FFF;

// One step of an animation. Rows linked through next_state form a sequence, and a row that leads
// back to an earlier one forms a loop. A row is shared by everything that is in that state, so
// progress is kept outside it: a weapon sprite, for instance, counts down the tics in its own
// pspdef_t. Changing a row therefore affects all its users.
struct state_t
{
    int32_t sprite;      // spritenum_t
    int32_t frame;       // FF_FULLBRIGHT | frame number
    // With -1 the countdown never ends, so next_state is not reached by waiting and something else
    // has to change the state. P_SetFastMonsters halves only values above 1, which keeps a 1 from
    // becoming 0 and leaves -1 alone.
    int32_t tics;        // -1: forever
    // The type is the same for monster and weapon actions, so the compiler does not notice a
    // weapon action in a row that a monster runs. Such an action would receive null for both
    // player and psp.
    actionf_t action;    // run when the state is entered; may be null
    // An index into states, so it has to stay within 0..NUMSTATES - 1. A row may name itself, as
    // the patch rows do after P_InitStateTable.
    int32_t next_state;  // entered when the tics run out; 0 removes the object
    // How this number is read depends on the row's use and its action. Replacing the action of a
    // row can therefore change the meaning of a value that is already stored here.
    int32_t spare1;      // argument of the extended actions; weapon sprite position
    int32_t spare2;
};

// State numbers of the program's rows. Rows NUMDEFINEDSTATES..
// FIRSTPATCHSTATE - 1 are empty; FIRSTPATCHSTATE..NUMSTATES - 1 are
// filled at start-up and free for patches.
enum statenum_t : int32_t
{
    // Must stay 0. Entering it removes the object, and a state field left out of a thing row's
    // initializer is 0 as well, so the same number also serves as "no such state", as in
    // raise_state.
    S_NULL,  // 0
    S_LIGHTDONE,
    // Rows 2 to 89 belong to the weapons. Each weapon has a ready row, a DOWN row, an UP row and
    // numbered firing rows, and weaponinfo_t holds the row where each of these sequences is
    // entered. The rows after the entry are found only through next_state.
    S_PUNCH,
    S_PUNCHDOWN,
    S_PUNCHUP,
    S_PUNCH1,
    S_PUNCH2,
    S_PUNCH3,
    S_PUNCH4,
    S_PUNCH5,
    S_PISTOL,  // 10
    S_PISTOLDOWN,
    S_PISTOLUP,
    S_PISTOL1,
    S_PISTOL2,
    S_PISTOL3,
    S_PISTOL4,
    // The flash has rows of its own because it is a separate weapon sprite, PS_FLASH, with its own
    // state and tics. It runs beside the firing rows, so changing the length of one sequence does
    // not change the other.
    S_PISTOLFLASH,
    S_SGUN,
    S_SGUNDOWN,
    S_SGUNUP,  // 20
    S_SGUN1,
    S_SGUN2,
    S_SGUN3,
    S_SGUN4,
    S_SGUN5,
    S_SGUN6,
    S_SGUN7,
    S_SGUN8,
    S_SGUN9,
    S_SGUNFLASH1,  // 30
    S_SGUNFLASH2,
    S_DSGUN,
    S_DSGUNDOWN,
    S_DSGUNUP,
    S_DSGUN1,
    S_DSGUN2,
    S_DSGUN3,
    S_DSGUN4,
    S_DSGUN5,
    S_DSGUN6,  // 40
    S_DSGUN7,
    S_DSGUN8,
    S_DSGUN9,
    S_DSGUN10,
    S_DSNR1,
    S_DSNR2,
    S_DSGUNFLASH1,
    S_DSGUNFLASH2,
    S_CHAIN,
    S_CHAINDOWN,  // 50
    S_CHAINUP,
    S_CHAIN1,
    S_CHAIN2,
    S_CHAIN3,
    S_CHAINFLASH1,
    S_CHAINFLASH2,
    S_MISSILE,
    S_MISSILEDOWN,
    S_MISSILEUP,
    S_MISSILE1,  // 60
    S_MISSILE2,
    S_MISSILE3,
    S_MISSILEFLASH1,
    S_MISSILEFLASH2,
    S_MISSILEFLASH3,
    S_MISSILEFLASH4,
    S_SAW,
    S_SAWB,
    S_SAWDOWN,
    S_SAWUP,  // 70
    S_SAW1,
    S_SAW2,
    S_SAW3,
    S_PLASMA,
    S_PLASMADOWN,
    S_PLASMAUP,
    S_PLASMA1,
    S_PLASMA2,
    S_PLASMAFLASH1,
    S_PLASMAFLASH2,  // 80
    S_BFG,
    S_BFGDOWN,
    S_BFGUP,
    S_BFG1,
    S_BFG2,
    S_BFG3,
    S_BFG4,
    S_BFGFLASH1,
    S_BFGFLASH2,
    S_BLOOD1,  // 90
    S_BLOOD2,
    S_BLOOD3,
    S_PUFF1,
    S_PUFF2,
    S_PUFF3,
    S_PUFF4,
    S_TBALL1,
    S_TBALL2,
    S_TBALLX1,
    S_TBALLX2,  // 100
    S_TBALLX3,
    S_RBALL1,
    S_RBALL2,
    S_RBALLX1,
    S_RBALLX2,
    S_RBALLX3,
    S_PLASBALL,
    S_PLASBALL2,
    S_PLASEXP,
    S_PLASEXP2,  // 110
    S_PLASEXP3,
    S_PLASEXP4,
    S_PLASEXP5,
    S_ROCKET,
    S_BFGSHOT,
    S_BFGSHOT2,
    S_BFGLAND,
    S_BFGLAND2,
    S_BFGLAND3,
    S_BFGLAND4,  // 120
    S_BFGLAND5,
    S_BFGLAND6,
    S_BFGEXP,
    S_BFGEXP2,
    S_BFGEXP3,
    S_BFGEXP4,
    S_EXPLODE1,
    S_EXPLODE2,
    S_EXPLODE3,
    S_TFOG,  // 130
    // The suffixes are easy to confuse: S_TFOG01 is row 131, while S_TFOG1 does not exist and
    // S_TFOG2 is row 133. The S_IFOG rows below are named in the same way.
    S_TFOG01,
    S_TFOG02,
    S_TFOG2,
    S_TFOG3,
    S_TFOG4,
    S_TFOG5,
    S_TFOG6,
    S_TFOG7,
    S_TFOG8,
    S_TFOG9,  // 140
    S_TFOG10,
    S_IFOG,
    S_IFOG01,
    S_IFOG02,
    S_IFOG2,
    S_IFOG3,
    S_IFOG4,
    S_IFOG5,
    // The player's body uses rows 149 to 173. These are separate from the weapon rows above, since
    // the body is a map object and the weapon in view is a pspdef_t, each with its own current
    // state.
    S_PLAY,
    S_PLAY_RUN1,  // 150
    S_PLAY_RUN2,
    S_PLAY_RUN3,
    S_PLAY_RUN4,
    S_PLAY_ATK1,
    S_PLAY_ATK2,
    S_PLAY_PAIN,
    S_PLAY_PAIN2,
    S_PLAY_DIE1,
    S_PLAY_DIE2,
    S_PLAY_DIE3,  // 160
    S_PLAY_DIE4,
    S_PLAY_DIE5,
    S_PLAY_DIE6,
    S_PLAY_DIE7,
    S_PLAY_XDIE1,
    S_PLAY_XDIE2,
    S_PLAY_XDIE3,
    S_PLAY_XDIE4,
    S_PLAY_XDIE5,
    S_PLAY_XDIE6,  // 170
    S_PLAY_XDIE7,
    S_PLAY_XDIE8,
    S_PLAY_XDIE9,
    // The monster blocks follow this pattern: standing, walking, attack, pain, death, gibbed death
    // and raising, with the groups a monster lacks left out. For this one they start at 174, 176,
    // 184, 187, 189, 194 and 203. The state fields of mobjinfo_t are the ways into such groups, so
    // a group can be lengthened by linking patch rows into its chain without renumbering anything.
    S_POSS_STND,
    S_POSS_STND2,
    S_POSS_RUN1,
    S_POSS_RUN2,
    S_POSS_RUN3,
    S_POSS_RUN4,
    S_POSS_RUN5,  // 180
    S_POSS_RUN6,
    S_POSS_RUN7,
    S_POSS_RUN8,
    S_POSS_ATK1,
    S_POSS_ATK2,
    S_POSS_ATK3,
    S_POSS_PAIN,
    S_POSS_PAIN2,
    S_POSS_DIE1,
    S_POSS_DIE2,  // 190
    S_POSS_DIE3,
    S_POSS_DIE4,
    S_POSS_DIE5,
    S_POSS_XDIE1,
    S_POSS_XDIE2,
    S_POSS_XDIE3,
    S_POSS_XDIE4,
    S_POSS_XDIE5,
    S_POSS_XDIE6,
    S_POSS_XDIE7,  // 200
    S_POSS_XDIE8,
    S_POSS_XDIE9,
    S_POSS_RAISE1,
    S_POSS_RAISE2,
    S_POSS_RAISE3,
    S_POSS_RAISE4,
    S_SPOS_STND,
    S_SPOS_STND2,
    S_SPOS_RUN1,
    S_SPOS_RUN2,  // 210
    S_SPOS_RUN3,
    S_SPOS_RUN4,
    S_SPOS_RUN5,
    S_SPOS_RUN6,
    S_SPOS_RUN7,
    S_SPOS_RUN8,
    S_SPOS_ATK1,
    S_SPOS_ATK2,
    S_SPOS_ATK3,
    S_SPOS_PAIN,  // 220
    S_SPOS_PAIN2,
    S_SPOS_DIE1,
    S_SPOS_DIE2,
    S_SPOS_DIE3,
    S_SPOS_DIE4,
    S_SPOS_DIE5,
    S_SPOS_XDIE1,
    S_SPOS_XDIE2,
    S_SPOS_XDIE3,
    S_SPOS_XDIE4,  // 230
    S_SPOS_XDIE5,
    S_SPOS_XDIE6,
    S_SPOS_XDIE7,
    S_SPOS_XDIE8,
    S_SPOS_XDIE9,
    S_SPOS_RAISE1,
    S_SPOS_RAISE2,
    S_SPOS_RAISE3,
    S_SPOS_RAISE4,
    S_SPOS_RAISE5,  // 240
    S_VILE_STND,
    S_VILE_STND2,
    S_VILE_RUN1,
    S_VILE_RUN2,
    S_VILE_RUN3,
    S_VILE_RUN4,
    S_VILE_RUN5,
    S_VILE_RUN6,
    S_VILE_RUN7,
    S_VILE_RUN8,  // 250
    S_VILE_RUN9,
    S_VILE_RUN10,
    S_VILE_RUN11,
    S_VILE_RUN12,
    S_VILE_ATK1,
    S_VILE_ATK2,
    S_VILE_ATK3,
    S_VILE_ATK4,
    S_VILE_ATK5,
    S_VILE_ATK6,  // 260
    S_VILE_ATK7,
    S_VILE_ATK8,
    S_VILE_ATK9,
    S_VILE_ATK10,
    S_VILE_ATK11,
    // The healing rows, 266 to 268, have no counterpart among the state fields of mobjinfo_t. A
    // change to the thing row therefore cannot redirect them as it can redirect pain or death.
    S_VILE_HEAL1,
    S_VILE_HEAL2,
    S_VILE_HEAL3,
    S_VILE_PAIN,
    S_VILE_PAIN2,  // 270
    S_VILE_DIE1,
    S_VILE_DIE2,
    S_VILE_DIE3,
    S_VILE_DIE4,
    S_VILE_DIE5,
    S_VILE_DIE6,
    S_VILE_DIE7,
    S_VILE_DIE8,
    S_VILE_DIE9,
    S_VILE_DIE10,  // 280
    S_FIRE1,
    S_FIRE2,
    S_FIRE3,
    S_FIRE4,
    S_FIRE5,
    S_FIRE6,
    S_FIRE7,
    S_FIRE8,
    S_FIRE9,
    S_FIRE10,  // 290
    S_FIRE11,
    S_FIRE12,
    S_FIRE13,
    S_FIRE14,
    S_FIRE15,
    S_FIRE16,
    S_FIRE17,
    S_FIRE18,
    S_FIRE19,
    S_FIRE20,  // 300
    S_FIRE21,
    S_FIRE22,
    S_FIRE23,
    S_FIRE24,
    S_FIRE25,
    S_FIRE26,
    S_FIRE27,
    S_FIRE28,
    S_FIRE29,
    S_FIRE30,  // 310
    S_SMOKE1,
    S_SMOKE2,
    S_SMOKE3,
    S_SMOKE4,
    S_SMOKE5,
    S_TRACER,
    S_TRACER2,
    S_TRACEEXP1,
    S_TRACEEXP2,
    S_TRACEEXP3,  // 320
    S_SKEL_STND,
    S_SKEL_STND2,
    S_SKEL_RUN1,
    S_SKEL_RUN2,
    S_SKEL_RUN3,
    S_SKEL_RUN4,
    S_SKEL_RUN5,
    S_SKEL_RUN6,
    S_SKEL_RUN7,
    S_SKEL_RUN8,  // 330
    S_SKEL_RUN9,
    S_SKEL_RUN10,
    S_SKEL_RUN11,
    S_SKEL_RUN12,
    // This monster has two attack groups, FIST from 335 and MISS from 339, which match the
    // separate melee_state and missile_state of a thing row. A monster with a single ATK group can
    // name the same row in both fields.
    S_SKEL_FIST1,
    S_SKEL_FIST2,
    S_SKEL_FIST3,
    S_SKEL_FIST4,
    S_SKEL_MISS1,
    S_SKEL_MISS2,  // 340
    S_SKEL_MISS3,
    S_SKEL_MISS4,
    S_SKEL_PAIN,
    S_SKEL_PAIN2,
    S_SKEL_DIE1,
    S_SKEL_DIE2,
    S_SKEL_DIE3,
    S_SKEL_DIE4,
    S_SKEL_DIE5,
    S_SKEL_DIE6,  // 350
    S_SKEL_RAISE1,
    S_SKEL_RAISE2,
    S_SKEL_RAISE3,
    S_SKEL_RAISE4,
    S_SKEL_RAISE5,
    S_SKEL_RAISE6,
    S_FATSHOT1,
    S_FATSHOT2,
    S_FATSHOTX1,
    S_FATSHOTX2,  // 360
    S_FATSHOTX3,
    S_FATT_STND,
    S_FATT_STND2,
    S_FATT_RUN1,
    S_FATT_RUN2,
    S_FATT_RUN3,
    S_FATT_RUN4,
    S_FATT_RUN5,
    S_FATT_RUN6,
    S_FATT_RUN7,  // 370
    S_FATT_RUN8,
    S_FATT_RUN9,
    S_FATT_RUN10,
    S_FATT_RUN11,
    S_FATT_RUN12,
    S_FATT_ATK1,
    S_FATT_ATK2,
    S_FATT_ATK3,
    S_FATT_ATK4,
    S_FATT_ATK5,  // 380
    S_FATT_ATK6,
    S_FATT_ATK7,
    S_FATT_ATK8,
    S_FATT_ATK9,
    S_FATT_ATK10,
    S_FATT_PAIN,
    S_FATT_PAIN2,
    S_FATT_DIE1,
    S_FATT_DIE2,
    S_FATT_DIE3,  // 390
    S_FATT_DIE4,
    S_FATT_DIE5,
    S_FATT_DIE6,
    S_FATT_DIE7,
    S_FATT_DIE8,
    S_FATT_DIE9,
    S_FATT_DIE10,
    S_FATT_RAISE1,
    S_FATT_RAISE2,
    S_FATT_RAISE3,  // 400
    S_FATT_RAISE4,
    S_FATT_RAISE5,
    S_FATT_RAISE6,
    S_FATT_RAISE7,
    S_FATT_RAISE8,
    S_CPOS_STND,
    S_CPOS_STND2,
    S_CPOS_RUN1,
    S_CPOS_RUN2,
    S_CPOS_RUN3,  // 410
    S_CPOS_RUN4,
    S_CPOS_RUN5,
    S_CPOS_RUN6,
    S_CPOS_RUN7,
    S_CPOS_RUN8,
    S_CPOS_ATK1,
    S_CPOS_ATK2,
    S_CPOS_ATK3,
    S_CPOS_ATK4,
    S_CPOS_PAIN,  // 420
    S_CPOS_PAIN2,
    S_CPOS_DIE1,
    S_CPOS_DIE2,
    S_CPOS_DIE3,
    S_CPOS_DIE4,
    S_CPOS_DIE5,
    S_CPOS_DIE6,
    S_CPOS_DIE7,
    S_CPOS_XDIE1,
    S_CPOS_XDIE2,  // 430
    S_CPOS_XDIE3,
    S_CPOS_XDIE4,
    S_CPOS_XDIE5,
    S_CPOS_XDIE6,
    S_CPOS_RAISE1,
    S_CPOS_RAISE2,
    S_CPOS_RAISE3,
    S_CPOS_RAISE4,
    S_CPOS_RAISE5,
    S_CPOS_RAISE6,  // 440
    S_CPOS_RAISE7,
    S_TROO_STND,
    S_TROO_STND2,
    S_TROO_RUN1,
    S_TROO_RUN2,
    S_TROO_RUN3,
    S_TROO_RUN4,
    S_TROO_RUN5,
    S_TROO_RUN6,
    S_TROO_RUN7,  // 450
    S_TROO_RUN8,
    S_TROO_ATK1,
    S_TROO_ATK2,
    S_TROO_ATK3,
    S_TROO_PAIN,
    S_TROO_PAIN2,
    S_TROO_DIE1,
    S_TROO_DIE2,
    S_TROO_DIE3,
    S_TROO_DIE4,  // 460
    S_TROO_DIE5,
    S_TROO_XDIE1,
    S_TROO_XDIE2,
    S_TROO_XDIE3,
    S_TROO_XDIE4,
    S_TROO_XDIE5,
    S_TROO_XDIE6,
    S_TROO_XDIE7,
    S_TROO_XDIE8,
    S_TROO_RAISE1,  // 470
    S_TROO_RAISE2,
    S_TROO_RAISE3,
    S_TROO_RAISE4,
    S_TROO_RAISE5,
    S_SARG_STND,
    S_SARG_STND2,
    // The demon's walk, attack and pain rows lie next to each other, 477 to 489, which makes 13
    // rows. These are the rows whose tics P_SetFastMonsters changes, so their timing depends on
    // the game mode and not only on the table. The standing, death and raising rows around them
    // keep their tics.
    S_SARG_RUN1,
    S_SARG_RUN2,
    S_SARG_RUN3,
    S_SARG_RUN4,  // 480
    S_SARG_RUN5,
    S_SARG_RUN6,
    S_SARG_RUN7,
    S_SARG_RUN8,
    S_SARG_ATK1,
    S_SARG_ATK2,
    S_SARG_ATK3,
    S_SARG_PAIN,
    S_SARG_PAIN2,
    S_SARG_DIE1,  // 490
    S_SARG_DIE2,
    S_SARG_DIE3,
    S_SARG_DIE4,
    S_SARG_DIE5,
    S_SARG_DIE6,
    S_SARG_RAISE1,
    S_SARG_RAISE2,
    S_SARG_RAISE3,
    S_SARG_RAISE4,
    S_SARG_RAISE5,  // 500
    S_SARG_RAISE6,
    S_HEAD_STND,
    S_HEAD_RUN1,
    S_HEAD_ATK1,
    S_HEAD_ATK2,
    S_HEAD_ATK3,
    S_HEAD_PAIN,
    S_HEAD_PAIN2,
    S_HEAD_PAIN3,
    S_HEAD_DIE1,  // 510
    S_HEAD_DIE2,
    S_HEAD_DIE3,
    S_HEAD_DIE4,
    S_HEAD_DIE5,
    S_HEAD_DIE6,
    S_HEAD_RAISE1,
    S_HEAD_RAISE2,
    S_HEAD_RAISE3,
    S_HEAD_RAISE4,
    S_HEAD_RAISE5,  // 520
    S_HEAD_RAISE6,
    S_BRBALL1,
    S_BRBALL2,
    S_BRBALLX1,
    S_BRBALLX2,
    S_BRBALLX3,
    S_BOSS_STND,
    S_BOSS_STND2,
    S_BOSS_RUN1,
    S_BOSS_RUN2,  // 530
    S_BOSS_RUN3,
    S_BOSS_RUN4,
    S_BOSS_RUN5,
    S_BOSS_RUN6,
    S_BOSS_RUN7,
    S_BOSS_RUN8,
    S_BOSS_ATK1,
    S_BOSS_ATK2,
    S_BOSS_ATK3,
    S_BOSS_PAIN,  // 540
    S_BOSS_PAIN2,
    S_BOSS_DIE1,
    S_BOSS_DIE2,
    S_BOSS_DIE3,
    S_BOSS_DIE4,
    S_BOSS_DIE5,
    S_BOSS_DIE6,
    S_BOSS_DIE7,
    S_BOSS_RAISE1,
    S_BOSS_RAISE2,  // 550
    S_BOSS_RAISE3,
    S_BOSS_RAISE4,
    S_BOSS_RAISE5,
    S_BOSS_RAISE6,
    S_BOSS_RAISE7,
    S_BOS2_STND,
    S_BOS2_STND2,
    S_BOS2_RUN1,
    S_BOS2_RUN2,
    S_BOS2_RUN3,  // 560
    S_BOS2_RUN4,
    S_BOS2_RUN5,
    S_BOS2_RUN6,
    S_BOS2_RUN7,
    S_BOS2_RUN8,
    S_BOS2_ATK1,
    S_BOS2_ATK2,
    S_BOS2_ATK3,
    S_BOS2_PAIN,
    S_BOS2_PAIN2,  // 570
    S_BOS2_DIE1,
    S_BOS2_DIE2,
    S_BOS2_DIE3,
    S_BOS2_DIE4,
    S_BOS2_DIE5,
    S_BOS2_DIE6,
    S_BOS2_DIE7,
    S_BOS2_RAISE1,
    S_BOS2_RAISE2,
    S_BOS2_RAISE3,  // 580
    S_BOS2_RAISE4,
    S_BOS2_RAISE5,
    S_BOS2_RAISE6,
    S_BOS2_RAISE7,
    S_SKULL_STND,
    S_SKULL_STND2,
    S_SKULL_RUN1,
    S_SKULL_RUN2,
    S_SKULL_ATK1,
    S_SKULL_ATK2,  // 590
    S_SKULL_ATK3,
    S_SKULL_ATK4,
    S_SKULL_PAIN,
    S_SKULL_PAIN2,
    S_SKULL_DIE1,
    S_SKULL_DIE2,
    S_SKULL_DIE3,
    S_SKULL_DIE4,
    S_SKULL_DIE5,
    S_SKULL_DIE6,  // 600
    S_SPID_STND,
    S_SPID_STND2,
    S_SPID_RUN1,
    S_SPID_RUN2,
    S_SPID_RUN3,
    S_SPID_RUN4,
    S_SPID_RUN5,
    S_SPID_RUN6,
    S_SPID_RUN7,
    S_SPID_RUN8,  // 610
    S_SPID_RUN9,
    S_SPID_RUN10,
    S_SPID_RUN11,
    S_SPID_RUN12,
    S_SPID_ATK1,
    S_SPID_ATK2,
    S_SPID_ATK3,
    S_SPID_ATK4,
    S_SPID_PAIN,
    S_SPID_PAIN2,  // 620
    S_SPID_DIE1,
    S_SPID_DIE2,
    S_SPID_DIE3,
    S_SPID_DIE4,
    S_SPID_DIE5,
    S_SPID_DIE6,
    S_SPID_DIE7,
    S_SPID_DIE8,
    S_SPID_DIE9,
    S_SPID_DIE10,  // 630
    S_SPID_DIE11,
    S_BSPI_STND,
    S_BSPI_STND2,
    S_BSPI_SIGHT,
    S_BSPI_RUN1,
    S_BSPI_RUN2,
    S_BSPI_RUN3,
    S_BSPI_RUN4,
    S_BSPI_RUN5,
    S_BSPI_RUN6,  // 640
    S_BSPI_RUN7,
    S_BSPI_RUN8,
    S_BSPI_RUN9,
    S_BSPI_RUN10,
    S_BSPI_RUN11,
    S_BSPI_RUN12,
    S_BSPI_ATK1,
    S_BSPI_ATK2,
    S_BSPI_ATK3,
    S_BSPI_ATK4,  // 650
    S_BSPI_PAIN,
    S_BSPI_PAIN2,
    S_BSPI_DIE1,
    S_BSPI_DIE2,
    S_BSPI_DIE3,
    S_BSPI_DIE4,
    S_BSPI_DIE5,
    S_BSPI_DIE6,
    S_BSPI_DIE7,
    S_BSPI_RAISE1,  // 660
    S_BSPI_RAISE2,
    S_BSPI_RAISE3,
    S_BSPI_RAISE4,
    S_BSPI_RAISE5,
    S_BSPI_RAISE6,
    S_BSPI_RAISE7,
    S_ARACH_PLAZ,
    S_ARACH_PLAZ2,
    S_ARACH_PLEX,
    S_ARACH_PLEX2,  // 670
    S_ARACH_PLEX3,
    S_ARACH_PLEX4,
    S_ARACH_PLEX5,
    S_CYBER_STND,
    S_CYBER_STND2,
    S_CYBER_RUN1,
    S_CYBER_RUN2,
    S_CYBER_RUN3,
    S_CYBER_RUN4,
    S_CYBER_RUN5,  // 680
    S_CYBER_RUN6,
    S_CYBER_RUN7,
    S_CYBER_RUN8,
    S_CYBER_ATK1,
    S_CYBER_ATK2,
    S_CYBER_ATK3,
    S_CYBER_ATK4,
    S_CYBER_ATK5,
    S_CYBER_ATK6,
    S_CYBER_PAIN,  // 690
    S_CYBER_DIE1,
    S_CYBER_DIE2,
    S_CYBER_DIE3,
    S_CYBER_DIE4,
    S_CYBER_DIE5,
    S_CYBER_DIE6,
    S_CYBER_DIE7,
    S_CYBER_DIE8,
    S_CYBER_DIE9,
    S_CYBER_DIE10,  // 700
    S_PAIN_STND,
    S_PAIN_RUN1,
    S_PAIN_RUN2,
    S_PAIN_RUN3,
    S_PAIN_RUN4,
    S_PAIN_RUN5,
    S_PAIN_RUN6,
    S_PAIN_ATK1,
    S_PAIN_ATK2,
    S_PAIN_ATK3,  // 710
    S_PAIN_ATK4,
    S_PAIN_PAIN,
    S_PAIN_PAIN2,
    S_PAIN_DIE1,
    S_PAIN_DIE2,
    S_PAIN_DIE3,
    S_PAIN_DIE4,
    S_PAIN_DIE5,
    S_PAIN_DIE6,
    S_PAIN_RAISE1,  // 720
    S_PAIN_RAISE2,
    S_PAIN_RAISE3,
    S_PAIN_RAISE4,
    S_PAIN_RAISE5,
    S_PAIN_RAISE6,
    S_SSWV_STND,
    S_SSWV_STND2,
    S_SSWV_RUN1,
    S_SSWV_RUN2,
    S_SSWV_RUN3,  // 730
    S_SSWV_RUN4,
    S_SSWV_RUN5,
    S_SSWV_RUN6,
    S_SSWV_RUN7,
    S_SSWV_RUN8,
    S_SSWV_ATK1,
    S_SSWV_ATK2,
    S_SSWV_ATK3,
    S_SSWV_ATK4,
    S_SSWV_ATK5,  // 740
    S_SSWV_ATK6,
    S_SSWV_PAIN,
    S_SSWV_PAIN2,
    S_SSWV_DIE1,
    S_SSWV_DIE2,
    S_SSWV_DIE3,
    S_SSWV_DIE4,
    S_SSWV_DIE5,
    S_SSWV_XDIE1,
    S_SSWV_XDIE2,  // 750
    S_SSWV_XDIE3,
    S_SSWV_XDIE4,
    S_SSWV_XDIE5,
    S_SSWV_XDIE6,
    S_SSWV_XDIE7,
    S_SSWV_XDIE8,
    S_SSWV_XDIE9,
    S_SSWV_RAISE1,
    S_SSWV_RAISE2,
    S_SSWV_RAISE3,  // 760
    S_SSWV_RAISE4,
    S_SSWV_RAISE5,
    S_VUSKSTND,
    S_VUSKDIE1,
    S_VUSKDIE2,
    S_VUSKDIE3,
    S_VUSKDIE4,
    S_VUSKDIE5,
    S_VUSKDIE6,
    S_VUSKDIE7,  // 770
    S_VUSKDIE8,
    S_VUSKDIE9,
    S_VUSKDIE10,
    S_VUSKDIE11,
    S_VUSKDIE12,
    S_VUSKPAIN,
    S_VUSKPAIN2,
    S_BRAIN,
    S_BRAIN_PAIN,
    S_BRAIN_DIE1,  // 780
    S_BRAIN_DIE2,
    S_BRAIN_DIE3,
    S_BRAIN_DIE4,
    S_BRAINEYE,
    S_BRAINEYESEE,
    S_BRAINEYE1,
    S_SPAWN1,
    S_SPAWN2,
    S_SPAWN3,
    S_SPAWN4,  // 790
    S_SPAWNFIRE1,
    S_SPAWNFIRE2,
    S_SPAWNFIRE3,
    S_SPAWNFIRE4,
    S_SPAWNFIRE5,
    S_SPAWNFIRE6,
    S_SPAWNFIRE7,
    S_SPAWNFIRE8,
    S_BRAINEXPLODE1,
    S_BRAINEXPLODE2,  // 800
    S_BRAINEXPLODE3,
    S_ARM1,
    S_ARM1A,
    S_ARM2,
    S_ARM2A,
    S_BAR1,
    S_BAR2,
    S_BEXP,
    S_BEXP2,
    S_BEXP3,  // 810
    S_BEXP4,
    S_BEXP5,
    S_BBAR1,
    S_BBAR2,
    S_BBAR3,
    S_BON1,
    S_BON1A,
    S_BON1B,
    S_BON1C,
    S_BON1D,  // 820
    S_BON1E,
    S_BON2,
    S_BON2A,
    S_BON2B,
    S_BON2C,
    S_BON2D,
    S_BON2E,
    S_BKEY,
    S_BKEY2,
    S_RKEY,  // 830
    S_RKEY2,
    S_YKEY,
    S_YKEY2,
    S_BSKULL,
    S_BSKULL2,
    S_RSKULL,
    S_RSKULL2,
    S_YSKULL,
    S_YSKULL2,
    S_STIM,  // 840
    S_MEDI,
    S_SOUL,
    S_SOUL2,
    S_SOUL3,
    S_SOUL4,
    S_SOUL5,
    S_SOUL6,
    S_PINV,
    S_PINV2,
    S_PINV3,  // 850
    S_PINV4,
    S_PSTR,
    S_PINS,
    S_PINS2,
    S_PINS3,
    S_PINS4,
    S_MEGA,
    S_MEGA2,
    S_MEGA3,
    S_MEGA4,  // 860
    S_SUIT,
    S_PMAP,
    S_PMAP2,
    S_PMAP3,
    S_PMAP4,
    S_PMAP5,
    S_PMAP6,
    S_PVIS,
    S_PVIS2,
    S_CLIP,  // 870
    S_AMMO,
    S_ROCK,
    S_BROK,
    S_CELL,
    S_CELP,
    S_SHEL,
    S_SBOX,
    S_BPAK,
    S_BFUG,
    S_MGUN,  // 880
    S_CSAW,
    S_LAUN,
    S_PLAS,
    S_SHOT,
    S_SHOT2,
    S_COLU,
    S_STALAG,
    S_BLOODYTWITCH,
    S_BLOODYTWITCH2,
    S_BLOODYTWITCH3,  // 890
    S_BLOODYTWITCH4,
    S_DEADTORSO,
    S_DEADBOTTOM,
    S_HEADSONSTICK,
    S_GIBS,
    S_HEADONASTICK,
    S_HEADCANDLES,
    S_HEADCANDLES2,
    S_DEADSTICK,
    S_LIVESTICK,  // 900
    S_LIVESTICK2,
    S_MEAT2,
    S_MEAT3,
    S_MEAT4,
    S_MEAT5,
    S_STALAGTITE,
    S_TALLGRNCOL,
    S_SHRTGRNCOL,
    S_TALLREDCOL,
    S_SHRTREDCOL,  // 910
    S_CANDLESTIK,
    S_CANDELABRA,
    S_SKULLCOL,
    S_TORCHTREE,
    S_BIGTREE,
    S_TECHPILLAR,
    S_EVILEYE,
    S_EVILEYE2,
    S_EVILEYE3,
    S_EVILEYE4,  // 920
    S_FLOATSKULL,
    S_FLOATSKULL2,
    S_FLOATSKULL3,
    S_HEARTCOL,
    S_HEARTCOL2,
    S_BLUETORCH,
    S_BLUETORCH2,
    S_BLUETORCH3,
    S_BLUETORCH4,
    S_GREENTORCH,  // 930
    S_GREENTORCH2,
    S_GREENTORCH3,
    S_GREENTORCH4,
    S_REDTORCH,
    S_REDTORCH2,
    S_REDTORCH3,
    S_REDTORCH4,
    S_BTORCHSHRT,
    S_BTORCHSHRT2,
    S_BTORCHSHRT3,  // 940
    S_BTORCHSHRT4,
    S_GTORCHSHRT,
    S_GTORCHSHRT2,
    S_GTORCHSHRT3,
    S_GTORCHSHRT4,
    S_RTORCHSHRT,
    S_RTORCHSHRT2,
    S_RTORCHSHRT3,
    S_RTORCHSHRT4,
    S_HANGNOGUTS,  // 950
    S_HANGBNOBRAIN,
    S_HANGTLOOKDN,
    S_HANGTSKULL,
    S_HANGTLOOKUP,
    S_HANGTNOBRAIN,
    S_COLONGIBS,
    S_SMALLPOOL,
    S_BRAINSTEM,
    S_TECHLAMP,
    S_TECHLAMP2,  // 960
    S_TECHLAMP3,
    S_TECHLAMP4,
    S_TECH2LAMP,
    S_TECH2LAMP2,
    S_TECH2LAMP3,
    S_TECH2LAMP4,
    // Row 967. The classic state table ends with the row before it, and patches written for that
    // table address its rows by number, so nothing may be inserted, removed or reordered above
    // this point.
    S_INVISIBLE,
    S_GRENADE,
    S_DETONATE,
    S_DETONATE2,  // 970
    S_DETONATE3,
    S_DOGS_STND,
    S_DOGS_STND2,
    S_DOGS_RUN1,
    S_DOGS_RUN2,
    S_DOGS_RUN3,
    S_DOGS_RUN4,
    S_DOGS_RUN5,
    S_DOGS_RUN6,
    S_DOGS_RUN7,  // 980
    S_DOGS_RUN8,
    S_DOGS_ATK1,
    S_DOGS_ATK2,
    S_DOGS_ATK3,
    S_DOGS_PAIN,
    S_DOGS_PAIN2,
    S_DOGS_DIE1,
    S_DOGS_DIE2,
    S_DOGS_DIE3,
    S_DOGS_DIE4,  // 990
    S_DOGS_DIE5,
    S_DOGS_DIE6,
    S_DOGS_RAISE1,
    S_DOGS_RAISE2,
    S_DOGS_RAISE3,
    S_DOGS_RAISE4,
    S_DOGS_RAISE5,
    S_DOGS_RAISE6,
    // A run of 43 rows, 999 to 1041. A state has no repeat counter, so a sequence that performs an
    // action many times needs a row for each time.
    S_OLDBFG1,
    S_OLDBFG2,  // 1000
    S_OLDBFG3,
    S_OLDBFG4,
    S_OLDBFG5,
    S_OLDBFG6,
    S_OLDBFG7,
    S_OLDBFG8,
    S_OLDBFG9,
    S_OLDBFG10,
    S_OLDBFG11,
    S_OLDBFG12,  // 1010
    S_OLDBFG13,
    S_OLDBFG14,
    S_OLDBFG15,
    S_OLDBFG16,
    S_OLDBFG17,
    S_OLDBFG18,
    S_OLDBFG19,
    S_OLDBFG20,
    S_OLDBFG21,
    S_OLDBFG22,  // 1020
    S_OLDBFG23,
    S_OLDBFG24,
    S_OLDBFG25,
    S_OLDBFG26,
    S_OLDBFG27,
    S_OLDBFG28,
    S_OLDBFG29,
    S_OLDBFG30,
    S_OLDBFG31,
    S_OLDBFG32,  // 1030
    S_OLDBFG33,
    S_OLDBFG34,
    S_OLDBFG35,
    S_OLDBFG36,
    S_OLDBFG37,
    S_OLDBFG38,
    S_OLDBFG39,
    S_OLDBFG40,
    S_OLDBFG41,
    S_OLDBFG42,  // 1040
    S_OLDBFG43,
    S_PLS1BALL,
    S_PLS1BALL2,
    S_PLS1EXP,
    S_PLS1EXP2,
    S_PLS1EXP3,
    S_PLS1EXP4,
    S_PLS1EXP5,
    S_PLS2BALL,
    S_PLS2BALL2,  // 1050
    S_PLS2BALLX1,
    S_PLS2BALLX2,
    S_PLS2BALLX3,
    S_BON3,
    S_BON4,
    S_BSKUL_STND,
    S_BSKUL_RUN1,
    S_BSKUL_RUN2,
    S_BSKUL_RUN3,
    S_BSKUL_RUN4,  // 1060
    S_BSKUL_ATK1,
    S_BSKUL_ATK2,
    S_BSKUL_ATK3,
    S_BSKUL_PAIN1,
    S_BSKUL_PAIN2,
    S_BSKUL_PAIN3,
    S_BSKUL_DIE1,
    S_BSKUL_DIE2,
    S_BSKUL_DIE3,
    S_BSKUL_DIE4,  // 1070
    S_BSKUL_DIE5,
    S_BSKUL_DIE6,
    S_BSKUL_DIE7,
    S_BSKUL_DIE8,
    S_MUSHROOM,
    // Takes the number after the last named row, so it moves by itself when a row is added just
    // above it. It must not pass FIRSTPATCHSTATE: with 1076 against 1089 there is room for 13 more
    // rows.
    NUMDEFINEDSTATES,  // 1076
    // Set explicitly, so rows added above do not shift the numbers that patches use. The patch
    // block holds 4000 - 1089 = 2911 rows, and none of them has an enumerator.
    FIRSTPATCHSTATE = 1089,
    // The size of states, so valid state numbers are 0 to 3999. A number read from a patch has to
    // be checked against this and not against NUMDEFINEDSTATES, which would refuse the patch rows.
    NUMSTATES = 4000,
};

// ---- Thing types ----

// Fields not named in an initializer are zero.
struct mobjinfo_t
{
    // The member default is 0 and not -1, so a row for a thing that maps never place has to set -1
    // itself.
    int32_t editor_number = 0;        // -1: never placed by maps
    // The state fields of this record are indices into states, where 0 is S_NULL. Leaving one out
    // of an initializer thus means that the thing has no such sequence.
    int32_t spawn_state = 0;
    int32_t spawn_health = 0;
    int32_t see_state = 0;
    int32_t see_sound = 0;
    int32_t reaction_time = 0;
    int32_t attack_sound = 0;
    int32_t pain_state = 0;
    // The range ends at 256 and not 255 because a random byte is 0 to 255: if pain follows when
    // the byte is below this value, 256 makes it certain, 128 gives an even chance and 0 rules it
    // out.
    int32_t pain_chance = 0;          // 0..256
    int32_t pain_sound = 0;
    int32_t melee_state = 0;
    int32_t missile_state = 0;
    int32_t death_state = 0;
    int32_t xdeath_state = 0;
    int32_t death_sound = 0;
    // The unit depends on the kind of thing, and nothing in the row says which one applies. A
    // walker's 8 means eight units per step, whereas a missile moving 20 units per tic holds 20 *
    // 65536 = 1310720. A plain 20 in a missile's row would be a tiny fraction of a unit.
    int32_t speed = 0;                // walkers: whole units per step; missiles: fixed point
    // Half the side of the square that the thing occupies, so a radius of 16 units, stored as 16 *
    // 65536 = 1048576, makes it 32 units wide.
    int32_t radius = 0;               // fixed point
    int32_t height = 0;               // fixed point
    int32_t mass = 0;
    int32_t damage = 0;
    int32_t active_sound = 0;
    int32_t flags = 0;
    int32_t raise_state = 0;          // 0: cannot be raised
    // Starts the six extra fields. P_InitThingTable fills the five after this one but leaves this
    // one alone, so a gib health given in the table survives start-up. With -40, a death at health
    // -41 gibs because of this field, and one at -40 does not.
    int32_t gib_health = 0;           // negative: deaths below it gib as well
    // The member default of 0 is not "none": it is the number of MT_PLAYER. The field is therefore
    // not meaningful until P_InitThingTable has given the row its default, which has to happen
    // before patches are applied or their values would be overwritten.
    int32_t dropped_item = 0;         // type dropped on death; -1 none
    int32_t melee_threshold = 0;      // least distance of a ranged attack
    // Here 0 switches the limit off, unlike in melee_threshold, where 0 is simply the smallest
    // distance. A check has to test for 0 before comparing, or no target would be in range.
    int32_t max_target_range = 0;     // 0: unlimited
    int32_t min_missile_chance = 0;
    // In 16.16 form 65536 leaves the chance as it is and 32768 halves it. The member default of 0
    // would multiply it away, which is another reason for running P_InitThingTable first.
    int32_t missile_chance_mult = 0;  // 16.16 factor
};
// 29 fields of four bytes make 116 bytes without padding. Adding a field stops the build here, a
// reminder to look at P_InitThingTable and at any code that treats a row as a plain run of
// numbers.
static_assert(sizeof(mobjinfo_t) == 29 * 4, "thing rows are 29 int32 fields");

enum mobjtype_t : int32_t
{
    // A type's number is its index into mobjinfo, so the rows there must keep this order. The
    // patch format counts things from 1, so its Thing 1 is MT_PLAYER and its Thing 12 is MT_TROOP,
    // number 11.
    MT_PLAYER,  // 0
    MT_POSSESSED,
    MT_SHOTGUY,
    MT_VILE,
    MT_FIRE,
    MT_UNDEAD,
    MT_TRACER,
    MT_SMOKE,
    MT_FATSO,
    MT_FATSHOT,
    MT_CHAINGUY,  // 10
    MT_TROOP,
    MT_SERGEANT,
    MT_SHADOWS,
    MT_HEAD,
    MT_BRUISER,
    MT_BRUISERSHOT,
    MT_KNIGHT,
    MT_SKULL,
    MT_SPIDER,
    MT_BABY,  // 20
    MT_CYBORG,
    MT_PAIN,
    MT_SSWV,
    MT_VUSK,
    MT_BOSSBRAIN,
    MT_BOSSSPIT,
    MT_BOSSTARGET,
    MT_SPAWNSHOT,
    MT_SPAWNFIRE,
    MT_BARREL,  // 30
    MT_TROOPSHOT,
    MT_HEADSHOT,
    MT_ROCKET,
    MT_PLASMA,
    MT_BFG,
    MT_ARACHPLAZ,
    MT_PUFF,
    MT_BLOOD,
    MT_TFOG,
    MT_IFOG,  // 40
    MT_TELEPORTMAN,
    MT_EXTRABFG,
    MT_GREENARMOR,
    MT_BLUEARMOR,
    MT_HEALTHBONUS,
    MT_ARMORBONUS,
    // The keys are in a different order here than in cards[]. These go blue, red, yellow and then
    // yellow, red, blue skull, while the IT_ values go blue, yellow, red twice. Subtracting
    // MT_BLUECARD from MT_REDCARD gives 1, which is IT_YELLOWCARD, so a thing type has to be
    // matched to its card by name.
    MT_BLUECARD,
    MT_REDCARD,
    MT_YELLOWCARD,
    MT_YELLOWSKULL,  // 50
    MT_REDSKULL,
    MT_BLUESKULL,
    MT_STIMPACK,
    MT_MEDIKIT,
    MT_SOULSPHERE,
    MT_INV,
    MT_BERSERK,
    MT_INS,
    MT_RADSUIT,
    MT_ALLMAP,  // 60
    MT_VISOR,
    MT_MEGA,
    MT_CLIP,
    MT_AMMOBOX,
    MT_ROCKETAMMO,
    MT_ROCKETBOX,
    MT_CELL,
    MT_CELLPACK,
    MT_SHELLS,
    MT_SHELLBOX,  // 70
    MT_BACKPACK,
    MT_BFG9000,
    MT_CHAINGUN,
    MT_CHAINSAW,
    MT_LAUNCHER,
    MT_PLASMARIFLE,
    MT_SHOTGUN,
    MT_SUPERSHOTGUN,
    MT_TECHLAMP,
    MT_TECHLAMP2,  // 80
    MT_COLUMN,
    MT_TALLGREENCOL,
    MT_SHORTGREENCOL,
    MT_TALLREDCOL,
    MT_SHORTREDCOL,
    MT_SKULLCOL,
    MT_HEARTCOL,
    MT_EVILEYE,
    MT_FLOATSKULL,
    MT_TORCHTREE,  // 90
    MT_BLUETORCH,
    MT_GREENTORCH,
    MT_REDTORCH,
    MT_SHORTBLUETORCH,
    MT_SHORTGREENTORCH,
    MT_SHORTREDTORCH,
    MT_STALAGTITE,
    MT_TECHPILLAR,
    MT_CANDLE,
    MT_CANDELABRA,  // 100
    MT_HANGTWITCH,
    MT_HANGMEAT2,
    MT_HANGMEAT3,
    MT_HANGMEAT4,
    MT_HANGMEAT5,
    MT_HANGMEAT2NB,
    MT_HANGMEAT4NB,
    MT_HANGMEAT3NB,
    MT_HANGMEAT5NB,
    MT_HANGTWITCHNB,  // 110
    MT_DEADHEAD,
    MT_DEADPLAYER,
    MT_DEADPOSS,
    MT_DEADSARG,
    MT_DEADSKULL,
    MT_DEADTROO,
    MT_DEADSPOS,
    MT_GIBBEDPLAYER,
    MT_GIBBEDPLAYER2,
    MT_HEADSONSTICK,  // 120
    MT_GIBS,
    MT_HEADONSTICK,
    MT_HEADCANDLES,
    MT_DEADSTICK,
    MT_LIVESTICK,
    MT_BIGTREE,
    MT_BURNINGBARREL,
    MT_HANGNOGUTS,
    MT_HANGBNOBRAIN,
    MT_HANGTLOOKDN,  // 130
    MT_HANGTSKULL,
    MT_HANGTLOOKUP,
    MT_HANGTNOBRAIN,
    MT_COLONGIBS,
    MT_SMALLPOOL,
    MT_BRAINSTEM,
    MT_PUSH,
    MT_PULL,
    MT_DOGS,
    MT_PLASMA1,  // 140
    MT_PLASMA2,
    MT_SCEPTRE,
    MT_BIBLE,
    MT_MUSICSOURCE,
    // Follows the last named type by itself. The numbers 145 to 249 have no enumerator, which
    // leaves 105 further rows in mobjinfo.
    NUMDEFINEDMOBJTYPES,  // 145
    NUMMOBJTYPES = 250,
};

// ---- Weapons and ammunition ----

enum weapontype_t : int32_t
{
    // The values index weaponinfo and also the player's weapons_owned. That array is sized by
    // NUMWEAPONSLOTS in d_player.h, a separate constant of 9, so a new weapon means changing both
    // counts.
    wp_fist,
    wp_pistol,
    wp_shotgun,
    wp_chaingun,
    wp_missile,
    wp_plasma,
    wp_bfg,
    wp_chainsaw,
    wp_supershotgun,
    NUMWEAPONS,
    // Lies outside weaponinfo, whose last index is 8, so a pending weapon has to be compared with
    // this value before it is used as an index. It is also not NUMWEAPONS, which is 9.
    wp_nochange = 10,  // pending weapon: no change
};

enum ammotype_t : int32_t
{
    // The order is bullets, shells, cells, rockets, and it is shared by maxammo, clipammo and the
    // player's ammo and max_ammo. Cells come before rockets, although the rocket launcher comes
    // before the plasma weapon in weapontype_t.
    am_clip,   // bullets
    am_shell,
    am_cell,
    am_misl,   // rockets
    NUMAMMO,
    // Leaves a gap after NUMAMMO, which is 4. Neither 4 nor 5 is an entry of maxammo or clipammo,
    // so a weapon that uses no ammunition has to be recognised before its ammo_type is used as an
    // index there.
    am_noammo = 5,
};

// Ties a weapon to its ammunition and to the entry rows of its animations. The raise, ready,
// attack and lower states belong to the weapon sprite, while flash_state belongs to the flash
// sprite that is drawn with it.
struct weaponinfo_t
{
    int32_t ammo_type;     // ammotype_t
    // The patch keys run crosswise to the field names: "Deselect frame" sets the state that brings
    // the weapon up and "Select frame" the one that takes it down. The patch format defines it
    // this way, so a patch reader has to keep the crossing.
    int32_t raise_state;   // patch key "Deselect frame"
    int32_t lower_state;   // patch key "Select frame"
    int32_t ready_state;
    int32_t attack_state;
    int32_t flash_state;
};

// ---- The tables ----

extern state_t states[NUMSTATES];
extern mobjinfo_t mobjinfo[NUMMOBJTYPES];
// Four-letter names by sprite number, then a null entry. Each name passes
// through DEH_String where a lump name is built from it.
extern const char *sprnames[NUMSPRITES + 1];
extern weaponinfo_t weaponinfo[NUMWEAPONS];
// The limits that the tables give, indexed by ammotype_t. Each player has a max_ammo of their own,
// so a player's current limit has to be read there and not here.
extern int32_t maxammo[NUMAMMO];   // patch key "Max ammo"
extern int32_t clipammo[NUMAMMO];  // patch key "Per ammo"

// Flag mnemonics of the patch key "Bits", in table order; several names
// share a value (TRANSLATION is the low bit of the two-bit colour field).
struct thingbit_mnemonic_t
{
    const char *name;
    // Unsigned, while the flags of a thing row are int32_t. A value with bit 31 set becomes
    // negative when it is stored there but keeps its bits, so flags should be tested with masks
    // and not by comparing size.
    uint32_t value;
};
// 35 names for a 32-bit value, so names for single bits have to share. Looking up a value by its
// name is unambiguous, but finding the name for a value is not.
constexpr int NUMTHINGBITS = 35;
extern const thingbit_mnemonic_t bex_thingbitstable[NUMTHINGBITS];

// Action-routine mnemonics (the routine's name without "A_"), in table
// order; the last row "NULL" stands for no routine.
struct codeptr_mnemonic_t
{
    const char *mnemonic;
    // Null in the "NULL" row, where it is a valid result. A search has to report separately
    // whether the mnemonic was found, since a null routine alone does not tell "NULL" from an
    // unknown name.
    actionf_t routine;
};
// Counts the closing "NULL" row, so 87 rows name routines and "NULL" is at index 87. If the table
// gets more rows than this, it does not compile; if it gets fewer, the missing ones at the end
// become rows with a null mnemonic, which a search by name would then compare against.
constexpr int NUMCODEPTRS = 88;
extern const codeptr_mnemonic_t bex_codeptrtable[NUMCODEPTRS];

// ---- Start-up and new-game adjustments ----

// Fills the patch rows FIRSTPATCHSTATE..NUMSTATES - 1 with the invisible
// sprite, forever, no action and themselves as next state. Run once at
// start-up (by the pointer section's initialisation) before any patch.
void P_InitStateTable();

// Gives every thing row the defaults of its extra fields (dropped item,
// melee threshold, target range, missile chances); gib health keeps its
// value. Run once at start-up (by the thing section's initialisation)
// before any patch.
void P_InitThingTable();

// The fast-monster adjustment of a new game: when fast is set and not yet
// applied, the tics of the demon's walk, attack and pain states are halved
// (where above 1) and the three fast missiles speed up to 20 units; when
// fast is clear and was applied, the tics are doubled and the speeds
// restored. Nothing happens when the mode does not change.
void P_SetFastMonsters(bool fast);
