#pragma once
// The debug log. Game code writes diagnostics here and never to the player; tests and the terminal
// front end read them through sinks. Everything runs on the main thread, so no locking.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fieldops {

enum class LogType : std::uint8_t { Log, Warning, Error, Exception };

/// One line of the debug log.
struct LogEntry {
  LogType type = LogType::Log;
  std::string message;
};

class Debug {
 public:
  using Sink = std::function<void(LogType type, std::string_view message)>;
  using SinkId = int;

  static void Log(std::string_view message) { Write(LogType::Log, message); }
  static void LogWarning(std::string_view message) { Write(LogType::Warning, message); }
  static void LogError(std::string_view message) { Write(LogType::Error, message); }
  /// An exception caught by the engine: `context` names where it escaped ("WaveSpawner.Update").
  static void LogException(std::string_view context, std::string_view what);

  /// Sends every line to every sink, in the order the sinks were added.
  static void Write(LogType type, std::string_view message);

  /// Adds a sink; the returned id removes it again.
  static SinkId AddSink(Sink sink);
  static void RemoveSink(SinkId id);

  /// Whether lines are also printed to standard error (on by default; the terminal front end
  /// turns it off and shows the log its own way).
  static void SetConsoleOutput(bool on);
  static bool consoleOutput();
};

/// Collects every log line written while it lives; for tests and for showing a log panel.
/// Creating one also silences the console for its lifetime so test output stays readable.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& entries() const { return entries_; }
  /// Whether some line of the given type contains `text` (any type when type is omitted).
  bool Contains(std::string_view text) const;
  bool Contains(LogType type, std::string_view text) const;
  /// Number of lines of the given type.
  int Count(LogType type) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
  Debug::SinkId sink_ = 0;
  bool previousConsole_ = true;
};

}  // namespace fieldops
