// The Mirel sample IWAD's parts: one function per group of lumps, each
// adding its lumps to the WAD being written. Pictures are drawn with the
// sample IWAD's drawing kit (tools/sample/sample.h).
#pragma once

#include <string>
#include <vector>

#include "sample.h"

struct mirel_plan_t;

// Text lumps: map information, sound names, sound sequences, cluster texts.
std::string MirelMapInfo();
std::string MirelSndInfo();
std::string MirelSndSeq();
void AddClusterTexts(WadWriter &wad);

// The colour tables: PLAYPAL, COLORMAP and the fog table FOGMAP.
void AddMirelColours(WadWriter &wad, const std::string &palette);
// The title page.
void AddMirelPages(WadWriter &wad);
// Credit page, advisory note, pause sign and the action banners.
void AddMirelGamePictures(WadWriter &wad);
// Wall patches and textures, and flats.
void AddMirelTextures(WadWriter &wad);
// The renderer's other lumps: the player colour tables, the view border's
// flat (to put among the flats) and pictures.
void AddMirelTranslations(WadWriter &wad);
void AddMirelBorderFlat(WadWriter &wad);
// mirel_sprites.cpp: drawn pictures of every sprite frame the states show;
// and the first frame of a thing's sprite (an artifact lying on the floor)
// drawn to fit a size x size picture, centred, for the status bar.
void AddMirelSprites(WadWriter &wad);
std::string MirelThingIcon(const std::string &sprite, int size);
void AddMirelBorder(WadWriter &wad);
// The sound effects SNDINFO names.
void AddMirelSounds(WadWriter &wad);
// mirel_music.cpp: the songs SNDINFO and the screens name, and the
// distance-volume curve SNDCURVE.
void AddMirelMusic(WadWriter &wad);
std::string MirelSoundCurve();
// The menu fonts and pictures, and the flat behind the binding-reset prompts
// (among the flats).
void AddMirelMenus(WadWriter &wad);
void AddMirelMenuFlat(WadWriter &wad);
// MAP01 and MAP02 (a hub of two maps) and MAP03, with their scripts.
void AddMirelMaps(WadWriter &wad);
// mirel_starts.cpp: the starts of players 1 to 8 of start group group, two
// abreast in rows from (x, y), dx and dy apart; and eight deathmatch starts
// in two rows of four from (x, y), dx and dy apart.
void AddMirelStarts(mirel_plan_t &plan, int group, int x, int y, int angle, int dx = 48, int dy = 48);
void AddMirelDeathmatchStarts(mirel_plan_t &plan, int x, int y, int dx, int dy);
// mirel_pickups.cpp: a row of pickup items eastward from (x, y).
void AddMirelPickups(mirel_plan_t &plan, int x, int y);
// The script sources of the maps (also for tests of the assembler).
std::string MirelMapScript(int map);
// MAP04, the map of movers, lights and a teleporter, and its script.
void AddMirelWorksMap(WadWriter &wad);
std::string MirelWorksScript();
// MAP05, the den where the monster kinds wait.
void AddMirelDenMap(WadWriter &wad);
// MAP06: every class's weapons, mana and every usable artifact to pick up.
void AddMirelArsenalMap(WadWriter &wad);

// The animated portal wall's patches (among the patches), the water flats
// X_005 and X_006 (among the flats) and the ANIMDEFS text that cycles the
// textures MGLOW1 and MGLOW2 and the water.
void AddMirelAnimPatches(WadWriter &wad);
void AddMirelAnimFlats(WadWriter &wad);
std::string MirelAnimDefs();

// mirel_switches.cpp: the patches of the switch walls that the game's switch
// list names besides SW_1_UP/SW_1_DN (among the patches), and their textures
// added to the PNAMES names and TEXTURE1 entries.
void AddMirelSwitchPatches(WadWriter &wad);
void AddMirelSwitchTextures(std::vector<std::string> &pnames, std::vector<wad_texture_t> &textures);

// mirel_demos.cpp: the title-loop demos DEMO1 .. DEMO3 the engine recorded.
void AddMirelDemos(WadWriter &wad);

// The screens' pictures and texts: the start-up picture.
void AddMirelScreens(WadWriter &wad);
// The status bar's pictures: frame, panels, number fonts, icons, gems.
void AddMirelStatusBar(WadWriter &wad);
