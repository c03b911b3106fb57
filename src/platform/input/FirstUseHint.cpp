/*
 * Adds up frame time while a watched axis reads beyond 0.1 either way, and at the limit stores the
 * flag and switches the node off; OnEnabled switches it off at once if the flag is already set.
 */
#include "platform/input/FirstUseHint.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Node.h"

namespace sky {

void FirstUseHint::OnEnabled() {
  if (!prefsKey.empty() && GetEngine().GetPrefs().GetInt(prefsKey, 0) != 0) GetNode().SetActive(false);
}

void FirstUseHint::OnFrame() {
  const InputState& input = GetEngine().System<InputSystem>().State();
  bool using_ = false;
  for (const std::string& axis : axes) using_ = using_ || std::abs(input.GetAxis(axis)) > 0.1f;
  if (!using_) return;
  // Separate bursts add up: 1.5 s now and 0.5 s later reach the default 2 s.
  used_ += GetEngine().GetTime().DeltaTime();
  if (used_ < usedSeconds) return;
  if (!prefsKey.empty()) {
    GetEngine().GetPrefs().SetInt(prefsKey, 1);
    GetEngine().GetPrefs().Save();
  }
  GetNode().SetActive(false);
}

}  // namespace sky
