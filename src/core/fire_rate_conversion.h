#pragma once
// The weapon file's fire rates are shots per second, which upgrades raise toward their cap.
// Files written before held them as the seconds between shots the content then wrote, with no
// fire-rate steps (or, in files of the reference writer, steps that would have slowed the gun).
// Such a file is told apart by its weapon list's `_version` and converted once, on load.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/codec/save_records.h"

namespace fieldops {

/// The weapon list's `_version` in files whose fire rates are shots per second. A list written
/// by the reference runtime counts its changes there, which a list of a dozen weapons never
/// takes this far; the game's own files held 0 before.
inline constexpr std::int32_t kShotsPerSecondListVersion = 1'000'001;

/// Turns the fire rate of every gun in `saved` from seconds between shots into shots per second,
/// so that it fires exactly as before, and gives it the fire-rate cap and upgrade steps of the
/// authored weapon of its slot. Without an authored weapon there, or when its cap lies below the
/// converted rate, the rate is its own cap and takes no steps (-1: neither raised nor charged).
/// Grenade packs and guns without a rate above 0 are left as they are.
void ConvertFireRatesToShotsPerSecond(std::vector<Weapon>& saved,
                                      std::span<const std::shared_ptr<Weapon>> authored);

}  // namespace fieldops
