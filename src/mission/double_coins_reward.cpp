// The double-coins reward of the end screens: a rewarded video pays the mission's coins once more.
//
// Only a video asked for by the double-coins button pays, once: the mission also shows rewarded
// videos for extra time, and the completion notification does not say which video ended.

#include "core/global_game_data_asset.h"
#include "core/global_strings_container.h"
#include "kits/ads/ad_service.h"
#include "mission/counter_terrorist_game_manager.h"
#include "mission/mission_texts.h"

namespace fieldops {

void CounterTerroristGameManager::DoubleCoinsButton() {
  AdService* ads = AdService::Instance();
  if (ads == nullptr || !ads->IsRewardedVideoAvailable(GlobalStringsContainer::REWARDEDVIDEOINDEX)) {
    return;
  }
  doubleCoinsVideoRequested_ = true;
  ads->ShowRewardedVideo(GlobalStringsContainer::REWARDEDVIDEOINDEX);
  ads->LoadRewardedVideo(GlobalStringsContainer::REWARDEDVIDEOINDEX);
  for (const Ref<Button>& button : gameplayUI.doubleCoinsButton) {
    if (Button* b = button.get()) b->SetInteractable(false);
  }
}

void CounterTerroristGameManager::OnRewardedVideoCompleted() {
  if (!doubleCoinsVideoRequested_) return;
  doubleCoinsVideoRequested_ = false;
  DoubleCoins();
}

void CounterTerroristGameManager::DoubleCoins() {
  for (const Ref<Text>& text : gameplayUI.totalCoinsTexts) mission_texts::WriteNumber(text, 2 * coinsEarned);
  if (GlobalGameDataAsset* profile = MissionProfile()) profile->AddToCoins(coinsEarned);
}

}  // namespace fieldops
