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

#include <cstdint>
#include <string>
#include <vector>

#include "engine/objects/object.h"
#include "view/screen_model.h"

namespace fieldops {

class Component;
class GameObject;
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
};

}  // namespace fieldops
