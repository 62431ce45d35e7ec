// The sound and controls option pages: volumes, the music device cycle,
// effect options and the preferred soundtrack; the controls page that
// leads to the binding and gamepad pages and sets up the mouse.
// Depends on: the option pages' shared rules, sound, the input settings.

#include <algorithm>
#include <cstring>

#include "d_player.h"
#include "g_controls.h"
#include "g_demo.h"
#include "g_game.h"
#include "i_input.h"
#include "i_sound.h"
#include "i_video.h"
#include "m_config.h"
#include "m_misc.h"
#include "mn_options.h"
#include "s_sound.h"
#include "v_trans.h"

// ---- Music device cycle ----

struct music_state_t
{
    // Shown on the MUSIC PLAYBACK row whenever MusicState() finds this entry.
    const char *text;
    // Compared with snd_musicdevice. The value 3 appears twice in the table, so the device alone
    // does not identify an entry; the option decides between those two.
    int device;
    const char *option;  // null: the option string is left as it is
};

// The order here is the order in which the row steps: forward goes down the table, backward goes
// up, and both wrap at the ends.
static constexpr music_state_t music_states[] = {
    {"DISABLED", 0, nullptr},  {"OPL2 SYNTH", 3, ""},    {"OPL3 SYNTH", 3, "-opl3"},
    {"NATIVE MIDI", 8, nullptr}, {"FLUIDSYNTH", 11, nullptr}, {"GUS (EMULATED)", 5, nullptr},
};
// Serves as the bound of the search and as the modulus of the step, so it must equal the number of
// entries. Too small a value makes the last ones unreachable, too large a value reads past the
// table.
static constexpr int NUM_MUSIC_STATES = 6;

// The state of the settings, or -1 outside the cycle.
static int MusicState()
{
    // A null option string is replaced before the search, because strcmp must not be given a null
    // pointer.
    const char *option = snd_dmxoption != nullptr ? snd_dmxoption : "";
    for (int i = 0; i < NUM_MUSIC_STATES; ++i)
    {
        const music_state_t &st = music_states[i];
        // An entry with a null option matches on the device alone: device 8 gives state 3 whatever
        // the option string holds. Device 3 with "-opl3" gives 2, while device 3 with a string
        // that neither of its two entries lists matches nothing.
        if (st.device == snd_musicdevice && (st.option == nullptr || strcmp(st.option, option) == 0))
        {
            return i;
        }
    }
    // Callers must test for -1 before indexing music_states. The row then reads UNKNOWN, and a
    // step restarts the sound layer instead of moving through the cycle.
    return -1;
}

// Tics the row waits after a step before the device starts; each further
// step starts the wait again, so that stepping through the devices (some
// take a second or more to load) loads only the one the player stops on.
constexpr int MUSIC_RESTART_WAIT = 12;
// Tics left until the sound layer restarts; 0: nothing pending.
static int music_restart_tics = 0;

// The order matters: the old device is shut down before the new one is initialised, and the volume
// and the song follow, since they need the started device.
static void RestartMusicDevice()
{
    // Cleared first, so that a direct call from M_MK_MusicSystem also cancels a wait that is still
    // running. Otherwise the ticker would restart the device a second time.
    music_restart_tics = 0;
    mn_services.ShutdownSound();
    mn_services.InitSound();
    mn_services.SetMusicVolume();
    // Raised only around the song start. It is lowered again even when nodrawers skips the song,
    // so it cannot leak into a later start.
    mus_force_replay = 1;
    if (!nodrawers)
    {
        mn_services.StartMapSong();
    }
    mus_force_replay = 0;
}

// A direction of 0 steps back, -1 applies the present device again, and other values step forward.
static void M_MK_MusicSystem(int direction)
{
    const int state = MusicState();
    if (state >= 0 && direction != -1)
    {
        // Stepping back adds 5 instead of subtracting 1, because % on a negative number gives a
        // negative index. From state 0 backward, (0 + 5) % 6 is 5; from state 5 forward, (5 + 1) %
        // 6 is 0.
        const int next = (state + (direction == 0 ? NUM_MUSIC_STATES - 1 : 1)) % NUM_MUSIC_STATES;
        snd_musicdevice = music_states[next].device;
        // Entries without an option keep the old string: going from OPL3 SYNTH to NATIVE MIDI
        // leaves "-opl3" in snd_dmxoption. MusicState() ignores the string for such entries, so
        // the cycle still finds its place.
        if (music_states[next].option != nullptr)
        {
            M_SetStringVariable(&snd_dmxoption, music_states[next].option);
        }
        // The row shows the new device at once; it starts once the player
        // stops stepping.
        music_restart_tics = MUSIC_RESTART_WAIT;
        // Settings and running device differ from here until MN_MusicRestartTicker() has counted
        // the wait down.
        return;
    }
    // Re-applied, or a device outside the cycle: the sound layer restarts
    // now.
    RestartMusicDevice();
}

bool MN_MusicRestartPending()
{
    // Already false while the device is loading, because RestartMusicDevice() clears the count
    // before it does anything else.
    return music_restart_tics > 0;
}

// Expects one call per tic, since each call with the menu open takes one off the wait.
void MN_MusicRestartTicker()
{
    if (music_restart_tics <= 0)
    {
        return;
    }
    // With the menu closed there is no row to watch: start at once.
    if (!MenuActive || --music_restart_tics == 0)
    {
        // From 12, eleven calls bring the count to 1 and the twelfth restarts. With the menu
        // closed the short-circuit skips the decrement, and RestartMusicDevice() clears the count
        // itself.
        RestartMusicDevice();
    }
}

static void M_MK_SFXMode(int)
{
    // The exclusive or flips the lowest bit, so a setting holding 0 or 1 toggles and the direction
    // does not matter. The other on/off rows work the same way.
    snd_monosfx ^= 1;
}
static void M_MK_PitchShift(int)
{
    snd_pitchshift ^= 1;
}
static void M_MK_SFXChannels(int d)
{
    // Sound() marks both bounds, 2 and 16, in yellow, so a change of range has to be made there
    // too.
    MN_Clamp(&snd_channels, d, 2, 16);
}
static void M_MK_MuteInactive(int)
{
    snd_mute_inactive ^= 1;
}

// ---- Preferred soundtrack ----

void M_MK_RemasterOST(int direction)
{
    // Leaves before the music is touched, so the current song plays on. The row shows N/A in this
    // case.
    if (!remaster_ost_r && !remaster_ost_o)
    {
        return;
    }
    int &v = snd_remaster_ost;
    if (direction == 1)
    {
        // Forward runs 0, 1, 2, 0 and skips a set that is not loaded. With only remaster_ost_o
        // present, 0 goes to 2 and 2 back to 0; with only remaster_ost_r, 0 goes to 1 and 1 back
        // to 0.
        v = v == 0 ? (remaster_ost_r ? 1 : 2) : v == 1 ? (remaster_ost_o ? 2 : 0) : 0;
    }
    else if (direction == 0)
    {
        // Backward runs 0, 2, 1, 0 with the same skipping. The early return guarantees that one
        // set is loaded, so from 0 the fallback to 1 always names a loaded one.
        v = v == 0 ? (remaster_ost_o ? 2 : 1) : v == 1 ? 0 : (remaster_ost_r ? 1 : 0);
    }
    // Reached for other directions too: those keep the choice and just start the music again. The
    // old song is stopped and its number dropped before a new one is started.
    if (active_music_module != nullptr)
    {
        active_music_module->StopSong();
    }
    Mus_Song = -1;
    switch (gamestate)
    {
    case GS_DEMOSCREEN:
        S_StartSongName("mirel", false);
        break;
    case GS_INTERMISSION:
        S_StartSongName("hub", true);
        break;
    case GS_FINALE:
        S_StartSongName("hall", true);
        break;
    default:
        // Covers the remaining states, levels among them. Sounds are stopped first, and with
        // nodrawers set no map song follows.
        S_StopAllSound();
        if (!nodrawers)
        {
            S_StartSong(gamemap);
        }
        break;
    }
}

// ---- Page 12 ----

static void M_Draw_MK_Sound()
{
    // The sliders' pointer bands: the slider row and the two rows under it.
    const int band = 2 * MN_RowHeight(CurrentMenu);
    // The row test comes first, so a drag is looked for only on the selected slider. This happens
    // before the page is drawn, so the bar below already shows the dragged value in the same
    // frame.
    if (CurrentItPos == 0 && MN_SliderDrag(70, MN_RowY(1), 134, band, 15, 0, &snd_MaxVolume))
    {
        // The drag was given the variable itself, so the handler is called with -1 and not with a
        // step direction.
        SCSfxVolume(-1);
        MN_StartSound(48);
    }
    if (CurrentItPos == 3 && MN_SliderDrag(70, MN_RowY(4), 134, band, 15, 0, &snd_MusicVolume))
    {
        SCMusicVolume(-1);
        MN_StartSound(48);
    }
    MN_DrawOptPage("SOUND OPTIONS");
    DrawSlider(72, 20, 1, snd_MaxVolume, false, 0);
    DrawSlider(72, 20, 4, snd_MusicVolume, false, 3);
    // One hint line under the last row, above the status bar.
    const int hint_y = MN_RowY(14);
    // Devices 5 and 11 are the GUS and FLUIDSYNTH entries of music_states. Each path is tested for
    // null before its first character is read.
    if (CurrentItPos == 7)
    {
        if (snd_musicdevice == 5 && (gus_patch_path == nullptr || gus_patch_path[0] == '\0'))
        {
            MN_Centered("\"GUS[PATCH[PATH\" VARIABLE IS NOT SET", hint_y, CR_GRAY);
        }
        else if (snd_musicdevice == 11 && (fsynth_sf_path == nullptr || fsynth_sf_path[0] == '\0'))
        {
            MN_Centered("\"FSYNTH[SF[PATH\" VARIABLE IS NOT SET", hint_y, CR_GRAY);
        }
    }
    // Shares the hint line with the texts above without overlap, because only one row can be
    // selected.
    if (CurrentItPos == 13 && !remaster_ost_r && !remaster_ost_o)
    {
        MN_Centered("REMASTERED MUSIC FILES NOT LOADED", hint_y, CR_ORANGE_BRIGHT);
    }
}

// Row positions are repeated as plain numbers in M_Draw_MK_Sound() and Sound(). Inserting or
// moving a row means changing both, and the count in MK_Def_Sound.
static menuitem_t MK_Menu_Sound[] = {
    {MIK_SLIDER, "SFX VOLUME", SCSfxVolume, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
    {MIK_SLIDER, "MUSIC VOLUME", SCMusicVolume, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
    {MIK_SPACER, "SOUND SYSTEM", nullptr, 0, MENU_NONE, 0},
    {MIK_CHOICE, "MUSIC PLAYBACK", M_MK_MusicSystem, 0, MENU_NONE, 0},
    {MIK_CHOICE, "SOUND EFFECTS MODE", M_MK_SFXMode, 0, MENU_NONE, 0},
    {MIK_CHOICE, "PITCH-SHIFTED SOUNDS", M_MK_PitchShift, 0, MENU_NONE, 0},
    {MIK_VALUE, "NUMBER OF SFX TO MIX", M_MK_SFXChannels, 0, MENU_NONE, 0},
    {MIK_CHOICE, "MUTE INACTIVE WINDOW", M_MK_MuteInactive, 0, MENU_NONE, 0},
    {MIK_SPACER, "REMASTERED MUSIC", nullptr, 0, MENU_NONE, 0},
    {MIK_CHOICE, "PREFERRED SOUNDTRACK", M_MK_RemasterOST, 0, MENU_NONE, 0},
};
menu_t MK_Def_Sound = {48, 20, M_Draw_MK_Sound, 14, MK_Menu_Sound, 0, MENU_FONT_A_TIGHT, 0, 0, MENU_MK_MAIN};

// Fills in the value shown beside a row. Headings and spacers fall through to the default and
// leave the record untouched.
static void Sound(int row, mn_shown_t *s)
{
    switch (row)
    {
    case 0:
    case 3:
        MN_ShowNumber(s, row == 0 ? snd_MaxVolume : snd_MusicVolume, PAIR_MENU);
        // Slider numbers get a position of their own beside the bar, one row below the label and 5
        // further down.
        s->x = 228;
        s->y = MN_PageRowY(&MK_Def_Sound, row + 1) + 5;
        break;
    case 7:
    {
        const int state = MusicState();
        // The next tic takes the count from 1 to 0 and blocks in the restart, so the text has to
        // be drawn one tic ahead.
        if (music_restart_tics == 1)
        {
            // The frame shown while the device loads.
            MN_Show(s, "LOADING...", PAIR_YELLOW);
            break;
        }
        MN_Show(s, state >= 0 ? music_states[state].text : "UNKNOWN",
                snd_musicdevice == 0 ? PAIR_PLAINRED : PAIR_GREEN);
        break;
    }
    case 8:
        MN_Show(s, snd_monosfx ? "MONO" : "STEREO", snd_monosfx ? PAIR_PLAINRED : PAIR_GREEN);
        break;
    case 9:
        MN_Show(s, snd_pitchshift ? "ON" : "OFF", snd_pitchshift ? PAIR_GREEN : PAIR_PLAINRED);
        break;
    case 10:
        // 8 is red, 2 and 16 are yellow, and a value such as 12 is green.
        MN_ShowNumber(s, snd_channels, snd_channels == 8                        ? PAIR_RED
                                       : (snd_channels < 3 || snd_channels == 16) ? PAIR_YELLOW
                                                                                  : PAIR_GREEN);
        break;
    case 11:
        MN_Show(s, snd_mute_inactive ? "ON" : "OFF", snd_mute_inactive ? PAIR_GREEN : PAIR_PLAINRED);
        break;
    case 13:
        if (!remaster_ost_r && !remaster_ost_o)
        {
            MN_Show(s, "N/A", PAIR_PLAINRED);
        }
        else
        {
            const int v = snd_remaster_ost;
            // The text follows the setting, but the colour also depends on the files: a stored 1
            // without remaster_ost_r reads REMIX in plain red.
            MN_Show(s, v == 1 ? "REMIX" : v == 2 ? "ORIGINAL" : "OFF",
                    (v == 1 && remaster_ost_r)   ? PAIR_GREEN
                    : (v == 2 && remaster_ost_o) ? PAIR_YELLOW
                                                 : PAIR_PLAINRED);
        }
        break;
    default:
        break;
    }
}

// ---- Page 13 ----

static void M_MK_Controls_Acceleration(int d)
{
    MN_SetFloat(&mouse_acceleration, M_StepFloat(mouse_acceleration, d, 0.1f, 1.0f, 5.0f));
}
static void M_MK_Controls_Threshold(int d)
{
    MN_Clamp(&mouse_threshold, d, 0, 32);
}
static void M_MK_Controls_MLook(int)
{
    mouse_look ^= 1;
    // Centering is set only on the way to off; switching mouse look on leaves the view as it is.
    if (!mouse_look)
    {
        players[consoleplayer].centering = 1;
    }
}
static void M_MK_Controls_NoVert(int)
{
    // The flag is negative: 1 means no vertical movement. Controls() therefore shows ON when it is
    // 0.
    mouse_novert ^= 1;
}
static void M_MK_Controls_InvertY(int)
{
    mouse_y_invert ^= 1;
}
static void M_MK_Controls_NoArtiSkip(int)
{
    ctrl_noartiskip ^= 1;
}

static void M_Draw_MK_Controls()
{
    MN_FillBackground();
    // The drag bands use fixed positions here, 70 and 100. They have to agree with the bar lines
    // below and with the number positions in Controls().
    if (CurrentItPos == 4 && MN_SliderDrag(66, 70, 132, 20, 15, 0, &mouseSensitivity))
    {
        SCMouseSensi(-1);
        MN_StartSound(48);
    }
    if (CurrentItPos == 7 && MN_SliderDrag(66, 100, 132, 20, 15, 0, &mouse_sensitivity_y))
    {
        SCMouseSensi_y(-1);
        MN_StartSound(48);
    }
    MN_DrawOptPage("CONTROLS CONFIGURATION");
    DrawSlider(68, 20, 5, mouseSensitivity, false, 4);
    DrawSlider(68, 20, 8, mouse_sensitivity_y, false, 7);
}

// As on the sound page, Controls() and the draw routine refer to these rows by number, and
// MK_Def_Controls holds their count.
static menuitem_t MK_Menu_Controls[] = {
    {MIK_ACTION, "KEYBOARD BINDINGS", M_Choose_MK_Keybinds, 0, MENU_NONE, 0},
    {MIK_ACTION, "MOUSE BINDINGS", M_Choose_MK_Mousebinds, 0, MENU_NONE, 0},
    {MIK_ACTION, "GAMEPAD SETTINGS", M_Choose_MK_GamepadBinds, 0, MENU_NONE, 0},
    {MIK_SPACER, "MOUSE CONFIGURATION", nullptr, 0, MENU_NONE, 0},
    {MIK_SLIDER, "HORIZONTAL SENSITIVITY", SCMouseSensi, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
    {MIK_SLIDER, "VERTICAL SENSITIVITY", SCMouseSensi_y, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
    {MIK_VALUE, "ACCELERATION", M_MK_Controls_Acceleration, 0, MENU_NONE, 0},
    {MIK_VALUE, "ACCELERATION THRESHOLD", M_MK_Controls_Threshold, 0, MENU_NONE, 0},
    {MIK_CHOICE, "MOUSE LOOK", M_MK_Controls_MLook, 0, MENU_NONE, 0},
    {MIK_CHOICE, "VERTICAL MOUSE MOVEMENT", M_MK_Controls_NoVert, 0, MENU_NONE, 0},
    {MIK_CHOICE, "INVERT VERTICAL AXIS", M_MK_Controls_InvertY, 0, MENU_NONE, 0},
    {MIK_SPACER, "MISCELLANEOUS", nullptr, 0, MENU_NONE, 0},
    {MIK_CHOICE, "PERMANENT \"NOARTISKIP\" MODE", M_MK_Controls_NoArtiSkip, 0, MENU_NONE, 0},
};
menu_t MK_Def_Controls = {44, 20, M_Draw_MK_Controls, 17, MK_Menu_Controls, 0, 1, 0, 0, MENU_MK_MAIN};

static int SensitivityPair(int v)
{
    // 14 gives PAIR_MENU, 15 to 254 give green, and 255 gives yellow.
    return v == 255 ? PAIR_YELLOW : v < 15 ? PAIR_MENU : PAIR_GREEN;
}

static void OnOffPlain(mn_shown_t *s, bool on)
{
    MN_Show(s, on ? "ON" : "OFF", on ? PAIR_GREEN : PAIR_PLAINRED);
}

static void Controls(int row, mn_shown_t *s)
{
    switch (row)
    {
    case 4:
    case 7:
    {
        const int v = row == 4 ? mouseSensitivity : mouse_sensitivity_y;
        MN_ShowNumber(s, v, SensitivityPair(v));
        s->x = 227;
        s->y = row == 4 ? 75 : 105;
        break;
    }
    case 10:
    {
        const float a = mouse_acceleration;
        // Formatted straight into the record to get one decimal, so the colour pair must be set by
        // hand as well.
        M_snprintf(s->text, sizeof(s->text), "%.1f", static_cast<double>(a));
        s->pair = a == 2.0f ? PAIR_MENU : a > 2.0f ? PAIR_GREEN : a > 1.0f ? PAIR_YELLOW : PAIR_RED;
        break;
    }
    case 11:
        // Zero is tested before the "below 10" case, which would otherwise claim it and turn it
        // yellow.
        MN_ShowNumber(s, mouse_threshold, mouse_threshold == 10 ? PAIR_MENU
                                          : mouse_threshold == 0 ? PAIR_RED
                                          : mouse_threshold < 10 ? PAIR_YELLOW
                                                                 : PAIR_GREEN);
        break;
    case 12:
        OnOffPlain(s, mouse_look != 0);
        break;
    case 13:
        OnOffPlain(s, mouse_novert == 0);
        break;
    case 14:
        OnOffPlain(s, mouse_y_invert != 0);
        break;
    case 16:
        OnOffPlain(s, ctrl_noartiskip != 0);
        break;
    default:
        break;
    }
}

// Pages other than 12 are answered as the controls page, so the caller must pass just the two
// pages of this module. The result is true even for rows without a value.
bool MN_ShownSound(int page, int row, mn_shown_t *shown)
{
    if (page == 12)
    {
        Sound(row, shown);
    }
    else
    {
        Controls(row, shown);
    }
    return true;
}
