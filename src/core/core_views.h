#pragma once
// The screens that the game state refreshes. Core sits below the front end, so it declares what
// it needs of those screens here and finds them by searching the current scene
// (Object::FindObjectOfType<ICoinDisplay>() and so on); the front-end controllers implement them.
// A screen that is not showing is not found, and then nothing is refreshed.

namespace fieldops {

/// Shows the profile's coin balance (the main menu).
class ICoinDisplay {
 public:
  virtual ~ICoinDisplay() = default;
  /// Writes the profile's current coins into the display.
  virtual void RefreshCoins() = 0;

 protected:
  ICoinDisplay() = default;
  ICoinDisplay(const ICoinDisplay&) = default;
  ICoinDisplay& operator=(const ICoinDisplay&) = default;
};

/// A screen that draws itself from a catalogue and must redraw after the catalogue changed
/// behind its back.
class IRefreshableView {
 public:
  virtual ~IRefreshableView() = default;
  virtual void RefreshView() = 0;

 protected:
  IRefreshableView() = default;
  IRefreshableView(const IRefreshableView&) = default;
  IRefreshableView& operator=(const IRefreshableView&) = default;
};

/// The level selection (section cards and level buttons); refreshed after every level was
/// opened. Its own type, because the main menu scene holds the weapon selection as well and
/// each catalogue refreshes only its own screen.
class ILevelSelectionView : public IRefreshableView {};

/// The weapon selection; refreshed after every weapon was unlocked.
class IWeaponSelectionView : public IRefreshableView {};

}  // namespace fieldops
