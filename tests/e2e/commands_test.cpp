// The command line of `fieldops play` and the screen it reads, on a small stand-in screen: what
// is listed and numbered, what a press reaches, and the replies to lines that make no sense.

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/terminal/commands.h"
#include "app/host/game_host.h"
#include "app/host/player_driver.h"
#include "view/screen_model.h"
#include "view/screen_model_builder.h"
#include "e2e_support.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/text.h"
#include "engine/widgets/toggle.h"
#include "kits/input/touch_input.h"
#include "kits/links/text_with_links.h"

namespace fieldops::e2e {
namespace {

// These tests run command lines through a CommandRunner against a small scene built in code, then
// check both the replies and the state the scene's listeners recorded. The fixture registers that
// scene with a GameHost and runs one frame, so each test starts on a screen that is already up.
// Run() acts on a line, Look() reads the screen back, and host_->Frame() carries out what a
// command leaves for the next frame, such as a held key. The first test needs none of this and
// checks only how a line is split.
TEST(CommandLineTest, SplitsVerbAndArguments) {
  struct Case {
    const char* line;
    const char* verb;
    std::vector<std::string> args;
    const char* rest;
  };
  // Only the verb is lower-cased; arguments keep their case because they may name controls. "PRESS
  // Play   Now" gives verb "press" and rest "Play Now", with the run of spaces reduced to one.
  // Blank lines and # comments give an empty verb, and a trailing \r does not end up in the last
  // argument.
  const Case cases[] = {
      {"", "", {}, ""},
      {"   \t ", "", {}, ""},
      {"# a comment", "", {}, ""},
      {"PRESS  Play   Now", "press", {"Play", "Now"}, "Play Now"},
      {"  fire e2 head", "fire", {"e2", "head"}, "e2 head"},
      {"wait 1.5\r", "wait", {"1.5"}, "1.5"},
  };
  for (const Case& c : cases) {
    const CommandLine command = CommandLine::Parse(c.line);
    EXPECT_EQ(command.verb, c.verb) << c.line;
    EXPECT_EQ(command.args, c.args) << c.line;
    EXPECT_EQ(command.rest, c.rest) << c.line;
  }
}

/// A screen with a bit of everything: free texts, a labelled button, a button that does not
/// take presses, a toggle, a slider, a text with a link, and a layer switched off.
struct StandIn {
  int plays = 0;
  std::function<void()> onPlay;
  GameObject* extra = nullptr;
  GameObject* locked = nullptr;
  int hiddenPresses = 0;
  std::string clickedLink;
  Slider* slider = nullptr;
  Toggle* toggle = nullptr;
};

// Creation order matters: the tests index the screen's controls in this order. Extra comes before
// PlayButton so that switching it on later puts a new control at the front of the list.
void BuildStandIn(StandIn& s) {
  GameObject& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject::Create("Title", &canvas.transform()).AddComponent<Text>("<b>FIELD OPS</b>");
  GameObject& extra = GameObject::Create("Extra", &canvas.transform());
  extra.AddComponent<Button>();
  extra.SetActive(false);
  s.extra = &extra;
  GameObject& play = GameObject::Create("PlayButton", &canvas.transform());
  play.AddComponent<Button>().onClick.AddListener([&s] {
    ++s.plays;
    // onPlay is read at press time, so a test can set it after the scene is built.
    if (s.onPlay) s.onPlay();
  });
  GameObject::Create("Label", &play.transform()).AddComponent<Text>("PLAY");
  Button& locked = GameObject::Create("Locked", &canvas.transform()).AddComponent<Button>();
  locked.SetInteractable(false);
  s.locked = &locked.gameObject();
  s.toggle = &GameObject::Create("Sound", &canvas.transform()).AddComponent<Toggle>(true);
  s.slider = &GameObject::Create("Volume", &canvas.transform()).AddComponent<Slider>();
  GameObject& terms = GameObject::Create("Terms", &canvas.transform());
  terms.AddComponent<Text>();
  TextWithLinks& links = terms.AddComponent<TextWithLinks>("Read our <link=\"privacy\">Privacy Policy</link>.");
  // The listener receives the link's id, "privacy", not its visible words. It is copied into a
  // string because a string_view does not own its characters.
  links.onLinkClick.AddListener([&s](std::string_view name) { s.clickedLink = std::string(name); });

  GameObject& hiddenLayer = GameObject::Create("Calendar");
  // Here the object stays active and only its Canvas is disabled, a different way of hiding from
  // Extra's SetActive(false).
  hiddenLayer.AddComponent<Canvas>().SetEnabled(false);
  GameObject::Create("Due", &hiddenLayer.transform()).AddComponent<Text>("Next reward in 10:00:00");
  GameObject& claim = GameObject::Create("Claim", &hiddenLayer.transform());
  claim.AddComponent<Button>().onClick.AddListener([&s] { ++s.hiddenPresses; });
}

class CommandsTest : public ::testing::Test {
 protected:
  // The frame callback dereferences runner_, so the runner must be created before the first
  // Frame().
  void SetUp() override {
    HostOptions options;
    options.dataDir = folder_.str();
    host_ = std::make_unique<GameHost>(options, [this](Engine& engine, const HostOptions&, const auto&) {
      engine.AddScene("Menu", [this] { BuildStandIn(standIn_); });
    });
    host_->SetBeforeFrame([this] {
      runner_->BeforeFrame();
      driver_.BeforeFrame();
    });
    runner_ = std::make_unique<CommandRunner>(*host_, driver_);
    host_->Frame();
  }
  // The runner was built on *host_, so it goes first. Resetting the host here also destroys it
  // while driver_ and standIn_, which its callbacks use, still exist.
  void TearDown() override {
    runner_.reset();
    host_.reset();
  }

  TempFolder folder_{"commands"};
  StandIn standIn_;
  std::unique_ptr<GameHost> host_;
  PlayerDriver driver_;
  std::unique_ptr<CommandRunner> runner_;
};

TEST_F(CommandsTest, ListsWhatShowsAndNumbersWhatTakesAPress) {
  const ScreenModel& screen = runner_->Look();
  EXPECT_EQ(screen.scene, "Menu");
  // Markup removed, button labels kept with their buttons, the switched-off layer left out.
  ASSERT_EQ(screen.texts.size(), 2u);
  EXPECT_EQ(screen.texts[0].text, "FIELD OPS");
  EXPECT_EQ(screen.texts[1].text, "Read our Privacy Policy.");
  ASSERT_EQ(screen.controls.size(), 5u);
  const ControlNumbers& numbers = runner_->numbers();
  EXPECT_EQ(screen.controls[0].label, "PLAY");
  EXPECT_EQ(screen.controls[0].name, "PlayButton");
  EXPECT_EQ(numbers.NumberOf(screen.controls[0].key), 1);
  EXPECT_FALSE(screen.controls[1].enabled);  // the locked button is listed, not numbered
  // NumberOf gives 0 for a control without a number, so the toggle after the locked button gets 2,
  // not 3.
  EXPECT_EQ(numbers.NumberOf(screen.controls[1].key), 0);
  EXPECT_EQ(screen.controls[2].kind, ControlKind::Toggle);
  EXPECT_EQ(numbers.NumberOf(screen.controls[2].key), 2);
  EXPECT_EQ(screen.controls[3].kind, ControlKind::Slider);
  EXPECT_EQ(numbers.NumberOf(screen.controls[3].key), 3);
  EXPECT_EQ(screen.controls[4].kind, ControlKind::Link);
  EXPECT_EQ(numbers.NumberOf(screen.controls[4].key), 4);
  EXPECT_FALSE(screen.ContainsText("Next reward"));
}

TEST_F(CommandsTest, KeysAndNumbersStayWhileAControlStaysOnScreen) {
  // PLAY brings up a button earlier in the scene's order and takes the locked one away.
  const ScreenModel& before = runner_->Look();
  // Keys and numbers are copied out, so the later comparison does not depend on what the second
  // Look() does to the first model. The four kept controls hold 1 to 4.
  std::vector<std::pair<std::string, int>> kept;
  for (const ModelControl& control : before.controls) {
    if (control.name != "Locked") kept.emplace_back(control.key, runner_->numbers().NumberOf(control.key));
  }
  standIn_.onPlay = [this] {
    standIn_.extra->SetActive(true);
    standIn_.locked->SetActive(false);
  };
  ASSERT_TRUE(runner_->Run("press 1").ok);
  host_->Frame();
  const ScreenModel& after = runner_->Look();
  for (const auto& [key, number] : kept) {
    ASSERT_NE(after.Find(key), nullptr) << key;
    EXPECT_EQ(runner_->numbers().NumberOf(key), number) << key;
  }
  const ModelControl* extra = FindControlByName(after, "Extra");
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(runner_->numbers().NumberOf(extra->key), 5);  // a free number, not one taken
  // List position and number are independent: Extra is first in the list yet carries 5.
  EXPECT_EQ(after.controls[0].name, "Extra");
}

// No Look() comes before these lines, so numbers must resolve without one. "press play" reaches
// the label PLAY, so letter case is ignored there.
TEST_F(CommandsTest, PressesByNumberLabelObjectNameAndOnItsOwn) {
  EXPECT_TRUE(runner_->Run("1").ok);
  EXPECT_TRUE(runner_->Run("press play").ok);
  EXPECT_TRUE(runner_->Run("press PlayButton").ok);
  EXPECT_TRUE(runner_->Run("PLAY").ok);
  EXPECT_EQ(standIn_.plays, 4);

  EXPECT_TRUE(runner_->Run("press 2").ok);
  // The toggle was created on, so a single press turns it off.
  EXPECT_FALSE(standIn_.toggle->isOn());
  EXPECT_TRUE(runner_->Run("set 3 0.25").ok);
  EXPECT_FLOAT_EQ(standIn_.slider->value(), 0.25f);
  EXPECT_TRUE(runner_->Run("link privacy").ok);
  EXPECT_EQ(standIn_.clickedLink, "privacy");
}

TEST_F(CommandsTest, RefusesWhatCannotBeDoneAndSaysWhy) {
  struct Case {
    const char* line;
    const char* reason;
  };
  // Each reason is a fragment searched for in the reply, so the wording around it may change. "set
  // 1 0.5" names an existing control, PLAY, which is refused because it is not a slider.
  const Case cases[] = {
      {"press 9", "no control numbered 9"},
      {"press Claim", "no control named 'Claim'"},  // under the switched-off layer
      {"press Locked", "no control named 'Locked'"},
      {"set 1 0.5", "no slider numbered 1"},
      {"set 3 loud", "usage: set N VALUE"},
      {"wait -1", "wait takes"},
      {"wait soon", "wait takes"},
      {"fire", "no mission"},
      {"move forward", "no mission"},
      {"dance", "unknown command 'dance'"},
  };
  for (const Case& c : cases) {
    const CommandResult result = runner_->Run(c.line);
    EXPECT_FALSE(result.ok) << c.line;
    EXPECT_NE(result.output.find(c.reason), std::string::npos) << c.line << ": " << result.output;
  }
  // Error replies alone would not show that no press got through; these counters do.
  EXPECT_EQ(standIn_.plays, 0);
  EXPECT_EQ(standIn_.hiddenPresses, 0);
}

// Run("wait 2.5") only reports the seconds in waitSeconds; advancing the host is left to the
// caller.
TEST_F(CommandsTest, WaitAsksForTimeAndBackHoldsTheKeyForOneFrame) {
  const CommandResult wait = runner_->Run("wait 2.5");
  ASSERT_TRUE(wait.ok);
  ASSERT_TRUE(wait.waitSeconds.has_value());
  EXPECT_DOUBLE_EQ(*wait.waitSeconds, 2.5);

  ASSERT_TRUE(runner_->Run("back").ok);
  host_->Frame();
  EXPECT_TRUE(TouchInput::GetKey(KeyCode::Escape));
  host_->Frame();
  EXPECT_FALSE(TouchInput::GetKey(KeyCode::Escape));
}

TEST_F(CommandsTest, QuitEndsTheSessionAndBackgroundStopsTime) {
  ASSERT_TRUE(runner_->Run("background").ok);
  // The count is taken after backgrounding, so the next Frame() must leave it unchanged and the
  // one after "foreground" must add exactly one.
  const auto frames = host_->frames();
  host_->Frame();
  EXPECT_EQ(host_->frames(), frames);  // a backgrounded game does not run
  EXPECT_FALSE(runner_->Run("press 1").ok);
  ASSERT_TRUE(runner_->Run("foreground").ok);
  host_->Frame();
  EXPECT_EQ(host_->frames(), frames + 1);

  const CommandResult quit = runner_->Run("quit");
  EXPECT_TRUE(quit.quit);
  // The host is finished as soon as the command returns, with no further Frame() call here.
  EXPECT_TRUE(host_->finished());
}

}  // namespace
}  // namespace fieldops::e2e
