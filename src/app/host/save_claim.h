#pragma once
// What `play` tells the player about saving: a save is claimed ("quit (saved)") only when the
// latest save of the run reached the disk; otherwise the line says what failed. A failure is
// told at once, as a notice, not only at the end.

#include <cstdint>
#include <string>
#include <string_view>

namespace fieldops {

class SaveWatch {
 public:
  SaveWatch();

  /// "<what> (saved)" when the latest save was written, else "<what> (NOT saved: <error>)".
  static std::string Claim(std::string_view what);
  /// A notice for saves that failed since the last call (empty when none did).
  std::string NewFailures();
  /// Whether any save failed since this watch began: the run then exits 1.
  bool anyFailed() const;

 private:
  std::uint64_t start_;
  std::uint64_t seen_;
};

}  // namespace fieldops
