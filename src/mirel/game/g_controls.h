// The player's controls of the Mirel engine beyond the shared ones
// (m_controls.h, included here): looking, flying, jumping, the inventory
// and artifact keys, the per-player chat keys and their mouse and gamepad
// buttons. Each is a plain variable bound by name to the configuration
// file; the initial values are the defaults. Key bindings are key codes (0:
// none); mouse and gamepad bindings are button numbers (-1: none).
// Depends on: the shared controls.
#pragma once

#include "m_controls.h"
#include "p_game.h"

// ---- Movement and actions ----

extern int key_lookup, key_lookup2;
extern int key_lookdown, key_lookdown2;
extern int key_lookcenter, key_lookcenter2;
extern int key_flyup, key_flyup2;
extern int key_flydown, key_flydown2;
extern int key_flycenter, key_flycenter2;
extern int key_jump, key_jump2;
extern int key_invleft, key_invleft2;
extern int key_invright, key_invright2;
extern int key_useartifact, key_useartifact2;

// ---- Artifacts: one key (and second key) and mouse button each ----

enum artikey_t : int
{
    ARTIKEY_ALL,
    ARTIKEY_HEALTH,
    ARTIKEY_POISONBAG,
    ARTIKEY_BLASTRADIUS,
    ARTIKEY_TELEPORT,
    ARTIKEY_TELEPORTOTHER,
    ARTIKEY_EGG,
    ARTIKEY_INVULNERABILITY,
    ARTIKEY_SERVANT,
    ARTIKEY_BRACERS,
    ARTIKEY_BOOTS,
    ARTIKEY_KRATER,
    ARTIKEY_INCANT,
    ARTIKEY_QUARTZ,
    ARTIKEY_URN,
    ARTIKEY_BOMB,
    ARTIKEY_TOME,
    ARTIKEY_RING,
    ARTIKEY_CHAOSDEVICE,
    ARTIKEY_SHADOWSPHERE,
    ARTIKEY_WINGS,
    ARTIKEY_TORCH,
    ARTIKEY_MORPH,
    NUM_ARTIKEYS
};

// The names in the configuration keys "key_arti_NAME" and "mouseb_arti_NAME".
extern const char *const artikey_names[NUM_ARTIKEYS];
extern int key_arti[NUM_ARTIKEYS];
extern int key_arti2[NUM_ARTIKEYS];
extern int mouseb_arti[NUM_ARTIKEYS];
extern int mouseb_arti2[NUM_ARTIKEYS];

// ---- Messages ----

extern int key_message_refresh, key_message_refresh2;

// ---- Chat: a message to one of the eight players ----

constexpr int NUM_MSGPLAYER_KEYS = 8;
extern int key_multi_msgplayer[NUM_MSGPLAYER_KEYS];
extern int key_multi_msgplayer2[NUM_MSGPLAYER_KEYS];

// ---- Mouse buttons (-1 none) ----

extern int mousebjump, mousebjump2;
extern int mousebinvleft, mousebinvleft2;
extern int mousebinvright, mousebinvright2;
extern int mousebuseartifact, mousebuseartifact2;

// ---- Gamepad buttons (-1 none) ----

extern int joybjump;
extern int joybflyup;
extern int joybflydown;
extern int joybflycenter;
extern int joybinvleft;
extern int joybinvright;
extern int joybuseartifact;

// ---- Input settings ----

// always_run, which the weapon code reads too: p_game.h, included above.
extern int ctrl_noartiskip;      // the speed control does not move the inventory cursor

// Whether key is bound to a control the player uses in a level: the
// shared ones (the first four weapon keys), looking, flying, jumping, the
// inventory and artifact keys and the message recall. A chat key bound to
// the same key gives way to it.
bool G_IsPlayKey(int key);
