// Where the working folder lies in the machine's /tmp (see tmp_entry.h).

#include "tmp_entry.h"

#include <filesystem>
#include <system_error>

// Resolves symbolic links in both paths, then walks them component by component; what follows the
// shared /tmp prefix is the entry.
std::string WorkingEntryInTmp()
{
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::canonical(std::filesystem::current_path(ec), ec);
    const std::filesystem::path tmp = std::filesystem::canonical("/tmp", ec);
    if (ec)
    {
        return "";
    }
    auto c = cwd.begin();
    for (auto t = tmp.begin(); t != tmp.end(); ++t, ++c)
    {
        // A working folder of "/" runs out before /tmp does, so the end is tested before c is
        // read.
        if (c == cwd.end() || *c != *t)
        {
            return "";
        }
    }
    // /tmp/build/x gives "build"; /tmp itself has no component left and gives empty.
    return c == cwd.end() ? "" : c->string();
}
