/*
 * Turns a typed line into an act on the running game and a reply to print. Run parses the line,
 * looks its verb up in one table and calls the handler; a verb the table lacks is tried as a
 * control number, then the line as a control's name. Handlers that need the model take it from
 * Look(), which refills the shared model_ and the control numbers. Walking, aiming and shooting go
 * through the driver, while button commands press a control found in the model. The back key and
 * the drag stay held when their handlers return, and BeforeFrame, run before each frame, lets them
 * go.
 */
#include "app/terminal/commands.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/host/game_host.h"
#include "app/host/save_claim.h"
#include "app/host/player_driver.h"
#include "app/terminal/purchase_note.h"
#include "app/host/text_case.h"
#include "engine/widgets/button.h"
#include "engine/widgets/event_trigger.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/toggle.h"
#include "engine/widgets/pointer_router.h"
#include "engine/widgets/screen.h"
#include "kits/input/touch_input.h"
#include "kits/shooter/character_ai.h"
#include "mission/counter_terrorist_game_manager.h"
#include "mission/weapon_selection.h"
#include "view/control_press.h"
#include "view/screen_model_json.h"

namespace fieldops {

namespace {

// Entries kept in log_; the `log` command shows only the last 30 of them.
constexpr std::size_t kLogLines = 200;
// In seconds, so one hour; Wait accepts exactly 3600 and refuses more.
constexpr double kLongestWait = 3600.0;

CommandResult Fail(std::string why) {
  CommandResult result;
  result.ok = false;
  result.output = std::move(why);
  return result;
}

CommandResult Done(std::string what, bool redraw = false) {
  CommandResult result;
  result.output = std::move(what);
  result.redraw = redraw;
  return result;
}

// The whole word must be a finite number: "1.5x" fails because strtof stops before the end, "nan"
// and "1e99" because the result is not finite. Callers can therefore compare the value without
// handling NaN. The copy supplies the terminator strtof needs, which a string_view does not
// promise.
std::optional<float> ParseFloat(std::string_view word) {
  if (word.empty()) return std::nullopt;
  std::string copy(word);
  char* end = nullptr;
  const float value = std::strtof(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Takes a whole word only, and no leading plus sign: "-2" parses, "+2" and "3x" do not. A number
// too large for int also gives nothing, so Run and Press go on to treat it as a name.
std::optional<int> ParseInt(std::string_view word) {
  int value = 0;
  const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || ptr != word.data() + word.size()) return std::nullopt;
  return value;
}

/// "e3" -> 3 for prefix 'e'; nothing for other words.
std::optional<std::uint64_t> Numbered(std::string_view word, char prefix) {
  // The prefix alone is refused, so "e" is no id. The word's first letter is lowered before the
  // comparison, so `prefix` has to be given in lower case. Since the value is unsigned, from_chars
  // rejects "e-3".
  if (word.size() < 2 || std::tolower(static_cast<unsigned char>(word[0])) != prefix) return std::nullopt;
  std::uint64_t value = 0;
  const auto [ptr, ec] = std::from_chars(word.data() + 1, word.data() + word.size(), value);
  if (ec != std::errc() || ptr != word.data() + word.size()) return std::nullopt;
  return value;
}

// An empty result tells Aim that the word is no body part and has to be read as a target.
std::optional<AimPart> ParsePart(std::string_view word) {
  const std::string lower = ToLower(word);
  if (lower == "head") return AimPart::Head;
  if (lower == "body") return AimPart::Body;
  return std::nullopt;
}

const char* PartName(AimPart part) { return part == AimPart::Head ? "head" : "body"; }

// Null when no mission manager exists; Weapon, Inventory and Pause check for that before using it.
CounterTerroristGameManager* Mission() { return CounterTerroristGameManager::instance.get(); }

CommandResult NotInMission() { return Fail("there is no mission on screen"); }

// Compares whole words of a blank-separated list. For "press tap", the first round takes [0,5) =
// "press"; the next starts at 6, finds no further blank and ends at the size, 9, giving "tap". A
// part such as "pre" does not match.
bool NameIs(std::string_view names, std::string_view verb) {
  std::size_t i = 0;
  while (i < names.size()) {
    const std::size_t end = std::min(names.find(' ', i), names.size());
    if (names.substr(i, end - i) == verb) return true;
    i = end + 1;
  }
  return false;
}

}  // namespace

// Looks for an equal name first and for the start of a label only when no equal name exists. With
// "Play" and "Play again" on the screen, "play" gives the first whatever their order. Disabled
// controls are passed over in both rounds. The result points into `model` and lasts no longer than
// its contents.
const ModelControl* FindControlByName(const ScreenModel& model, std::string_view name) {
  const std::string wanted = ToLower(name);
  // An empty name would otherwise match in the second round, since every label starts with the
  // empty string.
  if (wanted.empty()) return nullptr;
  const auto equal = [&wanted](const ModelControl& c) {
    return ToLower(c.label) == wanted || ToLower(c.name) == wanted ||
           (!c.linkName.empty() && ToLower(c.linkName) == wanted);
  };
  // The first equal match that lies under something else. It is returned only when no uncovered
  // control has the same name, and it still goes ahead of a match on the start of a label.
  const ModelControl* covered = nullptr;
  for (const ModelControl& control : model.controls) {
    if (!control.enabled || !equal(control)) continue;
    if (control.coveredBy.empty()) return &control;
    if (covered == nullptr) covered = &control;
  }
  if (covered != nullptr) return covered;
  for (const ModelControl& control : model.controls) {
    if (control.enabled && ToLower(control.label).starts_with(wanted)) return &control;
  }
  return nullptr;
}

// Blank lines and lines starting with '#' give an empty verb, which Run answers with an empty
// reply. The verb is lowered for the table lookup, while the arguments keep their case.
CommandLine CommandLine::Parse(std::string_view line) {
  CommandLine command;
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])) != 0) ++i;
  };
  skipBlanks();
  if (i < line.size() && line[i] == '#') return command;
  std::vector<std::string> words;
  while (i < line.size()) {
    const std::size_t start = i;
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])) == 0) ++i;
    words.emplace_back(line.substr(start, i - start));
    skipBlanks();
  }
  if (words.empty()) return command;
  command.verb = ToLower(words.front());
  command.args.assign(words.begin() + 1, words.end());
  // Joins the arguments with single blanks, so names of several words can be looked up: `press
  // Start   Game` gives the rest "Start Game".
  for (const std::string& arg : command.args) {
    if (!command.rest.empty()) command.rest.push_back(' ');
    command.rest += arg;
  }
  return command;
}

// The sink holds `this`, so the runner has to stay at its address for as long as the sink is
// registered; the destructor removes it.
CommandRunner::CommandRunner(GameHost& host, PlayerDriver& driver) : host_(host), driver_(driver) {
  sink_ = Debug::AddSink([this](LogType type, std::string_view message) {
    log_.push_back(LogEntry{type, std::string(message)});
    // Drops the oldest entry once the limit is passed: the 201st message pushes out the first.
    if (log_.size() > kLogLines) log_.pop_front();
  });
}

CommandRunner::~CommandRunner() { Debug::RemoveSink(sink_); }

// The one list of commands, read by Run and HelpText. Each entry holds the blank-separated names,
// the usage, the help text, whether the command works while the game is in the background, and the
// handler. Names must be in lower case, because Run compares them with a lowered verb. Help prints
// the entries in this order.
std::span<const CommandRunner::Command> CommandRunner::Commands() {
  using R = CommandRunner;
  static const Command kCommands[] = {
      {"press tap", "N | press N|NAME", "press the control numbered N, or named NAME (its label or object)", false,
       &R::Press},
      {"set", "set N VALUE", "drag slider N to VALUE", false, &R::SetSlider},
      {"link", "link NAME", "tap the link NAME in a text", false, &R::Link},
      {"look screen", "look [--json]", "draw the screen again (--json: the screen model as one line of JSON)", true,
       &R::LookCommand},
      {"move walk", "move forward|back|left|right|stop, or move SIDEWAYS AHEAD (-1..1)", "walk (held)", false,
       &R::Move},
      {"turn", "turn YAW [PITCH]", "turn by degrees (right and up positive)", false, &R::TurnCommand},
      {"aim", "aim [TARGET] [head|body]", "keep the sights on a target (nearest, or an enemy's id: e3)", false,
       &R::AimCommand},
      {"fire shoot", "fire [TARGET] [head|body]",
       "aim and hold the trigger until the target is down; without a target and without aiming: one shot", false,
       &R::FireCommand},
      {"cease", "cease", "let go of the trigger", false, &R::Cease},
      {"grenade", "grenade [TARGET]", "throw a grenade (at a target)", false, &R::Grenade},
      {"zoom scope", "zoom [on|off]", "aim through the sights / scope", false, &R::Zoom},
      {"reload", "reload", "reload the weapon in hand", false, &R::Reload},
      {"weapon switch", "weapon backup|secondary|SLOT", "switch weapons with the mission's weapon buttons", false,
       &R::Weapon},
      {"inventory", "inventory", "open or close the weapon inventory", false, &R::Inventory},
      {"pickup", "pickup [nearest|dN]", "walk over to a drop to pick it up (its id: d4)", false, &R::Pickup},
      {"stop", "stop", "let go of every control", false, &R::Stop},
      {"pause resume", "pause", "pause the mission (again: resume)", false, &R::Pause},
      {"wait", "wait S", "let S seconds pass", true, &R::Wait},
      {"background", "background", "send the game to the background (saves)", false, &R::BackgroundCommand},
      {"foreground", "foreground", "bring the game back from the background", true, &R::ForegroundCommand},
      {"back", "back", "the device's back key", false, &R::Back},
      {"drag", "drag X Y", "drag on the screen (turns the weapon model)", false, &R::Drag},
      {"log", "log", "the latest lines of the game's log", true, &R::Log},
      {"help ?", "help", "this list", true, &R::Help},
      {"quit exit", "quit", "quit the game (saves)", true, &R::Quit},
  };
  return kCommands;
}

std::string CommandRunner::HelpText() {
  std::string out = "Commands (one a line; a control's label or name typed alone presses it):\n";
  for (const Command& command : Commands()) {
    std::string line = "  " + std::string(command.usage);
    // Help texts line up at column 30. A short usage such as "  stop" is padded to that width; one
    // of 30 characters or more keeps its line, and its help goes on the next line, indented by 30.
    if (line.size() < 30) {
      line.resize(30, ' ');
    } else {
      line += "\n" + std::string(30, ' ');
    }
    out += line + std::string(command.help) + '\n';
  }
  return out;
}

// Refills the same model_ on each call, so a control, soldier or drop taken from an earlier call
// must not be used after a new one. The numbers are updated from the model just built and have to
// follow it, or a typed number could stand for a control of the previous screen.
const ScreenModel& CommandRunner::Look() {
  builder_.Build(model_);
  numbers_.Update(model_);
  return model_;
}

// Must run once before each frame, since the counters measure in frames how long the key and the
// drag stay held.
void CommandRunner::BeforeFrame() {
  // Fed before the frame that reads them, let go before the one after.
  if (backFrames_ > 0 && --backFrames_ == 0) TouchInput::SetKey(KeyCode::Escape, false);
  // The pointer is lifted at the place where the drag ended. The IsDown test skips the lift when
  // the router no longer holds this pointer; the mouse button is let go either way.
  if (dragFrames_ > 0 && --dragFrames_ == 0) {
    PointerRouter& router = PointerRouter::current();
    if (router.IsDown(kDragPointer)) router.PointerUp(kDragPointer, dragEnd_);
    TouchInput::SetMouseButton(0, false);
  }
}

CommandResult CommandRunner::Run(std::string_view line) {
  const CommandLine command = CommandLine::Parse(line);
  const std::string& verb = command.verb;
  if (verb.empty()) return Done("");
  const Command* found = nullptr;
  for (const Command& entry : Commands()) {
    if (NameIs(entry.names, verb)) found = &entry;
  }
  // Once the game has finished, only `quit` is still carried out. The other replies also set
  // `quit`, so the caller learns from any of them that the game is gone.
  if (host_.finished() && (found == nullptr || found->run != &CommandRunner::Quit)) {
    CommandResult result = Fail("the game has quit");
    result.quit = true;
    return result;
  }
  // Lines that match no command are refused here too, so a control cannot be pressed by its number
  // or name while the game is in the background.
  if (host_.inBackground() && (found == nullptr || !found->inBackground)) {
    return Fail("the game is in the background; `foreground` brings it back");
  }
  if (found != nullptr) return (this->*found->run)(command);
  // A bare number takes the same path as `press N`: "3" is run as "press 3".
  if (ParseInt(verb)) return Press(CommandLine::Parse("press " + verb));
  // A control's name typed on its own presses it, as the player reads it on the screen.
  if (const ModelControl* control = FindControlByName(Look(), std::string(line))) return PressControl(*control);
  return Fail("unknown command '" + verb + "' (help lists the commands)");
}

// Works on the joined arguments, not the first one. `press 3` goes by number, while `press 3
// stars` is no whole number and is looked up as a name.
CommandResult CommandRunner::Press(const CommandLine& command) {
  if (command.args.empty()) return Fail("press what? a number or a name");
  const ScreenModel& screen = Look();
  if (const auto number = ParseInt(command.rest)) {
    const ModelControl* control = numbers_.Find(screen, *number);
    if (control == nullptr) return Fail("no control numbered " + command.rest + " on the screen");
    return PressControl(*control);
  }
  const ModelControl* control = FindControlByName(screen, command.rest);
  if (control == nullptr) return Fail("no control named '" + command.rest + "' on the screen");
  return PressControl(*control);
}

// A slider needs a value, so it is not pressed; the reply gives the `set` command with that
// slider's number. `control` has to come from the current model.
CommandResult CommandRunner::PressControl(const ModelControl& control) {
  if (control.kind == ControlKind::Slider) {
    return Fail("'" + control.label + "' is a slider: set " + std::to_string(numbers_.NumberOf(control.key)) +
                " VALUE");
  }
  const std::string label = control.label;
  // Read before the press, so that the difference from the holdings read after it shows what the
  // press bought. Without a difference to describe, the reply is only the "pressed" line.
  const Holdings before = Holdings::Read();
  const PressResult result = PressModelControl(control);
  if (!result.ok) return Fail("'" + label + "' " + result.why);
  std::string reply = "pressed " + label;
  if (const std::string bought = DescribePurchase(before, Holdings::Read()); !bought.empty()) reply += "\n" + bought;
  return Done(reply, true);
}

// Presses a widget the caller already knows by finding it in a fresh model, so the press follows
// the same path as a typed one. A null widget and a widget absent from the model get different
// replies. `done` is the reply on success and may be empty, as Inventory uses it.
CommandResult CommandRunner::PressWidget(const Component* widget, std::string_view what, std::string done) {
  if (widget == nullptr) return Fail("there is no " + std::string(what) + " on this screen");
  for (const ModelControl& control : Look().controls) {
    if (control.widget.get() != widget) continue;
    const PressResult result = PressModelControl(control);
    if (!result.ok) return Fail("the " + std::string(what) + " " + result.why);
    return Done(std::move(done), true);
  }
  return Fail("the " + std::string(what) + " is not on the screen now");
}

CommandResult CommandRunner::SetSlider(const CommandLine& command) {
  if (command.args.size() != 2) return Fail("usage: set N VALUE");
  const auto number = ParseInt(command.args[0]);
  const auto value = ParseFloat(command.args[1]);
  if (!number || !value) return Fail("usage: set N VALUE (N a control number, VALUE a number)");
  const ModelControl* control = numbers_.Find(Look(), *number);
  if (control == nullptr || control->kind != ControlKind::Slider) {
    return Fail("no slider numbered " + command.args[0] + " on the screen");
  }
  // Copied because the second Look() below refills the model that `control` points into.
  const std::string label = control->label;
  const PressResult result = DragModelSlider(*control, *value);
  if (!result.ok) return Fail("'" + label + "' " + result.why);
  // Looks the slider up again by its number, so the reply gives the value it now holds, not the
  // one asked for. If the number is no longer found, the requested value is shown.
  const ModelControl* after = numbers_.Find(Look(), *number);
  char figure[32];
  std::snprintf(figure, sizeof figure, "%.2f", static_cast<double>(after != nullptr ? after->value : *value));
  return Done(label + " set to " + figure, true);
}

// Considers links alone, so a button with the same name is not pressed by mistake. The name must
// be equal, ignoring case; unlike `press`, the start of a label is not enough.
CommandResult CommandRunner::Link(const CommandLine& command) {
  if (command.args.empty()) return Fail("usage: link NAME");
  const std::string wanted = ToLower(command.rest);
  for (const ModelControl& control : Look().controls) {
    if (control.kind != ControlKind::Link) continue;
    if (ToLower(control.linkName) == wanted || ToLower(control.label) == wanted) return PressControl(control);
  }
  return Fail("no link named '" + command.rest + "' on the screen");
}

CommandResult CommandRunner::LookCommand(const CommandLine& command) {
  // Without arguments the output stays empty and the redraw flag does the work. The JSON form
  // returns its line without asking for a redraw.
  if (command.args.empty()) return Done("", true);
  if (command.args.size() == 1 && command.args[0] == "--json") {
    EncodeScreenModel(Look(), json_);
    return Done(json_);
  }
  return Fail("usage: look [--json]");
}

// Returns the refusal, or nothing when the command may go on. It also refreshes model_ through
// Look(), and Aim, Grenade and Pickup rely on that: they read soldiers, grenades and drops from
// model_ right after this call. It has to stay their first step.
std::optional<CommandResult> CommandRunner::RefuseMissionInput(std::string_view what) {
  const ScreenModel& screen = Look();
  if (!screen.inMission) return NotInMission();
  if (screen.hud.outcome != "running") return Fail(std::string(what) + ": the mission is over");
  // The hands work the mission's touch controls: when a panel lies over them, nothing reaches
  // the game, as with a finger on the glass.
  for (const ModelControl& control : screen.controls) {
    // One covered touch control is enough to refuse the command, and the reply names what covers
    // it.
    if (control.kind == ControlKind::Touch && !control.coveredBy.empty()) {
      return Fail(std::string(what) + ": the controls are covered by " + control.coveredBy);
    }
  }
  return std::nullopt;
}

// One argument is a direction word, two are numbers for sideways and ahead. An unknown word, a bad
// number or another count of arguments falls through to the usage text at the end.
CommandResult CommandRunner::Move(const CommandLine& command) {
  if (auto refused = RefuseMissionInput("cannot walk")) return *refused;
  if (command.args.size() == 1) {
    const std::string way = ToLower(command.args[0]);
    struct Way {
      const char* name;
      float x;
      float y;
    };
    // Each entry is a name with its sideways and ahead parts: "left" gives (-1, 0), "back" gives
    // (0, -1). "stop" is simply the zero movement.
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
  if (auto refused = RefuseMissionInput("cannot turn")) return *refused;
  if (command.args.empty() || command.args.size() > 2) return Fail("usage: turn YAW [PITCH]");
  const auto yaw = ParseFloat(command.args[0]);
  // A missing pitch counts as 0, while a pitch that is no number leaves this empty and is refused
  // below: `turn 90` turns sideways only, `turn 90 x` fails.
  const auto pitch = command.args.size() == 2 ? ParseFloat(command.args[1]) : std::optional<float>(0.0f);
  if (!yaw || !pitch) return Fail("usage: turn YAW [PITCH] (degrees)");
  driver_.Turn(*yaw, *pitch);
  return Done("turning");
}

// Turns "", "nearest" or an id such as "e3" into a living enemy, or returns null with the reason
// in `error`. It reads model_ as it stands, so the caller must have refreshed it, and the result
// points into it until the next Look().
const ModelSoldier* CommandRunner::ResolveTarget(std::string_view word, std::string& error) {
  const std::string lower = ToLower(word);
  const ModelSoldier* nearest = nullptr;
  std::string living;
  for (const ModelSoldier& soldier : model_.world.soldiers) {
    if (soldier.side != SoldierSide::Enemy || soldier.state == "dead" || !soldier.character) continue;
    // The strict comparison keeps the earlier soldier when two are equally far away.
    if (nearest == nullptr || soldier.distance < nearest->distance) nearest = &soldier;
    // The list is for the error text only. It stops growing once it has 60 characters, though the
    // last entry may cross that mark: at 58, adding ", e12" makes 63 and nothing more is added.
    if (living.size() < 60) living += (living.empty() ? "e" : ", e") + std::to_string(soldier.id);
  }
  // Comes before the word is read, so with no enemy to aim at even an id gets this reply.
  if (nearest == nullptr) {
    error = "no enemy in sight";
    return nullptr;
  }
  if (lower.empty() || lower == "nearest") return nearest;
  if (const auto id = Numbered(lower, 'e')) {
    for (const ModelSoldier& soldier : model_.world.soldiers) {
      if (soldier.id == *id && soldier.side == SoldierSide::Enemy && soldier.state != "dead") return &soldier;
    }
    error = "no enemy " + lower + " on the field (there are " + living + ")";
    return nullptr;
  }
  error = "target '" + std::string(word) + "'? nearest or an enemy's id (" + living + ")";
  return nullptr;
}

CommandResult CommandRunner::AimCommand(const CommandLine& command) { return Aim(command, false); }
CommandResult CommandRunner::FireCommand(const CommandLine& command) { return Aim(command, true); }

// Shared by `aim` and `fire`. Words may come in either order: a body part is picked out wherever
// it stands and the first other word is the target, so `fire head e3` equals `fire e3 head`. A
// second target word is refused.
CommandResult CommandRunner::Aim(const CommandLine& command, bool fire) {
  if (auto refused = RefuseMissionInput(fire ? "cannot fire" : "cannot aim")) return *refused;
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
  // A bare `fire` with nothing aimed at is a single tap; the trigger is not held, so no `cease` is
  // needed after it.
  if (fire && targetWord.empty() && !partGiven && driver_.aimTarget() == nullptr) {
    driver_.TapFire();
    return Done("bang");
  }
  CharacterAI* target = nullptr;
  // Without a target word the current target is kept, and so is its part unless a new one is
  // named. While aiming at an enemy's head, `fire` goes on at the head and `fire body` moves to
  // the body of the same enemy. With no current target, the empty word gives the nearest.
  if (targetWord.empty() && driver_.aimTarget() != nullptr) {
    target = driver_.aimTarget();
    if (!partGiven) part = driver_.aimPart();
  } else {
    std::string error;
    const ModelSoldier* soldier = ResolveTarget(targetWord, error);
    if (soldier == nullptr) return Fail(error);
    target = static_cast<CharacterAI*>(soldier->character.get());
  }
  driver_.AimAt(*target, part);
  // The trigger is set only after the aim. `aim` leaves it untouched, so changing targets while
  // firing does not let go of it here.
  if (fire) driver_.SetFire(true);
  return Done(std::string(fire ? "firing at " : "aiming at ") + "the " + PartName(part));
}

// Has no mission check, so the trigger can be let go even when a panel covers the controls or the
// mission is over.
CommandResult CommandRunner::Cease(const CommandLine&) {
  driver_.SetFire(false);
  return Done("trigger released");
}

CommandResult CommandRunner::Grenade(const CommandLine& command) {
  if (auto refused = RefuseMissionInput("cannot throw")) return *refused;
  if (command.args.size() > 1) return Fail("usage: grenade [TARGET]");
  // The count comes from the model that RefuseMissionInput has just refreshed.
  if (model_.hud.grenades <= 0) return Fail("no grenades left");
  if (!command.args.empty()) {
    std::string error;
    const ModelSoldier* soldier = ResolveTarget(command.args[0], error);
    if (soldier == nullptr) return Fail(error);
    // Aims before throwing. Without a target word this is skipped and the throw leaves the
    // driver's aim as it was.
    driver_.AimAt(*static_cast<CharacterAI*>(soldier->character.get()), AimPart::Body);
  }
  driver_.ThrowGrenade();
  return Done("grenade out");
}

CommandResult CommandRunner::Zoom(const CommandLine& command) {
  if (auto refused = RefuseMissionInput("cannot zoom")) return *refused;
  // Without an argument the command flips the current state; with "on" or "off" it sets that
  // state, so repeating it changes nothing.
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

CommandResult CommandRunner::Reload(const CommandLine&) {
  if (auto refused = RefuseMissionInput("cannot reload")) return *refused;
  driver_.Reload();
  return Done("reloading");
}

// Finds the button for the wanted weapon and presses it, so the switch works only while that
// button is on the screen. The check here is for the mission's loadout, not RefuseMissionInput; a
// press that fails is reported by PressWidget.
CommandResult CommandRunner::Weapon(const CommandLine& command) {
  CounterTerroristGameManager* mission = Mission();
  WeaponSelection* loadout = mission != nullptr ? mission->gameplayUI.weaponSelection.get() : nullptr;
  if (loadout == nullptr) return NotInMission();
  if (command.args.size() != 1) return Fail("usage: weapon backup|secondary|SLOT");
  WeaponSelectionUIGP& ui = loadout->weaponSelectionUI;
  const std::string word = ToLower(command.args[0]);
  const Button* button = nullptr;
  if (word == "backup") {
    button = ui.backupWeaponButton.get();
  } else if (word == "secondary") {
    button = ui.secondaryWeaponButton.get();
  } else if (const auto slot = ParseInt(word)) {
    // A slot number is matched against the sprites the two buttons show now. The backup button is
    // tried first, so it wins if both show the same slot. A slot on neither button fails.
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
  return PressWidget(button, "weapon button", "switching weapons");
}

CommandResult CommandRunner::Inventory(const CommandLine&) {
  CounterTerroristGameManager* mission = Mission();
  if (mission == nullptr) return NotInMission();
  const Toggle* toggle = mission->gameplayUI.inventoryToggle.get();
  CommandResult result = PressWidget(toggle, "inventory toggle", "");
  // The toggle is read after the press, so the reply tells its new state. It cannot be null here,
  // because PressWidget fails on a null widget.
  if (result.ok) result.output = toggle->isOn() ? "inventory open" : "inventory closed";
  return result;
}

CommandResult CommandRunner::Pickup(const CommandLine& command) {
  if (auto refused = RefuseMissionInput("cannot walk")) return *refused;
  if (command.args.size() > 1) return Fail("usage: pickup [nearest|dN]");
  const ModelDrop* chosen = nullptr;
  std::string lying;
  for (const ModelDrop& drop : model_.world.drops) {
    // Drops whose object is gone can be neither chosen nor listed, since there is nothing to walk
    // to.
    if (!drop.object) continue;
    if (chosen == nullptr || drop.distance < chosen->distance) chosen = &drop;
    if (lying.size() < 60) lying += (lying.empty() ? "d" : ", d") + std::to_string(drop.id);
  }
  if (chosen == nullptr) return Fail("nothing lying around");
  if (!command.args.empty() && ToLower(command.args[0]) != "nearest") {
    const auto id = Numbered(command.args[0], 'd');
    // Forgets the nearest drop before searching by id. Otherwise a wrong id such as "d99" or "x"
    // would send the player to the nearest drop instead of failing.
    chosen = nullptr;
    for (const ModelDrop& drop : model_.world.drops) {
      if (id && drop.id == *id && drop.object) chosen = &drop;
    }
    if (chosen == nullptr) return Fail("no drop " + command.args[0] + " (there are " + lying + ")");
  }
  driver_.WalkTo(*chosen->object.get());
  return Done("walking to the " + std::string(chosen->kind));
}

// Like `cease`, it is not refused when the mission's controls are covered or there is no mission.
CommandResult CommandRunner::Stop(const CommandLine&) {
  driver_.ReleaseAll();
  return Done("every control let go");
}

// `pause` and `resume` both come here. Which button is pressed depends on whether the pause panel
// is showing, not on the word typed.
CommandResult CommandRunner::Pause(const CommandLine&) {
  CounterTerroristGameManager* mission = Mission();
  if (mission == nullptr) return NotInMission();
  GameplayUI& ui = mission->gameplayUI;
  const GameObject* panel = ui.pausePanel.get();
  const bool paused = panel != nullptr && panel->activeInHierarchy();
  if (paused) return PressWidget(ui.resumeButton.get(), "resume button", "resumed");
  return PressWidget(ui.pauseButton.get(), "pause button", "paused");
}

// Does not wait itself: it hands the time to the caller in `waitSeconds`, so the frames in between
// are the caller's to run. Zero and negative times are refused.
CommandResult CommandRunner::Wait(const CommandLine& command) {
  if (command.args.size() != 1) return Fail("usage: wait SECONDS");
  const auto seconds = ParseFloat(command.args[0]);
  if (!seconds || *seconds <= 0.0f || *seconds > kLongestWait) return Fail("wait takes 0 < SECONDS <= 3600");
  CommandResult result = Done("");
  result.waitSeconds = *seconds;
  result.redraw = true;
  return result;
}

CommandResult CommandRunner::BackgroundCommand(const CommandLine&) {
  // Held controls are let go first, so that no walking or firing stays pressed while the game is
  // away.
  driver_.ReleaseAll();
  host_.Background();
  return Done(SaveWatch::Claim("the game is in the background"));
}

CommandResult CommandRunner::ForegroundCommand(const CommandLine&) {
  host_.Foreground();
  return Done("the game is back", true);
}

CommandResult CommandRunner::Back(const CommandLine&) {
  TouchInput::SetKey(KeyCode::Escape, true);
  // Two counts keep the key down for exactly one frame: the next BeforeFrame makes it 1 and that
  // frame sees the key, the one after makes it 0 and releases it.
  backFrames_ = 2;
  return Done("back", true);
}

CommandResult CommandRunner::Drag(const CommandLine& command) {
  if (command.args.size() != 2) return Fail("usage: drag X Y");
  const auto x = ParseFloat(command.args[0]);
  const auto y = ParseFloat(command.args[1]);
  if (!x || !y) return Fail("usage: drag X Y (pixels)");
  // A finger on the middle of the screen, moved by (X, Y) and lifted after the next frame: what it
  // lands on hears the drag, as any press does, so a panel over it takes it instead.
  PointerRouter& router = PointerRouter::current();
  // A drag typed before the last one was released first lifts that finger at its own end point, so
  // the new press does not start with the pointer still down.
  if (router.IsDown(kDragPointer)) router.PointerUp(kDragPointer, dragEnd_);
  const Vector2 start{static_cast<float>(Screen::width()) / 2.0f, static_cast<float>(Screen::height()) / 2.0f};
  const PointerRouter::Result down = router.PointerDown(kDragPointer, start);
  // X and Y are offsets from the middle. On a 1920 by 1080 screen, `drag 100 -50` goes from (960,
  // 540) to (1060, 490). The point is kept because BeforeFrame lifts the finger there.
  dragEnd_ = {start.x + *x, start.y + *y};
  const PointerRouter::Result moved = router.PointerMove(kDragPointer, dragEnd_);
  // The same drag is also fed to TouchInput, as a held button and a relative movement, for code
  // that reads input there and not through the router.
  TouchInput::SetMouseButton(0, true);
  TouchInput::MovePointer(*x, *y);
  dragFrames_ = 2;
  // Named after what followed it: over an open panel that is the panel's own control, never the model.
  if (moved.pressed()) return Done("dragged " + moved.control->name());
  // Named after what the finger landed on: a panel's backdrop over the model takes the drag.
  return Done(down.hit != nullptr ? "dragged (" + down.hit->name() + " does not follow drags)"
                                  : std::string("dragged (nothing on screen follows drags)"));
}

CommandResult CommandRunner::Log(const CommandLine&) {
  std::string out;
  // Starts at the last 30 entries: with 45 in the log it begins at index 15. The test avoids an
  // unsigned wrap when there are fewer.
  const std::size_t from = log_.size() > 30 ? log_.size() - 30 : 0;
  for (std::size_t i = from; i < log_.size(); ++i) out += "  " + log_[i].message + '\n';
  if (out.empty()) out = "  (the log is empty)\n";
  return Done(out);
}

CommandResult CommandRunner::Help(const CommandLine&) { return Done(HelpText()); }

// Lets go of the controls before the host quits. The `quit` flag tells the caller to stop; Run
// lets this command through even when the game has already finished.
CommandResult CommandRunner::Quit(const CommandLine&) {
  driver_.ReleaseAll();
  host_.Quit();
  CommandResult result = Done(SaveWatch::Claim("quit"));
  result.quit = true;
  return result;
}

}  // namespace fieldops
