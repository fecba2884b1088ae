#pragma once
// A fixed index of a dictionary's built-in names. Built once and never
// changed after, it may be read by any number of parses at once; a name is
// found, or known to be absent, in a probe or two instead of a scan of the
// rows.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vemo::engine {

class NameIndex {
 public:
  // Room for `count` names, with most probes ending at the first slot.
  explicit NameIndex(size_t count) {
    size_t size = 16;
    while (size < count * 4) size *= 2;
    slots_.assign(size, Slot{});
    mask_ = size - 1;
    shortSlots_.assign(size, ShortSlot{});
  }

  // The first definition added under a name is the one found; the name is
  // borrowed and must outlive the index.
  void add(const char* name, const void* def) {
    if (!name || !def) return;
    uint32_t length = 0;
    const uint32_t hash = hashOf(name, &length);
    for (size_t at = hash & mask_;; at = (at + 1) & mask_) {
      Slot& slot = slots_[at];
      if (!slot.def) {
        slot = Slot{name, length, hash, def};
        uint64_t key = 0;
        if (packShort(name, &key)) addShort(key, def);
        return;
      }
      if (slot.hash == hash && slot.length == length && std::memcmp(slot.name, name, length) == 0)
        return;
    }
  }

  // The definition of exactly this name (byte for byte), or null.
  const void* find(const char* name) const {
    // Most names fit in a word: one compare instead of a hash and a byte loop.
    if (uint64_t key = 0; packShort(name, &key)) {
      for (size_t at = shortHash(key) & mask_;; at = (at + 1) & mask_) {
        const ShortSlot& slot = shortSlots_[at];
        if (!slot.def) return nullptr;
        if (slot.key == key) return slot.def;
      }
    }
    uint32_t length = 0;
    const uint32_t hash = hashOf(name, &length);
    for (size_t at = hash & mask_;; at = (at + 1) & mask_) {
      const Slot& slot = slots_[at];
      if (!slot.def) return nullptr;
      if (slot.hash == hash && slot.length == length && sameBytes(slot.name, name, length))
        return slot.def;
    }
  }

 private:
  struct Slot {
    const char* name = nullptr;
    uint32_t length = 0;
    uint32_t hash = 0;
    const void* def = nullptr;
  };

  // A name of one to eight bytes, zero-padded into a word. Names hold no
  // zero byte, so each such name has a key of its own.
  struct ShortSlot {
    uint64_t key = 0;
    const void* def = nullptr;
  };

  static bool packShort(const char* name, uint64_t* key) {
    uint64_t packed = 0;
    size_t i = 0;
    for (; i < 8 && name[i]; ++i)
      packed |= uint64_t(static_cast<unsigned char>(name[i])) << (8 * i);
    if (i == 0 || name[i] != '\0') return false;
    *key = packed;
    return true;
  }

  static size_t shortHash(uint64_t key) { return size_t((key * 0x9E3779B97F4A7C15u) >> 40); }

  void addShort(uint64_t key, const void* def) {
    for (size_t at = shortHash(key) & mask_;; at = (at + 1) & mask_) {
      ShortSlot& slot = shortSlots_[at];
      if (!slot.def) {
        slot = ShortSlot{key, def};
        return;
      }
      if (slot.key == key) return;
    }
  }

  // Names are short: a plain loop beats a call.
  static bool sameBytes(const char* a, const char* b, uint32_t length) {
    for (uint32_t i = 0; i < length; ++i)
      if (a[i] != b[i]) return false;
    return true;
  }

  static uint32_t hashOf(const char* name, uint32_t* length) {
    uint32_t hash = 2166136261u;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(name);
    for (; *p; ++p) hash = (hash ^ *p) * 16777619u;
    *length = static_cast<uint32_t>(reinterpret_cast<const char*>(p) - name);
    return hash ^ (hash >> 15);
  }

  std::vector<Slot> slots_;
  std::vector<ShortSlot> shortSlots_;  // the names of up to eight bytes again
  size_t mask_ = 0;
};
}  // namespace vemo::engine
