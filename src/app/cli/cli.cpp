/*
 * Runs a CLI11 command line and turns its mistakes into one-line errors with a suggestion where a
 * name comes close. RunCommandLine first walks the arguments itself, in CommandPath, to find the
 * command they name and catch an unknown command or long option. Only then does CLI11 parse them,
 * and what it throws becomes printed text and an exit code. The commands must be added before
 * RunCommandLine, which regroups them for the help and looks names up among them.
 */
#include "app/cli/cli.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <sstream>

#include "app/cli/version.h"

namespace fieldops {

namespace {

constexpr std::string_view kHelpCommand = "help";

std::vector<std::string> CommandNames(const CLI::App& app) {
  std::vector<std::string> names;
  // The filter that accepts everything matters: without a filter CLI11 returns only the
  // subcommands already parsed. Nameless groups and commands hidden by an empty group are left
  // out.
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
    if (!sub->get_name().empty() && !sub->get_group().empty()) names.push_back(sub->get_name());
  }
  return names;
}

CLI::App* FindCommand(CLI::App& app, const std::string& name) {
  const auto found = app.get_subcommands([&name](const CLI::App* sub) { return sub->check_name(name); });
  return found.empty() ? nullptr : found.front();
}

// Long names only, with the dashes put back so that they compare with what was typed.
std::vector<std::string> OptionNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options()) {
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
  }
  return names;
}

std::string JoinedCommands(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Three names read "a, b or c": the last one is joined with "or", those before it with commas.
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += names[i];
  }
  return text;
}

// At most one of the two is set, since the walk stops at the first problem; both empty leaves the
// judgement to CLI11.
struct WalkProblem {
  /// The first word that stands where a command belongs but names none.
  std::string unknownCommand;
  /// The first long option the command it follows does not have.
  std::string unknownOption;
};

/// The commands the arguments name, outermost first, as far as they name commands.
std::vector<CLI::App*> CommandPath(CLI::App& app, const std::vector<std::string>& args, WalkProblem& problem) {
  // The path starts with the program itself, so callers can rely on path.back().
  std::vector<CLI::App*> path{&app};
  bool skipValue = false;
  for (const std::string& arg : args) {
    // The word after an option is its value, and must not be taken for a command of the same name.
    if (skipValue) {
      skipValue = false;
      continue;
    }
    CLI::App* current = path.back();
    if (arg == "--") break;
    // A lone "-" is treated as a word, not as an option.
    if (arg.size() > 1 && arg[0] == '-') {
      const std::string name = arg.substr(0, arg.find('='));
      const CLI::Option* option = current->get_option_no_throw(name);
      // Only unknown long options are reported here; an unknown short one is passed over and left
      // to CLI11.
      if (option == nullptr && arg.rfind("--", 0) == 0) {
        problem.unknownOption = name;
        break;
      }
      // A value attached with '=' is part of this argument already: "--seed=7" skips nothing,
      // "--seed 7" skips the 7.
      skipValue = option != nullptr && name.size() == arg.size() && option->get_type_size_max() > 0;
      continue;
    }
    if (CLI::App* sub = FindCommand(*current, arg)) {
      path.push_back(sub);
      continue;
    }
    // A word where the command takes no positional arguments but has commands: a wrong command.
    if (current->get_subcommands([](const CLI::App*) { return true; }).empty()) break;
    // If the command does take positional arguments, the word may be one of them, so it is not
    // called a wrong command.
    const auto positional = current->get_options([](const CLI::Option* o) { return o->get_positional(); });
    if (positional.empty()) problem.unknownCommand = arg;
    break;
  }
  return path;
}

// Begins with kProgramName in place of the first entry's own name; callers cut off exactly that
// prefix and a space to get the bare command.
std::string CommandTitle(const std::vector<CLI::App*>& path) {
  std::string title(kProgramName);
  for (std::size_t i = 1; i < path.size(); ++i) title += " " + path[i]->get_name();
  return title;
}

/// One line: CLI11's messages may run over several.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

int UsageError(const std::vector<CLI::App*>& path, const std::string& problem) {
  std::cerr << kProgramName << ": " << problem << " (see '" << CommandTitle(path) << " --help')\n";
  return kUsageError;
}

// Rewords the CLI11 errors it recognises by type and message text. Where the wording does not
// match, the library's own message is used, so nothing is lost if it differs.
std::string Describe(const CLI::ParseError& error, const std::vector<CLI::App*>& path) {
  const std::string what = OneLine(error.what());
  const std::string where = path.size() > 1 ? CommandTitle(path).substr(kProgramName.size() + 1) + ": " : "";
  if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr && what.find("subcommand") != std::string::npos) {
    return where + "a command is required: " + JoinedCommands(CommandNames(*path.back()));
  }
  if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr) {
    // "Could not convert: --seed = abc"
    const std::size_t colon = what.find(": ");
    const std::size_t equals = what.find(" = ");
    if (colon != std::string::npos && equals != std::string::npos && equals > colon) {
      // The sample above becomes "--seed: 'abc' is not a valid value": the name lies between the
      // two marks, the value after the second.
      return where + what.substr(colon + 2, equals - colon - 2) + ": '" + what.substr(equals + 3) +
             "' is not a valid value";
    }
  }
  if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
    const std::string prefix = "The following argument was not expected: ";
    const std::string prefixes = "The following arguments were not expected: ";
    if (what.rfind(prefix, 0) == 0) return where + "unexpected argument '" + what.substr(prefix.size()) + "'";
    if (what.rfind(prefixes, 0) == 0) return where + "unexpected arguments: " + what.substr(prefixes.size());
  }
  return where + what;
}

/// Every command's help, depth first, each under a heading of its full name (which help2man
/// makes a section of the manual page).
void PrintAllHelp(const CLI::App& command, const std::string& title, std::ostream& out) {
  for (const CLI::App* sub : command.get_subcommands([](const CLI::App*) { return true; })) {
    const std::string name = title + " " + sub->get_name();
    out << '\n' << name << ":\n";
    // Passing the parent's title makes the usage line show the full command.
    std::istringstream help(sub->help(title));
    for (std::string line; std::getline(help, line);) out << (line.empty() ? "" : "  ") << line << '\n';
    PrintAllHelp(*sub, name, out);
  }
}

/// "Commands" wherever the help lists them, at every level.
void NameGroups(CLI::App& command) {
  for (CLI::App* sub : command.get_subcommands([](const CLI::App*) { return true; })) {
    // Only commands still in the default group are renamed; hidden ones and those in a group of
    // their own stay put, and a second pass changes nothing.
    if (sub->get_group() == "Subcommands") sub->group("Commands");
    NameGroups(*sub);
  }
}

}  // namespace

std::string VersionLine() {
  return std::string(kProgramName) + " " + std::string(ProgramVersion()) + " (commit " +
         std::string(BuiltFromCommit()) + ")";
}

// Returns the name with the fewest edits, the earlier one on a tie, or an empty string when even
// that one is too far off.
std::string NearestName(std::string_view word, const std::vector<std::string>& names) {
  // Edits between the two, a swap of neighbours counting as one ("plya" is one from "play").
  const auto distance = [](std::string_view a, std::string_view b) {
    // d[i][j] is the number of edits between the first i letters of one word and the first j of
    // the other.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
      for (std::size_t j = 1; j <= b.size(); ++j) {
        const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
        d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
        // For "plya" and "play" the last two letters cross, so the result is d[2][2] + 1 = 1
        // instead of 2.
        if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
    return d[a.size()][b.size()];
  };
  std::string best;
  std::size_t bestDistance = 0;
  for (const std::string& name : names) {
    const std::size_t d = distance(word, name);
    if (best.empty() || d < bestDistance) {
      best = name;
      bestDistance = d;
    }
  }
  // A slip of a letter or two (or a beginning of the name), not another word.
  const std::size_t allowed = std::max<std::size_t>(1, std::min(word.size(), best.size()) / 3);
  const bool prefix = !word.empty() && best.rfind(word, 0) == 0;
  return bestDistance <= allowed || prefix ? best : std::string();
}

// The version flag set here ends the parse with an exception carrying the text, which
// RunCommandLine prints.
void SetUpCommandLine(CLI::App& app) {
  app.name(std::string(kProgramName));
  app.set_version_flag("--version", VersionLine(), "Print the version and the commit the program was built from");
  app.get_formatter()->label("Subcommands", "Commands");
  app.get_formatter()->label("SUBCOMMAND", "COMMAND");
}

// `exitCode` is a reference because it is read only after the parse, so a command callback run by
// the parse can still set it. Help and version return 0, a usage error kUsageError, any other
// standard exception 1.
int RunCommandLine(CLI::App& app, std::vector<std::string> args, const int& exitCode) {
  // Added only when absent, since CLI11 refuses a second subcommand of the same name.
  if (FindCommand(app, std::string(kHelpCommand)) == nullptr) {
    CLI::App* help = app.add_subcommand(std::string(kHelpCommand), "Print the help of a command: help COMMAND...");
    help->allow_extras();
    // Set last, so that only the top level offers it.
    app.set_help_all_flag("--help-all", "Print the help of every command");
  }
  NameGroups(app);
  // `help CMD...` is `CMD... --help`.
  if (!args.empty() && args.front() == kHelpCommand) {
    // "help play" becomes "play --help", and a bare "help" becomes "--help". Done before the walk,
    // so a misspelt command after "help" gets a suggestion too.
    args.erase(args.begin());
    args.push_back("--help");
  }
  WalkProblem walk;
  const std::vector<CLI::App*> path = CommandPath(app, args, walk);
  const std::string where = path.size() > 1 ? CommandTitle(path).substr(kProgramName.size() + 1) + ": " : "";
  if (!walk.unknownCommand.empty()) {
    std::string problem = where + "unknown command '" + walk.unknownCommand + "'";
    // Suggestions come from the deepest command recognised, not from the whole program.
    if (const std::string nearest = NearestName(walk.unknownCommand, CommandNames(*path.back())); !nearest.empty()) {
      problem += "; did you mean '" + nearest + "'?";
    }
    return UsageError(path, problem);
  }
  if (!walk.unknownOption.empty()) {
    std::string problem = where + "unknown option '" + walk.unknownOption + "'";
    if (const std::string nearest = NearestName(walk.unknownOption, OptionNames(*path.back())); !nearest.empty()) {
      problem += "; did you mean '" + nearest + "'?";
    }
    return UsageError(path, problem);
  }
  // Must follow the walk, which reads the arguments in the order typed.
  std::reverse(args.begin(), args.end());  // CLI11 takes them last first
  // The order of the handlers matters: the help and version exceptions derive from ParseError, and
  // that from std::exception, so a broader one placed earlier would swallow them.
  try {
    app.parse(args);
  } catch (const CLI::CallForHelp&) {
    // CLI11 passes this on to the subcommand that was parsed, so "play --help" prints the help of
    // play.
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    std::cout << app.help();
    PrintAllHelp(app, std::string(kProgramName), std::cout);
    return 0;
  } catch (const CLI::CallForVersion& version) {
    std::cout << version.what() << '\n';
    return 0;
  } catch (const CLI::ParseError& error) {
    return UsageError(path, Describe(error, path));
  } catch (const std::exception& error) {
    std::cerr << kProgramName << ": " << OneLine(error.what()) << '\n';
    return 1;
  }
  return exitCode;
}

// The folder is not checked for existence, unlike the content folder below.
CLI::Option* AddDataDirOption(CLI::App& command, std::string& dataDir) {
  return command.add_option("--data-dir", dataDir,
                            "the data folder (default: $XDG_DATA_HOME/fieldops or ~/.local/share/fieldops)");
}

// A folder that does not exist fails the parse, which RunCommandLine reports as a usage error.
CLI::Option* AddContentDirOption(CLI::App& command, std::string& contentDir) {
  return command
      .add_option("--content-dir", contentDir,
                  "read the data assets (sections.json, weapons.json ...) from this folder instead of those "
                  "built into the program")
      ->check(CLI::ExistingDirectory);
}

}  // namespace fieldops
