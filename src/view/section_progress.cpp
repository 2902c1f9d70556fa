/*
 * Copies the level catalogue into the model's section list, one entry per record in the same
 * order.
 */
#include "view/section_progress.h"

#include "core/global_game_manager.h"
#include "core/level_data_asset.h"

namespace fieldops {

void BuildSections(ReusedList<ModelSection>& sections) {
  sections.Clear();
  const LevelDataAsset* catalogue = GlobalGameManager::LevelCatalogue();
  if (catalogue == nullptr) return;
  for (const auto& record : catalogue->levels) {
    ModelSection& section = sections.Add();
    // A null record still takes up an entry, blank and with zero levels, so positions in the list
    // keep matching the catalogue's.
    if (record == nullptr) {
      section.name.clear();
      section.levels = section.levelsOpen = 0;
      continue;
    }
    if (record->sectionName) {
      section.name.assign(*record->sectionName);
    } else {
      section.name.clear();
    }
    section.levels = record->totalLevelsInSection;
    section.levelsOpen = record->totalUnlockedLevels;
  }
}

}  // namespace fieldops
