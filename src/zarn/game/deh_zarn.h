// The Zarn game's patch-file sections: the classic table sections (Thing,
// Frame, Pointer, Sound, Ammo, Weapon, Misc, Cheat) and the extended ones
// ([STRINGS], [PARS], [CODEPTR], INCLUDE) that write straight into the live
// game tables at start-up, the section table handed to the patch core (with
// the core's Text section seventh), the tables the sections keep (original
// action of every state, the mnemonic text table), and the digest operations
// that the network start compares between players.
// Depends on: the patch core (deh_main.h), the game tables (info.h), the
// sound table (sounds.h), the cheat records (st_cheat.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "deh_main.h"
#include "info.h"
#include "m_cheat.h"
#include "st_cheat.h"  // the cheat records and values the sections change

// ---- The section table ----

extern const deh_section_t deh_section_ammo;
extern const deh_section_t deh_section_cheat;
extern const deh_section_t deh_section_frame;
extern const deh_section_t deh_section_misc;
extern const deh_section_t deh_section_pointer;
extern const deh_section_t deh_section_sound;
extern const deh_section_t deh_section_thing;
extern const deh_section_t deh_section_weapon;
extern const deh_section_t deh_section_bexstr;
extern const deh_section_t deh_section_bexpars;
extern const deh_section_t deh_section_bexptr;
extern const deh_section_t deh_section_bexincl;

// Every section kind of a Zarn patch in search (and digest) order: Ammo,
// Cheat, Frame, Misc, Pointer, Sound, Text, Thing, Weapon, [STRINGS],
// [PARS], [CODEPTR], INCLUDE, then null.
extern const deh_section_t *const zarn_deh_section_types[];

// Hands the Zarn sections to the patch core; the next DEH_Init (or the
// first load) runs their init operations.
void DEH_ZarnSetSections();

// ---- Start-up defaults (the two init operations) ----

// Copies the action of states 0..FIRSTPATCHSTATE - 1 into codeptrs and
// fills the patch rows of the state table (P_InitStateTable) with no action.
void DEH_PointerInit();
// The extra thing-row defaults (P_InitThingTable).
void DEH_InitThingProperties();

// The action each state had before any patch; Pointer lines copy from it.
extern actionf_t codeptrs[NUMSTATES];

// ---- Include state ----

// Set while an included patch file is read; such a file may not include.
extern int bex_nested;

// ---- Mnemonic texts ----

// A [STRINGS] key and the built-in text it replaces (the text the game
// passes through DEH_String).
struct bex_string_t
{
    const char *mnemonic;
    const char *text;
};
constexpr int NUMBEXSTRINGS = 286;
extern const bex_string_t bex_stringtable[NUMBEXSTRINGS];

// ---- Helpers shared by the sections ----

// A classic section header that picks one row of a game table by number.
struct deh_row_header_t
{
    const char *pattern;   // header pattern whose one stored conversion is the number
    const char *row_kind;  // names the row in "Invalid <row_kind> number: %i"
    int first;             // the header number of row 0 (things count from 1)
    int rows;              // rows of the table
    // Rows above last_classic are accepted with the warning beyond_classic
    // (one %i: the row); none for a table that always had all its rows.
    int last_classic = 0;
    const char *beyond_classic = nullptr;
};

// Reads a header line by header: the row index (the number less first), or
// -1 after the warning "Parse error on section start" (no match) or
// "Invalid <row_kind> number: %i" (a row outside the table, compared without
// sign, so a number below first is outside too; the warning shows the row).
int DEH_ReadRowHeader(deh_context_t *context, const char *line, const deh_row_header_t &header);

// The start of a bracketed section: warns "Parse error on section start"
// unless the header's first word, read to at most the length of name, is
// exactly name (case and all). Such a section has no tag: returns null.
void *DEH_BracketSectionStart(deh_context_t *context, const char *line, const char *name);

// Splits an assignment line at its first '=' and trims both halves in
// place; false when the line holds no '='.
bool DEH_ParseAssignment(char *line, char **key, char **value);
// DEH_ParseAssignment that warns "Failed to parse assignment" when the line
// holds no '='.
bool DEH_ReadAssignment(deh_context_t *context, char *line, char **key, char **value);
// The value's leading decimal integer with an optional sign, 0 without
// digits; values beyond 32 bits are clamped.
int DEH_ParseNumber(const char *value);

// A key whose value indexes a game table (states, sprites, sounds, thing
// types, ammunition), with the values accepted.
struct deh_key_range_t
{
    const char *key;
    int low;
    int high;
};

// Stores number into record by mapping (DEH_SetMapping). When key (any
// case) has a row in ranges and number lies outside it, a warning naming the
// key and the range replaces the store.
void DEH_SetCheckedMapping(deh_context_t *context, const deh_mapping_t *mapping, void *record,
                           const char *key, int number, std::span<const deh_key_range_t> ranges);

// Feeds every supported field of record, in key order, to a digest; a
// field width other than 1, 2 or 4 bytes is fatal.
void DEH_StructSHA1(sha1_context_t *context, const deh_mapping_t *mapping, const void *record);
// DEH_StructSHA1 for count rows of row_size bytes from rows, in order: the
// same digest, with the fields gathered first and hashed in one pass.
void DEH_RowsSHA1(sha1_context_t *context, const deh_mapping_t *mapping, const void *rows,
                  size_t row_size, size_t count);
// DEH_StructSHA1 for every row of a table, in order.
template <typename Row, size_t N>
void DEH_TableSHA1(sha1_context_t *context, const deh_mapping_t *mapping, const Row (&table)[N])
{
    DEH_RowsSHA1(context, mapping, table, sizeof(Row), N);
}

// ---- Digest operations (network start) ----

void DEH_AmmoSHA1Hash(sha1_context_t *context);
void DEH_FrameSHA1Sum(sha1_context_t *context);
void DEH_MiscSHA1Sum(sha1_context_t *context);
void DEH_PointerSHA1Sum(sha1_context_t *context);
void DEH_ThingSHA1Sum(sha1_context_t *context);
void DEH_WeaponSHA1Sum(sha1_context_t *context);
