// Sound sequences: the SNDSEQ compiler, the list of running sequences and
// their per-tic interpreter.
// Depends on: the script lexer, the sound table, the game sound control,
// the menu random stream, zone memory, fatal errors.

#include "sn_sonix.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "i_system.h"
#include "m_random.h"
#include "s_sound.h"
#include "sc_man.h"
#include "sounds.h"
#include "z_zone.h"

// Turns the text commands of SNDSEQ into blocks of 32-bit words and steps through them, one
// command per sequence and tic. SN_InitSequenceScript has to run first: it fills the slots, and
// each table row it finds by name then points at its block through a slot number. Starting a
// sequence links a node whose position walks that shared block, while volume, delay and current
// sound belong to the node. S_UpdateSounds drives SN_RunSequences, which plays and queries sounds
// through the channel code by origin. Saved games keep a position as a word offset, since block
// addresses do not last.
seqtranslate_t SequenceTranslate[SEQTRANS_COUNT] = {
    {"Platform", 0, 0},   {"Platform", 0, 0},   {"PlatformMetal", 0, 0}, {"Platform", 0, 0},
    {"Silence", 0, 0},    {"Lava", 0, 0},       {"Water", 0, 0},         {"Ice", 0, 0},
    {"Earth", 0, 0},      {"PlatformMetal2", 0, 0}, {"DoorNormal", 0, 0}, {"DoorHeavy", 0, 0},
    {"DoorMetal", 0, 0},  {"DoorCreak", 0, 0},  {"Silence", 0, 0},       {"Lava", 0, 0},
    {"Water", 0, 0},      {"Ice", 0, 0},        {"Earth", 0, 0},         {"DoorMetal2", 0, 0},
    {"Wind", 0, 0},
};

// Compiled blocks by slot; null marks a free slot, which is how OpenSequence finds room.
int32_t *SequenceData[SS_MAX_SCRIPTS];
// Words in each block with the end word but without the padding, so it is the bound for a restored
// position.
int32_t SequenceLength[SS_MAX_SCRIPTS];
sequence_t *SequenceListHead;
// Raised by Link and lowered by SN_StopSequence; S_UpdateSounds skips the interpreter while it is
// 0.
int32_t ActiveSequences;

// A compiled sequence holds at most this many bytes, its end word included.
constexpr int SS_TEMPBUFFER_SIZE = 1024;
constexpr int SS_MAX_WORDS = SS_TEMPBUFFER_SIZE / 4;
// Zero words after each block, so that a restored position that lands on
// an argument word never reads past the block.
constexpr int SS_PAD_WORDS = 2;

// Finds the S_sfx row whose tag matches, ignoring case; the first match wins. Nothing is returned
// after the error call, so that call must not come back.
int GetSoundOffset(const char *name)
{
    for (int i = 0; i < NUMSFX; ++i)
    {
        if (strcasecmp(name, S_sfx[i].tagname) == 0)
        {
            return i;
        }
    }
    SC_ScriptError("GetSoundOffset:  Unknown sound name\n");
}

// ---- Compiler ----

namespace
{

// State of the one sequence being compiled. The words gather here first because the block's size
// is known only at its end command.
struct compiler_t
{
    int32_t words[SS_MAX_WORDS];
    int count = 0;
    int slot = -1;  // the reserved SequenceData entry
    int row = -1;   // the open SequenceTranslate row, -1 none
};

}  // namespace

// The end word passes through here as well, so 255 words remain for commands and their arguments.
// The message reads the row's name, so a row must be open.
static void Emit(compiler_t &c, int32_t word)
{
    if (c.count >= SS_MAX_WORDS)
    {
        char text[160];
        snprintf(text, sizeof(text),
                 "sound sequence %s is longer than %d words (%d bytes), the most one sequence may hold",
                 SequenceTranslate[c.row].name, SS_MAX_WORDS, SS_TEMPBUFFER_SIZE);
        SC_ScriptError(text);
    }
    c.words[c.count++] = word;
}

static int NextSound()
{
    SC_MustGetString();
    return GetSoundOffset(sc_String);
}

static int NextNumber()
{
    SC_MustGetNumber();
    return sc_Number;
}

// Opens the sequence named by a ':' token: reserves the lowest free slot
// and finds the row of that name.
static void OpenSequence(compiler_t &c, const char *name)
{
    c.slot = -1;
    for (int i = 0; i < SS_MAX_SCRIPTS; ++i)
    {
        // The slot stays null until CloseSequence stores a block. A sequence whose name matches no
        // row therefore uses up nothing, and the next ':' token finds the same slot again.
        if (SequenceData[i] == nullptr)
        {
            c.slot = i;
            break;
        }
    }
    if (c.slot < 0)
    {
        I_Error("Number of SS Scripts >= SS_MAX_SCRIPTS");
    }
    c.count = 0;
    c.row = -1;
    for (int i = 0; i < SEQTRANS_COUNT; ++i)
    {
        // Only the first row of this name gets the slot; later rows that share the name, such as
        // the further "Platform" ones, keep their values.
        if (strcasecmp(SequenceTranslate[i].name, name) == 0)
        {
            SequenceTranslate[i].slot = c.slot;
            c.row = i;
            break;
        }
    }
}

static void CloseSequence(compiler_t &c)
{
    Emit(c, SS_CMD_END);
    auto *block = static_cast<int32_t *>(
        Z_Malloc(sizeof(int32_t) * static_cast<size_t>(c.count + SS_PAD_WORDS), PU_STATIC, nullptr));
    memcpy(block, c.words, sizeof(int32_t) * static_cast<size_t>(c.count));
    // Two words suffice because delayrand reads furthest, up to pos[2]: from the block's last word
    // that is the second padding word.
    memset(block + c.count, 0, sizeof(int32_t) * SS_PAD_WORDS);
    SequenceData[c.slot] = block;
    SequenceLength[c.slot] = c.count;
    // With no row open, the next ':' token is accepted instead of being reported as nested.
    c.row = -1;
}

// One command of the open sequence.
static void Command(compiler_t &c)
{
    if (SC_Compare("play"))
    {
        Emit(c, SS_CMD_PLAY);
        Emit(c, NextSound());
    }
    else if (SC_Compare("playuntildone"))
    {
        Emit(c, SS_CMD_PLAY);
        Emit(c, NextSound());
        Emit(c, SS_CMD_WAITUNTILDONE);
    }
    else if (SC_Compare("playtime"))
    {
        // Compiles to a play followed by a delay: "playtime X 20" becomes four words, PLAY, the
        // number of X, DELAY, 20.
        Emit(c, SS_CMD_PLAY);
        Emit(c, NextSound());
        Emit(c, SS_CMD_DELAY);
        Emit(c, NextNumber());
    }
    else if (SC_Compare("playrepeat"))
    {
        Emit(c, SS_CMD_PLAYREPEAT);
        Emit(c, NextSound());
    }
    else if (SC_Compare("delay"))
    {
        Emit(c, SS_CMD_DELAY);
        Emit(c, NextNumber());
    }
    else if (SC_Compare("delayrand"))
    {
        Emit(c, SS_CMD_DELAYRAND);
        Emit(c, NextNumber());
        Emit(c, NextNumber());
    }
    else if (SC_Compare("volume"))
    {
        Emit(c, SS_CMD_VOLUME);
        Emit(c, NextNumber());
    }
    else if (SC_Compare("stopsound"))
    {
        // The stop sound goes into the table row, not into the block, so the command is a single
        // word and Link can hand the sound to a node before the command is reached.
        SequenceTranslate[c.row].stopSound = NextSound();
        Emit(c, SS_CMD_STOPSOUND);
    }
    else if (SC_Compare("end"))
    {
        CloseSequence(c);
    }
    else
    {
        SC_ScriptError("SN_InitSequenceScript:  Unknown commmand.\n");
    }
}

// Call this only while no sequence runs, since running nodes hold pointers into the blocks freed
// here.
void SN_InitSequenceScript()
{
    for (int i = 0; i < SS_MAX_SCRIPTS; ++i)
    {
        if (SequenceData[i] != nullptr)
        {
            Z_Free(SequenceData[i]);
        }
        SequenceData[i] = nullptr;
        SequenceLength[i] = 0;
    }
    for (seqtranslate_t &row : SequenceTranslate)
    {
        row.slot = 0;
        row.stopSound = 0;
    }
    ActiveSequences = 0;

    compiler_t c;
    SC_Open("SNDSEQ");
    while (SC_GetString())
    {
        if (sc_String[0] == ':')
        {
            if (c.row >= 0)
            {
                SC_ScriptError("SN_InitSequenceScript:  Nested Script Error");
            }
            OpenSequence(c, sc_String + 1);
        }
        else if (c.row >= 0)
        {
            Command(c);
        }
        // Tokens outside a sequence (and inside one of an unknown name)
        // are skipped.
    }
    SC_Close();
}

// ---- Running sequences ----

static const int32_t *BlockOf(int sequence)
{
    if (sequence < 0 || sequence >= SEQTRANS_COUNT)
    {
        return nullptr;
    }
    const int slot = SequenceTranslate[sequence].slot;
    return slot >= 0 && slot < SS_MAX_SCRIPTS ? SequenceData[slot] : nullptr;
}

// A new sequence at the head of the list, at the start of its block.
static sequence_t *Link(void *origin, int sequence, int32_t *block)
{
    auto *node = static_cast<sequence_t *>(Z_Malloc(sizeof(sequence_t), PU_STATIC, nullptr));
    node->position = block;
    node->sequence = sequence;
    node->origin = origin;
    node->currentSound = 0;
    node->delay = 0;
    node->volume = 127;
    node->stopSound = SequenceTranslate[sequence].stopSound;
    node->prev = nullptr;
    node->next = SequenceListHead;
    if (SequenceListHead != nullptr)
    {
        SequenceListHead->prev = node;
    }
    SequenceListHead = node;
    ++ActiveSequences;
    return node;
}

// The origin's earlier sequence ends first, even when the new one has no block and nothing follows
// it.
void SN_BeginSequence(void *origin, int sequence)
{
    SN_StopSequence(origin);
    int32_t *block = const_cast<int32_t *>(BlockOf(sequence));
    if (block == nullptr)
    {
        return;
    }
    Link(origin, sequence, block);
}

void SN_BeginSequenceNamed(void *origin, const char *name)
{
    for (int i = 0; i < SEQTRANS_COUNT; ++i)
    {
        // This comparison respects case, unlike the one that matches names while compiling.
        if (strcmp(SequenceTranslate[i].name, name) == 0)
        {
            SN_BeginSequence(origin, i);
            return;
        }
    }
}

void SN_StopSequence(void *origin)
{
    sequence_t *node = SequenceListHead;
    while (node != nullptr)
    {
        // Read before the node is freed below.
        sequence_t *next = node->next;
        if (node->origin == origin)
        {
            // Must come before the stop sound starts, or it would cut that sound off too.
            S_StopOriginSounds(origin);
            if (node->stopSound != 0)
            {
                S_StartSoundAtVolume(origin, node->stopSound, node->volume);
            }
            if (node == SequenceListHead)
            {
                SequenceListHead = next;
            }
            if (node->prev != nullptr)
            {
                node->prev->next = next;
            }
            if (next != nullptr)
            {
                next->prev = node->prev;
            }
            Z_Free(node);
            --ActiveSequences;
        }
        node = next;
    }
}

void SN_StopAllSequences()
{
    while (SequenceListHead != nullptr)
    {
        // Clears only the node's own copy, so it ends without its stop sound and the table row
        // keeps its value for later starts.
        SequenceListHead->stopSound = 0;
        SN_StopSequence(SequenceListHead->origin);
    }
}

void SN_RunSequences()
{
    sequence_t *node = SequenceListHead;
    while (node != nullptr)
    {
        sequence_t *next = node->next;
        if (node->delay > 0)
        {
            // A delay of 3 read in tic 0 is counted down in tics 1 to 3, and the next command runs
            // in tic 4.
            --node->delay;
            node = next;
            continue;
        }
        const bool playing = S_GetSoundPlayingInfo(node->origin, node->currentSound);
        int32_t *pos = node->position;
        switch (pos[0])
        {
        case SS_CMD_PLAY:
            // A play that comes while the current sound is still heard is dropped, not postponed:
            // the position moves on either way.
            if (!playing)
            {
                node->currentSound = pos[1];
                S_StartSoundAtVolume(node->origin, node->currentSound, node->volume);
            }
            node->position += 2;
            break;
        case SS_CMD_WAITUNTILDONE:
            if (!playing)
            {
                node->currentSound = 0;
                node->position += 1;
            }
            break;
        case SS_CMD_PLAYREPEAT:
            // The position stays here, so the sound starts again whenever it has ended, and
            // commands after this one are not reached.
            if (!playing)
            {
                node->currentSound = pos[1];
                S_StartSoundAtVolume(node->origin, node->currentSound, node->volume);
            }
            break;
        case SS_CMD_DELAY:
            node->delay = pos[1];
            // Sound 0 is never started, so the next play finds nothing playing and starts even if
            // the earlier sound is still heard.
            node->currentSound = 0;
            node->position += 2;
            break;
        case SS_CMD_DELAYRAND:
        {
            // Equal bounds would divide by zero: the delay is the bound.
            // Wide, since the bounds may be any numbers; a delay past the
            // int range is held at its end.
            const int64_t range = static_cast<int64_t>(pos[2]) - pos[1];
            // The upper bound is excluded: for bounds 10 and 20 the range is 10, and a random 37
            // gives 10 + 7 = 17.
            const int r = M_Random();
            const int64_t delay = range != 0 ? pos[1] + r % range : pos[1];
            node->delay = static_cast<int32_t>(delay > INT32_MAX ? INT32_MAX : delay);
            node->currentSound = 0;
            node->position += 3;
            break;
        }
        case SS_CMD_VOLUME:
            // Scripts give a percentage: 50 becomes 50 * 127 / 100 = 63. The product is taken in
            // 64 bits so that a large number cannot overflow it.
            node->volume = static_cast<int32_t>(static_cast<int64_t>(pos[1]) * 127 / 100);
            node->position += 2;
            break;
        case SS_CMD_STOPSOUND:
            // Waits until stopped, which plays the stop sound.
            break;
        case SS_CMD_END:
            // This frees the node, so nothing may touch it afterwards; the loop goes on with the
            // next pointer saved above.
            SN_StopSequence(node->origin);
            break;
        default:
            break;
        }
        node = next;
    }
}

// ---- Saved games ----

int SN_PositionOf(const sequence_t *seq)
{
    const int32_t *block = BlockOf(seq->sequence);
    // Counted in words: after a leading play command the result is 2. SN_RestoreSequence takes the
    // same number back.
    return block != nullptr ? static_cast<int>(seq->position - block) : 0;
}

bool SN_RestoreSequence(void *origin, int sequence, int position, int delay, int volume,
                        int currentSound)
{
    int32_t *block = const_cast<int32_t *>(BlockOf(sequence));
    if (block == nullptr)
    {
        return false;
    }
    const int slot = SequenceTranslate[sequence].slot;
    // Checked before anything is stopped, so a refused record leaves the origin's running sequence
    // alone.
    if (position < 0 || position >= SequenceLength[slot] || currentSound < 0 ||
        currentSound >= NUMSFX)
    {
        return false;
    }
    // Sequences without an origin (a script's, started without a line)
    // may be several; each comes back beside the others.
    if (origin != nullptr)
    {
        SN_StopSequence(origin);
    }
    // Link sets the starting values, so the saved ones must be written after it; the stop sound
    // still comes from the table.
    sequence_t *node = Link(origin, sequence, block);
    node->position = block + position;
    node->delay = delay;
    node->volume = volume;
    node->currentSound = currentSound;
    return true;
}
