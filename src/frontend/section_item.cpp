/*
 * Fills one map card from a catalogue record: the name and number come from the record, the
 * pictures from the profile's lists, indexed by that number. Without a profile the name, the
 * number and the lock overlay are still updated.
 */
#include "frontend/section_item.h"

#include <cstddef>
#include <vector>

#include "core/global_game_data_asset.h"
#include "core/global_game_manager.h"
#include "frontend/screen_helpers.h"

namespace fieldops {

namespace {

// With three sprites the valid numbers are 0 to 2; any other gives null, which SetSprite then
// ignores.
Sprite* SpriteAt(const std::vector<Ref<Sprite>>& sprites, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= sprites.size()) return nullptr;
  return sprites[static_cast<std::size_t>(index)].get();
}

void SetSprite(const Ref<Image>& image, Sprite* sprite) {
  if (Image* i = image.get(); i != nullptr && sprite != nullptr) i->SetSprite(sprite);
}

}  // namespace

void SectionItem::SetSection(const LevelDetails& levelDetails, bool arePreviousLevelComplete) {
  screen::SetText(sectionNameText, levelDetails.sectionName.value_or(""));
  sectionNumber = levelDetails.sectionNum;

  if (const GlobalGameDataAsset* profile = GlobalGameManager::Profile()) {
    SetSprite(sectionImage, SpriteAt(profile->sectionSprites, sectionNumber));
    SetSprite(sectionLockedImage, SpriteAt(profile->sectionLockedSprites, sectionNumber));
    SetSprite(mapCard, arePreviousLevelComplete ? profile->unlockMapCard.get()
                                                : profile->lockedMapCard.get());
  }
  // Kept outside the profile check, so the closed state shows even when no picture could be looked
  // up.
  screen::SetShown(sectionLockedImage, !arePreviousLevelComplete);
}

}  // namespace fieldops
