// The Mirel sample's sprites, drawn from models of balls, limbs and boxes
// (tools/sample's kit): the three classes, the pig and every monster the
// sample places, seen from eight sides in the frames they walk, attack and
// flinch in and from one side as they die or stand frozen; the weapons in
// the player's view with their swinging and casting frames; the items,
// artifacts, keys, mana, decorations, missiles and effects, each from one
// side. Every sprite name of the game's sprite table gets every frame its
// states show, so that every thing of any level can be drawn.
// Depends on: the sample's drawing kit and figures, the WAD writer.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "mirel_sample.h"
#include "sample_art.h"
#include "sample_figures.h"

namespace
{

// In sprite-number order (the game's sprite table), with one letter per
// frame A, B, ... saying what the states show in it: 'w' walking or
// standing, 'a' attacking, 'p' in pain (all three seen from eight sides),
// 'd' dying or dead, 'x' bursting, 'i' frozen, 'h' a weapon in the view,
// 'o' a thing seen from one side.
struct sprite_frames_t
{
    const char *name;
    // The length of this string is the number of frames, and a letter's position gives its frame.
    // PIGY's "wwwwddddddddi" walks in A to D, dies in E to L and is frozen in M. Past the 26th
    // frame the name continues with the ASCII characters after 'Z', starting with '['.
    const char *kinds;
};

constexpr sprite_frames_t sample_sprites[] = {
    {"MAN1", "oooooooooooooooo"}, {"ACLO", "ooooo"}, {"TLGL", "oo"}, {"FBL1", "oo"}, {"XPL1", "oooooo"},
    {"ARRW", "o"}, {"DART", "o"}, {"RIPP", "ooo"}, {"CFCF", "ooooooooooooooooooooooooo"},
    {"BLAD", "oo"}, {"SHRD", "oooooooooooooo"}, {"FFSM", "oooooo"}, {"FFLG", "ooooooo"},
    {"PTN1", "ooo"}, {"PTN2", "ooo"}, {"SOAR", "oooo"}, {"INVU", "oooo"}, {"SUMN", "o"},
    {"TSPK", "oooo"}, {"TELO", "oooo"}, {"TRNG", "oooooo"}, {"ROCK", "ooooooooo"}, {"FOGS", "ooooo"},
    {"FOGM", "ooooo"}, {"FOGL", "ooooo"}, {"SGSA", "ooooo"}, {"SGSB", "ooooo"}, {"PORK", "oooooooo"},
    {"EGGM", "ooooo"}, {"FHFX", "oooooooooooooooooooooooooo"}, {"SPHL", "oooooooooo"}, {"STWN", "oo"},
    {"GMPD", "oo"}, {"ASKU", "o"}, {"ABGM", "o"}, {"AGMR", "o"}, {"AGMG", "o"}, {"AGG2", "o"},
    {"AGMB", "o"}, {"AGB2", "o"}, {"ABK1", "o"}, {"ABK2", "o"}, {"ASK2", "o"}, {"AFWP", "o"},
    {"ACWP", "o"}, {"AMWP", "o"}, {"AGER", "oooooooo"}, {"AGR2", "oooooooo"}, {"AGR3", "oooooooo"},
    {"AGR4", "oooooooo"}, {"TRCH", "ooo"}, {"PSBG", "ooooooooo"}, {"ATLP", "ooo"}, {"THRW", "oooooooo"},
    {"SPED", "ooo"}, {"BMAN", "ooooooooooooooooo"}, {"BRAC", "oooooooo"}, {"BLST", "oooooooooooooooo"},
    {"HRAD", "oooooooooo"}, {"SPSH", "ooooooooo"}, {"LVAS", "ooooooo"}, {"SLDG", "oooo"}, {"STTW", "o"},
    {"RCK1", "o"}, {"RCK2", "o"}, {"RCK3", "o"}, {"RCK4", "o"}, {"CDLR", "oooo"}, {"TRE1", "oo"},
    {"TRDT", "ooooooooo"}, {"TRE2", "o"}, {"TRE3", "o"}, {"STM1", "o"}, {"STM2", "o"}, {"STM3", "o"},
    {"STM4", "o"}, {"MSH1", "o"}, {"MSH2", "o"}, {"MSH3", "o"}, {"MSH4", "o"}, {"MSH5", "o"},
    {"MSH6", "o"}, {"MSH7", "o"}, {"MSH8", "o"}, {"SGMP", "o"}, {"SGM1", "o"}, {"SGM2", "o"},
    {"SGM3", "o"}, {"SLC1", "o"}, {"SLC2", "o"}, {"SLC3", "o"}, {"MSS1", "o"}, {"MSS2", "o"},
    {"SWMV", "o"}, {"CPS1", "o"}, {"CPS2", "o"}, {"TMS1", "o"}, {"TMS2", "o"}, {"TMS3", "o"},
    {"TMS4", "o"}, {"TMS5", "o"}, {"TMS6", "o"}, {"TMS7", "o"}, {"CPS3", "o"}, {"STT2", "o"},
    {"STT3", "o"}, {"STT4", "o"}, {"STT5", "o"}, {"GAR1", "o"}, {"GAR2", "o"}, {"GAR3", "o"},
    {"GAR4", "o"}, {"GAR5", "o"}, {"GAR6", "o"}, {"GAR7", "o"}, {"GAR8", "o"}, {"GAR9", "o"},
    {"BNR1", "o"}, {"TRE4", "o"}, {"TRE5", "o"}, {"TRE6", "o"}, {"TRE7", "o"}, {"LOGG", "o"},
    {"ICT1", "o"}, {"ICT2", "o"}, {"ICT3", "o"}, {"ICT4", "o"}, {"ICM1", "o"}, {"ICM2", "o"},
    {"ICM3", "o"}, {"ICM4", "o"}, {"RKBL", "o"}, {"RKBS", "o"}, {"RKBK", "o"}, {"RBL1", "o"},
    {"RBL2", "o"}, {"RBL3", "o"}, {"VASE", "o"}, {"POT1", "o"}, {"POT2", "o"}, {"POT3", "o"},
    {"PBIT", "oooooooooo"}, {"CPS4", "o"}, {"CPS5", "o"}, {"CPS6", "o"}, {"CPB1", "o"}, {"CPB2", "o"},
    {"CPB3", "o"}, {"CPB4", "o"}, {"BDRP", "o"}, {"BDSH", "oooo"}, {"BDPL", "o"}, {"CNDL", "ooo"},
    {"LEF1", "ooooooo"}, {"LEF3", "oooooooooo"}, {"LEF2", "oooooooooooooooooooo"},
    {"TWTR", "ooooooooo"}, {"WLTR", "ooooooooo"}, {"BARL", "o"}, {"SHB1", "oooo"}, {"SHB2", "oooo"},
    {"BCKT", "o"}, {"SHRM", "ooooooo"}, {"FBUL", "oooooooooo"}, {"FSKL", "ooooooooo"},
    {"BRTR", "ooooooooooooo"}, {"SUIT", "ooooooooooo"}, {"BBLL", "ooooooo"}, {"CAND", "ooooo"},
    {"IRON", "o"}, {"XMAS", "ooooooooooo"}, {"CDRN", "oooooooo"}, {"CHNS", "ooooooo"}, {"TST1", "o"},
    {"TST2", "o"}, {"TST3", "o"}, {"TST4", "o"}, {"TST5", "o"}, {"TST6", "o"}, {"TST7", "o"},
    {"TST8", "o"}, {"TST9", "o"}, {"TST0", "o"}, {"TELE", "oooooooo"},
    {"TSMK", "ooooooooooooooooooooooooo"}, {"FPCH", "hhhhh"}, {"WFAX", "o"},
    {"FAXE", "hhhhooooooohhhhhhhhhoo"}, {"WFHM", "o"}, {"FHMR", "hhhhh"}, {"FSRD", "hhhhhhhhh"},
    {"FSFX", "ooooooooooooooooooooooo"}, {"CMCE", "hhhhh"}, {"WCSS", "o"}, {"CSSF", "hhhooohhhohoo"},
    {"WCFM", "o"}, {"CFLM", "hhhhhhh"}, {"CFFX", "ooooooooooooo"}, {"CHLY", "hhhhhhh"},
    {"SPIR", "oooooooooooooooooooo"}, {"MWND", "hhooooooo"}, {"WMLG", "oooo"}, {"MLNG", "hhhhhhhhh"},
    {"MLFX", "ooooooooooooooooooooooooo"}, {"MLF2", "oooooooooooooooo"}, {"MSTF", "hhhhhhhhh"},
    {"MSP1", "ooooooooooo"}, {"MSP2", "oooooooooooo"}, {"WFR1", "o"}, {"WFR2", "o"}, {"WFR3", "o"},
    {"WCH1", "o"}, {"WCH2", "o"}, {"WCH3", "o"}, {"WMS1", "o"}, {"WMS2", "o"}, {"WMS3", "o"},
    {"WPIG", "oo"}, {"WMCS", "o"}, {"CONE", "hhhhhhh"}, {"SHEX", "ooooooooo"}, {"BLOD", "ooo"},
    {"GIBS", "oo"}, {"PLAY", "wwwwaapdddddddxxdxxxxxxi"}, {"FDTH", "ooooooooooooooooooooooo"},
    {"BSKL", "ooooooooo"}, {"ICEC", "ooooo"}, {"CLER", "wwwwaaadddddddxxxxxxxxxixx"},
    {"MAGE", "wwwwaapdddddddxxdxxxxxxix"}, {"PIGY", "wwwwddddddddi"}, {"CENT", "wwwwaapaaapdddddddddi"},
    {"CTXD", "ooooooooooo"}, {"CTFX", "oooooo"}, {"CTDP", "oooooooooooo"},
    {"DEMN", "wwwwaaaxxxxxxxxxixxxxxxx"}, {"DEMA", "oo"}, {"DEMB", "oo"}, {"DEMC", "oo"},
    {"DEMD", "oo"}, {"DEME", "oo"}, {"DMFX", "ooooooooooo"}, {"DEM2", "wwwwaaaxxxxxxxxxxxxxxxxx"},
    {"DMBA", "oo"}, {"DMBB", "oo"}, {"DMBC", "oo"}, {"DMBD", "oo"}, {"DMBE", "oo"},
    {"D2FX", "oooooooooooooo"}, {"WRTH", "wwddaaapdddddddddd"}, {"WRT2", "ooooooooo"},
    {"WRBL", "oooooooooooooooooooooooo"}, {"MNTR", "oooooooooooooooooooooooooo"},
    {"FX12", "oooooooooooooo"}, {"FX13", "ooooooooooooo"}, {"MNSM", "ooooooooooooooooo"},
    {"SSPT", "wwwwdddwwwapdaaidddddd"}, {"SSDV", "oooooooooo"}, {"SSXD", "oooooooooooooooooooooo"},
    {"SSFX", "oooooooo"}, {"BISH", "wwaaaadddddddddddddddddi"}, {"BPFX", "oooooooo"},
    {"DRAG", "wwwwapddddddd"}, {"DRFX", "oooooooooooo"}, {"ARM1", "o"}, {"ARM2", "o"}, {"ARM3", "o"},
    {"ARM4", "o"}, {"MAN2", "oooooooooooooooo"}, {"MAN3", "oooooooooo"}, {"KEY1", "o"}, {"KEY2", "o"},
    {"KEY3", "o"}, {"KEY4", "o"}, {"KEY5", "o"}, {"KEY6", "o"}, {"KEY7", "o"}, {"KEY8", "o"},
    {"KEY9", "o"}, {"KEYA", "o"}, {"KEYB", "o"}, {"ETTN", "wwwwaaapdddddddddi"},
    {"ETTB", "ooooooooooooooooo"}, {"FDMN", "wwwpaadddxxxxxxxxidddddwd"}, {"FDMB", "ooooooo"},
    {"ICEY", "wwwwaa"}, {"ICPR", "ooooooooooooooooooooooo"}, {"ICWS", "oooooooooooooo"},
    {"SORC", "ooooooooooooooooooooooo"}, {"SBMP", "oooooooooooooooo"}, {"SBS4", "oooooooo"},
    {"SBMB", "oooooooooooooooo"}, {"SBS3", "ooooooo"}, {"SBMG", "oooooooooooooooo"},
    {"SBS1", "ooooooooo"}, {"SBS2", "ooo"}, {"SBFX", "oooooooooooo"}, {"RADE", "oooo"}, {"WATR", "oo"},
    {"KORX", "oooooooooooooooooooooooooooo"}, {"ABAT", "ooo"},

};

vec3_t V(double x, double y, double z)
{
    return {x, y, z};
}

// A repeatable number from a sprite name, to vary colours and shapes.
int Seed(const std::string &name)
{
    // Reads the first four characters, so a name needs at least that many. The number depends on
    // nothing else, so a sprite keeps its colours and shapes from frame to frame and from build to
    // build.
    return static_cast<int>(Hash(name[0] * 31 + name[1], name[2] * 31 + name[3], 7) % 1000);
}

bool Is(const std::string &name, const char *prefix)
{
    // Matches a prefix, so "TRE" covers TRE1 to TRE7 and a full four-letter name matches itself. A
    // name shorter than the prefix does not match.
    return name.compare(0, strlen(prefix), prefix) == 0;
}

// ---- Creatures ----

// The parts of a model above a height (a rider's torso without legs).
model_t Above(const model_t &m, double z)
{
    model_t out;
    for (const solid_t &s : m.solids)
    {
        // A LIMB must pass with both s.a and s.b, so one that crosses the cut is dropped whole and
        // not shortened. Other kinds are tested by s.a alone and may still reach a little below z.
        if (s.a.z >= z && (s.kind != solid_t::LIMB || s.b.z >= z))
        {
            out.solids.push_back(s);
        }
    }
    return out;
}

// Every solid in ice.
model_t Frozen(model_t m)
{
    for (solid_t &s : m.solids)
    {
        s.ramp = CYAN;
        // Squeezes the shades into a narrow band but keeps their order: step 0 becomes 4, 9
        // becomes 7 and 15 becomes 9. The model came in by value, so the caller's body keeps its
        // own colours.
        s.step = 4 + s.step / 3;
        s.glow = false;
    }
    return m;
}

// The classes wear the green that the player colour tables turn into the
// other players' colours.
humanoid_t ClassFigure(char cls)
{
    if (cls == 'F')
    {
        humanoid_t h = Soldier(GREEN, 6, BROWN, 8, FISTS, HELMET);
        h.bulk = 1.15;
        h.arms = FLESH;
        h.arms_step = 5;
        h.eye_ramp = GREY;
        return h;
    }
    if (cls == 'C')
    {
        humanoid_t h = Soldier(GREEN, 7, GREEN, 9, SPELL, HOOD);
        h.eye_ramp = GREY;
        h.flash_ramp = AMBER;
        return h;
    }
    // Reached for 'M' and for any letter other than 'F' and 'C'. All three figures keep GREEN as
    // their main ramp, because TranslationTable replaces that ramp alone; clothes in another ramp
    // would look the same on every player.
    humanoid_t h = Soldier(GREEN, 5, GREEN, 8, SPELL, HOOD);
    h.thin = 0.8;
    h.eye_ramp = CYAN;
    h.flash_ramp = CYAN;
    return h;
}

// The pose of a creature's frame of the given kind, at its place in its
// run of frames. Fighters hit, casters raise their hands and then cast.
pose_t Pose(char kind, int index, int count, bool melee)
{
    if (kind == 'a')
    {
        if (melee)
        {
            return {'m', index, count};
        }
        // A caster holds 'h' until the last frame of the run and shows 'f' there. In a run of
        // three, frames 0 and 1 are 'h' and frame 2 is 'f'; a run of one goes straight to 'f'.
        return {index + 1 < count ? 'h' : 'f', index, count};
    }
    // Any kind other than 'a' and 'p' becomes a walking pose. AddCreatureFrame calls this for 'w',
    // 'a' and 'p' only, and poses the dying, bursting and frozen frames itself.
    return {kind == 'p' ? 'p' : 'w', index, count};
}

struct creature_t
{
    const char *name;
    // Passed to Fallen and Burst for the death frames. It does not set the size of the drawn body,
    // which CreatureModel chooses: ETTN has 72 here and a figure of height 68.
    double height;
    bool melee;
};

// A name listed here is drawn as a creature in all its frames and is refused by MirelThingIcon. A
// new entry also needs a branch in CreatureModel, or it will be drawn as the wyvern at that
// function's end.
constexpr creature_t creatures[] = {
    {"PLAY", 64, true},  {"CLER", 64, false}, {"MAGE", 64, false}, {"PIGY", 22, true},
    {"ETTN", 72, true},  {"CENT", 64, true},  {"DEMN", 60, true},  {"DEM2", 60, true},
    {"WRTH", 55, false}, {"BISH", 62, false}, {"FDMN", 64, false}, {"ICEY", 64, false},
    {"SSPT", 64, true},  {"DRAG", 64, false},
};

// Returns a pointer into the constant table, which stays valid for the whole run, or null for a
// name that is not a creature. AddMirelSprites takes null as the sign to draw a weapon or a thing
// instead.
const creature_t *FindCreature(const std::string &name)
{
    for (const creature_t &c : creatures)
    {
        if (name == c.name)
        {
            return &c;
        }
    }
    return nullptr;
}

// Builds the body for one pose, before any falling, bursting or freezing, which AddCreatureFrame
// applies to the result. Branches that change pose.kind do so because a beast or an imp has no
// casting pose of its own here; they keep index and count, so the motion still runs over the same
// frames.
model_t CreatureModel(const std::string &name, const pose_t &pose)
{
    if (name == "PLAY" || name == "CLER" || name == "MAGE")
    {
        // PLAY does not start with its class letter, so it is mapped to 'F'. CLER and MAGE pass
        // their own first letters, 'C' and 'M'.
        humanoid_t h = ClassFigure(name[0] == 'P' ? 'F' : name[0]);
        return Humanoid(h, pose);
    }
    if (name == "PIGY")
    {
        const beast_t pig{0.55, FLESH, 3, FLESH, 2, false};
        return Beast(pig, pose);
    }
    if (name == "ETTN")
    {
        // Two heads on broad shoulders, and a mace.
        humanoid_t h = Soldier(BROWN, 6, BROWN, 9, FISTS, BARE);
        h.height = 68;
        h.bulk = 1.5;
        h.skin = EARTH;
        h.skin_step = 5;
        h.arms = EARTH;
        h.arms_step = 6;
        model_t m = Humanoid(h, pose);
        // Adds the second head beside the one Humanoid has drawn, with a glowing red eye just in
        // front of it. These positions are fixed numbers, so they need adjusting by hand if
        // h.height or h.bulk changes.
        m.Ball(V(0, 8, 62), V(5, 5, 6), EARTH, 5);
        m.Ball(V(4, 9, 63), V(1.2, 1.2, 1.2), RED, 2, true);
        return m;
    }
    if (name == "CENT")
    {
        // A horse's body under an armoured rider's torso.
        const beast_t horse{1.1, STEEL, 6, STEEL, 8, false};
        // The horse keeps walking while the rider strikes: 'm' is turned into 'w' for the beast,
        // but the rider below still gets the full pose.
        model_t m = Beast(horse, {pose.kind == 'm' ? 'w' : pose.kind, pose.index, pose.count});
        humanoid_t h = Soldier(STEEL, 5, STEEL, 7, CLAWS, HELMET);
        h.eye_ramp = RED;
        // The cut at 24 takes the legs off in the figure's own coordinates, so it must come before
        // the move. Afterwards the torso sits 14 forward and 10 higher, over the horse's front.
        model_t rider = Above(Humanoid(h, pose), 24);
        rider.Move(V(14, 0, 10));
        m.Add(rider);
        return m;
    }
    if (name == "DEMN" || name == "DEM2")
    {
        const beast_t serpent{1.3, name == "DEMN" ? GREEN : BROWN, 5, OLIVE, 3, true};
        // Casting poses are turned into the striking pose 'm'. Both serpents are marked melee in
        // the creature table, so Pose already gives them 'm'; this matters if that mark is
        // changed.
        return Beast(serpent, {pose.kind == 'f' || pose.kind == 'h' ? 'm' : pose.kind, pose.index, pose.count});
    }
    if (name == "WRTH" || name == "BISH")
    {
        // Robed casters that float above the ground.
        humanoid_t h = Soldier(name == "WRTH" ? INDIGO : GREEN, name == "WRTH" ? 11 : 4, name == "WRTH" ? INDIGO : GREEN,
                               name == "WRTH" ? 13 : 6, SPELL, HOOD);
        h.skin = GREY;
        h.skin_step = name == "WRTH" ? 12 : 9;
        h.thin = 0.8;
        h.eye_ramp = name == "WRTH" ? RED : GREEN;
        h.flash_ramp = name == "WRTH" ? RED : GREEN;
        // Cutting at 14 removes the legs, and the wide ball around height 18 closes the robe
        // below. The move comes last so that body and hem rise together by 6 and the gap to the
        // floor shows.
        model_t m = Above(Humanoid(h, pose), 14);
        m.Ball(V(0, 0, 18), V(9, 9, 10), h.body, h.body_step + 1);
        m.Move(V(0, 0, 6));
        return m;
    }
    if (name == "FDMN")
    {
        // A winged imp of fire.
        humanoid_t h = Soldier(ORANGE, 4, ORANGE, 6, CLAWS, HORNS);
        h.height = 44;
        h.skin = ORANGE;
        h.skin_step = 3;
        h.arms = ORANGE;
        h.eye_ramp = YELLOW;
        h.flash_ramp = AMBER;
        // This creature is not marked melee, so its attack frames arrive as 'h' and 'f'. Both are
        // turned into 'm', which makes it strike with its claws instead of casting.
        model_t m = Humanoid(h, pose.kind == 'h' || pose.kind == 'f' ? pose_t{'m', pose.index, pose.count} : pose);
        // The wing height follows the frame's place in its run: index 0 gives 0, index 1 about 7.9
        // and index 2 about -2. Neighbouring frames therefore differ clearly, and the wings beat
        // in walking and attacking alike.
        const double flap = std::sin(pose.index * 1.7) * 8;
        for (int side = -1; side <= 1; side += 2)
        {
            m.Box(V(-6, side * 16, 36 + flap), V(3, 12, 1), RED, 6);
        }
        m.Move(V(0, 0, 10));
        return m;
    }
    if (name == "ICEY")
    {
        humanoid_t h = Soldier(CYAN, 6, CYAN, 9, SPELL, HOOD);
        h.skin = BLUE;
        h.skin_step = 3;
        h.eye_ramp = YELLOW;
        h.flash_ramp = CYAN;
        h.height = 60;
        return Humanoid(h, pose);
    }
    if (name == "SSPT")
    {
        humanoid_t h = Soldier(OLIVE, 5, OLIVE, 7, CLAWS, HORNS);
        h.skin = OLIVE;
        h.skin_step = 4;
        h.arms = OLIVE;
        h.spikes = true;
        h.eye_ramp = YELLOW;
        return Humanoid(h, pose);
    }
    // The wyvern: a great red beast on wide wings.
    const beast_t body{1.5, RED, 6, AMBER, 5, true};
    // DRAG is not marked melee, so its attack comes as 'h' and then 'f'; both become 'm' for the
    // beast. The index is untouched, so the wings below keep beating through the attack.
    model_t m = Beast(body, {pose.kind == 'f' || pose.kind == 'h' ? 'm' : pose.kind, pose.index, pose.count});
    const double flap = std::sin(pose.index * 1.6) * 14;
    for (int side = -1; side <= 1; side += 2)
    {
        m.Box(V(-4, side * 34, 52 + flap), V(14, 24, 1.2), RED, 8);
        // The wing's leading limb ends at 1.4 times the flap while the panel moves by the flap
        // itself. At index 1 the panel rises about 14 and the tip about 19.6, so the wing seems to
        // bend from the shoulder.
        m.Limb(V(0, side * 10, 46), V(-4, side * 56, 54 + flap * 1.4), 2, RED, 5);
    }
    return m;
}

void AddCreatureFrame(WadWriter &wad, const creature_t &c, const std::string &kinds, size_t f)
{
    const pose_t run = PoseOf(kinds, f);
    // Name and frame letter only. The lump names built in AddMirelSprites end in "0", but creature
    // frames do not use those; the two helpers called below receive this shorter base.
    const std::string base = std::string(c.name) + static_cast<char>('A' + f);
    const char kind = run.kind;
    if (kind == 'w' || kind == 'a' || kind == 'p')
    {
        AddEightSides(wad, base, CreatureModel(c.name, Pose(kind, run.index, run.count, c.melee)));
        return;
    }
    // Death and ice frames start from one fixed pained pose and not from the frame's own. The body
    // is then the same in the whole sequence, and only the amount of falling or bursting changes.
    const model_t body = CreatureModel(c.name, {'p', 0, 1});
    const double t = run.t();
    // 'i' ignores t, 'x' bursts, and any other kind that gets this far falls. The seed comes from
    // the name, so all bursting frames of one creature are given the same one.
    model_t m = kind == 'i' ? Frozen(body)
                : kind == 'x' ? Burst(body, t, c.height, Seed(c.name))
                              : Fallen(body, t, c.height);
    AddOneSide(wad, base, m);
}

// ---- Weapons in the view ----

// The class's sleeve and hand reaching in from below to the grip.
void Arm(model_t &m, vec3_t hand, int sleeve, int step)
{
    // The sleeve starts at a fixed point below and to the side, and just its far end follows the
    // hand. HandPicture adds the arm after turning the weapon, so the arm does not swing round
    // with the blade.
    m.Limb(V(-2, -9, -14), hand + V(-3, 0, -1), 3.2, sleeve, step);
    m.Ball(hand, V(2.8, 2.6, 2.6), FLESH, 5);
}

// A weapon, its grip at the origin, pointing along +x; glow 0 .. 1 lights
// its working end. Used both in the hand and lying as a pickup.
model_t Weapon(const std::string &name, double glow)
{
    // Each weapon is built with its grip at the origin, because HandPicture and ThingModel turn it
    // about that point. A name that matches no branch gives the bare fist, which is how FPCH is
    // drawn.
    model_t m;
    if (name == "FAXE")
    {
        m.Limb(V(-2, 0, 0), V(20, 0, 3), 1.3, BROWN, 6);
        // Glow works as a switch here: any value above 0 gives the blue lit head. That covers the
        // hand frames after the first, and the pickup WFAX, which is drawn with glow 0.5.
        m.Box(V(19, 0, 7), V(3, 0.8, 6), glow > 0 ? BLUE : STEEL, glow > 0 ? 3 : 6, glow > 0);
    }
    else if (name == "FHMR")
    {
        m.Limb(V(-2, 0, 0), V(18, 0, 3), 1.4, BROWN, 7);
        m.Box(V(18, 0, 4), V(3.5, 3.5, 6), STEEL, 8);
    }
    else if (name == "FSRD")
    {
        m.Box(V(0, 0, 0), V(1.5, 4, 1), AMBER, 5);
        // More glow moves the blade to a lower step of its ramp: glow 0 gives step 3, 0.5 gives 2
        // and 1 gives 1. The cast cuts off fractions, so the change comes in jumps.
        m.Limb(V(1, 0, 1), V(30, 0, 6), 1.2, CYAN, 3 - static_cast<int>(glow * 2), true);
    }
    else if (name == "CMCE")
    {
        m.Limb(V(-2, 0, 0), V(16, 0, 3), 1.1, BROWN, 6);
        m.Ball(V(18, 0, 4), V(4, 4, 4), STEEL, 7);
        for (int i = 0; i < 4; ++i)
        {
            const double a = i * M_PI / 2;
            m.Limb(V(18, 0, 4), V(18 + std::cos(a) * 6, std::sin(a) * 6, 4), 0.6, GREY, 3);
        }
    }
    else if (name == "CSSF")
    {
        m.Limb(V(-8, 0, -2), V(24, 0, 5), 1.2, GREEN, 6);
        m.Ball(V(25, 0, 6), V(3.5, 2.5, 2.5), GREEN, 4);
        m.Ball(V(27, 0, 7), V(1, 1, 1), RED, 1, true);
        // At rest there is no charge at the staff's head. With glow above 0 a ball appears whose
        // size grows from just over 1 to 4.
        if (glow > 0)
        {
            m.Ball(V(30, 0, 7), V(3 * glow + 1, 3 * glow + 1, 3 * glow + 1), GREEN, 1, true);
        }
    }
    else if (name == "CFLM" || name == "CONE" || name == "MLNG")
    {
        // Spells cast from the open hand.
        const int ramp = name == "CFLM" ? AMBER : name == "CONE" ? CYAN : YELLOW;
        const double r = 2 + glow * 3;
        m.Ball(V(6, 0, 4), V(r, r, r), ramp, 1, true);
        m.Ball(V(6, 0, 4), V(r * 0.5, r * 0.5, r * 0.5), YELLOW, 0, true);
    }
    else if (name == "CHLY")
    {
        m.Limb(V(-6, 0, -2), V(22, 0, 4), 1.2, GREY, 5);
        m.Limb(V(20, -5, 4), V(20, 5, 4), 1.0, GREY, 5);
        m.Ball(V(23, 0, 5), V(2 + glow * 4, 2 + glow * 4, 2 + glow * 4), GREY, 1, true);
    }
    else if (name == "MWND")
    {
        m.Limb(V(-2, 0, 0), V(16, 0, 3), 0.8, BROWN, 4);
        m.Ball(V(17, 0, 3), V(1.5 + glow * 3, 1.5 + glow * 3, 1.5 + glow * 3), CYAN, 2, true);
    }
    else if (name == "MSTF")
    {
        m.Limb(V(-8, 0, -2), V(24, 0, 5), 1.3, RED, 7);
        m.Ball(V(25, 0, 6), V(3, 3, 3.5), GREY, 3);
        m.Ball(V(27, 0, 7), V(1 + glow * 4, 1 + glow * 4, 1 + glow * 4), RED, 2, true);
    }
    else
    {
        // The fist.
        m.Ball(V(2, 0, 1), V(4, 3.5, 3.5), FLESH, 4);
        for (int i = 0; i < 4; ++i)
        {
            m.Ball(V(5, -2.2 + i * 1.5, 2.5), V(1.2, 0.9, 1.1), FLESH, 3);
        }
    }
    return m;
}

int SleeveRamp(const std::string &name)
{
    return name[0] == 'F' ? BROWN : name[0] == 'C' ? GREY : INDIGO;
}

// A picture drawn dy pixels higher: its top offset grows.
std::string Raised(std::string patch, int dy)
{
    // Bytes 6 and 7 of a patch hold its top offset as a signed 16-bit number, low byte first. The
    // cast to int16_t restores the sign: bytes F6 FF read as -10, and raising by 22 stores 12 as
    // 0C 00. Only the header changes, not the pixels. The patch must have at least 8 bytes.
    const int top = static_cast<int16_t>(static_cast<uint8_t>(patch[6]) | static_cast<uint8_t>(patch[7]) << 8) + dy;
    patch[6] = static_cast<char>(top & 0xFF);
    patch[7] = static_cast<char>((top >> 8) & 0xFF);
    return patch;
}

// Frame i of the n frames in the hand: the first is the weapon at rest;
// through the others a blade swings across and back and a spell grows
// and flies.
std::string HandPicture(const std::string &name, int i, int n)
{
    // A single hand frame stays at t = 0, which also avoids dividing by zero. With five frames, s
    // below runs 0, 0.71, 1, 0.71, 0, so the movement peaks in the middle and the last frame is
    // back at the resting place.
    const double t = n > 1 ? i / double(n - 1) : 0;
    const double s = std::sin(t * M_PI);
    const bool blade = name == "FPCH" || name == "FAXE" || name == "FHMR" || name == "FSRD" || name == "CMCE";
    model_t m = Weapon(name, i == 0 ? 0 : s);
    // The fist counts as a blade for the swing but is left out of this lean, since it has no long
    // handle to tilt.
    if (blade && name != "FPCH")
    {
        // At rest the head leans forward and inward.
        m.Pitch(35, V(0, 0, 0));
        m.Yaw(15, V(0, 0, 0));
    }
    if (blade && i > 0)
    {
        // At the middle of the swing the pitch works against the resting lean and the yaw adds 30
        // degrees to the resting 15. Both turns come before the move, while the grip is still at
        // the origin; moved first, the grip itself would swing away from the hand.
        m.Pitch(-35 * s, V(0, 0, 0));
        m.Yaw(30 * s, V(0, 0, 0));
        m.Move(V(8 * s, 4 * s, 3 * s));
    }
    else if (i > 0)
    {
        m.Move(V(4 * s, 0, 2 * s));
    }
    // Repeats the offsets of the two Move calls above, so that the hand stays on the grip: for a
    // blade at s = 1 both are (8, 4, 3). Change them together, or the weapon will float beside the
    // fist.
    const vec3_t hand = blade && i > 0 ? V(8 * s, 4 * s, 3 * s) : i > 0 ? V(4 * s, 0, 2 * s) : V(0, 0, 0);
    Arm(m, hand, SleeveRamp(name), 7);
    // Held in the right hand, and raised above the status bar, which
    // covers the bottom of the weapon space.
    return Raised(InHand(m, name == "CFLM" || name == "CONE" || name == "MLNG" ? 24 : 48), 22);
}

// ---- Things seen from one side ----

model_t Tree(int seed, double height, bool bare)
{
    model_t m;
    m.Limb(V(0, 0, 0), V(0, 0, height), height / 14, BROWN, 8);
    for (int i = 0; i < 4; ++i)
    {
        // The seed turns the four branches about the trunk, in radians, and its parity picks the
        // leaf colour below. The branches end at 0.7 to 0.94 of the height, so for a height of 96
        // the lowest ends at about 67 and the highest at about 90.
        const double a = i * M_PI / 2 + seed;
        const vec3_t end = V(std::cos(a) * height / 4, std::sin(a) * height / 4, height * (0.7 + i * 0.08));
        m.Limb(V(0, 0, height * 0.6), end, height / 30, BROWN, 9);
        if (!bare)
        {
            m.Ball(end, V(height / 5, height / 5, height / 6), seed % 2 ? GREEN : OLIVE, 6 + i % 3);
        }
    }
    return m;
}

model_t Rock(int seed, double size, int ramp)
{
    model_t m;
    for (int i = 0; i < 4; ++i)
    {
        // The second argument of Noise separates the draws: 0 for size, 1 and 2 for the place on
        // the floor. A ball's centre is at 0.6 r and it reaches 0.7 r downwards, so the rock sinks
        // slightly into the floor and does not hover.
        const double r = size * (0.5 + Noise(i, 0, seed) * 0.4);
        m.Ball(V((Noise(i, 1, seed) - 0.5) * size, (Noise(i, 2, seed) - 0.5) * size, r * 0.6), V(r, r, r * 0.7),
               ramp, 6 + i % 4);
    }
    return m;
}

// A spike of stone or ice rising from the floor, or hanging from the
// ceiling when down.
model_t Spike(double height, int ramp, bool down)
{
    model_t m;
    for (int i = 0; i < 5; ++i)
    {
        const double z = height * i / 5;
        // The balls shrink towards the point, and the added 1 keeps the tip visible. A height of
        // 120 gives 21, 17, 13, 9 and 5. When down is set, the centres count from height
        // downwards, so the thick end is at the ceiling.
        const double r = height / 6 * (1 - i / 5.0) + 1;
        m.Ball(V(0, 0, down ? height - z : z + r), V(r, r, height / 8), ramp, 5 + i);
    }
    return m;
}

model_t Statue(int ramp, double height)
{
    // Clothes, skin and arms all take the one ramp, so the figure reads as carved from a single
    // material. The pose 's' with one frame keeps it still.
    humanoid_t h = Soldier(ramp, 6, ramp, 8, CLAWS, HORNS);
    h.skin = ramp;
    h.skin_step = 5;
    h.arms = ramp;
    h.height = height;
    model_t m = Humanoid(h, {'s', 0, 1});
    m.Box(V(0, 0, 2), V(12, 12, 2), STONE, 10);
    m.Move(V(0, 0, 4));
    return m;
}

model_t Flame(int frame, double size)
{
    model_t m;
    for (int i = 0; i < 3; ++i)
    {
        const double r = size * (1 - i * 0.25);
        // Each higher ball is smaller and sways with sin(frame + i), so the balls lean differently
        // and the flame flickers from frame to frame. The sway is at most a fifth of the size,
        // which keeps the balls overlapping.
        m.Ball(V(std::sin(frame + i) * size * 0.2, 0, size * (0.8 + i * 0.7)), V(r * 0.7, r * 0.7, r),
               i == 0 ? AMBER : YELLOW, 1 + i, true);
    }
    return m;
}

// The sprites of the inventory's artifacts and puzzle items, in the order
// of their types: the place of each gives its look.
constexpr const char *artifact_sprites[32] = {
    "INVU", "PTN2", "SPHL", "HRAD", "SUMN", "TRCH", "PORK", "SOAR", "BLST", "PSBG", "TELO",
    "SPED", "BMAN", "BRAC", "ATLP", "ASKU", "ABGM", "AGMR", "AGMG", "AGG2", "AGMB", "AGB2",
    "ABK1", "ABK2", "ASK2", "AFWP", "ACWP", "AMWP", "AGER", "AGR2", "AGR3", "AGR4",
};

// The place of name among artifact_sprites, or -1.
int ArtifactPlace(const std::string &name)
{
    for (int i = 0; i < 32; ++i)
    {
        if (name == artifact_sprites[i])
        {
            return i;
        }
    }
    return -1;
}

// The first matching branch wins, and many tests are prefixes, so order matters: ARM must come
// before the test for any name starting with "A" near the end, and TRCH is caught by the flame
// branch although it is in artifact_sprites. The parameter count is the sprite's full number of
// frames; some branches use it to pace an animation or choose a look.
model_t ThingModel(const std::string &name, int frame, int count)
{
    const int seed = Seed(name);
    // Reads the fourth character as a number: '1' is 1, '9' is 9, 'A' is 10, 'B' is 11. Names
    // ending in a plain letter get a number too (SHRM gives 22), so branches that use digit must
    // cope with large values.
    const int digit = name[3] >= '0' && name[3] <= '9' ? name[3] - '0' : name[3] - 'A' + 10;
    model_t m;
    if (Is(name, "MAN"))
    {
        // Mana: a spinning crystal, blue, green or both.
        const int ramp = name == "MAN2" ? GREEN : BLUE;
        // Sets the box's axes 45 degrees round from the default. The next line reaches the same
        // box through back(), so nothing may be added between the two.
        m.Box(V(0, 0, 10), V(4, 4, 4), ramp, 3, true).u = Normalised(V(1, 1, 0));
        m.solids.back().v = Normalised(V(-1, 1, 0));
        m.Ball(V(0, 0, 10), V(5, 2, 8), ramp, 2, true);
        if (name == "MAN3")
        {
            m.Ball(V(0, 4, 10), V(3, 2, 6), GREEN, 2, true);
        }
        // Turns the whole crystal 25 degrees further in each frame, which makes it spin. It comes
        // last so that the second crystal of MAN3 circles along with the first.
        m.Yaw(frame * 25, V(0, 0, 0));
        return m;
    }
    if (Is(name, "PTN") || name == "SPHL")
    {
        const double k = name == "PTN1" ? 0.8 : name == "PTN2" ? 1.0 : 1.3;
        m.Ball(V(0, 0, 6 * k), V(5 * k, 5 * k, 6 * k), name == "SPHL" ? RED : CYAN, 8);
        m.Ball(V(0, 0, 5 * k), V(4 * k, 4 * k, 4 * k), RED, 3 + frame % 3, name == "SPHL");
        m.Limb(V(0, 0, 11 * k), V(0, 0, 16 * k), 1.6 * k, CYAN, 6);
        return m;
    }
    if (Is(name, "ARM"))
    {
        const int ramp = digit == 1 ? STEEL : digit == 2 ? BROWN : digit == 3 ? GREY : AMBER;
        if (digit == 2)
        {
            m.Ball(V(0, 0, 14), V(2, 11, 13), ramp, 6);
            m.Ball(V(1.5, 0, 14), V(1, 4, 4), AMBER, 3);
        }
        else if (digit == 4)
        {
            m.Ball(V(0, 0, 8), V(3, 3, 3), ramp, 1, true);
            m.Limb(V(0, -4, 16), V(0, 0, 10), 0.5, GREY, 4);
            m.Limb(V(0, 4, 16), V(0, 0, 10), 0.5, GREY, 4);
        }
        else
        {
            // ARM1 and ARM3 share this shape and differ in colour alone; ARM2 is a flat disc with
            // a boss, and ARM4 a glowing bead on two cords.
            m.Box(V(0, 0, 12), V(5, 9, 11), ramp, 6);
            m.Ball(V(0, 0, 25), V(5, 5, 5), ramp, 5);
        }
        return m;
    }
    if (Is(name, "KEY"))
    {
        // One ramp for each of the eleven keys, so that no two look alike: KEY1 takes AMBER, KEY9
        // BROWN, KEYA ORANGE and KEYB INDIGO.
        const int ramps[] = {AMBER, STEEL, RED, GREEN, BLUE, GREY, YELLOW, CYAN, BROWN, ORANGE, INDIGO};
        const int ramp = ramps[(digit >= 10 ? digit - 1 : digit - 1) % 11];
        m.Limb(V(0, 0, 4), V(0, 0, 16), 1, ramp, 4);
        m.Ball(V(0, 0, 19), V(1.5, 4, 4), ramp, 3);
        m.Box(V(0, 2, 6), V(0.8, 2, 1), ramp, 5);
        m.Box(V(0, 2, 9), V(0.8, 2, 1), ramp, 5);
        return m;
    }
    if (Is(name, "W") && name.size() == 4 && (Is(name, "WF") || Is(name, "WC") || Is(name, "WM")))
    {
        // A weapon or a piece of one, standing on its end.
        const std::string in_hand = name == "WFAX"   ? "FAXE"
                                    : name == "WFHM" ? "FHMR"
                                    : Is(name, "WFR") ? "FSRD"
                                    : name == "WCSS" ? "CSSF"
                                    : name == "WCFM" ? "CFLM"
                                    : Is(name, "WCH") ? "CHLY"
                                    : name == "WMLG" ? "MLNG"
                                    : Is(name, "WMS") ? "MSTF"
                                    : name == "WMCS" ? "CONE"
                                                     : "FPCH";
        // The weapon is turned while its grip is at the origin and lifted afterwards. The amber
        // disc is added last, so it stays flat on the floor and is neither turned nor lifted.
        // Pieces such as WFR1, WFR2 and WFR3 all show the whole weapon.
        m = Weapon(in_hand, 0.5);
        m.Yaw(90, V(0, 0, 0));
        m.Roll(-25, V(0, 0, 0));
        m.Move(V(0, 0, 12));
        m.Ball(V(0, 0, 1), V(10, 10, 1), AMBER, 6);
        return m;
    }
    if (Is(name, "TRE") || Is(name, "TRDT") || Is(name, "XMAS") || Is(name, "SHB"))
    {
        const double height = Is(name, "SHB") ? 24 : Is(name, "XMAS") ? 56 : 96;
        // Adding the digit turns the branches and can switch the leaf colour, so trees of one
        // family do not look identical. TRE1 and TRDT are bare.
        return Tree(seed + digit, height, name == "TRE1" || name == "TRDT");
    }
    if (Is(name, "LOGG"))
    {
        m.Limb(V(-20, 0, 6), V(20, 0, 6), 6, BROWN, 7);
        return m;
    }
    if (Is(name, "RCK") || Is(name, "RKB") || Is(name, "RBL") || Is(name, "PBIT"))
    {
        // The frame is part of the seed, so each frame of PBIT is a differently shaped chip, which
        // looks like tumbling. Chips have size 4, full rocks 14.
        return Rock(seed + frame, Is(name, "PBIT") ? 4 : 14, Is(name, "RKBK") ? STONE : Is(name, "RCK") ? STONE : BROWN);
    }
    // Stalagmites rise from the floor; stalactites and moss hang from the
    // ceiling.
    if (Is(name, "STM") || Is(name, "ICM"))
    {
        // Higher digits are shorter: STM2 is 44 high, STM4 24 and ICM1 54. A digit of 7 or more
        // would make the height negative, so a new name in these families needs its own case.
        return Spike(name == "STM1" ? 120 : 64 - digit * 10, Is(name, "ICM") ? CYAN : STONE, false);
    }
    if (Is(name, "SGM") || Is(name, "ICT"))
    {
        // Same scheme as the rising spikes with steps of 12: SGM1 is 52 long, SGM3 28 and ICT4 16.
        // SGMP ends in a letter, which would give a negative length, so it has a fixed 120.
        return Spike(Is(name, "SGMP") ? 120 : 64 - digit * 12, Is(name, "ICT") ? CYAN : STONE, true);
    }
    if (Is(name, "SLC"))
    {
        return Spike(24, OLIVE, true);
    }
    if (Is(name, "MSH") || Is(name, "SHRM"))
    {
        // MSH1 to MSH3 are large. The higher digits are small, and so is SHRM, whose last letter
        // reads as 22.
        const double k = digit <= 3 ? 1.5 : 0.7;
        m.Limb(V(0, 0, 0), V(0, 0, 14 * k), 2.5 * k, GREY, 4);
        m.Ball(V(0, 0, 14 * k), V(9 * k, 9 * k, 4 * k), seed % 2 ? RED : OLIVE, 5);
        return m;
    }
    if (Is(name, "STT") || Is(name, "GAR"))
    {
        const int ramps[] = {STONE, GREEN, BLUE, GREEN, BLUE, GREY, RED, RED, AMBER, BROWN};
        // The remainder keeps the index inside the ten ramps even for STTW, whose last letter
        // reads as 32 and picks entry 2. GAR5 to GAR9 are the short statues.
        return Statue(ramps[digit % 10], digit >= 5 && Is(name, "GAR") ? 40 : 64);
    }
    if (Is(name, "SUIT"))
    {
        humanoid_t h = Soldier(STEEL, 5, STEEL, 7, FISTS, HELMET);
        h.skin = STEEL;
        h.arms = STEEL;
        // Frame 0 is the suit still standing, and the later ones burst it further. Dividing by
        // count keeps the progress below 1, so the last frame still shows flying pieces.
        return frame == 0 ? Humanoid(h, {'s', 0, 1}) : Burst(Humanoid(h, {'s', 0, 1}), frame / double(count), 56, seed);
    }
    if (Is(name, "VASE") || Is(name, "POT"))
    {
        const double k = name == "VASE" ? 1.6 : 1.0;
        m.Ball(V(0, 0, 10 * k), V(8 * k, 8 * k, 10 * k), name == "POT2" ? AMBER : BROWN, 6);
        m.Limb(V(0, 0, 18 * k), V(0, 0, 24 * k), 4 * k, BROWN, 5);
        return m;
    }
    if (Is(name, "TMS"))
    {
        m.Box(V(0, 0, 18), V(3, 10, 18), STONE, 7);
        if (digit % 2)
        {
            m.Box(V(0, 0, 38), V(3, 3, 6), STONE, 6);
        }
        return m;
    }
    if (Is(name, "CPS") || Is(name, "CPB"))
    {
        humanoid_t h = Soldier(EARTH, 8, EARTH, 10, FISTS, BARE);
        h.skin = GREY;
        h.skin_step = 7;
        // Corpses reuse the dying animation at its end, t = 1, on a body in the pained pose.
        return Fallen(Humanoid(h, {'p', 0, 1}), 1, 48);
    }
    if (Is(name, "CNDL") || Is(name, "CAND") || Is(name, "TWTR") || Is(name, "WLTR") || Is(name, "BRTR") ||
        Is(name, "FBUL") || Is(name, "CDLR") || Is(name, "TRCH") || Is(name, "FFSM") || Is(name, "FFLG"))
    {
        const bool small = Is(name, "CNDL") || Is(name, "CAND") || Is(name, "TRCH");
        const double post = small ? 8 : Is(name, "CDLR") ? 0 : 40;
        // CDLR has a post height of 0, so it gets no post and its flames start at the model's
        // base. The same height lifts the flame below, which keeps it on top of the post.
        if (post > 0)
        {
            m.Limb(V(0, 0, 0), V(0, 0, post), small ? 1.5 : 3, Is(name, "BRTR") ? AMBER : BROWN, 6);
        }
        m.Add([&] {
            model_t f = Flame(frame, small ? 3 : 6);
            f.Move(V(0, 0, post));
            return f;
        }());
        return m;
    }
    if (Is(name, "BARL") || Is(name, "BCKT") || Is(name, "IRON") || Is(name, "BBLL") || Is(name, "CDRN"))
    {
        const double k = Is(name, "BCKT") ? 0.5 : Is(name, "IRON") ? 1.5 : 1;
        // The factor k stretches the height alone and the width stays 10. The band added next is
        // 10.5 wide, so it stands out from the round body instead of being hidden inside.
        m.Ball(V(0, 0, 16 * k), V(10, 10, 16 * k), Is(name, "IRON") || Is(name, "BBLL") ? STEEL : BROWN, 6);
        m.Box(V(0, 0, 16 * k), V(10.5, 10.5, 1), STEEL, 8);
        if (Is(name, "CDRN"))
        {
            m.Add(Flame(frame, 5));
        }
        return m;
    }
    if (Is(name, "CHNS") || Is(name, "BNR1") || Is(name, "MSS") || Is(name, "SWMV"))
    {
        for (int i = 0; i < 6; ++i)
        {
            // Centres are 8 apart and each ball reaches 4 up and down, so the six just touch and
            // form one strand from 0 to 48.
            m.Ball(V(0, 0, 4 + i * 8), V(2, 2, 4), Is(name, "CHNS") ? STEEL : Is(name, "BNR1") ? RED : GREEN, 5 + i % 3);
        }
        return m;
    }
    if (Is(name, "TST"))
    {
        m.Box(V(0, 0, 3), V(4 + digit % 3, 4, 3), seed % 2 ? BROWN : GREY, 6);
        return m;
    }
    if (Is(name, "BLOD") || Is(name, "BDRP") || Is(name, "BDSH") || Is(name, "BDPL") || Is(name, "GIBS"))
    {
        m.Ball(V(0, 0, 2), V(3 + frame, 3 + frame, 2), RED, 5);
        return m;
    }
    if (Is(name, "FOG") || Is(name, "TSMK") || Is(name, "TELE") || Is(name, "SPSH") || Is(name, "LVAS") ||
        Is(name, "SLDG") || Is(name, "WATR"))
    {
        // Progress through the animation from 0 to 1; a sprite of one frame stays at 0 instead of
        // dividing by zero. Over the sequence the smallest puff grows from 6 to 14 and the colour
        // moves four steps along the ramp.
        const double t = count > 1 ? frame / double(count - 1) : 0;
        const int ramp = Is(name, "SPSH") || Is(name, "WATR") ? BLUE : Is(name, "LVAS") ? ORANGE
                         : Is(name, "SLDG") ? OLIVE : GREY;
        for (int i = 0; i < 3; ++i)
        {
            const double r = 6 + t * 8 + i * 2;
            m.Ball(V(0, (i - 1) * r * 0.6, r + i * 3), V(r, r, r), ramp, 4 + i + static_cast<int>(t * 4));
        }
        return m;
    }
    if (Is(name, "LEF"))
    {
        m.Ball(V(0, 0, 4), V(1, 4, 2), frame % 2 ? OLIVE : GREEN, 6);
        // The leaf turns about its own centre at height 4, so it tumbles in place.
        m.Roll(frame * 40, V(0, 0, 4));
        return m;
    }
    // Artifacts and puzzle pieces: a glowing orb set in a ring, in a
    // colour and shape of their own; everything else that moves (missiles,
    // puffs, bursts) glows and then breaks up.
    const int ramps[] = {RED, BLUE, GREEN, AMBER, CYAN, INDIGO, YELLOW, ORANGE};
    const int ramp = ramps[seed % 8];
    if (count <= 10 && (Is(name, "A") || name == "SOAR" || name == "INVU" || name == "SUMN" || name == "TELO" ||
                        name == "PORK" || name == "PSBG" || name == "SPED" || name == "BMAN" || name == "BRAC" ||
                        name == "BLST" || name == "HRAD" || name == "TRNG" || name == "EGGM" || name == "STWN" ||
                        name == "GMPD"))
    {
        // The inventory's artifacts take orb colour, orb shape, ring and
        // stand from their place in the inventory order, so any two differ
        // in one of them at a glance (their icons are drawn from these):
        // the four orb colours are hues far apart, never two shades of one.
        // The rest take their look from the name.
        static const int orb_hues[] = {RED, GREEN, BLUE, YELLOW};
        // The place is split like a number with mixed digits: 4 hues, 2 orb shapes, 2 rings and 2
        // stands make 32 looks, one for each entry. ASKU at 15 is yellow, tall, gold-ringed and
        // without a stand; ABGM at 16 is red, round, steel-ringed and on a stand. A 33rd entry
        // would repeat the first look.
        const int place = ArtifactPlace(name);
        const int hue = place >= 0 ? orb_hues[place % 4] : ramps[seed % 8];
        const bool tall = place >= 0 ? (place / 4) % 2 == 1 : false;
        const bool gold_ring = place >= 0 ? (place / 8) % 2 == 1 : seed % 3 == 0;
        const bool stand = place >= 0 ? (place / 16) % 2 == 1 : seed % 2 == 1;
        m.Ball(V(0, 0, 12), tall ? V(3, 3, 7) : V(5, 5, 5), hue, 2 + frame % 2, true);
        m.Ball(V(0, 0, 12), V(1.2, 9, 9), gold_ring ? AMBER : STEEL, 5);
        if (stand)
        {
            m.Box(V(0, 0, 3), V(6, 6, 3), STONE, 8);
        }
        return m;
    }
    const int half = count / 2;
    // The first half of the frames glows and the rest breaks up: with six frames, 0 to 2 glow and
    // 3 to 5 are steps 0 to 2 of a blast of three. Sprites of three frames or fewer, such as FBL1,
    // glow throughout.
    if (count > 3 && frame >= half)
    {
        return Blast(ramp, 10, frame - half, count - half, seed);
    }
    return Glowball(ramp, YELLOW, 5 + seed % 4, frame);
}

// The height of a model's highest point.
double Top(const model_t &m)
{
    double top = 0;
    for (const solid_t &s : m.solids)
    {
        // Takes the largest component of s.r whatever its direction, so a wide flat solid counts
        // as taller than it is. AddMirelSprites compares the result with 24 to decide which things
        // to enlarge, so an overestimate can leave a low, wide thing at normal size.
        const double r = std::max({s.r.x, s.r.y, s.r.z});
        top = std::max({top, s.a.z + r, s.kind == solid_t::LIMB ? s.b.z + r : 0.0});
    }
    return top;
}

// The sprite's frame letters, or null when the table lacks the name.
const char *FramesOf(const std::string &name)
{
    for (const sprite_frames_t &sprite : sample_sprites)
    {
        if (name == sprite.name)
        {
            return sprite.kinds;
        }
    }
    return nullptr;
}

}  // namespace

std::string MirelThingIcon(const std::string &sprite, int size)
{
    const char *kinds = FramesOf(sprite);
    // Both an unknown name and a creature end in an exception, so a wrong icon name stops the
    // build of the sample instead of giving an empty picture. Creatures are refused because
    // ThingModel has no bodies for them.
    if (kinds == nullptr || FindCreature(sprite) != nullptr)
    {
        throw std::runtime_error("no thing sprite " + sprite + " to draw an icon from");
    }
    // Frame 0 with the sprite's real number of frames, because ThingModel chooses the look by that
    // count as well. Passing 1 here could give an icon that differs from the sprite on the floor.
    const model_t m = ThingModel(sprite, 0, static_cast<int>(strlen(kinds)));
    view_t view;
    view.elevation = 10;
    int ox = 0, oy = 0;
    // This first drawing serves to measure the model; the loop below replaces it. The offsets ox
    // and oy are required by the call but not used, since the icon is centred by its size.
    canvas_t picture = ModelCanvas(m, view, &ox, &oy);
    // The outline adds a pixel or so whatever the scale: shrink until the
    // picture fits with a pixel to spare on each side.
    view.scale = (size - 2) / static_cast<double>(std::max(picture.width, picture.height));
    for (;;)
    {
        picture = ModelCanvas(m, view, &ox, &oy);
        // The lower limit on the scale ends the loop even if the outline alone is too big for a
        // very small size. Otherwise each round shrinks the scale by 5 percent and draws again.
        if ((picture.width <= size - 2 && picture.height <= size - 2) || view.scale < 0.05)
        {
            break;
        }
        view.scale *= 0.95;
    }
    canvas_t icon(size, size);
    // Integer halves, so an odd remainder goes to the right and bottom: a picture 27 wide in a
    // size of 32 has 2 free columns on the left and 3 on the right.
    const int x0 = (size - picture.width) / 2, y0 = (size - picture.height) / 2;
    for (int y = 0; y < picture.height; ++y)
    {
        for (int x = 0; x < picture.width; ++x)
        {
            const int colour = picture.pixels[static_cast<size_t>(y * picture.width + x)];
            // Skipped pixels leave the icon's own background in place, so the status bar shows
            // through around the item.
            if (colour != CLEAR)
            {
                icon.Set(x0 + x, y0 + y, colour);
            }
        }
    }
    return icon.Patch();
}

void AddMirelSprites(WadWriter &wad)
{
    for (const sprite_frames_t &sprite : sample_sprites)
    {
        const std::string name = sprite.name;
        const std::string kinds = sprite.kinds;
        const creature_t *creature = FindCreature(name);
        int hand = 0;
        // Hand frames are numbered apart from the other frames, as both can occur in one sprite.
        // CSSF has "hhhooohhhohoo": seven hand frames, with frame G as number 3 and so the middle
        // of the swing. Counting all 13 would spoil the rhythm.
        const int hands = static_cast<int>(std::count(kinds.begin(), kinds.end(), 'h'));
        for (size_t f = 0; f < kinds.size(); ++f)
        {
            // The closing "0" marks a picture used from every viewing angle. Creature frames pass
            // over this name and build their own in AddCreatureFrame.
            const std::string lump = name + static_cast<char>('A' + f) + "0";
            if (creature != nullptr)
            {
                AddCreatureFrame(wad, *creature, kinds, f);
            }
            else if (kinds[f] == 'h')
            {
                wad.Add(lump, HandPicture(name, hand++, hands));
            }
            else
            {
                // Also reached by the 'o' frames of weapon sprites such as FAXE and CSSF. There
                // the frame number and count include the hand frames, so these effects may begin
                // partway through their glow or blast.
                const model_t m = ThingModel(name, static_cast<int>(f), static_cast<int>(kinds.size()));
                view_t view;
                view.elevation = 10;
                // Small things are drawn larger, so that pickups show.
                view.scale = Top(m) < 24 ? 1.6 : 1;
                wad.Add(lump, ModelPatch(m, view, 0));
            }
        }
    }
}
