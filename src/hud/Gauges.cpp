// The altimeter, the speedometer and the dashboard slide.
#include "hud/AltitudeMeter.h"

#include <algorithm>
#include <optional>

#include "hud/DashMachanics.h"
#include "hud/GaugeMath.h"
#include "hud/SpeedoMeter.h"
#include "level/GameManager.h"
#include "objectives/WaterLookup.h"
#include "platform/engine/Engine.h"
#include "platform/time/Tweens.h"

namespace sky {
namespace {

HeliMainEngine* PlayerEngine() {
  GameManager* gm = GameManager::instance.Get();
  return gm ? gm->PlayerEngine() : nullptr;
}

// The height over what lies below: the ground the helicopter's height ray finds, or the water's surface where
// there is water over that ground (a wreck afloat reads 0, not the depth of the sea under it).
float HeightOverSurface(const HeliMainEngine& heli, Engine& engine) {
  const Vec3 at = heli.GetTransform().Position();
  const std::optional<float> water = engine.System<WaterLookup>().LevelAt(at);
  if (!water) return heli.distanceToGround;
  return std::min(heli.distanceToGround, std::max(0.0f, at.y - *water));
}

void SetNeedle(const Ref<UiRect>& arrow, float degrees) {
  if (UiRect* rect = arrow.Get()) rect->GetTransform().SetLocalEulerAngles({0, 0, degrees});
}

}  // namespace

void AltitudeMeter::OnFrame() {
  const HeliMainEngine* heli = PlayerEngine();
  if (!heli) return;
  currentAltitude = HeightOverSurface(*heli, GetEngine());
  if (Text* text = altitudeTxt.Get()) text->SetText(gauge::WholeNumber(currentAltitude));
  rotationAngle = gauge::AltimeterAngle(rotationAngle, currentAltitude, previousAltitude, rotationSpeed,
                                        GetEngine().GetTime().DeltaTime());
  previousAltitude = currentAltitude;
  SetNeedle(arrow, rotationAngle);
}

void SpeedoMeter::OnFrame() {
  const HeliMainEngine* heli = PlayerEngine();
  if (!heli) return;
  speed = heli->currentSpeed;
  if (Text* text = speedLabel.Get()) text->SetText(gauge::WholeNumber(double(speed) * 3));
  SetNeedle(arrow, gauge::SpeedNeedleAngle(speed, maxSpeed, minSpeedArrowAngle, maxSpeedArrowAngle));
}

void DashMachanics::OnFirstActivated() {
  if (Button* button = dashBtn.Get()) {
    Ref<DashMachanics> self(this);
    button->onClick.AddListener([self] {
      if (DashMachanics* dash = self.Get()) dash->OnButtonClick();
    });
  }
}

void DashMachanics::OnButtonClick() {
  UiRect* panel = controllerPannel.Get();
  if (isDash) {
    if (panel && main.Get()) {
      panel->GetNode().SetParent(main.Get(), true);
      panel->GetNode().SetAsFirstSibling();  // drawn beneath the screen's other controls
    }
    Tweens::MoveLocal(GetNode(), {0, kDownY, 0}, kSlideSeconds);
    isDash = false;
  } else {
    if (panel) {
      panel->GetNode().SetParent(&GetNode(), true);
      panel->GetNode().SetAsFirstSibling();  // beneath the dashboard's own widgets
      Tweens::AnchoredPosition(*panel, {0, 0}, kSlideSeconds);
    }
    Tweens::MoveLocal(GetNode(), {0, kUpY, 0}, kSlideSeconds);
    isDash = true;
  }
}

}  // namespace sky
