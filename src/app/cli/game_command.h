#pragma once
// RunGameCommand: what every command that plays the game (play, autoplay, serve) does around its
// own loop, in one order and with one way to fail. It claims the data folder (held until the game
// has quit, so that a second game cannot overwrite this one's saves), hands the host the exit
// signals' flag, builds the host, watches the saves, runs the command's loop, quits the game
// (which saves) and answers with the exit status.
//
// What stops a game before it plays (no folder, another game holding it, a host that cannot
// start) and an exception out of the loop are one line "fieldops: ..." on standard error and
// status 1. A loop that reports success while a save of the run failed ends with status 1 too:
// what was played is not on disk. The loop itself tells the player how saving went
// (SaveWatch::Claim: "quit (saved)" or "quit (NOT saved: ...)"), where that player looks.

#include <functional>
#include <iosfwd>

#include "app/host/game_host.h"
#include "app/host/save_claim.h"

namespace fieldops {

/// A command's own loop: plays the game on `host` and returns the exit status it would give.
using GameLoop = std::function<int(GameHost& host, SaveWatch& saves)>;

/// `options.dataDir` as --data-dir gave it (empty: the default folder); the host gets the folder
/// claimed.
int RunGameCommand(HostOptions options, const GameRegistrar& registrar, std::ostream& err, const GameLoop& loop);

}  // namespace fieldops
