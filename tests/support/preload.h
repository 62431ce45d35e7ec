// Libraries of the build preloaded into the programs a test starts. The
// loader splits LD_PRELOAD at spaces and colons, and the build may lie
// under a path with either: each library goes in by a link in a
// temporary folder of the test's, whose path holds neither.
// Depends on: process.h (TempDir).
#pragma once

#include <string>

#include "process.h"

// The value for LD_PRELOAD that loads library (a path of the build) before
// what others (a value LD_PRELOAD already had, or empty) load; the link
// lives in folder. A folder whose path the loader would split fails the
// calling test, since the library would then not be loaded.
std::string PreloadValue(const TempDir &folder, const std::string &library, const std::string &others = "");

// "LD_PRELOAD=" and that value, for a child's environment.
std::string PreloadEntry(const TempDir &folder, const std::string &library);
