// Helpers of the Mirel tests: the engine run as a child process in a folder
// of its own, the Mirel sample IWAD's lumps as a starting point for
// fixtures, and loading a fixture WAD into this process's lump directory.
#pragma once

#include <string>
#include <vector>

#include "process.h"
#include "wad_writer.h"

// Runs marl-mirel (with "-nogui" first) in dir until it ends by itself or,
// once it has printed until (empty: from its start), until a terminate
// signal makes it quit. Something the engine does in its main loop needs
// its line as until: a quit request that comes first is handled first. An
// engine that runs its first tic without printing until fails the test at
// once.
process_result_t RunMirel(const TempDir &dir, const std::vector<std::string> &args,
                          const std::string &until = "");

// The configuration file the engine writes in dir.
std::string MirelConfigPath(const TempDir &dir);

// The Mirel sample IWAD's lumps without those named in drop, with the
// lumps of replace put in place of the sample's lumps of the same name.
WadWriter MirelSample(const std::vector<std::string> &drop = {},
                      const std::vector<WadWriter::lump_t> &replace = {});

// Makes wad the only file of the lump directory (written to path first).
// Zone memory is started on first use. Output is swallowed.
void LoadMirelWad(const WadWriter &wad, const std::string &path);

// Position of what in text from from, failing the test when it is missing.
size_t FindText(const std::string &text, const std::string &what, size_t from = 0);

// A regular expression that matches text literally (for death tests).
std::string Literal(const std::string &text);
