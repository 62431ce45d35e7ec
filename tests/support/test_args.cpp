// Replacing the engine's command line in tests.

#include "test_args.h"

#include <cstdlib>
#include <cstring>

#include "m_argv.h"

void SetArgs(const std::vector<std::string> &args)
{
    myargc = static_cast<int>(args.size());
    myargv = static_cast<char **>(calloc(args.size() + 1, sizeof(char *)));
    for (size_t i = 0; i < args.size(); ++i)
    {
        myargv[i] = strdup(args[i].c_str());
    }
}
