#pragma once
// Engine: owns every game object, the build list of scenes, the routines and delayed calls, and
// runs the frame. There is one Engine at a time; creating it makes it current for the static
// APIs (GameObject::Create, SceneManager, Time, Object::Destroy, ...), destroying it tears down
// everything it owns (OnDisable and OnDestroy for what is alive) and resets Time.
//
// One frame, Step(realSeconds):
//   1. a pending scene load: deactivate, then destroy every object not marked to survive (nor
//      hidden with HideFlags::DontSave); build the new scene; Awake then OnEnable for each
//      component of each active object, in creation order;
//   2. Start for every enabled, active component that has not started (also for components
//      created by a Start in this step);
//   3. fixed steps of Time::fixedDeltaTime() of accumulated scaled time: FixedUpdate of every
//      component, then every system's FixedStep (contact detection and the contact callbacks);
//   4. Update of every enabled, active component, in the order they were enabled;
//   5. routines whose wait has ended, then delayed calls that are due, each in the order they
//      were started or scheduled;
//   6. every system's LateFrame; then deferred destruction.
// Components enabled during a frame join Update from the next frame on (after their Start).
//
// Tests step the engine with a fixed frame time and read everything back; nothing here waits on
// the wall clock.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/scene_manager.h"

namespace fieldops {

class Collider;
class PointerRouter;

/// A platform service that needs the frame: physics contacts, sound playback, the preference
/// store. Registered with Engine::AddSystem; the engine does not own it.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Once per fixed step, after every FixedUpdate.
  virtual void FixedStep() {}
  /// Once per frame after routines and delayed calls, before deferred destruction.
  virtual void LateFrame() {}
  /// After the components have had OnApplicationPause / OnApplicationQuit.
  virtual void ApplicationPause(bool paused) { (void)paused; }
  virtual void ApplicationQuit() {}
  /// After a new scene has been built and awoken (step 1).
  virtual void SceneLoaded(const Scene& scene) { (void)scene; }
};

class Engine {
 public:
  /// Becomes the current engine. Throws std::logic_error if another one is alive.
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The current engine; throws std::logic_error when there is none.
  static Engine& current();
  static Engine* currentOrNull();

  /// Appends a scene to the build list and returns its build index. An empty or duplicate name
  /// throws std::invalid_argument.
  int AddScene(std::string_view name, SceneBuilder builder);

  /// Runs one frame of `realSeconds` (see the order above). A negative or non-finite frame time
  /// throws std::invalid_argument; calling it from inside a frame throws std::logic_error.
  void Step(double realSeconds);
  /// Runs `frames` frames of `frameSeconds` each.
  void RunFrames(int frames, double frameSeconds = 1.0 / 60.0);
  /// Runs whole frames of `frameSeconds` until at least `seconds` of real time have passed.
  void RunFor(double seconds, double frameSeconds = 1.0 / 60.0);

  /// The application went to the background (true) or came back (false): OnApplicationPause on
  /// every enabled, active component in creation order, then the systems.
  void SetApplicationPaused(bool paused);
  bool applicationPaused() const;
  /// The application is quitting: OnApplicationQuit on every enabled, active component, then the
  /// systems; afterwards quitRequested() is true and the host loop should stop stepping.
  void Quit();
  bool quitRequested() const;

  void AddSystem(EngineSystem& system);
  void RemoveSystem(EngineSystem& system);

  /// Contact delivery for the physics system: calls OnTriggerEnter / OnCollisionEnter on every
  /// enabled component of `target` while the object is active, catching exceptions per call.
  void SendTriggerEnter(GameObject& target, Collider& other);
  void SendCollisionEnter(GameObject& target, const Collision& collision);

  /// The size of the screen the widgets are laid out on, in pixels (default 1920x1080, a phone
  /// held in landscape). It may change at any time (a page reporting its size, a rotated
  /// phone); every screen rectangle (engine/widgets/rect_transform.h) follows from the next read on.
  /// A size below 1 or above kMaxScreenSide on either side throws std::invalid_argument.
  void SetScreenSize(int width, int height);
  int screenWidth() const;
  int screenHeight() const;
  static constexpr int kMaxScreenSide = 16384;

  /// The pointer router of this engine (engine/widgets/pointer_router.h): the one place presses enter.
  PointerRouter& pointerRouter();

  /// Frames an asynchronous scene load takes before it can activate (default 3, at least 1).
  void SetAsyncLoadFrames(int frames);

  /// Game objects in the loaded scenes, templates, and components in the update list; for tests
  /// and benchmarks.
  int loadedObjectCount() const;
  int templateCount() const;
  int updateListSize() const;

  /// The engine's internals, shared by its own source files (engine/internal/engine_state.h);
  /// opaque to everyone else.
  struct State;
  State& state() { return *state_; }

 private:
  friend class GameObject;
  friend class Transform;
  friend class Component;
  friend class Object;
  friend class SceneManager;
  std::unique_ptr<State> state_;
};

}  // namespace fieldops
