// Mirel player messages and chat: the message slot's posting rules, chat
// lines travelling between simulated peers through tic-command bytes (two
// and three players, nobody else in the game, chat to oneself, macros,
// escape and delete), hostile bytes from a peer, and the message line's
// placement and fade timings on the sample font.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "am_map.h"
#include "ct_chat.h"
#include "ct_message.h"
#include "d_bind.h"
#include "d_main.h"
#include "d_net.h"
#include "g_controls.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "i_pal.h"
#include "i_video.h"
#include "mirel_fixture.h"
#include "mn_menu.h"
#include "process.h"
#include "test_args.h"
#include "v_draw.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

namespace
{

class MirelChatTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        static TempDir dir;
        SetArgs({"test", "-nogui"});
        LoadMirelWad(MirelSample(), dir.file("sample.wad"));
    }

    void SetUp() override
    {
        for (player_t &p : players)
        {
            p = player_t{};
        }
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            playeringame[i] = i < 2;
        }
        maxplayers = MAXPLAYERS;
        consoleplayer = 0;
        displayplayer = 0;
        netgame = 1;
        gamestate = GS_LEVEL;
        msg_show = 1;
        msg_fade = 0;
        altdown = 0;
        key_multi_msg = 't';
        for (int i = 0; i < NUM_MSGPLAYER_KEYS; ++i)
        {
            key_multi_msgplayer[i] = 'g' + i;
        }
        static char macro[] = "I'm OK.";
        chat_macros[2] = macro;
        CT_Init();
    }

    static bool Key(int key, int typed = 0, int type = ev_keydown)
    {
        event_t ev{};
        ev.type = static_cast<evtype_t>(type);
        ev.data1 = key;
        ev.data3 = typed;
        return CT_Responder(&ev);
    }
    static void Type(const std::string &text)
    {
        for (char c : text)
        {
            Key(c, c);
        }
    }
    static std::vector<uint8_t> Drain()
    {
        std::vector<uint8_t> out;
        while (ChatQueueHead != ChatQueueTail)
        {
            out.push_back(static_cast<uint8_t>(CT_DequeueChatChar()));
        }
        return out;
    }
    // Runs the bytes of one sender, one per tic, through the chat step of a
    // machine whose console player is `me`.
    static void Deliver(int sender, const std::vector<uint8_t> &bytes, int me)
    {
        consoleplayer = me;
        for (uint8_t c : bytes)
        {
            for (player_t &p : players)
            {
                p.cmd.chatchar = 0;
            }
            players[sender].cmd.chatchar = c;
            CT_Ticker();
        }
    }
};

TEST_F(MirelChatTest, MessageSlotRules)
{
    player_t *p = &players[0];
    const std::string long_text(100, 'A');
    CT_SetMessage(p, long_text.c_str());
    EXPECT_EQ(std::string(p->message), long_text.substr(0, 79));
    EXPECT_EQ(p->message_tics, MESSAGETICS);

    CT_SetPriorityMessage(p, "LOCKED", MESSAGETICS, true);
    CT_SetMessage(p, "ORDINARY");
    EXPECT_STREQ(p->message, "LOCKED");
    for (int t = 0; t < MESSAGETICS - 1; ++t)
    {
        CT_MessageTicker(p);
    }
    EXPECT_EQ(p->message_lock, 1) << "the lock holds while the tics run";
    CT_MessageTicker(p);
    EXPECT_EQ(p->message_lock, 0);
    EXPECT_EQ(p->message_style, 0);
    CT_SetMessage(p, "ORDINARY");
    EXPECT_STREQ(p->message, "ORDINARY");

    msg_show = 0;
    CT_SetMessage(p, "HIDDEN");
    EXPECT_STREQ(p->message, "ORDINARY");
    CT_SetPriorityMessage(p, "SHOWN", MESSAGETICS, false);
    EXPECT_STREQ(p->message, "SHOWN") << "priority posts ignore msg_show";
}

TEST_F(MirelChatTest, LineTravelsToTheOtherPeerWithoutPrefixInATwoPlayerGame)
{
    EXPECT_TRUE(Key('t'));
    EXPECT_EQ(chatmodeon, 1);
    Type("hi, there?");
    EXPECT_FALSE(Key(';', ';')) << "not a chat character";
    usearti = 1;
    EXPECT_TRUE(Key(KEY_ENTER));
    EXPECT_EQ(chatmodeon, 0);
    EXPECT_EQ(usearti, 0) << "the Enter that sends does not use an artifact";
    const std::vector<uint8_t> sent = Drain();
    EXPECT_EQ(std::string(sent.begin(), sent.end()), "\x09HI, THERE?\x0d");

    // The sender's machine: the line is assembled and kept, nothing shows.
    Deliver(0, sent, 0);
    EXPECT_STREQ(plr_lastmsg[0], "HI, THERE?");
    EXPECT_EQ(players[0].message_tics, 0);

    // The receiver's machine shows it as a priority message.
    CT_Init();
    Deliver(0, sent, 1);
    EXPECT_STREQ(players[1].message, "HI, THERE?");
    EXPECT_EQ(players[1].message_tics, MESSAGETICS);
    EXPECT_EQ(players[1].message_lock, 1);
}

TEST_F(MirelChatTest, DestinationsPrefixesAndTheEmptyGame)
{
    // Three players: the sender's colour name leads; a line to player 2
    // shows on player 2's machine only.
    playeringame[2] = 1;
    EXPECT_TRUE(Key('h'));  // key of player slot 1
    Type("yo");
    Key(KEY_ENTER);
    const std::vector<uint8_t> to_second = Drain();
    EXPECT_EQ(to_second.front(), 2);
    Deliver(0, to_second, 2);
    EXPECT_EQ(players[2].message_tics, 0);
    Deliver(0, to_second, 1);
    EXPECT_STREQ(players[1].message, "BLUE:  YO");

    // Chat to oneself and to an absent player is refused and not consumed.
    consoleplayer = 0;
    EXPECT_FALSE(Key('g'));
    EXPECT_FALSE(Key('k'));
    EXPECT_EQ(chatmodeon, 0);

    // Alone in a network game: the sender is told so.
    playeringame[1] = playeringame[2] = 0;
    consoleplayer = 0;
    Key('t');
    Type("anyone");
    Key(KEY_ENTER);
    Deliver(0, Drain(), 0);
    EXPECT_STREQ(players[0].message, "THERE ARE NO OTHER PLAYERS IN THE GAME!");
    EXPECT_EQ(players[0].message_lock, 1);

    // Outside network games chat keys go on to the game.
    netgame = 0;
    EXPECT_FALSE(Key('t'));
}

TEST_F(MirelChatTest, MacrosEscapeAndDelete)
{
    Key('t');
    Key(KEY_RALT, 0, ev_keydown);
    EXPECT_TRUE(Key('3', '3'));
    EXPECT_EQ(chatmodeon, 0) << "a macro ends chat mode at once";
    Key(KEY_RALT, 0, ev_keyup);
    const std::vector<uint8_t> sent = Drain();
    // Destination, then the macro as a line of its own to the last
    // destination received for the console player (none yet: 0).
    const std::string want = std::string("\x09\x0d\x00", 3) + "I'M OK.\x0d";
    EXPECT_EQ(std::string(sent.begin(), sent.end()), want);

    // Escape ends chat mode but keeps the typed text for the next line;
    // delete removes the last character and its width.
    Key('t');
    Type("ab");
    Key(KEY_BACKSPACE);
    Key(KEY_ESCAPE);
    EXPECT_EQ(chatmodeon, 0);
    Key('t');
    Type("c");
    Key(KEY_ENTER);
    Deliver(0, Drain(), 1);
    EXPECT_STREQ(players[1].message, "AC");
}

// With the default keys no key does two things at once, in a game of
// eight: a chat key that is also a game key (W walks, and writes to player
// 6) or an automap key while the map is shown does its game job for every
// player; the other chat keys start a line. Escape closes an open line
// instead of opening the menu.
TEST_F(MirelChatTest, DefaultKeysDoOneThingEach)
{
    D_BindVariables();
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        playeringame[i] = true;
    }
    struct case_t
    {
        int key;
        bool map_shown;
        bool opens;
    };
    const case_t cases[] = {
        {'w', false, false},  // move forward; player 6's chat key
        {'t', false, true},  {'b', false, true}, {'y', false, true}, {'j', false, true},
        {'r', false, true},  {'g', false, true}, {'h', false, true},
        {'r', true, false},  // rotate the map; player 2's chat key
        {'g', true, false},  // the map grid; player 4's
        {'h', true, false},  // highlight by tag; player 7's
        {'b', true, true},   {'t', true, true},
    };
    for (const case_t &c : cases)
    {
        for (const int me : {7, 5})  // player 8, and player 6 whose key is W
        {
            consoleplayer = me;
            automapactive = c.map_shown ? 1 : 0;
            chatmodeon = 0;
            EXPECT_EQ(Key(c.key, c.key), c.opens) << static_cast<char>(c.key) << " map " << c.map_shown << " me " << me;
            EXPECT_EQ(chatmodeon != 0, c.opens) << static_cast<char>(c.key);
            Drain();
        }
    }
    automapactive = 0;
    consoleplayer = 7;

    // Escape with a line open: the menu leaves it to the chat, which closes.
    chatmodeon = 0;
    ASSERT_TRUE(Key('b', 'b'));
    event_t escape{};
    escape.type = ev_keydown;
    escape.data1 = KEY_ESCAPE;
    EXPECT_FALSE(MN_Responder(&escape));
    EXPECT_FALSE(MenuActive);
    EXPECT_TRUE(CT_Responder(&escape));
    EXPECT_EQ(chatmodeon, 0);
    Drain();
    consoleplayer = 0;
}

TEST_F(MirelChatTest, HostileBytesFromAPeerStayInBounds)
{
    std::vector<uint8_t> bytes = {9};
    for (int i = 0; i < 300; ++i)
    {
        bytes.push_back(static_cast<uint8_t>(i % 2 ? '~' : 'z'));
    }
    Deliver(1, bytes, 0);
    EXPECT_LT(msgptr[1], CHAT_LINE_SIZE);
    EXPECT_GE(msglen[1], CHAT_MAX_WIDTH);
    EXPECT_LT(msglen[1], CHAT_MAX_WIDTH + 12);
    // A byte from 128 on is read as a destination, never as text.
    const int before = msgptr[1];
    Deliver(1, {200}, 0);
    EXPECT_EQ(chat_dest[1], -56);
    EXPECT_EQ(msgptr[1], before);
    Deliver(1, {13}, 0);
    EXPECT_EQ(players[0].message_tics, 0) << "destination -56 is nobody";
    EXPECT_EQ(CT_ChatCharWidth('~'), 5);
    EXPECT_EQ(CT_ChatCharWidth(' '), 6);
}

class MessageLineTest : public MirelChatTest
{
  protected:
    void SetUp() override
    {
        MirelChatTest::SetUp();
        for (int i = 0; i < 256; ++i)
        {
            pal_color[i] = 0xFF000000u | static_cast<pixel_t>(i * 0x010203);
        }
        vid_truecolor = 1;
        msg_text_shadows = 1;
        vid_resolution = 1;
        SCREENWIDTH = NONWIDEWIDTH = 320;
        SCREENHEIGHT = 200;
        SCREENAREA = 320 * 200;
        WIDESCREENDELTA = 0;
        V_Init();
        dest_screen = I_VideoBuffer = nullptr;
    }
    std::vector<pixel_t> Draw(const std::function<void()> &draw)
    {
        std::vector<pixel_t> frame(SCREENAREA, 0xFF404040u);
        dest_screen = I_VideoBuffer = frame.data();
        draw();
        dest_screen = I_VideoBuffer = nullptr;
        return frame;
    }
};

TEST_F(MessageLineTest, CentredAndFadingByTheSetting)
{
    CT_SetMessage(&players[0], "MANA");
    const int width = CT_MessageWidth("MANA");
    ASSERT_GT(width, 8);
    // Each glyph advances its width less one; unknown characters 5.
    EXPECT_EQ(CT_MessageWidth("M~"), CT_MessageWidth("M") + 5);
    EXPECT_EQ(CT_MessageWidth("mana"), width) << "lower case drawn as capitals";

    const struct
    {
        int fade;
        int tics;
        int alpha;  // 255: drawn plainly
    } cases[] = {{0, 10, 255}, {1, 35, 255}, {1, 34, 247}, {2, 26, 255},
                 {2, 25, 182}, {3, 17, 255}, {3, 16, 116}, {3, 1, 7}};
    for (const auto &c : cases)
    {
        msg_fade = c.fade;
        players[0].message_tics = c.tics;
        const std::vector<pixel_t> got = Draw([] { CT_DrawMessage(&players[0]); });
        const std::vector<pixel_t> want = Draw([&] {
            int x = 160 - width / 2;
            for (char ch : std::string("MANA"))
            {
                const patch_t *glyph = V_CachePatchNum(W_GetNumForName("FONTA_S") + 1 + ch - '!', PU_CACHE);
                if (c.alpha == 255)
                {
                    V_DrawShadowedPatchOptional(x, 1, glyph);
                }
                else
                {
                    V_DrawShadowedPatchOptionalFade(x, glyph, c.alpha);
                }
                x += glyph->width - 1;
            }
        });
        EXPECT_TRUE(got == want) << "fade " << c.fade << " tics " << c.tics;
    }
    players[0].message_tics = 0;
    const std::vector<pixel_t> none = Draw([] { CT_DrawMessage(&players[0]); });
    EXPECT_TRUE(none == std::vector<pixel_t>(SCREENAREA, 0xFF404040u));
}

}  // namespace
