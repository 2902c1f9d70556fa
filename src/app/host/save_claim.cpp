/*
 * Turns Storage's running count of failed writes and its last error into text for the player. A
 * watch keeps the count it began with and the count it last reported.
 */
#include "app/host/save_claim.h"

#include "engine/storage/storage.h"

namespace fieldops {

SaveWatch::SaveWatch() : start_(Storage::failedWriteCount()), seen_(start_) {}

std::string SaveWatch::Claim(std::string_view what) {
  std::string line(what);
  if (Storage::lastSaveFailed()) {
    line += " (NOT saved: " + Storage::lastWriteError() + ")";
  } else {
    line += " (saved)";
  }
  return line;
}

std::string SaveWatch::NewFailures() {
  const std::uint64_t now = Storage::failedWriteCount();
  if (now == seen_) return {};
  // With 2 seen and a count of 5, the notice says 3 times; the next call is empty until another
  // write fails.
  const std::uint64_t count = now - seen_;
  seen_ = now;
  return "save failed" + (count > 1 ? " " + std::to_string(count) + " times" : std::string()) + ": " +
         Storage::lastWriteError() + "; what was played since the last save is not on disk";
}

bool SaveWatch::anyFailed() const { return Storage::failedWriteCount() != start_; }

}  // namespace fieldops
