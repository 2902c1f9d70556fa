#pragma once
// Whole-file reads for the command line: bounded, refusing folders and special files (never
// blocking on a pipe). Writes go through the engine's Storage::WriteFileAtomic.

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

// Everything on standard input, to its end (a pipe, a file or a terminal). Throws FileError for a
// read error or more than `maxBytes`.
std::vector<std::uint8_t> ReadStandardInput(std::size_t maxBytes = kMaxFileBytes);

// Writes all of `bytes` to standard output; false when they could not all be written.
bool WriteStandardOutput(std::span<const std::uint8_t> bytes);

}  // namespace fieldops
