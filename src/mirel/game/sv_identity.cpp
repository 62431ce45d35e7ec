// Mirel save identity. See sv_identity.h.
// Depends on: the preview size (menus), the clock.

#include "sv_identity.h"

#include <cstring>
#include <ctime>
#include <unistd.h>

#include "mn_menu.h"

static constexpr char ID_TAG[4] = {'M', 'S', 'I', 'D'};
static constexpr size_t GAME_RECORD = SAVE_ID_MAP_BYTES + 8 + 4;
static constexpr size_t MAP_RECORD = 8 + 4;
// The preview and its trailer end every game file.
static constexpr size_t PREVIEW_BLOCK = SAVE_PREVIEW_SIZE + 12;

uint64_t SV_NewSaveIdentity()
{
    // The clock, the process and a count, mixed: two saves of one run or
    // of two runs never draw the same number in practice. The game's own
    // random numbers are not touched.
    static uint64_t count;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    uint64_t x = static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
    x ^= static_cast<uint64_t>(getpid()) << 40;
    x += ++count * 0x9E3779B97F4A7C15u;
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9u;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBu;
    x ^= x >> 31;
    return x;
}

static uint64_t Get64(const uint8_t *p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
    {
        v = (v << 8) | p[i];
    }
    return v;
}

static void Put64(uint8_t *p, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
    {
        p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// Where the record of a game file starts, or 0 when it has none.
static size_t GameRecordAt(const std::vector<uint8_t> &game)
{
    if (game.size() < PREVIEW_BLOCK + GAME_RECORD)
    {
        return 0;
    }
    const size_t at = game.size() - PREVIEW_BLOCK - GAME_RECORD;
    return memcmp(&game[at + GAME_RECORD - 4], ID_TAG, 4) == 0 ? at : 0;
}

static bool HasMapRecord(const std::vector<uint8_t> &map)
{
    return map.size() >= MAP_RECORD && memcmp(&map[map.size() - 4], ID_TAG, 4) == 0;
}

bool SV_GameSaveIdentity(const std::vector<uint8_t> &game, saveid_t *id)
{
    const size_t at = GameRecordAt(game);
    if (at == 0)
    {
        return false;
    }
    memcpy(id->maps, &game[at], SAVE_ID_MAP_BYTES);
    id->id = Get64(&game[at + SAVE_ID_MAP_BYTES]);
    return true;
}

bool SV_MapSaveIdentity(const std::vector<uint8_t> &map, uint64_t *id)
{
    if (!HasMapRecord(map))
    {
        return false;
    }
    *id = Get64(&map[map.size() - MAP_RECORD]);
    return true;
}

void SV_SetGameSaveIdentity(std::vector<uint8_t> *game, const saveid_t *id)
{
    const size_t at = GameRecordAt(*game);
    if (at != 0)
    {
        game->erase(game->begin() + static_cast<ptrdiff_t>(at),
                    game->begin() + static_cast<ptrdiff_t>(at + GAME_RECORD));
    }
    if (id == nullptr || game->size() < PREVIEW_BLOCK ||
        memcmp(&(*game)[game->size() - 12], "MSVP", 4) != 0)
    {
        return;
    }
    uint8_t record[GAME_RECORD];
    memcpy(record, id->maps, SAVE_ID_MAP_BYTES);
    Put64(record + SAVE_ID_MAP_BYTES, id->id);
    memcpy(record + GAME_RECORD - 4, ID_TAG, 4);
    game->insert(game->end() - static_cast<ptrdiff_t>(PREVIEW_BLOCK), record, record + GAME_RECORD);
}

void SV_SetMapSaveIdentity(std::vector<uint8_t> *map, const uint64_t *id)
{
    if (HasMapRecord(*map))
    {
        map->resize(map->size() - MAP_RECORD);
    }
    if (id == nullptr)
    {
        return;
    }
    uint8_t record[MAP_RECORD];
    Put64(record, *id);
    memcpy(record + 8, ID_TAG, 4);
    map->insert(map->end(), record, record + MAP_RECORD);
}
