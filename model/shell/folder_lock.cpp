// Working-folder lock over flock(2): the lock belongs to the open file description, so it
// ends with the process whatever way the process ends, and no stale lock outlives a
// crashed run.
#include "shell/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace limnex {

namespace {

// 0 when the lock is taken, else the errno of the failed flock.
int lockExclusive(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

}  // namespace

WorkingFolderLock::~WorkingFolderLock() {
    Release();
}

WorkingFolderLock::Result WorkingFolderLock::Take(const std::string& folder,
                                                  const std::string& lockFile) {
    if (fd_ >= 0) return Result::Taken;
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        const int error = lockExclusive(dir);
        if (error == 0) {
            fd_ = dir;
            return Result::Taken;
        }
        ::close(dir);
        if (error == EWOULDBLOCK) return Result::Busy;
    }
    // A file system that locks no folders (network mounts), or a folder that can be written
    // but not read: the lock file. Opened without truncation, so opening it changes nothing
    // when another run holds it. The holder removes it when it lets go; a run that locked a
    // file just removed that way tries again on the new one.
    const std::string path = folder + "/" + lockFile;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) return Result::Failed;
        const int error = lockExclusive(fd);
        if (error != 0) {
            ::close(fd);
            return error == EWOULDBLOCK ? Result::Busy : Result::Failed;
        }
        struct stat locked {};
        struct stat named {};
        if (::fstat(fd, &locked) == 0 && ::stat(path.c_str(), &named) == 0 &&
            locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
            fd_ = fd;
            lockFilePath_ = path;
            return Result::Taken;
        }
        ::close(fd);
    }
    return Result::Failed;
}

void WorkingFolderLock::Release() {
    if (fd_ < 0) return;
    // Removed while still held, so no other run can take the old file for a valid lock.
    if (!lockFilePath_.empty()) ::unlink(lockFilePath_.c_str());
    lockFilePath_.clear();
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace limnex
