/*
 * Keeps one index into the list of looks and writes that look to the shared material. OnEnable
 * derives the index from the level and subscribes to the wave event, Start applies it, and each
 * completed wave steps it on. OnDisable unsubscribes and applies look 0.
 */
#include "mission/change_enemy_materials.h"

#include <string>

#include "core/game_events.h"
#include "core/global_game_manager.h"
#include "engine/debug.h"

namespace fieldops {

void ChangeEnemyMaterials::OnEnable() {
  const GlobalGameManager* game = GlobalGameManager::instance.get();
  const int level = game != nullptr && game->levelDetails ? game->levelDetails->levelNum : 0;
  // The double modulo below keeps negative levels in range too: with 3 looks, level 7 gives 1 and
  // level -1 gives 2.
  const int count = static_cast<int>(materialAlbedos.size());
  // Without looks there is nothing to pick; index 0 keeps the arithmetic defined.
  currentAlbedoIndex = count > 0 ? ((level % count) + count) % count : 0;
  Debug::Log("albedo index: " + std::to_string(currentAlbedoIndex));
  GameEvents::OnCurrentWaveCompleteEvent.Add(this, &ChangeEnemyMaterials::ChangeMaterial);
}

void ChangeEnemyMaterials::Start() {
  totalTextures = static_cast<int>(materialAlbedos.size());
  Apply(currentAlbedoIndex);
}

void ChangeEnemyMaterials::ChangeMaterial() {
  currentAlbedoIndex = currentAlbedoIndex < totalTextures - 1 ? currentAlbedoIndex + 1 : 0;
  Apply(currentAlbedoIndex);
}

void ChangeEnemyMaterials::OnDisable() {
  GameEvents::OnCurrentWaveCompleteEvent.Remove(this, &ChangeEnemyMaterials::ChangeMaterial);
  Apply(0);
}

void ChangeEnemyMaterials::Apply(int index) {
  Material* material = enemyMaterial.get();
  // An empty list or a missing material leaves the textures untouched, so callers need no check of
  // their own.
  if (material == nullptr || index < 0 || index >= static_cast<int>(materialAlbedos.size())) return;
  Texture* texture = materialAlbedos[static_cast<std::size_t>(index)].get();
  material->SetTexture(kMainTexture, texture);
  material->SetTexture(kEmissionMap, texture);
}

}  // namespace fieldops
