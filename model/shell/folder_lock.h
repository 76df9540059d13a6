#pragma once
// The exclusive lock by which a run owns its working folder. Two runs in one folder would
// share the scratch files and the success marker, and a second run of the same id would
// truncate the first one's results: the second run is refused before it touches any file.

#include <string>

namespace limnex {

class WorkingFolderLock {
  public:
    enum class Result { Taken, Busy, NotAFile, Failed };

    WorkingFolderLock() = default;
    ~WorkingFolderLock();
    WorkingFolderLock(const WorkingFolderLock&) = delete;
    WorkingFolderLock& operator=(const WorkingFolderLock&) = delete;

    // Takes the lock on the folder without waiting: the lock file in the folder, made when it
    // is missing, is locked, and removed again by Release. Busy when another run holds the
    // lock; NotAFile when the lock file's name stands for anything but a regular file (a FIFO,
    // a device, a folder), which is refused without waiting on it; Failed when the file cannot
    // be made, opened or locked (Error tells why). Taking a lock this object already holds
    // does nothing.
    Result Take(const std::string& folder, const std::string& lockFile);
    void Release();
    bool Held() const { return fd_ >= 0; }
    // The errno of the last Take that failed; 0 after one that did not.
    int Error() const { return error_; }

  private:
    int fd_ = -1;
    int error_ = 0;
    std::string lockFilePath_;  // the lock file this object locked
};

}  // namespace limnex
