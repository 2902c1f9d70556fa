#pragma once
// ExitSignals: the ways a run is told to end from outside — an interrupt (Ctrl-C), a
// termination, a hang-up (the terminal closed) and a closed output pipe — all end it the same
// way: a flag that the run's loop polls, so the game quits properly and saves. The handlers do
// not restart system calls, so a read waiting for a line returns and the loop notices.

namespace fieldops::ExitSignals {

/// Installs the handlers for SIGINT, SIGTERM, SIGHUP and SIGPIPE.
void Install();
/// Whether one of them arrived.
bool Requested();
/// The first that arrived, or 0.
int Which();
/// Forgets them (tests).
void Clear();

}  // namespace fieldops::ExitSignals
