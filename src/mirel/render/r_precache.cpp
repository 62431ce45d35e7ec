// The level precache: reads in the flats, textures (with their composites)
// and sprite pictures the level's sectors, sides, sky and map objects use,
// so that the first frames do not stop to load them.
// Depends on: the world records, the thinker list and map objects, the
// picture data (r_data), the sky textures of the level, the lump cache,
// the flat check (r_flatlump).

#include <algorithm>
#include <vector>

#include "d_think.h"
#include "p_anim.h"
#include "p_mobj.h"
#include "p_world.h"
#include "r_data.h"
#include "r_flatlump.h"
#include "w_wad.h"
#include "z_zone.h"

void R_PrecacheLevel()
{
    std::vector<uint8_t> marks(static_cast<size_t>(std::max({numflats, numtextures, numsprites, 0})), 0);

    for (int32_t i = 0; i < numsectors; ++i)
    {
        for (const int pic : {static_cast<int>(sectors[i].floorpic), static_cast<int>(sectors[i].ceilingpic)})
        {
            if (pic >= 0 && pic < numflats)
            {
                marks[static_cast<size_t>(pic)] = 1;
            }
        }
    }
    for (int32_t i = 0; i < numflats; ++i)
    {
        if (marks[static_cast<size_t>(i)])
        {
            W_CacheLumpNum(firstflat + i, PU_CACHE);
            // A short flat is named as it is read in.
            R_CheckFlat(firstflat + i);
        }
    }

    std::fill(marks.begin(), marks.end(), 0);
    const auto mark_texture = [&](int texture) {
        if (texture >= 0 && texture < numtextures)
        {
            marks[static_cast<size_t>(texture)] = 1;
        }
    };
    for (int32_t i = 0; i < numsides; ++i)
    {
        mark_texture(sides[i].toptexture);
        mark_texture(sides[i].midtexture);
        mark_texture(sides[i].bottomtexture);
    }
    mark_texture(Sky1Texture);
    mark_texture(Sky2Texture);
    // An animated texture in use brings all its frames.
    for (int32_t a = 0; a < AnimDefCount; ++a)
    {
        const animDef_t &ad = AnimDefs[a];
        if (ad.type != ANIM_TEXTURE || ad.startFrameDef < 0 || ad.endFrameDef < ad.startFrameDef)
        {
            continue;
        }
        bool used = false;
        for (int32_t f = ad.startFrameDef; f <= ad.endFrameDef; ++f)
        {
            const int texture = FrameDefs[f].index;
            used = used || (texture >= 0 && texture < numtextures && marks[static_cast<size_t>(texture)]);
        }
        if (used)
        {
            for (int32_t f = ad.startFrameDef; f <= ad.endFrameDef; ++f)
            {
                mark_texture(FrameDefs[f].index);
            }
        }
    }
    for (int32_t i = 0; i < numtextures; ++i)
    {
        if (!marks[static_cast<size_t>(i)])
        {
            continue;
        }
        if (texturecomposite[i] == nullptr || texturecomposite2[i] == nullptr)
        {
            R_GenerateComposite(i);
        }
        const texture_t *texture = textures[i];
        for (int j = 0; j < texture->patchcount; ++j)
        {
            if (texture->patches[j].patch >= 0)
            {
                W_CacheLumpNum(texture->patches[j].patch, PU_CACHE);
            }
        }
    }

    std::fill(marks.begin(), marks.end(), 0);
    for (thinker_t *th = thinkercap.next; th != nullptr && th != &thinkercap; th = th->next)
    {
        if (th->function == P_MobjThinker)
        {
            const int sprite = reinterpret_cast<mobj_t *>(th)->sprite;
            if (sprite >= 0 && sprite < numsprites)
            {
                marks[static_cast<size_t>(sprite)] = 1;
            }
        }
    }
    for (int32_t i = 0; i < numsprites; ++i)
    {
        if (!marks[static_cast<size_t>(i)])
        {
            continue;
        }
        for (int32_t f = 0; f < sprites[i].numframes; ++f)
        {
            for (const int16_t lump : sprites[i].spriteframes[f].lump)
            {
                if (lump >= 0 && lump < numspritelumps)
                {
                    R_CacheSpriteLump(lump);
                }
            }
        }
    }
}
