/*
 * Draws the running game as text by reading its live objects: the Battlefield for the player,
 * weapons and contacts, the global manager for coins and weapon names, and a ScreenSnapshot for
 * texts and controls. Render puts the parts together and adds the mission parts only when the
 * field has a player. The radar and the contact list walk the same three lists of the field, so
 * both must be drawn from the same state to agree. Missing managers, clocks or weapons shorten the
 * output or leave a placeholder in it.
 */
#include "app/terminal_view.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/battlefield.h"
#include "app/screen_snapshot.h"
#include "core/global_game_data_asset.h"
#include "core/global_game_manager.h"
#include "core/weapon_data_asset.h"
#include "engine/game_object.h"
#include "engine/text.h"
#include "engine/transform.h"
#include "kits/shooter/player_character.h"
#include "kits/shooter/player_weapons.h"
#include "kits/shooter/weapon_behavior.h"
#include "mission/counter_terrorist_game_manager.h"
#include "mission/time_manager.h"

namespace fieldops {

namespace {

// Cuts a result at 255 characters, the room in the buffer less the closing zero.
std::string Format(const char* format, auto... values) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}

/// The catalogue name of the weapon in `slot`, or empty.
std::string WeaponName(int slot) {
  // The manager, its catalogue and single entries may each be null, and a caller then gets the
  // same empty name as for an unknown slot. Grenade entries are passed over even when their ID
  // equals the slot.
  GlobalGameManager* manager = GlobalGameManager::instance.get();
  WeaponDataAsset* catalogue = manager != nullptr ? manager->weaponData.get() : nullptr;
  if (catalogue == nullptr) return {};
  for (const auto& weapon : catalogue->weapons) {
    if (weapon && weapon->weaponID == slot && !weapon->isGrenade) return weapon->weaponName.value_or("");
  }
  return {};
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when a kind is added. The '?' is for a value outside the enumeration.
char RadarMark(Contact::Kind kind) {
  switch (kind) {
    case Contact::Kind::Enemy:
      return 'E';
    case Contact::Kind::Companion:
      return 'c';
    case Contact::Kind::Coins:
      return '$';
    case Contact::Kind::Health:
      return '+';
    case Contact::Kind::Ammo:
      return 'a';
    case Contact::Kind::Gun:
      return 'g';
    case Contact::Kind::Drop:
      return 'o';
  }
  return '?';
}

// Within 10 degrees of straight ahead or straight behind a word is enough; between those the angle
// is given without its sign, so 90 reads "90 deg right" and -90 "90 deg left".
std::string Direction(float bearing) {
  const float a = std::fabs(bearing);
  if (a < 10.0f) return "ahead";
  if (a > 170.0f) return "behind";
  return Format("%.0f deg %s", static_cast<double>(a), bearing > 0.0f ? "right" : "left");
}

const char* OutcomeName(CounterTerroristGameManager::Outcome outcome) {
  switch (outcome) {
    case CounterTerroristGameManager::Outcome::Running:
      return "running";
    case CounterTerroristGameManager::Outcome::Completed:
      return "COMPLETED";
    case CounterTerroristGameManager::Outcome::Failed:
      return "FAILED";
  }
  return "";
}

}  // namespace

// -1 keeps "no profile" apart from an empty purse, and Render leaves the coins out for it.
int TerminalView::Coins() {
  GlobalGameManager* manager = GlobalGameManager::instance.get();
  GlobalGameDataAsset* profile = manager != nullptr ? manager->globalData.get() : nullptr;
  return profile != nullptr ? profile->GetCurrentCoins() : -1;
}

std::string TerminalView::FormatClock(float seconds) {
  // Fractions are dropped, not rounded, and a time at or below zero reads 0:00. For 125.9 seconds
  // this gives 125, shown as "2:05"; there is no hour field, so 3600 reads "60:00".
  const int whole = seconds > 0.0f ? static_cast<int>(seconds) : 0;
  return Format("%d:%02d", whole / 60, whole % 60);
}

// Needs both the player and the mission and returns nothing without either. The other sources are
// optional: no clock prints "-", and no grenades or weapons drop their fields.
std::string TerminalView::RenderHud(const Battlefield& field) {
  const PlayerCharacter* player = field.player();
  const CounterTerroristGameManager* mission = field.mission();
  if (player == nullptr || mission == nullptr) return {};
  std::string out;
  const TimeManager* clock = TimeManager::instance.get();
  out += "Time " + (clock != nullptr ? FormatClock(clock->levelTime) : std::string("-"));
  std::string left;
  // The number comes from the game's own display when that has text, so the two agree; the length
  // of the field's enemy list stands in when it is missing or blank.
  if (const Text* text = mission->gameplayUI.totalEnemiesText.get()) left = text->plainText();
  if (left.empty()) left = std::to_string(field.enemies().size());
  out += " | Enemies left " + left;
  out += Format(" | Health %.0f/%.0f", static_cast<double>(player->hitPoints),
                static_cast<double>(player->maximumHitPoints));
  if (const WeaponBehavior* grenades = field.grenadeWeapon()) out += Format(" | Grenades %d", grenades->ammo);
  if (const PlayerWeapons* weapons = field.weapons()) {
    const int slot = weapons->currentWeapon;
    const std::string name = WeaponName(slot);
    out += Format(" | Weapon %d", slot);
    if (!name.empty()) out += " " + name;
    // The slot and its name come from the weapon set, the rounds from the gun in hand; without a
    // gun in hand the slot is still shown, with no ammunition count.
    if (const WeaponBehavior* gun = field.weaponInHand()) {
      out += Format(" %d/%d", gun->bulletsLeft, gun->ammo);
      if (gun->reloading) out += " reloading";
    }
    if (weapons->switching) out += " (switching)";
  }
  out += player->zoomed ? " | Scope ON" : " | Scope off";
  out += Format(" | Kills %d", mission->totalKills);
  if (mission->outcome() != CounterTerroristGameManager::Outcome::Running) {
    out += " | Mission " + std::string(OutcomeName(mission->outcome()));
  }
  if (player->dead) out += " | DEAD";
  out += '\n';
  return out;
}

std::string TerminalView::RenderRadar(const Battlefield& field) {
  const PlayerCharacter* player = field.player();
  if (player == nullptr) return {};
  std::vector<std::string> rows(kRadarHeight, std::string(kRadarWidth, ' '));
  const int cx = kRadarWidth / 2;
  const int cy = kRadarHeight / 2;
  const Transform& body = player->transform();
  const Vector3 origin = body.position();
  // Places one contact on the grid through the player's own axes, so the map turns with the
  // player. A contact 10 m straight ahead has y = 0.25, which rounds to one row above the centre.
  auto plot = [&](const Contact& contact) {
    const Vector3 d = contact.position - origin;
    // x to the right, y ahead; characters are twice as tall as wide on a terminal.
    float x = Vector3::Dot(d, body.right()) / kRadarRange;
    float y = Vector3::Dot(d, body.forward()) / kRadarRange;
    const float reach = std::fmax(std::fabs(x), std::fabs(y));
    // Both parts shrink by the same factor, so a contact out of range sits on the rim in its true
    // direction: 100 m ahead gives y = 2.5, brought back to 1, the top row.
    if (reach > 1.0f) {
      x /= reach;
      y /= reach;
    }
    const int col = cx + static_cast<int>(std::lround(x * static_cast<float>(cx)));
    const int row = cy - static_cast<int>(std::lround(y * static_cast<float>(cy)));
    if (row < 0 || row >= kRadarHeight || col < 0 || col >= kRadarWidth) return;
    // A reference into the grid, so the mark below is written in place.
    char& cell = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    // Enemies win a shared cell: they are what the player must see.
    if (cell == ' ' || contact.kind == Contact::Kind::Enemy) cell = RadarMark(contact.kind);
  };
  // The order decides shared cells: a mark already there stays unless an enemy comes, so a drop is
  // kept over a companion plotted after it.
  for (const Contact& c : field.drops()) plot(c);
  for (const Contact& c : field.companions()) plot(c);
  for (const Contact& c : field.enemies()) plot(c);
  // Set last, over whatever was plotted at the centre.
  rows[static_cast<std::size_t>(cy)][static_cast<std::size_t>(cx)] = '^';
  std::string out;
  const std::string border = "+" + std::string(kRadarWidth, '-') + "+";
  out += border + Format("  radar %.0f m, ahead is up\n", static_cast<double>(kRadarRange));
  for (const std::string& row : rows) out += "|" + row + "|\n";
  out += border + "  ^ you  E enemy  c companion  $ coins  + health  a ammo  g gun\n";
  return out;
}

// Numbers are places in the field's lists, starting from 1 again for each kind: e2 is the second
// entry of enemies(). They hold only as long as those lists keep their order, so a change in
// sorting or filtering there changes what a number names.
std::string TerminalView::RenderContacts(const Battlefield& field) {
  std::string out;
  int n = 0;
  for (const Contact& c : field.enemies()) {
    out += Format("  e%d enemy %.1f m %s, hp %.0f\n", ++n, static_cast<double>(c.distance),
                  Direction(c.bearing).c_str(), static_cast<double>(c.hitPoints));
  }
  n = 0;
  for (const Contact& c : field.companions()) {
    out += Format("  c%d companion %.1f m %s\n", ++n, static_cast<double>(c.distance), Direction(c.bearing).c_str());
  }
  n = 0;
  for (const Contact& c : field.drops()) {
    std::string what = Battlefield::KindName(c.kind);
    if (c.kind == Contact::Kind::Gun) {
      const std::string name = WeaponName(c.weaponNumber);
      // A gun missing from the catalogue is shown by its number, so the line still tells one gun
      // from another.
      what += " " + (name.empty() ? std::to_string(c.weaponNumber) : name);
    }
    out += Format("  d%d %s %.1f m %s\n", ++n, what.c_str(), static_cast<double>(c.distance),
                  Direction(c.bearing).c_str());
  }
  return out;
}

std::string TerminalView::RenderControls(const ScreenSnapshot& screen) {
  std::string out;
  std::string line;
  // Does nothing on an empty line, so an item too long for the limit does not leave a blank line
  // before it.
  auto flush = [&] {
    if (!line.empty()) out += line + '\n';
    line.clear();
  };
  for (const ScreenControl& control : screen.controls) {
    std::string item;
    if (control.pressable) {
      item = Format("[%d] ", control.number);
    } else {
      item = "[-] ";
    }
    item += control.label;
    if (control.kind == ScreenControl::Kind::Link) item += " (link)";
    const std::string state = control.StateText();
    if (!state.empty()) item += " (" + state + ")";
    // The 3 is the gap between items: 60 on the line and an item of 37 make exactly 100 and stay
    // together, while an item of 38 starts a new line.
    if (line.size() + item.size() + 3 > 100) flush();
    line += line.empty() ? "  " + item : "   " + item;
  }
  // The last line is still pending when the loop ends and would be lost without this.
  flush();
  return out;
}

std::string TerminalView::Render(const ScreenSnapshot& screen, const Battlefield& field) {
  std::string out = "== " + (screen.scene.empty() ? std::string("(no scene)") : screen.scene) + " ==";
  const int coins = Coins();
  if (coins >= 0) out += Format("   Coins: %d", coins);
  out += '\n';
  // Keeps the mission parts off the screen between missions; RenderHud checks for the mission
  // itself as well.
  if (field.player() != nullptr) {
    out += RenderHud(field);
    out += RenderRadar(field);
    out += RenderContacts(field);
  }
  for (const std::string& text : screen.texts) out += "  " + text + '\n';
  out += RenderControls(screen);
  return out;
}

}  // namespace fieldops
