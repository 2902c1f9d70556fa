/*
 * Turns each design event into one JSON line and hands it to a JsonLinesFile, counting the result
 * as written or failed. The line is built in a reused buffer.
 */
#include "kits/analytics/json_lines_analytics.h"

#include <chrono>

#include "engine/objects/game_object.h"
#include "engine/storage/storage.h"

namespace fieldops {

namespace {

double SystemSeconds() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration<double>(now).count();
}

}  // namespace

JsonLinesAnalytics& JsonLinesAnalytics::Install(std::filesystem::path file) {
  GameObject& go = GameObject::Create("Analytics");
  Object::DontDestroyOnLoad(&go);
  JsonLinesAnalytics& analytics = go.AddComponent<JsonLinesAnalytics>();
  // Holds whether or not Awake has run by now: a path set here replaces the default, and Awake
  // only fills in an empty one.
  if (!file.empty()) analytics.SetFilePath(std::move(file));
  return analytics;
}

void JsonLinesAnalytics::Awake() {
  AnalyticsService::Awake();
  if (file_.path().empty()) {
    file_.SetPath(Storage::PathOf(kFileName));
  }
}

void JsonLinesAnalytics::RecordDesignEvent(std::string_view eventName) {
  line_.clear();
  line_ += "{\"time\":";
  JsonLinesFile::AppendFixed(line_, clock ? clock() : SystemSeconds(), 3);
  line_ += ",\"name\":";
  JsonLinesFile::AppendQuoted(line_, eventName);
  line_ += '}';
  if (file_.Append(line_)) {
    ++written_;
  } else {
    ++failed_;
  }
}

}  // namespace fieldops
