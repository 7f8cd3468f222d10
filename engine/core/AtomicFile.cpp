/*
 * Writes a uniquely named temporary file beside the destination and renames it over the
 * destination once the data has been flushed to disk. The order is open(), write(), commit().
 * file_ is set while the stream is open, tempPath_ while there is a temporary to remove, and
 * failed_ remembers a short write so that commit() refuses it.
 */
#include "engine/core/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace velmora {

namespace {

std::string folderOf(const std::string& path) {
    std::filesystem::path p(path);
    std::string dir = p.parent_path().string();
    return dir.empty() ? "." : dir;
}

// Opens a new, unique file beside `path`; -1 with errno set when it cannot.
int createTemp(const std::string& path, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path p(path);
    std::random_device rd;
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The process id and counter keep concurrent writers apart; the random part helps against
        // leftovers of an earlier process with the same id.
        std::string name = "." + p.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                           std::to_string(counter++) + "-" + std::to_string(rd() % 100000);
        tempPath = (p.parent_path() / name).string();
        // O_EXCL makes open fail with EEXIST instead of reusing a file. Only that error is worth
        // another name; any other is returned at once.
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

AtomicFile::~AtomicFile() {
    discard();
}

bool AtomicFile::open(std::string& error) {
    discard();
    if (path_.empty()) {
        error = "no file name given";
        return false;
    }
    if (std::filesystem::is_directory(path_)) {
        error = path_ + " is a folder";
        return false;
    }
    int fd = createTemp(path_, tempPath_);
    if (fd < 0) {
        error = "cannot write in " + folderOf(path_) + ": " + std::strerror(errno);
        tempPath_.clear();
        return false;
    }
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        // The message is built before close and unlink, which may change errno.
        error = std::string("cannot write ") + path_ + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
        return false;
    }
    failed_ = false;
    return true;
}

bool AtomicFile::write(std::string_view bytes) {
    if (!file_) return false;
    // A failure sticks: later writes return false even if their own bytes go through.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
    return !failed_;
}

bool AtomicFile::commit(std::string& error) {
    if (!file_) {
        error = path_ + " was not opened";
        return false;
    }
    // fflush hands the stdio buffer to the system and fsync waits for the disk. Both come before
    // the rename, so a crash does not leave the final name on half-written data.
    bool ok = !failed_ && std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0 && !std::ferror(file_);
    int savedErrno = errno;
    // fclose stands first in the expression so that it runs even when ok is already false.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (!ok) {
        error = std::string("cannot write ") + path_ + ": " + std::strerror(savedErrno ? savedErrno : EIO);
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
        return false;
    }
    // Both names are in one folder and so on one filesystem, where rename replaces the destination
    // in a single step.
    if (::rename(tempPath_.c_str(), path_.c_str()) != 0) {
        error = std::string("cannot put ") + path_ + " in place: " + std::strerror(errno);
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
        return false;
    }
    tempPath_.clear();
    return true;
}

void AtomicFile::discard() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

bool AtomicFile::writeWhole(const std::string& path, std::string_view bytes, std::string& error) {
    AtomicFile f(path);
    if (!f.open(error)) return false;
    if (!f.write(bytes)) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return f.commit(error);
}

bool AtomicFile::checkWritable(const std::string& path, std::string& error) {
    AtomicFile probe(path);
    return probe.open(error); // the probe's temporary file goes with it
}

} // namespace velmora
