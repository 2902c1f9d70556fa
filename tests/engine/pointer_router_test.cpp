/*
 * Checks how a screen point finds a widget and how a press travels from there to a control, along
 * with canvas scaling, held pointers and the text a control is known by. Helpers build canvases
 * and boxes in layout units counted from the lower left, and At turns such a position into a
 * screen point, whose y runs downwards. The table test builds each scene in an engine of its own,
 * asks what lies under the point, presses there and compares the outcome with what the listeners
 * wrote. The remaining tests use a fixture and drive the router step by step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/canvas_scaler.h"
#include "engine/widgets/control_label.h"
#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/widgets/event_trigger.h"
#include "engine/widgets/image.h"
#include "engine/widgets/pointer_router.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/text.h"
#include "engine/widgets/toggle.h"

namespace fieldops {
namespace {

using Outcome = PointerRouter::Outcome;

// Canvases of equal order stack by when they were enabled, so the order of calls to this helper
// decides which one lies on top.
GameObject& MakeCanvasObject(std::string_view name, int order = 0) {
  GameObject& go = GameObject::Create(name);
  go.AddComponent<RectTransform>();
  go.AddComponent<Canvas>().SetSortingOrder(order);
  go.AddComponent<CanvasScaler>();
  return go;
}

// A widget placed by its lower left corner at (x, y) in layout units from the canvas's lower
// left, with an image that catches presses.
GameObject& Box(std::string_view name, GameObject& parent, float x, float y, float w, float h, bool image = true) {
  GameObject& go = GameObject::Create(name, &parent.transform());
  RectTransform& rt = go.AddComponent<RectTransform>();
  // With both anchors and the pivot at zero, the anchored position is the offset of the lower left
  // corner. The anchors coincide, so the size delta is the size itself.
  rt.SetAnchorMin({0, 0});
  rt.SetAnchorMax({0, 0});
  rt.SetPivot({0, 0});
  rt.SetAnchoredPosition({x, y});
  rt.SetSizeDelta({w, h});
  // Without an image the box gives its children a place but catches no press itself.
  if (image) go.AddComponent<Image>();
  return go;
}

Button& ButtonBox(std::string_view name, GameObject& parent, float x, float y, float w, float h, std::vector<std::string>* log) {
  GameObject& go = Box(name, parent, x, y, w, h);
  Button& b = go.AddComponent<Button>();
  // The name is copied into the listener because a view may not outlive this call. The log is kept
  // as a pointer, so it has to live as long as the button can be pressed.
  b.onClick.AddListener([log, n = std::string(name)] { log->push_back(n); });
  return b;
}

// Layout units of a bottom-left based box to the screen point at its middle (screen 1920x1080).
Vector2 At(float x, float y) { return {x, 1080.0f - y}; }

// The widget hit and the listener that ran are separate fields because they can differ: a press on
// an icon inside a button hits "Icon" and runs "Play".
struct RouteCase {
  const char* name;
  std::function<void(std::vector<std::string>*)> build;
  Vector2 point;
  Outcome outcome;
  const char* hit;      // "" when nothing is hit
  const char* pressed;  // the listener that ran, "" when none
};

// Each row expects one topmost target and then what its nearest control did with the press. A
// target without a usable control still ends the search; the press does not fall through to a
// button beneath it.
TEST(PointerRouter, PressReachesTheTopmostTargetsNearestControl) {
  LogCapture capture;
  const RouteCase cases[] = {
      {"later sibling lies above the earlier",
       [](auto* log) {
         // Lower spans 100 to 300 and Upper 200 to 400 on both axes, so (250, 250) lies in both
         // and (150, 150) of the next row in Lower alone.
         GameObject& c = MakeCanvasObject("C");
         ButtonBox("Lower", c, 100, 100, 200, 200, log);
         ButtonBox("Upper", c, 200, 200, 200, 200, log);
       },
       At(250, 250), Outcome::Pressed, "Upper", "Upper"},
      {"outside the upper one the lower is reached",
       [](auto* log) {
         GameObject& c = MakeCanvasObject("C");
         ButtonBox("Lower", c, 100, 100, 200, 200, log);
         ButtonBox("Upper", c, 200, 200, 200, 200, log);
       },
       At(150, 150), Outcome::Pressed, "Lower", "Lower"},
      {"higher sorting order wins although made first",
       [](auto* log) {
         // The canvas with the higher order is made first, so stacking by creation would give the
         // wrong winner.
         GameObject& top = MakeCanvasObject("Top", 5);
         ButtonBox("TopButton", top, 0, 0, 500, 500, log);
         GameObject& low = MakeCanvasObject("Low", 0);
         ButtonBox("LowButton", low, 0, 0, 500, 500, log);
       },
       At(100, 100), Outcome::Pressed, "TopButton", "TopButton"},
      {"equal orders: the canvas enabled later lies above",
       [](auto* log) {
         ButtonBox("First", MakeCanvasObject("A"), 0, 0, 500, 500, log);
         ButtonBox("Second", MakeCanvasObject("B"), 0, 0, 500, 500, log);
       },
       At(100, 100), Outcome::Pressed, "Second", "Second"},
      {"a child lies above its parent",
       [](auto* log) {
         // Inner spans 10 to 110 inside Outer, so the point at 50 is in both, and both are buttons
         // that could take the press.
         GameObject& c = MakeCanvasObject("C");
         Button& outer = ButtonBox("Outer", c, 0, 0, 600, 600, log);
         ButtonBox("Inner", outer.gameObject(), 10, 10, 100, 100, log);
       },
       At(50, 50), Outcome::Pressed, "Inner", "Inner"},
      {"raycastTarget off lets the press through",
       [](auto* log) {
         // Glass is the later sibling and covers the whole screen, so Below can be reached only
         // because Glass is no target.
         GameObject& c = MakeCanvasObject("C");
         ButtonBox("Below", c, 0, 0, 500, 500, log);
         Box("Glass", c, 0, 0, 1920, 1080).GetComponent<Image>()->SetRaycastTarget(false);
       },
       At(100, 100), Outcome::Pressed, "Below", "Below"},
      {"a text is a target too",
       [](auto* log) {
         // The box is made without an image, so the Text alone makes it a target. No ancestor of
         // Caption is a control, hence NoControl.
         GameObject& c = MakeCanvasObject("C");
         ButtonBox("Below", c, 0, 0, 500, 500, log);
         Box("Caption", c, 0, 0, 500, 500, false).AddComponent<Text>("words");
       },
       At(100, 100), Outcome::NoControl, "Caption", ""},
      {"a backdrop catches the press meant for what lies beneath",
       [](auto* log) {
         GameObject& c = MakeCanvasObject("C");
         ButtonBox("Below", c, 0, 0, 500, 500, log);
         Box("Backdrop", c, 0, 0, 1920, 1080);
       },
       At(100, 100), Outcome::NoControl, "Backdrop", ""},
      {"a group that does not block lets presses through its widgets",
       [](auto* log) {
         // The group sits on Panel but also covers the button inside it, so neither the panel's
         // image nor InPanel catches the press.
         GameObject& c = MakeCanvasObject("C");
         ButtonBox("Below", c, 0, 0, 500, 500, log);
         GameObject& panel = Box("Panel", c, 0, 0, 1920, 1080);
         panel.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
         ButtonBox("InPanel", panel, 0, 0, 300, 300, log);
       },
       At(100, 100), Outcome::Pressed, "Below", "Below"},
      {"a group that ignores its parents blocks again",
       [](auto* log) {
         // The scene of the row above with one addition: a group on the inner button that no
         // longer listens to Panel's. It blocks by default, so the button is a target again, while
         // Panel's own image still lets presses through.
         GameObject& c = MakeCanvasObject("C");
         ButtonBox("Below", c, 0, 0, 500, 500, log);
         GameObject& panel = Box("Panel", c, 0, 0, 1920, 1080);
         panel.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
         Button& inner = ButtonBox("InPanel", panel, 0, 0, 300, 300, log);
         inner.gameObject().AddComponent<CanvasGroup>().SetIgnoreParentGroups(true);
       },
       At(100, 100), Outcome::Pressed, "InPanel", "InPanel"},
      {"a group that is not interactable stops the press",
       [](auto* log) {
         // Panel has no image here, so the target is the button itself. An uninteractable group
         // still catches the press, and Below hears nothing.
         GameObject& c = MakeCanvasObject("C");
         ButtonBox("Below", c, 0, 0, 500, 500, log);
         GameObject& panel = Box("Panel", c, 0, 0, 800, 800, false);
         panel.AddComponent<CanvasGroup>().SetInteractable(false);
         ButtonBox("Locked", panel, 0, 0, 300, 300, log);
       },
       At(100, 100), Outcome::NotInteractable, "Locked", ""},
      {"the nearest button ancestor at any depth is pressed",
       [](auto* log) {
         // The press climbs from Icon through Frame, which has neither image nor button, to Play
         // two levels up.
         GameObject& c = MakeCanvasObject("C");
         Button& b = ButtonBox("Play", c, 0, 0, 400, 400, log);
         GameObject& frame = Box("Frame", b.gameObject(), 0, 0, 400, 400, false);
         Box("Icon", frame, 50, 50, 100, 100);
       },
       At(75, 75), Outcome::Pressed, "Icon", "Play"},
      {"a nearest button that is not interactable does not pass the press up",
       [](auto* log) {
         // The climb ends at the first button found, whether or not it can be used, so Outer does
         // not get a press meant for Inner.
         GameObject& c = MakeCanvasObject("C");
         Button& outer = ButtonBox("Outer", c, 0, 0, 600, 600, log);
         ButtonBox("Inner", outer.gameObject(), 10, 10, 100, 100, log).SetInteractable(false);
       },
       At(50, 50), Outcome::NotInteractable, "Inner", ""},
      {"a disabled canvas neither shows nor catches",
       [](auto* log) {
         ButtonBox("Low", MakeCanvasObject("Low", 0), 0, 0, 500, 500, log);
         GameObject& top = MakeCanvasObject("Top", 9);
         ButtonBox("High", top, 0, 0, 500, 500, log);
         top.GetComponent<Canvas>()->SetEnabled(false);
       },
       At(100, 100), Outcome::Pressed, "Low", "Low"},
      {"a disabled nested canvas hides its part only",
       [](auto* log) {
         // The inner canvas is a child of the same root as Low. Turning it off removes High, while
         // the root canvas goes on showing Low.
         GameObject& c = MakeCanvasObject("C");
         ButtonBox("Low", c, 0, 0, 500, 500, log);
         GameObject& layer = Box("Layer", c, 0, 0, 1920, 1080, false);
         layer.AddComponent<Canvas>().SetEnabled(false);
         ButtonBox("High", layer, 0, 0, 500, 500, log);
       },
       At(100, 100), Outcome::Pressed, "Low", "Low"},
      {"an inactive object is not there",
       [](auto* log) {
         GameObject& c = MakeCanvasObject("C");
         ButtonBox("Low", c, 0, 0, 500, 500, log);
         ButtonBox("Hidden", c, 0, 0, 500, 500, log).gameObject().SetActive(false);
       },
       At(100, 100), Outcome::Pressed, "Low", "Low"},
      {"a child outside its parent's rectangle is still hit",
       [](auto* log) {
         // Positions count from the parent's lower left corner, so Far spans 900 to 1000 by 500 to
         // 600, well outside the 10 by 10 parent. Parents do not clip what can be hit.
         GameObject& c = MakeCanvasObject("C");
         GameObject& small = Box("Small", c, 0, 0, 10, 10, false);
         ButtonBox("Far", small, 900, 500, 100, 100, log);
       },
       At(950, 550), Outcome::Pressed, "Far", "Far"},
      {"an image without a RectTransform has no area",
       [](auto* log) {
         // Loose is the later sibling and would lie above Low if it had an area.
         GameObject& c = MakeCanvasObject("C");
         ButtonBox("Low", c, 0, 0, 500, 500, log);
         GameObject::Create("Loose", &c.transform()).AddComponent<Image>();
       },
       At(100, 100), Outcome::Pressed, "Low", "Low"},
      {"nothing under the point",
       [](auto* log) { ButtonBox("Low", MakeCanvasObject("C"), 0, 0, 500, 500, log); },
       At(1000, 1000), Outcome::Missed, "", ""},
      {"right and bottom edges lie outside",
       [](auto* log) { ButtonBox("Low", MakeCanvasObject("C"), 0, 0, 500, 500, log); },
       {500.0f, 700.0f}, Outcome::Missed, "", ""},
      {"a toggle flips",
       [](auto* log) {
         // The toggle starts on and its listener is added afterwards, so the one entry expected is
         // the "off" from the press.
         GameObject& go = Box("Sound", MakeCanvasObject("C"), 0, 0, 100, 100);
         go.AddComponent<Toggle>(true).onValueChanged.AddListener([log](bool on) { log->push_back(on ? "on" : "off"); });
       },
       At(50, 50), Outcome::Pressed, "Sound", "off"},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each row, so canvases left by one case cannot cover the next. It has to
    // exist before the scene is built.
    Engine engine;
    std::vector<std::string> heard;
    c.build(&heard);
    PointerRouter& router = PointerRouter::current();
    // Asked before pressing, since a press may change the scene. PressAt must then report the same
    // object.
    const GameObject* hit = router.Raycast(c.point);
    EXPECT_EQ(hit != nullptr ? hit->name() : std::string(), c.hit);
    const PointerRouter::Result r = router.PressAt(c.point);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.hit != nullptr ? r.hit->name() : std::string(), c.hit);
    // The whole list is compared, so a listener that ran twice, or a second control that heard the
    // press, fails as well.
    EXPECT_EQ(heard, std::string(c.pressed).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.pressed});
    // PressAt is a complete tap, and its pointer must not stay down afterwards.
    EXPECT_FALSE(router.IsDown(PointerRouter::kTapPointer));
  }
}

class PointerRouterTest : public ::testing::Test {
 protected:
  LogCapture log;
  Engine engine;
  // Filled by the listeners that ButtonBox adds, in the order in which the buttons were pressed.
  std::vector<std::string> heard;
};

// A control anchored to each corner and a panel sliding in, at the reference size and on phones
// wider and smaller than it: match height keeps the controls' size in proportion to the height
// and takes the corner ones out to the screen's edges.
TEST_F(PointerRouterTest, ScalerFitsTheReferenceLayoutToTheScreen) {
  GameObject& c = MakeCanvasObject("C");
  auto anchored = [&](std::string_view name, Vector2 anchor, Vector2 pos) -> RectTransform& {
    RectTransform& rt = GameObject::Create(name, &c.transform()).AddComponent<RectTransform>();
    rt.SetAnchorMin(anchor);
    rt.SetAnchorMax(anchor);
    // The anchor doubles as the pivot, so a control hangs from a corner or edge of the screen by
    // the same point of its own rectangle, and the position is the gap between the two.
    rt.SetPivot(anchor);
    rt.SetAnchoredPosition(pos);
    rt.SetSizeDelta({200, 100});
    return rt;
  };
  RectTransform& back = anchored("Back", {0, 1}, {40, -40});
  RectTransform& fire = anchored("Fire", {1, 0}, {-40, 40});
  RectTransform& pause = anchored("Pause", {0.5f, 1}, {0, -20});
  RectTransform& panel = GameObject::Create("Panel", &c.transform()).AddComponent<RectTransform>();
  panel.SetAnchorMin({0, 0});
  panel.SetAnchorMax({1, 1});
  panel.SetSizeDelta({-200, -100});  // 100 in from the left and right, 50 from top and bottom
  RectTransform& inPanel = GameObject::Create("Row", &panel.transform()).AddComponent<RectTransform>();
  // Stretches across Panel's width with nothing added, and keeps a height of 80 centred on Panel's
  // middle.
  inPanel.SetAnchorMin({0, 0.5f});
  inPanel.SetAnchorMax({1, 0.5f});
  inPanel.SetSizeDelta({0, 80});

  struct Size {
    int w, h;
  };
  for (Size size : {Size{1920, 1080}, Size{2400, 1080}, Size{844, 390}, Size{1280, 720}, Size{3200, 1440}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    engine.SetScreenSize(size.w, size.h);
    const float W = static_cast<float>(size.w);
    const float H = static_cast<float>(size.h);
    // Pixels per layout unit when height is matched to the reference of 1080. On an 844x390 screen
    // it is about 0.361, so a control 200 units wide takes about 72 pixels.
    const float s = H / 1080.0f;
    auto near = [](Rect a, Rect b) {
      EXPECT_NEAR(a.x, b.x, 0.01f);
      EXPECT_NEAR(a.y, b.y, 0.01f);
      EXPECT_NEAR(a.width, b.width, 0.01f);
      EXPECT_NEAR(a.height, b.height, 0.01f);
    };
    near(ScreenRectOf(c), {0, 0, W, H});
    near(ScreenRectOf(back), {40 * s, 40 * s, 200 * s, 100 * s});
    // Screen y runs down from the top. Fire's lower edge is 40 units above the bottom and it is
    // 100 tall, so its top is 140 up; its left edge is 40 + 200 = 240 in from the right.
    near(ScreenRectOf(fire), {W - 240 * s, H - 140 * s, 200 * s, 100 * s});
    near(ScreenRectOf(pause), {W / 2 - 100 * s, 20 * s, 200 * s, 100 * s});
    near(ScreenRectOf(panel), {100 * s, 50 * s, W - 200 * s, H - 100 * s});
    near(ScreenRectOf(inPanel), {100 * s, H / 2 - 40 * s, W - 200 * s, 80 * s});

    // Sliding in: the panel's local position is where a tween moves it; everything under it
    // follows. Popping up by scale sizes it about its pivot.
    panel.transform().SetLocalPosition({0, -120, 0});
    // Moving down by 120 layout units adds 120 * s to the screen's y. The row is checked rather
    // than the panel to show that children follow.
    near(ScreenRectOf(inPanel), {100 * s, H / 2 - 40 * s + 120 * s, W - 200 * s, 80 * s});
    panel.transform().SetLocalPosition({0, 0, 0});
    panel.transform().SetLocalScale({0.5f, 0.5f, 1});
    // Halving about the centre puts each edge midway between its old place and the middle. On
    // 1920x1080 the left edge goes from 100 to 530 and the width from 1720 to 860, still centred
    // on 960.
    near(ScreenRectOf(panel), {W / 4 + 50 * s, H / 4 + 25 * s, (W - 200 * s) / 2, (H - 100 * s) / 2});
    // Put back because the next screen size reuses the same panel.
    panel.transform().SetLocalScale({1, 1, 1});
  }

  // Match width instead fits the reference width to the screen's.
  c.GetComponent<CanvasScaler>()->matchWidthOrHeight = 0.0f;
  engine.SetScreenSize(2400, 1080);
  // The width ratio is 2400 / 1920 = 1.25, so 200 units become 250 pixels. Matching the height
  // would have left them at 200.
  EXPECT_NEAR(ScreenRectOf(back).width, 250.0f, 0.01f);
  EXPECT_THROW(engine.SetScreenSize(0, 1080), std::invalid_argument);
  EXPECT_THROW(engine.SetScreenSize(1920, Engine::kMaxScreenSide + 1), std::invalid_argument);
}

// Pressing a control by identity must obey the same cover rules as a real pointer. Popup's higher
// order puts its full-screen Backdrop over Play, while Close, a child of Backdrop, lies above it
// and stays reachable.
TEST_F(PointerRouterTest, PressControlIsRefusedNamingTheCover) {
  GameObject& menu = MakeCanvasObject("Menu");
  Button& play = ButtonBox("Play", menu, 100, 100, 200, 100, &heard);
  Button& hidden = ButtonBox("Hidden", menu, 400, 100, 200, 100, &heard);
  hidden.gameObject().SetActive(false);
  GameObject& popup = MakeCanvasObject("Popup", 10);
  GameObject& backdrop = Box("Backdrop", popup, 0, 0, 1920, 1080);
  Button& close = ButtonBox("Close", backdrop, 800, 400, 200, 100, &heard);

  PointerRouter& router = PointerRouter::current();
  EXPECT_EQ(router.CoveredBy(play), "Backdrop");
  EXPECT_EQ(router.CoveredBy(close), "");
  PointerRouter::Result r = router.PressControl(play);
  EXPECT_EQ(r.outcome, Outcome::Covered);
  EXPECT_EQ(r.coveredBy, "Backdrop");
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(router.PressControl(hidden).outcome, Outcome::NotShown);
  // Lookup by name finds a shown control even while it is covered, but not one whose object is
  // inactive.
  EXPECT_EQ(PointerRouter::FindControl("Play"), &play);
  EXPECT_EQ(PointerRouter::FindControl("Hidden"), nullptr);

  EXPECT_TRUE(router.PressControl(close).pressed());
  popup.SetActive(false);
  EXPECT_EQ(router.CoveredBy(play), "");
  EXPECT_TRUE(router.PressControl(play).pressed());
  // The refused presses left no entry, so the list holds just the two that went through.
  EXPECT_EQ(heard, (std::vector<std::string>{"Close", "Play"}));

  // Off the screen it cannot be pressed at all.
  engine.SetScreenSize(400, 1080);
  // The narrower screen keeps its height, so the scale stays 1 and Play, spanning 100 to 300,
  // still fits within 400.
  EXPECT_EQ(router.PressControl(play).outcome, Outcome::Pressed);
  play.gameObject().GetComponent<RectTransform>()->SetAnchoredPosition({5000, 100});
  EXPECT_EQ(router.PressControl(play).outcome, Outcome::NotShown);
}

// Several pointers at once, each delivering its down, drag and up to what it went down on, and a
// click only when it lifts over the control it went down on.
TEST_F(PointerRouterTest, HeldPointersKeepTheirControls) {
  GameObject& c = MakeCanvasObject("C");
  GameObject& stick = Box("Stick", c, 0, 0, 400, 400);
  EventTrigger& trigger = stick.AddComponent<EventTrigger>();
  std::vector<std::string> events;
  for (auto type : {EventTriggerType::PointerDown, EventTriggerType::BeginDrag, EventTriggerType::Drag,
                    EventTriggerType::EndDrag, EventTriggerType::PointerUp}) {
    trigger.AddEntry(type).callback.AddListener([&events, type](const PointerEventData& d) {
      // Each entry is the event's number, then "@" and the horizontal movement, so the one list
      // checks kind, order and distance.
      events.push_back(std::to_string(static_cast<int>(type)) + "@" + std::to_string(static_cast<int>(d.delta.x)));
    });
  }
  GameObject& sliderObject = Box("Volume", c, 1000, 0, 500, 100);
  Slider& volume = sliderObject.AddComponent<Slider>();
  Button& fire = ButtonBox("Fire", c, 1600, 0, 200, 200, &heard);

  PointerRouter& router = PointerRouter::current();
  EXPECT_TRUE(router.PointerDown(1, At(200, 200)).pressed());
  EXPECT_TRUE(router.PointerDown(2, At(1100, 50)).pressed());
  // The slider starts at x = 1000 and is 500 wide: (1100 - 1000) / 500 = 0.2, and at 1350 it is
  // 0.7. Pressing alone already sets the value.
  EXPECT_NEAR(volume.value(), 0.2f, 1e-4f);
  EXPECT_TRUE(router.PointerMove(1, At(230, 200)).pressed());
  EXPECT_TRUE(router.PointerMove(1, At(1900, 200)).pressed());  // far outside: still the stick's
  EXPECT_TRUE(router.PointerMove(2, At(1350, 50)).pressed());
  EXPECT_NEAR(volume.value(), 0.7f, 1e-4f);
  EXPECT_EQ(router.HeldControl(1), &trigger);
  EXPECT_TRUE(router.PointerUp(1, At(1900, 200)).pressed());
  // The first move yields a begin and a drag with the same 30; the second yields 1900 - 230 =
  // 1670. Lifting at the last position moves nothing, and the up comes before the end of the drag.
  EXPECT_EQ(events, (std::vector<std::string>{"0@0", "3@30", "4@30", "4@1670", "1@0", "5@0"}));
  EXPECT_FALSE(router.IsDown(1));
  // The pointer was already lifted, so a second up finds nothing held and is reported instead of
  // reaching another control.
  EXPECT_EQ(router.PointerUp(1, At(0, 0)).outcome, Outcome::NotHeld);

  // Down on the button, slid off and lifted elsewhere: no click. Lifted over it: a click.
  EXPECT_TRUE(router.PointerDown(3, At(1700, 100)).pressed());
  // No move is sent in between, so the place of the lift alone decides that this is no click.
  router.PointerUp(3, At(100, 900));
  EXPECT_TRUE(heard.empty());
  router.PointerDown(3, At(1700, 100));
  // Lifted at another point than the press but still inside Fire, which spans 1600 to 1800 by 0 to
  // 200.
  router.PointerUp(3, At(1650, 150));
  EXPECT_EQ(heard, (std::vector<std::string>{"Fire"}));

  // Held controls by identity, and a release of everything.
  EXPECT_TRUE(router.HoldControl(volume, 4).pressed());
  // Holding by identity presses the middle of the control, halfway along the slider.
  EXPECT_NEAR(volume.value(), 0.5f, 1e-4f);
  EXPECT_TRUE(router.DragPointer(4, {-250, 0}).pressed());
  // Dragging takes a movement, not a position: 250 to the left is half of the 500 width, from 0.5
  // down to 0.
  EXPECT_NEAR(volume.value(), 0.0f, 1e-4f);
  router.PointerDown(5, At(1700, 100));
  router.ReleaseAll();
  EXPECT_FALSE(router.IsDown(4));
  EXPECT_FALSE(router.IsDown(5));
  // Pointer 5 was still over Fire when everything was released, and no second click is heard.
  EXPECT_EQ(heard, (std::vector<std::string>{"Fire"}));
  (void)fire;
}

// Sources are added from the weakest to the strongest, so each must take over from the one before:
// the object's name, its ControlLabel, then the text shown beneath it with the bold tags stripped.
TEST_F(PointerRouterTest, LabelIsTheShownTextElseTheCaptionElseTheName) {
  GameObject& c = MakeCanvasObject("C");
  GameObject& play = ButtonBox("MainMenuPlay", c, 0, 0, 100, 100, &heard).gameObject();
  EXPECT_EQ(LabelOf(play), "MainMenuPlay");
  play.AddComponent<ControlLabel>("Play");
  EXPECT_EQ(LabelOf(play), "Play");
  GameObject& text = GameObject::Create("Text", &play.transform());
  text.AddComponent<Text>("<b>PLAY</b>");
  EXPECT_EQ(LabelOf(play), "PLAY");
  text.SetActive(false);
  // An inactive text is not shown, so the label falls back to the caption and not all the way to
  // the name.
  EXPECT_EQ(LabelOf(play), "Play");

  GameObject& damage = GameObject::Create("Damage", &c.transform());
  damage.AddComponent<Text>("22");
  // A bare number has no caption of its own and gives an empty string; ValueCaption supplies what
  // the number stands for.
  EXPECT_EQ(CaptionOf(damage), "");
  damage.AddComponent<ValueCaption>("Damage");
  EXPECT_EQ(CaptionOf(damage), "Damage");
}

}  // namespace
}  // namespace fieldops
