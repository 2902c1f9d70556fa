#pragma once
// The game-wide constants: preference keys, scene names, store links, ad placements, sound
// names and the drop icons' animation parameter. Every preference-store key the game itself
// reads or writes is named here, so a key is spelled in one place only.
//
// Preference keys (all integer values, read with a default):
//   "isAutoFire"     1 = auto-fire on, anything else off            default 0
//   "GameRated"      non-zero once the player chose to rate the game default 0
//   "MainMenuLoaded" non-zero once the main menu has been shown      default 0
//   "Section"        section the level selection opens on            default 0
//   "<n>"            (the section number in decimal digits) exists once the unlock of section n
//                    was announced in a mission; only its presence counts
//   "TermsShown"     non-zero once the consent question was answered default 0
//   "userConsent"    1 = consent given, 0 = refused                  default 0
// The platform services keep keys of their own in the same store.

#include <string>
#include <string_view>

#include "engine/appearance/animator.h"

namespace fieldops {

struct GlobalStringsContainer {
  // --- Preference keys ---
  static constexpr std::string_view RATEUS_PREF = "GameRated";
  static constexpr std::string_view MAINMENULOADEDPREF = "MainMenuLoaded";
  static constexpr std::string_view AUTOFIRE_PREF = "isAutoFire";
  static constexpr std::string_view SECTION_PREF = "Section";
  static constexpr std::string_view TERMSSHOWN_PREF = "TermsShown";
  static constexpr std::string_view USERCONSENT_PREF = "userConsent";
  /// The key that marks the unlock of `section` as announced: its decimal digits ("1").
  static std::string SectionAnnouncedPref(int section) { return std::to_string(section); }

  // --- Scene names ---
  static constexpr std::string_view MAINMENU = "MainMenu";
  static constexpr std::string_view LOADINGSCENENAME = "Loading";
  static constexpr std::string_view GAMEPLAY = "Gameplay";

  // --- Store links ---
  /// The game's own store page, opened to rate the game.
  static constexpr std::string_view RATEUS = "market://details?id=com.fieldops.game";
  /// The maker's listing in the store.
  static constexpr std::string_view MOREAPPS = "market://search?q=pub:FieldOps";
  static constexpr std::string_view PRIVACYPOLICYLINK = "https://fieldops.example/privacy-policy";

  // --- Ad placements (the others are passed as plain numbers where they are used) ---
  static constexpr int TOPSIMPLEBANNERINDEX = 0;
  static constexpr int MEDIUMRECTBANNERINDEX = 1;
  static constexpr int REWARDEDVIDEOINDEX = 7;

  // --- Sound names ---
  static constexpr std::string_view MainMenuMusic = "MainMenuMusic";
  static constexpr std::string_view GamePlayMusic = "GamePlayMusic";
  static constexpr std::string_view ButtonClickSound = "ButtonClickSound";
  static constexpr std::string_view MissionStartSound = "MissionStartSound";
  static constexpr std::string_view HeadShotSound = "HeadShotSound";
  static constexpr std::string_view EnemyDown = "EnemyDown";
  static constexpr std::string_view CTWin = "CTWin";
  /// The failed mission's end screen.
  static constexpr std::string_view CTLose = "CTLose";
  static constexpr std::string_view STARSOUND = "STARSOUND";
  static constexpr std::string_view PANELANIMATIONSOUND = "PanelAnimation";
  static constexpr std::string_view PickupSounds = "PickupSounds";

  // --- Animation ---
  /// The drop icons' integer animation parameter "PickupAnimIndex", by the engine's hash, so
  /// that the drop icons and this constant cannot disagree.
  static constexpr int pickupAnimationIndex = Animator::StringToHash("PickupAnimIndex");
};

}  // namespace fieldops
