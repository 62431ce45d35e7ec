// Mirel hub saves: the save stream and its primitives, the game file, the
// map file with every segment, slot copies, and the in-memory rewind
// images. Numbers read back are checked before they index a table or size
// an allocation; a damaged file ends with a message naming what was wrong.
// Depends on: the world records and level set-up, the actor and player
// records, the thinker list, movers, lights, scripts, the automap state,
// the game flow, the save folder, the lump directory, zone memory.

#include "sv_save.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <cstdarg>
#include <map>
#include <memory>
#include <strings.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

#include "am_lines.h"
#include "am_map.h"
#include "d_args.h"
#include "d_display.h"
#include "d_main.h"
#include "d_player.h"
#include "d_savedir.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_hub.h"
#include "i_system.h"
#include "info.h"
#include "m_misc.h"
#include "m_random.h"
#include "p_acs.h"
#include "m_atomic.h"
#include "mn_menu.h"
#include "p_anim.h"
#include "p_lights.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_movers.h"
#include "p_pspr.h"
#include "p_setup.h"
#include "p_tick.h"
#include "p_world.h"
#include "po_man.h"
#include "po_move.h"
#include "r_data.h"
#include "r_main.h"
#include "r_geom.h"
#include "sb_bar.h"
#include "sn_sonix.h"
#include "sv_identity.h"
#include "w_file.h"
#include "w_wad.h"
#include "z_zone.h"

const char SAVE_VERSION_TEXT[SAVE_VERSION_LENGTH] = "MLS Ver 2.37";

targetplayer_t TargetPlayerAddrs[MAX_TARGET_PLAYERS];
int32_t TargetPlayerCount;
void (*SV_SlotStepHook)(int step);


// ---- The stream ----

namespace
{

enum streamkind_t
{
    STREAM_NONE,
    STREAM_FILE_WRITE,
    STREAM_FILE_READ,
    STREAM_MEM_WRITE,
    STREAM_MEM_READ,
};

streamkind_t stream_kind = STREAM_NONE;
// A file being written is built here and written whole when complete.
std::vector<uint8_t> file_out;

// The memory write buffer, kept between rewind saves.
uint8_t *mem_buffer;
size_t mem_capacity;
size_t mem_length;
size_t mem_size_hint;

// The read stream: a file's bytes or a rewind image.
const uint8_t *read_data;
size_t read_length;
size_t read_pos;

// Faults of what is being read. A file from the save folder may be damaged:
// its first fault is noted and reading goes on with zeros, so that the
// caller can refuse it whole and keep the game in progress. A rewind image
// is this process's own and a fault in it is fatal.
bool soft_faults;
std::string fault;

// Players' bodies are written with the map (game saves, key frames).
bool save_players;

// Map objects by number while a map is read; their count.
std::vector<mobj_t *> mobj_list;
// Map objects and their numbers while a map is written.
std::unordered_map<const mobj_t *, int32_t> mobj_numbers;
// Players' bodies while a map is written without them.
std::unordered_set<const mobj_t *> unsaved_bodies;

bool Precise()
{
    return stream_kind == STREAM_MEM_WRITE || stream_kind == STREAM_MEM_READ;
}

bool Failed()
{
    return !fault.empty();
}

}  // namespace

static void Fault(const char *format, ...) __attribute__((format(printf, 1, 2)));

static void Fault(const char *format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    if (!soft_faults)
    {
        I_Error("%s", text);
    }
    if (fault.empty())
    {
        fault = text;
    }
}

namespace
{

void OpenWrite()
{
    file_out.clear();
    stream_kind = STREAM_FILE_WRITE;
}

// Reads bytes as a file of the save folder: whole units, faults noted.
void OpenRead(const std::vector<uint8_t> &bytes)
{
    read_data = bytes.data();
    read_length = bytes.size();
    read_pos = 0;
    stream_kind = STREAM_FILE_READ;
    soft_faults = true;
    fault.clear();
}

void CloseStream()
{
    stream_kind = STREAM_NONE;
    read_data = nullptr;
    read_length = read_pos = 0;
    soft_faults = false;
}

// Room for length more bytes in the memory buffer; false when it cannot
// grow.
bool GrowMemory(size_t length)
{
    if (length <= mem_capacity - mem_length)
    {
        return true;
    }
    if (length > SIZE_MAX - mem_length)
    {
        return false;
    }
    const size_t need = mem_length + length;
    size_t capacity = mem_capacity != 0 ? mem_capacity : 131072;
    while (capacity < need)
    {
        capacity = capacity > SIZE_MAX / 2 ? need : capacity * 2;
    }
    uint8_t *grown = static_cast<uint8_t *>(realloc(mem_buffer, capacity));
    if (grown == nullptr)
    {
        return false;
    }
    mem_buffer = grown;
    mem_capacity = capacity;
    return true;
}

void WriteBytes(const void *data, size_t length, const char *who)
{
    if (stream_kind == STREAM_MEM_WRITE)
    {
        if (!GrowMemory(length))
        {
            I_Error("%s: failed to grow memory stream", who);
        }
        memcpy(mem_buffer + mem_length, data, length);
        mem_length += length;
    }
    else if (stream_kind == STREAM_FILE_WRITE)
    {
        const uint8_t *bytes = static_cast<const uint8_t *>(data);
        file_out.insert(file_out.end(), bytes, bytes + length);
    }
}

// Bytes the read stream still holds.
size_t Remaining()
{
    return stream_kind == STREAM_MEM_READ || stream_kind == STREAM_FILE_READ ? read_length - read_pos : 0;
}

}  // namespace

void SV_Write(const void *data, size_t length)
{
    WriteBytes(data, length, "SV_Write");
}

void SV_WriteByte(uint8_t value)
{
    WriteBytes(&value, 1, "SV_WriteByte");
}

void SV_WriteWord(uint16_t value)
{
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    WriteBytes(bytes, 2, "SV_WriteWord");
}

void SV_WriteLong(uint32_t value)
{
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i)
    {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    WriteBytes(bytes, 4, "SV_WriteLong");
}

void SV_WriteLongLong(uint64_t value)
{
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i)
    {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    WriteBytes(bytes, 8, "SV_WriteLongLong");
}

void SV_Read(void *buffer, size_t length)
{
    size_t got = 0;
    if (!Failed() && (stream_kind == STREAM_MEM_READ || stream_kind == STREAM_FILE_READ))
    {
        got = length < read_length - read_pos ? length : read_length - read_pos;
        if (got > 0)  // an empty file has no buffer at all
        {
            memcpy(buffer, read_data + read_pos, got);
            read_pos += got;
        }
    }
    if (got != length)
    {
        memset(static_cast<uint8_t *>(buffer) + got, 0, length - got);
        if (!Failed())
        {
            Fault("Incomplete read in SV_Read: Expected %d, got %d bytes", static_cast<int>(length),
                  static_cast<int>(got));
        }
    }
}

uint8_t SV_ReadByte()
{
    uint8_t value;
    SV_Read(&value, 1);
    return value;
}

uint16_t SV_ReadWord()
{
    uint8_t bytes[2];
    SV_Read(bytes, 2);
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

uint32_t SV_ReadLong()
{
    uint8_t bytes[4];
    SV_Read(bytes, 4);
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

static uint64_t SV_ReadLongLong()
{
    const uint64_t low = SV_ReadLong();
    const uint64_t high = SV_ReadLong();
    return low | (high << 32);
}

static int32_t ReadInt()
{
    return static_cast<int32_t>(SV_ReadLong());
}

static void WriteInt(int32_t value)
{
    SV_WriteLong(static_cast<uint32_t>(value));
}

static void AssertSegment(int32_t marker)
{
    if (ReadInt() != marker && !Failed())
    {
        Fault("Corrupt save game: Segment [%d] failed alignment check", marker);
    }
}

// A number read from a save that must lie in 0..limit-1.
static int32_t Checked(int32_t value, int32_t limit, const char *what)
{
    if (value < 0 || value >= limit)
    {
        Fault("Corrupt save game: %s %d out of range", what, value);
        return 0;
    }
    return value;
}


// A state of a weapon sprite (0: none) or of a map object: each runs its
// own kind of actions, which the other could not.
static int32_t CheckedState(int32_t value, bool weapon)
{
    const int32_t state = Checked(value, NUMSTATES, "state");
    if (state != S_NULL && P_IsWeaponState(state) != weapon)
    {
        Fault("Corrupt save game: state %d is not a %s state", state, weapon ? "weapon sprite" : "map object");
        return S_NULL;
    }
    return state;
}

// The tics left in a state: -1 stays forever, others count down to 0.
static int32_t CheckedTics(int32_t value, const char *what)
{
    if (value < -1)
    {
        Fault("Corrupt save game: %s %d out of range", what, value);
        return -1;
    }
    return value;
}

// A count of records of at least record_size bytes each that the rest of
// the stream must be able to hold.
static int32_t CheckedCount(int32_t count, size_t record_size, const char *what)
{
    if (count < 0)
    {
        Fault("Corrupt save game: %s count %d out of range", what, count);
        return 0;
    }
    // A stream too short for the records ends as a short read would,
    // before anything is allocated for them.
    const size_t remaining = Remaining();
    if (static_cast<size_t>(count) > remaining / record_size)
    {
        const uint64_t wanted = static_cast<uint64_t>(count) * record_size;
        if (!Failed())
        {
            Fault("Incomplete read in SV_Read: Expected %d, got %d bytes",
                  static_cast<int>(wanted > INT32_MAX ? INT32_MAX : wanted), static_cast<int>(remaining));
        }
        return 0;
    }
    return count;
}

// Heights and texture offsets: whole units in files, 16.16 in memory.
static void WriteFixed(fixed_t value)
{
    if (Precise())
    {
        WriteInt(value);
    }
    else
    {
        SV_WriteWord(static_cast<uint16_t>(static_cast<uint32_t>(value) >> 16));
    }
}

static fixed_t ReadFixed()
{
    if (Precise())
    {
        return ReadInt();
    }
    return static_cast<fixed_t>(static_cast<uint32_t>(SV_ReadWord()) << 16);
}

// ---- The live place ----

// The live and reborn slots belong to the process that plays them: they
// live in a folder of its own inside the save folder, "live-<pid>-XXXXXX",
// whose file "lock" the process holds locked (flock) while it runs, so
// that two games of one user never read or remove each other's hub. A
// folder whose lock is free (its process ended, however) is removed the
// first time a process uses that save folder, and a game that quits
// removes its own; the user's slots stay shared.

namespace
{

constexpr char LIVE_PREFIX[] = "live-";

struct liveplace_t
{
    std::string folder;  // with its final "/"
    int lock = -1;       // the locked file, -1 when the place could not be made
    pid_t owner = 0;
    std::string why;     // why the place could not be made, empty when it was
};
// By save folder: SavePath changes with the options.
std::map<std::string, liveplace_t> live_places;

std::string SaveFolder()
{
    return SavePath != nullptr ? SavePath : "";
}

// Removes a live folder's slot files, its lock and the folder; anything
// else in it stays, and so does the folder then.
void RemoveLiveFolder(const std::string &folder)
{
    DIR *dir = opendir(folder.c_str());
    if (dir != nullptr)
    {
        while (const dirent *entry = readdir(dir))
        {
            if (strncmp(entry->d_name, "mrl", 3) == 0)
            {
                const std::string path = folder + entry->d_name;
                struct stat info;
                if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
                {
                    unlink(path.c_str());
                }
            }
        }
        closedir(dir);
    }
    unlink((folder + "lock").c_str());
    rmdir(folder.c_str());
}

// The process that named a live folder, 0 when the name is not one.
long LiveFolderOwner(const char *name)
{
    if (strncmp(name, LIVE_PREFIX, sizeof(LIVE_PREFIX) - 1) != 0)
    {
        return 0;
    }
    char *end = nullptr;
    const long pid = strtol(name + sizeof(LIVE_PREFIX) - 1, &end, 10);
    return end != nullptr && *end == '-' && pid > 0 ? pid : 0;
}

// A live or reborn slot's file as builds that shared one live slot among
// all games named it in the save folder itself: mrl6.sav, mrl7.sav,
// mrl6NN.sav, mrl7NN.sav (a user slot's names never take these forms).
bool SharedLiveName(const char *name)
{
    if (strncmp(name, "mrl", 3) != 0 || (name[3] != '6' && name[3] != '7'))
    {
        return false;
    }
    const char *rest = name + 4;
    if (isdigit(static_cast<unsigned char>(rest[0])) && isdigit(static_cast<unsigned char>(rest[1])) &&
        !(rest[0] == '9' && rest[1] == '9'))
    {
        rest += 2;
    }
    return strcmp(rest, ".sav") == 0;
}

// Removes the live folders of base whose processes have ended: their lock
// can be taken, or (a process that ended before it made its lock) there
// is none and the process named is gone. The shared live files an older
// build left are removed too, as its next new game would have done.
void RemoveStaleLiveFolders(const std::string &base)
{
    DIR *dir = opendir(base.empty() ? "." : base.c_str());
    if (dir == nullptr)
    {
        return;
    }
    while (const dirent *entry = readdir(dir))
    {
        if (SharedLiveName(entry->d_name))
        {
            struct stat info;
            const std::string path = base + entry->d_name;
            if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            {
                unlink(path.c_str());
            }
            continue;
        }
        const long pid = LiveFolderOwner(entry->d_name);
        if (pid == 0)
        {
            continue;
        }
        const std::string folder = base + entry->d_name + "/";
        struct stat info;
        if (lstat((base + entry->d_name).c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        {
            continue;
        }
        const int fd = open((folder + "lock").c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
        {
            if (errno == ENOENT && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            {
                RemoveLiveFolder(folder);
            }
            continue;
        }
        // Held while the folder goes, so that its owner, were it starting
        // just now, finds its lock gone and makes another folder.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        {
            RemoveLiveFolder(folder);
        }
        close(fd);
    }
    closedir(dir);
}

void RemoveOwnLiveFolders()
{
    for (auto it = live_places.begin(); it != live_places.end();)
    {
        // A child of this process (a forked test) leaves its parent's.
        liveplace_t &place = it->second;
        if (place.lock >= 0 && place.owner == getpid())
        {
            RemoveLiveFolder(place.folder);
            close(place.lock);
            // Forgotten, so that a game that goes on after all (a test
            // that catches the exit) gets a new place rather than a
            // folder that is gone.
            it = live_places.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

liveplace_t MakeLivePlace(const std::string &base)
{
    liveplace_t place;
    place.owner = getpid();
    const std::string name = base + LIVE_PREFIX + std::to_string(static_cast<long>(place.owner));
    const std::string shown = base.empty() ? "the current folder" : base;
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        std::string folder = name + "-XXXXXX";
        if (mkdtemp(folder.data()) == nullptr)
        {
            place.why = "cannot create a folder in " + shown + ": " + strerror(errno);
            break;
        }
        folder += "/";
        const int fd = open((folder + "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
        {
            place.why = "cannot create a file in " + folder + ": " + strerror(errno);
            rmdir(folder.c_str());
            break;
        }
        struct stat info;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &info) == 0 && info.st_nlink > 0)
        {
            place.folder = folder;
            place.lock = fd;
            return place;
        }
        // Another process took this folder for a dead one's: start again.
        close(fd);
    }
    // No folder of its own (a save folder that takes no files): a place
    // that holds nothing, so the hub is kept in memory, with the warning
    // of the first file it does not take.
    place.folder = name + "-none/";
    return place;
}

}  // namespace

std::string SV_LiveFolder()
{
    const std::string base = SaveFolder();
    const auto found = live_places.find(base);
    if (found != live_places.end())
    {
        return found->second.folder;
    }
    static bool removal_registered = false;
    if (!removal_registered)
    {
        // A timing run ends through the fatal-error path: its place goes too.
        I_AtExit(RemoveOwnLiveFolders, true);
        removal_registered = true;
    }
    // Places whose save folder has gone (removed while the game ran) hold
    // nothing more: their locks are let go.
    for (auto it = live_places.begin(); it != live_places.end();)
    {
        struct stat info;
        if (it->second.lock >= 0 && it->second.owner == getpid() && stat(it->second.folder.c_str(), &info) != 0)
        {
            close(it->second.lock);
            it = live_places.erase(it);
        }
        else
        {
            ++it;
        }
    }
    RemoveStaleLiveFolders(base);
    return live_places.emplace(base, MakeLivePlace(base)).first->second.folder;
}

void SV_SaveFolderMoved(const std::string &from, const std::string &to)
{
    if (from == to)
    {
        return;
    }
    // The game in progress keeps its live place, now under the new folder;
    // a place made earlier for the new folder takes the old one's key.
    const auto old_place = live_places.find(from);
    if (old_place == live_places.end())
    {
        return;
    }
    liveplace_t moved = std::move(old_place->second);
    live_places.erase(old_place);
    const auto other = live_places.find(to);
    if (other != live_places.end())
    {
        live_places.emplace(from, std::move(other->second));
        other->second = std::move(moved);
    }
    else
    {
        live_places.emplace(to, std::move(moved));
    }
}

// ---- Files and slots ----

// The folder of a slot's files.
static std::string SlotFolder(int slot)
{
    return slot == SAVE_SLOT_LIVE || slot == SAVE_SLOT_REBORN ? SV_LiveFolder() : SaveFolder();
}

static std::string GameFileIn(const std::string &folder, int slot)
{
    return folder + "mrl" + std::to_string(slot) + ".sav";
}

static std::string MapFileIn(const std::string &folder, int slot, int map)
{
    char number[16];
    snprintf(number, sizeof(number), "%d%02d", slot, map);
    return folder + "mrl" + number + ".sav";
}

std::string SV_GameFileName(int slot)
{
    return GameFileIn(SlotFolder(slot), slot);
}

std::string SV_MapFileName(int slot, int map)
{
    return MapFileIn(SlotFolder(slot), slot, map);
}

// The folder a load of the slot reads: the save folder, or the folder of
// the other organize setting when only that one holds the slot's game file
// (a save made before the option changed). Its map files are read from
// the same folder.
static std::string FoundFolder(int slot)
{
    if (slot == SAVE_SLOT_LIVE || slot == SAVE_SLOT_REBORN)
    {
        return SV_LiveFolder();
    }
    const std::string folder = SaveFolder();
    const std::string name = "mrl" + std::to_string(slot) + ".sav";
    const std::string found = D_FindSaveFile(folder, SavePathOther, name);
    return found.substr(0, found.size() - name.size());
}

std::string SV_FoundGameFileName(int slot)
{
    return GameFileIn(FoundFolder(slot), slot);
}

// The path of a slot's file as a load reads it: map 0..98, or the game
// file.
static std::string FoundSlotFile(int slot, int map)
{
    const std::string folder = FoundFolder(slot);
    return map == SAVE_GAME_FILE ? GameFileIn(folder, slot) : MapFileIn(folder, slot, map);
}

namespace
{

// Files of the live and reborn slots that the save folder would not take
// (full, read-only, in the way), by path: present with their bytes, or
// absent although a file of that name is still on disk. The hub goes on
// from them, and they are written with the next save that succeeds.
struct heldfile_t
{
    bool present;
    std::vector<uint8_t> bytes;
};
std::map<std::string, heldfile_t> held_files;

bool Internal(int slot)
{
    return slot == SAVE_SLOT_LIVE || slot == SAVE_SLOT_REBORN;
}

}  // namespace

// The whole of a file of the save folder (or held in memory). False with
// the reason when it cannot be read; only regular files are read.
static bool LoadFile(const std::string &path, std::vector<uint8_t> *bytes, std::string *why)
{
    const auto held = held_files.find(path);
    if (held != held_files.end())
    {
        if (!held->second.present)
        {
            *why = strerror(ENOENT);
            return false;
        }
        *bytes = held->second.bytes;
        return true;
    }
    const char *reason = nullptr;
    FILE *f = M_OpenRegularFile(path.c_str(), &reason);
    if (f == nullptr)
    {
        *why = errno == EINVAL ? "not a regular file" : reason;
        return false;
    }
    bytes->clear();
    uint8_t chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof(chunk), f)) > 0)
    {
        bytes->insert(bytes->end(), chunk, chunk + got);
    }
    const bool failed = ferror(f) != 0;
    fclose(f);
    if (failed)
    {
        *why = "read error";
        return false;
    }
    return true;
}

static bool HasFile(const std::string &path)
{
    const auto held = held_files.find(path);
    if (held != held_files.end())
    {
        return held->second.present;
    }
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Removes a file; one that stays (a read-only folder) is held as absent.
static void RemoveFile(const std::string &path)
{
    held_files.erase(path);
    if (remove(path.c_str()) != 0 && errno != ENOENT)
    {
        held_files[path] = heldfile_t{false, {}};
    }
}

// Tells once per hub that the live game is kept in memory.
static bool warned_held;

// shown names the file in the warning, why the reason the folder gave
// (empty when it was not asked).
static void HoldFile(const std::string &path, const std::vector<uint8_t> &bytes, const std::string &shown,
                     const std::string &why = "")
{
    held_files[path] = heldfile_t{true, bytes};
    if (!warned_held)
    {
        warned_held = true;
        fprintf(stderr,
                "Warning: the save folder does not take %s%s; the game in progress is kept in memory and is lost "
                "when the program ends unless a save succeeds.\n",
                shown.c_str(), why.empty() ? "" : (" (" + why + ")").c_str());
    }
}

bool SV_ReadSlotFile(int slot, int map, std::vector<uint8_t> *bytes, std::string *why)
{
    return LoadFile(FoundSlotFile(slot, map), bytes, why);
}

bool SV_SlotHasMap(int slot, int map)
{
    return HasFile(SV_MapFileName(slot, map));
}

// The names in a folder ("" the current one); false when it cannot be
// listed.
static bool ListFolder(const std::string &folder, std::unordered_set<std::string> *names)
{
    DIR *dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
    {
        return false;
    }
    while (const dirent *entry = readdir(dir))
    {
        names->emplace(entry->d_name);
    }
    closedir(dir);
    return true;
}

void SV_ClearSlot(int slot)
{
    // A slot has 100 possible files and usually few of them exist: one
    // listing of their folder spares a failed removal for each absent one.
    const std::string game_file = SV_GameFileName(slot);
    const size_t slash = game_file.rfind('/');
    const size_t folder_length = slash == std::string::npos ? 0 : slash + 1;
    std::unordered_set<std::string> present;
    const bool listed = ListFolder(game_file.substr(0, folder_length), &present);
    const auto clear = [&](const std::string &path) {
        if (listed && present.count(path.substr(folder_length)) == 0)
        {
            held_files.erase(path);
            return;
        }
        RemoveFile(path);
    };
    for (int map = 0; map < SAVE_MAP_FILES; ++map)
    {
        clear(SV_MapFileName(slot, map));
    }
    clear(game_file);
    if (slot == SAVE_SLOT_LIVE)
    {
        warned_held = false;
    }
}

namespace
{

// The files of one slot in memory: map files by map (absent: not there)
// and the game file.
struct slotfiles_t
{
    std::vector<uint8_t> game;
    std::vector<bool> has_map = std::vector<bool>(SAVE_MAP_FILES, false);
    std::vector<std::vector<uint8_t>> maps = std::vector<std::vector<uint8_t>>(SAVE_MAP_FILES);
};

}  // namespace

// Reads every file of a slot; false with the reason naming the file when
// the game file or a map file present cannot be read.
static bool ReadSlot(int slot, slotfiles_t *files, std::string *why)
{
    const std::string folder = FoundFolder(slot);
    std::string reason;
    for (int map = 0; map < SAVE_MAP_FILES; ++map)
    {
        const std::string path = MapFileIn(folder, slot, map);
        if (!HasFile(path))
        {
            continue;
        }
        if (!LoadFile(path, &files->maps[static_cast<size_t>(map)], &reason))
        {
            *why = path + ": " + reason;
            return false;
        }
        files->has_map[static_cast<size_t>(map)] = true;
    }
    const std::string game = GameFileIn(folder, slot);
    if (!LoadFile(game, &files->game, &reason))
    {
        *why = game + ": " + reason;
        return false;
    }
    return true;
}

// The live place that path lies in when that place could not be made.
static const liveplace_t *UnmadePlace(const std::string &path)
{
    for (const auto &[base, place] : live_places)
    {
        if (!place.why.empty() && path.rfind(place.folder, 0) == 0)
        {
            return &place;
        }
    }
    return nullptr;
}

// Says once why the game in progress has no folder of its own.
static void TellUnmade(const liveplace_t *unmade)
{
    if (!warned_held)
    {
        fprintf(stderr, "SV_SaveMap: could not keep the game in progress in the save folder: %s\n",
                unmade->why.c_str());
    }
}

// Makes slot `to` hold exactly the files given, marked as one save (the
// live slot, rewritten file by file by hub travel, unmarked). Every file is
// written to a temporary name first; only when all are complete are they
// renamed into place, the game file last, and the map files the new set
// lacks removed. A failure while writing leaves the old slot whole; a kill
// between two renames leaves files of two saves, which the identity tells
// apart when the slot is loaded.
// The live and reborn slots keep in memory what the folder does not take;
// a user slot that cannot be written keeps its old save and gives false,
// with the file and the reason in *why for the caller's one line.
static bool WriteSlot(int to, slotfiles_t *files, std::string *why = nullptr)
{
    // The file the folder did not take and its reason.
    std::string failed_path;
    std::string reason;
    saveid_t id;
    if (to != SAVE_SLOT_LIVE)
    {
        id.id = SV_NewSaveIdentity();
    }
    for (int map = 0; map < SAVE_MAP_FILES; ++map)
    {
        if (files->has_map[static_cast<size_t>(map)])
        {
            id.maps[map / 8] = static_cast<uint8_t>(id.maps[map / 8] | (1u << (map % 8)));
            SV_SetMapSaveIdentity(&files->maps[static_cast<size_t>(map)], to != SAVE_SLOT_LIVE ? &id.id : nullptr);
        }
    }
    SV_SetGameSaveIdentity(&files->game, to != SAVE_SLOT_LIVE ? &id : nullptr);

    struct pending_t
    {
        std::string path;
        const std::vector<uint8_t> *bytes;
        std::unique_ptr<atomic_file_t> file;
    };
    std::vector<pending_t> pending;
    for (int map = 0; map < SAVE_MAP_FILES; ++map)
    {
        if (files->has_map[static_cast<size_t>(map)])
        {
            pending.push_back({SV_MapFileName(to, map), &files->maps[static_cast<size_t>(map)], nullptr});
        }
    }
    pending.push_back({SV_GameFileName(to), &files->game, nullptr});

    // The live and reborn slots without a folder of their own are held.
    const liveplace_t *unmade = Internal(to) ? UnmadePlace(SV_GameFileName(to)) : nullptr;
    bool written = unmade == nullptr;
    for (pending_t &p : pending)
    {
        if (!written)
        {
            break;
        }
        p.file = std::make_unique<atomic_file_t>();
        p.file->quiet = true;
        if (!M_AtomicOpen(p.file.get(), p.path.c_str(), "SV_SaveGame"))
        {
            reason = p.file->why;
            failed_path = p.path;
            written = false;
            break;
        }
        const std::vector<uint8_t> &bytes = *p.bytes;
        errno = 0;
        if ((!bytes.empty() && fwrite(bytes.data(), 1, bytes.size(), p.file->stream) != bytes.size()) ||
            fflush(p.file->stream) != 0)
        {
            reason = std::string("writing failed: ") + strerror(errno != 0 ? errno : EIO);
            failed_path = p.path;
            written = false;
            break;
        }
    }
    int step = 0;
    for (pending_t &p : pending)
    {
        if (!written)
        {
            break;
        }
        if (!M_AtomicCommit(p.file.get()))
        {
            reason = p.file->why;
            failed_path = p.path;
            written = false;
            break;
        }
        held_files.erase(p.path);
        if (SV_SlotStepHook != nullptr)
        {
            SV_SlotStepHook(++step);
        }
    }
    // A temporary not committed goes with its record.
    pending_t *game = &pending.back();
    if (written)
    {
        for (int map = 0; map < SAVE_MAP_FILES; ++map)
        {
            const std::string path = SV_MapFileName(to, map);
            if (!files->has_map[static_cast<size_t>(map)] && HasFile(path))
            {
                RemoveFile(path);
                if (SV_SlotStepHook != nullptr)
                {
                    SV_SlotStepHook(++step);
                }
            }
        }
        return true;
    }
    if (!Internal(to))
    {
        if (why != nullptr)
        {
            *why = "could not write " + failed_path + ": " + reason;
        }
        return false;
    }
    if (unmade != nullptr)
    {
        TellUnmade(unmade);
    }
    const std::string shown = unmade != nullptr ? "the game in progress" : failed_path;
    for (int map = 0; map < SAVE_MAP_FILES; ++map)
    {
        const std::string path = SV_MapFileName(to, map);
        if (files->has_map[static_cast<size_t>(map)])
        {
            HoldFile(path, files->maps[static_cast<size_t>(map)], shown, reason);
        }
        else if (HasFile(path))
        {
            RemoveFile(path);
            if (HasFile(path))
            {
                held_files[path] = heldfile_t{false, {}};
            }
        }
    }
    HoldFile(game->path, files->game, shown, reason);
    return true;
}

// Writes one file of the live or reborn slot; what the folder does not
// take is held in memory.
static void StoreInternal(const std::string &path, const std::vector<uint8_t> &bytes)
{
    // No folder of its own to write to: the reason it could not be made is
    // told once, instead of a failure in a folder that does not exist.
    if (const liveplace_t *unmade = UnmadePlace(path))
    {
        TellUnmade(unmade);
        HoldFile(path, bytes, "the game in progress");
        return;
    }
    // A failure is told once, in the warning that the game is held.
    atomic_file_t file;
    file.quiet = true;
    if (M_AtomicOpen(&file, path.c_str(), "SV_SaveMap"))
    {
        errno = 0;
        if (bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), file.stream) == bytes.size())
        {
            if (M_AtomicCommit(&file))
            {
                held_files.erase(path);
                return;
            }
        }
        else
        {
            file.why = std::string("writing failed: ") + strerror(errno != 0 ? errno : EIO);
            M_AtomicDiscard(&file);
        }
    }
    HoldFile(path, bytes, path, file.why);
}

bool CopySaveSlot(int from, int to)
{
    slotfiles_t files;
    std::string why;
    if (!ReadSlot(from, &files, &why))
    {
        fprintf(stderr, "Could not copy save slot %d: %s\n", from, why.c_str());
        return false;
    }
    return WriteSlot(to, &files);
}

bool SV_RebornSlotAvailable()
{
    return HasFile(SV_GameFileName(SAVE_SLOT_REBORN));
}

static const char *BaseName(const char *path)
{
    const char *slash = strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

const char *SV_GetMapWadName(int map, char mapname[9])
{
    snprintf(mapname, 9, "MAP%02d", map);
    const lumpindex_t lump = W_CheckNumForName(mapname);
    if (lump < 0 || lumpinfo[lump]->wad_file == nullptr || lumpinfo[lump]->wad_file->path == nullptr)
    {
        return nullptr;
    }
    const wad_file_t *file = lumpinfo[lump]->wad_file;
    // The map of the main data file counts as the expansion's when that is
    // loaded as well.
    if (numlumps > 0 && file == lumpinfo[0]->wad_file)
    {
        for (int i = 0; i < numlumps; ++i)
        {
            const wad_file_t *other = lumpinfo[i]->wad_file;
            if (other != nullptr && other->path != nullptr && strcasecmp(BaseName(other->path), "qorvn.wad") == 0)
            {
                return "qorvn.wad";
            }
        }
    }
    return BaseName(file->path);
}

// The data-file name of the current map as the game file stores it.
static void CurrentWadName(char name[SAVE_WADNAME_LENGTH])
{
    memset(name, 0, SAVE_WADNAME_LENGTH);
    char mapname[9];
    const char *wad = SV_GetMapWadName(gamemap, mapname);
    if (wad != nullptr)
    {
        snprintf(name, SAVE_WADNAME_LENGTH, "%s", wad);
    }
}

// True when a stored data-file name fits the data files loaded now.
static bool WadNameMatches(int map, const char *stored)
{
    char mapname[9];
    const char *current = SV_GetMapWadName(map, mapname);
    if (current == nullptr)
    {
        return false;
    }
    return stored[0] == '\0' || strcasecmp(stored, current) == 0;
}

// ---- Object references ----

static int32_t MobjNumber(const mobj_t *mobj)
{
    if (mobj == nullptr)
    {
        return -1;
    }
    // Looked up, never read: a slot that a state's action used for a
    // number holds no object.
    const auto found = mobj_numbers.find(mobj);
    if (found != mobj_numbers.end())
    {
        return found->second;
    }
    return unsaved_bodies.count(mobj) != 0 ? -2 : -1;
}

static void AddTargetPlayer(mobj_t **mobj, intptr_t *slot)
{
    if (TargetPlayerCount >= MAX_TARGET_PLAYERS)
    {
        Fault("RestoreMobj: exceeded MAX_TARGET_PLAYERS");
        return;
    }
    TargetPlayerAddrs[TargetPlayerCount].mobj = mobj;
    TargetPlayerAddrs[TargetPlayerCount].slot = slot;
    ++TargetPlayerCount;
}

void SV_FreeTargetPlayers()
{
    TargetPlayerCount = 0;
}

// A stored reference into a pointer field.
static void ResolveMobj(int32_t number, mobj_t **field)
{
    *field = nullptr;
    if (number == -2)
    {
        AddTargetPlayer(field, nullptr);
    }
    else if (number >= 0 && static_cast<size_t>(number) < mobj_list.size())
    {
        *field = mobj_list[static_cast<size_t>(number)];
    }
}

static void ResolveSlot(int32_t number, intptr_t *slot)
{
    *slot = 0;
    if (number == -2)
    {
        AddTargetPlayer(nullptr, slot);
    }
    else if (number >= 0 && static_cast<size_t>(number) < mobj_list.size())
    {
        *slot = MobjSpecial(mobj_list[static_cast<size_t>(number)]);
    }
}

// ---- World ----

static void ArchiveWorld()
{
    WriteInt(ASEG_WORLD);
    for (int i = 0; i < numsectors; ++i)
    {
        const sector_t *sec = &sectors[i];
        WriteFixed(sec->floorheight);
        WriteFixed(sec->ceilingheight);
        SV_WriteWord(static_cast<uint16_t>(sec->floorpic));
        SV_WriteWord(static_cast<uint16_t>(sec->ceilingpic));
        SV_WriteWord(static_cast<uint16_t>(sec->lightlevel));
        SV_WriteWord(sec->special);
        SV_WriteWord(static_cast<uint16_t>(sec->tag));
        SV_WriteWord(static_cast<uint16_t>(sec->seqType));
    }
    for (int i = 0; i < numlines; ++i)
    {
        const line_t *line = &lines[i];
        SV_WriteWord(line->flags);
        SV_WriteByte(line->special);
        for (uint8_t arg : line->args)
        {
            SV_WriteByte(arg);
        }
        for (uint16_t sidenum : line->sidenum)
        {
            if (sidenum == NO_SIDE_NUM)
            {
                continue;
            }
            // The scroller's offsets: the drawn ones run ahead of them
            // between tics at an uncapped frame rate.
            const side_t *side = &sides[sidenum];
            WriteFixed(side->scrollx);
            WriteFixed(side->scrolly);
            SV_WriteWord(static_cast<uint16_t>(side->toptexture));
            SV_WriteWord(static_cast<uint16_t>(side->bottomtexture));
            SV_WriteWord(static_cast<uint16_t>(side->midtexture));
        }
    }
}

static void UnarchiveWorld()
{
    AssertSegment(ASEG_WORLD);
    for (int i = 0; i < numsectors; ++i)
    {
        sector_t *sec = &sectors[i];
        sec->floorheight = ReadFixed();
        sec->ceilingheight = ReadFixed();
        sec->floorpic = static_cast<int16_t>(Checked(SV_ReadWord(), numflats, "flat"));
        sec->ceilingpic = static_cast<int16_t>(Checked(SV_ReadWord(), numflats, "flat"));
        sec->lightlevel = static_cast<int16_t>(SV_ReadWord());
        sec->special = SV_ReadWord();
        sec->tag = static_cast<int16_t>(SV_ReadWord());
        sec->seqType = static_cast<int16_t>(SV_ReadWord());
        sec->soundtarget = nullptr;
        sec->specialdata = nullptr;
        // The drawn heights start from the restored ones.
        sec->oldfloorheight = sec->interpfloorheight = sec->floorheight;
        sec->oldceilingheight = sec->interpceilingheight = sec->ceilingheight;
        sec->oldgametic = -1;
    }
    for (int i = 0; i < numlines; ++i)
    {
        line_t *line = &lines[i];
        line->flags = SV_ReadWord();
        line->special = SV_ReadByte();
        for (uint8_t &arg : line->args)
        {
            arg = SV_ReadByte();
        }
        for (uint16_t sidenum : line->sidenum)
        {
            if (sidenum == NO_SIDE_NUM)
            {
                continue;
            }
            side_t *side = &sides[sidenum];
            // A scrolling wall goes on from the restored offsets.
            side->textureoffset = side->scrollx = ReadFixed();
            side->rowoffset = side->scrolly = ReadFixed();
            side->toptexture = static_cast<int16_t>(Checked(SV_ReadWord(), numtextures, "texture"));
            side->bottomtexture = static_cast<int16_t>(Checked(SV_ReadWord(), numtextures, "texture"));
            side->midtexture = static_cast<int16_t>(Checked(SV_ReadWord(), numtextures, "texture"));
        }
    }
}

// ---- Polyobjects ----

static void ArchivePolyobjs()
{
    WriteInt(ASEG_POLYOBJS);
    WriteInt(po_NumPolyobjs);
    for (int i = 0; i < po_NumPolyobjs; ++i)
    {
        const polyobj_t *po = &polyobjs[i];
        WriteInt(po->tag);
        WriteInt(static_cast<int32_t>(po->angle));
        WriteInt(po->startSpot.x);
        WriteInt(po->startSpot.y);
    }
}

static void UnarchivePolyobjs()
{
    AssertSegment(ASEG_POLYOBJS);
    if (ReadInt() != po_NumPolyobjs)
    {
        Fault("UnarchivePolyobjs: Bad polyobj count");
    }
    for (int i = 0; i < po_NumPolyobjs && !Failed(); ++i)
    {
        polyobj_t *po = &polyobjs[i];
        if (ReadInt() != po->tag)
        {
            Fault("UnarchivePolyobjs: Invalid polyobj tag");
        }
        const angle_t angle = SV_ReadLong();
        const fixed_t x = ReadInt();
        const fixed_t y = ReadInt();
        PO_RotatePolyobj(po->tag, angle, false);
        PO_MovePolyobj(po->tag, static_cast<fixed_t>(static_cast<uint32_t>(x) - static_cast<uint32_t>(po->startSpot.x)),
                       static_cast<fixed_t>(static_cast<uint32_t>(y) - static_cast<uint32_t>(po->startSpot.y)), false);
    }
}

// ---- Map objects ----

enum specialkind_t
{
    SPEC_RAW,
    SPEC_REF,
    SPEC_ZERO,
};

// How the general-purpose slots of a type are saved.
static void SpecialKinds(int32_t type, specialkind_t *s1, specialkind_t *s2)
{
    *s1 = *s2 = SPEC_RAW;
    switch (type)
    {
    case 19:
    case 20:
    case 246:
    case 259:
    case 309:
    case 326:
    case 327:
    case 375:
        *s1 = SPEC_REF;
        break;
    case 247:
    case 255:
        *s1 = *s2 = SPEC_REF;
        break;
    case 256:
    case 257:
        *s2 = SPEC_REF;
        break;
    case 384:
        *s1 = SPEC_ZERO;
        break;
    default:
        break;
    }
}

static bool IsMobj(const thinker_t *thinker)
{
    return thinker->function == P_MobjThinker;
}

static bool SavedMobj(const thinker_t *thinker)
{
    return IsMobj(thinker) && (save_players || reinterpret_cast<const mobj_t *>(thinker)->player == nullptr);
}

// Numbers the saved map objects in list order; returns their count.
static int32_t NumberMobjs()
{
    mobj_numbers.clear();
    unsaved_bodies.clear();
    int32_t count = 0;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        if (!SavedMobj(t))
        {
            if (IsMobj(t))
            {
                unsaved_bodies.insert(reinterpret_cast<const mobj_t *>(t));
            }
            continue;
        }
        mobj_t *mobj = reinterpret_cast<mobj_t *>(t);
        mobj->archive_num = count;
        mobj_numbers[mobj] = count;
        ++count;
    }
    return count;
}

static void WriteSpecial(intptr_t value, specialkind_t kind, bool corpse)
{
    if (kind == SPEC_ZERO)
    {
        WriteInt(0);
    }
    else if (kind == SPEC_REF)
    {
        WriteInt(corpse ? -1 : MobjNumber(SpecialMobj(value)));
    }
    else
    {
        SV_WriteLong(static_cast<uint32_t>(static_cast<uintptr_t>(value)));
    }
}

static void StreamOutMobj(const mobj_t *mo)
{
    for (int i = 0; i < 3; ++i)
    {
        WriteInt(0);
    }
    WriteInt(mo->x);
    WriteInt(mo->y);
    WriteInt(mo->z);
    WriteInt(0);
    WriteInt(0);
    WriteInt(static_cast<int32_t>(mo->angle));
    WriteInt(mo->sprite);
    WriteInt(mo->frame);
    for (int i = 0; i < 3; ++i)
    {
        WriteInt(0);
    }
    for (int32_t v : {mo->floor_z, mo->ceiling_z, mo->floor_flat, mo->radius, mo->height, mo->momx, mo->momy, mo->momz,
                      mo->valid_count, mo->type})
    {
        WriteInt(v);
    }
    // The word of the mobjinfo row, which comes from the type, keeps the
    // corpse mirroring: 1 + mirror (0 in files that did not keep it).
    WriteInt(1 + (mo->mirror & 1));
    WriteInt(mo->tics);
    WriteInt(mo->state != nullptr ? static_cast<int32_t>(mo->state - states) : 0);
    WriteInt(mo->damage);
    SV_WriteLong(mo->flags);
    SV_WriteLong(mo->flags2);
    const bool corpse = (mo->flags & MF_CORPSE) != 0;
    specialkind_t s1, s2;
    SpecialKinds(mo->type, &s1, &s2);
    WriteSpecial(mo->special1, s1, corpse);
    WriteSpecial(mo->special2, s2, corpse);
    WriteInt(mo->health);
    WriteInt(mo->move_dir);
    WriteInt(mo->move_count);
    WriteInt(corpse ? -1 : MobjNumber(mo->target));
    WriteInt(mo->reaction_time);
    WriteInt(mo->threshold);
    WriteInt(mo->player != nullptr ? static_cast<int32_t>(mo->player - players) + 1 : 0);
    WriteInt(mo->last_look);
    WriteInt(mo->floor_clip);
    WriteInt(mo->archive_num);
    SV_WriteWord(static_cast<uint16_t>(mo->tid));
    SV_WriteByte(mo->special);
    for (uint8_t arg : mo->args)
    {
        SV_WriteByte(arg);
    }
}

static void ArchiveMobjs(int32_t count)
{
    WriteInt(ASEG_MOBJS);
    WriteInt(count);
    int32_t written = 0;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        if (SavedMobj(t))
        {
            StreamOutMobj(reinterpret_cast<const mobj_t *>(t));
            ++written;
        }
    }
    if (written != count)
    {
        I_Error("ArchiveMobjs: bad mobj count");
    }
}

static void ReadSpecial(intptr_t *slot, specialkind_t kind)
{
    const uint32_t raw = SV_ReadLong();
    if (kind == SPEC_REF)
    {
        ResolveSlot(static_cast<int32_t>(raw), slot);
    }
    else
    {
        *slot = static_cast<intptr_t>(static_cast<uintptr_t>(raw));
    }
}

static void StreamInMobj(mobj_t *mo)
{
    for (int i = 0; i < 3; ++i)
    {
        ReadInt();
    }
    mo->x = ReadInt();
    mo->y = ReadInt();
    mo->z = ReadInt();
    ReadInt();
    ReadInt();
    mo->angle = SV_ReadLong();
    mo->sprite = Checked(ReadInt(), NUMSPRITES, "sprite");
    mo->frame = ReadInt();
    for (int i = 0; i < 3; ++i)
    {
        ReadInt();
    }
    mo->floor_z = ReadInt();
    mo->ceiling_z = ReadInt();
    mo->floor_flat = ReadInt();
    mo->radius = ReadInt();
    mo->height = ReadInt();
    mo->momx = ReadInt();
    mo->momy = ReadInt();
    mo->momz = ReadInt();
    mo->valid_count = ReadInt();
    mo->type = Checked(ReadInt(), NUMMOBJTYPES, "map object type");
    const int32_t mirror = ReadInt();
    mo->tics = CheckedTics(ReadInt(), "map object tics");
    mo->state = &states[CheckedState(ReadInt(), false)];
    mo->damage = ReadInt();
    mo->flags = SV_ReadLong();
    mo->flags2 = SV_ReadLong();
    specialkind_t s1, s2;
    SpecialKinds(mo->type, &s1, &s2);
    ReadSpecial(&mo->special1, s1);
    ReadSpecial(&mo->special2, s2);
    mo->health = ReadInt();
    // Files that did not keep the mirroring: the health's parity gives a
    // steady one.
    mo->mirror = mirror == 1 || mirror == 2 ? mirror - 1 : mo->health & 1;
    mo->move_dir = ReadInt();
    mo->move_count = ReadInt();
    ResolveMobj(ReadInt(), &mo->target);
    mo->reaction_time = ReadInt();
    mo->threshold = ReadInt();
    const int32_t player = ReadInt();
    if (player < 0 || player > MAXPLAYERS)
    {
        Fault("Corrupt save game: player %d out of range", player);
    }
    else if (player != 0)
    {
        mo->player = &players[player - 1];
        mo->player->mo = mo;
    }
    // The next player to look for: one of the players' numbers.
    mo->last_look = Checked(ReadInt(), MAXPLAYERS, "last look");

    mo->floor_clip = ReadInt();
    mo->archive_num = ReadInt();
    mo->tid = static_cast<int16_t>(SV_ReadWord());
    mo->special = SV_ReadByte();
    for (uint8_t &arg : mo->args)
    {
        arg = SV_ReadByte();
    }
    mo->info = &mobjinfo[mo->type];
    P_SetThingPosition(mo);
    mo->floor_z = mo->subsector->sector->floorheight;
    mo->ceiling_z = mo->subsector->sector->ceilingheight;
    mo->torque_budget = TORQUE_BUDGET;
    mo->old_x = mo->x;
    mo->old_y = mo->y;
    mo->old_z = mo->z;
    mo->old_angle = mo->angle;
    mo->old_tic = leveltime;
    mo->interp = -1;
    mo->thinker.function = P_MobjThinker;
    P_AddThinker(&mo->thinker);
}

static bool CorpseQueued(int32_t type)
{
    return (type >= 282 && type <= 284) || (type >= 286 && type <= 293) || (type >= 295 && type <= 300) ||
           type == 302 || type == 303 || type == 322 || type == 350 || type == 353 || type == 354;
}

static void RebuildCorpseQueue()
{
    for (mobj_t *&slot : corpseQueue)
    {
        slot = nullptr;
    }
    corpseQueueSlot = 0;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        if (!IsMobj(t))
        {
            continue;
        }
        mobj_t *mo = reinterpret_cast<mobj_t *>(t);
        if ((mo->flags & MF_CORPSE) && !(mo->flags & MF_FROZENCORPSE) && CorpseQueued(mo->type))
        {
            mobj_t *&place = corpseQueue[corpseQueueSlot % CORPSEQUEUESIZE];
            if (place != nullptr)
            {
                P_RemoveMobj(place);
            }
            place = mo;
            ++corpseQueueSlot;
        }
    }
}

static void UnarchiveMobjs()
{
    AssertSegment(ASEG_MOBJS);
    const int32_t count = CheckedCount(ReadInt(), SAVE_MOBJ_RECORD_SIZE, "map object");
    mobj_list.assign(static_cast<size_t>(count), nullptr);
    for (mobj_t *&mobj : mobj_list)
    {
        mobj = static_cast<mobj_t *>(Z_Malloc(sizeof(mobj_t), PU_LEVEL, nullptr));
        *mobj = mobj_t{};
        P_NoteNewMobj(mobj);
    }
    for (mobj_t *mobj : mobj_list)
    {
        StreamInMobj(mobj);
    }
    P_CreateTIDList();
    RebuildCorpseQueue();
}

// ---- Thinkers ----

namespace
{

struct thinkerclass_t
{
    int32_t tclass;
    think_t *routine;  // where the routine is (hooks may fill it later)
    void (*write)(const thinker_t *);
    void (*read)(thinker_t *);
    void (*restore)(thinker_t *);
    size_t size;
};

think_t routine_move_ceiling = T_MoveCeiling;
think_t routine_vertical_door = T_VerticalDoor;
think_t routine_move_floor = T_MoveFloor;
think_t routine_plat_raise = T_PlatRaise;
think_t routine_interpret_acs = T_InterpretACS;
think_t routine_floor_waggle = T_FloorWaggle;
think_t routine_light = T_Light;
think_t routine_phase = T_Phase;
think_t routine_build_pillar = T_BuildPillar;
think_t routine_rotate_poly = T_RotatePoly;
think_t routine_move_poly = T_MovePoly;
think_t routine_poly_door = T_PolyDoor;

void WriteHeader()
{
    for (int i = 0; i < 3; ++i)
    {
        WriteInt(0);
    }
}

void ReadHeader()
{
    for (int i = 0; i < 3; ++i)
    {
        ReadInt();
    }
}

void WriteSector(const sector_t *sector)
{
    WriteInt(static_cast<int32_t>(sector - sectors));
}

sector_t *ReadSector()
{
    return &sectors[Checked(ReadInt(), numsectors, "sector")];
}

// A run of int32 fields starting at first.
void WriteInts(const int32_t *first, int count)
{
    for (int i = 0; i < count; ++i)
    {
        WriteInt(first[i]);
    }
}

void ReadInts(int32_t *first, int count)
{
    for (int i = 0; i < count; ++i)
    {
        first[i] = ReadInt();
    }
}

void StreamOut_ceiling_t(const thinker_t *t)
{
    const ceiling_t *c = reinterpret_cast<const ceiling_t *>(t);
    WriteHeader();
    WriteSector(c->sector);
    for (int32_t v : {c->type, c->bottomHeight, c->topHeight, c->speed, c->crush, c->direction, c->tag,
                      c->oldDirection})
    {
        WriteInt(v);
    }
}

void StreamIn_ceiling_t(thinker_t *t)
{
    ceiling_t *c = reinterpret_cast<ceiling_t *>(t);
    ReadHeader();
    c->sector = ReadSector();
    for (int32_t *v : {&c->type, &c->bottomHeight, &c->topHeight, &c->speed, &c->crush, &c->direction, &c->tag,
                       &c->oldDirection})
    {
        *v = ReadInt();
    }
}

void StreamOut_vldoor_t(const thinker_t *t)
{
    const vldoor_t *d = reinterpret_cast<const vldoor_t *>(t);
    WriteHeader();
    WriteSector(d->sector);
    for (int32_t v : {d->type, d->topHeight, d->speed, d->direction, d->topWait, d->topCount})
    {
        WriteInt(v);
    }
}

void StreamIn_vldoor_t(thinker_t *t)
{
    vldoor_t *d = reinterpret_cast<vldoor_t *>(t);
    ReadHeader();
    d->sector = ReadSector();
    for (int32_t *v : {&d->type, &d->topHeight, &d->speed, &d->direction, &d->topWait, &d->topCount})
    {
        *v = ReadInt();
    }
}

void StreamOut_floormove_t(const thinker_t *t)
{
    const floormove_t *f = reinterpret_cast<const floormove_t *>(t);
    WriteHeader();
    WriteSector(f->sector);
    WriteInt(f->type);
    WriteInt(f->crush);
    WriteInt(f->direction);
    WriteInt(f->newSpecial);
    SV_WriteWord(static_cast<uint16_t>(f->newTexture));
    for (int32_t v : {f->destHeight, f->speed, f->pauseCount, f->pauseTics, f->pauseHeight, f->pauseStep,
                      f->returnHeight})
    {
        WriteInt(v);
    }
    SV_WriteWord(static_cast<uint16_t>(f->returnDelay));
    SV_WriteWord(static_cast<uint16_t>(f->returnCount));
    SV_WriteByte(f->flatStep);
}

void StreamIn_floormove_t(thinker_t *t)
{
    floormove_t *f = reinterpret_cast<floormove_t *>(t);
    ReadHeader();
    f->sector = ReadSector();
    f->type = ReadInt();
    f->crush = ReadInt();
    f->direction = ReadInt();
    f->newSpecial = ReadInt();
    f->newTexture = static_cast<int16_t>(SV_ReadWord());
    for (int32_t *v : {&f->destHeight, &f->speed, &f->pauseCount, &f->pauseTics, &f->pauseHeight, &f->pauseStep,
                       &f->returnHeight})
    {
        *v = ReadInt();
    }
    f->returnDelay = static_cast<int16_t>(SV_ReadWord());
    f->returnCount = static_cast<int16_t>(SV_ReadWord());
    f->flatStep = SV_ReadByte();
}

void StreamOut_plat_t(const thinker_t *t)
{
    const plat_t *p = reinterpret_cast<const plat_t *>(t);
    WriteHeader();
    WriteSector(p->sector);
    for (int32_t v : {p->speed, p->low, p->high, p->wait, p->count, p->status, p->oldStatus, p->crush, p->tag,
                      p->type})
    {
        WriteInt(v);
    }
}

void StreamIn_plat_t(thinker_t *t)
{
    plat_t *p = reinterpret_cast<plat_t *>(t);
    ReadHeader();
    p->sector = ReadSector();
    for (int32_t *v : {&p->speed, &p->low, &p->high, &p->wait, &p->count, &p->status, &p->oldStatus, &p->crush,
                       &p->tag, &p->type})
    {
        *v = ReadInt();
    }
}

void StreamOut_acs_t(const thinker_t *t)
{
    const acs_t *a = reinterpret_cast<const acs_t *>(t);
    WriteHeader();
    WriteInt(MobjNumber(a->activator));
    WriteInt(a->line != nullptr ? static_cast<int32_t>(a->line - lines) : -1);
    WriteInt(a->side);
    WriteInt(a->number);
    WriteInt(a->directoryIndex);
    WriteInt(a->delayTics);
    WriteInts(a->stack, ACS_STACK_DEPTH);
    WriteInt(a->stackDepth);
    WriteInts(a->vars, MAX_ACS_SCRIPT_VARS);
    WriteInt(a->codeOffset);
}

void StreamIn_acs_t(thinker_t *t)
{
    acs_t *a = reinterpret_cast<acs_t *>(t);
    ReadHeader();
    ResolveMobj(ReadInt(), &a->activator);
    const int32_t line = ReadInt();
    a->line = line == -1 ? nullptr : &lines[Checked(line, numlines, "line")];
    a->side = ReadInt();
    a->number = ReadInt();
    a->directoryIndex = Checked(ReadInt(), ACScriptCount, "script");
    a->delayTics = ReadInt();
    ReadInts(a->stack, ACS_STACK_DEPTH);
    a->stackDepth = Checked(ReadInt(), ACS_STACK_DEPTH + 1, "script stack depth");
    ReadInts(a->vars, MAX_ACS_SCRIPT_VARS);
    a->codeOffset = Checked(ReadInt(), ActionCodeSize + 1, "script code offset");
}

void StreamOut_floorWaggle_t(const thinker_t *t)
{
    const floorWaggle_t *w = reinterpret_cast<const floorWaggle_t *>(t);
    WriteHeader();
    WriteSector(w->sector);
    for (int32_t v : {w->baseHeight, w->phase, w->phaseStep, w->targetScale, w->scale, w->scaleStep,
                      w->remainingTics, w->state})
    {
        WriteInt(v);
    }
}

void StreamIn_floorWaggle_t(thinker_t *t)
{
    floorWaggle_t *w = reinterpret_cast<floorWaggle_t *>(t);
    ReadHeader();
    w->sector = ReadSector();
    for (int32_t *v : {&w->baseHeight, &w->phase, &w->phaseStep, &w->targetScale, &w->scale, &w->scaleStep,
                       &w->remainingTics, &w->state})
    {
        *v = ReadInt();
    }
}

void StreamOut_light_t(const thinker_t *t)
{
    const light_t *l = reinterpret_cast<const light_t *>(t);
    WriteHeader();
    WriteSector(l->sector);
    for (int32_t v : {l->type, l->value1, l->value2, l->tics1, l->tics2, l->count})
    {
        WriteInt(v);
    }
}

void StreamIn_light_t(thinker_t *t)
{
    light_t *l = reinterpret_cast<light_t *>(t);
    ReadHeader();
    l->sector = ReadSector();
    for (int32_t *v : {&l->type, &l->value1, &l->value2, &l->tics1, &l->tics2, &l->count})
    {
        *v = ReadInt();
    }
}

void StreamOut_phase_t(const thinker_t *t)
{
    const phase_t *p = reinterpret_cast<const phase_t *>(t);
    WriteHeader();
    WriteSector(p->sector);
    WriteInt(p->index);
    WriteInt(p->base);
}

void StreamIn_phase_t(thinker_t *t)
{
    phase_t *p = reinterpret_cast<phase_t *>(t);
    ReadHeader();
    p->sector = ReadSector();
    // The phase steps through a 64-entry table.
    p->index = Checked(ReadInt(), static_cast<int32_t>(std::size(PhaseTable)), "light phase");
    p->base = ReadInt();
}

void StreamOut_pillar_t(const thinker_t *t)
{
    const pillar_t *p = reinterpret_cast<const pillar_t *>(t);
    WriteHeader();
    WriteSector(p->sector);
    for (int32_t v : {p->ceilingSpeed, p->floorSpeed, p->floorDest, p->ceilingDest, p->direction, p->crush})
    {
        WriteInt(v);
    }
}

void StreamIn_pillar_t(thinker_t *t)
{
    pillar_t *p = reinterpret_cast<pillar_t *>(t);
    ReadHeader();
    p->sector = ReadSector();
    for (int32_t *v : {&p->ceilingSpeed, &p->floorSpeed, &p->floorDest, &p->ceilingDest, &p->direction, &p->crush})
    {
        *v = ReadInt();
    }
}

// The polyobjects that name a polyobject mover as their motion: usually
// the mover's own; a mirrored rotation also hands the mirror's mover to the
// polyobject before the mirror, and a later mover with override takes a
// polyobject from the one it named. A mover's record keeps this in its
// three header LONGs, which older saves fill with zeros and older readers
// skip: the tag, a flag word and the number of the other polyobject. A
// record without the tag (an older save) names its own polyobject only.
constexpr int32_t POLY_NAMES_TAG = 0x4D4E4F50;  // "PONM"
constexpr int32_t POLY_NAMED_BY_OWN = 1;
constexpr int32_t POLY_NAMED_BY_OTHER = 2;

struct polynames_t
{
    bool recorded;
    int32_t flags;
    int32_t other;
};
// Read with a mover's record, used by its restore hook.
polynames_t poly_names;

void WritePolyHeader(const thinker_t *t, int32_t number)
{
    int32_t flags = 0;
    int32_t other = 0;
    for (int i = 0; i < po_NumPolyobjs; ++i)
    {
        if (polyobjs[i].specialdata != t)
        {
            continue;
        }
        if (polyobjs[i].tag == number)
        {
            flags |= POLY_NAMED_BY_OWN;
        }
        else if ((flags & POLY_NAMED_BY_OTHER) == 0)
        {
            flags |= POLY_NAMED_BY_OTHER;
            other = polyobjs[i].tag;
        }
    }
    WriteInt(POLY_NAMES_TAG);
    WriteInt(flags);
    WriteInt(other);
}

void ReadPolyHeader()
{
    poly_names.recorded = ReadInt() == POLY_NAMES_TAG;
    poly_names.flags = ReadInt();
    poly_names.other = ReadInt();
    if (poly_names.recorded && (poly_names.flags & POLY_NAMED_BY_OTHER) != 0 &&
        PO_FindByNumber(poly_names.other) == nullptr)
    {
        Fault("Corrupt save game: polyobject %d out of range", poly_names.other);
    }
}

void StreamOut_polyevent_t(const thinker_t *t)
{
    const polyevent_t *pe = reinterpret_cast<const polyevent_t *>(t);
    WritePolyHeader(t, pe->polyobj);
    for (int32_t v : {pe->polyobj, pe->speed, static_cast<int32_t>(pe->dist), pe->angle, pe->xSpeed, pe->ySpeed})
    {
        WriteInt(v);
    }
}

void StreamIn_polyevent_t(thinker_t *t)
{
    polyevent_t *pe = reinterpret_cast<polyevent_t *>(t);
    ReadPolyHeader();
    pe->polyobj = ReadInt();
    pe->speed = ReadInt();
    pe->dist = SV_ReadLong();
    pe->angle = ReadInt() & FINEMASK;
    pe->xSpeed = ReadInt();
    pe->ySpeed = ReadInt();
    if (PO_FindByNumber(pe->polyobj) == nullptr)
    {
        Fault("Corrupt save game: polyobject %d out of range", pe->polyobj);
    }
}

void StreamOut_polydoor_t(const thinker_t *t)
{
    const polydoor_t *pd = reinterpret_cast<const polydoor_t *>(t);
    WritePolyHeader(t, pd->polyobj);
    for (int32_t v : {pd->polyobj, pd->speed, pd->dist, pd->totalDist, pd->direction, pd->xSpeed, pd->ySpeed,
                      pd->tics, pd->waitTics, pd->type, pd->close})
    {
        WriteInt(v);
    }
}

void StreamIn_polydoor_t(thinker_t *t)
{
    polydoor_t *pd = reinterpret_cast<polydoor_t *>(t);
    ReadPolyHeader();
    for (int32_t *v : {&pd->polyobj, &pd->speed, &pd->dist, &pd->totalDist, &pd->direction, &pd->xSpeed,
                       &pd->ySpeed, &pd->tics, &pd->waitTics, &pd->type, &pd->close})
    {
        *v = ReadInt();
    }
    if (PO_FindByNumber(pd->polyobj) == nullptr)
    {
        Fault("Corrupt save game: polyobject %d out of range", pd->polyobj);
    }
    // A sliding door's direction indexes the sine tables.
    if (pd->type == PODOOR_SLIDE && (pd->direction < 0 || pd->direction >= FINEANGLES))
    {
        Fault("Corrupt save game: polyobject door direction %d out of range", pd->direction);
    }
}

// A polyobject mover marks busy the polyobjects that named it when it was
// saved (its own alone in an older save), so that a special without
// override does not start a second one on them.
void RestorePolyThinker(thinker_t *t)
{
    const int32_t number = *reinterpret_cast<const int32_t *>(reinterpret_cast<uint8_t *>(t) + sizeof(thinker_t));
    if (!poly_names.recorded || (poly_names.flags & POLY_NAMED_BY_OWN) != 0)
    {
        PO_FindByNumber(number)->specialdata = t;
    }
    if (poly_names.recorded && (poly_names.flags & POLY_NAMED_BY_OTHER) != 0)
    {
        PO_FindByNumber(poly_names.other)->specialdata = t;
    }
}

// A mover marks its sector busy.
void RestoreSSThinker(thinker_t *t)
{
    // Every sector mover's record has its sector right after the header.
    sector_t *sector = *reinterpret_cast<sector_t **>(reinterpret_cast<uint8_t *>(t) + sizeof(thinker_t));
    sector->specialdata = t;
}

void RestoreMoveCeiling(thinker_t *t)
{
    ceiling_t *c = reinterpret_cast<ceiling_t *>(t);
    c->sector->specialdata = t;
    for (ceiling_t *&slot : activeceilings)
    {
        if (slot == nullptr)
        {
            slot = c;
            return;
        }
    }
}

void RestorePlatRaise(thinker_t *t)
{
    plat_t *p = reinterpret_cast<plat_t *>(t);
    p->sector->specialdata = t;
    for (plat_t *&slot : activeplats)
    {
        if (slot == nullptr)
        {
            slot = p;
            return;
        }
    }
    Fault("P_AddActivePlat: no more plats!");
}

// Searched in this order.
const thinkerclass_t ThinkerInfo[] = {
    {3, &routine_move_floor, StreamOut_floormove_t, StreamIn_floormove_t, RestoreSSThinker, sizeof(floormove_t)},
    {4, &routine_plat_raise, StreamOut_plat_t, StreamIn_plat_t, RestorePlatRaise, sizeof(plat_t)},
    {1, &routine_move_ceiling, StreamOut_ceiling_t, StreamIn_ceiling_t, RestoreMoveCeiling, sizeof(ceiling_t)},
    {7, &routine_light, StreamOut_light_t, StreamIn_light_t, nullptr, sizeof(light_t)},
    {2, &routine_vertical_door, StreamOut_vldoor_t, StreamIn_vldoor_t, RestoreSSThinker, sizeof(vldoor_t)},
    {8, &routine_phase, StreamOut_phase_t, StreamIn_phase_t, nullptr, sizeof(phase_t)},
    {5, &routine_interpret_acs, StreamOut_acs_t, StreamIn_acs_t, nullptr, sizeof(acs_t)},
    {10, &routine_rotate_poly, StreamOut_polyevent_t, StreamIn_polyevent_t, RestorePolyThinker, sizeof(polyevent_t)},
    {9, &routine_build_pillar, StreamOut_pillar_t, StreamIn_pillar_t, RestoreSSThinker, sizeof(pillar_t)},
    {11, &routine_move_poly, StreamOut_polyevent_t, StreamIn_polyevent_t, RestorePolyThinker, sizeof(polyevent_t)},
    {12, &routine_poly_door, StreamOut_polydoor_t, StreamIn_polydoor_t, RestorePolyThinker, sizeof(polydoor_t)},
    {6, &routine_floor_waggle, StreamOut_floorWaggle_t, StreamIn_floorWaggle_t, RestoreSSThinker,
     sizeof(floorWaggle_t)},
};

}  // namespace

static void ArchiveThinkers()
{
    WriteInt(ASEG_THINKERS);
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        if (t->function == nullptr || P_ThinkerRemoved(t))
        {
            continue;
        }
        for (const thinkerclass_t &row : ThinkerInfo)
        {
            if (*row.routine != nullptr && t->function == *row.routine)
            {
                SV_WriteByte(static_cast<uint8_t>(row.tclass));
                row.write(t);
                break;
            }
        }
    }
    SV_WriteByte(0);
}

static void UnarchiveThinkers()
{
    AssertSegment(ASEG_THINKERS);
    while (!Failed())
    {
        const int tclass = SV_ReadByte();
        if (tclass == 0)
        {
            break;
        }
        const thinkerclass_t *row = nullptr;
        for (const thinkerclass_t &candidate : ThinkerInfo)
        {
            if (candidate.tclass == tclass && *candidate.routine != nullptr)
            {
                row = &candidate;
            }
        }
        if (row == nullptr)
        {
            Fault("UnarchiveThinkers: Unknown tClass %d in savegame", tclass);
            break;
        }
        thinker_t *t = static_cast<thinker_t *>(Z_Malloc(row->size, PU_LEVSPEC, nullptr));
        memset(static_cast<void *>(t), 0, row->size);
        row->read(t);
        if (Failed())
        {
            // A record that failed its checks is not entered anywhere.
            Z_Free(t);
            break;
        }
        t->function = *row->routine;
        if (row->restore != nullptr)
        {
            row->restore(t);
        }
        P_AddThinker(t);
    }
}

// ---- Scripts ----

static void ArchiveScripts()
{
    WriteInt(ASEG_SCRIPTS);
    for (int i = 0; i < ACScriptCount; ++i)
    {
        SV_WriteWord(static_cast<uint16_t>(ACSInfo[i].state));
        SV_WriteWord(static_cast<uint16_t>(ACSInfo[i].waitValue));
    }
    for (int32_t v : MapVars)
    {
        WriteInt(v);
    }
}

static void UnarchiveScripts()
{
    AssertSegment(ASEG_SCRIPTS);
    for (int i = 0; i < ACScriptCount; ++i)
    {
        ACSInfo[i].state = Checked(SV_ReadWord(), ASTE_TERMINATING + 1, "script state");
        ACSInfo[i].waitValue = SV_ReadWord();
    }
    for (int32_t &v : MapVars)
    {
        v = ReadInt();
    }
}

// ---- Sound sequences ----

// The origin kind of a sequence that has none (0 is a sector, 1 a
// polyobject).
constexpr int32_t SOUND_ORIGIN_NONE = 2;

static void ArchiveSounds()
{
    WriteInt(ASEG_SOUNDS);
    WriteInt(ActiveSequences);
    int32_t written = 0;
    for (const sequence_t *seq = SequenceListHead; seq != nullptr; seq = seq->next)
    {
        WriteInt(seq->sequence);
        WriteInt(seq->delay);
        WriteInt(seq->volume);
        WriteInt(SN_PositionOf(seq));
        WriteInt(seq->currentSound);
        int32_t kind = 0;
        int32_t number = 0;
        if (seq->origin == nullptr)
        {
            // A script's sequence started without a line plays everywhere.
            kind = SOUND_ORIGIN_NONE;
        }
        for (int i = 0; i < po_NumPolyobjs && seq->origin != nullptr; ++i)
        {
            if (seq->origin == &polyobjs[i].startSpot)
            {
                kind = 1;
                number = i;
                break;
            }
        }
        if (kind == 0 && seq->origin != nullptr)
        {
            // A map object's sequence comes back on its sector.
            const degenmobj_t *origin = static_cast<const degenmobj_t *>(seq->origin);
            number = static_cast<int32_t>(R_PointInSubsector(origin->x, origin->y)->sector - sectors);
        }
        WriteInt(kind);
        WriteInt(number);
        ++written;
    }
    if (written != ActiveSequences)
    {
        I_Error("ArchiveSounds: bad sequence count");
    }
}

static void UnarchiveSounds()
{
    AssertSegment(ASEG_SOUNDS);
    const int32_t count = CheckedCount(ReadInt(), 7 * 4, "sound sequence");
    for (int32_t i = 0; i < count && !Failed(); ++i)
    {
        const int32_t number = ReadInt();
        const int32_t delay = ReadInt();
        const int32_t volume = ReadInt();
        const int32_t position = ReadInt();
        const int32_t sound = ReadInt();
        const int32_t kind = ReadInt();
        const int32_t where = ReadInt();
        void *origin = nullptr;
        if (kind == 1)
        {
            const int32_t po = Checked(where, po_NumPolyobjs, "polyobject");
            origin = Failed() ? nullptr : &polyobjs[po].startSpot;
        }
        else if (kind != SOUND_ORIGIN_NONE)
        {
            origin = &sectors[Checked(where, numsectors, "sector")].soundorg;
        }
        if (Failed())
        {
            break;
        }
        if (origin != nullptr)
        {
            SN_StopSequence(origin);
        }
        if (!SN_RestoreSequence(origin, number, position, delay, volume, sound))
        {
            Fault("Corrupt save game: sound sequence %d at %d out of range", number, position);
        }
    }
}

// ---- Earthquakes and the automap ----

static void ArchiveMisc()
{
    WriteInt(ASEG_MISC);
    for (int32_t v : localQuakeHappening)
    {
        WriteInt(v);
    }
}

static void UnarchiveMisc()
{
    AssertSegment(ASEG_MISC);
    for (int32_t &v : localQuakeHappening)
    {
        v = ReadInt();
    }
}

static void ArchiveAutomap()
{
    am_savestate_t state{};
    AM_SaveState(&state);
    SV_WriteWord(static_cast<uint16_t>(state.active));
    WriteInt(state.follow);
    SV_WriteLongLong(static_cast<uint64_t>(state.m_x));
    SV_WriteLongLong(static_cast<uint64_t>(state.m_y));
    WriteInt(state.scale_mtof);
    SV_WriteLong(state.mapangle);
    WriteInt(state.markcount);
    for (int32_t i = 0; i < state.markcount; ++i)
    {
        SV_WriteLongLong(static_cast<uint64_t>(state.marks[i].x));
        SV_WriteLongLong(static_cast<uint64_t>(state.marks[i].y));
    }
    WriteInt(state.grid);
}

static void UnarchiveAutomap()
{
    am_savestate_t state{};
    state.active = SV_ReadWord();
    state.follow = ReadInt();
    state.m_x = static_cast<int64_t>(SV_ReadLongLong());
    state.m_y = static_cast<int64_t>(SV_ReadLongLong());
    state.scale_mtof = ReadInt();
    state.mapangle = SV_ReadLong();
    state.markcount = CheckedCount(ReadInt(), 16, "automap mark");
    std::vector<mappoint_t> marks(static_cast<size_t>(state.markcount));
    for (mappoint_t &mark : marks)
    {
        mark.x = static_cast<int64_t>(SV_ReadLongLong());
        mark.y = static_cast<int64_t>(SV_ReadLongLong());
    }
    state.marks = marks.data();
    state.grid = ReadInt();
    AM_RestoreState(&state);
}

// ---- Players ----

static void StreamOutPlayer(const player_t *p)
{
    WriteInt(0);  // the body link
    WriteInt(p->player_state);
    SV_WriteByte(static_cast<uint8_t>(p->cmd.forwardmove));
    SV_WriteByte(static_cast<uint8_t>(p->cmd.sidemove));
    SV_WriteWord(static_cast<uint16_t>(p->cmd.angleturn));
    SV_WriteWord(p->cmd.consistancy);
    SV_WriteByte(p->cmd.chatchar);
    SV_WriteByte(p->cmd.buttons);
    SV_WriteByte(p->cmd.lookfly);
    SV_WriteByte(p->cmd.arti);
    for (int32_t v : {p->player_class, p->view_z, p->view_height, p->view_height_delta, p->bob, p->fly_height,
                      p->look_dir, p->centering, p->health})
    {
        WriteInt(v);
    }
    WriteInts(p->armor_points, NUMARMOR);
    for (const inventory_t &slot : p->inventory)
    {
        WriteInt(slot.type);
        WriteInt(slot.count);
    }
    WriteInt(p->ready_artifact);
    WriteInt(p->artifact_count);
    WriteInt(p->inventory_slots);
    WriteInts(p->powers, NUMPOWERS);
    WriteInt(p->keys);
    WriteInt(p->pieces);
    WriteInts(p->frags, MAXPLAYERS);
    WriteInt(p->ready_weapon);
    WriteInt(p->pending_weapon);
    WriteInts(p->weapon_owned, NUMWEAPONS);
    WriteInts(p->mana, NUMMANA);
    for (int32_t v : {p->attack_down, p->use_down, p->cheats, p->refire, p->kill_count, p->item_count,
                      p->secret_count})
    {
        WriteInt(v);
    }
    SV_Write(p->message, MESSAGE_SIZE);
    WriteInt(p->message_tics);
    SV_WriteWord(static_cast<uint16_t>(p->message_lock));
    SV_WriteWord(static_cast<uint16_t>(p->message_style));
    WriteInt(p->damage_count);
    WriteInt(p->bonus_count);
    WriteInt(p->poison_count);
    WriteInt(0);  // poisoner and attacker links
    WriteInt(0);
    WriteInt(p->extra_light);
    WriteInt(p->fixed_colormap);
    WriteInt(p->colormap);
    for (const pspdef_t &psp : p->psprites)
    {
        WriteInt(psp.state != nullptr ? static_cast<int32_t>(psp.state - states) : 0);
        WriteInt(psp.tics);
        WriteInt(psp.sx);
        WriteInt(psp.sy);
    }
    WriteInt(p->morph_tics);
    WriteInt(p->jump_tics);
    WriteInt(p->world_timer);
}

static void StreamInPlayer(player_t *p)
{
    ReadInt();
    p->player_state = Checked(ReadInt(), PST_REBORN + 1, "player state");
    p->cmd.forwardmove = static_cast<int8_t>(SV_ReadByte());
    p->cmd.sidemove = static_cast<int8_t>(SV_ReadByte());
    p->cmd.angleturn = static_cast<int16_t>(SV_ReadWord());
    p->cmd.consistancy = static_cast<uint8_t>(SV_ReadWord());
    p->cmd.chatchar = SV_ReadByte();
    p->cmd.buttons = SV_ReadByte();
    p->cmd.lookfly = SV_ReadByte();
    p->cmd.arti = SV_ReadByte();
    p->player_class = Checked(ReadInt(), NUMCLASSES - 1, "player class");
    for (int32_t *v : {&p->view_z, &p->view_height, &p->view_height_delta, &p->bob, &p->fly_height, &p->look_dir,
                       &p->centering, &p->health})
    {
        *v = ReadInt();
    }

    ReadInts(p->armor_points, NUMARMOR);
    for (inventory_t &slot : p->inventory)
    {
        slot.type = Checked(ReadInt(), NUMARTIFACTS, "artifact");
        slot.count = ReadInt();
    }
    p->ready_artifact = Checked(ReadInt(), NUMARTIFACTS, "artifact");
    p->artifact_count = ReadInt();
    p->inventory_slots = Checked(ReadInt(), NUMINVENTORYSLOTS + 1, "inventory slot count");
    ReadInts(p->powers, NUMPOWERS);
    p->keys = ReadInt();
    p->pieces = ReadInt();
    ReadInts(p->frags, MAXPLAYERS);
    p->ready_weapon = Checked(ReadInt(), NUMWEAPONS, "weapon");
    p->pending_weapon = Checked(ReadInt(), WP_NOCHANGE + 1, "weapon");
    ReadInts(p->weapon_owned, NUMWEAPONS);
    ReadInts(p->mana, NUMMANA);
    for (int32_t *v : {&p->attack_down, &p->use_down, &p->cheats, &p->refire, &p->kill_count, &p->item_count,
                       &p->secret_count})
    {
        *v = ReadInt();
    }
    SV_Read(p->message, MESSAGE_SIZE);
    p->message[MESSAGE_SIZE - 1] = '\0';
    p->message_tics = ReadInt();
    p->message_lock = static_cast<int16_t>(SV_ReadWord());
    p->message_style = static_cast<int16_t>(SV_ReadWord());
    p->damage_count = ReadInt();
    p->bonus_count = ReadInt();
    p->poison_count = ReadInt();
    ReadInt();
    ReadInt();
    p->extra_light = ReadInt();
    p->fixed_colormap = ReadInt();
    p->colormap = ReadInt();
    for (pspdef_t &psp : p->psprites)
    {
        const int32_t state = CheckedState(ReadInt(), true);
        psp.state = state != 0 ? &states[state] : nullptr;
        psp.tics = CheckedTics(ReadInt(), "weapon sprite tics");
        psp.sx = ReadInt();
        psp.sy = ReadInt();
        psp.draw_x = psp.old_draw_x = psp.sx;
        psp.draw_y = psp.old_draw_y = psp.sy;
    }
    p->morph_tics = ReadInt();
    p->jump_tics = ReadInt();
    p->world_timer = ReadInt();

    p->mo = nullptr;
    p->poisoner = nullptr;
    p->attacker = nullptr;
    p->holy_flash = 0;
    p->scourge_flash = 0;
    p->look_dir_fine = p->old_look_dir_fine = WrapMul(8, p->look_dir);
    p->message_tics = 0;
}

static void ArchivePlayers()
{
    WriteInt(ASEG_PLAYERS);
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        SV_WriteByte(static_cast<uint8_t>(playeringame[i] != 0));
    }
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (playeringame[i])
        {
            SV_WriteByte(static_cast<uint8_t>(PlayerClass[i]));
            StreamOutPlayer(&players[i]);
        }
    }
}

static void UnarchivePlayers()
{
    AssertSegment(ASEG_PLAYERS);
    for (int32_t &in : playeringame)
    {
        in = SV_ReadByte() != 0;
    }
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (playeringame[i])
        {
            PlayerClass[i] = static_cast<playerclass_t>(Checked(SV_ReadByte(), NUMCLASSES - 1, "player class"));
            StreamInPlayer(&players[i]);
        }
    }
}

// ---- The header of a game file or image ----

static void WriteGameHeader(const char *description)
{
    char text[SAVE_DESCRIPTION_LENGTH] = {};
    snprintf(text, sizeof(text), "%s", description);
    SV_Write(text, sizeof(text));
    SV_Write(SAVE_VERSION_TEXT, SAVE_VERSION_LENGTH);
    WriteInt(ASEG_GAME_HEADER);
    SV_WriteByte(static_cast<uint8_t>(gamemap));
    SV_WriteByte(static_cast<uint8_t>(gameskill));
    SV_Write("PWAD", 4);
    char wad[SAVE_WADNAME_LENGTH];
    CurrentWadName(wad);
    SV_Write(wad, sizeof(wad));
    for (int32_t v : WorldVars)
    {
        WriteInt(v);
    }
    for (int i = 0; i <= MAX_ACS_STORE; ++i)
    {
        WriteInt(ACSStore[i].map);
        WriteInt(ACSStore[i].script);
        SV_Write(ACSStore[i].args, 4);
    }
    ArchivePlayers();
}

enum headerresult_t
{
    HEADER_OK,
    HEADER_FOREIGN,
};

// Reads from the version text (the description already passed) to the
// data-file name; gamemap and gameskill are set.
static headerresult_t ReadGameHeader(char wad[SAVE_WADNAME_LENGTH])
{
    char version[SAVE_VERSION_LENGTH];
    SV_Read(version, sizeof(version));
    if (memcmp(version, SAVE_VERSION_TEXT, SAVE_VERSION_LENGTH) != 0)
    {
        return HEADER_FOREIGN;
    }
    AssertSegment(ASEG_GAME_HEADER);
    gameepisode = 1;
    gamemap = SV_ReadByte();
    gameskill = SV_ReadByte();
    char tag[4];
    SV_Read(tag, 4);
    if (memcmp(tag, "PWAD", 4) != 0)
    {
        return HEADER_FOREIGN;
    }
    SV_Read(wad, SAVE_WADNAME_LENGTH);
    wad[SAVE_WADNAME_LENGTH - 1] = '\0';
    return HEADER_OK;
}

static void ReadWorldState()
{
    for (int32_t &v : WorldVars)
    {
        v = ReadInt();
    }
    for (int i = 0; i <= MAX_ACS_STORE; ++i)
    {
        ACSStore[i].map = ReadInt();
        ACSStore[i].script = ReadInt();
        SV_Read(ACSStore[i].args, 4);
    }
    ACSStore[MAX_ACS_STORE].map = 0;  // the list always ends
    UnarchivePlayers();
}

// ---- Map state ----

static void WriteMapState()
{
    WriteInt(ASEG_MAP_HEADER);
    WriteInt(leveltime);
    const int32_t count = NumberMobjs();
    ArchiveWorld();
    ArchivePolyobjs();
    ArchiveMobjs(count);
    ArchiveThinkers();
    ArchiveScripts();
    ArchiveSounds();
    ArchiveMisc();
    ArchiveAutomap();
    WriteInt(ASEG_END);
    mobj_numbers.clear();
    unsaved_bodies.clear();
}

// Removes every thinker of the freshly set-up level and empties the list.
static void ClearThinkers()
{
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        if (IsMobj(t))
        {
            P_RemoveMobj(reinterpret_cast<mobj_t *>(t));
        }
    }
    thinker_t *t = thinkercap.next;
    while (t != &thinkercap)
    {
        thinker_t *next = t->next;
        Z_Free(t);
        t = next;
    }
    P_InitThinkers();
    P_ClearActiveMovers();
    for (int i = 0; i < po_NumPolyobjs; ++i)
    {
        polyobjs[i].specialdata = nullptr;
    }
    for (player_t &player : players)
    {
        player.mo = nullptr;
        player.poisoner = nullptr;
        player.attacker = nullptr;
    }
    for (mobj_t *&slot : corpseQueue)
    {
        slot = nullptr;
    }
}

// From the world segment to the end marker (the stream stands after
// leveltime).
static void ReadMapState()
{
    UnarchiveWorld();
    UnarchivePolyobjs();
    for (int i = 0; i < numsectors; ++i)
    {
        sector_t *sec = &sectors[i];
        if (sec->ceilingpic == skyflatnum || sec->special == 198 || sec->special == 199)
        {
            sec->lightlevel = sec->maplightlevel;
        }
    }
    UnarchiveMobjs();
    UnarchiveThinkers();
    UnarchiveScripts();
    UnarchiveSounds();
    UnarchiveMisc();
    UnarchiveAutomap();
    AssertSegment(ASEG_END);
    mobj_list.clear();
}

void SV_SaveMap(int players_saved)
{
    save_players = players_saved != 0;
    OpenWrite();
    WriteMapState();
    CloseStream();
    StoreInternal(SV_MapFileName(SAVE_SLOT_LIVE, gamemap), file_out);
    file_out.clear();
}

// Restarts gamemap and restores it from a map file's bytes; false with the
// fault in `fault` when they are damaged (the level is then half restored).
static bool ReadMapFrom(const std::vector<uint8_t> &bytes)
{
    G_InitNew(gameskill, gameepisode, gamemap);
    ClearThinkers();
    OpenRead(bytes);
    SV_FreeTargetPlayers();
    AssertSegment(ASEG_MAP_HEADER);
    leveltime = ReadInt();
    // The clock freeze mode keeps running is not saved: it restarts with
    // the level clock.
    realleveltime = oldleveltime = leveltime;
    ReadMapState();
    const bool whole = !Failed();
    CloseStream();
    mobj_list.clear();
    return whole;
}

bool SV_LoadMap()
{
    const std::string path = SV_MapFileName(SAVE_SLOT_LIVE, gamemap);
    std::vector<uint8_t> bytes;
    std::string why;
    if (!LoadFile(path, &bytes, &why))
    {
        fault = why;
    }
    else if (ReadMapFrom(bytes))
    {
        return true;
    }
    // Hub travel goes on: the map starts as it was first entered.
    // The live slot's file is the engine's own business: the player is
    // told which map lost the state it was left in.
    fprintf(stderr, "Warning: MAP%02d cannot be restored as it was left (%s); the map starts afresh.\n", gamemap,
            fault.c_str());
    SV_FreeTargetPlayers();
    G_InitNew(gameskill, gameepisode, gamemap);
    return false;
}

// ---- Games ----

static void WritePreview()
{
    if (SavePreviewCache.valid)
    {
        SV_Write(SavePreviewCache.pixels, SAVE_PREVIEW_SIZE);
    }
    else
    {
        const std::vector<uint8_t> blank(SAVE_PREVIEW_SIZE, 0);
        SV_Write(blank.data(), blank.size());
    }
    const uint8_t trailer[8] = {'M', 'S', 'V', 'P', 1, SAVE_PREVIEW_WIDTH, SAVE_PREVIEW_HEIGHT, 0};
    SV_Write(trailer, sizeof(trailer));
    WriteInt(SAVE_PREVIEW_SIZE);
}

bool SV_SaveGame(int slot, const char *description)
{
    save_players = true;
    OpenWrite();
    WriteGameHeader(description);
    WriteInt(ASEG_END);
    WritePreview();
    CloseStream();
    const std::vector<uint8_t> game = std::move(file_out);
    OpenWrite();
    WriteMapState();
    CloseStream();
    const std::vector<uint8_t> map = std::move(file_out);
    file_out.clear();

    // The live slot first: hub travel and loads work from it.
    StoreInternal(SV_GameFileName(SAVE_SLOT_LIVE), game);
    StoreInternal(SV_MapFileName(SAVE_SLOT_LIVE, gamemap), map);
    if (slot == SAVE_SLOT_LIVE)
    {
        return true;
    }
    slotfiles_t files;
    std::string why;
    if (!ReadSlot(SAVE_SLOT_LIVE, &files, &why))
    {
        fprintf(stderr, "SV_SaveGame: cannot read the game in progress: %s\n", why.c_str());
        return false;
    }
    // One line tells a failed save: the file, the reason, and what the
    // slot then holds.
    const bool had_save = HasFile(SV_GameFileName(slot));
    std::string failure;
    if (!WriteSlot(slot, &files, &failure))
    {
        fprintf(stderr, "SV_SaveGame: %s; %s.\n", failure.c_str(),
                had_save ? "the slot keeps its old save" : "nothing was saved in the slot");
        return false;
    }
    return true;
}

// The console player's inventory cursor on its ready artifact.
static void PlaceInventoryCursor()
{
    inv_ptr = 0;
    curpos = 0;
    const player_t *p = &players[consoleplayer];
    for (int i = 0; i < p->inventory_slots && i < NUMINVENTORYSLOTS; ++i)
    {
        if (p->inventory[i].type == p->ready_artifact)
        {
            inv_ptr = i;
            curpos = i < 6 ? i : 6;
            return;
        }
    }
}

// Puts the player records read before the map back, keeping the bodies
// the map gave them.
static void RestorePlayers(const player_t *saved)
{
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        mobj_t *body = players[i].mo;
        players[i] = saved[i];
        players[i].mo = body;
    }
    PlaceInventoryCursor();
}

namespace
{

// A refused load: the file at fault and why.
struct refusal_t
{
    std::string path;
    std::string why;
};

// The globals that reading a game file sets, kept so that a check can
// leave them as they were.
struct gameglobals_t
{
    std::vector<player_t> players;
    std::vector<int32_t> ingame;
    std::vector<playerclass_t> classes;
    std::vector<int32_t> world;
    std::vector<acsstore_t> store;
    int32_t map, skill, episode;
};

gameglobals_t KeepGlobals()
{
    gameglobals_t kept;
    kept.players.assign(players, players + MAXPLAYERS);
    kept.ingame.assign(playeringame, playeringame + MAXPLAYERS);
    kept.classes.assign(PlayerClass, PlayerClass + MAXPLAYERS);
    kept.world.assign(std::begin(WorldVars), std::end(WorldVars));
    kept.store.assign(std::begin(ACSStore), std::end(ACSStore));
    kept.map = gamemap;
    kept.skill = gameskill;
    kept.episode = gameepisode;
    return kept;
}

void PutBackGlobals(const gameglobals_t &kept)
{
    std::copy(kept.players.begin(), kept.players.end(), players);
    std::copy(kept.ingame.begin(), kept.ingame.end(), playeringame);
    std::copy(kept.classes.begin(), kept.classes.end(), PlayerClass);
    std::copy(kept.world.begin(), kept.world.end(), std::begin(WorldVars));
    std::copy(kept.store.begin(), kept.store.end(), std::begin(ACSStore));
    gamemap = kept.map;
    gameskill = kept.skill;
    gameepisode = kept.episode;
}

}  // namespace

// Reads a game file's bytes up to its end marker; leaves gamemap and the
// player records read (into the live globals). False with the reason.
static bool ReadGameFile(const std::vector<uint8_t> &bytes, bool forced, std::string *why)
{
    OpenRead(bytes);
    char description[SAVE_DESCRIPTION_LENGTH];
    SV_Read(description, sizeof(description));
    char wad[SAVE_WADNAME_LENGTH];
    const headerresult_t header = ReadGameHeader(wad);
    if (Failed())
    {
        *why = fault;
    }
    else if (header != HEADER_OK)
    {
        *why = "saved by another version of the game";
    }
    else if (!forced && !WadNameMatches(gamemap, wad))
    {
        *why = "made with other data files";
    }
    else
    {
        ReadWorldState();
        AssertSegment(ASEG_END);
        *why = fault;
    }
    CloseStream();
    return why->empty();
}

// A map file's first and last markers (the save identity after the last);
// the rest is checked when the map is entered.
static bool MapFileLooksWhole(const std::vector<uint8_t> &bytes, std::string *why)
{
    auto marker_at = [&bytes](size_t at) {
        return static_cast<int32_t>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                                    (static_cast<uint32_t>(bytes[at + 3]) << 24));
    };
    uint64_t id = 0;
    const size_t length = SV_MapSaveIdentity(bytes, &id) ? bytes.size() - 12 : bytes.size();
    if (length < 12 || marker_at(0) != ASEG_MAP_HEADER)
    {
        *why = "not a map file of a saved game";
        return false;
    }
    if (marker_at(length - 4) != ASEG_END)
    {
        *why = "cut short or damaged (no end marker)";
        return false;
    }
    return true;
}

// Keeps of a slot's files those of the save its game file names: each of
// its map files must be there with its identity, and map files of no save
// or another one that it does not name are left out. False, with the
// message, when the slot mixes two saves. A game file without an identity
// (an older save) takes the map files as they are, unless one of them has
// an identity: a save over an older one renames its map files first, so
// that slot holds the old game file beside files of the new save.
static bool OneSave(int slot, slotfiles_t *files, refusal_t *refusal)
{
    const std::string folder = FoundFolder(slot);
    saveid_t id;
    if (!SV_GameSaveIdentity(files->game, &id))
    {
        for (int map = 0; map < SAVE_MAP_FILES; ++map)
        {
            uint64_t map_id = 0;
            const size_t m = static_cast<size_t>(map);
            if (files->has_map[m] && SV_MapSaveIdentity(files->maps[m], &map_id))
            {
                *refusal = {MapFileIn(folder, slot, map), "of another save than " + GameFileIn(folder, slot) +
                                                              " (the slot was not written completely)"};
                return false;
            }
        }
        return true;
    }
    for (int map = 0; map < SAVE_MAP_FILES; ++map)
    {
        const size_t m = static_cast<size_t>(map);
        if (!id.HasMap(map))
        {
            files->has_map[m] = false;
            files->maps[m].clear();
            continue;
        }
        const std::string path = MapFileIn(folder, slot, map);
        if (!files->has_map[m])
        {
            *refusal = {GameFileIn(folder, slot), "its map file " + path + " is missing"};
            return false;
        }
        uint64_t map_id = 0;
        if (!SV_MapSaveIdentity(files->maps[m], &map_id) || map_id != id.id)
        {
            std::string why;
            if (MapFileLooksWhole(files->maps[m], &why))
            {
                why = "of another save than " + GameFileIn(folder, slot) + " (the slot was not written completely)";
            }
            *refusal = {path, why};
            return false;
        }
    }
    return true;
}

// The map a load restores, for ReadMapOfLoad.
static const std::vector<uint8_t> *load_map_bytes;
static bool load_map_whole;

static void ReadMapOfLoad()
{
    load_map_whole = ReadMapFrom(*load_map_bytes);
}

loadresult_t SV_LoadGame(int slot, bool forced, std::string *reason)
{
    const std::string folder = FoundFolder(slot);
    // One line on the error stream; the player is shown the same words,
    // files named without their folders.
    const auto refuse = [&folder, reason](const refusal_t &refusal) {
        fprintf(stderr, "Could not load savegame %s: %s\n", refusal.path.c_str(), refusal.why.c_str());
        if (reason != nullptr && !folder.empty())
        {
            // The slot's files lie in folder, which ends in '/'.
            std::string shown = W_NameFilesByBaseName((refusal.path + ": " + refusal.why).c_str());
            for (size_t at = shown.find(folder); at != std::string::npos; at = shown.find(folder, at))
            {
                shown.erase(at, folder.size());
            }
            *reason = shown;
        }
    };

    slotfiles_t files;
    std::string why;
    if (!ReadSlot(slot, &files, &why))
    {
        // The reason begins with the file's path.
        const size_t colon = why.find(": ");
        refuse({why.substr(0, colon), colon != std::string::npos ? why.substr(colon + 2) : std::string()});
        return LOAD_REFUSED;
    }
    const std::string game_path = GameFileIn(folder, slot);

    // The whole slot is checked before anything of the game in progress
    // changes.
    const gameglobals_t kept_globals = KeepGlobals();
    const bool readable = ReadGameFile(files.game, forced, &why);
    const int32_t map = gamemap;
    // The player at this keyboard plays the loaded game too.
    const bool has_console = playeringame[consoleplayer] != 0;
    PutBackGlobals(kept_globals);
    if (!readable)
    {
        refuse({game_path, why});
        return LOAD_REFUSED;
    }
    if (!has_console)
    {
        refuse({game_path, "it has no player " + std::to_string(consoleplayer + 1)});
        return LOAD_REFUSED;
    }
    refusal_t refusal;
    if (!OneSave(slot, &files, &refusal))
    {
        refuse(refusal);
        return LOAD_REFUSED;
    }
    if (map < 0 || map >= SAVE_MAP_FILES || !files.has_map[static_cast<size_t>(map)])
    {
        refuse({game_path, "its map file " + MapFileIn(folder, slot, map < 0 ? 0 : map) + " is missing"});
        return LOAD_REFUSED;
    }
    for (int m = 0; m < SAVE_MAP_FILES; ++m)
    {
        if (files.has_map[static_cast<size_t>(m)] && !MapFileLooksWhole(files.maps[static_cast<size_t>(m)], &why))
        {
            refuse({MapFileIn(folder, slot, m), why});
            return LOAD_REFUSED;
        }
    }

    // The map's records are checked as they are read, and the data may
    // refuse the map itself (a damaged add-on); the game in progress is
    // kept aside to come back to when either fails.
    sv_kept_game_t kept;
    SV_KeepGame(&kept);
    ReadGameFile(files.game, forced, &why);
    std::vector<player_t> saved(players, players + MAXPLAYERS);
    load_map_bytes = &files.maps[static_cast<size_t>(gamemap)];
    load_map_whole = false;
    char refused[4096];
    if (!I_TryRecoverableFromStart(ReadMapOfLoad, refused, sizeof(refused)))
    {
        // The data refused the map: the save itself may be sound.
        SV_AbortStream();
        refusal = {game_path, refused};
    }
    else if (!load_map_whole)
    {
        refusal = {MapFileIn(folder, slot, gamemap), fault};
    }
    if (!load_map_whole)
    {
        refuse(refusal);
        SV_FreeTargetPlayers();
        return SV_PutBackGame(kept) ? LOAD_REFUSED : LOAD_LOST;
    }
    SV_FreeTargetPlayers();
    RestorePlayers(saved.data());
    if (slot != SAVE_SLOT_LIVE)
    {
        WriteSlot(SAVE_SLOT_LIVE, &files);
    }
    return LOAD_DONE;
}

// ---- The game in progress ----

bool SV_KeepGame(sv_kept_game_t *kept)
{
    kept->image.clear();
    if (gamestate != GS_LEVEL || !usergame || demoplayback || demorecording)
    {
        return false;
    }
    void *data = nullptr;
    size_t length = 0;
    if (!SV_SaveRewind(&data, &length))
    {
        fprintf(stderr, "The game in progress could not be kept in memory.\n");
        return false;
    }
    const std::unique_ptr<void, decltype(&free)> owned(data, free);
    const uint8_t *bytes = static_cast<const uint8_t *>(data);
    kept->image.assign(bytes, bytes + length);
    kept->rndindex = p_rndindex;
    kept->cosmetic_rndindex = m_rndindex;
    kept->paused = paused;
    kept->realleveltime = realleveltime;
    kept->inv_ptr = inv_ptr;
    kept->curpos = curpos;
    kept->sky1_offset = Sky1ColumnOffset;
    kept->sky2_offset = Sky2ColumnOffset;
    return true;
}

// The game being put back, for PutBackImage.
static const sv_kept_game_t *putting_back;
static bool put_back;

static void PutBackImage()
{
    put_back = SV_LoadRewind(putting_back->image.data(), putting_back->image.size());
}

bool SV_PutBackGame(const sv_kept_game_t &kept)
{
    if (kept.image.empty())
    {
        return false;
    }
    putting_back = &kept;
    put_back = false;
    char refused[4096];
    if (!I_TryRecoverableFromStart(PutBackImage, refused, sizeof(refused)))
    {
        SV_AbortStream();
        SV_FreeTargetPlayers();
        fprintf(stderr, "The game in progress cannot come back: %s\n", refused);
        return false;
    }
    if (!put_back)
    {
        return false;
    }
    // The level restart reset what the image does not hold.
    p_rndindex = kept.rndindex;
    m_rndindex = kept.cosmetic_rndindex;
    paused = kept.paused;
    realleveltime = kept.realleveltime;
    inv_ptr = kept.inv_ptr;
    curpos = kept.curpos;
    Sky1ColumnOffset = kept.sky1_offset;
    Sky2ColumnOffset = kept.sky2_offset;
    return true;
}

void SV_AbortStream()
{
    CloseStream();
    file_out.clear();
    mobj_list.clear();
    mobj_numbers.clear();
    unsaved_bodies.clear();
}

// ---- Rewind images ----

bool SV_SaveRewind(void **data, size_t *length)
{
    *data = nullptr;
    *length = 0;
    const size_t want = mem_size_hint > 131072 ? mem_size_hint : 131072;
    if (mem_capacity < want)
    {
        uint8_t *grown = static_cast<uint8_t *>(realloc(mem_buffer, want));
        if (grown != nullptr)
        {
            mem_buffer = grown;
            mem_capacity = want;
        }
    }
    mem_length = 0;
    stream_kind = STREAM_MEM_WRITE;
    save_players = true;
    WriteGameHeader("REWIND");
    WriteMapState();
    stream_kind = STREAM_NONE;
    if (mem_length == 0)
    {
        return false;
    }
    void *copy = malloc(mem_length);
    if (copy == nullptr)
    {
        return false;
    }
    memcpy(copy, mem_buffer, mem_length);
    *data = copy;
    *length = mem_length;
    mem_size_hint = mem_length + mem_length / 4;
    return true;
}

bool SV_LoadRewind(const void *data, size_t length)
{
    fault.clear();
    stream_kind = STREAM_MEM_READ;
    read_data = static_cast<const uint8_t *>(data);
    read_length = length;
    if (length < SAVE_DESCRIPTION_LENGTH)
    {
        printf("Error seeking to %u\n", static_cast<unsigned>(SAVE_DESCRIPTION_LENGTH));
        read_pos = 0;
    }
    else
    {
        read_pos = SAVE_DESCRIPTION_LENGTH;
    }
    const int32_t old_map = gamemap;
    const int32_t old_skill = gameskill;
    const int32_t old_episode = gameepisode;
    char wad[SAVE_WADNAME_LENGTH];
    if (ReadGameHeader(wad) != HEADER_OK)
    {
        CloseStream();
        gamemap = old_map;
        gameskill = old_skill;
        gameepisode = old_episode;
        return false;
    }
    ReadWorldState();
    AssertSegment(ASEG_MAP_HEADER);
    std::vector<player_t> saved(players, players + MAXPLAYERS);

    // The level restarts under the stream, which stays open.
    const streamkind_t kind = stream_kind;
    const size_t pos = read_pos;
    stream_kind = STREAM_NONE;
    G_InitNew(gameskill, gameepisode, gamemap);
    stream_kind = kind;
    read_data = static_cast<const uint8_t *>(data);
    read_length = length;
    read_pos = pos;
    wipegamestate = gamestate;
    ClearThinkers();

    SV_FreeTargetPlayers();
    leveltime = ReadInt();
    // The clock freeze mode keeps running is not saved: it restarts with
    // the level clock.
    realleveltime = oldleveltime = leveltime;
    ReadMapState();
    CloseStream();
    SV_FreeTargetPlayers();
    RestorePlayers(saved.data());
    SB_SetClassData();
    if (setsizeneeded)
    {
        R_ExecuteSetViewSize();
    }
    R_FillBackScreen();
    gamestate = GS_LEVEL;
    return true;
}
