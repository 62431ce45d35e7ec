// Patch-file parser core: loads patches from files, lumps, autoload folders
// and built-in texts, checks the signature, finds section headers and hands
// each line to its section, and offers the sections their services (line
// reading, messages, storing numbers into game records by key).
//
// The section kinds are the game's: it hands its table to DEH_SetSections at
// start-up. Only the Text section (string replacement) belongs here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "deh_io.h"
#include "deh_str.h"
#include "sha1.h"

// ---------------------------------------------------------------------------
// Sections
// ---------------------------------------------------------------------------

using deh_section_init_t = void (*)();
// Reads the section's header line; returns the tag handed to the line parser
// and end operation (null when the header is bad).
using deh_section_start_t = void *(*)(deh_context_t *context, char *line);
using deh_section_line_parser_t = void (*)(deh_context_t *context, char *line, void *tag);
using deh_section_end_t = void (*)(deh_context_t *context, void *tag);
// Feeds the section's current table values to a digest.
using deh_section_sha1_hash_t = void (*)(sha1_context_t *context);

struct deh_section_t
{
    // First word of the header line, compared without case. A name that
    // begins with '[' marks a section that goes on after blank lines until
    // a line starts another section.
    const char *name;
    deh_section_init_t init;  // run once by DEH_Init; may be null
    deh_section_start_t start;
    deh_section_line_parser_t line_parser;
    deh_section_end_t end;          // at the blank line ending it; may be null
    deh_section_sha1_hash_t sha1_hash;  // may be null
};

// The Text section: "Text <old length> <new length>" followed by the two
// texts, which replace each other through the patch string table.
extern const deh_section_t deh_section_text;

// Sets the section kinds that patches may use: a null-terminated table,
// searched in order. Null restores the default, which holds only the Text
// section. The table must outlive every patch load; the next load runs
// DEH_Init again so the new sections' init operations run.
void DEH_SetSections(const deh_section_t *const *sections);

// ---------------------------------------------------------------------------
// Field mapping
// ---------------------------------------------------------------------------

constexpr int DEH_MAX_MAPPING_ENTRIES = 32;

struct deh_mapping_entry_t
{
    const char *name;  // key, compared without case; null ends the rows
    // The field inside the mapping's template record; null for a key that
    // is recognised but not supported.
    void *location;
    int32_t size;       // 1, 2 or 4 bytes
    int32_t is_string;  // text fields cannot be set from numbers
};

// The keys of one kind of game record. A field's place in any record of
// that kind is its offset from the template record's start.
struct deh_mapping_t
{
    void *base;
    deh_mapping_entry_t entries[DEH_MAX_MAPPING_ENTRIES];
};

// Stores value into the field of record named by key (any case). Unknown
// and unsupported keys are warnings; text fields and sizes other than 1, 2
// and 4 are errors. Returns true when the value was stored.
bool DEH_SetMapping(deh_context_t *context, const deh_mapping_t *mapping, void *record,
                    const char *key, int value);

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

// 1 at start. Lift the length limit of Text replacements, of cheat
// replacements, and enable the "[STRINGS]" section. Cleared before each
// built-in patch; set again by the magic comments "*allow-long-strings*",
// "*allow-long-cheats*" and "*allow-extended-strings*".
extern int deh_allow_long_strings;
extern int deh_allow_long_cheats;
extern int deh_allow_extended_strings;
// Cleared by "-nocheats": cheat lines then change nothing.
extern int deh_apply_cheats;
extern bool deh_initialized;
// Paths of every patch file read, in order, null-terminated; null before
// the first.
extern char **deh_filenames;
// While set, Text sections are read but replace nothing.
extern int bex_notext;

// Reads "-nocheats" and runs every section's init operation, in order.
void DEH_Init();

// Parses a patch from an open context until its end or an error.
void DEH_ParseContext(deh_context_t *context);

// 1, or 0 when the file cannot be opened. A patch error is fatal.
int DEH_LoadFile(const char *path);
// 1. A patch error is fatal unless allow_errors is set.
int DEH_LoadLump(int lumpnum, int allow_errors);
// Loads the newest lump of the given name; 0 when there is none.
int DEH_LoadLumpByName(const char *name, int allow_errors);
// Loads the newest "DEHACKED" lump; 0 when there is none.
int DEH_LoadLumpByName(int allow_errors);
// A patch built into the program; clears the magic-comment flags first. A
// patch error is fatal.
int DEH_LoadMemory(const void *bytes, size_t length, const char *name);
// Loads every patch file (".deh", ".bex", ".hhe", ".seh", any case) of a
// folder in sorted order.
void DEH_AutoLoadPatches(const char *folder);

// Digest of the current values of every section that has a hash operation,
// in table order.
void DEH_Checksum(sha1_digest_t digest);

// Cuts trailing blanks of text in place and returns it without its leading
// blanks ("blank" as isspace).
char *CleanString(char *text);
