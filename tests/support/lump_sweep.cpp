// The damaged-lump sweep (see lump_sweep.h).

#include "lump_sweep.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "w_file.h"
#include "w_wad.h"

namespace
{

// ---- Kinds ----

// A lump read by its place among others (a map's, a font's, a table's):
// the add-on brings the run whole around it.
bool InRun(const sweep_item_t &item)
{
    // Classify gives a range to the lumps of maps, marked runs and translucency tables. Flats,
    // sprites and lumps found by name get none.
    return item.range_end > item.range_start;
}

// Takes exactly two digits after MAP, or one digit each after E and M: MAP01 and E1M1 pass, MAP1
// and E1M10 do not.
bool IsMapMarker(const std::string &n)
{
    const bool map = n.size() == 5 && n.compare(0, 3, "MAP") == 0 && isdigit(static_cast<unsigned char>(n[3])) &&
                     isdigit(static_cast<unsigned char>(n[4]));
    const bool episode = n.size() == 4 && n[0] == 'E' && n[2] == 'M' && isdigit(static_cast<unsigned char>(n[1])) &&
                         isdigit(static_cast<unsigned char>(n[3]));
    return map || episode;
}

// The names that may follow a map's marker. Classify ends a map at the first lump that is not in
// this set.
bool IsMapLump(const std::string &n)
{
    static const std::set<std::string> names = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",    "SSECTORS",
                                                 "NODES",  "SECTORS",  "REJECT",   "BLOCKMAP", "BEHAVIOR", "SCRIPTS"};
    return names.count(n) != 0;
}

bool EndsWith(const std::string &s, const char *tail)
{
    const size_t n = strlen(tail);
    // The size must be greater, not equal, so a lump named just "_S" has no stem and does not
    // count as the start of a run.
    return s.size() > n && s.compare(s.size() - n, n, tail) == 0;
}

// The start of a marked run other than the flats and sprites sections
// (FONTA_S ... FONTA_E), and the name that ends it.
std::string RunEnd(const std::string &n)
{
    // Classify handles these sections and the patch markers by itself. Without this test, F_START
    // would match the "_START" rule below and open a run of its own.
    if (n == "F_START" || n == "S_START" || n == "P_START" || n == "FF_START" || n == "SS_START")
    {
        return "";
    }
    if (EndsWith(n, "_S"))
    {
        return n.substr(0, n.size() - 2) + "_E";
    }
    if (EndsWith(n, "_START"))
    {
        return n.substr(0, n.size() - 6) + "_END";
    }
    return "";
}

// Lowest byte first. The casts through uint8_t keep a byte above 127 from spreading its sign over
// the higher bits. The caller makes sure that at + 1 lies inside d.
uint32_t Read16(const std::string &d, size_t at)
{
    return static_cast<uint8_t>(d[at]) | static_cast<uint32_t>(static_cast<uint8_t>(d[at + 1])) << 8;
}

uint32_t Read32(const std::string &d, size_t at)
{
    return Read16(d, at) | Read16(d, at + 2) << 16;
}

// A field that does not fit in the lump is left out, so a damage can be applied to a lump too
// short for it without changing its size.
void Put16(std::string &d, size_t at, uint32_t v)
{
    if (at + 2 <= d.size())
    {
        d[at] = static_cast<char>(v & 0xff);
        d[at + 1] = static_cast<char>(v >> 8 & 0xff);
    }
}

// The two halves are tested apart: a lump that ends between them gets only the low one.
void Put32(std::string &d, size_t at, uint32_t v)
{
    Put16(d, at, v & 0xffff);
    Put16(d, at + 2, v >> 16);
}

// Tests the layout of a picture: a header of 8 bytes, then one 32-bit offset for each column, each
// pointing inside the lump. A picture 64 wide needs at least 8 + 4 * 64 = 264 bytes. The columns'
// own content is not looked at.
bool LooksLikePicture(const std::string &d)
{
    // The header and the offset of a single column.
    if (d.size() < 12)
    {
        return false;
    }
    const uint32_t w = Read16(d, 0), h = Read16(d, 2);
    if (w == 0 || h == 0 || w > 4096 || h > 4096 || 8 + 4 * static_cast<size_t>(w) > d.size())
    {
        return false;
    }
    for (uint32_t x = 0; x < w; ++x)
    {
        if (Read32(d, 8 + 4 * x) >= d.size())
        {
            return false;
        }
    }
    return true;
}

// Bytes from 128 up pass as text; an empty lump does not.
bool LooksLikeText(const std::string &d)
{
    for (char c : d)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 && c != '\n' && c != '\r' && c != '\t')
        {
            return false;
        }
    }
    return !d.empty();
}

// The first match wins, so names and signatures are tried before the tests that only ask whether
// the bytes fit a layout. The size tests come first in each condition: they keep the reads inside
// the lump, and size() - 8 from wrapping round for a short one.
sweep_kind_t KindOfContent(const std::string &name, const std::string &d)
{
    if (name == "TEXTURE1" || name == "TEXTURE2" || name == "PNAMES")
    {
        return SWEEP_TEXTURES;
    }
    if (name == "PLAYPAL" || name == "COLORMAP" || name == "FOGMAP" || name.compare(0, 7, "TRANTBL") == 0)
    {
        return SWEEP_TABLE;
    }
    if (name.compare(0, 4, "DEMO") == 0)
    {
        return SWEEP_DEMO;
    }
    if (d.compare(0, 4, "MUS\x1a") == 0 || d.compare(0, 4, "MThd") == 0)
    {
        return SWEEP_MUSIC;
    }
    // Format 3, a rate of a sound (not a picture's height) and a sample
    // count the lump holds.
    if (d.size() > 8 && Read16(d, 0) == 3 && Read16(d, 2) >= 1000 && Read32(d, 4) <= d.size() - 8)
    {
        return SWEEP_SOUND;
    }
    // The count must account for the lump exactly: a count of 20 needs 24 bytes.
    if (d.size() >= 4 && Read16(d, 0) == 0 && Read16(d, 2) + 4 == d.size())
    {
        return SWEEP_PC_SOUND;
    }
    if (LooksLikePicture(d))
    {
        return SWEEP_PICTURE;
    }
    if (LooksLikeText(d))
    {
        return SWEEP_TEXT;
    }
    return SWEEP_OTHER;
}

// Indexed by the kind's value, so the names have to stand in the order of sweep_kind_t.
const char *KindName(sweep_kind_t kind)
{
    static const char *const names[] = {"marker", "map lump", "flat",  "sprite",    "lump of a marked run",
                                        "picture", "texture table", "colour table", "sound", "PC speaker sound",
                                        "song",    "demo",          "text",         "lump"};
    return names[kind];
}

// ---- Damage ----

struct damage_t
{
    // Shown in failure messages, and with the lump's index it tells one damaged item from another
    // in RunSweepAddOn.
    const char *what;
    // Gets the sample's content and returns a damaged copy; the sample stays as it is, since the
    // same lump is damaged again in other ways for other add-ons.
    std::string (*make)(const std::string &d);
    // No reader of the kind can use the damaged content as it is: a lump
    // damaged so that the engine has read is named by a line.
    bool unusable = false;
};

std::string CutShort(const std::string &d)
{
    // Content of three bytes or fewer is halved instead, so it gets shorter as well: 3 bytes leave
    // 1.
    return d.substr(0, d.size() > 3 ? 3 : d.size() / 2);
}

std::string Halved(const std::string &d)
{
    return d.substr(0, d.size() / 2);
}

std::string OneByteShort(const std::string &d)
{
    return d.substr(0, d.empty() ? 0 : d.size() - 1);
}

std::string AllFF(const std::string &d)
{
    // At least 16 bytes, even where the lump is shorter.
    return std::string(std::max<size_t>(d.size(), 16), '\xff');
}

// The damage for lumps that are empty in the sample. There is nothing to cut or change in them, so
// the argument is ignored and they get bytes where a reader expects none.
std::string Content(const std::string &)
{
    return std::string(16, '\xff');
}

// The lump keeps its size, so the offset table it now claims, 4 * 32767 bytes after the header,
// ends far past an ordinary picture.
std::string HugeWidth(const std::string &d)
{
    std::string o = d;
    Put16(o, 0, 32767);
    return o;
}

std::string HugeHeight(const std::string &d)
{
    std::string o = d;
    Put16(o, 2, 32767);
    return o;
}

// Each offset lies at or past the end, and they all differ: in a lump of 1000 bytes the columns
// get 1000, 1064, 1128 and so on. The loop also stops where the table itself would leave the lump.
// The content must hold at least the two bytes of the width.
std::string ColumnsPastTheEnd(const std::string &d)
{
    std::string o = d;
    const uint32_t w = Read16(d, 0);
    for (uint32_t x = 0; x < w && 12 + 4 * static_cast<size_t>(x) <= o.size(); ++x)
    {
        Put32(o, 8 + 4 * x, static_cast<uint32_t>(d.size()) + 64 * x);
    }
    return o;
}

// The smallest and the largest signed 16-bit values, written where a picture keeps its left and
// top offsets.
std::string OffsetsAtTheLimits(const std::string &d)
{
    std::string o = d;
    Put16(o, 4, 0x8000);
    Put16(o, 6, 0x7fff);
    return o;
}

// Changes the sample count that KindOfContent checked against the lump's size, so the header
// promises more than the lump holds.
std::string HugeSoundLength(const std::string &d)
{
    std::string o = d;
    Put32(o, 4, 0x7fffffff);
    return o;
}

std::string ZeroRate(const std::string &d)
{
    std::string o = d;
    Put16(o, 2, 0);
    return o;
}

std::string HugeCount16(const std::string &d)
{
    std::string o = d;
    Put16(o, 2, 0xffff);
    return o;
}

// For a MUS song, the length and the start of the score in its header are raised, so both point
// beyond a song of ordinary size. Otherwise the lump is taken as a MIDI file: 14 bytes of header
// chunk and the 4 letters of the track's type put the track's length at byte 18, and it becomes
// 0x7fffffff.
std::string HugeSongHeader(const std::string &d)
{
    std::string o = d;
    if (d.compare(0, 4, "MUS\x1a") == 0)
    {
        Put16(o, 4, 0xffff);
        Put16(o, 6, 0xfff0);
    }
    else
    {
        // The first track's length, big-endian.
        for (size_t i = 18; i < 22 && i < o.size(); ++i)
        {
            o[i] = i == 18 ? '\x7f' : '\xff';
        }
    }
    return o;
}

std::string HugeCount32(const std::string &d)
{
    std::string o = d;
    Put32(o, 0, 0x7fffffff);
    return o;
}

// The count stands at byte 0 and the offsets follow from byte 4. In a lump of 1000 bytes they
// become 1000, 1032, 1064 and so on, while the count stays true. A lump of less than four bytes
// comes back unchanged.
std::string TableOffsetsPastTheEnd(const std::string &d)
{
    std::string o = d;
    const uint32_t count = d.size() >= 4 ? Read32(d, 0) : 0;
    for (uint32_t i = 0; i < count && 8 + 4 * static_cast<size_t>(i) <= o.size(); ++i)
    {
        Put32(o, 4 + 4 * i, static_cast<uint32_t>(d.size()) + 32 * i);
    }
    return o;
}

std::string BadVersion(const std::string &d)
{
    std::string o = d;
    if (!o.empty())
    {
        o[0] = '\xee';
    }
    return o;
}

// The damages a kind of lump goes through, in the order SweepAddOns takes them. Where the third
// value is true, Judge demands a line about the lump once the engine has read it; for the others
// it accepts silence. The lists are static, so the reference stays good.
const std::vector<damage_t> &DamagesOf(sweep_kind_t kind)
{
    static const std::vector<damage_t> marker = {{"given content", Content}};
    static const std::vector<damage_t> records = {{"cut to 3 bytes", CutShort},
                                                   {"halved", Halved},
                                                   {"one byte short", OneByteShort},
                                                   {"every byte 0xFF", AllFF}};
    static const std::vector<damage_t> picture = {{"cut to 3 bytes", CutShort, true},
                                                   {"halved", Halved},
                                                   {"width 32767", HugeWidth, true},
                                                   {"height 32767", HugeHeight},
                                                   {"column offsets past the end", ColumnsPastTheEnd, true},
                                                   {"offsets at the limits", OffsetsAtTheLimits}};
    static const std::vector<damage_t> flat = {{"cut to 3 bytes", CutShort, true},
                                                {"halved", Halved, true},
                                                {"one byte short", OneByteShort, true}};
    static const std::vector<damage_t> textures = {{"cut to 3 bytes", CutShort},
                                                    {"halved", Halved},
                                                    {"count 0x7FFFFFFF", HugeCount32},
                                                    {"offsets past the end", TableOffsetsPastTheEnd}};
    static const std::vector<damage_t> sound = {{"cut to 3 bytes", CutShort, true},
                                                 {"halved", Halved, true},
                                                 {"length 0x7FFFFFFF", HugeSoundLength, true},
                                                 {"rate 0", ZeroRate, true}};
    static const std::vector<damage_t> pc_sound = {{"cut to 3 bytes", CutShort, true},
                                                    {"halved", Halved, true},
                                                    {"count 65535", HugeCount16, true}};
    static const std::vector<damage_t> music = {{"cut to 3 bytes", CutShort, true},
                                                 {"halved", Halved},
                                                 {"header sizes huge", HugeSongHeader, true}};
    static const std::vector<damage_t> demo = {{"cut to 3 bytes", CutShort, true},
                                                {"halved", Halved},
                                                {"version 0xEE", BadVersion, true},
                                                {"every byte 0xFF", AllFF, true}};
    static const std::vector<damage_t> text = {{"cut to 3 bytes", CutShort}, {"halved", Halved},
                                                {"every byte 0xFF", AllFF}};
    switch (kind)
    {
    case SWEEP_MARKER:
        return marker;
    case SWEEP_FLAT:
        return flat;
    case SWEEP_SPRITE:
    // Lumps of a marked run are damaged as pictures whatever they hold, because Classify does not
    // look at their content.
    case SWEEP_RANGED:
    case SWEEP_PICTURE:
        return picture;
    case SWEEP_TEXTURES:
        return textures;
    case SWEEP_SOUND:
        return sound;
    case SWEEP_PC_SOUND:
        return pc_sound;
    case SWEEP_MUSIC:
        return music;
    case SWEEP_DEMO:
        return demo;
    case SWEEP_TEXT:
        return text;
    // Map lumps, colour tables and lumps of no known kind: only their size or all of their bytes
    // can be changed without knowing the layout.
    default:
        return records;
    }
}

// The lumps worth damaging, classified: the last of each name outside the
// sections and runs (an add-on can replace only the one found by name).
std::vector<sweep_item_t> Classify(const std::vector<WadWriter::lump_t> &sample)
{
    std::vector<sweep_item_t> items;
    std::map<std::string, size_t> plain;  // name -> index in items
    enum
    {
        NORMAL,
        FLATS,
        SPRITES
    } section = NORMAL;
    std::string run_end;
    size_t run_start = 0;
    for (size_t i = 0; i < sample.size(); ++i)
    {
        const std::string &n = sample[i].name;
        const std::string &d = sample[i].data;
        sweep_item_t item;
        item.lump = i;
        item.name = n;
        if (n == "F_START" || n == "FF_START")
        {
            section = FLATS;
            // The section markers do not become items: WriteSweepAddOn writes a pair of its own
            // around the flats and sprites.
            continue;
        }
        if (n == "S_START" || n == "SS_START")
        {
            section = SPRITES;
            continue;
        }
        if (n == "F_END" || n == "FF_END" || n == "S_END" || n == "SS_END")
        {
            section = NORMAL;
            continue;
        }
        if (section != NORMAL)
        {
            // Inside a section the place decides the kind, not the content. Empty lumps there,
            // such as inner markers, are passed over.
            item.kind = section == FLATS ? SWEEP_FLAT : SWEEP_SPRITE;
            if (!d.empty())
            {
                items.push_back(item);
            }
            continue;
        }
        if (!run_end.empty())
        {
            if (n == run_end)
            {
                run_end.clear();
                continue;
            }
            // The end of the run is not known yet; the loop at the bottom fills it in. The start
            // is the marker itself, so the add-on brings the marker along.
            item.kind = SWEEP_RANGED;
            item.range_start = run_start;
            if (!d.empty())
            {
                items.push_back(item);
            }
            continue;
        }
        // Only an empty lump can open a run. One with content whose name happens to end in "_S" is
        // classified like any other, and does not swallow the lumps after it.
        if (d.empty() && !RunEnd(n).empty())
        {
            run_end = RunEnd(n);
            run_start = i;
            continue;
        }
        if (IsMapMarker(n) && d.empty())
        {
            size_t end = i + 1;
            while (end < sample.size() && IsMapLump(sample[end].name))
            {
                ++end;
            }
            // Starts at the marker, which becomes an item too. All items of the map share one
            // range, and SweepAddOns knows the marker by its index being equal to range_start.
            for (size_t j = i; j < end; ++j)
            {
                sweep_item_t lump;
                lump.lump = j;
                lump.name = sample[j].name;
                lump.kind = SWEEP_MAP;
                lump.range_start = i;
                lump.range_end = end;
                items.push_back(lump);
            }
            // The loop's own step then goes on at end, the first lump after the map.
            i = end - 1;
            continue;
        }
        // Section markers of the add-on are written with its flats and
        // sprites; patch markers mean nothing to a lookup by name.
        if (n == "P_START" || n == "P_END")
        {
            continue;
        }
        // Translucency tables are read by their place after the first: the
        // add-on brings the run whole.
        if (n.compare(0, 7, "TRANTBL") == 0)
        {
            size_t end = i + 1;
            while (end < sample.size() && sample[end].name.compare(0, 7, "TRANTBL") == 0)
            {
                // Only neighbours are gathered; a table standing elsewhere in the sample starts a
                // range of its own.
                ++end;
            }
            for (size_t j = i; j < end; ++j)
            {
                sweep_item_t table;
                table.lump = j;
                table.name = sample[j].name;
                table.kind = SWEEP_TABLE;
                table.range_start = i;
                table.range_end = end;
                items.push_back(table);
            }
            i = end - 1;
            continue;
        }
        item.kind = d.empty() ? SWEEP_MARKER : KindOfContent(n, d);
        const auto seen = plain.find(n);
        if (seen != plain.end())
        {
            // The later lump takes over the slot of the earlier one, so the index kept in plain
            // stays right and no name is listed twice among the plain lumps.
            items[seen->second] = item;
            continue;
        }
        plain[n] = items.size();
        items.push_back(item);
    }
    // Runs end where their end marker is.
    for (sweep_item_t &item : items)
    {
        if (item.kind == SWEEP_RANGED)
        {
            // The name of the end marker is worked out again from the start marker, as run_end was
            // cleared or overwritten on the way.
            const std::string end = RunEnd(sample[item.range_start].name);
            size_t j = item.range_start + 1;
            while (j < sample.size() && sample[j].name != end)
            {
                ++j;
            }
            // The end is exclusive and takes in the end marker: markers at 10 and 14 give the
            // range 10 to 15. Where the end marker is absent, j has reached the sample's size and
            // the range is capped there.
            item.range_end = std::min(j + 1, sample.size());
        }
    }
    return items;
}

// MAP07 gives 7, and E2M3 gives 2 * 10 + 3 = 23. The name must be one that IsMapMarker accepts,
// since the digits are read without a test.
int MapNumber(const std::string &marker)
{
    return marker[0] == 'M' ? std::stoi(marker.substr(3)) : (marker[1] - '0') * 10 + (marker[3] - '0');
}

// ---- Judging a run ----

bool IsNameChar(char c)
{
    // Characters that can belong to a lump's name, brackets and backslash included. NamesWord
    // takes them as a sign that a match is only part of a longer name.
    return isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '[' || c == ']' || c == '\\';
}

bool NamesWord(const std::string &line, const std::string &word)
{
    if (word.empty())
    {
        return false;
    }
    // A match inside a longer name does not end the search: STEP is not found in the first word of
    // "STEP1 STEP", but is in the second.
    for (size_t at = line.find(word); at != std::string::npos; at = line.find(word, at + 1))
    {
        const bool before = at == 0 || !IsNameChar(line[at - 1]);
        const bool after = at + word.size() >= line.size() || !IsNameChar(line[at + word.size()]);
        if (before && after)
        {
            return true;
        }
    }
    return false;
}

std::string Upper(std::string s)
{
    for (char &c : s)
    {
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

bool NamesLump(const std::string &line, const std::string &name)
{
    // Tried as the sample spells it and in capitals, because a message may print either form. The
    // line itself is compared as it stands.
    return NamesWord(line, name) || NamesWord(line, Upper(name));
}

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // A newline at the very end adds no empty line; empty lines inside the text are kept.
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
        {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The script's own lines, and the sanitizers' reports (judged whole).
bool IsScriptLine(const std::string &line)
{
    // These prefixes count only at the start of a line. EngineLines drops the lines that match, so
    // that Judge does not take the test's own output for messages about damage.
    for (const char *prefix :
         {"step: ", "script done", "script stopped", "check failed", "step not ready", SWEEP_READ_LINE})
    {
        if (line.compare(0, strlen(prefix), prefix) == 0)
        {
            return true;
        }
    }
    return false;
}

// The map lumps whose records hold numbers of other lumps' records: a
// level loader that meets a number past the end of the other table names
// the lump that holds it.
bool RefersTo(const std::string &line, const sweep_item_t &item)
{
    // First the lump that holds the numbers, then the lump they point into. A holder can refer to
    // more than one table, hence the multimap.
    static const std::multimap<std::string, std::string> refers = {
        {"LINEDEFS", "VERTEXES"}, {"LINEDEFS", "SIDEDEFS"}, {"SIDEDEFS", "SECTORS"}, {"SEGS", "VERTEXES"},
        {"SEGS", "LINEDEFS"},     {"SSECTORS", "SEGS"},     {"NODES", "SSECTORS"},  {"BLOCKMAP", "LINEDEFS"},
        {"REJECT", "SECTORS"}};
    if (item.kind != SWEEP_MAP)
    {
        return false;
    }
    for (const auto &[holder, held] : refers)
    {
        // The item is the table that was damaged, the line names the one that refers to it: with
        // VERTEXES cut short, a loader may complain about SEGS, whose vertex numbers now lie past
        // the end.
        if (held == item.name && NamesWord(line, holder))
        {
            return true;
        }
    }
    return false;
}

// The values index the words printed by sweeper_t::Run, so the two orders must agree.
enum verdict_kind_t
{
    VERDICT_PASSED,
    VERDICT_REFUSED,
    VERDICT_FAILED,
};

struct verdict_t
{
    // A failure outweighs a refusal: once set, VERDICT_FAILED is not replaced.
    verdict_kind_t kind = VERDICT_PASSED;
    std::vector<size_t> refused;  // indexes into the items run
    std::string why;
};

std::string LastLines(const process_result_t &r)
{
    return DescribeEnd(r, 15);
}

// The line with the add-on's folder as "<dir>", every number (and
// address) and quoted text as "#", and without progress dots: the same line
// of two runs (times, counts, addresses, folders, map names, a progress
// line that a warning cut) reads alike. Empty for a line of progress only.
std::string Normalized(const std::string &line, const std::string &dir)
{
    std::string text = line;
    // An empty folder would match at every position and the loop would not end, so it is skipped.
    // The search goes on at the place of the last replacement.
    for (size_t at = text.find(dir); !dir.empty() && at != std::string::npos; at = text.find(dir, at))
    {
        text.replace(at, dir.size(), "<dir>");
    }
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // Both tests answer no past the end of the text, so the loops below can look ahead without
        // a check of their own.
        const auto hex = [&](size_t at) { return at < text.size() && isxdigit(static_cast<unsigned char>(text[at])); };
        const auto digit = [&](size_t at) { return at < text.size() && isdigit(static_cast<unsigned char>(text[at])); };
        // Tested before plain digits: otherwise the 0 would become a number of its own and the
        // rest of the address would stay, differing from run to run. With this order 0x1f becomes
        // a single #.
        if (text.compare(i, 2, "0x") == 0 && hex(i + 2))
        {
            out += '#';
            // Stops on the last digit of the address; the outer loop then steps past it.
            for (i += 2; hex(i + 1); ++i)
            {
            }
        }
        else if (digit(i))
        {
            // A whole group of digits gives one mark, so "9 lumps" and "120 lumps" read alike.
            // Digits inside a name are replaced too: MAP01 becomes MAP#.
            out += '#';
            while (digit(i + 1))
            {
                ++i;
            }
        }
        else if (text[i] == '"' && text.find('"', i + 1) != std::string::npos)
        {
            // Jumps to the closing quote, so nothing inside the quotes is compared. A quote
            // without a partner is kept as an ordinary character.
            out += '#';
            i = text.find('"', i + 1);
        }
        else if (text.compare(i, 2, "..") == 0)
        {
            // Two or more dots in a row vanish whatever their number; a single dot, as at the end
            // of a sentence, stays.
            while (i + 1 < text.size() && text[i + 1] == '.')
            {
                ++i;
            }
        }
        else
        {
            out += text[i];
        }
    }
    // What is left of a progress bar once its dots are gone. A line that held nothing else ends up
    // empty, and Judge passes over it.
    while (!out.empty() && (out.back() == '[' || out.back() == ']' || out.back() == ' '))
    {
        out.pop_back();
    }
    return out;
}

std::string FolderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// The lines of a run that the script did not print; a line that a
// progress line ("R_Init: ... [....") ran into is a line of its own.
std::vector<std::string> EngineLines(const process_result_t &r)
{
    std::vector<std::string> lines;
    // The newline in between keeps an unfinished last line of the output from running into the
    // first line of the errors. Each line is taken as a copy, because it is cut below.
    for (std::string line : Lines(r.out + "\n" + r.err))
    {
        for (size_t dots = line.find(".."); dots != std::string::npos; dots = line.find("..", dots + 1))
        {
            size_t end = line.find_first_not_of('.', dots);
            // Dots followed by a capital letter mean that another message began on the progress
            // line: "R_Init: [....W_Load" gives "R_Init: [...." and "W_Load". The search then
            // starts over in the rest, which may hold more dots.
            if (end != std::string::npos && isupper(static_cast<unsigned char>(line[end])))
            {
                lines.push_back(line.substr(0, end));
                line = line.substr(end);
                dots = 0;
            }
        }
        if (!line.empty() && !IsScriptLine(line))
        {
            lines.push_back(line);
        }
    }
    return lines;
}

// The names of the lumps the child's last step says the engine read.
std::set<std::string> LumpsRead(const process_result_t &r)
{
    std::set<std::string> read;
    for (const std::string &line : Lines(r.out))
    {
        // Whatever follows the prefix is the name, as SweepPrintLumpsRead prints it in the child.
        if (line.compare(0, strlen(SWEEP_READ_LINE), SWEEP_READ_LINE) == 0)
        {
            read.insert(line.substr(strlen(SWEEP_READ_LINE)));
        }
    }
    return read;
}

// The items a run refused before its first tic names: one line names a
// damaged lump and the add-on, or a lump of its map whose records refer to
// the damaged one. The error stream's last such line is the refusal;
// warnings about other lumps come before.
std::vector<size_t> RefusedItems(const process_result_t &r, const std::string &path,
                                 const std::vector<sweep_item_t> &items)
{
    std::vector<size_t> refused;
    std::vector<std::string> lines = Lines(r.err);
    std::reverse(lines.begin(), lines.end());
    for (const std::string &line : lines)
    {
        // A line without the add-on's path may speak of a lump of the same name in another file,
        // so it is no proof that the damage was refused.
        if (line.find(path) == std::string::npos || IsScriptLine(line))
        {
            continue;
        }
        // One line can name several items, and all of them are taken. The indexes come out in
        // rising order, which RunUndamaged needs when it erases them from the back.
        for (size_t i = 0; i < items.size(); ++i)
        {
            if (NamesLump(line, items[i].name) || RefersTo(line, items[i]))
            {
                refused.push_back(i);
            }
        }
        if (!refused.empty())
        {
            break;
        }
    }
    return refused;
}

// One check over a run's lines, whatever the kinds of lump and line: every
// line that the run of the same add-on undamaged does not print is about
// the damage, and names a lump of the add-on and the add-on's file; no
// damaged lump is named by two lines; a damaged lump that no reader can
// use, and that the engine read, is named by one.
verdict_t Judge(const process_result_t &r, const std::string &path, const std::vector<sweep_item_t> &items,
                const std::set<std::string> &addon_names, const std::set<std::string> &normal)
{
    verdict_t v;
    // Keeps the first reason only. Narrow looks for lump names in that text to decide which lumps
    // to try alone.
    auto fail = [&v](const std::string &why) {
        if (v.kind != VERDICT_FAILED)
        {
            v.kind = VERDICT_FAILED;
            v.why = why;
        }
    };
    for (const char *report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
    {
        const size_t at = r.err.find(report);
        if (at != std::string::npos)
        {
            // Up to 200 characters before the match and 1500 in all, to show the start of the
            // report. Nothing else is judged after it, as the other lines say little about a run
            // that was broken off.
            fail("a sanitizer report: " + r.err.substr(at > 200 ? at - 200 : 0, 1500));
            return v;
        }
    }
    if (r.timed_out || r.signal != 0)
    {
        fail("the run ended by a signal or its time limit; " + LastLines(r));
        return v;
    }

    const std::string dir = FolderOf(path);
    std::map<std::string, std::vector<std::string>> naming;  // damaged lump -> the lines naming it
    std::set<std::string> said;
    for (const std::string &line : EngineLines(r))
    {
        // Compared in the normalized form, so a message that the undamaged run printed with other
        // counts or another folder is recognised and left out.
        const std::string norm = Normalized(line, dir);
        if (norm.empty() || normal.count(norm) != 0)
        {
            continue;
        }
        // The raw lines are compared here: two messages that differ only in a number are not a
        // repetition.
        if (!said.insert(line).second)
        {
            fail("a line said twice: " + line);
        }
        const bool names_lump = std::any_of(addon_names.begin(), addon_names.end(),
                                            [&line](const std::string &name) { return NamesLump(line, name); });
        // Any lump of the add-on will do, also an undamaged one that came along with its map or
        // run, since a reader may notice the damage from there.
        if (line.find(path) == std::string::npos || !names_lump)
        {
            fail("a line about damaged content names no lump of the add-on and its file: " + line);
        }
        for (const sweep_item_t &item : items)
        {
            // Levels are named by their marker whatever their state.
            if (!IsMapMarker(item.name) && NamesLump(line, item.name))
            {
                std::vector<std::string> &lines = naming[item.name];
                // A repeated line has already been failed above; it is not counted a second time
                // as another line about the lump.
                if (std::find(lines.begin(), lines.end(), line) == lines.end())
                {
                    lines.push_back(line);
                }
            }
        }
    }
    for (const auto &[name, lines] : naming)
    {
        if (lines.size() > 1)
        {
            fail("lump " + name + " is named by " + std::to_string(lines.size()) + " lines: " + lines[0] +
                 " / " + lines[1]);
        }
    }

    // Divides the two accepted outcomes. Once the first tic was reached, the game has to play to
    // the end of the script; before it, the only accepted end is a refusal that names a damaged
    // lump.
    const bool first_tic = r.out.find(FIRST_TIC_LINE) != std::string::npos;
    if (first_tic)
    {
        if (r.exit_status != 0 || r.out.find("script done (0 failed checks)") == std::string::npos)
        {
            fail("the game ended after its first tic (status " + std::to_string(r.exit_status) + "); " +
                 LastLines(r));
            return v;
        }
        const std::set<std::string> read = LumpsRead(r);
        for (const sweep_item_t &item : items)
        {
            // A lump the engine did not read in this run is left out, because nobody can be
            // expected to report it.
            if (item.unusable && read.count(item.name) != 0 && naming.count(item.name) == 0)
            {
                fail("lump " + item.name + " (" + item.damage + ") was read, and no line names it");
            }
        }
        // Passed, or failed by one of the line checks above.
        return v;
    }
    // Ending early with status 0 would look like success to whoever started the game, so it does
    // not count as a refusal.
    if (r.exit_status == 0)
    {
        fail("the game ended before its first tic with status 0; " + LastLines(r));
        return v;
    }
    v.refused = RefusedItems(r, path, items);
    if (v.refused.empty())
    {
        fail("the start was refused without a line naming a damaged lump and the add-on; " + LastLines(r));
        return v;
    }
    // A failure found in the lines above is not covered up by the refusal.
    if (v.kind != VERDICT_FAILED)
    {
        v.kind = VERDICT_REFUSED;
    }
    return v;
}

// ---- Running ----

// The names of the lumps the add-on of items holds (a marked run or map
// whole).
std::set<std::string> AddOnNames(const std::vector<WadWriter::lump_t> &sample, const std::vector<sweep_item_t> &items)
{
    std::set<std::string> names;
    for (const sweep_item_t &item : items)
    {
        names.insert(item.name);
        if (InRun(item))
        {
            // The lumps between the damaged ones are in the add-on too, with the sample's content,
            // so a line may rightly name them.
            for (size_t j = item.range_start; j < item.range_end; ++j)
            {
                names.insert(sample[j].name);
            }
        }
    }
    return names;
}

// The state shared by the runs of one add-on. RunUndamaged has to come first: while normal is
// empty, Judge takes ordinary start-up lines for messages about damage. The sample and the player
// are held by reference and must outlive the object.
struct sweeper_t
{
    const std::vector<WadWriter::lump_t> &sample;
    int map;
    const sweep_player_t &play;
    // Looked at between runs; a run that has started is not cut short by it.
    std::chrono::steady_clock::time_point deadline;
    int runs = 0;
    int refusals = 0;
    // The lines of the add-on's run with every lump undamaged (Normalized).
    std::set<std::string> normal;

    bool TimeLeft() const { return std::chrono::steady_clock::now() < deadline; }

    // Plays the add-on's lumps undamaged and keeps the lines; the text of
    // the failure when that does not play through.
    std::string RunUndamaged(const std::vector<sweep_item_t> &items)
    {
        std::vector<sweep_item_t> whole = items;
        for (sweep_item_t &item : whole)
        {
            // Only the content is put back. Kinds and ranges stay, so the add-on has the same
            // lumps in the same order as the damaged one.
            item.data = sample[item.lump].data;
        }
        // Some lumps out of their place in the sample are refused whatever
        // their state (a table read by its place after another); the
        // damaged runs leave them out too.
        while (true)
        {
            TempDir dir;
            const std::string path = WriteSweepAddOn(sample, whole, dir.file(SWEEP_ADDON_NAME));
            const process_result_t r = play(dir, map);
            if (r.exit_status == 0 && r.out.find("script done (0 failed checks)") != std::string::npos)
            {
                // Kept only from the run that plays through; the lines of the refused tries before
                // it are dropped.
                for (const std::string &line : EngineLines(r))
                {
                    normal.insert(Normalized(line, FolderOf(path)));
                }
                return "";
            }
            const std::vector<size_t> refused = RefusedItems(r, path, whole);
            // After the first tic, or with no lump to blame, leaving lumps out cannot help. In the
            // other case at least one item goes in each turn, so the loop ends.
            if (r.out.find(FIRST_TIC_LINE) != std::string::npos || refused.empty())
            {
                return "the add-on does not play undamaged; " + LastLines(r);
            }
            // From the back, since erasing an item moves all those after it and would spoil the
            // higher indexes.
            for (auto i = refused.rbegin(); i != refused.rend(); ++i)
            {
                whole.erase(whole.begin() + static_cast<std::ptrdiff_t>(*i));
            }
        }
    }

    verdict_t Run(const std::vector<sweep_item_t> &items)
    {
        ++runs;
        // A new folder for each run, so no settings or files of an earlier one have an effect. It
        // is removed with the object, and the result holds all that Judge needs.
        TempDir dir;
        const std::string path = WriteSweepAddOn(sample, items, dir.file(SWEEP_ADDON_NAME));
        const auto start = std::chrono::steady_clock::now();
        const process_result_t r = play(dir, map);
        const verdict_t v = Judge(r, path, items, AddOnNames(sample, items), normal);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        static const char *const verdicts[] = {"played", "refused", "failed"};
        printf("run %d: %zu damaged lumps, %s in %.1f s\n", runs, items.size(), verdicts[v.kind], took.count());
        fflush(stdout);
        return v;
    }

    // Runs items, leaving out each lump the start refuses, until the game
    // plays or fails; items keeps what was played.
    verdict_t RunPastRefusals(std::vector<sweep_item_t> &items)
    {
        while (true)
        {
            verdict_t v = Run(items);
            if (v.kind != VERDICT_REFUSED)
            {
                return v;
            }
            ++refusals;
            std::vector<sweep_item_t> rest;
            for (size_t i = 0; i < items.size(); ++i)
            {
                // The refused numbers are indexes into the list of this very run, so they are used
                // before items is replaced.
                if (std::find(v.refused.begin(), v.refused.end(), i) == v.refused.end())
                {
                    rest.push_back(items[i]);
                }
            }
            items = rest;
            // With nothing left, each lump was refused by a line that names it, which is an
            // accepted outcome; the default verdict is a pass.
            if (items.empty() || !TimeLeft())
            {
                return verdict_t{};
            }
        }
    }

    // The smallest part of failing items found that fails on its own:
    // first each lump the failure names, then halves.
    std::vector<sweep_item_t> Narrow(std::vector<sweep_item_t> items, verdict_t &v)
    {
        // At most three of the named lumps are tried alone, so a message full of names does not
        // use up the time for halving.
        int suspects = 0;
        for (const sweep_item_t &item : items)
        {
            if (suspects < 3 && NamesLump(v.why, item.name) && items.size() > 1 && TimeLeft())
            {
                ++suspects;
                // If the lump fails alone, its own verdict replaces the one of the whole list, and
                // the message then speaks of this lump only.
                std::vector<sweep_item_t> alone = {item};
                verdict_t va = RunPastRefusals(alone);
                if (va.kind == VERDICT_FAILED)
                {
                    v = va;
                    return alone;
                }
            }
        }
        while (items.size() > 1 && TimeLeft())
        {
            const auto middle = items.begin() + static_cast<std::ptrdiff_t>(items.size() / 2);
            // A map or marked run may be split between the halves: WriteSweepAddOn fills the
            // places of the lumps missing from a half with the sample's content. Eight items that
            // fail because of one come down to 4, 2 and 1.
            std::vector<sweep_item_t> a(items.begin(), middle), b(middle, items.end());
            verdict_t va = RunPastRefusals(a);
            if (va.kind == VERDICT_FAILED)
            {
                // RunPastRefusals has taken the refused lumps out of a, so the search goes on with
                // what was really played.
                items = a;
                v = va;
                continue;
            }
            verdict_t vb = RunPastRefusals(b);
            if (vb.kind == VERDICT_FAILED)
            {
                items = b;
                v = vb;
                continue;
            }
            break;  // the halves fail only together
        }
        return items;
    }
};

std::string Describe(const std::vector<sweep_item_t> &items)
{
    std::string text;
    // Lists the first eight; eleven items end with "and 3 more".
    for (size_t i = 0; i < items.size() && i < 8; ++i)
    {
        text += (i > 0 ? ", " : "") + items[i].name + " (" + KindName(items[i].kind) + ", " + items[i].damage + ")";
    }
    if (items.size() > 8)
    {
        text += " and " + std::to_string(items.size() - 8) + " more";
    }
    return text;
}

}  // namespace

void SweepPrintLumpsRead()
{
    // The slash makes the whole file name match, not just its end.
    const std::string tail = std::string("/") + SWEEP_ADDON_NAME;
    for (lumpindex_t i = 0; i < numlumps; ++i)
    {
        const lumpinfo_t *info = lumpinfo[i];
        const std::string file =
            info->wad_file != nullptr && info->wad_file->path != nullptr ? info->wad_file->path : "";
        // The same name may exist in other files. Only the add-on's own lumps count, as those are
        // the ones the sweep damaged.
        if (info->read && EndsWith(file, tail.c_str()))
        {
            // The precision stops at eight characters, because a name of full length has no zero
            // at its end.
            printf("%s%.8s\n", SWEEP_READ_LINE, info->name);
        }
    }
    fflush(stdout);
}

int SweepMapCount(const std::vector<WadWriter::lump_t> &sample)
{
    int maps = 0;
    // The bound leaves room for the look at the next lump. Written as a sum, it also holds for an
    // empty sample, where size() - 1 would wrap round.
    for (size_t i = 0; i + 1 < sample.size(); ++i)
    {
        maps += IsMapMarker(sample[i].name) && sample[i].data.empty() && IsMapLump(sample[i + 1].name) ? 1 : 0;
    }
    return maps;
}

std::vector<sweep_addon_t> SweepAddOns(const std::vector<WadWriter::lump_t> &sample)
{
    const std::vector<sweep_item_t> lumps = Classify(sample);
    std::vector<size_t> map_markers;
    for (const sweep_item_t &item : lumps)
    {
        if (item.kind == SWEEP_MAP && item.lump == item.range_start)
        {
            map_markers.push_back(item.lump);
        }
    }
    // At least one, so that a sample without maps still gets its add-ons and the remainders below
    // do not divide by zero.
    const size_t maps = std::max<size_t>(map_markers.size(), 1);
    // One add-on for each pair of damage slot and map, slot by slot: with 32 maps, slot 1 of the
    // map at position 3 is number 1 * 32 + 3 = 35.
    std::vector<sweep_addon_t> addons(SWEEP_DAMAGES * maps);
    for (size_t a = 0; a < addons.size() && !map_markers.empty(); ++a)
    {
        addons[a].map = MapNumber(sample[map_markers[a % maps]].name);
    }
    // Each kind's lumps take its damages in turn.
    std::map<sweep_kind_t, size_t> ordinal;
    size_t spread = 0;
    for (const sweep_item_t &lump : lumps)
    {
        // An empty lump of a map, such as its marker, has nothing to cut, so it takes the marker's
        // damage instead of its kind's.
        const std::vector<damage_t> &damages =
            DamagesOf(sample[lump.lump].data.empty() ? SWEEP_MARKER : lump.kind);
        size_t k = ordinal[lump.kind]++;
        size_t m = 0;
        if (lump.kind == SWEEP_MAP)
        {
            // The position of the lump's map among the markers. Classify makes the marker the
            // first item of its range, so the search finds it.
            m = static_cast<size_t>(std::find(map_markers.begin(), map_markers.end(), lump.range_start) -
                                    map_markers.begin());
            // The same lump of each map takes the next damages in turn,
            // whatever the number of lumps a map has (a damaged SECTORS of
            // every map would otherwise be damaged alike).
            k = m + (lump.lump - lump.range_start);
        }
        else
        {
            // Lumps outside maps are dealt out over the maps in turn, so each add-on of a slot
            // gets about the same number of them.
            m = spread++ % maps;
        }
        for (size_t slot = 0; slot < static_cast<size_t>(SWEEP_DAMAGES); ++slot)
        {
            // Each slot takes the next damage and wraps round: with four damages and k = 2, the
            // slots get 2, 3, 0 and so on.
            const damage_t &damage = damages[(k + slot) % damages.size()];
            // A kind with a single damage goes into the first slot only; the other slots would
            // repeat the same case.
            if (slot == 1 && damages.size() == 1)
            {
                break;
            }
            sweep_item_t item = lump;
            item.damage = damage.what;
            item.unusable = damage.unusable;
            item.data = damage.make(sample[lump.lump].data);
            addons[slot * maps + m].items.push_back(item);
        }
    }
    return addons;
}

std::string WriteSweepAddOn(const std::vector<WadWriter::lump_t> &sample, const std::vector<sweep_item_t> &items,
                            const std::string &path)
{
    WadWriter wad;
    std::map<size_t, const sweep_item_t *> by_lump;
    // A set, so a run with several damaged lumps is written once, and the runs keep the sample's
    // order.
    std::set<size_t> runs;
    for (const sweep_item_t &item : items)
    {
        by_lump[item.lump] = &item;
        if (InRun(item))
        {
            runs.insert(item.range_start);
        }
    }
    // The damaged content where the lump is an item, the sample's own for the rest of a run.
    auto content = [&](size_t lump) {
        const auto it = by_lump.find(lump);
        return it != by_lump.end() ? it->second->data : sample[lump].data;
    };
    for (const sweep_item_t &item : items)
    {
        if (item.kind != SWEEP_FLAT && item.kind != SWEEP_SPRITE && !InRun(item))
        {
            wad.Add(item.name, item.data);
        }
    }
    for (size_t start : runs)
    {
        // Any item of the run will do, as they all carry the same end. One is found for certain,
        // since start was taken from these items.
        const auto owner = std::find_if(items.begin(), items.end(), [start](const sweep_item_t &item) {
            return InRun(item) && item.range_start == start;
        });
        for (size_t j = start; j < owner->range_end; ++j)
        {
            wad.Add(sample[j].name, content(j));
        }
    }
    for (sweep_kind_t kind : {SWEEP_FLAT, SWEEP_SPRITE})
    {
        // The start marker is written at the first lump of the kind, so an add-on without flats or
        // sprites gets no empty section.
        bool any = false;
        for (const sweep_item_t &item : items)
        {
            if (item.kind == kind)
            {
                if (!any)
                {
                    wad.Add(kind == SWEEP_FLAT ? "F_START" : "S_START");
                    any = true;
                }
                wad.Add(item.name, item.data);
            }
        }
        if (any)
        {
            wad.Add(kind == SWEEP_FLAT ? "F_END" : "S_END");
        }
    }
    return wad.Write(path);
}

// Plays the pending lumps together; when that fails, the culprits are narrowed down, reported and
// taken out, and the rest is played again until it passes or the time is up. Gives one text for
// each failure, and an empty list when there is none.
std::vector<std::string> RunSweepAddOn(const std::vector<WadWriter::lump_t> &sample, const sweep_addon_t &addon,
                                       const sweep_player_t &play, int budget_s)
{
    // The values follow the order of the members: the two zeros are runs and refusals, the last
    // braces the empty set of normal lines.
    sweeper_t sweeper{
        sample, addon.map, play, std::chrono::steady_clock::now() + std::chrono::seconds(budget_s), 0, 0, {}};
    std::vector<std::string> failures;
    const std::string undamaged = sweeper.RunUndamaged(addon.items);
    if (!undamaged.empty())
    {
        // Without the lines of an undamaged run there is nothing to compare with, so no damaged
        // run is started.
        return {undamaged};
    }
    std::vector<sweep_item_t> pending = addon.items;
    while (!pending.empty() && sweeper.TimeLeft())
    {
        // A copy, because RunPastRefusals strikes the refused lumps from the list it is given.
        std::vector<sweep_item_t> played = pending;
        verdict_t v = sweeper.RunPastRefusals(played);
        if (v.kind != VERDICT_FAILED)
        {
            pending.clear();
            break;
        }
        const std::vector<sweep_item_t> culprit = sweeper.Narrow(played, v);
        failures.push_back(Describe(culprit) + ": " + v.why);
        std::vector<sweep_item_t> rest;
        // Goes on from the played lumps, not from pending: those refused on the way have had their
        // verdict and are not tried again.
        for (const sweep_item_t &item : played)
        {
            const bool guilty = std::any_of(culprit.begin(), culprit.end(), [&item](const sweep_item_t &c) {
                // Index and damage together, as names may occur more than once in a sample.
                return c.lump == item.lump && c.damage == item.damage;
            });
            if (!guilty)
            {
                rest.push_back(item);
            }
        }
        pending = rest;
    }
    printf("add-on of MAP%02d: %zu damaged lumps, %d runs, %d refused at start-up\n", addon.map,
           addon.items.size(), sweeper.runs, sweeper.refusals);
    // Reached with lumps left over only when the time ran out. That is reported as a failure, so a
    // sweep cut short does not look like one that passed.
    if (!pending.empty())
    {
        failures.push_back(std::to_string(pending.size()) + " damaged lumps not played within " +
                           std::to_string(budget_s) + " s (" + std::to_string(sweeper.runs) + " runs): " +
                           Describe(pending));
    }
    return failures;
}
