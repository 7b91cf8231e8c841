#pragma once
#include <filesystem>

namespace eng {

/// An exclusive lock on a file, held while this lives. The system drops it when
/// the process ends in any way, so a killed holder never blocks the next one.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& file);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return held_; }
    /// Another holder has it. (A file that cannot be opened at all, in a folder
    /// that cannot be written, is not held yet not busy either.)
    bool Busy() const { return busy_; }

private:
    int fd_ = -1;
    bool held_ = false;
    bool busy_ = false;
};

}  // namespace eng
