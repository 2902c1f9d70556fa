/*
 * Adds the two folder options to a command, each bound to the caller's string, which must outlive
 * the parse because CLI11 writes the value through that reference.
 */
#include "app/cli.h"

namespace fieldops {

CLI::Option* AddDataDirOption(CLI::App& command, std::string& dataDir) {
  return command.add_option("--data-dir", dataDir,
                            "the data folder (default: $XDG_DATA_HOME/fieldops or ~/.local/share/fieldops)");
}

CLI::Option* AddContentDirOption(CLI::App& command, std::string& contentDir) {
  return command
      .add_option("--content-dir", contentDir,
                  "read the data assets (sections.json, weapons.json ...) from this folder instead of those "
                  "built into the program")
      ->check(CLI::ExistingDirectory);
}

}  // namespace fieldops
