#pragma once
// Component: the base of every behaviour attached to a game object.
//
// Order of engine calls for one component (every call is skipped while the component's object is
// inactive in the hierarchy; the enabled flag gates everything but Awake and OnDestroy):
//   Awake        once, when the object is first active in the hierarchy (for a scene being built:
//                after its builder has returned and every reference is wired; at run time: when
//                AddComponent or Instantiate creates it on an active object). Awake runs even
//                when the component itself is disabled.
//   OnEnable     right after Awake, and each time the component becomes enabled and active.
//   Start        once, in step 2 of the first frame in which it is enabled and active, before its
//                first Update or FixedUpdate.
//   FixedUpdate  per fixed step, then contacts: OnTriggerEnter / OnCollisionEnter.
//   Update       once a frame.
//   OnDisable    when it stops being enabled and active (SetEnabled(false), SetActive(false) on
//                the object or a parent, destruction, scene unload).
//   OnDestroy    once, when it is destroyed, if Awake ran.
//   OnApplicationPause(bool), OnApplicationQuit   sent to every enabled, active component.
// Within one object, components are called in the order they were added. An exception escaping
// any of these is caught by the engine, written to the debug log as "<Class>.<Callback>", and
// ends that call only.
//
// Components are created only through GameObject::AddComponent<T>(args...). A component class
// must be copy-constructible (memberwise) to be copied by Instantiate; the engine copies the
// values and gives the copy a fresh life (not awake, not started, no routines, no delayed calls).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/objects/object.h"
#include "engine/time/routine.h"

namespace fieldops {

class Collider;  // physics; a Component defined in engine/physics/collider.h
class Engine;
class GameObject;
class Transform;

namespace detail {
struct ComponentType;

/// Counts the changes that can alter what a press on the screen reaches: a widget's rectangle
/// or place in the tree, an object or component switched on or off, added or removed, a raycast
/// target or canvas setting changed. Whatever is worked out from the layout (the pointer
/// router's list of targets) is kept until this moves on.
inline std::uint64_t layoutVersion = 1;
inline void LayoutChanged() { ++layoutVersion; }

/// Counts the writes that can change an object's activeInHierarchy (its own flag, a parent, a
/// move to or from the templates). Each object keeps its last answer while this stays: the
/// question is asked of every collider a ray passes and every widget shown, each frame.
inline std::uint64_t activationVersion = 1;
inline void ActivationChanged() { ++activationVersion; }
}

/// What a collision callback receives about the other party.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // the other collider's object
  Vector3 point;                     // a contact point in world space
  Vector3 relativeVelocity;          // velocity of the other relative to this one
};

class Component : public Object {
 public:
  ~Component() override;

  /// The object this component is attached to. Valid for the component's whole life.
  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  /// A component is named after its object.
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  /// Switching on calls OnEnable (when the object is active), switching off calls OnDisable.
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy: the state in which the engine calls it.
  bool isActiveAndEnabled() const;

  /// Shortcuts to the same operations of gameObject().
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // --- Timed routines (see engine/time/routine.h) ---

  /// Runs the routine up to its first wait and keeps it running from the frame loop. On an
  /// object that is inactive in the hierarchy nothing runs: an error is logged and the result is
  /// empty, as it is for a routine that ended before its first wait.
  Coroutine StartCoroutine(Routine routine);
  /// Stops one routine of this component; a routine that already ended is ignored.
  void StopCoroutine(Coroutine routine);
  /// Stops every routine of this component, including one that is running right now (it ends at
  /// its next wait and never resumes).
  void StopAllCoroutines();
  /// Number of routines of this component that have not ended.
  int runningCoroutineCount() const;

  // --- Delayed calls: operations scheduled by name, in scaled game time ---

  /// Calls `call` after `delay` seconds of scaled time (a negative delay counts as 0; the call
  /// runs in step 5 of a later frame, never in the frame it was scheduled). Pending calls survive
  /// the object's deactivation and the component's disabling; destruction cancels them.
  void Invoke(std::string_view name, std::function<void()> call, float delay);
  /// Calls `call` after `delay`, then every `rate` seconds until cancelled. A rate of 0 or less
  /// calls once a frame.
  void InvokeRepeating(std::string_view name, std::function<void()> call, float delay, float rate);
  /// Cancels every pending call of this component with that name (exact match).
  void CancelInvoke(std::string_view name);
  /// Cancels every pending call of this component.
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

  /// Whether the component is of exactly class T (not a class derived from it): a pointer
  /// comparison, for code that scans many objects for a few final widget classes.
  template <class T>
  bool IsExactly() const;
  /// The same against a type looked up once (detail::ComponentType::Of<T>()), for hot loops.
  bool IsOfType(const detail::ComponentType* type) const { return type_ == type; }

  /// The class name used in log lines ("WaveSpawner"), without namespaces.
  std::string_view typeName() const;

 protected:
  Component() = default;
  /// Copies the authored values; the copy is not attached, awake or started.
  Component(const Component& other);
  /// Assigning one component to another would mix two identities and lives; not supported.
  Component& operator=(const Component& other) = delete;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class Engine;
  friend struct detail::ComponentType;

  GameObject* gameObject_ = nullptr;
  const detail::ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // between OnEnable and OnDisable
  bool destroyPending_ = false;
  bool destroyed_ = false;       // OnDestroy has run
  bool startQueued_ = false;
  std::int32_t updateSlot_ = -1;  // index in the engine's update list, -1 when not in it
};

}  // namespace fieldops

// GameObject completes the templates above; a component header needs only this one include.
#include "engine/objects/game_object.h"
