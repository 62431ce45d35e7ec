// Font-A text of the Mirel screens (automap clock and level name,
// intermission tally and hub text, finale texts): the glyphs are the lumps
// after "FONTA_S" (yellow: after "FONTAY_S"), one per character from '!'.
// The font covers '!' to '['; any other character advances 5 units, so no
// text can reach lumps that are not glyphs.
// Depends on: the lump directory, the picture cache and drawer.
#pragma once

#include "v_video.h"

// Glyph lump of code c in the font based at base (the lump of '!'), or -1
// when the font has no glyph for it.
int HU_FontAGlyph(int base, int c);
// The lump of '!' of font A and of the yellow font A; -1 (blank text) when
// the data lacks the font's start lump.
int HU_FontABase();
int HU_FontAYellowBase();

// Width in 320 x 200 units of text drawn by HU_DrawTextA: each glyph its
// width less one, any other character 5.
int HU_TextAWidth(int base, const char *text);
// Draws text from (x, y) with V_DrawShadowedPatchOptional; lower case is
// drawn as capitals; each glyph advances by its width less one, any other
// character by 5. Returns the x after the text.
int HU_DrawTextA(int base, const char *text, int x, int y);

// Types out the first count characters of text from (x0, y) as the hub and
// finale texts do: a newline returns to x0 and moves down 9; other control
// characters are skipped; lower case becomes capitals; a space or a
// character without a glyph advances 5; a glyph advances its full width.
// The text stops at its end, or at the first glyph that would pass the
// screen's right edge.
void HU_TypeText(int base, const char *text, int count, int x0, int y);
