/*
 * Instance() and Release() work on the same function-local cache, which is built the first time
 * either is called.
 */
#include "core/Statics.h"

#include "core/ContentCache.h"

namespace sky {
namespace {

ContentCache<Statics>& Cache() {
  static ContentCache<Statics> cache;
  return cache;
}

}  // namespace

std::shared_ptr<const Statics> Statics::Instance() {
  return Cache().Get("Statics", "There is no statics Instance in the Resources");
}

void Statics::Release() { Cache().Release(); }

}  // namespace sky
