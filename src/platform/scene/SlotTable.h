// The process-wide table behind Ref<T>: slot {object, generation}. Freed slots get a new generation, so
// every Ref to the old object reads null. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace sky {

class Object;

class SlotTable {
 public:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
  };

  static uint32_t Allocate(Object* object);
  static void Free(uint32_t index);
  static Object* Lookup(uint32_t index, uint32_t generation) {
    auto& s = Slots();
    if (index >= s.size()) return nullptr;
    const Slot& slot = s[index];
    return slot.generation == generation ? slot.object : nullptr;
  }
  static uint32_t Generation(uint32_t index) { return Slots()[index].generation; }
  static std::size_t LiveCount();

 private:
  static std::vector<Slot>& Slots() {
    // Slot 0 stays empty: a zero Ref is null. Never freed, so objects in statics may die in any order.
    static auto* slots = new std::vector<Slot>(1);
    return *slots;
  }
};

}  // namespace sky
