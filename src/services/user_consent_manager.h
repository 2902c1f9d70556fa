#pragma once
// UserConsentManager: the consent screen. In the first scene of the build it registers the test
// device, asks the player once whether ads may be personalised, starts the ad service with the
// answer (the stored one on later launches) and moves on to the next scene. A copy placed in a
// later scene only offers the privacy button.
//
// The answer is kept in the preference store ("TermsShown", "userConsent") without an explicit
// save: the store writes itself on pause and quit, and losing an answer to a crash only means
// the question is asked again.

#include <string>

#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/object.h"

namespace fieldops {

class UserConsentManager final : public Component {
 public:
  /// The consent question with its yes and no buttons (bound to OnClickYes and OnClickNo).
  Ref<GameObject> TermsPanel;
  /// Shown by copies in later scenes.
  Ref<GameObject> PrivacyButton;
  /// The screen's backdrop, hidden by copies in later scenes.
  Ref<GameObject> Background;
  /// Registered with the ad service as a test device; authored per build.
  std::string admobTestDeviceID;
  /// The consent last applied.
  bool userConsent = false;

  void OnClickYes();
  void OnClickNo();
  /// Loads the scene whose build index follows the active scene's.
  void LoadNextScene();

  UserConsentManager() = default;
  UserConsentManager(const UserConsentManager& other) = default;

 protected:
  void Start() override;

 private:
  void ApplyConsent(bool consent);
  void Answer(bool consent, float delayBeforeNextScene);
};

}  // namespace fieldops
