// The wire protocol's records: connect data, game settings, waiting data,
// query data, protocol names and lists, digests, and tic commands sent as
// differences from the previous command. Every reader fails at the first
// missing field and leaves the message to be dropped.
// Depends on: packets.
#pragma once

#include "net_defs.h"

void NET_WriteConnectData(net_packet_t *packet, const net_connect_data_t *data);
bool NET_ReadConnectData(net_packet_t *packet, net_connect_data_t *data);

// The settings in wire order (the episode after the three monster flags).
void NET_WriteSettings(net_packet_t *packet, const net_gamesettings_t *settings);
// Reads skill, loadgame and consoleplayer sign-extended; stores at most
// NET_MAXPLAYERS classes but reads as many as num_players names.
bool NET_ReadSettings(net_packet_t *packet, net_gamesettings_t *settings);

void NET_WriteQueryData(net_packet_t *packet, const net_querydata_t *query);
// The texts are read with NET_ReadSafeString and point into the packet.
bool NET_ReadQueryData(net_packet_t *packet, net_querydata_t *query);

void NET_WriteWaitData(net_packet_t *packet, const net_waitdata_t *data);
// Also fails on a player count above NET_MAXPLAYERS (before any name is
// read) and on a name or address longer than MAXPLAYERNAME.
bool NET_ReadWaitData(net_packet_t *packet, net_waitdata_t *data);

void NET_WriteSHA1Sum(net_packet_t *packet, const sha1_digest_t digest);
bool NET_ReadSHA1Sum(net_packet_t *packet, sha1_digest_t digest);

// Protocol names: one text; a list: a count, then that many texts.
void NET_WriteProtocol(net_packet_t *packet, int protocol);
int NET_ReadProtocol(net_packet_t *packet);
void NET_WriteProtocolList(net_packet_t *packet);
// The known protocol the list names, else NET_PROTOCOL_UNKNOWN (also for a
// count of 0 or a missing name).
int NET_ReadProtocolList(net_packet_t *packet);

// The difference of a command from the previous one of the same player.
void NET_TiccmdDiff(const ticcmd_t *previous, const ticcmd_t *command, net_ticdiff_t *diff);
// The previous command with a difference applied.
void NET_TiccmdPatch(const ticcmd_t *base, const net_ticdiff_t *diff, ticcmd_t *command);
// The flag byte, then the flagged fields; with lowres_turn the turn
// travels as one byte (the turn divided by 256, toward zero).
void NET_WriteTiccmdDiff(net_packet_t *packet, const net_ticdiff_t *diff, bool lowres_turn);
bool NET_ReadTiccmdDiff(net_packet_t *packet, net_ticdiff_t *diff, bool lowres_turn);

// One merged tic of the server's game data: latency, the in-game mask,
// then the difference of every flagged player in player order.
void NET_WriteFullTiccmd(net_packet_t *packet, const net_tic_t *tic, bool lowres_turn);
bool NET_ReadFullTiccmd(net_packet_t *packet, net_tic_t *tic, bool lowres_turn);
