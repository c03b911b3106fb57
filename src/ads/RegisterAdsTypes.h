// Registers the ads facade, the rewarded buttons and timed rewards, and the analytics manager.
#pragma once

namespace sky {

class TypeRegistry;
void RegisterAdsTypes(TypeRegistry& registry);

}  // namespace sky
