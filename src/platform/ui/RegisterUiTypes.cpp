/*
 * Binds each widget component type to the string that content names it by; the strings are
 * separate from the C++ class names, so renaming a class leaves content working, while changing a
 * string breaks content that still uses the old one.
 */
#include "platform/ui/RegisterUiTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiRect.h"

namespace sky {

void RegisterUiTypes(TypeRegistry& r) {
  r.Register<UiRect>("UiRect");
  r.Register<Canvas>("Canvas");
  r.Register<Image>("Image");
  r.Register<Text>("Text");
  r.Register<Button>("Button");
  r.Register<Toggle>("Toggle");
  r.Register<Slider>("Slider");
  r.Register<ScrollBar>("ScrollBar");
  r.Register<ScrollView>("ScrollView");
  r.Register<OpacityGroup>("OpacityGroup");
  r.Register<RectMask>("RectMask");
}

}  // namespace sky
