/*
 * Writes a mission as one line of JSON and reads such lines back under strict checks. On the way
 * in, BoundedLineReader cuts the stream into lines of limited length, and ParseMissionLogLine
 * takes one line, checks its set of keys first and then each value's type and range through
 * Integer, Number and Text. The first failed check ends the parse with a reason in `error`. A new
 * field has to be added to the writer, to one of the key lists and to the parser together, or the
 * reader refuses what the writer makes.
 */
#include "app/records/mission_log.h"

#include <cmath>
#include <istream>
#include <limits>
#include <set>
#include <streambuf>

#include <nlohmann/json.hpp>

namespace fieldops {

namespace {

using Json = nlohmann::json;

/// Bounds that no real mission reaches: a larger figure is a damaged or forged line.
constexpr std::int64_t kMaxSectionOrLevel = 999;
constexpr std::int64_t kMaxCount = 1'000'000;
constexpr double kMaxSeconds = 1'000'000.0;
constexpr double kMaxDamage = 1e9;
// The parser's lower bound for coins is -kMaxCoins - 1, so the two limits together span exactly a
// 32-bit signed integer.
constexpr std::int64_t kMaxCoins = std::numeric_limits<std::int32_t>::max();
constexpr std::size_t kMaxText = 128;

constexpr const char* kKeys[] = {"seed",  "section",      "level", "won",    "cause",   "time_left", "kills",
                                 "headshots", "damage_taken", "coins", "weapon", "version", "content"};
/// Keys a line may leave out: logs written before the bot played as one of several players.
constexpr const char* kOptionalKeys[] = {"profile"};

// Accepts only numbers the JSON parser stored as integers, so 3.0 is refused although it is whole.
// `out` is written only on success. `high` must be below the largest int64, because the code may
// add 1 to it.
bool Integer(const Json& object, const char* key, std::int64_t low, std::int64_t high, std::int64_t& out,
             std::string& error) {
  const Json& value = object.at(key);
  if (!value.is_number_integer()) {
    error = std::string(key) + ": expected a whole number";
    return false;
  }
  // The parser keeps non-negative integers as unsigned 64-bit values, and one past the int64 range
  // would turn negative in a plain conversion. Anything above `high` becomes high + 1 instead,
  // which the range check refuses: a seed of 18446744073709551615 becomes 4294967296, one over its
  // limit of 4294967295.
  const std::int64_t v = value.is_number_unsigned()
                             ? (value.get<std::uint64_t>() > static_cast<std::uint64_t>(high) ? high + 1
                                                                                              : value.get<std::int64_t>())
                             : value.get<std::int64_t>();
  if (v < low || v > high) {
    error = std::string(key) + ": " + value.dump() + " is outside " + std::to_string(low) + ".." + std::to_string(high);
    return false;
  }
  out = v;
  return true;
}

// Takes whole numbers as well as fractions, so a time of 512 passes like 512.5. The lower bound is
// fixed at 0.
bool Number(const Json& object, const char* key, double high, double& out, std::string& error) {
  const Json& value = object.at(key);
  if (!value.is_number()) {
    error = std::string(key) + ": expected a number";
    return false;
  }
  const double v = value.get<double>();
  if (!std::isfinite(v) || v < 0.0 || v > high) {
    error = std::string(key) + ": " + value.dump() + " is outside 0.." + Json(high).dump();
    return false;
  }
  out = v;
  return true;
}

// The limit counts bytes, not characters. `out` is already overwritten when the length check
// fails, so callers pass a field of a scratch entry.
bool Text(const Json& object, const char* key, std::string& out, std::string& error) {
  const Json& value = object.at(key);
  if (!value.is_string()) {
    error = std::string(key) + ": expected a string";
    return false;
  }
  out = value.get<std::string>();
  if (out.size() > kMaxText) {
    error = std::string(key) + ": longer than " + std::to_string(kMaxText) + " bytes";
    return false;
  }
  return true;
}

}  // namespace

std::string_view LossCauseName(LossCause cause) {
  switch (cause) {
    case LossCause::Death:
      return "death";
    case LossCause::Time:
      return "time";
    case LossCause::Other:
      return "other";
    case LossCause::None:
      break;
  }
  return "";
}

std::string MissionLogLine(const MissionLogEntry& entry) {
  const MissionRecord& m = entry.mission;
  nlohmann::ordered_json line;
  line["seed"] = entry.seed;
  line["section"] = m.section;
  line["level"] = m.level;
  line["won"] = m.won;
  line["cause"] = m.won ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(std::string(LossCauseName(m.cause)));
  // The float widens to a double without loss, so the digits written give the same float when read
  // back.
  line["time_left"] = m.timeLeft;
  line["kills"] = m.kills;
  line["headshots"] = m.headShots;
  line["damage_taken"] = m.damageTaken;
  line["coins"] = m.coins;
  line["weapon"] = m.weapon;
  line["version"] = entry.version;
  line["content"] = entry.content;
  // Left out rather than written empty, because the parser refuses an empty profile.
  if (!entry.profile.empty()) line["profile"] = entry.profile;
  // Replaces bytes that are not UTF-8 (a weapon name from edited data) instead of throwing.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool ParseMissionLogLine(std::string_view line, MissionLogEntry& entry, std::string& error) {
  // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
  const Json object = Json::parse(line.begin(), line.end(), nullptr, false);
  if (object.is_discarded()) {
    error = "not JSON";
    return false;
  }
  if (!object.is_object()) {
    error = "expected a JSON object, found " + std::string(object.type_name());
    return false;
  }
  std::set<std::string_view> expected(std::begin(kKeys), std::end(kKeys));
  expected.insert(std::begin(kOptionalKeys), std::end(kOptionalKeys));
  for (const auto& [key, value] : object.items()) {
    if (expected.count(key) == 0) {
      // A key can be nearly as long as the line, so the message quotes only its first kMaxText
      // bytes.
      error = "unknown key '" + key.substr(0, kMaxText) + "'";
      return false;
    }
  }
  // Once this loop passes, the `at` calls below cannot throw for a missing key.
  for (const char* key : kKeys) {
    if (!object.contains(key)) {
      error = std::string("missing key '") + key + "'";
      return false;
    }
  }
  // Filled apart from the caller's `entry`, which is assigned only after the last check and so
  // keeps its old content on failure.
  MissionLogEntry e;
  std::int64_t v = 0;
  if (!Integer(object, "seed", 0, std::numeric_limits<std::uint32_t>::max(), v, error)) return false;
  e.seed = static_cast<std::uint32_t>(v);
  MissionRecord& m = e.mission;
  if (!Integer(object, "section", 0, kMaxSectionOrLevel, v, error)) return false;
  m.section = static_cast<int>(v);
  if (!Integer(object, "level", 0, kMaxSectionOrLevel, v, error)) return false;
  m.level = static_cast<int>(v);
  if (!object.at("won").is_boolean()) {
    error = "won: expected true or false";
    return false;
  }
  m.won = object.at("won").get<bool>();
  const Json& cause = object.at("cause");
  // A win leaves the cause at its default, None.
  if (m.won) {
    if (!cause.is_null()) {
      error = "cause: a won mission has null";
      return false;
    }
  } else {
    // A cause that is null or not a string becomes an empty name and ends in the refusal below.
    const std::string name = cause.is_string() ? cause.get<std::string>() : std::string();
    if (name == "death") {
      m.cause = LossCause::Death;
    } else if (name == "time") {
      m.cause = LossCause::Time;
    } else if (name == "other") {
      m.cause = LossCause::Other;
    } else {
      error = "cause: a lost mission has \"death\", \"time\" or \"other\"";
      return false;
    }
  }
  double d = 0.0;
  if (!Number(object, "time_left", kMaxSeconds, d, error)) return false;
  m.timeLeft = static_cast<float>(d);
  if (!Integer(object, "kills", 0, kMaxCount, v, error)) return false;
  m.kills = static_cast<int>(v);
  if (!Integer(object, "headshots", 0, kMaxCount, v, error)) return false;
  m.headShots = static_cast<int>(v);
  if (!Number(object, "damage_taken", kMaxDamage, d, error)) return false;
  m.damageTaken = static_cast<float>(d);
  if (!Integer(object, "coins", -kMaxCoins - 1, kMaxCoins, v, error)) return false;
  m.coins = static_cast<int>(v);
  if (!Text(object, "weapon", m.weapon, error)) return false;
  if (!Text(object, "version", e.version, error)) return false;
  if (!Text(object, "content", e.content, error)) return false;
  if (object.contains("profile")) {
    if (!Text(object, "profile", e.profile, error)) return false;
    if (e.profile.empty()) {
      error = "profile: empty (a line played by no named player leaves the key out)";
      return false;
    }
  }
  entry = std::move(e);
  return true;
}

// Reads from the stream's buffer directly, so the end of input shows only in the returned status
// and not in the stream's own flags. An empty line is still a Line; End means that not one byte
// was left.
BoundedLineReader::Status BoundedLineReader::Next(std::string& line) {
  line.clear();
  std::streambuf* buffer = in_.rdbuf();
  if (buffer == nullptr) return Status::End;
  bool any = false;
  bool tooLong = false;
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      // A last line without a newline still counts as a line.
      if (!any) return Status::End;
      break;
    }
    any = true;
    if (c == '\n') break;
    // One byte more than the limit is kept, to leave room for a '\r' that is dropped later. With a
    // limit of 4096, a line of 4096 bytes plus "\r\n" holds 4097 here and passes, while 4097 bytes
    // of text stay over the limit and are refused.
    if (line.size() < limit_ + 1) {
      line.push_back(static_cast<char>(c));
    } else {
      tooLong = true;
    }
  }
  // Lines that are too long are counted too, so the number still matches the input.
  ++lineNumber_;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (tooLong || line.size() > limit_) {
    line.clear();
    return Status::TooLong;
  }
  return Status::Line;
}

}  // namespace fieldops
