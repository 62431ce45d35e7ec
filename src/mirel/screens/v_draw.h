// Picture routines only the Mirel engine uses, beside the shared picture
// drawers of v_video.h: a picture with a drop shadow two units right and
// below (bar and heads-up numbers), a picture blended half and half with
// the screen when it fits whole, the fading message glyph with its fading
// shadow, a block of palette indexes scaled to the screen, a full-screen
// page that may be a picture or a raw block, and the quick test whether a
// lump is a picture. All draw into dest_screen in 320 x 200 coordinates.
// Depends on: the shared 2D drawer (scaling state, pixel rules, picture
// cache), the palette tables, the lump directory.
#pragma once

#include "v_video.h"

// The picture with a shadow 2 units right of and below it, darkened by
// shadow_alpha; the picture itself follows dp_translation and
// dp_translucent.
void V_DrawShadowedPatch(int x, int y, const patch_t *patch);
// The picture blended 50% with the screen, only when it lies wholly inside
// the 320 x 200 screen (offsets counted); no translation, no shadow.
void V_DrawAltTLPatch(int x, int y, const patch_t *patch);
// A message glyph at (x, 1) at opacity alpha (0..255); its shadow (while
// msg_text_shadows is on) fades with it. Below 1 nothing; above 254 the
// plain shadowed draw.
void V_DrawShadowedPatchOptionalFade(int x, const patch_t *patch, int alpha);
// A width x height block of palette indexes, row by row, each covering
// vid_resolution x vid_resolution screen pixels from (x, y), clipped.
void V_DrawScaledBlock(int x, int y, int width, int height, const uint8_t *src);
// A full-screen page (title-loop and help pages, finale pictures, the
// intermission background): a picture centred on the 4:3 area, or a raw
// block of palette indexes 200 rows high. A wide screen is cleared to black
// first; lump -1 (data without the page) is a black screen, and so is a
// lump that is neither, after one warning naming it and its file
// (V_WarnNotAPicture).
void V_DrawFullscreenRawOrPatch(int lump);
// True when V_DrawFullscreenRawOrPatch draws the lump as a picture or a
// raw block: the start-up check of a page shown at once.
bool V_IsFullscreenPage(int lump);
// 1 when the lump looks like a picture (sizes and column offsets), else 0.
// Posts are checked only when the picture is cached for drawing.
int V_IsPatchLump(int lump);
