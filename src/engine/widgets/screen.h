#pragma once
// Screen: the current engine's screen size, for code that lays out or presses widgets without
// holding the engine (Engine::SetScreenSize changes it). 1920x1080 without an engine.

namespace fieldops {

class Screen {
 public:
  Screen() = delete;
  static int width();
  static int height();
};

}  // namespace fieldops
