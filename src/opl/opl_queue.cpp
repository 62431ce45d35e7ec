// The OPL timer-callback queue: a binary min-heap on due time. See
// opl_queue.h.
// Depends on: nothing.

#include "opl_queue.h"

#include <cstdio>
#include <utility>

void OPL_Queue_Clear(opl_callback_queue_t *queue)
{
    queue->num_entries = 0;
}

bool OPL_Queue_IsEmpty(const opl_callback_queue_t *queue)
{
    return queue->num_entries == 0;
}

bool OPL_Queue_Push(opl_callback_queue_t *queue, opl_callback_t callback, void *data,
                    uint64_t time)
{
    if (queue->num_entries >= OPL_QUEUE_MAX)
    {
        fprintf(stderr, "OPL_Queue_Push: Exceeded maximum callbacks\n");
        return false;
    }

    // Move up while earlier than the parent; an equal time stays below it.
    int i = queue->num_entries++;
    while (i > 0)
    {
        const int parent = (i - 1) / 2;
        if (queue->entries[parent].time <= time)
        {
            break;
        }
        queue->entries[i] = queue->entries[parent];
        i = parent;
    }
    queue->entries[i] = {callback, data, time};
    return true;
}

bool OPL_Queue_Pop(opl_callback_queue_t *queue, opl_callback_t *callback, void **data)
{
    if (queue->num_entries <= 0)
    {
        return false;
    }
    *callback = queue->entries[0].callback;
    *data = queue->entries[0].data;

    // The last entry takes the root and moves down, swapping with its
    // earlier child while that child is earlier.
    const opl_queue_entry_t moving = queue->entries[--queue->num_entries];
    int i = 0;
    for (;;)
    {
        const int left = 2 * i + 1;
        const int right = left + 1;
        if (left >= queue->num_entries)
        {
            break;
        }
        int child = left;
        if (right < queue->num_entries && queue->entries[right].time < queue->entries[left].time)
        {
            child = right;
        }
        if (queue->entries[child].time >= moving.time)
        {
            break;
        }
        queue->entries[i] = queue->entries[child];
        i = child;
    }
    queue->entries[i] = moving;
    return true;
}

uint64_t OPL_Queue_Peek(const opl_callback_queue_t *queue)
{
    return queue->num_entries > 0 ? queue->entries[0].time : 0;
}

void OPL_Queue_AdjustCallbacks(opl_callback_queue_t *queue, uint64_t now, float factor)
{
    // Every entry scales by the same factor, so the heap order holds.
    for (int i = 0; i < queue->num_entries; ++i)
    {
        opl_queue_entry_t &e = queue->entries[i];
        const auto remaining = static_cast<int64_t>(e.time - now);
        const auto scaled = static_cast<int64_t>(static_cast<float>(remaining) / factor);
        e.time = now + static_cast<uint64_t>(scaled);
    }
}
