#pragma once
// Small helpers the mission's screens share: numbers written into texts without allocating (a
// kill counter is rewritten many times a mission), and showing or hiding an optional object.

#include <charconv>
#include <string_view>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/text.h"

namespace fieldops::mission_texts {

/// Writes `value` in plain decimal digits; nothing when the text is empty.
inline void WriteNumber(const Ref<Text>& text, int value) {
  Text* t = text.get();
  if (t == nullptr) return;
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  t->SetText(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

inline void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

inline bool IsShowing(const Ref<GameObject>& object) {
  const GameObject* o = object.get();
  return o != nullptr && o->activeInHierarchy();
}

}  // namespace fieldops::mission_texts
