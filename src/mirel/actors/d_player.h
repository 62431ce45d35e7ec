// Mirel player records: one per player slot, the slots in the game, each
// player's class, which player this engine controls and shows, and the
// per-class tables (the columns of the classes, since there is no class
// record). The hub save writes the record field by field under these names.
// Depends on: the tic command, fixed point and angles.
#pragma once

#include <cstdint>

#include "d_ticcmd.h"
#include "m_fixed.h"
#include "tables.h"

// Player slots of a Mirel game.
constexpr int MAXPLAYERS = 8;

// Player classes. The pig is a morphed player, not a class to choose; the
// fifth column of the per-class tables is empty.
enum playerclass_t : int32_t
{
    PCLASS_FIGHTER = 0,
    PCLASS_CLERIC = 1,
    PCLASS_MAGE = 2,
    PCLASS_PIG = 3,
    NUMCLASSES = 5,  // the columns of the per-class tables
};

// The classes a player may choose or be given.
constexpr int NUMCLASSES_PLAYABLE = 3;

struct mobj_t;
struct state_t;

enum playerstate_t : int32_t
{
    PST_LIVE = 0,
    PST_DEAD = 1,
    PST_REBORN = 2,  // waiting to be respawned
};

// Power slots of player_t::powers; 0, 5 and 6 are unused.
enum powertype_t
{
    pw_invulnerability = 1,
    pw_allmap = 2,
    pw_infrared = 3,  // the torch
    pw_flight = 4,
    pw_speed = 7,
    pw_minotaur = 8,  // a summoned servant; counts down only
    NUMPOWERS = 9,
};

// Cheat bits of player_t::cheats.
constexpr int32_t CF_NOCLIP = 1;
constexpr int32_t CF_GODMODE = 2;
constexpr int32_t CF_NOMOMENTUM = 4;
constexpr int32_t CF_NOTARGET = 8;
constexpr int32_t CF_BUDDHA = 16;  // health never drops below 1

// Weapon and artifact numbers.
constexpr int NUMWEAPONS = 4;
constexpr int WP_NOCHANGE = 5;  // pending_weapon: no change asked
constexpr int NUMMANA = 2;      // blue, green
constexpr int NUMARMOR = 4;
constexpr int NUMKEYS = 11;
constexpr int NUMINVENTORYSLOTS = 33;
constexpr int NUMARTIFACTS = 33;  // 0 none, 1..15 usable, 16..32 puzzle items
constexpr int ARTI_FIRSTPUZZITEM = 16;
constexpr int ARTI_ALL = 33;  // in a tic command: every usable artifact
constexpr int ARTI_FLY = 8;
constexpr int MESSAGE_SIZE = 80;  // characters of a message, the terminator included

struct inventory_t
{
    int32_t type;   // artifact number
    int32_t count;  // at least 1 in a used slot
};

// A weapon sprite slot: 0 the weapon, 1 its flash.
enum psprnum_t
{
    ps_weapon,
    ps_flash,
    NUMPSPRITES
};

struct pspdef_t
{
    const state_t *state;  // null: the slot is off
    int32_t tics;          // -1 forever
    fixed_t sx;            // offsets in units of the 320 x 200 screen
    fixed_t sy;
    fixed_t draw_x;  // the offsets drawn this tic
    fixed_t draw_y;
    fixed_t old_draw_x;  // draw_x, draw_y of the tic before
    fixed_t old_draw_y;
};

struct player_t
{
    mobj_t *mo;  // the body; null outside a level
    int32_t player_state;  // playerstate_t
    ticcmd_t cmd;  // this tic's command
    int32_t player_class;  // playerclass_t

    fixed_t view_z;             // eye height in the world
    fixed_t view_height;        // eye height above the feet
    fixed_t view_height_delta;  // per-tic change while it recovers
    fixed_t bob;                // walking bob amplitude
    fixed_t weapon_bob;         // the bob of the weapon sprite
    int32_t fly_height;         // vertical flight speed, units per tic
    int32_t look_dir;           // view pitch, -110..90
    int32_t old_look_dir;
    int32_t look_dir_fine;      // view pitch in eighths, -880..720
    int32_t old_look_dir_fine;
    int32_t centering;          // nonzero while the pitch returns to 0

    int32_t health;
    fixed_t armor_points[NUMARMOR];

    inventory_t inventory[NUMINVENTORYSLOTS];  // used slots first
    int32_t ready_artifact;
    int32_t artifact_count;   // total of the slot counts
    int32_t inventory_slots;  // used slots

    int32_t powers[NUMPOWERS];  // tics left
    int32_t keys;    // bit set of the keys held
    int32_t pieces;  // bit set of the fourth-weapon pieces
    int32_t frags[MAXPLAYERS];
    int32_t ready_weapon;    // 0..3
    int32_t pending_weapon;  // WP_NOCHANGE: none
    int32_t weapon_owned[NUMWEAPONS];
    int32_t mana[NUMMANA];
    int32_t attack_down;  // buttons held last tic
    int32_t use_down;
    int32_t cheats;  // CF_*
    int32_t refire;

    int32_t kill_count;
    int32_t item_count;
    int32_t secret_count;

    char message[MESSAGE_SIZE];  // at most 79 characters
    int32_t message_tics;
    int32_t message_state[2];
    int16_t message_lock;   // while nonzero a new message does not replace this one
    int16_t message_style;  // nonzero: the yellow font
    int32_t cheat_hold_tics;

    // The aimed-target display: the name, health and maximum health of the
    // thing last aimed at and the tics left to show them.
    struct
    {
        const char *name;
        int32_t health;
        int32_t max_health;
        int32_t tics;
    } aimed_target;

    int32_t damage_count;  // screen tints
    int32_t bonus_count;
    int32_t poison_count;
    int32_t holy_flash;
    int32_t scourge_flash;
    mobj_t *poisoner;
    mobj_t *attacker;  // who last hurt the player
    int32_t extra_light;
    int32_t fixed_colormap;  // the torch's forced light map, 0 none
    int32_t colormap;
    pspdef_t psprites[NUMPSPRITES];
    int32_t morph_tics;  // left as a pig, 0 not morphed
    int32_t jump_tics;   // before the next jump is allowed
    int32_t world_timer;  // tics of the whole hub game
    fixed_t old_view_z;
};

extern player_t players[MAXPLAYERS];
extern int32_t playeringame[MAXPLAYERS];
extern playerclass_t PlayerClass[MAXPLAYERS];
// Earthquake strength felt by each player, 0 = none.
extern int32_t localQuakeHappening[MAXPLAYERS];
extern int32_t consoleplayer;  // the player this engine's input controls
extern int32_t displayplayer;  // the player whose view is shown

// ---- Per-class tables (fighter, cleric, mage, pig, empty) ----

extern const int32_t PStateNormal[NUMCLASSES];     // standing state of the body
extern const int32_t PStateRun[NUMCLASSES];        // first of the four running states
extern const int32_t PStateAttack[NUMCLASSES];     // first attack state
extern const int32_t PStateAttackEnd[NUMCLASSES];  // last attack state
extern const int32_t MaxPlayerMove[NUMCLASSES];    // largest forward and side move of a command
extern const int32_t ArmorMax[NUMCLASSES];         // armour ceiling in steps of 5 units
extern const fixed_t AutoArmorSave[NUMCLASSES];    // the armour a class always has
extern const fixed_t ArmorIncrement[NUMCLASSES][NUMARMOR];
// The map-thing option bit of each playable class.
extern const int32_t classFlags[NUMCLASSES_PLAYABLE];
// The pickup message of each artifact (entry 0 empty).
extern const char *const artifactMessages[NUMARTIFACTS];
// The message of each key.
extern const char *const TextKeyMessages[NUMKEYS];
