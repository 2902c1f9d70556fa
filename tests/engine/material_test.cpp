/*
 * Checks that a material keeps its textures in slots found by name, and that neither a material
 * nor the global skybox hands out an object that has been destroyed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/appearance/material.h"
#include "engine/appearance/render_settings.h"

namespace fieldops {
namespace {

TEST(MaterialTest, NamedTextureSlotsAreSharedByEveryUser) {
  Material body("EnemyBody");
  Texture desert("Desert");
  Texture jungle("Jungle");
  body.SetMainTexture(&desert);
  body.SetTexture("_EmissionMap", &desert);
  EXPECT_EQ(body.GetTexture(Material::kMainTexture), &desert);
  body.SetTexture("_MainTex", &jungle);  // the same slot: replaced, not added
  EXPECT_EQ(body.mainTexture(), &jungle);
  EXPECT_EQ(body.GetTexture("_EmissionMap"), &desert);
  EXPECT_EQ(body.textures().size(), 2u);
  EXPECT_EQ(body.GetTexture("_Missing"), nullptr);
  // A missing texture reads as null, a missing colour as white.
  EXPECT_EQ(body.GetColor("_Missing"), Color::white());
}

TEST(MaterialTest, DestroyedTexturesAndSkiesReadAsNone) {
  auto sky = std::make_unique<Material>("DesertSky");
  auto picture = std::make_unique<Texture>("Clouds");
  sky->SetMainTexture(picture.get());
  RenderSettings::SetSkybox(sky.get());
  EXPECT_EQ(RenderSettings::skybox(), sky.get());
  // The material still refers to the texture when it dies and must read the slot as empty, not as
  // a dangling pointer. The sky below goes the same way.
  picture.reset();
  EXPECT_EQ(sky->mainTexture(), nullptr);
  EXPECT_FALSE(sky->HasTexture("_MainTex"));
  sky.reset();
  EXPECT_EQ(RenderSettings::skybox(), nullptr);
}

}  // namespace
}  // namespace fieldops
