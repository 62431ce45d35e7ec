// Patch string replacement: the table of texts replaced by patches, the
// lookup every replaceable text passes through, and printf-style output
// whose format may be replaced only by one that reads the caller's
// arguments the same way.
#pragma once

#include <cstddef>
#include <cstdio>

// The registered replacement of text, or text itself (the same pointer) when
// it has none. Comparison is exact.
const char *DEH_String(const char *text);
inline char *DEH_String(char *text)
{
    return const_cast<char *>(DEH_String(static_cast<const char *>(text)));
}

// Registers new_text as the replacement of old_text, or replaces an earlier
// replacement. Both are copied; a game never removes an entry.
void DEH_AddStringReplacement(const char *old_text, const char *new_text);
// Drops every replacement: each text is itself again, as before any patch
// was read (for the tests, which read many patches in one process).
void DEH_ClearStringReplacements();

// Output through the replacement of format, used only when its conversions
// take the caller's arguments in the same order and kinds (trailing ones may
// be dropped); otherwise a warning is printed and format itself is used.
void DEH_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));
void DEH_fprintf(FILE *stream, const char *format, ...) __attribute__((format(printf, 2, 3)));
// The buffer is always terminated (for size above 0).
void DEH_snprintf(char *buffer, size_t size, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
