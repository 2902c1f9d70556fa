#pragma once
// Engine::State: the internals shared by the engine's source files. Not for game code.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/internal/delayed_call.h"
#include "engine/engine.h"
#include "engine/internal/routine_scheduler.h"

namespace fieldops {

class Canvas;

struct Engine::State {
  struct BuildEntry {
    std::string name;
    SceneBuilder builder;
  };
  struct PendingLoad {
    int buildIndex = -1;
    std::shared_ptr<AsyncOperation> operation;  // null for a synchronous load
    int framesLeft = 0;
  };
  struct TimedDestroy {
    detail::ObjectHandle target;
    double due = 0.0;
  };

  std::vector<std::unique_ptr<GameObject>> objects;    // loaded scene + surviving, creation order
  std::vector<std::unique_ptr<GameObject>> templates;  // creation order
  std::vector<BuildEntry> build;
  Scene activeScene{"", -1};
  Scene persistentScene{"DontDestroyOnLoad", -1};
  Scene templateScene{"", -1};
  std::optional<PendingLoad> pending;
  int asyncLoadFrames = 3;

  bool building = false;                     // a scene builder is running
  std::vector<detail::ObjectHandle> built;   // objects its builder created, creation order

  std::vector<Component*> updateList;        // enabled + active, in order of enabling; holes null
  int updateHoles = 0;
  std::vector<detail::ObjectHandle> startQueue;

  std::vector<detail::ObjectHandle> destroyQueue;
  std::vector<TimedDestroy> timedDestroys;

  detail::RoutineScheduler routines;
  detail::DelayedCallQueue delayedCalls;
  std::vector<EngineSystem*> systems;

  int screenWidth = 1920;
  int screenHeight = 1080;
  /// Enabled canvases, in the order they were enabled (engine/widgets/canvas.h).
  std::vector<Canvas*> canvases;
  std::unique_ptr<PointerRouter> pointerRouter;

  double fixedAccumulator = 0.0;
  bool paused = false;
  bool quit = false;
  bool tearingDown = false;
  bool stepping = false;

  // --- Lifecycle helpers (engine.cpp) ---

  /// Calls one engine callback, logging an exception as "<Class>.<callback>".
  template <class F>
  static void Call(Component& c, const char* callback, F&& f);

  /// The object's activeInHierarchy went from false to true: Awake/OnEnable down the subtree.
  void Activated(GameObject& go);
  /// ... from true to false: OnDisable and stopped routines down the subtree. Unless forced
  /// (destruction, unloading) it stops where an OnDisable switched the object back on.
  void Deactivated(GameObject& go, bool force = false);
  /// Awake (once) and OnEnable for one component of an object active in the hierarchy.
  void AwakeAndEnable(Component& c);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void AddToUpdateList(Component& c);
  void RemoveFromUpdateList(Component& c);
  void CompactUpdateList();

  /// Queues a game object or component for end-of-frame destruction.
  void QueueDestroy(Object& target);
  /// Destroys now: callbacks, then memory. For whole trees, scene unloads and teardown.
  void DestroyTreeNow(GameObject& root);
  void DestroyComponentNow(Component& c);
  /// Runs queued and due timed destructions, including those queued by OnDestroy meanwhile.
  void RunDestruction();
  /// Frees the objects marked dead by DestroyTreeNow.
  void CollectDeadObjects();

  void LoadPendingScene();
  void RunStarts();
  /// Hands out a new object to the right home and, inside a builder, records it.
  GameObject& AdoptObject(std::unique_ptr<GameObject> go, bool toTemplates);

  std::vector<detail::ObjectHandle> destroyScratch;     // reused by RunDestruction
  std::vector<std::unique_ptr<GameObject>> graveyard;   // reused by CollectDeadObjects
};

template <class F>
void Engine::State::Call(Component& c, const char* callback, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    std::string context(c.typeName());
    context.append(".").append(callback);
    Debug::LogException(context, e.what());
  } catch (...) {
    std::string context(c.typeName());
    context.append(".").append(callback);
    Debug::LogException(context, "unknown exception");
  }
}

}  // namespace fieldops

namespace fieldops::detail {

/// The current engine's internals; throws std::logic_error when there is no engine.
inline Engine::State& CurrentState() { return Engine::current().state(); }

/// Collects the Refs written while Instantiate copies components, and the original -> copy
/// mapping, so that references into the copied hierarchy can be pointed at the copies.
struct CloneContext {
  std::vector<RefBase*> written;
  std::vector<std::pair<ObjectHandle, ObjectHandle>> mapping;  // original -> copy

  void Map(const Object& original, const Object& copy) {
    mapping.emplace_back(original.handle(), copy.handle());
  }
  /// Points every noted Ref that targets an original at its copy.
  void Apply() {
    for (RefBase* ref : written) {
      for (const auto& [from, to] : mapping) {
        if (ref->handle_ == from) {
          ref->handle_ = to;
          break;
        }
      }
    }
  }
};

}  // namespace fieldops::detail
