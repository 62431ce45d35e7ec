// Coloured sector lighting: text lumps named "COLLIGHT" give chosen sectors
// of chosen maps a colour; each distinct colour becomes a bank, a copy of the
// renderer's light tables multiplied by that colour, and the renderer draws
// a sector's walls, flats and sprites through its bank's rows. Bank 0 means
// untinted. The same code serves both engines.
// Depends on: the lump directory (COLLIGHT lumps, the file a map comes
// from), the running game's mission and engine, and the light tables that
// the engine's renderer fills (colormaps, NUMCOLORMAPS, declared here so
// that both engines' renderers share one definition).
#pragma once

#include <cstddef>
#include <cstdint>

#include "i_video.h"

// One colour bank.
struct collight_bank_t
{
    int32_t colour;       // 0xRRGGBB; 0xFFFFFF for bank 0
    pixel_t *tables;      // tinted copy of rows 0..NUMCOLORMAPS - 1; null until built
    pixel_t **rows;       // row j points at row j of tables; null until built
    int32_t row_count;    // rows built, 0 when not built
};

extern collight_bank_t *collight_banks;
extern int collight_num_banks;  // banks in use, bank 0 included
extern int collight_cap_banks;  // capacity of collight_banks

// Most banks one level may have, bank 0 included. Every bank costs a full
// copy of the light tables, and sectors store bank numbers in 16 bits, so
// colours beyond this are ignored with a warning.
constexpr int COLLIGHT_MAX_BANKS = 256;

// The renderer's light tables: rows of 256 colours, 1024 bytes each; rows
// 0..NUMCOLORMAPS - 1 are light levels (row NUMCOLORMAPS, the
// invulnerability row, is never tinted). Null and 0 until the renderer
// builds them; it calls R_ColLight_RebuildBanks after every rebuild.
extern pixel_t *colormaps;
extern int NUMCOLORMAPS;

// Level set-up, before the sectors load: frees every bank and leaves only
// bank 0.
void R_ColLight_ResetBanks();

// After the level's sectors are loaded: sets every sector's bank from all
// COLLIGHT lumps for the level whose marker lump is `marker` ("MAP01",
// "E1M1"), then builds the tinted tables. The sectors' 16-bit bank fields
// are reached as numsectors fields each `stride` bytes after the previous,
// starting at first_bank (the level loader passes
// &sectors[0].color_bank, numsectors, sizeof(sector_t)).
void R_ColLight_LoadMapLUT(const char *marker, uint16_t *first_bank, int numsectors,
                           size_t stride);

// Rebuilds the tinted tables of banks 1 onwards after the light tables
// changed; frees them when there are no light tables. Asked for while a
// frame is drawn, it waits for the frame's end (V_WaitForFrameEnd).
void R_ColLight_RebuildBanks();

// The same row of the bank's tinted tables when row is one of the rows
// 0..row count - 1 of colormaps and the bank is built; otherwise row itself.
pixel_t *R_ColLight_Apply(int bank, pixel_t *row);
inline const pixel_t *R_ColLight_Apply(int bank, const pixel_t *row)
{
    return R_ColLight_Apply(bank, const_cast<pixel_t *>(row));
}

// ---- The parts of the loader ----

// Cleans a lump line in place: cuts a comment (";", "//", or "#" unless it
// starts a colour), skips a UTF-8 byte-order mark and blanks at the start,
// cuts blanks at the end. Returns the start of the cleaned text.
char *CL_StripLine(char *line);
// Handles one entry line ("sector colour", "map sector colour" or
// "game map sector colour") for the level being loaded.
void CL_ParseLine(char *line, const char *marker);
// Whether token is a game token ("*", "ZARN", "MIREL" ...), without case.
bool CL_IsMissionToken(const char *token);
// Whether the game token applies to the running game and engine.
bool CL_MissionMatches(const char *token);
// The bank of the colour (low 24 bits; white is bank 0), made when new;
// -1 when COLLIGHT_MAX_BANKS banks exist already.
int CL_FindOrAddBank(uint32_t colour);
// (Re)builds the bank's tinted tables and row pointers from colormaps.
void CL_BuildBank(collight_bank_t *bank);
