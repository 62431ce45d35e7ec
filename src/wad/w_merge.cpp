// Merging add-on flats and sprite frames into the main sections.
// Depends on: w_wad (the directory and adding files), z_zone (cached data),
// i_system (fatal errors).

#include "w_merge.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

#include "i_system.h"
#include "w_wad.h"
#include "z_zone.h"

// A run of consecutive directory entries.
struct lumplist_t
{
    lumpinfo_t **lumps;
    int32_t numlumps;
};

// The lumps of one sprite frame, one per viewing direction.
struct sprite_frame_t
{
    char sprname[4];
    char frame;
    lumpinfo_t *angle_lumps[8];
};

static lumplist_t iwad;
static lumplist_t pwad;
static lumplist_t iwad_flats;
static lumplist_t iwad_sprites;
static lumplist_t pwad_flats;
static lumplist_t pwad_sprites;

static sprite_frame_t *sprite_frames = nullptr;
static int32_t num_sprite_frames = 0;
static int32_t sprite_frames_alloced = 0;

static bool NamesMatch(const char *a, const char *b)
{
    return strncasecmp(a, b, 8) == 0;
}

static int32_t FindInList(const lumplist_t *list, const char *name)
{
    for (int32_t i = 0; i < list->numlumps; ++i)
    {
        if (NamesMatch(list->lumps[i]->name, name))
        {
            return i;
        }
    }
    return -1;
}

// The lumps strictly between the first start and end markers of src (the
// alternative names when the first ones are absent); false, with an empty
// list, when there is no such section.
static bool SetupList(lumplist_t *list, const lumplist_t *src, const char *start_name,
                      const char *end_name, const char *start_name2, const char *end_name2)
{
    list->lumps = nullptr;
    list->numlumps = 0;

    int32_t start = FindInList(src, start_name);
    if (start < 0 && start_name2 != nullptr)
    {
        start = FindInList(src, start_name2);
    }
    int32_t end = FindInList(src, end_name);
    if (end < 0 && end_name2 != nullptr)
    {
        end = FindInList(src, end_name2);
    }
    if (start < 0 || end < 0 || start >= end)
    {
        return false;
    }
    list->lumps = src->lumps + start + 1;
    list->numlumps = end - start - 1;
    return true;
}

static void SetupLists()
{
    if (!SetupList(&iwad_flats, &iwad, "F_START", "F_END", nullptr, nullptr))
    {
        I_Error("Flats section not found in IWAD");
    }
    if (!SetupList(&iwad_sprites, &iwad, "S_START", "S_END", nullptr, nullptr))
    {
        I_Error("Sprites section not found in IWAD");
    }
    SetupList(&pwad_flats, &pwad, "F_START", "F_END", "FF_START", "FF_END");
    SetupList(&pwad_sprites, &pwad, "S_START", "S_END", "SS_START", "SS_END");
}

// Adds the file and sets up the lists over the lumps before it and its own.
static wad_file_t *AddAndSetup(const char *path)
{
    const int32_t old_numlumps = numlumps;
    wad_file_t *file = W_AddFile(path);
    if (file == nullptr)
    {
        return nullptr;
    }
    iwad.lumps = lumpinfo;
    iwad.numlumps = old_numlumps;
    pwad.lumps = lumpinfo + old_numlumps;
    pwad.numlumps = numlumps - old_numlumps;
    SetupLists();
    return file;
}

// Four characters of sprite name, a frame and a rotation digit, optionally
// a second frame and rotation. Rotation '9' names no direction (there are
// eight, 1 to 8, and 0 for all), so such a lump is left out of the frame
// table and always kept as it is.
static bool ValidSpriteName(const char *name)
{
    auto rotation = [](char c) { return c >= '0' && c <= '8'; };
    for (int i = 0; i < 5; ++i)
    {
        if (name[i] == '\0')
        {
            return false;
        }
    }
    if (!rotation(name[5]))
    {
        return false;
    }
    return name[6] == '\0' || rotation(name[7]);
}

static sprite_frame_t *FindSpriteFrame(const char *name, char frame)
{
    for (int32_t i = 0; i < num_sprite_frames; ++i)
    {
        sprite_frame_t *cur = &sprite_frames[i];
        if (strncasecmp(cur->sprname, name, 4) == 0 && cur->frame == frame)
        {
            return cur;
        }
    }

    if (num_sprite_frames >= sprite_frames_alloced)
    {
        int32_t new_alloced = sprite_frames_alloced == 0 ? 128 : sprite_frames_alloced * 2;
        sprite_frames = static_cast<sprite_frame_t *>(
            I_Realloc(sprite_frames, sizeof(sprite_frame_t) * static_cast<size_t>(new_alloced)));
        sprite_frames_alloced = new_alloced;
    }
    sprite_frame_t *result = &sprite_frames[num_sprite_frames++];
    memcpy(result->sprname, name, 4);
    result->frame = frame;
    for (lumpinfo_t *&slot : result->angle_lumps)
    {
        slot = nullptr;
    }
    return result;
}

static void SetFrameSlots(lumpinfo_t *lump, char frame, char rotation)
{
    sprite_frame_t *entry = FindSpriteFrame(lump->name, frame);
    if (rotation == '0')
    {
        for (lumpinfo_t *&slot : entry->angle_lumps)
        {
            slot = lump;
        }
    }
    else
    {
        entry->angle_lumps[rotation - '1'] = lump;
    }
}

static void AddSpriteLump(lumpinfo_t *lump)
{
    if (!ValidSpriteName(lump->name))
    {
        return;
    }
    SetFrameSlots(lump, lump->name[4], lump->name[5]);
    if (lump->name[6] != '\0')
    {
        SetFrameSlots(lump, lump->name[6], lump->name[7]);
    }
}

static bool FrameHolds(const lumpinfo_t *lump, char frame, char rotation)
{
    const sprite_frame_t *entry = FindSpriteFrame(lump->name, frame);
    if (rotation == '0')
    {
        for (const lumpinfo_t *slot : entry->angle_lumps)
        {
            if (slot == lump)
            {
                return true;
            }
        }
        return false;
    }
    return entry->angle_lumps[rotation - '1'] == lump;
}

static bool SpriteLumpNeeded(const lumpinfo_t *lump)
{
    if (!ValidSpriteName(lump->name))
    {
        return true;
    }
    if (FrameHolds(lump, lump->name[4], lump->name[5]))
    {
        return true;
    }
    return lump->name[6] != '\0' && FrameHolds(lump, lump->name[6], lump->name[7]);
}

void W_MergeFile(const char *path)
{
    wad_file_t *file = AddAndSetup(path);
    if (file == nullptr)
    {
        return;
    }

    num_sprite_frames = 0;
    for (int32_t i = 0; i < iwad_sprites.numlumps; ++i)
    {
        AddSpriteLump(iwad_sprites.lumps[i]);
    }
    for (int32_t i = 0; i < pwad_sprites.numlumps; ++i)
    {
        AddSpriteLump(pwad_sprites.lumps[i]);
    }

    // Grown as it goes: a main directory with more than one flat or sprite
    // section receives the add-on's lumps at the end of each of them.
    std::vector<lumpinfo_t *> merged;
    merged.reserve(static_cast<size_t>(numlumps));

    enum
    {
        STATE_NORMAL,
        STATE_FLATS,
        STATE_SPRITES,
    } state = STATE_NORMAL;

    for (int32_t i = 0; i < iwad.numlumps; ++i)
    {
        lumpinfo_t *lump = iwad.lumps[i];
        switch (state)
        {
        case STATE_NORMAL:
            if (NamesMatch(lump->name, "F_START"))
            {
                state = STATE_FLATS;
            }
            else if (NamesMatch(lump->name, "S_START"))
            {
                state = STATE_SPRITES;
            }
            merged.push_back(lump);
            break;

        case STATE_FLATS:
            if (NamesMatch(lump->name, "F_END"))
            {
                merged.insert(merged.end(), pwad_flats.lumps,
                              pwad_flats.lumps + pwad_flats.numlumps);
                merged.push_back(lump);
                state = STATE_NORMAL;
            }
            else if (FindInList(&pwad_flats, lump->name) < 0)
            {
                merged.push_back(lump);
            }
            break;

        case STATE_SPRITES:
            if (NamesMatch(lump->name, "S_END"))
            {
                for (int32_t j = 0; j < pwad_sprites.numlumps; ++j)
                {
                    if (SpriteLumpNeeded(pwad_sprites.lumps[j]))
                    {
                        merged.push_back(pwad_sprites.lumps[j]);
                    }
                }
                merged.push_back(lump);
                state = STATE_NORMAL;
            }
            else if (SpriteLumpNeeded(lump))
            {
                merged.push_back(lump);
            }
            break;
        }
    }
    const size_t main_part = merged.size();

    state = STATE_NORMAL;
    for (int32_t i = 0; i < pwad.numlumps; ++i)
    {
        lumpinfo_t *lump = pwad.lumps[i];
        switch (state)
        {
        case STATE_NORMAL:
            if (NamesMatch(lump->name, "F_START") || NamesMatch(lump->name, "FF_START"))
            {
                state = STATE_FLATS;
            }
            else if (NamesMatch(lump->name, "S_START") || NamesMatch(lump->name, "SS_START"))
            {
                state = STATE_SPRITES;
            }
            else
            {
                merged.push_back(lump);
            }
            break;

        case STATE_FLATS:
            if (NamesMatch(lump->name, "FF_END") || NamesMatch(lump->name, "F_END"))
            {
                state = STATE_NORMAL;
            }
            break;

        case STATE_SPRITES:
            if (NamesMatch(lump->name, "SS_END") || NamesMatch(lump->name, "S_END"))
            {
                state = STATE_NORMAL;
            }
            break;
        }
    }

    if (merged.size() > static_cast<size_t>(INT32_MAX))
    {
        I_Error("W_MergeFile: too many lumps after merging %s", path);
    }
    lumpinfo_t **new_lumpinfo = static_cast<lumpinfo_t **>(
        I_Realloc(nullptr, (merged.size() + 1) * sizeof(lumpinfo_t *)));
    memcpy(new_lumpinfo, merged.data(), merged.size() * sizeof(lumpinfo_t *));
    free(lumpinfo);
    lumpinfo = new_lumpinfo;
    numlumps = static_cast<int32_t>(merged.size());

    // A reload replaces the lumps from reloadlump on; for a merged file
    // those are the lumps after the main part.
    if (reloadhandle == file)
    {
        reloadlump = static_cast<lumpindex_t>(main_part);
    }
}

// The NWT modes drop the file's own entries, so there is nothing for a
// reload to replace; a '~' on such a file is ignored.
static void DropReloadMark(const char *caller, wad_file_t *file)
{
    if (reloadhandle != file)
    {
        return;
    }
    fprintf(stderr, "%s: %s cannot be reloaded; its '~' is ignored\n", caller, file->path);
    free(reloadname);
    reloadname = nullptr;
    reloadlump = -1;
    reloadhandle = nullptr;
    reloadlumps = nullptr;
}

// Lets every lump of list read the first add-on lump of the same name.
static void NWTAddLumps(const lumplist_t *list)
{
    for (int32_t i = 0; i < list->numlumps; ++i)
    {
        int32_t j = FindInList(&pwad, list->lumps[i]->name);
        if (j < 0)
        {
            continue;
        }
        lumpinfo_t *target = list->lumps[i];
        if (target->cache != nullptr)
        {
            Z_Free(target->cache);
        }
        *target = *pwad.lumps[j];
        // A cached block belongs to the add-on record's slot, not this one.
        target->cache = nullptr;
        target->png_size = 0;
    }
}

void W_NWTMergeSections(const char *path, bool flats, bool sprites)
{
    const int32_t old_numlumps = numlumps;
    wad_file_t *file = AddAndSetup(path);
    if (file == nullptr)
    {
        return;
    }
    DropReloadMark("W_NWTMergeSections", file);
    if (flats)
    {
        NWTAddLumps(&iwad_flats);
    }
    if (sprites)
    {
        NWTAddLumps(&iwad_sprites);
    }
    numlumps = old_numlumps;
}

void W_NWTMaskSprites(const char *path)
{
    const int32_t old_numlumps = numlumps;
    wad_file_t *file = AddAndSetup(path);
    if (file == nullptr)
    {
        return;
    }
    DropReloadMark("W_NWTMaskSprites", file);
    for (int32_t i = 0; i < iwad_sprites.numlumps; ++i)
    {
        if (FindInList(&pwad, iwad_sprites.lumps[i]->name) >= 0)
        {
            memset(iwad_sprites.lumps[i]->name, 0, 8);
        }
    }
    numlumps = old_numlumps;
    W_DropAddedFile(file);
}
