// Screenshots: the picture on screen saved as a numbered PNG or JPEG file in
// the screenshot folder. A regular shot reads back what the window shows; a
// clean shot (no status bar, messages, menus or weapon) draws the frame that
// was uploaded but not presented into an off-screen target and reads that.
// Names are numbered from 0 and never replace an existing file; the picture
// is written to a temporary file that is renamed into place when complete.
// Depends on: the video module (renderer, frame texture, screen size), the
// configuration (screenshotdir), zlib (PNG) and stb_image_write (JPEG).
#pragma once

#include <cstdint>

// ---- Configuration ----

// "jpg" (any letter case) selects JPEG, every other value PNG.
extern char *screenshots_format;
extern int screenshots_png_compression;  // zlib level, limited to 0..9
extern int screenshots_jpg_quality;      // limited to 1..100

// One-shot routine the display runs after the next frame (then clears it);
// while one is pending the window may not show the last frame, so a regular
// screenshot draws the frame again before reading it.
extern void (*post_rendering_hook)();

// Saves the picture on screen as screenshotdir + "ZARN%02i.png" (or ".jpg";
// "MIREL%02i" in the Mirel engine) with the first free number 0..9999.
// Returns true when the file was written. Nothing here is fatal: a folder
// that cannot be written, all names taken, an encoder or write failure each
// print a warning on stderr and leave no file behind.
bool V_ScreenShot();

// The picture the renderer shows (letterboxed to the picture's shape when
// aspect correction is on) as a new malloc'd buffer of width x height
// pixels, bytes R, G, B, A, rows top to bottom. Leaves *pixels null when it
// cannot be read.
void I_RenderReadPixels(uint8_t **pixels, int *width, int *height);

// The JPEG encoder's output routine: writes size bytes to the FILE context.
void stbi_write_fwrite_callback(void *context, void *data, int size);
