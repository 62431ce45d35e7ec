// The Mirel engine's own controls with their default bindings.
// Depends on: the engine's key codes.

#include "g_controls.h"

#include <initializer_list>

#include "d_player.h"
#include "i_input.h"

// ---- Movement and actions ----

int key_lookup = KEY_PGDN, key_lookup2 = 0;
int key_lookdown = KEY_DEL, key_lookdown2 = 0;
int key_lookcenter = KEY_END, key_lookcenter2 = 0;
int key_flyup = KEY_PGUP, key_flyup2 = 0;
int key_flydown = KEY_INS, key_flydown2 = 0;
int key_flycenter = KEY_HOME, key_flycenter2 = 0;
int key_jump = '/', key_jump2 = 0;
int key_invleft = '[', key_invleft2 = 0;
int key_invright = ']', key_invright2 = 0;
int key_useartifact = KEY_ENTER, key_useartifact2 = 0;

// ---- Artifacts ----

const char *const artikey_names[NUM_ARTIKEYS] = {
    "all",      "health",      "poisonbag",    "blastradius", "teleport", "teleportother",
    "egg",      "invulnerability", "servant",  "bracers",     "boots",    "krater",
    "incant",   "quartz",      "urn",          "bomb",        "tome",     "ring",
    "chaosdevice", "shadowsphere", "wings",    "torch",       "morph",
};

// In the order of artikey_t; the other artifacts have no key by default.
int key_arti[NUM_ARTIKEYS] = {
    KEY_BACKSPACE,  // all
    '\\',           // health
    '0',            // poisonbag
    '9',            // blastradius
    '8',            // teleport
    '7',            // teleportother
    '6',            // egg
    '5',            // invulnerability
    0, 0, 0, 0, 0, 0, 0, 0,  // servant .. bomb
    KEY_BACKSPACE,  // tome
    0, 0, 0, 0, 0, 0,        // ring .. morph
};
int key_arti2[NUM_ARTIKEYS];
int mouseb_arti[NUM_ARTIKEYS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                 -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int mouseb_arti2[NUM_ARTIKEYS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// ---- Messages ----

// Enter uses the selected artifact here, so it does not repeat messages.
int key_message_refresh = 0, key_message_refresh2 = 0;

// ---- Chat ----

// The binding step gives the first keys their defaults.
int key_multi_msgplayer[NUM_MSGPLAYER_KEYS];
int key_multi_msgplayer2[NUM_MSGPLAYER_KEYS];

// ---- Mouse buttons ----

int mousebjump = -1, mousebjump2 = -1;
int mousebinvleft = -1, mousebinvleft2 = -1;
int mousebinvright = -1, mousebinvright2 = -1;
int mousebuseartifact = -1, mousebuseartifact2 = -1;

// ---- Gamepad buttons ----

int joybjump = 8;
int joybflyup = -1;
int joybflydown = -1;
int joybflycenter = -1;
int joybinvleft = -1;
int joybinvright = -1;
int joybuseartifact = -1;

// ---- Input settings ----

int always_run = 1;
int ctrl_noartiskip = 0;

// ---- Keys the chat gives way to ----

bool G_IsPlayKey(int key)
{
    if (key == 0)
    {
        return false;
    }
    if (M_IsSharedPlayKey(key, NUMWEAPONS))
    {
        return true;
    }
    for (int k = 0; k < NUM_ARTIKEYS; ++k)
    {
        if (key == key_arti[k] || key == key_arti2[k])
        {
            return true;
        }
    }
    for (const int binding : {key_lookup,      key_lookup2,       key_lookdown,     key_lookdown2,
                              key_lookcenter,  key_lookcenter2,   key_flyup,        key_flyup2,
                              key_flydown,     key_flydown2,      key_flycenter,    key_flycenter2,
                              key_jump,        key_jump2,         key_invleft,      key_invleft2,
                              key_invright,    key_invright2,     key_useartifact,  key_useartifact2,
                              key_message_refresh, key_message_refresh2})
    {
        if (key == binding)
        {
            return true;
        }
    }
    return false;
}
