// Demo recording and playback: the demo file (a header with the starting
// conditions, one record per player per tic, an end marker and an
// information footer), recording into a growing buffer, playback from a
// lump with its version checks, the hand-over from playback to recording,
// timing demos, and the end of every demo.
// Depends on: the game flow and new games, the tic command, the lump
// directory, zone memory, memory streams, the command line, the timer,
// game sound, rewind, saves, fatal errors.
#pragma once

#include <cstdint>
#include <string>

#include "d_ticcmd.h"

// The byte that stands where the next record's forward move would.
constexpr uint8_t DEMOMARKER = 0x80;
// Button bit of the tic at which a recording continued a played demo.
constexpr uint8_t BT_TAKEOVER = 0x40;
// Version byte of demos with 16-bit turns.
constexpr uint8_t DEMO_VERSION_LONGTICS = 111;
// Recording buffer without "-maxdemo".
constexpr int DEMO_DEFAULT_BUFFER = 128 * 1024;

// ---- State (the flags demoplayback, demorecording, timingdemo, singledemo,
// netdemo, defdemotics, deftotaldemotics live with the game state) ----

extern int32_t longtics;       // records carry 16-bit turns (5 bytes)
extern uint8_t *demobuffer;    // recording buffer, or the played lump's data
extern uint8_t *demo_p;        // read or write position
extern uint8_t *demoend;       // end of the buffer or of the lump
extern char *demoname;         // file of the recording
extern char *orig_demoname;    // first name given to G_RecordDemo
extern int32_t starttime;      // I_GetTime at the start of playback

// ---- Recording ----

// Prepares a recording under the first free name of the series name.lmp,
// name-00000.lmp, name-00001.lmp ... : starts its file and allocates its
// buffer ("-maxdemo" in KiB, else 128 KiB). False, nothing prepared and
// nothing printed, when the file cannot be made (a missing folder, one
// that cannot be written): the caller tells what follows, with the reason
// that the writer keeps.
bool G_RecordDemo(const char *name);
// Writes the header of the game being recorded at the buffer start and to
// the file. False, with nothing printed, when the file cannot take it (a
// full disk): the recording goes on in memory and is written, or kept, at
// its end, unless the caller refuses it.
bool G_BeginRecording();
// Asks for the recording to start over with the new game already
// requested (the menus, the level keys, the warp cheat): once that game
// has started (G_StartPendingRecording), the demo so far is written and
// the new game is recorded under the first name given. A new game that
// does not start (a map the data lacks or refuses) leaves the recording
// as it was.
void G_RestartRecording();
// Run by the new-game action once its game has started: a restart asked
// for is done now, the header naming the game as it starts, and one line
// names both files; a file that cannot take the new game is told in one
// line and that game goes on unrecorded.
void G_StartPendingRecording();
// Forgets a restart asked for: its new game did not start.
void G_DropPendingRecording();
// Drops the recording that could not start and ends the program with the
// reason (the start-up's "-record").
[[noreturn]] void G_RefuseRecording();
// Appends cmd to the recording and reads it back into cmd, so that the
// game runs exactly what the demo holds.
void G_WriteDemoTiccmd(ticcmd_t *cmd);

// ---- Playback ----

// The play-demo action: plays the lump named by defdemoname. A demo of a
// different version, or whose header names a player outside the game, is
// refused: fatal for a single or timing demo, else reported and skipped.
// A single or timing demo that is too short for a header, or holds no tic,
// is fatal too.
void G_DoPlayDemo();
// Fills forward, side, turn and buttons of cmd from the demo; at the end
// marker, or where the whole tics of a demo cut short end (which is then
// said on the error stream), the demo ends.
void G_ReadDemoTiccmd(ticcmd_t *cmd);

// Ends the current demo: the timing report of a timing demo, the end of
// playback (or its hand-over to a recording set up), or the end of a
// recording, which writes the file.
void G_CheckDemoStatus();
// The same while a fatal error ends the program: a recording is written
// and reported on the error stream, a timing run dropped, never with a
// fatal error of its own (which would cut the remaining exit routines
// short).
void G_EndDemoAtError();
// Ends a recording whose game ends while the program goes on (End Game):
// the file is written and that is said in one line.
void G_FinishRecording();
// The same for a game loaded while recording (not the one "-loadgame"
// starts the recording with): a demo holds one game from its start, so the
// loaded one, which no playback could reach, goes on unrecorded, and the
// line says so.
void G_FinishRecordingAtLoad();
// The same when a map refused during play gives up the game recorded: the
// demo holds it up to the refusal, and the game goes back to the title.
void G_FinishRecordingAtRefusal();
// A rule that ends the demo in this tic, cause saying why in words
// ("player 3 left the game"): a player who left (the demo holds the
// players of its header on every tic), a command no record can hold, a
// buffer that cannot grow. In a network game that others play, a
// recording ends here, written and said in one line with the cause
// ("Demo NAME.lmp recorded: player 3 left the game; the game goes on
// unrecorded"), and the game goes on for everyone; otherwise the demo
// ends as G_CheckDemoStatus ends it (alone, a recording ends the
// program).
void G_EndDemoByRule(const char *cause);
// Ends the recording by that rule before a tic that the demo cannot hold:
// a command (cmds, by player) with a forward move of -128, which reads as
// the end marker, or a buffer at its largest size without room for the
// tic and the demo's end. Nothing without a recording.
void G_CheckRecordableTic(const ticcmd_t *cmds);

// ---- Demos that start from a saved game ----

// The load "-loadgame" asked for has run while a recording was set up:
// the recording holds the loaded game (slot, read from file path), so its
// header is written again for that game and its footer will name the save
// and its digest, for playback to load that save or refuse. A save that
// did not load (loaded false) leaves the recording no game: it is dropped
// and the program ends with the reason.
void G_RecordFromLoad(int slot, const char *path, bool loaded);
// The game that starts now is a new one: a demo recorded from here on
// starts from no save.
void G_RecordFromNewGame();

// ---- Pieces exposed for tests ----

// The largest size in bytes that the recording buffer may double to; 0
// (as the game runs) for the most a demo can take.
extern size_t demo_largest_buffer;

// The footer appended after the end marker: a PWAD image holding the
// version text and the command line that reproduce the game; for a game
// that started from a save, the command line ends in "-loadgame SLOT" and
// a lump "LOADGAME" holds the slot and the save file's SHA-1 in hex.
std::string G_DemoFooter();
// Reads the save a demo starts from out of the bytes after its end marker:
// true with *slot and the 40 hex digits of its digest in *digest when a
// footer names one; false with *slot -1 when there is no such footer (a
// classic demo, or none at all). A footer that names a save in a form
// this engine cannot read is false with *slot -2.
bool G_DemoSaveOrigin(const uint8_t *footer, const uint8_t *end, int *slot, std::string *digest);
// Number of tics a demo body holds: whole records from body up to the end
// marker or the end, with players records per tic.
int32_t G_CountDemoTics(const uint8_t *body, const uint8_t *end, int players, bool long_turns);
