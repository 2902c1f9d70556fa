// The world message: the section on show (null outside a mission) and every standing box with
// what it looks like, told by its shape; boxes that move (with a body or a walking soldier) or
// catch nothing are left out.

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/physics/box_collider.h"
#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "mission/counter_terrorist_game_manager.h"
#include "serve/world_message.h"

namespace fieldops::serve {
namespace {

struct Shape {
  const char* name;
  Vector3 size;
  const char* kind;
};

TEST(WorldMessage, TellsEachStandingBoxKindByItsShape) {
  Engine engine;
  const Shape shapes[] = {
      {"Hall", {10.0f, 5.0f, 12.0f}, "building"},  {"Storey", {4.0f, 4.0f, 4.0f}, "building"},
      {"Wall", {12.0f, 3.0f, 8.0f}, "wall"},       {"Long", {4.0f, 1.5f, 10.0f}, "wall"},
      {"Crates", {4.0f, 1.5f, 4.0f}, "cover"},     {"Low", {4.0f, 2.4f, 6.0f}, "cover"},
  };
  for (const Shape& shape : shapes) GameObject::Create(shape.name).AddComponent<BoxCollider>(shape.size);
  GameObject& trigger = GameObject::Create("Trigger");
  trigger.AddComponent<BoxCollider>(Vector3{2.0f, 2.0f, 2.0f}).SetIsTrigger(true);
  GameObject& body = GameObject::Create("Body");
  body.AddComponent<BoxCollider>(Vector3{1.0f, 2.0f, 1.0f});
  body.AddComponent<Rigidbody>();
  // A soldier: it walks, and its body part's box goes with it.
  GameObject& soldier = GameObject::Create("Soldier");
  soldier.AddComponent<NavMeshAgent>();
  GameObject::Create("Body", &soldier.transform()).AddComponent<BoxCollider>(Vector3{0.6f, 1.48f, 0.4f});

  const nlohmann::json world = nlohmann::json::parse(EncodeWorldMessage());
  EXPECT_EQ(world["type"], "world");
  EXPECT_TRUE(world["section"].is_null()) << "no mission, no section";
  std::map<std::string, std::string> kinds;
  for (const auto& box : world["boxes"]) kinds[box["name"].get<std::string>()] = box["kind"].get<std::string>();
  ASSERT_EQ(kinds.size(), std::size(shapes)) << world["boxes"].dump();
  for (const Shape& shape : shapes) EXPECT_EQ(kinds[shape.name], shape.kind) << shape.name;
}

TEST(WorldMessage, NamesTheMissionsSectionCountedFromOne) {
  Engine engine;
  CounterTerroristGameManager& mission = GameObject::Create("GameManager").AddComponent<CounterTerroristGameManager>();
  mission.levelDetails = std::make_shared<LevelDetails>();
  mission.levelDetails->sectionNum = 2;
  EXPECT_EQ(nlohmann::json::parse(EncodeWorldMessage())["section"], 3);
}

}  // namespace
}  // namespace fieldops::serve
