// Shared constant strings (content/assets/Statics.json); the game reads the three currency ids from here.
// Instance() loads it on first use.
#pragma once

#include <memory>
#include <string>

namespace sky {

struct Statics {
  std::string cash = "cash";    // currency id of the main currency
  std::string gold = "gold";    // currency id of the second currency
  std::string spins = "spins";  // currency id of lucky-wheel spins

  static void Reflect(auto& r) {
    r.Field("cash", &Statics::cash);
    r.Field("gold", &Statics::gold);
    r.Field("spins", &Statics::spins);
  }

  // The loaded constants, or null with the error "There is no statics Instance in the Resources".
  static std::shared_ptr<const Statics> Instance();
  static void Release();
};

}  // namespace sky
