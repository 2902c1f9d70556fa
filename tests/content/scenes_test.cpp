// The five scenes of the build, played the way a player reaches them.

#include <gtest/gtest.h>

#include "core/global_game_manager.h"
#include "engine/preference_store.h"
#include "game_fixture.h"

namespace fieldops {
namespace {

using testing::GameFixture;

TEST_F(GameFixture, FirstLaunchAsksForConsentThenShowsTheSplashAndTheMainMenu) {
  RunFrames(2);
  EXPECT_EQ(Scene(), "Consent");
  GameObject* terms = GameObject::Find("TermsPanel");
  ASSERT_NE(terms, nullptr);
  RunFrames(300);
  EXPECT_EQ(Scene(), "Consent") << "the question waits for an answer";
  ASSERT_TRUE(Press("Yes"));
  EXPECT_EQ(PreferenceStore::GetInt("TermsShown"), 1);
  ASSERT_TRUE(RunUntilScene("Splash", 3.0));
  RunFrames(300);
  ASSERT_TRUE(RunUntilScene("MainMenu", 10.0));
  RunFrames(300);
  ExpectCleanLog();
}

}  // namespace
}  // namespace fieldops
