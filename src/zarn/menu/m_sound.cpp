// The sound options page: the two volume sliders, the effects and music
// devices, stereo or mono effects, pitch shifting, the number of effects
// mixed, muting while the window is inactive and the preferred soundtrack.
// Choosing another effects device restarts the whole sound layer at once:
// music stopped, both back ends shut down and chosen again for the new
// devices, volumes applied, the song of the moment started again. Another
// music device is shown at once and started once the player has stopped
// stepping through the devices (some take a second or more to load), with
// "LOADING" on the row for the frame before. A back end that does not
// start leaves the game silent on that side, with a message.
// Also the soundtrack switch that the game's soundtrack key calls.
// Depends on: the options pages' shared rules and services, the sound
// back ends and their settings, the game's sound channels, effects and
// music, the data set's mission and mode, player messages, the command
// line.

#include "m_options.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "d_iwad.h"
#include "g_game.h"
#include "i_sound.h"
#include "m_argv.h"
#include "p_local.h"
#include "r_main.h"
#include "s_sound.h"
#include "sounds.h"
#include "v_trans.h"

static void M_MK_SFXSystem(int choice);
static void M_MK_MusicSystem(int choice);
static void M_MK_SFXMode(int choice);
static void M_MK_PitchShift(int choice);
static void M_MK_SFXChannels(int choice);
static void M_MK_MuteInactive(int choice);
static void M_Draw_MK_Sound();

enum
{
    ROW_SFX_VOLUME = 0,
    ROW_MUSIC_VOLUME = 3,
    ROW_SFX_DEVICE = 7,
    ROW_MUSIC_DEVICE = 8,
    ROW_SOUNDTRACK = 14,
};

static menuitem_t MK_Menu_Sound[] = {
    {ITEM_SLIDER, 0, "SFX VOLUME", M_SfxVol, 's'},
    {ITEM_SPACER, 0, "", nullptr, 0},
    {ITEM_SPACER, 0, "", nullptr, 0},
    {ITEM_SLIDER, 0, "MUSIC VOLUME", M_MusicVol, 'm'},
    {ITEM_SPACER, 0, "", nullptr, 0},
    {ITEM_SPACER, 0, "", nullptr, 0},
    {ITEM_SPACER, 0, "", nullptr, 0},
    {ITEM_CHOICE, 0, "SFX PLAYBACK", M_MK_SFXSystem, 's'},
    {ITEM_CHOICE, 0, "MUSIC PLAYBACK", M_MK_MusicSystem, 'm'},
    {ITEM_VALUE, 0, "SOUND EFFECTS MODE", M_MK_SFXMode, 's'},
    {ITEM_CHOICE, 0, "PITCH-SHIFTED SOUNDS", M_MK_PitchShift, 'p'},
    {ITEM_VALUE, 0, "NUMBER OF SFX TO MIX", M_MK_SFXChannels, 'n'},
    {ITEM_CHOICE, 0, "MUTE INACTIVE WINDOW", M_MK_MuteInactive, 'm'},
    {ITEM_SPACER, 0, "", nullptr, 0},
    {ITEM_CHOICE, 0, "", M_MK_RemasterOST, 'p'},
};

menu_t MK_Def_Sound = {15, &MK_Def_Main, MK_Menu_Sound, M_Draw_MK_Sound, 48, 18, 0, 1, 0, 0};

void M_Choose_MK_Sound(int)
{
    M_SetupNextMenu(&MK_Def_Sound);
}

// ---- Restarting the sound layer ----

// A device that was asked for but whose module did not start: the game
// goes on without it and says so.
static void ReportSilentDevices(bool effects)
{
    const bool nosound = M_CheckParm("-nosound") > 0;
    const char *text = nullptr;
    if (effects && snd_sfxdevice != SNDDEVICE_NONE && sound_module == &sound_null_module &&
        !nosound && M_CheckParm("-nosfx") == 0)
    {
        text = "SFX DEVICE FAILED TO START";
    }
    else if (snd_musicdevice != SNDDEVICE_NONE && music_module == &music_null_module &&
             !nosound && M_CheckParm("-nomusic") == 0)
    {
        text = "MUSIC DEVICE FAILED TO START";
    }
    if (text != nullptr)
    {
        fprintf(stderr, "M_MK_RestartSound: %s\n", text);
        M_PostAnswer(text, 1);
    }
}

// Tics the music device row waits after a change before the device
// starts; each further step starts the wait again.
constexpr int MUSIC_RESTART_WAIT = 12;
// Tics left until the music device starts; 0: nothing pending.
static int music_restart_tics = 0;

bool M_MK_MusicRestartPending()
{
    return music_restart_tics > 0;
}

void M_MK_MusicRestartTicker()
{
    if (music_restart_tics <= 0)
    {
        return;
    }
    // With the menu closed there is no row to watch: start at once.
    if (!menuactive || --music_restart_tics == 0)
    {
        M_MK_RestartSound(false);
    }
}

void M_MK_RestartSound(bool effects)
{
    music_restart_tics = 0;
    const int music = current_mus_num;
    mk_services.StopMusic();

    if (effects)
    {
        // Every channel slot, however many are in use.
        for (int i = 0; i < MAX_CHANNELS; ++i)
        {
            channels[i].sfxinfo = nullptr;
        }
        // The new module looks every effect's lump up again.
        for (int i = 1; i < NUMSFX; ++i)
        {
            S_sfx[i].lumpnum = -1;
            S_sfx[i].usefulness = -1;
        }
    }

    sound_module->ShutdownSound();
    if (music_packs_active)
    {
        mk_services.ShutdownPackMusic();
        music_packs_active = false;
    }
    mk_services.ShutdownSdlMusic();
    if (music_module != &music_sdl_module)
    {
        music_module->ShutdownMusic();
    }

    mk_services.InitSound();

    if (effects)
    {
        sound_module->PrecacheSounds(S_sfx, NUMSFX);
        S_SetSfxVolume(sfxVolume * 8);
    }
    S_SetMusicVolume(musicVolume * 8);
    if (music > mus_None && music <= LASTPLAYABLEMUSIC)
    {
        mk_services.ChangeMusic(music, usergame);
    }
    ReportSilentDevices(effects);
}

// ---- Handlers ----

static void M_MK_SFXSystem(int choice)
{
    if (choice == 0 || choice == 1)
    {
        // Disabled, PC speaker and digital effects in a cycle.
        switch (snd_sfxdevice)
        {
        case SNDDEVICE_NONE:
            snd_sfxdevice = choice == 0 ? SNDDEVICE_PCSPEAKER : SNDDEVICE_SB;
            break;
        case SNDDEVICE_PCSPEAKER:
            snd_sfxdevice = choice == 0 ? SNDDEVICE_SB : SNDDEVICE_NONE;
            break;
        case SNDDEVICE_SB:
            snd_sfxdevice = choice == 0 ? SNDDEVICE_NONE : SNDDEVICE_PCSPEAKER;
            break;
        default:
            snd_sfxdevice = SNDDEVICE_NONE;
            break;
        }
    }
    M_MK_RestartSound(true);
}

// The music devices in the order the row steps through them.
struct music_choice_t
{
    const char *text;
    int device;
    char *option;  // null: the device takes no OPL option
};

static const music_choice_t music_choices[] = {
    {"DISABLED", SNDDEVICE_NONE, nullptr},
    {"OPL2 SYNTH", SNDDEVICE_SB, mk_opl2_option},
    {"OPL3 SYNTH", SNDDEVICE_SB, mk_opl3_option},
    {"NATIVE MIDI", SNDDEVICE_GENMIDI, nullptr},
    {"FLUIDSYNTH", SNDDEVICE_FSYNTH, nullptr},
    {"GUS (EMULATED)", SNDDEVICE_GUS, nullptr},
};
constexpr int NUM_MUSIC_CHOICES = static_cast<int>(sizeof(music_choices) / sizeof(music_choices[0]));

// The choice the settings make, or -1 for a device or OPL option outside
// the cycle.
static int MusicChoice()
{
    for (int i = 0; i < NUM_MUSIC_CHOICES; ++i)
    {
        const music_choice_t &c = music_choices[i];
        if (c.device != snd_musicdevice)
        {
            continue;
        }
        const char *option = snd_dmxoption != nullptr ? snd_dmxoption : "";
        if (c.option == nullptr || strcmp(c.option, option) == 0)
        {
            return i;
        }
    }
    return -1;
}

static void M_MK_MusicSystem(int choice)
{
    const int current = MusicChoice();
    if (current >= 0 && (choice == 0 || choice == 1))
    {
        const int next = (current + (choice == 1 ? 1 : NUM_MUSIC_CHOICES - 1)) % NUM_MUSIC_CHOICES;
        snd_musicdevice = music_choices[next].device;
        if (music_choices[next].option != nullptr)
        {
            snd_dmxoption = music_choices[next].option;
        }
        music_restart_tics = MUSIC_RESTART_WAIT;
        return;
    }
    M_MK_RestartSound(false);
}

static void M_MK_SFXMode(int)
{
    snd_monosfx ^= 1;
    stereo_swing = snd_monosfx ? 0 : gp_flip_levels ? -S_STEREO_SWING : S_STEREO_SWING;
}

static void M_MK_PitchShift(int)
{
    snd_pitchshift ^= 1;
}

static void M_MK_SFXChannels(int choice)
{
    M_MK_Store(&snd_channels, M_StepClamp(snd_channels, choice, 1, MAX_CHANNELS));
}

static void M_MK_MuteInactive(int)
{
    snd_mute_inactive ^= 1;
}

void M_MK_RemasterOST(int direction)
{
    if (!remaster_ost)
    {
        return;
    }
    M_MK_Store(&snd_remaster_ost, M_StepWrap(snd_remaster_ost, direction, 0, 2));
    mk_services.StopMusic();

    if (s_last_kind != MUSKIND_TITLE)
    {
        mk_services.ChangeMusic(S_MK_Get_Music(s_last_kind), 1);
        return;
    }
    // The title tune plays once.
    int title = mus_intro;
    if (gamemode == mode_commercial)
    {
        title = gamemission == mission_qrb && snd_remaster_ost != 0 ? mus_qrbttl : mus_zn2ttl;
    }
    mk_services.ChangeMusic(title, 0);
}

// ---- Drawing ----

static void DrawVolume(int row, int y, int *volume)
{
    M_DrawThermo(46, y, 16, *volume, row);
    M_MK_HandleSliderMouseControl(46, y, 16, volume, 0, 15);
    char text[16];
    snprintf(text, sizeof(text), "%d", *volume);
    M_MK_DrawGlow(192, y + 3, row, text, MK_PLAIN);
}

static void DrawEffectsDevice()
{
    switch (snd_sfxdevice)
    {
    case SNDDEVICE_NONE:
        M_MK_DrawValue(ROW_SFX_DEVICE, "DISABLED", MK_RED);
        break;
    case SNDDEVICE_PCSPEAKER:
        M_MK_DrawValue(ROW_SFX_DEVICE, "PC SPEAKER", MK_GREEN);
        break;
    case SNDDEVICE_SB:
        M_MK_DrawValue(ROW_SFX_DEVICE, "DIGITAL SFX", MK_GREEN);
        break;
    default:
        M_MK_DrawValue(ROW_SFX_DEVICE, "UNKNOWN", MK_GREEN);
        break;
    }
}

static void DrawMusicDevice()
{
    const int choice = MusicChoice();
    const char *text = choice >= 0 ? music_choices[choice].text : "UNKNOWN";
    if (music_restart_tics == 1)
    {
        // The frame shown while the device loads.
        M_MK_DrawValue(ROW_MUSIC_DEVICE, "LOADING...", MK_YELLOW);
        return;
    }
    M_MK_DrawValue(ROW_MUSIC_DEVICE, text, snd_musicdevice == SNDDEVICE_NONE ? MK_RED : MK_GREEN);
}

static void DrawOnOff(int row, int value)
{
    M_MK_DrawValue(row, value ? "ON" : "OFF", value ? MK_GREEN : MK_RED);
}

static void DrawHint()
{
    const char *hint = nullptr;
    if (itemOn == ROW_MUSIC_DEVICE && snd_musicdevice == SNDDEVICE_GUS &&
        (gus_patch_path == nullptr || gus_patch_path[0] == '\0'))
    {
        hint = "\"GUS_PATCH_PATH\" VARIABLE IS NOT SET";
    }
    else if (itemOn == ROW_MUSIC_DEVICE && snd_musicdevice == SNDDEVICE_FSYNTH &&
             (fsynth_sf_path == nullptr || fsynth_sf_path[0] == '\0'))
    {
        hint = "\"FSYNTH_SF_PATH\" VARIABLE IS NOT SET";
    }
    else if (itemOn == ROW_SOUNDTRACK && !remaster_ost)
    {
        hint = "EXTRAS.WAD NOT LOADED";
    }
    if (hint != nullptr)
    {
        M_WriteTextCentered(153, hint, V_Cr(CR_GRAY));
    }
}

static void M_Draw_MK_Sound()
{
    M_MK_DrawTitle(9, "VOLUME");
    DrawVolume(ROW_SFX_VOLUME, 27, &sfxVolume);
    DrawVolume(ROW_MUSIC_VOLUME, 54, &musicVolume);

    M_MK_DrawTitle(72, "SOUND SYSTEM");
    DrawEffectsDevice();
    DrawMusicDevice();
    M_MK_DrawValue(9, snd_monosfx ? "MONO" : "STEREO", snd_monosfx ? MK_RED : MK_GREEN);
    DrawOnOff(10, snd_pitchshift > 0);
    char channels_text[16];
    snprintf(channels_text, sizeof(channels_text), "%i", snd_channels);
    M_MK_DrawValue(11, channels_text,
                   snd_channels == 8                         ? MK_DARKRED
                   : snd_channels == 1 || snd_channels == 16 ? MK_YELLOW
                                                             : MK_GREEN);
    DrawOnOff(12, snd_mute_inactive);

    M_MK_DrawTitle(135, "REMASTERED MUSIC");
    if (remaster_ost)
    {
        M_MK_DrawGlow(48, 144, ROW_SOUNDTRACK, "PREFERRED SOUNDTRACK", MK_PLAIN);
        static const char *const texts[] = {"OFF", "REMIX", "ORIGINAL"};
        static const mk_colours_t *const colours[] = {&MK_RED, &MK_GREEN, &MK_YELLOW};
        const int choice = std::clamp(snd_remaster_ost, 0, 2);
        M_MK_DrawValue(ROW_SOUNDTRACK, texts[choice], *colours[choice]);
    }
    else
    {
        M_MK_DrawGlow(48, 144, ROW_SOUNDTRACK, "PREFERRED SOUNDTRACK", MK_DARKRED);
        M_MK_DrawValue(ROW_SOUNDTRACK, "N/A", {CR_DARKRED, CR_DARKRED});
    }
    DrawHint();
}
