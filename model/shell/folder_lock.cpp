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

// The lock file opened for reading (flock needs no more), made when it is missing; -1 with
// errno set when neither works. A name that stands for anything but a regular file (a FIFO, a
// device, a folder, a socket) is never opened in a way that could wait: -1 with notAFile set.
int openLockFile(const std::string& path, bool& notAFile) {
    notAFile = false;
    const int made = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (made >= 0) {
        // Readable whatever the umask: a run of another user must be able to open it too.
        ::fchmod(made, 0644);
        return made;
    }
    if (errno != EEXIST) return -1;
    struct stat named {};
    if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
        notAFile = true;
        return -1;
    }
    // Another run's file: opened without truncation, so opening it changes nothing when that
    // run holds it. Opened without waiting, and looked at again once open: the name may have
    // been given to something else in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat opened {};
    if (fd < 0 || ::fstat(fd, &opened) != 0) {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        errno = error;
        return -1;
    }
    if (!S_ISREG(opened.st_mode)) {
        ::close(fd);
        notAFile = true;
        return -1;
    }
    return fd;
}

}  // namespace

WorkingFolderLock::~WorkingFolderLock() {
    Release();
}

WorkingFolderLock::Result WorkingFolderLock::Take(const std::string& folder,
                                                  const std::string& lockFile) {
    if (fd_ >= 0) return Result::Taken;
    error_ = 0;
    // Every run that may write into the folder can make a file in it or open the one that is
    // there, whatever else its user may do there: so every run locks the same lock file. (A
    // lock on the folder itself could be taken only by a run that can read the folder, and
    // would not see a lock on the file.) The holder removes the file when it lets go; a run
    // that locked a file just removed that way tries again on the new one.
    const std::string path = folder + "/" + lockFile;
    for (int attempt = 0; attempt < 100; ++attempt) {
        bool notAFile = false;
        const int fd = openLockFile(path, notAFile);
        if (notAFile) return Result::NotAFile;
        if (fd < 0) {
            error_ = errno;
            return Result::Failed;
        }
        const int error = lockExclusive(fd);
        if (error != 0) {
            ::close(fd);
            if (error == EWOULDBLOCK) return Result::Busy;
            error_ = error;
            return Result::Failed;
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
    error_ = EAGAIN;
    return Result::Failed;
}

void WorkingFolderLock::Release() {
    if (fd_ < 0) return;
    // Removed while still held, so no other run can take the old file for a valid lock. Where
    // this run may not remove it (a sticky folder, the file of another user) it stays, and the
    // next run locks it as it is.
    ::unlink(lockFilePath_.c_str());
    lockFilePath_.clear();
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace limnex
