// The base of everything a Ref<T> can point at (nodes, components, assets): it owns a slot in the
// process-wide slot table, whose generation moves on when the object is freed.
#pragma once

#include <cstdint>

namespace sky {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint32_t SlotIndex() const { return slot_; }
  uint32_t SlotGeneration() const;

 private:
  uint32_t slot_;
};

}  // namespace sky
