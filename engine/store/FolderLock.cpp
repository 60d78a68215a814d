#include "engine/store/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace engine {

FolderLock::~FolderLock() { Release(); }

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void FolderLock::Release() noexcept {
#ifndef __EMSCRIPTEN__
    if (fd_ >= 0) close(fd_);  // closing the last descriptor drops the lock
#endif
    fd_ = -1;
}

FolderLock::Outcome FolderLock::Take(const std::string& folder, FolderLock& lock, std::string* problem) {
    lock.Release();
#ifdef __EMSCRIPTEN__
    (void)folder;
    (void)problem;
    return Outcome::Held;  // one page, one store: nothing to share with
#else
    const std::string path = (std::filesystem::path(folder) / FILE_NAME).string();
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (problem) *problem = "cannot open " + path + ": " + std::strerror(errno);
        return Outcome::Failed;
    }
    // flock, not fcntl: its lock belongs to this open file, so a second
    // store in the same process is refused too, and closing another
    // descriptor of the file elsewhere does not drop it.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) return Outcome::Busy;
        if (problem) *problem = "cannot lock " + path + ": " + std::strerror(error);
        return Outcome::Failed;
    }
    lock.fd_ = fd;
    return Outcome::Held;
#endif
}

}  // namespace engine
