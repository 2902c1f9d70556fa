/*
 * Derives the label, clickability, star and outline of one level button from a single number, the
 * count of open levels in its section.
 */
#include "frontend/level_item.h"

#include <cstddef>
#include <string>

#include "core/global_game_manager.h"
#include "core/level_data_asset.h"
#include "frontend/screen_helpers.h"

namespace fieldops {

namespace {

/// How many levels of `section` are open; 0 without a catalogue or for a section outside it.
int UnlockedLevelsOf(int section) {
  const LevelDataAsset* levels = GlobalGameManager::LevelCatalogue();
  if (levels == nullptr || section < 0 || static_cast<std::size_t>(section) >= levels->levels.size()) {
    return 0;
  }
  const auto& record = levels->levels[static_cast<std::size_t>(section)];
  return record ? record->totalUnlockedLevels : 0;
}

}  // namespace

void LevelItem::SetLevel(int section, int levelIndex) {
  const int unlocked = UnlockedLevelsOf(section);
  screen::SetText(sectionAndlevelNumberText,
                  std::to_string(section + 1) + "-" + std::to_string(levelIndex + 1));
  // With 3 open levels, indices 0 to 2 are clickable, 0 and 1 get the star, and 2 gets the
  // outline. With 0 open levels none of the three applies to any index from 0 up.
  if (Button* button = lvlButton.get()) button->SetInteractable(levelIndex < unlocked);
  screen::SetShown(starImage, levelIndex < unlocked - 1);
  if (unlocked == levelIndex + 1) screen::SetShown(outlineImage, true);
}

}  // namespace fieldops
