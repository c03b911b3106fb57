// Turns SDL's events into InputState's device events: keys, mouse (as one touch), fingers, gamepads with
// hot-plug, window size and focus. The desktop front end calls FeedSdlEvent for every event it polls,
// before the frame's input phase.
#pragma once

union SDL_Event;

namespace sky {
class InputState;
class InputSystem;
}

namespace sky::input {

// Alt+Enter and F11 belong to the window (full screen on and off), not to the game: the feed drops them, so
// the full-screen toggle never also presses the game's Return.
bool IsFullScreenToggle(const SDL_Event& event);

// Returns true when the event was an input event (the caller may still look at it).
bool FeedSdlEvent(InputState& input, const SDL_Event& event);
bool FeedSdlEvent(InputSystem& input, const SDL_Event& event);

// Opens every gamepad plugged in before the front end started polling (SDL also sends an added event for
// each at start-up; opening twice is harmless). Needs SDL's game-controller subsystem initialised.
void OpenConnectedGamepads(InputState& input);
void OpenConnectedGamepads(InputSystem& input);

}  // namespace sky::input
