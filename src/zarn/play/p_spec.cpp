// Surface animations: the list of animated wall textures and flats, built
// from the ANIMATED lump or the built-in table (p_tables.cpp), the offset
// tables of swirling liquids, and the per-tic update that writes animation
// frames into the renderer's texture and flat translations, scrolls walls
// and puts pressed switches back.
// Depends on: the lump directory, patch strings, the fine sine table, the
// renderer's texture and flat tables, the level data, the level clock and
// the game sound.

#include "p_spec.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "deh_str.h"
#include "i_system.h"
#include "m_fixed.h"
#include "p_game.h"
#include "p_render.h"
#include "p_setup.h"
#include "sounds.h"
#include "tables.h"
#include "w_faults.h"
#include "w_wad.h"
#include "z_zone.h"

anim_t *anims;
anim_t *lastanim;
int32_t maxanims;

int vis_swirling_liquids = 0;

int32_t *offsets;
int32_t *offsets1;
int32_t *offsets2;
int32_t *offsets3;
int32_t *offset_frames[SWIRL_FRAMES];
int32_t *offset_frames1[SWIRL_FRAMES];
int32_t *offset_frames2[SWIRL_FRAMES];
int32_t *offset_frames3[SWIRL_FRAMES];

// An ANIMATED record: type byte, last name char[9], first name char[9],
// int32 speed.
constexpr int ANIM_RECORD_SIZE = 23;

// ---- Swirling liquids ----

// (k x sine) >> 16 with the fine-angle index wrapped to one turn.
static int Wave(int k, const fixed_t *table, int index)
{
    return (k * table[index & FINEMASK]) >> FRACBITS;
}

// Texel (Y << 6) | X that swirl style 'style' shows at row r, column c of
// frame f.
static int32_t SwirlTexel(int style, int f, int r, int c)
{
    const fixed_t *fs = finesine;
    const fixed_t *fc = finecosine;
    int y;
    int x;

    switch (style)
    {
    case 0:
        y = r + 128 + Wave(2, fs, 900 + 160 * f + 128 * c) + Wave(2, fs, 300 + 128 * f + 256 * r);
        x = c + 128 + Wave(2, fs, 900 + 160 * f + 128 * r) + Wave(2, fs, 300 + 128 * f + 256 * c);
        break;
    case 1:
        y = r + Wave(3, fs, 64 * f + 256 * c);
        x = c + Wave(3, fs, 128 * f + 128 * r);
        break;
    case 2:
        y = r + Wave(8, fs, 64 * (((f >> 1) + c) & 63) + r);
        x = c + Wave(8, fs, 64 * (((f >> 1) + r) & 63) + c);
        break;
    default:
        y = r + Wave(2, fc, 64 * f + 128 * (r + c));
        x = c + Wave(2, fs, 64 * f + 128 * (r + c));
        break;
    }
    return ((y & 63) << 6) | (x & 63);
}

static int32_t *BuildSwirlTable(int style, int32_t **frames)
{
    const size_t size = static_cast<size_t>(SWIRL_FRAMES) * SWIRL_FRAME_SIZE * sizeof(int32_t);
    auto *table = static_cast<int32_t *>(I_Realloc(nullptr, size));

    for (int f = 0; f < SWIRL_FRAMES; ++f)
    {
        int32_t *frame = table + f * SWIRL_FRAME_SIZE;
        frames[f] = frame;
        for (int r = 0; r < 64; ++r)
        {
            for (int c = 0; c < 64; ++c)
            {
                frame[r * 64 + c] = SwirlTexel(style, f, r, c);
            }
        }
    }
    return table;
}

static void BuildSwirlTables()
{
    offsets = BuildSwirlTable(0, offset_frames);
    offsets1 = BuildSwirlTable(1, offset_frames1);
    offsets2 = BuildSwirlTable(2, offset_frames2);
    offsets3 = BuildSwirlTable(3, offset_frames3);
}

// ---- Building the animation list ----

// A picture of a definition in messages: a flat with the file it came
// from, as an add-on's flats are merged and may no longer lie in the order
// the definition counts on; a texture by its name.
static std::string AnimPictureName(uint8_t type, const char *name)
{
    const int lump = type == ANIM_FLAT ? W_CheckNumForName(name) : -1;
    return lump >= 0 ? W_FaultName(name, 9) + " of " + W_LumpFilePath(lump) : W_FaultName(name, 9);
}

// A definition of the ANIMATED lump (lump) that cannot be used is a fault
// of the lump, told with the others; one of the built-in table (lump -1)
// is told at once.
static void RefuseAnim(int lump, const char *kind, const std::string &instance, const char *line)
{
    if (lump >= 0)
    {
        W_NoteFault(lump, kind, instance);
    }
    else
    {
        fprintf(stderr, "%s\n", line);
    }
}

// Enters one definition (of lump, -1 for the built-in table); true when it
// needs the swirl tables.
static bool AddAnim(uint8_t type, const char *last_name, const char *first_name, int32_t speed, int lump)
{
    const ptrdiff_t used = lastanim - anims;
    if (used >= maxanims)
    {
        const int32_t newmax = maxanims != 0 ? maxanims * 2 : 32;
        anims = static_cast<anim_t *>(
            I_Realloc(anims, static_cast<size_t>(newmax) * sizeof(*anims)));
        maxanims = newmax;
        lastanim = anims + used;
    }

    const char *first = DEH_String(first_name);
    const char *last = DEH_String(last_name);

    if (type != ANIM_FLAT)
    {
        if (first[0] != '-' && R_CheckTextureNumForName(first) == -1)
        {
            return false;
        }
        // A last picture the data lacks counts as texture 0, as ever.
        const int32_t pic = lump >= 0 ? R_CheckTextureNumForName(last) : R_TextureNumForName(last);
        if (pic < 0)
        {
            W_NoteFault(lump, "animations whose last picture no texture lump defines, ending at texture 0",
                        W_FaultName(first, 9) + " to " + W_FaultName(last, 9));
        }
        lastanim->pic_num = std::max(pic, 0);
        lastanim->base_pic = R_TextureNumForName(first);
    }
    else
    {
        if (W_CheckNumForName(first) == -1)
        {
            return false;
        }
        // A last flat the data lacks counts as the sky flat, as ever.
        const int32_t pic = lump >= 0 ? R_CheckFlatNumForName(last) : R_FlatNumForName(last);
        if (pic < 0)
        {
            W_NoteFault(lump, "animations whose last flat no file holds, ending at the sky flat",
                        W_FaultName(first, 9) + " to " + W_FaultName(last, 9));
        }
        lastanim->pic_num = pic < 0 ? skyflatnum : pic;
        lastanim->base_pic = R_FlatNumForName(first);
    }

    lastanim->is_texture = type;
    lastanim->num_pics = lastanim->pic_num - lastanim->base_pic + 1;
    lastanim->speed = speed;

    // The per-tic update divides the level clock by the speed.
    if (speed <= 0)
    {
        const std::string pictures = AnimPictureName(type, first) + " to " + AnimPictureName(type, last);
        RefuseAnim(lump, "animations of a speed below 1, left out", pictures + ", speed " + std::to_string(speed),
                   ("P_InitPicAnims: bad speed " + std::to_string(speed) + " from " + pictures).c_str());
        return false;
    }

    if (lastanim->pic_num == lastanim->base_pic || speed > SWIRL_SPEED)
    {
        ++lastanim;
        return true;
    }
    if (lastanim->pic_num > lastanim->base_pic)
    {
        ++lastanim;
        return false;
    }
    const std::string pictures = AnimPictureName(type, first) + " to " + AnimPictureName(type, last);
    RefuseAnim(lump, "animations whose last picture comes before the first, left out", pictures,
               ("P_InitPicAnims: bad cycle from " + pictures).c_str());
    return false;
}

recordname_t P_RecordName(const uint8_t *field)
{
    recordname_t name{};
    memcpy(name.text, field, 9);
    return name;
}

void P_InitPicAnims()
{
    lastanim = anims;
    bool swirls = false;

    const int lump = W_CheckNumForName("ANIMATED");
    if (lump >= 0)
    {
        const int length = W_LumpLength(lump);
        if (length > 0)
        {
            const auto *data = static_cast<const uint8_t *>(W_CacheLumpNum(lump, PU_STATIC));
            // A lump without its end record ends with its last whole record.
            const int records = length / ANIM_RECORD_SIZE;
            for (int i = 0; i < records && data[i * ANIM_RECORD_SIZE] != ANIM_END; ++i)
            {
                const uint8_t *record = data + i * ANIM_RECORD_SIZE;
                const recordname_t last = P_RecordName(record + 1);
                const recordname_t first = P_RecordName(record + 10);
                const uint32_t speed = static_cast<uint32_t>(record[19]) |
                                       (static_cast<uint32_t>(record[20]) << 8) |
                                       (static_cast<uint32_t>(record[21]) << 16) |
                                       (static_cast<uint32_t>(record[22]) << 24);
                swirls |= AddAnim(record[0], last.text, first.text, static_cast<int32_t>(speed), lump);
            }
            W_ReleaseLumpNum(lump);
            W_ReportFaults("P_InitPicAnims");
        }
    }
    else
    {
        for (const animdef_t *def = animdefs; def->type != ANIM_END; ++def)
        {
            swirls |= AddAnim(def->type, def->last, def->first,
                              vis_swirling_liquids ? def->swirl_speed : def->speed, -1);
        }
    }

    if (swirls && offsets == nullptr)
    {
        BuildSwirlTables();
    }
}

// ---- Per-tic update ----

static void AnimatePictures()
{
    for (const anim_t *anim = anims; anim < lastanim; ++anim)
    {
        if (anim->num_pics <= 0)
        {
            continue;
        }
        const int64_t phase = leveltime / anim->speed;
        for (int i = anim->base_pic; i < anim->base_pic + anim->num_pics; ++i)
        {
            const int32_t pic = anim->base_pic + static_cast<int32_t>((phase + i) % anim->num_pics);
            if (anim->is_texture)
            {
                texturetranslation[i] = pic;
            }
            else if (anim->speed > SWIRL_SPEED || anim->num_pics == 1)
            {
                // Speeds 65537..65539 choose swirl styles 2..4, anything
                // else style 1.
                const bool styled = anim->speed >= 65537 && anim->speed <= 65539;
                flattranslation[i] = styled ? 65535 - anim->speed : -1;
            }
            else
            {
                flattranslation[i] = pic;
            }
        }
    }
}

// Wall offsets scroll one unit a tic and wrap around at 32 bits.
static void ScrollWalls()
{
    for (int i = 0; i < numlinespecials; ++i)
    {
        const line_t *line = linespeciallist[i];
        side_t *side = &sides[line->side_num[0]];
        if (line->special == 48)
        {
            side->scroll_offset = WrapAdd(side->scroll_offset, FRACUNIT);
        }
        else if (line->special == 85)
        {
            side->scroll_offset = WrapAdd(side->scroll_offset, -FRACUNIT);
        }
        side->texture_offset = side->scroll_offset;
    }
}

static void ResetSwitches()
{
    for (int i = 0; i < maxbuttons; ++i)
    {
        button_t &button = buttonlist[i];
        if (button.timer == 0 || WrapDecrement(button.timer) != 0)
        {
            continue;
        }

        side_t *side = &sides[button.line->side_num[0]];
        const auto texture = static_cast<int16_t>(button.texture);
        switch (button.position)
        {
        case SWITCH_TOP:
            side->top_texture = texture;
            break;
        case SWITCH_MIDDLE:
            side->mid_texture = texture;
            break;
        case SWITCH_BOTTOM:
            side->bottom_texture = texture;
            break;
        default:
            break;
        }

        // A mover still working behind the switch makes the noise instead.
        const sector_t *back = button.line->back_sector;
        if ((back == nullptr || back->special_data == nullptr) &&
            !S_OriginPlaying(button.sound_origin, sfx_swtchn))
        {
            p_special_sound(button.sound_origin, sfx_swtchn);
        }
        memset(&button, 0, sizeof(button));
    }
}

void P_AnimateSurfaces()
{
    AnimatePictures();
    ScrollWalls();
    ResetSwitches();
}
