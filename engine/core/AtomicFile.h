#pragma once
// A file that appears whole or not at all. It is written to a temporary file in the destination's
// own folder and renamed into place by commit(), so a process killed at any moment leaves the old
// file or none, never half of one. A file never committed is removed with its AtomicFile.
#include <cstdio>
#include <string>
#include <string_view>

namespace velmora {

class AtomicFile {
  public:
    explicit AtomicFile(std::string path) : path_(std::move(path)) {}
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file; false with the reason (missing folder, no permission ...).
    bool open(std::string& error);
    bool isOpen() const { return file_ != nullptr; }
    // For writing as the data comes (a trace); null until open().
    std::FILE* stream() const { return file_; }
    bool write(std::string_view bytes);
    // Flushes to disk and renames into place; false with the reason, and then nothing replaced.
    bool commit(std::string& error);
    // Drops what was written; the destination is untouched.
    void discard();
    const std::string& path() const { return path_; }

    // The whole file at once.
    static bool writeWhole(const std::string& path, std::string_view bytes, std::string& error);
    // Whether a file could be written at `path` now (its folder exists and takes a new file),
    // without touching an existing one; false with the reason.
    static bool checkWritable(const std::string& path, std::string& error);

  private:
    std::string path_;
    std::string tempPath_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

} // namespace velmora
