#pragma once
// `fieldops save`: decode a save file to JSON, encode JSON back to a save file, and show the
// three save files of a data folder.

#include <CLI/CLI.hpp>

namespace fieldops {

// Adds the `save` command and its subcommands to `app`. When one of them runs, it stores its
// exit status in `exitCode` (0 success, 1 a bad file or document); it prints one line on
// standard error for each problem, naming the file, the byte offset and what is wrong.
void RegisterSaveCommand(CLI::App& app, int& exitCode);

}  // namespace fieldops
