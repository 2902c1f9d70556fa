/*
 * Keeps shots and blasts in two separate rings of fixed size, each a function-local static shared
 * by all callers. The record calls stamp an entry with the current frame and push it, overwriting
 * the oldest once the ring is full. Readers count from the oldest entry, and At() turns that index
 * into a slot.
 */
#include "kits/shooter/combat_log.h"

#include "engine/time/time.h"

namespace fieldops {

namespace {

template <class T>
struct Ring {
  std::array<T, CombatLog::kCapacity> entries{};
  std::size_t next = 0;
  std::size_t size = 0;

  void Push(const T& entry) {
    entries[next] = entry;
    next = (next + 1) % entries.size();
    if (size < entries.size()) ++size;
  }
  const T& At(std::size_t index) const {
    // After 130 pushes into 128 slots, next is 2 and size is 128, so index 0 reads slot 2, the
    // third push. Adding the capacity before subtracting size keeps the unsigned sum from going
    // below zero.
    const std::size_t oldest = (next + entries.size() - size) % entries.size();
    return entries[(oldest + index) % entries.size()];
  }
};

Ring<ShotRecord>& Shots() {
  static Ring<ShotRecord> ring;
  return ring;
}

Ring<BlastRecord>& Blasts() {
  static Ring<BlastRecord> ring;
  return ring;
}

}  // namespace

void CombatLog::RecordShot(Vector3 origin, Vector3 end, bool hit, bool byPlayer) {
  Shots().Push(ShotRecord{Time::frameCount(), origin, end, hit, byPlayer});
}

void CombatLog::RecordBlast(Vector3 center, float radius, bool byPlayer) {
  Blasts().Push(BlastRecord{Time::frameCount(), center, radius, byPlayer});
}

std::size_t CombatLog::shotCount() { return Shots().size; }
// The reference points into the ring, so later shots can overwrite the entry behind it.
const ShotRecord& CombatLog::shot(std::size_t index) { return Shots().At(index); }
std::size_t CombatLog::blastCount() { return Blasts().size; }
const BlastRecord& CombatLog::blast(std::size_t index) { return Blasts().At(index); }

void CombatLog::Clear() {
  Shots() = {};
  Blasts() = {};
}

}  // namespace fieldops
