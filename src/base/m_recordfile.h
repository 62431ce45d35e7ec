// A recording (a demo) written to its file while it grows. The file is
// started when the recording starts, so that a folder that is missing or
// cannot be written, or a disk with no room, is known before anything is
// played; what is recorded goes to the file as it comes, and a write that
// fails is reported at once with its reason while the recording goes on in
// memory. The finished file replaces its target in one step (an atomic
// write, m_atomic.h). When the target cannot be written even then, the
// whole recording is kept in a new private file of the per-user folder.
// Depends on: m_atomic.h, the configuration folder (m_config.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "m_atomic.h"

struct record_file_t
{
    atomic_file_t file;   // the file being written; closed after a failure
    std::string path;     // the target
    std::string who;      // the writer's name in messages
    size_t written = 0;   // bytes of the recording already in the file
    bool failed = false;  // a write failed: the rest waits for the end
    std::string why;      // the reason of the first failure
};

// Starts the file of path (an empty temporary file beside it). False, with
// the reason in why, when it cannot be made; nothing is printed then: the
// caller says what becomes of the recording.
bool M_RecordStart(record_file_t *rec, const char *path, const char *who);

// Writes the recording's first bytes (its header) as the whole file. False
// once writing has failed, with the reason in why and, as for the start,
// nothing printed; the recording may go on in memory as after any failed
// write.
bool M_RecordBegin(record_file_t *rec, const uint8_t *data, size_t length);

// Writes what the file lacks of data, the whole recording so far (length
// bytes), and hands it to the system. False once writing has failed: the
// first failure is reported with its reason and that the recording goes
// on, the partial file is removed (giving back its room) and the
// recording waits in memory for its end.
bool M_RecordWrite(record_file_t *rec, const uint8_t *data, size_t length);

// The start of the recording was replaced (a played demo continued by the
// recording): the next write writes the file again from its first byte.
void M_RecordRestart(record_file_t *rec);

// Ends the recording with all of it in data: the file replaces the target.
// After a failure the whole is tried once more; when the target still
// cannot be written, the whole goes to a new private file
// "recovery-XXXXXX.lmp" of the per-user folder, whose path is put in kept
// (empty when none could be written either). True when the target holds
// the recording; otherwise why gives the reason.
bool M_RecordFinish(record_file_t *rec, const uint8_t *data, size_t length, std::string *kept);

// Drops the file: nothing of the recording is kept.
void M_RecordAbandon(record_file_t *rec);
