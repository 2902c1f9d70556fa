// The double-coins reward of the end screens: a rewarded video pays the mission's coins once more.
//
// Only a video asked for by the double-coins button pays, once: the mission also shows rewarded
// videos for extra time, and the completion notification does not say which video ended.

#include "core/global_game_manager.h"
#include "core/global_game_data_asset.h"
#include "mission/counter_terrorist_game_manager.h"
#include "services/ads_helper.h"
#include "util/screen_objects.h"

namespace fieldops {

void CounterTerroristGameManager::DoubleCoinsButton() {
  if (!doubleCoinsVideo_.Show()) return;
  for (const Ref<Button>& button : gameplayUI.doubleCoinsButton) {
    if (Button* b = button.get()) b->SetInteractable(false);
  }
}

void CounterTerroristGameManager::OnRewardedVideoCompleted() {
  if (doubleCoinsVideo_.TakeCompletion()) DoubleCoins();
}

void CounterTerroristGameManager::DoubleCoins() {
  for (const Ref<Text>& text : gameplayUI.totalCoinsTexts) screen::SetNumber(text, 2 * coinsEarned);
  if (GlobalGameDataAsset* profile = GlobalGameManager::Profile()) profile->AddToCoins(coinsEarned);
}

}  // namespace fieldops
