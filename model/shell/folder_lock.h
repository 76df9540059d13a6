#pragma once
// The exclusive lock by which a run owns its working folder. Two runs in one folder would
// share the scratch files and the success marker, and a second run of the same id would
// truncate the first one's results: the second run is refused before it touches any file.

#include <string>

namespace limnex {

class WorkingFolderLock {
  public:
    enum class Result { Taken, Busy, Failed };

    WorkingFolderLock() = default;
    ~WorkingFolderLock();
    WorkingFolderLock(const WorkingFolderLock&) = delete;
    WorkingFolderLock& operator=(const WorkingFolderLock&) = delete;

    // Takes the lock on the folder without waiting. The folder itself is locked, so taking
    // the lock creates nothing in it; on a file system that cannot lock a folder, or in a
    // folder that cannot be read, the lock file in the folder is locked instead, and removed
    // again by Release. Busy when another run holds the lock; Failed when neither can be
    // locked. Taking a lock this object already holds does nothing.
    Result Take(const std::string& folder, const std::string& lockFile);
    void Release();
    bool Held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
    std::string lockFilePath_;  // the lock file this object locked; empty for the folder
};

}  // namespace limnex
