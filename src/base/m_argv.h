// The command line: the argument vector every module searches for its
// switches, response-file expansion and the small number reader.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

extern int myargc;
extern char **myargv;

// Position (1 and up) of the first argument equal to check, ignoring case,
// that has at least num_args arguments after it; 0 when there is none.
int M_CheckParmWithArgs(const char *check, int num_args);
int M_CheckParm(const char *check);
bool M_ParmExists(const char *check);

// What a switch takes after it.
enum class switch_takes_t : uint8_t
{
    nothing,       // present or not
    maybe_number,  // a number when one follows ("-turbo"), else nothing
    // A number, or a word its reader checks ("-setmem dosbox", "-geometry
    // 640x400"): a '-' before a digit is a negative number, before
    // anything else a switch.
    number,
    // A file, folder, demo, address or other word that never begins with
    // '-' ("./-x" names such a file); a lone "-" is a value (standard
    // output, for "-statdump").
    word,
    // One or more files, up to the next argument that begins with '-'.
    words,
    // Free text ("-servername"): anything but one of the switches.
    text,
};

// One switch an engine takes: its name, what follows it, what "-help"
// shows after it ("NAME", "FILE...", "SLOT NAME") and the words that say
// what to give it in its refusals ("a demo name"). then is a second value
// it needs ("-recordfrom SLOT NAME").
struct switch_t
{
    const char *name;
    switch_takes_t takes = switch_takes_t::nothing;
    const char *shown = nullptr;
    const char *value = nullptr;
    switch_takes_t then = switch_takes_t::nothing;
};

// "-response FILE", which is read before any other switch.
inline constexpr switch_t response_switch = {"-response", switch_takes_t::word, "FILE", "a response file"};

// Switch tables searched in turn (the shared layer's, then an engine's).
using switch_tables_t = std::initializer_list<std::span<const switch_t>>;

// The entry of the tables that names text, ignoring case; null when none.
const switch_t *M_FindSwitch(switch_tables_t tables, const char *text);

// Ends the program with one line naming the switch, at the first switch of
// the tables on the command line (in its order) whose value is missing
// ("-record" as the last argument), empty ("-record ''") or another switch
// ("-record -warp 1"), where its reader would skip it, take nothing or
// take the switch for a file name. A switch of the tables that its reader
// never sees (a repetition) is held to the same rule.
void M_RefuseUnusableSwitchValues(switch_tables_t tables);

// WAD files dropped onto the program (bare file arguments) that were taken
// as add-ons because their names are no IWAD's, for the advice when no
// IWAD is found; noted by the guessing of switches for bare files.
void M_NoteDroppedWad(const char *path);
// The dropped WADs noted, in their order.
const std::vector<std::string> &M_DroppedWads();
// Forgets them (the guessing starts anew).
void M_ForgetDroppedWads();

// Replaces the argument at position by the arguments read from filename.
void LoadResponseFile(int position, const char *filename);

// Expands "@file" arguments and "-response file" pairs, nested ones too.
void M_FindResponseFile();

// The whole decimal number text gives as the value of the switch name;
// any other text (a word, a typo, a number beyond int) ends the program
// with "NAME TEXT: not a whole number" rather than being read as 0 or as
// its first digit.
int M_WholeNumberArgument(const char *name, const char *text);

// The whole number text gives as the value of the switch name, from low
// to high: text that is no whole number ends the program as
// M_WholeNumberArgument does, and a number outside the range with
// "NAME TEXT: WHAT a number from LOW to HIGH" (what as "the minutes are").
int M_NumberArgument(const char *name, const char *text, int low, int high, const char *what);

// A switch whose value is a whole number from low to high, and the words
// of its refusal (see M_NumberArgument).
struct switch_number_t
{
    const char *name;
    int low;
    int high;
    const char *what;
};

// Ends the program, as M_NumberArgument does, at the first of the count
// switches that is given with a value it cannot use.
void M_RefuseNumbersOutOfRange(const switch_number_t *switches, int count);

// Reads hexadecimal ("0x"), octal (leading 0) or signed decimal text.
bool M_StrToInt(const char *text, int32_t *value);
