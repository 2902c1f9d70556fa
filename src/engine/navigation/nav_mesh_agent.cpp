#include "engine/navigation/nav_mesh_agent.h"

#include "engine/time/time.h"
#include "engine/objects/transform.h"

namespace fieldops {

void NavMeshAgent::OnEnable() {
  NavMeshHit hit;
  Transform& t = transform();
  isOnNavMesh_ = NavMesh::SamplePosition(t.position(), hit, kPlacementDistance, areaMask_);
  if (isOnNavMesh_) t.SetPosition(hit.position);
  velocity_ = Vector3::zero();
}

void NavMeshAgent::OnDisable() {
  // A pooled character handed out again must not walk on toward where its last life was going.
  ResetPath();
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  NavMeshHit hit;
  if (!NavMesh::SamplePosition(target, hit, Mathf::Infinity, areaMask_)) return false;
  destination_ = hit.position;
  hasPath_ = true;
  return true;
}

void NavMeshAgent::ResetPath() {
  hasPath_ = false;
  velocity_ = Vector3::zero();
}

float NavMeshAgent::remainingDistance() const {
  if (!hasPath_) return 0.0f;
  return Vector3::Distance(transform().position(), destination_);
}

bool NavMeshAgent::Warp(Vector3 position) {
  NavMeshHit hit;
  if (!NavMesh::SamplePosition(position, hit, kPlacementDistance, areaMask_)) return false;
  transform().SetPosition(hit.position);
  isOnNavMesh_ = true;
  hasPath_ = false;
  velocity_ = Vector3::zero();
  return true;
}

void NavMeshAgent::Update() {
  velocity_ = Vector3::zero();
  const float dt = Time::deltaTime();
  if (!hasPath_ || isStopped_ || dt <= 0.0f || speed_ <= 0.0f) return;
  Transform& t = transform();
  const Vector3 from = t.position();
  if (Vector3::Distance(from, destination_) <= stoppingDistance_) return;
  const float step = speed_ * dt;
  const Vector3 wanted = Vector3::MoveTowards(from, destination_, step);
  NavMeshHit hit;
  // The wanted point is at most `step` from the agent, so when the agent is on the mesh its
  // nearest mesh point is too, and the narrow query looks at a cell or two. The wide one lets an
  // agent that code put a little off the mesh get back on.
  isOnNavMesh_ = NavMesh::SamplePosition(wanted, hit, step * 1.001f + 1e-4f, areaMask_) ||
                 NavMesh::SamplePosition(wanted, hit, step + kPlacementDistance, areaMask_);
  if (!isOnNavMesh_) return;
  const Vector3 moved = hit.position - from;
  t.SetPosition(hit.position);
  velocity_ = moved / dt;
  const Vector3 flat{moved.x, 0.0f, moved.z};
  if (updateRotation_ && flat.sqrMagnitude() > 1e-8f) t.SetRotation(Quaternion::LookRotation(flat));
}

}  // namespace fieldops
