#pragma once
// EventTrigger: pointer event entries on a widget or a 3D model (drag to spin a weapon). Each
// entry pairs an event kind with listeners; Send delivers one pointer event to the matching
// entries in list order, while the trigger is enabled and its object active.

#include <deque>

#include "engine/action_event.h"
#include "engine/component.h"

namespace fieldops {

enum class EventTriggerType : unsigned char { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

/// What a pointer event carries, in screen pixels.
struct PointerEventData {
  Vector2 position;       // where the pointer is now
  Vector2 delta;          // movement since the previous event of this pointer
  Vector2 pressPosition;  // where it went down
  int pointerId = 0;
};

class EventTrigger final : public Component {
 public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    ActionEvent<const PointerEventData&> callback;
  };

  EventTrigger() = default;

  /// Appends an entry and returns it for wiring: AddEntry(EventTriggerType::Drag).callback
  /// .AddListener(...). Entries never move (a deque), so a callback may add entries while
  /// events are sent. Copying an Entry drops its listeners (see engine/action_event.h): wire
  /// entries in place.
  Entry& AddEntry(EventTriggerType type);

  /// Runs the callbacks of every entry of `type`, in list order. Returns the number of entries
  /// that ran; 0 while the trigger is disabled or its object inactive.
  int Send(EventTriggerType type, const PointerEventData& data);

  std::deque<Entry> triggers;
};

}  // namespace fieldops
