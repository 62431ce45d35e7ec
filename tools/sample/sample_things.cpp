// Sprites of the things that do not move on their own: pickups (weapons,
// ammunition, health, armour, keys, power-ups), barrels, lamps, torches,
// columns, trees, and the hanging and staked oddities of the darker
// places, all drawn from models seen slightly from above.

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "sample.h"
#include "sample_art.h"

namespace
{

// Builds small solid models out of boxes, limbs and balls, turns them into sprite patches and adds
// these to a WAD. The builder functions return a model by value and share no state, so a caller
// can extend a result before it is drawn. AddThingSprites calls them in turn and passes their
// models through Picture, apart from the brain at the end, which sets its own view. In the models
// x points to the front, y to the side and z up from the floor at 0. Lower colour steps are
// brighter, which is how the glints and pulses are made.
vec3_t V(double x, double y, double z)
{
    return {x, y, z};
}

// The shared view: a slight turn, so that boxes show a side as well as their front, and a low look
// down from above. The default angle serves the sprites made by AddThingSprites through its two
// helpers, so changing it turns them together; the helpers vary the elevation alone.
std::string Picture(const model_t &m, double elevation = 20, double angle = -25, int sink = 1)
{
    view_t view;
    view.angle = angle;
    view.elevation = elevation;
    return ModelPatch(m, view, sink);
}

// ---- Pickups ----

// A gun lying on its side along y (so its length shows from the front).
model_t GunModel(double length, int ramp, int step, double barrel, int barrels = 1)
{
    model_t m;
    m.Box(V(0, 0, 4), V(3, length * 0.3, 3), ramp, step);
    for (int i = 0; i < barrels; ++i)
    {
        // Centres the row of barrels on x = 0. Dividing by 2.0 matters: two barrels land at -1.3
        // and 1.3, where integer division would put them at 0 and 2.6. Three land at -2.6, 0 and
        // 2.6.
        const double off = (i - (barrels - 1) / 2.0) * 2.6;
        m.Limb(V(off, length * 0.2, 5), V(off, length * 0.5, 5), barrel, STEEL, 8);
    }
    m.Box(V(0, -length * 0.35, 3), V(2, length * 0.15, 2.5), BROWN, 7);
    m.Box(V(0, -length * 0.05, 1), V(1.5, 1.5, 2.5), GREY, 10);
    return m;
}

// Takes full width, depth and height and halves them, as Box wants a centre and half sizes; the
// box therefore stands on the floor with its top at h. Width lies along y, so it is what the
// viewer sees from the front.
model_t AmmoBox(double w, double d, double h, int ramp, int step, int band)
{
    model_t m;
    m.Box(V(0, 0, h / 2), V(d / 2, w / 2, h / 2), ramp, step);
    // The band is 0.3 larger than the box on its four upright sides, so it wraps round the outside
    // instead of being buried in it. For h = 10 it covers heights 4.8 to 7.2.
    m.Box(V(0, 0, h * 0.6), V(d / 2 + 0.3, w / 2 + 0.3, h * 0.12), band, 3);
    return m;
}

model_t Shells(int count, double spread)
{
    model_t m;
    for (int i = 0; i < count; ++i)
    {
        // Spaces the shells evenly about y = 0: four with a spread of 3 lie at -4.5, -1.5, 1.5 and
        // 4.5. The spread must exceed 2.5, twice the radius of the caps, or neighbours merge.
        const double y = (i - (count - 1) / 2.0) * spread;
        m.Limb(V(-3, y, 1.3), V(3, y, 1.3), 1.2, RED, 4);
        m.Limb(V(3, y, 1.3), V(4, y, 1.3), 1.25, YELLOW, 4);
    }
    return m;
}

// The point given is the centre of the rocket's foot, so one can be stood on top of another model
// by passing that model's height as z.
model_t Rocket(double x, double y, double z)
{
    model_t m;
    m.Limb(V(x, y, z), V(x, y, z + 14), 2.2, STEEL, 7);
    m.Ball(V(x, y, z + 15), V(2.2, 2.2, 3), RED, 4);
    return m;
}

model_t Cross(double size, int back_ramp, int back_step)
{
    model_t m;
    m.Box(V(0, 0, size * 0.45), V(size * 0.35, size * 0.6, size * 0.45), back_ramp, back_step);
    // The two bars of the cross are centred just beyond the front face, at 0.36 of the size
    // against 0.35, with a fixed half thickness of 0.3. At size 10 the face is at 3.5 and the bars
    // reach 3.9, so they stay visible in front of the case.
    m.Box(V(size * 0.36, 0, size * 0.45), V(0.3, size * 0.3, size * 0.1), RED, 3);
    m.Box(V(size * 0.36, 0, size * 0.45), V(0.3, size * 0.1, size * 0.3), RED, 3);
    return m;
}

// The glow brightens the body from step 5 to 2 and turns the chest plate yellow; the shoulders
// keep their step, so the shape still reads in the bright frame.
model_t Vest(int ramp, bool glow)
{
    model_t m;
    m.Ball(V(0, 0, 8), V(5, 10, 8), ramp, glow ? 2 : 5);
    m.Box(V(4.5, 0, 9), V(0.6, 3, 3), glow ? YELLOW : ramp, glow ? 1 : 2, glow);
    for (int side = -1; side <= 1; side += 2)
    {
        m.Ball(V(0, side * 9, 14), V(4, 4, 2.5), ramp, 6);
    }
    return m;
}

// Nested balls: a shell, a brighter core pushed towards the front and a small highlight up and to
// one side. The core reaches 1.05 r forward, just past the shell, so it shows through at the
// front. The step should be at least 1, since the core uses one less on even frames.
model_t Orb(int ramp, int step, double r, int frame, bool face)
{
    model_t m;
    // Over frames 0 to 3 the offset is 0, 2, 0 and -2, so a loop of four closes smoothly. With r =
    // 9 the lowest frame still clears the floor by 3.
    const double bob = std::sin(frame * M_PI / 2) * 2;
    m.Ball(V(0, 0, 14 + bob), V(r, r, r), ramp, step + frame % 2);
    m.Ball(V(r * 0.3, 0, 14 + bob), V(r * 0.75, r * 0.75, r * 0.75), ramp, step - 1 + frame % 2, true);
    m.Ball(V(r * 0.45, -r * 0.3, 14 + bob + r * 0.35), V(r * 0.25, r * 0.25, r * 0.25), GREY, 1, true);
    if (face)
    {
        for (int side = -1; side <= 1; side += 2)
        {
            m.Ball(V(r * 0.85, side * r * 0.3, 14 + bob + r * 0.1), V(1.2, 1.2, 1.2), GREY, 14, true);
        }
    }
    return m;
}

// A key card standing on its edge, or a key stone; the second frame
// glints.
model_t Card(int ramp, bool glint)
{
    model_t m;
    m.Box(V(0, 0, 6), V(0.8, 5, 6), GREY, glint ? 1 : 3);
    // The coloured strip is a little wider than the card and set forward, reaching x = 1.1 against
    // the card's 0.8; otherwise the card would hide it.
    m.Box(V(0.3, 0, 8), V(0.8, 5.1, 2.5), ramp, glint ? 0 : 3, glint);
    m.Box(V(0.3, 2, 3), V(0.9, 1.5, 1.5), YELLOW, 3);
    return m;
}

model_t KeyStone(int ramp, bool glint)
{
    model_t m;
    m.Box(V(0, 0, 5), V(4, 4, 5), STONE, 6);
    // The ball's underside is at 9 and the plinth's top at 10, so the stone sits slightly sunk
    // rather than balancing on a point.
    m.Ball(V(0, 0, 13), V(4, 4, 4), ramp, glint ? 0 : 3, glint);
    m.Box(V(4.2, 0, 5), V(0.3, 2, 3), ramp, 2, true);
    return m;
}

// ---- Decorations ----

model_t Flame(int ramp, int frame, double height, double width)
{
    model_t m;
    for (int i = 0; i < 3; ++i)
    {
        // Adding i to the phase makes the balls lean by different amounts, so the flame bends
        // instead of sliding sideways. Four frames advance the phase by 6.4, close to a full turn,
        // so a loop of four has hardly any jump.
        const double wobble = std::sin(frame * 1.6 + i) * width * 0.3;
        m.Ball(V(0, wobble, height + i * width * 0.7), V(width * (1 - i * 0.25), width * (1 - i * 0.25),
                                                          width * (1.3 - i * 0.2)),
               i == 0 ? ramp : i == 1 ? YELLOW : GREY, i == 2 ? 1 : 1 + frame % 2, true);
    }
    return m;
}

model_t Torch(int ramp, int frame, double height)
{
    model_t m;
    m.Limb(V(0, 0, 0), V(0, 0, height), 2, STEEL, 8);
    m.Ball(V(0, 0, height), V(4, 4, 2), STEEL, 6);
    // Raised by 4 with a width of 4, the flame's bottom comes 1.2 below the bowl's centre, so no
    // gap shows between the two.
    m.Add(Flame(ramp, frame, height + 4, 4));
    return m;
}

// The foot and the head take 4 units each and the shaft fills what is left, so the height must be
// more than 8. At 40 the shaft runs from 4 to 36.
model_t Column(double height, int ramp, int step)
{
    model_t m;
    m.Box(V(0, 0, 2), V(10, 10, 2), ramp, step + 2);
    m.Limb(V(0, 0, 4), V(0, 0, height - 4), 8, ramp, step);
    m.Box(V(0, 0, height - 2), V(10, 10, 2), ramp, step + 2);
    return m;
}

// Everything above the foot is measured down from the height: at 48 the pole ends at 38, the light
// spans 38 to 46 and the cap 46 to 48. A height of 14 or less would leave no pole.
model_t Lamp(double height, int frame, int light_ramp)
{
    model_t m;
    m.Box(V(0, 0, 2), V(6, 6, 2), STEEL, 9);
    m.Limb(V(0, 0, 4), V(0, 0, height - 10), 2, STEEL, 8);
    const int step = frame % 2 == 0 ? 0 : 1;
    m.Limb(V(0, 0, height - 10), V(0, 0, height - 2), 4, light_ramp, step, true);
    m.Box(V(0, 0, height - 1), V(5, 5, 1), STEEL, 7);
    return m;
}

model_t Tree(bool big)
{
    model_t m;
    const double h = big ? 90 : 60;
    m.Limb(V(0, 0, 0), V(0, 0, h * 0.6), big ? 6 : 4, BROWN, 8);
    if (big)
    {
        for (int i = 0; i < 6; ++i)
        {
            const double a = i * M_PI / 3;
            // Six leaf balls stand in a ring at radius 14, a sixth of a turn apart. Their radius
            // of 16 makes neighbours overlap into one crown, while the alternating height and the
            // three steps keep it from looking like a plain ring.
            m.Ball(V(std::cos(a) * 14, std::sin(a) * 14, h * 0.7 + (i % 2) * 8), V(16, 16, 14), GREEN,
                   6 + i % 3);
        }
        m.Ball(V(0, 0, h * 0.9), V(18, 18, 14), GREEN, 5);
    }
    else
    {
        for (int i = 0; i < 4; ++i)
        {
            // The added 0.5 radians turns the four bare branches off the x and y axes, so that
            // none points straight to the front or the side.
            const double a = i * M_PI / 2 + 0.5;
            m.Limb(V(0, 0, h * 0.4 + i * 6), V(std::cos(a) * 14, std::sin(a) * 14, h * 0.6 + i * 8), 1.8,
                   BROWN, 9);
        }
    }
    return m;
}

// Things that hang from the ceiling: a chain and a wrapped pod below it,
// their top at the height of the thing.
model_t Hanging(double height, int variant, int frame)
{
    model_t m;
    const double sway = std::sin(frame * 2.0) * 2;
    m.Limb(V(0, 0, height), V(sway, 0, height - 18), 0.8, STEEL, 8);
    const double pod_top = height - 18;
    const double pod = 14 + variant * 3;
    // Colour repeats every three variants and the amber light below every two, so variants 0 and 3
    // share olive but only 3 has the light.
    const int ramp = variant % 3 == 0 ? OLIVE : variant % 3 == 1 ? EARTH : BROWN;
    m.Ball(V(sway, 0, pod_top - pod), V(7, 7, pod), ramp, 6);
    for (int i = 0; i < 3; ++i)
    {
        // The ends swap sides as i grows, from -6 to 6 up to 6 to -6, so the straps slant
        // differently; each lies 8 lower than the one before.
        m.Limb(V(sway - 6, -6 + i * 6, pod_top - 4 - i * 8), V(sway + 6, 6 - i * 6, pod_top - 8 - i * 8),
               1, STEEL, 10);
    }
    if (variant % 2 == 1)
    {
        m.Ball(V(sway + 5, 0, pod_top - pod), V(2, 2, 2), AMBER, 2, true);
    }
    return m;
}

// A stake with something on top.
model_t Stake(int variant, int frame)
{
    model_t m;
    m.Limb(V(0, 0, 0), V(0, 0, 44), 1.5, BROWN, 8);
    switch (variant)
    {
    case 0:  // bare
        break;
    case 1:  // one lantern
        m.Ball(V(0, 0, 48), V(5, 5, 6), STONE, 5);
        m.Ball(V(4, 0, 48), V(2, 2, 2), AMBER, 1, true);
        break;
    case 2:  // a cluster of lanterns
        for (int i = 0; i < 3; ++i)
        {
            m.Ball(V(0, (i - 1) * 6, 46 + (i % 2) * 6), V(4, 4, 5), STONE, 5);
        }
        break;
    case 3:  // candles round a stone, flickering
        m.Ball(V(0, 0, 48), V(6, 6, 6), STONE, 5);
        for (int i = 0; i < 3; ++i)
        {
            m.Limb(V(2, (i - 1) * 5, 2), V(2, (i - 1) * 5, 10), 1, GREY, 3);
            m.Ball(V(2, (i - 1) * 5, 12), V(1.2, 1.2, 2), frame ? YELLOW : AMBER, 1, true);
        }
        break;
    case 4:  // a twitching sack
        m.Ball(V(0, 0, 44 + frame), V(7, 6, 10), OLIVE, 6);
        break;
    }
    return m;
}

// A very flat ball centred on the floor, so half its thickness lies below 0, with a smaller,
// brighter patch off centre as a sheen. Callers add to the result to make heaps.
model_t Pool(int ramp, double r)
{
    model_t m;
    m.Ball(V(0, 0, 0), V(r, r * 1.2, 1), ramp, 8);
    m.Ball(V(r * 0.3, r * 0.3, 0.5), V(r * 0.3, r * 0.4, 1), ramp, 5);
    return m;
}

}  // namespace

void AddThingSprites(WadWriter &wad)
{
    // Names follow the WAD sprite convention: four letters, a frame letter, then rotation 0 for a
    // single picture used from all directions. The name passed must therefore have exactly four
    // letters.
    auto one = [&](const std::string &name, const model_t &m, double elevation = 20) {
        wad.Add(name + "A0", Picture(m, elevation));
    };
    // Calls make once for each frame, counting from 0, and letters the results from A: BON1 with a
    // count of 4 gives BON1A0 to BON1D0. The cast is needed because 'A' + f is an int, which
    // cannot be appended to a string.
    auto frames = [&](const std::string &name, int count, const std::function<model_t(int)> &make,
                      double elevation = 20) {
        for (int f = 0; f < count; ++f)
        {
            wad.Add(name + static_cast<char>('A' + f) + "0", Picture(make(f), elevation));
        }
    };

    // Weapons.
    one("SHOT", GunModel(26, BROWN, 6, 1.3));
    one("SGN2", GunModel(24, BROWN, 5, 1.3, 2));
    one("MGUN", GunModel(30, STEEL, 9, 1.8, 3));
    one("LAUN", GunModel(32, OLIVE, 7, 3.5));
    one("PLAS", GunModel(30, CYAN, 8, 2.5));
    one("BFUG", GunModel(34, GREEN, 7, 5));
    {
        // The barrel is a mere 0.1 thick and ends at y = 12, inside the blade added next, which
        // covers y from 3 to 21; the saw thus reuses the gun's body without showing a barrel.
        model_t saw = GunModel(24, RED, 5, 0.1);
        saw.Box(V(0, 12, 5), V(1, 9, 3), STEEL, 6);
        one("CSAW", saw);
    }

    // Ammunition.
    {
        model_t clip = AmmoBox(7, 4, 10, OLIVE, 7, YELLOW);
        one("CLIP", clip);
        one("AMMO", AmmoBox(16, 10, 9, OLIVE, 7, YELLOW));
        one("SHEL", Shells(4, 3));
        model_t sbox = AmmoBox(16, 12, 8, RED, 6, GREY);
        one("SBOX", sbox);
        one("ROCK", Rocket(0, 0, 0), 10);
        model_t brok = AmmoBox(24, 12, 8, OLIVE, 8, RED);
        for (int i = -1; i <= 1; ++i)
        {
            // The crate is 8 high, so z = 8 stands the rockets on its lid.
            brok.Add(Rocket(0, i * 6, 8));
        }
        one("BROK", brok);
        model_t cell = AmmoBox(8, 5, 10, STEEL, 7, CYAN);
        // The panel's front is at 2.9, just past the crate's band at 2.8. Making the crate deeper
        // means moving the panel forward too, or it disappears inside.
        cell.Box(V(2.6, 0, 6), V(0.3, 2, 3), CYAN, 2, true);
        one("CELL", cell);
        model_t pack = AmmoBox(18, 10, 14, STEEL, 7, CYAN);
        pack.Box(V(5.2, 0, 8), V(0.3, 6, 4), CYAN, 2, true);
        one("CELP", pack);
        model_t bag;
        bag.Ball(V(0, 0, 9), V(7, 10, 9), BROWN, 6);
        bag.Box(V(6, 0, 8), V(2, 6, 5), BROWN, 5);
        bag.Limb(V(-5, -6, 16), V(-5, 6, 16), 1, BROWN, 9);
        one("BPAK", bag);
    }

    // Health and armour.
    one("STIM", Cross(10, GREY, 2));
    one("MEDI", Cross(16, GREY, 2));
    frames("BON1", 4, [](int f) {
        model_t m;
        // The steps run 2, 3, 0, 3, so the third frame is a short flash.
        m.Ball(V(0, 0, 5), V(3.5, 3.5, 4.5), BLUE, 2 + (f == 2 ? -2 : f % 2), true);
        m.Limb(V(0, 0, 9), V(0, 0, 12), 1.2, GREY, 3);
        return m;
    });
    frames("BON2", 4, [](int f) {
        model_t m;
        m.Ball(V(0, 0, 3), V(5, 5, 5), GREEN, 4 + (f == 2 ? -2 : 0));
        m.Box(V(4, 0, 3), V(1, 3, 1), YELLOW, 1 + f % 2, true);
        return m;
    });
    frames("ARM1", 2, [](int f) { return Vest(GREEN, f == 1); });
    frames("ARM2", 2, [](int f) { return Vest(BLUE, f == 1); });

    // Keys.
    frames("BKEY", 2, [](int f) { return Card(BLUE, f == 1); });
    frames("RKEY", 2, [](int f) { return Card(RED, f == 1); });
    frames("YKEY", 2, [](int f) { return Card(YELLOW, f == 1); });
    frames("BSKU", 2, [](int f) { return KeyStone(BLUE, f == 1); });
    frames("RSKU", 2, [](int f) { return KeyStone(RED, f == 1); });
    frames("YSKU", 2, [](int f) { return KeyStone(YELLOW, f == 1); });

    // Power-ups.
    frames("SOUL", 4, [](int f) { return Orb(BLUE, 2, 9, f, true); });
    frames("MEGA", 4, [](int f) { return Orb(GREY, 2, 9, f, true); });
    frames("PINV", 4, [](int f) { return Orb(GREEN, 2, 9, f, false); });
    frames("PINS", 4, [](int f) { return Orb(INDIGO, 4, 9, f, false); });
    {
        model_t box = Cross(12, RED, 7);
        one("PSTR", box);
        model_t suit;
        suit.Ball(V(0, 0, 22), V(5, 9, 12), OLIVE, 4);
        suit.Ball(V(0, 0, 38), V(5, 5, 6), OLIVE, 3);
        suit.Box(V(4, 0, 38), V(1, 3, 2), CYAN, 3, true);
        for (int side = -1; side <= 1; side += 2)
        {
            suit.Limb(V(0, side * 4, 12), V(0, side * 4, 1), 3, OLIVE, 5);
            suit.Limb(V(0, side * 10, 30), V(1, side * 11, 16), 2.5, OLIVE, 5);
        }
        one("SUIT", suit, 10);
        frames("PMAP", 4, [](int f) {
            model_t m;
            m.Box(V(0, 0, 8), V(1.5, 8, 8), STEEL, 8);
            // The steps run 2, 3, 4, 2: the last frame matches the first, so in a loop the bright
            // screen holds for two frames.
            m.Box(V(1.6, 0, 8), V(0.2, 6.5, 6.5), GREEN, 2 + f % 3, true);
            return m;
        });
        frames("PVIS", 2, [](int f) {
            model_t m;
            m.Limb(V(0, -6, 4), V(0, 6, 4), 1, GREY, 10);
            for (int side = -1; side <= 1; side += 2)
            {
                m.Limb(V(0, side * 3, 4), V(3, side * 3, 4), 2.5, STEEL, 7);
                m.Ball(V(3.3, side * 3, 4), V(0.5, 2, 2), RED, f ? 1 : 5, f == 0);
            }
            return m;
        });
    }
    // The lambda is called on the spot, because one takes a finished model and not a maker.
    one("BON3", [] {
        model_t m;
        m.Limb(V(0, -10, 2), V(0, 10, 2), 1, YELLOW, 3);
        m.Ball(V(0, 11, 2), V(2.5, 2.5, 2.5), RED, 2, true);
        return m;
    }());
    one("BON4", AmmoBox(12, 9, 3, INDIGO, 8, YELLOW));

    // Barrels: a green glow on top that pulses; burning barrels.
    frames("BAR1", 2, [](int f) {
        model_t m;
        m.Limb(V(0, 0, 0), V(0, 0, 28), 10, OLIVE, 7);
        m.Ball(V(0, 0, 29), V(9, 9, 1.5), GREEN, 2 + f * 2, true);
        for (double z : {6.0, 22.0})
        {
            // A radius of 10.6 against the barrel's 10 lets the two hoops stand out from its side.
            m.Limb(V(0, 0, z), V(0, 0, z + 1.5), 10.6, STEEL, 6);
        }
        return m;
    });
    frames("FCAN", 3, [](int f) {
        model_t m;
        m.Limb(V(0, 0, 0), V(0, 0, 26), 10, BROWN, 8);
        // The flame's lowest point is 30 - 7.8 = 22.2, below the rim at 26, so it seems to rise
        // from inside.
        m.Add(Flame(AMBER, f, 30, 6));
        return m;
    });

    // Lamps and lights.
    one("COLU", Lamp(48, 0, YELLOW));
    frames("TLMP", 4, [](int f) { return Lamp(78, f, CYAN); });
    frames("TLP2", 4, [](int f) { return Lamp(58, f, CYAN); });
    {
        model_t pillar;
        pillar.Box(V(0, 0, 32), V(8, 8, 32), STEEL, 8);
        for (int i = 0; i < 4; ++i)
        {
            // The lights climb at heights 12, 24, 36 and 48, red first and then alternating with
            // green, and project 0.4 from the pillar's face at 8.
            pillar.Box(V(8.2, 0, 12 + i * 12), V(0.2, 4, 2), i % 2 ? GREEN : RED, 2, true);
        }
        one("ELEC", pillar);
    }
    frames("TBLU", 4, [](int f) { return Torch(BLUE, f, 56); });
    frames("TGRN", 4, [](int f) { return Torch(GREEN, f, 56); });
    frames("TRED", 4, [](int f) { return Torch(RED, f, 56); });
    frames("SMBT", 4, [](int f) { return Torch(BLUE, f, 28); });
    frames("SMGT", 4, [](int f) { return Torch(GREEN, f, 28); });
    frames("SMRT", 4, [](int f) { return Torch(RED, f, 28); });
    {
        model_t candle;
        candle.Limb(V(0, 0, 0), V(0, 0, 8), 1.5, GREY, 3);
        candle.Ball(V(0, 0, 10), V(1, 1, 2), YELLOW, 1, true);
        one("CAND", candle);
        model_t stand;
        stand.Limb(V(0, 0, 0), V(0, 0, 40), 1.5, YELLOW, 6);
        for (int i = -1; i <= 1; ++i)
        {
            stand.Limb(V(0, 0, 36), V(0, i * 8, 42), 1, YELLOW, 6);
            stand.Limb(V(0, i * 8, 42), V(0, i * 8, 48), 1.2, GREY, 3);
            stand.Ball(V(0, i * 8, 50), V(1, 1, 2), YELLOW, 1, true);
        }
        one("CBRA", stand);
    }

    // Columns, trees, rocks.
    one("COL1", Column(64, GREEN, 6));
    one("COL2", Column(40, GREEN, 6));
    one("COL3", Column(64, RED, 6));
    one("COL4", Column(40, RED, 6));
    frames("COL5", 2, [](int f) {
        model_t m = Column(40, GREEN, 6);
        // The ball grows from radius 5 to 6 and darkens by one step, giving a two-frame beat above
        // the column's head.
        m.Ball(V(0, 0, 46), V(5 + f, 5 + f, 5 + f), RED, 3 + f);
        return m;
    });
    {
        model_t m = Column(40, RED, 6);
        m.Ball(V(0, 0, 46), V(6, 6, 6), STONE, 2);
        one("COL6", m);
    }
    frames("CEYE", 3, [](int f) {
        model_t m;
        m.Limb(V(0, 0, 0), V(0, 0, 40), 2, STONE, 7);
        m.Ball(V(0, 0, 48), V(7, 7, 7), GREEN, 3 + f, true);
        m.Ball(V(6, 0, 48), V(2.5, 2.5, 2.5), GREY, 14, true);
        return m;
    });
    frames("FSKU", 3, [](int f) {
        model_t m;
        m.Ball(V(0, 0, 30), V(6, 6, 7), STONE, 3);
        m.Add(Flame(AMBER, f, 36, 5));
        return m;
    });
    one("TRE1", Tree(false));
    one("TRE2", Tree(true));
    {
        model_t rock;
        rock.Limb(V(0, 0, 0), V(0, 0, 30), 6, STONE, 8);
        rock.Limb(V(0, 0, 30), V(0, 0, 44), 3, STONE, 7);
        one("SMIT", rock);
        model_t small;
        small.Limb(V(0, 0, 0), V(0, 0, 16), 5, STONE, 8);
        small.Limb(V(0, 0, 16), V(0, 0, 24), 2.5, STONE, 7);
        one("SMT2", small);
    }

    // Hanging things; the thing's height puts their top at the ceiling.
    frames("GOR1", 3, [](int f) { return Hanging(68, 0, f); });
    one("GOR2", Hanging(84, 1, 0));
    one("GOR3", Hanging(84, 2, 0));
    one("GOR4", Hanging(68, 3, 0));
    one("GOR5", Hanging(52, 4, 0));
    // Here the last argument is a fixed pose, not an animation: 1 shifts the pod about 1.8 forward
    // and 2 about 1.5 back.
    one("HDB1", Hanging(88, 1, 1));
    one("HDB2", Hanging(88, 2, 1));
    one("HDB3", Hanging(64, 3, 1));
    one("HDB4", Hanging(64, 4, 1));
    one("HDB5", Hanging(64, 0, 1));
    one("HDB6", Hanging(64, 1, 2));

    // Stakes, pools and heaps.
    one("POL1", Stake(0, 0));
    one("POL2", Stake(2, 0));
    frames("POL3", 2, [](int f) { return Stake(3, f); });
    one("POL4", Stake(1, 0));
    frames("POL6", 2, [](int f) { return Stake(4, f); });
    {
        model_t heap = Pool(RED, 10);
        heap.Ball(V(0, 0, 2), V(5, 6, 3), RED, 5);
        heap.Ball(V(3, 4, 2), V(3, 3, 3), FLESH, 6);
        one("POL5", heap);
        // Flat pools are viewed from 40 degrees, as a flat shape's visible depth goes with the
        // sine of the elevation: about 0.64 of it shows, against 0.34 at the usual 20.
        one("POB1", Pool(GREEN, 12), 40);
        one("POB2", Pool(RED, 8), 40);
        model_t stem = Pool(RED, 8);
        stem.Ball(V(0, 0, 4), V(4, 5, 4), FLESH, 4);
        one("BRS1", stem);
    }

    // The great brain on its wall, calm and in pain.
    for (int f = 0; f < 2; ++f)
    {
        model_t brain;
        brain.Ball(V(0, 0, 48), V(18, 28, 24), FLESH, f ? 2 : 4);
        for (int i = -2; i <= 2; ++i)
        {
            brain.Limb(V(10, i * 9, 30), V(14, i * 9, 66), 2, FLESH, 7);
        }
        // The wall spans x from -20 to -12, behind the front of the brain, and is wider and taller
        // than it, so it frames the brain on both sides and above.
        brain.Box(V(-16, 0, 40), V(4, 34, 40), STONE, 10);
        view_t view;
        // Seen square on and level, unlike the other things, so the wall appears as a flat upright
        // rectangle without a visible side or top.
        view.angle = 0;
        view.elevation = 0;
        wad.Add(std::string("BBRN") + static_cast<char>('A' + f) + "0", ModelPatch(brain, view, 0));
    }
}
