// SPDX-License-Identifier: MIT
#include "calendar/calendar_file_io.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads a whole stream or file into memory up to a limit, and writes a regular file by filling a
// new one beside it and renaming that over the target, so a failed write leaves the old contents
// in place. System failures are reported from errno, so the code below sets or restores it before
// calling here.
bool Refuse(std::string& error, const std::string& what, const std::string& path) {
    error = what + " " + path + ": " + std::strerror(errno);
    return false;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // A write may take only part of the text, so the next one continues from `done`.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A new file beside `target`, made as any new file would be (the umask applies).
int CreateBeside(const std::string& target, std::string& name) {
    // Only a name already in use leads to another attempt; other errors return at once with errno
    // intact.
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + ".tavro-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

bool ReadWholeStream(std::FILE* in, const std::string& name, std::string& text, std::string& error, size_t limit) {
    text.clear();
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        // Checked before appending, so `text` never exceeds the limit; a size exactly equal to it
        // is accepted.
        if (text.size() + n > limit) {
            text.clear();
            error = "cannot read " + name + ": larger than " + std::to_string(limit >> 20) + " MiB";
            return false;
        }
        text.append(buffer, n);
    }
    if (std::ferror(in)) return Refuse(error, "cannot read", name);
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& text, std::string& error, size_t limit) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return Refuse(error, "cannot read", path);
    struct stat st {};
    if (::fstat(::fileno(in), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(in);
        // Set after fclose, which may itself change errno.
        errno = EISDIR;
        return Refuse(error, "cannot read", path);
    }
    const bool ok = ReadWholeStream(in, path, text, error, limit);
    std::fclose(in);
    return ok;
}

bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error) {
    // Through a link the file it names is replaced, not the link.
    char resolved[PATH_MAX];
    const std::string target = ::realpath(path.c_str(), resolved) ? resolved : path;
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    // A device or pipe is written directly, since a rename would put a regular file in its place.
    const bool inPlace = exists && !S_ISREG(st.st_mode);
    std::string temp;
    const int fd = inPlace ? ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC) : CreateBeside(target, temp);
    if (fd < 0) return Refuse(error, "cannot write", path);
    int reason = 0;
    if (exists && !inPlace) ::fchmod(fd, st.st_mode & 07777);
    // Flushed to disk before the rename, so the target's name does not come to refer to data not
    // yet stored.
    if (!WriteAll(fd, text) || (!inPlace && ::fsync(fd) != 0)) reason = errno;
    if (::close(fd) != 0 && reason == 0) reason = errno;
    if (!inPlace && reason == 0 && ::rename(temp.c_str(), target.c_str()) != 0) reason = errno;
    if (reason == 0) return true;
    if (!inPlace) ::unlink(temp.c_str());
    // The unlink may have overwritten errno, so the first failure is put back for the message.
    errno = reason;
    return Refuse(error, "cannot write", path);
}
