// The play tic driver: the order of one world tic, the thinker list and
// its walk, the spectator camera, the swirling-liquid flow, the brightmap
// flicker of light sources and the deathmatch item respawn.
// Depends on: the player thinker (p_user), map objects (p_mobj), surface
// animations (p_spec), the renderer's fuzz phase (p_render), the plane
// geometry (p_geom), game sound, zone memory, the cosmetic random stream
// and the game core's globals (p_game).

#include "p_tick.h"

#include "info.h"
#include "m_random.h"
#include "p_game.h"
#include "p_geom.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_render.h"
#include "p_setup.h"
#include "p_spec.h"
#include "p_user.h"
#include "sounds.h"
#include "z_zone.h"

// Tics an item of the second deathmatch mode stays away.
static constexpr int32_t ITEM_RESPAWN_DELAY = 30 * 35;

thinker_t thinkercap = {&thinkercap, &thinkercap, nullptr};

fixed_t XOM_camera_x;
fixed_t XOM_camera_y;
fixed_t XOM_camera_z;
angle_t XOM_camera_ang;
int XOM_camera_lookdir;
int XOM_camera_oldlookdir;

fixed_t swirlCoord_x;
fixed_t swirlCoord_y;
static int32_t swirl_index;

int vis_brightmaps = 0;
int32_t bmap_count_common;

// ---- Thinker list ----

void P_ClearThinkers()
{
    thinkercap.prev = &thinkercap;
    thinkercap.next = &thinkercap;
}

void P_LinkThinker(thinker_t *thinker)
{
    thinker->prev = thinkercap.prev;
    thinkercap.prev->next = thinker;
    thinker->next = &thinkercap;
    thinkercap.prev = thinker;
}

void P_MarkThinkerRemoved(thinker_t *thinker)
{
    thinker->think_fn = P_RemovedMark();
}

// ---- Brightmap flicker ----

static bool FlickersSixteen(int32_t sprite)
{
    switch (sprite)
    {
    case SPR_FCAN:
    case SPR_POL3:
    case SPR_CAND:
    case SPR_CBRA:
    case SPR_TBLU:
    case SPR_TGRN:
    case SPR_TRED:
    case SPR_SMBT:
    case SPR_SMGT:
    case SPR_SMRT:
        return true;
    default:
        return false;
    }
}

static bool FlickersSix(int32_t sprite)
{
    return sprite == SPR_FCAN || sprite == SPR_CEYE || sprite == SPR_FSKU;
}

// New flicker values of a light source, from the cosmetic generator so
// that the simulation stream is never touched.
static void UpdateFlicker(mobj_t *mobj)
{
    if (!vis_brightmaps)
    {
        mobj->bmap_phase = 0;
        mobj->bmap_phase6 = 0;
        return;
    }
    if (bmap_count_common != 1)
    {
        return;
    }
    if (FlickersSixteen(mobj->sprite))
    {
        mobj->bmap_phase = static_cast<int32_t>((MK_NextSeed() >> 17) & 15);
    }
    if (FlickersSix(mobj->sprite))
    {
        mobj->bmap_phase6 = static_cast<int32_t>((MK_NextSeed() >> 17) % 6);
    }
}

// ---- Thinker walk ----

static void RunOne(thinker_t *thinker)
{
    if (thinker->think_fn == P_MobjThinker)
    {
        UpdateFlicker(reinterpret_cast<mobj_t *>(thinker));
    }
    thinker->think_fn(thinker);
}

void P_RunThinkers()
{
    // The links are read again after every call: a thinker may add
    // thinkers (they run in this pass) and mark itself removed.
    thinker_t *thinker = thinkercap.next;
    while (thinker != &thinkercap)
    {
        if (xom_freeze)
        {
            // Only player bodies move while the world is frozen; nothing
            // is freed until it thaws.
            if (thinker->think_fn == P_MobjThinker &&
                reinterpret_cast<mobj_t *>(thinker)->type == MT_PLAYER)
            {
                RunOne(thinker);
            }
        }
        else if (P_ThinkerRemoved(thinker))
        {
            thinker_t *next = thinker->next;
            next->prev = thinker->prev;
            thinker->prev->next = next;
            Z_Free(thinker);
            thinker = next;
            continue;
        }
        else if (thinker->think_fn != nullptr)
        {
            RunOne(thinker);
        }
        thinker = thinker->next;
    }
}

// ---- Per-tic world updates ----

static void AdvanceSwirl()
{
    if (!vis_swirling_liquids)
    {
        return;
    }
    swirl_index = (swirl_index + 1) & (SWIRL_FLOW_STEPS - 1);
    swirlCoord_x = SwirlFlowSine[swirl_index];
    swirlCoord_y = SwirlFlowSine[(swirl_index + SWIRL_FLOW_STEPS / 4) & (SWIRL_FLOW_STEPS - 1)];
}

// The second and third deathmatch modes bring picked-up items back after
// 30 seconds, one item a tic at most.
static void RespawnSpecials()
{
    if (deathmatch != 2 && deathmatch != 3)
    {
        return;
    }
    if (iquehead == iquetail)
    {
        return;
    }
    if (WrapSub(leveltime, itemrespawntime[iquetail]) < ITEM_RESPAWN_DELAY)
    {
        return;
    }

    const mapthing_t *mthing = &itemrespawnque[iquetail];
    const fixed_t x = IntToFixed(mthing->x);
    const fixed_t y = IntToFixed(mthing->y);

    const subsector_t *ss = R_PointInSubsector(x, y);
    mobj_t *fog = P_SpawnMobj(x, y, ss->sector->floor_height, MT_IFOG);
    S_StartSound(fog, sfx_itmbk);

    // The queue only holds spawn points of items that were spawned, so the
    // type is found unless a patch changed the editor numbers since.
    const int32_t type = P_FindZarnedNum(static_cast<uint32_t>(mthing->type));
    if (type < NUMMOBJTYPES)
    {
        const fixed_t z = (mobjinfo[type].flags & MF_SPAWNCEILING) ? ONCEILINGZ : ONFLOORZ;
        mobj_t *mobj = P_SpawnMobjSafe(x, y, z, type, 0);
        mobj->spawn_point = *mthing;
        mobj->angle = static_cast<angle_t>(mthing->angle / 45) * ANG45;
    }

    iquetail = (iquetail + 1) & (ITEMQUESIZE - 1);
}

// ---- The tic ----

void P_Ticker()
{
    // These run even while the game stands still.
    player_t *display = &players[displayplayer];
    if (display->aim_target_tics > 0)
    {
        --display->aim_target_tics;
    }
    player_t *console = &players[consoleplayer];
    if (console->cheat_key_hold > 0)
    {
        --console->cheat_key_hold;
    }

    if (paused)
    {
        return;
    }
    // A menu stops a local game, except on the first tic of a level, which
    // must run to set the view height.
    if (menuactive && !netgame && !demoplayback && console->view_z != 1)
    {
        return;
    }

    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (playeringame[i])
        {
            P_PlayerThink(&players[i]);
        }
    }

    P_RunThinkers();

    bmap_count_common = (bmap_count_common + 1) & 3;

    if (!xom_freeze)
    {
        if (levelTimer == 1)
        {
            --levelTimeCount;
            if (levelTimeCount == 0)
            {
                secretexit = 0;
                gameaction = ga_completed;
            }
        }

        P_AnimateSurfaces();
        R_AdvanceFuzzTic();
        AdvanceSwirl();
        RespawnSpecials();
        leveltime = WrapAdd(leveltime, 1);
    }

    realleveltime = WrapAdd(realleveltime, 1);
}
