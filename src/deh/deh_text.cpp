// The Text section of patch files: a header "Text <old length> <new length>"
// followed straight away by the two texts, counted in characters (newlines
// included, CR LF as one), registered as a string replacement.
// Depends on: patch input, patch strings, zone memory.

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "deh_main.h"
#include "z_zone.h"

int bex_notext = 0;

// The classic program kept texts in 4-byte aligned storage, so a
// replacement may use the padding after the old text but not more.
static int64_t TextMaxLength(int64_t old_length)
{
    return (old_length / 4 + 1) * 4 - 1;
}

// Reads length characters into a new zone string. The string grows as
// characters arrive, so a length that the input cannot supply never sizes
// an allocation; false (and nothing kept) when the input ends first.
static bool ReadText(deh_context_t *context, int length, char **result)
{
    size_t capacity = 64;
    size_t count = 0;
    auto *text = static_cast<char *>(Z_Malloc(capacity, PU_STATIC, nullptr));

    for (int i = 0; i < length; ++i)
    {
        int c = DEH_GetChar(context);
        if (c < 0)
        {
            Z_Free(text);
            return false;
        }
        if (count + 1 >= capacity)
        {
            auto *grown = static_cast<char *>(Z_Malloc(capacity * 2, PU_STATIC, nullptr));
            memcpy(grown, text, count);
            Z_Free(text);
            text = grown;
            capacity *= 2;
        }
        text[count++] = static_cast<char>(c);
    }
    text[count] = '\0';
    *result = text;
    return true;
}

static void *DEH_TextStart(deh_context_t *context, char *line)
{
    int from_len = 0;
    int to_len = 0;
    if (sscanf(line, "Text %i %i", &from_len, &to_len) != 2)
    {
        DEH_Warning(context, "Parse error on section start");
        return nullptr;
    }
    if (from_len < 0 || to_len < 0)
    {
        DEH_Error(context, "Invalid text lengths %i and %i", from_len, to_len);
        return nullptr;
    }
    if (!deh_allow_long_strings && to_len > TextMaxLength(from_len))
    {
        DEH_Error(context, "Replacement string is longer than the maximum possible in zarn.exe");
        return nullptr;
    }

    char *from_text = nullptr;
    char *to_text = nullptr;
    if (!ReadText(context, from_len, &from_text))
    {
        DEH_Error(context, "Text section ends before its %i + %i characters", from_len, to_len);
        return nullptr;
    }
    if (!ReadText(context, to_len, &to_text))
    {
        Z_Free(from_text);
        DEH_Error(context, "Text section ends before its %i + %i characters", from_len, to_len);
        return nullptr;
    }

    if (!bex_notext)
    {
        DEH_AddStringReplacement(from_text, to_text);
    }
    Z_Free(from_text);
    Z_Free(to_text);
    return nullptr;
}

// The rest of the section, up to its blank line, carries nothing.
static void DEH_TextParseLine(deh_context_t *, char *, void *)
{
}

const deh_section_t deh_section_text = {
    "Text", nullptr, DEH_TextStart, DEH_TextParseLine, nullptr, nullptr,
};
