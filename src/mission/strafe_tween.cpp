/*
 * Feeds the horizontal input into the tween's end position each frame and logs it sparingly.
 * Without an input reader the move counts as 0; without a tween there is neither movement nor
 * logging.
 */
#include "mission/strafe_tween.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "engine/debug.h"
#include "engine/objects/game_object.h"
#include "engine/time/time.h"
#include "kits/shooter/input_control.h"
#include "kits/tween/tween_animation.h"

namespace fieldops {

void PlayerStrafeScript::Start() {
  tweenAnimation = GetComponent<TweenAnimation>();
  inputControl = GetComponent<InputControl>();
}

void PlayerStrafeScript::Update() {
  TweenAnimation* tween = tweenAnimation.get();
  const InputControl* input = inputControl.get();
  if (tween == nullptr) return;
  const float moveX = input == nullptr ? 0.0f : input->moveX;
  LogMoveX(moveX);
  // The offset accumulates: a 0.02 second frame at moveX 0.5 adds 0.01.
  tween->endValue.x += Time::deltaTime() * moveX;
}

void PlayerStrafeScript::LogMoveX(float moveX) {
  // The flag lets the first value through even when it is 0, which equals the initial
  // loggedValue_.
  if (logged_ && moveX == loggedValue_) return;
  const double now = Time::unscaledTimeAsDouble();
  // Returning without storing the value means a change inside the interval is compared again next
  // frame, and written later if it still differs.
  if (logged_ && now - lastLogTime_ < kLogInterval) return;
  constexpr std::string_view prefix = "MoveX:";
  char line[48];
  std::memcpy(line, prefix.data(), prefix.size());
  const auto result = std::to_chars(line + prefix.size(), line + sizeof line, moveX);
  Debug::Log(std::string_view(line, static_cast<std::size_t>(result.ptr - line)));
  loggedValue_ = moveX;
  lastLogTime_ = now;
  logged_ = true;
  ++logLines_;
}

}  // namespace fieldops
