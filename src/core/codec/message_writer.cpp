#include "core/codec/message_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/codec/canonical_blocks.h"
#include "core/codec/wire_format.h"

namespace fieldops::codec_detail {
namespace {

using nrbf::RecordType;

// A repeated string is written once and referenced afterwards, as the reference writer does,
// but only up to this length: a 5-byte reference then never stands for more than 32 decoded
// bytes, which keeps every file we write inside the reader's expansion limit.
constexpr std::size_t kMaxSharedStringBytes = 128;

// The fixed ids of a list message: the list, the library, the element array, the first element.
constexpr std::int32_t kFirstElementId = 4;

// Writes through a raw cursor into `out`, growing it in large steps; the vector is cut to the
// bytes written when the sink goes away.
class Sink {
 public:
  explicit Sink(std::vector<std::uint8_t>& out) : out_(out) {}
  ~Sink() { out_.resize(Used()); }
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;

  // Makes room for at least `n` more bytes at once, so that writing them touches the vector
  // (which zero-fills what it grows by) only this one time.
  void Expect(std::size_t n) {
    if (static_cast<std::size_t>(end_ - cur_) < n) Grow(n);
  }

  // `n` bytes at the end of what is written, counted as written.
  std::uint8_t* Room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - cur_) < n) Grow(std::max<std::size_t>(n + 256, out_.size()));
    std::uint8_t* p = cur_;
    cur_ += n;
    return p;
  }

  void Bytes(const std::vector<std::uint8_t>& block) { std::memcpy(Room(block.size()), block.data(), block.size()); }
  void Byte(std::uint8_t value) { *Room(1) = value; }
  void Record(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
  void Int32(std::int32_t value) { Put(Room(4), std::bit_cast<std::uint32_t>(value)); }

  // A record type byte and one or two Int32 fields.
  void Record(RecordType type, std::int32_t a) {
    std::uint8_t* p = Room(5);
    p[0] = static_cast<std::uint8_t>(type);
    Put(p + 1, std::bit_cast<std::uint32_t>(a));
  }
  void Record(RecordType type, std::int32_t a, std::int32_t b) {
    std::uint8_t* p = Room(9);
    p[0] = static_cast<std::uint8_t>(type);
    Put(p + 1, std::bit_cast<std::uint32_t>(a));
    Put(p + 5, std::bit_cast<std::uint32_t>(b));
  }

  // A BinaryObjectString record.
  void ObjectString(std::int32_t id, std::string_view text) {
    Record(RecordType::BinaryObjectString, id);
    String(text);
  }

  // Length-prefixed string: the byte count in 7-bit groups, lowest first, then the bytes.
  void String(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
      throw std::invalid_argument("a string of " + std::to_string(text.size()) +
                                  " bytes is longer than the format allows");
    }
    std::uint8_t* p = Room(5 + text.size());
    auto length = static_cast<std::uint32_t>(text.size());
    std::size_t n = 0;
    while (length >= 0x80) {
      p[n++] = static_cast<std::uint8_t>(length | 0x80);
      length >>= 7;
    }
    p[n++] = static_cast<std::uint8_t>(length);
    if (!text.empty()) std::memcpy(p + n, text.data(), text.size());
    cur_ -= 5 - n;  // room was taken for the longest length prefix
  }

  static void Put(std::uint8_t* p, std::uint32_t bits) {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(p, &bits, 4);
    } else {
      p[0] = static_cast<std::uint8_t>(bits);
      p[1] = static_cast<std::uint8_t>(bits >> 8);
      p[2] = static_cast<std::uint8_t>(bits >> 16);
      p[3] = static_cast<std::uint8_t>(bits >> 24);
    }
  }
  static void Put(std::uint8_t* p, std::int32_t value) { Put(p, std::bit_cast<std::uint32_t>(value)); }
  static void Put(std::uint8_t* p, float value) { Put(p, std::bit_cast<std::uint32_t>(value)); }

 private:
  std::size_t Used() const { return out_.size() - static_cast<std::size_t>(end_ - cur_); }

  void Grow(std::size_t n) {
    const std::size_t used = Used();
    out_.resize(used + n);
    cur_ = out_.data() + used;
    end_ = out_.data() + out_.size();
  }

  std::vector<std::uint8_t>& out_;
  std::uint8_t* cur_ = nullptr;
  std::uint8_t* end_ = nullptr;
};

// The strings already written in this message, by text, for references to repeats. Open
// addressing; one table per thread serves every message, emptied by a generation count so
// that a message costs no allocation and no clearing.
class StringTable {
 public:
  static StringTable& ForMessage() {
    thread_local StringTable table;
    if (table.slots_.size() > kKeptSlots) std::vector<Slot>().swap(table.slots_);
    if (table.slots_.empty()) table.slots_.resize(64);
    if (++table.generation_ == 0) {
      std::fill(table.slots_.begin(), table.slots_.end(), Slot{});
      table.generation_ = 1;
    }
    table.count_ = 0;
    return table;
  }

  // The id of an earlier equal string, or 0 (ids start at 1) after remembering this one as `id`.
  std::int32_t FindOrAdd(std::string_view text, std::int32_t id) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    const std::uint64_t hash = Hash(text);
    std::size_t i = hash & (slots_.size() - 1);
    for (; slots_[i].generation == generation_; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i].hash == hash && slots_[i].text == text) return slots_[i].id;
    }
    slots_[i] = {text, hash, id, generation_};
    ++count_;
    return 0;
  }

 private:
  struct Slot {
    std::string_view text;
    std::uint64_t hash = 0;
    std::int32_t id = 0;
    std::uint32_t generation = 0;
  };
  static constexpr std::size_t kKeptSlots = 4096;

  // Eight bytes at a time: the strings are short names and sentences.
  static std::uint64_t Hash(std::string_view text) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ text.size();
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i, 8);
      h = std::rotl((h ^ word) * 0xFF51AFD7ED558CCDull, 29);
    }
    std::uint64_t tail = 0;
    if (i < text.size()) std::memcpy(&tail, text.data() + i, text.size() - i);
    h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 32);
  }

  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.generation != generation_) continue;
      std::size_t i = slot.hash & (slots_.size() - 1);
      while (slots_[i].generation == generation_) i = (i + 1) & (slots_.size() - 1);
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
  std::uint32_t generation_ = 0;
};

// One message being written: the sink, the id counter and the strings met so far.
class Message {
 public:
  explicit Message(std::vector<std::uint8_t>& out) : sink(out), strings_(StringTable::ForMessage()) {}

  std::int32_t NextId() { return next_id_++; }
  void SetNextId(std::int32_t id) { next_id_ = id; }

  // Every string occurrence takes the next id. The reference writer hands a repeated string an
  // id of its own before it finds the earlier copy and writes a reference instead, so that id
  // goes unused; doing the same keeps our ids, and so our bytes, the same as its.
  void StringValue(const std::optional<std::string>& text) {
    if (!text) {
      sink.Record(RecordType::ObjectNull);
      return;
    }
    const std::int32_t id = NextId();
    if (text->size() <= kMaxSharedStringBytes) {
      if (const std::int32_t earlier = strings_.FindOrAdd(*text, id); earlier != 0) {
        sink.Record(RecordType::MemberReference, earlier);
        return;
      }
    }
    sink.ObjectString(id, *text);
  }

  // Consecutive null entries as one record.
  void NullRun(std::int64_t count) {
    if (count <= 0) return;
    if (count == 1) {
      sink.Record(RecordType::ObjectNull);
    } else if (count <= 255) {
      sink.Record(RecordType::ObjectNullMultiple256);
      sink.Byte(static_cast<std::uint8_t>(count));
    } else {
      sink.Record(RecordType::ObjectNullMultiple, static_cast<std::int32_t>(count));
    }
  }

  // The list record, its element array and the array's entries.
  void ListFrame(const std::vector<std::uint8_t>& listClass, const std::vector<std::uint8_t>& arrayTail,
                 std::int32_t count, std::int32_t capacity, std::int32_t version) {
    const CanonicalBlocks& c = Canonical();
    sink.Bytes(c.header);
    sink.Bytes(c.library);
    sink.Bytes(listClass);
    std::uint8_t* p = sink.Room(8);
    Sink::Put(p, count);
    Sink::Put(p + 4, version);
    sink.Bytes(c.arrayHead);
    sink.Int32(capacity);
    sink.Bytes(arrayTail);
    p = sink.Room(5 * static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i, p += 5) {
      p[0] = static_cast<std::uint8_t>(RecordType::MemberReference);
      Sink::Put(p + 1, kFirstElementId + i);
    }
    NullRun(static_cast<std::int64_t>(capacity) - count);
    next_id_ = kFirstElementId + count;
  }

  // A game-class record: the full member list for the first object of its class, a
  // ClassWithId naming that first object for the others.
  void GameRecord(std::int32_t id, std::int32_t firstId, const std::vector<std::uint8_t>& classTail) {
    if (id == firstId) {
      sink.Record(RecordType::ClassWithMembersAndTypes, id);
      sink.Bytes(classTail);
    } else {
      sink.Record(RecordType::ClassWithId, id, firstId);
    }
  }

  Sink sink;

 private:
  StringTable& strings_;
  std::int32_t next_id_ = 1;
};

// Appends a whole message or nothing: a failure part way restores `out`.
template <class WriteFn>
void Append(std::vector<std::uint8_t>& out, WriteFn&& write) {
  const std::size_t before = out.size();
  try {
    write();
  } catch (...) {
    out.resize(before);
    throw;
  }
}

std::int32_t CheckedCapacity(std::size_t size, const ListShape& shape) {
  if (size > static_cast<std::size_t>(kMaxListRecords)) {
    throw std::invalid_argument("a list of " + std::to_string(size) + " records is longer than the " +
                                std::to_string(kMaxListRecords) + " a save file may hold");
  }
  const auto count = static_cast<std::int32_t>(size);
  const std::int32_t capacity = shape.capacity.value_or(count);
  if (capacity < count) {
    throw std::invalid_argument("list capacity " + std::to_string(capacity) + " is smaller than its " +
                                std::to_string(count) + " records");
  }
  return capacity;
}

// The ten Int32 members after `sectionName`, in wire order.
void LevelNumbers(std::uint8_t* p, const LevelDetails& l) {
  const std::int32_t values[10] = {l.levelID,     l.enemiesToSpawnAtLevelStart, l.sectionNum,
                                   l.levelNum,    l.levelTime,                  l.totalEnemiesToKill,
                                   l.enemiesLeft, l.totalLevelsInSection,       l.totalUnlockedLevels,
                                   l.xpLevelRequired};
  for (int i = 0; i < 10; ++i) Sink::Put(p + 4 * i, values[i]);
}

void UpgradeValues(std::uint8_t* p, const WeaponUpgradeSettings& u) {
  Sink::Put(p + 0, u.ammo);
  Sink::Put(p + 4, u.damage);
  Sink::Put(p + 8, u.maxDamage);
  Sink::Put(p + 12, u.damageRemainingUpgrades);
  Sink::Put(p + 16, u.force);
  Sink::Put(p + 20, u.maxForce);
  Sink::Put(p + 24, u.forceRemainingUpgrades);
  Sink::Put(p + 28, u.range);
  Sink::Put(p + 32, u.maxRange);
  Sink::Put(p + 36, u.rangeRemainingUpgrades);
  Sink::Put(p + 40, u.fireRate);
  Sink::Put(p + 44, u.maxFireRate);
  Sink::Put(p + 48, u.fireRateRemainingUpgrades);
  Sink::Put(p + 52, u.grenadeCount);
  Sink::Put(p + 56, u.addToGrenades);
  Sink::Put(p + 60, u.price);
  Sink::Put(p + 64, u.upgradePrice);
}

}  // namespace

void WriteSettingsMessage(std::vector<std::uint8_t>& out, const SettingsValues& settings) {
  Append(out, [&] {
    const CanonicalBlocks& c = Canonical();
    Sink sink(out);
    sink.Expect(c.header.size() + c.library.size() + c.settingsClass.size() + 14);
    sink.Bytes(c.header);
    sink.Bytes(c.library);
    sink.Bytes(c.settingsClass);
    std::uint8_t* p = sink.Room(14);
    p[0] = settings.soundOn ? 1 : 0;
    Sink::Put(p + 1, settings.soundVolume);
    Sink::Put(p + 5, settings.sensitivityValue);
    Sink::Put(p + 9, settings.strafeValue);
    p[13] = static_cast<std::uint8_t>(RecordType::MessageEnd);
  });
}

void WriteInt32Message(std::vector<std::uint8_t>& out, std::int32_t value) {
  Append(out, [&] {
    const CanonicalBlocks& c = Canonical();
    Sink sink(out);
    sink.Expect(c.header.size() + c.int32Class.size() + 5);
    sink.Bytes(c.header);
    sink.Bytes(c.int32Class);
    std::uint8_t* p = sink.Room(5);
    Sink::Put(p, value);
    p[4] = static_cast<std::uint8_t>(RecordType::MessageEnd);
  });
}

void WriteLevelListMessage(std::vector<std::uint8_t>& out, RecordSequence<LevelDetails> levels, ListShape shape) {
  const std::int32_t capacity = CheckedCapacity(levels.count, shape);
  const auto count = static_cast<std::int32_t>(levels.count);
  Append(out, [&] {
    const CanonicalBlocks& c = Canonical();
    Message m(out);
    std::size_t bound = 600 + c.levelClassTail.size() + levels.count * (5 + 9 + 40 + 10);
    for (std::size_t i = 0; i < levels.count; ++i) bound += levels[i].sectionName ? levels[i].sectionName->size() : 0;
    m.sink.Expect(bound);
    m.ListFrame(c.levelListClass, c.levelArrayTail, count, capacity, shape.version);
    for (std::int32_t i = 0; i < count; ++i) {
      const LevelDetails& level = levels[static_cast<std::size_t>(i)];
      m.GameRecord(kFirstElementId + i, kFirstElementId, c.levelClassTail);
      m.StringValue(level.sectionName);
      LevelNumbers(m.sink.Room(40), level);
    }
    m.sink.Record(RecordType::MessageEnd);
  });
}

void WriteWeaponListMessage(std::vector<std::uint8_t>& out, RecordSequence<Weapon> weapons, ListShape shape) {
  const std::int32_t capacity = CheckedCapacity(weapons.count, shape);
  const auto count = static_cast<std::int32_t>(weapons.count);
  Append(out, [&] {
    const CanonicalBlocks& c = Canonical();
    Message m(out);
    std::size_t bound = 600 + c.weaponClassTail.size() + c.upgradeClassTail.size() + weapons.count * (5 + 9 + 4 + 20 + 2 + 5 + 9 + 68);
    for (std::size_t i = 0; i < weapons.count; ++i) {
      const Weapon& weapon = weapons[i];
      bound += (weapon.weaponName ? weapon.weaponName->size() : 0) + (weapon.weaponDetails ? weapon.weaponDetails->size() : 0);
    }
    m.sink.Expect(bound);
    m.ListFrame(c.weaponListClass, c.weaponArrayTail, count, capacity, shape.version);
    // Upgrade records are queued behind the weapons, with the ids handed out as each weapon
    // is written.
    std::vector<std::pair<std::int32_t, const WeaponUpgradeSettings*>> upgrades;
    upgrades.reserve(weapons.count);
    for (std::int32_t i = 0; i < count; ++i) {
      const Weapon& weapon = weapons[static_cast<std::size_t>(i)];
      m.GameRecord(kFirstElementId + i, kFirstElementId, c.weaponClassTail);
      m.sink.Int32(weapon.weaponID);
      m.StringValue(weapon.weaponName);
      m.StringValue(weapon.weaponDetails);
      std::uint8_t* p = m.sink.Room(2);
      p[0] = weapon.locked ? 1 : 0;
      p[1] = weapon.isGrenade ? 1 : 0;
      if (weapon.weaponUpgradeSettings) {
        const std::int32_t id = m.NextId();
        upgrades.emplace_back(id, &*weapon.weaponUpgradeSettings);
        m.sink.Record(RecordType::MemberReference, id);
      } else {
        m.sink.Record(RecordType::ObjectNull);
      }
    }
    for (const auto& [id, settings] : upgrades) {
      m.GameRecord(id, upgrades.front().first, c.upgradeClassTail);
      UpgradeValues(m.sink.Room(68), *settings);
    }
    m.sink.Record(RecordType::MessageEnd);
  });
}

}  // namespace fieldops::codec_detail
