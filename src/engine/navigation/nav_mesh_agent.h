#pragma once
// NavMeshAgent: moves its object over the navigation mesh toward a destination, in straight
// lines, every frame in scaled time (it stands still while the game is paused).
//
// Each Update moves the agent up to speed × deltaTime toward the destination and then puts it on
// the nearest mesh point of its area mask, so the agent never leaves the mesh: where the straight
// line leaves the mesh, the agent slides along the mesh's edge instead (there is no path
// finding; the sections are open ground). The agent reads its object's position at every step,
// so code may move the object (a spawner placing a pooled enemy) and the agent carries on from
// there. An agent that is not within kPlacementDistance of the mesh does not move. Enabling the
// agent puts it on the mesh; disabling it (or deactivating its object) forgets the destination.

#include <cstdint>

#include "engine/objects/component.h"
#include "engine/navigation/nav_mesh.h"

namespace fieldops {

class NavMeshAgent final : public Component {
 public:
  /// How far from the mesh an agent may start (or be warped to) and still be placed on it.
  static constexpr float kPlacementDistance = 2.0f;

  NavMeshAgent() = default;

  float speed() const { return speed_; }
  /// Units per second; negative values count as 0.
  void SetSpeed(float speed) { speed_ = speed > 0.0f ? speed : 0.0f; }
  /// Within this distance of the destination the agent stops.
  float stoppingDistance() const { return stoppingDistance_; }
  void SetStoppingDistance(float d) { stoppingDistance_ = d > 0.0f ? d : 0.0f; }
  std::int32_t areaMask() const { return areaMask_; }
  void SetAreaMask(std::int32_t mask) { areaMask_ = mask; }
  /// Whether the agent turns (about the vertical axis) to face where it walks.
  bool updateRotation() const { return updateRotation_; }
  void SetUpdateRotation(bool on) { updateRotation_ = on; }

  /// Holds the agent in place without forgetting the destination.
  bool isStopped() const { return isStopped_; }
  void SetIsStopped(bool stopped) { isStopped_ = stopped; }

  /// Sets the destination to the mesh point nearest to `target` (at any distance). False, with
  /// the previous destination kept, when there is no mesh of the agent's areas at all.
  bool SetDestination(Vector3 target);
  Vector3 destination() const { return destination_; }
  bool hasPath() const { return hasPath_; }
  /// Forgets the destination.
  void ResetPath();
  /// Straight-line distance from the agent to its destination; 0 without one.
  float remainingDistance() const;

  /// Puts the agent on the mesh point nearest to `position` (within kPlacementDistance) and
  /// forgets the destination. False, leaving everything as it was, when there is no mesh near.
  bool Warp(Vector3 position);

  /// Whether the agent stood on the mesh at its last placement or step.
  bool isOnNavMesh() const { return isOnNavMesh_; }
  /// Displacement of the last step divided by its frame time.
  Vector3 velocity() const { return velocity_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float speed_ = 3.5f;
  float stoppingDistance_ = 0.0f;
  std::int32_t areaMask_ = NavMesh::AllAreas;
  bool updateRotation_ = true;
  bool isStopped_ = false;
  bool hasPath_ = false;
  bool isOnNavMesh_ = false;
  Vector3 destination_;
  Vector3 velocity_;
};

}  // namespace fieldops
