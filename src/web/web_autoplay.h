#pragma once
// The game as `fieldops autoplay` plays it, inside the WebAssembly build: for the tests that
// hold the two builds to the same game and the same speed.

#include <cstdint>
#include <string>

namespace fieldops {

/// `fieldops autoplay --missions N --seed S [--no-ads]` on `dataDir`: the mission log's lines
/// (one JSON object a line), or a line {"error": ...} when the run stopped early.
std::string WebAutoplay(const std::string& dataDir, std::uint32_t seed, int missions, bool ads);

/// Milliseconds one simulated mission second takes with `enemies` enemies fighting, averaged
/// over `seconds` measured seconds (the arena of BM_MissionSecond).
double MissionSecondMilliseconds(int enemies, int seconds);

}  // namespace fieldops
