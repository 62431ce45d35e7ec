// Music packs: recordings (FLAC, Ogg Vorbis, MP3) that replace MUS and
// MIDI songs, found by the SHA-1 of the song's lump through substitution
// files ("*.cfg") in the music-pack folder and a built-in table of
// conventional names. Tracks may carry LOOP_START and LOOP_END tags; the
// module keeps such a loop itself, polled once per tic. The module record
// is music_pack_module (i_sound.h); what follows is its inside, open to
// tests.
// Depends on: i_sound, i_mixer, the lump directory, sha1, i_glob, m_misc,
// m_argv, m_atomic, m_config (configdir), SDL, SDL_mixer.
#pragma once

#include <cstdint>

// What a track file tells about its loop.
struct mp_metadata_t
{
    bool valid;              // sample rate known and loop points not both 0
    uint32_t samplerate_hz;  // 0 when not found
    int32_t start_time;      // loop start in file sample frames
    int32_t end_time;        // loop end in file sample frames; -1: end of file
};

// With "-dumpsubstconfig FILE": writes the example substitution file for
// the loaded data and quits the program (fatal when it cannot be
// written). Sound start-up calls it first, whether or not sound or music
// are to play.
void I_MP_DumpSubstituteConfigIfAsked();

// Reads the sample rate and the loop tags of a FLAC or Ogg Vorbis file.
void I_MP_ReadMetadata(const char *path, mp_metadata_t *metadata);

// Sample frames of a tag value: a frame count, or a time "m:ss", "h:mm:ss"
// (any number of fields) with an optional fraction of the last one.
int32_t I_MP_ParseVorbisTime(uint32_t rate, const char *text);

// The file a song with this SHA-1 (40 lower-case hexadecimal digits) is
// replaced by, or null; valid until the module shuts down.
const char *I_MP_FindSubstitute(const char *sha1_hex);

// Mixer frames played of the current track, as the loop keeping counts.
uint64_t I_MP_TrackPosition();
