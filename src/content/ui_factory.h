#pragma once
// Small builders for the widgets the scenes are made of. A button carries no text of its own:
// its object's name is the name its controller dispatches on, and that is what a player (or a
// front end listing the screen) reads on it. Every button plays the click sound.

#include <string_view>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/slider.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/toggle.h"
#include "engine/transform.h"

namespace fieldops::ui {

/// A plain object under `parent` (the scene's root when null), shown or hidden.
GameObject& Node(std::string_view name, Transform* parent, bool shown = true);
inline GameObject& Node(std::string_view name, GameObject& parent, bool shown = true) {
  return Node(name, &parent.transform(), shown);
}
/// A screen layer: an object with a Canvas and a RectTransform.
Canvas& MakeCanvas(std::string_view name, Transform* parent = nullptr, int sortingOrder = 0);
/// A text widget on its own object.
Text& MakeText(std::string_view name, GameObject& parent, std::string_view text = {});
/// A button on its own object, with the click sound.
Button& MakeButton(std::string_view name, GameObject& parent, bool shown = true);
/// An image on its own object; `filled` makes it a bar with a fill amount.
Image& MakeImage(std::string_view name, GameObject& parent, Sprite* sprite = nullptr, bool filled = false);
Toggle& MakeToggle(std::string_view name, GameObject& parent, bool isOn);
Slider& MakeSlider(std::string_view name, GameObject& parent, float minValue, float maxValue, float value);

}  // namespace fieldops::ui
