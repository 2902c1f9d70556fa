/*
 * Feeds simulated touches, keys, buttons and axes into TouchInput and checks what a component
 * would read on each engine frame. The pattern is feed, step, read: a press fed between frames
 * shows up with the next Step, and its down or up edge lasts for that one frame. TouchInput is
 * reached through static calls and its state is shared by the whole process, so the fixture resets
 * it before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "kits/input/touch_button.h"
#include "kits/input/touch_input.h"

namespace fieldops {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { TouchInput::Reset(); }
  void TearDown() override { TouchInput::Reset(); }
  Engine engine;
};

// What a game component sees, frame by frame.
struct Seen {
  // The order matters for the brace lists in the tests: {true, true, false} is the frame of a
  // press, {true, false, false} a continued hold and {false, false, true} the frame of a release.
  bool held, down, up;
  friend bool operator==(const Seen&, const Seen&) = default;
};
Seen Pointer0() {
  return {TouchInput::GetMouseButton(0), TouchInput::GetMouseButtonDown(0),
          TouchInput::GetMouseButtonUp(0)};
}

TEST_F(InputTest, TapIsDownForOneFrameThenUp) {
  TouchInput::TapMouseButton(0);
  EXPECT_EQ(Pointer0(), (Seen{false, false, false})) << "fed for the next frame";
  engine.Step(kFrame);
  EXPECT_EQ(Pointer0(), (Seen{true, true, false}));
  // Nobody releases the pointer here; the tap brings its own release one frame later.
  engine.Step(kFrame);
  EXPECT_EQ(Pointer0(), (Seen{false, false, true}));
  engine.Step(kFrame);
  EXPECT_EQ(Pointer0(), (Seen{false, false, false}));
}

TEST_F(InputTest, HoldLastsUntilReleased) {
  TouchInput::SetMouseButton(0, true);
  engine.Step(kFrame);
  EXPECT_EQ(Pointer0(), (Seen{true, true, false}));
  engine.RunFrames(10, kFrame);
  EXPECT_EQ(Pointer0(), (Seen{true, false, false}));
  TouchInput::SetMouseButton(0, true);  // holding harder is no new press
  engine.Step(kFrame);
  EXPECT_EQ(Pointer0(), (Seen{true, false, false}));
  TouchInput::SetMouseButton(0, false);
  engine.Step(kFrame);
  EXPECT_EQ(Pointer0(), (Seen{false, false, true}));
  engine.Step(kFrame);
  EXPECT_EQ(Pointer0(), (Seen{false, false, false}));
}

TEST_F(InputTest, BackKeyHeldAcrossFrames) {
  TouchInput::SetKey(KeyCode::Escape, true);
  // The down edge belongs to the first of the three frames, so by the third the key is held
  // without it.
  engine.RunFrames(3, kFrame);
  EXPECT_TRUE(TouchInput::GetKey(KeyCode::Escape));
  EXPECT_FALSE(TouchInput::GetKeyDown(KeyCode::Escape));
  EXPECT_FALSE(TouchInput::GetKey(KeyCode::Return));
  TouchInput::SetKey(KeyCode::Escape, false);
  engine.Step(kFrame);
  EXPECT_FALSE(TouchInput::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, PointerMovementMovesTheLookAxesForOneFrame) {
  TouchInput::MovePointer(2.0f, -1.0f);
  // Moves fed before the same step add up: 2 + 1 = 3 on x and -1 + 0 = -1 on y.
  TouchInput::MovePointer(1.0f, 0.0f);
  engine.Step(kFrame);
  EXPECT_FLOAT_EQ(TouchInput::GetAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(TouchInput::GetAxis("Mouse Y"), -1.0f);
  engine.Step(kFrame);
  EXPECT_EQ(TouchInput::GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(TouchInput::GetAxis("Mouse Y"), 0.0f);
}

TEST_F(InputTest, HeldAxesStickAndClamp) {
  TouchInput::SetAxis("Horizontal", 0.5f);
  // The stick is limited to 1, so 3 reads as 1. NaN needs its own handling, because comparisons
  // with it are false and a plain clamp would let it through; it reads as 0.
  TouchInput::SetLookStick(Vector2{3.0f, std::nanf("")});
  engine.RunFrames(5, kFrame);
  EXPECT_EQ(TouchInput::GetAxis("Horizontal"), 0.5f);
  EXPECT_EQ(TouchInput::GetAxis("Vertical"), 0.0f);
  EXPECT_EQ(TouchInput::lookStick().x, 1.0f);
  EXPECT_EQ(TouchInput::lookStick().y, 0.0f);
  // This axis comes from pointer movement, so it cannot be given a held value.
  EXPECT_THROW(TouchInput::SetAxis("Mouse X", 1.0f), std::invalid_argument);
}

TEST_F(InputTest, BadPointerButtonsReadFalseAndRefuseFeeding) {
  EXPECT_FALSE(TouchInput::GetMouseButtonDown(-1));
  // The count itself is already outside the valid indices. Reading such a button gives false,
  // while feeding one throws.
  EXPECT_FALSE(TouchInput::GetMouseButton(TouchInput::kPointerButtons));
  EXPECT_THROW(TouchInput::TapMouseButton(TouchInput::kPointerButtons), std::out_of_range);
}

TEST_F(InputTest, TouchButtonPressesOnlyWhileShowingAndLetsGoWhenHidden) {
  GameObject& go = GameObject::Create("GrenadeButton");
  TouchButton& button = go.AddComponent<TouchButton>("Grenade");
  EXPECT_TRUE(button.Press());
  engine.Step(kFrame);
  EXPECT_TRUE(TouchInput::GetButtonDown("Grenade"));
  EXPECT_TRUE(button.isHeld());
  EXPECT_FALSE(TouchInput::GetButton("grenade")) << "names are case-sensitive";
  // The caller never releases the button. Hiding it must do so, or the game would see it held with
  // nothing left on screen to let go of.
  go.SetActive(false);
  engine.Step(kFrame);
  EXPECT_FALSE(TouchInput::GetButton("Grenade"));
  EXPECT_TRUE(TouchInput::GetButtonUp("Grenade"));
  // The extra step that follows shows that the refused tap did not leave a press waiting for the
  // next frame.
  EXPECT_FALSE(button.Tap());
  engine.Step(kFrame);
  EXPECT_FALSE(TouchInput::GetButtonDown("Grenade"));
}

TEST_F(InputTest, TapOfAHeldButtonReleasesItNextFrame) {
  TouchInput::SetButton("Fire", true);
  engine.RunFrames(2, kFrame);
  // The tap takes over the earlier hold: its release ends the press, with no SetButton(false)
  // needed.
  TouchInput::TapButton("Fire");
  engine.Step(kFrame);
  EXPECT_FALSE(TouchInput::GetButton("Fire"));
  EXPECT_TRUE(TouchInput::GetButtonUp("Fire"));
}

}  // namespace
}  // namespace fieldops
