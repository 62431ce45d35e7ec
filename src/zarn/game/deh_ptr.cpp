// Action routines of states: the Pointer section ("Pointer <x> (Frame
// <n>)" with "Codep frame = <m>" gives state n the action state m had
// before any patch) and the [CODEPTR] section ("FRAME <n> = <mnemonic>"
// gives state n the named action). Also the start-up copy of the original
// actions and the extended state rows.
// Depends on: the patch core, the game tables and their mnemonics.

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "deh_zarn.h"

actionf_t codeptrs[NUMSTATES];

void DEH_PointerInit()
{
    for (int i = 0; i < FIRSTPATCHSTATE; ++i)
    {
        codeptrs[i] = states[i].action;
    }
    P_InitStateTable();
    for (int i = FIRSTPATCHSTATE; i < NUMSTATES; ++i)
    {
        codeptrs[i] = nullptr;
    }
}

static bool IsStateNumber(int number)
{
    return static_cast<unsigned>(number) < static_cast<unsigned>(NUMSTATES);
}

// ---- Pointer ----

// "Pointer <x> (Frame <n>)": x is passed over, n is the state.
static constexpr deh_row_header_t pointer_header = {"Pointer %*i (%*s %i)", "frame", 0, NUMSTATES};

static void *DEH_PointerStart(deh_context_t *context, char *line)
{
    const int row = DEH_ReadRowHeader(context, line, pointer_header);
    return row < 0 ? nullptr : &states[row];
}

static void DEH_PointerParseLine(deh_context_t *context, char *line, void *tag)
{
    char *key = nullptr;
    char *value = nullptr;
    if (tag == nullptr || !DEH_ReadAssignment(context, line, &key, &value))
    {
        return;
    }
    if (strcasecmp(key, "Codep frame") != 0)
    {
        DEH_Warning(context, "Unknown variable name '%s'", key);
        return;
    }
    const int number = DEH_ParseNumber(value);
    if (!IsStateNumber(number))
    {
        DEH_Warning(context, "Invalid state '%i'", number);
        return;
    }
    static_cast<state_t *>(tag)->action = codeptrs[number];
}

void DEH_PointerSHA1Sum(sha1_context_t *context)
{
    // The first index of every distinct original action, so that each
    // state's lookup is a short scan rather than one over all states.
    struct first_t
    {
        actionf_t action;
        int index;
    };
    static first_t firsts[NUMSTATES];
    int count = 0;
    for (int i = 0; i < NUMSTATES; ++i)
    {
        bool known = false;
        for (int j = 0; j < count && !known; ++j)
        {
            known = firsts[j].action == codeptrs[i];
        }
        if (!known)
        {
            firsts[count++] = {codeptrs[i], i};
        }
    }

    for (const state_t &state : states)
    {
        int index = -1;
        for (int j = 0; j < count; ++j)
        {
            if (firsts[j].action == state.action)
            {
                index = firsts[j].index;
                break;
            }
        }
        SHA1_UpdateInt32(context, static_cast<uint32_t>(index));
    }
}

const deh_section_t deh_section_pointer = {
    "Pointer", DEH_PointerInit, DEH_PointerStart, DEH_PointerParseLine, nullptr,
    DEH_PointerSHA1Sum,
};

// ---- [CODEPTR] ----

static void *DEH_BEXPtrStart(deh_context_t *context, char *line)
{
    return DEH_BracketSectionStart(context, line, "[CODEPTR]");
}

static void DEH_BEXPtrParseLine(deh_context_t *context, char *line, void *)
{
    char *key = nullptr;
    char *value = nullptr;
    if (strchr(line, '=') == nullptr)
    {
        DEH_Warning(context, "Failed to parse assignment: %s", line);
        return;
    }
    DEH_ParseAssignment(line, &key, &value);

    char word[6];
    int number = 0;
    if (sscanf(key, "%5s %32d", word, &number) != 2 || strcasecmp(word, "FRAME") != 0)
    {
        DEH_Warning(context, "Failed to parse assignment: %s", key);
        return;
    }
    if (!IsStateNumber(number))
    {
        DEH_Warning(context, "Invalid frame number: %i", number);
        return;
    }
    for (const codeptr_mnemonic_t &row : bex_codeptrtable)
    {
        if (strcasecmp(row.mnemonic, value) == 0)
        {
            states[number].action = row.routine;
            return;
        }
    }
    DEH_Warning(context, "Invalid mnemonic '%s'", value);
}

const deh_section_t deh_section_bexptr = {
    "[CODEPTR]", nullptr, DEH_BEXPtrStart, DEH_BEXPtrParseLine, nullptr, nullptr,
};
