/*
 * Plays the daily reward calendar from service to screen and checks what the player would see and
 * receive. The fixture builds the menu, the service, the panel and its tiles, then wakes them
 * together; tests claim through the real button and advance a simulated clock to make further days
 * due. Effects are read from the profile, the weapon catalogue, the widgets and the notification
 * log. Saved progress lives in preferences, so a test that needs earlier claims must store them
 * before building.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/widgets/canvas.h"
#include "engine/storage/preference_store.h"
#include "frontend/daily_reward_ui.h"
#include "frontend/daily_rewards_interface.h"
#include "frontend_test_support.h"
#include "kits/notifications/notification_log.h"
#include "kits/rewards/local_daily_rewards.h"
#include "kits/rewards/reward_clock.h"
#include "kits/rewards/reward_preferences.h"

namespace fieldops::test {
namespace {

constexpr double kDay = 60.0;  // a short day: the calendar runs on the simulated clock

/// The calendar of the main menu: the service and the panel on one object, seven day tiles,
/// the pop-up and the buttons, and a main menu controller whose coin text the panel refreshes.
class DailyRewardsTest : public GameFixture {
 protected:
  DailyRewardsTest() { notifications = &NotificationLog::Install(folder.path() / "notifications.jsonl"); }

  // Builds and wakes the whole calendar. The first argument sets which component is added first;
  // leaving out the rewards gives the seven standard days, whereas an empty list is passed on as
  // it is.
  void Build(bool serviceFirst = true, std::optional<std::vector<DailyReward>> rewards = std::nullopt) {
    GameObject& menuObject = GameObject::Create("MainMenuManager");
    menu = &menuObject.AddComponent<MainMenuManager>();
    coinsText = &GameObject::Create("Coins", &menuObject.transform()).AddComponent<Text>();
    menu->mainMenuUi.coinsText = coinsText;

    GameObject& go = GameObject::Create("DailyRewards");
    go.SetActive(false);  // authored: the references are in place when it wakes
    go.AddComponent<RectTransform>();
    canvas = &go.AddComponent<Canvas>();
    LocalDailyRewards* service = nullptr;
    if (serviceFirst) service = &go.AddComponent<LocalDailyRewards>();
    panel = &go.AddComponent<DailyRewardsInterface>();
    if (!serviceFirst) service = &go.AddComponent<LocalDailyRewards>();
    service->rewards = rewards ? std::move(*rewards) : SevenDays();
    // Rewards, day length and clock are all set while the object is inactive, so the service finds
    // them when it starts.
    service->dayLengthSeconds = kDay;
    service->clock = clock;
    rewardsService = service;

    Transform* parent = &go.transform();
    panel->canvas = canvas;
    panel->mainMenuManager = menu;
    for (int d = 1; d <= 7; ++d) {
      GameObject& tile = GameObject::Create("Day" + std::to_string(d), parent);
      tile.AddComponent<Button>();
      DailyRewardUI& ui = tile.AddComponent<DailyRewardUI>();
      // Alternates the setting so that both forms of label are covered: odd days show the unit
      // name next to the amount, even days leave it out.
      ui.showRewardName = d % 2 == 1;
      ui.textDay = &GameObject::Create("Day", &tile.transform()).AddComponent<Text>();
      ui.textReward = &GameObject::Create("Reward", &tile.transform()).AddComponent<Text>();
      ui.imageRewardBackground = &GameObject::Create("Background", &tile.transform()).AddComponent<Image>();
      ui.imageReward = &GameObject::Create("Picture", &tile.transform()).AddComponent<Image>();
      ui.spriteClaim = &claimSprite;
      ui.spriteUnclaimed = &unclaimedSprite;
      ui.spriteAvailableUnclaimed = &GameObject::Create("Marker", &tile.transform());
      panel->dailyRewardObjects.emplace_back(&tile);
    }
    GameObject& popup = GameObject::Create("RewardPopup", parent);
    popup.SetActive(false);
    panel->panelReward = &popup;
    panel->textReward = &GameObject::Create("Text", &popup.transform()).AddComponent<Text>();
    panel->imageReward = &GameObject::Create("Picture", &popup.transform()).AddComponent<Image>();
    panel->buttonCloseReward = &GameObject::Create("Close", &popup.transform()).AddComponent<Button>();
    panel->buttonClaim = &GameObject::Create("Claim", parent).AddComponent<Button>();
    panel->buttonCloseWindow = &GameObject::Create("CloseWindow", parent).AddComponent<Button>();
    panel->textTimeDue = &GameObject::Create("Due", parent).AddComponent<Text>();
    // Wakes service and panel with every reference assigned; the frame after it lets them start
    // and report.
    go.SetActive(true);
    engine.Step(kFrame);
  }

  std::vector<DailyReward> SevenDays() {
    std::vector<DailyReward> days;
    const std::pair<const char*, int> table[] = {{"Coins", 100}, {"GUN 1", 0}, {"Coins", 300}, {"GUN 3", 0},
                                                 {"Coins", 500}, {"Coins", 600}, {"GUN 5", 0}};
    for (auto [unit, amount] : table) {
      // The rewards keep raw pointers, so each sprite is allocated separately: growth of the
      // vector moves the owners, not the sprites.
      pictures.push_back(std::make_unique<Sprite>(unit));
      days.push_back(DailyReward{unit, amount, pictures.back().get()});
    }
    return days;
  }

  /// Claims the due day, as the player's tap on the claim button does.
  void Claim() {
    // A failed assertion leaves this helper but not the calling test.
    ASSERT_TRUE(panel->buttonClaim->Press());
    engine.Step(kFrame);
  }
  /// The next day comes due.
  void NextDay() {
    clock->Advance(kDay);
    // Moving the clock alone changes nothing on screen; the panel needs a frame to notice.
    engine.Step(kFrame);
  }
  void ClaimDaysUpTo(int day) {
    for (int d = 1; d <= day; ++d) {
      // Day 1 is due from the start, so the clock moves only between claims.
      if (d > 1) NextDay();
      Claim();
    }
  }

  // Days count from 1 and the list from 0; at() throws for a day outside it.
  DailyRewardUI& Tile(int day) { return *panel->dailyRewardsUI.at(static_cast<std::size_t>(day - 1)); }
  bool CanvasShown() const { return canvas->enabled(); }
  // Needs at least one scheduled notification, because back() on an empty list is undefined.
  const LocalNotification& LastNotification() const { return notifications->scheduled().back().notification; }

  // Shared with the service, so advancing it here moves the service's time as well.
  std::shared_ptr<SimulatedRewardClock> clock = std::make_shared<SimulatedRewardClock>();
  Sprite claimSprite{"claim"};
  Sprite unclaimedSprite{"unclaimed"};
  std::vector<std::unique_ptr<Sprite>> pictures;
  NotificationLog* notifications = nullptr;
  MainMenuManager* menu = nullptr;
  Text* coinsText = nullptr;
  Canvas* canvas = nullptr;
  DailyRewardsInterface* panel = nullptr;
  DailyRewardService* rewardsService = nullptr;
};

// The parameter decides whether the service or the panel is added first.
class CalendarStart : public DailyRewardsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CalendarStart, TheFirstDayIsDueAndTheCalendarOpens) {
  Build(GetParam());
  EXPECT_TRUE(CanvasShown());
  ASSERT_EQ(panel->dailyRewardsUI.size(), 7u);
  EXPECT_TRUE(panel->buttonClaim->gameObject().activeSelf());
  EXPECT_EQ(panel->textTimeDue->text(), "You can claim your reward!");
  EXPECT_TRUE(panel->readyToClaim);
  EXPECT_EQ(Tile(1).state, DailyRewardState::UNCLAIMED_AVAILABLE);
  EXPECT_TRUE(Tile(1).spriteAvailableUnclaimed->activeSelf());
  EXPECT_EQ(Tile(1).imageRewardBackground->sprite(), &claimSprite);
  EXPECT_TRUE(Tile(1).GetComponent<Button>()->interactable());
  for (int d = 2; d <= 7; ++d) {
    EXPECT_EQ(Tile(d).state, DailyRewardState::UNCLAIMED_UNAVAILABLE) << d;
    EXPECT_FALSE(Tile(d).spriteAvailableUnclaimed->activeSelf()) << d;
    EXPECT_EQ(Tile(d).imageRewardBackground->sprite(), &unclaimedSprite) << d;
    EXPECT_FALSE(Tile(d).GetComponent<Button>()->interactable()) << d;
  }
  EXPECT_GE(LayoutRebuilder::rebuildCount(), 1);
}

// Whichever of the two starts first, the tiles are there when the service reports.
INSTANTIATE_TEST_SUITE_P(ComponentOrder, CalendarStart, ::testing::Bool());

TEST_F(DailyRewardsTest, TilesShowTheDayAndTheReward) {
  Build();
  // Day 6 reads just "600" because even tiles hide the unit. The gun days show their name either
  // way, and day 2 and day 4 prove it.
  const char* texts[] = {"100 Coins", "GUN 1", "300 Coins", "GUN 3", "500 Coins", "600", "GUN 5"};
  for (int d = 1; d <= 7; ++d) {
    EXPECT_EQ(Tile(d).textDay->text(), "Day " + std::to_string(d));
    EXPECT_EQ(Tile(d).textReward->text(), texts[d - 1]) << d;
    EXPECT_EQ(Tile(d).imageReward->sprite(), pictures[static_cast<std::size_t>(d - 1)].get());
  }
}

TEST_F(DailyRewardsTest, ClaimingDayOnePaysItsCoinsAndAnnouncesTheNextGun) {
  Build();
  Claim();
  EXPECT_EQ(profile.coins, 100);
  EXPECT_EQ(coinsText->text(), "100");
  EXPECT_TRUE(panel->panelReward->activeSelf());
  EXPECT_EQ(panel->textReward->text(), "You got 100 Coins!");
  EXPECT_EQ(panel->imageReward->sprite(), pictures[0].get());
  ASSERT_EQ(notifications->scheduledCount(), 1);
  const LocalNotification& n = LastNotification();
  // Announces the reward of the following day, here day 2, not the one just claimed.
  EXPECT_EQ(n.title, "NEW GUN GUN 1 UNLOCKED ");
  EXPECT_EQ(n.message, "CLICK HERE TO CLAIM!");
  // A full real day, although the fixture's calendar day lasts 60 seconds: the delay does not
  // follow the configured length.
  EXPECT_EQ(n.delaySeconds, 24.0 * 60.0 * 60.0);
  EXPECT_EQ(n.smallIcon, "icon_bell");
  EXPECT_EQ(n.largeIcon, "app_icon");
  EXPECT_TRUE(n.sound);

  // The claim button goes; the due line counts down from the next frame on.
  EXPECT_FALSE(panel->buttonClaim->gameObject().activeSelf());
  EXPECT_FALSE(panel->readyToClaim);
  EXPECT_EQ(Tile(1).state, DailyRewardState::CLAIMED);
  EXPECT_EQ(panel->textTimeDue->text(), "Come back in 00:01:00 for your next reward");
  engine.RunFor(30.0);
  // Thirty of the sixty seconds have passed. Running frames is enough here, with no explicit
  // advance of the clock.
  EXPECT_EQ(panel->textTimeDue->text(), "Come back in 00:00:30 for your next reward");
}

TEST_F(DailyRewardsTest, ClaimingDayTwoUnlocksCatalogueWeaponOneAndPaysNoCoins) {
  Build();
  ClaimDaysUpTo(1);
  // Shows the weapon was locked beforehand, so the later check proves that the claim opened it.
  ASSERT_TRUE(WeaponAt(1).locked);
  NextDay();
  EXPECT_EQ(panel->textTimeDue->text(), "You can claim your reward!");
  EXPECT_TRUE(panel->buttonClaim->gameObject().activeSelf());
  Claim();
  EXPECT_FALSE(WeaponAt(1).locked);
  // Still the 100 from day 1.
  EXPECT_EQ(profile.coins, 100);
  EXPECT_EQ(panel->textReward->text(), "You got GUN 1!");
  EXPECT_EQ(LastNotification().title, "YOU GOT 300 COINS ");
}

TEST_F(DailyRewardsTest, ClaimingDayThreeAddsThreeHundredCoins) {
  Build();
  ClaimDaysUpTo(2);
  NextDay();
  Claim();
  // 100 from day 1 plus 300 from day 3; the weapon day between them adds nothing.
  EXPECT_EQ(profile.coins, 400);
  EXPECT_EQ(coinsText->text(), "400");
  EXPECT_EQ(panel->textReward->text(), "You got 300 Coins!");
}

TEST_F(DailyRewardsTest, WeaponDaysUnlockPositionsOneThreeAndFive) {
  Build();
  ClaimDaysUpTo(7);
  // Days 2, 4 and 7 carry GUN 1, GUN 3 and GUN 5, and the number in the name is the catalogue
  // position.
  for (int k : {1, 3, 5}) EXPECT_FALSE(WeaponAt(k).locked) << k;
  for (int k : {2, 4}) EXPECT_TRUE(WeaponAt(k).locked) << k;
  EXPECT_EQ(profile.coins, 100 + 300 + 500 + 600);
  // The series starts again at day 1, so that is what the last day announces.
  EXPECT_EQ(LastNotification().title, "YOU GOT 100 COINS ");
  NextDay();
  EXPECT_EQ(Tile(1).state, DailyRewardState::UNCLAIMED_AVAILABLE);
  // Starting over reopens day 1 alone; the other tiles keep their claimed look from the finished
  // round.
  for (int d = 2; d <= 7; ++d) EXPECT_EQ(Tile(d).state, DailyRewardState::CLAIMED) << d;
}

TEST_F(DailyRewardsTest, NothingDueAndNoKeepOpenLeaveTheCalendarHidden) {
  // Saved before the build because the service reads its progress when it starts: day 1 is
  // claimed, and the next day is not due yet.
  PreferenceStore::SetInt(LocalDailyRewards::kSimulatedLastDayKey, 1);
  reward_preferences::SetInt64(LocalDailyRewards::kSimulatedLastClaimKey, SimulatedRewardClock::kEpochMilliseconds + 1000);
  Build();
  EXPECT_FALSE(CanvasShown());
  EXPECT_FALSE(panel->buttonClaim->gameObject().activeSelf());
  EXPECT_EQ(Tile(1).state, DailyRewardState::CLAIMED);
  EXPECT_EQ(Tile(2).state, DailyRewardState::UNCLAIMED_UNAVAILABLE);
  // Checks the opening words alone, leaving the exact remaining time open.
  EXPECT_NE(panel->textTimeDue->text().find("Come back in "), std::string::npos);
}

TEST_F(DailyRewardsTest, ClosingThePopUpKeepsTheCalendarOnlyWithKeepOpen) {
  for (bool keepOpen : {false, true}) {
    SCOPED_TRACE(keepOpen);
    // The first round saves a claim; without this the second would start with nothing due and its
    // claim would fail.
    PreferenceStore::DeleteAll();
    Build();
    rewardsService->keepOpen = keepOpen;
    Claim();
    ASSERT_TRUE(panel->buttonCloseReward->Press());
    EXPECT_FALSE(panel->panelReward->activeSelf());
    EXPECT_EQ(CanvasShown(), keepOpen);
    // Shows the canvas again when the pop-up hid it, since a button under a disabled canvas
    // refuses the press.
    canvas->SetEnabled(true);
    ASSERT_TRUE(panel->buttonCloseWindow->Press());
    EXPECT_FALSE(CanvasShown());
    Object::Destroy(&panel->gameObject());
    Object::Destroy(&menu->gameObject());
    // Destruction waits for the end of the frame, so this step removes the old calendar before the
    // next round builds another.
    engine.Step(kFrame);
  }
}

TEST_F(DailyRewardsTest, AServiceThatCannotStartLeavesTheCalendarHiddenAndIdle) {
  // The empty list is a real value here, so the standard seven days are not substituted.
  Build(true, std::vector<DailyReward>{});
  EXPECT_FALSE(CanvasShown());
  // The panel must not keep a refresh loop running for a service that never started.
  EXPECT_EQ(panel->runningCoroutineCount(), 0);
  EXPECT_TRUE(log.Contains(LogType::Error, "reward list is empty"));
}

}  // namespace
}  // namespace fieldops::test
