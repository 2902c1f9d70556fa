#pragma once
// How much memory decoding one message may take: decoded records (the size of each record
// object plus the bytes of its text) are held to a base plus a multiple of the message's own
// size, so strings shared by reference and records listed twice cannot blow a small message up.

#include <cstddef>

namespace fieldops::codec_detail {

inline constexpr std::size_t kExpansionBase = 64 * 1024;
inline constexpr std::size_t kExpansionFactor = 32;

constexpr std::size_t ExpansionBudget(std::size_t messageBytes) {
  return kExpansionBase + kExpansionFactor * messageBytes;
}

}  // namespace fieldops::codec_detail
