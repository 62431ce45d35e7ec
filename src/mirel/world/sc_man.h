// The script lexer of the Mirel text lumps (SNDINFO, SNDSEQ, MAPINFO,
// ANIMDEFS): one script open at a time, read from a lump or from a file,
// handed out token by token as text or as a number. Tokens are split at
// white space (every byte that is at most 32 as a signed byte, so also
// 128..255); ';' starts a comment to the end of the line; a token that
// starts with '"' runs to the next '"' and may hold anything. Tokens are
// cut to 63 characters. Every error is fatal and names the script and line.
// Depends on: the lump directory, zone memory, the file reader, the fatal
// error routine.
#pragma once

#include <cstdint>

// Longest token kept; the rest of a longer token is cut (a plain token
// goes on as the next token).
constexpr int MAX_SCRIPT_TOKEN = 63;

// The last token read (points at a 64-byte buffer).
extern char *sc_String;
// The last number read by SC_MustGetNumber.
extern int32_t sc_Number;
// Current line, 1 at the start of a script.
extern int32_t sc_Line;
// Set by the caller to push the last token back: the next get returns
// sc_String again without reading.
extern bool AlreadyGot;

// "-scripts FOLDER": SC_Open reads FOLDER + name + ".txt" instead of the
// lump. The folder is used as a plain prefix, so it ends with '/'.
extern int32_t sc_FileScripts;
extern const char *sc_ScriptsDir;

// Opens script name: the lump of that name, or with sc_FileScripts the
// file made of the scripts folder and the name (at most 127 characters;
// a longer path is refused).
void SC_Open(const char *name);
// kind 1: the lump name whatever sc_FileScripts says; kind 0: the file of
// that name.
void OpenScript(const char *name, int kind);
// Releases the open script's bytes; nothing when none is open.
void SC_Close();
// What the open (or last opened) script was read from, for messages:
// "lump NAME of FILE" or "file PATH".
const char *SC_Source();
// The lump the open script is read from, -1 for a file.
int SC_LumpNum();

// The next token into sc_String; false at the end of the script.
bool SC_GetString();
// As SC_GetString; the end of the script is the error "Missing string.".
void SC_MustGetString();
// The next token as a number (decimal, "0x" hexadecimal, leading-0 octal,
// optional sign) into sc_Number; the end is "Missing integer.", anything
// after the number a fatal bad-constant error.
void SC_MustGetNumber();
// sc_String equals text, letter case ignored.
bool SC_Compare(const char *text);
// Fatal: "Script error, "NAME" line N: message" ("Bad syntax." for null).
[[noreturn]] void SC_ScriptError(const char *message);
