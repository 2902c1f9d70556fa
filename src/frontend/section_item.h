#pragma once
// SectionItem: one card of the section map. The level selection creates one per catalogue
// record from the profile's template and fills it; the card stays clickable while its section
// is closed, so the player can read what opens it.

#include "core/codec/save_records.h"
#include "engine/widgets/button.h"
#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/image.h"
#include "engine/objects/object.h"
#include "engine/widgets/text.h"

namespace fieldops {

class SectionItem final : public Component {
 public:
  /// Card face: the profile's open or closed card picture.
  Ref<Image> mapCard;
  Ref<Text> sectionNameText;
  /// What the player must do to open the section (written by the level selection).
  Ref<Text> modeUnlockDescription;
  /// The section's picture.
  Ref<Image> sectionImage;
  /// Selection highlight.
  Ref<GameObject> outlineImage;
  /// The section's locked picture; its object shows only while the section is closed.
  Ref<Image> sectionLockedImage;
  /// The record's section number.
  int sectionNumber = 0;
  /// The card's own button, taken from its object when the card is created.
  Ref<Button> sectionButton;

  /// Fills the card for `levelDetails`; `arePreviousLevelComplete` tells whether the section is
  /// open. Pictures come from the profile, by section number; a picture the profile lacks is
  /// left as it was.
  void SetSection(const LevelDetails& levelDetails, bool arePreviousLevelComplete);

  SectionItem() = default;
  SectionItem(const SectionItem& other) = default;
};

}  // namespace fieldops
