// The thing-id list: entering a map object under a thing id, taking it
// out again and searching it (the list itself is built by the level set-up).
// Depends on: the map-object record, the thing-id arrays of the set-up.
#pragma once

#include <cstdint>

struct mobj_t;

// Enters thing under tid in the first free slot before the end mark, or
// appends it; a full list (2048 entries) is fatal. Sets the thing's tid.
void P_InsertMobjIntoTIDList(mobj_t *thing, int32_t tid);
// Frees the thing's slot and sets its tid to 0.
void P_TakeMobjOutOfTIDList(mobj_t *thing);
// The thing of the first entry after *search_position (-1: the whole list)
// whose id is tid, its index stored back; null and -1 when the end mark
// comes first.
mobj_t *P_FindMobjFromTID(int32_t tid, int32_t *search_position);
