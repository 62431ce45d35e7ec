// The built-in brightmaps: the masks (as lists of bright palette index
// ranges), the list of glowing wall textures and the state number rules of
// thing and weapon sprites.
// Depends on: r_draw.h (the drawers' all-dark mask).

#include "r_bmaps.h"

#include <array>
#include <initializer_list>
#include <strings.h>

#include "r_draw.h"

namespace
{

// Both ends are inclusive palette indexes from 0 to 255; a single index is written with first
// equal to last.
struct index_range_t
{
    int first, last;
};

using mask_bytes_t = std::array<uint8_t, 256>;

// Starts from all zeros and sets 1 for each index in the ranges, so their order and any overlap
// make no difference. {{207, 207}, {211, 216}} marks seven bytes. As masks is constexpr, this runs
// at compile time, and an index above 255 there stops the build.
constexpr mask_bytes_t MakeMask(std::initializer_list<index_range_t> ranges)
{
    mask_bytes_t mask{};
    for (const index_range_t &r : ranges)
    {
        for (int i = r.first; i <= r.last; ++i)
        {
            mask[static_cast<size_t>(i)] = 1;
        }
    }
    return mask;
}

// The rows are indexed by bm_mask_t, so they must stay in the enum's order. A missing row would
// not fail to build: the rows after it would move up and the last mask would be all zeros.
constexpr std::array<mask_bytes_t, BM_NUMMASKS> masks = {
    MakeMask({}),
    MakeMask({{0, 255}}),
    // surfaces1
    MakeMask({{146, 204}, {207, 207}, {209, 209}, {211, 216}, {218, 227}, {229, 230}}),
    // surfaces2
    MakeMask({{104, 104}, {127, 142}, {144, 144}, {205, 205}}),
    // blueonly
    MakeMask({{146, 163}, {217, 223}}),
    // greenonly
    MakeMask({{186, 202}, {211, 216}}),
    // artifacts
    MakeMask({{146, 185}, {203, 210}, {217, 221}, {224, 239}}),
    // flame
    MakeMask({{122, 145}, {204, 206}, {208, 208}, {210, 210}, {227, 228}, {230, 230}}),
    // candles
    MakeMask({{126, 126}, {133, 143}, {148, 163}, {204, 206}, {208, 208}, {210, 210},
              {217, 218}, {230, 230}}),
    // walltorch
    MakeMask({{122, 143}, {204, 206}, {208, 208}, {210, 210}, {227, 227}, {230, 230}}),
    // twintorch
    MakeMask({{122, 143}, {203, 206}, {208, 208}, {210, 210}, {230, 230}}),
    // cauldron
    MakeMask({{83, 83}, {99, 102}, {105, 110}, {123, 145}}),
    // brazier
    MakeMask({{107, 107}, {123, 123}, {128, 143}, {164, 164}}),
    // firebull
    MakeMask({{98, 100}, {102, 104}, {106, 112}, {122, 145}}),
    // fireskull
    MakeMask({{1, 1}, {81, 84}, {87, 91}, {97, 97}, {99, 100}, {102, 104}, {106, 113},
              {123, 145}, {186, 186}}),
};

struct wall_bmap_t
{
    const char *name;
    bm_mask_t mask;
};

// Each name appears once, so the order of the entries does not affect the lookup.
constexpr wall_bmap_t fullbright_walls[] = {
    {"SPAWN03", BM_SURFACES1}, {"SPAWN09", BM_SURFACES1}, {"SPAWN10", BM_SURFACES1},
    {"SW_1_DN", BM_SURFACES1}, {"SW_1_MD", BM_SURFACES1}, {"SW_2_DN", BM_SURFACES1},
    {"SW_2_MD", BM_SURFACES1}, {"X_FAC01", BM_SURFACES1}, {"X_FAC02", BM_SURFACES1},
    {"X_FAC03", BM_SURFACES1}, {"X_FAC04", BM_SURFACES1}, {"X_FAC05", BM_SURFACES1},
    {"X_FAC06", BM_SURFACES1}, {"X_FAC07", BM_SURFACES1}, {"X_FAC08", BM_SURFACES1},
    {"X_FAC09", BM_SURFACES1}, {"X_FAC10", BM_SURFACES1}, {"X_FAC11", BM_SURFACES1},
    {"X_FAC12", BM_SURFACES1}, {"SPAWN12", BM_SURFACES2}, {"SW51_ON", BM_SURFACES2},
    {"SW52_ON", BM_SURFACES2},
};
// Adding or removing a wall means changing this count too, which catches an entry dropped by
// accident.
static_assert(std::size(fullbright_walls) == 22);

// A run of state numbers and the mask its sprites use.
struct state_bmap_t
{
    int first, last;
    bm_mask_t mask;
};

// The runs do not overlap, so they need not be sorted. States in the gaps, such as 816 and 819,
// get the empty mask.
constexpr state_bmap_t thing_states_on[] = {
    {184, 187, BM_ARTIFACTS}, {219, 222, BM_ARTIFACTS}, {419, 419, BM_ARTIFACTS},
    {455, 457, BM_ARTIFACTS}, {469, 472, BM_ARTIFACTS}, {520, 536, BM_ARTIFACTS},
    {545, 560, BM_ARTIFACTS}, {598, 600, BM_FLAME},     {723, 725, BM_CANDLES},
    {903, 907, BM_CANDLES},   {764, 771, BM_TWINTORCH}, {779, 779, BM_FULLBRIGHT},
    {780, 787, BM_WALLTORCH}, {809, 815, BM_FIREBULL},  {817, 818, BM_FIREBULL},
    {820, 820, BM_FIREBULL},  {821, 829, BM_FIRESKULL}, {830, 842, BM_BRAZIER},
    {921, 927, BM_CAULDRON},  {1940, 1945, BM_SURFACES1}, {2468, 2478, BM_SURFACES1},
    {2780, 2798, BM_SURFACES1},
};

// With the option off these states are drawn wholly at full brightness.
constexpr state_bmap_t thing_states_off[] = {
    {455, 457, BM_FULLBRIGHT}, {520, 536, BM_FULLBRIGHT}, {545, 560, BM_FULLBRIGHT},
    {723, 725, BM_FULLBRIGHT}, {764, 771, BM_FULLBRIGHT}, {780, 787, BM_FULLBRIGHT},
    {809, 815, BM_FULLBRIGHT}, {817, 817, BM_FULLBRIGHT}, {820, 842, BM_FULLBRIGHT},
    {903, 907, BM_FULLBRIGHT}, {921, 927, BM_FULLBRIGHT},
};

// Weapon states use rules separate from those for things, though both kinds of number are matched
// in the same way by ForState.
constexpr state_bmap_t weapon_states_on[] = {
    {1025, 1045, BM_SURFACES1}, {1098, 1123, BM_SURFACES1}, {1221, 1237, BM_SURFACES1},
    {1241, 1242, BM_SURFACES1}, {1469, 1506, BM_SURFACES1}, {1509, 1512, BM_SURFACES1},
    {1193, 1196, BM_GREENONLY}, {1199, 1199, BM_GREENONLY}, {1373, 1409, BM_BLUEONLY},
    {1559, 1565, BM_BLUEONLY},
};

// Only two of the runs above stay bright with the option off. State 1100 uses BM_SURFACES1 with it
// on and BM_FULLBRIGHT with it off, while state 1030 goes from BM_SURFACES1 to no mask.
constexpr state_bmap_t weapon_states_off[] = {
    {1098, 1123, BM_FULLBRIGHT},
    {1373, 1409, BM_FULLBRIGHT},
};

// A mask's bytes. The empty mask is the drawers' own all-dark mask, so
// that they can tell by its address that no texel glows.
const uint8_t *MaskBytes(size_t mask)
{
    // Row 0 of masks holds the same zeros but has another address, so returning it would defeat
    // the address test.
    return mask == BM_NONE ? nobrightmap : masks[mask].data();
}

// Scans the rules in order and takes the first run that holds the state, both ends included.
// Taking the array by reference lets N follow the table's length. In thing_states_on, state 820
// finds BM_FIREBULL and 821 finds BM_FIRESKULL.
template <size_t N>
const uint8_t *ForState(const state_bmap_t (&rules)[N], int state)
{
    for (const state_bmap_t &rule : rules)
    {
        if (state >= rule.first && state <= rule.last)
        {
            return MaskBytes(static_cast<size_t>(rule.mask));
        }
    }
    return nobrightmap;
}

}  // namespace

const uint8_t *R_BrightmapMask(bm_mask_t mask)
{
    // The enum has int as its underlying type, so a cast number can lie outside the table. Such a
    // value gets the empty mask instead of reading past masks.
    if (mask < 0 || mask >= BM_NUMMASKS)
    {
        return nobrightmap;
    }
    return MaskBytes(static_cast<size_t>(mask));
}

const uint8_t *R_BrightmapForTexture(const char *name)
{
    for (const wall_bmap_t &wall : fullbright_walls)
    {
        // At most 8 characters are compared, so a name that fills all 8 without a terminating zero
        // can be passed. A shorter one has to be terminated, and name must not be null.
        if (strncasecmp(wall.name, name, 8) == 0)
        {
            return MaskBytes(static_cast<size_t>(wall.mask));
        }
    }
    return nobrightmap;
}

const uint8_t *R_BrightmapForThingState(int state, bool brightmaps_on)
{
    // The option selects a whole rule table, not just bright or dark: with it off, listed states
    // still glow, but over the entire sprite.
    return brightmaps_on ? ForState(thing_states_on, state) : ForState(thing_states_off, state);
}

const uint8_t *R_BrightmapForWeaponState(int state, bool brightmaps_on)
{
    return brightmaps_on ? ForState(weapon_states_on, state) : ForState(weapon_states_off, state);
}
