// The SNDINFO reader: names the lump of every sound tag and the song of
// maps. The lump "sndinfo" is always read from the loaded data, also when
// "-scripts" reads the other scripts from files.
// Depends on: the script lexer, the sound table, the map information table.

#include <cstring>
#include <strings.h>

#include "m_misc.h"
#include "p_mapinfo.h"
#include "s_sound.h"
#include "sc_man.h"
#include "sounds.h"

// Lump name of a sound: a name beginning with '?' means the placeholder
// sound "default"; others keep their first 8 characters.
static void SetLumpName(sfxinfo_t *sfx, const char *name)
{
    M_StringCopy(sfx->name, name[0] == '?' ? "default" : name, sizeof(sfx->name));
}

static void MapSong()
{
    SC_MustGetNumber();
    SC_MustGetString();
    if (sc_Number >= 1 && sc_Number <= MapCount)
    {
        M_StringCopy(MapInfo[sc_Number].songLump, sc_String, sizeof(MapInfo[0].songLump));
    }
}

void S_InitScript()
{
    OpenScript("sndinfo", 1);
    while (SC_GetString())
    {
        if (sc_String[0] == '$')
        {
            if (SC_Compare("$ARCHIVEPATH"))
            {
                SC_MustGetString();
            }
            else if (SC_Compare("$MAP"))
            {
                MapSong();
            }
            // Other commands stand alone; what follows is read as entries.
            continue;
        }

        const int row = S_FindSoundByTag(sc_String);
        SC_MustGetString();
        if (row != 0)
        {
            SetLumpName(&S_sfx[row], sc_String);
        }
    }
    SC_Close();

    for (int i = 0; i < NUMSFX; ++i)
    {
        if (S_sfx[i].name[0] == '\0')
        {
            M_StringCopy(S_sfx[i].name, "default", sizeof(S_sfx[i].name));
        }
    }
}
