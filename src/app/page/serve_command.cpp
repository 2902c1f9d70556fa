/*
 * Runs the game behind a web server. RunServe turns the options into listen addresses, a secret
 * and the page's files, then passes ServeGame to RunGameCommand as the work to do. ServeGame ties
 * driver, page host and server together and lets one io_context carry the server, the signals and
 * the timer that steps the game. A signal or a finished game ends that loop through the same quit
 * lambda, and the exit code then tells whether a save failed.
 */
#include "app/page/serve_command.h"

#include <ifaddrs.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/random.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "app/cli/cli.h"
#include "app/cli/game_command.h"
#include "app/host/content_registrar.h"
#include "app/page/page_files.h"
#include "app/page/page_host.h"
#include "app/host/player_driver.h"
#include "engine/debug.h"
#include "serve/server.h"

namespace fieldops {

namespace {

namespace asio = serve::asio;

/// Every address of this machine's interfaces of the unspecified address's family: what a
/// server bound to 0.0.0.0 or :: answers on.
std::vector<asio::ip::address> InterfaceAddresses(bool v6) {
  std::vector<asio::ip::address> out;
  ifaddrs* list = nullptr;
  // An empty list is no error to the caller: ResolveHost then advertises the unspecified address
  // itself.
  if (getifaddrs(&list) != 0) return out;
  std::set<std::string> seen;
  for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    // getifaddrs may list an interface that has no address, and reading its family would
    // dereference null.
    if (entry->ifa_addr == nullptr) continue;
    asio::ip::address address;
    if (!v6 && entry->ifa_addr->sa_family == AF_INET) {
      const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
      // sin_addr is in network byte order while address_v4 takes a host-order number; the IPv6
      // bytes below need no such turn.
      address = asio::ip::address_v4(ntohl(in->sin_addr.s_addr));
    } else if (v6 && entry->ifa_addr->sa_family == AF_INET6) {
      const auto* in6 = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
      asio::ip::address_v6::bytes_type bytes;
      std::copy(std::begin(in6->sin6_addr.s6_addr), std::end(in6->sin6_addr.s6_addr), bytes.begin());
      const asio::ip::address_v6 v6address(bytes);
      if (v6address.is_link_local()) continue;  // needs a zone a browser's URL cannot carry
      address = v6address;
    } else {
      continue;
    }
    // The set only spots repeats; the vector keeps the order in which the system listed the
    // addresses.
    if (seen.insert(address.to_string()).second) out.push_back(address);
  }
  freeifaddrs(list);
  // Loopback last: the addresses worth reading first are the ones another device can use.
  std::stable_partition(out.begin(), out.end(), [](const asio::ip::address& a) { return !a.is_loopback(); });
  return out;
}

/// Where to listen and which addresses that means, for `--host` (empty: loopback).
bool ResolveHost(const std::string& host, std::vector<asio::ip::address>& listen,
                 std::vector<asio::ip::address>& advertised, std::string& error) {
  if (host.empty()) {
    listen = {asio::ip::address_v4::loopback()};
    advertised = listen;
    return true;
  }
  std::string text = host;
  // Brackets are how a URL writes IPv6, and make_address does not take them: [::1] becomes ::1.
  if (text.size() > 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
  boost::system::error_code parseError;
  const asio::ip::address address = asio::ip::make_address(text, parseError);
  if (!parseError) {
    listen = {address};
    // An unspecified address can be listened on but names no machine to connect to, so the
    // interfaces' addresses are advertised while listen keeps the single entry.
    advertised = address.is_unspecified() ? InterfaceAddresses(address.is_v6()) : listen;
    if (advertised.empty()) advertised = listen;
    return true;
  }
  // Not a literal address, so it is looked up as a name. The lookup blocks, on a context of its
  // own, before the server's loop exists.
  asio::io_context io;
  asio::ip::tcp::resolver resolver(io);
  boost::system::error_code resolveError;
  const auto results = resolver.resolve(text, "", resolveError);
  if (resolveError || results.empty()) {
    error = "--host " + host + ": not an address this machine can listen on";
    return false;
  }
  std::set<std::string> seen;
  for (const auto& entry : results) {
    const asio::ip::address resolved = entry.endpoint().address();
    if (seen.insert(resolved.to_string()).second) listen.push_back(resolved);
  }
  advertised = listen;
  return true;
}

/// 128 random bits as 32 hex digits.
std::string RandomSecret() {
  unsigned char bytes[16];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    // getrandom may be interrupted or give fewer bytes than asked, so the loop goes on from got
    // until all 16 are filled.
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("no random numbers for the page's token: ") + std::strerror(errno));
    }
    got += static_cast<std::size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (const unsigned char b : bytes) {
    // High four bits first: 0xA7 is written as a7.
    text.push_back(kHex[b >> 4]);
    text.push_back(kHex[b & 15]);
  }
  return text;
}

// Plays until the game finishes or a signal comes. Returns 1 when the server cannot listen or a
// save failed during the run, otherwise 0.
int ServeGame(GameHost& host, SaveWatch& saves, const ServeOptions& options, const serve::ServerOptions& serverOptions,
              serve::StaticFiles files, std::ostream& out, std::ostream& err) {
  // Declared first and so destroyed last: the server, the signal set and the timer below all refer
  // to it.
  asio::io_context io;
  PlayerDriver driver;
  PageHost pages(host, driver);
  host.SetBeforeFrame([&pages] { pages.BeforeFrame(); });
  serve::Server server(io, serverOptions, std::move(files), pages);
  // The server needs its handler when it is built and the handler needs the server to reply, so
  // the second link is made here, before Start.
  pages.Attach(server);
  try {
    server.Start();
  } catch (const serve::ListenError& failure) {
    err << "fieldops: " << failure.what();
    if (failure.portTaken()) {
      err << " (another program uses port " << options.port << "; choose another with --port N, or --port 0 for a free one)";
    }
    err << '\n';
    return 1;
  }
  for (const std::string& url : server.policy().urls()) out << "serving " << url << '\n';
  // The loop below may run for hours; without the flush, a reader of piped output could wait that
  // long for the addresses.
  out.flush();
  bool loopbackOnly = true;
  for (const auto& address : serverOptions.addresses) loopbackOnly = loopbackOnly && address.is_loopback();
  if (!loopbackOnly) {
    err << "fieldops: warning: anyone who can reach these addresses can play this game\n";
  }
  if (options.bot) pages.SetWatch(true, options.speed);

  bool quitting = false;
  auto quit = [&] {
    // The flag is set before anything else, so a second call does nothing, the timer's handler
    // starts no further tick and the host is not quit again after the loop.
    if (quitting) return;
    quitting = true;
    host.Quit();
    server.Stop();
    io.stop();
  };
  asio::signal_set signals(io, SIGINT, SIGTERM, SIGHUP);
  signals.async_wait([&](const boost::system::error_code& failure, int) {
    // Asio also calls the handler when the wait is cancelled, with failure set; that is not a
    // request to quit.
    if (!failure) quit();
  });

  using Clock = std::chrono::steady_clock;
  const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(GameHost::kFrameSeconds));
  asio::steady_timer timer(io);
  auto next = Clock::now();
  std::function<void()> tick;
  tick = [&] {
    // Catch up after a stall, but never spiral: a suspended machine does not replay minutes.
    int frames = 0;
    // next is when the coming step is due. Waking three frame lengths late runs about four steps
    // at once, and 15 is the most one tick makes up.
    while (Clock::now() >= next && frames < 15) {
      // Adding 0.5 before the cast rounds to the nearest whole: 2.4 gives 2 frames, 2.5 gives 3.
      // SetWatch keeps the speed within 1 to 8, so there is at least one.
      const int perTick = pages.watching() ? static_cast<int>(pages.speed() + 0.5f) : 1;
      for (int i = 0; i < perTick && !host.finished(); ++i) {
        host.Frame();
        pages.AfterFrame();
      }
      // Counted from the due time, not from now, so small delays of the timer do not add up.
      next += frame;
      ++frames;
    }
    // Still late after 15 steps: the rest of the debt is dropped and the schedule starts again one
    // frame from now.
    if (Clock::now() >= next) next = Clock::now() + frame;
    if (host.finished()) {
      quit();
      return;
    }
    // Told at once, as `play` tells it: what was played since the last save is not on disk.
    if (const std::string failed = saves.NewFailures(); !failed.empty()) err << "fieldops: " << failed << '\n';
    // However many frames this tick stepped, the pages are sent only the state they ended in.
    pages.SendFrames();
    timer.expires_at(next);
    // Each tick arms the timer once, as its last act, so two ticks never overlap. The handler
    // refers to the local tick, which outlives io.run().
    timer.async_wait([&](const boost::system::error_code& failure) {
      if (!failure && !quitting) tick();
    });
  };
  // Posted rather than called, so the first tick also runs inside io.run(), where stopping the
  // loop takes effect.
  asio::post(io, tick);
  io.run();
  if (!quitting) host.Quit();
  // As `play` says it: a failed save is never claimed saved.
  if (const std::string failed = saves.NewFailures(); !failed.empty()) err << "fieldops: " << failed << '\n';
  // Worded after the host has quit, so a save made while quitting counts as the latest one.
  err << "fieldops: " << SaveWatch::Claim("quit") << '\n';
  return saves.anyFailed() ? 1 : 0;
}

}  // namespace

// Returns 2 when the host cannot be resolved, before any game is started; otherwise the result of
// RunGameCommand. Missing page libraries only bring a warning.
int RunServe(const ServeOptions& options, const GameRegistrar& registrar, std::ostream& out, std::ostream& err) {
  serve::ServerOptions serverOptions;
  std::vector<asio::ip::address> advertised;
  std::string error;
  if (!ResolveHost(options.address, serverOptions.addresses, advertised, error)) {
    err << "fieldops: " << error << '\n';
    return 2;
  }
  serverOptions.advertised = advertised;
  serverOptions.port = options.port;
  // On the network, anyone who can reach the port could otherwise play, and wipe, the game: the
  // printed address carries a secret that every page and socket must show.
  if (!options.address.empty()) serverOptions.secret = RandomSecret();

  std::string missing;
  serve::StaticFiles files = PageFiles(missing);
  if (!missing.empty()) {
    err << "fieldops: the page's libraries are missing (" << missing
        << "): run `npm ci` in web/ (scripts/setup.sh does) and build again\n";
  }

  // The files are moved into the server, so this callback can serve them for one call only.
  return RunGameCommand(options.host, registrar, err, [&](GameHost& host, SaveWatch& saves) {
    return ServeGame(host, saves, options, serverOptions, std::move(files), out, err);
  });
}

void RegisterServeCommand(CLI::App& app, int& exitCode) {
  // Shared because parsing happens after this function has returned: the options write into these
  // objects then, and the callback's copies of the pointers keep them alive.
  auto args = std::make_shared<ServeOptions>();
  auto noAds = std::make_shared<bool>(false);
  CLI::App* command = app.add_subcommand("serve", "Play the game in a browser: serve its page and run it in real time");
  command->add_option("--port", args->port, "the port (default 8080; 0 takes a free one)");
  command->add_option("--host", args->address,
                      "the address to listen on (default: loopback only; 0.0.0.0 answers on every address)");
  AddDataDirOption(*command, args->host.dataDir);
  AddContentDirOption(*command, args->host.contentDir);
  command->add_option("--seed", args->host.seed, "seed of the game's random numbers (default 0)");
  command->add_flag("--no-ads", *noAds, "play without the ad service");
  command->add_flag("--bot", args->bot, "watch mode: the autoplay bot plays in the page");
  command->add_option("--speed", args->speed, "watch mode's speed, 1 to 8 times real time (default 1)")
      ->check(CLI::Range(1.0f, 8.0f));
  command->callback([args, noAds, &exitCode] {
    ServeOptions options = *args;
    // The flag says the opposite of the field, so it is parsed on its own and inverted here.
    options.host.ads = !*noAds;
    options.host.simulatedRewardClock = false;
    Debug::SetConsoleOutput(false);
    exitCode = RunServe(options, ContentRegistrar(), std::cout, std::cerr);
  });
}

}  // namespace fieldops
