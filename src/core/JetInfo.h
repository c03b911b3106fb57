// Catalogue entry of one helicopter: prices and type. Joined to the saved JetData by jetName.
#pragma once

#include <string>

#include "core/JetType.h"

namespace sky {

struct JetInfo {
  std::string jetName;               // the key shared with JetData.jetName and the hangar buttons
  std::string displayName{};         // what the player reads on the hangar card; empty: jetName
  int jetPrice = 0;                  // price in cash
  JetType jetType = JetType::Fokker; // not read (hangar buttons carry their own type)
  bool isSpecialJet = false;         // not read
  int jetNumber = 0;                 // not read
  int adPrice = 0;                   // rewarded videos to watch to get it free

  const std::string& ShownName() const { return displayName.empty() ? jetName : displayName; }

  static void Reflect(auto& r) {
    r.Field("jetName", &JetInfo::jetName);
    r.Field("displayName", &JetInfo::displayName);
    r.Field("jetPrice", &JetInfo::jetPrice).Min(0);
    r.Field("jetType", &JetInfo::jetType);
    r.Field("isSpecialJet", &JetInfo::isSpecialJet);
    r.Field("jetNumber", &JetInfo::jetNumber);
    r.Field("adPrice", &JetInfo::adPrice).Min(0);
  }
};

}  // namespace sky
