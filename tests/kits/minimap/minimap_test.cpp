/*
 * Checks three navigation aids against objects at known positions: the map's blips, a compass and
 * the marks for targets out of view. The ship serves as the map's centre, the compass target and
 * the viewer, so turning or placing it sets the expected numbers. Blips and marks are brought up
 * to date by Refresh, so tests move or hide objects first, refresh, and only then look at the
 * results.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "kits/minimap/mini_map.h"
#include "kits/minimap/mini_map_compass.h"
#include "kits/minimap/mini_map_item.h"
#include "kits/minimap/off_screen_indicator.h"

namespace fieldops {
namespace {

class MiniMapTest : public ::testing::Test {
 protected:
  Engine engine;
  // Initialised in declaration order: the engine must exist before the objects are created.
  GameObject& ship = GameObject::Create("Ship");
  MiniMap& map = GameObject::Create("Map").AddComponent<MiniMap>();

  MiniMapItem& Marker(Vector3 at) {
    GameObject& go = GameObject::Create("Enemy");
    go.transform().SetPosition(at);
    return go.AddComponent<MiniMapItem>();
  }
};

TEST_F(MiniMapTest, BlipsSitRelativeToTheTargetTurnedWithItsHeading) {
  MiniMapItem& ahead = Marker({0, 0, 10});
  MiniMapItem& hidden = Marker({5, 0, 0});
  hidden.HideItem();
  map.SetTarget(&ship);
  // The marker lies 10 units along world +z. After the 90 degree turn that becomes x = -10 on the
  // map and nothing on y.
  ship.transform().SetEulerAngles({0, 90, 0});  // facing +x: the marker at +z is to the left
  map.Refresh();
  ASSERT_EQ(map.blips().size(), 1u);
  const MiniMap::Blip* b = map.FindBlip(ahead);
  ASSERT_NE(b, nullptr);
  EXPECT_NEAR(b->offset.x, -10.0f, 1e-3f);
  EXPECT_NEAR(b->offset.y, 0.0f, 1e-3f);
  EXPECT_TRUE(b->inRange);
  EXPECT_EQ(map.FindBlip(hidden), nullptr);

  hidden.ShowItem();
  ahead.gameObject().SetActive(false);  // a despawned character is not drawn
  // Visibility is applied at this call, so blips are looked up again and the earlier pointer is
  // not reused.
  map.Refresh();
  ASSERT_EQ(map.blips().size(), 1u);
  EXPECT_NE(map.FindBlip(hidden), nullptr);
}

TEST_F(MiniMapTest, CompassFollowsItsTarget) {
  MiniMapCompass& compass = GameObject::Create("Compass").AddComponent<MiniMapCompass>();
  EXPECT_STREQ(compass.headingName(), "-");
  compass.SetTarget(&ship.transform());
  ship.transform().SetEulerAngles({0, 90, 0});
  // Read with no step or Refresh in between, so the heading follows the transform directly.
  EXPECT_NEAR(compass.heading(), 90.0f, 1e-3f);
  EXPECT_STREQ(compass.headingName(), "E");
}

TEST_F(MiniMapTest, OffScreenMarksPointAtTargetsOutsideTheView) {
  OffScreenIndicator& marks = GameObject::Create("Marks").AddComponent<OffScreenIndicator>();
  marks.viewTransform = &ship.transform();
  GameObject& front = GameObject::Create("Front");
  front.transform().SetPosition({0, 0, 20});
  GameObject& behind = GameObject::Create("Behind");
  behind.transform().SetPosition({-5, 0, -20});
  EXPECT_TRUE(marks.AddIndicator(&front.transform(), 0));
  EXPECT_TRUE(marks.AddIndicator(&behind.transform(), 0));
  EXPECT_TRUE(marks.AddIndicator(&behind.transform(), 2));  // same target: one mark, new kind
  EXPECT_FALSE(marks.AddIndicator(nullptr, 0));
  // Three adds succeeded but only two targets are distinct.
  ASSERT_EQ(marks.indicators().size(), 2u);
  marks.Refresh();
  const auto* f = marks.Find(front.transform());
  const auto* b = marks.Find(behind.transform());
  ASSERT_NE(f, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(f->onScreen);
  EXPECT_FALSE(f->showArrow);
  EXPECT_FALSE(b->onScreen);
  EXPECT_TRUE(b->showArrow);
  EXPECT_EQ(b->kind, 2);
  // A plain perspective divide would mirror a target behind the viewer: -5 / -20 is positive. The
  // sign check makes sure the arrow still points left.
  EXPECT_LT(b->screenPosition.x, 0.0f) << "the arrow points to the side the target is on";

  marks.RemoveIndicator(&behind.transform());
  EXPECT_FALSE(marks.HasIndicator(behind.transform()));
  marks.RemoveIndicator(&behind.transform());  // nothing left to remove: harmless
  Object::Destroy(&front);
  // The step lets the destruction finish. Front was the last mark left, and Refresh must drop it
  // without being told.
  engine.Step(1.0 / 60.0);
  marks.Refresh();
  EXPECT_TRUE(marks.indicators().empty());
}

TEST_F(MiniMapTest, AFullIndicatorListRefusesNewMarks) {
  OffScreenIndicator& marks = GameObject::Create("Marks").AddComponent<OffScreenIndicator>();
  marks.maxIndicators = 2;
  GameObject& a = GameObject::Create("A");
  GameObject& b = GameObject::Create("B");
  GameObject& c = GameObject::Create("C");
  EXPECT_TRUE(marks.AddIndicator(&a.transform(), 0));
  EXPECT_TRUE(marks.AddIndicator(&b.transform(), 0));
  // A full list turns the newcomer away and does not push out an older mark; C gets in only after
  // A is removed.
  EXPECT_FALSE(marks.AddIndicator(&c.transform(), 0));
  marks.RemoveIndicator(&a.transform());
  EXPECT_TRUE(marks.AddIndicator(&c.transform(), 0));
}

}  // namespace
}  // namespace fieldops
