#pragma once
#include <sqlite3.h>

namespace test {

/// The disk under every SQLite file opened while it lives: the real one, whose
/// writes (and shared-memory maps) can be made to fail as a full disk or an
/// I/O error would. Nothing else can make a real disk fill up on cue here.
class FaultyDisk {
public:
    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    /// SQLITE_OK: no fault; else the error writes (and maps) answer.
    void FailWrites(int error);
    /// SQLITE_OK: no fault; else the error reads answer (a disk that cannot be read for now).
    void FailReads(int error);
};

}  // namespace test
