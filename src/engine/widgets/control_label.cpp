/*
 * Finds a readable name for a control: its first shown text, then its ControlLabel, then the
 * object's name.
 */
#include "engine/widgets/control_label.h"

#include "engine/widgets/text.h"

namespace fieldops {

namespace {

// Searches depth first, parent before children; an inactive object ends the search of its whole
// subtree.
const Text* ShownText(const GameObject& go) {
  if (!go.activeInHierarchy()) return nullptr;
  const Text* t = go.GetComponent<Text>();
  if (t != nullptr && t->enabled() && !t->text().empty()) return t;
  for (int i = 0, n = go.childCount(); i < n; ++i) {
    if (const Text* found = ShownText(go.GetChildObject(i))) return found;
  }
  return nullptr;
}

}  // namespace

std::string LabelOf(const GameObject& control) {
  if (const Text* t = ShownText(control)) {
    std::string plain = t->plainText();
    // The plain form can be empty although the raw text is not; the fallbacks then apply.
    if (!plain.empty()) return plain;
  }
  if (const ControlLabel* label = control.GetComponent<ControlLabel>(); label != nullptr && !label->text.empty()) {
    return label->text;
  }
  return control.name();
}

std::string_view CaptionOf(const GameObject& valueText) {
  const ValueCaption* c = valueText.GetComponent<ValueCaption>();
  // The view does not copy the caption, so it must not outlive it.
  return c != nullptr ? std::string_view(c->caption) : std::string_view();
}

}  // namespace fieldops
