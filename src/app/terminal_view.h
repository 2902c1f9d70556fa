#pragma once
// TerminalView: the game drawn as text. Between missions: the scene, the coins, the shown texts
// and the numbered controls. In a mission also a HUD line (clock, enemies left, health,
// grenades, weapon in hand, scope), a small top-down radar turned with the player (ahead is up)
// and the list of what it shows, numbered the way commands name targets (e1, c1, d1).

#include <string>

namespace fieldops {

class Battlefield;
struct ScreenSnapshot;

class TerminalView {
 public:
  /// Radar size in characters and the world distance from its centre to its rim.
  static constexpr int kRadarWidth = 23;
  static constexpr int kRadarHeight = 11;
  static constexpr float kRadarRange = 40.0f;

  /// The whole screen.
  static std::string Render(const ScreenSnapshot& screen, const Battlefield& field);
  /// The parts, for tests and for a compact display.
  static std::string RenderHud(const Battlefield& field);
  static std::string RenderRadar(const Battlefield& field);
  static std::string RenderContacts(const Battlefield& field);
  static std::string RenderControls(const ScreenSnapshot& screen);
  /// The profile's coins, or -1 without a game manager.
  static int Coins();
  /// "m:ss".
  static std::string FormatClock(float seconds);
};

}  // namespace fieldops
