// Brightmaps: the built-in masks, the BRGHTMPS lexer and statement parser,
// and the lookups that give walls, flats, sprites and weapon states their
// tables.
// Depends on: the lump directory and cache, the flat numbering (r_data.h), the
// sprite names (info.h), the game mission, the brightmap setting, the options
// as the frame being drawn sees them (r_drawopts).

#include "r_bmaps.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <iterator>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

#include "d_iwad.h"
#include "info.h"
#include "p_tick.h"
#include "r_data.h"
#include "r_draw.h"
#include "r_drawopts.h"
#include "w_wad.h"

// Decides which of the 256 colour values a texture, flat, sprite or weapon state shows bright.
// Start-up goes through BM_InitBrightmaps, which empties the parsed tables, feeds each BRGHTMPS
// lump through the lexer and statement parsers, and finds the console flats; it needs the flat
// range set beforehand. Parsed records name their mask by its index in parsed_brightmaps, so a
// mask has to be defined before a statement can use it. The lookups try the parsed records first,
// then the built-in rules, and end at no_brightmap. The pointers they return lead into constant
// tables or into the parsed masks, and the latter last only until BM_ClearParsed.
int32_t bmapflatnum[3] = {-1, -1, -1};

// ---- Built-in masks ----

namespace
{

using mask_t = std::array<uint8_t, 256>;

struct span_t
{
    int lo, hi;  // inclusive
};

// Builds a mask at compile time: both ends of a span are set, so {45, 47} marks 45, 46 and 47. In
// the constexpr tables below, a span reaching outside 0..255 does not compile.
constexpr mask_t Mask(std::initializer_list<span_t> spans)
{
    mask_t mask{};
    for (const span_t &s : spans)
    {
        for (int i = s.lo; i <= s.hi; ++i)
        {
            mask[static_cast<size_t>(i)] = 1;
        }
    }
    return mask;
}

constexpr mask_t fullbright = Mask({{0, 255}});
constexpr mask_t redonly = Mask({{40, 40}, {45, 47}, {173, 191}});
constexpr mask_t redonly2 = Mask({{173, 183}});
constexpr mask_t greenonly1 = Mask({{112, 127}});
constexpr mask_t greenonly2 = Mask({{112, 125}});
constexpr mask_t greenonly3 = Mask({{112, 123}});
constexpr mask_t yellowonly = Mask({{4, 4}, {160, 167}, {224, 231}, {249, 249}});
constexpr mask_t redandgreen = Mask({{112, 125}, {175, 175}});
constexpr mask_t blueandgreen = Mask({{112, 124}, {192, 207}, {240, 245}});
constexpr mask_t blueandorange =
    Mask({{45, 45}, {164, 167}, {190, 190}, {206, 207}, {240, 241}, {243, 243}});
constexpr mask_t bluegreenbrown =
    Mask({{45, 45}, {65, 68}, {70, 70}, {73, 73}, {76, 76}, {121, 124}, {164, 167}, {190, 190},
          {206, 207}, {240, 241}, {243, 243}});
constexpr mask_t bluegreenbrownred =
    Mask({{43, 43}, {65, 68}, {116, 116}, {121, 125}, {164, 167}, {172, 172}, {175, 175},
          {205, 207}, {240, 245}});
constexpr mask_t notgray = Mask({{4, 4}, {9, 79}, {112, 255}});
constexpr mask_t notgrayorbrown = Mask({{4, 4}, {9, 63}, {112, 125}, {152, 255}});
constexpr mask_t notgrayorbrown2 = Mask({{4, 4}, {9, 63}, {112, 125}, {152, 157}, {160, 255}});
constexpr mask_t brighttan = Mask({{56, 56}, {58, 58}, {60, 62}, {64, 65}, {67, 67}, {69, 69},
                                    {139, 139}, {143, 143}, {147, 148}, {150, 150}});
constexpr mask_t candle = Mask({{248, 249}});
constexpr mask_t light_sources =
    Mask({{4, 4}, {36, 37}, {39, 47}, {112, 127}, {161, 166}, {176, 207}, {210, 211},
          {213, 217}, {219, 225}, {233, 235}, {240, 247}});

struct named_mask_t
{
    const char *name;
    const mask_t *mask;
};

// Searched by BM_BuiltinTable alone. Statements in a lump see only masks that lumps have defined,
// so a lump that wants "redonly" has to define it itself.
constexpr named_mask_t builtin_masks[] = {
    {"fullbright", &fullbright},
    {"redonly", &redonly},
    {"redonly2", &redonly2},
    {"greenonly1", &greenonly1},
    {"greenonly2", &greenonly2},
    {"greenonly3", &greenonly3},
    {"yellowonly", &yellowonly},
    {"redandgreen", &redandgreen},
    {"blueandgreen", &blueandgreen},
    {"blueandorange", &blueandorange},
    {"bluegreenbrown", &bluegreenbrown},
    {"bluegreenbrownred", &bluegreenbrownred},
    {"notgray", &notgray},
    {"notgrayorbrown", &notgrayorbrown},
    {"notgrayorbrown2", &notgrayorbrown2},
    {"brighttan", &brighttan},
    {"candle", &candle},
    {"light_sources", &light_sources},
};

// ---- Built-in wall defaults ----

enum bm_game_t
{
    GAME_ANY = 0,    // every mission
    GAME_FIRST = 1,  // only the first game's mission
    GAME_OTHER = 2,  // every other mission
};

// One built-in rule: a wall texture, the missions it holds for, and its mask. A texture that
// differs between missions has one row for GAME_FIRST and one for GAME_OTHER.
struct wall_default_t
{
    const char *texture;
    bm_game_t game;
    const mask_t *mask;
};

// BM_LookupTexture takes the first row that fits both the mission and the name. SW2STON2, for
// example, gets redonly in the first game and greenonly2 elsewhere. A GAME_ANY row placed before
// such a pair would hide both.
constexpr wall_default_t fullbright_walls[] = {
    {"COMP2", GAME_ANY, &blueandgreen},
    {"COMPSTA1", GAME_ANY, &notgray},
    {"COMPSTA2", GAME_ANY, &notgray},
    {"COMPUTE1", GAME_ANY, &bluegreenbrownred},
    {"COMPUTE2", GAME_ANY, &bluegreenbrown},
    {"COMPUTE3", GAME_ANY, &blueandorange},
    {"EXITSIGN", GAME_ANY, &notgray},
    {"EXITSTON", GAME_ANY, &redonly},
    {"METAL3", GAME_OTHER, &redonly},
    {"PLANET1", GAME_ANY, &notgray},
    {"SILVER2", GAME_ANY, &notgray},
    {"SILVER3", GAME_ANY, &notgrayorbrown2},
    {"SLADSKUL", GAME_ANY, &redonly},
    {"SW1BRCOM", GAME_ANY, &redonly},
    {"SW1BRIK", GAME_ANY, &redonly},
    {"SW1BRN1", GAME_OTHER, &redonly},
    {"SW1COMM", GAME_ANY, &redonly},
    {"SW1DIRT", GAME_ANY, &redonly},
    {"SW1MET2", GAME_ANY, &redonly},
    {"SW1STARG", GAME_OTHER, &redonly},
    {"SW1STON1", GAME_ANY, &redonly},
    {"SW1STON2", GAME_OTHER, &redonly},
    {"SW1STONE", GAME_ANY, &redonly},
    {"SW1STRTN", GAME_ANY, &redonly},
    {"SW2BLUE", GAME_ANY, &redonly},
    {"SW2BRCOM", GAME_ANY, &greenonly2},
    {"SW2BRIK", GAME_ANY, &greenonly1},
    {"SW2BRN1", GAME_ANY, &greenonly2},
    {"SW2BRN2", GAME_ANY, &greenonly1},
    {"SW2BRNGN", GAME_ANY, &greenonly3},
    {"SW2COMM", GAME_ANY, &greenonly1},
    {"SW2COMP", GAME_ANY, &redonly},
    {"SW2DIRT", GAME_ANY, &greenonly2},
    {"SW2EXIT", GAME_ANY, &notgray},
    {"SW2GRAY", GAME_ANY, &notgray},
    {"SW2GRAY1", GAME_ANY, &notgray},
    {"SW2GSTON", GAME_ANY, &redonly},
    {"SW2HOT", GAME_ANY, &redonly2},
    {"SW2MARB", GAME_OTHER, &redonly},
    {"SW2MET2", GAME_ANY, &greenonly1},
    {"SW2METAL", GAME_ANY, &greenonly3},
    {"SW2MOD1", GAME_ANY, &greenonly1},
    {"SW2PANEL", GAME_ANY, &redonly},
    {"SW2ROCK", GAME_ANY, &redonly},
    {"SW2SLAD", GAME_ANY, &redonly},
    {"SW2STARG", GAME_OTHER, &greenonly2},
    {"SW2STON1", GAME_ANY, &greenonly3},
    {"SW2STON2", GAME_FIRST, &redonly},
    {"SW2STON2", GAME_OTHER, &greenonly2},
    {"SW2STON6", GAME_ANY, &redonly},
    {"SW2STONE", GAME_FIRST, &greenonly1},
    {"SW2STONE", GAME_OTHER, &greenonly2},
    {"SW2STRTN", GAME_ANY, &greenonly1},
    {"SW2TEK", GAME_ANY, &greenonly1},
    {"SW2VINE", GAME_ANY, &greenonly1},
    {"SW2WOOD", GAME_ANY, &redonly},
    {"SW2ZIM", GAME_ANY, &redonly},
    {"WOOD4", GAME_ANY, &redonly},
    {"WOODGARG", GAME_ANY, &redonly},
    {"WOODSKUL", GAME_ANY, &redonly},
    {"LITEBLU1", GAME_ANY, &notgray},
    {"LITEBLU2", GAME_ANY, &notgray},
    {"SPCDOOR3", GAME_OTHER, &greenonly1},
    {"PIPEWAL1", GAME_OTHER, &greenonly1},
    {"TEKLITE2", GAME_OTHER, &greenonly1},
    {"TEKBRON2", GAME_OTHER, &yellowonly},
    {"TEKWALL2", GAME_FIRST, &redonly},
    {"TEKWALL5", GAME_FIRST, &redonly},
    {"SW2SKULL", GAME_OTHER, &redandgreen},
    {"SW2SATYR", GAME_ANY, &brighttan},
    {"SW2LION", GAME_ANY, &brighttan},
    {"SW2GARG", GAME_ANY, &brighttan},
    {"KOVAS", GAME_FIRST, &redonly},
};
// The expected count has to change together with the table; a row lost or added by accident then
// stops the build.
static_assert(std::size(fullbright_walls) == 73);

// Used only for mission_qrb, after fullbright_walls has given no match, so a name present in both
// would keep its mask from the first table. The game column is not tested for these rows.
constexpr wall_default_t fullbright_vendrixzarn[] = {
    {"PNK4EXIT", GAME_OTHER, &redonly},
    {"SLAD2", GAME_OTHER, &notgrayorbrown},
    {"SLAD3", GAME_OTHER, &notgrayorbrown},
    {"SLAD4", GAME_OTHER, &notgrayorbrown},
    {"SLAD5", GAME_OTHER, &notgrayorbrown},
    {"SLAD6", GAME_OTHER, &notgrayorbrown},
    {"SLAD7", GAME_OTHER, &notgrayorbrown},
    {"SLAD8", GAME_OTHER, &notgrayorbrown},
    {"SLAD9", GAME_OTHER, &notgrayorbrown},
    {"SLAD10", GAME_OTHER, &notgrayorbrown},
    {"SLAD11", GAME_OTHER, &notgrayorbrown},
    {"SLADRIP1", GAME_OTHER, &notgrayorbrown},
    {"SLADRIP3", GAME_OTHER, &notgrayorbrown},
    {"M_TEC", GAME_OTHER, &greenonly2},
    {"LITERED2", GAME_OTHER, &redonly},
    {"BQRBMETL", GAME_OTHER, &notgrayorbrown},
    {"BQRBSLVR", GAME_OTHER, &notgrayorbrown},
    {"LITEYEL2", GAME_OTHER, &yellowonly},
    {"LITEYEL3", GAME_OTHER, &yellowonly},
    {"YELMETAL", GAME_OTHER, &yellowonly},
};
static_assert(std::size(fullbright_vendrixzarn) == 20);

// Sprite numbers the built-in sprite rules name.
static_assert(SPR_BAR1 == 57 && SPR_FCAN == 59 && SPR_BON2 == 61 && SPR_CELL == 82 &&
              SPR_CELP == 83 && SPR_BFUG == 87 && SPR_PLAS == 91 && SPR_COLU == 94 &&
              SPR_POL3 == 100 && SPR_CAND == 112 && SPR_CBRA == 113 && SPR_CEYE == 118 &&
              SPR_FSKU == 119 && SPR_TBLU == 121 && SPR_SMRT == 126 && SPR_TLMP == 136 &&
              SPR_TLP2 == 137 && NUMSPRITES == 245);

// ---- Parsed definitions ----

// A deque keeps the masks in place while definitions are added, so that
// tables handed out earlier stay valid.
std::deque<bm_brightmap_t> parsed_brightmaps;
std::vector<bm_texture_bmap_t> parsed_texture_bmaps;
// The three number tables share a record type but count differently: flats from firstflat, sprites
// by their place in sprnames, and states by the number written in the lump.
std::vector<bm_number_bmap_t> parsed_flat_bmaps;
std::vector<bm_number_bmap_t> parsed_sprite_bmaps;
std::vector<bm_number_bmap_t> parsed_state_bmaps;

// The highest state number that is kept, itself included.
constexpr int MAX_STATE_BMAP = 3999;

// Upper-cased copy of at most max characters of text into out (max + 1
// bytes).
void UpperCopy(char *out, const char *text, size_t max)
{
    size_t i = 0;
    for (; i < max && text[i] != '\0'; ++i)
    {
        // The cast matters for bytes above 127: toupper is undefined for negative values other
        // than EOF, and char may be signed.
        out[i] = static_cast<char>(toupper(static_cast<unsigned char>(text[i])));
    }
    out[i] = '\0';
}

// Sets the brightmap of number in a number table, newest record first.
void StoreNumber(std::vector<bm_number_bmap_t> &table, int32_t number, int32_t brightmap)
{
    for (auto it = table.rbegin(); it != table.rend(); ++it)
    {
        if (it->number == number)
        {
            it->brightmap = brightmap;
            return;
        }
    }
    // Reached only if the number has no record yet, so a number never has two records and the
    // latest statement about it wins.
    table.push_back({number, brightmap});
}

// The mask of a number in a number table, or null.
const uint8_t *FindNumber(const std::vector<bm_number_bmap_t> &table, int32_t number)
{
    for (auto it = table.rbegin(); it != table.rend(); ++it)
    {
        // A record whose index names no parsed mask is passed over. The caller then gets null and
        // goes on to its built-in rules, as if there were no record.
        if (it->number == number && it->brightmap >= 0 &&
            static_cast<size_t>(it->brightmap) < parsed_brightmaps.size())
        {
            return parsed_brightmaps[static_cast<size_t>(it->brightmap)].mask;
        }
    }
    return nullptr;
}

// ---- Lexer ----

bool IsWordEnd(const char *p, const char *end)
{
    // Reads *p without a bounds test, so p must lie before end. A dash ends a word, which means a
    // name containing one has to be quoted. A slash ends it only where a comment opens: "A/B" is
    // one word, while "A//B" stops after A.
    const unsigned char c = static_cast<unsigned char>(*p);
    if (isspace(c) || c == '|' || c == '"' || c == ',' || c == '-' || c == ';')
    {
        return true;
    }
    return c == '/' && p + 1 < end && (p[1] == '/' || p[1] == '*');
}

// Skips white space and comments; false at the end of the text.
bool SkipBlanks(bm_lexer_t *lexer)
{
    // A reference, so every step below moves the lexer itself. On a true return it stands on the
    // first character of a token.
    const char *&p = lexer->pos;
    const char *end = lexer->end;
    while (p < end)
    {
        if (isspace(static_cast<unsigned char>(*p)))
        {
            ++p;
        }
        else if (*p == ';' || (*p == '/' && p + 1 < end && p[1] == '/'))
        {
            while (p < end && *p != '\n')
            {
                ++p;
            }
        }
        else if (*p == '/' && p + 1 < end && p[1] == '*')
        {
            p += 2;
            while (p < end && !(*p == '*' && p + 1 < end && p[1] == '/'))
            {
                ++p;
            }
            // A comment that is never closed swallows the rest of the text, and the caller then
            // sees the end.
            p = p < end ? p + 2 : end;
        }
        else
        {
            return true;
        }
    }
    return false;
}

// Compares without regard to case. Quoted text has the same token type as a bare word, so a quoted
// keyword counts as a keyword too.
bool IsString(const bm_token_t &token, const char *text)
{
    return token.type == BM_TOKEN_STRING && strcasecmp(token.text, text) == 0;
}

// There is room for one token only, and a second push before the next BM_GetToken would overwrite
// the first. The parsers here push at most once and then return to the statement loop, which reads
// it.
void PushBack(bm_lexer_t *lexer, const bm_token_t &token)
{
    lexer->pushed = token;
    lexer->pushed_back = true;
}

// ---- Statements ----

void ParseBrightmap(bm_lexer_t *lexer)
{
    bm_token_t token;
    BM_GetToken(lexer, &token);
    if (token.type != BM_TOKEN_STRING)
    {
        return;
    }
    // The mask is collected in a local, zeroed record and stored only once the whole list has been
    // read. A broken statement therefore leaves an earlier mask of the same name as it was.
    bm_brightmap_t def{};
    UpperCopy(def.name, token.text, 63);

    for (;;)
    {
        BM_GetToken(lexer, &token);
        if (token.type != BM_TOKEN_NUMBER)
        {
            return;  // a value is missing: the definition is dropped
        }
        int32_t lo = token.number;
        int32_t hi = lo;
        BM_GetToken(lexer, &token);
        if (token.type == BM_TOKEN_DASH)
        {
            BM_GetToken(lexer, &token);
            if (token.type != BM_TOKEN_NUMBER)
            {
                return;
            }
            hi = token.number;
            BM_GetToken(lexer, &token);
        }
        // Ranges may be written backwards and are cut to 0..255. "5-3" sets 3, 4 and 5; "250-300"
        // sets 250 to 255; a lone 300 gives lo 300 and hi 255, so the loop sets nothing. Without
        // the cut, the write would run past the mask.
        if (lo > hi)
        {
            std::swap(lo, hi);
        }
        lo = std::max(lo, 0);
        hi = std::min(hi, 255);
        for (int32_t i = lo; i <= hi; ++i)
        {
            def.mask[i] = 1;
        }
        if (token.type != BM_TOKEN_COMMA)
        {
            // The first token after the list that is not a comma belongs to the next statement, so
            // it goes back for the statement loop to read.
            PushBack(lexer, token);
            break;
        }
    }

    for (auto it = parsed_brightmaps.rbegin(); it != parsed_brightmaps.rend(); ++it)
    {
        if (strcasecmp(it->name, def.name) == 0)
        {
            // A redefinition overwrites the bytes in place. The index stays the same, so records
            // made earlier, and pointers already handed out, show the new mask.
            memcpy(it->mask, def.mask, sizeof(def.mask));
            return;
        }
    }
    parsed_brightmaps.push_back(def);
}

void ParseTexture(bm_lexer_t *lexer)
{
    bm_token_t token;
    BM_GetToken(lexer, &token);
    if (token.type != BM_TOKEN_STRING)
    {
        return;
    }
    bm_texture_bmap_t record{};
    UpperCopy(record.name, token.text, 8);
    record.brightmap = BM_ParseProperty(lexer);
    // Negative for an unknown mask and also for a statement meant for another mission. In both
    // cases an earlier record for this texture stays in force.
    if (record.brightmap < 0)
    {
        return;
    }
    for (auto it = parsed_texture_bmaps.rbegin(); it != parsed_texture_bmaps.rend(); ++it)
    {
        // Replacing the record keeps one per texture name. The name is not checked against the
        // textures that exist, so a record for an absent one is merely never matched.
        if (strncasecmp(it->name, record.name, 8) == 0)
        {
            it->brightmap = record.brightmap;
            return;
        }
    }
    parsed_texture_bmaps.push_back(record);
}

void ParseSprite(bm_lexer_t *lexer)
{
    bm_token_t token;
    BM_GetToken(lexer, &token);
    if (token.type != BM_TOKEN_STRING)
    {
        return;
    }
    char name[64];
    UpperCopy(name, token.text, 63);
    // The property is read before the sprite name is looked up, so its tokens are consumed even if
    // no sprite has that name. Such a statement is then dropped without a message.
    const int brightmap = BM_ParseProperty(lexer);
    if (brightmap < 0)
    {
        return;
    }
    for (int i = 0; i < NUMSPRITES; ++i)
    {
        if (sprnames[i] != nullptr && strcasecmp(sprnames[i], name) == 0)
        {
            StoreNumber(parsed_sprite_bmaps, i, brightmap);
            return;
        }
    }
}

void ParseFlat(bm_lexer_t *lexer)
{
    bm_token_t token;
    BM_GetToken(lexer, &token);
    if (token.type != BM_TOKEN_STRING)
    {
        return;
    }
    char name[9];
    UpperCopy(name, token.text, 8);
    const int brightmap = BM_ParseProperty(lexer);
    // Without flats there is no range to search. The test comes after the property has been read,
    // so the lexer still moves past the statement.
    if (brightmap < 0 || numflats <= 0)
    {
        return;
    }
    const lumpindex_t lump =
        W_CheckNumForNameFromTo(name, firstflat + numflats - 1, firstflat);
    if (lump >= firstflat && lump < firstflat + numflats)
    {
        // Flats are numbered from the first flat lump: with firstflat at 1500, lump 1507 is stored
        // as flat 7. BM_LookupFlat expects the same numbering.
        StoreNumber(parsed_flat_bmaps, lump - firstflat, brightmap);
    }
}

void ParseState(bm_lexer_t *lexer)
{
    bm_token_t token;
    BM_GetToken(lexer, &token);
    if (token.type != BM_TOKEN_NUMBER)
    {
        return;
    }
    // As an unsigned value, a number that wrapped to a negative one becomes very large, so the
    // single comparison below rejects it as well. State 3999 is kept and 4000 is dropped.
    const uint32_t state = static_cast<uint32_t>(token.number);
    BM_GetToken(lexer, &token);
    if (token.type != BM_TOKEN_STRING)
    {
        return;
    }
    // The mask name is looked up directly rather than through BM_ParseProperty, so a state record
    // is not tied to a mission.
    const int brightmap = BM_FindParsedBrightmap(token.text);
    if (brightmap < 0)
    {
        fprintf(stderr, "R_ParseBrightmaps: brightmap '%s' not found\n", token.text);
        return;
    }
    if (state <= MAX_STATE_BMAP)
    {
        StoreNumber(parsed_state_bmaps, static_cast<int32_t>(state), brightmap);
    }
}

}  // namespace

// ---- Lexer ----

void BM_GetToken(bm_lexer_t *lexer, bm_token_t *token)
{
    // A pushed-back token is delivered before any new text is read; the position in the text was
    // never moved back for it.
    if (lexer->pushed_back)
    {
        *token = lexer->pushed;
        lexer->pushed_back = false;
        return;
    }
    *token = {};
    if (!SkipBlanks(lexer))
    {
        token->type = BM_TOKEN_END;
        return;
    }
    const char *&p = lexer->pos;
    const char *end = lexer->end;
    const char c = *p;
    if (c == '-' || c == '|' || c == ',')
    {
        token->type = c == '-' ? BM_TOKEN_DASH : c == '|' ? BM_TOKEN_BAR : BM_TOKEN_COMMA;
        token->text[0] = c;
        ++p;
        return;
    }
    size_t kept = 0;
    if (c == '"')
    {
        // Everything up to the closing quote belongs to the string, including line breaks and
        // comment characters. If the quote is never closed, the string runs to the end of the
        // text.
        ++p;
        for (; p < end && *p != '"'; ++p)
        {
            // Only the first 63 characters are stored, but all are consumed, so the tail of an
            // overlong string is not read as another token.
            if (kept < 63)
            {
                token->text[kept++] = *p;
            }
        }
        if (p < end)
        {
            ++p;  // the closing quote
        }
        token->type = BM_TOKEN_STRING;
        return;
    }
    // A number ends at the first character that is not a digit, with no blank needed: "12ab" gives
    // the number 12 and then the word "ab".
    if (isdigit(static_cast<unsigned char>(c)))
    {
        // Numbers wrap at 32 bits.
        uint32_t value = 0;
        for (; p < end && isdigit(static_cast<unsigned char>(*p)); ++p)
        {
            // Unsigned arithmetic makes the wrap well defined: 4294967297 comes out as 1.
            value = value * 10u + static_cast<uint32_t>(*p - '0');
            if (kept < 63)
            {
                token->text[kept++] = *p;
            }
        }
        token->type = BM_TOKEN_NUMBER;
        token->number = static_cast<int32_t>(value);
        return;
    }
    // At least one character is consumed here, because whatever IsWordEnd stops at has been
    // skipped or handled above. A new word-ending character needs its own branch as well; without
    // one this would return empty strings without advancing, and the statement loop would never
    // finish.
    for (; p < end && !IsWordEnd(p, end); ++p)
    {
        if (kept < 63)
        {
            token->text[kept++] = *p;
        }
    }
    token->type = BM_TOKEN_STRING;
}

// Reads a mask name and an optional mission word, and returns the index of the mask. It returns -1
// if the name is missing or unknown, or if the mission word excludes the current game; only an
// unknown name is reported.
int BM_ParseProperty(bm_lexer_t *lexer)
{
    bm_token_t token;
    BM_GetToken(lexer, &token);
    if (token.type != BM_TOKEN_STRING)
    {
        return -1;
    }
    const int index = BM_FindParsedBrightmap(token.text);
    if (index < 0)
    {
        fprintf(stderr, "R_ParseBrightmaps: brightmap '%s' not found\n", token.text);
        return -1;
    }
    BM_GetToken(lexer, &token);
    if (token.type != BM_TOKEN_STRING)
    {
        PushBack(lexer, token);
        return index;
    }
    if (IsString(token, "ZARN") || IsString(token, "ZARN1"))
    {
        BM_GetToken(lexer, &token);
        // "ZARN|ZARN2" and "ZARN1|ZARN2" hold for every mission, so the index is returned without
        // a test. Any other token read here goes back, and the statement counts for mission_zarn
        // alone.
        if (token.type == BM_TOKEN_BAR)
        {
            BM_GetToken(lexer, &token);
            if (IsString(token, "ZARN2"))
            {
                return index;
            }
        }
        PushBack(lexer, token);
        return gamemission == mission_zarn ? index : -1;
    }
    if (IsString(token, "ZARN2"))
    {
        return gamemission != mission_zarn ? index : -1;
    }
    // A word that names no mission is normally the keyword of the next statement, so it is
    // returned to the lexer and the mask applies to every mission.
    PushBack(lexer, token);
    return index;
}

// ---- Definitions ----

void BM_ClearParsed()
{
    // The five tables are emptied together because the records hold indexes into
    // parsed_brightmaps; one left behind could point at an unrelated mask defined later. Mask
    // pointers from earlier lookups into the parsed masks become invalid here.
    parsed_brightmaps.clear();
    parsed_texture_bmaps.clear();
    parsed_flat_bmaps.clear();
    parsed_sprite_bmaps.clear();
    parsed_state_bmaps.clear();
}

// Adds the lump's statements to what is already parsed, without clearing first. The text lives
// only for this call; the parsers copy names and values out of it.
void BM_ParseBrightmapsLump(int lump)
{
    // The raw bytes: the text is never taken for a picture.
    std::string text(static_cast<size_t>(W_LumpLength(lump)), '\0');
    if (text.empty())
    {
        return;
    }
    W_ReadLump(lump, text.data());
    bm_lexer_t lexer{text.data(), text.data() + text.size(), false, {}};
    bm_token_t token;
    // Tokens that start no known statement are skipped one at a time, so after a malformed or
    // unknown statement, reading resumes at the next keyword it meets.
    for (;;)
    {
        BM_GetToken(&lexer, &token);
        if (token.type == BM_TOKEN_END)
        {
            break;
        }
        if (IsString(token, "BRIGHTMAP"))
        {
            ParseBrightmap(&lexer);
        }
        else if (IsString(token, "TEXTURE"))
        {
            ParseTexture(&lexer);
        }
        else if (IsString(token, "SPRITE"))
        {
            ParseSprite(&lexer);
        }
        else if (IsString(token, "FLAT"))
        {
            ParseFlat(&lexer);
        }
        else if (IsString(token, "STATE"))
        {
            ParseState(&lexer);
        }
    }
}

void BM_InitBrightmaps()
{
    BM_ClearParsed();
    // Every lump of this name is read, in directory order, not just the last one. Later lumps can
    // use masks from earlier ones and override their records.
    for (lumpindex_t lump = 0; lump < static_cast<lumpindex_t>(numlumps); ++lump)
    {
        if (strncasecmp(lumpinfo[lump]->name, "BRGHTMPS", 8) == 0)
        {
            BM_ParseBrightmapsLump(lump);
        }
    }
    // The console flats are optional: data without them is not at fault,
    // so a missing one is looked up quietly and matches no flat.
    static constexpr const char *console_flats[3] = {"CONS1_1", "CONS1_5", "CONS1_7"};
    for (int i = 0; i < 3; ++i)
    {
        const lumpindex_t lump =
            numflats > 0 ? W_CheckNumForNameFromTo(console_flats[i], lastflat, firstflat) : -1;
        // A console flat that is not found is marked -1, while one that is found is stored
        // relative to firstflat, the form that BM_LookupFlat compares.
        bmapflatnum[i] = lump >= firstflat && lump <= lastflat ? lump - firstflat : -1;
    }
}

int BM_FindParsedBrightmap(const char *name)
{
    char upper[64];
    // The name is cut to 63 characters just as it was when the mask was defined, so overlong names
    // still match each other.
    UpperCopy(upper, name, 63);
    // The test uses the old value of i and the body the lowered one: with three masks it visits 2,
    // 1 and 0, and with none it ends at once instead of wrapping below zero.
    for (size_t i = parsed_brightmaps.size(); i-- > 0;)
    {
        if (strcasecmp(parsed_brightmaps[i].name, upper) == 0)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int BM_NumParsedBrightmaps()
{
    return static_cast<int>(parsed_brightmaps.size());
}

// Counts the records kept, not the statements read: a texture named twice counts once, and dropped
// statements do not count.
int BM_NumParsedTextures()
{
    return static_cast<int>(parsed_texture_bmaps.size());
}

int BM_NumParsedFlats()
{
    return static_cast<int>(parsed_flat_bmaps.size());
}

int BM_NumParsedSprites()
{
    return static_cast<int>(parsed_sprite_bmaps.size());
}

int BM_NumParsedStates()
{
    return static_cast<int>(parsed_state_bmaps.size());
}

// ---- Lookups ----

const uint8_t *BM_LookupTexture(const char *name)
{
    // A parsed record overrides the built-in rows. Unlike the other three lookups, this one does
    // not ask frame_brightmaps, so its answer is the same whether brightmaps are on or off.
    for (auto it = parsed_texture_bmaps.rbegin(); it != parsed_texture_bmaps.rend(); ++it)
    {
        if (strncasecmp(it->name, name, 8) == 0 && it->brightmap >= 0 &&
            static_cast<size_t>(it->brightmap) < parsed_brightmaps.size())
        {
            return parsed_brightmaps[static_cast<size_t>(it->brightmap)].mask;
        }
    }
    const bool first_game = gamemission == mission_zarn;
    for (const wall_default_t &row : fullbright_walls)
    {
        // Passes over rows meant for the other side. SW2STONE therefore yields greenonly1 for
        // mission_zarn and greenonly2 for any other mission.
        if ((first_game && row.game == GAME_OTHER) || (!first_game && row.game == GAME_FIRST))
        {
            continue;
        }
        if (strncasecmp(row.texture, name, 8) == 0)
        {
            return row.mask->data();
        }
    }
    if (gamemission == mission_qrb)
    {
        for (const wall_default_t &row : fullbright_vendrixzarn)
        {
            if (strncasecmp(row.texture, name, 8) == 0)
            {
                return row.mask->data();
            }
        }
    }
    return no_brightmap;
}

// The argument is a flat number counted from firstflat, not a lump number. With brightmaps off,
// even parsed records are ignored.
const uint8_t *BM_LookupFlat(int flat)
{
    if (!frame_brightmaps())
    {
        return no_brightmap;
    }
    if (const uint8_t *mask = FindNumber(parsed_flat_bmaps, flat))
    {
        return mask;
    }
    for (int32_t console : bmapflatnum)
    {
        if (flat == console)
        {
            return notgrayorbrown.data();
        }
    }
    return no_brightmap;
}

const uint8_t *BM_LookupSprite(int sprite)
{
    if (!frame_brightmaps())
    {
        // With brightmaps off these sprites are still drawn bright, but as a whole: SPR_CAND gets
        // fullbright here, whereas with brightmaps on and no parsed record it gets candle, which
        // marks only 248 and 249.
        switch (sprite)
        {
        case SPR_FCAN:
        case SPR_COLU:
        case SPR_CAND:
        case SPR_CBRA:
        case SPR_CEYE:
        case SPR_FSKU:
        case SPR_TBLU:
        case SPR_TGRN:
        case SPR_TRED:
        case SPR_SMBT:
        case SPR_SMGT:
        case SPR_SMRT:
        case SPR_TLMP:
        case SPR_TLP2:
            return fullbright.data();
        default:
            return no_brightmap;
        }
    }
    if (const uint8_t *mask = FindNumber(parsed_sprite_bmaps, sprite))
    {
        return mask;
    }
    // Reached only with brightmaps on and no parsed record for this sprite. A sprite added to the
    // list above also needs a case here, or it loses its brightness when brightmaps are switched
    // on.
    switch (sprite)
    {
    case SPR_BAR1:
        return greenonly3.data();
    case SPR_FCAN:
    case SPR_CELP:
    case SPR_COLU:
        return yellowonly.data();
    case SPR_BON2:
        return greenonly1.data();
    case SPR_CELL:
        return greenonly2.data();
    case SPR_BFUG:
    case SPR_PLAS:
        return redonly.data();
    case SPR_POL3:
    case SPR_CEYE:
    case SPR_FSKU:
        return fullbright.data();
    case SPR_CAND:
    case SPR_CBRA:
        return candle.data();
    case SPR_TBLU:
    case SPR_TGRN:
    case SPR_TRED:
    case SPR_SMBT:
    case SPR_SMGT:
    case SPR_SMRT:
    case SPR_TLMP:
    case SPR_TLP2:
        return light_sources.data();
    default:
        return no_brightmap;
    }
}

const uint8_t *BM_LookupState(int state)
{
    if (!frame_brightmaps())
    {
        return no_brightmap;
    }
    if (const uint8_t *mask = FindNumber(parsed_state_bmaps, state))
    {
        return mask;
    }
    // Both ends count, so four states get redonly unless a parsed record has already answered for
    // them.
    if (state >= 84 && state <= 87)
    {
        return redonly.data();
    }
    return no_brightmap;
}

// Finds a built-in mask by name, ignoring case; masks parsed from lumps are not considered. An
// unknown name gives null, whereas "nobrightmap" gives the table that the lookups fall back to.
const uint8_t *BM_BuiltinTable(const char *name)
{
    if (strcasecmp(name, "nobrightmap") == 0)
    {
        return no_brightmap;
    }
    for (const named_mask_t &m : builtin_masks)
    {
        if (strcasecmp(m.name, name) == 0)
        {
            return m.mask->data();
        }
    }
    return nullptr;
}
