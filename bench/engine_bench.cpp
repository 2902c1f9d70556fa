// The engine's frame in the shape of a mission: a few dozen characters updating every frame, a
// one-second clock routine, delayed calls, a notification raised every frame, and pooled objects
// switched on and off. Reports time per frame and heap allocations per frame once warm.

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "engine/engine.h"
#include "engine/time/event.h"
#include "engine/time/time.h"

namespace fieldops {
namespace {

inline Event<int> benchHit;

struct Character : Component {
  Ref<Transform> target;
  float speed = 3.0f;
  int hits = 0;
  void OnEnable() override { benchHit.Add(this, &Character::OnHit); }
  void OnDisable() override { benchHit.Remove(this, &Character::OnHit); }
  void Update() override {
    if (target) {
      transform().SetPosition(Vector3::MoveTowards(transform().position(), target->position(),
                                                   speed * Time::deltaTime()));
    }
  }
  void OnHit(int amount) { hits += amount; }
};

struct Clock : Component {
  int ticks = 0;
  Routine Tick() {
    while (true) {
      co_await WaitForSeconds(1.0f);
      ++ticks;
      Invoke("Flash", [this] { ++ticks; }, 0.25f);
    }
  }
  void Start() override { StartCoroutine(Tick()); }
  void Update() override { benchHit.Raise(1); }
};

// Switches one pooled object off and another on every frame, as drops and enemies are reused.
struct Pool : Component {
  std::vector<Ref<GameObject>> items;
  std::size_t next = 0;
  void Update() override {
    if (items.empty()) return;
    items[next]->SetActive(false);
    next = (next + 1) % items.size();
    items[next]->SetActive(true);
  }
};

void BM_MissionFrame(benchmark::State& state) {
  Engine engine;
  GameObject& player = GameObject::Create("Player");
  for (int i = 0; i < state.range(0); ++i) {
    GameObject& go = GameObject::Create("Enemy");
    go.transform().SetPosition({static_cast<float>(i), 0, 20});
    GameObject::Create("Head", &go.transform());
    go.AddComponent<Character>().target = &player.transform();
  }
  GameObject::Create("Clock").AddComponent<Clock>();
  Pool& pool = GameObject::Create("Pool").AddComponent<Pool>();
  for (int i = 0; i < 16; ++i) {
    GameObject& item = GameObject::Create("Drop");
    item.AddComponent<Character>();
    item.SetActive(i == 0);
    pool.items.emplace_back(&item);
  }
  engine.RunFrames(600, 1.0 / 60.0);  // warm: vectors, pools and free lists at size
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) engine.Step(1.0 / 60.0);
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
  state.counters["components"] = static_cast<double>(engine.updateListSize());
}
BENCHMARK(BM_MissionFrame)->Arg(30)->Arg(120);

// The frame budget of the engine itself: 1,000 active components, one in ten running a routine
// that waits and one in ten rescheduling a delayed call.
struct Ticker : Component {
  int frames = 0;
  int kind = 0;  // 0 update only, 1 routine, 2 delayed call
  Routine Loop() {
    while (true) {
      co_await WaitForSeconds(0.1f);
      ++frames;
    }
  }
  void Start() override {
    if (kind == 1) StartCoroutine(Loop());
    if (kind == 2) Reschedule();
  }
  void Reschedule() {
    Invoke("Tick", [this] { ++frames; Reschedule(); }, 0.05f);
  }
  void Update() override { ++frames; }
};

void BM_EngineFrame(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < state.range(0); ++i) {
    Ticker& t = GameObject::Create("Ticker").AddComponent<Ticker>();
    t.kind = i % 10 == 1 ? 1 : (i % 10 == 2 ? 2 : 0);
  }
  engine.RunFrames(600, 1.0 / 60.0);
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) engine.Step(1.0 / 60.0);
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
  state.counters["components"] = static_cast<double>(engine.updateListSize());
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_EventRaise(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < state.range(0); ++i) GameObject::Create("L").AddComponent<Character>();
  for (auto _ : state) benchHit.Raise(1);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(10);

void BM_InstantiateAndDestroy(benchmark::State& state) {
  Engine engine;
  GameObject& prefab = GameObject::CreateTemplate("Enemy");
  GameObject& head = GameObject::Create("Head", &prefab.transform());
  GameObject::Create("Arm", &prefab.transform());
  prefab.AddComponent<Character>().target = &head.transform();
  for (auto _ : state) {
    GameObject& copy = Object::Instantiate(prefab);
    Object::Destroy(&copy);
    engine.Step(1.0 / 60.0);
  }
}
BENCHMARK(BM_InstantiateAndDestroy);

void BM_StartShortRoutine(benchmark::State& state) {
  struct Starter : Component {
    Routine Wait() { co_await NextFrame{}; }
  };
  Engine engine;
  Starter& s = GameObject::Create("S").AddComponent<Starter>();
  for (int i = 0; i < 100; ++i) {
    s.StartCoroutine(s.Wait());
    engine.Step(1.0 / 60.0);
  }
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    s.StartCoroutine(s.Wait());
    engine.Step(1.0 / 60.0);
  }
  state.counters["allocs/iter"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StartShortRoutine);

}  // namespace
}  // namespace fieldops
