// Flat numbering, wall textures (definitions, column look-ups and composed
// pictures), name look-ups, sprite picture sizes and sprite frame tables.
// Every count, offset and size read from a lump is checked against the lump
// before it is used: bad directories end with a message naming the lump or
// texture, bad patches become the "FONTB05" stand-in with a warning, and
// picture columns are only walked inside checked pictures.
// Depends on: w_wad (lumps, the flat table), z_zone, v_video (picture
// checks), i_system, r_bmaps (wall brightmaps).

#include "r_data.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

#include "i_system.h"
#include "r_bmaps.h"
#include "r_compbudget.h"
#include "r_texlimit.h"
#include "v_video.h"
#include "w_faults.h"
#include "w_file.h"
#include "w_wad.h"
#include "w_window.h"
#include "z_zone.h"

int32_t numtextures;
texture_t **textures;
texture_t **textures_hashtable;
int32_t *texturewidth;
int32_t *texturewidthmask;
fixed_t *textureheight;
const uint8_t **texturebrightmap;
int32_t *texturetranslation;
int16_t **texturecolumnlump;
uint32_t **texturecolumnofs;
uint32_t **texturecolumnofs2;
int32_t *texturecompositesize;
uint8_t **texturecomposite;
uint8_t **texturecomposite2;

int32_t firstflat;
int32_t lastflat;
int32_t numflats;
int32_t *flattranslation;
int32_t skyflatnum;

int32_t firstspritelump;
int32_t lastspritelump;
int32_t numspritelumps;
fixed_t *spritewidth;
fixed_t *spriteoffset;
fixed_t *spritetopoffset;

int32_t numsprites;
spritedef_t *sprites;

int32_t negonearray[MAXWIDTH];

// Sizes in the texture directory lumps.
static constexpr int TEXTURE_HEADER_SIZE = 22;  // name, masked, width, height, columns, count
static constexpr int TEXTURE_PATCH_SIZE = 10;

// Texture numbers live in 16-bit side fields.
static constexpr int64_t MAX_TEXTURES = 32767;

// Every static block this module made, freed by R_ShutdownData.
static std::vector<void *> static_blocks;

static int16_t ReadInt16(const uint8_t *p)
{
    return static_cast<int16_t>(p[0] | (p[1] << 8));
}

static int32_t ReadInt32(const uint8_t *p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) |
                                (static_cast<uint32_t>(p[3]) << 24));
}

template <typename T>
static T *StaticArray(size_t count)
{
    const size_t bytes = (count > 0 ? count : 1) * sizeof(T);
    void *block = Z_Malloc(bytes, PU_STATIC, nullptr);
    memset(block, 0, bytes);
    static_blocks.push_back(block);
    return static_cast<T *>(block);
}

// The whole lump as raw bytes (never converted from PNG).
static std::vector<uint8_t> ReadLumpBytes(int lump)
{
    std::vector<uint8_t> data(static_cast<size_t>(std::max(W_LumpLength(lump), 0)));
    if (!data.empty())
    {
        W_ReadLump(lump, data.data());
    }
    return data;
}

// Size of what the cache holds for a lump: the converted picture of a PNG
// lump, else the lump.
static size_t CachedSize(int lump)
{
    const lumpinfo_t *info = lumpinfo[lump];
    return static_cast<size_t>(info->png_size > 0 ? info->png_size : info->size);
}

// A lump whose cached form is a picture with at least one row and column
// and whose every column lies inside it (posts included).
static bool IsPatchLump(int lump)
{
    if (lump < 0 || lump >= numlumps)
    {
        return false;
    }
    const void *data = W_CacheLumpNum(lump, PU_CACHE);
    const size_t size = CachedSize(lump);
    bool valid = V_ValidatePatch(data, size);
    if (valid)
    {
        const auto *patch = static_cast<const patch_t *>(data);
        valid = patch->width >= 1 && patch->height >= 1;
    }
    return valid;
}

// ---- Pictures ----

// Walks the posts of one column of a checked picture, calling
// post(top, length, texels) with the top row by the tall-picture rule. With
// a limit not negative the walk stops once it has passed that many bytes
// from the column start.
template <typename Visit>
static void WalkColumn(const patch_t *patch, int column, int limit, Visit post)
{
    if (column < 0 || column >= patch->width)
    {
        return;
    }
    const uint8_t *start = reinterpret_cast<const uint8_t *>(V_PatchColumn(patch, column));
    const uint8_t *pos = start;
    int top = -1;
    while (*pos != POST_END)
    {
        const int delta = pos[0];
        const int length = pos[1];
        top = delta > top ? delta : top + delta;
        post(top, length, pos + 3);
        pos += length + 4;
        if (limit >= 0 && pos - start > limit)
        {
            return;
        }
    }
}

// A texture patch's picture, checked when the textures were built.
static const patch_t *CachePatch(int lump)
{
    return static_cast<const patch_t *>(W_CacheLumpNum(lump, PU_CACHE));
}

// ---- Flats ----

void R_InitFlats()
{
    firstflat = W_GetNumForName("F_START") + 1;
    lastflat = W_GetNumForName("F_END") - 1;
    numflats = lastflat - firstflat + 1;
    if (numflats <= 0)
    {
        I_Error("R_InitFlats: no flats between F_START and F_END");
    }

    flattranslation = StaticArray<int32_t>(static_cast<size_t>(numflats) + 1);
    for (int32_t i = 0; i <= numflats; ++i)
    {
        flattranslation[i] = i;
    }

    // Open addressing with linear probing; lower lump numbers are entered
    // first, so of two flats with one name the earlier sits nearer the
    // start of the probe path.
    flat_hash = StaticArray<lumpindex_t>(static_cast<size_t>(numflats));
    std::fill(flat_hash, flat_hash + numflats, -1);
    hash_size = numflats;
    for (int32_t lump = firstflat; lump <= lastflat; ++lump)
    {
        uint32_t slot = W_LumpNameHash(lumpinfo[lump]->name) % static_cast<uint32_t>(hash_size);
        while (flat_hash[slot] != -1)
        {
            slot = (slot + 1) % static_cast<uint32_t>(hash_size);
        }
        flat_hash[slot] = lump;
    }
}

int R_CheckFlatNumForName(const char *name)
{
    char namet[9] = {};
    memcpy(namet, name, strnlen(name, 8));
    const lumpindex_t lump = W_CheckNumForNameFromTo(namet, lastflat, firstflat);
    return lump < firstflat || lump > lastflat ? -1 : lump - firstflat;
}

int R_FlatNumForName(const char *name)
{
    const int flat = R_CheckFlatNumForName(name);
    if (flat < 0)
    {
        fprintf(stderr, "R_FlatNumForName: %.8s not found\n", name);
        return skyflatnum;
    }
    return flat;
}

// ---- Wall textures: definitions ----

// One PNAMES lump of the working list.
struct patchnames_t
{
    int lump;
    std::vector<uint8_t> data;
    int count;  // names the lump holds
    int first;  // 16-bit index of its first name in the look-up
};

// One texture directory lump of the working list.
struct texdir_t
{
    int lump;
    std::vector<uint8_t> data;
    int count;         // textures it holds
    int total;         // textures up to and including it
    int patch_offset;  // look-up index of its file's PNAMES
};

// Counts are the low 16 bits of the first int32; a negative count holds
// nothing.
static int Count16(const std::vector<uint8_t> &data)
{
    if (data.size() < 4)
    {
        return 0;
    }
    return std::max<int>(static_cast<int16_t>(ReadInt32(data.data()) & 0xFFFF), 0);
}

static void CollectLumps(std::vector<patchnames_t> &pnames, std::vector<texdir_t> &dirs)
{
    const int texture1 = W_GetNumForName("TEXTURE1");
    const int texture2 = W_CheckNumForName("TEXTURE2");
    dirs.push_back({texture1, {}, 0, 0, 0});
    if (texture2 >= 0)
    {
        dirs.push_back({texture2, {}, 0, 0, 0});
    }
    for (int lump = numlumps - 1; lump >= 0; --lump)
    {
        const char *name = lumpinfo[lump]->name;
        if (strncasecmp(name, "PNAMES", 6) == 0)
        {
            pnames.push_back({lump, {}, 0, 0});
        }
        else if (strncasecmp(name, "TEXTURE", 7) == 0 && (name[7] == '1' || name[7] == '2') &&
                 lump != texture1 && lump != texture2)
        {
            dirs.push_back({lump, {}, 0, 0, 0});
        }
    }
}

// The patch look-up, an entry per PNAMES name in list order: its lump (-1
// when no file holds it), the PNAMES lump that names it, and whether the
// lump is a usable picture (-1 not yet known, 0 no, 1 yes), found when a
// texture first uses it, so that a damaged lump no texture uses is never
// read.
struct patch_entry_t
{
    int lump;
    int pnames;
    std::string name;
    int valid;
};

static std::vector<patch_entry_t> BuildPatchLookup(std::vector<patchnames_t> &pnames)
{
    std::vector<patch_entry_t> lookup;
    int total = 0;
    for (patchnames_t &list : pnames)
    {
        list.data = ReadLumpBytes(list.lump);
        // Names past the end of the lump are not there.
        const int room = static_cast<int>(std::max<size_t>(list.data.size(), 4) - 4) / 8;
        list.count = std::min(Count16(list.data), room);
        list.first = static_cast<int16_t>(total);
        total += list.count;
        for (int j = 0; j < list.count; ++j)
        {
            char name[9] = {};
            memcpy(name, list.data.data() + 4 + 8 * j, 8);
            lookup.push_back({W_CheckNumForName(name), list.lump, name, -1});
        }
        list.data.clear();
    }
    return lookup;
}

// The patch lump of a texture's placement (its index into the look-up), or
// -1 when it has none that can be drawn: the fault is noted (a number past
// the names, a name no file holds) or, for a lump that is no valid
// picture, told once for that lump.
static int PlacedPatch(std::vector<patch_entry_t> &lookup, int index, int number, int dir_lump, const char *texture)
{
    if (index < 0 || index >= static_cast<int>(lookup.size()))
    {
        W_NoteFault(dir_lump, R_FAULT_PATCH_NUMBER,
                    std::string(texture, strnlen(texture, 8)) + ", patch " + std::to_string(number));
        return -1;
    }
    patch_entry_t &entry = lookup[static_cast<size_t>(index)];
    if (entry.lump < 0)
    {
        W_NoteFault(entry.pnames, R_FAULT_NO_PATCH_LUMP,
                    entry.name + ", in texture " + std::string(texture, strnlen(texture, 8)));
        return -1;
    }
    if (entry.valid < 0)
    {
        entry.valid = IsPatchLump(entry.lump) ? 1 : 0;
    }
    if (entry.valid == 0)
    {
        V_WarnNotAPicture(entry.lump);
        return -1;
    }
    return entry.lump;
}

static void AllocateTextureArrays(size_t count)
{
    textures = StaticArray<texture_t *>(count);
    texturewidth = StaticArray<int32_t>(count);
    texturewidthmask = StaticArray<int32_t>(count);
    textureheight = StaticArray<fixed_t>(count);
    texturebrightmap = StaticArray<const uint8_t *>(count);
    texturetranslation = StaticArray<int32_t>(count + 1);
    texturecolumnlump = StaticArray<int16_t *>(count);
    texturecolumnofs = StaticArray<uint32_t *>(count);
    texturecolumnofs2 = StaticArray<uint32_t *>(count);
    texturecompositesize = StaticArray<int32_t>(count);
    texturecomposite = StaticArray<uint8_t *>(count);
    texturecomposite2 = StaticArray<uint8_t *>(count);
}

static bool IsSkyName(const char *name)
{
    static const char *const sky_names[] = {"SKY1",    "SKY2",     "SKY2A",  "SKY3",
                                            "SKYWALL", "SKYWALL2", "SKYFOG", "SKYFOG2"};
    for (const char *sky : sky_names)
    {
        if (strncasecmp(name, sky, 8) == 0)
        {
            return true;
        }
    }
    return false;
}

// Reads texture record `offset` of a directory into a new texture_t.
static texture_t *ReadTexture(const texdir_t &dir, int32_t offset, std::vector<patch_entry_t> &lookup,
                              int stand_in)
{
    const auto length = static_cast<int64_t>(dir.data.size());
    const char *dir_name = lumpinfo[dir.lump]->name;
    const char *wad = lumpinfo[dir.lump]->wad_file->path;
    if (offset < 0 || offset > length - TEXTURE_HEADER_SIZE)
    {
        I_Error("R_InitTextures: bad texture directory in %.8s of %s: a texture at offset %d lies "
                "outside the lump",
                dir_name, wad, offset);
    }
    const uint8_t *record = dir.data.data() + offset;
    const int16_t patchcount = ReadInt16(record + 20);
    if (patchcount < 0 ||
        offset + TEXTURE_HEADER_SIZE + static_cast<int64_t>(TEXTURE_PATCH_SIZE) * patchcount > length)
    {
        I_Error("R_InitTextures: bad texture directory in %.8s of %s: texture %.8s has %d patches, "
                "past the end of the lump",
                dir_name, wad, reinterpret_cast<const char *>(record), patchcount);
    }

    const size_t bytes = sizeof(texture_t) + sizeof(texpatch_t) * static_cast<size_t>(std::max<int>(patchcount, 1));
    auto *texture = static_cast<texture_t *>(Z_Malloc(bytes, PU_STATIC, nullptr));
    static_blocks.push_back(texture);
    memset(texture, 0, bytes);
    memcpy(texture->name, record, 8);
    texture->wad = wad;
    texture->width = ReadInt16(record + 12);
    texture->height = ReadInt16(record + 14);
    texture->patchcount = patchcount;
    if (texture->width < 1 || texture->height < 1)
    {
        I_Error("R_InitTextures: texture %.8s in %.8s of %s has a bad size (%d x %d)", texture->name,
                dir_name, wad, texture->width, texture->height);
    }
    if (!R_TextureSizeDrawable(texture->width, texture->height))
    {
        // One column of the missing-patch picture, as high as declared.
        W_NoteFault(dir.lump, R_FAULT_TOO_LARGE, std::string(texture->name, strnlen(texture->name, 8)) + ", " +
                                   std::to_string(texture->width) + " x " + std::to_string(texture->height));
        texture->width = 1;
        texture->patchcount = 1;
        texture->patches[0] = {0, 0, stand_in};
        texture->stand_in = true;
        return texture;
    }

    for (int p = 0; p < patchcount; ++p)
    {
        const uint8_t *placed = record + TEXTURE_HEADER_SIZE + TEXTURE_PATCH_SIZE * p;
        texpatch_t &patch = texture->patches[p];
        patch.originx = ReadInt16(placed);
        patch.originy = ReadInt16(placed + 2);
        const int number = ReadInt16(placed + 4);
        patch.patch = PlacedPatch(lookup, static_cast<int16_t>(number + dir.patch_offset), number, dir.lump,
                                  texture->name);
        if (patch.patch == -1)
        {
            patch.patch = stand_in;
            texture->stand_in = true;
        }
    }

    // Sky textures are as high as their first picture.
    if (IsSkyName(texture->name) && patchcount > 0 && texture->patches[0].patch >= 0)
    {
        texture->height = CachePatch(texture->patches[0].patch)->height;
    }
    return texture;
}

// Patches covering each column and the posts of those patch columns fix
// how much room each column of the masked composite gets.
static void GenerateLookup(int texnum)
{
    const texture_t *texture = textures[texnum];
    const int width = texture->width;
    const int height = texture->height;
    int16_t *collump = texturecolumnlump[texnum];
    uint32_t *colofs = texturecolumnofs[texnum];
    uint32_t *colofs2 = texturecolumnofs2[texnum];

    texturecomposite[texnum] = nullptr;
    texturecomposite2[texnum] = nullptr;
    texturecompositesize[texnum] = 0;

    std::vector<int> patchcount(static_cast<size_t>(width));
    std::vector<int> postcount(static_cast<size_t>(width));
    const int post_limit = 3 * height + 3;
    for (int p = 0; p < texture->patchcount; ++p)
    {
        const texpatch_t &placed = texture->patches[p];
        if (placed.patch < 0)
        {
            continue;
        }
        const patch_t *patch = CachePatch(placed.patch);
        const int x1 = placed.originx;
        const int first = std::max(x1, 0);
        const int last = std::min(x1 + patch->width, width) - 1;
        for (int x = first; x <= last; ++x)
        {
            ++patchcount[static_cast<size_t>(x)];
            collump[x] = static_cast<int16_t>(placed.patch);
            WalkColumn(patch, x - x1, post_limit,
                       [&](int, int, const uint8_t *) { ++postcount[static_cast<size_t>(x)]; });
        }
    }

    // Each column also gets room for the extra posts that splitting runs at
    // every 254 rows may need, so the rewrite never leaves its column.
    const int64_t splits = height / 254 + 1;
    int64_t csize = 0;
    int64_t csize2 = 0;
    bool reported = false;
    for (int x = 0; x < width; ++x)
    {
        const size_t i = static_cast<size_t>(x);
        if (patchcount[i] == 0)
        {
            // Where the missing-patch picture (or nothing) stands in for
            // a patch, the fault has been told.
            if (!reported && !texture->stand_in)
            {
                printf("R_GenerateLookup: column without a patch (texture %.8s of %s)\n", texture->name, texture->wad);
            }
            reported = true;
            collump[x] = -1;
        }
        else if (patchcount[i] > 1)
        {
            collump[x] = -1;
        }
        colofs[x] = static_cast<uint32_t>(csize + 3);
        colofs2[x] = static_cast<uint32_t>(csize2);
        csize += 4 * (static_cast<int64_t>(postcount[i]) + splits) + height + 5;
        csize2 += height;
    }
    if (csize > INT32_MAX)
    {
        I_Error("R_GenerateLookup: texture %.8s is too large", texture->name);
    }
    texturecompositesize[texnum] = static_cast<int32_t>(csize);
}

void R_InitTextures()
{
    std::vector<patchnames_t> pnames;
    std::vector<texdir_t> dirs;
    CollectLumps(pnames, dirs);
    W_ForgetFaults();
    std::vector<patch_entry_t> lookup = BuildPatchLookup(pnames);

    int64_t total = 0;
    for (texdir_t &dir : dirs)
    {
        dir.data = ReadLumpBytes(dir.lump);
        dir.count = Count16(dir.data);
        if (4 + 4 * static_cast<int64_t>(dir.count) > static_cast<int64_t>(dir.data.size()))
        {
            I_Error("R_InitTextures: bad texture directory in %.8s of %s: %d textures do not fit "
                    "in %d bytes",
                    lumpinfo[dir.lump]->name, lumpinfo[dir.lump]->wad_file->path, dir.count,
                    static_cast<int>(dir.data.size()));
        }
        total += dir.count;
        dir.total = static_cast<int>(std::min<int64_t>(total, MAX_TEXTURES + 1));
        dir.patch_offset = 0;
        for (const patchnames_t &list : pnames)
        {
            if (lumpinfo[list.lump]->wad_file == lumpinfo[dir.lump]->wad_file)
            {
                dir.patch_offset = list.first;
                break;
            }
        }
    }
    if (total > MAX_TEXTURES)
    {
        I_Error("R_InitTextures: too many textures (%lld, at most %lld)", static_cast<long long>(total),
                static_cast<long long>(MAX_TEXTURES));
    }
    if (total == 0)
    {
        I_Error("R_InitTextures: no textures in TEXTURE1 of %s", W_LumpFilePath(dirs[0].lump));
    }
    numtextures = static_cast<int32_t>(total);
    AllocateTextureArrays(static_cast<size_t>(numtextures));

    // The stand-in for missing patches, when it is itself a usable picture.
    int stand_in = W_CheckNumForName("FONTB05");
    if (!IsPatchLump(stand_in))
    {
        if (stand_in >= 0)
        {
            V_WarnNotAPicture(stand_in);
        }
        stand_in = -1;
    }

    size_t d = 0;
    int first_of_dir = 0;
    for (int i = 0; i < numtextures; ++i)
    {
        if (i % 64 == 0)
        {
            printf(".");
        }
        while (i >= dirs[d].total)
        {
            first_of_dir = dirs[d].total;
            ++d;
        }
        const texdir_t &dir = dirs[d];
        const int32_t offset = ReadInt32(dir.data.data() + 4 + 4 * (i - first_of_dir));
        texture_t *texture = ReadTexture(dir, offset, lookup, stand_in);
        textures[i] = texture;
        texturebrightmap[i] = R_BrightmapForTexture(texture->name);
        texturecolumnlump[i] = StaticArray<int16_t>(static_cast<size_t>(texture->width));
        texturecolumnofs[i] = StaticArray<uint32_t>(static_cast<size_t>(texture->width));
        texturecolumnofs2[i] = StaticArray<uint32_t>(static_cast<size_t>(texture->width));
        int mask = 1;
        while (mask * 2 <= texture->width)
        {
            mask <<= 1;
        }
        texturewidthmask[i] = mask - 1;
        textureheight[i] = IntToFixed(texture->height);
        texturewidth[i] = texture->width;
    }
    dirs.clear();
    W_ReportFaults("R_InitTextures");

    for (int i = 0; i < numtextures; ++i)
    {
        GenerateLookup(i);
    }
    for (int i = 0; i <= numtextures; ++i)
    {
        texturetranslation[i] = i;
    }

    // Each chain in texture-number order, so the first-numbered texture of
    // a name is found first.
    textures_hashtable = StaticArray<texture_t *>(static_cast<size_t>(numtextures));
    for (int i = 0; i < numtextures; ++i)
    {
        texture_t *texture = textures[i];
        texture->index = i;
        texture->next = nullptr;
        texture_t **slot = &textures_hashtable[W_LumpNameHash(texture->name) % static_cast<uint32_t>(numtextures)];
        while (*slot != nullptr)
        {
            slot = &(*slot)->next;
        }
        *slot = texture;
    }
    printf(".");
}

int R_CheckTextureNumForName(const char *name)
{
    if (name[0] == '-')
    {
        return 0;
    }
    if (numtextures > 0)
    {
        for (const texture_t *t = textures_hashtable[W_LumpNameHash(name) % static_cast<uint32_t>(numtextures)];
             t != nullptr; t = t->next)
        {
            if (strncasecmp(t->name, name, 8) == 0)
            {
                return t->index;
            }
        }
    }
    return -1;
}

int R_TextureNumForName(const char *name)
{
    const int texture = R_CheckTextureNumForName(name);
    if (texture < 0)
    {
        fprintf(stderr, "R_TextureNumForName: %.8s not found\n", name);
        return 0;
    }
    return texture;
}

int R_IsTextureName(int texture, const char *name)
{
    if (texture < 0 || texture >= numtextures)
    {
        return 0;
    }
    char own[9] = {};
    memcpy(own, textures[texture]->name, 8);
    size_t length = strnlen(own, 8);
    while (length > 0 && own[length - 1] == ' ')
    {
        --length;
    }
    own[length] = '\0';
    return strcasecmp(own, name) == 0 ? 1 : 0;
}

// ---- Wall textures: composites ----

static composite_tables_t CompositeTables()
{
    return {numtextures, texturecomposite, texturecomposite2, texturecompositesize, texturecolumnofs,
            texturecolumnofs2};
}

void R_GenerateComposite(int texnum)
{
    if (texnum < 0 || texnum >= numtextures)
    {
        I_Error("R_GenerateComposite: bad texture number %d", texnum);
    }
    const texture_t *texture = textures[texnum];
    // All composites of a level together keep to a budget; past it the
    // texture is drawn as missing on this level.
    if (!R_AdmitComposite(CompositeTables(), texnum, texture->width, texture->height, texture->name,
                          texture->wad))
    {
        return;
    }
    const int width = texture->width;
    const int height = texture->height;
    const size_t area = static_cast<size_t>(width) * static_cast<size_t>(height);
    const int16_t *collump = texturecolumnlump[texnum];
    const uint32_t *colofs = texturecolumnofs[texnum];
    const auto blocksize = static_cast<size_t>(texturecompositesize[texnum]);

    if (texturecomposite[texnum] == nullptr)
    {
        Z_Malloc(blocksize, PU_LEVEL, &texturecomposite[texnum]);
    }
    if (texturecomposite2[texnum] == nullptr)
    {
        Z_Malloc(area, PU_LEVEL, &texturecomposite2[texnum]);
    }
    uint8_t *block = texturecomposite[texnum];
    uint8_t *opaque = texturecomposite2[texnum];
    memset(block, 0, blocksize);
    std::vector<uint8_t> marks(area);

    for (int p = 0; p < texture->patchcount; ++p)
    {
        const texpatch_t &placed = texture->patches[p];
        if (placed.patch < 0)
        {
            continue;
        }
        const patch_t *patch = CachePatch(placed.patch);
        const int x1 = placed.originx;
        const int first = std::max(x1, 0);
        const int last = std::min(x1 + patch->width, width) - 1;
        for (int x = first; x <= last; ++x)
        {
            // A column of one patch is drawn from its top whatever its
            // vertical origin.
            const int origin = collump[x] == -1 ? placed.originy : 0;
            uint8_t *dest = block + colofs[x];
            uint8_t *mark = marks.data() + static_cast<size_t>(x) * static_cast<size_t>(height);
            WalkColumn(patch, x - x1, -1, [&](int top, int length, const uint8_t *texels) {
                const int row1 = std::max(origin + top, 0);
                const int row2 = std::min(origin + top + length, height);
                for (int row = row1; row < row2; ++row)
                {
                    dest[row] = texels[row - (origin + top)];
                    mark[row] = 0xFF;
                }
            });
        }
    }

    // Rewrite every column as posts made from the marks. Tops are absolute
    // up to row 254; from the first post at or below it on, each top counts
    // from the previous post's top, as tall pictures are read.
    std::vector<uint8_t> column(static_cast<size_t>(height));
    for (int x = 0; x < width; ++x)
    {
        const uint8_t *mark = marks.data() + static_cast<size_t>(x) * static_cast<size_t>(height);
        uint8_t *plain = block + colofs[x];
        memcpy(column.data(), plain, static_cast<size_t>(height));
        memcpy(opaque + texturecolumnofs2[texnum][x], column.data(), static_cast<size_t>(height));

        // The column's room ends where the next column starts.
        const size_t column_end = x + 1 < width ? colofs[x + 1] - 3 : blocksize;
        size_t pos = colofs[x] - 3;
        int j = 0;
        int rel = 0;
        bool relative = false;
        while (true)
        {
            while (j < height && rel < 254 && mark[j] == 0)
            {
                ++j;
                ++rel;
            }
            if (j >= height || pos + 4 >= column_end)
            {
                block[pos] = POST_END;
                break;
            }
            const int post_top = j;
            block[pos] = static_cast<uint8_t>(relative ? rel : j);
            if (j >= 254)
            {
                relative = true;
                rel = 0;
            }
            int len = 0;
            while (j < height && rel < 254 && mark[j] != 0)
            {
                ++j;
                ++rel;
                ++len;
            }
            // A post that would not fit is cut (never with sound data).
            len = static_cast<int>(std::min<size_t>(static_cast<size_t>(len), column_end - pos - 5));
            block[pos + 1] = static_cast<uint8_t>(len);
            memcpy(block + pos + 3, column.data() + post_top, static_cast<size_t>(len));
            pos += static_cast<size_t>(len) + 4;
        }
    }
}

const uint8_t *R_GetColumn(int texnum, int col)
{
    if (texturecomposite2[texnum] == nullptr)
    {
        R_GenerateComposite(texnum);
    }
    const int width = texturewidth[texnum];
    if ((width & (width - 1)) == 0)
    {
        col &= texturewidthmask[texnum];
    }
    else
    {
        col %= width;
        if (col < 0)
        {
            col += width;
        }
    }
    return texturecomposite2[texnum] + texturecolumnofs2[texnum][col];
}

const uint8_t *R_GetMaskedColumn(int texnum, int col)
{
    if (texturecomposite[texnum] == nullptr)
    {
        R_GenerateComposite(texnum);
    }
    const int width = texturewidth[texnum];
    col %= width;
    if (col < 0)
    {
        col += width;
    }
    return texturecomposite[texnum] + texturecolumnofs[texnum][col] - 3;
}

// ---- Sprite lumps ----

// The first bytes of a PNG file, which the WAD layer turns into a picture.
static constexpr uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Per sprite lump, whether its whole picture has been checked: the
// start-up reads only the header of a plain picture lump, the rest is
// checked when the picture is first drawn.
enum : uint8_t
{
    SPRITE_GOOD,
    SPRITE_UNCHECKED,
    SPRITE_BAD
};
static std::vector<uint8_t> spritecheck;

void R_InitSpriteLumps(void (*step)(int lump_index, int lump_count))
{
    firstspritelump = W_GetNumForName("S_START") + 1;
    lastspritelump = W_GetNumForName("S_END") - 1;
    numspritelumps = std::max(lastspritelump - firstspritelump + 1, 0);

    spritewidth = StaticArray<fixed_t>(static_cast<size_t>(numspritelumps));
    spriteoffset = StaticArray<fixed_t>(static_cast<size_t>(numspritelumps));
    spritetopoffset = StaticArray<fixed_t>(static_cast<size_t>(numspritelumps));
    spritecheck.assign(static_cast<size_t>(numspritelumps), SPRITE_GOOD);

    lump_window_t window;
    for (int j = 0; j < numspritelumps; ++j)
    {
        if (step != nullptr)
        {
            step(j, numspritelumps);
        }
        const int lump = firstspritelump + j;
        // Only the header of a plain picture lump not yet cached is read
        // here (so start-up neither caches nor walks every sprite); PNG
        // lumps become pictures only when cached.
        const lumpinfo_t *info = lumpinfo[lump];
        if (info->cache == nullptr && info->png_size == 0 && info->size >= 8)
        {
            const uint8_t *data = W_WindowedLump(&window, info, 8);
            if (data == nullptr)
            {
                // Fewer bytes in the file than the directory says: the
                // plain read stops with its error.
                static std::vector<uint8_t> work;
                work.resize(static_cast<size_t>(info->size));
                W_ReadLump(lump, work.data());
                data = work.data();
            }
            else
            {
                // The window reads the lumps whole: the loading icon
                // counts them.
                recent_bytes_read += static_cast<uint32_t>(info->size);
            }
            if (memcmp(data, png_signature, 8) != 0)
            {
                // The lump may sit at any offset of the window: its header
                // is read byte by byte, not as a record. A width the lump
                // has no column offsets for is a damaged header.
                const int width = ReadInt16(data);
                if (width >= 1 && ReadInt16(data + 2) >= 1 && 8 + 4 * static_cast<int64_t>(width) <= info->size)
                {
                    spritewidth[j] = IntToFixed(ReadInt16(data));
                    spriteoffset[j] = IntToFixed(ReadInt16(data + 4));
                    spritetopoffset[j] = IntToFixed(ReadInt16(data + 6));
                    spritecheck[static_cast<size_t>(j)] = SPRITE_UNCHECKED;
                    continue;
                }
                V_WarnNotAPicture(lump);
                spritecheck[static_cast<size_t>(j)] = SPRITE_BAD;
                continue;
            }
        }
        if (!IsPatchLump(lump))
        {
            // Sub-markers and empty lumps sit in the range too.
            if (W_LumpLength(lump) > 0)
            {
                V_WarnNotAPicture(lump);
            }
            spritecheck[static_cast<size_t>(j)] = SPRITE_BAD;
            continue;
        }
        const auto *patch = static_cast<const patch_t *>(W_CacheLumpNum(lump, PU_CACHE));
        spritewidth[j] = IntToFixed(patch->width);
        spriteoffset[j] = IntToFixed(patch->leftoffset);
        spritetopoffset[j] = IntToFixed(patch->topoffset);
    }
}

const uint8_t *R_CacheSpriteLump(int lump, bool hold)
{
    const int number = firstspritelump + lump;
    const auto *data = static_cast<const uint8_t *>(W_CacheLumpNum(number, hold ? PU_STATIC : PU_CACHE));
    uint8_t &check = spritecheck[static_cast<size_t>(lump)];
    if (check == SPRITE_UNCHECKED)
    {
        check = V_ValidatePatch(data, CachedSize(number)) ? SPRITE_GOOD : SPRITE_BAD;
        if (check == SPRITE_BAD)
        {
            // Never drawn from now on: the things showing it are no longer
            // projected.
            V_WarnNotAPicture(number);
            spritewidth[lump] = 0;
        }
    }
    return check == SPRITE_BAD ? nullptr : data;
}

void R_ReleaseSpriteLump(int lump)
{
    W_ReleaseLumpNum(firstspritelump + lump);
}

// ---- Sprite frames ----

static constexpr int MAX_SPRITE_FRAMES = 30;
static spriteframe_t sprtemp[MAX_SPRITE_FRAMES];
static int maxframe;
static const char *spritename;

static void InstallSpriteLump(int lump, int frame, int rotation, bool flipped)
{
    if (frame < 0 || frame >= MAX_SPRITE_FRAMES || rotation < 0 || rotation > 8)
    {
        I_Error("R_InstallSpriteLump: Bad frame characters in lump %i", lump);
    }
    maxframe = std::max(maxframe, frame);
    spriteframe_t &f = sprtemp[frame];
    const char letter = static_cast<char>('A' + frame);
    if (rotation == 0)
    {
        if (f.rotate == 0)
        {
            I_Error("R_InitSprites: Sprite %s frame %c has multip rot=0 lump", spritename, letter);
        }
        if (f.rotate == 1)
        {
            I_Error("R_InitSprites: Sprite %s frame %c has rotations and a rot=0 lump", spritename, letter);
        }
        f.rotate = 0;
        for (int r = 0; r < 8; ++r)
        {
            f.lump[r] = static_cast<int16_t>(lump - firstspritelump);
            f.flip[r] = flipped ? 1 : 0;
        }
        return;
    }
    if (f.rotate == 0)
    {
        I_Error("R_InitSprites: Sprite %s frame %c has rotations and a rot=0 lump", spritename, letter);
    }
    f.rotate = 1;
    if (f.lump[rotation - 1] != -1)
    {
        I_Error("R_InitSprites: Sprite %s : %c : %c has two lumps mapped to it", spritename, letter,
                '0' + rotation);
    }
    f.lump[rotation - 1] = static_cast<int16_t>(lump - firstspritelump);
    f.flip[rotation - 1] = flipped ? 1 : 0;
}

// The first four characters of a name as one number, the bytes after a
// terminator zero: two names give the same number exactly when strncmp
// finds their first four characters equal.
static uint32_t SpriteKey(const char *name)
{
    uint32_t key = 0;
    for (int i = 0; i < 4 && name[i] != '\0'; ++i)
    {
        key |= static_cast<uint32_t>(static_cast<uint8_t>(name[i])) << (8 * i);
    }
    return key;
}

struct sprite_lump_key_t
{
    uint32_t key;
    int lump;
};

void R_InitSprites(const char *const *namelist)
{
    for (int x = 0; x < MAXWIDTH; ++x)
    {
        negonearray[x] = -1;
    }

    numsprites = 0;
    while (namelist[numsprites] != nullptr)
    {
        ++numsprites;
    }
    sprites = StaticArray<spritedef_t>(static_cast<size_t>(numsprites));

    // The sprite lumps grouped by their first four characters, each group
    // in lump order, so that each sprite finds its lumps without a pass
    // over all of them.
    std::vector<sprite_lump_key_t> by_name;
    by_name.reserve(static_cast<size_t>(std::max(lastspritelump - firstspritelump + 1, 0)));
    for (int l = firstspritelump; l <= lastspritelump; ++l)
    {
        by_name.push_back({SpriteKey(lumpinfo[l]->name), l});
    }
    const auto key_less = [](const sprite_lump_key_t &a, const sprite_lump_key_t &b) { return a.key < b.key; };
    std::stable_sort(by_name.begin(), by_name.end(), key_less);

    for (int k = 0; k < numsprites; ++k)
    {
        char name[5] = {};
        memcpy(name, namelist[k], strnlen(namelist[k], 4));
        spritename = name;
        memset(sprtemp, 0xFF, sizeof(sprtemp));
        maxframe = -1;

        const auto group = std::equal_range(by_name.begin(), by_name.end(), sprite_lump_key_t{SpriteKey(name), 0},
                                            key_less);
        for (auto entry = group.first; entry != group.second; ++entry)
        {
            const int l = entry->lump;
            const char *lumpname = lumpinfo[l]->name;
            InstallSpriteLump(l, lumpname[4] - 'A', lumpname[5] - '0', false);
            if (lumpname[6] != '\0')
            {
                InstallSpriteLump(l, lumpname[6] - 'A', lumpname[7] - '0', true);
            }
        }

        // Data without any picture of the sprite: things showing it are not
        // drawn (the renderer names the sprite in a warning).
        if (maxframe == -1)
        {
            sprites[k].numframes = 0;
            sprites[k].spriteframes = nullptr;
            continue;
        }
        ++maxframe;
        for (int frame = 0; frame < maxframe; ++frame)
        {
            const spriteframe_t &f = sprtemp[frame];
            if (f.rotate == -1)
            {
                fprintf(stderr, "R_InitSprites: No patches found for %s frame %c\n", name, 'A' + frame);
            }
            else if (f.rotate == 1)
            {
                for (int r = 0; r < 8; ++r)
                {
                    if (f.lump[r] == -1)
                    {
                        I_Error("R_InitSprites: Sprite %s frame %c is missing rotations", name, 'A' + frame);
                    }
                }
            }
        }
        sprites[k].numframes = maxframe;
        sprites[k].spriteframes = StaticArray<spriteframe_t>(static_cast<size_t>(maxframe));
        memcpy(sprites[k].spriteframes, sprtemp, sizeof(spriteframe_t) * static_cast<size_t>(maxframe));
    }
    spritename = nullptr;
}

// ---- Shut-down ----

void R_ShutdownData()
{
    // The tables get their own column offsets back before they are freed.
    R_ResetCompositeBudget(CompositeTables());
    if (texturecomposite != nullptr)
    {
        for (int i = 0; i < numtextures; ++i)
        {
            if (texturecomposite[i] != nullptr)
            {
                Z_Free(texturecomposite[i]);
            }
            if (texturecomposite2[i] != nullptr)
            {
                Z_Free(texturecomposite2[i]);
            }
        }
    }
    for (void *block : static_blocks)
    {
        Z_Free(block);
    }
    static_blocks.clear();
    if (flat_hash != nullptr)
    {
        flat_hash = nullptr;
        hash_size = 0;
    }
    numtextures = 0;
    textures = nullptr;
    textures_hashtable = nullptr;
    texturewidth = nullptr;
    texturewidthmask = nullptr;
    textureheight = nullptr;
    texturebrightmap = nullptr;
    texturetranslation = nullptr;
    texturecolumnlump = nullptr;
    texturecolumnofs = nullptr;
    texturecolumnofs2 = nullptr;
    texturecompositesize = nullptr;
    texturecomposite = nullptr;
    texturecomposite2 = nullptr;
    numflats = 0;
    flattranslation = nullptr;
    numspritelumps = 0;
    spritewidth = spriteoffset = spritetopoffset = nullptr;
    spritecheck.clear();
    numsprites = 0;
    sprites = nullptr;
}
