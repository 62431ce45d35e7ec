// Sound sequences: the small sound programs of SNDSEQ that movers,
// polyobjects and scripts play. So far only the start-up's entry exists.
// Depends on: the script lexer, the sound table.
#pragma once

// Compiles SNDSEQ (start-up only). Not built yet: no sequence is defined.
void SN_InitSequenceScript();
