#include "app/play_command.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli.h"
#include "app/commands.h"
#include "app/content_registrar.h"
#include "app/player_driver.h"
#include "app/terminal_view.h"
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
  Session(const HostOptions& options, const GameRegistrar& registrar)
      : host(options, registrar), runner(host, driver) {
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
    std::string text;
    for (const std::string& notice : notices) text += notice + '\n';
    notices.clear();
    return text;
  }
  /// The screen as text, read into the runner's model (which numbers new controls).
  std::string Draw() { return TerminalView::Render(runner.Look(), runner.numbers()); }

  GameHost host;
  PlayerDriver driver;
  CommandRunner runner;
  std::vector<std::string> notices;
  Debug::SinkId sink = 0;
  static constexpr std::size_t kMaxNotices = 20;
};

void EndLine(std::ostream& out, const std::string& text) {
  if (text.empty()) return;
  out << text;
  if (text.back() != '\n') out << '\n';
}

}  // namespace

int RunScriptedSession(const HostOptions& options, const GameRegistrar& registrar, std::istream& in,
                       std::ostream& out) {
  std::unique_ptr<Session> session;
  try {
    session = std::make_unique<Session>(options, registrar);
  } catch (const std::exception& error) {
    std::cerr << "fieldops: " << error.what() << '\n';
    return 1;
  }
  GameHost& host = session->host;
  host.Frame();
  std::string last = session->Draw();
  out << last;
  EndLine(out, session->TakeNotices());
  std::string line;
  while (!host.finished() && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out << "> " << line << '\n';
    const CommandResult result = session->runner.Run(line);
    EndLine(out, result.ok ? result.output : "error: " + result.output);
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
    out << (GameHost::signalled() ? "interrupted: quit (saved)\n" : "end of input: quit (saved)\n");
  } else {
    out << "the game has quit\n";
  }
  out.flush();
  return 0;
}

int RunTerminalSession(const HostOptions& options, const GameRegistrar& registrar) {
  using Clock = std::chrono::steady_clock;
  std::unique_ptr<Session> session;
  try {
    session = std::make_unique<Session>(options, registrar);
  } catch (const std::exception& error) {
    std::cerr << "fieldops: " << error.what() << '\n';
    return 1;
  }
  GameHost& host = session->host;
  std::ostream& out = std::cout;
  const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(GameHost::kFrameSeconds));
  const auto redrawEvery = std::chrono::milliseconds(250);
  auto nextFrame = Clock::now();
  auto nextDraw = Clock::now();
  std::string pending;     // typed characters not yet ended by a newline
  std::string lastReply = "type `help` for the commands";
  std::string lastScreen;
  bool quit = false;
  bool inputEnded = false;

  // Clear and draw from the top (what is being typed stays in the terminal's line buffer); an
  // output that is not a terminal gets the screens one after the other instead.
  const bool clear = isatty(1) != 0;
  auto draw = [&](bool force) {
    std::string screen = session->Draw();
    if (!force && screen == lastScreen) return;
    lastScreen = screen;
    out << (clear ? "\x1b[H\x1b[2J" : "\n") << screen << '\n' << lastReply << "\n> " << std::flush;
  };

  while (!quit && !host.finished() && !GameHost::signalled()) {
    const auto now = Clock::now();
    const auto wait = nextFrame > now ? nextFrame - now : Clock::duration::zero();
    pollfd input{0, POLLIN, 0};
    const int timeout = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count());
    const int ready = poll(&input, 1, timeout);
    if (ready > 0 && (input.revents & (POLLIN | POLLHUP)) != 0) {
      char buffer[512];
      const ssize_t n = read(0, buffer, sizeof buffer);
      if (n <= 0) {
        if (n == 0 || errno != EINTR) inputEnded = true;
      } else {
        pending.append(buffer, static_cast<std::size_t>(n));
      }
      std::size_t end;
      while ((end = pending.find('\n')) != std::string::npos) {
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        const CommandResult result = session->runner.Run(line);
        lastReply = result.ok ? result.output : "error: " + result.output;
        // On a terminal time passes by itself; `wait` has nothing to add.
        if (result.waitSeconds) lastReply = "time passes by itself here";
        if (result.quit) {
          quit = true;
          break;
        }
        draw(true);
      }
      if (inputEnded) break;
    }
    // Catch up on frames, but never spiral after a long stall (a suspended terminal).
    int frames = 0;
    while (Clock::now() >= nextFrame && frames < 15) {
      host.Frame();
      nextFrame += frame;
      ++frames;
    }
    if (Clock::now() >= nextFrame) nextFrame = Clock::now() + frame;
    if (std::string notices = session->TakeNotices(); !notices.empty()) {
      lastReply = notices;
      draw(true);
    }
    if (Clock::now() >= nextDraw) {
      draw(false);
      nextDraw = Clock::now() + redrawEvery;
    }
  }
  host.Quit();
  out << "\nquit (saved)\n" << std::flush;
  return 0;
}

void RegisterPlayCommand(CLI::App& app, int& exitCode) {
  auto args = std::make_shared<PlayArgs>();
  CLI::App* play = app.add_subcommand("play", "Play the game in the terminal");
  AddDataDirOption(*play, args->dataDir);
  AddContentDirOption(*play, args->contentDir);
  play->add_option("--seed", args->seed, "seed of the game's random numbers (default 0)");
  play->add_flag("--no-ads", args->noAds, "play without the ad service");
  play->callback([args, &exitCode] {
    HostOptions options;
    options.dataDir = args->dataDir;
    options.contentDir = args->contentDir;
    options.seed = args->seed;
    options.ads = !args->noAds;
    GameHost::InstallSignalHandlers();
    Debug::SetConsoleOutput(false);
    const bool terminal = isatty(0) != 0;
    // A scripted session must play the same on every day; a player on a terminal lives by the
    // device's clock.
    options.simulatedRewardClock = !terminal;
    exitCode = terminal ? RunTerminalSession(options, ContentRegistrar())
                        : RunScriptedSession(options, ContentRegistrar(), std::cin, std::cout);
  });
}

}  // namespace fieldops
