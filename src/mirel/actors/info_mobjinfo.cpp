// The thing-type table: for each kind of map object its editor number,
// states, sounds, size, speed and flags. Fields not named in a row are zero.
// Depends on: the state, type and sound numbers and the map-object flags.
// Written by tools/mirel_tables/make_mirel_tables.py.

#include "info.h"
#include "p_mobj.h"
#include "sounds.h"

// Supplies the starting properties of each thing type as one constant row, looked up by type
// number. Rows are positional: the number in each row's comment is its index, so inserting,
// dropping or moving a row shifts every later type unless the enumeration changes with it.
// Designators must follow the field order of mobjinfo_t. Types without an editor number say -1
// explicitly, since an omitted field would become 0. Units of speed differ by row: MT_ARROW has 6
// * FRACUNIT, while the walking MT_ETTIN has a plain 13. The MASH variants leave out death_state,
// so theirs is zero.
constexpr mobjinfo_t mobjinfo[NUMMOBJTYPES] = {
    // 0 MT_MAPSPOT
    {.editor_number = 5, .spawn_state = S_MAPSPOT, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOSECTOR | MF_NOGRAVITY},
    // 1 MT_MAPSPOTGRAVITY
    {.editor_number = 6, .spawn_state = S_MAPSPOT, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOSECTOR, .flags2 = MF2_DONTDRAW},
    // 2 MT_FIREBALL1
    {.editor_number = -1, .spawn_state = S_FIREBALL1_1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_FIREBALL1_X1, .death_sound = sfx_Fireball, .speed = 2 * FRACUNIT,
     .radius = 8 * FRACUNIT, .height = 8 * FRACUNIT, .mass = 100, .damage = 4,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE | MF_GLOWSPRITE,
     .flags2 = MF2_NOTELEPORT | MF2_FIREDAMAGE},
    // 3 MT_ARROW
    {.editor_number = -1, .spawn_state = S_ARROW, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_ARROW_X, .speed = 6 * FRACUNIT, .radius = 8 * FRACUNIT, .height = 4 * FRACUNIT,
     .mass = 100, .damage = 4, .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE,
     .flags2 = MF2_NOTELEPORT},
    // 4 MT_DART
    {.editor_number = -1, .spawn_state = S_DART, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_DART_X, .speed = 6 * FRACUNIT, .radius = 8 * FRACUNIT, .height = 4 * FRACUNIT,
     .mass = 100, .damage = 2, .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE,
     .flags2 = MF2_NOTELEPORT},
    // 5 MT_POISONDART
    {.editor_number = -1, .spawn_state = S_POISONDART, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_POISONDART_X, .speed = 6 * FRACUNIT, .radius = 8 * FRACUNIT,
     .height = 4 * FRACUNIT, .mass = 100, .damage = 2,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE, .flags2 = MF2_NOTELEPORT},
    // 6 MT_RIPPERBALL
    {.editor_number = -1, .spawn_state = S_RIPPERBALL1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_RIPPERBALL_X1, .speed = 6 * FRACUNIT, .radius = 8 * FRACUNIT,
     .height = 8 * FRACUNIT, .mass = 100, .damage = 2,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE | MF_GLOWSPRITE,
     .flags2 = MF2_NOTELEPORT | MF2_RIPPER},
    // 7 MT_PROJECTILE_BLADE
    {.editor_number = -1, .spawn_state = S_PRJ_BLADE1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_PRJ_BLADE_X1, .speed = 6 * FRACUNIT, .radius = 6 * FRACUNIT,
     .height = 6 * FRACUNIT, .mass = 100, .damage = 3,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE, .flags2 = MF2_NOTELEPORT},
    // 8 MT_ICESHARD
    {.editor_number = -1, .spawn_state = S_ICESHARD1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_ICESHARD_X1, .speed = 6 * FRACUNIT, .radius = 8 * FRACUNIT,
     .height = 4 * FRACUNIT, .mass = 100, .damage = 2,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE,
     .flags2 = MF2_NOTELEPORT | MF2_ICEDAMAGE},
    // 9 MT_FLAME_SMALL_TEMP
    {.editor_number = 7, .spawn_state = S_FLAME_TSMALL1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY},
    // 10 MT_FLAME_LARGE_TEMP
    {.editor_number = 8, .spawn_state = S_FLAME_TLARGE1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY},
    // 11 MT_FLAME_SMALL
    {.editor_number = 10501, .spawn_state = S_FLAME_SMALL2, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY},
    // 12 MT_FLAME_LARGE
    {.editor_number = 10503, .spawn_state = S_FLAME_LARGE2, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY},
    // 13 MT_HEALINGBOTTLE
    {.editor_number = 10, .spawn_state = S_HEALINGBOTTLE1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 14 MT_HEALTHFLASK
    {.editor_number = 12, .spawn_state = S_HEALTHFLASK1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 15 MT_ARTIFLY
    {.editor_number = 13, .spawn_state = S_ARTI_SOAR1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 16 MT_ARTIINVULNERABILITY
    {.editor_number = 14, .spawn_state = S_ARTI_INVUL1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 17 MT_SUMMONMAULATOR
    {.editor_number = 15, .spawn_state = S_ARTI_SUMMON, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 18 MT_SUMMON_FX
    {.editor_number = -1, .spawn_state = S_SUMMON_FX1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_SUMMON_FX_X1, .speed = 20 * FRACUNIT, .radius = 20 * FRACUNIT,
     .height = 20 * FRACUNIT, .mass = 100, .flags = MF_DROPOFF | MF_MISSILE,
     .flags2 = MF2_NOTELEPORT},
    // 19 MT_THRUSTFLOOR_UP
    {.editor_number = 10091, .spawn_state = S_THRUSTINITUP1, .spawn_health = 1000,
     .reaction_time = 8, .radius = 20 * FRACUNIT, .height = 128 * FRACUNIT, .mass = 100,
     .flags2 = MF2_NOTELEPORT | MF2_FLOORCLIP},
    // 20 MT_THRUSTFLOOR_DOWN
    {.editor_number = 10090, .spawn_state = S_THRUSTINITDN1, .spawn_health = 1000,
     .reaction_time = 8, .radius = 20 * FRACUNIT, .height = 128 * FRACUNIT, .mass = 100,
     .flags2 = MF2_NOTELEPORT | MF2_FLOORCLIP | MF2_DONTDRAW},
    // 21 MT_ARTITELEPORTOTHER
    {.editor_number = 16, .spawn_state = S_ARTI_TELOTHER1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 22 MT_TELOTHER_FX1
    {.editor_number = -1, .spawn_state = S_TELO_FX1_1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_TELO_FX1_X1, .speed = 20 * FRACUNIT, .radius = 16 * FRACUNIT,
     .height = 16 * FRACUNIT, .mass = 100, .damage = 10001,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE,
     .flags2 = MF2_NOTELEPORT | MF2_IMPACTLINES | MF2_MISSILECROSS},
    // 23 MT_TELOTHER_FX2
    {.editor_number = -1, .spawn_state = S_TELO_FX2, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_TELO_FX_FADE1, .speed = 16 * FRACUNIT, .radius = 16 * FRACUNIT,
     .height = 16 * FRACUNIT, .mass = 100, .damage = 10001,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF, .flags2 = MF2_NOTELEPORT},
    // 24 MT_TELOTHER_FX3
    {.editor_number = -1, .spawn_state = S_TELO_FX3, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_TELO_FX_FADE1, .speed = 16 * FRACUNIT, .radius = 16 * FRACUNIT,
     .height = 16 * FRACUNIT, .mass = 100, .damage = 10001,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF, .flags2 = MF2_NOTELEPORT},
    // 25 MT_TELOTHER_FX4
    {.editor_number = -1, .spawn_state = S_TELO_FX4, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_TELO_FX_FADE1, .speed = 16 * FRACUNIT, .radius = 16 * FRACUNIT,
     .height = 16 * FRACUNIT, .mass = 100, .damage = 10001,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF, .flags2 = MF2_NOTELEPORT},
    // 26 MT_TELOTHER_FX5
    {.editor_number = -1, .spawn_state = S_TELO_FX5, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_TELO_FX_FADE1, .speed = 16 * FRACUNIT, .radius = 16 * FRACUNIT,
     .height = 16 * FRACUNIT, .mass = 100, .damage = 10001,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF, .flags2 = MF2_NOTELEPORT},
    // 27 MT_DIRT1
    {.editor_number = -1, .spawn_state = S_DIRT1_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 6 * FRACUNIT, .height = 6 * FRACUNIT, .mass = 5, .flags = MF_NOBLOCKMAP | MF_DROPOFF,
     .flags2 = MF2_NOTELEPORT | MF2_LOWGRAVITY | MF2_CANNOTPUSH},
    // 28 MT_DIRT2
    {.editor_number = -1, .spawn_state = S_DIRT2_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 6 * FRACUNIT, .height = 6 * FRACUNIT, .mass = 5, .flags = MF_NOBLOCKMAP | MF_DROPOFF,
     .flags2 = MF2_NOTELEPORT | MF2_LOWGRAVITY | MF2_CANNOTPUSH},
    // 29 MT_DIRT3
    {.editor_number = -1, .spawn_state = S_DIRT3_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 6 * FRACUNIT, .height = 6 * FRACUNIT, .mass = 5, .flags = MF_NOBLOCKMAP | MF_DROPOFF,
     .flags2 = MF2_NOTELEPORT | MF2_LOWGRAVITY | MF2_CANNOTPUSH},
    // 30 MT_DIRT4
    {.editor_number = -1, .spawn_state = S_DIRT4_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 6 * FRACUNIT, .height = 6 * FRACUNIT, .mass = 5, .flags = MF_NOBLOCKMAP | MF_DROPOFF,
     .flags2 = MF2_NOTELEPORT | MF2_LOWGRAVITY | MF2_CANNOTPUSH},
    // 31 MT_DIRT5
    {.editor_number = -1, .spawn_state = S_DIRT5_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 6 * FRACUNIT, .height = 6 * FRACUNIT, .mass = 5, .flags = MF_NOBLOCKMAP | MF_DROPOFF,
     .flags2 = MF2_NOTELEPORT | MF2_LOWGRAVITY | MF2_CANNOTPUSH},
    // 32 MT_DIRT6
    {.editor_number = -1, .spawn_state = S_DIRT6_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 6 * FRACUNIT, .height = 6 * FRACUNIT, .mass = 5, .flags = MF_NOBLOCKMAP | MF_DROPOFF,
     .flags2 = MF2_NOTELEPORT | MF2_LOWGRAVITY | MF2_CANNOTPUSH},
    // 33 MT_DIRTCLUMP
    {.editor_number = -1, .spawn_state = S_DIRTCLUMP, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_NOBLOCKMAP,
     .flags2 = MF2_NOTELEPORT},
    // 34 MT_ROCK1
    {.editor_number = -1, .spawn_state = S_ROCK1_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 5,
     .flags = MF_NOBLOCKMAP | MF_DROPOFF, .flags2 = MF2_NOTELEPORT},
    // 35 MT_ROCK2
    {.editor_number = -1, .spawn_state = S_ROCK2_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 5,
     .flags = MF_NOBLOCKMAP | MF_DROPOFF, .flags2 = MF2_NOTELEPORT},
    // 36 MT_ROCK3
    {.editor_number = -1, .spawn_state = S_ROCK3_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 5,
     .flags = MF_NOBLOCKMAP | MF_DROPOFF, .flags2 = MF2_NOTELEPORT},
    // 37 MT_FOGSPAWNER
    {.editor_number = 17, .spawn_state = S_SPAWNFOG, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOSECTOR | MF_NOBLOCKMAP},
    // 38 MT_FOGPATCHS
    {.editor_number = 18, .spawn_state = S_FOGPATCHS1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_FOGPATCHS_X1, .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_NOCLIP | MF_FLOAT | MF_SHADOW},
    // 39 MT_FOGPATCHM
    {.editor_number = 19, .spawn_state = S_FOGPATCHM1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_FOGPATCHM_X1, .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_NOCLIP | MF_FLOAT | MF_SHADOW},
    // 40 MT_FOGPATCHL
    {.editor_number = 20, .spawn_state = S_FOGPATCHL1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_FOGPATCHL_X1, .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_NOCLIP | MF_FLOAT | MF_SHADOW},
    // 41 MT_QUAKE_FOCUS
    {.editor_number = -1, .spawn_state = S_QUAKE_ACTIVE1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOSECTOR | MF_NOBLOCKMAP},
    // 42 MT_SGSHARD1
    {.editor_number = -1, .spawn_state = S_SGSHARD1_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 5, .flags = MF_DROPOFF | MF_MISSILE,
     .flags2 = MF2_NOTELEPORT | MF2_FLOORBOUNCE},
    // 43 MT_SGSHARD2
    {.editor_number = -1, .spawn_state = S_SGSHARD2_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 5, .flags = MF_DROPOFF | MF_MISSILE,
     .flags2 = MF2_NOTELEPORT | MF2_FLOORBOUNCE},
    // 44 MT_SGSHARD3
    {.editor_number = -1, .spawn_state = S_SGSHARD3_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 5, .flags = MF_DROPOFF | MF_MISSILE,
     .flags2 = MF2_NOTELEPORT | MF2_FLOORBOUNCE},
    // 45 MT_SGSHARD4
    {.editor_number = -1, .spawn_state = S_SGSHARD4_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 5, .flags = MF_DROPOFF | MF_MISSILE,
     .flags2 = MF2_NOTELEPORT | MF2_FLOORBOUNCE},
    // 46 MT_SGSHARD5
    {.editor_number = -1, .spawn_state = S_SGSHARD5_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 5, .flags = MF_DROPOFF | MF_MISSILE,
     .flags2 = MF2_NOTELEPORT | MF2_FLOORBOUNCE},
    // 47 MT_SGSHARD6
    {.editor_number = -1, .spawn_state = S_SGSHARD6_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 5, .flags = MF_DROPOFF | MF_MISSILE,
     .flags2 = MF2_NOTELEPORT | MF2_FLOORBOUNCE},
    // 48 MT_SGSHARD7
    {.editor_number = -1, .spawn_state = S_SGSHARD7_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 5, .flags = MF_DROPOFF | MF_MISSILE,
     .flags2 = MF2_NOTELEPORT | MF2_FLOORBOUNCE},
    // 49 MT_SGSHARD8
    {.editor_number = -1, .spawn_state = S_SGSHARD8_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 5, .flags = MF_DROPOFF | MF_MISSILE,
     .flags2 = MF2_NOTELEPORT | MF2_FLOORBOUNCE},
    // 50 MT_SGSHARD9
    {.editor_number = -1, .spawn_state = S_SGSHARD9_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 5, .flags = MF_DROPOFF | MF_MISSILE,
     .flags2 = MF2_NOTELEPORT | MF2_FLOORBOUNCE},
    // 51 MT_SGSHARD10
    {.editor_number = -1, .spawn_state = S_SGSHARD10_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 5, .flags = MF_DROPOFF | MF_MISSILE,
     .flags2 = MF2_NOTELEPORT | MF2_FLOORBOUNCE},
    // 52 MT_ARTIEGG
    {.editor_number = 21, .spawn_state = S_ARTI_EGGC1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 53 MT_EGGFX
    {.editor_number = -1, .spawn_state = S_EGGFX1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_EGGFXI1_1, .speed = 18 * FRACUNIT, .radius = 8 * FRACUNIT,
     .height = 8 * FRACUNIT, .mass = 100, .damage = 1,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE,
     .flags2 = MF2_NOTELEPORT | MF2_IMPACTLINES | MF2_MISSILECROSS},
    // 54 MT_ARTISUPERHEAL
    {.editor_number = 22, .spawn_state = S_ARTI_SPHL1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 55 MT_ZWINGEDSTATUENOSKULL
    {.editor_number = 9011, .spawn_state = S_ZWINGEDSTATUENOSKULL, .spawn_health = 1000,
     .reaction_time = 8, .radius = 10 * FRACUNIT, .height = 62 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID},
    // 56 MT_ZGEMPEDESTAL
    {.editor_number = 9012, .spawn_state = S_ZGEMPEDESTAL, .spawn_health = 1000, .reaction_time = 8,
     .radius = 10 * FRACUNIT, .height = 40 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // 57 MT_ARTIPUZZSKULL
    {.editor_number = 23, .spawn_state = S_ARTIPUZZSKULL, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 58 MT_ARTIPUZZGEMBIG
    {.editor_number = 24, .spawn_state = S_ARTIPUZZGEMBIG, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 59 MT_ARTIPUZZGEMRED
    {.editor_number = 25, .spawn_state = S_ARTIPUZZGEMRED, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 60 MT_ARTIPUZZGEMGREEN1
    {.editor_number = 26, .spawn_state = S_ARTIPUZZGEMGREEN1, .spawn_health = 1000,
     .reaction_time = 8, .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SPECIAL, .flags2 = MF2_FLOATBOB},
    // 61 MT_ARTIPUZZGEMGREEN2
    {.editor_number = 27, .spawn_state = S_ARTIPUZZGEMGREEN2, .spawn_health = 1000,
     .reaction_time = 8, .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SPECIAL, .flags2 = MF2_FLOATBOB},
    // 62 MT_ARTIPUZZGEMBLUE1
    {.editor_number = 28, .spawn_state = S_ARTIPUZZGEMBLUE1, .spawn_health = 1000,
     .reaction_time = 8, .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SPECIAL, .flags2 = MF2_FLOATBOB},
    // 63 MT_ARTIPUZZGEMBLUE2
    {.editor_number = 29, .spawn_state = S_ARTIPUZZGEMBLUE2, .spawn_health = 1000,
     .reaction_time = 8, .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_SPECIAL, .flags2 = MF2_FLOATBOB},
    // 64 MT_ARTIPUZZBOOK1
    {.editor_number = 30, .spawn_state = S_ARTIPUZZBOOK1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 65 MT_ARTIPUZZBOOK2
    {.editor_number = 32, .spawn_state = S_ARTIPUZZBOOK2, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 66 MT_ARTIPUZZSKULL2
    {.editor_number = 33, .spawn_state = S_ARTIPUZZSKULL2, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 67 MT_ARTIPUZZFWEAPON
    {.editor_number = 35, .spawn_state = S_ARTIPUZZFWEAPON, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 68 MT_ARTIPUZZCWEAPON
    {.editor_number = 36, .spawn_state = S_ARTIPUZZCWEAPON, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 69 MT_ARTIPUZZMWEAPON
    {.editor_number = 37, .spawn_state = S_ARTIPUZZMWEAPON, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 70 MT_ARTIPUZZGEAR
    {.editor_number = 38, .spawn_state = S_ARTIPUZZGEAR1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 71 MT_ARTIPUZZGEAR2
    {.editor_number = 39, .spawn_state = S_ARTIPUZZGEAR2_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 72 MT_ARTIPUZZGEAR3
    {.editor_number = 40, .spawn_state = S_ARTIPUZZGEAR3_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 73 MT_ARTIPUZZGEAR4
    {.editor_number = 41, .spawn_state = S_ARTIPUZZGEAR4_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 74 MT_ARTITORCH
    {.editor_number = 42, .spawn_state = S_ARTI_TRCH1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 75 MT_FIREBOMB
    {.editor_number = -1, .spawn_state = S_FIREBOMB1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_FIREBOMB_X1, .death_sound = sfx_FlechetteExplode, .radius = 20 * FRACUNIT,
     .height = 16 * FRACUNIT, .mass = 100, .flags = MF_NOGRAVITY | MF_SHADOW,
     .flags2 = MF2_FIREDAMAGE},
    // 76 MT_ARTITELEPORT
    {.editor_number = 43, .spawn_state = S_ARTI_ATLP1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 77 MT_ARTIPOISONBAG
    {.editor_number = 44, .spawn_state = S_ARTI_PSBG, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 78 MT_POISONBAG
    {.editor_number = -1, .spawn_state = S_POISONBAG1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY},
    // 79 MT_POISONCLOUD
    {.editor_number = -1, .spawn_state = S_POISONCLOUD1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 30 * FRACUNIT, .mass = 2147483647,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_NOCLIP | MF_SHADOW,
     .flags2 = MF2_NODAMAGETHRUST},
    // 80 MT_THROWINGBOMB
    {.editor_number = -1, .spawn_state = S_THROWINGBOMB1, .spawn_health = 48,
     .see_sound = sfx_FlechetteBounce, .reaction_time = 8, .death_state = S_THROWINGBOMB_X1,
     .death_sound = sfx_FlechetteExplode, .speed = 12 * FRACUNIT, .radius = 8 * FRACUNIT,
     .height = 10 * FRACUNIT, .mass = 100, .flags = MF_NOBLOCKMAP | MF_DROPOFF | MF_MISSILE,
     .flags2 = MF2_FLOORBOUNCE | MF2_NOTELEPORT | MF2_FIREDAMAGE},
    // 81 MT_SPEEDBOOTS
    {.editor_number = 45, .spawn_state = S_ARTI_BOOTS1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 82 MT_BOOSTMANA
    {.editor_number = 46, .spawn_state = S_ARTI_MANA1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 83 MT_BOOSTARMOR
    {.editor_number = 47, .spawn_state = S_ARTI_ARMOR1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 84 MT_BLASTRADIUS
    {.editor_number = 48, .spawn_state = S_ARTI_BLAST1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 85 MT_HEALRADIUS
    {.editor_number = 49, .spawn_state = S_ARTI_HEALRAD1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 86 MT_SPLASH
    {.editor_number = -1, .spawn_state = S_SPLASH1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_SPLASH_X, .radius = 2 * FRACUNIT, .height = 4 * FRACUNIT, .mass = 1,
     .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF,
     .flags2 = MF2_LOWGRAVITY | MF2_CANNOTPUSH | MF2_NOTELEPORT},
    // 87 MT_SPLASHBASE
    {.editor_number = -1, .spawn_state = S_SPLASHBASE1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY},
    // 88 MT_LAVASPLASH
    {.editor_number = -1, .spawn_state = S_LAVASPLASH1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY},
    // 89 MT_LAVASMOKE
    {.editor_number = -1, .spawn_state = S_LAVASMOKE1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SHADOW},
    // 90 MT_SLUDGECHUNK
    {.editor_number = -1, .spawn_state = S_SLUDGECHUNK1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_SLUDGECHUNK_X, .radius = 2 * FRACUNIT, .height = 4 * FRACUNIT, .mass = 150,
     .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF,
     .flags2 = MF2_LOWGRAVITY | MF2_CANNOTPUSH | MF2_NOTELEPORT},
    // 91 MT_SLUDGESPLASH
    {.editor_number = -1, .spawn_state = S_SLUDGESPLASH1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY},
    // 92 MT_ZSTATUEGARGOYLE_TALL
    {.editor_number = 50, .spawn_state = S_ZSTATUEGARGOYLE_TALL, .spawn_health = 1000,
     .reaction_time = 8, .radius = 14 * FRACUNIT, .height = 108 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 93 MT_ZROCK1
    {.editor_number = 51, .spawn_state = S_ZROCK1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_MIRRORABLE},
    // 94 MT_ZROCK2
    {.editor_number = 52, .spawn_state = S_ZROCK2, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_MIRRORABLE},
    // 95 MT_ZROCK3
    {.editor_number = 53, .spawn_state = S_ZROCK3, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_MIRRORABLE},
    // 96 MT_ZROCK4
    {.editor_number = 56, .spawn_state = S_ZROCK4, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_MIRRORABLE},
    // 97 MT_ZCHANDELIER
    {.editor_number = 57, .spawn_state = S_ZCHANDELIER1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 60 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SPAWNCEILING | MF_MIRRORABLE},
    // 98 MT_ZCHANDELIER_UNLIT
    {.editor_number = 58, .spawn_state = S_ZCHANDELIER_U, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 60 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SPAWNCEILING | MF_MIRRORABLE},
    // 99 MT_ZTREEDEAD
    {.editor_number = 59, .spawn_state = S_ZTREEDEAD, .spawn_health = 1000, .reaction_time = 8,
     .radius = 10 * FRACUNIT, .height = 96 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 100 MT_ZTREE
    {.editor_number = 60, .spawn_state = S_ZTREE, .spawn_health = 1000, .reaction_time = 8,
     .radius = 15 * FRACUNIT, .height = 128 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 101 MT_ZTREEDESTRUCTIBLE
    {.editor_number = 61, .spawn_state = S_ZTREEDESTRUCTIBLE, .spawn_health = 70, .reaction_time = 8,
     .death_state = S_ZTREEDES_D1, .death_sound = sfx_TreeBreak, .radius = 15 * FRACUNIT,
     .height = 180 * FRACUNIT, .mass = 2147483647,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_NOBLOOD | MF_MIRRORABLE},
    // 102 MT_ZTREESWAMP182
    {.editor_number = 62, .spawn_state = S_ZTREESWAMP182, .spawn_health = 1000, .reaction_time = 8,
     .radius = 10 * FRACUNIT, .height = 150 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 103 MT_ZTREESWAMP172
    {.editor_number = 63, .spawn_state = S_ZTREESWAMP172, .spawn_health = 1000, .reaction_time = 8,
     .radius = 10 * FRACUNIT, .height = 120 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 104 MT_ZSTALAGMITEPILLAR
    {.editor_number = 64, .spawn_state = S_ZSTALAGMITEPILLAR, .spawn_health = 1000,
     .reaction_time = 8, .radius = 8 * FRACUNIT, .height = 138 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 105 MT_ZSTALAGMITELARGE
    {.editor_number = 65, .spawn_state = S_ZSTALAGMITELARGE, .spawn_health = 1000,
     .reaction_time = 8, .radius = 8 * FRACUNIT, .height = 48 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 106 MT_ZSTALAGMITEMEDIUM
    {.editor_number = 66, .spawn_state = S_ZSTALAGMITEMEDIUM, .spawn_health = 1000,
     .reaction_time = 8, .radius = 6 * FRACUNIT, .height = 40 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 107 MT_ZSTALAGMITESMALL
    {.editor_number = 67, .spawn_state = S_ZSTALAGMITESMALL, .spawn_health = 1000,
     .reaction_time = 8, .radius = 8 * FRACUNIT, .height = 36 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 108 MT_ZMUSHROOMLARGE1
    {.editor_number = 68, .spawn_state = S_ZMUSHROOMLARGE1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_MIRRORABLE},
    // 109 MT_ZMUSHROOMLARGE2
    {.editor_number = 69, .spawn_state = S_ZMUSHROOMLARGE2, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_MIRRORABLE},
    // 110 MT_ZMUSHROOMLARGE3
    {.editor_number = 70, .spawn_state = S_ZMUSHROOMLARGE3, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_MIRRORABLE},
    // 111 MT_ZMUSHROOMSMALL1
    {.editor_number = 71, .spawn_state = S_ZMUSHROOMSMALL1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_MIRRORABLE},
    // 112 MT_ZMUSHROOMSMALL2
    {.editor_number = 72, .spawn_state = S_ZMUSHROOMSMALL2, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_MIRRORABLE},
    // 113 MT_ZMUSHROOMSMALL3
    {.editor_number = 73, .spawn_state = S_ZMUSHROOMSMALL3, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_MIRRORABLE},
    // 114 MT_ZMUSHROOMSMALL4
    {.editor_number = 74, .spawn_state = S_ZMUSHROOMSMALL4, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_MIRRORABLE},
    // 115 MT_ZMUSHROOMSMALL5
    {.editor_number = 75, .spawn_state = S_ZMUSHROOMSMALL5, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_MIRRORABLE},
    // 116 MT_ZSTALACTITEPILLAR
    {.editor_number = 76, .spawn_state = S_ZSTALACTITEPILLAR, .spawn_health = 1000,
     .reaction_time = 8, .radius = 8 * FRACUNIT, .height = 138 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 117 MT_ZSTALACTITELARGE
    {.editor_number = 77, .spawn_state = S_ZSTALACTITELARGE, .spawn_health = 1000,
     .reaction_time = 8, .radius = 8 * FRACUNIT, .height = 66 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SPAWNCEILING | MF_MIRRORABLE},
    // 118 MT_ZSTALACTITEMEDIUM
    {.editor_number = 78, .spawn_state = S_ZSTALACTITEMEDIUM, .spawn_health = 1000,
     .reaction_time = 8, .radius = 6 * FRACUNIT, .height = 50 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SPAWNCEILING | MF_MIRRORABLE},
    // 119 MT_ZSTALACTITESMALL
    {.editor_number = 79, .spawn_state = S_ZSTALACTITESMALL, .spawn_health = 1000,
     .reaction_time = 8, .radius = 8 * FRACUNIT, .height = 40 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SPAWNCEILING | MF_MIRRORABLE},
    // 120 MT_ZMOSSCEILING1
    {.editor_number = 80, .spawn_state = S_ZMOSSCEILING1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 20 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SPAWNCEILING | MF_MIRRORABLE},
    // 121 MT_ZMOSSCEILING2
    {.editor_number = 81, .spawn_state = S_ZMOSSCEILING2, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 24 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SPAWNCEILING | MF_MIRRORABLE},
    // 122 MT_ZMOSSCEILING3
    {.editor_number = 82, .spawn_state = S_ZMOSSCEILING3, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SPAWNCEILING | MF_MIRRORABLE},
    // 123 MT_ZSWAMPSTICK
    {.editor_number = 83, .spawn_state = S_ZSWAMPSTICK, .spawn_health = 1000, .reaction_time = 8,
     .radius = 8 * FRACUNIT, .height = 52 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 124 MT_ZSWAMPSTICK2
    {.editor_number = 84, .spawn_state = S_ZSWAMPSTICK2, .spawn_health = 1000, .reaction_time = 8,
     .radius = 8 * FRACUNIT, .height = 52 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 125 MT_ZVINE
    {.editor_number = 85, .spawn_state = S_ZVINE, .spawn_health = 1000, .reaction_time = 8,
     .radius = 8 * FRACUNIT, .height = 52 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_MIRRORABLE},
    // 126 MT_ZCORPSEKABOB
    {.editor_number = 86, .spawn_state = S_ZCORPSEKABOB, .spawn_health = 1000, .reaction_time = 8,
     .radius = 10 * FRACUNIT, .height = 92 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 127 MT_ZCORPSESLEEPING
    {.editor_number = 87, .spawn_state = S_ZCORPSESLEEPING, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_MIRRORABLE},
    // 128 MT_ZTOMBSTONERIP
    {.editor_number = 88, .spawn_state = S_ZTOMBSTONERIP, .spawn_health = 1000, .reaction_time = 8,
     .radius = 10 * FRACUNIT, .height = 46 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 129 MT_ZTOMBSTONESHANE
    {.editor_number = 89, .spawn_state = S_ZTOMBSTONESHANE, .spawn_health = 1000, .reaction_time = 8,
     .radius = 10 * FRACUNIT, .height = 46 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 130 MT_ZTOMBSTONEBIGCROSS
    {.editor_number = 90, .spawn_state = S_ZTOMBSTONEBIGCROSS, .spawn_health = 1000,
     .reaction_time = 8, .radius = 10 * FRACUNIT, .height = 46 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 131 MT_ZTOMBSTONEBRIANR
    {.editor_number = 91, .spawn_state = S_ZTOMBSTONEBRIANR, .spawn_health = 1000,
     .reaction_time = 8, .radius = 10 * FRACUNIT, .height = 46 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 132 MT_ZTOMBSTONECROSSCIRCLE
    {.editor_number = 92, .spawn_state = S_ZTOMBSTONECROSSCIRCLE, .spawn_health = 1000,
     .reaction_time = 8, .radius = 10 * FRACUNIT, .height = 46 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 133 MT_ZTOMBSTONESMALLCROSS
    {.editor_number = 93, .spawn_state = S_ZTOMBSTONESMALLCROSS, .spawn_health = 1000,
     .reaction_time = 8, .radius = 10 * FRACUNIT, .height = 46 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 134 MT_ZTOMBSTONEBRIANP
    {.editor_number = 94, .spawn_state = S_ZTOMBSTONEBRIANP, .spawn_health = 1000,
     .reaction_time = 8, .radius = 10 * FRACUNIT, .height = 46 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 135 MT_ZCORPSEHANGING
    {.editor_number = 95, .spawn_state = S_ZCORPSEHANGING, .spawn_health = 1000, .reaction_time = 8,
     .radius = 6 * FRACUNIT, .height = 75 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SPAWNCEILING | MF_MIRRORABLE},
    // 136 MT_ZSTATUEGARGOYLE_GREEN_TALL
    {.editor_number = 96, .spawn_state = S_ZSTATUEGARGOYLE_GREEN_TALL, .spawn_health = 1000,
     .reaction_time = 8, .radius = 14 * FRACUNIT, .height = 108 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 137 MT_ZSTATUEGARGOYLE_BLUE_TALL
    {.editor_number = 97, .spawn_state = S_ZSTATUEGARGOYLE_BLUE_TALL, .spawn_health = 1000,
     .reaction_time = 8, .radius = 14 * FRACUNIT, .height = 108 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 138 MT_ZSTATUEGARGOYLE_GREEN_SHORT
    {.editor_number = 98, .spawn_state = S_ZSTATUEGARGOYLE_GREEN_SHORT, .spawn_health = 1000,
     .reaction_time = 8, .radius = 14 * FRACUNIT, .height = 62 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 139 MT_ZSTATUEGARGOYLE_BLUE_SHORT
    {.editor_number = 99, .spawn_state = S_ZSTATUEGARGOYLE_BLUE_SHORT, .spawn_health = 1000,
     .reaction_time = 8, .radius = 14 * FRACUNIT, .height = 62 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 140 MT_ZSTATUEGARGOYLE_STRIPE_TALL
    {.editor_number = 100, .spawn_state = S_ZSTATUEGARGOYLE_STRIPE_TALL, .spawn_health = 1000,
     .reaction_time = 8, .radius = 14 * FRACUNIT, .height = 108 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 141 MT_ZSTATUEGARGOYLE_DARKRED_TALL
    {.editor_number = 101, .spawn_state = S_ZSTATUEGARGOYLE_DARKRED_TALL, .spawn_health = 1000,
     .reaction_time = 8, .radius = 14 * FRACUNIT, .height = 108 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 142 MT_ZSTATUEGARGOYLE_RED_TALL
    {.editor_number = 102, .spawn_state = S_ZSTATUEGARGOYLE_RED_TALL, .spawn_health = 1000,
     .reaction_time = 8, .radius = 14 * FRACUNIT, .height = 108 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 143 MT_ZSTATUEGARGOYLE_TAN_TALL
    {.editor_number = 103, .spawn_state = S_ZSTATUEGARGOYLE_TAN_TALL, .spawn_health = 1000,
     .reaction_time = 8, .radius = 14 * FRACUNIT, .height = 108 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 144 MT_ZSTATUEGARGOYLE_RUST_TALL
    {.editor_number = 104, .spawn_state = S_ZSTATUEGARGOYLE_RUST_TALL, .spawn_health = 1000,
     .reaction_time = 8, .radius = 14 * FRACUNIT, .height = 108 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 145 MT_ZSTATUEGARGOYLE_DARKRED_SHORT
    {.editor_number = 105, .spawn_state = S_ZSTATUEGARGOYLE_DARKRED_SHORT, .spawn_health = 1000,
     .reaction_time = 8, .radius = 14 * FRACUNIT, .height = 62 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 146 MT_ZSTATUEGARGOYLE_RED_SHORT
    {.editor_number = 106, .spawn_state = S_ZSTATUEGARGOYLE_RED_SHORT, .spawn_health = 1000,
     .reaction_time = 8, .radius = 14 * FRACUNIT, .height = 62 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 147 MT_ZSTATUEGARGOYLE_TAN_SHORT
    {.editor_number = 108, .spawn_state = S_ZSTATUEGARGOYLE_TAN_SHORT, .spawn_health = 1000,
     .reaction_time = 8, .radius = 14 * FRACUNIT, .height = 62 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 148 MT_ZSTATUEGARGOYLE_RUST_SHORT
    {.editor_number = 109, .spawn_state = S_ZSTATUEGARGOYLE_RUST_SHORT, .spawn_health = 1000,
     .reaction_time = 8, .radius = 14 * FRACUNIT, .height = 62 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 149 MT_ZBANNERTATTERED
    {.editor_number = 110, .spawn_state = S_ZBANNERTATTERED, .spawn_health = 1000,
     .reaction_time = 8, .radius = 8 * FRACUNIT, .height = 120 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 150 MT_ZTREELARGE1
    {.editor_number = 111, .spawn_state = S_ZTREELARGE1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 15 * FRACUNIT, .height = 180 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 151 MT_ZTREELARGE2
    {.editor_number = 112, .spawn_state = S_ZTREELARGE2, .spawn_health = 1000, .reaction_time = 8,
     .radius = 15 * FRACUNIT, .height = 180 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 152 MT_ZTREEGNARLED1
    {.editor_number = 113, .spawn_state = S_ZTREEGNARLED1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 22 * FRACUNIT, .height = 100 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 153 MT_ZTREEGNARLED2
    {.editor_number = 119, .spawn_state = S_ZTREEGNARLED2, .spawn_health = 1000, .reaction_time = 8,
     .radius = 22 * FRACUNIT, .height = 100 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 154 MT_ZLOG
    {.editor_number = 122, .spawn_state = S_ZLOG, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 25 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 155 MT_ZSTALACTITEICELARGE
    {.editor_number = 123, .spawn_state = S_ZSTALACTITEICELARGE, .spawn_health = 1000,
     .reaction_time = 8, .radius = 8 * FRACUNIT, .height = 66 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SPAWNCEILING | MF_MIRRORABLE},
    // 156 MT_ZSTALACTITEICEMEDIUM
    {.editor_number = 124, .spawn_state = S_ZSTALACTITEICEMEDIUM, .spawn_health = 1000,
     .reaction_time = 8, .radius = 8 * FRACUNIT, .height = 56 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SPAWNCEILING | MF_MIRRORABLE},
    // 157 MT_ZSTALACTITEICESMALL
    {.editor_number = 125, .spawn_state = S_ZSTALACTITEICESMALL, .spawn_health = 1000,
     .reaction_time = 8, .radius = 8 * FRACUNIT, .height = 46 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SPAWNCEILING | MF_MIRRORABLE},
    // 158 MT_ZSTALACTITEICETINY
    {.editor_number = 126, .spawn_state = S_ZSTALACTITEICETINY, .spawn_health = 1000,
     .reaction_time = 8, .radius = 8 * FRACUNIT, .height = 36 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SPAWNCEILING | MF_MIRRORABLE},
    // 159 MT_ZSTALAGMITEICELARGE
    {.editor_number = 127, .spawn_state = S_ZSTALAGMITEICELARGE, .spawn_health = 1000,
     .reaction_time = 8, .radius = 8 * FRACUNIT, .height = 66 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 160 MT_ZSTALAGMITEICEMEDIUM
    {.editor_number = 128, .spawn_state = S_ZSTALAGMITEICEMEDIUM, .spawn_health = 1000,
     .reaction_time = 8, .radius = 8 * FRACUNIT, .height = 56 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 161 MT_ZSTALAGMITEICESMALL
    {.editor_number = 129, .spawn_state = S_ZSTALAGMITEICESMALL, .spawn_health = 1000,
     .reaction_time = 8, .radius = 8 * FRACUNIT, .height = 46 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 162 MT_ZSTALAGMITEICETINY
    {.editor_number = 130, .spawn_state = S_ZSTALAGMITEICETINY, .spawn_health = 1000,
     .reaction_time = 8, .radius = 8 * FRACUNIT, .height = 36 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 163 MT_ZROCKBROWN1
    {.editor_number = 131, .spawn_state = S_ZROCKBROWN1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 17 * FRACUNIT, .height = 72 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 164 MT_ZROCKBROWN2
    {.editor_number = 132, .spawn_state = S_ZROCKBROWN2, .spawn_health = 1000, .reaction_time = 8,
     .radius = 15 * FRACUNIT, .height = 50 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 165 MT_ZROCKBLACK
    {.editor_number = 133, .spawn_state = S_ZROCKBLACK, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 40 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 166 MT_ZRUBBLE1
    {.editor_number = 134, .spawn_state = S_ZRUBBLE1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_MIRRORABLE},
    // 167 MT_ZRUBBLE2
    {.editor_number = 135, .spawn_state = S_ZRUBBLE2, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_MIRRORABLE},
    // 168 MT_ZRUBBLE3
    {.editor_number = 136, .spawn_state = S_ZRUBBLE3, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_MIRRORABLE},
    // 169 MT_ZVASEPILLAR
    {.editor_number = 137, .spawn_state = S_ZVASEPILLAR, .spawn_health = 1000, .reaction_time = 8,
     .radius = 12 * FRACUNIT, .height = 54 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_MIRRORABLE},
    // 170 MT_ZPOTTERY1
    {.editor_number = 138, .spawn_state = S_ZPOTTERY1, .spawn_health = 15, .reaction_time = 8,
     .death_state = S_ZPOTTERY1_X, .radius = 10 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_NOBLOOD | MF_DROPOFF,
     .flags2 = MF2_SLIDE | MF2_PUSHABLE | MF2_TELEFRAG | MF2_PASSMOBJ},
    // 171 MT_ZPOTTERY2
    {.editor_number = 139, .spawn_state = S_ZPOTTERY2, .spawn_health = 15, .reaction_time = 8,
     .death_state = S_ZPOTTERY2_X, .radius = 10 * FRACUNIT, .height = 25 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_NOBLOOD | MF_DROPOFF,
     .flags2 = MF2_SLIDE | MF2_PUSHABLE | MF2_TELEFRAG | MF2_PASSMOBJ},
    // 172 MT_ZPOTTERY3
    {.editor_number = 140, .spawn_state = S_ZPOTTERY3, .spawn_health = 15, .reaction_time = 8,
     .death_state = S_ZPOTTERY3_X, .radius = 10 * FRACUNIT, .height = 25 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_NOBLOOD | MF_DROPOFF,
     .flags2 = MF2_SLIDE | MF2_PUSHABLE | MF2_TELEFRAG | MF2_PASSMOBJ},
    // 173 MT_POTTERYBIT
    {.editor_number = -1, .spawn_state = S_POTTERYBIT_1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_POTTERYBIT_EX0, .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 100,
     .flags = MF_MISSILE, .flags2 = MF2_NOTELEPORT},
    // 174 MT_ZCORPSELYNCHED1
    {.editor_number = 141, .spawn_state = S_ZCORPSELYNCHED1, .spawn_health = 1000,
     .reaction_time = 8, .radius = 11 * FRACUNIT, .height = 95 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SPAWNCEILING},
    // 175 MT_ZCORPSELYNCHED2
    {.editor_number = 142, .spawn_state = S_ZCORPSELYNCHED2, .spawn_health = 1000,
     .reaction_time = 8, .radius = 10 * FRACUNIT, .height = 100 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SPAWNCEILING},
    // 176 MT_ZCORPSESITTING
    {.editor_number = 143, .spawn_state = S_ZCORPSESITTING, .spawn_health = 30, .reaction_time = 8,
     .death_state = S_ZCORPSESITTING_X, .death_sound = sfx_FireDemonDeath, .radius = 15 * FRACUNIT,
     .height = 35 * FRACUNIT, .mass = 100, .flags = MF_SOLID | MF_SHOOTABLE | MF_NOBLOOD},
    // 177 MT_CORPSEBIT
    {.editor_number = -1, .spawn_state = S_CORPSEBIT, .spawn_health = 1000, .reaction_time = 8,
     .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 100, .flags = MF_NOBLOCKMAP,
     .flags2 = MF2_TELEFRAG},
    // 178 MT_CORPSEBLOODDRIP
    {.editor_number = -1, .spawn_state = S_CORPSEBLOODDRIP, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_CORPSEBLOODDRIP_X1, .death_sound = sfx_Drip, .radius = 1 * FRACUNIT,
     .height = 4 * FRACUNIT, .mass = 100, .flags = MF_MISSILE, .flags2 = MF2_LOWGRAVITY},
    // 179 MT_BLOODPOOL
    {.editor_number = 144, .spawn_state = S_BLOODPOOL, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_NOBLOCKMAP},
    // 180 MT_ZCANDLE
    {.editor_number = 145, .spawn_state = S_ZCANDLE1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY},
    // 181 MT_LEAFSPAWNER
    {.editor_number = 146, .spawn_state = S_LEAFSPAWNER, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOSECTOR, .flags2 = MF2_DONTDRAW},
    // 182 MT_LEAF1
    {.editor_number = -1, .spawn_state = S_LEAF1_1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_LEAF_X1, .radius = 2 * FRACUNIT, .height = 4 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_DROPOFF | MF_MISSILE, .flags2 = MF2_NOTELEPORT | MF2_LOWGRAVITY},
    // 183 MT_LEAF2
    {.editor_number = -1, .spawn_state = S_LEAF2_1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_LEAF_X1, .radius = 2 * FRACUNIT, .height = 4 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_DROPOFF | MF_MISSILE, .flags2 = MF2_NOTELEPORT | MF2_LOWGRAVITY},
    // 184 MT_ZTWINEDTORCH
    {.editor_number = 116, .spawn_state = S_ZTWINEDTORCH1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 10 * FRACUNIT, .height = 64 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // 185 MT_ZTWINEDTORCH_UNLIT
    {.editor_number = 117, .spawn_state = S_ZTWINEDTORCH_U, .spawn_health = 1000, .reaction_time = 8,
     .radius = 10 * FRACUNIT, .height = 64 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // 186 MT_BRIDGE
    {.editor_number = 118, .spawn_state = S_BRIDGE1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 32 * FRACUNIT, .height = 2 * FRACUNIT, .mass = 100, .flags = MF_SOLID | MF_NOGRAVITY,
     .flags2 = MF2_DONTDRAW},
    // 187 MT_BRIDGEBALL
    {.editor_number = -1, .spawn_state = S_BBALL, .spawn_health = 1000, .reaction_time = 8,
     .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY},
    // 188 MT_ZWALLTORCH
    {.editor_number = 54, .spawn_state = S_ZWALLTORCH1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 6 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY},
    // 189 MT_ZWALLTORCH_UNLIT
    {.editor_number = 55, .spawn_state = S_ZWALLTORCH_U, .spawn_health = 1000, .reaction_time = 8,
     .radius = 6 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY},
    // 190 MT_ZBARREL
    {.editor_number = 147, .spawn_state = S_ZBARREL, .spawn_health = 1000, .reaction_time = 8,
     .radius = 15 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // 191 MT_ZSHRUB1
    {.editor_number = 148, .spawn_state = S_ZSHRUB1, .spawn_health = 9, .reaction_time = 8,
     .melee_state = S_ZSHRUB1_X1, .death_state = S_ZSHRUB1_DIE, .death_sound = sfx_TreeExplode,
     .radius = 8 * FRACUNIT, .height = 24 * FRACUNIT, .mass = 2147483647,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_NOBLOOD | MF_MIRRORABLE},
    // 192 MT_ZSHRUB2
    {.editor_number = 149, .spawn_state = S_ZSHRUB2, .spawn_health = 20, .reaction_time = 8,
     .melee_state = S_ZSHRUB2_X1, .death_state = S_ZSHRUB2_DIE, .death_sound = sfx_TreeExplode,
     .radius = 16 * FRACUNIT, .height = 40 * FRACUNIT, .mass = 2147483647,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_NOBLOOD | MF_MIRRORABLE},
    // 193 MT_ZBUCKET
    {.editor_number = 150, .spawn_state = S_ZBUCKET, .spawn_health = 1000, .reaction_time = 8,
     .radius = 8 * FRACUNIT, .height = 72 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SPAWNCEILING},
    // 194 MT_ZPOISONSHROOM
    {.editor_number = 151, .spawn_state = S_ZPOISONSHROOM, .spawn_health = 30, .reaction_time = 8,
     .pain_state = S_ZPOISONSHROOM_P1, .pain_chance = 255, .pain_sound = sfx_PoisonShroomPain,
     .death_state = S_ZPOISONSHROOM_X1, .death_sound = sfx_PoisonShroomDeath, .radius = 6 * FRACUNIT,
     .height = 20 * FRACUNIT, .mass = 2147483647, .flags = MF_SOLID | MF_SHOOTABLE | MF_NOBLOOD},
    // 195 MT_ZFIREBULL
    {.editor_number = 8042, .spawn_state = S_ZFIREBULL1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 80 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // 196 MT_ZFIREBULL_UNLIT
    {.editor_number = 8043, .spawn_state = S_ZFIREBULL_DEATH3, .spawn_health = 1000,
     .reaction_time = 8, .radius = 20 * FRACUNIT, .height = 80 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID},
    // 197 MT_FIRETHING
    {.editor_number = 152, .spawn_state = S_ZFIRETHING1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 5 * FRACUNIT, .height = 10 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // 198 MT_BRASSTORCH
    {.editor_number = 153, .spawn_state = S_ZBRASSTORCH1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 6 * FRACUNIT, .height = 35 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // 199 MT_ZSUITOFARMOR
    {.editor_number = 154, .spawn_state = S_ZSUITOFARMOR, .spawn_health = 60, .reaction_time = 8,
     .death_state = S_ZSUITOFARMOR_X, .death_sound = sfx_SuitofArmorBreak, .radius = 16 * FRACUNIT,
     .height = 72 * FRACUNIT, .mass = 100, .flags = MF_SOLID | MF_SHOOTABLE | MF_NOBLOOD,
     .flags2 = MF2_PASSMOBJ},
    // 200 MT_ZARMORCHUNK
    {.editor_number = -1, .spawn_state = S_ZARMORCHUNK1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 4 * FRACUNIT, .height = 8 * FRACUNIT, .mass = 100, .flags = MF_NOBLOCKMAP,
     .flags2 = MF2_NOTELEPORT},
    // 201 MT_ZBELL
    {.editor_number = 8065, .spawn_state = S_ZBELL, .spawn_health = 5, .reaction_time = 8,
     .death_state = S_ZBELL_X1, .death_sound = sfx_BellRing, .radius = 56 * FRACUNIT,
     .height = 120 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_NOBLOOD | MF_NOGRAVITY | MF_SPAWNCEILING},
    // 202 MT_ZBLUE_CANDLE
    {.editor_number = 155, .spawn_state = S_ZBLUE_CANDLE1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_NOBLOCKMAP},
    // 203 MT_ZIRON_MAIDEN
    {.editor_number = 156, .spawn_state = S_ZIRONMAIDEN, .spawn_health = 1000, .reaction_time = 8,
     .radius = 12 * FRACUNIT, .height = 60 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // 204 MT_ZXMAS_TREE
    {.editor_number = 157, .spawn_state = S_ZXMASTREE, .spawn_health = 20, .reaction_time = 8,
     .melee_state = S_ZXMASTREE_X1, .death_state = S_ZXMASTREE_DIE, .death_sound = sfx_TreeExplode,
     .radius = 11 * FRACUNIT, .height = 130 * FRACUNIT, .mass = 2147483647,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_NOBLOOD | MF_MIRRORABLE},
    // 205 MT_ZCAULDRON
    {.editor_number = 8069, .spawn_state = S_ZCAULDRON1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 12 * FRACUNIT, .height = 26 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // 206 MT_ZCAULDRON_UNLIT
    {.editor_number = 8070, .spawn_state = S_ZCAULDRON_U, .spawn_health = 1000, .reaction_time = 8,
     .radius = 12 * FRACUNIT, .height = 26 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // 207 MT_ZCHAINBIT1
    {.editor_number = 158, .spawn_state = S_ZCHAINBIT1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 4 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SPAWNCEILING},
    // 208 MT_ZCHAINBIT2
    {.editor_number = 159, .spawn_state = S_ZCHAINBIT2, .spawn_health = 1000, .reaction_time = 8,
     .radius = 4 * FRACUNIT, .height = 64 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SPAWNCEILING},
    // 209 MT_ZCHAINBIT3
    {.editor_number = 160, .spawn_state = S_ZCHAINBIT3, .spawn_health = 1000, .reaction_time = 8,
     .radius = 4 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SPAWNCEILING},
    // 210 MT_ZCHAINBIT4
    {.editor_number = 161, .spawn_state = S_ZCHAINBIT4, .spawn_health = 1000, .reaction_time = 8,
     .radius = 4 * FRACUNIT, .height = 64 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SPAWNCEILING},
    // 211 MT_ZCHAINBIT5
    {.editor_number = 162, .spawn_state = S_ZCHAINBIT5, .spawn_health = 1000, .reaction_time = 8,
     .radius = 4 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SPAWNCEILING},
    // 212 MT_ZCHAINBIT6
    {.editor_number = 163, .spawn_state = S_ZCHAINBIT6, .spawn_health = 1000, .reaction_time = 8,
     .radius = 4 * FRACUNIT, .height = 48 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SPAWNCEILING},
    // 213 MT_ZCHAINBIT7
    {.editor_number = 164, .spawn_state = S_ZCHAINBIT7, .spawn_health = 1000, .reaction_time = 8,
     .radius = 4 * FRACUNIT, .height = 64 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SPAWNCEILING},
    // 214 MT_TABLESHIT1
    {.editor_number = 165, .spawn_state = S_TABLESHIT1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_NOBLOCKMAP},
    // 215 MT_TABLESHIT2
    {.editor_number = 166, .spawn_state = S_TABLESHIT2, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_NOBLOCKMAP},
    // 216 MT_TABLESHIT3
    {.editor_number = 167, .spawn_state = S_TABLESHIT3, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_NOBLOCKMAP},
    // 217 MT_TABLESHIT4
    {.editor_number = 168, .spawn_state = S_TABLESHIT4, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_NOBLOCKMAP},
    // 218 MT_TABLESHIT5
    {.editor_number = 169, .spawn_state = S_TABLESHIT5, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_NOBLOCKMAP},
    // 219 MT_TABLESHIT6
    {.editor_number = 170, .spawn_state = S_TABLESHIT6, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_NOBLOCKMAP},
    // 220 MT_TABLESHIT7
    {.editor_number = 171, .spawn_state = S_TABLESHIT7, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_NOBLOCKMAP},
    // 221 MT_TABLESHIT8
    {.editor_number = 172, .spawn_state = S_TABLESHIT8, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_NOBLOCKMAP},
    // 222 MT_TABLESHIT9
    {.editor_number = 173, .spawn_state = S_TABLESHIT9, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_NOBLOCKMAP},
    // 223 MT_TABLESHIT10
    {.editor_number = 174, .spawn_state = S_TABLESHIT10, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_NOBLOCKMAP},
    // 224 MT_TFOG
    {.editor_number = -1, .spawn_state = S_TFOG1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_ALTTRANSLUCENT},
    // 225 MT_TELESMOKE
    {.editor_number = 175, .spawn_state = S_TELESMOKE1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_ALTTRANSLUCENT},
    // 226 MT_ITEMFOG
    {.editor_number = -1, .spawn_state = S_ITEMFOG1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_ALTTRANSLUCENT},
    // 227 MT_PUNCHPUFF
    {.editor_number = -1, .spawn_state = S_PUNCHPUFF1, .spawn_health = 1000,
     .see_sound = sfx_FighterPunchHitThing, .reaction_time = 8,
     .attack_sound = sfx_FighterPunchHitWall, .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT,
     .mass = 100, .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SHADOW},
    // 228 MT_FW_AXE
    {.editor_number = 176, .spawn_state = S_AXE, .spawn_health = 1000, .reaction_time = 8,
     .radius = 15 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 229 MT_AXEPUFF
    {.editor_number = -1, .spawn_state = S_AXEPUFF1, .spawn_health = 1000,
     .see_sound = sfx_FighterAxeHitThing, .reaction_time = 8,
     .attack_sound = sfx_FighterHammerHitWall, .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT,
     .mass = 100, .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SHADOW},
    // 230 MT_AXEPUFF_GLOW
    {.editor_number = -1, .spawn_state = S_AXEPUFF_GLOW1, .spawn_health = 1000,
     .see_sound = sfx_FighterAxeHitThing, .reaction_time = 8,
     .attack_sound = sfx_FighterHammerHitWall, .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT,
     .mass = 100, .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_ALTTRANSLUCENT | MF_GLOWSPRITE},
    // 231 MT_AXEBLOOD
    {.editor_number = -1, .spawn_state = S_AXEBLOOD1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 2 * FRACUNIT, .height = 4 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_DROPOFF, .flags2 = MF2_NOTELEPORT | MF2_CANNOTPUSH},
    // 232 MT_FW_HAMMER
    {.editor_number = 177, .spawn_state = S_HAMM, .spawn_health = 1000, .reaction_time = 8,
     .radius = 15 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 233 MT_HAMMER_MISSILE
    {.editor_number = -1, .spawn_state = S_HAMMER_MISSILE_1, .spawn_health = 1000,
     .reaction_time = 8, .death_state = S_HAMMER_MISSILE_X1, .death_sound = sfx_FighterHammerExplode,
     .speed = 25 * FRACUNIT, .radius = 14 * FRACUNIT, .height = 20 * FRACUNIT, .mass = 100,
     .damage = 10, .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE | MF_GLOWSPRITE,
     .flags2 = MF2_NOTELEPORT | MF2_IMPACTLINES | MF2_MISSILECROSS | MF2_FIREDAMAGE},
    // 234 MT_HAMMERPUFF
    {.editor_number = -1, .spawn_state = S_HAMMERPUFF1, .spawn_health = 1000,
     .see_sound = sfx_FighterHammerHitThing, .reaction_time = 8,
     .attack_sound = sfx_FighterHammerHitWall, .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT,
     .mass = 100, .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SHADOW},
    // 235 MT_FSWORD_MISSILE
    {.editor_number = -1, .spawn_state = S_FSWORD_MISSILE1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_FSWORD_MISSILE_X1, .death_sound = sfx_FighterSwordExplode,
     .speed = 30 * FRACUNIT, .radius = 16 * FRACUNIT, .height = 8 * FRACUNIT, .mass = 100,
     .damage = 8, .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE | MF_GLOWSPRITE,
     .flags2 = MF2_NOTELEPORT | MF2_IMPACTLINES | MF2_MISSILECROSS},
    // 236 MT_FSWORD_FLAME
    {.editor_number = -1, .spawn_state = S_FSWORD_FLAME1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_ALTTRANSLUCENT},
    // 237 MT_CW_SERPSTAFF
    {.editor_number = 178, .spawn_state = S_CSTAFF, .spawn_health = 1000, .reaction_time = 8,
     .radius = 15 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 238 MT_CSTAFF_MISSILE
    {.editor_number = -1, .spawn_state = S_CSTAFF_MISSILE1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_CSTAFF_MISSILE_X1, .death_sound = sfx_ClericCStaffExplode,
     .speed = 22 * FRACUNIT, .radius = 12 * FRACUNIT, .height = 10 * FRACUNIT, .mass = 100,
     .damage = 5, .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE | MF_GLOWSPRITE,
     .flags2 = MF2_NOTELEPORT | MF2_IMPACTLINES | MF2_MISSILECROSS},
    // 239 MT_CSTAFFPUFF
    {.editor_number = -1, .spawn_state = S_CSTAFFPUFF1, .spawn_health = 1000,
     .see_sound = sfx_ClericCStaffHitThing, .reaction_time = 8, .radius = 20 * FRACUNIT,
     .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_ALTTRANSLUCENT},
    // 240 MT_CW_FLAME
    {.editor_number = 179, .spawn_state = S_CFLAME, .spawn_health = 1000, .reaction_time = 8,
     .radius = 14 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 241 MT_CFLAMEFLOOR
    {.editor_number = -1, .spawn_state = S_CFLAME_TRAIL1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_ALTTRANSLUCENT},
    // 242 MT_FLAMEPUFF
    {.editor_number = -1, .spawn_state = S_CFLAME_SMALLPUFF1, .spawn_health = 1000,
     .see_sound = sfx_ClericFlameExplode, .reaction_time = 8, .attack_sound = sfx_ClericFlameExplode,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_ALTTRANSLUCENT},
    // 243 MT_FLAMEPUFF2
    {.editor_number = -1, .spawn_state = S_CFLAME_HITPUFF1, .spawn_health = 1000,
     .see_sound = sfx_ClericFlameExplode, .reaction_time = 8, .attack_sound = sfx_ClericFlameExplode,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_ALTTRANSLUCENT},
    // 244 MT_CIRCLEFLAME
    {.editor_number = -1, .spawn_state = S_CIRCLE_FLAME1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_CIRCLE_FLAME_X1, .death_sound = sfx_ClericFlameCircle, .radius = 6 * FRACUNIT,
     .height = 16 * FRACUNIT, .mass = 100, .damage = 2,
     .flags = MF_NOBLOCKMAP | MF_DROPOFF | MF_MISSILE | MF_ALTTRANSLUCENT | MF_GLOWSPRITE,
     .flags2 = MF2_NOTELEPORT | MF2_FIREDAMAGE},
    // 245 MT_CFLAME_MISSILE
    {.editor_number = -1, .spawn_state = S_CFLAME_MISSILE1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_CFLAME_X1, .speed = 200 * FRACUNIT, .radius = 14 * FRACUNIT,
     .height = 8 * FRACUNIT, .mass = 100, .damage = 8,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE | MF_GLOWSPRITE,
     .flags2 = MF2_NOTELEPORT | MF2_IMPACTLINES | MF2_MISSILECROSS | MF2_FIREDAMAGE | MF2_DONTDRAW},
    // 246 MT_HOLY_FX
    {.editor_number = -1, .spawn_state = S_HOLY_FX1, .spawn_health = 105, .reaction_time = 8,
     .death_state = S_HOLY_FX_X1, .speed = 12 * FRACUNIT, .radius = 10 * FRACUNIT,
     .height = 6 * FRACUNIT, .mass = 100, .damage = 3,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE | MF_ALTTRANSLUCENT,
     .flags2 = MF2_NOTELEPORT | MF2_RIPPER | MF2_SEEKER},
    // 247 MT_HOLY_TAIL
    {.editor_number = -1, .spawn_state = S_HOLY_TAIL, .spawn_health = 1000, .reaction_time = 8,
     .radius = 1 * FRACUNIT, .height = 1 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_NOCLIP | MF_ALTTRANSLUCENT,
     .flags2 = MF2_NOTELEPORT},
    // 248 MT_HOLY_PUFF
    {.editor_number = -1, .spawn_state = S_HOLY_PUFF1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SHADOW},
    // 249 MT_HOLY_MISSILE
    {.editor_number = -1, .spawn_state = S_HOLY_MISSILE1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_HOLY_MISSILE_X, .speed = 30 * FRACUNIT, .radius = 15 * FRACUNIT,
     .height = 8 * FRACUNIT, .mass = 100, .damage = 4,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE,
     .flags2 = MF2_NOTELEPORT | MF2_IMPACTLINES | MF2_MISSILECROSS},
    // 250 MT_HOLY_MISSILE_PUFF
    {.editor_number = -1, .spawn_state = S_HOLY_MISSILE_P1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_ALTTRANSLUCENT},
    // 251 MT_MWANDPUFF
    {.editor_number = -1, .spawn_state = S_MWANDPUFF1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_ALTTRANSLUCENT},
    // 252 MT_MWANDSMOKE
    {.editor_number = -1, .spawn_state = S_MWAND_SMOKE1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_ALTTRANSLUCENT},
    // 253 MT_MWAND_MISSILE
    {.editor_number = -1, .spawn_state = S_MWAND_MISSILE1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_MWANDPUFF2_1, .speed = 184 * FRACUNIT, .radius = 12 * FRACUNIT,
     .height = 8 * FRACUNIT, .mass = 100, .damage = 2,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE | MF_GLOWSPRITE,
     .flags2 = MF2_NOTELEPORT | MF2_IMPACTLINES | MF2_MISSILECROSS | MF2_RIPPER},
    // 254 MT_MW_LIGHTNING
    {.editor_number = 180, .spawn_state = S_MW_LIGHTNING1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 15 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 255 MT_LIGHTNING_CEILING
    {.editor_number = -1, .spawn_state = S_LIGHTNING_CEILING1, .spawn_health = 144,
     .reaction_time = 8, .death_state = S_LIGHTNING_C_X1, .speed = 25 * FRACUNIT,
     .radius = 16 * FRACUNIT, .height = 40 * FRACUNIT, .mass = 100, .damage = 8,
     .flags = MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE | MF_GLOWSPRITE,
     .flags2 = MF2_NOTELEPORT | MF2_IMPACTLINES | MF2_MISSILECROSS},
    // 256 MT_LIGHTNING_FLOOR
    {.editor_number = -1, .spawn_state = S_LIGHTNING_FLOOR1, .spawn_health = 144, .reaction_time = 8,
     .death_state = S_LIGHTNING_F_X1, .speed = 25 * FRACUNIT, .radius = 16 * FRACUNIT,
     .height = 40 * FRACUNIT, .mass = 100, .damage = 8,
     .flags = MF_DROPOFF | MF_MISSILE | MF_GLOWSPRITE,
     .flags2 = MF2_NOTELEPORT | MF2_IMPACTLINES | MF2_MISSILECROSS},
    // 257 MT_LIGHTNING_ZAP
    {.editor_number = -1, .spawn_state = S_LIGHTNING_ZAP1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_LIGHTNING_ZAP_X1, .radius = 15 * FRACUNIT, .height = 35 * FRACUNIT,
     .mass = 100, .damage = 2,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE | MF_GLOWSPRITE,
     .flags2 = MF2_NOTELEPORT},
    // 258 MT_MSTAFF_FX
    {.editor_number = -1, .spawn_state = S_MSTAFF_FX1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_MSTAFF_FX_X1, .death_sound = sfx_MageStaffExplode, .speed = 17 * FRACUNIT,
     .radius = 16 * FRACUNIT, .height = 8 * FRACUNIT, .mass = 100, .damage = 8,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE | MF_GLOWSPRITE,
     .flags2 = MF2_NOTELEPORT | MF2_IMPACTLINES | MF2_MISSILECROSS},
    // 259 MT_MSTAFF_FX2
    {.editor_number = -1, .spawn_state = S_MSTAFF_FX2_1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_MSTAFF_FX2_X1, .death_sound = sfx_MageStaffExplode, .speed = 20 * FRACUNIT,
     .radius = 12 * FRACUNIT, .height = 8 * FRACUNIT, .mass = 100, .damage = 4,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE | MF_GLOWSPRITE,
     .flags2 = MF2_NOTELEPORT | MF2_IMPACTLINES | MF2_MISSILECROSS | MF2_SEEKER},
    // 260 MT_FW_SWORD1
    {.editor_number = 181, .spawn_state = S_FW_SWORD1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 261 MT_FW_SWORD2
    {.editor_number = 182, .spawn_state = S_FW_SWORD2, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 262 MT_FW_SWORD3
    {.editor_number = 183, .spawn_state = S_FW_SWORD3, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 263 MT_CW_HOLY1
    {.editor_number = 184, .spawn_state = S_CW_HOLY1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 264 MT_CW_HOLY2
    {.editor_number = 185, .spawn_state = S_CW_HOLY2, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 265 MT_CW_HOLY3
    {.editor_number = 186, .spawn_state = S_CW_HOLY3, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 266 MT_MW_STAFF1
    {.editor_number = 187, .spawn_state = S_MW_STAFF1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 267 MT_MW_STAFF2
    {.editor_number = 188, .spawn_state = S_MW_STAFF2, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 268 MT_MW_STAFF3
    {.editor_number = 189, .spawn_state = S_MW_STAFF3, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 269 MT_SNOUTPUFF
    {.editor_number = -1, .spawn_state = S_SNOUTPUFF1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SHADOW},
    // 270 MT_MW_CONE
    {.editor_number = 190, .spawn_state = S_COS, .spawn_health = 1000, .reaction_time = 8,
     .radius = 15 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 271 MT_SHARDFX1
    {.editor_number = -1, .spawn_state = S_ICESHARD_FX1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_ICESHARD_FX_X1, .death_sound = sfx_MageShardsExplode, .speed = 25 * FRACUNIT,
     .radius = 13 * FRACUNIT, .height = 8 * FRACUNIT, .mass = 100, .damage = 1,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE,
     .flags2 = MF2_NOTELEPORT | MF2_IMPACTLINES | MF2_MISSILECROSS | MF2_ICEDAMAGE},
    // 272 MT_BLOOD
    {.editor_number = -1, .spawn_state = S_RIPPERBLOOD1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_NOBLOCKMAP},
    // 273 MT_BLOODSPLATTER
    {.editor_number = -1, .spawn_state = S_BLOODSPLATTER1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 2 * FRACUNIT, .height = 4 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_DROPOFF, .flags2 = MF2_NOTELEPORT | MF2_CANNOTPUSH},
    // 274 MT_GIBS
    {.editor_number = -1, .spawn_state = S_GIBS_BIT, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_DROPOFF},
    // 275 MT_PLAYER_FIGHTER
    {.editor_number = -1, .spawn_state = S_FPLAY, .spawn_health = 100, .see_state = S_FPLAY_RUN1,
     .pain_state = S_FPLAY_PAIN1, .pain_chance = 255, .pain_sound = sfx_PlayerFighterPain,
     .missile_state = S_FPLAY_ATK1, .death_state = S_FPLAY_DIE1, .xdeath_state = S_FPLAY_XDIE1,
     .speed = 1, .radius = 16 * FRACUNIT, .height = 64 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_DROPOFF | MF_PICKUP | MF_NOTDMATCH,
     .flags2 = MF2_WINDPUSHED | MF2_FLOORCLIP | MF2_TELEFRAG | MF2_PUSHLINES | MF2_SLIDE | MF2_PASSMOBJ},
    // 276 MT_BLOODYSKULL
    {.editor_number = -1, .spawn_state = S_BLOODYSKULL1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 4 * FRACUNIT, .height = 4 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_DROPOFF, .flags2 = MF2_LOWGRAVITY | MF2_CANNOTPUSH},
    // 277 MT_PLAYER_SPEED
    {.editor_number = -1, .spawn_state = S_PLAYERSPEED1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_ALTTRANSLUCENT},
    // 278 MT_ICECHUNK
    {.editor_number = -1, .spawn_state = S_ICECHUNK_A, .spawn_health = 1000, .reaction_time = 8,
     .radius = 3 * FRACUNIT, .height = 4 * FRACUNIT, .mass = 5, .flags = MF_DROPOFF,
     .flags2 = MF2_LOWGRAVITY | MF2_CANNOTPUSH | MF2_FLOORCLIP | MF2_NOTELEPORT},
    // 279 MT_PLAYER_CLERIC
    {.editor_number = -1, .spawn_state = S_CPLAY, .spawn_health = 100, .see_state = S_CPLAY_RUN1,
     .pain_state = S_CPLAY_PAIN1, .pain_chance = 255, .pain_sound = sfx_PlayerClericPain,
     .missile_state = S_CPLAY_ATK1, .death_state = S_CPLAY_DIE1, .xdeath_state = S_CPLAY_XDIE1,
     .speed = 1, .radius = 16 * FRACUNIT, .height = 64 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_DROPOFF | MF_PICKUP | MF_NOTDMATCH,
     .flags2 = MF2_WINDPUSHED | MF2_FLOORCLIP | MF2_TELEFRAG | MF2_PUSHLINES | MF2_SLIDE | MF2_PASSMOBJ},
    // 280 MT_PLAYER_MAGE
    {.editor_number = -1, .spawn_state = S_MPLAY, .spawn_health = 100, .see_state = S_MPLAY_RUN1,
     .pain_state = S_MPLAY_PAIN1, .pain_chance = 255, .pain_sound = sfx_PlayerMagePain,
     .missile_state = S_MPLAY_ATK1, .death_state = S_MPLAY_DIE1, .xdeath_state = S_MPLAY_XDIE1,
     .speed = 1, .radius = 16 * FRACUNIT, .height = 64 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_DROPOFF | MF_PICKUP | MF_NOTDMATCH,
     .flags2 = MF2_WINDPUSHED | MF2_FLOORCLIP | MF2_TELEFRAG | MF2_PUSHLINES | MF2_SLIDE | MF2_PASSMOBJ},
    // 281 MT_PIGPLAYER
    {.editor_number = -1, .spawn_state = S_PIGPLAY, .spawn_health = 30, .see_state = S_PIGPLAY_RUN1,
     .pain_state = S_PIGPLAY_PAIN, .pain_chance = 255, .pain_sound = sfx_PigPain,
     .missile_state = S_PIGPLAY_ATK, .death_state = S_PIG_DIE1, .death_sound = sfx_PigDeath,
     .speed = 1, .radius = 16 * FRACUNIT, .height = 24 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_DROPOFF | MF_NOTDMATCH,
     .flags2 = MF2_WINDPUSHED | MF2_FLOORCLIP | MF2_TELEFRAG | MF2_PUSHLINES | MF2_SLIDE | MF2_PASSMOBJ},
    // 282 MT_PIG
    {.editor_number = -1, .spawn_state = S_PIG_LOOK, .spawn_health = 25, .see_state = S_PIG_WALK1,
     .reaction_time = 8, .pain_state = S_PIG_PAIN, .pain_chance = 128, .pain_sound = sfx_PigPain,
     .melee_state = S_PIG_ATK1, .death_state = S_PIG_DIE1, .death_sound = sfx_PigDeath, .speed = 10,
     .radius = 12 * FRACUNIT, .height = 22 * FRACUNIT, .mass = 60, .active_sound = sfx_PigActive1,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL | MF_MIRRORABLE,
     .flags2 = MF2_WINDPUSHED | MF2_FLOORCLIP | MF2_PASSMOBJ | MF2_TELEFRAG | MF2_MONSTERCROSS | MF2_PUSHLINES},
    // 283 MT_CENTAUR
    {.editor_number = 107, .spawn_state = S_CENTAUR_LOOK1, .spawn_health = 200,
     .see_state = S_CENTAUR_CHASE1, .see_sound = sfx_CentaurSight, .reaction_time = 8,
     .attack_sound = sfx_CentaurAttack, .pain_state = S_CENTAUR_PAIN1, .pain_chance = 135,
     .pain_sound = sfx_CentaurPain, .melee_state = S_CENTAUR_ATK1, .death_state = S_CENTAUR_DEATH1,
     .xdeath_state = S_CENTAUR_XDEATH1, .death_sound = sfx_CentaurDeath, .speed = 13,
     .radius = 20 * FRACUNIT, .height = 64 * FRACUNIT, .mass = 120,
     .active_sound = sfx_CentaurActive,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL | MF_MIRRORABLE,
     .flags2 = MF2_FLOORCLIP | MF2_PASSMOBJ | MF2_TELEFRAG | MF2_MONSTERCROSS | MF2_PUSHLINES},
    // 284 MT_CENTAURLEADER
    {.editor_number = 115, .spawn_state = S_CENTAUR_LOOK1, .spawn_health = 250,
     .see_state = S_CENTAUR_CHASE1, .see_sound = sfx_CentaurSight, .reaction_time = 8,
     .attack_sound = sfx_CentaurAttack, .pain_state = S_CENTAUR_PAIN1, .pain_chance = 96,
     .pain_sound = sfx_CentaurPain, .melee_state = S_CENTAUR_ATK1,
     .missile_state = S_CENTAUR_MISSILE1, .death_state = S_CENTAUR_DEATH1,
     .xdeath_state = S_CENTAUR_XDEATH1, .death_sound = sfx_CentaurDeath, .speed = 10,
     .radius = 20 * FRACUNIT, .height = 64 * FRACUNIT, .mass = 120,
     .active_sound = sfx_CentaurActive,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL | MF_MIRRORABLE,
     .flags2 = MF2_FLOORCLIP | MF2_PASSMOBJ | MF2_TELEFRAG | MF2_MONSTERCROSS | MF2_PUSHLINES},
    // 285 MT_CENTAUR_FX
    {.editor_number = -1, .spawn_state = S_CENTAUR_FX, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_CENTAUR_FX_X1, .death_sound = sfx_CentaurMissileExplode,
     .speed = 20 * FRACUNIT, .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .damage = 4, .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE | MF_GLOWSPRITE,
     .flags2 = MF2_NOTELEPORT | MF2_IMPACTLINES | MF2_MISSILECROSS},
    // 286 MT_CENTAUR_SHIELD
    {.editor_number = -1, .spawn_state = S_CENTAUR_SHIELD1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_CENTAUR_SHIELD_X1, .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT,
     .mass = 100, .flags = MF_DROPOFF | MF_CORPSE, .flags2 = MF2_NOTELEPORT | MF2_LOWGRAVITY},
    // 287 MT_CENTAUR_SWORD
    {.editor_number = -1, .spawn_state = S_CENTAUR_SWORD1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_CENTAUR_SWORD_X1, .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT,
     .mass = 100, .flags = MF_DROPOFF | MF_CORPSE, .flags2 = MF2_NOTELEPORT | MF2_LOWGRAVITY},
    // 288 MT_DEMON
    {.editor_number = 31, .spawn_state = S_DEMN_LOOK1, .spawn_health = 250,
     .see_state = S_DEMN_CHASE1, .see_sound = sfx_DemonSight, .reaction_time = 8,
     .attack_sound = sfx_DemonAttack, .pain_state = S_DEMN_PAIN1, .pain_chance = 50,
     .pain_sound = sfx_DemonPain, .melee_state = S_DEMN_ATK1, .missile_state = S_DEMN_MISSILE1,
     .death_state = S_DEMN_DEATH1, .xdeath_state = S_DEMN_XDEATH1, .death_sound = sfx_DemonDeath,
     .speed = 13, .radius = 32 * FRACUNIT, .height = 64 * FRACUNIT, .mass = 220,
     .active_sound = sfx_DemonActive,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL | MF_MIRRORABLE,
     .flags2 = MF2_FLOORCLIP | MF2_PASSMOBJ | MF2_TELEFRAG | MF2_MONSTERCROSS | MF2_PUSHLINES},
    // 289 MT_DEMONCHUNK1
    {.editor_number = -1, .spawn_state = S_DEMONCHUNK1_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 100, .flags = MF_DROPOFF | MF_CORPSE,
     .flags2 = MF2_NOTELEPORT},
    // 290 MT_DEMONCHUNK2
    {.editor_number = -1, .spawn_state = S_DEMONCHUNK2_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 100, .flags = MF_DROPOFF | MF_CORPSE,
     .flags2 = MF2_NOTELEPORT},
    // 291 MT_DEMONCHUNK3
    {.editor_number = -1, .spawn_state = S_DEMONCHUNK3_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 100, .flags = MF_DROPOFF | MF_CORPSE,
     .flags2 = MF2_NOTELEPORT},
    // 292 MT_DEMONCHUNK4
    {.editor_number = -1, .spawn_state = S_DEMONCHUNK4_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 100, .flags = MF_DROPOFF | MF_CORPSE,
     .flags2 = MF2_NOTELEPORT},
    // 293 MT_DEMONCHUNK5
    {.editor_number = -1, .spawn_state = S_DEMONCHUNK5_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 100, .flags = MF_DROPOFF | MF_CORPSE,
     .flags2 = MF2_NOTELEPORT},
    // 294 MT_DEMONFX1
    {.editor_number = -1, .spawn_state = S_DEMONFX1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_DEMONFX_X1, .death_sound = sfx_DemonMissileExplode, .speed = 15 * FRACUNIT,
     .radius = 10 * FRACUNIT, .height = 6 * FRACUNIT, .mass = 100, .damage = 5,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE | MF_GLOWSPRITE,
     .flags2 = MF2_NOTELEPORT | MF2_IMPACTLINES | MF2_MISSILECROSS | MF2_FIREDAMAGE},
    // 295 MT_DEMON2
    {.editor_number = 8080, .spawn_state = S_DEMN2_LOOK1, .spawn_health = 250,
     .see_state = S_DEMN2_CHASE1, .see_sound = sfx_DemonSight, .reaction_time = 8,
     .attack_sound = sfx_DemonAttack, .pain_state = S_DEMN2_PAIN1, .pain_chance = 50,
     .pain_sound = sfx_DemonPain, .melee_state = S_DEMN2_ATK1, .missile_state = S_DEMN2_MISSILE1,
     .death_state = S_DEMN2_DEATH1, .xdeath_state = S_DEMN2_XDEATH1, .death_sound = sfx_DemonDeath,
     .speed = 13, .radius = 32 * FRACUNIT, .height = 64 * FRACUNIT, .mass = 220,
     .active_sound = sfx_DemonActive,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL | MF_MIRRORABLE,
     .flags2 = MF2_FLOORCLIP | MF2_PASSMOBJ | MF2_TELEFRAG | MF2_MONSTERCROSS | MF2_PUSHLINES},
    // 296 MT_DEMON2CHUNK1
    {.editor_number = -1, .spawn_state = S_DEMON2CHUNK1_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 100, .flags = MF_DROPOFF | MF_CORPSE,
     .flags2 = MF2_NOTELEPORT},
    // 297 MT_DEMON2CHUNK2
    {.editor_number = -1, .spawn_state = S_DEMON2CHUNK2_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 100, .flags = MF_DROPOFF | MF_CORPSE,
     .flags2 = MF2_NOTELEPORT},
    // 298 MT_DEMON2CHUNK3
    {.editor_number = -1, .spawn_state = S_DEMON2CHUNK3_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 100, .flags = MF_DROPOFF | MF_CORPSE,
     .flags2 = MF2_NOTELEPORT},
    // 299 MT_DEMON2CHUNK4
    {.editor_number = -1, .spawn_state = S_DEMON2CHUNK4_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 100, .flags = MF_DROPOFF | MF_CORPSE,
     .flags2 = MF2_NOTELEPORT},
    // 300 MT_DEMON2CHUNK5
    {.editor_number = -1, .spawn_state = S_DEMON2CHUNK5_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 100, .flags = MF_DROPOFF | MF_CORPSE,
     .flags2 = MF2_NOTELEPORT},
    // 301 MT_DEMON2FX1
    {.editor_number = -1, .spawn_state = S_DEMON2FX1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_DEMON2FX_X1, .death_sound = sfx_DemonMissileExplode, .speed = 15 * FRACUNIT,
     .radius = 10 * FRACUNIT, .height = 6 * FRACUNIT, .mass = 100, .damage = 5,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE | MF_GLOWSPRITE,
     .flags2 = MF2_NOTELEPORT | MF2_IMPACTLINES | MF2_MISSILECROSS | MF2_FIREDAMAGE},
    // 302 MT_WRAITHB
    {.editor_number = 10011, .spawn_state = S_WRAITH_LOOK1, .spawn_health = 150,
     .see_state = S_WRAITH_RAISE1, .see_sound = sfx_WraithSight, .reaction_time = 8,
     .attack_sound = sfx_WraithAttack, .pain_state = S_WRAITH_PAIN1, .pain_chance = 25,
     .pain_sound = sfx_WraithPain, .melee_state = S_WRAITH_ATK1, .missile_state = S_WRAITH_ATK2_1,
     .death_state = S_WRAITH_DEATH1, .xdeath_state = S_WRAITH_XDEATH1,
     .death_sound = sfx_WraithDeath, .speed = 11, .radius = 20 * FRACUNIT, .height = 68 * FRACUNIT,
     .mass = 75, .damage = 10, .active_sound = sfx_WraithActive,
     .flags = MF_NOGRAVITY | MF_DROPOFF | MF_FLOAT | MF_COUNTKILL | MF_MIRRORABLE,
     .flags2 = MF2_FLOORCLIP | MF2_PASSMOBJ | MF2_TELEFRAG | MF2_MONSTERCROSS | MF2_PUSHLINES | MF2_DONTDRAW | MF2_UNSHOOTABLE},
    // 303 MT_WRAITH
    {.editor_number = 34, .spawn_state = S_WRAITH_INIT1, .spawn_health = 150,
     .see_state = S_WRAITH_CHASE1, .see_sound = sfx_WraithSight, .reaction_time = 8,
     .attack_sound = sfx_WraithAttack, .pain_state = S_WRAITH_PAIN1, .pain_chance = 25,
     .pain_sound = sfx_WraithPain, .melee_state = S_WRAITH_ATK1, .missile_state = S_WRAITH_ATK2_1,
     .death_state = S_WRAITH_DEATH1, .xdeath_state = S_WRAITH_XDEATH1,
     .death_sound = sfx_WraithDeath, .speed = 11, .radius = 20 * FRACUNIT, .height = 55 * FRACUNIT,
     .mass = 75, .damage = 10, .active_sound = sfx_WraithActive,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_NOGRAVITY | MF_DROPOFF | MF_FLOAT | MF_COUNTKILL | MF_MIRRORABLE,
     .flags2 = MF2_FLOORCLIP | MF2_PASSMOBJ | MF2_TELEFRAG | MF2_MONSTERCROSS | MF2_PUSHLINES},
    // 304 MT_WRAITHFX1
    {.editor_number = -1, .spawn_state = S_WRTHFX_MOVE1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_WRTHFX_BOOM1, .death_sound = sfx_WraithMissileExplode, .speed = 14 * FRACUNIT,
     .radius = 10 * FRACUNIT, .height = 6 * FRACUNIT, .mass = 100, .damage = 5,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE | MF_GLOWSPRITE,
     .flags2 = MF2_NOTELEPORT | MF2_IMPACTLINES | MF2_MISSILECROSS | MF2_FIREDAMAGE},
    // 305 MT_WRAITHFX2
    {.editor_number = -1, .spawn_state = S_WRTHFX_SIZZLE1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 2 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 10,
     .flags = MF_NOBLOCKMAP | MF_DROPOFF | MF_GLOWSPRITE, .flags2 = MF2_NOTELEPORT},
    // 306 MT_WRAITHFX3
    {.editor_number = -1, .spawn_state = S_WRTHFX_DROP1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 2 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 10,
     .flags = MF_NOBLOCKMAP | MF_DROPOFF | MF_MISSILE, .flags2 = MF2_NOTELEPORT},
    // 307 MT_WRAITHFX4
    {.editor_number = -1, .spawn_state = S_WRTHFX_ADROP1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 2 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 10,
     .flags = MF_NOBLOCKMAP | MF_DROPOFF | MF_MISSILE, .flags2 = MF2_NOTELEPORT},
    // 308 MT_WRAITHFX5
    {.editor_number = -1, .spawn_state = S_WRTHFX_BDROP1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 2 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 10,
     .flags = MF_NOBLOCKMAP | MF_DROPOFF | MF_MISSILE, .flags2 = MF2_NOTELEPORT},
    // 309 MT_MINOTAUR
    {.editor_number = 9, .spawn_state = S_MNTR_SPAWN1, .spawn_health = 2500,
     .see_state = S_MNTR_WALK1, .see_sound = sfx_MaulatorSight, .reaction_time = 8,
     .attack_sound = sfx_MaulatorHamSwing, .pain_state = S_MNTR_PAIN1, .pain_chance = 25,
     .pain_sound = sfx_MaulatorPain, .melee_state = S_MNTR_ATK1_1, .missile_state = S_MNTR_ATK2_1,
     .death_state = S_MNTR_DIE1, .death_sound = sfx_MaulatorDeath, .speed = 16,
     .radius = 28 * FRACUNIT, .height = 100 * FRACUNIT, .mass = 800, .damage = 7,
     .active_sound = sfx_MaulatorActive,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL | MF_SHADOW | MF_DROPOFF,
     .flags2 = MF2_FLOORCLIP | MF2_PASSMOBJ | MF2_TELEFRAG | MF2_PUSHLINES | MF2_MONSTERCROSS},
    // 310 MT_MNTRFX1
    {.editor_number = -1, .spawn_state = S_MNTRFX1_1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_MNTRFXI1_1, .death_sound = sfx_MaulatorMissileHit, .speed = 20 * FRACUNIT,
     .radius = 10 * FRACUNIT, .height = 6 * FRACUNIT, .mass = 100, .damage = 3,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE | MF_GLOWSPRITE,
     .flags2 = MF2_NOTELEPORT | MF2_IMPACTLINES | MF2_MISSILECROSS | MF2_FIREDAMAGE},
    // 311 MT_MNTRFX2
    {.editor_number = -1, .spawn_state = S_MNTRFX2, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_MNTRFXI2_1, .death_sound = sfx_MaulatorMissileHit, .speed = 14 * FRACUNIT,
     .radius = 5 * FRACUNIT, .height = 12 * FRACUNIT, .mass = 100, .damage = 4,
     .flags = MF_NOBLOCKMAP | MF_DROPOFF | MF_MISSILE | MF_GLOWSPRITE,
     .flags2 = MF2_NOTELEPORT | MF2_FIREDAMAGE},
    // 312 MT_MNTRFX3
    {.editor_number = -1, .spawn_state = S_MNTRFX3_1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_MNTRFXI2_1, .death_sound = sfx_MaulatorMissileHit, .radius = 8 * FRACUNIT,
     .height = 16 * FRACUNIT, .mass = 100, .damage = 4,
     .flags = MF_NOBLOCKMAP | MF_DROPOFF | MF_MISSILE | MF_GLOWSPRITE,
     .flags2 = MF2_NOTELEPORT | MF2_FIREDAMAGE},
    // 313 MT_MNTRSMOKE
    {.editor_number = -1, .spawn_state = S_MINOSMOKE1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_ALTTRANSLUCENT},
    // 314 MT_MNTRSMOKEEXIT
    {.editor_number = -1, .spawn_state = S_MINOSMOKEX1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_ALTTRANSLUCENT},
    // 315 MT_SERPENT
    {.editor_number = 121, .spawn_state = S_SERPENT_LOOK1, .spawn_health = 90,
     .see_state = S_SERPENT_SWIM1, .reaction_time = 8, .attack_sound = sfx_SerpentAttack,
     .pain_state = S_SERPENT_PAIN1, .pain_chance = 96, .pain_sound = sfx_SerpentPain,
     .melee_state = S_SERPENT_SURFACE1, .death_state = S_SERPENT_DIE1,
     .xdeath_state = S_SERPENT_XDIE1, .death_sound = sfx_SerpentDeath, .speed = 12,
     .radius = 32 * FRACUNIT, .height = 70 * FRACUNIT, .mass = 2147483647,
     .active_sound = sfx_SerpentActive, .flags = MF_SOLID | MF_NOBLOOD | MF_COUNTKILL,
     .flags2 = MF2_KEEPFLOORPIC | MF2_UNSHOOTABLE | MF2_DONTDRAW},
    // 316 MT_SERPENTLEADER
    {.editor_number = 120, .spawn_state = S_SERPENT_LOOK1, .spawn_health = 90,
     .see_state = S_SERPENT_SWIM1, .reaction_time = 8, .attack_sound = sfx_SerpentAttack,
     .pain_state = S_SERPENT_PAIN1, .pain_chance = 96, .pain_sound = sfx_SerpentPain,
     .melee_state = S_SERPENT_SURFACE1, .death_state = S_SERPENT_DIE1,
     .xdeath_state = S_SERPENT_XDIE1, .death_sound = sfx_SerpentDeath, .speed = 12,
     .radius = 32 * FRACUNIT, .height = 70 * FRACUNIT, .mass = 2147483647,
     .active_sound = sfx_SerpentActive, .flags = MF_SOLID | MF_NOBLOOD | MF_COUNTKILL,
     .flags2 = MF2_KEEPFLOORPIC | MF2_UNSHOOTABLE | MF2_DONTDRAW},
    // 317 MT_SERPENTFX
    {.editor_number = -1, .spawn_state = S_SERPENT_FX1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_SERPENT_FX_X1, .death_sound = sfx_SerpentFXHit, .speed = 15 * FRACUNIT,
     .radius = 8 * FRACUNIT, .height = 10 * FRACUNIT, .mass = 100, .damage = 4,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE | MF_GLOWSPRITE,
     .flags2 = MF2_NOTELEPORT | MF2_IMPACTLINES | MF2_MISSILECROSS},
    // 318 MT_SERPENT_HEAD
    {.editor_number = -1, .spawn_state = S_SERPENT_HEAD1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 5 * FRACUNIT, .height = 10 * FRACUNIT, .mass = 100, .flags = MF_NOBLOCKMAP,
     .flags2 = MF2_LOWGRAVITY},
    // 319 MT_SERPENT_GIB1
    {.editor_number = -1, .spawn_state = S_SERPENT_GIB1_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 3 * FRACUNIT, .height = 3 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY, .flags2 = MF2_FLOORCLIP},
    // 320 MT_SERPENT_GIB2
    {.editor_number = -1, .spawn_state = S_SERPENT_GIB2_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 3 * FRACUNIT, .height = 3 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY, .flags2 = MF2_FLOORCLIP},
    // 321 MT_SERPENT_GIB3
    {.editor_number = -1, .spawn_state = S_SERPENT_GIB3_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 3 * FRACUNIT, .height = 3 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY, .flags2 = MF2_FLOORCLIP},
    // 322 MT_BISHOP
    {.editor_number = 114, .spawn_state = S_BISHOP_LOOK1, .spawn_health = 130,
     .see_state = S_BISHOP_WALK1, .see_sound = sfx_BishopSight, .reaction_time = 8,
     .attack_sound = sfx_BishopAttack, .pain_state = S_BISHOP_PAIN1, .pain_chance = 110,
     .pain_sound = sfx_BishopPain, .missile_state = S_BISHOP_ATK1, .death_state = S_BISHOP_DEATH1,
     .death_sound = sfx_BishopDeath, .speed = 10, .radius = 22 * FRACUNIT, .height = 65 * FRACUNIT,
     .mass = 100, .active_sound = sfx_BishopActive,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL | MF_NOGRAVITY | MF_FLOAT | MF_NOBLOOD,
     .flags2 = MF2_PASSMOBJ | MF2_TELEFRAG | MF2_MONSTERCROSS | MF2_PUSHLINES},
    // 323 MT_BISHOP_PUFF
    {.editor_number = -1, .spawn_state = S_BISHOP_PUFF1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SHADOW},
    // 324 MT_BISHOPBLUR
    {.editor_number = -1, .spawn_state = S_BISHOP_BLUR1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SHADOW},
    // 325 MT_BISHOPPAINBLUR
    {.editor_number = -1, .spawn_state = S_BISHOP_PAINBLUR1, .spawn_health = 1000,
     .reaction_time = 8, .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SHADOW},
    // 326 MT_BISH_FX
    {.editor_number = -1, .spawn_state = S_BISHFX1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_BISHFX_X1, .death_sound = sfx_BishopMissileExplode, .speed = 10 * FRACUNIT,
     .radius = 10 * FRACUNIT, .height = 6 * FRACUNIT, .mass = 100, .damage = 1,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE | MF_GLOWSPRITE,
     .flags2 = MF2_NOTELEPORT | MF2_SEEKER},
    // 327 MT_DRAGON
    {.editor_number = 254, .spawn_state = S_DRAGON_LOOK1, .spawn_health = 640,
     .see_state = S_DRAGON_INIT1, .see_sound = sfx_DragonSight, .reaction_time = 8,
     .attack_sound = sfx_DragonAttack, .pain_state = S_DRAGON_PAIN, .pain_chance = 128,
     .pain_sound = sfx_DragonPain, .missile_state = S_DRAGON_ATK, .crash_state = S_DRAGON_CRASH1,
     .death_state = S_DRAGON_DEATH1, .death_sound = sfx_DragonDeath, .speed = 10 * FRACUNIT,
     .radius = 20 * FRACUNIT, .height = 65 * FRACUNIT, .mass = 2147483647,
     .active_sound = sfx_DragonActive,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_NOGRAVITY | MF_FLOAT | MF_NOBLOOD | MF_COUNTKILL,
     .flags2 = MF2_PASSMOBJ | MF2_BOSS},
    // 328 MT_DRAGON_FX
    {.editor_number = -1, .spawn_state = S_DRAGON_FX1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_DRAGON_FX_X1, .death_sound = sfx_DragonFireballExplode, .speed = 24 * FRACUNIT,
     .radius = 12 * FRACUNIT, .height = 10 * FRACUNIT, .mass = 100, .damage = 6,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE | MF_GLOWSPRITE,
     .flags2 = MF2_NOTELEPORT | MF2_FIREDAMAGE},
    // 329 MT_DRAGON_FX2
    {.editor_number = -1, .spawn_state = S_DRAGON_FX2_1, .spawn_health = 1000, .reaction_time = 8,
     .death_sound = sfx_DragonFireballExplode, .radius = 8 * FRACUNIT, .height = 8 * FRACUNIT,
     .mass = 100, .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_GLOWSPRITE,
     .flags2 = MF2_NOTELEPORT | MF2_FIREDAMAGE},
    // 330 MT_ARMOR_1
    {.editor_number = 191, .spawn_state = S_ARMOR_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 8 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 331 MT_ARMOR_2
    {.editor_number = 192, .spawn_state = S_ARMOR_2, .spawn_health = 1000, .reaction_time = 8,
     .radius = 8 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 332 MT_ARMOR_3
    {.editor_number = 193, .spawn_state = S_ARMOR_3, .spawn_health = 1000, .reaction_time = 8,
     .radius = 8 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 333 MT_ARMOR_4
    {.editor_number = 194, .spawn_state = S_ARMOR_4, .spawn_health = 1000, .reaction_time = 8,
     .radius = 8 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 334 MT_MANA1
    {.editor_number = 195, .spawn_state = S_MANA1_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 8 * FRACUNIT, .height = 8 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 335 MT_MANA2
    {.editor_number = 196, .spawn_state = S_MANA2_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 8 * FRACUNIT, .height = 8 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 336 MT_MANA3
    {.editor_number = 197, .spawn_state = S_MANA3_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 8 * FRACUNIT, .height = 8 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL,
     .flags2 = MF2_FLOATBOB},
    // 337 MT_KEY1
    {.editor_number = 198, .spawn_state = S_KEY1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 8 * FRACUNIT, .height = 20 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 338 MT_KEY2
    {.editor_number = 199, .spawn_state = S_KEY2, .spawn_health = 1000, .reaction_time = 8,
     .radius = 8 * FRACUNIT, .height = 20 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 339 MT_KEY3
    {.editor_number = 200, .spawn_state = S_KEY3, .spawn_health = 1000, .reaction_time = 8,
     .radius = 8 * FRACUNIT, .height = 20 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 340 MT_KEY4
    {.editor_number = 201, .spawn_state = S_KEY4, .spawn_health = 1000, .reaction_time = 8,
     .radius = 8 * FRACUNIT, .height = 20 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 341 MT_KEY5
    {.editor_number = 202, .spawn_state = S_KEY5, .spawn_health = 1000, .reaction_time = 8,
     .radius = 8 * FRACUNIT, .height = 20 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 342 MT_KEY6
    {.editor_number = 203, .spawn_state = S_KEY6, .spawn_health = 1000, .reaction_time = 8,
     .radius = 8 * FRACUNIT, .height = 20 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 343 MT_KEY7
    {.editor_number = 204, .spawn_state = S_KEY7, .spawn_health = 1000, .reaction_time = 8,
     .radius = 8 * FRACUNIT, .height = 20 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 344 MT_KEY8
    {.editor_number = 205, .spawn_state = S_KEY8, .spawn_health = 1000, .reaction_time = 8,
     .radius = 8 * FRACUNIT, .height = 20 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 345 MT_KEY9
    {.editor_number = 206, .spawn_state = S_KEY9, .spawn_health = 1000, .reaction_time = 8,
     .radius = 8 * FRACUNIT, .height = 20 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 346 MT_KEY10
    {.editor_number = 207, .spawn_state = S_KEY10, .spawn_health = 1000, .reaction_time = 8,
     .radius = 8 * FRACUNIT, .height = 20 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 347 MT_KEY11
    {.editor_number = 208, .spawn_state = S_KEY11, .spawn_health = 1000, .reaction_time = 8,
     .radius = 8 * FRACUNIT, .height = 20 * FRACUNIT, .mass = 100, .flags = MF_SPECIAL},
    // 348 MT_SOUNDWIND
    {.editor_number = 209, .spawn_state = S_SND_WIND1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOSECTOR | MF_NOBLOCKMAP, .flags2 = MF2_DONTDRAW},
    // 349 MT_SOUNDWATERFALL
    {.editor_number = 210, .spawn_state = S_SND_WATERFALL1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOSECTOR | MF_NOBLOCKMAP, .flags2 = MF2_DONTDRAW},
    // 350 MT_ETTIN
    {.editor_number = 10030, .spawn_state = S_ETTIN_LOOK1, .spawn_health = 175,
     .see_state = S_ETTIN_CHASE1, .see_sound = sfx_EttinSight, .reaction_time = 8,
     .attack_sound = sfx_EttinAttack, .pain_state = S_ETTIN_PAIN, .pain_chance = 60,
     .pain_sound = sfx_EttinPain, .melee_state = S_ETTIN_ATK1, .death_state = S_ETTIN_DEATH1,
     .xdeath_state = S_ETTIN_XDEATH1, .death_sound = sfx_EttinDeath, .speed = 13,
     .radius = 25 * FRACUNIT, .height = 68 * FRACUNIT, .mass = 175, .damage = 3,
     .active_sound = sfx_EttinActive,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL | MF_MIRRORABLE,
     .flags2 = MF2_FLOORCLIP | MF2_PASSMOBJ | MF2_TELEFRAG | MF2_MONSTERCROSS | MF2_PUSHLINES},
    // 351 MT_ETTIN_MACE
    {.editor_number = -1, .spawn_state = S_ETTIN_MACE1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_ETTIN_MACE_X1, .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 100,
     .flags = MF_DROPOFF | MF_CORPSE, .flags2 = MF2_NOTELEPORT | MF2_LOWGRAVITY},
    // 352 MT_FIREDEMON
    {.editor_number = 10060, .spawn_state = S_FIRED_LOOK, .spawn_health = 80,
     .see_state = S_FIRED_SEE1, .see_sound = sfx_FireDemonSpawn, .reaction_time = 8,
     .attack_sound = sfx_FireDemonAttack, .pain_state = S_FIRED_PAIN, .pain_chance = 1,
     .pain_sound = sfx_FireDemonPain, .missile_state = S_FIRED_ATK1, .crash_state = S_FIRED_XDEATH1,
     .death_state = S_FIRED_DEATH1, .xdeath_state = S_FIRED_XDEATH1,
     .death_sound = sfx_FireDemonDeath, .speed = 13, .radius = 20 * FRACUNIT,
     .height = 68 * FRACUNIT, .mass = 75, .damage = 1, .active_sound = sfx_FireDemonActive,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_NOGRAVITY | MF_DROPOFF | MF_FLOAT | MF_COUNTKILL | MF_NOBLOOD,
     .flags2 = MF2_PASSMOBJ | MF2_TELEFRAG | MF2_MONSTERCROSS | MF2_PUSHLINES | MF2_INVULNERABLE},
    // 353 MT_FIREDEMON_SPLOTCH1
    {.editor_number = -1, .spawn_state = S_FIRED_CORPSE1_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 3 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_DROPOFF | MF_CORPSE,
     .flags2 = MF2_NOTELEPORT},
    // 354 MT_FIREDEMON_SPLOTCH2
    {.editor_number = -1, .spawn_state = S_FIRED_CORPSE2_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 3 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_DROPOFF | MF_CORPSE,
     .flags2 = MF2_NOTELEPORT},
    // 355 MT_FIREDEMON_FX1
    {.editor_number = -1, .spawn_state = S_FIRED_RDROP1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_FIRED_RDEAD1_1, .radius = 3 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_DROPOFF | MF_MISSILE, .flags2 = MF2_NOTELEPORT},
    // 356 MT_FIREDEMON_FX2
    {.editor_number = -1, .spawn_state = S_FIRED_RDROP2, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_FIRED_RDEAD2_1, .radius = 3 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_DROPOFF | MF_MISSILE, .flags2 = MF2_NOTELEPORT},
    // 357 MT_FIREDEMON_FX3
    {.editor_number = -1, .spawn_state = S_FIRED_RDROP3, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_FIRED_RDEAD3_1, .radius = 3 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_DROPOFF | MF_MISSILE, .flags2 = MF2_NOTELEPORT},
    // 358 MT_FIREDEMON_FX4
    {.editor_number = -1, .spawn_state = S_FIRED_RDROP4, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_FIRED_RDEAD4_1, .radius = 3 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_DROPOFF | MF_MISSILE, .flags2 = MF2_NOTELEPORT},
    // 359 MT_FIREDEMON_FX5
    {.editor_number = -1, .spawn_state = S_FIRED_RDROP5, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_FIRED_RDEAD5_1, .radius = 3 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_DROPOFF | MF_MISSILE, .flags2 = MF2_NOTELEPORT},
    // 360 MT_FIREDEMON_FX6
    {.editor_number = -1, .spawn_state = S_FIRED_FX6_1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_FIRED_FX6_X1, .death_sound = sfx_FireDemonMissileHit, .speed = 10 * FRACUNIT,
     .radius = 10 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 100, .damage = 1,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE | MF_GLOWSPRITE,
     .flags2 = MF2_NOTELEPORT | MF2_IMPACTLINES | MF2_MISSILECROSS | MF2_FIREDAMAGE},
    // 361 MT_ICEGUY
    {.editor_number = 8020, .spawn_state = S_ICEGUY_LOOK, .spawn_health = 120,
     .see_state = S_ICEGUY_WALK1, .see_sound = sfx_IceGuySight, .reaction_time = 8,
     .attack_sound = sfx_IceGuyAttack, .pain_state = S_ICEGUY_PAIN, .pain_chance = 144,
     .missile_state = S_ICEGUY_ATK1, .death_state = S_ICEGUY_DEATH, .speed = 14,
     .radius = 22 * FRACUNIT, .height = 75 * FRACUNIT, .mass = 150, .active_sound = sfx_IceGuyActive,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_NOBLOOD | MF_COUNTKILL,
     .flags2 = MF2_FLOORCLIP | MF2_PASSMOBJ | MF2_TELEFRAG | MF2_MONSTERCROSS | MF2_PUSHLINES},
    // 362 MT_ICEGUY_FX
    {.editor_number = -1, .spawn_state = S_ICEGUY_FX1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_ICEGUY_FX_X1, .death_sound = sfx_IceGuyMissileExplode, .speed = 14 * FRACUNIT,
     .radius = 8 * FRACUNIT, .height = 10 * FRACUNIT, .mass = 100, .damage = 1,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE,
     .flags2 = MF2_NOTELEPORT | MF2_IMPACTLINES | MF2_MISSILECROSS | MF2_ICEDAMAGE},
    // 363 MT_ICEFX_PUFF
    {.editor_number = -1, .spawn_state = S_ICEFX_PUFF1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_SHADOW},
    // 364 MT_ICEGUY_FX2
    {.editor_number = -1, .spawn_state = S_ICEGUY_FX2_1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_ICEGUY_FX2_X1, .speed = 10 * FRACUNIT, .radius = 4 * FRACUNIT,
     .height = 4 * FRACUNIT, .mass = 100, .damage = 1,
     .flags = MF_NOBLOCKMAP | MF_DROPOFF | MF_MISSILE,
     .flags2 = MF2_NOTELEPORT | MF2_LOWGRAVITY | MF2_ICEDAMAGE},
    // 365 MT_ICEGUY_BIT
    {.editor_number = -1, .spawn_state = S_ICEGUY_BIT1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 1 * FRACUNIT, .height = 1 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_DROPOFF, .flags2 = MF2_NOTELEPORT | MF2_LOWGRAVITY},
    // 366 MT_ICEGUY_WISP1
    {.editor_number = -1, .spawn_state = S_ICEGUY_WISP1_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_ALTTRANSLUCENT},
    // 367 MT_ICEGUY_WISP2
    {.editor_number = -1, .spawn_state = S_ICEGUY_WISP2_1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_ALTTRANSLUCENT},
    // 368 MT_FIGHTER_BOSS
    {.editor_number = 211, .spawn_state = S_FBOSS1, .spawn_health = 800, .see_state = S_FBOSS_RUN1,
     .reaction_time = 8, .pain_state = S_FBOSS_PAIN1, .pain_chance = 50,
     .pain_sound = sfx_PlayerFighterPain, .missile_state = S_FBOSS_ATK1, .death_state = S_FBOSS_DIE1,
     .xdeath_state = S_FBOSS_XDIE1, .death_sound = sfx_PlayerFighterCrazyDeath, .speed = 25,
     .radius = 16 * FRACUNIT, .height = 64 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL,
     .flags2 = MF2_FLOORCLIP | MF2_PASSMOBJ | MF2_TELEFRAG | MF2_PUSHLINES | MF2_MONSTERCROSS},
    // 369 MT_CLERIC_BOSS
    {.editor_number = 212, .spawn_state = S_CBOSS1, .spawn_health = 800, .see_state = S_CBOSS_RUN1,
     .reaction_time = 8, .pain_state = S_CBOSS_PAIN1, .pain_chance = 50,
     .pain_sound = sfx_PlayerClericPain, .missile_state = S_CBOSS_ATK1, .death_state = S_CBOSS_DIE1,
     .xdeath_state = S_CBOSS_XDIE1, .death_sound = sfx_PlayerClericCrazyDeath, .speed = 25,
     .radius = 16 * FRACUNIT, .height = 64 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL,
     .flags2 = MF2_FLOORCLIP | MF2_PASSMOBJ | MF2_TELEFRAG | MF2_PUSHLINES | MF2_MONSTERCROSS},
    // 370 MT_MAGE_BOSS
    {.editor_number = 213, .spawn_state = S_MBOSS1, .spawn_health = 800, .see_state = S_MBOSS_RUN1,
     .reaction_time = 8, .pain_state = S_MBOSS_PAIN1, .pain_chance = 50,
     .pain_sound = sfx_PlayerMagePain, .missile_state = S_MBOSS_ATK1, .death_state = S_MBOSS_DIE1,
     .xdeath_state = S_MBOSS_XDIE1, .death_sound = sfx_PlayerMageCrazyDeath, .speed = 25,
     .radius = 16 * FRACUNIT, .height = 64 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL,
     .flags2 = MF2_FLOORCLIP | MF2_PASSMOBJ | MF2_TELEFRAG | MF2_PUSHLINES | MF2_MONSTERCROSS},
    // 371 MT_SORCBOSS
    {.editor_number = 10080, .spawn_state = S_SORC_SPAWN1, .spawn_health = 5000,
     .see_state = S_SORC_WALK1, .see_sound = sfx_SorcererSight, .reaction_time = 8,
     .pain_state = S_SORC_PAIN1, .pain_chance = 10, .pain_sound = sfx_SorcererPain,
     .missile_state = S_SORC_ATK1, .death_state = S_SORC_DIE1,
     .death_sound = sfx_SorcererDeathScream, .speed = 16, .radius = 40 * FRACUNIT,
     .height = 110 * FRACUNIT, .mass = 500, .damage = 9, .active_sound = sfx_SorcererActive,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL | MF_NOBLOOD,
     .flags2 = MF2_FLOORCLIP | MF2_PASSMOBJ | MF2_TELEFRAG | MF2_PUSHLINES | MF2_BOSS},
    // 372 MT_SORCBALL1
    {.editor_number = -1, .spawn_state = S_SORCBALL1_1, .spawn_health = 1000,
     .see_sound = sfx_SorcererBallBounce, .reaction_time = 8, .pain_state = S_SORCBALL1_P,
     .death_state = S_SORCBALL1_D1, .death_sound = sfx_SorcererBigBallExplode,
     .speed = 10 * FRACUNIT, .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 100,
     .damage = 10, .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_NOCLIP | MF_MISSILE,
     .flags2 = MF2_NOTELEPORT | MF2_FLOORBOUNCE},
    // 373 MT_SORCBALL2
    {.editor_number = -1, .spawn_state = S_SORCBALL2_1, .spawn_health = 1000,
     .see_sound = sfx_SorcererBallBounce, .reaction_time = 8, .pain_state = S_SORCBALL2_P,
     .death_state = S_SORCBALL2_D1, .death_sound = sfx_SorcererBigBallExplode,
     .speed = 10 * FRACUNIT, .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 100,
     .damage = 10, .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_NOCLIP | MF_MISSILE,
     .flags2 = MF2_NOTELEPORT | MF2_FLOORBOUNCE},
    // 374 MT_SORCBALL3
    {.editor_number = -1, .spawn_state = S_SORCBALL3_1, .spawn_health = 1000,
     .see_sound = sfx_SorcererBallBounce, .reaction_time = 8, .pain_state = S_SORCBALL3_P,
     .death_state = S_SORCBALL3_D1, .death_sound = sfx_SorcererBigBallExplode,
     .speed = 10 * FRACUNIT, .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 100,
     .damage = 10, .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_NOCLIP | MF_MISSILE,
     .flags2 = MF2_NOTELEPORT | MF2_FLOORBOUNCE},
    // 375 MT_SORCFX1
    {.editor_number = -1, .spawn_state = S_SORCFX1_1, .spawn_health = 1000,
     .see_sound = sfx_SorcererBallBounce, .reaction_time = 8, .death_state = S_SORCFX1_X1,
     .death_sound = sfx_SorcererHeadScream, .speed = 7 * FRACUNIT, .radius = 5 * FRACUNIT,
     .height = 5 * FRACUNIT, .mass = 100, .damage = 2, .flags = MF_NOBLOCKMAP | MF_MISSILE,
     .flags2 = MF2_NOTELEPORT | MF2_FLOORBOUNCE | MF2_SEEKER},
    // 376 MT_SORCFX2
    {.editor_number = -1, .spawn_state = S_SORCFX2_SPLIT, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_SORCFX2_X1, .speed = 15 * FRACUNIT, .radius = 5 * FRACUNIT,
     .height = 5 * FRACUNIT, .mass = 100, .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_NOCLIP,
     .flags2 = MF2_NOTELEPORT},
    // 377 MT_SORCFX2_T1
    {.editor_number = -1, .spawn_state = S_SORCFX2T1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_NOCLIP | MF_ALTTRANSLUCENT},
    // 378 MT_SORCFX3
    {.editor_number = -1, .spawn_state = S_SORCFX3_1, .spawn_health = 1000,
     .see_sound = sfx_SorcererBishopSpawn, .reaction_time = 8, .death_state = S_SORCFX3_X,
     .speed = 15 * FRACUNIT, .radius = 22 * FRACUNIT, .height = 65 * FRACUNIT, .mass = 100,
     .damage = 10, .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE,
     .flags2 = MF2_NOTELEPORT},
    // 379 MT_SORCFX3_EXPLOSION
    {.editor_number = -1, .spawn_state = S_SORCFX3_BURST1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_NOCLIP},
    // 380 MT_SORCFX4
    {.editor_number = -1, .spawn_state = S_SORCFX4_1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_SORCFX4_X1, .death_sound = sfx_SorcererBallExplode, .speed = 12 * FRACUNIT,
     .radius = 10 * FRACUNIT, .height = 10 * FRACUNIT, .mass = 100, .damage = 10,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE | MF_GLOWSPRITE,
     .flags2 = MF2_NOTELEPORT},
    // 381 MT_SORCSPARK1
    {.editor_number = -1, .spawn_state = S_SORCSPARK1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 5 * FRACUNIT, .height = 5 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_DROPOFF, .flags2 = MF2_NOTELEPORT | MF2_LOWGRAVITY},
    // 382 MT_BLASTEFFECT
    {.editor_number = -1, .spawn_state = S_BLASTEFFECT1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_NOCLIP | MF_ALTTRANSLUCENT,
     .flags2 = MF2_NOTELEPORT},
    // 383 MT_WATER_DRIP
    {.editor_number = 214, .spawn_state = S_WATERDRIP1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_WATERDRIP2, .death_sound = sfx_Drip, .radius = 1 * FRACUNIT,
     .height = 4 * FRACUNIT, .mass = 1, .flags = MF_MISSILE,
     .flags2 = MF2_LOWGRAVITY | MF2_NOTELEPORT},
    // 384 MT_KORAX
    {.editor_number = 10200, .spawn_state = S_KORAX_LOOK1, .spawn_health = 5000,
     .see_state = S_KORAX_CHASE1, .see_sound = sfx_KoraxSight, .reaction_time = 8,
     .attack_sound = sfx_KoraxAttack, .pain_state = S_KORAX_PAIN1, .pain_chance = 20,
     .pain_sound = sfx_KoraxPain, .missile_state = S_KORAX_ATTACK1, .death_state = S_KORAX_DEATH1,
     .death_sound = sfx_KoraxDeath, .speed = 10, .radius = 65 * FRACUNIT, .height = 115 * FRACUNIT,
     .mass = 2000, .damage = 15, .active_sound = sfx_KoraxActive,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL | MF_DROPOFF,
     .flags2 = MF2_FLOORCLIP | MF2_BOSS | MF2_TELEFRAG | MF2_PUSHLINES},
    // 385 MT_KORAX_SPIRIT1
    {.editor_number = -1, .spawn_state = S_KSPIRIT_ROAM1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_KSPIRIT_DEATH1, .speed = 8 * FRACUNIT, .radius = 20 * FRACUNIT,
     .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_NOGRAVITY | MF_DROPOFF | MF_ALTTRANSLUCENT,
     .flags2 = MF2_NOTELEPORT},
    // 386 MT_KORAX_SPIRIT2
    {.editor_number = -1, .spawn_state = S_KSPIRIT_ROAM1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_KSPIRIT_DEATH1, .speed = 8 * FRACUNIT, .radius = 20 * FRACUNIT,
     .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_NOGRAVITY | MF_DROPOFF | MF_ALTTRANSLUCENT,
     .flags2 = MF2_NOTELEPORT},
    // 387 MT_KORAX_SPIRIT3
    {.editor_number = -1, .spawn_state = S_KSPIRIT_ROAM1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_KSPIRIT_DEATH1, .speed = 8 * FRACUNIT, .radius = 20 * FRACUNIT,
     .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_NOGRAVITY | MF_DROPOFF | MF_ALTTRANSLUCENT,
     .flags2 = MF2_NOTELEPORT},
    // 388 MT_KORAX_SPIRIT4
    {.editor_number = -1, .spawn_state = S_KSPIRIT_ROAM1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_KSPIRIT_DEATH1, .speed = 8 * FRACUNIT, .radius = 20 * FRACUNIT,
     .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_NOGRAVITY | MF_DROPOFF | MF_ALTTRANSLUCENT,
     .flags2 = MF2_NOTELEPORT},
    // 389 MT_KORAX_SPIRIT5
    {.editor_number = -1, .spawn_state = S_KSPIRIT_ROAM1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_KSPIRIT_DEATH1, .speed = 8 * FRACUNIT, .radius = 20 * FRACUNIT,
     .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_NOGRAVITY | MF_DROPOFF | MF_ALTTRANSLUCENT,
     .flags2 = MF2_NOTELEPORT},
    // 390 MT_KORAX_SPIRIT6
    {.editor_number = -1, .spawn_state = S_KSPIRIT_ROAM1, .spawn_health = 1000, .reaction_time = 8,
     .death_state = S_KSPIRIT_DEATH1, .speed = 8 * FRACUNIT, .radius = 20 * FRACUNIT,
     .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_NOGRAVITY | MF_DROPOFF | MF_ALTTRANSLUCENT,
     .flags2 = MF2_NOTELEPORT},
    // 391 MT_DEMON_MASH
    {.editor_number = -1, .spawn_state = S_DEMN_LOOK1, .spawn_health = 250,
     .see_state = S_DEMN_CHASE1, .see_sound = sfx_DemonSight, .reaction_time = 8,
     .attack_sound = sfx_DemonAttack, .pain_state = S_DEMN_PAIN1, .pain_chance = 50,
     .pain_sound = sfx_DemonPain, .melee_state = S_DEMN_ATK1, .missile_state = S_DEMN_MISSILE1,
     .death_sound = sfx_DemonDeath, .speed = 13, .radius = 32 * FRACUNIT, .height = 64 * FRACUNIT,
     .mass = 220, .active_sound = sfx_DemonActive,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL | MF_MIRRORABLE | MF_NOBLOOD | MF_ALTTRANSLUCENT,
     .flags2 = MF2_FLOORCLIP | MF2_PASSMOBJ | MF2_TELEFRAG | MF2_MONSTERCROSS | MF2_PUSHLINES},
    // 392 MT_DEMON2_MASH
    {.editor_number = -1, .spawn_state = S_DEMN2_LOOK1, .spawn_health = 250,
     .see_state = S_DEMN2_CHASE1, .see_sound = sfx_DemonSight, .reaction_time = 8,
     .attack_sound = sfx_DemonAttack, .pain_state = S_DEMN2_PAIN1, .pain_chance = 50,
     .pain_sound = sfx_DemonPain, .melee_state = S_DEMN2_ATK1, .missile_state = S_DEMN2_MISSILE1,
     .death_sound = sfx_DemonDeath, .speed = 13, .radius = 32 * FRACUNIT, .height = 64 * FRACUNIT,
     .mass = 220, .active_sound = sfx_DemonActive,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL | MF_MIRRORABLE | MF_NOBLOOD | MF_ALTTRANSLUCENT,
     .flags2 = MF2_FLOORCLIP | MF2_PASSMOBJ | MF2_TELEFRAG | MF2_MONSTERCROSS | MF2_PUSHLINES},
    // 393 MT_ETTIN_MASH
    {.editor_number = -1, .spawn_state = S_ETTIN_LOOK1, .spawn_health = 175,
     .see_state = S_ETTIN_CHASE1, .see_sound = sfx_EttinSight, .reaction_time = 8,
     .attack_sound = sfx_EttinAttack, .pain_state = S_ETTIN_PAIN, .pain_chance = 60,
     .pain_sound = sfx_EttinPain, .melee_state = S_ETTIN_ATK1, .death_sound = sfx_EttinDeath,
     .speed = 13, .radius = 25 * FRACUNIT, .height = 68 * FRACUNIT, .mass = 175, .damage = 3,
     .active_sound = sfx_EttinActive,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL | MF_MIRRORABLE | MF_NOBLOOD | MF_ALTTRANSLUCENT,
     .flags2 = MF2_FLOORCLIP | MF2_PASSMOBJ | MF2_TELEFRAG | MF2_MONSTERCROSS | MF2_PUSHLINES},
    // 394 MT_CENTAUR_MASH
    {.editor_number = -1, .spawn_state = S_CENTAUR_LOOK1, .spawn_health = 200,
     .see_state = S_CENTAUR_CHASE1, .see_sound = sfx_CentaurSight, .reaction_time = 8,
     .attack_sound = sfx_CentaurAttack, .pain_state = S_CENTAUR_PAIN1, .pain_chance = 135,
     .pain_sound = sfx_CentaurPain, .melee_state = S_CENTAUR_ATK1, .death_sound = sfx_CentaurDeath,
     .speed = 13, .radius = 20 * FRACUNIT, .height = 64 * FRACUNIT, .mass = 120,
     .active_sound = sfx_CentaurActive,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL | MF_MIRRORABLE | MF_NOBLOOD | MF_ALTTRANSLUCENT,
     .flags2 = MF2_FLOORCLIP | MF2_PASSMOBJ | MF2_TELEFRAG | MF2_MONSTERCROSS | MF2_PUSHLINES},
    // 395 MT_KORAX_BOLT
    {.editor_number = -1, .spawn_state = S_KBOLT1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 15 * FRACUNIT, .height = 35 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF, .flags2 = MF2_NOTELEPORT},
    // 396 MT_BATSPAWNER
    {.editor_number = 10225, .spawn_state = S_SPAWNBATS1, .spawn_health = 1000, .reaction_time = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOSECTOR | MF_NOGRAVITY},
    // 397 MT_BAT
    {.editor_number = -1, .spawn_state = S_BAT1, .spawn_health = 1000, .see_sound = sfx_BatScream,
     .reaction_time = 8, .death_state = S_BAT_DEATH, .speed = 5 * FRACUNIT, .radius = 3 * FRACUNIT,
     .height = 3 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_MISSILE | MF_NOCLIP, .flags2 = MF2_NOTELEPORT},
};
