/*
 * Turns the level catalogue into a row of section cards and one shared row of level buttons, and
 * turns clicks on them into the player's choice. InitializeLevels has to run first: it fills both
 * lists, whose positions double as section and level numbers, and wires the click listeners with
 * those numbers. A section click writes the choice to the profile, the game manager and, for an
 * open section, the preference store. A level click then pairs its number with the section
 * selected last and hands both to the catalogue. Open or closed is not stored here but worked out
 * from the catalogue records when needed.
 */
#include "frontend/level_selection_manager.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "core/global_game_data_asset.h"
#include "core/global_game_manager.h"
#include "core/global_strings_container.h"
#include "core/level_data_asset.h"
#include "engine/debug.h"
#include "engine/storage/preference_store.h"
#include "engine/widgets/rect_transform.h"
#include "frontend/screen_helpers.h"

namespace fieldops {

namespace {

/// Levels of the previous section to complete before a section opens (it opens once the previous
/// one has more than this many levels open).
constexpr int kLevelsToOpenNextSection = 3;


// Without a profile the count is 0, so the loops bounded by it in LevelButtonClicked and
// RefreshView touch no button.
int LevelsPerSection() {
  GlobalGameDataAsset* profile = GlobalGameManager::Profile();
  return profile != nullptr ? profile->totalLevelsPerSection : 0;
}

/// The requirement of a closed section: complete `count` levels of the section before it.
std::string ClosedSectionText(int count, const std::string& previousName, bool markup) {
  // RefreshView asks for the plain form; initialisation and section clicks ask for the one with
  // colour tags.
  if (!markup) {
    return "COMPLETE " + std::to_string(count) + " LEVELS OF '" + previousName + "' MAP TO UNLOCK";
  }
  return "COMPLETE <color=red>" + std::to_string(count) + "</color> LEVELS OF <color=red>'" +
         previousName + "'</color> MAP TO UNLOCK";
}

/// The first section's card tells what opens the second.
std::string FirstSectionText(int count, const std::string& nextName, bool markup) {
  if (!markup) {
    return "COMPLETE " + std::to_string(count) + " MORE LEVELS OF THIS MAP TO UNLOCK '" + nextName +
           "' MAP";
  }
  return "COMPLETE <color=red>" + std::to_string(count) +
         "</color> MORE LEVELS OF THIS MAP TO UNLOCK <color=red>'" + nextName + "'</color> MAP";
}

}  // namespace

void LevelSelectionManager::Start() { InitializeLevels(); }

// The returned pointer is borrowed: the catalogue's list owns the record. Negative numbers are
// rejected before the cast, which would turn them into huge positive ones. An empty entry inside
// the range also comes back as null, so callers have to test the result even for a number they
// know is in range.
LevelDetails* LevelSelectionManager::Record(int section) const {
  LevelDataAsset* catalogue = GlobalGameManager::LevelCatalogue();
  if (catalogue == nullptr || section < 0 ||
      static_cast<std::size_t>(section) >= catalogue->levels.size()) {
    return nullptr;
  }
  return catalogue->levels[static_cast<std::size_t>(section)].get();
}

// A missing record and a record without a name both give an empty string, so the requirement texts
// can be built without a further check.
std::string LevelSelectionManager::SectionNameOf(int section) const {
  const LevelDetails* record = Record(section);
  return record != nullptr ? record->sectionName.value_or("") : std::string();
}

// A missing record counts as having no open level, which is also what an untouched section has.
int LevelSelectionManager::UnlockedLevelsOf(int section) const {
  const LevelDetails* record = Record(section);
  return record != nullptr ? record->totalUnlockedLevels : 0;
}

// The rule goes by the record's own sectionNum, not by its place in the list, and looks one record
// back only. The count is of open levels, and the first level is open without completing anything:
// a previous section with 3 open levels gives 3 > 3, closed; with 4 open levels it gives 4 > 3,
// open. A negative sectionNum, or a missing previous record, means closed.
bool LevelSelectionManager::IsSectionOpen(const LevelDetails& record) const {
  if (record.sectionNum < 0) return false;
  if (record.sectionNum == 0) return true;
  const LevelDetails* previous = Record(record.sectionNum - 1);
  return previous != nullptr && previous->totalUnlockedLevels > kLevelsToOpenNextSection;
}

void LevelSelectionManager::ShowPlayButton(bool shown) {
  screen::SetShown(levelSelectionUI.levelPlayButton, shown);
}

// Two checks are needed: the number may lie outside the list, and an entry inside it may be null,
// because InitializeLevels stores a null card when there is no template.
void LevelSelectionManager::SetCardOutline(int section, bool shown) {
  if (section < 0 || static_cast<std::size_t>(section) >= instantiatedSectionsList.size()) return;
  if (SectionItem* card = instantiatedSectionsList[static_cast<std::size_t>(section)].get()) {
    screen::SetShown(card->outlineImage, shown);
  }
}

// Replaces the text on one card and, like SetCardOutline, silently does nothing when that card
// does not exist.
void LevelSelectionManager::SetRequirement(int section, const std::string& text) {
  if (section < 0 || static_cast<std::size_t>(section) >= instantiatedSectionsList.size()) return;
  if (SectionItem* card = instantiatedSectionsList[static_cast<std::size_t>(section)].get()) {
    screen::SetText(card->modeUnlockDescription, text);
  }
}

// The order matters: cards come first because their loop finds the last open section, then the
// level buttons, and only then the initial selection, which relabels those buttons. It gives up
// early when the manager, catalogue or profile is missing, leaving positionUpdated false so that
// scrolling stays off.
void LevelSelectionManager::InitializeLevels() {
  GlobalGameManager* manager = GlobalGameManager::instance.get();
  LevelDataAsset* catalogue = GlobalGameManager::LevelCatalogue();
  GlobalGameDataAsset* profile = GlobalGameManager::Profile();
  if (manager == nullptr || catalogue == nullptr || profile == nullptr) {
    Debug::LogError("LevelSelectionManager: no game manager with a level catalogue and a profile");
    return;
  }

  // Both lists are filled by appending, so they must start empty for an index to equal its section
  // or level number.
  instantiatedSectionsList.clear();
  instantiatedLevelssList.clear();
  sectionItem = profile->sectoinItem ? profile->sectoinItem->GetComponent<SectionItem>() : nullptr;
  levelItem = profile->levelItem ? profile->levelItem->GetComponent<LevelItem>() : nullptr;
  totalSections = static_cast<int>(catalogue->levels.size());
  // Leaving here also protects the clamps below, whose upper bound is totalSections - 1: with no
  // sections it would be -1, below the lower bound 0, which std::clamp does not allow.
  if (totalSections == 0) {
    Debug::LogError("LevelSelectionManager: the level catalogue has no sections");
    return;
  }

  // A saved selection outside the catalogue (a shortened catalogue, or a damaged profile) falls
  // back to the nearest section that exists.
  const int storedSelection = std::clamp(profile->currentSelectedSection, 0, totalSections - 1);
  // Has to be set before the SectionButtonClicked call near the end, which takes the number of
  // buttons to relabel from this record.
  manager->levelDetails = catalogue->levels[static_cast<std::size_t>(storedSelection)];

  GameObject* sectionsParent = levelSelectionUI.sectionsContainer.get();
  for (int n = 0; n < totalSections; ++n) {
    SectionItem* card = nullptr;
    if (SectionItem* tmpl = sectionItem.get()) {
      card = &Object::Instantiate(*tmpl, sectionsParent != nullptr ? &sectionsParent->transform() : nullptr);
      // The card's own button, as created: the template's wiring does not carry over.
      if (Button* button = card->GetComponent<Button>()) card->sectionButton = button;
    }
    // A null card is stored too, when there is no template; skipping it would shift later cards
    // away from their section numbers.
    instantiatedSectionsList.emplace_back(card);

    LevelDetails* record = Record(n);
    if (record == nullptr) continue;
    // Sections are visited in ascending order, so the previous record is already up to date. A
    // section opened in this pass gets one open level, and since 1 is not more than 3 it cannot
    // open the one after it in the same pass.
    const bool open = IsSectionOpen(*record);
    if (open) {
      // The first level of a newly opened section becomes playable here, and is saved with the
      // catalogue.
      if (record->totalUnlockedLevels == 0) record->totalUnlockedLevels = 1;
      currentSectionNumber = n;
    }
    if (card == nullptr) continue;
    card->SetSection(*record, open);
    if (!open) {
      const int previous = record->sectionNum - 1;
      const int count = n == currentSectionNumber + 1 ? kLevelsToOpenNextSection
                                                      : kLevelsToOpenNextSection - UnlockedLevelsOf(previous);
      screen::SetText(card->modeUnlockDescription, ClosedSectionText(count, SectionNameOf(previous), true));
    }
    if (Button* button = card->sectionButton.get()) {
      // The number is captured by value, so the listener keeps its own section after the loop
      // variable has moved on.
      button->onClick.AddListener(this, [this, n] { SectionButtonClicked(n); });
    }
  }

  GameObject* levelsParent = levelSelectionUI.levelContainerContainer.get();
  const int levelSlots = std::max(0, profile->totalLevelsPerSection);
  // There is a single row of buttons for all sections: it is created once here and relabelled when
  // another section is selected.
  for (int i = 0; i < levelSlots; ++i) {
    LevelItem* item = nullptr;
    if (LevelItem* tmpl = levelItem.get()) {
      item = &Object::Instantiate(*tmpl, levelsParent != nullptr ? &levelsParent->transform() : nullptr);
      if (Button* button = item->GetComponent<Button>()) item->lvlButton = button;
    }
    // As with the cards, a null entry keeps index and level number equal.
    instantiatedLevelssList.emplace_back(item);
    if (item == nullptr) continue;
    item->SetLevel(defaultSectionNumber, i);
    if (Button* button = item->lvlButton.get()) {
      button->onClick.AddListener(this, [this, i] { LevelButtonClicked(i); });
    }
  }

  // "Section" may point past the catalogue: the mission's section switch stores the current
  // section + 1, also from the last section, and a damaged store may hold anything. The last open
  // section is selected instead (the nearest existing one may be closed, with no Play button).
  const int storedSection = PreferenceStore::GetInt(GlobalStringsContainer::SECTION_PREF, 0);
  const bool inCatalogue = storedSection >= 0 && storedSection < totalSections;
  // currentSectionNumber still holds the last open section found by the card loop, and
  // SectionButtonClicked overwrites it, so the fallback must be worked out before that call. With
  // 4 sections of which 0 to 2 are open, a stored 4 is outside the catalogue and becomes 2.
  const int section = inCatalogue ? storedSection : std::clamp(currentSectionNumber, 0, totalSections - 1);
  if (section != storedSection) {
    Debug::LogWarning("LevelSelectionManager: stored section " + std::to_string(storedSection) +
                      " is outside the catalogue; section " + std::to_string(section) + " selected");
  }
  // Going through the click handler keeps the outline, Play button, profile and the game manager's
  // record in step, just as if the player had pressed the card.
  SectionButtonClicked(section);
  UpdateLevelSelectionScrollValue();  // not yet: the row is placed when the list first opens
  positionUpdated = true;

  if (screen::IsShowing(levelSelectionUI.levelUIParent)) screen::SetShown(levelSelectionUI.levelUIParent, false);

  // Stays 0 when there is no button to measure; the scroll update then subtracts nothing and
  // leaves the row at its start.
  itemWidth = 0.0f;
  if (!instantiatedLevelssList.empty()) {
    if (LevelItem* first = instantiatedLevelssList.front().get()) {
      if (RectTransform* rect = first->GetComponent<RectTransform>()) itemWidth = rect->width();
    }
  }
}

// Until the last line two records are in play: the member levelDetails already names the new
// section, while the manager's still names the one before. The checks come before any change, so a
// refused number leaves the selection as it was.
void LevelSelectionManager::SectionButtonClicked(int sectionNum) {
  GlobalGameManager* manager = GlobalGameManager::instance.get();
  LevelDataAsset* catalogue = GlobalGameManager::LevelCatalogue();
  LevelDetails* record = Record(sectionNum);
  if (manager == nullptr || catalogue == nullptr || record == nullptr) {
    Debug::LogError("LevelSelectionManager: section " + std::to_string(sectionNum) +
                    " is not in the level catalogue");
    return;
  }

  // All cards are cleared, not just the previously selected one, so no record of which card was
  // lit is needed; the clicked card is lit again further down.
  for (int n = 0; n < totalSections; ++n) SetCardOutline(n, false);

  currentSectionNumber = sectionNum;
  levelDetails = catalogue->levels[static_cast<std::size_t>(sectionNum)];
  const bool open = IsSectionOpen(*record);
  ShowPlayButton(open);

  if (sectionNum == 0) {
    ShowPlayButton(true);
    SetRequirement(0, FirstSectionText(kLevelsToOpenNextSection + 1 - record->totalUnlockedLevels,
                                       SectionNameOf(1), true));
  } else if (!open && record->sectionNum >= 1 && record->totalUnlockedLevels <= kLevelsToOpenNextSection) {
    ShowPlayButton(false);
    const int previous = sectionNum - 1;
    const int done = UnlockedLevelsOf(previous);
    // With 2 open levels in the previous section the count is 3 + 1 - 2 = 2, as one of those two
    // is still to be completed. With none open the formula would ask for 4, although three
    // completed levels are enough, so 3 is used directly.
    const int count = done > 0 ? kLevelsToOpenNextSection + 1 - done : kLevelsToOpenNextSection;
    SetRequirement(sectionNum, ClosedSectionText(count, SectionNameOf(previous), true));
  }

  if (GlobalGameDataAsset* profile = GlobalGameManager::Profile()) profile->currentSelectedSection = currentSectionNumber;

  // The buttons relabelled are those of the section selected before this click.
  const int shownLevels = manager->levelDetails ? manager->levelDetails->totalLevelsInSection : 0;
  // Bounded by the buttons that exist: a section of 10 levels with 8 buttons relabels 8.
  const int relabel = std::min(shownLevels, static_cast<int>(instantiatedLevelssList.size()));
  for (int i = 0; i < relabel; ++i) {
    if (LevelItem* item = instantiatedLevelssList[static_cast<std::size_t>(i)].get()) {
      // Must come before SetLevel, which may switch this outline on for the newest open level;
      // clearing it afterwards would remove that mark.
      screen::SetShown(item->outlineImage, false);
      item->SetLevel(currentSectionNumber, i);
    }
  }

  SetCardOutline(sectionNum, true);
  // A closed section can still be looked at, and the profile follows the click, but the preference
  // is written for open sections only, so the next initialisation does not start from a closed one
  // because of such a click.
  if (open) PreferenceStore::SetInt(GlobalStringsContainer::SECTION_PREF, sectionNum);
  // Must stay after the relabelling loop, which still needs the previous section's level count.
  manager->levelDetails = levelDetails;
}

// Moves the outline to the clicked button, then passes the choice to the catalogue.
void LevelSelectionManager::LevelButtonClicked(int levelNum) {
  const int slots = std::min(LevelsPerSection(), static_cast<int>(instantiatedLevelssList.size()));
  for (int i = 0; i < slots; ++i) {
    if (LevelItem* item = instantiatedLevelssList[static_cast<std::size_t>(i)].get()) {
      screen::SetShown(item->outlineImage, false);
    }
  }
  currentLevelNumber = levelNum;
  if (levelNum >= 0 && static_cast<std::size_t>(levelNum) < instantiatedLevelssList.size()) {
    if (LevelItem* item = instantiatedLevelssList[static_cast<std::size_t>(levelNum)].get()) {
      screen::SetShown(item->outlineImage, true);
    }
  }
  LevelDataAsset* catalogue = GlobalGameManager::LevelCatalogue();
  if (catalogue == nullptr) return;
  try {
    // The button knows only its level number; the section comes from the last
    // SectionButtonClicked, which must therefore have run before.
    catalogue->UpdateLevelData(currentSectionNumber, levelNum);
  } catch (const std::out_of_range& error) {
    // A button is pressed from outside any engine callback: report the bad choice, keep the old.
    Debug::LogError(std::string("LevelSelectionManager: ") + error.what());
  }
}

void LevelSelectionManager::UpdateLevelSelectionScrollValue() {
  if (!positionUpdated) return;
  GlobalGameDataAsset* profile = GlobalGameManager::Profile();
  GameObject* row = levelSelectionUI.levelContainerContainer.get();
  RectTransform* rect = row != nullptr ? row->GetComponent<RectTransform>() : nullptr;
  if (profile == nullptr || rect == nullptr) return;

  const int unlocked = UnlockedLevelsOf(profile->currentSelectedSection);
  // Going back to the start first makes repeated calls give the same place instead of adding one
  // shift to the last.
  rect->SetAnchoredPosition(Vector2{kLevelRowStartX, 0.0f});
  Debug::Log("width before minus: " + screen::FormatNumber(rect->anchoredPosition().x) +
             "iw: " + screen::FormatNumber(itemWidth));
  // The first four levels fit on the screen from the row's start; beyond them the row moves so
  // that the newest levels are in view.
  const int steps = unlocked >= 5 ? unlocked : 0;
  const Vector2 position = rect->anchoredPosition();
  // With buttons 200 wide and 6 open levels the row goes to 6930 - 6 * 200 = 5730; with 4 open
  // levels steps is 0 and it stays at 6930.
  rect->SetAnchoredPosition(Vector2{position.x - static_cast<float>(steps) * itemWidth, position.y});
  Debug::Log("width after minus: " + screen::FormatNumber(rect->anchoredPosition().x));
}

// Works on the cards and buttons already created and adds no listeners, so it can be called
// repeatedly. Before initialisation both lists are empty and neither loop does anything.
void LevelSelectionManager::RefreshView() {
  const int cards = static_cast<int>(instantiatedSectionsList.size());
  for (int n = 0; n < cards; ++n) {
    if (n == 0) SetCardOutline(0, true);
    SectionItem* card = instantiatedSectionsList[static_cast<std::size_t>(n)].get();
    LevelDetails* record = Record(n);
    if (card == nullptr || record == nullptr) continue;
    // Worked out afresh, because levels opened in one record can open the section after it.
    const bool open = IsSectionOpen(*record);
    card->SetSection(*record, open);
    ShowPlayButton(open);
    if (record->sectionNum >= 1 && record->totalUnlockedLevels <= kLevelsToOpenNextSection) {
      ShowPlayButton(false);
      const int previous = record->sectionNum - 1;
      const int count = currentSectionNumber == 0 ? kLevelsToOpenNextSection + 1
                                                  : kLevelsToOpenNextSection - UnlockedLevelsOf(previous);
      screen::SetText(card->modeUnlockDescription, ClosedSectionText(count, SectionNameOf(previous), false));
    } else if (record->sectionNum == 0) {
      ShowPlayButton(true);
      screen::SetText(card->modeUnlockDescription,
                      FirstSectionText(kLevelsToOpenNextSection + 1 - record->totalUnlockedLevels,
                                       SectionNameOf(1), false));
    }
  }

  GlobalGameDataAsset* profile = GlobalGameManager::Profile();
  const int section = profile != nullptr ? profile->currentSelectedSection : 0;
  const int slots = std::min(LevelsPerSection(), static_cast<int>(instantiatedLevelssList.size()));
  for (int i = 0; i < slots; ++i) {
    if (LevelItem* item = instantiatedLevelssList[static_cast<std::size_t>(i)].get()) item->SetLevel(section, i);
  }
}

}  // namespace fieldops
