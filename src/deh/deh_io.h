// Patch input: one reading context per patch being read, from a file, a
// lump or a text in memory; characters and lines with the format's quirks
// (CR LF read as one newline, NUL bytes dropped, escapes and continuation
// lines in extended mode), line numbers, and the messages that name them.
#pragma once

#include <cstddef>

struct deh_context_t;

// A context reading the file at path, or null when it cannot be opened or
// is not a regular file (with *why, when not null, set to the reason).
deh_context_t *DEH_OpenFile(const char *path, const char **why = nullptr);
// A context reading lump lumpnum (an invalid number is fatal), named by the
// first 8 characters of the lump's name.
deh_context_t *DEH_OpenLump(int lumpnum);
// A context reading length bytes at bytes (not copied; they must outlive the
// context), named name in messages.
deh_context_t *DEH_OpenMemory(const void *bytes, size_t length, const char *name);
void DEH_CloseFile(deh_context_t *context);

// Next character, or -1 at the end of the input. CR LF reads as one '\n'.
int DEH_GetChar(deh_context_t *context);

// Next line without its newline, or null when the input ends before any
// character. The buffer belongs to the context and is overwritten by the
// next read. In extended mode a backslash escapes: "\n" is a newline
// character, a backslash at the end of a line joins the next line (without
// its leading blanks), any other escaped character stands for itself.
char *DEH_ReadLine(deh_context_t *context, bool extended);

// Remembers where the next line starts, so that it can be read again.
void DEH_SaveLineStart(deh_context_t *context);
// Goes back to the remembered line start with the line number it had; false
// (and nothing changes) when no start is remembered.
bool DEH_RestoreLineStart(deh_context_t *context);

const char *DEH_FileName(const deh_context_t *context);
// True when the context reads a file (not a lump or a text in memory).
bool DEH_IsFile(const deh_context_t *context);
// Number of the line being read, from 1.
int DEH_LineNumber(const deh_context_t *context);
bool DEH_HadError(const deh_context_t *context);

// "name:line: warning: message" on standard error; parsing goes on. A
// lump's warnings are noted instead (W_NoteFault), and its load tells them
// in one line naming the lump and its file.
void DEH_Warning(deh_context_t *context, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
// "name:line: message" on standard error (a lump's is noted, as above); the
// patch stops after the current line and its load fails.
void DEH_Error(deh_context_t *context, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
// The patch's first line is no signature: said at once for a file or a
// text in memory, noted for a lump.
void DEH_NoteNoSignature(deh_context_t *context);
// A lump's first error ("line N: message"), "" when it had none.
const char *DEH_ErrorText(const deh_context_t *context);

// What the load of a lump tells of it (W_NoteFault kinds).
constexpr const char *DEH_FAULT_SIGNATURE =
    "not a valid dehacked patch, as its first line is not the signature; read as patch text all the same";
constexpr const char *DEH_FAULT_WARNING = "lines the patch reader warns about, passed over";
constexpr const char *DEH_FAULT_ERROR = "an error, where the patch stops";
