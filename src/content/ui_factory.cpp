/*
 * Builds UI widgets as game objects with their components and a first size, and hands back
 * references so the caller can place and wire them. The Make functions create a new object under a
 * parent, while At, Stretch, Between and Backdrop work on an object that already exists. Placement
 * goes through RectOf, which adds a RectTransform only where there is none, so one object can be
 * placed again and again. Panels pair Backdrop, which takes the presses, with Window, which lets
 * them through.
 */
#include "content/ui_factory.h"

#include "engine/widgets/canvas_scaler.h"
#include "services/play_button_click_sound.h"

namespace fieldops::ui {

namespace {

// Points are fractions of the parent's box with y counted from the bottom, so TopRight is {1, 1}
// and Bottom is {0.5, 0}. The return after the switch sends a value outside the enum to the
// centre.
Vector2 AnchorPoint(Anchor a) {
  switch (a) {
    case Anchor::TopLeft: return {0.0f, 1.0f};
    case Anchor::Top: return {0.5f, 1.0f};
    case Anchor::TopRight: return {1.0f, 1.0f};
    case Anchor::Left: return {0.0f, 0.5f};
    case Anchor::Centre: return {0.5f, 0.5f};
    case Anchor::Right: return {1.0f, 0.5f};
    case Anchor::BottomLeft: return {0.0f, 0.0f};
    case Anchor::Bottom: return {0.5f, 0.0f};
    case Anchor::BottomRight: return {1.0f, 0.0f};
  }
  return {0.5f, 0.5f};
}

// Looks before adding, so a button sized by ControlRect and later moved by At keeps one
// RectTransform.
RectTransform& RectOf(GameObject& go) {
  if (RectTransform* rt = go.GetComponent<RectTransform>()) return *rt;
  return go.AddComponent<RectTransform>();
}

// Controls start as a thumb-sized box in the middle of their parent until placed.
RectTransform& ControlRect(GameObject& go) {
  // Twice as wide as tall: with kThumb at 96 the box is 192 by 96.
  RectTransform& rt = RectOf(go);
  rt.SetSizeDelta({kThumb * 2.0f, kThumb});
  return rt;
}

}  // namespace

// Both anchor corners share one point, which makes `size` absolute, and the pivot on that point
// makes `offset` run between matching points. At TopRight with offset {-20, -20} the widget's top
// right corner sits 20 units in from both edges.
RectTransform& At(GameObject& go, Anchor anchor, Vector2 offset, Vector2 size) {
  RectTransform& rt = RectOf(go);
  const Vector2 a = AnchorPoint(anchor);
  rt.SetAnchorMin(a);
  rt.SetAnchorMax(a);
  rt.SetPivot(a);
  rt.SetAnchoredPosition(offset);
  rt.SetSizeDelta(size);
  return rt;
}

RectTransform& Stretch(GameObject& go, float inset) {
  RectTransform& rt = Between(go, {0.0f, 0.0f}, {1.0f, 1.0f});
  // With stretched anchors the size delta is added to the parent's size, so an inset of 10 gives
  // -20, taken evenly from both sides by the centred pivot. Between zeroes the delta, so this has
  // to follow it.
  rt.SetSizeDelta({-2.0f * inset, -2.0f * inset});
  return rt;
}

RectTransform& Between(GameObject& go, Vector2 anchorMin, Vector2 anchorMax) {
  RectTransform& rt = RectOf(go);
  rt.SetAnchorMin(anchorMin);
  rt.SetAnchorMax(anchorMax);
  rt.SetPivot({0.5f, 0.5f});
  rt.SetAnchoredPosition({0.0f, 0.0f});
  rt.SetSizeDelta({0.0f, 0.0f});
  return rt;
}

GameObject& Backdrop(GameObject& panel) {
  Stretch(panel);
  Image* image = panel.GetComponent<Image>();
  if (image == nullptr) image = &panel.AddComponent<Image>();
  image->SetColor(Color{0.0f, 0.0f, 0.0f, 0.6f});
  image->SetRaycastTarget(true);
  return panel;
}

GameObject& Window(GameObject& panel, Vector2 size) {
  GameObject& window = GameObject::Create(panel.name() + "Window", &panel.transform());
  At(window, Anchor::Centre, {0.0f, 0.0f}, size);
  // The panel behind it catches the presses; a cover is named after the panel.
  window.AddComponent<Image>().SetRaycastTarget(false);
  return window;
}

GameObject& Node(std::string_view name, Transform* parent, bool shown) {
  GameObject& go = GameObject::Create(name, parent);
  if (!shown) go.SetActive(false);
  return go;
}

Canvas& MakeCanvas(std::string_view name, Transform* parent, int sortingOrder) {
  GameObject& go = GameObject::Create(name, parent);
  go.AddComponent<RectTransform>().SetSizeDelta(kReference);
  Canvas& canvas = go.AddComponent<Canvas>();
  canvas.SetSortingOrder(sortingOrder);
  CanvasScaler& scaler = go.AddComponent<CanvasScaler>();
  scaler.referenceResolution = kReference;
  // 1 scales by height alone: on a 2400 by 1080 screen the scale stays 1 and the layout gains
  // width.
  scaler.matchWidthOrHeight = 1.0f;
  return canvas;
}

Text& MakeText(std::string_view name, GameObject& parent, std::string_view text) {
  GameObject& go = GameObject::Create(name, &parent.transform());
  RectOf(go).SetSizeDelta({400.0f, 60.0f});
  Text& t = go.AddComponent<Text>(text);
  t.SetRaycastTarget(false);
  return t;
}

Image& PressArea(GameObject& go) {
  Image* image = go.GetComponent<Image>();
  if (image == nullptr) image = &go.AddComponent<Image>();
  image->SetRaycastTarget(true);
  return *image;
}

Button& MakeButton(std::string_view name, GameObject& parent, bool shown) {
  GameObject& go = GameObject::Create(name, &parent.transform());
  ControlRect(go);
  go.AddComponent<Image>();
  Button& button = go.AddComponent<Button>();
  go.AddComponent<PlayButtonClickSound>();
  if (!shown) go.SetActive(false);
  return button;
}

Image& MakeImage(std::string_view name, GameObject& parent, Sprite* sprite, bool filled) {
  GameObject& go = GameObject::Create(name, &parent.transform());
  RectOf(go);
  Image& image = go.AddComponent<Image>();
  image.SetSprite(sprite);
  image.SetRaycastTarget(false);
  if (filled) image.SetType(Image::Type::Filled);
  return image;
}

Toggle& MakeToggle(std::string_view name, GameObject& parent, bool isOn) {
  GameObject& go = GameObject::Create(name, &parent.transform());
  ControlRect(go);
  go.AddComponent<Image>();
  return go.AddComponent<Toggle>(isOn);
}

Slider& MakeSlider(std::string_view name, GameObject& parent, float minValue, float maxValue, float value) {
  GameObject& go = GameObject::Create(name, &parent.transform());
  RectOf(go).SetSizeDelta({600.0f, kThumb});
  go.AddComponent<Image>();
  Slider& slider = go.AddComponent<Slider>();
  slider.SetMinValue(minValue);
  slider.SetMaxValue(maxValue);
  slider.SetValueWithoutNotify(value);
  return slider;
}

}  // namespace fieldops::ui
