// The script-lump assembler.

#include "acs_asm.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

namespace
{

// One row of the instruction table: the word used in source and how many code words follow its
// number.
struct instruction_t
{
    const char *mnemonic;
    int operands;
};

// Instruction numbers are the row numbers.
constexpr instruction_t instructions[] = {
    {"nop", 0},             {"terminate", 0},        {"suspend", 0},
    {"pushnumber", 1},      {"lspec1", 1},           {"lspec2", 1},
    {"lspec3", 1},          {"lspec4", 1},           {"lspec5", 1},
    {"lspec1direct", 2},    {"lspec2direct", 3},     {"lspec3direct", 4},
    {"lspec4direct", 5},    {"lspec5direct", 6},     {"add", 0},
    {"subtract", 0},        {"multiply", 0},         {"divide", 0},
    {"modulus", 0},         {"eq", 0},               {"ne", 0},
    {"lt", 0},              {"gt", 0},               {"le", 0},
    {"ge", 0},              {"assignscriptvar", 1},  {"assignmapvar", 1},
    {"assignworldvar", 1},  {"pushscriptvar", 1},    {"pushmapvar", 1},
    {"pushworldvar", 1},    {"addscriptvar", 1},     {"addmapvar", 1},
    {"addworldvar", 1},     {"subscriptvar", 1},     {"submapvar", 1},
    {"subworldvar", 1},     {"mulscriptvar", 1},     {"mulmapvar", 1},
    {"mulworldvar", 1},     {"divscriptvar", 1},     {"divmapvar", 1},
    {"divworldvar", 1},     {"modscriptvar", 1},     {"modmapvar", 1},
    {"modworldvar", 1},     {"incscriptvar", 1},     {"incmapvar", 1},
    {"incworldvar", 1},     {"decscriptvar", 1},     {"decmapvar", 1},
    {"decworldvar", 1},     {"goto", 1},             {"ifgoto", 1},
    {"drop", 0},            {"delay", 0},            {"delaydirect", 1},
    {"random", 0},          {"randomdirect", 2},     {"thingcount", 0},
    {"thingcountdirect", 2}, {"tagwait", 0},         {"tagwaitdirect", 1},
    {"polywait", 0},        {"polywaitdirect", 1},   {"changefloor", 0},
    {"changefloordirect", 2}, {"changeceiling", 0},  {"changeceilingdirect", 2},
    {"restart", 0},         {"andlogical", 0},       {"orlogical", 0},
    {"andbitwise", 0},      {"orbitwise", 0},        {"eorbitwise", 0},
    {"negatelogical", 0},   {"lshift", 0},           {"rshift", 0},
    {"unaryminus", 0},      {"ifnotgoto", 1},        {"lineside", 0},
    {"scriptwait", 0},      {"scriptwaitdirect", 1}, {"clearlinespecial", 0},
    {"casegoto", 2},        {"beginprint", 0},       {"endprint", 0},
    {"printstring", 0},     {"printnumber", 0},      {"printcharacter", 0},
    {"playercount", 0},     {"gametype", 0},         {"gameskill", 0},
    {"timer", 0},           {"sectorsound", 0},      {"ambientsound", 0},
    {"soundsequence", 0},   {"setlinetexture", 0},   {"setlineblocking", 0},
    {"setlinespecial", 0},  {"thingsound", 0},       {"endprintbold", 0},
};
// Guards the row count, as a lost or extra row would renumber the instructions after it;
// pushnumber has to stay in row 3, for example. Swapped rows are not noticed.
static_assert(sizeof(instructions) / sizeof(instructions[0]) == 102);

// Code begins after the four identifying bytes and the word that will hold the directory's offset.
constexpr int32_t CODE_START = 8;
// Added to the number of a script marked open, so script 5 open is listed as 1005.
constexpr int OPEN_SCRIPT_BASE = 1000;

// The match is exact, including case, and the row found is the number written into the code.
int FindInstruction(const std::string &mnemonic)
{
    for (size_t i = 0; i < sizeof(instructions) / sizeof(instructions[0]); ++i)
    {
        if (mnemonic == instructions[i].mnemonic)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

struct token_t
{
    // For a quoted token this is the text between the quotes; the flag then keeps "10" a string
    // and not a number.
    std::string text;
    bool quoted;
};

[[noreturn]] void Fail(int line, const std::string &what)
{
    // Ends the assembly by throwing, so callers need no path for going on afterwards.
    throw acs_asm_error("line " + std::to_string(line) + ": " + what);
}

// Splits a line into words and quoted strings; drops a comment.
std::vector<token_t> Tokens(const std::string &text, int line)
{
    std::vector<token_t> tokens;
    size_t i = 0;
    while (i < text.size())
    {
        const char c = text[i];
        if (c == ';')
        {
            break;
        }
        if (isspace(static_cast<unsigned char>(c)))
        {
            ++i;
            continue;
        }
        // Taking the whole string at once keeps a semicolon inside it from starting a comment.
        // There are no escapes: a backslash stays as it is, and the next quote ends the string.
        if (c == '"')
        {
            const size_t end = text.find('"', i + 1);
            if (end == std::string::npos)
            {
                Fail(line, "unterminated string");
            }
            tokens.push_back({text.substr(i + 1, end - i - 1), true});
            i = end + 1;
            continue;
        }
        size_t end = i;
        // A quote also ends a word, so printstring"hi" yields two tokens. The cast is needed
        // because isspace is undefined for negative char values.
        while (end < text.size() && !isspace(static_cast<unsigned char>(text[end])) &&
               text[end] != ';' && text[end] != '"')
        {
            ++end;
        }
        tokens.push_back({text.substr(i, end - i), false});
        i = end;
    }
    return tokens;
}

bool ParseNumber(const std::string &text, int32_t *value)
{
    if (text.empty())
    {
        return false;
    }
    char *end = nullptr;
    // Base 0 takes the notation from the prefix: 0x10 is 16 and 010 is 8. The low 32 bits are
    // kept, so 0xFFFFFFFF becomes -1.
    const long long v = strtoll(text.c_str(), &end, 0);
    // The entire text must be used up, and a leading plus is refused. A failed parse leaves *value
    // alone, which the operand loop relies on for its zero placeholder.
    if (*end != '\0' || !(isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-'))
    {
        return false;
    }
    *value = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
}

struct script_t
{
    int32_t number;
    // Counted in bytes from the start of the lump, as label values are.
    int32_t offset;
    int32_t args;
};

// A word of code that takes a label's offset once all labels are known.
struct fixup_t
{
    // Byte position in the lump, not a count of words.
    size_t word;
    std::string label;
    int line;
};

void PutWord(std::string &bytes, size_t at, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    for (int b = 0; b < 4; ++b)
    {
        // Lowest byte first whatever the host's own order: 0x12345678 is stored as 78 56 34 12.
        // The four bytes must already exist.
        bytes[at + static_cast<size_t>(b)] = static_cast<char>((v >> (8 * b)) & 0xFF);
    }
}

void AppendWord(std::string &bytes, int32_t value)
{
    bytes.append(4, '\0');
    PutWord(bytes, bytes.size() - 4, value);
}

}  // namespace

int AcsOperandCount(const std::string &mnemonic)
{
    const int i = FindInstruction(mnemonic);
    // Tells an unknown word (-1) from an instruction without operands (0).
    return i < 0 ? -1 : instructions[i].operands;
}

// Reads the source once, writing code as it goes and noting operands that name labels. Those are
// patched afterwards, and then the strings, padding and directory are appended. Offsets are taken
// from the current lump size, so this order of appending fixes the layout.
std::string AssembleBehavior(const std::string &source)
{
    // The length is passed because the text holds zero bytes, at which a plain conversion would
    // stop after three characters.
    std::string lump("ACS\0\0\0\0\0", CODE_START);
    std::vector<script_t> scripts;
    std::vector<std::string> strings;
    std::map<std::string, int32_t> labels;
    std::vector<fixup_t> fixups;

    auto string_index = [&strings](const std::string &text) {
        // Equal strings share one number, given in order of first use; a linear search is enough
        // to find it.
        for (size_t i = 0; i < strings.size(); ++i)
        {
            if (strings[i] == text)
            {
                return static_cast<int32_t>(i);
            }
        }
        strings.push_back(text);
        return static_cast<int32_t>(strings.size() - 1);
    };

    std::istringstream in(source);
    std::string text;
    int line = 0;
    while (std::getline(in, text))
    {
        ++line;
        std::vector<token_t> tokens = Tokens(text, line);
        // Several labels may stand before one instruction, and a lone colon is not a label. Names
        // are shared by all scripts in the source.
        while (!tokens.empty() && !tokens[0].quoted && tokens[0].text.size() > 1 &&
               tokens[0].text.back() == ':')
        {
            const std::string name = tokens[0].text.substr(0, tokens[0].text.size() - 1);
            // The value is where the next word will go, so a label ahead of the first instruction
            // is 8. emplace reports false for a name already present.
            if (!labels.emplace(name, static_cast<int32_t>(lump.size())).second)
            {
                Fail(line, "label '" + name + "' defined twice");
            }
            tokens.erase(tokens.begin());
        }
        if (tokens.empty())
        {
            continue;
        }

        const std::string &word = tokens[0].text;
        if (word == "script")
        {
            // Writes no code; the script simply starts at the current end of the lump.
            script_t script{0, static_cast<int32_t>(lump.size()), 0};
            if (tokens.size() < 2 || !ParseNumber(tokens[1].text, &script.number))
            {
                Fail(line, "script without a number");
            }
            for (size_t i = 2; i < tokens.size(); ++i)
            {
                if (tokens[i].text == "open")
                {
                    script.number += OPEN_SCRIPT_BASE;
                }
                else if (tokens[i].text == "args" && i + 1 < tokens.size() &&
                         ParseNumber(tokens[i + 1].text, &script.args))
                {
                    // Steps over the number that args has just used up. If that number is missing
                    // or unreadable, the last branch reports args as unknown.
                    ++i;
                }
                else
                {
                    Fail(line, "unknown script option '" + tokens[i].text + "'");
                }
            }
            scripts.push_back(script);
            continue;
        }
        if (word == "word")
        {
            int32_t value = 0;
            // Puts a raw value into the code; a label is refused here, since the operand must
            // parse as a number.
            if (tokens.size() != 2 || !ParseNumber(tokens[1].text, &value))
            {
                Fail(line, "word needs one number");
            }
            AppendWord(lump, value);
            continue;
        }

        const int op = FindInstruction(word);
        if (op < 0)
        {
            Fail(line, "unknown instruction '" + word + "'");
        }
        // The first token is the instruction itself, hence the - 1.
        if (static_cast<int>(tokens.size()) - 1 != instructions[op].operands)
        {
            Fail(line, word + " takes " + std::to_string(instructions[op].operands) + " operands");
        }
        AppendWord(lump, op);
        for (size_t i = 1; i < tokens.size(); ++i)
        {
            int32_t value = 0;
            if (tokens[i].quoted)
            {
                value = string_index(tokens[i].text);
            }
            else if (!ParseNumber(tokens[i].text, &value))
            {
                // The position is taken before the append, so it names the zero word about to be
                // written. A label that reads as a number never gets here and cannot be a jump
                // target.
                fixups.push_back({lump.size(), tokens[i].text, line});
            }
            AppendWord(lump, value);
        }
    }

    // Runs after the last line, so jumps may go forward. With goto at 8, its operand at 12 and the
    // label at 16, the word at 12 becomes 16.
    for (const fixup_t &f : fixups)
    {
        auto found = labels.find(f.label);
        if (found == labels.end())
        {
            Fail(f.line, "unknown label '" + f.label + "'");
        }
        PutWord(lump, f.word, found->second);
    }

    std::vector<int32_t> string_offsets;
    for (const std::string &s : strings)
    {
        // If code ends at 20, the strings hi and yes start at 20 and 23, each closed by a zero
        // byte. They end at 27, and one byte of padding brings the directory to 28.
        string_offsets.push_back(static_cast<int32_t>(lump.size()));
        lump += s;
        lump.push_back('\0');
    }
    while (lump.size() % 4 != 0)
    {
        lump.push_back('\0');
    }

    // Must come before the appends below, while the size is still the directory's start.
    PutWord(lump, 4, static_cast<int32_t>(lump.size()));
    AppendWord(lump, static_cast<int32_t>(scripts.size()));
    for (const script_t &s : scripts)
    {
        AppendWord(lump, s.number);
        AppendWord(lump, s.offset);
        AppendWord(lump, s.args);
    }
    // The order of the offsets matches the string numbers already written as operands.
    AppendWord(lump, static_cast<int32_t>(strings.size()));
    for (int32_t offset : string_offsets)
    {
        AppendWord(lump, offset);
    }
    return lump;
}
