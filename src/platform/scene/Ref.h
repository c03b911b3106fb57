// Ref<T>: an 8-byte weak handle {slot, generation} to a node, component or asset. Get() returns null once
// the object is freed (destroyed at the end of a frame, or its scene unloaded), so nothing dangles.
// Static single instances are Refs too (see Engine::SetInstance). Main thread only.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/scene/Object.h"
#include "platform/scene/SlotTable.h"

namespace sky {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* object) {  // NOLINT: implicit, like a pointer
    if (object) {
      const Object* o = object;
      slot_ = o->SlotIndex();
      generation_ = o->SlotGeneration();
    }
  }
  template <class U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& other) : slot_(other.RawSlot()), generation_(other.RawGeneration()) {}  // NOLINT

  T* Get() const {
    Object* o = SlotTable::Lookup(slot_, generation_);
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsNull() const { return Get() == nullptr; }
  void Reset() { slot_ = generation_ = 0; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

  uint32_t RawSlot() const { return slot_; }
  uint32_t RawGeneration() const { return generation_; }
  static Ref FromRaw(uint32_t slot, uint32_t generation) {
    Ref r;
    r.slot_ = slot;
    r.generation_ = generation;
    return r;
  }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

static_assert(sizeof(Ref<Object>) == 8);

}  // namespace sky
