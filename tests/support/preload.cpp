// Links that let LD_PRELOAD take a library of the build wherever the build lies.
// Depends on: POSIX symlink, GoogleTest.

#include "preload.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

std::string PreloadValue(const TempDir &folder, const std::string &library, const std::string &others)
{
    const char *slash = strrchr(library.c_str(), '/');
    const std::string link = folder.file(slash != nullptr ? slash + 1 : library.c_str());
    if (symlink(library.c_str(), link.c_str()) != 0 && errno != EEXIST)
    {
        ADD_FAILURE() << "cannot link " << link << " to " << library << ": " << strerror(errno);
    }
    EXPECT_EQ(link.find_first_of(" :"), std::string::npos)
        << "the temporary folder's path holds a space or a colon, which LD_PRELOAD cannot take: " << link;
    return others.empty() ? link : link + ":" + others;
}

std::string PreloadEntry(const TempDir &folder, const std::string &library)
{
    return "LD_PRELOAD=" + PreloadValue(folder, library);
}
