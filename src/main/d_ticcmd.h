// The tic command: everything one player asks of the simulation for one tic.
// The same 24-byte record travels through the tic loop's buffer, the network
// and demos in both engines, so its layout is fixed; each game core fills
// the fields it uses and leaves the rest 0.
#pragma once

#include <cstddef>
#include <cstdint>

struct ticcmd_t
{
    int8_t forwardmove;    // forward thrust, negative backwards
    int8_t sidemove;       // sideways thrust, positive to the right
    int16_t angleturn;     // turn, added to the angle shifted left by 16
    uint8_t chatchar;      // one byte of the chat stream, 0 = none
    uint8_t buttons;       // BT_* bits below
    uint8_t consistancy;   // network consistency check byte
    uint8_t buttons2;      // second buttons byte
    int32_t inventory;     // inventory request
    uint8_t lookfly;       // low 4 bits look, high 4 bits fly
    uint8_t arti;          // artifact, suicide and jump requests
    int32_t lookdir;       // change of the vertical look in this tic
    int32_t lookdir_fine;  // the same in eighths of a look unit; 0 where unused
};

static_assert(sizeof(ticcmd_t) == 24);
static_assert(offsetof(ticcmd_t, sidemove) == 1);
static_assert(offsetof(ticcmd_t, angleturn) == 2);
static_assert(offsetof(ticcmd_t, chatchar) == 4);
static_assert(offsetof(ticcmd_t, buttons) == 5);
static_assert(offsetof(ticcmd_t, consistancy) == 6);
static_assert(offsetof(ticcmd_t, buttons2) == 7);
static_assert(offsetof(ticcmd_t, inventory) == 8);
static_assert(offsetof(ticcmd_t, lookfly) == 12);
static_assert(offsetof(ticcmd_t, arti) == 13);
static_assert(offsetof(ticcmd_t, lookdir) == 16);
static_assert(offsetof(ticcmd_t, lookdir_fine) == 20);

// Button bits shared by both engines. The weapon and save-slot fields that
// follow BT_CHANGE and BTS_SAVEGAME differ in width between the engines and
// belong to each game core.
enum : uint8_t
{
    BT_ATTACK = 1,
    BT_USE = 2,
    BT_CHANGE = 4,         // change weapon; the slot follows from bit 3
    BT_WEAPONSHIFT = 3,

    BT_SPECIAL = 0x80,     // special command; the other bits are no buttons
    BT_SPECIALMASK = 3,    // kind of special command
    BTS_PAUSE = 1,
    BTS_SAVEGAME = 2,      // save; the slot follows from bit 2
    BTS_SAVESHIFT = 2,
};
