// Conventional file names of music-pack tracks, by the SHA-1 prefix of the
// music lump they replace. A name's ".{ext}" stands for ".flac", ".ogg" and
// ".mp3", tried in that order.
#pragma once

struct known_music_t
{
    const char *hash_prefix;  // 20 lower-case hexadecimal digits
    const char *filename;
};

constexpr known_music_t known_filenames[] = {
    {"0c0acce45130bab935d2", "d_intro.{ext}"},
    {"fca4086939a68ae4ed84", "d_victor.{ext}"},
    {"99767e32769229897f77", "d_e1m1.{ext}"},
};
