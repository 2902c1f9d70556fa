#pragma once
// The commands of `fieldops play`: one command a line, parsed and run against the game. A
// command acts the way a player does — it presses a shown control, or tells the player's hands
// (PlayerDriver) what to hold on the mission's on-screen controls — and never touches game state
// directly. Every command is one entry of one table, which the help, the dispatch and the
// background filter all read.
//
// The runner owns the session's screen model: Look() reads the screen (what the terminal draws,
// what `look --json` prints) and keeps the controls' numbers, which stay the same while a control
// stays on screen.
//
// Time is not the runner's business: it reports how long the session should let the game run
// (`wait S`), and the session steps the frames (piped: only through commands; on a terminal: in
// real time). Inputs that last one frame (the back key, a drag) are let go at the start of the
// next frame, in BeforeFrame.

#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/terminal/control_numbers.h"
#include "engine/debug.h"
#include "engine/math/math.h"
#include "view/screen_model.h"
#include "view/screen_model_builder.h"

namespace fieldops {

class GameHost;
class PlayerDriver;
class Component;

/// A command line split into its verb (lower case) and arguments.
struct CommandLine {
  std::string verb;
  std::vector<std::string> args;
  /// The arguments as written, joined by single spaces (names with spaces).
  std::string rest;

  /// Splits a line at blanks; a line of blanks (or a '#' comment) gives an empty verb.
  static CommandLine Parse(std::string_view line);
};

struct CommandResult {
  /// What to tell the player (may be empty).
  std::string output;
  /// The command was understood and done; false with the reason in `output`.
  bool ok = true;
  /// The session ends (quit, exit): the host has quit the game properly.
  bool quit = false;
  /// Seconds the session should let pass (`wait`); other commands take one frame when time
  /// passes only through commands.
  std::optional<double> waitSeconds;
  /// The screen should be drawn again for the player.
  bool redraw = false;
};

class CommandRunner {
 public:
  using Handler = CommandResult (CommandRunner::*)(const CommandLine&);
  /// One command: its names (the first is the one help shows), its syntax and help, and whether
  /// it works while the game is in the background.
  struct Command {
    /// Blank-separated, the first the one help shows ("fire shoot").
    std::string_view names;
    std::string_view usage;
    std::string_view help;
    bool inBackground = false;
    Handler run = nullptr;
  };

  CommandRunner(GameHost& host, PlayerDriver& driver);
  ~CommandRunner();
  CommandRunner(const CommandRunner&) = delete;
  CommandRunner& operator=(const CommandRunner&) = delete;

  /// Parses and runs one line.
  CommandResult Run(std::string_view line);

  /// Reads the screen now into the session's model (and numbers new controls).
  const ScreenModel& Look();
  /// The model as last read.
  const ScreenModel& model() const { return model_; }
  const ControlNumbers& numbers() const { return numbers_; }

  /// Lets go of one-frame inputs fed for the previous frame. Call before every frame.
  void BeforeFrame();

  /// Every command, in the order help lists them.
  static std::span<const Command> Commands();
  /// Every command with a line of help.
  static std::string HelpText();

  /// The latest lines of the debug log (warnings and errors are also shown as they come).
  const std::deque<LogEntry>& recentLog() const { return log_; }

 private:
  CommandResult Press(const CommandLine& command);
  CommandResult PressControl(const ModelControl& control);
  /// Presses the on-screen control whose widget is `widget`; `what` names it in a refusal.
  CommandResult PressWidget(const Component* widget, std::string_view what, std::string done);
  CommandResult SetSlider(const CommandLine& command);
  CommandResult Link(const CommandLine& command);
  CommandResult LookCommand(const CommandLine& command);
  CommandResult Move(const CommandLine& command);
  CommandResult TurnCommand(const CommandLine& command);
  CommandResult AimCommand(const CommandLine& command);
  CommandResult FireCommand(const CommandLine& command);
  CommandResult Aim(const CommandLine& command, bool fire);
  CommandResult Cease(const CommandLine& command);
  CommandResult Grenade(const CommandLine& command);
  CommandResult Zoom(const CommandLine& command);
  CommandResult Reload(const CommandLine& command);
  CommandResult Weapon(const CommandLine& command);
  CommandResult Inventory(const CommandLine& command);
  CommandResult Pickup(const CommandLine& command);
  CommandResult Stop(const CommandLine& command);
  CommandResult Pause(const CommandLine& command);
  CommandResult Wait(const CommandLine& command);
  CommandResult BackgroundCommand(const CommandLine& command);
  CommandResult ForegroundCommand(const CommandLine& command);
  CommandResult Back(const CommandLine& command);
  CommandResult Drag(const CommandLine& command);
  CommandResult Log(const CommandLine& command);
  CommandResult Help(const CommandLine& command);
  CommandResult Quit(const CommandLine& command);

  /// The living enemy named by `word` ("nearest", "e12"), or null with the reason in `error`.
  const ModelSoldier* ResolveTarget(std::string_view word, std::string& error);
  /// The mission's on-screen controls a held input goes through, refused (with the reason in
  /// the result) when the mission is not on screen or a panel lies over them.
  std::optional<CommandResult> RefuseMissionInput(std::string_view what);

  GameHost& host_;
  PlayerDriver& driver_;
  ScreenModelBuilder builder_;
  ScreenModel model_;
  ControlNumbers numbers_;
  std::string json_;
  int backFrames_ = 0;
  int dragFrames_ = 0;
  /// The pointer `drag` moves with: apart from taps, the hands' pointers and slider drags.
  static constexpr int kDragPointer = 901;
  Vector2 dragEnd_;
  std::deque<LogEntry> log_;
  Debug::SinkId sink_ = 0;
};

/// The control a person means by `name`: the first shown control whose label, object name or
/// link name equals it (ignoring case), uncovered ones first; failing that the first whose label
/// starts with it. Null when none.
const ModelControl* FindControlByName(const ScreenModel& model, std::string_view name);

}  // namespace fieldops
