// The Frame section: "Frame <n>" edits state n (0..NUMSTATES - 1) by the
// keys of its numeric fields. Actions change only through the Pointer and
// [CODEPTR] sections. The sprite and the next state are checked against
// their tables when read.
// Depends on: the patch core, the game tables.

#include "deh_zarn.h"

static state_t state_template;

static const deh_mapping_t state_mapping = {
    &state_template,
    {
        {"Sprite number", &state_template.sprite, 4, 0},
        {"Sprite subnumber", &state_template.frame, 4, 0},
        {"Duration", &state_template.tics, 4, 0},
        {"Next frame", &state_template.next_state, 4, 0},
        {"Unknown 1", &state_template.spare1, 4, 0},
        {"Unknown 2", &state_template.spare2, 4, 0},
        {"Codep frame", nullptr, 4, 0},
        {nullptr, nullptr, 0, 0},
    },
};

static constexpr deh_key_range_t state_ranges[] = {
    {"Sprite number", 0, NUMSPRITES - 1},
    {"Next frame", 0, NUMSTATES - 1},
};

// States above 965 did not exist in the classic program.
static constexpr deh_row_header_t frame_header = {
    "Frame %i",
    "frame",
    0,
    NUMSTATES,
    965,
    "Attempt to modify frame %i: this will cause problems in Vanilla dehacked.",
};

static void *DEH_FrameStart(deh_context_t *context, char *line)
{
    const int row = DEH_ReadRowHeader(context, line, frame_header);
    return row < 0 ? nullptr : &states[row];
}

static void DEH_FrameParseLine(deh_context_t *context, char *line, void *tag)
{
    char *key = nullptr;
    char *value = nullptr;
    if (tag == nullptr || !DEH_ReadAssignment(context, line, &key, &value))
    {
        return;
    }
    DEH_SetCheckedMapping(context, &state_mapping, tag, key, DEH_ParseNumber(value), state_ranges);
}

void DEH_FrameSHA1Sum(sha1_context_t *context)
{
    DEH_TableSHA1(context, &state_mapping, states);
}

const deh_section_t deh_section_frame = {
    "Frame", nullptr, DEH_FrameStart, DEH_FrameParseLine, nullptr, DEH_FrameSHA1Sum,
};
