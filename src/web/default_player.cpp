/*
 * Loads the content, looks up the default player by name and returns a copy. A missing name or an
 * exception while loading only logs a warning, and a default-constructed BotPlayer is returned
 * instead.
 */
#include "web/default_player.h"

#include <exception>
#include <string>

#include "content/content_data.h"
#include "content/content_source.h"
#include "engine/debug.h"

namespace fieldops {

BotPlayer DefaultBotPlayer() {
  try {
    const BotPlayersData players = LoadContent(ContentSource::Folder({})).botPlayers;
    if (const BotPlayer* player = players.Find(players.defaultPlayer)) return *player;
    Debug::LogWarning("players.json names no default player '" + players.defaultPlayer + "'");
  } catch (const std::exception& error) {
    Debug::LogWarning(std::string("the bot's players cannot be read: ") + error.what());
  }
  return BotPlayer{};
}

}  // namespace fieldops
