#include "app/cli/game_command.h"

#include <exception>
#include <optional>
#include <ostream>
#include <string>

#include "app/posix/data_folder.h"
#include "app/posix/exit_signals.h"

namespace fieldops {

int RunGameCommand(HostOptions options, const GameRegistrar& registrar, std::ostream& err, const GameLoop& loop) {
  std::string problem;
  // Declared first, so it is released last: the game's save on quit happens while it is held.
  const std::optional<GameFolder> folder = ClaimGameFolder(options.dataDir, problem);
  if (!folder) {
    err << "fieldops: " << problem << '\n';
    return 1;
  }
  options.dataDir = folder->path.string();
  ExitSignals::Install();
  GameHost::SetQuitRequest(&ExitSignals::Requested);
  // Before the host: a save the start makes counts.
  SaveWatch saves;
  int status = 0;
  try {
    GameHost host(options, registrar);
    status = loop(host, saves);
    host.Quit();
  } catch (const std::exception& failure) {
    err << "fieldops: " << failure.what() << '\n';
    return 1;
  }
  return status == 0 && saves.anyFailed() ? 1 : status;
}

}  // namespace fieldops
