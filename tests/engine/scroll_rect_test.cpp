// A row of buttons wider than its viewport, dragged by a finger through the router: the row
// follows the finger on the screen (at any canvas scale), stops before it would leave the
// viewport's middle empty, and a swipe that began on a button does not press it while a tap does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_scaler.h"
#include "engine/widgets/image.h"
#include "engine/widgets/pointer_router.h"
#include "engine/widgets/rect_mask_2d.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_rect.h"

namespace fieldops {
namespace {

RectTransform& Placed(GameObject& go, float x, float y, float w, float h) {
  RectTransform& rt = go.AddComponent<RectTransform>();
  rt.SetAnchorMin({0, 0});
  rt.SetAnchorMax({0, 0});
  rt.SetPivot({0, 0});
  rt.SetAnchoredPosition({x, y});
  rt.SetSizeDelta({w, h});
  return rt;
}

struct Row {
  RectTransform* content = nullptr;
  std::vector<Button*> buttons;
  std::vector<std::string> pressed;
};

// A 1000-unit viewport at x 100 holding twenty 150-unit buttons side by side.
void MakeRow(Row& row) {
  GameObject& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<CanvasScaler>();
  GameObject& viewport = GameObject::Create("Viewport", &canvas.transform());
  Placed(viewport, 100, 400, 1000, 200);
  viewport.AddComponent<RectMask2D>();
  ScrollRect& scroll = viewport.AddComponent<ScrollRect>();
  GameObject& levels = GameObject::Create("Levels", &viewport.transform());
  row.content = &Placed(levels, 0, 0, 3000, 200);
  scroll.content = row.content;
  for (int i = 0; i < 20; ++i) {
    GameObject& go = GameObject::Create("Level" + std::to_string(i + 1), &levels.transform());
    Placed(go, 150.0f * static_cast<float>(i), 25, 150, 150);
    go.AddComponent<Image>();
    Button& button = go.AddComponent<Button>();
    button.onClick.AddListener([&row, i] { row.pressed.push_back(std::to_string(i + 1)); });
    row.buttons.push_back(&button);
  }
}

struct ScreenCase {
  const char* name;
  int width;
  int height;
};

TEST(ScrollRectTest, TheRowFollowsTheFingerAndASwipeIsNoTap) {
  for (const ScreenCase& screen : {ScreenCase{"reference", 1920, 1080}, ScreenCase{"phone", 844, 390}}) {
    SCOPED_TRACE(screen.name);
    Engine engine;
    engine.SetScreenSize(screen.width, screen.height);
    Row row;
    MakeRow(row);
    PointerRouter& router = PointerRouter::current();
    const Rect before = ScreenRectOf(row.buttons[3]->gameObject());
    // Down on level 4, three moves to the left, lifted still over level 4 (still in view).
    const Vector2 start = before.center();
    const float stride = static_cast<float>(screen.width) / 20.0f;
    ASSERT_TRUE(router.PointerDown(1, start).pressed());
    for (int step = 1; step <= 3; ++step) {
      EXPECT_TRUE(router.PointerMove(1, {start.x - stride * static_cast<float>(step), start.y}).pressed());
    }
    const Rect after = ScreenRectOf(row.buttons[3]->gameObject());
    EXPECT_NEAR(after.x, before.x - 3.0f * stride, 0.01f) << "the row moved with the finger";
    EXPECT_NEAR(after.y, before.y, 0.01f);
    router.PointerUp(1, after.center());
    EXPECT_TRUE(row.pressed.empty()) << "a swipe presses nothing";
    // A tap on the same button presses it.
    EXPECT_TRUE(router.PressAt(after.center()).pressed());
    EXPECT_EQ(row.pressed, std::vector<std::string>{"4"});

    // Dragged far to either side, the row still covers the viewport's middle.
    const Rect view = ScreenRectOf(*row.content->gameObject().parentObject());
    const float middle = view.x + view.width * 0.5f;
    for (const float far : {-20000.0f, 20000.0f}) {
      // Down just left of the middle, where some button always lies.
      const Vector2 at{middle - 10.0f, view.y + view.height * 0.5f};
      ASSERT_TRUE(router.PointerDown(2, at).pressed());
      router.PointerMove(2, {at.x + far, at.y});
      router.PointerUp(2, {at.x + far, at.y});
      const Rect content = ScreenRectOf(*row.content);
      EXPECT_LE(content.x, middle + 0.01f) << far;
      EXPECT_GE(content.x + content.width, middle - 0.01f) << far;
      EXPECT_NEAR(far < 0 ? content.x + content.width : content.x, middle, 0.01f) << "it stops at the middle";
    }
  }
}

}  // namespace
}  // namespace fieldops
