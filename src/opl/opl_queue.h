// The OPL timer-callback queue: at most 64 callbacks ordered by due time
// (microseconds) in a binary min-heap, so scheduling and dispatching cost
// O(log 64). The queue has no lock; its owner guards it.
// Depends on: nothing.
#pragma once

#include <cstdint>

#include "opl.h"

constexpr int OPL_QUEUE_MAX = 64;

struct opl_queue_entry_t
{
    opl_callback_t callback;
    void *data;
    uint64_t time;
};

struct opl_callback_queue_t
{
    opl_queue_entry_t entries[OPL_QUEUE_MAX];
    int num_entries;
};

void OPL_Queue_Clear(opl_callback_queue_t *queue);
bool OPL_Queue_IsEmpty(const opl_callback_queue_t *queue);
// Adds a callback; with 64 queued it is dropped with a message (false).
bool OPL_Queue_Push(opl_callback_queue_t *queue, opl_callback_t callback, void *data,
                    uint64_t time);
// Removes the earliest callback; false when the queue is empty.
bool OPL_Queue_Pop(opl_callback_queue_t *queue, opl_callback_t *callback, void **data);
// Due time of the earliest callback (the queue must not be empty).
uint64_t OPL_Queue_Peek(const opl_callback_queue_t *queue);
// Divides the time left until each callback (from now) by factor.
void OPL_Queue_AdjustCallbacks(opl_callback_queue_t *queue, uint64_t now, float factor);
