// Switch textures: the list of {off, on} texture pairs that switch lines
// flip between, built at start-up from the SWITCHES lump or the built-in
// table, flipping a switch line's textures, and the list of timed switch
// resets. Each pair belongs to a data set (1 the one-episode data, 2 the
// episode sets, 3 the numbered-map set) and is kept only when the loaded
// game has that set.
// Depends on: the lump directory, patch strings, the renderer's texture
// names and the game mode.

#include <cstdio>
#include <cstring>

#include "d_iwad.h"
#include "deh_str.h"
#include "i_system.h"
#include "p_render.h"
#include "p_setup.h"
#include "p_spec.h"
#include "sounds.h"
#include "w_faults.h"
#include "w_wad.h"
#include "z_zone.h"

int32_t *switchlist;
int32_t numswitches;
int32_t maxswitches;

button_t *buttonlist;
int32_t maxbuttons;

struct switchdef_t
{
    const char *name1;  // off texture
    const char *name2;  // on texture
    int16_t level;      // data set; 0 ends the table
};

static constexpr switchdef_t alphSwitchList_vanilla[] = {
    {"SW1BRCOM", "SW2BRCOM", 1},
    {"SW1BRN1", "SW2BRN1", 1},
    {"SW1BRN2", "SW2BRN2", 1},
    {"SW1BRNGN", "SW2BRNGN", 1},
    {"SW1BROWN", "SW2BROWN", 1},
    {"SW1COMM", "SW2COMM", 1},
    {"SW1COMP", "SW2COMP", 1},
    {"SW1DIRT", "SW2DIRT", 1},
    {"SW1EXIT", "SW2EXIT", 1},
    {"SW1GRAY", "SW2GRAY", 1},
    {"SW1GRAY1", "SW2GRAY1", 1},
    {"SW1METAL", "SW2METAL", 1},
    {"SW1PIPE", "SW2PIPE", 1},
    {"SW1SLAD", "SW2SLAD", 1},
    {"SW1STARG", "SW2STARG", 1},
    {"SW1STON1", "SW2STON1", 1},
    {"SW1STON2", "SW2STON2", 1},
    {"SW1STONE", "SW2STONE", 1},
    {"SW1STRTN", "SW2STRTN", 1},

    {"SW1BLUE", "SW2BLUE", 2},
    {"SW1CMT", "SW2CMT", 2},
    {"SW1GARG", "SW2GARG", 2},
    {"SW1GSTON", "SW2GSTON", 2},
    {"SW1HOT", "SW2HOT", 2},
    {"SW1LION", "SW2LION", 2},
    {"SW1SATYR", "SW2SATYR", 2},
    {"SW1SKIN", "SW2SKIN", 2},
    {"SW1VINE", "SW2VINE", 2},
    {"SW1WOOD", "SW2WOOD", 2},

    {"SW1PANEL", "SW2PANEL", 3},
    {"SW1ROCK", "SW2ROCK", 3},
    {"SW1MET2", "SW2MET2", 3},
    {"SW1WDMET", "SW2WDMET", 3},
    {"SW1BRIK", "SW2BRIK", 3},
    {"SW1MOD1", "SW2MOD1", 3},
    {"SW1ZIM", "SW2ZIM", 3},
    {"SW1STON6", "SW2STON6", 3},
    {"SW1TEK", "SW2TEK", 3},
    {"SW1MARB", "SW2MARB", 3},
    {"SW1SKULL", "SW2SKULL", 3},

    {"", "", 0},
};

// A SWITCHES record: off name char[9], on name char[9], int16 level.
constexpr int SWITCH_RECORD_SIZE = 20;

static void GrowSwitchList()
{
    const int32_t newmax = maxswitches != 0 ? maxswitches * 2 : 50;
    switchlist = static_cast<int32_t *>(
        I_Realloc(switchlist, static_cast<size_t>(newmax) * sizeof(*switchlist)));
    maxswitches = newmax;
}

// Looks up both names and appends the pair, or reports it: a pair of the
// SWITCHES lump (lump) as a fault of the lump, told with the others.
static void AddSwitch(int32_t &index, const char *off_name, const char *on_name, int lump)
{
    const char *name1 = DEH_String(off_name);
    const char *name2 = DEH_String(on_name);
    const int32_t texture1 = R_CheckTextureNumForName(name1);
    const int32_t texture2 = R_CheckTextureNumForName(name2);

    if (texture1 == -1 || texture2 == -1)
    {
        if (lump >= 0)
        {
            W_NoteFault(lump, "switches naming a texture no texture lump defines, left out",
                        W_FaultName(name1, 9) + "/" + W_FaultName(name2, 9));
            return;
        }
        fprintf(stderr, "P_InitSwitchList: could not add %s(%d)/%s(%d)\n", name1, texture1, name2,
                texture2);
        return;
    }
    switchlist[index++] = texture1;
    switchlist[index++] = texture2;
}

void P_InitSwitchList()
{
    int allowed;
    if (gamemode == mode_commercial)
    {
        allowed = 3;
    }
    else if (gamemode == mode_registered || gamemode == mode_retail)
    {
        allowed = 2;
    }
    else
    {
        allowed = 1;
    }

    int32_t index = 0;
    const int lump = W_CheckNumForName("SWITCHES");

    if (lump >= 0)
    {
        const auto *data = static_cast<const uint8_t *>(W_CacheLumpNum(lump, PU_STATIC));
        // A lump without its end record ends with its last whole record.
        const int records = W_LumpLength(lump) / SWITCH_RECORD_SIZE;
        for (int i = 0; i < records; ++i)
        {
            const uint8_t *record = data + i * SWITCH_RECORD_SIZE;
            const int16_t level = static_cast<int16_t>(record[18] | (record[19] << 8));
            if (level == 0)
            {
                break;
            }
            if (index + 2 >= maxswitches)
            {
                GrowSwitchList();
            }
            if (level > allowed)
            {
                continue;
            }
            const recordname_t name1 = P_RecordName(record);
            const recordname_t name2 = P_RecordName(record + 9);
            AddSwitch(index, name1.text, name2.text, lump);
        }
        W_ReleaseLumpNum(lump);
        W_ReportFaults("P_InitSwitchList");
    }
    else
    {
        for (const switchdef_t *def = alphSwitchList_vanilla; def->level != 0; ++def)
        {
            if (index + 2 >= maxswitches)
            {
                GrowSwitchList();
            }
            if (def->level > allowed)
            {
                continue;
            }
            AddSwitch(index, def->name1, def->name2, -1);
        }
    }

    // An empty table has grown nothing yet, and the end mark needs a place.
    if (index >= maxswitches)
    {
        GrowSwitchList();
    }
    numswitches = index / 2;
    switchlist[index] = -1;
}

// ---- Flipping switches ----

void P_StartButton(line_t *line, int32_t position, int32_t texture, int32_t tics)
{
    for (int32_t i = 0; i < maxbuttons; ++i)
    {
        if (buttonlist[i].timer != 0 && buttonlist[i].line == line &&
            buttonlist[i].position == position)
        {
            return;
        }
    }

    for (;;)
    {
        for (int32_t i = 0; i < maxbuttons; ++i)
        {
            button_t &button = buttonlist[i];
            if (button.timer == 0)
            {
                button.line = line;
                button.position = position;
                button.texture = texture;
                button.timer = tics;
                button.sound_origin = &line->sound_origin;
                return;
            }
        }

        // Full: double the list, the new half free.
        const int32_t newmax = maxbuttons > 0 ? maxbuttons * 2 : 16;
        buttonlist = static_cast<button_t *>(
            I_Realloc(buttonlist, static_cast<size_t>(newmax) * sizeof(*buttonlist)));
        memset(static_cast<void *>(buttonlist + maxbuttons), 0,
               static_cast<size_t>(newmax - maxbuttons) * sizeof(*buttonlist));
        maxbuttons = newmax;
    }
}

void P_ChangeSwitchTexture(line_t *line, int32_t use_again)
{
    const int sound = line->special == 11 ? sfx_swtchx : sfx_swtchn;
    if (!use_again)
    {
        line->special = 0;
    }

    side_t *side = &sides[line->side_num[0]];
    // Compared as they were on entry, so a texture flipped by one pair is
    // not flipped back by its partner entry.
    const int16_t before[3] = {side->top_texture, side->mid_texture, side->bottom_texture};
    int16_t *const place[3] = {&side->top_texture, &side->mid_texture, &side->bottom_texture};
    static_assert(SWITCH_TOP == 0 && SWITCH_MIDDLE == 1 && SWITCH_BOTTOM == 2);

    bool changed = false;
    for (int32_t i = 0; i < numswitches * 2; ++i)
    {
        for (int32_t position = SWITCH_TOP; position <= SWITCH_BOTTOM; ++position)
        {
            if (before[position] != switchlist[i])
            {
                continue;
            }
            *place[position] = static_cast<int16_t>(switchlist[i ^ 1]);
            changed = true;
            if (use_again)
            {
                P_StartButton(line, position, switchlist[i], BUTTONTIME);
            }
        }
    }
    if (changed)
    {
        p_special_sound(&line->sound_origin, sound);
    }
}
