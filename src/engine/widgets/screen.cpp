/*
 * Reads and changes the screen size kept in the engine's state, and hands out the engine's pointer
 * router.
 */
#include "engine/widgets/screen.h"

#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "engine/internal/engine_state.h"
#include "engine/widgets/pointer_router.h"

namespace fieldops {

int Screen::width() {
  const Engine* e = Engine::currentOrNull();
  return e != nullptr ? e->screenWidth() : 1920;
}

int Screen::height() {
  const Engine* e = Engine::currentOrNull();
  return e != nullptr ? e->screenHeight() : 1080;
}

// Both sides are checked before either is stored, so a throw leaves the old size whole. The layout
// is marked changed last, once the new size can be read.
void Engine::SetScreenSize(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxScreenSide || height > kMaxScreenSide) {
    throw std::invalid_argument("screen size " + std::to_string(width) + "x" + std::to_string(height) +
                                " is outside 1.." + std::to_string(kMaxScreenSide) + " on a side");
  }
  state_->screenWidth = width;
  state_->screenHeight = height;
  detail::LayoutChanged();
}

int Engine::screenWidth() const { return state_->screenWidth; }
int Engine::screenHeight() const { return state_->screenHeight; }

// Built and registered as a system on the first call only; the state owns it and later calls
// return the same router.
PointerRouter& Engine::pointerRouter() {
  if (!state_->pointerRouter) {
    state_->pointerRouter = std::make_unique<PointerRouter>();
    AddSystem(*state_->pointerRouter);
  }
  return *state_->pointerRouter;
}

}  // namespace fieldops
