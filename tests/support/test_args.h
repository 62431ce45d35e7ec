// Replacing the engine's command line in tests.
#pragma once

#include <string>
#include <vector>

// Sets myargc/myargv to heap copies of args (argument 0 first), laid out as
// the program entry leaves them, so that code which frees or replaces
// arguments (response files) works on them too.
void SetArgs(const std::vector<std::string> &args);
