#include "ArchiveCtrl.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "Folders.h"
#include "GameCtrl.h"
#include "LangText.h"
#include "TextCase.h"

namespace {

// Field offsets and capacities of a record.
constexpr std::size_t kCategoryAt = 0, kCategoryCap = 30;
constexpr std::size_t kMoveOrderAt = 31;
constexpr std::size_t kBlackNameAt = 95, kWhiteNameAt = 126, kNameCap = 30;
constexpr std::size_t kCommentAt = 157, kCommentCap = 255;
constexpr std::size_t kStartAt = 416, kDurationAt = 424;

void PutCounted(TArchiveBytes& rec, std::size_t at, std::size_t cap, const std::string& text) {
    const std::size_t n = text.size() < cap ? text.size() : cap;
    rec[at] = static_cast<uint8_t>(n);
    std::memcpy(rec.data() + at + 1, text.data(), n);
}

std::string GetCounted(const uint8_t* rec, std::size_t at, std::size_t cap) {
    const std::size_t n = rec[at] < cap ? rec[at] : cap;
    return std::string(reinterpret_cast<const char*>(rec + at + 1), n);
}

void PutLE(TArchiveBytes& rec, std::size_t at, uint64_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) rec[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t GetLE(const uint8_t* rec, std::size_t at, std::size_t bytes) {
    uint64_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(rec[at + i]) << (8 * i);
    return value;
}

// Every line break of the comment box (\n, \r or \r\n) becomes \r\n.
std::string CrLfLines(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

TArchiveStatus Failure(int err) { return {false, std::strerror(err)}; }

// The whole file, or an errno. A missing file reads as empty.
int ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? 0 : errno;
    uint8_t buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return err;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buf, buf + n);
    }
    ::close(fd);
    return 0;
}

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

// The file a path stands for: a symbolic link is followed, so that the rename replaces
// the archive and not the link.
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

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

std::string ArchiveFilePath() { return AddOnFolder() + "quorvel.qdb"; }

TArchiveRecord MakeArchiveRecord(const TGame& game, const std::string& category,
                                 const std::string& blackName, const std::string& whiteName,
                                 const std::string& comment) {
    TArchiveRecord r;
    r.Category = category.substr(0, kCategoryCap);
    r.MoveOrder = game.FMoveOrder;
    r.BlackName = blackName.substr(0, kNameCap);
    r.WhiteName = whiteName.substr(0, kNameCap);
    r.Comment = CrLfLines(comment).substr(0, kCommentCap);
    r.Start = game.FGameStart;
    r.Duration = game.FGameTime;
    return r;
}

TArchiveBytes EncodeArchiveRecord(const TArchiveRecord& record) {
    TArchiveBytes rec{};  // zero-filled: reserved bytes and string tails stay zero
    PutCounted(rec, kCategoryAt, kCategoryCap, record.Category);
    std::memcpy(rec.data() + kMoveOrderAt, record.MoveOrder.data(), record.MoveOrder.size());
    PutCounted(rec, kBlackNameAt, kNameCap, record.BlackName);
    PutCounted(rec, kWhiteNameAt, kNameCap, record.WhiteName);
    PutCounted(rec, kCommentAt, kCommentCap, record.Comment);
    PutLE(rec, kStartAt, std::bit_cast<uint64_t>(record.Start), 8);
    PutLE(rec, kDurationAt, static_cast<uint32_t>(record.Duration), 4);
    return rec;
}

TArchiveRecord DecodeArchiveRecord(const uint8_t* bytes) {
    TArchiveRecord r;
    r.Category = GetCounted(bytes, kCategoryAt, kCategoryCap);
    std::memcpy(r.MoveOrder.data(), bytes + kMoveOrderAt, r.MoveOrder.size());
    r.BlackName = GetCounted(bytes, kBlackNameAt, kNameCap);
    r.WhiteName = GetCounted(bytes, kWhiteNameAt, kNameCap);
    r.Comment = GetCounted(bytes, kCommentAt, kCommentCap);
    r.Start = std::bit_cast<double>(GetLE(bytes, kStartAt, 8));
    r.Duration = static_cast<int32_t>(static_cast<uint32_t>(GetLE(bytes, kDurationAt, 4)));
    return r;
}

TArchiveStatus ReadArchive(const std::string& path, std::vector<TArchiveRecord>& records) {
    records.clear();
    std::vector<uint8_t> bytes;
    if (const int err = ReadWholeFile(path, bytes)) return Failure(err);
    const std::size_t count = bytes.size() / kArchiveRecordSize;  // an incomplete tail is ignored
    records.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        records.push_back(DecodeArchiveRecord(bytes.data() + i * kArchiveRecordSize));
    return {};
}

TArchiveStatus AppendToArchive(const std::string& path, const TArchiveRecord& record,
                               const TArchiveWriteFn& write) {
    const std::string target = TargetPath(path);

    // 1. The old whole records; a partial record at the end is dropped.
    std::vector<uint8_t> bytes;
    if (const int err = ReadWholeFile(target, bytes)) return Failure(err);
    bytes.resize(bytes.size() / kArchiveRecordSize * kArchiveRecordSize);
    const TArchiveBytes rec = EncodeArchiveRecord(record);
    bytes.insert(bytes.end(), rec.begin(), rec.end());

    // 2. The new file beside the old one, with the old file's permissions.
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return Failure(errno);
    const auto fail = [&](int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        return Failure(err);
    };
    struct stat st {};
    mode_t mode;
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) return fail(errno);

    // 3. All records, flushed to the disk before the old file is replaced.
    errno = 0;
    const bool written =
        write ? write(fd, bytes.data(), bytes.size()) : WriteAll(fd, bytes.data(), bytes.size());
    if (!written) return fail(errno ? errno : EIO);
    if (::fsync(fd) != 0) return fail(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return Failure(err);
    }

    // 4. Replace the old file in one step, then make the rename itself durable.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return Failure(err);
    }
    const int dir = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

TArchiveStatus SaveGameToArchive(const TGame& game, const std::string& category,
                                 const std::string& blackName, const std::string& whiteName,
                                 const std::string& comment) {
    // The per-user data folder is made on the first save that needs it.
    MakeFolders(AddOnFolder());
    return AppendToArchive(ArchiveFilePath(),
                           MakeArchiveRecord(game, category, blackName, whiteName, comment));
}

TArchiveStatus LoadArchiveCategories(const std::string& path,
                                     std::vector<std::string>& categories) {
    categories.clear();
    std::vector<TArchiveRecord> records;
    const TArchiveStatus status = ReadArchive(path, records);
    if (!status.Ok) return status;
    for (const TArchiveRecord& r : records) {
        if (r.Category.empty()) continue;
        bool known = false;
        for (const std::string& c : categories)
            if (SameTextIgnoringCase(c, r.Category)) {
                known = true;
                break;
            }
        if (!known) categories.push_back(r.Category);
    }
    return {};
}

TArchiveStatus LoadArchiveCategories(std::vector<std::string>& categories) {
    return LoadArchiveCategories(ArchiveFilePath(), categories);
}
