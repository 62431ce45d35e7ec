// New games, level entry and player placement: checking a new game's
// skill, episode and map against the data set and the emulated version,
// the fast-monster and respawn rules, the sky, entering a level with all
// held input cleared, the level-select start, and where a player may
// appear (body queue and teleport fog) including the random deathmatch
// start.
// Depends on: the level loader, map objects, movement checks, the game
// tables, the renderer's sky and texture lookups, the command builder's
// input state, rewind, the message line, game sound, zone memory, the
// random streams, the identified game.

#include <cstring>

#include "am_map.h"
#include "ct_chat.h"
#include "d_display.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "d_main.h"
#include "deh_str.h"
#include "g_controls.h"
#include "g_game.h"
#include "g_rewind.h"
#include "g_ticcmd.h"
#include "i_system.h"
#include "info.h"
#include "m_menu.h"
#include "m_random.h"
#include "p_local.h"
#include "p_map.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "r_data.h"
#include "r_main.h"
#include "s_sound.h"
#include "sounds.h"
#include "w_wad.h"
#include "z_zone.h"

int compat_pistol_start = 0;

// Bodies left behind by reborn players; the oldest is removed when the
// queue is full.
static constexpr int BODYQUESIZE = 32;
static mobj_t *bodyque[BODYQUESIZE];

// The monster type whose spawn health the second Kovas set changes.
static constexpr int KOVAS2_BOSS_TYPE = 19;

// ---- Sky ----

static int32_t SkyTexture(const char *name)
{
    return R_TextureNumForName(DEH_String(name));
}

// The sky of episode 5 or 6 when the data have it, else SKY3.
static int32_t OptionalSky(const char *name)
{
    return R_CheckTextureNumForName(DEH_String(name)) >= 0 ? SkyTexture(name) : SkyTexture("SKY3");
}

static void ChooseNewGameSky()
{
    if (gamemode == mode_commercial)
    {
        skytexture = SkyTexture(gamemap >= 21 ? "SKY3" : gamemap >= 12 ? "SKY2" : "SKY1");
        return;
    }
    switch (gameepisode)
    {
    case 2:
        skytexture = SkyTexture("SKY2");
        break;
    case 3:
        skytexture = SkyTexture("SKY3");
        break;
    case 4:
        skytexture = SkyTexture("SKY4");
        break;
    case 5:
        skytexture = OptionalSky("SKY5_ZD");
        break;
    case 6:
        skytexture = OptionalSky("SKY6_ZD");
        break;
    default:
        skytexture = SkyTexture("SKY1");
        break;
    }
}

static void ChooseLevelSky()
{
    if (gamemap >= 12 && gamemap <= 20)
    {
        skytexture = SkyTexture("SKY2");
    }
    else if (gamemap >= 21)
    {
        skytexture = SkyTexture("SKY3");
    }
    else if (vexhold && gamemap >= 4 && gamemap <= 8)
    {
        skytexture = SkyTexture("SKY3");
    }
    else
    {
        skytexture = SkyTexture("SKY1");
    }
}

void G_SetSkyCenter()
{
    if (skytexture == -1 || skytexture < 0 || skytexture >= numtextures)
    {
        return;
    }
    const int height = textureheight[skytexture] >> FRACBITS;
    if (height > 199)
    {
        skytexturemid = 200 * FRACUNIT;
    }
    else
    {
        skytexturemid = (mouse_look ? -28 : 100) * FRACUNIT;
    }
    // Runs its check only once per run.
    R_InitSkyMap();
}

// ---- New game ----

// The episode and map a new game really starts on.
static void AdjustEpisodeAndMap(int *episode, int *map)
{
    if (gameversion <= version_zolt)
    {
        if (*episode < 1)
        {
            *episode = 1;
        }
        if (*episode > 3)
        {
            *episode = 3;
        }
    }
    else if (*episode == 0)
    {
        *episode = 4;
    }
    if (gamemode == mode_shareware && *episode > 1)
    {
        *episode = 1;
    }

    if (*map < 1)
    {
        *map = 1;
    }
    if (*map > 9 && gamemode != mode_commercial)
    {
        *map = 9;
    }
}

const char *G_MapLumpName(int episode, int map)
{
    static char name[24];
    if (gamemode == mode_commercial)
    {
        DEH_snprintf(name, sizeof(name), "MAP%02d", map);
    }
    else
    {
        DEH_snprintf(name, sizeof(name), "E%dM%d", episode, map);
    }
    return name;
}

bool G_NewGameMapExists(int episode, int map)
{
    AdjustEpisodeAndMap(&episode, &map);
    return W_CheckNumForName(G_MapLumpName(episode, map)) >= 0;
}

bool G_StartMapExists(int episode, int map)
{
    int start_episode = episode;
    int start_map = map;
    AdjustEpisodeAndMap(&start_episode, &start_map);
    // The 32-map sets name their maps without the episode.
    const bool same_episode = gamemode == mode_commercial || start_episode == episode;
    const char *name = G_MapLumpName(episode, map);
    return same_episode && start_map == map && strlen(name) <= 8 &&
           W_CheckNumForName(name) >= 0;
}

void G_InitNew(int skill, int episode, int map)
{
    if (paused)
    {
        paused = 0;
        S_ResumeSound();
    }

    // A skill from outside (a demo header, "-skill 0") may lie below 0 too.
    if (skill > 4)
    {
        skill = 4;
    }
    if (skill < 0)
    {
        skill = 0;
    }

    AdjustEpisodeAndMap(&episode, &map);

    p_rndindex = 0;
    m_rndindex = 0;
    mk_rndindex = 0;

    if (kovas2)
    {
        mobjinfo[KOVAS2_BOSS_TYPE].spawn_health = episode == 6 ? 9000 : 3000;
    }

    respawnmonsters = skill >= 4 || respawnparm;
    P_SetFastMonsters(skill >= 4 || fastparm);

    for (player_t &p : players)
    {
        p.player_state = PST_REBORN;
    }
    usergame = 1;
    paused = 0;
    demoplayback = 0;
    AM_Close();
    totalleveltimes = 0;
    defdemotics = 0;
    demostarttic = gametic;
    G_RewindReenable();
    markpointnum = 0;
    gameepisode = episode;
    gamemap = map;
    gameskill = skill;

    ChooseNewGameSky();

    G_DoLoadLevel();
}

// ---- Level entry ----

static void PistolStart()
{
    if (!compat_pistol_start)
    {
        return;
    }
    if (!demorecording && !demoplayback && !netgame)
    {
        G_PlayerReborn(0);
        return;
    }
    if (demoplayback || netdemo)
    {
        return;
    }
    // No demo buffer exists before the recording starts, so nothing may be
    // written at exit.
    demorecording = 0;
    i_error_safe = 1;
    I_Error("Pistol start game mode is not supported for demos and network play. "
            "Please disable Pistol start mode in Gameplay Features menu.");
}

void G_DoLoadLevel()
{
    skyflatnum = R_FlatNumForName(DEH_String("F_SKY1"));
    if (gamemode == mode_commercial || gameversion == version_frux)
    {
        ChooseLevelSky();
    }
    G_SetSkyCenter();

    if (wipegamestate == GS_LEVEL)
    {
        wipegamestate = -1;
    }
    gamestate = GS_LEVEL;

    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        turbodetected[i] = 0;
        if (playeringame[i] && players[i].player_state == PST_DEAD)
        {
            players[i].player_state = PST_REBORN;
        }
        memset(players[i].frags, 0, sizeof(players[i].frags));
    }

    PistolStart();

    {
        // Once the game runs, a map whose lumps are refused gives up the
        // load; the game action loop goes back to the title.
        const i_recoverable_scope_t recoverable;
        P_SetupLevel(gameepisode, gamemap);
    }

    if (usergame)
    {
        displayplayer = consoleplayer;
    }
    gameaction = ga_nothing;
    Z_CheckHeap();

    G_ClearInput();
    paused = 0;

    if (testcontrols)
    {
        CT_SetMessage(&players[consoleplayer], "Press escape to quit.");
    }
}

// ---- Level select ----

enum : int
{
    LS_SKILL,
    LS_EPISODE,
    LS_MAP,
    LS_HEALTH,
    LS_ARMOR_POINTS,
    LS_ARMOR_TYPE,
    LS_CHAINSAW,
    LS_SHOTGUN,
    LS_SUPERSHOTGUN,
    LS_CHAINGUN,
    LS_MISSILE,
    LS_PLASMA,
    LS_BFG,
    LS_BACKPACK,
    LS_BULLETS,
    LS_SHELLS,
    LS_ROCKETS,
    LS_CELLS,
    LS_KEYS,  // six entries
    LS_FAST = LS_KEYS + NUMCARDS,
    LS_RESPAWN,
    LS_COOP_SPAWNS,
};
static_assert(LS_COOP_SPAWNS + 1 == LEVEL_SELECT_ITEMS);

void G_DoSelectiveGame()
{
    const int32_t *ls = level_select;

    fastparm = ls[LS_FAST];
    respawnparm = ls[LS_RESPAWN];
    coop_spawns = ls[LS_COOP_SPAWNS];
    qvtabnum = -1;
    demoplayback = 0;
    netdemo = 0;
    netgame = 0;
    deathmatch = 0;
    singletics = 0;
    markpointnum = 0;
    for (int i = 1; i < MAXPLAYERS; ++i)
    {
        playeringame[i] = 0;
    }
    consoleplayer = 0;
    gameaction = ga_nothing;
    menuactive = 0;
    G_RewindReenable();
    if (!rewind_restoring)
    {
        G_RewindClearQueue();
    }

    const bool one_episode = gamemode == mode_shareware || gamemode == mode_commercial;
    G_InitNew(ls[LS_SKILL], one_episode ? 1 : ls[LS_EPISODE], ls[LS_MAP]);

    player_t *p = &players[0];
    p->health = ls[LS_HEALTH];
    if (p->mobj != nullptr)
    {
        p->mobj->health = ls[LS_HEALTH];
    }
    p->armor_points = ls[LS_ARMOR_POINTS];
    p->armor_type = ls[LS_ARMOR_TYPE];
    p->weapons_owned[wp_chainsaw] = ls[LS_CHAINSAW];
    p->weapons_owned[wp_shotgun] = ls[LS_SHOTGUN];
    p->weapons_owned[wp_chaingun] = ls[LS_CHAINGUN];
    p->weapons_owned[wp_missile] = ls[LS_MISSILE];
    p->weapons_owned[wp_supershotgun] = gamemode == mode_commercial ? ls[LS_SUPERSHOTGUN] : 0;
    p->weapons_owned[wp_plasma] = gamemode == mode_shareware ? 0 : ls[LS_PLASMA];
    p->weapons_owned[wp_bfg] = gamemode == mode_shareware ? 0 : ls[LS_BFG];
    p->backpack = ls[LS_BACKPACK];
    if (p->backpack)
    {
        for (int32_t &max : p->max_ammo)
        {
            max *= 2;
        }
    }
    // The selection stores rockets before cells, the player record cells
    // before rockets.
    p->ammo[am_clip] = ls[LS_BULLETS];
    p->ammo[am_shell] = ls[LS_SHELLS];
    p->ammo[am_cell] = ls[LS_CELLS];
    p->ammo[am_misl] = ls[LS_ROCKETS];
    for (int k = 0; k < NUMCARDS; ++k)
    {
        p->cards[k] = ls[LS_KEYS + k];
    }
}

// ---- Where players appear ----

// Teleport fog offset for a start's angle (whole degrees). Angles of the
// first half turn use the fine tables; the others reproduce the values that
// reading past the table's start gave on the classic machines, wrapped to
// 32 bits, so that demos recorded there replay the same. False for an
// angle outside every row.
static bool FogOffset(int angle, fixed_t *dx, fixed_t *dy)
{
    const int n = (angle / 45) * 1024;
    if (angle >= -44 && angle <= 179)
    {
        *dx = static_cast<fixed_t>(20u * static_cast<uint32_t>(finecosine[n]));
        *dy = static_cast<fixed_t>(20u * static_cast<uint32_t>(finesine[n]));
        return true;
    }

    struct odd_offset_t
    {
        int low, high;
        fixed_t dx, dy;
    };
    static constexpr odd_offset_t odd[] = {
        {180, 224, 500, 876761216},
        {225, 269, 1311720, -1309700},
        {270, 314, 500, 500},
        {315, 359, 927160, 1311720},
        {360, 404, 0, 500},
    };
    for (const odd_offset_t &row : odd)
    {
        if (angle >= row.low && angle <= row.high)
        {
            *dx = row.dx;
            *dy = row.dy;
            return true;
        }
    }
    return false;
}

int G_CheckSpot(int player, const mapthing_t *spot)
{
    const fixed_t x = IntToFixed(spot->x);
    const fixed_t y = IntToFixed(spot->y);
    mobj_t *body = players[player].mobj;

    if (body == nullptr)
    {
        // First spawn of the level: only an earlier player standing exactly
        // there blocks the start.
        for (int i = 0; i < player; ++i)
        {
            const mobj_t *other = players[i].mobj;
            if (other != nullptr && other->x == x && other->y == y)
            {
                return 0;
            }
        }
        return 1;
    }

    if (!P_CheckPosition(body, x, y))
    {
        return 0;
    }

    if (bodyqueslot >= BODYQUESIZE)
    {
        P_RemoveMobj(bodyque[bodyqueslot % BODYQUESIZE]);
    }
    bodyque[bodyqueslot % BODYQUESIZE] = body;
    ++bodyqueslot;

    fixed_t dx = 0;
    fixed_t dy = 0;
    const int angle = spot->angle;
    if (!FogOffset(angle, &dx, &dy))
    {
        I_Error("G_CheckSpot: unexpected angle %d\n", (angle / 45) * 1024);
    }
    const subsector_t *ss = R_PointInSubsector(x, y);
    mobj_t *fog = P_SpawnMobj(WrapAdd(x, dx), WrapAdd(y, dy), ss->sector->floor_height, MT_TFOG);

    if (players[consoleplayer].view_z != 1)
    {
        S_StartSound(fog, sfx_telept);
    }
    return 1;
}

void G_DeathMatchSpawnPlayer(int player)
{
    const int selections = static_cast<int>(deathmatch_p - deathmatchstarts);
    if (selections < 4)
    {
        I_Error("Only %i deathmatch spots, 4 required", selections);
    }

    for (int j = 0; j < 20; ++j)
    {
        const int i = P_Random() % selections;
        if (G_CheckSpot(player, &deathmatchstarts[i]))
        {
            deathmatchstarts[i].type = static_cast<int16_t>(player + 1);
            P_SpawnPlayer(&deathmatchstarts[i]);
            return;
        }
    }

    P_SpawnPlayer(&playerstarts[player]);
}
