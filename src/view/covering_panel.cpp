/*
 * Works out what to tell a player whose press was blocked. DescribeCover climbs from the covering
 * widget to its whole panel with CoveringPanel, then searches that panel with PanelCloser for a
 * control that closes it, and joins both names into one phrase. It keeps no state and reads the
 * object tree as it is at the call.
 */
#include "view/covering_panel.h"

#include <string_view>

#include "engine/widgets/button.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/toggle.h"

namespace fieldops {

namespace {

bool Holds(const GameObject& ancestor, const GameObject& go) {
  for (const GameObject* at = &go; at != nullptr; at = at->parentObject()) {
    if (at == &ancestor) return true;
  }
  return false;
}

bool NamedAsCloser(std::string_view name) {
  for (std::string_view start : {"Close", "Disable", "Resume", "Continue", "Back"}) {
    if (name.substr(0, start.size()) == start) return true;
  }
  // The length test keeps substr from starting before the text and leaves out a bare "No":
  // "QuitNo" matches, "No" does not.
  return name.size() > 2 && name.substr(name.size() - 2) == "No";
}

const Component* FindCloser(const GameObject& go) {
  if (!go.activeInHierarchy()) return nullptr;
  if (NamedAsCloser(go.name())) {
    if (const Button* button = go.GetComponent<Button>(); button != nullptr && button->AcceptsInput()) return button;
    if (const Toggle* toggle = go.GetComponent<Toggle>(); toggle != nullptr && toggle->AcceptsInput()) return toggle;
  }
  for (int i = 0, n = go.childCount(); i < n; ++i) {
    if (const Component* found = FindCloser(go.GetChildObject(i))) return found;
  }
  return nullptr;
}

}  // namespace

const GameObject& CoveringPanel(const GameObject& cover, const GameObject& covered) {
  const GameObject* panel = &cover;
  while (const GameObject* parent = panel->parentObject()) {
    // Stops below the first ancestor shared with `covered`, so the result is at least `cover`
    // itself.
    if (Holds(*parent, covered)) break;
    panel = parent;
  }
  return *panel;
}

const Component* PanelCloser(const GameObject& panel) { return FindCloser(panel); }

std::string DescribeCover(const GameObject& cover, const GameObject& covered) {
  const GameObject& panel = CoveringPanel(cover, covered);
  std::string text = "the " + panel.name() + " panel";
  if (const Component* closer = PanelCloser(panel)) text += " (" + closer->gameObject().name() + " closes it)";
  return text;
}

}  // namespace fieldops
