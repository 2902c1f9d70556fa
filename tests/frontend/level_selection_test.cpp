/*
 * Checks how the level selection turns stored progress into cards, level buttons, texts and a
 * scroll position. Tests put progress into the catalogue's section records, or a section number
 * into the preferences, then OpenMap initialises the screen inside the main menu scene and they
 * read or press its widgets. Values must be in place before OpenMap to affect initialisation;
 * progress changed later is picked up when a card is pressed. One rule runs through the numbers: a
 * section opens when the one before it has four open levels, that is three completed.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/global_strings_container.h"
#include "engine/storage/preference_store.h"
#include "frontend/level_selection_manager.h"
#include "frontend/screen_helpers.h"
#include "frontend_test_support.h"

namespace fieldops::test {
namespace {

// The wording on a closed card, which names the section before it. The quotation marks sit inside
// the colour tag, and plainText() still shows them.
std::string ClosedText(int count, const std::string& previous) {
  return "COMPLETE <color=red>" + std::to_string(count) + "</color> LEVELS OF <color=red>'" + previous +
         "'</color> MAP TO UNLOCK";
}

// The first section has none before it, so its card counts towards opening the next one; the count
// may be zero or negative.
std::string FirstSectionText(int count, const std::string& next) {
  return "COMPLETE <color=red>" + std::to_string(count) +
         "</color> MORE LEVELS OF THIS MAP TO UNLOCK <color=red>'" + next + "'</color> MAP";
}

class LevelSelectionTest : public GameFixture {
 protected:
  /// The menu, then the map: the level selection initialises on its first frame showing.
  void OpenMap() {
    Load("MainMenu");
    // Goes from the main menu straight to the map, skipping weapon selection. Without the extra
    // frame the lists behind Card() and Level() would not be filled yet.
    ui.menu->ButtonClicked("LoadMaps");
    engine.Step(kFrame);
  }
  /// From the map to the level list, as the play button does.
  void OpenList() {
    ASSERT_TRUE(ui.play->Press());
    engine.Step(kFrame);
  }

  // Looked up with at() on each call, so an index beyond the list throws instead of reading past
  // it. There is one set of 40 level buttons, showing whichever section is selected.
  SectionItem& Card(int s) { return *ui.levels->instantiatedSectionsList.at(static_cast<std::size_t>(s)); }
  LevelItem& Level(int i) { return *ui.levels->instantiatedLevelssList.at(static_cast<std::size_t>(i)); }
  bool PlayShown() const { return mainMenuScene.mapPlayButton->activeSelf(); }
  float RowX() const { return mainMenuScene.levelRow->GetComponent<RectTransform>()->anchoredPosition().x; }

  MainMenuScene& ui = mainMenuScene;
};

TEST_F(LevelSelectionTest, FreshProgressOpensOnlyTheFirstLevelOfTheFirstSection) {
  OpenMap();
  LevelSelectionManager& levels = *ui.levels;
  ASSERT_EQ(levels.totalSections, 5);
  ASSERT_EQ(levels.instantiatedLevelssList.size(), 40u);
  EXPECT_TRUE(PlayShown());
  // Four open levels are needed and one is open, so 4 - 1 = 3 remain; card 1 states the same count
  // from its own side.
  EXPECT_EQ(Card(0).modeUnlockDescription->text(), FirstSectionText(3, "SECTION 1"));
  EXPECT_EQ(Card(1).modeUnlockDescription->text(), ClosedText(3, "SECTION 0"));
  EXPECT_EQ(Card(1).modeUnlockDescription->plainText(), "COMPLETE 3 LEVELS OF 'SECTION 0' MAP TO UNLOCK");
  // Section 1 has no open level, yet the text asks for 3, not 4: a closed previous section counts
  // as if its first level were open.
  EXPECT_EQ(Card(2).modeUnlockDescription->text(), ClosedText(3, "SECTION 1"));
  EXPECT_TRUE(Card(0).outlineImage->activeSelf());
  EXPECT_FALSE(Card(0).sectionLockedImage->gameObject().activeSelf());
  EXPECT_TRUE(Card(1).sectionLockedImage->gameObject().activeSelf());
  EXPECT_EQ(Card(0).mapCard->sprite(), &openCard);
  EXPECT_EQ(Card(1).mapCard->sprite(), &closedCard);
  // A closed card still carries the ordinary picture from `sprites`; the map card and the locked
  // overlay mark it as closed.
  EXPECT_EQ(Card(3).sectionImage->sprite(), sprites[3].get());
  EXPECT_EQ(Card(3).sectionNameText->text(), "SECTION 3");

  for (int i = 0; i < 40; ++i) {
    // Labels count from 1 and the lists from 0, so level 0 of section 0 reads "1-1". The outline
    // marks the newest open level and stars the ones before it; with one level open there is no
    // star.
    EXPECT_EQ(Level(i).sectionAndlevelNumberText->text(), "1-" + std::to_string(i + 1));
    EXPECT_EQ(Level(i).lvlButton->interactable(), i == 0) << i;
    EXPECT_EQ(Level(i).outlineImage->activeSelf(), i == 0) << i;
    EXPECT_FALSE(Level(i).starImage->activeSelf()) << i;
  }
  for (int s = 1; s < 5; ++s) EXPECT_EQ(Section(s).totalUnlockedLevels, 0) << s;
  EXPECT_EQ(manager->levelDetails, levelData.levels[0]);
}

TEST_F(LevelSelectionTest, ANewlyOpenedSectionGetsItsFirstLevel) {
  // Four open levels in section 0 open section 1, and initialisation raises that record from 0 to
  // 1. Section 2 stays closed because 1 is below four.
  Section(0).totalUnlockedLevels = 4;
  OpenMap();
  EXPECT_EQ(Section(1).totalUnlockedLevels, 1);
  EXPECT_EQ(Section(2).totalUnlockedLevels, 0);
  EXPECT_FALSE(Card(1).sectionLockedImage->gameObject().activeSelf());
  // The card right after the last open section asks for the first three levels.
  EXPECT_EQ(Card(2).modeUnlockDescription->text(), ClosedText(3, "SECTION 1"));

  ASSERT_TRUE(Card(1).sectionButton->Press());
  EXPECT_TRUE(PlayShown());
  EXPECT_EQ(PreferenceStore::GetInt(GlobalStringsContainer::SECTION_PREF), 1);
  EXPECT_EQ(Level(0).sectionAndlevelNumberText->text(), "2-1");
  EXPECT_TRUE(Level(0).lvlButton->interactable());
  EXPECT_FALSE(Level(1).lvlButton->interactable());
  EXPECT_EQ(manager->levelDetails, levelData.levels[1]);
}

struct ClosedClickCase {
  int firstSectionLevels;  // open levels of section 0
  int previousLevels;      // open levels of section 1, the one before the clicked section 2
  int count;               // levels the text asks for
};

class ClosedSectionClick : public LevelSelectionTest,
                           public ::testing::WithParamInterface<ClosedClickCase> {};

TEST_P(ClosedSectionClick, WritesTheRequirementAndKeepsTheStoredSection) {
  const ClosedClickCase& c = GetParam();
  Section(0).totalUnlockedLevels = c.firstSectionLevels;
  Section(1).totalUnlockedLevels = c.previousLevels;
  OpenMap();
  const int storedBefore = PreferenceStore::GetInt(GlobalStringsContainer::SECTION_PREF, -1);

  ASSERT_TRUE(Card(2).sectionButton->Press());
  EXPECT_FALSE(PlayShown());
  EXPECT_EQ(Card(2).modeUnlockDescription->text(), ClosedText(c.count, "SECTION 1"));
  // The selection does move to closed section 2 in the profile, the outline and the manager; the
  // stored preference keeps its old value.
  EXPECT_EQ(profile.currentSelectedSection, 2);
  EXPECT_EQ(PreferenceStore::GetInt(GlobalStringsContainer::SECTION_PREF, -1), storedBefore);
  EXPECT_TRUE(Card(2).outlineImage->activeSelf());
  EXPECT_FALSE(Card(0).outlineImage->activeSelf());
  for (int i = 0; i < 40; ++i) EXPECT_FALSE(Level(i).lvlButton->interactable()) << i;
  EXPECT_EQ(manager->levelDetails, levelData.levels[2]);
}

// The count is four minus the open levels of section 1: 4 - 2 = 2 and 4 - 3 = 1. With 0 open it is
// 3, the same as with 1.
INSTANTIATE_TEST_SUITE_P(Requirements, ClosedSectionClick,
                         ::testing::Values(ClosedClickCase{1, 0, 3}, ClosedClickCase{4, 1, 3},
                                           ClosedClickCase{4, 2, 2}, ClosedClickCase{4, 3, 1}));

TEST_F(LevelSelectionTest, TheFirstSectionsRequirementCountsDownPastZero) {
  // The text shows 4 - unlocked without a lower limit, so six open levels give -2. The record
  // changes after OpenMap here, and each press reads it again.
  const std::pair<int, int> cases[] = {{1, 3}, {4, 0}, {6, -2}};
  OpenMap();
  for (auto [unlocked, count] : cases) {
    Section(0).totalUnlockedLevels = unlocked;
    ASSERT_TRUE(Card(0).sectionButton->Press());
    EXPECT_EQ(Card(0).modeUnlockDescription->text(), FirstSectionText(count, "SECTION 1")) << unlocked;
    EXPECT_TRUE(PlayShown());
  }
}

struct ScrollCase {
  int unlocked;
  float x;
};

class LevelRowScroll : public LevelSelectionTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(LevelRowScroll, TheListOpensAtThePlayersProgress) {
  Section(0).totalUnlockedLevels = GetParam().unlocked;
  OpenMap();
  EXPECT_EQ(RowX(), 0.0f) << "the call during initialisation does not scroll";
  EXPECT_EQ(ui.levels->itemWidth, 150.0f);
  OpenList();
  EXPECT_EQ(ui.Current(), "level list");
  EXPECT_EQ(RowX(), GetParam().x);
  EXPECT_TRUE(log.Contains("width before minus: 6930iw: 150"));
  EXPECT_TRUE(log.Contains("width after minus: " + screen::FormatNumber(GetParam().x)));
}

// With one or four open levels the row stays at 6930; in the larger cases each open level takes
// off one button width. Five give 6930 - 5 * 150 = 6180, and 40 give 930. Cases 4 and 5 sit on
// either side of the change.
INSTANTIATE_TEST_SUITE_P(Progress, LevelRowScroll,
                         ::testing::Values(ScrollCase{1, 6930.0f}, ScrollCase{4, 6930.0f},
                                           ScrollCase{5, 6180.0f}, ScrollCase{40, 6930.0f - 40.0f * 150.0f}));

TEST_F(LevelSelectionTest, ALevelClickChoosesThatLevelInTheSelectedSectionsOwnRecord) {
  Section(0).totalUnlockedLevels = 4;
  Section(1).totalUnlockedLevels = 4;
  // Ten open levels are indexes 0 to 9: the first nine carry stars and index 9, the newest, has
  // the outline. Section 1 needs its four, or section 2 would count as closed.
  Section(2).totalUnlockedLevels = 10;
  OpenMap();
  ASSERT_TRUE(Card(2).sectionButton->Press());
  EXPECT_EQ(Level(6).sectionAndlevelNumberText->text(), "3-7");
  EXPECT_TRUE(Level(8).starImage->activeSelf());
  EXPECT_FALSE(Level(9).starImage->activeSelf());
  EXPECT_TRUE(Level(9).outlineImage->activeSelf());

  OpenList();
  ASSERT_TRUE(Level(6).lvlButton->Press());
  // levelNum is zero-based, so the button labelled "3-7" stores 6 and takes entry 6 of the kill
  // counts, which is 6 + 3 = 9.
  EXPECT_EQ(Section(2).levelNum, 6);
  EXPECT_EQ(Section(2).totalEnemiesToKill, levelData.enemiesToKillCount[6]);
  EXPECT_EQ(manager->levelDetails, levelData.levels[2]) << "the catalogue's own record";
  EXPECT_EQ(ui.levels->currentLevelNumber, 6);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(Level(i).outlineImage->activeSelf(), i == 6) << i;
}

TEST_F(LevelSelectionTest, WithoutALevelClickTheMissionPlaysTheStoredLevel) {
  // Initialisation must leave a stored level alone: with no click, the manager's record still says
  // index 2.
  Section(0).levelNum = 2;
  Section(0).totalUnlockedLevels = 3;
  OpenMap();
  EXPECT_EQ(manager->levelDetails, levelData.levels[0]);
  EXPECT_EQ(manager->levelDetails->levelNum, 2);
}

struct StoredSectionCase {
  int stored;
  int selected;
};

class StoredSection : public LevelSelectionTest, public ::testing::WithParamInterface<StoredSectionCase> {};

TEST_P(StoredSection, AStoredSectionOutsideTheCatalogueSelectsTheLastOpenOne) {
  // Every section open, so the selection is written back.
  for (int s = 0; s < 5; ++s) Section(s).totalUnlockedLevels = 5;
  // Has to be stored before OpenMap, which reads it while initialising. Of the cases, 3 lies
  // within the catalogue's 0 to 4 and is kept; 5, 99 and -1 become 4.
  PreferenceStore::SetInt(GlobalStringsContainer::SECTION_PREF, GetParam().stored);
  OpenMap();
  EXPECT_EQ(ui.levels->currentSectionNumber, GetParam().selected);
  EXPECT_EQ(manager->levelDetails, levelData.levels[static_cast<std::size_t>(GetParam().selected)]);
  EXPECT_EQ(profile.currentSelectedSection, GetParam().selected);
  EXPECT_EQ(PreferenceStore::GetInt(GlobalStringsContainer::SECTION_PREF), GetParam().selected);
  EXPECT_EQ(log.Count(LogType::Exception), 0);
}

// 5 is what the mission's section switch stores from the last section.
INSTANTIATE_TEST_SUITE_P(Values, StoredSection,
                         ::testing::Values(StoredSectionCase{3, 3}, StoredSectionCase{5, 4},
                                           StoredSectionCase{99, 4}, StoredSectionCase{-1, 4}));

// The nearest existing section may be a closed one, which leaves the map without a Play button.
TEST_F(LevelSelectionTest, AStoredSectionOutsideTheCatalogueSelectsTheLastOpenSectionNotAClosedOne) {
  Section(0).totalUnlockedLevels = 4;  // section 1 opens; 2 to 4 stay closed
  PreferenceStore::SetInt(GlobalStringsContainer::SECTION_PREF, 9);
  OpenMap();
  // Clamping 9 to the catalogue would give closed section 4; the expected result is 1, the highest
  // open section, and that value is written back.
  EXPECT_EQ(ui.levels->currentSectionNumber, 1);
  EXPECT_EQ(manager->levelDetails, levelData.levels[1]);
  EXPECT_TRUE(PlayShown());
  EXPECT_EQ(PreferenceStore::GetInt(GlobalStringsContainer::SECTION_PREF), 1);
  EXPECT_TRUE(log.Contains(LogType::Warning, "stored section 9"));
}

TEST_F(LevelSelectionTest, AProfileSelectionOutsideTheCatalogueDoesNotIndexPastIt) {
  profile.currentSelectedSection = 12;
  OpenMap();
  EXPECT_EQ(manager->levelDetails, levelData.levels[0]);
  EXPECT_EQ(log.Count(LogType::Exception), 0);
}

TEST_F(LevelSelectionTest, OpeningEveryLevelRedrawsEveryCardAndButton) {
  OpenMap();
  // The call redraws by itself: no frame runs and no refresh is requested before the checks. The
  // first card then reads 4 - 40 = -36.
  levelData.UnlockAllLevels();
  for (int s = 0; s < 5; ++s) {
    EXPECT_FALSE(Card(s).sectionLockedImage->gameObject().activeSelf()) << s;
    EXPECT_EQ(Card(s).mapCard->sprite(), &openCard) << s;
  }
  EXPECT_TRUE(PlayShown());
  EXPECT_EQ(Card(0).modeUnlockDescription->text(), "COMPLETE -36 MORE LEVELS OF THIS MAP TO UNLOCK 'SECTION 1' MAP");
  for (int i = 0; i < 40; ++i) {
    EXPECT_TRUE(Level(i).lvlButton->interactable()) << i;
    // The last open level keeps the outline instead of a star, so the stars stop at index 38.
    EXPECT_EQ(Level(i).starImage->activeSelf(), i < 39) << i;
  }
  EXPECT_TRUE(Level(39).outlineImage->activeSelf());
}

TEST_F(LevelSelectionTest, RefreshTextsCarryNoColourMarkup) {
  OpenMap();
  ui.levels->RefreshView();
  EXPECT_EQ(Card(0).modeUnlockDescription->text(), "COMPLETE 3 MORE LEVELS OF THIS MAP TO UNLOCK 'SECTION 1' MAP");
  // With the first section selected the closed cards ask for four levels.
  EXPECT_EQ(Card(1).modeUnlockDescription->text(), "COMPLETE 4 LEVELS OF 'SECTION 0' MAP TO UNLOCK");
  EXPECT_FALSE(PlayShown()) << "the last card decides the play button";
}

}  // namespace
}  // namespace fieldops::test
