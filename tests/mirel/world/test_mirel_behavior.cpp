// The script-lump assembler and the Mirel sample's maps: assembled lumps
// decode as the level loader reads them (directory, open scripts, argument
// counts, code offsets, jump targets, strings), source errors name their
// line, and the sample's maps carry their twelve lumps, scripts and a
// closed polyobject.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "acs_asm.h"
#include "mirel_fixture.h"

namespace
{

// Reads assembled lumps and WAD map lumps as raw bytes and checks them field by field. Word and
// Short fetch a value at a byte offset, and Decode uses Word to turn a script lump into a script
// list and a string list that the tests compare. The assembler tests feed it source text built on
// the spot, while the SampleMaps fixture reads the sample WAD afresh for each test and hands out
// one map's lumps at a time. Neither reader checks bounds, so the offset and the whole value must
// lie inside the lump.
int32_t Word(const std::string &lump, size_t at)
{
    int32_t v = 0;
    memcpy(&v, lump.data() + at, 4);
    return v;
}

// The value is unsigned, so 0xFFFF comes back as 65535 and not -1; the results can be multiplied
// into record offsets without a negative case.
int Short(const std::string &lump, size_t at)
{
    uint16_t v = 0;
    memcpy(&v, lump.data() + at, 2);
    return v;
}

// One directory entry, with its fields in the order they lie in the lump; Decode fills them by
// position.
struct script_entry_t
{
    int32_t number, offset, args;
};

struct behavior_t
{
    std::vector<script_entry_t> scripts;
    std::vector<std::string> strings;
};

// Reads a lump the way the level loader does.
behavior_t Decode(const std::string &lump)
{
    behavior_t b;
    // The word at byte 4 says where the directory starts: a count, then 12 bytes for each script,
    // then the string table.
    size_t at = static_cast<size_t>(Word(lump, 4));
    const int32_t count = Word(lump, at);
    at += 4;
    for (int32_t i = 0; i < count; ++i, at += 12)
    {
        b.scripts.push_back({Word(lump, at), Word(lump, at + 4), Word(lump, at + 8)});
    }
    if (count > 0)
    {
        // The loop has left the offset just past the last entry, which is where the string count
        // lies. With no scripts this part is not read and the strings stay empty.
        const int32_t strings = Word(lump, at);
        for (int32_t j = 0; j < strings; ++j)
        {
            // String offsets count from the start of the lump, and each string runs to its NUL.
            b.strings.push_back(lump.c_str() + Word(lump, at + 4 + 4 * static_cast<size_t>(j)));
        }
    }
    return b;
}

TEST(Assembler, LaysOutScriptsCodeAndStrings)
{
    const std::string lump = AssembleBehavior("; two scripts\n"
                                              "script 3 open\n"
                                              "top:\n"
                                              "  pushnumber \"HELLO\"   ; a string index\n"
                                              "  printstring\n"
                                              "  casegoto 5 top\n"
                                              "  goto end\n"
                                              "script 7 args 2\n"
                                              "  pushnumber \"HELLO\"\n"
                                              "  pushnumber \"BYE\"\n"
                                              "end: terminate\n");
    // The explicit length 4 keeps the NUL in the comparison; a plain literal would end after
    // "ACS".
    ASSERT_EQ(lump.compare(0, 4, std::string("ACS\0", 4)), 0);
    const behavior_t b = Decode(lump);
    ASSERT_EQ(b.scripts.size(), 2u);
    // An open script is stored as its number plus 1000, so script 3 reads 1003.
    EXPECT_EQ(b.scripts[0].number, 1003);
    EXPECT_EQ(b.scripts[0].offset, 8);
    EXPECT_EQ(b.scripts[0].args, 0);
    EXPECT_EQ(b.scripts[1].number, 7);
    EXPECT_EQ(b.scripts[1].args, 2);
    // "HELLO" is used by both scripts but stored once, so both uses push index 0.
    EXPECT_EQ(b.strings, (std::vector<std::string>{"HELLO", "BYE"}));

    // Code words: instruction numbers with their operands.
    const std::vector<int32_t> first = {3, 0, 87, 84, 5, 8, 52};
    // The jump back to "top" holds 8, a byte offset from the start of the lump. The operand of
    // "goto end" is left out here and checked through its target below.
    for (size_t i = 0; i < first.size(); ++i)
    {
        EXPECT_EQ(Word(lump, 8 + 4 * i), first[i]) << "word " << i;
    }
    const size_t second = static_cast<size_t>(b.scripts[1].offset);
    // The first script takes eight words after the 8-byte header, so the second starts at byte 40;
    // its two pushes fill 16 bytes and put "end" at 56.
    EXPECT_EQ(second, 8u + 4 * 8);
    const int32_t end = Word(lump, 8 + 4 * 7);
    EXPECT_EQ(Word(lump, static_cast<size_t>(end)), 1);  // the target is "terminate"
    EXPECT_EQ(Word(lump, second + 12), 1);              // second string, index 1
}

TEST(Assembler, SourceErrorsNameTheirLine)
{
    const struct
    {
        const char *source;
        const char *message;
    } cases[] = {
        {"script 1\n  frobnicate", "line 2: unknown instruction 'frobnicate'"},
        {"script 1\n  delaydirect", "line 2: delaydirect takes 1 operands"},
        {"script 1\n  goto nowhere", "line 2: unknown label 'nowhere'"},
        {"script 1\n  pushnumber \"open", "line 2: unterminated string"},
        {"script\n", "line 1: script without a number"},
        {"a:\na:\n", "line 2: label 'a' defined twice"},
    };
    for (const auto &c : cases)
    {
        try
        {
            AssembleBehavior(c.source);
            // Reached only when the assembler throws nothing, so a source that is wrongly accepted
            // fails the test too.
            ADD_FAILURE() << "accepted: " << c.source;
        }
        catch (const acs_asm_error &e)
        {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_EQ(AcsOperandCount("lspec5direct"), 6);
    EXPECT_EQ(AcsOperandCount("endprintbold"), 0);
    // An unknown name gives -1, which keeps it apart from an instruction that takes no operands.
    EXPECT_EQ(AcsOperandCount("nosuch"), -1);
}

class SampleMaps : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        for (const WadWriter::lump_t &lump : ReadWadLumps(MARL_MIREL_SAMPLE_WAD))
        {
            lumps.push_back(lump);
        }
    }

    // The lumps of a map after its marker.
    std::vector<WadWriter::lump_t> Map(const std::string &marker)
    {
        for (size_t i = 0; i < lumps.size(); ++i)
        {
            // The bound keeps the end of the range inside the vector: a marker at index 0 needs at
            // least 12 lumps. A missing marker or a cut-off map gives an empty result, so callers
            // check for 11 lumps before indexing.
            if (lumps[i].name == marker && i + 11 < lumps.size())
            {
                return {lumps.begin() + static_cast<long>(i) + 1,
                        lumps.begin() + static_cast<long>(i) + 12};
            }
        }
        return {};
    }

    // Kept in WAD order, since Map finds a map's lumps by their position after the marker.
    std::vector<WadWriter::lump_t> lumps;
};

TEST_F(SampleMaps, EveryMapHasItsLumpsAndScripts)
{
    const char *order[] = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",    "SSECTORS",
                           "NODES",  "SECTORS",  "REJECT",   "BLOCKMAP", "BEHAVIOR"};
    const struct
    {
        const char *marker;
        int32_t first_script;  // open scripts count 1000 up
    } maps[] = {{"MAP01", 1001}, {"MAP02", 1001}, {"MAP03", 1}};
    for (const auto &m : maps)
    {
        const std::vector<WadWriter::lump_t> map = Map(m.marker);
        ASSERT_EQ(map.size(), 11u) << m.marker;
        for (size_t i = 0; i < 11; ++i)
        {
            EXPECT_EQ(map[i].name, order[i]) << m.marker;
        }
        // Things are 20-byte records and linedefs 16-byte ones, so a remainder would mean a torn
        // record.
        EXPECT_EQ(map[0].data.size() % 20, 0u);
        EXPECT_EQ(map[1].data.size() % 16, 0u);
        const behavior_t b = Decode(map[10].data);
        ASSERT_FALSE(b.scripts.empty()) << m.marker;
        EXPECT_EQ(b.scripts[0].number, m.first_script) << m.marker;
    }
}

// Polyobject 1 of MAP01: its start line, a closed chain of walls from the
// start line's seg, an anchor and a start spot carrying its number.
TEST_F(SampleMaps, PolyobjectIsClosedAndPlaced)
{
    const std::vector<WadWriter::lump_t> map = Map("MAP01");
    ASSERT_EQ(map.size(), 11u);
    const std::string &things = map[0].data, &lines = map[1].data, &segs = map[4].data;

    int anchors = 0, spots = 0;
    for (size_t at = 0; at < things.size(); at += 20)
    {
        // For these two thing types the angle field carries the polyobject number, not a
        // direction.
        const int type = Short(things, at + 10), angle = Short(things, at + 8);
        anchors += type == 3000 && angle == 1;
        spots += type == 3001 && angle == 1;
    }
    EXPECT_EQ(anchors, 1);
    EXPECT_EQ(spots, 1);

    // Seg start and end vertexes by seg, and the seg of the start line.
    std::vector<std::pair<int, int>> seg_vertexes;
    int start_seg = -1;
    for (size_t at = 0; at < segs.size(); at += 12)
    {
        const int line = Short(segs, at + 6);
        seg_vertexes.push_back({Short(segs, at), Short(segs, at + 2)});
        // The seg's linedef number times 16 finds its record, where byte 6 is the special and byte
        // 7 its first argument; 1 and 1 mark the start line of polyobject 1.
        const size_t l = static_cast<size_t>(line) * 16;
        if (static_cast<uint8_t>(lines[l + 6]) == 1 && static_cast<uint8_t>(lines[l + 7]) == 1)
        {
            start_seg = static_cast<int>(seg_vertexes.size()) - 1;
        }
    }
    // Stops the test while the index is still -1, before it is cast to an unsigned one.
    ASSERT_GE(start_seg, 0);
    const int start = seg_vertexes[static_cast<size_t>(start_seg)].first;
    int at = seg_vertexes[static_cast<size_t>(start_seg)].second;
    int walls = 1;
    // Follows each seg's end vertex to the seg that starts there. The limit ends a chain that
    // loops without meeting the start vertex; the count is then 65 and the last check fails.
    while (at != start && walls <= 64)
    {
        bool found = false;
        for (const auto &sv : seg_vertexes)
        {
            if (sv.first == at)
            {
                at = sv.second;
                found = true;
                break;
            }
        }
        ASSERT_TRUE(found) << "open chain at vertex " << at;
        ++walls;
    }
    EXPECT_EQ(walls, 4);
}

}  // namespace
