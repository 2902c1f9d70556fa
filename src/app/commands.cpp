/*
 * Turns one typed line into one action on the running game and a CommandResult telling the session
 * what to print, whether to redraw, how long to wait and whether to end. Run splits the line,
 * turns away what the host's state forbids, then picks a handler by verb; handlers check their
 * words first and then act through a screen control, TouchInput or the PlayerDriver. Numbered
 * controls are looked up in the remembered screen, which many handlers drop once they have changed
 * it. Back and Drag only start an input: BeforeFrame, run ahead of each frame, counts it down and
 * ends it.
 */
#include "app/commands.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/battlefield.h"
#include "app/game_host.h"
#include "app/player_driver.h"
#include "engine/button.h"
#include "engine/event_trigger.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/toggle.h"
#include "kits/input/touch_input.h"
#include "kits/shooter/character_ai.h"
#include "mission/counter_terrorist_game_manager.h"
#include "mission/weapon_selection.h"

namespace fieldops {

namespace {

// Bounds the log kept in memory: once 200 entries are held, each new one pushes out the oldest.
constexpr std::size_t kLogLines = 200;
// In seconds; Wait refuses anything longer, so a mistyped number cannot make the session run for
// hours.
constexpr double kLongestWait = 3600.0;

// Only `ok` and `output` change, so a failed command asks for no redraw and does not end the
// session unless the caller sets `quit` itself, as Run does once the game has finished.
CommandResult Fail(std::string why) {
  CommandResult result;
  result.ok = false;
  result.output = std::move(why);
  return result;
}

// `ok` is already true by default. Callers that need `quit` or `waitSeconds` set them on the
// returned result.
CommandResult Done(std::string what, bool redraw = false) {
  CommandResult result;
  result.output = std::move(what);
  result.redraw = redraw;
  return result;
}

// Takes the whole word or nothing: "1.5" gives 1.5, "1.5x" gives nothing. "inf", "nan" and values
// too big for a float, such as "1e99", are refused too, so callers never pass a non-finite number
// to the game.
std::optional<float> ParseFloat(std::string_view word) {
  // strtof stops at once on an empty string, which would make the end test below hold and return 0
  // for a missing number.
  if (word.empty()) return std::nullopt;
  // strtof needs a terminating zero, which a string_view does not promise.
  std::string copy(word);
  char* end = nullptr;
  const float value = std::strtof(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The whole word must be a decimal number that fits an int: "12" and "-3" pass; "+3", "3a", an
// empty word and an overflowing one give nothing. Press relies on this to tell a control's number
// from its name.
std::optional<int> ParseInt(std::string_view word) {
  int value = 0;
  const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || ptr != word.data() + word.size()) return std::nullopt;
  return value;
}

/// "e3" -> 3 for prefix 'e'; nothing for other words.
std::optional<int> Numbered(std::string_view word, char prefix) {
  // `prefix` must be given in lower case, as only the word's letter is lowered. The cast keeps
  // tolower defined for bytes above 127, which may be negative as plain char. A lone "e" is too
  // short to carry a number.
  if (word.size() < 2 || std::tolower(static_cast<unsigned char>(word[0])) != prefix) return std::nullopt;
  return ParseInt(word.substr(1));
}

// An empty result is not an error: Aim then takes the word for a target.
std::optional<AimPart> ParsePart(std::string_view word) {
  const std::string lower = ToLower(word);
  if (lower == "head") return AimPart::Head;
  if (lower == "body") return AimPart::Body;
  return std::nullopt;
}

const char* PartName(AimPart part) { return part == AimPart::Head ? "head" : "body"; }

// Looked up anew for each command and null when no mission exists, so callers test it before
// reaching for the mission's UI.
CounterTerroristGameManager* Mission() { return CounterTerroristGameManager::instance.get(); }

CommandResult NotInMission() { return Fail("there is no mission on screen"); }

}  // namespace

// For example "  Press  Main   Menu" gives verb "press", args "Main" and "Menu", and rest "Main
// Menu". Only the verb is lowered; handlers lower the arguments they compare.
CommandLine CommandLine::Parse(std::string_view line) {
  CommandLine command;
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])) != 0) ++i;
  };
  skipBlanks();
  // A '#' starts a comment only as the first character after the blanks; later in the line it is
  // part of a word.
  if (i < line.size() && line[i] == '#') return command;
  std::vector<std::string> words;
  while (i < line.size()) {
    const std::size_t start = i;
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])) == 0) ++i;
    // The word is copied, so the result does not depend on the caller's buffer outliving it.
    words.emplace_back(line.substr(start, i - start));
    skipBlanks();
  }
  // Guards front() and begin() + 1 below, neither of which is valid on an empty list.
  if (words.empty()) return command;
  command.verb = ToLower(words.front());
  command.args.assign(words.begin() + 1, words.end());
  for (const std::string& arg : command.args) {
    if (!command.rest.empty()) command.rest.push_back(' ');
    command.rest += arg;
  }
  return command;
}

// Both references are kept, so the host and the driver must outlive the runner. The sink holds
// `this`, which is why the class cannot be copied and why the destructor has to take the sink out
// again.
CommandRunner::CommandRunner(GameHost& host, PlayerDriver& driver) : host_(host), driver_(driver) {
  sink_ = Debug::AddSink([this](LogType type, std::string_view message) {
    log_.push_back(LogEntry{type, std::string(message)});
    if (log_.size() > kLogLines) log_.pop_front();
  });
}

// Runs before the members are destroyed, so no later message can be written into a dead log.
CommandRunner::~CommandRunner() { Debug::RemoveSink(sink_); }

std::string CommandRunner::HelpText() {
  return "Commands (one a line):\n"
         "  N | press N|NAME     press the control numbered N, or named NAME (its label or object)\n"
         "  set N VALUE          drag slider N to VALUE\n"
         "  link NAME            tap the link NAME in a text\n"
         "  look                 draw the screen again\n"
         "  move forward|back|left|right|stop, or move SIDEWAYS AHEAD (-1..1)   walk (held)\n"
         "  turn YAW [PITCH]     turn by degrees (right and up positive)\n"
         "  aim [TARGET] [head|body]    keep the sights on a target (nearest, e1, e2, ...)\n"
         "  fire [TARGET] [head|body]   aim and hold the trigger until the target is down;\n"
         "                       without a target and without aiming: one shot\n"
         "  cease                let go of the trigger\n"
         "  grenade [TARGET]     throw a grenade (at a target)\n"
         "  zoom [on|off]        aim through the sights / scope\n"
         "  reload               reload the weapon in hand\n"
         "  weapon backup|secondary|SLOT   switch weapons with the mission's weapon buttons\n"
         "  inventory            open or close the weapon inventory\n"
         "  pickup [nearest|dN]  walk over to a drop to pick it up\n"
         "  stop                 let go of every control\n"
         "  pause                pause the mission (again: resume)\n"
         "  wait S               let S seconds pass\n"
         "  background | foreground     send the game to the background and back (saves)\n"
         "  back                 the device's back key\n"
         "  drag X Y             drag on the screen (turns the weapon model)\n"
         "  log                  the latest lines of the game's log\n"
         "  help                 this list\n"
         "  quit                 quit the game (saves)\n";
}

// Reads the screen at most once until shown_ is reset or replaced, so repeated numbers mean the
// same controls. The reference is good only until then: a caller must not use it, or a control
// pointer taken from it, after a reset.
const ScreenSnapshot& CommandRunner::Shown() {
  if (!shown_) shown_ = ScreenSnapshot::Take();
  return *shown_;
}

void CommandRunner::BeforeFrame() {
  // Fed before the frame that reads them, let go before the one after.
  if (backFrames_ > 0 && --backFrames_ == 0) TouchInput::SetKey(KeyCode::Escape, false);
  // Drag sets the counter to 2: the first call brings it to 1 and leaves the button down for that
  // frame, the second brings it to 0 and ends the drag. At 0 the first test fails, so the counter
  // never goes negative.
  if (dragFrames_ > 0 && --dragFrames_ == 0) {
    PointerEventData data;
    // The triggers are searched for again and not remembered from Drag, since a frame has run in
    // between and may have destroyed some.
    for (EventTrigger* trigger : Object::FindObjectsOfType<EventTrigger>()) {
      trigger->Send(EventTriggerType::EndDrag, data);
      trigger->Send(EventTriggerType::PointerUp, data);
    }
    TouchInput::SetMouseButton(0, false);
  }
}

// The order of the tests matters: blank lines are harmless in every state, then come the finished
// and background checks, and only then the verbs. Known verbs win over control names, so a control
// labelled like a verb is reached with `press NAME`.
CommandResult CommandRunner::Run(std::string_view line) {
  const CommandLine command = CommandLine::Parse(line);
  const std::string& verb = command.verb;
  if (verb.empty()) return Done("");
  if (host_.finished() && verb != "quit" && verb != "exit") {
    CommandResult result = Fail("the game has quit");
    // Tells the session to end even though the command failed, since no later line could do
    // anything either.
    result.quit = true;
    return result;
  }
  // The verbs let through neither press controls nor steer the player.
  if (host_.inBackground() && verb != "foreground" && verb != "quit" && verb != "exit" && verb != "help" &&
      verb != "log" && verb != "wait") {
    return Fail("the game is in the background; `foreground` brings it back");
  }

  // A bare number is rewritten as a press: "7" becomes "press 7". Words after the number are
  // dropped.
  if (ParseInt(verb)) return Press(CommandLine::Parse("press " + verb));
  if (verb == "press" || verb == "tap") return Press(command);
  if (verb == "set") return SetSlider(command);
  if (verb == "link") return Link(command);
  if (verb == "look" || verb == "screen") {
    // Forgets the remembered screen, so the next numbered press reads the current one unless the
    // session sets a newer screen first.
    shown_.reset();
    return Done("", true);
  }
  if (verb == "move" || verb == "walk") return Move(command);
  if (verb == "turn") return TurnCommand(command);
  if (verb == "aim") return Aim(command, false);
  if (verb == "fire" || verb == "shoot") return Aim(command, true);
  if (verb == "cease") {
    driver_.SetFire(false);
    return Done("trigger released");
  }
  if (verb == "grenade") return Grenade(command);
  if (verb == "zoom" || verb == "scope") return Zoom(command);
  if (verb == "reload") {
    // The temporary Battlefield serves only as a test for a running mission; its contents are not
    // used.
    if (!Battlefield().Refresh(false)) return NotInMission();
    driver_.Reload();
    return Done("reloading");
  }
  if (verb == "weapon" || verb == "switch") return Weapon(command);
  if (verb == "inventory") return Inventory();
  if (verb == "pickup") return Pickup(command);
  if (verb == "stop") {
    driver_.ReleaseAll();
    return Done("every control let go");
  }
  if (verb == "pause" || verb == "resume") return Pause();
  if (verb == "wait") return Wait(command);
  if (verb == "background") {
    host_.Background();
    return Done("the game is in the background (saved)");
  }
  if (verb == "foreground") {
    host_.Foreground();
    return Done("the game is back", true);
  }
  if (verb == "back") return Back();
  if (verb == "drag") return Drag(command);
  if (verb == "log") return Log();
  if (verb == "help" || verb == "?") return Done(HelpText());
  if (verb == "quit" || verb == "exit") {
    host_.Quit();
    CommandResult result = Done("quit (saved)");
    result.quit = true;
    return result;
  }
  // A control's name typed on its own presses it, as the player reads it on the screen.
  const ScreenSnapshot screen = ScreenSnapshot::Take();
  if (const ScreenControl* control = screen.ByName(std::string(line))) return PressControl(*control);
  return Fail("unknown command '" + verb + "' (help lists the commands)");
}

// A number refers to the screen the player last saw, so it means what was read there even if the
// game has moved on. A name is looked up on a fresh reading. "press 3 4" is not a number as a
// whole and is searched for as the name "3 4".
CommandResult CommandRunner::Press(const CommandLine& command) {
  if (command.args.empty()) return Fail("press what? a number or a name");
  const ScreenControl* control = nullptr;
  // Declared outside the branch because `control` may point into it until PressControl has taken
  // its copy.
  ScreenSnapshot fresh;
  if (const auto number = ParseInt(command.rest)) {
    control = Shown().ByNumber(*number);
    if (control == nullptr) return Fail("no control numbered " + command.rest + " on the screen");
  } else {
    fresh = ScreenSnapshot::Take();
    control = fresh.ByName(command.rest);
    if (control == nullptr) return Fail("no control named '" + command.rest + "' on the screen");
  }
  return PressControl(*control);
}

CommandResult CommandRunner::PressControl(ScreenControl control) {
  // A copy: the press forgets the screen the control was read from.
  if (control.kind == ScreenControl::Kind::Slider) {
    return Fail("'" + control.label + "' is a slider: set " + std::to_string(control.number) + " VALUE");
  }
  // The control comes from a snapshot, and its widget may have disappeared since that was taken.
  if (!control.widget) return Fail("'" + control.label + "' is gone from the screen");
  if (!control.Press()) return Fail("'" + control.label + "' does not take a press now");
  // Dropped only after a press that worked; a refused press leaves the numbers the player is
  // reading valid.
  shown_.reset();
  return Done("pressed " + control.label, true);
}

CommandResult CommandRunner::SetSlider(const CommandLine& command) {
  if (command.args.size() != 2) return Fail("usage: set N VALUE");
  const auto number = ParseInt(command.args[0]);
  const auto value = ParseFloat(command.args[1]);
  if (!number || !value) return Fail("usage: set N VALUE (N a control number, VALUE a number)");
  // Numbers come from the remembered screen, as in Press, so `set` and `press` agree on what N is.
  const ScreenControl* control = Shown().ByNumber(*number);
  if (control == nullptr || control->kind != ScreenControl::Kind::Slider) {
    return Fail("no slider numbered " + command.args[0] + " on the screen");
  }
  if (!control->Drag(*value)) return Fail("'" + control->label + "' does not take a drag now");
  return Done(control->label + " set to " + control->StateText(), true);
}

CommandResult CommandRunner::Link(const CommandLine& command) {
  if (command.args.empty()) return Fail("usage: link NAME");
  const ScreenSnapshot screen = ScreenSnapshot::Take();
  for (const ScreenControl& control : screen.controls) {
    if (control.kind != ScreenControl::Kind::Link) continue;
    // Either the link's own name or its visible label will do, in any case; the first match in
    // screen order is pressed.
    if (ToLower(control.linkName) == ToLower(command.rest) || ToLower(control.label) == ToLower(command.rest)) {
      return PressControl(control);
    }
  }
  return Fail("no link named '" + command.rest + "' on the screen");
}

// One argument is a direction word, two are the sideways and ahead amounts; anything else,
// including an unknown word or a bad number, falls through to the usage line. The numbers are
// handed to the driver as typed, with no range check here.
CommandResult CommandRunner::Move(const CommandLine& command) {
  if (!Battlefield().Refresh(false)) return NotInMission();
  if (command.args.size() == 1) {
    const std::string way = ToLower(command.args[0]);
    struct Way {
      const char* name;
      float x;
      float y;
    };
    // x is sideways with right positive, y is ahead with forward positive, the same order as the
    // two-number form: `move left` equals `move -1 0`.
    static constexpr Way kWays[] = {{"forward", 0, 1}, {"ahead", 0, 1}, {"back", 0, -1}, {"backward", 0, -1},
                                    {"left", -1, 0},   {"right", 1, 0}, {"stop", 0, 0}};
    for (const Way& w : kWays) {
      if (way == w.name) {
        driver_.SetMove(w.x, w.y);
        return Done(way == "stop" ? "standing still" : "moving " + way);
      }
    }
  } else if (command.args.size() == 2) {
    const auto x = ParseFloat(command.args[0]);
    const auto y = ParseFloat(command.args[1]);
    if (x && y) {
      driver_.SetMove(*x, *y);
      return Done("moving");
    }
  }
  return Fail("usage: move forward|back|left|right|stop, or move SIDEWAYS AHEAD");
}

CommandResult CommandRunner::TurnCommand(const CommandLine& command) {
  if (!Battlefield().Refresh(false)) return NotInMission();
  if (command.args.empty() || command.args.size() > 2) return Fail("usage: turn YAW [PITCH]");
  const auto yaw = ParseFloat(command.args[0]);
  // A missing pitch counts as 0, while a pitch that is present but unreadable stays empty and
  // fails the test below.
  const auto pitch = command.args.size() == 2 ? ParseFloat(command.args[1]) : std::optional<float>(0.0f);
  if (!yaw || !pitch) return Fail("usage: turn YAW [PITCH] (degrees)");
  driver_.Turn(*yaw, *pitch);
  return Done("turning");
}

// Numbers start at 1 and index the list of the `field` passed in: with three enemies "e3" is
// element 2, and "e0" or "e4" is an error. An empty word means the nearest, which is taken to be
// the first of the list.
CharacterAI* CommandRunner::ResolveTarget(const Battlefield& field, std::string_view word, std::string& error) const {
  const std::string lower = ToLower(word);
  if (field.enemies().empty()) {
    error = "no enemy in sight";
    return nullptr;
  }
  if (lower.empty() || lower == "nearest") return field.enemies().front().character.get();
  if (const auto n = Numbered(lower, 'e')) {
    if (*n >= 1 && static_cast<std::size_t>(*n) <= field.enemies().size()) {
      return field.enemies()[static_cast<std::size_t>(*n - 1)].character.get();
    }
    error = "no enemy " + lower + " (there are " + std::to_string(field.enemies().size()) + ")";
    return nullptr;
  }
  error = "target '" + std::string(word) + "'? nearest or e1, e2, ...";
  return nullptr;
}

// Words may come in either order, "head e2" or "e2 head", as each is tried as a body part first. A
// second word that is not a part is a usage error; if two parts are given, the last one counts.
CommandResult CommandRunner::Aim(const CommandLine& command, bool fire) {
  Battlefield field;
  if (!field.Refresh(false)) return NotInMission();
  std::string targetWord;
  AimPart part = AimPart::Body;
  bool partGiven = false;
  for (const std::string& arg : command.args) {
    if (const auto p = ParsePart(arg)) {
      part = *p;
      partGiven = true;
    } else if (targetWord.empty()) {
      targetWord = arg;
    } else {
      return Fail(std::string("usage: ") + (fire ? "fire" : "aim") + " [TARGET] [head|body]");
    }
  }
  // Only a bare `fire` with nothing aimed at is a single shot. `fire head` names a part, so it
  // goes on to pick the nearest enemy.
  if (fire && targetWord.empty() && !partGiven && driver_.aimTarget() == nullptr) {
    driver_.TapFire();
    return Done("bang");
  }
  CharacterAI* target = nullptr;
  // Without a target word the present target is kept, and its part too unless a new one is given:
  // after `aim e2 head`, `fire` shoots at e2's head and `fire body` at e2's body.
  if (targetWord.empty() && driver_.aimTarget() != nullptr) {
    target = driver_.aimTarget();
    if (!partGiven) part = driver_.aimPart();
  } else {
    std::string error;
    target = ResolveTarget(field, targetWord, error);
    if (target == nullptr) return Fail(error);
  }
  // The sights are set before the trigger is held, so the driver knows its target when firing
  // starts.
  driver_.AimAt(*target, part);
  if (fire) driver_.SetFire(true);
  return Done(std::string(fire ? "firing at " : "aiming at ") + "the " + PartName(part));
}

CommandResult CommandRunner::Grenade(const CommandLine& command) {
  Battlefield field;
  if (!field.Refresh(false)) return NotInMission();
  if (command.args.size() > 1) return Fail("usage: grenade [TARGET]");
  // Without an argument the driver's aim is left as it is.
  if (!command.args.empty()) {
    std::string error;
    CharacterAI* target = ResolveTarget(field, command.args[0], error);
    if (target == nullptr) return Fail(error);
    driver_.AimAt(*target, AimPart::Body);
  }
  const WeaponBehavior* grenades = field.grenadeWeapon();
  if (grenades == nullptr) return Fail("no grenades in this mission");
  driver_.ThrowGrenade();
  return Done("grenade out");
}

CommandResult CommandRunner::Zoom(const CommandLine& command) {
  if (!Battlefield().Refresh(false)) return NotInMission();
  // Without an argument the command toggles; the state is asked of the driver, so no second copy
  // here can drift from it.
  bool on = !driver_.zoomHeld();
  if (!command.args.empty()) {
    const std::string word = ToLower(command.args[0]);
    if (word == "on") {
      on = true;
    } else if (word == "off") {
      on = false;
    } else {
      return Fail("usage: zoom [on|off]");
    }
  }
  driver_.SetZoom(on);
  return Done(on ? "zoomed in" : "zoomed out");
}

// Presses the mission's own weapon buttons. A slot number is matched by the picture a button
// shows: if the backup button's sprite maps to index 4, `weapon 4` presses that button. The backup
// button is tried first, and a slot on neither button is refused.
CommandResult CommandRunner::Weapon(const CommandLine& command) {
  CounterTerroristGameManager* mission = Mission();
  WeaponSelection* loadout = mission != nullptr ? mission->gameplayUI.weaponSelection.get() : nullptr;
  if (loadout == nullptr) return NotInMission();
  if (command.args.size() != 1) return Fail("usage: weapon backup|secondary|SLOT");
  WeaponSelectionUIGP& ui = loadout->weaponSelectionUI;
  const std::string word = ToLower(command.args[0]);
  Button* button = nullptr;
  if (word == "backup") {
    button = ui.backupWeaponButton.get();
  } else if (word == "secondary") {
    button = ui.secondaryWeaponButton.get();
  } else if (const auto slot = ParseInt(word)) {
    const Image* backup = ui.backupWeaponImage.get();
    const Image* secondary = ui.secondaryWeaponImage.get();
    if (backup != nullptr && ui.GetWeaponIndexFromSprite(backup->sprite()) == *slot) {
      button = ui.backupWeaponButton.get();
    } else if (secondary != nullptr && ui.GetWeaponIndexFromSprite(secondary->sprite()) == *slot) {
      button = ui.secondaryWeaponButton.get();
    } else {
      return Fail("slot " + word + " is on no weapon button (the inventory offers more)");
    }
  } else {
    return Fail("usage: weapon backup|secondary|SLOT");
  }
  // The null test comes first because the UI may hold no such button; a button that refuses the
  // press counts as a failure as well.
  if (button == nullptr || !button->Press()) return Fail("that weapon button does not take a press now");
  return Done("switching weapons", true);
}

CommandResult CommandRunner::Inventory() {
  CounterTerroristGameManager* mission = Mission();
  if (mission == nullptr) return NotInMission();
  Toggle* toggle = mission->gameplayUI.inventoryToggle.get();
  if (toggle == nullptr || !toggle->Press()) return Fail("the inventory does not open now");
  shown_.reset();
  // The state is read after the press, so the message names what the toggle has become.
  return Done(toggle->isOn() ? "inventory open" : "inventory closed", true);
}

CommandResult CommandRunner::Pickup(const CommandLine& command) {
  Battlefield field;
  // The one command that passes true here, and the one that reads the drops.
  if (!field.Refresh(true)) return NotInMission();
  if (command.args.size() > 1) return Fail("usage: pickup [nearest|dN]");
  if (field.drops().empty()) return Fail("nothing lying around");
  std::size_t index = 0;
  // No argument and "nearest" both leave the index at 0, the first drop listed. "d2" gives index
  // 1; the range test comes before the subtraction, so "d0" cannot wrap round to a huge index.
  if (!command.args.empty() && ToLower(command.args[0]) != "nearest") {
    const auto n = Numbered(command.args[0], 'd');
    if (!n || *n < 1 || static_cast<std::size_t>(*n) > field.drops().size()) {
      return Fail("no drop " + command.args[0] + " (d1 .. d" + std::to_string(field.drops().size()) + ")");
    }
    index = static_cast<std::size_t>(*n - 1);
  }
  GameObject* drop = field.drops()[index].object.get();
  // The listed object can be gone already, and WalkTo takes a reference.
  if (drop == nullptr) return Fail("that drop is gone");
  driver_.WalkTo(*drop);
  return Done(std::string("walking to the ") + Battlefield::KindName(field.drops()[index].kind));
}

CommandResult CommandRunner::Pause() {
  CounterTerroristGameManager* mission = Mission();
  if (mission == nullptr) return NotInMission();
  GameplayUI& ui = mission->gameplayUI;
  const GameObject* panel = ui.pausePanel.get();
  // Whether the mission is paused is read from the panel and not remembered here, so a pause made
  // by pressing the screen's own button is seen too.
  const bool paused = panel != nullptr && panel->activeInHierarchy();
  Button* button = paused ? ui.resumeButton.get() : ui.pauseButton.get();
  if (button == nullptr || !button->Press()) return Fail(paused ? "cannot resume now" : "cannot pause now");
  shown_.reset();
  return Done(paused ? "resumed" : "paused", true);
}

// Lets no time pass itself; it only hands the seconds to the session. Zero, negative and
// unreadable values are refused.
CommandResult CommandRunner::Wait(const CommandLine& command) {
  if (command.args.size() != 1) return Fail("usage: wait SECONDS");
  const auto seconds = ParseFloat(command.args[0]);
  if (!seconds || *seconds <= 0.0f || *seconds > kLongestWait) return Fail("wait takes 0 < SECONDS <= 3600");
  CommandResult result = Done("");
  result.waitSeconds = *seconds;
  result.redraw = true;
  // The screen may change while the time passes, so old control numbers must not be used
  // afterwards.
  shown_.reset();
  return result;
}

CommandResult CommandRunner::Back() {
  TouchInput::SetKey(KeyCode::Escape, true);
  // Two calls of BeforeFrame: the first, 2 to 1, leaves the key down for the coming frame, and the
  // second, 1 to 0, releases it. With 1 the key would be let go before any frame had read it.
  backFrames_ = 2;
  shown_.reset();
  return Done("back", true);
}

// Feeds the drag two ways: as events to the shown triggers, and as a held mouse button with
// pointer movement for code that reads the input itself. The closing events and the button's
// release come later, from BeforeFrame.
CommandResult CommandRunner::Drag(const CommandLine& command) {
  if (command.args.size() != 2) return Fail("usage: drag X Y");
  const auto x = ParseFloat(command.args[0]);
  const auto y = ParseFloat(command.args[1]);
  if (!x || !y) return Fail("usage: drag X Y (pixels)");
  PointerEventData data;
  data.delta = {*x, *y};
  data.position = {*x, *y};
  int reached = 0;
  for (EventTrigger* trigger : Object::FindObjectsOfType<EventTrigger>()) {
    // Hidden triggers are passed over, as a player could not touch them.
    if (!IsWidgetShown(*trigger)) continue;
    reached += trigger->Send(EventTriggerType::PointerDown, data);
    reached += trigger->Send(EventTriggerType::BeginDrag, data);
    reached += trigger->Send(EventTriggerType::Drag, data);
  }
  TouchInput::SetMouseButton(0, true);
  TouchInput::MovePointer(*x, *y);
  dragFrames_ = 2;
  // Reaching no trigger is still a success, because the pointer input was fed all the same.
  return Done(reached > 0 ? "dragged" : "dragged (nothing on screen follows drags)");
}

CommandResult CommandRunner::Log() const {
  std::string out;
  // Prints at most the last 30 entries: with 45 held it starts at index 15. The test keeps the
  // unsigned subtraction from wrapping when there are fewer than 30.
  const std::size_t from = log_.size() > 30 ? log_.size() - 30 : 0;
  for (std::size_t i = from; i < log_.size(); ++i) out += "  " + log_[i].message + '\n';
  if (out.empty()) out = "  (the log is empty)\n";
  return Done(out);
}

}  // namespace fieldops
