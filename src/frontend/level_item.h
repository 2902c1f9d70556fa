#pragma once
// LevelItem: one numbered button of the level row. The level selection creates one per level
// slot from the profile's template and relabels them for whichever section is selected.

#include "engine/widgets/button.h"
#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/object.h"
#include "engine/widgets/text.h"

namespace fieldops {

class LevelItem final : public Component {
 public:
  /// "<section>-<level>", both counted from 1: "2-7".
  Ref<Text> sectionAndlevelNumberText;
  /// Highlight of the newest open level and of the clicked level.
  Ref<GameObject> outlineImage;
  /// Shown on completed levels.
  Ref<GameObject> starImage;
  /// The button's own button component, taken when it is created.
  Ref<Button> lvlButton;

  /// Labels the button as level `levelIndex` (from 0) of `section` and enables it when that
  /// level is open. The outline is switched on for the newest open level and otherwise left
  /// alone (the level selection clears it). A section outside the catalogue has no open level.
  void SetLevel(int section, int levelIndex);

  LevelItem() = default;
  LevelItem(const LevelItem& other) = default;
};

}  // namespace fieldops
