// Stand-in sprites of the Mirel sample: every sprite name of the game's
// sprite table gets a small one-angle picture for each frame its states
// show, in a colour of its own, so that every thing and weapon of a sample
// level can be drawn until the sample has drawn sprites.
// Depends on: the sample's drawing kit, the WAD writer.

#include "mirel_sample.h"

#include <string>

namespace
{

struct sprite_frames_t
{
    const char *name;
    int frames;  // frames A, B, ... that the states use
};

// In sprite-number order (the game's sprite table).
constexpr sprite_frames_t sample_sprites[] = {
    {"MAN1", 16}, {"ACLO", 5}, {"TLGL", 2}, {"FBL1", 2}, {"XPL1", 6}, {"ARRW", 1}, {"DART", 1}, {"RIPP", 3},
    {"CFCF", 25}, {"BLAD", 2}, {"SHRD", 14}, {"FFSM", 6}, {"FFLG", 7}, {"PTN1", 3}, {"PTN2", 3}, {"SOAR", 4},
    {"INVU", 4}, {"SUMN", 1}, {"TSPK", 4}, {"TELO", 4}, {"TRNG", 6}, {"ROCK", 9}, {"FOGS", 5}, {"FOGM", 5},
    {"FOGL", 5}, {"SGSA", 5}, {"SGSB", 5}, {"PORK", 8}, {"EGGM", 5}, {"FHFX", 26}, {"SPHL", 10}, {"STWN", 2},
    {"GMPD", 2}, {"ASKU", 1}, {"ABGM", 1}, {"AGMR", 1}, {"AGMG", 1}, {"AGG2", 1}, {"AGMB", 1}, {"AGB2", 1},
    {"ABK1", 1}, {"ABK2", 1}, {"ASK2", 1}, {"AFWP", 1}, {"ACWP", 1}, {"AMWP", 1}, {"AGER", 8}, {"AGR2", 8},
    {"AGR3", 8}, {"AGR4", 8}, {"TRCH", 3}, {"PSBG", 9}, {"ATLP", 3}, {"THRW", 8}, {"SPED", 3}, {"BMAN", 17},
    {"BRAC", 8}, {"BLST", 16}, {"HRAD", 10}, {"SPSH", 9}, {"LVAS", 7}, {"SLDG", 4}, {"STTW", 1}, {"RCK1", 1},
    {"RCK2", 1}, {"RCK3", 1}, {"RCK4", 1}, {"CDLR", 4}, {"TRE1", 2}, {"TRDT", 9}, {"TRE2", 1}, {"TRE3", 1},
    {"STM1", 1}, {"STM2", 1}, {"STM3", 1}, {"STM4", 1}, {"MSH1", 1}, {"MSH2", 1}, {"MSH3", 1}, {"MSH4", 1},
    {"MSH5", 1}, {"MSH6", 1}, {"MSH7", 1}, {"MSH8", 1}, {"SGMP", 1}, {"SGM1", 1}, {"SGM2", 1}, {"SGM3", 1},
    {"SLC1", 1}, {"SLC2", 1}, {"SLC3", 1}, {"MSS1", 1}, {"MSS2", 1}, {"SWMV", 1}, {"CPS1", 1}, {"CPS2", 1},
    {"TMS1", 1}, {"TMS2", 1}, {"TMS3", 1}, {"TMS4", 1}, {"TMS5", 1}, {"TMS6", 1}, {"TMS7", 1}, {"CPS3", 1},
    {"STT2", 1}, {"STT3", 1}, {"STT4", 1}, {"STT5", 1}, {"GAR1", 1}, {"GAR2", 1}, {"GAR3", 1}, {"GAR4", 1},
    {"GAR5", 1}, {"GAR6", 1}, {"GAR7", 1}, {"GAR8", 1}, {"GAR9", 1}, {"BNR1", 1}, {"TRE4", 1}, {"TRE5", 1},
    {"TRE6", 1}, {"TRE7", 1}, {"LOGG", 1}, {"ICT1", 1}, {"ICT2", 1}, {"ICT3", 1}, {"ICT4", 1}, {"ICM1", 1},
    {"ICM2", 1}, {"ICM3", 1}, {"ICM4", 1}, {"RKBL", 1}, {"RKBS", 1}, {"RKBK", 1}, {"RBL1", 1}, {"RBL2", 1},
    {"RBL3", 1}, {"VASE", 1}, {"POT1", 1}, {"POT2", 1}, {"POT3", 1}, {"PBIT", 10}, {"CPS4", 1}, {"CPS5", 1},
    {"CPS6", 1}, {"CPB1", 1}, {"CPB2", 1}, {"CPB3", 1}, {"CPB4", 1}, {"BDRP", 1}, {"BDSH", 4}, {"BDPL", 1},
    {"CNDL", 3}, {"LEF1", 7}, {"LEF3", 10}, {"LEF2", 20}, {"TWTR", 9}, {"WLTR", 9}, {"BARL", 1}, {"SHB1", 4},
    {"SHB2", 4}, {"BCKT", 1}, {"SHRM", 7}, {"FBUL", 10}, {"FSKL", 9}, {"BRTR", 13}, {"SUIT", 11}, {"BBLL", 7},
    {"CAND", 5}, {"IRON", 1}, {"XMAS", 11}, {"CDRN", 8}, {"CHNS", 7}, {"TST1", 1}, {"TST2", 1}, {"TST3", 1},
    {"TST4", 1}, {"TST5", 1}, {"TST6", 1}, {"TST7", 1}, {"TST8", 1}, {"TST9", 1}, {"TST0", 1}, {"TELE", 8},
    {"TSMK", 25}, {"FPCH", 5}, {"WFAX", 1}, {"FAXE", 22}, {"WFHM", 1}, {"FHMR", 5}, {"FSRD", 9}, {"FSFX", 23},
    {"CMCE", 5}, {"WCSS", 1}, {"CSSF", 13}, {"WCFM", 1}, {"CFLM", 7}, {"CFFX", 13}, {"CHLY", 7}, {"SPIR", 20},
    {"MWND", 9}, {"WMLG", 4}, {"MLNG", 9}, {"MLFX", 25}, {"MLF2", 16}, {"MSTF", 9}, {"MSP1", 11},
    {"MSP2", 12}, {"WFR1", 1}, {"WFR2", 1}, {"WFR3", 1}, {"WCH1", 1}, {"WCH2", 1}, {"WCH3", 1}, {"WMS1", 1},
    {"WMS2", 1}, {"WMS3", 1}, {"WPIG", 2}, {"WMCS", 1}, {"CONE", 7}, {"SHEX", 9}, {"BLOD", 3}, {"GIBS", 2},
    {"PLAY", 24}, {"FDTH", 23}, {"BSKL", 9}, {"ICEC", 5}, {"CLER", 26}, {"MAGE", 25}, {"PIGY", 13},
    {"CENT", 21}, {"CTXD", 11}, {"CTFX", 6}, {"CTDP", 12}, {"DEMN", 24}, {"DEMA", 2}, {"DEMB", 2},
    {"DEMC", 2}, {"DEMD", 2}, {"DEME", 2}, {"DMFX", 11}, {"DEM2", 24}, {"DMBA", 2}, {"DMBB", 2}, {"DMBC", 2},
    {"DMBD", 2}, {"DMBE", 2}, {"D2FX", 14}, {"WRTH", 18}, {"WRT2", 9}, {"WRBL", 24}, {"MNTR", 26},
    {"FX12", 14}, {"FX13", 13}, {"MNSM", 17}, {"SSPT", 22}, {"SSDV", 10}, {"SSXD", 22}, {"SSFX", 8},
    {"BISH", 24}, {"BPFX", 8}, {"DRAG", 13}, {"DRFX", 12}, {"ARM1", 1}, {"ARM2", 1}, {"ARM3", 1}, {"ARM4", 1},
    {"MAN2", 16}, {"MAN3", 10}, {"KEY1", 1}, {"KEY2", 1}, {"KEY3", 1}, {"KEY4", 1}, {"KEY5", 1}, {"KEY6", 1},
    {"KEY7", 1}, {"KEY8", 1}, {"KEY9", 1}, {"KEYA", 1}, {"KEYB", 1}, {"ETTN", 18}, {"ETTB", 17}, {"FDMN", 25},
    {"FDMB", 7}, {"ICEY", 6}, {"ICPR", 23}, {"ICWS", 14}, {"SORC", 23}, {"SBMP", 16}, {"SBS4", 8},
    {"SBMB", 16}, {"SBS3", 7}, {"SBMG", 16}, {"SBS1", 9}, {"SBS2", 3}, {"SBFX", 12}, {"RADE", 4}, {"WATR", 2},
    {"KORX", 28}, {"ABAT", 3},
};

}  // namespace

void AddMirelSprites(WadWriter &wad)
{
    int index = 0;
    for (const sprite_frames_t &sprite : sample_sprites)
    {
        for (int frame = 0; frame < sprite.frames; ++frame)
        {
            // A 12 x 24 post standing on its origin, shaded by frame.
            const uint8_t colour = static_cast<uint8_t>(16 + (index * 37 + frame * 3) % 224);
            std::string name = std::string(sprite.name) + static_cast<char>('A' + frame) + "0";
            wad.Add(name, MakeSolidPatch(12, 24, colour, 6, 24));
        }
        ++index;
    }
}
