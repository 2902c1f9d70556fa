#pragma once
// The few operations every screen controller of the menus repeats on its authored references:
// show, hide, test for showing (util/screen_objects.h), write a text. An empty reference makes
// each helper do nothing.

#include <string>
#include <string_view>

#include "engine/objects/game_object.h"
#include "engine/objects/object.h"
#include "engine/widgets/text.h"
#include "util/screen_objects.h"

namespace fieldops::screen {

inline void SetText(const Ref<Text>& text, std::string_view value) {
  if (Text* t = text.get()) t->SetText(value);
}

/// A number in its shortest decimal form, as players read stats: 36, 37.5, 0.1 (never an
/// exponent).
std::string FormatNumber(float value);

}  // namespace fieldops::screen
