// Patch input: reading contexts over files, lumps and memory, character and
// line reading, line bookkeeping for re-reading a line, and the warning and
// error messages that name the patch and line.
// Depends on: zone memory, WAD lump access, fatal errors.

#include "deh_io.h"

#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "i_system.h"
#include "m_misc.h"
#include "w_faults.h"
#include "w_wad.h"
#include "z_zone.h"

// ---------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------

enum deh_input_type_t : int32_t
{
    DEH_INPUT_FILE = 0,
    DEH_INPUT_LUMP = 1,
    DEH_INPUT_MEMORY = 2,
};

// State of one patch being read. The type decides which source fields are in use: stream for a
// file, the input_buffer group for a lump or memory text. DEH_CloseFile tells what to release by
// testing pointers for null, so an unused source pointer must stay null.
struct deh_context_t
{
    deh_input_type_t type;
    char *filename;  // display name used in messages (zone copy)

    // Lump and memory sources.
    const uint8_t *input_buffer;
    size_t input_buffer_len;
    size_t input_buffer_pos;
    // Stays null for memory text, whose bytes belong to the caller; input_buffer points at the
    // same bytes when this is set.
    uint8_t *owned_input;  // lump bytes read by the context, freed with it
    int lumpnum;

    // File source.
    FILE *stream;

    int linenum;
    bool last_was_newline;

    // Holds the line last returned by DEH_ReadLine. It moves when it grows, so a pointer to an
    // earlier line must not be kept across a read.
    char *readbuffer;
    size_t readbuffer_size;

    bool had_error;
    char error_text[300];  // the first error of a lump, "line N: message"

    // Start of the current line, so that it can be read again.
    bool saved_valid;
    // An ftell position for a file, an index into input_buffer for the other sources.
    long saved_offset;
    int saved_linenum;
    bool saved_last_was_newline;
};

static constexpr size_t INITIAL_READ_BUFFER = 128;
// No sensible patch line comes near this; a bound keeps the doubling far
// from overflow whatever the input.
static constexpr size_t MAX_READ_BUFFER = size_t{1} << 30;

// ---------------------------------------------------------------------------
// Opening and closing
// ---------------------------------------------------------------------------

static char *ZoneString(const char *text, size_t length)
{
    // The block has no owner variable and a static tag, so it stays until DEH_CloseFile frees it
    // by hand.
    char *copy = static_cast<char *>(Z_Malloc(length + 1, PU_STATIC, nullptr));
    memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

static deh_context_t *NewContext(deh_input_type_t type, const char *name, size_t name_length)
{
    auto *context = static_cast<deh_context_t *>(Z_Malloc(sizeof(deh_context_t), PU_STATIC,
                                                           nullptr));
    // Clearing leaves stream, owned_input and error_text empty, which DEH_CloseFile and DEH_Error
    // rely on; each opener then fills in just its own source.
    memset(context, 0, sizeof(*context));
    context->type = type;
    context->filename = ZoneString(name, name_length);
    context->lumpnum = -1;
    context->linenum = 0;
    // Starting as if a newline had just been read makes the first DEH_GetChar raise linenum from 0
    // to 1.
    context->last_was_newline = true;
    context->readbuffer_size = INITIAL_READ_BUFFER;
    context->readbuffer = static_cast<char *>(Z_Malloc(INITIAL_READ_BUFFER, PU_STATIC, nullptr));
    context->saved_valid = false;
    context->saved_offset = -1;
    return context;
}

deh_context_t *DEH_OpenFile(const char *path, const char **why)
{
    FILE *stream = M_OpenRegularFile(path, why);
    if (stream == nullptr)
    {
        return nullptr;
    }
    deh_context_t *context = NewContext(DEH_INPUT_FILE, path, strlen(path));
    context->stream = stream;
    return context;
}

deh_context_t *DEH_OpenLump(int lumpnum)
{
    // The raw bytes are read rather than cached: caching turns a lump that
    // starts like a PNG picture into a picture of another size.
    int length = W_LumpLength(lumpnum);
    // An empty lump still gets a one-byte block, so there is a block to own and free;
    // input_buffer_len stays 0 and the first read reports the end.
    auto *bytes = static_cast<uint8_t *>(
        Z_Malloc(length > 0 ? static_cast<size_t>(length) : 1, PU_STATIC, nullptr));
    if (length > 0)
    {
        W_ReadLump(lumpnum, bytes);
    }

    const char *lump_name = lumpinfo[lumpnum]->name;
    deh_context_t *context = NewContext(DEH_INPUT_LUMP, lump_name, strnlen(lump_name, 8));
    context->input_buffer = bytes;
    context->input_buffer_len = length > 0 ? static_cast<size_t>(length) : 0;
    context->owned_input = bytes;
    context->lumpnum = lumpnum;
    return context;
}

deh_context_t *DEH_OpenMemory(const void *bytes, size_t length, const char *name)
{
    deh_context_t *context = NewContext(DEH_INPUT_MEMORY, name, strlen(name));
    context->input_buffer = static_cast<const uint8_t *>(bytes);
    // A null pointer is treated as empty input whatever length says, so ReadByte never
    // dereferences it.
    context->input_buffer_len = bytes != nullptr ? length : 0;
    return context;
}

void DEH_CloseFile(deh_context_t *context)
{
    if (context == nullptr)
    {
        return;
    }
    if (context->stream != nullptr)
    {
        fclose(context->stream);
    }
    if (context->owned_input != nullptr)
    {
        Z_Free(context->owned_input);
    }
    // The context goes last because the pointers to the other blocks are stored in it.
    Z_Free(context->readbuffer);
    Z_Free(context->filename);
    Z_Free(context);
}

// ---------------------------------------------------------------------------
// Characters and lines
// ---------------------------------------------------------------------------

static int ReadByte(deh_context_t *context)
{
    if (context->type == DEH_INPUT_FILE)
    {
        int c = fgetc(context->stream);
        return c == EOF ? -1 : c;
    }
    if (context->input_buffer_pos >= context->input_buffer_len)
    {
        return -1;
    }
    // Bytes come back as 0 to 255, so a 0xFF byte in the patch cannot be mistaken for the -1 that
    // marks the end.
    return context->input_buffer[context->input_buffer_pos++];
}

// Takes back the byte just returned by ReadByte. One step is all that may be undone: ungetc
// guarantees a single character, and the buffer branch assumes the position is above 0.
static void UnreadByte(deh_context_t *context, int c)
{
    if (context->type == DEH_INPUT_FILE)
    {
        ungetc(c, context->stream);
    }
    else
    {
        --context->input_buffer_pos;
    }
}

int DEH_GetChar(deh_context_t *context)
{
    // The number rises on the first read after a newline, not on the newline itself. Once "a\n"
    // has been read as a line, linenum is still 1, so messages about that line name it correctly.
    if (context->last_was_newline)
    {
        ++context->linenum;
    }

    int result = ReadByte(context);
    if (result < 0)
    {
        context->last_was_newline = false;
        return -1;
    }

    if (result == '\r')
    {
        // A CR is swallowed only when LF follows. Otherwise the byte after it is put back and the
        // CR itself is returned as an ordinary character.
        int next = ReadByte(context);
        if (next == '\n')
        {
            result = '\n';
        }
        else if (next >= 0)
        {
            UnreadByte(context, next);
        }
    }

    context->last_was_newline = result == '\n';
    return result;
}

static void AppendToLine(deh_context_t *context, size_t *pos, int c)
{
    // Room for the character and the terminator.
    if (*pos + 1 >= context->readbuffer_size)
    {
        if (context->readbuffer_size >= MAX_READ_BUFFER)
        {
            I_Error("%s:%i: line longer than %zu bytes", context->filename, context->linenum,
                    MAX_READ_BUFFER);
        }
        // Doubling starts at 128: with 127 characters stored, the next one would leave no room for
        // the terminator, so the buffer becomes 256. The pos characters stored so far are copied
        // before the old block is freed.
        size_t new_size = context->readbuffer_size * 2;
        auto *grown = static_cast<char *>(Z_Malloc(new_size, PU_STATIC, nullptr));
        memcpy(grown, context->readbuffer, *pos);
        Z_Free(context->readbuffer);
        context->readbuffer = grown;
        context->readbuffer_size = new_size;
    }
    context->readbuffer[(*pos)++] = static_cast<char>(c);
}

// Builds one logical line in readbuffer from DEH_GetChar. The escaped flag carries a backslash
// over to the next character, and joined lines simply keep appending at pos.
char *DEH_ReadLine(deh_context_t *context, bool extended)
{
    size_t pos = 0;
    bool read_any = false;
    bool escaped = false;

    for (;;)
    {
        int c = DEH_GetChar(context);
        if (c < 0)
        {
            // Null means nothing at all was left. A last line without a newline is still returned,
            // and an empty line gives "" because its newline counts as read.
            if (!read_any)
            {
                return nullptr;
            }
            break;
        }
        read_any = true;

        if (escaped)
        {
            escaped = false;
            if (c == '\n')
            {
                // Continuation line: its leading blanks are dropped; a blank
                // line here ends the joined line.
                do
                {
                    // Testing c > 0 first keeps the end marker out of isspace. With "ab\" followed
                    // by "   cd", the three blanks are skipped and c leaves the loop as 'c',
                    // giving "abcd".
                    c = DEH_GetChar(context);
                } while (c > 0 && c != '\n' && isspace(c));
                if (c < 0 || c == '\n')
                {
                    break;
                }
                // c starts the continuation; handled like any character.
            }
            else
            {
                // Only 'n' is translated; "\t" yields a plain 't' and "\\" a single backslash. The
                // continue keeps an escaped backslash from starting another escape below.
                if (c == 'n')
                {
                    c = '\n';
                }
                if (c != '\0')
                {
                    AppendToLine(context, &pos, c);
                }
                continue;
            }
        }

        if (c == '\n')
        {
            break;
        }
        // A NUL stored in the buffer would cut the line short for every string function that reads
        // it later.
        if (c == '\0')
        {
            continue;
        }
        if (extended && c == '\\')
        {
            escaped = true;
            continue;
        }
        AppendToLine(context, &pos, c);
    }

    // Needs no growth check, since AppendToLine always leaves one free place after the last
    // character.
    context->readbuffer[pos] = '\0';
    return context->readbuffer;
}

void DEH_SaveLineStart(deh_context_t *context)
{
    if (context->type == DEH_INPUT_FILE)
    {
        context->saved_offset = ftell(context->stream);
        context->saved_valid = context->saved_offset >= 0;
    }
    else
    {
        context->saved_offset = static_cast<long>(context->input_buffer_pos);
        context->saved_valid = true;
    }
    context->saved_linenum = context->linenum;
    context->saved_last_was_newline = context->last_was_newline;
}

bool DEH_RestoreLineStart(deh_context_t *context)
{
    if (!context->saved_valid)
    {
        return false;
    }
    if (context->type == DEH_INPUT_FILE)
    {
        // A successful fseek also clears the stream's end-of-file state, so a last line that ran
        // into the end can be read again. On failure the line number and flag are still untouched.
        if (fseek(context->stream, context->saved_offset, SEEK_SET) != 0)
        {
            return false;
        }
    }
    else
    {
        context->input_buffer_pos = static_cast<size_t>(context->saved_offset);
    }
    context->linenum = context->saved_linenum;
    context->last_was_newline = context->saved_last_was_newline;
    return true;
}

// ---------------------------------------------------------------------------
// Queries and messages
// ---------------------------------------------------------------------------

const char *DEH_FileName(const deh_context_t *context)
{
    return context->filename;
}

bool DEH_IsFile(const deh_context_t *context)
{
    return context->type == DEH_INPUT_FILE;
}

int DEH_LineNumber(const deh_context_t *context)
{
    return context->linenum;
}

bool DEH_HadError(const deh_context_t *context)
{
    return context->had_error;
}

// "line N: message", as a lump's fault names its first instance.
static std::string LineMessage(const deh_context_t *context, const char *format, va_list args)
{
    char message[256];
    // Longer messages are cut to 255 characters. With "line ", a ten-digit number, ": " and the
    // terminator that makes 273 bytes at most, which fits error_text.
    vsnprintf(message, sizeof(message), format, args);
    return "line " + std::to_string(context->linenum) + ": " + message;
}

void DEH_Warning(deh_context_t *context, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    if (context->type == DEH_INPUT_LUMP)
    {
        W_NoteFault(context->lumpnum, DEH_FAULT_WARNING, LineMessage(context, format, args));
    }
    else
    {
        fprintf(stderr, "%s:%i: warning: ", context->filename, context->linenum);
        vfprintf(stderr, format, args);
        fprintf(stderr, "\n");
    }
    va_end(args);
}

void DEH_Error(deh_context_t *context, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    if (context->type == DEH_INPUT_LUMP)
    {
        // The text is formatted once and used twice, because args cannot be walked again after
        // vsnprintf has consumed it.
        const std::string text = LineMessage(context, format, args);
        W_NoteFault(context->lumpnum, DEH_FAULT_ERROR, text);
        // Later errors leave the text alone, so the load reports the one that came first.
        if (context->error_text[0] == '\0')
        {
            M_StringCopy(context->error_text, text.c_str(), sizeof(context->error_text));
        }
    }
    else
    {
        fprintf(stderr, "%s:%i: ", context->filename, context->linenum);
        vfprintf(stderr, format, args);
        fprintf(stderr, "\n");
    }
    va_end(args);
    // Set for each kind of source; DEH_ParseContext tests it after handling a line and stops
    // there.
    context->had_error = true;
}

void DEH_NoteNoSignature(deh_context_t *context)
{
    if (context->type == DEH_INPUT_LUMP)
    {
        W_NoteFault(context->lumpnum, DEH_FAULT_SIGNATURE, "line 1");
    }
    else
    {
        fprintf(stderr, "This is not a valid dehacked patch file!\n");
    }
}

// Stays "" for files and memory text, whose errors are printed at once. The pointer leads into the
// context, so copy the text before DEH_CloseFile.
const char *DEH_ErrorText(const deh_context_t *context)
{
    return context->error_text;
}
