/*
 * Serialises a ScreenModel by appending JSON straight to the caller's string, with no document
 * tree in between. Writer places the punctuation and formats values, and the functions after it
 * each write one part of the model through the same Writer, so the order of calls is the order of
 * the output. The three Encode functions clear the string and then choose which parts go in and
 * whether numbers are rounded to tenths.
 */
#include "view/screen_model_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace fieldops {

namespace {

// Commas hang on one flag, not on a stack: first_ is true right after an opening bracket or a key,
// and false once a value or a closing bracket is written. So Open('{'), Key("id").Int(7),
// Key("on").Bool(true), Close('}') gives {"id":7,"on":true}. Nothing checks the nesting: the
// caller must match each Open with its Close and follow each Key with exactly one value.
class Writer {
 public:
  explicit Writer(std::string& out, bool tenths = false) : out_(out), tenths_(tenths) {}

  void Raw(std::string_view text) { out_ += text; }
  /// Writes `"name":`; the value is written next, as in `w.Key("id").Int(id)`.
  Writer& Key(std::string_view name) {
    Comma();
    Quoted(name);
    out_.push_back(':');
    first_ = true;  // the value follows without a comma
    return *this;
  }
  /// `"key":[{...},...]`, one object per item, its fields written by `fields(item)`.
  template <typename Items, typename Fields>
  void Objects(std::string_view key, const Items& items, Fields fields) {
    // An empty list still writes its key, as "key":[], so a reader can count on the array being
    // there.
    Key(key).Open('[');
    for (const auto& item : items) {
      Open('{');
      fields(item);
      Close('}');
    }
    Close(']');
  }
  void Open(char bracket) {
    Comma();
    out_.push_back(bracket);
    first_ = true;
  }
  void Close(char bracket) {
    out_.push_back(bracket);
    // The closed object or array is itself a value of what encloses it, so whatever follows needs
    // a comma.
    first_ = false;
  }
  void String(std::string_view text) {
    Comma();
    Quoted(text);
    first_ = false;
  }
  // Writes no comma itself, because Key and String have each placed theirs already. Bytes from
  // 0x80 up are copied unchanged, so UTF-8 text stays as it is.
  void Quoted(std::string_view text) {
    out_.push_back('"');
    for (const char c : text) {
      // Where plain char is signed, a UTF-8 byte such as 0xC3 is negative and would pass for a
      // control character in the test below.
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
  // An empty string stands for "none" in the model and becomes null, so a reader need not compare
  // with "".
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
    // The longest 64-bit value takes 20 characters with its sign, so the buffer cannot run out.
    // to_chars writes no terminator, hence the append up to result.ptr.
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out_.append(digits, result.ptr);
    first_ = false;
  }
  /// A fraction (a volume, a progress) that tenths would coarsen.
  void Precise(float value) {
    // Rounding is switched off for this one number and then put back, so the numbers after it are
    // still rounded when the writer was made with tenths.
    const bool tenths = tenths_;
    tenths_ = false;
    Number(value);
    tenths_ = tenths;
  }
  void Number(float value) {
    Comma();
    // JSON has no NaN or infinity, and to_chars would print them as words that a parser rejects.
    if (!std::isfinite(value)) {
      out_ += "null";
    } else {
      char digits[32];
      if (tenths_) {
        // 3.14159 becomes 31.4159, then 31, then 3.1. A small negative such as -0.04 rounds to
        // negative zero, which compares equal to 0 and is replaced on the next line.
        value = std::round(value * 10.0f) / 10.0f;
        if (value == 0.0f) value = 0.0f;  // no "-0"
      }
      // Gives the shortest digits that read back as the same float, so 3.1f prints as 3.1. Widened
      // to double first, it would print a long tail of digits.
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
  // Starts true so that the document's first bracket gets no comma before it.
  bool first_ = true;
};

// Writes the value only: the caller must have written the key just before.
void Pose(Writer& w, const ModelPose& pose) {
  w.Open('{');
  w.Key("position").Vector(pose.position);
  w.Key("yaw").Number(pose.yaw);
  w.Key("pitch").Number(pose.pitch);
  w.Close('}');
}

void Controls(Writer& w, const ScreenModel& model) {
  w.Objects("controls", model.controls, [&w](const ModelControl& c) {
    w.Key("key").String(c.key);
    w.Key("name").String(c.name);
    w.Key("label").String(c.label);
    w.Key("kind").String(ControlKindName(c.kind));
    w.Key("enabled").Bool(c.enabled);
    if (c.hasValue) {
      // A toggle's value is written as a boolean, true for anything but 0, and without a range.
      // Other controls with a value give the number with its min and max, so "value" changes type
      // with "kind".
      if (c.kind == ControlKind::Toggle) {
        w.Key("value").Bool(c.value != 0.0f);
      } else {
        w.Key("value").Number(c.value);
        w.Key("min").Number(c.minValue);
        w.Key("max").Number(c.maxValue);
      }
    }
    if (c.kind == ControlKind::Link) w.Key("link").String(c.linkName);
    // Four bare numbers in the order x, y, width, height; a reader tells them apart by position
    // alone.
    w.Key("rect").Open('[');
    w.Number(c.rect.x);
    w.Number(c.rect.y);
    w.Number(c.rect.width);
    w.Number(c.rect.height);
    w.Close(']');
    w.Key("covered_by").NullableString(c.coveredBy);
  });
}

void Texts(Writer& w, const ScreenModel& model) {
  w.Objects("texts", model.texts, [&w](const ModelText& t) {
    w.Key("name").String(t.name);
    w.Key("caption").NullableString(t.caption);
    w.Key("text").String(t.text);
  });
}

void Bars(Writer& w, const ScreenModel& model) {
  w.Objects("bars", model.bars, [&w](const ModelBar& b) {
    w.Key("name").String(b.name);
    w.Key("fill").Number(b.fill);
  });
}

void Weapon(Writer& w, const ModelHud& hud) {
  w.Key("weapon").Open('{');
  w.Key("slot").Int(hud.weapon.slot);
  w.Key("name").String(hud.weapon.name);
  w.Key("ammo").Int(hud.weapon.ammo);
  w.Key("reserve").Int(hud.weapon.reserve);
  w.Key("clip").Int(hud.weapon.clip);
  w.Key("reloading").Bool(hud.weapon.reloading);
  // Tenths would turn 0.34 into 0.3 and make the progress move in coarse steps.
  w.Key("reload_progress").Precise(hud.weapon.reloadProgress);
  w.Close('}');
}

void Hud(Writer& w, const ModelHud& hud) {
  w.Key("hud").Open('{');
  w.Key("section").Int(hud.section);
  w.Key("level").Int(hud.level);
  w.Key("time_left").Number(hud.timeLeft);
  w.Key("enemies_left").Int(hud.enemiesLeft);
  w.Key("health").Number(hud.health);
  w.Key("max_health").Number(hud.maxHealth);
  w.Key("grenades").Int(hud.grenades);
  w.Key("kills").Int(hud.kills);
  w.Key("headshots").Int(hud.headShots);
  w.Key("coins").Int(hud.coins);
  w.Key("hits").Int(hud.hits);
  w.Key("hurt").Int(hud.hurt);
  w.Key("hurt_bearing").Number(hud.hurtBearing);
  w.Key("paused").Bool(hud.paused);
  w.Key("zoomed").Bool(hud.zoomed);
  w.Key("dead").Bool(hud.dead);
  w.Key("outcome").String(hud.outcome);
  Weapon(w, hud);
  w.Objects("slots", hud.slots, [&w](const ModelWeaponSlot& slot) {
    w.Key("slot").Int(slot.slot);
    w.Key("name").String(slot.name);
    w.Key("picture").String(slot.picture);
    w.Key("control").NullableString(slot.control);
  });
  w.Close('}');
}

void Audio(Writer& w, const ModelAudio& audio) {
  w.Key("audio").Open('{');
  w.Key("on").Bool(audio.on);
  w.Key("volume").Precise(audio.volume);
  w.Key("music").NullableString(audio.music);
  w.Objects("sounds", audio.sounds, [&w](const ModelSound& s) {
    w.Key("seq").Int(static_cast<long long>(s.seq));
    w.Key("clip").String(s.clip);
    w.Key("source").String(s.source);
    w.Key("volume").Number(s.volume);
  });
  w.Close('}');
}

void World(Writer& w, const ModelWorld& world) {
  w.Key("world").Open('{');
  // The key leaves first_ true, so the bracket Pose opens follows the colon directly.
  w.Key("player");
  Pose(w, world.player);
  w.Key("camera");
  Pose(w, world.camera);
  w.Objects("soldiers", world.soldiers, [&w](const ModelSoldier& s) {
    // Int takes a signed number. The builder counts its ids up from 1, so the cast keeps their
    // value.
    w.Key("id").Int(static_cast<long long>(s.id));
    w.Key("side").String(s.side == SoldierSide::Enemy ? "enemy" : "companion");
    w.Key("pose");
    Pose(w, s.pose);
    w.Key("health").Number(s.health);
    w.Key("max_health").Number(s.maxHealth);
    w.Key("state").String(s.state);
    w.Key("distance").Number(s.distance);
    w.Key("bearing").Number(s.bearing);
    w.Key("in_sight").Bool(s.inSight);
  });
  w.Objects("drops", world.drops, [&w](const ModelDrop& d) {
    w.Key("id").Int(static_cast<long long>(d.id));
    w.Key("kind").String(d.kind);
    w.Key("position").Vector(d.position);
    w.Key("weapon_slot").Int(d.weaponSlot);
    w.Key("distance").Number(d.distance);
    w.Key("bearing").Number(d.bearing);
  });
  w.Objects("shots", world.shots, [&w](const ModelShot& s) {
    w.Key("from").Vector(s.from);
    w.Key("to").Vector(s.to);
    w.Key("hit").Bool(s.hit);
    w.Key("by_player").Bool(s.byPlayer);
  });
  w.Objects("blasts", world.blasts, [&w](const ModelBlast& b) {
    w.Key("center").Vector(b.center);
    w.Key("radius").Number(b.radius);
    w.Key("by_player").Bool(b.byPlayer);
  });
  w.Close('}');
}

/// The screen's layer: scene, coins, chosen, screen, controls, texts, bars and sections, without the closing brace.
void Screen(Writer& w, const ScreenModel& model) {
  // Left open for the caller, who must close it. The sections' closing bracket leaves first_
  // false, so a key added next gets its comma.
  w.Open('{');
  w.Key("scene").String(model.scene);
  w.Key("coins").Int(model.coins);
  w.Key("chosen").Open('{');
  w.Key("weapon").NullableString(model.chosenWeapon);
  w.Key("section").Int(model.chosenSection);
  w.Close('}');
  w.Key("screen").Open('{');
  w.Key("width").Int(model.screenWidth);
  w.Key("height").Int(model.screenHeight);
  w.Close('}');
  Controls(w, model);
  Texts(w, model);
  Bars(w, model);
  w.Objects("sections", model.sections, [&w](const ModelSection& section) {
    w.Key("name").String(section.name);
    w.Key("levels").Int(section.levels);
    w.Key("levels_open").Int(section.levelsOpen);
  });
}

}  // namespace

void EncodeScreenModel(const ScreenModel& model, std::string& out) {
  out.clear();
  Writer w(out);
  Screen(w, model);
  Audio(w, model.audio);
  // Outside a mission the "hud" and "world" keys are absent, not null, so a reader has to test for
  // them.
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
  // Opens its own brace, as Screen is not called here. The keys of this object and of the screen's
  // do not overlap, so merging the two gives the full model's set.
  w.Open('{');
  Audio(w, model.audio);
  if (model.inMission) {
    Hud(w, model.hud);
    World(w, model.world);
  }
  w.Close('}');
}

}  // namespace fieldops
