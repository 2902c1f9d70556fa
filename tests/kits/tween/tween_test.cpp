/*
 * Steps a real engine in eighths of a second and checks where a position animation and a text
 * animation stand after a known number of frames, then checks the easing curves by themselves. The
 * position tests share a fixture that builds an inactive object, so a test can adjust the fields
 * and then start the play by activating it. The text tests either run frames or ask TextAt for the
 * text at a given fraction, which needs no time to pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/text.h"
#include "engine/time/time.h"
#include "kits/tween/ease.h"
#include "kits/tween/text_tween.h"
#include "kits/tween/tween_animation.h"

namespace fieldops {
namespace {

constexpr double kFrame = 0.125;  // exact in binary: sums of frames hit the boundaries exactly

class TweenTest : public ::testing::Test {
 protected:
  // An inactive object with a linear animation from (0,0,0) to (10,0,0) over one second.
  TweenAnimation& MakeTween(Vector3 start = {}) {
    GameObject& go = GameObject::Create("Panel");
    // Inactive before the component is added, so setting the fields does not start a play; tests
    // still change delay, loops or autoPlay before they activate the object.
    go.SetActive(false);
    go.transform().SetLocalPosition(start);
    TweenAnimation& tween = go.AddComponent<TweenAnimation>();
    tween.endValue = Vector3{10.0f, 0.0f, 0.0f};
    tween.duration = 1.0f;
    tween.ease = Ease::Linear;
    tween.onPlay.AddListener([this] { ++plays; });
    return tween;
  }
  float X(const TweenAnimation& t) const { return t.transform().localPosition().x; }

  Engine engine;
  int plays = 0;
};

TEST_F(TweenTest, MovesToTheEndValueOverItsDurationInScaledTime) {
  TweenAnimation& tween = MakeTween();
  tween.gameObject().SetActive(true);
  engine.RunFrames(4, kFrame);
  EXPECT_FLOAT_EQ(X(tween), 5.0f);
  Time::SetTimeScale(0.0f);
  engine.RunFrames(20, kFrame);
  EXPECT_FLOAT_EQ(X(tween), 5.0f) << "frozen game, frozen animation";
  Time::SetTimeScale(1.0f);
  // Four frames before the freeze and three after it make 0.875 s of game time, so the play is
  // still on; the eighth reaches 1.0 s exactly and ends it.
  engine.RunFrames(3, kFrame);
  EXPECT_TRUE(tween.isPlaying());
  engine.Step(kFrame);
  EXPECT_FLOAT_EQ(X(tween), 10.0f);
  EXPECT_FALSE(tween.isPlaying());
}

TEST_F(TweenTest, EachActivationReplaysFromTheAuthoredPositionAndAnnouncesIt) {
  TweenAnimation& tween = MakeTween(Vector3{2.0f, 0.0f, 0.0f});
  GameObject& go = tween.gameObject();
  go.SetActive(true);
  EXPECT_EQ(plays, 0) << "announced when it runs, after the other components have woken";
  engine.Step(kFrame);
  EXPECT_EQ(plays, 1);
  engine.RunFrames(20, kFrame);
  EXPECT_FLOAT_EQ(X(tween), 10.0f);
  go.SetActive(false);
  go.SetActive(true);
  // The position is back at 2 on activation itself, before a frame runs; the second announcement
  // waits for the next step.
  EXPECT_FLOAT_EQ(X(tween), 2.0f);
  engine.Step(kFrame);
  EXPECT_EQ(plays, 2);
  EXPECT_EQ(tween.startValue().x, 2.0f);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheAnnouncement) {
  TweenAnimation& tween = MakeTween();
  tween.delay = 0.5f;
  tween.gameObject().SetActive(true);
  // Three frames are 0.375 s, inside the delay of 0.5 s. The fourth reaches it and announces; four
  // more are half the duration, so x is 5.
  engine.RunFrames(3, kFrame);
  EXPECT_EQ(plays, 0);
  EXPECT_FLOAT_EQ(X(tween), 0.0f);
  engine.Step(kFrame);
  EXPECT_EQ(plays, 1);
  engine.RunFrames(4, kFrame);
  EXPECT_FLOAT_EQ(X(tween), 5.0f);
}

// The strafe sway moves the target while the animation runs; the object must follow it.
TEST_F(TweenTest, EndValueChangedDuringPlayIsFollowed) {
  TweenAnimation& tween = MakeTween();
  tween.loops = -1;
  tween.loopType = LoopType::Yoyo;
  tween.gameObject().SetActive(true);
  engine.RunFrames(4, kFrame);
  tween.endValue.x = 20.0f;
  // The fifth frame is at 0.625 s and 0.625 * 20 = 12.5: progress is applied between the start and
  // the new end, not continued from the 5 already reached.
  engine.Step(kFrame);
  EXPECT_FLOAT_EQ(X(tween), 12.5f);
  engine.RunFrames(5, kFrame);  // 1.25 s: a quarter of the way back
  EXPECT_FLOAT_EQ(X(tween), 15.0f);
  EXPECT_TRUE(tween.isPlaying());
}

TEST_F(TweenTest, DeactivationStopsAndZeroDurationJumps) {
  TweenAnimation& tween = MakeTween();
  tween.gameObject().SetActive(true);
  engine.RunFrames(3, kFrame);
  tween.gameObject().SetActive(false);
  EXPECT_FALSE(tween.isPlaying());
  // With no duration there is no fraction to work out, so the first frame has to land on the end
  // value and finish.
  tween.duration = 0.0f;
  tween.gameObject().SetActive(true);
  engine.Step(kFrame);
  EXPECT_FLOAT_EQ(X(tween), 10.0f);
  EXPECT_FALSE(tween.isPlaying());
}

TEST_F(TweenTest, AutoPlayOffWaitsForRestart) {
  TweenAnimation& tween = MakeTween();
  tween.autoPlay = false;
  tween.gameObject().SetActive(true);
  engine.RunFrames(4, kFrame);
  EXPECT_FLOAT_EQ(X(tween), 0.0f);
  tween.Restart();
  // Eight frames make the full second counted from Restart; the four frames spent waiting add
  // nothing to it.
  engine.RunFrames(8, kFrame);
  EXPECT_FLOAT_EQ(X(tween), 10.0f);
  EXPECT_EQ(plays, 1);
}

TEST(EaseTest, EndsAreFixedAndInputIsClamped) {
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,
                 Ease::OutCubic, Ease::InOutCubic}) {
    // Compared exactly, because a curve that ended a little off 1 would leave an animation short
    // of its end value.
    EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
    EXPECT_EQ(Evaluate(e, -3.0f), 0.0f);
    EXPECT_EQ(Evaluate(e, 7.0f), 1.0f);
    EXPECT_NEAR(Evaluate(e, 0.5f), e == Ease::InQuad    ? 0.25f
                                   : e == Ease::OutQuad  ? 0.75f
                                   : e == Ease::InCubic  ? 0.125f
                                   : e == Ease::OutCubic ? 0.875f
                                                         : 0.5f,
                1e-6f);
  }
}

class TextTweenTest : public ::testing::Test {
 protected:
  Text& MakeText(std::string_view initial) {
    return GameObject::Create("Label").AddComponent<Text>(initial);
  }
  Engine engine;
};

TEST_F(TextTweenTest, LoadingFigureCountsUpInScaledTime) {
  Text& text = MakeText("0");
  // 2.1 s ends between frame 16 (2.0 s) and frame 17 (2.125 s), so 17 steps finish it. The loop
  // records changes only, which makes the list independent of how long each text stood.
  TextTween::Animate(text, "100", 2.1f, false, ScrambleMode::None);
  std::vector<std::string> seen;
  for (int i = 0; i < 17; ++i) {
    engine.Step(kFrame);
    if (seen.empty() || seen.back() != text.text()) seen.push_back(text.text());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"0", "1", "10", "100"}));
}

TEST_F(TextTweenTest, StandsStillWhileFrozen) {
  Text& text = MakeText("");
  Time::SetTimeScale(0.0f);
  TextTween& tween = TextTween::Animate(text, "abcd", 1.0f);
  engine.RunFrames(50, kFrame);
  EXPECT_EQ(text.text(), "");
  EXPECT_TRUE(tween.isPlaying());
}

TEST_F(TextTweenTest, OldTextShowsUntilOverwritten) {
  Text& text = MakeText("xxxxxxxx");
  TextTween& tween = TextTween::Animate(text, "abcd", 1.0f);
  EXPECT_EQ(tween.TextAt("xxxxxxxx", 0.5f), "abxxxxxx");
  EXPECT_EQ(tween.TextAt("xxxxxxxx", 0.0f), "xxxxxxxx");
  EXPECT_EQ(tween.TextAt("xxxxxxxx", 1.0f), "abcd");
}

TEST_F(TextTweenTest, RichTextTagsAreWrittenWholeAndTakeNoTime) {
  Text& text = MakeText("");
  TextTween& tween = TextTween::Animate(text, "<color=red>ab</color>cd", 1.0f, true);
  // Four characters are visible, so 0.25 shows one; the open tag is closed again at once to keep
  // the markup balanced.
  EXPECT_EQ(tween.TextAt("", 0.25f), "<color=red>a</color>");
  EXPECT_EQ(tween.TextAt("", 0.75f), "<color=red>ab</color>c");
  tween.richTextEnabled = false;  // now the tag is 11 characters of text
  // All 23 characters count now: 0.25 * 23 = 5.75 gives six, so the count is not simply cut down.
  EXPECT_EQ(tween.TextAt("", 0.25f), "<color");
}

TEST_F(TextTweenTest, ScrambleFillsTheRestFromItsSet) {
  Text& text = MakeText("old");
  TextTween& tween = TextTween::Animate(text, "abcdef", 1.0f, false, ScrambleMode::Numerals);
  const std::string s = tween.TextAt("old", 0.5f);
  // ASSERT rather than EXPECT: substr(3) below throws on a string shorter than three.
  ASSERT_EQ(s.size(), 6u);
  EXPECT_EQ(s.substr(0, 3), "abc");
  for (char c : s.substr(3)) EXPECT_TRUE(c >= '0' && c <= '9') << s;
  tween.scrambleMode = ScrambleMode::Custom;
  // A set of one character makes the filler predictable, so the whole string can be compared.
  tween.scrambleChars = "#";
  EXPECT_EQ(tween.TextAt("old", 0.5f), "abc###");
}

TEST_F(TextTweenTest, MultiByteCharactersAreNeverSplit) {
  Text& text = MakeText("");
  // Five bytes but three characters: 0.34 * 3 gives one character (two bytes), 0.67 * 3 gives two
  // (three bytes).
  TextTween& tween = TextTween::Animate(text, "\xC3\xA9t\xC3\xA9", 1.0f);
  EXPECT_EQ(tween.TextAt("", 0.34f), "\xC3\xA9");
  EXPECT_EQ(tween.TextAt("", 0.67f), "\xC3\xA9t");
}

TEST_F(TextTweenTest, ASecondTweenReplacesTheFirstAndEndsExactly) {
  Text& text = MakeText("start");
  TextTween::Animate(text, "first", 1.0f);
  engine.RunFrames(3, kFrame);
  TextTween& second = TextTween::Animate(text, "done", 0.5f);
  EXPECT_EQ(text.gameObject().GetComponents<TextTween>().size(), 1u);
  // These five frames bring the first tween's clock to 1.0 s, when it would have written "first"
  // had it survived.
  engine.RunFrames(5, kFrame);
  EXPECT_EQ(text.text(), "done");
  EXPECT_FALSE(second.isPlaying());
}

TEST_F(TextTweenTest, DestroyedTargetEndsTheTween) {
  Text& text = MakeText("a");
  TextTween& tween = TextTween::Animate(text, "bbbb", 1.0f);
  // Destroys the Text component but not its object, so the tween on that object can still be asked
  // whether it plays.
  Object::Destroy(&text);
  engine.RunFrames(2, kFrame);
  EXPECT_FALSE(tween.isPlaying());
}

}  // namespace
}  // namespace fieldops
