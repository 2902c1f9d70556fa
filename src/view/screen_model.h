#pragma once
// ScreenModel: what a person sees on the screen now, in one record that every front end reads
// (the terminal, the bot, the tests, the browser page through its JSON form): the scene, the
// coins, the screen the layout was made for, every shown control and text, and in a mission the
// HUD and the world around the player.
//
// It is plain data: ScreenModelBuilder fills it from the live game, EncodeScreenModel writes it as
// JSON. Lists are ReusedLists, so building into the same model every frame does not allocate once
// the lists and strings have grown to the screen's size.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/objects/component.h"
#include "engine/math/math.h"
#include "engine/objects/object.h"
#include "view/reused_list.h"

namespace fieldops {

enum class ControlKind : std::uint8_t { Button, Toggle, Slider, Input, Link, Touch };

/// "button", "toggle", ... as the JSON form spells them.
std::string_view ControlKindName(ControlKind kind);

/// A rectangle on the screen in pixels: origin at the top left, y down.
struct ScreenRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  Vector2 centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

struct ModelControl {
  /// Stays the same while the control stays on screen: its object's path, its instance id and,
  /// for a link, the link's name.
  std::string key;
  /// The object's name.
  std::string name;
  /// What a person reads on it: its own texts, else its caption, else the object's name.
  std::string label;
  ControlKind kind = ControlKind::Button;
  /// Shown and interactable: a press can reach it unless something covers it.
  bool enabled = false;
  /// A toggle's state (0 or 1) or a slider's value; `hasValue` says whether there is one.
  bool hasValue = false;
  float value = 0.0f;
  float minValue = 0.0f;
  float maxValue = 0.0f;
  ScreenRect rect;
  /// The name of what lies over the control's centre and catches a press there; empty when
  /// nothing does.
  std::string coveredBy;
  /// A link's name (what a tap reports); empty for other kinds.
  std::string linkName;
  /// The widget: Button, Toggle, Slider, InputField, TextWithLinks or the touch control.
  Ref<Component> widget;
};

struct ModelText {
  /// What the value means ("Kills", "Damage"), from content; empty for a text that says itself.
  std::string caption;
  std::string text;
  /// The text's object name.
  std::string name;
};

/// A filled bar (a weapon's stat and its upgrade preview, a health bar): how much of it shows.
struct ModelBar {
  /// The bar's object name.
  std::string name;
  /// 0..1.
  float fill = 0.0f;
};

struct ModelWeapon {
  int slot = 0;
  std::string name;
  /// Rounds loaded, and the reserve.
  int ammo = 0;
  int reserve = 0;
  /// Rounds a full magazine holds.
  int clip = 0;
  bool reloading = false;
  /// How far the reload step under way has come, 0 to 1.
  float reloadProgress = 0.0f;
};

/// One of the mission's weapon buttons, or the weapon in hand.
struct ModelWeaponSlot {
  int slot = 0;
  /// The catalogue's name, empty for a weapon the shop does not sell (the knife).
  std::string name;
  /// The button's picture.
  std::string picture;
  /// The button's object name; empty for the weapon in hand.
  std::string control;
};

struct ModelHud {
  /// Both counted from 1.
  int section = 0;
  int level = 0;
  float timeLeft = 0.0f;
  int enemiesLeft = 0;
  float health = 0.0f;
  float maxHealth = 0.0f;
  int grenades = 0;
  int kills = 0;
  int headShots = 0;
  /// What the mission pays for its kills and headshots if it ended now.
  int coins = 0;
  /// Hits the player has landed, and hits the player has taken; both only rise during a mission.
  int hits = 0;
  int hurt = 0;
  /// Degrees off the player's heading (right positive) of where the last hit taken came from.
  float hurtBearing = 0.0f;
  bool paused = false;
  bool zoomed = false;
  bool dead = false;
  /// "running", "completed" or "failed".
  std::string_view outcome = "running";
  ModelWeapon weapon;
  /// The weapon in hand first, then the weapon buttons' weapons.
  ReusedList<ModelWeaponSlot> slots;
};

/// A position and a heading: yaw in degrees (0 along +z, turning right positive) and pitch in
/// degrees (positive looks down).
struct ModelPose {
  Vector3 position;
  float yaw = 0.0f;
  float pitch = 0.0f;
};

enum class SoldierSide : std::uint8_t { Enemy, Companion };

struct ModelSoldier {
  /// New each time the soldier is handed out; never reused within a run.
  std::uint64_t id = 0;
  SoldierSide side = SoldierSide::Enemy;
  ModelPose pose;
  float health = 0.0f;
  float maxHealth = 0.0f;
  /// "idle", "walking", "attacking" or "dead".
  std::string_view state = "idle";
  /// Metres from the player, and degrees off the player's heading (right positive).
  float distance = 0.0f;
  float bearing = 0.0f;
  /// Where a player aims on it: the middle of its head and of its body.
  Vector3 head;
  Vector3 body;
  /// A living enemy that a straight line from the eye reaches before any cover: one the player
  /// can see (and hit) from where the eye is now.
  bool inSight = false;
  /// The controller, for commands that aim at it.
  Ref<Component> character;
};

struct ModelDrop {
  std::uint64_t id = 0;
  /// "coins", "health", "ammo", "gun" or "drop".
  std::string_view kind = "drop";
  Vector3 position;
  /// For a gun: its weapon slot, else 0.
  int weaponSlot = 0;
  float distance = 0.0f;
  float bearing = 0.0f;
  Ref<GameObject> object;
};

struct ModelShot {
  Vector3 from;
  Vector3 to;
  bool hit = false;
  bool byPlayer = false;
};

struct ModelBlast {
  Vector3 center;
  float radius = 0.0f;
  bool byPlayer = false;
};

struct ModelSound {
  /// Counts up over the whole run: a front end plays each number once, however many frames it
  /// skips.
  std::uint64_t seq = 0;
  std::string clip;
  std::string source;
  /// The source's volume, before the master volume.
  float volume = 1.0f;
};

/// What the player hears: the sound switch, the master volume (0 to 1, which the switch and the
/// volume slider set), the music track playing and the sounds started in the last second.
struct ModelAudio {
  bool on = true;
  float volume = 1.0f;
  /// The clip of the looping track that plays; empty for none.
  std::string music;
  ReusedList<ModelSound> sounds;
};

struct ModelWorld {
  ModelPose player;
  /// The eye: where the camera sits and where it looks.
  ModelPose camera;
  ReusedList<ModelSoldier> soldiers;
  ReusedList<ModelDrop> drops;
  ReusedList<ModelShot> shots;
  ReusedList<ModelBlast> blasts;
};

/// A map section as the level selection tells of it: its card's name and how far the player has
/// come in its level row.
struct ModelSection {
  std::string name;
  /// Levels in the section, and those the player has reached (0 while the section is closed).
  int levels = 0;
  int levelsOpen = 0;
};

struct ScreenModel {
  std::string scene;
  /// The profile's coins; -1 before the game manager is there.
  int coins = -1;
  /// What the menus have chosen for the next mission: the weapon carried into it (its catalogue
  /// name) and the map section, counted from 0. Empty and -1 before the game manager is there.
  std::string chosenWeapon;
  int chosenSection = -1;
  /// The screen the layout was made for, in pixels.
  int screenWidth = 0;
  int screenHeight = 0;
  ReusedList<ModelControl> controls;
  /// Which build last wrote `controls`, `texts` and `bars` (0: none): a builder building into the
  /// model it built last rewrites only what changed since. Code that edits those lists itself
  /// sets this to 0.
  std::uint64_t controlsStamp = 0;
  /// Shown filled bars that are no control's part, in scene order.
  ReusedList<ModelBar> bars;
  /// Shown texts that are no control's label, in scene order.
  ReusedList<ModelText> texts;
  ModelAudio audio;
  /// The map's sections in order, from the level catalogue; empty before the game manager is there.
  ReusedList<ModelSection> sections;
  /// A mission is on screen: `hud` and `world` hold.
  bool inMission = false;
  ModelHud hud;
  ModelWorld world;

  /// The control with this key, or null.
  const ModelControl* Find(std::string_view key) const;
  /// Whether some shown text or label contains `fragment` (case-sensitive).
  bool ContainsText(std::string_view fragment) const;
};

}  // namespace fieldops
