// The `fieldops` executable: each command registers itself on the command line here.

#include <exception>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/autoplay_command.h"
#include "app/play_command.h"
#include "app/report_command.h"
#include "app/save_command.h"
#include "app/serve_command.h"

int main(int argc, char** argv) {
  CLI::App app{"fieldops: the game, its autoplay bot and its save-file tools"};
  app.require_subcommand(1);
  int exitCode = 0;
  fieldops::RegisterSaveCommand(app, exitCode);
  fieldops::RegisterPlayCommand(app, exitCode);
  fieldops::RegisterAutoplayCommand(app, exitCode);
  fieldops::RegisterServeCommand(app, exitCode);
  fieldops::RegisterReportCommand(app, exitCode);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error);
  } catch (const std::exception& error) {
    std::cerr << "fieldops: " << error.what() << '\n';
    return 1;
  }
  return exitCode;
}
