#include "db/SetAside.h"

#include "common/FileSync.h"
#include "common/SystemError.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tarvi::db {

namespace fs = std::filesystem;

namespace {

constexpr const char* kKeptSuffix = ".dañado";

std::string FolderOf(const std::string& file) {
    const fs::path folder = fs::path(file).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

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

}  // namespace

std::string KeptFileName(const std::string& dataFile, int n) {
    return dataFile + kKeptSuffix + (n > 1 ? "." + std::to_string(n) : std::string());
}

std::string LastKeptFile(const std::string& dataFile) {
    const std::string first = fs::path(dataFile).filename().string() + kKeptSuffix;
    int last = 0;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(FolderOf(dataFile), ec)) {
        const std::string name = entry.path().filename().string();
        if (name == first) {
            last = std::max(last, 1);
            continue;
        }
        if (name.size() <= first.size() + 1 || name.compare(0, first.size() + 1, first + ".") != 0)
            continue;
        const std::string number = name.substr(first.size() + 1);
        if (number.size() > 6 || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        last = std::max(last, std::stoi(number));
    }
    return last > 0 ? KeptFileName(dataFile, last) : std::string();
}

SetAsideFile::SetAsideFile(const std::string& dataFile) {
    for (int n = 1; n < 10000 && kept_.empty(); ++n) {
        const std::string name = KeptFileName(dataFile, n);
        struct stat info {};
        if (::lstat(name.c_str(), &info) == 0)
            continue;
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
        kept_ = name;
        if (!copy(dataFile)) {
            kept_.clear();
            return;
        }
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
// it as a leftover only once this run is gone) and then given the kept name.
bool SetAsideFile::copy(const std::string& dataFile) {
    std::string temp;
    std::optional<WriterLock> writing;
    for (int attempt = 0; attempt < 100 && !writing; ++attempt) {
        temp = dataFile + "." + std::to_string(::getpid()) + (attempt ? "-" + std::to_string(attempt) : "") +
               kSetAsideCopySuffix;
        if (WriterLock lock = WriterLock::creating(temp); lock.held())
            writing.emplace(std::move(lock));
        else if (errno != EEXIST)
            break;
    }
    if (!writing) {
        failure_ = SystemErrorWords(errno);
        return false;
    }
    int error = 0;
    source_ = ::open(dataFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    const int target = ::open(temp.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (source_ < 0 || target < 0)
        error = errno;
    static constexpr std::size_t kChunk = 1 << 20;
    std::string buffer(kChunk, '\0');
    for (off_t at = 0; error == 0;) {
        const ssize_t got = ::pread(source_, buffer.data(), kChunk, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = errno;
            break;
        }
        if (got == 0)
            break;
        error = WriteAll(target, buffer.data(), static_cast<std::size_t>(got));
        at += got;
    }
    if (error == 0 && ::fsync(target) != 0)
        error = errno;
    if (target >= 0 && ::close(target) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temp.c_str(), kept_.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        failure_ = SystemErrorWords(error);
        return false;
    }
    return true;
}

}  // namespace tarvi::db
