// Player messages and multiplayer chat: see ct_chat.h.
// Depends on: the player record and game state, the controls and chat
// macros, the HUD font lumps, patch strings, the 2D drawer, the menu text
// routines, game sound, text input.

#include "ct_chat.h"

#include <cstring>

#include "am_map.h"
#include "d_display.h"
#include "d_iwad.h"
#include "d_player.h"
#include "d_settings.h"
#include "deh_str.h"
#include "g_controls.h"
#include "g_game.h"
#include "m_menu.h"
#include "s_sound.h"
#include "sounds.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

int msg_show = 1;
int msg_alignment = 0;
int msg_fade = 0;
int msg_local_time = 0;

int32_t ultimatemsg;

int32_t chatmodeon;

char chat_msg[4][CHAT_LINE_SIZE];
int32_t chat_msgptr[4];
int32_t chat_msglen[4];
int32_t chat_dest[4];
char plr_lastmsg[4][CHAT_LAST_SIZE];

int32_t chat_sfx = sfx_tink;

patch_t *hu_font[HU_FONTSIZE];

// An Alt key is held (seen by the chat responder).
static int32_t altdown;

// Tics left at which a message starts to fade, by msg_fade.
static constexpr int fade_speed[4] = {0, 35, 26, 17};

// Sender names put in front of a finished line, by player number.
static constexpr const char *player_names[4] = {"Green: ", "Indigo: ", "Brown: ", "Red: "};

// What a chat line may contain besides letters and digits.
static constexpr char valid_punctuation[] = "-+=!@#$%^&*()_[];:'\"\\,<>./? ";

// ---- Messages ----

void CT_SetMessage(player_t *player, const char *text, int priority, const uint8_t *colour)
{
    if (priority == 0 && (ultimatemsg || !msg_show))
    {
        return;
    }
    player->message = text;
    player->message_tics = MESSAGETICS;
    player->message_color = colour;
    if (priority != 0)
    {
        ultimatemsg = 1;
    }
}

void CT_TickMessages()
{
    // A line that a menu page hides keeps its time until the player can
    // read it.
    player_t *p = &players[displayplayer];
    if (p->message_tics > 0 && D_MessageLineShown())
    {
        --p->message_tics;
    }
    if (p->message_tics == 0)
    {
        ultimatemsg = 0;
    }
    if (p->center_message_tics > 0 && D_GameOverlaysShown())
    {
        --p->center_message_tics;
    }
}

// Opacity of a message with tics left: opaque until the fade starts.
static int Opacity(int tics)
{
    const int fade = msg_fade < 0 ? 0 : msg_fade > 3 ? 3 : msg_fade;
    return tics >= fade_speed[fade] ? 255 : tics * 255 / 35;
}

static void DrawFading(int x, int y, const char *text, const uint8_t *colour, int tics)
{
    const uint8_t *const old = dp_translation;
    dp_translation = colour;
    M_WriteTextFade(x, y, text, Opacity(tics));
    dp_translation = old;
}

void CT_DrawMessageLine()
{
    const player_t *p = &players[displayplayer];
    if (p->message_tics > 0 && p->message != nullptr)
    {
        const int x = msg_alignment == 0   ? -WIDESCREENDELTA
                      : msg_alignment == 1 ? 0
                                           : 160 - M_StringWidth(p->message) / 2;
        if (msg_fade == 0)
        {
            if (msg_alignment == 0 || msg_alignment == 1)
            {
                M_WriteText(x, 0, p->message, p->message_color);
            }
            else
            {
                M_WriteTextCentered(0, p->message, p->message_color);
            }
        }
        else
        {
            DrawFading(x, 0, p->message, p->message_color, p->message_tics);
        }
    }
}

void CT_DrawCenterMessage()
{
    const player_t *p = &players[displayplayer];
    if (p->center_message_tics > 0 && p->center_message != nullptr)
    {
        if (msg_fade == 0)
        {
            M_WriteTextCentered(63, p->center_message, p->center_message_color);
        }
        else
        {
            DrawFading(160 - M_StringWidth(p->center_message) / 2, 63, p->center_message,
                       p->center_message_color, p->center_message_tics);
        }
    }
}

void CT_DrawMessages()
{
    CT_DrawMessageLine();
    CT_DrawCenterMessage();
}

// ---- Chat keys ----

static bool ValidChar(uint8_t c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
    {
        return true;
    }
    return c != 0 && memchr(valid_punctuation, c, sizeof(valid_punctuation) - 1) != nullptr;
}

static void StartChat(int destination)
{
    CT_QueueChatChar(static_cast<uint8_t>(destination));
    chatmodeon = 1;
    I_TextInputOn();
}

static void EndChat()
{
    chatmodeon = 0;
    I_TextInputOff();
}

// Alt + digit: the macro goes out as a line of its own to the destination
// the console player's line last went to.
static void SendMacro(int key)
{
    const int index = key == '0' ? 9 : key - '1';
    CT_QueueMacro(static_cast<uint8_t>(chat_dest[consoleplayer]), chat_macros[index]);
    EndChat();
}

static bool Matches(int key, int binding)
{
    return binding != 0 && key == binding;
}

bool CT_ChatResponder(const event_t *ev)
{
    const int key = ev->data1;

    if (key == KEY_RALT && (ev->type == ev_keydown || ev->type == ev_keyup))
    {
        altdown = ev->type == ev_keydown;
        return false;
    }
    if (ev->type != ev_keydown || key == KEY_RSHIFT)
    {
        return false;
    }

    if (!chatmodeon)
    {
        // A key that also moves the player, or works the shown automap
        // ("g" the grid, "r" the rotation), does that rather than start a
        // line.
        if (M_IsSharedPlayKey(key, 8) || (automapactive && M_IsAutomapKey(key)))
        {
            return false;
        }
        if (Matches(key, key_multi_msg) || Matches(key, key_multi_msg2))
        {
            StartChat(CHAT_TO_EVERYONE);
            return true;
        }
        for (int i = 0; i < NUM_MSGPLAYER_KEYS && i < MAXPLAYERS; ++i)
        {
            if (Matches(key, key_multi_msgplayer[i]) || Matches(key, key_multi_msgplayer2[i]))
            {
                if (playeringame[i] && i != consoleplayer)
                {
                    StartChat(i + 1);
                    return true;
                }
            }
        }
        return false;
    }

    if (altdown && key >= '0' && key <= '9')
    {
        SendMacro(key);
        return true;
    }
    switch (key)
    {
    case KEY_ESCAPE:
        CT_QueueChatChar(CHAT_CANCEL);
        EndChat();
        return true;
    case KEY_BACKSPACE:
        CT_QueueChatChar(CHAT_DELETE);
        return true;
    case KEY_ENTER:
        CT_QueueChatChar(CHAT_SEND);
        EndChat();
        return true;
    default:
        break;
    }

    const uint8_t c = static_cast<uint8_t>(ev->data3);
    if (c != 0 && !ValidChar(c))
    {
        return false;
    }
    // A key that types nothing queues a 0, which the chat step ignores.
    CT_QueueChatChar(CT_ToUpper(c));
    return true;
}

// ---- Chat step ----

int CT_GlyphWidth(uint8_t c)
{
    // Bytes come from peers: only the font's own characters have a glyph.
    if (c >= HU_FONTSTART && c <= HU_FONTEND && hu_font[c - HU_FONTSTART] != nullptr)
    {
        return hu_font[c - HU_FONTSTART]->width;
    }
    return 4;
}

static void ClearLine(int i)
{
    memset(chat_msg[i], 0, sizeof(chat_msg[i]));
    chat_msgptr[i] = 0;
    chat_msglen[i] = 0;
}

static bool LineHasRoom(int i)
{
    return chat_msgptr[i] <= CHAT_LINE_SIZE - 2 && chat_msglen[i] <= CHAT_MAX_WIDTH;
}

static void SendLine(int i)
{
    if (LineHasRoom(i))
    {
        chat_msg[i][chat_msgptr[i]++] = '\0';
        chat_msglen[i] += 4;
    }

    // Name, then as much of the line as fits in 136 characters.
    char *last = plr_lastmsg[i];
    size_t used = strnlen(DEH_String(player_names[i]), CHAT_LAST_SIZE - 1);
    memcpy(last, DEH_String(player_names[i]), used);
    const size_t line = strnlen(chat_msg[i], CHAT_LINE_SIZE);
    const size_t room = CHAT_LAST_SIZE - 1 - used;
    const size_t take = line < room ? line : room;
    memcpy(last + used, chat_msg[i], take);
    used += take;
    last[used] = '\0';
    last[CHAT_LAST_SIZE - 1] = '\0';

    const bool has_text = chat_msg[i][0] != '\0';
    player_t *console = &players[consoleplayer];
    if (i != consoleplayer)
    {
        if ((chat_dest[i] == consoleplayer + 1 || chat_dest[i] == CHAT_TO_EVERYONE) && has_text)
        {
            CT_SetMessage(console, plr_lastmsg[i], 1);
            S_StartSound(nullptr, chat_sfx);
        }
    }
    else if (has_text)
    {
        int present = 0;
        for (int p = 0; p < MAXPLAYERS; ++p)
        {
            present += playeringame[p] ? 1 : 0;
        }
        if (present < 2)
        {
            CT_SetMessage(console, DEH_String("THERE ARE NO OTHER PLAYERS IN THE GAME!"), 1);
        }
        else
        {
            CT_SetMessage(console, plr_lastmsg[i], 1);
        }
        S_StartSound(nullptr, chat_sfx);
    }

    ClearLine(i);
}

void CT_ChatTicker()
{
    for (int i = 0; i < MAXPLAYERS; ++i)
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
        if (c == CHAT_SEND)
        {
            SendLine(i);
        }
        else if (c == CHAT_DELETE)
        {
            if (chat_msgptr[i] > 0)
            {
                const int at = --chat_msgptr[i];
                chat_msglen[i] -= CT_GlyphWidth(static_cast<uint8_t>(chat_msg[i][at]));
                chat_msg[i][at] = '\0';
            }
        }
        else if (c == CHAT_CANCEL)
        {
            ClearLine(i);
        }
        else if (c >= 1 && c <= CHAT_TO_EVERYONE)
        {
            chat_dest[i] = c;
        }
        else if (LineHasRoom(i))
        {
            chat_msg[i][chat_msgptr[i]++] = static_cast<char>(c);
            chat_msglen[i] += CT_GlyphWidth(c);
        }
    }
}

// ---- Drawing ----

void CT_DrawChatLine()
{
    if (!netgame || !chatmodeon)
    {
        return;
    }
    const char *line = chat_msg[consoleplayer];
    const int count = chat_msgptr[consoleplayer];
    int x = 0;
    for (int k = 0; k < count && k < CHAT_LINE_SIZE; ++k)
    {
        const uint8_t c = static_cast<uint8_t>(line[k]);
        if (c >= HU_FONTSTART && c <= HU_FONTEND && hu_font[c - HU_FONTSTART] != nullptr)
        {
            V_DrawShadowedPatchOptional(x - WIDESCREENDELTA, 10, hu_font[c - HU_FONTSTART]);
        }
        x += CT_GlyphWidth(c);
    }
    // The cursor is the font's '_', loaded at start-up.
    if (hu_font[HU_FONTEND - HU_FONTSTART] != nullptr)
    {
        V_DrawShadowedPatchOptional(x - WIDESCREENDELTA, 10, hu_font[HU_FONTEND - HU_FONTSTART]);
    }
}

// ---- Start-up ----

void CT_Init()
{
    DEH_printf("CT_Init: Setting up messages system.\n");

    CT_ClearChatQueue();
    chatmodeon = 0;
    chat_sfx = gamemode == mode_commercial ? sfx_radio : sfx_tink;

    // A glyph the data lacks or holds damaged is drawn as nothing.
    for (int i = 0; i < HU_FONTSIZE; ++i)
    {
        char name[9];
        DEH_snprintf(name, sizeof(name), "STCFN%.3d", HU_FONTSTART + i);
        hu_font[i] = V_CacheOptionalPatchName(name, PU_STATIC);
    }
}
