#include "db/SetAside.h"

#include "common/FileSync.h"
#include "common/Leftovers.h"
#include "common/SystemError.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace tarvi::db {

namespace fs = std::filesystem;

namespace {

constexpr const char* kKeptSuffix = ".dañado";

// Errors of a file system that gives a file no second name (or not this one): the bytes are
// copied instead.
bool NoSecondNames(int error) {
    return error == EPERM || error == EMLINK || error == EXDEV || error == ENOTSUP || error == EOPNOTSUPP ||
           error == ENOSYS;
}

// Writes all of `size` bytes, or answers the system's error number.
int WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t wrote = ::write(fd, data, size);
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (wrote == 0)
            return ENOSPC;
        data += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return 0;
}

// Reads `size` bytes at `at` into `data`: 0, or the system's error number.
int ReadAll(int fd, char* data, std::size_t size, off_t at) {
    while (size > 0) {
        const ssize_t got = ::pread(fd, data, size, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return EIO;  // the file ended before its size
        data += got;
        at += got;
        size -= static_cast<std::size_t>(got);
    }
    return 0;
}

// The smallest piece a disk fails a read of: a piece it refuses is left as zeros.
constexpr std::size_t kSector = 512;

// Reads `size` bytes at `at` into `data`, sector by sector when the disk refuses the whole: the
// sectors it cannot read are zeros and counted in `unread`. 0, or the system's error number of
// a failure other than an unreadable sector.
int ReadWhatCanBeRead(int fd, char* data, std::size_t size, off_t at, std::uintmax_t& unread) {
    int error = ReadAll(fd, data, size, at);
    if (error != EIO)
        return error;
    for (std::size_t done = 0; done < size; done += kSector) {
        const std::size_t piece = std::min(kSector, size - done);
        error = ReadAll(fd, data + done, piece, at + static_cast<off_t>(done));
        if (error == EIO) {
            std::fill(data + done, data + done + piece, '\0');
            unread += piece;
        } else if (error != 0) {
            return error;
        }
    }
    return 0;
}

// Gives the file `from` the name `to` unless that name exists (another kept file, or one made
// by hand meanwhile): 0, EEXIST, or the system's error number. A file system that cannot do
// that in one step gets a second name and loses the first; one without second names gets the
// name looked at just before the rename, the narrowest window it leaves.
int PlaceWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    int error = errno;
    if (error != EINVAL && error != ENOSYS)
        return error;
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    error = errno;
    if (!NoSecondNames(error))
        return error;
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0)
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// More than anyone keeps by hand: the search for a free name ends.
constexpr int kKeptNames = 10000;

// The kept files beside `dataFile` by their number, lowest first.
std::vector<std::pair<int, std::string>> KeptFiles(const std::string& dataFile) {
    const std::string first = fs::path(dataFile).filename().string() + kKeptSuffix;
    std::vector<std::pair<int, std::string>> kept;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(FolderOf(dataFile), ec)) {
        const std::string name = entry.path().filename().string();
        if (name == first) {
            kept.emplace_back(1, KeptFileName(dataFile, 1));
            continue;
        }
        if (name.size() <= first.size() + 1 || name.compare(0, first.size() + 1, first + ".") != 0)
            continue;
        const std::string number = name.substr(first.size() + 1);
        if (number.size() > 6 || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const int n = std::stoi(number);
        if (n > 1)
            kept.emplace_back(n, KeptFileName(dataFile, n));
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}

}  // namespace

std::string KeptFileName(const std::string& dataFile, int n) {
    return dataFile + kKeptSuffix + (n > 1 ? "." + std::to_string(n) : std::string());
}

std::string LastKeptFile(const std::string& dataFile) {
    const auto kept = KeptFiles(dataFile);
    return kept.empty() ? std::string() : kept.back().second;
}

std::vector<std::string> TakeBackSecondNames(const std::string& dataFile) {
    std::vector<std::string> taken;
    struct stat file {};
    if (::stat(dataFile.c_str(), &file) != 0)
        return taken;
    for (const auto& [n, name] : KeptFiles(dataFile)) {
        struct stat kept {};
        if (::lstat(name.c_str(), &kept) != 0 || kept.st_dev != file.st_dev || kept.st_ino != file.st_ino)
            continue;
        if (::unlink(name.c_str()) == 0)
            taken.push_back(name);
    }
    if (!taken.empty())
        (void)SyncFolder(FolderOf(dataFile));
    return taken;
}

SetAsideFile::SetAsideFile(const std::string& dataFile, const std::function<void()>& between) {
    for (int n = 1; n < kKeptNames; ++n) {
        const std::string name = KeptFileName(dataFile, n);
        if (::link(dataFile.c_str(), name.c_str()) == 0) {
            kept_ = name;
            break;
        }
        const int error = errno;
        if (error == EEXIST)
            continue;
        if (!NoSecondNames(error)) {
            failure_ = SystemErrorWords(error);
            return;
        }
        if (!copy(dataFile, between))
            return;
        break;
    }
    if (kept_.empty()) {
        failure_ = "no queda un nombre libre para él en la carpeta de datos";
        return;
    }
    if (const int error = SyncFolder(FolderOf(dataFile)); error != 0) {
        undo();
        failure_ = SystemErrorWords(error);
    }
}

SetAsideFile::~SetAsideFile() {
    if (source_ >= 0)
        ::close(source_);
}

void SetAsideFile::undo() {
    if (kept_.empty())
        return;
    ::unlink(kept_.c_str());
    (void)SyncFolder(FolderOf(kept_));
    kept_.clear();
}

// The copy is made whole under a name of its own (with its writer's lock, so that a start sees
// it as a leftover only once this run is gone) and then given the first kept name free at that
// moment.
bool SetAsideFile::copy(const std::string& dataFile, const std::function<void()>& between) {
    const OwnFile temp = MakeOwnFile(dataFile, kSetAsideCopySuffix);
    if (!temp.made()) {
        failure_ = SystemErrorWords(temp.error);
        return false;
    }
    int error = 0;
    source_ = ::open(dataFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    const int target = ::open(temp.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    struct stat info {};
    if (source_ < 0 || target < 0 || ::fstat(source_, &info) != 0)
        error = errno;
    static constexpr std::size_t kChunk = 1 << 20;
    std::string buffer(kChunk, '\0');
    for (off_t at = 0; error == 0 && at < info.st_size;) {
        const std::size_t size = static_cast<std::size_t>(std::min<off_t>(kChunk, info.st_size - at));
        error = ReadWhatCanBeRead(source_, buffer.data(), size, at, unreadable_);
        if (error == 0)
            error = WriteAll(target, buffer.data(), size);
        at += static_cast<off_t>(size);
        if (between)
            between();
    }
    if (error == 0 && ::fsync(target) != 0)
        error = errno;
    if (target >= 0 && ::close(target) != 0 && error == 0)
        error = errno;
    for (int n = 1; error == 0 && kept_.empty() && n < kKeptNames; ++n) {
        const std::string name = KeptFileName(dataFile, n);
        error = PlaceWithoutReplacing(temp.path, name);
        if (error == 0)
            kept_ = name;
        else if (error == EEXIST)
            error = 0;
    }
    if (error != 0 || kept_.empty()) {
        ::unlink(temp.path.c_str());
        failure_ = error != 0 ? SystemErrorWords(error) : "no queda un nombre libre para él en la carpeta de datos";
        unreadable_ = 0;
        return false;
    }
    return true;
}

}  // namespace tarvi::db
