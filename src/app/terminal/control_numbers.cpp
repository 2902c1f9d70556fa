/*
 * Keeps a list of keys and their numbers in step with the screen model. Update marks the entries
 * still shown, drops the others and then numbers newcomers, while both lookups scan the same list.
 * Numbers start at 1, which leaves 0 to mean none.
 */
#include "app/terminal/control_numbers.h"

#include <algorithm>

namespace fieldops {

void ControlNumbers::Update(const ScreenModel& model) {
  for (Entry& entry : entries_) entry.seen = false;
  for (const ModelControl& control : model.controls) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == control.key; });
    if (it != entries_.end()) it->seen = true;
  }
  // Erasing before numbering lets a newcomer take a number freed in this same update: with 1 and 3
  // still held, it gets 2.
  std::erase_if(entries_, [](const Entry& e) { return !e.seen; });
  for (const ModelControl& control : model.controls) {
    if (!control.enabled || NumberOf(control.key) != 0) continue;
    int number = 1;
    while (std::any_of(entries_.begin(), entries_.end(), [number](const Entry& e) { return e.number == number; })) {
      ++number;
    }
    entries_.push_back(Entry{control.key, number, true});
  }
}

int ControlNumbers::NumberOf(std::string_view key) const {
  for (const Entry& entry : entries_) {
    if (entry.key == key) return entry.number;
  }
  return 0;
}

const ModelControl* ControlNumbers::Find(const ScreenModel& model, int number) const {
  for (const Entry& entry : entries_) {
    if (entry.number == number) return model.Find(entry.key);
  }
  return nullptr;
}

}  // namespace fieldops
