#pragma once
// The commands of `fieldops play`: one command a line, parsed and run against the game. A
// command acts the way a player does — it presses a shown control, feeds the device's input or
// tells the player's hands (PlayerDriver) what to do — and never touches game state directly.
//
// Time is not the runner's business: it reports how long the session should let the game run
// (`wait S`), and the session steps the frames (piped: only through commands; on a terminal: in
// real time). Inputs that last one frame (the back key, a drag) are let go at the start of the
// next frame, in BeforeFrame.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/screen_snapshot.h"
#include "engine/debug.h"

namespace fieldops {

class GameHost;
class PlayerDriver;
class Battlefield;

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
  CommandRunner(GameHost& host, PlayerDriver& driver);
  ~CommandRunner();
  CommandRunner(const CommandRunner&) = delete;
  CommandRunner& operator=(const CommandRunner&) = delete;

  /// Parses and runs one line.
  CommandResult Run(std::string_view line);

  /// The screen the player last saw; `press N` takes its numbers from here (a fresh reading
  /// when nothing was shown yet).
  void SetShownScreen(ScreenSnapshot screen) { shown_ = std::move(screen); }

  /// Lets go of one-frame inputs fed for the previous frame. Call before every frame.
  void BeforeFrame();

  /// Every command with a line of help.
  static std::string HelpText();

  /// The latest lines of the debug log (warnings and errors are also shown as they come).
  const std::deque<LogEntry>& recentLog() const { return log_; }

 private:
  CommandResult Press(const CommandLine& command);
  CommandResult PressControl(ScreenControl control);
  CommandResult SetSlider(const CommandLine& command);
  CommandResult Link(const CommandLine& command);
  CommandResult Move(const CommandLine& command);
  CommandResult TurnCommand(const CommandLine& command);
  CommandResult Aim(const CommandLine& command, bool fire);
  CommandResult Grenade(const CommandLine& command);
  CommandResult Zoom(const CommandLine& command);
  CommandResult Weapon(const CommandLine& command);
  CommandResult Inventory();
  CommandResult Pickup(const CommandLine& command);
  CommandResult Pause();
  CommandResult Wait(const CommandLine& command);
  CommandResult Back();
  CommandResult Drag(const CommandLine& command);
  CommandResult Log() const;

  /// The enemy named by `word` ("nearest", "e2"), or null with the reason in `error`.
  class CharacterAI* ResolveTarget(const Battlefield& field, std::string_view word, std::string& error) const;
  const ScreenSnapshot& Shown();

  GameHost& host_;
  PlayerDriver& driver_;
  std::optional<ScreenSnapshot> shown_;
  int backFrames_ = 0;
  int dragFrames_ = 0;
  std::deque<LogEntry> log_;
  Debug::SinkId sink_ = 0;
};

}  // namespace fieldops
