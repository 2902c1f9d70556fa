#pragma once
// The command line's shared pieces: the options every command that starts the game takes.

#include <string>

#include <CLI/CLI.hpp>

namespace fieldops {

/// --data-dir DIR: the folder of the save files and preferences.
CLI::Option* AddDataDirOption(CLI::App& command, std::string& dataDir);
/// --content-dir DIR: a folder of data assets read instead of those built into the program.
CLI::Option* AddContentDirOption(CLI::App& command, std::string& contentDir);

}  // namespace fieldops
