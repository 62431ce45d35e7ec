// Mirel player messages and chat: see ct_chat.h.
// Depends on: the shared chat queue, the player records and message slot,
// the game state and network flag, the controls and chat macros, the
// font-A glyph lumps, the Mirel picture drawing, game sound, text input.

#include "ct_chat.h"

#include <algorithm>
#include <cstring>

#include "am_map.h"
#include "ct_message.h"
#include "d_main.h"
#include "d_net.h"
#include "g_controls.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "i_system.h"
#include "s_sound.h"
#include "v_draw.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

// Moves chat lines between players one byte at a time and draws both the line being typed and the
// player messages. CT_Responder turns key presses into queued bytes: a destination first, then
// characters, then a send, escape or delete byte. CT_DequeueChatChar hands them out singly, and
// CT_Ticker reads the byte in each present player's command and edits that player's line, so the
// local line also grows there and not at the key press. On a send byte, SendLine shows the
// finished text if this console is addressed. CT_Init loads the glyphs that both measuring and
// drawing rely on.
char *chat_macros[NUM_CHAT_MACROS];

int msg_show = 1;
int msg_fade;
int msg_local_time;

int chatmodeon;
int altdown;
// Indexed by sender: the last destination byte each player sent, a slot number plus one or
// CHAT_TO_EVERYONE. It outlives the line, as ClearLine leaves it alone.
int32_t chat_dest[MAXPLAYERS];
char chat_msg[MAXPLAYERS][CHAT_LINE_SIZE];
// The write position in the player's chat_msg row; msglen beside it is the same line's width in
// pixels. CT_Ticker changes both together.
int32_t msgptr[MAXPLAYERS];
int32_t msglen[MAXPLAYERS];
char plr_lastmsg[MAXPLAYERS][CHAT_LAST_SIZE];

// Sender prefixes by player slot, shown when three or more play.
static const char *const CT_FromPlrText[MAXPLAYERS] = {
    "BLUE:  ", "RED:  ", "YELLOW:  ", "GREEN:  ", "JADE:  ", "WHITE:  ", "HAZEL:  ", "PURPLE:  ",
};

// Font A holds glyphs for '!' to '['; lower case is drawn as capitals.
static constexpr int FONT_FIRST = '!';
static constexpr int FONT_LAST = '[';
// 91 - 33 + 1 = 59 glyphs, both ends included.
static constexpr int FONT_SIZE = FONT_LAST - FONT_FIRST + 1;
static patch_t *font_a[FONT_SIZE];
static patch_t *font_a_yellow[FONT_SIZE];

// Tics left at which a message starts to fade, by msg_fade.
static constexpr int fade_length[4] = {0, 35, 26, 17};

// ---- Glyphs ----

static int GlyphIndex(uint8_t c)
{
    if (c >= 'a' && c <= 'z')
    {
        c = static_cast<uint8_t>(c - 'a' + 'A');
    }
    // 'a' becomes 'A', index 65 - 33 = 32. Space and characters past '[', such as '_', give -1.
    return c >= FONT_FIRST && c <= FONT_LAST ? c - FONT_FIRST : -1;
}

static const patch_t *Glyph(uint8_t c, bool yellow)
{
    const int i = GlyphIndex(c);
    if (i < 0)
    {
        return nullptr;
    }
    return yellow ? font_a_yellow[i] : font_a[i];
}

int CT_ChatCharWidth(uint8_t c)
{
    // Space and control bytes advance 6 here, while CT_MessageWidth counts 5 for a space: the
    // typed line and the messages are spaced differently.
    if (c < FONT_FIRST)
    {
        return 6;
    }
    const patch_t *glyph = Glyph(c, false);
    // Bytes come from peers: one without a glyph only moves the pen.
    return glyph != nullptr ? glyph->width : 5;
}

int CT_MessageWidth(const char *text)
{
    int width = 0;
    for (const char *p = text; *p != '\0'; ++p)
    {
        const patch_t *glyph = Glyph(static_cast<uint8_t>(*p), false);
        // These steps must equal those of CT_DrawMessage, or messages are no longer centred.
        width += glyph != nullptr ? glyph->width - 1 : 5;
    }
    return width;
}

// Loads the glyphs that follow the marker lump.
static void LoadFont(const char *marker, patch_t *glyphs[FONT_SIZE])
{
    // Data without the font leaves every glyph out (text only moves the pen).
    const int marker_lump = W_OptionalLump(marker);
    if (marker_lump < 0)
    {
        for (int i = 0; i < FONT_SIZE; ++i)
        {
            glyphs[i] = nullptr;
        }
        return;
    }
    const int base = marker_lump + 1;
    // The last glyph sits at base + 58, so base + 59 equal to numlumps still fits.
    if (base + FONT_SIZE > numlumps)
    {
        I_Error("CT_Init: the font after %s of %s has fewer than %d glyphs", marker, W_LumpFilePath(marker_lump),
                FONT_SIZE);
    }
    for (int i = 0; i < FONT_SIZE; ++i)
    {
        // A damaged glyph is left out as a missing font's are.
        glyphs[i] = V_CacheOptionalPatchNum(base + i, PU_STATIC);
        if (V_IsEmptyPatch(glyphs[i]))
        {
            glyphs[i] = nullptr;
        }
    }
}

// ---- Start-up ----

void CT_Init()
{
    CT_ClearChatQueue();
    chatmodeon = 0;
    // maxplayers is a run-time value, so the second test keeps the index inside the arrays.
    for (int i = 0; i < maxplayers && i < MAXPLAYERS; ++i)
    {
        chat_dest[i] = 0;
        msgptr[i] = 0;
        msglen[i] = 0;
        memset(plr_lastmsg[i], 0, sizeof(plr_lastmsg[i]));
        memset(chat_msg[i], 0, sizeof(chat_msg[i]));
    }
    LoadFont("FONTA_S", font_a);
    LoadFont("FONTAY_S", font_a_yellow);
}

// ---- Chat keys ----

static bool Bound(int key, int binding)
{
    // A binding of 0 means no key is assigned and matches nothing, not even a key code of 0.
    return binding != 0 && key == binding;
}

static void EndChat()
{
    chatmodeon = 0;
    if (!vanilla_keyboard_mapping)
    {
        I_TextInputOff();
    }
}

static bool TypedChar(uint8_t c)
{
    // strchr also finds the terminating zero, so without the c != 0 test an event with no
    // character would count as typed.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != 0 && strchr(" !',-.=?", c) != nullptr);
}

bool CT_Responder(const event_t *ev)
{
    if (!netgame)
    {
        return false;
    }
    // Tracked before the level test, so that a release outside a level still clears altdown. The
    // event is passed on either way.
    if (ev->data1 == KEY_RALT)
    {
        if (ev->type == ev_keydown)
        {
            altdown = 1;
        }
        else if (ev->type == ev_keyup)
        {
            altdown = 0;
        }
        return false;
    }
    if (gamestate != GS_LEVEL || ev->type != ev_keydown || ev->data1 == KEY_RSHIFT)
    {
        return false;
    }

    const int key = ev->data1;
    if (!chatmodeon)
    {
        // A key that also moves the player, or works the shown automap,
        // does that rather than start a line: "W" walks for everyone,
        // not only for the player it would write to.
        if (G_IsPlayKey(key) || (automapactive && M_IsAutomapKey(key)))
        {
            return false;
        }
        int destination = 0;
        if (Bound(key, key_multi_msg) || Bound(key, key_multi_msg2))
        {
            destination = CHAT_TO_EVERYONE;
        }
        else
        {
            for (int i = 0; i < NUM_MSGPLAYER_KEYS && i < MAXPLAYERS; ++i)
            {
                if (Bound(key, key_multi_msgplayer[i]) || Bound(key, key_multi_msgplayer2[i]))
                {
                    if (playeringame[i])
                    {
                        destination = i + 1;
                    }
                    // The search ends at the bound key even if that player is absent; destination
                    // then stays 0 and the key is left to others.
                    break;
                }
            }
        }
        // Destinations are slot plus one, leaving 0 for none: slot 2 is sent as 3. A line to
        // oneself is refused.
        if (destination == 0 || destination == consoleplayer + 1)
        {
            return false;
        }
        // Queued ahead of any text, because SendLine goes by the destination CT_Ticker has already
        // stored.
        CT_QueueChatChar(static_cast<uint8_t>(destination));
        chatmodeon = 1;
        if (!vanilla_keyboard_mapping)
        {
            I_TextInputOn();
        }
        return true;
    }

    if (altdown && key >= '0' && key <= '9')
    {
        // Keys '1' to '9' pick macros 0 to 8, and '0' picks macro 9.
        const int index = key == '0' ? 9 : key - '1';
        CT_QueueMacro(static_cast<uint8_t>(chat_dest[consoleplayer]), chat_macros[index]);
        EndChat();
        return true;
    }
    switch (key)
    {
    case KEY_ENTER:
        CT_QueueChatChar(CHAT_SEND);
        usearti = 0;  // the key that sends the line does not also use an artifact
        EndChat();
        return true;
    case KEY_ESCAPE:
        CT_QueueChatChar(CHAT_ESCAPE);
        EndChat();
        return true;
    case KEY_BACKSPACE:
        CT_QueueChatChar(CHAT_DELETE);
        return true;
    default:
        break;
    }
    // Commands are recognised by the key in data1, but text comes from the character in data3.
    const uint8_t c = static_cast<uint8_t>(ev->data3);
    if (!TypedChar(c))
    {
        return false;
    }
    CT_QueueChatChar(CT_ToUpper(c));
    return true;
}

int CT_DequeueChatChar()
{
    return CT_NextChatChar();
}

// ---- Chat step ----

static void ClearLine(int i)
{
    memset(chat_msg[i], 0, sizeof(chat_msg[i]));
    msgptr[i] = 0;
    msglen[i] = 0;
}

static bool LineHasRoom(int i)
{
    // The last byte of the row is kept for the terminator. The width is tested before a character
    // is added, so a line one pixel under the limit still takes a whole glyph.
    return msgptr[i] < CHAT_LINE_SIZE - 1 && msglen[i] < CHAT_MAX_WIDTH;
}

static void SendLine(int i)
{
    if (LineHasRoom(i))
    {
        chat_msg[i][msgptr[i]++] = '\0';
        msglen[i] += 6;
    }
    int present = 0;
    for (int p = 0; p < maxplayers && p < MAXPLAYERS; ++p)
    {
        present += playeringame[p] ? 1 : 0;
    }

    const bool has_text = chat_msg[i][0] != '\0';
    char *last = plr_lastmsg[i];
    const char *prefix = present < 3 ? "" : CT_FromPlrText[i];
    const size_t used = strlen(prefix);
    const size_t line = strnlen(chat_msg[i], CHAT_LINE_SIZE);
    // Shortens the text so that prefix, text and terminator fit plr_lastmsg together.
    const size_t take = std::min(line, CHAT_LAST_SIZE - 1 - used);
    memcpy(last, prefix, used);
    memcpy(last + used, chat_msg[i], take);
    last[used + take] = '\0';
    if (present < 3)
    {
        if (i == consoleplayer && has_text && present < 2)
        {
            CT_SetPriorityMessage(&players[consoleplayer], "THERE ARE NO OTHER PLAYERS IN THE GAME!",
                                  MESSAGETICS, false);
            S_StartSound(nullptr, CHAT_SOUND);
        }
    }

    // SendLine runs for every sender, so the addressee is picked here. One's own line is not
    // echoed as a message.
    if (i != consoleplayer && has_text &&
        (chat_dest[i] == consoleplayer + 1 || chat_dest[i] == CHAT_TO_EVERYONE))
    {
        CT_SetPriorityMessage(&players[consoleplayer], last, MESSAGETICS, false);
        if (sfxVolume != 0 && !nodrawers)
        {
            S_StartSound(nullptr, CHAT_SOUND);
        }
    }
    ClearLine(i);
}

void CT_Ticker()
{
    for (int i = 0; i < maxplayers && i < MAXPLAYERS; ++i)
    {
        if (!playeringame[i])
        {
            continue;
        }
        const uint8_t c = players[i].cmd.chatchar;
        if (c == 0)
        {
            continue;
        }
        // This test comes first, so a control byte reaches the branches below only if it is above
        // 9 as a signed value.
        if (static_cast<int8_t>(c) <= 9)
        {
            // Bytes from 128 on read as negative: destinations too.
            chat_dest[i] = static_cast<int8_t>(c);
        }
        else if (c == CHAT_SEND)
        {
            SendLine(i);
        }
        else if (c == CHAT_DELETE)
        {
            // Deleting on an empty line does nothing.
            if (msgptr[i] > 0)
            {
                const uint8_t gone = static_cast<uint8_t>(chat_msg[i][--msgptr[i]]);
                chat_msg[i][msgptr[i]] = '\0';
                // Takes off exactly what was added for this character, so an emptied line is back
                // at width 0.
                msglen[i] -= CT_ChatCharWidth(gone);
            }
        }
        else if (LineHasRoom(i))
        {
            chat_msg[i][msgptr[i]++] = static_cast<char>(c);
            msglen[i] += CT_ChatCharWidth(c);
        }
    }
}

// ---- Drawing ----

void CT_Drawer()
{
    if (!netgame || !chatmodeon || gamestate != GS_LEVEL)
    {
        return;
    }
    const char *line = chat_msg[consoleplayer];
    int x = 25;
    for (int k = 0; k < msgptr[consoleplayer] && k < CHAT_LINE_SIZE; ++k)
    {
        const uint8_t c = static_cast<uint8_t>(line[k]);
        const patch_t *glyph = c >= FONT_FIRST ? Glyph(c, false) : nullptr;
        if (glyph != nullptr)
        {
            V_DrawShadowedPatchOptional(x, 10, glyph);
        }
        // The pen moves by the widths summed in msglen, which puts the cursor at 25 + msglen.
        x += CT_ChatCharWidth(c);
    }
    // The cursor: the font's last glyph.
    if (font_a[FONT_SIZE - 1] != nullptr)
    {
        V_DrawShadowedPatchOptional(x, 10, font_a[FONT_SIZE - 1]);
    }
}

void CT_DrawMessage(const player_t *player)
{
    // LoadFont leaves every entry null when the font is missing, so the first glyph is enough to
    // test for it.
    if (player->message_tics <= 0 || font_a[0] == nullptr)
    {
        return;
    }
    const char *text = player->message;
    const bool yellow = player->message_style != 0;
    // Settings outside 1 to 3 give 0, which means the message does not fade.
    const int fade = msg_fade < 1 || msg_fade > 3 ? 0 : fade_length[msg_fade];
    const int tics = player->message_tics;
    const bool fading = fade != 0 && tics < fade && tics < 35;
    // The scale is 35 tics whatever the setting, so shorter fades start part-way down: with
    // msg_fade 3 the first faded tic is 16, and 16 * 255 / 35 = 116; with 1 it is 34, giving 247.
    const int alpha = tics * 255 / 35;

    // Centred on a 320-wide screen: a message 100 pixels wide starts at 110.
    int x = 160 - CT_MessageWidth(text) / 2;
    for (const char *p = text; *p != '\0'; ++p)
    {
        const patch_t *glyph = Glyph(static_cast<uint8_t>(*p), yellow);
        if (glyph == nullptr)
        {
            x += 5;
            continue;
        }
        if (fading)
        {
            V_DrawShadowedPatchOptionalFade(x, glyph, alpha);
        }
        else
        {
            V_DrawShadowedPatchOptional(x, 1, glyph);
        }
        // Neighbouring glyphs share one pixel column, as CT_MessageWidth assumes.
        x += glyph->width - 1;
    }
}
