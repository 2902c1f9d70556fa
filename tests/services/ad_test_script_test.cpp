/*
 * Drives the ad test panel as a user would: text typed into the index fields and presses on its
 * four buttons go through AdTestScript, and the results are read back from LocalAdService, the
 * native ad object and the captured log. The fixture fills in the widgets by hand and then runs
 * one frame, after which the buttons respond. The last test does without the fixture, to cover a
 * panel with no widgets.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/widgets/button.h"
#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/input_field.h"
#include "kits/ads/local_ad_service.h"
#include "kits/ads/native_ad.h"
#include "services/ad_test_script.h"

namespace fieldops {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class AdTestScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ads = &LocalAdService::Install();
    GameObject& panel = GameObject::Create("AdTestPanel");
    auto button = [&](const char* name) -> Button& {
      return GameObject::Create(name, &panel.transform()).AddComponent<Button>();
    };
    script = &panel.AddComponent<AdTestScript>();
    AdTestUI& ui = script->adTestUI;
    ui.showbannerButton = &button("ShowBanner");
    ui.hidebannerButton = &button("HideBanner");
    ui.shownativeButton = &button("ShowNative");
    ui.hidenativeButton = &button("HideNative");
    ui.bannerInputField =
        &GameObject::Create("BannerIndex", &panel.transform()).AddComponent<InputField>();
    ui.nativeInputField =
        &GameObject::Create("NativeIndex", &panel.transform()).AddComponent<InputField>();
    GameObject& nativeObject = GameObject::Create("NativeAd");
    // Switched off before the NativeAd is added, so the ad starts hidden and the first show has to
    // activate it.
    nativeObject.SetActive(false);
    native = &nativeObject.AddComponent<NativeAd>();
    ui.nativeAd = &nativeObject;
    engine.Step(kFrame);
    // Start-up messages are dropped here, so a test that counts entries sees just its own.
    log.Clear();
  }

  // Declared before the engine and so destroyed after it: messages written while the engine shuts
  // down are still captured.
  LogCapture log;
  Engine engine;
  LocalAdService* ads = nullptr;
  AdTestScript* script = nullptr;
  NativeAd* native = nullptr;
};

// The typed 5 must travel from the field to the ad's placementIndex and on to the service; after
// hiding, the service reports -1 for a view that shows nothing.
TEST_F(AdTestScriptTest, NativeButtonsShowAndHideTheTypedPlacement) {
  script->adTestUI.nativeInputField->SetText("5");
  ASSERT_TRUE(script->adTestUI.shownativeButton->Press());
  EXPECT_TRUE(native->gameObject().activeSelf());
  EXPECT_EQ(native->placementIndex, 5);
  EXPECT_EQ(ads->ShownPlacement(native->view()), 5);
  ASSERT_TRUE(script->adTestUI.hidenativeButton->Press());
  EXPECT_FALSE(native->gameObject().activeSelf());
  EXPECT_EQ(ads->ShownPlacement(native->view()), -1);
}

// The presses themselves succeed, but neither they nor a direct ShowBanner call sends a request to
// the service.
TEST_F(AdTestScriptTest, BannerButtonsAreInert) {
  ASSERT_TRUE(script->adTestUI.showbannerButton->Press());
  ASSERT_TRUE(script->adTestUI.hidebannerButton->Press());
  script->ShowBanner(true);
  EXPECT_EQ(ads->Count(AdRequestKind::ShowBanner), 0);
  EXPECT_EQ(ads->Count(AdRequestKind::HideBanner), 0);
}

// Setting the text is enough to change an index, with no button press. The two messages differ in
// the space after the colon, and both forms are pinned.
TEST_F(AdTestScriptTest, TypedIndicesAreLoggedInTheirOwnFormats) {
  script->adTestUI.bannerInputField->SetText("3");
  script->adTestUI.nativeInputField->SetText("12");
  EXPECT_EQ(script->bannerIndex, 3);
  EXPECT_EQ(script->nativeIndex, 12);
  ASSERT_EQ(log.entries().size(), 2u);
  EXPECT_EQ(log.entries()[0].message, "banner index: 3");
  EXPECT_EQ(log.entries()[1].message, "native index:12");
}

struct ParseCase {
  const char* text;
  int expected;  // the index afterwards; it starts at 9
};

// Outer spaces and one leading sign are accepted. Refused text, including a number too big for an
// int, leaves the 9 in place and logs a warning. The log check reads an expected 9 as a refusal,
// so no accepted case may use that value.
TEST_F(AdTestScriptTest, OnlyWholeNumbersChangeTheIndex) {
  const ParseCase cases[] = {
      {"12", 12}, {" 7 ", 7},   {"+4", 4},        {"-2", -2},          {"0", 0},
      {"abc", 9}, {"", 9},      {"3.5", 9},       {"5x", 9},           {"+-5", 9},
      {"+", 9},   {"- 1", 9},   {"99999999999", 9}, {"2147483647", 2147483647},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    script->bannerIndex = 9;
    log.Clear();
    script->UpdateBannerIndex(c.text);
    EXPECT_EQ(script->bannerIndex, c.expected);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].type, c.expected == 9 ? LogType::Warning : LogType::Log);
  }
}

// Neither the missing widgets nor the missing ad object may throw. Once an object is assigned,
// ShowNative still activates it, although no service was installed.
TEST(AdTestScriptAlone, MissingWidgetsAndNoServiceAreSkipped) {
  LogCapture log;
  Engine engine;
  AdTestScript& script = GameObject::Create("AdTestPanel").AddComponent<AdTestScript>();
  engine.Step(kFrame);
  script.ShowNative(true);
  script.ShowNative(false);
  GameObject& nativeObject = GameObject::Create("NativeAd");
  nativeObject.SetActive(false);
  nativeObject.AddComponent<NativeAd>();
  script.adTestUI.nativeAd = &nativeObject;
  script.ShowNative(true);
  EXPECT_TRUE(nativeObject.activeSelf());
  EXPECT_EQ(log.Count(LogType::Exception), 0);
}

}  // namespace
}  // namespace fieldops
