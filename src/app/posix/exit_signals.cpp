#include "app/posix/exit_signals.h"

#include <csignal>
#include <initializer_list>

namespace fieldops::ExitSignals {
namespace {

volatile std::sig_atomic_t caught = 0;

extern "C" void OnExitSignal(int number) {
  if (caught == 0) caught = number;
}

}  // namespace

void Install() {
  struct sigaction action {};
  action.sa_handler = OnExitSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a read of standard input returns, so a session waiting for a line quits.
  action.sa_flags = 0;
  // A closed output pipe then fails the write (EPIPE) instead of killing the game unsaved.
  for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaction(number, &action, nullptr);
}

bool Requested() { return caught != 0; }
int Which() { return caught; }
void Clear() { caught = 0; }

}  // namespace fieldops::ExitSignals
