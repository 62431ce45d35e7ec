// Replacing the engine's command line in tests.

#include "test_args.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "m_argv.h"

void SetArgs(const std::vector<std::string> &args)
{
    // Tests replace command lines freely, and the response-file code shares
    // their strings, so none is freed: each (the one replaced here, which
    // the engine may have built) stays reachable from this list and is no
    // leak. The list is never destroyed, as the leak check runs after
    // static destructors.
    static auto *made = new std::vector<char **>;
    if (myargv != nullptr)
    {
        made->push_back(myargv);
    }
    myargc = static_cast<int>(args.size());
    myargv = static_cast<char **>(calloc(args.size() + 1, sizeof(char *)));
    for (size_t i = 0; i < args.size(); ++i)
    {
        myargv[i] = strdup(args[i].c_str());
    }
    made->push_back(myargv);
}
