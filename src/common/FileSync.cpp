/*
 * Flushes a file's or folder's contents to disk through a descriptor opened just for the call;
 * SyncFile and SyncFolder share SyncOpened and differ only in the open flags.
 */
#include "common/FileSync.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace tarvi {

namespace {

int SyncOpened(const std::string& path, int flags) {
    // A failed open returns its errno without syncing anything.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno;
    int error = 0;
    // An interrupted fsync is retried; any other error ends the loop and its errno is kept.
    while (::fsync(fd) != 0) {
        if (errno == EINTR)
            continue;
        // A folder some file systems cannot sync (EINVAL) has nothing more to write.
        if (!((flags & O_DIRECTORY) && errno == EINVAL))
            error = errno;
        break;
    }
    ::close(fd);
    return error;
}

}  // namespace

int SyncFile(const std::string& path) { return SyncOpened(path, O_RDONLY); }

std::string FolderOf(const std::string& file) {
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

int SyncFolder(const std::string& folder) { return SyncOpened(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY); }

}  // namespace tarvi
