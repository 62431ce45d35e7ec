// The outgoing chat queue: see ct_queue.h.
// Depends on: nothing.

#include "ct_queue.h"

#include <cstring>

// A ring buffer of bytes, filled at the tail and emptied at the head, with a macro writer that
// sends a whole upper-cased line through the same one-byte call.
uint8_t ChatQueue[CHAT_QUEUE_SIZE];
int32_t ChatQueueHead;
int32_t ChatQueueTail;

void CT_ClearChatQueue()
{
    memset(ChatQueue, 0, sizeof(ChatQueue));
    ChatQueueHead = 0;
    ChatQueueTail = 0;
}

bool CT_ChatQueueFull()
{
    // The mask wraps because the size is a power of two: tail 127 steps to 0, which is full if the
    // head is 0.
    return ((ChatQueueTail + 1) & (CHAT_QUEUE_SIZE - 1)) == ChatQueueHead;
}

void CT_QueueChatChar(uint8_t c)
{
    if (!CT_ChatQueueFull())
    {
        ChatQueue[ChatQueueTail] = c;
        ChatQueueTail = (ChatQueueTail + 1) & (CHAT_QUEUE_SIZE - 1);
    }
}

uint8_t CT_NextChatChar()
{
    if (ChatQueueHead == ChatQueueTail)
    {
        // A queued 0 byte looks the same to the caller.
        return 0;
    }
    const uint8_t c = ChatQueue[ChatQueueHead];
    ChatQueueHead = (ChatQueueHead + 1) & (CHAT_QUEUE_SIZE - 1);
    return c;
}

void CT_QueueMacro(uint8_t destination, const char *text)
{
    CT_QueueChatChar(CHAT_CODE_SEND);
    CT_QueueChatChar(destination);
    for (const char *p = text != nullptr ? text : ""; *p != '\0' && !CT_ChatQueueFull(); ++p)
    {
        CT_QueueChatChar(CT_ToUpper(static_cast<uint8_t>(*p)));
    }
    CT_QueueChatChar(CHAT_CODE_SEND);
}

uint8_t CT_ToUpper(uint8_t c)
{
    return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c;
}
