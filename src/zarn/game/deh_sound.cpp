// The Sound section: "Sound <n>" edits sound record n of S_sfx by the
// classic keys. The link to another record ("Zero 1") cannot be set from a
// number and is reported as unsupported like the keys that name nothing.
// Depends on: the patch core, the sound table.

#include "deh_zarn.h"
#include "sounds.h"

static sfxinfo_t sound_template;

static const deh_mapping_t sound_mapping = {
    &sound_template,
    {
        {"Offset", nullptr, 4, 0},
        {"Zero/One", nullptr, 4, 0},
        {"Value", &sound_template.priority, 4, 0},
        {"Zero 1", nullptr, 4, 0},
        {"Zero 2", &sound_template.pitch, 4, 0},
        {"Zero 3", &sound_template.volume, 4, 0},
        {"Zero 4", nullptr, 4, 0},
        {"Neg. One 1", &sound_template.usefulness, 4, 0},
        {"Neg. One 2", &sound_template.lumpnum, 4, 0},
        {nullptr, nullptr, 0, 0},
    },
};

// Sound records above 106 did not exist in the classic program.
static constexpr deh_row_header_t sound_header = {
    "Sound %i",
    "sound",
    0,
    NUMSFX,
    106,
    "Attempt to modify SFX %i.  This will cause problems in Vanilla dehacked.",
};

static void *DEH_SoundStart(deh_context_t *context, char *line)
{
    const int row = DEH_ReadRowHeader(context, line, sound_header);
    return row < 0 ? nullptr : &S_sfx[row];
}

static void DEH_SoundParseLine(deh_context_t *context, char *line, void *tag)
{
    char *key = nullptr;
    char *value = nullptr;
    if (tag == nullptr || !DEH_ReadAssignment(context, line, &key, &value))
    {
        return;
    }
    DEH_SetMapping(context, &sound_mapping, tag, key, DEH_ParseNumber(value));
}

const deh_section_t deh_section_sound = {
    "Sound", nullptr, DEH_SoundStart, DEH_SoundParseLine, nullptr, nullptr,
};
