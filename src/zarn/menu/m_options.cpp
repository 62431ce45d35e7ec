// The options root page, reached from the main page's options row: the
// small-font page of the options groups and the settings reset. Only the
// end-game row acts so far; the other rows open their pages once those
// pages exist. Also the soundtrack switch the game's key calls.
// Depends on: the menu framework, the classic pages (end game), the
// colour translations.

#include "m_local.h"

#include "v_trans.h"

static void M_Draw_MK_Main();

static menuitem_t MK_Menu_Main[] = {
    {ITEM_ACTION, 0, "VIDEO OPTIONS", nullptr, 'v'},
    {ITEM_ACTION, 0, "DISPLAY OPTIONS", nullptr, 'd'},
    {ITEM_ACTION, 0, "SOUND OPTIONS", nullptr, 's'},
    {ITEM_ACTION, 0, "CONTROL SETTINGS", nullptr, 'c'},
    {ITEM_ACTION, 0, "WIDGETS SETTINGS", nullptr, 'w'},
    {ITEM_ACTION, 0, "AUTOMAP SETTINGS", nullptr, 'a'},
    {ITEM_ACTION, 0, "GAMEPLAY FEATURES", nullptr, 'g'},
    {ITEM_ACTION, 0, "MISC FEATURES", nullptr, 'm'},
    {ITEM_ACTION, 0, "LEVEL SELECT", nullptr, 'l'},
    {ITEM_ACTION, 0, "END GAME", M_EndGame, 'e'},
    {ITEM_ACTION, 0, "RESET SETTINGS", nullptr, 'r'},
};

menu_t MK_Def_Main = {11, &MainDef, MK_Menu_Main, M_Draw_MK_Main, 93, 18, 0, 1, 0, 0};

void M_Choose_MK_Main(int)
{
    M_SetupNextMenu(&MK_Def_Main);
}

static void M_Draw_MK_Main()
{
    M_WriteTextCentered(9, "OPTIONS", cr[CR_YELLOW]);
}

void M_MK_RemasterOST(int)
{
}
