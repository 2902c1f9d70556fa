// The `fieldops` executable: each command registers itself on the command line here.

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/autoplay/autoplay_command.h"
#include "app/cli/cli.h"
#include "app/terminal/play_command.h"
#include "app/report/report_command.h"
#include "app/savetool/save_command.h"
#include "app/page/serve_command.h"

int main(int argc, char** argv) {
  CLI::App app{"fieldops: the game, its autoplay bot and its save-file tools"};
  fieldops::SetUpCommandLine(app);
  app.require_subcommand(1);
  int exitCode = 0;
  fieldops::RegisterPlayCommand(app, exitCode);
  fieldops::RegisterAutoplayCommand(app, exitCode);
  fieldops::RegisterSaveCommand(app, exitCode);
  fieldops::RegisterServeCommand(app, exitCode);
  fieldops::RegisterReportCommand(app, exitCode);
  return fieldops::RunCommandLine(app, std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), exitCode);
}
