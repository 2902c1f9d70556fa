/*
 * Turns the data files into one ContentData, or stops at the first problem with an error that
 * names the file and the field. The work runs in two stages: a reader per file refuses unknown
 * keys and values out of range and fills its struct, then the Check functions test rules that span
 * lists and files. The readers share no state. The checks lean on limits set by the readers and by
 * earlier checks, so their order matters. The slot and roster lookups near the end serve the
 * checks and are public as well.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "content/content_data.h"
#include "content/content_source.h"
#include "content/json_field.h"
#include "content/settings_keys.h"
#include "core/global_strings_container.h"
#include "kits/shooter/shooter_sounds.h"
#include "mission/set_gun_upgrades.h"

namespace fieldops {

namespace {

// Length limits for strings: names of things, pictures and clips take the short one; weapon
// details, the consent text and link addresses take the long one. Tips pass a limit of their own.
constexpr std::size_t kNameLength = 64;
constexpr std::size_t kTextLength = 1024;
constexpr float kWorld = 100000.0f;  // how far from the origin authored positions may lie
// Bounds every slot number a file may state: weaponID, an extra slot's number and dropsWeapon. The
// catalogue's limit of 60 entries fits under it, since the entry at position 59 must have slot 61.
constexpr int kMaxSlot = 63;

// Exactly three numbers, each within -limit..limit. Negative values pass, so a caller that needs a
// size must test the sign itself, as the cover boxes do.
Vector3 ReadVector3(const JsonField& f, float limit) {
  f.Size(3, 3);
  return {f.At(0).Float(-limit, limit), f.At(1).Float(-limit, limit), f.At(2).Float(-limit, limit)};
}

// Keeps the file's order and does not look for duplicates. The count limits are the caller's: a
// minimum of 1 is what guarantees a random sound row at least one clip to draw from.
std::vector<std::string> ReadNames(const JsonField& f, std::size_t minCount, std::size_t maxCount,
                                   std::size_t maxLength) {
  const std::size_t n = f.Size(minCount, maxCount);
  std::vector<std::string> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) out.push_back(f.At(i).String(maxLength));
  return out;
}

// --- sections.json ---

SectionsData ReadSections(const JsonDocument& doc) {
  const JsonField root = doc.Root();
  root.AllowOnly({"mapCards", "sections"});
  SectionsData out;
  const JsonField cards = root["mapCards"];
  cards.AllowOnly({"open", "locked"});
  out.openMapCard = cards["open"].String(kNameLength);
  out.lockedMapCard = cards["locked"].String(kNameLength);

  const JsonField list = root["sections"];
  // At most 32 sections, which matches the 0..31 that ReadSoldier accepts as a section index;
  // raise both together.
  const std::size_t n = list.Size(2, 32);
  for (std::size_t i = 0; i < n; ++i) {
    const JsonField s = list.At(i);
    s.AllowOnly({"name", "levelTime", "totalLevelsInSection", "picture", "lockedPicture", "sky",
                 "anchor", "spawnRange", "floorHeight", "floor", "cover"});
    SectionData d;
    d.name = s["name"].String(kNameLength);
    d.levelTime = s["levelTime"].Int(0, 100000);
    d.totalLevelsInSection = s["totalLevelsInSection"].Int(1, 1000);
    d.picture = s["picture"].String(kNameLength);
    d.lockedPicture = s["lockedPicture"].String(kNameLength);
    d.sky = s["sky"].String(kNameLength);
    d.anchor = ReadVector3(s["anchor"], kWorld);
    d.spawnRange = s.FloatOr("spawnRange", 30.0f, 1.0f, 1000.0f);
    d.floorHeight = s.FloatOr("floorHeight", 0.0f, -kWorld, kWorld);

    const JsonField floor = s["floor"];
    const std::size_t rects = floor.Size(1, 256);
    for (std::size_t r = 0; r < rects; ++r) {
      const JsonField rect = floor.At(r);
      rect.AllowOnly({"from", "to"});
      const JsonField from = rect["from"];
      const JsonField to = rect["to"];
      from.Size(2, 2);
      to.Size(2, 2);
      FloorRect fr{from.At(0).Float(-kWorld, kWorld), from.At(1).Float(-kWorld, kWorld),
                   to.At(0).Float(-kWorld, kWorld), to.At(1).Float(-kWorld, kWorld)};
      // Equal corners fail too, so a rectangle always has an area: from [0, 0] to [10, 0] is
      // refused because z does not grow. The floor test in CheckLevels relies on x0 and z0 being
      // the smaller corner and does not sort them again.
      if (!(fr.x0 < fr.x1) || !(fr.z0 < fr.z1)) rect.Fail("\"from\" must lie below \"to\" in x and in z");
      d.floor.push_back(fr);
    }
    // Cover may be left out or be an empty list, while the floor needs at least one rectangle.
    if (const auto cover = s.Optional("cover")) {
      const std::size_t boxes = cover->Size(0, 256);
      for (std::size_t b = 0; b < boxes; ++b) {
        const JsonField box = cover->At(b);
        box.AllowOnly({"center", "size"});
        CoverBox c{ReadVector3(box["center"], kWorld), ReadVector3(box["size"], 1000.0f)};
        // ReadVector3 lets sizes down to -1000 through, so the sign is tested here. One flat side
        // is enough to refuse the box: a size of [2, 0, 2] fails.
        if (c.size.x <= 0.0f || c.size.y <= 0.0f || c.size.z <= 0.0f) box["size"].Fail("every side must be above 0");
        d.cover.push_back(c);
      }
    }
    out.sections.push_back(std::move(d));
  }
  return out;
}

// --- levels.json ---

LevelsData ReadLevels(const JsonDocument& doc) {
  const JsonField root = doc.Root();
  root.AllowOnly({"totalLevelsPerSection", "killTargets"});
  LevelsData out;
  out.totalLevelsPerSection = root["totalLevelsPerSection"].Int(1, 1000);
  const JsonField targets = root["killTargets"];
  const std::size_t n = targets.Size(1, 1000);
  // Any target from 1 up passes here. The higher minimum for later levels depends on the position
  // in the list and is left to CheckLevels, as is the number of entries.
  for (std::size_t k = 0; k < n; ++k) out.killTargets.push_back(targets.At(k).Int(1, 10000));
  return out;
}

// --- weapons.json ---

void ReadKit(const JsonField& f, KitWeaponData& kit, WeaponKeys keys) {
  // The keys this function reads itself are handed to the settings reader along with its own. A
  // new key read below must be added to that list as well.
  ReadWeaponSettings(f, kit.settings, keys, {"explosive", "launcher", "fireSound"});
  if (f.Has("fireSound")) kit.settings.fireSound = f["fireSound"].String(kNameLength);
  // Comes after the settings reader so that the flag has the last word on the fire mode. Without
  // the flag, the mode stays as the reader left it.
  if (f.BoolOr("explosive", false)) kit.settings.fireMode = WeaponFireMode::Explosive;
  kit.launcher = f.BoolOr("launcher", false);
}

WeaponUpgradeSettings ReadUpgrades(const JsonField& f) {
  f.AllowOnly({"ammo", "damage", "maxDamage", "damageRemainingUpgrades", "force", "maxForce",
               "forceRemainingUpgrades", "range", "maxRange", "rangeRemainingUpgrades", "fireRate",
               "maxFireRate", "fireRateRemainingUpgrades", "grenadeCount", "addToGrenades", "price",
               "upgradePrice"});
  WeaponUpgradeSettings u;
  u.ammo = f["ammo"].Float(0.0f, 1000000.0f);
  // A value with steps left is raised toward its cap; a count of -1 takes the value out of the
  // upgrades altogether (neither raised nor charged).
  struct Stat {
    const char* value;
    const char* cap;
    const char* steps;
    float* v;
    float* m;
    std::int32_t* r;
  };
  // Each row ties three JSON keys to three fields of u through pointers, so one loop reads and
  // checks all four values alike. The pointers aim into the local u, which must stay in place
  // until the loop is done.
  const Stat stats[] = {
      {"damage", "maxDamage", "damageRemainingUpgrades", &u.damage, &u.maxDamage, &u.damageRemainingUpgrades},
      {"force", "maxForce", "forceRemainingUpgrades", &u.force, &u.maxForce, &u.forceRemainingUpgrades},
      {"range", "maxRange", "rangeRemainingUpgrades", &u.range, &u.maxRange, &u.rangeRemainingUpgrades},
      {"fireRate", "maxFireRate", "fireRateRemainingUpgrades", &u.fireRate, &u.maxFireRate,
       &u.fireRateRemainingUpgrades},
  };
  for (const Stat& s : stats) {
    *s.v = f[s.value].Float(0.0f, 100000.0f);
    *s.m = f[s.cap].Float(0.0f, 100000.0f);
    *s.r = f[s.steps].Int(-1, 100);
    // An equal cap is allowed: damage 30 with maxDamage 30 passes, with maxDamage 25 it fails.
    // Both at 0 pass this test and are stopped by the next one. A value of 0 under a cap above 0
    // is accepted.
    if (*s.m < *s.v) f[s.cap].Fail(std::string("must not lie below \"") + s.value + "\"");
    // A bar is filled to value / cap: a cap of 0 has nothing to fill.
    if (*s.m <= 0.0f) f[s.cap].Fail("must be above 0");
  }
  // The grenade counts may be left out and then become 10, while both prices must be written. A
  // weapon may cost 0, but an upgrade step costs at least 1.
  u.grenadeCount = f.IntOr("grenadeCount", 10, 0, 100000);
  u.addToGrenades = f.IntOr("addToGrenades", 10, 0, 100000);
  u.price = f["price"].Int(0, 100000000);
  u.upgradePrice = f["upgradePrice"].Int(1, 100000000);
  return u;
}

WeaponsData ReadWeapons(const JsonDocument& doc) {
  const JsonField root = doc.Root();
  root.AllowOnly({"catalogue", "extraSlots", "grenade"});
  WeaponsData out;
  const JsonField list = root["catalogue"];
  // The minimum of 6 is needed later: CheckWeapons and CheckRewards index positions 1, 3 and 5
  // without testing the size. Lowering it would let them read past the end of the list.
  const std::size_t n = list.Size(6, 60);
  for (std::size_t i = 0; i < n; ++i) {
    const JsonField w = list.At(i);
    w.AllowOnly({"weaponID", "weaponName", "weaponDetails", "locked", "isGrenade", "picture", "model",
                 "weaponUpgradeSettings", "kit"});
    CatalogueWeaponData d;
    // Only the range is tested here; that the ID equals the position plus 2 is settled in
    // CheckWeapons.
    d.record.weaponID = w["weaponID"].Int(0, kMaxSlot);
    d.record.weaponName = w["weaponName"].String(kNameLength);
    d.record.weaponDetails = w["weaponDetails"].String(kTextLength);
    d.record.locked = w["locked"].Bool();
    d.record.isGrenade = w.BoolOr("isGrenade", false);
    d.picture = w["picture"].String(kNameLength);
    d.model = w["model"].String(kNameLength);
    d.record.weaponUpgradeSettings = ReadUpgrades(w["weaponUpgradeSettings"]);
    d.carried = !d.record.isGrenade;
    if (d.carried) {
      const WeaponUpgradeSettings& u = *d.record.weaponUpgradeSettings;
      // The catalogue's ammo is stored before the kit is read, so the settings reader receives it
      // already in place. The cast drops the fraction: 30.9 becomes 30 rounds.
      d.kit.settings.ammo = static_cast<int>(u.ammo);
      ReadKit(w["kit"], d.kit, WeaponKeys::CatalogueCarried);
      // The kit weapon starts with the un-upgraded values, as the mission applies them.
      if (u.fireRate <= 0.0f) w["weaponUpgradeSettings"]["fireRate"].Fail("must be above 0 for a gun");
      // ReadUpgrades lets a fire rate of 0 through, so the test above has to stay ahead of this
      // call. It covers carried weapons only; the grenade pack may keep a rate of 0.
      ApplyCatalogueValues(u, d.kit.settings);
    } else if (w.Has("kit")) {
      // A kit written for the grenade pack is an error rather than being ignored, so a designer
      // does not tune values that nothing would read. The pack's kit keeps its default values.
      w["kit"].Fail("the grenade pack is never carried and has no kit weapon");
    }
    out.catalogue.push_back(std::move(d));
  }
  // The whole list may be missing, but CheckWeapons still asks for a picture for slot 1, and
  // catalogue slots start at 2, so in practice an extra slot must fill it.
  if (const auto extra = root.Optional("extraSlots")) {
    const std::size_t m = extra->Size(0, 16);
    for (std::size_t i = 0; i < m; ++i) {
      const JsonField e = extra->At(i);
      e.AllowOnly({"slot", "name", "picture", "kit"});
      ExtraSlotData d;
      d.slot = e["slot"].Int(0, kMaxSlot);
      d.name = e["name"].String(kNameLength);
      d.picture = e["picture"].String(kNameLength);
      ReadKit(e["kit"], d.kit, WeaponKeys::Own);
      out.extraSlots.push_back(std::move(d));
    }
  }
  const JsonField grenade = root["grenade"];
  grenade.AllowOnly({"kit"});
  ReadKit(grenade["kit"], out.grenade, WeaponKeys::Own);
  // Set after ReadKit, so the off-hand grenade is explosive whether or not its kit says so.
  out.grenade.settings.fireMode = WeaponFireMode::Explosive;
  return out;
}

// --- sounds.json ---

SoundsData ReadSounds(const JsonDocument& doc) {
  const JsonField root = doc.Root();
  root.AllowOnly({"clips", "sounds", "timeWarningClip", "headShotClip"});
  SoundsData out;
  const JsonField clips = root["clips"];
  const std::size_t n = clips.Size(1, 256);
  for (std::size_t i = 0; i < n; ++i) {
    const JsonField c = clips.At(i);
    c.AllowOnly({"name", "length"});
    // The length is at least 0.01, so no clip has a length of zero.
    out.clips.push_back({c["name"].String(kNameLength), c["length"].Float(0.01f, 3600.0f)});
  }
  const JsonField rows = root["sounds"];
  const std::size_t m = rows.Size(1, 256);
  for (std::size_t i = 0; i < m; ++i) {
    const JsonField r = rows.At(i);
    r.AllowOnly({"name", "audioClip", "audioClips", "loop", "playRandomClip", "volume", "pitch"});
    SoundRowData d;
    d.name = r["name"].String(kNameLength);
    d.playRandomClip = r.BoolOr("playRandomClip", false);
    // A row fills either audioClips or audioClip, and writing the other key is an error. The
    // unused field stays empty, and CheckSounds counts on that when it walks audioClips for every
    // row.
    if (d.playRandomClip) {
      d.audioClips = ReadNames(r["audioClips"], 1, 32, kNameLength);
      if (r.Has("audioClip")) r["audioClip"].Fail("a row with \"playRandomClip\" plays one of \"audioClips\"");
    } else {
      d.audioClip = r["audioClip"].String(kNameLength);
      if (r.Has("audioClips")) r["audioClips"].Fail("only a row with \"playRandomClip\" plays one of \"audioClips\"");
    }
    d.loop = r.BoolOr("loop", false);
    d.volume = r.FloatOr("volume", 1.0f, 0.0f, 1.0f);
    d.pitch = r.FloatOr("pitch", 1.0f, 0.1f, 3.0f);
    out.sounds.push_back(std::move(d));
  }
  // These two name clips directly, not rows of the sound table; CheckSounds looks them up among
  // the clips accordingly.
  out.timeWarningClip = root["timeWarningClip"].String(kNameLength);
  out.headShotClip = root["headShotClip"].String(kNameLength);
  return out;
}

// --- drops.json ---

EnemyDeathPickupType ReadPickupType(const JsonField& f) {
  // The match is exact, so "coins" in small letters is refused. Fail ends the load, which is why
  // no return follows the last line.
  const std::string s = f.String(16);
  if (s == "COINS") return EnemyDeathPickupType::COINS;
  if (s == "HEALTH") return EnemyDeathPickupType::HEALTH;
  if (s == "AMMO") return EnemyDeathPickupType::AMMO;
  if (s == "NONE") return EnemyDeathPickupType::NONE;
  f.Fail("must be \"COINS\", \"HEALTH\", \"AMMO\" or \"NONE\", is \"" + s + "\"");
}

DropsData ReadDrops(const JsonDocument& doc) {
  const JsonField root = doc.Root();
  root.AllowOnly({"pickups", "icons", "poolPerTemplate", "noticePool", "noticeSeconds"});
  DropsData out;
  const JsonField list = root["pickups"];
  const std::size_t n = list.Size(1, 16);
  // Entries of the same kind are kept, since repeating a kind is how its chance is raised: with
  // COINS in three of four entries, three drops in four are coins.
  for (std::size_t i = 0; i < n; ++i) {
    const JsonField p = list.At(i);
    p.AllowOnly({"name", "pickupType", "timeToDisable"});
    DropData d;
    d.name = p["name"].String(kNameLength);
    d.pickupType = ReadPickupType(p["pickupType"]);
    d.timeToDisable = p.FloatOr("timeToDisable", 6.0f, 0.1f, 600.0f);
    out.pickups.push_back(std::move(d));
  }
  const JsonField icons = root["icons"];
  icons.AllowOnly({"COINS", "HEALTH", "AMMO", "NONE"});
  // The array is indexed by the value of EnemyDeathPickupType, so the order written here has to
  // follow the enum. A changed order would still compile and show the wrong icon.
  out.icons = {icons["COINS"].String(kNameLength), icons["HEALTH"].String(kNameLength),
               icons["AMMO"].String(kNameLength), icons["NONE"].String(kNameLength)};
  out.poolPerTemplate = root.IntOr("poolPerTemplate", 6, 1, 64);
  out.noticePool = root.IntOr("noticePool", 6, 1, 64);
  out.noticeSeconds = root.FloatOr("noticeSeconds", 1.5f, 0.1f, 60.0f);
  return out;
}

// --- enemies.json ---

SoldierData ReadSoldier(const JsonField& f, bool enemy) {
  SoldierData d;
  if (enemy) {
    ReadCharacterAISettings(f, d.ai,
                            {"name", "sections", "minLevel", "hitPoints", "headMultiplier", "bodyMultiplier",
                             "bodyStayTime", "dropsWeapon"});
  } else {
    ReadCharacterAISettings(f, d.ai, {"name", "hitPoints", "headMultiplier", "bodyMultiplier", "bodyStayTime", "dropsWeapon"});
    // Set after the settings are read, so the companion always follows on use, whatever the reader
    // stored.
    d.ai.followOnUse = true;
  }
  d.name = f["name"].String(kNameLength);
  if (enemy) {
    const JsonField sections = f["sections"];
    const std::size_t n = sections.Size(1, 32);
    // This file alone cannot tell how many sections exist, so only 0..31 is enforced here.
    // CheckEnemies compares each index with the real count.
    for (std::size_t i = 0; i < n; ++i) d.sections.push_back(sections.At(i).Int(0, 31));
    d.minLevel = f.IntOr("minLevel", 0, 0, 1000);
  }
  d.hitPoints = f["hitPoints"].Float(1.0f, 100000.0f);
  d.headMultiplier = f.FloatOr("headMultiplier", 3.0f, 0.0f, 100.0f);
  d.bodyMultiplier = f.FloatOr("bodyMultiplier", 1.0f, 0.0f, 100.0f);
  d.bodyStayTime = f.FloatOr("bodyStayTime", 3.0f, 0.0f, 60.0f);
  d.dropsWeapon = f["dropsWeapon"].Int(0, kMaxSlot);
  return d;
}

EnemiesData ReadEnemies(const JsonDocument& doc) {
  const JsonField root = doc.Root();
  root.AllowOnly({"variants", "companion", "looks"});
  EnemiesData out;
  const JsonField list = root["variants"];
  const std::size_t n = list.Size(1, 32);
  // A variant is known by its position in this list, which is what RosterFor returns, so the
  // file's order has to be kept.
  for (std::size_t i = 0; i < n; ++i) out.variants.push_back(ReadSoldier(list.At(i), true));
  out.companion = ReadSoldier(root["companion"], false);
  out.looks = ReadNames(root["looks"], 1, 32, kNameLength);
  return out;
}

// --- rewards.json, tips.json ---

RewardsData ReadRewards(const JsonDocument& doc) {
  const JsonField root = doc.Root();
  root.AllowOnly({"keepOpen", "dayLengthSeconds", "showRewardName", "rewards"});
  RewardsData out;
  out.keepOpen = root.BoolOr("keepOpen", false);
  // The limit is 31 days, 2678400 seconds. Whole seconds of that size are still exact in a float
  // before the value is widened to the double field.
  out.dayLengthSeconds = root.FloatOr("dayLengthSeconds", 86400.0f, 1.0f, 31.0f * 86400.0f);
  out.showRewardName = root.BoolOr("showRewardName", true);
  const JsonField list = root["rewards"];
  const std::size_t n = list.Size(1, 31);
  for (std::size_t i = 0; i < n; ++i) {
    const JsonField r = list.At(i);
    r.AllowOnly({"unit", "amount", "picture"});
    // An amount of 0 is accepted here because the days that give a weapon require it; CheckRewards
    // demands at least 1 on the others.
    out.rewards.push_back({r["unit"].String(kNameLength), r["amount"].Int(0, 10000000),
                           r["picture"].String(kNameLength)});
  }
  return out;
}

TipsData ReadTips(const JsonDocument& doc) {
  const JsonField root = doc.Root();
  root.AllowOnly({"tips"});
  TipsData out;
  out.tips = ReadNames(root["tips"], 1, 100, 300);
  return out;
}

// --- labels.json ---

std::vector<NamedWords> ReadNamedWords(const JsonField& list, std::string_view wordsKey) {
  std::vector<NamedWords> out;
  const std::size_t n = list.Size(0, 500);
  for (std::size_t i = 0; i < n; ++i) {
    const JsonField e = list.At(i);
    e.AllowOnly({"name", wordsKey});
    NamedWords entry{e["name"].String(kNameLength), e[wordsKey].String(kNameLength)};
    // The lookup that applies the words takes the first match, so a second entry with the same
    // name would never show. The search covers one list only: a name may stand once in the
    // controls and once in the values. With 500 entries at most, comparing each with all earlier
    // ones stays cheap.
    for (const NamedWords& earlier : out) {
      if (earlier.name == entry.name) e["name"].Fail("is named twice");
    }
    out.push_back(std::move(entry));
  }
  return out;
}

LabelsData ReadLabels(const JsonDocument& doc) {
  const JsonField root = doc.Root();
  root.AllowOnly({"controls", "values"});
  LabelsData out;
  out.controls = ReadNamedWords(root["controls"], "label");
  out.values = ReadNamedWords(root["values"], "caption");
  return out;
}

// --- game.json ---

SliderRange ReadRange(const JsonField& f, float mustHold) {
  f.AllowOnly({"min", "max"});
  SliderRange r{f["min"].Float(0.0f, 100.0f), f["max"].Float(0.0f, 100.0f)};
  if (!(r.min < r.max)) f.Fail("\"min\" must lie below \"max\"");
  if (mustHold < r.min || mustHold > r.max) {
    f.Fail("must hold the default setting " + nlohmann::json(mustHold).dump());
  }
  return r;
}

GameData ReadGame(const JsonDocument& doc) {
  const JsonField root = doc.Root();
  root.AllowOnly({"gameSettings", "weaponSelection", "profile", "waveSpawner", "player", "consent",
                  "settingsPanel"});
  GameData out;

  const JsonField gs = root["gameSettings"];
  gs.AllowOnly({"enableTesting", "spawnCompanionAI", "companionNPCCount", "enemyWalkRadius",
                "waitTimeBeforeLevelCompelte", "levelCompleteSlowMoTime", "missionStartSoundDelay",
                "rotationSensitivity", "strafeSpeed"});
  // Keys read with square brackets must be present, while the Or readers fall back to the value
  // given in the call. A key's spelling has to match the data file letter for letter, both in the
  // list of allowed keys and where it is read.
  GameSettings& g = out.gameSettings;
  g.enableTesting = gs["enableTesting"].Bool();
  g.spawnCompanionAI = gs["spawnCompanionAI"].Bool();
  g.companionNPCCount = gs["companionNPCCount"].Int(0, 8);
  g.enemyWalkRadius = gs.FloatOr("enemyWalkRadius", 50.0f, 0.0f, 10000.0f);
  g.waitTimeBeforeLevelCompelte = gs["waitTimeBeforeLevelCompelte"].Float(0.0f, 60.0f);
  g.levelCompleteSlowMoTime = gs["levelCompleteSlowMoTime"].Float(0.0f, 60.0f);
  g.missionStartSoundDelay = gs["missionStartSoundDelay"].Float(0.0f, 60.0f);
  g.rotationSensitivity = gs.FloatOr("rotationSensitivity", 1.0f, 0.0f, 100.0f);
  g.strafeSpeed = gs.FloatOr("strafeSpeed", 1.0f, 0.0f, 100.0f);

  const JsonField ws = root["weaponSelection"];
  ws.AllowOnly({"enableTesting"});
  out.weaponSelectionTesting = ws["enableTesting"].Bool();

  const JsonField profile = root["profile"];
  profile.AllowOnly({"unlockAllWeaponsByDefault", "unlockAllLevelsByDefault", "coins", "grenades"});
  out.unlockAllWeaponsByDefault = profile["unlockAllWeaponsByDefault"].Bool();
  out.unlockAllLevelsByDefault = profile["unlockAllLevelsByDefault"].Bool();
  out.coins = profile.IntOr("coins", 0, 0, 100000000);
  out.grenades = profile.IntOr("grenades", 10, 0, 100000);

  const JsonField spawner = root["waveSpawner"];
  spawner.AllowOnly({"nextWaveEnemiesIncrement"});
  out.nextWaveEnemiesIncrement = spawner["nextWaveEnemiesIncrement"].Int(0, 100);

  const JsonField player = root["player"];
  player.AllowOnly({"hitPoints", "walkSpeed", "diagonalStrafeAmount", "lookSpeed", "slowMotionTimeScale",
                    "deathFadeTime", "switchTime", "lookPerSwipeUnit"});
  // The fallbacks given here overwrite the initial values in PlayerData. To change a default,
  // change it in both places; changing the struct alone has no effect on loaded content.
  PlayerData& p = out.player;
  p.hitPoints = player["hitPoints"].Float(1.0f, 100000.0f);
  p.walkSpeed = player["walkSpeed"].Float(0.1f, 100.0f);
  p.diagonalStrafeAmount = player.FloatOr("diagonalStrafeAmount", 0.7071f, 0.0f, 1.0f);
  p.lookSpeed = player.FloatOr("lookSpeed", 1.0f, 0.01f, 100.0f);
  p.slowMotionTimeScale = player.FloatOr("slowMotionTimeScale", 0.3f, 0.01f, 1.0f);
  p.deathFadeTime = player.FloatOr("deathFadeTime", 1.0f, 0.0f, 60.0f);
  p.switchTime = player.FloatOr("switchTime", 0.3f, 0.0f, 10.0f);
  p.lookPerSwipeUnit = player.FloatOr("lookPerSwipeUnit", 0.2f, 0.001f, 10.0f);

  const JsonField consent = root["consent"];
  consent.AllowOnly({"testDeviceId", "text", "links"});
  out.testDeviceId = consent["testDeviceId"].String(kNameLength, true);
  out.consentText = consent["text"].String(kTextLength);
  const JsonField links = consent["links"];
  const std::size_t n = links.Size(0, 16);
  for (std::size_t i = 0; i < n; ++i) {
    const JsonField l = links.At(i);
    l.AllowOnly({"name", "url"});
    out.consentLinks.push_back({l["name"].String(kNameLength), l["url"].String(kTextLength)});
  }

  const JsonField panel = root["settingsPanel"];
  panel.AllowOnly({"sensitivity", "strafe"});
  // The default settings come from the code, not from the file. Changing them in SettingsValues
  // can therefore make an unchanged game.json fail to load.
  const SettingsValues defaults;
  out.sensitivity = ReadRange(panel["sensitivity"], defaults.sensitivityValue);
  out.strafe = ReadRange(panel["strafe"], defaults.strafeValue);
  return out;
}

// --- The content as a whole ---

std::string Index(std::string_view list, std::size_t i) {
  std::string s(list);
  s.append("[").append(std::to_string(i)).append("]");
  return s;
}

void CheckLevels(const ContentData& c) {
  using namespace content_files;
  const LevelsData& levels = c.levels;
  for (std::size_t s = 0; s < c.sections.sections.size(); ++s) {
    const SectionData& section = c.sections.sections[s];
    // Together with the killTargets test below, this gives every level of every section a target:
    // a section of 30 levels fits under 40 levels per section, which in turn needs at least 40
    // targets.
    if (section.totalLevelsInSection > levels.totalLevelsPerSection) {
      throw ContentError(kSections, Index("sections", s) + ".totalLevelsInSection",
                         "must not exceed the levels per section of " + std::string(kLevels) + " (" +
                             std::to_string(levels.totalLevelsPerSection) + ")");
    }
    bool anchored = false;
    for (const FloorRect& r : section.floor) {
      // One rectangle holding the anchor is enough, and its edges count as inside. Only x and z
      // are compared; the anchor's height is not.
      anchored = anchored || (section.anchor.x >= r.x0 && section.anchor.x <= r.x1 &&
                              section.anchor.z >= r.z0 && section.anchor.z <= r.z1);
    }
    if (!anchored) {
      throw ContentError(kSections, Index("sections", s) + ".anchor", "must stand on the section's floor");
    }
  }
  // Every level button (totalLevelsPerSection of them) can choose its level.
  if (static_cast<int>(levels.killTargets.size()) < levels.totalLevelsPerSection) {
    throw ContentError(kLevels, "killTargets",
                       "needs an entry for each of the " + std::to_string(levels.totalLevelsPerSection) +
                           " levels, has " + std::to_string(levels.killTargets.size()));
  }
  // From the third level on a mission plays in waves, and the first wave (half the target) must
  // be smaller than the target.
  for (std::size_t k = 2; k < levels.killTargets.size(); ++k) {
    // The index counts from 0, so k = 2 is the third level. A target of 2 is fine for the first
    // two levels and refused from there on.
    if (levels.killTargets[k] < 3) {
      throw ContentError(kLevels, Index("killTargets", k), "must be at least 3 from the third level on");
    }
  }
}

void CheckWeapons(const ContentData& c) {
  using namespace content_files;
  const WeaponsData& w = c.weapons;
  int grenadePacks = 0;
  for (std::size_t k = 0; k < w.catalogue.size(); ++k) {
    const CatalogueWeaponData& e = w.catalogue[k];
    const std::string at = Index("catalogue", k);
    // The reset numbers position k as slot k + 2; content that agrees keeps its slots after one.
    if (e.record.weaponID != static_cast<int>(k) + 2) {
      throw ContentError(kWeapons, at + ".weaponID", "must be " + std::to_string(k + 2) + " (position + 2)");
    }
    // Past the ID test above, catalogue slots are unique and run without gaps from 2: eight
    // entries take slots 2 to 9.
    if (e.record.isGrenade) ++grenadePacks;
  }
  if (grenadePacks != 1) throw ContentError(kWeapons, "catalogue", "must hold exactly one grenade pack");
  const CatalogueWeaponData& first = w.catalogue.front();
  if (first.record.isGrenade || first.record.locked) {
    throw ContentError(kWeapons, "catalogue[0]", "must be an unlocked gun: the first weapon is always available");
  }
  // The daily rewards of days 2, 4 and 7 unlock these positions.
  for (std::size_t k : {1u, 3u, 5u}) {
    if (w.catalogue[k].record.isGrenade) {
      throw ContentError(kWeapons, Index("catalogue", k), "must be a gun: a daily reward unlocks it");
    }
  }
  std::vector<int> slots;
  for (const auto& e : w.catalogue) slots.push_back(e.record.weaponID);
  for (std::size_t i = 0; i < w.extraSlots.size(); ++i) {
    // Each accepted extra slot joins the list, so two extra slots with the same number collide as
    // well. With catalogue slots 2 to 9, an extra slot 9 is refused and 10 is accepted.
    if (std::find(slots.begin(), slots.end(), w.extraSlots[i].slot) != slots.end()) {
      throw ContentError(kWeapons, Index("extraSlots", i) + ".slot", "is already taken by another weapon");
    }
    slots.push_back(w.extraSlots[i].slot);
  }
  // The mission's picture table gives slot n its picture at entry n - 1, from slot 1 up.
  for (int slot = 1; slot <= HighestSlot(w); ++slot) {
    // SlotPicture also returns an empty name for a slot nobody uses, so this finds gaps: with the
    // catalogue ending at slot 12, an extra slot 14 fails because slot 13 is missing. Slot 0 is
    // not looked at.
    if (SlotPicture(w, slot).empty()) {
      throw ContentError(kWeapons, "extraSlots", "slot " + std::to_string(slot) + " has no weapon and no picture");
    }
  }
  // The scope overlay comes up for slots 3 and 12 only.
  for (std::size_t k = 0; k < w.catalogue.size(); ++k) {
    const CatalogueWeaponData& e = w.catalogue[k];
    if (!e.carried) continue;
    // The rule works both ways: a scoped slot must zoom and any other must not. Slots 3 and 12 are
    // positions 1 and 10, so the second one matters only in a catalogue of at least 11 entries.
    const bool scoped = e.record.weaponID == 3 || e.record.weaponID == 12;
    if (e.kit.settings.canZoom != scoped) {
      throw ContentError(kWeapons, Index("catalogue", k) + ".kit.canZoom",
                         scoped ? "must be true: slots 3 and 12 are the scoped weapons"
                                : "must be false: only slots 3 and 12 have a scope");
    }
  }
  for (std::size_t i = 0; i < w.extraSlots.size(); ++i) {
    if (w.extraSlots[i].kit.settings.canZoom) {
      throw ContentError(kWeapons, Index("extraSlots", i) + ".kit.canZoom", "must be false: only slots 3 and 12 have a scope");
    }
  }
}

void CheckSounds(const ContentData& c) {
  using namespace content_files;
  const SoundsData& s = c.sounds;
  auto known = [&s](const std::string& clip) {
    return std::any_of(s.clips.begin(), s.clips.end(), [&clip](const ClipData& d) { return d.name == clip; });
  };
  for (std::size_t i = 0; i < s.sounds.size(); ++i) {
    const SoundRowData& r = s.sounds[i];
    const std::string at = Index("sounds", i);
    // A row that plays a random clip has an empty audioClip, so it is skipped here and judged by
    // its audioClips below.
    if (!r.playRandomClip && !known(r.audioClip)) {
      throw ContentError(kSounds, at + ".audioClip", "names no clip of \"clips\": \"" + r.audioClip + "\"");
    }
    for (std::size_t k = 0; k < r.audioClips.size(); ++k) {
      if (!known(r.audioClips[k])) {
        throw ContentError(kSounds, at + Index(".audioClips", k), "names no clip of \"clips\": \"" + r.audioClips[k] + "\"");
      }
    }
  }
  for (std::string_view name : GameSoundNames()) {
    const bool found = std::any_of(s.sounds.begin(), s.sounds.end(), [name](const SoundRowData& r) { return r.name == name; });
    if (!found) throw ContentError(kSounds, "sounds", "has no row named \"" + std::string(name) + "\", which the game plays");
  }
  // A weapon's shot names a row of the table, as the sounds the game plays do.
  auto row = [&s](const std::string& name) {
    // An empty name passes, so a weapon may go without a shot sound; any other name must match a
    // row exactly.
    return name.empty() || std::any_of(s.sounds.begin(), s.sounds.end(), [&name](const SoundRowData& r) { return r.name == name; });
  };
  for (std::size_t i = 0; i < c.weapons.catalogue.size(); ++i) {
    const std::string& sound = c.weapons.catalogue[i].kit.settings.fireSound;
    if (!row(sound)) throw ContentError(kWeapons, Index("catalogue", i) + ".kit.fireSound", "names no row of the sound table: \"" + sound + "\"");
  }
  for (std::size_t i = 0; i < c.weapons.extraSlots.size(); ++i) {
    const std::string& sound = c.weapons.extraSlots[i].kit.settings.fireSound;
    if (!row(sound)) throw ContentError(kWeapons, Index("extraSlots", i) + ".kit.fireSound", "names no row of the sound table: \"" + sound + "\"");
  }
  if (!row(c.weapons.grenade.settings.fireSound)) {
    throw ContentError(kWeapons, "grenade.kit.fireSound", "names no row of the sound table: \"" + c.weapons.grenade.settings.fireSound + "\"");
  }
  if (!known(s.timeWarningClip)) throw ContentError(kSounds, "timeWarningClip", "names no clip of \"clips\"");
  if (!known(s.headShotClip)) throw ContentError(kSounds, "headShotClip", "names no clip of \"clips\"");
}

void CheckEnemies(const ContentData& c) {
  using namespace content_files;
  // CheckWeapons has run before this, so these slots hold no duplicates and each belongs to a real
  // weapon.
  const std::vector<int> holdable = HoldableSlots(c.weapons);
  auto isHoldable = [&holdable](int slot) { return std::find(holdable.begin(), holdable.end(), slot) != holdable.end(); };
  const int sections = static_cast<int>(c.sections.sections.size());
  for (std::size_t i = 0; i < c.enemies.variants.size(); ++i) {
    const SoldierData& v = c.enemies.variants[i];
    const std::string at = Index("variants", i);
    if (!isHoldable(v.dropsWeapon)) {
      throw ContentError(kEnemies, at + ".dropsWeapon", "names no slot the player can carry");
    }
    for (std::size_t k = 0; k < v.sections.size(); ++k) {
      // ReadSoldier already refused negative indices, so only the upper end is left to test. With
      // 4 sections, index 3 is the last valid one.
      if (v.sections[k] >= sections) throw ContentError(kEnemies, at + Index(".sections", k), "names no section");
    }
  }
  if (!isHoldable(c.enemies.companion.dropsWeapon)) {
    throw ContentError(kEnemies, "companion.dropsWeapon", "names no slot the player can carry");
  }
  // The wave spawner redraws a variant that would drop the gun in hand, so every roster must
  // hold, for every gun the player can hold, a variant dropping another one.
  for (int s = 0; s < sections; ++s) {
    const int levels = c.sections.sections[static_cast<std::size_t>(s)].totalLevelsInSection;
    for (int level = 0; level < levels; ++level) {
      const std::vector<int> roster = RosterFor(c.enemies, s, level);
      const std::string where = "section " + std::to_string(s) + " level " + std::to_string(level);
      // Tested first because any_of over an empty roster is false, and the loop below would then
      // report a shared drop instead of the missing variants.
      if (roster.empty()) throw ContentError(kEnemies, "variants", "no variant fights in " + where);
      for (int slot : holdable) {
        // Since every drop is itself a slot the player can hold, this amounts to asking for two
        // different drops in each roster. Variants dropping slots 4 and 6 pass for every slot
        // held; two variants both dropping slot 4 fail when slot 4 is held.
        const bool other = std::any_of(roster.begin(), roster.end(), [&](int v) {
          return c.enemies.variants[static_cast<std::size_t>(v)].dropsWeapon != slot;
        });
        if (!other) {
          throw ContentError(kEnemies, "variants",
                             "in " + where + " every variant drops slot " + std::to_string(slot) +
                                 ", so none can be spawned while the player holds it");
        }
      }
    }
  }
}

void CheckRewards(const ContentData& c) {
  using namespace content_files;
  // Days 2, 4 and 7 unlock the catalogue's weapons at positions 1, 3 and 5 instead of paying.
  const std::vector<std::pair<std::size_t, std::size_t>> weaponDays = {{2, 1}, {4, 3}, {7, 5}};
  // Days count from 1 and the list from 0, so day d is entry d - 1. A list shorter than seven days
  // is fine; the weapon days beyond its end are simply not tested.
  for (std::size_t d = 1; d <= c.rewards.rewards.size(); ++d) {
    const DailyRewardData& r = c.rewards.rewards[d - 1];
    const std::string at = Index("rewards", d - 1);
    const auto weapon = std::find_if(weaponDays.begin(), weaponDays.end(), [d](const auto& p) { return p.first == d; });
    if (weapon != weaponDays.end()) {
      // The position is valid because ReadWeapons demands at least 6 entries, and the name is set
      // because it reads one for each entry. CheckWeapons names the same positions 1, 3 and 5, so
      // a change to the weapon days must be made in both places.
      const std::string& name = *c.weapons.catalogue[weapon->second].record.weaponName;
      if (r.amount != 0) throw ContentError(kRewards, at + ".amount", "must be 0: day " + std::to_string(d) + " gives a weapon");
      if (r.unit != name) {
        throw ContentError(kRewards, at + ".unit", "must be \"" + name + "\", the weapon day " + std::to_string(d) + " unlocks");
      }
    } else if (r.amount < 1) {
      throw ContentError(kRewards, at + ".amount", "must be at least 1: day " + std::to_string(d) + " pays coins");
    }
  }
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. A sound added here becomes mandatory: CheckSounds refuses a sound table without a
// row of that name.
const std::vector<std::string_view>& GameSoundNames() {
  static const std::vector<std::string_view> names = {
      GlobalStringsContainer::MainMenuMusic,     GlobalStringsContainer::GamePlayMusic,
      GlobalStringsContainer::ButtonClickSound,  GlobalStringsContainer::MissionStartSound,
      GlobalStringsContainer::HeadShotSound,     GlobalStringsContainer::EnemyDown,
      GlobalStringsContainer::CTWin,             GlobalStringsContainer::STARSOUND,
      GlobalStringsContainer::PANELANIMATIONSOUND, GlobalStringsContainer::PickupSounds,
      GlobalStringsContainer::CTLose,            ShooterSounds::DryFire,
      ShooterSounds::Reload,                     ShooterSounds::HitLanded,
      ShooterSounds::PlayerHurt,                 ShooterSounds::Blast,
      ShooterSounds::SoldierShot,
  };
  return names;
}

std::vector<int> HoldableSlots(const WeaponsData& weapons) {
  std::vector<int> slots;
  for (const auto& e : weapons.extraSlots) slots.push_back(e.slot);
  for (const auto& e : weapons.catalogue) {
    if (e.carried) slots.push_back(e.record.weaponID);
  }
  // The extra slots were added first, so sorting is what puts the two lists in order: extra slots
  // 1 and 11 with guns 2, 3 and 4 become 1, 2, 3, 4, 11.
  std::sort(slots.begin(), slots.end());
  return slots;
}

// The catalogue is searched first. In checked content no slot appears in both lists, so the order
// does not affect the answer there.
std::string SlotPicture(const WeaponsData& weapons, int slot) {
  for (const auto& e : weapons.catalogue) {
    if (e.record.weaponID == slot) return e.picture;
  }
  for (const auto& e : weapons.extraSlots) {
    if (e.slot == slot) return e.picture;
  }
  return {};
}

int HighestSlot(const WeaponsData& weapons) {
  // Stays 0 when neither list has a weapon, so a loop from slot 1 up to the result does not run at
  // all.
  int highest = 0;
  for (const auto& e : weapons.catalogue) highest = std::max(highest, e.record.weaponID);
  for (const auto& e : weapons.extraSlots) highest = std::max(highest, e.slot);
  return highest;
}

std::vector<int> RosterFor(const EnemiesData& enemies, int section, int level) {
  std::vector<int> roster;
  for (std::size_t i = 0; i < enemies.variants.size(); ++i) {
    const SoldierData& v = enemies.variants[i];
    // Level and section both count from 0, so a minLevel of 5 brings the variant in at the sixth
    // level. There is no upper limit: once in, it stays to the section's last level. An empty
    // result means nobody fights there.
    if (level >= v.minLevel && std::find(v.sections.begin(), v.sections.end(), section) != v.sections.end()) {
      roster.push_back(static_cast<int>(i));
    }
  }
  return roster;
}

ContentData LoadContent(const ContentSource& source) {
  using namespace content_files;
  ContentData c;
  // No reader here needs another's result, so the order only decides which file's problem is
  // reported first. The checks wait until all of these structs are filled.
  c.sections = ReadSections(source.Read(kSections));
  c.levels = ReadLevels(source.Read(kLevels));
  c.weapons = ReadWeapons(source.Read(kWeapons));
  c.sounds = ReadSounds(source.Read(kSounds));
  c.drops = ReadDrops(source.Read(kDrops));
  c.enemies = ReadEnemies(source.Read(kEnemies));
  c.rewards = ReadRewards(source.Read(kRewards));
  c.tips = ReadTips(source.Read(kTips));
  c.labels = ReadLabels(source.Read(kLabels));
  c.game = ReadGame(source.Read(kGame));
  c.botPlayers = ReadBotPlayers(source.Read(kBotPlayers));
  CheckLevels(c);
  // Has to come before CheckEnemies and CheckRewards, which take the slots and the weapon
  // positions it has tested as given.
  CheckWeapons(c);
  CheckSounds(c);
  CheckEnemies(c);
  CheckRewards(c);
  // The curve is read once the sections it is written for are known to be sound.
  std::vector<int> levelsInSection;
  // Entry s belongs to section s, the same numbering the rows of the curve use, so the order of
  // the sections must be kept.
  for (const SectionData& section : c.sections.sections) levelsInSection.push_back(section.totalLevelsInSection);
  c.curve = ReadCurve(source.Read(kCurve), c.botPlayers, levelsInSection);
  return c;
}

}  // namespace fieldops
