/*
 * Fills a ScreenModel from the live game and answers lookups on it. Build copies the menu state,
 * then lists controls, sections, sound and, in a mission, the HUD and world. Controls have two
 * paths: WalkControls visits the trees under enabled canvases and can record a plan, and
 * RefreshControls later rewrites values through that plan. The plan holds only for an unchanged
 * layout generation and the model this builder wrote last. Planned controls and bars match the
 * model's lists by index, so they must grow together. Ids of soldiers and drops live across builds
 * in tables that BuildWorld prunes.
 */
#include "view/screen_model_builder.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "core/global_game_data_asset.h"
#include "core/global_game_manager.h"
#include "core/level_data_asset.h"
#include "core/weapon_data_asset.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_log.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_clip.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/pointer_router.h"
#include "engine/objects/scene_manager.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/text.h"
#include "engine/time/time.h"
#include "engine/widgets/toggle.h"
#include "engine/objects/transform.h"
#include "engine/widgets/rect_mask_2d.h"
#include "engine/widgets/rect_transform.h"
#include "kits/input/touch_button.h"
#include "kits/input/touch_look_area.h"
#include "kits/input/touch_stick.h"
#include "kits/links/text_with_links.h"
#include "kits/shooter/character_ai.h"
#include "kits/shooter/character_damage.h"
#include "kits/shooter/combat_log.h"
#include "kits/shooter/player_character.h"
#include "kits/shooter/player_weapons.h"
#include "kits/shooter/weapon_behavior.h"
#include "mission/counter_terrorist_game_manager.h"
#include "mission/time_manager.h"
#include "mission/weapon_selection.h"
#include "services/audio_manager.h"
#include "view/covering_panel.h"
#include "view/screen_geometry.h"
#include "view/section_progress.h"
#include "view/world_query.h"

namespace fieldops {

namespace {

/// Whether an object hides what is under it: a switched-off canvas or a transparent group.
bool HidesSubtree(const GameObject& go) {
  for (int c = 0, n = go.componentCount(); c < n; ++c) {
    const Component& component = go.GetComponentAt(c);
    // Alpha has to be zero or less to hide: a group at 0.01 still counts as shown. The group is
    // judged by its alpha alone, whether or not the component is enabled.
    if (component.IsExactly<Canvas>() && !component.enabled()) return true;
    if (component.IsExactly<CanvasGroup>() && static_cast<const CanvasGroup&>(component).alpha() <= 0.0f) return true;
  }
  return false;
}

/// Appends `text` to `out` with its ends trimmed and line breaks turned into spaces: a label or
/// a text is one line wherever it is shown.
void AppendOneLine(std::string& out, std::string_view text) {
  // The ends are found first and the middle is copied byte by byte, so " Play\nnow " gives "Play
  // now" and "\r\n" in the middle gives two spaces. The cast to unsigned char is needed because
  // isspace is undefined for negative values, which bytes of UTF-8 text can be as char. Blank text
  // appends nothing, and callers detect it by the unchanged length.
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])) != 0) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])) != 0) --end;
  for (std::size_t i = begin; i < end; ++i) out.push_back(text[i] == '\n' || text[i] == '\r' ? ' ' : text[i]);
}

/// The shown texts on and under `go`, joined by spaces, appended to `label`.
void CollectLabel(const GameObject& go, std::string& label, std::string& scratch) {
  if (!go.activeInHierarchy() || HidesSubtree(go)) return;
  for (int c = 0, n = go.componentCount(); c < n; ++c) {
    const Component& component = go.GetComponentAt(c);
    if (!component.IsExactly<Text>() || !component.enabled()) continue;
    const auto* text = static_cast<const Text*>(&component);
    scratch.clear();
    text->AppendPlainText(scratch);
    // The separator goes in before it is known whether the text has words, and is taken back if it
    // has none. With label "Buy" and a blank text, `before` is 3 and `start` is 4; the size stays
    // 4, so the label is cut back to 3.
    const std::size_t before = label.size();
    if (!label.empty()) label.push_back(' ');
    const std::size_t start = label.size();
    AppendOneLine(label, scratch);
    if (label.size() == start) label.resize(before);
  }
  // Children follow the object's own texts, in child order. RecordLabelTexts walks the same way,
  // and the two must stay alike, or a planned label would differ from a walked one.
  for (int i = 0; i < go.childCount(); ++i) CollectLabel(go.GetChildObject(i), label, scratch);
}

void AppendNumber(std::string& out, std::uint64_t value) {
  // The largest 64-bit value has 20 digits, so to_chars cannot run out of room here. It writes no
  // terminator, hence the append by end pointer.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

// The names are string literals, so the string_view the HUD keeps of them stays valid for the
// whole run.
const char* OutcomeName(CounterTerroristGameManager::Outcome outcome) {
  switch (outcome) {
    case CounterTerroristGameManager::Outcome::Running:
      return "running";
    case CounterTerroristGameManager::Outcome::Completed:
      return "completed";
    case CounterTerroristGameManager::Outcome::Failed:
      return "failed";
  }
  return "running";
}

// The x part goes first into Atan2, which puts 0 degrees along +z and turns right: a forward of
// (1, 0, 0) gives 90, and (0, 0, -1) gives a half turn.
float Heading(const Transform& t) {
  const Vector3 forward = t.forward();
  return Mathf::Atan2(forward.x, forward.z) * Mathf::Rad2Deg;
}

/// The catalogue name of the gun in `slot`, or empty.
std::string_view WeaponName(int slot) {
  // The result is a view of the catalogue's own text, so callers copy it into the model at once.
  // The first match in catalogue order wins; grenades and rows without a name are passed over, so
  // a slot that only they use yields empty text.
  GlobalGameManager* manager = GlobalGameManager::instance.get();
  const WeaponDataAsset* catalogue = manager != nullptr ? manager->weaponData.get() : nullptr;
  if (catalogue == nullptr) return {};
  for (const auto& weapon : catalogue->weapons) {
    if (weapon && weapon->weaponID == slot && !weapon->isGrenade && weapon->weaponName) return *weapon->weaponName;
  }
  return {};
}

}  // namespace

// Falls back from shown texts to the content caption to the object's name. AddControl and
// ComposeLabel apply the same three steps, so a change to the order has to be made in all of them.
std::string ControlLabelOf(const GameObject& control) {
  std::string label;
  std::string scratch;
  CollectLabel(control, label, scratch);
  if (label.empty()) AppendCaptionOf(control, label);
  if (label.empty()) label = control.name();
  return label;
}

// Overwrites the model in place so that its strings and lists keep their storage. Passing the same
// model each frame is also what lets BuildControls take its short path. Without a game manager the
// menu fields get their "not there" values: coins and section -1, weapon empty.
void ScreenModelBuilder::Build(ScreenModel& model) {
  model.scene.assign(SceneManager::GetActiveScene().name);
  GlobalGameManager* manager = GlobalGameManager::instance.get();
  const GlobalGameDataAsset* profile = manager != nullptr ? manager->globalData.get() : nullptr;
  model.coins = profile != nullptr ? profile->GetCurrentCoins() : -1;
  const Weapon* equipped = manager != nullptr ? manager->equippedWeapon.get() : nullptr;
  model.chosenWeapon.assign(equipped != nullptr && equipped->weaponName ? *equipped->weaponName : std::string_view{});
  model.chosenSection = profile != nullptr ? profile->currentSelectedSection : -1;
  const ScreenSize screen = LayoutScreenSize();
  model.screenWidth = screen.width;
  model.screenHeight = screen.height;
  BuildControls(model);
  BuildSections(model.sections);
  BuildAudio(model);
  BuildMission(model);
}

namespace {

/// Stamps of builds, unique across builders.
std::uint64_t stamps = 0;

#ifndef NDEBUG
bool SameRect(const ScreenRect& a, const ScreenRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

/// What differs between a planned build and a walk of the scene, or empty.
std::string Difference(const ScreenModel& planned, const ScreenModel& walked) {
  // The counts are compared before the entries, so indexing the second list stays in range. Floats
  // are compared exactly, because both builds read the same scene in the same call. The first
  // mismatch ends the search, and its text goes into the abort message.
  if (planned.controls.size() != walked.controls.size()) return "the number of controls";
  for (std::size_t i = 0; i < planned.controls.size(); ++i) {
    const ModelControl& a = planned.controls[i];
    const ModelControl& b = walked.controls[i];
    if (a.key != b.key || a.name != b.name || a.label != b.label || a.kind != b.kind || a.enabled != b.enabled ||
        a.hasValue != b.hasValue || a.value != b.value || a.minValue != b.minValue || a.maxValue != b.maxValue ||
        !SameRect(a.rect, b.rect) || a.coveredBy != b.coveredBy || a.linkName != b.linkName ||
        a.widget.get() != b.widget.get()) {
      return "control '" + b.key + "' (planned '" + a.key + "', label '" + a.label + "' against '" + b.label + "')";
    }
  }
  if (planned.texts.size() != walked.texts.size()) return "the number of texts";
  for (std::size_t i = 0; i < planned.texts.size(); ++i) {
    const ModelText& a = planned.texts[i];
    const ModelText& b = walked.texts[i];
    if (a.caption != b.caption || a.text != b.text || a.name != b.name) return "text '" + b.name + "': '" + a.text + "' against '" + b.text + "'";
  }
  if (planned.bars.size() != walked.bars.size()) return "the number of bars";
  for (std::size_t i = 0; i < planned.bars.size(); ++i) {
    if (planned.bars[i].name != walked.bars[i].name || planned.bars[i].fill != walked.bars[i].fill) {
      return "bar '" + walked.bars[i].name + "'";
    }
  }
  return {};
}
#endif

}  // namespace

void ScreenModelBuilder::BuildControls(ScreenModel& model) {
  if (Engine::currentOrNull() == nullptr) {
    // Without an engine there is no layout generation to tie a plan to, so the model is walked and
    // marked with stamp 0. The next build with an engine then cannot match it to a plan and walks
    // again.
    planGeneration_ = 0;
    model.controlsStamp = 0;
    WalkControls(model);
    return;
  }
  const std::uint64_t generation = PointerRouter::current().layoutGeneration();
  // The stamp comparison shows that nobody else has written these lists since: another builder
  // would have left its own number, and code that edits them sets 0. The `lastStamp_ != 0` test
  // keeps a builder that has not planned yet from accepting a fresh model, whose stamp is 0 too.
  const bool planHolds = generation == planGeneration_ && lastStamp_ != 0 && model.controlsStamp == lastStamp_;
  // The order of the tests matters: the plan points at scene objects, so RefreshControls may
  // follow those pointers only once the plan is known to hold. When it returns false the model can
  // be half updated, which does no harm because the walk below starts by clearing the lists.
  if (!planHolds || !RefreshControls(model)) {
    plannedControls_.clear();
    plannedGroups_.clear();
    watched_.clear();
    plannedTexts_.clear();
    plannedBars_.clear();
    plannedLinks_.clear();
    planning_ = true;
    WalkControls(model);
    planning_ = false;
    // Stores the generation read before the walk, not a new reading. If the layout moved on during
    // the walk, the numbers differ at the next build and the plan is made again.
    planGeneration_ = generation;
  }
  // Counts up before use, so 0 is left to mean "no build". Since the counter is shared, two
  // builders filling one model in turn get different stamps, and neither takes the other's lists
  // for its own.
  lastStamp_ = ++stamps;
  model.controlsStamp = lastStamp_;
#ifndef NDEBUG
  // The plan must list what a walk of the scene lists: a change it missed is a fault.
  WalkControls(check_);
  // This second walk runs with `planning_` off, so it leaves the recorded plan untouched while it
  // fills the separate `check_` model.
  const std::string difference = Difference(model, check_);
  if (!difference.empty()) {
    std::fprintf(stderr, "ScreenModelBuilder: the plan's build differs from the scene in %s\n", difference.c_str());
    std::abort();
  }
#endif
}

// Splits what decides whether a widget takes input into a fixed part and a changing part.
// `reachable` is worked out once and kept for the life of the plan; the groups whose interactable
// flag counts are stored as a half-open range of `plannedGroups_`, for RefreshControls to read
// each time. The control's plan entry must already be the last one in `plannedControls_`.
void ScreenModelBuilder::PlanInput(const Selectable& widget) {
  PlannedControl& planned = plannedControls_.back();
  planned.widget = &widget;
  planned.groupsBegin = static_cast<std::uint32_t>(plannedGroups_.size());
  // As Selectable::AcceptsInput reads it: the shown test and the groups' blocksRaycasts are
  // layout; the interactable flags are values.
  bool reached = true;
  for (const GameObject* go = &widget.gameObject(); go != nullptr; go = go->parentObject()) {
    const CanvasGroup* group = go->GetComponentExactly<CanvasGroup>();
    if (group == nullptr) continue;
    if (!group->blocksRaycasts()) {
      reached = false;
      break;
    }
    if (group->ignoreParentGroups()) break;
  }
  for (const GameObject* go = &widget.gameObject(); go != nullptr; go = go->parentObject()) {
    const CanvasGroup* group = go->GetComponentExactly<CanvasGroup>();
    if (group == nullptr) continue;
    // A group that ignores its parents still counts itself, so it is stored before the loop stops.
    // With groups A on the widget and B above it, both are stored; if A ignores its parents, just
    // A is.
    plannedGroups_.push_back(group);
    if (group->ignoreParentGroups()) break;
  }
  planned.groupsEnd = static_cast<std::uint32_t>(plannedGroups_.size());
  planned.reachable = reached && widget.IsShown();
}

void ScreenModelBuilder::RecordLabelTexts(const GameObject& go) {
  // The same objects and texts CollectLabel reads.
  if (!go.activeInHierarchy() || HidesSubtree(go)) return;
  for (int c = 0, n = go.componentCount(); c < n; ++c) {
    const Component& component = go.GetComponentAt(c);
    if (!component.IsExactly<Text>() || !component.enabled()) continue;
    const auto* text = static_cast<const Text*>(&component);
    // Texts that are blank now are recorded too, so that the label is composed again once they get
    // words. A text under two nested controls is recorded once for each, because every control
    // needs its own unbroken range.
    watched_.push_back(WatchedText{text, text->text(), text->supportRichText(), false});
  }
  for (int i = 0; i < go.childCount(); ++i) RecordLabelTexts(go.GetChildObject(i));
}

// Builds the label from the watched texts numbered `begin` up to but not including `end`, which
// spares a walk of the control's subtree. It joins them as CollectLabel does, skipping blank ones,
// and an empty range goes straight to the caption or the name.
void ScreenModelBuilder::ComposeLabel(std::uint32_t begin, std::uint32_t end, const GameObject& go,
                                      std::string& label) {
  label.clear();
  for (std::uint32_t i = begin; i < end; ++i) {
    scratch_.clear();
    watched_[i].text->AppendPlainText(scratch_);
    const std::size_t before = label.size();
    if (!label.empty()) label.push_back(' ');
    const std::size_t start = label.size();
    AppendOneLine(label, scratch_);
    if (label.size() == start) label.resize(before);
  }
  if (label.empty()) AppendCaptionOf(go, label);
  if (label.empty()) label.assign(go.name());
}

// Brings the lists up to date without visiting the scene tree. Names, keys, rectangles and covers
// are left as they are, since they belong to the layout the plan was made for. Returns false when
// a change could add or remove an entry; the caller then walks and plans anew.
bool ScreenModelBuilder::RefreshControls(ScreenModel& model) {
  if (model.controls.size() != plannedControls_.size()) return false;
  for (const PlannedLinks& links : plannedLinks_) {
    // New markup may hold other links or a different number of them, and each link is an entry of
    // its own, so this cannot be patched in place.
    if (links.links->text() != links.markup) return false;
  }
  // All change flags are set before the loops below read them, because both the free texts and the
  // control labels depend on them. Comparing the raw text and the rich-text switch avoids
  // producing the plain text of those that stayed the same.
  for (WatchedText& watched : watched_) {
    const std::string& now = watched.text->text();
    const bool rich = watched.text->supportRichText();
    watched.changed = rich != watched.richText || now != watched.raw;
    if (watched.changed) {
      watched.raw.assign(now);
      watched.richText = rich;
    }
  }
  // `listed` is the position in `model.texts`, which leaves out blank texts while the plan keeps
  // them. With planned texts shown, blank, shown, where only the third changed, it is 1 on
  // reaching the third, so `texts[1]` is rewritten. An unchanged shown text must therefore still
  // be counted.
  std::size_t listed = 0;
  for (PlannedText& planned : plannedTexts_) {
    const WatchedText& watched = watched_[planned.watched];
    if (!watched.changed) {
      if (planned.shown) ++listed;
      continue;
    }
    scratch_.clear();
    watched.text->AppendPlainText(scratch_);
    line_.clear();
    AppendOneLine(line_, scratch_);
    if (line_.empty() == planned.shown) return false;  // listed or dropped now
    if (planned.shown) model.texts[listed++].text.assign(line_);
  }
  for (std::size_t i = 0; i < plannedControls_.size(); ++i) {
    const PlannedControl& planned = plannedControls_[i];
    if (planned.widget == nullptr) continue;  // a link: all of it is the layout's
    ModelControl& entry = model.controls[i];
    bool enabled = planned.reachable && planned.widget->interactable();
    // The loop ends at the first group that is switched off. A control that is unreachable or not
    // interactable itself never enters it.
    for (std::uint32_t g = planned.groupsBegin; enabled && g < planned.groupsEnd; ++g) {
      enabled = plannedGroups_[g]->interactable();
    }
    entry.enabled = enabled;
    if (planned.kind == ControlKind::Toggle) {
      entry.value = static_cast<const Toggle*>(planned.widget)->isOn() ? 1.0f : 0.0f;
    } else if (planned.kind == ControlKind::Slider) {
      const auto* slider = static_cast<const Slider*>(planned.widget);
      entry.value = slider->value();
      entry.minValue = slider->minValue();
      entry.maxValue = slider->maxValue();
    }
    bool relabel = false;
    // One changed text is enough to compose the whole label again, as the label is a single joined
    // string.
    for (std::uint32_t t = planned.labelBegin; !relabel && t < planned.labelEnd; ++t) relabel = watched_[t].changed;
    if (relabel) ComposeLabel(planned.labelBegin, planned.labelEnd, *planned.object, entry.label);
  }
  // Visit adds a planned bar for each bar it lists, so the same index serves both.
  for (std::size_t i = 0; i < plannedBars_.size(); ++i) model.bars[i].fill = plannedBars_[i]->fillAmount();
  return true;
}

void ScreenModelBuilder::WalkControls(ScreenModel& model) {
  model.controls.Clear();
  model.texts.Clear();
  model.bars.Clear();
  // Only trees that hold an enabled canvas show anything; the world's objects (soldiers, the
  // map, the pools) are not walked.
  shownRoots_.clear();
  // Several canvases can share one root, as nested ones do, so each root is stored once; otherwise
  // its controls would be listed again for every canvas.
  for (const Canvas* canvas : Canvas::EnabledCanvases()) {
    const GameObject* root = &canvas->gameObject();
    while (root->parentObject() != nullptr) root = root->parentObject();
    if (std::find(shownRoots_.begin(), shownRoots_.end(), root) == shownRoots_.end()) shownRoots_.push_back(root);
  }
  const auto& objects = detail::LoadedObjects();
  // Going through the loaded objects instead of `shownRoots_` gives the entries the order of the
  // scene's objects, not that of the canvases.
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const GameObject& go = *objects[i];
    if (go.parentObject() != nullptr) continue;
    if (std::find(shownRoots_.begin(), shownRoots_.end(), &go) == shownRoots_.end()) continue;
    path_.clear();
    Visit(model, go, false);
  }
  // What covers each control, found with one walk of the screen for them all.
  widgets_.clear();
  // Runs after all visits, when the list has its final length. `widgets_` gets one element for
  // each control, null ones included, so that `covers_` lines up with `model.controls` by index.
  for (ModelControl& control : model.controls) {
    const Component* widget = control.widget.get();
    control.rect = widget != nullptr ? ModelRectOf(widget->gameObject()) : ScreenRect{};
    control.coveredBy.clear();
    widgets_.push_back(widget);
  }
  covers_.resize(widgets_.size());
  if (Engine::currentOrNull() != nullptr) PointerRouter::current().CoveringObjects(widgets_, covers_);
  for (std::size_t i = 0; i < widgets_.size(); ++i) {
    // Named after the panel the cover belongs to, not its topmost widget there.
    if (covers_[i] != nullptr && widgets_[i] != nullptr) {
      model.controls[i].coveredBy.assign(CoveringPanel(*covers_[i], widgets_[i]->gameObject()).name());
    }
  }
}

namespace {

// Whether a laid-out object lies wholly outside the masks above it (a level button scrolled out
// of its row): it is not on the screen, so neither it nor what it holds is listed.
bool ClippedAway(const GameObject& go) {
  // Only an object with nothing left to show is dropped: a 200 by 80 button of which a strip 5
  // wide is still visible stays listed. An object without a rectangle, or with an empty one, is
  // not judged, so that its children are still visited.
  if (go.GetComponent<RectTransform>() == nullptr) return false;
  const Rect whole = ScreenRectOf(go);
  if (!(whole.width > 0.0f && whole.height > 0.0f)) return false;  // not laid out: a test's stand-in
  const Rect shown = VisibleRectOf(go);
  return !(shown.width > 0.0f && shown.height > 0.0f);
}

bool MasksChildren(const GameObject& go) {
  const RectMask2D* mask = go.GetComponent<RectMask2D>();
  return mask != nullptr && mask->enabled();
}

}  // namespace

void ScreenModelBuilder::Visit(ScreenModel& model, const GameObject& go, bool insideControl) {
  if (!go.activeInHierarchy() || HidesSubtree(go)) return;
  // The test is skipped outside masks, which saves computing rectangles for most of a screen
  // without scrolling parts. Both early returns come before `path_` grows, so they have nothing to
  // undo.
  if (insideMasks_ > 0 && ClippedAway(go)) return;
  const std::size_t pathLength = path_.size();
  if (!path_.empty()) path_.push_back('/');
  path_ += go.name();
  bool control = false;
  // A full pass over the components comes before the texts are looked at, because a Text may stand
  // ahead of the Button on the same object and must still be taken as its label.
  for (int c = 0; c < go.componentCount(); ++c) {
    Component& component = go.GetComponentAt(c);
    if (!component.enabled()) continue;
    // Exact classes, compared by pointer: a walk over every shown object has no time for casts.
    if (component.IsExactly<Button>()) {
      auto& button = static_cast<Button&>(component);
      AddControl(model, ControlKind::Button, button, go, button.AcceptsInput());
      control = true;
    } else if (component.IsExactly<Toggle>()) {
      auto* toggle = static_cast<Toggle*>(&component);
      AddControl(model, ControlKind::Toggle, *toggle, go, toggle->AcceptsInput());
      ModelControl& entry = model.controls[model.controls.size() - 1];
      entry.hasValue = true;
      entry.value = toggle->isOn() ? 1.0f : 0.0f;
      entry.minValue = 0.0f;
      entry.maxValue = 1.0f;
      control = true;
    } else if (component.IsExactly<Slider>()) {
      auto* slider = static_cast<Slider*>(&component);
      AddControl(model, ControlKind::Slider, *slider, go, slider->AcceptsInput());
      ModelControl& entry = model.controls[model.controls.size() - 1];
      entry.hasValue = true;
      entry.value = slider->value();
      entry.minValue = slider->minValue();
      entry.maxValue = slider->maxValue();
      control = true;
    } else if (component.IsExactly<InputField>()) {
      auto& field = static_cast<InputField&>(component);
      AddControl(model, ControlKind::Input, field, go, field.AcceptsInput());
      control = true;
    } else if (component.IsExactly<TouchButton>() || component.IsExactly<TouchStick>() ||
               component.IsExactly<TouchLookArea>()) {
      AddControl(model, ControlKind::Touch, component, go, TakesPointerInput(component));
      control = true;
    }
  }
  // Texts of a control's object and children are its label, not free texts.
  const bool labelled = insideControl || control;
  for (int c = 0; c < go.componentCount(); ++c) {
    Component& component = go.GetComponentAt(c);
    if (!component.enabled()) continue;
    if (!labelled) {
      if (component.IsExactly<Text>()) {
        const auto* text = static_cast<const Text*>(&component);
        scratch_.clear();
        text->AppendPlainText(scratch_);
        ModelText& entry = model.texts.Add();
        entry.text.clear();
        AppendOneLine(entry.text, scratch_);
        if (planning_) {
          // The index is taken before the push, so it is that of the text added on the next line.
          // Blank texts are planned with `shown` false; this is how a refresh notices that one has
          // got words and asks for a new walk.
          plannedTexts_.push_back(PlannedText{static_cast<std::uint32_t>(watched_.size()), !entry.text.empty()});
          watched_.push_back(WatchedText{text, text->text(), text->supportRichText(), false});
        }
        if (entry.text.empty()) {
          // Add hands out an entry before the text is known to be blank, so it is given back here
          // and its storage serves the next text.
          model.texts.DropLast();
          continue;
        }
        entry.name.assign(go.name());
        entry.caption.clear();
        AppendCaptionOf(go, entry.caption);
        continue;
      }
      if (component.IsExactly<Image>()) {
        const auto* image = static_cast<const Image*>(&component);
        if (image->type() != Image::Type::Filled) continue;
        ModelBar& bar = model.bars.Add();
        if (planning_) plannedBars_.push_back(image);
        bar.name.assign(go.name());
        bar.fill = image->fillAmount();
        continue;
      }
    }
    // Stands outside the `labelled` test, so links inside a control are listed as well, each as an
    // entry of its own.
    if (component.IsExactly<TextWithLinks>()) {
      auto* links = static_cast<TextWithLinks*>(&component);
      if (planning_) plannedLinks_.push_back(PlannedLinks{links, links->text()});
      for (const TextLink& link : links->links()) {
        if (planning_) plannedControls_.push_back(PlannedControl{&go, nullptr, ControlKind::Link});
        ModelControl& entry = model.controls.Add();
        entry.kind = ControlKind::Link;
        entry.widget = links;
        // The link's name tells apart entries that share one object: links "terms" and "privacy"
        // in a text with instance id 12 get keys ending in "#12:terms" and "#12:privacy".
        entry.key.assign(path_);
        entry.key.push_back('#');
        AppendNumber(entry.key, static_cast<std::uint64_t>(go.GetInstanceID()));
        entry.key.push_back(':');
        entry.key += link.name;
        entry.name.assign(go.name());
        entry.label.assign(link.label);
        entry.linkName.assign(link.name);
        entry.enabled = links->isActiveAndEnabled();
        entry.hasValue = false;
      }
    }
  }
  // The mask counts only for the children: the object itself was judged by the masks above it. A
  // counter instead of a flag keeps an outer mask in force after an inner one is left.
  const bool masks = MasksChildren(go);
  if (masks) ++insideMasks_;
  for (int i = 0; i < go.childCount(); ++i) Visit(model, go.GetChildObject(i), labelled);
  if (masks) --insideMasks_;
  // Cuts the path back for the next sibling: after "Menu/Shop" it is "Menu" again, so the sibling
  // becomes "Menu/Play".
  path_.resize(pathLength);
}

// Adds one entry and, while planning, its counterpart in the plan. The entry still holds what an
// earlier build left in it, so each field has to be set: the rectangle and the cover follow in
// WalkControls, and Visit puts in the values of toggles and sliders afterwards.
void ScreenModelBuilder::AddControl(ScreenModel& model, ControlKind kind, Component& widget, const GameObject& go,
                                    bool enabled) {
  ModelControl& entry = model.controls.Add();
  entry.kind = kind;
  entry.widget = &widget;
  entry.key.assign(path_);
  entry.key.push_back('#');
  AppendNumber(entry.key, static_cast<std::uint64_t>(go.GetInstanceID()));
  entry.name.assign(go.name());
  if (planning_) {
    plannedControls_.push_back(PlannedControl{&go, nullptr, kind});
    // The cast is unchecked, so each widget passed in while planning must derive from Selectable.
    PlanInput(static_cast<const Selectable&>(widget));
    PlannedControl& planned = plannedControls_.back();
    // Nothing else may add to `watched_` between these two marks, or the label would take in
    // foreign texts.
    planned.labelBegin = static_cast<std::uint32_t>(watched_.size());
    RecordLabelTexts(go);
    planned.labelEnd = static_cast<std::uint32_t>(watched_.size());
    ComposeLabel(planned.labelBegin, planned.labelEnd, go, entry.label);
  } else {
    entry.label.clear();
    CollectLabel(go, entry.label, scratch_);
    if (entry.label.empty()) AppendCaptionOf(go, entry.label);
    if (entry.label.empty()) entry.label.assign(go.name());
  }
  entry.linkName.clear();
  entry.enabled = enabled;
  entry.hasValue = false;
  entry.value = entry.minValue = entry.maxValue = 0.0f;
}

void ScreenModelBuilder::BuildMission(ScreenModel& model) {
  CounterTerroristGameManager* mission = CounterTerroristGameManager::instance.get();
  PlayerCharacter* player = mission != nullptr ? PlayerCharacter::current() : nullptr;
  model.inMission = player != nullptr && player->gameObject().activeInHierarchy();
  // Leaves `hud` and `world` with their old contents, so readers must test `inMission` first.
  if (!model.inMission) return;

  ModelHud& hud = model.hud;
  const LevelDetails* level = mission->levelDetails.get();
  // The level data counts from 0 and the HUD from 1, which leaves 0 to mean that there are no
  // level details.
  hud.section = level != nullptr ? level->sectionNum + 1 : 0;
  hud.level = level != nullptr ? level->levelNum + 1 : 0;
  hud.enemiesLeft = level != nullptr ? level->enemiesLeft : 0;
  const TimeManager* clock = TimeManager::instance.get();
  hud.timeLeft = clock != nullptr ? clock->levelTime : 0.0f;
  hud.health = player->hitPoints;
  hud.maxHealth = player->maximumHitPoints;
  hud.kills = mission->totalKills;
  hud.headShots = mission->totalHeadShots;
  const GameObject* pausePanel = mission->gameplayUI.pausePanel.get();
  hud.paused = pausePanel != nullptr && pausePanel->activeInHierarchy();
  hud.zoomed = player->zoomed;
  hud.dead = player->dead;
  hud.outcome = OutcomeName(mission->outcome());
  const PlayerWeapons* weapons = player->weapons.get();
  const WeaponBehavior* grenades = weapons != nullptr ? weapons->grenadeWeapon.get() : nullptr;
  hud.grenades = grenades != nullptr ? grenades->ammo : 0;
  ModelWeapon& weapon = hud.weapon;
  weapon.slot = weapons != nullptr ? weapons->currentWeapon : 0;
  weapon.name.assign(WeaponName(weapon.slot));
  const WeaponBehavior* gun = weapons != nullptr ? weapons->CurrentWeaponBehavior() : nullptr;
  weapon.ammo = gun != nullptr ? gun->bulletsLeft : 0;
  weapon.reserve = gun != nullptr ? gun->ammo : 0;
  weapon.clip = gun != nullptr ? gun->bulletsPerMag : 0;
  weapon.reloading = gun != nullptr && gun->reloading;
  weapon.reloadProgress = gun != nullptr ? gun->reloadProgress() : 0.0f;
  hud.coins = CounterTerroristGameManager::CoinsFor(hud.kills, hud.headShots);
  hud.hits = player->hitsLanded;
  hud.hurt = player->hitsTaken;
  const Vector3 at = player->transform().position();
  const Vector3 from = player->lastAttackerPosition;
  // The direction to the attacker minus the player's heading: facing +z with the attacker at +x
  // gives 90 - 0 = 90, to the right. The plain difference can exceed a half turn, as in -170 - 170
  // = -340, the same direction as 20, hence WrapAngle. Before the first hit there is no attacker
  // to point at, so it is 0.
  hud.hurtBearing = hud.hurt > 0 ? Mathf::WrapAngle(Mathf::Atan2(from.x - at.x, from.z - at.z) * Mathf::Rad2Deg -
                                                    Heading(player->transform()))
                                 : 0.0f;
  BuildSlots(hud, mission->gameplayUI.weaponSelection.get());
  BuildWorld(model);
}

void ScreenModelBuilder::BuildSlots(ModelHud& hud, const WeaponSelection* loadout) {
  hud.slots.Clear();
  if (loadout == nullptr) return;
  const WeaponSelectionUIGP& ui = loadout->weaponSelectionUI;
  const auto add = [&](const Image* image, const Button* button) {
    const Sprite* picture = image != nullptr ? image->sprite() : nullptr;
    // The slot is found through the picture shown, so the list follows what the player sees. A
    // negative slot means no weapon belongs to it. The picture is dereferenced further down, which
    // relies on a null one giving a negative slot.
    const int slot = ui.GetWeaponIndexFromSprite(picture);
    if (slot < 0) return;
    // A button that is not shown or not yet given a weapon offers nothing.
    if (button != nullptr && (!button->gameObject().activeInHierarchy() || !button->interactable())) return;
    ModelWeaponSlot& entry = hud.slots.Add();
    entry.slot = slot;
    entry.name.assign(WeaponName(slot));
    entry.picture.assign(picture->name());
    entry.control.clear();
    if (button != nullptr) entry.control.assign(button->gameObject().name());
  };
  // The weapon in hand is added first and without a button, so it skips the button test and its
  // `control` stays empty.
  add(ui.primaryWeaponImage.get(), nullptr);
  add(ui.backupWeaponImage.get(), ui.backupWeaponButton.get());
  add(ui.secondaryWeaponImage.get(), ui.secondaryWeaponButton.get());
}

void ScreenModelBuilder::BuildAudio(ScreenModel& model) {
  ModelAudio& audio = model.audio;
  GlobalGameManager* manager = GlobalGameManager::instance.get();
  const GlobalGameDataAsset* profile = manager != nullptr ? manager->globalData.get() : nullptr;
  // Without a profile there is no switch to read, and sound counts as on.
  audio.on = profile == nullptr || profile->settingsValues.soundOn;
  audio.volume = AudioListener::volume();
  audio.music.clear();
  if (const AudioManager* sounds = AudioManager::instance.get()) {
    for (const Sound& row : sounds->sounds) {
      const AudioSource* source = row.source.get();
      // The first looping row that is playing is taken as the music; later ones are ignored.
      if (row.loop && source != nullptr && source->isPlaying() && source->clip() != nullptr) {
        audio.music.assign(source->clip()->name());
        break;
      }
    }
  }
  // The last second's starts, newest last, at most kRecentSounds of them: a front end that
  // skipped frames still finds every one it has not played.
  audio.sounds.Clear();
  // Unscaled time keeps the one-second window moving while the game is paused with a time scale of
  // 0.
  const double since = Time::unscaledTimeAsDouble() - 1.0;
  std::size_t first = AudioLog::size();
  std::size_t taken = 0;
  // Walks back from the newest entry to find where to start; other events are passed over without
  // being counted. If the limit were 2 and the log held other, Play, other, Play, `first` would go
  // from 4 to 1, and the loop below would list entries 1 and 3, oldest first.
  while (first > 0 && taken < kRecentSounds) {
    const AudioLogEntry& entry = AudioLog::at(first - 1);
    if (entry.time < since) break;
    --first;
    if (entry.event == AudioEvent::Play || entry.event == AudioEvent::PlayOneShot) ++taken;
  }
  for (std::size_t i = first; i < AudioLog::size(); ++i) {
    const AudioLogEntry& entry = AudioLog::at(i);
    if (entry.event != AudioEvent::Play && entry.event != AudioEvent::PlayOneShot) continue;
    ModelSound& sound = audio.sounds.Add();
    sound.seq = entry.sequence;
    sound.clip.assign(entry.clipName());
    sound.source.assign(entry.sourceName());
    sound.volume = entry.volume;
  }
}

// Notes which spawn each pooled object is in now. It has to run before IdFor is called in the same
// build, because IdFor reads this list.
void ScreenModelBuilder::CollectSpawns() {
  spawned_.clear();
  const auto add = [this](GameObject& go, std::uint64_t spawn) { spawned_.push_back(Spawned{go.handle(), spawn}); };
  ForEachSpawned(kSoldierPool, add);
  ForEachSpawned(kPickupPool, add);
  ForEachSpawned(kDroppedGunPool, add);
}

// Ids belong to an object together with its spawn, because pools hand the same object out again.
// If an object with spawn 3 has id 7 and comes back as spawn 5, no entry matches and it gets a new
// id. Objects not found among the spawned ones use spawn 0. The counter serves both tables, so a
// soldier and a drop never share an id.
std::uint64_t ScreenModelBuilder::IdFor(std::vector<IdEntry>& table, detail::ObjectHandle object) {
  std::uint64_t spawn = 0;
  for (const Spawned& s : spawned_) {
    if (s.object == object) {
      spawn = s.spawn;
      break;
    }
  }
  for (IdEntry& entry : table) {
    if (entry.object == object && entry.spawn == spawn) {
      entry.seen = true;
      return entry.id;
    }
  }
  table.push_back(IdEntry{object, spawn, nextId_, true});
  return nextId_++;
}

// Must run after the whole list is built, since IdFor sets the `seen` marks during it. Clearing
// the marks afterwards prepares the table for the next build.
void ScreenModelBuilder::ForgetUnseen(std::vector<IdEntry>& table) {
  // An object gone from play comes back, if ever, as a new spawn with a new id.
  std::erase_if(table, [](const IdEntry& entry) { return !entry.seen; });
  for (IdEntry& entry : table) entry.seen = false;
}

void ScreenModelBuilder::BuildWorld(ScreenModel& model) {
  ModelWorld& world = model.world;
  // Dereferenced without a test: BuildMission calls this only after it has found an active player.
  const PlayerCharacter& player = *PlayerCharacter::current();
  const Transform& body = player.transform();
  world.player.position = body.position();
  world.player.yaw = Heading(body);
  world.player.pitch = 0.0f;
  const Transform* eye = player.cameraTransform.get();
  world.camera.position = eye != nullptr ? eye->position() : body.position();
  // The camera takes its yaw from the body and its pitch from the player's own field, so the eye's
  // transform supplies just the position.
  world.camera.yaw = world.player.yaw;
  world.camera.pitch = player.pitch;
  const Vector3 origin = world.player.position;
  const float heading = world.player.yaw;
  // Shared by soldiers and drops, so their distances and bearings are measured alike, from the
  // player's body and not from the eye. The bearing is computed as for `hurtBearing`.
  const auto measure = [origin, heading](Vector3 at, float& distance, float& bearing) {
    distance = Vector3::Distance(origin, at);
    bearing = Mathf::WrapAngle(Mathf::Atan2(at.x - origin.x, at.z - origin.z) * Mathf::Rad2Deg - heading);
  };

  CollectSpawns();
  world.soldiers.Clear();
  const Vector3 eyePoint = world.camera.position;
  ForEachSoldier([&](CharacterAI& ai) {
    ModelSoldier& soldier = world.soldiers.Add();
    soldier.id = IdFor(soldierIds_, ai.gameObject().handle());
    soldier.side = ai.followOnUse ? SoldierSide::Companion : SoldierSide::Enemy;
    const Transform& t = ai.transform();
    soldier.pose.position = t.position();
    soldier.pose.yaw = Heading(t);
    soldier.pose.pitch = 0.0f;
    const CharacterDamage* record = ai.damageRecord();
    soldier.health = record != nullptr ? record->hitPoints : 0.0f;
    soldier.maxHealth = record != nullptr ? record->maxHitPoints : 0.0f;
    const bool alive = ai.isAlive();
    // The order sets the priority: death hides everything else, and a soldier that walks while it
    // has a target is reported as "walking", not "attacking".
    if (!alive) {
      soldier.state = "dead";
    } else if (ai.walking) {
      soldier.state = "walking";
    } else if (ai.target) {
      soldier.state = "attacking";
    } else {
      soldier.state = "idle";
    }
    measure(soldier.pose.position, soldier.distance, soldier.bearing);
    soldier.head = AimPointOf(ai, AimPart::Head);
    soldier.body = AimPointOf(ai, AimPart::Body);
    // A body seen at either point is in sight: a player sees a head over low cover.
    soldier.inSight = alive && soldier.side == SoldierSide::Enemy &&
                      (InSight(eyePoint, ai, soldier.body) || InSight(eyePoint, ai, soldier.head));
    soldier.character = &ai;
  });
  ForgetUnseen(soldierIds_);

  world.drops.Clear();
  ForEachDrop([&](GameObject& go, DropKind kind, int slot, std::uint64_t) {
    ModelDrop& drop = world.drops.Add();
    drop.id = IdFor(dropIds_, go.handle());
    drop.position = go.transform().position();
    drop.kind = DropKindName(kind);
    drop.weaponSlot = slot;
    measure(drop.position, drop.distance, drop.bearing);
    drop.object = &go;
  });
  ForgetUnseen(dropIds_);

  // Shots and blasts are reported only by a build in the frame they were logged in; a later build
  // leaves them out.
  const std::int64_t frame = Time::frameCount();
  // The logs run oldest first: this frame's entries are the newest, found from the end.
  world.shots.Clear();
  // With logged frames 8, 9, 10, 10 and the current frame 10, this index goes from 4 back to 2.
  // Searching from the end keeps the cost to the newest entries, however long the log is.
  std::size_t firstShot = CombatLog::shotCount();
  while (firstShot > 0 && CombatLog::shot(firstShot - 1).frame >= frame) --firstShot;
  for (std::size_t i = firstShot; i < CombatLog::shotCount(); ++i) {
    const ShotRecord& record = CombatLog::shot(i);
    if (record.frame != frame) continue;
    ModelShot& shot = world.shots.Add();
    shot.from = record.origin;
    shot.to = record.end;
    shot.hit = record.hit;
    shot.byPlayer = record.byPlayer;
  }
  world.blasts.Clear();
  std::size_t firstBlast = CombatLog::blastCount();
  while (firstBlast > 0 && CombatLog::blast(firstBlast - 1).frame >= frame) --firstBlast;
  for (std::size_t i = firstBlast; i < CombatLog::blastCount(); ++i) {
    const BlastRecord& record = CombatLog::blast(i);
    if (record.frame != frame) continue;
    ModelBlast& blast = world.blasts.Add();
    blast.center = record.center;
    blast.radius = record.radius;
    blast.byPlayer = record.byPlayer;
  }
}

std::string_view ControlKindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Button:
      return "button";
    case ControlKind::Toggle:
      return "toggle";
    case ControlKind::Slider:
      return "slider";
    case ControlKind::Input:
      return "input";
    case ControlKind::Link:
      return "link";
    case ControlKind::Touch:
      return "touch";
  }
  return "button";
}

// Compares keys one by one. The pointer leads into the list itself, so it must not be kept past
// the next build, which reuses or moves the entries.
const ModelControl* ScreenModel::Find(std::string_view key) const {
  for (const ModelControl& control : controls) {
    if (control.key == key) return &control;
  }
  return nullptr;
}

// Looks through free texts and control labels, but not through captions or object names kept in
// their own fields. An empty fragment is found in the first entry there is, and gives false just
// when both lists are empty.
bool ScreenModel::ContainsText(std::string_view fragment) const {
  for (const ModelText& text : texts) {
    if (text.text.find(fragment) != std::string::npos) return true;
  }
  for (const ModelControl& control : controls) {
    if (control.label.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace fieldops
