/*
 * Splits a signed 64-bit value into two 32-bit integer entries and joins them again on reading.
 * Writing, reading and deleting build their entry names through the same two helpers, so the
 * halves stay paired.
 */
#include "kits/rewards/reward_preferences.h"

#include <string>

#include "engine/debug.h"
#include "engine/storage/preference_store.h"

namespace fieldops::reward_preferences {

namespace {

std::string High(std::string_view key) { return std::string(key) + ".High"; }
std::string Low(std::string_view key) { return std::string(key) + ".Low"; }

}  // namespace

std::optional<std::int64_t> GetInt64(std::string_view key) {
  const std::string high = High(key);
  const std::string low = Low(key);
  if (!PreferenceStore::HasKey(high) || !PreferenceStore::HasKey(low)) return std::nullopt;
  const auto h = static_cast<std::uint32_t>(PreferenceStore::GetInt(high, 0));
  const auto l = static_cast<std::uint32_t>(PreferenceStore::GetInt(low, 0));
  // Both halves are unsigned before they are joined. A low half stored as -1 must widen to
  // 0xFFFFFFFF; widened as a signed number it would fill the upper 32 bits with ones and wipe out
  // the high half.
  const auto value = static_cast<std::int64_t>((static_cast<std::uint64_t>(h) << 32) | l);
  // The values are clock readings in milliseconds: one at the ends of the 64-bit range (a
  // damaged or edited file) would overflow the differences taken of it.
  if (value > kLimit || value < -kLimit) {
    const std::int64_t clamped = value > 0 ? kLimit : -kLimit;
    Debug::LogWarning("Preferences: " + std::string(key) + " holds " + std::to_string(value) + ", beyond any clock; read as " +
                      std::to_string(clamped));
    return clamped;
  }
  return value;
}

void SetInt64(std::string_view key, std::int64_t value) {
  // Working on the unsigned bits keeps the sign intact: 2^32 + 5 is stored as 1 and 5, and -1 as
  // -1 in both halves.
  const auto bits = static_cast<std::uint64_t>(value);
  PreferenceStore::SetInt(High(key), static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 32)));
  PreferenceStore::SetInt(Low(key), static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)));
}

void DeleteInt64(std::string_view key) {
  PreferenceStore::DeleteKey(High(key));
  PreferenceStore::DeleteKey(Low(key));
}

}  // namespace fieldops::reward_preferences
