/*
 * Reads two linked JSON documents: the bot players with their settings, and a curve giving each
 * listed player a rate for every level of every section. ReadBotPlayers must run first, because
 * ReadCurve checks its profile names against that result. Both readers check names, keys, ranges
 * and list sizes while they fill plain structs, which are then looked up by name through Find.
 */
#include "content/bot_players.h"

namespace fieldops {

// The pointer leads into `players`, so it goes stale when that vector grows or is destroyed. An
// unknown name gives null.
const BotPlayer* BotPlayersData::Find(std::string_view name) const {
  for (const BotPlayer& p : players) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

std::string BotPlayersData::Names() const {
  std::string names;
  for (const BotPlayer& p : players) {
    if (!names.empty()) names += ", ";
    names += p.name;
  }
  return names;
}

BotPlayersData ReadBotPlayers(const JsonDocument& doc) {
  const JsonField root = doc.Root();
  root.AllowOnly({"default", "players"});
  BotPlayersData out;
  const JsonField list = root["players"];
  const std::size_t n = list.Size(1, 32);
  for (std::size_t i = 0; i < n; ++i) {
    const JsonField f = list.At(i);
    f.AllowOnly({"name", "reactionTime", "aimError", "turnSpeed", "headAimRange", "grenadeGroup", "coverBelow",
                 "unlocks", "upgradesPerVisit", "grenadeStock"});
    BotPlayer p;
    p.name = f["name"].String(32);
    // Checked before the player is added, so the search sees only earlier entries; names must be
    // unique because Find returns the first match.
    if (out.Find(p.name) != nullptr) f["name"].Fail("a second player named '" + p.name + "'");
    p.reactionTime = f["reactionTime"].Float(0.0f, 5.0f);
    p.aimError = f["aimError"].Float(0.0f, 30.0f);
    p.turnSpeed = f["turnSpeed"].Float(10.0f, 3600.0f);
    p.headAimRange = f["headAimRange"].Float(0.0f, 1000.0f);
    p.grenadeGroup = f["grenadeGroup"].Int(0, 100);
    p.coverBelow = f["coverBelow"].Float(0.0f, 1.0f);
    p.unlocks = f["unlocks"].Bool();
    p.upgradesPerVisit = f["upgradesPerVisit"].Int(0, 100);
    p.grenadeStock = f["grenadeStock"].Int(0, 1000);
    out.players.push_back(std::move(p));
  }
  out.defaultPlayer = root["default"].String(32);
  // Comes after the list is read, since the default can only be checked against players already
  // loaded.
  if (out.Find(out.defaultPlayer) == nullptr) {
    root["default"].Fail("names no player (the players are " + out.Names() + ")");
  }
  return out;
}

const CurveData::Player* CurveData::Find(std::string_view name) const {
  for (const Player& p : players) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

// `levelsInSection` fixes the shape: with {3, 5} a profile needs two sections, the first with 3
// rates and the second with 5, each from 0 to 1. A player without a profile is accepted, and Find
// then returns null for that name.
CurveData ReadCurve(const JsonDocument& doc, const BotPlayersData& players, const std::vector<int>& levelsInSection) {
  const JsonField root = doc.Root();
  root.AllowOnly({"profiles"});
  const JsonField profiles = root["profiles"];
  CurveData out;
  if (!doc.root.contains("profiles") || !doc.root["profiles"].is_object()) profiles.Fail("expected an object");
  // Walks the raw JSON to learn the keys, then takes each entry as a JsonField to use its checks.
  for (const auto& item : doc.root["profiles"].items()) {
    const JsonField entry = profiles[item.key()];
    if (players.Find(item.key()) == nullptr) {
      entry.Fail("names no player of players.json (" + players.Names() + ")");
    }
    entry.AllowOnly({"sections"});
    CurveData::Player p;
    p.name = item.key();
    const JsonField list = entry["sections"];
    // The same number as lower and upper bound asks for an exact count, which also keeps the index
    // into `levelsInSection` in range.
    const std::size_t n = list.Size(levelsInSection.size(), levelsInSection.size());
    for (std::size_t s = 0; s < n; ++s) {
      const JsonField rates = list.At(s);
      const auto levels = static_cast<std::size_t>(levelsInSection[s]);
      const std::size_t k = rates.Size(levels, levels);
      std::vector<float> row;
      for (std::size_t l = 0; l < k; ++l) row.push_back(rates.At(l).Float(0.0f, 1.0f));
      p.sections.push_back(std::move(row));
    }
    out.players.push_back(std::move(p));
  }
  return out;
}

}  // namespace fieldops
