// The Weapon section: "Weapon <n>" edits weapon row n (0..8) of weaponinfo.
// The ammunition type and the states are checked against their tables when
// read.
// Depends on: the patch core, the game tables.

#include <strings.h>

#include "deh_zarn.h"

static weaponinfo_t weapon_template;

// "Deselect frame" names the raise state and "Select frame" the lower state:
// patches are written for this crossed order.
static const deh_mapping_t weapon_mapping = {
    &weapon_template,
    {
        {"Ammo type", &weapon_template.ammo_type, 4, 0},
        {"Deselect frame", &weapon_template.raise_state, 4, 0},
        {"Select frame", &weapon_template.lower_state, 4, 0},
        {"Bobbing frame", &weapon_template.ready_state, 4, 0},
        {"Shooting frame", &weapon_template.attack_state, 4, 0},
        {"Firing frame", &weapon_template.flash_state, 4, 0},
        {nullptr, nullptr, 0, 0},
    },
};

// The player's ammunition arrays hold NUMAMMO counts. am_noammo, outside
// that range, marks a weapon that uses none: the line parser stores it
// without the check.
static constexpr deh_key_range_t weapon_ranges[] = {
    {"Ammo type", 0, NUMAMMO - 1},
    {"Deselect frame", 0, NUMSTATES - 1},
    {"Select frame", 0, NUMSTATES - 1},
    {"Bobbing frame", 0, NUMSTATES - 1},
    {"Shooting frame", 0, NUMSTATES - 1},
    {"Firing frame", 0, NUMSTATES - 1},
};

static constexpr deh_row_header_t weapon_header = {"Weapon %i", "weapon", 0, NUMWEAPONS};

static void *DEH_WeaponStart(deh_context_t *context, char *line)
{
    const int row = DEH_ReadRowHeader(context, line, weapon_header);
    return row < 0 ? nullptr : &weaponinfo[row];
}

static void DEH_WeaponParseLine(deh_context_t *context, char *line, void *tag)
{
    char *key = nullptr;
    char *value = nullptr;
    if (tag == nullptr || !DEH_ReadAssignment(context, line, &key, &value))
    {
        return;
    }
    const int number = DEH_ParseNumber(value);
    if (number == am_noammo && strcasecmp(key, "Ammo type") == 0)
    {
        DEH_SetMapping(context, &weapon_mapping, tag, key, number);
        return;
    }
    DEH_SetCheckedMapping(context, &weapon_mapping, tag, key, number, weapon_ranges);
}

void DEH_WeaponSHA1Sum(sha1_context_t *context)
{
    DEH_TableSHA1(context, &weapon_mapping, weaponinfo);
}

const deh_section_t deh_section_weapon = {
    "Weapon", nullptr, DEH_WeaponStart, DEH_WeaponParseLine, nullptr, DEH_WeaponSHA1Sum,
};
