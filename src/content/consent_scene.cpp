// Scene 0: the objects that live through the whole run (the game manager with the saved game,
// the sound player, the ads facade) and the consent question, which starts the ad service and
// moves on to the splash.

#include "content/game_content.h"
#include "content/scene_builders.h"
#include "content/ui_factory.h"
#include "core/global_game_manager.h"
#include "kits/links/text_with_links.h"
#include "services/audio_manager.h"
#include "services/href_manager.h"
#include "services/kestrel_ads_handler.h"
#include "services/user_consent_manager.h"

namespace fieldops {

namespace {

void AddSoundTable(GameContent& content, AudioManager& audio) {
  for (const SoundRowData& row : content.data().sounds.sounds) {
    Sound sound;
    sound.name = row.name;
    sound.loop = row.loop;
    sound.playRandomClip = row.playRandomClip;
    sound.volume = row.volume;
    sound.pitch = row.pitch;
    if (row.playRandomClip) {
      for (const std::string& clip : row.audioClips) sound.audioClips.emplace_back(&content.ClipNamed(clip));
    } else {
      sound.audioClip = &content.ClipNamed(row.audioClip);
    }
    audio.sounds.push_back(std::move(sound));
  }
}

}  // namespace

void BuildConsentScene(GameContent& content) {
  // First, so that its first frame (which loads the saved game) comes before every other one.
  GlobalGameManager& game = GameObject::Create("GlobalGameManager").AddComponent<GlobalGameManager>();
  game.levelData = &content.levelData();
  game.weaponData = &content.weaponData();
  game.globalData = &content.globalData();
  // Until the menus choose: the first section and the first weapon of the authored catalogues.
  game.levelDetails = content.levelData().levels.front();
  game.equippedWeapon = content.weaponData().weapons.front();

  AddSoundTable(content, GameObject::Create("AudioManager").AddComponent<AudioManager>());
  GameObject::Create("KestrelAdsHandler").AddComponent<KestrelAdsHandler>();

  Canvas& canvas = ui::MakeCanvas("ConsentCanvas");
  GameObject& screen = canvas.gameObject();
  GameObject& background = ui::Node("Background", screen);
  ui::Backdrop(background);
  GameObject& terms = ui::Node("TermsPanel", screen, false);
  ui::Backdrop(terms);
  ui::Window(terms, {1300.0f, 700.0f});
  Text& question = ui::At(ui::MakeText("TermsText", terms), ui::Anchor::Centre, {0.0f, 120.0f}, {1200.0f, 300.0f});
  // Its links are pressed where they are written.
  question.SetRaycastTarget(true);
  question.gameObject().AddComponent<TextWithLinks>(content.data().game.consentText);
  HrefManager& links = question.gameObject().AddComponent<HrefManager>();
  for (const HyperLinkData& link : content.data().game.consentLinks) {
    links.hyperLinkDetails.push_back({link.name, link.url});
  }
  Button& yes = ui::At(ui::MakeButton("Yes", terms), ui::Anchor::Centre, {220.0f, -200.0f}, {360.0f, 130.0f});
  Button& no = ui::At(ui::MakeButton("No", terms), ui::Anchor::Centre, {-220.0f, -200.0f}, {360.0f, 130.0f});
  GameObject& privacy = ui::Node("PrivacyButton", screen, false);
  ui::At(privacy, ui::Anchor::BottomLeft, {40.0f, 40.0f}, {140.0f, 120.0f});

  UserConsentManager& consent = GameObject::Create("UserConsentManager").AddComponent<UserConsentManager>();
  consent.TermsPanel = &terms;
  consent.PrivacyButton = &privacy;
  consent.Background = &background;
  consent.admobTestDeviceID = content.data().game.testDeviceId;
  yes.onClick.AddListener(&consent, &UserConsentManager::OnClickYes);
  no.onClick.AddListener(&consent, &UserConsentManager::OnClickNo);
}

}  // namespace fieldops
