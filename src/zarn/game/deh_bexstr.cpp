// The [STRINGS] section: "<mnemonic> = <text>" replaces the built-in text
// that the mnemonic names (bex_stringtable) through the patch string table.
// Depends on: the patch core and string replacement.

#include <strings.h>

#include "deh_zarn.h"

static void *DEH_BEXStrStart(deh_context_t *context, char *line)
{
    return DEH_BracketSectionStart(context, line, "[STRINGS]");
}

static void DEH_BEXStrParseLine(deh_context_t *context, char *line, void *)
{
    char *key = nullptr;
    char *value = nullptr;
    if (!DEH_ReadAssignment(context, line, &key, &value))
    {
        return;
    }
    for (const bex_string_t &row : bex_stringtable)
    {
        if (strcasecmp(row.mnemonic, key) == 0)
        {
            DEH_AddStringReplacement(row.text, value);
        }
    }
}

const deh_section_t deh_section_bexstr = {
    "[STRINGS]", nullptr, DEH_BEXStrStart, DEH_BEXStrParseLine, nullptr, nullptr,
};
