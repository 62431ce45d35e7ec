// The weapons in the player's hands: each one a model seen from behind
// and above, in its frames (ready, recoiling, pumping, reloading, buzzing,
// charging), and the muzzle flashes drawn over them. The pictures are
// placed in the 320 x 200 weapon space with their grip low in the middle
// of the screen, each flash at its weapon's muzzle.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "sample.h"
#include "sample_art.h"
#include "sample_figures.h"

namespace
{

vec3_t V(double x, double y, double z)
{
    return {x, y, z};
}

// The player's eye behind and above the grip, looking along the gun.
// Far back with a long lens, so the near end of a barrel does not swell.
constexpr vec3_t EYE = {-46, 0, 26};
constexpr vec3_t LOOK_AT = {40, 0, 11};
constexpr double FOCAL = 330;      // pixels

}  // namespace

// A weapon picture: the model's origin (the grip) at (160 + shift, GRIP_Y)
// of the weapon space. The weapon space puts a picture's top at 32 minus
// its top offset, and its left edge at 1 minus its left offset.
std::string InHand(const model_t &m, int shift)
{
    // The lens looks through the middle of the weapon space (100 rows
    // down); the grip falls where the lens puts it, below the screen.
    const vec3_t forward = Normalised(LOOK_AT - EYE);
    const vec3_t up = Cross3(Normalised(Cross3(forward, {0, 0, 1})), forward);
    const vec3_t d0 = vec3_t{0, 0, 0} - EYE;
    const int grip_y = 100 - static_cast<int>(std::lround(Dot(d0, up) / Dot(d0, forward) * FOCAL));
    // The whole weapon space and rows below it, for the bob to reveal.
    const canvas_t screen = ModelPerspective(m, EYE, LOOK_AT, FOCAL, 320, 240, 160 + shift, grip_y);
    int x0 = 320, y0 = 240, x1 = -1, y1 = -1;
    for (int y = 0; y < 240; ++y)
    {
        for (int x = 0; x < 320; ++x)
        {
            if (screen.pixels[static_cast<size_t>(y * 320 + x)] >= 0)
            {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    canvas_t c(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = y0; y <= y1; ++y)
    {
        for (int x = x0; x <= x1; ++x)
        {
            c.Set(x - x0, y - y0, screen.pixels[static_cast<size_t>(y * 320 + x)]);
        }
    }
    return c.Patch(1 - x0, 32 - y0);
}

namespace
{

// The player's hands and sleeves, reaching in from below the screen.
void Arms(model_t &m, vec3_t right_hand, vec3_t left_hand)
{
    m.Limb(V(-2, -9, -14), right_hand + V(-3, 0, -1), 3.2, GREEN, 7);
    m.Ball(right_hand, V(2.6, 2.6, 2.6), FLESH, 5);
    m.Limb(V(0, 9, -14), left_hand + V(-3, 0, -1), 3.2, GREEN, 7);
    m.Ball(left_hand, V(2.6, 2.6, 2.6), FLESH, 5);
}

// A gun body along +x from the grip: a receiver, a barrel (or several)
// on top of it reaching out to length, and a stock.
void Gun(model_t &m, double length, double barrel, int barrels, int ramp, int step)
{
    m.Box(V(3, 0, 2.5), V(7, 2.6, 2.5), ramp, step);
    for (int i = 0; i < barrels; ++i)
    {
        const double off = (i - (barrels - 1) / 2.0) * barrel * 2.1;
        m.Limb(V(6, off, 5 + barrel * 0.5), V(length, off, 5 + barrel * 0.5), barrel, STEEL, 8);
    }
    m.Box(V(-5, 0, 1), V(3, 2.2, 2.4), BROWN, 6);
}

// A flash at the muzzle (tip), in the flash ramp: a hot core in a larger
// glow, bigger in the first frame.
model_t Flash(vec3_t tip, int ramp, int frame, double size = 1)
{
    model_t m;
    const double r = (frame == 0 ? 4.5 : 3.5) * size;
    m.Ball(tip + V(r * 0.6, 0, 0), V(r, r, r), ramp, 2, true);
    m.Ball(tip + V(r * 0.6, 0, 0), V(r * 0.5, r * 0.5, r * 0.5), YELLOW, 0, true);
    for (int i = 0; i < 4; ++i)
    {
        const double a = i * M_PI / 2 + frame * 0.7;
        m.Ball(tip + V(r * 1.4, std::cos(a) * r * 1.2, std::sin(a) * r * 1.2), V(1.4, 1.4, 1.4), ramp, 3,
               true);
    }
    return m;
}

// Moves the whole weapon back and tips its muzzle up (a recoil of 0 to 1).
model_t Recoil(model_t m, double amount)
{
    m.Pitch(10 * amount, V(0, 0, 0));
    m.Move(V(-3 * amount, 0, 0));
    return m;
}

model_t Pistol()
{
    model_t m;
    m.Box(V(4, 0, 4), V(6, 1.8, 1.8), GREY, 10);
    m.Limb(V(9, 0, 4.5), V(13, 0, 4.5), 1.0, STEEL, 7);
    m.Box(V(0, 0, 1), V(2, 1.5, 3), GREY, 12);
    Arms(m, V(0, 0, 0), V(1, 3, -1));
    return m;
}

model_t Shotgun(double pump)
{
    model_t m;
    Gun(m, 30, 1.4, 1, BROWN, 7);
    m.Limb(V(14 - pump * 6, 0, 3), V(22 - pump * 6, 0, 3), 1.9, BROWN, 5);
    Arms(m, V(0, -1, 0), V(18 - pump * 6, 2, 1));
    return m;
}

model_t SuperShotgun(double open, double load)
{
    model_t m;
    model_t barrels;
    Gun(barrels, 26, 1.4, 2, STEEL, 9);
    barrels.Pitch(-22 * open, V(8, 0, 4));
    m.Add(barrels);
    const vec3_t left = open > 0 ? V(2 + load * 4, 7 - load * 5, -2 + load * 4) : V(14, 3, 2);
    if (load > 0)
    {
        m.Limb(left, left + V(4, 0, 0), 1.1, RED, 4);
    }
    Arms(m, V(0, -1, 0), left);
    return m;
}

model_t Chaingun(int turn)
{
    model_t m;
    m.Box(V(3, 0, 3), V(8, 3.2, 3), STEEL, 9);
    for (int i = 0; i < 4; ++i)
    {
        const double a = i * M_PI / 2 + turn * M_PI / 4;
        m.Limb(V(10, std::cos(a) * 2.2, 5 + std::sin(a) * 2.2), V(32, std::cos(a) * 2.2, 5 + std::sin(a) * 2.2),
               0.9, STEEL, i % 2 ? 6 : 9);
    }
    m.Limb(V(14, 0, 5), V(15, 0, 5), 3.8, STEEL, 7);
    Arms(m, V(0, -1, 0), V(8, 5, 1));
    return m;
}

model_t Launcher(double recoil)
{
    model_t m;
    m.Limb(V(-2, 0, 5), V(30, 0, 5), 3.6, OLIVE, 7);
    m.Box(V(2, 0, 0), V(2, 1.6, 3), GREY, 11);
    m.Limb(V(30, 0, 5), V(31, 0, 5), 4.0, STEEL, 6);
    m.Box(V(8, 0, 9), V(5, 0.6, 1.0), STEEL, 8);
    m = Recoil(m, recoil);
    Arms(m, V(0, -2, 0), V(12, 5, 2));
    return m;
}

model_t Plasma(bool hot)
{
    model_t m;
    m.Box(V(6, 0, 3.5), V(10, 3.2, 3), STEEL, 8);
    m.Limb(V(16, 0, 4), V(28, 0, 4), 2, STEEL, 6);
    for (int i = 0; i < 3; ++i)
    {
        m.Box(V(2 + i * 5, 0, 6.8), V(1.5, 1.5, 0.4), CYAN, hot ? 1 : 5, hot);
    }
    Arms(m, V(0, -1, 0), V(10, 5, 1));
    return m;
}

model_t BigGun(bool charging)
{
    model_t m;
    m.Box(V(8, 0, 4), V(11, 5, 4), GREEN, 8);
    m.Limb(V(18, 0, 5), V(28, 0, 5), 4, STEEL, 7);
    m.Ball(V(29, 0, 5), V(1.5, 3.2, 3.2), GREEN, charging ? 1 : 6, charging);
    m.Box(V(4, 0, 8.5), V(6, 2, 0.6), GREEN, charging ? 2 : 9, charging);
    Arms(m, V(0, -5, 0), V(8, 6, 1));
    return m;
}

model_t Saw(int frame)
{
    model_t m;
    const double shake = frame % 2 ? 0.6 : -0.6;
    m.Box(V(2, shake, 3), V(7, 4, 3.5), RED, 5);
    m.Box(V(20, shake, 3), V(12, 0.8, 2.5), STEEL, 6);
    for (int i = 0; i < 7; ++i)
    {
        m.Box(V(10 + i * 3.5 + (frame % 2) * 1.5, shake, 5.8), V(0.8, 0.9, 0.8), GREY, 4);
    }
    if (frame < 2)
    {
        m.Move(V(3, 0, 0));  // pushed in, cutting
    }
    Arms(m, V(0, -3, 0), V(2, 5, 7));
    return m;
}

model_t Fist(double punch)
{
    model_t m;
    const vec3_t hand = V(4 + punch * 16, -4 + punch * 4, 1 + punch * 5);
    m.Limb(V(-2, -9, -14), hand + V(-3, 0, -1), 3.2, GREEN, 7);
    m.Ball(hand, V(4, 3.5, 3.5), FLESH, 4);
    for (int i = 0; i < 4; ++i)
    {
        m.Ball(hand + V(3, -2.2 + i * 1.5, 1.5), V(1.2, 0.9, 1.1), FLESH, 3);
    }
    return m;
}

}  // namespace

void AddWeaponSprites(WadWriter &wad)
{
    auto add = [&](const std::string &name, char frame, const model_t &m, int shift) {
        wad.Add(name + frame + "0", InHand(m, shift));
    };

    // Fist: ready, then the punch going out and coming back.
    add("PUNG", 'A', Fist(0), 70);
    add("PUNG", 'B', Fist(0.3), 60);
    add("PUNG", 'C', Fist(0.7), 40);
    add("PUNG", 'D', Fist(1.0), 30);

    // Pistol: ready, kicked, settling; its flash.
    add("PISG", 'A', Pistol(), 0);
    add("PISG", 'B', Recoil(Pistol(), 1.0), 0);
    add("PISG", 'C', Recoil(Pistol(), 0.5), 0);
    add("PISF", 'A', Flash(V(13, 0, 4.5), YELLOW, 0, 0.6), 0);

    // Shotgun: ready, the pump going back and forth (E: the pump home,
    // a moment after a shot); two flashes.
    add("SHTG", 'A', Shotgun(0), 0);
    add("SHTG", 'B', Recoil(Shotgun(0.3), 0.4), 0);
    add("SHTG", 'C', Recoil(Shotgun(0.7), 0.6), 0);
    add("SHTG", 'D', Recoil(Shotgun(1.0), 0.7), 0);
    add("SHTG", 'E', Recoil(Shotgun(0), 0.2), 0);
    add("SHTF", 'A', Flash(V(30, 0, 5.7), YELLOW, 0), 0);
    add("SHTF", 'B', Flash(V(30, 0, 5.7), AMBER, 1), 0);

    // Double shotgun: ready, kicked, opening, loading, closing; the two
    // flashes are frames I and J of the same sprite.
    add("SHT2", 'A', SuperShotgun(0, 0), 0);
    add("SHT2", 'B', Recoil(SuperShotgun(0, 0), 1.0), 0);
    add("SHT2", 'C', Recoil(SuperShotgun(0.3, 0), 0.6), 0);
    add("SHT2", 'D', SuperShotgun(1.0, 0), 0);
    add("SHT2", 'E', SuperShotgun(1.0, 0.3), 0);
    add("SHT2", 'F', SuperShotgun(1.0, 0.7), 0);
    add("SHT2", 'G', SuperShotgun(1.0, 1.0), 0);
    add("SHT2", 'H', SuperShotgun(0.4, 0), 0);
    add("SHT2", 'I', Flash(V(26, 0, 5.7), YELLOW, 0), 0);
    add("SHT2", 'J', Flash(V(26, 0, 5.7), AMBER, 1), 0);

    // Chaingun: the barrels turn; flashes.
    add("CHGG", 'A', Chaingun(0), 0);
    add("CHGG", 'B', Recoil(Chaingun(1), 0.2), 0);
    add("CHGF", 'A', Flash(V(32, 0, 5), YELLOW, 0), 0);
    add("CHGF", 'B', Flash(V(32, 0, 5), AMBER, 1), 0);

    // Rocket launcher and its four flash frames.
    add("MISG", 'A', Launcher(0), 0);
    add("MISG", 'B', Launcher(1), 0);
    for (int f = 0; f < 4; ++f)
    {
        model_t flash = Flash(V(31, 0, 5), f < 2 ? YELLOW : AMBER, f);
        flash = Recoil(flash, 1.0);
        add("MISF", static_cast<char>('A' + f), flash, 0);
    }

    // The chainsaw: cutting (A, B), idling (C, D).
    for (int f = 0; f < 4; ++f)
    {
        add("SAWG", static_cast<char>('A' + f), Saw(f), 20);
    }

    // Plasma gun: ready, cooling; flashes.
    add("PLSG", 'A', Plasma(false), 0);
    add("PLSG", 'B', Plasma(true), 0);
    add("PLSF", 'A', Flash(V(28, 0, 4), CYAN, 0), 0);
    add("PLSF", 'B', Flash(V(28, 0, 4), BLUE, 1), 0);

    // The big gun: ready, charging; flashes.
    add("BFGG", 'A', BigGun(false), 0);
    add("BFGG", 'B', BigGun(true), 0);
    add("BFGF", 'A', Flash(V(29, 0, 5), GREEN, 0), 0);
    add("BFGF", 'B', Flash(V(29, 0, 5), GREEN, 1), 0);
}
