#pragma once
// ChangeEnemyMaterials: the enemies' look. One component in the mission scene (not on the
// characters) sets the body texture of the material all enemies share: the chosen level's number
// picks the first look, and every new wave announced by the wave spawner moves on to the next,
// wrapping around. Leaving the scene puts the first texture back, so the shared material never
// keeps a mission's look.

#include <vector>

#include "engine/objects/component.h"
#include "engine/appearance/material.h"
#include "engine/objects/object.h"
#include "engine/appearance/texture.h"

namespace fieldops {

class ChangeEnemyMaterials : public Component {
 public:
  static constexpr std::string_view kMainTexture = "_MainTex";
  static constexpr std::string_view kEmissionMap = "_EmissionMap";

  /// The look in use.
  int currentAlbedoIndex = 0;
  /// Authored: the body material shared by every enemy character.
  Ref<Material> enemyMaterial;
  /// Authored, at least one: the available looks.
  std::vector<Ref<Texture>> materialAlbedos;
  /// The number of looks, kept on the first frame.
  int totalTextures = 0;

  /// Moves on to the next look (after the last, back to the first).
  void ChangeMaterial();

  ChangeEnemyMaterials() = default;
  ChangeEnemyMaterials(const ChangeEnemyMaterials&) = default;

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  void Apply(int index);
};

}  // namespace fieldops
