/*
 * Reads and replaces whole files through POSIX calls, reporting failures as text through an
 * optional error string. Reading checks the kind and size on the opened descriptor, so the file
 * checked is the file read. Writing goes through a temporary file in a fixed order: write, sync,
 * rename, then sync the folder.
 */
#include "engine/base/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {
namespace {

// Called once S_ISREG has failed, so the last line covers whatever kind is left.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

void Say(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

std::optional<std::string> ReadSmallFile(const std::filesystem::path& file, std::size_t maxBytes, std::string* error) {
    // Non-blocking, so that opening a pipe returns at once and is refused below.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Say(error, file.string() + " cannot be read (" + std::strerror(errno) + ")");
        return std::nullopt;
    }
    struct stat st {};
    // Set only when the end of the file is reached, so a failure halfway returns none rather than
    // partial text.
    std::optional<std::string> text;
    if (::fstat(fd, &st) != 0) {
        Say(error, file.string() + " cannot be read (" + std::strerror(errno) + ")");
    } else if (!S_ISREG(st.st_mode)) {
        Say(error, file.string() + " is " + KindOf(st.st_mode) + ", not a file");
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        Say(error, file.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
    } else {
        std::string read;
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            // A signal interrupted the call before any data came; read again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                Say(error, file.string() + " cannot be read (" + std::strerror(errno) + ")");
                break;
            }
            if (n == 0) {
                text = std::move(read);
                break;
            }
            read.append(buffer, static_cast<size_t>(n));
            // A file that grows while it is read is held to the same cap.
            if (read.size() > maxBytes) {
                Say(error, file.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
                break;
            }
        }
    }
    ::close(fd);
    return text;
}

bool WriteFileWhole(const std::filesystem::path& file, std::string_view text, std::string* error) {
    std::filesystem::path temp = file;
    temp += ".tmp";
    // O_TRUNC clears what an earlier run may have left under this name, and O_NOFOLLOW makes the
    // open fail if the name is a symbolic link, so the write cannot land in the link's target.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        Say(error, temp.string() + " cannot be written (" + std::strerror(errno) + ")");
        return false;
    }
    bool ok = true;
    for (size_t done = 0; ok && done < text.size();) {
        // One write may take fewer bytes than asked, so done moves on by what was taken and the
        // loop sends the rest.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Say(error, temp.string() + " cannot be written (" + std::strerror(errno) + ")");
            ok = false;
        } else {
            done += static_cast<size_t>(n);
        }
    }
    // Must come before the rename; otherwise a power loss could leave the final name on content
    // that never reached the disk.
    if (ok && ::fsync(fd) != 0) {
        Say(error, temp.string() + " cannot be synced (" + std::strerror(errno) + ")");
        ok = false;
    }
    ::close(fd);
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        Say(error, file.string() + " cannot be replaced (" + std::strerror(errno) + ")");
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is kept once the folder is synced.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    // Failing to open or sync the folder does not change the result, since the new file is already
    // in place.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool WritableFileKind(const std::filesystem::path& file, std::string* error) {
    struct stat st {};
    // Absent counts as writable, because the caller's open can create the file.
    if (::stat(file.c_str(), &st) != 0) return errno == ENOENT;
    if (S_ISREG(st.st_mode)) return true;
    Say(error, file.string() + " is " + KindOf(st.st_mode) + ", not a file");
    return false;
}

}  // namespace eng
