// The fillable disk: a file wrapper that forwards every call to the real file.
#include "platform/services/FaultyDisk.h"

#include <atomic>

namespace testing_support {

namespace {

// Lets a test make SQLite see a full disk on demand. While a FaultyDisk exists, its VFS is the
// default, so databases opened without naming another one get a wrapper around the real file.
// Calls pass straight through, except that writes and truncations return SQLITE_FULL while this
// flag is set. The flag and both VFS pointers are shared by the whole program, so only one
// FaultyDisk may exist at a time.
std::atomic<bool> full{false};
sqlite3_vfs* real = nullptr;
sqlite3_vfs faulty;

// SQLite handles this only as a sqlite3_file pointer, so base must stay the first member for the
// casts to hold.
struct FaultyFile {
  sqlite3_file base;
  sqlite3_file* inner;
};

sqlite3_file* Inner(sqlite3_file* f) { return reinterpret_cast<FaultyFile*>(f)->inner; }

int Close(sqlite3_file* f) { return Inner(f)->pMethods->xClose(Inner(f)); }
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Inner(f)->pMethods->xRead(Inner(f), b, n, o); }
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  // Nothing reaches the real file when full, so what was stored before stays readable and intact.
  return full ? SQLITE_FULL : Inner(f)->pMethods->xWrite(Inner(f), b, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  return full ? SQLITE_FULL : Inner(f)->pMethods->xTruncate(Inner(f), size);
}
int Sync(sqlite3_file* f, int flags) { return Inner(f)->pMethods->xSync(Inner(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Inner(f)->pMethods->xFileSize(Inner(f), size); }
int Lock(sqlite3_file* f, int level) { return Inner(f)->pMethods->xLock(Inner(f), level); }
int Unlock(sqlite3_file* f, int level) { return Inner(f)->pMethods->xUnlock(Inner(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Inner(f)->pMethods->xFileControl(Inner(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f)); }
// Hands out the real file's shared memory, so later stores into it do not pass through Write and
// are not stopped by the flag.
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return Inner(f)->pMethods->xShmMap(Inner(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Inner(f)->pMethods->xShmLock(Inner(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Inner(f)->pMethods->xShmBarrier(Inner(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Inner(f)->pMethods->xShmUnmap(Inner(f), deleteFlag); }

// Version 2: shared memory for the log, but no memory-mapped reads.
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

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<FaultyFile*>(f);
  // The real file's object lies directly behind the wrapper, in the extra room that szOsFile asks
  // SQLite to allocate.
  file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
  int rc = real->xOpen(real, name, file->inner, flags, outFlags);
  // SQLite calls xClose even after a failed open if pMethods is set, so it must be null then to
  // keep Close away from a file that never opened.
  file->base.pMethods = rc == SQLITE_OK ? &kMethods : nullptr;
  return rc;
}

}  // namespace

FaultyDisk::FaultyDisk() {
  // Must come before the registration below, while the default is still the real VFS; otherwise
  // Open would end up calling itself.
  real = sqlite3_vfs_find(nullptr);
  // Copying keeps the real functions for deleting, checking access, time and the rest; only the
  // name, the file size and xOpen are replaced.
  faulty = *real;
  faulty.zName = "faulty";
  faulty.szOsFile = static_cast<int>(sizeof(FaultyFile)) + real->szOsFile;
  faulty.xOpen = Open;
  sqlite3_vfs_register(&faulty, 1);
}

FaultyDisk::~FaultyDisk() {
  // The flag outlives this object, so clearing it lets the next FaultyDisk start with room.
  full = false;
  sqlite3_vfs_unregister(&faulty);
  // Registering a VFS again is allowed and makes it the default once more.
  sqlite3_vfs_register(real, 1);
}

// Takes effect on files already open too, since each write and truncation reads the flag anew.
void FaultyDisk::SetFull(bool value) { full = value; }

}  // namespace testing_support
