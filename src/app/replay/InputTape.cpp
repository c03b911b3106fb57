/*
 * Captures or forces the game's input frame by frame and checks a run by its state hash. Record
 * and Replay choose the mode, and each clears the other's pointer. When recording, OnLateFrame
 * samples the input into pending_ and EndFrame appends it together with the hash. When replaying,
 * OnFrame pushes the values stored for frame_ and EndFrame compares hashes. EndFrame alone
 * advances frame_, so it has to run once per frame, after both hooks.
 */
#include "app/replay/InputTape.h"

#include <fmt/format.h>

#include "core/ServiceSlot.h"
#include "heli/HeliMainEngine.h"
#include "level/LevelHud.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeRegistry.h"

namespace sky::replay {
namespace {

HeliMainEngine* PlayerEngine(Engine& engine) {
  Node* player = engine.FindWithTag("Player");
  return player ? player->Get<HeliMainEngine>() : nullptr;
}

}  // namespace

void RegisterReplayTypes(TypeRegistry& registry) { registry.Register<InputTape>("InputTape"); }

InputTape& InputTape::Attach(Engine& engine) {
  engine.ExcludeFromStateHash("InputTape");
  engine.ExcludeFromStateHash("Autopilot");
  Node& node = engine.CreateNode("InputTape", nullptr, &engine.PersistentScene());
  return *node.Add<InputTape>();
}

void InputTape::Record(Recording& into) {
  recording_ = &into;
  replay_ = nullptr;
  const InputMap& map = GetEngine().System<InputSystem>().State().Map();
  into.axes.clear();
  into.buttons.clear();
  for (const AxisBinding& a : map.axes) into.axes.push_back(a.name);
  for (const ButtonBinding& b : map.buttons) {
    // A frame holds its buttons as one 64-bit mask, so names past the 64th are dropped; the order
    // here fixes which bit belongs to which button.
    if (into.buttons.size() < Recording::kMaxButtons) into.buttons.push_back(b.name);
  }
}

void InputTape::Replay(const Recording& recording, bool inject) {
  replay_ = &recording;
  recording_ = nullptr;
  inject_ = inject;
}

void InputTape::OnFrame() {
  if (!replay_ || !inject_ || frame_ >= replay_->frames.size()) return;
  const RecordedFrame& f = replay_->frames[frame_];
  InputState& state = GetEngine().System<InputSystem>().State();
  for (std::size_t i = 0; i < replay_->axes.size() && i < f.axes.size(); ++i) state.SetAxis(replay_->axes[i], f.axes[i]);
  for (std::size_t i = 0; i < replay_->buttons.size(); ++i) state.SetButton(replay_->buttons[i], (f.buttons >> i) & 1u);
  // An empty engine value means no player helicopter was there when the frame was recorded, so the
  // switch is left alone.
  if (f.engine) {
    // As the player (and the autopilot) switch it: through the HUD's engine toggle when the level has one.
    if (HeliMainEngine* heli = PlayerEngine(GetEngine()); heli && heli->isEngine != *f.engine) {
      if (LevelHud* hud = ServiceSlot<LevelHud>::Get()) hud->SetEngineToggle(*f.engine);
      else heli->SwitchEngine(*f.engine);
    }
  }
}

void InputTape::OnLateFrame() {
  if (!recording_) return;
  const InputState& state = GetEngine().System<InputSystem>().State();
  pending_ = {};
  for (const std::string& a : recording_->axes) pending_.axes.push_back(state.GetAxis(a));
  for (std::size_t i = 0; i < recording_->buttons.size(); ++i) {
    // Buttons 0 and 2 held give 1 | 4 = 5. The limit set in Record keeps the shift below 64.
    if (state.GetButton(recording_->buttons[i])) pending_.buttons |= std::uint64_t{1} << i;
  }
  if (HeliMainEngine* heli = PlayerEngine(GetEngine())) pending_.engine = heli->isEngine;
}

bool InputTape::EndFrame(std::uint64_t stateHash) {
  if (recording_) {
    pending_.stateHash = stateHash;
    // If OnLateFrame did not run before this call, pending_ has no axes; zeros fill it up because
    // Recording::Read rejects a frame whose value count differs from the axes line.
    if (pending_.axes.size() != recording_->axes.size()) pending_.axes.resize(recording_->axes.size(), 0.0f);
    recording_->frames.push_back(pending_);
    pending_ = {};
  } else if (replay_ && frame_ < replay_->frames.size() && !divergence_ &&
             replay_->frames[frame_].stateHash != stateHash) {
    divergence_ = frame_;
    divergedHash_ = stateHash;
  }
  ++frame_;
  // Equality holds on one call: with 3 frames, the third call raises frame_ from 2 to 3 and
  // releases the forced input.
  if (replay_ && inject_ && frame_ == replay_->frames.size()) GetEngine().System<InputSystem>().ClearOverrides();
  return !divergence_;
}

std::string InputTape::DivergenceText() const {
  if (!divergence_ || !replay_) return {};
  return fmt::format("the replay leaves its recording at frame {} (recorded state hash {:016x}, replayed {:016x})",
                     *divergence_, replay_->frames[*divergence_].stateHash, divergedHash_);
}

}  // namespace sky::replay
