// Tic commands of the local player: keys, mouse and gamepad turned into
// movement, turning, looking and buttons, with the rounding remainders
// carried into later tics.
// Depends on: the controls, the input state, the game core's globals, the
// player record, the message line, game sound, the sky centre rule, mouse
// acceleration, the shared command arithmetic, the angle tables.

#include "g_ticcmd.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "ct_chat.h"
#include "d_display.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "d_player.h"
#include "g_controls.h"
#include "g_game.h"
#include "i_cmdmath.h"
#include "i_input.h"
#include "info.h"
#include "p_setup.h"
#include "s_sound.h"
#include "sounds.h"

// ---- Tables ----

int forwardmove[2] = {25, 50};
int sidemove_original[2] = {24, 40};
int *sidemove = sidemove_original;
int angleturn[3] = {640, 1280, 320};

int lowres_turn;

// ---- Input state ----

bool gamekeydown[NUMKEYS];

// Index 0 of each array is the slot of the binding -1.
static bool mousearray[MAX_MOUSE_BUTTONS + 1];
static bool mouselatcharray[MAX_MOUSE_BUTTONS + 1];
static bool joyarray[MAX_JOY_BUTTONS + 1];
// The pointer starts at element 1 of the array, so index -1 lands on element 0 and a control bound
// to -1 can be read without a special case. The valid range is therefore -1 to MAX_MOUSE_BUTTONS -
// 1.
bool *const mousebuttons = &mousearray[1];
bool *const mousebutton_latch = &mouselatcharray[1];
bool *const joybuttons = &joyarray[1];

int mousex;
int mousey;
int joyxmove;
int joyymove;
int joystrafemove;
int next_weapon;
int sendpause;
int sendsave;

ticcmd_t basecmd;
// Two copies are needed because G_PrepTiccmd can run several times between commands. It adds
// prevcarry.turn, the remainder as of the last command, to the whole motion gathered since then,
// and writes the new remainder to carry. Adding carry itself would count the same fraction again
// on the next frame.
carry_t carry;
carry_t prevcarry;
localview_t localview;
int turnheld;
int xom_camzspeed;
int testcontrols_mousespeed;

// Key turns start slowly for this many tics.
static constexpr int SLOWTURNTICS = 6;
// Index of the slow turn in angleturn.
static constexpr int SLOWTURN = 2;
// The power that lets the fist be chosen while the chainsaw is owned.
static constexpr int STRENGTH_POWER = 1;

// Double-click state of the forward button and of the strafe button.
static int dclickstate;
static int dclicktime;
static int dclicks;
static int dclickstate2;
static int dclicktime2;
static int dclicks2;

// ---- Reading the input state ----

bool G_KeyDown(int key)
{
    return key >= 0 && key < NUMKEYS && gamekeydown[key];
}

bool G_MouseButtonDown(int button)
{
    // The latch makes a press count even if the button went up again before the command was built.
    // G_BuildTiccmd clears the latches once it has read them.
    return button >= -1 && button < MAX_MOUSE_BUTTONS &&
           (mousebuttons[button] || mousebutton_latch[button]);
}

static bool MouseButtonHeld(int button)
{
    // Leaves the latch out, so the double-click test on the forward buttons sees the button's
    // present state and not a press that has already ended.
    return button >= -1 && button < MAX_MOUSE_BUTTONS && mousebuttons[button];
}

bool G_JoyButtonDown(int button)
{
    return button >= -1 && button < MAX_JOY_BUTTONS && joybuttons[button];
}

static bool KeyPair(int key, int key2)
{
    return G_KeyDown(key) || G_KeyDown(key2);
}

static void ClearKeyPair(int key, int key2)
{
    // Both bindings are cleared, so a one-shot control acts once and then waits until the key is
    // recorded as down again. The range check keeps an unbound or out-of-range key from writing
    // outside the array.
    for (int k : {key, key2})
    {
        if (k >= 0 && k < NUMKEYS)
        {
            gamekeydown[k] = false;
        }
    }
}

bool speedkeydown()
{
    return KeyPair(key_speed, key_speed2) || G_MouseButtonDown(mousebspeed) ||
           G_MouseButtonDown(mousebspeed2) || G_JoyButtonDown(joybspeed);
}

static bool StrafeHeld()
{
    return KeyPair(key_strafe, key_strafe2) || G_MouseButtonDown(mousebstrafe) ||
           G_MouseButtonDown(mousebstrafe2) || G_JoyButtonDown(joybstrafe);
}

double CalcMouseVert(int count)
{
    // The added 5 means that sensitivity 0 would still give motion, so both callers test for 0
    // themselves and use 0.0 instead. With sensitivity 5 and an accelerated count of 10 the result
    // is 10 * 10 * 2 / 10 = 20.
    return (mouse_sensitivity_y + 5) * I_AccelerateMouseY(count) * 2 / 10;
}

// ---- Arithmetic ----

// An analog movement axis scaled by the move sensitivity and limited to
// one full unit (65536) either way.
static int ScaleMoveAxis(int axis)
{
    // The product is formed in 64 bits so that a large axis value cannot overflow before the
    // clamp. At sensitivity 5 a full axis of 65536 becomes 32768; at 20 it would be 131072 and is
    // limited to 65536.
    return I_ClampInt64(static_cast<int64_t>(axis) * joystick_move_sensitivity / 10, -65536, 65536);
}

// ---- Per-frame preparation ----

void G_PrepTiccmd()
{
    // While strafe is held, mousex is left untouched here, because G_BuildTiccmd later turns that
    // motion into side thrust.
    const bool strafe = StrafeHeld();

    // In a network game with the menu open the motion is thrown away, so it cannot turn the player
    // in one jump when the menu closes.
    if (netgame && menuactive)
    {
        mousex = 0;
        mousey = 0;
        return;
    }

    if (!strafe && mousex != 0)
    {
        const double b = mouseSensitivity == 0
                             ? 0.0
                             : (mouseSensitivity + 5) * I_AccelerateMouse(mousex) * 8 / 10;
        // rawangle sums the unrounded turn since the last command, and moving right lowers the
        // angle. The base turn is then set from the whole sum, not added to, so rounding happens
        // once. With a remainder of 0.4 and two frames of 1.3 to the right, x is -2.2, the turn is
        // -2 and -0.2 is carried.
        localview.rawangle -= b;
        const double x = localview.rawangle + prevcarry.turn;

        // In steps of 256 a turn below 128 would round to nothing. It is kept whole as the
        // remainder, so that slow motion adds up over later tics until it is worth a step.
        if (lowres_turn && std::fabs(x) < 128)
        {
            basecmd.angleturn = 0;
            carry.turn = x;
            localview.angle = 0;
        }
        else
        {
            const int n = I_RoundToInt(x);
            carry.turn = x - n;
            basecmd.angleturn = I_Low16(n);
            // The 16-bit command turn fills the upper half of a 32-bit angle, and the unsigned
            // shift lets turns beyond a full circle wrap. On mirrored levels the view turns the
            // other way, hence the negation.
            const angle_t view = static_cast<angle_t>(n) << 16;
            localview.angle = gp_flip_levels ? 0u - view : view;
        }
        mousex = 0;
    }

    // With the menu open outside a network game, mousey stays pending here and is used up and
    // cleared in G_BuildTiccmd.
    if (menuactive)
    {
        return;
    }

    if (mousey != 0 && mouse_look)
    {
        const double v = mouse_sensitivity_y == 0 ? 0.0 : CalcMouseVert(mousey);
        const double x = mouse_y_invert ? prevcarry.look - v : prevcarry.look + v;
        const int n = I_RoundToInt(x);
        carry.look = x - n;
        // A spectator's vertical motion must not reach the player, so just the camera pitch below
        // follows it.
        if (!xom_spectating)
        {
            basecmd.lookdir += I_Low16(n);
        }
        // The sum is made in 64 bits and clamped before it is narrowed. A pitch of 700 plus 50
        // stops at 720.
        const int64_t look = static_cast<int64_t>(XOM_camera_lookdir) + n;
        XOM_camera_lookdir = I_ClampInt64(look, -880, 720);
        mousey = 0;
    }
}

// ---- Weapon cycling ----

struct weapon_order_t
{
    int32_t weapon;
    // This is the value the command carries. Rows can share it: the fist and chainsaw both send 0,
    // and the two shotguns both send 2.
    int32_t slot;
};

static constexpr weapon_order_t weapon_order_table[] = {
    {wp_fist, 0},    {wp_chainsaw, 0}, {wp_pistol, 1}, {wp_shotgun, 2}, {wp_supershotgun, 2},
    {wp_chaingun, 3}, {wp_missile, 4},  {wp_plasma, 5}, {wp_bfg, 6},
};
// Must equal the number of rows in weapon_order_table, since it bounds the search and is the
// modulus of the cycling step.
static constexpr int NUM_WEAPON_ORDER = 9;

static bool WeaponSelectable(const player_t *player, int32_t weapon)
{
    // The range test has to come first, because the weapon number then indexes weapons_owned.
    if (weapon < 0 || weapon >= NUMWEAPONSLOTS || !player->weapons_owned[weapon])
    {
        return false;
    }
    if (weapon == wp_supershotgun && !havessg)
    {
        return false;
    }
    if ((weapon == wp_plasma || weapon == wp_bfg) && gamemission == mission_zarn &&
        gamemode == mode_shareware)
    {
        return false;
    }
    if (weapon == wp_fist && player->weapons_owned[wp_chainsaw] &&
        !player->powers[STRENGTH_POWER])
    {
        return false;
    }
    return true;
}

// Row of the weapon to change to when cycling in the given direction.
static int NextWeaponRow(const player_t *player, int direction)
{
    // A change still pending counts as the current weapon, so quick repeated steps move on from
    // the last choice and do not restart at the weapon in hand.
    const int32_t current =
        player->pending_weapon != wp_nochange ? player->pending_weapon : player->ready_weapon;

    // A current weapon that has no row in the table leaves the start at row 0.
    int start = 0;
    for (int i = 0; i < NUM_WEAPON_ORDER; ++i)
    {
        if (weapon_order_table[i].weapon == current)
        {
            start = i;
            break;
        }
    }

    // A backward step is written as +8 rather than -1, because % on a negative number would give a
    // negative row. From row 0 it gives 8 % 9 = 8, and from row 3 it gives 11 % 9 = 2.
    const int step = direction > 0 ? 1 : NUM_WEAPON_ORDER - 1;
    int i = start;
    // Steps before testing, so the current weapon is considered last. If no other weapon can be
    // selected, the loop comes back to start and returns that row, which also guarantees that it
    // ends.
    do
    {
        i = (i + step) % NUM_WEAPON_ORDER;
    } while (i != start && !WeaponSelectable(player, weapon_order_table[i].weapon));
    return i;
}

// ---- One-shot toggles ----

static void ToggleMessage(const char *message)
{
    S_StartSound(nullptr, sfx_swtchn);
    CT_SetMessage(&players[consoleplayer], message);
}

static void RunToggles(ticcmd_t *cmd)
{
    if (KeyPair(key_autorun, key_autorun2))
    {
        always_run = !always_run;
        ToggleMessage(always_run ? "ALWAYS RUN ON" : "ALWAYS RUN OFF");
        ClearKeyPair(key_autorun, key_autorun2);
    }

    if (KeyPair(key_mouse_look, key_mouse_look2))
    {
        mouse_look = !mouse_look;
        ToggleMessage(mouse_look ? "MOUSE LOOK ON" : "MOUSE LOOK OFF");
        if (!mouse_look)
        {
            // The old pitch is saved before the camera is centred; the other order would store 0.
            // The player and the command being built are centred too, or the leftover look motion
            // in the command would tilt the view again.
            XOM_camera_oldlookdir = XOM_camera_lookdir;
            XOM_camera_lookdir = 0;
            players[consoleplayer].look_dir = 0;
            cmd->lookdir = 0;
        }
        G_SetSkyCenter();
        ClearKeyPair(key_mouse_look, key_mouse_look2);
    }

    if (KeyPair(key_novert, key_novert2))
    {
        mouse_novert = !mouse_novert;
        ToggleMessage(mouse_novert ? "VERTICAL MOUSE MOVEMENT OFF" : "VERTICAL MOUSE MOVEMENT ON");
        ClearKeyPair(key_novert, key_novert2);
    }
}

// ---- The command ----

void G_BuildTiccmd(ticcmd_t *cmd, int maketic)
{
    // Folds in the motion that arrived since the last frame, before basecmd is copied and cleared
    // below. Run later, that motion would miss this command.
    G_PrepTiccmd();

    int camera_turn = 0;
    if (xom_spectating)
    {
        // While spectating, the mouse turn belongs to the camera. It is moved out of basecmd so
        // that it cannot leak into a player command later, and is applied to XOM_camera_ang at the
        // end.
        camera_turn = basecmd.angleturn;
        basecmd.angleturn = 0;
    }
    else
    {
        *cmd = basecmd;
        memset(&basecmd, 0, sizeof(basecmd));
    }

    // Written to cmd and not to the scratch copy chosen below, so the value goes out while
    // spectating too. The table is a ring of BACKUPTICS entries, hence the modulo.
    cmd->consistancy = consistancy[consoleplayer][maketic % BACKUPTICS];

    if (netgame && menuactive)
    {
        return;
    }

    // While spectating the command builds into a scratch copy, so that the
    // world sees no input; pause and save requests still go out.
    ticcmd_t scratch;
    memset(&scratch, 0, sizeof(scratch));
    ticcmd_t *c = (xom_spectating && !sendpause && !sendsave) ? &scratch : cmd;

    const bool strafe = StrafeHeld();
    // The run control inverts the always-run setting: with always_run on, holding it gives 0 and
    // the player walks. The result is 0 or 1 and indexes the movement tables.
    const int speed = (always_run != 0) ^ speedkeydown();
    xom_camzspeed = speed;

    int tspeed = SLOWTURN;
    if (joyxmove != 0 || KeyPair(key_right, key_right2) || KeyPair(key_left, key_left2))
    {
        // Counts in units of ticdup, as one command can stand for several tics. With ticdup 1 the
        // first five commands of a held turn use the slow rate and the sixth uses the walk or run
        // rate, which makes short taps precise.
        turnheld += ticdup;
        tspeed = turnheld < SLOWTURNTICS ? SLOWTURN : speed;
    }
    else
    {
        turnheld = 0;
    }

    int keyturn = 0;
    if (KeyPair(key_180turn, key_180turn2))
    {
        ClearKeyPair(key_180turn, key_180turn2);
        // A full circle is 65536 in command units, so 0x8000 is half a turn. The key is cleared so
        // that holding it does not spin the player on each tic.
        keyturn = 0x8000;
    }

    // The speed is already fixed at this point, so an always-run toggle takes effect with the next
    // command. The mouse look and vertical movement toggles are read further down and count for
    // this one.
    RunToggles(c);

    int forward = 0;
    int side = 0;
    const bool analog = use_analog != 0;

    if (strafe)
    {
        // With strafe held, the turn keys give side thrust, but just while the base command holds
        // no mouse turn gathered before strafe was pressed.
        if (c->angleturn == 0)
        {
            if (KeyPair(key_right, key_right2))
            {
                side += sidemove[speed];
            }
            if (KeyPair(key_left, key_left2))
            {
                side -= sidemove[speed];
            }
        }
        if (analog && joyxmove != 0)
        {
            joyxmove = ScaleMoveAxis(joyxmove);
            // The scaled axis is a 16.16 fraction of the side thrust. A scaled value of 32768 with
            // the classic run thrust of 40 gives 20.
            side += static_cast<int>((static_cast<int64_t>(joyxmove) * sidemove[speed]) >> 16);
        }
        else if (!analog && joystick_move_sensitivity != 0)
        {
            // Without analog control just the direction of the axis matters. The sensitivity no
            // longer scales the thrust, but setting it to 0 still switches the axis off.
            if (joyxmove > 0)
            {
                side += sidemove[speed];
            }
            else if (joyxmove < 0)
            {
                side -= sidemove[speed];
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
        if (analog && joyxmove != 0)
        {
            const int64_t a = joyxmove;
            // Cubing the axis makes small deflections finer while keeping the sign and the full
            // range. Half deflection, 32768, shapes to 8192, an eighth of full. At sensitivity 10
            // a full 65536 turns by 65536 * 5 >> 8 = 1280, the same as a running key turn.
            const int64_t shaped = ((a * a) >> 16) * a >> 16;
            joyxmove = static_cast<int>(shaped * joystick_turn_sensitivity / 10);
            keyturn -= static_cast<int>((static_cast<int64_t>(joyxmove) * 5) >> 8);
        }
        else if (!analog && joystick_turn_sensitivity != 0)
        {
            if (joyxmove > 0)
            {
                keyturn -= angleturn[tspeed];
            }
            else if (joyxmove < 0)
            {
                keyturn += angleturn[tspeed];
            }
        }
    }

    if (KeyPair(key_up, key_up2))
    {
        forward += forwardmove[speed];
    }
    if (KeyPair(key_down, key_down2))
    {
        forward -= forwardmove[speed];
    }
    if (analog && joyymove != 0)
    {
        joyymove = ScaleMoveAxis(joyymove);
        // A negative axis value means forward, so the thrust is subtracted, which matches the
        // signs tested in the digital branch below.
        forward -= static_cast<int>((static_cast<int64_t>(joyymove) * forwardmove[speed]) >> 16);
    }
    else if (!analog && joystick_move_sensitivity != 0)
    {
        if (joyymove < 0)
        {
            forward += forwardmove[speed];
        }
        else if (joyymove > 0)
        {
            forward -= forwardmove[speed];
        }
    }

    if (KeyPair(key_strafeleft, key_strafeleft2) || G_MouseButtonDown(mousebstrafeleft) ||
        G_MouseButtonDown(mousebstrafeleft2) || G_JoyButtonDown(joybstrafeleft))
    {
        side -= sidemove[speed];
    }
    if (KeyPair(key_straferight, key_straferight2) || G_MouseButtonDown(mousebstraferight) ||
        G_MouseButtonDown(mousebstraferight2) || G_JoyButtonDown(joybstraferight))
    {
        side += sidemove[speed];
    }
    if (analog && joystrafemove != 0)
    {
        joystrafemove = ScaleMoveAxis(joystrafemove);
        side += static_cast<int>((static_cast<int64_t>(joystrafemove) * sidemove[speed]) >> 16);
    }
    else if (!analog && joystick_move_sensitivity != 0)
    {
        if (joystrafemove < 0)
        {
            side -= sidemove[speed];
        }
        else if (joystrafemove > 0)
        {
            side += sidemove[speed];
        }
    }

    c->chatchar = CT_NextChatChar();

    if (KeyPair(key_fire, key_fire2) || G_MouseButtonDown(mousebfire) ||
        G_MouseButtonDown(mousebfire2) || G_JoyButtonDown(joybfire))
    {
        c->buttons |= BT_ATTACK;
    }

    if (KeyPair(key_use, key_use2) || G_JoyButtonDown(joybuse) || G_MouseButtonDown(mousebuse) ||
        G_MouseButtonDown(mousebuse2))
    {
        c->buttons |= BT_USE;
        // Drops clicks already counted on the forward button, so that a use by key is not followed
        // by a second one from a half-finished double click.
        dclicks = 0;
    }

    // Cycling reads the player's owned weapons, so it is limited to a running level. It takes
    // precedence over the number keys, which are read just in the other branch.
    if (gamestate == GS_LEVEL && next_weapon != 0)
    {
        const int row = NextWeaponRow(&players[consoleplayer], next_weapon);
        c->buttons |= BT_CHANGE;
        c->buttons |= static_cast<uint8_t>(weapon_order_table[row].slot << BT_WEAPONSHIFT);
    }
    else
    {
        const int weapon_keys[8][2] = {
            {key_weapon1, key_weapon1_2}, {key_weapon2, key_weapon2_2},
            {key_weapon3, key_weapon3_2}, {key_weapon4, key_weapon4_2},
            {key_weapon5, key_weapon5_2}, {key_weapon6, key_weapon6_2},
            {key_weapon7, key_weapon7_2}, {key_weapon8, key_weapon8_2},
        };
        for (int i = 0; i < 8; ++i)
        {
            if (KeyPair(weapon_keys[i][0], weapon_keys[i][1]))
            {
                c->buttons |= BT_CHANGE;
                c->buttons |= static_cast<uint8_t>(i << BT_WEAPONSHIFT);
                // Stops at the lowest key held. Two slots combined with | would name a third one:
                // 1 | 2 is 3.
                break;
            }
        }
    }
    // Cleared even when it was not used, so that a wheel step made outside a level does not change
    // the weapon later.
    next_weapon = 0;

    if (KeyPair(key_message_refresh, key_message_refresh2))
    {
        players[consoleplayer].message_tics = MESSAGETICS;
    }

    if (G_MouseButtonDown(mousebforward) || G_MouseButtonDown(mousebforward2))
    {
        forward += forwardmove[speed];
    }
    if (G_MouseButtonDown(mousebbackward) || G_MouseButtonDown(mousebbackward2))
    {
        forward -= forwardmove[speed];
    }

    if (mouse_dclick_use)
    {
        int state = MouseButtonHeld(mousebforward);
        // If the first forward button has not changed since the last tic, the second one is looked
        // at, so a click on either binding can be noticed.
        if (state == dclickstate)
        {
            state = MouseButtonHeld(mousebforward2);
        }
        if (I_DoubleClick(state, dclickstate, dclicktime, dclicks, ticdup))
        {
            c->buttons |= BT_USE;
        }

        const int strafe_state = G_MouseButtonDown(mousebstrafe) ||
                                 G_MouseButtonDown(mousebstrafe2) || G_JoyButtonDown(joybstrafe);
        if (I_DoubleClick(strafe_state, dclickstate2, dclicktime2, dclicks2, ticdup))
        {
            c->buttons |= BT_USE;
        }
    }

    const double vert = mouse_sensitivity_y == 0 ? 0.0 : CalcMouseVert(mousey);
    if (mouse_look && !xom_spectating)
    {
        const double x = mouse_y_invert ? prevcarry.look - vert : prevcarry.look + vert;
        const int n = I_RoundToInt(x);
        // The sum is done on unsigned values, where overflow wraps instead of being undefined.
        c->lookdir = static_cast<int32_t>(static_cast<uint32_t>(c->lookdir) + static_cast<uint32_t>(n));
        carry.look = x - n;
    }
    else if (!mouse_novert)
    {
        // Without mouse look, vertical motion walks the player. A value of 2.6 with a carried 0.3
        // adds 3 to the forward thrust and carries -0.1.
        const double x = vert + prevcarry.vert;
        const int n = I_RoundToInt(x);
        forward += n;
        carry.vert = x - n;
    }

    if (strafe)
    {
        // Motion is left in mousex here just when strafe is held, as G_PrepTiccmd has otherwise
        // consumed it.
        side += static_cast<int>(static_cast<int64_t>(mousex) * 2);
    }

    if (c->angleturn == 0)
    {
        testcontrols_mousespeed = 0;
    }

    // Keeps the mouse's share of the turn, which the local view has already shown, so that the
    // share of the keys can be worked out below.
    const int mouse_turn = c->angleturn;
    if (keyturn != 0)
    {
        const double x = xom_spectating
                             ? keyturn + localview.rawangle + prevcarry.turn
                             : static_cast<double>(mouse_turn) + keyturn + prevcarry.turn;
        if (lowres_turn && std::fabs(x) < 128)
        {
            c->angleturn = 0;
            carry.turn = x;
        }
        else
        {
            const int n = I_RoundToInt(x);
            c->angleturn = I_Low16(n);
            carry.turn = x - n;
        }
        if (xom_spectating)
        {
            camera_turn = c->angleturn;
        }
        // Holds the part of the turn that did not come from the mouse. A mouse turn of 100 within
        // a total of 740 leaves 640; on mirrored levels the sign is reversed.
        localview.ticangleturn = I_Low16(gp_flip_levels ? mouse_turn - c->angleturn
                                                      : c->angleturn - mouse_turn);
    }

    mousex = 0;
    mousey = 0;

    // Both thrusts are limited by the forward run value, 50. A run key of 50 plus 20 from the
    // mouse stays at 50, and two side controls adding to 80 are cut to 50.
    const int limit = forwardmove[1];
    forward = forward > limit ? limit : forward < -limit ? -limit : forward;
    side = side > limit ? limit : side < -limit ? -limit : side;
    c->forwardmove = I_Low8(c->forwardmove + forward);
    c->sidemove = I_Low8(c->sidemove + side);

    localview.angle = 0;
    // The motion behind rawangle is now in the command, so it must start again from zero or the
    // next command would turn by it once more.
    localview.rawangle = 0;
    memset(mouselatcharray, 0, sizeof(mouselatcharray));
    // Must follow the last write to carry above. From here on prevcarry is the starting remainder
    // for the next command.
    prevcarry = carry;

    if (sendpause)
    {
        // The request is dropped before the test, so one that is refused does not pause the game
        // later. The buttons are then replaced, not added to, because BT_SPECIAL changes how the
        // other bits are read.
        sendpause = 0;
        if (!((menuactive && demorecording && paused) || gameaction == ga_loadgame))
        {
            c->buttons = BT_SPECIAL | BTS_PAUSE;
        }
    }

    if (sendsave)
    {
        sendsave = 0;
        // The slot's low three bits travel where they always did; the
        // higher bits go in the second buttons byte, so that every slot of
        // the save menus can be reached.
        const int slot = savegameslot < 0 ? 0 : savegameslot;
        // Comes after the pause, so a save request wins when both are set. Slot 13 is split into
        // 13 & 7 = 5 in the first byte and 13 >> 3 = 1 in the second.
        c->buttons = static_cast<uint8_t>(BT_SPECIAL | BTS_SAVEGAME | ((slot & 7) << BTS_SAVESHIFT));
        c->buttons2 = static_cast<uint8_t>(slot >> 3);
    }

    int mouse_turn_flipped = mouse_turn;
    if (gp_flip_levels)
    {
        c->sidemove = I_Low8(-static_cast<int>(c->sidemove));
        c->angleturn = I_Low16(-static_cast<int>(c->angleturn));
        // The mouse share is mirrored together with the command's turn, so that the subtraction in
        // the low-resolution step below compares values of the same sense.
        mouse_turn_flipped = -mouse_turn;
        camera_turn = -camera_turn;
    }

    if (lowres_turn)
    {
        const int old = c->angleturn;
        // Adding 128 and dropping the low byte rounds to the nearest multiple of 256: 700 becomes
        // 768, and -700 becomes -768.
        const int16_t r = static_cast<int16_t>(static_cast<uint16_t>(old + 128) & 0xFF00);
        c->angleturn = r;
        if (keyturn != 0)
        {
            localview.ticangleturn = I_Low16(r - mouse_turn_flipped);
        }
        // The rounding error goes into the next command: 700 sent as 768 leaves -68. This must
        // stay after prevcarry = carry, which would overwrite it. The remainder is kept in the
        // unmirrored sense, so the difference is swapped on mirrored levels.
        prevcarry.turn += gp_flip_levels ? (r - old) : (old - r);
    }

    if (xom_spectating && !menuactive)
    {
        XOM_camera_ang += static_cast<angle_t>(camera_turn) << 16;
        const unsigned fine = XOM_camera_ang >> ANGLETOFINESHIFT;
        // Side thrust acts along the direction 90 degrees clockwise of the view, which makes a
        // positive sidemove go to the right.
        const unsigned fine_side = (XOM_camera_ang - ANG90) >> ANGLETOFINESHIFT;
        // Multiplying by 32768, half of a 16.16 unit, moves the camera half a map unit per point
        // of thrust, so a full run of 50 covers 25 units in one command.
        const fixed_t f = static_cast<fixed_t>(c->forwardmove) * 32768;
        const fixed_t s = static_cast<fixed_t>(c->sidemove) * 32768;
        const uint32_t dx = static_cast<uint32_t>(FixedMul(f, finecosine[fine])) +
                            static_cast<uint32_t>(FixedMul(s, finecosine[fine_side]));
        const uint32_t dy = static_cast<uint32_t>(FixedMul(f, finesine[fine])) +
                            static_cast<uint32_t>(FixedMul(s, finesine[fine_side]));
        XOM_camera_x = static_cast<fixed_t>(static_cast<uint32_t>(XOM_camera_x) + dx);
        XOM_camera_y = static_cast<fixed_t>(static_cast<uint32_t>(XOM_camera_y) + dy);
    }
}

void G_ClearInput()
{
    memset(gamekeydown, 0, sizeof(gamekeydown));
    // Clears through the arrays and not through mousebuttons or joybuttons: sizeof on those would
    // give the size of a pointer, and the slot for -1 would be missed.
    memset(mousearray, 0, sizeof(mousearray));
    memset(mouselatcharray, 0, sizeof(mouselatcharray));
    memset(joyarray, 0, sizeof(joyarray));
    joyxmove = 0;
    joyymove = 0;
    joystrafemove = 0;
    mousex = 0;
    mousey = 0;
    // The remainders, local view and base command go together. A leftover in one of them would
    // turn or move the player in the first command after the reset.
    memset(&carry, 0, sizeof(carry));
    memset(&prevcarry, 0, sizeof(prevcarry));
    memset(&localview, 0, sizeof(localview));
    memset(&basecmd, 0, sizeof(basecmd));
    sendpause = 0;
    sendsave = 0;
    saveg_preview_cache.resends = 0;
    next_weapon = 0;
    turnheld = 0;
}
