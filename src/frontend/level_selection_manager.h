#pragma once
// LevelSelectionManager: the section map and the level row of the main menu. It builds both
// rows once from the level catalogue, decides which sections are open, writes the unlock
// requirement onto closed cards, enables the levels the player has reached, scrolls the row to
// the player's progress and records the choice: the section in the profile and in the preference
// "Section", the section's own catalogue record (with the chosen level) in the game manager, from
// which the mission takes it.
//
// A section s >= 1 opens once record s - 1 has more than 3 open levels (its first three levels
// are completed); section 0 is always open. The first level of a newly opened section is opened
// here, at initialisation, and is saved with the catalogue.

#include <memory>
#include <string>
#include <vector>

#include "core/codec/save_records.h"
#include "core/core_views.h"
#include "engine/objects/component.h"
#include "engine/widgets/grid_layout_group.h"
#include "engine/objects/object.h"
#include "frontend/level_item.h"
#include "frontend/level_selection_ui.h"
#include "frontend/section_item.h"

namespace fieldops {

class LevelSelectionManager final : public Component, public ILevelSelectionView {
 public:
  /// The row's x at the start of the level row, before it is moved by the player's progress.
  static constexpr float kLevelRowStartX = 6930.0f;

  LevelSelectionUI levelSelectionUI;
  /// The card and button templates, taken from the profile at initialisation.
  Ref<SectionItem> sectionItem;
  Ref<LevelItem> levelItem;
  /// Number of catalogue records.
  int totalSections = 0;
  /// The section the level buttons are labelled for when they are created.
  int defaultSectionNumber = 0;
  /// The selected section; during initialisation the last open section met so far.
  int currentSectionNumber = 0;
  /// The last level button clicked (from 0).
  int currentLevelNumber = 0;
  /// The created cards (index = section) and level buttons (index = level).
  std::vector<Ref<SectionItem>> instantiatedSectionsList;
  std::vector<Ref<LevelItem>> instantiatedLevelssList;
  /// The selected section's catalogue record.
  std::shared_ptr<LevelDetails> levelDetails;
  /// Authored; not read.
  Ref<GridLayoutGroup> levelsGrid;
  /// Width of one level button, measured at the end of initialisation.
  float itemWidth = 0.0f;
  /// False until initialisation has finished; the scroll update does nothing before.
  bool positionUpdated = false;

  /// Builds the cards and buttons and selects the stored section. Runs on the first frame in
  /// which the screen is showing.
  void InitializeLevels();
  /// A section card was clicked. A number outside the catalogue is refused (logged).
  void SectionButtonClicked(int sectionNum);
  /// A level button was clicked: chooses that level of the selected section.
  void LevelButtonClicked(int levelNum);
  /// Scrolls the level row to the player's progress in the selected section.
  void UpdateLevelSelectionScrollValue();
  /// Redraws every card and button after the catalogue opened levels behind the screen's back.
  void RefreshView() override;

  LevelSelectionManager() = default;
  LevelSelectionManager(const LevelSelectionManager& other) = default;

 protected:
  void Start() override;

 private:
  /// Whether the section of `record` is open by the unlock rule.
  bool IsSectionOpen(const LevelDetails& record) const;
  /// Catalogue record `section`, or null outside the catalogue.
  LevelDetails* Record(int section) const;
  std::string SectionNameOf(int section) const;
  int UnlockedLevelsOf(int section) const;
  void ShowPlayButton(bool shown);
  void SetCardOutline(int section, bool shown);
  void SetRequirement(int section, const std::string& text);
};

}  // namespace fieldops
