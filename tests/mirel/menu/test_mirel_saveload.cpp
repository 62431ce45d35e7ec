// The Mirel load and save pages and the prompts, against slot files made
// here: what each kind of file shows (whole, description only, foreign,
// truncated, with and without a preview trailer, a description without its
// zero byte), the bottom line's summary, the description editor, saving and
// loading requests, quick slots, page turning, the delete prompt removing
// every file of a slot, the quit, end-game, suicide and force-load prompts,
// the player message line held back while either page is open (and the
// menus' own answer too).

#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "d_display.h"
#include "d_loop.h"
#include "i_pal.h"
#include "mirel_menu_fixture.h"
#include "p_mapinfo.h"
#include "v_video.h"

namespace
{

using MirelSaves = MirelMenuTest;

struct slot_spec_t
{
    std::string description = "SLOT1";
    std::string version = std::string("MLS Ver 2.37\0", 13);
    int map = 2;
    int skill = 3;
    int ingame = 1;  // flag of player 0
    int pclass = 2;
    bool preview = true;
    int preview_fill = 77;
    std::string trailer = std::string("MSVP\x01\x48\x2d\x00", 8) + std::string("\xa8\x0c\x00\x00", 4);
    size_t cut = std::string::npos;  // truncate to this many bytes
};

std::string SlotBytes(const slot_spec_t &s)
{
    std::string out(s.description.substr(0, 24));
    out.resize(24, '\0');
    std::string version = s.version;
    version.resize(16, '\0');
    out += version;
    out += std::string("\x65\x00\x00\x00", 4);
    out.push_back(static_cast<char>(s.map));
    out.push_back(static_cast<char>(s.skill));
    out += std::string(772, '\0');
    out += std::string("\x6f\x00\x00\x00", 4);
    std::string flags(8, '\0');
    flags[0] = static_cast<char>(s.ingame);
    out += flags;
    out.push_back(static_cast<char>(s.pclass));
    out += std::string(40, '\x11');  // the rest of the players segment
    if (s.preview)
    {
        out += std::string(SAVE_PREVIEW_SIZE, static_cast<char>(s.preview_fill));
        out += s.trailer;
    }
    if (s.cut != std::string::npos)
    {
        out.resize(s.cut);
    }
    return out;
}

void WriteSlot(const std::string &dir, int number, const slot_spec_t &s)
{
    ASSERT_TRUE(WriteWholeFile(dir + "mrl" + std::to_string(number) + ".sav", SlotBytes(s)));
}

bool Exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

TEST_F(MirelSaves, SlotFilesShowWhatTheirBytesHold)
{
    slot_spec_t whole;
    WriteSlot(save_dir_, 0, whole);

    slot_spec_t header_only;
    header_only.description = "HEADER ONLY";
    header_only.cut = 40;
    WriteSlot(save_dir_, 1, header_only);

    slot_spec_t foreign;
    foreign.version = std::string("MLS Ver 2.36\0", 13);
    WriteSlot(save_dir_, 2, foreign);

    slot_spec_t truncated;
    truncated.cut = 30;
    WriteSlot(save_dir_, 3, truncated);

    // A valid trailer in a file too short to hold a preview before it.
    slot_spec_t short_trailer;
    short_trailer.description = std::string(24, 'A');  // no zero byte
    short_trailer.preview = false;
    short_trailer.cut = 900;
    std::string bytes = SlotBytes(short_trailer);
    bytes.resize(900 - 12);
    bytes += whole.trailer;
    ASSERT_TRUE(WriteWholeFile(save_dir_ + "mrl4.sav", bytes));

    slot_spec_t wrong_trailer;
    wrong_trailer.trailer[5] = 64;  // width
    wrong_trailer.ingame = 0;
    WriteSlot(save_dir_, 5, wrong_trailer);

    MN_LoadSlotText();
    EXPECT_EQ(slottextloaded, 1);

    EXPECT_STREQ(SlotText[0], "SLOT1");
    EXPECT_TRUE(SlotStatus[0]);
    EXPECT_TRUE(SlotPreviewStatus[0]);
    EXPECT_EQ(SlotPreview[0][0], 77);
    EXPECT_EQ(SlotPreview[0][SAVE_PREVIEW_SIZE - 1], 77);
    EXPECT_TRUE(SlotMeta[0].valid);
    EXPECT_EQ(SlotMeta[0].mapskill, 2 * 256 + 3);
    EXPECT_EQ(SlotMeta[0].pclass, 2);

    EXPECT_STREQ(SlotText[1], "HEADER ONLY");
    EXPECT_TRUE(SlotStatus[1]);
    EXPECT_FALSE(SlotMeta[1].valid);
    EXPECT_FALSE(SlotPreviewStatus[1]);

    EXPECT_FALSE(SlotStatus[2]);
    EXPECT_STREQ(SlotText[2], "");
    EXPECT_FALSE(SlotStatus[3]);

    EXPECT_STREQ(SlotText[4], std::string(22, 'A').c_str());
    EXPECT_TRUE(SlotStatus[4]);
    EXPECT_FALSE(SlotPreviewStatus[4]);
    EXPECT_TRUE(SlotMeta[4].valid);

    EXPECT_TRUE(SlotStatus[5]);
    EXPECT_FALSE(SlotPreviewStatus[5]);
    EXPECT_EQ(SlotMeta[5].pclass, 255);  // no player in the game: no class read

    // An unreadable save folder shows empty slots.
    std::string missing = dir_.path() + "/none/";
    SavePath = missing.data();
    MN_LoadSlotText();
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_FALSE(SlotStatus[i]);
    }
}

TEST_F(MirelSaves, PagesDrawTheSlotsPreviewAndSummary)
{
    slot_spec_t whole;
    WriteSlot(save_dir_, 0, whole);
    slot_spec_t nobody;
    nobody.ingame = 0;
    nobody.skill = 1;
    nobody.preview = false;
    WriteSlot(save_dir_, 1, nobody);

    const pixel_t background = 0xFF204060u;
    Clear(background);
    MN_ActivateMenu();
    SetMenu(MENU_LOAD);
    CurrentItPos = 0;
    MN_Drawer();
    EXPECT_TRUE(DumpFrame("mirel_menu_load", frame_->pixels));
    // The preview block at (236, 23) in the preview's palette colour.
    EXPECT_EQ(At(236, 23), pal_color[77]);
    EXPECT_EQ(At(236 + 71, 23 + 44), pal_color[77]);
    // The slot frames down the left.
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_NE(At(34, 18 + 20 * i), background) << i;
    }

    // Without a preview: a black box.
    Clear(background);
    CurrentItPos = 1;
    MN_Drawer();
    EXPECT_EQ(At(240, 30), V_MakeColor(0, 0, 0));

    // Summary texts of a save without players in the game.
    EXPECT_STREQ(MN_ClassName(SlotMeta[1].pclass), "?");
    EXPECT_STREQ(MN_SkillName(2, 4), "ARCHIMAGE");
    EXPECT_STREQ(MN_SkillName(5, 1), "?");
}

// The load and save pages draw their heading where the player message line
// runs: a message still shown ("GAME SAVED", a map script's line) waits in
// the frame display while either page is open, under its quick title too,
// and shows again once the page closes. It waits over every other page as
// well; only the menus' own answer (a refusal told while the page stays)
// stays on the line there, though not over these two pages nor over the
// main page, whose logo the line would cross.
TEST_F(MirelSaves, MessageLineWaitsWhileTheLoadOrSavePageIsOpen)
{
    InGame();
    CT_Init();
    gametic = 0;  // a level frame before its first tic: no view, no bar
    wipegamestate = gamestate;
    singletics = 1;
    displayplayer = consoleplayer;
    player_t &p = players[consoleplayer];
    const pixel_t background = 0xFF204060u;
    const auto frame = [&] {
        Clear(background);
        D_Display();
        return frame_->pixels;
    };
    const auto no_message = frame();
    M_StringCopy(p.message, "GAME SAVED", sizeof(p.message));
    p.message_tics = 35;
    const auto message_alone = frame();
    ASSERT_NE(message_alone, no_message);

    struct page_case_t
    {
        int page;
        int quick;
        bool answer;  // the menus' own
        bool holds;
    };
    for (const page_case_t c :
         {page_case_t{MENU_LOAD, 0, false, true}, page_case_t{MENU_LOAD, 1, false, true},
          page_case_t{MENU_SAVE, 0, false, true}, page_case_t{MENU_SAVE, 1, false, true},
          page_case_t{MENU_MAIN, 0, false, true}, page_case_t{MENU_MK_MAIN, 0, false, true},
          page_case_t{MENU_MAIN, 0, true, true}, page_case_t{MENU_FILES, 0, true, false},
          page_case_t{MENU_LOAD, 0, true, true}, page_case_t{MENU_SAVE, 1, true, true}})
    {
        SCOPED_TRACE("page " + std::to_string(c.page) + " quick " + std::to_string(c.quick) + " answer " +
                     std::to_string(c.answer));
        MN_ActivateMenu();
        SetMenu(c.page);
        quickloadTitle = quicksaveTitle = c.quick;
        if (c.answer)
        {
            MN_LockedMessage("YOU CAN'T SAVE IF YOU AREN'T PLAYING");
        }
        const auto with = frame();
        const int tics = p.message_tics;
        p.message_tics = 0;
        const auto without = frame();
        p.message_tics = tics;
        EXPECT_EQ(with == without, c.holds);
        MN_DeactivateMenu();
        M_StringCopy(p.message, "GAME SAVED", sizeof(p.message));
        p.message_lock = 0;
    }
    quickloadTitle = quicksaveTitle = 0;
    EXPECT_EQ(frame(), message_alone);
    p.message_tics = 0;
    singletics = 0;
}

TEST_F(MirelSaves, SavePageTurnsSixteenPagesAndForgetsTheQuickSlot)
{
    MN_ActivateMenu();
    SetMenu(MENU_SAVE);
    slot_spec_t later;
    later.description = "LATER PAGE";
    WriteSlot(save_dir_, 152, later);
    quicksave = 3;
    savepage = 14;
    EXPECT_TRUE(Key(KEY_PGDN));
    EXPECT_EQ(savepage, 15);
    EXPECT_STREQ(SlotText[2], "LATER PAGE");
    EXPECT_EQ(quicksave, -1);
    quicksave = 2;
    Key(KEY_PGDN);
    EXPECT_EQ(savepage, 15);
    EXPECT_EQ(quicksave, -1);
    savepage = 0;
    Key(KEY_PGUP);
    EXPECT_EQ(savepage, 0);
}

TEST_F(MirelSaves, TypingADescriptionAndSaving)
{
    InGame();
    gamemap = 2;
    PlayerClass[0] = PCLASS_CLERIC;
    slot_spec_t old;
    old.description = "HUB 9.9, Mage";
    WriteSlot(save_dir_, 1, old);
    slot_spec_t named;
    named.description = "MY OWN NAME";
    WriteSlot(save_dir_, 2, named);

    // F2 opens the save page; forward on a slot starts the editor with a
    // fresh hub description for empty slots and those that held one.
    EXPECT_TRUE(Key(KEY_F2));
    ASSERT_EQ(Page(), MENU_SAVE);
    MN_LoadSlotText();
    const int cluster = P_MapInfo(2)->cluster;
    const std::string fresh = "HUB " + std::to_string(cluster) + ".2, Cleric";
    CurrentItPos = 1;
    Key(KEY_ENTER);
    ASSERT_TRUE(FileMenuKeySteal);
    EXPECT_EQ(std::string(SlotText[1]), fresh + "[");
    // Escape restores the old text and closes the menu.
    Key(KEY_ESCAPE);
    EXPECT_FALSE(FileMenuKeySteal);
    EXPECT_FALSE(MenuActive);
    EXPECT_STREQ(SlotText[1], "HUB 9.9, Mage");

    // A description of the player's own stays; typing upper-cases,
    // refuses what the font cannot show and stops at 22 characters.
    Key(KEY_F2);
    MN_LoadSlotText();
    CurrentItPos = 2;
    Key(KEY_ENTER);
    EXPECT_STREQ(SlotText[2], "MY OWN NAME[");
    Key(KEY_BACKSPACE);
    Key(KEY_BACKSPACE);
    Key(KEY_BACKSPACE);
    Key(KEY_BACKSPACE);
    Type("ab_c!");
    EXPECT_STREQ(SlotText[2], "MY OWN ABC![");
    Type(std::string(30, 'z'));
    EXPECT_EQ(strlen(SlotText[2]), 23u);
    EXPECT_EQ(SlotText[2][22], '[');

    // Enter saves: the requests to the game, the menu closed.
    quicksave = -1;
    Key(KEY_ENTER);
    EXPECT_FALSE(MenuActive);
    EXPECT_FALSE(FileMenuKeySteal);
    EXPECT_EQ(savegameslot, 2);
    EXPECT_EQ(sendsave, 1);
    EXPECT_EQ(OnDeathLoadSlot, 2);
    EXPECT_EQ(std::string(savedescription), "MY OWN ABC!" + std::string(11, 'Z'));
    EXPECT_EQ(SavePreviewCache.capture, 1);
    EXPECT_EQ(SavePreviewCache.valid, 0);
    EXPECT_EQ(quicksave, 3);

    // The quick-save key now saves into that slot at once.
    sendsave = 0;
    savegameslot = -1;
    EXPECT_TRUE(Key(KEY_F6));
    EXPECT_EQ(savegameslot, 2);
    EXPECT_EQ(sendsave, 1);
    EXPECT_FALSE(MenuActive);

    // Outside a level the save keys do nothing.
    gamestate = GS_DEMOSCREEN;
    EXPECT_TRUE(Key(KEY_F2));
    EXPECT_FALSE(MenuActive);
}

TEST_F(MirelSaves, SaveGameOutsideAGameIsRefused)
{
    MN_ActivateMenu();
    SetMenu(MENU_FILES);
    CurrentItPos = 1;
    Key(KEY_ENTER);
    EXPECT_EQ(Page(), MENU_FILES);
    EXPECT_STREQ(players[0].message, "YOU CAN'T SAVE IF YOU AREN'T PLAYING");
    InGame();
    Key(KEY_ENTER);
    EXPECT_EQ(Page(), MENU_SAVE);
}

TEST_F(MirelSaves, LoadingAndQuickLoading)
{
    slot_spec_t whole;
    WriteSlot(save_dir_, 13, whole);
    savepage = 1;
    // The quick-load key first opens the page with its quick title.
    EXPECT_TRUE(Key(KEY_F9));
    EXPECT_EQ(Page(), MENU_LOAD);
    EXPECT_EQ(quickloadTitle, 1);
    EXPECT_EQ(quickload, -1);
    MN_LoadSlotText();
    // An empty slot does nothing.
    CurrentItPos = 0;
    Key(KEY_ENTER);
    EXPECT_TRUE(MenuActive);
    EXPECT_EQ(gameaction, ga_nothing);
    CurrentItPos = 3;
    Key(KEY_ENTER);
    EXPECT_FALSE(MenuActive);
    EXPECT_EQ(gameaction, ga_loadgame);
    EXPECT_EQ(GameLoadSlot, 3);
    EXPECT_EQ(quickload, 4);

    // Then the key loads that slot at once.
    gameaction = ga_nothing;
    GameLoadSlot = -1;
    Key(KEY_F9);
    EXPECT_EQ(gameaction, ga_loadgame);
    EXPECT_EQ(GameLoadSlot, 3);
    EXPECT_FALSE(MenuActive);

    // Passing through the saved-games page forgets the quick slots.
    MN_ActivateMenu();
    SetMenu(MENU_FILES);
    MN_Drawer();
    EXPECT_EQ(quickload, 0);
}

TEST_F(MirelSaves, DeleteRemovesEveryFileOfTheSlotAfterItsPrompt)
{
    slot_spec_t whole;
    WriteSlot(save_dir_, 24, whole);
    WriteSlot(save_dir_, 25, whole);
    for (int map : {0, 1, 41, 98})
    {
        ASSERT_TRUE(WriteWholeFile(save_dir_ + "mrl24" + (map < 10 ? "0" : "") +
                                       std::to_string(map) + ".sav",
                                   "map"));
    }
    ASSERT_TRUE(WriteWholeFile(save_dir_ + "mrl2501.sav", "other slot"));
    savepage = 2;
    OnDeathLoadSlot = 4;

    Key(KEY_F3);
    MN_LoadSlotText();
    // Delete on an empty slot: nothing.
    CurrentItPos = 0;
    EXPECT_TRUE(Key(KEY_DEL));
    EXPECT_FALSE(askforquit);

    // Cancelling closes the menu and keeps the files.
    CurrentItPos = 4;
    Key(KEY_DEL);
    EXPECT_TRUE(askforquit);
    EXPECT_EQ(typeofask, 6);
    EXPECT_FALSE(MenuActive);
    Clear(0xFF000000u);
    MN_Drawer();  // the question and the slot's name
    EXPECT_TRUE(DumpFrame("mirel_menu_delete", frame_->pixels));
    EXPECT_TRUE(Key('n', 'n'));
    EXPECT_FALSE(askforquit);
    EXPECT_FALSE(MenuActive);
    EXPECT_TRUE(Exists(save_dir_ + "mrl24.sav"));

    // Confirming removes the slot and its map files and returns to the page.
    Key(KEY_F3);
    MN_LoadSlotText();
    CurrentItPos = 4;
    Key(KEY_DEL);
    EXPECT_FALSE(Key('y', 'y'));  // performed, then offered on
    EXPECT_FALSE(askforquit);
    EXPECT_TRUE(MenuActive);
    EXPECT_EQ(Page(), MENU_LOAD);
    EXPECT_EQ(CurrentItPos, 4);
    EXPECT_FALSE(Exists(save_dir_ + "mrl24.sav"));
    for (int map : {0, 1, 41, 98})
    {
        EXPECT_FALSE(Exists(save_dir_ + "mrl24" + (map < 10 ? "0" : "") + std::to_string(map) +
                            ".sav"));
    }
    EXPECT_FALSE(SlotStatus[4]);
    EXPECT_EQ(OnDeathLoadSlot, -1);
    EXPECT_TRUE(Exists(save_dir_ + "mrl25.sav"));
    EXPECT_TRUE(Exists(save_dir_ + "mrl2501.sav"));
    EXPECT_TRUE(SlotStatus[5]);
}

// With the organize option turned on or off, the page still shows the
// saves made in the other setting's folder for the slots the folder in use
// has none for and says which folder holds them; the folder in use wins a
// slot both hold, and a delete the player confirms removes the save shown;
// an older save that then shows in its place is marked.
TEST_F(MirelSaves, SavesOfTheOtherOrganizeFolderAreShown)
{
    const std::string organized = save_dir_ + "x.wad/";
    ASSERT_EQ(mkdir(organized.c_str(), 0700), 0);
    for (const bool organize : {true, false})
    {
        const std::string in_use = organize ? organized : save_dir_;
        const std::string other = organize ? save_dir_ : organized;
        std::string path = in_use;
        SavePath = path.data();
        SavePathOther = other;
        organize_savefiles = organize ? 1 : 0;
        const std::string note = organize ? "SAVED IN THE SHARED FOLDER" : "SAVED IN THE FOLDER OF X.WAD";
        slot_spec_t old_save;
        old_save.description = "MADE BEFORE";
        WriteSlot(other, 0, old_save);
        ASSERT_TRUE(WriteWholeFile(other + "mrl001.sav", "map"));
        WriteSlot(other, 1, old_save);
        slot_spec_t current;
        current.description = "IN USE";
        WriteSlot(in_use, 1, current);
        Key(KEY_F3);
        MN_LoadSlotText();
        EXPECT_STREQ(SlotText[0], "MADE BEFORE") << organize;
        EXPECT_STREQ(SlotText[1], "IN USE") << organize;
        EXPECT_FALSE(SlotStatus[2]) << organize;
        EXPECT_EQ(MN_SlotFolderNote(0), note);
        EXPECT_STREQ(MN_SlotFolderNote(1), "");
        CurrentItPos = 0;
        Key(KEY_DEL);
        Key('y', 'y');
        EXPECT_FALSE(Exists(other + "mrl0.sav")) << organize;
        EXPECT_FALSE(Exists(other + "mrl001.sav")) << organize;
        EXPECT_FALSE(SlotStatus[0]) << organize;
        EXPECT_TRUE(Exists(other + "mrl1.sav")) << organize;

        CurrentItPos = 1;
        Key(KEY_DEL);
        Key('y', 'y');
        EXPECT_FALSE(Exists(in_use + "mrl1.sav")) << organize;
        EXPECT_TRUE(Exists(other + "mrl1.sav")) << organize;
        EXPECT_STREQ(SlotText[1], "MADE BEFORE") << organize;
        EXPECT_EQ(MN_SlotFolderNote(1), note) << organize;
        // The line is drawn under the page: the band below the bottom line
        // holds text for this slot and none for an empty one.
        const pixel_t background = 0xFF204060u;
        int band[2] = {};
        for (int item : {2, 1})
        {
            Clear(background);
            CurrentItPos = item;
            MN_Drawer();
            for (int x = 0; x < 320; ++x)
            {
                for (int y = 150; y < 160; ++y)
                {
                    band[item - 1] += At(x, y) != background;
                }
            }
        }
        EXPECT_TRUE(DumpFrame(organize ? "mirel_menu_shared_folder" : "mirel_menu_wad_folder", frame_->pixels));
        EXPECT_GT(band[0], 0) << organize;
        EXPECT_EQ(band[1], 0) << organize;
        remove((other + "mrl1.sav").c_str());
        MN_DeactivateMenu();
    }
    organize_savefiles = 0;
}

TEST_F(MirelSaves, ASaveFolderOfAnyLengthIsReadAndDeletedWhole)
{
    std::string folder = dir_.path();
    for (int i = 0; i < 5; ++i)
    {
        folder += "/" + std::string(240, static_cast<char>('a' + i));
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    }
    folder += "/";
    SavePath = folder.data();
    slot_spec_t whole;
    WriteSlot(folder, 3, whole);
    ASSERT_TRUE(WriteWholeFile(folder + "mrl307.sav", "map"));
    Key(KEY_F3);
    MN_LoadSlotText();
    EXPECT_STREQ(SlotText[3], "SLOT1");
    CurrentItPos = 3;
    Key(KEY_DEL);
    Key('y', 'y');
    EXPECT_FALSE(Exists(folder + "mrl3.sav"));
    EXPECT_FALSE(Exists(folder + "mrl307.sav"));
}

TEST_F(MirelSaves, QuitEndGameAndSuicidePrompts)
{
    // A quit event opens the quit prompt; a second one quits at once.
    event_t quit{ev_quit, 0, 0, 0, 0, 0};
    EXPECT_TRUE(MN_Responder(&quit));
    EXPECT_TRUE(askforquit);
    EXPECT_EQ(typeofask, 1);
    EXPECT_EXIT(MN_Responder(&quit), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(Key('y', 'y'), ::testing::ExitedWithCode(0), "");
    // "No" closes it.
    EXPECT_TRUE(Key('n', 'n'));
    EXPECT_FALSE(askforquit);

    // End game: confirmed, the title sequence starts again.
    InGame();
    EXPECT_TRUE(Key(KEY_F7));
    EXPECT_EQ(typeofask, 2);
    EXPECT_EQ(paused, 1);
    Key(KEY_ENTER);
    EXPECT_FALSE(askforquit);
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(advancedemo, 1);
    EXPECT_EQ(demosequence, -1);

    // Suicide: the request for the game.
    advancedemo = 0;
    EXPECT_TRUE(Key(KEY_F5));
    EXPECT_EQ(typeofask, 5);
    Key(KEY_ENTER);  // not an answer to this prompt
    EXPECT_EQ(typeofask, 5);
    Key('y', 'y');
    EXPECT_EQ(mn_SuicideConsole, 1);
    EXPECT_FALSE(askforquit);
}

TEST_F(MirelSaves, ForceLoadPromptWithAndWithoutUsableData)
{
    MN_ForceLoadGame("", nullptr, "");
    EXPECT_EQ(typeofask, 10);
    Clear(0xFF000000u);
    MN_Drawer();
    // Without a usable data file any key goes on to the load page.
    EXPECT_TRUE(Key('q', 'q'));
    EXPECT_FALSE(askforquit);
    EXPECT_TRUE(MenuActive);
    EXPECT_EQ(Page(), MENU_LOAD);

    MN_DeactivateMenu();
    const std::string longname(400, 'w');
    MN_ForceLoadGame(longname.c_str(), "mine.wad", "MAP01");
    MN_Drawer();
    EXPECT_FALSE(Key('q', 'q'));
    EXPECT_TRUE(askforquit);
    Key('y', 'y');
    EXPECT_FALSE(askforquit);
    EXPECT_EQ(force_loadgame, 1);
    EXPECT_EQ(gameaction, ga_loadgame);
    force_loadgame = 0;

    // "No" opens the load page.
    MN_ForceLoadGame("other.wad", "mine.wad", "MAP01");
    EXPECT_TRUE(Key('n', 'n'));
    EXPECT_TRUE(MenuActive);
    EXPECT_EQ(Page(), MENU_LOAD);
}

}  // namespace
