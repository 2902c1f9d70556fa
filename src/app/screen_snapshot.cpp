/*
 * Walks the scene from each root object down and gathers shown texts and controls into a
 * ScreenSnapshot, which callers then search by number, name or fragment. The walk hands down
 * whether it is inside a control, which decides whether a text counts as a label or as free text.
 * Labels, numbers and pressability are fixed when the snapshot is taken. Press, Drag and StateText
 * go to the live widget through its Ref, so they act on its state at the time of the call.
 */
#include "app/screen_snapshot.h"

#include <cctype>
#include <cstdio>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "engine/slider.h"
#include "engine/text.h"
#include "engine/toggle.h"
#include "kits/input/touch_button.h"
#include "kits/links/text_with_links.h"

namespace fieldops {

namespace {

/// Whether an object hides what is under it: a switched-off canvas or a transparent group.
bool HidesSubtree(const GameObject& go) {
  // Looks at this one object. Callers cover the ancestors themselves: CollectLabel and Visit stop
  // descending at a hidden object, IsWidgetShown climbs through the parents.
  if (const Canvas* canvas = go.GetComponent<Canvas>(); canvas != nullptr && !canvas->enabled()) return true;
  if (const CanvasGroup* group = go.GetComponent<CanvasGroup>(); group != nullptr && group->alpha() <= 0.0f) {
    return true;
  }
  return false;
}

// Text of nothing but white space comes back empty, which callers take as nothing to show. "\n
// Play\nnow " becomes "Play now".
std::string Trimmed(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])) != 0) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])) != 0) --end;
  std::string out;
  out.reserve(end - begin);
  // Line breaks inside a label would break the one-line listing.
  for (std::size_t i = begin; i < end; ++i) out.push_back(text[i] == '\n' || text[i] == '\r' ? ' ' : text[i]);
  return out;
}

/// The shown texts on and under `go`, joined by spaces.
void CollectLabel(const GameObject& go, std::string& label) {
  if (!go.activeInHierarchy() || HidesSubtree(go)) return;
  for (const Text* text : go.GetComponents<Text>()) {
    if (!text->enabled()) continue;
    const std::string plain = Trimmed(text->plainText());
    if (plain.empty()) continue;
    if (!label.empty()) label.push_back(' ');
    label += plain;
  }
  // The descent does not stop at nested controls, so the text of a button inside another control
  // is part of both labels.
  for (int i = 0; i < go.childCount(); ++i) CollectLabel(go.GetChildObject(i), label);
}

class Walker {
 public:
  explicit Walker(ScreenSnapshot& out) : out_(out) {}

  // `insideControl` is true when some ancestor holds a listed control; it only keeps texts out of
  // the free list, and nested controls still get entries of their own.
  void Visit(const GameObject& go, bool insideControl) {
    if (!go.activeInHierarchy() || HidesSubtree(go)) return;
    bool control = false;
    for (int c = 0; c < go.componentCount(); ++c) {
      Component& component = go.GetComponentAt(c);
      if (!component.enabled()) continue;
      // Each component yields at most one entry, but an object with several control components
      // yields one for each.
      if (auto* button = dynamic_cast<Button*>(&component)) {
        Add(ScreenControl::Kind::Button, *button, go, button->AcceptsInput());
        control = true;
      } else if (auto* toggle = dynamic_cast<Toggle*>(&component)) {
        Add(ScreenControl::Kind::Toggle, *toggle, go, toggle->AcceptsInput());
        control = true;
      } else if (auto* slider = dynamic_cast<Slider*>(&component)) {
        Add(ScreenControl::Kind::Slider, *slider, go, slider->AcceptsInput());
        control = true;
      } else if (auto* touch = dynamic_cast<TouchButton*>(&component)) {
        Add(ScreenControl::Kind::TouchButton, *touch, go, true);
        control = true;
      }
    }
    // Texts of a control's object and children are its label, not free texts.
    const bool labelled = insideControl || control;
    if (!labelled) {
      for (const Text* text : go.GetComponents<Text>()) {
        if (!text->enabled()) continue;
        std::string plain = Trimmed(text->plainText());
        if (!plain.empty()) out_.texts.push_back(std::move(plain));
      }
    }
    // Done whether or not the object is labelled, so links inside a control's text can also be
    // pressed on their own.
    for (TextWithLinks* links : go.GetComponents<TextWithLinks>()) {
      if (!links->enabled()) continue;
      for (const TextLink& link : links->links()) {
        ScreenControl entry;
        entry.kind = ScreenControl::Kind::Link;
        entry.widget = links;
        entry.label = link.label;
        entry.objectName = go.name();
        entry.linkName = link.name;
        entry.pressable = true;
        Number(entry);
        out_.controls.push_back(std::move(entry));
      }
    }
    for (int i = 0; i < go.childCount(); ++i) Visit(go.GetChildObject(i), labelled);
  }

 private:
  void Add(ScreenControl::Kind kind, Component& widget, const GameObject& go, bool pressable) {
    ScreenControl entry;
    entry.kind = kind;
    entry.widget = &widget;
    entry.objectName = go.name();
    CollectLabel(go, entry.label);
    // A control without readable text, such as a bare icon, still needs something to be listed and
    // matched by.
    if (entry.label.empty()) entry.label = go.name();
    entry.pressable = pressable;
    Number(entry);
    out_.controls.push_back(std::move(entry));
  }

  void Number(ScreenControl& entry) {
    // For a pressable button, a toggle that takes no input and a link, the numbers are 1, 0 and 2.
    // `pressable` must be set before this runs.
    if (entry.pressable) entry.number = ++count_;
  }

  ScreenSnapshot& out_;
  // One Walker serves all root objects of a snapshot, so numbering continues from one root to the
  // next.
  int count_ = 0;
};

}  // namespace

std::string LabelOf(const GameObject& go) {
  std::string label;
  CollectLabel(go, label);
  return label;
}

std::string ToLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsWidgetShown(const Component& component) {
  if (!component.isActiveAndEnabled()) return false;
  for (const GameObject* go = &component.gameObject(); go != nullptr; go = go->parentObject()) {
    if (HidesSubtree(*go)) return false;
  }
  return true;
}

ScreenSnapshot ScreenSnapshot::Take() {
  ScreenSnapshot snapshot;
  snapshot.scene = SceneManager::GetActiveScene().name;
  Walker walker(snapshot);
  const auto& objects = detail::LoadedObjects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const GameObject& go = *objects[i];
    // Children are reached through their parents; starting from them as well would list them
    // twice.
    if (go.parentObject() == nullptr) walker.Visit(go, false);
  }
  return snapshot;
}

const ScreenControl* ScreenSnapshot::ByNumber(int number) const {
  for (const ScreenControl& control : controls) {
    // Controls that take no press keep number 0, so the `pressable` test makes a request for 0
    // return null.
    if (control.pressable && control.number == number) return &control;
  }
  return nullptr;
}

const ScreenControl* ScreenSnapshot::ByName(std::string_view name) const {
  const std::string wanted = ToLower(name);
  // Every label starts with the empty string, so without this the prefix pass would return the
  // first pressable control.
  if (wanted.empty()) return nullptr;
  for (const ScreenControl& control : controls) {
    if (!control.pressable) continue;
    if (ToLower(control.label) == wanted || ToLower(control.objectName) == wanted ||
        (!control.linkName.empty() && ToLower(control.linkName) == wanted)) {
      return &control;
    }
  }
  // A second pass, so that an exact match further down wins over an earlier prefix: "play" finds
  // "Play" even if "Play again" comes first.
  for (const ScreenControl& control : controls) {
    if (control.pressable && ToLower(control.label).starts_with(wanted)) return &control;
  }
  return nullptr;
}

bool ScreenSnapshot::ContainsText(std::string_view fragment) const {
  for (const std::string& text : texts) {
    if (text.find(fragment) != std::string::npos) return true;
  }
  // Labels are searched too because texts belonging to controls are not in `texts`.
  for (const ScreenControl& control : controls) {
    if (control.label.find(fragment) != std::string::npos) return true;
  }
  return false;
}

bool ScreenControl::Press() const {
  Component* target = widget.get();
  if (target == nullptr) return false;
  // The static casts rely on `kind` and `widget` having been set as a pair by Walker; an entry
  // built elsewhere must keep the same pairing.
  switch (kind) {
    case Kind::Button:
      return static_cast<Button*>(target)->Press();
    case Kind::Toggle:
      return static_cast<Toggle*>(target)->Press();
    case Kind::Link:
      // The widget is the whole text, which may hold several links, so the name picks the one to
      // click.
      return static_cast<TextWithLinks*>(target)->ClickLink(linkName);
    case Kind::TouchButton:
      return static_cast<TouchButton*>(target)->Tap();
    case Kind::Slider:
      return false;
  }
  return false;
}

bool ScreenControl::Drag(float value) const {
  if (kind != Kind::Slider) return false;
  // `pressable` is not consulted; the slider itself decides whether it takes the drag now.
  auto* slider = dynamic_cast<Slider*>(widget.get());
  return slider != nullptr && slider->Drag(value);
}

std::string ScreenControl::StateText() const {
  Component* target = widget.get();
  if (target == nullptr) return {};
  if (kind == Kind::Toggle) return static_cast<Toggle*>(target)->isOn() ? "on" : "off";
  if (kind == Kind::Slider) {
    const auto* slider = static_cast<Slider*>(target);
    char buffer[96];
    // A slider halfway between 0 and 1 reads "0.50 of 0.00..1.00". Extremely large values are cut
    // to fit the buffer.
    std::snprintf(buffer, sizeof buffer, "%.2f of %.2f..%.2f", static_cast<double>(slider->value()),
                  static_cast<double>(slider->minValue()), static_cast<double>(slider->maxValue()));
    return buffer;
  }
  return {};
}

}  // namespace fieldops
