// 2D drawing into the frame buffer: pictures (patch_t) with translations,
// translucency, fades and drop shadows, block copies, flat tiling, filled
// boxes and the mouse-speed overlay. Picture routines take coordinates in a
// 320x200 space (x counted in the 4:3 area) and scale them to the real frame
// buffer, which may be wider than 4:3; block, box and copy routines take real
// pixels. The frame buffer is column-major: pixel x, y at x * SCREENHEIGHT + y.
// Depends on: the video module (frame buffer and its sizes), the palette
// module (pal_color, I_PALTransMap, vid_truecolor), the lump cache, the mouse
// settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "i_video.h"

// ---- Picture format ----

// Header of a picture lump, little-endian. columnofs holds width entries:
// the byte offset, from the start of the picture, of each column's first
// post.
struct patch_t
{
    int16_t width;       // columns
    int16_t height;      // rows (only the fade drawer's fit test uses it)
    int16_t leftoffset;  // picture origin lies this far right of the left edge
    int16_t topoffset;   // and this far below the top edge
    int32_t columnofs[];
};
static_assert(sizeof(patch_t) == 8, "picture header is 8 bytes");

// One post of a column: top delta, length, a pad byte, length palette
// indexes, a pad byte. A top delta of 0xFF ends the column. Top deltas
// follow the tall-picture rule: a delta greater than the running top
// replaces it, one equal or below is added to it.
struct post_t
{
    uint8_t topdelta;
    uint8_t length;
};
using column_t = post_t;

constexpr uint8_t POST_END = 0xFF;
constexpr size_t PATCH_HEADER_SIZE = 8;

// First post of column c of a picture (c in 0..width-1).
inline const column_t *V_PatchColumn(const patch_t *patch, int c)
{
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(patch);
    int32_t offset;
    std::memcpy(&offset, bytes + PATCH_HEADER_SIZE + 4 * static_cast<size_t>(c), 4);
    return reinterpret_cast<const column_t *>(bytes + offset);
}

// ---- Drawing state ----

// Target of V_DrawPatch, V_DrawFadePatch, V_DrawShadowedPatchOptional,
// V_DrawBlock and V_CopyRect: a column-major buffer of the frame buffer's
// size. The video set-up points it at I_VideoBuffer; the display code may
// point it at a backing screen for a while.
extern pixel_t *dest_screen;

// Screen pixels per unit of the 320x200 space (16.16) and picture pixels per
// screen pixel (16.16); V_Init computes them.
extern int dx, dy, dxi, dyi;

// When set, picture index i is drawn as pal_color[dp_translation[i]].
extern const uint8_t *dp_translation;
// When non-zero, V_DrawPatch and V_DrawShadowedPatchOptional blend 50%.
extern int dp_translucent;
// Configuration: drop shadows under menu and message text.
extern int msg_text_shadows;
// Darkening factor of text shadows (out of 256); the colour set-up sets it.
extern uint8_t shadow_alpha;
// Fastest mouse speed V_DrawMouseSpeedBox has shown.
extern int max_seen_speed;
// Pictures, rectangle copies and flat fills covering at least this many
// screen pixels are drawn in bands of columns on the drawing threads
// (vid_render_threads); smaller ones stay on the calling thread, where
// handing them over would cost more than it saves.
extern int v_band_min_pixels;

// V_Init is declared in i_video.h: it computes dx, dy, dxi and dyi from
// NONWIDEWIDTH and SCREENHEIGHT and keeps them while either is 0.

// ---- Picture validation ----

// True when size bytes at data form a picture that can be drawn without
// reading outside them: the header and column-offset table fit, and every
// column's posts, pads and end byte lie inside. A negative width is refused.
bool V_ValidatePatch(const void *data, size_t size);

// Caches a lump (or the picture made from a PNG lump) with the tag and
// returns it as a picture, after V_ValidatePatch; a lump that is not a valid
// picture ends the program with a message naming it and its file. Use these
// only for the pictures a game cannot be shown without, and at start-up
// (status-bar backgrounds, the title page, sprites). A picture the data lacks
// (lump -1, or a name W_OptionalLump does not find) is V_EmptyPatch(): the
// game goes on and draws nothing in its place.
patch_t *V_CachePatchNum(int lump, int32_t tag);
patch_t *V_CachePatchName(const char *name, int32_t tag);
// As those, for every other picture (menu headings, cursors and frames, the
// pause picture, borders, glyphs, digits, full-screen pages, intermission
// and finale extras):
// a lump that is not a valid picture gives V_EmptyPatch(), as a missing one
// does, after V_WarnNotAPicture. A damaged add-on picture then never ends
// a game in progress when a menu or the pause picture first shows it.
patch_t *V_CacheOptionalPatchNum(int lump, int32_t tag);
patch_t *V_CacheOptionalPatchName(const char *name, int32_t tag);
// One warning on the error stream naming the lump and its file as not a
// valid picture that the game goes on without; once per lump and file.
void V_WarnNotAPicture(int lump);
// A 1 x 1 picture without pixels, never in the zone.
patch_t *V_EmptyPatch();
bool V_IsEmptyPatch(const patch_t *patch);

// ---- Pictures (320x200 coordinates) ----

void V_DrawPatch(int x, int y, const patch_t *patch);
// As V_DrawPatch, plus a darkened drop shadow while msg_text_shadows is on;
// posts starting in the last vid_resolution rows are not drawn.
void V_DrawShadowedPatchOptional(int x, int y, const patch_t *patch);
// The picture mirrored left to right over the area V_DrawPatch would
// cover, in plain palette colours (no translation or translucency).
void V_DrawPatchFlipped(int x, int y, const patch_t *patch);
// Blends the picture at opacity alpha (0..255; 255 and above opaque), only
// when it fits the screen whole.
void V_DrawFadePatch(int x, int y, const patch_t *patch, int alpha);
// Full-screen picture centred on the 4:3 area with its offsets cleared (in
// the picture itself); a wide screen is cleared to black first. Null or the
// empty picture gives a black screen: every full-screen page (title-loop
// and help pages, finale art, backgrounds) is cached with
// V_CacheOptionalPatchNum/Name, so one the data lacks or one that is
// damaged is black, the damaged one named once in a warning.
void V_DrawPatchFullScreen(patch_t *patch);

// ---- Picture batches ----

// Between V_StartPictureBatch and V_FinishPictureBatch, V_DrawPatch,
// V_DrawShadowedPatchOptional and V_DrawPatchFlipped keep the picture and
// its drawing state (target, translation, translucency, shadows) instead of
// drawing it, and V_FlushPictures draws all that are kept as one job on the
// drawing threads, each pixel written in the order of the calls. Every
// other drawer here flushes first, so they may be mixed freely; code that
// reads or writes the frame buffer itself must call V_FlushPictures before
// it does. A kept picture must stay in memory until it is flushed.
void V_StartPictureBatch();
void V_FlushPictures();
void V_FinishPictureBatch();

// ---- Blocks, flats and boxes (real pixels) ----

// Copies width x height pixels of source (column stride SCREENHEIGHT) to the
// top-left corner of dest_screen. Larger than the screen is fatal.
void V_DrawBlock(int width, int height, const pixel_t *source);
// Copies a rectangle of a screen-sized buffer into dest_screen, clipped;
// overlapping copies within dest_screen come out as through a temporary.
void V_CopyRect(int srcx, int srcy, const pixel_t *source, int width, int height,
                int destx, int desty);
// One rectangle of V_CopyRects: source x, y, size, target x, y.
struct v_rect_t
{
    int srcx, srcy, width, height, destx, desty;
};
// V_CopyRect of each rectangle in turn from one source, drawn as one job
// (bands of columns when large enough).
void V_CopyRects(const pixel_t *source, const v_rect_t *rects, int count);
// Bytes of a 64 x 64 flat.
inline constexpr int V_FLAT_BYTES = 64 * 64;
// Copies the flat of a lump into flat (V_FLAT_BYTES palette indexes) for the
// flat fillers below. A shorter lump is padded with index 0 after one
// warning on the error stream naming it and its file (once per lump and
// file); bytes beyond the flat are ignored.
void V_ReadFlat(int lump, uint8_t *flat);
// Tiles a 64x64 flat (4096 row-major palette indexes) into count columns
// from dest downwards, rows y0..y1-1 of the screen; each flat pixel covers
// vid_resolution x vid_resolution screen pixels.
void V_FillFlat(int y0, int y1, int count, const uint8_t *flat, pixel_t *dest);
// Fills a rectangle of I_VideoBuffer; one not inside the screen is fatal.
void V_DrawFilledBox(int x, int y, int width, int height, pixel_t colour);
// Darkens a rectangle of I_VideoBuffer, clipped to the screen, by factor
// out of 256 (an I_ShadeFactor entry). In palette mode the darkened colour
// is moved back onto the palette.
void V_ShadeRect(int x, int y, int width, int height, int factor);
// The mouse-speed test overlay in the top-right corner of I_VideoBuffer.
void V_DrawMouseSpeedBox(int speed);

// The pixel rules of the picture drawers, for drawers kept elsewhere: the
// 50% blend of a colour with the screen, and the shadow darkening of a
// screen pixel by factor (out of 256). In palette mode both results are
// moved back onto the palette.
pixel_t V_BlendHalf(pixel_t screen, pixel_t colour);
pixel_t V_Darken(pixel_t screen, unsigned factor);

// Runs fn over screen columns first .. first + columns - 1 of a job covering
// about pixels screen pixels: split into bands [lo, hi) on the drawing
// threads when it is large enough (v_band_min_pixels), else as one band on
// the calling thread. fn may run on any thread: it must write only its
// band's columns, read nothing another band writes, and never end the
// program or start another job. Returns when every band is done.
void V_ColumnBands(int first, int columns, int64_t pixels, void (*fn)(int lo, int hi, void *ctx),
                   void *ctx);

// Frame-buffer colour from 8-bit channels, alpha opaque.
pixel_t V_MakeColor(int r, int g, int b);

// ---- Rows written ----

// A drawer that keeps what it put on I_VideoBuffer from one frame to the
// next (the status bar) rewrites only what something else drew over since.
// So every writer of I_VideoBuffer except the view renderer (which stays
// inside the view window) marks how far down it wrote: bottom is one past
// the lowest screen row it may have changed. The drawers here mark their
// own; code that writes the frame buffer itself marks before it returns.
// Game thread only.
inline constexpr int64_t V_EVERY_ROW = INT64_MAX;
void V_MarkWritten(int64_t bottom);
// One past the lowest row marked since V_ForgetWritten (0 when none).
int64_t V_WrittenBottom();
void V_ForgetWritten();
// Marks the rows of a picture whose first row lies at screen row row0, and
// shadow_rows more for a drop shadow below it.
void V_MarkPatchWritten(int64_t row0, const patch_t *patch, int64_t shadow_rows);

// ---- Rows shown ----

// The presenter rebuilds the window's picture only from the frame rows that
// may have changed since it last showed the frame. Marks alone do not say
// that: the view renderer and the automap draw without marking. So a drawer
// that keeps rows of its own (the status bar) tells, in each frame it finds
// them kept, the row from which down only marking writers reach the frame.
// Game thread only.
void V_KeepRowsFrom(int64_t row);
// One past the lowest frame row that may have changed since the last call:
// V_EVERY_ROW unless a drawer kept rows since then. Starts the next count.
int64_t V_TakeChangedBottom();
