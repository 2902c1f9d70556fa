// A full disk: the real game (the crash driver) plays and saves while the disk fills up at one
// write of a save and stays full; the next start, on the still full disk, fails at each write of
// completing the interrupted save in turn; then space returns. Every start must load one whole
// set, the three save files and the preferences together, from before the save that met the
// full disk or from after it, the same set on the full disk and once space is back; and once the
// journal is applied the files on disk are that set. Tried by storage fault injection ("no space
// left on device" from the Nth write on) and once on a real small file system (a tmpfs mounted
// with a size; skipped where mounting is not allowed).

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "proof/proof_support.h"

namespace fieldops::proof {
namespace {

// Writes of a save: the journal, the three files and the preferences; of its completion at the
// next start: the four files.
constexpr int kWritesPerSave = 5;
constexpr int kWritesPerCompletion = 4;

class FullDisk : public ::testing::Test {
 protected:
  ProcessResult Driver(const fs::path& data, const std::string& witness, std::vector<std::string> args) {
    std::vector<std::string> all = {"--data-dir", data.string(), "--witness", witness, "--report", witness + ".jsonl"};
    all.insert(all.end(), args.begin(), args.end());
    return RunProgram(scratch_.path(), CRASH_DRIVER, all);
  }

  /// A save the game made, to start every case from.
  void MakeBase(const fs::path& base) {
    const ProcessResult made = Driver(base, (scratch_ / "w-base").string(), {"--frames", "900", "--save-on-change"});
    ASSERT_EQ(made.exitCode, 0) << made.Describe();
  }

  /// Starts on the folder as it stands (the disk still full from its first write when `full`)
  /// and judges the set loaded against the interrupted save's witnesses.
  Witnesses JudgeStart(const fs::path& data, const Witnesses& interrupted, const std::string& tag,
                       std::vector<std::string> extra) {
    const std::string witness = (scratch_ / ("w-" + tag)).string();
    std::vector<std::string> args = {"--frames", "600", "--stop-at-menu", "0"};
    args.insert(args.end(), extra.begin(), extra.end());
    const ProcessResult start = Driver(data, witness, args);
    EXPECT_EQ(start.exitCode, 0) << tag << ": " << start.Describe();
    const Witnesses w = Witnesses::Read(witness);
    const std::vector<nlohmann::json> report = ReadReport(witness + ".jsonl");
    EXPECT_TRUE(FindEvent(report, "menu").is_object()) << tag << ": the start did not reach the main menu";
    EXPECT_NE(LoadedSet(w, interrupted), "mixed")
        << tag << ": loaded level " << Short(w.loaded[0]) << ", profile " << Short(w.loaded[1]) << ", weapons "
        << Short(w.loaded[2]) << ", preferences " << Short(w.loaded[3]) << "; before/after the save: level "
        << Short(interrupted.old[0]) << "/" << Short(interrupted.now[0]) << ", profile " << Short(interrupted.old[1])
        << "/" << Short(interrupted.now[1]);
    return w;
  }

  /// The whole road for one folder that a full disk interrupted: starts on the full disk
  /// failing at each write of the completion, then a start with space back, which must load the
  /// same set and leave exactly it on disk, journal gone. Returns "before" or "after".
  std::string JudgeRecovery(const fs::path& data, const Witnesses& interrupted, const std::string& tag,
                            const std::function<void()>& spaceReturns) {
    std::string found;
    Witnesses onFullDisk;
    const bool journal = fs::exists(data / kJournalFile);
    // Each write of completing the save fails in turn (with nothing left to complete, one start).
    for (int k = 1; k <= (journal ? kWritesPerCompletion : 1); ++k) {
      const fs::path copy = scratch_ / ("full-" + tag);
      fs::remove_all(copy);
      fs::copy(data, copy, fs::copy_options::recursive);
      onFullDisk = JudgeStart(copy, interrupted, tag + " full from write " + std::to_string(k),
                              {"--full-from", std::to_string(k)});
      const std::string set = LoadedSet(onFullDisk, interrupted);
      if (found.empty()) found = set;
      EXPECT_EQ(set, found) << tag << ": starts on the full disk loaded different sets";
      if (::testing::Test::HasFailure()) return found;
    }
    // The last start on the full disk is the one whose folder space comes back to; the journal
    // it could not apply must still be there.
    const fs::path last = scratch_ / ("full-" + tag);
    EXPECT_EQ(fs::exists(last / kJournalFile), journal) << tag;
    fs::remove_all(data);
    fs::copy(last, data, fs::copy_options::recursive);
    if (spaceReturns) spaceReturns();
    const Witnesses back = JudgeStart(data, interrupted, tag + " space back", {});
    EXPECT_EQ(back.loaded, onFullDisk.loaded) << tag << ": space back, the start loaded another set";
    EXPECT_FALSE(fs::exists(data / kJournalFile)) << tag << ": the journal was not applied";
    for (std::size_t i = 0; i < kSaveSet.size(); ++i) {
      EXPECT_EQ(ReadIfPresent(data / kSaveSet[i]), back.loaded[i]) << tag << ": " << kSaveSet[i] << " on disk";
    }
    return found;
  }

  Scratch scratch_{"full"};
};

TEST_F(FullDisk, EveryWriteOfASaveAndOfItsCompletionFailingLeavesOneWholeSet) {
  const fs::path base = scratch_ / "base";
  MakeBase(base);
  int before = 0;
  int after = 0;
  int journalsKept = 0;
  // Every write of the first two saves of a run meets the full disk in turn.
  for (int n = 1; n <= 2 * kWritesPerSave; ++n) {
    const std::string tag = "full from write " + std::to_string(n);
    SCOPED_TRACE(tag);
    const fs::path data = scratch_ / "data";
    fs::remove_all(data);
    fs::copy(base, data, fs::copy_options::recursive);
    const std::string witness = (scratch_ / "w-run").string();
    const ProcessResult run =
        Driver(data, witness, {"--seed", "5", "--frames", "1500", "--save-on-change", "--full-from", std::to_string(n)});
    ASSERT_EQ(run.exitCode, 0) << "the game did not play on: " << run.Describe();
    ASSERT_TRUE(FindEvent(ReadReport(witness + ".jsonl"), "disk-full").is_object()) << "the disk never filled";
    const Witnesses interrupted = Witnesses::Read(witness);
    for (const std::string& name : kSaveFiles) {
      if (const auto bytes = ReadIfPresent(data / name)) {
        EXPECT_NO_THROW(DecodeAll(*bytes)) << name;
      }
    }
    if (fs::exists(data / kJournalFile)) ++journalsKept;
    const std::string set = JudgeRecovery(data, interrupted, "write " + std::to_string(n), {});
    (set == "before" ? before : after) += 1;
    if (HasFailure()) break;
  }
  std::cout << "full disk at each of " << 2 * kWritesPerSave << " writes: " << before << " kept the save before, "
            << after << " the save after; " << journalsKept << " left a journal that the next start could not "
            << "apply on the full disk (" << kWritesPerCompletion << " writes each failed in turn) and applied once space "
            << "was back\n";
  EXPECT_GT(before, 0);
  EXPECT_GT(after, 0);
  EXPECT_GT(journalsKept, 0);
}

/// A tmpfs of a given size mounted on a folder; unmounted when it goes.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const fs::path& at) : at_(at) {
    fs::create_directories(at_);
    if (::mount("tmpfs", at_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=512k,mode=0755") != 0) {
      error_ = std::strerror(errno);
    } else {
      mounted_ = true;
    }
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& error() const { return error_; }

  /// Fills the file system up to `freePages` pages of 4 KiB with one filler file.
  void Fill(int freePages) {
    const fs::path filler = at_ / "filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    const std::string page(4096, 'f');
    off_t size = 0;
    while (::write(fd, page.data(), page.size()) == static_cast<ssize_t>(page.size())) size += 4096;
    ASSERT_EQ(::ftruncate(fd, size > freePages * 4096 ? size - freePages * 4096 : 0), 0);
    ::close(fd);
  }
  void Empty() { fs::remove(at_ / "filler"); }

 private:
  fs::path at_;
  bool mounted_ = false;
  std::string error_;
};

TEST_F(FullDisk, OnARealSmallFileSystemTheSaveStaysOneWholeSet) {
  const fs::path base = scratch_ / "base";
  MakeBase(base);
  SmallFileSystem disk(scratch_ / "mnt");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.error();
  int before = 0;
  int after = 0;
  // A save needs a few pages (the journal two, each file one): leave fewer and fewer of them.
  for (int freePages = 0; freePages <= 6; ++freePages) {
    const std::string tag = std::to_string(freePages) + " pages free";
    SCOPED_TRACE(tag);
    const fs::path data = scratch_ / "mnt" / "data";
    fs::remove_all(data);
    disk.Empty();
    fs::copy(base, data, fs::copy_options::recursive);
    disk.Fill(freePages);
    const std::string witness = (scratch_ / "w-run").string();
    const ProcessResult run = Driver(data, witness, {"--seed", "5", "--frames", "1500", "--save-on-change"});
    ASSERT_EQ(run.exitCode, 0) << "the game did not play on: " << run.Describe();
    const Witnesses interrupted = Witnesses::Read(witness);
    // The start on the still full disk, then with the filler gone.
    const Witnesses onFull = JudgeStart(data, interrupted, tag + ", still full", {});
    const std::string set = LoadedSet(onFull, interrupted);
    disk.Empty();
    const Witnesses back = JudgeStart(data, interrupted, tag + ", space back", {});
    EXPECT_EQ(back.loaded, onFull.loaded) << "space back, the start loaded another set";
    EXPECT_FALSE(fs::exists(data / kJournalFile));
    (set == "before" ? before : after) += 1;
    if (HasFailure()) break;
  }
  std::cout << "tmpfs of 512 KiB filled to 0-6 free pages: " << before << " kept the save before, " << after
            << " the save after\n";
}

}  // namespace
}  // namespace fieldops::proof
