// Sprite definitions built from the sprite lump names at start-up.
// A picture lump is named after its sprite (4 characters), then a frame
// letter and a direction character, optionally followed by a second frame
// letter and direction that show the same picture mirrored.
// Depends on: the lump directory, zone memory, patch strings, the sprite
// names of the game tables and the renderer's sprite lump range.

#include "r_things.h"

#include <cstdio>
#include <cstring>

#include "d_iwad.h"
#include "deh_str.h"
#include "i_system.h"
#include "info.h"
#include "r_data.h"
#include "w_main.h"
#include "w_wad.h"
#include "z_zone.h"

spritedef_t *sprites;
int32_t numsprites;

int32_t negonearray[MAXWIDTH];

// Work area of the sprite being built.
static spriteframe_t sprtemp[MAX_SPRITE_FRAMES];
static int maxframe;
static char spritename[5];

[[noreturn]] static void BadFrameCharacters(int lump)
{
    I_Error("R_InstallSpriteLump: Bad frame characters in lump %i", lump);
}

void R_InstallSpriteLump(int lump, int frame, char rotation, bool flipped)
{
    const unsigned char c = static_cast<unsigned char>(rotation);
    if (c < '0' || c > 127)
    {
        BadFrameCharacters(lump);
    }
    const int rot = c >= 'A' ? c - 'A' + 10 : c - '0';
    if (frame < 0 || frame >= MAX_SPRITE_FRAMES || rot > SPRITE_ROTATIONS)
    {
        BadFrameCharacters(lump);
    }

    // Renderers add firstspritelump back; a number that does not survive
    // the 16-bit field would show some other lump.
    const int relative = lump - firstspritelump;
    if (relative < INT16_MIN || relative > INT16_MAX)
    {
        I_Error("R_InstallSpriteLump: lump %i lies too far from the sprite lumps", lump);
    }

    if (frame > maxframe)
    {
        maxframe = frame;
    }

    spriteframe_t &f = sprtemp[frame];
    const uint8_t flip = flipped ? 1 : 0;
    const char letter = static_cast<char>('A' + frame);

    if (rot == 0)
    {
        if (f.rotate == 0)
        {
            fprintf(stderr, "R_InitSprites: Sprite %s frame %c has multip rot=0 lump\n",
                    spritename, letter);
        }
        else if (f.rotate == 1)
        {
            fprintf(stderr, "R_InitSprites: Sprite %s frame %c has rotations and a rot=0 lump\n",
                    spritename, letter);
        }
        // A picture for every direction fills only the directions that are
        // still empty.
        for (int r = 0; r < 8; ++r)
        {
            if (f.lump[r] == -1)
            {
                f.lump[r] = static_cast<int16_t>(relative);
                f.flip[r] = flip;
                f.rotate = 0;
            }
        }
        return;
    }

    if (f.rotate == 0)
    {
        I_Error("R_InitSprites: Sprite %s frame %c has rotations and a rot=0 lump", spritename,
                letter);
    }
    f.rotate = 1;

    const int slot = rot - 1;
    if (f.lump[slot] != -1)
    {
        I_Error("R_InitSprites: Sprite %s : %c : %c has two lumps mapped to it", spritename,
                letter, static_cast<char>('0' + rot));
    }
    f.lump[slot] = static_cast<int16_t>(relative);
    f.flip[slot] = flip;
}

// The lump to enter for sprite lump l: l itself, except that an emulated
// version later than the first, with files added, takes the newest lump of
// the same name anywhere in the directory.
static int SpriteLumpToInstall(int l)
{
    if (gameversion == version_zarn_1_2 || !modifiedgame)
    {
        return l;
    }
    char name[9] = {};
    memcpy(name, lumpinfo[l]->name, 8);
    return W_GetNumForName(name);
}

// Checks the frames found and keeps them in a static zone block.
static void FinishSprite(spritedef_t &def)
{
    if (maxframe == -1)
    {
        def.numframes = 0;
        def.spriteframes = nullptr;
        return;
    }

    const int frames = maxframe + 1;
    for (int frame = 0; frame < frames; ++frame)
    {
        spriteframe_t &f = sprtemp[frame];
        const char letter = static_cast<char>('A' + frame);
        switch (f.rotate)
        {
        case -1:
            fprintf(stderr, "R_InitSprites: No patches found for %s frame %c\n", spritename,
                    letter);
            break;

        case 1: {
            bool all16 = true;
            for (int r = 0; r < SPRITE_ROTATIONS; ++r)
            {
                if (f.lump[r] == -1)
                {
                    if (r < 8)
                    {
                        I_Error("R_InitSprites: Sprite %s frame %c is missing rotations",
                                spritename, letter);
                    }
                    all16 = false;
                }
            }
            f.rotate = all16 ? 2 : 1;
            break;
        }

        default:
            break;
        }
    }

    def.numframes = frames;
    def.spriteframes = static_cast<spriteframe_t *>(
        Z_Malloc(static_cast<size_t>(frames) * sizeof(spriteframe_t), PU_STATIC, nullptr));
    memcpy(def.spriteframes, sprtemp, static_cast<size_t>(frames) * sizeof(spriteframe_t));
}

void R_InitSpriteDefs(const char *const *namelist)
{
    numsprites = 0;
    while (namelist[numsprites] != nullptr)
    {
        ++numsprites;
    }
    if (numsprites == 0)
    {
        return;
    }

    sprites = static_cast<spritedef_t *>(
        Z_Malloc(static_cast<size_t>(numsprites) * sizeof(spritedef_t), PU_STATIC, nullptr));

    for (int k = 0; k < numsprites; ++k)
    {
        // Patches may rename a sprite; a name shorter than four characters
        // matches with its NUL bytes.
        const char *name = DEH_String(namelist[k]);
        memset(spritename, 0, sizeof(spritename));
        strncpy(spritename, name, 4);

        memset(sprtemp, 0xFF, sizeof(sprtemp));
        maxframe = -1;

        for (int l = firstspritelump; l <= lastspritelump; ++l)
        {
            const char *lumpname = lumpinfo[l]->name;
            if (memcmp(lumpname, spritename, 4) != 0)
            {
                continue;
            }
            R_InstallSpriteLump(SpriteLumpToInstall(l), lumpname[4] - 'A', lumpname[5], false);
            if (lumpname[6] != '\0')
            {
                R_InstallSpriteLump(l, lumpname[6] - 'A', lumpname[7], true);
            }
        }

        FinishSprite(sprites[k]);
    }
}

void R_InitSprites()
{
    R_InitSpriteDefs(sprnames);
}
