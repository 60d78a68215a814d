#pragma once
#include <string>

namespace engine {

// An advisory lock on a file, held while this object lives, so that two
// copies of the game never write the same data folder. The lock goes with
// the process: a killed copy leaves nothing to clean up.
class FolderLock {
public:
    // Name of the lock file beside the store.
    static constexpr const char* FILE_NAME = "store.lock";

    enum class Outcome { Held, Busy, Failed };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock on FILE_NAME in `folder` without waiting. Busy: another
    // holder has it; Failed: the file cannot be made or locked (`problem`
    // says why).
    static Outcome Take(const std::string& folder, FolderLock& lock, std::string* problem = nullptr);

    bool held() const { return fd_ >= 0; }

private:
    void Release() noexcept;
    int fd_ = -1;
};

}  // namespace engine
