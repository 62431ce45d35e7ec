// What of this engine's own texts, and of those a peer sends on, may go
// to other players (see net_public.h).
//
// A word is a path when it begins as one ("/", "~", "./", "../"), or when
// it holds a '/' and names a file with an extension or begins with a
// folder that is there; other words with a slash ("and/or", "1/2", "w/o")
// are no paths and stay as written. A path may hold spaces: the loaded
// files are known whole, and an absolute or home path runs on over the
// words after it as far as what it names is on this machine, or names a
// file with an extension in a folder that is (the texts that go out are
// about this machine's files). A peer's text is about its own machine:
// only the form of its words counts.
// Depends on: the lump directory's list of loaded files, the file system
// (which folders are there).

#include "net_public.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/stat.h>

#include "w_wad.h"

// Words after an absolute path's first that it may run on over.
static constexpr int MAX_PATH_WORDS = 8;

static std::string BaseName(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
    {
        path.pop_back();
    }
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

// Marks that may end a word after a path: punctuation, a closing quote or
// bracket.
static bool Closing(char c)
{
    return strchr(".,;:!?'\")>]`", c) != nullptr;
}

// The path as this machine's file system takes it: a home path with the
// home folder in place of its "~".
static std::string OnThisMachine(const std::string &path)
{
    const char *home = getenv("HOME");
    if (path.compare(0, 2, "~/") == 0 && home != nullptr)
    {
        return home + path.substr(1);
    }
    return path;
}

static bool Exists(const std::string &path)
{
    struct stat st;
    return !path.empty() && stat(OnThisMachine(path).c_str(), &st) == 0;
}

static bool IsFolder(const std::string &path)
{
    struct stat st;
    return !path.empty() && stat(OnThisMachine(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder part of a path: all before its last '/'.
static std::string FolderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

// A file name's extension: a dot, not first, then one to eight letters and
// digits with a letter among them ("zarnsav0.sav", not "2.5").
static bool HasExtension(const std::string &name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || name.size() - dot - 1 < 1 || name.size() - dot - 1 > 8)
    {
        return false;
    }
    bool letter = false;
    for (size_t i = dot + 1; i < name.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!isalnum(c))
        {
            return false;
        }
        letter = letter || isalpha(c);
    }
    return letter;
}

// Paths that name their place from the root or the home folder.
static bool Rooted(const std::string &word)
{
    return word[0] == '/' || (word[0] == '~' && word.find('/') != std::string::npos);
}

// here: the text was written on this machine, whose folders may be
// looked at (never for a peer's text, which must not learn of them).
static bool IsPath(const std::string &word, bool here)
{
    if (word.empty() || word.find('/') == std::string::npos)
    {
        return false;
    }
    if (Rooted(word) || word.compare(0, 2, "./") == 0 || word.compare(0, 3, "../") == 0)
    {
        return true;
    }
    return HasExtension(BaseName(word)) || (here && IsFolder(FolderOf(word)));
}

// One word of the text: its place, and the part a path may take (without
// the opening and closing marks around it).
struct word_t
{
    size_t begin;
    size_t end;
    size_t core_begin;
    size_t core_end;
};

static std::vector<word_t> Words(const std::string &text)
{
    std::vector<word_t> words;
    size_t i = 0;
    while (i < text.size())
    {
        if (Space(text[i]))
        {
            ++i;
            continue;
        }
        word_t w;
        w.begin = i;
        while (i < text.size() && !Space(text[i]))
        {
            ++i;
        }
        w.end = i;
        w.core_begin = w.begin;
        while (w.core_begin < w.end && Opening(text[w.core_begin]))
        {
            ++w.core_begin;
        }
        w.core_end = w.end;
        while (w.core_end > w.core_begin && Closing(text[w.core_end - 1]))
        {
            --w.core_end;
        }
        words.push_back(w);
    }
    return words;
}

// Whether the words from first to last are one path with spaces: only
// spaces part them, and what the path names is on this machine, or it
// names a file with an extension in a folder past the first word that is.
static bool OnePath(const std::string &text, const word_t &first, const word_t &last)
{
    for (size_t i = first.core_end; i < last.begin; ++i)
    {
        if (text[i] == '\n' || text[i] == '\r')
        {
            return false;
        }
    }
    const std::string path = text.substr(first.core_begin, last.core_end - first.core_begin);
    if (Exists(path))
    {
        return true;
    }
    const size_t slash = path.rfind('/');
    return slash != std::string::npos && slash > first.core_end - first.core_begin &&
           HasExtension(BaseName(path)) && IsFolder(FolderOf(path));
}

static std::string PublicText(const char *text, bool here)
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

    const std::vector<word_t> words = Words(result);
    std::string out;
    out.reserve(result.size());
    size_t copied = 0;
    for (size_t i = 0; i < words.size(); ++i)
    {
        const word_t &w = words[i];
        const std::string core = result.substr(w.core_begin, w.core_end - w.core_begin);
        if (!IsPath(core, here))
        {
            continue;
        }
        size_t last = i;
        if (here && Rooted(core))
        {
            for (size_t k = i + 1; k < words.size() && k <= i + MAX_PATH_WORDS; ++k)
            {
                if (OnePath(result, w, words[k]))
                {
                    last = k;
                }
            }
        }
        const size_t path_end = words[last].core_end;
        out += result.substr(copied, w.core_begin - copied);
        out += BaseName(result.substr(w.core_begin, path_end - w.core_begin));
        copied = path_end;
        i = last;
    }
    out += result.substr(copied);
    return out;
}

std::string NET_PublicText(const char *text)
{
    return PublicText(text, true);
}

std::string NET_PublicPeerText(const char *text)
{
    return PublicText(text, false);
}
