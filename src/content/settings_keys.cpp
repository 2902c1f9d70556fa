/*
 * Turns a JSON object into one of the kit's settings structs by walking a constexpr table whose
 * rows pair a key with a pointer to member and a range. Both public readers choose a table and
 * pass it to the Read template, which refuses unlisted keys first and then fetches and stores
 * values in table order. The weapon reader also shortens its table for catalogue weapons and fills
 * in one value that depends on another.
 */
#include "content/settings_keys.h"

#include <span>
#include <vector>

namespace fieldops {

namespace {

// One member of a settings struct S as a file names it.
template <class S>
struct SettingKey {
  std::string_view key;
  // The builders below set exactly one of the three member pointers, and Read picks the typed
  // getter by whichever is not null.
  int S::*integer = nullptr;
  float S::*real = nullptr;
  bool S::*flag = nullptr;
  // Limits of integer keys are kept as floats too and cast back in Read; the largest here,
  // 1000000, is well inside the range a float holds exactly.
  float min = 0.0f;
  float max = 0.0f;
  /// Must be given (where it may be given at all).
  bool required = false;
};

template <class S>
constexpr SettingKey<S> IntKey(std::string_view key, int S::*m, int min, int max, bool required = false) {
  return {key, m, nullptr, nullptr, static_cast<float>(min), static_cast<float>(max), required};
}
template <class S>
constexpr SettingKey<S> FloatKey(std::string_view key, float S::*m, float min, float max, bool required = false) {
  return {key, nullptr, m, nullptr, min, max, required};
}
template <class S>
constexpr SettingKey<S> BoolKey(std::string_view key, bool S::*m) {
  return {key, nullptr, nullptr, m, 0.0f, 0.0f, false};
}

using W = WeaponSettings;
// The first four are the combat values, which the catalogue's upgrade record carries for the
// weapons it sells.
constexpr std::size_t kCombatKeys = 4;
// Row order matters: the catalogue case drops the first kCombatKeys rows by position, so a combat
// key added or moved here needs that count kept in step.
constexpr SettingKey<W> kWeaponKeys[] = {
    IntKey("damage", &W::damage, 0, 100000, true),
    IntKey("force", &W::force, 0, 100000, true),
    FloatKey("range", &W::range, 0.1f, 10000.0f, true),
    FloatKey("secondsBetweenShots", &W::secondsBetweenShots, 0.01f, 60.0f, true),
    IntKey("pellets", &W::pellets, 1, 64),
    FloatKey("spread", &W::spread, 0.0f, 45.0f),
    BoolKey("semiAuto", &W::semiAuto),
    BoolKey("canZoom", &W::canZoom),
    IntKey("ammo", &W::ammo, 0, 1000000),
    IntKey("bulletsPerMag", &W::bulletsPerMag, 1, 100000),
    IntKey("bulletsToReload", &W::bulletsToReload, 1, 100000),
    FloatKey("reloadTime", &W::reloadTime, 0.0f, 60.0f),
    FloatKey("blastRadius", &W::blastRadius, 0.1f, 100.0f),
    FloatKey("projectileSpeed", &W::projectileSpeed, 0.1f, 1000.0f),
    FloatKey("throwUpSpeed", &W::throwUpSpeed, 0.0f, 1000.0f),
    FloatKey("fuseTime", &W::fuseTime, 0.0f, 60.0f),
    BoolKey("explodeOnImpact", &W::explodeOnImpact),
};

using A = CharacterAISettings;
constexpr SettingKey<A> kCharacterAIKeys[] = {
    FloatKey("walkSpeed", &A::walkSpeed, 0.0f, 100.0f, true),
    FloatKey("turnSpeed", &A::turnSpeed, 1.0f, 10000.0f),
    FloatKey("attackRange", &A::attackRange, 1.0f, 1000.0f, true),
    FloatKey("stopDistance", &A::stopDistance, 0.0f, 1000.0f),
    FloatKey("followDistance", &A::followDistance, 0.5f, 100.0f),
    FloatKey("secondsBetweenShots", &A::secondsBetweenShots, 0.01f, 60.0f, true),
    FloatKey("reactionTime", &A::reactionTime, 0.0f, 60.0f, true),
    FloatKey("damage", &A::damage, 0.0f, 100000.0f, true),
    FloatKey("force", &A::force, 0.0f, 10000.0f),
    FloatKey("spread", &A::spread, 0.0f, 45.0f, true),
};

template <class S>
void Read(const JsonField& f, S& settings, std::span<const SettingKey<S>> keys,
          std::initializer_list<std::string_view> contentKeys) {
  // The allowed list is built from the table actually passed in, so with the shortened table a
  // catalogue weapon that gives "damage" is refused, not silently ignored.
  std::vector<std::string_view> allowed(contentKeys);
  for (const SettingKey<S>& k : keys) allowed.push_back(k.key);
  f.AllowOnly(allowed);
  for (const SettingKey<S>& k : keys) {
    const std::optional<JsonField> value = k.required ? std::optional<JsonField>(f[k.key]) : f.Optional(k.key);
    // An absent optional key leaves the member as the caller set it.
    if (!value) continue;
    if (k.integer != nullptr) {
      settings.*k.integer = value->Int(static_cast<int>(k.min), static_cast<int>(k.max));
    } else if (k.real != nullptr) {
      settings.*k.real = value->Float(k.min, k.max);
    } else {
      settings.*k.flag = value->Bool();
    }
  }
}

}  // namespace

void ReadWeaponSettings(const JsonField& f, WeaponSettings& settings, WeaponKeys keys,
                        std::initializer_list<std::string_view> contentKeys) {
  std::span<const SettingKey<W>> table(kWeaponKeys);
  // Skips damage, force, range and secondsBetweenShots, leaving the rows from pellets on, none of
  // which is required.
  if (keys == WeaponKeys::CatalogueCarried) table = table.subspan(kCombatKeys);
  // A magazine gun loads its whole magazine in one step unless the file says otherwise.
  const bool stepLoaded = f.Has("bulletsToReload");
  Read(f, settings, table, contentKeys);
  // Has to follow Read, when bulletsPerMag is final: a file giving bulletsPerMag 30 and no
  // bulletsToReload ends with 30 for both.
  if (!stepLoaded) settings.bulletsToReload = settings.bulletsPerMag;
}

void ReadCharacterAISettings(const JsonField& f, CharacterAISettings& settings,
                             std::initializer_list<std::string_view> contentKeys) {
  Read(f, settings, std::span<const SettingKey<A>>(kCharacterAIKeys), contentKeys);
}

}  // namespace fieldops
