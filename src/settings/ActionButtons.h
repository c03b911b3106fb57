// The bound engine, cargo, spray, camera and pause buttons press the in-level HUD's buttons: each works where
// its on-screen button is (the gameplay screen; pause also resumes from the pause screen). "Submit" (Return,
// pad A) confirms the briefing, continues from the completion panel and restarts from the failure panel;
// with the HUD's focus frame shown it presses the focused button instead.
#pragma once

namespace sky {

// Called once per frame after input is sampled; does nothing outside a level.
void PressHudButtonsFromBindings();
// A panel over the HUD has the keys: the HUD's focus frame goes.
void HideHudFocus();

}  // namespace sky
