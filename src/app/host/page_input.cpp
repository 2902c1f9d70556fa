/*
 * Carries out page messages on the running game. Apply picks a handler by message type: walking,
 * looking and held keys go to the PlayerDriver, which acts on them in its BeforeFrame, while taps
 * and fingers go straight to the PointerRouter. Presses and values addressed by key first rebuild
 * the screen model, so they meet the controls shown now. The back key is the one input that needs
 * a later step: ReleaseKeys must run before each frame to let it go.
 */
#include "app/host/page_input.h"

#include "app/host/game_host.h"
#include "app/host/player_driver.h"
#include "engine/widgets/pointer_router.h"
#include "kits/input/touch_input.h"
#include "view/control_press.h"

namespace fieldops {

namespace {

// Joins the lambdas into one object whose call operators are all visible, so std::visit picks the
// one matching the message's type.
template <typename... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

/// Degrees the view turns for one CSS pixel of mouse movement.
constexpr float kLookDegreesPerPixel = 0.15f;

}  // namespace

PageInput::PageInput(GameHost& host, PlayerDriver& driver) : host_(host), driver_(driver) {}

bool PageInput::Apply(const serve::PageMessage& message, std::string& why) {
  namespace page = serve::page;
  // Every message type needs a handler here and each must return bool, or this does not compile. A
  // handler that returns false also fills in the reason.
  return std::visit(
      Overloaded{
          [&](const page::Hello& hello) {
            touch_ = hello.touch;
            LayOutFor(hello.width, hello.height);
            return true;
          },
          [&](const page::Resize& resize) {
            LayOutFor(resize.width, resize.height);
            return true;
          },
          [&](const page::Press& press) { return PressKey(press.key, why); },
          [&](const page::PressAt& press) {
            const PointerRouter::Result result = PointerRouter::current().PressAt({press.x, press.y});
            if (!result.pressed()) why = "nothing there takes a press";
            return result.pressed();
          },
          [&](const page::Pointer& pointer) {
            PointerRouter& router = PointerRouter::current();
            const Vector2 point{pointer.x, pointer.y};
            switch (pointer.phase) {
              case page::PointerPhase::Down:
                router.PointerDown(pointer.id, point);
                break;
              case page::PointerPhase::Move:
                router.PointerMove(pointer.id, point);
                break;
              // A cancelled finger is lifted like any other, so the router is not left with a
              // pointer that stays down.
              case page::PointerPhase::Up:
              case page::PointerPhase::Cancel:
                router.PointerUp(pointer.id, point);
                break;
            }
            return true;
          },
          [&](const page::Hold& hold) {
            switch (hold.key) {
              case page::HeldKey::Fire:
                driver_.SetFire(hold.down);
                break;
              case page::HeldKey::Zoom:
                driver_.SetZoom(hold.down);
                break;
              // Reload and grenade are single taps for the driver, so only the key going down
              // counts; fire and zoom also need the release, which ends the hold.
              case page::HeldKey::Reload:
                if (hold.down) driver_.Reload();
                break;
              case page::HeldKey::Grenade:
                if (hold.down) driver_.ThrowGrenade();
                break;
            }
            return true;
          },
          [&](const page::Move& move) {
            // This also ends a walk to an object that the driver has under way.
            driver_.SetMove(move.x, move.y);
            return true;
          },
          [&](const page::Look& look) {
            // Page y grows downwards while the driver's positive pitch looks up, hence the minus:
            // a movement of 100 right and 20 down turns 15 degrees right and 3 down. Turning by
            // hand also drops the driver's aim target.
            driver_.Turn(look.dx * kLookDegreesPerPixel, -look.dy * kLookDegreesPerPixel);
            return true;
          },
          [&](const page::SetValue& set) { return SetValue(set.key, set.value, why); },
          [&](const page::Back&) {
            TouchInput::SetKey(KeyCode::Escape, true);
            // Two, because ReleaseKeys counts down before the frame runs: the first call leaves 1
            // and that frame sees Escape held, the second reaches 0 and releases it. With 1 the
            // key would be gone before any frame saw it.
            backFrames_ = 2;
            return true;
          },
          [&](const page::Background&) {
            if (!host_.inBackground()) host_.Background();
            return true;
          },
          [&](const page::Foreground&) {
            if (host_.inBackground()) host_.Foreground();
            return true;
          },
          [&](const page::Watch&) {
            why = "watch mode is not offered here";
            return false;
          },
      },
      message);
}

// At 0 the count is left alone, so calls with no back key pending do nothing.
void PageInput::ReleaseKeys() {
  if (backFrames_ > 0 && --backFrames_ == 0) TouchInput::SetKey(KeyCode::Escape, false);
}

void PageInput::LayOutFor(int width, int height) {
  // The page draws the screen 1:1: the game lays its screens out for the page's own size.
  screenWidth_ = width;
  screenHeight_ = height;
  host_.engine().SetScreenSize(width, height);
}

// The control found points into model_, so it must not be used after the next Build.
bool PageInput::PressKey(const std::string& key, std::string& why) {
  builder_.Build(model_);
  const ModelControl* control = model_.Find(key);
  if (control == nullptr) {
    why = "no control '" + key + "' on the screen";
    return false;
  }
  // A press carries no value, so a slider is sent to SetValue instead.
  if (control->kind == ControlKind::Slider) {
    why = "'" + control->name + "' is a slider: set its value";
    return false;
  }
  const PressResult result = PressModelControl(*control);
  if (!result.ok) why = "'" + control->name + "' " + result.why;
  return result.ok;
}

// Sets a slider by dragging it and a toggle by pressing it, since a toggle can only be flipped.
bool PageInput::SetValue(const std::string& key, float value, std::string& why) {
  builder_.Build(model_);
  const ModelControl* control = model_.Find(key);
  if (control == nullptr || (control->kind != ControlKind::Slider && control->kind != ControlKind::Toggle)) {
    why = "no slider or toggle '" + key + "' on the screen";
    return false;
  }
  PressResult result;
  if (control->kind == ControlKind::Slider) {
    // For a toggle, 0.5 and above means on. One that is on and asked for 0.7 already agrees and is
    // left alone, as a press would switch it off; asked for 0.2 it is pressed.
    result = DragModelSlider(*control, value);
  } else if ((control->value != 0.0f) == (value >= 0.5f)) {
    return true;
  } else {
    result = PressModelControl(*control);
  }
  if (!result.ok) why = "'" + control->name + "' " + result.why;
  return result.ok;
}

}  // namespace fieldops
