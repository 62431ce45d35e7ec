// The figures the sample's creature sprites are built from, for every
// sample that draws creatures: people in armour or robes, four-legged
// beasts, their falls and bursts, and glowing balls and blasts. A pose
// says what a frame shows.
#pragma once

#include <cstddef>
#include <string>

#include "sample_art.h"
#include "wad_writer.h"

// What a frame shows.
struct pose_t
{
    char kind;     // 'w' walk, 'a' aim, 'f' fire, 'm' melee, 'p' pain, 'd' death,
                   // 'x' bursting death, 'h' a spell (raising hands), 's' stand
    int index;     // place in its run of frames of that kind
    int count;     // length of that run
    double t() const { return count > 1 ? index / double(count - 1) : 1.0; }
};

// The pose of frame f of a sprite whose frames show kinds (one letter a
// frame, from A): its kind and its place in the run of neighbouring frames
// of that kind.
pose_t PoseOf(const std::string &kinds, size_t f);

enum weapon_t
{
    RIFLE,
    SHOTGUN_ARM,
    CHAINGUN_ARM,
    CLAWS,
    CANNONS,     // a gun on each forearm
    ROCKET_ARM,  // the right arm is a launcher
    SHOULDERS,   // launchers on the shoulders
    SPELL,       // glowing hands
    FISTS,
};

enum head_t
{
    HELMET,
    BARE,
    HORNS,
    SKULLHEAD,
    HOOD,
};

struct humanoid_t
{
    double height = 56;
    double bulk = 1;      // torso width
    double thin = 1;      // limb thickness
    int skin, skin_step;  // head and hands
    int body, body_step;  // torso
    int legs, legs_step;
    int arms, arms_step;
    head_t head = HELMET;
    weapon_t weapon = RIFLE;
    int eye_ramp = RED;   // eyes or visor
    bool spikes = false;
    int flash_ramp = YELLOW;
};

// A four-legged beast: a long body, a big head with a jaw that opens to
// bite.
struct beast_t
{
    double size = 1;
    int skin, skin_step;
    int belly, belly_step;
    bool horns = true;
};

// A person in the given colours, with flesh-coloured head and hands and
// arms a step lighter than the torso.
humanoid_t Soldier(int body, int body_step, int legs, int legs_step, weapon_t weapon, head_t head);

model_t Humanoid(const humanoid_t &h, const pose_t &pose);
model_t Beast(const beast_t &b, const pose_t &pose);
// Falls back and comes to rest on the ground (t from 0 to 1), a pool
// spreading under it.
model_t Fallen(model_t body, double t, double height);
// Bursts into pieces that fly out and fall into a heap.
model_t Burst(const model_t &body, double t, double height, int seed);
// A glowing ball with a hot core and sparks behind it, in frame frame.
model_t Glowball(int ramp, int core_ramp, double radius, int frame);
// An explosion's frame of frames: a flash that grows and fades to smoke.
model_t Blast(int ramp, double size, int frame, int frames, int seed);
// Frame base (sprite name and frame letter) of a creature seen from eight
// sides, rotations 1 to 8 at the creature's height, or from one side
// (rotation 0), a little from above as a body on the ground is seen.
void AddEightSides(WadWriter &wad, const std::string &base, const model_t &m);
void AddOneSide(WadWriter &wad, const std::string &base, const model_t &m);
// A weapon held in the player's view: the model (its grip at the origin,
// pointing along +x) seen from behind and above, as a picture whose
// offsets put it at the bottom of the weapon space, shift pixels right.
std::string InHand(const model_t &m, int shift = 0);
