/*
 * Sends each pointer callback to the entries of its kind through Send, and derives BeginDrag and
 * EndDrag from plain movement with one flag, so a down, a move and an up give PointerDown,
 * BeginDrag, Drag, PointerUp, EndDrag.
 */
#include "engine/widgets/event_trigger.h"

namespace fieldops {

EventTrigger::Entry& EventTrigger::AddEntry(EventTriggerType type) {
  Entry& e = triggers.emplace_back();
  e.eventID = type;
  return e;
}

int EventTrigger::Send(EventTriggerType type, const PointerEventData& data) {
  if (!isActiveAndEnabled()) return 0;
  int ran = 0;
  // Index loop with the count fixed at the start: a callback may add entries.
  const std::size_t count = triggers.size();
  for (std::size_t i = 0; i < count && i < triggers.size(); ++i) {
    if (triggers[i].eventID != type) continue;
    triggers[i].callback.Invoke(data);
    ++ran;
  }
  return ran;
}

void EventTrigger::OnPointerDown(const PointerEventData& data) {
  dragging_ = false;
  Send(EventTriggerType::PointerDown, data);
}

void EventTrigger::OnPointerUp(const PointerEventData& data) {
  Send(EventTriggerType::PointerUp, data);
  if (dragging_) {
    // Cleared before sending, so a callback that feeds a new drag back in starts with BeginDrag
    // again.
    dragging_ = false;
    Send(EventTriggerType::EndDrag, data);
  }
}

void EventTrigger::OnDrag(const PointerEventData& data) {
  if (!dragging_) {
    dragging_ = true;
    Send(EventTriggerType::BeginDrag, data);
  }
  Send(EventTriggerType::Drag, data);
}

}  // namespace fieldops
