/*
 * Drives small scene behaviours by showing, hiding, stepping and sending contacts, then checks
 * their effect on other objects, the time scale, a transform or the log. Most tests share a
 * fixture that owns the engine and hands out hidden hosts, so a behaviour is wired before its
 * first activation. The notification test builds its own engine because it loads and unloads
 * scenes. A step follows each destruction, so that later checks see the object gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/time/time.h"
#include "util/debug_rect_width.h"
#include "util/disable_object_on_disable.h"
#include "util/edge_climb_trigger_activate.h"
#include "util/on_enable_disable_scene_object.h"
#include "util/print_name_of_other_object_on_contact.h"
#include "util/reset_to_starting_transform_on_disable.h"
#include "util/toggle_time_scale.h"

namespace fieldops {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class BehaviourTest : public ::testing::Test {
 protected:
  /// A hidden host, so that references can be wired before its first activation.
  GameObject& Host(const char* name = "Host") {
    GameObject& host = GameObject::Create(name);
    host.SetActive(false);
    return host;
  }

  Engine engine;
};

TEST_F(BehaviourTest, ActivationSwitchesActOnTheirTargetAtTheirMoment) {
  // The target is read after the host is shown and again after it is hidden, so a row also shows
  // that the opposite event leaves it alone: EnableObjectOnEnable expects true, then still true.
  struct Case {
    const char* name;
    std::function<void(GameObject& host, GameObject& target)> attach;
    bool targetStartsActive;
    bool afterShow;
    bool afterHide;
  };
  const Case cases[] = {
      {"DisableObjectOnEnable",
       [](GameObject& h, GameObject& t) { h.AddComponent<DisableObjectOnEnable>().objectToDisable = &t; },
       true, false, false},
      {"EnableObjectOnEnable",
       [](GameObject& h, GameObject& t) { h.AddComponent<EnableObjectOnEnable>().objectToEnable = &t; },
       false, true, true},
      {"EnableObjectOnDisable",
       [](GameObject& h, GameObject& t) { h.AddComponent<EnableObjectOnDisable>().objectToEnable = &t; },
       false, false, true},
      {"DisableObjectOnDisable",
       [](GameObject& h, GameObject& t) { h.AddComponent<DisableObjectOnDisable>().objectToDisable = &t; },
       true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& target = GameObject::Create("Target");
    // The target starts in the state opposite to the one the behaviour sets, so a behaviour that
    // did nothing would fail its row.
    target.SetActive(c.targetStartsActive);
    GameObject& host = Host();
    c.attach(host, target);
    host.SetActive(true);
    EXPECT_EQ(target.activeSelf(), c.afterShow);
    host.SetActive(false);
    EXPECT_EQ(target.activeSelf(), c.afterHide);

    // With the reference left empty, or pointing at a destroyed object, nothing happens.
    GameObject& bare = Host("Bare");
    // This second host is wired while the target still exists. Destroying the target then leaves a
    // stale reference that both the show and the hide have to tolerate.
    c.attach(bare, target);
    Object::Destroy(&target);
    engine.Step(kFrame);
    bare.SetActive(true);
    bare.SetActive(false);
    Object::Destroy(&host);
    Object::Destroy(&bare);
    engine.Step(kFrame);
  }
}

TEST_F(BehaviourTest, DisableObjectOnDisableListModeSkipsDestroyedEntriesAndTheSingleObject) {
  std::vector<GameObject*> listed;
  for (const char* name : {"A", "B", "C"}) listed.push_back(&GameObject::Create(name));
  GameObject& single = GameObject::Create("Single");
  GameObject& host = Host();
  auto& behaviour = host.AddComponent<DisableObjectOnDisable>();
  behaviour.disableMultipleObjects = true;
  behaviour.objectToDisable = &single;
  for (GameObject* o : listed) behaviour.objectsToDisable.push_back(o);
  // The list becomes A, null, B, C, and B is destroyed below. Hiding therefore has to get past two
  // dead entries to reach C, which a loop that stopped at the first one would miss.
  behaviour.objectsToDisable.insert(behaviour.objectsToDisable.begin() + 1, nullptr);
  host.SetActive(true);
  Object::Destroy(listed[1]);
  engine.Step(kFrame);

  host.SetActive(false);
  EXPECT_FALSE(listed[0]->activeSelf());
  EXPECT_FALSE(listed[2]->activeSelf());
  // List mode replaces the single reference rather than adding to it, so this object stays active.
  EXPECT_TRUE(single.activeSelf());
}

TEST_F(BehaviourTest, ToggleTimeScaleFreezesWhileShownAndReleasesToNormalSpeed) {
  GameObject& panel = Host("Pause panel");
  panel.AddComponent<ToggleTimeScale>();
  // Hiding gives 1 whatever the speed was before: from 0.5 the scale goes to 0 and then to 1, not
  // back to 0.5. Code that wants a slower speed again has to set it after the panel closes.
  for (float before : {1.0f, 0.5f, 0.0f}) {
    Time::SetTimeScale(before);
    panel.SetActive(true);
    EXPECT_EQ(Time::timeScale(), 0.0f) << before;
    panel.SetActive(false);
    EXPECT_EQ(Time::timeScale(), 1.0f) << before;
  }
  GameObject& resume = Host("Resume");
  resume.AddComponent<SetTimeScaleToOne>();
  Time::SetTimeScale(0.0f);
  resume.SetActive(true);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  resume.SetActive(false);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

// Runs one show and hide script against a behaviour type; the pointers to members choose which
// event of T counts as show and which as hide. Entries go to the caller's vector, which outlives
// the local engine and so the listeners that refer to it.
template <class T>
void CountNotifications(std::vector<std::string>& heard, ActionEvent<> T::*onShow,
                        ActionEvent<> T::*onHide) {
  Engine engine;
  // The listeners are attached while the scene is being built, ahead of the first activation's
  // callback; otherwise the first two expected entries would be missing.
  engine.AddScene("Panel", [&] {
    T& behaviour = GameObject::Create("Panel").AddComponent<T>();
    (behaviour.*onShow).AddListener([&] { heard.push_back("shown"); });
    (behaviour.*onShow).AddListener([&] { heard.push_back("shown again"); });
    (behaviour.*onHide).AddListener([&] { heard.push_back("hidden"); });
  });
  engine.AddScene("Empty", [] {});
  SceneManager::LoadScene("Panel");
  engine.Step(kFrame);  // the first activation counts
  GameObject* panel = GameObject::Find("Panel");
  panel->SetActive(false);
  panel->SetActive(true);
  SceneManager::LoadScene("Empty");  // so does the deactivation of an unloaded scene
  engine.Step(kFrame);
}

TEST(NotificationBehaviourTest, ShowAndHideRunTheirListsInOrder) {
  // Each show gives two entries and each hide one. Loading and SetActive(false) account for the
  // first three, SetActive(true) and the scene change for the rest.
  const std::vector<std::string> expected{"shown", "shown again", "hidden",
                                          "shown", "shown again", "hidden"};
  std::vector<std::string> heard;
  CountNotifications<OnEnableDisableSceneObject>(heard, &OnEnableDisableSceneObject::onEnableSceneObject,
                                                 &OnEnableDisableSceneObject::onDisableSceneObject);
  EXPECT_EQ(heard, expected);
  heard.clear();
  CountNotifications<ShowHideCPImage>(heard, &ShowHideCPImage::onEnableEvent,
                                      &ShowHideCPImage::onDisableEvent);
  EXPECT_EQ(heard, expected);
}

TEST_F(BehaviourTest, ResetToStartingTransformReturnsToTheFirstFramesPose) {
  const Vector3 start{1.0f, 2.0f, 3.0f};
  const Quaternion startRotation = Quaternion::Euler(0.0f, 90.0f, 0.0f);
  for (bool changeScale : {true, false}) {
    SCOPED_TRACE(changeScale ? "with scale" : "without scale");
    GameObject& door = GameObject::Create("Door");
    door.transform().SetLocalPosition(start);
    door.transform().SetLocalRotation(startRotation);
    door.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    // The component records nothing when it is added, even to an active object; the pose set above
    // is taken at the step below.
    door.AddComponent<ResetToStartingTransformOnDisable>().changeScale = changeScale;
    engine.Step(kFrame);  // first frame: records

    // Two cycles show that one recording serves repeated hides. With changeScale false the scale
    // stays at the 5 set here, while position and rotation still go back.
    for (int cycle = 0; cycle < 2; ++cycle) {
      door.transform().SetLocalPosition({9.0f, 9.0f, 9.0f});
      door.transform().SetLocalRotation(Quaternion::Euler(45.0f, 0.0f, 0.0f));
      door.transform().SetLocalScale({5.0f, 5.0f, 5.0f});
      door.SetActive(false);
      EXPECT_EQ(door.transform().localPosition(), start);
      // Rotations are compared by angle, as two quaternions can differ in their components, even
      // in sign, and still describe the same rotation.
      EXPECT_LT(Quaternion::Angle(door.transform().localRotation(), startRotation), 0.01f);
      EXPECT_EQ(door.transform().localScale(),
                changeScale ? Vector3(2.0f, 2.0f, 2.0f) : Vector3(5.0f, 5.0f, 5.0f));
      door.SetActive(true);
      engine.Step(kFrame);  // no second recording
    }
    Object::Destroy(&door);
    engine.Step(kFrame);
  }
}

TEST_F(BehaviourTest, ResetToStartingTransformHiddenBeforeItsFirstFrameLeavesThePose) {
  GameObject& prop = GameObject::Create("Prop");
  prop.transform().SetLocalPosition({4.0f, 0.0f, 0.0f});
  prop.transform().SetLocalScale({3.0f, 3.0f, 3.0f});
  auto& reset = prop.AddComponent<ResetToStartingTransformOnDisable>();
  // Hiding with nothing recorded has to skip the restore, or the prop would jump to a pose that
  // was never taken from it.
  prop.SetActive(false);  // before any frame
  EXPECT_FALSE(reset.hasRecordedPose());
  EXPECT_EQ(prop.transform().localPosition(), Vector3(4.0f, 0.0f, 0.0f));
  EXPECT_EQ(prop.transform().localScale(), Vector3(3.0f, 3.0f, 3.0f));
  EXPECT_EQ(prop.transform().localRotation(), Quaternion::identity());

  prop.SetActive(true);
  // Moved from 4 to 6 before the step, the prop is recorded at 6, so the later hide from 7 returns
  // it to 6 and not to where it first stood.
  prop.transform().SetLocalPosition({6.0f, 0.0f, 0.0f});
  engine.Step(kFrame);  // the first frame it is shown records this pose
  EXPECT_TRUE(reset.hasRecordedPose());
  prop.transform().SetLocalPosition({7.0f, 0.0f, 0.0f});
  prop.SetActive(false);
  EXPECT_EQ(prop.transform().localPosition(), Vector3(6.0f, 0.0f, 0.0f));
}

TEST_F(BehaviourTest, EdgeClimbTriggerIsArmedByAnyEntryAndStaysArmed) {
  GameObject& ledge = GameObject::Create("Ledge");
  auto& climb = ledge.AddComponent<BoxCollider>();
  climb.SetEnabled(false);
  GameObject& approach = GameObject::Create("Approach");
  approach.AddComponent<BoxCollider>().SetIsTrigger(true);
  approach.AddComponent<EdgeClimbTriggerActivate>().triggerToActivate = &climb;
  GameObject& walker = GameObject::Create("Walker");
  // The walker has no tag and no special component, so the entry must count without any filter on
  // who enters.
  auto& walkerCollider = walker.AddComponent<BoxCollider>();

  engine.SendTriggerEnter(approach, walkerCollider);
  EXPECT_TRUE(climb.enabled());
  climb.SetEnabled(false);  // only the contact arms it; nothing here disarms it
  // A frame passes with the trigger off to show that arming belongs to the entry event and is not
  // repeated per frame.
  engine.Step(kFrame);
  EXPECT_FALSE(climb.enabled());
  engine.SendTriggerEnter(approach, walkerCollider);
  EXPECT_TRUE(climb.enabled());

  GameObject& unwired = GameObject::Create("Unwired");
  unwired.AddComponent<EdgeClimbTriggerActivate>();
  // Capture starts after the setup, so the count covers the unwired contact, where a null
  // reference has to be skipped without an exception.
  LogCapture log;
  engine.SendTriggerEnter(unwired, walkerCollider);
  EXPECT_EQ(log.Count(LogType::Exception), 0);
}

TEST_F(BehaviourTest, PrintNameOfOtherObjectWritesEachContact) {
  GameObject& box = GameObject::Create("Box");
  box.AddComponent<BoxCollider>();
  box.AddComponent<PrintNameOfOtherObjectOnContact>();
  // DebugRectWidth is present during both contacts and must log nothing, hence the exact count of
  // two entries.
  box.AddComponent<DebugRectWidth>();
  GameObject& wall = GameObject::Create("Wall");
  wall.SetTag("Ground");
  auto& wallCollider = wall.AddComponent<BoxCollider>();

  LogCapture log;
  engine.SendCollisionEnter(box, Collision{&wallCollider, &wall, {}, {}});
  engine.SendTriggerEnter(box, wallCollider);
  ASSERT_EQ(log.entries().size(), 2u);
  // Name and tag label are joined without a space: "Wall" followed by "tag: Ground" gives
  // "Walltag: Ground".
  EXPECT_EQ(log.entries()[0].message, "Box Collided with: Walltag: Ground");
  EXPECT_EQ(log.entries()[1].message, "Box Triggered with: Walltag: Ground");
}

}  // namespace
}  // namespace fieldops
