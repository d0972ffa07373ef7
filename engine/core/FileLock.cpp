/*
 * Takes a blocking flock in the constructor and holds it through the open descriptor; a failed
 * open or lock leaves fd_ negative.
 */
#include "FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace eng {

FileLock::FileLock(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return;
    int locked;
    do {
        // A signal may interrupt the wait; only EINTR retries.
        locked = ::flock(fd_, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) return;
    ::close(fd_);
    fd_ = -1;
}

FileLock::~FileLock() {
    // Closing the file lets the lock go.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace eng
