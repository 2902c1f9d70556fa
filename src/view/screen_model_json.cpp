#include "view/screen_model_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace fieldops {

namespace {

class Writer {
 public:
  explicit Writer(std::string& out, bool tenths = false) : out_(out), tenths_(tenths) {}

  void Raw(std::string_view text) { out_ += text; }
  void Key(std::string_view name) {
    Comma();
    Quoted(name);
    out_.push_back(':');
    first_ = true;  // the value follows without a comma
  }
  void Open(char bracket) {
    Comma();
    out_.push_back(bracket);
    first_ = true;
  }
  void Close(char bracket) {
    out_.push_back(bracket);
    first_ = false;
  }
  void String(std::string_view text) {
    Comma();
    Quoted(text);
    first_ = false;
  }
  void Quoted(std::string_view text) {
    out_.push_back('"');
    for (const char c : text) {
      const auto u = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        out_.push_back('\\');
        out_.push_back(c);
      } else if (u < 0x20 || u == 0x7f) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
        out_ += escaped;
      } else {
        out_.push_back(c);
      }
    }
    out_.push_back('"');
  }
  void NullableString(std::string_view text) {
    if (text.empty()) {
      Comma();
      out_ += "null";
      first_ = false;
    } else {
      String(text);
    }
  }
  void Int(long long value) {
    Comma();
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out_.append(digits, result.ptr);
    first_ = false;
  }
  /// A fraction (a volume, a progress) that tenths would coarsen.
  void Precise(float value) {
    const bool tenths = tenths_;
    tenths_ = false;
    Number(value);
    tenths_ = tenths;
  }
  void Number(float value) {
    Comma();
    if (!std::isfinite(value)) {
      out_ += "null";
    } else {
      char digits[32];
      if (tenths_) {
        value = std::round(value * 10.0f) / 10.0f;
        if (value == 0.0f) value = 0.0f;  // no "-0"
      }
      const auto result = std::to_chars(digits, digits + sizeof digits, value);
      out_.append(digits, result.ptr);
    }
    first_ = false;
  }
  void Bool(bool value) {
    Comma();
    out_ += value ? "true" : "false";
    first_ = false;
  }
  void Vector(Vector3 v) {
    Open('[');
    Number(v.x);
    Number(v.y);
    Number(v.z);
    Close(']');
  }

 private:
  void Comma() {
    if (!first_) out_.push_back(',');
    first_ = false;
  }

  std::string& out_;
  bool tenths_ = false;
  bool first_ = true;
};

void Pose(Writer& w, const ModelPose& pose) {
  w.Open('{');
  w.Key("position");
  w.Vector(pose.position);
  w.Key("yaw");
  w.Number(pose.yaw);
  w.Key("pitch");
  w.Number(pose.pitch);
  w.Close('}');
}

void Controls(Writer& w, const ScreenModel& model) {
  w.Key("controls");
  w.Open('[');
  for (const ModelControl& c : model.controls) {
    w.Open('{');
    w.Key("key");
    w.String(c.key);
    w.Key("name");
    w.String(c.name);
    w.Key("label");
    w.String(c.label);
    w.Key("kind");
    w.String(ControlKindName(c.kind));
    w.Key("enabled");
    w.Bool(c.enabled);
    if (c.hasValue) {
      w.Key("value");
      if (c.kind == ControlKind::Toggle) {
        w.Bool(c.value != 0.0f);
      } else {
        w.Number(c.value);
        w.Key("min");
        w.Number(c.minValue);
        w.Key("max");
        w.Number(c.maxValue);
      }
    }
    if (c.kind == ControlKind::Link) {
      w.Key("link");
      w.String(c.linkName);
    }
    w.Key("rect");
    w.Open('[');
    w.Number(c.rect.x);
    w.Number(c.rect.y);
    w.Number(c.rect.width);
    w.Number(c.rect.height);
    w.Close(']');
    w.Key("covered_by");
    w.NullableString(c.coveredBy);
    w.Close('}');
  }
  w.Close(']');
}

void Texts(Writer& w, const ScreenModel& model) {
  w.Key("texts");
  w.Open('[');
  for (const ModelText& t : model.texts) {
    w.Open('{');
    w.Key("name");
    w.String(t.name);
    w.Key("caption");
    w.NullableString(t.caption);
    w.Key("text");
    w.String(t.text);
    w.Close('}');
  }
  w.Close(']');
}

void Bars(Writer& w, const ScreenModel& model) {
  w.Key("bars");
  w.Open('[');
  for (const ModelBar& b : model.bars) {
    w.Open('{');
    w.Key("name");
    w.String(b.name);
    w.Key("fill");
    w.Number(b.fill);
    w.Close('}');
  }
  w.Close(']');
}

void Hud(Writer& w, const ModelHud& hud) {
  w.Key("hud");
  w.Open('{');
  w.Key("section");
  w.Int(hud.section);
  w.Key("level");
  w.Int(hud.level);
  w.Key("time_left");
  w.Number(hud.timeLeft);
  w.Key("enemies_left");
  w.Int(hud.enemiesLeft);
  w.Key("health");
  w.Number(hud.health);
  w.Key("max_health");
  w.Number(hud.maxHealth);
  w.Key("grenades");
  w.Int(hud.grenades);
  w.Key("kills");
  w.Int(hud.kills);
  w.Key("headshots");
  w.Int(hud.headShots);
  w.Key("coins");
  w.Int(hud.coins);
  w.Key("hits");
  w.Int(hud.hits);
  w.Key("hurt");
  w.Int(hud.hurt);
  w.Key("hurt_bearing");
  w.Number(hud.hurtBearing);
  w.Key("paused");
  w.Bool(hud.paused);
  w.Key("zoomed");
  w.Bool(hud.zoomed);
  w.Key("dead");
  w.Bool(hud.dead);
  w.Key("outcome");
  w.String(hud.outcome);
  w.Key("weapon");
  w.Open('{');
  w.Key("slot");
  w.Int(hud.weapon.slot);
  w.Key("name");
  w.String(hud.weapon.name);
  w.Key("ammo");
  w.Int(hud.weapon.ammo);
  w.Key("reserve");
  w.Int(hud.weapon.reserve);
  w.Key("clip");
  w.Int(hud.weapon.clip);
  w.Key("reloading");
  w.Bool(hud.weapon.reloading);
  w.Key("reload_progress");
  w.Precise(hud.weapon.reloadProgress);
  w.Close('}');
  w.Key("slots");
  w.Open('[');
  for (const ModelWeaponSlot& slot : hud.slots) {
    w.Open('{');
    w.Key("slot");
    w.Int(slot.slot);
    w.Key("name");
    w.String(slot.name);
    w.Key("picture");
    w.String(slot.picture);
    w.Key("control");
    w.NullableString(slot.control);
    w.Close('}');
  }
  w.Close(']');
  w.Close('}');
}

void Audio(Writer& w, const ModelAudio& audio) {
  w.Key("audio");
  w.Open('{');
  w.Key("on");
  w.Bool(audio.on);
  w.Key("volume");
  w.Precise(audio.volume);
  w.Key("music");
  w.NullableString(audio.music);
  w.Key("sounds");
  w.Open('[');
  for (const ModelSound& s : audio.sounds) {
    w.Open('{');
    w.Key("seq");
    w.Int(static_cast<long long>(s.seq));
    w.Key("clip");
    w.String(s.clip);
    w.Key("source");
    w.String(s.source);
    w.Key("volume");
    w.Number(s.volume);
    w.Close('}');
  }
  w.Close(']');
  w.Close('}');
}

void World(Writer& w, const ModelWorld& world) {
  w.Key("world");
  w.Open('{');
  w.Key("player");
  Pose(w, world.player);
  w.Key("camera");
  Pose(w, world.camera);
  w.Key("soldiers");
  w.Open('[');
  for (const ModelSoldier& s : world.soldiers) {
    w.Open('{');
    w.Key("id");
    w.Int(static_cast<long long>(s.id));
    w.Key("side");
    w.String(s.side == SoldierSide::Enemy ? "enemy" : "companion");
    w.Key("pose");
    Pose(w, s.pose);
    w.Key("health");
    w.Number(s.health);
    w.Key("max_health");
    w.Number(s.maxHealth);
    w.Key("state");
    w.String(s.state);
    w.Key("distance");
    w.Number(s.distance);
    w.Key("bearing");
    w.Number(s.bearing);
    w.Key("in_sight");
    w.Bool(s.inSight);
    w.Close('}');
  }
  w.Close(']');
  w.Key("drops");
  w.Open('[');
  for (const ModelDrop& d : world.drops) {
    w.Open('{');
    w.Key("id");
    w.Int(static_cast<long long>(d.id));
    w.Key("kind");
    w.String(d.kind);
    w.Key("position");
    w.Vector(d.position);
    w.Key("weapon_slot");
    w.Int(d.weaponSlot);
    w.Key("distance");
    w.Number(d.distance);
    w.Key("bearing");
    w.Number(d.bearing);
    w.Close('}');
  }
  w.Close(']');
  w.Key("shots");
  w.Open('[');
  for (const ModelShot& s : world.shots) {
    w.Open('{');
    w.Key("from");
    w.Vector(s.from);
    w.Key("to");
    w.Vector(s.to);
    w.Key("hit");
    w.Bool(s.hit);
    w.Key("by_player");
    w.Bool(s.byPlayer);
    w.Close('}');
  }
  w.Close(']');
  w.Key("blasts");
  w.Open('[');
  for (const ModelBlast& b : world.blasts) {
    w.Open('{');
    w.Key("center");
    w.Vector(b.center);
    w.Key("radius");
    w.Number(b.radius);
    w.Key("by_player");
    w.Bool(b.byPlayer);
    w.Close('}');
  }
  w.Close(']');
  w.Close('}');
}

/// The screen's layer: scene, coins, screen, controls, texts and bars, without the closing brace.
void Screen(Writer& w, const ScreenModel& model) {
  w.Open('{');
  w.Key("scene");
  w.String(model.scene);
  w.Key("coins");
  w.Int(model.coins);
  w.Key("screen");
  w.Open('{');
  w.Key("width");
  w.Int(model.screenWidth);
  w.Key("height");
  w.Int(model.screenHeight);
  w.Close('}');
  Controls(w, model);
  Texts(w, model);
  Bars(w, model);
}

}  // namespace

void EncodeScreenModel(const ScreenModel& model, std::string& out) {
  out.clear();
  Writer w(out);
  Screen(w, model);
  Audio(w, model.audio);
  if (model.inMission) {
    Hud(w, model.hud);
    World(w, model.world);
  }
  w.Close('}');
}

void EncodeScreenModelScreen(const ScreenModel& model, std::string& out) {
  out.clear();
  Writer w(out, true);
  Screen(w, model);
  w.Close('}');
}

void EncodeScreenModelMission(const ScreenModel& model, std::string& out) {
  out.clear();
  Writer w(out, true);
  w.Open('{');
  Audio(w, model.audio);
  if (model.inMission) {
    Hud(w, model.hud);
    World(w, model.world);
  }
  w.Close('}');
}

}  // namespace fieldops
