#pragma once
// Texture: a named picture asset that materials refer to (enemy skins, skies).

#include <string_view>

#include "engine/objects/object.h"

namespace fieldops {

class Texture final : public Object {
 public:
  explicit Texture(std::string_view name, int width = 0, int height = 0)
      : Object(name), width_(width), height_(height) {}

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_;
  int height_;
};

}  // namespace fieldops
