// Sound sequences: the small sound programs of the SNDSEQ lump (play a
// sound, wait until it ends, repeat it, pause, change volume, end) that
// movers, polyobjects and scripts attach to a sound origin. The lump is
// compiled once at start-up into blocks of command words; any number of
// sequences run at once, one per origin, advanced once per tic by the
// sound update.
// Depends on: the script lexer, the sound table, the game sound control,
// the menu random stream, zone memory.
#pragma once

#include <cstdint>

#include "p_game.h"

// Compiles SNDSEQ (start-up only).
void SN_InitSequenceScript();

// The sequence kinds the movers and scripts name: a sector's or
// polyobject's sound-sequence type picks rows 0..9 (doors and polyobjects
// add 10); scripts pick one by name; row 20 is the wind. Several rows share
// a name: only the first of them receives the compiled block and the stop
// sound, the others play the block in slot 0.
constexpr int SEQTRANS_COUNT = 21;
struct seqtranslate_t
{
    const char *name;
    int32_t slot;       // the SequenceData entry of its compiled block
    int32_t stopSound;  // row of S_sfx played when stopped; 0 none
};
extern seqtranslate_t SequenceTranslate[SEQTRANS_COUNT];

// Compiled blocks, null when free.
constexpr int SS_MAX_SCRIPTS = 64;
extern int32_t *SequenceData[SS_MAX_SCRIPTS];
// Number of command words of each block, its end word included.
extern int32_t SequenceLength[SS_MAX_SCRIPTS];

// Command words of a compiled block, each followed by its arguments.
enum sscmd_t : int32_t
{
    SS_CMD_PLAY = 1,           // sound
    SS_CMD_WAITUNTILDONE = 2,  //
    SS_CMD_PLAYREPEAT = 4,     // sound
    SS_CMD_DELAY = 5,          // tics
    SS_CMD_DELAYRAND = 6,      // low, high
    SS_CMD_VOLUME = 7,         // percent
    SS_CMD_STOPSOUND = 8,      //
    SS_CMD_END = 9,            //
};

// One running sequence.
struct sequence_t
{
    int32_t *position;     // next command word
    int32_t sequence;      // its SequenceTranslate row
    void *origin;          // the map object or sound-origin record it sounds from
    int32_t currentSound;  // the row last started, 0 none
    int32_t delay;         // tics still to wait
    int32_t volume;        // 0..127
    int32_t stopSound;
    sequence_t *prev;
    sequence_t *next;
};
extern sequence_t *SequenceListHead;  // the newest
extern int32_t ActiveSequences;

// The starts and stops that movers, scripts and the level set-up use
// (SN_BeginSequence, SN_BeginSequenceNamed, SN_StopSequence,
// SN_StopAllSequences): p_game.h, included above.
// One tic of every running sequence.
void SN_RunSequences();

// For saved games: the position of a running sequence as a count of words
// from the start of its block, and a sequence rebuilt on origin from a
// saved record. False when the row or position do not fit the compiled
// sequences (nothing is started then).
int SN_PositionOf(const sequence_t *seq);
bool SN_RestoreSequence(void *origin, int sequence, int position, int delay, int volume,
                        int currentSound);

// The S_sfx row whose tag name equals name ignoring letter case; a script
// error when none does.
int GetSoundOffset(const char *name);
