// Sound sequences: the small sound programs of SNDSEQ that movers,
// polyobjects and scripts play. So far only the start-up's entry and the
// calls the movers make exist; the sequences themselves are not played yet.
// Depends on: the script lexer, the sound table.
#pragma once

// Compiles SNDSEQ (start-up only). Not built yet: no sequence is defined.
void SN_InitSequenceScript();

// The sequence kinds the movers and scripts name: a sector's seqType picks
// one (doors and polyobjects add 10); scripts pick one by name.
constexpr int SEQTRANS_COUNT = 21;
struct seqtranslate_t
{
    const char *name;
};
extern const seqtranslate_t SequenceTranslate[SEQTRANS_COUNT];

// Starts sequence number sequence on origin (a record laid out like the
// head of a map object), stopping the one running there first.
void SN_BeginSequence(void *origin, int sequence);
// Stops the sequence running on origin, if any.
void SN_StopSequence(void *origin);
