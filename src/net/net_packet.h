// Packet buffers and the encoding of their fields: 8, 16 and 32-bit
// big-endian integers and NUL-terminated texts, written at the end and read
// from a separate position, plus the widening of 8-bit tic numbers.
// Every message of the wire protocol is built from these.
// Depends on: zone memory.
#pragma once

#include "net_defs.h"

// A new empty packet with room for size bytes (256 when size is 0 or less).
net_packet_t *NET_NewPacket(int size);
// A new packet holding a copy of the written bytes of packet (its capacity
// is their number, or 256 when there are none).
net_packet_t *NET_PacketDup(const net_packet_t *packet);
void NET_FreePacket(net_packet_t *packet);

// Each read returns false, leaving the position and the output alone, when
// the field does not lie wholly before len.
bool NET_ReadInt8(net_packet_t *packet, unsigned int *data);
bool NET_ReadInt16(net_packet_t *packet, unsigned int *data);
bool NET_ReadInt32(net_packet_t *packet, unsigned int *data);
bool NET_ReadSInt8(net_packet_t *packet, signed int *data);
bool NET_ReadSInt16(net_packet_t *packet, signed int *data);
bool NET_ReadSInt32(net_packet_t *packet, signed int *data);

// The text at the read position, inside the packet's buffer, and the
// position just past its terminator; null (and the position at len) when
// no terminator follows.
char *NET_ReadString(net_packet_t *packet);
// NET_ReadString, with every character that is neither printable nor a
// line break removed in place. For every text a peer supplies that is
// shown or logged.
char *NET_ReadSafeString(net_packet_t *packet);

void NET_WriteInt8(net_packet_t *packet, unsigned int value);
void NET_WriteInt16(net_packet_t *packet, unsigned int value);
void NET_WriteInt32(net_packet_t *packet, unsigned int value);
// The text and its terminator.
void NET_WriteString(net_packet_t *packet, const char *text);

// A full tic number from its low 8 bits and a nearby full number (a
// window start): the base with its low byte replaced, moved down or up by
// 256 when the two lie on either side of a multiple of 256.
int NET_ExpandTicNum(int base, unsigned int low);
