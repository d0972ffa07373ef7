#pragma once
#include <string>

namespace eng {

// Holds an exclusive lock on `path` (created when missing) for its lifetime, waiting for any
// other process that holds it: what two copies of the game on one folder take around a
// read-merge-write of a shared file. The lock is the file's own, never the file that is replaced,
// so a rename over that file cannot let a second writer in. A folder that cannot hold the lock
// file (read-only) gives no lock, with no line: the write that follows fails and says so itself.
class FileLock {
public:
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace eng
