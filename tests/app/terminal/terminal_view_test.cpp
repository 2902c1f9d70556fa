// The terminal's drawing of a screen model: names and texts from files cannot steer the terminal,
// the HUD keeps the fields scripts read, and the mission screen fits 80x24.

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/terminal/control_numbers.h"
#include "app/terminal/terminal_view.h"
#include "view/screen_model.h"

namespace fieldops {
namespace {

// Checks the drawn text as plain strings, with no terminal involved. The escaping of control
// characters is tried alone on short strings, then again inside a whole mission screen whose
// weapon name carries an escape sequence. That screen comes from a hand-built model, and the
// control numbers are updated from the same model before drawing.
TEST(TerminalViewTest, ControlCharactersAreShownEscaped) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The last control case is U+009B, a single character that terminals may take for ESC and a
  // bracket, so it is shown by code point. Its literal is split because the 2 would otherwise be
  // read as part of the hex escape.
  const Case cases[] = {
      {"plain", "plain"},
      {"red\x1b[31mtext", "red\\x1b[31mtext"},
      {"two\nlines\r", "two\\nlines\\x0d"},
      {"bell\a del\x7f", "bell\\x07 del\\x7f"},
      {"csi \xc2\x9b" "2J", "csi \\u009b2J"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},  // ordinary UTF-8 stays
  };
  for (const Case& c : cases) EXPECT_EQ(TerminalView::Printable(c.in), c.out) << c.in;
}

ScreenModel Mission(int soldiers) {
  ScreenModel model;
  model.scene = "Gameplay";
  model.coins = 1200;
  model.inMission = true;
  model.hud.section = 2;
  model.hud.level = 7;
  // 585 seconds are 9 minutes (540) and 45 seconds, the "9:45" expected in the HUD.
  model.hud.timeLeft = 585.0f;
  model.hud.enemiesLeft = 12;
  model.hud.health = 80.0f;
  model.hud.maxHealth = 100.0f;
  model.hud.grenades = 3;
  model.hud.kills = 4;
  // Printed raw, this name would clear the terminal's screen.
  model.hud.weapon = {3, "SCOUT\x1b[2J", 8, 60, false};
  for (int i = 0; i < soldiers; ++i) {
    ModelSoldier& s = model.world.soldiers.Add();
    s.id = static_cast<std::uint64_t>(100 + i);
    s.pose.position = {static_cast<float>(i), 0.0f, 10.0f};
    s.distance = 10.0f + static_cast<float>(i);
    s.health = 70.0f;
  }
  for (const char* name : {"Pause", "Fire", "Reload", "Zoom", "Grenade", "MoveStick", "LookArea", "Backup",
                           "Secondary", "Inventory"}) {
    ModelControl& c = model.controls.Add();
    c.key = std::string("HUD/") + name + "#1";
    c.name = name;
    c.label = name;
    c.kind = ControlKind::Touch;
    c.enabled = true;
  }
  return model;
}

TEST(TerminalViewTest, TheHudKeepsItsFieldsAndTheMissionScreenFits80x24) {
  const ScreenModel model = Mission(20);
  ControlNumbers numbers;
  numbers.Update(model);
  const std::string hud = TerminalView::RenderHud(model);
  // Only the start of the line is fixed, so further fields may follow these but not come between
  // them.
  EXPECT_EQ(hud.rfind("Time 9:45 | Enemies left 12 | Health 80/100 | Grenades 3 | Weapon 3 SCOUT\\x1b[2J 8/60 | "
                      "Section 2 Level 7",
                      0),
            0u)
      << hud;
  const std::string screen = TerminalView::Render(model, numbers);
  EXPECT_EQ(screen.find('\x1b'), std::string::npos);
  std::istringstream lines(screen);
  std::string line;
  int rows = 0;
  while (std::getline(lines, line)) {
    // The HUD is the one line allowed to wrap, once.
    rows += line.size() > TerminalView::kWidth ? 2 : 1;
    if (line.rfind("Time ", 0) != 0) {
      EXPECT_LE(line.size(), TerminalView::kWidth) << line;
    }
  }
  EXPECT_LE(rows, 22) << screen;  // with the reply and the line being typed: 24
  // The first soldier has id 100 and is the nearest, at distance 10.
  EXPECT_NE(screen.find("e100 enemy"), std::string::npos);
  EXPECT_NE(screen.find("more"), std::string::npos) << "what does not fit is counted";
}

}  // namespace
}  // namespace fieldops
