// Wall textures with their patches, flats, and the lumps that animate them
// (ANIMATED), pair the switch pictures (SWITCHES) and make their lights
// glow (BRGHTMPS). Everything is drawn here: metal panels, bricks, stone,
// wood, computer consoles, lights, doors with their tracks, switches in
// both states, hazard stripes, steps, a grate, a sky, and floors,
// ceilings and three animated liquids.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "sample.h"
#include "sample_art.h"

namespace
{

// ---- Drawing helpers ----

// A raised panel: lit top and left edges, dark bottom and right edges.
void Bevel(canvas_t &c, int x0, int y0, int w, int h, int ramp, int step, int depth = 1)
{
    // Each pass moves one pixel inwards, so a depth of 2 gives edges two pixels thick. A lower
    // step is lighter: step - 3 lights the top, step + 4 darkens the bottom. The right edge is
    // drawn last and takes both right-hand corners.
    for (int i = 0; i < depth; ++i)
    {
        c.Box(x0 + i, y0 + i, w - 2 * i, 1, Shade(ramp, step - 3));
        c.Box(x0 + i, y0 + i, 1, h - 2 * i, Shade(ramp, step - 2));
        c.Box(x0 + i, y0 + h - 1 - i, w - 2 * i, 1, Shade(ramp, step + 4));
        c.Box(x0 + w - 1 - i, y0 + i, 1, h - 2 * i, Shade(ramp, step + 3));
    }
}

// A grainy fill of one ramp around a step.
void Grain(canvas_t &c, int x0, int y0, int w, int h, int ramp, int step, int seed,
           double amount = 1.5)
{
    for (int y = y0; y < y0 + h; ++y)
    {
        for (int x = x0; x < x0 + w; ++x)
        {
            // Broad patches weigh 60 percent and single-pixel noise 40. With noise from 0 to 1 the
            // offset runs from -amount to +amount, so an amount of 1.0 moves a pixel by at most
            // one step.
            const double n = Smooth(x, y, 8, seed, 64) * 0.6 + Noise(x, y, seed) * 0.4;
            c.Set(x, y, Shade(ramp, step + static_cast<int>(std::lround((n - 0.5) * 2 * amount))));
        }
    }
}

// Covers 2 x 2 pixels with (x, y) as the lit top left one, so a caller leaves room for one more
// column and row.
void Rivet(canvas_t &c, int x, int y, int ramp, int step)
{
    c.Set(x, y, Shade(ramp, step - 4));
    c.Set(x + 1, y, Shade(ramp, step));
    c.Set(x, y + 1, Shade(ramp, step));
    c.Set(x + 1, y + 1, Shade(ramp, step + 5));
}

// ---- Wall pictures ----

canvas_t MetalPanels(int w, int h, int ramp, int step, int seed)
{
    // Panels are 32 x 64, so the picture holds whole ones when w is a multiple of 32 and h a
    // multiple of 64. The grain goes first because bevels, rivets and seams are painted over it.
    canvas_t c(w, h);
    Grain(c, 0, 0, w, h, ramp, step, seed, 1.0);
    for (int y = 0; y < h; y += 64)
    {
        for (int x = 0; x < w; x += 32)
        {
            Bevel(c, x, y, 32, 64, ramp, step);
            Rivet(c, x + 3, y + 3, ramp, step);
            Rivet(c, x + 27, y + 3, ramp, step);
            Rivet(c, x + 3, y + 59, ramp, step);
            Rivet(c, x + 27, y + 59, ramp, step);
        }
        // A seam across the middle of each panel.
        c.Box(0, y + 31, w, 1, Shade(ramp, step + 4));
        // The light row under the dark one makes the seam read as a groove. Both rows are drawn
        // after the bevels and cut through the panels' side edges too.
        c.Box(0, y + 32, w, 1, Shade(ramp, step - 2));
    }
    return c;
}

// Finds the brick each pixel lies in, takes ramp and tone from noise keyed by the brick's number,
// and adds grain keyed by the pixel. A brick is 32 x 16 with its joint counted in, so sizes that
// are multiples of these repeat without a cut.
canvas_t BrickWall(int w, int h, int ramp_a, int ramp_b, int step, int seed)
{
    canvas_t c(w, h);
    for (int y = 0; y < h; ++y)
    {
        const int row = y / 16;
        for (int x = 0; x < w; ++x)
        {
            // Odd rows shift by half a brick and wrap at w, so a brick cut by the right edge goes
            // on at the left with the same number. With w = 64 in row 1, x = 48 gives bx = 0 and x
            // = 0 gives bx = 16: both are brick 0 + 7.
            const int bx = (x + (row & 1) * 16) % w;
            // Seven numbers per row keep the rows apart while a row holds at most 7 bricks, a
            // width of 224.
            const int brick = bx / 32 + row * 7;
            const bool joint = y % 16 == 15 || bx % 32 == 31;
            if (joint)
            {
                c.Set(x, y, Shade(STONE, 11 + static_cast<int>(Noise(x, y, seed) * 2)));
                continue;
            }
            // The key is the brick, not the pixel, so a whole brick shares one ramp. The second
            // key, 1 instead of 0, gives the tone on the next line a draw of its own, from -1 to
            // +1.
            const int ramp = Noise(brick, 0, seed) < 0.35 ? ramp_b : ramp_a;
            int s = step + static_cast<int>(Noise(brick, 1, seed) * 3) - 1;
            s += static_cast<int>(std::lround((Noise(x, y, seed + 1) - 0.5) * 2));
            if (y % 16 == 0 || bx % 32 == 0)
            {
                s -= 2;  // lit top and left edge of each brick
            }
            else if (y % 16 == 14 || bx % 32 == 30)
            {
                s += 2;
            }
            c.Set(x, y, Shade(ramp, s));
        }
    }
    return c;
}

// Like the bricks, but with 32 x 32 blocks, and each row is shifted by 0, 16, 32 or 48 pixels
// picked by noise. The wrap at w again keeps a block cut by the edge in one tone.
canvas_t StoneBlocks(int w, int h, int ramp, int step, int seed)
{
    canvas_t c(w, h);
    for (int y = 0; y < h; ++y)
    {
        const int row = y / 32;
        const int shift = static_cast<int>(Noise(row, 3, seed) * 4) * 16;
        for (int x = 0; x < w; ++x)
        {
            const int bx = (x + shift) % w;
            const int block = bx / 32 + row * 5;
            const int ly = y % 32, lx = bx % 32;
            const double n = Smooth(x, y, 4, seed, 64) * 0.5 + Noise(x, y, seed) * 0.5;
            int s = step + static_cast<int>(Noise(block, 9, seed) * 3) +
                    static_cast<int>(std::lround((n - 0.5) * 4));
            if (ly == 31 || lx == 31)
            {
                // Set outright instead of added to s, so the joint is even and free of grain. It
                // is tested first and so wins where a joint crosses a lit or shaded edge.
                s = step + 7;
            }
            else if (ly == 0 || lx == 0)
            {
                s -= 2;
            }
            else if (ly == 30 || lx == 30)
            {
                s += 3;
            }
            c.Set(x, y, Shade(ramp, s));
        }
    }
    return c;
}

// Paints column by column in planks 16 pixels wide, each with a base step of 5 to 7. It serves as
// a wall 128 high and a floor 64 high, so the lower nail is measured from h.
canvas_t WoodPlanks(int w, int h, int seed)
{
    canvas_t c(w, h);
    for (int x = 0; x < w; ++x)
    {
        const int plank = x / 16;
        const int base = 5 + static_cast<int>(Noise(plank, 0, seed) * 3);
        for (int y = 0; y < h; ++y)
        {
            // The sine runs across the plank and the smooth noise shifts its phase by up to 6
            // radians, which makes the grain lines waver instead of running straight down.
            const double grain = std::sin((x % 16) * 0.9 + Smooth(x * 4, y, 16, seed, 128) * 6);
            int s = base + static_cast<int>(std::lround(grain));
            if (x % 16 == 0)
            {
                s -= 2;
            }
            else if (x % 16 == 15)
            {
                s = base + 6;
            }
            c.Set(x, y, Shade(BROWN, s));
        }
        // Runs for every column but hits the same nail, column 4 of the plank. The nails set at
        // columns 0 to 3 are painted over when column 4 is drawn; the one set right after that
        // column stays.
        c.Set(x - x % 16 + 4, 8, Shade(GREY, 10));
        c.Set(x - x % 16 + 4, h - 8, Shade(GREY, 10));
    }
    return c;
}

// A console: panels of lights and a screen; frame f moves the lights.
canvas_t Computer(int frame)
{
    // The seed does not depend on the frame, so the metal stays still while the animation plays
    // and just the screen lines and lamps change.
    canvas_t c = MetalPanels(128, 128, STEEL, 9, 11);
    c.Box(0, 88, 128, 40, Shade(STEEL, 11));
    Bevel(c, 0, 88, 128, 40, STEEL, 10, 2);
    // Two screens.
    for (int i = 0; i < 2; ++i)
    {
        const int x0 = 8 + i * 64;
        c.Box(x0, 12, 48, 36, Shade(GREY, 14));
        Bevel(c, x0 - 2, 10, 52, 40, STEEL, 8, 2);
        for (int line = 0; line < 5; ++line)
        {
            // Lengths run from 8 to 39, which ends inside the 48-pixel screen after the margin of
            // 4. The factor 3 on the frame keeps the noise keys apart: the screens use 0 and 1,
            // then 3 and 4, then 6 and 7.
            const int length = 8 + static_cast<int>(Noise(line, i + frame * 3, 5) * 32);
            c.Box(x0 + 4, 16 + line * 6, length, 2, Shade(i == 0 ? GREEN : CYAN, 2 + line % 3));
        }
    }
    // Rows of lights.
    for (int row = 0; row < 3; ++row)
    {
        for (int col = 0; col < 14; ++col)
        {
            // One hash settles both the colour and, from higher bits, whether the lamp is lit,
            // about two times in three. As the frame is part of the hash, a lamp can change colour
            // as well as state.
            const uint32_t h = Hash(col, row, frame);
            const int ramp = h % 3 == 0 ? RED : h % 3 == 1 ? GREEN : YELLOW;
            const bool on = (h >> 8) % 3 != 0;
            c.Box(8 + col * 8, 58 + row * 8, 4, 4, Shade(ramp, on ? 1 : 11));
        }
    }
    // Keys on the desk.
    for (int col = 0; col < 15; ++col)
    {
        c.Box(6 + col * 8, 96, 6, 4, Shade(GREY, 6 + col % 2));
        c.Box(6 + col * 8, 104, 6, 4, Shade(GREY, 7));
    }
    return c;
}

canvas_t LightPanel()
{
    canvas_t c = MetalPanels(64, 128, STEEL, 9, 21);
    for (int y = 0; y < 128; y += 64)
    {
        // The recess spans both 32-pixel panels and hides the seam between them, but at rows 8 to
        // 55 it leaves the rivets at rows 3 and 59 visible.
        c.Box(12, y + 8, 40, 48, Shade(STEEL, 13));
        for (int i = 0; i < 4; ++i)
        {
            c.Box(14, y + 10 + i * 12, 36, 8, Shade(YELLOW, 0 + i % 2));
            c.Box(14, y + 10 + i * 12, 36, 1, Shade(GREY, 1));
        }
    }
    return c;
}

canvas_t Support(int ramp)
{
    canvas_t c(32, 128);
    Grain(c, 0, 0, 32, 128, ramp, 8, 31, 1.0);
    c.Box(0, 0, 4, 128, Shade(ramp, 6));
    c.Box(28, 0, 4, 128, Shade(ramp, 12));
    c.Box(12, 0, 8, 128, Shade(ramp, 10));
    // The rivets sit in the grainy bands left free between the lit left strip, the middle web and
    // the dark right strip.
    for (int y = 6; y < 128; y += 16)
    {
        Rivet(c, 6, y, ramp, 7);
        Rivet(c, 24, y, ramp, 9);
    }
    return c;
}

canvas_t Pipes()
{
    canvas_t c = StoneBlocks(64, 128, STONE, 9, 41);
    // Centre column, radius and ramp of each pipe.
    const int pipes[3][3] = {{10, 8, STEEL}, {34, 6, BROWN}, {52, 5, OLIVE}};
    for (const auto &p : pipes)
    {
        for (int d = -p[1]; d <= p[1]; ++d)
        {
            // The height of a circle turned into darkness: 0 at the centre, close to 1 at the rim.
            // The + 1 keeps the root above zero at the rim. For radius 8, d = 0 gives step 4 and d
            // = 8 gives 4 + 7 + 1 = 12; the right half is one step darker to match light from the
            // left.
            const double shade = 1 - std::sqrt(1 - (d * d) / double(p[1] * p[1] + 1));
            for (int y = 0; y < 128; ++y)
            {
                c.Set(p[0] + d, y, Shade(p[2], 4 + static_cast<int>(shade * 8) + (d > 0 ? 1 : 0)));
            }
        }
        for (int y = 20; y < 128; y += 48)
        {
            // A clamp reaches one pixel past the pipe on both sides, hence 2 * radius + 3 columns.
            c.Box(p[0] - p[1] - 1, y, 2 * p[1] + 3, 4, Shade(STEEL, 7));
        }
    }
    return c;
}

// A door panel: a frame, cross braces and, for keyed doors, bands and a
// lock plate in the key's colour.
canvas_t Door(int w, int key_ramp)
{
    // Built from sections 64 wide, so w has to be a multiple of 64. The outer frame is 3 pixels
    // deep, which is why the bands and stripes further down start at column 3.
    canvas_t c(w, 128);
    Grain(c, 0, 0, w, 128, STEEL, 8, 51, 1.0);
    Bevel(c, 0, 0, w, 128, STEEL, 8, 3);
    for (int x = 0; x < w; x += 64)
    {
        Bevel(c, x + 8, 8, 48, 52, STEEL, 9, 2);
        Bevel(c, x + 8, 68, 48, 52, STEEL, 9, 2);
        for (int i = 0; i < 44; ++i)
        {
            // The upper brace falls to the right and the lower one rises to the right. Multiplying
            // before dividing keeps the slope: 43 * 48 / 44 is 46, while 48 / 44 alone would be 1
            // and end at 43.
            c.Box(x + 10 + i, 10 + i * 48 / 44, 3, 2, Shade(STEEL, 6));
            c.Box(x + 10 + i, 70 + (43 - i) * 48 / 44, 3, 2, Shade(STEEL, 6));
        }
    }
    if (w >= 128)
    {
        // A wide door gets a dark line down the middle and reads as two leaves.
        c.Box(w / 2 - 1, 0, 2, 128, Shade(STEEL, 14));
    }
    // Ramp 0 would count as a key colour; a plain door passes -1.
    if (key_ramp >= 0)
    {
        for (int y : {2, 120})
        {
            c.Box(3, y, w - 6, 6, Shade(key_ramp, 4));
            c.Box(3, y, w - 6, 1, Shade(key_ramp, 1));
        }
        // The lock plate is drawn after the panels and covers the gap between the upper and lower
        // one. The keyhole follows last, on top of it.
        c.Box(w / 2 - 10, 54, 20, 20, Shade(key_ramp, 3));
        Bevel(c, w / 2 - 10, 54, 20, 20, key_ramp, 4, 2);
        c.Box(w / 2 - 2, 58, 4, 8, Shade(GREY, 14));
    }
    else
    {
        // Warning stripes along the bottom of a plain door.
        for (int x = 3; x < w - 3; ++x)
        {
            for (int y = 118; y < 125; ++y)
            {
                // Adding x and y makes the stripes diagonal, 6 pixels wide: sums 0 to 5 are grey,
                // 6 to 11 yellow. The rows stop at 124, just above the 3-pixel frame.
                c.Set(x, y, ((x + y) / 6) % 2 ? Shade(YELLOW, 3) : Shade(GREY, 13));
            }
        }
    }
    return c;
}

canvas_t DoorTrack()
{
    canvas_t c(16, 128);
    Grain(c, 0, 0, 16, 128, STEEL, 11, 61, 1.0);
    // The dark groove with a lit line along its left side makes the track look sunk into the
    // metal.
    c.Box(6, 0, 4, 128, Shade(STEEL, 14));
    c.Box(5, 0, 1, 128, Shade(STEEL, 7));
    for (int y = 4; y < 128; y += 16)
    {
        Rivet(c, 1, y, STEEL, 9);
        Rivet(c, 12, y, STEEL, 9);
    }
    return c;
}

// A wall switch: the lever down with a red lamp (off) or up with a green
// one (on), on a plate over the wall's own picture.
canvas_t SwitchPlate(bool on)
{
    canvas_t c(32, 40);
    c.Box(0, 0, 32, 40, Shade(STEEL, 10));
    Bevel(c, 0, 0, 32, 40, STEEL, 9, 2);
    c.Box(13, 8, 6, 24, Shade(GREY, 14));
    // The lever is 10 wide over a slot of 6, so it covers the slot's sides and stands out from it
    // in both positions.
    c.Box(11, on ? 6 : 22, 10, 12, Shade(STEEL, 5));
    Bevel(c, 11, on ? 6 : 22, 10, 12, STEEL, 5);
    // Both lamps take the colour of the state, but the left one has a light step and the right one
    // a dark step, so just the left looks lit.
    c.Box(4, 34, 5, 3, Shade(on ? GREEN : RED, on ? 1 : 2));
    c.Box(23, 34, 5, 3, Shade(on ? GREEN : RED, on ? 11 : 10));
    return c;
}

canvas_t ExitPanel(bool on)
{
    // Both states use the same seed and layout, so flipping the switch changes the sign and the
    // button and nothing else.
    canvas_t c(64, 128);
    Grain(c, 0, 0, 64, 128, STEEL, 9, 71, 1.0);
    Bevel(c, 0, 0, 64, 128, STEEL, 9, 2);
    c.Box(8, 16, 48, 20, Shade(GREY, 14));
    Text(c, 10, 19, "EXIT", 2, Shade(on ? GREEN : RED, 1));
    c.Box(16, 52, 32, 32, Shade(STEEL, 12));
    Bevel(c, 16, 52, 32, 32, STEEL, 10, 2);
    c.Disc(32, 68, 11, Shade(on ? GREEN : RED, on ? 2 : 5));
    // The smaller, lighter disc sits two pixels up and left of the centre as a highlight.
    c.Disc(30, 66, 4, Shade(on ? GREEN : RED, on ? 0 : 2));
    for (int x = 4; x < 60; ++x)
    {
        for (int y = 100; y < 110; ++y)
        {
            c.Set(x, y, ((x + y) / 6) % 2 ? Shade(YELLOW, 3) : Shade(GREY, 13));
        }
    }
    return c;
}

canvas_t LiftSide()
{
    canvas_t c(64, 64);
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            // The stripes are 8 wide and repeat every 16 pixels, which divides 64, so they would
            // run on across tiles. The comparison adds 1 on every eighth row, a faint darker line
            // in the yellow.
            c.Set(x, y, ((x + y) / 8) % 2 ? Shade(YELLOW, 3 + (y % 8 == 0)) : Shade(GREY, 13));
        }
    }
    Bevel(c, 0, 0, 64, 64, STEEL, 8, 2);
    return c;
}

canvas_t StepFace()
{
    canvas_t c(64, 16);
    Grain(c, 0, 0, 64, 16, STEEL, 9, 81, 1.0);
    // A yellow edge on the tread with a dark row as its shadow; the plain metal and the rivets
    // fill the rest of the 16 rows.
    c.Box(0, 0, 64, 3, Shade(YELLOW, 3));
    c.Box(0, 3, 64, 1, Shade(STEEL, 13));
    for (int x = 4; x < 64; x += 16)
    {
        Rivet(c, x, 9, STEEL, 8);
    }
    return c;
}

// Nothing fills the background: the openings, 12 x 28 pixels between the bars, stay unset. A Grain
// or Box over the whole canvas would close them.
canvas_t Grate()
{
    canvas_t c(64, 128);
    for (int x = 0; x < 64; x += 16)
    {
        c.Box(x, 0, 4, 128, Shade(STEEL, 8));
        c.Box(x, 0, 1, 128, Shade(STEEL, 5));
        c.Box(x + 3, 0, 1, 128, Shade(STEEL, 12));
    }
    // Drawn after the uprights, so the crossbars pass in front of them.
    for (int y = 0; y < 128; y += 32)
    {
        c.Box(0, y, 64, 4, Shade(STEEL, 9));
        c.Box(0, y, 64, 1, Shade(STEEL, 5));
    }
    return c;
}

// Dark rock with glowing cracks.
canvas_t HellRock(int seed, int height = 128)
{
    // The wall uses the default height of 128; AddFlats asks for 64 to get a square flat.
    canvas_t c(64, height);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            const double n = Smooth(x, y, 16, seed, 64);
            const double m = Smooth(x, y, 4, seed + 1, 64);
            // Distance from the middle value of the noise. Keeping just the values near 0 picks
            // out a thin winding line. Halving y stretches the cracks upwards.
            const double crack = std::fabs(Smooth(x, y * 0.5, 16, seed + 2, 64) - 0.5);
            if (crack < 0.025)
            {
                // Below 0.025 the product stays under 2, so the glow has step 1 at the core of a
                // crack and 2 towards its sides.
                c.Set(x, y, Shade(AMBER, 1 + static_cast<int>(crack * 80)));
            }
            else
            {
                // The two noises add up to between 0 and 2, so the rock runs from step 7 to 15.
                c.Set(x, y, Shade(RED, 11 + static_cast<int>(std::lround((n + m - 1) * 4))));
            }
        }
    }
    return c;
}

canvas_t Marble()
{
    canvas_t c(64, 128);
    for (int y = 0; y < 128; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            // Diagonal bands bent by noise. The sine gives steps 6 to 10; close to its zero
            // crossing, where the rounded part is 0, the extra -4 draws a thin bright vein at step
            // 4.
            const double vein = std::sin((x + y) * 0.15 + Smooth(x, y, 16, 91, 64) * 8);
            c.Set(x, y, Shade(GREEN, 8 + static_cast<int>(std::lround(vein * 2)) +
                                         (std::fabs(vein) < 0.08 ? -4 : 0)));
        }
    }
    for (int y = 0; y < 128; y += 64)
    {
        Bevel(c, 0, y, 64, 64, GREEN, 8, 2);
    }
    return c;
}

// A dusk sky over a ridge of hills: 256 columns that wrap.
canvas_t Sky()
{
    canvas_t c(256, 128);
    for (int y = 0; y < 128; ++y)
    {
        for (int x = 0; x < 256; ++x)
        {
            // The jitter of up to 3 rows breaks up the borders between the colour bands.
            const double band = y + (Noise(x, y, 101) - 0.5) * 6;
            int ramp = BLUE;
            // The blue gets lighter downwards, from step 13 at the top to about 6 at row 70. The
            // amber below starts again at 12 and lightens faster, one step every 6 rows.
            int step = 13 - static_cast<int>(band / 9);
            if (band > 70)
            {
                ramp = AMBER;
                step = 12 - static_cast<int>((band - 70) / 6);
            }
            // Sampling y three times as fast squashes the clouds into flat banks. The last
            // argument matches the 256 columns of the picture.
            const double cloud = Smooth(x, y * 3, 32, 102, 256) * 0.7 + Smooth(x, y * 3, 8, 103, 256) * 0.3;
            if (cloud > 0.62 && y < 80)
            {
                ramp = y < 45 ? STEEL : AMBER;
                step = 11 - static_cast<int>((cloud - 0.62) * 20);
            }
            c.Set(x, y, Shade(ramp, step));
        }
    }
    for (int x = 0; x < 256; ++x)
    {
        // The far ridge starts between rows 92 and 119, the near one between 104 and 126, so both
        // reach into the picture in every column.
        const double far = 92 + Smooth(x, 0, 32, 104, 256) * 22 + Smooth(x, 0, 8, 105, 256) * 5;
        const double near = 104 + Smooth(x, 7, 64, 106, 256) * 22;
        for (int y = static_cast<int>(far); y < 128; ++y)
        {
            c.Set(x, y, Shade(INDIGO, 13));
        }
        // Painted second, so the near hills hide the far ones where they overlap.
        for (int y = static_cast<int>(near); y < 128; ++y)
        {
            c.Set(x, y, Shade(GREY, 14));
        }
    }
    return c;
}

// ---- Flats ----

canvas_t Tiles(int ramp, int step, int seed)
{
    canvas_t c(64, 64);
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            const int tile = (x / 32) + (y / 32) * 2;
            int s = step + static_cast<int>(Noise(tile, 0, seed) * 2) +
                    static_cast<int>(std::lround((Noise(x, y, seed) - 0.5) * 2));
            // The joints lie on the first row and column of each tile and not on the last as well,
            // so copies side by side do not show a double line.
            if (x % 32 == 0 || y % 32 == 0)
            {
                s = step + 5;
            }
            else if (x % 32 == 1 || y % 32 == 1)
            {
                s -= 2;
            }
            c.Set(x, y, Shade(ramp, s));
        }
    }
    return c;
}

canvas_t DiamondPlate()
{
    canvas_t c(64, 64);
    Grain(c, 0, 0, 64, 64, STEEL, 9, 111, 1.0);
    for (int y = 0; y < 64; y += 8)
    {
        // Odd rows of marks start 4 pixels further in, which staggers them. Each mark is a short
        // diagonal from light to dark.
        for (int x = (y / 8) % 2 * 4; x < 64; x += 8)
        {
            c.Set(x, y + 1, Shade(STEEL, 5));
            c.Set(x + 1, y + 2, Shade(STEEL, 6));
            c.Set(x + 2, y + 3, Shade(STEEL, 12));
        }
    }
    Bevel(c, 0, 0, 64, 64, STEEL, 9);
    return c;
}

canvas_t Flagstones()
{
    canvas_t c = StoneBlocks(64, 64, STONE, 8, 121);
    return c;
}

canvas_t Dirt()
{
    canvas_t c(64, 64);
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            // Broad noise picks the ramp, so olive comes in patches. It also enters the step: a
            // higher n makes the pixel lighter.
            const double n = Smooth(x, y, 16, 131) * 0.6 + Smooth(x, y, 4, 132) * 0.4;
            const int ramp = n > 0.55 ? OLIVE : EARTH;
            c.Set(x, y, Shade(ramp, 8 + static_cast<int>(std::lround((Noise(x, y, 133) - 0.5) * 3 +
                                                                       (0.5 - n) * 4))));
        }
    }
    return c;
}

canvas_t CeilingLight()
{
    canvas_t c = Tiles(GREY, 9, 141);
    // Nested squares with margins of 12, 16 and 20 pixels; each has to follow the larger one it
    // lies on. They cover the crossing of the tile joints in the middle.
    c.Box(12, 12, 40, 40, Shade(STEEL, 12));
    c.Box(16, 16, 32, 32, Shade(YELLOW, 1));
    c.Box(20, 20, 24, 24, Shade(GREY, 1));
    return c;
}

canvas_t CeilingGrid()
{
    canvas_t c(64, 64);
    Grain(c, 0, 0, 64, 64, STEEL, 11, 151, 1.0);
    for (int i = 0; i < 64; i += 16)
    {
        c.Box(i, 0, 2, 64, Shade(STEEL, 7));
        c.Box(0, i, 64, 2, Shade(STEEL, 7));
    }
    return c;
}

canvas_t LiftTop()
{
    canvas_t c = DiamondPlate();
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            // A border 6 pixels wide on each side, columns 0 to 5 and 58 to 63. It is painted over
            // the bevel that DiamondPlate draws.
            if (x < 6 || y < 6 || x > 57 || y > 57)
            {
                c.Set(x, y, ((x + y) / 6) % 2 ? Shade(YELLOW, 3) : Shade(GREY, 13));
            }
        }
    }
    return c;
}

canvas_t TelePad()
{
    canvas_t c(64, 64);
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            // The centre lies between pixels 31 and 32, so the rings are symmetric in a 64-pixel
            // flat. Inside a radius of 30 the rings count from 0 to 5 and darken outwards from
            // step 1 to 6.
            const double r = std::hypot(x - 31.5, y - 31.5);
            const int ring = static_cast<int>(r) / 5;
            c.Set(x, y, r > 30 ? Shade(STEEL, 10) : Shade(ring % 2 ? CYAN : BLUE, 1 + ring));
        }
    }
    return c;
}

// One frame of a liquid: two drifting wave fields.
canvas_t Liquid(int ramp, int frame, int seed, int base)
{
    canvas_t c(64, 64);
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            // The phase moves a third of a wave per frame, so three
            // frames cycle without a jump.
            const double phase = frame * 2 * M_PI / 3;
            // One wave spans the 64 pixels of the flat. The phase is added in this field and
            // subtracted in the other, so the two do not drift as one pattern.
            const double a = std::sin(x * M_PI / 32 + Smooth(x, y, 16, seed) * 4 + phase);
            const double b = std::sin(y * M_PI / 32 + Smooth(x, y, 16, seed + 1) * 4 - phase);
            // The sum lies between -2 and 2, so the step stays within 3 of the base. The lowest
            // base in use is 3, for lava, which reaches down to step 0.
            c.Set(x, y, Shade(ramp, base + static_cast<int>(std::lround((a + b) * 1.5))));
        }
    }
    return c;
}

// ---- Lump writers ----

struct placed_t
{
    int patch;  // index into the patch list
    // Top left corner of the patch inside the texture.
    int x, y;
};

// A wall texture as a list of patches, laid down in order: a later one covers an earlier one.
struct texture_t
{
    std::string name;
    int width, height;
    std::vector<placed_t> patches;
};

// Builds the directory of offsets and the entries side by side and joins them at the end. Offsets
// count from the start of the lump, so the directory's own size, 4 + 4 per texture, is added to
// each. With 29 textures the first entry lies at 120; it has one patch and takes 22 + 10 bytes, so
// the second lies at 152.
std::string TextureLump(const std::vector<texture_t> &textures)
{
    std::string header;
    AppendInt32(header, static_cast<int32_t>(textures.size()));
    std::string body;
    const size_t directory = 4 + 4 * textures.size();
    for (const texture_t &t : textures)
    {
        // Has to come before the entry is appended, while body.size() is still the entry's start.
        AppendInt32(header, static_cast<int32_t>(directory + body.size()));
        AppendName8(body, t.name);
        AppendInt32(body, 0);
        AppendInt16(body, t.width);
        AppendInt16(body, t.height);
        AppendInt32(body, 0);
        AppendInt16(body, static_cast<int32_t>(t.patches.size()));
        for (const placed_t &p : t.patches)
        {
            AppendInt16(body, p.x);
            AppendInt16(body, p.y);
            AppendInt16(body, p.patch);
            AppendInt16(body, 1);
            AppendInt16(body, 0);
        }
    }
    return header + body;
}

// Gives a field of exactly 9 bytes: up to 8 characters, then zeros, so at least one zero ends the
// name. SWITCHES and ANIMATED hold fixed-size records and would shift if a name had another
// length.
std::string Name9(const std::string &name)
{
    std::string out = name.substr(0, 8);
    out.resize(9, '\0');
    return out;
}

}  // namespace

// Collects pictures and textures first and writes the lumps afterwards. A texture refers to a
// patch by its position in the list, so PNAMES is written in that same order.
void AddTextures(WadWriter &wad)
{
    std::vector<std::pair<std::string, canvas_t>> patches;
    std::vector<texture_t> textures;
    auto patch = [&](const std::string &name, const canvas_t &picture) {
        patches.push_back({name, picture});
        return static_cast<int>(patches.size() - 1);
    };
    // A texture of one patch of its own name.
    auto single = [&](const std::string &name, const canvas_t &picture) {
        const int p = patch(name, picture);
        textures.push_back({name, picture.width, picture.height, {{p, 0, 0}}});
        return p;
    };

    // Texture 0 stands for "no texture" and is never drawn.
    canvas_t none(8, 8);
    none.Box(0, 0, 8, 8, Shade(RED, 4));
    single("NOTEXTUR", none);

    // The index is kept because MWALL1 and both switch textures reuse this patch instead of
    // storing the picture again.
    const int metal = single("METALPNL", MetalPanels(64, 128, STEEL, 8, 1));
    // A plain name for a wall, for small levels laid over the sample data.
    textures.push_back({"MWALL1", 64, 128, {{metal, 0, 0}}});
    single("BRICKRED", BrickWall(64, 128, BROWN, RED, 7, 2));
    single("BRICKGRY", BrickWall(64, 128, STONE, GREY, 8, 3));
    single("STONEBLK", StoneBlocks(64, 128, STONE, 8, 4));
    single("WOODPLNK", WoodPlanks(64, 128, 5));
    // The three frames must follow each other in the texture list, as the animation runs from
    // COMPUTE1 through COMPUTE3 in that order.
    for (int f = 0; f < 3; ++f)
    {
        // Eight characters and the terminator; "COMPUTE1" fills it completely.
        char name[9];
        snprintf(name, sizeof(name), "COMPUTE%d", f + 1);
        single(name, Computer(f));
    }
    single("LIGHTPNL", LightPanel());
    single("SUPPORT", Support(STEEL));
    single("PIPES", Pipes());
    single("DOORSML", Door(64, -1));
    single("DOORBIG", Door(128, -1));
    single("DOORBLU", Door(64, BLUE));
    single("DOORYEL", Door(64, YELLOW));
    single("DOORRED", Door(64, RED));
    single("DOORTRAK", DoorTrack());
    // Switches: the plate over the metal wall, off and on.
    for (int on = 0; on < 2; ++on)
    {
        const int plate = patch(on ? "SWPLATE2" : "SWPLATE1", SwitchPlate(on != 0));
        // The wall comes first and the plate on top, centred: (64 - 32) / 2 = 16 and (128 - 40) /
        // 2 = 44.
        textures.push_back({on ? "SWITCHON" : "SWITCHOF", 64, 128, {{metal, 0, 0}, {plate, 16, 44}}});
    }
    single("EXITOFF", ExitPanel(false));
    single("EXITON", ExitPanel(true));
    single("LIFTSIDE", LiftSide());
    single("STEPFACE", StepFace());
    single("GRATE", Grate());
    single("HELLROCK", HellRock(7));
    single("MARBLE", Marble());
    single("SKY1", Sky());

    wad.Add("TEXTURE1", TextureLump(textures));
    std::string pnames;
    AppendInt32(pnames, static_cast<int32_t>(patches.size()));
    for (const auto &p : patches)
    {
        // Same order as the indices handed out by the patch lambda; sorting or dropping a name
        // would make textures show other pictures.
        AppendName8(pnames, p.first);
    }
    wad.Add("PNAMES", pnames);
    wad.Add("P_START");
    for (const auto &p : patches)
    {
        wad.Add(p.first, p.second.Patch());
    }
    wad.Add("P_END");

    // The switch pairs, all in every data set (level 1).
    std::string switches;
    for (const auto &[off, on] : {std::pair{"SWITCHOF", "SWITCHON"}, {"EXITOFF", "EXITON"}})
    {
        switches += Name9(off) + Name9(on);
        AppendInt16(switches, 1);
    }
    // An empty record of the same 20 bytes, with level 0, ends the list.
    switches += std::string(18, '\0');
    AppendInt16(switches, 0);
    wad.Add("SWITCHES", switches);

    // Animations: the consoles' lights, and the three liquids.
    std::string animated;
    // The record stores the last frame before the first, so the arguments come in that order too.
    // Type 1 is for wall textures, 0 for flats; the speed counts game tics, 35 to a second.
    auto animation = [&animated](int type, const std::string &last, const std::string &first,
                                 int speed) {
        animated.push_back(static_cast<char>(type));
        animated += Name9(last) + Name9(first);
        AppendInt32(animated, speed);
    };
    animation(1, "COMPUTE3", "COMPUTE1", 12);
    // The liquid names have to match the flats that AddFlats writes.
    animation(0, "SLIME03", "SLIME01", 8);
    animation(0, "LAVA03", "LAVA01", 10);
    animation(0, "WATER03", "WATER01", 8);
    // A type byte of 255 ends the list.
    animated.push_back(static_cast<char>(255));
    wad.Add("ANIMATED", animated);

    // What glows where brightmaps are on: lamps, lights and screens.
    wad.Add("BRGHTMPS",
            "// Parts of the sample's pictures that keep their light in the dark.\n"
            "brightmap LAMPS 1-3, 224-229\n"
            "brightmap SCREENS 32-36, 112-118, 224-230, 240-244\n"
            "brightmap SIGNS 32-37, 112-119\n"
            "brightmap PAD 192-200, 240-250\n"
            "brightmap MOLTEN 208-218, 160-170\n"
            "texture LIGHTPNL LAMPS\n"
            "texture COMPUTE1 SCREENS\n"
            "texture COMPUTE2 SCREENS\n"
            "texture COMPUTE3 SCREENS\n"
            "texture EXITOFF SIGNS\n"
            "texture EXITON SIGNS\n"
            "texture SWITCHOF SIGNS\n"
            "texture SWITCHON SIGNS\n"
            "texture HELLROCK MOLTEN\n"
            "flat CEILLITE LAMPS\n"
            "flat TELEPAD PAD\n"
            "flat LAVA01 MOLTEN\n"
            "flat LAVA02 MOLTEN\n"
            "flat LAVA03 MOLTEN\n");
}

// Flats are found between the two markers, so each has to be added after F_START and before F_END.
void AddFlats(WadWriter &wad)
{
    wad.Add("F_START");
    wad.Add("FLRTILE", MakeFlat(Tiles(STONE, 7, 201).Opaque()));
    // Plain names for a floor and a ceiling, for small levels laid over
    // the sample data.
    wad.Add("FLOOR1", MakeFlat(Tiles(STONE, 7, 201).Opaque()));
    // Same arguments as CEILTILE and so the same picture under a second name.
    wad.Add("CEIL1", MakeFlat(Tiles(GREY, 9, 202).Opaque()));
    wad.Add("FLRMETAL", MakeFlat(DiamondPlate().Opaque()));
    wad.Add("FLRSTONE", MakeFlat(Flagstones().Opaque()));
    wad.Add("FLRWOOD", MakeFlat(WoodPlanks(64, 64, 205).Opaque()));
    wad.Add("FLRDIRT", MakeFlat(Dirt().Opaque()));
    wad.Add("CEILTILE", MakeFlat(Tiles(GREY, 9, 202).Opaque()));
    wad.Add("CEILMETL", MakeFlat(CeilingGrid().Opaque()));
    wad.Add("CEILLITE", MakeFlat(CeilingLight().Opaque()));
    wad.Add("LIFTTOP", MakeFlat(LiftTop().Opaque()));
    wad.Add("TELEPAD", MakeFlat(TelePad().Opaque()));
    wad.Add("FLRROCK", MakeFlat(HellRock(203, 64).Opaque()));
    // An animation runs through the flats between its first and last in
    // lump order, so each liquid's frames stay together.
    for (const auto &[name, ramp, seed, base] :
         {std::tuple{"SLIME0", GREEN, 211, 6}, {"LAVA0", AMBER, 221, 3}, {"WATER0", BLUE, 231, 8}})
    {
        for (int f = 0; f < 3; ++f)
        {
            // The names count from 1 while the frames count from 0: SLIME01 holds frame 0, SLIME03
            // frame 2.
            wad.Add(name + std::to_string(f + 1), MakeFlat(Liquid(ramp, f, seed, base).Opaque()));
        }
    }
    // A plain colour is enough: the engine treats this name as a marker and draws the sky texture
    // in its place.
    wad.Add("F_SKY1", MakeFlat(Shade(BLUE, 6)));
    wad.Add("F_END");
}
