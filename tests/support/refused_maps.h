// What the tests of maps refused during play share in both engines: the
// child reports what the screen says and the world it plays, tic by tic;
// the parent reads them back, checks that the screen says what the error
// stream said (each file by its base name), and compares the world of a
// game that met a refusal with that of one that never tried.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// ---- Child side ----

// Prints the words a prompt shows (its lines joined by spaces) as a line
// "on screen: <what>: <words>" for the parent.
void ReportOnScreen(const std::string &what, const std::string &words);
// Prints "world <map> <leveltime> <sum>" for the parent.
void ReportWorld(int map, int leveltime, uint64_t sum);
// Damages map in the add-on at path in place (WriteMapsAddOn's layout:
// the same maps, the listed ones damaged), as a file changed under the
// game, and drops what the lump cache holds of that file, so that the
// next load of the map reads it anew.
void DamageAddOnInPlace(const std::string &sample, const std::string &path, const std::vector<std::string> &maps,
                        const std::vector<std::string> &damaged);

// ---- Parent side ----

// The words of every "on screen" report, by what, in order.
std::vector<std::pair<std::string, std::string>> ScreenReports(const std::string &out);
// The refusals on the error stream: from "P_LoadSideDefs" to the closing
// parenthesis after the add-on's path, once per line that holds one.
std::vector<std::string> TerminalRefusals(const std::string &err, const std::string &addon);
// Checks (gtest) that the screen's words hold the refusal of the error
// stream with the add-on named by its base name alone (letter case aside:
// a font may have capitals only), and never its folder.
void ExpectScreenSaysRefusal(const std::string &words, const std::string &refusal, const std::string &addon);
// The world reports by (map, level time); a level time reported twice with
// two sums (a game put back other than it was) is a test failure.
std::map<std::pair<int, int>, uint64_t> WorldReports(const std::string &out);
// Checks (gtest) that two runs' world reports agree at every level time
// of both, and that both reached the same level times.
void ExpectSameWorlds(const std::map<std::pair<int, int>, uint64_t> &tried,
                      const std::map<std::pair<int, int>, uint64_t> &never);
