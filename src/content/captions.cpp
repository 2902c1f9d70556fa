/*
 * Gives objects the words listed under their exact name: a control gets a label, a text gets a
 * caption. ApplyTo decides both for a single object, and the two public functions differ only in
 * which objects they hand it, a subtree or the loaded list. A second pass adds nothing to objects
 * that already have their words.
 */
#include "content/captions.h"

#include "engine/widgets/control_label.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/pointer_events.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"

namespace fieldops {

namespace {

const std::string* WordsFor(const std::vector<NamedWords>& table, const std::string& name) {
  for (const NamedWords& e : table) {
    if (e.name == name) return &e.words;
  }
  return nullptr;
}

bool IsControl(const GameObject& go) {
  for (int i = 0, n = go.componentCount(); i < n; ++i) {
    Component& c = go.GetComponentAt(i);
    if (dynamic_cast<Selectable*>(&c) != nullptr || dynamic_cast<PointerClickHandler*>(&c) != nullptr ||
        dynamic_cast<PointerDownHandler*>(&c) != nullptr) {
      return true;
    }
  }
  return false;
}

// The two halves are independent, so a control that is also a text can gain both; a name missing
// from the table adds nothing.
void ApplyTo(const LabelsData& labels, GameObject& go) {
  if (go.GetComponent<ControlLabel>() == nullptr && IsControl(go)) {
    if (const std::string* label = WordsFor(labels.controls, go.name())) go.AddComponent<ControlLabel>(*label);
  }
  if (go.GetComponent<ValueCaption>() == nullptr && go.GetComponent<Text>() != nullptr) {
    if (const std::string* caption = WordsFor(labels.values, go.name())) go.AddComponent<ValueCaption>(*caption);
  }
}

}  // namespace

void ApplyCaptions(const LabelsData& labels, GameObject& root) {
  ApplyTo(labels, root);
  for (int i = 0; i < root.childCount(); ++i) ApplyCaptions(labels, root.GetChildObject(i));
}

void ApplyCaptionsToLoadedObjects(const LabelsData& labels) {
  const auto& objects = detail::LoadedObjects();
  // By index: adding a component never adds an object, but stay safe against a growing list.
  for (std::size_t i = 0; i < objects.size(); ++i) ApplyTo(labels, *objects[i]);
}

}  // namespace fieldops
