// crash_driver: the real game, hosted the way `fieldops autoplay` hosts it, for the proof tests.
//
// It plays with the autoplay bot and sends the application to the background and back (which
// saves) after every mission and, once the main menu has shown, every --save-every frames. A
// crash-safety run names a kill point and a hit count: at that hit the process raises SIGKILL,
// as a phone's out-of-memory killer would, in the middle of the save. The kill points live only
// here; the game merely calls Storage::KillPoint at its named places.
//
// To let the test judge what the files hold after the kill, the driver writes witnesses that do
// not come from the save path under test:
//   loaded/<file>     the stores and the preferences as they stand after the game's first
//                     frame (recovery and loading done), serialized from memory
//   old/<file>        what the save's four files (the three save files and the preferences)
//   new/<file>        held before the commit in progress (absent: no file), and what that
//                     commit writes, serialized from memory
//
// Before the first commit of a run old/ and new/ both hold the files the start found.
//
// The report (--report) gets one JSON object a line, written straight to the file so that a
// kill loses none: start, loaded, menu, save, log (warnings and errors of the game), kill, end,
// error.
//
//   crash_driver --data-dir DIR [--seed N] [--frames N] [--save-every N] [--stop-at-menu N]
//                [--save-on-change] [--kill-point NAME --kill-hit N] [--witness DIR]
//                [--report FILE] [--content-dir DIR] [--fault create|write|flush|rename] [--no-ads]
//                [--lose-journal] [--full-from N]
//
// --full-from N makes every atomic write from the Nth of the run on fail with "no space left
// on device", as a disk that fills up and stays full.
//
// --lose-journal deletes the save journal just before the kill, as a game without one would
// leave its files: the tests use it to show that their judge sees a torn save.
//
// --save-on-change saves (at most every 10 frames) whenever a store differs from what was last
// committed, so that most saves have a different state before and after them.
//
// NAME is a storage kill point ("after-temp-write", "after-flush", "after-rename",
// "between-files"), counted only on the save files, their journal and the preference file; or
// "frame", which kills before frame N, outside any save.
// Exit status: 0 played to the end, 2 bad arguments, 3 the game could not start.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/bot/bot.h"
#include "app/host/content_registrar.h"
#include "app/host/game_host.h"
#include "app/host/player_driver.h"
#include "core/global_game_data_asset.h"
#include "core/global_game_manager.h"
#include "core/level_data_asset.h"
#include "core/weapon_data_asset.h"
#include "engine/debug.h"
#include "engine/storage/preference_store.h"
#include "engine/objects/scene_manager.h"
#include "engine/storage/storage.h"

namespace fieldops::proof {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kJournal = "SaveJournal.file";
constexpr std::string_view kPrefs = "prefs.txt";
// The save's set: the three save files and the preferences, committed together.
const std::vector<std::string> kSaveFiles = {"LevelDetailsFile.file", "GlobalDataFile.file", "WeaponDetailsFile.file",
                                             "prefs.txt"};
// The game's warnings and errors copied to the report, at most: a run that logs in a loop must
// not fill the disk.
constexpr int kMaxLogLines = 200;
// A store that changes every frame (the mission's enemy count) must not turn every frame into a
// save.
constexpr std::int64_t kMinFramesBetweenChangeSaves = 10;

struct Options {
  std::string dataDir;
  std::string contentDir;
  std::string witnessDir;
  std::string reportPath;
  std::uint32_t seed = 1;
  std::int64_t frames = 600;
  std::int64_t saveEvery = 0;
  bool saveOnChange = false;
  std::optional<std::int64_t> stopAtMenu;
  std::string killPoint;
  std::int64_t killHit = 0;
  std::string fault;
  bool ads = true;
  bool loseJournal = false;
  std::int64_t fullFrom = 0;
};

/// Appends report lines with plain write(2): what was written before a SIGKILL stays.
class Report {
 public:
  explicit Report(const std::string& path) {
    if (!path.empty()) fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  }
  ~Report() {
    if (fd_ >= 0) ::close(fd_);
  }
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  void Line(const nlohmann::json& event) {
    if (fd_ < 0) return;
    const std::string text = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }

 private:
  int fd_ = -1;
};

std::optional<std::string> ReadFileText(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Writes (or, for nothing, removes) one witness file.
void PutWitness(const fs::path& path, const std::optional<std::string>& content) {
  std::error_code ec;
  fs::remove(path, ec);
  if (!content) return;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content->data(), static_cast<std::streamsize>(content->size()));
}

std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

/// The three stores and the preferences as the game holds them now, serialized as their files
/// would be; nothing for a store the game manager does not hold.
std::vector<std::optional<std::string>> StoresInMemory() {
  std::vector<std::optional<std::string>> out(kSaveFiles.size());
  GlobalGameManager* game = GlobalGameManager::instance.get();
  if (game == nullptr) return out;
  std::vector<std::uint8_t> bytes;
  if (LevelDataAsset* levels = game->levelData.get()) {
    levels->SerializeSave(bytes);
    out[0] = AsText(bytes);
  }
  if (GlobalGameDataAsset* profile = game->globalData.get()) {
    bytes.clear();
    profile->SerializeSave(bytes);
    out[1] = AsText(bytes);
  }
  if (WeaponDataAsset* weapons = game->weaponData.get()) {
    bytes.clear();
    weapons->SerializeSave(bytes);
    out[2] = AsText(bytes);
  }
  out[3] = PreferenceStore::Serialize();
  return out;
}

int Coins() {
  GlobalGameManager* game = GlobalGameManager::instance.get();
  GlobalGameDataAsset* profile = game != nullptr ? game->globalData.get() : nullptr;
  return profile != nullptr ? profile->coins : -1;
}

nlohmann::json OpenLevels() {
  nlohmann::json open = nlohmann::json::array();
  GlobalGameManager* game = GlobalGameManager::instance.get();
  if (const LevelDataAsset* levels = game != nullptr ? game->levelData.get() : nullptr) {
    for (const auto& record : levels->levels) open.push_back(record ? record->totalUnlockedLevels : 0);
  }
  return open;
}

[[noreturn]] void Usage(const std::string& problem) {
  std::cerr << "crash_driver: " << problem << "\n"
            << "usage: crash_driver --data-dir DIR [--seed N] [--frames N] [--save-every N] [--stop-at-menu N]\n"
            << "                    [--save-on-change] [--kill-point NAME --kill-hit N] [--witness DIR] [--report FILE]\n"
            << "                    [--content-dir DIR] [--fault create|write|flush|rename] [--no-ads]\n"
            << "                    [--lose-journal] [--full-from N]\n";
  std::exit(2);
}

std::int64_t Number(const std::string& flag, const char* text) {
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || value < 0) Usage(flag + " needs a whole number, not '" + text + "'");
  return value;
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) Usage(flag + " needs a value");
      return argv[++i];
    };
    if (flag == "--data-dir") {
      o.dataDir = value();
    } else if (flag == "--content-dir") {
      o.contentDir = value();
    } else if (flag == "--witness") {
      o.witnessDir = value();
    } else if (flag == "--report") {
      o.reportPath = value();
    } else if (flag == "--seed") {
      o.seed = static_cast<std::uint32_t>(Number(flag, value()));
    } else if (flag == "--frames") {
      o.frames = Number(flag, value());
    } else if (flag == "--save-every") {
      o.saveEvery = Number(flag, value());
    } else if (flag == "--save-on-change") {
      o.saveOnChange = true;
    } else if (flag == "--stop-at-menu") {
      o.stopAtMenu = Number(flag, value());
    } else if (flag == "--kill-point") {
      o.killPoint = value();
    } else if (flag == "--kill-hit") {
      o.killHit = Number(flag, value());
    } else if (flag == "--fault") {
      o.fault = value();
    } else if (flag == "--full-from") {
      o.fullFrom = Number(flag, value());
    } else if (flag == "--lose-journal") {
      o.loseJournal = true;
    } else if (flag == "--no-ads") {
      o.ads = false;
    } else {
      Usage("unknown argument '" + flag + "'");
    }
  }
  if (o.dataDir.empty()) Usage("--data-dir is required");
  if (!o.killPoint.empty() && o.killHit < 1) Usage("--kill-point needs --kill-hit of at least 1");
  if (!o.fault.empty() && o.fault != "create" && o.fault != "write" && o.fault != "flush" && o.fault != "rename") {
    Usage("--fault is one of create, write, flush, rename");
  }
  return o;
}

class Driver {
 public:
  explicit Driver(Options options) : o_(std::move(options)), report_(o_.reportPath) {}

  int Run() {
    report_.Line({{"event", "start"}, {"seed", o_.seed}, {"kill_point", o_.killPoint}, {"kill_hit", o_.killHit}});
    InstallHooks();
    const Debug::SinkId sink = Debug::AddSink([this](LogType type, std::string_view message) {
      if (type == LogType::Log || logged_ >= kMaxLogLines) return;
      ++logged_;
      report_.Line({{"event", "log"}, {"type", type == LogType::Warning ? "warning" : "error"}, {"message", message}});
    });
    Debug::SetConsoleOutput(false);
    const int status = Play();
    Debug::RemoveSink(sink);
    Storage::SetKillPointHook({});
    Storage::SetFaultHook({});
    return status;
  }

 private:
  int Play() {
    HostOptions host;
    host.dataDir = o_.dataDir;
    host.seed = o_.seed;
    host.ads = o_.ads;
    host.simulatedRewardClock = true;
    // The registration `fieldops play` and `fieldops autoplay` use, so this is their game.
    const GameRegistrar registrar = ContentRegistrar(o_.contentDir);

    std::unique_ptr<GameHost> game;
    try {
      game = std::make_unique<GameHost>(host, registrar);
    } catch (const std::exception& error) {
      report_.Line({{"event", "error"}, {"message", error.what()}});
      std::cerr << "crash_driver: the game cannot start: " << error.what() << '\n';
      return 3;
    }
    PlayerDriver hands;
    BotOptions botOptions;
    botOptions.seed = o_.seed;
    Bot bot(hands, botOptions);
    game->SetBeforeFrame([&bot, &hands] {
      bot.BeforeFrame();
      hands.BeforeFrame();
    });

    std::optional<std::int64_t> menuFrame;
    int saves = 0;
    std::int64_t lastSaveFrame = 0;
    std::int64_t frame = 0;
    for (; frame < o_.frames && !game->finished(); ++frame) {
      if (o_.killPoint == "frame" && frame + 1 == o_.killHit) Kill("frame", "");
      game->Frame();
      if (frame == 0) Loaded();
      if (!menuFrame && SceneManager::GetActiveScene().name == "MainMenu") {
        menuFrame = frame;
        report_.Line({{"event", "menu"}, {"frame", frame}, {"coins", Coins()}, {"open_levels", OpenLevels()},
                      {"preferences", PreferenceStore::Count()}});
      }
      if (menuFrame && o_.stopAtMenu && frame >= *menuFrame + *o_.stopAtMenu) {
        ++frame;
        break;
      }
      bool save = bot.AfterFrame() != nullptr;
      if (menuFrame && o_.saveEvery > 0 && frame > *menuFrame && (frame - *menuFrame) % o_.saveEvery == 0) save = true;
      if (menuFrame && o_.saveOnChange && frame >= lastSaveFrame + kMinFramesBetweenChangeSaves &&
          StoresInMemory() != lastCommitted_) {
        save = true;
      }
      if (save) {
        lastSaveFrame = frame;
        game->Background();
        game->Foreground();
        report_.Line({{"event", "save"}, {"n", ++saves}, {"frame", frame}, {"coins", Coins()}});
      }
      if (bot.framesWithoutProgress() > 20 * 60 * GameHost::kFramesPerSecond) {
        report_.Line({{"event", "stuck"}, {"at", bot.Describe()}});
        break;
      }
    }
    report_.Line({{"event", "end"},
                  {"frames", frame},
                  {"coins", Coins()},
                  {"open_levels", OpenLevels()},
                  {"scene", SceneManager::GetActiveScene().name},
                  {"missions", bot.missions().size()},
                  {"saves", saves}});
    game->Quit();
    game.reset();
    report_.Line({{"event", "quit"}});
    return 0;
  }

  void InstallHooks() {
    Storage::SetKillPointHook([this](std::string_view point, const fs::path& file) { OnKillPoint(point, file); });
    if (!o_.fault.empty()) {
      WriteStep failing = WriteStep::CreateTemp;
      if (o_.fault == "write") failing = WriteStep::WriteTemp;
      if (o_.fault == "flush") failing = WriteStep::Flush;
      if (o_.fault == "rename") failing = WriteStep::Rename;
      Storage::SetFaultHook([failing](WriteStep step, const fs::path&) { return step == failing; });
    }
    if (o_.fullFrom > 0) {
      Storage::SetFaultErrno(ENOSPC);
      Storage::SetFaultHook([this](WriteStep step, const fs::path& target) {
        if (step == WriteStep::CreateTemp) ++writes_;
        const bool full = step == WriteStep::WriteTemp && writes_ >= o_.fullFrom;
        if (full && !reportedFull_) {
          reportedFull_ = true;
          report_.Line({{"event", "disk-full"}, {"write", writes_}, {"file", target.filename().string()}});
        }
        return full;
      });
    }
  }

  static bool Watched(const std::string& name) {
    if (name == kJournal || name == kPrefs) return true;
    for (const std::string& save : kSaveFiles) {
      if (name == save) return true;
    }
    return false;
  }

  void OnKillPoint(std::string_view point, const fs::path& file) {
    const std::string name = file.filename().string();
    if (!Watched(name)) return;
    if (point == "after-temp-write" && name == kJournal) CommitStarts();
    if (point == o_.killPoint && ++hits_ == o_.killHit) Kill(point, name);
  }

  /// The first kill point of every commit: the journal is written, nothing else yet.
  void CommitStarts() {
    const std::vector<std::optional<std::string>> now = StoresInMemory();
    for (std::size_t i = 0; i < kSaveFiles.size(); ++i) {
      // The previous commit ended whole (the process lived on), so the files must hold it.
      const std::optional<std::string> disk = ReadFileText(fs::path(o_.dataDir) / kSaveFiles[i]);
      if (disk != lastCommitted_[i]) {
        report_.Line({{"event", "disk-differs"}, {"file", kSaveFiles[i]}, {"commit", commits_}});
      }
      Witness(fs::path("old") / kSaveFiles[i], lastCommitted_[i]);
      Witness(fs::path("new") / kSaveFiles[i], now[i]);
      lastCommitted_[i] = now[i];
    }
    ++commits_;
  }

  void Loaded() {
    const std::vector<std::optional<std::string>> now = StoresInMemory();
    // A journal the start could not put in place (a full disk) is the save: its set is what
    // this run started from, whatever the files hold.
    std::error_code ec;
    const bool pending = fs::exists(fs::path(o_.dataDir) / kJournal, ec);
    for (std::size_t i = 0; i < kSaveFiles.size(); ++i) {
      const std::optional<std::string> disk =
          pending ? now[i] : ReadFileText(fs::path(o_.dataDir) / kSaveFiles[i]);
      Witness(fs::path("loaded") / kSaveFiles[i], now[i]);
      // Until the first commit of this run the files are what the start found.
      lastCommitted_[i] = disk;
      Witness(fs::path("old") / kSaveFiles[i], disk);
      Witness(fs::path("new") / kSaveFiles[i], disk);
    }
    report_.Line({{"event", "loaded"},
                  {"coins", Coins()},
                  {"open_levels", OpenLevels()},
                  {"preferences", PreferenceStore::Count()},
                  {"game_manager", GlobalGameManager::instance.get() != nullptr},
                  {"journal_pending", pending},
                  {"temporaries", Temporaries()}});
  }

  /// Temporary files of atomic writes in the data folder.
  int Temporaries() const {
    int count = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(o_.dataDir, ec)) {
      if (Storage::IsTemporaryName(entry.path().filename().string())) ++count;
    }
    return count;
  }

  /// Writes (or, for nothing, removes) the witness `name`; nothing without a witness folder.
  void Witness(const fs::path& name, const std::optional<std::string>& content) const {
    if (!o_.witnessDir.empty()) PutWitness(fs::path(o_.witnessDir) / name, content);
  }

  [[noreturn]] void Kill(std::string_view point, const std::string& file) {
    if (o_.loseJournal) {
      std::error_code ignored;
      fs::remove(fs::path(o_.dataDir) / kJournal, ignored);
    }
    report_.Line({{"event", "kill"}, {"point", point}, {"file", file}, {"hit", o_.killHit}, {"commit", commits_}});
    std::raise(SIGKILL);
    std::abort();
  }

  Options o_;
  Report report_;
  int logged_ = 0;
  std::int64_t hits_ = 0;
  std::int64_t writes_ = 0;
  bool reportedFull_ = false;
  int commits_ = 0;
  std::vector<std::optional<std::string>> lastCommitted_ = std::vector<std::optional<std::string>>(kSaveFiles.size());
};

}  // namespace
}  // namespace fieldops::proof

int main(int argc, char** argv) {
  fieldops::proof::Options options = fieldops::proof::Parse(argc, argv);
  fieldops::proof::Driver driver(std::move(options));
  return driver.Run();
}
