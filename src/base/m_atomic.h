// Writing files so that a failure never costs the old one: every file the
// engines write (configuration, screenshots, save games, demos, level and
// statistics logs) goes to a temporary file in the target's own folder, is
// flushed to disk and only then renamed over the target, after which the
// folder is flushed too; symbolic links on the way are followed only where
// the kernel would follow them in a folder shared by everyone. A crash, a
// kill or a full disk at any point leaves either the old file or the
// complete new one, plus at worst a temporary file of a recognisable name,
// removed by the next write into that folder (and at start-up from the
// configuration, save and screenshot folders); a recording's leftover is
// kept under a name of its own instead.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

// A file being written. Open it with M_AtomicOpen, write through stream,
// then M_AtomicCommit or M_AtomicDiscard; a record that goes out of scope
// still open is discarded.
struct atomic_file_t
{
    FILE *stream = nullptr;  // where the bytes go; null unless open
    std::string path;        // the target as the caller named it
    std::string target;      // the file replaced (a symbolic link's target)
    std::string temp;        // the temporary file beside it
    std::string who;         // the writer's name in messages
    // A writer that hit an error of its own sets this; the commit then
    // discards the file instead of replacing the target.
    bool failed = false;
    // With failed, the system's reason (an errno value) when it has one.
    int error = 0;
    // The reason of the last failure, as the message on stderr gives it.
    std::string why;
    // Set by a caller that reports failures itself: they are kept in why
    // and not printed.
    bool quiet = false;

    atomic_file_t() = default;
    atomic_file_t(const atomic_file_t &) = delete;
    atomic_file_t &operator=(const atomic_file_t &) = delete;
    ~atomic_file_t();
};

// Starts writing path, first removing the stale temporary files of its
// folder (M_RemoveStaleTemporaryFiles). A symbolic link is followed as
// M_ResolveLinks follows it, and the file it names is replaced. False,
// with a message on stderr naming who, path and the reason, when a link is
// not followed, when the target exists but is not a regular file or is
// read-only, or when no temporary file can be made in its folder.
bool M_AtomicOpen(atomic_file_t *file, const char *path, const char *who);

// Flushes the bytes to disk, renames the temporary file over the target
// (which keeps its permissions) and flushes the folder. False, with a
// message naming the step that failed, when any step fails or the writer
// set failed; the target is then untouched and the temporary file removed.
bool M_AtomicCommit(atomic_file_t *file);

// Closes and removes the temporary file; the target is untouched.
void M_AtomicDiscard(atomic_file_t *file);

// The whole of data as the new contents of path, as above.
bool M_WriteFileAtomic(const char *path, const void *data, size_t length, const char *who);

// The file that path names through its symbolic links (also when the last
// one names a file not made yet: it is made there), relative when path and
// its links are. A link is followed only as the kernel follows one where
// its protection of shared folders is on: when it is this user's, or the
// folder holding it is not both sticky and writable by everyone, or it is
// the folder owner's. False with the reason when a link is not followed,
// loops or cannot be read. M_AtomicOpen resolves its path so.
bool M_ResolveLinks(const char *path, std::string *target, std::string *why);

// True when name has the pattern of a temporary file of this module.
bool M_IsAtomicTempName(const char *name);

// Removes the temporary files that a killed writer left in folder: files of
// this module's pattern, owned by this user, whose writing process no
// longer runs. Returns how many were removed. The leftover of a demo
// ("*.lmp") that holds anything is never removed: its tics play, so it
// is renamed to NAME-recovered-XXXXXX.lmp in the same folder (with "-2",
// "-3" ... after the six characters when that name is taken), never over
// another file, and the new name is printed on stderr.
int M_RemoveStaleTemporaryFiles(const char *folder);

// When a target cannot be written at all, what it would have held is kept
// in a new file "recovery-XXXXXX" + extension of folder, made exclusively
// (never over another file) and private to the user, written by write
// (which returns 0 or an errno value) and flushed to disk. Returns its
// path, or "" with *error set when none could be written (nothing is left
// behind then).
std::string M_WriteRecoveryFile(const char *folder, const char *extension,
                                const std::function<int(FILE *)> &write, int *error);
