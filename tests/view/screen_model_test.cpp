// The screen model of a small stand-in screen: what is listed as a control and with which kind,
// value and state, which texts are free, what a switched-off layer hides, that keys stay across
// builds, and the JSON form: valid, escaped, without a HUD or world outside a mission.

#include <functional>
#include <set>
#include <tuple>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_log.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/text.h"
#include "engine/widgets/toggle.h"
#include "kits/input/touch_button.h"
#include "kits/links/text_with_links.h"
#include "services/audio_manager.h"
#include "view/screen_model.h"
#include "view/screen_model_builder.h"
#include "view/screen_model_json.h"

namespace fieldops {
namespace {

// Builds one screen with a control of each kind, plus things that must not be listed as controls.
// The tests address controls by index in the order they are created here: Play 0, Locked 1, Sound
// 2, Volume 3, Name 4, Grenade 5, Terms 6. Inserting or moving a control shifts those numbers in
// the tests below.
class ScreenModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    // The tags must vanish from the model's text while the tab inside them stays, so the expected
    // text is FIELD, a tab and OPS.
    GameObject::Create("Title", &canvas.transform()).AddComponent<Text>("<b>FIELD\tOPS</b>");
    GameObject& play = GameObject::Create("Play", &canvas.transform());
    play.AddComponent<Button>();
    // The quotes and the escape character are there for the JSON test, which needs a label that
    // cannot be written out unchanged.
    GameObject::Create("Label", &play.transform()).AddComponent<Text>("Say \"go\"\x1b[31m");
    GameObject::Create("Locked", &canvas.transform()).AddComponent<Button>().SetInteractable(false);
    GameObject::Create("Sound", &canvas.transform()).AddComponent<Toggle>(false);
    Slider& volume = GameObject::Create("Volume", &canvas.transform()).AddComponent<Slider>();
    volume.SetValue(0.25f);
    GameObject::Create("Name", &canvas.transform()).AddComponent<InputField>();
    GameObject::Create("Grenade", &canvas.transform()).AddComponent<TouchButton>("Grenade");
    // One object that shows up twice in the model: its link becomes a control labelled "Privacy
    // Policy", and its whole sentence becomes a free text.
    GameObject& terms = GameObject::Create("Terms", &canvas.transform());
    terms.AddComponent<Text>();
    terms.AddComponent<TextWithLinks>("Read our <link=\"privacy\">Privacy Policy</link>.");
    Image& bar = GameObject::Create("DamageBar", &canvas.transform()).AddComponent<Image>();
    bar.SetType(Image::Type::Filled);
    bar.SetFillAmount(0.25f);
    GameObject::Create("Backdrop", &canvas.transform()).AddComponent<Image>();  // a picture, not a bar
    // The object stays active and only its Canvas is switched off. The button below it must then
    // be missing from the controls, which tests hiding by layer rather than by inactive objects.
    GameObject& hidden = GameObject::Create("Calendar");
    hidden.AddComponent<Canvas>().SetEnabled(false);
    GameObject::Create("Claim", &hidden.transform()).AddComponent<Button>();
    engine.Step(1.0 / 60.0);
  }

  // Declared first, so it is constructed before the builder and the model and destroyed after
  // them.
  Engine engine;
  // Keeps state from one build to the next, so a test that needs the result of a first build makes
  // a builder of its own.
  ScreenModelBuilder builder;
  ScreenModel model;
};

TEST_F(ScreenModelTest, ListsEveryShownControlWithItsKindValueAndState) {
  builder.Build(model);
  struct Expected {
    const char* name;
    ControlKind kind;
    bool enabled;
    bool hasValue;
    float value;
  };
  // hasValue separates a control without a value from one whose value is zero: Sound is off and
  // has the value 0, while Play has no value and its 0 is just filler. Locked is the one row
  // expected to be disabled.
  const Expected expected[] = {
      {"Play", ControlKind::Button, true, false, 0.0f},   {"Locked", ControlKind::Button, false, false, 0.0f},
      {"Sound", ControlKind::Toggle, true, true, 0.0f},   {"Volume", ControlKind::Slider, true, true, 0.25f},
      {"Name", ControlKind::Input, true, false, 0.0f},    {"Grenade", ControlKind::Touch, true, false, 0.0f},
      {"Terms", ControlKind::Link, true, false, 0.0f},
  };
  // Seven entries also mean that Claim, under the disabled canvas, was left out. The check is an
  // ASSERT because the loop below indexes both lists with the same counter.
  ASSERT_EQ(model.controls.size(), std::size(expected));
  std::set<std::string> keys;
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const ModelControl& control = model.controls[i];
    EXPECT_EQ(control.name, expected[i].name);
    EXPECT_EQ(control.kind, expected[i].kind) << control.name;
    EXPECT_EQ(control.enabled, expected[i].enabled) << control.name;
    EXPECT_EQ(control.hasValue, expected[i].hasValue) << control.name;
    EXPECT_FLOAT_EQ(control.value, expected[i].value) << control.name;
    // insert() reports false in second when the key is already in the set, so a repeated key fails
    // at the control that repeats it.
    EXPECT_TRUE(keys.insert(control.key).second) << "keys are unique: " << control.key;
  }
  EXPECT_EQ(model.controls[0].label, "Say \"go\"\x1b[31m");
  EXPECT_EQ(model.controls[1].label, "Locked");  // no text: the object's name
  EXPECT_EQ(model.controls[6].label, "Privacy Policy");
  EXPECT_EQ(model.controls[6].linkName, "privacy");
  // Free texts: the title (markup gone); the control's label and the hidden layer are not.
  ASSERT_EQ(model.texts.size(), 2u);
  EXPECT_EQ(model.texts[0].text, "FIELD\tOPS");
  EXPECT_EQ(model.texts[1].text, "Read our Privacy Policy.");
  EXPECT_FALSE(model.ContainsText("Claim"));
  // Bars: the filled image with how much of it shows; a plain picture is none.
  ASSERT_EQ(model.bars.size(), 1u);
  EXPECT_EQ(model.bars[0].name, "DamageBar");
  EXPECT_FLOAT_EQ(model.bars[0].fill, 0.25f);
  EXPECT_FALSE(model.inMission);
  EXPECT_GT(model.screenWidth, 0);
  EXPECT_GT(model.screenHeight, 0);
}

TEST_F(ScreenModelTest, KeysStayTheSameAcrossBuildsWhileTheControlsStay) {
  builder.Build(model);
  std::vector<std::string> first;
  // The keys are copied out because the next build writes into the same model.
  for (const ModelControl& control : model.controls) first.push_back(control.key);
  GameObject::Find("Sound")->SetActive(false);
  engine.Step(1.0 / 60.0);
  builder.Build(model);
  // Switching Sound off leaves six of the seven controls. Each of them must carry a key from the
  // first build, so keys may not be dealt out anew or follow the position in the list, where every
  // control after Sound has moved up by one.
  ASSERT_EQ(model.controls.size(), first.size() - 1);
  for (const ModelControl& control : model.controls) {
    EXPECT_NE(std::find(first.begin(), first.end(), control.key), first.end()) << control.key;
  }
  EXPECT_EQ(model.Find(first[2]), nullptr) << "the toggle that went away";
}

// Changes that leave the layout as it is (nothing shown, hidden, moved, added or removed): a
// builder that built the screen before must show each of them as a first build does.
TEST_F(ScreenModelTest, ABuildAfterAValueChangedShowsWhatAFirstBuildShows) {
  // The group sits on the canvas above all the shown controls, so one switch or fade reaches all
  // of them. It is added before the first build, so that adding it is not itself a change between
  // two builds.
  CanvasGroup& group = GameObject::Find("Canvas")->AddComponent<CanvasGroup>();
  engine.Step(1.0 / 60.0);
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // Looks the object up by name at each call, so the rows and the reset below share it without
  // keeping pointers.
  const auto text = [](const char* object) { return GameObject::Find(object)->GetComponent<Text>(); };
  const Case cases[] = {
      {"a free text rewritten", [&] { text("Title")->SetText("READY"); }},
      {"a free text emptied", [&] { text("Title")->SetText("  "); }},
      {"a label rewritten", [&] { text("Label")->SetText("Go <b>now</b>"); }},
      {"a label's markup switched off", [&] { text("Label")->SetSupportRichText(false); }},
      {"a button made interactable", [] { GameObject::Find("Locked")->GetComponent<Button>()->SetInteractable(true); }},
      {"the group made not interactable", [&] { group.SetInteractable(false); }},
      {"a toggle switched", [] { GameObject::Find("Sound")->GetComponent<Toggle>()->SetIsOn(true); }},
      {"a slider moved", [] { GameObject::Find("Volume")->GetComponent<Slider>()->SetValue(0.75f); }},
      {"a bar filled", [] { GameObject::Find("DamageBar")->GetComponent<Image>()->SetFillAmount(0.5f); }},
      {"a link text rewritten",
       [] { GameObject::Find("Terms")->GetComponent<TextWithLinks>()->SetText("<link=a>A</link> or <link=b>B</link>"); }},
      {"the group faded out", [&] { group.SetAlpha(0.0f); }},
      {"a control renamed", [] { GameObject::Find("Play")->SetName("Start"); }},
  };
  // Each row starts from the same reset screen, so a difference can only come from the change
  // named in the trace. A new row that touches another property needs a matching line in the
  // reset.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Back to the fixture's screen, built twice so that the second build is one from the plan.
    text("Title")->SetText("<b>FIELD\tOPS</b>");
    text("Label")->SetText("Say \"go\"\x1b[31m");
    text("Label")->SetSupportRichText(true);
    // The rename row leaves the button called "Start", so the reset accepts either name. With that
    // row last, the second name is met only if another row comes to run after it.
    GameObject::Find(GameObject::Find("Play") != nullptr ? "Play" : "Start")->SetName("Play");
    GameObject::Find("Locked")->GetComponent<Button>()->SetInteractable(false);
    group.SetInteractable(true);
    group.SetAlpha(1.0f);
    GameObject::Find("Sound")->GetComponent<Toggle>()->SetIsOn(false);
    GameObject::Find("Volume")->GetComponent<Slider>()->SetValue(0.25f);
    GameObject::Find("DamageBar")->GetComponent<Image>()->SetFillAmount(0.25f);
    GameObject::Find("Terms")->GetComponent<TextWithLinks>()->SetText("Read our <link=\"privacy\">Privacy Policy</link>.");
    builder.Build(model);
    builder.Build(model);
    // There is no engine step between the change and the build, so the builder has to notice the
    // new value itself.
    c.change();
    builder.Build(model);
    // A new builder has no earlier build to lean on, so its model is the reference. The expected
    // values are thus never spelled out, and a row needs only its change.
    ScreenModelBuilder first;
    ScreenModel fresh;
    first.Build(fresh);
    ASSERT_EQ(model.controls.size(), fresh.controls.size());
    for (std::size_t i = 0; i < fresh.controls.size(); ++i) {
      const ModelControl& a = model.controls[i];
      const ModelControl& b = fresh.controls[i];
      // Keys are compared between two builders as well. After the rename, the key the used builder
      // gives must equal the one a new builder gives.
      EXPECT_EQ(a.key, b.key);
      EXPECT_EQ(a.label, b.label) << b.key;
      EXPECT_EQ(a.enabled, b.enabled) << b.key;
      // Exact comparison is right here: both models read the same slider or toggle, so there is no
      // rounding to allow for.
      EXPECT_EQ(a.value, b.value) << b.key;
      EXPECT_EQ(a.linkName, b.linkName) << b.key;
    }
    ASSERT_EQ(model.texts.size(), fresh.texts.size());
    for (std::size_t i = 0; i < fresh.texts.size(); ++i) EXPECT_EQ(model.texts[i].text, fresh.texts[i].text);
    ASSERT_EQ(model.bars.size(), fresh.bars.size());
    for (std::size_t i = 0; i < fresh.bars.size(); ++i) EXPECT_EQ(model.bars[i].fill, fresh.bars[i].fill);
  }
}

// A model the builder did not build last (a copy kept from before, another model) is written
// whole, not only where the values changed since the builder's last build.
TEST_F(ScreenModelTest, AModelBuiltBeforeAnotherIsWrittenWhole) {
  // The steps are: build, keep a copy, change two values, build into another model, then build
  // into the old copy. By the last build nothing has changed since the one before, so a builder
  // that wrote only differences would leave the copy with the old title and 0.25 instead of READY
  // and 0.75.
  builder.Build(model);
  const ScreenModel kept = model;
  ScreenModel other;
  GameObject::Find("Title")->GetComponent<Text>()->SetText("READY");
  GameObject::Find("Volume")->GetComponent<Slider>()->SetValue(0.75f);
  builder.Build(other);
  ScreenModel copy = kept;
  builder.Build(copy);
  ASSERT_EQ(copy.texts.size(), 2u);
  EXPECT_EQ(copy.texts[0].text, "READY");
  // Index 3 is Volume. Its key comes from the kept model and is looked up in the copy, so the key
  // has to hold across these builds too.
  EXPECT_FLOAT_EQ(copy.Find(kept.controls[3].key)->value, 0.75f);
  EXPECT_EQ(other.texts[0].text, "READY");
}

TEST_F(ScreenModelTest, TheJsonFormIsValidEscapedAndHasNoMissionOutsideOne) {
  builder.Build(model);
  std::string json;
  EncodeScreenModel(model, json);
  EXPECT_EQ(json.find('\n'), std::string::npos) << "one line";
  EXPECT_EQ(json.find('\x1b'), std::string::npos) << "control characters escaped";
  // parse() throws on malformed input, so reaching the next line already shows that the text is
  // valid JSON.
  const nlohmann::json parsed = nlohmann::json::parse(json);
  // Comparing after parsing shows that the escapes turn back into the original quotes and escape
  // character, not just that the raw character is missing from the text.
  EXPECT_EQ(parsed["controls"][0]["label"], "Say \"go\"\x1b[31m");
  // The key has to be present with a null value. The parsed object is const, and indexing a const
  // JSON object with a missing key is not allowed, so the parts that may be absent are tested with
  // contains() further down.
  EXPECT_EQ(parsed["controls"][0]["covered_by"], nullptr);
  // A JSON boolean, although the model holds the toggle as the float 0. The library does not treat
  // the number 0 as equal to false, so writing the number would fail here.
  EXPECT_EQ(parsed["controls"][2]["value"], false);
  EXPECT_FLOAT_EQ(parsed["controls"][3]["value"].get<float>(), 0.25f);
  EXPECT_EQ(parsed["controls"][3]["rect"].size(), 4u);
  EXPECT_EQ(parsed["controls"][6]["link"], "privacy");
  EXPECT_EQ(parsed["texts"][0]["caption"], nullptr);
  EXPECT_EQ(parsed["bars"][0]["name"], "DamageBar");
  EXPECT_FLOAT_EQ(parsed["bars"][0]["fill"].get<float>(), 0.25f);
  EXPECT_FALSE(parsed.contains("hud"));
  EXPECT_FALSE(parsed.contains("world"));
  // Encoding again into the same string gives the same text.
  const std::string again = json;
  builder.Build(model);
  // The string still holds the first encoding, so the encoder must replace its content. Appending
  // would give the same text twice.
  EncodeScreenModel(model, json);
  EXPECT_EQ(json, again);
}

TEST_F(ScreenModelTest, TheAudioPartHasTheMasterVolumeTheMusicAndEachSoundStartedOnceByNumber) {
  // The log is shared beyond this test. Starts left in it by others would be counted among the
  // three expected below.
  AudioLog::Clear();
  AudioClip theme("menu_theme", 60.0f);
  AudioClip click("button_click", 0.1f);
  GameObject& holder = GameObject::Create("AudioManager");
  // Kept inactive until both rows are in the list, so that whatever the manager does on activation
  // finds them there.
  holder.SetActive(false);
  AudioManager& audio = holder.AddComponent<AudioManager>();
  // Both tuples deduce to the same type, with the names as const char pointers, which is what lets
  // them stand in one braced list.
  for (auto [name, clip, loop] : {std::tuple{"MainMenuMusic", &theme, true}, std::tuple{"ButtonClickSound", &click, false}}) {
    Sound row;
    row.name = name;
    row.audioClip = clip;
    row.loop = loop;
    row.volume = 0.5f;
    row.pitch = 1.0f;
    audio.sounds.push_back(row);
  }
  holder.SetActive(true);
  audio.Play("MainMenuMusic");
  audio.Play("ButtonClickSound");
  // Playing the same sound again at once must be logged as a start of its own: one theme and two
  // clicks make three entries.
  audio.Play("ButtonClickSound");
  AudioListener::SetVolume(0.3f);
  builder.Build(model);
  EXPECT_FALSE(model.inMission);
  EXPECT_FLOAT_EQ(model.audio.volume, 0.3f);
  EXPECT_EQ(model.audio.music, "menu_theme");
  ASSERT_EQ(model.audio.sounds.size(), 3u) << "a restarted sound is a second start";
  EXPECT_EQ(model.audio.sounds[1].clip, "button_click");
  // Consecutive numbers let a reader of the model tell two starts of the same clip apart, and tell
  // a new start from one it has already seen.
  EXPECT_EQ(model.audio.sounds[2].seq, model.audio.sounds[1].seq + 1);
  // This is the row's own volume. The master volume of 0.3 is reported separately and not
  // multiplied in, which would give 0.15.
  EXPECT_FLOAT_EQ(model.audio.sounds[2].volume, 0.5f);
  std::string json;
  EncodeScreenModel(model, json);
  const nlohmann::json parsed = nlohmann::json::parse(json);
  EXPECT_EQ(parsed["audio"]["music"], "menu_theme");
  EXPECT_FLOAT_EQ(parsed["audio"]["volume"].get<float>(), 0.3f) << "not rounded to tenths";
  EXPECT_EQ(parsed["audio"]["sounds"].size(), 3u);

  // A second later the starts have made way; the music plays on until stopped.
  for (int i = 0; i < 70; ++i) engine.Step(1.0 / 60.0);
  // Seventy steps of 1/60 s are about 1.17 s, past the second for which starts are listed but far
  // inside the theme's 60 s. The theme's own start leaves the list as well, while the music entry
  // stays because it tells what is playing now.
  builder.Build(model);
  EXPECT_TRUE(model.audio.sounds.empty());
  EXPECT_EQ(model.audio.music, "menu_theme");
  audio.Stop("MainMenuMusic");
  builder.Build(model);
  EXPECT_TRUE(model.audio.music.empty());
  // The master volume is static, so it is put back to full for the tests that run afterwards.
  AudioListener::SetVolume(1.0f);
}

}  // namespace
}  // namespace fieldops
