// The waiting-for-launch dialog (see net_gui.h).
// Also the connect window shown while a connection request waits.
// Depends on: the text-mode library, the client, the server, the command
// line, the timer, the exit and fatal-error paths.

#include "net_gui.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "i_system.h"
#include "i_timer.h"
#include "i_xwm.h"
#include "m_argv.h"
#include "m_misc.h"
#include "net_client.h"
#include "net_server.h"
#include "textscreen/textscreen.h"

// Longest wait between passes, in milliseconds.
static constexpr int PASS_WAIT = 100;

// Made by NET_WaitDialogOpen and null again after NET_WaitDialogClose. BuildWindow empties and
// refills it, so the label pointers below hold only until the next rebuild.
static txt_window_t *window = nullptr;
// Entries are usable only below ShownSlots(old_max_players). The widgets belong to the table in
// the window and go with it.
static txt_label_t *player_labels[NET_MAXPLAYERS];
static txt_label_t *ip_labels[NET_MAXPLAYERS];
static txt_label_t *drone_label = nullptr;
// The server's slot count the table was last built for, kept unclamped; 0 means no table has been
// built since the dialog opened.
static int old_max_players = 0;
// "-nodes": launch once this many players and observers are in; 0 when
// absent or once launched.
static int expected_nodes = 0;
// Set once the mismatch window has been shown. While everything matches it stays false, so the
// digests are compared on every pass and a later change in the server's data still brings the
// warning.
static bool had_warning = false;
// Null until the first answer from the master server; it also tells CheckMasterStatus whether its
// window exists.
static txt_label_t *master_msg_label = nullptr;

static void EscapePressed(txt_widget_t *, void *)
{
    TXT_Shutdown();
    I_Quit();
}

// The connect window, while a connection request waits for its answer;
// its text screen is kept for the waiting dialog that follows.
static txt_window_t *connect_window = nullptr;
// Stays set until the next NET_ConnectDialogOpen, so later polls of the same window keep reporting
// the cancel.
static bool connect_cancelled = false;
static uint32_t connect_drawn_ms = 0;
// Milliseconds between redraws of the connect window: events are pumped
// on every poll, the picture needs no more.
static constexpr uint32_t CONNECT_DRAW_PERIOD = 50;

// Only records the key press. Closing the window is left to whoever polls
// NET_ConnectDialogCancelled.
static void ConnectCancelled(txt_widget_t *, void *)
{
    connect_cancelled = true;
}

// Needs a started text screen, so both open functions call it after StartTextScreen. On a screen
// taken over from the connect window it sets the same values again.
static void SetColours()
{
    TXT_SetColor(TXT_COLOR_BLUE, 0x00, 0x39, 0x86);
    TXT_SetColor(TXT_COLOR_CYAN, 0x00, 0x89, 0xD0);
    TXT_SetColor(TXT_COLOR_GREY, 0x8C, 0x97, 0xA8);
    TXT_SetColor(TXT_COLOR_BRIGHT_CYAN, 0x00, 0xA8, 0xFF);
    TXT_SetColor(TXT_COLOR_BRIGHT_GREEN, 0x54, 0xFF, 0xFF);
    TXT_SetDesktopTitle(net_game_name);
}

// Asks the client to launch and leaves the dialog up; NET_WaitForLaunch ends only when
// net_waiting_for_launch turns false.
static void StartGame(txt_widget_t *, void *)
{
    NET_CL_LaunchGame();
}

// The window to close arrives as the signal's user data. had_warning stays true, so the warning
// does not come back on the next pass.
static void CloseWindow(txt_widget_t *, void *warning_window)
{
    TXT_DestroyWindow(static_cast<txt_window_t *>(warning_window));
}

// The slots the window shows: the server's count, within the label rows.
static int ShownSlots(int max_players)
{
    // A count of -1 gives 0 rows, 4 gives 4 and 12 gives 8. Loops over the label arrays take their
    // bound from here, since the raw count comes from the server and could run past the arrays.
    return max_players < 0 ? 0 : max_players > NET_MAXPLAYERS ? NET_MAXPLAYERS : max_players;
}

// The player table: a number, a name column of 25 and an address column
// of 17 characters per slot, and the observer count below it.
static void BuildWindow(int max_players)
{
    // The first build drops the "Please wait" text, later ones the former table. When the count
    // shrinks, entries above the new one keep stale pointers; UpdateGUI must therefore use the
    // same bound as the loop below.
    TXT_EmptyTable(window);
    txt_table_t *table = TXT_CreateTable(3);
    // The empty cell and the two struts fill the first row and fix the column widths. Cells are
    // filled in order, three to a row, so each slot below must add exactly a number, a name and an
    // address.
    TXT_AddWidget(table, TXT_TABLE_EMPTY);
    TXT_AddWidget(table, TXT_CreateStrut(25, 1));
    TXT_AddWidget(table, TXT_CreateStrut(17, 1));

    for (int i = 0; i < ShownSlots(max_players); ++i)
    {
        char number[16];
        TXT_snprintf(number, sizeof(number), " %i. ", i + 1);
        TXT_AddWidget(table, TXT_CreateLabel(number));
        player_labels[i] = TXT_CreateLabel("");
        ip_labels[i] = TXT_CreateLabel("");
        TXT_AddWidget(table, player_labels[i]);
        TXT_AddWidget(table, ip_labels[i]);
    }
    drone_label = TXT_CreateLabel("");
    TXT_AddWidget(window, table);
    TXT_AddWidget(window, drone_label);
    // The raw count, not the clamped one: with 12 from the server and 8 stored here, UpdateGUI
    // would see a difference and rebuild the table on every pass.
    old_max_players = max_players;
}

static void UpdateGUI()
{
    const net_waitdata_t &wait = net_client_wait_data;
    // Must come before any label is touched, because the rebuild replaces them all.
    if (wait.max_players != old_max_players)
    {
        BuildWindow(wait.max_players);
    }

    for (int i = 0; i < ShownSlots(wait.max_players); ++i)
    {
        // The row of this client stands out in yellow. A drone has number -1, which matches no
        // row.
        const int colour = i == wait.consoleplayer ? TXT_COLOR_YELLOW : TXT_COLOR_BRIGHT_WHITE;
        TXT_SetFGColor(player_labels[i], colour);
        TXT_SetFGColor(ip_labels[i], colour);
        // Rows from num_players upwards are blanked, so a player who leaves does not linger in the
        // table.
        if (i < wait.num_players)
        {
            TXT_SetLabel(player_labels[i], wait.player_names[i]);
            TXT_SetLabel(ip_labels[i], wait.player_addrs[i]);
        }
        else
        {
            TXT_SetLabel(player_labels[i], "");
            TXT_SetLabel(ip_labels[i], "");
        }
    }

    if (wait.num_drones > 0)
    {
        char text[64];
        TXT_snprintf(text, sizeof(text), " (+%i observer clients)", wait.num_drones);
        TXT_SetLabel(drone_label, text);
    }
    else
    {
        TXT_SetLabel(drone_label, "");
    }

    // Set anew on every pass because control can move between clients while they wait. Placing an
    // action replaces the one in that position, and null removes it, so a client that loses
    // control loses the key as well.
    if (wait.is_controller)
    {
        txt_window_action_t *start = TXT_CreateWindowAction(TXT_KEY_SPACE, "Start game");
        TXT_ConnectSignal(start, "pressed", StartGame, nullptr);
        TXT_PlaceWindowAction(window, TXT_HORIZ_RIGHT_ACTION, start);
    }
    else
    {
        TXT_PlaceWindowAction(window, TXT_HORIZ_RIGHT_ACTION, nullptr);
    }
}

static void CheckAutoLaunch()
{
    const net_waitdata_t &wait = net_client_wait_data;
    // Observers count too: with "-nodes 4", three players and one drone are enough. A client that
    // is not the controller keeps its number and launches if control passes to it later.
    if (wait.is_controller && expected_nodes > 0 &&
        wait.num_players + wait.num_drones >= expected_nodes)
    {
        NET_CL_LaunchGame();
        // Without this the launch would be requested again on every pass until the game starts.
        expected_nodes = 0;
    }
}

// Prints 20 bytes as 40 hexadecimal digits on standard output; the digest must be at least that
// long.
static void PrintSHA1Digest(const char *label, const uint8_t *digest)
{
    printf("%s: ", label);
    for (int i = 0; i < 20; ++i)
    {
        printf("%02x", digest[i]);
    }
    printf("\n");
}

// The server sends only its digests: a differing one is named, with the
// local files behind it (a few, then a count of the rest).
static std::string LocalFiles(const char *what, const std::vector<std::string> &files)
{
    // With eight files the text lists six and then "and 2 more"; with exactly six there is no last
    // line. Names are cut to 60 characters to keep the window narrow.
    static constexpr size_t SHOWN_FILES = 6;
    std::string text = std::string("Your ") + what + ":";
    if (files.empty())
    {
        return text + " none\n";
    }
    for (size_t i = 0; i < files.size() && i < SHOWN_FILES; ++i)
    {
        text += "\n  " + files[i].substr(0, 60);
    }
    if (files.size() > SHOWN_FILES)
    {
        text += "\n  and " + std::to_string(files.size() - SHOWN_FILES) + " more";
    }
    return text + "\n";
}

// Reports each difference twice, on standard output and in one warning window. The warning blocks
// nothing: the wait loop goes on beneath it and a launch can still happen.
static void CheckSHA1Sums()
{
    const net_waitdata_t &wait = net_client_wait_data;
    const bool correct_wad = memcmp(net_local_wad_sha1sum, wait.wad_sha1sum, 20) == 0;
    const bool correct_deh = memcmp(net_local_deh_sha1sum, wait.deh_sha1sum, 20) == 0;
    const bool same_opalix = net_local_is_opalix == wait.is_opalix;
    if (correct_wad && correct_deh && same_opalix)
    {
        return;
    }

    if (!correct_wad)
    {
        printf("Warning: WAD SHA1 does not match server:\n");
        PrintSHA1Digest("Local", net_local_wad_sha1sum);
        PrintSHA1Digest("Server", wait.wad_sha1sum);
        printf("%s", LocalFiles("WAD files", net_local_wad_files).c_str());
    }
    if (!same_opalix)
    {
        printf("Warning: Mixing Opalix with non-Opalix\n");
        printf("Local: %u  Server: %i\n", static_cast<unsigned int>(net_local_is_opalix),
               wait.is_opalix);
    }
    if (!correct_deh)
    {
        printf("Warning: Dehacked SHA1 does not match server:\n");
        PrintSHA1Digest("Local", net_local_deh_sha1sum);
        PrintSHA1Digest("Server", wait.deh_sha1sum);
        printf("%s", LocalFiles("patch files", net_local_deh_files).c_str());
    }

    // One window collects the texts for whichever checks failed, so several differences need only
    // one key press.
    txt_window_t *warning = TXT_NewWindow("WARNING!");
    txt_window_action_t *cont = TXT_CreateWindowAction(TXT_KEY_ENTER, "Continue");
    TXT_ConnectSignal(cont, "pressed", CloseWindow, warning);
    TXT_PlaceWindowAction(warning, TXT_HORIZ_LEFT_ACTION, nullptr);
    TXT_PlaceWindowAction(warning, TXT_HORIZ_CENTER_ACTION, cont);
    TXT_PlaceWindowAction(warning, TXT_HORIZ_RIGHT_ACTION, nullptr);

    // Mixed data sets already explain a differing WAD digest, so the general WAD text is shown
    // only when the sets agree. The file list further down is tested separately and appears in
    // both cases.
    if (!same_opalix)
    {
        if (net_local_is_opalix)
        {
            TXT_AddWidget(warning,
                          TXT_CreateLabel("You are using the Opalix IWAD to play with players\n"
                                          "using an official Zarn IWAD.  Make sure that you are\n"
                                          "playing the same levels as other players.\n"));
        }
        else
        {
            TXT_AddWidget(warning,
                          TXT_CreateLabel("You are using an official IWAD to play with players\n"
                                          "using the Opalix IWAD.  Make sure that you are\n"
                                          "playing the same levels as other players.\n"));
        }
    }
    else if (!correct_wad)
    {
        TXT_AddWidget(warning,
                      TXT_CreateLabel("Your WAD directory does not match other players in the game.\n"
                                      "Check that you have loaded the exact same WAD files as other\n"
                                      "players.\n"));
    }
    if (!correct_wad)
    {
        const std::string files = "The digest of the lump directory differs from the server's.\n" +
                                  LocalFiles("WAD files", net_local_wad_files);
        TXT_AddWidget(warning, TXT_CreateLabel(files.c_str()));
    }
    if (!correct_deh)
    {
        TXT_AddWidget(warning,
                      TXT_CreateLabel("Your dehacked signature does not match other players in the\n"
                                      "game.  Check that you have loaded the same dehacked patches\n"
                                      "as other players.\n"));
        const std::string files = "The digest of the patched tables differs from the server's.\n" +
                                  LocalFiles("patch files", net_local_deh_files);
        TXT_AddWidget(warning, TXT_CreateLabel(files.c_str()));
    }
    TXT_AddWidget(warning, TXT_CreateLabel("If you continue, this may cause your game to desync."));
    had_warning = true;
}

// Runs on every pass, with or without waiting data. The window is made once, but the text is set
// each time, so it follows registered_with_master if that changes.
static void CheckMasterStatus()
{
    if (!got_master_response)
    {
        return;
    }
    if (master_msg_label == nullptr)
    {
        txt_window_t *master_window = TXT_NewWindow(nullptr);
        master_msg_label = TXT_CreateLabel("");
        TXT_AddWidget(master_window, master_msg_label);
        // Below the main window, which keeps the focus.
        TXT_SinkWindow(master_window);
        TXT_AnchorWindow(master_window, TXT_HORIZ_CENTER, TXT_VERT_CENTER, 40, 21);
        // Clears the default actions of a new window, so no key closes it while master_msg_label
        // still points into it.
        TXT_PlaceWindowAction(master_window, TXT_HORIZ_LEFT_ACTION, nullptr);
        TXT_PlaceWindowAction(master_window, TXT_HORIZ_CENTER_ACTION, nullptr);
        TXT_PlaceWindowAction(master_window, TXT_HORIZ_RIGHT_ACTION, nullptr);
    }
    if (registered_with_master)
    {
        TXT_SetLabel(master_msg_label,
                     "Your server is now registered with the global master server.\n"
                     "Other players can find your server online.");
    }
    else
    {
        TXT_SetLabel(master_msg_label,
                     "Failed to register with the master server. Your server is not\n"
                     "publicly accessible. You may need to reconfigure your Internet\n"
                     "router to add a port forward for UDP port 2342. Look up\n"
                     "information on port forwarding online.");
    }
}

// Starts the text screen, its window (when the game has none yet) shown
// as the game's windows are (i_xwm.h).
static bool StartTextScreen()
{
    // Set before TXT_Init, which is where the window gets shown.
    TXT_ShowSDLWindow = I_ShowWindowBounded;
    return TXT_Init() != 0;
}

// Does nothing when the window is already open or the text screen cannot start. In the latter case
// connect_window stays null, the poll answers "not cancelled" and the connection attempt goes on
// without a picture.
void NET_ConnectDialogOpen(const char *address)
{
    if (connect_window != nullptr || !StartTextScreen())
    {
        return;
    }
    SetColours();
    connect_cancelled = false;
    connect_drawn_ms = 0;
    connect_window = TXT_NewWindow("Connecting to server...");
    char text[160];
    M_snprintf(text, sizeof(text), "\nConnecting to %s...\n", address);
    TXT_AddWidget(connect_window, TXT_CreateLabel(text));
    txt_window_action_t *cancel = TXT_CreateWindowAction(TXT_KEY_ESCAPE, "Cancel");
    TXT_ConnectSignal(cancel, "pressed", ConnectCancelled, nullptr);
    TXT_PlaceWindowAction(connect_window, TXT_HORIZ_LEFT_ACTION, cancel);
    TXT_PlaceWindowAction(connect_window, TXT_HORIZ_RIGHT_ACTION, nullptr);
    // Draws at once, so the window is visible before the first poll.
    TXT_RenderDesktop();
}

bool NET_ConnectDialogCancelled()
{
    if (connect_window == nullptr)
    {
        return false;
    }
    // ConnectCancelled runs inside this call, so a key press is returned by the same poll that
    // reads it.
    TXT_PumpEvents();
    const uint32_t now = static_cast<uint32_t>(I_GetTimeMS());
    // Unsigned subtraction survives a wrap of the clock: drawn at 0xFFFFFFF0 and polled at
    // 0x00000022, the difference is 0x32, or 50, and the window is redrawn.
    if (now - connect_drawn_ms >= CONNECT_DRAW_PERIOD)
    {
        TXT_RenderDesktop();
        connect_drawn_ms = now;
    }
    return connect_cancelled;
}

// With keep_screen the text screen outlives the window, as NET_WaitDialogOpen needs; otherwise it
// is shut down too. Without an open window the call does nothing, whatever keep_screen says.
void NET_ConnectDialogClose(bool keep_screen)
{
    if (connect_window == nullptr)
    {
        return;
    }
    TXT_DestroyWindow(connect_window);
    connect_window = nullptr;
    if (!keep_screen)
    {
        TXT_Shutdown();
    }
}

void NET_WaitDialogOpen()
{
    // The connect window's text screen is taken over as it is.
    if (connect_window != nullptr)
    {
        NET_ConnectDialogClose(true);
    }
    else if (!StartTextScreen())
    {
        fprintf(stderr, "Failed to initialize GUI\n");
        exit(-1);
    }
    SetColours();

    expected_nodes = 0;
    // The parameter is found only when a value follows it, so p + 1 is a valid index. Text that is
    // not a number reads as 0, which, like a negative value, means no automatic launch.
    const int p = M_CheckParmWithArgs("-nodes", 1);
    if (p > 0)
    {
        expected_nodes = atoi(myargv[p + 1]);
    }

    window = TXT_NewWindow("Waiting for game start...");
    TXT_AddWidget(window, TXT_CreateLabel("\nPlease wait...\n\n"));
    txt_window_action_t *cancel = TXT_CreateWindowAction(TXT_KEY_ESCAPE, "Cancel");
    TXT_ConnectSignal(cancel, "pressed", EscapePressed, nullptr);
    TXT_PlaceWindowAction(window, TXT_HORIZ_LEFT_ACTION, cancel);
    // Anchored by its bottom edge at row 16, the window grows upwards as player rows are added and
    // leaves room for the master server's notice beneath.
    TXT_AnchorWindow(window, TXT_HORIZ_CENTER, TXT_VERT_BOTTOM, 40, 16);

    // Forgets what an earlier dialog left behind: its widgets are gone, and a count of 0 makes
    // UpdateGUI build a new table.
    old_max_players = 0;
    had_warning = false;
    master_msg_label = nullptr;
    drone_label = nullptr;
}

void NET_WaitDialogUpdate()
{
    if (net_client_received_wait_data)
    {
        // Goes first because it creates the labels and the table. The launch check precedes the
        // digest check, so a mismatch found in this pass does not hold back an automatic launch.
        UpdateGUI();
        CheckAutoLaunch();
        if (!had_warning)
        {
            CheckSHA1Sums();
        }
    }
    CheckMasterStatus();
}

void NET_WaitDialogClose()
{
    // Takes down whatever is on top until nothing is left, which covers the warning and the master
    // server's notice as well as the main window.
    while (TXT_GetActiveWindow() != nullptr)
    {
        TXT_DestroyWindow(TXT_GetActiveWindow());
    }
    window = nullptr;
    master_msg_label = nullptr;
    drone_label = nullptr;
    TXT_Shutdown();
}

// Each pass handles the dialog and its input, then runs the client and the server, so a key
// pressed here can take effect in the same pass. Returns only when the launch comes; a quit or a
// lost connection leaves through I_Quit or I_Error.
void NET_WaitForLaunch()
{
    NET_WaitDialogOpen();
    while (net_waiting_for_launch)
    {
        if (I_QuitSignalled())
        {
            // Quit as the dialog's Cancel does; the exit routines tell the server.
            NET_WaitDialogClose();
            I_Quit();
        }
        NET_WaitDialogUpdate();
        TXT_PumpEvents();
        TXT_RenderDesktop();

        if (net_client_connected)
        {
            NET_CL_Run();
        }
        else if (!server_initialized)
        {
            // Without a server in this process nothing is left to run, so the loss is reported at
            // once. With one, NET_SV_Run still gets this pass before the check below reports it.
            I_Error("%s", NET_CL_LostConnectionReason());
        }
        NET_SV_Run();
        // Tested again because NET_CL_Run may have lost the connection since the check above.
        if (!net_client_connected)
        {
            I_Error("%s", NET_CL_LostConnectionReason());
        }

        // The launch may have arrived during this pass; skipping the wait then spares the game
        // start a delay of up to 100 ms.
        if (net_waiting_for_launch)
        {
            TXT_Sleep(PASS_WAIT);
        }
    }
    NET_WaitDialogClose();
}
