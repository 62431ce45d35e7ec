// Brightmaps: 256-byte tables that mark the palette indexes of a picture
// that glow. The drawers light a marked texel with the bright colormap row
// instead of the row sector light and distance give. This module holds the
// built-in masks, reads the "BRGHTMPS" text lumps through which data files
// define their own, and answers which table a wall texture, flat, sprite or
// weapon state draws with.
// Depends on: the lump directory and cache, the flat and texture numbering
// (r_data.h), the sprite names (info.h), the game mission, the brightmap
// setting (p_tick.h).
#pragma once

#include <cstdint>

// ---- Parsed definitions ----

struct bm_brightmap_t
{
    char name[64];  // upper case, at most 63 characters
    uint8_t mask[256];
};

struct bm_texture_bmap_t
{
    char name[9];   // upper case, zero-terminated
    char pad[3];
    int32_t brightmap;  // index into bm_parsed_brightmaps; below 0 counts as absent
};
static_assert(sizeof(bm_texture_bmap_t) == 16, "texture record is 16 bytes");

// Flat, sprite or state number and the brightmap it uses.
struct bm_number_bmap_t
{
    int32_t number;
    int32_t brightmap;
};

// ---- Lexer of the BRGHTMPS text ----

enum bm_token_type_t : int32_t
{
    BM_TOKEN_END = 0,
    BM_TOKEN_STRING = 1,
    BM_TOKEN_NUMBER = 2,
    BM_TOKEN_COMMA = 3,
    BM_TOKEN_DASH = 4,
    BM_TOKEN_BAR = 5,
};

struct bm_token_t
{
    int32_t type;
    char text[64];
    int32_t number;
};

// One token may be pushed back; the next read returns it.
struct bm_lexer_t
{
    const char *pos;
    const char *end;
    bool pushed_back;
    bm_token_t pushed;
};

// Next token of the text; BM_TOKEN_END at its end (and ever after).
void BM_GetToken(bm_lexer_t *lexer, bm_token_t *token);
// A brightmap name, optionally followed by the game restriction ZARN,
// ZARN1, ZARN2 or ZARN | ZARN2: the brightmap's index when it exists and
// the restriction fits the current game, else -1.
int BM_ParseProperty(bm_lexer_t *lexer);

// ---- Definitions ----

// Drops every parsed definition.
void BM_ClearParsed();
// Parses one BRGHTMPS lump into the parsed tables.
void BM_ParseBrightmapsLump(int lump);
// Drops the parsed definitions, parses every BRGHTMPS lump in lump order
// and finds the three console flats that glow by default. Needs the flat
// numbering.
void BM_InitBrightmaps();
// Index of the newest parsed brightmap of that name (any case, cut to 63
// characters), or -1.
int BM_FindParsedBrightmap(const char *name);

// Counts of the parsed tables, for tests and diagnostics.
int BM_NumParsedBrightmaps();
int BM_NumParsedTextures();
int BM_NumParsedFlats();
int BM_NumParsedSprites();
int BM_NumParsedStates();

// Flat numbers of the console flats CONS1_1, CONS1_5 and CONS1_7; -1 for
// one the data does not have.
extern int32_t bmapflatnum[3];

// ---- Lookups (never null) ----

// Table of a wall texture by its 8-character name; run once per texture
// while the textures are built.
const uint8_t *BM_LookupTexture(const char *name);
// Table of the flat drawn (flat number after animation).
const uint8_t *BM_LookupFlat(int flat);
// Table of a thing's sprite number.
const uint8_t *BM_LookupSprite(int sprite);
// Table of a weapon sprite's state number.
const uint8_t *BM_LookupState(int state);

// Built-in tables by name ("fullbright", "redonly" ...), null for an
// unknown name.
const uint8_t *BM_BuiltinTable(const char *name);
