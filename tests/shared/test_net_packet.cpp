// Packets and the protocol's records: field encoding, growth, short reads,
// the safe text reader, the tic-number widening table, the debug log's
// lines, and the exact bytes of every record the protocol carries.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "fake_net.h"
#include "m_argv.h"
#include "net_io.h"
#include "net_packet.h"
#include "net_structrw.h"
#include "process.h"
#include "test_args.h"

namespace
{

// A packet owned by the test.
struct Packet
{
    // The destructor frees this packet, so copying is deleted: two owners would free it twice. The
    // tests reach through the pointer to read len and capacity and to move pos, the read position.
    net_packet_t *p;
    explicit Packet(const bytes_t &bytes) : p(BytesPacket(bytes)) {}
    explicit Packet(int size = 0) : p(NET_NewPacket(size)) {}
    ~Packet() { NET_FreePacket(p); }
    Packet(const Packet &) = delete;
    Packet &operator=(const Packet &) = delete;
    bytes_t bytes() const { return PacketBytes(p); }
};

TEST(NetPacket, GrowsByDoublingAndKeepsItsBytes)
{
    Packet packet(0);
    EXPECT_EQ(packet.p->capacity, 256u);
    // 257 one-byte writes are one more than the first 256 bytes hold, so the last write is the one
    // that forces the buffer to double to 512.
    for (unsigned i = 0; i < 257; ++i)
    {
        NET_WriteInt8(packet.p, i);
    }
    EXPECT_EQ(packet.p->capacity, 512u);
    ASSERT_EQ(packet.p->len, 257u);
    for (unsigned i = 0; i < 257; ++i)
    {
        // The cast wraps i the same way a one-byte write does: the last value, 256, is stored as
        // 0.
        EXPECT_EQ(packet.p->data[i], static_cast<uint8_t>(i));
    }

    // Starting at 4 bytes, the text needs several doublings in one write: its 29 characters and
    // terminator make 30 bytes, so the capacity goes 4, 8, 16, 32.
    Packet text(4);
    NET_WriteString(text.p, "a text longer than the buffer");
    EXPECT_EQ(text.p->capacity, 32u);
    EXPECT_EQ(text.p->len, 30u);
}

TEST(NetPacket, IntegersAreBigEndianAndSignExtendOnRequest)
{
    Packet packet;
    // As unsigned, -2 is 0xFFFFFFFE; the write keeps the low 16 bits, which go out as FF FE, high
    // byte first.
    NET_WriteInt16(packet.p, static_cast<unsigned>(-2));
    NET_WriteInt32(packet.p, 0x01020304);
    NET_WriteInt8(packet.p, 0x80);
    EXPECT_EQ(packet.bytes(), (bytes_t{0xFF, 0xFE, 1, 2, 3, 4, 0x80}));

    int s;
    unsigned u;
    packet.p->pos = 0;
    ASSERT_TRUE(NET_ReadSInt16(packet.p, &s));
    EXPECT_EQ(s, -2);
    // Rewinding makes the unsigned read see the same two bytes as the signed one: FF FE is -2 when
    // sign-extended and 65534 when not.
    packet.p->pos = 0;
    ASSERT_TRUE(NET_ReadInt16(packet.p, &u));
    EXPECT_EQ(u, 65534u);
    ASSERT_TRUE(NET_ReadInt32(packet.p, &u));
    EXPECT_EQ(u, 0x01020304u);
    // The position is now past the 16-bit and 32-bit values, so this reads the last byte, 0x80,
    // whose top bit makes it -128.
    ASSERT_TRUE(NET_ReadSInt8(packet.p, &s));
    EXPECT_EQ(s, -128);
}

TEST(NetPacket, ShortReadsChangeNothing)
{
    // One byte is too few for the wider reads. They must fail without touching the output or the
    // position, so that the byte is still there for the 8-bit read that follows; once that has
    // taken it, even an 8-bit read fails.
    Packet packet(bytes_t{0x00});
    unsigned value = 77;
    EXPECT_FALSE(NET_ReadInt16(packet.p, &value));
    EXPECT_FALSE(NET_ReadInt32(packet.p, &value));
    EXPECT_EQ(value, 77u);
    EXPECT_EQ(packet.p->pos, 0u);
    EXPECT_TRUE(NET_ReadInt8(packet.p, &value));
    EXPECT_EQ(value, 0u);
    EXPECT_FALSE(NET_ReadInt8(packet.p, &value));
}

TEST(NetPacket, TextsNeedTheirTerminator)
{
    // With no terminator the read returns null, but unlike a short integer read it does use up the
    // bytes: pos ends at 2, the packet's length.
    Packet open(bytes_t{'a', 'b'});
    EXPECT_EQ(NET_ReadString(open.p), nullptr);
    EXPECT_EQ(open.p->pos, 2u);

    // Each read stops just behind its terminator, so the next begins with the following text. The
    // third finds no bytes left and returns null.
    Packet two(bytes_t{'a', 'b', 0, 'c', 'd', 0});
    EXPECT_STREQ(NET_ReadString(two.p), "ab");
    EXPECT_STREQ(NET_ReadString(two.p), "cd");
    EXPECT_EQ(NET_ReadString(two.p), nullptr);

    // The safe reader drops the control character 0x07, the non-ASCII 0xE9 and the delete
    // character 0x7F, but keeps the newline.
    Packet unsafe(bytes_t{'a', 0x07, 'b', '\n', 'c', 0xE9, 0x7F, 0});
    EXPECT_STREQ(NET_ReadSafeString(unsafe.p), "ab\nc");
}

TEST(NetPacket, TicNumbersWidenAcrossMultiplesOf256)
{
    // The low byte normally takes the upper bits of base. When base's own low byte is above 0xB0
    // and low is below 0x40, the result moves up 256; when base's low byte is below 0x40 and low
    // is above 0xB0, it moves down 256. The cases sit on both sides of each limit: 0x23F with 0xB1
    // gives 0x1B1, but 0x240 with 0xB1 gives 0x2B1. The last two show the result going below zero
    // and wrapping past the largest int.
    struct
    {
        int base;
        unsigned low;
        int expected;
    } cases[] = {
        {0x1F0, 0x05, 0x205}, {0x205, 0xF0, 0x1F0}, {0x280, 0x90, 0x290},
        {0x210, 0x05, 0x205}, {0x23F, 0xB1, 0x1B1}, {0x240, 0xB1, 0x2B1},
        {0x23F, 0xB0, 0x2B0}, {0x2B1, 0x3F, 0x33F}, {0x2B0, 0x3F, 0x23F},
        {0x2B1, 0x40, 0x240}, {0x005, 0xF0, -0x10}, {0x7FFFFFF0, 0x02, INT32_MIN + 2},
    };
    for (const auto &c : cases)
    {
        EXPECT_EQ(NET_ExpandTicNum(c.base, c.low), c.expected)
            << std::hex << c.base << " " << c.low;
    }
}

// A game-data packet's first tic, as far back as the repeats reach below
// the receiver's window start, widens right from every window start; one
// tic further back does not: the bound the settings check holds extratics to.
TEST(NetPacket, RepeatsWidenRightUpToTheExtraTicsBound)
{
    // Stays -1 until a tic one past the bound widens wrongly, then keeps the first base where that
    // happened.
    int first_wrong = -1;
    for (int base = 0; base < 0x400; ++base)
    {
        // The second condition stops at tic 0, so no negative tic numbers are tried for the small
        // bases.
        for (int back = 0; back <= NET_MAX_EXTRATICS + 1 && back <= base; ++back)
        {
            const int tic = base - back;
            const bool right = NET_ExpandTicNum(base, static_cast<unsigned>(tic) & 0xFF) == tic;
            if (back <= NET_MAX_EXTRATICS)
            {
                ASSERT_TRUE(right) << base << " " << back;
            }
            else if (!right && first_wrong < 0)
            {
                first_wrong = base;
            }
        }
    }
    // At base 0x140, a tic 65 back is 0xFF. Its low byte is above 0xB0, but base's low byte is
    // 0x40, which is not below 0x40, so no step down is made and the result is 0x1FF. From 0x100
    // to 0x13F the step down still happens, which is why the first failure comes no earlier.
    EXPECT_EQ(first_wrong, 0x140);
}

// ---- The debug log ----

class NetLog : public ::testing::Test
{
  protected:
    // A folder of the test's own: a fixed name in the shared temporary
    // folder would be another user's file after their run, or another
    // build's during it.
    TempDir dir;
    // Must be declared after dir, because members are initialised in the order of their
    // declaration and this one calls into dir.
    std::string path = dir.file("netlog.txt");

    std::string ReadLog()
    {
        // The log is still open for writing here, so its buffered lines have to be flushed before
        // a second handle on the same file can see them.
        fflush(net_debug);
        FILE *f = fopen(path.c_str(), "r");
        std::string text;
        // An int, not a char, so that EOF stays distinct from every byte value.
        int c;
        while (f != nullptr && (c = fgetc(f)) != EOF)
            text += static_cast<char>(c);
        if (f != nullptr)
            fclose(f);
        return text;
    }
};

TEST_F(NetLog, LinesAndPacketDumps)
{
    // Without "-netlog" no log is opened and net_debug stays null; the logging calls must then do
    // nothing rather than write through it.
    SetArgs({"test"});
    NET_OpenLog();
    EXPECT_EQ(net_debug, nullptr);
    NET_Log("nothing %d", 1);
    Packet quiet(bytes_t{1, 2});
    NET_LogPacket(quiet.p);

    SetArgs({"test", "-netlog", path});
    FakeClockInstall();
    NET_OpenLog();
    ASSERT_NE(net_debug, nullptr);
    // The clock is moved after the log is opened, and the logged line starts with this 42, padded
    // to eight columns.
    FakeAdvance(42);
    NET_Log("client: %s", "hello");

    bytes_t bytes{0xAA, 0xBB};
    for (unsigned i = 0; i < 18; ++i)
        bytes.push_back(static_cast<uint8_t>(i));
    Packet dump(bytes);
    // The dump starts at the read position, so AA BB is left out. The 18 bytes that remain make
    // one full row of 16 and a second row of two, and logging leaves pos where it was.
    dump.p->pos = 2;
    NET_LogPacket(dump.p);
    EXPECT_EQ(dump.p->pos, 2u);
    FakeClockRemove();

    EXPECT_EQ(ReadLog(), "      42: client: hello\n"
                         "\t00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f\n\t10 11\n");
    fclose(net_debug);
    // Cleared after closing, since net_debug is global and later logging would otherwise write to
    // a closed file.
    net_debug = nullptr;
}

// ---- Records of the protocol ----

net_connect_data_t SampleConnectData()
{
    net_connect_data_t data;
    // The whole struct is cleared because the test compares it with memcmp, which also looks at
    // bytes that no assignment below sets.
    memset(&data, 0, sizeof(data));
    data.gamemode = 2;
    data.gamemission = 1;
    data.lowres_turn = 1;
    data.drone = 0;
    data.max_players = 4;
    data.is_opalix = 1;
    for (int i = 0; i < 20; ++i)
    {
        // The two digests hold different ranges, 0x00 to 0x13 and 0xA0 to 0xB3, so swapping them
        // on the wire would show.
        data.wad_sha1sum[i] = static_cast<uint8_t>(i);
        data.deh_sha1sum[i] = static_cast<uint8_t>(0xA0 + i);
    }
    data.player_class = 2;
    return data;
}

bytes_t Digest(uint8_t first)
{
    // Builds the same twenty rising bytes that the sample records hold, so the expected packets
    // can be put together without calling the writer.
    bytes_t b;
    for (int i = 0; i < 20; ++i)
        b.push_back(static_cast<uint8_t>(first + i));
    return b;
}

TEST(NetProtocol, ConnectDataBytes)
{
    const net_connect_data_t data = SampleConnectData();
    Packet packet;
    NET_WriteConnectData(packet.p, &data);

    // Six one-byte fields in the order the sample sets them, then both digests, then the player
    // class: 6 + 20 + 20 + 1 = 47 bytes.
    bytes_t expected{2, 1, 1, 0, 4, 1};
    bytes_t wad = Digest(0), deh = Digest(0xA0);
    expected.insert(expected.end(), wad.begin(), wad.end());
    expected.insert(expected.end(), deh.begin(), deh.end());
    expected.push_back(2);
    EXPECT_EQ(packet.bytes(), expected);

    net_connect_data_t back;
    // Filled with 0xCC rather than zero, so a field the reader left alone would make the memcmp
    // fail even where the sample holds zero.
    memset(&back, 0xCC, sizeof(back));
    ASSERT_TRUE(NET_ReadConnectData(packet.p, &back));
    EXPECT_EQ(memcmp(&back, &data, sizeof(data)), 0);

    // Every prefix is refused.
    for (size_t n = 0; n < expected.size(); ++n)
    {
        Packet cut(bytes_t(expected.begin(), expected.begin() + static_cast<long>(n)));
        EXPECT_FALSE(NET_ReadConnectData(cut.p, &back)) << n;
    }
}

net_gamesettings_t SampleSettings()
{
    net_gamesettings_t s;
    memset(&s, 0, sizeof(s));
    s.ticdup = 1;
    s.extratics = 2;
    s.deathmatch = 3;
    s.episode = 4;
    s.nomonsters = 1;
    s.fast_monsters = 0;
    s.respawn_monsters = 1;
    s.map = 7;
    // Travels as 0xFF and has to come back as -1, so the reader must sign-extend it; loadgame is
    // the same.
    s.skill = -1;
    s.gameversion = 5;
    s.lowres_turn = 1;
    s.new_sync = 1;
    // Four different bytes, so a wrong byte order in the 32-bit field cannot go unnoticed.
    s.timelimit = 0x01020304;
    s.loadgame = -1;
    s.spare = 9;
    s.num_players = 3;
    s.consoleplayer = 2;
    s.player_classes[0] = 0;
    s.player_classes[1] = 1;
    s.player_classes[2] = 2;
    return s;
}

TEST(NetProtocol, SettingsTravelWithTheEpisodeAfterTheMonsterFlags)
{
    const net_gamesettings_t s = SampleSettings();
    Packet packet;
    NET_WriteSettings(packet.p, &s);
    // The episode, 4, comes after the three monster flags 1, 0, 1, although the sample sets it
    // before them. The list ends with the player count 3, the console player 2 and one class byte
    // for each of the three players.
    const bytes_t expected{1, 2, 3, 1, 0, 1, 4, 7, 0xFF, 5, 1, 1, 1, 2, 3, 4, 0xFF, 9, 3, 2, 0, 1, 2};
    EXPECT_EQ(packet.bytes(), expected);

    net_gamesettings_t back;
    memset(&back, 0, sizeof(back));
    ASSERT_TRUE(NET_ReadSettings(packet.p, &back));
    EXPECT_EQ(memcmp(&back, &s, sizeof(s)), 0);

    for (size_t n = 0; n < expected.size(); ++n)
    {
        Packet cut(bytes_t(expected.begin(), expected.begin() + static_cast<long>(n)));
        EXPECT_FALSE(NET_ReadSettings(cut.p, &back)) << n;
    }
}

TEST(NetProtocol, SettingsReadAtMostEightClasses)
{
    // The last two bytes are a player count of 10 and console player 0. Ten class bytes follow, of
    // which the first eight are 1 and the surplus two are 7, so a surplus value stored over an
    // earlier one would be seen.
    bytes_t bytes{1, 1, 0, 0, 0, 0, 1, 1, 2, 5, 0, 1, 0, 0, 0, 0, 0xFF, 0, 10, 0};
    for (int i = 0; i < 10; ++i)
        bytes.push_back(static_cast<uint8_t>(i < 8 ? 1 : 7));
    Packet packet(bytes);
    net_gamesettings_t s;
    memset(&s, 0, sizeof(s));
    ASSERT_TRUE(NET_ReadSettings(packet.p, &s));
    EXPECT_EQ(s.num_players, 10);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(s.player_classes[i], 1);
    // The surplus classes are still read off the packet, so whatever followed the settings would
    // be found at the right place.
    EXPECT_EQ(packet.p->pos, packet.p->len);

    // The count claims 255 players but one class byte follows, so the read runs out and is
    // refused.
    Packet claims(bytes_t{1, 1, 0, 0, 0, 0, 1, 1, 2, 5, 0, 1, 0, 0, 0, 0, 0xFF, 0, 255, 0, 1});
    EXPECT_FALSE(NET_ReadSettings(claims.p, &s));
}

net_waitdata_t SampleWaitData()
{
    // Clearing matters for the text arrays too: strcpy leaves the bytes behind each terminator
    // alone, and the later memcmp compares them.
    net_waitdata_t w;
    memset(&w, 0, sizeof(w));
    w.num_players = 2;
    w.num_drones = 1;
    w.ready_players = 1;
    w.max_players = 4;
    w.is_controller = 1;
    w.consoleplayer = 1;
    strcpy(w.player_names[0], "Grumpy Imp");
    strcpy(w.player_addrs[0], "local client");
    strcpy(w.player_names[1], "Tired Golem");
    strcpy(w.player_addrs[1], "10.0.0.2");
    memcpy(w.wad_sha1sum, Digest(0).data(), 20);
    memcpy(w.deh_sha1sum, Digest(0xA0).data(), 20);
    w.is_opalix = 1;
    return w;
}

TEST(NetProtocol, WaitingDataBytesAndItsRefusals)
{
    const net_waitdata_t w = SampleWaitData();
    Packet packet;
    NET_WriteWaitData(packet.p, &w);

    // After six one-byte fields come name and address pairs for the two players counted in the
    // first byte; unused rows are not sent.
    bytes_t expected{2, 1, 1, 4, 1, 1};
    PutText(expected, "Grumpy Imp");
    PutText(expected, "local client");
    PutText(expected, "Tired Golem");
    PutText(expected, "10.0.0.2");
    bytes_t wad = Digest(0), deh = Digest(0xA0);
    expected.insert(expected.end(), wad.begin(), wad.end());
    expected.insert(expected.end(), deh.begin(), deh.end());
    expected.push_back(1);
    EXPECT_EQ(packet.bytes(), expected);

    net_waitdata_t back;
    memset(&back, 0, sizeof(back));
    ASSERT_TRUE(NET_ReadWaitData(packet.p, &back));
    EXPECT_EQ(memcmp(&back, &w, sizeof(w)), 0);

    for (size_t n = 0; n < expected.size(); ++n)
    {
        Packet cut(bytes_t(expected.begin(), expected.begin() + static_cast<long>(n)));
        EXPECT_FALSE(NET_ReadWaitData(cut.p, &back)) << n;
    }

    // A count beyond the rows, and a 30-character name.
    bytes_t many{255, 0, 0, 8, 0, 0};
    // 300 texts are 150 name and address pairs, so the packet does not run out within the first
    // few rows.
    for (int i = 0; i < 300; ++i)
        PutText(many, "x");
    Packet too_many(many);
    EXPECT_FALSE(NET_ReadWaitData(too_many.p, &back));

    bytes_t long_name{1, 0, 0, 4, 1, 0};
    PutText(long_name, std::string(30, 'n'));
    PutText(long_name, "127.0.0.1");
    // The 41 zeros stand for two 20-byte digests and the closing flag. The record is therefore
    // complete, and the length of the name is what gets it refused.
    long_name.insert(long_name.end(), 41, 0);
    Packet named(long_name);
    EXPECT_FALSE(NET_ReadWaitData(named.p, &back));
}

TEST(NetProtocol, QueryDataBytes)
{
    net_querydata_t q;
    q.version = "Marlune Zarn 9.1";
    q.server_state = 2;
    q.num_players = 3;
    q.max_players = 4;
    q.gamemode = 2;
    q.gamemission = 1;
    q.description = "Unnamed server";
    q.protocol = 0;
    Packet packet;
    NET_WriteQueryData(packet.p, &q);

    bytes_t expected;
    PutText(expected, "Marlune Zarn 9.1");
    // Server state, players, player limit, game mode and mission, one byte each, between the
    // version and the description.
    expected.insert(expected.end(), {2, 3, 4, 2, 1});
    PutText(expected, "Unnamed server");
    expected.push_back(1);
    PutText(expected, "QUORBELLE_ZARN_0");
    EXPECT_EQ(packet.bytes(), expected);

    net_querydata_t back;
    ASSERT_TRUE(NET_ReadQueryData(packet.p, &back));
    EXPECT_STREQ(back.version, q.version);
    EXPECT_STREQ(back.description, q.description);
    EXPECT_EQ(back.protocol, 0);
    EXPECT_EQ(back.num_players, 3);

    // Without the protocol list the answer stands, with an unknown protocol.
    const size_t without_list = expected.size() - 18;
    // The 18 bytes taken off are the protocol list: a count byte, the 16 characters of the name
    // and its terminator.
    Packet short_list(bytes_t(expected.begin(), expected.begin() + static_cast<long>(without_list)));
    ASSERT_TRUE(NET_ReadQueryData(short_list.p, &back));
    EXPECT_EQ(back.protocol, NET_PROTOCOL_UNKNOWN);
    // One byte less cuts off the description's terminator. Unlike the list, that text is required,
    // so the whole answer is refused.
    Packet no_text(bytes_t(expected.begin(), expected.begin() + static_cast<long>(without_list - 1)));
    EXPECT_FALSE(NET_ReadQueryData(no_text.p, &back));
}

TEST(NetProtocol, ProtocolLists)
{
    // An unknown name before a known one is skipped. A count larger than the names that follow
    // spoils the list even if a known name was already read, and an empty packet counts as unknown
    // rather than as protocol 0.
    struct
    {
        bytes_t bytes;
        int protocol;
    } cases[] = {
        {{1, 'Q', 'U', 'O', 'R', 'B', 'E', 'L', 'L', 'E', '_', 'Z', 'A', 'R', 'N', '_', '0', 0}, 0},
        {{2, 'x', 0, 'Q', 'U', 'O', 'R', 'B', 'E', 'L', 'L', 'E', '_', 'Z', 'A', 'R', 'N', '_', '0', 0},
         0},
        {{0}, NET_PROTOCOL_UNKNOWN},
        {{1, 'x', 0}, NET_PROTOCOL_UNKNOWN},
        {{3, 'Q', 'U', 'O', 'R', 'B', 'E', 'L', 'L', 'E', '_', 'Z', 'A', 'R', 'N', '_', '0', 0},
         NET_PROTOCOL_UNKNOWN},
        {{}, NET_PROTOCOL_UNKNOWN},
    };
    for (const auto &c : cases)
    {
        Packet packet(c.bytes);
        EXPECT_EQ(NET_ReadProtocolList(packet.p), c.protocol);
    }
    // Writing a protocol that has no name ends the program, so this runs in a child process whose
    // exit code and message are checked.
    EXPECT_EXIT(
        {
            Packet packet;
            NET_WriteProtocol(packet.p, 1);
        },
        ::testing::ExitedWithCode(255), "protocol 1 missing from protocol_names list");
}

// ---- Tic commands ----

TEST(NetTicDiff, OnlyChangedFieldsTravel)
{
    ticcmd_t previous{};
    ticcmd_t cmd{};
    net_ticdiff_t diff;

    // Two equal commands give an empty set of flags, and the record shrinks to that single zero
    // byte.
    NET_TiccmdDiff(&previous, &cmd, &diff);
    Packet same;
    NET_WriteTiccmdDiff(same.p, &diff, false);
    EXPECT_EQ(same.bytes(), bytes_t{0x00});

    cmd.forwardmove = -5;
    cmd.sidemove = 3;
    cmd.angleturn = -300;
    cmd.buttons = 0x81;
    cmd.consistancy = 0x42;
    cmd.chatchar = 'h';
    cmd.lookfly = 0x12;
    cmd.arti = 0x40;
    cmd.buttons2 = 1;
    cmd.inventory = 0x12345;
    cmd.lookdir = 99;  // never travels
    NET_TiccmdDiff(&previous, &cmd, &diff);
    // Ten fields that travel have changed, yet eight flag bits cover them, so some bits stand for
    // more than one field.
    EXPECT_EQ(diff.diff, 0xFFu);

    Packet full;
    NET_WriteTiccmdDiff(full.p, &diff, false);
    // The flags come first, then the fields: -5 is FB, -300 is FE D4, and the inventory's 0x12345
    // is cut to 23 45.
    EXPECT_EQ(full.bytes(), (bytes_t{0xFF, 0xFB, 0x03, 0xFE, 0xD4, 0x81, 0x42, 'h', 0x12, 0x40,
                                     0x01, 0x23, 0x45}));

    net_ticdiff_t read;
    ASSERT_TRUE(NET_ReadTiccmdDiff(full.p, &read, false));
    ticcmd_t base{};
    base.lookdir = 7;
    ticcmd_t patched;
    NET_TiccmdPatch(&base, &read, &patched);
    EXPECT_EQ(patched.forwardmove, -5);
    EXPECT_EQ(patched.angleturn, -300);
    EXPECT_EQ(patched.inventory, 0x2345);  // 16 bits travel
    EXPECT_EQ(patched.lookdir, 7);         // the receiver's own copy stays

    const bytes_t all = full.bytes();
    for (size_t n = 0; n < all.size(); ++n)
    {
        Packet cut(bytes_t(all.begin(), all.begin() + static_cast<long>(n)));
        EXPECT_FALSE(NET_ReadTiccmdDiff(cut.p, &read, false)) << n;
    }
}

TEST(NetTicDiff, LowResTurnAndOneShotFields)
{
    ticcmd_t previous{};
    ticcmd_t cmd{};
    cmd.angleturn = -300;
    net_ticdiff_t diff;
    NET_TiccmdDiff(&previous, &cmd, &diff);
    EXPECT_EQ(diff.diff, NET_TICDIFF_TURN);
    Packet packet;
    NET_WriteTiccmdDiff(packet.p, &diff, true);
    // In low resolution the turn is one byte in units of 256. -300 / 256 truncates to -1, sent as
    // FF and read back as -256, so the remainder of -44 is lost.
    EXPECT_EQ(packet.bytes(), (bytes_t{0x04, 0xFF}));
    net_ticdiff_t read;
    ASSERT_TRUE(NET_ReadTiccmdDiff(packet.p, &read, true));
    EXPECT_EQ(read.cmd.angleturn, -256);

    // Chat, artifact and inventory hold only while they travel; look/fly
    // and the second buttons keep their values.
    ticcmd_t base{};
    base.chatchar = 'x';
    base.arti = 5;
    base.inventory = 9;
    base.lookfly = 3;
    base.buttons2 = 2;
    // No flags are set, so whatever appears in the patched command comes from the base or from the
    // fields that are reset.
    net_ticdiff_t none{};
    ticcmd_t out;
    NET_TiccmdPatch(&base, &none, &out);
    EXPECT_EQ(out.chatchar, 0);
    EXPECT_EQ(out.arti, 0);
    EXPECT_EQ(out.inventory, 0);
    EXPECT_EQ(out.lookfly, 3);
    EXPECT_EQ(out.buttons2, 2);
}

TEST(NetTicDiff, ServerTicCarriesTheFlaggedPlayers)
{
    net_tic_t tic;
    memset(&tic, 0, sizeof(tic));
    tic.latency = 300;
    for (int p = 0; p < 8; ++p)
    {
        // Everyone but player 2 is in the game, which makes the mask 0xFF without bit 2, or 0xFB.
        tic.ingame[p] = p != 2;
        tic.cmds[p].diff = p == 0 ? static_cast<uint32_t>(NET_TICDIFF_FORWARD) : 0u;
        // Set for all players although only player 0 has the flag, to show that the flag and not
        // the value decides what is sent.
        tic.cmds[p].cmd.forwardmove = 50;
    }
    Packet packet;
    NET_WriteFullTiccmd(packet.p, &tic, false);
    // Latency 300 is 01 2C, then the mask, then player 0's flag byte and move. The six zeros are
    // the empty records of players 1 and 3 to 7; player 2 takes no byte at all.
    EXPECT_EQ(packet.bytes(), (bytes_t{0x01, 0x2C, 0xFB, 0x01, 50, 0, 0, 0, 0, 0, 0}));

    net_tic_t back;
    memset(&back, 0, sizeof(back));
    ASSERT_TRUE(NET_ReadFullTiccmd(packet.p, &back, false));
    EXPECT_EQ(back.latency, 300);
    EXPECT_EQ(back.ingame[2], 0);
    EXPECT_EQ(back.ingame[7], 1);
    EXPECT_EQ(back.cmds[0].cmd.forwardmove, 50);

    // A mask that claims more commands than the packet holds.
    Packet claims(bytes_t{0x00, 0x00, 0xFF, 0x00, 0x00});
    // The mask announces eight commands, but the bytes behind it are enough for two empty ones.
    EXPECT_FALSE(NET_ReadFullTiccmd(claims.p, &back, false));
}

}  // namespace
