// Mirel event dispatch: the stages every event passes in order (menus,
// demo and intermission pause, demo speed, spy view, use-artifact release,
// the demo menu, rewind, chat, cheats, the automap, the cheat hold) and the
// game controls at the end: the key, mouse and gamepad state the command
// builder reads, the inventory bar keys, weapon cycling and the toggle keys
// the game core handles itself.
// Depends on: the event ring, the controls, the command builder's input
// state, the menus, chat, cheats, the automap, the status bar, the
// palette tint, the renderer's view size, game sound and music, the game
// flow, demos, the message slot, the player records, the thinkers.

#include "d_events.h"

#include <cstdlib>

#include "am_map.h"
#include "ct_chat.h"
#include "ct_message.h"
#include "d_args.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_net.h"
#include "d_player.h"
#include "d_settings.h"
#include "d_toggle.h"
#include "g_controls.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "i_pal.h"
#include "i_sound.h"
#include "i_system.h"
#include "mk_widgets.h"
#include "mn_menu.h"
#include "p_mobj.h"
#include "p_tick.h"
#include "p_world.h"
#include "r_main.h"
#include "s_sound.h"
#include "sb_bar.h"

// Turns queued input into state that the rest of the game picks up later. QX_ProcessEvents drains
// the ring and QX_Responder walks each event down a chain whose first taker ends the walk, so a
// stage's position decides who wins a shared key. Arrays such as gamekeydown and mousebuttons hold
// what is down now, while next_weapon, usearti, sendpause and gameaction are requests left for
// later. Keyboard, mouse and gamepad share the inventory bar helpers. The toggle keys act at once
// instead.
static constexpr int SFX_TOGGLE = 43;
static constexpr int KEY_CODE_RSHIFT = 182;
static constexpr int KEY_CODE_RALT = 184;

// Matches a key-up against two bindings. Code 0 is refused first, so a binding left at 0 cannot
// match an event that carries no key.
static bool Released(const event_t *ev, int key, int key2)
{
    return ev->type == ev_keyup && ev->data1 != 0 && (ev->data1 == key || ev->data1 == key2);
}

static void Message(const char *text)
{
    CT_SetMessage(&players[consoleplayer], text);
}

// The local player's record, which stays the same while SpyNextPlayer moves displayplayer to
// somebody else.
static player_t *Console()
{
    return &players[consoleplayer];
}

// Reads the slot under inv_ptr and gives 0 when the index lies outside the inventory array, so
// callers need no range check of their own.
static int32_t SelectedArtifact()
{
    return inv_ptr >= 0 && inv_ptr < NUMINVENTORYSLOTS ? Console()->inventory[inv_ptr].type : 0;
}

// ---- Inventory bar ----

static void InventoryLeft()
{
    // The timer restarts before the checks below, so even a press that moves nothing renews it.
    inventoryTics = INVENTORY_TICS;
    if (MenuActive || demoplayback)
    {
        return;
    }
    // With the bar closed, the first press only opens it and the selection stays where it was.
    if (!inventory)
    {
        inventory = 1;
        return;
    }
    // inv_ptr is the slot in the inventory and curpos the cursor's place among the visible ones.
    // From slot 9 at place 6, a press gives slot 8 at place 5; once curpos is 0, further presses
    // lower inv_ptr alone and the row scrolls. At slot 0 the index is put back and curpos is not
    // touched.
    if (--inv_ptr < 0)
    {
        inv_ptr = 0;
        inventoryTics = INVENTORY_TICS;
    }
    else if (--curpos < 0)
    {
        curpos = 0;
    }
}

static void InventoryRight()
{
    inventoryTics = INVENTORY_TICS;
    if (MenuActive || demoplayback)
    {
        return;
    }
    if (!inventory)
    {
        inventory = 1;
        return;
    }
    // The last filled slot is the limit: with 10 slots in use inv_ptr stops at 9. curpos stops at
    // 6, after which only inv_ptr advances.
    if (inv_ptr + 1 < Console()->inventory_slots)
    {
        ++inv_ptr;
        if (++curpos > 6)
        {
            curpos = 6;
        }
    }
    else if (inv_ptr < 0)
    {
        inv_ptr = 0;
    }
}

// Press handler for mouse and gamepad buttons; the keyboard does the same work on key release, in
// SpecialStages. With the bar open, ready_artifact is left as it is.
static void UseArtifactPressed()
{
    if (!inventory)
    {
        Console()->ready_artifact = SelectedArtifact();
    }
    usearti = 1;
}

static bool IsPlayerBody(const mobj_t *mo)
{
    if (mo == nullptr)
    {
        return false;
    }
    // The playeringame test comes first so that a body pointer left in an unused player slot does
    // not count.
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (playeringame[i] && players[i].mo == mo)
        {
            return true;
        }
    }
    return false;
}

// Monsters and sectors forget every player (notarget switched on). Before
// the first level the thinker list is not set up yet and holds nothing.
static void ForgetPlayers()
{
    for (thinker_t *th = thinkercap.next; th != nullptr && th != &thinkercap; th = th->next)
    {
        // Thinkers of other kinds share this list, and the function pointer is what tells them
        // apart. The cast below is valid only for P_MobjThinker entries and relies on the thinker
        // being at the start of mobj_t.
        if (th->function != P_MobjThinker)
        {
            continue;
        }
        mobj_t *mo = reinterpret_cast<mobj_t *>(th);
        if (IsPlayerBody(mo->target))
        {
            mo->target = nullptr;
        }
    }
    for (int32_t i = 0; i < numsectors; ++i)
    {
        sectors[i].soundtarget = nullptr;
    }
}

// ---- Toggle keys ----
// Each returns false when it refused, which ends the event.

static bool RefusedInDemoOrNetGame(const char *recording, const char *playing, const char *network)
{
    // The first state that applies picks the text: recording, then playback, then a network game.
    // A null result means none applies and the toggle may go on.
    const char *text = demorecording ? recording : demoplayback ? playing : netgame ? network : nullptr;
    if (text != nullptr)
    {
        Message(text);
        return true;
    }
    return false;
}

static bool ToggleFlipLevels()
{
    gp_flip_levels = !gp_flip_levels;
    R_ExecuteSetViewSize();
    if (sfxVolume != 0 && !nodrawers)
    {
        S_StartSound(nullptr, SFX_TOGGLE);
    }
    return true;
}

static bool ToggleWidgets()
{
    widget_enable = !widget_enable;
    SB_state = -1;
    Message(widget_enable ? "EXTENDED HUD ON" : "EXTENDED HUD OFF");
    return true;
}

static bool SpeedUp()
{
    G_XOM_ChangeGameSpeed(1);
    return true;
}

static bool SpeedDown()
{
    G_XOM_ChangeGameSpeed(-1);
    return true;
}

static bool SpeedReset()
{
    G_XOM_ChangeGameSpeed(0);
    return true;
}

// Unlike the four toggles that follow, this one has no refusal and also works during demos and
// network games.
static bool ToggleSpectator()
{
    xom_spectating = !xom_spectating;
    if (!demowarp)
    {
        // The camera shows no tint; switching it off brings the tint back.
        I_SetPalette(xom_spectating ? 0 : SB_palette);
    }
    Message(xom_spectating ? "SPECTATOR MODE ON" : "SPECTATOR MODE OFF");
    return true;
}

static bool ToggleFreeze()
{
    if (RefusedInDemoOrNetGame("FREEZE NOT AVAILABLE IN DEMO RECORDING", "FREEZE NOT AVAILABLE IN DEMO PLAYING",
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
    // The flag below is flipped directly in this machine's player record and does not pass through
    // the command builder. A demo or another player's machine would know nothing of it, hence the
    // refusal.
    if (RefusedInDemoOrNetGame("NOTARGET NOT AVAILABLE IN DEMO RECORDING",
                               "NOTARGET NOT AVAILABLE IN DEMO PLAYING",
                               "NOTARGET NOT AVAILABLE IN MULTIPLAYER GAME"))
    {
        return false;
    }
    player_t *p = Console();
    p->cheats ^= CF_NOTARGET;
    // Only switching on clears existing targets; without that, monsters already chasing the player
    // would keep their target. Switching off restores nothing.
    if (p->cheats & CF_NOTARGET)
    {
        ForgetPlayers();
    }
    Message((p->cheats & CF_NOTARGET) ? "NOTARGET MODE ON" : "NOTARGET MODE OFF");
    return true;
}

static bool ToggleBuddha()
{
    if (RefusedInDemoOrNetGame("BUDDHA NOT AVAILABLE IN DEMO RECORDING", "BUDDHA NOT AVAILABLE IN DEMO PLAYING",
                               "BUDDHA NOT AVAILABLE IN MULTIPLAYER GAME"))
    {
        return false;
    }
    player_t *p = Console();
    p->cheats ^= CF_BUDDHA;
    Message((p->cheats & CF_BUDDHA) ? "BUDDHA MODE ON" : "BUDDHA MODE OFF");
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
    shortticfix = !shortticfix;
    // Both variables are set to the same value, so the turning resolution follows the toggle at
    // once.
    lowres_turn = shortticfix;
    Message(shortticfix ? "SHORT TICS MODE ON" : "SHORT TICS MODE OFF");
    return true;
}

static bool SwitchSoundtrack()
{
    if (!remaster_ost_r && !remaster_ost_o)
    {
        Message("REMASTERED MUSIC NOT LOADED");
        return true;
    }
    // The call changes snd_remaster_ost, so it has to come before the message, which names the new
    // choice: 1 is the remix, 2 the original, anything else off.
    M_MK_RemasterOST(1);
    Message(snd_remaster_ost == 1   ? "PREFERRED SOUNDTRACK: REMIX"
            : snd_remaster_ost == 2 ? "PREFERRED SOUNDTRACK: ORIGINAL"
                                    : "PREFERRED SOUNDTRACK: OFF");
    return true;
}

// Each row holds the addresses of two key variables, not their values, so a key rebound during
// play works without rebuilding the table.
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

// ---- Game controls ----

static void KeyDown(const event_t *ev)
{
    // Weapon cycling does not return: the same key is still marked in gamekeydown and offered to
    // the toggles. The inventory and pause keys below do return, so neither happens for them.
    if (D_KeyPressed(ev, key_prevweapon, key_prevweapon2))
    {
        next_weapon = -1;
    }
    else if (D_KeyPressed(ev, key_nextweapon, key_nextweapon2))
    {
        next_weapon = 1;
    }
    if (D_KeyPressed(ev, key_invleft, key_invleft2))
    {
        InventoryLeft();
        return;
    }
    if (D_KeyPressed(ev, key_invright, key_invright2))
    {
        InventoryRight();
        return;
    }
    // This only asks for a pause through sendpause. With the menu or the quit question up, the key
    // falls through and is recorded like any other.
    if (D_KeyPressed(ev, key_pause, key_pause2) && !MenuActive && !askforquit)
    {
        sendpause = 1;
        return;
    }
    if (ev->data1 >= 0 && ev->data1 < NUMGAMEKEYS)
    {
        gamekeydown[ev->data1] = 1;
    }
    D_RunToggleKeys(toggle_keys, ev);
}

static bool Binding(int button, int a, int b)
{
    return button == a || button == b;
}

static void MouseEvent(const event_t *ev)
{
    // Widened to long long first, because the magnitude of the lowest int does not fit an int.
    testcontrols_mousespeed = static_cast<int32_t>(std::llabs(static_cast<long long>(ev->data2)));
    // An event with movement adds to the running totals and ends here, so button changes are read
    // only from events without movement.
    if (ev->data2 != 0 || ev->data3 != 0)
    {
        // The sum is done unsigned so that an overflow wraps instead of being undefined behaviour.
        mousex = static_cast<int32_t>(static_cast<uint32_t>(mousex) + static_cast<uint32_t>(ev->data2));
        mousey = static_cast<int32_t>(static_cast<uint32_t>(mousey) + static_cast<uint32_t>(ev->data3));
        return;
    }
    const bool camera = xom_spectating && !MenuActive && !askforquit;
    for (int b = 0; b < NUM_MOUSE_BUTTONS; ++b)
    {
        // data1 is a bit mask, one bit per button. With data1 = 5, buttons 0 and 2 are down; if
        // button 0 was down already, only button 2 counts as a new press.
        const int32_t now = (ev->data1 >> b) & 1;
        if (now && !mousebuttons[b])
        {
            // Entries are shifted by one, so button 0 uses entry 1. The release does not clear the
            // latch here, so a click that begins and ends within one drain of the ring still
            // leaves a mark.
            mousebutton_latch_array[b + 1] = 1;
            if (camera)
            {
                // The wheel moves the camera 64 or 32 map units per notch. While the camera has
                // the mouse, the game bindings in the other branch are skipped, but button state
                // and latch are still recorded.
                const uint32_t step = (xom_camzspeed ? 64u : 32u) << FRACBITS;
                const uint32_t z = static_cast<uint32_t>(XOM_camera_z);
                if (b == MOUSE_BIT_WHEELUP)
                {
                    XOM_camera_z = static_cast<fixed_t>(z + step);
                }
                else if (b == MOUSE_BIT_WHEELDOWN)
                {
                    XOM_camera_z = static_cast<fixed_t>(z - step);
                }
            }
            else
            {
                if (Binding(b, mousebprevweapon, mousebprevweapon2))
                {
                    next_weapon = -1;
                }
                if (Binding(b, mousebnextweapon, mousebnextweapon2))
                {
                    next_weapon = 1;
                }
                if (Binding(b, mousebinvleft, mousebinvleft2))
                {
                    InventoryLeft();
                }
                if (Binding(b, mousebinvright, mousebinvright2))
                {
                    InventoryRight();
                }
                if (Binding(b, mousebuseartifact, mousebuseartifact2))
                {
                    UseArtifactPressed();
                }
            }
        }
        // Stored after the comparison above, which needs the previous state to tell a new press
        // from a held button.
        mousebuttons[b] = now;
    }
}

static void JoyEvent(const event_t *ev)
{
    for (int b = 0; b < NUM_JOY_BUTTONS; ++b)
    {
        const int32_t now = (ev->data1 >> b) & 1;
        // Acts on the change from up to down, so a held button steps the weapon or the inventory
        // once and does not repeat.
        if (now && !joybuttons[b])
        {
            if (b == joybprevweapon)
            {
                next_weapon = -1;
            }
            if (b == joybnextweapon)
            {
                next_weapon = 1;
            }
            if (b == joybinvleft)
            {
                InventoryLeft();
            }
            if (b == joybinvright)
            {
                InventoryRight();
            }
            if (b == joybuseartifact)
            {
                UseArtifactPressed();
            }
        }
        joybuttons[b] = now;
    }
    // Axis values replace the old ones, where mouse movement is summed: a stick reports its
    // position, not a distance travelled.
    joyxmove = ev->data2;
    joyymove = ev->data3;
    joystrafemove = ev->data4;
    joylook = ev->data5;
}

static void GameControls(const event_t *ev)
{
    switch (ev->type)
    {
    case ev_keydown:
        KeyDown(ev);
        break;
    case ev_keyup:
        // The range check keeps codes outside the table from writing past gamekeydown, as it does
        // for presses.
        if (ev->data1 >= 0 && ev->data1 < NUMGAMEKEYS)
        {
            gamekeydown[ev->data1] = 0;
        }
        break;
    case ev_mouse:
        MouseEvent(ev);
        break;
    case ev_joystick:
        JoyEvent(ev);
        break;
    default:
        break;
    }
}

// ---- The stages before the controls ----

static void TogglePauseLocally()
{
    // The local pause lives in bit 2 beside the other pause bits. Values go 0, 2, 0, or 1, 3, 1
    // when bit 1 is set; in the second case the game stays paused throughout, so the song is
    // resumed only from exactly 2.
    if (paused == 2)
    {
        paused = 0;
        if (music_module != nullptr && music_module->ResumeSong != nullptr)
        {
            music_module->ResumeSong();
        }
    }
    else
    {
        paused ^= 2;
        if (music_module != nullptr && music_module->PauseSong != nullptr)
        {
            music_module->PauseSong();
        }
    }
}

static void SpyNextPlayer()
{
    // Steps at least once and wraps at maxplayers. Stopping at consoleplayer guarantees an end
    // when nobody else plays. With players 0 and 2 in the game, repeated presses show 0, 2, 0.
    do
    {
        if (++displayplayer >= maxplayers)
        {
            displayplayer = 0;
        }
        SB_SetClassData();
    } while (!playeringame[displayplayer] && displayplayer != consoleplayer);
    SB_state = -1;
    if (sound_module != nullptr && sound_module->UpdateSound != nullptr)
    {
        sound_module->UpdateSound();
    }
    if (music_module != nullptr && music_module->PollMusic != nullptr)
    {
        music_module->PollMusic();
    }
    if (sfxVolume != 0)
    {
        // Sounds are placed around the newly shown player's body at once, not left at the previous
        // one.
        S_UpdateSounds(players[displayplayer].mo);
    }
    if (automapactive)
    {
        AM_initVariables();
    }
}

// True when the event was taken by one of the stages before the controls.
static bool SpecialStages(const event_t *ev)
{
    // During ordinary play this stage is passed over and the pause key reaches KeyDown, which
    // requests the pause through sendpause.
    if (gameaction == ga_nothing && (demoplayback || gamestate == GS_INTERMISSION) &&
        D_KeyPressed(ev, key_pause, key_pause2) && !askforquit)
    {
        TogglePauseLocally();
        return true;
    }

    if ((demoplayback || gamestate == GS_DEMOSCREEN) && D_KeyPressed(ev, key_demospeed, key_demospeed2))
    {
        singletics = !singletics;
        return true;
    }

    if (gamestate == GS_LEVEL && !deathmatch && D_KeyPressed(ev, key_spy, key_spy2))
    {
        SpyNextPlayer();
        return true;
    }

    // There is no return here: the key-up must go on to GameControls, which clears the key in
    // gamekeydown.
    if (Released(ev, key_useartifact, key_useartifact2))
    {
        if (!inventory)
        {
            Console()->ready_artifact = SelectedArtifact();
        }
        usearti = 1;
    }

    // Takes every event in this state, whether or not it opens the menu, so keys that should work
    // during the demo loop have to be tested above. Mouse movement and button releases to zero
    // open nothing. A single demo skips this stage.
    if (gameaction == ga_nothing && !singledemo && !askforquit && (demoplayback || gamestate == GS_DEMOSCREEN))
    {
        const bool opens = ev->type == ev_keydown ||
                           (ev->type == ev_mouse && ev->data1 != 0 && ev->data2 == 0 && ev->data3 == 0) ||
                           (ev->type == ev_joystick && ev->data1 != 0);
        if (opens && !MenuActive)
        {
            MN_ActivateMenu();
        }
        return true;
    }

    // The key is taken even when the rewind is refused. An accepted one is only noted in
    // gameaction, so the game state is not replaced in the middle of event handling.
    if (D_KeyPressed(ev, key_rewind, key_rewind2))
    {
        if (rewind_enable && !netgame && !demoplayback && !demorecording && gamestate <= GS_FINALE)
        {
            gameaction = ga_rewind;
        }
        else
        {
            Message("REWIND NOT AVAILABLE");
        }
        return true;
    }

    if (netgame)
    {
        // Alt is tracked on both press and release, and before chat sees the event, so altdown is
        // current when CT_Responder runs.
        if ((ev->type == ev_keydown || ev->type == ev_keyup) && ev->data1 == KEY_CODE_RALT)
        {
            altdown = ev->type == ev_keydown;
        }
        // Chat is offered presses only. Releases pass on, so a key held when chat opens is still
        // cleared from gamekeydown.
        if (gamestate == GS_LEVEL && ev->type == ev_keydown && ev->data1 != KEY_CODE_RSHIFT && CT_Responder(ev))
        {
            return true;
        }
    }

    if (gamestate == GS_LEVEL)
    {
        // Cheats see the key before the automap, so a press the cheat code takes does not also
        // work the map.
        if (ev->type == ev_keydown && SB_CheatResponder(static_cast<uint8_t>(ev->data1 & 0xff)))
        {
            return true;
        }
        if (AM_Responder(ev))
        {
            return true;
        }
        player_t *p = Console();
        // A positive count takes events, and a negative one lets them pass. An open menu or a
        // mouse event resets either to 0 and the event continues.
        if (p->cheat_hold_tics != 0)
        {
            if (MenuActive || ev->type == ev_mouse)
            {
                p->cheat_hold_tics = 0;
            }
            else if (p->cheat_hold_tics > 0)
            {
                return true;
            }
        }
    }
    return false;
}

void QX_Responder(const event_t *ev)
{
    // The control test bypasses the menus entirely, so the keys that would open the menu or ask to
    // quit end the program here. The test for 0 keeps an unbound menu key from matching.
    if (testcontrols)
    {
        if (ev->type == ev_quit ||
            (ev->type == ev_keydown && ev->data1 != 0 &&
             (ev->data1 == key_menu_activate || ev->data1 == key_menu_quit || ev->data1 == key_menu_quit2)))
        {
            I_Quit();
        }
    }
    else if (MN_Responder(ev))
    {
        return;
    }
    if (SpecialStages(ev))
    {
        return;
    }
    GameControls(ev);
}

void QX_ProcessEvents()
{
    event_t ev;
    // The one event_t is refilled on each round, so a stage may use the pointer only during its
    // call.
    while (I_PopEvent(&ev))
    {
        QX_Responder(&ev);
    }
}
