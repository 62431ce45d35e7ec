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

// Replaces the argument at position by the arguments read from filename.
void LoadResponseFile(int position, const char *filename);

// Expands "@file" arguments and "-response file" pairs, nested ones too.
void M_FindResponseFile();

// Reads hexadecimal ("0x"), octal (leading 0) or signed decimal text.
bool M_StrToInt(const char *text, int32_t *value);
