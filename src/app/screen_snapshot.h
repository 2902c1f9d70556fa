#pragma once
// ScreenSnapshot: what a player would see on the screen right now, read from the scene: every
// shown text and every shown control (buttons, toggles, sliders, links in texts, held touch
// controls), in scene order. The terminal view prints it, commands press its controls by number
// or by name, and the bot finds its buttons in it.
//
// "Shown" is what the widgets themselves call shown: the object active in the hierarchy, the
// component enabled, and no switched-off Canvas (or fully transparent CanvasGroup) above it.
// Controls are numbered from 1 in scene order among those that accept a press now, so the
// numbers a player reads are the numbers a press takes.

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace fieldops {

class GameObject;

struct ScreenControl {
  enum class Kind { Button, Toggle, Slider, Link, TouchButton };

  Kind kind = Kind::Button;
  /// The widget: a Button, Toggle, Slider, TextWithLinks (for a link) or TouchButton.
  Ref<Component> widget;
  /// What the player reads on it: the texts on and under its object, else the object's name.
  std::string label;
  /// The object's name, which also presses it.
  std::string objectName;
  /// For a link: the link's name (what a tap reports).
  std::string linkName;
  /// Accepts a press now (shown and interactable); only these are numbered.
  bool pressable = false;
  /// 1.. for pressable controls, 0 otherwise.
  int number = 0;

  /// Presses the control as a player's tap would (a slider cannot be pressed; use Drag).
  /// Returns whether the press reached the game.
  bool Press() const;
  /// Drags a slider to `value`. False for other controls or when it does not accept input.
  bool Drag(float value) const;
  /// The toggle's state, the slider's value; for display.
  std::string StateText() const;
};

struct ScreenSnapshot {
  /// The active scene's name.
  std::string scene;
  /// Shown texts that are not part of a control's label, as the player reads them (markup
  /// removed), in scene order. Empty texts are left out.
  std::vector<std::string> texts;
  std::vector<ScreenControl> controls;

  /// Reads the current scene. Needs a live Engine.
  static ScreenSnapshot Take();

  /// The pressable control numbered `number`, or null.
  const ScreenControl* ByNumber(int number) const;
  /// The first pressable control whose label or object name (or link name) equals `name`,
  /// ignoring case; failing that, the first whose label starts with it. Null when none.
  const ScreenControl* ByName(std::string_view name) const;
  /// Whether some shown text contains `fragment` (case-sensitive).
  bool ContainsText(std::string_view fragment) const;
};

/// Whether a component's widgets show: enabled, active in the hierarchy, and under no disabled
/// Canvas or fully transparent CanvasGroup.
bool IsWidgetShown(const Component& component);

/// What a player reads on a control's object: the shown texts on and under it, joined by
/// spaces; empty when there are none.
std::string LabelOf(const GameObject& go);

/// Lower-case copy, for matching names typed by a player.
std::string ToLower(std::string_view text);

}  // namespace fieldops
