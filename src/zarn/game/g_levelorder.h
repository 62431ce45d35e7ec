// Level order: which map follows which in play order, secret levels
// included, for the data set and executable being played. The level keys
// step through it and the level-warp cheat names the next map from it.
// Depends on: the game identification (mode, mission, version, add-on
// episodes), the lump directory (whether the data has a MAP31).
#pragma once

// The map that follows episode e map m (episode games: 10 x episode + map;
// the commercial game: the map number). 0 when the map lies outside the
// tables (episodes 1..6 with maps 1..9; maps 1..33).
int G_NextLevel(int episode, int map);
// The first map, in table order, that leads to episode e map m, packed the
// same way; 0 when none does.
int G_PreviousLevel(int episode, int map);
