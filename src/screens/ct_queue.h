// The outgoing chat queue both engines share: chat keys queue bytes (a
// destination code, typed characters, control codes) that the tic command
// builder sends one per command, so every peer rebuilds every player's chat
// line from the same bytes in the same tic. Also the chat macro sender and
// the case rule of chat text.
// Depends on: nothing.
#pragma once

#include <cstdint>

// A ring of 128 bytes holding at most 127: it is full when advancing the
// tail would reach the head.
constexpr int CHAT_QUEUE_SIZE = 128;
extern uint8_t ChatQueue[CHAT_QUEUE_SIZE];
extern int32_t ChatQueueHead;  // next byte to send
extern int32_t ChatQueueTail;  // next free slot

// The chat code that ends a line.
constexpr uint8_t CHAT_CODE_SEND = 13;

// Empties the queue (contents zeroed).
void CT_ClearChatQueue();
// True when one more byte would not fit.
bool CT_ChatQueueFull();
// Queues one byte; dropped when the queue is full.
void CT_QueueChatChar(uint8_t c);
// The next queued byte, 0 when the queue is empty.
uint8_t CT_NextChatChar();
// A macro as a line of its own: end code, the destination, the text in upper
// case, end code. Once a byte is dropped the rest of the text is skipped,
// but the closing end code is still tried.
void CT_QueueMacro(uint8_t destination, const char *text);
// ASCII upper case of a byte; other bytes unchanged.
uint8_t CT_ToUpper(uint8_t c);
