/*
 * Writes `speed` to the rotor just once, at first activation; changing the field afterwards does
 * not reach the BladeController.
 */
#include "objectives/PropellerSpin.h"

#include "heli/BladeController.h"
#include "platform/base/Log.h"
#include "platform/scene/Node.h"

namespace sky {

void PropellerSpin::OnFirstActivated() {
  if (BladeController* blades = GetNode().Get<BladeController>()) {
    blades->SetBladeSpeed(speed);
  } else {
    Log::Warn("{}: PropellerSpin needs a BladeController on the same node", GetNode().Path());
  }
}

}  // namespace sky
