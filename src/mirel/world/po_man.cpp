// Polyobjects. Stand-in until polyobjects are built: PO_Init only makes
// the empty block links.
// Depends on: the block map, the level's tables.

#include "po_man.h"

#include "p_blockmap.h"
#include "p_setup.h"

int32_t po_NumPolyobjs;
polyobj_t *polyobjs;
polyblock_t **PolyBlockMap;

void PO_Init(int32_t lump)
{
    // The spots were counted, but no polyobject is built yet.
    po_NumPolyobjs = 0;
    polyobjs = nullptr;
    PolyBlockMap = P_LevelTableOf<polyblock_t *>(
        static_cast<uint64_t>(bmapwidth > 0 && bmapheight > 0 ? static_cast<int64_t>(bmapwidth) * bmapheight : 0),
        lump);
}
