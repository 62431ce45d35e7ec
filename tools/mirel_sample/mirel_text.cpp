// The sample's text lumps.

#include "mirel_sample.h"

// Maps 1 and 2 form a hub (cluster 1); map 3 is a hub of its own, in fog.
std::string MirelMapInfo()
{
    // Adjacent literals join into one text, so each line needs its own \n; without the first one,
    // the ";" comment would swallow the map 1 header. The "next" of maps 1 and 2 crosses from
    // cluster 1 to cluster 2, while maps 3 and 4 both lead back to map 1.
    return "; The sample maps.\n"
           "map 1 \"Sample Hall\"\n"
           "warptrans 1\n"
           "next 3\n"
           "cluster 1\n"
           "sky1 SKY1 0\n"
           "\n"
           "map 2 \"Sample Yard\"\n"
           "warptrans 2\n"
           "next 3\n"
           "cluster 1\n"
           "sky1 SKY2 1\n"
           "lightning\n"
           "\n"
           "map 3 \"Sample Keep\"\n"
           "warptrans 3\n"
           "next 1\n"
           "cluster 2\n"
           "sky1 SKY1 0\n"
           "fadetable FOGMAP\n"
           "\n"
           "map 4 \"Sample Works\"\n"
           "warptrans 4\n"
           "next 1\n"
           "cluster 3\n"
           "sky1 SKY1 0\n";
}

// Tags not named here play the placeholder "default".
std::string MirelSndInfo()
{
    // Two tags may share a lump: both door closings play DOORCLS and both switches SWITCH1, so 14
    // tags need only 12 lumps.
    return "; Sound tags and the lumps that hold them.\n"
           "$archivepath \"/sounds\"\n"
           "\n"
           "PlatformStart   PLTSTRT\n"
           "PlatformStop    PLTSTOP\n"
           "StoneMove       STNMOVE\n"
           "DoorOpen        DOOROPN\n"
           "DoorCloseLight  DOORCLS\n"
           "DoorCloseHeavy  DOORCLS\n"
           "Switch1         SWITCH1\n"
           "Switch2         SWITCH1\n"
           "PickupItem      PICKUP\n"
           "PlayerLand      LAND\n"
           "MenuMove        MENUMOV\n"
           "StartupTick     TICK\n"
           "Wind            WIND\n"
           "Teleport        TELEPRT\n"
           "\n"
           "; Songs of the maps.\n"
           "$MAP 1 hub\n"
           "$MAP 2 hub\n"
           "$MAP 3 keep\n"
           "$MAP 4 keep\n";
}

// The sounds here are tags, not lumps, so each must be spelled as in MirelSndInfo.
std::string MirelSndSeq()
{
    // DoorHeavy, for example, plays DoorOpen to its end, pauses 10 tics, then repeats StoneMove
    // until the mover stops, when DoorCloseHeavy sounds.
    return "; Sound sequences of movers and polyobjects.\n"
           ":Platform\n"
           "  playuntildone PlatformStart\n"
           "  playrepeat StoneMove\n"
           "  stopsound PlatformStop\n"
           "end\n"
           "\n"
           ":DoorNormal\n"
           "  play DoorOpen\n"
           "  stopsound DoorCloseLight\n"
           "end\n"
           "\n"
           ":DoorHeavy\n"
           "  playuntildone DoorOpen\n"
           "  delay 10\n"
           "  playrepeat StoneMove\n"
           "  stopsound DoorCloseHeavy\n"
           "end\n"
           "\n"
           ":Wind\n"
           "  volume 60\n"
           "  playrepeat Wind\n"
           "end\n";
}

// The digit in each lump name is the cluster number from MirelMapInfo, so renumbering a cluster
// means renaming its lump.
void AddClusterTexts(WadWriter &wad)
{
    wad.Add("CLUS1MSG", "THE HALL AND THE YARD\nLIE BEHIND YOU.\n\nTHE KEEP AWAITS.\n");
    wad.Add("CLUS2MSG", "THE KEEP IS QUIET NOW.\n");
}
