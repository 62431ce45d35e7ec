// Level completion and the levelstat line. See g_complete.h.
// Depends on: the game flow, the players, the status bar, the automap, the
// intermission, string replacement, the statistics dump, the command line,
// atomic file writing.

#include "g_complete.h"

#include <cstdio>
#include <cstring>

#include "am_map.h"
#include "d_iwad.h"
#include "deh_str.h"
#include "g_game.h"
#include "m_argv.h"
#include "m_atomic.h"
#include "m_misc.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "st_stuff.h"
#include "statdump.h"
#include "wi_stuff.h"

// ---- Par time tables (seconds) ----

const int32_t pars[7][10] = {
    {0},
    {0, 30, 75, 120, 90, 165, 180, 180, 30, 165},
    {0, 90, 90, 90, 120, 90, 360, 240, 30, 170},
    {0, 90, 45, 90, 150, 90, 90, 165, 30, 135},
    {0, 165, 255, 135, 150, 180, 390, 135, 360, 180},
    {0, 90, 150, 360, 420, 780, 420, 780, 300, 660},
    {0, 480, 300, 240, 420, 510, 840, 960, 390, 450},
};

const int32_t cpars[32] = {
    30,  90,  120, 120, 90,  150, 120, 120, 270, 90,  //  1-10
    210, 150, 150, 150, 210, 150, 420, 150, 210, 150, // 11-20
    240, 150, 180, 150, 150, 300, 330, 420, 300, 180, // 21-30
    120, 30,                                          // 31-32
};

const int32_t npars[9] = {75, 105, 120, 105, 210, 105, 165, 105, 135};

const int32_t fruxpars[6] = {0, 120, 360, 480, 200, 360};

wminfo_t wminfo;

int32_t bex_pars[7][10];
int32_t bex_cpars[32];

static constexpr int NUM_EPISODE_ROWS = 7;
static constexpr int NUM_EPISODE_MAPS = 10;
static constexpr int NUM_CPARS = 32;
static constexpr int NUM_NPARS = 9;
static constexpr int NUM_FRUXPARS = 6;

// ---- Next map and par time ----

int G_NextMap(int g, bool secret)
{
    if (vexhold && g <= 9)
    {
        if (secret)
        {
            return g == 4 ? 8 : -1;
        }
        return g == 9 ? 4 : g;
    }
    if (gamemode == mode_commercial)
    {
        if (secret)
        {
            return g == 15 ? 30 : g == 31 ? 31 : -1;
        }
        return (g == 31 || g == 32) ? 15 : g;
    }
    if (secret)
    {
        return 8;
    }
    if (g == 9)
    {
        switch (gameepisode)
        {
        case 1:
        case 6:
            return 3;
        case 2:
            return 5;
        case 3:
        case 5:
            return 6;
        case 4:
            return 2;
        default:
            return -1;
        }
    }
    return g;
}

// Seconds times 35, wrapping at 32 bits like the classic arithmetic.
static int32_t Tics(int32_t seconds)
{
    return static_cast<int32_t>(static_cast<uint32_t>(seconds) * 35u);
}

// Table entries outside the tables (maps the tables have no value for)
// have no par time.
static int32_t EpisodePar(const int32_t table[NUM_EPISODE_ROWS][NUM_EPISODE_MAPS], int e, int g)
{
    if (e < 0 || e >= NUM_EPISODE_ROWS || g < 0 || g >= NUM_EPISODE_MAPS)
    {
        return 0;
    }
    return table[e][g];
}

static int32_t ListPar(const int32_t *table, int count, int index)
{
    return index >= 0 && index < count ? table[index] : 0;
}

// The par time of the map after the secret level of the commercial game:
// the first four bytes of a menu text, as the classic table overrun read
// them (only the text's own bytes; a shorter replaced text reads zeros).
static int32_t OverrunPar()
{
    const char *text = DEH_String("GAMMA CORRECTION OFF");
    uint8_t bytes[4] = {};
    memcpy(bytes, text, strnlen(text, sizeof(bytes)));
    const uint32_t value = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                           (static_cast<uint32_t>(bytes[2]) << 16) |
                           (static_cast<uint32_t>(bytes[3]) << 24);
    return static_cast<int32_t>(value * 35u);
}

int32_t G_ParTime(int g)
{
    if (vexhold && g <= 9 && gamemode == mode_commercial)
    {
        const int32_t patched = ListPar(bex_cpars, NUM_CPARS, g - 1);
        return Tics(patched != 0 ? patched : ListPar(npars, NUM_NPARS, g - 1));
    }
    if (gamemode == mode_commercial)
    {
        if (g == 33)
        {
            return OverrunPar();
        }
        const int32_t patched = ListPar(bex_cpars, NUM_CPARS, g - 1);
        return Tics(patched != 0 ? patched : ListPar(cpars, NUM_CPARS, g - 1));
    }

    const int e = gameepisode;
    if (e <= 3)
    {
        const int32_t patched = EpisodePar(bex_pars, e, g);
        if (patched != 0)
        {
            return Tics(patched);
        }
        if (gameversion == version_frux && e == 1 && g <= 5)
        {
            return Tics(ListPar(fruxpars, NUM_FRUXPARS, g));
        }
        return Tics(EpisodePar(pars, e, g));
    }
    if (e == 4 && (demorecording || demoplayback || netgame))
    {
        // The classic machines looked the fourth episode up in the
        // commercial table by the map number itself.
        return Tics(ListPar(cpars, NUM_CPARS, g));
    }
    if (e <= 6)
    {
        const int32_t patched = EpisodePar(bex_pars, e, g);
        return Tics(patched != 0 ? patched : EpisodePar(pars, e, g));
    }
    return Tics(ListPar(cpars, NUM_CPARS, g));
}

// ---- levelstat.txt ----

// "h:mm:ss.ss" or "m:ss.ss" of a time in tics.
static void FormatLevelTime(char *buffer, size_t size, int32_t tics)
{
    const float t = static_cast<float>(tics) / 35.0f;
    const int h = static_cast<int>(t / 3600.0f);
    const float r = t - static_cast<float>(h) * 3600.0f;
    const int m = static_cast<int>(r / 60.0f);
    const float s = r - static_cast<float>(m) * 60.0f;
    if (h != 0)
    {
        M_snprintf(buffer, size, "%d:%02d:%05.2f", h, m, static_cast<double>(s));
    }
    else
    {
        M_snprintf(buffer, size, "%01d:%05.2f", m, static_cast<double>(s));
    }
}

// The lines written earlier in this run, copied into the new file.
static void CopyOldLines(atomic_file_t *file)
{
    FILE *old = M_OpenRegularFile("levelstat.txt");
    if (old == nullptr)
    {
        return;
    }
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), old)) > 0)
    {
        if (fwrite(buffer, 1, count, file->stream) != count)
        {
            file->failed = true;
            break;
        }
    }
    if (ferror(old))
    {
        file->failed = true;
    }
    fclose(old);
}

void G_WriteLevelStat()
{
    // The first completion of a run starts the file afresh; later ones
    // add a line. The whole file is rewritten each time, so that a failure
    // never loses the lines already there.
    static bool truncated = false;

    // A failure is told in one line with the reason; the game goes on.
    atomic_file_t file;
    file.quiet = true;
    if (!M_AtomicOpen(&file, "levelstat.txt", "G_WriteLevelStat"))
    {
        fprintf(stderr, "G_WriteLevelStat: Unable to open levelstat.txt for writing: %s\n", file.why.c_str());
        return;
    }
    FILE *stream = file.stream;
    if (truncated)
    {
        CopyOldLines(&file);
    }

    char levelname[8];
    if (gamemode == mode_commercial)
    {
        M_snprintf(levelname, sizeof(levelname), "MAP%02d", gamemap);
    }
    else
    {
        M_snprintf(levelname, sizeof(levelname), "E%dM%d", gameepisode, gamemap);
    }

    char levelTimeString[16];
    char totalTimeString[16];
    FormatLevelTime(levelTimeString, sizeof(levelTimeString), leveltime);
    const int32_t total =
        static_cast<int32_t>(static_cast<uint32_t>(leveltime) + static_cast<uint32_t>(totalleveltimes));
    FormatLevelTime(totalTimeString, sizeof(totalTimeString), total);
    char *dot = strchr(totalTimeString, '.');
    if (dot != nullptr)
    {
        *dot = '\0';
    }

    int kills = 0;
    int items = 0;
    int secrets = 0;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (playeringame[i])
        {
            kills += players[i].kill_count;
            items += players[i].item_count;
            secrets += players[i].secret_count;
        }
    }

    fprintf(stream, "%s%s - %s (%s)  K: %d/%d  I: %d/%d  S: %d/%d\n", levelname,
            secretexit ? "s" : "", levelTimeString, totalTimeString, kills, totalkills, items,
            totalitems, secrets, totalsecret);
    if (M_AtomicCommit(&file))
    {
        truncated = true;
    }
    else
    {
        fprintf(stderr, "G_WriteLevelStat: Unable to open levelstat.txt for writing: %s\n", file.why.c_str());
    }
}

// ---- The completed action ----

// A player leaves the level: what belongs to the level or the moment is
// cleared, the counts stay.
static void PlayerFinished(int i)
{
    player_t *p = &players[i];
    for (int32_t &power : p->powers)
    {
        power = 0;
    }
    for (int k = 0; k < NUMCARDS; ++k)
    {
        p->cards[k] = 0;
        p->key_blink_tics[k] = 0;
    }
    p->damage_count = 0;
    p->bonus_count = 0;
    p->extra_light = 0;
    p->fixed_colormap = 0;
    p->message_tics = 0;
    p->center_message_tics = 0;
    p->look_dir = 0;
    p->old_look_dir = 0;
    if (p->mobj != nullptr)
    {
        p->mobj->flags &= ~MF_SHADOW;
    }
}

void G_DoCompleted()
{
    if (M_ParmExists("-levelstat"))
    {
        G_WriteLevelStat();
    }

    gameaction = ga_nothing;

    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (playeringame[i])
        {
            PlayerFinished(i);
        }
    }
    st_palette = 0;
    st_fullupdate = 1;
    xom_spectating = 0;

    if (automapactive)
    {
        AM_Close();
    }

    if (gamemode != mode_commercial && gameversion != version_frux && gamemap == 9)
    {
        for (player_t &p : players)
        {
            p.did_secret = 1;
        }
    }

    wminfo.epsd = gameepisode - 1;
    wminfo.didsecret = players[consoleplayer].did_secret;
    wminfo.last = gamemap - 1;
    wminfo.maxkills = totalkills;
    wminfo.maxitems = totalitems;
    wminfo.maxsecret = totalsecret;
    wminfo.maxfrags = 0;
    const int next = G_NextMap(gamemap, secretexit != 0);
    if (next >= 0)
    {
        wminfo.next = next;
    }
    wminfo.partime = G_ParTime(gamemap);

    wminfo.pnum = consoleplayer;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        wbplayerstruct_t &line = wminfo.plyr[i];
        line.in = playeringame[i];
        line.skills = players[i].kill_count;
        line.sitems = players[i].item_count;
        line.ssecret = players[i].secret_count;
        line.stime = leveltime;
        for (int j = 0; j < MAXPLAYERS; ++j)
        {
            line.frags[j] = players[i].frags[j];
        }
    }
    const uint32_t whole_seconds = static_cast<uint32_t>(leveltime / 35) * 35u;
    totalleveltimes =
        static_cast<int32_t>(static_cast<uint32_t>(totalleveltimes) + whole_seconds);
    wminfo.totaltimes = totalleveltimes;

    gamestate = GS_INTERMISSION;
    automapactive = 0;

    if (gamemode == mode_commercial || gamemap != 8)
    {
        StatCopy(&wminfo);
    }

    WI_BeginIntermission(&wminfo);
}
