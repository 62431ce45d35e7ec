// Mirel hub travel, rebirth and new games.
// Depends on: the game flow, the hub saves, the level set-up, the player
// and map-object records, the scripts, map information, rewind, demos, the
// status bar, the intermission, the menus' data-file prompt.

#include "g_hub.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "am_map.h"
#include "ct_message.h"
#include "d_args.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_net.h"
#include "d_settings.h"
#include "d_player.h"
#include "d_refused.h"
#include "d_view.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_rewind.h"
#include "i_sound.h"
#include "i_system.h"
#include "in_lude.h"
#include "info.h"
#include "m_random.h"
#include "ct_message.h"
#include "mn_menu.h"
#include "p_acs.h"
#include "p_artifacts.h"
#include "p_anim.h"
#include "p_map.h"
#include "p_mapinfo.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_world.h"
#include "r_geom.h"
#include "r_main.h"
#include "s_sound.h"
#include "sb_bar.h"
#include "sv_save.h"
#include "tables.h"
#include "w_wad.h"

// Carries players from one map to the next, puts them back after death, and starts or loads games.
// An exit only notes the destination and sets a game action; a later step strips per-map player
// state and then hands over to the intermission or the victory. Travel saves or drops the hub,
// copies the player records aside, loads or builds the new map, then puts the records back around
// fresh bodies. New games and first visits to a map share one set-up routine, while loading checks
// the file's header before the running game is touched.
int32_t precache = 1;

static constexpr int SFX_USE_ARTIFACT = 52;
static constexpr int SFX_TELEPORT = 54;
static constexpr int FLIGHT_TICS = 2100;

// ---- Level exit ----

// Uses up the flight artifacts of a player who leaves the hub.
static void UseUpFlight(player_t *player)
{
    // Each pass drains one flight artifact as if it had been used: find it, turn flight on, remove
    // it. The search starts again from slot 0 each time because a removal can shift the inventory.
    // With three artifacts, passes 1 to 3 use them up and the remaining passes find nothing.
    for (int tries = 0; tries < 25; ++tries)
    {
        player->powers[pw_flight] = 0;
        int slot = -1;
        for (int i = 0; i < player->inventory_slots; ++i)
        {
            if (player->inventory[i].type == ARTI_FLY)
            {
                slot = i;
                break;
            }
        }
        if (slot < 0)
        {
            continue;
        }
        player->powers[pw_flight] = FLIGHT_TICS;
        mobj_t *mo = player->mo;
        if (mo != nullptr)
        {
            mo->flags |= MF_NOGRAVITY;
            mo->flags2 |= MF2_FLY;
            // A player standing on the floor gets an upward push, since flight alone would leave
            // the body on the ground.
            if (mo->z <= mo->floor_z)
            {
                player->fly_height = 10;
            }
            // A body falling at 35 units a tic or faster has its sounds stopped, so a falling
            // scream does not go on once flight has caught it.
            if (mo->momz <= -35 * FRACUNIT)
            {
                S_StopOriginSounds(mo);
            }
        }
        P_PlayerRemoveArtifact(player, slot);
        if (player == &players[consoleplayer])
        {
            S_StartSound(nullptr, SFX_USE_ARTIFACT);
            ArtifactFlash = 4;
        }
    }
    // The last artifact used has just switched flight on again, so the power is cleared once more
    // before the player leaves.
    player->powers[pw_flight] = 0;
}

// Strips what must not outlive the map. Flight is left out of the power loop because it survives
// travel within a cluster; deathmatch clears it, and a change of cluster takes the keys as well as
// the flight artifacts. LeaveMap must already be set, because the cluster test reads it.
static void PlayerExitMap(int i)
{
    player_t *player = &players[i];
    for (int p = 0; p < NUMPOWERS; ++p)
    {
        if (p != pw_flight)
        {
            player->powers[p] = 0;
        }
    }
    if (deathmatch)
    {
        player->powers[pw_flight] = 0;
    }
    else if (P_MapInfo(gamemap)->cluster != P_MapInfo(LeaveMap)->cluster)
    {
        player->keys = 0;
        UseUpFlight(player);
    }
    // A morphed player leaves in normal form. The weapon held before the morph is kept in the
    // body's special1, so it must be read here, while the old body still exists.
    if (player->morph_tics != 0 && player->mo != nullptr)
    {
        player->ready_weapon = static_cast<int32_t>(player->mo->special1);
        player->morph_tics = 0;
    }
    player->message_tics = 0;
    player->look_dir = 0;
    player->look_dir_fine = 0;
    player->aimed_target.tics = 0;
    player->extra_light = 0;
    player->fixed_colormap = 0;
    player->damage_count = 0;
    player->bonus_count = 0;
    player->poison_count = 0;
    player->holy_flash = 0;
    player->scourge_flash = 0;
    if (player->mo != nullptr)
    {
        player->mo->flags &= ~MF_SHADOW;
    }
    // The status bar and view offset belong to the local display, so they are reset for the
    // console player alone. A state of -1 matches no real one and makes the bar redraw in full.
    if (i == consoleplayer)
    {
        SB_state = -1;
        viewangleoffset = 0;
    }
}

bool G_MapMissing(int map)
{
    char name[16];
    // The lump name pads to two digits: map 7 gives MAP07 and map 12 gives MAP12.
    snprintf(name, sizeof(name), "MAP%02d", map);
    if (W_CheckNumForName(name) >= 0)
    {
        return false;
    }
    char text[64];
    snprintf(text, sizeof(text), "%s is not in the game data", name);
    fprintf(stderr, "%s\n", text);
    CT_SetPriorityMessage(&players[consoleplayer], text, MESSAGETICS, false);
    return true;
}

int G_MapOfWarpNumber(int warp)
{
    const int map = P_TranslateMap(warp);
    if (map >= 1)
    {
        return map;
    }
    char text[64];
    snprintf(text, sizeof(text), "no map has the warp number %d", warp);
    fprintf(stderr, "%s in %s\n", text, P_MapInfoSource());
    CT_SetPriorityMessage(&players[consoleplayer], text, MESSAGETICS, false);
    return -1;
}

void G_Completed(int map, int position)
{
    // Values below 1 are not map numbers and skip the data check; -1 for both map and position
    // means the game has been won.
    if (map >= 1)
    {
        char name[16];
        snprintf(name, sizeof(name), "MAP%02d", map);
        // A player of a network game leaves it: the others, whose data
        // holds the map, travel on without this player.
        if (W_CheckNumForName(name) < 0)
        {
            char text[64];
            snprintf(text, sizeof(text), "%s is not in the game data", name);
            D_LeaveNetGame(text);
        }
    }
    // Travel to a map the data does not hold is refused; play goes on.
    if (map >= 1 && G_MapMissing(map))
    {
        return;
    }
    // Nothing is left yet: the exit is only recorded here, and G_DoCompleted carries it out when
    // the pending action runs.
    gameaction = ga_completed;
    LeaveMap = map;
    LeavePosition = position;
}

void G_DoCompleted()
{
    // Cleared first, so that the victory branch below can set a new action without losing it.
    gameaction = ga_nothing;
    // Without demoextend a demo covers a single map, so leaving it may end the demo here, before
    // any player is changed.
    if (!demoextend && (demorecording || demoplayback) &&
        G_EndDemoByRule(LeaveMap == -1 && LeavePosition == -1 ? "the last map was left" : "the map was left"))
    {
        return;
    }
    for (int i = 0; i < maxplayers && i < MAXPLAYERS; ++i)
    {
        if (playeringame[i])
        {
            PlayerExitMap(i);
        }
    }
    xom_spectating = 0;
    if (LeaveMap == -1 && LeavePosition == -1)
    {
        gameaction = ga_victory;
        return;
    }
    IN_Start();
}

// ---- Spots ----

static bool BodyFits(int playernum, const mapthing_t *start)
{
    // A player without a body passes at once, since there is nothing to test. Callers that need a
    // real test must supply a body first, as the deathmatch code does with its placeholder.
    mobj_t *mo = players[playernum].mo;
    if (mo == nullptr)
    {
        return true;
    }
    // With pass-over movement off, a body above or below the spot blocks it too. The flag is set
    // again after the test, whatever its state was before.
    mo->flags2 &= ~MF2_PASSMOBJ;
    const bool fits = P_CheckPosition(mo, start->x * FRACUNIT, start->y * FRACUNIT);
    mo->flags2 |= MF2_PASSMOBJ;
    return fits;
}

static void SpotFog(const mapthing_t *start)
{
    const fixed_t x = start->x * FRACUNIT;
    const fixed_t y = start->y * FRACUNIT;
    // Integer division snaps the angle to steps of 45 degrees: 100 / 45 is 2, so the fog faces 90
    // degrees. The product is unsigned, so a full turn wraps instead of overflowing.
    const unsigned an = (ANG45 * static_cast<uint32_t>(start->angle / 45)) >> ANGLETOFINESHIFT;
    const fixed_t floor = R_PointInSubsector(x, y)->sector->floorheight;
    // The fog stands 20 map units in front of the start and 32 above its floor. The sums are done
    // unsigned so that they wrap rather than overflow a signed value.
    mobj_t *fog = P_SpawnMobj(static_cast<fixed_t>(static_cast<uint32_t>(x) + 20u * static_cast<uint32_t>(finecosine[an])),
                              static_cast<fixed_t>(static_cast<uint32_t>(y) + 20u * static_cast<uint32_t>(finesine[an])),
                              floor + 32 * FRACUNIT, MT_TFOG);
    if (players[consoleplayer].view_z != 1 && sfxVolume != 0 && !nodrawers)
    {
        S_StartSound(fog, SFX_TELEPORT);
    }
}

// Tests the spot and, only on success, leaves a teleport fog there. Because of that side effect it
// should be called just when the player is about to spawn.
bool G_CheckSpot(int playernum, mapthing_t *start)
{
    if (!BodyFits(playernum, start))
    {
        return false;
    }
    SpotFog(start);
    return true;
}

void G_DeathMatchSpawnPlayer(int playernum)
{
    const int starts = static_cast<int>(deathmatch_p - deathmatchstarts);
    // This guard also keeps the modulo below from dividing by zero on a map without deathmatch
    // starts.
    if (starts > 0)
    {
        for (int tries = 0; tries < 20; ++tries)
        {
            // The pick uses the simulation's random numbers, so machines in step choose the same
            // start. A start may come up more than once in the 20 tries.
            mapthing_t *start = &deathmatchstarts[P_Random() % starts];
            if (BodyFits(playernum, start))
            {
                SpotFog(start);
                // The start's type carries the player number counted from one: player 2 writes 3,
                // so the spawn goes to that player.
                start->type = static_cast<int16_t>(playernum + 1);
                P_SpawnPlayer(start);
                return;
            }
        }
    }
    // With no free deathmatch start, the player's own start of position 0 is used without a fit
    // test, so the player is placed even on a crowded map.
    P_SpawnPlayer(&playerstarts[0][playernum]);
}

void G_DeathMatchSpawnPlayers()
{
    for (int i = 0; i < maxplayers && i < MAXPLAYERS; ++i)
    {
        if (!playeringame[i])
        {
            continue;
        }
        // The placeholder gives the fit test a body to work with. It is kept in a local pointer
        // because the spawn gives the player another body, and it is removed only after that.
        mobj_t *placeholder = P_SpawnMobj(playerstarts[0][i].x * FRACUNIT, playerstarts[0][i].y * FRACUNIT, 0,
                                          MT_PLAYER_FIGHTER);
        players[i].mo = placeholder;
        G_DeathMatchSpawnPlayer(i);
        P_RemoveMobj(placeholder);
    }
}

// ---- Rebirth in a network game ----

struct kept_t
{
    int32_t keys;
    int32_t pieces;
    int32_t weapons[NUMWEAPONS];
};

// Copies what a cooperative player keeps through rebirth. It must run before P_SpawnPlayer, which
// resets a reborn player's record.
static kept_t Keep(const player_t *player)
{
    kept_t kept{};
    kept.keys = player->keys;
    kept.pieces = player->pieces;
    memcpy(kept.weapons, player->weapon_owned, sizeof(kept.weapons));
    return kept;
}

// Puts back what Keep saved, on top of the fresh record: weapons are added and none are taken
// away. Both kinds of mana are set to 25, whatever the player had before.
static void GiveBack(player_t *player, const kept_t &kept)
{
    player->keys = kept.keys;
    player->pieces = kept.pieces;
    int best = -1;
    for (int w = 0; w < NUMWEAPONS; ++w)
    {
        if (kept.weapons[w])
        {
            player->weapon_owned[w] = 1;
            // Only slots 1 to 3 compete, and the highest wins: with 0, 1 and 2 owned, 2 is raised.
            // With slot 0 alone, best stays -1 and the spawn's own choice stands.
            if (w >= 1 && w <= 3)
            {
                best = w;
            }
        }
    }
    if (best >= 0)
    {
        player->pending_weapon = best;
    }
    player->mana[0] = 25;
    player->mana[1] = 25;
}

void G_DoReborn(int playernum)
{
    player_t *player = &players[playernum];
    // The old body stays but no longer belongs to the player.
    if (player->mo != nullptr)
    {
        // Only the body's link back is cut. The player still points at the old body, and the fit
        // tests below use it.
        player->mo->player = nullptr;
    }
    if (deathmatch)
    {
        G_DeathMatchSpawnPlayer(playernum);
        return;
    }
    const kept_t kept = Keep(player);
    // A position outside the table falls back to 0, which keeps the index below in range.
    const int position = RebornPosition >= 0 && RebornPosition < MAX_PLAYER_STARTS ? RebornPosition : 0;
    mapthing_t *own = &playerstarts[position][playernum];
    if (G_CheckSpot(playernum, own))
    {
        P_SpawnPlayer(own);
    }
    else
    {
        bool placed = false;
        // The player's own start is blocked, so the other players' starts are tried in order. The
        // loop takes in the own start again, which does no harm.
        for (int i = 0; i < maxplayers && i < MAX_START_PLAYERS; ++i)
        {
            mapthing_t *other = &playerstarts[position][i];
            if (G_CheckSpot(playernum, other))
            {
                other->type = static_cast<int16_t>(playernum + 1);
                P_SpawnPlayer(other);
                // The borrowed start gets its owner's number back; otherwise a later spawn there
                // would go to the wrong player.
                other->type = static_cast<int16_t>(i + 1);
                placed = true;
                break;
            }
        }
        if (!placed)
        {
            P_SpawnPlayer(own);
        }
    }
    GiveBack(player, kept);
}

// ---- Hub travel ----

void SV_MapTeleport(int map, int position)
{
    if (position < 0 || position >= MAX_PLAYER_STARTS)
    {
        position = 0;
    }
    // This must come before gamemap changes, since it concerns the map being left. Within a
    // cluster that map is stored for a return visit; leaving the cluster drops the whole live hub.
    // Deathmatch keeps no hub state.
    if (!deathmatch)
    {
        if (P_MapInfo(gamemap)->cluster == P_MapInfo(map)->cluster)
        {
            SV_SaveMap(0);
        }
        else
        {
            SV_ClearSlot(SAVE_SLOT_LIVE);
        }
    }

    // No random class for the travel; a map refused on the way ends the
    // travel early, and the setting comes back with it.
    const d_held_t<int32_t> no_random_class(randomclass, 0);
    // Loading or setting up the map overwrites the player records, so they are copied aside and
    // put back further down.
    const std::vector<player_t> saved(players, players + MAXPLAYERS);
    const int saved_inv_ptr = inv_ptr;
    const int saved_curpos = curpos;

    gamemap = map;
    bool loaded = false;
    // A map visited earlier in this hub is restored as it was left. One not yet visited, or any
    // map in deathmatch, is built new.
    if (!deathmatch && SV_SlotHasMap(SAVE_SLOT_LIVE, gamemap))
    {
        loaded = SV_LoadMap();
    }
    else
    {
        G_InitNew(gameskill, gameepisode, gamemap);
    }
    // The bodies the load or set-up gave the players go.
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (loaded || playeringame[i])
        {
            if (players[i].mo != nullptr)
            {
                P_RemoveMobj(players[i].mo);
                players[i].mo = nullptr;
            }
        }
    }
    if (loaded)
    {
        // A saved map holds no bodies of its own; any left are removed.
        for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
        {
            if (t->function == P_MobjThinker && reinterpret_cast<mobj_t *>(t)->player != nullptr)
            {
                P_RemoveMobj(reinterpret_cast<mobj_t *>(t));
            }
        }
    }

    // The first player in the game to get a body; loaded references to a player are pointed at it
    // below.
    mobj_t *first_body = nullptr;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (!playeringame[i])
        {
            continue;
        }
        player_t *player = &players[i];
        *player = saved[static_cast<size_t>(i)];
        // The copied record still points into the map that was left, so the body and the two
        // references to attackers are cleared before they can be followed.
        player->mo = nullptr;
        player->message_tics = 0;
        player->poisoner = nullptr;
        player->attacker = nullptr;
        bool reborn = false;
        kept_t kept{};
        // Those who died before the exit arrive alive in a network game. The state must be set
        // before the spawn, which acts on it.
        if (netgame && player->player_state == PST_DEAD)
        {
            player->player_state = PST_REBORN;
            reborn = true;
        }
        if (!deathmatch)
        {
            // Taken for each network player, but given back only to those reborn; the others keep
            // their full records anyway.
            if (netgame)
            {
                kept = Keep(player);
            }
            P_SpawnPlayer(&playerstarts[position][i]);
        }
        else
        {
            memset(player->frags, 0, sizeof(player->frags));
            mobj_t *placeholder =
                P_SpawnMobj(playerstarts[0][i].x * FRACUNIT, playerstarts[0][i].y * FRACUNIT, 0, MT_PLAYER_FIGHTER);
            player->mo = placeholder;
            G_DeathMatchSpawnPlayer(i);
            P_RemoveMobj(placeholder);
        }
        if (reborn && netgame && !deathmatch)
        {
            GiveBack(player, kept);
        }
        if (first_body == nullptr)
        {
            first_body = player->mo;
        }
    }

    if (loaded)
    {
        // The loaded map's references to a player could not be resolved until bodies existed. Each
        // entry is either an object pointer or a script value slot, and all are set to the first
        // body, whichever player they once meant.
        for (int i = 0; i < TargetPlayerCount; ++i)
        {
            if (TargetPlayerAddrs[i].mobj != nullptr)
            {
                *TargetPlayerAddrs[i].mobj = first_body;
            }
            else if (TargetPlayerAddrs[i].slot != nullptr)
            {
                *TargetPlayerAddrs[i].slot = MobjSpecial(first_body);
            }
        }
        SV_FreeTargetPlayers();
    }

    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (playeringame[i] && players[i].mo != nullptr)
        {
            // Moving each body onto its own position runs the teleport's clearing of whatever
            // overlaps it. It waits until all players have spawned.
            P_TeleportMove(players[i].mo, players[i].mo->x, players[i].mo->y);
        }
    }

    inv_ptr = saved_inv_ptr;
    curpos = saved_curpos;

    if (!deathmatch)
    {
        // Starts scripts that other maps have queued for this one; the players are in place by
        // now, so the scripts can find them.
        P_CheckACSStore();
    }
    if (!netgame)
    {
        // Done last, so that the save used after a death holds the finished arrival.
        SV_SaveGame(SAVE_SLOT_REBORN, "TEMP GAME");
    }
}

// ---- New games ----

void G_StartNewInit()
{
    // Old key frames go before framing starts again, so a rewind cannot reach back into the
    // previous game. Both hub slots are emptied for the same reason: no map of an earlier game may
    // be found as visited.
    G_RewindDiscard();
    G_RewindEnable();
    SV_ClearSlot(SAVE_SLOT_LIVE);
    SV_ClearSlot(SAVE_SLOT_REBORN);
    P_ACSInitNewGame();
    RebornPosition = 0;
}

// Builds a map from the start, for new games and for first visits during hub travel. It therefore
// leaves the hub slots alone; clearing them is the job of G_StartNewInit.
void G_InitNew(int skill, int episode, int map)
{
    if (paused)
    {
        // A paused game's song was paused with it.
        paused = 0;
        if (active_music_module != nullptr && active_music_module->ResumeSong != nullptr)
        {
            active_music_module->ResumeSong();
        }
    }
    // Both random sequences start from the same point, which lets demos and network games repeat
    // exactly.
    p_rndindex = 0;
    m_rndindex = 0;
    // Out-of-range requests are clamped: map 0 becomes 1 and 120 becomes 99, while skill 7 becomes
    // 4.
    map = map < 1 ? 1 : map > 99 ? 99 : map;
    skill = skill < 0 ? 0 : skill > 4 ? 4 : skill;
    for (int i = 0; i < maxplayers && i < MAXPLAYERS; ++i)
    {
        // Marks the players for a fresh record at spawn. During hub travel the saved records
        // overwrite this mark afterwards.
        players[i].player_state = PST_REBORN;
        players[i].world_timer = 0;
    }
    // An extended demo runs on across maps, so its recording or playback must survive this set-up.
    // Otherwise both end here and the game becomes the user's own.
    if (!(demoextend && (demorecording || demoplayback)))
    {
        // A recording is written, never dropped.
        G_FinishRecording();
        demoplayback = 0;
        netdemo = 0;
        usergame = 1;
    }
    gameepisode = episode;
    gamemap = map;
    gameskill = skill;
    paused = 0;
    automapactive = 0;
    markpointnum = 0;
    // Map numbers beyond the last known map take their sky from entry 0.
    const mapinfo_t *info = P_MapInfo(map > MapCount ? 0 : map);
    Sky1ColumnOffset = 0;
    Sky2ColumnOffset = 0;
    Sky1Texture = info->sky1Texture;
    Sky2Texture = info->sky2Texture;
    Sky1ScrollDelta = info->sky1ScrollDelta;
    Sky2ScrollDelta = info->sky2ScrollDelta;
    DoubleSky = info->doubleSky;
    // Comes last because the level load works from the map, skill and sky set above.
    G_DoLoadLevel();
}

// Finds the map whose warp number is 1, which need not be MAP01. The lowest match wins, and map 1
// is used when there is none.
int G_FirstMap()
{
    for (int map = 1; map <= 98; ++map)
    {
        if (MapInfo[map].warpTrans == 1)
        {
            return map;
        }
    }
    return 1;
}

void G_DoNewGame()
{
    // The old hub must be cleared before the set-up, so that nothing of the previous game carries
    // over.
    G_StartNewInit();
    G_InitNew(TempSkill, 1, G_FirstMap());
    gameaction = ga_nothing;
}

// ---- Loading ----

// The pre-check of a slot's game file: version, marker, map and data-file
// name. False when the file is missing or foreign.
// One line on the error stream; the screen names the file without its
// folder.
static void Refuse(const std::string &path, const std::string &why, std::string *reason)
{
    fprintf(stderr, "Could not load savegame %s: %s\n", path.c_str(), why.c_str());
    const size_t slash = path.rfind('/');
    *reason = (slash != std::string::npos ? path.substr(slash + 1) : path) + ": " + why;
}

static bool ReadSlotHeader(int slot, int *map, char wad[SAVE_WADNAME_LENGTH], std::string *reason)
{
    std::vector<uint8_t> bytes;
    std::string why;
    if (!SV_ReadSlotFile(slot, SAVE_GAME_FILE, &bytes, &why))
    {
        Refuse(SV_FoundGameFileName(slot), why, reason);
        return false;
    }
    const size_t size = SAVE_DESCRIPTION_LENGTH + SAVE_VERSION_LENGTH + 4 + 2 + 4 + SAVE_WADNAME_LENGTH;
    const char *refusal = nullptr;
    // The length is checked before any field is read; a short file leaves p null and the tests
    // below are skipped.
    const uint8_t *p = bytes.size() >= size ? bytes.data() + SAVE_DESCRIPTION_LENGTH : nullptr;
    if (p == nullptr)
    {
        refusal = "too short to be a saved game";
    }
    else if (memcmp(p, SAVE_VERSION_TEXT, SAVE_VERSION_LENGTH) != 0 || p[16] != 101 || p[17] != 0 || p[18] != 0 ||
             p[19] != 0 || memcmp(p + 22, "PWAD", 4) != 0)
    {
        refusal = "saved by another version of the game, or damaged";
    }
    if (refusal != nullptr)
    {
        Refuse(SV_FoundGameFileName(slot), refusal, reason);
        return false;
    }
    *map = p[20];
    memcpy(wad, p + 26, SAVE_WADNAME_LENGTH);
    // The name comes from a file and may fill its whole field, so the last byte is forced to zero
    // before it is used as a string.
    wad[SAVE_WADNAME_LENGTH - 1] = '\0';
    return true;
}

// A load that did not happen: the player is told on screen why, in the
// words of its line (and on the message line, which every game state
// draws); when the half-restored map left no game to return to, the title
// sequence starts again.
static void G_LoadFailed(loadresult_t result, const std::string &reason)
{
    // Only a lost game needs this. After a plain refusal the game in progress is untouched and
    // goes on.
    if (result == LOAD_LOST)
    {
        G_FinishRecording();
        usergame = 0;
        gamestate = GS_DEMOSCREEN;
        // Step -1 with advancedemo set makes the next tic move to the first step of the title
        // sequence.
        demosequence = -1;
        advancedemo = 1;
    }
    CT_SetPriorityMessage(&players[consoleplayer], "GAME NOT LOADED", MESSAGETICS, false);
    if (!reason.empty())
    {
        D_ShowRefusal(("GAME NOT LOADED:\n\n" + reason).c_str());
    }
}

bool G_DoLoadGame()
{
    gameaction = ga_nothing;
    // Pages are ten slots apart: slot 3 on page 2 is 23.
    const int slot = GameLoadSlot + savepage * 10;
    const bool forced = force_loadgame != 0;
    // The force request counts for one load only. It is cleared before anything can fail, so the
    // next load is checked again.
    force_loadgame = 0;
    if (!forced)
    {
        int map = 0;
        char wad[SAVE_WADNAME_LENGTH];
        std::string reason;
        if (!ReadSlotHeader(slot, &map, wad, &reason))
        {
            G_LoadFailed(LOAD_REFUSED, reason);
            return false;
        }
        char mapname[9];
        const char *current = SV_GetMapWadName(map, mapname);
        // A save made with other data files is not refused outright: the menu asks the player, and
        // this load ends here. A header without a name skips the comparison, and case does not
        // matter.
        if (current == nullptr || (wad[0] != '\0' && strcasecmp(wad, current) != 0))
        {
            MN_ForceLoadGame(wad, current, mapname);
            return false;
        }
    }
    std::string reason;
    const loadresult_t result = SV_LoadGame(slot, forced, &reason);
    if (result != LOAD_DONE)
    {
        G_LoadFailed(result, reason);
        return false;
    }
    // Only a game loaded starts key framing afresh: a refused load leaves
    // the game in progress as it was.
    G_RewindEnable();
    // The recording ends with the game it holds.
    G_FinishRecordingAtLoad();
    if (!netgame)
    {
        // The loaded hub also becomes the one to return to after a death.
        CopySaveSlot(SAVE_SLOT_LIVE, SAVE_SLOT_REBORN);
    }
    SB_SetClassData();
    R_FillBackScreen();
    player_t *console = &players[consoleplayer];
    if (console->health < 1)
    {
        OnDeathLoadSlot = -1;
    }
    // Marks the use key as already held, so a press that brought up this load after a death does
    // not also open or trigger something on arrival.
    if (!demoplayback && !demorecording && !netgame && gp_death_use_action == 1)
    {
        console->use_down = 1;
    }
    return true;
}
