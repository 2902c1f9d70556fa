#pragma once
// What a collider or a rigid body holds of its place in the physics world. Neither passes to a
// copy: a copy made by Instantiate is a new party, with a fresh number, no contacts, no ignored
// pairs of its own, and outside the world until its Awake puts it in.

#include <cstdint>

namespace fieldops::detail {

/// Position in creation order, shared by colliders and bodies; what each physics step sorts by.
struct CreationIndex {
  CreationIndex();
  CreationIndex(const CreationIndex&) : CreationIndex() {}
  CreationIndex& operator=(const CreationIndex&) { return *this; }
  std::uint64_t value;
};

struct WorldMembership {
  WorldMembership() = default;
  WorldMembership(const WorldMembership&) {}
  WorldMembership& operator=(const WorldMembership&) { return *this; }
  bool registered = false;
};

}  // namespace fieldops::detail
