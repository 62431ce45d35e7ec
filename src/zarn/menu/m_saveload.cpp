// The load and save pages: eight slots on each of sixteen pages, each slot
// one file in the save folder. The pages read every slot's name, the map,
// skill and level time of its header and the 72 x 45 picture of its
// preview trailer, draw them with the file's date, and ask the game core
// to load or save by setting its requests. Also here: typing a save name,
// quick save and quick load, deleting a slot behind a prompt, the answer
// to the loader's question about a save made with another WAD, the box
// that tells why a load was refused, and the line that names the folder
// of a save found in the other organize setting's folder.
// Slot files are outside input: every read is checked and a damaged file
// shows less, never more than its bytes.
// Depends on: the menu framework and text routines, the game core's save
// requests and slot file names, the save folders, the display's preview
// capture, the lump directory and picture cache, patch strings, text
// input, game sound.

#include "m_local.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <sys/stat.h>

#include "d_display.h"
#include "d_iwad.h"
#include "d_main.h"
#include "d_savedir.h"
#include "deh_str.h"
#include "g_controls.h"
#include "g_game.h"
#include "g_save.h"
#include "g_ticcmd.h"
#include "i_pal.h"
#include "i_video.h"
#include "m_misc.h"
#include "m_tables.h"
#include "p_saveg.h"
#include "sounds.h"
#include "v_trans.h"
#include "v_video.h"
#include "z_zone.h"

// ---- Slot records ----

// Records are sized for ten slot numbers per page; rows 0..7 are used.
constexpr int SAVE_SLOTS = 8;
constexpr int SLOT_RECORDS = 10;
constexpr int SLOT_NAME_SIZE = SAVESTRINGSIZE;  // 23 characters and a zero
constexpr int SAVE_PAGES = 16;

struct savegame_meta_t
{
    uint8_t skill;
    uint8_t episode;
    uint8_t map;
    int32_t leveltime;
    int32_t valid;
};

static char savegamestrings[SLOT_RECORDS][SLOT_NAME_SIZE];
static uint8_t savegamepreviews[SLOT_RECORDS][SAVEPREVIEW_BYTES];
static int32_t savegamepreview_present[SLOT_RECORDS];
static savegame_meta_t savegame_meta[SLOT_RECORDS];

char *savegwarning;
int saveStringEnter;
int saveSlot;
int saveCharIndex;
static char saveOldString[SLOT_NAME_SIZE];

// The slot the open delete prompt names.
static int delete_target = -1;

// Layout of the pages in 320x200 units.
constexpr int SLOT_X = 39;
constexpr int SLOT_Y = 27;
constexpr int PREVIEW_X = 234;
constexpr int PREVIEW_Y = 26;
constexpr int BOTTOM_Y = 151;

static void M_DrawLoad();
static void M_DrawSave();

menuitem_t LoadMenu[SAVE_SLOTS] = {
    {ITEM_ACTION, 0, "", M_LoadSelect, '1'}, {ITEM_ACTION, 0, "", M_LoadSelect, '2'},
    {ITEM_ACTION, 0, "", M_LoadSelect, '3'}, {ITEM_ACTION, 0, "", M_LoadSelect, '4'},
    {ITEM_ACTION, 0, "", M_LoadSelect, '5'}, {ITEM_ACTION, 0, "", M_LoadSelect, '6'},
    {ITEM_ACTION, 0, "", M_LoadSelect, '7'}, {ITEM_ACTION, 0, "", M_LoadSelect, '8'},
};

menuitem_t SaveMenu[SAVE_SLOTS] = {
    {ITEM_ACTION, 0, "", M_SaveSelect, '1'}, {ITEM_ACTION, 0, "", M_SaveSelect, '2'},
    {ITEM_ACTION, 0, "", M_SaveSelect, '3'}, {ITEM_ACTION, 0, "", M_SaveSelect, '4'},
    {ITEM_ACTION, 0, "", M_SaveSelect, '5'}, {ITEM_ACTION, 0, "", M_SaveSelect, '6'},
    {ITEM_ACTION, 0, "", M_SaveSelect, '7'}, {ITEM_ACTION, 0, "", M_SaveSelect, '8'},
};

menu_t LoadDef = {SAVE_SLOTS, &MainDef, LoadMenu, M_DrawLoad, SLOT_X, SLOT_Y, 0, 0, 1, 1};
menu_t SaveDef = {SAVE_SLOTS, &MainDef, SaveMenu, M_DrawSave, SLOT_X, SLOT_Y, 0, 0, 1, 1};

static bool SlotRow(int row)
{
    return row >= 0 && row < SAVE_SLOTS;
}

// ---- Reading the slots ----

static bool ReadExactly(FILE *file, void *buffer, size_t size)
{
    return fread(buffer, 1, size, file) == size;
}

// Skill, episode, map and level time of the header.
static void ReadSummary(FILE *file, savegame_meta_t *meta)
{
    uint8_t head[4];
    uint8_t time[3];
    meta->valid = 0;
    if (fseek(file, 40, SEEK_SET) != 0 || !ReadExactly(file, head, sizeof(head)) ||
        fseek(file, 4, SEEK_CUR) != 0 || !ReadExactly(file, time, sizeof(time)))
    {
        return;
    }
    meta->skill = head[0];
    meta->episode = head[1];
    meta->map = head[2];
    // The level time is the one big-endian field of the header.
    meta->leveltime = time[0] << 16 | time[1] << 8 | time[2];
    meta->valid = 1;
}

// The preview found from the end of the file: its 12-byte trailer, then
// the picture just before it.
static bool ReadPreview(FILE *file, uint8_t *pixels)
{
    if (fseek(file, 0, SEEK_END) != 0)
    {
        return false;
    }
    const long length = ftell(file);
    uint8_t trailer[SAVEPREVIEW_TRAILER];
    if (length < SAVEPREVIEW_TRAILER || fseek(file, length - SAVEPREVIEW_TRAILER, SEEK_SET) != 0 ||
        !ReadExactly(file, trailer, sizeof(trailer)))
    {
        return false;
    }
    const uint32_t count = static_cast<uint32_t>(trailer[8]) | static_cast<uint32_t>(trailer[9]) << 8 |
                           static_cast<uint32_t>(trailer[10]) << 16 |
                           static_cast<uint32_t>(trailer[11]) << 24;
    if (memcmp(trailer, "MSVP", 4) != 0 || trailer[4] != 1 || trailer[5] != SAVEPREVIEW_WIDTH ||
        trailer[6] != SAVEPREVIEW_HEIGHT || count != SAVEPREVIEW_BYTES)
    {
        return false;
    }
    const long start = length - SAVEPREVIEW_TOTAL;
    return start >= 0 && fseek(file, start, SEEK_SET) == 0 &&
           ReadExactly(file, pixels, SAVEPREVIEW_BYTES);
}

// Per slot: the line that says a save was found in the other organize
// setting's folder, else "".
static std::string slot_folder_note[SAVE_SLOTS];

static void EmptySlot(int slot)
{
    slot_folder_note[slot].clear();
    memset(savegamestrings[slot], 0, SLOT_NAME_SIZE);
    M_StringCopy(savegamestrings[slot], DEH_String("empty slot"), SLOT_NAME_SIZE);
    LoadMenu[slot].kind = ITEM_INERT;
    savegamepreview_present[slot] = 0;
    savegame_meta[slot].valid = 0;
}

void M_ReadSaveStrings()
{
    for (int slot = 0; slot < SAVE_SLOTS; ++slot)
    {
        const std::string found = P_FoundSaveGameFile(slot);
        FILE *file = M_OpenRegularFile(found.c_str());
        if (file == nullptr)
        {
            EmptySlot(slot);
            continue;
        }
        slot_folder_note[slot] = found == P_SaveGameFile(slot)
                                     ? std::string()
                                     : D_OtherFolderNote(savegame_otherdir, organize_savefiles);

        // A name field without a zero byte is cut at 23 characters, and a
        // short file leaves nothing of an earlier slot behind.
        char *name = savegamestrings[slot];
        memset(name, 0, SLOT_NAME_SIZE);
        const bool whole_name = ReadExactly(file, name, SLOT_NAME_SIZE);
        name[SLOT_NAME_SIZE - 1] = '\0';

        LoadMenu[slot].kind = whole_name ? ITEM_ACTION : ITEM_INERT;
        savegame_meta[slot].valid = 0;
        savegamepreview_present[slot] = 0;
        if (whole_name)
        {
            ReadSummary(file, &savegame_meta[slot]);
            savegamepreview_present[slot] = ReadPreview(file, savegamepreviews[slot]) ? 1 : 0;
        }
        fclose(file);
    }
}

// ---- Opening the pages ----

void M_LoadGame(int)
{
    if (netgame && !demoplayback)
    {
        M_StartMessage(DEH_String("you can't do load while in a net game!\n\npress a key."), nullptr,
                       0);
        return;
    }
    M_SetupNextMenu(&LoadDef);
    M_ReadSaveStrings();
}

void M_SaveGame(int)
{
    if (!usergame)
    {
        M_StartMessage(DEH_String("you can't save if you aren't playing!\n\npress a key."), nullptr, 0);
        return;
    }
    if (gamestate != GS_LEVEL)
    {
        return;
    }
    M_SetupNextMenu(&SaveDef);
    M_ReadSaveStrings();
}

// ---- Loading ----

void M_LoadSelect(int slot)
{
    if (!SlotRow(slot))
    {
        return;
    }
    // A path longer than the system opens is refused, never cut to fit.
    const char *path = P_FoundSaveGameFile(slot);
    if (!G_NameLoadFile(path))
    {
        fprintf(stderr, "M_LoadSelect: the path of slot %d is too long: %s\n", slot + 1, path);
        M_StartMessage(DEH_String("the save folder's path is too long.\n\npress a key."), nullptr, 0);
        return;
    }
    gameaction = ga_loadgame;
    menuactive = 0;
    menu_mouse_allow = 0;
    if (quickSaveSlot == -2)
    {
        quickSaveSlot = slot;
    }
}

// ---- Saving ----

// The save request: the game core writes the slot at the tic that carries
// it, with a preview of the next drawn frame.
static void RequestSave(int slot)
{
    savegameslot = slot;
    M_StringCopy(savedescription, savegamestrings[slot], sizeof(savedescription));
    sendsave = 1;
    saveg_preview_cache.valid = 0;
    saveg_preview_cache.requested = 1;
    saveg_preview_cache.resends = 0;
    menuactive = 0;
    menu_mouse_allow = 0;
}

static void UpperCase(char *text)
{
    for (; *text != '\0'; ++text)
    {
        const unsigned char c = static_cast<unsigned char>(*text);
        if (c >= 'a' && c <= 'z')
        {
            *text = static_cast<char>(c - 'a' + 'A');
        }
    }
}

static bool Digit(char c)
{
    return c >= '0' && c <= '9';
}

// True when the name begins with a map's name (ExMy or MAPxx).
static bool StartsWithMapName(const char *name)
{
    const size_t length = strlen(name);
    if (length >= 4 && name[0] == 'E' && Digit(name[1]) && name[2] == 'M' && Digit(name[3]))
    {
        return true;
    }
    return length >= 5 && strncmp(name, "MAP", 3) == 0 && Digit(name[3]) && Digit(name[4]);
}

void M_SaveSelect(int slot)
{
    if (!SlotRow(slot))
    {
        return;
    }
    saveStringEnter = 1;
    LoadDef.lastOn = static_cast<int16_t>(slot);
    I_TextInputOn();

    saveSlot = slot;
    char *name = savegamestrings[slot];
    M_StringCopy(saveOldString, name, sizeof(saveOldString));

    bool replace = strcmp(name, DEH_String("empty slot")) == 0;
    UpperCase(name);
    replace = replace || StartsWithMapName(name);
    if (replace)
    {
        // At most 22 characters, as the classic proposal wrote it.
        if (gamemode == mode_commercial)
        {
            M_snprintf(name, SLOT_NAME_SIZE - 1, "MAP%02d", gamemap);
        }
        else
        {
            M_snprintf(name, SLOT_NAME_SIZE - 1, "E%dM%d", gameepisode, gamemap);
        }
        UpperCase(name);
    }
    saveCharIndex = static_cast<int>(strlen(name));
}

static void EndNameEntry()
{
    saveStringEnter = 0;
    I_TextInputOff();
}

void M_SaveNameKey(int key, int ch)
{
    char *name = savegamestrings[saveSlot];
    switch (key)
    {
    case KEY_ESCAPE:
        EndNameEntry();
        M_StringCopy(name, saveOldString, SLOT_NAME_SIZE);
        return;
    case KEY_BACKSPACE:
        if (saveCharIndex > 0)
        {
            name[--saveCharIndex] = '\0';
        }
        return;
    case KEY_ENTER:
        EndNameEntry();
        if (name[0] == '\0')
        {
            return;
        }
        RequestSave(saveSlot);
        if (quickSaveSlot == -2)
        {
            quickSaveSlot = saveSlot;
        }
        return;
    default:
        break;
    }

    // Upper-cased on the unsigned byte; outside space to underscore the
    // font has no glyph, so nothing else is taken.
    if (ch < -128 || ch > 255)
    {
        return;
    }
    int c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z')
    {
        c = c - 'a' + 'A';
    }
    if (c < 32 || c > 95)
    {
        return;
    }
    if (saveCharIndex < SLOT_NAME_SIZE - 1 && M_StringWidth(name) < 160)
    {
        name[saveCharIndex++] = static_cast<char>(c);
        name[saveCharIndex] = '\0';
    }
}

void M_CancelSaveName()
{
    EndNameEntry();
    M_ReadSaveStrings();
}

// ---- Quick save and quick load ----

static void OpenPage(menu_t *page)
{
    if (!menuactive)
    {
        M_StartControlPanel();
    }
    M_ReadSaveStrings();
    M_SetupNextMenu(page);
    quickSaveSlot = -2;
}

void M_QuickSave()
{
    M_StartSound(sfx_swtchn);
    if (!usergame)
    {
        M_StartSound(sfx_oof);
        return;
    }
    if (gamestate != GS_LEVEL)
    {
        return;
    }
    if (SlotRow(quickSaveSlot))
    {
        RequestSave(quickSaveSlot);
        return;
    }
    OpenPage(&SaveDef);
}

void M_QuickLoad()
{
    M_StartSound(sfx_swtchn);
    if (netgame && !demoplayback)
    {
        M_StartMessage(DEH_String("you can't quickload during a netgame!\n\npress a key."), nullptr, 0);
        return;
    }
    if (SlotRow(quickSaveSlot))
    {
        M_LoadSelect(quickSaveSlot);
        return;
    }
    OpenPage(&LoadDef);
}

// ---- Deleting ----

static void ReplaceWarning(char *text)
{
    free(savegwarning);
    savegwarning = text;
}

bool M_DeleteSlotPrompt()
{
    if (!SlotRow(itemOn) || LoadMenu[itemOn].kind != ITEM_ACTION)
    {
        return false;
    }
    currentMenu->lastOn = itemOn;
    delete_target = itemOn;
    ReplaceWarning(M_StringJoin(DEH_String("delete savegame\n\n"), "\"", savegamestrings[itemOn], "\"",
                                DEH_String(" ?\n\n"), DEH_String("press y or n."), nullptr));
    M_StartMessage(savegwarning, M_ConfirmDeleteGameResponse, 1);
    messageToPrint = 2;
    M_StartSound(sfx_swtchn);
    return true;
}

void M_ConfirmDeleteGameResponse(int key)
{
    ReplaceWarning(nullptr);
    messageString = nullptr;
    if (key == 0 || key != key_menu_confirm || !SlotRow(delete_target))
    {
        return;
    }
    remove(P_FoundSaveGameFile(delete_target));
    if (quickSaveSlot == delete_target)
    {
        quickSaveSlot = -1;
    }
    M_ReadSaveStrings();
}

// ---- The loader's question about another WAD ----

void M_ForceLoadGameResponse(int key)
{
    ReplaceWarning(nullptr);
    messageString = nullptr;
    if (key != 0 && key == key_menu_confirm && save_current_wad[0] != '\0')
    {
        force_loadgame = 1;
        gameaction = ga_loadgame;
    }
    else
    {
        if (!menuactive)
        {
            M_StartControlPanel();
        }
        M_LoadGame(0);
    }
    save_required_wad[0] = '\0';
    save_current_wad[0] = '\0';
    save_mapname[0] = '\0';
}

// The game core's loader puts its question here.
static void LoadGamePrompt(const char *text, int yes_no)
{
    ReplaceWarning(M_StringDuplicate(text));
    M_StartMessage(savegwarning, M_ForceLoadGameResponse, yes_no);
    messageToPrint = 2;
}

// A load the game core refused: the reason in a message box.
static void LoadGameRefused(const char *reason)
{
    const std::string text = "game not loaded:\n\n" + M_WrapToBox(reason) + "\n\npress a key.";
    ReplaceWarning(M_StringDuplicate(text.c_str()));
    M_StartMessage(savegwarning, nullptr, 0);
}

void M_SaveLoadInit()
{
    loadgame_prompt = LoadGamePrompt;
    loadgame_refused = LoadGameRefused;
}

// ---- Drawing ----

static void DrawLump(int x, int y, const char *name)
{
    V_DrawShadowedPatchOptional(x, y, V_CacheOptionalPatchName(DEH_String(name), PU_CACHE));
}

static void M_DrawSaveLoadBorder(int x, int y)
{
    DrawLump(x - 8, y, "M_LSLEFT");
    for (int i = 0; i < 22; ++i)
    {
        DrawLump(x + 8 * i, y, "M_LSCNTR");
    }
    DrawLump(x + 176, y, "M_LSRGHT");
}

// Fills a block of the 320x200 space, clipped to the frame.
static void FillBlock(int x, int y, int size, pixel_t colour)
{
    const int r = vid_resolution;
    const int x0 = r * (WIDESCREENDELTA + x);
    const int y0 = r * y;
    V_MarkWritten(static_cast<int64_t>(y0) + static_cast<int64_t>(size) * r);
    for (int col = x0; col < x0 + size * r; ++col)
    {
        if (col < 0 || col >= SCREENWIDTH)
        {
            continue;
        }
        pixel_t *column = I_VideoBuffer + static_cast<size_t>(col) * SCREENHEIGHT;
        for (int row = y0; row < y0 + size * r; ++row)
        {
            if (row >= 0 && row < SCREENHEIGHT)
            {
                column[row] = colour;
            }
        }
    }
}

static void M_DrawSavePreview()
{
    if (I_VideoBuffer == nullptr)
    {
        return;
    }
    if (SlotRow(itemOn) && savegamepreview_present[itemOn])
    {
        const uint8_t *pixels = savegamepreviews[itemOn];
        for (int r = 0; r < SAVEPREVIEW_HEIGHT; ++r)
        {
            for (int c = 0; c < SAVEPREVIEW_WIDTH; ++c)
            {
                FillBlock(PREVIEW_X + c, PREVIEW_Y + r, 1, pal_color[pixels[r * SAVEPREVIEW_WIDTH + c]]);
            }
        }
    }
    else
    {
        const int r = vid_resolution;
        V_DrawFilledBox(r * (WIDESCREENDELTA + PREVIEW_X), r * PREVIEW_Y, r * SAVEPREVIEW_WIDTH,
                        r * SAVEPREVIEW_HEIGHT, V_MakeColor(0, 0, 0));
    }

    const patch_t *top = V_CacheOptionalPatchName(DEH_String("brdr_t"), PU_CACHE);
    const patch_t *bottom = V_CacheOptionalPatchName(DEH_String("brdr_b"), PU_CACHE);
    for (int x = PREVIEW_X; x < PREVIEW_X + SAVEPREVIEW_WIDTH; x += 8)
    {
        V_DrawPatch(x, PREVIEW_Y - 8, top);
        V_DrawPatch(x, PREVIEW_Y + SAVEPREVIEW_HEIGHT, bottom);
    }
    const patch_t *left = V_CacheOptionalPatchName(DEH_String("brdr_l"), PU_CACHE);
    const patch_t *right = V_CacheOptionalPatchName(DEH_String("brdr_r"), PU_CACHE);
    for (int y = PREVIEW_Y; y < PREVIEW_Y + SAVEPREVIEW_HEIGHT; y += 8)
    {
        V_DrawPatch(PREVIEW_X - 8, y, left);
        V_DrawPatch(PREVIEW_X + SAVEPREVIEW_WIDTH, y, right);
    }
    V_DrawPatch(PREVIEW_X - 8, PREVIEW_Y - 8, V_CacheOptionalPatchName(DEH_String("brdr_tl"), PU_CACHE));
    V_DrawPatch(PREVIEW_X + SAVEPREVIEW_WIDTH, PREVIEW_Y - 8,
                V_CacheOptionalPatchName(DEH_String("brdr_tr"), PU_CACHE));
    V_DrawPatch(PREVIEW_X - 8, PREVIEW_Y + SAVEPREVIEW_HEIGHT,
                V_CacheOptionalPatchName(DEH_String("brdr_bl"), PU_CACHE));
    V_DrawPatch(PREVIEW_X + SAVEPREVIEW_WIDTH, PREVIEW_Y + SAVEPREVIEW_HEIGHT,
                V_CacheOptionalPatchName(DEH_String("brdr_br"), PU_CACHE));
}

// Centred in the preview's 72-pixel column.
static void ColumnText(int y, const char *text)
{
    M_WriteText(PREVIEW_X + (SAVEPREVIEW_WIDTH - M_StringWidth(text)) / 2, y, text, V_Cr(CR_MENU_DARK1));
}

void M_SaveSlotTimeText(int32_t tics, char *out, size_t size)
{
    const int32_t seconds = tics / 35;
    if (tics < 126000)
    {
        M_snprintf(out, size, "%d:%02d", seconds / 60, seconds % 60);
    }
    else
    {
        M_snprintf(out, size, "%d:%02d:%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
    }
}

void M_SaveSlotMapText(int episode, int map, char *out, size_t size)
{
    if (gamemode == mode_commercial || episode == 0)
    {
        DEH_snprintf(out, size, "MAP%02d", map);
    }
    else
    {
        DEH_snprintf(out, size, "E%dM%d", episode, map);
    }
}

static void M_DrawSaveLoadBottomLine()
{
    if (savepage >= 1)
    {
        M_WriteText(SLOT_X, BOTTOM_Y, "< PGUP", V_Cr(CR_MENU_DARK2));
    }
    if (savepage <= SAVE_PAGES - 2)
    {
        M_WriteText(SLOT_X + 128, BOTTOM_Y, "PGDN >", V_Cr(CR_MENU_DARK2));
    }
    char text[32];
    DEH_snprintf(text, sizeof(text), "PAGE %d/%d", savepage + 1, SAVE_PAGES);
    M_WriteText(SLOT_X + 84 - M_StringWidth(text) / 2, BOTTOM_Y, text, V_Cr(CR_MENU_DARK1));

    if (!SlotRow(itemOn) || LoadMenu[itemOn].kind != ITEM_ACTION)
    {
        return;
    }
    M_WriteTextCentered(BOTTOM_Y + 12, slot_folder_note[itemOn].c_str(), V_Cr(CR_MENU_DARK1));
    struct stat info;
    if (stat(P_FoundSaveGameFile(itemOn), &info) != 0)
    {
        return;
    }
    struct tm local;
    if (localtime_r(&info.st_mtime, &local) == nullptr)
    {
        return;
    }
    char date[80];
    if (strftime(date, sizeof(date), "%x", &local) > 0)
    {
        ColumnText(76, date);
    }
    if (strftime(date, sizeof(date), "%X", &local) > 0)
    {
        ColumnText(85, date);
    }

    const savegame_meta_t &meta = savegame_meta[itemOn];
    if (!meta.valid)
    {
        return;
    }
    char value[32];
    char line[48];
    M_SaveSlotMapText(meta.episode, meta.map, value, sizeof(value));
    M_snprintf(line, sizeof(line), "MAP: %s", value);
    ColumnText(103, line);
    M_snprintf(line, sizeof(line), "SKILL: %s", meta.skill < NUM_SKILLS ? DefSkillName[meta.skill] : "?");
    ColumnText(112, line);
    M_SaveSlotTimeText(meta.leveltime, value, sizeof(value));
    M_snprintf(line, sizeof(line), "TIME: %s", value);
    ColumnText(121, line);
}

static void DrawSlots(bool typing)
{
    for (int i = 0; i < SAVE_SLOTS; ++i)
    {
        dp_translation = i == itemOn && menu_highlight ? V_Cr(CR_MENU_BRIGHT2) : nullptr;
        M_DrawSaveLoadBorder(LoadDef.x, LoadDef.y + LUMP_PITCH * i + 7);
        dp_translation = nullptr;
        M_WriteTextGlow(LoadDef.x, LoadDef.y + LUMP_PITCH * i, savegamestrings[i], nullptr,
                        V_Cr(CR_MENU_BRIGHT5), M_FadeOpacity(currentMenu->menuitems[i].fade));
    }
    if (typing)
    {
        const int x = LoadDef.x + M_StringWidth(savegamestrings[saveSlot]);
        M_WriteText(x, LoadDef.y + LUMP_PITCH * saveSlot, "_",
                    menu_highlight ? V_Cr(CR_MENU_BRIGHT5) : nullptr);
        menu_mouse_allow = 0;
    }
}

static void M_DrawLoad()
{
    DrawLump(63, 7, "M_LOADG");
    DrawSlots(false);
    M_DrawSavePreview();
    M_DrawSaveLoadBottomLine();
}

static void M_DrawSave()
{
    DrawLump(63, 7, "M_SAVEG");
    DrawSlots(saveStringEnter != 0);
    M_DrawSavePreview();
    M_DrawSaveLoadBottomLine();
}

// ---- What tests read ----

const char *M_SaveSlotName(int slot)
{
    return SlotRow(slot) ? savegamestrings[slot] : nullptr;
}

const char *M_SaveSlotFolderNote(int slot)
{
    return SlotRow(slot) ? slot_folder_note[slot].c_str() : nullptr;
}

bool M_SaveSlotPreview(int slot, const uint8_t **pixels)
{
    if (!SlotRow(slot) || !savegamepreview_present[slot])
    {
        return false;
    }
    *pixels = savegamepreviews[slot];
    return true;
}

bool M_SaveSlotSummary(int slot, int *skill, int *episode, int *map, int *leveltime)
{
    if (!SlotRow(slot) || !savegame_meta[slot].valid)
    {
        return false;
    }
    *skill = savegame_meta[slot].skill;
    *episode = savegame_meta[slot].episode;
    *map = savegame_meta[slot].map;
    *leveltime = savegame_meta[slot].leveltime;
    return true;
}
