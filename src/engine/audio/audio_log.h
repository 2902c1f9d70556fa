#pragma once
// AudioLog: the recent playback requests of every source, for tests and the terminal front end
// (which shows "now playing"). A fixed ring: the oldest entries make way, nothing allocates, and
// names longer than kNameBytes are cut (at a character boundary).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fieldops {

enum class AudioEvent : std::uint8_t { Play, PlayOneShot, Stop, Pause, UnPause };

struct AudioLogEntry {
  static constexpr std::size_t kNameBytes = 47;

  std::uint64_t sequence = 0;  // 1 for the first entry ever recorded, then counting up
  double time = 0.0;           // unscaled seconds (Time::unscaledTimeAsDouble)
  AudioEvent event = AudioEvent::Play;
  float volume = 0.0f;  // the source's volume (times the one-shot scale), before the master volume

  std::string_view clipName() const { return {clip_.data(), clipLength_}; }
  std::string_view sourceName() const { return {source_.data(), sourceLength_}; }

 private:
  friend class AudioLog;
  std::array<char, kNameBytes> clip_{};
  std::array<char, kNameBytes> source_{};
  std::uint8_t clipLength_ = 0;
  std::uint8_t sourceLength_ = 0;
};

class AudioLog {
 public:
  static constexpr std::size_t kCapacity = 256;

  static void Record(AudioEvent event, std::string_view clip, std::string_view source, float volume);

  /// Entries held, at most kCapacity; at(0) is the oldest.
  static std::size_t size();
  static const AudioLogEntry& at(std::size_t index);
  /// The newest entry; only valid when size() > 0.
  static const AudioLogEntry& back() { return at(size() - 1); }
  /// Entries recorded since the start, including those that made way.
  static std::uint64_t totalRecorded();
  static void Clear();

  static std::string_view EventName(AudioEvent event);
};

}  // namespace fieldops
