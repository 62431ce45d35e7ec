// The save-game byte stream: primitives over the file and memory targets,
// the header, the section writers and readers, the resume block and the
// fix-up of object links; the slot file names.
// Depends on: the level data, map objects, players, movers, light effects,
// switches, the thinker list, the automap, the display's preview cache,
// the lump directory, memory streams, patch strings, zone memory.

#include "p_saveg.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "am_map.h"
#include "d_display.h"
#include "d_iwad.h"
#include "d_main.h"
#include "d_savedir.h"
#include "deh_str.h"
#include "g_game.h"
#include "i_system.h"
#include "info.h"
#include "m_menu.h"
#include "m_misc.h"
#include "m_random.h"
#include "memio.h"
#include "p_lights.h"
#include "p_local.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_movers.h"
#include "p_setup.h"
#include "p_spec.h"
#include "r_data.h"
#include "w_wad.h"
#include "z_zone.h"

// Turns the running level into a byte stream and back, for save files and for images kept in
// memory. Writers and readers come in pairs that must visit the same fields in the same order, as
// the stream carries few tags and mostly no counts. The globals below choose the target. A failed
// read or write only sets savegame_error and goes on, while a bad value ends the load through
// Fault. Object links travel as thinker list positions and become pointers in P_RestoreTargets,
// which has to run after the objects, the specials and the resume block are read.
FILE *save_stream;
const char *save_stream_name;
// Grown with realloc by WriteBytes, so it must be null or come from malloc. save_membuf_size is
// the capacity; save_membuf_pos is both the number of bytes written and the offset of the next
// one.
uint8_t *save_membuf;
size_t save_membuf_size;
size_t save_membuf_pos;
int32_t save_memwrite_active;
memfile_t *save_memstream;
// Sticky: the primitives set it and nothing in this code clears it. It has to be 0 before a load
// starts, because the header and resume readers report failure whenever it is set.
int32_t savegame_error;
// Emptied when a header read begins and filled only once the whole header has been accepted, so a
// refused save leaves no older name behind.
char savegame_wadname[SAVEWADNAMESIZE];
static int32_t restoretargets_fail;

static constexpr size_t MEMBUF_START = 0x20000;

// Special classes of the specials section.
enum : uint8_t
{
    // These values are written into saves, so renumbering them makes existing saves unreadable.
    // The reader tests for the end mark first and then refuses whatever is above TC_BUTTON, so
    // TC_BUTTON must stay the highest record class.
    TC_CEILING = 0,
    TC_DOOR = 1,
    TC_FLOOR = 2,
    TC_PLAT = 3,
    TC_FLASH = 4,
    TC_STROBE = 5,
    TC_GLOW = 6,
    TC_FLICKER = 7,
    TC_BUTTON = 8,
    TC_ENDSPECIALS = 9,
};

enum : uint8_t
{
    // A read past the end gives 0xFF, which is neither of these values. The object loop therefore
    // stops with a fault on a cut file instead of running on.
    TC_END = 0,
    TC_MOBJ = 1,
};

// " (FILE)" naming the file being read, or "" for a key frame in memory.
// A static buffer: the text goes into fatal errors, which never return.
static const char *StreamLabel()
{
    static char label[300];
    if (save_stream_name == nullptr)
    {
        return "";
    }
    snprintf(label, sizeof(label), " (%s)", save_stream_name);
    return label;
}

namespace
{

// A fault of the data being read, carried out of the readers to
// P_ReadCatchingFaults: the unwinding leaves only level memory behind,
// which the next level start frees.
struct savegame_fault_t
{
    // The text is held by value, so it outlives the stack frame that formatted it while the
    // exception unwinds.
    char text[SAVEGAME_FAULT_SIZE];
};

// Readers run under P_ReadCatchingFaults while this is set.
bool catching_faults;

}  // namespace

// A fault of the data being read: carried to the reader's caller when it
// catches faults, otherwise fatal with the file's name.
[[noreturn]] static void Fault(const char *format, ...)
{
    // The text is formatted before the branch, so both outcomes report the same words; longer text
    // is cut to SAVEGAME_FAULT_SIZE.
    savegame_fault_t fault;
    va_list args;
    va_start(args, format);
    vsnprintf(fault.text, sizeof(fault.text), format, args);
    va_end(args);
    if (catching_faults)
    {
        throw fault;
    }
    I_Error("%s%s", fault.text, StreamLabel());
}

// Formats the detail first and hands it on as an argument, so a percent sign in the finished text
// is not read as a format again. The detail is cut to 199 characters.
[[noreturn]] static void BadSave(const char *format, ...)
{
    char text[200];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    Fault("Bad savegame: %s", text);
}

// Returns false with the fault's text in why, or true with why empty. True means only that no
// fault was raised: a short read that did no more than set savegame_error still returns true.
// Calls must not be nested, since the inner one switches catching off for the rest of the outer
// one.
bool P_ReadCatchingFaults(void (*read)(), char why[SAVEGAME_FAULT_SIZE])
{
    why[0] = '\0';
    catching_faults = true;
    try
    {
        read();
        catching_faults = false;
    }
    catch (const savegame_fault_t &fault)
    {
        // Cleared on every way out. Left set, a later fault outside this function would be thrown
        // with no handler instead of reaching I_Error.
        catching_faults = false;
        M_StringCopy(why, fault.text, SAVEGAME_FAULT_SIZE);
        return false;
    }
    catch (...)
    {
        // Other exceptions, such as a failed allocation in a table, are passed on unchanged once
        // the flag is down.
        catching_faults = false;
        throw;
    }
    return true;
}

void P_BadSaveGame(const char *what)
{
    BadSave("%s", what);
}

// Takes the same path as P_BadSaveGame but without the "Bad savegame:" prefix, so the text has to
// be a complete message by itself.
void P_SaveGameLevelRefused(const char *text)
{
    Fault("%s", text);
}

// Besides naming the target, this selects the width of heights in the world section: 32 bits in
// memory, 16 bits in a file. An image must be read back in the form it was written in, or each
// field after the first height is misplaced.
bool P_SaveMemoryForm()
{
    return save_memwrite_active || save_memstream != nullptr;
}

// ---- Primitives ----

static bool WriteBytes(const void *data, size_t size)
{
    // The growing buffer wins over the other two targets even when they are open. With no target
    // at all the write fails.
    if (save_memwrite_active)
    {
        // Tested before the addition, because a wrapped sum would look small and let the copy run
        // past the buffer.
        if (size > SIZE_MAX - save_membuf_pos)
        {
            return false;
        }
        const size_t needed = save_membuf_pos + size;
        if (needed > save_membuf_size || save_membuf == nullptr)
        {
            // Doubling keeps the number of reallocations low. An empty buffer that needs 300000
            // bytes starts at 131072 and goes through 262144 to 524288.
            size_t grown = std::max(save_membuf_size, MEMBUF_START);
            while (grown < needed)
            {
                if (grown > SIZE_MAX / 2)
                {
                    return false;
                }
                grown *= 2;
            }
            // The result goes into a separate pointer: when realloc fails the old block is still
            // owned by save_membuf, with its contents intact.
            auto *bigger = static_cast<uint8_t *>(realloc(save_membuf, grown));
            if (bigger == nullptr)
            {
                return false;
            }
            save_membuf = bigger;
            save_membuf_size = grown;
        }
        memcpy(save_membuf + save_membuf_pos, data, size);
        save_membuf_pos = needed;
        return true;
    }
    if (save_memstream != nullptr)
    {
        // With an item size of 1 the returned count is in bytes, so a partial write shows up as a
        // failure.
        return mem_fwrite(data, 1, size, save_memstream) == size;
    }
    if (save_stream != nullptr)
    {
        return fwrite(data, 1, size, save_stream) == size;
    }
    return false;
}

// Marks the save as failed but does not stop it; later writes still run. The message appears at
// most once while savegame_error stays set, however many writes fail after the first.
static void WriteFailed(const char *writer)
{
    // The save file's writer tells a failure itself, with the file and the
    // system's reason; a key frame in memory has nobody else to tell it.
    const bool to_file = !save_memwrite_active && save_memstream == nullptr && save_stream != nullptr;
    if (!savegame_error && !to_file)
    {
        fprintf(stderr, "%s: Error while writing save game\n", writer);
    }
    savegame_error = 1;
}

void saveg_write8(uint8_t value)
{
    if (!WriteBytes(&value, 1))
    {
        WriteFailed("saveg_write8");
    }
}

// Low byte first, whatever the host's byte order. The value passes through an unsigned type so the
// shift is on plain bits: -2 becomes 0xFFFE and is stored as FE FF.
void saveg_write16(int16_t value)
{
    const auto bits = static_cast<uint16_t>(value);
    const uint8_t bytes[2] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8)};
    if (!WriteBytes(bytes, 2))
    {
        WriteFailed("saveg_write16");
    }
}

// Low byte first as well: 0x12345678 is stored as 78 56 34 12.
void saveg_write32(int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i)
    {
        bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    }
    if (!WriteBytes(bytes, 4))
    {
        WriteFailed("saveg_write32");
    }
}

void saveg_write64(int64_t value)
{
    const auto bits = static_cast<uint64_t>(value);
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i)
    {
        bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    }
    if (!WriteBytes(bytes, 8))
    {
        WriteFailed("saveg_write64");
    }
}

// A size of 0 succeeds without touching the target, so it raises no error even when no target is
// open.
void saveg_write_data(const void *data, size_t size)
{
    if (size > 0 && !WriteBytes(data, size))
    {
        WriteFailed("saveg_write_data");
    }
}

// Returns the number of bytes read, 0 when there is no source. The growing write buffer is not a
// source: save_memwrite_active is not looked at here, and what is read comes from the memory
// stream or the file.
static size_t ReadBytes(void *dest, size_t size)
{
    if (save_memstream != nullptr)
    {
        if (save_memstream->mode != MODE_READ)
        {
            fprintf(stderr, "not a read stream\n");
            return 0;
        }
        return mem_fread(dest, 1, size, save_memstream);
    }
    if (save_stream != nullptr)
    {
        return fread(dest, 1, size, save_stream);
    }
    return 0;
}

// On failure it sets savegame_error and returns 0xFF, so callers can go on without testing each
// byte. The wider readers are built on it and give -1 when all their bytes lie past the end, which
// many of the range checks further down then refuse.
uint8_t saveg_read8()
{
    uint8_t value;
    if (ReadBytes(&value, 1) != 1)
    {
        savegame_error = 1;
        return 0xFF;
    }
    return value;
}

int16_t saveg_read16()
{
    // Two separate statements fix the order of the reads; inside one expression the compiler could
    // fetch the bytes in either order. FE FF gives 0xFFFE, which is -2.
    const uint32_t lo = saveg_read8();
    const uint32_t hi = saveg_read8();
    return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}

int32_t saveg_read32()
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
    {
        // Widened to 32 unsigned bits before the shift, since a top byte of 0x80 or more would not
        // fit a signed int.
        bits |= static_cast<uint32_t>(saveg_read8()) << (8 * i);
    }
    return static_cast<int32_t>(bits);
}

int64_t saveg_read64()
{
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
    {
        bits |= static_cast<uint64_t>(saveg_read8()) << (8 * i);
    }
    return static_cast<int64_t>(bits);
}

// Reads the bytes instead of seeking, so it works alike on both sources and running off the end
// sets savegame_error.
static void ReadSkip(size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        saveg_read8();
    }
}

// Position of the next byte, counted from the start of the stream.
static size_t StreamPosition()
{
    if (save_memwrite_active)
    {
        return save_membuf_pos;
    }
    if (save_memstream != nullptr)
    {
        return mem_tell(save_memstream);
    }
    if (save_stream != nullptr)
    {
        // When ftell fails the position counts as 0, which makes the padding 0 bytes.
        const long pos = ftell(save_stream);
        return pos < 0 ? 0 : static_cast<size_t>(pos);
    }
    return 0;
}

// Returns 0 both at the end and when the amount cannot be told, so a caller looking for an
// optional block treats the two alike. The read position is the same afterwards.
size_t saveg_bytes_left()
{
    if (save_memwrite_active)
    {
        return 0;
    }
    if (save_memstream != nullptr)
    {
        if (save_memstream->mode != MODE_READ || save_memstream->buflen < 0)
        {
            return 0;
        }
        // Compared before subtracting: the values are unsigned, and a position beyond the length
        // would otherwise give a huge count.
        const auto length = static_cast<uint64_t>(save_memstream->buflen);
        return length > save_memstream->position ? length - save_memstream->position : 0;
    }
    if (save_stream != nullptr)
    {
        const long pos = ftell(save_stream);
        if (pos < 0 || fseek(save_stream, 0, SEEK_END) != 0)
        {
            return 0;
        }
        const long end = ftell(save_stream);
        // The search for the end moved the file position; the next read depends on it being put
        // back.
        fseek(save_stream, pos, SEEK_SET);
        return end > pos ? static_cast<size_t>(end - pos) : 0;
    }
    return 0;
}

static void WritePad()
{
    // Zero bytes up to the next multiple of 4, counted from the start of the stream. At position
    // 13 this is 4 - 1 = 3 bytes; at 16 it is 4 - 0 = 4, which the outer remainder turns into 0.
    // The loop works out the count once, before its own writes move the position.
    for (size_t pad = (4 - StreamPosition() % 4) % 4; pad > 0; --pad)
    {
        saveg_write8(0);
    }
}

// The count is taken once: a read past the end of a file does not move the
// position.
static void ReadPad()
{
    ReadSkip((4 - StreamPosition() % 4) % 4);
}

// Pointer slots hold the low 32 bits of the pointer; readers ignore them.
static void WritePointer(const void *pointer)
{
    // The slot is 4 bytes wide whatever the size of a pointer, which keeps the record layout the
    // same on 64-bit systems.
    saveg_write32(static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer))));
}

// ---- Header ----

void P_SaveGameVersionText(char out[VERSIONSIZE])
{
    // Versions 2, 3 and 4 give 106, 107 and 108; other values give 109. The reader compares this
    // text exactly, so a save loads only under a setting that yields the same number.
    const int number = (gameversion >= 2 && gameversion <= 4) ? 104 + gameversion : 109;
    // The header writes the full field, so the bytes after the text must be defined and not
    // leftovers from the stack.
    memset(out, 0, VERSIONSIZE);
    M_snprintf(out, VERSIONSIZE, "version %i", number);
}

// Name (after its last "/") of the WAD file holding the current map's
// marker lump; empty when the lump is not found.
static void MapWadName(char out[SAVEWADNAMESIZE])
{
    // Cleared in full because each byte of the field is saved; it also makes the early return
    // below yield an empty name.
    memset(out, 0, SAVEWADNAMESIZE);
    char lumpname[16];
    if (gamemode == mode_commercial)
    {
        M_snprintf(lumpname, sizeof(lumpname), "MAP%02d", gamemap);
    }
    else
    {
        M_snprintf(lumpname, sizeof(lumpname), "E%dM%d", gameepisode, gamemap);
    }
    const int lump = W_CheckNumForName(lumpname);
    if (lump < 0 || lumpinfo[lump]->wad_file == nullptr || lumpinfo[lump]->wad_file->path == nullptr)
    {
        return;
    }
    const char *path = lumpinfo[lump]->wad_file->path;
    // "/data/some.wad" gives "some.wad"; a path without a slash is taken whole. Names too long for
    // the field are cut.
    const char *slash = strrchr(path, '/');
    M_StringCopy(out, slash != nullptr ? slash + 1 : path, SAVEWADNAMESIZE);
}

// High byte first, unlike the other integers, and the top 8 bits are dropped. 2100 is 0x000834 and
// is stored as 00 08 34; the largest value that survives is 16777215.
static void Write24(int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    saveg_write8(static_cast<uint8_t>(bits >> 16));
    saveg_write8(static_cast<uint8_t>(bits >> 8));
    saveg_write8(static_cast<uint8_t>(bits));
}

// The result lies in 0..0xFFFFFF and is not sign-extended. Three reads past the end give 0xFFFFFF,
// which P_UnArchiveTotalTime looks for.
static int32_t Read24()
{
    const int32_t a = saveg_read8();
    const int32_t b = saveg_read8();
    const int32_t c = saveg_read8();
    return (a << 16) | (b << 8) | c;
}

void P_WriteSaveGameHeader(const char *description)
{
    // The zeroed field and the copy of one character less guarantee a terminator and leave no
    // stray bytes; a null description is saved as an empty one.
    char field[SAVESTRINGSIZE] = {};
    if (description != nullptr)
    {
        strncpy(field, description, SAVESTRINGSIZE - 1);
    }
    saveg_write_data(field, SAVESTRINGSIZE);

    char version[VERSIONSIZE];
    P_SaveGameVersionText(version);
    saveg_write_data(version, VERSIONSIZE);

    saveg_write8(static_cast<uint8_t>(gameskill));
    saveg_write8(static_cast<uint8_t>(gameepisode));
    saveg_write8(static_cast<uint8_t>(gamemap));
    // One byte has no room for a negative number, so "no music chosen" is stored as 255 and the
    // reader turns 255 back into -1.
    saveg_write8(qvtabnum < 0 ? 255 : static_cast<uint8_t>(qvtabnum));
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        saveg_write8(playeringame[i] ? 1 : 0);
    }
    Write24(leveltime);
    saveg_write_data("PWAD", 4);

    char wadname[SAVEWADNAMESIZE];
    MapWadName(wadname);
    saveg_write_data(wadname, SAVEWADNAMESIZE);
}

// Returns 1 only if the version matches, the tag is there and the name was read whole. On 0 the
// header may be partly filled: the description, for example, is already set when the version turns
// out to differ. The game state is left alone until P_ApplySaveGameHeader.
int P_ReadSaveGameHeader(savegame_header_t *header)
{
    memset(header, 0, sizeof(*header));
    savegame_wadname[0] = '\0';

    for (int i = 0; i < SAVESTRINGSIZE; ++i)
    {
        header->description[i] = static_cast<char>(saveg_read8());
    }
    header->description[SAVESTRINGSIZE] = '\0';

    char read_version[VERSIONSIZE + 1];
    for (int i = 0; i < VERSIONSIZE; ++i)
    {
        read_version[i] = static_cast<char>(saveg_read8());
    }
    // The field in the file may have no terminator, so the buffer is one byte longer and gets its
    // own before strcmp.
    read_version[VERSIONSIZE] = '\0';
    char version[VERSIONSIZE];
    P_SaveGameVersionText(version);
    if (strcmp(read_version, version) != 0)
    {
        return 0;
    }

    header->skill = saveg_read8();
    header->episode = saveg_read8();
    header->map = saveg_read8();
    const int music = saveg_read8();
    header->music = music == 255 ? -1 : music;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        header->ingame[i] = saveg_read8() != 0;
    }
    header->leveltime = Read24();

    char tag[4];
    for (char &c : tag)
    {
        c = static_cast<char>(saveg_read8());
    }
    if (memcmp(tag, "PWAD", 4) != 0)
    {
        return 0;
    }

    for (int i = 0; i < SAVEWADNAMESIZE; ++i)
    {
        header->wadname[i] = static_cast<char>(saveg_read8());
    }
    // Forces an end on a name that fills its field, as it is used as a string from here on.
    header->wadname[SAVEWADNAMESIZE - 1] = '\0';
    // A file cut inside the name has no name to ask for: the bytes read
    // past its end are no part of one.
    if (savegame_error)
    {
        header->wadname[0] = '\0';
        return 0;
    }
    memcpy(savegame_wadname, header->wadname, SAVEWADNAMESIZE);
    return 1;
}

// Must run before the sections are read: playeringame decides which player records are expected in
// the stream and which objects may be a player's body.
void P_ApplySaveGameHeader(const savegame_header_t *header)
{
    gameskill = header->skill;
    gameepisode = header->episode;
    gamemap = header->map;
    qvtabnum = header->music;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        playeringame[i] = header->ingame[i];
    }
    leveltime = header->leveltime;
}

// ---- Players ----

static int32_t StateNumber(const state_t *state)
{
    // The state's index in the table, with null saved as 0. The readers differ on 0: a weapon
    // sprite gets null back, a map object gets the table's first state.
    return state != nullptr ? static_cast<int32_t>(state - states) : 0;
}

static const state_t *CheckedState(int32_t number, const char *what)
{
    if (number < 0 || number >= NUMSTATES)
    {
        BadSave("%s state %d is not in the state table", what, number);
    }
    return &states[number];
}

// ReadPlayer must mirror this order field by field. The pointers to the body, message and attacker
// are placeholders that keep the layout. The command takes 1 + 1 + 2 + 2 + 1 + 1 = 8 bytes, so the
// words after it stay on multiples of 4.
static void WritePlayer(const player_t *p)
{
    WritePointer(p->mobj);
    saveg_write32(p->player_state);
    saveg_write8(static_cast<uint8_t>(p->cmd.forwardmove));
    saveg_write8(static_cast<uint8_t>(p->cmd.sidemove));
    saveg_write16(p->cmd.angleturn);
    saveg_write16(static_cast<int16_t>(p->cmd.consistancy));
    saveg_write8(p->cmd.chatchar);
    saveg_write8(p->cmd.buttons);
    saveg_write32(p->view_z);
    saveg_write32(p->view_height);
    saveg_write32(p->delta_view_height);
    saveg_write32(p->bob);
    saveg_write32(p->health);
    saveg_write32(p->armor_points);
    saveg_write32(p->armor_type);
    for (int32_t v : p->powers)
    {
        saveg_write32(v);
    }
    for (int32_t v : p->cards)
    {
        saveg_write32(v);
    }
    saveg_write32(p->backpack);
    for (int32_t v : p->frags)
    {
        saveg_write32(v);
    }
    saveg_write32(p->ready_weapon);
    saveg_write32(p->pending_weapon);
    for (int32_t v : p->weapons_owned)
    {
        saveg_write32(v);
    }
    for (int32_t v : p->ammo)
    {
        saveg_write32(v);
    }
    for (int32_t v : p->max_ammo)
    {
        saveg_write32(v);
    }
    saveg_write32(p->attack_held);
    saveg_write32(p->use_held);
    saveg_write32(p->cheat_flags);
    saveg_write32(p->refire_count);
    saveg_write32(p->kill_count);
    // A level-wide total rather than a field of the player: each record repeats it, and on loading
    // the last record read sets it.
    saveg_write32(totalkilled);
    saveg_write32(p->item_count);
    saveg_write32(p->secret_count);
    WritePointer(p->message);
    saveg_write32(p->damage_count);
    saveg_write32(p->bonus_count);
    WritePointer(p->attacker);
    saveg_write32(p->extra_light);
    saveg_write32(p->fixed_colormap);
    saveg_write32(p->colormap);
    for (const pspdef_t &psp : p->weapon_sprites)
    {
        saveg_write32(StateNumber(psp.state));
        saveg_write32(psp.tics);
        saveg_write32(psp.x_offset);
        saveg_write32(psp.y_offset);
    }
    saveg_write32(p->did_secret);
    saveg_write32(p->look_dir);
}

// Fills the player from its record, then checks the fields that later serve as indexes or have a
// fixed range. If the file ends before the ready weapon, that field reads as -1 and is refused.
static void ReadPlayer(player_t *p, int number)
{
    // Fields the record lacks start cleared.
    *p = player_t{};
    saveg_read32();  // body, linked by the map objects
    p->player_state = saveg_read32();
    // The byte goes back through int8_t to recover the sign: 0xCE is -50, not 206.
    p->cmd.forwardmove = static_cast<int8_t>(saveg_read8());
    p->cmd.sidemove = static_cast<int8_t>(saveg_read8());
    p->cmd.angleturn = saveg_read16();
    // Two bytes are taken from the stream but only the low one is kept.
    p->cmd.consistancy = static_cast<uint8_t>(saveg_read16());
    p->cmd.chatchar = saveg_read8();
    p->cmd.buttons = saveg_read8();
    p->view_z = saveg_read32();
    p->view_height = saveg_read32();
    p->delta_view_height = saveg_read32();
    p->bob = saveg_read32();
    p->health = saveg_read32();
    p->armor_points = saveg_read32();
    p->armor_type = saveg_read32();
    for (int32_t &v : p->powers)
    {
        v = saveg_read32();
    }
    for (int32_t &v : p->cards)
    {
        v = saveg_read32();
    }
    p->backpack = saveg_read32();
    for (int32_t &v : p->frags)
    {
        v = saveg_read32();
    }
    p->ready_weapon = saveg_read32();
    p->pending_weapon = saveg_read32();
    for (int32_t &v : p->weapons_owned)
    {
        v = saveg_read32();
    }
    for (int32_t &v : p->ammo)
    {
        v = saveg_read32();
    }
    for (int32_t &v : p->max_ammo)
    {
        v = saveg_read32();
    }
    p->attack_held = saveg_read32();
    p->use_held = saveg_read32();
    p->cheat_flags = saveg_read32();
    p->refire_count = saveg_read32();
    p->kill_count = saveg_read32();
    totalkilled = saveg_read32();
    p->item_count = saveg_read32();
    p->secret_count = saveg_read32();
    saveg_read32();  // message
    p->damage_count = saveg_read32();
    p->bonus_count = saveg_read32();
    saveg_read32();  // attacker
    p->extra_light = saveg_read32();
    p->fixed_colormap = saveg_read32();
    p->colormap = saveg_read32();
    for (pspdef_t &psp : p->weapon_sprites)
    {
        const int32_t state = saveg_read32();
        psp.state = state == 0 ? nullptr : CheckedState(state, "weapon sprite");
        psp.tics = saveg_read32();
        psp.x_offset = saveg_read32();
        psp.y_offset = saveg_read32();
        // The drawn position and the previous one both start at the loaded offset, so the weapon
        // does not slide in from the cleared position.
        psp.draw_x = psp.prev_draw_x = psp.x_offset;
        psp.draw_y = psp.prev_draw_y = psp.y_offset;
    }
    p->did_secret = saveg_read32();
    p->look_dir = saveg_read32();

    // These index tables: weapons, the player's colours and colour maps.
    if (p->player_state < PST_LIVE || p->player_state > PST_REBORN)
    {
        BadSave("player %d has state %d", number + 1, p->player_state);
    }
    if (p->ready_weapon < 0 || p->ready_weapon >= NUMWEAPONS)
    {
        BadSave("player %d holds weapon %d", number + 1, p->ready_weapon);
    }
    // wp_nochange is accepted besides the real weapons, as it means that no change is pending.
    if ((p->pending_weapon < 0 || p->pending_weapon >= NUMWEAPONS) && p->pending_weapon != wp_nochange)
    {
        BadSave("player %d changes to weapon %d", number + 1, p->pending_weapon);
    }
    if (p->colormap < 0 || p->colormap >= MAXPLAYERS)
    {
        BadSave("player %d has colour %d", number + 1, p->colormap);
    }
    if (p->fixed_colormap < 0 || p->fixed_colormap > 33)
    {
        BadSave("player %d has colour map %d", number + 1, p->fixed_colormap);
    }
    if (p->extra_light < 0 || p->extra_light > 32)
    {
        BadSave("player %d has extra light %d", number + 1, p->extra_light);
    }
    if (p->look_dir < -880 || p->look_dir > 720)
    {
        BadSave("player %d looks at %d", number + 1, p->look_dir);
    }
    // These fields are not in the record. Setting them to the loaded values keeps the first frame
    // from moving over from the zeros the player was cleared to.
    p->display_health = p->health;
    p->old_view_z = p->view_z;
    p->old_look_dir = p->look_dir;
    p->weapon_bob = p->bob;
}

void P_ArchivePlayers()
{
    // No count and no player numbers are stored. The reader finds the records by walking the same
    // playeringame flags, which therefore have to match those at the time of saving.
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (!playeringame[i])
        {
            continue;
        }
        WritePad();
        WritePlayer(&players[i]);
    }
}

void P_UnArchivePlayers()
{
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (!playeringame[i])
        {
            continue;
        }
        ReadPad();
        ReadPlayer(&players[i], i);
    }
}

// ---- World ----

static void WriteHeight(fixed_t value)
{
    // The file form keeps whole map units only. The shift rounds down, so 24.5 is saved as 24 and
    // -0.5 as -1. For sectors the resume block later restores the exact heights; side offsets keep
    // the rounded value.
    if (P_SaveMemoryForm())
    {
        saveg_write32(value);
    }
    else
    {
        saveg_write16(static_cast<int16_t>(value >> FRACBITS));
    }
}

static fixed_t ReadHeight()
{
    if (P_SaveMemoryForm())
    {
        return saveg_read32();
    }
    return IntToFixed(saveg_read16());
}

// Called as each number is read, so a bad one stops the load before it is stored in the side.
static int16_t CheckedTexture(int16_t texture, int side)
{
    if (texture < 0 || texture >= numtextures)
    {
        BadSave("side %d has texture %d of %d", side, texture, numtextures);
    }
    return texture;
}

// Stores no counts: the loaded map decides how many sectors, lines and sides follow. The reader
// can only match this on the same map.
void P_ArchiveWorld()
{
    for (int i = 0; i < numsectors; ++i)
    {
        const sector_t &sec = sectors[i];
        WriteHeight(sec.floor_height);
        WriteHeight(sec.ceiling_height);
        saveg_write16(sec.floor_pic);
        saveg_write16(sec.ceiling_pic);
        saveg_write16(sec.light_level);
        saveg_write16(sec.special);
        saveg_write16(sec.tag);
    }
    for (int i = 0; i < numlines; ++i)
    {
        const line_t &line = lines[i];
        saveg_write16(static_cast<int16_t>(line.flags));
        saveg_write16(line.special);
        saveg_write16(line.tag);
        for (uint16_t side_num : line.side_num)
        {
            // Absent sides are not marked in the stream. The reader skips them because its own
            // copy of the map has the same gap.
            if (side_num == NO_SIDE_NUM)
            {
                continue;
            }
            const side_t &side = sides[side_num];
            WriteHeight(side.texture_offset);
            WriteHeight(side.row_offset);
            saveg_write16(side.top_texture);
            saveg_write16(side.bottom_texture);
            saveg_write16(side.mid_texture);
        }
    }
}

void P_UnArchiveWorld()
{
    for (int i = 0; i < numsectors; ++i)
    {
        sector_t &sec = sectors[i];
        sec.floor_height = ReadHeight();
        sec.ceiling_height = ReadHeight();
        const int16_t floor_pic = saveg_read16();
        const int16_t ceiling_pic = saveg_read16();
        // A flat number outside the table is ignored and the sector keeps the flat it has, whereas
        // a bad wall texture ends the load.
        if (floor_pic >= 0 && floor_pic < numflats)
        {
            sec.floor_pic = floor_pic;
        }
        if (ceiling_pic >= 0 && ceiling_pic < numflats)
        {
            sec.ceiling_pic = ceiling_pic;
        }
        sec.light_level = saveg_read16();
        sec.special = saveg_read16();
        sec.tag = saveg_read16();
        // Both pointers refer to thinkers that the load is about to replace. P_UnArchiveSpecials
        // fills special_data again, so this section must be read before the specials;
        // P_RestoreTargets fills sound_target if a resume block was read.
        sec.sound_target = nullptr;
        sec.special_data = nullptr;
        // The heights jumped: nothing to interpolate from.
        sec.old_floor_height = sec.interp_floor_height = sec.floor_height;
        sec.old_ceiling_height = sec.interp_ceiling_height = sec.ceiling_height;
    }
    for (int i = 0; i < numlines; ++i)
    {
        line_t &line = lines[i];
        // Through uint16_t, so a set bit 15 does not spread into higher bits.
        line.flags = static_cast<uint16_t>(saveg_read16());
        line.special = saveg_read16();
        line.tag = saveg_read16();
        for (uint16_t side_num : line.side_num)
        {
            if (side_num == NO_SIDE_NUM)
            {
                continue;
            }
            if (side_num >= numsides)
            {
                Fault("P_UnArchiveWorld: line %d names side %d of %d", i, side_num, numsides);
            }
            side_t &side = sides[side_num];
            side.texture_offset = ReadHeight();
            side.row_offset = ReadHeight();
            side.scroll_offset = side.texture_offset;
            side.top_texture = CheckedTexture(saveg_read16(), side_num);
            side.bottom_texture = CheckedTexture(saveg_read16(), side_num);
            side.mid_texture = CheckedTexture(saveg_read16(), side_num);
        }
    }
}

// ---- Thinker numbering ----

// Filled by the writers of one save: the 1-based list position of every
// thinker, and the positions of the saved records in the order written
// (map objects, then specials) with the saved objects themselves.
static std::unordered_map<const thinker_t *, int32_t> thinker_numbers;
static std::vector<int32_t> saved_positions;
// Borrowed pointers that P_ArchiveResume follows again, so no object may be freed between writing
// the thinkers and writing the resume block.
static std::vector<const mobj_t *> saved_mobjs;

// Filled by the readers of one load: the rebuilt thinkers in list order,
// the loaded objects with their link numbers, and the resume block.
struct loaded_mobj_t
{
    mobj_t *mobj;
    // List positions of the linked objects, 0 for none. They stay numbers during the load because
    // an object can refer to one that comes later in the stream.
    int32_t target;
    int32_t tracer;
};
// Holds objects first, then specials, in the order read. That is the order of saved_positions in
// the writer, so entry i here belongs to position i of the resume block.
static std::vector<thinker_t *> loaded_thinkers;
static std::vector<loaded_mobj_t> loaded_mobjs;
static bool resume_read;
static std::vector<int32_t> resume_positions;
static std::vector<int32_t> resume_sound_targets;
// Working tables of the resume reader, kept here rather than in locals so
// that a load abandoned by a fatal error (which a test harness survives)
// leaves nothing behind; the next load reuses them.
static std::vector<fixed_t> resume_heights;
static std::vector<int32_t> resume_sorted;

// Counts each thinker in the list, including those that will not be written, so the saved
// positions can have gaps. With an object, an unsaved thinker and another object in the list, the
// two objects get 1 and 3. The resume block stores these numbers so that links still resolve after
// the load.
static void NumberThinkers()
{
    thinker_numbers.clear();
    saved_positions.clear();
    saved_mobjs.clear();
    int32_t position = 0;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        thinker_numbers[t] = ++position;
    }
}

// Null and objects that are not in the table both give 0, which loads as no link. The table must
// have been filled by NumberThinkers for the same list.
static int32_t ThinkerNumber(const mobj_t *mobj)
{
    if (mobj == nullptr)
    {
        return 0;
    }
    const auto found = thinker_numbers.find(&mobj->thinker);
    return found != thinker_numbers.end() ? found->second : 0;
}

static int32_t PositionOf(const thinker_t *thinker)
{
    const auto found = thinker_numbers.find(thinker);
    return found != thinker_numbers.end() ? found->second : 0;
}

// ---- Map objects ----

static void WriteMobj(const mobj_t *mo)
{
    // The first 12 bytes are placeholders that the reader skips. The 35 words up to last_look take
    // 140 bytes, the spawn point 10 and the tracer 4, so a record has 154 bytes.
    WritePointer(mo->thinker.prev);
    WritePointer(mo->thinker.next);
    WritePointer(reinterpret_cast<const void *>(mo->thinker.think_fn));
    saveg_write32(mo->x);
    saveg_write32(mo->y);
    saveg_write32(mo->z);
    WritePointer(mo->sector_next);
    WritePointer(mo->sector_prev);
    saveg_write32(static_cast<int32_t>(mo->angle));
    saveg_write32(mo->sprite);
    saveg_write32(mo->frame);
    WritePointer(mo->block_next);
    WritePointer(mo->block_prev);
    WritePointer(mo->subsector);
    saveg_write32(mo->floor_z);
    saveg_write32(mo->ceiling_z);
    saveg_write32(mo->radius);
    saveg_write32(mo->height);
    saveg_write32(mo->mom_x);
    saveg_write32(mo->mom_y);
    saveg_write32(mo->mom_z);
    saveg_write32(mo->validcount);
    saveg_write32(mo->type);
    WritePointer(mo->info);
    saveg_write32(mo->tics);
    saveg_write32(StateNumber(mo->state));
    saveg_write32(mo->flags);
    saveg_write32(mo->health);
    saveg_write32(mo->movedir);
    saveg_write32(mo->move_count);
    saveg_write32(ThinkerNumber(mo->target));
    saveg_write32(mo->reaction_time);
    saveg_write32(mo->target_hold);
    // Shifted by one so that 0 can mean "not a player": the body of the second player is saved as
    // 2.
    saveg_write32(mo->player != nullptr ? static_cast<int32_t>(mo->player - players) + 1 : 0);
    saveg_write32(mo->last_look);
    // Five 16-bit fields leave the position 2 past a multiple of 4. The next class byte makes it
    // 3, and the padding after it adds the last byte before the next record.
    saveg_write16(mo->spawn_point.x);
    saveg_write16(mo->spawn_point.y);
    saveg_write16(mo->spawn_point.angle);
    saveg_write16(mo->spawn_point.type);
    saveg_write16(mo->spawn_point.options);
    saveg_write32(ThinkerNumber(mo->tracer_target));
}

void P_ArchiveThinkers()
{
    // Numbered before the first record is written, because a target may stand later in the list
    // than the object that refers to it.
    NumberThinkers();
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        // Objects are told by their think routine alone; one whose routine has been changed is
        // left out, though it still holds a number.
        if (t->think_fn != P_MobjThinker)
        {
            continue;
        }
        saveg_write8(TC_MOBJ);
        WritePad();
        // The cast works only while the thinker is the first member of mobj_t. The specials rely
        // on the same layout.
        const auto *mo = reinterpret_cast<const mobj_t *>(t);
        WriteMobj(mo);
        saved_positions.push_back(PositionOf(t));
        saved_mobjs.push_back(mo);
    }
    saveg_write8(TC_END);
}

static mobj_t *ReadMobj()
{
    auto *mo = static_cast<mobj_t *>(Z_Malloc(sizeof(mobj_t), PU_LEVEL, nullptr));
    // Cleared because the record does not cover all fields; the resume block, for instance, sets
    // int_flags and the torque fields only if it is present.
    memset(static_cast<void *>(mo), 0, sizeof(*mo));
    ReadSkip(12);  // thinker words
    mo->x = saveg_read32();
    mo->y = saveg_read32();
    mo->z = saveg_read32();
    ReadSkip(8);  // sector links
    mo->angle = static_cast<angle_t>(saveg_read32());
    mo->sprite = saveg_read32();
    mo->frame = saveg_read32();
    ReadSkip(12);  // block links, subsector
    mo->floor_z = saveg_read32();
    mo->ceiling_z = saveg_read32();
    mo->radius = saveg_read32();
    mo->height = saveg_read32();
    mo->mom_x = saveg_read32();
    mo->mom_y = saveg_read32();
    mo->mom_z = saveg_read32();
    mo->validcount = saveg_read32();
    mo->type = saveg_read32();
    saveg_read32();  // info
    mo->tics = saveg_read32();
    const int32_t state = saveg_read32();
    mo->flags = saveg_read32();
    mo->health = saveg_read32();
    // The resume block gives the mirroring; files without it keep a steady
    // one from the health's parity.
    mo->mirror = mo->health & 1;
    mo->movedir = saveg_read32();
    mo->move_count = saveg_read32();
    const int32_t target = saveg_read32();
    mo->reaction_time = saveg_read32();
    mo->target_hold = saveg_read32();
    const int32_t player = saveg_read32();
    mo->last_look = saveg_read32();
    mo->spawn_point.x = saveg_read16();
    mo->spawn_point.y = saveg_read16();
    mo->spawn_point.angle = saveg_read16();
    mo->spawn_point.type = saveg_read16();
    mo->spawn_point.options = saveg_read16();
    const int32_t tracer = saveg_read32();

    // The object's 1-based place among those loaded so far, used in the messages below.
    const int number = static_cast<int>(loaded_mobjs.size()) + 1;
    if (mo->type < 0 || mo->type >= NUMMOBJTYPES)
    {
        BadSave("object %d has type %d", number, mo->type);
    }
    if (mo->sprite < 0 || mo->sprite >= NUMSPRITES)
    {
        BadSave("object %d has sprite %d", number, mo->sprite);
    }
    if (mo->movedir < 0 || mo->movedir > 8)
    {
        BadSave("object %d moves in direction %d", number, mo->movedir);
    }
    if (mo->last_look < 0 || mo->last_look >= MAXPLAYERS)
    {
        BadSave("object %d looks for player %d", number, mo->last_look);
    }
    // The test for a number above 0 comes before the array access, since 0 would index element -1.
    if (player < 0 || player > MAXPLAYERS || (player > 0 && !playeringame[player - 1]))
    {
        BadSave("object %d is the body of player %d, who is not in the game", number, player);
    }
    mo->state = CheckedState(state, "object");
    mo->info = &mobjinfo[mo->type];

    if (player > 0)
    {
        // Joins player and body in both directions. The players must have been read earlier,
        // because ReadPlayer clears the whole player and would wipe this link.
        player_t *p = &players[player - 1];
        mo->player = p;
        p->mobj = mo;
        p->weapon_sound_origin =
            aud_full_sounds ? reinterpret_cast<mobj_t *>(&muzzles[player - 1]) : mo;
    }

    // Drawn where it is on its first frame; a fresh float-bob phase.
    mo->interp_state = 0;
    mo->old_x = mo->x;
    mo->old_y = mo->y;
    mo->old_z = mo->z;
    mo->old_angle = mo->angle;
    // One step of a linear congruential generator in wrapping unsigned arithmetic. The shift keeps
    // the upper 15 bits and the remainder gives a phase from 0 to 62. Each loaded object moves the
    // seed on; the resume block, if there is one, sets the saved seed afterwards.
    mk_rand_seed = mk_rand_seed * 214013u + 2531011u;
    mo->bob_phase = static_cast<int32_t>((mk_rand_seed >> 17) % 63);
    mo->bob_z = mo->z;
    mo->old_bob_z = mo->z;
    mo->block_cell = -1;

    // Links the object into the map from its loaded coordinates, so position and flags must be set
    // by now. It takes the place of the sector and block links skipped above.
    P_SetThingPosition(mo);
    mo->thinker.think_fn = P_MobjThinker;
    P_LinkThinker(&mo->thinker);
    // The order of linking and the order in these two tables must agree, as P_RestoreTargets pairs
    // them by index.
    loaded_mobjs.push_back({mo, target, tracer});
    loaded_thinkers.push_back(&mo->thinker);
    return mo;
}

// Throws away every thinker of the level the load started with.
static void DiscardThinkers()
{
    // Removing the level's pickups must not queue them for respawning.
    const int32_t head = iquehead;
    const int32_t tail = iquetail;
    thinker_t *t = thinkercap.next;
    while (t != &thinkercap)
    {
        // Taken before the node is freed; reading it afterwards would touch released memory.
        thinker_t *next = t->next;
        if (t->think_fn == P_MobjThinker)
        {
            P_RemoveMobj(reinterpret_cast<mobj_t *>(t));
        }
        Z_Free(t);
        t = next;
    }
    iquehead = head;
    iquetail = tail;
    // The list and the tables of active ceilings and lifts still point at freed records here, so
    // they are emptied before anything new is linked.
    P_ClearThinkers();
    P_ClearActiveCeilings();
    P_ClearActivePlats();
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        // P_UnArchiveThinkers relies on the null to notice a player for whom the save holds no
        // body.
        players[i].mobj = nullptr;
    }
}

// Replaces the level's thinkers by the saved objects. The tables are cleared at the start as well
// as at the end of a load, since an abandoned load can leave entries behind. The specials are
// added to the same list and table next.
void P_UnArchiveThinkers()
{
    DiscardThinkers();
    loaded_thinkers.clear();
    loaded_mobjs.clear();
    resume_read = false;

    for (;;)
    {
        const uint8_t tclass = saveg_read8();
        if (tclass == TC_END)
        {
            break;
        }
        if (tclass != TC_MOBJ)
        {
            Fault("Unknown tclass %i in savegame", tclass);
        }
        ReadPad();
        ReadMobj();
    }

    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (playeringame[i] && players[i].mobj == nullptr)
        {
            BadSave("player %d has no body", i + 1);
        }
    }
}

// ---- Specials ----

static int32_t SectorNumber(const sector_t *sector)
{
    // Pointer subtraction, so the argument must point into the sectors array.
    return static_cast<int32_t>(sector - sectors);
}

static sector_t *CheckedSector(int32_t number, const char *what)
{
    if (number < 0 || number >= numsectors)
    {
        BadSave("%s acts on sector %d of %d", what, number, numsectors);
    }
    return &sectors[number];
}

static void WriteThinkerWords(const thinker_t *thinker)
{
    WritePointer(thinker->prev);
    WritePointer(thinker->next);
    uint32_t think = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(thinker->think_fn));
    // The reader takes a 0 in this word as "suspended". A routine at an address such as
    // 0x100000000 has 32 low zero bits and would be mistaken for one, so 1 is stored; beyond zero
    // or not, the value has no meaning.
    if (thinker->think_fn != nullptr && think == 0)
    {
        think = 1;
    }
    saveg_write32(static_cast<int32_t>(think));
}

// The think-routine word: 0 for a suspended mover.
static bool ReadThinkerWords()
{
    // Skips the two list links; the remaining word is the one tested.
    ReadSkip(8);
    return saveg_read32() != 0;
}

// A suspended ceiling has no think routine to tell its type by. Its presence in the table of
// active ceilings is what identifies it, so the comparison is by address.
static bool Listed(const thinker_t *thinker)
{
    for (const ceiling_t *c : activeceilings)
    {
        if (c != nullptr && &c->thinker == thinker)
        {
            return true;
        }
    }
    return false;
}

static bool ListedPlat(const thinker_t *thinker)
{
    for (const plat_t *p : activeplats)
    {
        if (p != nullptr && &p->thinker == thinker)
        {
            return true;
        }
    }
    return false;
}

// Records the list position along with the class byte, which keeps saved_positions in step with
// the table AddSpecial fills on loading. Switches pass null because they are not thinkers and must
// not take a place there.
static void BeginSpecial(uint8_t tclass, const thinker_t *thinker)
{
    saveg_write8(tclass);
    WritePad();
    if (thinker != nullptr)
    {
        saved_positions.push_back(PositionOf(thinker));
    }
}

// Writes the movers and lights in list order, then the running switches. The first two tests also
// accept a null routine found in the matching table; for other thinkers with a null or unlisted
// routine nothing is written.
void P_ArchiveSpecials()
{
    // Normally P_ArchiveThinkers has numbered the list already. Numbering again at that point
    // would empty saved_positions and lose the objects' entries, hence the test.
    if (thinker_numbers.empty())
    {
        NumberThinkers();
    }
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        const think_t fn = t->think_fn;
        if (fn == T_MoveCeiling || (fn == nullptr && Listed(t)))
        {
            const auto *c = reinterpret_cast<const ceiling_t *>(t);
            BeginSpecial(TC_CEILING, t);
            WriteThinkerWords(t);
            saveg_write32(c->kind);
            saveg_write32(SectorNumber(c->sector));
            saveg_write32(c->bottom_height);
            saveg_write32(c->top_height);
            saveg_write32(c->speed);
            saveg_write32(c->crush);
            saveg_write32(c->direction);
            saveg_write32(c->tag);
            saveg_write32(c->old_direction);
        }
        else if (fn == T_PlatRaise || (fn == nullptr && ListedPlat(t)))
        {
            const auto *p = reinterpret_cast<const plat_t *>(t);
            BeginSpecial(TC_PLAT, t);
            WriteThinkerWords(t);
            saveg_write32(SectorNumber(p->sector));
            saveg_write32(p->speed);
            saveg_write32(p->low);
            saveg_write32(p->high);
            saveg_write32(p->wait);
            saveg_write32(p->count);
            saveg_write32(p->status);
            saveg_write32(p->old_status);
            saveg_write32(p->crush);
            saveg_write32(p->tag);
            saveg_write32(p->kind);
        }
        else if (fn == T_VerticalDoor)
        {
            const auto *d = reinterpret_cast<const vldoor_t *>(t);
            BeginSpecial(TC_DOOR, t);
            WriteThinkerWords(t);
            saveg_write32(d->kind);
            saveg_write32(SectorNumber(d->sector));
            saveg_write32(d->top_height);
            saveg_write32(d->speed);
            saveg_write32(d->direction);
            saveg_write32(d->top_wait);
            saveg_write32(d->top_countdown);
        }
        else if (fn == T_MoveFloor)
        {
            const auto *f = reinterpret_cast<const floormove_t *>(t);
            BeginSpecial(TC_FLOOR, t);
            WriteThinkerWords(t);
            saveg_write32(f->kind);
            saveg_write32(f->crush);
            saveg_write32(SectorNumber(f->sector));
            saveg_write32(f->direction);
            saveg_write32(f->new_special);
            // A 16-bit field among words, so the two words after it are not on multiples of 4.
            // Both sides go byte by byte, so this does no harm, and the next record is padded
            // again.
            saveg_write16(f->texture);
            saveg_write32(f->dest_height);
            saveg_write32(f->speed);
        }
        else if (fn == T_LightFlash)
        {
            const auto *l = reinterpret_cast<const lightflash_t *>(t);
            BeginSpecial(TC_FLASH, t);
            WriteThinkerWords(t);
            saveg_write32(SectorNumber(l->sector));
            saveg_write32(l->count);
            saveg_write32(l->max_light);
            saveg_write32(l->min_light);
            saveg_write32(l->max_time);
            saveg_write32(l->min_time);
        }
        else if (fn == T_StrobeFlash)
        {
            const auto *s = reinterpret_cast<const strobe_t *>(t);
            BeginSpecial(TC_STROBE, t);
            WriteThinkerWords(t);
            saveg_write32(SectorNumber(s->sector));
            saveg_write32(s->count);
            saveg_write32(s->min_light);
            saveg_write32(s->max_light);
            saveg_write32(s->dark_time);
            saveg_write32(s->bright_time);
        }
        else if (fn == T_Glow)
        {
            const auto *g = reinterpret_cast<const glow_t *>(t);
            BeginSpecial(TC_GLOW, t);
            WriteThinkerWords(t);
            saveg_write32(SectorNumber(g->sector));
            saveg_write32(g->min_light);
            saveg_write32(g->max_light);
            saveg_write32(g->direction);
        }
        else if (fn == T_FireFlicker)
        {
            const auto *f = reinterpret_cast<const fireflicker_t *>(t);
            // This record has no thinker words, unlike the other thinkers, and the reader leaves
            // them out for this class too.
            BeginSpecial(TC_FLICKER, t);
            saveg_write32(SectorNumber(f->sector));
            saveg_write32(f->count);
            saveg_write32(f->min_light);
            saveg_write32(f->max_light);
        }
    }

    for (int32_t i = 0; i < maxbuttons; ++i)
    {
        const button_t &button = buttonlist[i];
        // A timer of 0 marks an unused entry. The line is needed for its number, so entries
        // without one are passed over as well.
        if (button.timer == 0 || button.line == nullptr)
        {
            continue;
        }
        BeginSpecial(TC_BUTTON, nullptr);
        saveg_write32(static_cast<int32_t>(button.line - lines));
        saveg_write32(button.position);
        saveg_write32(button.texture);
        saveg_write32(button.timer);
    }

    saveg_write8(TC_ENDSPECIALS);
}

// Memory is zeroed so that fields outside the record start defined. The zone tag ties the record's
// life to the level, as with the objects.
template <typename T>
static T *NewSpecial()
{
    auto *record = static_cast<T *>(Z_Malloc(sizeof(T), PU_LEVSPEC, nullptr));
    memset(static_cast<void *>(record), 0, sizeof(T));
    return record;
}

// Links the record and notes it in the same step, so the table and the thinker list keep the same
// order. A null routine is valid and leaves the mover in the list but suspended.
static void AddSpecial(thinker_t *thinker, think_t think)
{
    thinker->think_fn = think;
    P_LinkThinker(thinker);
    loaded_thinkers.push_back(thinker);
}

// Reads records until the end mark and rebuilds each thinker. It needs the world section read
// before it, which clears special_data, and the objects, which empty the thinker list and the
// mover tables.
void P_UnArchiveSpecials()
{
    for (;;)
    {
        const uint8_t tclass = saveg_read8();
        // Tested first, because the end mark is itself above TC_BUTTON and would fail the next
        // test. A cut file gives 0xFF and ends there.
        if (tclass == TC_ENDSPECIALS)
        {
            break;
        }
        if (tclass > TC_BUTTON)
        {
            Fault("P_UnarchiveSpecials:Unknown tclass %i in savegame", tclass);
        }
        ReadPad();

        switch (tclass)
        {
        case TC_CEILING:
        {
            auto *c = NewSpecial<ceiling_t>();
            // False for a ceiling that was suspended when saved. It is then linked without a
            // routine but still listed as active, which is how it would be recognised in the next
            // save.
            const bool running = ReadThinkerWords();
            c->kind = saveg_read32();
            c->sector = CheckedSector(saveg_read32(), "a ceiling");
            c->bottom_height = saveg_read32();
            c->top_height = saveg_read32();
            c->speed = saveg_read32();
            c->crush = saveg_read32();
            c->direction = saveg_read32();
            c->tag = saveg_read32();
            c->old_direction = saveg_read32();
            // The sector's mover link is rebuilt from the record, so CheckedSector must have
            // accepted the number first. Movers set this link; the light effects further down do
            // not.
            c->sector->special_data = &c->thinker;
            AddSpecial(&c->thinker, running ? T_MoveCeiling : nullptr);
            P_ListActiveCeiling(c);
            break;
        }
        case TC_DOOR:
        {
            auto *d = NewSpecial<vldoor_t>();
            // Called only to move past the three words: a door gets its routine in any case, since
            // doors have no suspended form in the save.
            ReadThinkerWords();
            d->kind = saveg_read32();
            d->sector = CheckedSector(saveg_read32(), "a door");
            d->top_height = saveg_read32();
            d->speed = saveg_read32();
            d->direction = saveg_read32();
            d->top_wait = saveg_read32();
            d->top_countdown = saveg_read32();
            d->sector->special_data = &d->thinker;
            AddSpecial(&d->thinker, T_VerticalDoor);
            break;
        }
        case TC_FLOOR:
        {
            auto *f = NewSpecial<floormove_t>();
            ReadThinkerWords();
            f->kind = saveg_read32();
            f->crush = saveg_read32();
            f->sector = CheckedSector(saveg_read32(), "a floor");
            f->direction = saveg_read32();
            f->new_special = saveg_read32();
            f->texture = saveg_read16();
            f->dest_height = saveg_read32();
            f->speed = saveg_read32();
            // Checked after the whole record is read, before the floor is linked and could put the
            // flat into its sector.
            if (f->texture < 0 || f->texture >= numflats)
            {
                BadSave("a floor takes flat %d of %d", f->texture, numflats);
            }
            f->sector->special_data = &f->thinker;
            AddSpecial(&f->thinker, T_MoveFloor);
            break;
        }
        case TC_PLAT:
        {
            auto *p = NewSpecial<plat_t>();
            const bool running = ReadThinkerWords();
            p->sector = CheckedSector(saveg_read32(), "a lift");
            p->speed = saveg_read32();
            p->low = saveg_read32();
            p->high = saveg_read32();
            p->wait = saveg_read32();
            p->count = saveg_read32();
            p->status = saveg_read32();
            p->old_status = saveg_read32();
            p->crush = saveg_read32();
            p->tag = saveg_read32();
            p->kind = saveg_read32();
            // A full table is fatal while playing; here it is the file's fault.
            if (std::find(std::begin(activeplats), std::end(activeplats), nullptr) == std::end(activeplats))
            {
                BadSave("more than %d lifts", MAXPLATS);
            }
            p->sector->special_data = &p->thinker;
            // Linked before P_AddActivePlat, with the routine already decided by the saved word: a
            // lift in stasis gets null and waits in the table.
            AddSpecial(&p->thinker, running ? T_PlatRaise : nullptr);
            P_AddActivePlat(p);
            break;
        }
        case TC_FLASH:
        {
            auto *l = NewSpecial<lightflash_t>();
            ReadThinkerWords();
            l->sector = CheckedSector(saveg_read32(), "a light flash");
            l->count = saveg_read32();
            l->max_light = saveg_read32();
            l->min_light = saveg_read32();
            l->max_time = saveg_read32();
            l->min_time = saveg_read32();
            AddSpecial(&l->thinker, T_LightFlash);
            break;
        }
        case TC_STROBE:
        {
            auto *s = NewSpecial<strobe_t>();
            ReadThinkerWords();
            s->sector = CheckedSector(saveg_read32(), "a strobe");
            s->count = saveg_read32();
            s->min_light = saveg_read32();
            s->max_light = saveg_read32();
            s->dark_time = saveg_read32();
            s->bright_time = saveg_read32();
            AddSpecial(&s->thinker, T_StrobeFlash);
            break;
        }
        case TC_GLOW:
        {
            auto *g = NewSpecial<glow_t>();
            ReadThinkerWords();
            g->sector = CheckedSector(saveg_read32(), "a glow");
            g->min_light = saveg_read32();
            g->max_light = saveg_read32();
            g->direction = saveg_read32();
            AddSpecial(&g->thinker, T_Glow);
            break;
        }
        case TC_FLICKER:
        {
            auto *f = NewSpecial<fireflicker_t>();
            f->sector = CheckedSector(saveg_read32(), "a fire flicker");
            f->count = saveg_read32();
            f->min_light = saveg_read32();
            f->max_light = saveg_read32();
            AddSpecial(&f->thinker, T_FireFlicker);
            break;
        }
        default:  // TC_BUTTON
        {
            const int32_t line = saveg_read32();
            const int32_t position = saveg_read32();
            const int32_t texture = saveg_read32();
            const int32_t timer = saveg_read32();
            // All four words are in locals at this point, and nothing is started until each of the
            // three numbers has been checked.
            if (line < 0 || line >= numlines)
            {
                BadSave("a switch is on line %d of %d", line, numlines);
            }
            if (position < SWITCH_TOP || position > SWITCH_BOTTOM)
            {
                BadSave("a switch is at position %d", position);
            }
            if (texture < 0 || texture >= numtextures)
            {
                BadSave("a switch puts back texture %d of %d", texture, numtextures);
            }
            P_StartButton(&lines[line], position, texture, timer);
            break;
        }
        }
    }
}

// ---- The start of every image ----

void P_ArchiveGameImage(const char *description)
{
    // The call order is the order of the stream, and a loader has to read the parts in this
    // sequence. The thinkers must come before the specials, which append to the position tables
    // begun there.
    P_WriteSaveGameHeader(description);
    saveg_write8(fastparm ? 1 : 0);
    saveg_write8(respawnparm ? 1 : 0);
    saveg_write8(coop_spawns ? 1 : 0);
    P_ArchivePlayers();
    P_ArchiveWorld();
    P_ArchiveThinkers();
    P_ArchiveSpecials();
    // Closes the common part. A loader can compare it to see that the sections before it were read
    // at their right length.
    saveg_write8(SAVEGAME_EOF);
}

// ---- Automap ----

void P_ArchiveAutomap()
{
    saveg_write8(automapactive ? 1 : 0);
    saveg_write32(am_followplayer);
    saveg_write64(m_x);
    saveg_write64(m_y);
    saveg_write32(scale_mtof);
    saveg_write32(static_cast<int32_t>(mapangle));
    saveg_write32(markpointnum);
    for (int i = 0; i < markpointnum; ++i)
    {
        saveg_write64(markpoints[i].x);
        saveg_write64(markpoints[i].y);
    }
    saveg_write32(am_grid);
}

void P_UnArchiveAutomap()
{
    // The map is started before the saved values are read, so that its own starting view is
    // overwritten by them and not the other way round.
    if (saveg_read8() != 0)
    {
        // Opened as its key would, then set to the saved view.
        AM_Start();
        if (automap_overlay == 0)
        {
            st_fullupdate = 1;
        }
    }
    am_followplayer = saveg_read32();
    m_x = saveg_read64();
    m_y = saveg_read64();
    scale_mtof = saveg_read32();
    mapangle = static_cast<angle_t>(saveg_read32());
    // Called once scale_mtof holds the saved value.
    AM_RestoreScale();

    const int32_t marks = saveg_read32();
    // A mark takes 16 bytes, two 64-bit coordinates, so the bytes left bound the count before
    // memory is set aside for it: with 100 bytes left, 6 marks pass and 7 do not. The product is
    // formed in 64 bits so that it cannot wrap.
    if (marks < 0 || static_cast<uint64_t>(marks) * 16 > saveg_bytes_left())
    {
        BadSave("%d automap marks", marks);
    }
    AM_ResizeMarks(marks);
    for (int i = 0; i < marks; ++i)
    {
        markpoints[i].x = saveg_read64();
        markpoints[i].y = saveg_read64();
    }
    am_grid = saveg_read32();
}

// ---- Secret marks, total time, preview ----

void P_ArchiveSecretMarks()
{
    for (int i = 0; i < numsectors; ++i)
    {
        // Only the value 9 is kept apart; other old specials are saved as 0. As with the world
        // section there is no count, so the map must be the same.
        saveg_write16(sectors[i].old_special == 9 ? 9 : 0);
    }
}

void P_UnArchiveSecretMarks()
{
    for (int i = 0; i < numsectors; ++i)
    {
        sectors[i].old_special = saveg_read16() == 9 ? 9 : 0;
    }
}

void P_ArchiveTotalTime()
{
    Write24(totalleveltimes);
}

void P_UnArchiveTotalTime()
{
    const int32_t total = Read24();
    // 0xFFFFFF is what three reads past the end give, so a save that stops before this field
    // starts the total at 0. savegame_error is set all the same in that case.
    totalleveltimes = total == 0xFFFFFF ? 0 : total;
}

void P_ArchiveSavePreview()
{
    static const uint8_t blank[SAVEPREVIEW_BYTES] = {};
    // Without a valid preview the same number of zero bytes is written, so the block's length does
    // not depend on it. The trailer adds 4 + 4 + 4 = 12 bytes.
    saveg_write_data(saveg_preview_cache.valid ? saveg_preview_cache.pixels : blank, SAVEPREVIEW_BYTES);
    saveg_write_data("MSVP", 4);
    saveg_write8(1);
    // Width and height get one byte each, so neither may exceed 255.
    saveg_write8(SAVEPREVIEW_WIDTH);
    saveg_write8(SAVEPREVIEW_HEIGHT);
    saveg_write8(0);
    saveg_write32(SAVEPREVIEW_BYTES);
}

// ---- Resume block ----

static constexpr char RESUME_MAGIC[4] = {'M', 'K', 'R', 'S'};

// Adds what the older sections do not hold, such as exact heights and list order, so that play can
// go on unchanged. It uses the tables left by P_ArchiveThinkers and P_ArchiveSpecials and must
// follow them in the same save.
void P_ArchiveResume()
{
    const auto ns = static_cast<uint64_t>(numsectors);
    // Counts the bytes after the magic and this size word, and must be changed together with the
    // writes below. With 2 sectors, 5 saved thinkers, 3 objects and MAXPLAYERS at 4: 16 + 4 + 24 +
    // 4 + 20 + 4 + 36 + 16 + 4 + 3 = 131.
    const uint64_t payload = 16 + 4 + ns * 12 + 4 + saved_positions.size() * 4 + 4 +
                             saved_mobjs.size() * 12 + 4 * MAXPLAYERS + 4 + saved_mobjs.size();
    saveg_write_data(RESUME_MAGIC, 4);
    saveg_write32(static_cast<int32_t>(payload));
    saveg_write32(p_rndindex);
    saveg_write32(m_rndindex);
    saveg_write32(mk_rndindex);
    saveg_write32(static_cast<int32_t>(mk_rand_seed));
    saveg_write32(numsectors);
    for (int i = 0; i < numsectors; ++i)
    {
        saveg_write32(sectors[i].floor_height);
        saveg_write32(sectors[i].ceiling_height);
        saveg_write32(ThinkerNumber(sectors[i].sound_target));
    }
    saveg_write32(static_cast<int32_t>(saved_positions.size()));
    for (int32_t position : saved_positions)
    {
        saveg_write32(position);
    }
    saveg_write32(static_cast<int32_t>(saved_mobjs.size()));
    for (const mobj_t *mo : saved_mobjs)
    {
        saveg_write32(mo->int_flags);
        saveg_write32(mo->torque_gear);
        saveg_write32(mo->torque_tics);
    }
    for (const player_t &p : players)
    {
        saveg_write32(p.centering);
    }
    // The corpse mirroring, one byte per object; readers that stop before
    // it (and files without it) still load.
    saveg_write32(static_cast<int32_t>(saved_mobjs.size()));
    for (const mobj_t *mo : saved_mobjs)
    {
        saveg_write8(static_cast<uint8_t>(mo->mirror & 1));
    }
    // The keys are addresses of live thinkers and would go stale once play continues. The empty
    // table also tells a later P_ArchiveSpecials to number the list again.
    thinker_numbers.clear();
}

// trailing is the number of bytes that follow the block in the stream. Returns false if there is
// no block of the right size or the data ran out, and the load can then go on without it;
// contradictory contents raise a fault instead. It needs the objects and specials loaded, since it
// checks its counts against them.
bool P_UnArchiveResume(size_t trailing)
{
    resume_read = false;
    const size_t left = saveg_bytes_left();
    // 8 bytes are the magic and the size word. This test comes first, so a save too short for a
    // block loses no bytes to the attempt.
    if (left < trailing + 8)
    {
        return false;
    }
    char magic[4];
    for (char &c : magic)
    {
        c = static_cast<char>(saveg_read8());
    }
    const auto payload = static_cast<uint32_t>(saveg_read32());
    // The block must fill the space before the trailing bytes exactly: with 200 bytes left and 50
    // trailing, the size has to be 142. The 8 bytes already read are not given back on a mismatch.
    if (memcmp(magic, RESUME_MAGIC, 4) != 0 || left - trailing - 8 != payload)
    {
        return false;
    }

    const int32_t rndindex = saveg_read32();
    const int32_t menu_rndindex = saveg_read32();
    const int32_t cosmetic_rndindex = saveg_read32();
    const auto cosmetic_seed = static_cast<uint32_t>(saveg_read32());
    // The indexes are checked here because they are later used to look up random numbers.
    for (int32_t index : {rndindex, menu_rndindex, cosmetic_rndindex})
    {
        if (index < 0 || index > 255)
        {
            BadSave("random index %d", index);
        }
    }
    if (saveg_read32() != numsectors)
    {
        BadSave("the resume block describes another level");
    }
    // Heights, positions and random state are gathered aside and reach the game only after
    // savegame_error has been tested, so a cut block does not leave half of them in place.
    std::vector<fixed_t> &heights = resume_heights;
    heights.assign(static_cast<size_t>(numsectors) * 2, 0);
    resume_sound_targets.assign(static_cast<size_t>(numsectors), 0);
    for (int i = 0; i < numsectors; ++i)
    {
        heights[2 * static_cast<size_t>(i)] = saveg_read32();
        heights[2 * static_cast<size_t>(i) + 1] = saveg_read32();
        resume_sound_targets[static_cast<size_t>(i)] = saveg_read32();
    }
    const int32_t count = saveg_read32();
    // Equal counts make it valid to index resume_positions by place in loaded_thinkers later.
    if (count < 0 || static_cast<size_t>(count) != loaded_thinkers.size())
    {
        BadSave("the resume block names %d thinkers, the save holds %zu", count,
                loaded_thinkers.size());
    }
    resume_positions.assign(static_cast<size_t>(count), 0);
    for (int32_t &position : resume_positions)
    {
        position = saveg_read32();
    }
    std::vector<int32_t> &sorted = resume_sorted;
    // Works on a copy, since resume_positions must keep its order to match the loaded thinkers.
    // Sorting brings equal numbers together: 4, 1, 4 becomes 1, 4, 4 and is refused. Numbers start
    // at 1 because 0 stands for no link.
    sorted = resume_positions;
    std::sort(sorted.begin(), sorted.end());
    if (!sorted.empty() && (sorted.front() < 1 || std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()))
    {
        BadSave("the resume block repeats a thinker position");
    }
    const int32_t mobjs = saveg_read32();
    if (mobjs < 0 || static_cast<size_t>(mobjs) != loaded_mobjs.size())
    {
        BadSave("the resume block names %d objects, the save holds %zu", mobjs, loaded_mobjs.size());
    }
    for (loaded_mobj_t &loaded : loaded_mobjs)
    {
        loaded.mobj->int_flags = saveg_read32();
        loaded.mobj->torque_gear = static_cast<int16_t>(saveg_read32());
        loaded.mobj->torque_tics = saveg_read32();
    }
    int32_t centering[MAXPLAYERS];
    for (int32_t &c : centering)
    {
        c = saveg_read32();
    }
    // The mirroring, when the file keeps it (else the health's parity of
    // the object reader stays).
    if (saveg_bytes_left() >= trailing + 4)
    {
        if (saveg_read32() != mobjs || saveg_bytes_left() < trailing + loaded_mobjs.size())
        {
            BadSave("the resume block's mirroring does not match its %d objects", mobjs);
        }
        for (loaded_mobj_t &loaded : loaded_mobjs)
        {
            loaded.mobj->mirror = saveg_read8() & 1;
        }
    }
    // resume_read is still false here, so P_RestoreTargets falls back to the rebuilt list order.
    if (savegame_error)
    {
        return false;
    }

    p_rndindex = rndindex;
    m_rndindex = menu_rndindex;
    mk_rndindex = cosmetic_rndindex;
    // Set only now because ReadMobj moved the seed on for each object it loaded.
    mk_rand_seed = cosmetic_seed;
    for (int i = 0; i < numsectors; ++i)
    {
        sector_t &sec = sectors[i];
        // Replaces the whole-unit heights of the file form. The old and interpolated heights
        // follow, so the small correction is not shown as movement.
        sec.floor_height = sec.old_floor_height = sec.interp_floor_height = heights[2 * static_cast<size_t>(i)];
        sec.ceiling_height = sec.old_ceiling_height = sec.interp_ceiling_height =
            heights[2 * static_cast<size_t>(i) + 1];
    }
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        players[i].centering = centering[i];
    }
    resume_read = true;
    return true;
}

// ---- Object links ----

void P_RestoreTargets()
{
    // Thinker by 1-based number: the saved order when the resume block
    // gave it, else the rebuilt list (objects first, then specials).
    std::vector<std::pair<int32_t, thinker_t *>> by_number;
    // From here until the tables are cleared, by_number must be in ascending order, as the search
    // below is binary.
    if (resume_read)
    {
        for (size_t i = 0; i < loaded_thinkers.size(); ++i)
        {
            // Entry i of both tables describes the same thinker. With saved positions 1, 3 and 4,
            // number 3 leads to the second thinker loaded, although it is not third in the rebuilt
            // list.
            by_number.emplace_back(resume_positions[i], loaded_thinkers[i]);
        }
        std::sort(by_number.begin(), by_number.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        // Put the list back in the saved order: the tic driver runs the
        // thinkers, and so draws random numbers, in list order.
        P_ClearThinkers();
        for (const auto &[number, thinker] : by_number)
        {
            P_LinkThinker(thinker);
        }
    }
    else
    {
        // The numbers run from 1 without gaps here and are ascending by construction, so no
        // sorting is needed.
        int32_t position = 0;
        for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
        {
            by_number.emplace_back(++position, t);
        }
    }

    // Turns a saved number into an object: 0 is a deliberate null and not counted as a failure. A
    // number that is missing, or that belongs to a special instead of an object, gives null and is
    // counted.
    auto resolve = [&](int32_t number) -> mobj_t * {
        if (number == 0)
        {
            return nullptr;
        }
        // Finds the first entry not below the number, which may be a larger one; the test after it
        // therefore compares the number again.
        const auto found = std::lower_bound(
            by_number.begin(), by_number.end(), number,
            [](const std::pair<int32_t, thinker_t *> &entry, int32_t n) { return entry.first < n; });
        if (found == by_number.end() || found->first != number ||
            found->second->think_fn != P_MobjThinker)
        {
            ++restoretargets_fail;
            return nullptr;
        }
        return reinterpret_cast<mobj_t *>(found->second);
    };

    for (const loaded_mobj_t &loaded : loaded_mobjs)
    {
        loaded.mobj->target = resolve(loaded.target);
        loaded.mobj->tracer_target = resolve(loaded.tracer);
    }
    if (resume_read)
    {
        // Only the resume block stores sound targets. Without it they stay null, as the world
        // reader left them.
        for (int i = 0; i < numsectors; ++i)
        {
            sectors[i].sound_target = resolve(resume_sound_targets[static_cast<size_t>(i)]);
        }
    }

    if (restoretargets_fail > 0)
    {
        fprintf(stderr, "P_RestoreTargets: Failed to restore %d target thinkers.\n", restoretargets_fail);
        // The counter is static, so it is reset for the next load to start from 0.
        restoretargets_fail = 0;
    }
    // These tables point into level memory, which is freed with the level, so they are emptied as
    // soon as the links are made.
    loaded_thinkers.clear();
    loaded_mobjs.clear();
    resume_positions.clear();
    resume_sound_targets.clear();
    resume_read = false;
}

// ---- Slot files ----

const char *P_SaveGameFile(int slot)
{
    // Made again at every call: the folder may have been replaced by one
    // of another length at the same address.
    static std::string filename;
    // Ten slots to a page: slot 3 on page 2 gives zarnsav23.sav.
    char basename[32];
    DEH_snprintf(basename, sizeof(basename), "zarnsav%d.sav", slot + savepage * 10);
    // The name is appended directly, so the folder must already end in a separator. The returned
    // pointer is good until the next call of this function.
    filename = std::string(savegamedir != nullptr ? savegamedir : "") + basename;
    return filename.c_str();
}

const char *P_FoundSaveGameFile(int slot)
{
    // A separate string from the one in P_SaveGameFile, so a result of each function can be held
    // at the same time.
    static std::string filename;
    char basename[32];
    DEH_snprintf(basename, sizeof(basename), "zarnsav%d.sav", slot + savepage * 10);
    // The lookup is given a second folder besides the save folder, whereas P_SaveGameFile names a
    // file in the save folder only.
    filename = D_FindSaveFile(savegamedir != nullptr ? savegamedir : "", savegame_otherdir, basename);
    return filename.c_str();
}
