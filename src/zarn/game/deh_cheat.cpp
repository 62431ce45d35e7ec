// The Cheat section: "<cheat name> = <new sequence>" replaces the text of a
// cheat record; the built-in length stays in the record.
// Depends on: the patch core, the cheat records of the cheat module.

#include <strings.h>

#include "deh_zarn.h"

// ---- The section ----

struct cheat_key_t
{
    const char *key;
    cheatseq_t *record;
};

static const cheat_key_t allcheats[] = {
    {"Change music", &cheat_mus},
    {"Chainsaw", &cheat_choppers},
    {"God mode", &cheat_god},
    {"Ammo & Keys", &cheat_ammo},
    {"Ammo", &cheat_ammonokey},
    {"No Clipping 1", &cheat_noclip},
    {"No Clipping 2", &cheat_commercial_noclip},
    {"Invincibility", &cheat_powerup[0]},
    {"Berserk", &cheat_powerup[1]},
    {"Invisibility", &cheat_powerup[2]},
    {"Radiation Suit", &cheat_powerup[3]},
    {"Auto-map", &cheat_powerup[4]},
    {"Lite-Amp Goggles", &cheat_powerup[5]},
    {"BEHOLD menu", &cheat_powerup[6]},
    {"Level Warp", &cheat_clev},
    {"Player Position", &cheat_mypos},
    {"Map cheat", &cheat_amap},
};

static void *DEH_CheatStart(deh_context_t *, char *)
{
    return nullptr;
}

static cheatseq_t *FindCheat(const char *key)
{
    for (const cheat_key_t &row : allcheats)
    {
        if (strcasecmp(row.key, key) == 0)
        {
            return row.record;
        }
    }
    return nullptr;
}

static void DEH_CheatParseLine(deh_context_t *context, char *line, void *)
{
    char *key = nullptr;
    char *value = nullptr;
    if (!DEH_ReadAssignment(context, line, &key, &value))
    {
        return;
    }
    cheatseq_t *cheat = FindCheat(key);
    if (cheat == nullptr)
    {
        DEH_Warning(context, "Unknown cheat '%s'", key);
        return;
    }

    // The sequence and the parameter characters share the record's buffer.
    const size_t limit = CHEAT_SEQUENCE_SIZE - static_cast<size_t>(cheat->parameter_chars);
    const auto *bytes = reinterpret_cast<const unsigned char *>(value);
    size_t i = 0;
    for (; bytes[i] != 0 && bytes[i] != 0xFF; ++i)
    {
        if (!deh_allow_long_cheats && i >= cheat->sequence_len)
        {
            DEH_Warning(context, "Cheat sequence longer than supported by Vanilla dehacked");
            break;
        }
        if (deh_apply_cheats)
        {
            cheat->sequence[i] = static_cast<char>(bytes[i]);
        }
        if (i + 1 >= limit)
        {
            DEH_Error(context, "Cheat sequence too long!");
            // Keep a terminated text within the buffer: the record may
            // still be used when the patch's errors are tolerated.
            if (deh_apply_cheats)
            {
                cheat->sequence[i + 1 < CHEAT_SEQUENCE_SIZE ? i + 1 : CHEAT_SEQUENCE_SIZE - 1] =
                    '\0';
            }
            return;
        }
    }
    if (deh_apply_cheats)
    {
        cheat->sequence[i] = '\0';
    }
}

const deh_section_t deh_section_cheat = {
    "Cheat", nullptr, DEH_CheatStart, DEH_CheatParseLine, nullptr, nullptr,
};
