#pragma once
// `fieldops serve [--port N] [--host ADDR] [--data-dir DIR] [--seed N] [--no-ads] [--bot
// [--speed X]]`: the game in real time (60 frames a second) behind the page's HTTP and WebSocket
// server, on one event loop. The first line on standard output is `serving http://ADDR:PORT/`
// (one line for each address it answers on), flushed at once. With --host each address ends in
// `?token=SECRET`, a random secret without which the page and its socket are refused. Standard
// input is never read. SIGINT, SIGTERM and SIGHUP quit the game (which saves) and end the command.
// Its last line on standard error says whether the game was saved, "fieldops: quit (saved)" or
// "fieldops: quit (NOT saved: ...)"; a save that failed makes the exit status 1.

#include <iosfwd>
#include <string>

#include <CLI/CLI.hpp>

#include "app/host/game_host.h"

namespace fieldops {

struct ServeOptions {
  HostOptions host;
  /// Empty: loopback only.
  std::string address;
  unsigned short port = 8080;
  /// Start in watch mode: the bot plays, `speed` times real time.
  bool bot = false;
  float speed = 1.0f;
};

/// Claims the data folder, starts the game and runs the server until a signal or the game's own
/// exit (RunGameCommand). Returns the exit status.
int RunServe(const ServeOptions& options, const GameRegistrar& registrar, std::ostream& out, std::ostream& err);

/// Adds the `serve` command to `app`; when it runs it stores its exit status in `exitCode`.
void RegisterServeCommand(CLI::App& app, int& exitCode);

}  // namespace fieldops
