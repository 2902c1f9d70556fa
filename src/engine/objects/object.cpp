/*
 * Keeps the table that turns a Ref's handle into an object pointer, or into null once that object
 * is gone. Constructing an Object takes a slot and a fresh id, and its destructor gives the slot
 * back, so Refs read empty without being told. While a clone context is active, Refs that are
 * written are also collected in its list.
 */
#include "engine/objects/object.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/internal/engine_state.h"
#include "engine/objects/component.h"

namespace fieldops {
namespace detail {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 0;
};

struct Registry {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: it is the null handle
  std::vector<std::uint32_t> freeSlots;
  std::size_t live = 0;
};

// Never destroyed: objects with static storage may unregister after other statics are gone.
Registry& TheRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

}  // namespace

CloneContext* activeCloneContext = nullptr;

// Freed slots are reused before the table grows, the latest freed first. The first object gets {1,
// 0}; once it is destroyed the next one gets {1, 1}, and the old {1, 0} no longer matches.
ObjectHandle RegisterObject(Object* object) {
  Registry& r = TheRegistry();
  std::uint32_t index;
  if (!r.freeSlots.empty()) {
    index = r.freeSlots.back();
    r.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(r.slots.size());
    r.slots.push_back(Slot{});
  }
  Slot& s = r.slots[index];
  s.object = object;
  ++r.live;
  return {index, s.generation};
}

void UnregisterObject(ObjectHandle handle) {
  Registry& r = TheRegistry();
  if (handle.index == 0 || handle.index >= r.slots.size()) return;
  Slot& s = r.slots[handle.index];
  // A handle that was already released fails here, so a slot cannot enter the free list twice.
  if (s.generation != handle.generation || s.object == nullptr) return;
  s.object = nullptr;
  ++s.generation;  // every outstanding handle to this slot now reads empty
  r.freeSlots.push_back(handle.index);
  --r.live;
}

Object* ResolveObject(ObjectHandle handle) {
  const Registry& r = TheRegistry();
  if (handle.index >= r.slots.size()) return nullptr;
  const Slot& s = r.slots[handle.index];
  // The null handle passes the generation test too, but slot 0 holds no object, so the result is
  // still null.
  return s.generation == handle.generation ? s.object : nullptr;
}

std::size_t LiveObjectCount() { return TheRegistry().live; }

void ThrowEmptyRef(const char* typeName) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeName, nullptr, nullptr, &status);
  std::string message = "Ref<";
  // If demangling fails, the raw type name is used. The text is copied into the message, so the
  // buffer can be freed before the throw.
  message.append(status == 0 && demangled != nullptr ? demangled : typeName);
  message.append("> is empty: its object was destroyed or never assigned");
  std::free(demangled);
  throw std::logic_error(message);
}

void NoteRefWritten(RefBase* ref) { activeCloneContext->written.push_back(ref); }

void NoteRefGone(RefBase* ref) {
  // A temporary Ref that died during the copy must not be patched afterwards.
  auto& w = activeCloneContext->written;
  // A Ref assigned more than once is listed more than once, and this drops every entry.
  w.erase(std::remove(w.begin(), w.end(), ref), w.end());
}

namespace {

std::int64_t NextInstanceId() {
  static std::int64_t last = 0;
  return ++last;
}

}  // namespace
}  // namespace detail

Object::Object(std::string_view name)
    : handle_(detail::RegisterObject(this)), instanceId_(detail::NextInstanceId()), name_(name) {}

// The handle must be registered anew: with a copied one, destroying either object would empty the
// Refs to the other.
Object::Object(const Object& other)
    : handle_(detail::RegisterObject(this)),
      instanceId_(detail::NextInstanceId()),
      name_(other.name_),
      hideFlags_(other.hideFlags_) {}

Object& Object::operator=(const Object& other) {
  name_ = other.name_;
  hideFlags_ = other.hideFlags_;
  return *this;
}

Object::~Object() { detail::UnregisterObject(handle_); }

void Object::SetName(std::string_view name) {
  if (name_ == name) return;
  name_.assign(name);
  detail::LayoutChanged();
}

}  // namespace fieldops
