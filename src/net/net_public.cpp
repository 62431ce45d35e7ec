// What of this engine's own texts may go to other players (see
// net_public.h).
// Depends on: the lump directory's list of loaded files.

#include "net_public.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "w_wad.h"

static std::string BaseName(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

static void ReplaceAll(std::string *text, const std::string &from, const std::string &to)
{
    size_t at = 0;
    while ((at = text->find(from, at)) != std::string::npos)
    {
        text->replace(at, from.size(), to);
        at += to.size();
    }
}

static bool Space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Marks that may stand before a path in a word: an opening quote or bracket.
static bool Opening(char c)
{
    return strchr("'\"(<[`", c) != nullptr;
}

std::string NET_PublicText(const char *text)
{
    std::string result = text != nullptr ? text : "";

    std::vector<std::string> paths;
    for (char **name = wad_filenames; name != nullptr && *name != nullptr; ++name)
    {
        if (strchr(*name, '/') != nullptr)
        {
            paths.emplace_back(*name);
        }
    }
    // A longer path first, so that one path inside another is cut whole.
    std::sort(paths.begin(), paths.end(),
              [](const std::string &a, const std::string &b) { return a.size() > b.size(); });
    for (const std::string &path : paths)
    {
        ReplaceAll(&result, path, BaseName(path));
    }

    std::string out;
    out.reserve(result.size());
    size_t i = 0;
    while (i < result.size())
    {
        if (Space(result[i]))
        {
            out += result[i++];
            continue;
        }
        size_t end = i;
        while (end < result.size() && !Space(result[end]))
        {
            ++end;
        }
        const std::string word = result.substr(i, end - i);
        const size_t slash = word.rfind('/');
        if (slash == std::string::npos)
        {
            out += word;
        }
        else
        {
            size_t lead = 0;
            while (lead < word.size() && Opening(word[lead]))
            {
                ++lead;
            }
            out += word.substr(0, lead) + word.substr(slash + 1);
        }
        i = end;
    }
    return out;
}
