/*
 * Turns pointer positions into handler calls. Raycast reads a list of clipped target rectangles in
 * hit order, which LayOutTargets rebuilds when the layout version, the screen size or a root frame
 * differs. PointerDown resolves the hit to handlers, records in held_ those that take input and
 * calls the down handler; PointerMove and PointerUp work from that record. Calls that name a
 * control first check that a raycast at its visible centre reaches it, then take the same pointer
 * path. The target list and the handler cache both depend on detail::layoutVersion, so a layout
 * change has to raise it.
 */
#include "engine/widgets/pointer_router.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_mask_2d.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/screen.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "engine/objects/transform.h"

namespace fieldops {

namespace {

// What one object contributes to a raycast, found in one pass over its components by exact
// class (the widget classes are final), which is a pointer comparison per component.
struct UiParts {
  const RectTransform* rect = nullptr;
  const Canvas* canvas = nullptr;
  const CanvasGroup* group = nullptr;
  bool mask = false;    // an enabled RectMask2D
  bool target = false;  // an enabled graphic with raycastTarget on
};

// The first RectTransform, Canvas and CanvasGroup win, while mask and target add up over all
// components: an enabled Text with raycastTarget on makes a target even beside an Image that has
// it off.
UiParts PartsOf(const GameObject& go) {
  static const detail::ComponentType* const kRect = &detail::ComponentType::Of<RectTransform>();
  static const detail::ComponentType* const kImage = &detail::ComponentType::Of<Image>();
  static const detail::ComponentType* const kText = &detail::ComponentType::Of<Text>();
  static const detail::ComponentType* const kCanvas = &detail::ComponentType::Of<Canvas>();
  static const detail::ComponentType* const kGroup = &detail::ComponentType::Of<CanvasGroup>();
  static const detail::ComponentType* const kMask = &detail::ComponentType::Of<RectMask2D>();
  UiParts parts;
  // Component 0 is always the Transform.
  for (int i = 1, n = go.componentCount(); i < n; ++i) {
    const Component& c = go.GetComponentAt(i);
    if (c.IsOfType(kRect)) {
      if (parts.rect == nullptr) parts.rect = static_cast<const RectTransform*>(&c);
    } else if (c.IsOfType(kImage)) {
      const auto& image = static_cast<const Image&>(c);
      parts.target = parts.target || (image.enabled() && image.raycastTarget());
    } else if (c.IsOfType(kText)) {
      const auto& text = static_cast<const Text&>(c);
      parts.target = parts.target || (text.enabled() && text.raycastTarget());
    } else if (c.IsOfType(kCanvas)) {
      if (parts.canvas == nullptr) parts.canvas = static_cast<const Canvas*>(&c);
    } else if (c.IsOfType(kMask)) {
      parts.mask = parts.mask || c.enabled();
    } else if (c.IsOfType(kGroup)) {
      if (parts.group == nullptr) parts.group = static_cast<const CanvasGroup*>(&c);
    }
  }
  return parts;
}

// The topmost target in the subtree of `go`, children above their parent and later children
// above earlier ones. `parent` is the parent's frame, null for a root canvas (the screen). The
// kept list of targets must agree with it (checked in debug builds).
[[maybe_unused]] const GameObject* HitIn(const GameObject& go, const detail::LayoutFrame* parent, Vector2 point, bool blocked) {
  const UiParts parts = PartsOf(go);
  if (parts.canvas != nullptr && !parts.canvas->enabled()) return nullptr;
  // While `blocked` is true, targets take no press. One group above with blocksRaycasts off is
  // enough to set it, but a group that ignores its parents starts afresh and lets its own setting
  // alone decide.
  if (parts.group != nullptr) {
    blocked = parts.group->ignoreParentGroups() ? !parts.group->blocksRaycasts()
                                                : blocked || !parts.group->blocksRaycasts();
  }
  const detail::LayoutFrame frame = parent == nullptr ? detail::ScreenFrame(go) : detail::ChildFrame(*parent, go, parts.rect);
  // Outside an enabled mask nothing in this subtree can be hit, this object included.
  if (parts.mask && !frame.rect.Contains(point)) return nullptr;
  const Transform& t = go.transform();
  for (int i = t.childCount() - 1; i >= 0; --i) {
    const GameObject& child = t.GetChild(i).gameObject();
    if (!child.activeSelf()) continue;
    if (const GameObject* hit = HitIn(child, &frame, point, blocked)) return hit;
  }
  if (parts.target && parts.rect != nullptr && !blocked && frame.rect.Contains(point)) return &go;
  return nullptr;
}

// A target's edges cut to a mask's rectangle. A NaN edge stays NaN, so that the target takes
// no point, as Rect::Contains would take none.
float HigherEdge(float a, float b) { return (std::isnan(b) || b > a) ? b : a; }
float LowerEdge(float a, float b) { return (std::isnan(b) || b < a) ? b : a; }

// Starts unbounded, so that a target with no mask above it keeps its own edges.
struct Edges {
  float left = -std::numeric_limits<float>::infinity();
  float top = -std::numeric_limits<float>::infinity();
  float right = std::numeric_limits<float>::infinity();
  float bottom = std::numeric_limits<float>::infinity();
};

// Intersects the two: edges 0..100 cut to 40..160 become 40..100. Rectangles that do not overlap
// end with one edge at or past its opposite, a range that no point satisfies in Raycast.
Edges Cut(Edges e, const Rect& r) {
  e.left = HigherEdge(e.left, r.x);
  e.top = HigherEdge(e.top, r.y);
  e.right = LowerEdge(e.right, r.x + r.width);
  e.bottom = LowerEdge(e.bottom, r.y + r.height);
  return e;
}

// The targets of the subtree of `go` in hit order (the order HitIn tries them), each cut to the
// masks above it: the first that contains a point is the one HitIn finds.
template <class Out>
void CollectTargets(const GameObject& go, const detail::LayoutFrame* parent, Edges clip, bool blocked, Out&& out) {
  const UiParts parts = PartsOf(go);
  if (parts.canvas != nullptr && !parts.canvas->enabled()) return;
  if (parts.group != nullptr) {
    blocked = parts.group->ignoreParentGroups() ? !parts.group->blocksRaycasts()
                                                : blocked || !parts.group->blocksRaycasts();
  }
  const detail::LayoutFrame frame = parent == nullptr ? detail::ScreenFrame(go) : detail::ChildFrame(*parent, go, parts.rect);
  // `clip` is this call's own copy, so the cut reaches this object and its descendants but not its
  // siblings.
  if (parts.mask) clip = Cut(clip, frame.rect);
  const Transform& t = go.transform();
  for (int i = t.childCount() - 1; i >= 0; --i) {
    const GameObject& child = t.GetChild(i).gameObject();
    if (!child.activeSelf()) continue;
    CollectTargets(child, &frame, clip, blocked, out);
  }
  // Handed out after the children, because Raycast stops at the first match in the list.
  if (parts.target && parts.rect != nullptr && !blocked) out(go, Cut(clip, frame.rect));
}

// Walks up from the object itself. The first group that is not interactable refuses; a group that
// ignores its parents ends the walk with a yes, but only after passing its own test, so the order
// of the two checks matters.
bool GroupsAllowInteraction(const GameObject& start) {
  for (const GameObject* go = &start; go != nullptr; go = go->parentObject()) {
    const CanvasGroup* group = go->GetComponent<CanvasGroup>();
    if (group == nullptr) continue;
    if (!group->interactable()) return false;
    if (group->ignoreParentGroups()) return true;
  }
  return true;
}

// Climbs from the hit to the root and keeps the first handler met for each kind separately, so a
// button inside a scrolled list can supply the click while the list supplies the drag. `nearest`
// is the first component that filled any slot, the one PointerDown asks before all others. A null
// hit leaves every slot empty.
PointerRouter::Handlers HandlersFor(const GameObject* hit) {
  PointerRouter::Handlers h;
  for (const GameObject* go = hit; go != nullptr; go = go->parentObject()) {
    for (int i = 0, n = go->componentCount(); i < n; ++i) {
      Component& c = go->GetComponentAt(i);
      bool any = false;
      if (h.click == nullptr && dynamic_cast<PointerClickHandler*>(&c) != nullptr) {
        h.click = &c;
        any = true;
      }
      if (h.down == nullptr && dynamic_cast<PointerDownHandler*>(&c) != nullptr) {
        h.down = &c;
        any = true;
      }
      if (h.drag == nullptr && dynamic_cast<PointerDragHandler*>(&c) != nullptr) {
        h.drag = &c;
        any = true;
      }
      if (any && h.nearest == nullptr) h.nearest = &c;
    }
    if (h.click != nullptr && h.down != nullptr && h.drag != nullptr) break;
  }
  return h;
}

bool IsControl(const Component& c) {
  return dynamic_cast<const Selectable*>(&c) != nullptr || dynamic_cast<const PointerClickHandler*>(&c) != nullptr ||
         dynamic_cast<const PointerDownHandler*>(&c) != nullptr || dynamic_cast<const PointerDragHandler*>(&c) != nullptr;
}

// A Selectable answers for itself. Another handler must be active and enabled, with no disabled
// Canvas on its object or above it.
bool IsShownControl(const Component& c) {
  if (const auto* s = dynamic_cast<const Selectable*>(&c)) return s->IsShown();
  if (!c.isActiveAndEnabled()) return false;
  for (const GameObject* go = &c.gameObject(); go != nullptr; go = go->parentObject()) {
    const Canvas* canvas = go->GetComponent<Canvas>();
    if (canvas != nullptr && !canvas->enabled()) return false;
  }
  return true;
}

bool Within(const GameObject& hit, const GameObject& control) {
  return hit.transform().IsChildOf(control.transform());
}

PointerEventData EventFor(int id, Vector2 position, Vector2 delta, Vector2 pressPosition) {
  PointerEventData data;
  data.pointerId = id;
  data.position = position;
  data.delta = delta;
  data.pressPosition = pressPosition;
  return data;
}

}  // namespace

// A handler that is not a Selectable has no input state of its own to ask, so its being enabled
// and the canvas groups above it decide.
bool TakesPointerInput(const Component& control) {
  if (const auto* s = dynamic_cast<const Selectable*>(&control)) return s->AcceptsInput();
  return control.isActiveAndEnabled() && GroupsAllowInteraction(control.gameObject());
}

PointerRouter& PointerRouter::current() { return Engine::current().pointerRouter(); }

// Orders the root canvases topmost first: the higher sortingOrder wins, and among equals the one
// enumerated later. Orders 0, 5, 0 come out as the second, the third, the first. The sequence
// number leaves no ties, which matters because std::sort does not keep equal elements in order.
void PointerRouter::SortRootCanvases() const {
  canvasScratch_.clear();
  int sequence = 0;
  for (Canvas* canvas : Canvas::EnabledCanvases()) {
    if (!canvas->isRootCanvas()) continue;
    canvasScratch_.push_back({&canvas->gameObject(), canvas->sortingOrder(), sequence++});
  }
  std::sort(canvasScratch_.begin(), canvasScratch_.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
    return a.order != b.order ? a.order > b.order : a.sequence > b.sequence;
  });
}

// The version is tested first, so the recorded roots are read only while the layout they came from
// still stands. Comparing their frames as well drops the list when a root moves or rescales
// without a new version.
bool PointerRouter::TargetsCurrent() const {
  if (targetsVersion_ != detail::layoutVersion || targetsScreenWidth_ != Screen::width() ||
      targetsScreenHeight_ != Screen::height()) {
    return false;
  }
  for (const RootFrame& root : roots_) {
    const detail::LayoutFrame frame = detail::ScreenFrame(*root.object);
    if (!(frame.rect == Rect{root.x, root.y, root.width, root.height}) || frame.scale.x != root.scale.x ||
        frame.scale.y != root.scale.y) {
      return false;
    }
  }
  return true;
}

// Flattens the sorted root canvases into one list, top canvas first, so that list order alone
// settles what is hit. The frames, version and screen size it was built from are stored for
// TargetsCurrent to compare, and a new generation number marks the result.
void PointerRouter::LayOutTargets() const {
  targets_.clear();
  roots_.clear();
  SortRootCanvases();
  for (const CanvasEntry& entry : canvasScratch_) {
    const detail::LayoutFrame frame = detail::ScreenFrame(*entry.object);
    roots_.push_back({entry.object, frame.rect.x, frame.rect.y, frame.rect.width, frame.rect.height, frame.scale});
    CollectTargets(*entry.object, nullptr, Edges{}, false, [this](const GameObject& go, const Edges& e) {
      targets_.push_back({&go, e.left, e.top, e.right, e.bottom});
    });
  }
  targetsVersion_ = detail::layoutVersion;
  // One count for every router: a generation seen from an earlier engine never comes back.
  static std::uint64_t generations = 0;
  layoutGeneration_ = ++generations;
  targetsScreenWidth_ = Screen::width();
  targetsScreenHeight_ = Screen::height();
}

// Refreshes the list before answering, so an unchanged number means that the targets have not been
// laid out again since the caller last asked.
std::uint64_t PointerRouter::layoutGeneration() const {
  if (!TargetsCurrent()) LayOutTargets();
  return layoutGeneration_;
}

GameObject* PointerRouter::Raycast(Vector2 point) const {
  if (!TargetsCurrent()) LayOutTargets();
  const GameObject* hit = nullptr;
  for (const Target& t : targets_) {
    // Left and top edges belong to a target, right and bottom edges do not: at x = 100 a target
    // spanning 0..100 misses and its neighbour starting at 100 is hit. Comparisons with a NaN edge
    // are false, which keeps such a target from taking any point.
    if (point.x >= t.left && point.x < t.right && point.y >= t.top && point.y < t.bottom) {
      hit = t.object;
      break;
    }
  }
#ifndef NDEBUG
  // The list must answer as laying the screen out again would: a change it missed is a fault.
  SortRootCanvases();
  const GameObject* walked = nullptr;
  for (const CanvasEntry& entry : canvasScratch_) {
    if ((walked = HitIn(*entry.object, nullptr, point, false)) != nullptr) break;
  }
  if (walked != hit) {
    std::fprintf(stderr, "PointerRouter: the kept targets answer '%s' at (%g, %g) where the screen has '%s'\n",
                 hit != nullptr ? hit->name().c_str() : "nothing", static_cast<double>(point.x),
                 static_cast<double>(point.y), walked != nullptr ? walked->name().c_str() : "nothing");
    std::abort();
  }
#endif
  return const_cast<GameObject*>(hit);
}

// Keeps a single answer, for the last hit, valid while the layout version stands. The returned
// reference is to that one slot, so asking about another hit overwrites what it refers to.
const PointerRouter::Handlers& PointerRouter::HandlersOf(const GameObject* hit) const {
  if (hit != handlersHit_ || handlersVersion_ != detail::layoutVersion) {
    handlers_ = HandlersFor(hit);
    handlersHit_ = hit;
    handlersVersion_ = detail::layoutVersion;
  }
  return handlers_;
}

// The result points into held_, so it holds only until the list next grows or shrinks, and a
// handler that presses or lifts can cause either.
PointerRouter::Held* PointerRouter::FindHeld(int pointerId) {
  for (Held& h : held_) {
    if (h.id == pointerId) return &h;
  }
  return nullptr;
}

const PointerRouter::Held* PointerRouter::FindHeld(int pointerId) const {
  for (const Held& h : held_) {
    if (h.id == pointerId) return &h;
  }
  return nullptr;
}

bool PointerRouter::IsDown(int pointerId) const { return FindHeld(pointerId) != nullptr; }

// An id that is not held gives a default vector; IsDown tells that apart from a real position.
Vector2 PointerRouter::PositionOf(int pointerId) const {
  const Held* h = FindHeld(pointerId);
  return h != nullptr ? h->position : Vector2{};
}

// Prefers the down handler, then the click handler. A pointer held only for a drag handler gives
// null.
Component* PointerRouter::HeldControl(int pointerId) const {
  const Held* h = FindHeld(pointerId);
  if (h == nullptr) return nullptr;
  if (Component* down = h->down.get()) return down;
  return h->click.get();
}

// Resolves the point to handlers and holds the pointer when the nearest one takes input. A miss,
// an object without handlers or a refusing control records nothing, so a later move or lift of
// that id answers NotHeld.
PointerRouter::Result PointerRouter::PointerDown(int pointerId, Vector2 point) {
  // A second down without an up ends the old press first: its up handler runs, its click handler
  // does not.
  if (Held* previous = FindHeld(pointerId)) Lift(*previous, previous->position, false, nullptr);
  Result result;
  GameObject* hit = Raycast(point);
  result.hit = hit;
  if (hit == nullptr) return result;
  // Copied, since the slot behind the reference is rewritten once another hit is asked about.
  const Handlers handlers = HandlersOf(hit);
  result.control = handlers.nearest;
  if (result.control == nullptr) {
    result.outcome = Outcome::NoControl;
    return result;
  }
  // The nearest control that does not take input stops the press, whatever lies above it.
  if (!TakesPointerInput(*handlers.nearest)) {
    result.outcome = Outcome::NotInteractable;
    return result;
  }
  // The nearest one was just asked; each other handler once.
  auto takes = [&handlers](Component* c) { return c != nullptr && (c == handlers.nearest || TakesPointerInput(*c)); };
  // The three handlers may sit on different objects, so one that refuses input is dropped while
  // the press goes on with the others.
  Component* click = takes(handlers.click) ? handlers.click : nullptr;
  Component* down = takes(handlers.down) ? handlers.down : nullptr;
  Component* drag = takes(handlers.drag) ? handlers.drag : nullptr;
  Held h;
  h.id = pointerId;
  h.down = down;
  h.drag = drag;
  h.click = click;
  h.pressPosition = h.position = point;
  // Recorded before the down handler runs, so that handler finds the pointer held and can move or
  // lift it itself.
  held_.push_back(std::move(h));
  result.outcome = Outcome::Pressed;
  if (down != nullptr) {
    dynamic_cast<PointerDownHandler*>(down)->OnPointerDown(EventFor(pointerId, point, {}, point));
  }
  return result;
}

PointerRouter::Result PointerRouter::PointerMove(int pointerId, Vector2 point) {
  Result result;
  Held* h = FindHeld(pointerId);
  if (h == nullptr) {
    result.outcome = Outcome::NotHeld;
    return result;
  }
  const Vector2 delta{point.x - h->position.x, point.y - h->position.y};
  // Stored even when there is no drag handler, so the next delta is measured from here: moves from
  // 10 to 14 and on to 20 give 4 and 6.
  h->position = point;
  Component* drag = h->drag.get();
  result.control = drag;
  if (drag == nullptr) {
    result.outcome = Outcome::NoControl;
    return result;
  }
  result.outcome = Outcome::Pressed;
  // Movement heard by something other than the control it went down on (a list scrolled under
  // its buttons) makes the pointer a swipe: it clicks nothing when it lifts.
  if (drag != h->click.get() && (delta.x != 0.0f || delta.y != 0.0f)) h->swiped = true;
  // The event copies what it needs out of the record. OnDrag may press or lift and leave `h`
  // dangling, so nothing may read `h` after that call.
  const PointerEventData data = EventFor(pointerId, point, delta, h->pressPosition);
  dynamic_cast<PointerDragHandler*>(drag)->OnDrag(data);
  return result;
}

PointerRouter::Result PointerRouter::PointerUp(int pointerId, Vector2 point) {
  Result result;
  Held* h = FindHeld(pointerId);
  if (h == nullptr) {
    result.outcome = Outcome::NotHeld;
    return result;
  }
  Lift(*h, point, true, &result);
  return result;
}

// Ends one press. The up handler runs wherever the pointer is; the click handler follows only if
// clicks are allowed, the pointer did not swipe and the lift resolves to the same click handler,
// still taking input. `knownHit` spares a tap the second lookup, and `result` may be null when the
// caller wants no answer.
void PointerRouter::Lift(Held& held, Vector2 point, bool allowClick, Result* result, GameObject* knownHit) {
  // Out of the list before any handler runs: a handler may press again.
  const Held h = held;
  // The index comes from the element's address, so `held` must be an element of held_ and not a
  // copy. After the erase the reference no longer names this press; only `h` does.
  held_.erase(held_.begin() + (&held - held_.data()));
  const PointerEventData data =
      EventFor(h.id, point, {point.x - h.position.x, point.y - h.position.y}, h.pressPosition);
  Component* down = h.down.get();
  if (result != nullptr) {
    result->control = down;
    result->outcome = down != nullptr ? Outcome::Pressed : Outcome::NoControl;
  }
  if (down != nullptr) dynamic_cast<PointerDownHandler*>(down)->OnPointerUp(data);
  // Fetched after the up handler has run, because that handler may destroy the control.
  Component* click = h.click.get();
  if (!allowClick || click == nullptr || h.swiped) return;
  // Within a tap whose down reached no down handler nothing has changed since the down found
  // this click handler and asked it.
  const bool sameMoment = knownHit != nullptr && down == nullptr;
  GameObject* hit = sameMoment ? knownHit : Raycast(point);
  if (result != nullptr) result->hit = hit;
  // What matters is the click handler, not the object hit: sliding from a button's icon to its
  // caption still clicks, sliding onto the next button does not.
  if (!sameMoment && (hit == nullptr || HandlersOf(hit).click != click || !TakesPointerInput(*click))) {
    return;
  }
  if (result != nullptr) {
    result->control = click;
    result->outcome = Outcome::Pressed;
  }
  dynamic_cast<PointerClickHandler*>(click)->OnPointerClick(data);
}

// Runs the up handlers without any click. Looping until the list is empty also covers presses that
// a handler adds meanwhile.
void PointerRouter::ReleaseAll() {
  while (!held_.empty()) Lift(held_.back(), held_.back().position, false, nullptr);
}

void PointerRouter::SceneLoaded(const Scene& scene) {
  (void)scene;
  // Presses do not carry over into the loaded scene; they end here with an up and no click.
  ReleaseAll();
}

// A whole tap at one point, down and up on kTapPointer with no move between. A refused down is
// returned as it is. Otherwise the up's result is returned, with control and hit filled from the
// down where the up left them empty, as when only a drag handler was pressed.
PointerRouter::Result PointerRouter::PressAt(Vector2 point) {
  Result down = PointerDown(kTapPointer, point);
  if (!down.pressed()) return down;
  Result up;
  Held* held = FindHeld(kTapPointer);
  if (held == nullptr) return down;  // a down handler pressed again or let go
  // No time passes within a tap: unless a down handler ran, the up lands on what the down hit.
  Lift(*held, point, true, &up, down.hit);
  if (up.control == nullptr) up.control = down.control;
  if (up.hit == nullptr) up.hit = down.hit;
  return up;
}

Vector2 PointerRouter::CentreOf(const Component& control) { return VisibleRectOf(control.gameObject()).center(); }

// Null has two meanings: the hit lies within the control, or nothing is hit at its centre at all.
// RefuseUnlessReachable tells them apart by reporting the second as Missed.
const GameObject* PointerRouter::CoveringObject(const Component& control) const {
  const GameObject* hit = Raycast(CentreOf(control));
  if (hit == nullptr || Within(*hit, control.gameObject())) return nullptr;
  return hit;
}

void PointerRouter::CoveringObjects(std::span<const Component* const> controls,
                                    std::span<const GameObject*> covers) const {
  // Only the shorter length is filled; further entries of `covers` keep their old values.
  const std::size_t n = std::min(controls.size(), covers.size());
  for (std::size_t i = 0; i < n; ++i) {
    covers[i] = controls[i] != nullptr ? CoveringObject(*controls[i]) : nullptr;
  }
}

std::string PointerRouter::CoveredBy(const Component& control) const {
  const GameObject* cover = CoveringObject(control);
  return cover != nullptr ? cover->name() : std::string();
}

// Rehearses a press without sending one. The checks go from shown, to hit, to whose object was
// hit, so the outcome names the first obstacle, and `centre` is set whatever the outcome. Pressed
// means here only that the way is clear: whether the control takes input is decided by the
// PointerDown that follows.
PointerRouter::Result PointerRouter::RefuseUnlessReachable(Component& control, Vector2& centre) const {
  Result result;
  result.control = &control;
  // Where it shows: a control partly scrolled out of its list is pressed on its visible part.
  const Rect r = VisibleRectOf(control.gameObject());
  centre = r.center();
  // Written as !(width > 0) so that a NaN size counts as not shown; width <= 0 would let it
  // through.
  if (!IsShownControl(control) || !(r.width > 0.0f) || !(r.height > 0.0f)) {
    result.outcome = Outcome::NotShown;
    return result;
  }
  result.hit = Raycast(centre);
  if (result.hit == nullptr) {
    result.outcome = Outcome::Missed;
    return result;
  }
  if (!Within(*result.hit, control.gameObject())) {
    result.outcome = Outcome::Covered;
    result.coveredBy = result.hit->name();
    return result;
  }
  result.outcome = Outcome::Pressed;
  return result;
}

// The press resolves its handlers afresh from the point, so a smaller control lying inside this
// one at its visible centre takes the press instead.
PointerRouter::Result PointerRouter::PressControl(Component& control) {
  Vector2 centre;
  Result check = RefuseUnlessReachable(control, centre);
  if (!check.pressed()) return check;
  return PressAt(centre);
}

// Sends no up: after a successful press the pointer stays held until PointerUp, ReleaseAll or
// another down with the same id.
PointerRouter::Result PointerRouter::HoldControl(Component& control, int pointerId) {
  Vector2 centre;
  Result check = RefuseUnlessReachable(control, centre);
  if (!check.pressed()) return check;
  return PointerDown(pointerId, centre);
}

PointerRouter::Result PointerRouter::DragPointer(int pointerId, Vector2 delta) {
  const Held* h = FindHeld(pointerId);
  if (h == nullptr) {
    Result result;
    result.outcome = Outcome::NotHeld;
    return result;
  }
  // The delta counts from the last recorded position: a pointer at (50, 80) dragged by (10, -5)
  // goes to (60, 75).
  return PointerMove(pointerId, {h->position.x + delta.x, h->position.y + delta.y});
}

// Returns the first shown control of that name for which CoveredBy reports nothing, else the first
// shown one, else null. A name used both on a screen and on a dialog above it thus leads to the
// dialog's control, even if the other is listed first.
Component* PointerRouter::FindControl(std::string_view objectName) {
  Component* firstShown = nullptr;
  // Without an engine there is no router to raycast with, so the first shown match is the answer.
  const PointerRouter* router = Engine::currentOrNull() != nullptr ? &current() : nullptr;
  for (const auto& owned : detail::LoadedObjects()) {
    const GameObject& go = *owned;
    if (go.name() != objectName || !go.activeInHierarchy()) continue;
    for (int i = 0, n = go.componentCount(); i < n; ++i) {
      Component& c = go.GetComponentAt(i);
      if (!IsControl(c) || !IsShownControl(c)) continue;
      if (router != nullptr && router->CoveredBy(c).empty()) return &c;
      if (firstShown == nullptr) firstShown = &c;
      // One control speaks for its object: cover is judged by the object's rectangle, so its other
      // components would get the same answer.
      break;
    }
  }
  return firstShown;
}

}  // namespace fieldops
