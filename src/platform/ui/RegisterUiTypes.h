// The widget component types content may name: UiRect, Canvas, Image, Text, Button, Toggle, Slider,
// ScrollBar, ScrollView, OpacityGroup, RectMask. Called once from the app's type list and by tests.
#pragma once

namespace sky {

class TypeRegistry;
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace sky
