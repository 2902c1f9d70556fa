/*
 * Start takes one of three paths: a later scene swaps the background for the privacy button, a
 * first scene with a stored answer applies it and schedules the next scene, and otherwise the
 * terms panel opens and waits for a button. Both buttons go through Answer, which stores the
 * choice, applies it and closes the panel.
 */
#include "services/user_consent_manager.h"

#include "core/global_strings_container.h"
#include "engine/debug.h"
#include "engine/storage/preference_store.h"
#include "engine/objects/scene_manager.h"
#include "kits/ads/ad_service.h"
#include "util/screen_objects.h"

namespace fieldops {

namespace {

// Seconds of scaled time the screen stays up before the next scene: after a consent (given now
// or on an earlier launch), and after a refusal.
constexpr float kDelayAfterConsent = 2.0f;
constexpr float kDelayAfterRefusal = 0.5f;

bool InFirstScene() { return SceneManager::GetActiveScene().buildIndex == 0; }

using screen::SetShown;

}  // namespace

void UserConsentManager::Start() {
  if (AdService* ads = AdService::Instance()) ads->RegisterTestDevice(admobTestDeviceID);
  if (!InFirstScene()) {
    SetShown(Background, false);
    SetShown(PrivacyButton, true);
    return;
  }
  // A missing consent value reads as 0, just like a stored refusal, so this second key tells
  // "refused" from "never asked".
  if (PreferenceStore::GetInt(GlobalStringsContainer::TERMSSHOWN_PREF, 0) != 0) {
    ApplyConsent(PreferenceStore::GetInt(GlobalStringsContainer::USERCONSENT_PREF, 0) != 0);
    Invoke("LoadNextScene", [this] { LoadNextScene(); }, kDelayAfterConsent);
    return;
  }
  SetShown(TermsPanel, true);
}

void UserConsentManager::OnClickYes() { Answer(true, kDelayAfterConsent); }

void UserConsentManager::OnClickNo() { Answer(false, kDelayAfterRefusal); }

void UserConsentManager::Answer(bool consent, float delayBeforeNextScene) {
  PreferenceStore::SetInt(GlobalStringsContainer::USERCONSENT_PREF, consent ? 1 : 0);
  PreferenceStore::SetInt(GlobalStringsContainer::TERMSSHOWN_PREF, 1);
  ApplyConsent(consent);
  SetShown(TermsPanel, false);
  // An answer given in a later scene updates the stored consent and the ad service but leaves the
  // player in that scene.
  if (InFirstScene()) Invoke("LoadNextScene", [this] { LoadNextScene(); }, delayBeforeNextScene);
}

void UserConsentManager::ApplyConsent(bool consent) {
  userConsent = consent;
  Debug::Log(consent ? "User consent: true" : "User consent: false");
  if (AdService* ads = AdService::Instance()) ads->Initialize(consent);
}

void UserConsentManager::LoadNextScene() {
  // The active scene is read when the delay ends; from build index 0 this loads index 1.
  SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex + 1);
}

}  // namespace fieldops
