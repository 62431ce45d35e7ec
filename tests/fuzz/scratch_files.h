// The files a fuzzer writes: all of them in one folder of its own process,
// made with mkdtemp under TMPDIR (or /tmp) on first use, so that no name
// can be guessed, planted or left stale by another run, and removed with
// everything in it when the program exits. (An input that crashes the
// target leaves it behind; run_fuzzer.sh runs each fuzzer with a TMPDIR of
// its own and removes that afterwards.)
//
// Depends on nothing but the C library.
#pragma once

#include <cstddef>
#include <string>

// The folder, made on the first call. A folder that cannot be made ends
// the program with a message.
const std::string &FuzzFolder();

// The path of name inside the folder.
std::string FuzzPath(const std::string &name);

// Writes bytes as the whole file at path, a new file each time: a file
// already there is removed first and the new one made exclusively, so what
// is read back is always this input. A file that cannot be written ends
// the program with a message, since every input would then test nothing.
void FuzzWriteFile(const std::string &path, const void *data, size_t size);
void FuzzWriteFile(const std::string &path, const std::string &bytes);

// Removes path and everything inside it (a file or a folder); links are
// removed, never followed.
void FuzzRemoveTree(const std::string &path);
