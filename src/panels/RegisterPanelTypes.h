#pragma once

namespace sky {

class TypeRegistry;

// The animated panel pieces: BasePanel, PanelAnimation, ButtonAnimation, ButtonExtended, TweenAnimation.
// Safe to call more than once (the menu registers them with its own types).
void RegisterPanelTypes(TypeRegistry& registry);

}  // namespace sky
