// Flat lumps as the drawers read them: 64 rows of 64 palette indexes. A
// lump that holds fewer bytes (third-party data) is drawn from a padded
// copy, its missing texels in colour 0, and named once in a warning with
// its file, so that no drawer reads past it and no game ends for it. Both
// engines' planes and view borders take their flats through here.
// Depends on: the lump directory (w_wad).
#pragma once

#include <cstdint>

// Bytes of a whole flat.
constexpr int R_FLAT_BYTES = 64 * 64;

// True when the lump, as the cache holds it, is shorter than a flat.
bool R_FlatIsShort(int lump);
// The warning of a short flat, for a flat read in before it is drawn (the
// level precache); nothing for a whole one. The lump must be cached.
void R_CheckFlat(int lump);

// Copies the flat lump whose cached data is data into texels (R_FLAT_BYTES
// bytes). A short lump is padded with colour 0 after one warning naming it
// and its file (once per lump and file).
void R_CopyFlat(int lump, const void *data, uint8_t *texels);
