// Animated surfaces, scrolling walls and skies, lightning and the swirling
// liquids. See p_anim.h.
// Depends on: the script lexer, the texture and flat data (names,
// translations), the map information (sky textures, lightning), the world's
// sectors and lines, the random table, sound, zone memory.

#include "p_anim.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "i_system.h"
#include "m_random.h"
#include "p_game.h"
#include "p_mapinfo.h"
#include "p_render.h"
#include "p_setup.h"
#include "sc_man.h"
#include "sounds.h"
#include "tables.h"
#include "w_wad.h"
#include "z_zone.h"

// ScrollWalls walks this list by numlinespecials rather than by the vector's own size, so the two
// must be kept in step: a count above the size would read past the end.
std::vector<line_t *> linespeciallist;
int32_t numlinespecials;

// Sky1Texture is not constant during a level: LightningStep swaps in the map's second sky when a
// flash lights a sector and puts the first one back when the flash ends.
int32_t Sky1Texture;
int32_t Sky2Texture;
int32_t DoubleSky;
fixed_t Sky1ColumnOffset;
fixed_t Sky2ColumnOffset;
fixed_t Sky1ScrollDelta;
fixed_t Sky2ScrollDelta;

// Both tables can move when Grow reallocates them, so definitions refer to their frames by index
// into FrameDefs and not by pointer.
animDef_t *AnimDefs;
int32_t AnimDefCount;
static int32_t AnimDefsMax;
frameDef_t *FrameDefs;
static int32_t FrameDefsMax;

// One table for each swirl style 1 to 4, null until P_SwirlFrames first builds it and then kept
// for later levels.
int32_t *offset_frames;
int32_t *offset_frames1;
int32_t *offset_frames2;
int32_t *offset_frames3;
// Current point on the flow circle, in 16.16 units. It moves on each tic while
// vis_swirling_liquids is set and otherwise stays where it was.
fixed_t swirlCoord_x;
fixed_t swirlCoord_y;
static int swirlIndex;

// Flat numbers of the swirling liquids, looked up after every reading.
static int32_t flat_x001 = -1;
static int32_t flat_x005 = -1;
static int32_t flat_x009 = -1;

int32_t LevelHasLightning;
// Tics left in the running flash, 0 when there is none.
int32_t LightningFlash;
// Tics until the next flash. It does not count down while a flash is running, and 0 makes the next
// tic start one.
int32_t NextLightningFlash;
// The light each sector had before the flash, indexed by sector number. It is level memory, so
// P_InitLightning must clear the pointer and allocate again for each level.
static int32_t *LightningLightLevels;
// A sector the current flash did not light.
constexpr int32_t NOT_FLASHED = -1;

// ---- Tables that grow ----

template <typename T>
static void Grow(T **array, int32_t *capacity, int32_t needed)
{
    // The argument needed is the index about to be written, so an index equal to the capacity
    // already requires growth.
    if (needed < *capacity)
    {
        return;
    }
    // One doubling is enough because entries are appended singly: with capacity 20 and index 20
    // the table grows to 40. A capacity of 0 would stay 0, so P_InitFTAnims sets both capacities
    // before parsing.
    const int32_t wanted = *capacity * 2;
    const size_t bytes = sizeof(T) * static_cast<size_t>(wanted);
    void *grown = realloc(*array, bytes);
    if (grown == nullptr)
    {
        I_Error("I_Realloc: failed on reallocation of %llu bytes", static_cast<unsigned long long>(bytes));
    }
    *array = static_cast<T *>(grown);
    *capacity = wanted;
}

// ---- Swirl tables ----

static int32_t *BuildSwirl(int style)
{
    const size_t bytes = sizeof(int32_t) * SWIRL_FRAMES * SWIRL_TEXELS;
    int32_t *table = static_cast<int32_t *>(malloc(bytes));
    if (table == nullptr)
    {
        I_Error("I_Realloc: failed on reallocation of %llu bytes", static_cast<unsigned long long>(bytes));
    }
    // The mask wraps the angle, so the sums below may run past a full turn without leaving the
    // sine tables.
    const auto fs = [](int i) { return finesine[i & FINEMASK]; };
    const auto fc = [](int i) { return finecosine[i & FINEMASK]; };
    for (int f = 0; f < SWIRL_FRAMES; ++f)
    {
        int32_t *frame = table + f * SWIRL_TEXELS;
        for (int r = 0; r < 64; ++r)
        {
            for (int c = 0; c < 64; ++c)
            {
                int row = r;
                int col = c;
                // Each style works out which source texel is shown at row r, column c by shifting
                // both coordinates along sine waves that advance with f.
                switch (style)
                {
                case 1:
                    // Each wave shifts by -2 to 1 texels, since the right shift rounds down. The
                    // 128 is a multiple of 64, so it disappears in the final mask and merely keeps
                    // the sum positive.
                    row = r + 128 + ((fs(900 + 160 * f + 128 * c) * 2) >> 16) + ((fs(300 + 128 * f + 256 * r) * 2) >> 16);
                    col = c + 128 + ((fs(900 + 160 * f + 128 * r) * 2) >> 16) + ((fs(300 + 128 * f + 256 * c) * 2) >> 16);
                    break;
                case 2:
                    row = r + ((fs(64 * f + 256 * c) * 3) >> 16);
                    col = c + ((fs(128 * f + 128 * r) * 3) >> 16);
                    break;
                case 3:
                {
                    // Halving f makes each step of this style last two frames. Masking to 63
                    // before scaling restarts the wave: with h = 63 and c = 1 the row's angle is
                    // just r.
                    const int h = f >> 1;
                    row = r + ((fs(((h + c) & 63) * 64 + r) * 8) >> 16);
                    col = c + ((fs(((h + r) & 63) * 64 + c) * 8) >> 16);
                    break;
                }
                default:
                {
                    // Row and column share one angle, taken from c + r, so the texels of a
                    // diagonal move together around a small circle.
                    const int a = 64 * f + 128 * (c + r);
                    row = r + ((fc(a) * 2) >> 16);
                    col = c + ((fs(a) * 2) >> 16);
                    break;
                }
                }
                // The entry is an offset into a 64 by 64 flat, and the masks wrap shifts over its
                // edges, negative ones included: row -2 and column 6 give 62 * 64 + 6 = 3974.
                frame[r * 64 + c] = ((row & 63) << 6) | (col & 63);
            }
        }
    }
    return table;
}

// Radius 4 units in 16.16, one entry per 1/256 turn.
static int32_t SwirlFlowSine[256];
static int32_t SwirlFlowCosine[256];

static void BuildSwirlFlow()
{
    for (int i = 0; i < 256; ++i)
    {
        const double a = 2.0 * M_PI * i / 256.0;
        // 262144 is 4 * 65536. Entry 64, a quarter turn, therefore holds 262144 in the sine table
        // and 0 in the cosine table.
        SwirlFlowSine[i] = static_cast<int32_t>(std::lround(262144.0 * std::sin(a)));
        SwirlFlowCosine[i] = static_cast<int32_t>(std::lround(262144.0 * std::cos(a)));
    }
}

// Returns the table of a style, building it on first use. The style must be 1 to 4, as it indexes
// the array below without a check.
const int32_t *P_SwirlFrames(int style)
{
    // Each table is 4 MiB and most levels show no swirling liquid, so a
    // table is built the first time a flat of its style is shown.
    int32_t **const tables[4] = {&offset_frames, &offset_frames1, &offset_frames2, &offset_frames3};
    int32_t **table = tables[style - 1];
    if (*table == nullptr)
    {
        *table = BuildSwirl(style);
    }
    return *table;
}

// ---- Reading ANIMDEFS ----

// Texture number of name, or -1 when no texture has it (quietly).
static int32_t CheckTexture(const char *name)
{
    // A name starting with a dash counts as texture 0, so a definition using it is stored and not
    // skipped.
    if (name[0] == '-')
    {
        return 0;
    }
    for (int32_t i = 0; i < numtextures; ++i)
    {
        // Searching first lets an unknown name return -1, so R_TextureNumForName is asked only for
        // a name known to exist.
        if (R_IsTextureName(i, name))
        {
            return R_TextureNumForName(name);
        }
    }
    return -1;
}

// Reads one definition, with its opening word already in sc_String, and appends its frames at
// *frameCount, the running total over all definitions. If the base picture is unknown the text is
// still parsed and checked to its end, so the next definition starts at the right word, but
// nothing is stored.
static void ParseDefinition(int32_t *frameCount)
{
    int type;
    if (SC_Compare("flat"))
    {
        type = ANIM_FLAT;
    }
    else if (SC_Compare("texture"))
    {
        type = ANIM_TEXTURE;
    }
    else
    {
        // This call must not return: type has no value on this path, and the same holds for tics
        // at the matching call further down.
        SC_ScriptError(nullptr);
    }
    SC_MustGetString();
    int32_t base = -1;
    if (type == ANIM_FLAT)
    {
        if (W_CheckNumForName(sc_String) != -1)
        {
            base = R_FlatNumForName(sc_String);
        }
    }
    else
    {
        base = CheckTexture(sc_String);
    }
    const bool store = base != -1;
    const int32_t first = *frameCount;

    while (SC_GetString())
    {
        if (!SC_Compare("pic"))
        {
            // The word belongs to the next definition. Setting AlreadyGot hands it back, so the
            // loop in P_InitFTAnims gets it from its next SC_GetString.
            AlreadyGot = true;
            break;
        }
        SC_MustGetNumber();
        const int32_t pic = sc_Number;
        SC_MustGetString();
        int32_t tics;
        if (SC_Compare("tics"))
        {
            SC_MustGetNumber();
            // A duration above 255 would be read as a random range, one
            // whose span is 0 a division by zero.
            if (sc_Number < 0 || sc_Number > 255)
            {
                SC_ScriptError("Bad tics.");
            }
            tics = sc_Number;
        }
        else if (SC_Compare("rand"))
        {
            SC_MustGetNumber();
            const int32_t lo = sc_Number;
            SC_MustGetNumber();
            const int32_t span = sc_Number - lo + 1;
            // The duration draws a remainder modulo the span: a span that
            // does not fit its byte would divide by zero or mean something
            // else.
            if (span <= 0 || span > 255 || lo < 0 || lo > 32767)
            {
                SC_ScriptError("Bad rand range.");
            }
            // Packs a random duration as the minimum above bit 16 and the span in bits 8 to 15.
            // "rand 10 20" has span 11 and becomes 658176, later drawn as 10 + P_Random() % 11. A
            // span of at least 1 puts the value above 255, which is how AnimateSurfaces tells it
            // from a fixed duration.
            tics = (lo << 16) + (span << 8);
        }
        else
        {
            SC_ScriptError(nullptr);
        }
        if (store)
        {
            Grow(&FrameDefs, &FrameDefsMax, *frameCount);
            // A number beyond any picture (one that does not even fit) is
            // kept as one that is never shown.
            const int64_t index = static_cast<int64_t>(base) + pic - 1;
            // Picture numbers in the script count from 1, so base 100 with pic 3 gives 102. The
            // sum is made in 64 bits so that a huge pic cannot overflow before the range test.
            FrameDefs[*frameCount].index = index >= 0 && index <= INT32_MAX ? static_cast<int32_t>(index) : -1;
            FrameDefs[*frameCount].tics = tics;
            ++*frameCount;
        }
    }

    if (!store)
    {
        return;
    }
    if (*frameCount - first < 2)
    {
        I_Error("P_InitFTAnims: AnimDef has framecount < 2.");
    }
    Grow(&AnimDefs, &AnimDefsMax, AnimDefCount);
    animDef_t *ad = &AnimDefs[AnimDefCount++];
    ad->type = type;
    ad->index = base;
    ad->startFrameDef = first;
    // The end index is inclusive.
    ad->endFrameDef = *frameCount - 1;
    // Starting on the last frame with one tic left makes the first AnimateSurfaces call wrap to
    // the first frame and draw its duration there, so no separate start-up case is needed.
    ad->currentFrameDef = ad->endFrameDef;
    ad->tics = 1;
}

void P_InitFTAnims()
{
    // Allocation happens on the first call. A later call keeps the grown tables and their
    // capacities and overwrites the entries from index 0.
    if (AnimDefs == nullptr)
    {
        AnimDefsMax = 20;
        AnimDefs = static_cast<animDef_t *>(malloc(sizeof(animDef_t) * static_cast<size_t>(AnimDefsMax)));
        FrameDefsMax = 96;
        FrameDefs = static_cast<frameDef_t *>(malloc(sizeof(frameDef_t) * static_cast<size_t>(FrameDefsMax)));
        if (AnimDefs == nullptr || FrameDefs == nullptr)
        {
            I_Error("I_Realloc: failed on reallocation of %llu bytes",
                    static_cast<unsigned long long>(sizeof(frameDef_t) * 96));
        }
    }
    AnimDefCount = 0;
    int32_t frameCount = 0;
    // With a scripts folder its file replaces the lump; a folder without
    // one leaves the lump in use rather than stopping the start-up.
    const std::string file = std::string(sc_ScriptsDir != nullptr ? sc_ScriptsDir : "") + "ANIMDEFS.txt";
    const bool fromFile = sc_FileScripts && access(file.c_str(), R_OK) == 0;
    if (fromFile || W_CheckNumForName("ANIMDEFS") != -1)
    {
        if (fromFile)
        {
            SC_Open("ANIMDEFS");
        }
        else
        {
            OpenScript("ANIMDEFS", 1);
        }
        while (SC_GetString())
        {
            ParseDefinition(&frameCount);
        }
        SC_Close();
    }
    BuildSwirlFlow();
    // A missing flat gives -1, which matches no stored definition because ParseDefinition drops
    // those whose base is -1.
    const auto liquid = [](const char *name) { return W_CheckNumForName(name) != -1 ? R_FlatNumForName(name) : -1; };
    flat_x001 = liquid("X_001");
    flat_x005 = liquid("X_005");
    flat_x009 = liquid("X_009");
}

// ---- Per tic ----

static void AnimateSurfaces()
{
    for (int32_t i = 0; i < AnimDefCount; ++i)
    {
        animDef_t *ad = &AnimDefs[i];
        // The counter is tested for exactly 0 after the decrement, so a frame given a duration of
        // 0 goes negative and the animation stays on it.
        if (--ad->tics != 0)
        {
            continue;
        }
        ad->currentFrameDef = ad->currentFrameDef == ad->endFrameDef ? ad->startFrameDef : ad->currentFrameDef + 1;
        const frameDef_t *fd = &FrameDefs[ad->currentFrameDef];
        if (fd->tics > 255)
        {
            // Undoes the packing made in ParseDefinition. The span byte cannot be 0 there, which
            // keeps the remainder defined.
            ad->tics = (fd->tics >> 16) + P_Random() % ((fd->tics >> 8) & 255);
        }
        else
        {
            ad->tics = fd->tics;
        }
        // A frame number past the last picture (bad ANIMDEFS) would make
        // the renderer read beyond its tables: such a frame leaves the
        // picture as it is.
        if (ad->type == ANIM_TEXTURE)
        {
            if (fd->index >= 0 && fd->index < numtextures)
            {
                texturetranslation[ad->index] = fd->index;
            }
        }
        else if (fd->index >= 0 && fd->index < numflats)
        {
            // A negative picture stands for a swirl style, -1 for style 1 and -4 for style 4. The
            // choice is made when a frame changes, so switching vis_swirling_liquids shows up at
            // the flat's next frame and not at once.
            int32_t picture = fd->index;
            if (vis_swirling_liquids)
            {
                if (ad->index == flat_x005)
                {
                    picture = -1;
                }
                else if (ad->index == flat_x001)
                {
                    picture = -3;
                }
                else if (ad->index == flat_x009)
                {
                    picture = -4;
                }
            }
            if (picture < 0)
            {
                // The table is built before the translation names its style, so the style is never
                // published without its frames.
                P_SwirlFrames(-picture);
            }
            flattranslation[ad->index] = picture;
        }
    }
}

static void ScrollWalls()
{
    for (int i = 0; i < numlinespecials; ++i)
    {
        const line_t *line = linespeciallist[i];
        // Checked before sides is indexed, as a line may lack a first side or carry a number
        // beyond the table.
        if (line->sidenum[0] == NO_SIDE_NUM || line->sidenum[0] >= numsides)
        {
            continue;
        }
        side_t *side = &sides[line->sidenum[0]];
        // The argument is in 1/64 units per tic: 64 << 10 is 65536, one whole unit in 16.16.
        const fixed_t step = static_cast<fixed_t>(static_cast<uint32_t>(line->args[0]) << 10);
        switch (line->special)
        {
        case 100:
            side->scrollx = WrapAdd(side->scrollx, step);
            // The position is accumulated in scrollx and copied over the offset, so a change made
            // to textureoffset elsewhere lasts only until the next tic. The other directions work
            // the same way.
            side->textureoffset = side->scrollx;
            break;
        case 101:
            side->scrollx = WrapSub(side->scrollx, step);
            side->textureoffset = side->scrollx;
            break;
        case 102:
            side->scrolly = WrapAdd(side->scrolly, step);
            side->rowoffset = side->scrolly;
            break;
        case 103:
            side->scrolly = WrapSub(side->scrolly, step);
            side->rowoffset = side->scrolly;
            break;
        default:
            break;
        }
    }
}

// ---- Lightning ----

static bool IsLightningSector(const sector_t *sec)
{
    // Tested afresh at the start of each flash, so a sector whose ceiling or special has changed
    // since set-up is judged by its present state.
    return sec->ceilingpic == skyflatnum || sec->special == 198 || sec->special == 199;
}

// Needs gamemap and the sectors of the new level in place. Without lightning on the map, or
// without a sector to light, LevelHasLightning stays 0 and LightningStep is not reached, so the
// null table is not used.
void P_InitLightning()
{
    LightningFlash = 0;
    LevelHasLightning = 0;
    LightningLightLevels = nullptr;
    if (!P_MapInfo(gamemap)->lightning)
    {
        return;
    }
    int32_t count = 0;
    for (int32_t i = 0; i < numsectors; ++i)
    {
        if (IsLightningSector(&sectors[i]))
        {
            ++count;
        }
    }
    if (count == 0)
    {
        return;
    }
    // One entry per sector, by sector number: a script may turn ceilings
    // into sky after the count above, and each flashed sector gets its own
    // light back. NOT_FLASHED marks the sectors the current flash left.
    LevelHasLightning = 1;
    LightningLightLevels =
        static_cast<int32_t *>(Z_Malloc(sizeof(int32_t) * static_cast<size_t>(numsectors), PU_LEVEL, nullptr));
    for (int32_t i = 0; i < numsectors; ++i)
    {
        LightningLightLevels[i] = NOT_FLASHED;
    }
    // Gives 175 to 700 tics, which is 5 to 20 seconds at 35 tics a second.
    NextLightningFlash = ((P_Random() & 15) + 5) * 35;
}

// The flash starts on the next P_AnimateSurfaces call if the level has lightning. During a running
// flash the request waits, and the new one begins on the tic after that flash ends.
void P_ForceLightning()
{
    NextLightningFlash = 0;
}

// Called when a flash is running or the countdown is at 0. A running flash is faded or ended;
// otherwise a new one starts.
static void LightningStep()
{
    int32_t *saved = LightningLightLevels;
    if (LightningFlash)
    {
        --LightningFlash;
        if (LightningFlash)
        {
            for (int32_t i = 0; i < numsectors; ++i)
            {
                sector_t *sec = &sectors[i];
                // Fades by 4 a tic but stops short of the saved light: from 200 with 190 saved it
                // goes to 196 and 192, then holds, as 188 would be too dark. The last tic restores
                // the exact value.
                if (saved[i] != NOT_FLASHED && saved[i] < sec->lightlevel - 4)
                {
                    sec->lightlevel -= 4;
                }
            }
        }
        else
        {
            for (int32_t i = 0; i < numsectors; ++i)
            {
                if (saved[i] != NOT_FLASHED)
                {
                    // Writes back the level from before the flash, so a light change made by other
                    // code meanwhile is overwritten. Resetting the entry keeps a later flash from
                    // treating the sector as lit.
                    sectors[i].lightlevel = static_cast<int16_t>(saved[i]);
                    saved[i] = NOT_FLASHED;
                }
            }
            Sky1Texture = P_MapInfo(gamemap)->sky1Texture;
        }
        return;
    }

    // A flash lasts 8 to 15 tics, and its peak light below is 200 to 231, shared by all sectors it
    // lights.
    LightningFlash = (P_Random() & 7) + 8;
    const int32_t flash = 200 + (P_Random() & 31);
    bool flashed = false;
    for (int32_t i = 0; i < numsectors; ++i)
    {
        sector_t *sec = &sectors[i];
        if (!IsLightningSector(sec))
        {
            continue;
        }
        saved[i] = sec->lightlevel;
        int32_t level = flash;
        if (sec->special == 198)
        {
            // Special 198 gets a weaker flash: light 100 with a peak of 210 rises to 164, and
            // special 199 would take it to 132.
            level = std::min(sec->lightlevel + 64, flash);
        }
        else if (sec->special == 199)
        {
            level = std::min(sec->lightlevel + 32, flash);
        }
        // Taking the larger value keeps a flash from darkening a sector that is already brighter
        // than the peak.
        sec->lightlevel = static_cast<int16_t>(std::max(level, saved[i]));
        flashed = true;
    }
    // With no sector lit there is neither a sky change nor thunder, but the flash still runs its
    // tics and the next one is still scheduled.
    if (flashed)
    {
        Sky1Texture = P_MapInfo(gamemap)->sky2Texture;
        if (sfxVolume != 0 && !nodrawers)
        {
            S_StartSoundAtVolume(nullptr, sfx_ThunderCrash, 127);
        }
    }
    if (NextLightningFlash == 0)
    {
        // About one time in five, 50 of 256, another flash follows 16 to 31 tics after this one
        // ends.
        if (P_Random() < 50)
        {
            NextLightningFlash = (P_Random() & 15) + 16;
        }
        else
        {
            // Both numbers are drawn before the test, in separate statements, so their order is
            // fixed and either branch uses up the same amount of the random sequence.
            const int r2 = P_Random();
            const int r3 = P_Random();
            // The shorter wait of 70 to 315 tics also needs bit 32 of leveltime clear, which holds
            // for alternate runs of 32 tics. Otherwise the wait is 175 to 700 tics.
            if (r2 < 128 && !(leveltime & 32))
            {
                NextLightningFlash = ((r3 & 7) + 2) * 35;
            }
            else
            {
                NextLightningFlash = ((r3 & 15) + 5) * 35;
            }
        }
    }
}

// Meant to run once per tic, because the durations, scroll steps and lightning countdown all
// advance by one tic per call.
void P_AnimateSurfaces()
{
    AnimateSurfaces();
    ScrollWalls();
    // Hours of play wrap the offsets as the classic arithmetic does.
    Sky1ColumnOffset = WrapAdd(Sky1ColumnOffset, Sky1ScrollDelta);
    Sky2ColumnOffset = WrapAdd(Sky2ColumnOffset, Sky2ScrollDelta);
    if (LevelHasLightning)
    {
        // A running flash takes precedence over the countdown, which therefore resumes only after
        // the light has been restored.
        if (!NextLightningFlash || LightningFlash)
        {
            LightningStep();
        }
        else
        {
            --NextLightningFlash;
        }
    }
    if (vis_swirling_liquids)
    {
        // The mask matches the 256 entries of the flow tables, so one circle takes 256 tics, a
        // little over 7 seconds.
        swirlIndex = (swirlIndex + 1) & 255;
        swirlCoord_x = SwirlFlowSine[swirlIndex];
        swirlCoord_y = SwirlFlowCosine[swirlIndex];
    }
}
