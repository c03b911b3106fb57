// The bound engine, cargo, spray, camera and pause buttons press the in-level HUD's buttons: each works where
// its on-screen button is (the gameplay screen; pause also resumes from the pause screen). "Submit" (Return,
// pad A) confirms the briefing, continues from the completion panel and restarts from the failure panel.
#pragma once

namespace sky {

// Called once per frame after input is sampled; does nothing outside a level.
void PressHudButtonsFromBindings();

}  // namespace sky
