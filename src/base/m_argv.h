// The command line: the argument vector every module searches for its
// switches, response-file expansion and the small number reader.
#pragma once

#include <cstdint>

extern int myargc;
extern char **myargv;

// Position (1 and up) of the first argument equal to check, ignoring case,
// that has at least num_args arguments after it; 0 when there is none.
int M_CheckParmWithArgs(const char *check, int num_args);
int M_CheckParm(const char *check);
bool M_ParmExists(const char *check);

// A switch whose reader takes the arguments after it as its value, and
// the words that say what to give it.
struct switch_value_t
{
    const char *name;
    const char *value;
};

// The entry of switches that names the last argument, ignoring case: a
// switch with no value after it, which its reader would skip without a
// word. Null when there is none.
const switch_value_t *M_SwitchWithoutValue(const switch_value_t *switches, int count);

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
