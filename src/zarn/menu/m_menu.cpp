// The menus. Stand-in: see m_menu.h.
// Depends on: the HUD font, the 2D drawer, the game flow, the controls.

#include "m_menu.h"

#include <cctype>

#include "ct_chat.h"
#include "g_controls.h"
#include "g_game.h"
#include "i_system.h"
#include "v_video.h"

int menu_highlight = 1;
int menu_esc_key = 0;
int dp_menu_shading = 0;
int compat_auto_sr50 = 0;

int32_t savepage;
int32_t level_select[LEVEL_SELECT_ITEMS];

// The skill a new game from the stand-in menu starts with (0-based).
static constexpr int STANDIN_SKILL = 2;

void M_Init()
{
    menuactive = 0;
}

bool M_Responder(const event_t *ev)
{
    if (ev->type == ev_quit)
    {
        I_Quit();
    }
    if (ev->type != ev_keydown)
    {
        return menuactive != 0;
    }

    const int key = ev->data1;
    if (key != 0 && (key == key_menu_screenshot || key == key_menu_screenshot2))
    {
        gameaction = ga_screenshot;
        return true;
    }
    if (!menuactive)
    {
        if (key == key_menu_activate)
        {
            M_StartControlPanel();
            return true;
        }
        return false;
    }

    if (key == key_menu_activate || key == key_menu_back)
    {
        menuactive = 0;
    }
    else if (key == key_menu_forward)
    {
        menuactive = 0;
        G_DeferedInitNew(STANDIN_SKILL, 1, 1);
    }
    else if (key == key_menu_quit || key == key_menu_quit2)
    {
        I_Quit();
    }
    return true;
}

void M_Ticker()
{
}

void M_Drawer()
{
    if (menuactive)
    {
        M_WriteTextCentered(90, "ENTER: NEW GAME   ESC: BACK   F10: QUIT", nullptr);
    }
}

void M_StartControlPanel()
{
    menuactive = 1;
}

void M_MK_RemasterOST(int)
{
}

// ---- Font ----

static const patch_t *Glyph(char ch)
{
    const int c = toupper(static_cast<unsigned char>(ch)) - HU_FONTSTART;
    return (c >= 0 && c < HU_FONTSIZE) ? hu_font[c] : nullptr;
}

static int GlyphWidth(const patch_t *glyph)
{
    return glyph == nullptr ? 4 : glyph->width;
}

int M_StringWidth(const char *text)
{
    int widest = 0;
    int width = 0;
    for (const char *p = text; *p != '\0'; ++p)
    {
        if (*p == '\n')
        {
            width = 0;
            continue;
        }
        width += GlyphWidth(Glyph(*p));
        if (width > widest)
        {
            widest = width;
        }
    }
    return widest;
}

// Draws with the given opacity (255 opaque) and translation.
static void WriteText(int x, int y, const char *text, const uint8_t *translation, int opacity)
{
    const uint8_t *const old_translation = dp_translation;
    dp_translation = translation;
    int cx = x;
    int cy = y;
    for (const char *p = text; *p != '\0'; ++p)
    {
        if (*p == '\n')
        {
            cx = x;
            cy += 8;
            continue;
        }
        const patch_t *glyph = Glyph(*p);
        if (glyph != nullptr)
        {
            if (opacity >= 255)
            {
                V_DrawShadowedPatchOptional(cx, cy, glyph);
            }
            else
            {
                V_DrawFadePatch(cx, cy, glyph, opacity);
            }
        }
        cx += GlyphWidth(glyph);
    }
    dp_translation = old_translation;
}

void M_WriteText(int x, int y, const char *text, const uint8_t *translation)
{
    WriteText(x, y, text, translation, 255);
}

void M_WriteTextCentered(int y, const char *text, const uint8_t *translation)
{
    WriteText((320 - M_StringWidth(text)) / 2, y, text, translation, 255);
}

void M_WriteTextFade(int x, int y, const char *text, int opacity)
{
    WriteText(x, y, text, nullptr, opacity);
}
