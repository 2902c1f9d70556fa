// The `fieldops` executable: each command registers itself on the command line here.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/autoplay/autoplay_command.h"
#include "app/cli/cli.h"
#include "app/terminal/play_command.h"
#include "app/report/report_command.h"
#include "app/savetool/save_command.h"
#include "app/page/serve_command.h"

namespace {

// Started with standard input, output or error closed (`>&-`), the next files opened would take
// descriptors 0 to 2: screen text would land in the lock file over its pid, progress lines in a
// log. /dev/null takes each closed one first (open gives the lowest free descriptor).
void OpenClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", O_RDWR | O_NOCTTY);
    if (opened < 0) _exit(125);  // no safe place for what would be written: do not start
    if (opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  OpenClosedStandardStreams();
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
