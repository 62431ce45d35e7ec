// The Mirel load and save pages: six slots of one of 16 save pages read
// from the slot files' headers and preview trailers, the selected slot's
// preview, date, hub, class and skill, the save-description editor, quick
// slots, the delete prompt's entry, the force-load entry the game core's
// load calls, and the line that names the folder of a save found in the
// other organize setting's folder.
// Depends on: the menu framework, the game state and save folder, the map
// information table, 2D drawing, the colour translations.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/stat.h>

#include "d_args.h"
#include "d_net.h"
#include "d_player.h"
#include "d_savedir.h"
#include "g_demo.h"
#include "g_game.h"
#include "i_input.h"
#include "i_pal.h"
#include "i_video.h"
#include "m_misc.h"
#include "mn_local.h"
#include "p_mapinfo.h"
#include "v_draw.h"
#include "v_trans.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

// Keeps parallel per-slot arrays for six rows, refilled from disk whenever a file page is drawn
// with slottextloaded at 0. Drawing, loading, saving and deleting then work from these arrays, so
// a save changed on disk shows only after the flag is cleared or MN_LoadSlotText runs. Saving
// takes two passes through SCSaveGame: the first opens the editor that MN_SaveNameKey feeds, the
// second, reached by Enter, hands slot and description to the game. Loads are likewise only
// requested here, through gameaction. FileMenuKeySteal marks the time between the two save passes.
char SlotText[6][SLOT_TEXT_SIZE];
int SlotStatus[6];
uint8_t SlotPreview[6][SAVE_PREVIEW_SIZE];
int SlotPreviewStatus[6];
slotmeta_t SlotMeta[6];

// A value of -1 waits for the player to pick a slot, which is then stored as slot + 1, so slot 0
// becomes 1.
int quicksave, quickload, quicksaveTitle, quickloadTitle;

// The prompt module declares these buffers again with their sizes written out, so a change of size
// must be made in both places.
char force_required[260];
char force_current[260];
char force_mapname[12];
int force_load_available;

static int currentSlot;
// Index of the '[' cursor mark in the edited text, which is also the number of characters typed
// before it.
static int slotptr;
static char oldSlotText[SLOT_TEXT_SIZE];

// The comparison includes the zero byte, so a longer version text with the same beginning does not
// match.
static constexpr char SAVE_VERSION[13] = "MLS Ver 2.37";  // with its zero byte
static constexpr long PREVIEW_TRAILER = 12;
static constexpr long PREVIEW_BLOCK = SAVE_PREVIEW_SIZE + PREVIEW_TRAILER;

// The base has no extension so that callers can add ".sav", or a map number and ".sav". Page 2,
// slot 3 gives the name mrl23, and the last four characters of the path found are cut off again.
std::string MN_SlotBase(int slot)
{
    // A save made before the organize option changed is found in the
    // other setting's folder while this folder has none for the slot.
    const std::string name = "mrl" + std::to_string(savepage * 10 + slot);
    const std::string found = D_FindSaveFile(SavePath != nullptr ? SavePath : "", SavePathOther, name + ".sav");
    return found.substr(0, found.size() - 4);
}

// ---- Reading the slots ----

// Per slot: the line that says a save was found in the other organize
// setting's folder, else "".
static std::string slot_folder_note[6];

// The pointer refers to the slot's own string, so it holds only until that slot is read again.
const char *MN_SlotFolderNote(int slot)
{
    return slot >= 0 && slot < 6 ? slot_folder_note[slot].c_str() : "";
}

// The preview pixels stay as they were; a zero SlotPreviewStatus keeps them from being drawn.
// Class 255 stands for no class read.
static void EmptySlot(int i)
{
    slot_folder_note[i].clear();
    memset(SlotText[i], 0, sizeof(SlotText[i]));
    SlotStatus[i] = 0;
    SlotPreviewStatus[i] = 0;
    SlotMeta[i] = {0, 255, 0};
}

// Reads in stages, so a damaged file keeps what was read before the fault. A wrong version leaves
// the slot empty, while a file that ends after the version still counts as used, with SlotMeta not
// valid and no preview.
static void ReadSlot(int i)
{
    EmptySlot(i);
    const std::string path = MN_SlotBase(i) + ".sav";
    FILE *f = M_OpenRegularFile(path.c_str());
    if (f == nullptr)
    {
        return;
    }
    char description[SLOT_TEXT_SIZE];
    char version[16];
    if (fread(description, 1, sizeof(description), f) != sizeof(description) ||
        fread(version, 1, sizeof(version), f) != sizeof(version) ||
        memcmp(version, SAVE_VERSION, sizeof(SAVE_VERSION)) != 0)
    {
        fclose(f);
        return;
    }
    // The description need not end in a zero byte; 22 characters show.
    const size_t shown = strnlen(description, 22);
    memcpy(SlotText[i], description, shown);
    SlotText[i][shown] = '\0';
    SlotStatus[i] = 1;
    // The path is built again for the current folder alone; a difference from the path found means
    // that the save lies in the other folder.
    const std::string own = std::string(SavePath != nullptr ? SavePath : "") + "mrl" +
                            std::to_string(savepage * 10 + i) + ".sav";
    if (path != own)
    {
        slot_folder_note[i] = D_OtherFolderNote(SavePathOther, organize_savefiles);
    }

    uint8_t mapskill[2];
    // The read position must follow the file layout exactly: description, 16 version bytes, 4
    // skipped bytes, then map and skill.
    if (fseek(f, 4, SEEK_CUR) != 0 || fread(mapskill, 1, 2, f) != 2)
    {
        fclose(f);
        return;
    }
    uint8_t pclass = 255;
    uint8_t marker[4];
    uint8_t ingame[8];
    if (fseek(f, 772, SEEK_CUR) == 0 && fread(marker, 1, 4, f) == 4 &&
        fread(ingame, 1, 8, f) == 8)
    {
        // The class byte is read only if at least one of the eight flags is set; otherwise pclass
        // stays 255 and the page uses the plain skill names.
        const bool any = std::any_of(ingame, ingame + 8, [](uint8_t b) { return b != 0; });
        uint8_t c;
        if (any && fread(&c, 1, 1, f) == 1)
        {
            pclass = c;
        }
    }

    // The preview is found from the end of the file, because the length of the data before it
    // varies. The last 12 bytes are the trailer and the pixels stand directly before it.
    if (fseek(f, 0, SEEK_END) == 0)
    {
        const long size = ftell(f);
        uint8_t trailer[PREVIEW_TRAILER];
        if (size >= PREVIEW_TRAILER && fseek(f, size - PREVIEW_TRAILER, SEEK_SET) == 0 &&
            fread(trailer, 1, sizeof(trailer), f) == sizeof(trailer))
        {
            // The length is stored low byte first: bytes 16, 39, 0, 0 give 16 + 39 * 256 = 10000.
            // The top byte is cast first because shifting a value of 128 or more by 24 would not
            // fit a signed int.
            const uint32_t length = trailer[8] | (trailer[9] << 8) | (trailer[10] << 16) |
                                    (static_cast<uint32_t>(trailer[11]) << 24);
            // Sizes must match the buffer exactly, and the file must be long enough for the whole
            // block before the seek back. A short read leaves the status at 0, so half a picture
            // is never shown.
            if (memcmp(trailer, "MSVP", 4) == 0 && trailer[4] == 1 &&
                trailer[5] == SAVE_PREVIEW_WIDTH && trailer[6] == SAVE_PREVIEW_HEIGHT &&
                length == SAVE_PREVIEW_SIZE && size >= PREVIEW_BLOCK &&
                fseek(f, size - PREVIEW_BLOCK, SEEK_SET) == 0 &&
                fread(SlotPreview[i], 1, SAVE_PREVIEW_SIZE, f) == SAVE_PREVIEW_SIZE)
            {
                SlotPreviewStatus[i] = 1;
            }
        }
    }
    fclose(f);
    // The first byte is the map and the second the skill: bytes 3 and 2 give 770, which the
    // drawing code splits again into map 3 and skill 2.
    SlotMeta[i] = {static_cast<uint16_t>(mapskill[0] * 256 + mapskill[1]), pclass, 1};
}

// Reads the slots of the current savepage. After savepage changes, slottextloaded must go back to
// 0 or the rows keep showing the former page.
void MN_LoadSlotText()
{
    for (int i = 0; i < 6; ++i)
    {
        ReadSlot(i);
    }
    slottextloaded = 1;
}

// ---- Drawing ----

static int SelectedSlot()
{
    // The result is -1 on other pages and for positions outside 0 to 5, so callers must test it
    // before indexing the slot arrays.
    return (MN_IsFilePage(CurrentMenu) && CurrentItPos >= 0 && CurrentItPos < 6) ? CurrentItPos
                                                                                : -1;
}

static void DrawFileSlots(int x, int y)
{
    if (FileMenuKeySteal)
    {
        menu_mouse_allow = 0;
    }
    const patch_t *frame = V_CacheOptionalPatchName("M_FSLOT", PU_CACHE);
    for (int i = 0; i < 6; ++i)
    {
        dp_translation = (i == CurrentItPos && menu_highlight) ? V_Cr(CR_MENU_BRIGHT2) : nullptr;
        V_DrawPatch(x, y + 20 * i, frame);
        // The translation is a global drawing setting, so it is cleared after each frame to keep
        // the highlight off whatever is drawn next.
        dp_translation = nullptr;
        if (SlotStatus[i])
        {
            const int fade = CurrentMenu->items[i].fade;
            MN_DrTextAGlow(SlotText[i], x + 5, y + 20 * i + 5, V_Cr(CR_MENU_DARK2),
                           fade ? V_Cr(CR_MENU_BRIGHT2) : V_Cr(CR_MENU_DARK2), MN_GlowAlpha(fade));
        }
    }
}

static void DrawSavePreview()
{
    const int slot = SelectedSlot();
    if (slot >= 0 && SlotStatus[slot] && SlotPreviewStatus[slot])
    {
        V_DrawScaledBlock(236, 23, SAVE_PREVIEW_WIDTH, SAVE_PREVIEW_HEIGHT, SlotPreview[slot]);
    }
    else
    {
        const int r = vid_resolution;
        // The box is given in real screen pixels, so the position is scaled here by hand: with r
        // at 2, y 23 becomes 46. The widescreen offset is added before scaling.
        V_DrawFilledBox((236 + WIDESCREENDELTA) * r, 23 * r, SAVE_PREVIEW_WIDTH * r,
                        SAVE_PREVIEW_HEIGHT * r, V_MakeColor(0, 0, 0));
    }
    const patch_t *top = V_CacheOptionalPatchName("bordt", PU_CACHE);
    const patch_t *bottom = V_CacheOptionalPatchName("bordb", PU_CACHE);
    // Pieces stand 16 apart, but the last is only 8 further on, so that 292 + 16 ends at 308,
    // where the right border begins.
    for (int x : {236, 252, 268, 284, 292})
    {
        V_DrawPatch(x, 19, top);
        V_DrawPatch(x, 68, bottom);
    }
    const patch_t *left = V_CacheOptionalPatchName("bordl", PU_CACHE);
    const patch_t *right = V_CacheOptionalPatchName("bordr", PU_CACHE);
    // The last step is shorter here too: 52 + 16 meets the bottom border at 68.
    for (int y : {23, 39, 52})
    {
        V_DrawPatch(232, y, left);
        V_DrawPatch(308, y, right);
    }
    V_DrawPatch(232, 19, V_CacheOptionalPatchName("bordtl", PU_CACHE));
    V_DrawPatch(308, 19, V_CacheOptionalPatchName("bordtr", PU_CACHE));
    V_DrawPatch(232, 68, V_CacheOptionalPatchName("bordbl", PU_CACHE));
    V_DrawPatch(308, 68, V_CacheOptionalPatchName("bordbr", PU_CACHE));
}

static void DrawInColumn(const char *text, int y)
{
    MN_DrTextA(text, 236 + (SAVE_PREVIEW_WIDTH - MN_TextAWidth(text)) / 2, y, V_Cr(CR_MENU_DARK4));
}

static void DrawSaveLoadBottomLine(const menu_t *page)
{
    const uint8_t *tr = V_Cr(CR_MENU_DARK4);
    // Six rows of 20 fill 120 units, so this line falls directly below the last slot.
    const int y = page->y + 120;
    if (savepage > 0)
    {
        MN_DrTextA("PGUP", page->x + 1, y, tr);
    }
    if (savepage < 15)
    {
        const int w = V_CacheOptionalPatchName("M_FSLOT", PU_CACHE)->width;
        MN_DrTextA("PGDN", page->x + w - MN_TextAWidth("PGDN"), y, tr);
    }
    char text[48];
    M_snprintf(text, sizeof(text), "PAGE %d/%d", savepage + 1, 16);
    MN_DrTextA(text, page->x + 95 - MN_TextAWidth(text) / 2, y, tr);

    const int slot = SelectedSlot();
    if (slot < 0 || !SlotStatus[slot])
    {
        return;
    }
    MN_DrTextACentered(slot_folder_note[slot].c_str(), page->y + 132, tr);
    const std::string path = MN_SlotBase(slot) + ".sav";
    struct stat st;
    // The file is looked up on each draw, but not during editing, when an empty slot counts as
    // used without having a file.
    if (!FileMenuKeySteal && stat(path.c_str(), &st) == 0)
    {
        const time_t when = st.st_mtime;
        struct tm local;
        if (localtime_r(&when, &local) != nullptr)
        {
            strftime(text, sizeof(text), "%x", &local);
            DrawInColumn(text, 74);
            strftime(text, sizeof(text), "%X", &local);
            DrawInColumn(text, 84);
        }
    }
    const slotmeta_t &meta = SlotMeta[slot];
    // An empty slot being edited stops here as well, because the editor raises SlotStatus but
    // leaves the metadata invalid.
    if (!meta.valid)
    {
        return;
    }
    const int map = meta.mapskill >> 8;
    const int skill = meta.mapskill & 0xff;
    M_snprintf(text, sizeof(text), "HUB %d.%d", P_MapInfo(map)->cluster, map);
    DrawInColumn(text, 104);
    DrawInColumn(MN_ClassName(meta.pclass), 114);
    static const char *const plain[] = {"TYTD", "HNTR", "HMP", "UV", "NM"};
    const char *skillname = "?";
    // The limit keeps the index inside the five names; a higher skill from the file shows as "?".
    // Class 255 takes the plain name, so skill 2 reads "HMP".
    if (skill <= 4)
    {
        skillname = meta.pclass > 4 ? plain[skill] : MN_SkillName(meta.pclass, skill);
    }
    DrawInColumn(skillname, 124);
}

static void DrawFilePage(const char *title)
{
    // The slots must be read before anything is drawn, since the rows, preview and bottom line all
    // use the arrays.
    if (!slottextloaded)
    {
        MN_LoadSlotText();
    }
    DrawFileSlots(CurrentMenu->x, CurrentMenu->y);
    DrawSavePreview();
    MN_DrTextB(title, 160 - MN_TextBWidth(title) / 2, 1);
    DrawSaveLoadBottomLine(CurrentMenu);
}

static void DrawLoadMenu()
{
    DrawFilePage(quickloadTitle ? "QUICK LOAD GAME" : "LOAD GAME");
}

static void DrawSaveMenu()
{
    DrawFilePage(quicksaveTitle ? "QUICK SAVE GAME" : "SAVE GAME");
}

// ---- Handlers ----

void SCSaveCheck(int)
{
    if (usergame)
    {
        SetMenu(MENU_SAVE);
        return;
    }
    MN_LockedMessage("YOU CAN'T SAVE IF YOU AREN'T PLAYING");
}

static void ClearConsoleMessage()
{
    players[consoleplayer].message_tics = 0;
}

// FileMenuKeySteal tells the two passes apart: at 0 the call starts the editor and returns, at 1
// it takes the finished text and requests the save.
void SCSaveGame(int slot)
{
    if (slot < 0 || slot > 5)
    {
        return;
    }
    if (!slottextloaded)
    {
        MN_LoadSlotText();
    }
    char *text = SlotText[slot];
    if (!FileMenuKeySteal)
    {
        FileMenuKeySteal = 1;
        I_TextInputOn();
        // The old text is kept before a name is filled in, so that Escape can bring it back, even
        // when it was empty.
        M_StringCopy(oldSlotText, text, sizeof(oldSlotText));
        // A description beginning with "HUB" is treated as a generated one and renewed for the
        // current map; other names stay for the player to edit.
        if (!SlotStatus[slot] || strncmp(text, "HUB", 3) == 0)
        {
            const int pclass = PlayerClass[consoleplayer];
            M_snprintf(text, SLOT_TEXT_SIZE, "HUB %d.%d, %s", P_MapInfo(gamemap)->cluster,
                       gamemap, pclass > 4 ? "Fighter" : MN_ClassName(pclass));
        }
        slotptr = static_cast<int>(strlen(text));
        // Two bytes are kept free at the end, for the cursor mark and the zero byte.
        slotptr = std::min(slotptr, SLOT_TEXT_SIZE - 2);
        text[slotptr] = '[';
        text[slotptr + 1] = '\0';
        currentSlot = slot;
        // A raised status makes an empty slot's row appear while its name is typed. Escape lowers
        // it again.
        ++SlotStatus[slot];
        return;
    }
    savegameslot = slot;
    M_StringCopy(savedescription, text, sizeof(savedescription));
    sendsave = 1;
    // This slot is remembered for loading after death; deleting the slot sets it back to -1.
    OnDeathLoadSlot = slot;
    SavePreviewCache.valid = 0;
    // The old preview is dropped and a new capture requested, so an earlier picture is not taken
    // for this save.
    SavePreviewCache.capture = 1;
    SavePreviewCache.resends = 0;
    FileMenuKeySteal = 0;
    I_TextInputOff();
    MN_DeactivateMenu();
    if (quicksave == -1)
    {
        quicksave = slot + 1;
        ClearConsoleMessage();
    }
}

void SCLoadGame(int slot)
{
    if (demoplayback)
    {
        demoextend = 0;
    }
    if (slot < 0 || slot > 5)
    {
        return;
    }
    if (!slottextloaded)
    {
        MN_LoadSlotText();
    }
    if (!SlotStatus[slot])
    {
        return;
    }
    // Nothing is loaded here: the game acts on gameaction later. The slot is 0 to 5, without the
    // page.
    GameLoadSlot = slot;
    gameaction = ga_loadgame;
    MN_DeactivateMenu();
    if (quickload == -1)
    {
        quickload = slot + 1;
        ClearConsoleMessage();
    }
}

// The '[' mark is part of the slot text during editing, so each branch must either move it along
// with slotptr or remove it.
void MN_SaveNameKey(int key, int ch)
{
    char *text = SlotText[currentSlot];
    if (key == KEY_BACKSPACE)
    {
        if (slotptr > 0)
        {
            // With "AB[" the mark at 2 becomes the end of the text, then slotptr drops to 1 and
            // the mark replaces B, leaving "A[".
            text[slotptr] = '\0';
            --slotptr;
            text[slotptr] = '[';
        }
        return;
    }
    if (key == KEY_ESCAPE)
    {
        M_StringCopy(text, oldSlotText, SLOT_TEXT_SIZE);
        --SlotStatus[currentSlot];
        MN_DeactivateMenu();
        FileMenuKeySteal = 0;
        return;
    }
    if (key == KEY_ENTER)
    {
        // The mark must go before the handler runs, because SCSaveGame copies this text as the
        // description.
        text[slotptr] = '\0';
        CurrentItPos = currentSlot;
        CurrentMenu->lastOn = currentSlot;
        // The item is fetched before its handler runs, since the handler closes the menu. Its
        // option is the slot number.
        const menuitem_t &item = CurrentMenu->items[currentSlot];
        if (item.kind == MIK_ACTION && item.handler != nullptr)
        {
            item.handler(item.option);
        }
        if (item.menu != MENU_NONE)
        {
            SetMenu(item.menu);
        }
        return;
    }
    // This matches the 22 characters that ReadSlot shows. The last one goes to index 21, the mark
    // to 22 and the zero byte to 23, so the buffer needs at least 24 bytes.
    if (slotptr >= 22)
    {
        return;
    }
    // The mask keeps the value within the range that isalpha and isdigit accept.
    int c = ch & 0xff;
    if (isalpha(c))
    {
        c = toupper(c);
    }
    else if (!(isdigit(c) || c == ' ' || c == ',' || c == '-' || c == '.' || c == '!'))
    {
        return;
    }
    text[slotptr++] = static_cast<char>(c);
    text[slotptr] = '[';
    text[slotptr + 1] = '\0';
}

bool MN_DeleteSlotPrompt()
{
    const int slot = SelectedSlot();
    if (slot < 0 || !SlotStatus[slot])
    {
        return false;
    }
    // The prompt does not store the slot. DeleteSlot reads CurrentItPos again after the answer, so
    // the position must not change while the question is up.
    MN_Ask(6, true);
    MN_StartSound(239);
    return true;
}

// Also reached when a force-load prompt is refused or has no file to offer; the prompt code clears
// its own asking state afterwards.
void MN_OpenLoadMenu()
{
    MN_NoteGamePause();
    MenuActive = 1;
    FileMenuKeySteal = 0;
    MenuTime = 0;
    CurrentMenu = &LoadMenu;
    MN_ClearFades(CurrentMenu);
    MN_PickShownItem();
    MN_PauseSingle();
    // Forces the slots to be read again at the next draw.
    slottextloaded = 0;
    quickloadTitle = 0;
    MN_StartSound(43);
}

// The names are copied, so the caller's strings need not outlive the call. All must be in place
// before MN_Ask, because the prompt draws from these buffers.
void MN_ForceLoadGame(const char *requiredfile, const char *currentfile, const char *mapname)
{
    force_required[0] = force_current[0] = force_mapname[0] = '\0';
    force_load_available = 0;
    M_StringCopy(force_required,
                 (requiredfile != nullptr && requiredfile[0] != '\0') ? requiredfile : "UNKNOWN",
                 sizeof(force_required));
    if (mapname != nullptr && mapname[0] != '\0')
    {
        // Size 9 leaves eight characters and the zero byte, while "UNKNOWN MAP" below needs all 12
        // bytes of the buffer.
        M_StringCopy(force_mapname, mapname, 9);
    }
    else
    {
        M_StringCopy(force_mapname, "UNKNOWN MAP", sizeof(force_mapname));
    }
    if (currentfile != nullptr && currentfile[0] != '\0')
    {
        M_StringCopy(force_current, currentfile, sizeof(force_current));
        // Only a given current file allows a yes or no answer; without one, a key press leads to
        // the load page.
        force_load_available = 1;
    }
    MN_Ask(10, true);
}

// ---- Pages ----

static menuitem_t LoadItems[] = {
    {MIK_ACTION, "1", SCLoadGame, 0, MENU_NONE, 0}, {MIK_ACTION, "2", SCLoadGame, 1, MENU_NONE, 0},
    {MIK_ACTION, "3", SCLoadGame, 2, MENU_NONE, 0}, {MIK_ACTION, "4", SCLoadGame, 3, MENU_NONE, 0},
    {MIK_ACTION, "5", SCLoadGame, 4, MENU_NONE, 0}, {MIK_ACTION, "6", SCLoadGame, 5, MENU_NONE, 0},
};
// The count of 6 must match the items and the slot arrays, and each item's option is its row,
// since the handlers use it as the slot.
menu_t LoadMenu = {34, 18, DrawLoadMenu, 6, LoadItems, 0, 0, 1, 1, MENU_FILES};

static menuitem_t SaveItems[] = {
    {MIK_ACTION, "1", SCSaveGame, 0, MENU_NONE, 0}, {MIK_ACTION, "2", SCSaveGame, 1, MENU_NONE, 0},
    {MIK_ACTION, "3", SCSaveGame, 2, MENU_NONE, 0}, {MIK_ACTION, "4", SCSaveGame, 3, MENU_NONE, 0},
    {MIK_ACTION, "5", SCSaveGame, 4, MENU_NONE, 0}, {MIK_ACTION, "6", SCSaveGame, 5, MENU_NONE, 0},
};
menu_t SaveMenu = {34, 18, DrawSaveMenu, 6, SaveItems, 0, 0, 1, 1, MENU_FILES};
