// IWAD search and game identification.
// Depends on: m_misc.

#include "d_iwad.h"

#include <strings.h>

// Lists the game-data files the program recognises and answers whether a given file name is among
// them. Each row ties a base name to its mission, mode, title and priority, and D_IsIWADName
// searches the name column from top to bottom.
const iwad_t iwads[] = {
    {"zarn1.wad", mission_zarn, mode_shareware, "Zarn Shareware", 7},
    {"zarn.wad", mission_zarn, mode_retail, "Zarn", 2},
    {"zarn2.wad", mission_zarn2, mode_commercial, "Zarn 2: Karsombre", 0},
    {"zarn2f.wad", mission_zarn2, mode_commercial, "Zarn 2: Brasielle", 1},
    {"gravelon.wad", mission_gravelon, mode_commercial, "Vendrix Zarn: Gravelon Experiment", 3},
    {"qrb.wad", mission_qrb, mode_commercial, "Vendrix Zarn: QRB: Murkspire", 4},
    {"opalix1.wad", mission_zarn, mode_retail, "Opalix: Phase 1", 6},
    {"opalix2.wad", mission_zarn2, mode_commercial, "Opalix: Phase 2", 5},
    {"opaldm.wad", mission_zarn2, mode_commercial, "OpalDM", 50},
    {"frux.wad", mission_frux, mode_retail, "Frux Quest", 60},
    {"zolt.wad", mission_zolt, mode_commercial, "Zolt", 61},
    {"tryxasa.wad", mission_zarn, mode_retail, "TRYXA", 62},
    {"tryxabd.wad", mission_zarn, mode_retail, "TRYXA: Brakkel Duun", 63},
    {"velmoor1.wad", mission_velmoor, mode_shareware, "Velmoor Shareware", 2},
    {"velmoor.wad", mission_velmoor, mode_retail, "Velmoor", 0},
    {"sarnwhis.wad", mission_velmoor, mode_retail, "Sarnwhiser", 1},
    {"mirel.wad", mission_mirel, mode_commercial, "Mirel: Beyond Velmoor", 0},
};
// The count comes from the array itself, so a row added above is searched without any other edit
// here.
const int num_iwads = sizeof(iwads) / sizeof(iwads[0]);

bool D_IsIWADName(const char *name)
{
    for (int i = 0; i < num_iwads; ++i)
    {
        // The whole string must match: "ZARN2.WAD" is accepted, but "wads/zarn2.wad" matches no
        // row, so a caller strips the folder first.
        if (!strcasecmp(name, iwads[i].name))
        {
            return true;
        }
    }
    return false;
}
