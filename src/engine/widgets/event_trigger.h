#pragma once
// EventTrigger: pointer event entries on a widget or a 3D model (drag to spin a weapon). Each
// entry pairs an event kind with listeners; Send delivers one pointer event to the matching
// entries in list order, while the trigger is enabled and its object active.

#include <deque>

#include "engine/time/action_event.h"
#include "engine/objects/component.h"
#include "engine/widgets/pointer_events.h"

namespace fieldops {

enum class EventTriggerType : unsigned char { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

/// Also a pointer handler of every kind, so presses routed to its object (engine/widgets/pointer_router.h)
/// reach its entries: down, up, click, and drag (BeginDrag on a pointer's first movement, Drag
/// on every movement, EndDrag when a dragged pointer lifts).
class EventTrigger final : public Component,
                           public PointerClickHandler,
                           public PointerDownHandler,
                           public PointerDragHandler {
 public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    ActionEvent<const PointerEventData&> callback;
  };

  EventTrigger() = default;

  /// Appends an entry and returns it for wiring: AddEntry(EventTriggerType::Drag).callback
  /// .AddListener(...). Entries never move (a deque), so a callback may add entries while
  /// events are sent. Copying an Entry drops its listeners (see engine/time/action_event.h): wire
  /// entries in place.
  Entry& AddEntry(EventTriggerType type);

  /// Runs the callbacks of every entry of `type`, in list order. Returns the number of entries
  /// that ran; 0 while the trigger is disabled or its object inactive.
  int Send(EventTriggerType type, const PointerEventData& data);

  std::deque<Entry> triggers;

  EventTrigger(const EventTrigger&) = default;

  void OnPointerClick(const PointerEventData& data) override { Send(EventTriggerType::PointerClick, data); }
  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;

 private:
  bool dragging_ = false;
};

}  // namespace fieldops
