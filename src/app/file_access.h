#pragma once
// Whole-file reads and writes for the command line: bounded reads that refuse folders and
// special files, and writes that replace a file atomically.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace fieldops {

// What went wrong with a file, worded to follow its path ("cannot open: No such file or directory").
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Save files and documents are small; anything larger is refused before it is read.
inline constexpr std::size_t kMaxFileBytes = 64u * 1024u * 1024u;

// The file's bytes. Throws FileError for a missing file, a folder, a special file (never
// blocking on a pipe) or a file over `maxBytes`.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes = kMaxFileBytes);

// Replaces `target` with `bytes`: written to a temporary file in the same folder, flushed to
// storage, then renamed over the target, so a failure at any point leaves the old file whole.
void WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

}  // namespace fieldops
