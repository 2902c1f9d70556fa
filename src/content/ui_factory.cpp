#include "content/ui_factory.h"

#include "engine/rect_transform.h"
#include "services/play_button_click_sound.h"

namespace fieldops::ui {

GameObject& Node(std::string_view name, Transform* parent, bool shown) {
  GameObject& go = GameObject::Create(name, parent);
  if (!shown) go.SetActive(false);
  return go;
}

Canvas& MakeCanvas(std::string_view name, Transform* parent, int sortingOrder) {
  GameObject& go = GameObject::Create(name, parent);
  go.AddComponent<RectTransform>().SetSizeDelta({1920.0f, 1080.0f});
  Canvas& canvas = go.AddComponent<Canvas>();
  canvas.SetSortingOrder(sortingOrder);
  return canvas;
}

Text& MakeText(std::string_view name, GameObject& parent, std::string_view text) {
  return GameObject::Create(name, &parent.transform()).AddComponent<Text>(text);
}

Button& MakeButton(std::string_view name, GameObject& parent, bool shown) {
  GameObject& go = GameObject::Create(name, &parent.transform());
  Button& button = go.AddComponent<Button>();
  go.AddComponent<PlayButtonClickSound>();
  if (!shown) go.SetActive(false);
  return button;
}

Image& MakeImage(std::string_view name, GameObject& parent, Sprite* sprite, bool filled) {
  Image& image = GameObject::Create(name, &parent.transform()).AddComponent<Image>();
  image.SetSprite(sprite);
  if (filled) image.SetType(Image::Type::Filled);
  return image;
}

Toggle& MakeToggle(std::string_view name, GameObject& parent, bool isOn) {
  GameObject& go = GameObject::Create(name, &parent.transform());
  return go.AddComponent<Toggle>(isOn);
}

Slider& MakeSlider(std::string_view name, GameObject& parent, float minValue, float maxValue, float value) {
  Slider& slider = GameObject::Create(name, &parent.transform()).AddComponent<Slider>();
  slider.SetMinValue(minValue);
  slider.SetMaxValue(maxValue);
  slider.SetValueWithoutNotify(value);
  return slider;
}

}  // namespace fieldops::ui
