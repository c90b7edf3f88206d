#pragma once
// A disk that fills up, for the results database: while a FullDiskScope lives,
// SQLite's default file system is one that passes the first `writes` writes of any
// file to the real one and answers the next `refused` writes as a full disk would
// (SQLITE_FULL), the way a database on a small file system fails mid-transaction.
// Writes after those pass again, as when the space the failed transaction's journal
// took is free again: a save that went on after the failure would then store rows.
#include <sqlite3.h>

#include <cstring>

namespace fulldisk {

struct State {
    sqlite3_vfs vfs {};
    sqlite3_vfs* real = nullptr;
    int writesLeft = 0;
    int refuseLeft = 0;
    int refused = 0;
};

inline State& GetState()
{
    static State state;
    return state;
}

// An open file: our header, then the real file system's file.
struct File {
    sqlite3_file base;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

inline sqlite3_file* RealOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->Real(); }

inline int Close(sqlite3_file* f) { return RealOf(f)->pMethods->xClose(RealOf(f)); }
inline int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at)
{
    return RealOf(f)->pMethods->xRead(RealOf(f), p, n, at);
}
inline int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at)
{
    State& s = GetState();
    if (s.writesLeft > 0) {
        --s.writesLeft;
    } else if (s.refuseLeft > 0) {
        --s.refuseLeft;
        ++s.refused;
        return SQLITE_FULL;
    }
    return RealOf(f)->pMethods->xWrite(RealOf(f), p, n, at);
}
inline int Truncate(sqlite3_file* f, sqlite3_int64 size) { return RealOf(f)->pMethods->xTruncate(RealOf(f), size); }
inline int Sync(sqlite3_file* f, int flags) { return RealOf(f)->pMethods->xSync(RealOf(f), flags); }
inline int FileSize(sqlite3_file* f, sqlite3_int64* size) { return RealOf(f)->pMethods->xFileSize(RealOf(f), size); }
inline int Lock(sqlite3_file* f, int level) { return RealOf(f)->pMethods->xLock(RealOf(f), level); }
inline int Unlock(sqlite3_file* f, int level) { return RealOf(f)->pMethods->xUnlock(RealOf(f), level); }
inline int CheckReservedLock(sqlite3_file* f, int* out)
{
    return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), out);
}
inline int FileControl(sqlite3_file* f, int op, void* arg)
{
    return RealOf(f)->pMethods->xFileControl(RealOf(f), op, arg);
}
inline int SectorSize(sqlite3_file* f) { return RealOf(f)->pMethods->xSectorSize(RealOf(f)); }
inline int DeviceCharacteristics(sqlite3_file* f)
{
    return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f));
}

// Version 1: no shared memory and no memory mapping, which a rollback-journal
// database does without.
inline const sqlite3_io_methods kMethods = {1,    Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock,
                                            CheckReservedLock, FileControl, SectorSize, DeviceCharacteristics,
                                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

inline int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    sqlite3_vfs* real = GetState().real;
    auto* file = reinterpret_cast<File*>(f);
    std::memset(file, 0, sizeof(File));
    const int rc = real->xOpen(real, name, file->Real(), flags, outFlags);
    file->base.pMethods = file->Real()->pMethods ? &kMethods : nullptr;
    return rc;
}
inline int Delete(sqlite3_vfs*, const char* name, int sync)
{
    return GetState().real->xDelete(GetState().real, name, sync);
}
inline int Access(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return GetState().real->xAccess(GetState().real, name, flags, out);
}
inline int FullPathname(sqlite3_vfs*, const char* name, int n, char* out)
{
    return GetState().real->xFullPathname(GetState().real, name, n, out);
}
inline int Randomness(sqlite3_vfs*, int n, char* out) { return GetState().real->xRandomness(GetState().real, n, out); }
inline int Sleep(sqlite3_vfs*, int us) { return GetState().real->xSleep(GetState().real, us); }
inline int CurrentTime(sqlite3_vfs*, double* out) { return GetState().real->xCurrentTime(GetState().real, out); }
inline int GetLastError(sqlite3_vfs*, int n, char* out)
{
    return GetState().real->xGetLastError ? GetState().real->xGetLastError(GetState().real, n, out) : 0;
}

class FullDiskScope {
public:
    FullDiskScope(int writes, int refused)
    {
        State& s = GetState();
        s.real = sqlite3_vfs_find(nullptr);
        s.writesLeft = writes;
        s.refuseLeft = refused;
        s.refused = 0;
        s.vfs = sqlite3_vfs {};
        s.vfs.iVersion = 1;
        s.vfs.szOsFile = static_cast<int>(sizeof(File)) + s.real->szOsFile;
        s.vfs.mxPathname = s.real->mxPathname;
        s.vfs.zName = "sorvi-full-disk";
        s.vfs.xOpen = Open;
        s.vfs.xDelete = Delete;
        s.vfs.xAccess = Access;
        s.vfs.xFullPathname = FullPathname;
        s.vfs.xRandomness = Randomness;
        s.vfs.xSleep = Sleep;
        s.vfs.xCurrentTime = CurrentTime;
        s.vfs.xGetLastError = GetLastError;
        sqlite3_vfs_register(&s.vfs, 1);
    }
    ~FullDiskScope()
    {
        State& s = GetState();
        sqlite3_vfs_unregister(&s.vfs);
        sqlite3_vfs_register(s.real, 1);
    }
    FullDiskScope(const FullDiskScope&) = delete;
    FullDiskScope& operator=(const FullDiskScope&) = delete;

    // Writes answered as a full disk so far.
    int Refused() const { return GetState().refused; }
};

}  // namespace fulldisk
