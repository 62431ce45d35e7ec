// Packet buffers and field encoding (see net_packet.h).
// Buffers live in zone memory; they double when a write would not fit.
// Depends on: zone memory.

#include "net_packet.h"

#include <cctype>
#include <cstring>

#include "z_zone.h"

net_packet_t *NET_NewPacket(int size)
{
    if (size <= 0)
    {
        size = 256;
    }
    auto *packet = static_cast<net_packet_t *>(Z_Malloc(sizeof(net_packet_t), PU_STATIC, nullptr));
    packet->data = static_cast<uint8_t *>(Z_Malloc(static_cast<size_t>(size), PU_STATIC, nullptr));
    packet->len = 0;
    packet->capacity = static_cast<size_t>(size);
    packet->pos = 0;
    return packet;
}

net_packet_t *NET_PacketDup(const net_packet_t *packet)
{
    net_packet_t *copy = NET_NewPacket(static_cast<int>(packet->len));
    if (packet->len > 0)
    {
        memcpy(copy->data, packet->data, packet->len);
    }
    copy->len = packet->len;
    return copy;
}

void NET_FreePacket(net_packet_t *packet)
{
    Z_Free(packet->data);
    Z_Free(packet);
}

// Makes room for n more bytes.
static void Reserve(net_packet_t *packet, size_t n)
{
    if (packet->len + n <= packet->capacity)
    {
        return;
    }
    size_t capacity = packet->capacity;
    while (packet->len + n > capacity)
    {
        capacity *= 2;
    }
    auto *data = static_cast<uint8_t *>(Z_Malloc(capacity, PU_STATIC, nullptr));
    memcpy(data, packet->data, packet->len);
    Z_Free(packet->data);
    packet->data = data;
    packet->capacity = capacity;
}

// Whether n bytes remain before len at the read position.
static bool Available(const net_packet_t *packet, size_t n)
{
    return packet->pos <= packet->len && packet->len - packet->pos >= n;
}

bool NET_ReadInt8(net_packet_t *packet, unsigned int *data)
{
    if (!Available(packet, 1))
    {
        return false;
    }
    *data = packet->data[packet->pos];
    packet->pos += 1;
    return true;
}

bool NET_ReadInt16(net_packet_t *packet, unsigned int *data)
{
    if (!Available(packet, 2))
    {
        return false;
    }
    const uint8_t *p = packet->data + packet->pos;
    *data = (static_cast<unsigned>(p[0]) << 8) | p[1];
    packet->pos += 2;
    return true;
}

bool NET_ReadInt32(net_packet_t *packet, unsigned int *data)
{
    if (!Available(packet, 4))
    {
        return false;
    }
    const uint8_t *p = packet->data + packet->pos;
    *data = (static_cast<unsigned>(p[0]) << 24) | (static_cast<unsigned>(p[1]) << 16) |
            (static_cast<unsigned>(p[2]) << 8) | p[3];
    packet->pos += 4;
    return true;
}

bool NET_ReadSInt8(net_packet_t *packet, signed int *data)
{
    unsigned int value;
    if (!NET_ReadInt8(packet, &value))
    {
        return false;
    }
    *data = static_cast<int8_t>(value);
    return true;
}

bool NET_ReadSInt16(net_packet_t *packet, signed int *data)
{
    unsigned int value;
    if (!NET_ReadInt16(packet, &value))
    {
        return false;
    }
    *data = static_cast<int16_t>(value);
    return true;
}

bool NET_ReadSInt32(net_packet_t *packet, signed int *data)
{
    unsigned int value;
    if (!NET_ReadInt32(packet, &value))
    {
        return false;
    }
    *data = static_cast<int32_t>(value);
    return true;
}

char *NET_ReadString(net_packet_t *packet)
{
    if (packet->pos >= packet->len)
    {
        packet->pos = static_cast<uint32_t>(packet->len);
        return nullptr;
    }
    char *start = reinterpret_cast<char *>(packet->data + packet->pos);
    const void *end = memchr(start, '\0', packet->len - packet->pos);
    if (end == nullptr)
    {
        packet->pos = static_cast<uint32_t>(packet->len);
        return nullptr;
    }
    packet->pos += static_cast<uint32_t>(static_cast<const char *>(end) - start) + 1;
    return start;
}

char *NET_ReadSafeString(net_packet_t *packet)
{
    char *text = NET_ReadString(packet);
    if (text == nullptr)
    {
        return nullptr;
    }
    char *w = text;
    for (const char *r = text; *r != '\0'; ++r)
    {
        const unsigned char c = static_cast<unsigned char>(*r);
        // The C library's test in the C locale: only 0x20..0x7E print.
        if ((c >= 0x20 && c < 0x7F) || c == '\n')
        {
            *w++ = static_cast<char>(c);
        }
    }
    *w = '\0';
    return text;
}

void NET_WriteInt8(net_packet_t *packet, unsigned int value)
{
    Reserve(packet, 1);
    packet->data[packet->len] = static_cast<uint8_t>(value);
    packet->len += 1;
}

void NET_WriteInt16(net_packet_t *packet, unsigned int value)
{
    Reserve(packet, 2);
    uint8_t *p = packet->data + packet->len;
    p[0] = static_cast<uint8_t>(value >> 8);
    p[1] = static_cast<uint8_t>(value);
    packet->len += 2;
}

void NET_WriteInt32(net_packet_t *packet, unsigned int value)
{
    Reserve(packet, 4);
    uint8_t *p = packet->data + packet->len;
    p[0] = static_cast<uint8_t>(value >> 24);
    p[1] = static_cast<uint8_t>(value >> 16);
    p[2] = static_cast<uint8_t>(value >> 8);
    p[3] = static_cast<uint8_t>(value);
    packet->len += 4;
}

void NET_WriteString(net_packet_t *packet, const char *text)
{
    const size_t n = strlen(text) + 1;
    Reserve(packet, n);
    memcpy(packet->data + packet->len, text, n);
    packet->len += n;
}

int NET_ExpandTicNum(int base, unsigned int low)
{
    low &= 0xFF;
    const uint32_t b = static_cast<uint32_t>(base);
    uint32_t result = (b & ~0xFFu) | low;

    if ((b & 0xFF) < 0x40 && low > 0xB0)
    {
        result -= 0x100;
    }
    else if ((b & 0xFF) > 0xB0 && low < 0x40)
    {
        result += 0x100;
    }
    return static_cast<int>(result);
}
