#pragma once
// TerminalView: the screen model drawn as text. Between missions: the scene, the coins, the shown
// texts (values with their captions) and the numbered controls, labels first. In a mission also
// a HUD line and a small top-down radar turned with the player (ahead is up) with what it shows
// listed beside it by the ids commands take (e12 an enemy, c3 a companion, d4 a drop), so the
// whole mission screen fits 80x24.
//
// Everything the game shows passes through Printable: a name or text from a file that holds
// control characters cannot move the cursor or recolour the terminal.

#include <string>
#include <string_view>

#include "view/screen_model.h"

namespace fieldops {

class ControlNumbers;

class TerminalView {
 public:
  /// Radar size in characters and the world distance from its centre to its rim.
  static constexpr int kRadarWidth = 23;
  static constexpr int kRadarHeight = 11;
  static constexpr float kRadarRange = 40.0f;
  /// Lines wrap before this column.
  static constexpr std::size_t kWidth = 80;

  /// The whole screen.
  static std::string Render(const ScreenModel& model, const ControlNumbers& numbers);
  /// The parts, for tests and for a compact display.
  static std::string RenderHeader(const ScreenModel& model);
  static std::string RenderHud(const ScreenModel& model);
  static std::string RenderRadar(const ScreenModel& model);
  static std::string RenderTexts(const ScreenModel& model);
  static std::string RenderControls(const ScreenModel& model, const ControlNumbers& numbers);
  /// `text` with control characters written as escapes (\x1b, \n, \u009b).
  static std::string Printable(std::string_view text);
};

}  // namespace fieldops
