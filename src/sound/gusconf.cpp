// GUS patch configuration: reads the instrument table of the "DMXGUS" lump
// (or "DMXGUSC") and writes the Timidity configuration that imitates a GUS
// card of gus_ram_kb KiB with the patches in gus_patch_path.
// Each lump line is "instrument, 256K, 512K, 768K, 1024K, patch name": the
// four numbers say which instrument's patch a card of that memory size
// plays for this one (small cards share patches between instruments).
// Depends on: i_sound (the GUS settings), the lump directory and its fault
// lines (w_faults).

#include "gusconf.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "i_sound.h"
#include "w_faults.h"
#include "w_wad.h"
#include "z_zone.h"

static constexpr int GUS_INSTRUMENTS = 256;  // 128 melodic, then 128 percussion keys
static constexpr int GUS_FIELDS = 6;

struct gus_config_t
{
    std::string patch_names[GUS_INSTRUMENTS];  // empty: none
    int mapping[GUS_INSTRUMENTS];              // -1: none
};

static bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

static std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back()))
    {
        text.remove_suffix(1);
    }
    return text;
}

// Splits a line into its fields: five numbers separated by commas, each
// of which a '#' may cut short as a comment, and the name, which runs to
// the end of the line ('#' and ',' included).
static std::vector<std::string_view> SplitLine(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t p = 0;
    while (fields.size() < GUS_FIELDS - 1)
    {
        const size_t end = line.find_first_of(",#", p);
        if (end == std::string_view::npos || line[end] == '#')
        {
            const std::string_view last =
                TrimBlanks(line.substr(p, end == std::string_view::npos ? end : end - p));
            if (!last.empty() || !fields.empty())
            {
                fields.push_back(last);
            }
            return fields;
        }
        fields.push_back(TrimBlanks(line.substr(p, end - p)));
        p = end + 1;
    }
    fields.push_back(TrimBlanks(line.substr(p)));
    return fields;
}

// A decimal number, or false.
static bool ParseNumber(std::string_view text, long *value)
{
    const std::string copy(text);
    if (copy.empty())
    {
        return false;
    }
    char *end;
    errno = 0;
    *value = strtol(copy.c_str(), &end, 10);
    return *end == '\0' && errno == 0;
}

// A line of the lump that cannot be read is a fault of the lump: the load
// tells them all in one line naming the lump and its file.
static constexpr const char *GUS_FAULT_LINE = "lines the instrument map cannot read, ignored";
static constexpr const char *GUS_FAULT_MAPPED =
    "instruments this card size maps outside 0..255, left without a patch";

static void Warn(lumpindex_t lump, int line, const std::string &reason)
{
    W_NoteFault(lump, GUS_FAULT_LINE, "line " + std::to_string(line) + ": " + reason);
}

static std::string Quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

// Reads one lump line into the tables; column is 1..4.
static void ParseLine(std::string_view line, lumpindex_t lump, int line_number, int column,
                      gus_config_t *config)
{
    const std::vector<std::string_view> fields = SplitLine(line);
    if (fields.empty())
    {
        return;
    }
    if (fields.size() < GUS_FIELDS)
    {
        Warn(lump, line_number, std::to_string(fields.size()) + " fields where 6 are needed");
        return;
    }
    long numbers[GUS_FIELDS - 1];
    for (int i = 0; i < GUS_FIELDS - 1; ++i)
    {
        if (!ParseNumber(fields[i], &numbers[i]))
        {
            Warn(lump, line_number, "field " + std::to_string(i + 1) + " " + Quoted(fields[i]) +
                                        " is no number");
            return;
        }
    }
    if (numbers[0] < 0 || numbers[0] >= GUS_INSTRUMENTS)
    {
        Warn(lump, line_number, "instrument number " + std::to_string(numbers[0]) +
                                    " is outside 0..255");
        return;
    }
    if (fields[5].empty())
    {
        Warn(lump, line_number, "no patch name");
        return;
    }
    // The name is kept even when this card size maps the instrument out of
    // range: other instruments may be mapped to it. Only this instrument
    // goes without a patch.
    config->patch_names[numbers[0]] = std::string(fields[5]);
    const long mapped = numbers[column];
    if (mapped < 0 || mapped >= GUS_INSTRUMENTS)
    {
        W_NoteFault(lump, GUS_FAULT_MAPPED,
                    "line " + std::to_string(line_number) + ": instrument " + std::to_string(numbers[0]) +
                        " to " + std::to_string(mapped));
        config->mapping[numbers[0]] = -1;
        return;
    }
    config->mapping[numbers[0]] = static_cast<int>(mapped);
}

static void ParseLump(std::string_view text, lumpindex_t lump, int column, gus_config_t *config)
{
    for (int i = 0; i < GUS_INSTRUMENTS; ++i)
    {
        config->mapping[i] = -1;
    }
    int line_number = 1;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
        {
            end = text.size();
        }
        ParseLine(text.substr(start, end - start), lump, line_number, column, config);
        ++line_number;
        start = end + 1;
    }
}

// The patch played for instrument n, or null.
static const std::string *PatchFor(const gus_config_t &config, int n)
{
    const int mapped = config.mapping[n];
    if (mapped < 0 || config.patch_names[mapped].empty())
    {
        return nullptr;
    }
    return &config.patch_names[mapped];
}

static bool WriteTimidityConfig(FILE *file, const gus_config_t &config)
{
    fprintf(file, "# Autogenerated Timidity config.\n\n");
    fprintf(file, "dir \"%s\"\n", gus_patch_path);
    fprintf(file, "\nbank 0\n\n");
    for (int n = 0; n < 128; ++n)
    {
        if (const std::string *patch = PatchFor(config, n))
        {
            fprintf(file, "%u %s\n", static_cast<unsigned>(n), patch->c_str());
        }
    }
    fprintf(file, "\ndrumset 0\n\n");
    for (int key = 25; key < 128; ++key)
    {
        if (const std::string *patch = PatchFor(config, 128 + key))
        {
            fprintf(file, "%u %s\n", static_cast<unsigned>(key), patch->c_str());
        }
    }
    fprintf(file, "\n");
    return ferror(file) == 0;
}

bool GUS_HasInstrumentMap()
{
    return W_CheckNumForName("DMXGUS") >= 0 || W_CheckNumForName("DMXGUSC") >= 0;
}

bool GUS_WriteConfig(const char *path)
{
    if (gus_patch_path == nullptr || gus_patch_path[0] == '\0')
    {
        printf("You haven't configured gus_patch_path.\n");
        printf("gus_patch_path needs to point to the location of your GUS patch set.\n"
               "To get a copy of the \"standard\" GUS patches, download a copy of "
               "dgguspat.zip.\n");
        return false;
    }

    const char *lump_name = "DMXGUS";
    lumpindex_t lump = W_CheckNumForName(lump_name);
    if (lump < 0)
    {
        lump_name = "DMXGUSC";
        lump = W_CheckNumForName(lump_name);
    }
    if (lump < 0)
    {
        printf("The game data has no GUS instrument map (DMXGUS or DMXGUSC).\n");
        return false;
    }
    const auto *data = static_cast<const char *>(W_CacheLumpNum(lump, PU_STATIC));
    const std::string text(data, static_cast<size_t>(W_LumpLength(lump)));
    W_ReleaseLumpNum(lump);

    // 256 KiB per column: up to 511 KiB the first, 1024 KiB and more the
    // fourth.
    const int column = gus_ram_kb / 256 < 1 ? 1 : gus_ram_kb / 256 > 4 ? 4 : gus_ram_kb / 256;
    auto config = std::make_unique<gus_config_t>();
    W_ForgetFaults();
    ParseLump(text, lump, column, config.get());
    W_ReportFaults("GUS_WriteConfig");

    // A new file only, never through a link: the folder is the caller's.
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd < 0)
    {
        return false;
    }
    FILE *file = fdopen(fd, "w");
    if (file == nullptr)
    {
        close(fd);
        unlink(path);
        return false;
    }
    const bool written = WriteTimidityConfig(file, *config);
    if (fclose(file) != 0 || !written)
    {
        // Never a half-written configuration for SDL_mixer to read.
        unlink(path);
        return false;
    }
    return true;
}
