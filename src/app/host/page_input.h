#pragma once
// PageInput: what a player's page asks for (docs/protocol.md), done as a player's hands would do
// it: a press on a control by its key, a tap at a point, fingers through the pointer routing,
// held keys and the walking and looking on the mission's touch controls, a slider's value, the
// back key, the application going to the background and coming back. Both ways to reach the
// game from the page use it: `fieldops serve` over its WebSocket and the game compiled into the
// page. A message that makes no sense now changes nothing and says why.

#include <string>

#include "serve/page_message.h"
#include "view/screen_model.h"
#include "view/screen_model_builder.h"

namespace fieldops {

class GameHost;
class PlayerDriver;

class PageInput {
 public:
  PageInput(GameHost& host, PlayerDriver& driver);

  /// Applies one message; false with the reason in `why`. Watch mode is the caller's (it owns
  /// the bot): a Watch message is refused here.
  bool Apply(const serve::PageMessage& message, std::string& why);

  /// Before every frame: lets go of the back key once it has been seen.
  void ReleaseKeys();

  /// The page's size the screens are laid out for (0 before its hello), and whether it is a
  /// touch device.
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  bool touch() const { return touch_; }

 private:
  void LayOutFor(int width, int height);
  bool PressKey(const std::string& key, std::string& why);
  bool SetValue(const std::string& key, float value, std::string& why);

  GameHost& host_;
  PlayerDriver& driver_;
  ScreenModelBuilder builder_;
  ScreenModel model_;
  int backFrames_ = 0;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  bool touch_ = false;
};

}  // namespace fieldops
