/*
 * Keeps integer preferences in one process-wide map and turns it into text lines and back. Reads
 * and changes go through Loaded, which reads the file on first use and falls back to an empty map
 * when it is missing or damaged. Changes set a dirty flag; Save then runs the installed committer,
 * or without one WriteFile, which serialises the map and hands it to Storage. Unload drops the
 * map, so the next access reads the file again. Nothing here locks, so the store must not be used
 * from two threads at once.
 */
#include "engine/storage/preference_store.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/debug.h"
#include "engine/storage/storage.h"

namespace fieldops {
namespace {

// Keys are kept sorted so the file's bytes depend only on its contents.
struct Store {
  bool loaded = false;
  // False while a damaged file still sits under the store's name; WriteFile refuses then, until
  // Unload or a new load sets it back.
  bool canSave = true;
  bool dirty = false;  // changed since the last write or commit
  // std::less<> lets find and contains take a string_view without building a string.
  std::map<std::string, std::int32_t, std::less<>> values;
  // Unload leaves this in place, so it outlives the values.
  PreferenceStore::Committer committer;
};

Store& TheStore() {
  static Store store;
  return store;
}

// One line per key: the key with '\\', '=' and line breaks escaped, '=', the decimal value.
std::string Escape(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  for (char c : key) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '=': out += "\\e"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

// Undoes Escape: a\e1 becomes a=1. A backslash at the end or before an unknown letter gives false,
// with `out` holding what was decoded so far.
bool Unescape(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 'e': out += '='; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return false;
    }
  }
  return true;
}

// Empty text is valid and holds no keys. On failure `values` keeps the lines before the bad one,
// so the caller must discard it; badLine counts from 1.
bool Parse(std::string_view text, std::map<std::string, std::int32_t, std::less<>>& values,
           std::size_t& badLine) {
  std::size_t line = 0;
  std::string key;
  while (!text.empty()) {
    ++line;
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      badLine = line;  // every line, the last one too, ends with a line break
      return false;
    }
    const std::string_view row = text.substr(0, end);
    text.remove_prefix(end + 1);
    // The first '=' is the separator, since Escape leaves none in a key: "a=b" with value 5 is
    // stored as a\eb=5.
    const std::size_t eq = row.find('=');
    if (eq == std::string_view::npos || !Unescape(row.substr(0, eq), key)) {
      badLine = line;
      return false;
    }
    const std::string_view number = row.substr(eq + 1);
    std::int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The number must fill the rest of the row: 12x stops short of the end, and an empty or
    // out-of-range value fails too.
    if (ec != std::errc() || ptr != number.data() + number.size() || number.empty()) {
      badLine = line;
      return false;
    }
    // If a key is repeated, the last line wins.
    values.insert_or_assign(key, value);
  }
  return true;
}

void SetAsideUnreadable(Store& s, const std::filesystem::path& path, const std::string& why) {
  std::error_code ec;
  // symlink_status does not follow links, so a link to a missing target still counts as present.
  // With nothing under the name, there is nothing to protect and saving stays allowed.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    Debug::LogError("Preferences: " + why + "; starting with no preferences");
    return;
  }
  try {
    const auto aside = Storage::SetAside(path, why);
    Debug::LogError("Preferences: " + why + "; kept as '" + aside.string() + "', starting with no preferences");
  } catch (const StorageError& e) {
    // Still in place: a save would destroy it, so none is made over it in this run.
    s.canSave = false;
    Debug::LogError("Preferences: " + why + "; could not be set aside (" + e.what() +
                    "), starting with no preferences and not saving them in this run");
  }
}

Store& Loaded() {
  Store& s = TheStore();
  if (s.loaded) return s;
  // Set before reading, so a failed read is not tried again on each access; the store stays empty
  // until Unload.
  s.loaded = true;
  s.canSave = true;
  s.values.clear();
  const auto path = Storage::PathOf(PreferenceStore::kFileName);
  try {
    const auto bytes = Storage::ReadFile(path, PreferenceStore::kMaxFileBytes);
    // No file yet: an empty store that may be saved.
    if (!bytes) return s;
    std::size_t badLine = 0;
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!Parse(text, s.values, badLine)) {
      // Parse may have stored the lines before the bad one; a partial set must not be used or
      // saved.
      s.values.clear();
      SetAsideUnreadable(s, path, "'" + path.string() + "' cannot be read (line " + std::to_string(badLine) + ")");
    }
  } catch (const StorageError& e) {
    s.values.clear();
    SetAsideUnreadable(s, path, e.what());
  }
  return s;
}

}  // namespace

namespace detail {
void PreferenceFolderChanged() { PreferenceStore::Unload(); }
}  // namespace detail

// The default is returned but not stored, so HasKey stays false.
std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) {
  const Store& s = Loaded();
  const auto it = s.values.find(key);
  return it == s.values.end() ? defaultValue : it->second;
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
  Store& s = Loaded();
  // Set even when the value is unchanged; the next Save with a committer then commits anyway.
  s.dirty = true;
  const auto it = s.values.find(key);
  if (it != s.values.end()) {
    it->second = value;
  } else {
    s.values.emplace(std::string(key), value);
  }
}

bool PreferenceStore::HasKey(std::string_view key) { return Loaded().values.contains(key); }

void PreferenceStore::DeleteKey(std::string_view key) {
  Store& s = Loaded();
  const auto it = s.values.find(key);
  if (it != s.values.end()) s.values.erase(it);
  s.dirty = true;
}

// The file keeps its old values until the next successful save.
void PreferenceStore::DeleteAll() {
  Store& s = Loaded();
  s.values.clear();
  s.dirty = true;
}

void PreferenceStore::MarkCommitted() { TheStore().dirty = false; }

std::string PreferenceStore::Serialize() {
  const Store& s = Loaded();
  std::string text;
  for (const auto& [key, value] : s.values) {
    text += Escape(key);
    text += '=';
    text += std::to_string(value);
    text += '\n';
  }
  return text;
}

// Runs the parser that loading uses, into a scratch map, so the live values are untouched.
bool PreferenceStore::Check(std::span<const std::uint8_t> bytes, std::string& error) {
  if (bytes.size() > kMaxFileBytes) {
    error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    return false;
  }
  std::map<std::string, std::int32_t, std::less<>> values;
  std::size_t badLine = 0;
  if (!Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), values, badLine)) {
    error = "line " + std::to_string(badLine) + " is not a preference";
    return false;
  }
  return true;
}

bool PreferenceStore::CanSave() { return Loaded().canSave; }

void PreferenceStore::SetCommitter(Committer committer) { TheStore().committer = std::move(committer); }

bool PreferenceStore::Save() {
  // Reading the flag without loading is enough: each change loads the store first, so one that is
  // not loaded has nothing to save.
  if (TheStore().committer) {
    // Clean: the last commit holds these values already.
    if (!TheStore().dirty) return true;
    // A copy: the committer may replace itself (a game manager that ends).
    const Committer commit = TheStore().committer;
    // The flag is not cleared here. Unless the committer calls MarkCommitted, the next Save tries
    // again.
    return commit();
  }
  return WriteFile();
}

bool PreferenceStore::WriteFile() {
  const auto path = Storage::PathOf(kFileName);
  // CanSave loads the store if needed, so a damaged file is found and set aside before anything is
  // written over it.
  if (!CanSave()) {
    const std::string message = "Preferences: not saved, the damaged file in its place could not be set aside";
    Storage::NoteFailedSave(message);
    Debug::LogError(message);
    return false;
  }
  const std::string text = Serialize();
  Storage::KillPoint("inside-preference-write", path);
  try {
    Storage::WriteFileAtomic(path, text);
    // Cleared only after the write succeeded, so a failed one leaves the changes marked as
    // unsaved.
    TheStore().dirty = false;
    Storage::NoteSaveCompleted();
    return true;
  } catch (const StorageError& e) {
    // WriteFileAtomic has already recorded this failure, so it is only logged; the refusal above
    // never got that far and records itself.
    Debug::LogError(std::string("Preferences: ") + e.what());
    return false;
  }
}

void PreferenceStore::Unload() {
  Store& s = TheStore();
  s.loaded = false;
  s.canSave = true;
  s.dirty = false;
  s.values.clear();
}

int PreferenceStore::Count() { return static_cast<int>(Loaded().values.size()); }

}  // namespace fieldops
