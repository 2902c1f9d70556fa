// The mission log's lines: what autoplay writes reads back as it was, and whatever else a file
// may hold is refused with the reason.

#include "app/records/mission_log.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fieldops {
namespace {

// A lost mission with values that are easy to spoil on the way through text: the largest 32-bit
// seed, and a weapon name whose quotes need escaping. The refusal cases below are made from its
// line.
MissionLogEntry Sample() {
  MissionLogEntry e;
  e.seed = 4294967295u;
  e.mission.section = 4;
  e.mission.level = 39;
  e.mission.won = false;
  e.mission.cause = LossCause::Time;
  e.mission.timeLeft = 1.0f;
  e.mission.kills = 12;
  e.mission.headShots = 3;
  e.mission.damageTaken = 62.5f;
  e.mission.coins = 720;
  e.mission.weapon = "M4 \"Carbine\"";
  e.version = "0.1";
  e.content = "0123456789abcdef";
  return e;
}

TEST(MissionLogTest, ALineReadsBackAsWritten) {
  for (const LossCause cause : {LossCause::None, LossCause::Death, LossCause::Time, LossCause::Other}) {
    MissionLogEntry written = Sample();
    // Result and cause must agree, because the reader refuses a won mission that has a cause and a
    // lost one that has none.
    written.mission.won = cause == LossCause::None;
    written.mission.cause = cause;
    MissionLogEntry read;
    std::string error;
    ASSERT_TRUE(ParseMissionLogLine(MissionLogLine(written), read, error)) << error;
    // Comparing the lines covers the fields that were written; the direct comparisons below would
    // also show a value that the writer itself had spoiled.
    EXPECT_EQ(MissionLogLine(read), MissionLogLine(written));
    EXPECT_EQ(read.seed, written.seed);
    EXPECT_EQ(read.mission.cause, cause);
    EXPECT_EQ(read.mission.weapon, written.mission.weapon);
  }
}

TEST(MissionLogTest, RefusesWhatAutoplayNeverWrites) {
  const std::string good = MissionLogLine(Sample());
  // Replaces one value and leaves the rest of the line valid, so the refusal can only come from
  // that value. The 3 added to the key's length covers its two quotes and the colon. For a string
  // the search for the end starts at the next quote, even an escaped one; that works for the
  // weapon because its name holds no comma or brace.
  auto with = [&good](const std::string& key, const std::string& value) {
    const std::size_t at = good.find("\"" + key + "\":");
    const std::size_t from = at + key.size() + 3;
    const std::size_t to = good.find_first_of(",}", good[from] == '"' ? good.find('"', from + 1) : from);
    return good.substr(0, from) + value + good.substr(to);
  };
  struct Case {
    std::string line;
    std::string reason;
  };
  // The reasons are matched as parts of the error text. The seed 4294967296 is one more than the
  // seed in Sample, which is accepted, so the two pin the upper limit from both sides.
  const std::vector<Case> cases = {
      {"", "not JSON"},
      {"{\"seed\":1", "not JSON"},
      {"[1,2]", "expected a JSON object, found array"},
      {"\"text\"", "expected a JSON object"},
      {good.substr(0, good.size() - 1) + ",\"extra\":1}", "unknown key 'extra'"},
      {"{\"seed\":1}", "missing key"},
      {with("seed", "-1"), "seed: -1 is outside"},
      {with("seed", "4294967296"), "seed: 4294967296 is outside"},
      {with("seed", "1.5"), "seed: expected a whole number"},
      {with("level", "1000"), "level: 1000 is outside"},
      {with("won", "1"), "won: expected true or false"},
      {with("cause", "\"boredom\""), "cause: a lost mission has"},
      {with("cause", "null"), "cause: a lost mission has"},
      {with("won", "true"), "cause: a won mission has null"},
      {with("time_left", "-3"), "time_left: -3 is outside"},
      {with("time_left", "\"600\""), "time_left: expected a number"},
      {with("kills", "99999999"), "kills: 99999999 is outside"},
      {with("weapon", "7"), "weapon: expected a string"},
      {with("version", "\"" + std::string(200, 'v') + "\""), "version: longer than"},
  };
  for (const Case& c : cases) {
    MissionLogEntry entry;
    std::string error;
    EXPECT_FALSE(ParseMissionLogLine(c.line, entry, error)) << c.line;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << "\n  gave: " << error;
  }
}

TEST(MissionLogTest, TheLineReaderNeverHoldsMoreThanItsLimit) {
  // The limit is 10 bytes: "short" fits and loses its carriage return, the 100 x's do not fit, and
  // "last" has no newline but still counts as a line.
  std::istringstream in("short\r\n" + std::string(100, 'x') + "\nlast");
  BoundedLineReader reader(in, 10);
  std::string line;
  EXPECT_EQ(reader.Next(line), BoundedLineReader::Status::Line);
  EXPECT_EQ(line, "short");
  EXPECT_EQ(reader.Next(line), BoundedLineReader::Status::TooLong);
  // Capacity is checked, not size, because it shows the memory the string still holds after being
  // cleared or cut.
  EXPECT_LE(line.capacity(), 100u);
  EXPECT_EQ(reader.lineNumber(), 2u);
  // The rest of the long line must have been skipped, or more x's would come back here.
  EXPECT_EQ(reader.Next(line), BoundedLineReader::Status::Line);
  EXPECT_EQ(line, "last");
  EXPECT_EQ(reader.Next(line), BoundedLineReader::Status::End);
}

}  // namespace
}  // namespace fieldops
