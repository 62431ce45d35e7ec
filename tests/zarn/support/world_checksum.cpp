/*
 * Reduces the running simulation to 64-bit hashes that can be compared between runs, and builds
 * small levels without a BSP to run it in. The hash depends on the order of the values fed in, so
 * moving, adding or dropping an Add call changes the results and breaks comparison with stored
 * ones. HandLevel collects sectors and lines first; Install then fills its vectors and points the
 * level globals into them, so the object must stay alive while the level is in use.
 */
#include "world_checksum.h"

#include <algorithm>
#include <cstring>

#include "fnv1a.h"
#include "g_game.h"
#include "info.h"
#include "level_common.h"
#include "m_random.h"
#include "p_bsp.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_movers.h"
#include "p_setup.h"
#include "z_zone.h"

uint64_t WorldChecksum()
{
    fnv1a_t sum;
    sum.Add(p_rndindex);
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        // Other thinkers are different records, so the cast below would misread them; what movers
        // do to heights shows in SectorChecksum instead.
        if (t->think_fn != P_MobjThinker)
        {
            continue;
        }
        const auto *mo = reinterpret_cast<const mobj_t *>(t);
        sum.Add(mo->type);
        sum.Add(mo->x);
        sum.Add(mo->y);
        sum.Add(mo->z);
        sum.Add(mo->mom_x);
        sum.Add(mo->mom_y);
        sum.Add(mo->mom_z);
        sum.Add(mo->angle);
        // A state goes in as its index in states, because its address can differ from one run to
        // the next. The -1 for no state cannot be mistaken for an index.
        sum.Add(mo->state != nullptr ? mo->state - states : -1);
        sum.Add(mo->health);
    }
    return sum.hash;
}

uint64_t SectorChecksum()
{
    fnv1a_t sum;
    // With no sectors installed nothing is added and the starting hash comes back.
    for (int32_t i = 0; i < numsectors; ++i)
    {
        const sector_t &sec = sectors[i];
        sum.Add(sec.floor_height);
        sum.Add(sec.ceiling_height);
        sum.Add(sec.light_level);
        sum.Add(sec.special);
    }
    return sum.hash;
}

uint64_t PlayerChecksum(const player_t &player)
{
    fnv1a_t sum;
    sum.Add(player.player_state);
    sum.Add(player.health);
    sum.Add(player.armor_points);
    sum.Add(player.armor_type);
    sum.Add(player.view_z);
    sum.Add(player.view_height);
    sum.Add(player.delta_view_height);
    sum.Add(player.look_dir);
    sum.Add(player.ready_weapon);
    sum.Add(player.pending_weapon);
    sum.Add(player.attack_held);
    sum.Add(player.use_held);
    sum.Add(player.refire_count);
    for (int32_t v : player.weapons_owned)
    {
        sum.Add(v);
    }
    for (int32_t v : player.ammo)
    {
        sum.Add(v);
    }
    for (int32_t v : player.max_ammo)
    {
        sum.Add(v);
    }
    for (int32_t v : player.powers)
    {
        sum.Add(v);
    }
    for (int32_t v : player.cards)
    {
        sum.Add(v);
    }
    for (const pspdef_t &psp : player.weapon_sprites)
    {
        sum.Add(psp.state != nullptr ? psp.state - states : -1);
        sum.Add(psp.tics);
        sum.Add(psp.x_offset);
        sum.Add(psp.y_offset);
    }
    sum.Add(player.kill_count);
    sum.Add(player.item_count);
    sum.Add(player.secret_count);
    sum.Add(player.damage_count);
    sum.Add(player.bonus_count);
    sum.Add(player.extra_light);
    return sum.hash;
}

uint64_t FullWorldChecksum()
{
    fnv1a_t sum;
    sum.Add(static_cast<int64_t>(WorldChecksum()));
    sum.Add(static_cast<int64_t>(SectorChecksum()));
    sum.Add(leveltime);
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (playeringame[i])
        {
            // The slot number goes in too, so the same record held by player 0 or by player 1
            // gives different sums.
            sum.Add(i);
            sum.Add(static_cast<int64_t>(PlayerChecksum(players[i])));
        }
    }
    return sum.hash;
}

HandLevel::HandLevel(int32_t width, int32_t height, int32_t org_x, int32_t org_y)
    : width_(width), height_(height), org_x_(IntToFixed(org_x)), org_y_(IntToFixed(org_y))
{
    if (mainzone == nullptr)
    {
        Z_Init();
    }
}

HandLevel::~HandLevel()
{
    EndTestLevel();
}

int HandLevel::AddSector(int32_t floor, int32_t ceiling)
{
    sector_t sector{};
    sector.floor_height = IntToFixed(floor);
    sector.ceiling_height = IntToFixed(ceiling);
    sector.light_level = 160;
    sectors_.push_back(sector);
    return static_cast<int>(sectors_.size()) - 1;
}

int HandLevel::AddLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int front, int back)
{
    // The sector numbers are looked up in Install, so a line may be added before its sectors.
    specs_.push_back({x1, y1, x2, y2, front, back});
    return static_cast<int>(specs_.size()) - 1;
}

void HandLevel::Install()
{
    // Subsector 0 below needs a sector 0 to point at.
    if (sectors_.empty())
    {
        AddSector(0, 128);
    }

    // Both arrays get their final size here, because lines point into vertexes_ and the globals
    // into both.
    vertexes_.assign(specs_.size() * 2, vertex_t{});
    lines_.assign(specs_.size(), line_t{});
    for (size_t i = 0; i < specs_.size(); ++i)
    {
        const line_spec_t &s = specs_[i];
        vertex_t *v1 = &vertexes_[2 * i];
        vertex_t *v2 = &vertexes_[2 * i + 1];
        v1->x = v1->draw_x = IntToFixed(s.x1);
        v1->y = v1->draw_y = IntToFixed(s.y1);
        v2->x = v2->draw_x = IntToFixed(s.x2);
        v2->y = v2->draw_y = IntToFixed(s.y2);

        line_t &ld = lines_[i];
        ld.v1 = v1;
        ld.v2 = v2;
        ld.side_num[0] = 0;
        // No side records are built: 0 and 1 merely tell a one-sided line from a two-sided one,
        // and the sectors are set directly below.
        ld.side_num[1] = s.back >= 0 ? 1 : NO_SIDE_NUM;
        ld.flags = s.back >= 0 ? ML_TWOSIDED : 0;
        ld.front_sector = &sectors_[static_cast<size_t>(s.front)];
        ld.back_sector = s.back >= 0 ? &sectors_[static_cast<size_t>(s.back)] : nullptr;
        SetLineGeometry(&ld);
    }

    subsectors_.assign(1, subsector_t{&sectors_[0], 0, 0});

    // The origin is held as 16.16 and goes back to whole units here: -64 is stored as -4194304,
    // and the shift returns -64.
    blockmap_lump_ = BuildBlockmapLump(lines_, org_x_ >> FRACBITS, org_y_ >> FRACBITS, width_,
                                       height_, leading_zero_);

    vertexes = vertexes_.data();
    numvertexes = static_cast<int32_t>(vertexes_.size());
    // Later AddSector calls may move this array, so they need another Install before play goes on.
    sectors = sectors_.data();
    numsectors = static_cast<int32_t>(sectors_.size());
    lines = lines_.data();
    numlines = static_cast<int32_t>(lines_.size());
    subsectors = subsectors_.data();
    numsubsectors = 1;
    nodes = nullptr;
    numnodes = 0;

    InstallBlockmap(blockmap_lump_, blocklinks_);

    P_ClearThinkers();
    P_ClearActiveCeilings();
    P_ClearActivePlats();
}
