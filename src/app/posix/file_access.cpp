/*
 * Moves whole byte buffers through raw descriptors: a file or standard input is read up to the
 * caller's limit, and standard output is written to the end. Failed reads throw FileError with a
 * short reason, while a failed write returns false. The loops repeat a call that a signal
 * interrupted and carry on after a short transfer.
 */
#include "app/posix/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fieldops {
namespace {

std::string Reason(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

// Owns the descriptor, so the throws in ReadFileBytes close the file too.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, reporting the error that a deferred write may only show here.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

}  // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes) {
  // O_NONBLOCK: opening a pipe must not wait for a writer; it is refused below.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) throw FileError(Reason("cannot open", errno));
  struct stat info {};
  // Asks the open descriptor, not the path, so the checks hold for the very file that is read even
  // if the path is replaced meanwhile.
  if (::fstat(fd.get(), &info) != 0) throw FileError(Reason("cannot read", errno));
  if (S_ISDIR(info.st_mode)) throw FileError("is a folder, not a file");
  if (!S_ISREG(info.st_mode)) throw FileError("is not a regular file");
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    throw FileError("is larger than the " + std::to_string(maxBytes) + " bytes accepted");
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      // The file may have grown since fstat; read on, within the limit.
      if (bytes.size() >= maxBytes + 1) throw FileError("is larger than the " + std::to_string(maxBytes) + " bytes accepted");
      // One byte past the limit is enough to prove a file too large. With maxBytes 10 and 4 bytes
      // reported, the buffer grows to 11; a file that has since reached 12 fills it and is
      // refused.
      bytes.resize(std::min(maxBytes + 1, bytes.size() + 4096));
    }
    const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw FileError(Reason("cannot read", errno));
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  if (filled > maxBytes) throw FileError("is larger than the " + std::to_string(maxBytes) + " bytes accepted");
  bytes.resize(filled);
  return bytes;
}

std::vector<std::uint8_t> ReadStandardInput(std::size_t maxBytes) {
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  for (;;) {
    const ssize_t got = ::read(0, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw FileError(Reason("cannot read", errno));
    }
    if (got == 0) break;
    // Checked before the insert, so the result never exceeds maxBytes; exactly maxBytes is
    // accepted.
    if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
      throw FileError("is larger than the " + std::to_string(maxBytes) + " bytes accepted");
    }
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  return bytes;
}

bool WriteStandardOutput(std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A pipe may take only part, so each call starts after the bytes already written.
    const ssize_t wrote = ::write(1, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

}  // namespace fieldops
