/*
 * Copies a tile's public fields onto its widgets in two separate steps: Initialize writes the day
 * and the reward, Refresh the parts that depend on the state. Nothing here watches the fields, so
 * a change shows only after the matching step is called.
 */
#include "frontend/daily_reward_ui.h"

#include <string>

#include "engine/widgets/button.h"
#include "frontend/screen_helpers.h"

namespace fieldops {

void DailyRewardUI::Initialize() {
  screen::SetText(textDay, "Day " + std::to_string(day));
  // A weapon day has no amount to show.
  if (reward.amount < 1) {
    screen::SetText(textReward, reward.unit);
  } else if (showRewardName) {
    screen::SetText(textReward, std::to_string(reward.amount) + " " + reward.unit);
  } else {
    screen::SetText(textReward, std::to_string(reward.amount));
  }
  if (Image* image = imageReward.get()) image->SetSprite(reward.sprite.get());
}

void DailyRewardUI::Refresh() {
  const bool available = state == DailyRewardState::UNCLAIMED_AVAILABLE;
  const bool claimed = state == DailyRewardState::CLAIMED;
  if (Image* background = imageRewardBackground.get()) {
    // Claimed and claimable tiles share this background; the marker below tells them apart.
    background->SetSprite(available || claimed ? spriteClaim.get() : spriteUnclaimed.get());
  }
  screen::SetShown(spriteAvailableUnclaimed, available);
  if (Button* button = GetComponent<Button>()) button->SetInteractable(available);
}

}  // namespace fieldops
