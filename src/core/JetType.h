// Helicopter types of the catalogue: which helicopters may fly a level (All lets every owned one fly it).
// Read by the hangar and the level selection; named in content as written here.
#pragma once

#include "platform/content/Reflection.h"

namespace sky {

enum class JetType : int { Fokker = 0, Fighter = 1, Passenger = 2, Rescue = 3, All = 4, Special = 5 };

template <>
struct EnumNames<JetType> {
  static constexpr const char* names[] = {"Fokker", "Fighter", "Passenger", "Rescue", "All", "Special"};
};

}  // namespace sky
