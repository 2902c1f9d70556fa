#pragma once
// 64-bit values in the integer preference store, kept as two 32-bit halves under "<key>.High"
// and "<key>.Low". Times in milliseconds do not fit one integer, and whole seconds would end in
// 2038.

#include <cstdint>
#include <optional>
#include <string_view>

namespace fieldops::reward_preferences {

/// The largest magnitude read back (2^52 ms, some 140,000 years): differences of two readings
/// and a day's length never overflow. Beyond it a value is clamped and logged.
inline constexpr std::int64_t kLimit = std::int64_t{1} << 52;

/// The value under `key`, or nothing when either half is missing.
std::optional<std::int64_t> GetInt64(std::string_view key);
void SetInt64(std::string_view key, std::int64_t value);
void DeleteInt64(std::string_view key);

}  // namespace fieldops::reward_preferences
