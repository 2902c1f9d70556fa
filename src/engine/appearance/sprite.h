#pragma once
// Sprite: a named picture. An asset, not part of any scene: content code owns it (for example as
// a member of a data asset) and widgets refer to it with Ref, so an image whose sprite was
// destroyed shows none.

#include <string_view>

#include "engine/objects/object.h"

namespace fieldops {

class Sprite final : public Object {
 public:
  explicit Sprite(std::string_view name) : Object(name) {}
};

}  // namespace fieldops
