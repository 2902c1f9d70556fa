// The platform services in the shape of a mission frame: enemies walking the navigation mesh with
// body and head colliders, a player trigger volume meeting pickups that are switched on and off,
// aim rays, sounds started and stopped, and animators playing clips with events. Reports time per
// frame and heap allocations per frame once warm (the goal is 0).

#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "engine/appearance/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/engine.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "engine/time/time.h"
#include "engine/objects/transform.h"

namespace fieldops {
namespace {

// A section floor of 40 x 40 cells (3,200 triangles), a little uneven so sampling has work.
NavMeshData SectionFloor() {
  NavMeshData data("Section");
  for (int x = 0; x < 40; ++x) {
    for (int z = 0; z < 40; ++z) {
      const float fx = static_cast<float>(x) * 2.0f - 40.0f;
      const float fz = static_cast<float>(z) * 2.0f - 40.0f;
      const float y = static_cast<float>((x + z) % 3) * 0.1f;
      data.AddQuad({fx, y, fz}, {fx, y, fz + 2.0f}, {fx + 2.0f, y, fz + 2.0f}, {fx + 2.0f, y, fz});
    }
  }
  return data;
}

struct Hits : Component {
  int contacts = 0;
  void OnTriggerEnter(Collider&) override { ++contacts; }
  void OnCollisionEnter(const Collision&) override { ++contacts; }
};

// The player: aims a few rays a frame and restarts a sound now and then.
struct Shooter : Component {
  AudioSource* gun = nullptr;
  int hits = 0;
  int frame = 0;
  void Update() override {
    RaycastHit hit;
    for (int i = 0; i < 4; ++i) {
      const float a = static_cast<float>(frame * 4 + i) * 0.1f;
      if (Physics::Raycast(transform().position(), {Mathf::Sin(a), 0.0f, Mathf::Cos(a)}, hit, 100.0f)) ++hits;
    }
    if (++frame % 10 == 0) gun->Play();
    if (frame % 10 == 5) gun->Stop();
  }
};

// Walks to a new point around the player whenever it arrives.
struct Walker : Component {
  NavMeshAgent* agent = nullptr;
  int legs = 0;
  void Update() override {
    if (agent->remainingDistance() < 0.5f) {
      const float a = static_cast<float>(++legs) * 1.7f;
      agent->SetDestination({Mathf::Sin(a) * 30.0f, 0.0f, Mathf::Cos(a) * 30.0f});
    }
  }
};

// Switches one pickup off and another on every frame, as a pool hands drops out.
struct Drops : Component {
  std::vector<Ref<GameObject>> items;
  std::size_t next = 0;
  void Update() override {
    items[next]->SetActive(false);
    next = (next + 1) % items.size();
    items[next]->SetActive(true);
  }
};

void BM_PlatformFrame(benchmark::State& state) {
  NavMesh::RemoveAllData();
  Engine engine;
  const NavMeshData floor = SectionFloor();
  NavMesh::AddNavMeshData(floor);
  AudioClip shot("Shot", 0.3f);
  AnimationClip walk("Walk", 1.0f, true);
  walk.AddEvent({0.5f, "Step", 0, 0.0f, {}});
  AnimatorController controller;
  controller.AddState("Walk", &walk);

  GameObject& player = GameObject::Create("Player");
  player.AddComponent<SphereCollider>(1.0f).SetIsTrigger(true);
  player.AddComponent<Hits>();
  Shooter& shooter = player.AddComponent<Shooter>();
  AudioSource& gun = player.AddComponent<AudioSource>();
  gun.SetClip(&shot);
  gun.SetPlayOnAwake(false);
  shooter.gun = &gun;

  int steps = 0;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject& enemy = GameObject::Create("Enemy");
    enemy.transform().SetPosition({static_cast<float>(i % 10) * 3.0f - 15.0f, 0.0f,
                                   static_cast<float>(i / 10) * 3.0f + 10.0f});
    enemy.SetTag("Flesh");
    enemy.AddComponent<BoxCollider>(Vector3{0.6f, 1.6f, 0.4f}).SetCenter({0.0f, 0.8f, 0.0f});
    enemy.AddComponent<Hits>();
    GameObject& head = GameObject::Create("Head", &enemy.transform());
    head.transform().SetLocalPosition({0.0f, 1.75f, 0.0f});
    head.AddComponent<SphereCollider>(0.15f);
    Walker& w = enemy.AddComponent<Walker>();
    w.agent = &enemy.AddComponent<NavMeshAgent>();
    Animator& anim = enemy.AddComponent<Animator>();
    anim.SetRuntimeAnimatorController(&controller);
    anim.eventReceivers("Step").AddListener(&anim, [&steps](const AnimationEvent&) { ++steps; });
  }
  Drops& drops = GameObject::Create("Drops").AddComponent<Drops>();
  for (int i = 0; i < 8; ++i) {
    GameObject& item = GameObject::Create("Drop");
    item.transform().SetPosition({0.5f, 0.0f, 0.0f});  // inside the player's volume
    item.AddComponent<BoxCollider>(Vector3{0.5f, 0.5f, 0.5f}).SetIsTrigger(true);
    item.SetActive(i == 0);
    drops.items.emplace_back(&item);
  }

  engine.RunFrames(600, 1.0 / 60.0);  // warm: every vector at its working size
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) engine.Step(1.0 / 60.0);
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
  state.counters["colliders"] = Physics::colliderCount();
  benchmark::DoNotOptimize(steps);
  NavMesh::RemoveAllData();
}
BENCHMARK(BM_PlatformFrame)->Arg(40)->Unit(benchmark::kMicrosecond);

// The spawn-point search: random candidates sampled within 1 unit over a 3,200-triangle section.
void BM_SamplePosition(benchmark::State& state) {
  NavMesh::RemoveAllData();
  const NavMeshData floor = SectionFloor();
  NavMesh::AddNavMeshData(floor);
  std::uint32_t seed = 12345u;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  int found = 0;
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    NavMeshHit hit;
    const Vector3 p{next() * 90.0f - 45.0f, next() * 4.0f - 2.0f, next() * 90.0f - 45.0f};
    if (NavMesh::SamplePosition(p, hit, 1.0f, NavMesh::AllAreas)) ++found;
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before),
                                                benchmark::Counter::kAvgIterations);
  state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
  NavMesh::RemoveAllData();
}
BENCHMARK(BM_SamplePosition)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fieldops
