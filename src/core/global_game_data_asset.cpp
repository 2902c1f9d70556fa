/*
 * Holds the player's settings, coins, grenades and selected section in memory and moves them to
 * and from the profile file. Loading hands the file's bytes to DeserializeSave, which walks them
 * with one position that each decoded message advances. Coin and grenade additions share one
 * saturating sum and change memory only, so they reach the file when SaveData runs.
 */
#include "core/global_game_data_asset.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>

#include "core/codec/save_record_codec.h"
#include "core/core_views.h"
#include "engine/debug.h"

namespace fieldops {

namespace {

static_assert(sizeof(int) == sizeof(std::int32_t), "saved ints are 32-bit integer messages");

// Coins and grenades have no game limit, but int does: an overflow would be undefined, and a
// wrap would turn a rich player into a debtor. Saturating keeps the balance's sign.
int SaturatingAdd(int a, int b) {
  // Widening one operand first makes the addition itself 64-bit; casting the finished int sum
  // would come too late.
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

}  // namespace

void GlobalGameDataAsset::LoadData() {
  file_.Load([this](std::span<const std::uint8_t> data) { DeserializeSave(data); });
}

void GlobalGameDataAsset::SaveData() {
  // The bytes are complete before the file is touched; without a result, nothing is written.
  if (const auto bytes = EncodeStore(*this)) file_.Save(*bytes);
}

void GlobalGameDataAsset::ClearData() {
  settingsValues.soundOn = true;
  settingsValues.soundVolume = 1.0f;
  settingsValues.sensitivityValue = 1.5f;
  settingsValues.strafeValue = 0.5f;
  coins = 0;
  grenades = 10;
  currentSelectedSection = 0;
}

void GlobalGameDataAsset::AddToCoins(int coinsToAdd) {
  coins = SaturatingAdd(coins, coinsToAdd);
  if (ICoinDisplay* display = FindObjectOfType<ICoinDisplay>()) display->RefreshCoins();
}

bool GlobalGameDataAsset::GrenadesFit(int count) const {
  // The first test also keeps the subtraction from overflowing on a negative count. For a count of
  // 10, a balance of 2147483637 still fits and 2147483638 does not.
  return count <= 0 || grenades <= std::numeric_limits<int>::max() - count;
}

void GlobalGameDataAsset::AddToGrenades(int grenadesToAdd) {
  grenades = SaturatingAdd(grenades, grenadesToAdd);
}

void GlobalGameDataAsset::SerializeSave(std::vector<std::uint8_t>& out) const {
  // The three integers carry no names, so their order alone tells them apart and must match
  // DeserializeSave.
  SaveRecordCodec::Serialize(out, settingsValues);
  SaveRecordCodec::Serialize(out, std::int32_t{coins});
  SaveRecordCodec::Serialize(out, std::int32_t{grenades});
  SaveRecordCodec::Serialize(out, std::int32_t{currentSelectedSection});
}

void GlobalGameDataAsset::DeserializeSave(std::span<const std::uint8_t> data) {
  std::size_t position = 0;
  // Decoded into a local, so a throw here leaves the live settings untouched and they can still
  // serve as fallbacks below.
  SettingsValues saved = SaveRecordCodec::Deserialize<SettingsValues>(data, position);
  // A setting that is not a number (NaN, infinity) would spread through every frame that reads
  // it: it keeps the value the store had.
  auto finite = [](float& value, float fallback, const char* name) {
    if (std::isfinite(value)) return;
    Debug::LogWarning(std::string(kFileName) + ": the setting " + name + " is not a finite number; " +
                      std::to_string(fallback) + " is used");
    value = fallback;
  };
  finite(saved.soundVolume, settingsValues.soundVolume, "soundVolume");
  finite(saved.sensitivityValue, settingsValues.sensitivityValue, "sensitivityValue");
  finite(saved.strafeValue, settingsValues.strafeValue, "strafeValue");
  settingsValues = saved;
  coins = SaveRecordCodec::Deserialize<std::int32_t>(data, position);
  grenades = SaveRecordCodec::Deserialize<std::int32_t>(data, position);
  currentSelectedSection = SaveRecordCodec::Deserialize<std::int32_t>(data, position);
  if (position < data.size()) {
    Debug::LogWarning(std::string(kFileName) + ": " + std::to_string(data.size() - position) +
                      " bytes after the fourth message ignored");
  }
}

}  // namespace fieldops
