// The Misc section: game constants by key (start health and bullets, pick-up
// limits, armour classes, cheat values, BFG cells per shot) and the
// infighting switch.
// Depends on: the patch core and the modules that own the variables.

#include <strings.h>

#include "deh_zarn.h"
#include "g_game.h"
#include "p_inter.h"

struct misc_setting_t
{
    const char *key;
    int32_t *value;
};

// In key order, which is also the digest order.
static const misc_setting_t misc_settings[] = {
    {"Initial Health", &deh_initial_health},
    {"Initial Bullets", &deh_initial_bullets},
    {"Max Health", &deh_max_health},
    {"Max Armor", &deh_max_armor},
    {"Green Armor Class", &deh_green_armor_class},
    {"Blue Armor Class", &deh_blue_armor_class},
    {"Max Soulsphere", &deh_max_soulsphere},
    {"Soulsphere Health", &deh_soulsphere_health},
    {"Megasphere Health", &deh_megasphere_health},
    {"God Mode Health", &deh_god_mode_health},
    {"QVLO Armor", &deh_qvlo_armor},
    {"QVLO Armor Class", &deh_qvlo_armor_class},
    {"QVWEX Armor", &deh_qvwex_armor},
    {"QVWEX Armor Class", &deh_qvwex_armor_class},
    {"BFG Cells/Shot", &deh_bfg_cells_per_shot},
};

// The two values of "Monsters Infight" the classic editor wrote.
static constexpr int INFIGHT_OFF = 202;
static constexpr int INFIGHT_ON = 221;

static void *DEH_MiscStart(deh_context_t *, char *)
{
    return nullptr;
}

static void DEH_MiscParseLine(deh_context_t *context, char *line, void *)
{
    char *key = nullptr;
    char *value = nullptr;
    if (!DEH_ReadAssignment(context, line, &key, &value))
    {
        return;
    }

    const int number = DEH_ParseNumber(value);
    if (strcasecmp(key, "Monsters Infight") == 0)
    {
        if (number == INFIGHT_OFF)
        {
            deh_species_infighting = 0;
        }
        else if (number == INFIGHT_ON)
        {
            deh_species_infighting = 1;
        }
        else
        {
            DEH_Warning(context, "Invalid value for 'Monsters Infight': %i", number);
        }
        return;
    }

    for (const misc_setting_t &setting : misc_settings)
    {
        if (strcasecmp(key, setting.key) == 0)
        {
            *setting.value = number;
            return;
        }
    }
    DEH_Warning(context, "Unknown Misc variable '%s'", key);
}

void DEH_MiscSHA1Sum(sha1_context_t *context)
{
    for (const misc_setting_t &setting : misc_settings)
    {
        SHA1_UpdateInt32(context, static_cast<uint32_t>(*setting.value));
    }
}

const deh_section_t deh_section_misc = {
    "Misc", nullptr, DEH_MiscStart, DEH_MiscParseLine, nullptr, DEH_MiscSHA1Sum,
};
