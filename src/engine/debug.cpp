#include "engine/debug.h"

#include <cstdio>
#include <string>
#include <utility>

namespace fieldops {
namespace {

struct SinkEntry {
  Debug::SinkId id;
  Debug::Sink sink;
};

struct LogState {
  std::vector<SinkEntry> sinks;
  Debug::SinkId nextId = 1;
  bool console = true;
};

LogState& State() {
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
    std::fprintf(stderr, "%s%.*s\n", Prefix(type), static_cast<int>(message.size()), message.data());
  }
  // Index loop: a sink may add or remove sinks while it runs.
  for (std::size_t i = 0; i < s.sinks.size(); ++i) {
    Sink sink = s.sinks[i].sink;
    if (sink) sink(type, message);
  }
}

Debug::SinkId Debug::AddSink(Sink sink) {
  LogState& s = State();
  SinkId id = s.nextId++;
  s.sinks.push_back({id, std::move(sink)});
  return id;
}

void Debug::RemoveSink(SinkId id) {
  auto& sinks = State().sinks;
  for (auto it = sinks.begin(); it != sinks.end(); ++it) {
    if (it->id == id) {
      sinks.erase(it);
      return;
    }
  }
}

void Debug::SetConsoleOutput(bool on) { State().console = on; }
bool Debug::consoleOutput() { return State().console; }

LogCapture::LogCapture() : previousConsole_(Debug::consoleOutput()) {
  Debug::SetConsoleOutput(false);
  sink_ = Debug::AddSink([this](LogType type, std::string_view message) {
    entries_.push_back({type, std::string(message)});
  });
}

LogCapture::~LogCapture() {
  Debug::RemoveSink(sink_);
  Debug::SetConsoleOutput(previousConsole_);
}

bool LogCapture::Contains(std::string_view text) const {
  for (const LogEntry& e : entries_) {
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
