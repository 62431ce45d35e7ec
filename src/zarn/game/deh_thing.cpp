// The Thing section: "Thing <n>" edits thing row n - 1 of mobjinfo, by the
// 29 keys of the row's fields; "Bits" also takes flag mnemonics, "Dropped
// item" counts things from 1. Values that name states, sounds or thing
// types are checked against their tables when read.
// Depends on: the patch core, the game tables, the sound numbers.

#include <cstring>
#include <strings.h>

#include "deh_zarn.h"
#include "sounds.h"

static mobjinfo_t thing_template;

static const deh_mapping_t thing_mapping = {
    &thing_template,
    {
        {"ID #", &thing_template.editor_number, 4, 0},
        {"Initial frame", &thing_template.spawn_state, 4, 0},
        {"Hit points", &thing_template.spawn_health, 4, 0},
        {"First moving frame", &thing_template.see_state, 4, 0},
        {"Alert sound", &thing_template.see_sound, 4, 0},
        {"Reaction time", &thing_template.reaction_time, 4, 0},
        {"Attack sound", &thing_template.attack_sound, 4, 0},
        {"Injury frame", &thing_template.pain_state, 4, 0},
        {"Pain chance", &thing_template.pain_chance, 4, 0},
        {"Pain sound", &thing_template.pain_sound, 4, 0},
        {"Close attack frame", &thing_template.melee_state, 4, 0},
        {"Far attack frame", &thing_template.missile_state, 4, 0},
        {"Death frame", &thing_template.death_state, 4, 0},
        {"Exploding frame", &thing_template.xdeath_state, 4, 0},
        {"Death sound", &thing_template.death_sound, 4, 0},
        {"Speed", &thing_template.speed, 4, 0},
        {"Width", &thing_template.radius, 4, 0},
        {"Height", &thing_template.height, 4, 0},
        {"Mass", &thing_template.mass, 4, 0},
        {"Missile damage", &thing_template.damage, 4, 0},
        {"Action sound", &thing_template.active_sound, 4, 0},
        {"Bits", &thing_template.flags, 4, 0},
        {"Respawn frame", &thing_template.raise_state, 4, 0},
        {"Gib health", &thing_template.gib_health, 4, 0},
        {"Dropped item", &thing_template.dropped_item, 4, 0},
        {"Melee threshold", &thing_template.melee_threshold, 4, 0},
        {"Max target range", &thing_template.max_target_range, 4, 0},
        {"Min missile chance", &thing_template.min_missile_chance, 4, 0},
        {"Missile chance multiplier", &thing_template.missile_chance_mult, 4, 0},
        {nullptr, nullptr, 0, 0},
    },
};

static constexpr deh_key_range_t thing_ranges[] = {
    {"Initial frame", 0, NUMSTATES - 1},
    {"First moving frame", 0, NUMSTATES - 1},
    {"Injury frame", 0, NUMSTATES - 1},
    {"Close attack frame", 0, NUMSTATES - 1},
    {"Far attack frame", 0, NUMSTATES - 1},
    {"Death frame", 0, NUMSTATES - 1},
    {"Exploding frame", 0, NUMSTATES - 1},
    {"Respawn frame", 0, NUMSTATES - 1},
    {"Alert sound", 0, NUMSFX - 1},
    {"Attack sound", 0, NUMSFX - 1},
    {"Pain sound", 0, NUMSFX - 1},
    {"Death sound", 0, NUMSFX - 1},
    {"Action sound", 0, NUMSFX - 1},
    // Stored less one: -1 drops nothing.
    {"Dropped item", -1, NUMMOBJTYPES - 1},
};

void DEH_InitThingProperties()
{
    P_InitThingTable();
}

// Patches count things from 1; the number less one is the row, and the
// warning for a bad number shows the row.
static constexpr deh_row_header_t thing_header = {"Thing %i", "thing", 1, NUMMOBJTYPES};

static void *DEH_ThingStart(deh_context_t *context, char *line)
{
    const int row = DEH_ReadRowHeader(context, line, thing_header);
    return row < 0 ? nullptr : &mobjinfo[row];
}

// The mnemonic form of "Bits": flag names joined by ',', '+', '|' or
// blanks; unknown words are passed over.
static int ParseBits(char *value)
{
    uint32_t bits = 0;
    for (char *word = strtok(value, ",+| \t\f\r"); word != nullptr;
         word = strtok(nullptr, ",+| \t\f\r"))
    {
        for (const thingbit_mnemonic_t &row : bex_thingbitstable)
        {
            if (strcasecmp(word, row.name) == 0)
            {
                bits |= row.value;
                break;
            }
        }
    }
    return static_cast<int>(bits);
}

static void DEH_ThingParseLine(deh_context_t *context, char *line, void *tag)
{
    char *key = nullptr;
    char *value = nullptr;
    if (tag == nullptr || !DEH_ReadAssignment(context, line, &key, &value))
    {
        return;
    }

    int number = DEH_ParseNumber(value);
    if (number == 0 && strcasecmp(key, "bits") == 0)
    {
        number = ParseBits(value);
    }
    if (strcasecmp(key, "Dropped item") == 0)
    {
        number = static_cast<int>(static_cast<unsigned>(number) - 1u);
    }
    DEH_SetCheckedMapping(context, &thing_mapping, tag, key, number, thing_ranges);
}

void DEH_ThingSHA1Sum(sha1_context_t *context)
{
    DEH_TableSHA1(context, &thing_mapping, mobjinfo);
}

const deh_section_t deh_section_thing = {
    "Thing", DEH_InitThingProperties, DEH_ThingStart, DEH_ThingParseLine, nullptr,
    DEH_ThingSHA1Sum,
};
