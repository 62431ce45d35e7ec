// Drawing aids of the sample's walls, flats and sprites: repeatable noise,
// and a small ray caster that draws models made of balls, limbs and boxes
// from any side, shaded in the palette's ramps, as sprite pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sample.h"

// ---- Noise ----

// A repeatable hash of a point and a seed.
uint32_t Hash(int x, int y, int seed);
// White noise in 0 .. 1.
double Noise(int x, int y, int seed);
// Smooth noise in 0 .. 1: values on a grid of cell units, blended, that
// wraps every period units (so 64 x 64 flats tile).
double Smooth(double x, double y, int cell, int seed, int period = 64);
// A ramp step clamped to 0 .. 15.
uint8_t Shade(int ramp, int step);

// ---- Models ----

struct vec3_t
{
    double x, y, z;
};

vec3_t operator+(vec3_t a, vec3_t b);
vec3_t operator-(vec3_t a, vec3_t b);
vec3_t operator*(vec3_t a, double s);
double Dot(vec3_t a, vec3_t b);
vec3_t Cross3(vec3_t a, vec3_t b);
double Length(vec3_t a);
vec3_t Normalised(vec3_t a);

// One solid of a model. Models face +x, with +y to their left and +z up;
// a unit is a map unit.
struct solid_t
{
    enum kind_t
    {
        BALL,  // ellipsoid at a with radii r (along the axes u, v, w)
        LIMB,  // capsule from a to b of radius r.x
        BOX,   // box at a with half sizes r along the axes u, v, w
    } kind;
    vec3_t a, b, r;
    vec3_t u{1, 0, 0}, v{0, 1, 0}, w{0, 0, 1};
    int ramp = 0;
    int step = 0;       // brightness of the lit side (0 lightest)
    bool glow = false;  // drawn at one brightness, unshaded
};

struct model_t
{
    std::vector<solid_t> solids;

    solid_t &Ball(vec3_t at, vec3_t radii, int ramp, int step, bool glow = false);
    solid_t &Limb(vec3_t from, vec3_t to, double radius, int ramp, int step, bool glow = false);
    solid_t &Box(vec3_t at, vec3_t half, int ramp, int step, bool glow = false);

    // Moves every solid; turns every solid about the z axis (yaw) or the y
    // axis (pitch) through the point at.
    void Move(vec3_t by);
    void Yaw(double degrees, vec3_t at = {0, 0, 0});
    void Pitch(double degrees, vec3_t at = {0, 0, 0});
    void Roll(double degrees, vec3_t at = {0, 0, 0});
    void Add(const model_t &other);
};

// How a model is looked at.
struct view_t
{
    double angle = 0;      // degrees round the model from its front, anticlockwise
    double elevation = 0;  // degrees above the horizon
    double scale = 1;      // pixels per unit
    bool outline = true;   // darken the silhouette and the seams between solids
};

// A picture of the model: its left offset centres it, its top offset puts
// z = 0 on the floor (sink pixels below).
std::string ModelPatch(const model_t &model, const view_t &view, int sink = 2);
// The same as a canvas with the ground point at (*origin_x, *origin_y).
canvas_t ModelCanvas(const model_t &model, const view_t &view, int *origin_x, int *origin_y);
// The model through a lens at eye looking at target, focal pixels from
// the picture: near parts larger (the weapons in hand). The picture is
// width x height with the model's origin at (origin_x, origin_y).
canvas_t ModelPerspective(const model_t &model, vec3_t eye, vec3_t target, double focal,
                          int width, int height, int origin_x, int origin_y);

// The model of a creature sprite (a name such as "TROO") in a pose: the
// kind letter of its frames ('w' walk, 'a' aim, 'f' fire, 'm' melee, 'p'
// pain), its place in that run and the run's length.
model_t SpriteModel(const std::string &sprite, char kind, int index = 0, int count = 1);
