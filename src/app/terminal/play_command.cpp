#include "app/terminal/play_command.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/cli.h"
#include "app/cli/game_command.h"
#include "app/terminal/commands.h"
#include "app/terminal/ad_notices.h"
#include "app/host/content_registrar.h"
#include "app/terminal/line_editor.h"
#include "app/terminal/text_rows.h"
#include "app/terminal/input_line.h"
#include "app/host/player_driver.h"
#include "app/host/save_claim.h"
#include "app/terminal/terminal_view.h"
#include "engine/application.h"
#include "engine/debug.h"

namespace fieldops {

namespace {

struct PlayArgs {
  std::string dataDir;
  std::string contentDir;
  std::uint32_t seed = 0;
  bool noAds = false;
};

/// Links the game opens (privacy policy, store pages) are shown to the player as text; nothing
/// is handed to a shell or a browser.
class NoticeLinkOpener final : public LinkOpener {
 public:
  explicit NoticeLinkOpener(std::vector<std::string>& notices) : notices_(notices) {}
  void Open(std::string_view url) override { notices_.push_back("link: " + std::string(url)); }

 private:
  std::vector<std::string>& notices_;
};

/// Everything a session needs, made in one place so both kinds of session start alike.
struct Session {
  Session(GameHost& game, SaveWatch& watch) : host(game), runner(game, driver), saves(watch) {
    host.SetBeforeFrame([this] {
      runner.BeforeFrame();
      driver.BeforeFrame();
    });
    // The game's warnings and errors reach the player next to the screen; plain log lines
    // stay in `log`.
    Application::SetLinkOpener(std::make_shared<NoticeLinkOpener>(notices));
    sink = Debug::AddSink([this](LogType type, std::string_view message) {
      if (type != LogType::Log && notices.size() < kMaxNotices) notices.push_back("log: " + std::string(message));
    });
  }
  ~Session() {
    Application::SetLinkOpener(nullptr);
    Debug::RemoveSink(sink);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  /// The notices gathered since the last call, one a line.
  std::string TakeNotices() {
    if (std::string failed = saves.NewFailures(); !failed.empty()) notices.push_back(std::move(failed));
    std::string text = ads.Poll();
    for (const std::string& notice : notices) text += TerminalView::Printable(notice) + '\n';
    notices.clear();
    return text;
  }
  /// The screen as text, read into the runner's model (which numbers new controls).
  std::string Draw() { return TerminalView::Render(runner.Look(), runner.numbers()); }

  GameHost& host;
  PlayerDriver driver;
  CommandRunner runner;
  std::vector<std::string> notices;
  AdNotices ads;
  SaveWatch& saves;
  Debug::SinkId sink = 0;
  static constexpr std::size_t kMaxNotices = 20;
};

void EndLine(std::ostream& out, const std::string& text) {
  if (text.empty()) return;
  out << text;
  if (text.back() != '\n') out << '\n';
}

}  // namespace

int RunScriptedSession(GameHost& host, SaveWatch& saves, std::istream& in, std::ostream& out) {
  const auto session = std::make_unique<Session>(host, saves);
  host.Frame();
  std::string last = session->Draw();
  out << last;
  EndLine(out, session->TakeNotices());
  int failed = 0;
  while (!host.finished()) {
    const std::optional<InputLine> input = ReadInputLine(in);
    if (!input) break;
    if (input->tooLong) {
      out << TooLongReply(*input->tooLong) << '\n';
      ++failed;
      continue;
    }
    const std::string& line = input->text;
    out << "> " << line << '\n';
    const CommandResult result = session->runner.Run(line);
    EndLine(out, result.ok ? result.output : "error: " + result.output);
    if (!result.ok) ++failed;
    if (result.quit) break;
    if (result.waitSeconds) {
      host.Advance(*result.waitSeconds);
    } else if (!CommandLine::Parse(line).verb.empty()) {
      host.Frame();
    }
    EndLine(out, session->TakeNotices());
    if (host.finished()) break;
    std::string screen = session->Draw();
    if (result.redraw || screen != last) out << screen;
    last = std::move(screen);
  }
  if (!host.finished()) {
    host.Quit();
    out << SaveWatch::Claim(GameHost::signalled() ? "interrupted: quit" : "end of input: quit") << '\n';
  } else {
    out << "the game has quit\n";
  }
  EndLine(out, session->TakeNotices());
  out.flush();
  // The game saved as usual; the script still did not do all it asked for.
  if (failed > 0) {
    std::cerr << "fieldops: " << failed << (failed == 1 ? " command" : " commands") << " of the script failed\n";
    return 1;
  }
  return session->saves.anyFailed() ? 1 : 0;
}

int RunTerminalSession(GameHost& host, SaveWatch& saves) {
  using Clock = std::chrono::steady_clock;
  const auto session = std::make_unique<Session>(host, saves);
  std::ostream& out = std::cout;
  const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(GameHost::kFrameSeconds));
  const auto redrawEvery = std::chrono::milliseconds(250);
  auto nextFrame = Clock::now();
  auto nextDraw = Clock::now();
  std::string lastReply = "type `help` for the commands";
  std::string lastScreen;
  bool quit = false;
  // A reply longer than the room under the screen (help, log) is shown in the screen's place
  // until the next command.
  bool replyShown = false;

  // The line being typed lives on the bottom row, kept by libedit; the screen is painted on the
  // rows above it with the cursor saved and put back, so a redraw never touches that line.
  const bool terminal = isatty(1) != 0;
  int rows = 24;
  int columns = 80;
  LineEditor::TerminalSize(rows, columns);
  if (terminal) out << "\x1b[2J\x1b[" << rows << ";1H" << std::flush;
  LineEditor editor("> ");
  auto draw = [&](bool force) {
    std::string screen = session->Draw();
    if (!force && (screen == lastScreen || replyShown)) return;
    lastScreen = screen;
    LineEditor::TerminalSize(rows, columns);
    const int room = rows - 1;
    // A reply longer than the room under the screen (help, log) is shown in its place until
    // the next command; otherwise the screen is cut to what fits above the reply, so the
    // header and the HUD never scroll away.
    const std::vector<std::string> reply = WrapToColumns(Lines(lastReply), columns);
    std::vector<std::string> shown;
    if (static_cast<int>(reply.size()) + 3 > room / 2 && reply.size() > 4) {
      shown = FitRows(reply, room - 1);
      shown.push_back("(`look` shows the screen again)");
      replyShown = true;
    } else {
      shown = FitRows(WrapToColumns(Lines(screen), columns), room - static_cast<int>(reply.size()));
      shown.insert(shown.end(), reply.begin(), reply.end());
    }
    if (!terminal) {
      out << '\n';
      for (const std::string& line : shown) out << line << '\n';
      out << std::flush;
      return;
    }
    std::string paint = "\x1b" "7";
    for (int row = 0; row < room; ++row) {
      paint += "\x1b[" + std::to_string(row + 1) + ";1H";
      if (row < static_cast<int>(shown.size())) paint += shown[static_cast<std::size_t>(row)];
      paint += "\x1b[K";
    }
    paint += "\x1b" "8";
    out << paint << std::flush;
  };

  while (!quit && !host.finished() && !GameHost::signalled() && !editor.ended()) {
    const auto now = Clock::now();
    const auto wait = nextFrame > now ? nextFrame - now : Clock::duration::zero();
    pollfd input{0, POLLIN, 0};
    const int timeout = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count());
    const int ready = poll(&input, 1, timeout);
    if (ready > 0 && (input.revents & (POLLIN | POLLHUP)) != 0) editor.ReadAvailable();
    bool tookLine = false;
    while (const std::optional<std::string> line = editor.TakeLine()) {
      tookLine = true;
      if (line->size() > kMaxLineBytes) {
        lastReply = TooLongReply(line->size());
        replyShown = false;
        continue;
      }
      const CommandResult result = session->runner.Run(*line);
      lastReply = TerminalView::Printable(*line).substr(0, 60) + ": " +
                  (result.ok ? result.output : "error: " + result.output);
      if (result.output.empty()) lastReply = "> " + TerminalView::Printable(*line);
      // On a terminal time passes by itself; `wait` has nothing to add.
      if (result.waitSeconds) lastReply = "time passes by itself here";
      replyShown = false;
      if (result.quit) {
        quit = true;
        break;
      }
      draw(true);
    }
    if (tookLine && !quit) editor.NewPrompt();
    // Catch up on frames, but never spiral after a long stall (a suspended terminal).
    int frames = 0;
    while (Clock::now() >= nextFrame && frames < 15) {
      host.Frame();
      nextFrame += frame;
      ++frames;
    }
    if (Clock::now() >= nextFrame) nextFrame = Clock::now() + frame;
    if (std::string notices = session->TakeNotices(); !notices.empty()) {
      if (notices.back() == '\n') notices.pop_back();
      lastReply = notices;
      replyShown = false;
      draw(true);
    }
    if (Clock::now() >= nextDraw) {
      draw(false);
      nextDraw = Clock::now() + redrawEvery;
    }
  }
  host.Quit();
  out << '\n' << SaveWatch::Claim(GameHost::signalled() ? "interrupted: quit" : "quit") << '\n' << std::flush;
  return session->saves.anyFailed() ? 1 : 0;
}

void RegisterPlayCommand(CLI::App& app, int& exitCode) {
  auto args = std::make_shared<PlayArgs>();
  CLI::App* play = app.add_subcommand("play", "Play the game in the terminal");
  AddDataDirOption(*play, args->dataDir);
  AddContentDirOption(*play, args->contentDir);
  play->add_option("--seed", args->seed, "seed of the game's random numbers (default 0)");
  // What can be typed once it runs; also the manual page's list of the terminal's commands.
  play->footer("\n" + CommandRunner::HelpText());
  play->add_flag("--no-ads", args->noAds, "play without the ad service");
  play->callback([args, &exitCode] {
    HostOptions options;
    options.dataDir = args->dataDir;
    options.contentDir = args->contentDir;
    options.seed = args->seed;
    options.ads = !args->noAds;
    Debug::SetConsoleOutput(false);
    const bool terminal = isatty(0) != 0;
    // A scripted session must play the same on every day; a player on a terminal lives by the
    // device's clock.
    options.simulatedRewardClock = !terminal;
    exitCode = RunGameCommand(options, ContentRegistrar(), std::cerr, [terminal](GameHost& host, SaveWatch& saves) {
      return terminal ? RunTerminalSession(host, saves) : RunScriptedSession(host, saves, std::cin, std::cout);
    });
  });
}

}  // namespace fieldops
