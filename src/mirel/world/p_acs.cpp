// Script loading, the script directory and its states, and the script
// interpreter. See p_acs.h.
// Depends on: the lump directory, zone memory, the thinker list, the world
// records, the line-special dispatcher, sound and sound sequences, the
// player records, the renderer's flat and texture look-ups, P_Random.

#include "p_acs.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "d_player.h"
#include "i_system.h"
#include "m_random.h"
#include "p_game.h"
#include "p_mobj.h"
#include "p_render.h"
#include "p_setup.h"
#include "p_spec.h"
#include "p_world.h"
#include "sounds.h"
#include "w_wad.h"
#include "z_zone.h"

// Everything here describes the script lump of the current map. P_LoadACScripts sets it, the code
// offsets in ACSInfo count from ActionCodeBase, and the pointers in ACStrings point straight into
// the lump, so neither table may be used once the cached lump is gone.
const uint8_t *ActionCodeBase;
int32_t ActionCodeSize;
int32_t ACScriptCount;
acsinfo_t *ACSInfo;
int32_t ACStringCount;
const char **ACStrings;

// MapVars is zeroed when a lump with scripts is loaded, WorldVars only by P_ACSInitNewGame, so
// world values carry over from map to map.
int32_t MapVars[MAX_ACS_MAP_VARS];
int32_t WorldVars[MAX_ACS_WORLD_VARS];
// Starts queued for other maps. A map of 0 ends the list and -1 marks a used-up slot that may be
// filled again; the one extra entry leaves room for the end mark when all MAX_ACS_STORE slots are
// taken.
acsstore_t ACSStore[MAX_ACS_STORE + 1];
// The thinker made by the latest P_StartACS call, or null when that call queued, resumed or
// refused the script.
acs_t *NewScript;
uint8_t SpecArgs[5];
// Text under construction: instruction 85 empties it, 87 to 89 append to it, and 86 and 101 copy
// it into player messages.
char PrintBuffer[256];

// Indexed by the thing type a script names; the entry is compared with mobj->type in ThingCount,
// so type 1 looks for 283. Entry 0 is not compared with anything, because type 0 means any type
// there.
const int32_t TranslateThingType[ACS_THING_TYPES] = {
    0,   283, 284, 288, 350, 352, 315, 316, 303, 302, 2,   334, 335, 81,  52,  15,  17,  21,
    76,  322, 361, 186, 83,  13,  14,  54,  82,  228, 232, 260, 261, 262, 237, 263, 264, 265,
    270, 266, 267, 268, 53,  34,  35,  36,  27,  28,  29,  30,  31,  32,  3,   4,   5,   6,
    42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  7,   8,   11,  12,  330, 331, 332, 333,
    77,  74,  84,  336, 57,  58,  59,  60,  61,  62,  63,  64,  65,  337, 338, 339, 340, 341,
    342, 343, 344, 345, 346, 383, 9,   11,  10,  12,  391, 392, 393, 394, 19,  20,  307, 308,
    305,
};

// What is being read, for every assertion message: room for the WAD's
// whole path, which the message names.
static char EvalContext[PATH_MAX + 96];
// Instructions run by all scripts in the tic of acs_tic_time: many scripts
// that each stay under the turn's limit must not freeze the game either.
static int32_t acs_tic_used;
static int32_t acs_tic_time = -1;
// The script being run and the read position of its code.
static acs_t *ACScript;
// Byte offset from ActionCodeBase. It is loaded from the script at the start of its turn, moved by
// each operand read, overwritten by jumps and stored back when the turn ends.
static int32_t PCodeOffset;

// Handler results.
enum
{
    // CONTINUE goes on to the next instruction in the same turn, STOP ends the turn but keeps the
    // script, and TERMINATE ends the turn and removes the script through EndScript.
    SCRIPT_CONTINUE = 0,
    SCRIPT_STOP = 1,
    SCRIPT_TERMINATE = 2,
};

// ---- Checks ----

static void ACSAssert(bool condition, const char *format, ...) __attribute__((format(printf, 2, 3)));

// A failed check ends in I_Error with EvalContext in front, so EvalContext must be current before
// anything is checked. Callers use the checked value straight afterwards and depend on I_Error not
// returning. Messages over 255 characters are cut.
static void ACSAssert(bool condition, const char *format, ...)
{
    if (condition)
    {
        return;
    }
    char message[256];
    va_list ap;
    va_start(ap, format);
    vsnprintf(message, sizeof(message), format, ap);
    va_end(ap);
    I_Error("ACS assertion failure: in %s: %s", EvalContext, message);
}

// Accepts 0 to ActionCodeSize - 1. It shows only that the first byte lies in the lump; the words
// read from there are checked one by one in ReadCodeInt.
static void CheckLumpOffset(int32_t offset)
{
    ACSAssert(offset >= 0, "negative lump offset %d", offset);
    ACSAssert(offset < ActionCodeSize, "invalid lump offset: %d >= %d", offset, ActionCodeSize);
}

// The int32 at pos (checked), pos advanced by 4.
static int32_t ReadCodeInt(int32_t *pos)
{
    const uint32_t at = static_cast<uint32_t>(*pos);
    // The unsigned cast turns a negative position into a huge one. With a size of 10, position 6
    // passes (9 < 10) and 7 fails. Position -1 becomes 0xFFFFFFFF, whose + 3 wraps to 2 and would
    // pass the first test, so the second one refuses it.
    ACSAssert(at + 3 < static_cast<uint32_t>(ActionCodeSize) && at <= UINT32_MAX - 3,
              "unexpectedly reached end of ACS lump");
    // Offsets in the lump need not be multiples of 4, so the word is copied out rather than read
    // through an int32 pointer.
    int32_t value;
    memcpy(&value, ActionCodeBase + at, 4);
    *pos = static_cast<int32_t>(at + 4);
    return value;
}

static const char *StringLookup(int32_t index)
{
    ACSAssert(index >= 0, "negative string index: %d < 0", index);
    ACSAssert(index < ACStringCount, "invalid string index: %d >= %d", index, ACStringCount);
    return ACStrings[index];
}

// ---- Loading ----

void P_LoadACScripts(int32_t lump)
{
    ActionCodeBase = static_cast<const uint8_t *>(W_CacheLumpNum(lump, PU_LEVEL));
    ActionCodeSize = W_LumpLength(lump);
    // Emptied before anything can return or fail, so a map without scripts leaves no entries of
    // the previous map for GetACSIndex or StringLookup to find.
    ACScriptCount = 0;
    ACSInfo = nullptr;
    ACStringCount = 0;
    ACStrings = nullptr;
    snprintf(EvalContext, sizeof(EvalContext), "header parsing of MAP%02d's %.8s lump in %s", gamemap,
             lump >= 0 && lump < static_cast<int32_t>(numlumps) ? lumpinfo[lump]->name : "?",
             W_LumpFilePath(lump));
    acs_tic_used = 0;
    acs_tic_time = -1;

    // The directory offset is read like every other word: a lump shorter
    // than 8 bytes fails here instead of being read past its end.
    int32_t pos = 4;
    // The word at offset 4 holds the directory's position. ReadCodeInt moves pos to 8, then the
    // assignment replaces it with the value read; a bad value is caught by the next read.
    pos = ReadCodeInt(&pos);

    const int32_t count = ReadCodeInt(&pos);
    if (count == 0)
    {
        return;
    }
    // Counts are checked against what the lump can hold before anything
    // is allocated for them.
    ACSAssert(count > 0, "negative script count %d", count);
    // A directory entry is three words, 12 bytes: number, code offset and argument count. With 100
    // bytes left, at most 8 scripts are accepted, which also keeps the allocation size below in
    // bounds.
    ACSAssert(count <= (ActionCodeSize - pos) / 12, "script count %d does not fit in the lump", count);
    ACSInfo = static_cast<acsinfo_t *>(Z_Malloc(sizeof(acsinfo_t) * static_cast<size_t>(count), PU_LEVEL, nullptr));
    memset(static_cast<void *>(ACSInfo), 0, sizeof(acsinfo_t) * static_cast<size_t>(count));
    ACScriptCount = count;

    for (int32_t i = 0; i < count; ++i)
    {
        acsinfo_t *info = &ACSInfo[i];
        info->number = ReadCodeInt(&pos);
        info->codeOffset = ReadCodeInt(&pos);
        CheckLumpOffset(info->codeOffset);
        info->argCount = ReadCodeInt(&pos);
        if (info->argCount < 0)
        {
            info->argCount = 0;
        }
        // Three is also the number of argument bytes that AddToACSStore keeps, and P_StartACS
        // copies argCount of them without a further check, so the limit has to be enforced here.
        if (info->argCount > 3)
        {
            fprintf(stderr,
                    "Warning: ACS script #%i has %i arguments, more than the maximum of %i. "
                    "Enforcing limit.\n"
                    "If you are seeing this message, please report the name of the WAD where you saw it.\n",
                    i, info->argCount, 3);
            info->argCount = 3;
        }
        // A number at or above the base marks a script that starts with the map. The base is taken
        // off, so base + 5 is known as script 5 to every later look-up. Its thinker is made at
        // once, with no activator, line or arguments, and waits 35 tics before its first
        // instruction.
        if (info->number >= ACS_OPEN_SCRIPT_BASE)
        {
            info->number -= ACS_OPEN_SCRIPT_BASE;
            acs_t *script = static_cast<acs_t *>(Z_Malloc(sizeof(acs_t), PU_LEVSPEC, nullptr));
            memset(static_cast<void *>(script), 0, sizeof(acs_t));
            script->number = info->number;
            script->directoryIndex = i;
            script->codeOffset = info->codeOffset;
            script->delayTics = 35;
            script->thinker.function = T_InterpretACS;
            P_AddThinker(&script->thinker);
            info->state = ASTE_RUNNING;
        }
        else
        {
            info->state = ASTE_INACTIVE;
        }
    }

    const int32_t strings = ReadCodeInt(&pos);
    ACSAssert(strings >= 0, "negative string count %d", strings);
    ACSAssert(strings <= (ActionCodeSize - pos) / 4, "string count %d does not fit in the lump", strings);
    // One spare pointer is allocated, so the request is not zero bytes when the lump has no
    // strings.
    ACStrings = static_cast<const char **>(
        Z_Malloc(sizeof(const char *) * (static_cast<size_t>(strings) + 1), PU_LEVEL, nullptr));
    for (int32_t j = 0; j < strings; ++j)
    {
        const int32_t offset = ReadCodeInt(&pos);
        CheckLumpOffset(offset);
        const char *text = reinterpret_cast<const char *>(ActionCodeBase + offset);
        // The terminator must lie between the string's start and the end of the lump. Later code
        // treats these pointers as ordinary C strings and does not check their length again.
        ACSAssert(memchr(text, 0, static_cast<size_t>(ActionCodeSize - offset)) != nullptr,
                  "string %d missing terminating NUL", j);
        ACStrings[j] = text;
    }
    // Set only after every entry has been checked and filled, so StringLookup cannot hand out an
    // unset pointer.
    ACStringCount = strings;

    memset(MapVars, 0, sizeof(MapVars));
}

// Zeroing the store puts the end mark, map 0, in the first slot, which makes the queue empty.
void P_ACSInitNewGame()
{
    memset(WorldVars, 0, sizeof(WorldVars));
    memset(static_cast<void *>(ACSStore), 0, sizeof(ACSStore));
}

// ---- Starting and stopping ----

static int GetACSIndex(int number)
{
    // The first entry with the number wins when the directory holds duplicates. The result is -1
    // when there is none, or when the map has no scripts.
    for (int i = 0; i < ACScriptCount; ++i)
    {
        if (ACSInfo[i].number == number)
        {
            return i;
        }
    }
    return -1;
}

// The first size - 1 characters of text into dest, terminated.
static void CopyText(char *dest, size_t size, const char *text)
{
    // The size must be at least 1. With a size of 8, up to 7 characters are copied and the eighth
    // byte stays free for the terminator.
    const size_t length = strnlen(text, size - 1);
    memcpy(dest, text, length);
    dest[length] = '\0';
}

// A held message: shown for tics whatever the message lock and option.
static void HoldMessage(player_t *player, const char *text, int tics)
{
    CopyText(player->message, sizeof(player->message), text);
    player->message_tics = tics;
    player->message_state[0] = 0;
    player->message_state[1] = 0;
    player->message_lock = 1;
    player->message_style = 0;
}

// Queues a start for another map. A script already waiting for that map is refused and keeps the
// arguments it was queued with. The scan runs to the end mark even after finding a free slot,
// because a duplicate may lie further on.
static bool AddToACSStore(int map, int number, const uint8_t *args)
{
    int index = -1;
    int i = 0;
    for (; ACSStore[i].map != 0; ++i)
    {
        if (ACSStore[i].script == number && ACSStore[i].map == map)
        {
            return false;
        }
        if (index == -1 && ACSStore[i].map == -1)
        {
            index = i;
        }
    }
    // No used-up slot was found, so the entry goes where the end mark stood and the mark moves up
    // one: with slots 0 to 2 taken, the entry goes to 3 and the mark to 4. A refilled slot lies
    // inside the list and must leave the mark alone.
    if (index == -1)
    {
        if (i == MAX_ACS_STORE)
        {
            I_Error("AddToACSStore: MAX_ACS_STORE (%d) exceeded.", MAX_ACS_STORE);
        }
        index = i;
        ACSStore[index + 1].map = 0;
    }
    ACSStore[index].map = map;
    ACSStore[index].script = number;
    memcpy(ACSStore[index].args, args, 3);
    return true;
}

// A map other than 0 or the current one only queues the start. On the current map an inactive
// script gets a new thinker and a suspended one is resumed; a script that is running, waiting or
// terminating is refused, so a directory entry has at most one thinker started here at a time.
bool P_StartACS(int number, int map, const uint8_t *args, mobj_t *activator, line_t *line, int side)
{
    NewScript = nullptr;
    if (map != 0 && map != gamemap)
    {
        return AddToACSStore(map, number, args);
    }
    const int index = GetACSIndex(number);
    if (index == -1)
    {
        char errormsg[128];
        snprintf(errormsg, sizeof(errormsg), "P[STARTACS ERROR: UNKNOWN SCRIPT %d", number);
        // An unknown number is not fatal: the console player sees the message for 140 tics and the
        // caller gets false.
        HoldMessage(&players[consoleplayer], errormsg, 140);
        return false;
    }
    acsinfo_t *info = &ACSInfo[index];
    // The suspended thinker still exists, so changing the state is enough. It goes on after the
    // point where it stopped with its old variables, activator and line; the arguments of this
    // call are not used.
    if (info->state == ASTE_SUSPENDED)
    {
        info->state = ASTE_RUNNING;
        return true;
    }
    if (info->state != ASTE_INACTIVE)
    {
        return false;
    }
    acs_t *script = static_cast<acs_t *>(Z_Malloc(sizeof(acs_t), PU_LEVSPEC, nullptr));
    memset(static_cast<void *>(script), 0, sizeof(acs_t));
    script->number = number;
    script->directoryIndex = index;
    script->activator = activator;
    script->line = line;
    script->side = side;
    script->codeOffset = info->codeOffset;
    // Arguments arrive as bytes and become the script's first variables, each 0 to 255; the other
    // variables stay 0 from the memset. The loader has already limited argCount to 3.
    for (int i = 0; i < info->argCount; ++i)
    {
        script->vars[i] = args[i];
    }
    info->state = ASTE_RUNNING;
    script->thinker.function = T_InterpretACS;
    P_AddThinker(&script->thinker);
    NewScript = script;
    return true;
}

void P_CheckACSStore()
{
    for (acsstore_t *store = ACSStore; store->map != 0; ++store)
    {
        if (store->map == gamemap)
        {
            // Map 0 stands for the current map, so the call starts the script instead of queueing
            // it again. NewScript is null if the script was resumed or refused, and then there is
            // nothing to delay.
            P_StartACS(store->script, 0, store->args, nullptr, nullptr, 0);
            if (NewScript != nullptr)
            {
                NewScript->delayTics = 35;
            }
            // The slot becomes -1 and not 0, because a 0 would end the list here and hide the
            // entries after it.
            store->map = -1;
        }
    }
}

// Only the state changes; the thinker stays and returns early until P_StartACS resumes it. The
// state is read at the start of a turn, so a script suspended during its own turn still finishes
// that turn.
bool P_SuspendACS(int number)
{
    const int index = GetACSIndex(number);
    if (index == -1)
    {
        return false;
    }
    const int32_t state = ACSInfo[index].state;
    if (state == ASTE_INACTIVE || state == ASTE_SUSPENDED || state == ASTE_TERMINATING)
    {
        return false;
    }
    // This replaces a waiting state too. WakeWaiting then no longer matches the script, and once
    // resumed it goes on past the wait.
    ACSInfo[index].state = ASTE_SUSPENDED;
    return true;
}

// Marks the script and leaves the removal to T_InterpretACS at its next turn, since the call may
// come from the very script that is running. Suspended and waiting scripts can be ended this way
// as well.
bool P_TerminateACS(int number)
{
    const int index = GetACSIndex(number);
    if (index == -1)
    {
        return false;
    }
    const int32_t state = ACSInfo[index].state;
    if (state == ASTE_INACTIVE || state == ASTE_TERMINATING)
    {
        return false;
    }
    ACSInfo[index].state = ASTE_TERMINATING;
    return true;
}

// Both the kind of wait and the number must match, so a script waiting for polyobject 5 is not
// woken by sector tag 5. Every matching script is woken.
static void WakeWaiting(int32_t state, int32_t value)
{
    for (int i = 0; i < ACScriptCount; ++i)
    {
        if (ACSInfo[i].state == state && ACSInfo[i].waitValue == value)
        {
            ACSInfo[i].state = ASTE_RUNNING;
        }
    }
}

// One sector with the tag that still has specialdata keeps the scripts waiting. A mover therefore
// has to clear its sector's specialdata before calling this, and the last one to finish wakes
// them.
void P_TagFinished(int tag)
{
    for (int i = 0; i < numsectors; ++i)
    {
        if (sectors[i].tag == tag && sectors[i].specialdata != nullptr)
        {
            return;
        }
    }
    WakeWaiting(ASTE_WAITINGFORTAG, tag);
}

// Only the first polyobject with the number is looked at. If it is idle, or there is none, the
// waiting scripts are woken.
void P_PolyFinished(int po)
{
    for (int i = 0; i < po_NumPolyobjs; ++i)
    {
        if (polyobjs[i].tag == po)
        {
            if (polyobjs[i].specialdata != nullptr)
            {
                return;
            }
            break;
        }
    }
    WakeWaiting(ASTE_WAITINGFORPOLY, po);
}

static void ScriptFinished(int number)
{
    WakeWaiting(ASTE_WAITINGFORSCRIPT, number);
}

// ---- The interpreter ----

static void Push(int32_t value)
{
    ACSAssert(ACScript->stackDepth < ACS_STACK_DEPTH, "maximum stack depth exceeded: %d >= %d",
              ACScript->stackDepth, ACS_STACK_DEPTH);
    ACScript->stack[ACScript->stackDepth++] = value;
}

static int32_t Pop()
{
    ACSAssert(ACScript->stackDepth > 0, "pop of empty stack");
    return ACScript->stack[--ACScript->stackDepth];
}

static int32_t Top()
{
    ACSAssert(ACScript->stackDepth > 0, "read from top of empty stack");
    return ACScript->stack[ACScript->stackDepth - 1];
}

static void Drop()
{
    ACSAssert(ACScript->stackDepth > 0, "drop on empty stack");
    ACScript->stackDepth--;
}

// Reads the next code word and moves past it, so calls must come in the order in which the
// operands lie in the code. Where two are needed, separate statements fix that order.
static int32_t Operand()
{
    return ReadCodeInt(&PCodeOffset);
}

// The target is checked even when the jump is then not taken, and its word is consumed either way.
static int32_t JumpTarget()
{
    const int32_t target = Operand();
    CheckLumpOffset(target);
    return target;
}

// Variable tables by kind, with their checks.
enum varkind_t
{
    // The order of these values is fixed by the instruction set: variable instructions come in
    // threes (script, map, world), and Execute casts the offset within the three to this type, so
    // 25, 26 and 27 give 0, 1 and 2.
    VAR_SCRIPT,
    VAR_MAP,
    VAR_WORLD,
};

static int32_t *Variable(varkind_t kind, int32_t index)
{
    switch (kind)
    {
    case VAR_SCRIPT:
        ACSAssert(index >= 0, "negative script variable: %d < 0", index);
        ACSAssert(index < MAX_ACS_SCRIPT_VARS, "invalid script variable: %d >= %d", index, MAX_ACS_SCRIPT_VARS);
        return &ACScript->vars[index];
    case VAR_MAP:
        ACSAssert(index >= 0, "negative map variable: %d < 0", index);
        ACSAssert(index < MAX_ACS_MAP_VARS, "invalid map variable: %d >= %d", index, MAX_ACS_MAP_VARS);
        return &MapVars[index];
    case VAR_WORLD:
    default:
        ACSAssert(index >= 0, "negative world variable: %d < 0", index);
        ACSAssert(index < MAX_ACS_WORLD_VARS, "invalid world variable: %d >= %d", index, MAX_ACS_WORLD_VARS);
        return &WorldVars[index];
    }
}

// Division and remainder of script values. A zero divisor gives 0 instead
// of a machine trap; the most negative value divided by -1 wraps to itself
// (remainder 0), as the other script arithmetic wraps.
static int32_t ScriptDivide(int32_t a, int32_t b)
{
    if (b == 0)
    {
        return 0;
    }
    if (b == -1)
    {
        return WrapSub(0, a);
    }
    return a / b;
}

static int32_t ScriptModulus(int32_t a, int32_t b)
{
    if (b == 0 || b == -1)
    {
        return 0;
    }
    return a % b;
}

static int RunLineSpecial(int count, bool direct)
{
    const int32_t special = Operand();
    if (direct)
    {
        for (int i = 0; i < count; ++i)
        {
            SpecArgs[i] = static_cast<uint8_t>(Operand());
        }
    }
    else
    {
        // The last argument was pushed last and comes off first, so the array is filled from its
        // end: after pushes of 1, 2 and 3, the 3 goes to SpecArgs[2]. Only the low byte is kept,
        // so 300 becomes 44.
        for (int i = count - 1; i >= 0; --i)
        {
            SpecArgs[i] = static_cast<uint8_t>(Pop());
        }
    }
    P_ExecuteLineSpecial(special, SpecArgs, ACScript->line, ACScript->side, ACScript->activator);
    return SCRIPT_CONTINUE;
}

static int32_t RandomValue(int32_t low, int32_t high)
{
    const int32_t r = P_Random();
    // Both ends are included. For 10 to 15 the range is 6, and a draw of 20 gives 10 + 20 % 6 =
    // 12.
    const int32_t range = WrapAdd(WrapSub(high, low), 1);
    // An empty range (high = low - 1) gives low rather than a trap; the
    // number is drawn either way so that the draw order stays the same.
    if (range == 0)
    {
        return low;
    }
    return WrapAdd(low, range == INT32_MIN ? r : r % range);
}

static void ThingCount(int32_t type, int32_t tid)
{
    // Type 0 with thing id 0 would name no particular thing and gives 0. The test is on the sum,
    // so a pair such as 5 and -5 gives 0 as well.
    if (WrapAdd(type, tid) == 0)
    {
        Push(0);
        return;
    }
    // A script thing type outside the table matches nothing.
    if (type < 0 || type >= ACS_THING_TYPES)
    {
        Push(0);
        return;
    }
    const int32_t moType = TranslateThingType[type];
    int32_t count = 0;
    // With type 0, every thing with the id counts, dead or alive. Otherwise the type must match,
    // and a thing flagged MF_COUNTKILL counts only while its health is above 0.
    auto counts = [&](const mobj_t *mobj) {
        if (type == 0)
        {
            return true;
        }
        if (mobj->type != moType)
        {
            return false;
        }
        return !((mobj->flags & MF_COUNTKILL) != 0 && mobj->health <= 0);
    };
    if (tid != 0)
    {
        for (int i = 0; TIDList[i] != 0; ++i)
        {
            if (TIDList[i] == tid)
            {
                mobj_t *mobj = TIDMobj[i];
                if (mobj == nullptr)
                {
                    break;
                }
                if (counts(mobj))
                {
                    ++count;
                }
            }
        }
    }
    else
    {
        for (thinker_t *think = thinkercap.next; think != &thinkercap; think = think->next)
        {
            // The list mixes all kinds of thinkers, and only the function pointer tells which are
            // map things, so this test must come before the cast below. Type 0 cannot get here, as
            // it needs a thing id.
            if (think->function != P_MobjThinker)
            {
                continue;
            }
            const mobj_t *mobj = reinterpret_cast<const mobj_t *>(think);
            if (mobj->type == moType && !((mobj->flags & MF_COUNTKILL) != 0 && mobj->health <= 0))
            {
                ++count;
            }
        }
    }
    Push(count);
}

static void ChangeFlat(int32_t tag, int32_t flat, bool floor)
{
    for (int i = 0; i < numsectors; ++i)
    {
        if (sectors[i].tag == tag)
        {
            if (floor)
            {
                sectors[i].floorpic = static_cast<int16_t>(flat);
            }
            else
            {
                sectors[i].ceilingpic = static_cast<int16_t>(flat);
            }
        }
    }
}

static void AppendPrint(const char *text)
{
    // At most 255 characters fit; the rest of a longer text is cut and later appends add nothing.
    // The text goes through "%s", so a percent sign in a script string is printed as it stands.
    const size_t used = strlen(PrintBuffer);
    snprintf(PrintBuffer + used, sizeof(PrintBuffer) - used, "%s", text);
}

static void *ScriptLineOrigin()
{
    // Scripts started with the map or from the store have no line, so their sounds and sequences
    // get a null origin.
    if (ACScript->line == nullptr || ACScript->line->frontsector == nullptr)
    {
        return nullptr;
    }
    return &ACScript->line->frontsector->soundorg;
}

// Walks the lines with an identification number.
template <typename F>
static void ForTaggedLines(int32_t id, F action)
{
    for (int i = 0; i < TaggedLineCount; ++i)
    {
        if (TaggedLines[i].lineTag == id)
        {
            action(TaggedLines[i].line);
        }
    }
}

// Things with a thing id, in list order, to the first one that is gone.
template <typename F>
static void ForTID(int32_t tid, F action)
{
    for (int i = 0; TIDList[i] != 0; ++i)
    {
        if (TIDList[i] == tid)
        {
            if (TIDMobj[i] == nullptr)
            {
                return;
            }
            action(TIDMobj[i]);
        }
    }
}

// Runs one instruction whose number the caller has already read and range-checked. Stack operands
// come off in reverse order of pushing, code operands in the order they lie. Each case must
// consume exactly its own operands, or the next round would take a leftover word for an
// instruction.
static int Execute(int32_t cmd)
{
    switch (cmd)
    {
    case 0:  // NOP
        return SCRIPT_CONTINUE;
    case 1:  // Terminate
        return SCRIPT_TERMINATE;
    case 2:  // Suspend
        // The read position is already past this word, so the script resumes at the following
        // instruction.
        ACSInfo[ACScript->directoryIndex].state = ASTE_SUSPENDED;
        return SCRIPT_STOP;
    case 3:
        Push(Operand());
        return SCRIPT_CONTINUE;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        // Instructions 4 to 8 take 1 to 5 arguments from the stack; 9 to 13 below take 1 to 5 from
        // the code.
        return RunLineSpecial(cmd - 3, false);
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
        return RunLineSpecial(cmd - 8, true);
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
    case 70:
    case 71:
    case 72:
    case 73:
    case 74:
    case 76:
    case 77:
    {
        // The right operand was pushed last: after pushes of 10 and 3, instruction 15 gives 10 - 3
        // = 7.
        const int32_t b = Pop();
        const int32_t a = Pop();
        int32_t r = 0;
        switch (cmd)
        {
        case 14: r = WrapAdd(a, b); break;
        case 15: r = WrapSub(a, b); break;
        case 16: r = WrapMul(a, b); break;
        case 17: r = ScriptDivide(a, b); break;
        case 18: r = ScriptModulus(a, b); break;
        case 19: r = a == b; break;
        case 20: r = a != b; break;
        case 21: r = a < b; break;
        case 22: r = a > b; break;
        case 23: r = a <= b; break;
        case 24: r = a >= b; break;
        case 70: r = a != 0 && b != 0; break;
        case 71: r = a != 0 || b != 0; break;
        case 72: r = a & b; break;
        case 73: r = a | b; break;
        case 74: r = a ^ b; break;
        // The shift count is taken modulo 32, so 33 shifts by 1. The left shift works on the
        // unsigned value, so bits moved into or past the sign are well defined.
        case 76: r = static_cast<int32_t>(static_cast<uint32_t>(a) << (b & 31)); break;
        case 77: r = a >> (b & 31); break;
        }
        Push(r);
        return SCRIPT_CONTINUE;
    }
    case 25:
    case 26:
    case 27:
    {
        int32_t *var = Variable(static_cast<varkind_t>(cmd - 25), Operand());
        *var = Pop();
        return SCRIPT_CONTINUE;
    }
    case 28:
    case 29:
    case 30:
        Push(*Variable(static_cast<varkind_t>(cmd - 28), Operand()));
        return SCRIPT_CONTINUE;
    case 31: case 32: case 33:
    case 34: case 35: case 36:
    case 37: case 38: case 39:
    case 40: case 41: case 42:
    case 43: case 44: case 45:
    {
        const int32_t v = Pop();
        // Five operations with three variable kinds each. For 38 the offset is 7: 7 / 3 = 2
        // selects multiplication and 7 % 3 = 1 a map variable.
        const int group = (cmd - 31) / 3;
        int32_t *var = Variable(static_cast<varkind_t>((cmd - 31) % 3), Operand());
        switch (group)
        {
        case 0: *var = WrapAdd(*var, v); break;
        case 1: *var = WrapSub(*var, v); break;
        case 2: *var = WrapMul(*var, v); break;
        case 3: *var = ScriptDivide(*var, v); break;
        default: *var = ScriptModulus(*var, v); break;
        }
        return SCRIPT_CONTINUE;
    }
    case 46:
    case 47:
    case 48:
    {
        int32_t *var = Variable(static_cast<varkind_t>(cmd - 46), Operand());
        *var = WrapAdd(*var, 1);
        return SCRIPT_CONTINUE;
    }
    case 49:
    case 50:
    case 51:
    {
        int32_t *var = Variable(static_cast<varkind_t>(cmd - 49), Operand());
        *var = WrapSub(*var, 1);
        return SCRIPT_CONTINUE;
    }
    case 52:
        PCodeOffset = JumpTarget();
        return SCRIPT_CONTINUE;
    case 53:
    case 79:
    {
        const int32_t target = JumpTarget();
        const int32_t v = Pop();
        // Instruction 53 jumps on a nonzero value and 79 on zero: for 79 with v = 0 both sides are
        // false, hence equal, and the jump is taken.
        if ((cmd == 53) == (v != 0))
        {
            PCodeOffset = target;
        }
        return SCRIPT_CONTINUE;
    }
    case 54:
        Drop();
        return SCRIPT_CONTINUE;
    case 55:
        // T_InterpretACS counts this down one per tic and runs the script on the tic after it
        // reaches 0. With 2, two tics are passed over; with 0 or less the script goes on at its
        // next turn.
        ACScript->delayTics = Pop();
        return SCRIPT_STOP;
    case 56:
        ACScript->delayTics = Operand();
        return SCRIPT_STOP;
    case 57:
    {
        const int32_t high = Pop();
        const int32_t low = Pop();
        Push(RandomValue(low, high));
        return SCRIPT_CONTINUE;
    }
    case 58:
    {
        const int32_t low = Operand();
        const int32_t high = Operand();
        Push(RandomValue(low, high));
        return SCRIPT_CONTINUE;
    }
    case 59:
    {
        const int32_t tid = Pop();
        const int32_t type = Pop();
        ThingCount(type, tid);
        return SCRIPT_CONTINUE;
    }
    case 60:
    {
        const int32_t type = Operand();
        const int32_t tid = Operand();
        ThingCount(type, tid);
        return SCRIPT_CONTINUE;
    }
    case 61:
    case 62:
    case 63:
    case 64:
    case 81:
    case 82:
    {
        // 61, 63 and 81 take the number from the stack, the other three from the code. The state
        // alone parks the script: its turns end early until WakeWaiting finds the same state and
        // value.
        const int32_t value = (cmd == 61 || cmd == 63 || cmd == 81) ? Pop() : Operand();
        acsinfo_t *info = &ACSInfo[ACScript->directoryIndex];
        info->waitValue = value;
        info->state = cmd <= 62 ? ASTE_WAITINGFORTAG : cmd <= 64 ? ASTE_WAITINGFORPOLY : ASTE_WAITINGFORSCRIPT;
        return SCRIPT_STOP;
    }
    case 65:
    case 67:
    {
        // The stack form has the flat's name on top and the tag below it, whereas in the code form
        // the tag comes first.
        const int32_t flat = R_FlatNumForName(StringLookup(Pop()));
        const int32_t tag = Pop();
        ChangeFlat(tag, flat, cmd == 65);
        return SCRIPT_CONTINUE;
    }
    case 66:
    case 68:
    {
        const int32_t tag = Operand();
        const int32_t flat = R_FlatNumForName(StringLookup(Operand()));
        ChangeFlat(tag, flat, cmd == 66);
        return SCRIPT_CONTINUE;
    }
    case 69:
        // The directory keeps the script's first offset unchanged, so this starts the code over.
        // Variables and stack are kept as they are.
        PCodeOffset = ACSInfo[ACScript->directoryIndex].codeOffset;
        return SCRIPT_CONTINUE;
    case 75:
        Push(Pop() == 0);
        return SCRIPT_CONTINUE;
    case 78:
        Push(WrapSub(0, Pop()));
        return SCRIPT_CONTINUE;
    case 80:
        Push(ACScript->side);
        return SCRIPT_CONTINUE;
    case 83:
        if (ACScript->line != nullptr)
        {
            ACScript->line->special = 0;
        }
        return SCRIPT_CONTINUE;
    case 84:
    {
        const int32_t value = Operand();
        const int32_t target = JumpTarget();
        // The tested value stays on the stack when it does not match, ready for the next
        // comparison in a chain; a match removes it and jumps.
        if (Top() == value)
        {
            PCodeOffset = target;
            Drop();
        }
        return SCRIPT_CONTINUE;
    }
    case 85:
        PrintBuffer[0] = '\0';
        return SCRIPT_CONTINUE;
    case 86:
    {
        // The text goes to the player who activated the script. For a monster or no activator at
        // all it goes to the console player.
        player_t *player = (ACScript->activator != nullptr && ACScript->activator->player != nullptr)
                               ? ACScript->activator->player
                               : &players[consoleplayer];
        HoldMessage(player, PrintBuffer, 140);
        return SCRIPT_CONTINUE;
    }
    case 87:
        AppendPrint(StringLookup(Pop()));
        return SCRIPT_CONTINUE;
    case 88:
    {
        char text[16];
        snprintf(text, sizeof(text), "%d", Pop());
        AppendPrint(text);
        return SCRIPT_CONTINUE;
    }
    case 89:
    {
        // Only the low byte is used, and a value whose low byte is 0 appends nothing.
        const char text[2] = {static_cast<char>(Pop() & 0xFF), '\0'};
        AppendPrint(text);
        return SCRIPT_CONTINUE;
    }
    case 90:
    {
        int32_t count = 0;
        for (int i = 0; i < maxplayers && i < MAXPLAYERS; ++i)
        {
            count += playeringame[i] != 0;
        }
        Push(count);
        return SCRIPT_CONTINUE;
    }
    case 91:
        Push(netgame == 0 ? 0 : deathmatch != 0 ? 2 : 1);
        return SCRIPT_CONTINUE;
    case 92:
        Push(gameskill);
        return SCRIPT_CONTINUE;
    case 93:
        Push(leveltime);
        return SCRIPT_CONTINUE;
    case 94:
    case 95:
    {
        // The volume lies above the sound's name on the stack. Both are popped even when the
        // look-up gives 0 and nothing is played, so the stack stays in step. Instruction 95 plays
        // without an origin.
        const int32_t volume = Pop();
        const int sound = S_FindSoundByTag(StringLookup(Pop()));
        if (sound != 0)
        {
            S_StartSoundAtVolume(cmd == 94 ? ScriptLineOrigin() : nullptr, sound, volume);
        }
        return SCRIPT_CONTINUE;
    }
    case 96:
    {
        SN_BeginSequenceNamed(ScriptLineOrigin(), StringLookup(Pop()));
        return SCRIPT_CONTINUE;
    }
    case 97:
    {
        const int32_t texture = R_TextureNumForName(StringLookup(Pop()));
        const int32_t position = Pop();
        const int32_t side = Pop();
        const int32_t id = Pop();
        ForTaggedLines(id, [&](line_t *line) {
            // A side the line does not have is passed over.
            if (side != 0 && side != 1)
            {
                return;
            }
            const uint16_t sidenum = line->sidenum[side];
            if (sidenum == NO_SIDE_NUM || sidenum >= numsides)
            {
                return;
            }
            side_t *sd = &sides[sidenum];
            // Position 1 is the middle texture and 2 the bottom one; any other value sets the top
            // texture.
            if (position == 1)
            {
                sd->midtexture = static_cast<int16_t>(texture);
            }
            else if (position == 2)
            {
                sd->bottomtexture = static_cast<int16_t>(texture);
            }
            else
            {
                sd->toptexture = static_cast<int16_t>(texture);
            }
        });
        return SCRIPT_CONTINUE;
    }
    case 98:
    {
        const int32_t flag = Pop();
        const int32_t id = Pop();
        ForTaggedLines(id, [&](line_t *line) {
            if (flag != 0)
            {
                line->flags |= ML_BLOCKING;
            }
            else
            {
                line->flags &= static_cast<uint16_t>(~ML_BLOCKING);
            }
        });
        return SCRIPT_CONTINUE;
    }
    case 99:
    {
        uint8_t args[5];
        // The five arguments come off last first, then the special, then the line id that was
        // pushed before them all. Special and arguments keep only their low bytes.
        for (int i = 4; i >= 0; --i)
        {
            args[i] = static_cast<uint8_t>(Pop());
        }
        const uint8_t special = static_cast<uint8_t>(Pop());
        const int32_t id = Pop();
        ForTaggedLines(id, [&](line_t *line) {
            line->special = special;
            memcpy(line->args, args, 5);
        });
        return SCRIPT_CONTINUE;
    }
    case 100:
    {
        const int32_t volume = Pop();
        const int sound = S_FindSoundByTag(StringLookup(Pop()));
        const int32_t tid = Pop();
        if (sound != 0)
        {
            ForTID(tid, [&](mobj_t *mobj) { S_StartSoundAtVolume(mobj, sound, volume); });
        }
        return SCRIPT_CONTINUE;
    }
    case 101:
        for (int i = 0; i < maxplayers && i < MAXPLAYERS; ++i)
        {
            if (playeringame[i])
            {
                player_t *player = &players[i];
                CopyText(player->message, sizeof(player->message), PrintBuffer);
                // Unlike instruction 86, this reaches every player in the game and stays for 700
                // tics instead of 140.
                player->message_tics = 700;
                player->message_lock = 1;
                player->message_style = 1;
            }
        }
        return SCRIPT_CONTINUE;
    default:
        return SCRIPT_CONTINUE;
    }
}

// The entry becomes inactive first, so the script can be started again by number, and then the
// scripts waiting for it are woken. The script's fields are read before its thinker is removed and
// must not be used afterwards.
static void EndScript(acs_t *script)
{
    ACSInfo[script->directoryIndex].state = ASTE_INACTIVE;
    ScriptFinished(script->number);
    P_RemoveThinker(&script->thinker);
}

// Gives one script its turn in a tic. A turn ends without running code when the script is marked
// for termination, not running, or still delayed; otherwise instructions run until one waits,
// suspends or terminates.
void T_InterpretACS(thinker_t *thinker)
{
    // The cast holds only while thinker is the first member of acs_t.
    acs_t *script = reinterpret_cast<acs_t *>(thinker);
    // A saved game restores the index from the file: it must name an entry.
    if (script->directoryIndex < 0 || script->directoryIndex >= ACScriptCount)
    {
        I_Error("T_InterpretACS: script %d has no directory entry %d", script->number, script->directoryIndex);
    }
    acsinfo_t *info = &ACSInfo[script->directoryIndex];
    // Tested before the running state and the delay, so a script marked during a long delay ends
    // at its next turn instead of sitting the delay out.
    if (info->state == ASTE_TERMINATING)
    {
        EndScript(script);
        return;
    }
    if (info->state != ASTE_RUNNING)
    {
        return;
    }
    if (script->delayTics > 0)
    {
        script->delayTics--;
        return;
    }
    // Push, Pop, Variable and the instruction handlers all work on this script, so it must be set
    // before the first instruction and is cleared again after the turn.
    ACScript = script;
    PCodeOffset = script->codeOffset;
    int action = SCRIPT_CONTINUE;
    int32_t budget = ACS_TURN_BUDGET;
    // The first script to run in a new tic resets the shared count; those that follow in the same
    // tic add to it.
    if (acs_tic_time != leveltime)
    {
        acs_tic_time = leveltime;
        acs_tic_used = 0;
    }
    do
    {
        // Set before the instruction is read, so that a read past the end of the lump is reported
        // with its position. The second text adds the instruction, but its offset is already 4
        // further on: one at 0x40 is named as 0x44.
        snprintf(EvalContext, sizeof(EvalContext), "MAP%02d script %d @0x%x", gamemap, info->number,
                 static_cast<unsigned>(PCodeOffset));
        // The count is tested before it is lowered, so exactly ACS_TURN_BUDGET instructions may
        // run and the next one is fatal.
        ACSAssert(budget-- > 0, "runaway script: %d instructions without a wait", ACS_TURN_BUDGET);
        ACSAssert(acs_tic_used++ < ACS_TIC_BUDGET, "runaway scripts: %d instructions in one tic", ACS_TIC_BUDGET);
        const int32_t cmd = Operand();
        snprintf(EvalContext, sizeof(EvalContext), "MAP%02d script %d @0x%x, cmd=%d", gamemap, info->number,
                 static_cast<unsigned>(PCodeOffset), cmd);
        ACSAssert(cmd >= 0, "negative ACS instruction %d", cmd);
        ACSAssert(cmd < ACS_INSTRUCTION_COUNT,
                  "invalid ACS instruction %d (the script uses instructions this game does not have)",
                  cmd);
        action = Execute(cmd);
    } while (action == SCRIPT_CONTINUE);
    // Saved before EndScript, which may not be followed by any use of the script. After a wait or
    // delay it points at the instruction to go on with.
    script->codeOffset = PCodeOffset;
    if (action == SCRIPT_TERMINATE)
    {
        EndScript(script);
    }
    ACScript = nullptr;
}
