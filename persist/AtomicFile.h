#pragma once
// Replacing a file's whole content so that a failure at any point leaves the old file as
// it was: the new content is written beside it, flushed to the disk and renamed over it.
//
// The file written beside it has one fixed name (TemporaryPath), locked while a write
// uses it. A program killed in the middle of a write leaves that one file behind; the
// next write takes it over and renames it away, so killed writes never pile up.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Writes `size` bytes to the open file `fd`; false with errno set on failure.
using TFileWriteFn = std::function<bool(int fd, const uint8_t* data, std::size_t size)>;

// The whole file, or an errno. A missing file reads as empty (0).
int ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

// The file a path stands for: a symbolic link is followed, so that the rename replaces
// the file and not the link.
std::string TargetPath(const std::string& path);

// The temporary file of `target` (a path TargetPath gave): ".NAME.tmp" beside it.
std::string TemporaryPath(const std::string& target);

// Replaces the content of `path` (following a symbolic link) by `bytes`, keeping the old
// file's permissions (new files get 0666 less the umask). 0, or the errno of the failure;
// then the old file is untouched and no temporary file is left. Two writes of the same
// file at once take turns. `write` replaces
// write(2) (tests put a failing one in its place).
int ReplaceFileContent(const std::string& path, const std::vector<uint8_t>& bytes,
                       const TFileWriteFn& write = {});
