#pragma once
// JsonLinesFile: an append-only log of one JSON object per line, written so that a crash loses
// at most the line being written: each line goes out in one write followed by a flush, and a
// torn last line left by an earlier crash is closed with a newline before anything is appended,
// so it cannot swallow the next record.
//
// The file's folder is created when it is missing.
//
// The log is only ever appended to as itself: a symbolic link, a pipe, a folder or any other
// thing than a regular file in its place is warned about once, and the game plays on without
// that log (never waiting on a pipe nobody reads). It rotates: when a line would take it past
// kRotateBytes it is renamed to "<name>.1" (one old file kept, the one before it dropped) and
// a new one begins.
//
// Failures never reach the caller as exceptions: logging must not stop the game. They are
// written to the debug log (once per run of failures, not once per line) and reported by
// Append's result.

#include <filesystem>
#include <string>
#include <string_view>

namespace fieldops {

class JsonLinesFile {
 public:
  JsonLinesFile() = default;
  explicit JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {}
  ~JsonLinesFile();
  /// A copy writes to the same file through a handle of its own, opened on its first line.
  JsonLinesFile(const JsonLinesFile& other) : path_(other.path_) {}
  JsonLinesFile& operator=(const JsonLinesFile& other);

  const std::filesystem::path& path() const { return path_; }
  /// Points the log at another file; the next line opens it.
  void SetPath(std::filesystem::path path);

  /// The size at which the log is rotated.
  static constexpr long long kRotateBytes = 1 << 20;

  /// Appends `json` (one complete JSON value, without a newline) and a newline in one write.
  /// False when the file could not be opened or written, or the log is off (see above).
  bool Append(std::string_view json);

  /// Appends `text` to `out` as a JSON string literal, quotes included. Bytes that are not valid
  /// UTF-8 become U+FFFD, so the line stays valid JSON whatever the text holds.
  static void AppendQuoted(std::string& out, std::string_view text);
  /// Appends `value` as a JSON number with `decimals` digits after the point, independent of
  /// the C locale; null for a value that is not finite (JSON has no NaN).
  static void AppendFixed(std::string& out, double value, int decimals);

 private:
  bool Open();
  void Close();
  void Fail(const char* what);
  bool Rotate();

  std::filesystem::path path_;
  int fd_ = -1;
  long long size_ = 0;
  bool failing_ = false;  // the last attempt failed and was logged
  bool off_ = false;      // not a regular file: warned once, nothing written
};

}  // namespace fieldops
