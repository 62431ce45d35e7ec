// Fuzzes the patch-file parser and the printf-format vetting.
//
// The first input byte chooses what to do: with bit 7 clear the rest is a
// patch text parsed from memory (bit 0 allows long strings, bit 1 the
// "[STRINGS]" section), with a small set of sections, or with bit 2 set
// with every section of the Zarn game writing into its live tables (bit 3
// allows long cheats, bit 4 clears "apply cheats"); with bit 7 set the rest is
// a replacement for a few fixed formats, which are then printed, so that a
// replacement the vetting lets through but that misreads the arguments
// shows up under the sanitizers.
//
// Text sections are read but register nothing, and replacements of the
// fixed formats overwrite each other, so memory does not grow from one
// input to the next; [STRINGS] lines can only replace the fixed set of
// mnemonic texts. The game tables keep what earlier inputs wrote, which
// the sections must cope with as they would with several patches.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "deh_main.h"
#include "deh_zarn.h"
#include "m_argv.h"
#include "z_zone.h"

namespace
{

struct fuzz_record_t
{
    int32_t wide;
    int16_t half;
    uint8_t byte;
    const char *name;
};

fuzz_record_t mapping_template;
fuzz_record_t records[4];

const deh_mapping_t fuzz_mapping = {
    &mapping_template,
    {
        {"Wide", &mapping_template.wide, 4, 0},
        {"Half", &mapping_template.half, 2, 0},
        {"Byte", &mapping_template.byte, 1, 0},
        {"Name", &mapping_template.name, 8, 1},
        {"Unsupported", nullptr, 4, 0},
        {nullptr, nullptr, 0, 0},
    },
};

void *ThingStart(deh_context_t *context, char *line)
{
    int n = 0;
    if (sscanf(line, "Thing %i", &n) != 1 || n < 0 || n > 3)
    {
        DEH_Warning(context, "Parse error on section start");
        return nullptr;
    }
    return &records[n];
}

void ThingLine(deh_context_t *context, char *line, void *tag)
{
    if (tag == nullptr)
    {
        return;
    }
    char *equals = strchr(line, '=');
    if (equals == nullptr)
    {
        DEH_Warning(context, "Failed to parse assignment");
        return;
    }
    *equals = '\0';
    char *key = CleanString(line);
    char *value = CleanString(equals + 1);
    DEH_SetMapping(context, &fuzz_mapping, tag, key, static_cast<int>(strtol(value, nullptr, 10)));
}

void *StringsStart(deh_context_t *, char *)
{
    return nullptr;
}

void StringsLine(deh_context_t *context, char *line, void *)
{
    if (strchr(line, '=') == nullptr)
    {
        DEH_Warning(context, "Failed to parse assignment");
        return;
    }
    CleanString(line);
}

const deh_section_t thing_section = {"Thing", nullptr, ThingStart, ThingLine, nullptr, nullptr};
const deh_section_t strings_section = {"[STRINGS]", nullptr, StringsStart, StringsLine,
                                       nullptr, nullptr};
const deh_section_t *const fuzz_sections[] = {&thing_section, &deh_section_text,
                                              &strings_section, nullptr};

bool Setup()
{
    static char program[] = "fuzz_deh";
    static char nogui[] = "-nogui";
    static char *args[] = {program, nogui, nullptr};
    myargc = 2;
    myargv = args;
    Z_Init();
    // The Zarn sections' start-up defaults, then the small set.
    DEH_ZarnSetSections();
    DEH_Init();
    DEH_SetSections(fuzz_sections);
    DEH_Init();
    bex_notext = 1;
    return true;
}

void FuzzFormats(const uint8_t *data, size_t size)
{
    std::string replacement(reinterpret_cast<const char *>(data), size);
    replacement = replacement.c_str();  // up to the first NUL
    // Huge widths are safe but slow to print.
    int digits = 0;
    for (char c : replacement)
    {
        digits = (c >= '0' && c <= '9') ? digits + 1 : 0;
        if (digits > 4)
        {
            return;
        }
    }

    char buffer[128];
    DEH_AddStringReplacement("fuzz %d %s", replacement.c_str());
    DEH_snprintf(buffer, sizeof(buffer), "fuzz %d %s", 42, "text");
    DEH_AddStringReplacement("fuzz %c %f %p", replacement.c_str());
    DEH_snprintf(buffer, sizeof(buffer), "fuzz %c %f %p", 'x', 1.5, static_cast<void *>(buffer));
    DEH_AddStringReplacement("fuzz %*d %ld", replacement.c_str());
    DEH_snprintf(buffer, sizeof(buffer), "fuzz %*d %ld", 3, 7, 9L);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = Setup();
    (void)ready;
    if (size == 0)
    {
        return 0;
    }

    uint8_t control = data[0];
    ++data;
    --size;

    if (control & 0x80)
    {
        FuzzFormats(data, size);
        return 0;
    }

    deh_allow_long_strings = control & 1;
    deh_allow_extended_strings = (control >> 1) & 1;
    const bool zarn = (control >> 2) & 1;
    deh_allow_long_cheats = (control >> 3) & 1;
    deh_apply_cheats = ((control >> 4) & 1) == 0;
    // Switching tables does not run the init operations again.
    DEH_SetSections(zarn ? zarn_deh_section_types : fuzz_sections);
    deh_context_t *context = DEH_OpenMemory(data, size, "fuzz.deh");
    DEH_ParseContext(context);
    DEH_CloseFile(context);
    return 0;
}
