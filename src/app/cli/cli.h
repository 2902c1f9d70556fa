#pragma once
// The command line's conventions, the same for every command whoever adds it: the usage names
// `fieldops` (never the path the program was started by); `--help`, `help CMD` and `--version`
// print to standard output and exit 0; an unknown option or command, a bad value or a missing
// argument is one line on standard error, "fieldops: ..." with a hint to --help, and exit 2; a
// misspelt command names the nearest one. Commands register themselves on the App as CLI11
// subcommands and set the exit status from their callbacks.

#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

namespace fieldops {

/// The name the program goes by in every message, whatever path started it.
inline constexpr std::string_view kProgramName = "fieldops";

/// Exit status of a command line the program cannot make sense of.
inline constexpr int kUsageError = 2;

/// The top-level App's name, --version and help layout; before any command is added.
void SetUpCommandLine(CLI::App& app);

/// Adds `help COMMAND...` and --help-all (every command's help, which the manual page is made
/// from), parses `args` (without the program's own path) and runs the command they name. Returns 0 after
/// help or the version, kUsageError after a usage error (reported), 1 when a command threw
/// (reported), and otherwise `exitCode` as the command's callback left it.
int RunCommandLine(CLI::App& app, std::vector<std::string> args, const int& exitCode);

/// The version line `fieldops --version` prints.
std::string VersionLine();

/// The nearest of `names` to `word` when it is close enough to be a slip, or empty.
std::string NearestName(std::string_view word, const std::vector<std::string>& names);

/// --data-dir DIR: the folder of the save files and preferences.
CLI::Option* AddDataDirOption(CLI::App& command, std::string& dataDir);
/// --content-dir DIR: a folder of data assets read instead of those built into the program.
CLI::Option* AddContentDirOption(CLI::App& command, std::string& contentDir);

}  // namespace fieldops
