/*
 * Drives the consent screen from launch to the next scene and checks what is stored, what the ad
 * service is told and how long the move takes. ConsentScreen builds the objects and wires them to
 * a UserConsentManager; the fixture registers it as scene 0 and a splash scene, optionally with a
 * second copy, as scene 1. A test sets stored preferences first, then calls Launch, answers if
 * asked and steps the engine until the active scene changes. The last test repeats this with two
 * engines over one data folder to show that the answer survives a restart.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/data_folder.h"
#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/storage/preference_store.h"
#include "engine/objects/scene_manager.h"
#include "engine/time/time.h"
#include "kits/ads/local_ad_service.h"
#include "services/user_consent_manager.h"

namespace fieldops {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kDeviceId = "TEST-DEVICE-0042";

// The consent screen as the first scene of the build authors it, and a second scene that may
// hold a copy offering only the privacy button.
struct ConsentScreen {
  Ref<UserConsentManager> manager;
  Ref<GameObject> terms;
  Ref<GameObject> privacy;
  Ref<GameObject> background;

  void Build() {
    GameObject& bg = GameObject::Create("Background");
    // The panel is a child of the background, so hiding the background hides the question as well.
    // The privacy button stands apart and can be shown without it.
    GameObject& panel = GameObject::Create("TermsPanel", &bg.transform());
    // Panel and button both start hidden, so whichever is active after the launch was shown by the
    // manager.
    panel.SetActive(false);
    GameObject& button = GameObject::Create("PrivacyButton");
    button.SetActive(false);
    UserConsentManager& m = GameObject::Create("UserConsent").AddComponent<UserConsentManager>();
    m.TermsPanel = &panel;
    m.PrivacyButton = &button;
    m.Background = &bg;
    m.admobTestDeviceID = kDeviceId;
    manager = &m;
    terms = &panel;
    privacy = &button;
    background = &bg;
  }
};

class UserConsentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starts every test as a first launch; tests of a later launch write TermsShown and
    // userConsent themselves before calling Launch.
    PreferenceStore::DeleteAll();
    // The order of registration gives the build index: Consent is 0, the scene Launch loads, and
    // Splash is 1, the one the tests wait for.
    engine.AddScene("Consent", [this] { first.Build(); });
    engine.AddScene("Splash", [this] {
      GameObject::Create("SplashScreen");
      // Read when the scene is built, not when it is registered, so a test can still set the flag
      // after SetUp.
      if (consentInSecondScene) later.Build();
    });
  }
  void Launch(bool withService = true) {
    // The service is installed before the scene loads, because the manager is expected to have
    // registered the test device by the end of the first frame.
    if (withService) ads = &LocalAdService::Install();
    SceneManager::LoadScene(0);
    engine.Step(kFrame);
  }
  int ActiveIndex() const { return SceneManager::GetActiveScene().buildIndex; }
  /// Real seconds until the next scene became active, up to `limit`.
  double SecondsUntilNextScene(double limit) {
    // Adds up the frame lengths it steps by, so the result does not depend on how fast the test
    // runs. If the scene does not change it returns about `limit`, which is why callers check
    // ActiveIndex() too.
    double t = 0.0;
    while (ActiveIndex() == 0 && t < limit) {
      engine.Step(kFrame);
      t += kFrame;
    }
    return t;
  }

  // Declared first and so destroyed last: the folder is still there while the engine shuts down.
  testing::DataFolder folder;
  LogCapture log;
  Engine engine;
  ConsentScreen first;
  ConsentScreen later;
  bool consentInSecondScene = false;
  LocalAdService* ads = nullptr;
};

TEST_F(UserConsentTest, FirstLaunchRegistersTheDeviceAndAsksWithoutStartingTheService) {
  Launch();
  ASSERT_TRUE(first.manager);
  EXPECT_TRUE(first.terms->activeSelf());
  EXPECT_FALSE(first.privacy->activeSelf());
  ASSERT_EQ(ads->testDevices().size(), 1u);
  EXPECT_EQ(ads->testDevices()[0], kDeviceId);
  EXPECT_FALSE(ads->initialized());
  engine.RunFor(10.0);
  EXPECT_EQ(ActiveIndex(), 0);  // waits for an answer, however long
}

// `delay` is the wait in seconds between the answer and the next scene: 2.0 after yes, 0.5 after
// no.
struct AnswerCase {
  const char* name;
  bool yes;
  double delay;
};

class UserConsentAnswerTest : public UserConsentTest,
                              public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(UserConsentAnswerTest, FirstAnswerIsStoredAppliedAndLeadsOnAfterItsDelay) {
  const AnswerCase c = GetParam();
  Launch();
  if (c.yes) {
    first.manager->OnClickYes();
  } else {
    first.manager->OnClickNo();
  }
  EXPECT_EQ(PreferenceStore::GetInt("TermsShown", 0), 1);
  // The fallback of -1 tells a stored no (0) from an answer that was not stored at all.
  EXPECT_EQ(PreferenceStore::GetInt("userConsent", -1), c.yes ? 1 : 0);
  EXPECT_EQ(first.manager->userConsent, c.yes);
  EXPECT_TRUE(ads->initialized());
  EXPECT_EQ(ads->userConsent(), c.yes);
  EXPECT_FALSE(first.terms->activeSelf());
  const double waited = SecondsUntilNextScene(10.0);
  EXPECT_EQ(ActiveIndex(), 1);
  // Time is counted in whole frames, so the wait may be off by up to two and a half of them, about
  // 0.04 s. That is far less than the 1.5 s between the two delays.
  EXPECT_NEAR(waited, c.delay, 2.5 * kFrame);
  EXPECT_EQ(ads->Count(AdRequestKind::Initialize), 1);
}

TEST_P(UserConsentAnswerTest, LaterLaunchSkipsTheQuestionAndStartsWithTheStoredAnswer) {
  const AnswerCase c = GetParam();
  PreferenceStore::SetInt("TermsShown", 1);
  PreferenceStore::SetInt("userConsent", c.yes ? 1 : 0);
  Launch();
  EXPECT_FALSE(first.terms->activeSelf());
  EXPECT_TRUE(ads->initialized());
  EXPECT_EQ(ads->userConsent(), c.yes);
  EXPECT_EQ(first.manager->userConsent, c.yes);
  EXPECT_EQ(ads->testDevices().size(), 1u);
  const double waited = SecondsUntilNextScene(10.0);
  EXPECT_EQ(ActiveIndex(), 1);
  EXPECT_NEAR(waited, 2.0, 2.5 * kFrame);  // the stored answer waits 2 s, whichever it is
}

INSTANTIATE_TEST_SUITE_P(Answers, UserConsentAnswerTest,
                         ::testing::Values(AnswerCase{"Yes", true, 2.0},
                                           AnswerCase{"No", false, 0.5}),
                         [](const ::testing::TestParamInfo<AnswerCase>& answer) {
                           // Names the cases by their answer, so a failure shows Yes or No instead
                           // of an index.
                           return std::string(answer.param.name);
                         });

TEST_F(UserConsentTest, AnyStoredNonZeroCountsAsAnsweredAndAsConsent) {
  // 7 and -3 stand for yes in both keys: a comparison with 1, or a test for greater than 0, would
  // fail here.
  PreferenceStore::SetInt("TermsShown", 7);
  PreferenceStore::SetInt("userConsent", -3);
  Launch();
  EXPECT_FALSE(first.terms->activeSelf());
  EXPECT_TRUE(ads->userConsent());
}

TEST_F(UserConsentTest, TheWaitRunsInGameTime) {
  Launch();
  Time::SetTimeScale(0.0f);
  first.manager->OnClickNo();
  // Ten times the 0.5 s delay of a no, but at scale 0 none of it counts. Once time runs again, 0.6
  // s is enough.
  engine.RunFor(5.0);
  EXPECT_EQ(ActiveIndex(), 0);
  Time::SetTimeScale(1.0f);
  engine.RunFor(0.6);
  EXPECT_EQ(ActiveIndex(), 1);
}

TEST_F(UserConsentTest, ACopyInALaterSceneOnlyOffersThePrivacyButton) {
  consentInSecondScene = true;
  PreferenceStore::SetInt("TermsShown", 1);
  PreferenceStore::SetInt("userConsent", 1);
  Launch();
  SecondsUntilNextScene(5.0);
  ASSERT_EQ(ActiveIndex(), 1);
  // Gives the copy a frame of its own to start in, as the loop above stops as soon as the scene
  // index changes.
  engine.Step(kFrame);
  ASSERT_TRUE(later.manager);
  EXPECT_FALSE(later.background->activeSelf());
  EXPECT_TRUE(later.privacy->activeSelf());
  // Asks for the state in the hierarchy, which takes the hidden background above the panel into
  // account.
  EXPECT_FALSE(later.terms->activeInHierarchy());
  EXPECT_EQ(ads->Count(AdRequestKind::Initialize), 1);  // only the first scene's
  // Both copies register the device, one call each, although only the first starts the service.
  EXPECT_EQ(ads->Count(AdRequestKind::RegisterTestDevice), 2);
  engine.RunFor(5.0);
  EXPECT_EQ(ActiveIndex(), 1);  // and it loads nothing
}

TEST_F(UserConsentTest, AnsweringInALaterSceneStoresAndAppliesButLoadsNothing) {
  consentInSecondScene = true;
  PreferenceStore::SetInt("TermsShown", 1);
  PreferenceStore::SetInt("userConsent", 1);
  Launch();
  SecondsUntilNextScene(5.0);
  engine.Step(kFrame);
  ASSERT_TRUE(later.manager);
  // The stored answer was yes, so this no must replace it in the store and in the service that is
  // already running.
  later.manager->OnClickNo();
  EXPECT_EQ(PreferenceStore::GetInt("userConsent", -1), 0);
  EXPECT_FALSE(ads->userConsent());
  // Longer than either delay, so a load wrongly scheduled by the answer would show.
  engine.RunFor(3.0);
  EXPECT_EQ(ActiveIndex(), 1);
}

TEST_F(UserConsentTest, WithoutTheServiceTheScreenStillAnswersAndMovesOn) {
  Launch(false);
  first.manager->OnClickYes();
  EXPECT_EQ(PreferenceStore::GetInt("userConsent", 0), 1);
  SecondsUntilNextScene(5.0);
  EXPECT_EQ(ActiveIndex(), 1);
  EXPECT_EQ(log.Count(LogType::Exception), 0);
}

// Two runs of the game on one device: the answer given in the first is what the second starts
// the service with, without asking again.
TEST(UserConsentAcrossLaunches, TheSecondLaunchUsesTheFirstLaunchsAnswer) {
  // Lives outside the loop, so both launches share one folder, while the engine, the screen and
  // the service are set up anew in each round.
  testing::DataFolder folder;
  LogCapture log;
  for (int launch = 0; launch < 2; ++launch) {
    SCOPED_TRACE(launch == 0 ? "first launch" : "second launch");
    Engine engine;
    ConsentScreen screen;
    engine.AddScene("Consent", [&] { screen.Build(); });
    engine.AddScene("Splash", [] { GameObject::Create("SplashScreen"); });
    LocalAdService& ads = LocalAdService::Install();
    SceneManager::LoadScene(0);
    engine.Step(kFrame);
    if (launch == 0) {
      ASSERT_TRUE(screen.terms->activeSelf());
      screen.manager->OnClickNo();
      // Covers the 0.5 s wait after a no, so the first launch has moved on before it quits.
      engine.RunFor(1.0);
      EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
      engine.Quit();  // the store reaches the device when the application quits
    } else {
      EXPECT_FALSE(screen.terms->activeSelf());
      EXPECT_TRUE(ads.initialized());
      EXPECT_FALSE(ads.userConsent());
      // 1.9 s is just short of the 2 s wait for a stored answer, and 0.2 s more makes 2.1 s, just
      // past it.
      engine.RunFor(1.9);
      EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
      engine.RunFor(0.2);
      EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    }
  }
}

}  // namespace
}  // namespace fieldops
