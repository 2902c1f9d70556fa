/*
 * Turns a ScreenModel into plain text for the terminal, from the header line down to the numbered
 * controls. Each part reads the model and returns its own finished lines, and Render joins them in
 * screen order; the HUD and the radar return nothing outside a mission. Scene names, labels and
 * texts go through Printable before they reach the output. The radar gathers soldiers and drops
 * into one sorted contact list, which then feeds both the drawn grid and the list beside it.
 */
#include "app/terminal/terminal_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/terminal/control_numbers.h"
#include "app/host/readouts.h"
#include "app/host/text_case.h"

namespace fieldops {

namespace {

// A result longer than 255 characters is cut to fit the buffer, so names and texts of the game are
// appended to the output directly rather than passed through here.
std::string Format(const char* format, auto... values) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}

// The bearing is in degrees, positive to the right: -35 gives "35 deg left", 5 gives "ahead" and
// -175 gives "behind". The sign is dropped for the number because the word carries it.
std::string Direction(float bearing) {
  const float a = std::fabs(bearing);
  if (a < 10.0f) return "ahead";
  if (a > 170.0f) return "behind";
  return Format("%.0f deg %s", static_cast<double>(a), bearing > 0.0f ? "right" : "left");
}

char DropMark(std::string_view kind) {
  if (kind == "coins") return '$';
  if (kind == "health") return '+';
  if (kind == "ammo") return 'a';
  if (kind == "gun") return 'g';
  return 'o';
}

/// Lines of items joined by `gap`, each line indented by two and shorter than the width.
class Flow {
 public:
  explicit Flow(std::string& out, const char* gap = "   ") : out_(out), gap_(gap) {}
  ~Flow() { Flush(); }
  Flow(const Flow&) = delete;
  Flow& operator=(const Flow&) = delete;

  // The width test counts the gap as well, so a joined line ends at 79 bytes at most: 40 on the
  // line, a gap of 3 and an item of 37 make 80, and the item starts a new line. A single item
  // longer than the width is not split; it gets a line of its own.
  void Add(const std::string& item) {
    if (!line_.empty() && line_.size() + std::string_view(gap_).size() + item.size() >= TerminalView::kWidth) Flush();
    line_ += line_.empty() ? "  " + item : gap_ + item;
  }
  void Flush() {
    if (!line_.empty()) out_ += line_ + '\n';
    line_.clear();
  }

 private:
  // Held by reference and written to by the destructor, so the string must outlive the Flow, and
  // text appended to it before the Flow is flushed lands ahead of the pending line.
  std::string& out_;
  const char* gap_;
  std::string line_;
};

// One row of the radar list, for soldiers and drops alike. The prefix decides both the sort rank
// and the mark on the grid, and `after` is text put behind the direction, such as an enemy's
// health.
struct Contact {
  char prefix;
  std::uint64_t id;
  float distance;
  float bearing;
  Vector3 position;
  std::string what;
  std::string after;
};

}  // namespace

std::string TerminalView::Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Read as unsigned, since a plain char may be signed and the bytes of UTF-8 sequences would
    // then compare below 0x20 and be escaped.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      out += Format("\\x%02x", c);
    } else if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      // A C1 control (U+0080..U+009F), which some terminals obey like an escape sequence.
      out += Format("\\u%04x", static_cast<unsigned char>(text[i + 1]));
      ++i;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

std::string TerminalView::RenderHeader(const ScreenModel& model) {
  std::string out = "== " + (model.scene.empty() ? std::string("(no scene)") : Printable(model.scene)) + " ==";
  // A negative count means that no coins are known and leaves the field out; 0 is a real balance
  // and is shown.
  if (model.coins >= 0) out += Format("   Coins: %d", model.coins);
  return out + '\n';
}

std::string TerminalView::RenderHud(const ScreenModel& model) {
  if (!model.inMission) return {};
  const ModelHud& hud = model.hud;
  std::string out = "Time " + FormatClock(hud.timeLeft);
  out += Format(" | Enemies left %d", hud.enemiesLeft);
  out += Format(" | Health %.0f/%.0f", static_cast<double>(hud.health), static_cast<double>(hud.maxHealth));
  out += Format(" | Grenades %d", hud.grenades);
  out += Format(" | Weapon %d", hud.weapon.slot);
  if (!hud.weapon.name.empty()) out += " " + Printable(hud.weapon.name);
  out += Format(" %d/%d", hud.weapon.ammo, hud.weapon.reserve);
  if (hud.weapon.reloading) out += " reloading";
  out += Format(" | Section %d Level %d", hud.section, hud.level);
  out += Format(" | Kills %d", hud.kills);
  out += hud.zoomed ? " | Scope ON" : " | Scope off";
  if (hud.paused) out += " | PAUSED";
  // A mission still running matches neither word and adds nothing to the line.
  if (hud.outcome == "completed") out += " | Mission COMPLETED";
  if (hud.outcome == "failed") out += " | Mission FAILED";
  if (hud.dead) out += " | DEAD";
  return out + '\n';
}

std::string TerminalView::RenderRadar(const ScreenModel& model) {
  if (!model.inMission) return {};
  const ModelWorld& world = model.world;
  std::vector<Contact> contacts;
  for (const ModelSoldier& s : world.soldiers) {
    if (s.state == "dead") continue;
    const bool enemy = s.side == SoldierSide::Enemy;
    contacts.push_back(Contact{enemy ? 'e' : 'c', s.id, s.distance, s.bearing, s.pose.position,
                               enemy ? "enemy" : "companion",
                               enemy ? Format(", hp %.0f", static_cast<double>(s.health)) : std::string()});
  }
  for (const ModelDrop& d : world.drops) {
    std::string what(d.kind);
    if (d.kind == "gun") what += Format(" %d", d.weaponSlot);
    contacts.push_back(Contact{'d', d.id, d.distance, d.bearing, d.position, std::move(what), {}});
  }
  // Enemies first (nearest first), then companions, then drops: what the player must see.
  const auto rank = [](char p) { return p == 'e' ? 0 : p == 'c' ? 1 : 2; };
  // Stable, so contacts of the same rank at the same distance keep the order the model gave them.
  std::stable_sort(contacts.begin(), contacts.end(), [&](const Contact& a, const Contact& b) {
    if (rank(a.prefix) != rank(b.prefix)) return rank(a.prefix) < rank(b.prefix);
    return a.distance < b.distance;
  });

  std::vector<std::string> rows(kRadarHeight, std::string(kRadarWidth, ' '));
  const int cx = kRadarWidth / 2;
  const int cy = kRadarHeight / 2;
  const float yaw = world.player.yaw * Mathf::Deg2Rad;
  // The player's axes on the ground plane, with height left out: yaw 0 looks along +z with +x to
  // the right, yaw 90 looks along +x with -z to the right.
  const Vector3 forward{Mathf::Sin(yaw), 0.0f, Mathf::Cos(yaw)};
  const Vector3 right{Mathf::Cos(yaw), 0.0f, -Mathf::Sin(yaw)};
  for (auto it = contacts.rbegin(); it != contacts.rend(); ++it) {
    const Vector3 d = it->position - world.player.position;
    float x = Vector3::Dot(d, right) / kRadarRange;
    float y = Vector3::Dot(d, forward) / kRadarRange;
    const float reach = std::fmax(std::fabs(x), std::fabs(y));
    // Dividing both parts by the larger one keeps the direction and puts a far contact on the rim.
    // For 80 m ahead and 40 m to the right, x = 1 and y = 2 become 0.5 and 1, which is column 17
    // of the top row.
    if (reach > 1.0f) {
      x /= reach;
      y /= reach;
    }
    const int col = cx + static_cast<int>(std::lround(x * static_cast<float>(cx)));
    // Rows count downwards, so what lies ahead is subtracted from the centre row.
    const int row = cy - static_cast<int>(std::lround(y * static_cast<float>(cy)));
    if (row < 0 || row >= kRadarHeight || col < 0 || col >= kRadarWidth) continue;
    // Drawn from the least to the most important: enemies win a shared cell.
    rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] =
        it->prefix == 'e' ? 'E' : it->prefix == 'c' ? 'c' : DropMark(it->what.substr(0, it->what.find(' ')));
  }
  // Written after the contacts, so the player's mark stays visible when something stands in the
  // same cell.
  rows[static_cast<std::size_t>(cy)][static_cast<std::size_t>(cx)] = '^';

  // The list beside the radar, one contact a row; what does not fit is counted.
  std::vector<std::string> side;
  const std::size_t room = kRadarHeight;
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    // The last row is given to the count only when the contacts do not all fit: 11 fill the 11
    // rows, while 14 give ten rows and "... 4 more".
    if (side.size() + 1 == room && contacts.size() > room) {
      side.push_back(Format("... %zu more", contacts.size() - i));
      break;
    }
    const Contact& c = contacts[i];
    side.push_back(Format("%c%llu %s %.1f m %s%s", c.prefix, static_cast<unsigned long long>(c.id), c.what.c_str(),
                          static_cast<double>(c.distance), Direction(c.bearing).c_str(), c.after.c_str()));
  }
  std::string out;
  const std::string border = "+" + std::string(kRadarWidth, '-') + "+";
  out += border + Format("  radar %.0f m, ahead is up\n", static_cast<double>(kRadarRange));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    out += "|" + rows[r] + "|";
    if (r < side.size()) out += "  " + side[r];
    out += '\n';
  }
  out += border + "  ^ you E enemy c ally $ coins + health a ammo g gun\n";
  return out;
}

std::string TerminalView::RenderTexts(const ScreenModel& model) {
  std::string out;
  // A paused or finished mission does not count as fighting, so its captioned values and its full
  // list of texts are shown.
  const bool fighting = model.inMission && model.hud.outcome == "running" && !model.hud.paused;
  {
    // Values with their captions, several to a line: "Kills 5 | Headshots 0 | Time 9:45".
    Flow values(out, " | ");
    // The block around this loop ends the life of `values`, which writes its last line before the
    // texts without a caption are appended.
    for (const ModelText& text : model.texts) {
      if (text.caption.empty() || fighting) continue;  // in the fight the HUD line says it
      values.Add(Printable(text.caption) + " " + Printable(text.text));
    }
  }
  int shown = 0;
  for (const ModelText& text : model.texts) {
    if (!text.caption.empty()) continue;
    // In the fight only a few lines, so that the screen keeps to 24 rows.
    if (fighting && ++shown > 2) break;
    out += "  " + Printable(text.text) + '\n';
  }
  return out;
}

// Controls that can be reached come first with the numbers a person types, then those under a
// panel, by label alone. In a mission the object names are left out to save room.
std::string TerminalView::RenderControls(const ScreenModel& model, const ControlNumbers& numbers) {
  std::string out;
  const bool compact = model.inMission;
  // The object's name helps a person type it when it names one control only.
  const auto unique = [&model](const ModelControl& control) {
    int same = 0;
    for (const ModelControl& other : model.controls) same += other.name == control.name ? 1 : 0;
    return same == 1;
  };
  const auto item = [&](const ModelControl& control) {
    const int number = numbers.NumberOf(control.key);
    // A control that is disabled or has no number still shows, marked "[-]", so that its place on
    // the screen is known.
    std::string text = number > 0 && control.enabled ? Format("[%d] ", number) : std::string("[-] ");
    text += Printable(control.label);
    if (!compact && ToLower(control.label) != ToLower(control.name) && unique(control)) {
      text += " (" + Printable(control.name) + ")";
    }
    if (control.kind == ControlKind::Link) text += " (link)";
    if (control.kind == ControlKind::Toggle) text += control.value != 0.0f ? " (on)" : " (off)";
    if (control.kind == ControlKind::Slider) text += Format(" (%.2f)", static_cast<double>(control.value));
    return text;
  };
  {
    // Closed by its own block for the same reason as the values in RenderTexts: the last line of
    // controls must be out before the "under" lines follow.
    Flow flow(out);
    for (const ModelControl& control : model.controls) {
      if (control.coveredBy.empty()) flow.Add(item(control));
    }
  }
  // What lies under a panel is listed under the panel's name: it shows, but a press there lands
  // on the panel.
  std::vector<std::string_view> covers;
  for (const ModelControl& control : model.controls) {
    if (!control.coveredBy.empty() &&
        std::find(covers.begin(), covers.end(), std::string_view(control.coveredBy)) == covers.end()) {
      // A view into the model's string, valid because the model is not changed during the call.
      // Panels keep the order in which they are first met.
      covers.push_back(control.coveredBy);
    }
  }
  for (std::string_view cover : covers) {
    std::string line = "  under " + Printable(cover) + ":";
    for (const ModelControl& control : model.controls) {
      if (control.coveredBy != cover) continue;
      const std::string label = Printable(control.label);
      // The 6 leaves 2 for ", " and 4 for a later " ...": a label is added only while the line
      // stays at 75 or less, so the dots still end before column 80.
      if (line.size() + label.size() + 6 >= kWidth) {
        line += " ...";
        break;
      }
      line += (line.back() == ':' ? " " : ", ") + label;
    }
    out += line + '\n';
  }
  return out;
}

std::string TerminalView::Render(const ScreenModel& model, const ControlNumbers& numbers) {
  std::string out = RenderHeader(model);
  out += RenderHud(model);
  out += RenderRadar(model);
  out += RenderTexts(model);
  out += RenderControls(model, numbers);
  return out;
}

}  // namespace fieldops
