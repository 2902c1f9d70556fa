/*
 * Drives the widgets through their public calls and compares both the resulting state and what
 * listeners heard. Tables of cases cover the value rules of sliders, toggles and buttons; single
 * tests cover listener lifetime, copying, text, layout and event triggers. Most follow one path:
 * create an object, add the component, attach a recording lambda, act, then compare the recording.
 * The fixture's engine is alive throughout, and one test steps it so that a deferred destruction
 * really happens.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/widgets/event_trigger.h"
#include "engine/widgets/grid_layout_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/layout_rebuilder.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scrollbar.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/text.h"
#include "engine/widgets/toggle.h"

namespace fieldops {
namespace {

class WidgetsTest : public ::testing::Test {
 protected:
  // Members are built in order and destroyed in reverse, so the log capture exists before the
  // engine starts and outlives it.
  LogCapture log;
  Engine engine;
};

// --- Slider: listeners hear real changes only ---

struct SliderCase {
  const char* name;
  float min, max;
  bool whole;
  float start;
  // Selects the one call made after the listener is attached; arg is its argument.
  enum Op { Set, SetQuiet, SetMin, SetMax } op;
  float arg;
  float expectValue;
  // Values in the order heard; an empty list means the listener must stay silent.
  std::vector<float> expectHeard;
};

TEST_F(WidgetsTest, SliderNotifiesOnlyOnRealChanges) {
  // NaN compares unequal to everything, so the case using it expects the old 0.25 to remain rather
  // than NaN to be stored.
  const float nan = std::nanf("");
  const SliderCase cases[] = {
      {"same value", 0, 1, false, 0.5f, SliderCase::Set, 0.5f, 0.5f, {}},
      {"new value", 0, 1, false, 0.5f, SliderCase::Set, 0.75f, 0.75f, {0.75f}},
      {"above max clamps", 0, 1, false, 0.5f, SliderCase::Set, 7.0f, 1.0f, {1.0f}},
      {"above max while at max", 0, 1, false, 1.0f, SliderCase::Set, 7.0f, 1.0f, {}},
      {"below min clamps", 0.5f, 3, false, 1.0f, SliderCase::Set, -2.0f, 0.5f, {0.5f}},
      {"whole numbers round", 0, 10, true, 3.0f, SliderCase::Set, 5.4f, 5.0f, {5.0f}},
      {"whole numbers round to same", 0, 10, true, 3.0f, SliderCase::Set, 2.6f, 3.0f, {}},
      {"whole numbers halves away from zero", 0, 10, true, 3.0f, SliderCase::Set, 4.5f, 5.0f, {5.0f}},
      {"not a number ignored", 0, 1, false, 0.25f, SliderCase::Set, nan, 0.25f, {}},
      {"without notify", 0, 1, false, 0.25f, SliderCase::SetQuiet, 0.5f, 0.5f, {}},
      {"lower max clamps and notifies", 0, 1, false, 0.8f, SliderCase::SetMax, 0.5f, 0.5f, {0.5f}},
      {"raise min above value", 0, 1, false, 0.2f, SliderCase::SetMin, 0.3f, 0.3f, {0.3f}},
      {"widen range keeps value quietly", 0, 1, false, 0.2f, SliderCase::SetMax, 5.0f, 0.2f, {}},
  };
  for (const SliderCase& c : cases) {
    SCOPED_TRACE(c.name);
    Slider& s = GameObject::Create("Slider").AddComponent<Slider>();
    // Range and rounding are set before the start value, so that the start is judged by the final
    // rules. All of it precedes the listener, which keeps the preparation out of the recording.
    s.SetMinValue(c.min);
    s.SetMaxValue(c.max);
    s.SetWholeNumbers(c.whole);
    s.SetValueWithoutNotify(c.start);
    // Stops the test if the start was clamped or rounded, since the expectations of the case would
    // then mean nothing.
    ASSERT_EQ(s.value(), c.start);
    std::vector<float> heard;
    s.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    switch (c.op) {
      case SliderCase::Set: s.SetValue(c.arg); break;
      case SliderCase::SetQuiet: s.SetValueWithoutNotify(c.arg); break;
      case SliderCase::SetMin: s.SetMinValue(c.arg); break;
      case SliderCase::SetMax: s.SetMaxValue(c.arg); break;
    }
    EXPECT_EQ(s.value(), c.expectValue);
    // A notification carries the stored value, not the requested one: asking for 7 in a range of 0
    // to 1 is heard as 1. Asking for 2.6 with whole numbers rounds to the 3 already held, so
    // nothing is heard.
    EXPECT_EQ(heard, c.expectHeard);
  }
}

// --- Toggle ---

struct ToggleCase {
  const char* name;
  bool start;
  enum Op { Set, SetQuiet, Press } op;
  // Not read for Press, which takes its result from the current state.
  bool arg;
  bool expectOn;
  std::vector<bool> expectHeard;
};

TEST_F(WidgetsTest, ToggleNotifiesOnlyOnRealChanges) {
  const ToggleCase cases[] = {
      {"set same", true, ToggleCase::Set, true, true, {}},
      {"set other", true, ToggleCase::Set, false, false, {false}},
      {"set other from off", false, ToggleCase::Set, true, true, {true}},
      {"quiet change", true, ToggleCase::SetQuiet, false, false, {}},
      {"press flips", false, ToggleCase::Press, false, true, {true}},
  };
  for (const ToggleCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The start state goes in through the constructor, before a listener exists, so it cannot be
    // recorded as a change.
    Toggle& t = GameObject::Create("Toggle").AddComponent<Toggle>(c.start);
    std::vector<bool> heard;
    t.onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    switch (c.op) {
      case ToggleCase::Set: t.SetIsOn(c.arg); break;
      case ToggleCase::SetQuiet: t.SetIsOnWithoutNotify(c.arg); break;
      case ToggleCase::Press: t.Press(); break;
    }
    EXPECT_EQ(t.isOn(), c.expectOn);
    EXPECT_EQ(heard, c.expectHeard);
  }
}

// --- Button: a press reaches listeners only when interactable and shown ---

TEST_F(WidgetsTest, ButtonPressReachesListenersOnlyWhenInteractableAndShown) {
  struct Case {
    const char* name;
    // The lambdas in the table capture nothing, which is what lets them convert to this plain
    // function pointer.
    void (*arrange)(GameObject& root, GameObject& panel, Button& button);
    bool reaches;
  };
  const Case cases[] = {
      {"plain", [](GameObject&, GameObject&, Button&) {}, true},
      {"not interactable", [](GameObject&, GameObject&, Button& b) { b.SetInteractable(false); }, false},
      {"component disabled", [](GameObject&, GameObject&, Button& b) { b.SetEnabled(false); }, false},
      {"object hidden", [](GameObject&, GameObject&, Button& b) { b.gameObject().SetActive(false); }, false},
      {"parent hidden", [](GameObject&, GameObject& p, Button&) { p.SetActive(false); }, false},
      {"canvas switched off",
       [](GameObject& r, GameObject&, Button&) { r.GetComponent<Canvas>()->SetEnabled(false); }, false},
      {"group not interactable",
       [](GameObject&, GameObject& p, Button&) { p.AddComponent<CanvasGroup>().SetInteractable(false); },
       false},
      {"group blocks no pointers",
       [](GameObject&, GameObject& p, Button&) { p.AddComponent<CanvasGroup>().SetBlocksRaycasts(false); },
       false},
      {"inner group ignores the outer one",
       [](GameObject& r, GameObject& p, Button&) {
         // The outer group alone would block the press; the inner group cuts that inheritance, and
         // is itself interactable, so the press gets through.
         r.AddComponent<CanvasGroup>().SetInteractable(false);
         p.AddComponent<CanvasGroup>().SetIgnoreParentGroups(true);
       },
       true},
      {"group alpha 0 still reachable",
       [](GameObject&, GameObject& p, Button&) { p.AddComponent<CanvasGroup>().SetAlpha(0.0f); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Three levels, canvas over panel over button, let a case switch something off at the button
    // itself or at an ancestor.
    GameObject& root = GameObject::Create("Canvas");
    root.AddComponent<Canvas>();
    GameObject& panel = GameObject::Create("Panel", &root.transform());
    GameObject& go = GameObject::Create("Play", &panel.transform());
    Button& button = go.AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    c.arrange(root, panel, button);
    // The return value has to agree with what the listener counted below.
    EXPECT_EQ(button.Press(), c.reaches);
    EXPECT_EQ(clicks, c.reaches ? 1 : 0);
    // Code may always invoke the listeners directly.
    button.onClick.Invoke();
    // Direct invocation skips the checks made by a press, so it adds one click in every case: 1 +
    // 1 = 2 when reachable, 0 + 1 = 1 when not.
    EXPECT_EQ(clicks, c.reaches ? 2 : 1);
  }
}

TEST_F(WidgetsTest, ListenerListSurvivesChangesDuringInvoke) {
  Button& b = GameObject::Create("B").AddComponent<Button>();
  std::vector<std::string> calls;
  // Declared ahead of the first listener because that lambda captures it by reference; it gets its
  // value below, before the first invoke reads it.
  ListenerId second;
  b.onClick.AddListener([&] {
    calls.push_back("first");
    b.onClick.RemoveListener(second);                          // removal takes effect at once
    b.onClick.AddListener([&] { calls.push_back("late"); });  // runs from the next invoke on
  });
  second = b.onClick.AddListener([&] { calls.push_back("second"); });
  b.onClick.Invoke();
  // The second listener is gone before its turn, and the late one was added too late for this
  // round.
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  // Clears the first and late listeners so that the next part records the self-clearing one alone.
  b.onClick.RemoveAllListeners();
  b.onClick.AddListener([&] {
    calls.push_back("self-clearing");
    // The running listener removes itself here, so its callable must survive until it returns. The
    // second invoke then finds an empty list, which is why one entry is expected from two invokes.
    b.onClick.RemoveAllListeners();
  });
  b.onClick.Invoke();
  b.onClick.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"self-clearing"}));
  EXPECT_EQ(b.onClick.listenerCount(), 0);
}

TEST_F(WidgetsTest, ListenerOfDestroyedOwnerIsSkipped) {
  struct Screen : Component {
    int clicks = 0;
    void Clicked() { ++clicks; }
  };
  Button& b = GameObject::Create("B").AddComponent<Button>();
  GameObject& screenObject = GameObject::Create("Screen");
  Screen& screen = screenObject.AddComponent<Screen>();
  // Both forms name the screen as owner, once with a method and once with a lambda. The lambda's
  // own reference says nothing about lifetime; the owner argument is what lets the event drop it.
  b.onClick.AddListener(&screen, &Screen::Clicked);
  b.onClick.AddListener(&screen, [&screen] { screen.Clicked(); });
  EXPECT_TRUE(b.Press());
  // One press runs both registrations.
  EXPECT_EQ(screen.clicks, 2);
  Object::Destroy(&screenObject);
  engine.Step(0.02);  // destruction happens at the end of the frame
  EXPECT_TRUE(b.Press());  // must not touch the freed screen
  // Entries of the dead owner no longer count as listeners.
  EXPECT_EQ(b.onClick.listenerCount(), 0);
}

TEST_F(WidgetsTest, RemoveListenerByMethodTakesTheMostRecentOnly) {
  struct Screen : Component {
    int clicks = 0;
    void Clicked() { ++clicks; }
  };
  Button& b = GameObject::Create("B").AddComponent<Button>();
  Screen& screen = GameObject::Create("Screen").AddComponent<Screen>();
  b.onClick.AddListener(&screen, &Screen::Clicked);
  b.onClick.AddListener(&screen, &Screen::Clicked);
  // Equal registrations are kept separately, so removing one of the two leaves a single call for
  // the press.
  b.onClick.RemoveListener(&screen, &Screen::Clicked);
  b.Press();
  EXPECT_EQ(screen.clicks, 1);
}

TEST_F(WidgetsTest, CopiedButtonStartsWithoutTheOriginalsListeners) {
  GameObject& tmpl = GameObject::CreateTemplate("LevelButton");
  Button& original = tmpl.AddComponent<Button>();
  original.SetInteractable(false);
  int clicks = 0;
  original.onClick.AddListener([&] { ++clicks; });
  // Passing the component returns the matching component on the copied object.
  Button& copy = Object::Instantiate(original);
  EXPECT_FALSE(copy.interactable());  // values are copied
  // The copy inherited the disabled state, and a press would be refused without this.
  copy.SetInteractable(true);
  // True although the copy has no listeners: the result tells that the press was accepted, not
  // that somebody heard it.
  EXPECT_TRUE(copy.Press());
  EXPECT_EQ(clicks, 0);  // listeners are not: they belong to the original's wiring
}

// --- Small widgets ---

TEST_F(WidgetsTest, ImageFillAmountStaysWithinZeroAndOne) {
  Image& image = GameObject::Create("Bar").AddComponent<Image>();
  const struct {
    float in, out;
  } cases[] = {{0.35f, 0.35f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::nanf(""), 0.0f}, {INFINITY, 1.0f}};
  for (const auto& c : cases) {
    image.SetFillAmount(c.in);
    EXPECT_EQ(image.fillAmount(), c.out) << c.in;
  }
}

TEST_F(WidgetsTest, PlainTextDropsMarkupOnly) {
  Text& t = GameObject::Create("Label").AddComponent<Text>();
  // Mixes known tags with text that merely looks like markup: a bare "<" and an unknown tag must
  // both come through unchanged.
  t.SetText("COMPLETE <color=red>3</color> MORE <b>LEVELS</b> a<b 2<3 <unknown>");
  EXPECT_EQ(t.plainText(), "COMPLETE 3 MORE LEVELS a<b 2<3 <unknown>");
  t.SetSupportRichText(false);
  // With rich text off, tags count as ordinary characters and nothing is dropped.
  EXPECT_EQ(t.plainText(), t.text());
}

TEST_F(WidgetsTest, InputFieldCutsToTheLimitAndReportsEdits) {
  InputField& f = GameObject::Create("Field").AddComponent<InputField>();
  std::vector<std::string> changes;
  std::vector<std::string> ends;
  f.onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
  f.onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
  f.SetCharacterLimit(3);
  f.SetText("h\xC3\xA9llo");  // "héllo": the cut must not split the two-byte é
  // The limit counts characters, not bytes: three characters remain, stored in four bytes.
  EXPECT_EQ(f.text(), "h\xC3\xA9l");
  f.SetText("h\xC3\xA9llo!");  // cuts to the same text: no change
  EXPECT_TRUE(f.Submit("12"));
  // Three texts were set but two changes heard, because the second was cut to the text already
  // there.
  EXPECT_EQ(changes, (std::vector<std::string>{"h\xC3\xA9l", "12"}));
  // Setting text from code does not end an edit; the submit does.
  EXPECT_EQ(ends, (std::vector<std::string>{"12"}));
  f.SetInteractable(false);
  EXPECT_FALSE(f.Submit("7"));
  // A refused submit leaves the earlier text untouched.
  EXPECT_EQ(f.text(), "12");
}

TEST_F(WidgetsTest, ScrollbarSnapsToStepsAndNotifiesOnChange) {
  Scrollbar& s = GameObject::Create("Scroll").AddComponent<Scrollbar>();
  std::vector<float> heard;
  s.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  // Five steps lie 1 / (5 - 1) = 0.25 apart.
  s.SetNumberOfSteps(5);  // 0, .25, .5, .75, 1
  s.SetValue(0.3f);
  s.SetValue(0.2f);  // snaps to .25 again
  s.SetValue(2.0f);
  // 0.3 snaps to 0.25, 0.2 snaps there again and stays silent, and 2 is clamped to 1.
  EXPECT_EQ(heard, (std::vector<float>{0.25f, 1.0f}));
}

TEST_F(WidgetsTest, RectWidthFollowsSizeAndStretchedAnchors) {
  GameObject& parent = GameObject::Create("Row");
  RectTransform& p = parent.AddComponent<RectTransform>();
  p.SetSizeDelta({800.0f, 200.0f});
  GameObject& child = GameObject::Create("Item", &parent.transform());
  RectTransform& c = child.AddComponent<RectTransform>();
  c.SetSizeDelta({150.0f, 60.0f});
  // Without stretched anchors the parent's width plays no part.
  EXPECT_EQ(c.width(), 150.0f);
  c.SetAnchorMin({0.0f, 0.5f});
  c.SetAnchorMax({1.0f, 0.5f});
  c.SetSizeDelta({-20.0f, 60.0f});
  // Anchors from 0 to 1 span the parent's 800, and the size delta is added to that: 800 - 20 =
  // 780.
  EXPECT_EQ(c.width(), 780.0f);
  c.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 400.0f);
  EXPECT_EQ(c.width(), 400.0f);
  // Reaching a width of 400 over an 800 span needs a delta of 400 - 800 = -400.
  EXPECT_EQ(c.sizeDelta().x, -400.0f);
}

TEST_F(WidgetsTest, LayoutRebuildPlacesGridCellsAndIsRecorded) {
  // The record is static, so rebuilds made by earlier tests would otherwise be counted.
  LayoutRebuilder::ResetRecord();
  GameObject& grid = GameObject::Create("Grid");
  RectTransform& root = grid.AddComponent<RectTransform>();
  GridLayoutGroup& layout = grid.AddComponent<GridLayoutGroup>();
  layout.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  layout.SetConstraintCount(2);
  layout.SetCellSize({100.0f, 50.0f});
  layout.SetSpacing({10.0f, 5.0f});
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 4; ++i) {
    cells.push_back(&GameObject::Create("Cell", &grid.transform()).AddComponent<RectTransform>());
  }
  cells[1]->gameObject().SetActive(false);  // hidden cells take no place
  LayoutRebuilder::ForceRebuildLayoutImmediate(root);
  EXPECT_EQ(LayoutRebuilder::rebuildCount(), 1);
  EXPECT_EQ(LayoutRebuilder::lastRebuilt(), &root);
  // Pivots in the middle: cell centres.
  EXPECT_EQ(cells[0]->anchoredPosition(), (Vector2{50.0f, -25.0f}));
  // With cell 1 hidden, cell 2 takes the second column: 100 width + 10 spacing + 50 half width =
  // 160.
  EXPECT_EQ(cells[2]->anchoredPosition(), (Vector2{160.0f, -25.0f}));
  // Cell 3 wraps to the second row. Down is negative: -(50 height + 5 spacing + 25 half height) =
  // -80.
  EXPECT_EQ(cells[3]->anchoredPosition(), (Vector2{50.0f, -80.0f}));
  // The cells were given no size of their own; the layout applies its cell size.
  EXPECT_EQ(cells[3]->width(), 100.0f);
}

TEST_F(WidgetsTest, EventTriggerSendsToMatchingEntriesWhileEnabled) {
  EventTrigger& trigger = GameObject::Create("Model").AddComponent<EventTrigger>();
  std::vector<std::string> calls;
  trigger.AddEntry(EventTriggerType::Drag).callback.AddListener([&](const PointerEventData& d) {
    calls.push_back("drag " + std::to_string(static_cast<int>(d.delta.x)));
    // Adding entries while sending must be safe; the new entry waits for the next send.
    trigger.AddEntry(EventTriggerType::Drag);
  });
  trigger.AddEntry(EventTriggerType::EndDrag).callback.AddListener([&](const PointerEventData&) {
    calls.push_back("end");
  });
  PointerEventData data;
  data.delta = {12.0f, 0.0f};
  // The result is the number of entries served, and the one added during this send is not among
  // them.
  EXPECT_EQ(trigger.Send(EventTriggerType::Drag, data), 1);
  EXPECT_EQ(trigger.Send(EventTriggerType::EndDrag, data), 1);
  EXPECT_EQ(trigger.Send(EventTriggerType::PointerDown, data), 0);
  trigger.SetEnabled(false);
  // A matching entry still exists, but a disabled trigger serves none.
  EXPECT_EQ(trigger.Send(EventTriggerType::EndDrag, data), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"drag 12", "end"}));
}

}  // namespace
}  // namespace fieldops
