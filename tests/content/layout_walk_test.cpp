// Every screen and state a player reaches, as laid out on the screen: every shown control lies
// on the screen and is big enough for a thumb, controls nobody covers never overlap, and where an
// overlay shows, every control beneath it is reported as covered and a press on it is refused,
// naming the cover. Checked at the reference size and on a wider and a smaller phone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/control_label.h"
#include "engine/widgets/pointer_events.h"
#include "engine/widgets/pointer_router.h"
#include "engine/widgets/rect_mask_2d.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "game_fixture.h"
#include "kits/input/touch_controls.h"
#include "kits/input/touch_input.h"
#include "kits/input/touch_look_area.h"
#include "mission/time_manager.h"

namespace fieldops {
namespace {

using Outcome = PointerRouter::Outcome;

struct Shown {
  Component* control;
  Rect rect;
  std::string cover;
};

bool IsControl(const Component& c) {
  return dynamic_cast<const Selectable*>(&c) != nullptr || dynamic_cast<const PointerClickHandler*>(&c) != nullptr ||
         dynamic_cast<const PointerDownHandler*>(&c) != nullptr;
}

bool UnderMask(const GameObject& go) {
  for (const GameObject* p = go.parentObject(); p != nullptr; p = p->parentObject()) {
    if (p->GetComponent<RectMask2D>() != nullptr) return true;
  }
  return false;
}

// Every control that shows now, one per object, with where it shows and what covers it.
std::vector<Shown> ShownControls() {
  std::vector<Shown> out;
  for (const auto& owned : detail::LoadedObjects()) {
    GameObject& go = *owned;
    if (!go.activeInHierarchy()) continue;
    for (int i = 0; i < go.componentCount(); ++i) {
      Component& c = go.GetComponentAt(i);
      if (!IsControl(c) || !c.isActiveAndEnabled()) continue;
      if (const auto* s = dynamic_cast<const Selectable*>(&c); s != nullptr && !s->IsShown()) break;
      const Rect visible = VisibleRectOf(go);
      if (visible.width <= 0.0f || visible.height <= 0.0f) break;  // scrolled out of its list
      out.push_back({&c, UnderMask(go) ? visible : ScreenRectOf(go), PointerRouter::current().CoveredBy(c)});
      break;
    }
  }
  return out;
}

/// Whether `go` belongs to the mission's HUD canvas.
bool OnHud(const GameObject& go) {
  const GameObject* root = &go;
  while (root->parentObject() != nullptr) root = root->parentObject();
  return root->name() == "HUD";
}

bool Nested(const Component& a, const Component& b) {
  return a.transform().IsChildOf(b.transform()) || b.transform().IsChildOf(a.transform());
}

class LayoutWalkTest : public testing::PlayedGame {
 protected:
  struct Size {
    int w, h;
  };

  /// The checks of one state at each screen size; back at the reference size afterwards.
  void CheckLayout(const std::string& state) {
    for (Size size : {Size{1920, 1080}, Size{2400, 1080}, Size{844, 390}, Size{667, 375}}) {
      SCOPED_TRACE(state + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
      engine().SetScreenSize(size.w, size.h);
      const float W = static_cast<float>(size.w);
      const float H = static_cast<float>(size.h);
      const float scale = H / 1080.0f;
      const std::vector<Shown> shown = ShownControls();
      ++statesChecked;
      for (const Shown& s : shown) {
        const std::string name = s.control->gameObject().name();
        EXPECT_GE(s.rect.x, -0.5f) << name;
        EXPECT_GE(s.rect.y, -0.5f) << name;
        EXPECT_LE(s.rect.x + s.rect.width, W + 0.5f) << name;
        EXPECT_LE(s.rect.y + s.rect.height, H + 0.5f) << name;
        const auto* selectable = dynamic_cast<const Selectable*>(s.control);
        const bool pressable = selectable == nullptr || selectable->IsInteractable();
        if (pressable && !UnderMask(s.control->gameObject())) {
          // A phone's screen is a few hundred CSS pixels high: there a thumb needs 44 of them on
          // the mission's HUD, where thumbs work without looking.
          const float thumb = size.h <= 430 && OnHud(s.control->gameObject()) ? 44.0f : 96.0f * scale;
          EXPECT_GE(s.rect.width, thumb - 0.5f) << name << " is smaller than a thumb";
          EXPECT_GE(s.rect.height, thumb - 0.5f) << name << " is smaller than a thumb";
        }
        EXPECT_FALSE(LabelOf(s.control->gameObject()).empty()) << name;
      }
      // The look area is the ground the thumb controls stand on; everything else uncovered
      // stands apart.
      for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
          const Shown& a = shown[i];
          const Shown& b = shown[j];
          if (!a.cover.empty() || !b.cover.empty() || Nested(*a.control, *b.control)) continue;
          if (dynamic_cast<const TouchLookArea*>(a.control) || dynamic_cast<const TouchLookArea*>(b.control)) continue;
          // Neighbours in a list share an edge; rounding must not make them overlap.
          const Rect inner{a.rect.x + 0.5f, a.rect.y + 0.5f, a.rect.width - 1.0f, a.rect.height - 1.0f};
          EXPECT_FALSE(inner.Overlaps(b.rect))
              << a.control->gameObject().name() << " overlaps " << b.control->gameObject().name();
        }
      }
    }
    engine().SetScreenSize(1920, 1080);
  }

  /// Every shown control outside `overlay` is covered by it, and a press on it is refused naming
  /// the cover; the overlay's own controls are not covered. Returns how many were refused.
  int ExpectOverlayCovers(std::string_view overlayName, std::string_view coverName) {
    SCOPED_TRACE(std::string(overlayName));
    GameObject* overlay = GameObject::Find(overlayName);
    if (overlay == nullptr) {
      ADD_FAILURE() << "no " << overlayName << " showing";
      return 0;
    }
    int refused = 0;
    for (const Shown& s : ShownControls()) {
      const std::string name = s.control->gameObject().name();
      if (s.control->transform().IsChildOf(overlay->transform())) {
        EXPECT_EQ(s.cover, "") << name << " on the overlay";
        continue;
      }
      // Covered by the overlay's backdrop, or by one of its own widgets lying over it.
      const GameObject* cover = PointerRouter::current().CoveringObject(*s.control);
      if (cover == nullptr) {
        ADD_FAILURE() << name << " is not covered";
        continue;
      }
      EXPECT_TRUE(cover->name() == coverName || cover->transform().IsChildOf(overlay->transform()))
          << name << " is covered by " << cover->name();
      const PointerRouter::Result r = PointerRouter::current().PressControl(*s.control);
      EXPECT_EQ(r.outcome, Outcome::Covered) << name;
      EXPECT_EQ(r.coveredBy, cover->name()) << name;
      ++refused;
    }
    return refused;
  }

  void Tap(std::string_view name) {
    const PointerRouter::Result r = TouchControls::Tap(name);
    ASSERT_TRUE(r.pressed()) << name << ": " << static_cast<int>(r.outcome) << " " << r.coveredBy;
  }

  int statesChecked = 0;
};

TEST_F(LayoutWalkTest, EveryScreenIsLaidOutAndOverlaysCoverWhatLiesBeneath) {
  RunFrames(2);
  CheckLayout("consent");
  Tap("Yes");
  ASSERT_TRUE(RunUntilScene("Splash", 3.0));
  CheckLayout("splash");
  ASSERT_TRUE(RunUntilScene("MainMenu", 12.0));
  RunFrames(10);
  CheckLayout("daily calendar");
  EXPECT_GT(ExpectOverlayCovers("DailyRewards", "DailyRewards"), 0);
  Tap("CloseWindow");
  RunFrames(2);
  CheckLayout("main menu");

  // The exit question over the main menu (the back key).
  TouchInput::SetKey(KeyCode::Escape, true);
  RunFrames(2);
  TouchInput::SetKey(KeyCode::Escape, false);
  RunFrames(2);
  CheckLayout("exit question");
  EXPECT_GT(ExpectOverlayCovers("ExitPanel", "ExitPanel"), 0);
  Tap("ExitNo");
  RunFrames(2);

  Tap("EnableSettings");
  RunFrames(2);
  CheckLayout("settings");
  EXPECT_GT(ExpectOverlayCovers("SettingPanel", "SettingPanel"), 0);
  Tap("DisableSettings");
  RunFrames(2);

  Tap("MainMenuPlay");
  RunFrames(30);
  CheckLayout("weapon shop");
  Tap("MainMenuPlay");
  RunFrames(30);
  CheckLayout("map");
  Tap("MainMenuPlay");
  RunFrames(30);
  CheckLayout("level list");
  Tap("MainMenuPlay");
  ASSERT_TRUE(RunUntilScene("Loading", 2.0));
  CheckLayout("loading");
  ASSERT_TRUE(RunUntilScene("Gameplay", 5.0));
  RunFrames(60);
  CheckLayout("mission");

  Tap("Pause");
  RunFrames(2);
  CheckLayout("pause");
  EXPECT_GE(ExpectOverlayCovers("PausePanel", "PausePanel"), 10);
  Tap("Resume");
  RunFrames(2);

  Tap("EnableSettings");
  RunFrames(2);
  EXPECT_GE(ExpectOverlayCovers("SettingPanel", "SettingPanel"), 10);
  Tap("DisableSettings");
  RunFrames(2);

  // The clock asks for more time; without a video the no-video panel lies over the question.
  TimeManager* clock = Object::FindObjectOfType<TimeManager>();
  ASSERT_NE(clock, nullptr);
  clock->PromptToGetExtraTime();
  RunFrames(2);
  CheckLayout("extra time");
  EXPECT_GE(ExpectOverlayCovers("ExtraTimePanel", "ExtraTimePanel"), 10);
  GameObject* noVideo = clock->noRewardedVideoPanel.get();
  ASSERT_NE(noVideo, nullptr);
  noVideo->SetActive(true);
  CheckLayout("no video");
  EXPECT_GE(ExpectOverlayCovers("NoRewardedVideo", "NoRewardedVideo"), 12);
  Tap("CloseNoVideo");
  Tap("NoExtraTime");
  RunFrames(2);
  CheckLayout("mission again");

  // Three levels won: the rate-us question over the complete screen, then the new map's popup.
  for (int level = 1; level <= 3; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    WinByKilling(60.0);
    RunFrames(120);
    if (level < 3) {
      CheckLayout("complete");
      // The mission's own layers are switched off under the complete screen.
      EXPECT_EQ(ExpectOverlayCovers("LevelCompletePanel", "LevelCompletePanel"), 0);
      Tap("Next");
      ASSERT_TRUE(RunUntilScene("Loading", 2.0));
      ASSERT_TRUE(RunUntilScene("Gameplay", 8.0));
      RunFrames(60);
    }
  }
  ASSERT_NE(GameObject::Find("RateUsPanel"), nullptr);
  CheckLayout("rate us");
  EXPECT_GE(ExpectOverlayCovers("RateUsPanel", "RateUsPanel"), 3);
  Tap("RateNo");
  RunFrames(2);
  Tap("Next");
  RunFrames(2);
  const int levelBefore = content().levelData().levels[0]->levelNum;
  ASSERT_NE(GameObject::Find("ModeUnlockPopup"), nullptr);
  CheckLayout("new map popup");
  EXPECT_GE(ExpectOverlayCovers("ModeUnlockPopup", "ModeUnlockPopup"), 3);
  // "Next" again while the popup is up goes nowhere.
  Component* next = PointerRouter::FindControl("Next");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(PointerRouter::current().PressControl(*next).outcome, Outcome::Covered);
  RunFrames(5);
  EXPECT_EQ(Scene(), "Gameplay");
  EXPECT_EQ(content().levelData().levels[0]->levelNum, levelBefore);
  Tap("Close");
  ASSERT_TRUE(RunUntilScene("Loading", 2.0));
  ASSERT_TRUE(RunUntilScene("Gameplay", 8.0));
  EXPECT_GE(statesChecked, 3 * 18);
  ExpectCleanLog();
}

}  // namespace
}  // namespace fieldops
