#pragma once
// CombatLog: the shots and blasts of the recent frames, for the front ends that show them (a
// shot's line, a blast's ring). A fixed ring stamped with the frame each entry happened in:
// recording never allocates and the oldest entries make way.

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/math/math.h"

namespace fieldops {

struct ShotRecord {
  std::int64_t frame = 0;
  Vector3 origin;
  /// Where the ray stopped: the point hit, or the end of its range.
  Vector3 end;
  bool hit = false;
  bool byPlayer = false;
};

struct BlastRecord {
  std::int64_t frame = 0;
  Vector3 center;
  float radius = 0.0f;
  bool byPlayer = false;
};

class CombatLog {
 public:
  static constexpr std::size_t kCapacity = 128;

  static void RecordShot(Vector3 origin, Vector3 end, bool hit, bool byPlayer);
  static void RecordBlast(Vector3 center, float radius, bool byPlayer);

  /// Entries held, at most kCapacity each; index 0 is the oldest.
  static std::size_t shotCount();
  static const ShotRecord& shot(std::size_t index);
  static std::size_t blastCount();
  static const BlastRecord& blast(std::size_t index);
  static void Clear();
};

}  // namespace fieldops
