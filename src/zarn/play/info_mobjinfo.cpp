// The thing-type table: for each kind of map object its editor number,
// states, sounds, size, speed and flags. Rows NUMDEFINEDMOBJTYPES..
// NUMMOBJTYPES - 1 are zero, free for patches; the extra fields from
// gib_health on are zero here and get their defaults from
// P_InitThingTable at start-up. Fields not named in a row are zero.
// Depends on: the state, sound and type numbers and the map-object flags.

#include "info.h"
#include "m_fixed.h"
#include "p_mobj.h"
#include "sounds.h"

// Supplies the starting attributes of every thing type, one row per type number, with state and
// sound numbers linking each row to the other game tables. The array is filled at compile time but
// stays writable: P_InitThingTable adds the extra defaults at start-up, and P_SetFastMonsters
// later rewrites the speed of three missiles. Rows are found by position alone, so the number in
// the comment above a row must equal its MT_ value, and inserting a row shifts all those behind
// it. Designated initialisers must follow the field order of mobjinfo_t, which is why the rows
// list fields in one fixed sequence.
constinit mobjinfo_t mobjinfo[NUMMOBJTYPES] = {
    // 0 MT_PLAYER
    {.editor_number = -1, .spawn_state = S_PLAY, .spawn_health = 100, .see_state = S_PLAY_RUN1,
     .pain_state = S_PLAY_PAIN, .pain_chance = 255, .pain_sound = sfx_plpain,
     .missile_state = S_PLAY_ATK1, .death_state = S_PLAY_DIE1, .xdeath_state = S_PLAY_XDIE1,
     .death_sound = sfx_pldeth, .radius = 16 * FRACUNIT, .height = 56 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_DROPOFF | MF_PICKUP | MF_NOTDMATCH | MF_MIRRORALLOWED},
    // 1 MT_POSSESSED
    {.editor_number = 3004, .spawn_state = S_POSS_STND, .spawn_health = 20,
     .see_state = S_POSS_RUN1, .see_sound = sfx_posit1, .reaction_time = 8,
     .attack_sound = sfx_pistol, .pain_state = S_POSS_PAIN, .pain_chance = 200,
     .pain_sound = sfx_popain, .missile_state = S_POSS_ATK1, .death_state = S_POSS_DIE1,
     .xdeath_state = S_POSS_XDIE1, .death_sound = sfx_podth1, .speed = 8,
     .radius = 20 * FRACUNIT, .height = 56 * FRACUNIT, .mass = 100, .active_sound = sfx_posact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL | MF_MIRRORALLOWED,
     .raise_state = S_POSS_RAISE1},
    // 2 MT_SHOTGUY
    {.editor_number = 9, .spawn_state = S_SPOS_STND, .spawn_health = 30,
     .see_state = S_SPOS_RUN1, .see_sound = sfx_posit2, .reaction_time = 8,
     .pain_state = S_SPOS_PAIN, .pain_chance = 170, .pain_sound = sfx_popain,
     .missile_state = S_SPOS_ATK1, .death_state = S_SPOS_DIE1, .xdeath_state = S_SPOS_XDIE1,
     .death_sound = sfx_podth2, .speed = 8, .radius = 20 * FRACUNIT, .height = 56 * FRACUNIT,
     .mass = 100, .active_sound = sfx_posact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL | MF_MIRRORALLOWED,
     .raise_state = S_SPOS_RAISE1},
    // 3 MT_VILE
    {.editor_number = 64, .spawn_state = S_VILE_STND, .spawn_health = 700,
     .see_state = S_VILE_RUN1, .see_sound = sfx_vilsit, .reaction_time = 8,
     .pain_state = S_VILE_PAIN, .pain_chance = 10, .pain_sound = sfx_vipain,
     .missile_state = S_VILE_ATK1, .death_state = S_VILE_DIE1, .death_sound = sfx_vildth,
     .speed = 15, .radius = 20 * FRACUNIT, .height = 56 * FRACUNIT, .mass = 500,
     .active_sound = sfx_vilact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL | MF_MIRRORALLOWED},
    // 4 MT_FIRE
    {.editor_number = -1, .spawn_state = S_FIRE1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY},
    // 5 MT_UNDEAD
    {.editor_number = 66, .spawn_state = S_SKEL_STND, .spawn_health = 300,
     .see_state = S_SKEL_RUN1, .see_sound = sfx_skesit, .reaction_time = 8,
     .pain_state = S_SKEL_PAIN, .pain_chance = 100, .pain_sound = sfx_popain,
     .melee_state = S_SKEL_FIST1, .missile_state = S_SKEL_MISS1, .death_state = S_SKEL_DIE1,
     .death_sound = sfx_skedth, .speed = 10, .radius = 20 * FRACUNIT, .height = 56 * FRACUNIT,
     .mass = 500, .active_sound = sfx_skeact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL | MF_MIRRORALLOWED,
     .raise_state = S_SKEL_RAISE1},
    // 6 MT_TRACER
    {.editor_number = -1, .spawn_state = S_TRACER, .spawn_health = 1000,
     .see_sound = sfx_skeatk, .reaction_time = 8, .death_state = S_TRACEEXP1,
     .death_sound = sfx_barexp, .speed = 10 * FRACUNIT, .radius = 11 * FRACUNIT,
     .height = 8 * FRACUNIT, .mass = 100, .damage = 10,
     .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY},
    // 7 MT_SMOKE
    {.editor_number = -1, .spawn_state = S_SMOKE1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY},
    // 8 MT_FATSO
    {.editor_number = 67, .spawn_state = S_FATT_STND, .spawn_health = 600,
     .see_state = S_FATT_RUN1, .see_sound = sfx_mansit, .reaction_time = 8,
     .pain_state = S_FATT_PAIN, .pain_chance = 80, .pain_sound = sfx_mnpain,
     .missile_state = S_FATT_ATK1, .death_state = S_FATT_DIE1, .death_sound = sfx_mandth,
     .speed = 8, .radius = 48 * FRACUNIT, .height = 64 * FRACUNIT, .mass = 1000,
     .active_sound = sfx_posact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL | MF_MIRRORALLOWED,
     .raise_state = S_FATT_RAISE1},
    // 9 MT_FATSHOT
    {.editor_number = -1, .spawn_state = S_FATSHOT1, .spawn_health = 1000,
     .see_sound = sfx_firsht, .reaction_time = 8, .death_state = S_FATSHOTX1,
     .death_sound = sfx_firxpl, .speed = 20 * FRACUNIT, .radius = 6 * FRACUNIT,
     .height = 8 * FRACUNIT, .mass = 100, .damage = 8,
     .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY},
    // 10 MT_CHAINGUY
    {.editor_number = 65, .spawn_state = S_CPOS_STND, .spawn_health = 70,
     .see_state = S_CPOS_RUN1, .see_sound = sfx_posit2, .reaction_time = 8,
     .pain_state = S_CPOS_PAIN, .pain_chance = 170, .pain_sound = sfx_popain,
     .missile_state = S_CPOS_ATK1, .death_state = S_CPOS_DIE1, .xdeath_state = S_CPOS_XDIE1,
     .death_sound = sfx_podth2, .speed = 8, .radius = 20 * FRACUNIT, .height = 56 * FRACUNIT,
     .mass = 100, .active_sound = sfx_posact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL | MF_MIRRORALLOWED,
     .raise_state = S_CPOS_RAISE1},
    // 11 MT_TROOP
    {.editor_number = 3001, .spawn_state = S_TROO_STND, .spawn_health = 60,
     .see_state = S_TROO_RUN1, .see_sound = sfx_bgsit1, .reaction_time = 8,
     .pain_state = S_TROO_PAIN, .pain_chance = 200, .pain_sound = sfx_popain,
     .melee_state = S_TROO_ATK1, .missile_state = S_TROO_ATK1, .death_state = S_TROO_DIE1,
     .xdeath_state = S_TROO_XDIE1, .death_sound = sfx_bgdth1, .speed = 8,
     .radius = 20 * FRACUNIT, .height = 56 * FRACUNIT, .mass = 100, .active_sound = sfx_bgact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL | MF_MIRRORALLOWED,
     .raise_state = S_TROO_RAISE1},
    // 12 MT_SERGEANT
    {.editor_number = 3002, .spawn_state = S_SARG_STND, .spawn_health = 150,
     .see_state = S_SARG_RUN1, .see_sound = sfx_sgtsit, .reaction_time = 8,
     .attack_sound = sfx_sgtatk, .pain_state = S_SARG_PAIN, .pain_chance = 180,
     .pain_sound = sfx_dmpain, .melee_state = S_SARG_ATK1, .death_state = S_SARG_DIE1,
     .death_sound = sfx_sgtdth, .speed = 10, .radius = 30 * FRACUNIT, .height = 56 * FRACUNIT,
     .mass = 400, .active_sound = sfx_dmact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL | MF_MIRRORALLOWED,
     .raise_state = S_SARG_RAISE1},
    // 13 MT_SHADOWS
    {.editor_number = 58, .spawn_state = S_SARG_STND, .spawn_health = 150,
     .see_state = S_SARG_RUN1, .see_sound = sfx_sgtsit, .reaction_time = 8,
     .attack_sound = sfx_sgtatk, .pain_state = S_SARG_PAIN, .pain_chance = 180,
     .pain_sound = sfx_dmpain, .melee_state = S_SARG_ATK1, .death_state = S_SARG_DIE1,
     .death_sound = sfx_sgtdth, .speed = 10, .radius = 30 * FRACUNIT, .height = 56 * FRACUNIT,
     .mass = 400, .active_sound = sfx_dmact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_SHADOW | MF_COUNTKILL | MF_MIRRORALLOWED,
     .raise_state = S_SARG_RAISE1},
    // 14 MT_HEAD
    {.editor_number = 3005, .spawn_state = S_HEAD_STND, .spawn_health = 400,
     .see_state = S_HEAD_RUN1, .see_sound = sfx_cacsit, .reaction_time = 8,
     .pain_state = S_HEAD_PAIN, .pain_chance = 128, .pain_sound = sfx_dmpain,
     .missile_state = S_HEAD_ATK1, .death_state = S_HEAD_DIE1, .death_sound = sfx_cacdth,
     .speed = 8, .radius = 31 * FRACUNIT, .height = 56 * FRACUNIT, .mass = 400,
     .active_sound = sfx_dmact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_FLOAT | MF_NOGRAVITY | MF_COUNTKILL | MF_MIRRORALLOWED,
     .raise_state = S_HEAD_RAISE1},
    // 15 MT_BRUISER
    {.editor_number = 3003, .spawn_state = S_BOSS_STND, .spawn_health = 1000,
     .see_state = S_BOSS_RUN1, .see_sound = sfx_brssit, .reaction_time = 8,
     .pain_state = S_BOSS_PAIN, .pain_chance = 50, .pain_sound = sfx_dmpain,
     .melee_state = S_BOSS_ATK1, .missile_state = S_BOSS_ATK1, .death_state = S_BOSS_DIE1,
     .death_sound = sfx_brsdth, .speed = 8, .radius = 24 * FRACUNIT, .height = 64 * FRACUNIT,
     .mass = 1000, .active_sound = sfx_dmact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL | MF_MIRRORALLOWED,
     .raise_state = S_BOSS_RAISE1},
    // 16 MT_BRUISERSHOT
    {.editor_number = -1, .spawn_state = S_BRBALL1, .spawn_health = 1000,
     .see_sound = sfx_firsht, .reaction_time = 8, .death_state = S_BRBALLX1,
     .death_sound = sfx_firxpl, .speed = 15 * FRACUNIT, .radius = 6 * FRACUNIT,
     .height = 8 * FRACUNIT, .mass = 100, .damage = 8,
     .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY},
    // 17 MT_KNIGHT
    {.editor_number = 69, .spawn_state = S_BOS2_STND, .spawn_health = 500,
     .see_state = S_BOS2_RUN1, .see_sound = sfx_kntsit, .reaction_time = 8,
     .pain_state = S_BOS2_PAIN, .pain_chance = 50, .pain_sound = sfx_dmpain,
     .melee_state = S_BOS2_ATK1, .missile_state = S_BOS2_ATK1, .death_state = S_BOS2_DIE1,
     .death_sound = sfx_kntdth, .speed = 8, .radius = 24 * FRACUNIT, .height = 64 * FRACUNIT,
     .mass = 1000, .active_sound = sfx_dmact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL | MF_MIRRORALLOWED,
     .raise_state = S_BOS2_RAISE1},
    // 18 MT_SKULL
    {.editor_number = 3006, .spawn_state = S_SKULL_STND, .spawn_health = 100,
     .see_state = S_SKULL_RUN1, .reaction_time = 8, .attack_sound = sfx_sklatk,
     .pain_state = S_SKULL_PAIN, .pain_chance = 256, .pain_sound = sfx_dmpain,
     .missile_state = S_SKULL_ATK1, .death_state = S_SKULL_DIE1, .death_sound = sfx_firxpl,
     .speed = 8, .radius = 16 * FRACUNIT, .height = 56 * FRACUNIT, .mass = 50, .damage = 3,
     .active_sound = sfx_dmact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_FLOAT | MF_NOGRAVITY | MF_MIRRORALLOWED},
    // 19 MT_SPIDER
    {.editor_number = 7, .spawn_state = S_SPID_STND, .spawn_health = 3000,
     .see_state = S_SPID_RUN1, .see_sound = sfx_spisit, .reaction_time = 8,
     .attack_sound = sfx_shotgn, .pain_state = S_SPID_PAIN, .pain_chance = 40,
     .pain_sound = sfx_dmpain, .missile_state = S_SPID_ATK1, .death_state = S_SPID_DIE1,
     .death_sound = sfx_spidth, .speed = 12, .radius = 128 * FRACUNIT,
     .height = 100 * FRACUNIT, .mass = 1000, .active_sound = sfx_dmact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL},
    // 20 MT_BABY
    {.editor_number = 68, .spawn_state = S_BSPI_STND, .spawn_health = 500,
     .see_state = S_BSPI_SIGHT, .see_sound = sfx_bspsit, .reaction_time = 8,
     .pain_state = S_BSPI_PAIN, .pain_chance = 128, .pain_sound = sfx_dmpain,
     .missile_state = S_BSPI_ATK1, .death_state = S_BSPI_DIE1, .death_sound = sfx_bspdth,
     .speed = 12, .radius = 64 * FRACUNIT, .height = 64 * FRACUNIT, .mass = 600,
     .active_sound = sfx_bspact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL | MF_MIRRORALLOWED,
     .raise_state = S_BSPI_RAISE1},
    // 21 MT_CYBORG
    {.editor_number = 16, .spawn_state = S_CYBER_STND, .spawn_health = 4000,
     .see_state = S_CYBER_RUN1, .see_sound = sfx_cybsit, .reaction_time = 8,
     .pain_state = S_CYBER_PAIN, .pain_chance = 20, .pain_sound = sfx_dmpain,
     .missile_state = S_CYBER_ATK1, .death_state = S_CYBER_DIE1, .death_sound = sfx_cybdth,
     .speed = 16, .radius = 40 * FRACUNIT, .height = 110 * FRACUNIT, .mass = 1000,
     .active_sound = sfx_dmact, .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL},
    // 22 MT_PAIN
    {.editor_number = 71, .spawn_state = S_PAIN_STND, .spawn_health = 400,
     .see_state = S_PAIN_RUN1, .see_sound = sfx_pesit, .reaction_time = 8,
     .pain_state = S_PAIN_PAIN, .pain_chance = 128, .pain_sound = sfx_pepain,
     .missile_state = S_PAIN_ATK1, .death_state = S_PAIN_DIE1, .death_sound = sfx_pedth,
     .speed = 8, .radius = 31 * FRACUNIT, .height = 56 * FRACUNIT, .mass = 400,
     .active_sound = sfx_dmact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_FLOAT | MF_NOGRAVITY | MF_COUNTKILL | MF_MIRRORALLOWED,
     .raise_state = S_PAIN_RAISE1},
    // 23 MT_SSWV
    {.editor_number = 84, .spawn_state = S_SSWV_STND, .spawn_health = 50,
     .see_state = S_SSWV_RUN1, .see_sound = sfx_sssit, .reaction_time = 8,
     .pain_state = S_SSWV_PAIN, .pain_chance = 170, .pain_sound = sfx_popain,
     .missile_state = S_SSWV_ATK1, .death_state = S_SSWV_DIE1, .xdeath_state = S_SSWV_XDIE1,
     .death_sound = sfx_ssdth, .speed = 8, .radius = 20 * FRACUNIT, .height = 56 * FRACUNIT,
     .mass = 100, .active_sound = sfx_posact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL | MF_MIRRORALLOWED,
     .raise_state = S_SSWV_RAISE1},
    // 24 MT_VUSK
    {.editor_number = 72, .spawn_state = S_VUSKSTND, .spawn_health = 100, .reaction_time = 8,
     .pain_state = S_VUSKPAIN, .pain_chance = 256, .pain_sound = sfx_vuskpn,
     .death_state = S_VUSKDIE1, .death_sound = sfx_vuskdt, .radius = 16 * FRACUNIT,
     .height = 72 * FRACUNIT, .mass = 10000000,
     .flags = MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY | MF_SHOOTABLE | MF_COUNTKILL},
    // 25 MT_BOSSBRAIN
    {.editor_number = 88, .spawn_state = S_BRAIN, .spawn_health = 250, .reaction_time = 8,
     .pain_state = S_BRAIN_PAIN, .pain_chance = 255, .pain_sound = sfx_bospn,
     .death_state = S_BRAIN_DIE1, .death_sound = sfx_bosdth, .radius = 16 * FRACUNIT,
     .height = 16 * FRACUNIT, .mass = 10000000, .flags = MF_SOLID | MF_SHOOTABLE},
    // 26 MT_BOSSSPIT
    {.editor_number = 89, .spawn_state = S_BRAINEYE, .spawn_health = 1000,
     .see_state = S_BRAINEYESEE, .reaction_time = 8, .radius = 20 * FRACUNIT,
     .height = 32 * FRACUNIT, .mass = 100, .flags = MF_NOBLOCKMAP | MF_NOSECTOR},
    // 27 MT_BOSSTARGET
    {.editor_number = 87, .spawn_state = S_NULL, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOSECTOR},
    // 28 MT_SPAWNSHOT
    {.editor_number = -1, .spawn_state = S_SPAWN1, .spawn_health = 1000,
     .see_sound = sfx_bospit, .reaction_time = 8, .death_sound = sfx_firxpl,
     .speed = 10 * FRACUNIT, .radius = 6 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100,
     .damage = 3, .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY | MF_NOCLIP},
    // 29 MT_SPAWNFIRE
    {.editor_number = -1, .spawn_state = S_SPAWNFIRE1, .spawn_health = 1000,
     .reaction_time = 8, .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY},
    // 30 MT_BARREL
    {.editor_number = 2035, .spawn_state = S_BAR1, .spawn_health = 20, .reaction_time = 8,
     .death_state = S_BEXP, .death_sound = sfx_barexp, .radius = 10 * FRACUNIT,
     .height = 42 * FRACUNIT, .mass = 100, .flags = MF_SOLID | MF_SHOOTABLE | MF_NOBLOOD},
    // 31 MT_TROOPSHOT
    {.editor_number = -1, .spawn_state = S_TBALL1, .spawn_health = 1000,
     .see_sound = sfx_firsht, .reaction_time = 8, .death_state = S_TBALLX1,
     .death_sound = sfx_firxpl, .speed = 10 * FRACUNIT, .radius = 6 * FRACUNIT,
     .height = 8 * FRACUNIT, .mass = 100, .damage = 3,
     .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY},
    // 32 MT_HEADSHOT
    {.editor_number = -1, .spawn_state = S_RBALL1, .spawn_health = 1000,
     .see_sound = sfx_firsht, .reaction_time = 8, .death_state = S_RBALLX1,
     .death_sound = sfx_firxpl, .speed = 10 * FRACUNIT, .radius = 6 * FRACUNIT,
     .height = 8 * FRACUNIT, .mass = 100, .damage = 5,
     .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY},
    // 33 MT_ROCKET
    {.editor_number = -1, .spawn_state = S_ROCKET, .spawn_health = 1000,
     .see_sound = sfx_rlaunc, .reaction_time = 8, .death_state = S_EXPLODE1,
     .death_sound = sfx_barexp, .speed = 20 * FRACUNIT, .radius = 11 * FRACUNIT,
     .height = 8 * FRACUNIT, .mass = 100, .damage = 20,
     .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY},
    // 34 MT_PLASMA
    {.editor_number = -1, .spawn_state = S_PLASBALL, .spawn_health = 1000,
     .see_sound = sfx_plasma, .reaction_time = 8, .death_state = S_PLASEXP,
     .death_sound = sfx_firxpl, .speed = 25 * FRACUNIT, .radius = 13 * FRACUNIT,
     .height = 8 * FRACUNIT, .mass = 100, .damage = 5,
     .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY},
    // 35 MT_BFG
    {.editor_number = -1, .spawn_state = S_BFGSHOT, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_BFGLAND, .death_sound = sfx_rxplod, .speed = 25 * FRACUNIT,
     .radius = 13 * FRACUNIT, .height = 8 * FRACUNIT, .mass = 100, .damage = 100,
     .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY},
    // 36 MT_ARACHPLAZ
    {.editor_number = -1, .spawn_state = S_ARACH_PLAZ, .spawn_health = 1000,
     .see_sound = sfx_plasma, .reaction_time = 8, .death_state = S_ARACH_PLEX,
     .death_sound = sfx_firxpl, .speed = 25 * FRACUNIT, .radius = 13 * FRACUNIT,
     .height = 8 * FRACUNIT, .mass = 100, .damage = 5,
     .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY},
    // 37 MT_PUFF
    {.editor_number = -1, .spawn_state = S_PUFF1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY},
    // 38 MT_BLOOD
    {.editor_number = -1, .spawn_state = S_BLOOD1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_NOBLOCKMAP},
    // 39 MT_TFOG
    {.editor_number = -1, .spawn_state = S_TFOG, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY},
    // 40 MT_IFOG
    {.editor_number = -1, .spawn_state = S_IFOG, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY},
    // 41 MT_TELEPORTMAN
    {.editor_number = 14, .spawn_state = S_NULL, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOSECTOR},
    // 42 MT_EXTRABFG
    {.editor_number = -1, .spawn_state = S_BFGEXP, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY},
    // 43 MT_GREENARMOR
    {.editor_number = 2018, .spawn_state = S_ARM1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 44 MT_BLUEARMOR
    {.editor_number = 2019, .spawn_state = S_ARM2, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 45 MT_HEALTHBONUS
    {.editor_number = 2014, .spawn_state = S_BON1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SPECIAL | MF_COUNTITEM},
    // 46 MT_ARMORBONUS
    {.editor_number = 2015, .spawn_state = S_BON2, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SPECIAL | MF_COUNTITEM},
    // 47 MT_BLUECARD
    {.editor_number = 5, .spawn_state = S_BKEY, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SPECIAL | MF_NOTDMATCH},
    // 48 MT_REDCARD
    {.editor_number = 13, .spawn_state = S_RKEY, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SPECIAL | MF_NOTDMATCH},
    // 49 MT_YELLOWCARD
    {.editor_number = 6, .spawn_state = S_YKEY, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SPECIAL | MF_NOTDMATCH},
    // 50 MT_YELLOWSKULL
    {.editor_number = 39, .spawn_state = S_YSKULL, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SPECIAL | MF_NOTDMATCH},
    // 51 MT_REDSKULL
    {.editor_number = 38, .spawn_state = S_RSKULL, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SPECIAL | MF_NOTDMATCH},
    // 52 MT_BLUESKULL
    {.editor_number = 40, .spawn_state = S_BSKULL, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SPECIAL | MF_NOTDMATCH},
    // 53 MT_STIMPACK
    {.editor_number = 2011, .spawn_state = S_STIM, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 54 MT_MEDIKIT
    {.editor_number = 2012, .spawn_state = S_MEDI, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 55 MT_SOULSPHERE
    {.editor_number = 2013, .spawn_state = S_SOUL, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SPECIAL | MF_COUNTITEM},
    // 56 MT_INV
    {.editor_number = 2022, .spawn_state = S_PINV, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SPECIAL | MF_COUNTITEM},
    // 57 MT_BERSERK
    {.editor_number = 2023, .spawn_state = S_PSTR, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SPECIAL | MF_COUNTITEM},
    // 58 MT_INS
    {.editor_number = 2024, .spawn_state = S_PINS, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SPECIAL | MF_COUNTITEM},
    // 59 MT_RADSUIT
    {.editor_number = 2025, .spawn_state = S_SUIT, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 60 MT_ALLMAP
    {.editor_number = 2026, .spawn_state = S_PMAP, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SPECIAL | MF_COUNTITEM},
    // 61 MT_VISOR
    {.editor_number = 2045, .spawn_state = S_PVIS, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SPECIAL | MF_COUNTITEM},
    // 62 MT_MEGA
    {.editor_number = 83, .spawn_state = S_MEGA, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SPECIAL | MF_COUNTITEM},
    // 63 MT_CLIP
    {.editor_number = 2007, .spawn_state = S_CLIP, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 64 MT_AMMOBOX
    {.editor_number = 2048, .spawn_state = S_AMMO, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 65 MT_ROCKETAMMO
    {.editor_number = 2010, .spawn_state = S_ROCK, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 66 MT_ROCKETBOX
    {.editor_number = 2046, .spawn_state = S_BROK, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 67 MT_CELL
    {.editor_number = 2047, .spawn_state = S_CELL, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 68 MT_CELLPACK
    {.editor_number = 17, .spawn_state = S_CELP, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 69 MT_SHELLS
    {.editor_number = 2008, .spawn_state = S_SHEL, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 70 MT_SHELLBOX
    {.editor_number = 2049, .spawn_state = S_SBOX, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 71 MT_BACKPACK
    {.editor_number = 8, .spawn_state = S_BPAK, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 72 MT_BFG9000
    {.editor_number = 2006, .spawn_state = S_BFUG, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 73 MT_CHAINGUN
    {.editor_number = 2002, .spawn_state = S_MGUN, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 74 MT_CHAINSAW
    {.editor_number = 2005, .spawn_state = S_CSAW, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 75 MT_LAUNCHER
    {.editor_number = 2003, .spawn_state = S_LAUN, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 76 MT_PLASMARIFLE
    {.editor_number = 2004, .spawn_state = S_PLAS, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 77 MT_SHOTGUN
    {.editor_number = 2001, .spawn_state = S_SHOT, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 78 MT_SUPERSHOTGUN
    {.editor_number = 82, .spawn_state = S_SHOT2, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 79 MT_TECHLAMP
    {.editor_number = 85, .spawn_state = S_TECHLAMP, .spawn_health = 1000, .reaction_time = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // 80 MT_TECHLAMP2
    {.editor_number = 86, .spawn_state = S_TECH2LAMP, .spawn_health = 1000, .reaction_time = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // 81 MT_COLUMN
    {.editor_number = 2028, .spawn_state = S_COLU, .spawn_health = 1000, .reaction_time = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // 82 MT_TALLGREENCOL
    {.editor_number = 30, .spawn_state = S_TALLGRNCOL, .spawn_health = 1000,
     .reaction_time = 8, .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID},
    // 83 MT_SHORTGREENCOL
    {.editor_number = 31, .spawn_state = S_SHRTGRNCOL, .spawn_health = 1000,
     .reaction_time = 8, .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID},
    // 84 MT_TALLREDCOL
    {.editor_number = 32, .spawn_state = S_TALLREDCOL, .spawn_health = 1000,
     .reaction_time = 8, .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID},
    // 85 MT_SHORTREDCOL
    {.editor_number = 33, .spawn_state = S_SHRTREDCOL, .spawn_health = 1000,
     .reaction_time = 8, .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID},
    // 86 MT_SKULLCOL
    {.editor_number = 37, .spawn_state = S_SKULLCOL, .spawn_health = 1000, .reaction_time = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // 87 MT_HEARTCOL
    {.editor_number = 36, .spawn_state = S_HEARTCOL, .spawn_health = 1000, .reaction_time = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // 88 MT_EVILEYE
    {.editor_number = 41, .spawn_state = S_EVILEYE, .spawn_health = 1000, .reaction_time = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // 89 MT_FLOATSKULL
    {.editor_number = 42, .spawn_state = S_FLOATSKULL, .spawn_health = 1000,
     .reaction_time = 8, .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID},
    // 90 MT_TORCHTREE
    {.editor_number = 43, .spawn_state = S_TORCHTREE, .spawn_health = 1000, .reaction_time = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // 91 MT_BLUETORCH
    {.editor_number = 44, .spawn_state = S_BLUETORCH, .spawn_health = 1000, .reaction_time = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // 92 MT_GREENTORCH
    {.editor_number = 45, .spawn_state = S_GREENTORCH, .spawn_health = 1000,
     .reaction_time = 8, .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID},
    // 93 MT_REDTORCH
    {.editor_number = 46, .spawn_state = S_REDTORCH, .spawn_health = 1000, .reaction_time = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // 94 MT_SHORTBLUETORCH
    {.editor_number = 55, .spawn_state = S_BTORCHSHRT, .spawn_health = 1000,
     .reaction_time = 8, .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID},
    // 95 MT_SHORTGREENTORCH
    {.editor_number = 56, .spawn_state = S_GTORCHSHRT, .spawn_health = 1000,
     .reaction_time = 8, .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID},
    // 96 MT_SHORTREDTORCH
    {.editor_number = 57, .spawn_state = S_RTORCHSHRT, .spawn_health = 1000,
     .reaction_time = 8, .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID},
    // 97 MT_STALAGTITE
    {.editor_number = 47, .spawn_state = S_STALAGTITE, .spawn_health = 1000,
     .reaction_time = 8, .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID},
    // 98 MT_TECHPILLAR
    {.editor_number = 48, .spawn_state = S_TECHPILLAR, .spawn_health = 1000,
     .reaction_time = 8, .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID},
    // 99 MT_CANDLE
    {.editor_number = 34, .spawn_state = S_CANDLESTIK, .spawn_health = 1000,
     .reaction_time = 8, .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = 0},
    // 100 MT_CANDELABRA
    {.editor_number = 35, .spawn_state = S_CANDELABRA, .spawn_health = 1000,
     .reaction_time = 8, .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID},
    // 101 MT_HANGTWITCH
    {.editor_number = 49, .spawn_state = S_BLOODYTWITCH, .spawn_health = 1000,
     .reaction_time = 8, .radius = 16 * FRACUNIT, .height = 68 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY},
    // 102 MT_HANGMEAT2
    {.editor_number = 50, .spawn_state = S_MEAT2, .spawn_health = 1000, .reaction_time = 8,
     .radius = 16 * FRACUNIT, .height = 84 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY},
    // 103 MT_HANGMEAT3
    {.editor_number = 51, .spawn_state = S_MEAT3, .spawn_health = 1000, .reaction_time = 8,
     .radius = 16 * FRACUNIT, .height = 84 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY},
    // 104 MT_HANGMEAT4
    {.editor_number = 52, .spawn_state = S_MEAT4, .spawn_health = 1000, .reaction_time = 8,
     .radius = 16 * FRACUNIT, .height = 68 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY},
    // 105 MT_HANGMEAT5
    {.editor_number = 53, .spawn_state = S_MEAT5, .spawn_health = 1000, .reaction_time = 8,
     .radius = 16 * FRACUNIT, .height = 52 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY},
    // 106 MT_HANGMEAT2NB
    {.editor_number = 59, .spawn_state = S_MEAT2, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 84 * FRACUNIT, .mass = 100,
     .flags = MF_SPAWNCEILING | MF_NOGRAVITY},
    // 107 MT_HANGMEAT4NB
    {.editor_number = 60, .spawn_state = S_MEAT4, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 68 * FRACUNIT, .mass = 100,
     .flags = MF_SPAWNCEILING | MF_NOGRAVITY},
    // 108 MT_HANGMEAT3NB
    {.editor_number = 61, .spawn_state = S_MEAT3, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 52 * FRACUNIT, .mass = 100,
     .flags = MF_SPAWNCEILING | MF_NOGRAVITY},
    // 109 MT_HANGMEAT5NB
    {.editor_number = 62, .spawn_state = S_MEAT5, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 52 * FRACUNIT, .mass = 100,
     .flags = MF_SPAWNCEILING | MF_NOGRAVITY},
    // 110 MT_HANGTWITCHNB
    {.editor_number = 63, .spawn_state = S_BLOODYTWITCH, .spawn_health = 1000,
     .reaction_time = 8, .radius = 20 * FRACUNIT, .height = 68 * FRACUNIT, .mass = 100,
     .flags = MF_SPAWNCEILING | MF_NOGRAVITY},
    // 111 MT_DEADHEAD
    {.editor_number = 22, .spawn_state = S_HEAD_DIE6, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_MIRRORALLOWED},
    // 112 MT_DEADPLAYER
    {.editor_number = 15, .spawn_state = S_PLAY_DIE7, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_MIRRORALLOWED},
    // 113 MT_DEADPOSS
    {.editor_number = 18, .spawn_state = S_POSS_DIE5, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_MIRRORALLOWED},
    // 114 MT_DEADSARG
    {.editor_number = 21, .spawn_state = S_SARG_DIE6, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_MIRRORALLOWED},
    // 115 MT_DEADSKULL
    {.editor_number = 23, .spawn_state = S_SKULL_DIE6, .spawn_health = 1000,
     .reaction_time = 8, .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_MIRRORALLOWED},
    // 116 MT_DEADTROO
    {.editor_number = 20, .spawn_state = S_TROO_DIE5, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_MIRRORALLOWED},
    // 117 MT_DEADSPOS
    {.editor_number = 19, .spawn_state = S_SPOS_DIE5, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_MIRRORALLOWED},
    // 118 MT_GIBBEDPLAYER
    {.editor_number = 10, .spawn_state = S_PLAY_XDIE9, .spawn_health = 1000,
     .reaction_time = 8, .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_MIRRORALLOWED},
    // 119 MT_GIBBEDPLAYER2
    {.editor_number = 12, .spawn_state = S_PLAY_XDIE9, .spawn_health = 1000,
     .reaction_time = 8, .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_MIRRORALLOWED},
    // 120 MT_HEADSONSTICK
    {.editor_number = 28, .spawn_state = S_HEADSONSTICK, .spawn_health = 1000,
     .reaction_time = 8, .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID},
    // 121 MT_GIBS
    {.editor_number = 24, .spawn_state = S_GIBS, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_MIRRORALLOWED},
    // 122 MT_HEADONSTICK
    {.editor_number = 27, .spawn_state = S_HEADONASTICK, .spawn_health = 1000,
     .reaction_time = 8, .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID},
    // 123 MT_HEADCANDLES
    {.editor_number = 29, .spawn_state = S_HEADCANDLES, .spawn_health = 1000,
     .reaction_time = 8, .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID},
    // 124 MT_DEADSTICK
    {.editor_number = 25, .spawn_state = S_DEADSTICK, .spawn_health = 1000, .reaction_time = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // 125 MT_LIVESTICK
    {.editor_number = 26, .spawn_state = S_LIVESTICK, .spawn_health = 1000, .reaction_time = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // 126 MT_BIGTREE
    {.editor_number = 54, .spawn_state = S_BIGTREE, .spawn_health = 1000, .reaction_time = 8,
     .radius = 32 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // 127 MT_BURNINGBARREL
    {.editor_number = 70, .spawn_state = S_BBAR1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // 128 MT_HANGNOGUTS
    {.editor_number = 73, .spawn_state = S_HANGNOGUTS, .spawn_health = 1000,
     .reaction_time = 8, .radius = 16 * FRACUNIT, .height = 88 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY},
    // 129 MT_HANGBNOBRAIN
    {.editor_number = 74, .spawn_state = S_HANGBNOBRAIN, .spawn_health = 1000,
     .reaction_time = 8, .radius = 16 * FRACUNIT, .height = 88 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY},
    // 130 MT_HANGTLOOKDN
    {.editor_number = 75, .spawn_state = S_HANGTLOOKDN, .spawn_health = 1000,
     .reaction_time = 8, .radius = 16 * FRACUNIT, .height = 64 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY},
    // 131 MT_HANGTSKULL
    {.editor_number = 76, .spawn_state = S_HANGTSKULL, .spawn_health = 1000,
     .reaction_time = 8, .radius = 16 * FRACUNIT, .height = 64 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY},
    // 132 MT_HANGTLOOKUP
    {.editor_number = 77, .spawn_state = S_HANGTLOOKUP, .spawn_health = 1000,
     .reaction_time = 8, .radius = 16 * FRACUNIT, .height = 64 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY},
    // 133 MT_HANGTNOBRAIN
    {.editor_number = 78, .spawn_state = S_HANGTNOBRAIN, .spawn_health = 1000,
     .reaction_time = 8, .radius = 16 * FRACUNIT, .height = 64 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY},
    // 134 MT_COLONGIBS
    {.editor_number = 79, .spawn_state = S_COLONGIBS, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_MIRRORALLOWED},
    // 135 MT_SMALLPOOL
    {.editor_number = 80, .spawn_state = S_SMALLPOOL, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_MIRRORALLOWED},
    // 136 MT_BRAINSTEM
    {.editor_number = 81, .spawn_state = S_BRAINSTEM, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_MIRRORALLOWED},
    // 137 MT_PUSH
    {.editor_number = 5001, .spawn_state = S_INVISIBLE, .spawn_health = 1000,
     .reaction_time = 8, .radius = 8, .height = 8, .mass = 10, .flags = MF_NOBLOCKMAP},
    // 138 MT_PULL
    {.editor_number = 5002, .spawn_state = S_INVISIBLE, .spawn_health = 1000,
     .reaction_time = 8, .radius = 8, .height = 8, .mass = 10, .flags = MF_NOBLOCKMAP},
    // 139 MT_DOGS
    {.editor_number = 888, .spawn_state = S_DOGS_STND, .spawn_health = 500,
     .see_state = S_DOGS_RUN1, .see_sound = sfx_dgsit, .reaction_time = 8,
     .attack_sound = sfx_dgatk, .pain_state = S_DOGS_PAIN, .pain_chance = 180,
     .pain_sound = sfx_dgpain, .melee_state = S_DOGS_ATK1, .death_state = S_DOGS_DIE1,
     .death_sound = sfx_dgdth, .speed = 10, .radius = 12 * FRACUNIT, .height = 28 * FRACUNIT,
     .mass = 100, .active_sound = sfx_dgact, .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL,
     .raise_state = S_DOGS_RAISE1},
    // 140 MT_PLASMA1
    {.editor_number = -1, .spawn_state = S_PLS1BALL, .spawn_health = 1000,
     .see_sound = sfx_plasma, .reaction_time = 8, .death_state = S_PLS1EXP,
     .death_sound = sfx_firxpl, .speed = 25 * FRACUNIT, .radius = 13 * FRACUNIT,
     .height = 8 * FRACUNIT, .mass = 100, .damage = 4,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE | MF_BOUNCES},
    // 141 MT_PLASMA2
    {.editor_number = -1, .spawn_state = S_PLS2BALL, .spawn_health = 1000,
     .see_sound = sfx_plasma, .reaction_time = 8, .death_state = S_PLS2BALLX1,
     .death_sound = sfx_firxpl, .speed = 25 * FRACUNIT, .radius = 6 * FRACUNIT,
     .height = 8 * FRACUNIT, .mass = 100, .damage = 4,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE | MF_BOUNCES},
    // 142 MT_SCEPTRE
    {.editor_number = 2016, .spawn_state = S_BON3, .spawn_health = 1000, .reaction_time = 8,
     .radius = 10 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SPECIAL | MF_COUNTITEM},
    // 143 MT_BIBLE
    {.editor_number = 2017, .spawn_state = S_BON4, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 10 * FRACUNIT, .mass = 100,
     .flags = MF_SPECIAL | MF_COUNTITEM},
    // 144 MT_MUSICSOURCE
    {.editor_number = 14164, .spawn_state = S_INVISIBLE, .spawn_health = 1000,
     .reaction_time = 8, .radius = 16, .height = 16, .mass = 100, .flags = MF_NOBLOCKMAP},
};
