#pragma once
// What a person reads on the screen, for front ends that list it (a terminal, a page, a test).
//
// ControlLabel: on a control's object (a button, toggle, slider, touch control), the words for a
// control that shows no text of its own ("Play", "Settings", "Back", "Close"). Content fills it
// from its captions data.
// ValueCaption: on a text's object that shows a bare value ("22", "1000", "9:45"), what the
// value is ("Damage", "Price", "Time").
//
// LabelOf gives the label a front end shows for a control: the text it shows (the first
// non-empty text on or under it that is showing), else its ControlLabel, else its object's name.

#include <string>
#include <string_view>

#include "engine/objects/component.h"

namespace fieldops {

class ControlLabel final : public Component {
 public:
  ControlLabel() = default;
  explicit ControlLabel(std::string_view label) : text(label) {}
  std::string text;
};

class ValueCaption final : public Component {
 public:
  ValueCaption() = default;
  explicit ValueCaption(std::string_view text) : caption(text) {}
  std::string caption;
};

/// The label of the control on `control` (see above), as plain text (markup removed).
std::string LabelOf(const GameObject& control);
/// The caption of a value text: its ValueCaption, or empty.
std::string_view CaptionOf(const GameObject& valueText);

}  // namespace fieldops
