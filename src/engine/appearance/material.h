#pragma once
// Material: named texture slots ("_MainTex", "_EmissionMap", ...) and colours. An asset that
// every renderer using it shares, so changing a slot changes the look of everything that uses
// the material at once (the enemy skin changer relies on it).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/math.h"
#include "engine/objects/object.h"
#include "engine/appearance/texture.h"

namespace fieldops {

class Material final : public Object {
 public:
  static constexpr std::string_view kMainTexture = "_MainTex";
  static constexpr std::string_view kMainColor = "_Color";

  explicit Material(std::string_view name = "Material") : Object(name) {}

  /// Puts `texture` (null to clear) into the named slot, creating the slot on first use.
  void SetTexture(std::string_view slot, Texture* texture);
  /// The texture in the slot; null when the slot is empty, unknown, or its texture is destroyed.
  Texture* GetTexture(std::string_view slot) const;
  bool HasTexture(std::string_view slot) const;

  Texture* mainTexture() const { return GetTexture(kMainTexture); }
  void SetMainTexture(Texture* texture) { SetTexture(kMainTexture, texture); }

  void SetColor(std::string_view slot, Color color);
  /// The colour in the slot; white when unknown.
  Color GetColor(std::string_view slot) const;
  Color color() const { return GetColor(kMainColor); }
  void SetColor(Color color) { SetColor(kMainColor, color); }

  /// The slots set so far, in the order they were first set.
  const std::vector<std::pair<std::string, Ref<Texture>>>& textures() const { return textures_; }

 private:
  std::vector<std::pair<std::string, Ref<Texture>>> textures_;
  std::vector<std::pair<std::string, Color>> colors_;
};

}  // namespace fieldops
