// The player record and its two weapon sprites: everything the simulation
// keeps about one player between tics, read by the status bar, the
// renderer and the save code; and the record of a finished level that the
// intermission shows.
// Depends on: fixed point and the tic command.
#pragma once

#include <cstdint>

#include "d_ticcmd.h"
#include "m_fixed.h"

struct mobj_t;
struct state_t;

constexpr int MAXPLAYERS = 4;

// Sizes of the per-player tables.
constexpr int NUMPOWERS = 6;    // invulnerability, strength, invisibility,
                                // radiation suit, computer map, light amp
constexpr int NUMCARDS = 6;     // blue, yellow, red card; blue, yellow, red skull
constexpr int NUMWEAPONSLOTS = 9;
constexpr int NUMAMMOSLOTS = 4; // bullets, shells, cells, rockets
constexpr int NUMPSPRITES = 2;  // the weapon, its flash

// Entries of powers[]; strength counts up from 1, the map is a flag, the
// others are tic timers.
enum : int32_t
{
    PW_INVULNERABILITY = 0,
    PW_STRENGTH = 1,
    PW_INVISIBILITY = 2,
    PW_IRONFEET = 3,
    PW_ALLMAP = 4,
    PW_INFRARED = 5,
};

// Entries of cards[]: key cards, then skull keys, each blue, yellow, red.
enum : int32_t
{
    IT_BLUECARD = 0,
    IT_YELLOWCARD = 1,
    IT_REDCARD = 2,
    IT_BLUESKULL = 3,
    IT_YELLOWSKULL = 4,
    IT_REDSKULL = 5,
};

// player_state values.
enum : int32_t
{
    PST_LIVE = 0,
    PST_DEAD = 1,
    PST_REBORN = 2,  // respawn requested; the game core places the player
};

// Weapon sprite positions.
enum : int32_t
{
    PS_WEAPON = 0,
    PS_FLASH = 1,
};

// One weapon sprite: a small state machine over rows of the state table.
struct pspdef_t
{
    const state_t *state;  // null: off (not drawn, not advanced)
    int32_t tics;          // -1: stays until an action changes it
    fixed_t x_offset;      // 320x200 weapon space; 1 unit = resting centre
    fixed_t y_offset;      // 32 units raised, 128 units lowered
    fixed_t draw_x;        // position drawn for this tic
    fixed_t draw_y;
    fixed_t prev_draw_x;   // the same one tic earlier (interpolation)
    fixed_t prev_draw_y;
};

struct player_t
{
    mobj_t *mobj;              // the player's body
    int32_t player_state;      // PST_*
    ticcmd_t cmd;              // this tic's command

    fixed_t view_z;            // eye height in the world; 1 = first tic marker
    fixed_t view_height;       // eye height above the feet
    fixed_t delta_view_height; // per-tic change of view_height
    fixed_t bob;               // movement bob amplitude
    fixed_t weapon_bob;        // bob after the accessibility scaling

    int32_t health;
    int32_t display_health;    // health before it is clamped at 0
    int32_t armor_points;
    int32_t armor_type;        // 0 none, 1 green, 2 blue

    int32_t powers[NUMPOWERS];
    int32_t cards[NUMCARDS];
    int32_t key_blink_tics[NUMCARDS];
    int32_t backpack;

    int32_t frags[MAXPLAYERS];
    int32_t ready_weapon;
    int32_t pending_weapon;    // 10 = no change
    int32_t weapons_owned[NUMWEAPONSLOTS];
    // max_ammo directly follows ammo: patched weapons of an ammo type
    // above 3 take their ammunition from it.
    int32_t ammo[NUMAMMOSLOTS];
    int32_t max_ammo[NUMAMMOSLOTS];

    int32_t attack_held;       // attack was down on the previous ready tic
    int32_t use_held;          // use was down on the previous tic
    int32_t cheat_flags;
    int32_t refire_count;

    int32_t kill_count;
    int32_t item_count;
    int32_t secret_count;

    const char *message;
    int32_t message_tics;
    const uint8_t *message_color;        // colour translation, null = default
    const char *center_message;
    int32_t center_message_tics;
    const uint8_t *center_message_color;

    int32_t cheat_key_hold;    // while positive, keys are not acted on

    // The monster under the crosshair, for the aimed-target widget.
    const char *aim_target_name;
    int32_t aim_target_health;
    int32_t aim_target_max_health;
    int32_t aim_target_tics;

    int32_t damage_count;      // red tint strength
    int32_t bonus_count;       // pickup flash strength
    mobj_t *attacker;          // who hurt the player last
    int32_t extra_light;       // 0..2 while the muzzle flash shows
    int32_t fixed_colormap;    // 0 normal, 1 light amp, 32 invulnerability
    int32_t colormap;          // the player's colour 0..3

    pspdef_t weapon_sprites[NUMPSPRITES];

    int32_t did_secret;        // left a level through a secret exit
    fixed_t old_view_z;        // view_z at the start of the tic
    fixed_t landing_dip;       // weapon offset after a hard landing
    fixed_t landing_dip_start; // 0: no dip runs
    int32_t look_dir;          // -880..720
    int32_t old_look_dir;
    int32_t centering;

    // Where weapon sounds come from: the body, or the player's entry of
    // muzzles (laid out like the head of a map object).
    mobj_t *weapon_sound_origin;
};

// Cheat bits of cheat_flags.
enum : int32_t
{
    CF_NOCLIP = 1,
    CF_GODMODE = 2,
    CF_NOMOMENTUM = 4,
    CF_NOTARGET = 8,
    CF_BUDDHA = 16,
};

// ---- The finished level, as the intermission shows it ----

// One player's line of a finished level.
struct wbplayerstruct_t
{
    int32_t in;        // in the game
    int32_t skills;    // kills
    int32_t sitems;
    int32_t ssecret;
    int32_t stime;     // tics
    int32_t frags[MAXPLAYERS];
    int32_t score;     // spare, never set
};

// The finished level (maps and episode 0-based).
struct wminfo_t
{
    int32_t epsd;
    int32_t didsecret;
    int32_t last;
    int32_t next;
    int32_t maxkills;
    int32_t maxitems;
    int32_t maxsecret;
    int32_t maxfrags;
    int32_t partime;   // tics
    int32_t pnum;      // the player whose view the intermission shows
    wbplayerstruct_t plyr[MAXPLAYERS];
    int32_t totaltimes;
};

// Filled by the level completion; the level start sets its maximum frags
// and par time, the completion the rest.
extern wminfo_t wminfo;
