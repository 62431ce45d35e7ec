// The game's side of sound: channels, placement of effects relative to the
// listener, the per-tic update and the music control.
// Depends on: the sound and music tables, the sound back ends (i_sound.h),
// the WAD lump cache, patch strings, the game state, map objects and
// players, the spectator camera, the renderer's angle service, fatal errors.

#include "s_sound.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "d_iwad.h"
#include "deh_str.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "i_sound.h"
#include "i_system.h"
#include "i_video.h"
#include "m_misc.h"
#include "m_random.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_world.h"
#include "r_main.h"
#include "tables.h"
#include "w_wad.h"
#include "z_zone.h"

// Every sound origin (map object, sector or line origin, weapon origin)
// starts with the same thinker and x, y, z; positions are read through
// sound_origin_t.
static_assert(offsetof(mobj_t, x) == offsetof(sound_origin_t, x));
static_assert(offsetof(mobj_t, y) == offsetof(sound_origin_t, y));
static_assert(offsetof(mobj_t, z) == offsetof(sound_origin_t, z));

// ---- Channels, configuration and state ----

static channel_t channel_table[MAX_CHANNELS];
channel_t *channels = channel_table;
int snd_channels = 8;

int sfxVolume = 8;
int musicVolume = 8;
int snd_monosfx = 0;
int snd_remaster_ost = 0;
int aud_z_axis_sfx = 0;
int snd_mute_inactive = 0;

// Until S_Init the effects volume follows the default configuration.
int snd_SfxVolume = 8 * 8;
fixed_t stereo_swing = S_STEREO_SWING;

music_t *mus_playing = nullptr;
bool mus_paused = false;
int current_mus_num = 0;
int s_last_kind = MUSKIND_LEVEL;

// Beyond this distance nothing is heard; nearer than S_CLOSE_DIST a sound
// plays at the full effects volume; between, the volume falls linearly
// over S_ATTENUATOR whole units.
constexpr int64_t S_CLIPPING_DIST = 1200 * FRACUNIT;
constexpr int64_t S_CLOSE_DIST = 200 * FRACUNIT;
constexpr int S_ATTENUATOR = static_cast<int>((S_CLIPPING_DIST - S_CLOSE_DIST) >> FRACBITS);

static int Clamp(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

// Volume times 8 without signed overflow, for the range checks.
static int Times8(int volume)
{
    return static_cast<int>(static_cast<unsigned>(volume) * 8u);
}

static const sound_origin_t *Place(const void *origin)
{
    return static_cast<const sound_origin_t *>(origin);
}

// True when a sound from origin is placed relative to the listener: it has
// a place, and it is not the listener's own body or weapon (those play
// centred and unattenuated) unless the spectator camera listens instead.
static bool IsPlaced(const void *origin, const void *listener)
{
    if (origin == nullptr)
    {
        return false;
    }
    if (xom_spectating)
    {
        return true;
    }
    return origin != listener && origin != players[displayplayer].weapon_sound_origin;
}

// A linked sound's volume: the effects volume plus the row's adjustment,
// capped at the effects volume; false when it comes out below 1. Summed
// wide, since patches may store any number in the row.
static bool LinkVolume(const sfxinfo_t *sfx, int *volume)
{
    const int64_t sum = static_cast<int64_t>(snd_SfxVolume) + sfx->volume;
    if (sum < 1)
    {
        return false;
    }
    *volume = sum > snd_SfxVolume ? snd_SfxVolume : static_cast<int>(sum);
    return true;
}

// ---- Placement ----

bool S_AdjustSoundParams(const mobj_t *listener, fixed_t x, fixed_t y, fixed_t z, int *vol,
                         int *sep)
{
    fixed_t lx;
    fixed_t ly;
    fixed_t lz;
    angle_t langle;
    if (xom_spectating)
    {
        lx = XOM_camera_x;
        ly = XOM_camera_y;
        lz = XOM_camera_z;
        langle = XOM_camera_ang;
    }
    else
    {
        // No body to hear with (no level yet): out of hearing.
        if (listener == nullptr)
        {
            return false;
        }
        lx = listener->x;
        ly = listener->y;
        lz = listener->z;
        langle = listener->angle;
    }

    // The boss maps of the first three episodes are heard everywhere.
    const bool boss_map =
        gamemap == 8 && gameepisode >= 1 && gameepisode <= 3 && gamemode != mode_commercial;

    const int64_t adx = llabs(static_cast<int64_t>(lx) - x);
    const int64_t ady = llabs(static_cast<int64_t>(ly) - y);
    const int64_t longer = adx >= ady ? adx : ady;
    const int64_t shorter = adx >= ady ? ady : adx;
    int64_t dist;
    if (!aud_z_axis_sfx)
    {
        dist = adx + ady - (shorter >> 1);
    }
    else
    {
        const int64_t d1 = longer + (shorter >> 1);
        const int64_t adz = llabs(static_cast<int64_t>(lz) - z);
        dist = (adz <= d1) ? d1 + (adz >> 1) : adz + (d1 >> 1);
    }

    if (dist > S_CLIPPING_DIST && !boss_map)
    {
        return false;
    }

    viewx = lx;
    viewy = ly;
    const angle_t angle = R_PointToAngleSlope(x, y);
    // The difference is one less when the direction is not above the
    // facing (unsigned): the classic panning arithmetic, kept so that
    // separations come out the same.
    const angle_t rel = angle > langle ? angle - langle : angle - langle - 1u;
    *sep = 128 - (FixedMul(stereo_swing, finesine[rel >> ANGLETOFINESHIFT]) >> FRACBITS);

    if (dist < S_CLOSE_DIST)
    {
        *vol = snd_SfxVolume;
    }
    else if (boss_map)
    {
        const int64_t clipped = dist > S_CLIPPING_DIST ? S_CLIPPING_DIST : dist;
        const int steps = static_cast<int>((S_CLIPPING_DIST - clipped) >> FRACBITS);
        *vol = 15 + ((snd_SfxVolume - 15) * steps) / S_ATTENUATOR;
    }
    else
    {
        const int steps = static_cast<int>((S_CLIPPING_DIST - dist) >> FRACBITS);
        *vol = (snd_SfxVolume * steps) / S_ATTENUATOR;
    }
    return *vol > 0;
}

// ---- Channels ----

void S_StopChannel(int cnum)
{
    if (channels == nullptr || cnum < 0 || cnum >= snd_channels || cnum >= MAX_CHANNELS)
    {
        return;
    }
    channel_t &c = channels[cnum];
    if (c.sfxinfo == nullptr)
    {
        return;
    }
    if (sound_module->SoundIsPlaying(c.handle))
    {
        sound_module->StopSound(c.handle);
    }
    --c.sfxinfo->usefulness;
    c.sfxinfo = nullptr;
    c.origin = nullptr;
}

void S_StopOriginSound(const void *origin)
{
    for (int c = 0; channels != nullptr && c < snd_channels && c < MAX_CHANNELS; ++c)
    {
        if (channels[c].sfxinfo != nullptr && channels[c].origin == origin)
        {
            S_StopChannel(c);
            return;
        }
    }
}

bool S_OriginPlaying(const void *origin, int sfx_id)
{
    if (sfx_id < 1 || sfx_id >= NUMSFX)
    {
        return false;
    }
    for (int c = 0; channels != nullptr && c < snd_channels && c < MAX_CHANNELS; ++c)
    {
        if (channels[c].sfxinfo == &S_sfx[sfx_id] && channels[c].origin == origin)
        {
            return true;
        }
    }
    return false;
}

void S_StopAllSound()
{
    for (int c = 0; c < snd_channels; ++c)
    {
        S_StopChannel(c);
    }
}

// The channel for a new sound, or -1 when every channel holds a sound of
// higher importance (smaller priority number).
static int GetChannel(const void *origin, const sfxinfo_t *sfx)
{
    const int count = snd_channels < MAX_CHANNELS ? snd_channels : MAX_CHANNELS;
    int cnum = 0;
    for (; cnum < count; ++cnum)
    {
        if (channels[cnum].sfxinfo == nullptr)
        {
            break;
        }
        if (origin != nullptr && channels[cnum].origin == origin)
        {
            S_StopChannel(cnum);
            break;
        }
    }
    if (cnum < count)
    {
        return cnum;
    }

    for (cnum = 0; cnum < count; ++cnum)
    {
        if (channels[cnum].sfxinfo->priority >= sfx->priority)
        {
            S_StopChannel(cnum);
            return cnum;
        }
    }
    return -1;
}

void S_StartSound(const void *origin, int sfx_id)
{
    if (nodrawers || demowarp || snd_SfxVolume == 0)
    {
        return;
    }
    if (sfx_id < 1 || sfx_id >= NUMSFX)
    {
        I_Error("Bad sfx #: %d", sfx_id);
    }
    if (channels == nullptr)
    {
        return;
    }

    sfxinfo_t *sfx = &S_sfx[sfx_id];
    int volume = snd_SfxVolume;
    int sep = 128;
    int pitch = 127;

    if (sfx->link != nullptr)
    {
        if (!LinkVolume(sfx, &volume))
        {
            return;
        }
        // Patches may store any number here; beyond this bound the final
        // clamp to 0..255 gives the same pitch.
        pitch = Clamp(sfx->pitch, -1024, 1024);
    }

    const player_t &viewer = players[displayplayer];
    if (IsPlaced(origin, viewer.mobj))
    {
        const sound_origin_t *place = Place(origin);
        if (!S_AdjustSoundParams(viewer.mobj, place->x, place->y, place->z, &volume, &sep))
        {
            return;
        }
    }

    // Cosmetic pitch variation from the cosmetic random stream, so sound
    // never touches the simulation's random sequence.
    if (sfx_id >= sfx_sawup && sfx_id <= sfx_sawhit)
    {
        pitch += 8 - (MK_Random() & 15);
    }
    else if (sfx_id != sfx_itemup && sfx_id != sfx_tink)
    {
        pitch += 16 - (MK_Random() & 31);
    }

    S_StopOriginSound(origin);

    const int cnum = GetChannel(origin, sfx);
    if (cnum < 0)
    {
        return;
    }
    channel_t &c = channels[cnum];
    c.sfxinfo = sfx;
    c.origin = origin;

    if (sfx->usefulness++ < 0)
    {
        sfx->usefulness = 1;
    }

    if (sfx->lumpnum < 0)
    {
        sfx->lumpnum = I_GetSfxLumpNum(sfx);
    }

    c.pitch = Clamp(pitch, 0, 255);
    if (sfx->lumpnum < 0)
    {
        // The sound's lump is missing: the module would fail to cache it.
        // The channel counts as refused and is freed at the next update.
        c.handle = -1;
    }
    else
    {
        c.handle = sound_module->StartSound(sfx, cnum, Clamp(volume, 0, 127), Clamp(sep, 0, 254),
                                            c.pitch);
    }
}

void S_UpdateSounds(mobj_t *listener)
{
    sound_module->UpdateSound();
    active_music_module->PollMusic();
    if (channels == nullptr)
    {
        return;
    }

    for (int cnum = 0; cnum < snd_channels && cnum < MAX_CHANNELS; ++cnum)
    {
        channel_t &c = channels[cnum];
        const sfxinfo_t *sfx = c.sfxinfo;
        if (sfx == nullptr)
        {
            continue;
        }
        if (!sound_module->SoundIsPlaying(c.handle))
        {
            S_StopChannel(cnum);
            continue;
        }

        int volume = snd_SfxVolume;
        int sep = 128;
        if (sfx->link != nullptr && !LinkVolume(sfx, &volume))
        {
            S_StopChannel(cnum);
            continue;
        }

        if (IsPlaced(c.origin, listener))
        {
            const sound_origin_t *place = Place(c.origin);
            if (!S_AdjustSoundParams(listener, place->x, place->y, place->z, &volume, &sep))
            {
                S_StopChannel(cnum);
            }
            else
            {
                sound_module->UpdateSoundParams(c.handle, Clamp(volume, 0, 127),
                                                Clamp(sep, 0, 254));
            }
        }
    }
}

void S_SetSfxVolume(int volume)
{
    if (volume < 0 || volume > 127)
    {
        I_Error("Attempt to set sfx volume at %d", volume);
    }
    snd_SfxVolume = volume;
}

// ---- Music ----

void S_PauseSound()
{
    if (mus_playing != nullptr && !mus_paused)
    {
        active_music_module->PauseSong();
        mus_paused = true;
    }
}

void S_ResumeSound()
{
    if (mus_playing != nullptr && mus_paused)
    {
        active_music_module->ResumeSong();
        mus_paused = false;
    }
}

void S_SetMusicVolume(int volume)
{
    if (volume < 0 || volume > 127)
    {
        I_Error("Attempt to set music volume at %d", volume);
    }
    if (musicVolume == 0)
    {
        S_PauseSound();
    }
    else if (!paused)
    {
        S_ResumeSound();
    }
    I_SetMusicVolume(volume);
}

void S_StopMusic()
{
    if (mus_playing == nullptr)
    {
        return;
    }
    music_module_t *module = active_music_module;
    // A paused song is resumed first so that the module stops cleanly.
    if (mus_paused)
    {
        module->ResumeSong();
    }
    module->StopSong();
    module->UnRegisterSong(mus_playing->handle);
    if (mus_playing->data != nullptr && mus_playing->lumpnum > 0 &&
        mus_playing->lumpnum < numlumps)
    {
        W_ReleaseLumpNum(mus_playing->lumpnum);
    }
    mus_playing->data = nullptr;
    mus_playing->handle = nullptr;
    mus_playing = nullptr;
}

// The lump of a song, -1 when it has none. With the re-release soundtracks
// present, the preferred soundtrack's lump is looked for first.
static lumpindex_t SongLump(music_t *music)
{
    const char *name = DEH_String(music->name);
    // A song known to be missing is not reported again (the title page
    // comes back again and again).
    const bool first_look = music->lumpnum == 0;

    if (remaster_ost && gameepisode <= 4)
    {
        static const char *const prefixes[] = {"h_", "o_", "d_"};
        const int first = snd_remaster_ost == 1 ? 0 : snd_remaster_ost == 2 ? 1 : 2;
        for (int i = first; i < 3; ++i)
        {
            char lumpname[16];
            M_snprintf(lumpname, sizeof(lumpname), "%s%s", prefixes[i], name);
            const lumpindex_t lump = W_CheckNumForName(lumpname);
            if (lump > 0)
            {
                music->lumpnum = lump;
                return lump;
            }
        }
        music->lumpnum = -1;
    }
    else if (music->lumpnum > 0)
    {
        return music->lumpnum;
    }

    char lumpname[9];
    M_snprintf(lumpname, sizeof(lumpname), "d_%s", name);
    const lumpindex_t lump = W_CheckNumForName(lumpname);
    music->lumpnum = lump >= 0 ? lump : -1;
    if (lump < 0 && first_look && I_MusicDeviceActive())
    {
        // A level or screen without its song plays on in silence; the
        // missing lump is worth a word only when music could be heard.
        fprintf(stderr, "S_ChangeMusic: %s not found, no music.\n", lumpname);
    }
    return lump;
}

void S_ChangeMusic(int music_id, int looping)
{
    if ((nodrawers || demowarp) && !demo_gotonextlvl)
    {
        return;
    }

    const bool opl_device =
        snd_musicdevice == SNDDEVICE_ADLIB || snd_musicdevice == SNDDEVICE_SB;
    if (music_id == mus_intro && opl_device && !remaster_ost)
    {
        music_id = mus_introa;
    }
    else if (music_id <= mus_None || music_id > LASTPLAYABLEMUSIC)
    {
        I_Error("Bad music number %d", music_id);
    }

    music_t *music = &S_music[music_id];
    if (mus_playing == music)
    {
        return;
    }
    current_mus_num = music_id;
    S_StopMusic();

    const lumpindex_t lump = SongLump(music);
    if (lump < 0)
    {
        return;
    }

    music->data = W_CacheLumpNum(lump, PU_STATIC);
    const int length = W_LumpLength(lump);
    music->handle = I_RegisterSongLump(lump, music->data, length);
    active_music_module->PlaySong(music->handle, looping != 0);
    mus_playing = music;
}

void S_Start()
{
    S_StopAllSound();
    if (musicVolume != 0)
    {
        mus_paused = false;
    }
    S_ChangeMusic(S_MK_Get_Music(MUSKIND_LEVEL), 1);
}

// ---- Music for each situation ----

// Level songs by map (entry 0 is map 1).
static constexpr int episode_remix[6][9] = {
    {1, 2, 3, 4, 5, 6, 7, 8, 9},
    {10, 11, 12, 13, 7, 15, 16, 17, 18},
    {18, 20, 21, 8, 7, 6, 16, 26, 9},
    {8, 20, 21, 5, 16, 13, 15, 7, 9},
    {37, 38, 39, 41, 41, 42, 43, 44, 45},
    {46, 47, 48, 50, 50, 51, 52, 53, 54},
};
// Episode 4 without songs of its own borrows these.
static constexpr int episode4_substitute[9] = {22, 20, 21, 5, 16, 13, 15, 14, 9};
static constexpr int vexhold_standard[9] = {81, 69, 66, 68, 70, 67, 70, 80, 75};
static constexpr int vexhold_remix[9] = {81, 69, 66, 68, 70, 67, 70, 68, 69};
static constexpr int qrb_remix[32] = {
    97, 98, 81, 99, 100, 101, 102, 103, 97, 104, 105, 69, 99, 106, 98, 107,
    100, 104, 64, 108, 70, 109, 84, 65, 66, 107, 103, 109, 99, 103, 110, 70,
};
static constexpr int gravelon_remix[32] = {
    2, 3, 6, 4, 9, 8, 10, 11, 21, 7, 59, 26, 20, 17, 16, 18,
    1, 7, 5, 81, 94, 69, 84, 67, 86, 81, 10, 11, 1, 60, 8, 17,
};
static constexpr int sequel_remix[32] = {
    62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 63, 67, 66, 69, 62, 71,
    63, 79, 68, 81, 64, 69, 84, 67, 86, 81, 79, 89, 68, 91, 92, 93,
};

// Level song of the 32-map set. Maps beyond the tables (from add-on data)
// take the standard rule.
static int MapSetLevelMusic(bool remix)
{
    const int m = gamemap;
    const bool in_table = m >= 1 && m <= 32;
    if (vexhold && m >= 1 && m <= 9)
    {
        return remix ? vexhold_remix[m - 1] : vexhold_standard[m - 1];
    }
    if (remix && in_table && gamemission == mission_qrb)
    {
        return qrb_remix[m - 1];
    }
    if (remix && in_table && gamemission == mission_gravelon)
    {
        return gravelon_remix[m - 1];
    }
    if (!remix || !in_table)
    {
        return m + 61;
    }
    return sequel_remix[m - 1];
}

// Level song of the episode sets; maps and episodes beyond the tables take
// the standard numbering.
static int EpisodeLevelMusic()
{
    const int e = gameepisode;
    const int m = gamemap;
    const bool in_table = e >= 1 && e <= 6 && m >= 1 && m <= 9;
    if (remaster_ost && in_table)
    {
        return episode_remix[e - 1][m - 1];
    }
    if ((e >= 1 && e <= 3) || e == 5 || e == 6)
    {
        return 9 * (e - 1) + m;
    }
    // Episode 4 (and any other): its own song when the data has it.
    if (m < 1 || m > 9)
    {
        return 27 + m;
    }
    return S_music[27 + m].lumpnum > 0 ? 27 + m : episode4_substitute[m - 1];
}

int S_MK_Get_Music(int kind)
{
    s_last_kind = kind;
    if (kind == MUSKIND_LEVEL && qvtabnum != -1)
    {
        return qvtabnum;
    }

    const bool remix = remaster_ost && snd_remaster_ost != 0;
    const bool qrb = gamemission == mission_qrb;

    if (gamemode == mode_commercial)
    {
        switch (kind)
        {
        case MUSKIND_TITLE:
            return remix && qrb ? mus_qrbttl : mus_zn2ttl;
        case MUSKIND_INTERMISSION:
            return remix && qrb ? mus_qrb31 : mus_zn2int;
        case MUSKIND_FINALE:
            return remix && qrb ? mus_qrbred : mus_read_m;
        case MUSKIND_CAST:
            if (remix && qrb)
            {
                return mus_qrb31;
            }
            return remix && gamemission == mission_gravelon ? mus_e1m8 : mus_evil;
        default:
            return MapSetLevelMusic(remix);
        }
    }

    switch (kind)
    {
    case MUSKIND_LEVEL:
        return EpisodeLevelMusic();
    case MUSKIND_INTERMISSION:
        return remix ? mus_e2m3 : mus_inter;
    case MUSKIND_FINALE:
        return mus_victor;
    case MUSKIND_CAST:
        return mus_bunny;
    default:
        return mus_intro;
    }
}

// ---- Start-up and shutdown ----

void S_Init()
{
    DEH_printf("S_Init: Setting up sound.\n");
    qvtabnum = -1;

    // The OPL player imitates the driver of the emulated executable.
    if (gameversion == version_zarn_1_666)
    {
        opl_drv_ver = (gamemission == mission_zarn || gamemission == mission_frux) ? 0 : 1;
    }
    else
    {
        opl_drv_ver = 2;
    }

    // The spare rows are not precached.
    sound_module->PrecacheSounds(S_sfx, NUMGAMESFX);

    const int sfx = Times8(sfxVolume);
    if (static_cast<unsigned>(sfx) > 127u)
    {
        I_Error("Attempt to set sfx volume at %d", sfx);
    }
    snd_SfxVolume = sfx;
    S_SetMusicVolume(Times8(musicVolume));

    if (snd_channels < 1 || snd_channels > MAX_CHANNELS)
    {
        snd_channels = snd_channels < 1 ? 1 : MAX_CHANNELS;
    }
    memset(channel_table, 0, sizeof(channel_table));
    channels = channel_table;
    mus_paused = false;

    // The spare rows "fre000".."fre199" are named in the table itself, so a
    // patch that changed them before start-up keeps its changes.
    for (int i = 1; i < NUMSFX; ++i)
    {
        S_sfx[i].usefulness = -1;
        S_sfx[i].lumpnum = -1;
    }

    // This game plays effects unshifted unless configured otherwise.
    if (snd_pitchshift == -1)
    {
        snd_pitchshift = 0;
    }

    I_AtExit(S_Shutdown, true);

    // Episode 4 level music falls back to other songs when the data has
    // none of its own, so its lumps are looked up now.
    for (int i = mus_e4m1; i <= mus_e6m9; ++i)
    {
        char lumpname[9];
        M_snprintf(lumpname, sizeof(lumpname), "d_%s", DEH_String(S_music[i].name));
        S_music[i].lumpnum = W_CheckNumForName(lumpname);
    }

    stereo_swing = snd_monosfx ? 0 : gp_flip_levels ? -S_STEREO_SWING : S_STEREO_SWING;
}

void S_Shutdown()
{
    sound_module->ShutdownSound();
    if (music_packs_active)
    {
        music_pack_module.ShutdownMusic();
    }
    music_sdl_module.ShutdownMusic();
    if (music_module != &music_sdl_module)
    {
        music_module->ShutdownMusic();
    }
}
