// The Ammo section: "Ammo <n>" sets the clip amount ("Per ammo") and the
// maximum ("Max ammo") of ammunition type n (0..3).
// Depends on: the patch core, the game tables.

#include <strings.h>

#include "deh_zarn.h"

static constexpr deh_row_header_t ammo_header = {"Ammo %i", "ammo", 0, NUMAMMO};

static void *DEH_AmmoStart(deh_context_t *context, char *line)
{
    // The tag is the type's clip entry; its index is the type.
    const int row = DEH_ReadRowHeader(context, line, ammo_header);
    return row < 0 ? nullptr : &clipammo[row];
}

static void DEH_AmmoParseLine(deh_context_t *context, char *line, void *tag)
{
    char *key = nullptr;
    char *value = nullptr;
    if (tag == nullptr || !DEH_ReadAssignment(context, line, &key, &value))
    {
        return;
    }
    const auto type = static_cast<int32_t *>(tag) - clipammo;
    const int number = DEH_ParseNumber(value);
    if (strcasecmp(key, "Per ammo") == 0)
    {
        clipammo[type] = number;
    }
    else if (strcasecmp(key, "Max ammo") == 0)
    {
        maxammo[type] = number;
    }
    else
    {
        DEH_Warning(context, "Field named '%s' not found", key);
    }
}

void DEH_AmmoSHA1Hash(sha1_context_t *context)
{
    for (int type = 0; type < NUMAMMO; ++type)
    {
        SHA1_UpdateInt32(context, static_cast<uint32_t>(clipammo[type]));
        SHA1_UpdateInt32(context, static_cast<uint32_t>(maxammo[type]));
    }
}

const deh_section_t deh_section_ammo = {
    "Ammo", nullptr, DEH_AmmoStart, DEH_AmmoParseLine, nullptr, DEH_AmmoSHA1Hash,
};
