#pragma once
// `fieldops play [--data-dir DIR] [--seed N] [--no-ads]`: the whole game in a terminal.
//
// On a terminal the game runs in real time and the screen is drawn again whenever it changes;
// commands are typed while it runs. With standard input not a terminal the session reads one
// command a line and time passes only through commands (`wait S` lets S seconds pass, any other
// command takes one frame), so a scripted session plays the same every time; each command is
// echoed with the screen it led to. End of input quits the game, which saves.

#include <iosfwd>
#include <string>

#include <CLI/CLI.hpp>

#include "app/host/game_host.h"
#include "app/host/save_claim.h"

namespace fieldops {

/// Adds the `play` command to `app`; when it runs it stores its exit status in `exitCode`.
void RegisterPlayCommand(CLI::App& app, int& exitCode);

/// A scripted session on `host`: commands from `in`, the screens and replies to `out`. Returns
/// the exit status (1 when a command of the script or a save failed).
int RunScriptedSession(GameHost& host, SaveWatch& saves, std::istream& in, std::ostream& out);

/// A real-time session on the terminal behind file descriptors 0 and 1.
int RunTerminalSession(GameHost& host, SaveWatch& saves);

}  // namespace fieldops
