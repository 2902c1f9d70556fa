/*
 * Checks that the component helpers act on the object that owns the component passed in. A lookup
 * returns what is already there, a plain add creates another, and the object-based helpers reach
 * the same instances as the component-based ones.
 */
#include "util/component_extensions.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/physics/rigidbody.h"
#include "util/scene_object_extensions.h"

namespace fieldops {
namespace {

TEST(ComponentExtensionsTest, AddAlwaysAddsGetOrAddAddsOnlyWhenMissing) {
  Engine engine;
  GameObject& crate = GameObject::Create("Crate");
  BoxCollider& first = crate.AddComponent<BoxCollider>();
  // The transform serves as a handle: it is passed as const, yet components can still be added to
  // its object.
  const Transform& anchor = crate.transform();

  EXPECT_TRUE(ComponentExtensions::HasComponent<BoxCollider>(anchor));
  EXPECT_FALSE(ComponentExtensions::HasComponent<Rigidbody>(anchor));
  EXPECT_EQ(&ComponentExtensions::GetOrAddComponent<BoxCollider>(anchor), &first);
  BoxCollider& second = ComponentExtensions::AddComponent<BoxCollider>(anchor);
  EXPECT_NE(&second, &first);
  EXPECT_EQ(crate.GetComponents<BoxCollider>().size(), 2u);

  Rigidbody& added = ComponentExtensions::GetOrAddComponent<Rigidbody>(anchor);
  EXPECT_EQ(&added.gameObject(), &crate);
  EXPECT_EQ(&SceneObjectExtensions::GetOrAddComponent<Rigidbody>(crate), &added);
  EXPECT_TRUE(SceneObjectExtensions::HasComponent<Rigidbody>(crate));
  EXPECT_EQ(crate.GetComponents<Rigidbody>().size(), 1u);
}

}  // namespace
}  // namespace fieldops
