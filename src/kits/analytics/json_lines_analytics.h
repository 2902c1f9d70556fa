#pragma once
// JsonLinesAnalytics: the analytics service of a build without an analytics back end. Each
// design event becomes one line of the file "analytics.jsonl" in the persistent data folder:
//
//   {"time":1767225600.250,"name":"S_1L1_ST"}
//
// `time` is seconds since the Unix epoch by the wall clock (a dashboard's time, not the game's).
// Lines are appended and flushed one by one, so a crash loses at most the event being written;
// a write failure is logged and the game goes on.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "kits/analytics/analytics_service.h"
#include "kits/analytics/json_lines_file.h"

namespace fieldops {

class JsonLinesAnalytics final : public AnalyticsService {
 public:
  static constexpr std::string_view kFileName = "analytics.jsonl";

  /// Seconds since the Unix epoch; the system clock when empty. Tests set a fixed one.
  std::function<double()> clock;

  /// Creates a surviving object "Analytics" carrying a new service writing to `file` (the data
  /// folder's "analytics.jsonl" when empty). Needs a live Engine.
  static JsonLinesAnalytics& Install(std::filesystem::path file = {});

  void RecordDesignEvent(std::string_view eventName) override;

  /// The file written; resolved against the data folder when the service wakes.
  const std::filesystem::path& filePath() const { return file_.path(); }
  void SetFilePath(std::filesystem::path file) { file_.SetPath(std::move(file)); }
  /// Events written, and events lost to write failures.
  std::int64_t writtenEvents() const { return written_; }
  std::int64_t failedEvents() const { return failed_; }

  JsonLinesAnalytics() = default;
  JsonLinesAnalytics(const JsonLinesAnalytics& other) = default;

 protected:
  void Awake() override;

 private:
  JsonLinesFile file_;
  std::string line_;  // reused, so a report does not allocate once lines have been this long
  std::int64_t written_ = 0;
  std::int64_t failed_ = 0;
};

}  // namespace fieldops
