// The headless front end: advances the virtual clock by exactly 1/60 s per frame and runs frames as fast
// as the CPU allows, so a run is deterministic for a seed. Used by `skyhook --headless`, tests and tools.
#pragma once

#include <cstdint>
#include <functional>

namespace sky {

class Engine;

class HeadlessRunner {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  explicit HeadlessRunner(Engine& engine) : engine_(engine) {}

  // Runs `frames` frames (stops early when the game asks to quit). Returns the frames run.
  uint64_t Run(uint64_t frames);
  // Runs frames until `done` holds or `maxFrames` ran. Returns the frames run.
  uint64_t RunUntil(const std::function<bool()>& done, uint64_t maxFrames);
  void Frame();

 private:
  Engine& engine_;
};

}  // namespace sky
