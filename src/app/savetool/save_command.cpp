/*
 * Registers the save command and carries out its three subcommands. Decode and Encode pass whole
 * files through the message functions of save_document, with JSON on one side and save bytes on
 * the other. Show first asks PendingSave for a journal, then runs each of the three files, or the
 * journal's bytes in its place, through the same decoder and checks the message kinds against
 * kSaveFiles. File, codec, document and storage errors are caught here, printed on standard error
 * and turned into status 1, which the callbacks store in the caller's exitCode.
 */
#include "app/savetool/save_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/cli/cli.h"
#include "app/posix/data_folder.h"
#include "app/posix/file_access.h"
#include "core/global_game_manager.h"
#include "core/save_file.h"
#include "engine/storage/storage.h"
#include "app/savetool/save_document.h"

namespace fieldops {
namespace {

namespace fs = std::filesystem;

// The game's three save files and the messages each holds, in order.
struct SaveFileLayout {
  // The file's name in the data folder, which is also its key in the printed document and in the
  // map of pending files.
  const char* name;
  // The kinds the leading messages must have, position by position. meanings must not be longer
  // than this, since ShowFile checks only this many messages before it looks up the values by
  // meaning.
  std::vector<SaveRootKind> kinds;
  // Ends the error text when the messages do not fit, as in "ends after 2 messages; a profile file
  // holds 4 (settings, int, int, int)".
  const char* holds;
  /// What `show` calls each message.
  std::vector<const char*> meanings;
};

const SaveFileLayout kSaveFiles[] = {
    {"GlobalDataFile.file",
     {SaveRootKind::Settings, SaveRootKind::Int32, SaveRootKind::Int32, SaveRootKind::Int32},
     "a profile file holds 4 (settings, int, int, int)",
     {"settings", "coins", "grenades", "selectedSection"}},
    {"LevelDetailsFile.file", {SaveRootKind::Levels}, "a level file holds 1 (levels)", {"levels"}},
    {"WeaponDetailsFile.file", {SaveRootKind::Weapons}, "a weapon file holds 1 (weapons)", {"weapons"}},
};

// Names a file or "-" (standard input or output) in the messages.
std::string Shown(const fs::path& file) { return file == "-" ? std::string("standard input") : file.string(); }

void Report(const fs::path& file, const std::string& what) { std::cerr << "fieldops: " << Shown(file) << ": " << what << '\n'; }

std::vector<std::uint8_t> ReadInput(const fs::path& file) {
  return file == "-" ? ReadStandardInput() : ReadFileBytes(file);
}

// Flushes before the test because a failed write, to a full disk for instance, may only show once
// the buffer is emptied.
int Printed() {
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "fieldops: cannot write to standard output\n";
    return 1;
  }
  return 0;
}

int Decode(const fs::path& file) {
  std::vector<std::uint8_t> bytes;
  std::vector<SaveRoot> roots;
  try {
    bytes = ReadInput(file);
    roots = DecodeMessages(bytes);
  } catch (const FileError& error) {
    Report(file, error.what());
    return 1;
  } catch (const CodecError& error) {
    Report(file, error.what());
    return 1;
  }
  // Reached only when the whole input has decoded, so a bad file puts nothing on standard output.
  std::cout << DocumentJson(roots) << '\n';
  return Printed();
}

// Reads, parses and encodes in memory before the output is opened, so a bad document leaves an
// existing save as it was. Input errors name the document, storage errors the output file.
int Encode(const fs::path& document, const fs::path& out) {
  std::vector<std::uint8_t> bytes;
  try {
    const std::vector<std::uint8_t> text = ReadInput(document);
    const std::vector<SaveRoot> roots =
        DocumentRoots(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    bytes = EncodeMessages(roots);
  } catch (const FileError& error) {
    Report(document, error.what());
    return 1;
  } catch (const DocumentError& error) {
    Report(document, error.what());
    return 1;
  } catch (const std::invalid_argument& error) {
    Report(document, error.what());
    return 1;
  }
  if (out == "-") {
    if (WriteStandardOutput(bytes)) return 0;
    std::cerr << "fieldops: cannot write to standard output\n";
    return 1;
  }
  try {
    Storage::WriteFileAtomic(out, bytes);
  } catch (const StorageError& error) {
    Report(out, error.what());
    return 1;
  }
  return 0;
}

std::string ErrorEntry(const std::string& reason, std::size_t offset) {
  return nlohmann::json{{"error", reason}, {"offset", offset}}.dump();
}

// One file's entry of the `show` document; false when the file is present but unusable. The
// bytes of a pending save, when given, stand for the file's: they are what the game loads.
bool ShowFile(const fs::path& path, const SaveFileLayout& layout, const std::vector<std::uint8_t>* pending,
              std::string& entry) {
  struct stat info {};
  // Only ENOENT counts as missing. Another failure, such as a folder that may not be entered, goes
  // on to the read below instead of passing for a fresh start.
  if (pending == nullptr && ::stat(path.c_str(), &info) != 0 && errno == ENOENT) {
    entry = "{\"missing\":true}";
    return true;
  }
  std::vector<std::uint8_t> bytes;
  if (pending != nullptr) {
    bytes = *pending;
  } else {
    try {
      bytes = ReadFileBytes(path);
    } catch (const FileError& error) {
      Report(path, error.what());
      entry = ErrorEntry(error.what(), 0);
      return false;
    }
  }
  // Runs parallel to roots: starts[i] is the byte offset of message i, needed to say where a
  // message of the wrong kind begins.
  std::vector<std::size_t> starts;
  std::vector<SaveRoot> roots;
  try {
    roots = DecodeMessages(bytes, &starts);
  } catch (const CodecError& error) {
    Report(path, error.what());
    entry = ErrorEntry(error.reason(), error.offset());
    return false;
  }
  // The game reads the file's messages in this order and stops at the first that is missing
  // or of another kind; anything after them it never reads.
  for (std::size_t i = 0; i < layout.kinds.size(); ++i) {
    std::string reason;
    std::size_t offset = 0;
    // A profile file with settings and one int fails here at i = 2, "ends after 2 messages", with
    // the file's length as the offset.
    if (i >= roots.size()) {
      reason = "ends after " + std::to_string(roots.size()) + " messages; " + layout.holds;
      offset = bytes.size();
    } else if (KindOf(roots[i]) != layout.kinds[i]) {
      reason = "message " + std::to_string(i + 1) + " is " + std::string(KindName(KindOf(roots[i]))) + ", expected " +
               std::string(KindName(layout.kinds[i])) + "; " + layout.holds;
      offset = starts[i];
    } else {
      continue;
    }
    Report(path, reason + " at offset " + std::to_string(offset));
    entry = ErrorEntry(reason, offset);
    return false;
  }
  // The values under what they mean to the game; `save decode` keeps the file's own form.
  const nlohmann::json document = nlohmann::json::parse(DocumentJson(roots));
  nlohmann::json named = nlohmann::json::object();
  // Index i is in range because the loop above has found a message for each expected kind, and
  // DocumentJson writes one value per message in the same order. Messages beyond the layout are
  // left out.
  for (std::size_t i = 0; i < layout.meanings.size(); ++i) named[layout.meanings[i]] = document["values"][i];
  entry = named.dump();
  return true;
}

// The interrupted save a journal in the folder holds, by file name, when the game's next start
// would take it (it completes it, or plays with it while it cannot); empty otherwise. `entry`
// is the journal's entry of the document, empty without a journal.
std::map<std::string, std::vector<std::uint8_t>> PendingSave(const fs::path& folder, std::string& entry) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  const fs::path journal = folder / SaveFile::kJournalName;
  struct stat info {};
  // lstat looks at the entry itself, so a dangling symbolic link counts as a journal that is there
  // and goes on to the read.
  if (::lstat(journal.c_str(), &info) != 0 && errno == ENOENT) return files;
  std::string error;
  std::vector<SaveFile::JournalEntry> entries;
  try {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(journal);
    std::vector<std::string_view> names;
    for (const SaveFile::JournalFile& file : GlobalGameManager::JournalFiles()) names.push_back(file.name);
    entries = SaveFile::DecodeJournal(bytes, names, error);
    for (const SaveFile::JournalEntry& e : entries) {
      for (const SaveFile::JournalFile& file : GlobalGameManager::JournalFiles()) {
        std::string why;
        // Runs the game's own check for the file of that name on the journal's bytes. The first
        // error is kept: once it is set, no further check runs.
        if (error.empty() && file.name == e.fileName && !file.check(e.bytes, why)) {
          error = "its " + e.fileName + " does not decode (" + why + ")";
        }
      }
    }
  } catch (const FileError& e) {
    error = e.what();
  }
  if (!error.empty()) {
    Report(journal, error + "; not a save the game would take: it sets it aside and loads the files");
    // Returning the empty map makes Show read the files themselves, while this entry still tells
    // why the journal was passed over.
    entry = nlohmann::json{{"pending", false}, {"error", error}}.dump();
    return files;
  }
  nlohmann::json names = nlohmann::json::array();
  for (SaveFile::JournalEntry& e : entries) {
    names.push_back(e.fileName);
    files.emplace(e.fileName, std::move(e.bytes));
  }
  // Goes to standard error so that standard output stays one JSON document.
  std::cerr << "fieldops: " << journal.string()
            << ": an interrupted save is pending (the next start completes it); shown is the set the game loads\n";
  entry = nlohmann::json{{"pending", true}, {"files", names}}.dump();
  return files;
}

int Show(const std::string& dataDir) {
  fs::path folder;
  if (!dataDir.empty()) {
    folder = dataDir;
  } else if (auto found = DefaultDataFolder()) {
    folder = *found;
  } else {
    std::cerr << "fieldops: no data folder: give --data-dir, or set XDG_DATA_HOME or HOME\n";
    return 1;
  }
  // A mistyped folder would otherwise read as a fresh start: three files "missing", exit 0.
  std::error_code code;
  // The overloads with an error code are used so that a failing lookup gives false here instead of
  // throwing.
  if (!fs::is_directory(folder, code)) {
    std::cerr << "fieldops: the data folder " << folder.string()
              << (fs::exists(folder, code) ? " is not a folder\n" : " does not exist\n");
    return 1;
  }
  std::string journalEntry;
  const std::map<std::string, std::vector<std::uint8_t>> pending = PendingSave(folder, journalEntry);
  bool allGood = true;
  std::string out = "{";
  for (const SaveFileLayout& layout : kSaveFiles) {
    std::string entry;
    const auto held = pending.find(layout.name);
    // ShowFile must stand left of the && so that it runs for each file, even after an earlier one
    // failed. The other way round it would be skipped, and the empty entry would break the JSON.
    allGood = ShowFile(folder / layout.name, layout, held == pending.end() ? nullptr : &held->second, entry) && allGood;
    if (out.size() > 1) out.push_back(',');
    out += nlohmann::json(layout.name).dump() + ":" + entry;
  }
  if (!journalEntry.empty()) out += "," + nlohmann::json(SaveFile::kJournalName).dump() + ":" + journalEntry;
  out.push_back('}');
  std::cout << out << '\n';
  const int printed = Printed();
  // The document is printed in full even when a file is unusable; the status then tells that one
  // of them failed.
  return allGood ? printed : 1;
}

}  // namespace

void RegisterSaveCommand(CLI::App& app, int& exitCode) {
  CLI::App* save = app.add_subcommand("save", "Read and write the save files");
  save->require_subcommand(1);

  struct Arguments {
    std::string file;
    std::string document;
    std::string out;
    std::string dataDir;
  };
  // Shared because the options write into these fields and the callbacks read them while the
  // command line is parsed, after this function has returned. Each callback holds its own
  // reference to them. exitCode is captured by reference, so the caller's variable must live until
  // parsing is over.
  auto args = std::make_shared<Arguments>();

  CLI::App* decode = save->add_subcommand("decode", "Print the messages of a save file as one JSON document");
  decode->add_option("FILE", args->file, "the save file; - reads standard input")->required();
  decode->callback([args, &exitCode] { exitCode = Decode(args->file); });

  CLI::App* encode = save->add_subcommand("encode", "Write the messages a JSON document describes to a save file");
  encode->add_option("JSON", args->document, "the document, as `save decode` prints it; - reads standard input")
      ->required();
  encode->add_option("OUT", args->out, "the save file to write (replaced atomically); - writes standard output")
      ->required();
  encode->callback([args, &exitCode] { exitCode = Encode(args->document, args->out); });

  CLI::App* show = save->add_subcommand(
      "show", "Print the three save files of a data folder as one JSON document, each value under its meaning "
              "(coins, grenades, selectedSection, settings, levels, weapons)");
  AddDataDirOption(*show, args->dataDir);
  show->callback([args, &exitCode] { exitCode = Show(args->dataDir); });
}

}  // namespace fieldops
