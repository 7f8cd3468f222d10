#pragma once
// An advisory lock on a file, held until the FileLock goes (or its process ends, however it
// ends: the system lets go of it then), so two programs never do the same work at once.
#include <string>

namespace velmora {

class FileLock {
  public:
    FileLock() = default;
    ~FileLock() { release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock without waiting, creating the file when needed; false when another holder
    // has it or the file cannot be made (the reason in `error`).
    bool tryLock(const std::string& path, std::string& error);
    bool held() const { return fd_ >= 0; }
    void release();

    // Whether someone holds the lock on `path` now (a look, the lock not kept).
    static bool isHeld(const std::string& path);

  private:
    int fd_ = -1;
};

} // namespace velmora
