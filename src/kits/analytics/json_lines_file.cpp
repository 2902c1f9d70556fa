#include "kits/analytics/json_lines_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>
#include <algorithm>

#include "engine/debug.h"

namespace fieldops {

JsonLinesFile::~JsonLinesFile() { Close(); }

JsonLinesFile& JsonLinesFile::operator=(const JsonLinesFile& other) {
  if (this != &other) SetPath(other.path_);
  return *this;
}

void JsonLinesFile::SetPath(std::filesystem::path path) {
  Close();
  path_ = std::move(path);
  failing_ = false;
  off_ = false;
}

void JsonLinesFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void JsonLinesFile::Fail(const char* what) {
  const int error = errno;
  Close();  // reopened (and its tail repaired) by the next line
  if (failing_) return;
  failing_ = true;
  std::string message = "Cannot ";
  message += what;
  message += " log file \"" + path_.string() + "\": ";
  message += error != 0 ? std::strerror(error) : "unknown error";
  Debug::LogError(message);
}

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool JsonLinesFile::Open() {
  if (fd_ >= 0) return true;
  if (off_) return false;
  if (path_.empty()) {
    errno = ENOENT;
    Fail("open");
    return false;
  }
  // The data folder does not exist before the first save, and the first events come earlier.
  if (path_.has_parent_path()) {
    std::error_code ignored;  // a failure shows as the open's own error below
    std::filesystem::create_directories(path_.parent_path(), ignored);
  }
  // O_NOFOLLOW: never through a link planted in the folder; O_NONBLOCK: a pipe in its place
  // must not stop the game (it is refused below).
  errno = 0;
  fd_ = ::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  struct stat info {};
  const bool opened = fd_ >= 0;
  if (!opened && errno != ELOOP && errno != ENXIO && errno != EISDIR) {
    Fail("open");
    return false;
  }
  if (!opened || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    Close();
    off_ = true;
    Debug::LogWarning("Log file \"" + path_.string() +
                      "\" is not a regular file (a link, a pipe or a folder); the game goes on without it");
    return false;
  }
  size_ = static_cast<long long>(info.st_size);
  // A line cut short by a crash has no newline; end it, or the next record would be glued to
  // it and both would be lost to a reader.
  char last = '\n';
  if (size_ > 0 && ::pread(fd_, &last, 1, size_ - 1) == 1 && last != '\n') {
    if (!WriteAll(fd_, "\n")) {
      Fail("write");
      return false;
    }
    ++size_;
  }
  return true;
}

bool JsonLinesFile::Rotate() {
  Close();
  std::filesystem::path old = path_;
  old += ".1";
  // rename replaces whatever has the old name, a link too, without following it.
  if (::rename(path_.c_str(), old.c_str()) != 0) {
    Fail("rotate");
    return false;
  }
  return Open();
}

bool JsonLinesFile::Append(std::string_view json) {
  if (!Open()) return false;
  std::string line;
  line.reserve(json.size() + 1);
  line.append(json);
  line.push_back('\n');
  if (size_ > 0 && size_ + static_cast<long long>(line.size()) > kRotateBytes && !Rotate()) return false;
  errno = 0;
  // One write: a crash loses at most this line.
  if (!WriteAll(fd_, line)) {
    Fail("write");
    return false;
  }
  size_ += static_cast<long long>(line.size());
  failing_ = false;
  return true;
}

namespace {

// Length of the valid UTF-8 sequence at the start of `s`, or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view s) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const auto cont = [&](std::size_t i) { return i < s.size() && (byte(i) & 0xC0u) == 0x80u; };
  const unsigned char b0 = byte(0);
  if (b0 < 0x80) return 1;
  if (b0 >= 0xC2 && b0 <= 0xDF) return cont(1) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (s.size() < 3 || !cont(1) || !cont(2)) return 0;
    if (b0 == 0xE0 && byte(1) < 0xA0) return 0;  // overlong
    if (b0 == 0xED && byte(1) > 0x9F) return 0;  // surrogate halves
    return 3;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (s.size() < 4 || !cont(1) || !cont(2) || !cont(3)) return 0;
    if (b0 == 0xF0 && byte(1) < 0x90) return 0;  // overlong
    if (b0 == 0xF4 && byte(1) > 0x8F) return 0;  // beyond U+10FFFF
    return 4;
  }
  return 0;
}

}  // namespace

void JsonLinesFile::AppendQuoted(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"': out += "\\\""; ++i; continue;
      case '\\': out += "\\\\"; ++i; continue;
      case '\b': out += "\\b"; ++i; continue;
      case '\f': out += "\\f"; ++i; continue;
      case '\n': out += "\\n"; ++i; continue;
      case '\r': out += "\\r"; ++i; continue;
      case '\t': out += "\\t"; ++i; continue;
      default: break;
    }
    if (c < 0x20) {
      out += "\\u00";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
      ++i;
      continue;
    }
    const std::size_t n = Utf8SequenceLength(text.substr(i));
    if (n == 0) {
      out += "\\ufffd";
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  out.push_back('"');
}

void JsonLinesFile::AppendFixed(std::string& out, double value, int decimals) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[400];  // the longest double in fixed notation has 309 digits before the point
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    std::chars_format::fixed, std::clamp(decimals, 0, 17));
  out.append(buffer, result.ptr);
}

}  // namespace fieldops
