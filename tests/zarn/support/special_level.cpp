/*
 * Builds small strip levels in memory and the surroundings that tests of line specials run in.
 * AddSector and AddLine gather plans; Install derives vertices, sides, line lists, blockmap and
 * BSP from them and aims the level globals at vectors the object owns, so it has to outlive their
 * use. SpecialsWorld swaps the settings the specials read, SoundLog diverts p_special_sound, and
 * RunTics moves the result forward. All of them work on global state, so one of each can be live
 * at a time.
 */
#include "special_level.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "d_loop.h"
#include "g_game.h"
#include "info.h"
#include "level_common.h"
#include "m_random.h"
#include "p_bsp.h"
#include "p_local.h"
#include "p_mapdata.h"
#include "p_mobj.h"
#include "p_movers.h"
#include "p_setup.h"
#include "p_spec.h"
#include "p_tick.h"
#include "r_data.h"
#include "s_sound.h"
#include "z_zone.h"

namespace
{

// Blockmap margin around the strips, in cells of 128 units.
constexpr int32_t MARGIN_CELLS = 1;

// RecordSound is a plain function with no object of its own, so it finds the log here.
SoundLog *active_log = nullptr;

int32_t switch_pairs[] = {SpecialsWorld::SWITCH_OFF, SpecialsWorld::SWITCH_ON, -1};
fixed_t texture_heights[SpecialsWorld::NUM_TEXTURES] = {
    128 * FRACUNIT, 24 * FRACUNIT, 64 * FRACUNIT, 64 * FRACUNIT,
    64 * FRACUNIT,  64 * FRACUNIT, 64 * FRACUNIT, 64 * FRACUNIT,
};

void RecordSound(const void *origin, int sfx)
{
    if (active_log != nullptr)
    {
        active_log->events.push_back({origin, sfx});
    }
}

}  // namespace

SpecialLevel::SpecialLevel()
{
    if (mainzone == nullptr)
    {
        Z_Init();
    }
}

SpecialLevel::~SpecialLevel()
{
    EndTestLevel();
}

int SpecialLevel::AddSector(int32_t floor, int32_t ceiling, int16_t tag, int32_t width)
{
    const int32_t x0 = strips_.empty() ? 0 : strips_.back().x1;
    strips_.push_back({x0, x0 + width});

    sector_t sector{};
    sector.floor_height = IntToFixed(floor);
    sector.ceiling_height = IntToFixed(ceiling);
    sector.light_level = 160;
    sector.tag = tag;
    sector.old_gametic = -1;
    sectors_.push_back(sector);
    return static_cast<int>(sectors_.size()) - 1;
}

int SpecialLevel::AddLine(int front, int back, int16_t special, int16_t tag)
{
    // Sectors are kept as numbers, not pointers, because sectors_ may still grow and move.
    plans_.push_back({front, back, special, tag});
    return static_cast<int>(plans_.size()) - 1;
}

side_t *SpecialLevel::side(int line, int which)
{
    const int index = side_index_[static_cast<size_t>(line * 2 + which)];
    return index >= 0 ? &sides_[static_cast<size_t>(index)] : nullptr;
}

fixed_t SpecialLevel::CentreX(int i) const
{
    const strip_t &s = strips_[static_cast<size_t>(i)];
    return IntToFixed((s.x0 + s.x1) / 2);
}

void SpecialLevel::Install()
{
    // Without a sector, strips_.back() would be invalid and nsec - 1 would wrap round to a huge
    // node count.
    if (sectors_.empty())
    {
        AddSector(0, 128);
    }
    const size_t nsec = sectors_.size();

    // ---- Lines and sides ----
    lines_.assign(plans_.size(), line_t{});
    // Sized in full before the loop, because each line keeps pointers to its two vertices and
    // growth would move them.
    vertexes_.assign(plans_.size() * 2, vertex_t{});
    sides_.clear();
    side_index_.assign(plans_.size() * 2, -1);
    std::vector<int32_t> short_lines(nsec, 0);

    for (size_t i = 0; i < plans_.size(); ++i)
    {
        const line_plan_t &plan = plans_[i];
        const strip_t &fs = strips_[static_cast<size_t>(plan.front)];
        int32_t x1, y1, x2, y2;
        // A line's front is on the right when looking from v1 to v2, so its direction decides
        // which way it faces. The next case checks back >= 0 because a one-sided line of strip 0
        // has back -1, which equals front - 1 and would otherwise pass for a shared edge.
        if (plan.back == plan.front + 1)
        {
            x1 = x2 = fs.x1;  // downwards: the front lies west
            y1 = DEPTH;
            y2 = 0;
        }
        else if (plan.back >= 0 && plan.back == plan.front - 1)
        {
            x1 = x2 = fs.x0;  // upwards: the front lies east
            y1 = 0;
            y2 = DEPTH;
        }
        else
        {
            // Each further short line of the same front strip moves 4 units east so that they do
            // not coincide: in a strip from x 128 they stand at 136, 140, 144. A strip 128 units
            // wide holds 30 before one lands on its east edge.
            x1 = x2 = fs.x0 + 8 + 4 * short_lines[static_cast<size_t>(plan.front)]++;
            y1 = DEPTH - 8;
            y2 = DEPTH - 40;
        }

        vertex_t *v1 = &vertexes_[2 * i];
        vertex_t *v2 = &vertexes_[2 * i + 1];
        v1->x = v1->draw_x = IntToFixed(x1);
        v1->y = v1->draw_y = IntToFixed(y1);
        v2->x = v2->draw_x = IntToFixed(x2);
        v2->y = v2->draw_y = IntToFixed(y2);

        line_t &ld = lines_[i];
        ld.v1 = v1;
        ld.v2 = v2;
        SetLineGeometry(&ld);
        ld.special = plan.special;
        ld.tag = plan.tag;
        ld.sound_origin.x = v1->x;
        // The x of v1 is enough because the lines are vertical; a shared edge sounds from y 128, a
        // short line from y 232.
        ld.sound_origin.y = (v1->y + v2->y) / 2;

        side_t front{};
        front.sector = &sectors_[static_cast<size_t>(plan.front)];
        side_index_[2 * i] = static_cast<int>(sides_.size());
        ld.side_num[0] = static_cast<uint16_t>(sides_.size());
        sides_.push_back(front);
        ld.side_num[1] = NO_SIDE_NUM;
        if (plan.back >= 0)
        {
            side_t back{};
            back.sector = &sectors_[static_cast<size_t>(plan.back)];
            side_index_[2 * i + 1] = static_cast<int>(sides_.size());
            ld.side_num[1] = static_cast<uint16_t>(sides_.size());
            sides_.push_back(back);
            ld.flags = ML_TWOSIDED;
        }
    }
    for (size_t i = 0; i < plans_.size(); ++i)
    {
        line_t &ld = lines_[i];
        ld.front_sector = sides_[ld.side_num[0]].sector;
        ld.back_sector = ld.side_num[1] != NO_SIDE_NUM ? sides_[ld.side_num[1]].sector : nullptr;
    }

    // ---- Line lists, in line order ----
    BuildSectorLineLists(sectors_.data(), static_cast<int32_t>(nsec), lines_.data(),
                         static_cast<int32_t>(lines_.size()), line_lists_);

    // ---- Blockmap ----
    const int32_t total_width = strips_.back().x1;
    const int32_t org_x = -MARGIN_CELLS * 128;
    const int32_t org_y = -MARGIN_CELLS * 128;
    // Rounded up to whole cells plus a margin at both ends: a total width of 256 gives 2 + 2 = 4
    // columns.
    const int32_t width = (total_width + 127) / 128 + 2 * MARGIN_CELLS;
    const int32_t height = (DEPTH + 127) / 128 + 2 * MARGIN_CELLS;
    blockmap_lump_ = BuildBlockmapLump(lines_, org_x, org_y, width, height);

    // ---- Sectors: sound origins, block boxes ----
    for (size_t s = 0; s < nsec; ++s)
    {
        sector_t &sector = sectors_[s];
        const strip_t &strip = strips_[s];
        sector.sound_origin.x = IntToFixed((strip.x0 + strip.x1) / 2);
        sector.sound_origin.y = IntToFixed(DEPTH / 2);
        const auto cell = [](int32_t units, int32_t origin) { return (units - origin) / 128; };
        // The box reaches 32 units beyond the strip, so cells just past its border count too, and
        // is clamped to the map. A strip from x 128 to 256 spans columns (96 + 128) / 128 = 1 to
        // (288 + 128) / 128 = 3.
        sector.block_box[BOXTOP] = std::min(cell(DEPTH + 32, org_y), height - 1);
        sector.block_box[BOXBOTTOM] = std::max(cell(-32, org_y), 0);
        sector.block_box[BOXLEFT] = std::max(cell(strip.x0 - 32, org_x), 0);
        sector.block_box[BOXRIGHT] = std::min(cell(strip.x1 + 32, org_x), width - 1);
    }

    // ---- BSP: one subsector per strip, a chain of vertical partitions ----
    subsectors_.assign(nsec, subsector_t{});
    for (size_t s = 0; s < nsec; ++s)
    {
        subsectors_[s].sector = &sectors_[s];
    }
    const size_t nnodes = nsec - 1;
    nodes_.assign(nnodes, node_t{});
    // The node of edge k (east edge of strip k) is stored at nnodes - 1 - k,
    // so the root (the last node) splits at the first edge.
    for (size_t k = 0; k < nnodes; ++k)
    {
        node_t &node = nodes_[nnodes - 1 - k];
        node.x = IntToFixed(strips_[k].x1);
        node.y = 0;
        node.dx = 0;
        node.dy = IntToFixed(DEPTH);
        // The partition points north, so child 1 is the west side, strip k itself; the top bit
        // marks a subsector number. With three strips, root node 1 leads to subsector 0 and node
        // 0, and node 0 to subsectors 1 and 2.
        node.children[1] = static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(k));
        node.children[0] = k + 1 < nnodes
                               ? static_cast<int32_t>(nnodes - 2 - k)
                               : static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(k + 1));
    }

    // ---- Install ----
    vertexes = vertexes_.data();
    numvertexes = static_cast<int32_t>(vertexes_.size());
    // The globals alias the vectors, so later edits through sector() or side() reach the play code
    // at once. AddSector can move the array and therefore belongs before Install.
    sectors = sectors_.data();
    numsectors = static_cast<int32_t>(nsec);
    sides = sides_.data();
    numsides = static_cast<int32_t>(sides_.size());
    lines = lines_.data();
    numlines = static_cast<int32_t>(lines_.size());
    subsectors = subsectors_.data();
    numsubsectors = static_cast<int32_t>(nsec);
    nodes = nodes_.empty() ? nullptr : nodes_.data();
    numnodes = static_cast<int32_t>(nnodes);

    InstallBlockmap(blockmap_lump_, blocklinks_);

    // Emptied on each Install, so objects and movers have to be spawned after it.
    P_ClearThinkers();
    P_ClearActiveCeilings();
    P_ClearActivePlats();
    // Switch resets of an earlier level are dropped, as at a level start.
    if (buttonlist != nullptr)
    {
        memset(static_cast<void *>(buttonlist), 0,
               sizeof(button_t) * static_cast<size_t>(maxbuttons));
    }
}

// ---- Sounds and tics ----

SoundLog::SoundLog()
{
    active_log = this;
    p_special_sound = RecordSound;
}

SoundLog::~SoundLog()
{
    active_log = nullptr;
    p_special_sound = S_StartSound;
}

int SoundLog::Count(int sfx) const
{
    int n = 0;
    for (const event_t &e : events)
    {
        n += e.sfx == sfx;
    }
    return n;
}

int SoundLog::Count(int sfx, const void *origin) const
{
    int n = 0;
    for (const event_t &e : events)
    {
        n += e.sfx == sfx && e.origin == origin;
    }
    return n;
}

void RunTics(int n, bool surfaces)
{
    for (int i = 0; i < n; ++i)
    {
        // The clocks advance after the thinkers, so the first tic in a fresh SpecialsWorld still
        // sees leveltime 0.
        P_RunThinkers();
        if (surfaces)
        {
            P_AnimateSurfaces();
        }
        ++leveltime;
        ++gametic;
    }
}

// ---- Settings ----

SpecialsWorld::SpecialsWorld()
    : version_(gameversion), mode_(gamemode), heights_(textureheight), numtextures_(numtextures),
      switchlist_(switchlist), numswitches_(numswitches), buttons_(buttonlist),
      maxbuttons_(maxbuttons)
{
    gameversion = version_zarn_1_9;
    gamemode = mode_registered;
    leveltime = 0;
    gametic = 0;
    gameaction = ga_nothing;
    secretexit = 0;
    M_ClearRandom();
    textureheight = texture_heights;
    numtextures = NUM_TEXTURES;
    switchlist = switch_pairs;
    numswitches = 1;
    // The former list is set aside in buttons_; one allocated during the test belongs to this
    // object.
    buttonlist = nullptr;
    maxbuttons = 0;
}

SpecialsWorld::~SpecialsWorld()
{
    // Comes before the saved pointer goes back, or the test's own list would be lost. That list
    // has to come from malloc or its kin; null is fine.
    free(buttonlist);
    buttonlist = buttons_;
    maxbuttons = maxbuttons_;
    switchlist = switchlist_;
    numswitches = numswitches_;
    textureheight = heights_;
    numtextures = numtextures_;
    gameversion = version_;
    gamemode = mode_;
    gameaction = ga_nothing;
    secretexit = 0;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        // Also drops the mobj pointers, which would otherwise outlast the level they point into.
        players[i] = player_t{};
        playeringame[i] = 0;
    }
}

mobj_t *SpawnTestPlayer(fixed_t x, fixed_t y)
{
    // Needs an installed level, as spawning looks up the sector under (x, y).
    mobj_t *mo = P_SpawnMobj(x, y, ONFLOORZ, MT_PLAYER);
    player_t &p = players[0];
    p = player_t{};
    p.mobj = mo;
    p.health = 100;
    p.view_height = VIEWHEIGHT;
    mo->player = &p;
    playeringame[0] = 1;
    return mo;
}

int CountThings(int32_t type)
{
    int n = 0;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        // The think routine is tested before the cast, since other kinds of record share this
        // list.
        n += t->think_fn == P_MobjThinker && reinterpret_cast<mobj_t *>(t)->type == type;
    }
    return n;
}
