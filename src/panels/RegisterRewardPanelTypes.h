// Registers the lucky wheel and the reward panels (the hosting canvas, the card panel, the unlock panel).
#pragma once

namespace sky {

class TypeRegistry;
void RegisterRewardPanelTypes(TypeRegistry& registry);

}  // namespace sky
