// A disk with little room left under one folder, as the engine meets it: a layer over the
// engine's own file access (made the default for every connection opened while it lives) that
// refuses a write growing the folder's files past a total, with the engine's full-disk answer.
// The total counts every file of the folder as it stands, however it was written (a file with
// two names counts once), so copies made without the engine take room too.
#pragma once

#include <sqlcipher/sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace tarvi::test {

// Simulates a nearly full disk for one folder by wrapping the engine's default file layer: the
// constructor records the folder's current usage plus the allowed growth as a ceiling and
// registers the wrapper as the default, so connections opened afterwards go through it. Opening
// marks whether a file lies in the folder. Each write that would extend such a file first rescans
// the folder and is refused with SQLITE_FULL if the new total would pass the ceiling. Every other
// call passes straight to the wrapped layer. The destructor makes the wrapped layer the default
// again.
class SmallDisk {
public:
    // The folder's files may grow by `freeBytes` from what they hold now.
    SmallDisk(const std::string& folder, std::uintmax_t freeBytes)
        : folder_(std::filesystem::canonical(folder).string()), real_(sqlite3_vfs_find(nullptr)) {
        // The ceiling is set once; a copy made later without the engine takes room from it just as
        // the engine's own files do.
        capacity_ = used() + freeBytes;
        // Version 2 covers the members set below up to xCurrentTimeInt64; the version 3 system
        // call hooks stay empty.
        vfs_.iVersion = 2;
        // SQLite allocates szOsFile bytes per open file: the wrapper's File header comes first and
        // the real layer's file record follows it, which is where File::real() points.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.mxPathname = real_->mxPathname;
        vfs_.zName = "tarvi-small-disk";
        vfs_.pAppData = this;
        vfs_.xOpen = &SmallDisk::open;
        vfs_.xDelete = [](sqlite3_vfs* v, const char* name, int sync) { return realOf(v)->xDelete(realOf(v), name, sync); };
        vfs_.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* out) {
            return realOf(v)->xAccess(realOf(v), name, flags, out);
        };
        vfs_.xFullPathname = [](sqlite3_vfs* v, const char* name, int n, char* out) {
            return realOf(v)->xFullPathname(realOf(v), name, n, out);
        };
        vfs_.xDlOpen = [](sqlite3_vfs* v, const char* name) { return realOf(v)->xDlOpen(realOf(v), name); };
        vfs_.xDlError = [](sqlite3_vfs* v, int n, char* out) { realOf(v)->xDlError(realOf(v), n, out); };
        vfs_.xDlSym = [](sqlite3_vfs* v, void* h, const char* sym) { return realOf(v)->xDlSym(realOf(v), h, sym); };
        vfs_.xDlClose = [](sqlite3_vfs* v, void* h) { realOf(v)->xDlClose(realOf(v), h); };
        vfs_.xRandomness = [](sqlite3_vfs* v, int n, char* out) { return realOf(v)->xRandomness(realOf(v), n, out); };
        vfs_.xSleep = [](sqlite3_vfs* v, int us) { return realOf(v)->xSleep(realOf(v), us); };
        vfs_.xCurrentTime = [](sqlite3_vfs* v, double* out) { return realOf(v)->xCurrentTime(realOf(v), out); };
        vfs_.xGetLastError = [](sqlite3_vfs* v, int n, char* out) { return realOf(v)->xGetLastError(realOf(v), n, out); };
        vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* out) {
            return realOf(v)->xCurrentTimeInt64(realOf(v), out);
        };
        // The 1 makes this layer the default, so a plain open that names no layer uses it.
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~SmallDisk() {
        sqlite3_vfs_unregister(&vfs_);
        // Unregistering only removes the wrapper; registering real_ with 1 makes it the default
        // again for later connections.
        sqlite3_vfs_register(real_, 1);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // How many writes were refused for want of room.
    int refused() const { return refused_; }

private:
    // The 16-byte alignment keeps the real layer's record that follows (this + 1) aligned.
    struct alignas(16) File {
        sqlite3_file base;
        SmallDisk* disk;
        bool inFolder;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static sqlite3_vfs* realOf(sqlite3_vfs* v) { return static_cast<SmallDisk*>(v->pAppData)->real_; }
    static sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real(); }

    // A file with two names is counted once, by its device and inode. Only regular files are
    // counted, through lstat, so symbolic links add nothing. A folder that cannot be read counts
    // as 0 bytes.
    std::uintmax_t used() const {
        std::set<std::pair<dev_t, ino_t>> seen;
        std::uintmax_t total = 0;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
            struct stat info {};
            if (::lstat(entry.path().c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                seen.insert({info.st_dev, info.st_ino}).second)
                total += static_cast<std::uintmax_t>(info.st_size);
        }
        return total;
    }

    static int open(sqlite3_vfs* v, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* disk = static_cast<SmallDisk*>(v->pAppData);
        auto* f = reinterpret_cast<File*>(file);
        f->disk = disk;
        // Temporary files opened with no name, and files outside the folder, are never limited.
        // The trailing "/" stops a sibling folder that shares the prefix from matching.
        f->inFolder = name && std::string(name).rfind(disk->folder_ + "/", 0) == 0;
        const int rc = disk->real_->xOpen(disk->real_, name, f->real(), flags, outFlags);
        // Without real methods the wrapper's methods stay null, so SQLite does not call xClose on
        // a file that never opened.
        f->base.pMethods = rc == SQLITE_OK && f->real()->pMethods ? &kMethods : nullptr;
        return rc;
    }

    static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        auto* f = reinterpret_cast<File*>(file);
        sqlite3_file* real = f->real();
        if (f->inFolder) {
            sqlite3_int64 size = 0;
            // Only bytes past the current end count. For a 4096-byte file, 1024 bytes written at
            // offset 4096 grow it by 1024, while a rewrite inside the file is never checked. If
            // the size cannot be read, the write goes through.
            if (real->pMethods->xFileSize(real, &size) == SQLITE_OK && offset + amount > size) {
                const auto growth = static_cast<std::uintmax_t>(offset + amount - size);
                if (f->disk->used() + growth > f->disk->capacity_) {
                    ++f->disk->refused_;
                    return SQLITE_FULL;
                }
            }
        }
        return real->pMethods->xWrite(real, data, amount, offset);
    }

    // Version 1 gives no shared-memory or memory-map methods, so the trailing six entries are
    // null.
    static inline const sqlite3_io_methods kMethods = {
        1,
        [](sqlite3_file* f) {
            sqlite3_file* real = realOf(f);
            const int rc = real->pMethods->xClose(real);
            // Clearing pMethods marks the file closed even when the real close returns an error.
            f->pMethods = nullptr;
            return rc;
        },
        [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) { return realOf(f)->pMethods->xRead(realOf(f), out, n, at); },
        &SmallDisk::write,
        [](sqlite3_file* f, sqlite3_int64 size) { return realOf(f)->pMethods->xTruncate(realOf(f), size); },
        [](sqlite3_file* f, int flags) { return realOf(f)->pMethods->xSync(realOf(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); },
        [](sqlite3_file* f, int lock) { return realOf(f)->pMethods->xLock(realOf(f), lock); },
        [](sqlite3_file* f, int lock) { return realOf(f)->pMethods->xUnlock(realOf(f), lock); },
        [](sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); },
        [](sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); },
        [](sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); },
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };

    std::string folder_;
    sqlite3_vfs* real_;
    sqlite3_vfs vfs_{};
    std::uintmax_t capacity_ = 0;
    int refused_ = 0;
};

}  // namespace tarvi::test
