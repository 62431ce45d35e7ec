// Where the working folder lies in the machine's /tmp: the check of /tmp
// binds that entry into a run's own /tmp, and its tests leave it out.
#pragma once

#include <string>

// The top entry of the machine's /tmp that holds the working folder (a
// checkout or build made in /tmp), or empty when it lies elsewhere.
std::string WorkingEntryInTmp();
