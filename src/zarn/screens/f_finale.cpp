// The finale: its start (the text and flat of the finished map, the
// music), its tic under the fixed rules of demos and network games or the
// interactive rules of a local game (typing, a press showing the whole
// text, the next ending it), and its drawing: the typed text with the line
// breaks it needs, the art screens and the end scroll with its closing
// letters. The cast call is in f_castcall.cpp.
// Depends on: the finale's tables and state (f_local.h), the game flow and
// its globals, the automap flag, the display's wipe request, the HUD font,
// the lump directory and picture cache, patch strings, the 2D drawer and
// frame buffer, game sound and music.

#include "f_finale.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "am_map.h"
#include "ct_chat.h"
#include "d_display.h"
#include "d_loop.h"
#include "deh_str.h"
#include "f_local.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_video.h"
#include "m_fixed.h"
#include "s_sound.h"
#include "sounds.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

finale_state_t finale;

// The pause special travels as this whole button byte; it is no press.
static constexpr uint8_t PAUSE_BUTTONS = BT_SPECIAL | BTS_PAUSE;

// Tics of the text stage before typing starts, and per character.
static constexpr int TEXT_WAIT = 10;
static constexpr int TEXT_SPEED = 3;
// Under the fixed rules, tics after the whole text before the art screen.
static constexpr int TEXT_HOLD = 250;

// The end scroll starts this far into the art stage and takes 640 tics;
// then come the letters.
static constexpr int SCROLL_START = 230;
static constexpr int LETTERS_START = 1130;
static constexpr int LETTERS_GROW = 1180;

// ---- Start ----

// The mission whose finale rows apply.
static gamemission_t LogicalMission()
{
    if (gamemission == mission_frux)
    {
        return mission_zarn;
    }
    if (gamemission == mission_zolt)
    {
        return mission_zarn2;
    }
    return gamemission;
}

// The map whose story closes the finale: map 30 when the game ends early.
static int FinishedMap()
{
    return finale.last_map ? 30 : gamemap;
}

// The text ends in the cast call rather than the next level.
static bool CastFollows()
{
    return FinishedMap() == 30 || (vexhold && gamemap == 8);
}

static void ChooseTextScreen()
{
    const gamemission_t mission = LogicalMission();
    const finale_screen_t *chosen = nullptr;
    for (const finale_screen_t &row : textscreens)
    {
        // The Frux version tells the first game's story after map 5.
        const int map = gameversion == version_frux && row.mission == mission_zarn ? 5 : row.map;
        if (row.mission == mission && map == FinishedMap() &&
            (mission != mission_zarn || row.episode == gameepisode))
        {
            chosen = &row;
        }
    }
    if (chosen != nullptr)
    {
        finale.finaletext = DEH_String(chosen->text);
        finale.finaleflat = DEH_String(chosen->flat);
    }
    else if (finale.finaletext == nullptr)
    {
        // No story for this map and none told before: an empty text on a
        // plain background rather than an unset one.
        finale.finaletext = "";
        finale.finaleflat = nullptr;
    }
}

static void StartFinale(bool last_map)
{
    finale.last_map = last_map ? 1 : 0;
    gameaction = ga_nothing;
    gamestate = GS_FINALE;
    automapactive = 0;
    finale.finale_wipe_done = 0;

    player_t *me = &players[consoleplayer];
    me->message = nullptr;
    me->center_message = nullptr;
    me->message_tics = 1;
    me->center_message_tics = 1;
    me->cheat_key_hold = 1;

    S_ChangeMusic(S_MK_Get_Music(MUSKIND_FINALE), 1);

    ChooseTextScreen();
    finale.finaleendcount = static_cast<int>(strlen(finale.finaletext)) * TEXT_SPEED + 25;
    finale.finaletext_rw = finale.finaletext;

    finale.finalestage = F_STAGE_TEXT;
    finale.finalecount = 0;
}

void F_StartFinale()
{
    StartFinale(false);
}

void F_StartLastFinale()
{
    StartFinale(true);
}

// ---- Tic ----

static void CastTic()
{
    if (finale.finalestage == F_STAGE_CAST && --cast.casttics <= 0)
    {
        F_CastTicker();
    }
}

// Demos and network games: time moves the text on, and any button of any
// player ends the text of the 32-map sets.
static void TickFixed()
{
    if (gamemode == mode_commercial && finale.finalecount > 50)
    {
        bool pressed = false;
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            pressed = pressed || players[i].cmd.buttons != 0;
        }
        if (pressed)
        {
            if (FinishedMap() == 30)
            {
                F_StartCast();
            }
            else
            {
                gameaction = ga_worlddone;
            }
        }
    }

    ++finale.finalecount;
    CastTic();

    if (gamemode != mode_commercial && finale.finalestage == F_STAGE_TEXT &&
        finale.finalecount > static_cast<int>(strlen(finale.finaletext)) * TEXT_SPEED + TEXT_HOLD)
    {
        finale.finalecount = 0;
        finale.finalestage = F_STAGE_ART;
        wipegamestate = -1;
        if (gameepisode == 3)
        {
            S_ChangeMusic(mus_bunny, 0);
        }
    }
}

// What the presses of a tic did to the text.
enum press_result_t
{
    PRESS_NONE,      // the text goes on typing, or was shown whole
    PRESS_ENDED,     // the text ended; the tic goes on
    PRESS_ENDED_ART, // the text gave way to the art screen; the tic is over
};

// A new press by player p ends the text.
static press_result_t EndText(int p)
{
    if (gamemode != mode_commercial)
    {
        if (!finale.finale_wipe_done)
        {
            finale.finale_wipe_done = 1;
            wipegamestate = -1;
        }
        finale.finalestage = F_STAGE_ART;
        if (gameepisode == 3)
        {
            finale.finalecount = 0;
            S_ChangeMusic(mus_bunny, 0);
        }
        return PRESS_ENDED_ART;
    }
    players[p].attack_held = 1;
    players[p].use_held = 1;
    if (CastFollows())
    {
        F_StartCast();
    }
    else
    {
        gameaction = ga_worlddone;
    }
    return PRESS_ENDED;
}

// The new attack and use presses of every player slot, in order: before
// the end count a press adds the end count (the whole text shows), from
// it on a press ends the text.
static press_result_t TakePresses()
{
    int count = finale.finalecount;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        player_t &player = players[i];
        if (player.cmd.buttons == PAUSE_BUTTONS)
        {
            continue;
        }
        for (int button : {BT_ATTACK, BT_USE})
        {
            int32_t &held = button == BT_ATTACK ? player.attack_held : player.use_held;
            if ((player.cmd.buttons & button) == 0)
            {
                held = 0;
                continue;
            }
            if (!held)
            {
                if (count >= finale.finaleendcount)
                {
                    finale.finalecount = count;
                    return EndText(i);
                }
                count += finale.finaleendcount;
            }
            held = 1;
        }
    }
    finale.finalecount = count;
    return PRESS_NONE;
}

// A local game: the text waits for the player. The first new press shows
// it whole, the next ends it; a held button counts once.
static void TickInteractive()
{
    if (paused)
    {
        return;
    }

    const bool bunny_art = finale.finalestage == F_STAGE_ART && gameepisode == 3;
    if (finale.finalecount > TEXT_WAIT && !bunny_art)
    {
        if (menuactive)
        {
            for (player_t &player : players)
            {
                if (player.cmd.buttons != PAUSE_BUTTONS)
                {
                    player.attack_held = 0;
                    player.use_held = 0;
                }
            }
        }
        else if (TakePresses() == PRESS_ENDED_ART)
        {
            return;
        }
    }

    ++finale.finalecount;
    CastTic();
}

void F_TickFinale()
{
    if (demoplayback || demorecording || netgame)
    {
        TickFixed();
    }
    else
    {
        TickInteractive();
    }
}

// ---- Text stage ----

static void DrawFlat()
{
    // Data without the flat gets a black background.
    const int lump = finale.finaleflat != nullptr ? W_OptionalLump(finale.finaleflat) : -1;
    if (lump < 0 || dest_screen == nullptr)
    {
        V_DrawFilledBox(0, 0, SCREENWIDTH, SCREENHEIGHT, V_MakeColor(0, 0, 0));
        return;
    }
    // Copied, so that a short lump still tiles safely.
    uint8_t flat[V_FLAT_BYTES];
    V_ReadFlat(lump, flat);
    V_FillFlat(0, SCREENHEIGHT, SCREENWIDTH, flat, dest_screen);
}

static const patch_t *Glyph(char c)
{
    const int index = toupper(static_cast<unsigned char>(c)) - HU_FONTSTART;
    return index >= 0 && index < HU_FONTSIZE ? hu_font[index] : nullptr;
}

static void DrawText()
{
    DrawFlat();

    const int n = (finale.finalecount - TEXT_WAIT) / TEXT_SPEED;
    std::string &text = finale.finaletext_rw;
    const int count = std::min(n, static_cast<int>(text.size()));
    int cx = 10;
    int cy = 10;
    for (int i = 0; i < count; ++i)
    {
        const char c = text[static_cast<size_t>(i)];
        if (c == '\n')
        {
            cx = 10;
            cy += 11;
            continue;
        }
        const patch_t *glyph = Glyph(c);
        if (glyph == nullptr)
        {
            cx += 4;
            continue;
        }
        if (cx + glyph->width > 320)
        {
            // Break the line at its last space; the new line shows from
            // the next frame on. A word longer than a line stops the text.
            int j = i;
            while (j > 0 && text[static_cast<size_t>(j)] != ' ' && text[static_cast<size_t>(j)] != '\n')
            {
                --j;
            }
            if (text[static_cast<size_t>(j)] != ' ')
            {
                return;
            }
            text[static_cast<size_t>(j)] = '\n';
            continue;
        }
        if (cy + glyph->height - glyph->topoffset > 200)
        {
            return;
        }
        V_DrawShadowedPatchOptional(cx, cy, glyph);
        cx += glyph->width;
    }
}

// ---- Art stage ----

void F_DrawPatchCol(int x, const patch_t *patch, int col, int dy, int dyi)
{
    pixel_t *dest = I_VideoBuffer + static_cast<size_t>(x) * static_cast<size_t>(SCREENHEIGHT);
    V_MarkWritten(V_EVERY_ROW);
    const column_t *post = V_PatchColumn(patch, col);
    int64_t top = 0;
    for (bool first = true; post->topdelta != POST_END; first = false)
    {
        // The tall-picture rule of the picture drawers, so a replacement
        // taller than the screen reads as it does everywhere else.
        top = first || post->topdelta > top ? post->topdelta : top + post->topdelta;
        const int length = post->length;
        const uint8_t *source = reinterpret_cast<const uint8_t *>(post) + 3;
        post = reinterpret_cast<const column_t *>(reinterpret_cast<const uint8_t *>(post) + length + 4);

        const int64_t start = (top * dy) >> 16;
        int64_t rows = (static_cast<int64_t>(length) * dy) >> 16;
        if (rows < 1 || start >= SCREENHEIGHT)
        {
            continue;
        }
        rows = std::min<int64_t>(rows, SCREENHEIGHT - start);
        uint32_t frac = 0;
        for (int64_t i = 0; i < rows; ++i)
        {
            dest[start + i] = pal_color[source[std::min<uint32_t>(frac >> 16, length - 1u)]];
            frac += static_cast<uint32_t>(dyi);
        }
    }
}

static const patch_t *Picture(const char *name)
{
    return V_CacheOptionalPatchName(DEH_String(name), PU_CACHE);
}

static void BunnyScroll()
{
    const int dy = static_cast<int>((static_cast<int64_t>(SCREENHEIGHT) << 16) / 200);
    const int dxi = static_cast<int>((int64_t{320} << 16) / std::max(NONWIDEWIDTH, 1));
    const int dyi = static_cast<int>((int64_t{200} << 16) / std::max(SCREENHEIGHT, 1));

    const patch_t *p1 = Picture("PFUB2");
    const patch_t *p2 = Picture("PFUB1");
    if (V_IsEmptyPatch(p1) || V_IsEmptyPatch(p2))
    {
        // The empty picture draws nothing: the part it would show is black.
        V_DrawFilledBox(0, 0, SCREENWIDTH, SCREENHEIGHT, V_MakeColor(0, 0, 0));
    }

    int pw = static_cast<int>(SCREENWIDTH - (static_cast<int64_t>(p1->width) << 16) / dxi);
    if (pw > 1)
    {
        pw = std::min(pw / 2, SCREENWIDTH / 2);
        V_DrawFilledBox(0, 0, pw, SCREENHEIGHT, V_MakeColor(0, 0, 0));
        V_DrawFilledBox(SCREENWIDTH - pw, 0, pw, SCREENHEIGHT, V_MakeColor(0, 0, 0));
    }
    else
    {
        pw = 0;
    }

    const int off1 = (320 - p1->width) / 2;
    const int off2 = p2->width == 320 ? 320 - off1 : 320 + off1;

    int64_t scrolled = (static_cast<int64_t>(finale.finalecount) - SCROLL_START) << 16;
    if (vid_uncapped_fps && !paused)
    {
        scrolled += fractionaltic;
    }
    const int64_t unclamped = (int64_t{320} << 16) - scrolled / 2;
    const int64_t k = unclamped > 0 ? FRACUNIT : 0;
    const int64_t s = std::clamp<int64_t>(unclamped, 0, int64_t{320} << 16);

    for (int x = pw; x < SCREENWIDTH - pw; ++x)
    {
        const int64_t x2 = ((static_cast<int64_t>(x) * dxi + s - k) >> 16) - WIDESCREENDELTA;
        const patch_t *pic = x2 < off2 ? p1 : p2;
        const int64_t col = x2 < off2 ? x2 - off1 : x2 - off2;
        // Pictures narrower than the screen and the first column of the
        // scroll would read outside the picture: the nearest column shows.
        F_DrawPatchCol(x, pic, static_cast<int>(std::clamp<int64_t>(col, 0, pic->width - 1)), dy, dyi);
    }

    if (finale.finalecount < LETTERS_START)
    {
        return;
    }
    if (finale.finalecount < LETTERS_GROW)
    {
        V_DrawPatch(108, 68, V_CacheOptionalPatchName(DEH_String("END0"), PU_CACHE));
        finale.laststage = 0;
        return;
    }
    const int stage = std::min((finale.finalecount - LETTERS_GROW) / 5, 6);
    if (stage > finale.laststage)
    {
        S_StartSound(nullptr, sfx_pistol);
        finale.laststage = stage;
    }
    char name[9];
    DEH_snprintf(name, sizeof(name), "END%i", stage);
    V_DrawPatch(108, 68, V_CacheOptionalPatchName(name, PU_CACHE));
}

static void DrawArtScreen()
{
    const char *name = nullptr;
    switch (gameepisode)
    {
    case 1:
        name = gameversion <= version_zolt ? "HELP2" : "CREDIT";
        break;
    case 2:
        name = "VICTORY2";
        break;
    case 3:
        BunnyScroll();
        return;
    case 4:
        name = "ENDPIC";
        break;
    case 5:
    case 6:
        if (gameepisode == 6 && W_CheckNumForName(DEH_String("KVS2END")) >= 0)
        {
            name = "KVS2END";
        }
        else if (W_CheckNumForName(DEH_String("KOVASEND")) >= 0)
        {
            name = "KOVASEND";
        }
        break;
    default:
        break;
    }
    // No art for this episode, or damaged art: a black screen, not the
    // last frame.
    V_DrawPatchFullScreen(name != nullptr ? V_CacheOptionalPatchName(DEH_String(name), PU_CACHE) : nullptr);
}

void F_Drawer()
{
    switch (finale.finalestage)
    {
    case F_STAGE_TEXT:
        DrawText();
        break;
    case F_STAGE_ART:
        DrawArtScreen();
        break;
    case F_STAGE_CAST:
        F_CastDrawer();
        break;
    default:
        break;
    }
}
