#pragma once
// PointerRouter: the one way presses enter the screen, as a finger's would on the platform.
// Every front end that plays the game (the terminal, the page, the bot, end-to-end tests)
// presses through it; Button::Press and friends stay for unit tests of single widgets.
//
// What a point reaches. Raycast(point) gives the topmost raycast target under a screen point
// (pixels, origin top left, y down): an Image or Text with raycastTarget on and a RectTransform
// of its own, enabled and active, under an enabled root canvas, inside none of whose canvas
// groups has blocksRaycasts off (up to a group with ignoreParentGroups), none of whose
// canvases is disabled, and inside every RectMask2D above it. "Topmost" is the draw order of engine/widgets/canvas.h: root canvases by
// sortingOrder, and inside one the depth-first order, later above earlier, children above their
// parent. A full-screen image (a backdrop) therefore catches every press meant for what lies
// beneath it.
//
// What a press does. The handlers are the interfaces of engine/widgets/pointer_events.h. For the target
// hit, the nearest object at or above it that has a click handler (Button, Toggle, ...) is the
// control of a tap, the nearest with a down handler (a touch control, a slider) the control of a
// held pointer, the nearest with a drag handler the one that hears movement. A control is
// operated only if it takes input: for a Selectable, Selectable::AcceptsInput (shown,
// interactable, every canvas group above interactable); for any other handler, enabled, active
// and every canvas group above interactable. A press that reaches a control that does not take
// input stops there: it never falls through to a control further up.
//
// Held pointers. PointerDown / PointerMove / PointerUp with a pointer id (several at once, for
// multi-touch) deliver down, drag and up to the handlers found when that pointer went down,
// wherever the pointer is later; a tap (a click) happens when the pointer lifts over the same
// click handler it went down on, unless its movement went to another drag handler on the way (a
// swipe that scrolled a list under a button clicks nothing). PressAt is a whole tap at one point.
//
// Controls by identity. PressControl(control) taps at the control's centre and is refused,
// naming the covering object, when the topmost target there is neither the control's object nor
// under it; CoveredBy(control) is that test alone. HoldControl / DragControl / ReleaseControl do
// the same for held controls (a fire button, a move stick, a look area).
//
// Results point at objects that stay valid until the end of the frame (destruction is
// deferred). Nothing here allocates once its few buffers have grown, except the covering
// object's name in a refused result.
//
// The raycast targets, each with its screen rectangle cut to its masks, are laid out in one list
// in hit order, kept until the layout changes (detail::layoutVersion, the screen, a root
// canvas's scale): a press, or a control held frame after frame, looks the list up instead of
// laying the screen out again. A debug build checks every answer against a walk of the tree.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/math/math.h"
#include "engine/objects/object.h"
#include "engine/widgets/pointer_events.h"

namespace fieldops {

class Component;
class GameObject;

class PointerRouter final : public EngineSystem {
 public:
  enum class Outcome : unsigned char {
    Pressed,          // the control took the event
    Missed,           // no raycast target under the point
    NoControl,        // a target was hit, but no control at or above it handles this event
    NotInteractable,  // the control found does not take input now
    Covered,          // (by control) something else lies on top at the control's centre
    NotShown,         // (by control) the control is not showing, or has no area on the screen
    NotHeld,          // (move / up) that pointer is not down
  };

  struct Result {
    Outcome outcome = Outcome::Missed;
    /// The topmost raycast target under the point, or null.
    GameObject* hit = nullptr;
    /// The control the event went to (or would have gone to), or null.
    Component* control = nullptr;
    /// For Covered: the name of the covering object (the topmost target there).
    std::string coveredBy;
    bool pressed() const { return outcome == Outcome::Pressed; }
  };

  /// The pointer id PressAt and PressControl use for their tap; held pointers use any other.
  static constexpr int kTapPointer = -1;

  PointerRouter() = default;
  PointerRouter(const PointerRouter&) = delete;
  PointerRouter& operator=(const PointerRouter&) = delete;

  /// The current engine's router (Engine::pointerRouter).
  static PointerRouter& current();

  /// The topmost raycast target under `point`, or null.
  GameObject* Raycast(Vector2 point) const;

  /// A tap at `point`: down, up, and the click when a click handler took the down.
  Result PressAt(Vector2 point);

  /// A held pointer. PointerDown on a pointer that is already down lifts it first.
  Result PointerDown(int pointerId, Vector2 point);
  Result PointerMove(int pointerId, Vector2 point);
  Result PointerUp(int pointerId, Vector2 point);
  bool IsDown(int pointerId) const;
  /// Where a pointer that is down is now (its last down or move); (0, 0) when it is not down.
  Vector2 PositionOf(int pointerId) const;
  /// The control pointer `pointerId` went down on (its down handler, else its click handler),
  /// or null.
  Component* HeldControl(int pointerId) const;
  /// Lifts every pointer that is down (a scene load, a mission ending, the app going away):
  /// each held control hears its up, no click happens.
  void ReleaseAll();
  /// A new scene lets go of every pointer.
  void SceneLoaded(const Scene& scene) override;

  /// The centre of the part of the control's object that shows (VisibleRectOf).
  static Vector2 CentreOf(const Component& control);
  /// The name of what lies on top at the control's centre when that is not the control's
  /// object or something under it; empty when the control is uncovered there, or when nothing
  /// at all is there (then it is not on the screen to be pressed: see PressControl).
  std::string CoveredBy(const Component& control) const;
  /// The covering object itself (null when CoveredBy is empty), for callers that keep the name
  /// in storage of their own.
  const GameObject* CoveringObject(const Component& control) const;
  /// CoveringObject for many controls at once, with one walk of the screen instead of one per
  /// control (a front end that reports every control every frame): covers[i] for controls[i].
  void CoveringObjects(std::span<const Component* const> controls, std::span<const GameObject*> covers) const;
  /// Taps the control at its centre, refused with NotShown (not showing, or no part of it on
  /// the screen and inside its masks) or Covered (naming the cover) before anything is sent.
  Result PressControl(Component& control);
  /// Puts pointer `pointerId` down at the control's centre, with the same refusals.
  Result HoldControl(Component& control, int pointerId);
  /// Moves a held pointer by `delta` pixels from where it is (a stick pushed, a look swipe).
  Result DragPointer(int pointerId, Vector2 delta);

  /// Moves on each time the raycast targets are laid out again, which is exactly when the layout
  /// changed (see above); never the same number for two layouts, across routers too. What a front
  /// end works out from the layout alone (rectangles, what covers what) holds while it stays.
  std::uint64_t layoutGeneration() const;

  /// The first showing control (an object with a Selectable or a pointer handler) named
  /// `objectName` that is not covered, else the first showing one; null when none shows.
  static Component* FindControl(std::string_view objectName);

 private:
  struct Held {
    int id = 0;
    Ref<Component> down;   // down handler
    Ref<Component> drag;   // drag handler
    Ref<Component> click;  // click handler
    Vector2 pressPosition;
    Vector2 position;
    /// A drag handler other than the click handler heard it move: lifting it is no tap.
    bool swiped = false;
  };
  struct CanvasEntry {
    const GameObject* object = nullptr;
    int order = 0;
    int sequence = 0;
  };
  /// A raycast target: its object and where it takes a point (its rectangle inside its masks;
  /// left and top inside, right and bottom outside).
  struct Target {
    const GameObject* object = nullptr;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
  };
  /// A root canvas's frame when the targets were laid out: its scaler's fields are plain values.
  struct RootFrame {
    const GameObject* object = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    Vector2 scale;
  };

 public:
  /// The handlers a pointer landing on a target reaches, each the nearest of its kind at or
  /// above it, and the nearest of them all (the control the press is for).
  struct Handlers {
    Component* click = nullptr;
    Component* down = nullptr;
    Component* drag = nullptr;
    Component* nearest = nullptr;
  };

 private:

  Held* FindHeld(int pointerId);
  const Held* FindHeld(int pointerId) const;
  /// `knownHit`: what lies under `point`, when the caller has just raycast it and nothing ran
  /// since (a tap whose down reached no down handler); null to raycast again.
  void Lift(Held& held, Vector2 point, bool allowClick, Result* result, GameObject* knownHit = nullptr);
  Result RefuseUnlessReachable(Component& control, Vector2& centre) const;
  /// The root canvases, topmost first, in canvasScratch_.
  void SortRootCanvases() const;
  bool TargetsCurrent() const;
  void LayOutTargets() const;
  /// The handlers for `hit`, kept for the last target asked until the layout changes.
  const Handlers& HandlersOf(const GameObject* hit) const;

  std::vector<Held> held_;
  mutable std::vector<CanvasEntry> canvasScratch_;
  mutable std::vector<Target> targets_;
  mutable std::vector<RootFrame> roots_;
  mutable std::uint64_t targetsVersion_ = 0;
  mutable std::uint64_t layoutGeneration_ = 0;
  mutable int targetsScreenWidth_ = 0;
  mutable int targetsScreenHeight_ = 0;
  mutable const GameObject* handlersHit_ = nullptr;
  mutable std::uint64_t handlersVersion_ = 0;
  mutable Handlers handlers_;
};

/// Whether a pointer handler takes input now (see above); for front ends that show it enabled.
bool TakesPointerInput(const Component& control);

}  // namespace fieldops
