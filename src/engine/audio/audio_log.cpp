/*
 * Keeps the latest playback events in one static ring that Record fills and at() reads oldest
 * first. Names are copied into fixed arrays inside each entry, so a reference or name view
 * obtained from the log shows other data once its slot is reused.
 */
#include "engine/audio/audio_log.h"

#include <algorithm>
#include <stdexcept>

#include "engine/time/time.h"

namespace fieldops {

namespace {

struct Ring {
  std::array<AudioLogEntry, AudioLog::kCapacity> entries{};
  std::size_t start = 0;  // index of the oldest entry
  std::size_t count = 0;
  std::uint64_t total = 0;
};

// Built on first use, so recording works even during static initialisation elsewhere.
Ring& ring() {
  static Ring r;
  return r;
}

// Cuts to at most `max` bytes without splitting a UTF-8 sequence.
std::size_t CutLength(std::string_view s, std::size_t max) {
  if (s.size() <= max) return s.size();
  // s[n] is the first byte dropped; while it is a continuation byte the cut would split a
  // character, so n moves back. With max 47 and a two-byte character at bytes 46 and 47, n becomes
  // 46.
  std::size_t n = max;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0u) == 0x80u) --n;
  return n;
}

}  // namespace

void AudioLog::Record(AudioEvent event, std::string_view clip, std::string_view source, float volume) {
  Ring& r = ring();
  std::size_t slot;
  if (r.count < kCapacity) {
    slot = (r.start + r.count) % kCapacity;
    ++r.count;
  } else {
    // When full, the oldest slot is reused and its successor becomes the oldest; start 255 wraps
    // to 0.
    slot = r.start;
    r.start = (r.start + 1) % kCapacity;
  }
  AudioLogEntry& e = r.entries[slot];
  e.sequence = ++r.total;
  e.time = Time::unscaledTimeAsDouble();
  e.event = event;
  e.volume = volume;
  const std::size_t clipLength = CutLength(clip, AudioLogEntry::kNameBytes);
  const std::size_t sourceLength = CutLength(source, AudioLogEntry::kNameBytes);
  std::copy_n(clip.data(), clipLength, e.clip_.data());
  std::copy_n(source.data(), sourceLength, e.source_.data());
  e.clipLength_ = static_cast<std::uint8_t>(clipLength);
  e.sourceLength_ = static_cast<std::uint8_t>(sourceLength);
}

std::size_t AudioLog::size() { return ring().count; }

const AudioLogEntry& AudioLog::at(std::size_t index) {
  const Ring& r = ring();
  if (index >= r.count) throw std::out_of_range("AudioLog::at: no entry at that index");
  return r.entries[(r.start + index) % kCapacity];
}

std::uint64_t AudioLog::totalRecorded() { return ring().total; }

void AudioLog::Clear() {
  Ring& r = ring();
  // total is kept, so sequence numbers go on rising after a clear.
  r.start = 0;
  r.count = 0;
}

std::string_view AudioLog::EventName(AudioEvent event) {
  switch (event) {
    case AudioEvent::Play:
      return "Play";
    case AudioEvent::PlayOneShot:
      return "PlayOneShot";
    case AudioEvent::Stop:
      return "Stop";
    case AudioEvent::Pause:
      return "Pause";
    case AudioEvent::UnPause:
      return "UnPause";
  }
  return "?";
}

}  // namespace fieldops
