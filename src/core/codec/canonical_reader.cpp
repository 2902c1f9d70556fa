/*
 * Decodes, in one forward pass, a message whose bytes follow the writer's own layout exactly.
 * ReadCanonicalMessage matches the constant blocks to find the kind of root, then reads the values
 * directly or passes a list to Levels or Weapons. Those two share ListState, which checks the list
 * frame, tracks ids and earlier strings, and counts the decoded size. Any departure gives nullopt
 * and leaves the caller's position alone, so an empty result means "not canonical", not
 * necessarily "corrupt".
 */
#include "core/codec/canonical_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "core/codec/canonical_blocks.h"
#include "core/codec/decode_limits.h"
#include "core/codec/record_layouts.h"
#include "core/codec/utf8_text.h"
#include "core/codec/wire_format.h"

namespace fieldops::codec_detail {
namespace {

using nrbf::RecordType;

// Ids 1 to 3 belong to the root, the library and the array, so element `i` of a list has id 4 + i.
constexpr std::int32_t kFirstElementId = 4;

constexpr std::uint8_t Code(RecordType type) { return static_cast<std::uint8_t>(type); }

// Records to fill in: every field is written, so start from ones without text to copy.
const LevelDetails kBlankLevel = [] {
  LevelDetails level;
  level.sectionName.reset();
  return level;
}();
const Weapon kBlankWeapon = [] {
  Weapon weapon;
  weapon.weaponName.reset();
  weapon.weaponDetails.reset();
  return weapon;
}();

// Every step answers "still canonical?"; the first "no" hands the message to the general reader.
class Canon {
 public:
  Canon(std::span<const std::uint8_t> data, std::size_t start)
      : begin_(data.data() + start), p_(begin_), end_(data.data() + data.size()) {}

  std::size_t used() const { return static_cast<std::size_t>(p_ - begin_); }

  bool Match(const std::vector<std::uint8_t>& block) {
    // The length is tested before the compare, and a mismatch moves nothing. ReadCanonicalMessage
    // depends on that when it tries one class block after another at the same place.
    if (static_cast<std::size_t>(end_ - p_) < block.size() || std::memcmp(p_, block.data(), block.size()) != 0) {
      return false;
    }
    p_ += block.size();
    return true;
  }

  bool Is(RecordType type) {
    if (p_ == end_ || *p_ != Code(type)) return false;
    ++p_;
    return true;
  }

  bool Byte(std::uint8_t& value) {
    if (p_ == end_) return false;
    value = *p_++;
    return true;
  }

  bool Int32(std::int32_t& value) {
    if (end_ - p_ < 4) return false;
    value = Load(0);
    p_ += 4;
    return true;
  }

  bool IdIs(std::int32_t id) {
    // Consumes the four bytes even when the id is wrong; that is harmless only because callers
    // give up on a false answer.
    std::int32_t value;
    return Int32(value) && value == id;
  }

  // `n` Int32-sized values, read with Load(i) and then skipped with Advance.
  bool Words(std::size_t n) const { return static_cast<std::size_t>(end_ - p_) >= 4 * n; }
  std::int32_t Load(std::size_t i) const {
    // Put together byte by byte, so neither alignment nor the host's byte order matters. There is
    // no bounds check here: call Words first for the whole run.
    const std::uint8_t* q = p_ + 4 * i;
    return std::bit_cast<std::int32_t>(static_cast<std::uint32_t>(q[0]) | static_cast<std::uint32_t>(q[1]) << 8 |
                                       static_cast<std::uint32_t>(q[2]) << 16 | static_cast<std::uint32_t>(q[3]) << 24);
  }
  float LoadFloat(std::size_t i) const { return std::bit_cast<float>(Load(i)); }
  void Advance(std::size_t words) { p_ += 4 * words; }

  bool Text(std::string_view& text) {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      if (p_ == end_) return false;
      const std::uint8_t b = *p_++;
      // The fifth length byte may add only three bits, 28 + 3 = 31, which keeps the length below
      // 2^31. The test also refuses a set continuation bit, so the loop ends after five bytes at
      // most.
      if (shift == 28 && b > 0x07) return false;
      length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) break;
    }
    if (length > static_cast<std::size_t>(end_ - p_)) return false;
    // The view points into the message and copies nothing, so it is valid only as long as the
    // input buffer.
    text = {reinterpret_cast<const char*>(p_), length};
    p_ += length;
    return true;
  }

 private:
  const std::uint8_t* begin_;
  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

// Strings of the message by id, in increasing id order, for references to earlier ones.
using StringIds = std::vector<std::pair<std::int32_t, std::string_view>>;

// Reading state of one list message. Ids must rise strictly through strings and upgrade
// references, which rules out duplicates and keeps `strings` sorted without a sort.
struct ListState {
  Canon& in;
  StringIds& strings;
  std::int32_t lastId = 0;  // strings and upgrades take ids above every earlier one
  std::size_t charged = 0;  // as the general reader counts it against the expansion limit

  // A string member: written here, a reference to an earlier string, or null.
  bool StringValue(std::optional<std::string>& out) {
    std::uint8_t type;
    if (!in.Byte(type)) return false;
    if (type == Code(RecordType::ObjectNull)) {
      out.reset();
      return true;
    }
    std::int32_t id;
    if (!in.Int32(id)) return false;
    std::string_view text;
    if (type == Code(RecordType::BinaryObjectString)) {
      // An id that does not rise is refused before it is stored, since the binary search below
      // needs the order.
      if (id <= lastId || !in.Text(text)) return false;
      lastId = id;
      strings.emplace_back(id, text);
    } else if (type == Code(RecordType::MemberReference)) {
      // Finds only strings already read; a reference to a later string, or to a record that is not
      // a string, fails.
      const auto it = std::lower_bound(strings.begin(), strings.end(), id,
                                       [](const auto& entry, std::int32_t key) { return entry.first < key; });
      if (it == strings.end() || it->first != id) return false;
      text = it->second;
    } else {
      return false;
    }
    out = RepairedUtf8(text);
    // Charged per use, not per stored string: 10 bytes written once and referenced twice count as
    // 30, because each member gets its own copy. This is what keeps a short message from expanding
    // without bound.
    charged += out->size();
    return true;
  }

  // The list frame after the list's class record: size, version, the array and its entries.
  bool Frame(const std::vector<std::uint8_t>& arrayTail, std::int32_t& size, std::int32_t& version,
             std::int32_t& capacity) {
    const CanonicalBlocks& c = Canonical();
    if (!in.Int32(size) || !in.Int32(version) || !in.Match(c.arrayHead) || !in.Int32(capacity) ||
        !in.Match(arrayTail)) {
      return false;
    }
    // Checked before the callers resize their lists by `size`. The capacity is only stored and
    // compared, so a huge one allocates nothing here.
    if (size < 0 || size > capacity || size > kMaxListRecords) return false;
    if (!in.Words(static_cast<std::size_t>(size))) return false;  // each entry takes 5 bytes
    for (std::int32_t i = 0; i < size; ++i) {
      // A size of 3 must be followed by references to 4, 5 and 6, in that order.
      if (!in.Is(RecordType::MemberReference) || !in.IdIs(kFirstElementId + i)) return false;
    }
    // The remaining entries as the writer puts them: one null record of the fitting kind.
    const std::int64_t nulls = static_cast<std::int64_t>(capacity) - size;
    // The record kind depends on the count, and exactly the writer's choice is accepted: capacity
    // 8 with size 3 leaves 5 nulls in the one-byte form, capacity 1000 leaves 997 in the Int32
    // form, and a full array has no null record.
    if (nulls == 1) {
      if (!in.Is(RecordType::ObjectNull)) return false;
    } else if (nulls >= 2 && nulls <= 255) {
      std::uint8_t count;
      if (!in.Is(RecordType::ObjectNullMultiple256) || !in.Byte(count) || count != nulls) return false;
    } else if (nulls >= 256) {
      std::int32_t count;
      if (!in.Is(RecordType::ObjectNullMultiple) || !in.Int32(count) || count != nulls) return false;
    }
    // With 3 elements this is 6, so the first string must have id 7 or more; an empty list gives
    // 3.
    lastId = kFirstElementId + size - 1;
    charged += sizeof(ListRecord);
    return true;
  }

  // The record header of element `i`: the member list for the first, a ClassWithId after.
  bool Element(std::int32_t id, std::int32_t firstId, const std::vector<std::uint8_t>& classTail) {
    // Only the first record of a class spells out its members; later ones name that record's id
    // instead. Upgrades use the same rule with the first upgrade's id.
    if (id == firstId) return in.Is(RecordType::ClassWithMembersAndTypes) && in.IdIs(id) && in.Match(classTail);
    return in.Is(RecordType::ClassWithId) && in.IdIs(id) && in.IdIs(firstId);
  }
};

// Reads the list's frame and then each level: its record header, its name, and ten integers in
// wire order.
std::optional<SaveRoot> Levels(Canon& in, StringIds& strings) {
  const CanonicalBlocks& c = Canonical();
  ListState state{in, strings};
  LevelList list;
  std::int32_t size = 0;
  if (!state.Frame(c.levelArrayTail, size, list.version, list.capacity)) return std::nullopt;
  list.items.resize(static_cast<std::size_t>(size), kBlankLevel);
  for (std::int32_t i = 0; i < size; ++i) {
    LevelDetails& level = list.items[static_cast<std::size_t>(i)];
    // Words(10) covers all the Load calls below, which do no checking of their own.
    if (!state.Element(kFirstElementId + i, kFirstElementId, c.levelClassTail) ||
        !state.StringValue(level.sectionName) || !in.Words(10)) {
      return std::nullopt;
    }
    level.levelID = in.Load(0);
    level.enemiesToSpawnAtLevelStart = in.Load(1);
    level.sectionNum = in.Load(2);
    level.levelNum = in.Load(3);
    level.levelTime = in.Load(4);
    level.totalEnemiesToKill = in.Load(5);
    level.enemiesLeft = in.Load(6);
    level.totalLevelsInSection = in.Load(7);
    level.totalUnlockedLevels = in.Load(8);
    level.xpLevelRequired = in.Load(9);
    in.Advance(10);
    state.charged += sizeof(LevelDetails);
  }
  // The budget is tested once the end record is read, because it is derived from the bytes the
  // whole message used.
  if (!in.Is(RecordType::MessageEnd) || state.charged > ExpansionBudget(in.used())) return std::nullopt;
  return list;
}

// Works in two passes, as the wire does: all weapons first, noting which of them refer to an
// upgrade, then the upgrade records in that same order.
std::optional<SaveRoot> Weapons(Canon& in, StringIds& strings) {
  const CanonicalBlocks& c = Canonical();
  ListState state{in, strings};
  WeaponList list;
  std::int32_t size = 0;
  if (!state.Frame(c.weaponArrayTail, size, list.version, list.capacity)) return std::nullopt;
  list.items.resize(static_cast<std::size_t>(size), kBlankWeapon);
  // Upgrade records follow the weapons in the order the weapons refer to them.
  thread_local std::vector<std::pair<std::int32_t, std::size_t>> upgrades;
  // The vector keeps its storage between calls on a thread, so entries of the previous message
  // must be dropped here.
  upgrades.clear();
  for (std::int32_t i = 0; i < size; ++i) {
    Weapon& weapon = list.items[static_cast<std::size_t>(i)];
    std::uint8_t locked;
    std::uint8_t isGrenade;
    std::uint8_t upgrade;
    if (!state.Element(kFirstElementId + i, kFirstElementId, c.weaponClassTail) ||
        !in.Int32(weapon.weaponID) || !state.StringValue(weapon.weaponName) || !state.StringValue(weapon.weaponDetails) ||
        !in.Byte(locked) || !in.Byte(isGrenade) || !in.Byte(upgrade)) {
      return std::nullopt;
    }
    // Any non-zero byte counts as true.
    weapon.locked = locked != 0;
    weapon.isGrenade = isGrenade != 0;
    if (upgrade == Code(RecordType::MemberReference)) {
      std::int32_t id;
      // Demanding a fresh, higher id means two weapons cannot share one upgrade record, and the
      // next weapon's new strings must lie above this id too.
      if (!in.Int32(id) || id <= state.lastId) return std::nullopt;
      state.lastId = id;
      upgrades.emplace_back(id, static_cast<std::size_t>(i));
    } else if (upgrade != Code(RecordType::ObjectNull)) {
      return std::nullopt;
    }
    state.charged += sizeof(Weapon);
  }
  for (const auto& [id, index] : upgrades) {
    // The first noted id is the one whose record carries the member list. With no upgrades the
    // loop does not run, so front() is never called on an empty vector.
    if (!state.Element(id, upgrades.front().first, c.upgradeClassTail) || !in.Words(17)) return std::nullopt;
    WeaponUpgradeSettings& u = list.items[index].weaponUpgradeSettings.emplace();
    // The seventeen values are four bytes each, 68 in all, with floats and integers mixed; each
    // index is the value's place on the wire, so reordering these lines is harmless but
    // renumbering is not.
    u.ammo = in.LoadFloat(0);
    u.damage = in.LoadFloat(1);
    u.maxDamage = in.LoadFloat(2);
    u.damageRemainingUpgrades = in.Load(3);
    u.force = in.LoadFloat(4);
    u.maxForce = in.LoadFloat(5);
    u.forceRemainingUpgrades = in.Load(6);
    u.range = in.LoadFloat(7);
    u.maxRange = in.LoadFloat(8);
    u.rangeRemainingUpgrades = in.Load(9);
    u.fireRate = in.LoadFloat(10);
    u.maxFireRate = in.LoadFloat(11);
    u.fireRateRemainingUpgrades = in.Load(12);
    u.grenadeCount = in.Load(13);
    u.addToGrenades = in.Load(14);
    u.price = in.Load(15);
    u.upgradePrice = in.Load(16);
    in.Advance(17);
    state.charged += sizeof(WeaponUpgradeSettings);
  }
  if (!in.Is(RecordType::MessageEnd) || state.charged > ExpansionBudget(in.used())) return std::nullopt;
  return list;
}

}  // namespace

std::optional<SaveRoot> ReadCanonicalMessage(std::span<const std::uint8_t> data, std::size_t& position,
                                             std::optional<SaveRootKind> expected) {
  // A position past the end would make Canon's start pointer invalid; one exactly at the end is
  // allowed and fails at the header.
  if (position > data.size()) return std::nullopt;
  const CanonicalBlocks& c = Canonical();
  Canon in(data, position);
  if (!in.Match(c.header)) return std::nullopt;
  std::optional<SaveRoot> root;
  // Without an expected kind every root is accepted; with one, a different kind leaves `root`
  // empty even though its class block matched.
  const auto wanted = [&](SaveRootKind kind) { return !expected || *expected == kind; };
  // The boxed integer comes first because its message has no library record, while the other three
  // kinds share one before their class.
  if (in.Match(c.int32Class)) {
    std::int32_t value;
    if (wanted(SaveRootKind::Int32) && in.Int32(value) && in.Is(RecordType::MessageEnd)) root = value;
  } else if (in.Match(c.library)) {
    if (in.Match(c.settingsClass)) {
      std::uint8_t soundOn;
      if (wanted(SaveRootKind::Settings) && in.Byte(soundOn) && in.Words(3)) {
        const SettingsValues settings{soundOn != 0, in.LoadFloat(0), in.LoadFloat(1), in.LoadFloat(2)};
        in.Advance(3);
        if (in.Is(RecordType::MessageEnd)) root = settings;
      }
    } else if (in.Match(c.levelListClass)) {
      thread_local StringIds strings;
      // The storage is reused per thread, and the old entries view an earlier message's buffer, so
      // they must go before any lookup. The decoded records hold their own copies of the text.
      strings.clear();
      if (wanted(SaveRootKind::Levels)) root = Levels(in, strings);
    } else if (in.Match(c.weaponListClass)) {
      thread_local StringIds strings;
      strings.clear();
      if (wanted(SaveRootKind::Weapons)) root = Weapons(in, strings);
    }
  }
  // Moves past this one message only, and only on success, so after a refusal another reader can
  // start again from the same byte.
  if (root) position += in.used();
  return root;
}

}  // namespace fieldops::codec_detail
