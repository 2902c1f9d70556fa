// One save-and-load round of the game's three save files, in memory: the profile (settings and
// three Int32 messages), a level list of 40 sections and a weapon list of 12 weapons.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/codec/save_record_codec.h"

namespace fieldops {
namespace {

// The default values stand for the profile part of the save; the two lists start empty and are
// filled by MakeSaveData.
struct SaveData {
  SettingsValues settings{true, 0.8f, 1.75f, 0.5f};
  std::int32_t coins = 12345;
  std::int32_t grenades = 10;
  std::int32_t section = 3;
  std::vector<LevelDetails> levels;
  std::vector<Weapon> weapons;
};

SaveData MakeSaveData() {
  static const char* const kSections[] = {"ICE MAZE", "DESERT STORM", "OLD TOWN", "HARBOR", "JUNGLE"};
  SaveData data;
  for (int s = 0; s < 40; ++s) {
    LevelDetails level;
    // Five names serve 40 sections by adding a round number: s = 7 gives index 2 and 7 / 5 + 1 =
    // 2, so "OLD TOWN 2".
    level.sectionName = std::string(kSections[s % 5]) + " " + std::to_string(s / 5 + 1);
    level.levelID = s;
    level.sectionNum = s;
    level.totalUnlockedLevels = s < 3 ? 4 : 0;
    level.xpLevelRequired = 5 * s;
    data.levels.push_back(level);
  }
  for (int w = 0; w < 12; ++w) {
    Weapon weapon;
    weapon.weaponID = w + 2;
    weapon.weaponName = "WEAPON " + std::to_string(w);
    // Every third weapon gets the short fixed text and the others a longer, numbered one, so the
    // strings differ in length.
    weapon.weaponDetails = w % 3 == 0 ? "Reliable sidearm." : "A weapon of the catalogue, number " + std::to_string(w) + ".";
    weapon.locked = w > 0;
    weapon.isGrenade = w == 11;
    WeaponUpgradeSettings upgrade;
    upgrade.ammo = 30;
    upgrade.damage = 20.0f + static_cast<float>(w);
    upgrade.maxFireRate = 10;
    upgrade.price = 1000 * w;
    weapon.weaponUpgradeSettings = upgrade;
    data.weapons.push_back(weapon);
  }
  return data;
}

void BM_SaveLoadRound(benchmark::State& state) {
  const SaveData data = MakeSaveData();
  std::vector<std::uint8_t> profile;
  std::vector<std::uint8_t> levels;
  std::vector<std::uint8_t> weapons;
  for (auto _ : state) {
    // Clearing empties the buffers but keeps their memory, so later rounds write into space that
    // is already there.
    profile.clear();
    levels.clear();
    weapons.clear();
    SaveRecordCodec::Serialize(levels, data.levels);
    SaveRecordCodec::Serialize(profile, data.settings);
    SaveRecordCodec::Serialize(profile, data.coins);
    SaveRecordCodec::Serialize(profile, data.grenades);
    SaveRecordCodec::Serialize(profile, data.section);
    SaveRecordCodec::Serialize(weapons, data.weapons);

    // Each read moves the position on, so it goes back to 0 for every new buffer. The four profile
    // reads share one position and must follow the order of the writes above: settings, coins,
    // grenades, section.
    std::size_t position = 0;
    LevelList loadedLevels = SaveRecordCodec::Deserialize<LevelList>(levels, position);
    position = 0;
    SettingsValues settings = SaveRecordCodec::Deserialize<SettingsValues>(profile, position);
    std::int32_t coins = SaveRecordCodec::Deserialize<std::int32_t>(profile, position);
    std::int32_t grenades = SaveRecordCodec::Deserialize<std::int32_t>(profile, position);
    std::int32_t section = SaveRecordCodec::Deserialize<std::int32_t>(profile, position);
    position = 0;
    WeaponList loadedWeapons = SaveRecordCodec::Deserialize<WeaponList>(weapons, position);

    // Without these uses the compiler could drop the loads, as nothing else reads their results.
    benchmark::DoNotOptimize(loadedLevels);
    benchmark::DoNotOptimize(settings);
    benchmark::DoNotOptimize(coins);
    benchmark::DoNotOptimize(grenades);
    benchmark::DoNotOptimize(section);
    benchmark::DoNotOptimize(loadedWeapons);
  }
  // The buffers are cleared at the start of a round, not at its end, so they still hold the last
  // round's bytes here.
  state.counters["bytes"] = static_cast<double>(profile.size() + levels.size() + weapons.size());
}
BENCHMARK(BM_SaveLoadRound);

}  // namespace
}  // namespace fieldops
