// The bound engine, cargo, spray, camera and pause buttons press the in-level HUD's buttons: each works where
// its on-screen button is (the gameplay screen; pause also resumes from the pause screen).
#pragma once

namespace sky {

// Called once per frame after input is sampled; does nothing outside a level.
void PressHudButtonsFromBindings();

}  // namespace sky
