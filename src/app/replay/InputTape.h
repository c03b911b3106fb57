// Records the input a run reads, frame by frame, or plays a recording back into the input system. Lives on a
// node of the persistent scene made before the game boots (Attach). Recording, it takes after each frame's
// late hooks every named axis and button as the game read them and the player's engine switch; playing back,
// it forces them at the autopilot's place in the frame, before the flight model reads the axes. The runner
// hands it the state hash after each frame (EndFrame), which it stores or compares.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/replay/Recording.h"
#include "platform/scene/Component.h"

namespace sky {
class Engine;
class TypeRegistry;
}

namespace sky::replay {

class InputTape : public Component {
 public:
  static constexpr int RunOrder = -20;  // the autopilot's place: before the flight model reads the axes
  static void Reflect(auto&) {}

  // Makes the tape's node in the persistent scene. The state hash leaves out the tape and the autopilot (tools
  // that drive a run, not part of its state), so a recorded run and its replay hash alike.
  static InputTape& Attach(Engine& engine);

  // Starts recording into `into` (its axis and button names are set from the input map).
  void Record(Recording& into);
  // Starts playing `recording` back; it must outlive the tape's use. With `inject` false the tape only checks:
  // a run the autopilot drove (through the menu's taps and the flight axes) is replayed by the same pilot from
  // the same start, and the tape compares each frame's state hash with the recording's.
  void Replay(const Recording& recording, bool inject = true);

  void OnFrame();
  void OnLateFrame();

  // After each frame, with the engine's state hash: stored (recording) or compared (replay). False once a replay
  // has left its recording (the first frame whose hash differs is kept).
  bool EndFrame(std::uint64_t stateHash);
  std::size_t Frames() const { return frame_; }
  bool Done() const { return replay_ && frame_ >= replay_->frames.size(); }
  // The first replayed frame (0-based) whose hash differed from the recording's, if any.
  std::optional<std::size_t> FirstDivergence() const { return divergence_; }
  std::string DivergenceText() const;

 private:
  Recording* recording_ = nullptr;
  const Recording* replay_ = nullptr;
  bool inject_ = true;
  RecordedFrame pending_;
  std::size_t frame_ = 0;  // frames done
  std::optional<std::size_t> divergence_;
  std::uint64_t divergedHash_ = 0;
};

void RegisterReplayTypes(TypeRegistry& registry);

}  // namespace sky::replay
