// The Mirel menu framework: the menu state, start-up, the two menu fonts,
// opening and closing the menu, page changes, the pointer's hover test, the
// per-tic step (highlight fades, cursor glow), the drawing of pages, help
// screens and the cursor over a darkened frame, sliders and page rings.
// The responder is in mn_input.cpp, the pages in their own modules.
// Depends on: the lump directory and cache, 2D drawing, the colour
// translations, the renderer's view-size requests, sound, the game state,
// the frame being drawn (v_frame).

#include <algorithm>
#include <cctype>
#include <cstring>

#include "ct_answer.h"
#include "ct_chat.h"
#include "ct_message.h"
#include "d_player.h"
#include "d_settings.h"
#include "g_controls.h"
#include "g_demo.h"
#include "g_game.h"
#include "hu_fonta.h"
#include "d_net.h"
#include "i_joystick.h"
#include "i_pal.h"
#include "i_system.h"
#include "i_timer.h"
#include "i_video.h"
#include "m_misc.h"
#include "mn_options.h"
#include "s_sound.h"
#include "sb_bar.h"
#include "r_light.h"
#include "r_main.h"
#include "v_draw.h"
#include "v_frame.h"
#include "v_trans.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

// Keeps one page at a time in CurrentMenu and its selected row in CurrentItPos, and moves both
// through opening, page changes and closing. SetMenu and MN_DeactivateMenu store the row in the
// page's lastOn, and MN_PickShownItem takes it up again when the page is next shown. Once per tic
// MN_Ticker turns pointer and selection into fade steps and a cursor phase, which the drawing code
// here only reads. MN_Init has to run before the rest, since it sets the font lumps and the first
// page.
int MenuActive;
int askforquit;

int menu_highlight = 1;
int menu_esc_key;
int dp_menu_shading;

int32_t savepage;
int32_t mn_SuicideConsole;

menu_t *CurrentMenu;
// Row index into the items of CurrentMenu; -1 means that no row has been picked yet.
int CurrentItPos = -1;
// Tics since the menu was opened; bit 16 of it drives the blinking of the cursor.
int MenuTime;
// The value of paused from before the menu or a prompt came up, put back when the menu closes.
int MenuWasPaused;
int typeofask;
int InfoType;
int FileMenuKeySteal;
int slottextloaded;

// While one of these three capture flags is set, the pointer does not move the selection.
int KbdIsBinding, keyToBind;
int MouseIsBinding, btnToBind;
int GamepadIsBinding, joyToBind;

// Permission for one click: MN_SliderDrag clears it as soon as it has used the click.
int menu_mouse_allow_click;
int mousewait;
int joybuttons_prev;
int joybuttons_blocked;
// The background stays unshaded until I_GetTime() has passed this value.
int shade_wait;
// Runs up and down between 0 and 15; cursor_direction is 0 while it rises and 1 while it falls.
int16_t cursor_tics;
int cursor_direction;

// First lump of each glyph or picture run; the glyph lookups take a negative value as a missing
// font.
int FontABaseLump, FontAYellowBaseLump, FontBBaseLump, MauloBaseLump;

// Opacity by fade step: 5 is the selected row, and a row just left passes through 200, 150, 100
// and 50 down to 0.
static constexpr int menu_glow_alpha[6] = {0, 50, 100, 150, 200, 255};

// ---- Small helpers ----

void MN_StartSound(int sfx)
{
    if (sfxVolume != 0 && !nodrawers)
    {
        S_StartSound(nullptr, sfx);
    }
}

void MN_PauseSingle()
{
    // A net game cannot stop for one player and a demo has to keep its timing, so neither is
    // paused here.
    if (!netgame && !demoplayback)
    {
        paused = 1;
    }
}

void MN_NoteGamePause()
{
    // Taken only while neither menu nor prompt is up. Later, paused may already hold the menu's
    // own pause, and storing that would leave the game paused after closing.
    if (!MenuActive && !askforquit)
    {
        MenuWasPaused = paused;
    }
}

void MN_ClearFades(menu_t *page)
{
    for (int i = 0; i < page->itemCount; ++i)
    {
        page->items[i].fade = 0;
    }
}

int MN_GlowAlpha(int fade)
{
    // The clamp keeps the table index valid for a fade outside 0..5.
    return menu_glow_alpha[std::clamp(fade, 0, 5)];
}

const uint8_t *MN_Translation(int range)
{
    // A null table means that the glyphs keep their own colours, so a range of -1 can stand for no
    // tint.
    return (range >= 0 && range < CRMAX) ? V_Cr(range) : nullptr;
}

bool MN_IsFilePage(const menu_t *page)
{
    return page == &LoadMenu || page == &SaveMenu;
}

bool MN_HeadingTakesMessageLine()
{
    return MenuActive && !InfoType &&
           (CurrentMenu == &MainMenu || CurrentMenu == &ClassMenu || MN_IsFilePage(CurrentMenu));
}

void MN_LockedMessage(const char *text)
{
    player_t *p = &players[consoleplayer];
    CT_SetPriorityMessage(p, text, MESSAGETICS, false);
    p->message_state[0] = 0;
    p->message_state[1] = 0;
    // The answer is taken from p->message and not from text, so this has to follow the call that
    // posts the message.
    CT_NoteMenuAnswer(p->message);
}

// ---- Fonts ----

// A glyph the data holds damaged is left out as a missing one is.
static const patch_t *Glyph(int lump)
{
    const patch_t *glyph = V_CacheOptionalPatchNum(lump, PU_CACHE);
    return V_IsEmptyPatch(glyph) ? nullptr : glyph;
}

static const patch_t *FontAGlyph(char ch)
{
    // The cast keeps characters above 127 from reaching toupper as negative numbers, which it does
    // not accept. Small letters share the capitals' glyphs.
    const int c = toupper(static_cast<unsigned char>(ch));
    if (c < '!' || c > '[' || FontABaseLump < 0)
    {
        return nullptr;
    }
    // The run of lumps starts at '!', code 33: both 'a' and 'A' give 65 - 33, the lump 32 after
    // the base.
    return Glyph(FontABaseLump + (c - 33));
}

static const patch_t *FontBGlyph(char ch)
{
    // Works as in font A, but the run ends at 'Z', so '[' is a blank here.
    const int c = toupper(static_cast<unsigned char>(ch));
    if (c < '!' || c > 'Z' || FontBBaseLump < 0)
    {
        return nullptr;
    }
    return Glyph(FontBBaseLump + (c - 33));
}

int MN_TextAWidth(const char *text)
{
    int width = 0;
    for (const char *p = text; *p != '\0'; ++p)
    {
        const patch_t *glyph = FontAGlyph(*p);
        // Neighbouring glyphs overlap by one pixel, hence width - 1, and a character without a
        // glyph takes 5. MN_DrTextA and MN_DrTextAGlow advance by the same amounts; change all
        // three together or centred and right-aligned text shifts.
        width += glyph != nullptr ? glyph->width - 1 : 5;
    }
    return width;
}

void MN_DrTextA(const char *text, int x, int y, const uint8_t *translation)
{
    for (const char *p = text; *p != '\0'; ++p)
    {
        const patch_t *glyph = FontAGlyph(*p);
        if (glyph == nullptr)
        {
            x += 5;
            continue;
        }
        dp_translation = translation;
        V_DrawShadowedPatchOptional(x, y, glyph);
        x += glyph->width - 1;
    }
    // The translation is global drawing state; left set, it would tint the next patch drawn by
    // someone else.
    dp_translation = nullptr;
}

void MN_DrTextACentered(const char *text, int y, const uint8_t *translation)
{
    // 160 is the middle of the 320-wide screen: a text 100 wide starts at 110.
    MN_DrTextA(text, 160 - MN_TextAWidth(text) / 2, y, translation);
}

void MN_DrTextAGlow(const char *text, int x, int y, const uint8_t *base, const uint8_t *glow,
                    int alpha)
{
    for (const char *p = text; *p != '\0'; ++p)
    {
        const patch_t *glyph = FontAGlyph(*p);
        if (glyph == nullptr)
        {
            x += 5;
            continue;
        }
        // The base pass brings the shadow; the glow goes over it without one, so that the shadow
        // is not darkened twice.
        dp_translation = base;
        V_DrawShadowedPatchOptional(x, y, glyph);
        dp_translation = glow;
        // Full opacity takes the plain drawing path, and at 0 the glow pass is left out, so an
        // unselected row costs one pass.
        if (alpha >= 255)
        {
            V_DrawPatch(x, y, glyph);
        }
        else if (alpha > 0)
        {
            V_DrawFadePatch(x, y, glyph, alpha);
        }
        x += glyph->width - 1;
    }
    dp_translation = nullptr;
}

int MN_TextBWidth(const char *text)
{
    int width = 0;
    for (const char *p = text; *p != '\0'; ++p)
    {
        const patch_t *glyph = FontBGlyph(*p);
        width += glyph != nullptr ? glyph->width - 1 : 5;
    }
    return width;
}

// Font B: glyphs in translation (none: their own colours) at opacity alpha.
static void DrawTextB(const char *text, int x, int y, const uint8_t *translation, int alpha)
{
    for (const char *p = text; *p != '\0'; ++p)
    {
        const patch_t *glyph = FontBGlyph(*p);
        if (glyph == nullptr)
        {
            x += 8;
            continue;
        }
        dp_translation = translation;
        // The shadow is drawn at full opacity only. DrawPage relies on this: it draws the text
        // opaque first and then fades a tinted copy over it.
        if (alpha >= 255)
        {
            V_DrawShadowedPatchOptional(x, y, glyph);
        }
        else if (alpha > 0)
        {
            V_DrawFadePatch(x, y, glyph, alpha);
        }
        x += glyph->width - 1;
    }
    dp_translation = nullptr;
}

void MN_DrTextB(const char *text, int x, int y)
{
    DrawTextB(text, x, y, nullptr, 255);
}

void MN_ApplyGamma()
{
    // Pressed in the middle of a frame, once that frame is drawn: its
    // phases still to come read the colour tables it began with.
    if (V_WaitForFrameEnd(MN_ApplyGamma))
    {
        return;
    }
    // The palette and the light and blending tables are rebuilt before the back screen is filled
    // again, so that the fill uses the new colours.
    SB_PaletteFlash(true);
    R_InitTrueColormaps(LevelUseFullBright ? "COLORMAP" : "FOGMAP");
    I_InitPALTransMaps();
    R_FillBackScreen();
    SB_state = -1;
}

// ---- Start-up ----

void MN_Init()
{
    // Data without a font or the spinning emblem goes on without them:
    // their glyphs are blank and the emblem is not drawn.
    FontABaseLump = HU_FontABase();
    FontAYellowBaseLump = HU_FontAYellowBase();
    const int fontb = W_OptionalLump("FONTB_S");
    // FONTB_S is a marker and the glyphs begin one lump after it. The missing case is kept apart
    // because -1 + 1 would pass for the valid lump 0.
    FontBBaseLump = fontb < 0 ? -1 : fontb + 1;
    MauloBaseLump = W_OptionalLump("FBULA0");
    MenuActive = 0;
    askforquit = 0;
    typeofask = 0;
    InfoType = 0;
    FileMenuKeySteal = 0;
    CurrentMenu = Menus[MENU_MAIN];
    // The defaults come from the configuration and may be out of range; clamped, they become the
    // rows first selected on the class and skill pages.
    ClassMenu.lastOn = std::clamp(gp_default_class, 0, 2);
    SkillMenu.lastOn = std::clamp(gp_default_skill, 0, 4);
    CurrentItPos = -1;
    MN_InitBindTables();
    // These are the first page numbers of five of the rings listed in rings below; renumbering the
    // pages means changing both places.
    Keybinds_Cur = 14;
    Mousebinds_Cur = 22;
    GamepadBinds_Cur = 25;
    Gameplay_Cur = 31;
    Misc_Cur = 34;
    // A configuration still holding the old gamepad defaults gets the new ones.
    if (use_analog == 0 && joystick_x_axis == 0 && joystick_y_axis == 1 &&
        joystick_strafe_axis == -1 && joystick_look_axis == -1)
    {
        // All five values have to match; a configuration in which even one differs is left as it
        // is.
        use_analog = 1;
        joystick_x_axis = 2;
        joystick_strafe_axis = 0;
        joystick_look_axis = 3;
    }
}

// ---- Opening, closing and changing pages ----

bool MN_FontA(const menu_t *page)
{
    return page->font == MENU_FONT_A || page->font == MENU_FONT_A_TIGHT;
}

int MN_RowHeight(const menu_t *page)
{
    // In 320x200 units: row 3 of a tight font A page at y 20 lies at 20 + 9 * 3 = 47.
    return page->font == MENU_FONT_A_TIGHT ? 9 : page->font == MENU_FONT_A ? 10 : 20;
}

int MN_PageRowY(const menu_t *page, int row)
{
    return page->y + MN_RowHeight(page) * row;
}

int MN_RowY(int row)
{
    return MN_PageRowY(CurrentMenu, row);
}

// Works in screen pixels: the page's 320x200 coordinates are scaled by vid_resolution and moved
// right by the widescreen margin. Returns -1 when the pointer is over no selectable row.
int MN_HoverItem()
{
    const menu_t *page = CurrentMenu;
    const int r = vid_resolution;
    const int w = WIDESCREENDELTA;
    const int h = MN_RowHeight(page) * r;
    // A slider is also hit on the rows beneath its label: three rows in font A, two in font B. At
    // resolution 2 on a tight page h is 18 and the slider's band is 54 pixels high.
    const int slider_h = MN_FontA(page) ? 3 * h : 2 * h;
    const int px = menu_mouse_x;
    const int py = menu_mouse_y;
    // The page's left margin is used on the right as well, so a page at x 38 reacts from 38 to
    // 282.
    if (px < r * (w + page->x) || px > r * (w + 320 - page->x) || py < r * page->y ||
        py > r * page->y + page->itemCount * h)
    {
        return -1;
    }
    for (int i = 0; i < page->itemCount; ++i)
    {
        const menuitem_t &item = page->items[i];
        if (item.kind == MIK_SPACER)
        {
            continue;
        }
        const int top = r * page->y + i * h;
        // Rows run downwards, so once a row starts below the pointer no later one can hold it.
        // This ends the search when the pointer is on a spacer.
        if (top > py)
        {
            return -1;
        }
        // The first match wins: the pixel shared by two rows goes to the upper one, and a slider
        // takes the pointer before the rows its band covers.
        if (top + (item.kind == MIK_SLIDER ? slider_h : h) >= py)
        {
            return i;
        }
    }
    return -1;
}

static bool Capturing()
{
    return KbdIsBinding || MouseIsBinding || GamepadIsBinding;
}

void MN_PickShownItem()
{
    // The order of preference is the row under the pointer, the row last used, then the first row
    // that is not a spacer. A page made of spacers alone ends at row 0.
    const int pointed = menu_mouse_allow && !Capturing() ? MN_HoverItem() : -1;
    if (pointed >= 0)
    {
        CurrentItPos = pointed;
        return;
    }
    const menu_t *page = CurrentMenu;
    if (page->lastOn >= 0 && page->lastOn < page->itemCount &&
        page->items[page->lastOn].kind != MIK_SPACER)
    {
        CurrentItPos = page->lastOn;
        return;
    }
    CurrentItPos = 0;
    for (int i = 0; i < page->itemCount; ++i)
    {
        if (page->items[i].kind != MIK_SPACER)
        {
            CurrentItPos = i;
            break;
        }
    }
}

// The selected item of a page just shown.
static void PickItem()
{
    MN_PickShownItem();
}

void MN_ActivateMenu()
{
    // Must come before MenuActive is set and before MN_PauseSingle, or the game's own pause state
    // is lost.
    MN_NoteGamePause();
    MenuActive = 1;
    FileMenuKeySteal = 0;
    MenuTime = 0;
    CurrentMenu = Menus[MENU_MAIN];
    MN_ClearFades(CurrentMenu);
    PickItem();
    MN_PauseSingle();
    MN_StartSound(36);
    slottextloaded = 0;
    menu_mouse_allow = 0;
}

void MN_DeactivateMenu()
{
    // CurrentMenu is null until MN_Init has run, so closing before that stores no row.
    if (CurrentMenu != nullptr)
    {
        CurrentMenu->lastOn = CurrentItPos;
        MN_ClearFades(CurrentMenu);
    }
    MenuActive = 0;
    // Text input was left on for typing a save name; closing the menu midway has to turn it off.
    if (FileMenuKeySteal)
    {
        I_TextInputOff();
    }
    // The same condition as in MN_PauseSingle, so that only a pause the menu could have set is
    // undone.
    if (!netgame && !demoplayback)
    {
        paused = MenuWasPaused;
    }
    // A quick save or quick load in progress closes the menu without the sound.
    if (quicksave == 0 && quickload == 0)
    {
        MN_StartSound(36);
    }
    menu_mouse_allow = 0;
}

void SetMenu(int index)
{
    // An index outside the table is ignored and the present page stays.
    if (index < 0 || index >= MENU_COUNT)
    {
        return;
    }
    // The row must be stored before CurrentMenu changes, or it would be written into the new page.
    CurrentMenu->lastOn = CurrentItPos;
    CurrentMenu = Menus[index];
    MN_ClearFades(CurrentMenu);
    PickItem();
}

// Unlike SetMenu, this works with the menu closed and stores no row for the page shown before.
// Menus is indexed unchecked, so index must be a real page number.
void MN_OpenPageByKey(int index, bool pause_in_demo)
{
    MN_NoteGamePause();
    MenuActive = 1;
    FileMenuKeySteal = 0;
    MenuTime = 0;
    CurrentMenu = Menus[index];
    MN_PickShownItem();
    // pause_in_demo lets a page halt demo playback too; a net game runs on in either case.
    if (!netgame && (pause_in_demo || !demoplayback))
    {
        paused = 1;
    }
    MN_StartSound(43);
    slottextloaded = 0;
}

// ---- Ticker ----

void MN_Ticker()
{
    // Runs even with the menu closed, so it must stay ahead of the early return.
    MN_MusicRestartTicker();
    if (!MenuActive)
    {
        return;
    }
    ++MenuTime;
    // Help screens have no rows, so selection, cursor and fades stand still while MenuTime goes on
    // counting.
    if (InfoType)
    {
        return;
    }
    // The pointer selects only an item it is over; elsewhere the selection
    // stays for the keyboard.
    if (menu_mouse_allow && !Capturing())
    {
        const int item = MN_HoverItem();
        if (item >= 0)
        {
            CurrentItPos = item;
        }
    }
    cursor_tics += cursor_direction == 0 ? 1 : -1;
    // The direction turns at both ends: 15 tics up and 15 down make a cycle of 30.
    if (cursor_tics <= 0 || cursor_tics >= 15)
    {
        cursor_direction = cursor_tics >= 15 ? 1 : 0;
    }
    for (int i = 0; i < CurrentMenu->itemCount; ++i)
    {
        menuitem_t &item = CurrentMenu->items[i];
        if (menu_highlight == 0)
        {
            item.fade = 0;
        }
        else if (i == CurrentItPos)
        {
            // The selected row is at full glow at once; only leaving it is gradual, one step a
            // tic, so five tics pass until it is dark.
            item.fade = 5;
        }
        else if (menu_highlight == 2)
        {
            item.fade = 0;
        }
        else if (item.fade > 0)
        {
            --item.fade;
        }
    }
}

// ---- Sliders and page rings ----

int M_INT_Slider(int value, int max, int direction, bool capped)
{
    int result = value;
    if (direction == 0)
    {
        --result;
    }
    else if (direction == 1)
    {
        ++result;
    }
    // With max 3, stepping up from 3 gives 4, which wraps to 0, or is held at 3 when capped. The
    // check also runs for direction -1, so a value already out of range is brought back.
    if (result < 0)
    {
        result = capped ? 0 : max;
    }
    else if (result > max)
    {
        result = capped ? max : 0;
    }
    // A capped value at its end has not changed and makes no sound. Rows of kind MIK_VALUE and
    // MIK_CHOICE get none from here either.
    if (result != value)
    {
        const bool valuelike = MenuActive && CurrentItPos >= 0 &&
                               CurrentItPos < CurrentMenu->itemCount &&
                               (CurrentMenu->items[CurrentItPos].kind == MIK_VALUE ||
                                CurrentMenu->items[CurrentItPos].kind == MIK_CHOICE);
        if (!valuelike)
        {
            MN_StartSound(48);
        }
    }
    return result;
}

void DrawSlider(int x, int y, int row, int value, bool bigrows, int item)
{
    // bigrows forces rows of 20 whatever the page's font; otherwise the row height is that of
    // CurrentMenu, so the slider's page must be the open one.
    const int top = y + (bigrows ? 20 : MN_RowHeight(CurrentMenu)) * row + 2;
    const uint8_t *tr = (item == CurrentItPos && menu_highlight) ? V_Cr(CR_MENU_BRIGHT2) : nullptr;
    dp_translation = tr;
    V_DrawPatch(x - 8, top, V_CacheOptionalPatchName("M_SLDLT", PU_CACHE));
    // Sixteen pieces of 8 pixels fill x + 24 to x + 152, where the right end begins.
    for (int i = 0; i < 16; ++i)
    {
        V_DrawPatch(x + 24 + 8 * i, top, V_CacheOptionalPatchName(i % 2 ? "M_SLDMD2" : "M_SLDMD1", PU_CACHE));
    }
    V_DrawPatch(x + 152, top, V_CacheOptionalPatchName("M_SLDRT", PU_CACHE));
    // The knob steps by one piece: value 0 puts it at x + 28 and 15 at x + 148. The clamp keeps it
    // on the bar for settings with a wider range.
    V_DrawPatch(x + 28 + 8 * std::clamp(value, 0, 15), top + 7, V_CacheOptionalPatchName("M_SLDKB", PU_CACHE));
    dp_translation = nullptr;
}

// Turns a click within the band x, y, w, h into a value from low to low + steps. True means that a
// new value was stored in *value; the click counts only while a slider row is selected.
bool MN_SliderDrag(int x, int y, int w, int h, int steps, int low, int *value)
{
    if (!menu_mouse_allow_click || CurrentItPos < 0 ||
        CurrentMenu->items[CurrentItPos].kind != MIK_SLIDER)
    {
        return false;
    }
    const int r = vid_resolution;
    const int left = r * (WIDESCREENDELTA + x);
    const int width = r * w;
    if (menu_mouse_x < left || menu_mouse_x > left + width || menu_mouse_y < r * y ||
        menu_mouse_y > r * (y + h))
    {
        return false;
    }
    // Multiplied before the division, so that the band gives every step.
    const int v = (menu_mouse_x - left + 5) * steps / width + low;
    // Used up even when the value stays the same, so one permission gives at most one step.
    menu_mouse_allow_click = 0;
    if (v == *value)
    {
        return false;
    }
    *value = std::clamp(v, low, low + steps);
    return true;
}

// Page rings: {first page, last page}.
static constexpr int rings[][2] = {{9, 10}, {34, 35}, {14, 21}, {22, 24}, {25, 28}, {31, 33}};

void M_ScrollPages(int direction)
{
    if (MN_IsFilePage(CurrentMenu))
    {
        // File pages turn through savepage and stay on the same menu page; they stop at 0 and 15
        // and do not wrap.
        const int next = savepage + (direction ? 1 : -1);
        if (next >= 0 && next <= 15)
        {
            savepage = next;
            MN_StartSound(43);
        }
        // The slots shown now belong to another page, so the quick save slot is dropped and the
        // texts are read again.
        quicksave = -1;
        MN_LoadSlotText();
        return;
    }
    int index = -1;
    for (int i = 0; i < MENU_COUNT; ++i)
    {
        if (Menus[i] == CurrentMenu)
        {
            index = i;
            break;
        }
    }
    for (const auto &ring : rings)
    {
        // An index of -1 fits no ring, and a page outside the rings stays put. In {34, 35},
        // forward from 35 gives 36, which is past the end and returns to 34.
        if (index >= ring[0] && index <= ring[1])
        {
            int next = index + (direction ? 1 : -1);
            if (next > ring[1])
            {
                next = ring[0];
            }
            else if (next < ring[0])
            {
                next = ring[1];
            }
            SetMenu(next);
            MN_StartSound(43);
            return;
        }
    }
}

void M_DrawScrollPages(int x, int y, int item, const char *pagetext)
{
    // An item outside the page gives a footer that does not glow.
    const int alpha = (item >= 0 && item < CurrentMenu->itemCount)
                          ? MN_GlowAlpha(CurrentMenu->items[item].fade)
                          : 0;
    MN_DrTextAGlow("SCROLL PAGES", x, y, V_Cr(CR_MENU_DARK4), V_Cr(CR_MENU_DARK1), alpha);
    char text[32];
    M_snprintf(text, sizeof(text), "PAGE %s", pagetext);
    // Right-aligned to the page's mirrored margin: with x at 38 the text ends at 282.
    MN_DrTextAGlow(text, 320 - CurrentMenu->x - MN_TextAWidth(text), y, V_Cr(CR_MENU_DARK4),
                   V_Cr(CR_MENU_DARK1), alpha);
}

// ---- Drawer ----

static void ShadeBackground()
{
    // Values outside 1..12 mean no shading, and they also never reach the I_ShadeFactor index.
    if (dp_menu_shading < 1 || dp_menu_shading > 12 || I_GetTime() <= shade_wait)
    {
        return;
    }
    V_ShadeRect(0, 0, SCREENWIDTH, SCREENHEIGHT, I_ShadeFactor[dp_menu_shading]);
}

static void DrawCursor(const menu_t *page)
{
    if (CurrentItPos < 0)
    {
        return;
    }
    if (MN_FontA(page))
    {
        int alpha;
        if (menu_highlight == 1)
        {
            // Pulses with the ticker's triangle: 15 * 17 = 255 is full glow.
            alpha = cursor_tics * 17;
        }
        else
        {
            // Without the fading highlight the star blinks every 16 tics, between 200 and 100 for
            // the instant highlight and between 150 and 50 with highlighting off.
            alpha = ((MenuTime & 16) ? 0 : 100) + (menu_highlight ? 100 : 50);
        }
        MN_DrTextAGlow("*", page->x - 10, page->y + MN_RowHeight(page) * CurrentItPos, V_Cr(CR_MENU_DARK4),
                       V_Cr(CR_MENU_BRIGHT5), alpha);
        return;
    }
    V_DrawPatch(page->x - 28, page->y + 20 * CurrentItPos - 1,
                V_CacheOptionalPatchName((MenuTime & 16) ? "M_SLCTR1" : "M_SLCTR2", PU_CACHE));
}

static void DrawPage(menu_t *page)
{
    // The page's own drawing comes first, so row texts and cursor lie on top of it.
    if (page->drawFunc != nullptr)
    {
        page->drawFunc();
    }
    for (int i = 0; i < page->itemCount; ++i)
    {
        const menuitem_t &item = page->items[i];
        // Spacer captions and rows without text are not drawn here; a page that wants them draws
        // them in its drawFunc.
        if (item.kind == MIK_SPACER || item.text == nullptr)
        {
            continue;
        }
        const int alpha = MN_GlowAlpha(item.fade);
        if (MN_FontA(page))
        {
            MN_DrTextAGlow(item.text, page->x, page->y + MN_RowHeight(page) * i, V_Cr(CR_MENU_DARK2),
                           V_Cr(CR_MENU_BRIGHT2), alpha);
        }
        else if (page->font == MENU_FONT_B)
        {
            DrawTextB(item.text, page->x, page->y + 20 * i, nullptr, 255);
            DrawTextB(item.text, page->x, page->y + 20 * i, V_Cr(CR_MENU_BRIGHT4), alpha);
        }
    }
    DrawCursor(page);
}

void MN_Drawer()
{
    // Past this test, a closed menu means that a prompt is up. An open page takes precedence, and
    // the prompt is drawn only once MenuActive is 0.
    if (!MenuActive && !askforquit)
    {
        return;
    }
    ShadeBackground();
    SB_state = -1;
    if (MenuActive)
    {
        if (InfoType)
        {
            // The help pages show in their own colours, without a tint.
            I_SetPalette(0);
            static const char *const pages[] = {"HELP1", "HELP2", "CREDIT"};
            // InfoType counts from 1, so 1 shows HELP1 and 3 shows CREDIT; larger values are held
            // at CREDIT.
            V_DrawFullscreenRawOrPatch(W_OptionalLump(pages[std::clamp(InfoType, 1, 3) - 1]));
            return;
        }
        DrawPage(CurrentMenu);
        return;
    }
    menu_mouse_allow = 0;
    if (askforquit)
    {
        // A prompt can be answered with the pointer, so the pointer is allowed again on each frame
        // it is drawn.
        menu_mouse_allow = 1;
        MN_DrawPrompt();
    }
}
