#pragma once
// Image: a picture widget, also used as a filled bar (health, weapon stats).

#include "engine/objects/component.h"
#include "engine/appearance/sprite.h"

namespace fieldops {

class Image final : public Component {
 public:
  enum class Type : unsigned char { Simple, Sliced, Tiled, Filled };

  Image() = default;

  /// The picture shown; empty when none was set or it was destroyed.
  Sprite* sprite() const { return sprite_.get(); }
  void SetSprite(Sprite* sprite) { sprite_ = sprite; }

  /// Whether a press landing on it stops here (engine/widgets/pointer_router.h); on by default. Only
  /// an object with its own RectTransform has an area to be pressed.
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) {
    raycastTarget_ = on;
    detail::LayoutChanged();
  }

  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }

  Type type() const { return type_; }
  /// A filled image is listed as a bar: a change of type changes what the screen lists.
  void SetType(Type type) {
    if (type_ == type) return;
    type_ = type;
    detail::LayoutChanged();
  }

  /// How much of a filled image shows, 0..1. Values outside are clamped, because bars are fed
  /// computed ratios (health over maximum, stat over cap) that may overshoot; a value that is not
  /// a number counts as 0 so that a 0/0 ratio shows an empty bar rather than a full one.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

 private:
  Ref<Sprite> sprite_;
  bool raycastTarget_ = true;
  Color color_ = Color::white();
  Type type_ = Type::Simple;
  float fillAmount_ = 1.0f;
};

}  // namespace fieldops
