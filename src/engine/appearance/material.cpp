/*
 * Keeps textures and colours as name-value lists searched from the front; a setter overwrites the
 * slot of that name or appends one, so names stay unique.
 */
#include "engine/appearance/material.h"

namespace fieldops {

void Material::SetTexture(std::string_view slot, Texture* texture) {
  for (auto& t : textures_) {
    if (t.first == slot) {
      // Overwrites in place, even with null, so a cleared slot keeps its position in textures().
      t.second = texture;
      return;
    }
  }
  textures_.emplace_back(std::string(slot), Ref<Texture>(texture));
}

Texture* Material::GetTexture(std::string_view slot) const {
  for (const auto& t : textures_) {
    if (t.first == slot) return t.second.get();
  }
  return nullptr;
}

bool Material::HasTexture(std::string_view slot) const { return GetTexture(slot) != nullptr; }

void Material::SetColor(std::string_view slot, Color color) {
  for (auto& c : colors_) {
    if (c.first == slot) {
      c.second = color;
      return;
    }
  }
  colors_.emplace_back(std::string(slot), color);
}

Color Material::GetColor(std::string_view slot) const {
  for (const auto& c : colors_) {
    if (c.first == slot) return c.second;
  }
  return Color::white();
}

}  // namespace fieldops
