/*
 * Reads and replaces whole files through POSIX descriptors, turning each reported failure into a
 * FileError whose text follows the file's path. A read checks the opened descriptor, not the path,
 * so the file that was checked is the one read. A write goes through a temporary file, and its
 * steps must stay in order: write, flush, close, rename. Descriptor closes on every way out,
 * exceptions included.
 */
#include "app/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace fieldops {
namespace {

// Callers pass errno straight away, before another system call, such as the unlink during cleanup,
// can change it.
std::string Reason(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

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
    // Cleared even when close failed, so the destructor does not close the number again; by then
    // it could belong to another file.
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// write may take only part of the data, so this loops over the rest: of 100 bytes with 60 taken,
// data moves on 60 and 40 remain. A call interrupted by a signal is repeated.
void WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw FileError(Reason("cannot write", errno));
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

}  // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes) {
  // O_NONBLOCK: opening a pipe must not wait for a writer; it is refused below.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) throw FileError(Reason("cannot open", errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) throw FileError(Reason("cannot read", errno));
  if (S_ISDIR(info.st_mode)) throw FileError("is a folder, not a file");
  if (!S_ISREG(info.st_mode)) throw FileError("is not a regular file");
  // Checked before the vector is allocated, so an oversized file costs no memory.
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    throw FileError("is larger than the " + std::to_string(maxBytes) + " bytes accepted");
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t filled = 0;
  for (;;) {
    // A full buffer must grow before the next read: a read of zero bytes returns 0, which would
    // look like the end of the file. An empty file starts here too.
    if (filled == bytes.size()) {
      // The file may have grown since fstat; read on, within the limit.
      if (bytes.size() >= maxBytes + 1) throw FileError("is larger than the " + std::to_string(maxBytes) + " bytes accepted");
      // One byte over the limit is enough to notice a file that is too large. With maxBytes 10 and
      // a 10-byte file the buffer grows to 11; a read of 0 then accepts the file, while an
      // eleventh byte fills the buffer and is refused above.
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

void WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
  if (!target.has_filename()) throw FileError("is not a file name");
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  // With the process id this keeps temporary names apart, also between threads: "save" in process
  // 42 first gives ".save.tmp-42-0".
  static std::atomic<unsigned> counter{0};
  std::string name = ".";
  name += target.filename().string();
  name += ".tmp-";
  name += std::to_string(::getpid());
  name += '-';
  name += std::to_string(counter++);
  const std::filesystem::path temp = folder / name;

  // O_EXCL refuses a name that already exists, so no other file is overwritten. It stays outside
  // the try block, because a failure here leaves nothing of ours to unlink.
  Descriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (fd.get() < 0) throw FileError(Reason("cannot create a temporary file beside it", errno));
  try {
    WriteAll(fd.get(), bytes.data(), bytes.size());
    if (::fsync(fd.get()) != 0) throw FileError(Reason("cannot flush to storage", errno));
    if (fd.Close() != 0) throw FileError(Reason("cannot write", errno));
    if (::rename(temp.c_str(), target.c_str()) != 0) throw FileError(Reason("cannot replace", errno));
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  // Make the rename itself durable. The new file is already in place, so a folder that cannot
  // be flushed is not reported as a failed write.
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace fieldops
