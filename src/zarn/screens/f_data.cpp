// The finale's tables: the story text and flat of every finale, the cast
// call's members and the sounds of their attack frames.
// Depends on: the finale's texts, the game tables' state, thing and sound
// numbers.

#include "f_local.h"
#include "f_texts.h"
#include "info.h"
#include "sounds.h"

// Constant data with no logic, so the cast call's order and sounds change here without touching
// its ticker. The cast code steps an index through castorder, uses the row's type to find states
// and sounds in mobjinfo, and matches each state it steps to against cast_sounds. In textscreens
// no two rows share their first three values, so these identify one row whatever the order. A size
// constant larger than its list leaves zeroed rows at the end.
const finale_screen_t textscreens[NUM_TEXTSCREENS] = {
    {mission_zarn, 1, 8, finale_flat_e1, finale_e1text},
    {mission_zarn, 2, 8, finale_flat_e2, finale_e2text},
    {mission_zarn, 3, 8, finale_flat_e3, finale_e3text},
    {mission_zarn, 4, 8, finale_flat_e4, finale_e4text},
    {mission_zarn, 5, 8, finale_flat_kovas, finale_e5text},
    {mission_zarn, 6, 8, finale_flat_kovas, finale_e6text},

    {mission_zarn2, 1, 6, finale_flat_06, finale_c1text},
    {mission_zarn2, 1, 8, finale_flat_06, finale_vexholdtext},
    {mission_zarn2, 1, 11, finale_flat_11, finale_c2text},
    {mission_zarn2, 1, 20, finale_flat_20, finale_c3text},
    {mission_zarn2, 1, 30, finale_flat_30, finale_c4text},
    {mission_zarn2, 1, 15, finale_flat_15, finale_c5text},
    {mission_zarn2, 1, 31, finale_flat_31, finale_c6text},

    {mission_qrb, 1, 6, finale_flat_06, finale_t1text},
    {mission_qrb, 1, 11, finale_flat_11, finale_t2text},
    {mission_qrb, 1, 20, finale_flat_20, finale_t3text},
    {mission_qrb, 1, 30, finale_flat_30, finale_t4text},
    {mission_qrb, 1, 15, finale_flat_15, finale_t5text},
    {mission_qrb, 1, 31, finale_flat_31, finale_t6text},

    {mission_gravelon, 1, 6, finale_flat_06, finale_p1text},
    {mission_gravelon, 1, 11, finale_flat_11, finale_p2text},
    {mission_gravelon, 1, 20, finale_flat_20, finale_p3text},
    {mission_gravelon, 1, 30, finale_flat_30, finale_p4text},
    {mission_gravelon, 1, 15, finale_flat_15, finale_p5text},
    {mission_gravelon, 1, 31, finale_flat_31, finale_p6text},
};

// F_CastTicker adds one to castnum after each death and returns to 0 on a null name, so the null
// row must stay last: after the hero at index 16 it reads index 17 and starts again at the zombie.
// Row 0 is used without that test and needs a real member.
const castinfo_t castorder[NUM_CASTORDER] = {
    {cast_zombie, MT_POSSESSED},
    {cast_shotgun, MT_SHOTGUY},
    {cast_heavy, MT_CHAINGUY},
    {cast_imp, MT_TROOP},
    {cast_demon, MT_SERGEANT},
    {cast_lost, MT_SKULL},
    {cast_caco, MT_HEAD},
    {cast_hell, MT_KNIGHT},
    {cast_baron, MT_BRUISER},
    {cast_arach, MT_BABY},
    {cast_pain, MT_PAIN},
    {cast_reven, MT_UNDEAD},
    {cast_mancu, MT_FATSO},
    {cast_arch, MT_VILE},
    {cast_spider, MT_SPIDER},
    {cast_cyber, MT_CYBORG},
    {cast_hero, MT_PLAYER},
    {nullptr, 0},
};

// Searched from the top after each step to next_state, stopping at the first match, so a second
// row for the same state would stay silent. A burst needs one row per shot, as with S_CPOS_ATK2 to
// S_CPOS_ATK4. The state that opens an attack at the twelfth change is set after the search and is
// not looked up.
const cast_sound_t cast_sounds[NUM_CAST_SOUNDS] = {
    {S_PLAY_ATK1, sfx_dshtgn},  {S_POSS_ATK2, sfx_pistol},  {S_SPOS_ATK2, sfx_shotgn},
    {S_VILE_ATK2, sfx_vilatk},  {S_SKEL_FIST2, sfx_skeswg}, {S_SKEL_FIST4, sfx_skepch},
    {S_SKEL_MISS2, sfx_skeatk}, {S_FATT_ATK8, sfx_firsht},  {S_FATT_ATK5, sfx_firsht},
    {S_FATT_ATK2, sfx_firsht},  {S_CPOS_ATK2, sfx_shotgn},  {S_CPOS_ATK3, sfx_shotgn},
    {S_CPOS_ATK4, sfx_shotgn},  {S_TROO_ATK3, sfx_claw},    {S_SARG_ATK2, sfx_sgtatk},
    {S_BOSS_ATK2, sfx_firsht},  {S_BOS2_ATK2, sfx_firsht},  {S_HEAD_ATK2, sfx_firsht},
    {S_SKULL_ATK2, sfx_sklatk}, {S_SPID_ATK2, sfx_shotgn},  {S_SPID_ATK3, sfx_shotgn},
    {S_BSPI_ATK2, sfx_plasma},  {S_CYBER_ATK2, sfx_rlaunc}, {S_CYBER_ATK4, sfx_rlaunc},
    {S_CYBER_ATK6, sfx_rlaunc}, {S_PAIN_ATK3, sfx_sklatk},
};
