#pragma once
// DailyRewardsInterface: the daily-reward calendar of the main menu. The daily-reward service on
// the same object decides which day can be claimed and when the next one is due; this panel
// shows that on the day tiles and does the game's side of a claim: days 2, 4 and 7 unlock the
// catalogue weapons at positions 1, 3 and 5, every other day adds its amount to the coins. Every
// claim schedules a notification, one day later, that announces the next day's reward.
//
// The calendar stays hidden until the service reports that it has started, and then opens by
// itself when a reward is due (always, with the service's keep-open flag).

#include <string_view>
#include <vector>

#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/image.h"
#include "engine/objects/object.h"
#include "engine/time/routine.h"
#include "engine/widgets/text.h"
#include "frontend/daily_reward_ui.h"
#include "frontend/main_menu_manager.h"
#include "kits/rewards/daily_reward_service.h"

namespace fieldops {

class DailyRewardsInterface final : public Component {
 public:
  /// Seconds from a claim until the notification announcing the next reward.
  static constexpr double kNotificationDelaySeconds = 24.0 * 60.0 * 60.0;

  /// The whole calendar; hidden when the component is created.
  Ref<Canvas> canvas;
  /// Whose coin text is refreshed after a coin reward.
  Ref<MainMenuManager> mainMenuManager;
  /// The day tiles, tile d - 1 for day d, each carrying a DailyRewardUI.
  std::vector<Ref<GameObject>> dailyRewardObjects;
  /// The pop-up shown after a claim, with its text, picture and close button.
  Ref<GameObject> panelReward;
  Ref<Text> textReward;
  Ref<Button> buttonCloseReward;
  Ref<Image> imageReward;
  /// Claims the available reward.
  Ref<Button> buttonClaim;
  /// Closes the calendar.
  Ref<Button> buttonCloseWindow;
  /// The due-time line.
  Ref<Text> textTimeDue;
  /// A reward can be claimed now.
  bool readyToClaim = false;
  /// The tiles, in day order.
  std::vector<Ref<DailyRewardUI>> dailyRewardsUI;
  /// The daily-reward service, found on the same object when the component is created.
  Ref<DailyRewardService> dailyRewards;

  /// Redraws every tile from the service's day numbers, and the claim button and due line.
  void UpdateUI();
  /// While nothing is claimable: the due line counts down, and the calendar is redrawn once the
  /// wait is over.
  void CheckTimeDifference();
  /// Forces the calendar's layout to be rebuilt at once.
  void SnapToReward();
  /// The service's prize-claimed notification: the game's side of the claim.
  void OnClaimPrize(int day);
  /// The service's initialised notification.
  void OnInitialize(bool error, std::string_view errorMessage);
  /// Builds the tiles from the service's reward list; only the first call builds.
  void InitializeDailyRewardsUI();
  /// Every frame until the scene ends: the service's clock, then the due line.
  Routine TickTime();

  DailyRewardsInterface() = default;
  DailyRewardsInterface(const DailyRewardsInterface& other) = default;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void ShowCanvas(bool shown);
  void Claim();
  void CloseReward();
  void ApplyReward(int day, const DailyReward& reward);
  void ScheduleNextRewardNotification(int day);

  bool tilesBuilt_ = false;
};

}  // namespace fieldops
