// The functions the page's worker (web/js/game_worker.js) and the node tests call. Strings go
// in as UTF-8 and come back as pointers that stay valid until the next call of the same
// function. Nothing throws across this boundary: a failure comes back as text.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>

#include "app/host/game_host.h"
#include "core/global_game_manager.h"
#include "core/save_file.h"
#include "engine/debug.h"
#include "engine/storage/storage.h"
#include "web/save_set_check.h"
#include "web/web_autoplay.h"
#include "web/web_host.h"

namespace {

std::unique_ptr<fieldops::WebHost> host;
std::string startError;
std::string next;
std::string checkResult;
std::string names;
std::string autoplay;

}  // namespace

extern "C" {

/// Starts the game on the data folder (which the worker has filled from the browser's storage).
/// 0 when it runs; otherwise fo_start_error says why.
EMSCRIPTEN_KEEPALIVE int fo_start(const char* dataDir, std::uint32_t seed, int ads) {
  if (host != nullptr) return 0;
  try {
    fieldops::HostOptions options;
    options.dataDir = dataDir;
    options.seed = seed;
    options.ads = ads != 0;
    // A player's daily rewards follow the device's calendar.
    options.simulatedRewardClock = false;
    fieldops::Debug::SetConsoleOutput(false);
    host = std::make_unique<fieldops::WebHost>(options);
    return 0;
  } catch (const std::exception& failure) {
    startError = failure.what();
    return 1;
  }
}

EMSCRIPTEN_KEEPALIVE const char* fo_start_error() { return startError.c_str(); }

EMSCRIPTEN_KEEPALIVE void fo_receive(const char* text) {
  if (host != nullptr) host->Receive(text);
}

EMSCRIPTEN_KEEPALIVE void fo_tick(double seconds) {
  if (host != nullptr) host->Tick(seconds);
}

/// The next message for the page, or null.
EMSCRIPTEN_KEEPALIVE const char* fo_next() {
  if (host == nullptr || !host->Next(next)) return nullptr;
  return next.c_str();
}

/// Whole saves the game has finished since it started; the worker copies the set after each.
EMSCRIPTEN_KEEPALIVE double fo_saves() { return static_cast<double>(fieldops::Storage::completedSaveCount()); }

/// Whether the latest save failed (its files are then not a set to copy).
EMSCRIPTEN_KEEPALIVE int fo_last_save_failed() { return fieldops::Storage::lastSaveFailed() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void fo_save() {
  if (host != nullptr) host->Save();
}

EMSCRIPTEN_KEEPALIVE void fo_quit() {
  if (host != nullptr) host->Quit();
}

/// The names of the files that make up a save set, one a line.
EMSCRIPTEN_KEEPALIVE const char* fo_save_names() {
  names.clear();
  for (const auto& file : fieldops::GlobalGameManager::JournalFiles()) names.append(file.name).append("\n");
  return names.c_str();
}

/// The journal's name: a set imported whole replaces any journal the old set left.
EMSCRIPTEN_KEEPALIVE const char* fo_journal_name() { return fieldops::SaveFile::kJournalName.data(); }

/// Whether `bytes` are a valid file `name` of a save set: "" when they are, else why not.
EMSCRIPTEN_KEEPALIVE const char* fo_check_save_file(const char* name, const std::uint8_t* bytes, int size) {
  checkResult = fieldops::CheckSaveSetFile(name, std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(size > 0 ? size : 0)));
  return checkResult.c_str();
}

/// `fieldops autoplay --missions N --seed S` on the data folder: the mission log's lines.
EMSCRIPTEN_KEEPALIVE const char* fo_autoplay(const char* dataDir, std::uint32_t seed, int missions, int ads) {
  autoplay = fieldops::WebAutoplay(dataDir, seed, missions, ads != 0);
  return autoplay.c_str();
}

/// Milliseconds of the machine's time one simulated mission second takes with `enemies`
/// enemies fighting, over `seconds` seconds measured.
EMSCRIPTEN_KEEPALIVE double fo_mission_second_ms(int enemies, int seconds) {
  return fieldops::MissionSecondMilliseconds(enemies, seconds);
}

}  // extern "C"
