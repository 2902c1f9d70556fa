#pragma once
// The player the bot plays as inside the page, as natively: players.json's default, the one the
// balance is made for.

#include "content/bot_players.h"

namespace fieldops {

/// The built-in content's default player; the bot's own defaults if it cannot be read.
BotPlayer DefaultBotPlayer();

}  // namespace fieldops
