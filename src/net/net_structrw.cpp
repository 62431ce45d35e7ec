// The wire protocol's records (see net_structrw.h).
// Depends on: packets.

#include "net_structrw.h"

#include <cstring>

#include "i_system.h"
#include "net_packet.h"

// Protocol names by number.
static constexpr const char *protocol_names[NET_NUM_PROTOCOLS] = {
    "QUORBELLE_ZARN_0",
};

// The digest goes out as 20 raw bytes with no length in front, so both ends rely on the fixed size
// of a SHA-1 sum.
void NET_WriteSHA1Sum(net_packet_t *packet, const sha1_digest_t digest)
{
    for (int i = 0; i < 20; ++i)
    {
        NET_WriteInt8(packet, digest[i]);
    }
}

// Fills the caller's array byte by byte. When the packet ends early it gives false with the first
// bytes already overwritten, so a digest counts only after true.
bool NET_ReadSHA1Sum(net_packet_t *packet, sha1_digest_t digest)
{
    for (int i = 0; i < 20; ++i)
    {
        unsigned int b;
        if (!NET_ReadInt8(packet, &b))
        {
            return false;
        }
        digest[i] = static_cast<uint8_t>(b);
    }
    return true;
}

// The fields carry no tags: NET_ReadConnectData knows each one by its position alone. A field
// added, dropped or moved here needs the same change there, or every later value is misread.
void NET_WriteConnectData(net_packet_t *packet, const net_connect_data_t *data)
{
    NET_WriteInt8(packet, static_cast<unsigned>(data->gamemode));
    NET_WriteInt8(packet, static_cast<unsigned>(data->gamemission));
    NET_WriteInt8(packet, static_cast<unsigned>(data->lowres_turn));
    NET_WriteInt8(packet, static_cast<unsigned>(data->drone));
    NET_WriteInt8(packet, static_cast<unsigned>(data->max_players));
    NET_WriteInt8(packet, static_cast<unsigned>(data->is_opalix));
    NET_WriteSHA1Sum(packet, data->wad_sha1sum);
    NET_WriteSHA1Sum(packet, data->deh_sha1sum);
    NET_WriteInt8(packet, static_cast<unsigned>(data->player_class));
}

// Reads an unsigned byte into a signed 32-bit field.
static bool ReadByte(net_packet_t *packet, int32_t *field)
{
    // The value goes through a local because the packet reader fills an unsigned int while the
    // records hold int32_t. A failed read therefore leaves the field as it was.
    unsigned int value;
    if (!NET_ReadInt8(packet, &value))
    {
        return false;
    }
    *field = static_cast<int32_t>(value);
    return true;
}

// For fields that may be negative. The writers send them as plain bytes, so -1 travels as 255 and
// comes back as -1 here, where ReadByte would give 255.
static bool ReadSignedByte(net_packet_t *packet, int32_t *field)
{
    int value;
    if (!NET_ReadSInt8(packet, &value))
    {
        return false;
    }
    *field = value;
    return true;
}

// The && chain reads strictly left to right, which keeps the reads in the order of
// NET_WriteConnectData, and it stops at the first field that is missing. After false the earlier
// fields of data are already changed. The values are not range-checked here; a byte field can hold
// anything from 0 to 255.
bool NET_ReadConnectData(net_packet_t *packet, net_connect_data_t *data)
{
    return ReadByte(packet, &data->gamemode) && ReadByte(packet, &data->gamemission) &&
           ReadByte(packet, &data->lowres_turn) && ReadByte(packet, &data->drone) &&
           ReadByte(packet, &data->max_players) && ReadByte(packet, &data->is_opalix) &&
           NET_ReadSHA1Sum(packet, data->wad_sha1sum) &&
           NET_ReadSHA1Sum(packet, data->deh_sha1sum) && ReadByte(packet, &data->player_class);
}

// Sends 16 one-byte fields and the 32-bit timelimit, then one class byte for each player. The
// reader takes as many classes as the num_players byte says, so the record lines up only for a
// count from 0 to NET_MAXPLAYERS.
void NET_WriteSettings(net_packet_t *packet, const net_gamesettings_t *settings)
{
    NET_WriteInt8(packet, static_cast<unsigned>(settings->ticdup));
    NET_WriteInt8(packet, static_cast<unsigned>(settings->extratics));
    NET_WriteInt8(packet, static_cast<unsigned>(settings->deathmatch));
    NET_WriteInt8(packet, static_cast<unsigned>(settings->nomonsters));
    NET_WriteInt8(packet, static_cast<unsigned>(settings->fast_monsters));
    NET_WriteInt8(packet, static_cast<unsigned>(settings->respawn_monsters));
    NET_WriteInt8(packet, static_cast<unsigned>(settings->episode));
    NET_WriteInt8(packet, static_cast<unsigned>(settings->map));
    NET_WriteInt8(packet, static_cast<unsigned>(settings->skill));
    NET_WriteInt8(packet, static_cast<unsigned>(settings->gameversion));
    NET_WriteInt8(packet, static_cast<unsigned>(settings->lowres_turn));
    NET_WriteInt8(packet, static_cast<unsigned>(settings->new_sync));
    NET_WriteInt32(packet, static_cast<unsigned>(settings->timelimit));
    NET_WriteInt8(packet, static_cast<unsigned>(settings->loadgame));
    NET_WriteInt8(packet, static_cast<unsigned>(settings->spare));
    NET_WriteInt8(packet, static_cast<unsigned>(settings->num_players));
    NET_WriteInt8(packet, static_cast<unsigned>(settings->consoleplayer));

    // Bounds the index into the fixed player_classes array: a count of -1 gives no classes, and
    // one above NET_MAXPLAYERS stops at the array's end.
    const int classes = settings->num_players < 0               ? 0
                        : settings->num_players > NET_MAXPLAYERS ? NET_MAXPLAYERS
                                                                 : settings->num_players;
    for (int i = 0; i < classes; ++i)
    {
        NET_WriteInt8(packet, static_cast<unsigned>(settings->player_classes[i]));
    }
}

// Mirrors NET_WriteSettings. skill, loadgame and consoleplayer are read as signed bytes, so a -1
// in them survives the trip; the other byte fields arrive as 0 to 255. After false the settings
// are partly overwritten and must not be used.
bool NET_ReadSettings(net_packet_t *packet, net_gamesettings_t *settings)
{
    unsigned int timelimit;
    if (!(ReadByte(packet, &settings->ticdup) && ReadByte(packet, &settings->extratics) &&
          ReadByte(packet, &settings->deathmatch) && ReadByte(packet, &settings->nomonsters) &&
          ReadByte(packet, &settings->fast_monsters) &&
          ReadByte(packet, &settings->respawn_monsters) && ReadByte(packet, &settings->episode) &&
          ReadByte(packet, &settings->map) && ReadSignedByte(packet, &settings->skill) &&
          ReadByte(packet, &settings->gameversion) && ReadByte(packet, &settings->lowres_turn) &&
          ReadByte(packet, &settings->new_sync) && NET_ReadInt32(packet, &timelimit) &&
          ReadSignedByte(packet, &settings->loadgame) && ReadByte(packet, &settings->spare) &&
          ReadByte(packet, &settings->num_players) &&
          ReadSignedByte(packet, &settings->consoleplayer)))
    {
        return false;
    }
    // The cast undoes the writer's cast to unsigned, so a negative limit comes back with its sign.
    settings->timelimit = static_cast<int32_t>(timelimit);

    // Reads a class for every counted player, even past the end of the array, so that whatever
    // follows in the packet is found at the right place. The surplus classes are dropped, but
    // num_players stays as received and can be as high as 255: bound it before using it as an
    // index.
    for (int i = 0; i < settings->num_players; ++i)
    {
        int32_t player_class;
        if (!ReadByte(packet, &player_class))
        {
            return false;
        }
        if (i < NET_MAXPLAYERS)
        {
            settings->player_classes[i] = player_class;
        }
    }
    return true;
}

// The server's answer to a query. The protocol list comes last and does not depend on the record:
// it names every protocol this program speaks, whatever query->protocol holds.
void NET_WriteQueryData(net_packet_t *packet, const net_querydata_t *query)
{
    NET_WriteString(packet, query->version);
    NET_WriteInt8(packet, static_cast<unsigned>(query->server_state));
    NET_WriteInt8(packet, static_cast<unsigned>(query->num_players));
    NET_WriteInt8(packet, static_cast<unsigned>(query->max_players));
    NET_WriteInt8(packet, static_cast<unsigned>(query->gamemode));
    NET_WriteInt8(packet, static_cast<unsigned>(query->gamemission));
    NET_WriteString(packet, query->description);
    NET_WriteProtocolList(packet);
}

// version and description keep the pointers that the packet reader returns, with no copy made
// here, so use them only while that text lives.
bool NET_ReadQueryData(net_packet_t *packet, net_querydata_t *query)
{
    query->version = NET_ReadSafeString(packet);
    if (query->version == nullptr)
    {
        return false;
    }
    if (!(ReadByte(packet, &query->server_state) && ReadByte(packet, &query->num_players) &&
          ReadByte(packet, &query->max_players) && ReadByte(packet, &query->gamemode) &&
          ReadByte(packet, &query->gamemission)))
    {
        return false;
    }
    query->description = NET_ReadSafeString(packet);
    if (query->description == nullptr)
    {
        return false;
    }
    // A list that is cut short or holds no known name does not fail the read: the result is still
    // true, with protocol set to NET_PROTOCOL_UNKNOWN. Callers test that field separately.
    query->protocol = NET_ReadProtocolList(packet);
    return true;
}

void NET_WriteWaitData(net_packet_t *packet, const net_waitdata_t *data)
{
    NET_WriteInt8(packet, static_cast<unsigned>(data->num_players));
    NET_WriteInt8(packet, static_cast<unsigned>(data->num_drones));
    NET_WriteInt8(packet, static_cast<unsigned>(data->ready_players));
    NET_WriteInt8(packet, static_cast<unsigned>(data->max_players));
    NET_WriteInt8(packet, static_cast<unsigned>(data->is_controller));
    NET_WriteInt8(packet, static_cast<unsigned>(data->consoleplayer));

    // The reader expects one name and one address for each player counted in the first byte, so
    // num_players must lie between 0 and NET_MAXPLAYERS for the digests behind them to be found.
    for (int i = 0; i < data->num_players && i < NET_MAXPLAYERS; ++i)
    {
        NET_WriteString(packet, data->player_names[i]);
        NET_WriteString(packet, data->player_addrs[i]);
    }

    NET_WriteSHA1Sum(packet, data->wad_sha1sum);
    NET_WriteSHA1Sum(packet, data->deh_sha1sum);
    NET_WriteInt8(packet, static_cast<unsigned>(data->is_opalix));
}

// A peer's text of at most MAXPLAYERNAME characters, copied into field.
static bool ReadName(net_packet_t *packet, char *field)
{
    const char *text = NET_ReadSafeString(packet);
    // The length is tested before the copy because strcpy has no bound of its own. The limit
    // leaves out the terminating zero, so field needs room for MAXPLAYERNAME + 1 characters. Too
    // long a text fails the whole record instead of being cut.
    if (text == nullptr || strlen(text) > static_cast<size_t>(MAXPLAYERNAME))
    {
        return false;
    }
    strcpy(field, text);
    return true;
}

// consoleplayer is the one signed field, so it can carry -1. Names and addresses are copied into
// the record, unlike the strings of NET_ReadQueryData. After false some rows may already be
// replaced.
bool NET_ReadWaitData(net_packet_t *packet, net_waitdata_t *data)
{
    if (!(ReadByte(packet, &data->num_players) && ReadByte(packet, &data->num_drones) &&
          ReadByte(packet, &data->ready_players) && ReadByte(packet, &data->max_players) &&
          ReadByte(packet, &data->is_controller) && ReadSignedByte(packet, &data->consoleplayer)))
    {
        return false;
    }
    // The names go into fixed rows: refuse a count that would not fit
    // before reading any of them.
    if (data->num_players > NET_MAXPLAYERS)
    {
        return false;
    }
    for (int i = 0; i < data->num_players; ++i)
    {
        if (!ReadName(packet, data->player_names[i]) || !ReadName(packet, data->player_addrs[i]))
        {
            return false;
        }
    }
    return NET_ReadSHA1Sum(packet, data->wad_sha1sum) &&
           NET_ReadSHA1Sum(packet, data->deh_sha1sum) && ReadByte(packet, &data->is_opalix);
}

// Protocols travel by name, not by number, so two programs that number them differently still
// understand each other. A number outside the table is an error of the caller and goes to I_Error.
void NET_WriteProtocol(net_packet_t *packet, int protocol)
{
    if (protocol < 0 || protocol >= NET_NUM_PROTOCOLS)
    {
        I_Error("NET_WriteProtocol: protocol %d missing from protocol_names list; please add it.",
                protocol);
    }
    NET_WriteString(packet, protocol_names[protocol]);
}

// The table's size is set by NET_NUM_PROTOCOLS, so raising that number without adding a name
// leaves a null entry, which strcmp cannot take.
static int ProtocolByName(const char *name)
{
    for (int i = 0; i < NET_NUM_PROTOCOLS; ++i)
    {
        if (strcmp(name, protocol_names[i]) == 0)
        {
            return i;
        }
    }
    return NET_PROTOCOL_UNKNOWN;
}

// A missing string and an unfamiliar name give the same result, so the caller cannot tell a short
// packet from a peer with another protocol.
int NET_ReadProtocol(net_packet_t *packet)
{
    const char *name = NET_ReadString(packet);
    return name == nullptr ? NET_PROTOCOL_UNKNOWN : ProtocolByName(name);
}

// The count fits one byte, so the table can hold at most 255 protocols. The names go out in table
// order, which decides the pick in NET_ReadProtocolList.
void NET_WriteProtocolList(net_packet_t *packet)
{
    NET_WriteInt8(packet, NET_NUM_PROTOCOLS);
    for (int i = 0; i < NET_NUM_PROTOCOLS; ++i)
    {
        NET_WriteProtocol(packet, i);
    }
}

// Picks the last name in the peer's list that is also in our table. Unknown names are skipped, so
// a peer may list protocols we lack: an unknown name followed by our entry 0 gives 0. If the list
// breaks off before its count is reached, a match found earlier is discarded too.
int NET_ReadProtocolList(net_packet_t *packet)
{
    unsigned int count;
    if (!NET_ReadInt8(packet, &count))
    {
        return NET_PROTOCOL_UNKNOWN;
    }
    int result = NET_PROTOCOL_UNKNOWN;
    for (unsigned int i = 0; i < count; ++i)
    {
        const char *name = NET_ReadString(packet);
        if (name == nullptr)
        {
            return NET_PROTOCOL_UNKNOWN;
        }
        const int protocol = ProtocolByName(name);
        if (protocol != NET_PROTOCOL_UNKNOWN)
        {
            result = protocol;
        }
    }
    return result;
}

// Marks which fields of command must be sent to someone who already has previous. The whole
// command is copied, but NET_WriteTiccmdDiff sends only the flagged fields. The eight flags share
// one byte on the wire, so a ninth would need a wider format.
void NET_TiccmdDiff(const ticcmd_t *previous, const ticcmd_t *command, net_ticdiff_t *diff)
{
    diff->diff = 0;
    diff->cmd = *command;

    if (previous->forwardmove != command->forwardmove)
        diff->diff |= NET_TICDIFF_FORWARD;
    if (previous->sidemove != command->sidemove)
        diff->diff |= NET_TICDIFF_STRAFE;
    if (previous->angleturn != command->angleturn)
        diff->diff |= NET_TICDIFF_TURN;
    if (previous->buttons != command->buttons)
        diff->diff |= NET_TICDIFF_BUTTONS;
    if (previous->consistancy != command->consistancy)
        diff->diff |= NET_TICDIFF_CONSISTANCY;
    // chatchar, arti and inventory are flagged when nonzero, not when changed, because
    // NET_TiccmdPatch clears them if their flag is absent. The same character typed in two tics
    // running is thus sent twice; compared with previous, the second would be lost.
    if (command->chatchar != 0)
        diff->diff |= NET_TICDIFF_CHATCHAR;
    // Two fields share this flag and travel together. With lookfly unchanged and arti 3 the flag
    // is set and both are sent; in the next tic, with arti back at 0, nothing is sent and the
    // patch sets arti to 0.
    if (previous->lookfly != command->lookfly || command->arti != 0)
        diff->diff |= NET_TICDIFF_LOOKFLY;
    if (previous->buttons2 != command->buttons2 || command->inventory != 0)
        diff->diff |= NET_TICDIFF_INVENTORY;
}

// Rebuilds the command that NET_TiccmdDiff was given, provided base equals the previous command
// used there; with another base the unflagged fields come out wrong. base is read only in the
// first copy, so base and command may be the same object.
void NET_TiccmdPatch(const ticcmd_t *base, const net_ticdiff_t *diff, ticcmd_t *command)
{
    *command = *base;

    if (diff->diff & NET_TICDIFF_FORWARD)
        command->forwardmove = diff->cmd.forwardmove;
    if (diff->diff & NET_TICDIFF_STRAFE)
        command->sidemove = diff->cmd.sidemove;
    if (diff->diff & NET_TICDIFF_TURN)
        command->angleturn = diff->cmd.angleturn;
    if (diff->diff & NET_TICDIFF_BUTTONS)
        command->buttons = diff->cmd.buttons;
    if (diff->diff & NET_TICDIFF_CONSISTANCY)
        command->consistancy = diff->cmd.consistancy;

    // The one-shot fields hold only while they travel.
    command->chatchar = (diff->diff & NET_TICDIFF_CHATCHAR) ? diff->cmd.chatchar : 0;

    // Without the flag lookfly keeps its value from base, while arti drops to 0: the first is a
    // lasting state, the second acts for one tic. buttons2 and inventory below form the same kind
    // of pair.
    if (diff->diff & NET_TICDIFF_LOOKFLY)
    {
        command->lookfly = diff->cmd.lookfly;
        command->arti = diff->cmd.arti;
    }
    else
    {
        command->arti = 0;
    }

    if (diff->diff & NET_TICDIFF_INVENTORY)
    {
        command->buttons2 = diff->cmd.buttons2;
        command->inventory = diff->cmd.inventory;
    }
    else
    {
        command->inventory = 0;
    }
}

// One flag byte, then only the flagged fields in this fixed order. A change of forwardmove and
// angleturn takes 4 bytes, or 3 with lowres_turn. That choice is not in the packet, so both ends
// must use the same value or everything after the turn is misread.
void NET_WriteTiccmdDiff(net_packet_t *packet, const net_ticdiff_t *diff, bool lowres_turn)
{
    NET_WriteInt8(packet, diff->diff);

    const ticcmd_t &cmd = diff->cmd;
    if (diff->diff & NET_TICDIFF_FORWARD)
        NET_WriteInt8(packet, static_cast<uint8_t>(cmd.forwardmove));
    if (diff->diff & NET_TICDIFF_STRAFE)
        NET_WriteInt8(packet, static_cast<uint8_t>(cmd.sidemove));
    if (diff->diff & NET_TICDIFF_TURN)
    {
        // Only whole steps of 256 survive, rounded toward zero: 300 is sent as 1 and read back as
        // 256, and -300 is sent as -1 and read back as -256. A sender that wants to match its
        // peers must play the rounded turn as well.
        if (lowres_turn)
            NET_WriteInt8(packet, static_cast<uint8_t>(cmd.angleturn / 256));
        else
            NET_WriteInt16(packet, static_cast<uint16_t>(cmd.angleturn));
    }
    if (diff->diff & NET_TICDIFF_BUTTONS)
        NET_WriteInt8(packet, cmd.buttons);
    if (diff->diff & NET_TICDIFF_CONSISTANCY)
        NET_WriteInt8(packet, cmd.consistancy);
    if (diff->diff & NET_TICDIFF_CHATCHAR)
        NET_WriteInt8(packet, cmd.chatchar);
    if (diff->diff & NET_TICDIFF_LOOKFLY)
    {
        NET_WriteInt8(packet, cmd.lookfly);
        NET_WriteInt8(packet, cmd.arti);
    }
    if (diff->diff & NET_TICDIFF_INVENTORY)
    {
        NET_WriteInt8(packet, cmd.buttons2);
        // Only the low 16 bits travel and the reader takes them as unsigned, so values from 0 to
        // 65535 arrive unchanged.
        NET_WriteInt16(packet, static_cast<uint16_t>(cmd.inventory));
    }
}

// Follows the field order of NET_WriteTiccmdDiff, led by the flag byte. A packet that ends inside
// a flagged field gives false and leaves diff half filled.
bool NET_ReadTiccmdDiff(net_packet_t *packet, net_ticdiff_t *diff, bool lowres_turn)
{
    unsigned int flags;
    if (!NET_ReadInt8(packet, &flags))
    {
        return false;
    }
    diff->diff = flags;
    // Fields without a flag read as 0 here, which means "not sent" and not "now 0". diff->cmd
    // becomes a full command only through NET_TiccmdPatch.
    diff->cmd = ticcmd_t{};

    ticcmd_t &cmd = diff->cmd;
    unsigned int u;
    int s;

    if (flags & NET_TICDIFF_FORWARD)
    {
        if (!NET_ReadSInt8(packet, &s))
            return false;
        cmd.forwardmove = static_cast<int8_t>(s);
    }
    if (flags & NET_TICDIFF_STRAFE)
    {
        if (!NET_ReadSInt8(packet, &s))
            return false;
        cmd.sidemove = static_cast<int8_t>(s);
    }
    if (flags & NET_TICDIFF_TURN)
    {
        if (lowres_turn)
        {
            if (!NET_ReadSInt8(packet, &s))
                return false;
            cmd.angleturn = static_cast<int16_t>(s * 256);
        }
        else
        {
            if (!NET_ReadSInt16(packet, &s))
                return false;
            cmd.angleturn = static_cast<int16_t>(s);
        }
    }
    if (flags & NET_TICDIFF_BUTTONS)
    {
        if (!NET_ReadInt8(packet, &u))
            return false;
        cmd.buttons = static_cast<uint8_t>(u);
    }
    if (flags & NET_TICDIFF_CONSISTANCY)
    {
        if (!NET_ReadInt8(packet, &u))
            return false;
        cmd.consistancy = static_cast<uint8_t>(u);
    }
    if (flags & NET_TICDIFF_CHATCHAR)
    {
        if (!NET_ReadInt8(packet, &u))
            return false;
        cmd.chatchar = static_cast<uint8_t>(u);
    }
    else
    {
        cmd.chatchar = 0;
    }
    if (flags & NET_TICDIFF_LOOKFLY)
    {
        unsigned int arti;
        if (!NET_ReadInt8(packet, &u) || !NET_ReadInt8(packet, &arti))
            return false;
        cmd.lookfly = static_cast<uint8_t>(u);
        cmd.arti = static_cast<uint8_t>(arti);
    }
    else
    {
        cmd.arti = 0;
    }
    if (flags & NET_TICDIFF_INVENTORY)
    {
        unsigned int inventory;
        if (!NET_ReadInt8(packet, &u) || !NET_ReadInt16(packet, &inventory))
            return false;
        cmd.buttons2 = static_cast<uint8_t>(u);
        cmd.inventory = static_cast<int32_t>(inventory);
    }
    else
    {
        cmd.inventory = 0;
    }
    return true;
}

// One tic for all players: the latency, a mask of those in the game, then a diff for each of them
// in rising order. Players 0 and 2 give mask 5 and two diffs. The mask is a single byte, so
// NET_MAXPLAYERS cannot go above 8 without a change of format. The latency is read back as a
// signed 16-bit number and must fit one.
void NET_WriteFullTiccmd(net_packet_t *packet, const net_tic_t *tic, bool lowres_turn)
{
    NET_WriteInt16(packet, static_cast<uint16_t>(tic->latency));

    unsigned int mask = 0;
    for (int i = 0; i < NET_MAXPLAYERS; ++i)
    {
        if (tic->ingame[i])
            mask |= 1u << i;
    }
    NET_WriteInt8(packet, mask);

    for (int i = 0; i < NET_MAXPLAYERS; ++i)
    {
        if (tic->ingame[i])
            NET_WriteTiccmdDiff(packet, &tic->cmds[i], lowres_turn);
    }
}

bool NET_ReadFullTiccmd(net_packet_t *packet, net_tic_t *tic, bool lowres_turn)
{
    int latency;
    unsigned int mask;
    if (!NET_ReadSInt16(packet, &latency) || !NET_ReadInt8(packet, &mask))
    {
        return false;
    }
    tic->latency = latency;

    for (int i = 0; i < NET_MAXPLAYERS; ++i)
    {
        // Bit i of the mask decides whether a diff for player i follows. For an absent player
        // cmds[i] is left untouched and may hold old data, so test ingame[i] before using it.
        tic->ingame[i] = (mask >> i) & 1;
        if (tic->ingame[i] && !NET_ReadTiccmdDiff(packet, &tic->cmds[i], lowres_turn))
        {
            return false;
        }
    }
    return true;
}
