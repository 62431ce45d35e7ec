// Patch string replacement: an open-addressing hash table of old text to new
// text in the zone, and the format vetting behind DEH_printf and friends.
// Depends on: zone memory.

#include "deh_str.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>

#include "z_zone.h"

// ---------------------------------------------------------------------------
// Types and module state
// ---------------------------------------------------------------------------

struct deh_substitution_t
{
    char *from_text;
    char *to_text;
};

static deh_substitution_t **hash_table = nullptr;
static int hash_table_entries = 0;
static int hash_table_length = -1;

// ---------------------------------------------------------------------------
// Replacement table
// ---------------------------------------------------------------------------

// h = first character, then h * 31 + each further character, every character
// taken as a signed byte, wrapping at 32 bits.
static unsigned int StringHash(const char *text)
{
    const char *p = text;
    if (*p == '\0')
    {
        return 0;
    }
    uint32_t h = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
    for (++p; *p != '\0'; ++p)
    {
        h = h * 31u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
    }
    return h;
}

static char *ZoneCopy(const char *text)
{
    size_t length = strlen(text) + 1;
    char *copy = static_cast<char *>(Z_Malloc(length, PU_STATIC, nullptr));
    memcpy(copy, text, length);
    return copy;
}

static deh_substitution_t *SubstitutionForString(const char *text)
{
    if (hash_table_length < 0)
    {
        return nullptr;
    }
    int slot = static_cast<int>(StringHash(text) % static_cast<unsigned int>(hash_table_length));
    // The table always keeps empty slots, so the probe ends.
    while (hash_table[slot] != nullptr)
    {
        if (strcmp(hash_table[slot]->from_text, text) == 0)
        {
            return hash_table[slot];
        }
        slot = (slot + 1) % hash_table_length;
    }
    return nullptr;
}

const char *DEH_String(const char *text)
{
    deh_substitution_t *sub = SubstitutionForString(text);
    return sub != nullptr ? sub->to_text : text;
}

static void InitHashTable()
{
    hash_table_length = 16;
    hash_table_entries = 0;
    size_t bytes = sizeof(deh_substitution_t *) * static_cast<size_t>(hash_table_length);
    hash_table = static_cast<deh_substitution_t **>(Z_Malloc(bytes, PU_STATIC, nullptr));
    memset(hash_table, 0, bytes);
}

static void AddToHashTable(deh_substitution_t *sub)
{
    int slot = static_cast<int>(StringHash(sub->from_text) %
                                static_cast<unsigned int>(hash_table_length));
    while (hash_table[slot] != nullptr)
    {
        slot = (slot + 1) % hash_table_length;
    }
    hash_table[slot] = sub;
    ++hash_table_entries;
}

static void IncreaseHashtable()
{
    deh_substitution_t **old_table = hash_table;
    int old_length = hash_table_length;

    hash_table_length *= 2;
    hash_table_entries = 0;
    size_t bytes = sizeof(deh_substitution_t *) * static_cast<size_t>(hash_table_length);
    hash_table = static_cast<deh_substitution_t **>(Z_Malloc(bytes, PU_STATIC, nullptr));
    memset(hash_table, 0, bytes);

    for (int i = 0; i < old_length; ++i)
    {
        if (old_table[i] != nullptr)
        {
            AddToHashTable(old_table[i]);
        }
    }
    Z_Free(old_table);
}

void DEH_AddStringReplacement(const char *old_text, const char *new_text)
{
    if (hash_table_length < 0)
    {
        InitHashTable();
    }

    deh_substitution_t *sub = SubstitutionForString(old_text);
    if (sub != nullptr)
    {
        Z_Free(sub->to_text);
        sub->to_text = ZoneCopy(new_text);
        return;
    }

    sub = static_cast<deh_substitution_t *>(Z_Malloc(sizeof(*sub), PU_STATIC, nullptr));
    sub->from_text = ZoneCopy(old_text);
    sub->to_text = ZoneCopy(new_text);

    if (hash_table_entries * 10 / hash_table_length > 6)
    {
        IncreaseHashtable();
    }
    AddToHashTable(sub);
}

void DEH_ClearStringReplacements()
{
    for (int i = 0; i < hash_table_length; ++i)
    {
        if (hash_table[i] != nullptr)
        {
            Z_Free(hash_table[i]->from_text);
            Z_Free(hash_table[i]->to_text);
            Z_Free(hash_table[i]);
        }
    }
    if (hash_table != nullptr)
    {
        Z_Free(hash_table);
    }
    hash_table = nullptr;
    hash_table_entries = 0;
    hash_table_length = -1;
}

// ---------------------------------------------------------------------------
// Format vetting
// ---------------------------------------------------------------------------

enum format_class_t
{
    FORMAT_END,     // no further conversion
    FORMAT_UNSAFE,  // a conversion that printf could not be trusted with
    FORMAT_INT,
    FORMAT_FLOAT,
    FORMAT_CHAR,
    FORMAT_STRING,
    FORMAT_POINTER,
    FORMAT_COUNT,
};

// One argument that a conversion reads: its kind and its length modifiers
// ("h", "l", "ll" ...), which change how many bytes printf takes.
struct format_arg_t
{
    format_class_t kind = FORMAT_END;
    char modifiers[4] = {};
};

struct format_walker_t
{
    const char *pos;
    // The caller's formats are the program's own: any character up to the
    // conversion letter is passed over, and '*' reads an int argument of its
    // own. A replacement comes from a patch: only flags, width, precision
    // and length modifiers may stand before the letter.
    bool strict;
    int pending_stars = 0;
    bool has_pending = false;
    format_arg_t pending;
};

static format_class_t ClassOfCharacter(char c)
{
    if (c < 'A' || c > 'x')
    {
        return FORMAT_END;
    }
    switch (c)
    {
        case 'd': case 'i': case 'o': case 'u': case 'x': case 'X':
            return FORMAT_INT;
        case 'a': case 'A': case 'e': case 'E': case 'f': case 'F': case 'g': case 'G':
            return FORMAT_FLOAT;
        case 'c': case 'C':
            return FORMAT_CHAR;
        case 's': case 'S':
            return FORMAT_STRING;
        case 'p':
            return FORMAT_POINTER;
        case 'n':
            return FORMAT_COUNT;
        default:
            return FORMAT_END;
    }
}

static bool AddModifier(format_arg_t *arg, char c)
{
    size_t length = strlen(arg->modifiers);
    if (length + 1 >= sizeof(arg->modifiers))
    {
        return false;
    }
    arg->modifiers[length] = c;
    return true;
}

// Finds the '%' that starts the next conversion ("%%" is a literal percent);
// null when there is none.
static const char *NextPercent(const char *p)
{
    for (;;)
    {
        p = strchr(p, '%');
        if (p == nullptr || p[1] != '%')
        {
            return p;
        }
        p += 2;
    }
}

static format_arg_t UnsafeArg(format_walker_t *walker, const char *p)
{
    walker->pos = p;
    format_arg_t arg;
    arg.kind = FORMAT_UNSAFE;
    return arg;
}

// A replacement's conversion must follow printf's own grammar exactly:
// flags, width, precision, length modifiers and a classified letter, so
// that printf reads what the walk believes it reads.
static format_arg_t StrictConversion(format_walker_t *walker, const char *p)
{
    while (*p != '\0' && strchr("-+ #0'I", *p) != nullptr)
    {
        ++p;
    }
    while (*p >= '0' && *p <= '9')
    {
        ++p;
    }
    if (*p == '.')
    {
        ++p;
        while (*p >= '0' && *p <= '9')
        {
            ++p;
        }
    }
    format_arg_t arg;
    while (*p != '\0' && strchr("hlLqjzt", *p) != nullptr)
    {
        if (!AddModifier(&arg, *p))
        {
            return UnsafeArg(walker, p);
        }
        ++p;
    }
    // '*', '$', the end of the text or a letter outside the classes.
    format_class_t kind = ClassOfCharacter(*p);
    if (kind == FORMAT_END || kind == FORMAT_COUNT)
    {
        return UnsafeArg(walker, p);
    }
    if ((*p == 'S' || *p == 'C') && !AddModifier(&arg, 'l'))
    {
        return UnsafeArg(walker, p);
    }
    arg.kind = kind;
    walker->pos = p + 1;
    return arg;
}

// The caller's conversion: its class is that of the first classified
// character; every '*' before it reads an int argument first.
static format_arg_t LenientConversion(format_walker_t *walker, const char *p)
{
    format_arg_t arg;
    int stars = 0;
    for (; *p != '\0'; ++p)
    {
        format_class_t kind = ClassOfCharacter(*p);
        if (kind != FORMAT_END)
        {
            if (*p == 'S' || *p == 'C')
            {
                AddModifier(&arg, 'l');
            }
            arg.kind = kind;
            walker->pos = p + 1;
            break;
        }
        if (strchr("hlLqjzt", *p) != nullptr)
        {
            AddModifier(&arg, *p);
        }
        else if (*p == '*')
        {
            ++stars;
        }
    }
    if (*p == '\0')
    {
        // The text ended inside the conversion: nothing more is read.
        walker->pos = p;
        return {};
    }
    if (stars > 0)
    {
        walker->pending = arg;
        walker->has_pending = true;
        walker->pending_stars = stars - 1;
        format_arg_t star;
        star.kind = FORMAT_INT;
        return star;
    }
    return arg;
}

static format_arg_t NextFormatArg(format_walker_t *walker)
{
    if (walker->pending_stars > 0)
    {
        --walker->pending_stars;
        format_arg_t star;
        star.kind = FORMAT_INT;
        return star;
    }
    if (walker->has_pending)
    {
        walker->has_pending = false;
        return walker->pending;
    }

    const char *p = NextPercent(walker->pos);
    if (p == nullptr)
    {
        walker->pos += strlen(walker->pos);
        return {};
    }
    return walker->strict ? StrictConversion(walker, p + 1) : LenientConversion(walker, p + 1);
}

static bool ArgsCompatible(const format_arg_t &original, const format_arg_t &replacement)
{
    if (strcmp(original.modifiers, replacement.modifiers) != 0)
    {
        return false;
    }
    if (original.kind == replacement.kind)
    {
        return true;
    }
    // An int-promoted character may be shown as a number, and a string's
    // pointer as a pointer.
    return (original.kind == FORMAT_CHAR && replacement.kind == FORMAT_INT) ||
           (original.kind == FORMAT_STRING && replacement.kind == FORMAT_POINTER);
}

static bool ValidFormatReplacement(const char *original, const char *replacement)
{
    format_walker_t orig_walker;
    orig_walker.pos = original;
    orig_walker.strict = false;
    format_walker_t repl_walker;
    repl_walker.pos = replacement;
    repl_walker.strict = true;

    for (;;)
    {
        format_arg_t repl_arg = NextFormatArg(&repl_walker);
        if (repl_arg.kind == FORMAT_END)
        {
            return true;
        }
        if (repl_arg.kind == FORMAT_UNSAFE)
        {
            return false;
        }
        format_arg_t orig_arg = NextFormatArg(&orig_walker);
        if (orig_arg.kind == FORMAT_END || !ArgsCompatible(orig_arg, repl_arg))
        {
            return false;
        }
    }
}

static const char *FormatStringReplacement(const char *format)
{
    const char *replacement = DEH_String(format);
    if (replacement != format && !ValidFormatReplacement(format, replacement))
    {
        printf("WARNING: Unsafe dehacked replacement provided for printf format string: %s\n",
               format);
        return format;
    }
    return replacement;
}

// The replaced format is checked above against the caller's, whose
// arguments the compiler has checked.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"

void DEH_printf(const char *format, ...)
{
    const char *replaced = FormatStringReplacement(format);
    va_list args;
    va_start(args, format);
    vprintf(replaced, args);
    va_end(args);
}

void DEH_fprintf(FILE *stream, const char *format, ...)
{
    const char *replaced = FormatStringReplacement(format);
    va_list args;
    va_start(args, format);
    vfprintf(stream, replaced, args);
    va_end(args);
}

void DEH_snprintf(char *buffer, size_t size, const char *format, ...)
{
    if (size == 0)
    {
        return;
    }
    const char *replaced = FormatStringReplacement(format);
    va_list args;
    va_start(args, format);
    int result = vsnprintf(buffer, size, replaced, args);
    va_end(args);
    if (result < 0 || static_cast<size_t>(result) >= size)
    {
        buffer[size - 1] = '\0';
    }
}

#pragma GCC diagnostic pop
