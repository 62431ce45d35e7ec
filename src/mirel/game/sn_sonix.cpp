// Sound sequences: stand-in until the sequence compiler is built. The
// names are those SNDSEQ definitions are looked up by.
// Depends on: nothing yet.

#include "sn_sonix.h"

const seqtranslate_t SequenceTranslate[SEQTRANS_COUNT] = {
    {"Platform"},  {"Platform"},  {"PlatformMetal"}, {"Platform"},  {"Silence"},
    {"Lava"},      {"Water"},     {"Ice"},           {"Earth"},     {"PlatformMetal2"},
    {"DoorNormal"}, {"DoorHeavy"}, {"DoorMetal"},    {"DoorCreak"}, {"Silence"},
    {"Lava"},      {"Water"},     {"Ice"},           {"Earth"},     {"DoorMetal2"},
    {"Wind"},
};

void SN_InitSequenceScript()
{
}

void SN_BeginSequence(void *, int)
{
}

void SN_StopSequence(void *)
{
}
