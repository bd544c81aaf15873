#include "common/Leftovers.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tarvi {

namespace fs = std::filesystem;

namespace {

// Tries the writer lock of `path` without waiting: true when nobody holds it (the lock is then
// held through `fd`, which the caller closes).
bool takeIfFree(const std::string& path, int& fd) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        fd = -1;
        return false;
    }
    return true;
}

}  // namespace

WriterLock WriterLock::onOpenFile(int fd) { return WriterLock(fd, false, fd >= 0 && ::flock(fd, LOCK_EX) == 0); }

WriterLock WriterLock::creating(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return WriterLock(-1, false, false);
    return WriterLock(fd, true, ::flock(fd, LOCK_EX | LOCK_NB) == 0);
}

WriterLock::WriterLock(WriterLock&& other) noexcept : fd_(other.fd_), owned_(other.owned_), held_(other.held_) {
    other.fd_ = -1;
    other.owned_ = other.held_ = false;
}

WriterLock::~WriterLock() {
    if (held_ && !owned_)
        ::flock(fd_, LOCK_UN);
    if (owned_)
        ::close(fd_);  // releases the lock with it
}

OwnFile MakeOwnFile(const std::string& file, const std::string& suffix) {
    OwnFile own;
    for (int attempt = 0; attempt < 100; ++attempt) {
        own.path = file + "." + std::to_string(::getpid()) + (attempt ? "-" + std::to_string(attempt) : "") + suffix;
        WriterLock lock = WriterLock::creating(own.path);
        if (lock.held()) {
            own.lock.emplace(std::move(lock));
            return own;
        }
        own.error = errno;
        if (own.error != EEXIST)
            break;
    }
    return own;
}

int RemoveLeftovers(const std::string& folder,
                    const std::function<std::optional<std::string>(const std::string& name)>& ownerOf) {
    std::error_code ec;
    std::vector<std::pair<fs::path, std::string>> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(folder), ec)) {
        if (!entry.is_regular_file(ec))
            continue;
        if (std::optional<std::string> owner = ownerOf(entry.path().filename().string()))
            found.emplace_back(entry.path(), *owner);
    }
    int removed = 0;
    for (const auto& [path, owner] : found) {
        const fs::path deciding = path.parent_path() / owner;
        int fd = -1;
        const bool ownerGone = !fs::exists(deciding, ec);
        if (!ownerGone && !takeIfFree(deciding.string(), fd))
            continue;  // its writer is still at work
        // Removed while the writer lock is held here, so no writer can take the file meanwhile.
        if (fs::remove(path, ec))
            ++removed;
        if (fd >= 0)
            ::close(fd);
    }
    return removed;
}

}  // namespace tarvi
