// The menu framework: the state of the open menu, start-up, opening the
// menu and switching pages, the per-tic step (pointer hover, skull blink,
// cursor glow, row fades), the pointer row test, page groups turned like
// the pages of a book, message boxes, slider mouse control and the menus'
// answers on the message line.
// Depends on: the game state (menuactive, game settings), the classic and
// save pages (m_classic.cpp, m_saveload.cpp), the gamepad settings, the
// timer, game sound, the message line.

#include "m_local.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "ct_answer.h"
#include "ct_chat.h"
#include "d_settings.h"
#include "g_controls.h"
#include "g_game.h"
#include "i_joystick.h"
#include "i_timer.h"
#include "i_video.h"
#include "m_bindings.h"
#include "m_misc.h"
#include "m_optpages.h"
#include "m_options.h"
#include "m_tables.h"
#include "s_sound.h"
#include "sounds.h"

// ---- Configuration ----

int menu_highlight = 1;
int menu_esc_key = 0;
int dp_menu_shading = 0;
int compat_auto_sr50 = 0;

int32_t savepage;

// ---- State ----

menu_t *currentMenu = &MainDef;
int16_t itemOn;
int16_t whichSkull;
int16_t skullAnimCounter = 10;
int16_t cursor_tics;
int cursor_direction;

int messageToPrint;
const char *messageString;
void (*messageRoutine)(int key);
int messageNeedsInput;
int messageLastMenuActive;
int messageFillBG;

int quickSaveSlot = -1;
int menu_mouse_allow_click;

int KbdIsBinding;
int MouseIsBinding;
int GamepadIsBinding;
menu_capture_t menu_capture;

int mousewait;
int shade_wait;
int joybuttons_prev;
int joybuttons_blocked;

// ---- Page groups ----
// Pages turned like the pages of a book: each group is a cycle that the
// page-turning inputs walk forwards or backwards. The options pages list
// their groups here.

struct page_group_t
{
    menu_t *const *pages;
    int count;
};

static menu_t *const video_pages[] = {&MK_Def_Video_1, &MK_Def_Video_2};

static const page_group_t page_groups[] = {
    {KeybindsMenus, NUM_KEYBIND_PAGES},
    {GamepadMenus, NUM_GAMEPAD_PAGES},
    {video_pages, 2},
    {GameplayMenus, NUM_GAMEPLAY_PAGES},
    {MiscMenus, NUM_MISC_PAGES},
    {LevelMenus, NUM_LEVEL_PAGES},
};

// ---- Sounds and answers ----

void M_StartSound(int sfx)
{
    S_StartSound(nullptr, sfx);
}

void M_PostAnswer(const char *text, int priority)
{
    CT_SetMessage(&players[consoleplayer], text, priority);
    CT_NoteMenuAnswer(text);
}

int M_FadeOpacity(int step)
{
    return fade_opacity[std::clamp(step, 0, NUM_FADE_STEPS - 1)];
}

// ---- Opening and switching pages ----

static void ClearFades(menu_t *page)
{
    for (int i = 0; i < page->numitems; ++i)
    {
        page->menuitems[i].fade = 0;
    }
}

static bool Binding()
{
    return KbdIsBinding || MouseIsBinding || GamepadIsBinding;
}

void M_SelectShownRow(menu_t *page)
{
    const int pointed = menu_mouse_allow && !Binding() ? M_PointerRow() : -1;
    if (pointed >= 0)
    {
        itemOn = static_cast<int16_t>(pointed);
        return;
    }
    const int n = page->numitems;
    if (page->lastOn >= 0 && page->lastOn < n && page->menuitems[page->lastOn].kind != ITEM_SPACER)
    {
        itemOn = page->lastOn;
        return;
    }
    itemOn = 0;
    for (int i = 0; i < n; ++i)
    {
        if (page->menuitems[i].kind != ITEM_SPACER)
        {
            itemOn = static_cast<int16_t>(i);
            break;
        }
    }
}

bool M_HeadingTakesMessageLine()
{
    return menuactive && (currentMenu == &MainDef || currentMenu == &LoadDef || currentMenu == &SaveDef);
}

void M_StartControlPanel()
{
    menuactive = 1;
    currentMenu = &MainDef;
    ClearFades(&MainDef);
    M_SelectShownRow(&MainDef);
    menu_mouse_allow = 0;
}

void M_SetupNextMenu(menu_t *page)
{
    currentMenu = page;
    ClearFades(page);
    M_SelectShownRow(page);
}

void M_StartMessage(const char *text, void (*routine)(int key), int needs_input)
{
    messageLastMenuActive = menuactive;
    messageToPrint = 1;
    messageString = text;
    messageRoutine = routine;
    messageNeedsInput = needs_input;
    menuactive = 1;
    // Gamepad buttons held now must be released before they answer it.
    joybuttons_blocked |= joybuttons_prev;
}

std::string M_WrapToBox(const char *text)
{
    constexpr int BOX_WIDTH = 280;
    std::string wrapped;
    std::string line;
    const char *p = text;
    while (*p != '\0')
    {
        // A newline of the text ends its line; spaces break the rest.
        const char *end = p + strcspn(p, " \n");
        const std::string word(p, end);
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && M_StringWidth(longer.c_str()) > BOX_WIDTH)
        {
            wrapped += line + "\n";
            line = word;
        }
        else
        {
            line = longer;
        }
        if (*end == '\n')
        {
            wrapped += line + "\n";
            line.clear();
        }
        p = *end != '\0' ? end + 1 : end;
    }
    return wrapped + line;
}

void M_ShowNotice(const char *text)
{
    // The message box keeps the pointer, so the text lives on here.
    static std::string notice;
    notice = M_WrapToBox(text) + "\n\npress a key.";
    M_StartMessage(notice.c_str(), nullptr, 0);
}

// ---- Pointer ----

int M_PointerRow()
{
    const menu_t *page = currentMenu;
    const int r = vid_resolution;
    const int d = WIDESCREENDELTA;
    const int pitch = page->smallfont ? SMALL_PITCH : LUMP_PITCH;
    const int64_t row_height = static_cast<int64_t>(r) * pitch;
    const int64_t top = static_cast<int64_t>(r) * page->y;

    if (menu_mouse_x < static_cast<int64_t>(r) * (d + page->x) ||
        menu_mouse_x > static_cast<int64_t>(r) * (d + 320 - page->x) || menu_mouse_y < top ||
        menu_mouse_y > top + row_height * page->numitems)
    {
        return -1;
    }

    int64_t t = top;
    for (int i = 0; i < page->numitems; ++i, t += row_height)
    {
        const menuitem_t &item = page->menuitems[i];
        if (item.kind == ITEM_SPACER)
        {
            continue;
        }
        if (menu_mouse_y < t)
        {
            return -1;
        }
        const int64_t h = item.kind == ITEM_SLIDER ? row_height * (page->smallfont ? 3 : 2)
                                                   : row_height;
        if (menu_mouse_y <= t + h)
        {
            return i;
        }
    }
    return -1;
}

void M_MK_HandleSliderMouseControl(int x, int y, int steps, int *value, int low, int high)
{
    if (!menu_mouse_allow_click)
    {
        return;
    }
    const int r = vid_resolution;
    const int d = WIDESCREENDELTA;
    const int width = r * (8 * steps + 4);
    const int left = r * (d + x + 6);
    if (menu_mouse_x < left || menu_mouse_x > left + width || menu_mouse_y < r * y ||
        menu_mouse_y > r * (y + 16) || itemOn < 0 || itemOn >= currentMenu->numitems)
    {
        return;
    }
    const menuitem_t &row = currentMenu->menuitems[itemOn];
    if (row.kind != ITEM_SLIDER)
    {
        return;
    }

    const int before = *value;
    const float share = static_cast<float>(menu_mouse_x - left + 5) / static_cast<float>(width);
    *value = low + static_cast<int>(share * static_cast<float>(high - low));
    if (row.handler != nullptr)
    {
        row.handler(-1);
    }
    menu_mouse_allow_click = 0;
    if (*value != before)
    {
        M_StartSound(sfx_stnmov);
    }
}

// ---- Page turning ----

void M_ScrollPages(int direction)
{
    currentMenu->lastOn = itemOn;

    if (currentMenu == &LoadDef || currentMenu == &SaveDef)
    {
        const int32_t before = savepage;
        if (direction == 0 && savepage > 0)
        {
            --savepage;
        }
        else if (direction != 0 && savepage <= 14)
        {
            ++savepage;
        }
        if (savepage != before)
        {
            M_StartSound(sfx_pstop);
        }
        quickSaveSlot = -1;
        M_ReadSaveStrings();
        return;
    }

    for (const page_group_t &group : page_groups)
    {
        for (int i = 0; i < group.count; ++i)
        {
            if (group.pages[i] != currentMenu)
            {
                continue;
            }
            const int next = direction != 0 ? (i + 1) % group.count
                                             : (i + group.count - 1) % group.count;
            M_SetupNextMenu(group.pages[next]);
            M_StartSound(sfx_pstop);
            return;
        }
    }
}

// ---- Ticker ----

void M_Ticker()
{
    M_MK_MusicRestartTicker();
    if (!menuactive)
    {
        return;
    }

    // The pointer selects only a row it is over; elsewhere the selection
    // stays for the keyboard.
    if (menu_mouse_allow && !Binding())
    {
        const int row = M_PointerRow();
        if (row >= 0)
        {
            itemOn = static_cast<int16_t>(row);
        }
    }

    if (--skullAnimCounter <= 0)
    {
        whichSkull ^= 1;
        skullAnimCounter = 8;
    }

    cursor_tics = static_cast<int16_t>(cursor_tics + (cursor_direction == 0 ? 1 : -1));
    if (cursor_tics <= 0 || cursor_tics >= 15)
    {
        cursor_direction ^= 1;
    }

    for (int i = 0; i < currentMenu->numitems; ++i)
    {
        menuitem_t &item = currentMenu->menuitems[i];
        if (menu_highlight == 1)
        {
            item.fade = i == itemOn ? 5 : static_cast<int16_t>(std::max(item.fade - 1, 0));
        }
        else if (menu_highlight == 2)
        {
            item.fade = i == itemOn ? 5 : 0;
        }
        else
        {
            item.fade = 0;
        }
    }
}

// ---- Start-up ----

void M_Init()
{
    currentMenu = &MainDef;
    whichSkull = 0;
    menuactive = 0;
    skullAnimCounter = 10;
    messageToPrint = 0;
    messageString = nullptr;
    messageLastMenuActive = 0;
    quickSaveSlot = -1;

    // The configuration clamps the default skill; the row must exist even
    // when nightmare is missing below.
    const int skill = std::clamp(gp_default_skill, 0, NUM_SKILLS - 1);
    NewDef.lastOn = static_cast<int16_t>(skill);
    level_select[0] = skill;

    if (use_analog == 0 && joystick_x_axis == 0 && joystick_y_axis == 1 &&
        joystick_strafe_axis == -1 && joystick_look_axis == -1)
    {
        use_analog = 1;
        joystick_x_axis = 2;
        joystick_strafe_axis = 0;
        joystick_look_axis = 3;
    }

    M_ClassicInit();
    M_SaveLoadInit();
    M_BindingsInit();

    if (NewDef.lastOn >= NewDef.numitems)
    {
        NewDef.lastOn = static_cast<int16_t>(NewDef.numitems - 1);
    }
    itemOn = MainDef.lastOn;
}
