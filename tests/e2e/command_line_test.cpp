// The command line's conventions, as a person or a script meets them: usage errors exit 2 with
// one line naming the fix, help and the version exit 0, `-` is standard input or output, and a
// piped session reports failed commands in its exit status.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e_support.h"

namespace fieldops::e2e {
namespace {

// Newlines are counted, not pieces of text, so a last line without one is left out: "a\nb" counts
// as 1. A message that lacks its final newline therefore fails a check for one line.
std::size_t Lines(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) n += c == '\n' ? 1 : 0;
  return n;
}

// The folder is fixed when the test is compiled. The tests below rely on each save file here
// having its expected JSON beside it, under the same name with ".json" added.
fs::path Fixtures() { return fs::path(FIELDOPS_SHARED_DIR) / "fixtures" / "save-files"; }

TEST(CommandLine, UsageErrorsExitTwoWithOneLineAndAHint) {
  TempFolder folder("usage");
  // The text in says may stand anywhere in the error line, so a case can give only the part that
  // matters. The hint is written with its quotes, and the test adds the surrounding "(see ...)".
  struct Case {
    std::vector<std::string> args;
    std::string says;
    std::string hint;
  };
  // The hint follows the deepest command that was recognised: "save decod" points to the help of
  // save, while "plya" can only point to the top-level help. A suggestion is expected for near
  // misses; for "frobnicate" only the unknown name is checked.
  const Case cases[] = {
      {{}, "a command is required: play, autoplay, save", "'fieldops --help'"},
      {{"plya"}, "unknown command 'plya'; did you mean 'play'?", "'fieldops --help'"},
      {{"autoplya", "--missions", "1"}, "did you mean 'autoplay'?", "'fieldops --help'"},
      {{"frobnicate"}, "unknown command 'frobnicate'", "'fieldops --help'"},
      {{"save", "decod", "x"}, "save: unknown command 'decod'; did you mean 'decode'?", "'fieldops save --help'"},
      {{"save"}, "save: a command is required: decode, encode or show", "'fieldops save --help'"},
      {{"--frobnicate"}, "unknown option '--frobnicate'", "'fieldops --help'"},
      {{"play", "--sed", "4"}, "play: unknown option '--sed'; did you mean '--seed'?", "'fieldops play --help'"},
      {{"play", "--seed", "abc"}, "play: --seed: 'abc' is not a valid value", "'fieldops play --help'"},
      {{"autoplay", "--missions", "0"}, "autoplay: --missions:", "'fieldops autoplay --help'"},
      {{"autoplay", "--content-dir", "/no/such/folder"}, "--content-dir", "'fieldops autoplay --help'"},
      {{"save", "decode"}, "save decode: FILE is required", "'fieldops save decode --help'"},
      {{"save", "decode", "a", "b"}, "save decode: unexpected argument 'b'", "'fieldops save decode --help'"},
      {{"help", "nothing"}, "unknown command 'nothing'", "'fieldops --help'"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    // The trace adds the command line to each failure in this pass, as the checks themselves look
    // the same for all cases.
    SCOPED_TRACE(line);
    const ProcessResult run = RunFieldops(c.args, folder.path());
    EXPECT_EQ(run.exitCode, 2) << run.Describe();
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(run.err.rfind("fieldops: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("(see " + c.hint + ")"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(FIELDOPS_EXE), std::string::npos) << "the program's path: " << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

// A port another program holds: the error names the way out, not only the system's words.
TEST(CommandLine, APortInUseNamesPortNAndPortZero) {
  TempFolder folder("port-in-use");
  // The address leaves the port at zero, so the system picks a free one at bind and getsockname
  // reads it back. A fixed number could already be taken on the machine that runs the test.
  const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(holder, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(holder, 1), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(::getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string port = std::to_string(ntohs(address.sin_port));
  // The socket stays open until the command has ended; closing it earlier would free the port and
  // let the server start.
  const ProcessResult run =
      RunFieldops({"serve", "--port", port, "--data-dir", (folder.path() / "data").string()}, folder.path());
  ::close(holder);
  // The command line itself is valid and the failure comes from the system, so the status is 1 and
  // not the 2 of a usage error.
  EXPECT_EQ(run.exitCode, 1) << run.Describe();
  EXPECT_EQ(Lines(run.err), 1u) << run.err;
  EXPECT_NE(run.err.find("another program uses port " + port), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("--port N"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("--port 0"), std::string::npos) << run.err;
  EXPECT_TRUE(run.out.empty()) << run.out;
}

TEST(CommandLine, HelpAndVersionExitZeroOnStandardOutput) {
  TempFolder folder("help");
  const ProcessResult version = RunFieldops({"--version"}, folder.path());
  EXPECT_EQ(version.exitCode, 0);
  // The three literals join into one string at compile time. The comparison stops at "(commit "
  // because what follows changes with each build.
  EXPECT_EQ(version.out.rfind("fieldops " FIELDOPS_VERSION " (commit ", 0), 0u) << version.out;

  const ProcessResult top = RunFieldops({"--help"}, folder.path());
  EXPECT_EQ(top.exitCode, 0);
  EXPECT_NE(top.out.find("Usage: fieldops [OPTIONS] COMMAND"), std::string::npos) << top.out;
  EXPECT_EQ(top.out.find(FIELDOPS_EXE), std::string::npos) << top.out;

  for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{{"play"}, {"save", "decode"}}) {
    // Both spellings are built from the same words, "save decode --help" and "help save decode",
    // and must print identical text.
    std::vector<std::string> viaFlag = command;
    viaFlag.push_back("--help");
    std::vector<std::string> viaHelp = {"help"};
    viaHelp.insert(viaHelp.end(), command.begin(), command.end());
    const ProcessResult flag = RunFieldops(viaFlag, folder.path());
    const ProcessResult help = RunFieldops(viaHelp, folder.path());
    EXPECT_EQ(flag.exitCode, 0);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out, flag.out);
    // Only the first word of the command is checked, so "save decode" passes with any usage line
    // that begins with "fieldops save".
    EXPECT_NE(flag.out.find("Usage: fieldops " + command.front()), std::string::npos) << flag.out;
  }
  const ProcessResult all = RunFieldops({"--help-all"}, folder.path());
  EXPECT_EQ(all.exitCode, 0);
  for (const char* usage : {"fieldops play", "fieldops autoplay", "fieldops save decode", "fieldops save encode",
                            "fieldops save show"}) {
    EXPECT_NE(all.out.find(std::string("Usage: ") + usage), std::string::npos) << usage;
  }
}

TEST(CommandLine, DashIsStandardInputAndOutputForDecodeAndEncode) {
  TempFolder folder("dash");
  const std::string save = ReadText(Fixtures() / "WeaponDetailsFile.file");
  // The last argument supplies the process's standard input, which here is the binary save itself.
  const ProcessResult decoded = RunFieldops({"save", "decode", "-"}, folder.path(), &save);
  ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
  const ProcessResult fromFile =
      RunFieldops({"save", "decode", (Fixtures() / "WeaponDetailsFile.file").string()}, folder.path());
  EXPECT_EQ(decoded.out, fromFile.out);

  // The JSON just decoded is fed straight back, so the two commands together must reproduce the
  // original file exactly.
  const ProcessResult encoded = RunFieldops({"save", "encode", "-", "-"}, folder.path(), &decoded.out);
  ASSERT_EQ(encoded.exitCode, 0) << encoded.err;
  EXPECT_EQ(encoded.out, save) << "byte for byte";
  // A file with this name would mean that the dash had been taken for an output path.
  EXPECT_FALSE(fs::exists(folder.path() / "-"));

  const std::string noise = "not a save";
  const ProcessResult bad = RunFieldops({"save", "decode", "-"}, folder.path(), &noise);
  EXPECT_EQ(bad.exitCode, 1);
  // With no file name to report, the error names standard input as its source. The status is 1
  // because the arguments were fine and only the data was bad.
  EXPECT_EQ(bad.err.rfind("fieldops: standard input: ", 0), 0u) << bad.err;
}

TEST(CommandLine, ShowNamesTheProfilesValuesWhileDecodeKeepsTheFixturesJson) {
  TempFolder folder("show");
  for (const char* name : {"GlobalDataFile.file", "LevelDetailsFile.file", "WeaponDetailsFile.file"}) {
    // The command is given a folder and not single files, so the fixtures are copied under the
    // names it looks for, which also keeps the originals out of its reach.
    fs::copy_file(Fixtures() / name, folder.path() / name);
  }
  const ProcessResult shown = RunFieldops({"save", "show", "--data-dir", folder.str()}, folder.path());
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  const auto show = nlohmann::json::parse(shown.out);
  const auto fixture = nlohmann::json::parse(ReadText(Fixtures() / "GlobalDataFile.file.json"));
  const auto& profile = show.at("GlobalDataFile.file");
  // The fixture stores the profile as a plain list, so its meaning rests on position: 0 is the
  // settings, 1 the coins, 2 the grenades and 3 the selected section.
  EXPECT_EQ(profile.at("settings"), fixture["values"][0]);
  EXPECT_EQ(profile.at("coins"), fixture["values"][1]);
  EXPECT_EQ(profile.at("grenades"), fixture["values"][2]);
  EXPECT_EQ(profile.at("selectedSection"), fixture["values"][3]);
  EXPECT_EQ(show.at("LevelDetailsFile.file").at("levels"),
            nlohmann::json::parse(ReadText(Fixtures() / "LevelDetailsFile.file.json"))["values"][0]);
  EXPECT_EQ(show.at("WeaponDetailsFile.file").at("weapons"),
            nlohmann::json::parse(ReadText(Fixtures() / "WeaponDetailsFile.file.json"))["values"][0]);

  const ProcessResult decoded =
      RunFieldops({"save", "decode", (folder.path() / "GlobalDataFile.file").string()}, folder.path());
  ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
  auto document = nlohmann::json::parse(decoded.out);
  // The "lists" entry is left out of the comparison; all other keys must equal the fixture, with
  // none added or missing.
  document.erase("lists");
  EXPECT_EQ(document, fixture);
}

TEST(CommandLine, APipedPlayWithAFailedCommandExitsOneAfterSaving) {
  TempFolder folder("failed-command");
  // This script is the control: the same kind of session with no failing command must exit 0 and
  // leave standard error empty, so the status below can be put down to the bad button.
  const std::string clean = "press Yes\nwait 10\nquit\n";
  const ProcessResult ok = RunFieldops({"play", "--data-dir", (folder.path() / "ok").string()}, folder.path(), &clean);
  EXPECT_EQ(ok.exitCode, 0) << ok.Describe();
  EXPECT_TRUE(ok.err.empty()) << ok.err;

  // The failing press stands in the middle, so the commands after it show whether the session
  // carries on.
  const std::string failing = "press Yes\nwait 10\npress NoSuchButton\nwait 1\nquit\n";
  const fs::path data = folder.path() / "failed";
  const ProcessResult failed = RunFieldops({"play", "--data-dir", data.string()}, folder.path(), &failing);
  EXPECT_EQ(failed.exitCode, 1) << failed.Describe();
  // The comparison is exact, so the count must be 1 and nothing else may reach standard error.
  EXPECT_EQ(failed.err, "fieldops: 1 command of the script failed\n");
  // The commands after the failed one ran, and the session saved on the way out.
  EXPECT_NE(failed.out.find("quit (saved)"), std::string::npos) << failed.out;
  EXPECT_TRUE(fs::exists(data / "GlobalDataFile.file"));
  EXPECT_TRUE(fs::exists(data / "prefs.txt"));
}

}  // namespace
}  // namespace fieldops::e2e
