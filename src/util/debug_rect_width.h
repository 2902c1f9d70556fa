#pragma once
// DebugRectWidth: a placeholder that scenes still carry; it does nothing on any frame.

#include "engine/objects/component.h"

namespace fieldops {

class DebugRectWidth : public Component {};

}  // namespace fieldops
