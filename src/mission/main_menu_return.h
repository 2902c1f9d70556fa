#pragma once
// The one thing the mission asks of the main menu: open on the section map next time instead of
// the main menu screen (the menu's `MainMenuManager::modeSelection`, which the menu clears once
// used).

namespace fieldops {

/// Sets the main menu's modeSelection. Does nothing in a build without the front end.
void RequestMainMenuOnSectionMap();
/// Whether the request is held for the next main menu (false in a build without the front end).
bool MainMenuOnSectionMapRequested();

}  // namespace fieldops
