// The lock is an open-file-description record lock: owned by the open descriptor rather than by
// the process, so it follows the descriptor (two in one process conflict like two programs),
// the engine's own unlocking of the whole file (a classic lock call) leaves it alone, and a
// change between shared and exclusive is one step that keeps the old lock when it is refused.
#include "db/DataFileUse.h"

#include "common/SystemError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvi::db {

namespace {

// The engine locks the bytes from 0x40000000 to 0x400001FF of every database file (the page
// that holds them never holds data). Record locks are advisory, so a lock on a byte past them
// keeps no read or write of the file from happening; it is well clear of them, and under 2 GiB
// so that a file system with 32-bit lock offsets takes it too.
constexpr off_t kMarkByte = 0x50000000;

}  // namespace

DataFileUse::DataFileUse(const std::string& dataFile) : file_(dataFile) {
    // Not blocking: a name that is no regular file (a pipe) must not stop the start here.
    fd_ = ::open(dataFile.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) {
        failure_ = dataFile + ": " + SystemErrorWords(errno);
        return;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        failure_ = dataFile + ": no es un archivo";
        ::close(fd_);
        fd_ = -1;
    }
}

DataFileUse::~DataFileUse() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool DataFileUse::takeShared() { return take(F_RDLCK, Hold::Shared); }

bool DataFileUse::takeExclusive() { return take(F_WRLCK, Hold::Exclusive); }

void DataFileUse::letGo() { (void)take(F_UNLCK, Hold::None); }

bool DataFileUse::namesTheFile() const {
    struct stat opened {}, named {};
    return fd_ >= 0 && ::fstat(fd_, &opened) == 0 && ::stat(file_.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool DataFileUse::take(short type, Hold hold) {
    byAnother_ = false;
    if (fd_ < 0)
        return false;
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kMarkByte;
    lock.l_len = 1;
    while (::fcntl(fd_, F_OFD_SETLK, &lock) != 0) {
        if (errno == EINTR)
            continue;
        byAnother_ = errno == EAGAIN || errno == EACCES;
        if (!byAnother_)
            failure_ = file_ + ": " + SystemErrorWords(errno);
        return false;
    }
    hold_ = hold;
    return true;
}

}  // namespace tarvi::db
