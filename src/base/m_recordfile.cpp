// Recordings written while they grow. See m_recordfile.h.

#include "m_recordfile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "m_config.h"

// Mirrors a recording that grows in the caller's memory into a temporary file, with written
// marking how much of it is there. Starting opens the file, each write appends only the bytes past
// that mark, and finishing commits it over the target. A failed write discards the file and sets
// failed, which turns later writes into no-ops until M_RecordFinish tries the whole again. The
// caller must therefore keep the full recording in memory until then.
bool M_RecordStart(record_file_t *rec, const char *path, const char *who)
{
    // A reused record lets go of its earlier file before the fields are set anew.
    M_RecordAbandon(rec);
    rec->path = path;
    rec->who = who;
    rec->written = 0;
    rec->failed = false;
    rec->why.clear();
    // The caller says what becomes of a recording that cannot start.
    rec->file.quiet = true;
    const bool opened = M_AtomicOpen(&rec->file, path, who);
    rec->file.quiet = false;
    if (!opened)
    {
        rec->failed = true;
        rec->why = rec->file.why;
        return false;
    }
    return true;
}

// quiet: the caller reports the failure.
static void WriteFailed(record_file_t *rec, int error, bool quiet)
{
    rec->failed = true;
    // A short write may leave errno at 0, which would read as success, so EIO stands in.
    rec->why = std::string("writing failed: ") + strerror(error != 0 ? error : EIO);
    M_AtomicDiscard(&rec->file);
    if (!quiet)
    {
        fprintf(stderr, "%s: could not write %s: %s; the recording goes on and is written at its end.\n",
                rec->who.c_str(), rec->path.c_str(), rec->why.c_str());
    }
}

static bool WriteMore(record_file_t *rec, const uint8_t *data, size_t length, bool quiet)
{
    if (rec->failed || rec->file.stream == nullptr)
    {
        return false;
    }
    if (length > rec->written)
    {
        // data starts at the recording's first byte: with 100 bytes written and a length of 140,
        // 40 go out from data + 100.
        const size_t more = length - rec->written;
        errno = 0;
        // Flushing here lets a full disk show at this write, not at a later one; written moves
        // only after both calls succeed.
        if (fwrite(data + rec->written, 1, more, rec->file.stream) != more || fflush(rec->file.stream) != 0)
        {
            WriteFailed(rec, errno, quiet);
            return false;
        }
        rec->written = length;
    }
    return true;
}

bool M_RecordWrite(record_file_t *rec, const uint8_t *data, size_t length)
{
    return WriteMore(rec, data, length, false);
}

static bool Restart(record_file_t *rec, bool quiet)
{
    if (rec->failed || rec->file.stream == nullptr)
    {
        return false;
    }
    errno = 0;
    // Buffered bytes go out first so that they cannot land after the cut. ftruncate leaves the
    // file position alone, so without the seek the next write would start past a gap of zeros.
    if (fflush(rec->file.stream) != 0 || ftruncate(fileno(rec->file.stream), 0) != 0 ||
        fseek(rec->file.stream, 0, SEEK_SET) != 0)
    {
        WriteFailed(rec, errno, quiet);
        return false;
    }
    rec->written = 0;
    return true;
}

void M_RecordRestart(record_file_t *rec)
{
    Restart(rec, false);
}

bool M_RecordBegin(record_file_t *rec, const uint8_t *data, size_t length)
{
    return Restart(rec, true) && WriteMore(rec, data, length, true);
}

bool M_RecordFinish(record_file_t *rec, const uint8_t *data, size_t length, std::string *kept)
{
    kept->clear();
    // A failure at the end is the caller's to tell, in one line with what
    // became of the recording.
    if (!rec->failed && rec->file.stream != nullptr)
    {
        rec->file.quiet = true;
        if (WriteMore(rec, data, length, true))
        {
            if (M_AtomicCommit(&rec->file))
            {
                rec->file.quiet = false;
                return true;
            }
            rec->failed = true;
            rec->why = rec->file.why;
        }
        rec->file.quiet = false;
    }

    // Once more with the whole: the room a failed write lacked may be there
    // now, the partial file having given its own back. When it fails too,
    // its reason is the one told.
    if (!rec->path.empty())
    {
        atomic_file_t again;
        again.quiet = true;
        if (M_AtomicOpen(&again, rec->path.c_str(), rec->who.c_str()))
        {
            errno = 0;
            if (length == 0 || fwrite(data, 1, length, again.stream) == length)
            {
                if (M_AtomicCommit(&again))
                {
                    return true;
                }
            }
            else
            {
                // Saved first, as discarding the file may change errno.
                const int error = errno != 0 ? errno : EIO;
                M_AtomicDiscard(&again);
                again.why = std::string("writing failed: ") + strerror(error);
            }
        }
        if (!again.why.empty())
        {
            rec->why = again.why;
        }
    }

    int error = 0;
    *kept = M_WriteRecoveryFile(configdir, ".lmp",
                                [data, length](FILE *file) {
                                    return length == 0 || fwrite(data, 1, length, file) == length ? 0 : EIO;
                                },
                                &error);
    // False even when the recovery file was written: only the target counts.
    return false;
}

void M_RecordAbandon(record_file_t *rec)
{
    M_AtomicDiscard(&rec->file);
    // path, failed and why stay as they were until the next M_RecordStart.
    rec->written = 0;
}
