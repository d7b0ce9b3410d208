#pragma once
// Replacing a file's whole content so that a failure at any point leaves the old file as
// it was: the new content is written beside it, flushed to the disk and renamed over it.
//
// The file written beside it has one fixed name (TemporaryPath), locked (flock) from
// before the old content is read until the new one is renamed over it. Every program
// that changes the file (the game windows, the archive tool, an add-on install) takes
// that lock first, so a change always starts from the content the last one left and
// none is lost, however many run at once. The lock lives on the temporary file itself
// rather than on a lock file of its own, so nothing stays beside the file between
// writes: folders such as ~/.config keep only their files. A program killed in the
// middle of a write leaves that one file behind, unlocked; the next write takes it over
// and renames it away, so killed writes never pile up.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Writes `size` bytes to the open file `fd`; false with errno set on failure.
using TFileWriteFn = std::function<bool(int fd, const uint8_t* data, std::size_t size)>;

// The whole file, or an errno. A missing file reads as empty (0).
int ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);
// Everything left to read from the open file `fd`; 0 or an errno.
int ReadToEnd(int fd, std::vector<uint8_t>& bytes);

// The file a path stands for: a symbolic link is followed, so that the rename replaces
// the file and not the link.
std::string TargetPath(const std::string& path);

// The temporary file of `target` (a path TargetPath gave): ".NAME.tmp" beside it.
std::string TemporaryPath(const std::string& target);

// What a change made of the content it was given: new content to write, or nothing to
// write (the file stays as it is).
enum class TFileChange : uint8_t { Write, Keep };
// Given the file's current content (empty for a missing file), changes it in place.
using TFileChangeFn = std::function<TFileChange(std::vector<uint8_t>& bytes)>;

// Reads `path` (following a symbolic link), lets `change` change the content and writes
// the result in its place, all under the file's lock: changes of the same file from any
// number of threads and programs take turns, each starting from the last one's result.
// The old file's permissions are kept (new files get 0666 less the umask). 0, or the
// errno of the failure; then the old file is untouched and no temporary file is left.
// `write` replaces write(2) (tests put a failing or stalling one in its place).
int UpdateFileContent(const std::string& path, const TFileChangeFn& change,
                      const TFileWriteFn& write = {});

// What a replacement does with a symbolic link at the path.
enum class TLinkAtPath : uint8_t {
    Follow,   // the file the link leads to gets the new content
    Replace,  // the link itself is replaced by a file (nothing is written through it)
};

// The whole content replaced by `bytes`, under the file's lock as UpdateFileContent.
int ReplaceFileContent(const std::string& path, const std::vector<uint8_t>& bytes,
                       const TFileWriteFn& write = {}, TLinkAtPath link = TLinkAtPath::Follow);
