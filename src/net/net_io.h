// Net contexts (the transports one party polls together), the reference
// counting of peer addresses, and the network debug log ("-netlog").
// Depends on: packets, the timer, the command line, the exit routines.
#pragma once

#include <cstdio>

#include "net_defs.h"

// The open debug log, or null.
extern FILE *net_debug;

// A new context without modules; contexts live for the rest of the run.
net_context_t *NET_NewContext();
// Appends a module; a seventeenth is a fatal error.
void NET_AddModule(net_context_t *context, net_module_t *module);
// The first packet any module of the context has waiting, with its sender
// (the address gains one reference, which the caller releases after
// handling; the caller frees the packet). False when none waits.
bool NET_RecvPacket(net_context_t *context, net_addr_t **addr, net_packet_t **packet);
// Sends the packet through the address's module; the caller keeps it.
void NET_SendPacket(net_addr_t *addr, net_packet_t *packet);
// Sends the packet to the broadcast address through every module of the
// context.
void NET_SendBroadcast(net_context_t *context, net_packet_t *packet);
// The first address any module of the context makes of the text, with one
// reference taken; null when none resolves it.
net_addr_t *NET_ResolveAddress(net_context_t *context, const char *text);
void NET_ReferenceAddress(net_addr_t *addr);
// Drops one reference (null is ignored); the module frees the address when
// none is left.
void NET_ReleaseAddress(net_addr_t *addr);
// The address as text in one static buffer that the next call overwrites.
const char *NET_AddrToString(net_addr_t *addr);

// With "-netlog" and a file name: opens the log (fatal when it cannot be
// created) and registers its closing as an exit routine.
void NET_OpenLog();
// One time-stamped line; nothing (not even formatting) while the log is shut.
void NET_Log(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The unread bytes of the packet in hexadecimal, 16 to a line; the read
// position does not move.
void NET_LogPacket(const net_packet_t *packet);
