// Sprites: every frame the game's tables reach, drawn from models of
// balls, limbs and boxes. Creatures are seen from eight sides in the
// frames they walk, attack and flinch in, and from one side as they die;
// missiles, explosions, effects, pickups and decorations are seen from
// one side; the weapons in the player's hands from behind and above.
// Each sprite's frame letters are listed with what they show, in the
// order the game's animation tables step through them.

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sample.h"
#include "sample_art.h"
#include "sample_figures.h"

namespace
{

// Frames whose picture is the same from every side.
bool OneSided(char kind)
{
    // AddCreature sends these two kinds through DeathModel and AddOneSide; the other kinds get
    // eight rotations of their built pose.
    return kind == 'd' || kind == 'x';
}

vec3_t V(double x, double y, double z)
{
    return {x, y, z};
}

double Rad(double degrees)
{
    return degrees * M_PI / 180;
}

// ---- Creatures ----

// A limb in two parts that bends at its middle.
void TwoPart(model_t &m, vec3_t from, vec3_t middle, vec3_t to, double r, int ramp, int step)
{
    // Both parts share the middle point, so the joint stays closed however far it bends. The
    // second part is a tenth thinner than the first.
    m.Limb(from, middle, r, ramp, step);
    m.Limb(middle, to, r * 0.9, ramp, step);
}

// The gun or claws in the right hand at hand (pointing along +x), with a
// flash at its muzzle when firing.
void AddWeapon(model_t &m, const humanoid_t &h, vec3_t hand, double k, bool firing)
{
    switch (h.weapon)
    {
    case RIFLE:
    case SHOTGUN_ARM:
    case CHAINGUN_ARM:
    {
        // Lengths are in units of k, measured forward from the hand. A rifle at k = 1 has its box
        // centred 18 / 2 - 2 = 7 ahead of the hand, so the stock reaches back past the grip.
        const double length = h.weapon == CHAINGUN_ARM ? 22 : 18;
        const double thick = h.weapon == CHAINGUN_ARM ? 3 : 2;
        m.Box(hand + V(length * k / 2 - 2 * k, 0, 1 * k), V(length * k / 2, thick * k, thick * k),
              STEEL, 9);
        if (h.weapon == SHOTGUN_ARM)
        {
            m.Box(hand + V(4 * k, 0, -1.5 * k), V(6 * k, 1.8 * k, 1.2 * k), BROWN, 7);
        }
        if (h.weapon == CHAINGUN_ARM)
        {
            m.Limb(hand + V(length * k - 4 * k, 0, 1 * k), hand + V(length * k + 4 * k, 0, 1 * k),
                   2.5 * k, GREY, 8);
        }
        if (firing)
        {
            // The flash has to clear the barrel. The chaingun's muzzle limb ends at length + 4 =
            // 26, and the flash is centred at 28. The smaller grey ball on the same centre is its
            // core.
            const vec3_t tip = hand + V((length + 6) * k, 0, 1 * k);
            m.Ball(tip, V(5 * k, 5 * k, 5 * k), h.flash_ramp, 1, true);
            m.Ball(tip, V(2.5 * k, 2.5 * k, 2.5 * k), GREY, 1, true);
        }
        break;
    }
    case CLAWS:
        // Three claws leave one point and fan out sideways, their tips at -1.5, 0 and 1.5 times k.
        for (int i = -1; i <= 1; ++i)
        {
            m.Limb(hand, hand + V(5 * k, i * 1.5 * k, -2 * k), 0.7 * k, STONE, 4);
        }
        if (firing)
        {
            m.Ball(hand + V(2 * k, 0, 3 * k), V(5 * k, 5 * k, 5 * k), h.flash_ramp, 1, true);
            m.Ball(hand + V(2 * k, 0, 3 * k), V(2.5 * k, 2.5 * k, 2.5 * k), YELLOW, 0, true);
        }
        break;
    case SPELL:
    case FISTS:
        if (firing)
        {
            m.Ball(hand + V(2 * k, 0, 2 * k), V(5 * k, 5 * k, 5 * k), h.flash_ramp, 1, true);
        }
        break;
    // SHOULDERS ends up here with empty hands, because its launchers are built along with the
    // torso. CANNONS and ROCKET_ARM have their right arm finished in Humanoid before this function
    // would be called.
    default:
        break;
    }
}

}  // namespace

model_t Humanoid(const humanoid_t &h, const pose_t &pose)
{
    model_t m;
    // The proportions below are written for a figure 56 high, so k is 1 at that height and about
    // 1.93 for one of 108. Lengths must be multiplied by k or they will not scale with the figure.
    const double k = h.height / 56;
    const double hip_z = 26 * k, shoulder_z = 45 * k;
    // Bulk mostly widens the body sideways and leaves heights alone, so a fat creature keeps its
    // hip and shoulder levels.
    const double w = h.bulk;

    // Legs swing with the walk; pain and attacks stand still.
    double swing = 0;
    if (pose.kind == 'w' || pose.kind == 's')
    {
        // Four walk frames sample the sine at 45, 135, 225 and 315 degrees, which gives about
        // 19.8, 19.8, -19.8 and -19.8 degrees of swing. The offset of 45 avoids a frame with both
        // legs together. Kind 's' keeps the swing at 0.
        swing = pose.kind == 'w' ? std::sin(pose.index * M_PI / 2 + M_PI / 4) * 28 : 0;
    }
    for (int side = -1; side <= 1; side += 2)
    {
        // Multiplying by side sends the two legs in opposite directions. Side -1 is the figure's
        // right, on the negative y side, and +x is the way it faces.
        const double s = Rad(swing * side);
        const vec3_t hip = V(0, side * 5 * k * w, hip_z);
        const vec3_t knee = hip + V(std::sin(s) * 12 * k, 0, -std::cos(s) * 12 * k);
        // The leg that is swung forward stays straight, while the other has its shin turned back
        // by 20 degrees. With a swing of 0 neither leg counts as forward, so both knees bend
        // slightly.
        const double s2 = s - (side * swing > 0 ? 0 : Rad(20));
        const vec3_t foot = knee + V(std::sin(s2) * 13 * k, 0, -std::cos(s2) * 13 * k);
        TwoPart(m, hip, knee, foot, 3.2 * k * h.thin, h.legs, h.legs_step);
        m.Box(foot + V(2.5 * k, 0, 1 * k), V(4 * k, 2.5 * k * h.thin, 1.5 * k), h.legs,
              h.legs_step + 3);
    }

    // Torso, head.
    m.Ball(V(0, 0, 23 * k), V(5 * k * w, 8 * k * w, 5 * k), h.legs, h.legs_step + 1);
    m.Ball(V(0, 0, 36 * k), V(6 * k * w, 9.5 * k * w, 11 * k), h.body, h.body_step);
    // The shoulder launchers belong to the torso rather than to a hand, so their place does not
    // depend on the arm pose. Their flashes appear in 'f' frames.
    if (h.weapon == SHOULDERS)
    {
        for (int side = -1; side <= 1; side += 2)
        {
            m.Box(V(-2 * k, side * 9 * k * w, 50 * k), V(5 * k, 2 * k, 2 * k), STEEL, 8);
            if (pose.kind == 'f')
            {
                m.Ball(V(5 * k, side * 9 * k * w, 50 * k), V(4 * k, 4 * k, 4 * k), AMBER, 1, true);
            }
        }
    }
    const vec3_t head = V(1 * k, 0, 51 * k);
    switch (h.head)
    {
    case HELMET:
        m.Ball(head, V(5.5 * k, 5 * k, 5.5 * k), h.body, h.body_step - 1);
        m.Box(head + V(4.5 * k, 0, 0), V(1.2 * k, 3.5 * k, 1.2 * k), h.eye_ramp, 2, true);
        break;
    case BARE:
    case HORNS:
    case SKULLHEAD:
    case HOOD:
        m.Ball(head, V(5 * k, 4.5 * k, 5.5 * k), h.skin, h.skin_step);
        for (int side = -1; side <= 1; side += 2)
        {
            // A skull gets eyes at step 12 without glow, where the other heads in this case get
            // glowing ones at step 1.
            m.Ball(head + V(4.3 * k, side * 1.8 * k, 1 * k), V(0.9 * k, 0.9 * k, 0.9 * k),
                   h.eye_ramp, h.head == SKULLHEAD ? 12 : 1, h.head != SKULLHEAD);
        }
        if (h.head == HORNS)
        {
            for (int side = -1; side <= 1; side += 2)
            {
                m.Limb(head + V(0, side * 3.5 * k, 3 * k), head + V(-3 * k, side * 6 * k, 9 * k),
                       1.3 * k, STONE, 3);
            }
        }
        if (h.head == HOOD)
        {
            // The hood is a larger ball set back over the head, which would cover the face. The
            // second skin ball is pushed forward to show in front of it: at k = 1 its front
            // reaches 1.5 + 4.5 = 6 from the head's centre, and the hood's reaches 4.
            m.Ball(head + V(-1.5 * k, 0, 1 * k), V(5.5 * k, 5.5 * k, 6.5 * k), h.body, h.body_step + 2);
            m.Ball(head + V(1.5 * k, 0, -0.5 * k), V(4.5 * k, 4 * k, 5 * k), h.skin, h.skin_step);
        }
        break;
    }
    if (h.spikes)
    {
        for (int side = -1; side <= 1; side += 2)
        {
            m.Limb(V(0, side * 8 * k * w, 44 * k), V(-2 * k, side * 12 * k * w, 50 * k), 1.1 * k,
                   STONE, 3);
            m.Limb(V(-4 * k, side * 4 * k * w, 42 * k), V(-8 * k, side * 5 * k * w, 47 * k), 1.1 * k,
                   STONE, 3);
        }
    }

    // Arms: aim with the weapon level, swing claws, throw up in pain, or
    // hang and swing with the walk.
    const bool gun = h.weapon == RIFLE || h.weapon == SHOTGUN_ARM || h.weapon == CHAINGUN_ARM;
    // The branches are tested in order, and pain and raised arms come before the gun cases. A
    // gunman who is hit therefore throws his arms up instead of keeping his aim.
    for (int side = -1; side <= 1; side += 2)
    {
        const vec3_t shoulder = V(0, side * 10.5 * k * w, shoulder_z);
        vec3_t elbow, hand;
        if (pose.kind == 'p')
        {
            elbow = shoulder + V(-2 * k, side * 6 * k, 4 * k);
            hand = elbow + V(2 * k, side * 4 * k, 9 * k);
        }
        else if (pose.kind == 'h')
        {
            elbow = shoulder + V(2 * k, side * 4 * k, 8 * k);
            hand = elbow + V(2 * k, side * 1 * k, 11 * k);
        }
        else if (gun && pose.kind != 'w' && pose.kind != 's')
        {
            elbow = shoulder + V(8 * k, -side * 2 * k, -5 * k);
            // The hand is placed from the figure's origin, not from the elbow, so both hands land
            // on the one gun whatever the bulk. At k = 1 the right hand is at (16, -3, 40), and
            // the left is 4 further back and 4 to the left, at (12, 1, 40).
            hand = V(16 * k, -3 * k, 40 * k) + V(side < 0 ? 0 : -4 * k, side < 0 ? 0 : 4 * k, 0);
        }
        else if (gun)
        {
            elbow = shoulder + V(6 * k, -side * 2 * k, -8 * k);
            // The same two-handed grip as when aiming, but carried lower, at 33 instead of 40, and
            // closer to the body.
            hand = V(13 * k, -3 * k, 33 * k) + V(side < 0 ? 0 : -4 * k, side < 0 ? 0 : 4 * k, 0);
        }
        else if (pose.kind == 'm' || pose.kind == 'f' || pose.kind == 'a')
        {
            // The right arm strikes; the left guards.
            const double t = pose.kind == 'm' ? pose.t() : 1.0;
            if (side < 0)
            {
                // The angle runs from -60 degrees at t = 0, with the elbow low and behind the
                // shoulder, to 90 at t = 1, with the upper arm straight up. Kinds 'a' and 'f' use
                // t = 1, so they hold the raised end of the stroke.
                const double a = Rad(-60 + t * 150);
                elbow = shoulder + V(-std::cos(a) * 9 * k, -3 * k, std::sin(a) * 9 * k);
                hand = elbow + V(std::cos(a - Rad(40)) * 10 * k, 2 * k, std::sin(a + Rad(30)) * 8 * k);
            }
            else
            {
                elbow = shoulder + V(6 * k, 2 * k, -7 * k);
                hand = elbow + V(7 * k, -2 * k, 4 * k);
            }
        }
        else
        {
            // The sign is opposite to the leg on the same side, so arm and leg counter each other.
            // A leg swing of 19.8 degrees becomes about 15.8 for the arm.
            const double s = Rad(-swing * side * 0.8);
            elbow = shoulder + V(std::sin(s) * 10 * k, side * 1.5 * k, -std::cos(s) * 10 * k);
            hand = elbow + V(std::sin(s) * 8 * k + 3 * k, 0, -std::cos(s) * 9 * k + 2 * k);
        }
        // This replaces the elbow and hand chosen above, so cannon arms point level in every pose,
        // walking and pain included. The continue skips the plain arm, the hand ball and
        // AddWeapon.
        if (h.weapon == CANNONS)
        {
            elbow = shoulder + V(5 * k, side * 2 * k, -8 * k);
            hand = elbow + V(12 * k, 0, 0);
            m.Limb(shoulder, elbow, 4 * k * h.thin, h.arms, h.arms_step);
            m.Limb(elbow, hand, 5 * k, STEEL, 8);
            if (pose.kind == 'f')
            {
                m.Ball(hand + V(5 * k, 0, 0), V(6 * k, 6 * k, 6 * k), AMBER, 1, true);
            }
            continue;
        }
        // Just the right arm is a launcher; the left goes on to the ordinary arm code. Raising the
        // hand by 5 * k in 'a' and 'f' tilts the tube up while aiming and firing.
        if (h.weapon == ROCKET_ARM && side < 0)
        {
            elbow = shoulder + V(6 * k, -2 * k, -8 * k);
            hand = elbow + V(14 * k, 0, pose.kind == 'a' || pose.kind == 'f' ? 5 * k : 0);
            m.Limb(shoulder, elbow, 4 * k, h.arms, h.arms_step);
            m.Limb(elbow, hand, 4.5 * k, STEEL, 7);
            if (pose.kind == 'f')
            {
                m.Ball(hand + V(5 * k, 0, 0), V(6 * k, 6 * k, 6 * k), AMBER, 1, true);
            }
            continue;
        }
        TwoPart(m, shoulder, elbow, hand, 2.6 * k * h.thin * w, h.arms, h.arms_step);
        m.Ball(hand, V(2.2 * k, 2.2 * k, 2.2 * k), h.skin, h.skin_step + 1);
        if (side < 0)
        {
            // Claws also light up in the last frame of a melee run, so that one animation can
            // serve for a swipe and a throw. With two 'm' frames that is index 1. A flash_ramp of
            // 0 keeps the claws unlit there.
            const bool firing = pose.kind == 'f' || (pose.kind == 'm' && pose.index == pose.count - 1 &&
                                                     h.weapon == CLAWS && h.flash_ramp != 0);
            AddWeapon(m, h, hand, k, firing);
        }
        else if (h.weapon == SPELL || h.weapon == FISTS)
        {
            // The right hand gets its glow through AddWeapon, so this branch handles the left. It
            // also covers the raised-arm kind 'h', which the firing test for the right hand leaves
            // out.
            if (pose.kind == 'f' || pose.kind == 'h')
            {
                m.Ball(hand + V(1 * k, 0, 2 * k), V(4 * k, 4 * k, 4 * k), h.flash_ramp, 1, true);
            }
        }
    }
    if (pose.kind == 'h' || (h.weapon == SPELL && pose.kind == 'f'))
    {
        for (int side = -1; side <= 1; side += 2)
        {
            // These sit above hands that are raised by 'h'. Such a hand is at 45 + 8 + 11 = 64
            // before scaling, and the flame is centred at 68.
            m.Ball(V(4 * k, side * 11 * k * w, 68 * k), V(4 * k, 4 * k, 5 * k), h.flash_ramp, 1, true);
        }
    }
    if (pose.kind == 'p')
    {
        // The tilt comes after the last part is added, so that weapon, arms and head lean back
        // together. The pivot at the origin keeps the feet near the ground.
        m.Pitch(-12, V(0, 0, 0));
    }
    return m;
}

model_t Beast(const beast_t &b, const pose_t &pose)
{
    model_t m;
    const double k = b.size;
    const double swing = pose.kind == 'w' ? std::sin(pose.index * M_PI / 2 + M_PI / 4) * 25 : 0;
    for (int front = 0; front < 2; ++front)
    {
        for (int side = -1; side <= 1; side += 2)
        {
            // Front and hind legs take opposite signs, so diagonal pairs move together as in a
            // trot: the front right and the hind left swing the same way.
            const double s = Rad(swing * side * (front ? 1 : -1));
            const vec3_t hip = V(front ? 9 * k : -10 * k, side * 8 * k, 22 * k);
            const vec3_t knee = hip + V(std::sin(s) * 10 * k + (front ? 2 : -2) * k, side * 2 * k,
                                        -std::cos(s) * 11 * k);
            const vec3_t foot = knee + V(std::sin(s) * 9 * k, 0, -std::cos(s) * 11 * k);
            TwoPart(m, hip, knee, foot, 3.4 * k, b.skin, b.skin_step + 1);
            m.Ball(foot + V(2 * k, 0, 1 * k), V(3.5 * k, 2.5 * k, 1.5 * k), b.skin, b.skin_step + 3);
        }
    }
    m.Ball(V(0, 0, 28 * k), V(17 * k, 11 * k, 10 * k), b.skin, b.skin_step);
    m.Ball(V(2 * k, 0, 22 * k), V(12 * k, 8 * k, 5 * k), b.belly, b.belly_step);
    // The head: the jaw opens through the bite.
    const double bite = pose.kind == 'm' ? std::sin(pose.t() * M_PI) : pose.kind == 'p' ? 0.6 : 0;
    const vec3_t head = V(19 * k, 0, 34 * k);
    m.Ball(head, V(9 * k, 9 * k, 8 * k), b.skin, b.skin_step - 1);
    // The lower jaw drops by up to 4 * k with the bite. The red mouth box behind the teeth sinks
    // half as far and thickens as it goes, to fill the opening. The bite is sin(t * pi), closed at
    // t = 0 and 1 and widest at 0.5.
    m.Ball(head + V(7 * k, 0, -3 * k - bite * 4 * k), V(7 * k, 7 * k, 3 * k), b.skin, b.skin_step + 1);
    m.Box(head + V(9 * k, 0, -2 * k - bite * 2 * k), V(4 * k, 5.5 * k, 0.8 * k + bite * 2 * k),
          RED, 9);
    // The teeth are placed from the head and not from the jaw, so they stay with the upper half as
    // the mouth opens.
    for (int i = -2; i <= 2; ++i)
    {
        m.Limb(head + V(12 * k, i * 1.8 * k, -0.5 * k), head + V(12.5 * k, i * 1.8 * k, -2.5 * k),
               0.6 * k, GREY, 2);
    }
    for (int side = -1; side <= 1; side += 2)
    {
        m.Ball(head + V(7 * k, side * 4 * k, 3 * k), V(1.3 * k, 1.3 * k, 1.3 * k), YELLOW, 1, true);
        if (b.horns)
        {
            m.Limb(head + V(0, side * 6 * k, 5 * k), head + V(-5 * k, side * 10 * k, 11 * k), 1.5 * k,
                   STONE, 3);
        }
    }
    // The tail's tip bobs with the walk. A swing of about 17.7 degrees lifts or lowers it by some
    // 1.8 * k, while its root stays fixed to the body.
    m.Limb(V(-16 * k, 0, 30 * k), V(-26 * k, 0, 24 * k + swing * 0.1 * k), 1.5 * k, b.skin,
           b.skin_step + 2);
    if (pose.kind == 'p')
    {
        m.Pitch(-10, V(0, 0, 0));
    }
    return m;
}
namespace
{

// A floating ball of a monster: one eye and a mouth (or, as a skull, two
// eyes in a pale face wrapped in flames).
enum floater_kind_t
{
    EYEBALL,
    PAINBALL,
    BURNING_SKULL,
};

model_t Floater(floater_kind_t kind, const pose_t &pose)
{
    model_t m;
    // How far the mouth is open, from 0 to 1: wide in attack, partly in pain and nearly shut
    // otherwise. It both lowers and enlarges the mouth boxes below.
    const double mouth = pose.kind == 'a' || pose.kind == 'f' || pose.kind == 'm' ? 1.0
                         : pose.kind == 'p'                                        ? 0.7
                                                                                   : 0.2;
    switch (kind)
    {
    case EYEBALL:
    {
        // Unlike Humanoid and Beast, the floaters have no scale factor. Coordinates are absolute,
        // and the body hangs around this centre above the floor.
        const vec3_t c = V(0, 0, 40);
        m.Ball(c, V(26, 26, 26), RED, 5);
        m.Ball(c + V(22, 0, 8), V(8, 8, 8), GREY, 2);
        m.Ball(c + V(28, 0, 8), V(3.5, 3.5, 3.5), GREEN, 4, pose.kind == 'f');
        m.Box(c + V(22, 0, -10 - mouth * 3), V(5, 12, 2 + mouth * 5), GREY, 14);
        for (int i = -3; i <= 3; ++i)
        {
            m.Limb(c + V(26, i * 3, -6), c + V(26, i * 3, -9), 0.9, GREY, 2);
        }
        for (int side = -1; side <= 1; side += 2)
        {
            m.Limb(c + V(0, side * 14, 20), c + V(-4, side * 20, 30), 2.5, RED, 3);
        }
        if (pose.kind == 'f')
        {
            m.Ball(c + V(30, 0, -10), V(7, 7, 7), INDIGO, 2, true);
        }
        break;
    }
    case PAINBALL:
    {
        const vec3_t c = V(0, 0, 40);
        m.Ball(c, V(24, 26, 24), BROWN, 5);
        m.Ball(c + V(21, 0, 9), V(5, 7, 4), YELLOW, 2, true);
        m.Box(c + V(20, 0, -6 - mouth * 3), V(5, 11, 2 + mouth * 6), RED, 10);
        for (int side = -1; side <= 1; side += 2)
        {
            m.Limb(c + V(4, side * 22, -4), c + V(14, side * 30, -12), 3, BROWN, 6);
            m.Limb(c + V(14, side * 30, -12), c + V(20, side * 28, -4), 2.5, BROWN, 6);
            m.Limb(c + V(-6, side * 14, 20), c + V(-14, side * 18, 28), 2, BROWN, 3);
        }
        break;
    }
    case BURNING_SKULL:
    {
        const vec3_t c = V(0, 0, 28);
        for (int i = 0; i < 6; ++i)
        {
            // Six flames stand 60 degrees apart and turn by 30 for the next frame, which puts them
            // midway between their former places and makes the fire flicker. The index counts
            // within a run of one kind, so the attack frames start again from the first
            // arrangement.
            const double a = Rad(i * 60 + pose.index * 30);
            m.Ball(c + V(-6 + std::cos(a) * 3, std::sin(a) * 9, 6 + (i % 3) * 4),
                   V(6, 6, 9 + (i % 2) * 3), i % 2 ? AMBER : YELLOW, 1 + i % 3, true);
        }
        m.Ball(c, V(10, 9, 10), STONE, 1);
        m.Box(c + V(6, 0, -7), V(4, 6, 3), STONE, 2);
        for (int side = -1; side <= 1; side += 2)
        {
            m.Ball(c + V(8, side * 4, 1), V(2.5, 2.5, 2.5), pose.kind == 'p' ? RED : AMBER, 1, true);
        }
        break;
    }
    }
    return m;
}

// A brain on a walking machine: eight legs and a chaingun for the big
// one, four legs and a plasma gun for the small one.
model_t Walker(bool big, const pose_t &pose)
{
    model_t m;
    const double k = big ? 2.2 : 1.0;
    // This counts legs along one side; the inner loop doubles it. Four therefore makes eight legs,
    // and two makes four.
    const int legs = big ? 4 : 2;
    // A step of 60 degrees per frame closes the cycle after six frames, which is the length of the
    // walk run both walkers have in the table. A walk of another length would jump where it
    // repeats.
    const double phase = pose.kind == 'w' ? pose.index * M_PI / 3 : 0;
    for (int i = 0; i < legs; ++i)
    {
        for (int side = -1; side <= 1; side += 2)
        {
            // Subtracting (legs - 1) / 2.0 centres the row on the body. Four legs give offsets of
            // -1.5, -0.5, 0.5 and 1.5 times 10 * k. With integer division the row would sit off
            // centre.
            const double along = (i - (legs - 1) / 2.0) * 10 * k;
            // The max cuts away the lower half of the sine, so a knee rises for half the cycle and
            // rests for the other half. Neighbouring legs are a quarter cycle apart and the two
            // sides half a cycle. The feet stay at height 0.
            const double lift = std::max(0.0, std::sin(phase + i * M_PI / 2 + (side > 0 ? M_PI : 0))) * 4 * k;
            const vec3_t hip = V(along * 0.6, side * 10 * k, 24 * k);
            const vec3_t knee = V(along, side * 24 * k, 30 * k + lift);
            const vec3_t foot = V(along * 1.2, side * 30 * k, 0);
            m.Limb(hip, knee, 2 * k, STEEL, 8);
            m.Limb(knee, foot, 1.6 * k, STEEL, 9);
        }
    }
    m.Ball(V(0, 0, 24 * k), V(14 * k, 14 * k, 5 * k), STEEL, 7);
    m.Ball(V(-2 * k, 0, 34 * k), V(13 * k, 12 * k, 10 * k), FLESH, 4);
    for (int i = -1; i <= 1; ++i)
    {
        m.Limb(V(-8 * k, i * 5 * k, 40 * k), V(6 * k, i * 5 * k, 42 * k), 1.2 * k, FLESH, 7);
    }
    // The small walker gets a shell around the brain, on the same centre and larger in each
    // direction: 15 against 13, 14 against 12, 13 against 10.
    if (!big)
    {
        m.Ball(V(-2 * k, 0, 34 * k), V(15 * k, 14 * k, 13 * k), CYAN, 11);
    }
    for (int side = -1; side <= 1; side += 2)
    {
        m.Ball(V(12 * k, side * 4 * k, 26 * k), V(2 * k, 2 * k, 2 * k), RED, 1, true);
    }
    m.Box(V(14 * k, 0, 20 * k), V(9 * k, 3 * k, 3 * k), STEEL, 10);
    if (pose.kind == 'f')
    {
        m.Ball(V(26 * k, 0, 20 * k), V(6 * k, 6 * k, 6 * k), big ? YELLOW : CYAN, 1, true);
    }
    return m;
}

// A figure hanging from a rope by its wrists.
model_t Hanging(const pose_t &pose)
{
    humanoid_t h;
    h.height = 52;
    h.skin = FLESH;
    h.skin_step = 5;
    h.body = EARTH;
    h.body_step = 7;
    h.legs = EARTH;
    h.legs_step = 9;
    h.arms = FLESH;
    h.arms_step = 6;
    h.head = BARE;
    h.weapon = FISTS;
    h.eye_ramp = GREY;
    // The body is built in the raised-arm pose whatever pose was passed in; the caller's pose
    // decides only whether the figure sways.
    model_t m = Humanoid(h, {'h', 0, 1});
    m.Move(V(0, 0, 4));
    m.Limb(V(4, 0, 74), V(4, 0, 90), 0.8, BROWN, 6);
    if (pose.kind == 'p')
    {
        // Rolling about the top of the rope at height 90 swings rope and figure as one pendulum.
        // The rope has to be in the model before this, or it would hang straight beside a tilted
        // body.
        m.Roll(8, V(0, 0, 90));
    }
    return m;
}

// ---- Deaths ----

}  // namespace

// Falls back and comes to rest on the ground, a pool spreading under it.
model_t Fallen(model_t body, double t, double height)
{
    // The fall starts fast and settles gently. At t = 0.5, ease is already 0.75, so the body has
    // turned about 64 of its 85 degrees. The pivot lies just behind the origin, near the heels.
    const double ease = 1 - (1 - t) * (1 - t);
    body.Pitch(-85 * ease, V(-2, 0, 0));
    body.Move(V(0, 0, -ease * 3));
    model_t m;
    for (solid_t s : body.solids)
    {
        // Nothing sinks below the floor.
        s.a.z = std::max(s.a.z, std::min(s.r.z, 2.0) * (1 - ease) + 0.5);
        // Both ends of a solid need their own limit, since a limb may have one end on the ground
        // and the other in the air. The loop works on copies and collects them in a new model.
        s.b.z = std::max(s.b.z, 0.5);
        m.solids.push_back(s);
    }
    if (t > 0.4)
    {
        // The pool starts at t = 0.4 and grows in step with the remaining time. For a height of 56
        // its r goes from 0 to 19.6. It is centred 0.45 of the height behind the feet, where the
        // upper body lands.
        const double r = (t - 0.4) / 0.6 * height * 0.35;
        m.Ball(V(-height * 0.45, 0, 0), V(r + 2, r * 0.8 + 2, 0.8), RED, 8);
    }
    return m;
}

// Bursts into pieces that fly out and fall into a heap.
model_t Burst(const model_t &body, double t, double height, int seed)
{
    model_t m;
    // The pieces reach their full spread at t = 0.625. The min holds them there, because the sine
    // would otherwise fall again and pull them back together.
    const double spread = std::sin(std::min(1.0, t * 1.6) * M_PI / 2);
    int i = 0;
    for (solid_t s : body.solids)
    {
        // Counting comes before the skip, so a piece's number is its place in the body. With the
        // same body and seed in each frame, the piece gets the same noise and follows one path
        // through the burst.
        ++i;
        // Eyes, flashes and other glowing solids are dropped, so no lights fly about among the
        // remains.
        if (s.glow)
        {
            continue;
        }
        const double dx = (Noise(i, 1, seed) - 0.5) * height * 0.9;
        const double dy = (Noise(i, 2, seed) - 0.5) * height * 0.9;
        // A limb is defined by two ends, so its centre is their midpoint; other solids are centred
        // on a. Shrinking about this point keeps a piece in place before the move is added.
        const vec3_t centre = s.kind == solid_t::LIMB ? (s.a + s.b) * 0.5 : s.a;
        // The whole height is lost by about t = 0.77, after which the pieces lie where they
        // landed. The limits on z further down keep them resting on the floor rather than in it.
        const double fall = centre.z * std::min(1.0, t * 1.3);
        const vec3_t move = V(dx * spread, dy * spread, -fall);
        const double shrink = 1 - t * 0.5;
        s.a = centre + (s.a - centre) * shrink + move;
        s.b = centre + (s.b - centre) * shrink + move;
        s.r = s.r * shrink;
        s.a.z = std::max(s.a.z, s.r.z * 0.5);
        s.b.z = std::max(s.b.z, s.r.x * 0.5);
        // The threshold rises with t from 0.3 to 0.9 while a piece's noise stays the same, so a
        // piece that has turned red stays red in later frames.
        if (Noise(i, 3, seed) < 0.3 + t * 0.6)
        {
            s.ramp = RED;
            s.step = 5 + static_cast<int>(Noise(i, 4, seed) * 4);
        }
        m.solids.push_back(s);
    }
    // The opening spray shrinks quickly. The limit of 0.3 also keeps its radius positive, since 1
    // - t * 2 reaches zero at t = 0.5.
    if (t < 0.3)
    {
        const double r = height * 0.15 * (1 - t * 2);
        m.Ball(V(0, 0, height * 0.5), V(r, r, r * 1.5), RED, 3);
    }
    m.Ball(V(0, 0, 0), V(height * 0.2 + t * height * 0.3, height * 0.2 + t * height * 0.25, 1), RED, 9);
    return m;
}
namespace
{

// ---- Sprite tables ----

using builder_t = std::function<model_t(const pose_t &)>;

// One row per creature. AddCreature walks the frame string and turns each letter into a pose,
// which goes to build for living frames or to DeathModel for dying ones.
struct creature_sprite_t
{
    const char *name;
    // A frame's position here gives its sprite letter, so inserting or removing a letter renames
    // the frames after it. Neighbouring equal letters form one run, from which PoseOf counts index
    // and length.
    const char *frames;  // one letter of the pose kinds per frame, from A
    builder_t build;
    double height;       // for deaths
    bool bursts_like_pieces = true;
};

std::vector<creature_sprite_t> Creatures()
{
    std::vector<creature_sprite_t> list;
    // The builder keeps its own copy of the figure, so it stays valid after this function returns.
    // Changes made to a figure after its row is pushed have no effect on that row.
    auto human = [](humanoid_t h) { return [h](const pose_t &p) { return Humanoid(h, p); }; };

    // The player: green armour (the colour other players' translations
    // change), a visor and a rifle.
    humanoid_t player = Soldier(GREEN, 6, GREEN, 9, RIFLE, HELMET);
    player.eye_ramp = CYAN;
    // Read in runs, this is A to D walking, E aiming, F firing, G pain, H to N the plain death and
    // O to W the burst.
    list.push_back({"PLAY", "wwwwafpdddddddxxxxxxxxx", human(player), 56});

    humanoid_t zombie = Soldier(EARTH, 7, STONE, 9, RIFLE, BARE);
    zombie.skin = OLIVE;
    zombie.skin_step = 4;
    list.push_back({"POSS", "wwwwafpdddddxxxxxxxxx", human(zombie), 56});

    humanoid_t sergeant = Soldier(GREY, 10, GREY, 12, SHOTGUN_ARM, BARE);
    sergeant.skin = OLIVE;
    sergeant.skin_step = 5;
    sergeant.eye_ramp = RED;
    list.push_back({"SPOS", "wwwwafpdddddxxxxxxxxx", human(sergeant), 56});

    humanoid_t heavy = Soldier(RED, 7, GREY, 11, CHAINGUN_ARM, BARE);
    heavy.bulk = 1.15;
    heavy.skin = OLIVE;
    heavy.skin_step = 4;
    list.push_back({"CPOS", "wwwwafpdddddddxxxxxx", human(heavy), 56});

    humanoid_t guard = Soldier(INDIGO, 7, INDIGO, 10, RIFLE, HELMET);
    guard.eye_ramp = RED;
    list.push_back({"SSWV", "wwwwaafpdddddxxxxxxxxx", human(guard), 56});

    humanoid_t imp = Soldier(BROWN, 6, BROWN, 8, CLAWS, HORNS);
    imp.skin = BROWN;
    imp.skin_step = 5;
    imp.arms = BROWN;
    imp.arms_step = 6;
    imp.eye_ramp = AMBER;
    imp.spikes = true;
    imp.thin = 0.85;
    imp.flash_ramp = AMBER;
    list.push_back({"TROO", "wwwwmmfpdddddxxxxxxxx", human(imp), 56});

    humanoid_t baron = Soldier(FLESH, 5, BROWN, 7, FISTS, HORNS);
    baron.height = 68;
    baron.bulk = 1.2;
    baron.skin = FLESH;
    baron.skin_step = 5;
    baron.arms = FLESH;
    baron.arms_step = 5;
    baron.eye_ramp = GREEN;
    baron.flash_ramp = GREEN;
    list.push_back({"BOSS", "wwwwmmfpddddddd", human(baron), 68});
    // The knight starts as a finished baron and changes only its colours, so size, horns and the
    // green eyes and flashes carry over. Later changes to the baron must be made before this line
    // to reach both.
    humanoid_t knight = baron;
    knight.body = STONE;
    knight.body_step = 6;
    knight.arms = STONE;
    knight.skin = STONE;
    list.push_back({"BOS2", "wwwwmmfpddddddd", human(knight), 68});

    humanoid_t bones = Soldier(GREY, 3, GREY, 4, SHOULDERS, SKULLHEAD);
    bones.thin = 0.6;
    bones.bulk = 0.8;
    bones.height = 60;
    bones.skin = GREY;
    bones.skin_step = 2;
    bones.body = BROWN;
    bones.body_step = 8;
    bones.eye_ramp = GREY;
    list.push_back({"SKEL", "wwwwwwmmmfapddddd", human(bones), 60});

    humanoid_t fat = Soldier(FLESH, 5, BROWN, 8, CANNONS, BARE);
    fat.bulk = 1.9;
    fat.height = 62;
    fat.skin = FLESH;
    fat.skin_step = 5;
    fat.arms = FLESH;
    fat.arms_step = 6;
    // The aiming letter stands on both sides of the firing one, which gives two separate runs of
    // one frame each rather than a single run of two.
    list.push_back({"FATT", "wwwwwwafapdddddddddd", human(fat), 62});

    humanoid_t caster = Soldier(YELLOW, 9, YELLOW, 11, SPELL, HOOD);
    caster.height = 60;
    caster.thin = 0.7;
    caster.skin = FLESH;
    caster.skin_step = 7;
    caster.eye_ramp = AMBER;
    caster.flash_ramp = AMBER;
    // These are 29 frames, more than the alphabet has letters. The deaths end at Z, and the three
    // raised-arm frames take the characters that follow it in ASCII: the opening bracket, the
    // backslash and the closing bracket.
    list.push_back({"VILE", "wwwwwwaaaaaaaaffpdddddddddhhh", human(caster), 60});

    humanoid_t giant = Soldier(BROWN, 6, STEEL, 8, ROCKET_ARM, HORNS);
    giant.height = 108;
    giant.bulk = 1.3;
    giant.skin = BROWN;
    giant.skin_step = 5;
    giant.arms = BROWN;
    giant.eye_ramp = RED;
    list.push_back({"CYBR", "wwwwafpddddddddd", human(giant), 108});

    beast_t demon{1.0, FLESH, 4, FLESH, 2, true};
    // The demon is captured by value for the same reason as in human: the builder outlives the
    // local variable.
    list.push_back({"SARG", "wwwwmmmpdddddd", [demon](const pose_t &p) { return Beast(demon, p); }, 40});
    beast_t dog{0.8, EARTH, 6, EARTH, 4, false};
    list.push_back({"DOGS", "wwwwmmmpdddddd", [dog](const pose_t &p) { return Beast(dog, p); }, 32});

    list.push_back({"HEAD", "waafppdddddd", [](const pose_t &p) { return Floater(EYEBALL, p); }, 64});
    list.push_back({"PAIN", "wwwaafpdddddd", [](const pose_t &p) { return Floater(PAINBALL, p); }, 64});
    // Frames L to Q: the older skull's slower death.
    list.push_back({"SKUL", "wwaapdddddddddddd", [](const pose_t &p) { return Floater(BURNING_SKULL, p); }, 36});

    list.push_back({"SPID", "wwwwwwffpdddddddddd", [](const pose_t &p) { return Walker(true, p); }, 100});
    list.push_back({"BSPI", "wwwwwwffpddddddd", [](const pose_t &p) { return Walker(false, p); }, 64});

    // The pain frame comes last here, after the deaths, because the letters must follow the game's
    // tables and not the order of the other creatures.
    list.push_back({"VUSK", "wdddddddddddp", [](const pose_t &p) { return Hanging(p); }, 72, false});
    return list;
}

// The 'd' frames of floaters burst rather than fall; so do the walkers.
model_t DeathModel(const creature_sprite_t &c, const pose_t &pose)
{
    const std::string name = c.name;
    // Dying frames share one starting body, the first pain pose, so the death follows on from the
    // flinch and the frames differ only through t.
    const model_t body = c.build({'p', 0, 1});
    if (pose.kind == 'x' || name == "HEAD" || name == "PAIN" || name == "SKUL" || name == "SPID" ||
        name == "BSPI")
    {
        const double t = pose.t();
        if (name == "SKUL" || name == "PAIN")
        {
            // Flames first, then a puff and nothing.
            model_t m;
            // The ball grows from 8 to 30. Up to t = 0.5 it is glowing amber fire, and from there
            // it is unlit smoke whose step runs from 11 to 14.
            const double r = 8 + t * 22;
            m.Ball(V(0, 0, 30), V(r, r, r), t < 0.5 ? AMBER : STONE, t < 0.5 ? 1 : 8 + int(t * 6),
                   t < 0.5);
            // The body is still seen inside the first flames and is left out once the fire has
            // grown, so it seems to burn away.
            if (t < 0.4)
            {
                m.Add(body);
            }
            return m;
        }
        if (pose.kind == 'd' && (name == "SPID" || name == "BSPI"))
        {
            // A walker collapses and explodes in the same frames. Multiplying t by 1.5 brings it
            // to the ground by two thirds of the run. Passing 0.4 of the height keeps the pool in
            // proportion to a body that is low for its size.
            model_t m = Fallen(body, std::min(1.0, t * 1.5), c.height * 0.4);
            if (t > 0.2 && t < 0.9)
            {
                m.Ball(V(0, 0, c.height * 0.4), V(15 + t * 20, 15 + t * 20, 15 + t * 20), AMBER, 2, true);
            }
            return m;
        }
        // The seed comes from the first two letters of the name, so the scatter differs between
        // creatures but repeats on each run. PLAY gives 80 * 7 + 76 = 636.
        return Burst(body, t, c.height, static_cast<int>(name[0]) * 7 + static_cast<int>(name[1]));
    }
    if (name == "VUSK")
    {
        model_t m = body;
        const double t = pose.t();
        // The figure drops straight down by up to 70 instead of tipping over. The loop below stops
        // each part at height 1, so the parts gather on the floor from the feet upwards.
        m.Move(V(0, 0, -t * 70));
        model_t out;
        for (solid_t s : m.solids)
        {
            s.a.z = std::max(s.a.z, 1.0);
            s.b.z = std::max(s.b.z, 1.0);
            out.solids.push_back(s);
        }
        if (t > 0.5)
        {
            out.Ball(V(0, 0, 0), V(6 + t * 12, 6 + t * 10, 1), RED, 8);
        }
        return out;
    }
    return Fallen(body, pose.t(), c.height);
}

void AddCreature(WadWriter &wad, const creature_sprite_t &c)
{
    const std::string codes = c.frames;
    for (size_t f = 0; f < codes.size(); ++f)
    {
        const pose_t pose = PoseOf(codes, f);
        // The name grows in steps: four letters, then the frame letter here, then the rotation
        // digit added by AddOneSide or AddEightSides, as in PLAYA1.
        const std::string base = std::string(c.name) + static_cast<char>('A' + f);
        if (OneSided(pose.kind))
        {
            AddOneSide(wad, base, DeathModel(c, pose));
            continue;
        }
        AddEightSides(wad, base, pose.kind == 'p' && std::string(c.name) == "VUSK" ? Hanging(pose) : c.build(pose));
    }
}

// ---- Missiles, explosions and effects ----

}  // namespace

humanoid_t Soldier(int body, int body_step, int legs, int legs_step, weapon_t weapon, head_t head)
{
    humanoid_t h;
    h.skin = FLESH;
    h.skin_step = 4;
    h.body = body;
    h.body_step = body_step;
    h.legs = legs;
    h.legs_step = legs_step;
    h.arms = body;
    // Sleeves take the body's colour one step along its ramp, so the arms stand out against the
    // torso. Callers override this and the skin for creatures with bare arms; fields not set here
    // keep the defaults of humanoid_t.
    h.arms_step = body_step + 1;
    h.weapon = weapon;
    h.head = head;
    return h;
}

pose_t PoseOf(const std::string &kinds, size_t f)
{
    size_t first = f, last = f;
    // The search goes both ways from f to the ends of its run. In wwwwafp, position 2 gives kind
    // 'w', index 2 and count 4. The caller must pass an f inside the string. Testing first > 0
    // before reading keeps the unsigned index from wrapping.
    while (first > 0 && kinds[first - 1] == kinds[f])
    {
        --first;
    }
    while (last + 1 < kinds.size() && kinds[last + 1] == kinds[f])
    {
        ++last;
    }
    return {kinds[f], static_cast<int>(f - first), static_cast<int>(last - first + 1)};
}

void AddEightSides(WadWriter &wad, const std::string &base, const model_t &m)
{
    for (int r = 1; r <= 8; ++r)
    {
        view_t view;
        // Rotation 1 is the front view at angle 0, and each further digit turns the view by 45
        // degrees, up to 315 for rotation 8.
        view.angle = (r - 1) * 45;
        view.elevation = 4;
        wad.Add(base + std::to_string(r), ModelPatch(m, view, 2));
    }
}

void AddOneSide(WadWriter &wad, const std::string &base, const model_t &m)
{
    view_t view;
    // A quarter turn from the front shows the body from its side, so a fall backwards along x is
    // seen across the picture instead of in depth. The digit 0 tells the game to use this picture
    // for all viewing angles.
    view.angle = 90;
    view.elevation = 10;
    wad.Add(base + "0", ModelPatch(m, view, 2));
}

// A glowing ball with a hot core and a trail of sparks behind it.
model_t Glowball(int ramp, int core_ramp, double radius, int frame)
{
    model_t m;
    m.Ball(V(0, 0, radius + 2), V(radius, radius, radius), ramp, 2 + frame % 2, true);
    m.Ball(V(radius * 0.3, 0, radius + 2), V(radius * 0.55, radius * 0.55, radius * 0.55), core_ramp,
           0, true);
    // Three sparks trail behind at 120 degrees apart. A turn of 60 per frame puts the second
    // frame's sparks between those of the first, so two frames are enough for a spin.
    for (int i = 0; i < 3; ++i)
    {
        const double a = Rad(i * 120 + frame * 60);
        m.Ball(V(-radius * 1.1 - i * 2, std::cos(a) * radius * 0.6, radius + 2 + std::sin(a) * radius * 0.6),
               V(radius * 0.3, radius * 0.3, radius * 0.3), ramp, 4, true);
    }
    return m;
}

// An explosion: a flash that grows, breaks into puffs and fades to smoke.
model_t Blast(int ramp, double size, int frame, int frames, int seed)
{
    model_t m;
    // A single-frame blast would divide by zero, so it counts as already finished, with t = 1.
    // Otherwise t runs from 0 to 1 over the frames.
    const double t = frames > 1 ? frame / double(frames - 1) : 1;
    const double r = size * (0.4 + t * 0.8);
    const int step = 1 + static_cast<int>(t * 8);
    for (int i = 0; i < 7; ++i)
    {
        // The noise depends on the puff and the seed but not on the frame, so each puff keeps its
        // direction and share of the size while r grows from 0.4 to 1.2 times size.
        const double a = Noise(i, 0, seed) * 2 * M_PI, b = Noise(i, 1, seed) * M_PI - M_PI / 2;
        const vec3_t at = V(std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b)) * (r * 0.5);
        const double pr = r * (0.35 + Noise(i, 2, seed) * 0.25);
        // Colour turns to smoke after 0.7 but the glow lasts until 0.8. In a blast of five frames
        // the fourth, at t = 0.75, is therefore smoke still lit from within, and the last is
        // unlit.
        m.Ball(at + V(0, 0, size), V(pr, pr, pr), t > 0.7 ? STONE : ramp, t > 0.7 ? step + 2 : step, t < 0.8);
    }
    if (t < 0.5)
    {
        m.Ball(V(0, 0, size), V(r * 0.5, r * 0.5, r * 0.5), YELLOW, 0, true);
    }
    return m;
}
namespace
{

std::string Picture(const model_t &m, double elevation = 10, double angle = 0, int sink = 0)
{
    view_t view;
    view.angle = angle;
    view.elevation = elevation;
    return ModelPatch(m, view, sink);
}

// A missile's picture, lifted so its middle is its origin: missiles fly
// at their z and are drawn centred on it.
std::string MissilePicture(const model_t &m, double angle = 0)
{
    view_t view;
    view.angle = angle;
    view.elevation = 0;
    int ox = 0, oy = 0;
    // ModelCanvas hands back the origin through ox and oy, so it has to run before they are used.
    // The 8 matches the height at which Glowball centres a ball of radius 6, which is radius + 2.
    canvas_t c = ModelCanvas(m, view, &ox, &oy);
    return c.Patch(ox, oy - 8);
}

void AddEffects(WadWriter &wad)
{
    auto balls = [&](const char *name, int ramp, int core, double radius, int flying, int blasts,
                     int blast_ramp) {
        for (int f = 0; f < flying; ++f)
        {
            wad.Add(std::string(name) + char('A' + f) + "0", MissilePicture(Glowball(ramp, core, radius, f)));
        }
        for (int f = 0; f < blasts; ++f)
        {
            // Blast letters carry on after the flying ones: with two flying frames the blast
            // begins at C. A count of 0 skips this loop for missiles that get no blast pictures
            // under their own name. The seed reads name[3], so names need four letters.
            wad.Add(std::string(name) + char('A' + flying + f) + "0",
                    MissilePicture(Blast(blast_ramp, radius * 1.6, f, blasts, name[0] + name[3])));
        }
    };
    balls("BAL1", AMBER, YELLOW, 6, 2, 3, AMBER);
    balls("BAL2", INDIGO, GREY, 6, 2, 3, INDIGO);
    balls("BAL7", GREEN, YELLOW, 6, 2, 3, GREEN);
    balls("PLS1", BLUE, GREY, 5, 2, 5, BLUE);
    balls("PLS2", GREEN, GREY, 5, 2, 3, GREEN);
    balls("MANF", AMBER, YELLOW, 8, 2, 0, AMBER);
    balls("FATB", RED, YELLOW, 5, 2, 0, RED);
    balls("BFS1", GREEN, GREY, 10, 2, 0, GREEN);
    balls("PLSS", CYAN, GREY, 5, 2, 0, CYAN);
    balls("APLS", GREEN, CYAN, 5, 2, 0, GREEN);
    balls("BOSF", INDIGO, AMBER, 9, 4, 0, INDIGO);
    // Only the first entry spells out std::tuple; the braces after it take their type from that
    // one.
    for (const auto &[name, ramp, size, frames] :
         {std::tuple{"PLSE", CYAN, 10.0, 5}, {"APBX", GREEN, 10.0, 5}, {"BFE1", GREEN, 28.0, 6},
          {"BFE2", GREEN, 14.0, 4}, {"FBXP", AMBER, 14.0, 3}, {"BEXP", AMBER, 22.0, 5}})
    {
        for (int f = 0; f < frames; ++f)
        {
            wad.Add(std::string(name) + char('A' + f) + "0",
                    MissilePicture(Blast(ramp, size, f, frames, name[0] * 3 + name[1])));
        }
    }
    // The rocket: a body with fins, from eight sides, then its blast.
    {
        // The rocket lies along x with its nose at +10 and its flame at -11. It has a front and a
        // back, so it needs eight views, unlike the round missiles.
        model_t rocket;
        rocket.Limb(V(-8, 0, 6), V(8, 0, 6), 2.5, STEEL, 7);
        rocket.Ball(V(10, 0, 6), V(3, 2.5, 2.5), RED, 4);
        for (int side = -1; side <= 1; side += 2)
        {
            rocket.Box(V(-7, side * 3, 6), V(2, 2, 0.5), STEEL, 9);
            rocket.Box(V(-7, 0, 6 + side * 3), V(2, 0.5, 2), STEEL, 9);
        }
        rocket.Ball(V(-11, 0, 6), V(3, 2, 2), AMBER, 1, true);
        for (int r = 1; r <= 8; ++r)
        {
            // AddEightSides is not used here because it would draw the rocket standing on the
            // ground like a creature. MissilePicture keeps the shifted origin for each angle.
            wad.Add("MISLA" + std::to_string(r), MissilePicture(rocket, (r - 1) * 45));
        }
        for (int f = 0; f < 3; ++f)
        {
            wad.Add(std::string("MISL") + char('B' + f) + "0", MissilePicture(Blast(AMBER, 18, f, 3, 77)));
        }
    }
    // The flame of the caster's spell: eight frames of a rising fire.
    for (int f = 0; f < 8; ++f)
    {
        model_t fire;
        const double t = f / 7.0;
        for (int i = 0; i < 5; ++i)
        {
            // The balls are stacked upwards, and the spacing halves as t goes to 1: the top one
            // sits at 40 in the first frame and at 24 in the last. Higher balls are smaller, which
            // tapers the flame, and f in the sine below makes it sway.
            const double h = 8 + i * 8 * (1 - t * 0.5);
            fire.Ball(V(0, std::sin(i * 1.7 + f) * 5, h), V(7 - i, 7 - i, 9 - i), i % 2 ? AMBER : YELLOW,
                      1 + i / 2 + static_cast<int>(t * 4), true);
        }
        wad.Add(std::string("FIRE") + char('A' + f) + "0", Picture(fire, 0, 0, 0));
    }
    // The puff where a bullet strikes: a spark, then grey smoke.
    for (int f = 0; f < 4; ++f)
    {
        model_t puff;
        if (f == 0)
        {
            puff.Ball(V(0, 0, 4), V(3, 3, 3), YELLOW, 0, true);
        }
        else
        {
            // The smoke rises by 2 and swells by 1 per frame. Frame 1 is at height 5 with radius
            // 3, and frame 3 at height 9 with radius 5.
            puff.Ball(V(0, 0, 3 + f * 2), V(2 + f, 2 + f, 2 + f), GREY, 3 + f * 2, true);
        }
        wad.Add(std::string("PUFF") + char('A' + f) + "0", MissilePicture(puff));
    }
    // Blood: drops that grow smaller (the table runs C, B, A).
    for (int f = 0; f < 3; ++f)
    {
        model_t blood;
        for (int i = 0; i <= f; ++i)
        {
            // Frame f holds f + 1 drops, centred by subtracting f / 2.0: three drops lie at -3, 0
            // and 3. Played from C to A, the splash loses a drop at each step.
            blood.Ball(V(0, (i - f / 2.0) * 3, 4 + i * 2), V(2.5 - i * 0.3, 2.5 - i * 0.3, 3), RED, 4 + i);
        }
        wad.Add(std::string("BLUD") + char('A' + f) + "0", MissilePicture(blood));
    }
    // Teleport and item fog: rings of sparks that rise and fade.
    for (const auto &[name, frames, size, ramp] : {std::tuple{"TFOG", 10, 24.0, GREEN}, {"IFOG", 5, 14.0, CYAN}})
    {
        for (int f = 0; f < frames; ++f)
        {
            model_t fog;
            const double t = f / double(frames - 1);
            // The ring opens and closes again. For a size of 24 the radius is 7.2 at both ends and
            // 24 at the middle of the run.
            const double r = size * (0.3 + 0.7 * std::sin(t * M_PI));
            for (int i = 0; i < 10; ++i)
            {
                const double a = Rad(i * 36 + f * 20);
                // The sparks climb by the full size over the run, while i % 3 spreads them over
                // three levels so they do not form a flat ring. The step going from 1 to 9 is what
                // fades them.
                fog.Ball(V(std::cos(a) * r, std::sin(a) * r, 8 + t * size + (i % 3) * 8),
                         V(2.5, 2.5, 2.5), ramp, 1 + static_cast<int>(t * 8), true);
            }
            fog.Ball(V(0, 0, 16 + t * 10), V(r * 0.4 + 2, r * 0.4 + 2, r * 0.8 + 2), ramp,
                     3 + static_cast<int>(t * 8), true);
            wad.Add(std::string(name) + char('A' + f) + "0", Picture(fog, 0, 0, 0));
        }
    }
}

}  // namespace

model_t SpriteModel(const std::string &sprite, char kind, int index, int count)
{
    for (const creature_sprite_t &c : Creatures())
    {
        if (sprite == c.name)
        {
            // This calls the builder directly, so a dying kind passed in is not turned into a
            // fallen or burst body; DeathModel does that for AddCreature alone. The list is built
            // afresh for each call.
            return c.build({kind, index, count});
        }
    }
    // An unknown name is treated as a programming mistake and throws, since there is no sensible
    // empty model to return.
    throw std::logic_error("no creature " + sprite);
}

// Pickups, decorations and the weapons in hand are in their own file.
void AddThingSprites(WadWriter &wad);
void AddWeaponSprites(WadWriter &wad);

void AddSprites(WadWriter &wad)
{
    // The game looks for sprites between the S_START and S_END markers, so whatever adds sprite
    // pictures must run between these two calls.
    wad.Add("S_START");
    for (const creature_sprite_t &c : Creatures())
    {
        AddCreature(wad, c);
    }
    AddEffects(wad);
    AddThingSprites(wad);
    AddWeaponSprites(wad);
    wad.Add("S_END");
}
