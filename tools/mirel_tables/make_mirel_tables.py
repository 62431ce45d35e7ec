#!/usr/bin/env python3
# Writes the Mirel game tables as C++: the enums and records of info.h, the
# state table, the thing-type table and the sprite names. The tables are
# laid out here and checked against every fixed number before anything is
# written; run it from the repository root after changing a sequence:
#
#   python3 tools/mirel_tables/make_mirel_tables.py src/mirel/actors
#
# Editor numbers that the layout does not fix are handed out in type order
# from the free numbers, starting at 5.

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import tablegen  # noqa: E402
import states_items  # noqa: E402
import states_weapons  # noqa: E402
import states_monsters  # noqa: E402
import thing_types as types  # noqa: E402

NUMSTATES = 2846
NUMTYPES = 398

FLAGS = {
    "SPECIAL": 0x1, "SOLID": 0x2, "SHOOTABLE": 0x4, "NOSECTOR": 0x8, "NOBLOCKMAP": 0x10,
    "AMBUSH": 0x20, "JUSTHIT": 0x40, "JUSTATTACKED": 0x80, "SPAWNCEILING": 0x100,
    "NOGRAVITY": 0x200, "DROPOFF": 0x400, "PICKUP": 0x800, "NOCLIP": 0x1000, "FLOAT": 0x4000,
    "MISSILE": 0x10000, "ALTTRANSLUCENT": 0x20000, "SHADOW": 0x40000, "NOBLOOD": 0x80000,
    "CORPSE": 0x100000, "INFLOAT": 0x200000, "COUNTKILL": 0x400000, "FROZENCORPSE": 0x800000,
    "SKULLFLY": 0x1000000, "NOTDMATCH": 0x2000000, "GLOWSPRITE": 0x40000000,
    "MIRRORABLE": 0x80000000,
}
FLAGS2 = {
    "LOWGRAVITY": 0x1, "WINDPUSHED": 0x2, "FLOORBOUNCE": 0x4, "BLASTED": 0x8, "FLY": 0x10,
    "FLOORCLIP": 0x20, "SPAWNFLOAT": 0x40, "NOTELEPORT": 0x80, "RIPPER": 0x100, "PUSHABLE": 0x200,
    "SLIDE": 0x400, "ONMOBJ": 0x800, "PASSMOBJ": 0x1000, "CANNOTPUSH": 0x2000, "DROPPED": 0x4000,
    "BOSS": 0x8000, "FIREDAMAGE": 0x10000, "NODAMAGETHRUST": 0x20000, "TELEFRAG": 0x40000,
    "FLOATBOB": 0x80000, "DONTDRAW": 0x100000, "IMPACTLINES": 0x200000, "PUSHLINES": 0x400000,
    "MONSTERCROSS": 0x800000, "MISSILECROSS": 0x1000000, "KEEPFLOORPIC": 0x2000000,
    "UNSHOOTABLE": 0x4000000, "INVULNERABLE": 0x8000000, "DORMANT": 0x10000000,
    "ICEDAMAGE": 0x20000000, "SEEKER": 0x40000000, "REFLECTIVE": 0x80000000,
}

# Editor numbers a map thing may not take: player starts, deathmatch starts,
# polyobject spots, sound-sequence spots and the starts of players 5 to 8.
RESERVED = {1, 2, 3, 4, 11, 3000, 3001, 3002} | set(range(1400, 1410)) | set(range(9100, 9104))

# Sound tag names by row, in the order of the game's sound table.
SOUNDS = """None PlayerFighterNormalDeath PlayerFighterCrazyDeath PlayerFighterExtreme1Death
PlayerFighterExtreme2Death PlayerFighterExtreme3Death PlayerFighterBurnDeath PlayerClericNormalDeath
PlayerClericCrazyDeath PlayerClericExtreme1Death PlayerClericExtreme2Death PlayerClericExtreme3Death
PlayerClericBurnDeath PlayerMageNormalDeath PlayerMageCrazyDeath PlayerMageExtreme1Death
PlayerMageExtreme2Death PlayerMageExtreme3Death PlayerMageBurnDeath PlayerFighterPain PlayerClericPain
PlayerMagePain PlayerFighterGrunt PlayerClericGrunt PlayerMageGrunt PlayerLand PlayerPoisonCough
PlayerFighterFallingScream PlayerClericFallingScream PlayerMageFallingScream PlayerFallingSplat
PlayerFighterFailedUse PlayerClericFailedUse PlayerMageFailedUse PlatformStart PlatformStartMetal
PlatformStop StoneMove MetalMove DoorOpen DoorLocked DoorOpenMetal DoorCloseMetal DoorCloseLight
DoorCloseHeavy DoorCreak PickupWeapon PickupArtifact PickupKey PickupItem PickupPiece WeaponBuild
UseArtifact BlastRadius Teleport ThunderCrash FighterPunchMiss FighterPunchHitThing FighterPunchHitWall
FighterGrunt FighterAxeHitThing FighterHammerMiss FighterHammerHitThing FighterHammerHitWall
FighterHammerContinuous FighterHammerExplode FighterSwordFire FighterSwordExplode ClericCStaffFire
ClericCStaffExplode ClericCStaffHitThing ClericFlameFire ClericFlameExplode ClericFlameCircle
MageWandFire MageLightningFire MageLightningZap MageLightningContinuous MageLightningReady
MageShardsFire MageShardsExplode MageStaffFire MageStaffExplode Switch1 Switch2 SerpentSight
SerpentActive SerpentPain SerpentAttack SerpentMeleeHit SerpentDeath SerpentBirth SerpentFXContinuous
SerpentFXHit PotteryExplode Drip CentaurSight CentaurActive CentaurPain CentaurAttack CentaurDeath
CentaurLeaderAttack CentaurMissileExplode Wind BishopSight BishopActive BishopPain BishopAttack
BishopDeath BishopMissileExplode BishopBlur DemonSight DemonActive DemonPain DemonAttack
DemonMissileFire DemonMissileExplode DemonDeath WraithSight WraithActive WraithPain WraithAttack
WraithMissileFire WraithMissileExplode WraithDeath PigActive1 PigActive2 PigPain PigAttack PigDeath
MaulatorSight MaulatorActive MaulatorPain MaulatorHamSwing MaulatorHamHit MaulatorMissileHit
MaulatorDeath FreezeDeath FreezeShatter EttinSight EttinActive EttinPain EttinAttack EttinDeath
FireDemonSpawn FireDemonActive FireDemonPain FireDemonAttack FireDemonMissileHit FireDemonDeath
IceGuySight IceGuyActive IceGuyAttack IceGuyMissileExplode SorcererSight SorcererActive
SorcererPain SorcererSpellCast SorcererBallWoosh SorcererDeathScream SorcererBishopSpawn
SorcererBallPop SorcererBallBounce SorcererBallExplode SorcererBigBallExplode SorcererHeadScream
DragonSight DragonActive DragonWingflap DragonAttack DragonPain DragonDeath DragonFireballExplode
KoraxSight KoraxActive KoraxPain KoraxAttack KoraxCommand KoraxDeath KoraxStep ThrustSpikeRaise
ThrustSpikeLower GlassShatter FlechetteBounce FlechetteExplode LavaMove WaterMove IceStartMove
EarthStartMove WaterSplash LavaSizzle SludgeGloop HolySymbolFire SpiritActive SpiritAttack SpiritDie
ValveTurn RopePull FlyBuzz Ignite PuzzleSuccess PuzzleFailFighter PuzzleFailCleric PuzzleFailMage
Earthquake BellRing TreeBreak TreeExplode SuitofArmorBreak PoisonShroomPain PoisonShroomDeath
Ambient1 Ambient2 Ambient3 Ambient4 Ambient5 Ambient6 Ambient7 Ambient8 Ambient9 Ambient10 Ambient11
Ambient12 Ambient13 Ambient14 Ambient15 StartupTick SwitchOtherLevel Respawn KoraxVoiceGreetings
KoraxVoiceReady KoraxVoiceBlood KoraxVoiceGame KoraxVoiceBoard KoraxVoiceWorship KoraxVoiceMaybe
KoraxVoiceStrong KoraxVoiceFace BatScream Chat MenuMove ClockTick Fireball PuppyBeat
MysticIncant""".split()
assert len(SOUNDS) == 245


def build_states():
    states_items.build()
    states_items.build2()
    states_weapons.build()
    states_monsters.build()
    tablegen.resolve()
    st = tablegen.states
    if len(st) != NUMSTATES:
        raise SystemExit(f"{len(st)} states, not {NUMSTATES}")
    return st


def allocate_editor_numbers(rows):
    used = {r["ed"] for r in rows.values() if isinstance(r["ed"], int) and r["ed"] > 0}
    clash = used & RESERVED
    if clash:
        raise SystemExit(f"editor numbers {clash} are reserved")
    n = 5
    for i in range(NUMTYPES):
        r = rows[i]
        if r["ed"] != types.AUTO:
            continue
        while n in used or n in RESERVED:
            n += 1
        r["ed"] = n
        used.add(n)
    eds = [r["ed"] for r in rows.values() if r["ed"] != -1]
    dupes = {e for e in eds if eds.count(e) > 1}
    if dupes:
        raise SystemExit(f"editor numbers used twice: {sorted(dupes)}")


def flag_expr(text, table, prefix):
    if not text:
        return "0"
    parts = text.split()
    for p in parts:
        if p not in table:
            raise SystemExit(f"unknown flag {prefix}{p}")
    return " | ".join(f"{prefix}{p}" for p in dict.fromkeys(parts))


def units(v):
    if v is None or v == 0:
        return "0"
    return f"{v} * FRACUNIT"


def speed_expr(v):
    if v is None or v == 0:
        return "0"
    if isinstance(v, str):
        assert v.startswith("f")
        return f"{v[1:]} * FRACUNIT"
    return str(v)


def sound_expr(name):
    if not name:
        return "sfx_None"
    if name not in SOUNDS:
        raise SystemExit(f"unknown sound {name}")
    return f"sfx_{name}"


def state_expr(name):
    if not name:
        return "S_NULL"
    if name not in tablegen.names and name.endswith("1") and name[:-1] in tablegen.names:
        name = name[:-1]  # a one-state sequence has no number
    if name not in tablegen.names:
        raise SystemExit(f"unknown state {name}")
    return tablegen.states[tablegen.names[name]]["name"]


HEADER_RECORDS = """\
// The Mirel game tables: the animation states that map objects and weapon
// sprites run through, the thing types and the sprite names, addressed by
// the numbers below. The tables are initialised data, fixed at build time
// (info_states.cpp, info_mobjinfo.cpp, info_sprites.cpp); the numbers are
// the ones maps, scripts, saves and recorded games use.
// Depends on: fixed point.
// The enums and tables are written by tools/mirel_tables/make_mirel_tables.py.
#pragma once

#include <cstdint>

#include "m_fixed.h"

struct mobj_t;
struct player_t;
struct pspdef_t;

// Every state action has this signature: a map-object action receives the
// object and two nulls, a weapon-sprite action no object, the player and
// its sprite slot.
using actionf_t = void (*)(mobj_t *actor, player_t *player, pspdef_t *psp);

// Frame bits: bit 15 draws the frame full bright.
constexpr int32_t FF_FULLBRIGHT = 0x8000;
constexpr int32_t FF_FRAMEMASK = 0x7FFF;

struct state_t
{
    int32_t sprite;      // row of sprnames
    int32_t frame;       // FF_FULLBRIGHT | frame number
    int32_t tics;        // -1: forever
    actionf_t action;    // run when the state is entered; null: none
    int32_t next_state;  // entered when the tics run out; 0 removes the object
    int32_t misc1;       // weapon sprites: the new x offset in whole units, 0 none
    int32_t misc2;       // weapon sprites: the new y offset in whole units, 0 none
};

// One thing type. Sound columns are rows of the sound table, state columns
// rows of states; speed is units per step for walkers and fixed point for
// missiles. Columns a row leaves out are 0.
struct mobjinfo_t
{
    int32_t editor_number = 0;  // THINGS type that places it; -1 never placed
    int32_t spawn_state = 0;
    int32_t spawn_health = 0;
    int32_t see_state = 0;
    int32_t see_sound = 0;
    int32_t reaction_time = 0;
    int32_t attack_sound = 0;
    int32_t pain_state = 0;
    int32_t pain_chance = 0;  // 0..256
    int32_t pain_sound = 0;
    int32_t melee_state = 0;
    int32_t missile_state = 0;
    int32_t crash_state = 0;
    int32_t death_state = 0;
    int32_t xdeath_state = 0;
    int32_t death_sound = 0;
    int32_t speed = 0;
    fixed_t radius = 0;
    fixed_t height = 0;
    int32_t mass = 0;
    int32_t damage = 0;
    int32_t active_sound = 0;
    uint32_t flags = 0;   // MF_*
    uint32_t flags2 = 0;  // MF2_*
};
"""


def write_header(path, st, rows):
    out = [HEADER_RECORDS]
    out.append("// ---- Sprites ----\n\nenum spritenum_t : int32_t\n{")
    line = "   "
    for s in tablegen.SPRITES:
        item = f" SPR_{s},"
        if len(line) + len(item) > 100:
            out.append(line)
            line = "   "
        line += item
    out.append(line)
    out.append("    NUMSPRITES\n};\n")
    out.append("// ---- States ----\n\nenum statenum_t : int32_t\n{")
    for i, s in enumerate(st):
        out.append(f"    {s['name']},  // {i}")
    out.append("    NUMSTATES\n};\n")
    out.append("// ---- Thing types ----\n\nenum mobjtype_t : int32_t\n{")
    for i in range(NUMTYPES):
        out.append(f"    {rows[i]['name']},  // {i}")
    out.append("    NUMMOBJTYPES\n};\n")
    out.append("""\
static_assert(NUMSPRITES == 300);
static_assert(NUMSTATES == 2846);
static_assert(NUMMOBJTYPES == 398);

extern const state_t states[NUMSTATES];
extern const mobjinfo_t mobjinfo[NUMMOBJTYPES];
// The four-letter sprite names, then a null entry.
extern const char *const sprnames[NUMSPRITES + 1];
""")
    open(path, "w").write("\n".join(out))


def write_states(path, st):
    out = ["""\
// The animation-state table: every state's sprite, frame, duration, action
// routine and next state, with the weapon-sprite offsets of misc1 and misc2.
// Depends on: the state, sprite and action names (info.h, p_action.h).
// Written by tools/mirel_tables/make_mirel_tables.py.

#include "info.h"
#include "p_action.h"

// Fields: sprite, frame, tics, action, next state, misc1, misc2.
constexpr state_t states[NUMSTATES] = {"""]
    for i, s in enumerate(st):
        if i in tablegen.comments:
            out.append(f"    // {tablegen.comments[i]}")
        frame = f"FF_FULLBRIGHT | {s['frame']}" if s["bright"] else str(s["frame"])
        action = s["action"] or "nullptr"
        nxt = st[s["next"]]["name"]
        out.append(f"    {{SPR_{s['sprite']}, {frame}, {s['tics']}, {action}, {nxt}, {s['m1']}, {s['m2']}}},"
                   f"  // {i} {s['name']}")
    out.append("};\n")
    open(path, "w").write("\n".join(out))


def write_mobjinfo(path, rows):
    out = ["""\
// The thing-type table: for each kind of map object its editor number,
// states, sounds, size, speed and flags. Fields not named in a row are zero.
// Depends on: the state, type and sound numbers and the map-object flags.
// Written by tools/mirel_tables/make_mirel_tables.py.

#include "info.h"
#include "p_mobj.h"
#include "sounds.h"

constexpr mobjinfo_t mobjinfo[NUMMOBJTYPES] = {"""]
    for i in range(NUMTYPES):
        r = rows[i]
        fields = [
            ("editor_number", str(r["ed"])),
            ("spawn_state", state_expr(r.get("spawn"))),
            ("spawn_health", str(r.get("health") or 1000)),
            ("see_state", state_expr(r.get("see"))),
            ("see_sound", sound_expr(r.get("seesnd"))),
            ("reaction_time", str(r.get("react", 8))),
            ("attack_sound", sound_expr(r.get("atksnd"))),
            ("pain_state", state_expr(r.get("pain"))),
            ("pain_chance", str(r.get("painch") or 0)),
            ("pain_sound", sound_expr(r.get("painsnd"))),
            ("melee_state", state_expr(r.get("melee"))),
            ("missile_state", state_expr(r.get("missile"))),
            ("crash_state", state_expr(r.get("crash"))),
            ("death_state", state_expr(r.get("death"))),
            ("xdeath_state", state_expr(r.get("xdeath"))),
            ("death_sound", sound_expr(r.get("deathsnd"))),
            ("speed", speed_expr(r.get("speed"))),
            ("radius", units(r.get("radius", 20))),
            ("height", units(r.get("height", 16))),
            ("mass", str(r.get("mass") or 100)),
            ("damage", str(r.get("damage") or 0)),
            ("active_sound", sound_expr(r.get("actsnd"))),
            ("flags", flag_expr(r.get("flags"), FLAGS, "MF_")),
            ("flags2", flag_expr(r.get("flags2"), FLAGS2, "MF2_")),
        ]
        shown = []
        for name, value in fields:
            if name in ("editor_number", "spawn_state") or value not in ("0", "S_NULL", "sfx_None"):
                shown.append(f".{name} = {value}")
        out.append(f"    // {i} {r['name']}")
        text = "    {" + ", ".join(shown) + "},"
        out.append(wrap(text))
    out.append("};\n")
    open(path, "w").write("\n".join(out))


def wrap(text, width=100):
    if len(text) <= width:
        return text
    lines = []
    line = ""
    for part in text.split(", "):
        piece = part if not line else ", " + part
        if len(line) + len(piece) > width and line:
            lines.append(line + ",")
            line = "     " + part
        else:
            line += piece
    lines.append(line)
    return "\n".join(lines)


def write_sprites(path):
    out = ["""\
// The sprite names in sprite-number order, closed by a null entry.
// Depends on: the sprite numbers (info.h).
// Written by tools/mirel_tables/make_mirel_tables.py.

#include "info.h"

constexpr const char *sprnames[NUMSPRITES + 1] = {"""]
    line = "   "
    for s in tablegen.SPRITES:
        item = f' "{s}",'
        if len(line) + len(item) > 100:
            out.append(line)
            line = "   "
        line += item
    out.append(line)
    out.append("    nullptr,\n};\n")
    open(path, "w").write("\n".join(out))


def main():
    outdir = sys.argv[1] if len(sys.argv) > 1 else "src/mirel/actors"
    st = build_states()
    types.build()
    rows = types.rows
    allocate_editor_numbers(rows)
    for r in rows.values():  # every state column must resolve now
        for k in ("spawn", "see", "pain", "melee", "missile", "crash", "death", "xdeath"):
            state_expr(r.get(k))
    write_header(os.path.join(outdir, "info.h"), st, rows)
    write_states(os.path.join(outdir, "info_states.cpp"), st)
    write_mobjinfo(os.path.join(outdir, "info_mobjinfo.cpp"), rows)
    write_sprites(os.path.join(outdir, "info_sprites.cpp"))
    acts = sorted({s["action"] for s in st if s["action"]})
    print(f"{len(st)} states, {sum(1 for s in st if s['action'])} with an action, "
          f"{len(acts)} routines; {NUMTYPES} types")


if __name__ == "__main__":
    main()
