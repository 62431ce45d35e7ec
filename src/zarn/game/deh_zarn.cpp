// The Zarn patch sections as one table for the patch core, and the helpers
// the sections share: header lines, assignment lines, numbers, range-checked
// stores, table digests.
// Depends on: the patch core, fatal errors, SHA-1.

#include "deh_zarn.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

#include "i_system.h"

// The closing null ends the list, so a new entry goes before it. Digests are fed in this order
// too, so moving an entry changes the result that players compare.
const deh_section_t *const zarn_deh_section_types[] = {
    &deh_section_ammo,    &deh_section_cheat,   &deh_section_frame,   &deh_section_misc,
    &deh_section_pointer, &deh_section_sound,   &deh_section_text,    &deh_section_thing,
    &deh_section_weapon,  &deh_section_bexstr,  &deh_section_bexpars, &deh_section_bexptr,
    &deh_section_bexincl, nullptr,
};

void DEH_ZarnSetSections()
{
    DEH_SetSections(zarn_deh_section_types);
}

int DEH_ReadRowHeader(deh_context_t *context, const char *line, const deh_row_header_t &header)
{
    int number = 0;
    // An empty line or one without the number gives a count other than 1. Text after the number
    // does not affect the count.
    if (sscanf(line, header.pattern, &number) != 1)
    {
        DEH_Warning(context, "Parse error on section start");
        return -1;
    }
    // Without sign, so a number below first is out of range as well.
    const int row =
        static_cast<int>(static_cast<unsigned>(number) - static_cast<unsigned>(header.first));
    // With first 1, header number 1 gives row 0, while 0 gives -1, which as unsigned is 4294967295
    // and fails this test. The unsigned subtraction also avoids signed overflow for extreme
    // numbers.
    if (static_cast<unsigned>(row) >= static_cast<unsigned>(header.rows))
    {
        DEH_Warning(context, "Invalid %s number: %i", header.row_kind, row);
        return -1;
    }
    // This only warns; the row is still returned and edited. The null test matters because
    // last_classic defaults to 0, which would otherwise flag every row above 0.
    if (header.beyond_classic != nullptr && row > header.last_classic)
    {
        DEH_Warning(context, header.beyond_classic, row);
    }
    return row;
}

// True when the first word of a header line, read to at most the length of
// name, is exactly name (case and all).
static bool CheckBracketHeader(const char *line, const char *name)
{
    // Only the name's length is read, so a longer word can still match its
    // beginning, as the classic header check did.
    const size_t length = strlen(name);
    size_t i = 0;
    // The cast keeps isspace defined for bytes above 127 where char is signed.
    while (line[i] != '\0' && !isspace(static_cast<unsigned char>(line[i])) && i < length)
    {
        ++i;
    }
    // A word that ends early leaves i short: against a six-character name, a five-character word
    // stops at 5 and fails.
    return i == length && strncmp(line, name, length) == 0;
}

void *DEH_BracketSectionStart(deh_context_t *context, const char *line, const char *name)
{
    // A mismatch does not change the result, so the caller cannot tell it from a match.
    if (!CheckBracketHeader(line, name))
    {
        DEH_Warning(context, "Parse error on section start");
    }
    return nullptr;
}

// Both results point into line, which is modified and must outlive them. Only the first '='
// splits, so "a = b = c" gives the key "a" and the value "b = c". Without '=', line, key and value
// are left untouched.
bool DEH_ParseAssignment(char *line, char **key, char **value)
{
    char *equals = strchr(line, '=');
    if (equals == nullptr)
    {
        return false;
    }
    *equals = '\0';
    *key = CleanString(line);
    *value = CleanString(equals + 1);
    return true;
}

bool DEH_ReadAssignment(deh_context_t *context, char *line, char **key, char **value)
{
    if (!DEH_ParseAssignment(line, key, value))
    {
        DEH_Warning(context, "Failed to parse assignment");
        return false;
    }
    return true;
}

// strtoll itself saturates at the long long limits, so even a very long digit string reaches the
// clamps below with the right sign. For example, 3000000000 becomes 2147483647. Text after the
// digits is ignored.
int DEH_ParseNumber(const char *value)
{
    // Only decimal: a value written 0x10 reads as its leading 0.
    long long number = strtoll(value, nullptr, 10);
    if (number > INT_MAX)
    {
        return INT_MAX;
    }
    if (number < INT_MIN)
    {
        return INT_MIN;
    }
    return static_cast<int>(number);
}

void DEH_SetCheckedMapping(deh_context_t *context, const deh_mapping_t *mapping, void *record,
                           const char *key, int number, std::span<const deh_key_range_t> ranges)
{
    for (const deh_key_range_t &range : ranges)
    {
        // Both ends of a range are accepted. A key without a row here goes on to DEH_SetMapping
        // unchecked, so a new key that indexes a table needs its own row.
        if (strcasecmp(key, range.key) == 0 && (number < range.low || number > range.high))
        {
            DEH_Warning(context, "Value %i of '%s' is out of range %i to %i", number, key,
                        range.low, range.high);
            return;
        }
    }
    DEH_SetMapping(context, mapping, record, key, number);
}

// DEH_RowsSHA1 must produce the same bytes as this, so a change to field order, skipping or
// widening has to be made in both.
void DEH_StructSHA1(sha1_context_t *context, const deh_mapping_t *mapping, const void *record)
{
    for (int i = 0; i < DEH_MAX_MAPPING_ENTRIES && mapping->entries[i].name != nullptr; ++i)
    {
        const deh_mapping_entry_t &entry = mapping->entries[i];
        if (entry.location == nullptr)
        {
            continue;
        }
        // The mapping points into a template record. The distance from its base is the field's
        // offset, which is then applied to the real record, so both must share one layout.
        ptrdiff_t offset =
            static_cast<const char *>(entry.location) - static_cast<const char *>(mapping->base);
        const char *field = static_cast<const char *>(record) + offset;
        switch (entry.size)
        {
            case 1:
            {
                // Copying into an unsigned type avoids alignment trouble and widens with zeros: a
                // one-byte field holding -1 is hashed as 255.
                uint8_t v;
                memcpy(&v, field, 1);
                SHA1_UpdateInt32(context, v);
                break;
            }
            case 2:
            {
                uint16_t v;
                memcpy(&v, field, 2);
                SHA1_UpdateInt32(context, v);
                break;
            }
            case 4:
            {
                uint32_t v;
                memcpy(&v, field, 4);
                SHA1_UpdateInt32(context, v);
                break;
            }
            default:
                I_Error("Unknown dehacked mapping field type for '%s' (BUG)", entry.name);
        }
    }
}

void DEH_RowsSHA1(sha1_context_t *context, const deh_mapping_t *mapping, const void *rows,
                  size_t row_size, size_t count)
{
    // Returning here leaves the digest unchanged, and the mapping's field widths go unchecked.
    if (count == 0)
    {
        return;
    }
    // Offsets and widths are worked out once per table instead of again for every row.
    struct field_t
    {
        ptrdiff_t offset;
        int size;
    };
    std::vector<field_t> fields;
    for (int i = 0; i < DEH_MAX_MAPPING_ENTRIES && mapping->entries[i].name != nullptr; ++i)
    {
        const deh_mapping_entry_t &entry = mapping->entries[i];
        if (entry.location == nullptr)
        {
            continue;
        }
        // Checking widths here lets the copy loop treat anything other than 1 or 2 as four bytes.
        if (entry.size != 1 && entry.size != 2 && entry.size != 4)
        {
            I_Error("Unknown dehacked mapping field type for '%s' (BUG)", entry.name);
        }
        fields.push_back({static_cast<const char *>(entry.location) - static_cast<const char *>(mapping->base),
                          entry.size});
    }

    // Each field as the 32-bit big-endian value SHA1_UpdateInt32 would feed.
    std::vector<uint8_t> bytes(count * fields.size() * 4);
    // The buffer holds four bytes per field per row, exactly what the loops write: nine weapon
    // rows of six fields take 216 bytes.
    uint8_t *out = bytes.data();
    for (size_t r = 0; r < count; ++r)
    {
        // row_size is the full stride of a row, so unmapped members and padding are stepped over
        // and never hashed.
        const char *record = static_cast<const char *>(rows) + r * row_size;
        for (const field_t &field : fields)
        {
            uint32_t v = 0;
            if (field.size == 1)
            {
                uint8_t b;
                memcpy(&b, record + field.offset, 1);
                v = b;
            }
            else if (field.size == 2)
            {
                uint16_t h;
                memcpy(&h, record + field.offset, 2);
                v = h;
            }
            else
            {
                memcpy(&v, record + field.offset, 4);
            }
            // Shifting fixes the byte order whatever the host's own: 0x01020304 is stored as 1, 2,
            // 3, 4.
            out[0] = static_cast<uint8_t>(v >> 24);
            out[1] = static_cast<uint8_t>(v >> 16);
            out[2] = static_cast<uint8_t>(v >> 8);
            out[3] = static_cast<uint8_t>(v);
            out += 4;
        }
    }
    // SHA-1 depends only on the byte sequence, not on how it is divided into updates, so one call
    // equals feeding the fields singly.
    SHA1_Update(context, bytes.data(), bytes.size());
}
