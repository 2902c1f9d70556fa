#pragma once
// DailyRewardUI: one day tile of the daily-reward calendar: the day, what it gives, and whether
// it is claimed, claimable now or still to come.

#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/image.h"
#include "engine/objects/object.h"
#include "engine/appearance/sprite.h"
#include "engine/widgets/text.h"
#include "kits/rewards/daily_reward.h"

namespace fieldops {

enum class DailyRewardState {
  /// Can be claimed now.
  UNCLAIMED_AVAILABLE = 0,
  /// Its day has not come yet.
  UNCLAIMED_UNAVAILABLE = 1,
  CLAIMED = 2,
};

class DailyRewardUI final : public Component {
 public:
  /// Authored: whether the tile shows the unit after the amount.
  bool showRewardName = false;
  /// "Day <n>".
  Ref<Text> textDay;
  Ref<Text> textReward;
  Ref<Image> imageRewardBackground;
  Ref<Image> imageReward;
  /// Background of a claimed tile and of the tile that can be claimed now.
  Ref<Sprite> spriteClaim;
  /// Background of a tile whose day has not come yet.
  Ref<Sprite> spriteUnclaimed;
  /// Marker shown only on the tile that can be claimed now.
  Ref<GameObject> spriteAvailableUnclaimed;
  /// The tile's day, from 1, and its reward.
  int day = 0;
  DailyReward reward;
  DailyRewardState state = DailyRewardState::UNCLAIMED_UNAVAILABLE;

  /// Fills the tile from `day` and `reward`.
  void Initialize();
  /// Draws the tile for its `state`; the button on the tile's object (if any) is enabled only
  /// while the tile can be claimed.
  void Refresh();

  DailyRewardUI() = default;
  DailyRewardUI(const DailyRewardUI& other) = default;
};

}  // namespace fieldops
