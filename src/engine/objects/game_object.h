#pragma once
// GameObject: a named node of a scene (or a template) that owns its components, the first of
// which is always its Transform.
//
// Game objects live in one of three homes:
// - a scene: created by a scene builder or at run time; updated, found, unloaded with the scene;
// - the surviving objects: marked with DontDestroyOnLoad; updated and found, never unloaded;
// - the templates (prefabs): created with CreateTemplate; never updated, never found, never
//   unloaded, alive until the Engine goes. Instantiate copies them into the scene. A change to a
//   template shows in later copies. A child created under an object shares its home.
//
// The Engine owns every game object; code holds them by reference or Ref and lets go with
// Object::Destroy. Everything needs a live Engine: creating an object without one throws
// std::logic_error.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/objects/component.h"
#include "engine/objects/object.h"
#include "engine/objects/scene_manager.h"
#include "engine/objects/transform.h"

namespace fieldops {

namespace detail {

/// Per-class facts the engine needs about a component type: its name for log lines and how to
/// copy it for Instantiate (null when the class is not copy-constructible).
struct ComponentType {
  std::string name;
  std::unique_ptr<Component> (*clone)(const Component&) = nullptr;

  template <class T>
  static const ComponentType& Of() {
    static const ComponentType type{ReadableTypeName(typeid(T)), MakeClone<T>()};
    return type;
  }

 private:
  static std::string ReadableTypeName(const std::type_info& info);
  template <class T>
  static std::unique_ptr<Component> (*MakeClone())(const Component&) {
    if constexpr (std::is_copy_constructible_v<T>) {
      return [](const Component& c) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(c));
      };
    } else {
      return nullptr;
    }
  }
};

/// The game objects of the loaded scene and the surviving ones, in creation order, including
/// those waiting for end-of-frame destruction. Templates are not in it. Empty without an Engine.
const std::vector<std::unique_ptr<GameObject>>& LoadedObjects();

}  // namespace detail

class GameObject final : public Object {
  struct PassKey {
    explicit PassKey() = default;
  };

 public:
  /// A new active object in the active scene (in the scene being built, inside a builder), or as
  /// the last child of `parent` in the parent's home.
  static GameObject& Create(std::string_view name = "GameObject", Transform* parent = nullptr);
  /// A new template (prefab) root; add children with Create(name, &tmpl.transform()).
  static GameObject& CreateTemplate(std::string_view name);

  /// First active object in the loaded scenes with exactly this name, in creation order; null
  /// when none. Templates and inactive objects are not found.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  GameObject(PassKey, std::string_view name);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  Transform& transform() const { return *transform_; }

  const std::string& tag() const { return tag_; }
  void SetTag(std::string_view tag) { tag_.assign(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// Physics layer, 0..31; other values throw std::out_of_range.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  /// The object's own flag.
  bool activeSelf() const { return activeSelf_; }
  /// Its own flag and every parent's: whether the object takes part in the frame ("showing").
  /// Always false for templates, which never take part.
  bool activeInHierarchy() const;
  /// Shows or hides the object. Components of objects whose activeInHierarchy changes get
  /// OnEnable (and Awake first, if they never had it) or OnDisable, parents before children;
  /// deactivation also stops their routines. Templates only store the flag.
  void SetActive(bool active);

  bool isTemplate() const { return home_ == Home::Template; }
  /// Marked to survive scene loads (itself or through its root).
  bool isPersistent() const;
  /// The scene the object belongs to: the active scene, the "DontDestroyOnLoad" pseudo scene for
  /// surviving objects, or an invalid scene named "" for templates.
  const Scene& scene() const;

  /// Constructs a T on this object and returns it. On an object active in a scene (outside a
  /// scene builder) Awake and OnEnable run before this returns. T must derive from Component;
  /// a second Transform is refused at compile time.
  template <class T, class... CtorArgs>
  T& AddComponent(CtorArgs&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    static_assert(!std::is_same_v<T, Transform>, "every game object already has its Transform");
    auto component = std::make_unique<T>(std::forward<CtorArgs>(args)...);
    T& ref = *component;
    Attach(std::move(component), detail::ComponentType::Of<T>());
    return ref;
  }

  /// First component of type T (or derived from it, or implementing interface T) on this object,
  /// in order of addition; null when none. Components waiting for destruction still count.
  /// For a final class the component's own type is compared instead of casting: the same answer,
  /// without the cast's cost (a comparison of type names here).
  template <class T>
  T* GetComponent() const {
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
      return GetComponentExactly<std::remove_cv_t<T>>();
    } else {
      for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
      }
      return nullptr;
    }
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
        if (c->template IsExactly<std::remove_cv_t<T>>()) out.push_back(static_cast<T*>(c.get()));
      } else if (auto* t = dynamic_cast<T*>(c.get())) {
        out.push_back(t);
      }
    }
    return out;
  }
  /// Depth first, this object first, children in order. Inactive objects are skipped (with
  /// their subtrees) unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0, n = childCount(); i < n; ++i) {
      if (T* t = GetChildObject(i).GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  /// This object first, then up the parents.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* go = this; go != nullptr; go = go->parentObject()) {
      if (!includeInactive && !go->activeInHierarchy()) continue;
      if (T* found = go->GetComponent<T>()) return found;
    }
    return nullptr;
  }

  /// The hierarchy seen from the object (the same as through transform()).
  int childCount() const;
  /// The object of child `index`; throws std::out_of_range for a bad index.
  GameObject& GetChildObject(int index) const;
  /// The parent's object, or null for a root.
  GameObject* parentObject() const;

  int componentCount() const { return static_cast<int>(components_.size()); }
  /// The component at `index` (0 is the Transform); throws std::out_of_range for a bad index.
  Component& GetComponentAt(int index) const;
  /// The first component of exactly class T (a subclass does not count), or null: one pointer
  /// comparison per component, for code that reads every shown widget every frame, where
  /// GetComponent's casts cost too much.
  template <class T>
  T* GetComponentExactly() const {
    for (const auto& c : components_) {
      if (c->template IsExactly<T>()) return static_cast<T*>(c.get());
    }
    return nullptr;
  }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  friend class Object;

  enum class Home : unsigned char { Scene, Persistent, Template };
  void SetHomeInTree(Home home);

  void Attach(std::unique_ptr<Component> component, const detail::ComponentType& type);
  /// A component joins: the layout counts it, and a widget's transform says it is one.
  void NoteLayoutComponent(const detail::ComponentType& type);
  /// The work of Object::Instantiate; position and rotation are optional (null).
  static GameObject& InstantiateCopy(const GameObject& original, Transform* parent,
                                     const Vector3* position, const Quaternion* rotation);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (int i = 0, n = childCount(); i < n; ++i) {
      GetChildObject(i).CollectInChildren(out, includeInactive);
    }
  }

  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyPending_ = false;
  bool dead_ = false;  // destroyed; memory freed at the next collection
  Home home_ = Home::Scene;
  bool building_ = false;  // created by a scene builder that has not returned yet
  // activeInHierarchy's last answer, and the detail::activationVersion it was given at.
  mutable std::uint64_t activeVersion_ = 0;
  mutable bool activeAnswer_ = false;
};

// --- Templates declared in Component and Object ---

template <class T>
bool Component::IsExactly() const {
  return type_ == &detail::ComponentType::Of<T>();
}
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}

namespace detail {
/// Index of `component` among its object's components; used to find the copy's counterpart.
int ComponentIndex(const Component& component);
}  // namespace detail

template <class T>
T& Object::Instantiate(const T& original, Transform* parent) {
  static_assert(std::is_base_of_v<Component, T>, "Instantiate copies game objects or components");
  GameObject& copy = Instantiate(original.gameObject(), parent);
  return static_cast<T&>(copy.GetComponentAt(detail::ComponentIndex(original)));
}
template <class T>
T& Object::Instantiate(const T& original, Vector3 position, Quaternion rotation, Transform* parent) {
  static_assert(std::is_base_of_v<Component, T>, "Instantiate copies game objects or components");
  GameObject& copy = Instantiate(original.gameObject(), position, rotation, parent);
  return static_cast<T&>(copy.GetComponentAt(detail::ComponentIndex(original)));
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
  const auto& objects = detail::LoadedObjects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const GameObject& go = *objects[i];
    if (!includeInactive && !go.activeInHierarchy()) continue;
    if (T* t = go.GetComponent<T>()) return t;
  }
  return nullptr;
}
template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  const auto& objects = detail::LoadedObjects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const GameObject& go = *objects[i];
    if (!includeInactive && !go.activeInHierarchy()) continue;
    for (int c = 0; c < go.componentCount(); ++c) {
      if (auto* t = dynamic_cast<T*>(&go.GetComponentAt(c))) out.push_back(t);
    }
  }
  return out;
}

}  // namespace fieldops
