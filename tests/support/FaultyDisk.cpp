/*
 * Sits between SQLite and the platform's default VFS as a pass-through layer that can answer
 * chosen calls with an error. Constructing a FaultyDisk registers g_faulty as the default VFS.
 * Files then opened through it get kMethods, which forward to the real file kept behind each
 * wrapper. The two error codes are globals shared by all those files, so a fault set in mid-test
 * also reaches databases that are already open.
 */
#include "tests/support/FaultyDisk.h"

#include <atomic>

namespace test {
namespace {

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_faulty;
// SQLITE_OK is 0, so the tests in Read, Write, Truncate and ShmMap fall through to the real file
// until a code is set.
std::atomic<int> g_error{SQLITE_OK};
std::atomic<int> g_readError{SQLITE_OK};

// base must stay the first member: SQLite only knows the sqlite3_file pointer, and Real casts it
// back to File.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
};
sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
    if (const int e = g_readError.load()) return e;
    return Real(f)->pMethods->xRead(Real(f), p, n, at);
}
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
    // The error returns before the real file is touched: after FailWrites(SQLITE_FULL) nothing of
    // the write lands on disk.
    if (const int e = g_error.load()) return e;
    return Real(f)->pMethods->xWrite(Real(f), p, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (const int e = g_error.load()) return e;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    if (const int e = g_error.load()) return e;
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}

// Memory-mapped reads would bypass the faults: left out, SQLite reads instead.
const sqlite3_io_methods kMethods = {2,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     nullptr,
                                     nullptr};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    // The real file lives in the same allocation, right behind the wrapper, in the room szOsFile
    // reserves.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    // A null pMethods tells SQLite there is no open file here, so it makes no xClose call on it.
    f->pMethods = rc == SQLITE_OK && file->real->pMethods ? &kMethods : nullptr;
    return rc;
}

}  // namespace

FaultyDisk::FaultyDisk() {
    g_real = sqlite3_vfs_find(nullptr);
    g_faulty = *g_real;
    g_faulty.zName = "faulty-disk";
    // SQLite allocates szOsFile bytes per file. With 16 for File and 120 for the real one, it must
    // be 136, or the real xOpen would write past the end.
    g_faulty.szOsFile = static_cast<int>(sizeof(File)) + g_real->szOsFile;
    g_faulty.xOpen = Open;
    g_faulty.pNext = nullptr;
    sqlite3_vfs_register(&g_faulty, 1);
}

FaultyDisk::~FaultyDisk() {
    // The codes are globals that outlive this object, so they are cleared for the next FaultyDisk.
    g_error = SQLITE_OK;
    g_readError = SQLITE_OK;
    sqlite3_vfs_unregister(&g_faulty);
    // Registering again with 1 makes the real VFS the default once more.
    sqlite3_vfs_register(g_real, 1);
}

void FaultyDisk::FailWrites(int error) {
    g_error = error;
}

void FaultyDisk::FailReads(int error) {
    g_readError = error;
}

}  // namespace test
