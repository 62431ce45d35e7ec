// The load and save pages in process: slot files crafted here (short,
// without a name's zero byte, with a damaged header or preview trailer)
// read as far as their bytes go and never further; the bottom line's
// texts; typing a name; the quick-slot transitions; page turning; the
// delete prompt; the answer to the loader's WAD question; paths too long
// to load; and the preview drawn block by block.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "ct_chat.h"
#include "d_display.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "d_main.h"
#include "g_controls.h"
#include "g_game.h"
#include "g_save.h"
#include "g_ticcmd.h"
#include "i_pal.h"
#include "m_local.h"
#include "menu_fixture.h"
#include "p_saveg.h"
#include "r_light.h"
#include "sounds.h"
#include "v_trans.h"
#include "wad_writer.h"

namespace
{

using SaveMenu = MenuFixture;

// A slot file: the 24-byte name, the header up to the level time, padding
// and the preview with its trailer, each part optional or damaged.
struct slot_file_t
{
    std::string name = std::string("SLOT\0", 5);
    bool header = true;
    uint8_t skill = 2, episode = 1, map = 3;
    uint32_t leveltime = 0x010203;
    size_t body = 400;  // bytes between the header and the preview
    bool preview = true;
    std::string tag = "MSVP";
    uint8_t version = 1, width = 72, height = 45;
    int32_t count = 3240;
    size_t cut = 0;  // bytes cut off the end
};

std::string SlotBytes(const slot_file_t &s)
{
    std::string bytes = s.name;
    if (s.header)
    {
        bytes.resize(24, '\0');
        bytes.append(16, 'v');
        bytes += static_cast<char>(s.skill);
        bytes += static_cast<char>(s.episode);
        bytes += static_cast<char>(s.map);
        bytes += '\xff';
        bytes.append("\1\0\0\0", 4);
        bytes += static_cast<char>(s.leveltime >> 16);
        bytes += static_cast<char>(s.leveltime >> 8);
        bytes += static_cast<char>(s.leveltime);
        bytes.append(s.body, 'b');
    }
    if (s.preview)
    {
        for (int i = 0; i < 3240; ++i)
        {
            bytes += static_cast<char>(i % 251);
        }
        bytes += s.tag;
        bytes += static_cast<char>(s.version);
        bytes += static_cast<char>(s.width);
        bytes += static_cast<char>(s.height);
        bytes += '\0';
        AppendInt32(bytes, s.count);
    }
    bytes.resize(bytes.size() - std::min(s.cut, bytes.size()));
    return bytes;
}

class SaveMenuTest : public MenuFixture
{
  protected:
    std::string Slot(int slot) const
    {
        return dir_.file("zarnsav" + std::to_string(slot + 10 * savepage) + ".sav");
    }
    void Write(int slot, const std::string &bytes) const { ASSERT_TRUE(WriteWholeFile(Slot(slot), bytes)); }
    void Write(int slot, const slot_file_t &s) const { Write(slot, SlotBytes(s)); }

    void Play()
    {
        usergame = 1;
        gamestate = GS_LEVEL;
        gameepisode = 1;
        gamemap = 1;
    }
};

// ---- Reading the slots ----

TEST_F(SaveMenuTest, SlotFilesShowWhatTheirBytesHold)
{
    struct slot_case_t
    {
        const char *what;
        std::string bytes;  // empty: no file
        const char *name;
        int kind;
        bool summary;
        bool picture;
    };
    slot_file_t good;
    slot_file_t no_trailer = good;
    no_trailer.preview = false;
    slot_file_t bad_count = good;
    bad_count.count = 3241;
    slot_file_t bad_tag = good;
    bad_tag.tag = "MSVQ";
    slot_file_t bad_version = good;
    bad_version.version = 2;
    slot_file_t bad_size = good;
    bad_size.width = 71;
    slot_file_t short_header = good;
    short_header.header = false;
    short_header.preview = false;
    short_header.name = std::string(24, 'N') + "vvvvvvvvvvvvvvvvvv";  // 42 bytes
    // A trailer that is right but whose picture would start before byte 0.
    std::string trailer_only = std::string("TINY", 4) + std::string(20, '\0');
    trailer_only += "MSVP";
    trailer_only += std::string("\1\x48\x2d\0", 4);
    AppendInt32(trailer_only, 3240);

    const slot_case_t cases[] = {
        {"no file", "", "empty slot", ITEM_INERT, false, false},
        {"whole file", SlotBytes(good), "SLOT", ITEM_ACTION, true, true},
        {"shorter than the name", "SHORT", "SHORT", ITEM_INERT, false, false},
        {"name without a zero byte", SlotBytes([] {
             slot_file_t s;
             s.name = "ABCDEFGHIJKLMNOPQRSTUVWX";
             return s;
         }()),
         "ABCDEFGHIJKLMNOPQRSTUVW", ITEM_ACTION, true, true},
        {"name only", std::string("ONLY\0", 5) + std::string(19, '\0'), "ONLY", ITEM_ACTION, false, false},
        {"header cut before the level time", short_header.name, "NNNNNNNNNNNNNNNNNNNNNNN", ITEM_ACTION,
         false, false},
        {"no preview trailer", SlotBytes(no_trailer), "SLOT", ITEM_ACTION, true, false},
        {"wrong pixel count", SlotBytes(bad_count), "SLOT", ITEM_ACTION, true, false},
        {"wrong tag", SlotBytes(bad_tag), "SLOT", ITEM_ACTION, true, false},
        {"wrong version", SlotBytes(bad_version), "SLOT", ITEM_ACTION, true, false},
        {"wrong width", SlotBytes(bad_size), "SLOT", ITEM_ACTION, true, false},
        {"preview offset before the start", trailer_only, "TINY", ITEM_ACTION, false, false},
    };
    for (const slot_case_t &c : cases)
    {
        SCOPED_TRACE(c.what);
        remove(Slot(0).c_str());
        // A long name read earlier must leave nothing behind.
        Write(1, std::string(24, 'X'));
        if (!c.bytes.empty())
        {
            Write(0, c.bytes);
        }
        M_ReadSaveStrings();
        EXPECT_STREQ(M_SaveSlotName(0), c.name);
        EXPECT_EQ(LoadMenu[0].kind, c.kind);
        int skill = 0, episode = 0, map = 0, time = 0;
        EXPECT_EQ(M_SaveSlotSummary(0, &skill, &episode, &map, &time), c.summary);
        if (c.summary)
        {
            EXPECT_EQ(skill, 2);
            EXPECT_EQ(episode, 1);
            EXPECT_EQ(map, 3);
            EXPECT_EQ(time, 0x010203);  // big-endian
        }
        const uint8_t *pixels = nullptr;
        EXPECT_EQ(M_SaveSlotPreview(0, &pixels), c.picture);
        if (c.picture)
        {
            EXPECT_EQ(pixels[0], 0);
            EXPECT_EQ(pixels[3239], 3239 % 251);
        }
    }
}

TEST_F(SaveMenuTest, UnreadableSaveFolderShowsEmptySlots)
{
    // The folder is a file: nothing under it opens.
    const std::string file_dir = dir_.file("notafolder");
    ASSERT_TRUE(WriteWholeFile(file_dir, "x"));
    const std::string folder = file_dir + "/";
    char *saved = savegamedir;
    savegamedir = const_cast<char *>(folder.c_str());
    M_ReadSaveStrings();
    for (int slot = 0; slot < 8; ++slot)
    {
        EXPECT_STREQ(M_SaveSlotName(slot), "empty slot");
        EXPECT_EQ(LoadMenu[slot].kind, ITEM_INERT);
    }
    savegamedir = saved;
}

TEST_F(SaveMenuTest, BottomLineTexts)
{
    struct time_case_t
    {
        int32_t tics;
        const char *text;
    };
    const time_case_t times[] = {
        {0, "0:00"}, {35 * 61, "1:01"}, {125999, "59:59"}, {126000, "1:00:00"}, {35 * 3725, "1:02:05"},
    };
    char text[32];
    for (const time_case_t &t : times)
    {
        M_SaveSlotTimeText(t.tics, text, sizeof(text));
        EXPECT_STREQ(text, t.text);
    }
    M_SaveSlotMapText(2, 5, text, sizeof(text));
    EXPECT_STREQ(text, "E2M5");
    M_SaveSlotMapText(0, 7, text, sizeof(text));
    EXPECT_STREQ(text, "MAP07");
    gamemode = mode_commercial;
    M_SaveSlotMapText(1, 12, text, sizeof(text));
    EXPECT_STREQ(text, "MAP12");
}

// Draws text into a second frame as the page would and compares the area.
TEST_F(SaveMenuTest, BottomLineShowsSummaryAndPageMarks)
{
    slot_file_t odd;
    odd.skill = 7;
    Write(0, odd);
    M_StartControlPanel();
    M_LoadGame(0);
    itemOn = 0;
    M_Drawer();
    const std::vector<pixel_t> page = frame_;

    auto drawn_alone = [&](int x, int y, const char *text, int range) {
        Clear();
        M_WriteText(x, y, text, V_Cr(range));
        for (int dx = 0; dx < M_StringWidth(text); ++dx)
        {
            for (int dy = 0; dy < kGlyphHeight; ++dy)
            {
                const size_t i = static_cast<size_t>(x + dx) * SCREENHEIGHT + static_cast<size_t>(y + dy);
                if (frame_[i] != kBackground && frame_[i] != page[i])
                {
                    return false;
                }
            }
        }
        return true;
    };
    const char *skill = "SKILL: ?";
    EXPECT_TRUE(drawn_alone(234 + (72 - M_StringWidth(skill)) / 2, 112, skill, CR_MENU_DARK1));
    const char *page_text = "PAGE 1/16";
    EXPECT_TRUE(drawn_alone(39 + 84 - M_StringWidth(page_text) / 2, 151, page_text, CR_MENU_DARK1));
    EXPECT_TRUE(drawn_alone(167, 151, "PGDN >", CR_MENU_DARK2));
    // No "< PGUP" on the first page.
    EXPECT_NE(page[39 * SCREENHEIGHT + 151], RangeColour(CR_MENU_DARK2));
    menuactive = 0;
}

// The heading of the load and save pages takes the top line: a message
// still shown from the save ("GAME SAVED.") waits in the frame display
// until the page closes.
TEST_F(SaveMenuTest, MessageLineWaitsWhileTheLoadOrSavePageIsOpen)
{
    Play();
    gametic = 0;  // a level frame before its first tic: no view, no bar
    wipegamestate = gamestate;
    singletics = 1;
    player_t &p = players[displayplayer];
    p.message = "GAME SAVED.";
    p.message_tics = 35;
    const auto frame = [this] {
        Clear();
        D_Display();
        return frame_;
    };
    const std::vector<pixel_t> message_alone = frame();
    Clear();
    ASSERT_NE(message_alone, frame_);
    for (void (*open)(int) : {M_LoadGame, M_SaveGame})
    {
        M_StartControlPanel();
        open(0);
        ASSERT_TRUE(menuactive);
        const std::vector<pixel_t> with = frame();
        p.message_tics = 0;
        const std::vector<pixel_t> without = frame();
        p.message_tics = 35;
        EXPECT_EQ(with, without);
        menuactive = 0;
    }
    EXPECT_EQ(frame(), message_alone);
    p.message = nullptr;
    p.message_tics = 0;
    singletics = 0;
}

TEST_F(SaveMenuTest, PreviewIsDrawnBlockByBlockOrBlack)
{
    Screen(2, 2 * 320);
    Write(0, slot_file_t{});
    M_StartControlPanel();
    M_LoadGame(0);
    itemOn = 0;
    M_Drawer();
    for (int r : {0, 44})
    {
        for (int c : {0, 71})
        {
            const pixel_t want = pal_color[(r * 72 + c) % 251];
            for (int d = 0; d < 4; ++d)
            {
                EXPECT_EQ(At(2 * (234 + c) + d % 2, 2 * (26 + r) + d / 2), want);
            }
        }
    }
    EXPECT_EQ(At(2 * 226, 2 * 18), IndexColour(206));  // frame corner

    itemOn = 1;  // an empty slot
    M_Drawer();
    EXPECT_EQ(At(2 * 234, 2 * 26), 0xFF000000u);
    EXPECT_EQ(At(2 * 305 + 1, 2 * 70 + 1), 0xFF000000u);
    menuactive = 0;
}

TEST_F(SaveMenuTest, PreviewColoursOfAPaletteFrameComeBackExactly)
{
    vid_truecolor = 0;
    R_InitColormaps();
    I_InitPALTransMaps();
    int exact = 0;
    for (int i = 0; i < 256; ++i)
    {
        exact += pal_color[saveg_pixel_to_palette(pal_color[i])] == pal_color[i];
    }
    EXPECT_EQ(exact, 256);
    vid_truecolor = 1;
}

// ---- Typing a name ----

TEST_F(SaveMenuTest, ProposedNames)
{
    struct proposal_case_t
    {
        gamemode_t mode;
        int episode, map;
        const char *old_name;
        const char *proposed;
    };
    const proposal_case_t cases[] = {
        {mode_retail, 2, 5, nullptr, "E2M5"},
        {mode_commercial, 1, 7, nullptr, "MAP07"},
        {mode_retail, 1, 4, "E1M1 START", "E1M4"},
        {mode_retail, 1, 4, "map03 too", "E1M4"},
        {mode_retail, 1, 4, "E1", "E1"},
        {mode_retail, 1, 4, "MAP1X", "MAP1X"},
        {mode_retail, 1, 4, "my base", "MY BASE"},
    };
    Play();
    for (const proposal_case_t &c : cases)
    {
        SCOPED_TRACE(c.proposed);
        gamemode = c.mode;
        gameepisode = c.episode;
        gamemap = c.map;
        remove(Slot(0).c_str());
        if (c.old_name != nullptr)
        {
            std::string bytes = c.old_name;
            bytes.resize(24, '\0');
            Write(0, bytes);
        }
        M_ReadSaveStrings();
        M_SaveSelect(0);
        EXPECT_STREQ(M_SaveSlotName(0), c.proposed);
        EXPECT_EQ(saveCharIndex, static_cast<int>(strlen(c.proposed)));
        EXPECT_EQ(text_input_enabled, 1);
        M_SaveNameKey(KEY_ESCAPE, 0);
        EXPECT_STREQ(M_SaveSlotName(0), c.old_name != nullptr ? c.old_name : "empty slot");
        EXPECT_EQ(text_input_enabled, 0);
    }
}

TEST_F(SaveMenuTest, TypingUpperCasesAndRefusesWhatTheFontCannotShow)
{
    Play();
    M_StartControlPanel();
    M_SaveGame(0);
    M_SaveSelect(3);
    for (int i = 0; i < 4; ++i)
    {
        Key(KEY_BACKSPACE);
    }
    EXPECT_STREQ(M_SaveSlotName(3), "");
    Key('a', 'a');
    Key('{', '{');    // above the font
    Key(KEY_F1, 0);   // no character
    M_SaveNameKey('x', -3);  // a negative byte
    M_SaveNameKey('x', 300);
    Key('1', '1');
    EXPECT_STREQ(M_SaveSlotName(3), "A1");

    // At most 23 characters.
    for (int i = 0; i < 30; ++i)
    {
        Key('i', 'i');
    }
    EXPECT_EQ(strlen(M_SaveSlotName(3)), 23u);

    // Wide glyphs stop once the name is 160 pixels wide.
    while (saveCharIndex > 0)
    {
        Key(KEY_BACKSPACE);
    }
    for (int i = 0; i < 30; ++i)
    {
        Key('w', 'w');  // 9 pixels wide here
    }
    EXPECT_EQ(M_StringWidth(M_SaveSlotName(3)), 18 * 9);
    EXPECT_TRUE(saveStringEnter);
    M_SaveNameKey(KEY_ESCAPE, 0);
}

TEST_F(SaveMenuTest, EnterSavesANameAndNothingWithoutOne)
{
    Play();
    M_StartControlPanel();
    M_SaveGame(0);
    M_SaveSelect(2);
    while (saveCharIndex > 0)
    {
        Key(KEY_BACKSPACE);
    }
    Key(KEY_ENTER);
    EXPECT_FALSE(saveStringEnter);
    EXPECT_EQ(sendsave, 0);
    EXPECT_TRUE(menuactive);

    // Until the slots are read again the slot keeps its empty name.
    M_ReadSaveStrings();
    quickSaveSlot = -2;
    M_SaveSelect(2);
    Key(KEY_ENTER);
    EXPECT_EQ(sendsave, 1);
    EXPECT_EQ(savegameslot, 2);
    EXPECT_STREQ(savedescription, "E1M1");
    EXPECT_EQ(saveg_preview_cache.requested, 1);
    EXPECT_EQ(saveg_preview_cache.valid, 0);
    EXPECT_FALSE(menuactive);
    EXPECT_EQ(quickSaveSlot, 2);
    EXPECT_EQ(LoadDef.lastOn, 2);

    // A right click cancels and reads the slot again.
    sendsave = 0;
    M_StartControlPanel();
    M_SaveGame(0);
    M_SaveSelect(4);
    Key('z', 'z');
    Event(ev_mouse, 2);
    EXPECT_FALSE(saveStringEnter);
    EXPECT_STREQ(M_SaveSlotName(4), "empty slot");
    EXPECT_TRUE(menuactive);
    menuactive = 0;
}

// ---- Quick keys, page turning, deleting ----

TEST_F(SaveMenuTest, QuickSlotTransitions)
{
    Play();
    Write(5, slot_file_t{});
    M_ReadSaveStrings();
    quickSaveSlot = 5;
    Key(KEY_F9);
    EXPECT_EQ(gameaction, ga_loadgame);
    EXPECT_EQ(std::string(savename), Slot(5));
    gameaction = ga_nothing;

    Key(KEY_F6);
    EXPECT_EQ(sendsave, 1);
    EXPECT_EQ(savegameslot, 5);
    EXPECT_STREQ(savedescription, "SLOT");
    EXPECT_FALSE(menuactive);

    // Turning a save page forgets the quick slot, even when the page stays.
    M_StartControlPanel();
    M_LoadGame(0);
    Sounds();
    Key(KEY_PGUP);
    EXPECT_EQ(savepage, 0);
    EXPECT_EQ(quickSaveSlot, -1);
    EXPECT_TRUE(Sounds().empty());
    savepage = 15;
    Key(KEY_PGDN);
    EXPECT_EQ(savepage, 15);
    Key(KEY_PGUP);
    EXPECT_EQ(savepage, 14);
    EXPECT_EQ(Sounds(), std::vector<int>{sfx_pstop});
    savepage = 0;
    menuactive = 0;

    // In a network game quick load is refused, except while a demo plays.
    netgame = 1;
    Key(KEY_F9);
    EXPECT_TRUE(messageToPrint);
    EXPECT_EQ(gameaction, ga_nothing);
    messageToPrint = 0;
    menuactive = 0;
    demoplayback = 1;
    quickSaveSlot = 5;
    Key(KEY_F9);
    EXPECT_EQ(gameaction, ga_loadgame);
    netgame = 0;
    demoplayback = 0;
}

TEST_F(SaveMenuTest, DeletePromptTargetsTheSlotItNamed)
{
    Write(1, slot_file_t{});
    quickSaveSlot = 1;
    M_StartControlPanel();
    M_LoadGame(0);
    itemOn = 0;
    EXPECT_TRUE(Key(KEY_DEL));  // an empty slot: used, nothing asked
    EXPECT_FALSE(messageToPrint);
    itemOn = 1;
    EXPECT_TRUE(Key(KEY_DEL));
    EXPECT_EQ(messageToPrint, 2);
    EXPECT_STREQ(messageString, "delete savegame\n\n\"SLOT\" ?\n\npress y or n.");
    itemOn = 0;  // the pointer wandered meanwhile
    Key('y', 'y');
    struct stat info;
    EXPECT_NE(stat(Slot(1).c_str(), &info), 0);
    EXPECT_EQ(quickSaveSlot, -1);
    EXPECT_EQ(LoadMenu[1].kind, ITEM_INERT);
    EXPECT_TRUE(menuactive);
    menuactive = 0;
}

// With the organize option turned on or off, the pages still show the
// saves made in the other setting's folder for the slots the folder in use
// has none for, say which folder holds them, and load them from there;
// the folder in use wins a slot both hold; a confirmed delete removes the
// save shown, and an older save that then shows in its place is marked.
TEST_F(SaveMenuTest, SavesOfTheOtherOrganizeFolderAreShownAndLoaded)
{
    const std::string base = dir_.path() + "/";
    const std::string organized = base + "x.wad/";
    ASSERT_EQ(mkdir(organized.c_str(), 0700), 0);
    char *saved = savegamedir;
    for (const bool organize : {true, false})
    {
        SCOPED_TRACE(organize);
        std::string in_use = organize ? organized : base;
        const std::string other = organize ? base : organized;
        savegamedir = in_use.data();
        savegame_otherdir = other;
        organize_savefiles = organize ? 1 : 0;
        const std::string note = organize ? "SAVED IN THE SHARED FOLDER" : "SAVED IN THE FOLDER OF X.WAD";
        slot_file_t made_before;
        made_before.name = std::string("BEFORE\0", 7);
        ASSERT_TRUE(WriteWholeFile(other + "zarnsav0.sav", SlotBytes(made_before)));
        ASSERT_TRUE(WriteWholeFile(other + "zarnsav1.sav", SlotBytes(made_before)));
        slot_file_t current;
        current.name = std::string("IN USE\0", 7);
        ASSERT_TRUE(WriteWholeFile(in_use + "zarnsav1.sav", SlotBytes(current)));

        M_StartControlPanel();
        M_LoadGame(0);
        EXPECT_STREQ(M_SaveSlotName(0), "BEFORE");
        EXPECT_EQ(LoadMenu[0].kind, ITEM_ACTION);
        EXPECT_STREQ(M_SaveSlotName(1), "IN USE");
        EXPECT_EQ(M_SaveSlotFolderNote(0), note);
        EXPECT_STREQ(M_SaveSlotFolderNote(1), "");
        EXPECT_EQ(LoadMenu[2].kind, ITEM_INERT);
        M_LoadSelect(0);
        EXPECT_EQ(gameaction, ga_loadgame);
        EXPECT_EQ(std::string(savename), other + "zarnsav0.sav");
        M_LoadSelect(1);
        EXPECT_EQ(std::string(savename), in_use + "zarnsav1.sav");
        // A new save goes to the folder in use.
        EXPECT_EQ(std::string(P_SaveGameFile(0)), in_use + "zarnsav0.sav");
        gameaction = ga_nothing;

        M_StartControlPanel();
        M_LoadGame(0);
        itemOn = 0;
        Key(KEY_DEL);
        Key('y', 'y');
        struct stat info;
        EXPECT_NE(stat((other + "zarnsav0.sav").c_str(), &info), 0);
        EXPECT_EQ(LoadMenu[0].kind, ITEM_INERT);
        EXPECT_STREQ(M_SaveSlotFolderNote(0), "");
        EXPECT_EQ(stat((other + "zarnsav1.sav").c_str(), &info), 0);

        itemOn = 1;
        Key(KEY_DEL);
        Key('y', 'y');
        EXPECT_NE(stat((in_use + "zarnsav1.sav").c_str(), &info), 0);
        EXPECT_EQ(stat((other + "zarnsav1.sav").c_str(), &info), 0);
        EXPECT_STREQ(M_SaveSlotName(1), "BEFORE");
        EXPECT_EQ(M_SaveSlotFolderNote(1), note);
        // The line is drawn centred under the page's bottom line.
        M_Drawer();
        const std::vector<pixel_t> page = frame_;
        Clear();
        M_WriteTextCentered(163, note.c_str(), V_Cr(CR_MENU_DARK1));
        int drawn = 0;
        int missing = 0;
        for (int x = 0; x < 320; ++x)
        {
            for (int y = 163; y < 163 + kGlyphHeight; ++y)
            {
                const size_t i = static_cast<size_t>(x) * SCREENHEIGHT + static_cast<size_t>(y);
                drawn += frame_[i] != kBackground;
                missing += frame_[i] != kBackground && frame_[i] != page[i];
            }
        }
        EXPECT_GT(drawn, 0);
        EXPECT_EQ(missing, 0);
        remove((other + "zarnsav1.sav").c_str());
        menuactive = 0;
    }
    savegamedir = saved;
    organize_savefiles = 0;
}

// ---- Loading ----

// A long save folder loads like any other (the load takes the whole path);
// only a path longer than the system can open is refused, never cut.
TEST_F(SaveMenuTest, LongSaveFolderLoadsAndOnlyAnUnopenablePathIsRefused)
{
    struct
    {
        size_t folder_length;
        bool loads;
    } cases[] = {{240, true}, {2000, true}, {PATH_MAX, false}};
    char *saved = savegamedir;
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.folder_length);
        std::string folder = dir_.path() + "/";
        folder += std::string(c.folder_length - folder.size(), 'd') + "/";
        savegamedir = const_cast<char *>(folder.c_str());
        strcpy(savename, "before");
        gameaction = ga_nothing;
        M_StartControlPanel();
        M_LoadSelect(0);
        if (c.loads)
        {
            EXPECT_EQ(gameaction, ga_loadgame);
            EXPECT_EQ(std::string(savename), folder + "zarnsav0.sav");
            EXPECT_FALSE(messageToPrint);
        }
        else
        {
            EXPECT_EQ(gameaction, ga_nothing);
            EXPECT_STREQ(savename, "before");
            EXPECT_TRUE(messageToPrint);
        }
        savegamedir = saved;
        gameaction = ga_nothing;
        messageToPrint = 0;
        menuactive = 0;
    }
}

TEST_F(SaveMenuTest, AnswersToTheLoadersWadQuestion)
{
    // The map comes from another file: yes loads anyway.
    strcpy(save_required_wad, "OTHER.WAD");
    strcpy(save_current_wad, "menu.wad");
    strcpy(save_mapname, "E1M1");
    loadgame_prompt("this savegame requires the file\nOTHER.WAD\n...", 1);
    EXPECT_EQ(messageToPrint, 2);
    EXPECT_TRUE(messageNeedsInput);
    EXPECT_TRUE(menuactive);
    Key('y', 'y');
    EXPECT_EQ(force_loadgame, 1);
    EXPECT_EQ(gameaction, ga_loadgame);
    EXPECT_EQ(save_required_wad[0], '\0');
    EXPECT_EQ(save_current_wad[0], '\0');
    EXPECT_EQ(save_mapname[0], '\0');
    force_loadgame = 0;
    gameaction = ga_nothing;

    // No file holds the map: any key, y too, opens the load page instead.
    menuactive = 0;
    strcpy(save_required_wad, "OTHER.WAD");
    loadgame_prompt("this savegame requires the file\nOTHER.WAD\n...", 0);
    Key('y', 'y');
    EXPECT_EQ(force_loadgame, 0);
    EXPECT_EQ(gameaction, ga_nothing);
    EXPECT_TRUE(menuactive);
    EXPECT_EQ(currentMenu, &LoadDef);
    menuactive = 0;
}

}  // namespace
