#include "core/save_file.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "core/codec/codec_error.h"
#include "engine/debug.h"
#include "engine/storage/preference_store.h"
#include "engine/storage/storage.h"

namespace fieldops {

namespace {

// The journal: a fixed header, the entry count, then per entry the file name and the bytes,
// each after its length (little-endian 32-bit).
constexpr std::string_view kJournalMagic = "fieldops save journal 1\n";
// DecodeJournal refuses a larger count, so a set given to CommitAll must stay within this limit or
// its journal could not be replayed.
constexpr std::size_t kMaxJournalEntries = 16;

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  // The lowest byte goes first: 300 is written as 44, 1, 0, 0.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

bool GetU32(std::span<const std::uint8_t> in, std::size_t& pos, std::uint32_t& v) {
  // Needs pos <= in.size(), or the unsigned subtraction would wrap. On false neither `pos` nor `v`
  // has changed, so callers can report the offset where the field began.
  if (in.size() - pos < 4) return false;
  v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(in[pos + static_cast<std::size_t>(i)]) << (8 * i);
  pos += 4;
  return true;
}

}  // namespace

std::filesystem::path SaveFile::path() const { return Storage::PathOf(fileName_); }

SaveFile::LoadResult SaveFile::Load(const std::function<void(std::span<const std::uint8_t>)>& decode) {
  std::optional<std::vector<std::uint8_t>> bytes;
  try {
    // A read that throws is handled like damaged content: the file is set aside, so that a later
    // save does not replace it.
    bytes = Storage::ReadFile(path(), kMaxBytes);
  } catch (const std::exception& e) {
    SetAside(e.what());
    return LoadResult::Failed;
  }
  if (!bytes.has_value()) return LoadResult::Missing;
  // The decoder must leave its store unchanged when it throws, since nothing here restores it.
  // LevelDataAsset does so by swapping in its merged list as the last step.
  try {
    decode(*bytes);
  } catch (const CodecError& e) {
    // what() names the byte offset in the file: the decoder was handed the whole file.
    SetAside(e.what());
    return LoadResult::Failed;
  } catch (const std::exception& e) {
    SetAside(e.what());
    return LoadResult::Failed;
  }
  return LoadResult::Loaded;
}

void SaveFile::SetAside(std::string_view why) {
  std::string message = fileName_ + ": cannot load: " + std::string(why);
  try {
    const std::filesystem::path aside = Storage::SetAside(path(), why);
    message += "; set aside as " + aside.filename().string() + ", the store keeps its values";
  } catch (const std::exception& e) {
    // The damaged file is still in place: a save would overwrite it, so none happens this run.
    canSave_ = false;
    message += "; could not be set aside (" + std::string(e.what()) +
               "), so it is not saved over in this run";
  }
  Debug::LogError(message);
}

bool SaveFile::Save(std::span<const std::uint8_t> bytes) {
  // Saving over the damaged file would destroy the one copy of the player's data, so the refusal
  // lasts until Delete succeeds.
  if (!canSave_) {
    Debug::LogError(fileName_ + ": not saved, the damaged file in its place could not be set aside");
    return false;
  }
  try {
    // The write is atomic, so a failure leaves the previous file whole and the caller may try
    // again later.
    Storage::WriteFileAtomic(path(), bytes);
  } catch (const StorageError& e) {
    Debug::LogError(fileName_ + ": not saved, the previous file stays: " + std::string(e.what()));
    return false;
  }
  return true;
}

bool SaveFile::Delete() {
  try {
    Storage::DeleteFile(path());
    canSave_ = true;  // nothing left to protect
  } catch (const StorageError& e) {
    Debug::LogError(fileName_ + ": not deleted: " + std::string(e.what()));
    return false;
  }
  return true;
}

// The layout must match DecodeJournal field by field. One entry with a 6-byte name and 3 bytes of
// content takes 24 bytes of header text, 4 for the count, 4 + 6 for the name and 4 + 3 for the
// content, 45 in all.
std::vector<std::uint8_t> SaveFile::EncodeJournal(std::span<const Entry> entries) {
  std::vector<std::uint8_t> out(kJournalMagic.begin(), kJournalMagic.end());
  PutU32(out, static_cast<std::uint32_t>(entries.size()));
  for (const Entry& entry : entries) {
    const std::string& name = entry.file->fileName();
    PutU32(out, static_cast<std::uint32_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    PutU32(out, static_cast<std::uint32_t>(entry.bytes.size()));
    out.insert(out.end(), entry.bytes.begin(), entry.bytes.end());
  }
  return out;
}

std::vector<SaveFile::JournalEntry> SaveFile::DecodeJournal(std::span<const std::uint8_t> journal,
                                                            std::span<const std::string_view> fileNames,
                                                            std::string& error) {
  std::vector<JournalEntry> entries;
  // A failure returns an empty list, but so does a valid journal with no entries. Callers must
  // therefore test `error`, and must pass it in empty because success does not clear it.
  auto fail = [&](std::string what, std::size_t at) {
    error = std::move(what) + " at offset " + std::to_string(at);
    return std::vector<JournalEntry>{};
  };
  // The length is tested first so that the comparison cannot run past the end of a short file.
  if (journal.size() < kJournalMagic.size() ||
      !std::equal(kJournalMagic.begin(), kJournalMagic.end(), journal.begin())) {
    return fail("not a save journal", 0);
  }
  std::size_t pos = kJournalMagic.size();
  std::uint32_t count = 0;
  if (!GetU32(journal, pos, count)) return fail("entry count cut off", pos);
  // GetU32 has already moved past the count, so pos - 4 is where it starts.
  if (count > kMaxJournalEntries) return fail("too many entries (" + std::to_string(count) + ")", pos - 4);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t length = 0;
    const std::size_t nameAt = pos;
    // GetU32 runs first, so `pos` is already behind the length field when the rest is measured.
    // Comparing with the remaining size avoids the overflow that pos + length could have: a length
    // of 12 with 10 bytes left is refused before anything is copied.
    if (!GetU32(journal, pos, length) || length > journal.size() - pos) return fail("file name cut off", nameAt);
    std::string name(journal.begin() + static_cast<std::ptrdiff_t>(pos),
                     journal.begin() + static_cast<std::ptrdiff_t>(pos + length));
    pos += length;
    // Only the save files themselves may be written from a journal: never a path it names.
    if (std::find(fileNames.begin(), fileNames.end(), name) == fileNames.end()) {
      return fail("names no save file", nameAt);
    }
    // Two entries for one file would make the result depend on their order, so the whole journal
    // is refused.
    for (const JournalEntry& earlier : entries) {
      if (earlier.fileName == name) return fail("names " + name + " twice", nameAt);
    }
    const std::size_t bytesAt = pos;
    if (!GetU32(journal, pos, length) || length > journal.size() - pos) return fail("file bytes cut off", bytesAt);
    entries.push_back({std::move(name), std::vector<std::uint8_t>(journal.begin() + static_cast<std::ptrdiff_t>(pos),
                                                                  journal.begin() + static_cast<std::ptrdiff_t>(pos + length))});
    pos += length;
  }
  // The entries must fill the journal exactly; leftover bytes mean that the count or a length is
  // wrong, and then no entry is used.
  if (pos != journal.size()) return fail("trailing bytes", pos);
  return entries;
}

namespace {

// Copies the bytes, so the pending set does not depend on the caller's buffers after CommitAll
// returns.
std::vector<std::pair<std::filesystem::path, std::vector<std::uint8_t>>> AsPendingSet(
    std::span<const SaveFile::Entry> entries) {
  std::vector<std::pair<std::filesystem::path, std::vector<std::uint8_t>>> files;
  for (const SaveFile::Entry& entry : entries) {
    files.emplace_back(entry.file->path(), std::vector<std::uint8_t>(entry.bytes.begin(), entry.bytes.end()));
  }
  return files;
}

void Refuse(const std::string& message) {
  Storage::NoteFailedSave(message);
  Debug::LogError(message);
}

}  // namespace

bool SaveFile::CommitAll(std::span<const Entry> entries) {
  // A journal is the next start's truth: it never holds less than the whole set.
  for (const Entry& entry : entries) {
    if (!entry.file->canSave()) {
      Refuse(entry.file->fileName() + ": the damaged file in its place could not be set aside; nothing saved, "
             "the previous save stays");
      return false;
    }
  }
  if (entries.empty()) return true;

  const std::filesystem::path journal = Storage::PathOf(kJournalName);
  try {
    Storage::WriteFileAtomic(journal, EncodeJournal(entries));
  } catch (const StorageError& e) {
    Debug::LogError(std::string(kJournalName) + ": save failed before any file was written, the previous save stays: " +
                    e.what());
    return false;
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) Storage::KillPoint("between-files", entries[i - 1].file->path());
    try {
      // The journal on the device holds these bytes: the files need no flush of their own.
      Storage::WriteFileUnflushed(entries[i].file->path(), entries[i].bytes);
    } catch (const StorageError& e) {
      // The journal holds the whole new save: it is what this folder holds now, and the next
      // start completes it.
      Storage::SetPendingSet(AsPendingSet(entries));
      Debug::LogError(entries[i].file->fileName() + ": not saved (" + e.what() + "); " +
                      std::string(kJournalName) + " keeps the save for the next start");
      return false;
    }
  }
  Storage::ClearPendingSet();
  Storage::NoteSaveCompleted();
  // The files reach the device with one flush of their file system; only then may the journal,
  // the one copy known to be there until now, go. Should that flush fail, it stays, and the next
  // start writes the same set again.
  if (!Storage::SettleUnflushed()) {
    Debug::LogWarning(std::string(kJournalName) + ": kept, the files it holds could not be flushed");
    return true;
  }
  try {
    Storage::DeleteFile(journal);
  } catch (const StorageError& e) {
    // Harmless: the next start writes the same bytes again.
    Debug::LogWarning(std::string(kJournalName) + ": not deleted: " + e.what());
  }
  return true;
}

bool SaveFile::SettleCommits() {
  // A set the journal holds but the files do not: the journal is still the save.
  if (Storage::HasPendingSet()) return false;
  if (!Storage::SettleUnflushed()) {
    Debug::LogWarning(std::string(kJournalName) + ": kept, the files it holds could not be flushed");
    return false;
  }
  try {
    // Left behind, it would only write the same bytes again at the next start.
    Storage::DeleteFile(Storage::PathOf(kJournalName));
  } catch (const StorageError& e) {
    Debug::LogWarning(std::string(kJournalName) + ": not deleted: " + e.what());
  }
  return true;
}

bool SaveFile::RecoverInterruptedCommit(std::span<const JournalFile> files) {
  const std::filesystem::path journal = Storage::PathOf(kJournalName);
  std::optional<std::vector<std::uint8_t>> bytes;
  try {
    // A journal holds at most every save file once.
    bytes = Storage::ReadFile(journal, (kMaxBytes + 1024) * files.size() + 1024);
  } catch (const StorageError& e) {
    Debug::LogError(std::string(kJournalName) + ": cannot read the interrupted save: " + e.what());
    return false;
  }
  // No journal means that no commit was cut short, which counts as success.
  if (!bytes.has_value()) return true;

  std::vector<std::string_view> fileNames;
  for (const JournalFile& file : files) fileNames.push_back(file.name);
  std::string error;
  std::vector<JournalEntry> entries = DecodeJournal(*bytes, fileNames, error);
  // Every entry's content is checked before the first file is written, so one bad entry rejects
  // the set and the old files stay together. A decoding error from above arrives here with an
  // empty list and skips the loop.
  for (const JournalEntry& entry : entries) {
    if (!error.empty()) break;
    for (const JournalFile& file : files) {
      std::string why;
      if (file.name == entry.fileName && file.check && !file.check(entry.bytes, why)) {
        error = "its " + entry.fileName + " does not decode (" + why + ")";
      }
    }
  }
  if (!error.empty()) {
    // Not one of ours, or damaged after the fact: the save files stay as they are.
    std::string message = std::string(kJournalName) + ": ignored: " + error;
    try {
      message += "; set aside as " + Storage::SetAside(journal, error).filename().string();
    } catch (const std::exception& e) {
      message += "; could not be set aside: " + std::string(e.what());
    }
    Debug::LogError(message);
    return false;
  }
  // From here on the stores read the journal's set, whether or not it can be put in place.
  std::vector<std::pair<std::filesystem::path, std::vector<std::uint8_t>>> pending;
  for (const JournalEntry& entry : entries) pending.emplace_back(Storage::PathOf(entry.fileName), entry.bytes);
  // The set is made pending before the preferences are unloaded, so that values read before the
  // recovery do not outlive it and the next read can find the journal's set.
  Storage::SetPendingSet(std::move(pending));
  PreferenceStore::Unload();
  for (const JournalEntry& entry : entries) {
    try {
      Storage::WriteFileAtomic(Storage::PathOf(entry.fileName), entry.bytes);
    } catch (const StorageError& e) {
      Debug::LogError(std::string(kJournalName) + ": cannot complete the interrupted save of " + entry.fileName +
                      ": " + e.what() + "; the game goes on with the save it holds, which stays for the next start");
      // Leaves the pending set and the journal in place and does not try the remaining entries.
      // Files already written are simply written again with the same bytes at the next start.
      return false;
    }
  }
  // The files on disk now equal the pending set, so reads can go back to them. Clearing it any
  // earlier would expose a mix of old and new files.
  Storage::ClearPendingSet();
  try {
    Storage::DeleteFile(journal);
  } catch (const StorageError& e) {
    Debug::LogWarning(std::string(kJournalName) + ": not deleted: " + e.what());
  }
  Debug::Log(std::string(kJournalName) + ": completed a save that was cut short");
  return true;
}

// Drops an unfinished save both in memory and on disk. With the journal left behind, the next
// start would write its files back, even over saves that were deleted in the meantime.
void SaveFile::DeleteJournal() {
  Storage::ClearPendingSet();
  try {
    Storage::DeleteFile(Storage::PathOf(kJournalName));
  } catch (const StorageError& e) {
    Debug::LogError(std::string(kJournalName) + ": not deleted: " + e.what());
  }
}

}  // namespace fieldops
