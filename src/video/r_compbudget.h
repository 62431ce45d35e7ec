// The room all wall-texture composites of a level may take together,
// shared by both engines' texture loaders. Each texture under the size
// limit (r_texlimit.h) is accepted on its own, but its two composites (the
// opaque columns and the masked posts) take about twice its texels, and a
// level using many large textures would need more memory than the zone can
// ever hold. A texture whose composites would pass the budget is drawn as
// missing on that level (said once a run, by name and file): every column shows one
// column of colour 0, and its masked form is empty. Composites live as long
// as the level's data, so the next level counts again from nothing; a
// stand-in is dropped with the level and its texture tried again.
// Depends on: zone memory.
#pragma once

#include <cstdint>

// Bytes all composites of a level may take; tests set a smaller figure.
extern int64_t r_composite_budget;

// The renderer's composite tables, which both engines lay out alike.
struct composite_tables_t
{
    int32_t count;               // numtextures
    uint8_t **masked;            // texturecomposite
    uint8_t **opaque;            // texturecomposite2
    const int32_t *masked_size;  // texturecompositesize
    uint32_t **masked_ofs;       // texturecolumnofs
    uint32_t **opaque_ofs;       // texturecolumnofs2
};

// Called before the composites of texnum are built: drops a stand-in
// and puts back the texture's own column offsets, then counts the bytes
// against the budget. True: build them (counted from now on). False: the
// stand-in is in place of the composites. wad names the texture's file in
// the message (null: not known).
bool R_AdmitComposite(const composite_tables_t &tables, int texnum, int width, int height, const char *name,
                      const char *wad);

// Puts back every texture's own column offsets and forgets the counts; the
// texture tables are about to be freed or made again.
void R_ResetCompositeBudget(const composite_tables_t &tables);
