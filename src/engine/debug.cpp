/*
 * Delivers log lines to standard error and to registered sinks, all held in one shared state. A
 * counter tracks writes in progress: while it is above zero, removals only mark an entry and
 * additions wait in a second list, and the outermost write applies both. LogCapture builds on this
 * by registering a sink that stores lines until its destructor removes it.
 */
#include "engine/debug.h"

#include <cstdio>
#include <string>
#include <utility>

namespace fieldops {
namespace {

struct SinkEntry {
  Debug::SinkId id;
  Debug::Sink sink;
  bool removed = false;
};

struct LogState {
  std::vector<SinkEntry> sinks;
  Debug::SinkId nextId = 1;
  bool console = true;
  // A count rather than a flag, since a sink may itself log: when a nested write ends, the count
  // drops from 2 to 1 and the outer loop is still walking the list.
  int writing = 0;  // sinks removed while writing are erased afterwards
  std::vector<SinkEntry> added;  // sinks added while writing join afterwards
};

LogState& State() {
  // Built on first use, so logging from another file's static initialisation finds it ready.
  static LogState state;
  return state;
}

const char* Prefix(LogType type) {
  switch (type) {
    case LogType::Warning: return "warning: ";
    case LogType::Error: return "error: ";
    case LogType::Exception: return "exception: ";
    case LogType::Log: break;
  }
  return "";
}

}  // namespace

void Debug::LogException(std::string_view context, std::string_view what) {
  std::string line;
  line.reserve(context.size() + what.size() + 2);
  line.append(context).append(": ").append(what);
  Write(LogType::Exception, line);
}

void Debug::Write(LogType type, std::string_view message) {
  LogState& s = State();
  if (s.console) {
    // A string_view need not end in a null character, so its length is passed explicitly.
    std::fprintf(stderr, "%s%.*s\n", Prefix(type), static_cast<int>(message.size()), message.data());
  }
  // A sink may add or remove sinks while it runs. Neither touches the list being walked: a
  // removed sink is only marked, an added one waits, so no running function is moved or freed.
  ++s.writing;
  const std::size_t n = s.sinks.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The mark is read again for each entry, so a sink removed by an earlier one misses this very
    // line. Empty functions are skipped because calling one would throw.
    if (!s.sinks[i].removed && s.sinks[i].sink) s.sinks[i].sink(type, message);
  }
  if (--s.writing == 0) {
    std::erase_if(s.sinks, [](const SinkEntry& e) { return e.removed; });
    // Waiting sinks go at the end, which keeps the order of adding. They first receive the next
    // line written.
    for (SinkEntry& e : s.added) s.sinks.push_back(std::move(e));
    s.added.clear();
  }
}

Debug::SinkId Debug::AddSink(Sink sink) {
  LogState& s = State();
  // Ids count up from 1, so the initial 0 in LogCapture matches no sink.
  SinkId id = s.nextId++;
  (s.writing > 0 ? s.added : s.sinks).push_back({id, std::move(sink), false});
  return id;
}

void Debug::RemoveSink(SinkId id) {
  LogState& s = State();
  for (auto it = s.sinks.begin(); it != s.sinks.end(); ++it) {
    if (it->id == id) {
      if (s.writing > 0) {
        it->removed = true;
      } else {
        s.sinks.erase(it);
      }
      return;
    }
  }
  // Reached when the id is not in the main list. A waiting sink has not run yet, so it can be
  // erased at once, even during a write.
  std::erase_if(s.added, [id](const SinkEntry& e) { return e.id == id; });
}

void Debug::SetConsoleOutput(bool on) { State().console = on; }
bool Debug::consoleOutput() { return State().console; }

LogCapture::LogCapture() : previousConsole_(Debug::consoleOutput()) {
  Debug::SetConsoleOutput(false);
  // The sink holds this object's address, which is why a capture cannot be copied. The message is
  // copied because the view may not outlive the call.
  sink_ = Debug::AddSink([this](LogType type, std::string_view message) {
    entries_.push_back({type, std::string(message)});
  });
}

LogCapture::~LogCapture() {
  Debug::RemoveSink(sink_);
  // Nested captures must end in reverse order of creation for the console setting to return to its
  // first value.
  Debug::SetConsoleOutput(previousConsole_);
}

bool LogCapture::Contains(std::string_view text) const {
  for (const LogEntry& e : entries_) {
    // An empty text matches any line, so the result is then false only when nothing was captured.
    if (e.message.find(text) != std::string::npos) return true;
  }
  return false;
}

bool LogCapture::Contains(LogType type, std::string_view text) const {
  for (const LogEntry& e : entries_) {
    if (e.type == type && e.message.find(text) != std::string::npos) return true;
  }
  return false;
}

int LogCapture::Count(LogType type) const {
  int n = 0;
  for (const LogEntry& e : entries_) n += e.type == type ? 1 : 0;
  return n;
}

}  // namespace fieldops
