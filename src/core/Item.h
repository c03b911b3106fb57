// A reward item: a currency amount (itemID is a currency id) or a helicopter (itemID is its jetName). Listed
// in the catalogue's reward bundles and the lucky wheel's prizes; read-only content.
#pragma once

#include <string>

#include "platform/content/Reflection.h"

namespace sky {

enum class Catagory : int { Fokker = 0, Passenger = 1, Fighter = 2, Other = 3 };

template <>
struct EnumNames<Catagory> {
  static constexpr const char* names[] = {"Fokker", "Passenger", "Fighter", "Other"};
};

struct Item {
  std::string itemID;           // currency id or helicopter name; also the caption
  std::string description;      // not read
  bool cunsumable = false;      // shown as "+amount" (else "Unlocked", to the unlock panel)
  bool stackable = false;       // not read
  bool isJet = true;            // granting unlocks the helicopter named itemID (else adds rewardAmount)
  int rewardAmount = 10;        // = 10, amount granted
  std::string icon;             // picture on the reward panels (sprite name)
  std::string icon2;            // picture on the wheel's prize stack (sprite name)
  Catagory catagory = Catagory::Fokker;  // not read
  int cashPrice = 0;            // not read
  int gemPrice = 0;             // not read
  int tagPrice = 0;             // not read
  int adPrice = 10;             // = 10, not read

  static void Reflect(auto& r) {
    r.Field("itemID", &Item::itemID);
    r.Field("description", &Item::description);
    r.Field("cunsumable", &Item::cunsumable);
    r.Field("stackable", &Item::stackable);
    r.Field("isJet", &Item::isJet);
    r.Field("rewardAmount", &Item::rewardAmount);
    r.Field("icon", &Item::icon);
    r.Field("icon2", &Item::icon2);
    r.Field("catagory", &Item::catagory);
    r.Field("cashPrice", &Item::cashPrice);
    r.Field("gemPrice", &Item::gemPrice);
    r.Field("tagPrice", &Item::tagPrice);
    r.Field("adPrice", &Item::adPrice);
  }
};

}  // namespace sky
