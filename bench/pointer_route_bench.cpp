// Routing one press among the widgets of a full screen: the raycast through every canvas in
// draw order, the control found, and its click.

#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_scaler.h"
#include "engine/engine.h"
#include "engine/widgets/image.h"
#include "engine/widgets/pointer_router.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"

namespace fieldops {
namespace {

RectTransform& Place(GameObject& go, float x, float y, float w, float h) {
  RectTransform& rt = go.AddComponent<RectTransform>();
  rt.SetAnchorMin({0, 0});
  rt.SetAnchorMax({0, 0});
  rt.SetPivot({0, 0});
  rt.SetAnchoredPosition({x, y});
  rt.SetSizeDelta({w, h});
  return rt;
}

// `widgets` widgets in panels of 20 on two canvases: each a button with an image and a caption
// child, laid out in a grid, the panels overlapping. The press lands on the button drawn first,
// under every other panel, so the raycast walks all of them.
void BM_PointerRoute(benchmark::State& state) {
  Engine engine;
  engine.SetScreenSize(2400, 1080);
  int clicks = 0;
  int made = 0;
  Button* first = nullptr;
  for (int c = 0; c < 2; ++c) {
    GameObject& canvas = GameObject::Create("Canvas" + std::to_string(c));
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>().SetSortingOrder(c);
    canvas.AddComponent<CanvasScaler>();
    for (int p = 0; made < state.range(0) && p < 100; ++p) {
      if (c == 0 && made >= state.range(0) / 2) break;
      GameObject& panel = GameObject::Create("Panel", &canvas.transform());
      Place(panel, 40.0f * static_cast<float>(p % 5), 30.0f * static_cast<float>(p % 4), 1600.0f, 900.0f);
      for (int i = 0; i < 10 && made < state.range(0); ++i, made += 2) {
        GameObject& go = GameObject::Create("Button", &panel.transform());
        Place(go, 300.0f + 110.0f * static_cast<float>(i % 5), 200.0f + 110.0f * static_cast<float>(i / 5), 100.0f, 100.0f);
        go.AddComponent<Image>();
        Button& b = go.AddComponent<Button>();
        b.onClick.AddListener([&clicks] { ++clicks; });
        if (first == nullptr) first = &b;
        GameObject& caption = GameObject::Create("Caption", &go.transform());
        Place(caption, 0, 0, 100, 30).gameObject().AddComponent<Text>("OK").SetRaycastTarget(false);
      }
    }
  }
  // A point inside the first button that no later button covers.
  const Vector2 point{10.0f, 1065.0f};
  GameObject& corner = GameObject::Create("Corner", &first->transform());
  Place(corner, -295.0f, -195.0f, 20.0f, 20.0f).gameObject().AddComponent<Image>();
  PointerRouter& router = PointerRouter::current();
  if (router.Raycast(point) != &corner) state.SkipWithError("the press does not reach the first button");
  router.PressAt(point);
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(router.PressAt(point));
  state.counters["allocs/press"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
  state.counters["widgets"] = static_cast<double>(made);
  if (clicks < 1) state.SkipWithError("no click");
}
BENCHMARK(BM_PointerRoute)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fieldops
