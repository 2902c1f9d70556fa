/*
 * Creates, finds, switches, copies and destroys the nodes of the scene tree. The engine state
 * takes ownership of each object through AdoptObject, while the tree itself consists of plain
 * parent_ and children_ pointers between transforms. Create and InstantiateCopy link everything
 * first and wake components last, so callbacks meet a finished hierarchy. A write to an active
 * flag, a parent or a home must be followed by detail::ActivationChanged(), or activeInHierarchy()
 * keeps giving its cached answer.
 */
#include "engine/objects/game_object.h"

#include <cxxabi.h>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/widgets/canvas.h"
#include "engine/internal/engine_state.h"
#include "engine/time/time.h"
#include "engine/widgets/rect_transform.h"

namespace fieldops {
namespace detail {

// Falls back to the raw type_info name when demangling fails. The demangled buffer comes from
// malloc, hence std::free, which also accepts null; the text has been copied into the string by
// then.
std::string ComponentType::ReadableTypeName(const std::type_info& info) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled != nullptr) ? demangled : info.name();
  std::free(demangled);
  // Log lines read "WaveSpawner.Update", not "fieldops::mission::WaveSpawner.Update": drop the
  // qualifiers of the class itself (those inside template arguments stay readable enough).
  std::size_t templ = name.find('<');
  // Searching backwards from the '<' keeps qualifiers inside template arguments from being taken
  // for the cut. For "a::Box<b::C>" the '<' is at 6, the "::" found is at 1, and "Box<b::C>"
  // remains.
  std::size_t cut = name.rfind("::", templ == std::string::npos ? std::string::npos : templ);
  if (cut != std::string::npos) name.erase(0, cut + 2);
  return name;
}

// Matches by address, not by type, so two components of one class get different indices.
// Instantiate for a component uses the index on the copy, which works because InstantiateCopy
// clones components in their original order.
int ComponentIndex(const Component& component) {
  const GameObject& go = component.gameObject();
  for (int i = 0; i < go.componentCount(); ++i) {
    if (&go.GetComponentAt(i) == &component) return i;
  }
  throw std::logic_error("component is not attached to its game object");
}

}  // namespace detail


// The constructor is public so that std::make_unique can call it, but PassKey is private, which
// keeps outside code from creating objects the engine does not own. The Transform is placed
// directly, without Attach, and becomes component 0; other code relies on that index.
GameObject::GameObject(PassKey, std::string_view name) : Object(name) {
  auto t = std::make_unique<Transform>();
  t->gameObject_ = this;
  t->type_ = &detail::ComponentType::Of<Transform>();
  transform_ = t.get();
  components_.push_back(std::move(t));
}

// Popping one by one fixes the order, which the vector's own destruction would not guarantee.
GameObject::~GameObject() {
  // Last added first; the Transform, which the others may still look at, goes last.
  while (!components_.empty()) components_.pop_back();
}

GameObject& GameObject::Create(std::string_view name, Transform* parent) {
  Engine::State& s = detail::CurrentState();
  // A child of a template must itself be adopted as a template, otherwise it would take part in
  // the scene while its parent does not.
  const bool toTemplates = parent != nullptr && parent->gameObject().isTemplate();
  GameObject& go = s.AdoptObject(std::make_unique<GameObject>(PassKey{}, name), toTemplates);
  if (parent != nullptr) {
    detail::LayoutChanged();
    // Inheriting the home makes a child created under a surviving object survive scene loads too.
    go.home_ = parent->gameObject().home_;
    go.transform_->parent_ = parent;
    // Comes after both the home and the parent are set, so that the activeInHierarchy() test below
    // walks the new chain.
    detail::ActivationChanged();
    go.transform_->Moved();
    parent->children_.push_back(go.transform_);
  }
  // An object still being built is left asleep here, as is one created under an inactive parent.
  if (!toTemplates && !go.building_ && go.activeInHierarchy()) s.Activated(go);
  return go;
}

GameObject& GameObject::CreateTemplate(std::string_view name) {
  Engine::State& s = detail::CurrentState();
  return s.AdoptObject(std::make_unique<GameObject>(PassKey{}, name), true);
}

GameObject* GameObject::Find(std::string_view name) {
  for (const auto& go : detail::LoadedObjects()) {
    // Dead objects stay in the list until they are collected, so they have to be skipped. The name
    // is compared before the activity test, which may have to walk up the parents.
    if (!go->dead_ && go->name() == name && go->activeInHierarchy()) return go.get();
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (const auto& go : detail::LoadedObjects()) {
    if (!go->dead_ && go->tag_ == tag && go->activeInHierarchy()) return go.get();
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (const auto& go : detail::LoadedObjects()) {
    if (!go->dead_ && go->tag_ == tag && go->activeInHierarchy()) out.push_back(go.get());
  }
  return out;
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    throw std::out_of_range("Layer must be 0..31, got " + std::to_string(layer));
  }
  layer_ = layer;
}

// Walks from this object to the root and stops at the first flag that is off. If C is on, its
// parent B off and B's parent A on, asking C looks at C and B and answers false without reaching
// A. activeVersion_ starts at 0 and the global counter at 1, so a new object computes its first
// answer instead of trusting the default.
bool GameObject::activeInHierarchy() const {
  if (activeVersion_ == detail::activationVersion) return activeAnswer_;
  bool active = home_ != Home::Template;
  for (const Transform* t = transform_; active && t != nullptr; t = t->parent_) active = t->gameObject_->activeSelf_;
  activeVersion_ = detail::activationVersion;
  activeAnswer_ = active;
  return active;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  detail::LayoutChanged();
  // For a template, an object under construction or a dead one, the flag is stored without any
  // callbacks.
  if (home_ == Home::Template || building_ || dead_) {
    activeSelf_ = active;
    detail::ActivationChanged();
    return;
  }
  // Must be read before the flag changes. Comparing it with the later answer filters out switches
  // that have no effect: under a hidden parent both are false, so the flag changes but no
  // component is called.
  const bool before = activeInHierarchy();
  activeSelf_ = active;
  detail::ActivationChanged();
  const bool after = activeInHierarchy();
  if (before == after) return;
  Engine::State& s = detail::CurrentState();
  if (after) {
    s.Activated(*this);
  } else {
    s.Deactivated(*this);
  }
}

// Only the root's home is read, which suffices because DontDestroyOnLoad marks the tree from its
// root.
bool GameObject::isPersistent() const {
  const Transform* t = transform_;
  while (t->parent_ != nullptr) t = t->parent_;
  return t->gameObject_->home_ == Home::Persistent;
}

const Scene& GameObject::scene() const {
  Engine::State& s = detail::CurrentState();
  switch (home_) {
    case Home::Scene: return s.activeScene;
    case Home::Persistent: return s.persistentScene;
    case Home::Template: break;
  }
  return s.templateScene;
}

// The home is part of what activeInHierarchy() answers, so each change of it must invalidate the
// cached answers.
void GameObject::SetHomeInTree(Home home) {
  home_ = home;
  detail::ActivationChanged();
  for (Transform* child : transform_->children_) child->gameObject_->SetHomeInTree(home);
}

int GameObject::childCount() const { return transform_->childCount(); }

GameObject& GameObject::GetChildObject(int index) const {
  return transform_->GetChild(index).gameObject();
}

GameObject* GameObject::parentObject() const {
  return transform_->parent_ != nullptr ? transform_->parent_->gameObject_ : nullptr;
}

Component& GameObject::GetComponentAt(int index) const {
  if (index < 0 || index >= componentCount()) {
    throw std::out_of_range("Component index " + std::to_string(index) + " out of range on '" +
                            name() + "' (" + std::to_string(componentCount()) + " components)");
  }
  return *components_[static_cast<std::size_t>(index)];
}

void GameObject::NoteLayoutComponent(const detail::ComponentType& type) {
  detail::LayoutChanged();
  // Each class has one static ComponentType, so comparing addresses identifies it. The match is
  // exact: a class derived from RectTransform or Canvas would not set the flag.
  if (&type == &detail::ComponentType::Of<RectTransform>() || &type == &detail::ComponentType::Of<Canvas>()) {
    transform_->layoutNode_ = true;
  }
}

// The object and type pointers are set before anything can wake the component, because its
// callbacks may use gameObject() and typeName().
void GameObject::Attach(std::unique_ptr<Component> component, const detail::ComponentType& type) {
  component->gameObject_ = this;
  component->type_ = &type;
  NoteLayoutComponent(type);
  // Taken before the move. The reference stays valid because only the owning pointer moves, even
  // if Awake adds more components and the vector grows.
  Component& c = *component;
  components_.push_back(std::move(component));
  if (home_ != Home::Template && !building_ && !dead_ && activeInHierarchy()) {
    detail::CurrentState().AwakeAndEnable(c);
  }
}

// ---------------------------------------------------------------------------------------------
// Object operations that need game objects

void Object::Destroy(Object* object, float delay) {
  if (object == nullptr) return;
  Engine* e = Engine::currentOrNull();
  if (e == nullptr) {
    Debug::LogError("Destroy: there is no Engine; '" + object->name() + "' was not destroyed");
    return;
  }
  Engine::State& s = e->state();
  // What may not be destroyed is refused with a log entry, not an exception: templates and their
  // components, a Transform, and objects that are neither game object nor component.
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    if (go->isTemplate()) {
      Debug::LogError("Destroying a template is not permitted: '" + go->name() + "'");
      return;
    }
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (c->gameObject().isTemplate()) {
      Debug::LogError("Destroying a template's component is not permitted: '" + c->name() + "'");
      return;
    }
    // The object uses its transform_ pointer without null checks, so the Transform has to live as
    // long as the object.
    if (c == &c->gameObject().transform()) {
      Debug::LogError("Can't destroy the Transform of '" + c->name() +
                      "'; destroy the game object instead");
      return;
    }
  } else {
    Debug::LogError("Destroy: '" + object->name() +
                    "' is neither a game object nor a component and is owned by code");
    return;
  }
  // Zero, negative, NaN and infinite delays all take the immediate branch and queue the object
  // now.
  if (delay > 0.0f && std::isfinite(delay)) {
    const double d = static_cast<double>(delay);
    // Keeps a handle instead of a pointer, since the object may be gone by the due time. With the
    // clock at 10 and a delay of 2, the entry falls due at 12 less the small TimeSlack.
    s.timedDestroys.push_back({object->handle(), Time::timeAsDouble() + d - detail::TimeSlack(d)});
  } else {
    s.QueueDestroy(*object);
  }
}

void Object::DontDestroyOnLoad(Object* object) {
  if (object == nullptr) return;
  GameObject* go = dynamic_cast<GameObject*>(object);
  if (go == nullptr) {
    // A component stands for the object it is attached to.
    if (auto* c = dynamic_cast<Component*>(object)) go = &c->gameObject();
  }
  if (go == nullptr) {
    Debug::LogError("DontDestroyOnLoad: '" + object->name() + "' is not a game object or component");
    return;
  }
  if (go->isTemplate()) {
    Debug::LogError("DontDestroyOnLoad: '" + go->name() + "' is a template");
    return;
  }
  // The hierarchy survives as a whole, so the mark goes on its root.
  GameObject& root = go->transform().root().gameObject();
  root.SetHomeInTree(GameObject::Home::Persistent);
}

// Works in passes: check that everything can be cloned, copy the nodes with their transforms,
// clone the other components, apply the context, then wake the result. Nodes come before
// components so that the whole copied tree exists when the first component's copy constructor
// runs.
GameObject& GameObject::InstantiateCopy(const GameObject& original, Transform* parent,
                                        const Vector3* position, const Quaternion* rotation) {
  struct PlannedNode {
    const GameObject* original;
    GameObject* copy;
  };
  Engine::State& s = detail::CurrentState();
  const bool toTemplates = parent != nullptr && parent->gameObject().isTemplate();

  // Refuse before creating anything: a half-copied hierarchy would be worse than none.
  std::vector<const GameObject*> originals;
  // A lambda cannot name itself, so it receives itself as a parameter in order to recurse.
  auto collect = [&originals](auto& self, const GameObject& go) -> void {
    originals.push_back(&go);
    for (int i = 0; i < go.childCount(); ++i) self(self, go.GetChildObject(i));
  };
  collect(collect, original);
  for (const GameObject* go : originals) {
    // Starts at 1 because component 0 is the Transform, which the new object's constructor makes
    // and copyNode fills in.
    for (int i = 1; i < go->componentCount(); ++i) {
      const Component& c = go->GetComponentAt(i);
      if (c.type_->clone == nullptr) {
        throw std::logic_error("Instantiate: " + c.type_->name + " on '" + go->name() +
                               "' cannot be copied (its class is not copy-constructible)");
      }
    }
  }

  detail::CloneContext context;
  std::vector<PlannedNode> nodes;
  nodes.reserve(originals.size());
  auto copyNode = [&](auto& self, const GameObject& src, Transform* destParent) -> GameObject& {
    GameObject& dst = s.AdoptObject(std::make_unique<GameObject>(PassKey{}, src.name()),
                                    toTemplates);
    dst.tag_ = src.tag_;
    dst.layer_ = src.layer_;
    dst.activeSelf_ = src.activeSelf_;
    detail::ActivationChanged();
    dst.SetHideFlags(src.hideFlags());
    dst.transform_->localPosition_ = src.transform_->localPosition_;
    dst.transform_->localRotation_ = src.transform_->localRotation_;
    dst.transform_->localScale_ = src.transform_->localScale_;
    dst.transform_->enabled_ = src.transform_->enabled_;
    if (destParent != nullptr) {
      // A copy placed under a surviving object joins that home. Template copies already got theirs
      // from AdoptObject.
      if (!toTemplates) dst.home_ = destParent->gameObject_->home_;
      dst.transform_->parent_ = destParent;
      detail::ActivationChanged();
      destParent->children_.push_back(dst.transform_);
    }
    dst.transform_->Moved();
    context.Map(src, dst);
    context.Map(*src.transform_, *dst.transform_);
    nodes.push_back({&src, &dst});
    for (Transform* child : src.transform_->children_) self(self, *child->gameObject_, dst.transform_);
    return dst;
  };
  GameObject& root = copyNode(copyNode, original, parent);
  // Only the root is renamed; its children keep their names. Copying "Crate" gives "Crate(Clone)",
  // and copying that gives "Crate(Clone)(Clone)".
  root.SetName(original.name() + "(Clone)");
  if (parent == nullptr) {
    // A root copy stands where the original stands in the world.
    root.transform_->localPosition_ = original.transform_->position();
    root.transform_->localRotation_ = original.transform_->rotation();
    root.transform_->Moved();
  }
  // Rotation is dereferenced whenever position is given, so callers must pass both or neither.
  if (position != nullptr) root.transform_->SetPositionAndRotation(*position, *rotation);

  // The clone function takes only the source component, so the context is made available through
  // this global while clones are made. The previous value is kept so that a copy started inside
  // another one hands the outer context back.
  detail::CloneContext* previous = detail::activeCloneContext;
  detail::activeCloneContext = &context;
  try {
    for (const PlannedNode& n : nodes) {
      for (int i = 1; i < n.original->componentCount(); ++i) {
        const Component& src = n.original->GetComponentAt(i);
        std::unique_ptr<Component> copy = src.type_->clone(src);
        // Linked by hand, not through Attach, which could wake this component before the remaining
        // ones exist.
        copy->gameObject_ = n.copy;
        copy->type_ = src.type_;
        n.copy->NoteLayoutComponent(*src.type_);
        context.Map(src, *copy);
        n.copy->components_.push_back(std::move(copy));
      }
    }
  } catch (...) {
    detail::activeCloneContext = previous;
    // Take the partial copy away again without any callbacks: nothing of it was awake.
    if (Transform* p = root.transform_->parent_) {
      // The parent lists the copy's transform by plain pointer, which would dangle once the
      // partial copy is freed.
      auto& siblings = p->children_;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), root.transform_), siblings.end());
      root.transform_->parent_ = nullptr;
      detail::ActivationChanged();
      root.transform_->Moved();
    }
    // Every copied node is marked, not just the root, because the engine owns each object
    // separately.
    for (const PlannedNode& n : nodes) n.copy->dead_ = true;
    if (toTemplates) {
      // Templates are kept in their own list, apart from the loaded objects, so they are erased
      // from it directly.
      std::erase_if(s.templates, [](const std::unique_ptr<GameObject>& g) { return g->dead_; });
    } else {
      s.CollectDeadObjects();
    }
    throw;
  }
  detail::activeCloneContext = previous;
  // Runs once every original has been paired with its copy, and before any Awake, so callbacks see
  // the finished result.
  context.Apply();

  // The copy carries the original's active flag, so a copy of a switched-off object stays asleep
  // until SetActive(true).
  if (!toTemplates && !root.building_ && root.activeInHierarchy()) s.Activated(root);
  return root;
}

// The null position and rotation leave the placement to InstantiateCopy: the original's world pose
// without a parent, its local values under one.
GameObject& Object::Instantiate(const GameObject& original, Transform* parent) {
  return GameObject::InstantiateCopy(original, parent, nullptr, nullptr);
}

GameObject& Object::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                Transform* parent) {
  return GameObject::InstantiateCopy(original, parent, &position, &rotation);
}

}  // namespace fieldops
