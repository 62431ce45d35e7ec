// Scripts of a Mirel map: the compiled script lump (BEHAVIOR) loaded at
// level set-up into a directory of scripts and a string table, the state
// of every script, the running-script thinker with its interpreter, the
// starts of scripts (now, or deferred to another map of the hub), suspend
// and terminate, and the waits on sector tags, polyobjects and other
// scripts with the routines that end them.
// Every read of the lump, the code, the stack, a variable or a string is
// checked first; a failed check ends the program with a message naming the
// script and the position.
// Depends on: the lump directory, zone memory, the thinker list, the world
// records (sectors, lines, thing ids), the line-special dispatcher, sound,
// the player message slot, the renderer's flat and texture look-ups.
#pragma once

#include <cstdint>

#include "d_think.h"

struct mobj_t;
struct line_t;

constexpr int MAX_ACS_SCRIPT_VARS = 10;
constexpr int MAX_ACS_MAP_VARS = 32;
constexpr int MAX_ACS_WORLD_VARS = 64;
constexpr int ACS_STACK_DEPTH = 32;
constexpr int MAX_ACS_STORE = 20;
constexpr int ACS_OPEN_SCRIPT_BASE = 1000;
constexpr int ACS_INSTRUCTION_COUNT = 102;
// Instructions one script may run in one turn before it is taken for a
// runaway loop (a fatal script error): far above anything a real script
// runs between two waits.
constexpr int32_t ACS_TURN_BUDGET = 1000000;
// Instructions all scripts together may run in one tic.
constexpr int32_t ACS_TIC_BUDGET = 4000000;

// Script states.
enum aste_t : int32_t
{
    ASTE_INACTIVE = 0,
    ASTE_RUNNING = 1,
    ASTE_SUSPENDED = 2,
    ASTE_WAITINGFORTAG = 3,
    ASTE_WAITINGFORPOLY = 4,
    ASTE_WAITINGFORSCRIPT = 5,
    ASTE_TERMINATING = 6,
};

// One script of the directory.
struct acsinfo_t
{
    int32_t number;      // open scripts already reduced by 1000
    int32_t codeOffset;  // lump offset of the first instruction
    int32_t argCount;    // 0..3
    int32_t state;       // aste_t
    int32_t waitValue;   // tag, polyobject or script waited for
};

// A running script, a thinker with the routine T_InterpretACS. The hub
// save stores it field by field.
struct acs_t
{
    thinker_t thinker;
    mobj_t *activator;  // may be null
    line_t *line;       // may be null
    int32_t side;
    int32_t number;
    int32_t directoryIndex;
    int32_t delayTics;
    int32_t stack[ACS_STACK_DEPTH];
    int32_t stackDepth;
    int32_t vars[MAX_ACS_SCRIPT_VARS];
    int32_t codeOffset;
};

// A start deferred to another map of the hub (12 bytes in the saved game).
struct acsstore_t
{
    int32_t map;     // 0 ends the list, -1 a free record
    int32_t script;
    uint8_t args[4];  // three start arguments and one unused byte
};

// ---- The loaded lump ----

extern const uint8_t *ActionCodeBase;
extern int32_t ActionCodeSize;
extern int32_t ACScriptCount;
extern acsinfo_t *ACSInfo;
extern int32_t ACStringCount;
extern const char **ACStrings;

extern int32_t MapVars[MAX_ACS_MAP_VARS];
extern int32_t WorldVars[MAX_ACS_WORLD_VARS];
// MAX_ACS_STORE records and the end mark.
extern acsstore_t ACSStore[MAX_ACS_STORE + 1];
// The thinker made by the last P_StartACS, or null.
extern acs_t *NewScript;
// The argument bytes of the line-special instructions, shared by all
// scripts.
extern uint8_t SpecArgs[5];
// The text a script is assembling for a message.
extern char PrintBuffer[256];

// Level set-up: loads the script lump (a level-tagged cache of lump) and
// starts the open scripts with a 35-tic delay.
void P_LoadACScripts(int32_t lump);

// Starts script number with three argument bytes, or resumes it when
// suspended; map other than 0 and gamemap defers the start to that map.
bool P_StartACS(int number, int map, const uint8_t *args, mobj_t *activator, line_t *line, int side);
// Deferred starts for gamemap (entering a hub map).
void P_CheckACSStore();
// Specials 81 and 82.
bool P_SuspendACS(int number);
bool P_TerminateACS(int number);

// A mover of tag finished; a polyobject's mover finished.
void P_TagFinished(int tag);
void P_PolyFinished(int po);

// A new game: world variables and the store cleared.
void P_ACSInitNewGame();

// The think routine of script thinkers.
void T_InterpretACS(thinker_t *thinker);

// Script thing types: the mobjinfo row of each, 109 entries.
constexpr int ACS_THING_TYPES = 109;
extern const int32_t TranslateThingType[ACS_THING_TYPES];
