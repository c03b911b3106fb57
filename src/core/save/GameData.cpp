/*
 * Scans the jets in order, passing over null entries and jets without a name.
 */
#include "core/save/GameData.h"

namespace sky {

std::shared_ptr<JetData> GameData::GetJetByID(std::string_view id) const {
  if (!jets) return nullptr;
  for (const auto& jet : *jets) {
    if (jet && jet->jetName && *jet->jetName == id) return jet;
  }
  return nullptr;
}

}  // namespace sky
