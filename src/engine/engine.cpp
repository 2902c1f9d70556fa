/*
 * Runs the engine's frame and carries every game object from creation to deletion. Step is the
 * hub: it advances the clocks, loads a waiting scene, runs Starts, fixed steps, updates, routines
 * and delayed calls, and leaves destruction and list cleanup to the end. Callbacks may create,
 * disable or destroy objects at almost any point, so the lists in Engine::State are walked by
 * index, hold handles or leave null holes, and memory is freed in a separate pass. Exceptions
 * thrown by scene builders and systems are logged, so the rest of the frame goes on.
 */
#include "engine/engine.h"
#include "engine/storage/preference_store.h"
#include "engine/math/random.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_log.h"
#include "engine/appearance/render_settings.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/internal/engine_state.h"
#include "engine/widgets/pointer_router.h"
#include "engine/time/time.h"

namespace fieldops {
namespace {

Engine* currentEngine = nullptr;

// Tolerance for the fixed-step comparison in Step: sums of binary fractions can land a hair below
// a whole step, which would otherwise push that step into the next frame.
constexpr double kTimeEpsilon = 1e-9;
// Objects created by OnDisable/OnDestroy of an unloading scene are unloaded too; this bounds the
// rounds so that a component that keeps creating objects while being destroyed cannot hang.
constexpr int kMaxUnloadRounds = 8;

// Runs one system callback and turns anything it throws into a log line, so the systems after it
// still get their turn.
template <class F>
void CallSystem(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Debug::LogException(std::string("EngineSystem.") + what, e.what());
  } catch (...) {
    Debug::LogException(std::string("EngineSystem.") + what, "unknown exception");
  }
}

}  // namespace

namespace detail {
const std::vector<std::unique_ptr<GameObject>>& LoadedObjects() {
  // With no engine alive, callers get this empty list and can loop without a check of their own.
  // Otherwise they get the live list, which grows and shrinks as objects are adopted and
  // collected.
  static const std::vector<std::unique_ptr<GameObject>> none;
  Engine* e = Engine::currentOrNull();
  return e != nullptr ? e->state().objects : none;
}
}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Lifecycle of components

void Engine::State::AddToUpdateList(Component& c) {
  // updateSlot_ is the component's index in updateList, or -1 when it is not listed, so a second
  // add does nothing. The Transform is never listed.
  if (c.updateSlot_ >= 0 || &c == c.gameObject_->transform_) return;
  c.updateSlot_ = static_cast<std::int32_t>(updateList.size());
  updateList.push_back(&c);
}

void Engine::State::RemoveFromUpdateList(Component& c) {
  if (c.updateSlot_ < 0) return;
  // The slot is nulled instead of erased because Step may be walking the list right now; erasing
  // would shift later components and make their updateSlot_ wrong.
  updateList[static_cast<std::size_t>(c.updateSlot_)] = nullptr;
  c.updateSlot_ = -1;
  ++updateHoles;
}

// Closes the holes while keeping the order: [A, null, C] becomes [A, C] and C's slot changes from
// 2 to 1. Step calls it last, when none of its loops is on the list.
void Engine::State::CompactUpdateList() {
  if (updateHoles == 0) return;
  std::size_t out = 0;
  for (Component* c : updateList) {
    if (c == nullptr) continue;
    c->updateSlot_ = static_cast<std::int32_t>(out);
    updateList[out++] = c;
  }
  updateList.resize(out);
  updateHoles = 0;
}

void Engine::State::EnableComponent(Component& c) {
  if (c.onEnableCalled_ || c.destroyed_) return;
  // Set before the callback, so enabling again from inside OnEnable does nothing, while an
  // OnEnable that switches its component off still gets a matching OnDisable.
  c.onEnableCalled_ = true;
  // Adding goes to the end of the list, so a component that is disabled and enabled again is
  // updated after those that stayed enabled.
  AddToUpdateList(c);
  // The Transform has nothing to start; keeping it out of the queue halves the work per object.
  if (!c.started_ && !c.startQueued_ && &c != c.gameObject_->transform_) {
    // The flag keeps a component that is toggled before its Start from being queued twice. The
    // queue holds a handle, so one destroyed in the meantime resolves to null in RunStarts.
    c.startQueued_ = true;
    startQueue.push_back(c.handle());
  }
  Call(c, "OnEnable", [&] { c.OnEnable(); });
}

void Engine::State::DisableComponent(Component& c) {
  // OnDisable runs only for a component whose OnEnable has run, which keeps the two paired and
  // makes repeated calls harmless.
  if (!c.onEnableCalled_) return;
  c.onEnableCalled_ = false;
  RemoveFromUpdateList(c);
  Call(c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::State::AwakeAndEnable(Component& c) {
  if (c.destroyed_) return;
  // Awake runs once per component, even for one that is itself switched off; only the enabling
  // below depends on enabled_.
  if (!c.awoken_) {
    c.awoken_ = true;
    Call(c, "Awake", [&] { c.Awake(); });
  }
  // Awake may have switched the component or its object off again.
  if (c.enabled_ && c.gameObject_->activeInHierarchy()) EnableComponent(c);
}

// Wakes the object's own components first, then descends into children that are switched on
// themselves. Sizes are read again on each pass because an Awake or OnEnable may add components or
// children. If a callback switches the object off, the walk stops and the rest waits for the next
// activation.
void Engine::State::Activated(GameObject& go) {
  detail::LayoutChanged();
  Ref<GameObject> alive(go);
  for (std::size_t i = 0; i < go.components_.size(); ++i) {
    if (!alive || !go.activeInHierarchy()) return;
    AwakeAndEnable(*go.components_[i]);
  }
  for (std::size_t i = 0; i < go.transform_->children_.size(); ++i) {
    if (!alive || !go.activeInHierarchy()) return;
    GameObject& child = go.transform_->children_[i]->gameObject();
    if (child.activeSelf_) Activated(child);
  }
}

// Visits the whole subtree, inactive children included, since DisableComponent skips what is not
// enabled. Destruction and scene unloading pass force because the object still counts as active at
// that point; without it the first check would return before anything was disabled.
void Engine::State::Deactivated(GameObject& go, bool force) {
  detail::LayoutChanged();
  for (std::size_t i = 0; i < go.components_.size(); ++i) {
    // Switched back on by an OnDisable meanwhile: the rest stays as it is.
    if (!force && go.activeInHierarchy()) return;
    Component& c = *go.components_[i];
    DisableComponent(c);
    routines.StopAll(c);
  }
  for (std::size_t i = 0; i < go.transform_->children_.size(); ++i) {
    Deactivated(go.transform_->children_[i]->gameObject(), force);
  }
}

// ---------------------------------------------------------------------------------------------
// Destruction

void Engine::State::QueueDestroy(Object& target) {
  if (auto* go = dynamic_cast<GameObject*>(&target)) {
    // The pending flag folds repeated requests for one target into a single queue entry.
    if (go->destroyPending_ || go->dead_) return;
    go->destroyPending_ = true;
  } else if (auto* c = dynamic_cast<Component*>(&target)) {
    if (c->destroyPending_) return;
    c->destroyPending_ = true;
  } else {
    return;
  }
  destroyQueue.push_back(target.handle());
}

// Takes a whole tree out of play in a fixed order: OnDisable throughout, OnDestroy from parents
// down to children, detaching from the parent, then marking dead. The memory stays until
// CollectDeadObjects, so pointers into the tree can still be read for the rest of the batch.
void Engine::State::DestroyTreeNow(GameObject& root) {
  detail::LayoutChanged();
  if (root.dead_) return;
  root.destroyPending_ = true;
  Deactivated(root, true);
  // Whatever was not stopped by the deactivation (an inactive subtree) stops now.
  std::vector<GameObject*> tree;
  auto collect = [&tree](auto& self, GameObject& go) -> void {
    tree.push_back(&go);
    for (Transform* child : go.transform_->children_) self(self, child->gameObject());
  };
  collect(collect, root);
  for (GameObject* go : tree) {
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
      Component& c = *go->components_[i];
      routines.StopAll(c);
      delayedCalls.CancelAll(c);
      RemoveFromUpdateList(c);
      // A component that never had Awake gets no OnDestroy. The flag is set before the call so
      // that nothing done inside OnDestroy can enable the component again.
      if (c.awoken_ && !c.destroyed_) {
        c.destroyed_ = true;
        Call(c, "OnDestroy", [&] { c.OnDestroy(); });
      }
      c.destroyed_ = true;
    }
  }
  // A surviving parent must drop its pointer to this transform before the object is freed.
  if (Transform* parent = root.transform_->parent_) {
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), root.transform_), siblings.end());
    root.transform_->parent_ = nullptr;
    root.transform_->Moved();
  }
  root.activeSelf_ = false;
  detail::ActivationChanged();
  // OnDestroy may have added children; they go with the tree.
  tree.clear();
  collect(collect, root);
  for (GameObject* go : tree) {
    go->dead_ = true;
    for (auto& c : go->components_) {
      // Stops everything a second time, because an OnDestroy above may have started routines or
      // scheduled calls that would outlive their component.
      routines.StopAll(*c);
      delayedCalls.CancelAll(*c);
      RemoveFromUpdateList(*c);
    }
  }
}

// Removes one component while its object lives on. The erase at the end frees it, so the reference
// must not be used after that, and every list pointing at it has to be cleared first.
void Engine::State::DestroyComponentNow(Component& c) {
  detail::LayoutChanged();
  GameObject& go = *c.gameObject_;
  DisableComponent(c);
  routines.StopAll(c);
  delayedCalls.CancelAll(c);
  if (c.awoken_ && !c.destroyed_) {
    c.destroyed_ = true;
    Call(c, "OnDestroy", [&] { c.OnDestroy(); });
  }
  c.destroyed_ = true;
  routines.StopAll(c);  // OnDestroy may have started one
  delayedCalls.CancelAll(c);
  RemoveFromUpdateList(c);
  auto it = std::find_if(go.components_.begin(), go.components_.end(),
                         [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; });
  if (it != go.components_.end()) go.components_.erase(it);
}

void Engine::State::RunDestruction() {
  if (!timedDestroys.empty()) {
    const double now = Time::timeAsDouble();
    std::size_t out = 0;
    for (std::size_t i = 0; i < timedDestroys.size(); ++i) {
      // Entries not yet due slide down to the front in their old order, and those whose target is
      // gone are dropped. QueueDestroy only sets a flag and appends to another list, so this one
      // cannot change during the loop.
      TimedDestroy t = timedDestroys[i];
      Object* o = detail::ResolveObject(t.target);
      if (o == nullptr) continue;
      if (now >= t.due) {
        QueueDestroy(*o);
      } else {
        timedDestroys[out++] = t;
      }
    }
    timedDestroys.resize(out);
  }
  // OnDestroy may destroy more; those go in the same frame.
  while (!destroyQueue.empty()) {
    // Takes the current batch aside so that requests made by OnDestroy land in the emptied queue
    // and are handled by the next pass of the while loop. Swapping also lets both vectors reuse
    // their storage.
    destroyScratch.swap(destroyQueue);
    for (detail::ObjectHandle h : destroyScratch) {
      Object* o = detail::ResolveObject(h);
      if (o == nullptr) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        DestroyTreeNow(*go);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        // When an object and one of its components are in the same batch, the object's tree
        // teardown has already run the component's OnDestroy, so it is left to be freed with its
        // owner.
        if (!c->gameObject_->dead_) DestroyComponentNow(*c);
      }
    }
    destroyScratch.clear();
    CollectDeadObjects();
  }
}

void Engine::State::CollectDeadObjects() {
  // Living objects move forward in order and dead ones go to the graveyard: with B dead, [A, B, C]
  // becomes [A, C]. Creation order survives, which the pause and quit callbacks rely on.
  auto keep = objects.begin();
  for (auto it = objects.begin(); it != objects.end(); ++it) {
    if ((*it)->dead_) {
      detail::LayoutChanged();
      graveyard.push_back(std::move(*it));
    } else {
      if (keep != it) *keep = std::move(*it);
      ++keep;
    }
  }
  objects.erase(keep, objects.end());
  // Freed after the list is consistent again: destructors of game classes may look around.
  graveyard.clear();
}

// ---------------------------------------------------------------------------------------------
// Frame steps

GameObject& Engine::State::AdoptObject(std::unique_ptr<GameObject> go, bool toTemplates) {
  // Templates go into a list of their own, so scene unloading and the callbacks sent to loaded
  // objects pass them by.
  GameObject& ref = *go;
  if (toTemplates) {
    ref.home_ = GameObject::Home::Template;
    detail::ActivationChanged();
    templates.push_back(std::move(go));
    return ref;
  }
  if (building) {
    // While a scene builder runs, objects are only noted here; LoadPendingScene wakes them once
    // the whole scene exists.
    ref.building_ = true;
    built.push_back(ref.handle());
  }
  objects.push_back(std::move(go));
  return ref;
}

void Engine::State::RunStarts() {
  // The size is read on each pass, so a component queued by another's Start is started in this
  // same run.
  for (std::size_t i = 0; i < startQueue.size(); ++i) {
    Object* o = detail::ResolveObject(startQueue[i]);
    if (o == nullptr) continue;
    auto& c = static_cast<Component&>(*o);
    // Cleared before the check below, so a component that is disabled right now can be queued
    // again when it is next enabled.
    c.startQueued_ = false;
    if (c.started_ || !c.onEnableCalled_) continue;
    c.started_ = true;
    Call(c, "Start", [&] { c.Start(); });
  }
  startQueue.clear();
}

void Engine::State::LoadPendingScene() {
  if (!pending) return;
  if (pending->operation) {
    if (pending->framesLeft > 0) --pending->framesLeft;
    const float total = static_cast<float>(std::max(asyncLoadFrames, 1));
    // Progress covers 0 to 0.9 while frames count down: with 3 load frames and 2, 1, then 0 left
    // it reads 0.3, 0.6 and 0.9. It stays at 0.9 until activation is allowed, and reaches 1 only
    // after the scene is awake.
    pending->operation->progress_ =
        0.9f * (1.0f - static_cast<float>(pending->framesLeft) / total);
    if (pending->framesLeft > 0 || !pending->operation->allowActivation_) return;
  }
  // Moved out before any callback runs, so a load requested during this one becomes a new pending
  // load for a later frame.
  PendingLoad load = std::move(*pending);
  pending.reset();

  // Unload: everything deactivated first, then everything destroyed.
  for (int round = 0; round < kMaxUnloadRounds; ++round) {
    std::vector<Ref<GameObject>> victims;
    for (const auto& go : objects) {
      // Only roots are collected, because children go with their tree. A root whose home is not
      // the scene, or that carries DontSave, survives with everything under it.
      if (go->dead_ || go->transform_->parent_ != nullptr) continue;
      if (go->home_ != GameObject::Home::Scene || HasFlag(go->hideFlags(), HideFlags::DontSave)) {
        continue;
      }
      victims.emplace_back(go.get());
    }
    if (victims.empty()) break;
    // Two separate loops let every OnDisable run while the other objects of the scene still exist.
    // The Ref is tested each time because an earlier callback may have removed a later root.
    for (auto& v : victims) {
      if (v) Deactivated(*v, true);
    }
    for (auto& v : victims) {
      if (v) DestroyTreeNow(*v);
    }
    CollectDeadObjects();
  }

  const BuildEntry& entry = build[static_cast<std::size_t>(load.buildIndex)];
  activeScene = Scene{entry.name, load.buildIndex};
  SceneBuilder builder = entry.builder;  // the builder may add scenes to the build list
  built.clear();
  building = true;
  // A builder that throws does not cancel the load: the objects it made so far are still woken and
  // the systems are still told.
  try {
    if (builder) builder();
  } catch (const std::exception& e) {
    Debug::LogException("Scene '" + activeScene.name + "' builder", e.what());
  } catch (...) {
    Debug::LogException("Scene '" + activeScene.name + "' builder", "unknown exception");
  }
  building = false;
  std::vector<detail::ObjectHandle> wake;
  wake.swap(built);
  // All marks are cleared before the first Awake, so an Awake that reaches an object later in the
  // list no longer finds it marked as being built.
  for (detail::ObjectHandle h : wake) {
    if (auto* go = static_cast<GameObject*>(detail::ResolveObject(h))) go->building_ = false;
  }
  for (detail::ObjectHandle h : wake) {
    auto* go = static_cast<GameObject*>(detail::ResolveObject(h));
    if (go == nullptr) continue;
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
      if (detail::ResolveObject(h) == nullptr || !go->activeInHierarchy()) break;
      AwakeAndEnable(*go->components_[i]);
    }
  }
  for (std::size_t i = 0; i < systems.size(); ++i) {
    EngineSystem* s = systems[i];
    CallSystem("SceneLoaded", [&] { s->SceneLoaded(activeScene); });
  }
  if (load.operation) {
    load.operation->progress_ = 1.0f;
    load.operation->done_ = true;
  }
}

// ---------------------------------------------------------------------------------------------
// Engine

Engine::Engine() {
  // Checked before anything is changed, so a failed construction leaves the running engine and the
  // global clocks as they were.
  if (currentEngine != nullptr) {
    throw std::logic_error("Only one Engine may exist at a time; destroy the current one first");
  }
  state_ = std::make_unique<State>();
  currentEngine = this;
  Time::Reset();
  // Every engine starts like a fresh process: the default seed, preferences read from disk.
  Random::InitState(Random::kDefaultSeed);
  PreferenceStore::Unload();
  NavMesh::RemoveAllData();
  AudioListener::SetVolume(1.0f);
  AudioLog::Clear();
  RenderSettings::SetSkybox(nullptr);
}

Engine::~Engine() {
  State& s = *state_;
  s.tearingDown = true;
  s.pending.reset();
  // Unlike a scene load, this takes every root, including those that survive scene changes. Extra
  // rounds catch objects created by the callbacks; whatever is left after the last round is freed
  // without further callbacks.
  for (int round = 0; round < kMaxUnloadRounds && !s.objects.empty(); ++round) {
    std::vector<Ref<GameObject>> roots;
    for (const auto& go : s.objects) {
      if (!go->dead_ && go->transform_->parent_ == nullptr) roots.emplace_back(go.get());
    }
    for (auto& r : roots) {
      if (r) s.Deactivated(*r, true);
    }
    for (auto& r : roots) {
      if (r) s.DestroyTreeNow(*r);
    }
    s.CollectDeadObjects();
  }
  s.routines.Clear();
  s.delayedCalls.Clear();
  s.objects.clear();
  s.templates.clear();
  // Cleared again because destructors that ran while the lists were emptied may have started or
  // scheduled something. The engine stays current until this is done, so those destructors can
  // still reach it.
  s.routines.Clear();
  s.delayedCalls.Clear();
  currentEngine = nullptr;
  Time::Reset();
  PreferenceStore::Unload();
}

Engine& Engine::current() {
  if (currentEngine == nullptr) {
    throw std::logic_error("No Engine: create one before using game objects, scenes or time");
  }
  return *currentEngine;
}

Engine* Engine::currentOrNull() { return currentEngine; }

int Engine::AddScene(std::string_view name, SceneBuilder builder) {
  if (name.empty()) throw std::invalid_argument("A scene needs a name");
  for (const auto& e : state_->build) {
    if (e.name == name) {
      throw std::invalid_argument("Scene '" + std::string(name) + "' is already in the build list");
    }
  }
  state_->build.push_back({std::string(name), std::move(builder)});
  // The index is the position in the list, starting at 0, and LoadPendingScene uses it to find the
  // builder.
  return static_cast<int>(state_->build.size()) - 1;
}

void Engine::Step(double realSeconds) {
  if (!std::isfinite(realSeconds) || realSeconds < 0.0) {
    throw std::invalid_argument("Frame time must be a finite number of seconds of at least 0, got " +
                                std::to_string(realSeconds));
  }
  State& s = *state_;
  if (s.stepping) throw std::logic_error("Engine::Step called from inside a frame");
  s.stepping = true;
  // Resets the flag on every way out, so an exception that leaves Step does not block all later
  // frames.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{s.stepping};
  ++Time::frameCount_;
  Time::unscaledDeltaTime_ = static_cast<float>(realSeconds);
  Time::unscaledTime_ += realSeconds;
  // The cap applies before the time scale: a 0.5 s frame with a cap of 0.1 and a scale of 2 gives
  // a deltaTime of 0.2, while unscaled time still advances by 0.5. This also limits how many fixed
  // steps one long frame can trigger.
  const double capped = std::min(realSeconds, static_cast<double>(Time::maximumDeltaTime_));
  const double scaled = capped * static_cast<double>(Time::timeScale_);
  Time::deltaTime_ = static_cast<float>(scaled);
  Time::time_ += scaled;

  // 1. scene load
  s.LoadPendingScene();
  // 2. Start
  s.RunStarts();
  // 3. fixed steps
  s.fixedAccumulator += scaled;
  const double fixed = static_cast<double>(Time::fixedDeltaTime_);
  // Runs as many whole steps as fit and carries the rest over: with a step of 0.02 and 0.05
  // accumulated, two steps run and about 0.01 remains.
  while (s.fixedAccumulator + kTimeEpsilon >= fixed) {
    s.fixedAccumulator -= fixed;
    Time::fixedTime_ += fixed;
    Time::inFixedStep_ = true;
    // The count is taken up front, so components enabled during this pass wait for the next one.
    // The list cannot shrink meanwhile, since removal only leaves a null.
    const std::size_t n = s.updateList.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = s.updateList[i];
      if (c == nullptr || !c->started_) continue;
      State::Call(*c, "FixedUpdate", [c] { c->FixedUpdate(); });
    }
    for (std::size_t i = 0; i < s.systems.size(); ++i) {
      EngineSystem* sys = s.systems[i];
      CallSystem("FixedStep", [sys] { sys->FixedStep(); });
    }
    Time::inFixedStep_ = false;
  }
  // The tolerance can let a step run slightly early and leave a tiny negative remainder, which is
  // dropped here.
  if (s.fixedAccumulator < 0.0) s.fixedAccumulator = 0.0;
  // 4. Update
  {
    const std::size_t n = s.updateList.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = s.updateList[i];
      // Skips holes and components enabled after this frame's Start step, which must not see
      // Update before Start.
      if (c == nullptr || !c->started_) continue;
      State::Call(*c, "Update", [c] { c->Update(); });
    }
  }
  // 5. routines, then delayed calls
  s.routines.RunDue(Time::frameCount_);
  s.delayedCalls.RunDue(Time::time_, Time::frameCount_);
  // 6. systems, deferred destruction
  for (std::size_t i = 0; i < s.systems.size(); ++i) {
    EngineSystem* sys = s.systems[i];
    CallSystem("LateFrame", [sys] { sys->LateFrame(); });
  }
  // Destruction comes before compaction because it leaves new holes in the update list.
  s.RunDestruction();
  s.CompactUpdateList();
}

void Engine::RunFrames(int frames, double frameSeconds) {
  for (int i = 0; i < frames; ++i) Step(frameSeconds);
}

void Engine::RunFor(double seconds, double frameSeconds) {
  // Written as a negated comparison so that NaN is rejected too.
  if (!(frameSeconds > 0.0) || !std::isfinite(frameSeconds)) {
    throw std::invalid_argument("RunFor needs a positive frame time");
  }
  // Count frames rather than summing times, so the number of frames is exact.
  const auto frames = static_cast<long long>(std::ceil(seconds / frameSeconds - 1e-9));
  for (long long i = 0; i < frames; ++i) Step(frameSeconds);
}

namespace {
template <class F>
void ForEachEnabledComponent(Engine::State& s, F&& f) {
  // Objects created by the callbacks lie beyond this count and are not visited; the second bound
  // in the loop covers a list that got shorter. The Ref ends the inner loop once its object is
  // gone.
  const std::size_t n = s.objects.size();
  for (std::size_t i = 0; i < n && i < s.objects.size(); ++i) {
    GameObject* go = s.objects[i].get();
    Ref<GameObject> alive(go);
    for (int c = 0; alive && c < go->componentCount(); ++c) {
      Component& comp = go->GetComponentAt(c);
      if (comp.isActiveAndEnabled()) f(comp);
    }
  }
}
}  // namespace

void Engine::SetApplicationPaused(bool paused) {
  State& s = *state_;
  // Set before the callbacks, so they already read the new state.
  s.paused = paused;
  ForEachEnabledComponent(s, [paused](Component& c) {
    State::Call(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
  });
  for (std::size_t i = 0; i < s.systems.size(); ++i) {
    EngineSystem* sys = s.systems[i];
    CallSystem("ApplicationPause", [&] { sys->ApplicationPause(paused); });
  }
  // A phone may end a backgrounded app without warning: the preferences go to disk now.
  if (paused) PreferenceStore::Save();
}

bool Engine::applicationPaused() const { return state_->paused; }

void Engine::Quit() {
  State& s = *state_;
  ForEachEnabledComponent(s, [](Component& c) {
    State::Call(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); });
  });
  for (std::size_t i = 0; i < s.systems.size(); ++i) {
    EngineSystem* sys = s.systems[i];
    CallSystem("ApplicationQuit", [sys] { sys->ApplicationQuit(); });
  }
  PreferenceStore::Save();
  // Set last, so quitRequested() is still false inside the quit callbacks. Nothing is destroyed
  // here; that is left to the destructor.
  s.quit = true;
}

bool Engine::quitRequested() const { return state_->quit; }

void Engine::AddSystem(EngineSystem& system) {
  auto& v = state_->systems;
  // Systems are called in the order they were added, and adding one twice has no effect. Only the
  // pointer is kept, so a system must be removed before it is destroyed while the engine still
  // runs.
  if (std::find(v.begin(), v.end(), &system) == v.end()) v.push_back(&system);
}

void Engine::RemoveSystem(EngineSystem& system) {
  auto& v = state_->systems;
  v.erase(std::remove(v.begin(), v.end(), &system), v.end());
}

void Engine::SendTriggerEnter(GameObject& target, Collider& other) {
  Ref<GameObject> alive(target);
  // The object's state is tested before each component, so a handler that switches the object off
  // ends delivery to the rest. A component needs only to be enabled, not started, to receive the
  // contact.
  for (int i = 0; alive && target.activeInHierarchy() && i < target.componentCount(); ++i) {
    Component& c = target.GetComponentAt(i);
    if (c.onEnableCalled_) State::Call(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); });
  }
}

void Engine::SendCollisionEnter(GameObject& target, const Collision& collision) {
  Ref<GameObject> alive(target);
  for (int i = 0; alive && target.activeInHierarchy() && i < target.componentCount(); ++i) {
    Component& c = target.GetComponentAt(i);
    if (c.onEnableCalled_) {
      State::Call(c, "OnCollisionEnter", [&] { c.OnCollisionEnter(collision); });
    }
  }
}

void Engine::SetAsyncLoadFrames(int frames) { state_->asyncLoadFrames = std::max(frames, 1); }

int Engine::loadedObjectCount() const {
  int n = 0;
  // Dead objects can stay in the list until they are collected, so they are left out of the count.
  for (const auto& go : state_->objects) n += go->dead_ ? 0 : 1;
  return n;
}
int Engine::templateCount() const { return static_cast<int>(state_->templates.size()); }
int Engine::updateListSize() const {
  // Holes await compaction and are not components: 10 slots with 2 holes count as 8.
  return static_cast<int>(state_->updateList.size()) - state_->updateHoles;
}

}  // namespace fieldops
