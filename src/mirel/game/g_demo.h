// Mirel demos: recording every player's tic commands to a file, playing
// them back from a lump through the same simulation, timing runs, and the
// end of a demo. A demo is a 19-byte header (skill, episode, map, then per
// player slot its in-game byte and class) followed by one record per
// player in game per tic (forward, side, turn high byte or both turn bytes
// with long tics, buttons, look/fly, artifact), ended by the byte 0x80.
// Depends on: the game flow, hub travel (new games), the tic commands, the
// lump directory, the status bar's class pictures, rewind.
#pragma once

#include <cstdint>

#include "d_ticcmd.h"
#include "p_game.h"

// demorecording, demoplayback, timingdemo, nodrawers and demo_gotonextlvl,
// which the simulation reads: p_game.h, included above.

extern int32_t singledemo;   // quit when the demo of "-playdemo" ends
extern int32_t starttime;    // I_GetTime at the start of a timed demo
extern const char *defdemoname;  // demo to play
// The demo's name in messages when it came from a file: the file's name in
// capitals without ".lmp", whole (a lump name keeps only 8 letters); null
// for a lump of the game data.
extern const char *demoshownname;
// The message when the lump a demo switch named is not in the data; null
// for the title sequence's demos.
extern const char *demomissingtext;
// The lump of a demo given as a file, played by its number; -1 when
// defdemoname names the lump to play.
extern int32_t defdemolump;
// Tics played or recorded so far, and the tics of the demo being played.
extern int32_t defdemotics;
extern int32_t deftotaldemotics;

extern int32_t netdemo;  // the demo being played was recorded in a network game
extern int32_t longtics; // turns stored at full 16-bit precision

// Bytes before the first tic record.
constexpr int DEMO_HEADER_SIZE = 19;
constexpr uint8_t DEMOMARKER = 0x80;

// Asks for lump's demo to be played at the next tic.
void G_DeferedPlayDemo(const char *lump);
// The play-demo action: plays lump defdemoname.
void G_DoPlayDemo();
// Ends a demo being played or recorded; true when a playback ended and
// the title sequence goes on (a recording or timing run ends the program).
bool G_CheckDemoStatus();
// Fills the demo fields of cmd from the demo being played.
void G_ReadDemoTiccmd(ticcmd_t *cmd);
// Appends cmd to the recording and reads it back as the game will run it.
void G_WriteDemoTiccmd(ticcmd_t *cmd);

// Starts recording demo name of a new game at skill, episode and map: the
// file is started before the game is set up. False when the file cannot
// be made (nothing set up) or cannot take the header (a full disk: the
// recording goes on in memory and is written, or kept, at its end); then
// nothing is printed: the caller tells what follows, with the reason that
// the writer keeps.
bool G_RecordDemo(int skill, int episode, int map, const char *name);
// Drops the recording that could not start and ends the program with the
// reason (the start-up's "-record" and "-recordfrom").
[[noreturn]] void G_RefuseRecording();
// The file name the recording writes.
const char *G_DemoFileName();
// Ends a recording whose game has ended while the program goes on (End
// Game, a load that lost the game, a demo about to play): the file is
// written and the outcome said; nothing without a recording.
void G_FinishRecording();
// The same for a game loaded while recording: a demo holds one game from
// its start, so the loaded one, which no playback could reach, goes on
// unrecorded, and the line says so.
void G_FinishRecordingAtLoad();
// The same when a map refused during play gives up the game recorded: the
// demo holds it up to the refusal, and the game goes back to the title.
void G_FinishRecordingAtRefusal();
// A rule that ends the demo in this tic, cause saying why in words
// ("player 2 died"): a player who left (the demo holds the players of its
// header on every tic), with "-nodemoextend" a death or a map left, a
// command no record can hold. In a network game that others play, a
// recording ends here, written and said in one line with the cause
// ("Demo NAME.lmp recorded: player 2 died; the game goes on
// unrecorded"), and the game goes on for everyone; otherwise the demo
// ends as G_CheckDemoStatus ends it (alone, a recording ends the
// program), whose answer this is.
bool G_EndDemoByRule(const char *cause);
// Ends the recording by that rule before a tic whose commands (cmds, by
// player) a demo cannot hold: a forward move of -128 reads as the end
// marker. Nothing without a recording.
void G_CheckRecordableTic(const ticcmd_t *cmds);
// Asks for the recording to start over, at the next tic's game actions,
// with a new game of skill, episode and map (ga_recordnew); nothing
// without a recording.
void G_RestartRecording(int skill, int episode, int map);
// That action: writes the recording made so far and records anew, under
// the name the first recording of the run was given, the new game; one
// line names both files. A map refused as the new game starts leaves the
// demo written and no file of the new one.
void G_DoRecordNew();
