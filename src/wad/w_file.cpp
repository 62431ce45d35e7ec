// WAD file access: files opened through stdio, lumps read with pread.
// Depends on: z_zone (the file records), i_system (fatal errors), m_misc
// (opening regular files only).

#include "w_file.h"

#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "i_system.h"
#include "m_misc.h"
#include "z_zone.h"

static const char *open_failure = nullptr;

static wad_file_t *StdcOpenFile(const char *path)
{
    // Only regular files: a folder or device opens but cannot be read as
    // a file, and a named pipe would hold up the start waiting for a writer.
    FILE *fstream = M_OpenRegularFile(path, &open_failure);
    if (fstream == nullptr)
    {
        // A name that is not there at all: callers say so in their words.
        // A symbolic link to a missing file keeps its reason.
        if (errno == ENOENT && !M_NameTaken(path))
        {
            open_failure = nullptr;
        }
        return nullptr;
    }
    open_failure = nullptr;

    // Lump positions and sizes are 32-bit, so longer files cannot be
    // addressed; a length that does not fit is refused as unreadable.
    off_t length = -1;
    if (fseeko(fstream, 0, SEEK_END) == 0)
    {
        length = ftello(fstream);
    }
    if (length < 0 || length > INT32_MAX || fseeko(fstream, 0, SEEK_SET) != 0)
    {
        fclose(fstream);
        I_Error("W_OpenFile: %s is not a readable file of at most 2 GiB", path);
    }

    wad_file_t *file = static_cast<wad_file_t *>(Z_Malloc(sizeof(wad_file_t), PU_STATIC, nullptr));
    file->file_class = &stdc_wad_file;
    file->mapped = nullptr;
    file->length = static_cast<int32_t>(length);
    file->fstream = fstream;
    file->path = strdup(path);
    if (file->path == nullptr)
    {
        I_Error("Failed to duplicate string (length %lli)\n",
                static_cast<long long>(strlen(path)));
    }
    return file;
}

static void StdcCloseFile(wad_file_t *file)
{
    fclose(file->fstream);
    free(file->path);
    Z_Free(file);
}

// One system call per lump: a seek and a buffered read took two or three
// (about 750 before the first tic), each costly on a virtual machine.
static size_t StdcRead(wad_file_t *file, unsigned int offset, void *buffer, size_t length)
{
    const int fd = fileno(file->fstream);
    size_t done = 0;
    while (done < length)
    {
        const ssize_t n = pread(fd, static_cast<char *>(buffer) + done, length - done,
                                static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            break;
        }
        done += static_cast<size_t>(n);
    }
    return done;
}

const wad_file_class_t stdc_wad_file = {StdcOpenFile, StdcCloseFile, StdcRead};

wad_file_t *W_OpenFile(const char *path)
{
    return stdc_wad_file.OpenFile(path);
}

void W_CloseFile(wad_file_t *file)
{
    file->file_class->CloseFile(file);
}

const char *W_OpenFailure()
{
    return open_failure;
}

size_t W_Read(wad_file_t *file, unsigned int offset, void *buffer, size_t length)
{
    return file->file_class->Read(file, offset, buffer, length);
}
