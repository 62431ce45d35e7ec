// Merging of add-on WAD files into the main data's flat and sprite
// sections, so that the renderer, which looks for flats and sprite frames
// only between their section markers, sees the add-on's versions.
#pragma once

// Adds the file and weaves its flats and sprite frames into the sections
// of the lumps before it, replacing the flats and frames it redefines; its
// other lumps follow the main data. Quiet when the file cannot be opened.
void W_MergeFile(const char *path);

// Loads the file and lets the main data's flat and/or sprite lumps read the
// file's lumps of the same names; the file's own entries are then dropped
// from the directory (the file stays open).
void W_NWTMergeSections(const char *path, bool flats, bool sprites);

// Loads the file, hides the main data's sprite lumps that the file also
// holds (their names are cleared), then drops the file again.
void W_NWTMaskSprites(const char *path);
