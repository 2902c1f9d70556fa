/*
 * Checks that tapping a link in a text opens the address listed under that link's name. A tap goes
 * from TextWithLinks to HrefManager, which logs the name, looks it up in its table and hands the
 * address to the application's link opener. A recording opener stands in for the real one, so
 * tests can compare the addresses and no browser starts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/text.h"
#include "kits/links/text_with_links.h"
#include "services/href_manager.h"

namespace fieldops {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class HrefManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    opener = std::make_shared<RecordingLinkOpener>();
    Application::SetLinkOpener(opener);
    GameObject& go = GameObject::Create("ConsentText");
    go.AddComponent<Text>();
    links = &go.AddComponent<TextWithLinks>(
        "By playing you accept our <link=\"terms\">Terms</link> and "
        "<link=\"privacy\">Privacy Policy</link>.");
    href = &go.AddComponent<HrefManager>();
    // "terms" is listed twice on purpose, so that a lookup taking the last match would open the
    // wrong address.
    href->hyperLinkDetails = {{"terms", "https://docs.example/terms"},
                              {"privacy", "https://docs.example/privacy"},
                              {"terms", "https://docs.example/old-terms"}};
    engine.Step(kFrame);
    log.Clear();
  }
  // The opener is set for the whole application and would otherwise stay in place for later tests.
  void TearDown() override { Application::SetLinkOpener(nullptr); }

  LogCapture log;
  Engine engine;
  std::shared_ptr<RecordingLinkOpener> opener;
  TextWithLinks* links = nullptr;
  HrefManager* href = nullptr;
};

TEST_F(HrefManagerTest, ATappedLinkOpensTheFirstEntryOfThatName) {
  ASSERT_TRUE(links->ClickLink("terms"));
  ASSERT_TRUE(links->ClickLink("privacy"));
  EXPECT_EQ(opener->opened(),
            (std::vector<std::string>{"https://docs.example/terms", "https://docs.example/privacy"}));
  EXPECT_TRUE(log.Contains(LogType::Log, "Click on the terms"));
  EXPECT_TRUE(log.Contains(LogType::Log, "Click on the privacy"));
}

// The handler is called directly, since the text has no such links. "Terms" fails on its capital
// letter, and an empty name finds no entry either; each still writes exactly one line.
TEST_F(HrefManagerTest, ANameWithoutAnEntryOnlyWritesTheLine) {
  for (const char* name : {"cookies", "Terms", ""}) {
    SCOPED_TRACE(name);
    log.Clear();
    href->OnHrefClick(name);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].message, std::string("Click on the ") + name);
  }
  EXPECT_TRUE(opener->opened().empty());
}

// Subscribed on the first frame only: once hidden, the text's links are not handled here again.
TEST_F(HrefManagerTest, AfterADeactivationLinksAreNoLongerOpened) {
  links->gameObject().SetActive(false);
  links->gameObject().SetActive(true);
  engine.Step(kFrame);
  links->ClickLink("terms");
  EXPECT_TRUE(opener->opened().empty());
}

// Switching the object off is part of the check: with no link text there was never a subscription,
// and the clean-up must cope with that.
TEST(HrefManagerAlone, WithoutALinkTextNothingIsSubscribedAndNothingFails) {
  LogCapture log;
  Engine engine;
  HrefManager& href = GameObject::Create("Plain").AddComponent<HrefManager>();
  href.hyperLinkDetails = {{"terms", "https://docs.example/terms"}};
  engine.RunFrames(2);
  href.gameObject().SetActive(false);
  EXPECT_EQ(log.Count(LogType::Exception), 0);
}

}  // namespace
}  // namespace fieldops
