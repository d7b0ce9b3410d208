#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

bool WriteAll(int fd, const uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Opens the temporary file `temp` locked for this write: made when missing, else taken
// over from a write that was killed. A write that holds it now is waited for; when that
// write has renamed it away meanwhile, the next file of the name is taken. A symbolic
// link in its place is removed, never followed. The descriptor, or -errno.
int OpenTemporary(const std::string& temp) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EINTR) continue;
            if (errno == ELOOP && ::unlink(temp.c_str()) == 0) continue;
            return -errno;
        }
        int locked;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {}
        struct stat opened {
        }, named{};
        if (locked != 0 || ::fstat(fd, &opened) != 0) {
            const int err = errno;
            ::close(fd);
            return -err;
        }
        if (::lstat(temp.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino)
            return fd;
        ::close(fd);  // renamed or removed by the write it waited for
    }
    return -EBUSY;
}

}  // namespace

std::string TemporaryPath(const std::string& target) {
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + "." + name + ".tmp";
}

int ReadToEnd(int fd, std::vector<uint8_t>& bytes) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        bytes.reserve(bytes.size() + static_cast<std::size_t>(st.st_size));
    uint8_t buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return 0;
        bytes.insert(bytes.end(), buf, buf + n);
    }
}

int ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? 0 : errno;
    const int err = ReadToEnd(fd, bytes);
    ::close(fd);
    return err;
}

std::string TargetPath(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            std::string target(real);
            std::free(real);
            return target;
        }
    }
    return path;
}

namespace {

// The locked write both public forms share: `target` is the name replaced (a link there
// already followed, or to be replaced); `change` gets the old content when given, else
// the content is `bytes`.
int WriteLocked(const std::string& target, const TFileChangeFn* change,
                const std::vector<uint8_t>* bytes, const TFileWriteFn& write) {
    // The lock: the temporary file beside the old one, held until the rename.
    const std::string temp = TemporaryPath(target);
    const int fd = OpenTemporary(temp);
    if (fd < 0) return -fd;
    // The lock ends with the descriptor, after the rename or the removal.
    const auto fail = [&](int err) {
        ::unlink(temp.c_str());
        ::close(fd);
        return err;
    };

    // The content as the last change left it, and this change.
    std::vector<uint8_t> changed;
    if (change) {
        if (const int err = ReadWholeFile(target, changed)) return fail(err);
        if ((*change)(changed) == TFileChange::Keep) return fail(0);
        bytes = &changed;
    }

    // The new file, emptied, with the old file's permissions.
    struct stat st {};
    mode_t mode;
    if (::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::ftruncate(fd, 0) != 0) return fail(errno);
    if (::fchmod(fd, mode) != 0) return fail(errno);

    // The content, flushed to the disk before the old file is replaced.
    errno = 0;
    const bool written = write ? write(fd, bytes->data(), bytes->size())
                               : WriteAll(fd, bytes->data(), bytes->size());
    if (!written) return fail(errno ? errno : EIO);
    if (::fsync(fd) != 0) return fail(errno);

    // Replace the old file in one step, then make the rename itself durable.
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno);
    ::close(fd);
    const int dir = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

}  // namespace

int UpdateFileContent(const std::string& path, const TFileChangeFn& change,
                      const TFileWriteFn& write) {
    return WriteLocked(TargetPath(path), &change, nullptr, write);
}

int ReplaceFileContent(const std::string& path, const std::vector<uint8_t>& bytes,
                       const TFileWriteFn& write, TLinkAtPath link) {
    return WriteLocked(link == TLinkAtPath::Follow ? TargetPath(path) : path, nullptr, &bytes,
                       write);
}
