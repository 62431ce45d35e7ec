// The thing-id list: entering, taking out and finding map objects. A free
// slot holds id -1; the id 0 ends the list.
// Depends on: the thing-id arrays (p_setup.h), the map-object record,
// I_Error.

#include "p_tid.h"

#include "i_system.h"
#include "p_mobj.h"
#include "p_setup.h"

void P_InsertMobjIntoTIDList(mobj_t *thing, int32_t tid)
{
    int index = -1;
    int i = 0;
    for (; TIDList[i] != 0; ++i)
    {
        if (TIDList[i] == -1)
        {
            index = i;
            break;
        }
    }
    if (index == -1)
    {
        if (i == MAX_TID_COUNT)
        {
            I_Error("P_InsertMobjIntoTIDList: MAX_TID_COUNT (%d)exceeded.", MAX_TID_COUNT);
        }
        index = i;
        TIDList[index + 1] = 0;
    }
    thing->tid = static_cast<int16_t>(tid);
    TIDList[index] = tid;
    TIDMobj[index] = thing;
}

void P_TakeMobjOutOfTIDList(mobj_t *thing)
{
    if (thing->tid == 0)
    {
        return;
    }
    for (int i = 0; TIDList[i] != 0; ++i)
    {
        if (TIDMobj[i] == thing)
        {
            TIDList[i] = -1;
            TIDMobj[i] = nullptr;
            break;
        }
    }
    thing->tid = 0;
}

mobj_t *P_FindMobjFromTID(int32_t tid, int32_t *search_position)
{
    for (int32_t i = *search_position + 1; i >= 0 && i < MAX_TID_COUNT && TIDList[i] != 0; ++i)
    {
        if (TIDList[i] == tid)
        {
            *search_position = i;
            return TIDMobj[i];
        }
    }
    *search_position = -1;
    return nullptr;
}
