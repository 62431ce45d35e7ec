// Game sound control: the logical channels with distance, side, pitch and
// priority of every effect, the per-tic update that also runs the sound
// sequences, and the music of maps and screens with the soundtrack choice.
// Depends on: the sound and music back ends, the sound table, the sound
// sequences, the map information table, the renderer's view angle and
// angle routine, the spectator camera, the menu random stream, the lump
// cache and the exit routines.

#include "s_sound.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <strings.h>

#include "d_view.h"
#include "d_settings.h"
#include "g_demo.h"
#include "g_game.h"
#include "i_sound.h"
#include "i_system.h"
#include "m_random.h"
#include "p_mapinfo.h"
#include "p_mobj.h"
#include "r_geom.h"
#include "r_main.h"
#include "sn_sonix.h"
#include "sounds.h"
#include "w_wad.h"
#include "z_zone.h"

int snd_MaxVolume = 10;
int snd_MusicVolume = 10;
int snd_channels = 8;
int snd_mute_inactive = 0;
int snd_remaster_ost = 0;
int snd_monosfx = 0;
int aud_z_axis_sfx = 0;

int sfxVolume;
int musVolume;
bool remaster_ost_r;
bool remaster_ost_o;

channel_t Channel[MAX_SND_CHANNELS];
int sndcount;
uint8_t SoundCurve[MAX_SND_DIST];

int32_t Mus_Song = -1;
int32_t mus_force_replay;
void *RegisteredSong;
int32_t Mus_LumpNum = -1;
bool MusicPaused;
static void *Mus_SndPtr;

// Records shaped like the head of a map object that stand in for the
// listener while the spectator camera is on and while the displayed player
// has no body.
struct listener_t
{
    thinker_t thinker;
    fixed_t x;
    fixed_t y;
    fixed_t z;
};
static listener_t camera_listener;
static listener_t dummy_listener;

static_assert(offsetof(mobj_t, x) == offsetof(listener_t, x));
static_assert(offsetof(mobj_t, y) == offsetof(listener_t, y));
static_assert(offsetof(mobj_t, z) == offsetof(listener_t, z));

// ---- Places and distances ----

struct point_t
{
    fixed_t x;
    fixed_t y;
    fixed_t z;
};

static point_t PlaceOf(const void *origin)
{
    const auto *head = static_cast<const listener_t *>(origin);
    return {head->x, head->y, head->z};
}

static bool BackEndActive()
{
    return sound_module != &sound_null_module;
}

// The listener record of a sound start: the camera while spectating, else
// the displayed player's body, else a record at the map's origin.
static void *ListenerRecord()
{
    if (xom_spectating)
    {
        camera_listener.x = XOM_camera_x;
        camera_listener.y = XOM_camera_y;
        camera_listener.z = XOM_camera_z;
        return &camera_listener;
    }
    mobj_t *body = players[displayplayer].mo;
    if (body != nullptr)
    {
        return body;
    }
    dummy_listener.x = dummy_listener.y = dummy_listener.z = 0;
    return &dummy_listener;
}

// Where the listener hears from: the camera while spectating.
static point_t ListenerPlace(const void *listener)
{
    if (xom_spectating)
    {
        return {XOM_camera_x, XOM_camera_y, XOM_camera_z};
    }
    return PlaceOf(listener);
}

static int64_t Abs64(int64_t v)
{
    return v < 0 ? -v : v;
}

// The octagonal distance between source and listener as a 32-bit fixed
// value; the sum of two long axes wraps as a 32-bit value would.
static int32_t Distance(const point_t &source, const point_t &listener)
{
    const int64_t dx = Abs64(static_cast<int64_t>(source.x) - listener.x);
    const int64_t dy = Abs64(static_cast<int64_t>(source.y) - listener.y);
    const int64_t dz = aud_z_axis_sfx ? Abs64(static_cast<int64_t>(source.z) - listener.z) : 0;
    const int64_t planar = (dx > dy ? dx : dy) + ((dx > dy ? dy : dx) >> 1);
    const int64_t dist = (planar > dz ? planar : dz) + ((planar > dz ? dz : planar) >> 1);
    return static_cast<int32_t>(static_cast<uint32_t>(dist));
}

// Distance in whole units, or -1 when out of hearing.
static int HearingUnits(int32_t dist)
{
    if (dist >= MAX_SND_DIST * FRACUNIT)
    {
        return -1;
    }
    return dist < 0 ? 0 : dist >> FRACBITS;
}

static int Clamp(int v, int low, int high)
{
    return v < low ? low : v > high ? high : v;
}

static int VolumeAt(int units, int volume)
{
    // Wide, since script commands may pass any volume.
    const int64_t v = (static_cast<int64_t>(SoundCurve[units]) * sfxVolume * volume * 8) >> 14;
    return v < 0 ? 0 : v > 127 ? 127 : static_cast<int>(v);
}

// Stereo separation 0 (left) .. 254 (right) of a source seen from the
// listener's place; 128 for the listener's own sounds and in mono.
static int SeparationOf(const void *origin, const void *listener_rec, const point_t &from)
{
    if (origin == listener_rec || snd_monosfx)
    {
        return 128;
    }
    viewx = from.x;
    viewy = from.y;
    const point_t place = PlaceOf(origin);
    int a = static_cast<int>((R_PointToAngleSlope(place.x, place.y) - viewangle) >> 24);
    if (gp_flip_levels)
    {
        a = 255 - a;
    }
    int sep = 2 * a - 128;
    if (sep <= 63)
    {
        sep = -sep;
    }
    else if (sep > 192)
    {
        sep = 512 - sep;
    }
    return Clamp(sep, 0, 254);
}

static int PriorityAt(int sound, int units)
{
    return S_sfx[sound].priority * (10 - units / 202);
}

// The effects module's handle of a channel (its stored handle less 1).
static int BackEndHandle(const channel_t &c)
{
    return c.handle - 1;
}

static void ReleaseUse(int sound)
{
    if (sound > 0 && sound < NUMSFX && S_sfx[sound].usefulness > 0)
    {
        --S_sfx[sound].usefulness;
    }
}

static int ChannelCount()
{
    return Clamp(snd_channels, 0, MAX_SND_CHANNELS);
}

// A map object whose player field is set; sector and polyobject origins
// and the listener records are not map objects.
static bool PlayerBody(const void *origin)
{
    const auto *head = static_cast<const thinker_t *>(origin);
    if (head->function != P_MobjThinker && head->function != P_RemovedMark())
    {
        return false;
    }
    return static_cast<const mobj_t *>(origin)->player != nullptr;
}

// ---- Starting and stopping ----

// The channel a new sound from origin of the given priority takes, or -1.
static int ChooseChannel(void *origin, int priority)
{
    const int count = ChannelCount();
    if (!PlayerBody(origin))
    {
        for (int i = 0; i < count; ++i)
        {
            if (Channel[i].origin == origin)
            {
                S_StopOriginSounds(origin);
                return i;
            }
        }
    }
    for (int i = 0; i < count; ++i)
    {
        if (Channel[i].origin == nullptr)
        {
            return i;
        }
    }
    if (count == 0)
    {
        return -1;
    }
    if (++sndcount >= count)
    {
        sndcount = 0;
    }
    for (int k = 0; k < count; ++k)
    {
        const int i = (sndcount + k) % count;
        channel_t &c = Channel[i];
        if (c.priority <= priority)
        {
            if (c.handle != 0)
            {
                if (BackEndActive() && sound_module->SoundIsPlaying(BackEndHandle(c)))
                {
                    sound_module->StopSound(BackEndHandle(c));
                }
                ReleaseUse(c.sound);
            }
            return i;
        }
    }
    return -1;
}

void S_StartSound(void *origin, int sound)
{
    if (sound == 0 || sfxVolume == 0 || nodrawers)
    {
        return;
    }
    S_StartSoundAtVolume(origin, sound, 127);
}

void S_StartSoundAtVolume(void *origin, int sound, int volume)
{
    if (sound == 0 || sfxVolume == 0 || nodrawers)
    {
        return;
    }
    if (sound < 0 || sound >= NUMSFX)
    {
        I_Error("S_StartSoundAtVolume: bad sound number %d", sound);
    }
    void *listener = ListenerRecord();
    if (origin == nullptr)
    {
        origin = listener;
    }
    if (volume == 0)
    {
        return;
    }

    const point_t from = ListenerPlace(listener);
    const int units = HearingUnits(Distance(PlaceOf(origin), from));
    if (units < 0)
    {
        return;
    }
    const int priority = PriorityAt(sound, units);
    const int cnum = ChooseChannel(origin, priority);
    if (cnum < 0)
    {
        return;
    }

    channel_t &c = Channel[cnum];
    c.origin = origin;
    const int sep = SeparationOf(origin, listener, from);
    const int vol = VolumeAt(units, volume);
    sfxinfo_t &sfx = S_sfx[sound];
    if (sfx.pitch)
    {
        const int r1 = M_Random();
        const int r2 = M_Random();
        c.pitch = Clamp(127 + (r1 & 7) - (r2 & 7), 0, 255);
    }
    else
    {
        c.pitch = 127;
    }
    if (sfx.lumpnum == 0)
    {
        sfx.lumpnum = I_GetSfxLumpNum(&sfx);
    }

    // Handles are stored one up so that 0 keeps meaning "nothing playing";
    // a refused start (-1) stays set and is freed at the next update.
    c.handle = 0;
    if (BackEndActive())
    {
        const int handle = sound_module->StartSound(&sfx, cnum, vol, sep, c.pitch);
        c.handle = handle >= 0 ? handle + 1 : -1;
    }
    c.sound = sound;
    c.volume = volume;
    c.priority = priority;
    sfx.usefulness = sfx.usefulness < 0 ? 1 : sfx.usefulness + 1;
}

// Sounds started from no origin sit on the listener record.
static void *StoredOrigin(void *origin)
{
    return origin != nullptr ? origin : ListenerRecord();
}

void S_StopOriginSounds(void *origin)
{
    origin = StoredOrigin(origin);
    const int count = ChannelCount();
    for (int i = 0; i < count; ++i)
    {
        channel_t &c = Channel[i];
        if (c.origin == nullptr || c.origin != origin)
        {
            continue;
        }
        if (BackEndActive() && c.handle != 0)
        {
            sound_module->StopSound(BackEndHandle(c));
        }
        ReleaseUse(c.sound);
        c.handle = 0;
        c.origin = nullptr;
    }
}

void S_StopAllSound()
{
    const int count = ChannelCount();
    for (int i = 0; i < count; ++i)
    {
        if (Channel[i].origin != nullptr && Channel[i].handle != 0)
        {
            S_StopOriginSounds(Channel[i].origin);
        }
    }
    for (int i = 0; i < count; ++i)
    {
        Channel[i] = channel_t{};
    }
}

bool S_GetSoundPlayingInfo(void *origin, int sound)
{
    origin = StoredOrigin(origin);
    const int count = ChannelCount();
    for (int i = 0; i < count; ++i)
    {
        const channel_t &c = Channel[i];
        if (c.origin != nullptr && c.origin == origin && c.sound == sound)
        {
            return BackEndActive() && c.handle != 0 &&
                   sound_module->SoundIsPlaying(BackEndHandle(c));
        }
    }
    return false;
}

void S_UpdateSounds(mobj_t *listener)
{
    if (ActiveSequences != 0 && !paused)
    {
        SN_RunSequences();
    }

    const int count = ChannelCount();
    for (int i = 0; i < count; ++i)
    {
        channel_t &c = Channel[i];
        if (c.handle == 0 || c.sound <= 0 || c.sound >= NUMSFX || S_sfx[c.sound].usefulness == -1)
        {
            continue;
        }
        if (!BackEndActive() || !sound_module->SoundIsPlaying(BackEndHandle(c)))
        {
            ReleaseUse(c.sound);
            c.origin = nullptr;
            c.sound = 0;
            c.handle = 0;
            continue;
        }
        if (c.origin == nullptr || c.origin == listener || listener == nullptr)
        {
            continue;
        }
        const point_t from = ListenerPlace(listener);
        const int units = HearingUnits(Distance(PlaceOf(c.origin), from));
        if (units < 0)
        {
            S_StopOriginSounds(c.origin);
            continue;
        }
        sound_module->UpdateSoundParams(BackEndHandle(c), VolumeAt(units, c.volume),
                                        SeparationOf(c.origin, listener, from));
        c.priority = PriorityAt(c.sound, units);
    }
}

// ---- Start-up and shutdown ----

void S_Init()
{
    opl_drv_ver = 1;

    // The curve is copied so that a short lump cannot be read past its end.
    // Data without it leaves the curve at 0: sound effects are silent.
    const lumpindex_t curve = W_OptionalLump("SNDCURVE");
    memset(SoundCurve, 0, sizeof(SoundCurve));
    if (curve >= 0)
    {
        const int length = W_LumpLength(curve);
        const auto *bytes = static_cast<const uint8_t *>(W_CacheLumpNum(curve, PU_STATIC));
        memcpy(SoundCurve, bytes, static_cast<size_t>(Clamp(length, 0, MAX_SND_DIST)));
    }

    if (snd_channels > MAX_SND_CHANNELS)
    {
        snd_channels = MAX_SND_CHANNELS;
    }
    sfxVolume = snd_MaxVolume;
    musVolume = snd_MusicVolume;
    I_SetMusicVolume(snd_MusicVolume * 8);
    I_AtExit(S_ShutDown, true);
    if (snd_pitchshift == -1)
    {
        snd_pitchshift = 1;
    }
    if (BackEndActive() && sound_module->PrecacheSounds != nullptr)
    {
        sound_module->PrecacheSounds(S_sfx, NUMSFX);
    }
    S_StopAllSound();
    S_StartSong(gamemap);
}

// Ends the current song and lets its lump go.
static void StopSong()
{
    if (RegisteredSong != nullptr)
    {
        active_music_module->StopSong();
        active_music_module->UnRegisterSong(RegisteredSong);
        RegisteredSong = nullptr;
    }
    Mus_Song = -1;
    if (Mus_LumpNum >= 0)
    {
        W_ReleaseLumpNum(Mus_LumpNum);
        Mus_LumpNum = -1;
    }
    Mus_SndPtr = nullptr;
}

void S_ShutDown()
{
    StopSong();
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

// ---- Music ----

struct remap_t
{
    const char *song;
    const char *remixed;
    const char *original;
};

static constexpr remap_t remaster_ost_remap[] = {
    {"Winnowr", "R_WINNOW", "O_WINNOW"}, {"Jachr", "R_JACH", "O_JACH"},
    {"Vondur", "R_VONDU", "O_VONDU"},    {"Wutzitr", "R_WUTZIT", "O_WUTZIT"},
    {"Falconr", "R_FALCON", "O_FALCON"}, {"Levelr", "R_LEVEL", "O_LEVEL"},
    {"Chartr", "O_CHART", "O_CHART"},    {"Swampr", "R_SWAMP", "O_SWAMP"},
    {"Deepr", "R_DEEP", "O_DEEP"},       {"Fubasr", "R_FUBAS", "O_FUBAS"},
    {"Grover", "R_GROVE", "O_GROVE"},    {"Fortr", "R_FORT", "O_FORT"},
    {"Foojar", "R_FOOJA", "O_FOOJA"},    {"Sixater", "R_SIXATE", "O_SIXATE"},
    {"Wobabyr", "R_WOBABY", "O_WOBABY"}, {"Cryptr", "R_CRYPT", "O_CRYPT"},
    {"Fantar", "R_FANTA", "O_FANTA"},    {"Blechr", "R_BLECH", "O_BLECH"},
    {"Voidr", "R_VOID", "O_VOID"},       {"Chap_1r", "R_CHAP_1", "O_CHAP_1"},
    {"Chap_2r", "O_CHAP_2", "O_CHAP_2"}, {"Chap_3r", "R_CHAP_3", "O_CHAP_3"},
    {"Chap_4r", "R_CHAP_4", "O_CHAP_4"}, {"Chippyr", "R_CHIPPY", "O_CHIPPY"},
    {"Percr", "R_PERC", "O_PERC"},       {"Secretr", "R_SECRET", "O_SECRET"},
    {"Bonesr", "R_BONES", "O_BONES"},    {"Octor", "R_OCTO", "O_OCTO"},
    {"Rithmr", "R_RITHM", "O_RITHM"},    {"Stalkr", "R_STALK", "O_STALK"},
    {"Borkr", "R_BORK", "O_BORK"},       {"Crucibr", "R_CRUCIB", "O_CRUCIB"},
    {"mirel", "R_MIREL", "O_MIREL"},     {"hub", "R_HUB", "O_HUB"},
    {"hall", "R_HALL", "O_HALL"},        {"orb", "R_ORB", "O_ORB"},
    {"chess", "R_CHESS", "O_CHESS"},
};
static_assert(std::size(remaster_ost_remap) == 37);

const char *S_RemasterSong(const char *name)
{
    for (const remap_t &row : remaster_ost_remap)
    {
        if (strcasecmp(row.song, name) != 0)
        {
            continue;
        }
        const char *candidate = name;
        if (snd_remaster_ost == 1 && remaster_ost_r)
        {
            candidate = row.remixed;
        }
        else if (snd_remaster_ost == 2 && remaster_ost_o)
        {
            candidate = row.original;
        }
        return W_CheckNumForName(candidate) >= 0 ? candidate : name;
    }
    return name;
}

// Registers and plays the lump of the song name; data without it is silent.
static void PlayLump(const char *name, bool looping)
{
    const lumpindex_t lump = W_OptionalLump(S_RemasterSong(name));
    if (lump < 0)
    {
        return;
    }
    Mus_SndPtr = W_CacheLumpNum(lump, PU_MUSIC);
    RegisteredSong = I_RegisterSongLump(lump, Mus_SndPtr, W_LumpLength(lump));
    active_music_module->PlaySong(RegisteredSong, looping);
    Mus_LumpNum = lump;
}

void S_StartSong(int map)
{
    if (nodrawers || (map == Mus_Song && !mus_force_replay))
    {
        return;
    }
    StopSong();
    // "DEFSONG" means no music; so does an empty name, which only a table
    // that SNDINFO never filled holds.
    const char *song = P_MapInfo(map)->songLump;
    if (song[0] == '\0' || strcasecmp(song, "DEFSONG") == 0)
    {
        return;
    }
    PlayLump(song, true);
    Mus_Song = map;
}

void S_StartSongName(const char *name, bool looping)
{
    if (nodrawers)
    {
        return;
    }
    StopSong();
    PlayLump(name, looping);
}

void S_SetMusicVolume(int volume)
{
    musVolume = volume;
    I_SetMusicVolume(volume * 8);
    if (volume != 0 && MusicPaused)
    {
        active_music_module->ResumeSong();
        MusicPaused = false;
    }
    else if (volume == 0 && !MusicPaused)
    {
        active_music_module->PauseSong();
        MusicPaused = true;
    }
}
