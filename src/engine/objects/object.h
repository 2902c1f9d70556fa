#pragma once
// Object is the base of everything the engine can refer to: game objects, components, and the
// data assets that live outside scenes. Ref<T> is the one non-owning handle for all authored
// references and every static `instance`.
//
// Why handles and not pointers: objects are destroyed at arbitrary moments (end of frame, scene
// loads), and the game's rule "a destroyed object counts as empty" must hold everywhere without
// every caller remembering to clear its pointers. A Ref is an (index, generation) pair into a
// registry of live objects; it reads empty as soon as its target's destructor has run. Copying or
// reading a Ref never allocates.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/math/math.h"

namespace fieldops {

class Object;
class GameObject;
class Transform;
template <class T>
class Ref;

/// Flags that take an object out of the ordinary scene rules.
enum class HideFlags : std::uint32_t {
  None = 0,
  /// The object is not part of the scene it was created in: scene loads neither deactivate nor
  /// destroy it (like DontDestroyOnLoad, but without moving it).
  DontSave = 1u << 0,
};
constexpr HideFlags operator|(HideFlags a, HideFlags b) {
  return static_cast<HideFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr HideFlags operator&(HideFlags a, HideFlags b) {
  return static_cast<HideFlags>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(HideFlags set, HideFlags flag) { return (set & flag) != HideFlags::None; }

namespace detail {

/// The registry of live objects behind Ref. Slots are reused with a new generation, so a stale
/// handle never resolves to a newer object in the same slot.
struct ObjectHandle {
  std::uint32_t index = 0;  // 0 is the empty handle
  std::uint32_t generation = 0;
  friend constexpr bool operator==(ObjectHandle, ObjectHandle) = default;
};
ObjectHandle RegisterObject(Object* object);
void UnregisterObject(ObjectHandle handle);
Object* ResolveObject(ObjectHandle handle);
/// Number of live registered objects; for tests and leak checks.
std::size_t LiveObjectCount();

/// Thrown when code goes through an empty Ref (operator-> or operator*). Like any exception in
/// a component callback it ends that callback only and is written to the debug log, so a
/// forgotten null test costs one callback instead of the whole game.
[[noreturn]] void ThrowEmptyRef(const char* typeName);

class RefBase;
/// Non-null only while Instantiate copies components: every Ref copied in that window is noted so
/// that references into the copied hierarchy can be pointed at the copies afterwards.
struct CloneContext;
extern CloneContext* activeCloneContext;
void NoteRefWritten(RefBase* ref);
void NoteRefGone(RefBase* ref);

class RefBase {
 public:
  ObjectHandle handle() const { return handle_; }

 protected:
  RefBase() = default;
  explicit RefBase(ObjectHandle h) : handle_(h) { Noted(); }
  RefBase(const RefBase& other) : handle_(other.handle_) { Noted(); }
  RefBase& operator=(const RefBase& other) {
    handle_ = other.handle_;
    Noted();
    return *this;
  }
  ~RefBase() {
    if (activeCloneContext != nullptr) NoteRefGone(this);
  }
  Object* ResolveBase() const { return handle_.index == 0 ? nullptr : ResolveObject(handle_); }

  ObjectHandle handle_{};

 private:
  friend struct CloneContext;
  void Noted() {
    if (activeCloneContext != nullptr && handle_.index != 0) NoteRefWritten(this);
  }
};

}  // namespace detail

class Object {
 public:
  virtual ~Object();

  const std::string& name() const { return name_; }
  /// A widget's name is part of what the screen shows (its key, its label's fallback), so a
  /// rename counts as a layout change.
  void SetName(std::string_view name);
  HideFlags hideFlags() const { return hideFlags_; }
  void SetHideFlags(HideFlags flags) { hideFlags_ = flags; }
  /// This object's own number, from a counter that never repeats within a run: an object made
  /// after another was destroyed never gets its id, so an id tells two objects apart even when
  /// one of them is gone. Never 0.
  std::int64_t GetInstanceID() const { return instanceId_; }
  detail::ObjectHandle handle() const { return handle_; }

  // --- Operations every component engine offers on objects. Defined in game_object.h/.cpp. ---

  /// Destroys a game object (with its children) or a component at the end of the current frame,
  /// or `delay` seconds of scaled time later. Null is ignored. The Transform cannot be destroyed
  /// on its own, and objects other than game objects and components are owned by C++ code: both
  /// write an error to the debug log and do nothing.
  static void Destroy(Object* object, float delay = 0.0f);
  template <class T>
  static void Destroy(const Ref<T>& object, float delay = 0.0f) {
    Destroy(object.object(), delay);
  }

  /// Copies `original` with its children and the current values of their components into the
  /// active scene (or under `parent`). References inside the copy that pointed into the original
  /// hierarchy point at the copies; references to anything else are kept. The copy keeps the
  /// original's own active flag and is named after it with "(Clone)" appended. When the copy is
  /// active its components get Awake and OnEnable before this returns.
  static GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
  static GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                 Transform* parent = nullptr);
  /// Copies the component's game object and returns the copy's matching component.
  template <class T>
  static T& Instantiate(const T& original, Transform* parent = nullptr);
  template <class T>
  static T& Instantiate(const T& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

  /// Keeps the root of the object's hierarchy alive across scene loads.
  static void DontDestroyOnLoad(Object* object);

  /// First component of type T in the loaded scenes (the active one and the surviving objects),
  /// in creation order of their objects; only on objects active in the hierarchy unless
  /// includeInactive (a disabled component on an active object is found). Templates are never
  /// found. Null when there is none.
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

 protected:
  explicit Object(std::string_view name = {});
  /// A copy is a new object: new identity, same name and flags.
  Object(const Object& other);
  /// Assignment copies the name and flags and keeps the identity.
  Object& operator=(const Object& other);

 private:
  detail::ObjectHandle handle_;
  std::int64_t instanceId_;
  std::string name_;
  HideFlags hideFlags_ = HideFlags::None;
};

/// Non-owning handle to an Object-derived T, or to an interface T implemented by an Object.
/// Reads empty (null, false) once the target is destroyed. Compare and test it like a pointer.
template <class T>
class Ref : public detail::RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: implicit, like a pointer
  Ref(T* target) : RefBase(HandleOf(target)) {}  // NOLINT: implicit, like a pointer
  Ref(T& target) : RefBase(HandleOf(&target)) {}  // NOLINT
  template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
  Ref(const Ref<U>& other) : RefBase(HandleOf(other.get())) {}  // NOLINT
  Ref(const Ref&) = default;
  Ref& operator=(const Ref&) = default;
  Ref& operator=(std::nullptr_t) { return *this = Ref(); }
  ~Ref() = default;

  /// The target, or null when empty or destroyed.
  T* get() const {
    Object* o = ResolveBase();
    if (o == nullptr) return nullptr;
    if constexpr (std::is_base_of_v<Object, std::remove_cv_t<T>>) {
      return static_cast<T*>(o);
    } else {
      return dynamic_cast<T*>(o);
    }
  }
  /// The target as an Object, for Destroy and logging.
  Object* object() const { return ResolveBase(); }
  /// Throw std::logic_error when empty; test the Ref (or use get()) where empty is expected.
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return ResolveBase() != nullptr; }
  void reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  T* Checked() const {
    T* t = get();
    if (t == nullptr) detail::ThrowEmptyRef(typeid(T).name());
    return t;
  }
  static detail::ObjectHandle HandleOf(T* target) {
    if (target == nullptr) return {};
    if constexpr (std::is_base_of_v<Object, std::remove_cv_t<T>>) {
      return static_cast<const Object*>(target)->handle();
    } else {
      const Object* o = dynamic_cast<const Object*>(target);
      return o == nullptr ? detail::ObjectHandle{} : o->handle();
    }
  }
};

}  // namespace fieldops
