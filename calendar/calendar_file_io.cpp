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

bool WriteAll(int fd, std::string_view text) {
    size_t done = 0;
    while (done < text.size()) {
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

FileReplacement::~FileReplacement() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_installed && !m_temp.empty()) ::unlink(m_temp.c_str());
}

bool FileReplacement::Fail(std::string& error, int reason) {
    errno = reason;
    return Refuse(error, "cannot write", m_path);
}

bool FileReplacement::Open(const std::string& path, std::string& error) {
    m_path = path;
    // Through a link the file it names is replaced, not the link.
    char resolved[PATH_MAX];
    m_target = ::realpath(path.c_str(), resolved) ? resolved : path;
    struct stat st {};
    const bool exists = ::stat(m_target.c_str(), &st) == 0;
    const bool inPlace = exists && !S_ISREG(st.st_mode);
    m_fd = inPlace ? ::open(m_target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC) : CreateBeside(m_target, m_temp);
    if (m_fd < 0) {
        m_temp.clear();
        return Fail(error, errno);
    }
    if (exists && !inPlace) ::fchmod(m_fd, st.st_mode & 07777);
    return true;
}

bool FileReplacement::Write(std::string_view text, std::string& error) {
    return WriteAll(m_fd, text) || Fail(error, errno);
}

bool FileReplacement::Complete(std::string& error) {
    int reason = 0;
    if (!m_temp.empty() && ::fsync(m_fd) != 0) reason = errno;
    if (::close(m_fd) != 0 && reason == 0) reason = errno;
    m_fd = -1;
    return reason == 0 || Fail(error, reason);
}

bool FileReplacement::Install(std::string& error) {
    if (!m_temp.empty() && ::rename(m_temp.c_str(), m_target.c_str()) != 0) return Fail(error, errno);
    m_installed = true;
    return true;
}

TextSpool::~TextSpool() {
    if (m_fd >= 0) ::close(m_fd);
}

bool TextSpool::Open(std::string& error) {
    const char* folder = std::getenv("TMPDIR");
    m_folder = folder != nullptr && *folder != '\0' ? folder : "/tmp";
    std::string name = m_folder + "/tavro-spool-XXXXXX";
    m_fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (m_fd < 0) return Refuse(error, "cannot write a temporary file in", m_folder);
    ::unlink(name.c_str());
    return true;
}

bool TextSpool::Append(std::string_view text, std::string& error) {
    return WriteAll(m_fd, text) || Refuse(error, "cannot write a temporary file in", m_folder);
}

bool TextSpool::Replay(CalendarOutput& out, std::string& error) {
    if (::lseek(m_fd, 0, SEEK_SET) != 0) return Refuse(error, "cannot read a temporary file in", m_folder);
    std::string buffer(size_t{1} << 20, '\0');
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Refuse(error, "cannot read a temporary file in", m_folder);
        if (n == 0) return true;
        if (!out.Write(std::string_view(buffer.data(), static_cast<size_t>(n)), error)) return false;
    }
}

bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error) {
    FileReplacement file;
    return file.Open(path, error) && file.Write(text, error) && file.Complete(error) && file.Install(error);
}
