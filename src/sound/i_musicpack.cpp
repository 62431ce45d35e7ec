// Music packs: the substitution table, the track metadata reader, the
// music-pack module and "-dumpsubstconfig". See i_musicpack.h.
// Depends on: i_sound (module record, snd_samplerate, music_pack_path),
// i_mixer, the lump directory, sha1, i_glob, i_system, m_argv, m_atomic,
// m_config (configdir), m_misc, z_zone, SDL_mixer (through i_mixlib).

#include "i_musicpack.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

#include "i_glob.h"
#include "i_mixer.h"
#include "i_mixlib.h"
#include "i_musicpack_tables.h"
#include "i_sound.h"
#include "i_system.h"
#include "m_argv.h"
#include "m_atomic.h"
#include "m_config.h"
#include "m_misc.h"
#include "sha1.h"
#include "w_wad.h"
#include "z_zone.h"

// ---- Types and state ----

struct subst_music_t
{
    std::string hash_prefix;  // 1 to 40 lower-case hexadecimal digits
    std::string path;         // absolute, or joined with the folder
};

// Earlier entries win: configuration files first, then the built-in rows.
static std::vector<subst_music_t> subst_music;

static bool music_initialized = false;
static bool opened_mixer = false;  // this module opened the mixer itself

// The current track.
static Mix_Music *current_track_music = nullptr;
static bool current_track_loop = false;
// Mixer frames played since the track (re)started: added to on the audio
// thread, reset on the main thread.
static std::atomic<uint64_t> current_track_pos{0};
// While paused no music is mixed, so no position is counted.
static std::atomic<bool> track_paused{false};

// Metadata of the last registered song.
static mp_metadata_t file_metadata = {false, 0, 0, -1};

// Ogg headers are looked for in this many bytes at the start of a file.
static constexpr long OGG_SCAN_LIMIT = 100 * 1024;
// A loop tag is short; longer comments are only skipped over, so a
// comment length from the file never sizes a large allocation.
static constexpr uint32_t COMMENT_READ_LIMIT = 1024;

// ---- Substitution table ----

// A pipe or a device is neither: opening one could wait for ever.
static bool OpensOrIsFolder(const std::string &path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
    {
        return false;
    }
    if (S_ISDIR(info.st_mode))
    {
        return true;
    }
    if (!S_ISREG(info.st_mode))
    {
        return false;
    }
    if (FILE *handle = M_OpenRegularFile(path.c_str()))
    {
        fclose(handle);
        return true;
    }
    return false;
}

static std::string JoinPath(const std::string &folder, const std::string &name)
{
    return name[0] == '/' ? name : folder + name;
}

// Adds a substitution. A name ending in ".{ext}" is looked for as FLAC,
// Ogg and MP3 in that order, and added only when one exists.
static void AddSubstituteMusic(const std::string &folder, const std::string &hash_prefix,
                               const std::string &filename)
{
    static constexpr std::string_view pattern = ".{ext}";
    if (filename.size() < pattern.size() ||
        filename.compare(filename.size() - pattern.size(), pattern.size(), pattern) != 0)
    {
        subst_music.push_back({hash_prefix, JoinPath(folder, filename)});
        return;
    }
    const std::string stem = filename.substr(0, filename.size() - pattern.size());
    for (const char *ext : {".flac", ".ogg", ".mp3"})
    {
        const std::string path = JoinPath(folder, stem + ext);
        if (OpensOrIsFolder(path))
        {
            subst_music.push_back({hash_prefix, path});
            return;
        }
    }
}

// True when a file name from a substitution file stays inside the folder:
// relative without "..", or absolute under the folder itself. A pack is
// downloaded data and must not make the engine open files elsewhere.
static bool InsideFolder(const std::string &folder, const std::string &name)
{
    size_t start = 0;
    while (start <= name.size())
    {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
        {
            end = name.size();
        }
        if (name.compare(start, end - start, "..") == 0)
        {
            return false;
        }
        start = end + 1;
    }
    if (name[0] != '/')
    {
        return true;
    }
    return !folder.empty() && folder[0] == '/' && name.compare(0, folder.size(), folder) == 0;
}

static bool IsSpace(char c)
{
    return isspace(static_cast<unsigned char>(c)) != 0;
}

// One line of a substitution file; the reason it is bad, or null.
static const char *ParseSubstituteLine(const std::string &folder, std::string line)
{
    // A comment runs from the first '#', with the whitespace before it.
    const size_t comment = line.find('#');
    if (comment != std::string::npos)
    {
        line.erase(comment);
    }
    while (!line.empty() && IsSpace(line.back()))
    {
        line.pop_back();
    }
    size_t p = 0;
    while (p < line.size() && IsSpace(line[p]))
    {
        ++p;
    }
    if (p == line.size())
    {
        return nullptr;
    }

    std::string hash;
    for (; p < line.size() && !IsSpace(line[p]) && line[p] != '='; ++p)
    {
        if (!isxdigit(static_cast<unsigned char>(line[p])))
        {
            return "Invalid hash prefix";
        }
        hash += static_cast<char>(tolower(static_cast<unsigned char>(line[p])));
    }
    if (hash.empty() || hash.size() > 40)
    {
        return "Invalid hash prefix";
    }
    while (p < line.size() && IsSpace(line[p]))
    {
        ++p;
    }
    if (p == line.size() || line[p] != '=')
    {
        return "Expected '='";
    }
    ++p;
    while (p < line.size() && IsSpace(line[p]))
    {
        ++p;
    }
    const std::string filename = line.substr(p);
    if (filename.empty())
    {
        return "No filename specified for music substitution";
    }
    if (!InsideFolder(folder, filename))
    {
        return "Music file outside the music pack folder";
    }
    AddSubstituteMusic(folder, hash, filename);
    return nullptr;
}

// A configuration that cannot be read (a pipe, a folder, a file without
// permission, a read error) is skipped with a message: a pack is optional
// and must never end the game.
static void ReadSubstituteConfig(const std::string &folder, const char *path)
{
    const char *why = nullptr;
    FILE *file = M_OpenRegularFile(path, &why);
    if (file == nullptr)
    {
        // A file that went away between the folder listing and now is no
        // configuration to complain about.
        if (errno != ENOENT)
        {
            fprintf(stderr, "Music pack configuration %s is skipped: %s.\n", path, why);
        }
        return;
    }
    std::string text;
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), file)) > 0)
    {
        text.append(buffer, count);
    }
    const bool failed = ferror(file) != 0;
    const int error = errno;
    fclose(file);
    if (failed)
    {
        fprintf(stderr, "Music pack configuration %s is skipped: %s.\n", path, strerror(error));
        return;
    }

    int line_number = 1;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
        {
            end = text.size();
        }
        if (const char *error_text = ParseSubstituteLine(folder, text.substr(start, end - start)))
        {
            fprintf(stderr, "%s:%i: Error: %s\n", path, line_number, error_text);
        }
        ++line_number;
        start = end + 1;
    }
}

// The configured folder, else one beside the configuration, else the
// current folder; ends in '/' unless empty.
static std::string MusicPackFolder()
{
    if (music_pack_path != nullptr && music_pack_path[0] != '\0')
    {
        return std::string(music_pack_path) + "/";
    }
    if (configdir != nullptr && configdir[0] != '\0')
    {
        return std::string(configdir) + "music/";
    }
    return "";
}

static void LoadSubstituteConfigs(const std::string &folder)
{
    // The glob adds its own '/' between folder and name.
    std::string where = folder.empty() ? "." : folder;
    if (where.size() > 1 && where.back() == '/')
    {
        where.pop_back();
    }
    glob_t *glob =
        I_StartMultiGlob(where.c_str(), GLOB_FLAG_NOCASE | GLOB_FLAG_SORTED, "*.cfg", nullptr);
    while (const char *path = I_NextGlob(glob))
    {
        ReadSubstituteConfig(folder, path);
    }
    I_EndGlob(glob);
}

static std::string HashText(const void *data, size_t length)
{
    sha1_context_t context;
    sha1_digest_t digest;
    SHA1_Init(&context);
    SHA1_Update(&context, data, length);
    SHA1_Final(digest, &context);
    char text[41];
    for (int i = 0; i < 20; ++i)
    {
        M_snprintf(text + 2 * i, 3, "%02x", digest[i]);
    }
    return text;
}

const char *I_MP_FindSubstitute(const char *sha1_hex)
{
    const char *fitting = nullptr;
    for (const subst_music_t &entry : subst_music)
    {
        if (strncmp(sha1_hex, entry.hash_prefix.c_str(), entry.hash_prefix.size()) != 0)
        {
            continue;
        }
        fitting = entry.path.c_str();
        if (OpensOrIsFolder(entry.path))
        {
            break;
        }
    }
    return fitting;
}

// ---- "-dumpsubstconfig" ----

static bool IsMusicLump(const uint8_t *data, int length)
{
    return length > 3 && (memcmp(data, "MUS\x1a", 4) == 0 || memcmp(data, "MThd", 4) == 0);
}

[[noreturn]] static void DumpSubstituteConfig(const char *path)
{
    // A failure ends the program in one line that gives the reason.
    atomic_file_t file;
    file.quiet = true;
    if (!M_AtomicOpen(&file, path, "-dumpsubstconfig"))
    {
        I_Error("Failed to open %s for writing: %s", path, file.why.c_str());
    }
    fprintf(file.stream, "# Example %s substitute MIDI file.\n\n", "Marl");
    fprintf(file.stream, "# SHA1 hash                              = filename\n");
    for (lumpindex_t lump = 0; lump < numlumps; ++lump)
    {
        const int length = W_LumpLength(lump);
        if (length <= 3)
        {
            continue;
        }
        const auto *data = static_cast<const uint8_t *>(W_CacheLumpNum(lump, PU_STATIC));
        if (IsMusicLump(data, length))
        {
            char name[9] = {};
            memcpy(name, lumpinfo[lump]->name, 8);
            fprintf(file.stream, "%s = %s.ogg\n", HashText(data, static_cast<size_t>(length)).c_str(),
                    name);
        }
        W_ReleaseLumpNum(lump);
    }
    fprintf(file.stream, "\n");
    if (!M_AtomicCommit(&file))
    {
        I_Error("Failed to open %s for writing: %s", path, file.why.c_str());
    }
    printf("Substitute MIDI config file written to %s.\n", path);
    I_Quit();
}

void I_MP_DumpSubstituteConfigIfAsked()
{
    const int dump = M_CheckParmWithArgs("-dumpsubstconfig", 1);
    if (dump > 0)
    {
        DumpSubstituteConfig(myargv[dump + 1]);
    }
}

// ---- Track metadata ----

static bool ReadBytes(FILE *file, void *buffer, size_t count)
{
    return fread(buffer, 1, count, file) == count;
}

static bool ReadUint32(FILE *file, uint32_t *value)
{
    uint8_t bytes[4];
    if (!ReadBytes(file, bytes, 4))
    {
        return false;
    }
    *value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (uint32_t{bytes[3]} << 24);
    return true;
}

static int32_t Saturate(int64_t value)
{
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}

// a * b + c, held at the ends of the 64-bit range.
static int64_t MulAdd(int64_t a, int64_t b, int64_t c)
{
    int64_t product;
    int64_t sum;
    if (__builtin_mul_overflow(a, b, &product))
    {
        product = (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
    }
    if (__builtin_add_overflow(product, c, &sum))
    {
        sum = c < 0 ? INT64_MIN : INT64_MAX;
    }
    return sum;
}

int32_t I_MP_ParseVorbisTime(uint32_t rate, const char *text)
{
    if (strchr(text, ':') == nullptr)
    {
        return Saturate(strtoll(text, nullptr, 10));
    }
    int64_t seconds = 0;
    const char *p = text;
    const char *fraction = nullptr;
    for (;;)
    {
        char *end;
        const long long field = strtoll(p, &end, 10);
        seconds = MulAdd(seconds, 60, field);
        if (*end != ':')
        {
            fraction = *end == '.' ? end : nullptr;
            break;
        }
        p = end + 1;
    }
    int64_t frames = MulAdd(seconds, rate, 0);
    if (fraction != nullptr)
    {
        // A fraction such as ".5e999" must not turn into an undefined cast.
        const double part = rate * strtod(fraction, nullptr);
        int64_t whole = 0;
        if (part >= 1e18)
        {
            whole = INT64_MAX;
        }
        else if (part <= -1e18)
        {
            whole = INT64_MIN;
        }
        else if (part == part)  // not NaN
        {
            whole = static_cast<int64_t>(part);
        }
        frames = MulAdd(1, frames, whole);
    }
    return Saturate(frames);
}

// A Vorbis comment structure (vendor, then "KEY=value" comments); the loop
// tags are read in frames of the sample rate, so nothing is read before
// the rate is known.
static void ParseVorbisComments(FILE *file, mp_metadata_t *metadata)
{
    if (metadata->samplerate_hz == 0)
    {
        return;
    }
    uint32_t length;
    uint32_t count;
    if (!ReadUint32(file, &length) || fseek(file, static_cast<long>(length), SEEK_CUR) != 0 ||
        !ReadUint32(file, &count))
    {
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!ReadUint32(file, &length))
        {
            return;
        }
        const uint32_t kept = length < COMMENT_READ_LIMIT ? length : COMMENT_READ_LIMIT;
        std::string comment(kept, '\0');
        if (!ReadBytes(file, comment.data(), kept))
        {
            return;
        }
        if (length > kept && fseek(file, static_cast<long>(length - kept), SEEK_CUR) != 0)
        {
            return;
        }
        const size_t equals = comment.find('=');
        if (equals == std::string::npos)
        {
            continue;
        }
        const std::string key = comment.substr(0, equals);
        const std::string value = comment.substr(equals + 1);
        if (key == "LOOP_START")
        {
            metadata->start_time = I_MP_ParseVorbisTime(metadata->samplerate_hz, value.c_str());
        }
        else if (key == "LOOP_END")
        {
            metadata->end_time = I_MP_ParseVorbisTime(metadata->samplerate_hz, value.c_str());
        }
    }
}

static void ParseFlacFile(FILE *file, mp_metadata_t *metadata)
{
    for (;;)
    {
        uint8_t header[4];
        if (!ReadBytes(file, header, 4))
        {
            return;
        }
        const bool last = (header[0] & 0x80) != 0;
        const int type = header[0] & 0x7f;
        const long length = (header[1] << 16) | (header[2] << 8) | header[3];
        const long start = ftell(file);
        if (start < 0)
        {
            return;
        }
        if (type == 0)
        {
            uint8_t info[34];
            if (!ReadBytes(file, info, sizeof(info)))
            {
                return;
            }
            metadata->samplerate_hz = (info[10] << 12) | (info[11] << 4) | (info[12] >> 4);
        }
        else if (type == 4)
        {
            ParseVorbisComments(file, metadata);
        }
        if (last || fseek(file, start + length, SEEK_SET) != 0)
        {
            return;
        }
    }
}

static void ParseOggFile(FILE *file, mp_metadata_t *metadata)
{
    // Vorbis headers begin with their type byte and "vorbis"; a window of
    // seven bytes slides over the start of the file looking for them.
    uint8_t window[7] = {};
    for (;;)
    {
        const long position = ftell(file);
        if (position < 0 || position >= OGG_SCAN_LIMIT)
        {
            return;
        }
        memmove(window, window + 1, sizeof(window) - 1);
        if (!ReadBytes(file, &window[6], 1))
        {
            return;
        }
        if (memcmp(&window[1], "vorbis", 6) != 0)
        {
            continue;
        }
        if (window[0] == 1)
        {
            uint8_t id[21];
            if (!ReadBytes(file, id, sizeof(id)))
            {
                return;
            }
            metadata->samplerate_hz = id[5] | (id[6] << 8) | (id[7] << 16) | (uint32_t{id[8]} << 24);
        }
        else if (window[0] == 3)
        {
            ParseVorbisComments(file, metadata);
        }
    }
}

void I_MP_ReadMetadata(const char *path, mp_metadata_t *metadata)
{
    *metadata = {false, 0, 0, -1};
    FILE *file = M_OpenRegularFile(path);
    if (file == nullptr)
    {
        return;
    }
    char magic[4];
    if (ReadBytes(file, magic, 4))
    {
        if (memcmp(magic, "fLaC", 4) == 0)
        {
            ParseFlacFile(file, metadata);
        }
        else if (memcmp(magic, "OggS", 4) == 0)
        {
            ParseOggFile(file, metadata);
        }
    }
    fclose(file);
    metadata->valid = (metadata->start_time != 0 || metadata->end_time != 0) &&
                      metadata->samplerate_hz != 0;
}

// ---- Position and loop keeping ----

static void TrackPositionCallback(int, void *, int length, void *)
{
    if (!track_paused.load(std::memory_order_relaxed) && length > 0)
    {
        current_track_pos.fetch_add(static_cast<uint64_t>(length / 4), std::memory_order_relaxed);
    }
}

uint64_t I_MP_TrackPosition()
{
    return current_track_pos.load();
}

static void RestartLoop()
{
    const double start = file_metadata.start_time > 0
                             ? static_cast<double>(file_metadata.start_time) / file_metadata.samplerate_hz
                             : 0.0;
    mixlib.Mix_PlayMusic(current_track_music, 1);
    mixlib.Mix_SetMusicPosition(start);
    current_track_pos = static_cast<uint64_t>(start * I_MixerRate());
}

static void I_MP_PollMusic()
{
    if (!music_initialized || current_track_music == nullptr || !current_track_loop ||
        !file_metadata.valid || track_paused)
    {
        return;
    }
    if (file_metadata.end_time >= 0)
    {
        const double played = static_cast<double>(current_track_pos.load()) / I_MixerRate();
        const double end = static_cast<double>(file_metadata.end_time) / file_metadata.samplerate_hz;
        if (played >= end)
        {
            RestartLoop();
        }
    }
    if (!mixlib.Mix_PlayingMusic())
    {
        RestartLoop();
    }
}

// ---- Module ----

static bool I_MP_InitMusic()
{
    // Read anew at every start, so that a restart by the sound options
    // sees the packs as they are now.
    subst_music.clear();
    const std::string folder = MusicPackFolder();
    LoadSubstituteConfigs(folder);
    if (!subst_music.empty())
    {
        printf("Loaded %u music substitutions from config files.\n",
               static_cast<unsigned>(subst_music.size()));
    }
    const size_t from_configs = subst_music.size();
    for (const known_music_t &known : known_filenames)
    {
        AddSubstituteMusic(folder, known.hash_prefix, known.filename);
    }
    if (subst_music.size() > from_configs)
    {
        printf("Configured %u music substitutions based on filename.\n",
               static_cast<unsigned>(subst_music.size() - from_configs));
    }
    if (subst_music.empty())
    {
        return false;
    }

    if (!I_OpenMusicMixer(&opened_mixer))
    {
        subst_music.clear();
        return false;
    }
    mixlib.Mix_Init(MIX_INIT_FLAC | MIX_INIT_MP3 | MIX_INIT_OGG);
    // One registration whatever the number of starts: a second one would
    // count every buffer twice.
    mixlib.Mix_UnregisterEffect(MIX_CHANNEL_POST, TrackPositionCallback);
    mixlib.Mix_RegisterEffect(MIX_CHANNEL_POST, TrackPositionCallback, nullptr, nullptr);
    track_paused = false;
    music_initialized = true;
    return true;
}

static void I_MP_ShutdownMusic()
{
    if (!music_initialized)
    {
        return;
    }
    mixlib.Mix_HaltMusic();
    mixlib.Mix_UnregisterEffect(MIX_CHANNEL_POST, TrackPositionCallback);
    current_track_music = nullptr;
    music_initialized = false;
    subst_music.clear();
    if (opened_mixer)
    {
        I_CloseMusicMixer();
        opened_mixer = false;
    }
}

static void I_MP_SetMusicVolume(int volume)
{
    mixlib.Mix_VolumeMusic(volume * MIX_MAX_VOLUME / 127);
}

static void I_MP_PauseSong()
{
    if (music_initialized)
    {
        track_paused = true;
        mixlib.Mix_PauseMusic();
    }
}

static void I_MP_ResumeSong()
{
    if (music_initialized)
    {
        mixlib.Mix_ResumeMusic();
        track_paused = false;
    }
}

static void *I_MP_RegisterSong(void *data, int length)
{
    if (!music_initialized || subst_music.empty() || data == nullptr || length < 0)
    {
        return nullptr;
    }
    const std::string hash = HashText(data, static_cast<size_t>(length));
    const char *path = I_MP_FindSubstitute(hash.c_str());
    if (path == nullptr)
    {
        return nullptr;
    }
    // The mixer opens the file by itself and would wait for ever on a
    // pipe: only a regular file is handed over.
    const char *why = nullptr;
    FILE *check = M_OpenRegularFile(path, &why);
    if (check == nullptr)
    {
        fprintf(stderr, "Failed to load substitute music file: %s: %s\n", path, why);
        return nullptr;
    }
    fclose(check);
    Mix_Music *music = mixlib.Mix_LoadMUS(path);
    if (music == nullptr)
    {
        fprintf(stderr, "Failed to load substitute music file: %s: %s\n", path, Mix_GetError());
        return nullptr;
    }
    I_MP_ReadMetadata(path, &file_metadata);
    return music;
}

static void I_MP_UnRegisterSong(void *handle)
{
    if (!music_initialized || handle == nullptr)
    {
        return;
    }
    if (handle == current_track_music)
    {
        mixlib.Mix_HaltMusic();
        current_track_music = nullptr;
    }
    mixlib.Mix_FreeMusic(static_cast<Mix_Music *>(handle));
}

static void I_MP_PlaySong(void *handle, bool looping)
{
    if (!music_initialized || handle == nullptr)
    {
        return;
    }
    current_track_music = static_cast<Mix_Music *>(handle);
    current_track_loop = looping;
    track_paused = false;
    int loops = looping ? -1 : 1;
    // With loop tags the loop is kept by polling: the track plays once.
    if (file_metadata.valid)
    {
        current_track_pos = 0;
        loops = 1;
    }
    if (mixlib.Mix_PlayMusic(current_track_music, loops) < 0)
    {
        fprintf(stderr, "I_MP_PlaySong: Error starting track: %s\n", Mix_GetError());
    }
}

static void I_MP_StopSong()
{
    if (music_initialized)
    {
        mixlib.Mix_HaltMusic();
        current_track_music = nullptr;
    }
}

static bool I_MP_MusicIsPlaying()
{
    return music_initialized && mixlib.Mix_PlayingMusic() != 0;
}

music_module_t music_pack_module = {
    nullptr,
    0,
    I_MP_InitMusic,
    I_MP_ShutdownMusic,
    I_MP_SetMusicVolume,
    I_MP_PauseSong,
    I_MP_ResumeSong,
    I_MP_RegisterSong,
    I_MP_UnRegisterSong,
    I_MP_PlaySong,
    I_MP_StopSong,
    I_MP_MusicIsPlaying,
    I_MP_PollMusic,
};
