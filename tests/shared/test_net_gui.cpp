// The waiting-for-launch dialog as screen cells: before the first waiting
// data, the player rows with the local player's row in yellow, the start
// action for the controller only, observers, a server announcing more slots
// than the game has, the data-mismatch warnings (printed once, one window),
// and the master-server status window under the main window.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "net_client.h"
#include "net_gui.h"
#include "net_server.h"
#include "test_args.h"
#include "text_screen.h"

namespace
{

class WaitDialog : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        unsetenv("TEXTSCREEN_FONT");
        SetArgs({"marl-zarn"});
        net_client_received_wait_data = false;
        memset(&net_client_wait_data, 0, sizeof(net_client_wait_data));
        memset(net_local_wad_sha1sum, 0, sizeof(sha1_digest_t));
        memset(net_local_deh_sha1sum, 0, sizeof(sha1_digest_t));
        net_local_is_opalix = 0;
        got_master_response = false;
        registered_with_master = false;
        NET_WaitDialogOpen();
    }

    void TearDown() override
    {
        NET_WaitDialogClose();
        net_client_received_wait_data = false;
        got_master_response = false;
    }

    // A pass without input or network, and the desktop drawn.
    std::string Pass()
    {
        fflush(stdout);
        testing::internal::CaptureStdout();
        NET_WaitDialogUpdate();
        TXT_RenderDesktop();
        fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }

    // Data of a server with four slots and two players, this client the
    // second.
    void FourSlotsTwoPlayers(bool controller)
    {
        net_waitdata_t &w = net_client_wait_data;
        w.num_players = 2;
        w.max_players = 4;
        w.is_controller = controller;
        w.consoleplayer = 1;
        strcpy(w.player_names[0], "Grumpy Imp");
        strcpy(w.player_addrs[0], "127.0.0.1:2342");
        strcpy(w.player_names[1], "Tired Lich");
        strcpy(w.player_addrs[1], "127.0.0.1:40001");
        net_client_received_wait_data = true;
    }

    // The row of the screen that holds text, or -1.
    static int FindRow(const std::string &text)
    {
        for (int y = 0; y < 25; ++y)
        {
            if (RowText(0, y, 80).find(text) != std::string::npos)
            {
                return y;
            }
        }
        return -1;
    }

    static int FindColumn(int row, const std::string &text)
    {
        return static_cast<int>(RowText(0, row, 80).find(text));
    }
};

TEST_F(WaitDialog, BeforeTheWaitingDataOnlyPleaseWait)
{
    EXPECT_EQ(Pass(), "");
    EXPECT_EQ(RowText(0, 0, 17), " Marlune Zarn 9.1");
    const int title = FindRow("Waiting for game start...");
    ASSERT_GE(title, 0);
    const int wait = FindRow("Please wait...");
    EXPECT_EQ(wait, title + 3);
    // The default right action stays until the first refresh; Esc cancels.
    const int actions = FindRow("ESC=Cancel");
    ASSERT_GT(actions, wait);
    EXPECT_GE(FindColumn(actions, "ENTER=Select"), 0);
    // The window's bottom edge is on row 16.
    EXPECT_EQ(CellChar(FindColumn(actions, "ESC=Cancel") - 2, 16), 0xC0);
}

// The desktop is titled with the running game's name.
TEST_F(WaitDialog, TheTitleNamesTheRunningGame)
{
    const char *kept = net_game_name;
    net_game_name = "Marlune Mirel 9.1";
    NET_WaitDialogClose();
    NET_WaitDialogOpen();
    EXPECT_EQ(Pass(), "");
    net_game_name = kept;
    EXPECT_EQ(RowText(0, 0, 18), " Marlune Mirel 9.1");
}

TEST_F(WaitDialog, PlayerRowsAndTheStartActionForTheController)
{
    FourSlotsTwoPlayers(true);
    Pass();
    const int first = FindRow(" 1. Grumpy Imp");
    ASSERT_GE(first, 0);
    EXPECT_EQ(FindRow(" 2. Tired Lich"), first + 1);
    EXPECT_EQ(FindRow(" 3. "), first + 2);
    EXPECT_EQ(FindRow(" 4. "), first + 3);
    EXPECT_EQ(FindRow(" 5. "), -1);
    // Name column 25 wide, then the address.
    const int name_x = FindColumn(first, "Grumpy Imp");
    EXPECT_EQ(FindColumn(first, "127.0.0.1:2342"), name_x + 25);
    EXPECT_EQ(RowText(name_x, first + 2, 42), std::string(42, ' '));
    // This client's row in yellow, the others in bright white.
    EXPECT_EQ(CellAttr(name_x, first) & 0x0F, TXT_COLOR_BRIGHT_WHITE);
    EXPECT_EQ(CellAttr(name_x, first + 1) & 0x0F, TXT_COLOR_YELLOW);
    EXPECT_EQ(CellAttr(name_x + 25, first + 1) & 0x0F, TXT_COLOR_YELLOW);

    const int actions = FindRow("ESC=Cancel");
    EXPECT_GE(FindColumn(actions, "SPACE=Start game"), 0);
    EXPECT_EQ(FindColumn(actions, "ENTER=Select"), -1);
    EXPECT_EQ(FindRow("Please wait"), -1);
    EXPECT_EQ(FindRow("observer"), -1);
}

// A client that is not the controller never shows the start action; when
// the role moves to it, the action appears with the next refresh.
TEST_F(WaitDialog, StartActionFollowsTheControllerRole)
{
    FourSlotsTwoPlayers(false);
    Pass();
    EXPECT_EQ(FindRow("Start game"), -1);
    EXPECT_EQ(FindRow("ENTER=Select"), -1);
    net_client_wait_data.is_controller = 1;
    Pass();
    EXPECT_GE(FindRow("SPACE=Start game"), 0);
    net_client_wait_data.is_controller = 0;
    Pass();
    EXPECT_EQ(FindRow("Start game"), -1);
}

// Observers are counted under the table; more slots than players the game
// has are not shown beyond the label rows.
TEST_F(WaitDialog, ObserversAndOversizedSlotCounts)
{
    FourSlotsTwoPlayers(false);
    net_client_wait_data.num_drones = 2;
    Pass();
    const int observers = FindRow(" (+2 observer clients)");
    EXPECT_EQ(observers, FindRow(" 4. ") + 1);

    net_client_wait_data.max_players = 255;
    net_client_wait_data.consoleplayer = 200;
    Pass();
    EXPECT_GE(FindRow(" 8. "), 0);
    EXPECT_EQ(FindRow(" 9. "), -1);
}

TEST_F(WaitDialog, MatchingDataGivesNoWarning)
{
    FourSlotsTwoPlayers(false);
    EXPECT_EQ(Pass(), "");
    EXPECT_EQ(Pass(), "");
    EXPECT_EQ(TXT_NumDesktopWindows(), 1);
}

// A WAD-only mismatch prints the two digests and the local files, and
// opens one warning window with the WAD label, the files and the desync
// label; it happens once.
TEST_F(WaitDialog, WadMismatchWarnsOnce)
{
    FourSlotsTwoPlayers(false);
    net_local_wad_sha1sum[0] = 0xAB;
    net_client_wait_data.wad_sha1sum[19] = 0x01;
    net_local_wad_files = {"base.wad", "extra.wad"};
    const std::string printed = Pass();
    net_local_wad_files.clear();
    EXPECT_EQ(printed, "Warning: WAD SHA1 does not match server:\n"
                       "Local: ab" + std::string(38, '0') + "\n"
                       "Server: " + std::string(38, '0') + "01\n"
                       "Your WAD files:\n  base.wad\n  extra.wad\n");
    EXPECT_EQ(TXT_NumDesktopWindows(), 2);
    EXPECT_GE(FindRow("WARNING!"), 0);
    EXPECT_GE(FindRow("Your WAD directory does not match other players in the game."), 0);
    EXPECT_GE(FindRow("The digest of the lump directory differs from the server's."), 0);
    EXPECT_EQ(FindRow("  extra.wad"), FindRow("  base.wad") + 1);
    EXPECT_GE(FindRow("If you continue, this may cause your game to desync."), 0);
    EXPECT_EQ(FindRow("dehacked"), -1);
    const int actions = FindRow("ENTER=Continue");
    ASSERT_GE(actions, 0);
    EXPECT_EQ(FindColumn(actions, "ESC="), -1);

    EXPECT_EQ(Pass(), "");
    EXPECT_EQ(TXT_NumDesktopWindows(), 2);

    // Enter closes the warning; the main window is on top again.
    PushKeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN);
    TXT_PumpEvents();
    EXPECT_EQ(TXT_NumDesktopWindows(), 1);
    EXPECT_EQ(Pass(), "");
}

TEST_F(WaitDialog, OpalixAndPatchMismatches)
{
    FourSlotsTwoPlayers(false);
    net_local_is_opalix = 1;
    net_local_deh_sha1sum[5] = 0x10;
    net_local_wad_sha1sum[0] = 0x01;
    const std::string printed = Pass();
    const size_t wad = printed.find("Warning: WAD SHA1 does not match server:");
    const size_t opalix = printed.find("Warning: Mixing Opalix with non-Opalix\nLocal: 1  Server: 0\n");
    const size_t deh = printed.find("Warning: Dehacked SHA1 does not match server:");
    EXPECT_TRUE(wad < opalix && opalix < deh) << printed;
    EXPECT_GE(FindRow("You are using the Opalix IWAD to play with players"), 0);
    EXPECT_EQ(FindRow("Your WAD directory"), -1);
    EXPECT_GE(FindRow("Your dehacked signature does not match other players in the"), 0);
    // With no patch files loaded, the patch check names none.
    EXPECT_GE(FindRow("The digest of the patched tables differs from the server's."), 0);
    EXPECT_GE(FindRow("Your patch files: none"), 0);
}

// The master server's answer shows in its own window, below the main
// window, which keeps the focus.
TEST_F(WaitDialog, MasterStatusWindowStaysBelow)
{
    Pass();
    EXPECT_EQ(TXT_NumDesktopWindows(), 1);
    txt_window_t *main_window = TXT_GetActiveWindow();

    got_master_response = true;
    registered_with_master = true;
    Pass();
    EXPECT_EQ(TXT_NumDesktopWindows(), 2);
    EXPECT_EQ(TXT_GetActiveWindow(), main_window);
    const int row = FindRow("Your server is now registered with the global master server.");
    EXPECT_EQ(row, 21 - 1);

    registered_with_master = false;
    Pass();
    EXPECT_EQ(TXT_NumDesktopWindows(), 2);
    EXPECT_GE(FindRow("Failed to register with the master server. Your server is not"), 0);
    EXPECT_EQ(FindRow("Your server is now registered"), -1);
}

}  // namespace
