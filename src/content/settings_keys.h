#pragma once
// The data files' keys of the shooter kit's settings structs: one table per struct of key,
// member and range, through which a file's values go straight into the struct the kit uses. A
// key left out keeps the struct's own default; a value out of its range, of the wrong type, or
// a key the table does not know fails with a ContentError naming the file and the key.

#include <initializer_list>
#include <string_view>

#include "content/json_field.h"
#include "kits/shooter/character_ai.h"
#include "kits/shooter/weapon_behavior.h"

namespace fieldops {

/// Which of a weapon's keys a file may give.
enum class WeaponKeys : unsigned char {
  /// Every key; the combat values (damage, force, range, seconds between shots) are required.
  Own,
  /// A catalogue weapon: its combat values come from the catalogue's upgrade record, so the kit
  /// may not give them.
  CatalogueCarried,
};

/// Reads `f` into `settings`. `contentKeys` are further keys the caller reads itself.
void ReadWeaponSettings(const JsonField& f, WeaponSettings& settings, WeaponKeys keys,
                        std::initializer_list<std::string_view> contentKeys);
void ReadCharacterAISettings(const JsonField& f, CharacterAISettings& settings,
                             std::initializer_list<std::string_view> contentKeys);

}  // namespace fieldops
