// Cheat codes of the Mirel engine: a table of 62 rows, each a typed
// sequence (some followed by one or two parameter characters) matched by
// the shared matcher, and the effect it has on the console player or the
// game, confirmed by a player message. Outside the version, position and
// map-reveal codes nothing reacts in network games or while a demo is
// recorded or played back (the warp also works during playback).
// Depends on: the shared cheat matcher, the player records and the game
// tables, map objects and the thinker list, the map information, the game
// flow and demo state, the message slot, game sound, the status bar.

#include <cstdio>

#include "am_map.h"
#include "ct_message.h"
#include "d_loop.h"
#include "d_net.h"
#include "d_think.h"
#include "g_demo.h"
#include "g_game.h"
#include "i_video.h"
#include "info.h"
#include "m_cheat.h"
#include "p_acs.h"
#include "p_mapinfo.h"
#include "p_mobj.h"
#include "p_pspr.h"
#include "p_morph.h"
#include "p_tick.h"
#include "p_world.h"
#include "tables.h"
#include "s_sound.h"
#include "sounds.h"
#include "sb_bar.h"
#include "w_wad.h"

// Every key of a level goes through SB_CheatResponder, which offers it to each row of the Cheats
// table; a row that completes calls its handler with the console player and the row itself, so the
// handler can read the characters typed after the word. Handlers test first whether cheating is
// allowed, then change the player record, the body or the game's globals, set a message and
// shorten the input hold. Level changes are only requested through gameaction or the demo
// variables. Rows keep their matching progress between keys, and a second scan after the handlers
// renews the hold while a code still waits for characters.
struct cheat_t;
using cheat_func_t = void (*)(player_t *player, cheat_t *cheat);

// One row of the table. Several rows may share a handler under different words, and several may
// share a word with different parameter counts.
struct cheat_t
{
    // Called with its own row, because the handler finds the typed parameter characters in that
    // row's seq.
    cheat_func_t func;
    // The word together with its matching progress, which changes with every key; this is why the
    // table is not const and why rows advance independently of each other.
    cheatseq_t seq;
};

// Sound of a completed code.
static constexpr int CHEAT_SOUND = 36;
// Tics the game ignores input while a code is being typed.
static constexpr int CHEAT_HOLD_TICS = 70;

// ---- Conditions and helpers ----

// Effects are off in network games and demo recording or playback.
static bool Blocked()
{
    // Each of these cases depends on every machine, or the recording, seeing the same game; a
    // change made on one side only would put them out of step.
    return netgame || demorecording || demoplayback;
}

static void Hold(player_t *player, int tics)
{
    // Overwrites whatever hold is running instead of adding to it. The word "qv" sets 70 tics, and
    // completing "qvzur" cuts that to 1, so the player gets control back at once.
    player->cheat_hold_tics = tics;
}

static void Message(player_t *player, const char *text)
{
    CT_SetMessage(player, text);
}

static void ToggleBit(player_t *player, int32_t bit, const char *on, const char *off)
{
    // The bit is flipped first and the text chosen from the result, so the message tells the new
    // state.
    player->cheats ^= bit;
    Message(player, (player->cheats & bit) ? on : off);
    Hold(player, 1);
}

// ---- Effects ----

static void CheatWaitFunc(player_t *player, cheat_t *)
{
    Hold(player, CHEAT_HOLD_TICS);
}

// Brings a dead player back where the body lies: a new body facing the old
// angle to the nearest 45 degrees, a teleport fog ahead of it, full health.
static void Resurrect(player_t *player)
{
    // The old body stays in the map and is still needed for the fog's position after the new one
    // exists, so its pointer is kept before player->mo changes.
    mobj_t *old = player->mo;
    // The slot number is the record's distance from the start of players, so the pointer must lead
    // into that array.
    const int player_number = static_cast<int>(player - players);
    mapthing_t spot{};
    // A map spot holds whole map units, so the fraction of the body's position is dropped.
    spot.x = static_cast<int16_t>(old->x >> FRACBITS);
    spot.y = static_cast<int16_t>(old->y >> FRACBITS);
    // Half of a 45-degree step is added before dividing, which rounds to the nearest step: 60
    // degrees becomes 82.5, one whole step, so 45. At 350 degrees the unsigned sum wraps to 12.5,
    // which gives 0.
    spot.angle = static_cast<int16_t>(((old->angle + ANG45 / 2) / ANG45) * 45 % 360);
    // Player start spots are numbered from 1, slots from 0.
    spot.type = static_cast<int16_t>(player_number + 1);
    const angle_t angle = old->angle;
    const fixed_t z = old->z;
    // Cut the corpse loose before spawning, so that two bodies never claim the same player.
    old->player = nullptr;
    P_SpawnPlayer(&spot);
    if (player->mo == old)
    {
        return;  // the slot is not in the game: nothing was spawned
    }
    const unsigned fine = angle >> ANGLETOFINESHIFT;
    // The fog stands 20 units ahead along the unrounded angle and 32 units above the height of the
    // old body.
    mobj_t *fog = P_SpawnMobj(old->x + 20 * finecosine[fine], old->y + 20 * finesine[fine], z + 32 * FRACUNIT,
                              MT_TFOG);
    S_StartSound(fog, sfx_Teleport);
    // Health is kept both in the player record and in the body, and the two have to be set
    // together.
    player->health = player->mo->health = 100;
    player->look_dir = player->look_dir_fine = 0;
}

static void CheatGodFunc(player_t *player, cheat_t *)
{
    if (Blocked())
    {
        return;
    }
    // Reviving comes before the flip below, which happens in either case: a player who died with
    // the mode on is brought back and has it switched off.
    if (player->player_state == PST_DEAD && player->mo != nullptr)
    {
        Resurrect(player);
    }
    player->cheats ^= CF_GODMODE;
    Message(player, (player->cheats & CF_GODMODE) ? "GOD MODE ON" : "GOD MODE OFF");
    // Forces the whole bar to be drawn again, since the mode changes what it shows.
    SB_state = -1;
    Hold(player, 1);
}

static void CheatNoClipFunc(player_t *player, cheat_t *)
{
    if (!Blocked())
    {
        ToggleBit(player, CF_NOCLIP, "NO CLIPPING ON", "NO CLIPPING OFF");
    }
}

static void GiveWeapons(player_t *player)
{
    // The class picks a row of ArmorIncrement, so a number outside the table falls back to the
    // fighter's row.
    const int cls = player->player_class >= 0 && player->player_class < NUMCLASSES
                        ? player->player_class
                        : PCLASS_FIGHTER;
    for (int i = 0; i < NUMARMOR; ++i)
    {
        // Assigned, not added, so typing the code again does not pile up armour.
        player->armor_points[i] = ArmorIncrement[cls][i];
    }
    for (int i = 0; i < NUMWEAPONS; ++i)
    {
        player->weapon_owned[i] = 1;
    }
    for (int i = 0; i < NUMMANA; ++i)
    {
        player->mana[i] = 200;
    }
    player->pieces = 7;
}

static void CheatWeaponsFunc(player_t *player, cheat_t *)
{
    if (Blocked())
    {
        return;
    }
    GiveWeapons(player);
    Message(player, "ALL WEAPONS");
    Hold(player, 1);
}

static void CheatWeaponsKeysFunc(player_t *player, cheat_t *)
{
    if (Blocked())
    {
        return;
    }
    GiveWeapons(player);
    // One bit per key: for three keys, 1 << 3 is 8, and 8 - 1 is 7, which has the three lowest
    // bits set.
    player->keys = (1 << NUMKEYS) - 1;
    Message(player, "ALL WEAPONS AND KEYS");
    Hold(player, 1);
}

static void CheatHealthFunc(player_t *player, cheat_t *)
{
    if (Blocked())
    {
        return;
    }
    // A morphed player gets 30 as full health instead of 100.
    const int health = player->morph_tics ? 30 : 100;
    player->health = health;
    if (player->mo != nullptr)
    {
        player->mo->health = health;
    }
    Message(player, "FULL HEALTH");
    Hold(player, 1);
}

static void CheatKeysFunc(player_t *player, cheat_t *)
{
    if (Blocked())
    {
        return;
    }
    player->keys = (1 << NUMKEYS) - 1;
    Message(player, "ALL KEYS");
    Hold(player, 1);
}

// One artifact by the inventory rule: a held type counts up to 25; a new
// usable type gets a slot before the first puzzle item, a new puzzle item
// one at the end.
static void GiveArtifact(player_t *player, int type)
{
    // Look for the type among the used slots; ending at inventory_slots means that it is not held
    // yet.
    int slot = 0;
    while (slot < player->inventory_slots && player->inventory[slot].type != type)
    {
        ++slot;
    }
    if (slot < player->inventory_slots)
    {
        // A full stack leaves before the total at the end is raised, so artifact_count grows only
        // when something was really given.
        if (player->inventory[slot].count >= 25)
        {
            return;
        }
        ++player->inventory[slot].count;
    }
    else
    {
        // A new type needs a free slot; without one nothing changes.
        if (player->inventory_slots >= NUMINVENTORYSLOTS)
        {
            return;
        }
        // Puzzle items keep this slot, one past the last used one. For usable types the search
        // below replaces it, and ends at the same place when no puzzle item is held.
        slot = player->inventory_slots;
        if (type < ARTI_FIRSTPUZZITEM)
        {
            for (slot = 0; slot < player->inventory_slots; ++slot)
            {
                if (player->inventory[slot].type >= ARTI_FIRSTPUZZITEM)
                {
                    break;
                }
            }
            // Shift from the end downwards so that no entry is overwritten before it is copied.
            // With two usable types and one puzzle item, a new usable type finds slot 2, entry 2
            // moves to 3, and the new one lands in 2.
            for (int i = player->inventory_slots; i > slot; --i)
            {
                player->inventory[i] = player->inventory[i - 1];
            }
        }
        player->inventory[slot] = {type, 1};
        ++player->inventory_slots;
        // The cursor belongs to the console player alone. An entry put in at or before it pushes
        // the selected artifact one slot on, so the cursor moves along to stay on the same
        // artifact.
        if (player == &players[consoleplayer] && slot <= inv_ptr && player->inventory_slots > 1 &&
            inv_ptr + 1 < player->inventory_slots)
        {
            ++inv_ptr;
            // curpos is the place within the visible part of the inventory and stops at 6, while
            // inv_ptr goes on through the whole list.
            if (curpos < 6)
            {
                ++curpos;
            }
        }
    }
    // Only the very first artifact becomes the ready one; a later gift leaves the player's choice
    // alone. Type 0 stands for no artifact.
    if (player->ready_artifact == 0 && player->artifact_count == 0)
    {
        player->ready_artifact = type;
    }
    ++player->artifact_count;
}

static void CheatArtifactsFunc(player_t *player, cheat_t *)
{
    if (Blocked())
    {
        return;
    }
    // Types start at 1 because 0 means none. Going through GiveArtifact 25 times fills a new
    // stack, and for a stack already begun the surplus calls do nothing.
    for (int type = 1; type < ARTI_FIRSTPUZZITEM; ++type)
    {
        for (int n = 0; n < 25; ++n)
        {
            GiveArtifact(player, type);
        }
    }
    Message(player, "ALL ARTIFACTS");
    Hold(player, 1);
}

static void CheatPuzzleFunc(player_t *player, cheat_t *)
{
    if (Blocked())
    {
        return;
    }
    for (int type = ARTI_FIRSTPUZZITEM; type < NUMARTIFACTS; ++type)
    {
        // One of each per typing, so repeating the code raises the counts by one until
        // GiveArtifact's limit.
        GiveArtifact(player, type);
    }
    Message(player, "ALL ARTIFACTS");
    Hold(player, 1);
}

static bool Digit(char c)
{
    // The parameter characters are raw keys and may be anything, hence this test before they are
    // turned into a number.
    return c >= '0' && c <= '9';
}

static void CheatWarpFunc(player_t *player, cheat_t *cheat)
{
    // Blocked() is not used here because it would also refuse demo playback, which has its own
    // branch further down.
    if (netgame || demorecording)
    {
        return;
    }
    const char *p = cheat->seq.parameter_buf;
    if (!Digit(p[0]) || !Digit(p[1]))
    {
        Message(player, "BAD INPUT");
        return;
    }
    // The typed number is the one map information assigns for warping, not the internal map
    // number; "07" gives 0 * 10 + 7 = 7, which is then translated.
    const int map = P_TranslateMap((p[0] - '0') * 10 + (p[1] - '0'));
    if (map == -1)
    {
        Message(player, "CAN'T FIND MAP");
        return;
    }
    if (map == gamemap)
    {
        Message(player, "BAD INPUT");
        return;
    }
    char name[9];
    // Map information can know a map for which the data has no lump, so the lump is looked up
    // before anything is started. The buffer fits an eight-character lump name and its end mark.
    snprintf(name, sizeof(name), "MAP%02d", map);
    if (W_CheckNumForName(name) == -1)
    {
        Message(player, "CAN'T FIND MAP");
        return;
    }
    Message(player, "LEVEL WARP");
    Hold(player, 1);
    if (demoplayback)
    {
        // Playback runs without drawing up to the target; a target already
        // passed needs the demo from its start.
        demowarp = map;
        // Drawing and tic pacing are switched off together, so that playback reaches the target
        // map as fast as it can.
        nodrawers = 1;
        singletics = 1;
        if (gamemap >= map)
        {
            G_DoPlayDemo();
        }
        return;
    }
    // Only a request: the level changes when the game loop handles gameaction, not inside this
    // key's processing.
    gameaction = ga_leavemap;
    LeaveMap = map;
    LeavePosition = 0;
}

static void CheatPigFunc(player_t *player, cheat_t *)
{
    if (Blocked())
    {
        return;
    }
    // The same code works both ways: a morphed player is turned back, any other is morphed unless
    // invulnerable.
    if (player->morph_tics)
    {
        P_UndoPlayerMorph(player);
    }
    else if (!player->powers[pw_invulnerability])
    {
        P_MorphPlayer(player);
    }
    Message(player, "SQUEAL!!");
    Hold(player, 1);
}

int SB_KillMonsters()
{
    int count = 0;
    // The thinker list is a ring with thinkercap as its head, so the walk ends on coming back to
    // it.
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        // The list also holds thinkers that are no map objects. The function pointer is what tells
        // them apart, and it must be tested before the cast.
        if (t->function != P_MobjThinker)
        {
            continue;
        }
        mobj_t *mo = reinterpret_cast<mobj_t *>(t);
        // The health test leaves corpses out, both from the damage and from the count.
        if ((mo->flags & MF_COUNTKILL) && mo->health > 0)
        {
            // These flags would keep the damage from taking effect, so they are changed before
            // P_DamageMobj is called.
            mo->flags2 &= ~(MF2_UNSHOOTABLE | MF2_INVULNERABLE);
            mo->flags |= MF_SHOOTABLE;
            P_DamageMobj(mo, nullptr, nullptr, 10000);
            ++count;
        }
    }
    return count;
}

static void CheatMassacreFunc(player_t *player, cheat_t *)
{
    if (Blocked())
    {
        return;
    }
    char text[40];
    // The killing happens here, while the argument for the text is worked out.
    snprintf(text, sizeof(text), "%d MONSTERS KILLED\n", SB_KillMonsters());
    Message(player, text);
    Hold(player, 1);
}

static void CheatClassPromptFunc(player_t *player, cheat_t *)
{
    if (!Blocked())
    {
        // This row has the same word as the CheatClassFunc row but no parameter, so it completes
        // with the word's last letter; the next key then completes the other row.
        Message(player, "ENTER NEW PLAYER CLASS (0 - 2)");
    }
}

// The body takes the class's player type, its translation by player
// number and its spawn state; all armour is lost; the weapon drops out
// of sight and the class's first weapon comes up.
static void ChangeClass(player_t *player, int cls)
{
    static constexpr int32_t body[NUMCLASSES_PLAYABLE] = {MT_PLAYER_FIGHTER, MT_PLAYER_CLERIC,
                                                          MT_PLAYER_MAGE};
    const int number = static_cast<int>(player - players);
    // The class is stored in the player record and in PlayerClass, and both must agree. They are
    // set first because the steps below, SB_SetClassData among them, are about the new class.
    player->player_class = cls;
    PlayerClass[number] = static_cast<playerclass_t>(cls);
    for (fixed_t &armor : player->armor_points)
    {
        armor = 0;
    }
    mobj_t *mo = player->mo;
    // Only a living player's body is changed; a corpse keeps its type and state.
    if (player->player_state == PST_LIVE && mo != nullptr)
    {
        // Type and info describe the same thing and have to change as a pair, since the spawn
        // state below is read through info.
        mo->type = body[cls];
        mo->info = &mobjinfo[body[cls]];
        uint32_t translation = static_cast<uint32_t>(number);
        if (cls == PCLASS_FIGHTER)
        {
            // For the fighter, numbers 0 and 2 trade places: player 0 gets translation 2, player 2
            // gets 0, and the others keep their own number.
            translation = number == 0 ? 2 : number == 2 ? 0 : number;
        }
        // Clear the old translation before putting in the new one, or the bits of both would mix;
        // the mask keeps the shifted number inside its field.
        mo->flags = (mo->flags & ~MF_TRANSLATION) | ((translation << MF_TRANSSHIFT) & MF_TRANSLATION);
        P_SetMobjState(mo, mo->info->spawn_state);
    }
    player->psprites[ps_weapon].sy = 128 * FRACUNIT;
    player->ready_weapon = 0;
    // Drops a weapon change that may still be waiting, so that it cannot replace the weapon being
    // raised.
    player->pending_weapon = WP_NOCHANGE;
    P_SetPsprite(player, ps_weapon, WeaponInfo[0][cls].upstate);
    SB_SetClassData();
    SB_state = -1;
}

static void CheatClassFunc(player_t *player, cheat_t *cheat)
{
    // A morphed player is refused because ChangeClass would replace the morphed body's type and
    // state.
    if (Blocked() || player->morph_tics)
    {
        return;
    }
    // The key '1' gives 1. Keys below '0' come out negative and those above '2' too large, and
    // both fail the range test.
    const int cls = cheat->seq.parameter_buf[0] - '0';
    if (cls < 0 || cls >= NUMCLASSES_PLAYABLE)
    {
        Message(player, "INVALID PLAYER CLASS");
        return;
    }
    ChangeClass(player, cls);
    Hold(player, 1);
}

static void CheatRestartFunc(player_t *player, cheat_t *)
{
    if (Blocked())
    {
        return;
    }
    // The new game is asked for with the present skill, episode and map, so the same level starts
    // afresh once the game loop handles gameaction.
    TempSkill = gameskill;
    TempEpisode = gameepisode;
    TempMap = gamemap;
    gameaction = ga_initnew;
    Message(player, "LEVEL WARP");
    Hold(player, 1);
}

static void CheatVersionFunc(player_t *player, cheat_t *)
{
    Message(player, "VERSION 1.1 MAR 22 1996 (JZQ)");
    Hold(player, 1);
}

static void CheatPositionFunc(player_t *player, cheat_t *)
{
    if (player->mo == nullptr)
    {
        return;
    }
    char text[80];
    // The first number is the one the warp code takes, the one in brackets the internal map
    // number. The shift rounds coordinates down, so -1.5 is shown as -2.
    snprintf(text, sizeof(text), "MAP %d (%d)  X:%5d  Y:%5d  Z:%5d", P_MapInfo(gamemap)->warpTrans,
             gamemap, player->mo->x >> FRACBITS, player->mo->y >> FRACBITS,
             player->mo->z >> FRACBITS);
    Message(player, text);
    Hold(player, 1);
}

static void CheatScriptPromptFunc(player_t *player, cheat_t *)
{
    if (!Blocked())
    {
        Message(player, "RUN WHICH SCRIPT (01-99)?");
    }
}

static void CheatScriptPromptAgainFunc(player_t *player, cheat_t *)
{
    Message(player, "RUN WHICH SCRIPT (01-99)?");
}

static void CheatScriptFunc(player_t *player, cheat_t *cheat)
{
    if (Blocked())
    {
        return;
    }
    const char *p = cheat->seq.parameter_buf;
    // "07" gives 7. "00" gives 0 and is refused, as are letters: "ab" gives 49 * 10 + 50 = 540.
    const int script = (p[0] - '0') * 10 + (p[1] - '0');
    if (script < 1 || script > 99)
    {
        return;
    }
    static const uint8_t args[3] = {0, 0, 0};
    // The message appears only when the script was really started.
    if (P_StartACS(script, 0, args, player->mo, nullptr, 0))
    {
        char text[40];
        snprintf(text, sizeof(text), "RUNNING SCRIPT %.2d", script);
        Message(player, text);
    }
    Hold(player, 1);
}

// Steps the automap's reveal level: off, every line, every line and thing.
static void CheatRevealFunc(player_t *, cheat_t *)
{
    frontu_cheating = (frontu_cheating + 1) % 3;
}

static void CheatFreezeFunc(player_t *player, cheat_t *)
{
    if (Blocked())
    {
        return;
    }
    xom_freeze = !xom_freeze;
    Message(player, xom_freeze ? "FREEZE MODE ON" : "FREEZE MODE OFF");
    Hold(player, 1);
}

static void CheatNoTargetFunc(player_t *player, cheat_t *)
{
    if (Blocked())
    {
        return;
    }
    player->cheats ^= CF_NOTARGET;
    // Clearing is needed only when the mode goes on: monsters that already chase a player would
    // otherwise keep their target.
    if (player->cheats & CF_NOTARGET)
    {
        for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
        {
            if (t->function != P_MobjThinker)
            {
                continue;
            }
            mobj_t *mo = reinterpret_cast<mobj_t *>(t);
            if (mo->target != nullptr && mo->target->player != nullptr)
            {
                mo->target = nullptr;
            }
        }
        for (int i = 0; i < numsectors; ++i)
        {
            // Sectors remember who was last heard in them, which could still wake monsters and
            // point them at the player.
            sectors[i].soundtarget = nullptr;
        }
    }
    Message(player, (player->cheats & CF_NOTARGET) ? "NOTARGET MODE ON" : "NOTARGET MODE OFF");
    Hold(player, 1);
}

static void CheatBuddhaFunc(player_t *player, cheat_t *)
{
    if (!Blocked())
    {
        ToggleBit(player, CF_BUDDHA, "BUDDHA MODE ON", "BUDDHA MODE OFF");
    }
}

// ---- The table ----

static cheat_t Cheats[] = {
    {CheatWaitFunc, cht_Define("qv", 0)},
    {CheatGodFunc, cht_Define("qvzur", 0)},
    {CheatGodFunc, cht_Define("lomarit", 0)},
    {CheatGodFunc, cht_Define("ruvex", 0)},
    {CheatGodFunc, cht_Define("uvrant", 0)},
    {CheatNoClipFunc, cht_Define("qvmurt", 0)},
    {CheatNoClipFunc, cht_Define("qvronkelaw", 0)},
    {CheatNoClipFunc, cht_Define("pondo", 0)},
    {CheatNoClipFunc, cht_Define("viltra", 0)},
    {CheatNoClipFunc, cht_Define("dalivero", 0)},
    {CheatWeaponsFunc, cht_Define("qvlo", 0)},
    {CheatWeaponsFunc, cht_Define("gesku", 0)},
    {CheatWeaponsFunc, cht_Define("zyq", 0)},
    {CheatWeaponsFunc, cht_Define("sopumeltra", 0)},
    {CheatWeaponsKeysFunc, cht_Define("qvwex", 0)},
    {CheatHealthFunc, cht_Define("wedlu", 0)},
    {CheatHealthFunc, cht_Define("hosvari", 0)},
    {CheatHealthFunc, cht_Define("kalvet", 0)},
    {CheatKeysFunc, cht_Define("qvsy", 0)},
    {CheatKeysFunc, cht_Define("qaph", 0)},
    {CheatKeysFunc, cht_Define("farbuntel", 0)},
    {CheatKeysFunc, cht_Define("tesgralovinu", 0)},
    {CheatArtifactsFunc, cht_Define("qesmoru", 0)},
    {CheatArtifactsFunc, cht_Define("omquist", 0)},
    {CheatPuzzleFunc, cht_Define("pavindor", 0)},
    {CheatPuzzleFunc, cht_Define("yelzak", 0)},
    {CheatWarpFunc, cht_Define("qvhowa", 2)},
    {CheatWarpFunc, cht_Define("turbol", 2)},
    {CheatWarpFunc, cht_Define("moxen", 2)},
    {CheatWarpFunc, cht_Define("vaskorunde", 2)},
    {CheatPigFunc, cht_Define("yarvelimpostre", 0)},
    {CheatPigFunc, cht_Define("quorsantile", 0)},
    {CheatPigFunc, cht_Define("tralmopik", 0)},
    {CheatMassacreFunc, cht_Define("zorpa", 0)},
    {CheatMassacreFunc, cht_Define("brunda", 0)},
    {CheatMassacreFunc, cht_Define("bilduvan", 0)},
    {CheatMassacreFunc, cht_Define("nemsolp", 0)},
    {CheatMassacreFunc, cht_Define("nobrel", 0)},
    {CheatClassPromptFunc, cht_Define("prenkalovist", 0)},
    {CheatClassFunc, cht_Define("prenkalovist", 1)},
    {CheatClassPromptFunc, cht_Define("usker", 0)},
    {CheatClassFunc, cht_Define("usker", 1)},
    {CheatRestartFunc, cht_Define("wuzl", 0)},
    {CheatVersionFunc, cht_Define("garblen", 0)},
    {CheatVersionFunc, cht_Define("tuvaski", 0)},
    {CheatVersionFunc, cht_Define("zindelhofa", 0)},
    {CheatPositionFunc, cht_Define("qvtelix", 0)},
    {CheatPositionFunc, cht_Define("ploxa", 0)},
    {CheatPositionFunc, cht_Define("relvanko", 0)},
    {CheatScriptPromptFunc, cht_Define("zant", 0)},
    {CheatScriptPromptAgainFunc, cht_Define("zant", 1)},
    {CheatScriptFunc, cht_Define("zant", 2)},
    {CheatScriptPromptFunc, cht_Define("fostrelik", 0)},
    {CheatScriptPromptAgainFunc, cht_Define("fostrelik", 1)},
    {CheatScriptFunc, cht_Define("fostrelik", 2)},
    {CheatRevealFunc, cht_Define("qvgo", 0)},
    {CheatRevealFunc, cht_Define("sewdil", 0)},
    {CheatRevealFunc, cht_Define("frontu", 0)},
    {CheatRevealFunc, cht_Define("holmig", 0)},
    {CheatFreezeFunc, cht_Define("plovit", 0)},
    {CheatNoTargetFunc, cht_Define("sumbrave", 0)},
    {CheatBuddhaFunc, cht_Define("kelvon", 0)},
};
// The order of rows matters as well as their number: SB_CheatResponder reports a key as consumed
// only for the last row, so a row added at the end takes over that role.
static_assert(sizeof(Cheats) / sizeof(Cheats[0]) == 62);

// ---- Matcher ----

static void WarpHint(player_t *player)
{
    char text[40];
    const int next = P_GetMapNextMap(gamemap);
    // A next map numbered below 2 is left out, and only the current one is named. Both are given
    // as warpTrans, the numbers the warp code expects.
    if (next >= 2)
    {
        snprintf(text, sizeof(text), "CURRENT: MAP%02d, NEXT: MAP%02d", P_MapInfo(gamemap)->warpTrans,
                 P_MapInfo(next)->warpTrans);
    }
    else
    {
        snprintf(text, sizeof(text), "CURRENT: MAP%02d", P_MapInfo(gamemap)->warpTrans);
    }
    Message(player, text);
}

bool SB_CheatResponder(uint8_t key)
{
    player_t *player = &players[consoleplayer];
    bool consumed = false;
    constexpr int count = sizeof(Cheats) / sizeof(Cheats[0]);
    // No early exit: each row must see each key, because words overlap. "qv" completes on the way
    // to "qvzur", and "zant" stands in three rows that wait for 0, 1 and 2 characters.
    for (int i = 0; i < count; ++i)
    {
        cheat_t *cheat = &Cheats[i];
        if (cht_CheckCheat(&cheat->seq, key))
        {
            cheat->func(player, cheat);
            // The wait row only marks the beginning of longer codes, so it stays silent.
            if (cheat->func != CheatWaitFunc)
            {
                S_StartSound(nullptr, CHEAT_SOUND);
            }
            // Set anew by each completed row. As the last row is visited last, its result is the
            // one that stands.
            consumed = i == count - 1;
        }
        else if (cheat->func == CheatWarpFunc && !netgame && !demorecording &&
                 cheat->seq.chars_read == cheat->seq.sequence_len &&
                 cheat->seq.param_chars_read < cheat->seq.parameter_chars)
        {
            // The warp word is complete but digits are still owed, so the player is shown which
            // numbers can be typed.
            WarpHint(player);
        }
    }
    // Runs after the handlers on purpose: a handler may just have cut the hold to 1 tic, while
    // another row still waits for its characters and needs the full time.
    if (!netgame && !demorecording)
    {
        for (const cheat_t &cheat : Cheats)
        {
            if (cheat.seq.parameter_chars > 0 && cheat.seq.chars_read == cheat.seq.sequence_len &&
                cheat.seq.param_chars_read < cheat.seq.parameter_chars)
            {
                Hold(player, CHEAT_HOLD_TICS);
                // One waiting row is enough, as the hold is the same for all.
                break;
            }
        }
    }
    return consumed;
}
