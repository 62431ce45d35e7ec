// Coloured sector lighting: COLLIGHT lump parsing, colour banks and their
// tinted copies of the light tables.
// Depends on: w_wad (lump directory), d_iwad (gamemission), i_video
// (video_mirel_engine), i_system (I_Realloc), m_misc, v_frame (the frame
// being drawn).

#include "r_collight.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "d_iwad.h"
#include "i_system.h"
#include "m_misc.h"
#include "v_frame.h"
#include "w_wad.h"

// Reads the COLLIGHT lumps for one map, turns each colour they name into a numbered bank and
// writes the bank numbers into the level's sectors. R_ColLight_LoadMapLUT drives it: ParseLump
// sorts lines into plain entries and blocks, both end in AssignColour, and the rebuild at the
// close gives the new banks their tinted copies of colormaps. When drawing, R_ColLight_Apply swaps
// a row of colormaps for the same row of a bank. The sector pointers are file statics set only
// during a load, and bank 0 stands for untinted light and has no tables.
collight_bank_t *collight_banks = nullptr;
int collight_num_banks = 0;
int collight_cap_banks = 0;

// NUMCOLORMAPS rows of 256 pixels, one after another. The banks hold tinted copies of these rows,
// so after any change of the contents, the address or the count, R_ColLight_RebuildBanks has to
// run.
pixel_t *colormaps = nullptr;
int NUMCOLORMAPS = 0;

// The sectors of the level being loaded: numsectors 16-bit bank fields,
// each sector_stride bytes after the previous.
static uint16_t *sector_first_bank = nullptr;
static int sector_count = 0;
static size_t sector_stride = 0;

// The bank limit was reported for the current level.
static bool bank_limit_reported = false;

// White scales every channel by 255/255 and so changes nothing; it maps to bank 0 and costs no
// tables.
static constexpr uint32_t UNTINTED = 0xFFFFFF;

// ---- Characters and tokens ----

static bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

static bool IsHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

static bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Splits text in place at any character of separators (runs count as one).
// Stores up to max_tokens token starts and returns how many tokens there are.
static int Tokenize(char *text, const char *separators, char **tokens, int max_tokens)
{
    int count = 0;
    char *p = text;
    while (true)
    {
        while (*p != '\0' && strchr(separators, *p) != nullptr)
        {
            ++p;
        }
        if (*p == '\0')
        {
            return count;
        }
        // Tokens beyond max_tokens are still cut and counted but not stored, so a caller may get a
        // count above its array's size and must not index by it.
        if (count < max_tokens)
        {
            tokens[count] = p;
        }
        ++count;
        while (*p != '\0' && strchr(separators, *p) == nullptr)
        {
            ++p;
        }
        if (*p != '\0')
        {
            *p++ = '\0';
        }
    }
}

static const char blank_chars[] = " \t\r\f\v";
// Plain entries may be split by commas too, as in "12,FF0000"; headers are split at blanks only.
static const char entry_separators[] = " \t\r\f\v,";

// Six hexadecimal digits, optionally after "#" or "0x".
static bool ParseColour(const char *token, uint32_t *colour)
{
    const char *p = token;
    if (*p == '#')
    {
        ++p;
    }
    else if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
    {
        p += 2;
    }
    // Checked digit by digit because strtoul alone would also take a sign, leading blanks or a
    // shorter number. The loop stops at the first wrong character, the terminator included, so a
    // short token is not read past its end.
    for (int i = 0; i < 6; ++i)
    {
        if (!IsHex(p[i]))
        {
            return false;
        }
    }
    if (p[6] != '\0')
    {
        return false;
    }
    *colour = static_cast<uint32_t>(strtoul(p, nullptr, 16));
    return true;
}

// Reads the decimal digits at *p (at least one), saturating far above any
// sector count, and moves *p past them.
static bool ParseNumber(const char **p, int64_t *value)
{
    if (!IsDigit(**p))
    {
        return false;
    }
    int64_t v = 0;
    while (IsDigit(**p))
    {
        // Clamped at every digit: v never exceeds 2^40, so v * 10 + 9 stays far inside 64 bits
        // however many digits follow.
        v = std::min<int64_t>(v * 10 + (**p - '0'), INT64_C(1) << 40);
        ++*p;
    }
    *value = v;
    return true;
}

// A whole token that is a sector number of the level.
static bool ParseSector(const char *token, int *sector)
{
    const char *p = token;
    int64_t value = 0;
    // Text after the digits ("12a") and numbers outside the level both fail, so a sector that
    // passes can go to SetSectorBank, which does not check. With no sectors, every number fails.
    if (!ParseNumber(&p, &value) || *p != '\0' || value >= sector_count)
    {
        return false;
    }
    *sector = static_cast<int>(value);
    return true;
}

static bool MapMatches(const char *token, const char *marker)
{
    return strcmp(token, "*") == 0 || strcasecmp(token, marker) == 0;
}

// ---- Sectors ----

static void SetSectorBank(int sector, int bank)
{
    // The field sits inside a larger sector record, so the step is counted in bytes and not in
    // 16-bit items.
    char *field = reinterpret_cast<char *>(sector_first_bank) + static_cast<size_t>(sector) * sector_stride;
    *reinterpret_cast<uint16_t *>(field) = static_cast<uint16_t>(bank);
}

static void SetAllSectors(int bank)
{
    for (int i = 0; i < sector_count; ++i)
    {
        SetSectorBank(i, bank);
    }
}

// ---- Banks ----

static void FreeBankTables(collight_bank_t *bank)
{
    free(bank->tables);
    free(bank->rows);
    // Cleared so that a second free is harmless, a later I_Realloc starts from null, and
    // R_ColLight_Apply sees a bank without tables.
    bank->tables = nullptr;
    bank->rows = nullptr;
    bank->row_count = 0;
}

// Makes bank 0 when there is no bank at all.
static void EnsureBankZero()
{
    if (collight_num_banks > 0)
    {
        return;
    }
    if (collight_cap_banks < 1)
    {
        collight_banks = static_cast<collight_bank_t *>(I_Realloc(collight_banks, sizeof(collight_bank_t)));
        collight_cap_banks = 1;
    }
    collight_banks[0] = {static_cast<int32_t>(UNTINTED), nullptr, nullptr, 0};
    collight_num_banks = 1;
}

void R_ColLight_ResetBanks()
{
    // Bank numbers already stored in sectors lose their colour here; until the fields are filled
    // again, R_ColLight_Apply gives the plain row for numbers past the end.
    for (int i = 0; i < collight_num_banks; ++i)
    {
        FreeBankTables(&collight_banks[i]);
    }
    free(collight_banks);
    collight_banks = nullptr;
    collight_num_banks = 0;
    collight_cap_banks = 0;
    EnsureBankZero();
}

int CL_FindOrAddBank(uint32_t colour)
{
    // The top byte is dropped, so the same colour with and without it gets one bank, and
    // 0xFFFFFFFF counts as white.
    colour &= 0xFFFFFF;
    if (colour == UNTINTED)
    {
        return 0;
    }
    // Position 0 must be taken before a colour is added, or the first colour would become bank 0
    // and never be tinted.
    EnsureBankZero();
    for (int i = 1; i < collight_num_banks; ++i)
    {
        if (static_cast<uint32_t>(collight_banks[i].colour) == colour)
        {
            return i;
        }
    }
    // Tested after the search, so colours that already have a bank still work at the limit. Bank 0
    // counts toward it, hence the one less in the message.
    if (collight_num_banks >= COLLIGHT_MAX_BANKS)
    {
        if (!bank_limit_reported)
        {
            fprintf(stderr,
                    "R_ColLight_LoadMapLUT: more than %d light colours in one level; "
                    "the others are ignored\n",
                    COLLIGHT_MAX_BANKS - 1);
            bank_limit_reported = true;
        }
        return -1;
    }
    if (collight_num_banks == collight_cap_banks)
    {
        const int capacity = collight_cap_banks == 0 ? 8 : collight_cap_banks * 2;
        // The array may move here: keep bank numbers, not pointers to banks, across a call that
        // can add one.
        collight_banks = static_cast<collight_bank_t *>(
            I_Realloc(collight_banks, static_cast<size_t>(capacity) * sizeof(collight_bank_t)));
        for (int i = collight_cap_banks; i < capacity; ++i)
        {
            collight_banks[i] = {0, nullptr, nullptr, 0};
        }
        collight_cap_banks = capacity;
    }
    // The new bank has no tables yet, and R_ColLight_Apply passes rows through unchanged until
    // CL_BuildBank has run for it.
    collight_banks[collight_num_banks] = {static_cast<int32_t>(colour), nullptr, nullptr, 0};
    return collight_num_banks++;
}

void CL_BuildBank(collight_bank_t *bank)
{
    // With no source rows, old tables are dropped rather than kept, since they would be copies of
    // light tables that are gone.
    if (NUMCOLORMAPS <= 0 || colormaps == nullptr)
    {
        FreeBankTables(bank);
        return;
    }
    const size_t rows = static_cast<size_t>(NUMCOLORMAPS);
    bank->tables = static_cast<pixel_t *>(I_Realloc(bank->tables, rows * 256 * sizeof(pixel_t)));
    bank->rows = static_cast<pixel_t **>(I_Realloc(bank->rows, rows * sizeof(pixel_t *)));
    bank->row_count = NUMCOLORMAPS;

    // (c x C + 127) / 255 for every channel value c, per channel C.
    uint8_t tint[3][256];
    const uint32_t colour = static_cast<uint32_t>(bank->colour);
    const int channel[3] = {static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                            static_cast<int>(colour & 0xFF)};
    for (int k = 0; k < 3; ++k)
    {
        for (int c = 0; c < 256; ++c)
        {
            // Adding 127 rounds to the nearest: 3 under channel 128 gives (384 + 127) / 255 = 2,
            // where plain division gives 1. Channel 255 returns c itself, channel 0 gives 0, and
            // the largest result is 255, so the byte cannot overflow.
            tint[k][c] = static_cast<uint8_t>((c * channel[k] + 127) / 255);
        }
    }
    for (size_t i = 0; i < rows * 256; ++i)
    {
        const pixel_t p = colormaps[i];
        // The top byte becomes 0xFF whatever the source pixel has there; only the three channels
        // are tinted.
        bank->tables[i] = 0xFF000000u | (static_cast<pixel_t>(tint[0][(p >> 16) & 0xFF]) << 16) |
                          (static_cast<pixel_t>(tint[1][(p >> 8) & 0xFF]) << 8) | tint[2][p & 0xFF];
    }
    for (size_t j = 0; j < rows; ++j)
    {
        // Row pointers are written anew on each build because the reallocation above may have
        // moved the table.
        bank->rows[j] = bank->tables + j * 256;
    }
}

// Row pointers obtained from R_ColLight_Apply before a rebuild may dangle after it and have to be
// fetched again. Bank numbers stay valid, since no bank is added, removed or moved.
void R_ColLight_RebuildBanks()
{
    // Sprites and planes of the frame being drawn hold rows of the tables
    // that a rebuild reallocates.
    if (V_WaitForFrameEnd(R_ColLight_RebuildBanks))
    {
        return;
    }
    if (collight_num_banks < 2)
    {
        return;
    }
    const bool have_tables = colormaps != nullptr && NUMCOLORMAPS > 0;
    for (int i = 1; i < collight_num_banks; ++i)
    {
        if (have_tables)
        {
            CL_BuildBank(&collight_banks[i]);
        }
        else
        {
            FreeBankTables(&collight_banks[i]);
        }
    }
}

// Gives row j of the bank for row j of colormaps. Whatever it cannot place (no such bank, no
// tables, an address that is not the start of a known row) comes back unchanged, so callers need
// no test of their own.
pixel_t *R_ColLight_Apply(int bank, pixel_t *row)
{
    if (row == nullptr || bank <= 0 || bank >= collight_num_banks || colormaps == nullptr)
    {
        return row;
    }
    const collight_bank_t &b = collight_banks[bank];
    if (b.rows == nullptr || b.row_count <= 0)
    {
        return row;
    }
    // Compared as addresses: the row may point anywhere, not only into
    // colormaps.
    const uintptr_t base = reinterpret_cast<uintptr_t>(colormaps);
    const uintptr_t at = reinterpret_cast<uintptr_t>(row);
    // Tested before the subtraction, which is unsigned and would wrap round to a huge distance.
    if (at < base)
    {
        return row;
    }
    const uintptr_t distance = at - base;
    // A row is 256 pixels of four bytes, 1024 in all. An address 3072 bytes in is row 3; one 400
    // bytes in is no row start and is returned as it is.
    if (distance % 1024 != 0 || distance / 1024 >= static_cast<uintptr_t>(b.row_count))
    {
        return row;
    }
    return b.rows[distance / 1024];
}

// ---- Games ----

bool CL_IsMissionToken(const char *token)
{
    // Holds more names than CL_MissionMatches can accept. A block for another game must still be
    // known as a block, or its inner lines, such as "5 FF0000", would be taken as plain entries
    // for every map.
    static const char *const names[] = {"*",       "ZARN", "ZARN2", "QRB",   "GRAVELON",
                                        "GRLN",    "VELMOOR", "VLMR", "MIREL", "MRN"};
    for (const char *name : names)
    {
        if (strcasecmp(token, name) == 0)
        {
            return true;
        }
    }
    return false;
}

bool CL_MissionMatches(const char *token)
{
    auto is = [token](const char *name) { return strcasecmp(token, name) == 0; };
    // This engine is told by its flag alone; gamemission is not consulted, and the names of the
    // other games do not match.
    if (video_mirel_engine)
    {
        return is("*") || is("MIREL") || is("MRN");
    }
    if (is("*"))
    {
        return true;
    }
    if (is("ZARN"))
    {
        // One name covers two missions here, as "ZARN2" does below.
        return gamemission == mission_zarn || gamemission == mission_frux;
    }
    if (is("ZARN2"))
    {
        return gamemission == mission_zarn2 || gamemission == mission_zolt;
    }
    if (is("QRB"))
    {
        return gamemission == mission_qrb;
    }
    if (is("GRAVELON") || is("GRLN"))
    {
        return gamemission == mission_gravelon;
    }
    return false;
}

// ---- Lines ----

char *CL_StripLine(char *line)
{
    for (char *p = line; *p != '\0'; ++p)
    {
        if (*p == ';' || (p[0] == '/' && p[1] == '/'))
        {
            *p = '\0';
            break;
        }
        if (*p == '#')
        {
            // "#" begins a comment unless exactly six hexadecimal digits follow and then the end,
            // a blank or a comma. In "5 #FF0000 # dim" the first is kept and the second cuts the
            // line.
            bool colour = true;
            for (int i = 1; i <= 6 && colour; ++i)
            {
                colour = IsHex(p[i]);
            }
            if (colour && (p[7] == '\0' || IsBlank(p[7]) || p[7] == ','))
            {
                // Six here and one more from the loop step past the whole colour.
                p += 6;
                continue;
            }
            *p = '\0';
            break;
        }
    }
    char *start = line;
    // A UTF-8 byte order mark would otherwise become part of the first token and spoil it.
    if (static_cast<unsigned char>(start[0]) == 0xEF && static_cast<unsigned char>(start[1]) == 0xBB &&
        static_cast<unsigned char>(start[2]) == 0xBF)
    {
        start += 3;
    }
    while (IsBlank(*start))
    {
        ++start;
    }
    char *end = start + strlen(start);
    // "\r" counts as a blank, so lines ending in "\r\n" are trimmed here too.
    while (end > start && IsBlank(end[-1]))
    {
        *--end = '\0';
    }
    return start;
}

// Gives the sector the colour's bank; false when no bank can be had.
static bool AssignColour(int sector, uint32_t colour, int *bank)
{
    // The bank is looked up for the first sector that needs it and kept in *bank for the others. A
    // line that names no sector of the level thus makes no bank.
    if (*bank < 0)
    {
        *bank = CL_FindOrAddBank(colour);
        if (*bank < 0)
        {
            return false;
        }
    }
    SetSectorBank(sector, *bank);
    return true;
}

void CL_ParseLine(char *line, const char *marker)
{
    char *tokens[4];
    const int count = Tokenize(CL_StripLine(line), entry_separators, tokens, 4);
    const char *game = nullptr;
    const char *map = nullptr;
    const char *sector_token;
    const char *colour_token;
    if (count < 2)
    {
        return;
    }
    // Two tokens are sector and colour, for any map. "ZARN E1M1 12 FF0000" also names game and
    // map; with three tokens, or four without a game name first, the line starts with the map and
    // a fourth token is ignored.
    if (count == 2)
    {
        sector_token = tokens[0];
        colour_token = tokens[1];
    }
    else if (count >= 4 && CL_IsMissionToken(tokens[0]))
    {
        game = tokens[0];
        map = tokens[1];
        sector_token = tokens[2];
        colour_token = tokens[3];
    }
    else
    {
        map = tokens[0];
        sector_token = tokens[1];
        colour_token = tokens[2];
    }

    int sector = 0;
    uint32_t colour = 0;
    // One failed test drops the whole line silently, and it is all checked before a bank is made.
    if ((game != nullptr && !CL_MissionMatches(game)) || (map != nullptr && !MapMatches(map, marker)) ||
        !ParseSector(sector_token, &sector) || !ParseColour(colour_token, &colour))
    {
        return;
    }
    int bank = -1;
    AssignColour(sector, colour, &bank);
}

// A block header: [game] map, [game] "IWAD" map, [game] "PWAD" [file] map.
struct header_t
{
    // These point into the text ParseHeader split, so a header must not outlive that buffer.
    const char *game = nullptr;
    const char *source = nullptr;  // "IWAD", "PWAD" or null
    const char *file = nullptr;
    const char *map = nullptr;
};

static bool IsSource(const char *token)
{
    return strcasecmp(token, "IWAD") == 0 || strcasecmp(token, "PWAD") == 0;
}

// Recognises a header in text (split in place); tokens past the fourth are
// ignored.
static bool ParseHeader(char *text, header_t *header)
{
    char *t[4];
    const int count = Tokenize(text, blank_chars, t, 4);
    if (count == 1)
    {
        header->map = t[0];
        return true;
    }
    if (count == 2)
    {
        if (CL_IsMissionToken(t[0]))
        {
            header->game = t[0];
        }
        else if (IsSource(t[0]))
        {
            header->source = t[0];
        }
        else
        {
            return false;
        }
        header->map = t[1];
        return true;
    }
    if (count == 3)
    {
        // The order decides between the two forms of three tokens: game, source, map, or "PWAD",
        // file, map. "IWAD" takes no file name.
        if (CL_IsMissionToken(t[0]) && IsSource(t[1]))
        {
            header->game = t[0];
            header->source = t[1];
        }
        else if (strcasecmp(t[0], "PWAD") == 0)
        {
            header->source = t[0];
            header->file = t[1];
        }
        else
        {
            return false;
        }
        header->map = t[2];
        return true;
    }
    if (count >= 4 && CL_IsMissionToken(t[0]) && strcasecmp(t[1], "PWAD") == 0)
    {
        header->game = t[0];
        header->source = t[1];
        header->file = t[2];
        header->map = t[3];
        return true;
    }
    return false;
}

static bool HeaderApplies(const header_t &header, const char *marker)
{
    if ((header.game != nullptr && !CL_MissionMatches(header.game)) || !MapMatches(header.map, marker))
    {
        return false;
    }
    if (header.source == nullptr)
    {
        return true;
    }
    // The source is judged by the file that supplies the map's own lump, not by the file the
    // COLLIGHT lump is in.
    const lumpindex_t lump = W_CheckNumForName(marker);
    if (lump < 0 || numlumps <= 0)
    {
        return false;
    }
    // The IWAD is the file that holds lump 0.
    const wad_file_t *file = lumpinfo[lump]->wad_file;
    const bool from_iwad = file == lumpinfo[0]->wad_file;
    if (strcasecmp(header.source, "IWAD") == 0)
    {
        return from_iwad;
    }
    if (from_iwad)
    {
        return false;
    }
    return header.file == nullptr ||
           (file != nullptr && file->path != nullptr && strcasecmp(M_BaseName(file->path), header.file) == 0);
}

// A line inside an applying block: a comma-separated list of "ALL", sector
// numbers and ranges "a-b", then the colour as the last blank-separated
// token.
static void ParseBlockLine(char *line)
{
    // Searched from the end because the list before the colour may hold blanks itself, as in "1, 4
    // - 6 FF0000". The line must have come through CL_StripLine: a trailing blank would leave an
    // empty colour.
    char *colour_token = line + strlen(line);
    while (colour_token > line && !IsBlank(colour_token[-1]))
    {
        --colour_token;
    }
    uint32_t colour = 0;
    if (colour_token == line || !ParseColour(colour_token, &colour))
    {
        return;
    }
    colour_token[-1] = '\0';

    int bank = -1;
    char *item = line;
    while (item != nullptr)
    {
        char *next = strchr(item, ',');
        if (next != nullptr)
        {
            *next++ = '\0';
        }
        const char *p = item;
        while (IsBlank(*p))
        {
            ++p;
        }
        char *end = item + strlen(item);
        while (end > p && IsBlank(end[-1]))
        {
            *--end = '\0';
        }
        // Moved on before the checks, so that each continue below skips just the bad item and goes
        // to the next.
        item = next;

        int64_t first = 0;
        int64_t last = 0;
        if (strcasecmp(p, "ALL") == 0)
        {
            first = 0;
            last = static_cast<int64_t>(sector_count) - 1;
        }
        else
        {
            if (!ParseNumber(&p, &first))
            {
                continue;
            }
            while (IsBlank(*p))
            {
                ++p;
            }
            last = first;
            if (*p == '-')
            {
                ++p;
                while (IsBlank(*p))
                {
                    ++p;
                }
                if (!ParseNumber(&p, &last) || *p != '\0')
                {
                    continue;
                }
                if (first > last)
                {
                    // "8-3" means the same as "3-8".
                    std::swap(first, last);
                }
                // A range is clipped to the level; a single number is not.
                last = std::min<int64_t>(last, static_cast<int64_t>(sector_count) - 1);
            }
            else if (*p != '\0')
            {
                continue;
            }
        }
        // In a level of 10 sectors "5-99" colours 5 to 9, while "99" and "20-30" colour nothing.
        // "ALL" in a level without sectors gives last = -1 and no pass.
        for (int64_t s = first; s <= last && s < sector_count; ++s)
        {
            if (!AssignColour(static_cast<int>(s), colour, &bank))
            {
                // No bank can be had for this colour, so the rest of the line would fail as well.
                return;
            }
        }
    }
}

// Runs the line state machine over one lump's text.
static void ParseLump(char *text, size_t length, const char *marker)
{
    // HEADER_PENDING waits for a line that is only "{"; a header ending in "{" goes straight to
    // INSIDE. The state is local, so a block left open ends with its lump.
    enum
    {
        OUTSIDE,
        HEADER_PENDING,
        INSIDE
    } state = OUTSIDE;
    bool applies = false;
    char *pending = nullptr;

    char *line = text;
    const char *end = text + length;
    while (line < end)
    {
        // Bounded by the length and not by a terminator, so a zero byte in the lump cuts only its
        // own line. A last line without a newline relies on the zero that the caller puts at
        // text[length].
        char *newline = static_cast<char *>(memchr(line, '\n', static_cast<size_t>(end - line)));
        char *next = newline != nullptr ? newline + 1 : const_cast<char *>(end);
        if (newline != nullptr)
        {
            *newline = '\0';
        }
        char *s = CL_StripLine(line);
        line = next;
        if (*s == '\0')
        {
            continue;
        }

        if (state == HEADER_PENDING)
        {
            if (strcmp(s, "{") == 0)
            {
                free(pending);
                pending = nullptr;
                state = INSIDE;
                if (applies)
                {
                    // An applying block replaces what was set before it, by earlier lines or
                    // earlier lumps, instead of adding to it.
                    SetAllSectors(0);
                }
                continue;
            }
            // No brace came, so the line was no header. "MAP01,5,FF0000" gets here: without blanks
            // it looks like a lone map name, but split at commas it is an entry. The current line
            // is then handled as one outside a block.
            CL_ParseLine(pending, marker);
            free(pending);
            pending = nullptr;
            state = OUTSIDE;
        }

        if (state == INSIDE)
        {
            if (strcmp(s, "}") == 0)
            {
                state = OUTSIDE;
            }
            else if (applies)
            {
                ParseBlockLine(s);
            }
            continue;
        }

        // ParseHeader cuts its text apart, so it gets a copy; the whole line is still needed if it
        // turns out to be an entry.
        char *header_text = M_StringDuplicate(s);
        size_t header_length = strlen(header_text);
        const bool brace = header_length > 0 && header_text[header_length - 1] == '{';
        if (brace)
        {
            header_text[--header_length] = '\0';
            while (header_length > 0 && IsBlank(header_text[header_length - 1]))
            {
                header_text[--header_length] = '\0';
            }
        }
        header_t header;
        if (ParseHeader(header_text, &header))
        {
            applies = HeaderApplies(header, marker);
            if (brace)
            {
                state = INSIDE;
                if (applies)
                {
                    SetAllSectors(0);
                }
            }
            else
            {
                state = HEADER_PENDING;
                pending = M_StringDuplicate(s);
            }
        }
        else
        {
            CL_ParseLine(s, marker);
        }
        free(header_text);
    }

    if (state == HEADER_PENDING)
    {
        // A comma-written entry may be the last line of the lump, with nothing after it to settle
        // the matter.
        CL_ParseLine(pending, marker);
    }
    free(pending);
}

// first_bank points at the field of sector 0 and stride is the size in bytes from one sector to
// the next. Banks from earlier loads are kept and reused; only R_ColLight_ResetBanks removes them.
void R_ColLight_LoadMapLUT(const char *marker, uint16_t *first_bank, int numsectors, size_t stride)
{
    EnsureBankZero();
    sector_first_bank = first_bank;
    // A null first_bank gives a count of 0, which keeps every later write from happening.
    sector_count = first_bank != nullptr ? std::max(numsectors, 0) : 0;
    sector_stride = stride;
    bank_limit_reported = false;
    // Every sector starts untinted, also when there is no marker or no lump mentions the map.
    SetAllSectors(0);

    if (marker != nullptr && marker[0] != '\0')
    {
        // Lumps are read in directory order and all of them count, so for the same sector a later
        // lump wins over an earlier one.
        for (lumpindex_t i = 0; i < numlumps; ++i)
        {
            const lumpinfo_t *info = lumpinfo[i];
            if (strncasecmp(info->name, "COLLIGHT", 8) != 0 || info->size <= 0)
            {
                continue;
            }
            const size_t size = static_cast<size_t>(info->size);
            char *text = static_cast<char *>(malloc(size + 1));
            if (text == nullptr)
            {
                continue;
            }
            W_ReadLump(i, text);
            text[size] = '\0';
            ParseLump(text, size, marker);
            free(text);
        }
    }

    if (collight_num_banks > 1)
    {
        // Banks added while parsing have a colour but no tables; without this their sectors would
        // be drawn untinted.
        R_ColLight_RebuildBanks();
    }

    // The fields belong to the level; they are not kept past the load.
    sector_first_bank = nullptr;
    sector_count = 0;
}
