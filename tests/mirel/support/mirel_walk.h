// Runs of a Mirel level for the save, rewind and demo tests: a scripted
// walk to drive the console player with, a per-tic checksum that adds the
// polyobjects and script states to the world checksum, and the first tic
// where two runs part.
#pragma once

#include <cstdint>
#include <vector>

#include "d_ticcmd.h"

// A walk with turns, strafes and use presses, as a function of the tic
// (turns in whole steps of 256, so short-tic demos keep them).
ticcmd_t MirelWalkCommand(int tic);

// MirelWorldChecksum with every polyobject's angle and place and every
// script's state. Thinkers other than map objects count through their
// effect, since a load puts them after the map objects.
uint64_t MirelHubChecksum();

// The first tic where two checksum runs part, -1 when they agree.
long FirstChecksumDifference(const std::vector<uint64_t> &a, const std::vector<uint64_t> &b);
