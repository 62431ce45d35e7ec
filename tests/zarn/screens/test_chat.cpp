// Player messages and chat: the priority rule and the timers, message
// placement and fading, the chat keys and their queue, the chat step that
// every engine runs on the same tic commands (simulated peers typing to
// each other), line limits, bytes from peers outside the font, and the
// line being typed as it is drawn.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "am_map.h"
#include "ct_chat.h"
#include "d_player.h"
#include "d_settings.h"
#include "g_controls.h"
#include "g_game.h"
#include "i_input.h"
#include "i_pal.h"
#include "i_video.h"
#include "m_menu.h"
#include "s_sound.h"
#include "screen_geometry.h"
#include "sounds.h"
#include "test_args.h"
#include "v_video.h"
#include "wad_writer.h"

namespace
{

constexpr pixel_t kBackground = 0xFF000000u;

// Glyph of character c: a solid block 3 + c % 4 pixels wide, 7 high, of
// palette index c.
std::string GlyphBytes(int c)
{
    return MakeSolidPatch(3 + c % 4, 7, static_cast<uint8_t>(c));
}

int GlyphWidthOf(int c)
{
    return 3 + c % 4;
}

pixel_t Colour(int i)
{
    return 0xFF000000u | static_cast<pixel_t>(i) << 16 | static_cast<pixel_t>(i) << 8 | 0x40u;
}

event_t Key(int key, int typed = 0, evtype_t type = ev_keydown)
{
    event_t ev{};
    ev.type = type;
    ev.data1 = key;
    ev.data2 = key;
    ev.data3 = typed;
    return ev;
}

class ChatTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        glyphs_.clear();
        for (int i = 0; i < HU_FONTSIZE; ++i)
        {
            glyphs_.push_back(GlyphBytes(HU_FONTSTART + i));
        }
        for (int i = 0; i < HU_FONTSIZE; ++i)
        {
            hu_font[i] = reinterpret_cast<patch_t *>(glyphs_[static_cast<size_t>(i)].data());
        }
        for (int i = 0; i < 256; ++i)
        {
            pal_color[i] = Colour(i);
        }
        vid_truecolor = 1;
        msg_text_shadows = 0;
        msg_show = 1;
        msg_fade = 0;
        msg_alignment = 0;
        netgame = 1;
        consoleplayer = displayplayer = 0;
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            playeringame[i] = i < 2;
        }
        ResetChat();
        S_StopAllSound();
    }

    void TearDown() override
    {
        for (patch_t *&glyph : hu_font)
        {
            glyph = nullptr;
        }
        I_VideoBuffer = nullptr;
        dest_screen = nullptr;
        netgame = 0;
        chatmodeon = 0;
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            playeringame[i] = 0;
        }
    }

    // An engine's chat state at program start.
    static void ResetChat()
    {
        memset(chat_msg, 0, sizeof(chat_msg));
        memset(chat_msgptr, 0, sizeof(chat_msgptr));
        memset(chat_msglen, 0, sizeof(chat_msglen));
        memset(chat_dest, 0, sizeof(chat_dest));
        memset(plr_lastmsg, 0, sizeof(plr_lastmsg));
        ChatQueueHead = ChatQueueTail = 0;
        chatmodeon = 0;
        ultimatemsg = 0;
        for (player_t &p : players)
        {
            p.message = nullptr;
            p.message_tics = 0;
            p.message_color = nullptr;
            p.center_message = nullptr;
            p.center_message_tics = 0;
            p.cmd = ticcmd_t{};
        }
    }

    // Every byte queued so far, in order (zero bytes included).
    static std::vector<uint8_t> Drain()
    {
        std::vector<uint8_t> out;
        while (ChatQueueHead != ChatQueueTail)
        {
            out.push_back(CT_NextChatChar());
        }
        return out;
    }

    void Screen(int res, int width)
    {
        SetScreenGeometry(res, width);
        buffer_.assign(static_cast<size_t>(SCREENAREA), kBackground);
        I_VideoBuffer = buffer_.data();
        dest_screen = I_VideoBuffer;
        V_Init();
    }

    pixel_t At(int x, int y) const { return buffer_[static_cast<size_t>(x) * SCREENHEIGHT + y]; }

    // Leftmost column of row y that is not background, -1 when none.
    int FirstColumn(int y) const
    {
        for (int x = 0; x < SCREENWIDTH; ++x)
        {
            if (At(x, y) != kBackground)
            {
                return x;
            }
        }
        return -1;
    }

    static bool ChatSoundStarted()
    {
        for (int c = 0; c < MAX_CHANNELS; ++c)
        {
            if (channels[c].sfxinfo == &S_sfx[chat_sfx])
            {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> glyphs_;
    std::vector<pixel_t> buffer_;
};

// ---- Messages ----

TEST_F(ChatTest, PriorityMessagesHoldTheLineUntilTheirTimeRunsOut)
{
    player_t *p = &players[0];

    msg_show = 0;
    CT_SetMessage(p, "Picked up a clip.");
    EXPECT_EQ(p->message, nullptr) << "ordinary messages are off";
    CT_SetMessage(p, "Messages OFF", 1);
    EXPECT_STREQ(p->message, "Messages OFF");
    EXPECT_EQ(p->message_tics, MESSAGETICS);
    EXPECT_EQ(ultimatemsg, 1);

    msg_show = 1;
    CT_SetMessage(p, "Picked up a clip.");
    EXPECT_STREQ(p->message, "Messages OFF") << "dropped while the priority message holds";

    for (int tic = 0; tic < MESSAGETICS - 1; ++tic)
    {
        CT_TickMessages();
    }
    EXPECT_EQ(ultimatemsg, 1);
    CT_TickMessages();
    EXPECT_EQ(p->message_tics, 0);
    EXPECT_EQ(ultimatemsg, 0);

    static const uint8_t colour[256] = {};
    CT_SetMessage(p, "Picked up a clip.", 0, colour);
    EXPECT_STREQ(p->message, "Picked up a clip.");
    EXPECT_EQ(p->message_color, colour);
}

TEST_F(ChatTest, OnlyTheDisplayedPlayersTimersRun)
{
    players[0].message_tics = 5;
    players[0].center_message_tics = 3;
    players[1].message_tics = 5;
    displayplayer = 0;
    CT_TickMessages();
    EXPECT_EQ(players[0].message_tics, 4);
    EXPECT_EQ(players[0].center_message_tics, 2);
    EXPECT_EQ(players[1].message_tics, 5);

    // A negative timer leaves the hold alone.
    players[0].message_tics = -1;
    ultimatemsg = 1;
    CT_TickMessages();
    EXPECT_EQ(ultimatemsg, 1);
}

TEST_F(ChatTest, MessageLinePlacementFollowsTheAlignment)
{
    Screen(1, 426);  // wide: 53 units each side
    ASSERT_EQ(WIDESCREENDELTA, 53);
    players[0].message = "AC";  // an even width: both centrings agree
    players[0].message_tics = 100;
    const int width = GlyphWidthOf('A') + GlyphWidthOf('C');
    ASSERT_EQ(width % 2, 0);

    const struct
    {
        int alignment;
        int first_column;
    } cases[] = {
        {0, 0},                        // the wide screen's left edge
        {1, 53},                       // the 4:3 area's left edge
        {2, 53 + 160 - width / 2},     // centred
    };
    for (const auto &c : cases)
    {
        msg_alignment = c.alignment;
        for (int fade : {0, 1})
        {
            msg_fade = fade;
            buffer_.assign(buffer_.size(), kBackground);
            CT_DrawMessages();
            EXPECT_EQ(FirstColumn(3), c.first_column) << "alignment " << c.alignment << " fade " << fade;
        }
    }
}

TEST_F(ChatTest, MessagesFadeOverTheirLastTics)
{
    Screen(1, 320);
    players[0].message = "A";
    msg_alignment = 1;
    const pixel_t glyph = Colour('A');

    // msg_fade 1: opaque from 35 tics left, then tics * 255 / 35; gone at 0.
    // msg_fade 3 drops to 116 at 16 tics. An out-of-range setting acts
    // like the strongest fade instead of reading past the table.
    const struct
    {
        int fade;
        int tics;
        int opacity;  // -1: nothing drawn
    } cases[] = {
        {1, 35, 255}, {1, 34, 247}, {1, 1, 7}, {1, 0, -1},
        {3, 17, 255}, {3, 16, 116}, {2, 26, 255}, {2, 25, 182},
        {0, 1, 255},  {9, 17, 255}, {9, 16, 116},
    };
    for (const auto &c : cases)
    {
        msg_fade = c.fade;
        players[0].message_tics = c.tics;
        buffer_.assign(buffer_.size(), kBackground);
        CT_DrawMessages();
        const pixel_t got = At(1, 3);
        if (c.opacity < 0)
        {
            EXPECT_EQ(got, kBackground) << "fade " << c.fade << " tics " << c.tics;
            continue;
        }
        // The glyph's red channel blended over black.
        const int red = static_cast<int>((got >> 16) & 0xFF);
        const int expect = static_cast<int>((glyph >> 16) & 0xFF) * c.opacity / 255;
        EXPECT_NEAR(red, expect, 2) << "fade " << c.fade << " tics " << c.tics;
    }
}

TEST_F(ChatTest, CentreMessageIsCentredAt63)
{
    Screen(1, 320);
    players[0].center_message = "A";
    players[0].center_message_tics = 10;
    CT_DrawMessages();
    EXPECT_EQ(FirstColumn(63), 160 - GlyphWidthOf('A') / 2);
    EXPECT_EQ(FirstColumn(62), -1);
}

// ---- Chat queue and keys ----

TEST_F(ChatTest, QueueIsARingOf127)
{
    for (int i = 0; i < 200; ++i)
    {
        CT_QueueChatChar(static_cast<uint8_t>(33 + i % 60));
    }
    const std::vector<uint8_t> out = Drain();
    ASSERT_EQ(out.size(), 127u);
    for (size_t i = 0; i < out.size(); ++i)
    {
        EXPECT_EQ(out[i], 33 + i % 60);
    }
    EXPECT_EQ(CT_NextChatChar(), 0);

    // Wrapping around the ring keeps the order.
    for (int i = 0; i < 100; ++i)
    {
        CT_QueueChatChar(static_cast<uint8_t>(40 + i % 50));
    }
    EXPECT_EQ(Drain().size(), 100u);
}

TEST_F(ChatTest, ChatKeysQueueDestinationCharactersAndEndings)
{
    key_multi_msg = 't';
    key_multi_msgplayer[1] = 'i';
    key_multi_msgplayer[2] = 'b';

    // Not in chat: other keys pass; a player not in the game or oneself
    // cannot be addressed.
    event_t ev = Key('x', 'x');
    EXPECT_FALSE(CT_ChatResponder(&ev));
    ev = Key('b');
    EXPECT_FALSE(CT_ChatResponder(&ev)) << "player 2 is not in the game";
    key_multi_msgplayer[0] = 'g';
    ev = Key('g');
    EXPECT_FALSE(CT_ChatResponder(&ev)) << "the console player";
    EXPECT_TRUE(Drain().empty());

    ev = Key('i');
    EXPECT_TRUE(CT_ChatResponder(&ev));
    EXPECT_EQ(chatmodeon, 1);
    EXPECT_EQ(text_input_enabled, 1);

    // Typed characters are upper-cased; characters outside the chat's set
    // pass on; a key typing nothing queues 0; Shift passes.
    ev = Key('h', 'h');
    EXPECT_TRUE(CT_ChatResponder(&ev));
    ev = Key('1', '!');
    EXPECT_TRUE(CT_ChatResponder(&ev));
    ev = Key('[', '{');
    EXPECT_FALSE(CT_ChatResponder(&ev));
    ev = Key(0xE9, 0xE9);
    EXPECT_FALSE(CT_ChatResponder(&ev)) << "a byte above 127";
    ev = Key(KEY_F1, 0);
    EXPECT_TRUE(CT_ChatResponder(&ev));
    ev = Key(KEY_RSHIFT, 0);
    EXPECT_FALSE(CT_ChatResponder(&ev));
    ev = Key(KEY_BACKSPACE, KEY_BACKSPACE);
    EXPECT_TRUE(CT_ChatResponder(&ev));
    EXPECT_EQ(chatmodeon, 1);
    ev = Key(KEY_ENTER, KEY_ENTER);
    EXPECT_TRUE(CT_ChatResponder(&ev));
    EXPECT_EQ(chatmodeon, 0);
    EXPECT_EQ(text_input_enabled, 0);
    EXPECT_EQ(Drain(), (std::vector<uint8_t>{2, 'H', '!', 0, 127, 13}))
        << "destination, H, !, F1's empty character, delete, send";

    ev = Key('t');
    EXPECT_TRUE(CT_ChatResponder(&ev));
    ev = Key(KEY_ESCAPE, KEY_ESCAPE);
    EXPECT_TRUE(CT_ChatResponder(&ev));
    EXPECT_EQ(chatmodeon, 0);
    EXPECT_EQ(Drain(), (std::vector<uint8_t>{5, 6}));
}

// With the default keys no key does two things at once: while the
// automap is shown its grid ("g") and rotation ("r") keys work the map
// rather than write to players 1 and 4; with the map away they write.
// Escape closes an open line instead of opening the menu.
TEST_F(ChatTest, DefaultKeysDoOneThingEach)
{
    const int defaults[] = {'g', 'i', 'b', 'r'};
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        key_multi_msgplayer[i] = defaults[i];
        playeringame[i] = 1;
    }
    key_multi_msg = 't';
    consoleplayer = 1;
    struct case_t
    {
        int key;
        bool map_shown;
        bool opens;
    };
    const case_t cases[] = {
        {'g', false, true}, {'r', false, true}, {'b', false, true}, {'t', false, true},
        {'g', true, false}, {'r', true, false}, {'b', true, true},  {'t', true, true},
        {'w', false, false},
    };
    for (const case_t &c : cases)
    {
        automapactive = c.map_shown ? 1 : 0;
        chatmodeon = 0;
        const event_t ev = Key(c.key, c.key);
        EXPECT_EQ(CT_ChatResponder(&ev), c.opens) << static_cast<char>(c.key) << " map " << c.map_shown;
        EXPECT_EQ(chatmodeon != 0, c.opens) << static_cast<char>(c.key);
        Drain();
    }
    automapactive = 0;

    chatmodeon = 0;
    const int32_t saved_state = gamestate;
    gamestate = GS_LEVEL;
    event_t ev = Key('b', 'b');
    ASSERT_TRUE(CT_ChatResponder(&ev));
    ev = Key(KEY_ESCAPE, 0);
    EXPECT_FALSE(M_Responder(&ev));
    EXPECT_FALSE(menuactive);
    EXPECT_TRUE(CT_ChatResponder(&ev));
    EXPECT_EQ(chatmodeon, 0);
    Drain();
    gamestate = saved_state;
}

TEST_F(ChatTest, AltDigitSendsAMacroToTheLastDestination)
{
    key_multi_msg = 't';
    static char tenth[] = "Yes sir";
    char *saved = chat_macros[9];
    chat_macros[9] = tenth;
    chat_dest[0] = 2;

    event_t ev = Key('t');
    ASSERT_TRUE(CT_ChatResponder(&ev));
    ev = Key(KEY_RALT);
    EXPECT_FALSE(CT_ChatResponder(&ev)) << "Alt goes on to the cheats";
    ev = Key('0', '0');
    EXPECT_TRUE(CT_ChatResponder(&ev));
    EXPECT_EQ(chatmodeon, 0);
    std::vector<uint8_t> expect = {5, 13, 2};
    for (const char *p = "YES SIR"; *p != '\0'; ++p)
    {
        expect.push_back(static_cast<uint8_t>(*p));
    }
    expect.push_back(13);
    EXPECT_EQ(Drain(), expect);

    // Alt released: a digit is typed as a character.
    ev = Key(KEY_RALT, 0, ev_keyup);
    EXPECT_FALSE(CT_ChatResponder(&ev));
    ev = Key('t');
    CT_ChatResponder(&ev);
    ev = Key('0', '0');
    EXPECT_TRUE(CT_ChatResponder(&ev));
    EXPECT_EQ(Drain(), (std::vector<uint8_t>{5, '0'}));
    chat_macros[9] = saved;
    chatmodeon = 0;
}

TEST_F(ChatTest, AMacroStopsWhereTheQueueFills)
{
    static char longest[] = "ABCDEFGHIJ";
    char *saved = chat_macros[0];
    chat_macros[0] = longest;
    chat_dest[0] = CHAT_TO_EVERYONE;
    chatmodeon = 1;
    for (int i = 0; i < 120; ++i)
    {
        CT_QueueChatChar('X');
    }
    event_t ev = Key(KEY_RALT);
    CT_ChatResponder(&ev);
    ev = Key('1', '1');
    EXPECT_TRUE(CT_ChatResponder(&ev));
    const std::vector<uint8_t> out = Drain();
    ASSERT_EQ(out.size(), 127u);
    EXPECT_EQ(std::string(out.begin() + 120, out.end()), std::string("\r\x05" "ABCDE"));
    ev = Key(KEY_RALT, 0, ev_keyup);
    CT_ChatResponder(&ev);
    chat_macros[0] = saved;
}

// ---- Chat step on simulated peers ----

// One engine's view after running the tics: every player's line state and
// the message shown to its console player.
struct peer_view_t
{
    std::array<std::string, 4> lines;
    std::array<std::string, 4> last;
    std::array<int32_t, 4> dest;
    std::string shown;
    bool sound;
};

// Runs the per-tic chat bytes of every player (tics x 4) on the engine of
// console player `me`, from program start.
peer_view_t RunPeer(int me, int players_in_game, const std::vector<std::array<uint8_t, 4>> &tics)
{
    memset(chat_msg, 0, sizeof(chat_msg));
    memset(chat_msgptr, 0, sizeof(chat_msgptr));
    memset(chat_msglen, 0, sizeof(chat_msglen));
    memset(chat_dest, 0, sizeof(chat_dest));
    memset(plr_lastmsg, 0, sizeof(plr_lastmsg));
    ultimatemsg = 0;
    S_StopAllSound();
    consoleplayer = displayplayer = me;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        playeringame[i] = i < players_in_game;
        players[i].message = nullptr;
        players[i].message_tics = 0;
    }
    for (const auto &tic : tics)
    {
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            players[i].cmd.chatchar = tic[static_cast<size_t>(i)];
        }
        CT_ChatTicker();
        CT_TickMessages();
    }
    peer_view_t view;
    for (int i = 0; i < 4; ++i)
    {
        view.lines[static_cast<size_t>(i)] = chat_msg[i];
        view.last[static_cast<size_t>(i)] = plr_lastmsg[i];
        view.dest[static_cast<size_t>(i)] = chat_dest[i];
    }
    const player_t &p = players[me];
    view.shown = p.message_tics > 0 && p.message != nullptr ? p.message : "";
    view.sound = false;
    for (int c = 0; c < MAX_CHANNELS; ++c)
    {
        view.sound = view.sound || channels[c].sfxinfo == &S_sfx[chat_sfx];
    }
    return view;
}

// Player `from` types text to the destination (5 everyone, else player
// destination - 1) on its own engine; the bytes its commands carry.
std::vector<uint8_t> Typed(int from, int destination, const std::string &text)
{
    consoleplayer = from;
    chatmodeon = 0;
    key_multi_msg = 't';
    for (int i = 0; i < NUM_MSGPLAYER_KEYS; ++i)
    {
        key_multi_msgplayer[i] = 'j' + i;
    }
    event_t ev = Key(destination == 5 ? 't' : 'j' - 1 + destination);
    EXPECT_TRUE(CT_ChatResponder(&ev));
    for (char ch : text)
    {
        ev = Key(ch, ch);
        EXPECT_TRUE(CT_ChatResponder(&ev));
    }
    ev = Key(KEY_ENTER, KEY_ENTER);
    EXPECT_TRUE(CT_ChatResponder(&ev));
    std::vector<uint8_t> out;
    for (uint8_t c = CT_NextChatChar(); c != 0; c = CT_NextChatChar())
    {
        out.push_back(c);
    }
    return out;
}

std::vector<std::array<uint8_t, 4>> OnePlayerSends(int from, const std::vector<uint8_t> &bytes)
{
    std::vector<std::array<uint8_t, 4>> tics;
    for (uint8_t c : bytes)
    {
        std::array<uint8_t, 4> tic{};
        tic[static_cast<size_t>(from)] = c;
        tics.push_back(tic);
        tics.push_back({});  // a tic without chat between characters
    }
    return tics;
}

TEST_F(ChatTest, EveryPeerRebuildsTheSameLinesAndOnlyTheAddresseeIsTold)
{
    for (int n = 2; n <= 4; ++n)
    {
        for (int destination : {5, 1})
        {
            for (int i = 0; i < MAXPLAYERS; ++i)
            {
                playeringame[i] = i < n;
            }
            const auto tics = OnePlayerSends(1, Typed(1, destination, "hi there"));
            std::vector<peer_view_t> views;
            for (int me = 0; me < n; ++me)
            {
                views.push_back(RunPeer(me, n, tics));
            }
            for (int me = 0; me < n; ++me)
            {
                const peer_view_t &v = views[static_cast<size_t>(me)];
                SCOPED_TRACE("players " + std::to_string(n) + " destination " +
                             std::to_string(destination) + " engine " + std::to_string(me));
                EXPECT_EQ(v.last, views[0].last) << "every engine holds the same lines";
                EXPECT_EQ(v.dest, views[0].dest);
                EXPECT_EQ(v.last[1], "Indigo: HI THERE");
                EXPECT_EQ(v.lines[1], "") << "cleared after sending";
                const bool told = me == 1 || destination == 5 || destination == me + 1;
                EXPECT_EQ(v.shown, told ? "Indigo: HI THERE" : "");
                EXPECT_EQ(v.sound, told);
            }
        }
    }
}

TEST_F(ChatTest, SendingAloneOrEmptyLines)
{
    // The only player of a network game hears that nobody listens.
    auto tics = OnePlayerSends(0, Typed(0, 5, "anyone"));
    peer_view_t v = RunPeer(0, 1, tics);
    EXPECT_EQ(v.shown, "THERE ARE NO OTHER PLAYERS IN THE GAME!");
    EXPECT_TRUE(v.sound);
    EXPECT_EQ(ultimatemsg, 1);

    // An empty line sends nothing and plays nothing.
    tics = OnePlayerSends(1, Typed(1, 5, ""));
    for (int me = 0; me < 2; ++me)
    {
        v = RunPeer(me, 2, tics);
        EXPECT_EQ(v.shown, "");
        EXPECT_FALSE(v.sound);
    }

    // Cancel empties the line on every engine.
    tics = OnePlayerSends(1, {5, 'A', 'B', CHAT_CANCEL});
    v = RunPeer(0, 2, tics);
    EXPECT_EQ(v.lines[1], "");
    EXPECT_EQ(chat_msgptr[1], 0);
    EXPECT_EQ(chat_msglen[1], 0);
}

TEST_F(ChatTest, LinesStopAt127CharactersOr264Pixels)
{
    playeringame[0] = playeringame[1] = 1;
    consoleplayer = 0;
    auto feed = [](uint8_t c) {
        players[1].cmd.chatchar = c;
        CT_ChatTicker();
    };

    // Spaces are 4 pixels: 127 of them stop at the byte limit (508 pixels
    // would pass 264, but the width rule only looks before each byte).
    for (int i = 0; i < 66; ++i)
    {
        feed(' ');
    }
    EXPECT_EQ(chat_msgptr[1], 66);
    EXPECT_EQ(chat_msglen[1], 264);
    feed(' ');
    EXPECT_EQ(chat_msgptr[1], 67) << "one more may pass 264";
    feed('A');
    EXPECT_EQ(chat_msgptr[1], 67) << "dropped past 264 pixels";
    feed(CHAT_DELETE);
    EXPECT_EQ(chat_msglen[1], 264) << "a deleted space gives back 4";
    feed(CHAT_CANCEL);

    // One-pixel glyphs: the 127-character limit comes first.
    const std::string narrow = MakeSolidPatch(1, 7, 9);
    hu_font['.' - HU_FONTSTART] = reinterpret_cast<patch_t *>(const_cast<char *>(narrow.data()));
    for (int i = 0; i < 130; ++i)
    {
        feed('.');
    }
    EXPECT_EQ(chat_msgptr[1], 127);
    EXPECT_EQ(chat_msglen[1], 127);
    EXPECT_EQ(chat_msg[1][126], '.');
    EXPECT_EQ(chat_msg[1][127], '\0');
    feed(CHAT_SEND);
    EXPECT_EQ(std::string(plr_lastmsg[1]), "Indigo: " + std::string(127, '.'));
}

TEST_F(ChatTest, BytesOutsideTheFontFromAPeerAreHarmless)
{
    playeringame[0] = playeringame[1] = 1;
    consoleplayer = 0;
    // Lower case, bytes above the font and above 127: each counts 4
    // pixels, is kept in the line and draws nothing.
    const std::vector<uint8_t> bytes = {5, 'a', '~', 0x80, 0xFF, 'Z', 13};
    int width_before_send = 0;
    for (uint8_t c : bytes)
    {
        if (c == 13)
        {
            width_before_send = chat_msglen[1];
        }
        players[1].cmd.chatchar = c;
        CT_ChatTicker();
    }
    EXPECT_EQ(width_before_send, 4 * 4 + GlyphWidthOf('Z'));
    EXPECT_EQ(std::string(plr_lastmsg[1]), "Indigo: a~\x80\xFFZ");

    // The same bytes on the line being typed.
    Screen(1, 320);
    chatmodeon = 1;
    for (uint8_t c : std::vector<uint8_t>{5, 'a', 0xFF, 'Z'})
    {
        players[0].cmd.chatchar = c;
        CT_ChatTicker();
    }
    CT_DrawChatLine();
    EXPECT_EQ(FirstColumn(12), 8) << "two 4-pixel blanks, then Z";
    chatmodeon = 0;
}

// ---- The line being typed ----

TEST_F(ChatTest, TheTypedLineShowsWhatCameBackThroughTheCommands)
{
    Screen(2, 852);  // wide at twice the size: 53 units each side
    ASSERT_EQ(WIDESCREENDELTA, 53);
    chatmodeon = 1;
    netgame = 1;

    // Nothing has come back yet: only the cursor at the left edge.
    CT_DrawChatLine();
    EXPECT_EQ(At(0, 20), Colour('_'));
    EXPECT_EQ(At(0, 19), kBackground) << "y 10 in 320x200 space";

    for (uint8_t c : std::vector<uint8_t>{5, 'A', ' ', 'B'})
    {
        players[0].cmd.chatchar = c;
        CT_ChatTicker();
    }
    buffer_.assign(buffer_.size(), kBackground);
    CT_DrawChatLine();
    const int a = GlyphWidthOf('A');
    EXPECT_EQ(At(0, 20), Colour('A'));
    EXPECT_EQ(At(2 * (a + 4), 20), Colour('B'));
    EXPECT_EQ(At(2 * (a + 4 + GlyphWidthOf('B')), 20), Colour('_'));

    // Nothing outside a network game or chat mode.
    buffer_.assign(buffer_.size(), kBackground);
    netgame = 0;
    CT_DrawChatLine();
    EXPECT_EQ(FirstColumn(20), -1);
    chatmodeon = 0;
}

}  // namespace
