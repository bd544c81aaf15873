// The lock is an open-file-description record lock: owned by the open lock file rather than by
// the process, so it follows the descriptor (two in one process conflict like two programs),
// and unlike flock(2) a change between shared and exclusive is one step that keeps the old
// lock when it is refused.
#include "db/DataFileUse.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tarvi::db {

DataFileUse::DataFileUse(const std::string& dataFile) {
    const std::string path = lockFileFor(dataFile);
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0)
        failure_ = path + ": " + std::strerror(errno);
}

DataFileUse::~DataFileUse() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::string DataFileUse::lockFileFor(const std::string& dataFile) { return dataFile + ".lock"; }

bool DataFileUse::takeShared() { return take(F_RDLCK, Hold::Shared); }

bool DataFileUse::takeExclusive() { return take(F_WRLCK, Hold::Exclusive); }

bool DataFileUse::take(short type, Hold hold) {
    byAnother_ = false;
    if (fd_ < 0)
        return false;
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // the whole file, however long
    while (::fcntl(fd_, F_OFD_SETLK, &lock) != 0) {
        if (errno == EINTR)
            continue;
        byAnother_ = errno == EAGAIN || errno == EACCES;
        if (!byAnother_)
            failure_ = std::strerror(errno);
        return false;
    }
    hold_ = hold;
    return true;
}

}  // namespace tarvi::db
