// Mirel save identity: every file of a save written into a slot carries
// one number drawn for that save, so that a slot caught between two saves
// (a kill between the renames of its files) is told from a whole one. The
// game file holds it in a 28-byte record between its end marker and the
// preview (16 bytes with a bit per map file of the save, map n in bit
// n % 8 of byte n / 8; the identity as 8 bytes, little-endian; the tag
// "MSID"); a map file holds a 12-byte record after its end marker (the
// identity, then "MSID"). Readers of the segments stop at the end marker
// and the menus find the preview from the end, so both read files with
// and without the record alike. Files without it (older saves, and the
// live slot, which hub travel rewrites file by file) are taken as they are.
// Depends on: the preview size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Map files a slot can hold, bit by bit.
constexpr int SAVE_ID_MAP_BYTES = 16;

struct saveid_t
{
    uint64_t id = 0;
    uint8_t maps[SAVE_ID_MAP_BYTES] = {};  // the map files of the save

    bool HasMap(int map) const
    {
        return map >= 0 && map < SAVE_ID_MAP_BYTES * 8 && (maps[map / 8] & (1u << (map % 8))) != 0;
    }
};

// A number for a new save, different from the ones drawn before.
uint64_t SV_NewSaveIdentity();

// The record of a game file; false when it has none.
bool SV_GameSaveIdentity(const std::vector<uint8_t> &game, saveid_t *id);
// The identity of a map file; false when it has none.
bool SV_MapSaveIdentity(const std::vector<uint8_t> &map, uint64_t *id);

// Replaces the record of a game file with id's, or removes it (id null).
// A game file without a preview trailer at its end is not a whole game
// file and gets none.
void SV_SetGameSaveIdentity(std::vector<uint8_t> *game, const saveid_t *id);
// The same for a map file.
void SV_SetMapSaveIdentity(std::vector<uint8_t> *map, const uint64_t *id);
