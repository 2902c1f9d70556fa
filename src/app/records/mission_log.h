#pragma once
// The mission log: one JSON object a line, one line per mission the bot played, as
// `fieldops autoplay --missions-out FILE` writes it and `fieldops report` reads it back:
//
//   {"seed":7,"section":0,"level":3,"won":false,"cause":"death","time_left":512,"kills":4,
//    "headshots":1,"damage_taken":100,"coins":80,"weapon":"USP","version":"0.1","content":"…"}
//
// A line may end with `"profile":"average"`, the player the bot played as (players.json).
// Sections and levels count from 0. `cause` is "death", "time" or "other" for a lost mission
// and null for a won one. `version` is the program's and `content` a hash of the content data
// it played with, so records of different builds or data are never mixed by accident. The
// schema is docs/mission-record.schema.json.
//
// A log comes from anywhere (other machines, an array job's many files), so reading treats
// every line as hostile: a bounded length, exactly the keys above with their types and ranges.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "app/records/mission_record.h"

namespace fieldops {

/// One line of the log.
struct MissionLogEntry {
  std::uint32_t seed = 0;
  MissionRecord mission;
  std::string version;
  std::string content;
  /// The player the bot played as (players.json); empty in logs from before there were several.
  std::string profile;
};

/// "death", "time", "other"; empty for None.
std::string_view LossCauseName(LossCause cause);

/// The entry as one JSON line, without its newline.
std::string MissionLogLine(const MissionLogEntry& entry);

/// Reads one line into `entry`; false with the reason in `error` (no file or line number: the
/// caller knows those).
bool ParseMissionLogLine(std::string_view line, MissionLogEntry& entry, std::string& error);

/// The longest line the log reader accepts; a real line is under 300 bytes.
inline constexpr std::size_t kMaxMissionLogLine = 4096;

/// Reads lines of at most `limit` bytes from a stream without ever holding more.
class BoundedLineReader {
 public:
  BoundedLineReader(std::istream& in, std::size_t limit) : in_(in), limit_(limit) {}
  enum class Status { Line, TooLong, End };
  /// The next line (without its "\n" or "\r\n") in `line`. A line over the limit is skipped to
  /// its end and reported as TooLong. `lineNumber()` counts from 1.
  Status Next(std::string& line);
  std::uint64_t lineNumber() const { return lineNumber_; }

 private:
  std::istream& in_;
  std::size_t limit_;
  std::uint64_t lineNumber_ = 0;
};

}  // namespace fieldops
