// Patch-file parser core: the section table, the parse loop with its
// signature check, section headers, blank-line and comment rules and line
// re-reading, the load entry points, field mapping and the patch digest.
// Depends on: patch input and strings, command line, directory globbing,
// WAD lookups, string helpers, fatal errors, SHA-1.

#include "deh_main.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "i_glob.h"
#include "i_system.h"
#include "m_argv.h"
#include "m_misc.h"
#include "w_faults.h"
#include "w_wad.h"

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------

int deh_allow_long_strings = 1;
int deh_allow_long_cheats = 1;
// While 0, GetSectionByName does not find "[STRINGS]", so its lines are not read with escapes
// either.
int deh_allow_extended_strings = 1;
int deh_apply_cheats = 1;
bool deh_initialized = false;
// Paths of the patch files opened so far, ended by a null entry; null until the first one is
// recorded.
char **deh_filenames = nullptr;

// Section tables end with a null pointer, which is the stop condition of each loop over them.
static const deh_section_t *const default_sections[] = {&deh_section_text, nullptr};
static const deh_section_t *const *deh_section_types = default_sections;

static constexpr const char *deh_signatures[] = {
    "Patch File for DeHackEd v2.3",
    "Patch File for DeHackEd v3.0",
};

// Longest first word of a line that is looked up as a section name.
static constexpr int MAX_SECTION_NAME = 19;

// ---------------------------------------------------------------------------
// Sections
// ---------------------------------------------------------------------------

void DEH_SetSections(const deh_section_t *const *sections)
{
    // Passing null goes back to the default table. Clearing deh_initialized makes the next load
    // run DEH_Init, so the init handlers of the new sections are called before any of them parses
    // a line.
    deh_section_types = sections != nullptr ? sections : default_sections;
    deh_initialized = false;
}

void DEH_Init()
{
    if (M_ParmExists("-nocheats"))
    {
        deh_apply_cheats = 0;
    }
    for (int i = 0; deh_section_types[i] != nullptr; ++i)
    {
        // The handlers of a section are optional; a null one is skipped here and at the other
        // places that call them.
        if (deh_section_types[i]->init != nullptr)
        {
            deh_section_types[i]->init();
        }
    }
    deh_initialized = true;
}

// Accepts null because the parse loop asks about the current section even when it is between
// sections.
static bool IsStringsSection(const deh_section_t *section)
{
    return section != nullptr && strcasecmp(section->name, "[STRINGS]") == 0;
}

static const deh_section_t *GetSectionByName(const char *name)
{
    // "[STRINGS]" exists only while extended strings are allowed.
    if (!deh_allow_extended_strings && strcasecmp(name, "[STRINGS]") == 0)
    {
        return nullptr;
    }
    for (int i = 0; deh_section_types[i] != nullptr; ++i)
    {
        if (strcasecmp(deh_section_types[i]->name, name) == 0)
        {
            return deh_section_types[i];
        }
    }
    return nullptr;
}

// Feeds one running SHA-1 through the sections in table order, so reordering the table changes the
// digest even when the data is the same. Sections without a hash handler add nothing.
void DEH_Checksum(sha1_digest_t digest)
{
    sha1_context_t context;
    SHA1_Init(&context);
    for (int i = 0; deh_section_types[i] != nullptr; ++i)
    {
        if (deh_section_types[i]->sha1_hash != nullptr)
        {
            deh_section_types[i]->sha1_hash(&context);
        }
    }
    SHA1_Final(digest, &context);
}

// ---------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------

static bool IsBlank(char c)
{
    // The cast matters for bytes above 127: where char is signed they would be negative, which
    // isspace does not allow.
    return isspace(static_cast<unsigned char>(c)) != 0;
}

static char *SkipBlanks(char *text)
{
    while (IsBlank(*text))
    {
        ++text;
    }
    return text;
}

// Trims in place: trailing blanks are overwritten with terminators and the result points into
// text. For "  ab " it returns the address of 'a' with "ab" left, so the result must not be freed
// in place of the original pointer.
char *CleanString(char *text)
{
    text = SkipBlanks(text);
    size_t length = strlen(text);
    while (length > 0 && IsBlank(text[length - 1]))
    {
        text[--length] = '\0';
    }
    return text;
}

// True for the empty string too, which is how an empty line comes to end a section.
static bool IsWhitespace(const char *text)
{
    for (; *text != '\0'; ++text)
    {
        if (!IsBlank(*text))
        {
            return false;
        }
    }
    return true;
}

static bool CheckSignatures(const char *line)
{
    for (const char *signature : deh_signatures)
    {
        // The match is exact, including case and trailing blanks. A CR LF ending does no harm, as
        // the reader has already folded it into the newline it drops.
        if (strcmp(line, signature) == 0)
        {
            return true;
        }
    }
    return false;
}

// Markers can only switch a permission on, and one comment may hold several. The flags are global,
// so a permission outlasts the patch that asked for it until something clears it, as
// DEH_LoadMemory does.
static void ParseComment(const char *line)
{
    if (strstr(line, "*allow-long-strings*") != nullptr)
    {
        deh_allow_long_strings = 1;
    }
    if (strstr(line, "*allow-long-cheats*") != nullptr)
    {
        deh_allow_long_cheats = 1;
    }
    if (strstr(line, "*allow-extended-strings*") != nullptr)
    {
        deh_allow_extended_strings = 1;
    }
}

// The first word of line, at most MAX_SECTION_NAME characters.
static void FirstWord(const char *line, char *word)
{
    const char *p = line;
    while (IsBlank(*p))
    {
        ++p;
    }
    int length = 0;
    // A longer word is cut at 19 characters, which with the terminator exactly fills the caller's
    // 20-byte buffer.
    while (*p != '\0' && !IsBlank(*p) && length < MAX_SECTION_NAME)
    {
        word[length++] = *p++;
    }
    word[length] = '\0';
}

// Reads line by line with current_section as the state: null means a header is expected, otherwise
// lines go to that section's parser. prev_section remembers a bracketed section closed by blank
// lines, and tag is the value its start handler returned.
void DEH_ParseContext(deh_context_t *context)
{
    const deh_section_t *current_section = nullptr;
    const deh_section_t *prev_section = nullptr;
    void *tag = nullptr;

    DEH_SaveLineStart(context);
    char *line = DEH_ReadLine(context, false);
    if (line == nullptr || !CheckSignatures(line))
    {
        DEH_NoteNoSignature(context);
        // Without a signature the first line is content.
        if (line != nullptr)
        {
            DEH_RestoreLineStart(context);
        }
    }

    for (;;)
    {
        DEH_SaveLineStart(context);
        // The reading mode is chosen before the line is seen. Right after a blank line no section
        // is current, so a "[STRINGS]" line is first read without escapes and may have to be read
        // again.
        line = DEH_ReadLine(context, IsStringsSection(current_section));
        if (line == nullptr)
        {
            return;
        }

        if (IsWhitespace(line))
        {
            if (current_section != nullptr)
            {
                // The section is closed on the first blank line only; further blank lines find
                // current_section null and leave prev_section as it is.
                if (current_section->end != nullptr)
                {
                    current_section->end(context, tag);
                }
                // A bracketed section may go on after blank lines.
                prev_section = current_section->name[0] == '[' ? current_section : nullptr;
                current_section = nullptr;
            }
        }
        else if (*SkipBlanks(line) == '#')
        {
            // Comments are caught before the section test, so a line starting with '#' does not
            // reach a section's line parser from here.
            ParseComment(line);
        }
        else if (current_section != nullptr)
        {
            if (current_section->line_parser != nullptr)
            {
                current_section->line_parser(context, SkipBlanks(line), tag);
            }
        }
        else
        {
            char section_name[MAX_SECTION_NAME + 1];
            FirstWord(line, section_name);
            current_section = GetSectionByName(section_name);

            if (current_section != nullptr)
            {
                // The tag is replaced only when a header is recognised. An unknown first word
                // leaves the old one in place, which the resumed bracketed section below depends
                // on.
                tag = current_section->start != nullptr
                          ? current_section->start(context, SkipBlanks(line))
                          : nullptr;
            }
            else if (prev_section != nullptr)
            {
                // Not a header: the line belongs to the bracketed section
                // that the blank lines interrupted, which reads it again
                // with its last tag.
                if (DEH_RestoreLineStart(context))
                {
                    // Nothing is parsed yet: the next turn of the loop reads the same line again,
                    // now in extended mode if the section is "[STRINGS]", so its escapes and
                    // continuations take effect.
                    current_section = prev_section;
                }
                else
                {
                    // The line cannot be read again; pass it on directly.
                    current_section = prev_section;
                    if (current_section->line_parser != nullptr)
                    {
                        current_section->line_parser(context, SkipBlanks(line), tag);
                    }
                }
                // The interrupted section is current again, and the next blank line that closes it
                // will set this anew.
                prev_section = nullptr;
            }
        }

        // Tested once the line has been handled, so an error raised by any section handler stops
        // the patch before another line is read.
        if (DEH_HadError(context))
        {
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

static void RecordFileName(const char *path)
{
    size_t count = 0;
    if (deh_filenames != nullptr)
    {
        while (deh_filenames[count] != nullptr)
        {
            ++count;
        }
    }
    // Two extra slots hold the new name and the closing null: with 2 names recorded, room for 4
    // pointers is requested. I_Realloc also serves the first call, when the array is still null.
    deh_filenames =
        static_cast<char **>(I_Realloc(deh_filenames, (count + 2) * sizeof(*deh_filenames)));
    deh_filenames[count] = M_StringDuplicate(path);
    deh_filenames[count + 1] = nullptr;
}

int DEH_LoadFile(const char *path)
{
    if (!deh_initialized)
    {
        DEH_Init();
    }

    DEH_printf(" loading %s\n", path);

    const char *why = nullptr;
    deh_context_t *context = DEH_OpenFile(path, &why);
    if (context == nullptr)
    {
        // errno must still be the one left by the failed open, so no other call belongs between
        // DEH_OpenFile and this test. Anything but a plainly absent file is reported with its
        // reason.
        if (errno == ENOENT && !M_NameTaken(path))
        {
            fprintf(stderr, "DEH_LoadFile: Unable to open %s\n", path);
        }
        else
        {
            fprintf(stderr, "DEH_LoadFile: Unable to open %s: %s\n", path, why);
        }
        return 0;
    }

    // Recorded only after the file has opened, so names that failed to open do not enter the list.
    RecordFileName(path);
    DEH_ParseContext(context);
    // Has to be read before DEH_CloseFile, which frees the context holding the flag.
    bool had_error = DEH_HadError(context);
    DEH_CloseFile(context);

    if (had_error)
    {
        I_Error("Error parsing dehacked file");
    }
    return 1;
}

int DEH_LoadLump(int lumpnum, int allow_errors)
{
    if (!deh_initialized)
    {
        DEH_Init();
    }

    deh_context_t *context = DEH_OpenLump(lumpnum);
    // Must come before parsing, so that the report at the end covers this lump alone.
    W_ForgetFaults();
    DEH_ParseContext(context);
    const bool had_error = DEH_HadError(context);
    // A std::string copy is needed because the text lives in the context, which is freed on the
    // next line.
    const std::string error = DEH_ErrorText(context);
    DEH_CloseFile(context);

    // What is wrong with the lump, in one line naming it and its file.
    if (had_error && !allow_errors)
    {
        W_ForgetFaults();
        I_Error("Error parsing dehacked lump: %s, %s", W_LumpLabel(lumpnum).c_str(), error.c_str());
    }
    // With allow_errors set, a faulty lump gets this far: its error is reported with the warnings,
    // the lines before it stay applied, and the result is still 1.
    W_ReportFaults("DEH_LoadLump");
    return 1;
}

int DEH_LoadLumpByName(const char *name, int allow_errors)
{
    int lumpnum = W_CheckNumForName(name);
    if (lumpnum < 0)
    {
        fprintf(stderr, "DEH_LoadLumpByName: '%s' lump not found\n", name);
        return 0;
    }
    return DEH_LoadLump(lumpnum, allow_errors);
}

int DEH_LoadLumpByName(int allow_errors)
{
    return DEH_LoadLumpByName("DEHACKED", allow_errors);
}

int DEH_LoadMemory(const void *bytes, size_t length, const char *name)
{
    if (!deh_initialized)
    {
        DEH_Init();
    }

    // A built-in patch is held to the classic limits unless it asks.
    deh_allow_long_strings = 0;
    // These are cleared before parsing so that a marker comment inside the patch can switch them
    // on again through ParseComment. They keep whatever values the patch leaves.
    deh_allow_long_cheats = 0;
    deh_allow_extended_strings = 0;

    DEH_printf("  loading %s (embedded)\n", name);

    deh_context_t *context = DEH_OpenMemory(bytes, length, name);
    DEH_ParseContext(context);
    bool had_error = DEH_HadError(context);
    DEH_CloseFile(context);

    if (had_error)
    {
        I_Error("Error parsing embedded dehacked patch %s", name);
    }
    return 1;
}

void DEH_AutoLoadPatches(const char *folder)
{
    glob_t *glob = I_StartMultiGlob(folder, GLOB_FLAG_NOCASE | GLOB_FLAG_SORTED, "*.deh",
                                    "*.bex", "*.hhe", "*.seh", nullptr);
    for (;;)
    {
        const char *path = I_NextGlob(glob);
        if (path == nullptr)
        {
            break;
        }
        printf("  [autoload]");
        // The result is ignored, so a patch that cannot be opened is passed over and the next one
        // is tried. A parse error still ends the program inside DEH_LoadFile.
        DEH_LoadFile(path);
    }
    I_EndGlob(glob);
}

// ---------------------------------------------------------------------------
// Field mapping
// ---------------------------------------------------------------------------

bool DEH_SetMapping(deh_context_t *context, const deh_mapping_t *mapping, void *record,
                    const char *key, int value)
{
    // Two limits end the search: a null name closes a short table, and the entry count closes a
    // full one that has no room for a null.
    for (int i = 0; i < DEH_MAX_MAPPING_ENTRIES && mapping->entries[i].name != nullptr; ++i)
    {
        const deh_mapping_entry_t &entry = mapping->entries[i];
        if (strcasecmp(entry.name, key) != 0)
        {
            continue;
        }
        // A null location marks a field name that is known but has nowhere to go; it only warns,
        // so the patch goes on.
        if (entry.location == nullptr)
        {
            DEH_Warning(context, "Field '%s' is unsupported", key);
            return false;
        }
        if (entry.is_string)
        {
            DEH_Error(context, "Tried to set '%s' as integer (BUG)", key);
            return false;
        }

        // The mapping describes fields by their addresses inside a model record at base. A field
        // lying 12 bytes past base is therefore written 12 bytes into record, whichever record of
        // that type is passed.
        ptrdiff_t offset =
            static_cast<const char *>(entry.location) - static_cast<const char *>(mapping->base);
        char *field = static_cast<char *>(record) + offset;
        switch (entry.size)
        {
            case 1:
            {
                // Values are reduced to the field's width without a message: 300 is stored as 44,
                // and -1 as 255.
                auto v = static_cast<uint8_t>(value);
                memcpy(field, &v, 1);
                return true;
            }
            case 2:
            {
                auto v = static_cast<uint16_t>(value);
                memcpy(field, &v, 2);
                return true;
            }
            case 4:
            {
                // The bit pattern is kept, so -1 reads back as -1 from a signed field. Using
                // memcpy lets one routine write signed, unsigned and enum fields alike.
                auto v = static_cast<uint32_t>(value);
                memcpy(field, &v, 4);
                return true;
            }
            default:
                DEH_Error(context, "Unknown field type for '%s' (BUG)", key);
                return false;
        }
    }

    DEH_Warning(context, "Field named '%s' not found", key);
    return false;
}
