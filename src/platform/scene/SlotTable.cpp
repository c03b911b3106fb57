/*
 * Hands out and recycles the slots that Ref handles point to. Object's constructor takes a slot
 * and its destructor gives it back.
 */
#include "platform/scene/SlotTable.h"

#include "platform/scene/Object.h"

namespace sky {
namespace {
uint32_t gFreeHead = 0;
std::size_t gLive = 0;
}  // namespace

uint32_t SlotTable::Allocate(Object* object) {
  auto& s = Slots();
  ++gLive;
  // Freed slots form a linked list through nextFree, last freed first. Index 0 can mark its end
  // because slot 0 is never handed out.
  if (gFreeHead != 0) {
    uint32_t i = gFreeHead;
    gFreeHead = s[i].nextFree;
    s[i].object = object;
    s[i].nextFree = 0;
    return i;
  }
  s.push_back({object, 1, 0});
  return static_cast<uint32_t>(s.size() - 1);
}

void SlotTable::Free(uint32_t index) {
  auto& s = Slots();
  Slot& slot = s[index];
  slot.object = nullptr;
  if (++slot.generation == 0) slot.generation = 1;  // 0 is never a live generation
  slot.nextFree = gFreeHead;
  gFreeHead = index;
  --gLive;
}

std::size_t SlotTable::LiveCount() { return gLive; }

Object::Object() : slot_(SlotTable::Allocate(this)) {}
Object::~Object() { SlotTable::Free(slot_); }
uint32_t Object::SlotGeneration() const { return SlotTable::Generation(slot_); }

}  // namespace sky
