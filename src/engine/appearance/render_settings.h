#pragma once
// RenderSettings: the look of the scene as a whole. The mission sets the section's sky here.
// The setting is global and stays across scene loads until someone sets another (the sky is
// held by Ref, so a destroyed material reads as no sky).

#include "engine/appearance/material.h"

namespace fieldops {

class RenderSettings {
 public:
  static Material* skybox() { return skybox_.get(); }
  static void SetSkybox(Material* material) { skybox_ = material; }

 private:
  static inline Ref<Material> skybox_;
};

}  // namespace fieldops
