#pragma once
// The autoplay bot's players (players.json) and the difficulty curve the content is tuned to
// (curve.json). Neither changes the game: they describe who plays it and what the designer
// intends each of them to win.

#include <string>
#include <string_view>
#include <vector>

#include "content/json_field.h"

namespace fieldops {

/// One kind of player the bot plays as: how quick and how steady its thumbs are and what it
/// buys between missions.
struct BotPlayer {
  std::string name;
  /// Seconds from first seeing an enemy to starting to turn onto it.
  float reactionTime = 0.3f;
  /// Degrees by which the sights drift off the point aimed at (drawn anew every half second).
  float aimError = 1.5f;
  /// Degrees per second the view turns at most: a thumb swiping the look area.
  float turnSpeed = 180.0f;
  /// Within this distance it aims for the head, further out for the body (0: always the body).
  float headAimRange = 25.0f;
  /// Throws a grenade where at least this many enemies stand together (0: never).
  int grenadeGroup = 2;
  /// Below this share of its hit points it backs off into cover while enemies are in sight.
  float coverBelow = 0.35f;
  /// Buys the guns it can pay for.
  bool unlocks = true;
  /// Upgrade presses on the carried gun per visit of the weapon screen (0: never upgrades).
  int upgradesPerVisit = 8;
  /// Keeps this many grenades when it can pay for them.
  int grenadeStock = 15;
};

struct BotPlayersData {
  std::vector<BotPlayer> players;
  /// The player autoplay uses when none is named.
  std::string defaultPlayer;

  /// The player named `name`, or null.
  const BotPlayer* Find(std::string_view name) const;
  /// "weak, average, strong": for a message naming the choices.
  std::string Names() const;
};

BotPlayersData ReadBotPlayers(const JsonDocument& doc);

/// The intended win rate of every level of every section, per player.
struct CurveData {
  struct Player {
    std::string name;
    /// sections[s][k]: the win rate intended for level k of section s, 0..1.
    std::vector<std::vector<float>> sections;
  };
  std::vector<Player> players;

  const Player* Find(std::string_view name) const;
};

/// Reads curve.json: every player named must be one of `players`, with a row for every section s
/// of `levelsInSection[s]` rates.
CurveData ReadCurve(const JsonDocument& doc, const BotPlayersData& players, const std::vector<int>& levelsInSection);

}  // namespace fieldops
