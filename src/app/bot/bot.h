#pragma once
// Bot: the autoplay player. It plays from whatever the save holds, through the controls a person
// uses: it answers the consent question, claims the daily reward, spends coins in the weapon
// selection (unlocks, upgrades and grenades; the first two can be switched off to measure what
// they are worth), picks the newest open section and its newest open level, fights the mission
// (BotFighter) and moves on through the end screens — rate-us question, new-section
// announcement and section change included.
//
// Which level it plays is its choice of route (BotRoute): the newest open level of the newest
// open section (what the first sections' announcements lead a player to), a campaign that plays
// each section to its end before the next, or one chosen level again and again.
//
// Every decision is a pure function of the game's state and the bot's own seeded random numbers,
// so the same seed and save give the same run frame for frame. Between two presses the bot lets
// a few frames pass, as a thumb does, so that each screen has run its first frame.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "app/bot/bot_fighter.h"
#include "app/records/mission_record.h"
#include "content/bot_players.h"
#include "view/screen_model.h"
#include "view/screen_model_builder.h"
#include "engine/objects/object.h"

namespace fieldops {

class PlayerDriver;
class Button;
class DailyRewardsInterface;
class GameObject;
class LevelSelectionManager;
class MainMenuManager;
class UserConsentManager;
class WeaponSelectionManager;

/// Which level the bot plays next.
enum class BotRoute {
  /// The newest open level of the newest open section.
  Newest,
  /// The newest open level of the first section not played to its end: every section to its
  /// last level, then the next.
  Campaign,
  /// `BotOptions::section` and `level`, again and again.
  Fixed,
};

struct BotOptions {
  /// Unlock and upgrade weapons as the player does (grenades are bought either way).
  bool upgrades = true;
  /// Who plays: quickness, steadiness and what it buys.
  BotPlayer player;
  /// Seeds the bot's own choices (strafing, unsticking).
  std::uint32_t seed = 0;
  BotRoute route = BotRoute::Newest;
  /// The level of BotRoute::Fixed, both counted from 0.
  int section = 0;
  int level = 0;
};

class Bot {
 public:
  Bot(PlayerDriver& driver, const BotOptions& options);

  /// Decides and acts before the next frame (presses, the driver's wishes).
  void BeforeFrame();
  /// Notices what the frame changed. Returns the record of a mission that ended in this frame;
  /// the caller then sends the application to the background and back.
  const MissionRecord* AfterFrame();

  const std::vector<MissionRecord>& missions() const { return missions_; }
  /// Frames since the bot last made progress (a press that changed something, a mission
  /// frame); a stuck run can be stopped on it.
  std::int64_t framesWithoutProgress() const { return idleFrames_; }
  /// What the bot is looking at, for a stuck-run message.
  std::string Describe() const;
  /// Why the route cannot be played from this save (the chosen level is not open, or not in the
  /// catalogue); empty while it can. The run stops on it.
  const std::string& routeError() const { return routeError_; }
  /// The campaign has won the last level of the last section: there is nothing left to play.
  bool campaignComplete() const { return campaignComplete_; }

 private:
  void Consent();
  void MainMenu();
  void DailyRewards(bool& acted);
  void WeaponShop();
  void SectionMap();
  void LevelList();
  void ScrollIntoView(LevelSelectionManager& levels, const Button& button);
  void Mission();
  void EndScreens();
  /// Presses `button` when it accepts input; then waits a few frames. True when pressed.
  bool Press(Button* button);
  /// The first button under `root` (inclusive) that accepts input and whose label or object
  /// name contains one of `words` (lower case); the first button there that accepts input when
  /// none does and `anyAsFallback`.
  Button* FindButton(const GameObject* root, std::initializer_list<const char*> words, bool anyAsFallback);
  /// Whether an unlock or an upgrade (or grenades) could be bought now: worth going to the
  /// menu instead of straight on.
  bool ShoppingWorthwhile() const;

  // The route: which section and level to choose, and what the end screen leads to.
  /// The section the route plays next (-1: the newest open section, as the cards show it).
  int RouteSection();
  /// Open levels of `section` in the catalogue (0 for none).
  static int UnlockedLevelsIn(int section);
  /// The level the route plays next in the shown section (-1: the newest open one).
  int RouteLevel() const;
  /// The end screen's way on after a win: true to go back to the menu (and choose there).
  bool RouteLeavesAfterWin(const MissionRecord& won) const;
  /// Marks the route's progress after a mission.
  void RouteMissionEnded(const MissionRecord& ended);

  // The record: what a mission is noted with as it starts, runs and ends, as the screen shows it.
  void RecordStart();
  void RecordFrame();
  void RecordEnd();
  /// The shown, uncovered control named `name`, or null.
  const ModelControl* Shown(std::string_view name) const;
  /// Presses it; then waits a few frames. True when pressed.
  bool PressShown(std::string_view name);
  bool unlocks() const { return options_.upgrades && options_.player.unlocks; }
  int upgradesPerVisit() const { return options_.upgrades ? options_.player.upgradesPerVisit : 0; }

  PlayerDriver& driver_;
  BotOptions options_;
  BotFighter fighter_;

  ScreenModelBuilder builder_;
  ScreenModel screen_;
  /// The screen was read after the last frame and nothing has run since: the next frame's
  /// decision reads it again instead of building it twice (the bot's largest cost).
  bool screenCurrent_ = false;
  int cooldown_ = 0;
  std::int64_t idleFrames_ = 0;
  std::vector<MissionRecord> missions_;
  MissionRecord current_;
  bool inMission_ = false;
  bool recorded_ = false;
  bool levelChosen_ = false;
  // The weapon shop's visit: browsing steps done, the plan reached.
  int shopSteps_ = 0;
  bool shopDone_ = false;
  int shopUpgrades_ = 0;
  /// The weapon selection was seen to since the last mission.
  bool shopVisited_ = false;
  // The scene's controllers, found once per scene.
  Ref<UserConsentManager> consent_;
  Ref<MainMenuManager> menu_;
  Ref<DailyRewardsInterface> calendar_;
  Ref<WeaponSelectionManager> shop_;
  Ref<LevelSelectionManager> levels_;
  // The route's state.
  std::string routeError_;
  bool campaignComplete_ = false;
  /// Sections whose last level the campaign has won in this run.
  std::vector<bool> sectionsFinished_;
  // The record's state: the player's hit points as last seen.
  float lastHitPoints_ = -1.0f;
  /// The coins shown in the mission's last running frame: the pay-out is what the end adds.
  int coinsBefore_ = -1;
};

}  // namespace fieldops
