#pragma once
// MiniMapItem: the marker of one character or thing on the minimap. The marker itself holds
// whether it is shown and what it looks like; the map decides where it lands.
//
// Every item that has woken is known to the map (in creation order, so a radar drawn from them is
// the same from run to run); an item whose object is inactive is not drawn whatever its flag.

#include <vector>

#include "engine/objects/component.h"
#include "engine/objects/object.h"

namespace fieldops {

class MiniMapItem : public Component {
 public:
  /// What the marker looks like; the kinds the game uses.
  enum Kind : int { Enemy = 0, Companion = 1, Player = 2, Pickup = 3, Objective = 4 };

  /// Authored look.
  int kind = Enemy;
  /// Authored: shown from the start. Show and hide change it at run time; a pooled character keeps
  /// the state it was left in until someone shows or hides it again.
  bool shown = true;

  void ShowItem() { shown = true; }
  void HideItem() { shown = false; }
  /// Shown and its object taking part in the frame.
  bool isVisible() const;

  /// Every woken item, in creation order. Entries can read empty while their object is being
  /// destroyed; skip those.
  static const std::vector<Ref<MiniMapItem>>& All();

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace fieldops
