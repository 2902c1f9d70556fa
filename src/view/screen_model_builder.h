#pragma once
// ScreenModelBuilder: the one place that reads the live game into a ScreenModel. Every front end
// reads what it builds instead of walking the scene itself.
//
// A builder lives as long as the session it serves: it hands out the soldiers' and drops' ids
// (a new id each time a pool hands a copy out, never reused within the run) and keeps the scratch
// storage that lets a steady frame build without allocating.
//
// What counts as shown is what the widgets themselves call shown: the object active in the
// hierarchy, the component enabled, and no switched-off Canvas (or fully transparent
// CanvasGroup) above it.
//
// The menus' and the HUD's controls, texts and bars are walked out of the scene once per layout
// (PointerRouter::layoutGeneration: objects shown or hidden, moved, added or removed), into a
// plan that keeps, for each entry, the widget and the texts it reads. While the layout stays, a
// build only reads the values again: which controls take input, a toggle's state, a slider's
// value, a bar's fill, and the texts that changed since the last build. A text turning empty
// (or no longer empty) or a link text rewritten changes what is listed, and walks the scene
// again. Debug builds check every such build against a walk of the scene.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/objects/object.h"
#include "view/screen_model.h"

namespace fieldops {

class CanvasGroup;
class Component;
class GameObject;
class Image;
class Selectable;
class Text;
class TextWithLinks;
class WeaponSelection;

/// What a person reads on a control: the shown texts on and under its object, else its caption,
/// else the object's name.
std::string ControlLabelOf(const GameObject& control);

class ScreenModelBuilder {
 public:
  /// Reads the game into `model` (its old contents are overwritten). Needs a live Engine.
  void Build(ScreenModel& model);

  /// What the builder notices that the model does not hold: how many ids it has handed out.
  std::uint64_t idsHandedOut() const { return nextId_ - 1; }

 private:
  struct IdEntry {
    detail::ObjectHandle object;
    /// The pool's order number of the spawn (0 for an object no pool handed out).
    std::uint64_t spawn = 0;
    std::uint64_t id = 0;
    bool seen = false;
  };

  void BuildControls(ScreenModel& model);
  /// Walks the scene for the controls, texts and bars; with `planning_`, also records the plan.
  void WalkControls(ScreenModel& model);
  /// Reads the plan's values into `model`, which holds what the plan last wrote. False when what
  /// is listed has changed: the scene must be walked again.
  bool RefreshControls(ScreenModel& model);
  void PlanInput(const Selectable& widget);
  /// The label of a planned control from its recorded texts (as ControlLabelOf reads it).
  void ComposeLabel(std::uint32_t begin, std::uint32_t end, const GameObject& go, std::string& label);
  void RecordLabelTexts(const GameObject& go);
  void Visit(ScreenModel& model, const GameObject& go, bool insideControl);
  void AddControl(ScreenModel& model, ControlKind kind, Component& widget, const GameObject& go, bool enabled);
  void BuildMission(ScreenModel& model);
  void BuildWorld(ScreenModel& model);
  void BuildAudio(ScreenModel& model);
  static void BuildSlots(ModelHud& hud, const WeaponSelection* loadout);
  void CollectSpawns();
  std::uint64_t IdFor(std::vector<IdEntry>& table, detail::ObjectHandle object);
  static void ForgetUnseen(std::vector<IdEntry>& table);

  /// The most sounds one model lists.
  static constexpr std::size_t kRecentSounds = 32;

  std::uint64_t nextId_ = 1;
  std::vector<IdEntry> soldierIds_;
  std::vector<IdEntry> dropIds_;
  /// (object, spawn order) of every pooled copy in play, gathered once per build.
  struct Spawned {
    detail::ObjectHandle object;
    std::uint64_t spawn = 0;
  };
  std::vector<Spawned> spawned_;
  /// The object path of the control being visited ("Canvas/Menu/Play").
  std::string path_;
  /// The topmost objects above the enabled canvases, gathered once per build.
  std::vector<const GameObject*> shownRoots_;
  std::vector<const Component*> widgets_;
  std::vector<const GameObject*> covers_;
  std::string scratch_;
  /// How many enabled RectMask2D lie above the object being visited.
  int insideMasks_ = 0;

  // The plan of the controls, texts and bars, for one layout.
  struct WatchedText {
    const Text* text = nullptr;
    /// The text as last read, markup and all.
    std::string raw;
    bool richText = true;
    /// It differs from the build before.
    bool changed = false;
  };
  struct PlannedControl {
    const GameObject* object = nullptr;
    /// Null for a link.
    const Selectable* widget = nullptr;
    ControlKind kind = ControlKind::Button;
    /// Shown, and no canvas group above keeps pointers off it: the layout's share of taking input.
    bool reachable = false;
    /// The canvas groups whose interactable flag also counts (into plannedGroups_).
    std::uint32_t groupsBegin = 0;
    std::uint32_t groupsEnd = 0;
    /// The texts the label is made of (into watched_).
    std::uint32_t labelBegin = 0;
    std::uint32_t labelEnd = 0;
  };
  struct PlannedText {
    std::uint32_t watched = 0;
    /// Listed: not empty when last read.
    bool shown = false;
  };
  struct PlannedLinks {
    const TextWithLinks* links = nullptr;
    std::string markup;
  };
  bool planning_ = false;
  /// The layout the plan was made for (0: none), and the stamp given to the model last built:
  /// only that model holds what the plan's next build leaves unwritten.
  std::uint64_t planGeneration_ = 0;
  std::uint64_t lastStamp_ = 0;
  std::vector<PlannedControl> plannedControls_;
  std::vector<const CanvasGroup*> plannedGroups_;
  std::vector<WatchedText> watched_;
  std::vector<PlannedText> plannedTexts_;
  std::vector<const Image*> plannedBars_;
  std::vector<PlannedLinks> plannedLinks_;
  std::string line_;
#ifndef NDEBUG
  /// A walk of the scene to check the plan's builds against.
  ScreenModel check_;
#endif
};

}  // namespace fieldops
