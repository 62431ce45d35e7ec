// Checksums of the Mirel world: FNV-1a over the simulation's own numbers.
// Depends on: the thinker list, the map objects, the sectors, the players,
// the random index and the level clock.

#include "mirel_checksum.h"

#include <initializer_list>

#include "d_player.h"
#include "d_think.h"
#include "fnv1a.h"
#include "g_game.h"
#include "info.h"
#include "m_random.h"
#include "p_mobj.h"
#include "p_world.h"

// Condenses the running simulation into 64-bit hashes, so two runs can be compared by single
// numbers. The functions only read the engine's globals and feed chosen fields to the hash one at
// a time, which keeps addresses and struct padding out of it. FNV-1a depends on order, so the same
// objects linked in another order give another sum.
uint64_t MirelThingChecksum()
{
    fnv1a_t sum;
    sum.Add(p_rndindex);
    sum.Add(leveltime);
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        // The cast below is valid only for thinkers run by P_MobjThinker; the list also holds
        // other kinds.
        if (t->function != P_MobjThinker)
        {
            continue;
        }
        const auto *mo = reinterpret_cast<const mobj_t *>(t);
        // The state goes in as its index in states, since its address may differ between
        // processes; -1 stands for no state.
        for (int64_t v : {int64_t{mo->type}, int64_t{mo->x}, int64_t{mo->y}, int64_t{mo->z},
                          int64_t{mo->momx}, int64_t{mo->momy}, int64_t{mo->momz},
                          int64_t{mo->angle}, mo->state != nullptr ? mo->state - states : -1,
                          int64_t{mo->tics}, int64_t{mo->health}, int64_t{mo->flags}})
        {
            sum.Add(v);
        }
    }
    return sum.hash;
}

uint64_t MirelSectorChecksum()
{
    fnv1a_t sum;
    for (int32_t i = 0; i < numsectors; ++i)
    {
        const sector_t &sec = sectors[i];
        sum.Add(sec.floorheight);
        sum.Add(sec.ceilingheight);
        sum.Add(sec.lightlevel);
        sum.Add(sec.special);
        sum.Add(sec.floorpic);
        sum.Add(sec.ceilingpic);
    }
    return sum.hash;
}

uint64_t MirelPlayerChecksum()
{
    fnv1a_t sum;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (!playeringame[i])
        {
            continue;
        }
        const player_t &p = players[i];
        // The slot number keeps equal players in different slots apart: slots 0 and 2 do not hash
        // like 0 and 1.
        sum.Add(i);
        sum.Add(p.player_state);
        sum.Add(p.player_class);
        sum.Add(p.health);
        sum.Add(p.look_dir);
        sum.Add(p.view_z);
        for (fixed_t a : p.armor_points)
        {
            sum.Add(a);
        }
        for (int32_t m : p.mana)
        {
            sum.Add(m);
        }
        for (int32_t w : p.weapon_owned)
        {
            sum.Add(w);
        }
        sum.Add(p.ready_weapon);
        sum.Add(p.keys);
        sum.Add(p.pieces);
        sum.Add(p.ready_artifact);
        sum.Add(p.artifact_count);
        for (int32_t f : p.frags)
        {
            sum.Add(f);
        }
        // A player without a body adds nothing here.
        if (p.mo != nullptr)
        {
            sum.Add(p.mo->x);
            sum.Add(p.mo->y);
            sum.Add(p.mo->z);
            sum.Add(p.mo->angle);
        }
    }
    return sum.hash;
}

uint64_t MirelWorldChecksum()
{
    fnv1a_t sum;
    sum.Add(static_cast<int64_t>(MirelThingChecksum()));
    sum.Add(static_cast<int64_t>(MirelSectorChecksum()));
    sum.Add(static_cast<int64_t>(MirelPlayerChecksum()));
    return sum.hash;
}
