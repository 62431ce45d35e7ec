// Event dispatch: every queued input event goes to the menu first, then to
// the game's responder, a fixed chain of special keys (pause during demos,
// demo speed, spy view, the title-screen menu, rewind), the level's
// responders (chat, cheats, automap), the cast call, and finally the
// game-key state that the command builder reads, with the toggle keys the
// game core handles itself.
// Depends on: the event ring, the controls, the command builder's input
// state, the menus, chat, the status bar, the automap, the finale, the
// game flow, the renderer's view set-up, the palette, game sound, the
// message line, the monsters' memory of players, rewind, the game speed.

#include <cstdlib>

#include "am_map.h"
#include "ct_chat.h"
#include "d_display.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_toggle.h"
#include "d_zarnloop.h"
#include "f_finale.h"
#include "g_controls.h"
#include "g_game.h"
#include "g_rewind.h"
#include "g_ticcmd.h"
#include "i_input.h"
#include "i_pal.h"
#include "i_system.h"
#include "m_menu.h"
#include "mk_widgets.h"
#include "p_enemy.h"
#include "p_local.h"
#include "p_setup.h"
#include "s_sound.h"
#include "sounds.h"
#include "st_cheat.h"
#include "st_stuff.h"

// Drains the input queue and offers each event to the handlers in order of priority until one
// takes it. What is left over becomes shared state: held keys and buttons, summed mouse movement,
// joystick axes and a pending weapon change, all kept in globals for the command builder. The
// toggles hang off the end of that path, in KeyDown, so a key claimed earlier in the chain toggles
// nothing. Their messages go to the console player, even while the view shows another player.
static void Message(const char *text)
{
    CT_SetMessage(&players[consoleplayer], text);
}

// ---- Toggle keys ----
// Each returns false when it refused, which ends the event.

// The three refusals shared by the toggles that would change a recorded
// or shared game; the texts name the toggle.
static bool RefusedInDemoOrNetGame(const char *recording, const char *playing, const char *network)
{
    // The checks run in this order and stop at the first that holds, so recording in a network
    // game reports the recording text, and only one message is posted.
    if (demorecording)
    {
        Message(recording);
        return true;
    }
    if (demoplayback)
    {
        Message(playing);
        return true;
    }
    if (netgame)
    {
        Message(network);
        return true;
    }
    return false;
}

static bool ToggleFlipLevels()
{
    gp_flip_levels = !gp_flip_levels;
    R_ExecuteSetViewSize();
    // The sign of the stereo swing follows the mirrored picture: -96 units when flipped, 96 when
    // not. Mono sound keeps it at 0 either way.
    stereo_swing = snd_monosfx ? 0 : gp_flip_levels ? -96 * FRACUNIT : 96 * FRACUNIT;
    S_StartSound(nullptr, sfx_swtchn);
    return true;
}

static bool ToggleWidgets()
{
    widget_enable = !widget_enable;
    st_fullupdate = 1;
    Message(widget_enable ? "EXTENDED HUD ON" : "EXTENDED HUD OFF");
    return true;
}

// Direction is 1 for faster, -1 for slower and 0 for reset. The request is passed on in a network
// game too; only the result differs there, and it ends the event.
static bool ChangeSpeed(int direction)
{
    G_XOM_ChangeGameSpeed(direction);
    return !netgame;
}

static bool SpeedUp()
{
    return ChangeSpeed(1);
}

static bool SpeedDown()
{
    return ChangeSpeed(-1);
}

static bool SpeedReset()
{
    return ChangeSpeed(0);
}

static bool ToggleSpectator()
{
    // Looser than the shared refusals: recording does not block spectating, and playback of a
    // network demo is allowed because no live peers are involved.
    if (netgame && !demoplayback)
    {
        Message("SPECTATING NOT AVAILABLE IN MULTIPLAYER GAME");
        return false;
    }
    xom_spectating = !xom_spectating;
    ST_RestorePalette();
    Message(xom_spectating ? "SPECTATOR MODE ON" : "SPECTATOR MODE OFF");
    return true;
}

static bool ToggleFreeze()
{
    if (RefusedInDemoOrNetGame("FREEZE NOT AVAILABLE IN DEMO RECORDING",
                               "FREEZE NOT AVAILABLE IN DEMO PLAYING",
                               "FREEZE NOT AVAILABLE IN MULTIPLAYER GAME"))
    {
        return false;
    }
    xom_freeze = !xom_freeze;
    Message(xom_freeze ? "FREEZE MODE ON" : "FREEZE MODE OFF");
    return true;
}

static bool ToggleNotarget()
{
    if (RefusedInDemoOrNetGame("NOTARGET NOT AVAILABLE IN DEMO RECORDING",
                               "NOTARGET NOT AVAILABLE IN DEMO PLAYING",
                               "NOTARGET NOT AVAILABLE IN MULTIPLAYER GAME"))
    {
        return false;
    }
    player_t *p = &players[consoleplayer];
    p->cheat_flags ^= CF_NOTARGET;
    // Takes the flags as they stand after the flip above, so the two lines must keep their order.
    P_ForgetPlayer(p->cheat_flags);
    Message((p->cheat_flags & CF_NOTARGET) ? "NOTARGET MODE ON" : "NOTARGET MODE OFF");
    return true;
}

static bool ToggleBuddha()
{
    if (RefusedInDemoOrNetGame("BUDDHA NOT AVAILABLE IN DEMO RECORDING",
                               "BUDDHA NOT AVAILABLE IN DEMO PLAYING",
                               "BUDDHA NOT AVAILABLE IN MULTIPLAYER GAME"))
    {
        return false;
    }
    player_t *p = &players[consoleplayer];
    // The exclusive or flips this one bit and leaves the player's other cheat flags as they were.
    p->cheat_flags ^= CF_BUDDHA;
    Message((p->cheat_flags & CF_BUDDHA) ? "BUDDHA MODE ON" : "BUDDHA MODE OFF");
    return true;
}

static bool ToggleShortTics()
{
    if (RefusedInDemoOrNetGame("TOGGLING NOT AVAILABLE IN DEMO RECORDING",
                               "TOGGLING NOT AVAILABLE IN DEMO PLAYING",
                               "TOGGLING NOT AVAILABLE IN MULTIPLAYER GAME"))
    {
        return false;
    }
    lowres_turn = !lowres_turn;
    Message(lowres_turn ? "SHORT TICS MODE ON" : "SHORT TICS MODE OFF");
    return true;
}

static bool SwitchSoundtrack()
{
    if (!remaster_ost)
    {
        Message("EXTRAS.WAD NOT LOADED");
        return false;
    }
    M_MK_RemasterOST(1);
    // Reports the setting that the call above leaves behind, so the message has to come after it.
    Message(snd_remaster_ost == 1   ? "PREFERRED SOUNDTRACK: REMIX"
            : snd_remaster_ost == 2 ? "PREFERRED SOUNDTRACK: ORIGINAL"
                                    : "PREFERRED SOUNDTRACK: OFF");
    return true;
}

// Each row holds the addresses of two key bindings, not their values, so a key rebound while the
// game runs works at once. A new toggle needs a row here to be reached.
static const toggle_key_t toggle_keys[] = {
    {&key_flip_levels, &key_flip_levels2, ToggleFlipLevels},
    {&key_widget_enable, &key_widget_enable2, ToggleWidgets},
    {&key_speed_up, &key_speed_up2, SpeedUp},
    {&key_speed_down, &key_speed_down2, SpeedDown},
    {&key_speed_reset, &key_speed_reset2, SpeedReset},
    {&key_spectator, &key_spectator2, ToggleSpectator},
    {&key_freeze, &key_freeze2, ToggleFreeze},
    {&key_notarget, &key_notarget2, ToggleNotarget},
    {&key_buddha, &key_buddha2, ToggleBuddha},
    {&key_shorttics, &key_shorttics2, ToggleShortTics},
    {&key_switch_ost, &key_switch_ost2, SwitchSoundtrack},
};

// ---- Game-key state ----

static void KeyDown(const event_t *ev)
{
    const int key = ev->data1;

    // A weapon key does not end the function: it is also recorded as held below and may still
    // match a toggle.
    if (D_KeyPressed(ev, key_prevweapon, key_prevweapon2))
    {
        next_weapon = -1;
    }
    else if (D_KeyPressed(ev, key_nextweapon, key_nextweapon2))
    {
        next_weapon = 1;
    }

    // The pause key only raises a request and is not recorded as held. The range test on the other
    // branch guards the array index; a key outside it still reaches the toggles.
    if (D_KeyPressed(ev, key_pause, key_pause2))
    {
        sendpause = 1;
    }
    else if (key >= 0 && key < NUMKEYS)
    {
        gamekeydown[key] = true;
    }

    // Runs last, so a toggle that refuses and ends the event cannot keep the key from being
    // recorded as held.
    D_RunToggleKeys(toggle_keys, ev);
}

static void MouseButtons(const event_t *ev)
{
    // While this holds, new presses select no weapon, whatever the button is bound to, because the
    // wheel moves the camera's height instead.
    const bool camera = xom_spectating && !menuactive;
    int select = 0;
    for (int b = 0; b < MAX_MOUSE_BUTTONS; ++b)
    {
        // data1 is a mask with one bit per button. With data1 = 5, buttons 0 and 2 are down; if
        // button 0 was down already, only button 2 counts as a new press.
        const bool now = (ev->data1 & (1 << b)) != 0;
        if (now && !mousebuttons[b])
        {
            // Set on the press and not cleared on release here, so a click shorter than the gap
            // between two commands still leaves a mark.
            mousebutton_latch[b] = true;
            if (camera)
            {
                const fixed_t step = (xom_camzspeed ? 64 : 32) * FRACUNIT;
                if (b == MOUSE_BIT_WHEELUP)
                {
                    XOM_camera_z = WrapAdd(XOM_camera_z, step);
                }
                else if (b == MOUSE_BIT_WHEELDOWN)
                {
                    XOM_camera_z = WrapSub(XOM_camera_z, step);
                }
            }
            else if (b == mousebprevweapon || b == mousebprevweapon2)
            {
                select = -1;
            }
            else if (b == mousebnextweapon || b == mousebnextweapon2)
            {
                select = 1;
            }
        }
        // Must follow the comparison above, which needs the previous state to tell a new press
        // from a held button.
        mousebuttons[b] = now;
    }
    // Without a new weapon press, a change already pending is left alone. If both directions are
    // pressed in one event, the higher-numbered button wins.
    if (select != 0)
    {
        next_weapon = select;
    }
}

static void JoyButtons(const event_t *ev)
{
    int select = 0;
    for (int b = 0; b < MAX_JOY_BUTTONS; ++b)
    {
        const bool now = (ev->data1 & (1 << b)) != 0;
        if (now && !joybuttons[b])
        {
            if (b == joybprevweapon)
            {
                select = -1;
            }
            else if (b == joybnextweapon)
            {
                select = 1;
            }
        }
        joybuttons[b] = now;
    }
    if (select != 0)
    {
        next_weapon = select;
    }
    // The axes are positions, so the latest event replaces the old values, unlike mouse movement,
    // which is summed.
    joyxmove = ev->data2;
    joyymove = ev->data3;
    joystrafemove = ev->data4;
}

static void GameKeyState(const event_t *ev)
{
    switch (ev->type)
    {
    case ev_keydown:
        KeyDown(ev);
        break;
    case ev_keyup:
        if (ev->data1 >= 0 && ev->data1 < NUMKEYS)
        {
            gamekeydown[ev->data1] = false;
        }
        break;
    case ev_mouse:
        // An event with movement adds to the running sums, since several may arrive before a
        // command is built: 3 and then 4 give 7. Its button mask is ignored, so button changes
        // count only in events without movement.
        if (ev->data2 != 0 || ev->data3 != 0)
        {
            mousex = WrapAdd(mousex, ev->data2);
            mousey = WrapAdd(mousey, ev->data3);
        }
        else
        {
            MouseButtons(ev);
        }
        break;
    case ev_joystick:
        JoyButtons(ev);
        break;
    default:
        break;
    }
}

// ---- The responder chain ----

static bool LevelResponders(const event_t *ev)
{
    // Chat comes first, so that letters typed into a message are not also read as cheats or
    // automap keys.
    if (netgame && CT_ChatResponder(ev))
    {
        return true;
    }
    if (ev->type == ev_keydown && ST_Responder(ev))
    {
        return true;
    }
    if (AM_HandleEvent(ev))
    {
        return true;
    }

    player_t *p = &players[consoleplayer];
    // The three responders above have already seen the event. A positive hold swallows it before
    // it reaches the game-key state; an open menu or a mouse event ends the hold and lets the
    // event through.
    if (p->cheat_key_hold != 0)
    {
        if (menuactive || ev->type == ev_mouse)
        {
            p->cheat_key_hold = 0;
        }
        else if (p->cheat_key_hold > 0)
        {
            return true;
        }
    }
    return false;
}

// The order of the tests decides who gets a key bound twice. Every path returns true, so the
// result does not tell whether anything used the event.
bool G_Responder(const event_t *ev)
{
    if (gameaction == ga_nothing && (demoplayback || gamestate == GS_INTERMISSION) &&
        D_KeyPressed(ev, key_pause, key_pause2))
    {
        // Only bit 2 is flipped, so bit 1 survives: 0 becomes 2 and 1 becomes 3. In ordinary play
        // the key falls through to KeyDown, which raises sendpause instead.
        paused ^= 2;
        if (paused & 2)
        {
            S_PauseSound();
        }
        else
        {
            S_ResumeSound();
        }
        return true;
    }

    if ((demoplayback || gamestate == GS_DEMOSCREEN) && D_KeyPressed(ev, key_demospeed, key_demospeed2))
    {
        singletics = !singletics;
        return true;
    }

    if (gamestate == GS_LEVEL && D_KeyPressed(ev, key_spy, key_spy2) && (singledemo || !deathmatch))
    {
        // Steps to the next player in the game, wrapping at MAXPLAYERS. With players 0 and 2
        // present and 0 at the console, a press goes from 0 past 1 to 2, and the next returns to
        // 0. Stopping at consoleplayer as well guarantees that the loop ends.
        do
        {
            displayplayer = (displayplayer + 1) % MAXPLAYERS;
        } while (!playeringame[displayplayer] && displayplayer != consoleplayer);
        st_fullupdate = 1;
        // The sounds, and the automap if it is open, are set up again at once for the player now
        // shown.
        S_UpdateSounds(players[displayplayer].mobj);
        if (automapactive)
        {
            AM_initVariables();
        }
        return true;
    }

    if (gameaction == ga_nothing && !singledemo && (demoplayback || gamestate == GS_DEMOSCREEN))
    {
        // A key, a mouse button without movement or a joystick button opens the menu; plain
        // movement does not. All events stop here, so none of them changes the game-key state
        // behind a title page or demo.
        const bool opens = ev->type == ev_keydown ||
                           (ev->type == ev_mouse && (ev->data1 & 0xff) != 0 && ev->data2 == 0 &&
                            ev->data3 == 0) ||
                           (ev->type == ev_joystick && ev->data1 != 0);
        if (opens && !menuactive)
        {
            M_StartControlPanel();
        }
        return true;
    }

    if (D_KeyPressed(ev, key_rewind, key_rewind2))
    {
        const bool state_ok = gamestate == GS_LEVEL || gamestate == GS_INTERMISSION ||
                              gamestate == GS_FINALE;
        if (rewind_enable && !netgame && !demoplayback && !demorecording && state_ok)
        {
            // Only files the request; the rewind is not done inside event handling. A refused
            // press is used up as well.
            gameaction = ga_rewind;
        }
        else
        {
            Message("REWIND NOT AVAILABLE");
        }
        return true;
    }

    if (gamestate == GS_LEVEL && LevelResponders(ev))
    {
        return true;
    }

    if (gamestate == GS_FINALE && F_CastKeyDown(ev))
    {
        return true;
    }

    GameKeyState(ev);
    return true;
}

void D_ProcessEvents()
{
    event_t ev;
    while (I_PopEvent(&ev))
    {
        // The controls test bypasses the menu, so the menu and quit keys leave the program
        // directly, and other events go on to the game.
        if (testcontrols)
        {
            if (ev.type == ev_quit ||
                (ev.type == ev_keydown && ev.data1 != 0 &&
                 (ev.data1 == key_menu_activate || ev.data1 == key_menu_quit)))
            {
                I_Quit();
            }
            if (ev.type == ev_mouse)
            {
                // Widened before taking the absolute value, because negating the smallest int
                // would overflow. A movement of -12 is stored as 12.
                testcontrols_mousespeed = static_cast<int>(std::llabs(static_cast<long long>(ev.data2)));
            }
        }
        else if (M_Responder(&ev))
        {
            continue;
        }
        G_Responder(&ev);
    }
}
