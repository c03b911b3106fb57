// The input of one engine: device state (keys, gamepads, mouse, touches) latched once per frame, the named axes
// and buttons game code reads, the values tests and the autopilot force, and those the touch controls feed.
// Device events arrive between frames (the SDL feed, tests); Sample() at the start of a frame makes them visible.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/Bindings.h"
#include "platform/input/InputCodes.h"
#include "platform/input/InputMap.h"
#include "platform/input/Touch.h"

namespace sky {

class InputState {
 public:
  // The raw id the mouse's touch uses; device touches use their own ids.
  static constexpr std::int64_t kMouseTouchId = INT64_MIN;

  explicit InputState(InputMap map = DefaultInputMap());

  const InputMap& Map() const { return map_; }
  void SetMap(InputMap map) { map_ = std::move(map); }

  // --- device events (between frames; visible from the next Sample) ---
  void KeyDown(Key key);
  void KeyUp(Key key);
  void PadAdded(int padId);
  void PadRemoved(int padId);  // its axes and buttons let go
  void PadAxisMoved(int padId, PadAxis axis, float value);  // sticks -1..1 (up positive), triggers 0..1
  void PadButtonDown(int padId, PadButton button);
  void PadButtonUp(int padId, PadButton button);
  void MouseMoved(glm::vec2 position);
  void MouseButtonDown(MouseButton button, glm::vec2 position);  // the left button also starts the mouse's touch
  void MouseButtonUp(MouseButton button, glm::vec2 position);
  void MouseWheel(float notches);  // positive away from the player (scroll up)
  void TouchDown(std::int64_t rawId, glm::vec2 position);
  void TouchMoved(std::int64_t rawId, glm::vec2 position);
  void TouchUp(std::int64_t rawId, glm::vec2 position);
  void TouchCancelled(std::int64_t rawId);
  void ReleaseAll();  // focus lost: every key, button and touch lets go (touches end as cancelled)
  void SetScreenSize(glm::vec2 size) { screenSize_ = size; }
  void SetMouseActsAsTouch(bool on) { mouseAsTouch_ = on; }

  // --- once per frame, in the input phase ---
  void Sample();
  std::uint64_t SampleCount() const { return samples_; }

  // --- reads (game code) ---
  float GetAxis(std::string_view name) const;      // -1..1; 0 for a name nothing feeds
  bool GetButton(std::string_view name) const;     // held now
  bool GetButtonDown(std::string_view name) const; // went down this frame
  bool GetButtonUp(std::string_view name) const;   // went up this frame
  bool GetKey(Key key) const;
  bool GetKeyDown(Key key) const;
  bool GetMouseButton(int button) const;  // button 0 is also held while any touch is down, as on a phone
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  glm::vec2 MousePosition() const { return latched_.mousePosition; }
  float MouseWheel() const { return latched_.wheel; }
  std::span<const Touch> Touches() const { return touches_; }
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const;  // index 0 is the oldest touch
  glm::vec2 ScreenSize() const { return screenSize_; }
  std::vector<int> Pads() const;
  // The first key or gamepad button that went down this frame, or a gamepad axis pushed past kCaptureTravel
  // (pressing the new control on the bindings screen).
  static constexpr float kCaptureTravel = 0.6f;
  std::optional<Control> PressedControl() const;

  // --- forced values (tests, autopilot): win over every device until cleared; visible at once ---
  void SetAxis(std::string_view name, float value);
  void ClearAxis(std::string_view name);
  void SetButton(std::string_view name, bool held);
  void ClearButton(std::string_view name);
  void ClearOverrides();

  // --- values fed by on-screen controls, one entry per control (source); visible at once ---
  // An axis reads the value furthest from zero among its devices and controls; a button is held if any holds it.
  void SetVirtualAxis(std::uint64_t source, std::string_view name, float value);
  void SetVirtualButton(std::uint64_t source, std::string_view name, bool held);
  void ClearVirtual(std::uint64_t source);  // a control going away lets go of everything it held

 private:
  struct Edge {
    bool held = false;
    bool pressed = false;   // went down since the last sample (a tap between two frames still counts)
    bool released = false;
  };
  struct PadState {
    std::array<float, kPadAxisCount> axes{};
    std::array<Edge, kPadButtonCount> buttons{};
  };
  struct Devices {
    std::array<Edge, kKeyCount> keys{};
    std::array<Edge, kMouseButtonCount> mouse{};
    std::map<int, PadState> pads;
    glm::vec2 mousePosition{0, 0};
    float wheel = 0;  // notches this frame, positive away from the player
  };
  enum class PointerKind { Down, Move, Up, Cancel };
  struct PendingPointer {
    PointerKind kind;
    std::int64_t rawId;
    glm::vec2 position;
  };

  static void Press(Edge& e);
  static void Release(Edge& e);
  float DeviceAxis(const AxisBinding& binding) const;
  bool DeviceHeld(const ButtonBinding& binding) const;
  bool DevicePressed(const ButtonBinding& binding) const;
  bool DeviceReleased(const ButtonBinding& binding) const;
  bool HeldNow(std::string_view name) const;
  bool HeldAtLastSample(std::string_view name) const;
  void ApplyPointers();

  InputMap map_;
  Devices pending_;
  Devices latched_;
  std::vector<PendingPointer> pointerQueue_;
  std::vector<Touch> touches_;
  std::vector<std::int64_t> touchRawIds_;  // parallel to touches_
  bool anyTouchDown_ = false, anyTouchBegan_ = false, anyTouchEnded_ = false;
  std::map<std::string, float, std::less<>> axisOverrides_;
  std::map<std::string, bool, std::less<>> buttonOverrides_;
  std::map<std::string, std::map<std::uint64_t, float>, std::less<>> virtualAxes_;
  std::map<std::string, std::map<std::uint64_t, bool>, std::less<>> virtualButtons_;
  std::map<std::string, bool, std::less<>> heldAtSample_;
  glm::vec2 screenSize_{1280, 720};
  bool mouseAsTouch_ = true;
  std::uint64_t samples_ = 0;
};

}  // namespace sky
