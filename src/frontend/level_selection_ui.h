#pragma once
// LevelSelectionUI: the authored widgets of the level selection screen, held by its controller.

#include "engine/objects/game_object.h"
#include "engine/objects/object.h"
#include "engine/widgets/scrollbar.h"
#include "engine/widgets/text.h"

namespace fieldops {

struct LevelSelectionUI {
  /// Parent of the created section cards.
  Ref<GameObject> sectionsContainer;
  /// Parent of the created level buttons; its anchored position scrolls the row.
  Ref<GameObject> levelContainerContainer;
  /// Hidden at the end of initialisation when showing.
  Ref<GameObject> levelUIParent;
  /// The map's play button: shown only while the selected section is open.
  Ref<GameObject> levelPlayButton;
  /// Not read.
  Ref<Scrollbar> scrollBarVertical;
  Ref<Scrollbar> sectionScrollBarVertical;
  Ref<Text> xpLevelText;
};

}  // namespace fieldops
