// UTF-8 text and the code page of the text screen: decoding one character,
// counting characters, and the table from code-page bytes to Unicode.
// Depends on: nothing.
#pragma once

#include <cstdint>

// Unicode code point of each code-page byte (code page 437, with its
// graphic characters for 1 to 31 and 127).
extern const uint16_t code_page_to_unicode[256];

// Decodes one character of 1 to 4 bytes and moves *cursor past it. A byte
// that cannot lead a character, or a lead byte without the continuation
// bytes (0x80-0xBF) it announces, gives 0 and leaves *cursor where it was;
// so does the terminating NUL, which is not passed. Overlong forms are
// taken as they come.
unsigned int TXT_DecodeUTF8(const char **cursor);
// Number of characters up to the terminator or the first invalid sequence.
unsigned int TXT_UTF8_Strlen(const char *text);
// The code-page byte of a code point, or -1 when the code page lacks it.
int TXT_CodePageByte(unsigned int code_point);
