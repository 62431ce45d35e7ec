// Flat numbering, wall textures (definitions, column lookups and the
// composed pictures), name lookups, sprite picture sizes and checks, and the
// level precache. Every count, offset and size read from a lump is checked
// against the lump before it is used: bad definitions end with a message
// naming the lump or texture, bad pictures become the "WIPCNT" stand-in,
// picture columns that run past their lump are cut where the lump ends, and
// a damaged sprite picture is named once and never drawn.
// Depends on: the lump directory and cache (w_wad), zone memory, the
// picture checks and warnings (v_video), patch
// strings, the colour set-up (r_light), the palette tables (i_pal), the
// loaded level (p_setup), the thinker list and map objects, the animation
// list (p_spec) and the sprite definitions (r_things).

#include "r_data.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <initializer_list>
#include <strings.h>

#include "d_display.h"
#include "deh_str.h"
#include "g_controls.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_system.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_spec.h"
#include "r_bmaps.h"
#include "r_draw.h"
#include "r_flatlump.h"
#include "r_light.h"
#include "r_main.h"
#include "r_compbudget.h"
#include "r_texlimit.h"
#include "r_things.h"
#include "v_trans.h"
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
int16_t **texturecolumnlump;
uint32_t **texturecolumnofs;
uint32_t **texturecolumnofs2;
int32_t *texturecompositesize;
uint8_t **texturecomposite;
uint8_t **texturecomposite2;
const uint8_t **texturebrightmap;
int32_t *texturetranslation;

int32_t firstflat;
int32_t lastflat;
int32_t numflats;
int32_t *flattranslation;

int32_t firstspritelump;
int32_t lastspritelump;
int32_t numspritelumps;
fixed_t *spritewidth;
fixed_t *spriteoffset;
fixed_t *spritetopoffset;

int32_t skyflatnum;
int32_t skytexture = -1;

uint8_t *translationtables;
uint8_t additive_lut_32[511];

int original_playpal = 1;
int original_colormap = 1;

int32_t precache = 1;

static const uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Sizes in the texture definition lumps.
static constexpr int TEXTURE_HEADER_SIZE = 22;  // name, masked, width, height, columns, count
static constexpr int TEXTURE_PATCH_SIZE = 10;

// Texture numbers live in 16-bit side fields.
static constexpr int32_t MAX_TEXTURES = 32767;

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

// The whole lump as raw bytes in a new malloc'd buffer (never converted
// from PNG, unlike the cache).
// The whole lump into bytes, resized to fit.
static void ReadLumpBytes(int lump, std::vector<uint8_t> &bytes)
{
    const int length = W_LumpLength(lump);
    bytes.assign(length > 0 ? static_cast<size_t>(length) : 0, 0);
    if (length > 0)
    {
        W_ReadLump(lump, bytes.data());
    }
}

template <typename T>
static T *StaticArray(size_t count)
{
    void *block = Z_Malloc((count > 0 ? count : 1) * sizeof(T), PU_STATIC, nullptr);
    memset(block, 0, (count > 0 ? count : 1) * sizeof(T));
    return static_cast<T *>(block);
}

// Size of what the cache holds for a lump: the converted picture for a PNG
// lump, else the lump.
static int CachedSize(lumpindex_t lump)
{
    const lumpinfo_t *info = lumpinfo[lump];
    return info->png_size > 0 ? info->png_size : info->size;
}

// ---- Pictures ----

// A cached picture lump and the columns that may be read from it.
struct picture_t
{
    lumpindex_t lump;
    const uint8_t *data;
    int size;
    int width;  // columns whose offsets lie inside the data
};

static picture_t CachePicture(lumpindex_t lump)
{
    picture_t picture{lump, static_cast<const uint8_t *>(W_CacheLumpNum(lump, PU_STATIC)),
                      CachedSize(lump), 0};
    if (picture.size >= 8)
    {
        const int width = ReadInt16(picture.data);
        picture.width = std::clamp(width, 0, (picture.size - 8) / 4);
    }
    return picture;
}

static void ReleasePicture(const picture_t &picture)
{
    W_ReleaseLumpNum(picture.lump);
}

// Walks the posts of one picture column, calling post(top, length, texels)
// for each with its top row by the tall-picture rule. The walk ends at the
// 255 terminator, at a post that would run past the data, and (when limit
// is not negative) after the post that ends more than limit bytes from the
// column start.
template <typename Visit>
static void WalkColumn(const picture_t &picture, int column, int limit, Visit post)
{
    if (column < 0 || column >= picture.width)
    {
        return;
    }
    const int32_t start = ReadInt32(picture.data + 8 + 4 * column);
    if (start < 8 || start >= picture.size)
    {
        return;
    }
    int pos = start;
    int top = -1;
    while (pos + 1 < picture.size && picture.data[pos] != 0xFF)
    {
        const int delta = picture.data[pos];
        const int length = picture.data[pos + 1];
        if (pos + 3 + length > picture.size)
        {
            return;
        }
        top = delta > top ? delta : top + delta;
        post(top, length, picture.data + pos + 3);
        pos += length + 4;
        if (limit >= 0 && pos - start > limit)
        {
            return;
        }
    }
}

// A lump that holds a usable column-post picture: the size of what the
// cache holds, a sane width and height, and every column offset inside the
// data.
static bool IsValidPicture(lumpindex_t lump)
{
    const uint8_t *data = static_cast<const uint8_t *>(W_CacheLumpNum(lump, PU_STATIC));
    const int size = CachedSize(lump);
    bool valid = size > 12 && memcmp(data, png_signature, 8) != 0;
    if (valid)
    {
        const int width = ReadInt16(data);
        const int height = ReadInt16(data + 2);
        // The column offsets themselves must lie inside the data too.
        valid = width >= 1 && width <= 16384 && height >= 1 && height <= 16384 &&
                width < size / 4 && 8 + 4 * width <= size;
        for (int x = 0; valid && x < width; ++x)
        {
            const int32_t offset = ReadInt32(data + 8 + 4 * x);
            valid = offset >= 8 + 4 * width && offset < size;
        }
    }
    W_ReleaseLumpNum(lump);
    return valid;
}

// ---- Flats ----

void R_InitFlats()
{
    firstflat = W_GetNumForName(DEH_String("F_START")) + 1;
    lastflat = W_GetNumForName(DEH_String("F_END")) - 1;
    numflats = std::max(lastflat - firstflat + 1, 0);

    flattranslation = StaticArray<int32_t>(static_cast<size_t>(numflats) + 1);
    for (int32_t i = 0; i <= numflats; ++i)
    {
        flattranslation[i] = i;
    }

    // The flat-name table: open addressing with linear probing, lowest lump
    // number first so that it wins among flats of one name.
    flat_hash = nullptr;
    hash_size = 0;
    if (numflats > 0)
    {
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

    // The level start looks the sky flat up again; until then unknown flat
    // names already fall back to it.
    const lumpindex_t sky = W_CheckNumForNameFromTo(DEH_String("F_SKY1"), lastflat, firstflat);
    skyflatnum = sky >= firstflat && sky <= lastflat ? sky - firstflat : 0;
}

int32_t R_CheckFlatNumForName(const char *name)
{
    char namet[9] = {};
    memcpy(namet, name, strnlen(name, 8));
    const lumpindex_t lump = W_CheckNumForNameFromTo(namet, lastflat, firstflat);
    return lump < firstflat || lump > lastflat ? -1 : lump - firstflat;
}

int32_t R_FlatNumForName(const char *name)
{
    const int32_t flat = R_CheckFlatNumForName(name);
    if (flat < 0)
    {
        fprintf(stderr, "R_FlatNumForName: %.8s not found\n", name);
        return skyflatnum;
    }
    return flat;
}

// ---- Wall textures: definitions ----

static bool NameStartsWith(const char *name, const char *prefix, size_t count)
{
    return strncasecmp(name, prefix, count) == 0;
}

// Counts are the low 16 bits of an int32, as a signed number; a negative
// count is taken as no entries.
static int32_t Count16(const uint8_t *data, int length)
{
    if (length < 4)
    {
        return 0;
    }
    const int32_t count = static_cast<int16_t>(ReadInt32(data) & 0xFFFF);
    return std::max(count, 0);
}

// The patch lookup over every PNAMES lump: the lump of each name, -1 when
// no file holds it; starts[i] is the (16-bit) first index of PNAMES lump i.
// Whether a lump is a usable picture is found when a texture first uses it
// (valid: -1 not yet known, 0 no, 1 yes), so that a damaged lump no
// texture uses is never read.
struct patch_lookup_t
{
    std::vector<int> lumps;
    std::vector<int> pnames;      // the PNAMES lump of each name
    std::vector<std::string> names;
    std::vector<int8_t> valid;
    int count = 0;
    std::vector<int> starts;
};

// The start-up's working tables, kept here rather than in locals so that
// a start-up abandoned by a fatal error (which a test harness survives)
// leaves nothing behind; the next one reuses them.
static patch_lookup_t lookup;
static std::vector<std::vector<uint8_t>> pnames_data;
static std::vector<int> texlumps;
static std::vector<int> pnameslumps;
static std::vector<int> texstart;
static std::vector<std::vector<uint8_t>> texdata;

static void BuildPatchLookup()
{
    const size_t numpnames = pnameslumps.size();
    lookup.starts.assign(numpnames + 1, 0);
    lookup.count = 0;
    pnames_data.resize(numpnames);
    std::vector<int> counts(numpnames + 1, 0);
    for (size_t i = 0; i < numpnames; ++i)
    {
        ReadLumpBytes(pnameslumps[i], pnames_data[i]);
        const int length = static_cast<int>(pnames_data[i].size());
        // Names the lump does not hold are not there.
        counts[i] = std::min(Count16(pnames_data[i].data(), length), std::max(length - 4, 0) / 8);
        lookup.starts[i] = static_cast<int16_t>(lookup.count);
        lookup.count += counts[i];
    }
    lookup.lumps.assign(static_cast<size_t>(lookup.count) + 1, -1);
    lookup.pnames.assign(static_cast<size_t>(lookup.count) + 1, -1);
    lookup.names.assign(static_cast<size_t>(lookup.count) + 1, "");
    lookup.valid.assign(static_cast<size_t>(lookup.count) + 1, -1);
    size_t next = 0;
    for (size_t i = 0; i < numpnames; ++i)
    {
        for (int j = 0; j < counts[i]; ++j, ++next)
        {
            char name[9] = {};
            memcpy(name, pnames_data[i].data() + 4 + 8 * j, 8);
            lookup.lumps[next] = W_CheckNumForName(name);
            lookup.pnames[next] = pnameslumps[i];
            lookup.names[next] = name;
        }
    }
}

// The patch lump of a texture's placement (its index into the lookup), or
// -1 when it has none that can be drawn: the fault is noted (a number past
// the names, a name no file holds) or, for a lump that is no valid
// picture, told once for that lump.
static int PlacedPatch(patch_lookup_t &lookup, int index, int number, lumpindex_t dir_lump, const char *texture)
{
    if (index < 0 || index >= lookup.count)
    {
        W_NoteFault(dir_lump, R_FAULT_PATCH_NUMBER,
                    std::string(texture, strnlen(texture, 8)) + ", patch " + std::to_string(number));
        return -1;
    }
    const size_t i = static_cast<size_t>(index);
    if (lookup.lumps[i] < 0)
    {
        W_NoteFault(lookup.pnames[i], R_FAULT_NO_PATCH_LUMP,
                    lookup.names[i] + ", in texture " + std::string(texture, strnlen(texture, 8)));
        return -1;
    }
    if (lookup.valid[i] < 0)
    {
        lookup.valid[i] = IsValidPicture(lookup.lumps[i]) ? 1 : 0;
    }
    if (lookup.valid[i] == 0)
    {
        V_WarnNotAPicture(lookup.lumps[i]);
        return -1;
    }
    return lookup.lumps[i];
}

// Reads one texture record of a definition lump into a new texture_t.
static texture_t *ReadTextureRecord(const uint8_t *data, int length, int32_t offset, patch_lookup_t &lookup,
                                    int pnames_start, lumpindex_t wipcnt, lumpindex_t dir_lump)
{
    const char *wad = lumpinfo[dir_lump]->wad_file->path;
    const char *dir_name = lumpinfo[dir_lump]->name;
    if (offset < 0 || offset > length - TEXTURE_HEADER_SIZE)
    {
        I_Error("R_InitTextures: bad texture directory in %.8s of %s: a texture at offset %d lies "
                "outside the lump",
                dir_name, wad, offset);
    }
    const uint8_t *record = data + offset;
    const int16_t patchcount = ReadInt16(record + 20);
    if (patchcount < 0 ||
        static_cast<int64_t>(offset) + TEXTURE_HEADER_SIZE +
                static_cast<int64_t>(TEXTURE_PATCH_SIZE) * patchcount >
            length)
    {
        I_Error("R_InitTextures: bad texture directory in %.8s of %s: texture %.8s has %d patches, "
                "past the end of the lump",
                dir_name, wad, reinterpret_cast<const char *>(record), patchcount);
    }

    const size_t bytes = sizeof(texture_t) + sizeof(texpatch_t) * static_cast<size_t>(patchcount);
    texture_t *texture = static_cast<texture_t *>(Z_Malloc(bytes, PU_STATIC, nullptr));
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
        // One column of the missing-patch picture, as high as declared
        // (the play code compares texture heights).
        W_NoteFault(dir_lump, R_FAULT_TOO_LARGE, std::string(texture->name, strnlen(texture->name, 8)) + ", " +
                                   std::to_string(texture->width) + " x " + std::to_string(texture->height));
        texture->width = 1;
        texture->patchcount = 1;
        texture->patches[0] = {0, 0, wipcnt};
        texture->stand_in = true;
        return texture;
    }

    for (int p = 0; p < patchcount; ++p)
    {
        const uint8_t *patch = record + TEXTURE_HEADER_SIZE + TEXTURE_PATCH_SIZE * p;
        texpatch_t &placed = texture->patches[p];
        placed.origin_x = ReadInt16(patch);
        placed.origin_y = ReadInt16(patch + 2);
        const int number = ReadInt16(patch + 4);
        placed.patch = PlacedPatch(lookup, static_cast<int16_t>(pnames_start + number), number, dir_lump,
                                   texture->name);
        if (placed.patch == -1)
        {
            placed.patch = wipcnt;
            texture->stand_in = true;
        }
    }
    return texture;
}

static void AllocateTextureArrays(size_t count)
{
    textures = StaticArray<texture_t *>(count);
    texturewidth = StaticArray<int32_t>(count);
    texturewidthmask = StaticArray<int32_t>(count);
    textureheight = StaticArray<fixed_t>(count);
    texturecolumnlump = StaticArray<int16_t *>(count);
    texturecolumnofs = StaticArray<uint32_t *>(count);
    texturecolumnofs2 = StaticArray<uint32_t *>(count);
    texturecompositesize = StaticArray<int32_t>(count);
    texturecomposite = StaticArray<uint8_t *>(count);
    texturecomposite2 = StaticArray<uint8_t *>(count);
    texturebrightmap = StaticArray<const uint8_t *>(count);
    texturetranslation = StaticArray<int32_t>(count + 1);
}

// ---- Wall textures: column lookup ----

// Patches covering each column and the posts of those patch columns fix
// how much room each column of the masked composite gets.
static void GenerateLookup(int texnum)
{
    const texture_t *texture = textures[texnum];
    const int width = texture->width;
    const int height = texture->height;
    int16_t *collump = texturecolumnlump[texnum];
    uint32_t *colofs = texturecolumnofs[texnum];

    texturecomposite[texnum] = nullptr;
    texturecomposite2[texnum] = nullptr;
    texturecompositesize[texnum] = 0;

    int *patchcount = static_cast<int *>(calloc(static_cast<size_t>(width), sizeof(int)));
    int *postcount = static_cast<int *>(calloc(static_cast<size_t>(width), sizeof(int)));
    if (patchcount == nullptr || postcount == nullptr)
    {
        I_Error("R_GenerateLookup: out of memory");
    }

    const int post_limit = 3 * height + 3;
    for (int p = 0; p < texture->patchcount; ++p)
    {
        const texpatch_t &placed = texture->patches[p];
        if (placed.patch < 0)
        {
            continue;
        }
        const picture_t picture = CachePicture(placed.patch);
        // A damaged patch adds what columns it has; it is named once.
        if (!V_ValidatePatch(picture.data, static_cast<size_t>(picture.size)))
        {
            V_WarnNotAPicture(placed.patch);
        }
        const int x1 = placed.origin_x;
        const int first = std::max(x1, 0);
        const int last = std::min(x1 + picture.width, width) - 1;
        for (int x = first; x <= last; ++x)
        {
            ++patchcount[x];
            collump[x] = static_cast<int16_t>(placed.patch);
            WalkColumn(picture, x - x1, post_limit, [&](int, int, const uint8_t *) { ++postcount[x]; });
        }
        ReleasePicture(picture);
    }

    int64_t size = 0;
    bool reported = false;
    for (int x = 0; x < width; ++x)
    {
        if (patchcount[x] == 0)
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
        else if (patchcount[x] > 1)
        {
            collump[x] = -1;
        }
        colofs[x] = static_cast<uint32_t>(size + 3);
        size += 4 * static_cast<int64_t>(postcount[x]) + 5 + height;
        texturecolumnofs2[texnum][x] = static_cast<uint32_t>(x) * static_cast<uint32_t>(height);
    }
    if (size > INT32_MAX)
    {
        I_Error("R_GenerateLookup: texture %.8s is too large", texture->name);
    }
    texturecompositesize[texnum] = static_cast<int32_t>(size);

    free(patchcount);
    free(postcount);
}

void R_InitTextures()
{
    // The definition lumps: TEXTURE1, TEXTURE2, then every further
    // TEXTURE1/TEXTURE2 of every file, newest first; PNAMES newest first.
    texlumps.clear();
    pnameslumps.clear();
    W_ForgetFaults();
    const int texture1 = W_GetNumForName(DEH_String("TEXTURE1"));
    const int texture2 = W_CheckNumForName(DEH_String("TEXTURE2"));
    texlumps.push_back(texture1);
    if (texture2 >= 0)
    {
        texlumps.push_back(texture2);
    }
    const char *pnames_prefix = DEH_String("PNAMES");
    const char *texture_prefix = DEH_String("TEXTURE");
    for (int lump = numlumps - 1; lump >= 0; --lump)
    {
        const char *name = lumpinfo[lump]->name;
        if (NameStartsWith(name, pnames_prefix, 6))
        {
            pnameslumps.push_back(lump);
        }
        else if (NameStartsWith(name, texture_prefix, 7) && (name[7] == '1' || name[7] == '2') &&
                 lump != texture1 && lump != texture2)
        {
            texlumps.push_back(lump);
        }
    }
    const int numtexlumps = static_cast<int>(texlumps.size());

    BuildPatchLookup();

    // Each texture lump with its PNAMES start: the PNAMES of its own file,
    // else the newest one.
    texstart.assign(texlumps.size(), 0);
    texdata.resize(texlumps.size());
    int64_t total = 0;
    for (int i = 0; i < numtexlumps; ++i)
    {
        ReadLumpBytes(texlumps[static_cast<size_t>(i)], texdata[static_cast<size_t>(i)]);
        for (size_t p = 0; p < pnameslumps.size(); ++p)
        {
            if (lumpinfo[pnameslumps[p]]->wad_file == lumpinfo[texlumps[static_cast<size_t>(i)]]->wad_file)
            {
                texstart[static_cast<size_t>(i)] = lookup.starts[p];
                break;
            }
        }
        const int length = static_cast<int>(texdata[static_cast<size_t>(i)].size());
        const int32_t count = Count16(texdata[static_cast<size_t>(i)].data(), length);
        if (4 + 4 * static_cast<int64_t>(count) > length)
        {
            const lumpinfo_t *dir = lumpinfo[texlumps[static_cast<size_t>(i)]];
            I_Error("R_InitTextures: bad texture directory in %.8s of %s: %d textures do not fit "
                    "in %d bytes",
                    dir->name, dir->wad_file->path, count, length);
        }
        total += count;
    }
    if (total > MAX_TEXTURES)
    {
        I_Error("R_InitTextures: too many textures (%lld, at most %d)",
                static_cast<long long>(total), MAX_TEXTURES);
    }
    numtextures = static_cast<int32_t>(total);
    AllocateTextureArrays(static_cast<size_t>(numtextures));

    // The stand-in for missing patches, when it is itself a usable picture.
    lumpindex_t wipcnt = W_CheckNumForName("WIPCNT");
    if (wipcnt >= 0 && !IsValidPicture(wipcnt))
    {
        V_WarnNotAPicture(wipcnt);
        wipcnt = -1;
    }

    int t = 0;
    for (int l = 0; l < numtexlumps; ++l)
    {
        const uint8_t *data = texdata[static_cast<size_t>(l)].data();
        const int length = static_cast<int>(texdata[static_cast<size_t>(l)].size());
        const int32_t count = Count16(data, length);
        for (int i = 0; i < count; ++i, ++t)
        {
            if ((t & 63) == 0)
            {
                printf(".");
            }
            texture_t *texture = ReadTextureRecord(data, length, ReadInt32(data + 4 + 4 * i), lookup,
                                                   texstart[static_cast<size_t>(l)], wipcnt,
                                                   texlumps[static_cast<size_t>(l)]);
            textures[t] = texture;
            texturebrightmap[t] = BM_LookupTexture(texture->name);

            texturecolumnlump[t] = StaticArray<int16_t>(static_cast<size_t>(texture->width));
            texturecolumnofs[t] = StaticArray<uint32_t>(static_cast<size_t>(texture->width));
            texturecolumnofs2[t] = StaticArray<uint32_t>(static_cast<size_t>(texture->width));

            int mask = 1;
            while (mask * 2 <= texture->width)
            {
                mask <<= 1;
            }
            texturewidthmask[t] = texture->width < 2 ? 0 : mask - 1;
            textureheight[t] = IntToFixed(texture->height);
            texturewidth[t] = texture->width;
        }
    }

    W_ReportFaults("R_InitTextures");

    // The lump bytes are not needed any more; the tables keep their room.
    for (std::vector<uint8_t> &bytes : texdata)
    {
        std::vector<uint8_t>().swap(bytes);
    }
    for (std::vector<uint8_t> &bytes : pnames_data)
    {
        std::vector<uint8_t>().swap(bytes);
    }

    for (int32_t i = 0; i < numtextures; ++i)
    {
        GenerateLookup(i);
    }

    for (int32_t i = 0; i <= numtextures; ++i)
    {
        texturetranslation[i] = i;
    }

    // Name hash: each bucket in texture-number order, so the first-numbered
    // texture of a name is found first.
    textures_hashtable = StaticArray<texture_t *>(static_cast<size_t>(numtextures));
    for (int32_t i = 0; i < numtextures; ++i)
    {
        texture_t *texture = textures[i];
        texture->index = i;
        texture->next = nullptr;
        texture_t **slot =
            &textures_hashtable[W_LumpNameHash(texture->name) % static_cast<uint32_t>(numtextures)];
        while (*slot != nullptr)
        {
            slot = &(*slot)->next;
        }
        *slot = texture;
    }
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

    if (texturecomposite[texnum] == nullptr)
    {
        Z_Malloc(static_cast<size_t>(texturecompositesize[texnum]), PU_LEVEL,
                 &texturecomposite[texnum]);
    }
    if (texturecomposite2[texnum] == nullptr)
    {
        Z_Malloc(area, PU_LEVEL, &texturecomposite2[texnum]);
    }
    uint8_t *block = texturecomposite[texnum];
    uint8_t *opaque = texturecomposite2[texnum];
    memset(block, 0, static_cast<size_t>(texturecompositesize[texnum]));

    uint8_t *marks = static_cast<uint8_t *>(calloc(area > 0 ? area : 1, 1));
    if (marks == nullptr)
    {
        I_Error("R_GenerateComposite: out of memory");
    }

    for (int p = 0; p < texture->patchcount; ++p)
    {
        const texpatch_t &placed = texture->patches[p];
        if (placed.patch < 0)
        {
            continue;
        }
        const picture_t picture = CachePicture(placed.patch);
        const int x1 = placed.origin_x;
        const int first = std::max(x1, 0);
        const int last = std::min(x1 + picture.width, width) - 1;
        for (int x = first; x <= last; ++x)
        {
            // A column of one patch is drawn from its top whatever its
            // vertical origin.
            const int origin = collump[x] == -1 ? placed.origin_y : 0;
            uint8_t *dest = block + colofs[x];
            uint8_t *mark = marks + static_cast<size_t>(x) * static_cast<size_t>(height);
            WalkColumn(picture, x - x1, -1, [&](int top, int length, const uint8_t *texels) {
                const int row1 = std::max(origin + top, 0);
                const int row2 = std::min(origin + top + length, height);
                for (int row = row1; row < row2; ++row)
                {
                    dest[row] = texels[row - (origin + top)];
                    mark[row] = 255;
                }
            });
        }
        ReleasePicture(picture);
    }

    uint8_t *column = static_cast<uint8_t *>(I_Realloc(nullptr, static_cast<size_t>(height)));
    for (int x = 0; x < width; ++x)
    {
        const uint8_t *mark = marks + static_cast<size_t>(x) * static_cast<size_t>(height);
        memcpy(column, block + colofs[x], static_cast<size_t>(height));
        memcpy(opaque + texturecolumnofs2[texnum][x], column, static_cast<size_t>(height));

        // Rewrite the masked column as posts over the marked rows. Top
        // deltas are absolute below row 254; from the first post at or
        // beyond it each is relative to the previous post's top.
        uint8_t *out = block + colofs[x] - 3;
        const uint8_t *end = x + 1 < width ? block + colofs[x + 1] - 3
                                           : block + texturecompositesize[texnum];
        int j = 0;
        int r = 0;
        bool relative = false;
        while (true)
        {
            while (j < height && r <= 253 && mark[j] == 0)
            {
                ++j;
                ++r;
            }
            if (j >= height)
            {
                *out = 255;
                break;
            }
            const int post_top = j;
            out[0] = static_cast<uint8_t>(relative ? r : j);
            if (j >= 254)
            {
                relative = true;
                r = 0;
            }
            int length = 0;
            while (j < height && mark[j] != 0)
            {
                ++length;
                ++j;
                ++r;
                if (r > 253)
                {
                    break;
                }
            }
            // The column's room was reserved from the patches' posts; a
            // column that would need more ends early instead of spilling
            // into the next one.
            if (out + length + 4 + 1 > end)
            {
                *out = 255;
                break;
            }
            out[1] = static_cast<uint8_t>(length);
            memcpy(out + 3, column + post_top, static_cast<size_t>(length));
            out += length + 4;
        }
    }
    free(column);
    free(marks);
}

// Column col of a texture wrapped into its width.
static int WrapColumn(int texnum, int col)
{
    const int width = texturewidth[texnum];
    const int mask = texturewidthmask[texnum];
    if (mask + 1 == width)
    {
        return col & mask;
    }
    const int rem = col % width;
    return rem < 0 ? rem + width : rem;
}

const uint8_t *R_GetColumn(int texnum, int col)
{
    if (texturecomposite2[texnum] == nullptr)
    {
        R_GenerateComposite(texnum);
    }
    return texturecomposite2[texnum] + texturecolumnofs2[texnum][WrapColumn(texnum, col)];
}

const uint8_t *R_GetMaskedColumn(int texnum, int col)
{
    if (texturecomposite[texnum] == nullptr)
    {
        R_GenerateComposite(texnum);
    }
    return texturecomposite[texnum] + texturecolumnofs[texnum][WrapColumn(texnum, col)] - 3;
}

// ---- Texture names ----

int32_t R_CheckTextureNumForName(const char *name)
{
    if (name[0] == '-')
    {
        return 0;
    }
    if (numtextures <= 0 || textures_hashtable == nullptr)
    {
        return -1;
    }
    char namet[9] = {};
    memcpy(namet, name, strnlen(name, 8));
    for (const texture_t *texture =
             textures_hashtable[W_LumpNameHash(namet) % static_cast<uint32_t>(numtextures)];
         texture != nullptr; texture = texture->next)
    {
        if (strncasecmp(texture->name, namet, 8) == 0)
        {
            return texture->index;
        }
    }
    return -1;
}

int32_t R_TextureNumForName(const char *name)
{
    const int32_t number = R_CheckTextureNumForName(name);
    if (number == -1)
    {
        fprintf(stderr, "R_TextureNumForName: %.8s not found\n", name);
        return 0;
    }
    return number;
}

// ---- Sprite pictures ----

// Per sprite lump, whether its whole picture has been checked: the
// start-up reads only the headers, the rest is checked when the picture is
// first drawn.
enum : uint8_t
{
    SPRITE_UNCHECKED,
    SPRITE_GOOD,
    SPRITE_BAD
};
static std::vector<uint8_t> spritecheck;

// A damaged sprite picture, named once: it measures 0 from now on, so that
// nothing projects it again.
static void RefuseSprite(int32_t i)
{
    V_WarnNotAPicture(firstspritelump + i);
    spritecheck[static_cast<size_t>(i)] = SPRITE_BAD;
    spritewidth[i] = 0;
    spriteoffset[i] = 0;
    spritetopoffset[i] = 0;
}

void R_InitSpriteLumps()
{
    firstspritelump = W_GetNumForName(DEH_String("S_START")) + 1;
    lastspritelump = W_GetNumForName(DEH_String("S_END")) - 1;
    numspritelumps = std::max(lastspritelump - firstspritelump + 1, 0);

    spritewidth = StaticArray<fixed_t>(static_cast<size_t>(numspritelumps));
    spriteoffset = StaticArray<fixed_t>(static_cast<size_t>(numspritelumps));
    spritetopoffset = StaticArray<fixed_t>(static_cast<size_t>(numspritelumps));
    spritecheck.assign(static_cast<size_t>(numspritelumps), SPRITE_UNCHECKED);

    lump_window_t window;
    for (int32_t i = 0; i < numspritelumps; ++i)
    {
        if ((i & 63) == 0)
        {
            printf(".");
        }
        const lumpindex_t lump = firstspritelump + i;
        // Markers measure 0; so do other lumps too short for a picture
        // header, named as the damaged pictures they are.
        if (CachedSize(lump) < 8)
        {
            if (CachedSize(lump) > 0)
            {
                RefuseSprite(i);
            }
            continue;
        }
        // Only the picture header is needed: read from the file unless the
        // lump is cached or a PNG picture (whose header is made when it is
        // cached), so start-up does not cache every sprite.
        const lumpinfo_t *info = lumpinfo[lump];
        const uint8_t *header = nullptr;
        if (info->cache == nullptr && info->png_size == 0)
        {
            header = W_WindowedLump(&window, info, 8);
        }
        const bool raw = header != nullptr && memcmp(header, png_signature, 8) != 0;
        const uint8_t *data = header;
        if (!raw)
        {
            data = static_cast<const uint8_t *>(W_CacheLumpNum(lump, PU_STATIC));
        }
        // A width the lump has no column offsets for is a damaged header:
        // its offsets never place a thing.
        const int width = ReadInt16(data);
        if (width < 0 || 8 + 4 * static_cast<int64_t>(width) > CachedSize(lump))
        {
            RefuseSprite(i);
        }
        else
        {
            spritewidth[i] = IntToFixed(width);
            spriteoffset[i] = IntToFixed(ReadInt16(data + 4));
            spritetopoffset[i] = IntToFixed(ReadInt16(data + 6));
        }
        if (!raw)
        {
            W_ReleaseLumpNum(lump);
        }
    }
}

const patch_t *R_CacheSpritePatch(int32_t lump, int32_t tag)
{
    const int32_t number = firstspritelump + lump;
    if (lump < 0 || static_cast<size_t>(lump) >= spritecheck.size())
    {
        // Tables not made by R_InitSpriteLumps: checked at every call.
        return V_CacheOptionalPatchNum(number, tag);
    }
    uint8_t &check = spritecheck[static_cast<size_t>(lump)];
    if (check == SPRITE_BAD)
    {
        return V_EmptyPatch();
    }
    void *data = W_CacheLumpNum(number, tag);
    if (check == SPRITE_UNCHECKED)
    {
        if (!V_ValidatePatch(data, static_cast<size_t>(CachedSize(number))))
        {
            W_ReleaseLumpNum(number);
            RefuseSprite(lump);
            return V_EmptyPatch();
        }
        check = SPRITE_GOOD;
    }
    return static_cast<const patch_t *>(data);
}

// ---- Start-up ----

void R_InitData()
{
    R_InitFlats();
    printf(".");

    BM_InitBrightmaps();
    printf(".");

    R_InitTextures();
    printf(".");

    R_InitSpriteLumps();
    printf(".");

    R_InitColormaps();
    printf(".");

    V_InitColorTranslation();
    printf(".");

    for (int i = 0; i < 511; ++i)
    {
        additive_lut_32[i] = static_cast<uint8_t>(std::min(i, 255));
    }
    I_InitPALTransMaps();
    printf(".");
    fflush(stdout);
}

// Player colours: the green ramp moved to three other ramps.
static void InitTranslationTables()
{
    translationtables = static_cast<uint8_t *>(Z_Malloc(256 * 3, PU_STATIC, nullptr));
    static constexpr int bases[3] = {96, 64, 32};
    for (int t = 0; t < 3; ++t)
    {
        for (int k = 0; k < 256; ++k)
        {
            translationtables[t * 256 + k] =
                static_cast<uint8_t>(k >= 112 && k <= 127 ? bases[t] + (k & 15) : k);
        }
    }
}

// The sky's centre row: tall skies are centred at row 200, short ones at
// 100, or higher up while mouse look lets the view tilt.
static void InitSkyCentre()
{
    if (skytexture < 0 || skytexture >= numtextures)
    {
        return;
    }
    const int height = textureheight[skytexture] >> FRACBITS;
    const int row = height > 199 ? 200 : (mouse_look ? -28 : 100);
    skytexturemid = row * FRACUNIT;
    R_InitSkyMap();
}

void R_Init()
{
    DEH_printf("R_Init: Init ZARN refresh daemon - [");
    if (W_CheckMultipleLumps("PLAYPAL") > 1)
    {
        original_playpal = 0;
    }
    if (W_CheckMultipleLumps("COLORMAP") > 1)
    {
        original_colormap = 0;
    }
    R_InitData();
    printf(".");
    R_SetViewSize(dp_screen_size, dp_detail_level);
    printf(".");
    R_InitLightTables();
    printf(".");
    InitSkyCentre();
    printf(".");
    InitTranslationTables();
    printf(".");
    printf("]");
    fflush(stdout);
}

void R_ShutdownData()
{
    // The tables get their own column offsets back before they are freed.
    R_ResetCompositeBudget(CompositeTables());
    for (int32_t i = 0; textures != nullptr && i < numtextures; ++i)
    {
        for (void *block :
             {static_cast<void *>(textures[i]), static_cast<void *>(texturecolumnlump[i]),
              static_cast<void *>(texturecolumnofs[i]), static_cast<void *>(texturecolumnofs2[i]),
              static_cast<void *>(texturecomposite[i]), static_cast<void *>(texturecomposite2[i])})
        {
            if (block != nullptr)
            {
                Z_Free(block);
            }
        }
    }
    for (void *block :
         {static_cast<void *>(textures), static_cast<void *>(textures_hashtable),
          static_cast<void *>(texturewidth), static_cast<void *>(texturewidthmask),
          static_cast<void *>(textureheight), static_cast<void *>(texturecolumnlump),
          static_cast<void *>(texturecolumnofs), static_cast<void *>(texturecolumnofs2),
          static_cast<void *>(texturecompositesize), static_cast<void *>(texturecomposite),
          static_cast<void *>(texturecomposite2), static_cast<void *>(texturebrightmap),
          static_cast<void *>(texturetranslation), static_cast<void *>(flattranslation),
          static_cast<void *>(flat_hash), static_cast<void *>(spritewidth),
          static_cast<void *>(spriteoffset), static_cast<void *>(spritetopoffset),
          static_cast<void *>(translationtables)})
    {
        if (block != nullptr)
        {
            Z_Free(block);
        }
    }
    numtextures = 0;
    textures = nullptr;
    textures_hashtable = nullptr;
    texturewidth = nullptr;
    texturewidthmask = nullptr;
    textureheight = nullptr;
    texturecolumnlump = nullptr;
    texturecolumnofs = nullptr;
    texturecolumnofs2 = nullptr;
    texturecompositesize = nullptr;
    texturecomposite = nullptr;
    texturecomposite2 = nullptr;
    texturebrightmap = nullptr;
    texturetranslation = nullptr;
    firstflat = lastflat = numflats = 0;
    flattranslation = nullptr;
    flat_hash = nullptr;
    hash_size = 0;
    firstspritelump = lastspritelump = numspritelumps = 0;
    spritecheck.clear();
    spritewidth = spriteoffset = spritetopoffset = nullptr;
    translationtables = nullptr;
    skyflatnum = 0;
    skytexture = -1;
    R_ShutdownLight();
}

// ---- Level precache ----

void R_PrecacheLevel()
{
    if (!precache || demoplayback)
    {
        return;
    }
    const int32_t marks_size = std::max({numflats, numtextures, numsprites, 1});
    uint8_t *present = static_cast<uint8_t *>(calloc(static_cast<size_t>(marks_size), 1));
    if (present == nullptr)
    {
        I_Error("R_PrecacheLevel: out of memory");
    }

    // Flats.
    for (int32_t i = 0; i < numsectors; ++i)
    {
        for (const int pic : {sectors[i].floor_pic, sectors[i].ceiling_pic})
        {
            if (pic >= 0 && pic < numflats)
            {
                present[pic] = 1;
            }
        }
    }
    for (int32_t i = 0; i < numflats; ++i)
    {
        if (present[i])
        {
            W_CacheLumpNum(firstflat + i, PU_CACHE);
            // A short flat is named as it is read in.
            R_CheckFlat(firstflat + i);
        }
    }

    // Wall textures, with every frame of an animation one of them shows.
    memset(present, 0, static_cast<size_t>(marks_size));
    auto mark = [&](int texture) {
        if (texture >= 0 && texture < numtextures)
        {
            present[texture] = 1;
        }
    };
    for (int32_t i = 0; i < numsides; ++i)
    {
        mark(sides[i].top_texture);
        mark(sides[i].mid_texture);
        mark(sides[i].bottom_texture);
    }
    mark(skytexture);
    for (const anim_t *anim = anims; anim != nullptr && anim < lastanim; ++anim)
    {
        if (!anim->is_texture || anim->num_pics < 2 || anim->base_pic < 0 ||
            anim->base_pic >= numtextures)
        {
            continue;
        }
        const int32_t last = std::min(anim->base_pic + anim->num_pics, numtextures);
        bool any = false;
        for (int32_t t = anim->base_pic; t < last; ++t)
        {
            any = any || present[t] != 0;
        }
        if (any)
        {
            for (int32_t t = anim->base_pic; t < last; ++t)
            {
                present[t] = 1;
            }
        }
    }
    for (int32_t i = 0; i < numtextures; ++i)
    {
        if (!present[i])
        {
            continue;
        }
        if (texturecomposite[i] == nullptr || texturecomposite2[i] == nullptr)
        {
            R_GenerateComposite(i);
        }
        const texture_t *texture = textures[i];
        for (int p = 0; p < texture->patchcount; ++p)
        {
            if (texture->patches[p].patch >= 0)
            {
                W_CacheLumpNum(texture->patches[p].patch, PU_CACHE);
            }
        }
    }

    // Sprites of the map objects.
    memset(present, 0, static_cast<size_t>(marks_size));
    for (thinker_t *th = thinkercap.next; th != nullptr && th != &thinkercap; th = th->next)
    {
        if (th->think_fn == P_MobjThinker)
        {
            const int32_t sprite = reinterpret_cast<mobj_t *>(th)->sprite;
            if (sprite >= 0 && sprite < numsprites)
            {
                present[sprite] = 1;
            }
        }
    }
    for (int32_t i = 0; i < numsprites && sprites != nullptr; ++i)
    {
        if (!present[i])
        {
            continue;
        }
        for (int32_t f = 0; f < sprites[i].numframes; ++f)
        {
            const spriteframe_t &frame = sprites[i].spriteframes[f];
            for (int r = 0; r < 8; ++r)
            {
                const int lump = firstspritelump + frame.lump[r];
                if (frame.lump[r] >= 0 && lump <= lastspritelump)
                {
                    // Checked as it is read in: a damaged one is named now.
                    R_CacheSpritePatch(frame.lump[r], PU_CACHE);
                }
            }
        }
    }
    free(present);
}
