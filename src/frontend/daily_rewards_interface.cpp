/*
 * Links the daily-reward service to the calendar on screen. The service's start report builds the
 * tiles, draws them, decides whether the canvas opens and starts a per-frame loop, which counts
 * down to the next reward and redraws when the wait ends. For a claim, the button asks the
 * service, and the service's prize event opens the pop-up, schedules the next notification and
 * grants the weapon or coins. Tiles must be built before they are drawn, and readyToClaim, taken
 * from the tiles, keeps the countdown quiet while a reward waits.
 */
#include "frontend/daily_rewards_interface.h"

#include <cstddef>
#include <string>

#include "core/global_game_data_asset.h"
#include "core/global_game_manager.h"
#include "core/weapon_data_asset.h"
#include "engine/debug.h"
#include "engine/widgets/layout_rebuilder.h"
#include "engine/widgets/rect_transform.h"
#include "frontend/screen_helpers.h"
#include "kits/notifications/notification_service.h"

namespace fieldops {

namespace {

/// The days whose reward is a weapon, and the catalogue position each unlocks.
struct WeaponDay {
  int day;
  // Counted from 0, unlike the day: the pair {4, 3} makes day 4 unlock the fourth catalogue entry.
  std::size_t weaponPosition;
};
constexpr WeaponDay kWeaponDays[] = {{2, 1}, {4, 3}, {7, 5}};

}  // namespace

void DailyRewardsInterface::Awake() {
  ShowCanvas(false);
  // OnEnable and OnDisable reach the service through this reference; while it is null they attach
  // and detach nothing.
  dailyRewards = GetComponent<DailyRewardService>();
}

void DailyRewardsInterface::OnEnable() {
  if (DailyRewardService* service = dailyRewards.get()) {
    service->onClaimPrize.AddListener(this, &DailyRewardsInterface::OnClaimPrize);
    service->onInitialize.AddListener(this, &DailyRewardsInterface::OnInitialize);
  }
}

void DailyRewardsInterface::OnDisable() {
  if (DailyRewardService* service = dailyRewards.get()) {
    service->onClaimPrize.RemoveListener(this, &DailyRewardsInterface::OnClaimPrize);
    service->onInitialize.RemoveListener(this, &DailyRewardsInterface::OnInitialize);
  }
}

void DailyRewardsInterface::Start() {
  InitializeDailyRewardsUI();
  if (Button* button = buttonClaim.get()) button->onClick.AddListener(this, [this] { Claim(); });
  if (Button* button = buttonCloseReward.get()) button->onClick.AddListener(this, [this] { CloseReward(); });
  if (Button* button = buttonCloseWindow.get()) {
    button->onClick.AddListener(this, [this] { ShowCanvas(false); });
  }
}

void DailyRewardsInterface::ShowCanvas(bool shown) {
  if (Canvas* c = canvas.get()) c->SetEnabled(shown);
}

void DailyRewardsInterface::InitializeDailyRewardsUI() {
  // The service may start (and report) before this panel's own first frame: whichever comes
  // first builds the tiles.
  if (tilesBuilt_) return;
  DailyRewardService* service = dailyRewards.get();
  if (service == nullptr) return;
  // Set only once a service is found, so a call that came too early leaves the building to a later
  // one.
  tilesBuilt_ = true;
  const int days = static_cast<int>(service->rewards.size());
  for (int d = 1; d <= days; ++d) {
    const std::size_t index = static_cast<std::size_t>(d) - 1;
    // Day 1 takes element 0. A list that is too short, an empty reference or an object without a
    // DailyRewardUI costs only that day its tile; the loop goes on with the others.
    GameObject* tile = index < dailyRewardObjects.size() ? dailyRewardObjects[index].get() : nullptr;
    DailyRewardUI* ui = tile != nullptr ? tile->GetComponent<DailyRewardUI>() : nullptr;
    if (ui == nullptr) {
      Debug::LogError("DailyRewardsInterface: no tile for day " + std::to_string(d));
      continue;
    }
    ui->day = d;
    ui->reward = *service->GetReward(d);
    ui->Initialize();
    dailyRewardsUI.emplace_back(ui);
  }
}

void DailyRewardsInterface::UpdateUI() {
  DailyRewardService* service = dailyRewards.get();
  if (service == nullptr) return;
  // Must come before the two day numbers are read, so that the tiles show whatever this check
  // changes.
  service->CheckRewards();
  const int available = service->availableReward();
  const int last = service->lastReward();

  bool anyAvailable = false;
  for (const Ref<DailyRewardUI>& tileRef : dailyRewardsUI) {
    DailyRewardUI* tile = tileRef.get();
    if (tile == nullptr) continue;
    // Tested before the claimed range, so the claimable day wins if it lies inside it. With
    // available 3 and last 2, tiles 1 and 2 are claimed, 3 is claimable and 4 onwards still wait;
    // an available day of 0 matches no tile, as days start at 1.
    if (tile->day == available) {
      tile->state = DailyRewardState::UNCLAIMED_AVAILABLE;
      anyAvailable = true;
    } else if (tile->day <= last) {
      tile->state = DailyRewardState::CLAIMED;
    } else {
      tile->state = DailyRewardState::UNCLAIMED_UNAVAILABLE;
    }
    tile->Refresh();
  }

  screen::SetShown(buttonClaim, anyAvailable);
  if (anyAvailable) {
    SnapToReward();
    screen::SetText(textTimeDue, "You can claim your reward!");
  }
  // While this is true CheckTimeDifference returns at once, which keeps the claim message from
  // being overwritten by the countdown.
  readyToClaim = anyAvailable;
}

void DailyRewardsInterface::SnapToReward() {
  RectTransform* root = nullptr;
  if (Canvas* c = canvas.get()) root = c->GetComponent<RectTransform>();
  // The canvas's own rectangle is preferred; this component's is the fallback when the canvas or
  // its RectTransform is absent.
  if (root == nullptr) root = GetComponent<RectTransform>();
  if (root != nullptr) LayoutRebuilder::ForceRebuildLayoutImmediate(*root);
}

void DailyRewardsInterface::CheckTimeDifference() {
  DailyRewardService* service = dailyRewards.get();
  if (readyToClaim || service == nullptr) return;
  const double left = service->GetTimeDifference();
  if (left <= 0.0) {
    readyToClaim = true;
    // UpdateUI sets readyToClaim again from the tiles. If none is claimable yet, the flag drops
    // back to false and the next frame's call tries again.
    UpdateUI();
    SnapToReward();
  } else {
    screen::SetText(textTimeDue,
                    "Come back in " + DailyRewardService::GetFormattedTime(left) + " for your next reward");
  }
}

void DailyRewardsInterface::OnInitialize(bool error, std::string_view errorMessage) {
  (void)errorMessage;  // the service has logged it; the calendar just stays hidden
  if (error) return;
  DailyRewardService* service = dailyRewards.get();
  if (service == nullptr) return;
  InitializeDailyRewardsUI();
  UpdateUI();
  ShowCanvas(service->availableReward() > 0 || service->keepOpen);
  SnapToReward();
  CheckTimeDifference();
  // Reached only after a report without error, so a failed start leaves this panel's clock and due
  // line at rest.
  StartCoroutine(TickTime());
}

// Waits a frame before its first pass because OnInitialize has just checked the time itself. In
// each pass the service's clock moves first, so the due line is worked out from the updated time.
Routine DailyRewardsInterface::TickTime() {
  for (;;) {
    co_await NextFrame{};
    if (DailyRewardService* service = dailyRewards.get()) service->TickTime();
    CheckTimeDifference();
  }
}

void DailyRewardsInterface::Claim() {
  if (DailyRewardService* service = dailyRewards.get()) service->ClaimPrize();
  readyToClaim = false;
  // Works the flag out again from the service; without a service it returns early and readyToClaim
  // stays false.
  UpdateUI();
}

void DailyRewardsInterface::CloseReward() {
  screen::SetShown(panelReward, false);
  DailyRewardService* service = dailyRewards.get();
  ShowCanvas(service != nullptr && service->keepOpen);
}

void DailyRewardsInterface::OnClaimPrize(int day) {
  DailyRewardService* service = dailyRewards.get();
  // Looked up before anything is shown or given: a day that is not found opens no pop-up,
  // schedules nothing and grants nothing.
  const DailyReward* reward = service != nullptr ? service->GetReward(day) : nullptr;
  if (reward == nullptr) {
    Debug::LogError("DailyRewardsInterface: day " + std::to_string(day) + " is not in the reward list");
    return;
  }
  screen::SetShown(panelReward, true);
  if (Image* image = imageReward.get()) image->SetSprite(reward->sprite.get());

  ScheduleNextRewardNotification(day);
  ApplyReward(day, *reward);

  if (reward->amount < 1) {
    screen::SetText(textReward, "You got " + reward->unit + "!");
  } else {
    screen::SetText(textReward, "You got " + std::to_string(reward->amount) + " " + reward->unit + "!");
  }
}

void DailyRewardsInterface::ScheduleNextRewardNotification(int day) {
  DailyRewardService* service = dailyRewards.get();
  NotificationService* notifications = NotificationService::Instance();
  if (service == nullptr || notifications == nullptr) return;
  // After the last day the series starts again at day 1, so that is the reward to announce.
  const DailyReward* next = service->GetReward(service->DayAfter(day));
  if (next == nullptr) return;

  LocalNotification notification;
  // An amount below 1 marks a weapon, named by its unit. Otherwise the amount is announced as
  // coins and the unit is not used: 50 gives "YOU GOT 50 COINS ".
  notification.title = next->amount < 1 ? "NEW GUN " + next->unit + " UNLOCKED "
                                        : "YOU GOT " + std::to_string(next->amount) + " COINS ";
  notification.message = "CLICK HERE TO CLAIM!";
  notification.delaySeconds = kNotificationDelaySeconds;
  notification.smallIconColor = Color::white();
  notification.smallIcon = "icon_bell";
  notification.largeIcon = "app_icon";
  notification.sound = true;
  notifications->Schedule(notification);
}

void DailyRewardsInterface::ApplyReward(int day, const DailyReward& reward) {
  GlobalGameManager* manager = GlobalGameManager::instance.get();
  for (const WeaponDay& weaponDay : kWeaponDays) {
    if (weaponDay.day != day) continue;
    // A weapon day gives the weapon and no coins, whatever its amount.
    WeaponDataAsset* weapons = manager != nullptr ? manager->weaponData.get() : nullptr;
    // No manager, no catalogue, a position past the end and an empty entry all end the same way:
    // an error is logged and no coins are given instead. The size test has to precede the
    // indexing.
    if (weapons == nullptr || weaponDay.weaponPosition >= weapons->weapons.size() ||
        !weapons->weapons[weaponDay.weaponPosition]) {
      Debug::LogError("DailyRewardsInterface: no catalogue weapon at position " +
                      std::to_string(weaponDay.weaponPosition) + " for day " + std::to_string(day));
      return;
    }
    weapons->weapons[weaponDay.weaponPosition]->locked = false;
    return;
  }
  // Only days outside the weapon table get here; day 3 with an amount of 50 adds 50 coins.
  GlobalGameDataAsset* profile = manager != nullptr ? manager->globalData.get() : nullptr;
  if (profile == nullptr) return;
  profile->AddToCoins(reward.amount);
  // Comes after the coins are added, so that the menu's text can pick up the new total.
  if (MainMenuManager* menu = mainMenuManager.get()) menu->RefreshCoins();
}

}  // namespace fieldops
