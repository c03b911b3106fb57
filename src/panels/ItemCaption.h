// What the player reads for a prize: a helicopter by the name on its hangar card (its id is the catalogue's
// key, such as "Heli02"), anything else by its id.
#pragma once

#include <string>

#include "core/Item.h"
#include "core/RuntimeResources.h"

namespace sky {

inline std::string ItemCaption(const Item& item) {
  if (item.isJet)
    if (const auto catalogue = RuntimeResources::Instance())
      if (const JetInfo* jet = catalogue->GetJetById(item.itemID)) return jet->ShownName();
  return item.itemID;
}

}  // namespace sky
