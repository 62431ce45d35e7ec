// Mirel tic commands: keys, mouse and gamepad turned into movement,
// turning, looking, flying, artifacts and buttons, with the rounding
// remainders carried into later tics, the builder's own toggle keys and
// the free spectator camera.
// Depends on: the controls, the input state, the tic loop, the player and
// map-object records, the game flow, the menus, chat, the message slot,
// game sound, mouse acceleration, the shared command arithmetic, the angle
// tables.

#include "g_ticcmd.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "ct_chat.h"
#include "ct_message.h"
#include "d_args.h"
#include "d_loop.h"
#include "d_net.h"
#include "d_player.h"
#include "d_settings.h"
#include "g_controls.h"
#include "g_demo.h"
#include "g_game.h"
#include "i_cmdmath.h"
#include "i_input.h"
#include "mn_menu.h"
#include "p_mobj.h"
#include "r_main.h"
#include "s_sound.h"
#include "sb_bar.h"

// ---- Tables ----

const int forwardmove[NUM_MOVE_CLASSES][2] = {{29, 60}, {25, 50}, {22, 46}, {24, 49}, {0, 0}};
// Rows follow the player class, columns the speed flag: 0 walking, 1 running. Class 1 running
// sideways, for example, gets 40.
const int sidemove_original[NUM_MOVE_CLASSES][2] = {{27, 59}, {24, 40}, {21, 37}, {23, 39}, {0, 0}};
// The builder reads side steps through this pointer, so pointing it at another table changes them
// without touching the original.
const int (*sidemove)[2] = sidemove_original;
// Indexed by the speed flag (walk, run) or by SLOWTURN. 65536 units make a full circle, so 640 is
// about 3.5 degrees per command.
const int angleturn[3] = {640, 1280, 320};

// When set, the turn sent is a multiple of 256, as only its high byte is kept.
int32_t lowres_turn;
// With lowres_turn, rounds the turn to the nearest step and carries the remainder; otherwise the
// low byte is simply cut off.
int shortticfix;

// ---- Input state ----

int32_t gamekeydown[NUMGAMEKEYS];
// One word longer than the button count: word 0 is the guard that button number -1 reads through
// mousebuttons.
int32_t mousearray[NUM_MOUSE_BUTTONS + 1];
// Shifted by one like mousearray but without a pointer that hides it, so button b is latched at b
// + 1. A latched button counts as down even when no longer held, until the next command is built.
int32_t mousebutton_latch_array[NUM_MOUSE_BUTTONS + 1];
int32_t joyarray[NUM_JOY_BUTTONS + 1];
int32_t *const mousebuttons = &mousearray[1];
int32_t *const joybuttons = &joyarray[1];
int32_t mousex;
int32_t mousey;
int32_t joyxmove;
int32_t joyymove;
int32_t joystrafemove;
int32_t joylook;
int32_t next_weapon;
// Armed at 1. UseArtifact drops it to 0 so that a held control does not use an artifact in every
// command.
int32_t usearti = 1;
int32_t sendpause;
int32_t testcontrols_mousespeed;

int32_t inventoryTics;

// Gathers mouse turn and look between commands. G_BuildTiccmd copies it into the new command, then
// zeroes it.
ticcmd_t basecmd;
// New remainders are written here but read from prevcarry, which takes them over at the end of a
// build. The turn can therefore be worked out several times within one command, each time from the
// same starting remainder.
carry_t carry;
carry_t prevcarry;
int32_t turnheld;
int32_t lookheld;

int32_t xom_camzspeed;

// Key turns and look keys start slowly for this many tics.
static constexpr int SLOWTURNTICS = 6;
static constexpr int SLOWTURN = 2;  // index of the slow turn in angleturn
// The switch sound of toggles, at full volume.
static constexpr int SFX_TOGGLE = 43;

// Double-click state of the forward button and of the strafe button.
static int32_t dclickstate;
static int32_t dclicktime;
static int32_t dclicks;
static int32_t dclickstate2;
static int32_t dclicktime2;
static int32_t dclicks2;

// ---- Reading the input state ----

bool G_KeyDown(int key)
{
    // The range check comes first, so a control bound to no valid key reads as up instead of
    // indexing outside the array.
    return key >= 0 && key < NUMGAMEKEYS && gamekeydown[key] != 0;
}

// Button numbers outside -1..count-1 never count; -1 reads the guard word.
static bool MouseHeld(int button)
{
    return button >= -1 && button < NUM_MOUSE_BUTTONS && mousebuttons[button] != 0;
}

static bool MouseDown(int button)
{
    return button >= -1 && button < NUM_MOUSE_BUTTONS &&
           (mousebuttons[button] != 0 || mousebutton_latch_array[button + 1] != 0);
}

int mouse_buttons(int a, int b)
{
    return MouseDown(a) || MouseDown(b);
}

bool G_JoyButtonDown(int button)
{
    return button >= -1 && button < NUM_JOY_BUTTONS && joybuttons[button] != 0;
}

static bool KeyPair(int key, int key2)
{
    return G_KeyDown(key) || G_KeyDown(key2);
}

static void ClearKey(int key)
{
    if (key >= 0 && key < NUMGAMEKEYS)
    {
        gamekeydown[key] = 0;
    }
}

static void ClearMouse(int button)
{
    // Starts at 0, unlike the readers, so the guard word is not written through here. The latch is
    // left alone; the end of the build clears it.
    if (button >= 0 && button < NUM_MOUSE_BUTTONS)
    {
        mousebuttons[button] = 0;
    }
}

int speedkeydown()
{
    return KeyPair(key_speed, key_speed2) || mouse_buttons(mousebspeed, mousebspeed2) ||
           G_JoyButtonDown(joybspeed);
}

static bool MenuOpen()
{
    return MenuActive || askforquit;
}

// ---- Arithmetic ----

static int ScaleAxis(int axis, int sensitivity)
{
    // The result is a 16.16 fraction held within -1.0 to 1.0. At sensitivity 10 an axis of 32768
    // stays 32768, half of the full step; at 20 an axis of 50000 gives 100000 and is cut to 65536.
    // The product is taken in 64 bits so it cannot overflow.
    return I_ClampInt64(static_cast<int64_t>(axis) * sensitivity / 10, -65536, 65536);
}

// ---- Per-frame preparation ----

void G_PrepTiccmd()
{
    const bool strafe = KeyPair(key_strafe, key_strafe2) || mouse_buttons(mousebstrafe, mousebstrafe2);

    // A net game runs on behind the menu, so mouse motion made in the menu is thrown away rather
    // than turning the player.
    if (netgame && MenuOpen())
    {
        mousex = 0;
        mousey = 0;
        return;
    }

    // While strafing, mousex is left untouched here, because G_BuildTiccmd turns it into sideways
    // movement.
    if (!strafe && !G_JoyButtonDown(joybstrafe) && mousex != 0)
    {
        // Sensitivity 0 needs its own case, since the added 5 would still turn the view. At
        // sensitivity 5 an accelerated motion of 10 gives 10 * 10 * 8 / 10 = 80 units.
        const double amount =
            mouseSensitivity == 0 ? 0.0 : (mouseSensitivity + 5) * I_AccelerateMouse(mousex) * 8 / 10;
        // rawangle sums all motion since the last command, and the turn below is derived from that
        // sum. That is why basecmd.angleturn is assigned and not added to.
        localview.rawangle -= amount;
        const double c = localview.rawangle + prevcarry.turn;
        // Less than half a 256 step would round to no turn at all, so the whole amount waits in
        // the carry and the view does not move ahead of the command.
        if (lowres_turn && std::fabs(c) < 128)
        {
            carry.turn = c;
            basecmd.angleturn = 0;
            localview.angleoffset = 0;
        }
        else
        {
            // The command takes whole units and the fraction is carried: 80.4 sends 80 and keeps
            // 0.4.
            const int t = I_RoundToInt(c);
            carry.turn = c - t;
            basecmd.angleturn = I_Low16(t);
            // Moves the 16-bit turn to the top of a 32-bit angle, so the view can show it before
            // the command runs. Unsigned arithmetic keeps the shift and the negation well defined
            // for negative turns.
            const uint32_t offset = static_cast<uint32_t>(t) << 16;
            localview.angleoffset = static_cast<int32_t>(gp_flip_levels ? 0u - offset : offset);
        }
        // The motion is used up here; left in place, the next call would add it to rawangle again.
        mousex = 0;
    }

    if (!netgame && MenuOpen())
    {
        return;
    }

    // Without mouse look mousey is kept, and the builder may turn it into forward movement.
    if (mousey != 0 && mouse_look)
    {
        double v = mouse_sensitivity_y == 0 ? 0.0
                                            : (mouse_sensitivity_y + 5) * I_AccelerateMouseY(mousey) * 2 / 10;
        v = mouse_y_invert ? prevcarry.look - v : prevcarry.look + v;
        const int16_t c = I_Low16(I_RoundToInt(v));
        carry.look = v - c;
        // A spectator's mouse tilts only the camera; the player's own view stays where it was.
        if (!xom_spectating)
        {
            basecmd.lookdir = static_cast<int32_t>(static_cast<uint32_t>(basecmd.lookdir) + c);
            basecmd.lookdir_fine = static_cast<int32_t>(static_cast<uint32_t>(basecmd.lookdir_fine) + c);
        }
        XOM_camera_lookdir = I_ClampInt64(static_cast<int64_t>(XOM_camera_lookdir) + c, -880, 720);
        mousey = 0;
    }
}

// ---- Pieces of the builder ----

static void ToggleSound(const char *message)
{
    // Only the sound depends on the volume and drawing settings; the message is set either way.
    if (sfxVolume != 0 && !nodrawers)
    {
        S_StartSound(nullptr, SFX_TOGGLE);
    }
    CT_SetMessage(&players[consoleplayer], message);
}

// The builder's toggle keys; returns the default look step of this
// command (-8 just after mouse look was switched off).
static int RunToggles(int &keyturn)
{
    int default_look = 0;
    if (KeyPair(key_autorun, key_autorun2))
    {
        always_run = !always_run;
        ToggleSound(always_run ? "ALWAYS RUN ON" : "ALWAYS RUN OFF");
        // Both bindings are cleared after a toggle, or a held key would flip the setting again in
        // the next command. The other toggles do the same.
        ClearKey(key_autorun);
        ClearKey(key_autorun2);
    }
    if (KeyPair(key_mouse_look, key_mouse_look2))
    {
        mouse_look = !mouse_look;
        if (!mouse_look)
        {
            // The camera's tilt is remembered before it is centred.
            XOM_camera_oldlookdir = XOM_camera_lookdir;
            XOM_camera_lookdir = LOOK_CENTER;
            default_look = LOOK_CENTER;
        }
        ToggleSound(mouse_look ? "MOUSE LOOK ON" : "MOUSE LOOK OFF");
        ClearKey(key_mouse_look);
        ClearKey(key_mouse_look2);
    }
    if (KeyPair(key_novert, key_novert2))
    {
        mouse_novert = !mouse_novert;
        ToggleSound(mouse_novert ? "VERTICAL MOUSE MOVEMENT OFF" : "VERTICAL MOUSE MOVEMENT ON");
        ClearKey(key_novert);
        ClearKey(key_novert2);
    }
    if (KeyPair(key_180turn, key_180turn2))
    {
        ClearKey(key_180turn);
        ClearKey(key_180turn2);
        // Half a circle in 16-bit angle units. It is assigned, not added, so this must run before
        // the turn keys add their steps to keyturn.
        keyturn = 0x8000;
    }
    return default_look;
}

static bool ValidSlot(int slot)
{
    return slot >= 0 && slot < NUMINVENTORYSLOTS;
}

static int32_t SlotType(const player_t *p, int slot)
{
    // An index outside the inventory reads as type 0, the same as an empty slot, so callers need
    // no check of their own.
    return ValidSlot(slot) ? p->inventory[slot].type : 0;
}

// The use-artifact control: with the run key and artiskip it steps the
// selection back; with the bar open it closes it on the selection;
// otherwise it uses the selection once per press.
static void UseArtifact(ticcmd_t *c, player_t *p)
{
    if (KeyPair(key_speed, key_speed2) && artiskip)
    {
        if (SlotType(p, inv_ptr) == 0)
        {
            return;
        }
        --inv_ptr;
        ClearKey(key_useartifact);
        ClearKey(key_useartifact2);
        if (joybuseartifact >= 0 && joybuseartifact < NUM_JOY_BUTTONS)
        {
            joybuttons[joybuseartifact] = 0;
        }
        ClearMouse(mousebuseartifact);
        ClearMouse(mousebuseartifact2);
        // curpos is the cursor's place among the bar's positions 0 to 6, while inv_ptr is the slot
        // itself. The cursor moves left only near the start of the list. Stepping back from slot 0
        // wraps to the last one: with 10 slots inv_ptr becomes 9 and curpos 6, with 3 slots both
        // become 2.
        if (inv_ptr <= 5)
        {
            if (--curpos < 0)
            {
                curpos = 0;
            }
            if (inv_ptr < 0)
            {
                inv_ptr = p->inventory_slots - 1;
                curpos = inv_ptr > 6 ? 6 : inv_ptr;
            }
        }
        p->ready_artifact = SlotType(p, inv_ptr);
    }
    else if (inventory)
    {
        inventory = 0;
        // The press that closes the bar is spent, so holding it on does not also use the artifact
        // just selected.
        usearti = 0;
        p->ready_artifact = SlotType(p, inv_ptr);
        c->arti = 0;
    }
    else if (usearti)
    {
        usearti = 0;
        // The artifact number shares its byte with the jump and suicide flags, hence the mask.
        c->arti |= static_cast<uint8_t>(SlotType(p, inv_ptr) & AFLAG_MASK);
    }
}

struct artikey_row_t
{
    artikey_t key;
    uint8_t arti;
    int condition;  // 0 none, 1 health below 100, 2 not invulnerable
};

// The order is the priority: when several keys are down, the first row whose condition holds wins.
static constexpr artikey_row_t artikey_rows[] = {
    {ARTIKEY_ALL, 33, 0},          {ARTIKEY_HEALTH, 2, 1},     {ARTIKEY_POISONBAG, 10, 0},
    {ARTIKEY_BLASTRADIUS, 9, 0},   {ARTIKEY_TELEPORT, 15, 0},  {ARTIKEY_TELEPORTOTHER, 11, 0},
    {ARTIKEY_EGG, 7, 0},           {ARTIKEY_INVULNERABILITY, 1, 2}, {ARTIKEY_URN, 3, 1},
    {ARTIKEY_WINGS, 8, 0},         {ARTIKEY_SERVANT, 5, 0},    {ARTIKEY_BRACERS, 14, 0},
    {ARTIKEY_BOOTS, 12, 0},        {ARTIKEY_TORCH, 6, 0},      {ARTIKEY_KRATER, 13, 0},
    {ARTIKEY_INCANT, 4, 0},
};

static void ArtifactKeys(ticcmd_t *c, const player_t *p)
{
    for (const artikey_row_t &row : artikey_rows)
    {
        // One artifact per command. The jump and suicide flags sit in the same byte and also count
        // as set, so in such a command these keys are not looked at and stay pending while held.
        if (c->arti != 0)
        {
            return;
        }
        const int k = row.key;
        if (!KeyPair(key_arti[k], key_arti2[k]) && !mouse_buttons(mouseb_arti[k], mouseb_arti2[k]))
        {
            continue;
        }
        // A row whose condition fails is passed over without clearing its key, so a healing key
        // still held acts once health drops below 100. Without a map object the health rows are
        // skipped too.
        if (row.condition == 1 && (p->mo == nullptr || p->mo->health >= 100))
        {
            continue;
        }
        if (row.condition == 2 && p->powers[pw_invulnerability] != 0)
        {
            continue;
        }
        c->arti = row.arti;
        ClearKey(key_arti[k]);
        ClearKey(key_arti2[k]);
        ClearMouse(mouseb_arti[k]);
        ClearMouse(mouseb_arti2[k]);
        return;
    }
}

// Weapon cycling through the owned weapons, or the weapon keys.
static void WeaponChange(ticcmd_t *c, const player_t *p)
{
    if (gamestate == GS_LEVEL && p->morph_tics == 0 && next_weapon != 0)
    {
        // Starting from a change already pending lets quick repeated steps move on instead of
        // asking for the same weapon twice.
        int start = p->pending_weapon == WP_NOCHANGE ? p->ready_weapon : p->pending_weapon;
        if (start < 0 || start >= NUMWEAPONS)
        {
            start = 0;
        }
        // Stepping back adds NUMWEAPONS - 1, so the remainder never goes negative: with four
        // weapons, 1 goes to (1 + 3) % 4 = 0.
        const int step = next_weapon > 0 ? 1 : NUMWEAPONS - 1;
        int i = start;
        do
        {
            // The search stops after one full round, so it ends even if no other weapon is owned;
            // the command then asks for the starting weapon.
            i = (i + step) % NUMWEAPONS;
        } while (i != start && !p->weapon_owned[i]);
        c->buttons |= static_cast<uint8_t>(BT_CHANGE | (i << BT_WEAPONSHIFT));
    }
    else
    {
        const int keys[NUMWEAPONS][2] = {
            {key_weapon1, key_weapon1_2},
            {key_weapon2, key_weapon2_2},
            {key_weapon3, key_weapon3_2},
            {key_weapon4, key_weapon4_2},
        };
        for (int i = 0; i < NUMWEAPONS; ++i)
        {
            if (KeyPair(keys[i][0], keys[i][1]))
            {
                c->buttons |= static_cast<uint8_t>(BT_CHANGE | (i << BT_WEAPONSHIFT));
                break;
            }
        }
    }
    // Cleared on either path, so a step asked for while morphed or outside a level is dropped and
    // not kept for later.
    next_weapon = 0;
}

// Sideways thrust or turn from a gamepad axis without analog input: the
// full step by the sign of the axis.
static int BySign(int axis, int step)
{
    return axis > 0 ? step : axis < 0 ? -step : 0;
}

// ---- The command ----

void G_BuildTiccmd(ticcmd_t *cmd, int maketic)
{
    player_t *p = &players[consoleplayer];
    // An unknown class falls back to row 0, since cls indexes the movement tables and the limit
    // below.
    int cls = p->player_class;
    if (cls < 0 || cls >= NUM_MOVE_CLASSES)
    {
        cls = 0;
    }

    // Folds in motion that arrived since the last preparation; it has to run before basecmd is
    // copied and zeroed.
    G_PrepTiccmd();

    int camera_turn = 0;
    // The player's command starts empty and the prepared mouse turn is set aside for the camera.
    if (xom_spectating)
    {
        memset(cmd, 0, sizeof(*cmd));
        camera_turn = basecmd.angleturn;
    }
    else
    {
        *cmd = basecmd;
    }
    memset(&basecmd, 0, sizeof(basecmd));

    // Filled in before the menu return below, so even a command with no input carries the check
    // value for its tic.
    cmd->consistancy = consistancy[consoleplayer][static_cast<unsigned>(maketic) % BACKUPTICS];

    if (netgame && MenuOpen())
    {
        return;
    }

    // While spectating the command builds into a scratch copy so the world
    // sees no input; pause and save requests still go out.
    ticcmd_t scratch;
    memset(&scratch, 0, sizeof(scratch));
    ticcmd_t *c = (xom_spectating && !sendpause && !sendsave) ? &scratch : cmd;

    const bool strafe = KeyPair(key_strafe, key_strafe2) || mouse_buttons(mousebstrafe, mousebstrafe2) ||
                        G_JoyButtonDown(joybstrafe);
    // The run control inverts the always-run setting: with both on, the result is 0 and the player
    // walks.
    const int speed = (always_run != 0) ^ speedkeydown();
    xom_camzspeed = speed;

    const bool turning = KeyPair(key_right, key_right2) || KeyPair(key_left, key_left2) || joyxmove != 0;
    int tspeed = speed;
    if (turning)
    {
        turnheld += ticdup;
        // turnheld is raised before the test, so at ticdup 1 the first five commands turn by 320
        // and the sixth by 640 or 1280. This allows small corrections with a tap.
        tspeed = turnheld < SLOWTURNTICS ? SLOWTURN : speed;
    }
    else
    {
        turnheld = 0;
    }
    int lspeed = 1;
    if (KeyPair(key_lookup, key_lookup2) || KeyPair(key_lookdown, key_lookdown2))
    {
        lookheld += ticdup;
        lspeed = lookheld < SLOWTURNTICS ? 1 : 2;
    }
    else
    {
        lookheld = 0;
    }

    int keyturn = 0;
    // Must come before the turn keys, which add to the half turn it may place in keyturn.
    const int default_look = RunToggles(keyturn);

    const int fwd = forwardmove[cls][speed];
    const int sd = sidemove[cls][speed];
    int forward = 0;
    int side = 0;

    if (strafe)
    {
        // A mouse turn already in the command, prepared before the strafe control went down, holds
        // back the turn keys' side steps.
        if (c->angleturn == 0)
        {
            if (KeyPair(key_right, key_right2))
            {
                side += sd;
            }
            if (KeyPair(key_left, key_left2))
            {
                side -= sd;
            }
            if (use_analog)
            {
                joyxmove = ScaleAxis(joyxmove, joystick_move_sensitivity);
                // The axis is a 16.16 fraction of the full side step: 32768 of a step of 40 gives
                // 20.
                side += static_cast<int>((static_cast<int64_t>(sd) * joyxmove) >> 16);
            }
            else if (joystick_move_sensitivity != 0)
            {
                side += BySign(joyxmove, sd);
            }
        }
    }
    else
    {
        if (KeyPair(key_right, key_right2))
        {
            keyturn -= angleturn[tspeed];
        }
        if (KeyPair(key_left, key_left2))
        {
            keyturn += angleturn[tspeed];
        }
        if (use_analog)
        {
            const int64_t j = joyxmove;
            // A cubic curve gives fine control near the centre and keeps the full range. At
            // sensitivity 10 a full axis of 65536 stays 65536 and turns by 65536 * 5 >> 8 = 1280,
            // the running turn; half an axis gives 8192 and a turn of 160.
            const int64_t x = joystick_turn_sensitivity * ((j * ((j * j) / 65536)) / 65536) / 10;
            joyxmove = static_cast<int>(x);
            keyturn -= static_cast<int>((x * 5) >> 8);
        }
        else if (joystick_turn_sensitivity != 0)
        {
            keyturn -= BySign(joyxmove, angleturn[tspeed]);
        }
    }

    if (KeyPair(key_up, key_up2))
    {
        forward += fwd;
    }
    if (KeyPair(key_down, key_down2))
    {
        forward -= fwd;
    }
    if (use_analog)
    {
        joyymove = ScaleAxis(joyymove, joystick_move_sensitivity);
        // Subtracted because a positive axis value means backwards.
        forward -= static_cast<int>((static_cast<int64_t>(fwd) * joyymove) >> 16);
    }
    else if (joystick_move_sensitivity != 0)
    {
        forward -= BySign(joyymove, fwd);
    }

    if (KeyPair(key_straferight, key_straferight2) || mouse_buttons(mousebstraferight, mousebstraferight2) ||
        G_JoyButtonDown(joybstraferight))
    {
        side += sd;
    }
    if (KeyPair(key_strafeleft, key_strafeleft2) || mouse_buttons(mousebstrafeleft, mousebstrafeleft2) ||
        G_JoyButtonDown(joybstrafeleft))
    {
        side -= sd;
    }
    if (use_analog)
    {
        joystrafemove = ScaleAxis(joystrafemove, joystick_move_sensitivity);
        side += static_cast<int>((static_cast<int64_t>(sd) * joystrafemove) >> 16);
    }
    else if (joystick_move_sensitivity != 0)
    {
        side += BySign(joystrafemove, sd);
    }

    // Look and fly steps.
    int look = default_look;
    if (KeyPair(key_lookup, key_lookup2))
    {
        // The steps that follow are ordered by priority: down replaces up, and the centre keys,
        // tested last, replace everything before them.
        look = lspeed;
    }
    if (KeyPair(key_lookdown, key_lookdown2))
    {
        look = -lspeed;
    }
    if (use_analog)
    {
        if (joylook != 0)
        {
            joylook = ScaleAxis(joylook, joystick_look_sensitivity);
            // A scaled axis lies within -65536 to 65536, so the shift leaves a step of -2 to 2. A
            // moved stick replaces the key step.
            look = -(joylook >> 15);
        }
    }
    else if (joystick_look_sensitivity != 0)
    {
        look -= BySign(joylook, lspeed);
    }
    if (KeyPair(key_lookcenter, key_lookcenter2))
    {
        look = LOOK_CENTER;
    }
    int fly = 0;
    if (KeyPair(key_flyup, key_flyup2) || G_JoyButtonDown(joybflyup))
    {
        fly = 5;
    }
    if (KeyPair(key_flydown, key_flydown2) || G_JoyButtonDown(joybflydown))
    {
        fly = -5;
    }
    if (KeyPair(key_flycenter, key_flycenter2) || G_JoyButtonDown(joybflycenter))
    {
        fly = LOOK_CENTER;
        look = LOOK_CENTER;
    }

    if (KeyPair(key_useartifact, key_useartifact2) || mouse_buttons(mousebuseartifact, mousebuseartifact2) ||
        G_JoyButtonDown(joybuseartifact))
    {
        UseArtifact(c, p);
    }

    if (KeyPair(key_jump, key_jump2) || mouse_buttons(mousebjump, mousebjump2) || G_JoyButtonDown(joybjump))
    {
        c->arti |= AFLAG_JUMP;
    }
    if (mn_SuicideConsole)
    {
        c->arti |= AFLAG_SUICIDE;
        // Cleared at once so that the request goes out in a single command.
        mn_SuicideConsole = 0;
    }

    ArtifactKeys(c, p);

    c->chatchar = static_cast<uint8_t>(CT_DequeueChatChar());

    if (KeyPair(key_fire, key_fire2) || mouse_buttons(mousebfire, mousebfire2) || G_JoyButtonDown(joybfire))
    {
        c->buttons |= BT_ATTACK;
    }
    if (KeyPair(key_use, key_use2) || mouse_buttons(mousebuse, mousebuse2) || G_JoyButtonDown(joybuse))
    {
        c->buttons |= BT_USE;
        // A real use press restarts the forward button's click count, so it cannot help complete a
        // double click.
        dclicks = 0;
    }

    WeaponChange(c, p);

    if (KeyPair(key_message_refresh, key_message_refresh2))
    {
        // Acts on the local player directly and does not travel in the command.
        p->message_tics = MESSAGETICS;
    }

    if (mouse_buttons(mousebforward, mousebforward2))
    {
        forward += fwd;
    }
    if (mouse_buttons(mousebbackward, mousebbackward2))
    {
        forward -= fwd;
    }

    if (mouse_dclick_use)
    {
        // The second button is looked at only when the first shows no change, so both share one
        // click counter. Latches are ignored here.
        int state = MouseHeld(mousebforward);
        if (state == dclickstate)
        {
            state = MouseHeld(mousebforward2);
        }
        if (I_DoubleClick(state, dclickstate, dclicktime, dclicks, ticdup))
        {
            c->buttons |= BT_USE;
        }
        const int state2 = mouse_buttons(mousebstrafe, mousebstrafe2) || G_JoyButtonDown(joybstrafe);
        if (I_DoubleClick(state2, dclickstate2, dclicktime2, dclicks2, ticdup))
        {
            c->buttons |= BT_USE;
        }
    }

    // Horizontal motion left over (only while strafing).
    if (strafe)
    {
        // G_PrepTiccmd left this motion unused because strafing was on.
        side += static_cast<int>(2 * static_cast<int64_t>(mousex));
    }
    else
    {
        c->angleturn = I_Low16(c->angleturn + 2 * static_cast<int64_t>(std::lround(mousex / 2.0)));
    }
    if (c->angleturn == 0)
    {
        testcontrols_mousespeed = 0;
    }

    // Key and gamepad turn joined with the mouse turn, rounded once.
    const int mouse_turn = c->angleturn;
    if (keyturn != 0)
    {
        // While spectating the command holds no mouse turn, so it is taken from rawangle instead,
        // and the player's carry is left alone.
        const double x = xom_spectating ? keyturn + localview.rawangle + prevcarry.turn
                                        : static_cast<double>(keyturn) + mouse_turn + prevcarry.turn;
        int16_t t;
        if (lowres_turn && std::fabs(x) < 128)
        {
            t = 0;
            if (!xom_spectating)
            {
                carry.turn = x;
            }
        }
        else
        {
            const int n = I_RoundToInt(x);
            t = I_Low16(n);
            if (!xom_spectating)
            {
                carry.turn = x - n;
            }
        }
        c->angleturn = t;
        if (xom_spectating)
        {
            camera_turn = t;
        }
        // Only the key and gamepad share goes to the view here; the mouse share was already given
        // to it through angleoffset.
        const int tic = t - mouse_turn;
        localview.ticangleturn = I_Low16(gp_flip_levels ? -tic : tic);
    }

    // Mouse look in whole units, or folded into the look step where the
    // whole-unit fields cannot travel.
    if (c->lookdir != 0)
    {
        if (lowres_turn || demorecording || netgame)
        {
            if (look != LOOK_CENTER)
            {
                // The look step has room for little, so motion is divided by 16 and held to two
                // steps: 20 adds 1, 40 adds 2, and less than 16 adds nothing. A centre request is
                // left as it is.
                look = I_ClampInt64(static_cast<int64_t>(look) + c->lookdir / 16, -2, 2);
            }
            c->lookdir = 0;
            c->lookdir_fine = 0;
        }
        else
        {
            const int64_t v = c->lookdir;
            // Divides by 8 rounding away from zero, so the smallest motion still counts: 1 gives
            // 1, 9 gives 2, -1 gives -1. lookdir_fine keeps the undivided value.
            c->lookdir = static_cast<int32_t>(v > 0 ? (v + 7) / 8 : (v - 7) / 8);
        }
    }
    if (c->lookdir == 0 && !mouse_novert)
    {
        const double f = mousey + prevcarry.forward;
        const int n = I_RoundToInt(f);
        carry.forward = f - n;
        forward = static_cast<int>(static_cast<int64_t>(forward) + n);
    }

    // Cleared even where nothing used it, so motion ignored by this command does not surface in a
    // later one.
    mousex = 0;
    mousey = 0;

    // Keys, mouse and gamepad may all have added steps. The limit applies before the speed power,
    // which may then exceed it: 60 becomes 90.
    const int limit = MaxPlayerMove[cls];
    forward = forward > limit ? limit : forward < -limit ? -limit : forward;
    side = side > limit ? limit : side < -limit ? -limit : side;
    if (p->powers[pw_speed] && !p->morph_tics)
    {
        forward = forward * 3 >> 1;
        side = side * 3 >> 1;
    }
    c->forwardmove = I_Low8(c->forwardmove + forward);
    c->sidemove = I_Low8(c->sidemove + side);

    // Must follow the last write to carry and come before the low-resolution rounding, which adds
    // its own remainder straight to prevcarry.
    prevcarry = carry;
    localview.rawangle = 0;
    localview.angleoffset = 0;
    memset(mousebutton_latch_array, 0, sizeof(mousebutton_latch_array));

    const int look_bits = p->player_state == PST_LIVE ? (look & 15) : 0;
    // Look fills the low four bits and fly the high four, as two's complement: look -2 and fly 5
    // pack to 0x5E. A player who is not alive sends no look step, but fly still goes out.
    c->lookfly = static_cast<uint8_t>(look_bits | ((fly & 15) << 4));

    if (sendpause)
    {
        sendpause = 0;
        // Replaces all buttons, since BT_SPECIAL gives the remaining bits another meaning; attack
        // and use are dropped from this command.
        c->buttons = BT_SPECIAL | BTS_PAUSE;
    }
    if (sendsave)
    {
        sendsave = 0;
        c->buttons = static_cast<uint8_t>(BT_SPECIAL | BTS_SAVEGAME | ((savegameslot << BTS_SAVESHIFT) & BTS_SAVEMASK));
    }

    // Mirroring comes after all the sums, so everything above works in unmirrored directions.
    int mouse_turn_flipped = mouse_turn;
    if (gp_flip_levels)
    {
        c->sidemove = I_Low8(-static_cast<int>(c->sidemove));
        c->angleturn = I_Low16(-static_cast<int>(c->angleturn));
        mouse_turn_flipped = -mouse_turn;
        camera_turn = -camera_turn;
    }

    if (lowres_turn)
    {
        const int old = c->angleturn;
        if (shortticfix)
        {
            // Rounds to the nearest multiple of 256: 300 gives 256 and leaves 44 for the next
            // command, while -100 gives 0 and leaves -100.
            const int16_t r = static_cast<int16_t>(static_cast<uint16_t>(old + 128) & 0xFF00);
            c->angleturn = r;
            if (keyturn != 0)
            {
                // The view's share is worked out again from the rounded turn, or it would show a
                // turn the command does not make.
                localview.ticangleturn = I_Low16(r - mouse_turn_flipped);
            }
            // The carry is kept in unmirrored terms, so the remainder changes sign on flipped
            // levels.
            prevcarry.turn += gp_flip_levels ? (r - old) : (old - r);
        }
        else
        {
            c->angleturn = static_cast<int16_t>(static_cast<uint16_t>(old) & 0xFF00);
        }
    }

    if (xom_spectating && !MenuOpen())
    {
        // The 16-bit turn is moved to the top of the 32-bit angle, where wrapping round the circle
        // is harmless.
        XOM_camera_ang += static_cast<angle_t>(camera_turn) << 16;
        const unsigned fine = XOM_camera_ang >> ANGLETOFINESHIFT;
        // The side direction lies a quarter circle to the right of the view.
        const unsigned fine_side = (XOM_camera_ang - ANG90) >> ANGLETOFINESHIFT;
        const int64_t f = scratch.forwardmove;
        const int64_t s = scratch.sidemove;
        // The sine tables are in 16.16, so thrust times table value is already a map distance.
        // Halved, a forward step of 50 moves the camera 25 map units. The sums run in 64 bits, and
        // the positions are added unsigned so that they wrap.
        const int64_t dx = (f * finecosine[fine] + s * finecosine[fine_side]) / 2;
        const int64_t dy = (f * finesine[fine] + s * finesine[fine_side]) / 2;
        XOM_camera_x = static_cast<fixed_t>(static_cast<uint32_t>(XOM_camera_x) + static_cast<uint32_t>(dx));
        XOM_camera_y = static_cast<fixed_t>(static_cast<uint32_t>(XOM_camera_y) + static_cast<uint32_t>(dy));
    }
}

void G_ClearInput()
{
    // Everything that outlasts a single command is reset, so a key held or a turn left over from
    // before cannot act on what follows.
    memset(gamekeydown, 0, sizeof(gamekeydown));
    memset(mousearray, 0, sizeof(mousearray));
    memset(mousebutton_latch_array, 0, sizeof(mousebutton_latch_array));
    memset(joyarray, 0, sizeof(joyarray));
    mousex = mousey = 0;
    joyxmove = joyymove = joystrafemove = joylook = 0;
    memset(&carry, 0, sizeof(carry));
    memset(&prevcarry, 0, sizeof(prevcarry));
    memset(&localview, 0, sizeof(localview));
    memset(&basecmd, 0, sizeof(basecmd));
    sendpause = sendsave = 0;
    SavePreviewCache.resends = 0;
    next_weapon = 0;
    // Set to 1, not 0: the use-artifact control has to be armed for its next press.
    usearti = 1;
    turnheld = lookheld = 0;
    dclickstate = dclicktime = dclicks = 0;
    dclickstate2 = dclicktime2 = dclicks2 = 0;
}
